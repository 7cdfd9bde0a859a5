// The rig structure panel at the right of the 3D view: the tree of the current boat's rig and,
// for the element chosen in it, its position and angles, which the user may edit and apply. It
// serves to move imported objects and sub-projects in the scene. Beside it stands its resize bar.
#pragma once

#include "foundation/types.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <set>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tv {

class t_bateau;
class t_element3D;
class t_elt3d_complexe;

// The pictures of the rig tree, by their index in the rig image list: the rig root, an anchor
// point, a mast, a mast frame and any other composite. Other indices give no picture.
inline constexpr int kRigPictureRoot = 25;
inline constexpr int kRigPictureAnchor = 13;
inline constexpr int kRigPictureMast = 14;
inline constexpr int kRigPictureMastFrame = 9;
inline constexpr int kRigPictureComposite = 8;
QIcon rig_tree_picture(int p_index);

// Whether the element is listed in the rig tree: drawn, and a composite (frames included), a mast
// or an anchor point.
bool rig_tree_shows(const t_element3D& p_element);
// Whether the element lies in the tree under p_root (p_root included). Only addresses are compared.
bool rig_holds(const t_elt3d_complexe& p_root, const t_element3D* p_element);

class RigStructurePanel : public QWidget {
public:
    // p_boat gives the current boat (none without a project); p_refreshViews refreshes the views
    // after an element was moved.
    RigStructurePanel(std::function<t_bateau*()> p_boat, std::function<void()> p_refreshViews,
                      QWidget* p_parent = nullptr);
    ~RigStructurePanel() override;
    RigStructurePanel(const RigStructurePanel&) = delete;
    RigStructurePanel& operator=(const RigStructurePanel&) = delete;

    // The tree made again from the boat's rig, the selected and expanded elements kept. Nothing
    // without a boat.
    void RebuildRigTree();
    // A node for the element under p_parent (a top-level node without one) and, for a composite
    // that is not locked, for its children; nothing for an element that is not listed.
    QTreeWidgetItem* AddRigNode(t_element3D& p_element, QTreeWidgetItem* p_parent);
    // The node of the element, or none.
    QTreeWidgetItem* FindRigTreeNode(const t_element3D* p_element) const;
    // Selects the element's node, expanded when the element is a composite or a sail positioning.
    void SelectRigElement(const t_element3D* p_element);
    // The selected node's element shown in the fields, or the fields cleared.
    void TreeViewRigClick();
    // The fields applied to the selected element; when that changed it, the rig is then
    // recomputed and the views refreshed. A field that does not read is said, with what to type,
    // and nothing changes.
    void TBXItemUpdateElemClick();

    // The selected node's element when it is still in the current boat's rig, else none.
    t_element3D* GetSelectedElement() const;
    // The element a node stands for, as an address to compare (never read through).
    static const void* NodeElement(const QTreeWidgetItem& p_node);
    // The picture index a node was given.
    static int NodePicture(const QTreeWidgetItem& p_node);

    // Controls (the tests drive them as a user would).
    QToolButton* SpeedButtonClosePanelStructure = nullptr;
    QTreeWidget* TreeViewRig = nullptr;
    QLabel* LabelUnit = nullptr;
    QLineEdit* EditPosX = nullptr;
    QLineEdit* EditPosY = nullptr;
    QLineEdit* EditPosZ = nullptr;
    QLineEdit* EditAngleX = nullptr;
    QLineEdit* EditAngleY = nullptr;
    QLineEdit* EditAngleZ = nullptr;
    QPushButton* TBXItemUpdateElem = nullptr;

private:
    // The six fields: position X, Y, Z, then angles X, Y, Z.
    std::array<QLineEdit*, 6> Fields() const;
    void ClearFields();
    // The fields read over the placement p_position, p_angles (radians) into pv_position,
    // pv_angles; false, once the first field that does not read was said and given the focus.
    bool ReadFields(const t_vect3& p_position, const t_vect3& p_angles, t_vect3& pv_position,
                    t_vect3& pv_angles);

    std::function<t_bateau*()> f_boat;
    std::function<void()> f_refreshViews;
    // What survives a rebuild, kept as addresses: the element last clicked in the tree and the
    // elements of the nodes expanded when the rebuild began.
    const void* f_lastSelected = nullptr;
    std::set<const void*> f_expanded;
    // The fields' texts as they were shown for the element.
    std::array<QString, 6> f_shownTexts;
    bool f_rebuilding = false;
    bool f_selecting = false;
};

// The resize bar at the left of the rig structure panel: it hands its mouse presses, moves and
// releases (x in its own coordinates) to the window, and draws nothing while hidden for a drag.
class RigStructureSplitter : public QWidget {
public:
    explicit RigStructureSplitter(QWidget* p_parent = nullptr);

    std::function<void()> f_onMouseDown;
    std::function<void(int p_x)> f_onMouseMove;
    std::function<void(int p_x)> f_onMouseUp;
    // Hidden while dragged: the bar keeps the mouse but is not drawn.
    void SetDrawn(bool p_drawn);
    bool IsDrawn() const { return f_drawn; }

protected:
    void paintEvent(QPaintEvent* p_event) override;
    void mousePressEvent(QMouseEvent* p_event) override;
    void mouseMoveEvent(QMouseEvent* p_event) override;
    void mouseReleaseEvent(QMouseEvent* p_event) override;

private:
    bool f_drawn = true;
};

// The width the structure panel takes when the resize bar is dragged to x (its own coordinates)
// from a panel p_startWidth wide: never below 379 pixels.
inline constexpr int kRigStructureMinWidth = 379;
int rig_structure_drag_width(int p_startWidth, int p_x);

} // namespace tv
