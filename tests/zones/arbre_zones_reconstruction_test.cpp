/*
 * Covers what a zone forgets when it is invalidated and what it lays again when it is rebuilt. The
 * invalidation tests mark the caches of a small tree as current, make one call, and read back as
 * bits which caches were dropped in the zone, its branches and its layer; the setter tests reuse
 * the same helpers. The rebuild tests put recording functions in place of the layout scripts, or
 * compare outlines and seam curves before and after. The furling tests also write a zone to memory
 * and read it into a fresh one, so a rebuilt seam can be compared with a reopened one.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/test_sails.h"

#include "seams/seam_fixtures.h"

#include "curves/courbe.h"
#include "curves/polygone_3d.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/script_string_sail.h"
#include "seams/seam_dispositions.h"
#include "surface/contour_zone.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_between;
using test::unit_square;
using enum t_type_invalidation;
using enum t_propagation_invalidation;

// Returns a copy, so an outline taken before a rebuild can still be compared with the one found
// after it.
std::vector<t_vect3> outline_of(t_arbre_zones& p_zone) {
    const t_polygone_3d& p = *p_zone.Getcontour_zone()->Getpolygone();
    return {p.begin(), p.end()};
}

// What an invalidation clears, as bits.
enum Cleared : int {
    kPanels = 1,   // the panels' cached contours and the darts
    kSeams = 2,    // the seams' display and the seams themselves
    kPatches = 4,  // the internal patches' displays
    kEdges = 8,    // the edge information lists
    kOutline = 16, // the outline (the split outline is freed)
    kEverything = 31,
};

// Marks every watched cache current, with a split outline standing in for the outline's caches.
void make_current(t_arbre_zones& z) {
    // Has to mark whatever cleared() reads, since a cache left stale here would later be counted
    // as dropped by the call under test. For the panels, entry 0 stands for the list.
    z.f_contoursEtCoinsInternes_ok->SET_valeur(0, true);
    z.f_elt3d_complexe_coutures_ok = true;
    z.f_elt3d_complexe_patchesInternes_finaux_ok = true;
    z.f_ListeInfosLatte_ok = true;
    z.f_contour_zone_refendue = t_contour_zone::copie(*z.Getcontour_zone());
}

// Turns the state of the caches into the bits above: with the patch and edge flags down and the
// rest intact the result is 4 | 8 = 12, and 0 means the zone was left alone.
int cleared(const t_arbre_zones& z) {
    return (z.f_contoursEtCoinsInternes_ok->GET_valeur(0) ? 0 : kPanels) |
           (z.f_elt3d_complexe_coutures_ok ? 0 : kSeams) |
           (z.f_elt3d_complexe_patchesInternes_finaux_ok ? 0 : kPatches) |
           (z.f_ListeInfosLatte_ok ? 0 : kEdges) | (z.f_contour_zone_refendue ? 0 : kOutline);
}

// A root zone cut in two, with one layer.
struct CutZoneWithLayer {
    // The seam at x = 0.5 gives the root two upright halves; the layer covers the lower left
    // quarter of the square.
    CutZoneWithLayer() {
        plan.f_arbre_zones = unit_square(&plan);
        zone().Couper_Zone(seam_between(zone(), {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
        auto layer = test::polygon_zone(&plan, {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0, 0.5f, 0}});
        // The reference is set before the layer moves into the list, because the local pointer is
        // empty after the move.
        layer->SetLayerReference(&zone());
        zone().GetLayers().ajouter(std::move(layer));
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    t_arbre_zones& layer() { return *zone().GetLayers().get_element(0); }
    t_plan_de_coupe plan{nullptr, 0};
};

// INVALIDE_COUTURES drops as much as INVALIDE_ALL. INVALIDE_ALL_EXCEPT_CONTOURZONE spares the
// outline of the zone it is called on and of the layer, but not those of the branches, which
// depend on the zone's seam. PI_LOCAL stops at the zone, PI_RECURSE adds the branches and PI_ALL
// the layers.
TEST(InvaliderZone, ClearsByKindAndPropagation) {
    const struct {
        t_type_invalidation kind;
        t_propagation_invalidation propagation;
        int zone, branches, layer;
    } cases[] = {
        {INVALIDE_ALL, PI_LOCAL, kEverything, 0, 0},
        {INVALIDE_ALL, PI_RECURSE, kEverything, kEverything, 0},
        {INVALIDE_ALL, PI_ALL, kEverything, kEverything, kEverything},
        {INVALIDE_COUTURES, PI_LOCAL, kEverything, 0, 0},
        // The branches' outlines follow the zone seam: they go entirely.
        {INVALIDE_COUTURES, PI_RECURSE, kEverything, kEverything, 0},
        {INVALIDE_COUTURES, PI_ALL, kEverything, kEverything, kEverything},
        // Internal patches keep the panels, the seams and the outline, everywhere.
        {INVALIDE_PATCHES_INTERNES, PI_LOCAL, kPatches | kEdges, 0, 0},
        {INVALIDE_PATCHES_INTERNES, PI_RECURSE, kPatches | kEdges, kPatches | kEdges, 0},
        {INVALIDE_PATCHES_INTERNES, PI_ALL, kPatches | kEdges, kPatches | kEdges, kPatches | kEdges},
        {INVALIDE_ALL_EXCEPT_CONTOURZONE, PI_LOCAL, kEverything & ~kOutline, 0, 0},
        {INVALIDE_ALL_EXCEPT_CONTOURZONE, PI_RECURSE, kEverything & ~kOutline, kEverything, 0},
        {INVALIDE_ALL_EXCEPT_CONTOURZONE, PI_ALL, kEverything & ~kOutline, kEverything,
         kEverything & ~kOutline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(int(c.propagation)));
        // Each case starts from a new tree, as an earlier invalidation would leave caches already
        // dropped.
        CutZoneWithLayer t;
        // The four zones are marked before the call, so an expected 0 proves that the call did not
        // reach that zone.
        for (t_arbre_zones* z : {&t.zone(), t.zone().Getbranche_a(), t.zone().Getbranche_b(), &t.layer()}) {
            make_current(*z);
            z->f_RecurseRealStringSailsPathsValid = true;
        }
        t.zone().invaliderZone(c.kind, nullptr, c.propagation);
        EXPECT_EQ(cleared(t.zone()), c.zone);
        EXPECT_EQ(cleared(*t.zone().Getbranche_a()), c.branches);
        EXPECT_EQ(cleared(*t.zone().Getbranche_b()), c.branches);
        EXPECT_EQ(cleared(t.layer()), c.layer);
        // The gathered fibre paths go for the whole plan, whatever the propagation.
        EXPECT_EQ(t.layer().f_RecurseRealStringSailsPathsValid, c.kind == INVALIDE_PATCHES_INTERNES);
    }
}

// Marking the displays is weaker than invalidating: the flags go down in the zone, the branch and
// the layer, while the display object stays in place and the panels' contours stay current.
TEST(InvaliderZone, DisplaysAreMarkedThroughTheSubtreeAndKept) {
    CutZoneWithLayer t;
    t.zone().f_elt3d_complexe_coutures = std::make_unique<t_elt3d_complexe>();
    const t_elt3d_complexe* display = t.zone().f_elt3d_complexe_coutures.get();
    for (t_arbre_zones* z : {&t.zone(), t.zone().Getbranche_b(), &t.layer()}) {
        z->f_elt3d_complexe_coutures_ok = true;
        z->f_3dAdevelopperPatchesInternes_ok = true;
        z->f_contoursEtCoinsInternes_ok->SET_valeur(0, true);
    }
    t.zone().invaliderRepresentation3d();
    for (t_arbre_zones* z : {&t.zone(), t.zone().Getbranche_b(), &t.layer()}) {
        EXPECT_FALSE(z->f_elt3d_complexe_coutures_ok);
        EXPECT_FALSE(z->f_3dAdevelopperPatchesInternes_ok);
        EXPECT_TRUE(z->f_contoursEtCoinsInternes_ok->GET_valeur(0));
    }
    EXPECT_EQ(t.zone().f_elt3d_complexe_coutures.get(), display);
}

// ---------------------------------------------------------------------------------------------
// Rebuild
// ---------------------------------------------------------------------------------------------

TEST(ReconstruireZone, OnlyAllModesGiveTheLayersTheZoneOutline) {
    // With MR_CURRENTLAYER the layer keeps the quarter square it was given. With MR_ALL its
    // outline is replaced by the plan's, so a shape set by hand on a layer does not survive that
    // mode.
    for (auto mode : {t_mode_reconstruction::MR_CURRENTLAYER, t_mode_reconstruction::MR_ALL}) {
        CutZoneWithLayer t;
        const std::vector<t_vect3> before = outline_of(t.layer());
        t.zone().reconstruireZone(INVALIDE_ALL, false, mode, nullptr, true, false);
        // A layer of the plan's root then lies on the plan's outline (none for a plan without sail).
        const t_polygone_3d& outlinePlan = t.plan.GetPolygoneContourAvecNegatifLatte();
        if (mode == t_mode_reconstruction::MR_ALL)
            EXPECT_EQ(outline_of(t.layer()), std::vector<t_vect3>(outlinePlan.begin(), outlinePlan.end()));
        else
            EXPECT_EQ(outline_of(t.layer()), before);
    }
}

// The rebuild passes the split state down: the layer is flagged as lying under a split zone and
// refers to the root as that zone. The flag is written directly because its setter would also
// invalidate.
TEST(ReconstruireZone, LayersTakeTheSplitStateOfTheZone) {
    CutZoneWithLayer t;
    t.zone().f_ZoneRefendue = true;
    t.zone().reconstruireZone(INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL, nullptr, true, false);
    EXPECT_TRUE(t.layer().GetParentZoneRefendue());
    EXPECT_EQ(t.layer().GetRefParentZoneRefendue(), &t.zone());
}

// The calls the rebuild makes into the layout scripts, recorded.
struct ScriptCalls {
    // The recorders lay nothing, so seams counted after a rebuild are those the rebuild itself
    // kept. They also check the arguments: a manual run over the whole script, and no recursion
    // for the string seams.
    ZoneScriptOperations recording() {
        ZoneScriptOperations o;
        o.Script_reconstruire_selon_script = [this](t_arbre_zones& z, bool p_manual,
                                                    const TStringList* p_ids) {
            rebuilt.push_back(&z);
            EXPECT_TRUE(p_manual);
            EXPECT_EQ(p_ids, nullptr);
        };
        o.Reconstruire_StringSail = [this](t_arbre_zones& z, bool p_recurse) {
            strings.push_back(&z);
            EXPECT_FALSE(p_recurse);
        };
        return o;
    }
    std::vector<t_arbre_zones*> rebuilt;
    std::vector<t_arbre_zones*> strings;
    // Declared last on purpose: it is destroyed first, so the recorders are taken out before the
    // lists they write to disappear. They hold this object's address, so it must stay where it was
    // built.
    test::ScopedZoneOperations operations{{}, recording()};
};

// The script runs for an ordinary zone. It is held back when the zone or an ancestor is split, and
// the rebuildSplit argument lifts that for a zone that is split itself.
TEST(ReconstruireZone, SplitZonesKeepTheirSeamsUnlessAsked) {
    const struct {
        const char* name;
        bool split, parentSplit, rebuildSplit, scriptRuns;
    } cases[] = {
        {"ordinary", false, false, false, true},
        {"split", true, false, false, false},
        {"under a split zone", false, true, false, false},
        {"split, asked", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCalls calls;
        t_plan_de_coupe plan(nullptr, 0);
        auto z = unit_square(&plan);
        // Gives the zone a script block, so the cases that do not run it are held back by the
        // split state and not by an empty script.
        z->GetscriptDecoupe().Ajouter(std::make_unique<T_BlocScriptDecoupe>());
        z->ajouter_couture(seam_between(*z, {0, 0.5f, 0}, {1, 0.5f, 0}));
        z->f_ZoneRefendue = c.split;
        z->f_ParentZoneRefendue = c.parentSplit;
        z->reconstruireZone(INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL, nullptr, c.rebuildSplit,
                            false);
        EXPECT_EQ(calls.rebuilt.size(), c.scriptRuns ? 1u : 0u);
        // One seam in the four cases: with a script recorder that lays nothing, the rebuild has
        // not removed the existing seam either.
        EXPECT_EQ(z->NbCoutures(), 1);
        EXPECT_TRUE(calls.strings.empty());
    }
}

// Here the old seams are removed before the string script is called. The recorder puts none back,
// so the zone ends with no seam and one recorded call.
TEST(ReconstruireZone, StringSailZonesLayTheirSeamsAgain) {
    ScriptCalls calls;
    t_plan_de_coupe plan(nullptr, 3);
    auto z = unit_square(&plan);
    z->ajouter_couture(seam_between(*z, {0, 0.5f, 0}, {1, 0.5f, 0}));
    z->f_ListeScriptStringSail->ajouter(std::make_unique<t_ScriptStringSail>());
    z->reconstruireZone(INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL, nullptr, true, false);
    EXPECT_EQ(z->NbCoutures(), 0);
    EXPECT_EQ(calls.strings, std::vector<t_arbre_zones*>{z.get()});
}

TEST(ReconstruireZone, ZoneWithoutMeshingGuideSaysSoOnceAndGoesOn) {
    test::RecordingNotifier notifier;
    // No line through the plane's origin crosses this triangle twice.
    auto z = test::zone_on_square_corners({{3, 4}, {4, 4}, {3.5f, 5}});
    z->SetidentificateurZone("A_B");
    ASSERT_EQ(z->Getcouture_mailleur(), nullptr);
    z->f_elt3d_complexe_coutures_ok = true;
    z->reconstruireZone(INVALIDE_ALL, false, t_mode_reconstruction::MR_ALL, nullptr, true, false);
    // The vector holds a single string: the two literals join, and the zone's identifier follows
    // the error code directly, as in MSE_ZA_B.
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Be careful, can not create mesh seam (Err code:MSE_Z"
                                       "A_B)"});

    // As moved, only the seam plans rebuild the guide; a zone of no plan says nothing.
    notifier.messages.clear();
    // The second argument says that the zone has moved.
    z->reconstruireZone(INVALIDE_ALL, true, t_mode_reconstruction::MR_ALL, nullptr, true, false);
    EXPECT_TRUE(notifier.messages.empty());
}

// The outline is doubled in place and the zone rebuilt as moved; the cut has to follow, and the
// halves must take the new corners.
TEST(ReconstruireZone, BranchesFollowAScaledOutline) {
    t_plan_de_coupe plan(nullptr, 0);
    plan.f_arbre_zones = unit_square(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;
    z.Couper_Zone(seam_between(z, {0.5f, 0, 0}, {0.5f, 1, 0}), 0, true);
    t_arbre_zones* a = z.Getbranche_a();
    {
        // The edits are closed at the end of this block, before the rebuild reads the outline.
        auto edit = z.Getcontour_zone()->Edit();
        // The outline and its corners are separate lists of points, so both are scaled or they
        // would no longer agree.
        for (t_polygone_3d* points : {edit.Getpolygone(), edit.Getcoins()}) {
            auto p = points->Edit();
            for (t_vect3& v : *p)
                v = {2 * v[0], 2 * v[1], 0};
        }
    }
    z.reconstruireZone(INVALIDE_ALL, true, t_mode_reconstruction::MR_ALL, nullptr, true, false);
    // The branch is still the same object: a moved zone updates its branches, and pointers to them
    // stay good across this rebuild.
    ASSERT_EQ(z.Getbranche_a(), a);
    const std::vector<t_vect3> outlineA = outline_of(*a);
    const std::vector<t_vect3> outlineB = outline_of(*z.Getbranche_b());
    ASSERT_EQ(outlineA.size(), 5u);
    ASSERT_EQ(outlineB.size(), 5u);
    // The outline's own points, back from the seam's start: (0, 0) and (0, 2) in A, (2, 2) and
    // (2, 0) in B.
    EXPECT_THAT(outlineA[1], NearVec(t_vect3{0, 0, 0}, 1e-6f));
    EXPECT_THAT(outlineA[2], NearVec(t_vect3{0, 2, 0}, 1e-6f));
    EXPECT_THAT(outlineB[1], NearVec(t_vect3{2, 2, 0}, 1e-6f));
    EXPECT_THAT(outlineB[2], NearVec(t_vect3{2, 0, 0}, 1e-6f));
}

// The flat sail F1 (tack (0, 0), clew (4, 0), head (0, 8), aft head point (0.3, 8)) whose shortest
// geodesic is straight; its plans take no outline from it.
class FurlingSail : public test::SeamSail {
public:
    FurlingSail() : SeamSail(std::make_unique<test::FlatSailMould>(), test::f1_triangle()) {
        f_geodesiqueDroite = true;
    }
    t_surface_tarv* GetSurfaceSuivantType(int32_t p_type) const override {
        return p_type == 1 ? nullptr : f_moule;
    }
    t_surface_tarv* GetsurfaceMoule() const override { return nullptr; }
};

// F1's panels plan, its root zone on the sail's outline with a point halfway up the luff,
// holding the furling settings (one turn of a 0.2 m tube, margins of half the strip). The zone's
// foot is raised to p_foot, its clew kept on the leech.
struct FurlingSailZone {
    explicit FurlingSailZone(float p_foot = 0.0f) {
        // Indexes 0 to 3 are the corners; the fifth point, (0, 4), lies on the luff and is not
        // one.
        plan.f_arbre_zones = test::polygon_zone(&plan, outline(p_foot), {0, 1, 2, 3});
        t_arbre_zones& z = zone();
        z.f_UVParamsDiametreTubeEnroulement = 0.2f;
        z.f_UVParamsDeltaDiametrePremierTour = 0.0f;
        z.f_UVParamsDeltaDiametreMoyen = 0.01f;
        z.f_UVParamsCoeffMargeFixeLeech = 0.0f;
        z.f_UVParamsCoeffMargeFixeExtraTopLeech = 0.0f;
        z.f_UVParamsCoeffMargeLeech = 0.5f;
        z.f_UVParamsCoeffMargeFixeFoot = 0.0f;
        z.f_UVParamsCoeffMargeFoot = 0.5f;
    }
    // Frees the zones first, while the plan and the sail they belong to are still whole. Copying
    // is ruled out because the plan holds the address of this object's own sail.
    ~FurlingSailZone() { plan.f_arbre_zones.reset(); }
    FurlingSailZone(const FurlingSailZone&) = delete;
    FurlingSailZone& operator=(const FurlingSailZone&) = delete;

    // The leech runs from (4, 0) to (0.3, 8), losing 3.7 in x over a height of 8. A foot raised to
    // 0.4 puts the clew at 4 - 3.7 * 0.4 / 8 = 3.815.
    static std::vector<t_vect3> outline(float p_foot) {
        return {{0, p_foot, 0}, {4.0f - 3.7f * p_foot / 8.0f, p_foot, 0}, {0.3f, 8, 0}, {0, 8, 0}, {0, 4, 0}};
    }
    t_arbre_zones& zone() { return *plan.f_arbre_zones; }
    // Raises the zone's foot as a reshaped sail moves its outline.
    void raise_foot(float p_foot) {
        const std::vector<t_vect3> points = outline(p_foot);
        auto edit = zone().Getcontour_zone()->Edit();
        for (t_polygone_3d* poly : {edit.Getpolygone(), edit.Getcoins()}) {
            auto p = poly->Edit();
            // Tack and clew are the two points a raised foot moves; the rest of the outline keeps
            // its place.
            for (int k : {0, 1})
                (*p)[size_t(k)] = points[size_t(k)];
            // The lists are closed, so the last point repeats the first and has to move with it.
            p->back() = points[0];
        }
    }
    // The zone as bytes. Writing and reading use the same stamp, which lets two records be
    // compared byte for byte.
    std::vector<uint8_t> record() {
        TMemoryStream s;
        zone().EcrireZoneToStream(s, test::stamp_of("03052024"), false, nullptr, nullptr);
        return s.Bytes();
    }
    void read(const std::vector<uint8_t>& p_record) {
        TMemoryStream s;
        s.WriteBuffer(p_record.data(), static_cast<int64_t>(p_record.size()));
        // Writing leaves the position at the end of the stream, so it goes back to the start
        // before the zone is read.
        s.SetPosition(0);
        zone().LireZoneFromStream(s, test::stamp_of("03052024"), nullptr, true, false, true);
    }

    FurlingSail sail;
    t_plan_de_coupe plan{&sail, kPlanKindPanels};
};

// The control points of a seam's curve.
std::vector<t_vect2> control_points(const t_couture& p_couture) {
    // Taken by value, since a rebuild or a reading may lay the curve again.
    const t_courbe& c = *p_couture.Getcourbe();
    std::vector<t_vect2> points;
    for (int32_t id = 0; id < c.GetNbPointsControle(); ++id)
        points.push_back(c.get_point_controle(id));
    return points;
}

// A furling strip's seam laid by its strip: as the meshing guide, and as a seam of the zone.
// Rebuilt on the zone's moved outline, it is laid by its strip as reading lays it: rebuilt from
// its curve alone, it stood elsewhere than where the next reading put it. So too a seam whose
// dispositions are not in force, which the rebuild from dispositions lays from its curve.
TEST(ReconstruireZone, AStripLaidSeamOfAMovedZoneReopensWhereItWasShown) {
    // The strip is looked up through these functions each time it is needed, so no reference to a
    // seam is kept across a reading or a rebuild.
    const auto guide = [](t_arbre_zones& z) -> t_couture& { return *z.Getcouture_mailleur(); };
    const auto seam = [](t_arbre_zones& z) -> t_couture& { return *z.get_couture(0); };
    const struct {
        const char* name;
        std::function<t_couture&(t_arbre_zones&)> strip;
        bool moved;
    } cases[] = {
        {"meshing guide", guide, true},
        {"seam", seam, true},
        {"seam without dispositions in force", seam, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record;
        {
            FurlingSailZone laid;
            laid.zone().ajouter_couture(seam_between(laid.zone(), {0, 2, 0}, {4, 2.5f, 0}));
            t_couture& strip = c.strip(laid.zone());
            // The outline curve type is chosen before the strip is positioned, as the positioning
            // lays the seam from it. The assertion makes sure that there is a strip-laid seam to
            // record.
            strip.SetUVOutlineCurveType(0);
            ASSERT_TRUE(strip.SetPositionForUVOutline());
            record = laid.record();
        }
        FurlingSailZone opened;
        opened.read(record);
        const std::vector<t_vect2> before = control_points(c.strip(opened.zone()));
        opened.raise_foot(0.4f);
        // In the third case the dispositions are put out of force and the rebuild is not told of a
        // move, so the seam takes the other path through the rebuild.
        if (!c.moved)
            c.strip(opened.zone()).SetDispoContraintesSansMAJPosition(kDispoContraintesDefautInactives);
        opened.zone().reconstruireZone(INVALIDE_ALL, c.moved, t_mode_reconstruction::MR_ALL, nullptr, true,
                                       false);
        const std::vector<t_vect2> shown = control_points(c.strip(opened.zone()));
        // Guards the comparison below: had the raised foot not moved the curve, a rebuild that did
        // nothing would pass too.
        ASSERT_NE(shown, before);
        const std::vector<uint8_t> saved = opened.record();

        // This zone starts with its foot already at 0.4, the outline the first zone had when it
        // was saved, so a difference in the curves comes from how the seam was laid.
        FurlingSailZone reopened(0.4f);
        reopened.read(saved);
        const std::vector<t_vect2> again = control_points(c.strip(reopened.zone()));
        ASSERT_EQ(again.size(), shown.size());
        for (size_t k = 0; k < shown.size(); ++k)
            EXPECT_THAT(again[k], NearVec(shown[k], 1e-5f)) << k;
        // Saving the reopened zone gives the same bytes, so opening and saving again does not make
        // the seam drift.
        EXPECT_EQ(reopened.record(), saved);
    }
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

TEST(ZoneSettings, SeamSettingsAlwaysInvalidateOthersOnlyOnAChange) {
    // Two setters, the number position and the meshing method, compare first and do nothing when
    // the value is the same. The seam settings invalidate even then, and allowing the split mode
    // does not touch the caches. Where a setter does invalidate, it reaches the zone, its branch
    // and its layer in full.
    const struct {
        const char* name;
        std::function<void(t_arbre_zones&)> set;
        bool invalidates;
    } cases[] = {
        {"number position, same", [](t_arbre_zones& z) { z.SetNumberPosOnSeamLineSide(true); }, false},
        {"number position, changed", [](t_arbre_zones& z) { z.SetNumberPosOnSeamLineSide(false); }, true},
        {"meshing method, same",
         [](t_arbre_zones& z) { z.SetMethodeMailleur(t_methode_maillage::MAILLAGE_COUTURE); }, false},
        {"meshing method, changed",
         [](t_arbre_zones& z) { z.SetMethodeMailleur(t_methode_maillage::MAILLAGE_AUTO); }, true},
        {"remove broadseams, same", [](t_arbre_zones& z) { z.SetRemoveBroadseams(false); }, true},
        {"split, same", [](t_arbre_zones& z) { z.SetZoneRefendue(false); }, true},
        {"straight top edge", [](t_arbre_zones& z) { z.SetStraightEdgeOnTopSeam(true); }, true},
        {"slide distance, same", [](t_arbre_zones& z) { z.SetSlideMinDistanceFromReef(-1.0f); }, true},
        {"split mode allowed", [](t_arbre_zones& z) { z.SetModeZoneRefendueEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CutZoneWithLayer t;
        // The row that sets the same meshing method relies on this starting value.
        ASSERT_EQ(t.zone().GetMethodeMailleur(), t_methode_maillage::MAILLAGE_COUTURE);
        for (t_arbre_zones* z : {&t.zone(), t.zone().Getbranche_a(), &t.layer()})
            make_current(*z);
        c.set(t.zone());
        const int expected = c.invalidates ? kEverything : 0;
        EXPECT_EQ(cleared(t.zone()), expected);
        EXPECT_EQ(cleared(*t.zone().Getbranche_a()), expected);
        EXPECT_EQ(cleared(t.layer()), expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Seams for the plans before broadseaming
// ---------------------------------------------------------------------------------------------

TEST(CreateSeamsForPlanBeforeBroadseaming, SpreadsSeamsEvenlyAcrossTheSail) {
    // Three seams across a height of 2 leave four equal bands, with the seams at 2 * (k + 1) / 4,
    // that is 0.5, 1.0 and 1.5.
    test::RectangleSail s(1, 2);
    t_arbre_zones& z = s.root(2);
    z.CreateSeamsForPlanBeforeBroadseaming(true, 3);
    ASSERT_EQ(z.NbCoutures(), 3);
    for (int32_t k = 0; k < 3; ++k) {
        t_couture& seam = *z.get_couture(k);
        EXPECT_NE(dynamic_cast<t_couture_Geo*>(&seam), nullptr) << "geodesic seams " << k;
        const float y = 2.0f * float(k + 1) / 4.0f;
        for (t_vect3 end : {seam.GetPDebut(), seam.GetPFin()})
            EXPECT_NEAR(end[1], y, 1e-5f);
        // The seam crosses the full width of 1; the absolute value allows either direction of
        // laying.
        EXPECT_NEAR(std::fabs(seam.GetPFin()[0] - seam.GetPDebut()[0]), 1.0f, 1e-5f);
    }
    EXPECT_EQ(test::panel_count(z), 4);

    test::RectangleSail v(1, 2);
    t_arbre_zones& w = v.root(2);
    // With false the seams stand upright and are spread over the width, so a single one falls at x
    // = 0.5.
    w.CreateSeamsForPlanBeforeBroadseaming(false, 1);
    ASSERT_EQ(w.NbCoutures(), 1);
    for (t_vect3 end : {w.get_couture(0)->GetPDebut(), w.get_couture(0)->GetPFin()})
        EXPECT_NEAR(end[0], 0.5f, 1e-5f);
}

TEST(CreateSeamsForPlanBeforeBroadseaming, LinesMissingTheZoneLayNoSeam) {
    // The zone covers the sail up to 0.8: only the line at a quarter of the height crosses it.
    test::RectangleSail s(1, 2);
    // The heights are counted on the sail and not on the zone. Three lines spread over the zone's
    // 0.8 would have crossed it; here 1.0 and 1.5 pass above it, and the call goes on without an
    // error.
    t_arbre_zones& z = s.root(0.8f);
    z.CreateSeamsForPlanBeforeBroadseaming(true, 3);
    ASSERT_EQ(z.NbCoutures(), 1);
    EXPECT_NEAR(z.get_couture(0)->GetPDebut()[1], 0.5f, 1e-5f);
}

} // namespace
} // namespace tv
