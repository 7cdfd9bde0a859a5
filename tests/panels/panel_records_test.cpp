#include "panels/panel_driver.h"

#include "panel_fixtures.h"
#include "support/recording_notifier.h"
#include "zones/zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/development_records.h"
#include "seams/seam_records.h"
#include "zones/arbre_zones.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The flat sail's corners: clew (-5, 0), tack (0, 0), head (0, 10), peak (-5, 10).
const t_vect3 kClew{-5, 0, 0};
const t_vect3 kTack{0, 0, 0};
const t_vect3 kHead{0, 10, 0};
const t_vect3 kPeak{-5, 10, 0};
const std::vector<t_vect3> kSailRectangle{kClew, kTack, kHead, kPeak};

// A zone of the flat sail's panels plan on p_outline, cut by seams from the luff (x = 0) to the
// leech (x = -5) at the heights given.
struct BandedZone : test::FlatSailZone {
    explicit BandedZone(const std::vector<float>& p_heights,
                        const std::vector<t_vect3>& p_outline = kSailRectangle)
        : FlatSailZone(p_outline) {
        for (const float y : p_heights)
            zone().ajouter_couture(test::seam_between(zone(), {0, y, 0}, {-5, y, 0}));
    }
    // The zone meshed from node 0.
    void Mesh(t_3dAdevelopper& pv_mesh) {
        int32_t noeud = 0;
        int32_t ext = 0;
        int32_t pano = 0;
        zone().calculer_panneaux(pv_mesh, noeud, ext, pano, false, false);
    }
    // The grain and complementary lines of panel p_indice.
    void Lines(int32_t p_indice, t_vect3& pv_G1, t_vect3& pv_G2, t_vect3& pv_C1, t_vect3& pv_C2) {
        zone().CalculerPointsDroitFil(p_indice, nullptr, pv_C2, pv_C1, pv_G2, pv_G1);
    }
    t_infoPanneau& Info(int32_t p_indice) {
        return *zone().Getliste_infosPanneaux().get_InfoPanneau(p_indice);
    }
};

t_vect3 node(const t_3dAdevelopper& p_mesh, int32_t p_indice, int32_t p_type) {
    return p_type == kNoeudCouture ? p_mesh.GetNoeuds_coutures().Items(p_indice)
                                   : p_mesh.Getnoeuds_extremites().Items(p_indice);
}

// The first seam node and the first extremity node of panel p_panel's rows.
std::pair<int32_t, int32_t> first_nodes(const t_3dAdevelopper& p_mesh, int32_t p_panel) {
    int32_t seam = p_mesh.GetNoeuds_coutures().GetCount();
    int32_t ext = p_mesh.Getnoeuds_extremites().GetCount();
    for (int32_t r = 2 * p_panel; r < 2 * p_panel + 2; ++r) {
        for (int32_t k = 0; k < p_mesh.GetMailles_coutures().GET_count(r); ++k)
            seam = std::min(seam, p_mesh.GetMailles_coutures().GET_valeur(r, k).numero);
        for (int32_t k = 0; k < p_mesh.Getmailles_extremites().GET_count(r); ++k)
            ext = std::min(ext, p_mesh.Getmailles_extremites().GET_valeur(r, k).numero);
    }
    return {seam, ext};
}

void expect_at(t_vect3 p_actual, t_vect3 p_expected, const char* p_what) {
    EXPECT_LT(vect3_distance(p_actual, p_expected), 1e-3f)
        << p_what << ": (" << p_actual[0] << ", " << p_actual[1] << ") not (" << p_expected[0] << ", "
        << p_expected[1] << ")";
}

// The start and end of a side of a record.
struct Side {
    t_vect3 start;
    t_vect3 end;
};

Side lower_side(const t_3dAdevelopper& p_mesh, const t_info_coutures& p_info) {
    return {node(p_mesh, p_info.indiceNoeudDebutCouture1, p_info.TypeNoeudDebutCouture1),
            node(p_mesh, p_info.indiceNoeudFinCouture1, p_info.TypeNoeudFinCouture1)};
}

Side upper_side(const t_3dAdevelopper& p_mesh, const t_info_coutures& p_info) {
    return {node(p_mesh, p_info.indiceNoeudDebutCouture2, p_info.TypeNoeudDebutCouture2),
            node(p_mesh, p_info.indiceNoeudFinCouture2, p_info.TypeNoeudFinCouture2)};
}

// The two sides of the mesh's only record, neither of them a seam.
void expect_sides_without_seam(t_3dAdevelopper& p_mesh, const Side& p_lower, const Side& p_upper) {
    const t_info_coutures info = p_mesh.Getinfo_coutures().get_element(0);
    const Side lower = lower_side(p_mesh, info);
    const Side upper = upper_side(p_mesh, info);
    expect_at(lower.start, p_lower.start, "lower start");
    expect_at(lower.end, p_lower.end, "lower end");
    expect_at(upper.start, p_upper.start, "upper start");
    expect_at(upper.end, p_upper.end, "upper end");
    EXPECT_FALSE(info.Couture1IsCouture);
    EXPECT_FALSE(info.Couture2IsCouture);
}

// Gives the seam take-up parameters, which only the seam's record reader sets otherwise.
struct TakeUpAccess : t_couture {
    using t_couture::f_PanelTakeUpParams;
};

void set_take_up(t_couture& p_seam, float p_startValue, float p_startDistance, float p_endValue,
                 float p_endDistance) {
    auto params = std::make_unique<t_PanelTakeUpParams>();
    params->f_takeUpValueStartPt = p_startValue;
    params->f_takeUpDistanceStartPt = p_startDistance;
    params->f_takeUpValueEndPt = p_endValue;
    params->f_takeUpDistanceEndPt = p_endDistance;
    p_seam.*(&TakeUpAccess::f_PanelTakeUpParams) = std::move(params);
}

TEST(PanelSeamInfos, BandedPanelsTakeTheirSeamsAndTheSailCornersFromTheirOwnNodes) {
    BandedZone z({2.5f, 5.0f, 7.5f});
    t_3dAdevelopper mesh;
    z.Mesh(mesh);
    ASSERT_EQ(mesh.Getinfo_coutures().GetCount(), 4);
    const float heights[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        const t_info_coutures info = mesh.Getinfo_coutures().get_element(i);
        // The seams run from the luff to the leech; the sides without seam from clew to tack and
        // from peak to head.
        const float low = heights[i];
        const float high = heights[i + 1];
        const Side lower = lower_side(mesh, info);
        const Side upper = upper_side(mesh, info);
        expect_at(lower.start, i == 0 ? kClew : t_vect3{0, low, 0}, "lower start");
        expect_at(lower.end, i == 0 ? kTack : t_vect3{-5, low, 0}, "lower end");
        expect_at(upper.start, i == 3 ? kPeak : t_vect3{0, high, 0}, "upper start");
        expect_at(upper.end, i == 3 ? kHead : t_vect3{-5, high, 0}, "upper end");
        // The middle: the node nearest the middle of the side, as near as the nodes' spacing.
        const t_vect3 middle = node(mesh, info.indiceNoeudMidCouture1, info.TypeNoeudMidCouture1);
        EXPECT_NEAR(middle[1], low, 1e-3f);
        EXPECT_NEAR(middle[0], -2.5f, 0.25f);
        EXPECT_EQ(info.Couture1IsCouture, i > 0);
        EXPECT_EQ(info.Couture2IsCouture, i < 3);
        EXPECT_TRUE(info.RecouADroiteCouture1);

        // Every node named is one of the panel's own, never a neighbour's at the same place.
        const auto [seam0, ext0] = first_nodes(mesh, i);
        const std::pair<int32_t, int32_t> named[] = {
            {info.indiceNoeudDebutCouture1, info.TypeNoeudDebutCouture1},
            {info.indiceNoeudFinCouture1, info.TypeNoeudFinCouture1},
            {info.indiceNoeudMidCouture1, info.TypeNoeudMidCouture1},
            {info.indiceNoeudDebutCouture2, info.TypeNoeudDebutCouture2},
            {info.indiceNoeudFinCouture2, info.TypeNoeudFinCouture2},
            {info.indiceNoeudMidCouture2, info.TypeNoeudMidCouture2}};
        for (const auto& [index, type] : named)
            EXPECT_GE(index, type == kNoeudCouture ? seam0 : ext0);
    }
}

TEST(PanelSeamInfos, DoubleOverlapsAndTakeUpsOfASeam) {
    const struct {
        float value;
        int8_t unit;
        float length;
    } lengths[] = {{0.5f, 1, 2.5f}, {1.0f, 1, 10.0f}, {0.7f, 0, 0.7f}, {0.5f, 2, 0.0f}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(std::to_string(c.value) + " unit " + std::to_string(c.unit));
        // One seam 5 long with an overlap of 0.02.
        BandedZone z({5.0f});
        t_couture& seam = *z.zone().get_couture(0);
        seam.Setrecouvrement(0.02f);
        seam.SetrecouADroite(false);
        seam.SetdoubleRecou(true);
        seam.SetdoubleRecouLongueur(c.value);
        seam.SetdoubleRecouLongueurUnit(c.unit);
        seam.SetdoubleRecouLargeur(0.5f);
        seam.SetdoubleRecouLargeurUnit(1);
        seam.SetdoubleRecou2(true);
        seam.SetdoubleRecou2Longueur(c.value);
        seam.SetdoubleRecou2LongueurUnit(c.unit);
        seam.SetdoubleRecou2Largeur(0.3f);
        seam.SetdoubleRecou2LargeurUnit(0);
        set_take_up(seam, 0.01f, 0.5f, 0.02f, 0.6f);
        t_3dAdevelopper mesh;
        z.zone().FillPanelSeamInfos(mesh, 0, 0, 0, nullptr, nullptr);
        z.zone().FillPanelSeamInfos(mesh, 1, 0, 0, nullptr, nullptr);
        const t_info_coutures below = mesh.Getinfo_coutures().get_element(0);
        const t_info_coutures above = mesh.Getinfo_coutures().get_element(1);

        // The seam is the upper side of panel 0 with its double overlaps.
        EXPECT_TRUE(below.Couture2IsCouture);
        EXPECT_FLOAT_EQ(below.RecouCouture2, 0.02f);
        EXPECT_FALSE(below.RecouADroiteCouture2);
        EXPECT_TRUE(below.DoubleRecouCouture2);
        EXPECT_NEAR(below.DoubleRecouCouture2Longueur, c.length, 1e-4f);
        EXPECT_NEAR(below.DoubleRecouCouture2Largeur, 0.01f, 1e-6f);
        EXPECT_TRUE(below.DoubleRecou2Couture2);
        EXPECT_NEAR(below.DoubleRecou2Couture2Longueur, c.length, 1e-4f);
        EXPECT_FLOAT_EQ(below.DoubleRecou2Couture2Largeur, 0.3f);
        EXPECT_FLOAT_EQ(below.TakeUpValueCouture2StartPt, 0.01f);
        EXPECT_FLOAT_EQ(below.TakeUpDistanceCouture2StartPt, 0.5f);
        EXPECT_FLOAT_EQ(below.TakeUpValueCouture2EndPt, 0.02f);
        EXPECT_FLOAT_EQ(below.TakeUpDistanceCouture2EndPt, 0.6f);
        // As the lower side of panel 1 it keeps its take-ups, not its double overlaps.
        EXPECT_TRUE(above.Couture1IsCouture);
        EXPECT_FALSE(above.DoubleRecouCouture1);
        EXPECT_FALSE(above.DoubleRecou2Couture1);
        EXPECT_FLOAT_EQ(above.DoubleRecouCouture1Longueur, 0.0f);
        EXPECT_FLOAT_EQ(above.TakeUpDistanceCouture1EndPt, 0.6f);
    }
}

TEST(PanelSeamInfos, ZoneWithoutSeamsTakesTheSidesOfItsOutline) {
    const struct {
        const char* name;
        std::vector<t_vect3> outline;
        Side lower;
        Side upper;
    } cases[] = {
        // Four sides: the one nearest the foot's middle below, from clew to tack, whichever way the
        // outline runs, and the side across from it the same way.
        {"four sides", kSailRectangle, {kClew, kTack}, {kPeak, kHead}},
        {"four sides, clockwise", {kTack, kClew, kPeak, kHead}, {kClew, kTack}, {kPeak, kHead}},
        {"trapezium", {kClew, kTack, {0, 6, 0}, {-5, 4, 0}}, {kClew, kTack}, {{-5, 4, 0}, {0, 6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandedZone z({}, c.outline);
        t_3dAdevelopper mesh;
        z.Mesh(mesh);
        ASSERT_EQ(mesh.Getinfo_coutures().GetCount(), 1);
        expect_sides_without_seam(mesh, c.lower, c.upper);
    }

    // Three sides: the nodes nearest the sail's corners, the peak's on the hypotenuse.
    BandedZone z({}, {kClew, kTack, kHead});
    t_3dAdevelopper mesh;
    z.Mesh(mesh);
    const t_info_coutures info = mesh.Getinfo_coutures().get_element(0);
    const Side lower = lower_side(mesh, info);
    const Side upper = upper_side(mesh, info);
    expect_at(lower.start, kClew, "lower start");
    expect_at(lower.end, kTack, "lower end");
    expect_at(upper.end, kHead, "upper end");
    // On the line from the clew to the head, as near the peak as the nodes allow.
    EXPECT_NEAR(2.0f * upper.start[0] - upper.start[1], -10.0f, 1e-3f);
    EXPECT_GT(upper.start[1], 6.0f);
}

TEST(PanelSeamInfos, ASideAlongAZoneSeamTakesItsFinish) {
    // The zone seam at y = 5 runs against the lower side of the branch above (clew to tack) or
    // along it.
    const struct {
        const char* name;
        t_vect3 from;
        t_vect3 to;
        bool exchanged;
    } cases[] = {{"against", {0, 5, 0}, {-5, 5, 0}, true}, {"along", {-5, 5, 0}, {0, 5, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandedZone z({});
        t_arbre_zones& root = z.zone();
        root.Couper_Zone(test::seam_between(root, c.from, c.to), 0.0f, true);
        t_couture& zoneSeam = *root.Getcouture_fille();
        zoneSeam.SetrecouADroite(true);
        set_take_up(zoneSeam, 0.01f, 0.5f, 0.02f, 0.6f);
        t_arbre_zones* above = root.Getbranche_a();
        if (above->Getcontour_zone()->GetBarycentre_coins()[1] < 5.0f)
            above = root.Getbranche_b();
        t_3dAdevelopper mesh;
        int32_t noeud = 0;
        int32_t ext = 0;
        int32_t pano = 0;
        above->calculer_panneaux(mesh, noeud, ext, pano, false, false);
        ASSERT_EQ(mesh.Getinfo_coutures().GetCount(), 1);
        const t_info_coutures info = mesh.Getinfo_coutures().get_element(0);
        expect_at(lower_side(mesh, info).start, {-5, 5, 0}, "lower start");
        EXPECT_FALSE(info.Couture1IsCouture);
        EXPECT_EQ(info.RecouADroiteCouture1, !c.exchanged);
        EXPECT_FLOAT_EQ(info.TakeUpValueCouture1StartPt, c.exchanged ? 0.02f : 0.01f);
        EXPECT_FLOAT_EQ(info.TakeUpDistanceCouture1StartPt, c.exchanged ? 0.6f : 0.5f);
        EXPECT_FLOAT_EQ(info.TakeUpValueCouture1EndPt, c.exchanged ? 0.01f : 0.02f);
        // The head edge runs along no zone seam.
        EXPECT_TRUE(info.RecouADroiteCouture2);
        EXPECT_FLOAT_EQ(info.TakeUpValueCouture2StartPt, 0.0f);
    }
}

TEST(PanelSeamInfos, SegmentTouchesEitherIndex) {
    const struct {
        int32_t a, b, n, s;
        bool touches;
    } cases[] = {
        {4, 9, 5, 3, true},                       // 4 is the closing point, point 0, the end of segment 3
        {1, 2, 5, 3, false},                      // segment 3 runs from 3 to 0
        {2, 7, 5, 1, true},                       // 2 ends segment 1
        {0, 2, 6, 3, false}, {3, 2, 6, 4, false}, // segment 4 runs from 4 to 0
        {0, 3, 6, 4, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SegmentTouchesEitherIndex(c.a, c.b, c.n, c.s), c.touches)
            << c.a << ", " << c.b << ", " << c.n << ", " << c.s;
}

TEST(PanelSeamInfos, FreePatchSidesAreItsLongestSegments) {
    // A free patch's corners laid by hand: its longest segment first, then the segments before
    // it as the scan meets them.
    const struct {
        const char* name;
        std::vector<t_vect3> corners;
        Side lower;
        Side upper;
    } cases[] = {
        {"longest last",
         {{-4, 1, 0}, {-3, 1, 0}, {-3, 3, 0}, {-4, 6, 0}, {-4, 1, 0}},
         {{-4, 6, 0}, {-4, 1, 0}},
         {{-3, 3, 0}, {-4, 6, 0}}},
        // The first segment is the longest: the next longest is the upper side.
        {"longest first",
         {{-4, 1, 0}, {-4, 6, 0}, {-3, 3, 0}, {-3, 1, 0}, {-4, 1, 0}},
         {{-4, 1, 0}, {-4, 6, 0}},
         {{-4, 6, 0}, {-3, 3, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BandedZone z({});
        auto seam = test::seam_between(z.zone(), {0, 5, 0}, {-5, 5, 0});
        seam->SetType_Couture_Patch_Interne(0);
        z.zone().ajouter_couture_patchInterne(std::move(seam));
        (void)z.zone().get_coins_patchInterne3D(0, 0);
        auto corners = std::make_unique<t_polygone_3d>();
        for (const t_vect3& p : c.corners)
            corners->ajouter(p);
        z.zone().f_coinsPatchesInternes3D->set_poly(0, 0, std::move(corners));
        // The patch's nodes: its corners.
        t_3dAdevelopper mesh;
        for (const t_vect3& p : c.corners)
            mesh.Ajouter_Noeud_coutures(p);
        z.zone().FillPatchSeamInfos(mesh, 0, 0, 0, 0);
        expect_sides_without_seam(mesh, c.lower, c.upper);
    }
}

// ---- grain lines ----------------------------------------------------------------------------

TEST(PanelGrain, BandedPanelsTakeTheLineTheirPositionNames) {
    // Per position, for the first, a middle and the last of four panels: the lower (L) or upper
    // (U) line. The complementary line is always the upper one.
    const struct {
        t_positionDroitFil position;
        const char* lines;
    } cases[] = {
        {t_positionDroitFil::PDF_DEBUT, "LLL"},
        {t_positionDroitFil::PDF_MILIEU, "LLL"},
        {t_positionDroitFil::PDF_FIN, "UUU"},
        {t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE, "LLU"},
        {t_positionDroitFil::PDF_FIN_OU_EXTREMITE, "LUU"},
        {t_positionDroitFil::PDF_DEBUT_OU_NOEXTREMITE, "ULL"},
        {t_positionDroitFil::PDF_FIN_OU_NOEXTREMITE, "UUL"},
        {t_positionDroitFil::PDF_DEBUT_PUIS_FIN, "LLL"},
    };
    BandedZone z({2.5f, 5.0f, 7.5f});
    const float heights[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};
    for (const auto& c : cases) {
        const int32_t panels[] = {0, 1, 3};
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t i = panels[k];
            SCOPED_TRACE("position " + std::to_string(static_cast<int>(c.position)) + ", panel " +
                         std::to_string(i));
            z.Info(i).f_positionDroitFil = c.position;
            t_vect3 G1{}, G2{}, C1{}, C2{};
            z.Lines(i, G1, G2, C1, C2);
            const float grain = c.lines[k] == 'U' ? heights[i + 1] : heights[i];
            EXPECT_NEAR(G1[1], grain, 1e-3f);
            EXPECT_NEAR(G2[1], grain, 1e-3f);
            EXPECT_NEAR(C1[1], heights[i + 1], 1e-3f);
            EXPECT_NEAR(C2[1], heights[i + 1], 1e-3f);
            // From one edge of the sail to the other: the seam lines end on the panel's corners.
            EXPECT_NEAR(std::fabs(G1[0] - G2[0]), 5.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(C1[0] - C2[0]), 5.0f, 1e-3f);
        }
    }
}

TEST(PanelGrain, DirectionCodeSevenRunsAlongTheLuffChord) {
    BandedZone z({2.5f, 5.0f, 7.5f});
    z.Info(1).f_positionDroitFil = t_positionDroitFil::PDF_DIRECTION;
    z.Info(1).f_directionDroitFil = 7;
    t_vect3 G1{}, G2{}, C1{}, C2{};
    z.Lines(1, G1, G2, C1, C2);
    // A side of the panel (x = 0 or x = -5) between its seams, parallel to tack -> head.
    EXPECT_NEAR(G1[0], G2[0], 1e-4f);
    EXPECT_TRUE(std::fabs(G1[0]) < 1e-4f || std::fabs(G1[0] + 5.0f) < 1e-4f) << G1[0];
    EXPECT_NEAR(std::fabs(G2[1] - G1[1]), 2.5f, 1e-3f);
    EXPECT_EQ(C1, G1);
    EXPECT_EQ(C2, G2);
}

TEST(PanelGrain, FreeLineOfTheFirstPanelAmongItsThreeLongestEdges) {
    // Below the seam from H (0, 6) to I (-1, 6): the slanting luff K -> H, the longest edge,
    // touches H, the leech I -> J touches I, and the foot J -> K touches neither. The foot is
    // taken when its squared length is above a fifth of the seam's squared chord (1), else the
    // longest edge.
    const struct {
        float foot;
        t_vect3 start;
        t_vect3 end;
    } cases[] = {{0.46f, {-0.54f, 0, 0}, {-1, 0, 0}}, {0.43f, {0, 6, 0}, {-0.57f, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("foot " + std::to_string(c.foot));
        const t_vect3 K{-1.0f + c.foot, 0, 0};
        BandedZone z({}, {{-1, 0, 0}, K, {0, 6, 0}, {0, 8, 0}, {-1, 8, 0}});
        z.zone().ajouter_couture(test::seam_between(z.zone(), {0, 6, 0}, {-1, 6, 0}));
        ASSERT_EQ(z.zone().get_coins_interne(0).GetCount(), 5);
        z.Info(0).f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
        t_vect3 G1{}, G2{}, C1{}, C2{};
        z.Lines(0, G1, G2, C1, C2);
        // The corner nearer the seam's start first.
        expect_at(G1, c.start, "grain start");
        expect_at(G2, c.end, "grain end");
        expect_at(C1, {0, 6, 0}, "complementary start");
        expect_at(C2, {-1, 6, 0}, "complementary end");
    }
}

TEST(PanelGrain, PatchBlockOfOnePanelWalksToASharpCorner) {
    // Outline points 0..5 from the reference point 0: point 4 is the first sharp corner walking
    // backwards (point 5 is too near the reference), point 1 walking forwards, point 3 the
    // farthest.
    const std::vector<t_vect3> outline{{0, 0, 0},  {-4, 0, 0}, {-4, 3, 0},
                                       {-3, 9, 0}, {0, 6, 0},  {-0.5f, 0.5f, 0}};
    const struct {
        t_positionDroitFil position;
        int32_t point;
    } cases[] = {{t_positionDroitFil::PDF_FIN, 4},
                 {t_positionDroitFil::PDF_DEBUT, 1},
                 {t_positionDroitFil::PDF_MILIEU, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        BandedZone z({}, outline);
        z.zone().SetTypeDelimitationPanneauPourPose(2);
        z.zone().f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = 0;
        z.Info(0).f_positionDroitFil = c.position;
        t_vect3 G1{}, G2{}, C1{}, C2{};
        z.Lines(0, G1, G2, C1, C2);
        expect_at(G1, outline[0], "reference");
        expect_at(G2, outline[static_cast<size_t>(c.point)], "far end");
        EXPECT_EQ(C2, G2);
    }
}

TEST(PanelGrain, ALineNotFoundFallsBackOnTheLongestCornerEdges) {
    BandedZone z({2.5f, 5.0f, 7.5f});
    // A direction code from a damaged file names no corners.
    z.Info(1).f_positionDroitFil = t_positionDroitFil::PDF_DIRECTION;
    z.Info(1).f_directionDroitFil = 12;
    test::RecordingNotifier notifier;
    t_vect3 G1{}, G2{}, C1{}, C2{};
    z.Lines(1, G1, G2, C1, C2);
    // The two seams' edges, 5 long, not a line through the origin.
    EXPECT_NEAR(vect3_distance(G1, G2), 5.0f, 1e-3f);
    EXPECT_NEAR(vect3_distance(C1, C2), 5.0f, 1e-3f);
    EXPECT_NEAR(G1[1], G2[1], 1e-4f);
    EXPECT_NEAR(std::fabs(G1[1] - C1[1]), 2.5f, 1e-3f);
    ASSERT_EQ(notifier.logs.size(), 1u);
    EXPECT_NE(notifier.logs[0].find("panel 1"), std::string::npos);
}

TEST(PanelGrain, GrainNodesLieOnTheirOwnHalfOfTheLineAndInTheirPanel) {
    // A zone without seams nor script: the longest corner edges give the lines.
    BandedZone z({});
    t_vect3 G1{}, G2{}, C1{}, C2{};
    z.Lines(0, G1, G2, C1, C2);
    ASSERT_NEAR(vect3_distance(G1, G2), 10.0f, 1e-3f);
    const t_vect3 along = point3d_sub(G2, G1);
    t_3dAdevelopper mesh;
    // Node 0 belongs to an earlier panel; node 1 is the nearest to G1 but past the middle of the
    // line; node 2 is ahead of it; node 3 lies on G2.
    for (const t_vect3& p : {G1, vect3_add_scaled(G1, along, 0.55f), vect3_add_scaled(G1, along, -0.6f), G2})
        mesh.Ajouter_Noeud_coutures(p);
    z.zone().AddPanelGrainInfo(mesh, 0, nullptr, 0, 1);
    ASSERT_EQ(mesh.Getinfo_indiceNoeudDroitFil().GetCount(), 2);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFil().Items(0), 2);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFil().Items(1), 3);
    EXPECT_EQ(mesh.Getinfo_typeNoeudDroitFil().Items(0), kNoeudCouture);
    EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFilComplementaire().GetCount(), 2);
    // The panel's grain settings follow.
    EXPECT_EQ(mesh.Getinfo_categorieDroitFil().Items(0), static_cast<int32_t>(z.Info(0).f_positionDroitFil));
    EXPECT_EQ(mesh.Getinfo_flipPanel().GetCount(), 1);
}

TEST(PanelGrain, SubPatchGrainFollowsItsSupportPanelOrItsLongestEdge) {
    // A patch seam slanting up from the luff across the middle band (y 2.5 to 5): a patch laid
    // over the panels takes the edge of each part most nearly along its panel's grain (the band's
    // seams, level), a free patch its longest edge.
    for (const int8_t kind : {int8_t{1}, int8_t{0}}) {
        SCOPED_TRACE("patch kind " + std::to_string(kind));
        BandedZone z({2.5f, 5.0f, 7.5f});
        auto seam = test::seam_between(z.zone(), {0, 1, 0}, {-5, 8, 0});
        seam->SetType_Couture_Patch_Interne(kind);
        z.zone().ajouter_couture_patchInterne(std::move(seam));
        const int32_t parts = z.zone().get_NbContourPatchInterne(0);
        ASSERT_GE(parts, 1);
        for (int32_t j = 0; j < parts; ++j) {
            const t_polygone_3d& corners = z.zone().get_coins_patchInterne3D(0, j);
            t_3dAdevelopper mesh;
            for (int32_t k = 0; k < corners.GetCount(); ++k)
                mesh.Ajouter_Noeud_coutures(corners.Items(k));
            z.zone().AddPatchGrainInfo(mesh, 0, 0, 0, j);
            ASSERT_EQ(mesh.Getinfo_indiceNoeudDroitFil().GetCount(), 2);
            const t_vect3 a = mesh.GetNoeuds_coutures().Items(mesh.Getinfo_indiceNoeudDroitFil().Items(0));
            const t_vect3 b = mesh.GetNoeuds_coutures().Items(mesh.Getinfo_indiceNoeudDroitFil().Items(1));
            if (kind != 0 && z.zone().get_indicesPanneauxSupport(0, j) >= 0) {
                // Level: no other edge of a part runs along the band.
                EXPECT_NEAR(a[1], b[1], 1e-3f) << "part " << j;
            } else {
                float longest = 0.0f;
                for (int32_t k = 0; k + 1 < corners.GetCount(); ++k)
                    longest = std::max(longest, vect3_distance(corners.Items(k), corners.Items(k + 1)));
                EXPECT_NEAR(vect3_distance(a, b), longest, 1e-4f) << "part " << j;
            }
            // A patch has a grain line and its category, no direction and no complementary line.
            EXPECT_EQ(mesh.Getinfo_categorieDroitFil().GetCount(), 1);
            EXPECT_EQ(mesh.Getinfo_categorieDroitFil().Items(0), 0);
            EXPECT_EQ(mesh.Getinfo_directionDroitFil().GetCount(), 0);
            EXPECT_EQ(mesh.Getinfo_indiceNoeudDroitFilComplementaire().GetCount(), 0);
            EXPECT_EQ(mesh.Getinfo_flipPanel().GetCount(), 1);
        }
    }
}

} // namespace
} // namespace tv
