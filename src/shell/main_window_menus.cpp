// The current sail and the refresh of the views, the "Sails" and "Projects" menus, the
// sub-projects, the panels over the view and the commands of agent mode.
#include "shell/main_window.h"

#include "boat/bateau.h"
#include "boat/positioning/triangulation.h"
#include "boat/project/sail_chart.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/notifier.h"
#include "platform/rgba_picture.h"
#include "scene/elt3d_complexe.h"
#include "shell/associated_panel.h"
#include "shell/installation.h"
#include "shell/splash.h"
#include "shell/view3d_window.h"
#include "surface/skeleton.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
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
    auto* item = new QWidgetAction(&p_menu);
    item->setText(p_caption);
    item->setToolTip(p_caption);
    item->setCheckable(true);
    item->setChecked(p_checked);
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
    item->setDefaultWidget(button);
    QObject::connect(button, &QToolButton::clicked, item, [item] { item->trigger(); });
    QObject::connect(item, &QAction::triggered, &p_menu, [&p_menu, p_click] {
        p_menu.close();
        p_click();
    });
    p_menu.addAction(item);
    return submenu;
}

QAction* add_sub_item(QMenu& p_menu, const char* p_caption, const char* p_hint,
                      const std::function<void()>& p_click) {
    QAction* item = p_menu.addAction(p_caption);
    item->setToolTip(p_hint);
    item->setStatusTip(p_hint);
    if (p_click)
        QObject::connect(item, &QAction::triggered, &p_menu, p_click);
    return item;
}

bool has_non_blank_line(const TStringList& p_lines) {
    for (int i = 0; i < p_lines.GetCount(); ++i)
        if (p_lines[i].find_first_not_of(" \t\r\n") != std::string::npos)
            return true;
    return false;
}

} // namespace

void TFormTarvanoProjectViewer::SetCurrentSail(t_VoileSk* p_sail, bool p_keepCamera) {
    f_currentSail = p_sail;
    if (f_view != nullptr)
        f_view->SetCurrentSail(p_sail, p_keepCamera);
    if (p_sail != nullptr && p_sail->Getskeleton() != nullptr &&
        !p_sail->Getskeleton()->GetMRulesFilename().empty())
        LoadMeasurementRules(p_sail->Getskeleton()->GetMRulesFilename());
    RefreshViews();
}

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
    // The measurement points follow the boat as it is now.
    RefreshMeasurePointLists(false);
}

void TFormTarvanoProjectViewer::UpdateSailMenuCaption() {
    QAction* edit = GetCommand("TBXItemEditCurrentSail");
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr || boat->Getliste_voiles().GetCount() == 0) {
        f_sailsButton->setText("No sail");
        f_sailsButton->setEnabled(false);
        if (edit != nullptr)
            edit->setEnabled(false);
        return;
    }
    f_sailsButton->setEnabled(true);
    if (f_currentSail != nullptr)
        f_sailsButton->setText(QString::fromStdString(f_currentSail->Getidentificateur()));
    else
        f_sailsButton->setText("Select sail");
    if (edit != nullptr)
        edit->setEnabled(f_currentSail != nullptr && f_agentMode);
}

void TFormTarvanoProjectViewer::BuildSailsMenu() {
    f_sailsMenu->clear();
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
        items->setObjectName(QString("TBXSubmenuSail%1").arg(i));
        add_sub_item(*items, "Save", "Save measurement for designer", [this] {
            RefreshViews();
        })->setVisible(false);
        add_sub_item(*items, "Duplicate", "Duplicate sail", {})->setVisible(false);
        QAction* visible = add_sub_item(*items, "Visible", "Hide/Show sail",
                                        [this, sail] { SetSailVisible(*sail, !sail->GetaDessiner()); });
        visible->setCheckable(true);
        visible->setChecked(sail->GetaDessiner());
        add_sub_item(*items, "Close", "Close the sail", [this, sail] { CloseSail(*sail); });
        add_sub_item(*items, "Edit", "Edit sail measurement", {})->setVisible(false);
    }
}

void TFormTarvanoProjectViewer::SetSailVisible(t_VoileSk& p_sail, bool p_visible) {
    p_sail.SetaDessiner(p_visible);
    if (p_visible)
        SetCurrentSail(&p_sail, false);
    else
        SetCurrentSail(nullptr, true);
}

void TFormTarvanoProjectViewer::CloseSail(t_VoileSk& p_sail) {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    const int32_t index = boat->Getliste_voiles().getIndiceVoile(&p_sail);
    if (index < 0)
        return;
    SetCurrentSail(nullptr, true);
    // The view lets go of the boat's sails while one is removed.
    if (f_view != nullptr)
        f_view->SetCurrentBoat(nullptr);
    const int32_t sheet = f_project->IndexOfSheetForSail(index);
    if (sheet >= 0)
        f_project->DeleteSheetAndSail(sheet);
    else
        f_project->DeleteSailAndSheet(index);
    if (f_view != nullptr)
        f_view->SetCurrentBoat(boat);
    RefreshViews();
}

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

void TFormTarvanoProjectViewer::BuildProjectsMenu() {
    f_projectsMenu->clear();
    const std::vector<t_repere_cplx*> frames = CollectSubProjects();
    for (size_t i = 0; i < frames.size(); ++i) {
        const QString caption = QString::fromStdString(frames[i]->Getidentificateur());
        QAction* item = f_projectsMenu->addAction(caption);
        item->setToolTip(caption);
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == f_currentSubProject);
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, index] { SelectSubProject(index); });
    }
}

void TFormTarvanoProjectViewer::SelectSubProject(int p_index) {
    f_currentSubProject = p_index;
    const QList<QAction*> items = f_projectsMenu->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == p_index);
    UpdateProjectMenuCaption();
    // The picture of the sub-project now current replaces the one shown.
    if (f_associatedPanel != nullptr && f_associatedPanel->isVisible())
        ShowInfoPanel(1);
}

void TFormTarvanoProjectViewer::ShowInfoPanel(int p_kind) {
    // The sail chart window comes with later work; its command stays disabled.
    if (f_associatedPanel == nullptr || p_kind < 1 || p_kind > 2)
        return;
    TFormTNViewerAssociatedInformationPanel& panel = *f_associatedPanel;
    panel.hide();
    if (panel.parentWidget() != this)
        panel.setParent(this, Qt::Widget);
    const int width = f_infoPanelDisplayed[1] ? panel.width() : this->width() / 3;
    f_infoPanelDisplayed[1] = true;
    panel.resize(width, panel.height());
    panel.SetModeLectureSeule();
    const SubProject* current =
        f_currentSubProject >= 0 && f_currentSubProject < static_cast<int>(f_subProjects.size())
            ? &f_subProjects[static_cast<size_t>(f_currentSubProject)]
            : nullptr;
    if (p_kind == 1) {
        panel.GetBitmap() = current != nullptr && current->picture && !current->picture->Empty()
                                ? QImage(current->picture->pixels.data(), current->picture->width,
                                         current->picture->height, QImage::Format_RGBA8888)
                                      .convertToFormat(QImage::Format_ARGB32)
                                : QImage();
    } else {
        panel.GetHTMLStringList().Clear();
        if (current != nullptr && current->text)
            for (int i = 0; i < current->text->GetCount(); ++i)
                panel.GetHTMLStringList().Add((*current->text)[i]);
    }
    panel.GetPages()->setCurrentIndex(p_kind - 1);
    PlaceInfoPanel(panel);
    panel.show();
    panel.raise();
}

void TFormTarvanoProjectViewer::PlaceInfoPanel(QWidget& p_panel) {
    const int bar = f_view != nullptr ? f_view->GetOptionsBarHeight() : 0;
    const int top = f_contentPanel->mapTo(this, QPoint(0, 0)).y() + bar + 2;
    const int height = f_contentPanel->height() - 2 * bar - 4;
    p_panel.setGeometry(this->width() - p_panel.width(), top, p_panel.width(), std::max(height, 0));
}

void TFormTarvanoProjectViewer::RegisterLoadedProject(bool p_adding, const std::string& p_fileName) {
    if (!p_adding)
        f_subProjects.clear();
    SubProject entry;
    entry.fileName = p_fileName;
    if (f_project) {
        if (f_project->f_sailChart)
            entry.chart = t_SailChart::copie(*f_project->f_sailChart);
        if (f_project->f_showPicture != 0 && !f_project->f_picture.Empty())
            entry.picture = std::make_unique<RgbaPicture>(f_project->f_picture);
        if (f_project->f_showHTML != 0)
            entry.text = std::make_unique<TStringList>(f_project->f_html);
        entry.rigStructure = f_project->f_allowRigEdition != 0;
    }
    f_subProjects.push_back(std::move(entry));
    f_currentSubProject = static_cast<int>(f_subProjects.size()) - 1;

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
    SetCommandVisible("TBXItemSailChart", chart);
    SetCommandVisible("TBXItemAssociatedPicture", picture);
    SetCommandVisible("TBXItemAssociatedText", text);
    SetCommandVisible("TBXItemRigStructure", rig);
    if (p_adding)
        SetCommandVisible("TBXSubmenuProjects", true);
    UpdateProjectMenuCaption();
}

void TFormTarvanoProjectViewer::UpdateProjectMenuCaption() {
    const std::vector<t_repere_cplx*> frames = CollectSubProjects();
    if (!f_project || f_currentSubProject < 0 || f_currentSubProject >= static_cast<int>(frames.size()))
        f_projectsButton->setText("Projects");
    else
        f_projectsButton->setText(
            QString::fromStdString(frames[static_cast<size_t>(f_currentSubProject)]->Getidentificateur()));
}

void TFormTarvanoProjectViewer::ShowBoatNumber() {
    // The boat number comes from the boat's measurement sheet, which later work builds; without
    // one the panel stays hidden.
    f_boatNumberPanel->hide();
}

void TFormTarvanoProjectViewer::ShowLibraryMessage() {
    // The library of this edition holds no message to display.
    f_messagePanel->hide();
}

void TFormTarvanoProjectViewer::ApplyAgentMode() {
    setWindowTitle(kProgramTitle);
    QApplication::setApplicationDisplayName(kProgramTitle);
    for (const char* name :
         {"TBXSubmenuNewSail", "TBXSeparatorNewSail", "TBXItemSpreadsheetExport", "TBXSubmenuItemAppPictures",
          "TBXSubmenuSave", "TBXItemExportWebPresentation", "TBXItemEditCurrentSail"})
        SetCommandVisible(name, f_agentMode);
    // The commands of agent mode that this edition has no place for stay hidden in both modes.
    for (const char* name : {"TBXItemOpenOnline", "TBXItemPublish"})
        SetCommandVisible(name, f_agentMode);
    if (!f_agentMode) {
        SetCommandVisible("TBXItemSaveForRavn", false);
        SetCommandVisible("TBXSeparatorSaveForRavn", false);
    }
    SetCommandVisible("TBXItemOpenMobileProject", f_agentMode);
    SetCommandEnabled("TBXItemOpenMobileProject", f_agentMode && f_postCreated);
    if (f_agentMode)
        EnableMaterials(true, true);
    if (f_postCreated)
        ConfigureOpenSaveCommands();
}

namespace {

// "yyyymmdd" or "ddmmyyyy" written as day-month-year.
std::string day_month_year(const std::string& p_date, bool p_yearFirst) {
    if (p_date.size() != 8)
        return p_date;
    if (p_yearFirst)
        return p_date.substr(6, 2) + "-" + p_date.substr(4, 2) + "-" + p_date.substr(0, 4);
    return p_date.substr(0, 2) + "-" + p_date.substr(2, 2) + "-" + p_date.substr(4, 4);
}

} // namespace

std::string TFormTarvanoProjectViewer::AboutVersionText(bool p_agentMode) const {
    std::string text =
        "Version: " + f_displayDate + "\r\nFile version: " + day_month_year(kFileVersion, false);
    if (p_agentMode)
        text += "\r\nInstall version: " + day_month_year(f_latestVersionDate, true) +
                "\r\nLibrary: " + f_library.f_LibraryVersion;
    return text;
}

void TFormTarvanoProjectViewer::TBXItemAboutClick() {
    if (f_aboutBox == nullptr)
        return;
    f_aboutBox->SetModeAgent(f_agentMode);
    f_aboutBox->SetVersionText(AboutVersionText(f_agentMode));
    f_aboutBox->exec();
}

TFormSplashTNViewer* TFormTarvanoProjectViewer::GetSplash() const {
    return f_splash.data();
}

void TFormTarvanoProjectViewer::ShowProjectDetails() {
    t_bateau* boat = GetCurrentBoat();
    if (boat == nullptr)
        return;
    std::string text = "Project details:\r\n\r\nSails:\r\n";
    t_liste_triangu& positionings = boat->Getliste_triangu();
    const std::string count = std::to_string(positionings.GetCount());
    for (int32_t i = 0; i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        text += " - " + (sail != nullptr ? sail->Getidentificateur() : std::string());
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
