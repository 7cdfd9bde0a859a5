// The current sail and the refresh of the views, the "Sails" and "Projects" menus, the
// sub-projects, the panels over the view and the commands of agent mode.
#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/positioning/triangulation.h"
#include "boat/project/sail_chart.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "foundation/units.h"
#include "measurement/boat_sheet.h"
#include "measurement/sail_order.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "platform/text_utils.h"
#include "scene/elt3d_complexe.h"
#include "settings/tarvano_software.h"
#include "shell/associated_panel.h"
#include "shell/installation.h"
#include "shell/measure_points.h"
#include "shell/splash.h"
#include "shell/view3d_window.h"
#include "surface/skeleton.h"
#include "view/windows/form_sail_chart.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <string>

namespace tv {

namespace {

// A menu item that acts when clicked and opens its sub-items from its arrow.
QMenu* add_split_item(QMenu& p_menu, const QString& p_caption, bool p_checked,
                      const std::function<void()>& p_click) {
    // A plain menu entry with a submenu would only open it. The widget action carries a tool
    // button instead, whose caption and arrow react separately.
    auto* item = new QWidgetAction(&p_menu);
    item->setText(p_caption);
    item->setToolTip(p_caption);
    item->setCheckable(true);
    item->setChecked(p_checked);
    // Owned by p_menu and not by the action, so clearing the menu does not delete it; the menu
    // builders remove it themselves.
    auto* submenu = new QMenu(p_caption, &p_menu);
    submenu->setToolTipsVisible(true);
    auto* button = new QToolButton(&p_menu);
    button->setText(p_caption);
    button->setToolTip(p_caption);
    button->setCheckable(true);
    button->setChecked(p_checked);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(submenu);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action takes ownership of the button, so the two go together.
    item->setDefaultWidget(button);
    // The button's click is passed on to the action, so p_click depends on one signal however the
    // item is triggered.
    QObject::connect(button, &QToolButton::clicked, item, [item] { item->trigger(); });
    QObject::connect(item, &QAction::triggered, &p_menu, [&p_menu, p_click] {
        // The menu is closed before the work starts, because the work may change what the menu
        // lists.
        p_menu.close();
        p_click();
    });
    p_menu.addAction(item);
    return submenu;
}

// An empty p_click gives an item that does nothing when triggered. The item is returned so that
// the caller can set its visibility, icon or check mark.
QAction* add_sub_item(QMenu& p_menu, const char* p_caption, const char* p_hint,
                      const std::function<void()>& p_click) {
    QAction* item = p_menu.addAction(p_caption);
    item->setToolTip(p_hint);
    item->setStatusTip(p_hint);
    if (p_click)
        QObject::connect(item, &QAction::triggered, &p_menu, p_click);
    return item;
}

// A small square of the colour, for the colour items.
QIcon colour_swatch(t_coulRGB p_colour) {
    QPixmap swatch(16, 16);
    swatch.fill(QColor(p_colour.R, p_colour.G, p_colour.B));
    return QIcon(swatch);
}

// Spaces, tabs and line ends count as blank, and an empty list gives false. RegisterLoadedProject
// uses this to decide whether there is a text worth a command.
bool has_non_blank_line(const TStringList& p_lines) {
    for (int i = 0; i < p_lines.GetCount(); ++i)
        if (p_lines[i].find_first_not_of(" \t\r\n") != std::string::npos)
            return true;
    return false;
}

} // namespace

// The common way to change the current sail. Null is accepted and means that none is current; no
// measurement rules are loaded then. With p_keepCamera the view is asked to leave the camera as it
// is.
void TFormTarvanoProjectViewer::SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) {
    // Set before the refresh, which reads it for the drawing flags, the material list and the
    // button's caption.
    f_currentSail = p_sail;
    if (f_view != nullptr)
        f_view->SetCurrentSail(p_sail, p_keepCamera);
    if (p_sail != nullptr && p_sail->Getskeleton() != nullptr &&
        !p_sail->Getskeleton()->GetMRulesFilename().empty())
        LoadMeasurementRules(p_sail->Getskeleton()->GetMRulesFilename());
    RefreshViews();
}

// Brings the view and everything listed beside it in line with the boat and the current sail, so
// callers change the state first and call this last. In materials mode it overwrites the drawing
// flags, and it does so before the view draws.
void TFormTarvanoProjectViewer::RefreshViews() {
    // In materials mode only the current sail is drawn.
    if (f_materialsMode)
        if (t_bateau* boat = GetCurrentBoat())
            for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i)
                if (t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i))
                    sail->SetaDessiner(sail == f_currentSail);
    if (f_view != nullptr)
        f_view->RefreshViews();
    FillMaterialList();
    UpdateSailMenuCaption();
    RebuildRigTree();
    // The measurement points follow the boat as it is now.
    RefreshMeasurePointLists(false);
}

// Without a boat or without sails, the button and the edit command are both disabled. With sails
// but none current, the button stays usable and asks for a choice. Editing needs a current sail
// and agent mode together.
void TFormTarvanoProjectViewer::UpdateSailMenuCaption() {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr || boat->Getliste_voiles().GetCount() == 0) {
        f_sailsButton->setText("No sail");
        f_sailsButton->setEnabled(false);
        f_commands.editCurrentSail->setEnabled(false);
        return;
    }
    f_sailsButton->setEnabled(true);
    if (f_currentSail != nullptr)
        f_sailsButton->setText(QString::fromStdString(f_currentSail->Getidentificateur()));
    else
        f_sailsButton->setText("Select sail");
    f_commands.editCurrentSail->setEnabled(f_currentSail != nullptr && f_agentMode);
}

// Each entry captures a plain pointer to its sail, so a menu built before a sail was removed must
// be rebuilt before it is used again.
void TFormTarvanoProjectViewer::BuildSailsMenu() {
    f_sailsMenu->clear();
    // clear removes the actions but leaves the submenus, which are children of the menu and would
    // pile up at each rebuild. deleteLater waits for the event loop, so a submenu still handling a
    // click is not destroyed under it.
    for (QMenu* old : f_sailsMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        if (sail == nullptr)
            continue;
        QMenu* items = add_split_item(*f_sailsMenu, QString::fromStdString(sail->Getidentificateur()),
                                      sail == f_currentSail, [this, sail] { SetCurrentSail(sail, false); });
        // The name carries the sail's index in the boat, so a missing sail leaves a gap in the
        // numbers.
        items->setObjectName(QString("TBXSubmenuSail%1").arg(i));
        // A sail's command closes the whole menu, as a menu's command does: what it lists may
        // change, a closed sail goes, and the button may go disabled under an open menu.
        const auto closing = [this](std::function<void()> p_work) {
            // The work is moved into the returned function, which the menu item keeps long after
            // this builder has returned.
            return [this, work = std::move(p_work)] {
                f_sailsMenu->close();
                work();
            };
        };
        add_sub_item(*items, "Save", "Save measurement for designer", closing([this] {
            RefreshViews();
        }))->setVisible(false);
        add_sub_item(*items, "Duplicate", "Duplicate sail", closing([this, sail] {
            SailDuplicateClick(*sail);
        }))->setVisible(f_agentMode);
        // The sail's flag is read when the item is clicked, not when the menu is built, so the
        // click reverses the state the sail has at that moment.
        QAction* visible =
            add_sub_item(*items, "Visible", "Hide/Show sail",
                         closing([this, sail] { SetSailVisible(*sail, !sail->GetaDessiner()); }));
        visible->setCheckable(true);
        visible->setChecked(sail->GetaDessiner());
        add_sub_item(*items, "Close", "Close the sail", closing([this, sail] { CloseSail(*sail); }));
        // Shown only in agent mode and for a sail that has a measurement sheet, since the sheet is
        // what gets edited.
        add_sub_item(*items, "Edit", "Edit sail measurement", closing([this, sail] {
            SailEditClick(*sail);
        }))->setVisible(f_agentMode && f_project->IndexOfSheetForSail(i) >= 0);
    }
}

void TFormTarvanoProjectViewer::SetSailVisible(t_VoileSk& p_sail, bool p_visible) {
    // The project stores which sails are drawn.
    if (p_sail.GetaDessiner() != p_visible)
        f_modified = true;
    // The flag is set before SetCurrentSail, whose refresh draws with it. Showing a sail also
    // makes it current, while hiding one leaves no sail current, even if another was, and keeps
    // the camera.
    p_sail.SetaDessiner(p_visible);
    if (p_visible)
        SetCurrentSail(&p_sail, false);
    else
        SetCurrentSail(nullptr, true);
}

// Removes the sail together with its sheet, if it has one. The order matters: the current sail is
// cleared and the view lets go of the boat before the deletion, since both refer to sails. p_sail
// must not be used once either Delete call has run.
void TFormTarvanoProjectViewer::CloseSail(t_VoileSk& p_sail) {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    // A sail that is not in the current boat ends the method before anything has changed.
    const int32_t index = boat->Getliste_voiles().getIndiceVoile(&p_sail);
    if (index < 0)
        return;
    SetCurrentSail(nullptr, true);
    // The view lets go of the boat's sails while one is removed.
    if (f_view != nullptr)
        f_view->SetCurrentBoat(nullptr);
    // Sheets and sails are numbered separately, so each Delete call gets the index of its own
    // list: the sheet's if there is one, otherwise the sail's.
    const int32_t sheet = f_project->IndexOfSheetForSail(index);
    if (sheet >= 0)
        f_project->DeleteSheetAndSail(sheet);
    else
        f_project->DeleteSailAndSheet(index);
    f_modified = true;
    if (f_view != nullptr)
        f_view->SetCurrentBoat(boat);
    RefreshViews();
}

// A sub-project is a t_repere_cplx found directly among the rig's elements; frames nested deeper
// are not searched. The position in this result is the sub-project index used by the menu,
// f_currentSubProject and f_subProjects, so the order of the rig's elements must be kept. The
// pointers still belong to the rig.
std::vector<t_repere_cplx*> TFormTarvanoProjectViewer::CollectSubProjects() const {
    std::vector<t_repere_cplx*> frames;
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return frames;
    const t_liste_elements_3d& elements = boat->Getrig().Getelements();
    for (int32_t i = 0; i < elements.GetCount(); ++i)
        if (auto* frame = dynamic_cast<t_repere_cplx*>(elements.Items(i)))
            frames.push_back(frame);
    return frames;
}

// Builds one entry per sub-project, in the order of CollectSubProjects. The entries hold plain
// frame pointers, so the menu has to be rebuilt after the rig's frames change.
void TFormTarvanoProjectViewer::BuildProjectsMenu() {
    f_projectsMenu->clear();
    for (QMenu* old : f_projectsMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    const std::vector<t_repere_cplx*> frames = CollectSubProjects();
    for (size_t i = 0; i < frames.size(); ++i) {
        t_repere_cplx* frame = frames[i];
        // Selecting works by index, because the index also finds the entry in f_subProjects; the
        // other commands act on the frame itself.
        const int index = static_cast<int>(i);
        QMenu* items =
            add_split_item(*f_projectsMenu, QString::fromStdString(frame->Getidentificateur()),
                           index == f_currentSubProject, [this, index] { SelectSubProject(index); });
        items->setObjectName(QString("TBXSubmenuProject%1").arg(index));
        add_sub_item(*items, "Rig color", "Change rig color", [this, frame] {
            ChangeSubProjectRigColor(*frame);
        })->setIcon(colour_swatch(frame->Getcouleur()));
        const std::vector<t_VoileSk*> sails = SailsInFrame(*frame);
        QAction* sailsColor = add_sub_item(*items, "Sails color", "Change sails color",
                                           [this, frame] { ChangeSubProjectSailsColor(*frame); });
        sailsColor->setVisible(!sails.empty());
        // The sails of a frame may differ in colour; the swatch shows that of the last one.
        if (!sails.empty() && sails.back()->Getskeleton() != nullptr)
            sailsColor->setIcon(colour_swatch(sails.back()->Getskeleton()->Getcouleur_Squelette()));
        // Only Z is shown, as it is the one component SetSubProjectPosition lets the user enter.
        const std::string position =
            "Set position (Z=" + FormatMeasureLength(frame->GetTranslation()[2]) + ")";
        add_sub_item(*items, position.c_str(), "Translate project (Sideways)",
                     [this, frame] { SetSubProjectPosition(*frame); });
        QAction* visible = add_sub_item(*items, "Visible", "Hide/Show project",
                                        [this, frame] { ToggleSubProjectVisible(*frame); });
        visible->setCheckable(true);
        visible->setChecked(frame->GetaDessiner());
    }
}

// A sail belongs to a frame through its positioning: the sail's index gives the index of a
// triangulation, and that triangulation must be among those under the frame. The result follows
// the boat's sail order.
std::vector<t_VoileSk*> TFormTarvanoProjectViewer::SailsInFrame(t_repere_cplx& p_frame) const {
    std::vector<t_VoileSk*> sails;
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return sails;
    const std::vector<t_triangulation*> inFrame = triangulations_sous(p_frame);
    t_liste_triangu& positionings = boat->Getliste_triangu();
    for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        // A negative index or one past the list means the sail has no positioning, so it belongs
        // to no frame.
        const int32_t position = boat->Getliste_voiles().get_indiceTriBateau(i);
        if (sail == nullptr || position < 0 || position >= positionings.GetCount())
            continue;
        if (std::find(inFrame.begin(), inFrame.end(), positionings.get_element(position)) != inFrame.end())
            sails.push_back(sail);
    }
    return sails;
}

// Needed after a frame's colour, position or visibility has changed, and before RefreshViews, so
// that the view draws the recomputed rig.
void TFormTarvanoProjectViewer::RecomputeRig() {
    if (t_bateau* boat = GetCurrentBoat()) {
        boat->Getrig().invalider3D();
        boat->Getrig().Recalculer3D();
    }
}

void TFormTarvanoProjectViewer::ChangeSubProjectRigColor(t_repere_cplx& p_frame) {
    const t_coulRGB current = p_frame.Getcouleur();
    QColor chosen;
    // Without a chooser, or when the choice is cancelled, nothing changes and the project is not
    // marked as modified.
    if (!f_colorChooser || !f_colorChooser(QColor(current.R, current.G, current.B), chosen))
        return;
    const t_coulRGB colour{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                           static_cast<uint8_t>(chosen.blue())};
    // The steps build on each other: the frame takes the colour, is initialised again from its
    // parameters, the rig is recomputed, and only then are the views refreshed.
    p_frame.UpdateCouleur(colour, 255, t_coul4{0.99f, 0.95f, 0.95f, 0.95f}, true);
    p_frame.ReInitFromParams(true);
    f_modified = true;
    RecomputeRig();
    RefreshViews();
}

// The dialog starts from black and not from a current colour, since the sails of a frame can have
// several. Only the skeletons change, so the rig is not recomputed.
void TFormTarvanoProjectViewer::ChangeSubProjectSailsColor(t_repere_cplx& p_frame) {
    QColor chosen;
    if (!f_colorChooser || !f_colorChooser(QColor(0, 0, 0), chosen))
        return;
    const t_coulRGB colour{static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                           static_cast<uint8_t>(chosen.blue())};
    // A sail without a skeleton is skipped, having no place to store the colour.
    for (t_VoileSk* sail : SailsInFrame(p_frame))
        if (sail->Getskeleton() != nullptr)
            sail->Getskeleton()->Setcouleur_Squelette(colour);
    f_modified = true;
    RefreshViews();
}

// The translation is stored in the internal unit but shown and typed in the user's unit. If these
// were metres and millimetres, a stored 0.25 would be offered as 250, and a typed 300 would be
// stored as 0.3.
void TFormTarvanoProjectViewer::SetSubProjectPosition(t_repere_cplx& p_frame) {
    if (!f_textPrompt)
        return;
    const t_TarvanoSoftware& application = tarvano_software();
    const t_Unite internal = internal_unit_of_measure(TM_LONGUEUR);
    const t_Unite unit = application.GetUnitForMeasureType(TM_LONGUEUR, true);
    const std::string symbol = unit_symbol(unit, TM_LONGUEUR, true, false);
    const std::string current = format_measure(internal, unit, TM_LONGUEUR, p_frame.GetTranslation()[2],
                                               application.GetDigitsForMeasureType(TM_LONGUEUR, true), false);
    const std::string typed =
        f_textPrompt("Translate project", "Enter the translation (" + symbol + ")", current);
    int32_t error = 0;
    // The fallback 0 is also a valid position, so an unreadable text is recognised by the error
    // code and not by the value.
    const float z = parse_measure_checked(typed, internal, unit, TM_LONGUEUR, 0.0f, error);
    if (error != 0) {
        say_not_read("The translation", typed, "a length in " + symbol + ", such as " + current);
        return;
    }
    // The prompt cancelled gives the current value back: the project is marked only by a move.
    if (p_frame.GetTranslation() == t_vect3{0.0f, 0.0f, z})
        return;
    // Z takes the entered value, and X and Y are set to 0.
    p_frame.SetTranslation(t_vect3{0.0f, 0.0f, z});
    p_frame.ReInitFromParams(true);
    f_modified = true;
    // The sails are adjusted to their triangulations after the rig has been recomputed, so that
    // they follow the frame to its new position.
    RecomputeRig();
    if (t_bateau* boat = GetCurrentBoat())
        boat->AjusterToutesVoilesSurPropreTriangu();
    RefreshViews();
}

// The frame is one of the rig's elements, so the rig is recomputed before the views are refreshed.
void TFormTarvanoProjectViewer::ToggleSubProjectVisible(t_repere_cplx& p_frame) {
    p_frame.SetaDessiner(!p_frame.GetaDessiner());
    f_modified = true;
    RecomputeRig();
    RefreshViews();
}

void TFormTarvanoProjectViewer::SelectSubProject(int p_index) {
    f_currentSubProject = p_index;
    const QList<QAction*> items = f_projectsMenu->actions();
    // The menu has one action per frame in frame order, so action i stands for sub-project i.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == p_index);
    UpdateProjectMenuCaption();
    // The chart or the picture of the sub-project now current replaces the one shown.
    const QWidget* chartWindow = f_sailChartWindow;
    // Only a window that is already open is filled again; choosing a sub-project does not open
    // one.
    const QWidget* associatedPanel = f_associatedPanel;
    if (chartWindow != nullptr && chartWindow->isVisible())
        ShowInfoPanel(0);
    else if (associatedPanel != nullptr && associatedPanel->isVisible())
        ShowInfoPanel(1);
}

// Kind 0 is the sail chart, 1 the picture and 2 the text; other numbers are ignored. The last two
// share one window and differ by page. The content comes from the current sub-project, and if that
// has none the window is emptied, so nothing of the previous sub-project stays visible.
void TFormTarvanoProjectViewer::ShowInfoPanel(int p_kind) {
    if (p_kind < 0 || p_kind > 2)
        return;
    ShowRigStructurePanel(false);
    TFormSailChart* chartWindow = f_sailChartWindow;
    TFormTNViewerAssociatedInformationPanel* associatedPanel = f_associatedPanel;
    // One information window at a time.
    if (chartWindow != nullptr)
        chartWindow->hide();
    if (associatedPanel != nullptr)
        associatedPanel->hide();
    QWidget* window = p_kind == 0 ? static_cast<QWidget*>(chartWindow) : associatedPanel;
    if (window == nullptr)
        return;
    // setParent with Qt::Widget makes the window a child inside the main window. It also hides the
    // window, so the show call further down is required.
    if (window->parentWidget() != this)
        window->setParent(this, Qt::Widget);
    const size_t first = p_kind == 0 ? 0 : 1;
    // The first showing takes a third of the main window, 400 for a width of 1200. Later showings
    // keep the width the window has. Picture and text share one flag because they share the
    // window.
    const int width = f_infoPanelDisplayed[first] ? window->width() : this->width() / 3;
    f_infoPanelDisplayed[first] = true;
    window->resize(width, window->height());
    const SubProject* current =
        f_currentSubProject >= 0 && f_currentSubProject < static_cast<int>(f_subProjects.size())
            ? &f_subProjects[static_cast<size_t>(f_currentSubProject)]
            : nullptr;
    if (p_kind == 0) {
        TFormSailChart& chart = *chartWindow;
        // The chart window receives its own copy, so nothing done there reaches the sub-project's
        // chart.
        chart.f_SailChart = current != nullptr && current->chart ? t_SailChart::copie(*current->chart)
                                                                 : std::make_unique<t_SailChart>();
        // Read-only mode takes its selection and coordinate tab from the chart now held.
        chart.SetModeLectureSeule();
    } else {
        TFormTNViewerAssociatedInformationPanel& panel = *associatedPanel;
        panel.SetModeLectureSeule();
        if (p_kind == 1) {
            // QImage only wraps the pixel buffer here. The conversion makes a separate image, so
            // the panel does not depend on the sub-project's picture staying alive.
            panel.GetBitmap() = current != nullptr && current->picture && !current->picture->Empty()
                                    ? QImage(current->picture->pixels.data(), current->picture->width,
                                             current->picture->height, QImage::Format_RGBA8888)
                                          .convertToFormat(QImage::Format_ARGB32)
                                    : QImage();
        } else {
            // Cleared first, because the lines are appended and the old text would otherwise
            // remain above them.
            panel.GetHTMLStringList().Clear();
            if (current != nullptr && current->text)
                for (int i = 0; i < current->text->GetCount(); ++i)
                    panel.GetHTMLStringList().Add((*current->text)[i]);
        }
        // Pages count from 0, so the picture, kind 1, is page 0 and the text, kind 2, is page 1.
        panel.GetPages()->setCurrentIndex(p_kind - 1);
    }
    PlaceInfoPanel(*window);
    window->show();
    window->raise();
    if (p_kind == 0)
        chartWindow->Dessiner();
}

// Puts the panel against the right edge and keeps its width. With a content panel 700 high at y 50
// and a bar of 30, the top is 50 + 30 + 2 = 82 and the height 700 - 60 - 4 = 636. In a very low
// window the height stops at 0.
void TFormTarvanoProjectViewer::PlaceInfoPanel(QWidget& p_panel) {
    const int bar = f_view != nullptr ? f_view->GetOptionsBarHeight() : 0;
    const int top = f_contentPanel->mapTo(this, QPoint(0, 0)).y() + bar + 2;
    const int height = f_contentPanel->height() - 2 * bar - 4;
    p_panel.setGeometry(this->width() - p_panel.width(), top, p_panel.width(), std::max(height, 0));
}

// Must run after the file's frames are in the boat's rig, since it counts them to know how many
// entries to add. When not adding, the entries of the earlier project are dropped first.
void TFormTarvanoProjectViewer::RegisterLoadedProject(bool p_adding, const std::string& p_fileName) {
    if (!p_adding)
        f_subProjects.clear();
    // One entry for each frame the file brought (a combination opened or added as a whole brings
    // several), so that entry i is the file of frame i, as the menu and its caption count them.
    const auto frames = static_cast<int>(CollectSubProjects().size());
    const auto first = static_cast<int>(f_subProjects.size());
    // With 2 entries known and 5 frames in the rig, 3 entries are added and index 2 becomes
    // current. A file that brings no frame still gets one entry.
    const int brought = std::max(frames - first, 1);
    for (int i = 0; i < brought; ++i) {
        SubProject entry;
        entry.fileName = p_fileName;
        if (f_project) {
            // Each entry holds its own copies, so the information of one file is still there after
            // f_project has taken that of the next.
            if (f_project->f_sailChart)
                entry.chart = t_SailChart::copie(*f_project->f_sailChart);
            if (f_project->f_showPicture != 0 && !f_project->f_picture.Empty())
                entry.picture = std::make_unique<RgbaPicture>(f_project->f_picture);
            if (f_project->f_showHTML != 0)
                entry.text = std::make_unique<TStringList>(f_project->f_html);
            entry.rigStructure = f_project->f_allowRigEdition != 0;
        }
        f_subProjects.push_back(std::move(entry));
    }
    // The caption names the project opened, or the first frame of the one added.
    f_currentSubProject = first;

    // A command is shown as soon as one sub-project of the scene has something for it. An empty
    // chart, an empty picture or a text of blank lines does not count.
    bool chart = false;
    bool picture = false;
    bool text = false;
    bool rig = false;
    for (const SubProject& sub : f_subProjects) {
        chart = chart || (sub.chart && sub.chart->GetCount() > 0);
        picture = picture || (sub.picture && !sub.picture->Empty());
        text = text || (sub.text && has_non_blank_line(*sub.text));
        rig = rig || sub.rigStructure;
    }
    f_commands.sailChart->setVisible(chart);
    f_commands.associatedPicture->setVisible(picture);
    f_commands.associatedText->setVisible(text);
    f_commands.rigStructure->setVisible(rig);
    // No project of the scene lets its rig be moved any more: the panel closes with its command.
    if (!rig)
        ShowRigStructurePanel(false);
    // The menu reaches every sub-project the scene holds: those added now, and those of a
    // combination of projects opened as a whole, which a hidden one is shown again from.
    f_commands.projects->setVisible(p_adding || frames > 1);
    UpdateProjectMenuCaption();
}

// Falls back to the general caption without a project or when the index lies outside the frames,
// as it does for an entry made for a file without a frame.
void TFormTarvanoProjectViewer::UpdateProjectMenuCaption() {
    const std::vector<t_repere_cplx*> frames = CollectSubProjects();
    if (!f_project || f_currentSubProject < 0 || f_currentSubProject >= static_cast<int>(frames.size()))
        f_projectsButton->setText("Projects");
    else
        f_projectsButton->setText(
            QString::fromStdString(frames[static_cast<size_t>(f_currentSubProject)]->Getidentificateur()));
}

// Hides the panel when there is no project, the boat sheet is of another kind, or the number is
// blank after trimming. Otherwise it goes just below the measurement rules list;
// PlaceMaterialsPanel then leaves room for it.
void TFormTarvanoProjectViewer::ShowBoatNumber() {
    const auto* sheet =
        f_project != nullptr ? dynamic_cast<const t_BoatGenOD*>(f_project->GetBoatSheet()) : nullptr;
    const std::string number = sheet != nullptr ? trim_text(sheet->f_BoatNumber) : std::string();
    if (number.empty()) {
        f_boatNumberPanel->hide();
        return;
    }
    f_boatNumberPanel->setText(QString::fromStdString(number));
    f_boatNumberPanel->adjustSize();
    f_boatNumberPanel->move(4, f_view != nullptr ? f_view->GetMeasurementRulesListBottom() : 0);
    f_boatNumberPanel->show();
    f_boatNumberPanel->raise();
}

void TFormTarvanoProjectViewer::ShowLibraryMessage() {
    // Hidden first, so a project without a message does not keep showing the previous one.
    f_messagePanel->hide();
    const auto* specs =
        f_project != nullptr ? dynamic_cast<const t_ListeSailSpec*>(f_project->f_sailSpecs.get()) : nullptr;
    if (specs == nullptr || specs->f_DisplayedMessage.empty())
        return;
    f_messagePanel->setText(QString::fromStdString("  " + specs->f_DisplayedMessage + "  "));
    // The size is adjusted before the move, which needs it for centring: a text 200 wide in a
    // panel of 800 starts at 300.
    f_messagePanel->adjustSize();
    f_messagePanel->move((f_contentPanel->width() - f_messagePanel->width()) / 2,
                         f_contentPanel->height() - f_messagePanel->height() - 2);
    f_messagePanel->show();
    f_messagePanel->raise();
}

// Brings the commands in line with f_agentMode, which must be set before the call.
void TFormTarvanoProjectViewer::ApplyAgentMode() {
    setWindowTitle(kProgramTitle);
    QApplication::setApplicationDisplayName(kProgramTitle);
    // The agent-mode commands, opening online and publishing among them.
    for (QAction* command : {f_commands.newSail, f_commands.newSailSeparator, f_commands.spreadsheetExport,
                             f_commands.appPictures, f_commands.save, f_commands.exportWebPresentation,
                             f_commands.editCurrentSail, f_commands.openOnline, f_commands.publish})
        command->setVisible(f_agentMode);
    // This pair is only hidden here; with agent mode on, its visibility stays as it was.
    if (!f_agentMode) {
        f_commands.saveForRavn->setVisible(false);
        f_commands.saveForRavnSeparator->setVisible(false);
    }
    f_commands.openMobileProject->setVisible(f_agentMode);
    f_commands.openMobileProject->setEnabled(f_agentMode);
    // This also leaves the materials mode switched off, since EnableMaterials clears its mark.
    if (f_agentMode)
        EnableMaterials(true, true);
    if (f_postCreated)
        ConfigureOpenSaveCommands();
}

namespace {

// "yyyymmdd" or "ddmmyyyy" written as day-month-year.
std::string day_month_year(const std::string& p_date, bool p_yearFirst) {
    // The cuts below rely on exactly eight characters; a text of another length, an empty one
    // included, is returned unchanged.
    if (p_date.size() != 8)
        return p_date;
    if (p_yearFirst)
        return p_date.substr(6, 2) + "-" + p_date.substr(4, 2) + "-" + p_date.substr(0, 4);
    return p_date.substr(0, 2) + "-" + p_date.substr(2, 2) + "-" + p_date.substr(4, 4);
}

} // namespace

std::string TFormTarvanoProjectViewer::AboutVersionText(bool p_agentMode) const {
    // The two dates are written differently, the file version with the day first and the install
    // version with the year first, hence the different flags.
    std::string text =
        "Version: " + f_displayDate + "\r\nFile version: " + day_month_year(kFileVersion, false);
    if (p_agentMode)
        text += "\r\nInstall version: " + day_month_year(f_latestVersionDate, true) +
                "\r\nLibrary: " + f_library.f_LibraryVersion;
    return text;
}

void TFormTarvanoProjectViewer::TBXItemAboutClick() {
    TFormTNViewerAPropos* about = f_aboutBox;
    if (about == nullptr)
        return;
    // Mode and text are set before exec, which returns only when the box is closed.
    about->SetModeAgent(f_agentMode);
    about->SetVersionText(AboutVersionText(f_agentMode));
    about->exec();
}

TFormSplashTNViewer* TFormTarvanoProjectViewer::GetSplash() const {
    return f_splash.data();
}

// Lists the sails with the geometry each is attached to, then all the geometries. Both parts
// number the geometries alike, so a reader can match them.
void TFormTarvanoProjectViewer::ShowProjectDetails() {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    std::string text = "Project details:\r\n\r\nSails:\r\n";
    t_liste_triangu& positionings = boat->Getliste_triangu();
    const std::string count = std::to_string(positionings.GetCount());
    for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        // A missing sail keeps its line, with an empty name.
        text += " - " + (sail != nullptr ? sail->Getidentificateur() : std::string());
        // The stored index counts from 0 and the text from 1: index 0 of three geometries reads
        // "1/3". An index outside the list leaves the association out.
        const int32_t position = boat->Getliste_voiles().get_indiceTriBateau(i);
        if (position >= 0 && position < positionings.GetCount())
            text += "  (Associated to geometry " + std::to_string(position + 1) + "/" + count + " : " +
                    positionings.get_element(position)->Getidentificateur() + ")";
        text += "\r\n";
    }
    text += "\r\nGeometries:\r\n";
    for (int32_t i = 0; i < positionings.GetCount(); ++i)
        text += " - " + std::to_string(i + 1) + "/" + count + " " +
                positionings.get_element(i)->Getidentificateur() + "\r\n";
    ShowMessage(text);
}

} // namespace tv
