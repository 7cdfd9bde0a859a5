/*
 * Keeps a checkable list in step with the 3D visibility flags of one sail's string scripts. Rows
 * and scripts are matched by position: the handlers gather the scripts again in zone tree order,
 * and row i stands for script i. MAJ carries the flags into the list, ListViewScriptsClick carries
 * the check marks back, and ListViewScriptsColumnClick sets the flags directly and then calls MAJ.
 * Blocked signals in MAJ and a lowered f_interfaceConnected in the column handler keep these
 * programmed changes from being taken for user clicks.
 */
#include "view/windows/form_show_hide_string_scripts.h"

#include "boat/sail/voile_sk.h"
#include "script_operations/zone_surface_operations.h"
#include "seams/script_string_sail.h"
#include "settings/tarvano_software.h"
#include "view/render/guarded.h"
#include "view/window_placement.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv {

namespace {

constexpr const char* kScriptsRecordName = "confFormShowHideStringScripts";
constexpr int kScriptsImageSide = 14;
constexpr WindowBounds kScriptsDefaultBounds{500, 100, 260, 320};

// The string scripts of the sail's fibre plan, gathered (not owned) in the zone tree's order.
void gather_string_scripts(t_VoileSk* p_sail, t_liste_ScriptStringSail& pv_scripts) {
    if (p_sail == nullptr || p_sail->GetPlanFibres() == nullptr)
        return;
    if (t_arbre_zones* root = p_sail->GetPlanFibres()->Getarbre_zones())
        FillList_ScriptStringSailRecurse(*root, pv_scripts, nullptr);
}

// A colour from a setting integer (red in the low byte).
QColor script_colour(uint32_t p_colour) {
    // Example: 0x204080 gives red 128, green 64 and blue 32; bits above the low 24 are ignored.
    return {static_cast<int>(p_colour & 0xFF), static_cast<int>((p_colour >> 8) & 0xFF),
            static_cast<int>((p_colour >> 16) & 0xFF)};
}

// White, the colour filling the square from 2 pixels in and 1 pixel down, framed in black.
QPixmap colour_square(QColor p_colour) {
    QPixmap picture(kScriptsImageSide, kScriptsImageSide);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QRect filled(2, 1, kScriptsImageSide - 3, kScriptsImageSide - 2);
    painter.fillRect(filled, p_colour);
    painter.setPen(Qt::black);
    // A one-pixel pen paints a rectangle one pixel wider and taller than its size, so the frame is
    // shrunk by one to land on the edge pixels of the 11 by 12 filled area.
    painter.drawRect(filled.adjusted(0, 0, -1, -1));
    return picture;
}

// The column's pictures: an empty box (some scripts hidden) and a ticked box (all shown).
QPixmap column_state_picture(bool p_allShown) {
    QPixmap picture(kScriptsImageSide, kScriptsImageSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The half-pixel corner centres the one-pixel pen on whole pixels, which keeps the box edges
    // sharp under antialiasing.
    painter.drawRect(QRectF(1.5, 1.5, 11, 11));
    if (p_allShown) {
        painter.setPen(QPen(QColor(0, 120, 0), 2));
        painter.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(6, 10), QPointF(11, 3.5)}));
    }
    return picture;
}

} // namespace

TFormShowHideStringScripts::TFormShowHideStringScripts(QWidget* p_parent) : QWidget(p_parent, Qt::Window) {
    setObjectName("FormShowHideStringScripts");
    setWindowTitle("Display / Hide scripts");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    f_listViewScripts = new QTreeWidget(this);
    f_listViewScripts->setObjectName("ListViewScripts");
    f_listViewScripts->setColumnCount(1);
    f_listViewScripts->setHeaderLabels({"Script"});
    f_listViewScripts->setRootIsDecorated(false);
    f_listViewScripts->setIconSize(QSize(kScriptsImageSide, kScriptsImageSide));
    f_listViewScripts->header()->setSectionsClickable(true);
    f_listViewScripts->header()->setStretchLastSection(true);
    layout->addWidget(f_listViewScripts);
    // UpdateColumn indexes these two pictures, 0 for some hidden and 1 for all shown, so they must
    // exist before its first call at the end of the constructor.
    f_imageList = {column_state_picture(false), column_state_picture(true)};

    const WindowBounds bounds = window_bounds_from_record(
        tarvano_software().GetSettings().f_config.confWindows.confFormShowHideStringScripts,
        kScriptsDefaultBounds);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);
    if (tarvano_software().GetSettings().f_config.Misc.FibreScriptsToolbarAlwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);

    connect(f_listViewScripts, &QTreeWidget::itemChanged, this, [this] {
        if (f_interfaceConnected)
            run_guarded("", "showing or hiding a script", [this] { ListViewScriptsClick(); });
    });
    connect(f_listViewScripts->header(), &QHeaderView::sectionClicked, this, [this] {
        run_guarded("", "showing or hiding all scripts", [this] { ListViewScriptsColumnClick(); });
    });
    UpdateColumn();
}

TFormShowHideStringScripts::~TFormShowHideStringScripts() {
    run_guarded("", "storing the window placement", [this] {
        // This body runs before QWidget's own destructor, so the geometry and visibility can still
        // be read; y goes before x in this call.
        tarvano_software().GetSettings().SetConfigWindow(kScriptsRecordName, width(), height(), y(), x(),
                                                         isVisible());
    });
}

void TFormShowHideStringScripts::showEvent(QShowEvent* p_event) {
    QWidget::showEvent(p_event);
    // Refilling at each show picks up scripts added, removed or toggled while the window was
    // hidden.
    run_guarded("", "listing the scripts", [this] { MAJ(); });
}

void TFormShowHideStringScripts::MAJ() {
    // Drops the colour squares of the previous fill and keeps the two column pictures, so script
    // i's square ends up at index i + 2.
    f_imageList.resize(2);
    // The list's own signals wait, so that no half-filled list is read back into the scripts.
    const QSignalBlocker blocker(f_listViewScripts);
    int count = 0;
    if (f_voileSk != nullptr) {
        t_liste_ScriptStringSail scripts(t_liste_ScriptStringSail::Ownership::Gathers);
        gather_string_scripts(f_voileSk, scripts);
        count = scripts.GetCount();
        for (int i = 0; i < count; ++i) {
            t_ScriptStringSail* script = scripts.get_ScriptStringSail(i);
            QTreeWidgetItem* item = f_listViewScripts->topLevelItem(i);
            if (item == nullptr)
                item = new QTreeWidgetItem(f_listViewScripts);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setText(0, QString::number(i + 1001) + " - " +
                                 QString::fromStdString(script->GetIdentificateur()));
            item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(script)));
            item->setCheckState(0, script->GetscriptVisible3D() ? Qt::Checked : Qt::Unchecked);
            f_imageList.push_back(colour_square(script_colour(script->GetFiberColor())));
            item->setIcon(0, QIcon(f_imageList.back()));
        }
    }
    // Surplus rows go from the same index, since the rest move up: with 5 rows and 3 scripts,
    // index 3 is taken twice. Taking a row hands over its ownership, hence the delete. Without a
    // sail the count is 0 and the list empties.
    while (f_listViewScripts->topLevelItemCount() > count)
        delete f_listViewScripts->takeTopLevelItem(count);
    UpdateColumn();
}

void TFormShowHideStringScripts::UpdateColumn() {
    // An empty list counts as all checked.
    bool allChecked = true;
    for (int i = 0; i < f_listViewScripts->topLevelItemCount(); ++i)
        if (f_listViewScripts->topLevelItem(i)->checkState(0) != Qt::Checked)
            allChecked = false;
    QTreeWidgetItem* header = f_listViewScripts->headerItem();
    // The caption names what a click would do next, not the present state.
    header->setText(0, allChecked ? "Hide all scripts" : "Display all scripts");
    header->setIcon(0, QIcon(f_imageList[allChecked ? 1 : 0]));
}

void TFormShowHideStringScripts::RedrawCurrentSail() {
    t_TarvanoSoftware& application = tarvano_software();
    // The sail invalidated is the application's current one, whichever sail this list holds; the
    // redraw is requested even when there is none.
    if (t_VoileSk* current = application.GetCurrentSail())
        current->invaliderRepresentation3dVSk(false);
    application.RequestRedraw(1);
}

void TFormShowHideStringScripts::ListViewScriptsClick() {
    if (!f_interfaceConnected || f_voileSk == nullptr)
        return;
    t_liste_ScriptStringSail scripts(t_liste_ScriptStringSail::Ownership::Gathers);
    gather_string_scripts(f_voileSk, scripts);
    bool changed = false;
    // The sail may have gained or lost scripts since the last MAJ, so only positions present on
    // both sides are compared.
    const int count = std::min(scripts.GetCount(), f_listViewScripts->topLevelItemCount());
    for (int i = 0; i < count; ++i) {
        t_ScriptStringSail* script = scripts.get_ScriptStringSail(i);
        const bool checked = f_listViewScripts->topLevelItem(i)->checkState(0) == Qt::Checked;
        // The changed row is not passed on by the signal's handler, so each pair is compared;
        // writing just the differences lets a change that leaves visibility alone skip the redraw.
        if (script->GetscriptVisible3D() != checked) {
            script->SetscriptVisible3D(checked);
            changed = true;
        }
    }
    UpdateColumn();
    if (changed)
        RedrawCurrentSail();
}

void TFormShowHideStringScripts::ListViewScriptsColumnClick() {
    // The list is refilled from the scripts; its changes are not read back meanwhile.
    struct Reconnect {
        // The value member holds the flag as it was on entry, and the destructor puts it back if
        // something below throws.
        bool& flag;
        bool value;
        ~Reconnect() { flag = value; }
    } reconnect{f_interfaceConnected, f_interfaceConnected};
    f_interfaceConnected = false;
    if (f_voileSk != nullptr) {
        // With three rows and one unticked, allChecked is false and all three scripts become
        // visible; the next click finds three ticks and hides them all.
        bool allChecked = true;
        for (int i = 0; i < f_listViewScripts->topLevelItemCount(); ++i)
            if (f_listViewScripts->topLevelItem(i)->checkState(0) != Qt::Checked)
                allChecked = false;
        t_liste_ScriptStringSail scripts(t_liste_ScriptStringSail::Ownership::Gathers);
        gather_string_scripts(f_voileSk, scripts);
        for (int i = 0; i < scripts.GetCount(); ++i)
            scripts.get_ScriptStringSail(i)->SetscriptVisible3D(!allChecked);
    }
    MAJ();
    f_interfaceConnected = reconnect.value;
    if (f_voileSk != nullptr)
        RedrawCurrentSail();
}

} // namespace tv
