/*
 * Checks a resizable matrix that keeps row-major doubles in f_valeurs but is read and written
 * through 32-bit accessors that raise on a bad index. Tests build matrices from nested lists, then
 * exercise copies, row operations, rows appended from lists and the product with a vector. Two
 * inversions follow: InverserMatriceOld, which reports a code, and InverserMatrice, which hands
 * back the older method's answer when its own attempt fails. A raw in-place inverter over doubles
 * is tested last.
 */
#include "foundation/matrice.h"

#include "foundation/listes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace tv {
namespace {

// The first row fixes the column count. The matrix is sized before any write because SET_valeur
// raises outside the current size; a shorter later row keeps zeros at its end.
t_matrice make_matrix(std::initializer_list<std::initializer_list<float>> rows) {
    t_matrice m;
    const int32_t nr = int32_t(rows.size());
    const int32_t nc = nr > 0 ? int32_t(rows.begin()->size()) : 0;
    m.remplir(nr, nc, 0);
    int32_t i = 0;
    for (const auto& row : rows) {
        int32_t j = 0;
        for (float v : row)
            m.SET_valeur(i, j++, v);
        ++i;
    }
    return m;
}

void expect_matrix(const t_matrice& m, std::initializer_list<std::initializer_list<float>> rows, float tol) {
    // ASSERT leaves only this helper, so the calling test carries on after a size mismatch. The
    // column count is checked inside the loop, hence not at all for zero rows.
    ASSERT_EQ(m.f_nbLignes, int32_t(rows.size()));
    int32_t i = 0;
    for (const auto& row : rows) {
        ASSERT_EQ(m.f_nbColonnes, int32_t(row.size()));
        int32_t j = 0;
        for (float v : row) {
            EXPECT_NEAR(m.GET_valeur(i, j), v, tol) << "element " << i << "," << j;
            ++j;
        }
        ++i;
    }
}

// Product of two square matrices, read through the 32-bit accessors.
double max_deviation_from_identity(const t_matrice& a, const t_matrice& inv) {
    // The row count of a serves for all three loops, so both matrices must be square and of equal
    // size. Elements are rounded to 32 bits on reading, but the sums are kept in 64.
    const int32_t n = a.f_nbLignes;
    double worst = 0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            double s = 0;
            for (int32_t k = 0; k < n; ++k)
                s += double(a.GET_valeur(i, k)) * inv.GET_valeur(k, j);
            worst = std::max(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

TEST(MatriceTest, BadIndexRaisesWithTheFullText) {
    t_matrice m;
    m.remplir(2, 3, 1.5f);
    try {
        (void)m.GET_valeur(2, 0);
        FAIL() << "no exception";
    } catch (const EIndexMatriceInvalid& e) {
        EXPECT_EQ(e.Message(), "Acces à l'élément i_lig=2, i_col=0 impossible avec la matrice de taille "
                               "NbLignes=2 NbColonnes=3");
    }
    struct Case {
        int32_t lig, col;
    };
    // Row and column are checked separately. In a 2x3 matrix (0, 3) would land on flat position 3,
    // which exists but belongs to row 1, so a test on the flat position alone would let it
    // through.
    for (Case c : {Case{-1, 0}, Case{0, -1}, Case{0, 3}, Case{5, 5}}) {
        EXPECT_THROW((void)m.GET_valeur(c.lig, c.col), EIndexMatriceInvalid) << c.lig << "," << c.col;
        EXPECT_THROW(m.SET_valeur(c.lig, c.col, 9), EIndexMatriceInvalid) << c.lig << "," << c.col;
    }
    // A failed write leaves the matrix as it was.
    for (double v : m.f_valeurs)
        EXPECT_EQ(v, 1.5);
}

TEST(MatriceTest, StoresInSixtyFourBitsAndReadsThirtyTwo) {
    t_matrice m;
    m.remplir(1, 1, 0);
    m.SET_valeur(0, 0, 0.1f);
    // The setter takes a float, so the double holds 0.1f widened, about 0.1000000015, and not 0.1.
    // Writing to f_valeurs directly keeps the full precision, which the getter then rounds away.
    EXPECT_EQ(m.f_valeurs[0], double(0.1f));
    m.f_valeurs[0] = 0.1;
    EXPECT_EQ(m.GET_valeur(0, 0), 0.1f);
}

TEST(MatriceTest, CopyIsDeepAndSizedLikeItsSource) {
    t_matrice src = make_matrix({{1, 2}, {3, 4}, {5, 6}});
    t_matrice copy(src);
    // The source changes after the copy is made; shared storage would show 100 in the copy.
    src.SET_valeur(0, 0, 100);
    expect_matrix(copy, {{1, 2}, {3, 4}, {5, 6}}, 0);
    // Zeroing clears the values but keeps the 3x2 size.
    copy.Set_matrice_nulle();
    expect_matrix(copy, {{0, 0}, {0, 0}, {0, 0}}, 0);
}

TEST(MatriceTest, RowOperations) {
    t_matrice m = make_matrix({{1, 2, 3}, {4, 5, 6}});
    m.Switch_lignes(0, 1);
    expect_matrix(m, {{4, 5, 6}, {1, 2, 3}}, 0);
    m.Div_ligne_scalaire(1, 3);
    EXPECT_EQ(m.f_valeurs[3], 1.0 / 3.0); // quotient kept in 64 bits
    // The arguments are source row, destination row and factor: row 1, now (1/3, 2/3, 1), is added
    // three times to row 0, giving 4 + 1, 5 + 2 and 6 + 3.
    m.Add_ligne_multipliee(1, 0, 3);
    expect_matrix(m, {{5, 7, 9}, {1.0f / 3, 2.0f / 3, 1}}, 1e-6f);
    // Sums are rounded to 32 bits before they are stored.
    t_matrice r = make_matrix({{1, 1}, {1, 1}});
    // In 64 bits the sum would be 1.000000001; rounded to a float it is exactly 1. Index 2 is the
    // first element of row 1, the destination.
    r.Add_ligne_multipliee(0, 1, 1e-9f);
    EXPECT_EQ(r.f_valeurs[2], 1.0);
    EXPECT_THROW(r.Switch_lignes(0, 2), EIndexMatriceInvalid);
    EXPECT_THROW(r.Add_ligne_multipliee(-1, 0, 1), EIndexMatriceInvalid);
}

std::unique_ptr<t_liste_reels> make_list(std::initializer_list<float> values) {
    auto l = std::make_unique<t_liste_reels>();
    for (float v : values)
        l->Ajouter(v);
    return l;
}

TEST(MatriceTest, RowsAppendedFromLists) {
    t_matrice m;
    // The first row appended to an empty matrix sets its width. Each list is passed as a temporary
    // unique_ptr, so the caller keeps nothing.
    m.AjoutLigne(make_list({1, 2, 3}));
    m.AjoutLigne(make_list({4, 5, 6}));
    expect_matrix(m, {{1, 2, 3}, {4, 5, 6}}, 0);
    // A shorter row is completed with zeros; a longer one widens the matrix without moving the
    // elements of the rows already there.
    m.AjoutLigne(make_list({7}));
    // Widening changes the flat layout: element (1, 0) sits at position 3 with three columns and
    // at position 4 with four, so the stored values must be laid out again.
    m.AjoutLigne(make_list({8, 9, 10, 11}));
    expect_matrix(m, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 0, 0, 0}, {8, 9, 10, 11}}, 0);
}

TEST(MatriceTest, MatrixTimesVector) {
    const t_matrice m = make_matrix({{1, 2}, {3, 4}, {-1, 0.5f}});
    auto v = make_list({10, 100});
    // The result has one value per matrix row: 1 * 10 + 2 * 100 = 210, then 30 + 400 = 430, then
    // -10 + 50 = 40.
    auto r = m.Mul_Vecteur(*v);
    ASSERT_EQ(r->GetCount(), 3);
    EXPECT_EQ(r->GET_valeur(0), 210);
    EXPECT_EQ(r->GET_valeur(1), 430);
    EXPECT_EQ(r->GET_valeur(2), 40);
    // A shorter vector uses only the first columns.
    EXPECT_EQ(m.Mul_Vecteur(*make_list({2}))->GET_valeur(1), 6);
    // One value too many names a column that does not exist.
    const t_matrice sq = make_matrix({{1, 0}, {0, 1}});
    EXPECT_THROW(sq.Mul_Vecteur(*make_list({1, 2, 3})), EIndexMatriceInvalid);
}

TEST(MatriceTest, GaussJordanCases) {
    struct Case {
        const char* name;
        t_matrice m;
        uint8_t code;
        std::vector<float> expected; // row-major, empty: not checked
    };
    // Code 0 means inverted and 2 means no usable pivot was found. An element of 1e-11 counts as
    // too small for a pivot, and the result is left at the identity it started from.
    std::vector<Case> cases = {
        {"diagonal", make_matrix({{2, 0}, {0, 4}}), 0, {0.5f, 0, 0, 0.25f}},
        {"zero first pivot swaps rows", make_matrix({{0, 1}, {1, 0}}), 0, {0, 1, 1, 0}},
        {"dependent rows", make_matrix({{1, 2}, {2, 4}}), 2, {}},
        {"one element", make_matrix({{4}}), 0, {0.25f}},
        {"one tiny element stays identity", make_matrix({{1e-11f}}), 2, {1}},
        {"general 3x3", make_matrix({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}}), 0, {0, 0, 1, -2, 1, 3, 3, -1, -5}},
    };
    for (const Case& c : cases) {
        // The code starts at a value no case expects, so a method that forgot to set it would be
        // noticed.
        uint8_t code = 99;
        auto inv = c.m.InverserMatriceOld(code);
        EXPECT_EQ(code, c.code) << c.name;
        ASSERT_EQ(inv->f_nbLignes, c.m.f_nbLignes) << c.name;
        ASSERT_EQ(inv->f_nbColonnes, c.m.f_nbLignes) << c.name;
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_NEAR(inv->f_valeurs[k], c.expected[k], 1e-6) << c.name << " element " << k;
    }
    // An empty matrix gets code 1 here, whereas InverserMatrice reports 0 for the same input.
    t_matrice empty;
    uint8_t code = 0;
    auto inv = empty.InverserMatriceOld(code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(inv->f_nbLignes, 0);
}

TEST(MatriceTest, GaussJordanTakesFirstAcceptableRowNotLargest) {
    // Column 0 has a zero pivot; rows 1 and 2 both qualify, row 1 is taken although row 2 is
    // larger. The result is still the inverse.
    t_matrice m = make_matrix({{0, 1, 0}, {1, 0, 0}, {5, 0, 1}});
    uint8_t code = 9;
    auto inv = m.InverserMatriceOld(code);
    EXPECT_EQ(code, 0);
    EXPECT_LT(max_deviation_from_identity(m, *inv), 1e-6);
}

TEST(MatriceTest, InverseTimesMatrixIsIdentity) {
    const std::vector<t_matrice> cases = {
        make_matrix({{4, -2, 1}, {3, 6, -4}, {2, 1, 8}}),
        make_matrix({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
        make_matrix({{1e-3f, 2, 0, 1}, {3, 1e-4f, 1, 0}, {0, 1, 5, 2}, {1, 0, 2, 7}}),
        make_matrix({{1000, 1}, {1, 0.5f}}),
        // Widely different scales are not mistaken for dependent rows.
        make_matrix({{1000, 0}, {0, 1e-4f}}),
    };
    // The product with the source is checked, so no inverse has to be written out by hand. The
    // second matrix has zeros on its diagonal and cannot be eliminated without exchanging rows.
    for (size_t k = 0; k < cases.size(); ++k) {
        uint8_t code = 9;
        auto inv = cases[k].InverserMatrice(code);
        EXPECT_EQ(code, 0) << k;
        ASSERT_EQ(inv->f_nbLignes, cases[k].f_nbLignes);
        EXPECT_LT(max_deviation_from_identity(cases[k], *inv), 1e-4) << k;
    }
}

TEST(MatriceTest, InverseKeepsDoublePrecisionAndLeavesSourceAlone) {
    t_matrice m = make_matrix({{3, 0}, {0, 1}});
    const std::vector<double> before = m.f_valeurs;
    uint8_t code = 9;
    auto inv = m.InverserMatrice(code);
    EXPECT_EQ(code, 0);
    // Reading f_valeurs bypasses the rounding accessor; an inverse that had passed through a float
    // would hold about 0.33333334 and fail.
    EXPECT_EQ(inv->f_valeurs[0], 1.0 / 3.0);
    EXPECT_EQ(m.f_valeurs, before);
}

TEST(MatriceTest, SingularOrUnusableMatrixFallsBackAndReportsItsCode) {
    struct Case {
        const char* name;
        t_matrice m;
        uint8_t code;
    };
    t_matrice withNan = make_matrix({{1, 0}, {0, 1}});
    withNan.SET_valeur(1, 1, std::numeric_limits<float>::quiet_NaN());
    // The dependent rows are exact in binary: in the 4x4 case row 2 is row 0 plus row 1, as in 0.5
    // + 1 = 1.5. The tiny 1x1 case separates the two methods: InverserMatrice inverts it with code
    // 0, while InverserMatriceOld reports 2.
    const std::vector<Case> cases = {
        {"dependent rows", make_matrix({{1, 2}, {2, 4}}), 2},
        {"dependent 3x3", make_matrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 2},
        {"dependent 4x4", make_matrix({{0.5f, 2, 3, 4}, {1, 1, 1, 1}, {1.5f, 3, 4, 5}, {3, 1, 4, 1}}), 2},
        {"zero matrix", make_matrix({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}), 2},
        {"not a number", withNan, 2},
        {"1x1 tiny", make_matrix({{1e-11f}}), 0},
    };
    for (const Case& c : cases) {
        uint8_t code = 99;
        auto inv = c.m.InverserMatrice(code);
        uint8_t oldCode = 99;
        auto old = c.m.InverserMatriceOld(oldCode);
        EXPECT_EQ(code, c.code) << c.name;
        if (code != 0) {
            // The fallback's own answer is handed back.
            EXPECT_EQ(code, oldCode) << c.name;
            // NaN never equals itself, so for the "not a number" case this also requires an answer
            // without any NaN in it.
            EXPECT_EQ(inv->f_valeurs, old->f_valeurs) << c.name;
        }
    }
}

TEST(MatriceTest, InverseOfEmptyMatrixIsEmptyWithCodeZero) {
    t_matrice m;
    uint8_t code = 7;
    auto inv = m.InverserMatrice(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(inv->f_nbLignes, 0);
    EXPECT_EQ(inv->f_nbColonnes, 0);
    // No rows but three columns: the inverse keeps the column count and holds no values.
    m.remplir(0, 3, 1);
    inv = m.InverserMatrice(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(inv->f_nbColonnes, 3);
    EXPECT_TRUE(inv->f_valeurs.empty());
}

TEST(MatriceTest, DoubleInverterContract) {
    std::vector<double> a = {4, 7, 2, 6};
    // The inverse overwrites the input. The determinant is 4 * 6 - 7 * 2 = 10, giving (6, -7, -2,
    // 4) / 10. A return of 1 means failure, so success is tested as anything but 1.
    EXPECT_NE(InvMatDbl(a.data(), 2, 2), 1);
    EXPECT_NEAR(a[0], 0.6, 1e-15);
    EXPECT_NEAR(a[1], -0.7, 1e-15);
    EXPECT_NEAR(a[2], -0.2, 1e-15);
    EXPECT_NEAR(a[3], 0.4, 1e-15);
    std::vector<double> rect = {1, 2, 3, 4, 5, 6};
    // Failure covers a non-square shape, then a singular matrix, then an infinite element.
    EXPECT_EQ(InvMatDbl(rect.data(), 2, 3), 1);
    std::vector<double> sing = {1, 2, 2, 4};
    EXPECT_EQ(InvMatDbl(sing.data(), 2, 2), 1);
    std::vector<double> inf = {std::numeric_limits<double>::infinity(), 0, 0, 1};
    EXPECT_EQ(InvMatDbl(inf.data(), 2, 2), 1);
}

} // namespace
} // namespace tv
