/*
 * Checks the rig that BuildRigFromBoatMeasurements makes from a boat sheet: hull, mast, spreaders,
 * crane, boom and the cables between them. The fixture holds a boat with an empty frame, and each
 * build replaces what the frame contained, so a test can change the sheet and build again.
 * Expected values are worked out from the measurements of one sample sloop. In the boat's axes x
 * points forward from the mast's front face, y up from the waterline and z to starboard. Cables
 * are checked through their references, pairs of element name and anchor name.
 */
#include "measurement/rig_from_measurements.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "measurement/boat_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "rig/bdf.h"
#include "rig/mat.h"
#include "rig/repere_mat.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "scene_objects/coque.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using RigPair = std::pair<std::string, std::string>;

// A monohull sloop: mast 0.15 wide and 0.25 thick on a roof 0.2 above a deck 0.8 above the
// waterline, two "Straight" spreaders the first shorter, chain plates 1.6 apart, a backstay.
std::unique_ptr<t_BoatGenOD> rig_sloop_sheet() {
    auto s = std::make_unique<t_BoatGenOD>();
    s->f_I = 10;
    s->f_J = 3.5f;
    s->f_P = 11;
    s->f_E = 4;
    s->f_BASRoof = 1;
    s->f_MastWidth = 0.15f;
    s->f_MastThickness = 0.25f;
    // Together with f_P and f_BASRoof this gives the mast its length: 11 + 1 + 0.5 = 12.5, the O
    // of the tests below.
    s->f_MainMaxLuffToTopMast = 0.5f;
    s->f_WaterlineToDeckAtMastPos = 0.8f;
    s->f_WaterlineToDeckAtForestayPos = 0.9f;
    s->f_WaterlineToDeckAtStern = 0.7f;
    // Added to the deck height at the mast, this puts the mast's foot at 0.8 + 0.2 = 1.0 above the
    // waterline.
    s->f_RoofToDeckAtMastPos = 0.2f;
    s->f_mast_NbBdf = 2;
    s->f_mast_TypeBdf = "Straight";
    s->f_Spreader1height = 4;
    // The first spreader must stay shorter than the second: that is what selects the layout with
    // inner shrouds and D1 chain plates on a monohull.
    s->f_Spreader2height = 7;
    s->f_Spreader1Length = 0.6f;
    s->f_Spreader2Length = 0.8f;
    s->f_ChainPlatesDistance = 1.6f;
    s->f_ChainPlatesPosVsBackMast = 0.1f;
    s->f_TackToBackStay = 5;
    s->f_HullType = 0;
    return s;
}

// A boat whose rig holds the frame "boat" the rig is built in.
class RigFromSheet : public ::testing::Test {
protected:
    RigFromSheet() : scoped(registry) {
        register_boat_kinds(registry);
        auto made = std::make_unique<t_repere_cplx>();
        made->Setidentificateur("boat");
        // The plain pointer is taken before ownership moves to the rig, and it stays valid for as
        // long as the rig holds the frame.
        frame = made.get();
        boat.Getrig().ajouter_element(std::move(made));
        frame->reassigne_scene(&boat.Getrig());
    }

    // Takes the base sheet type so that a test can pass a sheet that is no boat sheet. The mast
    // faces come back in front and aft, which are empty after a build that makes no rig.
    void build(t_PriseCotesOD* p_sheet, t_GvLmvOD* p_mainsail = nullptr) {
        BuildRigFromBoatMeasurements(boat, *frame, p_sheet, front, aft, nullptr, p_mainsail, nullptr);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (int32_t i = 0; i < frame->Getelements().GetCount(); ++i)
            all.push_back(frame->Getelements().get_element(i)->Getidentificateur());
        return all;
    }
    template <class T> T& element(const std::string& p_name) {
        t_element3D* found = frame->trouve_element(p_name, false);
        EXPECT_NE(found, nullptr) << p_name;
        auto* typed = dynamic_cast<T*>(found);
        EXPECT_NE(typed, nullptr) << p_name;
        return *typed;
    }
    t_pMat& mast() { return element<t_Mat>("Mast").GetpMat(); }
    t_pCoque& hull() { return element<t_Coque>("Hull").GetpCoque(); }
    // The cable keeps two parallel lists, the element it touches and the anchor on that element;
    // they are joined here in the order the cable runs.
    std::vector<RigPair> refs(const std::string& p_cable) {
        const t_pCable& p = element<t_Cable>(p_cable).GetpCable();
        std::vector<RigPair> pairs;
        for (int i = 0; i < p.f_listeRefPt.GetCount(); ++i)
            pairs.emplace_back(p.f_listeRefPt[i], p.f_listeRefInternePt[i]);
        return pairs;
    }
    t_vect3 hull_anchor(const std::string& p_name) {
        const t_liste_param_ancrage_induit& list = hull().listeParamsAncragesInduits;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            if (list.get_param_ancrage_induit(i)->nom == p_name)
                return list.get_param_ancrage_induit(i)->PtRail1;
        // A missing anchor is recorded as a failure and a zero point returned, since ASSERT cannot
        // be used in a function that returns a value.
        ADD_FAILURE() << "no hull anchor " << p_name;
        return {};
    }
    std::vector<std::string> mast_point_names() {
        std::vector<std::string> all;
        for (int i = 0; i < mast().listeNoms.GetCount(); ++i)
            all.push_back(mast().listeNoms[i]);
        return all;
    }
    // Names and points are parallel lists, so the place of the name is the place of the point.
    // This gives one point per name; the catamaran test walks the lists itself because its
    // lower-shroud name occurs twice.
    t_vect3 mast_point(const std::string& p_name) {
        const int i = mast().listeNoms.IndexOf(p_name);
        EXPECT_GE(i, 0) << p_name;
        return i >= 0 ? mast().listePoints.Items(i) : t_vect3{};
    }

    // Members are destroyed in reverse order, so the boat and its elements go first, then the
    // scope, and last the registry the scope refers to. Moving the registry below the scope would
    // break that.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
    t_bateau boat;
    t_repere_cplx* frame = nullptr;
    std::unique_ptr<t_polygone_3d> front;
    std::unique_ptr<t_polygone_3d> aft;
};

TEST_F(RigFromSheet, NothingWithoutPOrWithoutABoatSheet) {
    auto sheet = rig_sloop_sheet();
    build(sheet.get());
    // Makes sure there is a rig to remove; otherwise the empty frame expected below would prove
    // nothing.
    ASSERT_GT(frame->Getelements().GetCount(), 0);
    sheet->f_P = 0;
    build(sheet.get());
    EXPECT_EQ(frame->Getelements().GetCount(), 0);
    EXPECT_FALSE(front);
    EXPECT_FALSE(aft);
    t_GvLmvOD notABoat;
    build(&notABoat);
    EXPECT_EQ(frame->Getelements().GetCount(), 0);
}

TEST_F(RigFromSheet, SloopElementsInOrderWithTheirReferences) {
    auto sheet = rig_sloop_sheet();
    build(sheet.get());
    // There is no crane, since the sheet gives no crane length, and no boom, since no mainsail
    // sheet was passed.
    const std::vector<std::string> expected{"Hull",          "Mast",        "PMarkRef",      "IMarkRef",
                                            "Spreader_1",    "Spreader_2",  "Backstay",      "VShroudStbd",
                                            "VShroudStbdIn", "VShroudPort", "VShroudPortIn", "D1Stbd",
                                            "D1Port",        "D2Stbd",      "D2Port"};
    EXPECT_EQ(names(), expected);

    // The first spreader is the shorter: the vertical shrouds skip it and the inner ones end there.
    EXPECT_EQ(refs("VShroudStbd"),
              (std::vector<RigPair>{{"Hull", "CPStbd"}, {"Spreader_2", "Anc_0"}, {"Mast", "TopShrouds"}}));
    // Anc_0 is a spreader's starboard tip, Anc_1 its port tip and Anc_C its root at the mast.
    EXPECT_EQ(refs("VShroudPortIn"), (std::vector<RigPair>{{"Hull", "CPD1Port"}, {"Spreader_1", "Anc_1"}}));
    EXPECT_EQ(refs("D1Stbd"), (std::vector<RigPair>{{"Hull", "CPD1Stbd"}, {"Spreader_1", "Anc_C"}}));
    EXPECT_EQ(refs("D2Port"), (std::vector<RigPair>{{"Spreader_1", "Anc_1"}, {"Spreader_2", "Anc_C"}}));
    // Without a crane the backstay ends at the mast's crane position.
    EXPECT_EQ(refs("Backstay"), (std::vector<RigPair>{{"Hull", "BackstayAnc"}, {"Mast", "CranePos"}}));

    // The D1 chain plates from the first spreader: 0.6 out from the mast side, lateral angle 0.
    const float K = 0.15f, L = K / 2, M = 0.125f;
    // The mast's front face is at x = 0 and its 0.15 runs aft, so the mast's middle is at -0.075.
    // Sideways, half of the other dimension plus the spreader gives 0.125 + 0.6 = 0.725, and the
    // height is that of the deck.
    const t_vect3 d1 = hull_anchor("CPD1Stbd");
    EXPECT_NEAR(d1[0], -L, 1e-6);
    EXPECT_NEAR(d1[1], 0.8f, 1e-6);
    EXPECT_NEAR(d1[2], 0.6f + M, 1e-6);
    // The chain plates stand 0.1 behind the mast's back: -0.15 - 0.1 = -0.25. Half of their 1.6
    // distance puts the port one at z = -0.8.
    EXPECT_EQ(hull_anchor("CPPort"), (t_vect3{-K - 0.1f, 0.8f, -0.8f}));
    EXPECT_EQ(hull_anchor("MastBaseFront"), (t_vect3{0, 1.0f, 0}));
    EXPECT_EQ(hull_anchor("Theorical_J"), (t_vect3{3.5f, 0.9f, 0}));

    // "Straight" spreaders stand square to the mast whatever the chain plates say.
    EXPECT_EQ(element<t_Bdf>("Spreader_1").GetpBdf().DecalageAngulaire[1], 0.0f);
    // Angles are held in radians: -5.2 degrees is about -0.0908.
    EXPECT_NEAR(element<t_Bdf>("Spreader_2").GetpBdf().DecalageAngulaire[0], -5.2 / 180 * std::numbers::pi,
                1e-6);
    EXPECT_EQ(element<t_Bdf>("Spreader_2").GetpBdf().f_RefInternePt1, "PosSpreader_2");
}

TEST_F(RigFromSheet, MastShapeAndNamedPoints) {
    auto sheet = rig_sloop_sheet();
    // With no section entered the mast falls back to 0.01 by two thirds of that, so the half sizes
    // are L = 0.005 and M = 0.0033.
    sheet->f_MastWidth = 0;
    sheet->f_MastThickness = 0;
    // The blanks around the 1 must not matter: the value still gives the mast its jumper.
    sheet->f_guignol = " 1 ";
    build(sheet.get());
    const float K = 0.01f, L = K / 2, M = K / 3, O = 11 + 1 + 0.5f;
    const t_pMat& m = mast();
    EXPECT_EQ(m.posi, (t_vect3{-K, 1.0f, 0}));
    ASSERT_EQ(m.f_sectionsTube.GetCount(), 2);
    EXPECT_EQ(m.f_sectionsTube.Items(0), (t_vect3{L, M, 0}));
    EXPECT_EQ(m.f_sectionsTube.Items(1), (t_vect3{L, M, O}));
    EXPECT_EQ(m.f_vaCintre, 0.0f);
    EXPECT_EQ(m.f_poCintre, 0.6f);
    const std::vector<std::string> expected{
        "PosSpreader_1", "PosSpreader_2", "PosJumper", "TopShrouds", "Mark_I",
        "BAS",           "MastHead",      "CranePos",  "Mark_P",     "BackstayContactMeasurementPoint"};
    EXPECT_EQ(mast_point_names(), expected);
    EXPECT_EQ(mast_point("Mark_P"), (t_vect3{L, 0, 1 + 11.0f}));
    EXPECT_EQ(mast_point("PosJumper"), (t_vect3{L, 0, 10 - 0.2f}));
    EXPECT_NEAR(mast_point("BackstayContactMeasurementPoint")[2], O * 0.75f, 1e-5);
    // The jumper's stays run through the last spreader's root, the strut's tip and the mast head.
    EXPECT_EQ(refs("JumperPort"),
              (std::vector<RigPair>{{"Spreader_2", "Anc_C"}, {"Jumper", "Anc_1"}, {"Mast", "MastHead"}}));
    // With a jumper the outer shrouds end at its root, where on the plain sloop they end at
    // TopShrouds.
    EXPECT_EQ(refs("VShroudStbd").back(), (RigPair{"Mast", "PosJumper"}));

    // The faces in boat coordinates; the aft one one metre longer at its top.
    ASSERT_TRUE(front);
    ASSERT_TRUE(aft);
    const t_polygone_3d& mastAft = element<t_Mat>("Mast").Getpoly3dFaceArriere();
    EXPECT_NEAR(aft->longueur_dev(), mastAft.longueur_dev() + 1.0f, 1e-4);
    // The length grows by one metre but the number of points does not, so the extra metre comes
    // from moving a point, not from adding one.
    EXPECT_EQ(aft->GetCount(), mastAft.GetCount());
}

TEST_F(RigFromSheet, CatamaranWithTripodSpreaders) {
    auto sheet = rig_sloop_sheet();
    sheet->f_HullType = 3;
    sheet->f_mast_TypeBdf = "Tripod";
    build(sheet.get());
    EXPECT_EQ(hull().typeBateau, 1);
    // Never the short-first layout on a catamaran: no D1 chain plates, no inner shrouds.
    const std::vector<std::string> expected{
        "Hull",           "Mast",          "PMarkRef",        "IMarkRef",        "Spreader_1",
        "FwdSpreader_1",  "Spreader_2",    "FwdSpreader_2",   "Backstay",        "D1Stbd",
        "D2Stbd",         "D1Port",        "D2Port",          "D1Fwd",           "D2Fwd",
        "SpreaderLink1",  "SpreaderLink2", "UPPERSHROUDStbd", "UPPERSHROUDPort", "LOWERSHROUDStbd",
        "LOWERSHROUDPort"};
    EXPECT_EQ(names(), expected);
    // The diamond stay of a spreader starts one level below it and ends one level above. D1 runs
    // from the mast's lower anchor to the second spreader; D2 starts at the first spreader and,
    // with no third, ends at TopShrouds.
    EXPECT_EQ(refs("D1Fwd"), (std::vector<RigPair>{
                                 {"Mast", "Anc_0"}, {"FwdSpreader_1", "Anc_0"}, {"Mast", "PosSpreader_2"}}));
    EXPECT_EQ(
        refs("D2Port"),
        (std::vector<RigPair>{{"Mast", "PosSpreader_1"}, {"Spreader_2", "Anc_1"}, {"Mast", "TopShrouds"}}));
    EXPECT_EQ(
        refs("SpreaderLink2"),
        (std::vector<RigPair>{{"Spreader_2", "Anc_0"}, {"FwdSpreader_2", "Anc_0"}, {"Spreader_2", "Anc_1"}}));
    EXPECT_EQ(refs("LOWERSHROUDStbd"),
              (std::vector<RigPair>{{"Hull", "CPStbd"}, {"Mast", "PosLOWERSHROUD"}}));
    // One lower-shroud point per side, four fifths of the way up from the first spreader.
    int found = 0;
    // Both points have the same name, so a lookup by name would not show that there are two. Their
    // height is 4 + 0.8 * (7 - 4) = 6.4.
    for (int i = 0; i < mast().listeNoms.GetCount(); ++i)
        if (mast().listeNoms[i] == "PosLOWERSHROUD") {
            ++found;
            EXPECT_NEAR(mast().listePoints.Items(i)[2], 4 + 3 * 0.8f, 1e-5);
        }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(element<t_Bdf>("FwdSpreader_1").GetpBdf().f_RefInternePt1, "PosFwdSpreader_1");
    // The forward spreader is two thirds as long as the side one: 0.6 gives 0.4.
    EXPECT_NEAR(element<t_Bdf>("FwdSpreader_1").GetpBdf().Longueur, 0.6f * 2 / 3, 1e-6);
}

TEST_F(RigFromSheet, HullValuesLeftEmptyTakeTheHullTypeTable) {
    auto sheet = rig_sloop_sheet();
    // Without the tack to backstay distance, the run to the stern is taken as 1.2 times f_E, the S
    // of 4.8 below.
    sheet->f_TackToBackStay = 0;
    struct HullTypeCase {
        int32_t type;
        float roofFront; // times Long_tot, or J / 2 for the fallback
        bool fallback;
        float lowTransom; // times B
    };
    // The beam comes from the luff length alone: 11 * 0.095 * 1.2 * 2 = 2.508.
    const float B = 11 * 0.095f * 1.2f * 2;
    const float E = 4, S = E * 1.2f, O = 12.5f, R = 3.5f + 3.5f * 0.05f;
    for (const HullTypeCase& c : {HullTypeCase{0, 0.2f, false, 0.57f}, HullTypeCase{2, 0.25f, false, 0.6f},
                                  HullTypeCase{-1, 0, true, 0.8f / 1.2f}}) {
        sheet->f_HullType = c.type;
        build(sheet.get());
        const t_pCoque& h = hull();
        const float alpha = c.type == 0 ? 30.0f : c.type == 2 ? 0.0f : 21.5f;
        const float low = c.type == 2 ? 0.8f * 0.01f : 0;
        const float overhang = std::tan(alpha / 180 * std::numbers::pi_v<float>) * (0.7f - low);
        // For type 0 the overhang is tan(30) * 0.7 = 0.404, so the length is 4.8 / 11.5 * 12.7 +
        // 0.404 + 3.675, about 9.38, and the roof starts at a fifth of that, 1.876. Type 2 has no
        // overhang angle and comes out at about 8.98.
        const float longTot = S / (O - 1) * (O + 0.2f) + overhang + R;
        EXPECT_NEAR(h.cotesCoque.Long_tot, longTot, 1e-4) << c.type;
        EXPECT_NEAR(h.cotesCoque.Larg_max, B, 1e-5) << c.type;
        EXPECT_NEAR(h.cotesCoque.Larg_bas_Tab_arr, B * c.lowTransom, 1e-5) << c.type;
        EXPECT_NEAR(h.cotesRoof.Roof_pos_front, c.fallback ? 3.5f / 2 : longTot * c.roofFront, 1e-4)
            << c.type;
        EXPECT_NEAR(h.cotesRoof.Roof_width_max, B * 0.77f, 1e-5) << c.type;
        // The bow lies J plus five percent ahead of the mast's front, 3.675, and positions along
        // the hull are counted from the bow.
        EXPECT_EQ(h.cotesGen.InternalPointRefX, -R) << c.type;
    }
    // Entered roof values win.
    sheet->f_RoofFrontToMastFront = 1;
    sheet->f_RoofMaxWidth = 1.5f;
    build(sheet.get());
    // The entered distance runs from the mast to the roof's front, while the hull wants it from
    // the bow: 3.675 - 1 = 2.675.
    EXPECT_NEAR(hull().cotesRoof.Roof_pos_front, R - 1, 1e-5);
    EXPECT_EQ(hull().cotesRoof.Roof_width_max, 1.5f);
}

TEST_F(RigFromSheet, BackstayToTheCraneEndAndDownToTheStern) {
    auto sheet = rig_sloop_sheet();
    sheet->f_CraneLength = 0.4f;
    build(sheet.get());
    EXPECT_EQ(refs("Backstay"), (std::vector<RigPair>{{"Hull", "BackstayAnc"}, {"Crane", "Anc_1"}}));
    EXPECT_NE(frame->trouve_element("CraneRef", false), nullptr);
    // The stern anchor lies on the stern's deck height, on the line from the top through Q.
    const t_vect3 N = hull_anchor("BackstayAnc");
    const t_vect3 Q = hull_anchor("BackstayMeasurementPt");
    EXPECT_NEAR(N[1], 0.7f, 1e-4);
    // The measurement point Q is at the height of the mast's foot plus f_BASRoof, 2.0, and the
    // stern anchor at 0.7. The line from the mast leans aft on its way down, so the lower point
    // has the smaller x.
    EXPECT_LT(N[0], Q[0]);
    EXPECT_NEAR(Q[1], 1.0f + 1.0f, 1e-5);
    // The contact point was moved onto the mast's aft face, short of the top.
    const t_pCable& backstay = element<t_Cable>("Backstay").GetpCable();
    ASSERT_EQ(backstay.listeNoms.GetCount(), 1);
    EXPECT_EQ(backstay.listeNoms[0], "BackstayContactMeasurementPoint");
    EXPECT_GT(backstay.listePoints.Items(0)[0], 0.0f);
}

TEST_F(RigFromSheet, BoomFollowsTheMainsailFootWithItsMark) {
    auto sheet = rig_sloop_sheet();
    t_GvLmvOD mainsail;
    mainsail.f_B_MAXLUFF = 11;
    mainsail.f_B_MAXFOOT = 4;
    mainsail.f_B_SHEETINGANGLE = 5;
    mainsail.f_B_BOOMANGLE = 80;
    build(sheet.get(), &mainsail);
    t_Mat& boom = element<t_Mat>("Boom");
    EXPECT_EQ(boom.GetpMat().f_RefInternePt1, "BAS");
    EXPECT_EQ(boom.GetpMat().listeNoms[0], "Mark_E");
    EXPECT_NE(frame->trouve_element("EMarkRef", false), nullptr);
    // The boom's end lies along the tack-to-clew direction the sheet computes.
    t_vect3 tack{}, head{}, clew{}, b1{}, b2{}, b3{};
    mainsail.CalculateAncPoints(tack, head, clew, b1, b2, b3, true);
    const t_vect3 dir = vect3_sub(tack, clew);
    const t_liste_vect3& anchors = boom.GetAncragesInduits();
    // Directions are compared, not places, so the boom's own translation is left out and its
    // rotation kept.
    const t_mat44 turn = mat44_without_translation(boom.Getposition());
    const t_vect3 along = mat44_transform_point(turn, vect3_sub(anchors.Items(0), anchors.Items(1)));
    // The cosine ignores both lengths and tells sense as well as direction: a boom pointing the
    // opposite way would give -1. The tolerance lets through an angle of about 0.8 degrees.
    const float cosine = vect3_dot(along, dir) / vect3_length(dir) / vect3_length(along);
    EXPECT_NEAR(cosine, 1.0f, 1e-4);
}

TEST_F(RigFromSheet, SailPointsOfTheOldMastSurviveWhileAPositioningOwnsThem) {
    TStringList lines;
    for (const char* line :
         {"[GEOCHORD", "nom=Geo_Mainsail_1234", "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1)", "]"})
        lines.Add(line);
    boat.InitialiserWithStringList(&lines, "Rig", "", true, false);
    // The positioning has to be found in the rig before the builds, because the rebuilt mast
    // decides by the list of positionings which old points to carry over.
    boat.RetrouverTrianguFromRig();
    ASSERT_GE(boat.Getliste_triangu().GetCount(), 1);
    auto sheet = rig_sloop_sheet();
    build(sheet.get());
    // The first name belongs to the positioning read above, though written in lower case, so the
    // match must ignore case. The second has the same form but no owner, and the third does not
    // name a positioning.
    for (const char* name : {"geo_mainsail_1234_TackAnc", "Geo_Orphan_0001_HeadAnc", "Tack"}) {
        mast().listePoints.ajouter({0.1f, 0, 3});
        mast().listeNoms.Add(name);
    }
    build(sheet.get());
    const std::vector<std::string> points = mast_point_names();
    // A point carried over from the old mast comes after the points the new mast makes for itself.
    EXPECT_EQ(points.back(), "geo_mainsail_1234_TackAnc");
    EXPECT_EQ(std::count(points.begin(), points.end(), "Geo_Orphan_0001_HeadAnc"), 0);
    EXPECT_EQ(std::count(points.begin(), points.end(), "Tack"), 0);
}

} // namespace
} // namespace tv
