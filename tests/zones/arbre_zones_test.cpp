/*
 * Checks a zone on its own and as the owner of a tree: its starting values, the panel count
 * derived from scripts and straps, the meshing guide, the lifetime of what it holds, and the
 * geodesic slot. Most tests build a small polygon zone from the fixtures, change one setting or
 * list, and read the derived value back. A plan, and through it a sail, supplies some of the
 * starting values while the zone is built, so these are set up first. The ownership test builds a
 * tree by hand and relies on the sanitizers to notice a wrong release.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "curves/splines.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "support/test_sails.h"
#include "surface/contour_zone.h"
#include "zones/additional_panels.h"
#include "zones/info_panneau.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::polygon_zone;
using test::seam_across;
using test::square_zone;
using test::zone_on_square_corners;

// The end points of the guide's curve in the plane.
std::pair<t_vect2, t_vect2> guide_ends(const t_arbre_zones& z) {
    // The guide is dereferenced without a check, and a zone can be left without one, so a caller
    // must know that it exists. The third coordinate is dropped.
    const t_courbe& c = *z.Getcouture_mailleur()->Getcourbe();
    return {{c.GetPoint1()[0], c.GetPoint1()[1]}, {c.GetPoint2()[0], c.GetPoint2()[1]}};
}

TEST(ArbreZones, NewZoneOfEachPlanKind) {
    // The empty entry stands for a zone without a plan, which reports kind -1. Kind 7 is in the
    // list to show what a kind without special treatment gets.
    const std::optional<int32_t> kinds[] = {0, 1, 2, 3, 7, std::nullopt};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind ? std::to_string(*kind) : "no plan");
        // Declared before the zone, so that at the end of each turn the zone is destroyed while
        // the plan it was given still exists.
        std::optional<t_plan_de_coupe> plan;
        if (kind)
            plan.emplace(nullptr, *kind);
        auto z = square_zone(plan ? &*plan : nullptr);

        EXPECT_EQ(z->GetType_Plan(), kind.value_or(-1));
        EXPECT_EQ(test::panel_list_counts(*z), std::vector<int32_t>(13, 1));
        const t_infoPanneau& info = *z->Getliste_infosPanneaux().get_InfoPanneau(0);
        EXPECT_EQ(info.f_positionDroitFil, t_positionDroitFil::PDF_DEBUT);
        EXPECT_EQ(info.f_offsetAngleDroitFil, 0.0f);
        EXPECT_FALSE(z->f_contoursEtCoinsInternes_ok->GET_valeur(0));
        EXPECT_EQ(z->f_contoursInternes->get_element(0)->GetCount(), 0);
        EXPECT_EQ(z->f_indicesPositionsCoutureSurContourInterne->GET_count(0), 0);
        EXPECT_EQ(z->NbCoutures(), 0);
        EXPECT_EQ(test::dart_count(*z), 0);
        EXPECT_EQ(z->NbPatchesInternes(), 0);
        EXPECT_EQ(z->Getliste_infosPatchesInternes().GetCount(), 0);

        const t_liste_modifContour& modifs = *z->f_coutures_modifs_contour;
        EXPECT_EQ(modifs.GetCount(), kind == 1 ? 4 : 0);
        for (int32_t i = 0; i < modifs.GetCount(); ++i)
            EXPECT_EQ(modifs.get_element(i)->Getcourbe().GetType_courbe(), t_type_courbe::parabolik);

        // These plans have no sail, so the values below are the fallbacks. With a sail, the same
        // split between kinds 2 and 3 and the rest selects which of its two default methods is
        // used, as MeshingMethodComesFromTheSail shows.
        const bool patchLayout = kind == 2 || kind == 3;
        EXPECT_EQ(z->f_methodeMailleur,
                  patchLayout ? t_methode_maillage::MAILLAGE_AUTO : t_methode_maillage::MAILLAGE_COUTURE);
        ASSERT_NE(z->Getcouture_mailleur(), nullptr);
        EXPECT_EQ(z->Getangle_decalage_generatrice(), 0.0f);
    }
}

TEST(ArbreZones, DefaultsAcrossTheFieldGroups) {
    t_plan_de_coupe plan(nullptr, 0);
    // The two flags are given opposite values before the zone is built, so that a zone which mixed
    // them up would fail the checks further down.
    plan.f_useOutlineWithNegatives = false;
    plan.f_useOutlineWithMastSleeve = true;
    auto z = square_zone(&plan);
    // One table of doubles takes floats, indices and enumerations alike. Both sides go back to
    // float before the comparison, because a decimal such as 0.1 differs between the two
    // precisions.
    const struct {
        const char* name;
        double actual;
        double expected;
    } cases[] = {
        {"orientation", z->Getorientation(), 0.5235988},
        {"hemming threshold luff", z->f_HemmingsSeamAngleThresholdLuff, 0.3926991},
        {"hemming threshold foot", z->f_HemmingsSeamAngleThresholdFoot, 0.3926991},
        {"hemming minimum edge", z->f_HemmingsMinimumPanelEdgeLength, 0.01},
        {"seam adjustment threshold", z->f_SeamAdjustementThreshold, 0.1},
        {"furling tube diameter", z->f_UVParamsDiametreTubeEnroulement, 0.05},
        {"first turn increment", z->f_UVParamsDeltaDiametrePremierTour, 0.012},
        {"leech margin", z->f_UVParamsCoeffMargeLeech, 0.5},
        {"fixed foot margin", z->f_UVParamsCoeffMargeFixeFoot, 0.1},
        {"mesh precision factor", z->f_facteur_precision_maillage, 1.0},
        {"last mould distance", z->f_LastdistMouldPanelMax, -1.0},
        {"slide distance from reef", z->f_SlideMinDistanceFromReef, -1.0},
        {"zone number", double(z->f_indiceZoneDansVoile), -1},
        {"grain reference index",
         double(z->f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose), -1},
        {"second reference index", double(z->f_IndicePointDansContourProjetePourReferencePanneauPourPose2),
         -1},
        {"surface kind", double(z->GetSurfaceReferenceType()), 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(static_cast<float>(c.actual), static_cast<float>(c.expected)) << c.name;

    EXPECT_TRUE(z->f_ModeZoneRefendueEnabled);
    EXPECT_TRUE(z->f_MarkLeechHemming);
    EXPECT_TRUE(z->f_NumberPosOnSeamLineSide);
    EXPECT_TRUE(z->f_splinePinceCoutureFilleIsApprox);
    EXPECT_NE(dynamic_cast<T_Spolaire*>(z->f_splinePinceCoutureFille.get()), nullptr);
    EXPECT_EQ(z->f_mode_modif_contour, MODIF_CONTOUR_ENTRE_LATTES);
    // The outline flags come from the plan.
    EXPECT_FALSE(z->f_useOutlineWithNegatives);
    EXPECT_TRUE(z->f_useOutlineWithMastSleeve);
    EXPECT_EQ(z->GetscriptDecoupe().GetCount(), 0);
    EXPECT_EQ(z->GetLayers().GetCount(), 0);
    EXPECT_EQ(z->Getcouture_fille(), nullptr);
    EXPECT_EQ(z->GetAdditionalPanelList(), nullptr);
    EXPECT_EQ(z->f_RealStringSailsRefScript, nullptr);
    // Pointers are compared, so both getters must give the same contour object, not two equal
    // ones.
    EXPECT_EQ(z->Getcontour(), z->Getcontour_zone());

    // What the seams see of the zone.
    z->SetidentificateurZone("A_B");
    z->SetSurfaceReferenceType(1);
    // Reading through the interface reference shows that values set on the zone are the ones its
    // seams get.
    ISeamZone& seen = *z;
    EXPECT_EQ(seen.GetidentificateurZone(), "A_B");
    EXPECT_EQ(seen.GetSurfaceReferenceType(), 1);
    EXPECT_EQ(seen.GetType_Plan(), 0);
    EXPECT_EQ(seen.GetVoile(), nullptr);
}

std::unique_ptr<T_BlocScriptDecoupe> bloc(T_TypeDecoupe p_type) {
    auto b = std::make_unique<T_BlocScriptDecoupe>();
    b->f_typeDecoupe = p_type;
    return b;
}

TEST(ArbreZones, DelimitationAndPanelCountFollowTheScriptAndTheStraps) {
    using T = T_TypeDecoupe;
    const struct {
        const char* name;
        // The expected delimitation follows the script before the stored value: the last star,
        // finger or block decides, star and finger giving 1 and block 2, while a script with none
        // of these gives 0. The stored value counts when the script is empty. Kind 3 follows
        // neither in these cases: it gives 3 with straps among the seams and 2 without.
        int32_t kind;
        std::vector<T> blocs;
        int32_t stored;
        // An empty pair of braces inside this list is one seam of the kind with value zero, so
        // {{}, {}, {}} means three seams, while {} means none.
        std::vector<t_TypeCouture> seams;
        bool plotOnPatches;
        int32_t delimitation;
        // Outside kind 3, n seams leave n + 1 panels, so three seams give 4. Delimitation 1 takes
        // the seams in pairs, which turns the same three seams into 2 panels. Kind 3 counts its
        // straps instead: two straps among three seams give 2, and without straps the count is 1
        // when a script plots on patches and 0 otherwise.
        int32_t panels;
    } cases[] = {
        {"no script: the stored kind", 0, {}, 2, {t_TypeCouture::H_Null}, false, 2, 2},
        {"star after a block", 0, {T::TD_PatchBlocBG, T::TD_PatchEtoileHD}, 0, {}, false, 1, 1},
        {"block after a finger", 2, {T::TD_PatchDoigtsBD, T::TD_PatchBlocHD}, 0, {}, false, 2, 1},
        {"other kinds only", 1, {T::TD_RadialBG, T::TD_PatchRadialHD}, 2, {}, false, 0, 1},
        {"a later plain block keeps the finger",
         0,
         {T::TD_PatchDoigtsHG, T::TD_RadialBD},
         0,
         {},
         false,
         1,
         1},
        {"three seams with pairs", 0, {T::TD_PatchEtoileBG}, 0, {{}, {}, {}}, false, 1, 2},
        {"three seams", 0, {}, 0, {{}, {}, {}}, false, 0, 4},
        {"fibres with two straps",
         3,
         {T::TD_PatchEtoileBG},
         1,
         {t_TypeCouture::H_Sangle, t_TypeCouture::H_Null, t_TypeCouture::H_Sangle},
         true,
         3,
         2},
        {"fibres plotted on patches", 3, {}, 0, {t_TypeCouture::H_Null}, true, 2, 1},
        {"fibres without straps", 3, {}, 0, {}, false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_plan_de_coupe plan(nullptr, c.kind);
        auto z = square_zone(&plan);
        for (T t : c.blocs)
            z->GetscriptDecoupe().Ajouter(bloc(t));
        z->SetTypeDelimitationPanneauPourPose(c.stored);
        // Three seams land at offsets -1, -0.5 and 0, so they are distinct. They go straight into
        // the list, so the counts rest on its content alone.
        for (size_t i = 0; i < c.seams.size(); ++i)
            z->f_coutures->ajouter(seam_across(*z, -1.0f + 0.5f * float(i), c.seams[i]));
        // Each case gets one thread script, so the plot flag is what varies between cases, not the
        // presence of a script.
        auto script = std::make_unique<t_ScriptStringSail>();
        script->f_PlotOnPatches = c.plotOnPatches;
        z->f_ListeScriptStringSail->ajouter(std::move(script));
        EXPECT_EQ(z->GetTypeDelimitationPanneau(), c.delimitation);
        EXPECT_EQ(z->GetNbPanneaux(), c.panels);
    }
}

// ---------------------------------------------------------------------------------------------
// Meshing guide
// ---------------------------------------------------------------------------------------------

class SailWithMethods : public test::TestSail {
public:
    // The two overrides return different methods, and neither is a fallback seen without a sail,
    // so the result tells which one was asked.
    t_methode_maillage GetMethodeMailleurDefaultSeamLayout() const override {
        return t_methode_maillage::MAILLAGE_PARALLELE;
    }
    t_methode_maillage GetMethodeMailleurDefaultPatchLayout() const override {
        return t_methode_maillage::MAILLAGE_COUTURE_PLUS;
    }
};

TEST(ArbreZones, MeshingGuideLiesAcrossTheSquareAtZeroDegrees) {
    auto z = square_zone(nullptr);
    const auto [p1, p2] = guide_ends(*z);
    EXPECT_NEAR(p1[1], 0.0f, 1e-6f);
    EXPECT_NEAR(p2[1], 0.0f, 1e-6f);
    // The guide runs from edge to edge, 4 units here. The absolute value leaves open which end
    // comes first.
    EXPECT_NEAR(std::fabs(p2[0] - p1[0]), 4.0f, 1e-5f);
    const t_couture& guide = *z->Getcouture_mailleur();
    EXPECT_EQ(guide.Getcourbe()->GetType_courbe(), t_type_courbe::cubik);
    EXPECT_EQ(guide.Getrecouvrement(), 0.0f);
    EXPECT_EQ(guide.GetDispoContraintes().ratioP1, 0.5f);
    EXPECT_EQ(guide.GetDispoContraintes().ratioP2, 0.5f);
    EXPECT_EQ(guide.GetDispoContraintes().modeP1, 0);
    EXPECT_FALSE(guide.GetDispoContraintes().AngleCstP1);
    // The guide is a seam of its own, held apart from the zone's seam list, so looking it up there
    // gives -1. Code that walks the seams does not meet it.
    EXPECT_EQ(z->GetIndiceCouture(&guide), -1);

    // Asked for 30 degrees, the square is crossed there.
    z->creerCoutureMailleurDroite(0.5235988f);
    const auto [q1, q2] = guide_ends(*z);
    // Dividing the two differences cancels the direction of the guide, so the slope is tan(30°),
    // about 0.577, whichever end is first.
    EXPECT_NEAR((q2[1] - q1[1]) / (q2[0] - q1[0]), std::tan(0.5235988f), 1e-5f);
}

// Counts where the line through the origin at this angle meets the projected outline. A guide
// needs two such points, one for each end.
int32_t crossings_at(const t_arbre_zones& p_zone, float p_angle) {
    t_res_idpoly res;
    IntersectLineWithPolyline(p_zone.f_contour_zone->Getpolygone_projete(), {0, 0},
                              {std::cos(p_angle), std::sin(p_angle)}, res);
    return res.nombre;
}

TEST(ArbreZones, MeshingGuideFallsBackToFortyFiveDegrees) {
    // The line y = 0 only touches the top point of this triangle; the line y = x crosses two of
    // its edges, at (5/3, 5/3) and (3/4, 3/4).
    auto z = zone_on_square_corners({{2.5f, 2}, {0, 1}, {3, 0}});
    // The fixture has to fail at zero degrees first. With two crossings there, the guide would be
    // found at once and the second angle would go untested.
    ASSERT_EQ(crossings_at(*z, 0.0f), 1);
    ASSERT_NE(z->Getcouture_mailleur(), nullptr);
    const auto [p1, p2] = guide_ends(*z);
    for (const t_vect2& p : {p1, p2})
        EXPECT_NEAR(p[0], p[1], 1e-5f);
    // The ends lie at x = 5/3 and x = 3/4, so the guide spans 11/12, about 0.917, in x.
    EXPECT_NEAR(std::fabs(p2[0] - p1[0]), 5.0f / 3.0f - 0.75f, 1e-5f);

    // Neither line crosses this one twice: no guide.
    auto none = zone_on_square_corners({{3, 4}, {4, 4}, {3.5f, 5}});
    EXPECT_EQ(none->Getcouture_mailleur(), nullptr);
    // The method still names the seam guide although there is none, so code that meshes by it must
    // test the pointer, not the method.
    EXPECT_EQ(none->f_methodeMailleur, t_methode_maillage::MAILLAGE_COUTURE);
}

TEST(ArbreZones, MeshingMethodComesFromTheSail) {
    SailWithMethods sail;
    const struct {
        int32_t kind;
        t_methode_maillage expected;
    } cases[] = {{0, t_methode_maillage::MAILLAGE_PARALLELE},
                 {1, t_methode_maillage::MAILLAGE_PARALLELE},
                 {2, t_methode_maillage::MAILLAGE_COUTURE_PLUS},
                 {3, t_methode_maillage::MAILLAGE_COUTURE_PLUS},
                 {7, t_methode_maillage::MAILLAGE_PARALLELE}};
    for (const auto& c : cases) {
        // The sail is declared outside the loop and outlives each plan and zone that points to it.
        // Kind 7 is handled like a seam layout.
        t_plan_de_coupe plan(&sail, c.kind);
        auto z = square_zone(&plan);
        EXPECT_EQ(z->GetVoile(), &sail);
        EXPECT_EQ(z->f_methodeMailleur, c.expected) << c.kind;
    }
}

TEST(ArbreZones, SettingTheGuideFreesTheOldOne) {
    auto z = square_zone(nullptr);
    auto other = seam_across(*z, 1.0f);
    t_couture* kept = other.get();
    // The move leaves the local pointer empty, so the address saved before it is what can be
    // compared. The guide made with the zone is released at this point, and passing null later
    // releases this one too.
    z->Setcouture_mailleur(std::move(other));
    EXPECT_EQ(z->Getcouture_mailleur(), kept);
    z->Setcouture_mailleur(nullptr);
    EXPECT_EQ(z->Getcouture_mailleur(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Ownership
// ---------------------------------------------------------------------------------------------

TEST(ArbreZones, DestroyingATreeFreesWhatItOwnsAndOnlyThat) {
    t_plan_de_coupe plan(nullptr, 3);
    // This zone owns the script that the layer and the root will only refer to. It is declared
    // before the root and outlives it, so the script can be checked after the root is gone.
    auto outside = square_zone(&plan);
    outside->f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
    t_ScriptStringSail* borrowed = outside->f_ListeScriptStringSail->get_ScriptStringSail(0);

    auto root = square_zone(&plan);
    // The zone seam and the branches are set by hand rather than by a cut, so the test knows each
    // owned object exactly.
    root->f_couture_fille = seam_across(*root, 0.0f);
    root->f_branche_a = square_zone(&plan);
    root->f_branche_b = square_zone(&plan);
    t_arbre_zones& a = *root->f_branche_a;
    a.ajouter_couture(seam_across(a, 0.5f, t_TypeCouture::H_Sangle));
    a.ajouter_couture_patchInterne(seam_across(a, -0.5f));
    a.f_RealStringSailsPaths = std::make_unique<t_liste_polygone_3d>();
    a.f_RealStringSailsPaths->ajouter(std::make_unique<t_polygone_3d>());
    a.f_elt3d_complexe_ContoursInternesLoc = std::make_unique<t_elt3d_complexe>();
    a.f_elt3d_complexe_ContoursInternesLoc->ajouter_element(std::make_unique<t_3dFilaire>());

    auto layer = square_zone(&plan);
    // The layer refers to the root through a plain pointer while the root owns the layer. If the
    // reference owned its target, the root would be freed twice.
    layer->SetLayerReference(root.get());
    // The vector belongs to the layer but its elements do not: destroying it must leave the
    // scripts alone.
    layer->f_RealStringSailsRefScript = std::make_unique<std::vector<t_ScriptStringSail*>>();
    layer->f_RealStringSailsRefScript->push_back(borrowed);
    root->GetLayers().ajouter(std::move(layer));

    // The root's gathered lists refer to what the branch and the other zone own; its display
    // holds a copy of the branch's wireframes.
    root->f_RecurseRealStringSailsPaths = std::make_unique<std::vector<t_polygone_3d*>>();
    // This path belongs to the branch, which may already be gone when the list is destroyed, so
    // the root's destructor must not follow these pointers.
    root->f_RecurseRealStringSailsPaths->push_back(a.f_RealStringSailsPaths->get_element(0));
    root->f_RecurseRealStringSailsRefScript = std::make_unique<std::vector<t_ScriptStringSail*>>(1, borrowed);
    root->f_RecurseRealStringSailsId = std::make_unique<TStringList>();
    root->f_RecurseRealStringSailsId->Add("A_A");
    root->f_elt3d_complexe_ContoursInternes = std::make_unique<t_elt3d_complexe>();
    // A copy is needed because each of the two displays frees its elements; handing over the same
    // wireframe would free it twice.
    root->f_elt3d_complexe_ContoursInternes->ajouter_element(
        a.f_elt3d_complexe_ContoursInternesLoc->get_copy());
    root->f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();

    root.reset();
    // The script lent to the layer is still there; the sanitizers catch any double free or leak.
    EXPECT_EQ(outside->f_ListeScriptStringSail->get_ScriptStringSail(0), borrowed);
}

TEST(ArbreZones, LayerListInsertsRemovesAndHandsBack) {
    t_Liste_arbre_zones layers;
    std::vector<t_arbre_zones*> made;
    for (int i = 0; i < 3; ++i) {
        auto z = square_zone(nullptr);
        made.push_back(z.get());
        layers.ajouter(std::move(z));
    }
    auto front = square_zone(nullptr);
    t_arbre_zones* first = front.get();
    layers.inserer(std::move(front), 0);
    auto back = square_zone(nullptr);
    t_arbre_zones* last = back.get();
    // An index past the end appends: with four layers present, 99 puts this one at index 4.
    layers.inserer(std::move(back), 99);
    ASSERT_EQ(layers.GetCount(), 5);
    EXPECT_EQ(layers.get_element(0), first);
    EXPECT_EQ(layers.get_element(1), made[0]);
    EXPECT_EQ(layers.get_element(4), last);

    // The order is now first, made[0], made[1], made[2], last, so index 2 is made[1]. Ownership
    // passes to the caller, which keeps the zone alive after it leaves the list.
    std::unique_ptr<t_arbre_zones> taken = layers.supprimerSansDetruire(2);
    EXPECT_EQ(taken.get(), made[1]);
    // This removal destroys the layer, so the pointer first must not be used after it. Five layers
    // less the two taken out leave 3, starting with made[0].
    layers.supprimer(0);
    EXPECT_EQ(layers.GetCount(), 3);
    EXPECT_EQ(layers.get_element(0), made[0]);
    layers.vider();
    EXPECT_EQ(layers.GetCount(), 0);
}

TEST(ArbreZones, GeodesicsComeFromTheScriptSlot) {
    auto z = square_zone(nullptr);
    // With no function in the slot the zone answers null, so callers have to be ready for a
    // missing line.
    EXPECT_EQ(z->ShootGeodesic({0, 0, 0}, {1, 0, 0}, 1.0f, nullptr, nullptr, false, 0.0f, nullptr), nullptr);

    ZoneScriptOperations scripts;
    t_arbre_zones* asked = nullptr;
    // The lambda writes to a local by reference and advances along x alone, which is enough for
    // the direction used here: 0 + 1 * 2 puts the end point at x = 2.
    scripts.ShootGeodesic = [&](t_arbre_zones& p_zone, t_vect3 p_start, t_vect3 p_direction, float p_length,
                                t_liste_vect3*, const t_polygone_3d*, bool, float, ptr_triangleSurface) {
        asked = &p_zone;
        auto line = std::make_unique<t_polygone_3d>();
        line->ajouter(p_start);
        line->ajouter({p_start[0] + p_direction[0] * p_length, p_start[1], p_start[2]});
        return line;
    };
    // The panel operations stay empty; the geodesic function is the one thing installed, and the
    // zone must pass itself to it.
    test::ScopedZoneOperations ops({}, scripts);
    auto line = z->ShootGeodesic({0, 0, 0}, {1, 0, 0}, 2.0f, nullptr, nullptr, false, 0.0f, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(asked, z.get());
    EXPECT_EQ(line->get_element(1), (t_vect3{2, 0, 0}));
}

} // namespace
} // namespace tv
