/*
 * Checks the marks that a zone tree puts on the meshes to be developed: seam marks chosen by
 * source and destination plan, assembly notches, reference points and luff marks. Each test builds
 * a tree, lets the root zone walk it into a Meshes pair, then reads back the internal rows and
 * nodes. For seams and reference points the expected result is made by calling the seam's own
 * methods one at a time, so these tests check selection, order and options, not the shape of a
 * mark. The luff tests compare with computed positions instead. Order matters throughout, as rows
 * are compared one after another.
 */
#include "zones/arbre_zones.h"

#include "zone_fixtures.h"

#include "foundation/vect_math.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "support/float_matchers.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_marking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::seam_between;

// Two meshes developed together; what one receives the other receives too.
struct Meshes {
    t_3dAdevelopper a;
    t_3dAdevelopper b;
    t_liste_3dAdevelopper list;
    // The list receives the addresses of the two members, so a Meshes has to stay where it was
    // built; a copy's list would still refer to the meshes of the source.
    Meshes() {
        list.ajouter(&a);
        list.ajouter(&b);
    }
    // Every internal node with its row's layer, in order.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (int32_t r = 0; r < a.Getmailles_internes().GetCount(); ++r) {
            // A line reads identifier, bar, layer, then one x,y pair per node, for instance "
            // 0.500000,2.700000". std::to_string gives six decimals, so equal text means equal to
            // about a millionth; z is left out because the seams lie in the plane.
            std::string line = a.GetIdent_Mailles_internes()[r] + "|" +
                               a.GetFiltrePanneauPourAjoutMarquage_mailles_internes()[r];
            const t_liste_Infopoint& row = *a.Getmailles_internes().GetMaille(r);
            for (int32_t i = 0; i < row.GetCount(); ++i) {
                // Row entries hold node numbers, not coordinates, so each point is looked up in
                // the mesh's node list.
                const t_vect3 p = a.Getnoeuds_internes().Items(row.Items(i).numero);
                line += " " + std::to_string(p[0]) + "," + std::to_string(p[1]);
            }
            out.push_back(line);
        }
        return out;
    }
};

// A seam laid in the plane across zone p_zone at the height of its corners' middle plus p_dy.
std::unique_ptr<t_couture> seam_in(t_arbre_zones& p_zone, float p_dy) {
    // With the root's middle at y = 2, an offset of 0.7 gives a seam at y = 2.7. It runs from x =
    // 0.5 to 3.5, half a unit short of both sides of the square.
    const float y = p_zone.Getcontour()->GetBarycentre_coins()[1] + p_dy;
    return seam_between(p_zone, {0.5f, y, 0}, {3.5f, y, 0}, true);
}

// A plan without sail whose root "A" is the 4 x 4 square cut in two along y = 2, its branch B
// cut again, one layer on the root; every zone seam lies in the plane. Each leaf holds one seam,
// leaf A an internal patch seam too, the root a seam of its own and a string-sail curve, the
// layer one seam.
struct MarkTree {
    explicit MarkTree(int32_t p_kind) : plan(nullptr, p_kind) {
        plan.f_arbre_zones = test::square_zone(&plan);
        root().SetidentificateurZone("A");
        root().Couper_Zone(seam_in(root(), 0.0f), 0.0f, true);
        t_arbre_zones& b = *root().Getbranche_b();
        b.Couper_Zone(seam_in(b, 0.0f), 0.0f, true);
        root().CreateNewLayer(true);
        // Seams are added once the cuts and the layer are done, so that each goes to its final
        // zone, where the tests fetch it at index 0. The thinnest leaves are 1 high, and an offset
        // of 0.3 stays within their half height of 0.5.
        for (t_arbre_zones* z : leaves())
            z->f_coutures->ajouter(seam_in(*z, 0.3f));
        // Placed on the other side of the middle from the leaf's ordinary seam, so the two give
        // different coordinates and cannot be mistaken for each other in the rows. The root's seam
        // and curve are kept apart the same way.
        root().Getbranche_a()->ajouter_couture_patchInterne(seam_in(*root().Getbranche_a(), -0.3f));
        root().f_coutures->ajouter(seam_in(root(), 0.7f));
        root().ajouter_courbeStringSail(seam_in(root(), -0.7f));
    }
    t_arbre_zones& root() { return *plan.f_arbre_zones; }
    t_arbre_zones& layer() { return *root().GetLayers().get_element(0); }
    // The layer comes last and is counted here as a leaf, although it hangs from the root and not
    // from a branch.
    std::vector<t_arbre_zones*> leaves() {
        return {root().Getbranche_a(), root().Getbranche_b()->Getbranche_a(),
                root().Getbranche_b()->Getbranche_b(), &layer()};
    }
    t_plan_de_coupe plan;
};

TEST(ZoneMarks, SeamsMarkedBySourceAndDestination) {
    enum Seam { RootZone, RootOwn, RootCurve, LeafA, PatchA, ZoneB, LeafBA, LeafBB, Layer };
    struct Row {
        const char* cas;
        int32_t source;
        int32_t dest;
        bool onlyReferences;
        bool exclude;
        bool details;
        // The sequence is part of the expectation: the root's own seam comes before its zone seam,
        // and a zone's seams before those of its branches.
        std::vector<Seam> marked;
    };
    const Row rows[] = {
        {"battens on panels",
         1,
         0,
         false,
         false,
         false,
         {RootOwn, RootZone, LeafA, ZoneB, LeafBA, LeafBB, Layer}},
        {"fibres: no zone seams", 3, 0, false, false, false, {RootOwn, LeafA, LeafBA, LeafBB, Layer}},
        {"internal patches only", 8, 0, false, false, false, {PatchA}},
        {"reference points only", 1, 0, true, false, false, {}},
        {"patch outlines: zone seams over seams", 2, 0, false, false, false, {RootZone, ZoneB}},
        {"patch outlines without zone seams", 2, 0, false, true, false, {}},
        {"patch details on patch panels", 2, 2, false, true, true, {RootCurve}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        // Source 8 is used only to select internal patches in the options; the tree for that row
        // is built as a panels plan.
        MarkTree t(r.source == 8 ? kPlanKindPanels : r.source);
        ZoneMarkingOptions o;
        o.seams.p_typePlanSource = r.source;
        o.seams.p_typePlanDest = r.dest;
        o.p_plotOnlyPtsReferences = r.onlyReferences;
        o.p_excludeCouturesFilles = r.exclude;
        o.p_marquagePatchDetails = r.details;
        // Applies to zone seams alone, which is why the expected marks below set the same
        // restriction just for RootZone and ZoneB.
        o.p_plotOnlyExtremitiesOfZoneSeams = true;
        Meshes walk;
        t.root().Ajouter_points_marquage_zone(walk.list, o);

        // The same seams marked one by one: list seams at their positions, zone seams with
        // their ends only, the curve with its details.
        Meshes expected;
        SeamMarkingOptions s = o.seams;
        t_arbre_zones& b = *t.root().Getbranche_b();
        for (Seam k : r.marked) {
            // A new copy for each seam, so the flags set for one do not carry over to the next.
            SeamMarkingOptions sk = s;
            sk.p_plotOnlyExtremities = k == RootZone || k == ZoneB;
            sk.p_PatchDetails = k == RootCurve;
            t_couture* c = nullptr;
            switch (k) {
            case RootZone:
                c = t.root().Getcouture_fille();
                break;
            case RootOwn:
                c = t.root().get_couture(0);
                break;
            case RootCurve:
                c = t.root().get_courbeStringSail(0);
                break;
            case LeafA:
                c = t.root().Getbranche_a()->get_couture(0);
                break;
            case PatchA:
                c = t.root().Getbranche_a()->get_PatchInterne(0);
                break;
            case ZoneB:
                c = b.Getcouture_fille();
                break;
            case LeafBA:
                c = b.Getbranche_a()->get_couture(0);
                break;
            case LeafBB:
                c = b.Getbranche_b()->get_couture(0);
                break;
            case Layer:
                c = t.layer().get_couture(0);
                break;
            }
            // Stops the test if the tree lacks the seam, before the pointer is used.
            ASSERT_NE(c, nullptr);
            // Each list seam is the first of its list and so has position 0, while a zone seam
            // belongs to no list and is passed -1.
            c->Ajouter_points_marquage_couture(expected.list, sk.p_plotOnlyExtremities ? -1 : 0, sk, "",
                                               nullptr, nullptr, kCouleurCoutureDefaut);
        }
        EXPECT_EQ(walk.rows(), expected.rows());
        // The rows are compared through the first mesh only; this makes sure the second received
        // as many.
        EXPECT_EQ(walk.b.Getmailles_internes().GetCount(), walk.a.Getmailles_internes().GetCount());
        // Two empty results would also compare equal, so a row that names seams must have produced
        // marks.
        if (!r.marked.empty()) {
            EXPECT_FALSE(walk.rows().empty());
        }
    }
}

TEST(ZoneMarks, NotchesOfTheLeavesOnly) {
    MarkTree t(kPlanKindPanels);
    // The layer's seam gets an overlap too, so its lack of notches below is not for want of one.
    for (t_arbre_zones* z : t.leaves())
        z->f_coutures->get_element(0)->Setrecouvrement(0.01f);
    Meshes m;
    t.root().Ajouter_points_marquage_crans_montage_coutures(m.list, 2);
    // Two notches on each of the three leaves' seams; the root's own seam and the layer's none.
    const std::vector<std::string> rows = m.rows();
    ASSERT_EQ(rows.size(), 6u);
    for (const std::string& r : rows)
        EXPECT_EQ(r.substr(0, r.find('|')), "SeamAssemblingMark");
}

TEST(ZoneMarks, ReferencePointsOfBattensReefsAndSlides) {
    t_plan_de_coupe plan(nullptr, kPlanKindBattens);
    plan.f_arbre_zones = test::square_zone(&plan);
    t_arbre_zones& z = *plan.f_arbre_zones;
    const t_TypeCouture kinds[] = {t_TypeCouture::H_Slide, t_TypeCouture::H_Batten, t_TypeCouture::H_Ris,
                                   t_TypeCouture::H_FullBatten, t_TypeCouture::H_Null};
    // The five seams lie at y = 0.5, 1.2, 1.9, 2.6 and 3.3, all inside the 4 x 4 square, in an
    // order that differs from the marking order.
    float y = 0.5f;
    for (t_TypeCouture k : kinds) {
        auto s = seam_between(z, {0.5f, y, 0}, {3.5f, y, 0}, true);
        s->SetTypeCouture(k);
        z.f_coutures->ajouter(std::move(s));
        y += 0.7f;
    }
    // Battens first (numbered 0 and 1 in list order), then the reef, then the slide.
    t_liste_vect3 points;
    TStringList names;
    // Pairs of list index and number: the batten at 1, the full batten at 3, the reef at 2, the
    // slide at 0. The H_Null seam at index 4 is left out, so a mark for it would upset the count
    // below.
    const std::pair<int32_t, int32_t> order[] = {{1, 0}, {3, 1}, {2, 0}, {0, 0}};
    for (const auto& [seam, number] : order)
        z.get_couture(seam)->Remplir_liste_point_marquage_reference(points, names, number);
    // Without at least one name the loop below would check nothing and still pass.
    ASSERT_GT(names.GetCount(), 0);

    Meshes m;
    z.Ajouter_points_marquage_PtsReference_zone(m.list, false, kPlanKindBattens, kPlanKindPanels);
    ASSERT_EQ(m.a.Getmailles_internes().GetCount(), names.GetCount());
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(m.a.GetIdent_Mailles_internes()[i], names[i]);
        EXPECT_EQ(m.a.Getcouleur_mailles_internes().Items(i), (t_coulRGB{0, 0, 0}));
        // Each reference point is a row of its own, so entry 0 is read, and row i goes with node
        // i.
        const t_infoPoint p = m.a.Getmailles_internes().GET_valeur(i, 0);
        EXPECT_EQ(p.tipePt, 3);
        EXPECT_EQ(p.modePt, 0);
        EXPECT_EQ(p.isPtMailleCouture, 1);
        // Without a sail the point stays where it is, with the plane's normal.
        EXPECT_THAT(m.a.Getnoeuds_internes().Items(i), NearVec(points.Items(i), 1e-6));
        EXPECT_NEAR(std::fabs(m.a.Getnormales_noeuds_internes().Items(i)[2]), 1.0f, 1e-6);
    }
}

// The flat 3 x 8 rectangle sail on a plane mould with its real luff before broadseaming.
class LuffSail : public test::TestSail {
public:
    // An empty f_luff means that the sail has no real luff and gives null, the case of the last
    // block below.
    const t_polygone_2d* GetguindantBeforeBroadSeamingReel() override {
        return f_luff.GetCount() > 0 ? &f_luff : nullptr;
    }
    t_polygone_2d f_luff;
};

struct FlatLuff : test::RectangleSailOf<LuffSail> {
    // The height limits the zone, not the sail: 8 covers the whole luff, while 4.5 ends between
    // the fourth and fifth stations.
    explicit FlatLuff(float p_top) : RectangleSailOf(3, 8, kPlanKindDetails, true) { root(p_top); }
    // The Mark_FL rows: each mark's two nodes.
    std::vector<std::pair<t_vect3, t_vect3>> marks() {
        Meshes m;
        plan.f_arbre_zones->Ajouter_marques_Guindant_Before_Broadseaming(m.list);
        std::vector<std::pair<t_vect3, t_vect3>> out;
        for (int32_t r = 0; r < m.a.Getmailles_internes().GetCount(); ++r) {
            EXPECT_EQ(m.a.GetIdent_Mailles_internes()[r], "Mark_FL");
            EXPECT_EQ(m.a.Getprolonge_mailles_internes().Items(r), -10.0f);
            const t_liste_Infopoint& row = *m.a.Getmailles_internes().GetMaille(r);
            // EXPECT is used because gtest's fatal ASSERT macros need a function that returns
            // void.
            EXPECT_EQ(row.GetCount(), 2);
            out.emplace_back(m.a.Getnoeuds_internes().Items(row.Items(0).numero),
                             m.a.Getnoeuds_internes().Items(row.Items(1).numero));
        }
        // Each mark's point follows it as a node of its own.
        EXPECT_EQ(m.a.Getnoeuds_internes_count(), 3 * static_cast<int32_t>(out.size()));
        return out;
    }
};

TEST(ZoneMarks, FlatLuffMarksAtTheLuffDepths) {
    {
        SCOPED_TRACE("straight luff: seven marks on the luff");
        FlatLuff s(8.0f);
        s.sail.f_luff.Ajouter({0, 0});
        s.sail.f_luff.Ajouter({0, 8});
        const auto marks = s.marks();
        // Stations lie one unit apart at y = 1 to 7; the luff's ends at 0 and 8 get no mark.
        ASSERT_EQ(marks.size(), 7u);
        for (size_t i = 0; i < marks.size(); ++i) {
            const float y = static_cast<float>(i + 1);
            // 7.5 mm into the sail, 2.5 mm out of it, square to the luff.
            EXPECT_THAT(marks[i].first, NearVec(t_vect3{0.0075f, y, 0}, 2e-3));
            EXPECT_THAT(marks[i].second, NearVec(t_vect3{-0.0025f, y, 0}, 2e-3));
        }
    }
    {
        SCOPED_TRACE("a luff 10 cm deep at mid-height");
        FlatLuff s(8.0f);
        for (t_vect2 p : {t_vect2{0, 0}, t_vect2{-0.1f, 4}, t_vect2{0, 8}})
            s.sail.f_luff.Ajouter(p);
        const auto marks = s.marks();
        ASSERT_EQ(marks.size(), 7u);
        for (size_t i = 0; i < marks.size(); ++i) {
            // Depth falls linearly from 0.1 at y = 4 to 0 at both ends, so the stations at y = 1
            // and y = 7 expect 0.025.
            const float depth = 0.1f * (1.0f - std::fabs(static_cast<float>(i + 1) - 4.0f) / 4.0f);
            // Recovers the mark's base point whatever its slant. The ends lie 7.5 mm to one side
            // and 2.5 mm to the other, so weights 1 and 3 cancel: (7.5 - 3 x 2.5) / 4 = 0.
            const t_vect3 N =
                vect3_scale(vect3_add(marks[i].first, vect3_scale(marks[i].second, 3.0f)), 0.25f);
            EXPECT_THAT(N, NearVec(t_vect3{depth, static_cast<float>(i + 1), 0}, 2e-3));
        }
    }
    {
        SCOPED_TRACE("stations above the zone add nothing");
        FlatLuff s(4.5f);
        s.sail.f_luff.Ajouter({0, 0});
        s.sail.f_luff.Ajouter({0, 8});
        // The luff still runs to y = 8, but the zone stops at 4.5, which leaves the stations at 1,
        // 2, 3 and 4.
        EXPECT_EQ(s.marks().size(), 4u);
    }
    {
        SCOPED_TRACE("no real luff: no marks");
        FlatLuff s(8.0f);
        EXPECT_TRUE(s.marks().empty());
    }
}

} // namespace
} // namespace tv
