/*
 * Checks the behaviour of t_ImageBase, a shape held as an ordered list of typed points with
 * settings around it, and of t_liste_ImageBase, a list of such shapes. Most tests build a small
 * panel, apply one operation and compare points, kinds, modes or indices with values worked out by
 * hand. Several are tables of cases run through one loop, with SCOPED_TRACE naming the case that
 * failed. PanelInside reaches state that the tests do not read through public accessors, such as
 * the selection and the cache flags. The duplicate removal is also compared, over random panels,
 * with a slow one-point-at-a-time reference written here.
 */
#include "flat_panels/image_base.h"

#include "panel_fixtures.h"
#include "support/float_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::panel_of;
using test::PanelInside;
using test::rectangle_panel;
using test::TypedPoint;
using test::values_of;
using ::testing::ElementsAre;

// Angles are passed to the panels in radians, so half of this value is the quarter turn used by
// the rotation, grain and frame tests.
constexpr float kPiImageBase = std::numbers::pi_v<float>;

// Flattens a panel into plain records, so that a whole normalisation result can be compared in one
// expectation.
std::vector<TypedPoint> kinds_of(const t_ImageBase& p_panel) {
    std::vector<TypedPoint> out;
    for (int32_t i = 0; i < p_panel.GetCount(); ++i) {
        const t_pointQuorsel p = p_panel.get_element(i);
        out.push_back({p.Tipe, p.Mode, p.X, p.Y});
    }
    return out;
}

// Reads only the X of each point, in order. It tells which points survived an edit only when the
// test gives its points X values that can be told apart.
std::vector<float> xs_of(const t_ImageBase& p_panel) {
    std::vector<float> out;
    for (int32_t i = 0; i < p_panel.GetCount(); ++i)
        out.push_back(p_panel.get_pointXY(i)[0]);
    return out;
}

// ---- point access -------------------------------------------------------------------------------

TEST(ImageBasePoints, AppendedPointsCarryTheirFieldsAndTheDefaults) {
    t_ImageBase panel;
    panel.Ajoute(kTipeOutline, kModeOrdinary, 1.0f, 2.0f);
    panel.AjouteAvecLayer(kTipeTrace, kModeElementEnd, 3.0f, 4.0f, "Yarn_A");
    // 300 characters, the accented ones taking two bytes each: the cut counts characters.
    const std::string longText = std::string(150, 'a') + [] {
        std::string s;
        for (int i = 0; i < 150; ++i)
            s += "\xC3\xA9";
        return s;
    }();
    // The accented text goes in as the layer name, followed by the element name, the width, the
    // two densities and the colour. Each value is distinct, so a swapped pair of arguments would
    // show up below.
    panel.AjouteDetaille(kTipeCut, kModeOrdinary, 5.0f, 6.0f, longText, "E1", 0.5f, 2.0f, 6.0f, {1, 2, 3});

    const t_pointQuorsel a = panel.get_element(0);
    EXPECT_EQ(a.LayerIdent, "");
    EXPECT_EQ(a.ElemIdent, "");
    EXPECT_EQ(a.Couleur, kDefaultPointColour);
    EXPECT_EQ(a.Width, 0.0f);
    EXPECT_EQ(a.DensiteAv, 0.0f);
    const t_pointQuorsel b = panel.get_element(1);
    EXPECT_EQ(b.LayerIdent, "Yarn_A");
    EXPECT_EQ(b.Tipe, kTipeTrace);
    EXPECT_EQ(b.Mode, kModeElementEnd);
    const t_pointQuorsel c = panel.get_element(2);
    // The layer name is cut to 255 characters: the 150 plain ones take 150 bytes and the 105
    // accented ones that still fit take 210, which makes 360 bytes. Cutting at 255 bytes would
    // instead stop in the middle of a two-byte character.
    EXPECT_EQ(c.LayerIdent, longText.substr(0, 150 + 2 * 105));
    EXPECT_EQ(c.ElemIdent, "E1");
    EXPECT_EQ(c.Width, 0.5f);
    EXPECT_EQ(c.DensiteAv, 2.0f);
    EXPECT_EQ(c.DensiteAp, 6.0f);
    EXPECT_EQ(c.Couleur, (t_coulRGB{1, 2, 3}));
    EXPECT_THAT(panel.get_pointXY(2), NearVec(t_vect2{5.0f, 6.0f}, 0.0));
}

TEST(ImageBasePoints, SetElementOverwritesInsideAndAppendsPastTheEnd) {
    auto panel = rectangle_panel(4.0f, 2.0f);
    t_pointQuorsel p;
    p.X = 9.0f;
    p.Tipe = kTipeMark;
    panel->set_element(1, p);
    // An index past the end does not leave a gap: with four points the call asks for index 9, yet
    // the point lands at index 4.
    panel->set_element(panel->GetCount() + 5, p);
    EXPECT_THAT(xs_of(*panel), ElementsAre(0.0f, 9.0f, 4.0f, 0.0f, 9.0f));
    EXPECT_EQ(panel->get_element(4).Tipe, kTipeMark);

    // Insere takes ownership of the point. The X values go from 0, 9, 4, 0, 9 to 9, 0, 9, 4, 0, 9,
    // then Supprime(2) takes out the second 9, and set_XY turns the 0 at index 1 into 7.
    panel->Insere(0, std::make_unique<t_pointQuorsel>(p));
    panel->Supprime(2);
    panel->set_XY(1, {7.0f, 8.0f});
    panel->set_tipe(1, kTipeCut);
    panel->set_mode(1, kModeElementEnd);
    EXPECT_THAT(xs_of(*panel), ElementsAre(9.0f, 7.0f, 4.0f, 0.0f, 9.0f));
    EXPECT_EQ(panel->get_element(1).Tipe, kTipeCut);
    EXPECT_EQ(panel->get_element(1).Mode, kModeElementEnd);
}

// ---- copies -------------------------------------------------------------------------------------

struct FieldCase {
    const char* name;
    // Moves the field away from its default on a fresh panel. A setter that leaves the default in
    // place would make the case meaningless, and the test stops on it.
    std::function<void(t_ImageBase&)> set;
    // Compares just this field on two panels, so one case says nothing about the others.
    std::function<bool(const t_ImageBase&, const t_ImageBase&)> same;
    // Whether copie is expected to carry the field. False is checked as strictly as true: the copy
    // must then differ from the source.
    bool byCopie;
    // The same expectation for Transferer, which carries a different set: ftype and racine go only
    // with Transferer, IsPatch and the take-ups only with copie.
    bool byTransferer;
};

// Turns a getter into a comparison of two panels. The getter's result needs only an operator==,
// which is why the cases with several values gather them into a vector, a string or one number.
template <class Get> std::function<bool(const t_ImageBase&, const t_ImageBase&)> same_by(Get p_get) {
    return [p_get](const t_ImageBase& a, const t_ImageBase& b) { return p_get(a) == p_get(b); };
}

// Hands out the same object on every call. Being static, it outlives the panels that store its
// address, and the comparison of editors is one of pointers.
t_editeur_2d* some_editor() {
    static struct : t_editeur_2d {
        void ShowFrame(float, float, float, float) override {}
    } editor;
    return &editor;
}

// The table of settings checked by the copy test. A new field of the shape needs a row here, with
// its expected fate under both copie and Transferer, or its copying goes unchecked.
std::vector<FieldCase> field_cases() {
    // Only its address matters, as the reference of a split zone. It is static so that the address
    // stays valid after this function returns and the lambdas can use it without capturing it.
    static int zone = 0;
    return {
        {"points", [](t_ImageBase& p) { p.Ajoute(kTipeOutline, kModeOrdinary, 3.0f, 4.0f); },
         same_by([](const t_ImageBase& p) { return p.GetCount() == 1 ? p.get_pointXY(0) : t_vect2{}; }), true,
         true},
        {"placee", [](t_ImageBase& p) { p.Setplacee(true); }, same_by([](auto& p) { return p.Getplacee(); }),
         false, false},
        {"nplacee", [](t_ImageBase& p) { p.Setnplacee(2); }, same_by([](auto& p) { return p.Getnplacee(); }),
         false, false},
        {"nplaceeSym", [](t_ImageBase& p) { p.SetnplaceeSym(2); },
         same_by([](auto& p) { return p.GetnplaceeSym(); }), false, false},
        {"ftype", [](t_ImageBase& p) { p.Setftype(7); }, same_by([](auto& p) { return p.Getftype(); }), false,
         true},
        {"editeur", [](t_ImageBase& p) { p.Setediteur(some_editor()); },
         same_by([](auto& p) { return p.Getediteur(); }), false, false},
        {"aff_num", [](t_ImageBase& p) { p.Setaff_num(true); },
         same_by([](auto& p) { return p.Getaff_num(); }), false, true},
        {"aff_pts", [](t_ImageBase& p) { p.Setaff_pts(false); },
         same_by([](auto& p) { return p.Getaff_pts(); }), false, true},
        {"affLayersIDs", [](t_ImageBase& p) { p.SetaffLayersIDs(true); },
         same_by([](auto& p) { return p.GetaffLayersIDs(); }), false, true},
        {"selection", [](t_ImageBase& p) { PanelInside::selection(p).ajouter(0); },
         same_by([](auto& p) { return values_of(PanelInside::selection(p)); }), false, false},
        {"unite and counts", [](t_ImageBase& p) { PanelInside::set_counts(p, 4, 5, 6); },
         same_by([](auto& p) {
             // The three counts are compared as one vector, so a copy that carried only some of
             // them would count as different.
             return std::vector<int32_t>{p.Getunite(), p.GetNpointsContour(), p.GetNpointsInterne()};
         }),
         true, true},
        {"seam corners",
         [](t_ImageBase& p) {
             // Six different values, so that a copy mixing up two of the corners is noticed.
             p.Setpoints_coutures({1, 2, 3, 4, 5, 6});
         },
         same_by([](auto& p) { return p.Getpoints_coutures(); }), true, true},
        {"origine_RepVoile",
         [](t_ImageBase& p) {
             p.Setorigine_RepVoile({1.0f, 2.0f});
         },
         same_by([](auto& p) { return p.Getorigine_RepVoile(); }), true, true},
        {"angle_RepVoile", [](t_ImageBase& p) { p.Setangle_RepVoile(0.5f); },
         same_by([](auto& p) { return p.Getangle_RepVoile(); }), true, true},
        {"names",
         [](t_ImageBase& p) {
             p.Setidentificateur("P1");
             p.Setalias("A");
             p.Setprefixe("pre");
             p.Setsuffixe("suf");
         },
         same_by(
             [](auto& p) { return p.Getidentificateur() + p.Getalias() + p.Getprefixe() + p.Getsuffixe(); }),
         true, true},
        {"racine", [](t_ImageBase& p) { p.Setracine("root"); },
         same_by([](auto& p) { return p.Getracine(); }), false, true},
        {"numero", [](t_ImageBase& p) { p.Setnumero(12); }, same_by([](auto& p) { return p.Getnumero(); }),
         true, true},
        {"quantities",
         [](t_ImageBase& p) {
             // The getter packs both quantities into one number, here 3 * 10 + 2 = 32. Values
             // below 10 keep the two digits apart.
             p.SetquantiteAPlacer(3);
             p.SetquantiteSymAPlacer(2);
         },
         same_by([](auto& p) { return p.GetquantiteAPlacer() * 10 + p.GetquantiteSymAPlacer(); }), true,
         true},
        {"material",
         [](t_ImageBase& p) {
             p.Setmatiere("Dacron");
             p.SetLargeurTissu("1.37");
             p.SetRefTissu("R42");
         },
         same_by([](auto& p) { return p.Getmatiere() + p.GetLargeurTissu() + p.GetRefTissu(); }), true, true},
        {"grain",
         [](t_ImageBase& p) {
             p.SetIdDroitFil1(3);
             p.SetIdDroitFil2(4);
             p.SetIdDroitFil3(5);
             p.SetIdDroitFil4(6);
             p.SetOffsetAngleDroitFil(0.25f);
         },
         same_by([](auto& p) {
             return std::vector<float>{float(p.GetIdDroitFil1()), float(p.GetIdDroitFil2()),
                                       float(p.GetIdDroitFil3()), float(p.GetIdDroitFil4()),
                                       p.GetOffsetAngleDroitFil()};
         }),
         true, true},
        {"marking indices",
         [](t_ImageBase& p) {
             p.SetindicePosMarquage(1);
             p.SetindiceDirMarquage(2);
             p.SetMarquageOk(false);
             p.SetindicePosMarquage2(3);
             p.SetindiceDirMarquage2(4);
             p.SetMarquage2Ok(false);
         },
         same_by([](auto& p) {
             // The two flags are widened to int32_t so that they can sit beside the four indices
             // in a single comparison.
             return std::vector<int32_t>{p.GetindicePosMarquage(),  p.GetindiceDirMarquage(),
                                         p.GetMarquageOk(),         p.GetindicePosMarquage2(),
                                         p.GetindiceDirMarquage2(), p.GetMarquage2Ok()};
         }),
         true, true},
        {"marquage",
         [](t_ImageBase& p) {
             // Only the text of the marking is compared, so the case says nothing about the other
             // members set here.
             PanelInside::set_marquage(p, {"SAIL", {1.0f, 2.0f}, 3.0f, 4.0f, 5.0f});
         },
         same_by([](auto& p) { return p.Getmarquage().texte; }), false, false},
        {"text marks",
         [](t_ImageBase& p) {
             p.Getliste_ecriture().AjouterEcriture("N1", {1.0f, 1.0f}, 0, 1, 1, false);
         },
         same_by([](auto& p) { return p.Getliste_ecriture().GetCount(); }), true, true},
        {"IsPatch", [](t_ImageBase& p) { p.SetIsPatch(true); },
         same_by([](auto& p) { return p.GetIsPatch(); }), true, false},
        {"split zone",
         [](t_ImageBase& p) {
             // The reference is read only while the flag is set. A copy that loses the flag
             // therefore reads as null and counts as different, even if it kept the reference.
             p.SetPanneauZoneRefendue(true);
             p.SetRefZoneRefendue(&zone);
         },
         same_by([](auto& p) { return p.GetPanneauZoneRefendue() ? p.GetRefZoneRefendue() : nullptr; }), true,
         false},
        {"double overlaps",
         [](t_ImageBase& p) {
             p.SetDoubleRecouLongueur(1.0f);
             p.SetDoubleRecouLargeur(2.0f);
             p.SetDoubleRecou2Longueur(3.0f);
             p.SetDoubleRecou2Largeur(4.0f);
         },
         same_by([](auto& p) {
             return std::vector<float>{p.GetDoubleRecouLongueur(), p.GetDoubleRecouLargeur(),
                                       p.GetDoubleRecou2Longueur(), p.GetDoubleRecou2Largeur()};
         }),
         true, false},
        {"take-ups",
         [](t_ImageBase& p) {
             // The ten take-up settings get the values 1 to 10, so that a copy exchanging start
             // and end, or bottom and top, cannot pass.
             p.SetTakeUpValue_Bas_StartPt(1.0f);
             p.SetTakeUpDistance_Bas_StartPt(2.0f);
             p.SetTakeUpValue_Haut_StartPt(3.0f);
             p.SetTakeUpDistance_Haut_StartPt(4.0f);
             p.SetTakeUpValue_Bas_EndPt(5.0f);
             p.SetTakeUpDistance_Bas_EndPt(6.0f);
             p.SetTakeUpValue_Haut_EndPt(7.0f);
             p.SetTakeUpDistance_Haut_EndPt(8.0f);
             p.SetTakeUpRecouIni_Bas(9.0f);
             p.SetTakeUpRecouIni_Haut(10.0f);
         },
         same_by([](auto& p) {
             return std::vector<float>{p.GetTakeUpValue_Bas_StartPt(),  p.GetTakeUpDistance_Bas_StartPt(),
                                       p.GetTakeUpValue_Haut_StartPt(), p.GetTakeUpDistance_Haut_StartPt(),
                                       p.GetTakeUpValue_Bas_EndPt(),    p.GetTakeUpDistance_Bas_EndPt(),
                                       p.GetTakeUpValue_Haut_EndPt(),   p.GetTakeUpDistance_Haut_EndPt(),
                                       p.GetTakeUpRecouIni_Bas(),       p.GetTakeUpRecouIni_Haut()};
         }),
         true, false},
    };
}

// Runs each row on fresh panels, so that no setting leaks from one case to the next. A field meant
// to stay behind must still differ from the source afterwards.
TEST(ImageBaseCopy, CopieAndTransfererCarryTheirOwnFields) {
    for (const FieldCase& c : field_cases()) {
        SCOPED_TRACE(c.name);
        t_ImageBase source;
        c.set(source);
        // Without this check a setter that does nothing would leave source, copy and default
        // alike, and the rows expecting a carried field would pass without proving anything.
        ASSERT_FALSE(c.same(source, t_ImageBase())) << "the case must move the field off its default";

        const std::unique_ptr<t_ImageBase> copy = t_ImageBase::copie(source, true);
        EXPECT_EQ(c.same(*copy, source), c.byCopie) << "copie";

        t_ImageBase target;
        target.Transferer(source);
        EXPECT_EQ(c.same(target, source), c.byTransferer) << "Transferer";
    }
}

TEST(ImageBaseCopy, CopiesAreDeepAndTheCopyMeasuresAgain) {
    // A shape that measures a developed length, as the Bezier-edged panel does.
    struct Measured : t_ImageBase {
        // Lets the source report a length of 7, which a plain t_ImageBase does not, so that a
        // value found in the copy can only have come from the source.
        float GetLdev() const override { return 7.0f; }
    } source;
    source.Ajoute(kTipeOutline, kModeOrdinary, 1.0f, 1.0f);
    source.Getliste_ecriture().AjouterEcriture("N1", {1.0f, 1.0f}, 0, 1, 1, false);

    const std::unique_ptr<t_ImageBase> copy = t_ImageBase::copie(source, true);
    // The copy takes over the number measured by the source but marks it, and the area, as not
    // valid. Both are then due to be measured again by the copy, whose own type may measure
    // differently.
    EXPECT_EQ(PanelInside::ldev_value(*copy), 7.0f);
    EXPECT_FALSE(PanelInside::ldev_ok(*copy));
    EXPECT_FALSE(PanelInside::surface_ok(*copy));
    EXPECT_EQ(copy->GetLdev(), 0.0f); // a plain shape has none of its own

    // Changing the source after the copy proves that neither the points nor the text marks are
    // shared between the two.
    source.set_X(0, 5.0f);
    source.Getliste_ecriture().vider();
    EXPECT_EQ(copy->get_pointXY(0)[0], 1.0f);
    EXPECT_EQ(copy->Getliste_ecriture().GetCount(), 1);

    // Transferring a shape onto itself keeps everything.
    copy->Transferer(*copy);
    // If Transferer emptied its target before reading the source, a self-transfer would lose both
    // lists. The counts of 1 show that it does not.
    EXPECT_EQ(copy->GetCount(), 1);
    EXPECT_EQ(copy->Getliste_ecriture().GetCount(), 1);
}

// ---- normalisation ------------------------------------------------------------------------------

struct VerifiCase {
    const char* name;
    // Kinds and modes are written as plain numbers, and the case names tell their roles: 1 is an
    // outline point, 3 a trace point, 4 a mark, 8 a cut point, and 5, 6 and 9 are arc points. As a
    // mode, 1 is ordinary, 4 starts an arc and 5 ends an element.
    std::vector<std::pair<int32_t, int32_t>> before; // Tipe, Mode
    std::vector<std::pair<int32_t, int32_t>> after;
    // Number of outline points after Verifi. Arc points are left out: the sixth case has seven
    // points but counts 3 here and 2 internal ones, since its points of kinds 5 and 6 enter
    // neither figure.
    int32_t contour;
    int32_t interne;
};

// Each case isolates one rewriting rule. The kinds and modes of the neighbours decide the result,
// so the order of the points in a row matters as much as the points themselves.
TEST(ImageBaseVerifi, NormalisesKindsAndRolesAndCounts) {
    const std::vector<VerifiCase> cases = {
        {"an arc point first becomes a mark, its Mode kept",
         {{5, 5}, {1, 1}, {1, 1}, {1, 1}},
         {{4, 5}, {1, 1}, {1, 1}, {1, 1}},
         3,
         1},
        {"a trace point before a cut point ends the trace",
         {{1, 1}, {1, 1}, {1, 1}, {3, 1}, {3, 1}, {8, 1}, {8, 5}},
         {{1, 1}, {1, 1}, {1, 1}, {3, 1}, {3, 5}, {8, 1}, {8, 5}},
         3,
         4},
        {"two element ends in a row make the first an ordinary trace point",
         {{1, 1}, {1, 1}, {1, 1}, {4, 5}, {4, 5}},
         {{1, 1}, {1, 1}, {1, 1}, {3, 1}, {4, 5}},
         3,
         2},
        {"an arc start before a cut arc point is dropped",
         {{1, 1}, {1, 1}, {1, 1}, {8, 4}, {9, 1}, {8, 5}},
         {{1, 1}, {1, 1}, {1, 1}, {8, 1}, {9, 1}, {8, 5}},
         3,
         2},
        {"an arc start on the last point is dropped",
         {{1, 1}, {1, 1}, {1, 4}},
         {{1, 1}, {1, 1}, {1, 1}},
         3,
         0},
        {"outline and trace arcs get their starts, their points become ordinary",
         {{1, 1}, {5, 5}, {1, 1}, {1, 1}, {3, 1}, {6, 5}, {3, 1}},
         {{1, 4}, {5, 1}, {1, 1}, {1, 1}, {3, 4}, {6, 1}, {3, 5}},
         3,
         2},
        {"an outline point ends an element only as the last point",
         {{1, 5}, {2, 1}, {1, 5}},
         {{1, 1}, {2, 1}, {1, 5}},
         3,
         0},
    };
    for (const VerifiCase& c : cases) {
        SCOPED_TRACE(c.name);
        t_ImageBase panel;
        // All points are put at the origin. The results keep every one of them, so Verifi works on
        // kinds and modes alone and leaves the removal of coincident points to SuppDoublons.
        for (auto [tipe, mode] : c.before)
            panel.Ajoute(tipe, mode, 0.0f, 0.0f);
        panel.Verifi();
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const TypedPoint& p : kinds_of(panel))
            got.emplace_back(p.tipe, p.mode);
        EXPECT_EQ(got, c.after);
        EXPECT_EQ(panel.GetNpointsContour(), c.contour);
        EXPECT_EQ(panel.GetNpointsInterne(), c.interne);
    }
}

TEST(ImageBaseVerifi, EmptyShapeStaysEmptyWithNoCounts) {
    t_ImageBase panel;
    // Stale counts are planted first, so that the zeros read below must come from Verifi and not
    // from the defaults. The centre of an empty shape is also expected to be the origin, rather
    // than the outcome of a division by zero points.
    PanelInside::set_counts(panel, 10, 4, 2);
    panel.Verifi();
    EXPECT_EQ(panel.GetCount(), 0);
    EXPECT_EQ(panel.GetNpointsContour(), 0);
    EXPECT_EQ(panel.GetNpointsInterne(), 0);
    EXPECT_THAT(panel.Getcentre(), NearVec(t_vect2{0.0f, 0.0f}, 0.0));
}

// Points 1 and 5 lie within the threshold of their predecessors and share their kind, so they go.
// Point 3 is just as close to point 2 but is a trace point, so it stays. The old indices 0 to 5
// therefore map to 0, 0, 1, 2, 3, 3, and an index on a removed point moves to the one that
// absorbed it.
TEST(ImageBaseSuppDoublons, MergesCloseNeighboursOfOneKindAndFollowsTheIndices) {
    auto panel = panel_of({{kTipeOutline, kModeElementEnd, 0.0f, 0.0f},
                           {kTipeOutline, kModeOrdinary, 0.000009f, 0.0f},
                           {kTipeOutline, kModeOrdinary, 1.0f, 0.0f},
                           {kTipeTrace, kModeOrdinary, 1.0f, 0.000009f},
                           {kTipeOutline, kModeOrdinary, 0.0f, 1.0f},
                           {kTipeOutline, kModeOrdinary, 0.000001f, 1.0f}});
    // Under that mapping the corners 1, 2, 0, 3, 4, 5 become 0, 1, 0, 2, 3, 3. The caller's own
    // list 1, 3, 0, 5 becomes 0, 2, 0, 3 in the same way.
    panel->Setpoints_coutures({1, 2, 0, 3, 4, 5});
    panel->SetIdDroitFil1(1);
    panel->SetIdDroitFil2(2);
    panel->SetindicePosMarquage(0);
    panel->SetindiceDirMarquage2(4);
    t_liste_indice followed;
    for (int32_t v : {1, 3, 0, 5})
        followed.ajouter(v);

    panel->SuppDoublons(&followed, 1e-5f);

    EXPECT_THAT(xs_of(*panel), ElementsAre(0.0f, 1.0f, 1.0f, 0.0f));
    // The point that absorbs a neighbour loses its element end and becomes ordinary.
    EXPECT_EQ(panel->get_element(0).Mode, kModeOrdinary);
    EXPECT_EQ(panel->get_element(2).Tipe, kTipeTrace);
    EXPECT_EQ(panel->Getpoints_coutures(), (t_indice_points_coutures{0, 1, 0, 2, 3, 3}));
    EXPECT_EQ(panel->GetIdDroitFil1(), 0);
    EXPECT_EQ(panel->GetIdDroitFil2(), 1);
    // An index left at -1 names no point and must not be shifted by the removals.
    EXPECT_EQ(panel->GetIdDroitFil3(), -1);
    EXPECT_EQ(panel->GetindicePosMarquage(), 0);
    EXPECT_EQ(panel->GetindiceDirMarquage(), -1);
    EXPECT_EQ(panel->GetindiceDirMarquage2(), 3);
    EXPECT_THAT(values_of(followed), ElementsAre(0, 2, 0, 3));
}

TEST(ImageBaseSuppDoublons, TheLastAndTheFirstPointNeverMerge) {
    auto panel = panel_of({{kTipeOutline, kModeOrdinary, 0.0f, 0.0f},
                           {kTipeOutline, kModeOrdinary, 1.0f, 0.0f},
                           {kTipeOutline, kModeOrdinary, 1.0f, 1.0f},
                           {kTipeOutline, kModeOrdinary, 0.0f, 0.0f}});
    // Points 3 and 0 coincide, but only neighbours along the list are compared, so a closed
    // outline keeps its closing point. The call also shows that a null list of followed indices is
    // accepted.
    panel->SuppDoublons(nullptr, 1e-5f);
    EXPECT_EQ(panel->GetCount(), 4);
}

// The indices a removal follows, read and written through the panel's accessors.
struct FollowedIndices {
    t_indice_points_coutures seams;
    // Eight indices in a fixed order: the four grain indices, then position and direction of the
    // first marking, then of the second. followed_of writes this order and set_followed reads it
    // back, so the two must change together.
    std::vector<int32_t> others;
};

FollowedIndices followed_of(const t_ImageBase& p_panel) {
    return {p_panel.Getpoints_coutures(),
            {p_panel.GetIdDroitFil1(), p_panel.GetIdDroitFil2(), p_panel.GetIdDroitFil3(),
             p_panel.GetIdDroitFil4(), p_panel.GetindicePosMarquage(), p_panel.GetindiceDirMarquage(),
             p_panel.GetindicePosMarquage2(), p_panel.GetindiceDirMarquage2()}};
}

// Expects all eight entries of others to be present, since they are read by position without a
// check on the size.
void set_followed(t_ImageBase& p_panel, const FollowedIndices& p_indices) {
    p_panel.Setpoints_coutures(p_indices.seams);
    const std::vector<int32_t>& o = p_indices.others;
    p_panel.SetIdDroitFil1(o[0]);
    p_panel.SetIdDroitFil2(o[1]);
    p_panel.SetIdDroitFil3(o[2]);
    p_panel.SetIdDroitFil4(o[3]);
    p_panel.SetindicePosMarquage(o[4]);
    p_panel.SetindiceDirMarquage(o[5]);
    p_panel.SetindicePosMarquage2(o[6]);
    p_panel.SetindiceDirMarquage2(o[7]);
}

// SuppDoublons as it was: the points after a removed one moved down at each removal, and every
// followed index at or after it went down by one.
void reference_supp_doublons(t_ImageBase& p_panel, t_liste_indice* p_suivis, float p_seuil) {
    for (int32_t i = 0; i < p_panel.GetCount(); ++i) {
        // Stays on the same point until its successor is no longer a duplicate. Each candidate is
        // compared with the surviving point and not with the one just removed, so a slowly
        // drifting run stops merging once it has moved a full threshold away.
        while (i + 1 < p_panel.GetCount()) {
            const t_pointQuorsel a = p_panel.get_element(i);
            const t_pointQuorsel b = p_panel.get_element(i + 1);
            // The comparison is strict and made on each axis separately: a point exactly one
            // threshold away is kept, and closeness on one axis alone is not enough.
            if (!(std::fabs(b.X - a.X) < p_seuil && std::fabs(b.Y - a.Y) < p_seuil && b.Tipe == a.Tipe))
                break;
            if (a.Mode == kModeElementEnd)
                p_panel.set_mode(i, kModeOrdinary);
            const int32_t removed = i + 1;
            p_panel.Supprime(removed);
            FollowedIndices f = followed_of(p_panel);
            // An index equal to the removed one drops to i, the surviving point. Smaller ones, -1
            // included, stay as they are, and indices beyond the last point move down too.
            for (int32_t* index : {&f.seams.point1_bas, &f.seams.point2_bas, &f.seams.point1_haut,
                                   &f.seams.point2_haut, &f.seams.pointmid_bas, &f.seams.pointmid_haut})
                *index -= *index >= removed ? 1 : 0;
            for (int32_t& index : f.others)
                index -= index >= removed ? 1 : 0;
            // Written back after each removal, because the next turn of the loop starts again from
            // the values held by the panel.
            set_followed(p_panel, f);
            // The caller's list is changed in place by the same rule, and is skipped when none was
            // given.
            if (p_suivis != nullptr)
                for (int32_t& index : p_suivis->Elements())
                    index -= index >= removed ? 1 : 0;
        }
    }
}

TEST(ImageBaseSuppDoublons, SameAsRemovingOnePointAtATime) {
    // Runs of points within the threshold, exactly at it or a hair inside, of one kind or two,
    // some ending an element; followed indices anywhere, outside the points included.
    std::mt19937 random(231);
    const auto uniform = [&](int32_t a, int32_t b) {
        return std::uniform_int_distribution<int32_t>(a, b)(random);
    };
    // A power of two is exact in a float, and adding it to the small whole coordinates used here
    // is exact as well. Points placed exactly at the threshold are therefore really at it, and
    // test the strict comparison.
    constexpr float kSeuil = 1.0f / 1024.0f;
    for (int32_t round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int32_t n = uniform(0, 60);
        std::vector<TypedPoint> points;
        for (int32_t k = 0; k < n; ++k) {
            TypedPoint p{uniform(0, 4) == 0 ? kTipeTrace : kTipeOutline,
                         uniform(0, 2) == 0 ? kModeElementEnd : kModeOrdinary, float(uniform(0, 3)),
                         float(uniform(0, 3))};
            // About two points in three are placed next to their predecessor, which makes runs of
            // duplicates frequent. The rest fall on a coarse grid of whole numbers and may
            // coincide by chance.
            if (!points.empty() && uniform(0, 2) != 0) {
                const TypedPoint& last = points.back();
                // The five offsets cover coincident, exactly at the threshold, one float step
                // below it, well inside, and inside on the negative side, where the absolute value
                // matters. X and Y draw theirs independently, so some pairs are close on one axis
                // only.
                const float offsets[] = {0.0f, kSeuil, std::nextafter(kSeuil, 0.0f), kSeuil / 2, -kSeuil / 4};
                p.x = last.x + offsets[uniform(0, 4)];
                p.y = last.y + offsets[uniform(0, 4)];
            }
            points.push_back(p);
        }
        // Builds a new panel from the same points at each call, so that both methods start from
        // equal data without relying on copie.
        const auto make = [&] {
            auto panel = std::make_unique<t_ImageBase>();
            for (const TypedPoint& p : points)
                panel->Ajoute(p.tipe, p.mode, p.x, p.y);
            return panel;
        };
        FollowedIndices f;
        // The range runs from -1 to n + 2, so some indices name no point. Both methods must treat
        // these alike too.
        f.seams = {uniform(-1, n + 2), uniform(-1, n + 2), uniform(-1, n + 2),
                   uniform(-1, n + 2), uniform(-1, n + 2), uniform(-1, n + 2)};
        for (int32_t k = 0; k < 8; ++k)
            f.others.push_back(uniform(-1, n + 2));
        t_liste_indice suivisNow;
        for (int32_t k = uniform(0, 10); k > 0; --k)
            suivisNow.ajouter(uniform(-2, n + 3));
        // Copied before either method runs, since both change their list in place.
        t_liste_indice suivisBefore(suivisNow);
        auto now = make();
        auto before = make();
        set_followed(*now, f);
        set_followed(*before, f);
        // Every third round passes no list. The two calls must use the same condition, otherwise
        // the lists compared at the end would have been treated differently.
        now->SuppDoublons(round % 3 == 0 ? nullptr : &suivisNow, kSeuil);
        reference_supp_doublons(*before, round % 3 == 0 ? nullptr : &suivisBefore, kSeuil);
        // Stops the test on a mismatch, since the loop below indexes both panels up to the count
        // of the first.
        ASSERT_EQ(now->GetCount(), before->GetCount());
        for (int32_t i = 0; i < now->GetCount(); ++i) {
            const t_pointQuorsel a = now->get_element(i);
            const t_pointQuorsel b = before->get_element(i);
            // Exact equality is intended: a removal drops points but never moves or averages the
            // ones that stay.
            EXPECT_EQ(a.X, b.X);
            EXPECT_EQ(a.Y, b.Y);
            EXPECT_EQ(a.Tipe, b.Tipe);
            EXPECT_EQ(a.Mode, b.Mode);
        }
        EXPECT_EQ(followed_of(*now).seams, followed_of(*before).seams);
        EXPECT_EQ(followed_of(*now).others, followed_of(*before).others);
        EXPECT_EQ(values_of(suivisNow), values_of(suivisBefore));
    }
}

// The two points already present keep their places and the triangle follows at indices 2 to 4, so
// the call adds to a shape and does not reset it.
TEST(ImageBaseShape, InitialiseLaizeAppendsTheDefaultTriangle) {
    auto panel =
        panel_of({{kTipeMark, kModeElementEnd, 5.0f, 5.0f}, {kTipeMark, kModeElementEnd, 6.0f, 6.0f}});
    panel->initialiseLaize();
    ASSERT_EQ(panel->GetCount(), 5);
    const std::vector<t_vect2> triangle = {{0.0f, 1.0f}, {1.0f, -0.5f}, {-1.0f, -0.5f}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_THAT(panel->get_pointXY(2 + i), NearVec(triangle[size_t(i)], 0.0));
        EXPECT_EQ(panel->get_element(2 + i).Tipe, kTipeOutline);
        EXPECT_EQ(panel->get_element(2 + i).Mode, kModeOrdinary);
    }
}

// ---- transforms ---------------------------------------------------------------------------------

struct ImageBaseTransformCase {
    const char* name;
    // Applied to a panel whose first two points are (0, 0) and (0, 2), which fixes the direction
    // that Rotation2pts works from.
    std::function<void(t_ImageBase&)> apply;
    t_vect2 from;
    t_vect2 to;
    t_vect2 mark; // where the text mark at (1, 0) goes
};

// Translation, RotationAngle and Rotation2pts carry the text marks along, while the other
// transforms move the points only. A change that made them all behave alike would break the
// placement expected here.
TEST(ImageBaseTransforms, MovePointsAndOnlySomeTextMarks) {
    const t_vect2 markStays{1.0f, 0.0f};
    // Translation subtracts its arguments: (2, 3) goes to (0, 0) and the mark at (1, 0) to (-1,
    // -3). The mirrors on an axis at 1 send a coordinate v to 2 - v, so 3 becomes -1. In
    // ChangeEchelle the case of the letter selects the axis: 'X' scales X, but 'x' scales Y.
    const std::vector<ImageBaseTransformCase> cases = {
        {"Translation",
         [](t_ImageBase& p) { p.Translation(2.0f, 3.0f); },
         {2.0f, 3.0f},
         {0.0f, 0.0f},
         {-1.0f, -3.0f}},
        {"Translation of the origin",
         [](t_ImageBase& p) { p.Translation(2.0f, 3.0f); },
         {0.0f, 0.0f},
         {-2.0f, -3.0f},
         {-1.0f, -3.0f}},
        {"RotationAngle turns clockwise",
         [](t_ImageBase& p) { p.RotationAngle(kPiImageBase / 2); },
         {1.0f, 0.0f},
         {0.0f, -1.0f},
         {0.0f, -1.0f}},
        {"Rotation2pts",
         [](t_ImageBase& p) { p.Rotation2pts(0, 1); },
         {0.0f, 2.0f},
         {2.0f, 0.0f},
         {0.0f, -1.0f}},
        {"RotationHoriz",
         [](t_ImageBase& p) {
             // The direction from (1, 1) to (1, 2) points up and is turned onto the X axis about
             // the first point. A point 2 above that centre, (1, 3), therefore ends 2 to its
             // right, at (3, 1).
             p.RotationHoriz({1.0f, 1.0f}, {1.0f, 2.0f});
         },
         {1.0f, 3.0f},
         {3.0f, 1.0f},
         markStays},
        {"Rotation3pts",
         [](t_ImageBase& p) {
             // Turns about the first point by the angle that leads from the second to the third,
             // here a quarter turn anticlockwise, so (2, 0) goes to (0, 2).
             p.Rotation3pts({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f});
         },
         {2.0f, 0.0f},
         {0.0f, 2.0f},
         markStays},
        {"SymetrieAxeX2",
         [](t_ImageBase& p) { p.SymetrieAxeX2(1.0f); },
         {2.0f, 3.0f},
         {2.0f, -1.0f},
         markStays},
        {"SymetrieAxeY2",
         [](t_ImageBase& p) { p.SymetrieAxeY2(1.0f); },
         {3.0f, 2.0f},
         {-1.0f, 2.0f},
         markStays},
        {"SymetrieX", [](t_ImageBase& p) { p.SymetrieX(); }, {1.0f, 2.0f}, {1.0f, -2.0f}, markStays},
        {"SymetrieY", [](t_ImageBase& p) { p.SymetrieY(); }, {1.0f, 2.0f}, {-1.0f, 2.0f}, markStays},
        {"ChangeEchelle X",
         [](t_ImageBase& p) { p.ChangeEchelle('X', 2.0f); },
         {1.0f, 2.0f},
         {2.0f, 2.0f},
         markStays},
        {"ChangeEchelle x scales Y",
         [](t_ImageBase& p) { p.ChangeEchelle('x', 2.0f); },
         {1.0f, 2.0f},
         {1.0f, 4.0f},
         markStays},
        {"ChangeEchelleXY",
         [](t_ImageBase& p) { p.ChangeEchelleXY(2.0f); },
         {1.0f, 2.0f},
         {2.0f, 4.0f},
         markStays},
    };
    for (const ImageBaseTransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Points 0 and 1 give Rotation2pts its direction (0, 0) -> (0, 2); point 2 is the one followed.
        auto panel = panel_of({{kTipeOutline, kModeOrdinary, 0.0f, 0.0f},
                               {kTipeOutline, kModeOrdinary, 0.0f, 2.0f},
                               {kTipeTrace, kModeElementEnd, c.from[0], c.from[1]}});
        // The mark starts away from the origin, so that a rotation about the origin moves it
        // visibly.
        panel->Getliste_ecriture().AjouterEcriture("A", {1.0f, 0.0f}, 0.0f, 1.0f, 1.0f, false);
        c.apply(*panel);
        EXPECT_THAT(panel->get_pointXY(2), NearVec(c.to, 1e-6));
        EXPECT_THAT(panel->Getliste_ecriture().get_ecriture(0).E_position, NearVec(c.mark, 1e-6));
    }
}

// Two coincident points give no direction, so there is no angle to turn by. The tolerance of 0
// demands that the shape is left untouched, not merely turned by a tiny amount.
TEST(ImageBaseTransforms, Rotation2ptsOnCoincidentPointsLeavesTheShape) {
    auto panel = panel_of({{kTipeOutline, kModeOrdinary, 1.0f, 1.0f},
                           {kTipeOutline, kModeOrdinary, 1.0f, 1.0f},
                           {kTipeOutline, kModeOrdinary, 3.0f, 1.0f}});
    panel->Rotation2pts(0, 1);
    EXPECT_THAT(panel->get_pointXY(2), NearVec(t_vect2{3.0f, 1.0f}, 0.0));
}

// ---- selection and view -------------------------------------------------------------------------

TEST(ImageBaseSelection, DeletesTheSelectedPointsUnlessTooFewRemain) {
    auto five = panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}});
    for (int32_t v : {0, 1, 2})
        PanelInside::selection(*five).ajouter(v);
    // Removing three of five points would leave two, so the whole request is refused: no point
    // goes, and the selection stays as it was.
    five->Supprimer_Pt_Select();
    EXPECT_EQ(five->GetCount(), 5);
    EXPECT_EQ(PanelInside::selection(*five).GetCount(), 3);

    auto six = panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}, {1, 1, 5, 0}});
    // Selected in descending order to show that the result does not depend on the order of
    // selection. Four points remain, which is enough, and the selection is emptied after the
    // deletion.
    for (int32_t v : {4, 1})
        PanelInside::selection(*six).ajouter(v);
    six->Supprimer_Pt_Select();
    EXPECT_THAT(xs_of(*six), ElementsAre(0.0f, 2.0f, 3.0f, 5.0f));
    EXPECT_EQ(PanelInside::selection(*six).GetCount(), 0);

    // Later indices follow the deletions: 1, then the point that was at 3; 9 names no point.
    auto again =
        panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}, {1, 1, 5, 0}});
    for (int32_t v : {1, 3, 9})
        PanelInside::selection(*again).ajouter(v);
    again->Supprimer_Pt_Select();
    EXPECT_THAT(xs_of(*again), ElementsAre(0.0f, 2.0f, 4.0f, 5.0f));

    // A point selected twice counts and goes once; the point after it stays.
    auto twice =
        panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 4, 0}, {1, 1, 5, 0}});
    // Counting the four entries as four points would leave only two of six, a remainder refused in
    // the first case above. Counted once each, they leave four points and the deletion goes ahead.
    for (int32_t v : {3, 3, 1, 1})
        PanelInside::selection(*twice).ajouter(v);
    twice->Supprimer_Pt_Select();
    EXPECT_THAT(xs_of(*twice), ElementsAre(0.0f, 2.0f, 4.0f, 5.0f));
}

TEST(ImageBaseView, TheEditorGetsTheFrameEnlargedAboutItsCentre) {
    struct Editor : t_editeur_2d {
        std::vector<float> frame;
        // Records the last frame received, in the order lowest X, highest X, lowest Y, highest Y.
        void ShowFrame(float a, float b, float c, float d) override { frame = {a, b, c, d}; }
    } editor;
    auto panel = rectangle_panel(4.0f, 2.0f);
    panel->InitCadreVue(); // no editor: nothing to tell
    panel->Setediteur(&editor);
    panel->InitDessin();
    // Each side moves outwards by 5 percent of the extent: 0.2 for the width of 4 and 0.1 for the
    // height of 2.
    EXPECT_THAT(editor.frame, NearVec(std::vector<float>{-0.2f, 4.2f, -0.1f, 2.1f}, 1e-6));
}

// ---- measures -----------------------------------------------------------------------------------

TEST(ImageBaseMeasures, FramesOfAnEmptyAndOfAFilledShape) {
    t_ImageBase empty;
    const t_cadre e = empty.Getcadre();
    // With no points the limits stay inverted, lowest above highest, so the width and height come
    // out as -2e10. A caller can recognise an empty shape by the negative size and must not use it
    // as a real one.
    EXPECT_EQ(e.minX, 1e10f);
    EXPECT_EQ(e.minY, 1e10f);
    EXPECT_EQ(e.MaxX, -1e10f);
    EXPECT_EQ(e.MaxY, -1e10f);
    EXPECT_EQ(e.largeur, -2e10f);
    EXPECT_EQ(e.hauteur, -2e10f);

    auto panel = rectangle_panel(4.0f, 2.0f);
    // The mark lies outside the rectangle on the left and above, so it stretches the frame to X
    // from -1 to 4 and Y from 0 to 3, which gives 5 by 3.
    panel->Ajoute(kTipeMark, kModeElementEnd, -1.0f, 3.0f);
    const t_cadre c = panel->GetcadreAvecElemsInternes();
    EXPECT_EQ(std::vector<float>({c.minX, c.MaxX, c.minY, c.MaxY, c.largeur, c.hauteur}),
              std::vector<float>({-1.0f, 4.0f, 0.0f, 3.0f, 5.0f, 3.0f}));
}

// The expected index is that of the last outline point before an internal kind follows: 3 for 1,
// 2, 5, 1, 3, 3, where kinds 2 and 5 belong to the outline. With no such change it is the last
// point, even for 3, 3, where the answer is 1. An empty shape gives 0, which is then not a usable
// index.
TEST(ImageBaseMeasures, DerPtContourEndsTheLeadingOutlineRun) {
    const std::vector<std::pair<std::vector<int32_t>, int32_t>> cases = {
        {{}, 0}, {{1, 2, 5, 1, 3, 3}, 3}, {{1, 1, 1}, 2}, {{3, 3}, 1}, {{3, 1, 1, 4}, 2}};
    for (const auto& [tipes, last] : cases) {
        t_ImageBase panel;
        for (int32_t t : tipes)
            panel.Ajoute(t, kModeOrdinary, 0.0f, 0.0f);
        EXPECT_EQ(panel.DerPtContour(), last) << ::testing::PrintToString(tipes);
    }
}

TEST(ImageBaseMeasures, CentreAndBarycentre) {
    auto square = rectangle_panel(1.0f, 1.0f);
    EXPECT_THAT(square->Barycentre(), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));
    // An internal point after the outline takes no part in its area.
    square->Ajoute(kTipeMark, kModeElementEnd, 5.0f, 5.0f);
    EXPECT_THAT(square->Barycentre(), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));
    // Getcentre ignores the mark as well: averaging it in would pull the centre of the square away
    // from (0.5, 0.5).
    EXPECT_THAT(square->Getcentre(), NearVec(t_vect2{0.5f, 0.5f}, 1e-6));

    // Area-weighted, not the mean of the corners: a triangle with a crowded side.
    auto triangle = panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {1, 1, 3, 0}, {1, 1, 0, 3}});
    EXPECT_THAT(triangle->Barycentre(), NearVec(t_vect2{1.0f, 1.0f}, 1e-6));
    EXPECT_THAT(triangle->Getcentre(), NearVec(t_vect2{1.2f, 0.6f}, 1e-6));

    // Shapes without area cannot be weighted by it. Two points give their midpoint and three in a
    // line give (1, 0), the mean of the points in both cases.
    auto two = panel_of({{1, 1, 0, 0}, {1, 1, 2, 4}});
    EXPECT_THAT(two->Barycentre(), NearVec(t_vect2{1.0f, 2.0f}, 1e-6));
    auto flat = panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}});
    EXPECT_THAT(flat->Barycentre(), NearVec(t_vect2{1.0f, 0.0f}, 1e-6));
}

// The width is measured across the grain. On a 4 by 2 rectangle it is 2 with the grain along the
// long side, and 4 once the offset has turned the grain by a quarter turn. The direction is a unit
// vector, and the offset turns it anticlockwise.
TEST(ImageBaseMeasures, GrainWidthsAndDirection) {
    auto panel = rectangle_panel(4.0f, 2.0f);
    EXPECT_FLOAT_EQ(panel->LargeurDroitFil(), 2.0f);
    EXPECT_THAT(panel->GetVecDroitFil_WithIndices(0, 1), NearVec(t_vect2{1.0f, 0.0f}, 1e-7));
    panel->SetOffsetAngleDroitFil(kPiImageBase / 2);
    EXPECT_FLOAT_EQ(panel->LargeurDroitFil(), 4.0f);
    EXPECT_THAT(panel->GetVecDroitFil_WithIndices(0, 1), NearVec(t_vect2{0.0f, 1.0f}, 1e-7));
    // The grain from corner 3 to corner 2 runs along the top side: the width is the height.
    panel->SetOffsetAngleDroitFil(0.0f);
    EXPECT_FLOAT_EQ(panel->LargeurDroitFil_WithIndices(3, 2), 2.0f);
}

TEST(ImageBaseMeasures, MaxAndRadialWidthsAndTheCutterUnit) {
    auto one = panel_of({{1, 1, 3, 3}});
    // A single point has no extent, yet the result is a small positive floor and not zero, while
    // the radial width of the same shape is exactly 0.
    EXPECT_FLOAT_EQ(one->MaxLargeur(), 1e-5f);
    EXPECT_EQ(one->LargeurPourRadial(), 0.0f);

    auto rect = rectangle_panel(4.0f, 3.0f);
    // The largest distance between points is the diagonal, with 3 and 4 as sides and 5 as its
    // length.
    EXPECT_FLOAT_EQ(rect->MaxLargeur(), 5.0f);

    // Seen from point 0, the pair (1, 0), (0, 1) sweeps a right angle at mean radius 1; the pairs
    // with point 0 itself count nothing.
    auto fan = panel_of({{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}});
    // The result matches the radius times the sine of the swept angle, 1 * 1. An arc length would
    // give about 1.57.
    EXPECT_FLOAT_EQ(fan->LargeurPourRadial(), 1.0f);

    auto span = panel_of({{1, 1, -2, 0}, {1, 1, 8, 3}});
    // The unit is stored by this call and then read back with Getunite, so the call must come
    // first. The shape measures 10 by 3.
    span->Calcul_Unite();
    EXPECT_EQ(span->Getunite(), 4);
}

TEST(ImageBaseMeasures, PanelFrameToSailFrame) {
    t_ImageBase panel;
    panel.Setorigine_RepVoile({10.0f, 0.0f});
    panel.Setangle_RepVoile(kPiImageBase / 2);
    // The point is turned first and shifted afterwards: (1, 0) becomes (0, 1) and then (10, 1).
    // Shifting first would give (11, 0) and, after the turn, (0, 11).
    EXPECT_THAT(panel.RepereLaizeToRepereVoile({1.0f, 0.0f}), NearVec(t_vect2{10.0f, 1.0f}, 1e-6));
}

TEST(ImageBaseMeasures, TheAreaCacheFollowsTheCalculation) {
    struct Counted : t_ImageBase {
        // Mutable because CalcSurface is const, and the override has to count how often it runs.
        mutable int calls = 0;
        float CalcSurface() const override {
            ++calls;
            // Returning the number of points gives an area that changes with each Ajoute, so a
            // stale cached value cannot be mistaken for a fresh one.
            return float(GetCount());
        }
    } panel;
    panel.Ajoute(kTipeOutline, kModeOrdinary, 0.0f, 0.0f);
    EXPECT_EQ(panel.GetSurface(), 1.0f);
    EXPECT_EQ(panel.GetSurface(), 1.0f);
    // The second GetSurface is answered from the cache without another calculation.
    EXPECT_EQ(panel.calls, 1);
    panel.Ajoute(kTipeOutline, kModeOrdinary, 1.0f, 0.0f);
    EXPECT_EQ(panel.GetSurface(), 2.0f);
    // Ajoute has made the cached area invalid, so exactly one further calculation takes place.
    EXPECT_EQ(panel.calls, 2);
}

// ---- panel list ---------------------------------------------------------------------------------

TEST(ImageBaseList, OwnsCopiesAndAnswersNoneOutside) {
    t_liste_ImageBase list;
    EXPECT_EQ(list.get_element(0), nullptr);
    auto panel = rectangle_panel(4.0f, 2.0f);
    panel->Setidentificateur("P1");
    // An index at or past the end appends, so the second call, which asks for index 4, fills index
    // 1.
    list.set_element(list.GetCount(), *panel);
    list.set_element(list.GetCount() + 3, *panel);
    // The list holds its own copies: the stored panel still reads 4 after the original is changed
    // to 9.
    panel->set_X(1, 9.0f);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(0)->get_pointXY(1)[0], 4.0f);
    EXPECT_EQ(list.get_element(1)->Getidentificateur(), "P1");
    // Indices outside the list, negative ones included, answer null, so the result of get_element
    // needs a check before use.
    EXPECT_EQ(list.get_element(-1), nullptr);
    EXPECT_EQ(list.get_element(2), nullptr);

    panel->Setidentificateur("P2");
    // Replacing an element leaves the count at 2 and takes a new copy, this time with the changed
    // X of 9.
    list.set_element(0, *panel);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(0)->Getidentificateur(), "P2");
    EXPECT_EQ(list.get_element(0)->get_pointXY(1)[0], 9.0f);
}

} // namespace
} // namespace tv
