#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/float_matchers.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::ScopedZoneOperations;
using test::seam_on_segments;
using test::unit_square;

// Tolerance for control points, which are compared as floats after interpolation.
constexpr float kTol = 1e-5f;

// A horizontal seam across the unit square at plane height p_y, from the left edge to the right.
t_couture& add_across(t_arbre_zones& p_zone, float p_y, t_TypeCouture p_kind = t_TypeCouture::H_Null) {
    // Plane coordinates are centred on the square, so its left edge, segment 3, is at x = -0.5 and
    // its right edge, segment 1, at x = 0.5.
    auto seam = seam_on_segments(p_zone, {-0.5f, p_y}, 3, {0.5f, p_y}, 1, true);
    seam->SetTypeCouture(p_kind);
    // The zone takes ownership of the seam, and the index it returns is used at once to get a
    // reference to it.
    return *p_zone.get_couture(p_zone.ajouter_couture(std::move(seam)));
}

// A plan of the kind whose root, the unit square, is cut along x = 0.5 (with p_overlap), each
// branch holding one seam, and a layer on the root holding one.
struct CutPlan {
    explicit CutPlan(int32_t p_kind, float p_overlap = 0.0f) : plan(nullptr, p_kind) {
        plan.f_arbre_zones = unit_square(&plan);
        // Plane x = 0 is x = 0.5 in space. The seam runs from the bottom edge, segment 0, to the
        // top edge, segment 2.
        auto zoneSeam = seam_on_segments(root(), {0, -0.5f}, 0, {0, 0.5f}, 2, true);
        zoneSeam->Setrecouvrement(p_overlap);
        root().Couper_Zone(std::move(zoneSeam), p_overlap, false);
        layer = root().CreateNewLayer(true).Get();
        // The seams are added after the cut and the layer, so each of these three zones has its
        // own at index 0 and the root gets none.
        for (t_arbre_zones* z : {a(), b(), layer})
            add_across(*z, 0.1f);
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones* a() { return root().Getbranche_a(); }
    t_arbre_zones* b() { return root().Getbranche_b(); }

    t_plan_de_coupe plan;
    t_arbre_zones* layer = nullptr;
};

// ---- bulk edits ---------------------------------------------------------------------------------

TEST(BulkEdits, BlockPatchZoneKeepsItsScriptButItsBranchesAreHandled) {
    for (bool alsoBlocks : {false, true}) {
        SCOPED_TRACE(alsoBlocks);
        CutPlan p(kPlanKindPatches);
        auto bloc = std::make_unique<T_BlocScriptDecoupe>();
        bloc->f_typeDecoupe = T_TypeDecoupe::TD_PatchBlocHD;
        p.root().GetscriptDecoupe().Ajouter(std::move(bloc));
        t_couture& seam = *p.a()->get_couture(0);
        seam.SetCreeFromScript(true);
        t_infoPanneau& info = *p.a()->Getliste_infosPanneaux().get_InfoPanneau(0);
        info.f_GroupeTissuFromScript = true;

        // The fourth flag decides whether block scripts are removed as well; the marks are cleared
        // in both rounds.
        p.root().SetAllScriptsToManual(true, true, false, alsoBlocks, true);
        EXPECT_EQ(p.root().GetscriptDecoupe().GetCount(), alsoBlocks ? 0 : 1);
        EXPECT_FALSE(seam.GetCreeFromScript());
        EXPECT_FALSE(info.f_GroupeTissuFromScript);
    }
}

TEST(BulkEdits, FibresZoneLosesItsThreadScriptsAndScriptMarks) {
    t_plan_de_coupe plan(nullptr, kPlanKindFibres);
    plan.f_arbre_zones = unit_square(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;
    t_couture& seam = add_across(z, 0.1f);
    // Used for its address alone: any non-null source shows that the pass resets it.
    int marker = 0;
    seam.SetCreeFromScript(true);
    seam.SetScriptSource(&marker);
    z.f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
    z.SetGroupeTissuFromScript(true);

    z.SetAllScriptsToManual(false, true, false, false, false);
    EXPECT_EQ(z.f_ListeScriptStringSail->GetCount(), 0);
    // The seam itself must survive, as only its link to the script is cut. The assertion stops the
    // test before the reference is read if the seam were gone.
    ASSERT_EQ(z.NbCoutures(), 1);
    EXPECT_FALSE(seam.GetCreeFromScript());
    EXPECT_EQ(seam.GetScriptSource(), nullptr);
    for (int32_t i = 0; i < z.Getliste_infosPanneaux().GetCount(); ++i)
        EXPECT_FALSE(z.Getliste_infosPanneaux().get_InfoPanneau(i)->f_GroupeTissuFromScript);
}

TEST(BulkEdits, TreePassesEndOnlyTheRootCallThatAsksForThem) {
    // Inputs are the flag for the root call and the flag for rebuilding; mirrored tells whether
    // the closing passes over the tree should have run.
    struct Cas {
        bool root;
        bool rebuild;
        bool mirrored;
    };
    // Both flags are needed: dropping either one leaves the mirrored zone without its reference.
    // The inner loop holds the two bulk edits to the same rule.
    for (const Cas& c : std::vector<Cas>{{true, true, true}, {false, true, false}, {true, false, false}})
        for (bool widths : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.root << c.rebuild << widths);
            CutPlan p(kPlanKindPanels);
            // Marking the zone symmetric does not set its reference, which is why the reference
            // can serve as evidence that the closing passes ran.
            p.b()->SetIsZoneSymmetric(true);
            if (widths)
                p.root().SetSeamWidthTo0(true, c.root, c.rebuild);
            else
                p.root().SetAllScriptsToManual(true, c.root, c.rebuild, false, false);
            // A mirrored zone remembers the zone it was mirrored from.
            EXPECT_EQ(p.b()->GetRefZoneSymmetricReference() == p.a(), c.mirrored);
        }
}

TEST(BulkEdits, SeamWidthsGoToZeroZoneSeamsOfBranchesIncluded) {
    CutPlan p(kPlanKindPanels, 0.02f);
    // The zone seam starts at 0.02 and the three ordinary seams at 0.01, so a zero afterwards can
    // only come from the edit.
    for (t_arbre_zones* z : {p.a(), p.b(), p.layer})
        z->get_couture(0)->Setrecouvrement(0.01f);
    p.root().SetSeamWidthTo0(true, true, false);
    // The seam that cut the root is held by the root as its daughter seam, apart from the seams of
    // the branches and the layer.
    EXPECT_FLOAT_EQ(p.root().Getcouture_fille()->Getrecouvrement(), 0.0f);
    for (t_arbre_zones* z : {p.a(), p.b(), p.layer})
        EXPECT_FLOAT_EQ(z->get_couture(0)->Getrecouvrement(), 0.0f) << z->GetidentificateurZone();
}

// ---- seam listing --------------------------------------------------------------------------------

TEST(SeamListing, AllSeamsCarryTheirMaterialsAndGrainSides) {
    // Moving the contour of panel 0 to the other side of the seam must swap the two materials and
    // the side given in the label.
    struct Cas {
        float contourY; // where the panel before the seam lies, in the plane
        int preceding;  // lines already in the list
        const char* label;
    };
    // At -0.3 panel 0 lies below the seam, so its Red comes first; at 0.3 it lies above and Blue
    // comes first. The number in the label is the count of lines already there, so one earlier
    // line gives Seam1.
    for (const Cas& c : std::vector<Cas>{{-0.3f, 0, "Seam0 ($mat1 = Red)($mat2 = Blue)($right = 0.0)"},
                                         {0.3f, 1, "Seam1 ($mat1 = Blue)($mat2 = Red)($left = 0.0)"}}) {
        SCOPED_TRACE(c.label);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        plan.f_arbre_zones = unit_square(&plan);
        t_arbre_zones& z = *plan.f_arbre_zones;
        add_across(z, 0.0f);
        t_infoPanneau& before = *z.Getliste_infosPanneaux().get_InfoPanneau(0);
        t_infoPanneau& after = *z.Getliste_infosPanneaux().get_InfoPanneau(1);
        before.f_GroupeTissu = "Red";
        before.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE;
        after.f_GroupeTissu = "Blue";
        after.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
        t_polygone_3d contour;
        // The contour is in space, where plane height 0 is y = 0.5: -0.3 gives 0.2 and 0.3 gives
        // 0.8.
        for (float x : {0.2f, 0.5f, 0.8f})
            contour.ajouter({x, 0.5f + c.contourY, 0.0f});
        ZonePanelOperations ops;
        // Panel 1 gets no contour, so the side has to be found from panel 0 alone. The contour is
        // captured by reference and outlives the installed operations, being declared before them.
        ops.get_contour_interne3D = [&contour](t_arbre_zones&, int32_t p_panel) {
            return p_panel == 0 ? &contour : nullptr;
        };
        ScopedZoneOperations installed(ops);

        TStringList labels;
        for (int i = 0; i < c.preceding; ++i)
            labels.Add("before");
        t_liste_polygone_3d polys;
        t_liste_polygone_3d normals;
        std::vector<t_couture*> seams;
        // The empty set asks for seams of all kinds. Outputs that are not wanted are passed as
        // null.
        z.RemplirListePolysCoutures(nullptr, &polys, &labels, nullptr, &normals, {}, nullptr, &seams);
        ASSERT_EQ(labels.GetCount(), c.preceding + 1);
        // The new line is appended after the earlier ones, which stay in place.
        EXPECT_EQ(labels.GetStrings(c.preceding), c.label);
        EXPECT_EQ(polys.GetCount(), 1);
        EXPECT_EQ(normals.GetCount(), 1);
        EXPECT_EQ(seams, std::vector<t_couture*>{z.get_couture(0)});
    }
}

TEST(SeamListing, KindSetsLabelSlidesBeforeBattens) {
    t_plan_de_coupe plan(nullptr, kPlanKindBattens);
    plan.f_arbre_zones = unit_square(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;
    add_across(z, -0.2f, t_TypeCouture::H_Batten);
    add_across(z, 0.0f, t_TypeCouture::H_Slide);
    add_across(z, 0.2f);
    struct Cas {
        t_setTypeCouture kinds;
        std::vector<std::string> labels;
        std::vector<int32_t> seams;
    };
    // When slides are asked for, both seams are labelled Slide, the batten included, numbered in
    // seam order. Without slides the batten gets its own label. A plain seam yields a curve but no
    // label, so labels cannot be matched to curves by index in general.
    for (const Cas& c :
         std::vector<Cas>{{{t_TypeCouture::H_Slide, t_TypeCouture::H_Batten}, {"Slide 0", "Slide 1"}, {0, 1}},
                          {{t_TypeCouture::H_FullBatten, t_TypeCouture::H_Batten}, {"Batten 0"}, {0}},
                          {{t_TypeCouture::H_Null}, {}, {2}}}) {
        TStringList labels;
        t_liste_polygone_3d polys;
        std::vector<t_couture*> seams;
        z.RemplirListePolysCoutures(nullptr, &polys, &labels, nullptr, nullptr, c.kinds, nullptr, &seams);
        std::vector<std::string> got;
        for (int i = 0; i < labels.GetCount(); ++i)
            got.push_back(labels.GetStrings(i));
        EXPECT_EQ(got, c.labels);
        std::vector<t_couture*> expected;
        for (int32_t i : c.seams)
            expected.push_back(z.get_couture(i));
        EXPECT_EQ(seams, expected);
        EXPECT_EQ(polys.GetCount(), static_cast<int32_t>(c.seams.size()));
    }
}

TEST(SeamListing, ZoneSeamsOnlyWithTheEmptySetAndLayersLast) {
    CutPlan p(kPlanKindPanels);
    // Branch A, branch B, then the layer; the root comes first in the walk but has no seam of its
    // own to list.
    const std::vector<t_couture*> order{p.a()->get_couture(0), p.b()->get_couture(0),
                                        p.layer->get_couture(0)};
    for (bool all : {true, false}) {
        t_liste_polygone_3d zoneSeamPolys;
        std::vector<t_couture*> zoneSeams;
        std::vector<t_couture*> seams;
        // Asking for plain seams by name gives the same ordinary seams as the empty set, but the
        // seam that cut the root is then left out.
        p.root().RemplirListePolysCoutures(&zoneSeamPolys, nullptr, nullptr, nullptr, nullptr,
                                           all ? t_setTypeCouture{} : t_setTypeCouture{t_TypeCouture::H_Null},
                                           &zoneSeams, &seams);
        EXPECT_EQ(seams, order);
        EXPECT_EQ(zoneSeamPolys.GetCount(), all ? 1 : 0);
        EXPECT_EQ(zoneSeams,
                  all ? std::vector<t_couture*>{p.root().Getcouture_fille()} : std::vector<t_couture*>{});
    }
    std::vector<t_couture*> shortForm;
    // The short overload returns the ordinary seams alone, in the same order as the full one.
    p.root().RemplirListePolysCoutures(t_setTypeCouture{}, shortForm);
    EXPECT_EQ(shortForm, order);
}

// ---- paired seams --------------------------------------------------------------------------------

TEST(PairedSeams, SeamsSpreadLinearlyFromTheFirstGuideToTheSecond) {
    // An interval count of n gives n + 1 seams: 2 gives three. With 0 there is no step to divide
    // by, and a single seam is laid on the first guide.
    struct Cas {
        int32_t intervals;
        std::vector<float> heights;
    };
    for (const Cas& c : std::vector<Cas>{{2, {-0.25f, 0.0f, 0.25f}}, {0, {-0.25f}}}) {
        SCOPED_TRACE(c.intervals);
        t_plan_de_coupe plan(nullptr, kPlanKindPanels);
        plan.f_arbre_zones = unit_square(&plan);
        t_arbre_zones& z = *plan.f_arbre_zones;
        // This seam at 0.4 is not part of the pair. The counts checked below leave no room for it,
        // so the rebuild has to replace the seams already there.
        add_across(z, 0.4f);
        auto pair = test::paired_seams(z, {0, 1}, 0.25f, 0.75f, c.intervals);
        // Without a surface the guides read have no ends of their own: they are laid here.
        for (const auto& [guide, y] :
             {std::pair{&pair->GetCouture1(), -0.25f}, std::pair{&pair->GetCouture2(), 0.25f}}) {
            // Points 0 and 2 are the two ends of the curve; they put the guides at plane heights
            // -0.25 and 0.25.
            guide->Getcourbe()->set_point_controle(0, {-0.5f, y});
            guide->Getcourbe()->set_point_controle(2, {0.5f, y});
        }
        // The guides must be laid before this, as the move hands the pair over to the zone.
        z.ajouter_couture3DL(std::move(pair));
        z.OLD_reconstruire_3DL();
        ASSERT_EQ(z.NbCoutures(), static_cast<int32_t>(c.heights.size()));
        for (size_t k = 0; k < c.heights.size(); ++k) {
            const t_courbe& curve = *z.get_couture(static_cast<int32_t>(k))->Getcourbe();
            EXPECT_EQ(curve.GetType_courbe(), t_type_courbe::spolaire);
            // Seam k lies k / 2 of the way between the guides when there are two intervals: the
            // middle one is at -0.25 + 0.5 * 0.5 = 0.
            EXPECT_THAT(curve.get_point_controle(0), NearVec(t_vect2{-0.5f, c.heights[k]}, kTol));
            EXPECT_THAT(curve.get_point_controle(2), NearVec(t_vect2{0.5f, c.heights[k]}, kTol));
        }
    }
}

} // namespace
} // namespace tv
