// The measurement-rule tooltip over an engine made by hand: which rule it selects, the colours,
// tags and titles of what it draws, the comments it gathers, the labels, the caption, and how it
// hides.
#include "view/windows/form_tooltip_gauge.h"

#include "boat/voile_sk_fixtures.h"

#include "view/drawing2d/graphic_editor32.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tv {
namespace {

// An engine whose rules select fixed curves and points.
class HandGauge : public IGaugeDisplay {
public:
    // The numbers are positions in f_curves and f_points. A position may stand twice in one rule
    // and is then selected twice.
    struct Rule {
        std::string name;
        std::vector<int32_t> curves;
        std::vector<int32_t> points;
    };

    // An index outside the vector gives null. The pointer goes into f_curves, so a later AddCurve
    // may invalidate it; the fixture adds its curves in SetUp, before the window draws.
    const t_markageCourbe* GetmarkageCourbe(int32_t p_indice) const override {
        return p_indice >= 0 && p_indice < int32_t(f_curves.size()) ? &f_curves[size_t(p_indice)] : nullptr;
    }
    const t_markagePoint* GetmarkagePoint(int32_t p_indice) const override {
        return p_indice >= 0 && p_indice < int32_t(f_points.size()) ? &f_points[size_t(p_indice)] : nullptr;
    }
    const t_liste_indice& GetindicesCourbesSelectionnes() const override { return f_selectedCurves; }
    const t_liste_indice& GetindicesPointsSelectionnes() const override { return f_selectedPoints; }
    const TStringList& GetnomsPolygoneUsedForGauge() const override { return f_names; }
    const TStringList& GetnomsPointsUsedForGauge() const override { return f_pointNames; }
    void updateWithVoileSk(t_VoileSk*) override {}
    bool RetournePoint(const std::string&, t_vect3&) override { return false; }
    bool RetourneValeurGauge(const std::string&, t_valeurGauge&) override { return false; }
    void CheckIfMRuleInBounds(const std::string&, t_TypeMesure, std::string&, double) override {}
    t_plan_de_coupe* GetplanDeCoupeTempRef() const override { return f_plan; }
    std::string GetfilePathGauge() const override { return f_path; }
    // Logs the call, then rebuilds both selections from nothing, so the curves of an earlier rule
    // don't linger. Curves and points are appended in rule order and duplicates are kept: a rule
    // {8, 8} selects curve 8 twice, which leaves the merging to the window.
    void setListIndexJaugeSelectedForView(const t_liste_indice& p_indices, bool p_avecSousActions) override {
        // The log keeps the rule index when exactly one is asked for, and -1 for none or several.
        f_selectionCalls.push_back({p_indices.GetCount() == 1 ? p_indices.Items(0) : -1, p_avecSousActions});
        f_selectedCurves.vider();
        f_selectedPoints.vider();
        for (int32_t k = 0; k < p_indices.GetCount(); ++k) {
            // at() throws on an index with no rule, so a wrong lookup in the window fails the test
            // instead of reading past the end.
            const Rule& rule = f_rules.at(size_t(p_indices.Items(k)));
            for (int32_t c : rule.curves)
                f_selectedCurves.ajouter(c);
            for (int32_t p : rule.points)
                f_selectedPoints.ajouter(p);
        }
    }

    // f_names and f_rules grow together, so the position of a name in the list is also the index
    // of its rule. The name is copied first because the move empties p_rule.
    void AddRule(Rule p_rule) {
        f_names.Add(p_rule.name);
        f_rules.push_back(std::move(p_rule));
    }
    // A drawn curve along the 3D points.
    int32_t AddCurve(const std::string& p_name, const std::vector<t_vect3>& p_points, int32_t p_colour = 0,
                     const std::string& p_comment = {}) {
        t_markageCourbe curve;
        curve.Nom = p_name;
        curve.Dessiner = true;
        curve.Color = p_colour;
        curve.Comment = p_comment;
        // The polygon exists even when p_points is empty, so an undrawn curve has an empty polygon
        // and not a null one.
        curve.Polygone = std::make_shared<t_polygone_3d>();
        for (const t_vect3& p : p_points)
            curve.Polygone->ajouter(p);
        f_curves.push_back(curve);
        // The index returned is the one that rules, selections and Tag2 use for this curve.
        return int32_t(f_curves.size()) - 1;
    }

    std::vector<t_markageCourbe> f_curves;
    std::vector<t_markagePoint> f_points;
    std::vector<Rule> f_rules;
    // One entry for each call: the single rule index or -1, and the sub-action flag.
    std::vector<std::pair<int32_t, bool>> f_selectionCalls;
    t_liste_indice f_selectedCurves;
    t_liste_indice f_selectedPoints;
    TStringList f_names;
    TStringList f_pointNames;
    // Borrowed from the fixture's sail. Null stands for an engine with no reference plan.
    t_plan_de_coupe* f_plan = nullptr;
    std::string f_path = "/home/loft/rules/Main rules.mrl";
};

class FormToolTipGaugeTest : public testing::Test {
protected:
    void SetUp() override {
        // The eight outline curves of the flat sail (tack 0, clew -5, head at 12), in the engine's
        // order; luff, leech, foot and head are drawn.
        const std::vector<std::pair<std::string, std::vector<t_vect3>>> outline = {
            {"[Luff]", {{0, 0, 0}, {-4.5f, 12, 0}}},
            {"[Leech]", {{-5, 0, 0}, {-5, 12, 0}}},
            {"[LeechMould]", {}},
            {"[LeechFinal]", {}},
            {"[Foot]", {{0, 0, 0}, {-5, 0, 0}}},
            {"[FootMould]", {}},
            {"[FootFinal]", {}},
            {"[Head]", {{-4.5f, 12, 0}, {-5, 12, 0}}}};
        for (const auto& [name, points] : outline) {
            f_gauge.AddCurve(name, points);
            // The curves without points stay in the list, undrawn, so that the others keep their
            // positions: leech 1, foot 4, head 7.
            f_gauge.f_curves.back().Dessiner = !points.empty();
        }
        f_girth =
            f_gauge.AddCurve("[Girth]", {{0, 6, 0}, {-2.5f, 6, 0}, {-5, 6, 0}}, 0x00C0C0, "Half height");
        // Asks for the curve's name to be drawn. The other curves keep the default, which the
        // leech is checked against.
        f_gauge.f_curves[size_t(f_girth)].AfficherNomCourbe = true;
        // Carries the same comment text as the girth on purpose: it shows whether comments are
        // merged by text or by curve index.
        f_other = f_gauge.AddCurve("[Other]", {{0, 3, 0}, {-5, 3, 0}}, 0x808080, "Half height");
        // Point 0 is drawn and lies on the girth's middle point. Point 1 has its draw flag off and
        // must leave no element even when a rule selects it.
        f_gauge.f_points.push_back({{-2.5f, 6, 0}, "P50", true, 0x0000C0});
        f_gauge.f_points.push_back({{-1, 1, 0}, "Hidden", false, 0});
        // Rule 0 mixes an outline curve with the girth and selects both points. Rule 1 has two
        // curves with equal comments, and rule 2 has one curve twice.
        f_gauge.AddRule({"Girth", {1, f_girth}, {0, 1}});
        f_gauge.AddRule({"Same comment", {f_girth, f_other}, {}});
        f_gauge.AddRule({"Twice", {f_girth, f_girth}, {}});
        // The plan comes from f_sail, which must outlive its use here. It does, since f_sail is
        // declared before the engine and the window and so is destroyed after them.
        f_gauge.f_plan = f_sail->GetPlanDeCoupe();
        f_window.OnGetGaugeDisplay = [this] { return &f_gauge; };
    }

    // The elements drawn: line colour, Tag1 and Tag2 of each.
    std::vector<std::tuple<TColor, int32_t, int32_t>> drawn() const {
        // Keeps the drawing order, so a comparison with the result also checks which element lies
        // over which.
        std::vector<std::tuple<TColor, int32_t, int32_t>> result;
        const t_liste_GraphicElement& elements = f_window.GetGraphicEditor()->GetListeElements();
        for (int32_t i = 0; i < elements.GetCount(); ++i) {
            const t_GraphicElement e = elements.get_element(i);
            result.emplace_back(e.CouleurCourbe, e.Tag1, e.Tag2);
        }
        return result;
    }

    // Members are destroyed in reverse order: the window goes first, while the engine and the sail
    // it can reach are still alive.
    std::unique_ptr<t_VoileSk> f_sail = test::sail_with_plans();
    HandGauge f_gauge;
    TFormToolTipGauge f_window;
    int32_t f_girth = 0;
    int32_t f_other = 0;
};

// A TColor holds blue in its high byte, then green, then red, so 0xFF0000 is blue and 0x0000FF is
// red.
constexpr TColor kGreen = 0x008000;
constexpr TColor kBlue = 0xFF0000;

TEST_F(FormToolTipGaugeTest, DrawsTheOutlineTheSelectedCurvesAndPointsFlat) {
    f_window.show();
    f_window.redessiner("Girth = 12.50 m", "Check the leech");
    ASSERT_EQ(f_gauge.f_selectionCalls.size(), 1u);
    // The text before " = " is "Girth", at position 0 of the names, so rule 0 is selected, with
    // the sub-actions flag set.
    EXPECT_EQ(f_gauge.f_selectionCalls[0], std::make_pair(0, true));

    // The four outline curves in green, then the selected leech in blue, the girth in its own
    // colour, and the drawn point.
    using E = std::tuple<TColor, int32_t, int32_t>;
    // Tag1 is 0 for a curve and 1 for a point, and Tag2 is the engine's index. The leech, index 1,
    // appears twice: in green as outline and in blue as selected curve. Point 1 is selected but
    // not drawn, so no {1, 1} follows.
    EXPECT_EQ(drawn(), (std::vector<E>{E{kGreen, 0, 0}, E{kGreen, 0, 1}, E{kGreen, 0, 4}, E{kGreen, 0, 7},
                                       E{kBlue, 0, 1}, E{0x00C0C0, 0, f_girth}, E{0x0000C0, 1, 0}}));
    // Four outline curves and two selected ones make six polygons; the point adds none.
    EXPECT_EQ(f_window.Getliste_poly().GetCount(), 6);
    const t_liste_GraphicElement& elements = f_window.GetGraphicEditor()->GetListeElements();
    for (int32_t i = 0; i < elements.GetCount(); ++i) {
        const t_GraphicElement e = elements.get_element(i);
        EXPECT_FALSE(e.Editer);
        EXPECT_FALSE(e.DessinerPointControle);
        EXPECT_TRUE(e.UtilisePourCadrage);
    }

    // The girth's name at its middle point; the flattened curves keep their lengths.
    const t_GraphicElement girth = elements.get_element(5);
    EXPECT_EQ(girth.Titre, "[Girth]");
    EXPECT_TRUE(girth.DessinerTitre);
    const t_liste_vect2& girthPoints = *girth.ListePoints;
    ASSERT_EQ(girthPoints.GetCount(), 3);
    // With three points the middle one is at index 1.
    EXPECT_EQ(girth.PosTitre, girthPoints.Items(1));
    // Flattening may turn or shift the curve, so the distance between its ends is compared and not
    // their coordinates: from x = 0 to x = -5 it is 5.
    EXPECT_NEAR(std::hypot(girthPoints.Items(2)[0] - girthPoints.Items(0)[0],
                           girthPoints.Items(2)[1] - girthPoints.Items(0)[1]),
                5.0f, 1e-4f);
    EXPECT_FALSE(elements.get_element(4).DessinerTitre);

    const t_GraphicElement point = elements.get_element(6);
    EXPECT_TRUE(point.DessinerCentre);
    // A point element has no list of points; its place is in Centre alone.
    EXPECT_EQ(point.ListePoints, nullptr);
    EXPECT_FLOAT_EQ(point.TaillePoint, 2.0f);
    EXPECT_EQ(point.CouleurPoints, 0x0000C0);
    EXPECT_EQ(point.Titre, "P50");
    EXPECT_EQ(point.CouleurTitre, 0x0000C0);
    EXPECT_EQ(point.PosTitre, point.Centre);
    // P50 and the girth's middle are both (-2.5, 6, 0) in 3D, so they must land on the same flat
    // position, within rounding.
    EXPECT_NEAR(point.Centre[0], girthPoints.Items(1)[0], 1e-5f);
    EXPECT_NEAR(point.Centre[1], girthPoints.Items(1)[1], 1e-5f);

    EXPECT_EQ(f_window.GetPanelGaugeName()->text(), "Main rules");
    // The leech has an empty comment, which adds no blank line before the girth's.
    EXPECT_EQ(f_window.GetLabelMessage()->text(), "Half height");
    EXPECT_FALSE(f_window.GetLabelMessage()->isHidden());
    EXPECT_EQ(f_window.GetLabelWarning()->text(), "Check the leech");
    EXPECT_FALSE(f_window.GetLabelWarning()->isHidden());
    EXPECT_TRUE(f_window.isVisible());
}

// Comments are merged by curve index and not by text: curves 8 and 9 give two equal lines, while
// curve 8 selected twice gives one.
TEST_F(FormToolTipGaugeTest, CommentsOncePerIndex) {
    f_window.redessiner("Same comment = 1", "");
    EXPECT_EQ(f_window.GetLabelMessage()->text(), "Half height\nHalf height");
    // An empty warning hides its label.
    EXPECT_TRUE(f_window.GetLabelWarning()->isHidden());
    f_window.redessiner("Twice = 1", "");
    EXPECT_EQ(f_window.GetLabelMessage()->text(), "Half height");
}

TEST_F(FormToolTipGaugeTest, UnknownNamesAndAMissingPlanOrEngineDrawNothing) {
    f_window.show();
    // A good draw first, so that the failing calls have old elements to clear, an old message to
    // keep and a selection count of one.
    f_window.redessiner("Girth = 1", "");
    // No " = ", or a name the engine does not know: nothing selected, nothing drawn, labels kept.
    for (const char* item : {"Girth", "Unknown = 3"}) {
        f_window.redessiner(item, "w");
        EXPECT_EQ(f_window.GetGraphicEditor()->GetListeElements().GetCount(), 0) << item;
        // Still one: the lookup fails before the engine is asked to select anything.
        EXPECT_EQ(f_gauge.f_selectionCalls.size(), 1u) << item;
        EXPECT_EQ(f_window.GetLabelMessage()->text(), "Half height") << item;
        EXPECT_TRUE(f_window.isVisible());
    }

    // Without the reference plan: nothing drawn, no comment, the warning still shown.
    f_gauge.f_plan = nullptr;
    f_window.redessiner("Girth = 1", "Out of range");
    EXPECT_EQ(f_window.GetGraphicEditor()->GetListeElements().GetCount(), 0);
    EXPECT_EQ(f_window.GetLabelMessage()->text(), "");
    // Unlike an unknown name, a missing plan does clear the message, and the emptied label is
    // hidden.
    EXPECT_TRUE(f_window.GetLabelMessage()->isHidden());
    EXPECT_EQ(f_window.GetLabelWarning()->text(), "Out of range");
    EXPECT_FALSE(f_window.GetLabelWarning()->isHidden());

    // Without an engine nothing is looked up.
    f_window.OnGetGaugeDisplay = nullptr;
    f_window.redessiner("Girth = 1", "");
    // Two calls: the first draw and the one without a plan, so the selection is made even when
    // nothing can be drawn. The call without an engine adds none.
    EXPECT_EQ(f_gauge.f_selectionCalls.size(), 2u);
    EXPECT_EQ(f_window.GetGraphicEditor()->GetListeElements().GetCount(), 0);
}

TEST_F(FormToolTipGaugeTest, CaptionIsTheRulesFilesBaseName) {
    // Both kinds of separator are cut, and just the last extension goes: "class.v2.mrl" keeps
    // "class.v2". A name with neither stays whole.
    for (const auto& [path, caption] :
         std::vector<std::pair<std::string, std::string>>{{"/home/loft/rules/Main rules.mrl", "Main rules"},
                                                          {"C:\\Loft\\Rules\\class.v2.mrl", "class.v2"},
                                                          {"plain", "plain"}}) {
        // The same window is reused, so the caption has to be read from the engine again at each
        // redraw.
        f_gauge.f_path = path;
        f_window.redessiner("Girth = 1", "");
        EXPECT_EQ(f_window.GetPanelGaugeName()->text().toStdString(), caption) << path;
    }
}

TEST_F(FormToolTipGaugeTest, EscapeAndMouseReleasesHideIt) {
    EXPECT_EQ(f_window.windowTitle(), "Measurement rules");
    EXPECT_TRUE(f_window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f_window.size(), QSize(255, 327));

    f_window.show();
    QTest::keyClick(&f_window, Qt::Key_Escape);
    EXPECT_FALSE(f_window.isVisible());

    // The casts give both entries one type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(f_window.GetPanelGaugeName()),
                            static_cast<QWidget*>(f_window.GetGraphicEditor())}) {
        // The previous round hid the window, so it is shown again; otherwise the check below would
        // pass without any event.
        f_window.show();
        // Just the release is sent, with no press before it, so the release alone must hide the
        // window.
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_FALSE(f_window.isVisible()) << target->objectName().toStdString();
    }
}

} // namespace
} // namespace tv
