/*
 * Turns laid tapes into a display ribbon or a marking row, and keeps the lists that hold them. A
 * tape's centre line and normals are parallel lists matched by index. The ribbon follows a thinned
 * copy of the line, while the marking row takes every point. Width and colour come from the source
 * script, which the tape does not own. A list owns or only gathers its tapes for its whole life,
 * and the owning pointer stored beside each raw one decides whether removal frees the tape. A
 * gathering list must not be read for tapes their owner has freed.
 */
#include "layout_scripts/tapes.h"

#include "curves/polygone_3d.h"
#include "foundation/colours.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/contracts.h"
#include "platform/exceptions.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/script_string_sail.h"

#include <utility>

namespace tv {

namespace {

// The centre line is thinned this much before the ribbon follows it.
constexpr float kRibbonThinning = 0.005f;
// The only plan kind whose meshes take tape marks: the strings cutting plan.
constexpr int32_t kStringsPlanKind = 3;
// Marking points of a tape: an internal line point, plain mode, on the seam mesh.
constexpr int32_t kMarkPointType = 3;
constexpr int32_t kMarkPointMode = 0;
constexpr int8_t kMarkOnSeamMesh = 1;

} // namespace

// ---- the tape ---------------------------------------------------------------------------------------

t_tape::t_tape()
    : f_polyPointsLigneCentrale(std::make_unique<t_polygone_3d>()),
      f_polyNormalesPointsLigneCentrale(std::make_unique<t_polygone_3d>()) {}

// Defined here because the header only forward-declares t_polygone_3d, and unique_ptr needs the
// complete type to delete it.
t_tape::~t_tape() = default;

void t_tape::SetPolyPointsLigneCentrale(std::unique_ptr<t_polygone_3d> p_value) {
    // A null argument becomes an empty polyline, so the pointer stays non-null for the getter and
    // the outputs, which dereference it unchecked.
    f_polyPointsLigneCentrale = p_value ? std::move(p_value) : std::make_unique<t_polygone_3d>();
}

void t_tape::SetPolyNormalesPointsLigneCentrale(std::unique_ptr<t_polygone_3d> p_value) {
    f_polyNormalesPointsLigneCentrale = p_value ? std::move(p_value) : std::make_unique<t_polygone_3d>();
}

void t_tape::calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t /*p_type*/, bool p_explode,
                               t_vect3 p_explodeVect) const {
    if (f_SourceScript == nullptr || !f_SourceScript->f_scriptVisible3D)
        return;
    const t_ScriptStringSail& script = *f_SourceScript;

    // A layer identifier without a number gives -1, hence no offset.
    t_vect3 offset{0, 0, 0};
    // Layer 2 moves by three times the vector, layer 0 by one, so numbered layers separate from
    // each other and from anything left in place.
    if (p_explode)
        offset = vect3_scale(p_explodeVect, static_cast<float>(GetTapeLayerNumber(script.f_tapeLayerID) + 1));

    t_polygone_3d kept;
    t_liste_indice indices;
    // indices receives, for each kept point, its position in the full centre line, which is needed
    // below to find the matching normal.
    DouglasPeucker3d(*f_polyPointsLigneCentrale, kept, &indices, kRibbonThinning, 0.0f, false);
    const int32_t n = kept.GetCount();
    // A line of fewer than two points has no direction to lay a band along.
    if (n < 2)
        return;
    const t_polygone_3d& normals = *f_polyNormalesPointsLigneCentrale;
    const float halfWidth = script.f_tapeWidth / 2;

    auto mesh = std::make_unique<t_3dFilaire>();
    std::vector<int32_t> rowA;
    std::vector<int32_t> rowB;
    rowA.reserve(static_cast<size_t>(n) + 2);
    rowB.reserve(static_cast<size_t>(n) + 2);
    for (int32_t i = 0; i < n; ++i) {
        // The direction spans the neighbours on both sides. An end point borrows the span of the
        // point next to it, so with three kept points all three use point 2 minus point 0, and
        // with two both use point 1 minus point 0.
        t_vect3 tangent{};
        if (i == 0)
            tangent = point3d_sub(kept.Items(n >= 3 ? 2 : 1), kept.Items(0));
        else if (i == n - 1)
            tangent = point3d_sub(kept.Items(n - 1), kept.Items(n >= 3 ? n - 3 : n - 2));
        else
            tangent = point3d_sub(kept.Items(i + 1), kept.Items(i - 1));
        // Normals are stored per original point, not per kept point: if kept point 1 was point 7
        // of the line, normal 7 applies. A missing normal falls back to +z.
        const int32_t source = indices.GetCount() > i ? indices.Items(i) : i;
        const t_vect3 normal = source < normals.GetCount() ? normals.Items(source) : t_vect3{0, 0, 1};
        // Normalizing after the cross product makes the width independent of point spacing. With a
        // tangent along +x, a normal of +z and a tape width of 2, row A gets the node at y = -1
        // and row B the one at y = +1.
        t_vect3 side = vect3_cross(tangent, normal);
        vect3_normalize(side);
        side = vect3_scale(side, halfWidth);
        const t_vect3 q = vect3_add(kept.Items(i), offset);
        if (i == 0) {
            // Both rows share this centre node, and another at the far end, so the band closes at
            // its ends. Each row holds n + 2 nodes, which keeps the two equal in length for the
            // facets built between them.
            const int32_t tip = mesh->Allouer_Noeud(q);
            rowA.push_back(tip);
            rowB.push_back(tip);
        }
        rowA.push_back(mesh->Allouer_Noeud(vect3_add(q, side)));
        rowB.push_back(mesh->Allouer_Noeud(point3d_sub(q, side)));
        if (i == n - 1) {
            const int32_t tip = mesh->Allouer_Noeud(q);
            rowA.push_back(tip);
            rowB.push_back(tip);
        }
    }
    const int32_t mailleA = mesh->Allouer_maille(rowA);
    const int32_t mailleB = mesh->Allouer_maille(rowB);
    mesh->faireFacettes_entreMailles(mailleA, mailleB, false, false, false, false, -1);

    const t_coulRGB colour = color_to_coulRGB(script.f_FiberColor);
    // Colour bytes are scaled to the 0 to 1 range, so 51 becomes 0.2.
    const float r = static_cast<float>(colour.R) / 255.0f;
    const float g = static_cast<float>(colour.G) / 255.0f;
    const float b = static_cast<float>(colour.B) / 255.0f;
    mesh->Setcouleur(colour);
    mesh->SetCouleurAmbiante({r, g, b, 0.25f});
    mesh->SetCouleurDiffuse({r, g, b, 0.25f});
    mesh->SetCouleurSpeculaire({0, 0, 0, 1});
    mesh->SetCouleurEmission({0, 0, 0, 0});
    mesh->UpdateCouleur(colour, 255, {0.95f, 0.95f, 0.95f, 0.99f}, true);
    pv_maillage.ajouter_element(std::move(mesh));
}

void t_tape::Ajouter_points_marquage(t_liste_3dAdevelopper& p_liste_maillage, bool /*p_calculs2d*/,
                                     int32_t p_type, const std::string& p_layerIdent,
                                     t_coulRGB /*p_couleur*/) const {
    if (p_type != kStringsPlanKind)
        return;
    const t_polygone_3d& line = *f_polyPointsLigneCentrale;
    const t_polygone_3d& normals = *f_polyNormalesPointsLigneCentrale;
    // The pass number travels as a float in both gap arguments, and is -1 while no pass has been
    // set.
    const auto gap = static_cast<float>(f_idPass);
    auto row = std::make_unique<t_liste_Infopoint>();
    for (int32_t i = 0; i < line.GetCount(); ++i) {
        const t_vect3 normal = i < normals.GetCount() ? normals.Items(i) : t_vect3{0, 0, 1};
        // Each centre-line point adds one node and one row entry in the same step, keeping the two
        // in the same order. The entry's index is the row's count before the append: 0, 1, 2 and
        // so on.
        p_liste_maillage.Ajouter_Noeud_interne(line.Items(i), normal, 0);
        row->Ajouter_element_Infopoint(row->GetCount(), kMarkPointType, kMarkPointMode, gap, gap,
                                       kMarkOnSeamMesh);
    }
    const float width = f_SourceScript != nullptr ? f_SourceScript->f_tapeWidth : 0.0f;
    const t_coulRGB colour =
        f_SourceScript != nullptr ? color_to_coulRGB(f_SourceScript->f_FiberColor) : t_coulRGB{};
    p_liste_maillage.Ajouter_Maille_interne(std::move(row), 0.0f, p_layerIdent, width, colour, f_idSection,
                                            std::string());
}

// ---- the list ---------------------------------------------------------------------------------------

t_liste_tape::~t_liste_tape() {
    // Emptying explicitly fixes the order of destruction, last tape first.
    vider();
}

t_tape* t_liste_tape::get_tape(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_tapes[static_cast<size_t>(p_indice)].tape;
}

// Compares addresses, not contents, and gives the first match.
int32_t t_liste_tape::IndexOf(const t_tape* p_tape) const {
    for (size_t i = 0; i < f_tapes.size(); ++i)
        if (f_tapes[i].tape == p_tape)
            return static_cast<int32_t>(i);
    return -1;
}

void t_liste_tape::ajouter(std::unique_ptr<t_tape> p_tape) {
    TV_EXPECTS(GetOwnsTapes());
    // The raw pointer is read before the move, which leaves p_tape null. Tapes must not be null,
    // since the list's calculer_Maillage dereferences every entry.
    t_tape* tape = p_tape.get();
    f_tapes.push_back({tape, std::move(p_tape)});
}

void t_liste_tape::ajouter(t_tape* p_tape) {
    TV_EXPECTS(!GetOwnsTapes());
    f_tapes.push_back({p_tape, nullptr});
}

void t_liste_tape::SupprimerTape(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    // Later tapes move down one index, so a caller removing several by index should go from the
    // highest down.
    f_tapes.erase(f_tapes.begin() + p_indice);
}

std::unique_ptr<t_tape> t_liste_tape::SupprimerTapeSansDetuire(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    // Ownership has to leave the entry before the erase, which would otherwise free the tape.
    std::unique_ptr<t_tape> handed = std::move(f_tapes[static_cast<size_t>(p_indice)].owned);
    f_tapes.erase(f_tapes.begin() + p_indice);
    return handed;
}

void t_liste_tape::vider() {
    while (!f_tapes.empty())
        f_tapes.pop_back();
}

std::vector<std::unique_ptr<t_tape>> t_liste_tape::viderSansDetruire() {
    std::vector<std::unique_ptr<t_tape>> handed;
    while (!f_tapes.empty()) {
        // Working from the back hands tapes 0, 1, 2 over as 2, 1, 0. Entries of a gathering list
        // own nothing, so its result is empty.
        if (f_tapes.back().owned)
            handed.push_back(std::move(f_tapes.back().owned));
        f_tapes.pop_back();
    }
    return handed;
}

void t_liste_tape::calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                                     t_vect3 p_explodeVect) const {
    for (const Entry& entry : f_tapes)
        entry.tape->calculer_Maillage(pv_maillage, p_type, p_explode, p_explodeVect);
}

} // namespace tv
