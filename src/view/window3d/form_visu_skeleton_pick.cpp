// The 3D view window's pick dialogue: after a click, the elements under the cursor are told to the
// application object, or listed in a popup menu (with the named anchors of a rig element near the
// cursor) when the click is ambiguous or asks for the list.
#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "foundation/mat44.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "rig/element_rig.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "scene_objects/pcable.h"
#include "settings/tarvano_software.h"
#include "view/window3d/form_visu_skeleton.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace tv {

namespace {

// Anchors of a rig element this close to the cursor, in pixels, are offered in the pick popup.
constexpr double kPickAnchorDistance = 10;

// One row of the table below: a class name, compared whole and with its case, and the icon number
// that pick_kind_words and rig_image understand.
struct PickIconByClass {
    std::string_view classe;
    int32_t icon;
};

// The classes with a fixed icon, in the order they are tested (cables and anchors come first).
constexpr std::array<PickIconByClass, 17> kPickIcons{{{"t_Mat", 5},
                                                      {"t_Coque", 7},
                                                      {"t_CoqueAdv", 6},
                                                      {"t_Bdf", 8},
                                                      {"t_Rail", 9},
                                                      {"t_tri_ancrages", 10},
                                                      {"t_Wing", 12},
                                                      {"t_tri_Cordes", 16},
                                                      {"t_tri_CordesAsy", 16},
                                                      {"t_tri_genois3", 17},
                                                      {"t_tri_genois4", 18},
                                                      {"t_tri_genois5", 19},
                                                      {"t_tri_genois6", 27},
                                                      {"t_tri_gv3", 20},
                                                      {"t_tri_gv4", 20},
                                                      {"t_tri_Asy2", 16},
                                                      {"t_tri_windsurf", 26}}};

// An element whose name is empty or made of spaces and tabs cannot be picked; the empty name
// counts as blank because all_of is true for an empty range. For the others the application
// decides by name.
bool pick_pickable(const t_element3D& p_element) {
    const std::string ident = p_element.Getidentificateur();
    const bool blank = std::all_of(ident.begin(), ident.end(), [](char c) { return c == ' ' || c == '\t'; });
    return !blank && tarvano_software().IsElementSelectable(ident);
}

} // namespace

// Gives the number from which the icon and the kind words are derived. Cables and anchors are
// recognised by type, derived classes included, and numbered by their settings; the rest go by
// exact class name. An unlisted class gives -1, which means no icon and no kind.
int32_t pick_icon_index(const t_element3D& p_element) {
    if (const auto* cable = dynamic_cast<const t_Cable*>(&p_element)) {
        const t_pCable& params = cable->GetpCable();
        // Tested before the stiffness, so types 1 and 3 get 28 whatever their stiffness. Otherwise
        // a stiffness of 5000 gives 2 and one of 0 gives 31.
        if (params.f_StructureCableType == 1 || params.f_StructureCableType == 3)
            return 28;
        return params.f_StructureCableStiffnessN >= 1e-6f ? 2 : 31;
    }
    if (const auto* anchor = dynamic_cast<const t_Ancrage*>(&p_element))
        return anchor->GetpAncrage().f_StructureAttachmentMode == 1 ? 30 : 29;
    const std::string_view classe = p_element.GetClassName();
    for (const PickIconByClass& entry : kPickIcons)
        if (entry.classe == classe)
            return entry.icon;
    return -1;
}

// Must keep up with the numbers given by pick_icon_index: a new one without a case here falls to
// the default, and the caption then shows the bare name.
std::string pick_kind_words(int32_t p_iconIndex) {
    switch (p_iconIndex) {
    case 2:
    case 28:
    case 31:
        return "cable";
    case 29:
    case 30:
        return "anchor point";
    case 5:
        return "mast";
    case 6:
    case 7:
        return "hull";
    case 8:
        return "spreader";
    case 9:
        return "track";
    case 12:
        return "wing mast";
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 26:
    case 27:
        return "sail positioning";
    default:
        return {};
    }
}

std::string pick_caption(const t_element3D& p_element) {
    const std::string& ident = p_element.Getidentificateur();
    const std::string kind = pick_kind_words(pick_icon_index(p_element));
    // The kind is left out when the name already says it, ignoring case and outer spaces: a mast
    // called "Mast" stays "Mast", while "Main" becomes "Main (mast)".
    if (kind.empty() || QString::fromStdString(ident).trimmed().compare(QString::fromStdString(kind),
                                                                        Qt::CaseInsensitive) == 0)
        return ident;
    return ident + " (" + kind + ")";
}

// "Jib" with panel "P3" gives "Jib, panel P3", and without a panel "Jib (sail)". A blank sail name
// gives "Sail, panel P3" or plain "Sail", where "(sail)" would say the same thing twice.
std::string sail_pick_caption(const std::string& p_sail, const std::string& p_panel) {
    const bool unnamed = QString::fromStdString(p_sail).trimmed().isEmpty();
    if (!p_panel.empty())
        return (unnamed ? std::string("Sail") : p_sail) + ", panel " + p_panel;
    return unnamed ? std::string("Sail") : p_sail + " (sail)";
}

QIcon rig_image(int32_t p_index) {
    if (p_index < 0)
        return {};
    // A tile of its own hue for each kind, which the item's caption names: the kinds stay apart at a
    // glance.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 40));
    // The remainder keeps the hue within the colour circle: number 8 gives 8 * 47 = 376, so hue
    // 16.
    painter.setBrush(QColor::fromHsv((p_index * 47) % 360, 110, 235));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // The painter has to let go of the picture before the icon is made from it.
    painter.end();
    return QIcon(picture);
}

// Names the rig element's anchors near the cursor, nearest first, or none for another kind of
// element. The position is in the renderer's own pixels, as PickStep receives it, not in screen
// coordinates.
std::vector<std::string> TFormVisuSkeleton::NearAnchorNames(t_element3D& p_element, int32_t p_x,
                                                            int32_t p_y) {
    std::vector<std::string> names;
    if (!p_element.IsElementRig())
        return names;
    // This cast is unchecked and holds only because of the IsElementRig test above.
    auto& rig = static_cast<t_ElementRig&>(p_element);
    ViewerRenderer& renderer = f_viewer->GetRenderer();
    t_mat44 frame = mat44_identity();
    // The anchors are given in the element's own frame; this finds the matrix that places them in
    // the scene before they are projected.
    renderer.GetScene().trouve_chgt_repere_elem(&p_element, mat44_identity(), frame);
    const t_liste_vect3& anchors = rig.GetAncragesInduits();
    const TStringList& anchorNames = rig.GetNomAncragesInduits();
    std::vector<std::pair<double, std::string>> near;
    // Stops at the end of the shorter list, so an anchor without a name is not offered.
    for (int32_t i = 0; i < anchors.GetCount() && i < anchorNames.GetCount(); ++i) {
        t_vect2 onScreen{};
        renderer.GetPositionPtProj(mat44_transform_point(frame, anchors.Items(i)), onScreen);
        const double distance = std::hypot(double(onScreen[0]) - p_x, double(onScreen[1]) - p_y);
        // The limit itself counts: an anchor 6 pixels across and 8 down is at exactly 10 and is
        // kept.
        if (distance <= kPickAnchorDistance)
            near.emplace_back(distance, anchorNames[i]);
    }
    // A stable sort leaves anchors at equal distance in the element's own order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& p_a, const auto& p_b) { return p_a.first < p_b.first; });
    for (auto& entry : near)
        names.push_back(std::move(entry.second));
    return names;
}

// Gives one caption per element in the order received, which PickStep relies on when it reads them
// by the same index. An element that shows no sail gets its own name and kind.
std::vector<std::string> TFormVisuSkeleton::PickCaptions(const std::vector<const t_element3D*>& p_elements) {
    const std::vector<VisuSkeletonScene::SailShown> sails = f_scene->SailsShowing(p_elements);
    t_bateau* boat = GetCurrentBoat();
    std::vector<std::string> captions;
    captions.reserve(p_elements.size());
    for (size_t i = 0; i < p_elements.size(); ++i) {
        const t_element3D& element = *p_elements[i];
        if (sails[i].name.empty()) {
            captions.push_back(pick_caption(element));
            continue;
        }
        // A panel is what the sail finds by that name, as the materials mode takes it: the sail
        // drawn, still where it was, else the first of its name.
        const t_liste_voiles* list = boat != nullptr ? &boat->Getliste_voiles() : nullptr;
        // Uses the list without testing it, so both calls below first make sure that it is not
        // null.
        const auto named = [&](int32_t p_index) -> t_VoileSk* {
            t_VoileSk* sail = list->get_voileSk(p_index);
            return sail != nullptr && sail->Getidentificateur() == sails[i].name ? sail : nullptr;
        };
        t_VoileSk* sail = nullptr;
        // The index dates from the drawing and the list may have changed since, so it is checked
        // for range here and for the name in the lambda.
        if (list != nullptr && sails[i].index >= 0 && sails[i].index < list->GetCount())
            sail = named(sails[i].index);
        for (int32_t k = 0; list != nullptr && sail == nullptr && k < list->GetCount(); ++k)
            sail = named(k);
        std::string panel;
        // When the sail does not know the name as a panel, the panel stays empty and the caption
        // is that of the whole sail.
        if (sail != nullptr && sail->FindPanelInfo(element.Getidentificateur()) != nullptr)
            panel = element.Getidentificateur();
        captions.push_back(sail_pick_caption(sails[i].label, panel));
    }
    return captions;
}

// Notes the elements under the cursor, refills the popup with them, then tells the application or
// opens the popup. The position is in device pixels of the viewer.
void TFormVisuSkeleton::PickStep(Qt::MouseButton p_button, Qt::KeyboardModifiers p_shift, int32_t p_x,
                                 int32_t p_y) {
    const std::vector<t_element3D*>& selected = f_viewer->GetRenderer().GetElemsSelect();
    for (t_element3D* element : selected)
        f_pickedElements.ajouter_emprunte(*element);
    // Qt's mapping works in logical pixels: on a display with ratio 1.5, a click at device pixel
    // 300 is at 200.
    const double ratio = f_viewer->devicePixelRatioF();
    const QPoint screen = f_viewer->mapToGlobal(QPoint(static_cast<int>(round_half_away(p_x / ratio)),
                                                       static_cast<int>(round_half_away(p_y / ratio))));
    // Emptied together with the popup's items, since their tags are positions in this list.
    f_ambiguityElements.vider();
    // Later, not at once: this may run from within one of the items' own handlers.
    for (QAction* item : f_popupAmbiguite->actions()) {
        // Taken out at once so that old items do not show beside the new ones, although their
        // deletion waits.
        f_popupAmbiguite->removeAction(item);
        if (QMenu* sub = item->menu())
            sub->deleteLater(); // its item with it
        else
            item->deleteLater();
    }
    // Kept because the choice comes after this call has ended, and PopupAmbiguiteClick reports the
    // place of the original click.
    f_popupPoint = screen;
    const auto add_item = [this](QMenu& p_menu, const QIcon& p_icon, const QString& p_caption, int p_tag) {
        QAction* item = p_menu.addAction(p_icon, p_caption);
        item->setData(p_tag);
        QObject::connect(item, &QAction::triggered, this, [this, item] {
            Guarded("a pick from the list", [this, item] { PopupAmbiguiteClick(item); });
        });
        return item;
    };

    const bool alt = p_shift.testFlag(Qt::AltModifier);
    const std::vector<std::string> captions =
        PickCaptions(std::vector<const t_element3D*>(selected.begin(), selected.end()));
    std::vector<t_element3D*> pickable;
    // A single pick stops after the first pickable element unless Alt is held. If the first of
    // three is not pickable and the second is, the loop takes tags 0 and 1 and leaves out the
    // third.
    for (size_t i = 0; i < selected.size() && (!f_singlePick || pickable.empty() || alt); ++i) {
        t_element3D& element = *selected[i];
        const auto tag = static_cast<int>(i);
        // A "&" in a name is shown, not taken for a shortcut mark.
        const QString caption = QString::fromStdString(captions[i]).replace('&', "&&");
        // Added before the pickable test, so the place in this list stays equal to the tag even
        // when some elements cannot be picked.
        f_ambiguityElements.ajouter_emprunte(element);
        if (!pick_pickable(element)) {
            add_item(*f_popupAmbiguite, {}, caption, tag)->setVisible(false);
            continue;
        }
        pickable.push_back(&element);
        const QIcon icon = rig_image(pick_icon_index(element));
        const std::vector<std::string> anchors = NearAnchorNames(element, p_x, p_y);
        if (anchors.empty()) {
            add_item(*f_popupAmbiguite, icon, caption, tag);
            continue;
        }
        // The element with its anchors: its submenu starts with the element itself.
        QMenu* sub = f_popupAmbiguite->addMenu(icon, caption);
        sub->menuAction()->setData(tag);
        // Clicking the head of a submenu picks nothing, as PopupAmbiguiteClick ignores items with
        // a menu; this entry picks the element without an anchor.
        add_item(*sub, icon, caption, tag);
        for (const std::string& anchor : anchors) {
            QAction* anchorItem = add_item(*sub, {}, QString::fromStdString(anchor).replace('&', "&&"), tag);
            // The plain name is kept apart from the caption, whose doubled "&" must not reach the
            // application.
            anchorItem->setProperty("anchor", QString::fromStdString(anchor));
        }
    }

    // With Ctrl the elements are noted and the popup is filled, but nothing is opened or told to
    // the application.
    if (p_shift.testFlag(Qt::ControlModifier))
        return;
    const auto count = pickable.size();
    // Several pickable elements, or one with the right button, call for the list; Alt sends that
    // list to the application instead of opening it. One element with another button is told
    // directly, and none does nothing.
    if (count > 1 || (p_button == Qt::RightButton && count >= 1)) {
        if (alt) {
            TStringList idents;
            TStringList genres;
            t_liste_elements_3d elements;
            for (t_element3D* element : pickable) {
                idents.Add(element->Getidentificateur());
                genres.Add(element->Getgenre());
                elements.ajouter_emprunte(*element);
            }
            tarvano_software().NotifyElementsPicked(idents, genres, true, screen.y(), screen.x(), elements);
        } else {
            f_popupAmbiguite->popup(screen);
        }
    } else if (count == 1) {
        t_element3D& element = *pickable.front();
        // The anchor is empty, as a direct pick names the element alone; the screen position is
        // passed as y, then x.
        tarvano_software().NotifyElementPicked(element.Getidentificateur(), element.Getgenre(), "", true,
                                               screen.y(), screen.x(), element);
    }
}

void TFormVisuSkeleton::PopupAmbiguiteClick(QAction* p_item) {
    if (p_item == nullptr || p_item->menu() != nullptr)
        return;
    bool ok = false;
    // An item without a number as its tag, or with one outside the list, is ignored.
    const int index = p_item->data().toInt(&ok);
    if (!ok || index < 0 || index >= f_ambiguityElements.GetCount())
        return;
    t_element3D* element = f_ambiguityElements.get_element(index);
    // A scene rebuilt while the popup was open has freed what it listed (compared by address only).
    t_mat44 frame = mat44_identity();
    // The element may be used only after this search has found its address in the present scene;
    // its name and kind are read further down for that reason.
    if (element == nullptr ||
        !f_viewer->GetRenderer().GetScene().trouve_chgt_repere_elem(element, mat44_identity(), frame))
        return;
    // Items that stand for the element itself lack this property, which then reads as an empty
    // string, the same as in a direct pick.
    const std::string anchor = p_item->property("anchor").toString().toStdString();
    tarvano_software().NotifyElementPicked(element->Getidentificateur(), element->Getgenre(), anchor, true,
                                           f_popupPoint.y(), f_popupPoint.x(), *element);
}

} // namespace tv
