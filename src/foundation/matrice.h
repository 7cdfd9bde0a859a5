// The general dense matrix: spline solvers, surface patch coefficients, overlap tables and the
// fitting problems of the 4x4 tools all keep their numbers here.
#pragma once

#include "platform/exceptions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_liste_reels;

// Raised for an element index outside the matrix; the text names the index and the size.
class EIndexMatriceInvalid : public Exception {
public:
    using Exception::Exception;
    static EIndexMatriceInvalid At(int32_t i_lig, int32_t i_col, int32_t nbLignes, int32_t nbColonnes);
};

// Elements are stored in 64 bits but read and written as 32-bit floats: the stored precision
// only matters for the inverse handed back by the double-precision inverter.
class t_matrice {
public:
    // Element (i, j) is at j + i * f_nbColonnes; holds at least f_nbLignes * f_nbColonnes values.
    std::vector<double> f_valeurs;
    int32_t f_nbLignes = 0;
    int32_t f_nbColonnes = 0;

    t_matrice() = default;
    t_matrice(const t_matrice& p_source) = default;
    t_matrice& operator=(const t_matrice& p_source) = default;

    void SET_valeur(int32_t i_lig, int32_t i_col, float p_valeur);
    float GET_valeur(int32_t i_lig, int32_t i_col) const;

    // Resizes to p_size_lig x p_size_col (negative sizes count as 0) and sets every element.
    void remplir(int32_t p_size_lig, int32_t p_size_col, float p_val);
    void Set_matrice_nulle();

    // Appends the list as a new row and takes it over. The column count becomes the larger of
    // the current count and the row's length; existing rows keep their values and a shorter row
    // is completed with zeros, so rows of unequal length never shift each other's elements.
    void AjoutLigne(std::unique_ptr<t_liste_reels> p_ligne);

    // Row operations. A row index outside the matrix raises EIndexMatriceInvalid rather than
    // touching memory that is not the matrix's.
    void Switch_lignes(int32_t i_lig1, int32_t i_lig2);
    void Div_ligne_scalaire(int32_t i_lig, float p_Divisor);
    // target := multiplier * source + target, each sum rounded to a 32-bit float.
    void Add_ligne_multipliee(int32_t i_source, int32_t i_target, float p_Multiplier);

    // One value per row: sum over the vector's entries of element(row, j) * p_vect[j], in 32-bit
    // floats. A vector longer than the row raises EIndexMatriceInvalid.
    std::unique_ptr<t_liste_reels> Mul_Vecteur(const t_liste_reels& p_vect) const;

    // The inverse by the double-precision inverter; when that fails, the result and code of
    // InverserMatriceOld. A matrix with no rows or columns gives an empty matrix and code 0.
    std::unique_ptr<t_matrice> InverserMatrice(uint8_t& pv_error) const;

    // Gauss-Jordan elimination on rows x rows in 32-bit pivots, taking the first acceptable row
    // below a small pivot. Codes: 0 success, 1 empty matrix, 2 singular (the partly reduced
    // result is returned as it stands).
    std::unique_ptr<t_matrice> InverserMatriceOld(uint8_t& pv_error) const;

private:
    void CheckRow(int32_t i_lig) const;
};

// In-process inverter of a row-major array of p_nbLignes x p_nbColonnes 64-bit floats, in place,
// by Gauss-Jordan elimination with partial pivoting in double precision. Returns 1 when the
// matrix cannot be inverted (not square, empty, singular or not finite), leaving the values in
// an unspecified state; any other value means success. Never touches the process exit code.
int32_t InvMatDbl(double* p_valeurs, int32_t p_nbLignes, int32_t p_nbColonnes);

} // namespace tv
