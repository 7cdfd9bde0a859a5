/*
 * Evaluates a surface patch blended from four border curves, two followed along s (gauche, droite)
 * and two along t (bas, haut). Setting curves or bounds through the set methods ends in
 * calculerCoefficients, which caches the range lengths, the arc-length weights of the vertical
 * borders and the four corners. Evaluation maps s and t to curve parameters, reads a point on each
 * border and combines these with the cached corners, so a curve changed in place needs the
 * coefficients computed again. Surface does this for one point and SurfaceGrid for a block of the
 * mesh; the outlines come from the corners or from the finished mesh.
 */
#include "surface/patch_coons.h"

#include "curves/courbe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tv {

namespace {

// Samples of a vertical border for its arc-length weighting: 100 chords, the middle after 50.
constexpr int32_t kWeightChords = 100;
// Must stay half of kWeightChords: Ponderation takes the length reached after this chord as the
// length up to the middle of the parameter range.
constexpr int32_t kWeightHalfChords = 50;
// Parameter step of the differences that give the patch normal.
constexpr double kNormalStep = 0.01;

using Vec3d = std::array<double, 3>;

Vec3d to_d(t_vect3 v) {
    return {v[0], v[1], v[2]};
}

t_vect3 to_f(const Vec3d& v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Vec3d sub(const Vec3d& a, const Vec3d& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dist(t_vect3 a, t_vect3 b) {
    const Vec3d d = sub(to_d(a), to_d(b));
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

t_vect3 mid(t_vect3 a, t_vect3 b) {
    const Vec3d A = to_d(a);
    const Vec3d B = to_d(b);
    return to_f({(A[0] + B[0]) / 2, (A[1] + B[1]) / 2, (A[2] + B[2]) / 2});
}

// In these modes the weights are the coefficients of a parabola A u^2 + B u; in the power mode A
// is an exponent and B stays 0.
bool parabolic(int32_t p_mode) {
    return p_mode == 1 || p_mode == 2;
}

} // namespace

t_patch_coons::t_patch_coons(int32_t p_id, int32_t p_modePonderation) : t_patch(p_id, p_modePonderation) {}

std::unique_ptr<t_patch> t_patch_coons::copie() const {
    return std::make_unique<t_patch_coons>(*this);
}

// Stores the pointers only: corners and weights still describe the previous curves until
// calculerCoefficients runs. The curves are not copied, so they must outlive every evaluation of
// the patch.
void t_patch_coons::AffecterCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite,
                                    t_courbe* p_courbe_bas, t_courbe* p_courbe_haut) {
    f_courbe_gauche = p_courbe_gauche;
    f_courbe_droite = p_courbe_droite;
    f_courbe_bas = p_courbe_bas;
    f_courbe_haut = p_courbe_haut;
}

// A range may run backwards: from 1 to 0 the coefficient becomes -1, and u = 0.25 lands on the
// curve parameter 0.75.
void t_patch_coons::AffecterBornes(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                                   float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite,
                                   float p_sFinDroite) {
    f_tDebutBas = p_tDebutBas;
    f_tFinBas = p_tFinBas;
    f_tDebutHaut = p_tDebutHaut;
    f_tFinHaut = p_tFinHaut;
    f_sDebutGauche = p_sDebutGauche;
    f_sFinGauche = p_sFinGauche;
    f_sDebutDroite = p_sDebutDroite;
    f_sFinDroite = p_sFinDroite;
}

void t_patch_coons::setCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                               t_courbe* p_courbe_haut) {
    AffecterCourbes(p_courbe_gauche, p_courbe_droite, p_courbe_bas, p_courbe_haut);
    calculerCoefficients();
}

void t_patch_coons::setBorne(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                             float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite,
                             float p_sFinDroite) {
    AffecterBornes(p_tDebutBas, p_tFinBas, p_tDebutHaut, p_tFinHaut, p_sDebutGauche, p_sFinGauche,
                   p_sDebutDroite, p_sFinDroite);
    calculerCoefficients();
}

// Measures the border as a chain of chords and chooses A and B so that CalcSModif spaces points by
// arc length rather than by curve parameter. The fit is exact at the ends and at one point between
// them, not along the whole border.
void t_patch_coons::Ponderation(const t_courbe* p_courbe, float p_debut, float p_coef, float& pv_A,
                                float& pv_B) const {
    // Both pairs of defaults give u = x: the parabola with A = 0 and B = 1, the power with
    // exponent 1. A missing curve or an empty range keeps them.
    double A = parabolic(f_modePonderation) ? 0.0 : 1.0;
    double B = parabolic(f_modePonderation) ? 1.0 : 0.0;
    if (p_courbe != nullptr && p_coef != 0.0f) {
        double L = 0.0;
        double Lh = 0.0;
        t_vect3 previous = p_courbe->Point_a(p_debut);
        for (int32_t k = 1; k <= kWeightChords; ++k) {
            const t_vect3 P = p_courbe->Point_a(
                static_cast<float>(p_debut + static_cast<double>(k) * p_coef / kWeightChords));
            L += dist(previous, P);
            if (k == kWeightHalfChords)
                Lh = L;
            previous = P;
        }
        // A border that does not move along its range has no arc length to follow: the
        // defaults, a linear map, stay.
        if (L > 0.0 && std::isfinite(L)) {
            // The share of the length covered by the first half of the parameter range; 0.5 means
            // that the middle parameter is already the middle of the length.
            const double r = Lh / L;
            if (f_modePonderation == 1) {
                // Solves A + B = 1 and A/4 + B/2 = r, so x = r maps to u = 1/2. For r = 0.6, A =
                // -0.4 and B = 1.4; at x = 0.6 the root of D is 1 and u = 1.2 / 2.4 = 0.5.
                A = 2.0 - 4.0 * r;
                B = 4.0 * r - 1.0;
            } else if (f_modePonderation == 2) {
                // Half the correction of mode 1: u = 1/2 is reached at x = (r + 1/2) / 2. For r =
                // 0.6, A = -0.2 and B = 1.2, and x = 0.55 gives u = 0.5.
                const double c = (r + 0.5) * 4.0 / 2.0;
                A = 2.0 - c;
                B = c - 1.0;
            } else if (r > 0.0 && r < 1.0) {
                // At r = 0 or 1 the power would be zero or infinite: the linear map stays.
                A = std::log(0.5) / std::log(r);
            }
        }
    }
    pv_A = static_cast<float>(A);
    pv_B = static_cast<float>(B);
}

// Computes the coefficients once for both changes, where setCourbes followed by setBorne would
// sample the vertical borders twice.
void t_patch_coons::setCourbesEtBorne(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite,
                                      t_courbe* p_courbe_bas, t_courbe* p_courbe_haut, float p_tDebutBas,
                                      float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                                      float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite,
                                      float p_sFinDroite, const t_patch_coons* p_voisinGauche) {
    AffecterCourbes(p_courbe_gauche, p_courbe_droite, p_courbe_bas, p_courbe_haut);
    AffecterBornes(p_tDebutBas, p_tFinBas, p_tDebutHaut, p_tFinHaut, p_sDebutGauche, p_sFinGauche,
                   p_sDebutDroite, p_sFinDroite);
    calculerCoefficients(p_voisinGauche);
}

// The left neighbour must have its own coefficients computed already, since its weights and
// corners are copied as they stand; a row of patches is therefore set from left to right.
void t_patch_coons::calculerCoefficients(const t_patch_coons* p_voisinGauche) {
    f_coefSGauche = f_sFinGauche - f_sDebutGauche;
    f_coefSDroite = f_sFinDroite - f_sDebutDroite;
    // Sharing needs the same curve object, exactly equal bounds and the same mode; otherwise the
    // neighbour's weights would describe another border. When it holds, both patches read
    // identical points along the common border, and its sampling is skipped.
    const bool partage = p_voisinGauche != nullptr && f_courbe_gauche != nullptr &&
                         p_voisinGauche->f_courbe_droite == f_courbe_gauche &&
                         p_voisinGauche->f_sDebutDroite == f_sDebutGauche &&
                         p_voisinGauche->f_sFinDroite == f_sFinGauche &&
                         p_voisinGauche->f_modePonderation == f_modePonderation;
    if (partage) {
        f_puissanceSGauche = p_voisinGauche->f_puissanceSDroite;
        f_puissanceSGauche2 = p_voisinGauche->f_puissanceSDroite2;
    } else {
        Ponderation(f_courbe_gauche, f_sDebutGauche, f_coefSGauche, f_puissanceSGauche, f_puissanceSGauche2);
    }
    Ponderation(f_courbe_droite, f_sDebutDroite, f_coefSDroite, f_puissanceSDroite, f_puissanceSDroite2);
    f_coefTBas = f_tFinBas - f_tDebutBas;
    f_coefTHaut = f_tFinHaut - f_tDebutHaut;
    if (partage) {
        // The first corner index is the t side and the second the s end, so the neighbour's right
        // corners x10 and x11 become x00 and x01 here.
        x00 = p_voisinGauche->x10;
        x01 = p_voisinGauche->x11;
    } else if (f_courbe_gauche != nullptr) {
        x00 = f_courbe_gauche->Point_a(f_sDebutGauche);
        x01 = f_courbe_gauche->Point_a(f_sFinGauche);
    }
    // Without a curve the corners on that side keep their earlier values; CheckCourbes stops an
    // evaluation before they are used.
    if (f_courbe_droite != nullptr) {
        x10 = f_courbe_droite->Point_a(f_sDebutDroite);
        x11 = f_courbe_droite->Point_a(f_sFinDroite);
    }
    // Both outlines depend on what was just replaced, so they are marked for rebuilding.
    f_CoinsContour_is_ok = false;
    f_Contour_is_ok = false;
}

// Turns s in 0..1 into a parameter of a vertical border: first the weighting x to u, then the
// linear map onto the range. The weights must come from Ponderation under the current mode,
// because their meaning changes with it.
float t_patch_coons::CalcSModif(double p_s, float p_debut, float p_coef, float p_coefPondA, float p_coefPondB,
                                float /*p_coefPondC*/) const {
    const double x = p_s;
    double u = x;
    if (f_modePonderation == -1) {
        u = x;
    } else if (parabolic(f_modePonderation)) {
        // The root in 0..1 of A u^2 + B u = x, (sqrt(D) - B) / (2A) with D = B^2 + 4Ax. Near
        // r = 1/2 A tends to 0 and that form subtracts two huge values; for B > 0 the same root
        // is written 2x / (sqrt(D) + B), which stays exact there (and gives x when B = 1).
        const double A = p_coefPondA;
        const double B = p_coefPondB;
        // The clamp keeps a discriminant that rounding pushes just below zero from turning the
        // result into NaN.
        const double root = std::sqrt(std::max(0.0, B * B + 4.0 * A * x));
        // As A + B = 1, B <= 0 means that A is at least about 1, so the second form does not
        // divide by zero.
        if (B > 0.0)
            u = 2.0 * x / (root + B);
        else
            u = (root - B) / (2.0 * A);
    } else {
        // Here x must not be negative: a fractional power of a negative number is NaN.
        u = std::pow(x, static_cast<double>(p_coefPondA));
    }
    return static_cast<float>(u * p_coef + p_debut);
}

float t_patch_coons::CalcTModif(double p_t, float p_debut, float p_coef) {
    return static_cast<float>(p_t * p_coef + p_debut);
}

void t_patch_coons::CheckCourbes() const {
    if (f_courbe_gauche == nullptr || f_courbe_droite == nullptr || f_courbe_bas == nullptr ||
        f_courbe_haut == nullptr)
        throw std::logic_error("t_patch_coons: the patch is evaluated before its curves are set");
}

// Does not test the curve pointers; callers go through CheckCourbes first.
void t_patch_coons::VerticalBorders(double s, t_vect3& pv_gauche, t_vect3& pv_droite) const {
    const float sG =
        CalcSModif(s, f_sDebutGauche, f_coefSGauche, f_puissanceSGauche, f_puissanceSGauche2, 0.0f);
    const float sD =
        CalcSModif(s, f_sDebutDroite, f_coefSDroite, f_puissanceSDroite, f_puissanceSDroite2, 0.0f);
    pv_gauche = f_courbe_gauche->Point_a(sG);
    pv_droite = f_courbe_droite->Point_a(sD);
}

namespace {

// The parts of the Coons blend that depend on s alone: the two vertical borders and the bilinear
// corner terms of each side, in the order the blend adds them.
struct RowBlend {
    double s;
    Vec3d L;
    Vec3d R;
    Vec3d gauche; // (1 - s) x00 + s x01
    Vec3d droite; // (1 - s) x10 + s x11
};

RowBlend row_blend(double s, t_vect3 p_gauche, t_vect3 p_droite, t_vect3 x00, t_vect3 x01, t_vect3 x10,
                   t_vect3 x11) {
    RowBlend r{s, to_d(p_gauche), to_d(p_droite), {}, {}};
    const Vec3d c00 = to_d(x00);
    const Vec3d c01 = to_d(x01);
    const Vec3d c10 = to_d(x10);
    const Vec3d c11 = to_d(x11);
    for (size_t m = 0; m < 3; ++m) {
        r.gauche[m] = (1 - s) * c00[m] + s * c01[m];
        r.droite[m] = (1 - s) * c10[m] + s * c11[m];
    }
    return r;
}

// Adds the two border interpolations and subtracts the bilinear corner surface that both contain.
// At w = 0 the result is the left border only if bas and haut start at x00 and x01; any gap there
// shifts the whole edge.
t_vect3 blend(const RowBlend& r, double w, t_vect3 p_bas, t_vect3 p_haut) {
    const double s = r.s;
    const Vec3d Bp = to_d(p_bas);
    const Vec3d H = to_d(p_haut);
    Vec3d C{};
    for (size_t m = 0; m < 3; ++m)
        C[m] = (1 - w) * r.L[m] + w * r.R[m] + (1 - s) * Bp[m] + s * H[m] -
               ((1 - w) * r.gauche[m] + w * r.droite[m]);
    return to_f(C);
}

} // namespace

t_vect3 t_patch_coons::BlendBorders(double s, double w, t_vect3 p_gauche, t_vect3 p_droite, t_vect3 p_bas,
                                    t_vect3 p_haut) const {
    return blend(row_blend(s, p_gauche, p_droite, x00, x01, x10, x11), w, p_bas, p_haut);
}

t_vect3 t_patch_coons::Blend(double s, double w, double tB, double tH) const {
    t_vect3 L{};
    t_vect3 R{};
    VerticalBorders(s, L, R);
    return BlendBorders(s, w, L, R, f_courbe_bas->Point_a(static_cast<float>(tB)),
                        f_courbe_haut->Point_a(static_cast<float>(tH)));
}

t_vect3 t_patch_coons::Surface(long double s, long double t) const {
    CheckCourbes();
    const double sd = static_cast<double>(s);
    const double td = static_cast<double>(t);
    return Blend(sd, td, CalcTModif(td, f_tDebutBas, f_coefTBas), CalcTModif(td, f_tDebutHaut, f_coefTHaut));
}

// Reads the horizontal borders once per column and the vertical ones once per row: a 10 by 20
// block takes 60 curve points instead of 800. Both counts must be at least 2, and f_vertex must
// already have its full size.
void t_patch_coons::SurfaceGrid(int32_t p_nbS, int32_t p_nbT, int32_t p_row, int32_t p_col) {
    CheckCourbes();
    // The parameters as Surface receives them, then as it computes with them.
    auto parameter = [](int32_t k, int32_t n) {
        // Dividing in long double and then rounding to double repeats the path through Surface; a
        // plain double division could differ in the last bit.
        return static_cast<double>(static_cast<long double>(k) / static_cast<long double>(n - 1));
    };
    std::vector<t_vect3> bas(static_cast<size_t>(p_nbT));
    std::vector<t_vect3> haut(static_cast<size_t>(p_nbT));
    for (int32_t j = 0; j < p_nbT; ++j) {
        const double t = parameter(j, p_nbT);
        bas[static_cast<size_t>(j)] = f_courbe_bas->Point_a(CalcTModif(t, f_tDebutBas, f_coefTBas));
        haut[static_cast<size_t>(j)] = f_courbe_haut->Point_a(CalcTModif(t, f_tDebutHaut, f_coefTHaut));
    }
    for (int32_t i = 0; i < p_nbS; ++i) {
        const double s = parameter(i, p_nbS);
        t_vect3 L{};
        t_vect3 R{};
        VerticalBorders(s, L, R);
        const RowBlend row = row_blend(s, L, R, x00, x01, x10, x11);
        // The mesh is stored row by row with f_tailleMaillageForT points each, so p_col + p_nbT
        // must not exceed that width or the block would run into the next row.
        t_vect3* out = &f_vertex[static_cast<size_t>((p_row + i) * f_tailleMaillageForT + p_col)];
        for (int32_t j = 0; j < p_nbT; ++j)
            out[j] =
                blend(row, parameter(j, p_nbT), bas[static_cast<size_t>(j)], haut[static_cast<size_t>(j)]);
    }
}

// Takes t as a parameter of the curves themselves and uses it unchanged on both bas and haut. Only
// the blend weight is rescaled, by the bottom range: with bounds 2 to 4, t = 3 gives w = 0.5. The
// bottom range must not be empty.
t_vect3 t_patch_coons::surfaceSansChangement_t_de_Repere(long double s, long double t) const {
    CheckCourbes();
    const double sd = static_cast<double>(s);
    const double td = static_cast<double>(t);
    const double w = (td - f_tDebutBas) / f_coefTBas;
    return Blend(sd, w, td, td);
}

// Crosses two differences of surface points. Each step goes towards the middle of the patch, so s
// = 1 uses 0.99 and parameters in 0..1 never leave that range.
t_vect3 t_patch_coons::calculNormale(long double p_s, long double p_t) const {
    const long double step = kNormalStep;
    const Vec3d P = to_d(Surface(p_s, p_t));
    const Vec3d Q = to_d(p_s < 0.5L ? Surface(p_s + step, p_t) : Surface(p_s - step, p_t));
    const Vec3d R = to_d(p_t < 0.5L ? Surface(p_s, p_t + step) : Surface(p_s, p_t - step));
    const Vec3d a = sub(P, Q);
    const Vec3d b = sub(P, R);
    Vec3d n{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    // A zero length, as where a border shrinks to a point, leaves the zero vector instead of
    // dividing by it.
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len > 0.0)
        n = {n[0] / len, n[1] / len, n[2] / len};
    // The step directions change the sign of the cross product from one quarter of the patch to
    // another; turning z upwards makes the normals agree. With z exactly 0 the sign stays as
    // computed.
    if (n[2] < 0.0)
        n = {-n[0], -n[1], -n[2]};
    return to_f(n);
}

// Gives nine points: corners at the even indices, midpoints of the straight lines between them at
// the odd ones, and x00 again at index 8 to close the loop. The midpoints need not lie on the
// border curves.
void t_patch_coons::calculerCoinsContour() {
    t_polygone_3d& c = *f_CoinsContour;
    c.vider();
    const t_vect3 loop[5] = {x00, x01, x11, x10, x00};
    for (int32_t i = 0; i < 4; ++i) {
        c.ajouter(loop[i]);
        c.ajouter(mid(loop[i], loop[i + 1]));
    }
    c.ajouter(x00);
}

// Walks the edge of the stored mesh, so the grid must be built first. The loop closes on its first
// point: 3 rows by 4 columns give 4 + 2 + 3 + 2 = 11 points.
void t_patch_coons::calculerContour() {
    t_polygone_3d& c = *f_Contour;
    c.vider();
    const int32_t rows = f_tailleMaillageForS;
    const int32_t cols = f_tailleMaillageForT;
    // Without a grid of at least 2 by 2 the outline is left empty.
    if (rows < 2 || cols < 2)
        return;
    for (int32_t k = 0; k < cols; ++k)
        c.ajouter(GetPoint(0, k));
    for (int32_t r = 1; r < rows; ++r)
        c.ajouter(GetPoint(r, cols - 1));
    // Starts one column in, because the previous side already added the corner.
    for (int32_t k = cols - 2; k >= 0; --k)
        c.ajouter(GetPoint(rows - 1, k));
    for (int32_t r = rows - 2; r >= 0; --r)
        c.ajouter(GetPoint(r, 0));
}

} // namespace tv
