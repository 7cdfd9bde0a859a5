#include "script_operations/tape_layout.h"

#include "surface_zone_fixtures.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "layout_scripts/tapes.h"
#include "platform/string_list.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The flat sail (tack at the origin, clew at x = -5, head at y = 10) handing out a panels plan
// and the named reference points it is given.
class TapeLayoutSail : public test::FlatSail {
public:
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        return p_kind == kPlanKindPanels ? f_panels : nullptr;
    }
    const t_liste_vect3* GetlistePtsRefPanneau3d2d() const override { return f_named ? &f_points : nullptr; }
    const TStringList* GetlisteNomPtsRefPanneau3d2d() const override { return f_named ? &f_names : nullptr; }

    t_plan_de_coupe* f_panels = nullptr;
    bool f_named = false;
    t_liste_vect3 f_points;
    TStringList f_names;
};

// The whole sail as one zone "Z1" of a strings plan, and a panels plan whose root holds seams
// across the sail at the heights given.
struct TapeLayoutZone {
    explicit TapeLayoutZone(const std::vector<float>& p_seamHeights)
        : panels(&sail, kPlanKindPanels), strings(&sail, kPlanKindFibres) {
        const std::vector<t_vect3> outline{{0, 0, 0}, {-5, 0, 0}, {-5, 10, 0}, {0, 10, 0}};
        panels.f_arbre_zones = test::polygon_zone(&panels, outline);
        strings.f_arbre_zones = test::polygon_zone(&strings, outline);
        zone().SetidentificateurZone("Z1");
        for (float y : p_seamHeights)
            panels.f_arbre_zones->ajouter_couture(
                test::seam_between(*panels.f_arbre_zones, {0, y, 0}, {-5, y, 0}));
        sail.f_panels = &panels;
    }
    t_arbre_zones& zone() { return *strings.f_arbre_zones; }
    t_contour_zone& contour() { return *zone().Getcontour_zone(); }
    t_vect2 plane(t_vect3 p) { return contour().Projeter_Point3d_Sur_PlanRef(p); }
    t_vect3 in_3d(t_vect2 p) { return contour().Coord3D_PointProjete(p); }

    // A valid tape script of mode p_mode appended to the zone.
    t_ScriptStringSail& add_script(int32_t p_mode) {
        auto script = std::make_unique<t_ScriptStringSail>();
        // Both support curves run along the foot, from corner 0 (the tack) to corner 1.
        script->f_StartPointA = script->f_EndPointA = {0, 0, 0};
        script->f_StartPointB = script->f_EndPointB = {0, 1, 0};
        script->f_liste_RefCurveStringSailScript.ajouter(t_RefCurveStringSailScript{});
        script->f_tapeScriptMode = p_mode;
        zone().f_ListeScriptStringSail->ajouter(std::move(script));
        return *zone().f_ListeScriptStringSail->get_ScriptStringSail(
            zone().f_ListeScriptStringSail->GetCount() - 1);
    }

    test::ScopedLayoutScriptOperations operations;
    TapeLayoutSail sail;
    t_plan_de_coupe panels;
    t_plan_de_coupe strings;
};

// The layout's exports.
struct TapeExports {
    t_liste_polygone_3d lines;
    t_liste_polygone_3d normals;
    TStringList layers;
    std::vector<t_ScriptStringSail*> scripts;
    t_liste_indice sections;
    t_liste_indice passes;
};

void lay_tapes(t_arbre_zones& p_zone, bool p_representation, TapeExports* p_exports, bool p_onlyReferences,
               bool p_forFlatPanels, t_liste_3dAdevelopper* p_meshes = nullptr, int32_t p_type = 3) {
    PoserTapes_StringSail(p_zone, p_representation, p_meshes, false, p_type, false, false, false, false,
                          false, 0.005f, p_exports ? &p_exports->lines : nullptr,
                          p_exports ? &p_exports->normals : nullptr, p_exports ? &p_exports->layers : nullptr,
                          p_exports ? &p_exports->scripts : nullptr,
                          p_exports ? &p_exports->sections : nullptr,
                          p_exports ? &p_exports->passes : nullptr, p_onlyReferences, p_forFlatPanels);
}

TEST(TapeLayout, FlatSailTest) {
    test::FlatSail flat;
    EXPECT_TRUE(is_flat_sail(flat.Getskeleton()));
    EXPECT_FALSE(is_flat_sail(nullptr));
    t_triangle raised = test::flat_sail_corners();
    raised.corne[2] = 0.01f;
    test::FlatSail lifted(raised);
    EXPECT_FALSE(is_flat_sail(lifted.Getskeleton()));
}

TEST(TapeLayout, ZoneWithoutTapeScriptsOnlyEmptiesItsTapesAndResetsOutputs) {
    TapeLayoutZone z({});
    t_ScriptStringSail& fibres = z.add_script(-1);
    fibres.f_OutputTapeQtyCote0Percent = 4;
    fibres.f_OutputTapePtConvergenceCote100Percent = {1, 2, 3};
    z.zone().GetListe_tape().ajouter(std::make_unique<t_tape>());

    // Reference points only: the tapes stay.
    lay_tapes(z.zone(), false, nullptr, true, false);
    EXPECT_EQ(z.zone().GetListe_tape().GetCount(), 1);
    EXPECT_EQ(fibres.f_OutputTapeQtyCote0Percent, 0);
    EXPECT_EQ(fibres.f_OutputTapePtConvergenceCote100Percent, (t_vect3{0, 0, 0}));

    TapeExports exports;
    lay_tapes(z.zone(), true, &exports, false, false);
    EXPECT_EQ(z.zone().GetListe_tape().GetCount(), 0);
    EXPECT_EQ(exports.lines.GetCount(), 0);
    EXPECT_EQ(fibres.f_NbPassesRepresentation, 10);
}

// A straight path across the zone at x from y = 0 to y = 10, in the zone's plane.
std::unique_ptr<t_polygone_2d> path_up(TapeLayoutZone& z, float x) {
    auto path = std::make_unique<t_polygone_2d>();
    for (float y : {0.0f, 2.5f, 5.0f, 7.5f, 10.0f})
        path->Ajouter(z.plane({x, y, 0}));
    return path;
}

// The y range of a plane polyline, in 3D.
std::pair<float, float> y_range(TapeLayoutZone& z, const t_polygone_2d& p_poly) {
    float low = 1e9f;
    float high = -1e9f;
    for (int32_t i = 0; i < p_poly.GetCount(); ++i) {
        const float y = z.in_3d(p_poly.Items(i))[1];
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return {low, high};
}

TEST(TapeLayout, PathCutAtTwoScarfLinesGivesThreeOverlappingStraightPieces) {
    TapeLayoutZone z({});
    // Scarf lines at y = 7 then y = 4, turned so that the part above each lies right of it, with
    // their boundaries 0.1 above (right) and below (left).
    std::vector<std::unique_ptr<t_polygone_2d>> owned;
    std::vector<TapeScarfLine> lines;
    const auto across = [&](float y, bool p_reversed) {
        auto line = std::make_unique<t_polygone_2d>();
        line->Ajouter(z.plane({p_reversed ? -6.0f : 1.0f, y, 0}));
        line->Ajouter(z.plane({p_reversed ? 1.0f : -6.0f, y, 0}));
        owned.push_back(std::move(line));
        return owned.back().get();
    };
    for (float y : {7.0f, 4.0f}) {
        bool reversed = false;
        t_polygone_2d* line = across(y, reversed);
        if (!line->est_a_droite(z.plane({-2, y + 1, 0}))) {
            reversed = true;
            line = across(y, reversed);
        }
        lines.push_back({line, across(y + 0.1f, reversed), across(y - 0.1f, reversed)});
    }
    t_ScriptStringSail script;
    script.f_tapeScarfOverlap = 0.2f;
    script.f_tapeWidth = 0.1f;
    script.f_tapeMinLength = 0.01f;
    script.f_tapeEndSeuilFlecheDouglasPeucker = 0.002f;
    const std::unique_ptr<t_polygone_2d> margin = t_polygone_2d::copie(z.contour().Getpolygone_projete());
    TapePathGeometry geometry;
    geometry.scarfLines = &lines;
    geometry.rootMargin = margin.get();
    geometry.zoneOutline = &z.contour().Getpolygone_projete();
    geometry.zoneMargin = margin.get();
    geometry.flatSail = true;

    const std::vector<TapeLaidPiece> pieces =
        lay_tape_path_pieces(z.zone(), *path_up(z, -2), 2, script, geometry);
    ASSERT_EQ(pieces.size(), 3u);
    std::map<int32_t, std::pair<float, float>> bySection;
    for (const TapeLaidPiece& piece : pieces) {
        // Straight pieces keep their two ends only; a path square on the outline gets no extension.
        EXPECT_EQ(piece.piece->GetCount(), 2);
        EXPECT_NEAR(piece.extensions[0], 0.0f, 1e-6f);
        EXPECT_NEAR(piece.extensions[1], 0.0f, 1e-6f);
        bySection[piece.section] = y_range(z, *piece.piece);
    }
    ASSERT_EQ(bySection.size(), 3u);
    // Sections from the top (right of both lines) down; 0.2 of overlap across each line.
    EXPECT_NEAR(bySection[0].first, 6.9f, 1e-3f);
    EXPECT_NEAR(bySection[0].second, 10.0f, 1e-3f);
    EXPECT_NEAR(bySection[1].first, 3.9f, 1e-3f);
    EXPECT_NEAR(bySection[1].second, 7.1f, 1e-3f);
    EXPECT_NEAR(bySection[2].first, 0.0f, 1e-3f);
    EXPECT_NEAR(bySection[2].second, 4.1f, 1e-3f);

    // Scarf mode 1 cuts nothing.
    script.f_tapeScarfMode = 1;
    const std::vector<TapeLaidPiece> whole =
        lay_tape_path_pieces(z.zone(), *path_up(z, -2), 2, script, geometry);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(y_range(z, *whole[0].piece), (std::pair<float, float>{0.0f, 10.0f}));
}

// A parallel script of three paths along y attached to the sail's named points.
t_ScriptStringSail& parallel_script(TapeLayoutZone& z) {
    t_ScriptStringSail& script = z.add_script(2);
    script.f_tapeWidth = 0.5f;
    script.f_tapeNbPathMax = 3;
    script.f_tapeAdjustToZoneOutline = true;
    script.f_tapeScarfOverlap = 0.2f;
    script.f_tapeMinLength = 0.01f;
    script.f_tapeEndSeuilFlecheDouglasPeucker = 0.002f;
    script.f_tapeDegressionFactor = 0.0f;
    script.f_tapeAttachToType = 0;
    z.sail.f_named = true;
    z.sail.f_points.ajouter({-2.5f, 1, 0});
    z.sail.f_names.Add("#RefPt#Z1_Parallel1ScriptRef_0");
    z.sail.f_points.ajouter({-2.5f, 9, 0});
    z.sail.f_names.Add("#RefPt#Z1_Parallel2ScriptRef_0");
    return script;
}

TEST(TapeLayout, ParallelScriptLaysPiecesPerScarfSectionAndExportsEachTape) {
    TapeLayoutZone z({4, 7});
    t_ScriptStringSail& script = parallel_script(z);
    TapeExports exports;
    lay_tapes(z.zone(), true, &exports, false, true);

    const t_liste_tape& tapes = z.zone().GetListe_tape();
    ASSERT_EQ(tapes.GetCount(), 9);
    ASSERT_EQ(exports.lines.GetCount(), 9);
    ASSERT_EQ(exports.normals.GetCount(), 9);
    ASSERT_EQ(exports.layers.GetCount(), 9);
    ASSERT_EQ(exports.scripts.size(), 9u);
    ASSERT_EQ(exports.sections.GetCount(), 9);
    ASSERT_EQ(exports.passes.GetCount(), 9);
    std::map<int32_t, int32_t> sections;
    for (int32_t i = 0; i < 9; ++i) {
        const t_tape& tape = *tapes.get_tape(i);
        EXPECT_EQ(exports.layers.GetStrings(i), "YarnTape_Z1_layout0");
        EXPECT_EQ(exports.scripts[static_cast<size_t>(i)], &script);
        EXPECT_EQ(exports.passes.get_valeur(i), i);
        EXPECT_EQ(exports.sections.get_valeur(i), tape.f_idSection);
        ++sections[tape.f_idSection];
        // Sections from the first seam (y = 4) on, overlapping by 0.2 across each seam.
        const float low = std::fmin(tape.f_Pt1[1], tape.f_Pt2[1]);
        const float high = std::fmax(tape.f_Pt1[1], tape.f_Pt2[1]);
        const float expectedLow[] = {0.0f, 3.9f, 6.9f};
        const float expectedHigh[] = {4.1f, 7.1f, 10.0f};
        ASSERT_GE(tape.f_idSection, 0);
        ASSERT_LE(tape.f_idSection, 2);
        EXPECT_NEAR(low, expectedLow[tape.f_idSection], 1e-3f) << i;
        EXPECT_NEAR(high, expectedHigh[tape.f_idSection], 1e-3f) << i;
        EXPECT_EQ(exports.lines.Items(i)->GetCount(), tape.GetPolyPointsLigneCentrale().GetCount());
        EXPECT_NEAR(std::fabs(tape.f_Pt1[0] - tape.f_Pt2[0]), 0.0f, 1e-3f);
    }
    EXPECT_EQ(sections, (std::map<int32_t, int32_t>{{0, 3}, {1, 3}, {2, 3}}));
    // Paths brought onto the outline at both ends: three tapes start on the foot, three end on
    // the head, converging on their middles.
    EXPECT_EQ(script.f_OutputTapeQtyCote0Percent, 3);
    EXPECT_EQ(script.f_OutputTapeQtyCote100Percent, 3);
    const t_vect3 foot = script.f_OutputTapePtConvergenceCote0Percent;
    const t_vect3 head = script.f_OutputTapePtConvergenceCote100Percent;
    EXPECT_NEAR(foot[0], -2.5f, 1e-3f);
    EXPECT_NEAR(std::fmin(foot[1], head[1]), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmax(foot[1], head[1]), 10.0f, 1e-3f);
    EXPECT_EQ(script.f_NbPassesRepresentation, 20);

    // Laid again for the 3D view, without flat panels: no sections, the list replaced.
    lay_tapes(z.zone(), false, nullptr, false, false);
    ASSERT_EQ(z.zone().GetListe_tape().GetCount(), 9);
    EXPECT_EQ(z.zone().GetListe_tape().get_tape(0)->f_idSection, -1);
}

TEST(TapeLayout, StringSailRebuildLaysTheTapesForTheView) {
    TapeLayoutZone z({4, 7});
    parallel_script(z);
    ASSERT_TRUE(GetZoneScriptOperations().Reconstruire_StringSail);
    GetZoneScriptOperations().Reconstruire_StringSail(z.zone(), false);
    EXPECT_EQ(z.zone().GetListe_tape().GetCount(), 9);
    EXPECT_EQ(z.zone().GetListe_tape().get_tape(0)->f_idSection, -1);
}

TEST(TapeLayout, ParallelScriptWithoutAttachmentFollowsItsSupportCurve) {
    TapeLayoutZone z({4, 7});
    t_ScriptStringSail& script = parallel_script(z);
    script.f_tapeAttachToType = -1;
    lay_tapes(z.zone(), true, nullptr, false, false);
    const t_liste_tape& tapes = z.zone().GetListe_tape();
    ASSERT_GT(tapes.GetCount(), 0);
    // Along the foot, so across the sail and never cut at the seams across it.
    for (int32_t i = 0; i < tapes.GetCount(); ++i) {
        const t_tape& tape = *tapes.get_tape(i);
        EXPECT_NEAR(tape.f_Pt1[1], tape.f_Pt2[1], 1e-3f) << i;
        EXPECT_NEAR(std::fabs(tape.f_Pt1[0] - tape.f_Pt2[0]), 5.0f, 1e-2f) << i;
    }
}

TEST(TapeLayout, PanelPlanOfOneSeamGivesUncutPathsAndMarksOneRowPerTape) {
    TapeLayoutZone z({5});
    parallel_script(z);
    t_3dAdevelopper mesh;
    t_liste_3dAdevelopper meshes;
    meshes.ajouter(&mesh);
    lay_tapes(z.zone(), false, nullptr, false, false, &meshes);
    ASSERT_EQ(z.zone().GetListe_tape().GetCount(), 3);
    EXPECT_EQ(mesh.Getmailles_internes().GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const t_tape& tape = *z.zone().GetListe_tape().get_tape(i);
        EXPECT_NEAR(std::fabs(tape.f_Pt2[1] - tape.f_Pt1[1]), 10.0f, 1e-3f);
        EXPECT_EQ(tape.f_tapeIsExtreme, 2);
    }
    // In representation mode nothing is marked.
    lay_tapes(z.zone(), true, nullptr, false, false, &meshes);
    EXPECT_EQ(mesh.Getmailles_internes().GetCount(), 3);
}

} // namespace
} // namespace tv
