#include "support/analytic_patches.h"

#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {
namespace {

using test::cylinder_patch;
using test::plane_patch;
using test::sphere_cap_patch;

constexpr t_info_recouvrement_patch kNone{};

t_info_recouvrement_patch marge(float w) {
    return {true, w};
}

void mesh(t_patch& p, int32_t nS, int32_t nT, t_info_recouvrement_patch bas = kNone,
          t_info_recouvrement_patch haut = kNone, t_info_recouvrement_patch gauche = kNone,
          t_info_recouvrement_patch droite = kNone) {
    p.genererMaillagePatchSurface(nS, nT, bas, haut, gauche, droite, false, {}, false, {});
    p.updateTrianglesList();
}

// Every link inside the patch goes both ways through the same edge, which both triangles share.
void expect_patch_links_sound(const t_patch& p) {
    for (const t_triangleSurface& t : p.f_triangles)
        for (size_t e = 0; e < 3; ++e) {
            const t_triangleSurface* n = t.neighbours[e];
            if (n == nullptr)
                continue;
            ASSERT_GE(n, p.f_triangles.data());
            ASSERT_LT(n, p.f_triangles.data() + p.f_triangles.size());
            EXPECT_EQ(n->neighbours[e], &t) << "triangle " << t.numero << " edge " << e;
            EXPECT_EQ(n->vertex[e], t.vertex[(e + 1) % 3]);
            EXPECT_EQ(n->vertex[(e + 1) % 3], t.vertex[e]);
        }
}

TEST(Patch, ThreeByFourGridWithoutMargins) {
    auto p = plane_patch(7, 0, 0, 3, 2);
    mesh(*p, 3, 4);
    EXPECT_EQ(p->f_tailleMaillageForS, 3);
    EXPECT_EQ(p->f_tailleMaillageForT, 4);
    EXPECT_EQ(p->f_vertex.size(), 12u);
    ASSERT_EQ(p->GetNbTriangles(), 12);
    for (int32_t i : {0, 11}) {
        EXPECT_EQ(p->f_triangles[static_cast<size_t>(i)].neighbours[0], nullptr);
        EXPECT_EQ(p->f_triangles[static_cast<size_t>(i)].neighbours[2], nullptr);
    }
    for (int32_t i = 0; i < 12; ++i) {
        const t_triangleSurface& t = p->f_triangles[static_cast<size_t>(i)];
        EXPECT_EQ(t.numero, i);
        EXPECT_EQ(t.idPatch, 7);
        EXPECT_FALSE(t.isTriangleMarge);
        EXPECT_EQ(t.normal, (t_vect3{0, 0, -1})) << i; // edges(0) x edges2inversee(), s along y, t along x
    }
    // Grid point (row 1, column 2) is Surface(1/2, 2/3).
    EXPECT_NEAR(p->GetPoint(1, 2)[0], 2.0f, 1e-6f);
    EXPECT_NEAR(p->GetPoint(1, 2)[1], 1.0f, 1e-6f);
    EXPECT_EQ(p->f_indexMiddle_s, 2); // 1.5 rounds to the even 2
    EXPECT_EQ(p->f_indexMiddle_t, 2);
    expect_patch_links_sound(*p);
    EXPECT_THROW(mesh(*p, 1, 4), std::logic_error);
}

TEST(Patch, FlatUnitSquareHasAreaOne) {
    auto p = plane_patch(0, 0, 0, 1, 1);
    mesh(*p, 11, 11);
    EXPECT_NEAR(p->superficie(true), 1.0f, 1e-5f);
    EXPECT_NEAR(p->superficie(false), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p->distanceCarreAuCentre({0.5f, 0.5f, 2.0f}), 4.0f);
}

TEST(Patch, AllFourMarginsOnAFlatPatch) {
    auto p = plane_patch(0, 0, 0, 3, 2);
    mesh(*p, 3, 4, marge(0.5f), marge(0.25f), marge(0.1f), marge(0.2f));
    ASSERT_EQ(p->f_tailleMaillageForS, 5);
    ASSERT_EQ(p->f_tailleMaillageForT, 6);
    // Margin rows and columns stand out by their widths from the edges of the patch.
    EXPECT_NEAR(p->GetPoint(0, 2)[1], -0.5f, 1e-6f);
    EXPECT_NEAR(p->GetPoint(4, 2)[1], 2.25f, 1e-6f);
    EXPECT_NEAR(p->GetPoint(2, 0)[0], -0.1f, 1e-6f);
    EXPECT_NEAR(p->GetPoint(2, 5)[0], 3.2f, 1e-6f);
    // Corners complete their parallelograms.
    const std::pair<int32_t, int32_t> corners[4][2] = {
        {{0, 0}, {1, 1}}, {{0, 5}, {1, 4}}, {{4, 0}, {3, 1}}, {{4, 5}, {3, 4}}};
    for (const auto& c : corners) {
        const auto [r, col] = c[0];
        const auto [ri, ci] = c[1];
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(p->GetPoint(r, col)[k],
                        p->GetPoint(r, ci)[k] + p->GetPoint(ri, col)[k] - p->GetPoint(ri, ci)[k], 1e-6f);
    }
    // The outer ring of cells is margin, the inner 2 x 3 cells are not.
    int margins = 0;
    for (const t_triangleSurface& t : p->f_triangles)
        margins += t.isTriangleMarge ? 1 : 0;
    EXPECT_EQ(margins, 2 * (4 * 5 - 2 * 3));
    EXPECT_NEAR(p->superficie(false), 6.0f, 1e-5f);
    EXPECT_NEAR(p->superficie(true), (3.0f + 0.3f) * (2.0f + 0.75f), 1e-4f);
    expect_patch_links_sound(*p);
}

TEST(Patch, SphereCapMarginsFollowTheSurfaceOutwards) {
    auto p = sphere_cap_patch(0, 0.3, 1.0, 1.0);
    const float w = 0.05f;
    mesh(*p, 8, 8, marge(w), marge(w), marge(w), marge(w));
    ASSERT_EQ(p->f_tailleMaillageForS, 10);
    ASSERT_EQ(p->f_tailleMaillageForT, 10);
    for (int32_t c = 1; c <= 8; ++c) {
        // Lower and upper margins lie at their width from the real edge, away from the interior.
        EXPECT_NEAR(vect3_distance(p->GetPoint(0, c), p->GetPoint(1, c)), w, 1e-5f);
        EXPECT_NEAR(vect3_distance(p->GetPoint(9, c), p->GetPoint(8, c)), w, 1e-5f);
        EXPECT_GT(vect3_distance(p->GetPoint(0, c), p->GetPoint(2, c)),
                  vect3_distance(p->GetPoint(1, c), p->GetPoint(2, c)));
    }
    for (int32_t r = 1; r <= 8; ++r) {
        EXPECT_NEAR(vect3_distance(p->GetPoint(r, 0), p->GetPoint(r, 1)), w, 1e-5f);
        EXPECT_NEAR(vect3_distance(p->GetPoint(r, 9), p->GetPoint(r, 8)), w, 1e-5f);
    }
    expect_patch_links_sound(*p);
}

TEST(Patch, FootMarginStopsItsWalkAtSixtyDegrees) {
    // Half a cylinder turn along s: the chord from the first to the last row point lies at
    // 90 degrees to the first step, so the walk goes up until the angle falls below 60 degrees.
    auto p = std::make_unique<test::AnalyticPatch>(
        0,
        [](double s, double t) {
            const double a = s * std::numbers::pi;
            return test::v3(t, std::sin(a), 1 - std::cos(a));
        },
        [](double, double) { return test::v3(0, 0, 1); });
    const int32_t nS = 13;
    mesh(*p, nS, 3, marge(0.1f));
    const t_vect3 I = p->GetPoint(1, 1);
    const t_vect3 R = p->GetPoint(nS, 1);
    int32_t k = 1;
    while (
        !(vect3_angle(vect3_sub(R, I), vect3_sub(p->GetPoint(1 + k, 1), I)) < std::numbers::pi_v<float> / 3 ||
          k >= nS - 3))
        ++k;
    EXPECT_GT(k, 1);
    t_vect3 dir = vect3_sub(p->GetPoint(1 + k, 1), I);
    vect3_normalize(dir);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(p->GetPoint(0, 1)[c], I[c] + 0.1f * dir[c], 1e-5f);
}

TEST(Patch, DegenerateFirstRowMarginIsPerpendicularToIt) {
    // The first row collapses to a short segment along x; the margin leaves it perpendicularly.
    auto p = std::make_unique<test::AnalyticPatch>(
        0, [](double s, double t) { return test::v3((0.0001 + s) * t, s, s * t); },
        [](double, double) { return test::v3(0, 0, 1); });
    mesh(*p, 5, 4, marge(0.2f));
    for (int32_t c = 0; c < 4; ++c) {
        const t_vect3 d = vect3_sub(p->GetPoint(1, c), p->GetPoint(0, c));
        EXPECT_NEAR(d[0], 0.0f, 1e-5f) << c;
        EXPECT_NEAR(vect3_length(d), 0.2f, 1e-5f) << c;
    }
    // The collapsed first row gives triangles without area: their normal is (0, 0, 1).
    auto q = std::make_unique<test::AnalyticPatch>(
        0, [](double s, double t) { return test::v3(s * t, s, s * s * t); },
        [](double, double) { return test::v3(0, 0, 1); });
    mesh(*q, 3, 3);
    EXPECT_EQ(q->f_triangles[0].normal, (t_vect3{0, 0, 1}));
}

TEST(Patch, SideColumnKinkAtTheTopIsSmoothed) {
    // A patch whose last real row juts far out sideways: the left margin's top step is replaced.
    auto p = std::make_unique<test::AnalyticPatch>(
        0,
        [](double s, double t) {
            const double bulge = s > 0.99 ? 10.0 * (1 - t) : 0.0;
            return test::v3(t - bulge, s * 6, 0);
        },
        [](double, double) { return test::v3(0, 0, 1); });
    mesh(*p, 7, 4, kNone, marge(0.1f), marge(0.1f));
    const int32_t top = 6; // last real row; row 7 is the head margin
    const t_vect3 before = vect3_sub(p->GetPoint(top - 2, 0), p->GetPoint(top - 1, 0));
    const t_vect3 last = vect3_sub(p->GetPoint(top - 1, 0), p->GetPoint(top, 0));
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(last[c], before[c], 1e-5f);
}

TEST(Patch, CopyOwnsItsMeshAfterTheSourceIsFreed) {
    auto src = cylinder_patch(3, 1.0, 2.0, std::numbers::pi / 2);
    mesh(*src, 5, 6, marge(0.1f), marge(0.1f), marge(0.1f), marge(0.1f));
    const float area = src->superficie(true);
    std::unique_ptr<t_patch> copy = src->copie();
    src.reset();
    EXPECT_FLOAT_EQ(copy->superficie(true), area);
    for (const t_triangleSurface& t : copy->f_triangles) {
        for (const t_vect3* v : t.vertex) {
            ASSERT_GE(v, copy->f_vertex.data());
            ASSERT_LT(v, copy->f_vertex.data() + copy->f_vertex.size());
        }
        EXPECT_EQ(t.idPatch, 3);
    }
    expect_patch_links_sound(*copy);
    EXPECT_EQ(copy->f_currentTriangle, nullptr);
}

TEST(Patch, DrawingAddsGridLinesAndFacets) {
    auto p = plane_patch(0, 0, 0, 1, 1);
    mesh(*p, 3, 4, marge(0.1f));
    t_3dFilaire lines;
    p->drawSurface2(lines, false);
    EXPECT_EQ(lines.GetNoeuds().GetCount(), 12);
    EXPECT_EQ(lines.GetMailles().GetCount(), 3 + 4);
    t_3dFilaire withMargin;
    p->drawSurface2(withMargin, true);
    EXPECT_EQ(withMargin.GetNoeuds().GetCount(), 16);
    t_3dFilaire facets;
    p->drawSurface3(facets, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(facets.Getfacettes().GetCount(), 12);
    EXPECT_EQ(facets.GetNoeuds().GetCount(), 36);
}

TEST(Patch, AreaBetweenFootAndHead) {
    auto p = plane_patch(0, 0, 0, 1, 1);
    mesh(*p, 11, 11);
    // Foot line at y = 0.2, head line at y = 0.7: a triangle counts when it lies against the foot's
    // second tangent and along the head's. With both pointing down (as normal x tangent does on a
    // sail walked from luff to leech) the band between the lines counts; turning the head's up
    // keeps what lies above the head instead.
    t_polygone_3d foot;
    t_polygone_3d head;
    t_liste_vect3 down;
    t_liste_vect3 up;
    for (int i = 0; i <= 10; ++i) {
        foot.ajouter({static_cast<float>(i) / 10.0f, 0.2f, 0});
        head.ajouter({static_cast<float>(i) / 10.0f, 0.7f, 0});
        down.ajouter({0, -1, 0});
        up.ajouter({0, 1, 0});
    }
    EXPECT_NEAR(
        p->superficieAuDessusEtAuDessousDe(&foot, nullptr, nullptr, &down, &head, nullptr, nullptr, &down),
        0.5f, 1e-5f);
    EXPECT_NEAR(
        p->superficieAuDessusEtAuDessousDe(&foot, nullptr, nullptr, &down, &head, nullptr, nullptr, &up),
        0.3f, 1e-5f);
    EXPECT_NEAR(p->superficieAuDessusEtAuDessousDe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr),
                1.0f, 1e-5f);
}

} // namespace
} // namespace tv
