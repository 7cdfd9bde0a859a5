// The dhow rig: its values and block, the children it builds and where they stand, the sail
// anchors they carry, and the names its children take when the rig is renamed.
#include "des_text.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "rig/element_rig.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/repere_mat.h"
#include "scene_objects/coque_adv.h"
#include "scene_objects/dhow_rig.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {
namespace {

using RigLines = std::vector<std::string>;

// Only the name and the sail count are set here; the other fields keep the record's own defaults.
// The record is moved into the rig, and the children can be looked up straight after construction,
// with no rebuild call.
std::unique_ptr<t_DhowRig> make_dhow(int32_t p_nbSail = 2, const std::string& p_nom = "Dhow") {
    auto p = std::make_unique<t_pDhowRig>();
    p->nom = p_nom;
    p->nbSail = p_nbSail;
    return std::make_unique<t_DhowRig>(std::move(p));
}

// Lists direct children only, in list order. A yard sits one level deeper, inside its mast
// reference, so it needs a second call on that reference.
std::vector<std::string> child_names(const t_elt3d_complexe& p_composite) {
    std::vector<std::string> noms;
    for (int32_t i = 0; i < p_composite.Getelements().GetCount(); ++i)
        noms.push_back(p_composite.Getelements().get_element(i)->Getidentificateur());
    return noms;
}

// Throws instead of returning null, so a change in the order of the children ends the test with an
// exception rather than a null dereference. The index itself is passed on unchecked.
template <class T> T& child(const t_elt3d_complexe& p_composite, int32_t p_indice) {
    auto* element = dynamic_cast<T*>(p_composite.Getelements().get_element(p_indice));
    if (element == nullptr)
        throw std::logic_error("child of another kind");
    return *element;
}

std::vector<std::string> anchorage_names(const t_CoqueAdv& p_hull) {
    std::vector<std::string> noms;
    const t_liste_param_ancrage_induit& a = p_hull.GetpCoqueAdv().listeParamsAncragesInduits;
    for (int32_t i = 0; i < a.GetCount(); ++i)
        noms.push_back(a.get_param_ancrage_induit(i)->nom);
    return noms;
}

// The float is widened before it is turned into text, so a value such as 4.2f keeps its float
// rounding and the expected text starts from the same number as the parameter.
std::string rig_num(float p_valeur) {
    return float_to_text(double(p_valeur));
}

TEST(DhowRig, DefaultChildren) {
    const std::unique_ptr<t_DhowRig> rig = make_dhow();
    EXPECT_TRUE(rig->Getlocked());
    EXPECT_TRUE(rig->GetenableSelectIfLocked());
    // The order matters as much as the names: this file fetches children by index, with 0 for the
    // hull, 4 for the dastor, and 5 and 7 for the references that hold the yards.
    EXPECT_EQ(child_names(*rig),
              (std::vector<std::string>{"Dhow_Hull", "Dhow_MainMast", "Dhow_Bow", "Dhow_DastorBaseSupport",
                                        "Dhow_Dastor", "Dhow_MainFarmanRef", "Dhow_SecondMast",
                                        "Dhow_SecondFarmanRef"}));
    EXPECT_EQ(child_names(child<t_repere_mat>(*rig, 5)), std::vector<std::string>{"Dhow_MainFarman"});
    EXPECT_EQ(child_names(child<t_repere_mat>(*rig, 7)), std::vector<std::string>{"Dhow_SecondFarman"});

    const t_CoqueAdv& hull = child<t_CoqueAdv>(*rig, 0);
    const t_pCoqueAdv& h = hull.GetpCoqueAdv();
    EXPECT_EQ(h.f_listeSectionsCoque.GetCount(), 7);
    EXPECT_FLOAT_EQ(h.f_listeSectionsCoque.get_section(0)->f_posLongitudinale, -18.288f);
    EXPECT_FLOAT_EQ(h.diago, 0.02f);
    EXPECT_EQ(h.teinte, (t_coulRGB{83, 41, 0}));
    EXPECT_EQ(h.posi, (t_vect3{0, 1.5f, 0}));
    EXPECT_EQ(anchorage_names(hull),
              (std::vector<std::string>{"MainMastAnc", "DastorBasePosAnc", "BowPos", "MainsailClewBlock",
                                        "SecondMastAnc", "SecondSailClewBlock", "SecondSailTackAnc"}));
    // Row by row the points follow the anchor names just checked, so row 3 belongs to
    // MainsailClewBlock. They are in the hull's own frame, before its 1.5 offset in height.
    const t_vect3 points[] = {{-6.4f, -0.5f, 0},   {-6.4f, 0, 0.2f},    {0, 0, 0},
                              {-17.988f, 0, 0.9f}, {-12.15f, -0.5f, 0}, {-17.438f, 0, 0.2f},
                              {-2.788f, 0, 0.3f}};
    // The bound must stay equal to the number of names and of points. The name check above does
    // not stop the test, so a shorter anchor list would still be indexed up to 6.
    for (int32_t i = 0; i < 7; ++i) {
        const t_param_ancrage_induit& a = *h.listeParamsAncragesInduits.get_param_ancrage_induit(i);
        EXPECT_EQ(a.modeAncrageInduit, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a.PtRail1[size_t(k)], points[i][size_t(k)], 1e-5) << i;
    }

    const t_pMat& mast = child<t_Mat>(*rig, 1).GetpMat();
    EXPECT_EQ(mast.f_RefPt1, "Dhow_Hull");
    EXPECT_EQ(mast.f_RefInternePt1, "MainMastAnc");
    EXPECT_FLOAT_EQ(mast.angles[2], dhow_radians(-3));
    EXPECT_FLOAT_EQ(mast.diago, 0.02f);
    EXPECT_EQ(mast.teinte, (t_coulRGB{83, 41, 0}));
    EXPECT_NEAR(mast.listePoints.Items(0)[1], 0.175f, 1e-6);
    EXPECT_FLOAT_EQ(mast.listePoints.Items(0)[2], 11.35f);

    const t_pMat& bow = child<t_Mat>(*rig, 2).GetpMat();
    EXPECT_EQ(bow.f_sectionsTube.Items(0), (t_vect3{0.075f, 0.05f, 0}));
    EXPECT_EQ(bow.f_OffsetSectionsTube.Items(1), (t_vect2{-0.05f, 0}));
    EXPECT_EQ(bow.f_listePolySections.GetCount(), 2); // square outlines

    // The dastor stands on its base support, not on the hull, and its angles follow from where its
    // two ends lie. They are compared as computed numbers, to five decimals.
    const t_pMat& dastor = child<t_Mat>(*rig, 4).GetpMat();
    EXPECT_EQ(dastor.f_RefPt1, "Dhow_DastorBaseSupport");
    EXPECT_NEAR(dastor.angles[0], 0, 1e-7);
    EXPECT_NEAR(dastor.angles[1], 0.01039, 1e-5);
    EXPECT_NEAR(dastor.angles[2], -1.64210, 1e-5);
    EXPECT_EQ(dastor.listeNoms[1], "DastorEndCon");
    EXPECT_NEAR(dastor.listePoints.Items(1)[2], 7.0661, 1e-4);
    EXPECT_TRUE(dastor.f_SpecificLowerConnection && dastor.f_SpecificUpperConnection);
    EXPECT_EQ(dastor.f_SpecificUpperConnectionRef, "DastorEndCon");

    // The three bends.
    const t_pMat& mainYard = child<t_Mat>(child<t_repere_mat>(*rig, 5), 0).GetpMat();
    const t_pMat& secondYard = child<t_Mat>(child<t_repere_mat>(*rig, 7), 0).GetpMat();
    // A bend is held as a ratio of sag to spar length, not as a distance: 0.55 over the main
    // yard's 19.81 gives about 0.0278.
    EXPECT_FLOAT_EQ(dastor.f_vaCintre, 0.1f / 11.58f);
    EXPECT_FLOAT_EQ(mainYard.f_vaCintre, 0.55f / 19.81f);
    EXPECT_FLOAT_EQ(secondYard.f_vaCintre, 0.48f / 16.76f);
    EXPECT_EQ(mainYard.f_sectionsTube.Items(1), (t_vect3{0.075f, 0.075f, 19.81f / 2}));
    // The yard's last angle is the complement of its setting: 90 - 43.5 = 46.5 degrees, about
    // 0.812 radians.
    EXPECT_EQ(child<t_repere_mat>(*rig, 5).GetRotation(),
              (t_vect3{0, dhow_radians(4), std::numbers::pi_v<float> / 2 - dhow_radians(43.5)}));
}

TEST(DhowRig, DastorSidesAndOneSail) {
    const struct {
        int32_t side;
        int32_t bowSide;
        double a;
    } sideCases[] = {{1, 0, -0.05306}, {0, 1, 0.05306}};
    // The two cases mirror each other, so the angle keeps its size and changes sign. It is about
    // five times the 0.01039 of the default rig, because here the two ends get different side
    // values.
    for (const auto& c : sideCases) {
        // The sides are set before the record is handed over, because the constructor already
        // builds the children from them.
        auto p = std::make_unique<t_pDhowRig>();
        p->nom = "D";
        p->DastorSide = c.side;
        p->DastorBowSide = c.bowSide;
        t_DhowRig rig(std::move(p));
        EXPECT_NEAR(child<t_Mat>(rig, 4).GetpMat().angles[1], c.a, 1e-5);
        const t_param_ancrage_induit& support =
            *child<t_CoqueAdv>(rig, 0).GetpCoqueAdv().listeParamsAncragesInduits.get_param_ancrage_induit(1);
        EXPECT_FLOAT_EQ(support.PtRail1[2], c.side == 1 ? -0.2f : 0.2f);
    }

    const std::unique_ptr<t_DhowRig> one = make_dhow(1);
    // One sail drops the second mast and its yard reference, 8 - 2 = 6 children, and the hull
    // loses the three anchors of the second sail, 7 - 3 = 4.
    EXPECT_EQ(one->Getelements().GetCount(), 6);
    EXPECT_EQ(anchorage_names(child<t_CoqueAdv>(*one, 0)),
              (std::vector<std::string>{"MainMastAnc", "DastorBasePosAnc", "BowPos", "MainsailClewBlock"}));
}

// The point of an element's anchor in the scene; false when the element does not publish it.
bool anchor_in_scene(t_elt3d_complexe& p_scene, const std::string& p_element, const std::string& p_ancre,
                     t_vect3& pv_point) {
    auto* element = dynamic_cast<t_ElementRig*>(p_scene.trouve_element(p_element, false));
    // The anchor is looked up by name before it is resolved, so an absent one gives false and
    // leaves the output point untouched.
    if (element == nullptr || element->IndexOfAncrageInduit(p_ancre) < 0)
        return false;
    // The resolved point is local to the element; the matrix returned with it carries the point
    // into the scene.
    const AnchorOnElement ancre = ResolveAnchorOnElement(*element, *element, p_ancre);
    pv_point = mat44_transform_point(ancre.repereElement, ancre.point);
    return true;
}

TEST(DhowRig, SailAnchorsResolve) {
    t_elt3d_complexe scene;
    scene.ajouter_element(make_dhow());
    // The scene is handed down to the rig and its children before the recalculation, in the same
    // order of steps as when a block is read.
    scene.reassigne_scene(&scene);
    test::RecordingNotifier notifier;
    scene.Recalculer3D();
    // Element names carry the rig's name as a prefix while anchor names do not, so renaming a rig
    // changes the first column only.
    const struct {
        const char* element;
        const char* ancre;
    } sailAnchors[] = {
        {"Dhow_Dastor", "MainsailTackAnc"},
        {"Dhow_MainFarman", "MainsailHeadFwdAnc"},
        {"Dhow_MainFarman", "MainsailHeadAftAnc"},
        {"Dhow_Hull", "MainsailClewBlock"},
        {"Dhow_Hull", "SecondSailTackAnc"},
        {"Dhow_SecondFarman", "SecondSailHeadFwdAnc"},
        {"Dhow_SecondFarman", "SecondSailHeadAftAnc"},
        {"Dhow_Hull", "SecondSailClewBlock"},
    };
    for (const auto& c : sailAnchors) {
        SCOPED_TRACE(c.ancre);
        t_vect3 point{};
        ASSERT_TRUE(anchor_in_scene(scene, c.element, c.ancre, point));
        for (float v : point)
            EXPECT_TRUE(std::isfinite(v));
    }
    // The mainsail's head runs the yard's length, high above the deck.
    t_vect3 avant{};
    t_vect3 arriere{};
    ASSERT_TRUE(anchor_in_scene(scene, "Dhow_MainFarman", "MainsailHeadFwdAnc", avant));
    ASSERT_TRUE(anchor_in_scene(scene, "Dhow_MainFarman", "MainsailHeadAftAnc", arriere));
    EXPECT_NEAR(vect3_distance(avant, arriere), 19.81, 0.1);
    // The higher of the two ends is taken, so the check does not depend on which end of the yard
    // points up.
    EXPECT_GT(std::max(avant[1], arriere[1]), 10);
    // The clew lies on the deck near the stern, the tack forward of the bow.
    t_vect3 clew{};
    t_vect3 tack{};
    ASSERT_TRUE(anchor_in_scene(scene, "Dhow_Hull", "MainsailClewBlock", clew));
    ASSERT_TRUE(anchor_in_scene(scene, "Dhow_Dastor", "MainsailTackAnc", tack));
    // The hull is shifted in height only: the anchor's local (-17.988, 0) becomes (-17.988, 1.5)
    // in the scene.
    EXPECT_NEAR(clew[0], -17.988, 1e-4);
    EXPECT_NEAR(clew[1], 1.5, 1e-4);
    // BowPos has x = 0 in the hull's frame and the stern lies at negative x, so a positive x is
    // ahead of the bow.
    EXPECT_GT(tack[0], 0);
}

TEST(DhowRig, BlockOfALockedRig) {
    const std::unique_ptr<t_DhowRig> rig = make_dhow();
    rig->pDhowRig().intersections = true;
    rig->pDhowRig().Symetrique = true;
    const RigLines lines = test::written(*rig);
    // Stops the test on a short block, since the first, last and last but one lines are used
    // below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "{DHOWRIG");
    EXPECT_EQ(lines.back(), "}");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "locked=1"), lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "code=intersections"), 1);
    // Both flags were set on the record, but only intersections reaches the block; Symetrique is
    // left out for this kind.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "code=Symetrique"), 0);
    // The description is the last line before the closing brace.
    const std::string description = lines[lines.size() - 2];
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the line begins with this text.
    EXPECT_EQ(description.rfind("description=(" + rig_num(18.288f) + "," + rig_num(4.2f) + ",1.5," +
                                    rig_num(1.97f) + ",2," + rig_num(0.3f) + ",",
                                0),
              0u);
    EXPECT_NE(description.find("," + rig_num(0.1f) + ",0,0," + rig_num(0.55f) + ","), std::string::npos);
    // 49 commas separate 50 values. A value added to or removed from the description changes this
    // count.
    EXPECT_EQ(std::count(description.begin(), description.end(), ','), 49);
    // The hull and the masts open their blocks with a square bracket; a locked rig writes none of
    // them, and its children are rebuilt from the description when it is read.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("["); }),
        0);

    // Read back with lines of the older blocks among them.
    RigLines text = lines;
    // The extra lines go in before the closing brace, after the description. They must change
    // nothing: the rig read back has to write exactly the original lines.
    text.insert(text.end() - 1, {"longueur=3", "cintre=(1,2)", "sections=(1,2,3)"});
    t_elt3d_complexe scene;
    t_DhowRig& read = test::read_last<t_DhowRig>(text, scene);
    EXPECT_EQ(read.Getelements().GetCount(), 8);
    EXPECT_EQ(test::written(read), lines);
}

TEST(DhowRig, UnlockedRigWritesItsChildren) {
    const std::unique_ptr<t_DhowRig> rig = make_dhow();
    rig->Setlocked(false);
    const RigLines lines = test::written(*rig);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[CoqueAdv"), 1);
    // Five direct children, namely the main mast, bow, dastor support, dastor and second mast,
    // plus the two yards inside the references: 5 + 2 = 7.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[MAT"), 7);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "{REPEREMAT"), 2);
    t_elt3d_complexe scene;
    t_DhowRig& read = test::read_last<t_DhowRig>(lines, scene);
    // Equal lists also show that the children read from the block do not pile up on those the rig
    // builds itself, which would give more than eight names.
    EXPECT_EQ(child_names(read), child_names(*rig));
    EXPECT_EQ(child<t_repere_mat>(read, 5).Getelements().GetCount(), 1);
}

TEST(DhowRig, ShortDescriptionReadsZeros) {
    t_elt3d_complexe scene;
    test::RecordingNotifier notifier;
    t_DhowRig& read =
        test::read_last<t_DhowRig>({"{DHOWRIG", "nom=Short", "description=(18,4,1.5,2)", "}"}, scene);
    const t_pDhowRig& p = read.pDhowRig();
    EXPECT_FLOAT_EQ(p.longueurCoque, 18);
    // Values absent from the description become zero and not the defaults, so the sail count is 0
    // here although the text never mentions it.
    EXPECT_EQ(p.nbSail, 0);
    EXPECT_FLOAT_EQ(p.MainMastPositionFromBow, 0);
    EXPECT_FLOAT_EQ(p.SecondFarmanRotationRad, 0);
    // No sails gives the same six children as one sail; only the second mast and its yard
    // reference depend on the count.
    EXPECT_EQ(read.Getelements().GetCount(), 6);
    scene.Recalculer3D();
    t_liste_vect3 points;
    read.FillListePoints(points, mat44_identity(), false);
    EXPECT_GT(points.GetCount(), 0);
    for (int32_t i = 0; i < points.GetCount(); ++i)
        for (float v : points.Items(i))
            ASSERT_TRUE(std::isfinite(v)) << i;
    // With the missing values at zero the bend must come out as a plain 0, where a bare 0 / 0
    // would give NaN and spread into the points.
    EXPECT_FLOAT_EQ(child<t_Mat>(read, 4).GetpMat().f_vaCintre, 0);
    EXPECT_FLOAT_EQ(child<t_Mat>(read, 4).GetpMat().angles[1], 0);
}

TEST(DhowRig, RenamingAndCopies) {
    const std::unique_ptr<t_DhowRig> rig = make_dhow();
    ElementRefs elements;
    TStringList noms;
    // Fills two parallel lists: the elements, which keep their current names, and at the same
    // positions the names they would take under "Boat". Only the four children that carry sail
    // anchors are listed.
    rig->FillListDependantChildElems(elements, "Boat", noms);
    std::vector<std::string> anciens;
    for (t_element3D* e : elements)
        anciens.push_back(e->Getidentificateur());
    EXPECT_EQ(anciens,
              (std::vector<std::string>{"Dhow_Hull", "Dhow_Dastor", "Dhow_MainFarman", "Dhow_SecondFarman"}));
    EXPECT_EQ(test::lines_of(noms),
              (std::vector<std::string>{"Boat_Hull", "Boat_Dastor", "Boat_MainFarman", "Boat_SecondFarman"}));

    const std::unique_ptr<t_element3D> copie = rig->get_copy();
    auto& copieRig = dynamic_cast<t_DhowRig&>(*copie);
    EXPECT_EQ(child_names(copieRig), child_names(*rig));
    // The copy must own children of its own; sharing them would let a rebuild of one rig disturb
    // the other.
    EXPECT_NE(copieRig.Getelements().get_element(0), rig->Getelements().get_element(0));
    // Both rigs are rebuilt, the copy first, and must end with the same eight names, so a rebuild
    // replaces the children instead of adding to them.
    copieRig.ReInitFromParams(true);
    rig->ReInitFromParams(true);
    EXPECT_EQ(child_names(copieRig), child_names(*rig));
    EXPECT_EQ(copieRig.f_nomAncSecondSailClew, "SecondSailClewBlock");
}

} // namespace
} // namespace tv
