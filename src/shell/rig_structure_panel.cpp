/*
 * Shows the rig as a tree and lets the user edit the placement of the chosen element. Each node
 * carries its element's address as a plain number, and that address becomes a usable pointer again
 * only through GetSelectedElement, which first looks for it in the current rig. A click or a move
 * with the keys fills the six fields and remembers their texts; Update reads the fields against
 * those texts, writes the placement, invalidates the rig and refreshes the views. Two flags keep
 * the panel's own changes of the current item from being taken for the user's. The resize bar only
 * passes its mouse events on to callbacks.
 */
#include "shell/rig_structure_panel.h"

#include "boat/bateau.h"
#include "foundation/units.h"
#include "platform/notifier.h"
#include "rig/element_rig.h"
#include "rig/mat.h"
#include "rig/repere_mat.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"
#include "scene_objects/ancrage.h"
#include "settings/tarvano_software.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

namespace tv {

namespace {

// AddRigNode writes both values in column 0; NodeElement and NodePicture read them back from
// there.
constexpr int kRigNodeElementRole = Qt::UserRole;
constexpr int kRigNodePictureRole = Qt::UserRole + 1;
constexpr int kRigPanelStartWidth = kRigStructureMinWidth;

// The pictures are drawn here, 16 x 16, one per kind of node.
QPixmap draw_rig_picture(int p_index) {
    QPixmap pixmap(16, 16);
    // A new QPixmap holds undefined pixels, so it is filled before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 60, 70));
    p.setPen(outline);
    switch (p_index) {
    case kRigPictureRoot: // a hull under a mast
        p.setBrush(QColor(230, 230, 235));
        p.drawLine(8, 1, 8, 10);
        p.setBrush(QColor(31, 78, 121));
        p.drawPolygon(QPolygon({QPoint(1, 10), QPoint(15, 10), QPoint(12, 14), QPoint(4, 14)}));
        break;
    case kRigPictureAnchor: // a point marker
        p.setBrush(QColor(220, 80, 60));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        p.drawLine(8, 1, 8, 4);
        p.drawLine(8, 12, 8, 15);
        p.drawLine(1, 8, 4, 8);
        p.drawLine(12, 8, 15, 8);
        break;
    case kRigPictureMast: // a tube
        p.setBrush(QColor(170, 175, 185));
        p.drawRect(6, 1, 4, 14);
        break;
    case kRigPictureMastFrame: // axes on a tube
        p.setBrush(QColor(170, 175, 185));
        p.drawRect(2, 1, 3, 14);
        p.setPen(QPen(QColor(200, 60, 60), 1.5));
        p.drawLine(5, 8, 14, 8);
        // Pixmap y grows downwards, so the green line from 8 to 2 points up.
        p.setPen(QPen(QColor(60, 150, 60), 1.5));
        p.drawLine(5, 8, 5, 2);
        break;
    case kRigPictureComposite: // a folder of elements
        p.setBrush(QColor(235, 200, 110));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    default:
        break;
    }
    return pixmap;
}

// Where the fields take their units from.
t_Unite large_length_unit() {
    // Asked again at each use, so a changed unit setting counts from the next formatting or
    // reading on.
    return tarvano_software().GetUnitForMeasureType(TM_LONGUEUR, true);
}

std::string format_large_length(float p_metres) {
    const t_TarvanoSoftware& application = tarvano_software();
    return format_measure(internal_unit_of_measure(TM_LONGUEUR), large_length_unit(), TM_LONGUEUR, p_metres,
                          application.GetDigitsForMeasureType(TM_LONGUEUR, true), false);
}

std::string format_degrees(float p_radians) {
    char text[64];
    // Computed in double and shown with three decimals: a float of half pi reads "90.000".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(p_radians) * 180.0 / std::numbers::pi);
    // A sign on a zero says nothing the user can act on.
    const std::string shown = text;
    // For example -0.000005 radians is about -0.0003 degrees, which prints as "-0.000" and is
    // shown as "0.000".
    return shown == "-0.000" ? shown.substr(1) : shown;
}

// The text read as a length in the large unit, in metres; none when it does not read (or reads as
// no finite number).
std::optional<float> read_length(const std::string& p_text) {
    int32_t error = 0;
    // The 0.0 given as default is not mistaken for a typed zero, because error is tested before
    // the value is used.
    const float value = parse_measure_checked(p_text, internal_unit_of_measure(TM_LONGUEUR),
                                              large_length_unit(), TM_LONGUEUR, 0.0f, error);
    if (error != 0 || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The text read as degrees, in radians; none when it is not a (finite) number.
std::optional<float> read_angle(const std::string& p_text) {
    int32_t error = 0;
    const double degrees = text_to_float_checked(p_text, 0.0, error);
    const auto radians = static_cast<float>(degrees * std::numbers::pi / 180.0);
    // The test is made on the float, so a number that is finite as a double but too large for a
    // float is refused as well.
    if (error != 0 || !std::isfinite(radians))
        return std::nullopt;
    return radians;
}

} // namespace

QIcon rig_tree_picture(int p_index) {
    // Only known indices are drawn. Any other gets a null icon, where draw_rig_picture would have
    // given an empty transparent square.
    switch (p_index) {
    case kRigPictureRoot:
    case kRigPictureAnchor:
    case kRigPictureMast:
    case kRigPictureMastFrame:
    case kRigPictureComposite:
        return QIcon(draw_rig_picture(p_index));
    default:
        return {};
    }
}

// This also prunes the tree: AddRigNode stops at an element refused here, so nothing below an
// undrawn composite is listed, even if it is drawn itself.
bool rig_tree_shows(const t_element3D& p_element) {
    return p_element.GetaDessiner() && (dynamic_cast<const t_elt3d_complexe*>(&p_element) != nullptr ||
                                        dynamic_cast<const t_Mat*>(&p_element) != nullptr ||
                                        dynamic_cast<const t_Ancrage*>(&p_element) != nullptr);
}

// p_element is never read through, so it may be the address of an element that no longer exists.
// The walk goes depth first from p_root and reads only elements the rig holds now.
bool rig_holds(const t_elt3d_complexe& p_root, const t_element3D* p_element) {
    if (p_element == nullptr)
        return false;
    if (p_element == &p_root)
        return true;
    const t_liste_elements_3d& children = p_root.Getelements();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        const t_element3D* child = children.Items(i);
        if (child == p_element)
            return true;
        // Locked and undrawn composites are searched too, although the tree does not list what is
        // in them.
        if (const auto* composite = dynamic_cast<const t_elt3d_complexe*>(child))
            if (rig_holds(*composite, p_element))
                return true;
    }
    return false;
}

// The panel lies to the right of the bar, so a drag to the left, with a negative x, widens it:
// from 400, x -50 gives 450, while x 100 would give 300 and is held at 379.
int rig_structure_drag_width(int p_startWidth, int p_x) {
    return std::max(p_startWidth - p_x, kRigStructureMinWidth);
}

// ---- the panel ----------------------------------------------------------------------------------

RigStructurePanel::RigStructurePanel(std::function<t_bateau*()> p_boat, std::function<void()> p_refreshViews,
                                     QWidget* p_parent)
    : QWidget(p_parent), f_boat(std::move(p_boat)), f_refreshViews(std::move(p_refreshViews)) {
    setObjectName(QStringLiteral("TBXAlignmentPanelStructure"));
    setAutoFillBackground(true);
    resize(kRigPanelStartWidth, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);

    auto* title = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Rig structure"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    SpeedButtonClosePanelStructure = new QToolButton(this);
    SpeedButtonClosePanelStructure->setObjectName(QStringLiteral("SpeedButtonClosePanelStructure"));
    SpeedButtonClosePanelStructure->setText(QStringLiteral("x"));
    SpeedButtonClosePanelStructure->setToolTip(QStringLiteral("Close"));
    SpeedButtonClosePanelStructure->setAutoRaise(true);
    title->addWidget(caption);
    title->addStretch();
    title->addWidget(SpeedButtonClosePanelStructure);
    layout->addLayout(title);

    TreeViewRig = new QTreeWidget(this);
    TreeViewRig->setObjectName(QStringLiteral("TreeViewRig"));
    TreeViewRig->setHeaderHidden(true);
    TreeViewRig->setColumnCount(1);
    TreeViewRig->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(TreeViewRig, 1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(2);
    LabelUnit = new QLabel(this);
    LabelUnit->setObjectName(QStringLiteral("LabelUnit"));
    fields->addWidget(new QLabel(QStringLiteral("Position"), this), 0, 0);
    fields->addWidget(LabelUnit, 0, 4);
    fields->addWidget(new QLabel(QStringLiteral("Angles (°)"), this), 1, 0);
    const std::array<const char*, 3> axes = {"X", "Y", "Z"};
    // Addresses of the member pointers, so that one loop can create, name and place all six
    // fields.
    std::array<QLineEdit**, 3> positions = {&EditPosX, &EditPosY, &EditPosZ};
    std::array<QLineEdit**, 3> angles = {&EditAngleX, &EditAngleY, &EditAngleZ};
    for (size_t i = 0; i < 3; ++i) {
        *positions[i] = new QLineEdit(this);
        (*positions[i])->setObjectName(QStringLiteral("EditPos%1").arg(axes[i]));
        (*positions[i])->setPlaceholderText(axes[i]);
        *angles[i] = new QLineEdit(this);
        (*angles[i])->setObjectName(QStringLiteral("EditAngle%1").arg(axes[i]));
        (*angles[i])->setPlaceholderText(axes[i]);
        // Column 0 holds the row captions, so X, Y and Z go to columns 1 to 3 and the unit label
        // to column 4.
        fields->addWidget(*positions[i], 0, static_cast<int>(i) + 1);
        fields->addWidget(*angles[i], 1, static_cast<int>(i) + 1);
    }
    layout->addLayout(fields);
    TBXItemUpdateElem = new QPushButton(QStringLiteral(" Update  "), this);
    TBXItemUpdateElem->setObjectName(QStringLiteral("TBXItemUpdateElem"));
    // In a dialog, a push button is otherwise auto-default and could be pressed by Enter typed in
    // a field.
    TBXItemUpdateElem->setAutoDefault(false);
    layout->addWidget(TBXItemUpdateElem, 0, Qt::AlignRight);
    // Must come after the fields, the unit label and the button are created, because it uses all
    // of them. The panel thus starts with nothing to apply.
    ClearFields();

    // A click on the node that is already current does not change the current item, so this signal
    // is what loads its values again. A click on another node may run the handler through both
    // signals, with the same result.
    connect(TreeViewRig, &QTreeWidget::itemClicked, this, [this] { TreeViewRigClick(); });
    // Moving through the tree with the keys shows the element reached too, so that the fields
    // never hold another element's values when they are applied.
    connect(TreeViewRig, &QTreeWidget::currentItemChanged, this, [this] {
        // Rebuilding and SelectRigElement move the current item themselves. With the handler held
        // back they change neither the fields nor f_lastSelected; a caller of SelectRigElement who
        // wants the fields to follow calls TreeViewRigClick afterwards.
        if (!f_rebuilding && !f_selecting)
            TreeViewRigClick();
    });
    connect(TBXItemUpdateElem, &QPushButton::clicked, this, [this] { TBXItemUpdateElemClick(); });
}

RigStructurePanel::~RigStructurePanel() {
    // The tree goes after this panel's own members: what it signals while going must not reach them.
    QObject::disconnect(TreeViewRig, nullptr, this, nullptr);
}

const void* RigStructurePanel::NodeElement(const QTreeWidgetItem& p_node) {
    // A node without the value gives address 0, a null pointer, which FindRigTreeNode and
    // GetSelectedElement answer with none.
    return reinterpret_cast<const void*>(p_node.data(0, kRigNodeElementRole).value<quintptr>());
}

int RigStructurePanel::NodePicture(const QTreeWidgetItem& p_node) {
    // A node without the value gives 0, which is none of the picture indices.
    return p_node.data(0, kRigNodePictureRole).toInt();
}

// Without a boat the old nodes stay in place with their old addresses; GetSelectedElement returns
// none for them as long as there is no boat.
void RigStructurePanel::RebuildRigTree() {
    t_bateau* boat = f_boat ? f_boat() : nullptr;
    if (boat == nullptr)
        return;
    // Set before clear(), which can change the current item, and reset at the end. A return added
    // in between would leave the key handling switched off.
    f_rebuilding = true;
    // 1. What was selected and expanded.
    QTreeWidgetItem* selected = TreeViewRig->currentItem();
    // The address is taken before clear() deletes the nodes. A node can be current without being
    // selected, for instance after a Ctrl+click on it, and then nothing is remembered.
    const void* remembered = selected != nullptr && selected->isSelected() ? NodeElement(*selected) : nullptr;
    f_expanded.clear();
    for (QTreeWidgetItemIterator it(TreeViewRig); *it != nullptr; ++it)
        if ((*it)->isExpanded())
            f_expanded.insert(NodeElement(**it));

    // 2. The tree made again, the root named after the rig root, all of it expanded.
    TreeViewRig->clear();
    t_elt3d_complexe& rig = boat->Getrig();
    // No node comes back when the rig root is not drawn, and the tree then stays empty. Otherwise
    // the "[name]" caption and the composite picture AddRigNode gave are replaced by the root's
    // own.
    if (QTreeWidgetItem* root = AddRigNode(rig, nullptr)) {
        root->setText(0, QString::fromStdString(rig.Getidentificateur()));
        root->setIcon(0, rig_tree_picture(kRigPictureRoot));
        root->setData(0, kRigNodePictureRole, kRigPictureRoot);
        root->setExpanded(true);
    }
    TreeViewRig->expandAll();

    // 3. The selection given back, or the last chosen element brought into view.
    if (remembered != nullptr && FindRigTreeNode(static_cast<const t_element3D*>(remembered)) != nullptr) {
        SelectRigElement(static_cast<const t_element3D*>(remembered));
        TreeViewRig->scrollToItem(TreeViewRig->currentItem());
    } else if (QTreeWidgetItem* last = FindRigTreeNode(static_cast<const t_element3D*>(f_lastSelected))) {
        // Scrolled to but not selected: either nothing was selected before, or the selected
        // element has no node any more.
        TreeViewRig->scrollToItem(last);
    }
    f_rebuilding = false;
}

// Calls itself for the children, so nodes appear in the order of the rig's lists. The returned
// node belongs to the tree, which owns no element.
QTreeWidgetItem* RigStructurePanel::AddRigNode(t_element3D& p_element, QTreeWidgetItem* p_parent) {
    if (!rig_tree_shows(p_element))
        return nullptr;
    auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element);
    QString caption = QString::fromStdString(p_element.Getidentificateur());
    int picture = kRigPictureComposite;
    if (composite != nullptr) {
        caption = QStringLiteral("[%1]").arg(caption);
        if (dynamic_cast<t_repere_mat*>(&p_element) != nullptr)
            picture = kRigPictureMastFrame;
    } else if (dynamic_cast<t_Ancrage*>(&p_element) != nullptr) {
        picture = kRigPictureAnchor;
    } else {
        // rig_tree_shows lets through composites, masts and anchors only, so what is neither a
        // composite nor an anchor is a mast.
        picture = kRigPictureMast;
    }
    auto* node = p_parent != nullptr ? new QTreeWidgetItem(p_parent) : new QTreeWidgetItem(TreeViewRig);
    node->setText(0, caption);
    node->setIcon(0, rig_tree_picture(picture));
    // Kept as an integer, since the node does not keep the element alive and the address may go
    // stale.
    node->setData(0, kRigNodeElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(&p_element)));
    node->setData(0, kRigNodePictureRole, picture);
    // A locked composite is shown as a single node. Elements inside it have no node, so
    // SelectRigElement leaves the selection as it was for them.
    if (composite != nullptr && !composite->Getlocked()) {
        const t_liste_elements_3d& children = composite->Getelements();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            AddRigNode(*children.Items(i), node);
    }
    if (f_expanded.count(&p_element) != 0)
        node->setExpanded(true);
    return node;
}

QTreeWidgetItem* RigStructurePanel::FindRigTreeNode(const t_element3D* p_element) const {
    if (p_element == nullptr)
        return nullptr;
    // The iterator visits collapsed nodes too, so an element is found whether or not its node is
    // in view.
    for (QTreeWidgetItemIterator it(TreeViewRig); *it != nullptr; ++it)
        if (NodeElement(**it) == p_element)
            return *it;
    return nullptr;
}

void RigStructurePanel::SelectRigElement(const t_element3D* p_element) {
    if (f_selecting)
        return;
    // Holds back the currentItemChanged handler while the item is set, and stops a nested call
    // from selecting something else. An element without a node changes nothing.
    f_selecting = true;
    if (QTreeWidgetItem* node = FindRigTreeNode(p_element)) {
        TreeViewRig->setCurrentItem(node);
        // Being current is not enough: GetSelectedElement also asks that the node be selected.
        node->setSelected(true);
        // Composites open; sail positionings, the other kind that would, are never listed. The
        // node tells the kind, so that the element itself is not read.
        const int picture = NodePicture(*node);
        if (picture == kRigPictureRoot || picture == kRigPictureComposite || picture == kRigPictureMastFrame)
            node->setExpanded(true);
    }
    f_selecting = false;
}

t_element3D* RigStructurePanel::GetSelectedElement() const {
    t_bateau* boat = f_boat ? f_boat() : nullptr;
    QTreeWidgetItem* node = TreeViewRig->currentItem();
    if (boat == nullptr || node == nullptr || !node->isSelected())
        return nullptr;
    // The node may outlive the rig it was made from (a project replaced since): its element is
    // used only while the current rig still holds it.
    const void* element = NodeElement(*node);
    if (!rig_holds(boat->Getrig(), static_cast<const t_element3D*>(element)))
        return nullptr;
    // The address was taken from a non-const element in AddRigNode, so casting const away is
    // allowed.
    return const_cast<t_element3D*>(static_cast<const t_element3D*>(element));
}

// The order is relied on elsewhere: field i and field i + 3 share an axis, and f_shownTexts and
// the names in ReadFields follow the same six places.
std::array<QLineEdit*, 6> RigStructurePanel::Fields() const {
    return {EditPosX, EditPosY, EditPosZ, EditAngleX, EditAngleY, EditAngleZ};
}

void RigStructurePanel::ClearFields() {
    for (QLineEdit* field : Fields())
        field->clear();
    // Emptied together with the fields, so that no text of the previous element passes for an
    // untouched value.
    f_shownTexts.fill(QString());
    LabelUnit->clear();
    TBXItemUpdateElem->hide();
}

void RigStructurePanel::TreeViewRigClick() {
    QTreeWidgetItem* node = TreeViewRig->currentItem();
    // Noted even if the rig no longer holds the element; RebuildRigTree only compares this address
    // with those of the new nodes.
    if (node != nullptr)
        f_lastSelected = NodeElement(*node);
    t_element3D* element = GetSelectedElement();
    bool shown = false;
    const auto show = [this, &shown](t_vect3 p_position, t_vect3 p_angles) {
        const std::array<QLineEdit*, 6> fields = Fields();
        for (size_t i = 0; i < 3; ++i) {
            fields[i]->setText(QString::fromStdString(format_large_length(p_position[i])));
            fields[i + 3]->setText(QString::fromStdString(format_degrees(p_angles[i])));
        }
        // Read back from the fields rather than kept from the formatting, so that ReadFields later
        // compares with exactly what the fields held.
        for (size_t i = 0; i < fields.size(); ++i)
            f_shownTexts[i] = fields[i]->text();
        shown = true;
    };
    if (element != nullptr) {
        // For a frame that has parameters too, the second call overwrites the first, so the order
        // of these two steps decides what is shown.
        if (const t_pElt* params = element->GetpElt())
            show(params->posi, params->angles);
        // A frame shows its own placement, which is what places it.
        if (const auto* frame = dynamic_cast<const t_repere_cplx*>(element))
            show(frame->GetTranslation(), frame->GetRotation());
    }
    // Reached with no usable selection, or with an element that has neither parameters nor a
    // frame's placement.
    if (!shown) {
        ClearFields();
        return;
    }
    LabelUnit->setText(
        QString::fromStdString("(" + unit_symbol(large_length_unit(), TM_LONGUEUR, true, false) + ")"));
    TBXItemUpdateElem->show();
}

// p_position and p_angles are the values to fall back on. On false the output vectors may be
// partly filled, so the caller must drop them.
bool RigStructurePanel::ReadFields(const t_vect3& p_position, const t_vect3& p_angles, t_vect3& pv_position,
                                   t_vect3& pv_angles) {
    static constexpr std::array<const char*, 6> names = {"The position X", "The position Y", "The position Z",
                                                         "The angle X",    "The angle Y",    "The angle Z"};
    const std::array<QLineEdit*, 6> fields = Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const bool length = i < 3;
        // A reference to the output slot: i = 4 gives pv_angles[1], the angle Y.
        float& value = length ? pv_position[i] : pv_angles[i - 3];
        value = length ? p_position[i] : p_angles[i - 3];
        // A field left as it was shown keeps the value exactly, not as rounded for the field.
        const QString text = fields[i]->text();
        // An angle of 0.5 radians is shown as "28.648", which would read back as about 0.5000019
        // and count as a move. An empty field is not skipped, even if it was empty when shown.
        if (text == f_shownTexts[i] && !text.isEmpty())
            continue;
        const std::string typed = text.toStdString();
        const std::optional<float> read = length ? read_length(typed) : read_angle(typed);
        if (!read) {
            const std::string example =
                f_shownTexts[i].isEmpty() ? std::string("0") : f_shownTexts[i].toStdString();
            say_not_read(names[i], typed,
                         length
                             ? "a length in " + unit_symbol(large_length_unit(), TM_LONGUEUR, true, false) +
                                   ", such as " + example
                             : "an angle in degrees, such as " + example);
            // With the whole text selected, the next key typed replaces the entry that was
            // refused.
            fields[i]->setFocus();
            fields[i]->selectAll();
            return false;
        }
        value = *read;
    }
    return true;
}

void RigStructurePanel::TBXItemUpdateElemClick() {
    t_bateau* boat = f_boat ? f_boat() : nullptr;
    t_element3D* element = GetSelectedElement();
    if (boat == nullptr || element == nullptr)
        return;
    t_pElt* params = element->GetpElt();
    auto* frame = dynamic_cast<t_repere_cplx*>(element);
    if (params == nullptr && frame == nullptr)
        return;
    // Every field read before anything moves: one that does not read is said and nothing changes.
    t_vect3 paramsPosition{};
    t_vect3 paramsAngles{};
    t_vect3 framePosition{};
    t_vect3 frameAngles{};
    // An element with both placements has the same six texts read twice. An edited field goes into
    // both, while an untouched one leaves each placement its own value.
    if (params != nullptr && !ReadFields(params->posi, params->angles, paramsPosition, paramsAngles))
        return;
    if (frame != nullptr &&
        !ReadFields(frame->GetTranslation(), frame->GetRotation(), framePosition, frameAngles))
        return;
    bool changed = false;
    // 1. An element with parameters; a rig element takes them inside an update.
    if (params != nullptr && (paramsPosition != params->posi || paramsAngles != params->angles)) {
        auto* rigElement = dynamic_cast<t_ElementRig*>(element);
        if (rigElement != nullptr)
            rigElement->BeginUpdate();
        params->posi = paramsPosition;
        params->angles = paramsAngles;
        if (rigElement != nullptr)
            rigElement->EndUpdate();
        element->ReInitFromParams(true);
        changed = true;
    }
    // 2. A frame.
    if (frame != nullptr &&
        (framePosition != frame->GetTranslation() || frameAngles != frame->GetRotation())) {
        // This placement is compared after step 1, so with what the element's ReInitFromParams
        // left in the frame.
        frame->SetTranslation(framePosition);
        frame->SetRotation(frameAngles);
        frame->ReInitFromParams(true);
        changed = true;
    }
    // 3. Only a change is recomputed and refreshed, which the project then stores.
    if (changed) {
        // The rig and the boat are marked before the callback, which may draw at once. The
        // callback comes last, and the element is not used after it.
        boat->Getrig().invalider3D();
        boat->SetrecalculerAvantDessin(true);
        if (f_refreshViews)
            f_refreshViews();
    }
    // Also done when nothing changed, so that the arrow keys go on through the tree.
    TreeViewRig->setFocus();
}

// ---- the resize bar -----------------------------------------------------------------------------

RigStructureSplitter::RigStructureSplitter(QWidget* p_parent) : QWidget(p_parent) {
    setObjectName(QStringLiteral("PanelStructureResize"));
    setCursor(Qt::SizeHorCursor);
    resize(5, 100);
}

void RigStructureSplitter::SetDrawn(bool p_drawn) {
    f_drawn = p_drawn;
    // The widget itself is not hidden, so it goes on receiving the drag's moves; update() asks for
    // a repaint, in which f_drawn is tested.
    update();
}

void RigStructureSplitter::paintEvent(QPaintEvent* /*p_event*/) {
    if (!f_drawn)
        return;
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Mid));
}

void RigStructureSplitter::mousePressEvent(QMouseEvent* p_event) {
    // Only the left button starts and ends a drag, and a callback that was not set is skipped.
    if (p_event->button() == Qt::LeftButton && f_onMouseDown)
        f_onMouseDown();
}

void RigStructureSplitter::mouseMoveEvent(QMouseEvent* p_event) {
    // Without mouse tracking, moves arrive only while a button is held, also once the pointer has
    // left the bar, and x is then negative to its left. The button is not checked here, so the
    // receiver must know whether a drag is on.
    if (f_onMouseMove)
        f_onMouseMove(static_cast<int>(p_event->position().x()));
}

void RigStructureSplitter::mouseReleaseEvent(QMouseEvent* p_event) {
    if (p_event->button() == Qt::LeftButton && f_onMouseUp)
        f_onMouseUp(static_cast<int>(p_event->position().x()));
}

} // namespace tv
