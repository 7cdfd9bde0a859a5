/*
 * Implements a dense row-major matrix with bounds-checked element access, row operations, row
 * appending, a matrix-vector product and two inversions. InverserMatrice copies the elements into
 * a scratch array and has InvMatDbl invert that in 64-bit floats. If it reports 1,
 * InverserMatriceOld starts again from the untouched source with GET_valeur, SET_valeur and the
 * row operations, and its code is what the caller sees. Element access converts through 32-bit
 * floats although storage is 64-bit, so the two paths differ in precision.
 */
#include "foundation/matrice.h"

#include "foundation/listes.h"
#include "platform/contracts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace tv {

EIndexMatriceInvalid EIndexMatriceInvalid::At(int32_t i_lig, int32_t i_col, int32_t nbLignes,
                                              int32_t nbColonnes) {
    return EIndexMatriceInvalid(
        "Acces à l'élément i_lig=" + std::to_string(i_lig) + ", i_col=" + std::to_string(i_col) +
        " impossible avec la matrice de taille " + "NbLignes=" + std::to_string(nbLignes) +
        " NbColonnes=" + std::to_string(nbColonnes));
}

void t_matrice::SET_valeur(int32_t i_lig, int32_t i_col, float p_valeur) {
    if (i_lig < 0 || i_lig >= f_nbLignes || i_col < 0 || i_col >= f_nbColonnes)
        throw EIndexMatriceInvalid::At(i_lig, i_col, f_nbLignes, f_nbColonnes);
    // The storage and the two counts are public members and can be changed separately, so a valid
    // index alone does not prove that the element exists.
    TV_EXPECTS(f_valeurs.size() >= size_t(f_nbLignes) * size_t(f_nbColonnes));
    // With 3 columns, element (1, 2) is at 2 + 1 * 3 = 5.
    f_valeurs[size_t(i_col) + size_t(i_lig) * size_t(f_nbColonnes)] = p_valeur;
}

float t_matrice::GET_valeur(int32_t i_lig, int32_t i_col) const {
    if (i_lig < 0 || i_lig >= f_nbLignes || i_col < 0 || i_col >= f_nbColonnes)
        throw EIndexMatriceInvalid::At(i_lig, i_col, f_nbLignes, f_nbColonnes);
    TV_EXPECTS(f_valeurs.size() >= size_t(f_nbLignes) * size_t(f_nbColonnes));
    return static_cast<float>(f_valeurs[size_t(i_col) + size_t(i_lig) * size_t(f_nbColonnes)]);
}

void t_matrice::remplir(int32_t p_size_lig, int32_t p_size_col, float p_val) {
    // Negative sizes are clamped before the multiplication, because converting one to size_t would
    // ask for an enormous allocation.
    f_nbLignes = p_size_lig > 0 ? p_size_lig : 0;
    f_nbColonnes = p_size_col > 0 ? p_size_col : 0;
    f_valeurs.assign(size_t(f_nbLignes) * size_t(f_nbColonnes), double(p_val));
}

void t_matrice::Set_matrice_nulle() {
    for (double& v : f_valeurs)
        v = 0.0;
}

void t_matrice::CheckRow(int32_t i_lig) const {
    if (i_lig < 0 || i_lig >= f_nbLignes)
        throw EIndexMatriceInvalid::At(i_lig, 0, f_nbLignes, f_nbColonnes);
}

void t_matrice::Switch_lignes(int32_t i_lig1, int32_t i_lig2) {
    CheckRow(i_lig1);
    // Both rows are checked before the first swap, so a bad second index throws with the matrix
    // unchanged.
    CheckRow(i_lig2);
    const size_t n = size_t(f_nbColonnes);
    for (size_t j = 0; j < n; ++j)
        std::swap(f_valeurs[j + size_t(i_lig1) * n], f_valeurs[j + size_t(i_lig2) * n]);
}

void t_matrice::Div_ligne_scalaire(int32_t i_lig, float p_Divisor) {
    CheckRow(i_lig);
    const size_t n = size_t(f_nbColonnes);
    for (size_t j = 0; j < n; ++j)
        f_valeurs[j + size_t(i_lig) * n] /= double(p_Divisor);
}

void t_matrice::Add_ligne_multipliee(int32_t i_source, int32_t i_target, float p_Multiplier) {
    CheckRow(i_source);
    CheckRow(i_target);
    const size_t n = size_t(f_nbColonnes);
    for (size_t j = 0; j < n; ++j) {
        double& target = f_valeurs[j + size_t(i_target) * n];
        // The source element is copied before the target is written, so the sum stays well defined
        // even when both indices name the same row. With multiplier -2, source 3 and target 7 the
        // result is 1.
        const double source = f_valeurs[j + size_t(i_source) * n];
        target = static_cast<float>(double(p_Multiplier) * source + target);
    }
}

void t_matrice::AjoutLigne(std::unique_ptr<t_liste_reels> p_ligne) {
    // A null list counts as length 0 and so appends a row of zeros.
    const int32_t longueur = p_ligne ? p_ligne->GetCount() : 0;
    const int32_t oldCols = f_nbColonnes;
    const int32_t newCols = std::max(oldCols, longueur);
    const size_t rows = size_t(f_nbLignes);
    if (newCols != oldCols && rows > 0) {
        // Re-lay the existing rows at the new width so that their elements stay in their columns.
        std::vector<double> widened(rows * size_t(newCols), 0.0);
        // Going from 2 to 3 columns moves element (1, 0) from index 2 to index 3, and the new
        // third column keeps the zeros it was filled with.
        for (size_t i = 0; i < rows; ++i)
            for (size_t j = 0; j < size_t(oldCols); ++j)
                widened[i * size_t(newCols) + j] = f_valeurs[i * size_t(oldCols) + j];
        f_valeurs = std::move(widened);
    }
    f_nbColonnes = newCols;
    f_nbLignes += 1;
    f_valeurs.resize(size_t(f_nbLignes) * size_t(newCols), 0.0);
    // The pointer is taken after the resize, which may reallocate. The variable rows still holds
    // the old count, so it points at the new last row.
    double* row = f_valeurs.data() + rows * size_t(newCols);
    for (int32_t j = 0; j < newCols; ++j)
        row[j] = j < longueur ? double(p_ligne->GET_valeur(j)) : 0.0;
}

std::unique_ptr<t_liste_reels> t_matrice::Mul_Vecteur(const t_liste_reels& p_vect) const {
    auto result = std::make_unique<t_liste_reels>();
    // The vector's length drives the sum, not the column count: a shorter vector uses only the
    // leading columns, and a longer one makes GET_valeur throw.
    const int32_t n = p_vect.GetCount();
    for (int32_t i = 0; i < f_nbLignes; ++i) {
        float sum = 0.0f;
        for (int32_t j = 0; j < n; ++j)
            sum = static_cast<float>(double(sum) + double(GET_valeur(i, j)) * double(p_vect.GET_valeur(j)));
        result->Ajouter(sum);
    }
    return result;
}

std::unique_ptr<t_matrice> t_matrice::InverserMatrice(uint8_t& pv_error) const {
    pv_error = 0;
    auto result = std::make_unique<t_matrice>();
    if (f_nbLignes < 1 || f_nbColonnes < 1) {
        result->remplir(f_nbLignes, f_nbColonnes, 0);
        return result;
    }
    result->remplir(f_nbLignes, f_nbColonnes, 0);
    // The inverter works on its own copy so that a failed attempt leaves nothing half-written
    // in the result; the source matrix is never changed.
    std::vector<double> work(f_valeurs.begin(),
                             f_valeurs.begin() + ptrdiff_t(size_t(f_nbLignes) * size_t(f_nbColonnes)));
    if (InvMatDbl(work.data(), f_nbLignes, f_nbColonnes) == 1)
        return InverserMatriceOld(pv_error);
    // The elements are moved in directly because SET_valeur would round them to 32 bits. The
    // counts already match from the remplir call above.
    result->f_valeurs = std::move(work);
    return result;
}

std::unique_ptr<t_matrice> t_matrice::InverserMatriceOld(uint8_t& pv_error) const {
    // Not a distance: a pivot this small in magnitude makes the matrix singular.
    constexpr float kPivotMin = 1e-10f;
    // NaN needs its own test: every comparison with it is false, so the magnitude test alone would
    // accept it as a pivot.
    auto notSmall = [](float v) { return !(std::fabs(v) < kPivotMin) && !std::isnan(v); };

    t_matrice A(*this);
    const int32_t n = A.f_nbLignes;
    auto B = std::make_unique<t_matrice>();
    B->remplir(n, n, 0);
    pv_error = 0;
    if (n < 1) {
        pv_error = 1;
        return B;
    }
    for (int32_t i = 0; i < n; ++i)
        B->SET_valeur(i, i, 1);

    if (n == 1) {
        const float a = A.GET_valeur(0, 0);
        if (!notSmall(a))
            pv_error = 2;
        else
            B->SET_valeur(0, 0, static_cast<float>(1.0 / double(a)));
        return B;
    }

    // Each pass turns column i of A into a column of the identity and applies the same operations
    // to B, which began as the identity and so ends as the inverse.
    for (int32_t i = 0; i < n && pv_error == 0; ++i) {
        if (!notSmall(A.GET_valeur(i, i))) {
            int32_t found = -1;
            // Only rows below i are candidates, since those above already hold the pivots of
            // earlier columns.
            for (int32_t r = i + 1; r < n; ++r) {
                if (std::fabs(A.GET_valeur(r, i)) > kPivotMin) {
                    found = r;
                    break;
                }
            }
            if (found < 0) {
                pv_error = 2;
                break;
            }
            A.Switch_lignes(found, i);
            B->Switch_lignes(found, i);
        }
        // The pivot is read before the divisions because dividing row i of A overwrites it, and B
        // needs the same divisor.
        const float d = A.GET_valeur(i, i);
        A.Div_ligne_scalaire(i, d);
        B->Div_ligne_scalaire(i, d);
        for (int32_t r = 0; r < n; ++r) {
            if (r == i)
                continue;
            const float ari = A.GET_valeur(r, i);
            // Entries of magnitude up to 1e-10 are left in place rather than eliminated; a NaN
            // also fails the comparison and is skipped.
            if (!(std::fabs(ari) > kPivotMin))
                continue;
            const float f = static_cast<float>(-double(ari) / double(A.GET_valeur(i, i)));
            A.Add_ligne_multipliee(i, r, f);
            B->Add_ligne_multipliee(i, r, f);
        }
    }
    return B;
}

int32_t InvMatDbl(double* p_valeurs, int32_t p_nbLignes, int32_t p_nbColonnes) {
    if (p_valeurs == nullptr || p_nbLignes < 1 || p_nbLignes != p_nbColonnes)
        return 1;
    const size_t n = size_t(p_nbLignes);
    double* a = p_valeurs;

    double scale = 0.0;
    for (size_t k = 0; k < n * n; ++k) {
        if (!std::isfinite(a[k]))
            return 1;
        scale = std::max(scale, std::fabs(a[k]));
    }
    if (scale == 0.0)
        return 1;
    // A pivot this small relative to the largest element means the rows are dependent to within
    // rounding: reporting failure lets the caller decide rather than return huge garbage.
    const double tiny = scale * double(n) * std::numeric_limits<double>::epsilon();

    std::vector<double> inv(n * n, 0.0);
    for (size_t i = 0; i < n; ++i)
        inv[i * n + i] = 1.0;

    // For rows (0, 2) and (4, 0), column 0 swaps the rows and divides by 4, then column 1 divides
    // by 2, leaving (0, 0.25) and (0.5, 0) in inv.
    for (size_t col = 0; col < n; ++col) {
        size_t pivotRow = col;
        double best = std::fabs(a[col * n + col]);
        for (size_t r = col + 1; r < n; ++r) {
            const double v = std::fabs(a[r * n + col]);
            if (v > best) {
                best = v;
                pivotRow = r;
            }
        }
        // Written as a negation so that a NaN pivot also counts as failure.
        if (!(best > tiny))
            return 1;
        if (pivotRow != col) {
            for (size_t j = 0; j < n; ++j) {
                std::swap(a[col * n + j], a[pivotRow * n + j]);
                std::swap(inv[col * n + j], inv[pivotRow * n + j]);
            }
        }
        // Kept in a local because the loop sets the pivot element itself to 1 when j reaches col,
        // and later elements must still be divided by the original value.
        const double pivot = a[col * n + col];
        for (size_t j = 0; j < n; ++j) {
            a[col * n + j] /= pivot;
            inv[col * n + j] /= pivot;
        }
        for (size_t r = 0; r < n; ++r) {
            if (r == col)
                continue;
            // Saved for the same reason: the loop clears this element at j = col while the factor
            // is still needed for the rest of the row.
            const double f = a[r * n + col];
            if (f == 0.0)
                continue;
            for (size_t j = 0; j < n; ++j) {
                a[r * n + j] -= f * a[col * n + j];
                inv[r * n + j] -= f * inv[col * n + j];
            }
        }
    }
    // Finite input can still overflow: a 1 x 1 matrix holding 1e-310 passes the pivot test, as its
    // limit underflows to 0, but its reciprocal is infinite.
    for (double v : inv) {
        if (!std::isfinite(v))
            return 1;
    }
    // The caller's array holds the reduced matrix until this copy, so an earlier return may leave
    // it partly eliminated.
    std::copy(inv.begin(), inv.end(), p_valeurs);
    return 0;
}

} // namespace tv
