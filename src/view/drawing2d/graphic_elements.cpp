/*
 * Keeps the chart's elements, dimensions and hits as individually allocated records, and turns
 * stored colours into ARGB values. An element's cell pairs the record with a point list it may
 * own, so adding, overwriting and deleting must keep the record's ListePoints and that owned
 * pointer in step. Dimensions and hits are simply copied in and out. Colour conversion is
 * independent of the lists: direct colours are split into bytes, while system colours go through a
 * role table to the application palette.
 */
#include "view/drawing2d/graphic_elements.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace tv {

// ---------------------------------------------------------------------------------------------
// Element list
// ---------------------------------------------------------------------------------------------

t_GraphicElement t_liste_GraphicElement::get_element(int32_t p_indice) const {
    return f_cells.Items(p_indice)->element;
}

t_GraphicElement* t_liste_GraphicElement::GetElementPtr(int32_t p_indice) const {
    // The address is that of the record inside its heap cell, so adding other elements does not
    // move it.
    return &f_cells.Items(p_indice)->element;
}

void t_liste_GraphicElement::set_element(int32_t p_indice, const t_GraphicElement& Value) {
    // An index of -1 or GetCount() therefore means append, and the new cell owns no point list.
    if (p_indice < 0 || p_indice >= GetCount()) {
        ajouter(Value);
        return;
    }
    Cell& cell = *f_cells.Items(p_indice);
    cell.element = Value;
    // The comparison comes after the assignment because it is the new record that decides: if it
    // still points at the owned list, as a modified copy from get_element does, the list must
    // survive. Otherwise no record in this cell needs it and it is freed.
    if (cell.ownedPoints && cell.element.ListePoints != cell.ownedPoints.get())
        cell.ownedPoints.reset();
}

void t_liste_GraphicElement::ajouter(const t_GraphicElement& p_GraphicElement) {
    auto cell = std::make_unique<Cell>();
    cell->element = p_GraphicElement;
    f_cells.Add(std::move(cell));
}

void t_liste_GraphicElement::ajouter(const t_GraphicElement& p_GraphicElement,
                                     std::unique_ptr<t_liste_vect2> p_ListePoints) {
    auto cell = std::make_unique<Cell>();
    cell->element = p_GraphicElement;
    // The raw pointer is read before the move, which leaves p_ListePoints null. It replaces
    // whatever ListePoints the caller's record held, and a null argument leaves the element
    // without a point list.
    cell->element.ListePoints = p_ListePoints.get();
    cell->ownedPoints = std::move(p_ListePoints);
    f_cells.Add(std::move(cell));
}

void t_liste_GraphicElement::supprimer(int32_t p_indice) {
    f_cells.Delete(p_indice);
}

void t_liste_GraphicElement::supprimerEtDesallouer(int32_t p_indice) {
    Cell& cell = *f_cells.Items(p_indice);
    if (cell.ownedPoints) {
        // The reference is cleared before the list is freed, so the record never holds a dangling
        // pointer. Without an owned list, ListePoints belongs to the client and is not touched.
        cell.element.ListePoints = nullptr;
        cell.ownedPoints.reset();
    }
    f_cells.Delete(p_indice);
}

void t_liste_GraphicElement::vider() {
    // Going backwards keeps the remaining indices valid while entries disappear.
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        supprimer(i);
}

void t_liste_GraphicElement::viderEtDessalouer() {
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        supprimerEtDesallouer(i);
}

// ---------------------------------------------------------------------------------------------
// Dimension and selection lists
// ---------------------------------------------------------------------------------------------

int32_t t_liste_GraphicCotation::Add(const t_GraphicCotation& p_cotation) {
    return f_cells.Add(std::make_unique<t_GraphicCotation>(p_cotation));
}

t_GraphicCotation t_liste_GraphicCotation::get_element(int32_t p_indice) const {
    return *f_cells.Items(p_indice);
}

void t_liste_GraphicCotation::supprimer(int32_t p_indice) {
    f_cells.Delete(p_indice);
}

void t_liste_GraphicCotation::vider() {
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        supprimer(i);
}

// The copy includes ptrGraphicElement as a plain pointer, so it still leads to the element list's
// record and not to the copied element.
t_selectionGraphicEditor t_liste_selectionGraphicEditor::get_element(int32_t p_indice) const {
    return *f_cells.Items(p_indice);
}

void t_liste_selectionGraphicEditor::ajouter(const t_selectionGraphicEditor& p_selectionGraphicEditor) {
    f_cells.Add(std::make_unique<t_selectionGraphicEditor>(p_selectionGraphicEditor));
}

void t_liste_selectionGraphicEditor::supprimer(int32_t p_indice) {
    f_cells.Delete(p_indice);
}

void t_liste_selectionGraphicEditor::vider() {
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        supprimer(i);
}

// ---------------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------------

namespace {

// The system colour indices that have a role in the application palette.
struct SystemColourRole {
    uint8_t index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Searched linearly by index, so the order of rows is free, but an index must appear once since
// the first match wins. Index 17 is the only row read from the Disabled group.
constexpr SystemColourRole kSystemColourRoles[] = {
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {6, QPalette::Active, QPalette::Shadow},           // window frame
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // light
    {23, QPalette::Active, QPalette::ToolTipText},     // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},     // tooltip background
};

// The RGB of a system colour index, 0 (black) for an index without a role.
uint32_t system_colour_rgb(uint8_t p_index) {
    const auto* entry = std::find_if(std::begin(kSystemColourRoles), std::end(kSystemColourRoles),
                                     [p_index](const SystemColourRole& r) { return r.index == p_index; });
    if (entry == std::end(kSystemColourRoles))
        return 0;
    // The palette is fetched on each call, so a changed application palette takes effect at the
    // next conversion. Without an application object a default QPalette stands in.
    const QPalette palette = qGuiApp != nullptr ? QGuiApplication::palette() : QPalette();
    // rgb() returns an opaque alpha byte; it is masked off because the caller combines the result
    // with its own alpha using OR.
    return palette.color(entry->group, entry->role).rgb() & 0x00FFFFFFu;
}

} // namespace

uint32_t color_to_argb(TColor p_color, int32_t p_opacity) {
    // Made unsigned because a system colour is negative as an int32_t, and shifting that right
    // would copy the sign bit and never equal 0xFF.
    const auto bits = static_cast<uint32_t>(p_color);
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(p_opacity, 0, 255)) << 24;
    if ((bits >> 24) == 0xFFu)
        return alpha | system_colour_rgb(static_cast<uint8_t>(bits & 0xFFu));
    const uint32_t r = bits & 0xFFu;
    const uint32_t g = (bits >> 8) & 0xFFu;
    const uint32_t b = (bits >> 16) & 0xFFu;
    // Red and blue change places between the two layouts: 0x808000 at opacity 128 has r = 0x00, g
    // = 0x80 and b = 0x80, giving 0x80008080. A high byte other than 0xFF is ignored.
    return alpha | (r << 16) | (g << 8) | b;
}

} // namespace tv
