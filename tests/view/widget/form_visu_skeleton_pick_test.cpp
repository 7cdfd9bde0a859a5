// The 3D view window's pick dialogue on a display: what a click tells the application object or
// lists in the pick popup, the anchors offered near the cursor, the popup's handler, and the
// cursor over picked elements.
#include "view/window3d/form_visu_skeleton.h"

#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "support/hand_mesh.h"
#include "view/render/view_boat.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// Delivers the event at once, without the event queue. A release reports no held buttons; a press
// reports its own, and a move sent with Qt::NoButton reports none.
void send_pick_mouse(QWidget& p_widget, QEvent::Type p_type, QPoint p_at, Qt::MouseButton p_button,
                     Qt::KeyboardModifiers p_keys) {
    const Qt::MouseButtons held =
        p_type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(p_button);
    QMouseEvent event(p_type, QPointF(p_at), QPointF(p_widget.mapToGlobal(p_at)), p_button, held, p_keys);
    QApplication::sendEvent(&p_widget, &event);
}

// A rig element of one square facet at height 0 over [-2, 2] x [-2, 2], with named anchors.
class PickRigElement : public t_ElementRig {
public:
    PickRigElement(const std::string& p_name, const std::vector<std::pair<std::string, t_vect3>>& p_anchors) {
        Setidentificateur(p_name);
        // The anchors have to be stored before Build, which registers them along with the facets.
        f_anchors = p_anchors;
        Build();
        f_maillage_Ok = true;
    }
    std::unique_ptr<t_element3D> get_copy() const override { return nullptr; }
    void BuildMesh() override { Build(); }

private:
    void Build() {
        // Build runs again whenever BuildMesh is called; without this, each anchor would then be
        // offered twice.
        ViderAncragesInduits();
        // The facets count from the number of the first new node instead of from 0, so they stay
        // right if nodes exist already.
        const int32_t i = Allouer_Noeud({-2, -2, 0});
        Allouer_Noeud({2, -2, 0});
        Allouer_Noeud({2, 2, 0});
        Allouer_Noeud({-2, 2, 0});
        // The square is split along its diagonal from (-2, -2) to (2, 2), and both triangles go
        // round in the same direction.
        faireFacette(i, i + 1, i + 2, {}, false, false);
        faireFacette(i, i + 2, i + 3, {}, false, false);
        for (const auto& [name, point] : f_anchors)
            AjouterAncrageInduit(name, point, mat44_identity());
    }
    std::vector<std::pair<std::string, t_vect3>> f_anchors;
};

// What the application object was told for one picked element; the anchor is empty when the
// element itself was chosen.
struct PickCall {
    std::string ident;
    std::string anchor;
};

// Puts simple elements under a camera of known scale, clicks in the middle of the view and records
// what reaches the application object. One picked element goes to picked, a whole list told at
// once to listed, and the element named in refused is reported as not selectable.
class FormVisuPickTest : public testing::Test {
protected:
    void SetUp() override {
        f_saved = config();
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        config().confWindows.confFormVisuSkeleton = {false, 40, 53, 480, 400, 0};
        config().confWindows.isreset = true;
        config().View3D.SoftViewpointMovement = false;
        // These hooks belong to the process-wide application object and capture the fixture, so
        // TearDown has to clear them.
        tarvano_software().OnElementPicked = [this](const std::string& p_ident, const std::string&,
                                                    const std::string& p_anchor, bool, int32_t, int32_t,
                                                    t_element3D&) {
            picked.push_back({p_ident, p_anchor});
        };
        tarvano_software().OnElementsPicked = [this](const TStringList& p_idents, const TStringList&, bool,
                                                     int32_t, int32_t, t_liste_elements_3d& p_elements) {
            // The two lists are parallel. The fatal check only leaves this callback, which then
            // records nothing; the test itself runs on.
            ASSERT_EQ(p_idents.GetCount(), p_elements.GetCount());
            for (int i = 0; i < p_idents.GetCount(); ++i)
                listed.push_back(p_idents[i]);
        };
        tarvano_software().OnIsElementSelectable = [this](const std::string& p_ident) {
            return p_ident != refused;
        };
        window = std::make_unique<TFormVisuSkeleton>();
        window->show();
        // The clicks go to (200, 150), the centre of this size.
        window->SetClientSizeForView(400, 300);
        // Showing and resizing queue further events; they are worked off before the first frame is
        // drawn.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Draws a frame at once, so the view is set up before its viewpoint is replaced.
        window->GetViewer().grabFramebuffer();
        // Looking down at the origin, 10 scene units across 400 pixels.
        ViewerRenderer& renderer = window->GetViewer().GetRenderer();
        t_viewPoint vp = renderer.GetViewPoint();
        vp.modeProjection = t_modeProjection::MPOrtho;
        // 400 pixels for 10 units make 40 pixels a unit. A square from -2 to 2 thus covers 160
        // pixels, from x = 120 to 280 and from y = 70 to 230.
        vp.largeurChampOrtho = 10;
        // The eye looks down the z axis from 20, so of two squares the one at the greater z is
        // nearer and is picked first.
        vp.posOeil = {0, 0, 20};
        vp.posVisee = {0, 0, 0};
        vp.posHaut = {0, 1, 0};
        renderer.SetViewPoint(vp);
        window->GetViewer().grabFramebuffer();
    }
    void TearDown() override {
        // A test may end with the popup open, so it is closed before the window that owns it is
        // destroyed.
        window->GetTBXPopupMenuAmbiguite()->hide();
        window.reset();
        config() = f_saved;
        tarvano_software().OnElementPicked = nullptr;
        tarvano_software().OnElementsPicked = nullptr;
        tarvano_software().OnIsElementSelectable = nullptr;
    }
    static t_configRecord& config() { return tarvano_software().GetSettings().f_config; }

    t_element3D& AddSquare(const std::string& p_name, float p_z) {
        auto mesh = std::make_unique<test::HandMesh>(p_name);
        mesh->square(-2, 2, -2, 2, p_z);
        // The reference is taken before ownership passes to the scene. Moving the pointer does not
        // move the element, so it stays valid as long as the scene keeps the element.
        t_element3D& element = *mesh;
        window->GetViewer().GetRenderer().GetScene().ajouter_element(std::move(mesh));
        return element;
    }
    void Click(Qt::MouseButton p_button, Qt::KeyboardModifiers p_keys = Qt::NoModifier) {
        TVisionneuse3D& viewer = window->GetViewer();
        // Press and release fall on the same pixel, which makes this a click and not a drag of the
        // view.
        send_pick_mouse(viewer, QEvent::MouseButtonPress, {200, 150}, p_button, p_keys);
        send_pick_mouse(viewer, QEvent::MouseButtonRelease, {200, 150}, p_button, p_keys);
    }
    // The two sails of the boat side by side in the plane z = 0, the main sail's luff 2 pixels from
    // the genoa's leech at the cursor, each sail cut in one panel "Z1_0".
    void ShowSailsSideBySide(test::ViewBoat& p_boat) {
        // The window gets a plain pointer, so the caller's boat has to stay alive while it is
        // shown.
        window->SetCurrentBoat(p_boat.boat.get());
        window->GetScene().f_noReframe = true;
        window->SetCurrentSail(p_boat.main);
        // The flag is set directly, without its menu item, so the scene has to be rebuilt for the
        // panels to appear.
        window->GetToggles().Panels = true;
        window->RebuildScene();
        ViewerRenderer& renderer = window->GetViewer().GetRenderer();
        t_viewPoint vp = renderer.GetViewPoint();
        // Eye and target move by the same x and y, so the view still looks straight down at 40
        // pixels a unit, with the gap between the sails under the cursor.
        vp.posOeil = {-3.055f, 4, 20};
        vp.posVisee = {-3.055f, 4, 0};
        renderer.SetViewPoint(vp);
        // Made wide enough for one click to catch both sails, which lie 2 pixels apart.
        renderer.SetLargeurSelection(9);
        window->GetViewer().grabFramebuffer();
    }
    // The captions of the popup's shown items.
    std::vector<std::string> ShownItems() const {
        // Items of refused elements stay in the menu but are hidden, so the plain list of actions
        // would show too many. This also works while the popup is closed.
        std::vector<std::string> captions;
        for (const QAction* item : window->GetTBXPopupMenuAmbiguite()->actions())
            if (item->isVisible())
                captions.push_back(item->text().toStdString());
        return captions;
    }
    bool PopupShown() const { return window->GetTBXPopupMenuAmbiguite()->isVisible(); }

    std::unique_ptr<TFormVisuSkeleton> window;
    std::vector<PickCall> picked;
    std::vector<std::string> listed;
    // Matches no element of these tests, so everything is selectable until a test puts a name
    // here.
    std::string refused = "-";

private:
    t_configRecord f_saved;
};

TEST_F(FormVisuPickTest, AClickTellsTheOnePickableElementOrListsSeveral) {
    AddSquare("top", 1);
    AddSquare("bottom", 0);

    // Two pickable elements: the popup lists both, in pick order.
    Click(Qt::LeftButton);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(ShownItems(), (std::vector<std::string>{"top", "bottom"}));
    // The picked elements are kept while the popup is open, because its items have to find theirs
    // later.
    EXPECT_EQ(window->f_pickedElements.GetCount(), 2);
    // Choosing an item tells its element.
    window->GetTBXPopupMenuAmbiguite()->actions().at(1)->trigger();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ident, "bottom");
    EXPECT_EQ(picked[0].anchor, "");
    window->GetTBXPopupMenuAmbiguite()->hide();

    // With Alt, every pickable element is told at once.
    picked.clear();
    // Goes through OnElementsPicked and not OnElementPicked. The list was not cleared before, so
    // the exact comparison also shows that the earlier click told nothing this way.
    Click(Qt::LeftButton, Qt::AltModifier);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(listed, (std::vector<std::string>{"top", "bottom"}));

    // One of them not pickable: its item is hidden, and the other is told directly.
    refused = "top";
    Click(Qt::LeftButton);
    EXPECT_FALSE(PopupShown());
    // The menu was filled although it did not open: with one visible item left there is nothing to
    // choose, and that element is told straight away.
    EXPECT_EQ(ShownItems(), std::vector<std::string>{"bottom"});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ident, "bottom");

    // The right button opens the list even for one.
    picked.clear();
    Click(Qt::RightButton);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(picked.empty());
    window->GetTBXPopupMenuAmbiguite()->hide();

    // Ctrl: nothing is told or listed.
    Click(Qt::LeftButton, Qt::ControlModifier);
    // The popup was closed just before, so an opening caused by this click would be noticed.
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(picked.empty());
}

TEST_F(FormVisuPickTest, SinglePickListsOnlyTheFirstPickableUnlessAltIsHeld) {
    AddSquare("top", 1);
    AddSquare("bottom", 0);
    window->f_singlePick = true;
    Click(Qt::LeftButton);
    // The list stops after the first selectable element, and a list of one needs no popup.
    EXPECT_EQ(ShownItems(), std::vector<std::string>{"top"});
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ident, "top");

    // A refused first element does not count: the list goes on to the next one.
    picked.clear();
    refused = "top";
    Click(Qt::LeftButton);
    // The refused element is still counted, because it keeps its place with a hidden item. The two
    // entries are "top", hidden, and "bottom", told.
    EXPECT_EQ(window->f_ambiguityElements.GetCount(), 2);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ident, "bottom");

    refused = "-";
    // Alt asks for everything under the cursor and so overrides the single pick.
    Click(Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(listed, (std::vector<std::string>{"top", "bottom"}));
}

TEST_F(FormVisuPickTest, ARigElementOffersItsAnchorsNearTheCursorNearestFirst) {
    // 40 pixels a unit: anchors 4, 12 and 2 pixels from the cursor at the view's centre.
    auto rig = std::make_unique<PickRigElement>(
        "mast", std::vector<std::pair<std::string, t_vect3>>{
                    {"spreader", {0.1f, 0, 0}}, {"far", {0, 0.3f, 0}}, {"hounds", {0, -0.05f, 0}}});
    window->GetViewer().GetRenderer().GetScene().ajouter_element(std::move(rig));
    Click(Qt::RightButton);
    ASSERT_TRUE(PopupShown());
    const QList<QAction*> items = window->GetTBXPopupMenuAmbiguite()->actions();
    // The anchors do not add items to the popup itself; the element has one item, which carries
    // them in a submenu.
    ASSERT_EQ(items.size(), 1);
    QMenu* sub = items[0]->menu();
    ASSERT_NE(sub, nullptr);
    std::vector<std::string> captions;
    for (const QAction* item : sub->actions())
        captions.push_back(item->text().toStdString());
    // The element itself comes first, then its anchors by distance: "hounds" at 2 pixels and
    // "spreader" at 4. "far", at 12 pixels, is out of reach and left out.
    EXPECT_EQ(captions, (std::vector<std::string>{"mast", "hounds", "spreader"}));
    window->GetTBXPopupMenuAmbiguite()->hide();

    // Entry 2 is "spreader" and reports the anchor's name. Entry 0 stands for the element as a
    // whole and reports an empty one.
    sub->actions().at(2)->trigger();
    sub->actions().at(0)->trigger();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].ident, "mast");
    EXPECT_EQ(picked[0].anchor, "spreader");
    EXPECT_EQ(picked[1].anchor, "");

    // An item of a list that was emptied since does nothing.
    window->f_ambiguityElements.vider();
    // The menu keeps its actions after the list is emptied, so the handler has to check that its
    // element still exists before using it.
    sub->actions().at(0)->trigger();
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(FormVisuPickTest, TheCursorIsTheArrowOverPickedElementsWithContinuousSelection) {
    AddSquare("top", 1);
    ViewerRenderer& renderer = window->GetViewer().GetRenderer();
    const QCursor cross = window->GetViewer().cursor();
    EXPECT_EQ(cross.shape(), Qt::BitmapCursor);
    renderer.SetSelectionContinue(true);
    // No button is pressed: with continuous selection a mere move picks what lies under the
    // pointer.
    send_pick_mouse(window->GetViewer(), QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(window->GetViewer().cursor().shape(), Qt::ArrowCursor);
    // The square reaches 80 pixels from the centre, so (5, 5) lies well outside it and the custom
    // cursor returns.
    send_pick_mouse(window->GetViewer(), QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(window->GetViewer().cursor().shape(), Qt::BitmapCursor);
}

TEST_F(FormVisuPickTest, TwoSailsPickedAreToldApartByTheirNames) {
    test::ViewBoat b = test::view_boat();
    ShowSailsSideBySide(b);

    Click(Qt::RightButton);
    ASSERT_TRUE(PopupShown());
    std::vector<std::string> items = ShownItems();
    // Both sails lie in the plane z = 0, so neither is clearly first; sorting makes the comparison
    // independent of the pick order.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"GE (sail positioning)", "GV (sail positioning)",
                                               "Genoa, panel Z1_0", "Main, panel Z1_0", "SUP"}));
    // The status bar names them alike; the application is still told the panel's own name.
    const std::string status = window->GetStatusPanel(2)->text().toStdString();
    EXPECT_NE(status.find("Main, panel Z1_0"), std::string::npos) << status;
    EXPECT_NE(status.find("Genoa, panel Z1_0"), std::string::npos) << status;
    // The item is found by its caption, which names the sail. What is told afterwards is the bare
    // "Z1_0", so the sail's name belongs to the display alone.
    for (QAction* item : window->GetTBXPopupMenuAmbiguite()->actions())
        if (item->text() == "Main, panel Z1_0")
            item->trigger();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0].ident, "Z1_0");
}

TEST_F(FormVisuPickTest, SailsOfOneNameAreToldApartByTheirSubProjectElseTheirPlace) {
    // Combined projects often hold sails of one name: here both sails are "Main", first in the rig
    // alone, then each positioning in a sub-project of its own.
    for (const bool subProjects : {false, true}) {
        // A new boat for each pass, because the test renames a sail and regroups the rig.
        test::ViewBoat b = test::view_boat();
        b.genoa->Setidentificateur("Main");
        if (subProjects) {
            t_elt3d_complexe& rig = b.boat->Getrig();
            for (const char* positioning : {"GV", "GE"}) {
                auto frame = std::make_unique<t_repere_cplx>();
                frame->Setidentificateur(std::string(positioning) + " project");
                // The positioning is found in the rig, taken out and handed to the new frame, so
                // it has one owner throughout. The frame then takes its place in the rig as "GV
                // project" or "GE project".
                frame->ajouter_element(rig.retirer_element(rig.trouve_element(positioning, true)));
                rig.ajouter_element(std::move(frame));
            }
        }
        ShowSailsSideBySide(b);

        Click(Qt::RightButton);
        ASSERT_TRUE(PopupShown()) << subProjects;
        std::vector<std::string> sails;
        // The popup also lists the positionings and other elements; only the captions of panels
        // carry a sail's name to compare.
        for (const std::string& item : ShownItems())
            if (item.find(", panel ") != std::string::npos)
                sails.push_back(item);
        std::sort(sails.begin(), sails.end());
        // A sub-project that differs is used to tell the sails apart; without one they are
        // numbered.
        const std::vector<std::string> expected =
            subProjects
                ? std::vector<std::string>{"Main of GE project, panel Z1_0", "Main of GV project, panel Z1_0"}
                : std::vector<std::string>{"Main (sail 1), panel Z1_0", "Main (sail 2), panel Z1_0"};
        EXPECT_EQ(sails, expected) << subProjects;
        window->GetTBXPopupMenuAmbiguite()->hide();
        // The boat ends with this pass of the loop, so the window has to let go of it first.
        window->SetCurrentBoat(nullptr);
    }
}

} // namespace
} // namespace tv
