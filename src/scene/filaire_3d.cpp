/*
 * Builds, edits and exports an indexed 3D mesh made of nodes, normals, polylines (mailles) and
 * facets, where a facet row alternates normal index and node index. Methods that read or export
 * geometry first go through EnsureMesh, which builds while f_maillage_Ok is false. The methods
 * that append, band or smooth work on the lists as they stand, so a build can call them. Geometry
 * edits signal MeshChanged. Facets start with one flat normal each; LisserNormalesFacettes then
 * gives each corner its own, so it has to run once the facets exist.
 */
#include "scene/filaire_3d.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "scene/mesh_draw_arrays.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// An absent list stays absent in the copy, and an existing one is duplicated, so the two elements
// never share colour storage.
std::unique_ptr<t_liste_coul4Byte> copy_colour_list(const std::unique_ptr<t_liste_coul4Byte>& p_source) {
    return p_source ? std::make_unique<t_liste_coul4Byte>(*p_source) : nullptr;
}

// Creates the list on first use, so a null pointer means that no one has asked for that kind of
// colour yet.
t_liste_coul4Byte& colour_list(std::unique_ptr<t_liste_coul4Byte>& p_list) {
    if (!p_list)
        p_list = std::make_unique<t_liste_coul4Byte>();
    return *p_list;
}

// Empties the list but keeps the object, so references handed out earlier by the colour getters
// still point to a live list.
void clear_colour_list(std::unique_ptr<t_liste_coul4Byte>& p_list) {
    if (p_list)
        p_list->vider();
}

t_coul4Byte with_alpha(t_coulRGB p_couleur, uint8_t p_alpha) {
    return {p_couleur.R, p_couleur.G, p_couleur.B, p_alpha};
}

// Rejects negative indices and p_count itself; with a count of 0 nothing passes, which lets
// callers skip a separate test for an empty list.
bool valid_index(int32_t p_index, int32_t p_count) {
    return p_index >= 0 && p_index < p_count;
}

// (P3 - P1) x (P2 - P1)
t_vect3 raw_triangle_normal(t_vect3 p1, t_vect3 p2, t_vect3 p3) {
    // vect3_sub(a, b) gives b - a. For P1 (0,0,0), P2 (1,0,0), P3 (0,1,0) the result is (0,1,0) x
    // (1,0,0) = (0,0,-1). The length is left as it comes, twice the triangle's area, because the
    // band builder tests it for degeneracy before normalizing.
    return vect3_cross(vect3_sub(p1, p3), vect3_sub(p1, p2));
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

t_3dFilaire::t_3dFilaire() = default;

t_3dFilaire::~t_3dFilaire() = default;

// Members are copied one by one because the colour lists sit behind unique_ptr. A field added to
// the class must be added here too, otherwise copies silently get its default value.
t_3dFilaire::t_3dFilaire(const t_3dFilaire& p_source)
    : t_element3D(p_source), f_Noeuds(p_source.f_Noeuds), f_Normales(p_source.f_Normales),
      f_Mailles(p_source.f_Mailles), f_facettes(p_source.f_facettes), f_PointsInt(p_source.f_PointsInt),
      f_angleH(p_source.f_angleH), f_maillage_Ok(p_source.f_maillage_Ok),
      f_Mailles_a_dessiner(p_source.f_Mailles_a_dessiner),
      f_ListeCoulAmbiantesFacettes(copy_colour_list(p_source.f_ListeCoulAmbiantesFacettes)),
      f_ListeCoulDiffusesFacettes(copy_colour_list(p_source.f_ListeCoulDiffusesFacettes)),
      f_ListeCoulSpeculairesFacettes(copy_colour_list(p_source.f_ListeCoulSpeculairesFacettes)),
      f_ListeCoulEmissionsFacettes(copy_colour_list(p_source.f_ListeCoulEmissionsFacettes)),
      f_ListeCoulAmbiantesMailles(copy_colour_list(p_source.f_ListeCoulAmbiantesMailles)),
      f_ListeCoulAmbiantesNoeuds(copy_colour_list(p_source.f_ListeCoulAmbiantesNoeuds)),
      f_ListeCoulDiffusesNoeuds(copy_colour_list(p_source.f_ListeCoulDiffusesNoeuds)),
      f_ListeCoulSpeculairesNoeuds(copy_colour_list(p_source.f_ListeCoulSpeculairesNoeuds)),
      f_ListeCoulEmissionsNoeuds(copy_colour_list(p_source.f_ListeCoulEmissionsNoeuds)),
      f_ListeCoulAmbiantesPointsInt(copy_colour_list(p_source.f_ListeCoulAmbiantesPointsInt)),
      f_ListeCoulDiffusesPointsInt(copy_colour_list(p_source.f_ListeCoulDiffusesPointsInt)),
      f_ListeCoulSpeculairesPointsInt(copy_colour_list(p_source.f_ListeCoulSpeculairesPointsInt)),
      f_ListeCoulEmissionsPointsInt(copy_colour_list(p_source.f_ListeCoulEmissionsPointsInt)),
      f_glPointSize(p_source.f_glPointSize), f_glLineWidth(p_source.f_glLineWidth),
      f_ZOffset(p_source.f_ZOffset), f_ViderContenuSiInvalidation(p_source.f_ViderContenuSiInvalidation),
      f_DessinerFacettesCompletement(p_source.f_DessinerFacettesCompletement),
      f_projectionTexture(p_source.f_projectionTexture) {}

// The result is exactly a t_3dFilaire; a derived class has to redefine this to get copies of its
// own type.
std::unique_ptr<t_element3D> t_3dFilaire::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_3dFilaire(*this));
}

// ---- lazy build and invalidation --------------------------------------------------------------

void t_3dFilaire::BuildMesh() {}

// The flag goes up after RunBuildMesh returns, so content appended during the build is in place
// before the mesh counts as built. Later calls cost one test until invalider3D lowers the flag
// again.
void t_3dFilaire::EnsureMesh() {
    if (!f_maillage_Ok) {
        RunBuildMesh();
        MeshChanged();
        f_maillage_Ok = true;
    }
}

// The lists handed out may be changed by the caller: each counts as a change.
t_liste_vect3& t_3dFilaire::GetNoeuds() {
    EnsureMesh();
    // The signal is given before the caller writes anything. Writes through a reference kept from
    // an earlier call raise no new signal, so fetch the list again for each round of edits.
    MeshChanged();
    return f_Noeuds;
}

t_Mat_entiers& t_3dFilaire::GetMailles() {
    EnsureMesh();
    MeshChanged();
    return f_Mailles;
}

t_Mat_entiers& t_3dFilaire::Getfacettes() {
    EnsureMesh();
    MeshChanged();
    return f_facettes;
}

t_liste_vect3& t_3dFilaire::GetPointsInt() {
    EnsureMesh();
    MeshChanged();
    return f_PointsInt;
}

// Does not touch f_maillage_Ok: if a build is still pending, the next EnsureMesh runs it after
// these nodes were set.
void t_3dFilaire::SetNoeuds(const t_liste_vect3& p_noeuds) {
    f_Noeuds.transfererFrom(p_noeuds);
    MeshChanged();
}

// Lowers the built flag so that the next reader rebuilds. The lists are emptied only when
// f_ViderContenuSiInvalidation is set; otherwise the old content stays in them.
void t_3dFilaire::invalider3D() {
    t_element3D::invalider3D();
    if (f_ViderContenuSiInvalidation) {
        f_Noeuds.vider();
        f_Normales.vider();
        f_Mailles.vider();
        f_facettes.vider();
        f_PointsInt.vider();
        f_Mailles_a_dessiner.vider();
        // Colours are appended alongside their points and facets, so they must go with them; left
        // behind, they would sit in front of the colours added by the next build.
        for (std::unique_ptr<t_liste_coul4Byte>* list :
             {&f_ListeCoulAmbiantesFacettes, &f_ListeCoulDiffusesFacettes, &f_ListeCoulSpeculairesFacettes,
              &f_ListeCoulEmissionsFacettes, &f_ListeCoulAmbiantesMailles, &f_ListeCoulAmbiantesNoeuds,
              &f_ListeCoulDiffusesNoeuds, &f_ListeCoulSpeculairesNoeuds, &f_ListeCoulEmissionsNoeuds,
              &f_ListeCoulAmbiantesPointsInt, &f_ListeCoulDiffusesPointsInt, &f_ListeCoulSpeculairesPointsInt,
              &f_ListeCoulEmissionsPointsInt})
            clear_colour_list(*list);
    }
    f_maillage_Ok = false;
    MeshChanged();
}

// Rebuilds whatever the state of f_maillage_Ok, after the base class has done its own
// recalculation.
void t_3dFilaire::Recalculer3D() {
    t_element3D::Recalculer3D();
    RunBuildMesh();
    MeshChanged();
}

// Same order as Recalculer3D, but the build is skipped when f_maillage_Ok says that the mesh is
// current.
void t_3dFilaire::Recalculer3DSiNecessaire() {
    t_element3D::Recalculer3DSiNecessaire();
    if (!f_maillage_Ok) {
        RunBuildMesh();
        MeshChanged();
    }
}

// ---- colour lists -----------------------------------------------------------------------------

t_liste_coul4Byte& t_3dFilaire::GetListeCoulAmbiantesFacettes() {
    return colour_list(f_ListeCoulAmbiantesFacettes);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulDiffusesFacettes() {
    return colour_list(f_ListeCoulDiffusesFacettes);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulSpeculairesFacettes() {
    return colour_list(f_ListeCoulSpeculairesFacettes);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulEmissionsFacettes() {
    return colour_list(f_ListeCoulEmissionsFacettes);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulAmbiantesMailles() {
    return colour_list(f_ListeCoulAmbiantesMailles);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulAmbiantesNoeuds() {
    return colour_list(f_ListeCoulAmbiantesNoeuds);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulDiffusesNoeuds() {
    return colour_list(f_ListeCoulDiffusesNoeuds);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulSpeculairesNoeuds() {
    return colour_list(f_ListeCoulSpeculairesNoeuds);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulEmissionsNoeuds() {
    return colour_list(f_ListeCoulEmissionsNoeuds);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulAmbiantesPointsInt() {
    return colour_list(f_ListeCoulAmbiantesPointsInt);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulDiffusesPointsInt() {
    return colour_list(f_ListeCoulDiffusesPointsInt);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulSpeculairesPointsInt() {
    return colour_list(f_ListeCoulSpeculairesPointsInt);
}
t_liste_coul4Byte& t_3dFilaire::GetListeCoulEmissionsPointsInt() {
    return colour_list(f_ListeCoulEmissionsPointsInt);
}

// ---- allocation -------------------------------------------------------------------------------

int32_t t_3dFilaire::Allouer_Noeud(t_vect3 p_point) {
    // The index returned by the append is what polyline and facet rows store, so nodes must keep
    // their positions once a row refers to them.
    MeshChanged();
    return f_Noeuds.ajouter(p_point);
}

int32_t t_3dFilaire::Allouer_PointInt(t_vect3 p_point) {
    MeshChanged();
    return f_PointsInt.ajouter(p_point);
}

int32_t t_3dFilaire::Allouer_Normale(t_vect3 p_normale) {
    MeshChanged();
    return f_Normales.ajouter(p_normale);
}

namespace {

// Copies the indices into a row of its own, so the caller's array may be temporary, as the local
// arrays in the facet builders are.
std::unique_ptr<t_liste_entiers> row_of(std::span<const int32_t> p_indices) {
    auto row = std::make_unique<t_liste_entiers>();
    for (int32_t index : p_indices)
        row->ajouter(index);
    return row;
}

// The colour of a point appended with its point (nodes and isolated points follow one rule).
void add_point_colours(t_liste_coul4Byte& ambient, std::unique_ptr<t_liste_coul4Byte>& diffuse,
                       std::unique_ptr<t_liste_coul4Byte>& emission,
                       std::unique_ptr<t_liste_coul4Byte>& specular, t_coulRGB p_couleur,
                       t_coul4Byte p_couleurSpec, bool p_diffuseEtEmission, bool p_speculaire) {
    // Compared before the ambient append, which would upset the equality. With 3 ambient and 3
    // diffuse entries both grow to 4; with 3 and 0 only ambient grows, as a diffuse colour added
    // then would land at the wrong position. The call also creates the diffuse list, which the
    // direct dereference below relies on.
    const bool in_step = ambient.GetCount() == colour_list(diffuse).GetCount();
    ambient.ajouter(with_alpha(p_couleur, 255));
    if (p_diffuseEtEmission && in_step) {
        diffuse->ajouter(with_alpha(p_couleur, 255));
        colour_list(emission).ajouter({0, 0, 0, 0});
    }
    if (p_speculaire)
        colour_list(specular).ajouter(p_couleurSpec);
}

} // namespace

// Indices are stored unchecked; the methods here that follow a polyline to its nodes test each
// index before using it.
int32_t t_3dFilaire::Allouer_maille(std::span<const int32_t> p_indices) {
    MeshChanged();
    return f_Mailles.Ajouter_liste(row_of(p_indices));
}

// Expects normal and node indices in turn: even positions index f_Normales, odd positions
// f_Noeuds. The indices are not checked here; merging and smoothing check them when they read the
// row.
int32_t t_3dFilaire::Allouer_facette(std::span<const int32_t> p_indices) {
    MeshChanged();
    return f_facettes.Ajouter_liste(row_of(p_indices));
}

int32_t t_3dFilaire::Allouer_NoeudWithColor(t_vect3 p_point, t_coulRGB p_couleur, t_coul4Byte p_couleurSpec,
                                            bool p_diffuseEtEmission, bool p_speculaire) {
    // The node goes in first so that its index can be returned; the colours follow in the same
    // call, which keeps point and colour at matching positions when every node is added this way.
    const int32_t index = Allouer_Noeud(p_point);
    add_point_colours(GetListeCoulAmbiantesNoeuds(), f_ListeCoulDiffusesNoeuds, f_ListeCoulEmissionsNoeuds,
                      f_ListeCoulSpeculairesNoeuds, p_couleur, p_couleurSpec, p_diffuseEtEmission,
                      p_speculaire);
    return index;
}

int32_t t_3dFilaire::Allouer_PointIntWithColor(t_vect3 p_point, t_coulRGB p_couleur,
                                               t_coul4Byte p_couleurSpec, bool p_diffuseEtEmission,
                                               bool p_speculaire) {
    const int32_t index = Allouer_PointInt(p_point);
    add_point_colours(GetListeCoulAmbiantesPointsInt(), f_ListeCoulDiffusesPointsInt,
                      f_ListeCoulEmissionsPointsInt, f_ListeCoulSpeculairesPointsInt, p_couleur,
                      p_couleurSpec, p_diffuseEtEmission, p_speculaire);
    return index;
}

// ---- facets -----------------------------------------------------------------------------------

void t_3dFilaire::faireFacette(int32_t p_i1, int32_t p_i2, int32_t p_i3, t_coulRGB p_couleur,
                               bool p_utiliseCouleur, bool p_toutesCouleurs) {
    // Adds one triangle with a flat normal, or nothing at all if an index is out of range or the
    // three points span no plane. The caller gets no sign of a refusal, other than an unchanged
    // facet count.
    const int32_t count = f_Noeuds.GetCount();
    if (!valid_index(p_i1, count) || !valid_index(p_i2, count) || !valid_index(p_i3, count))
        return;
    const t_vect3 p1 = f_Noeuds.get_element(p_i1);
    t_vect3 u = vect3_sub(p1, f_Noeuds.get_element(p_i2));
    t_vect3 v = vect3_sub(p1, f_Noeuds.get_element(p_i3));
    vect3_normalize(u);
    vect3_normalize(v);
    const t_vect3 zero{0, 0, 0};
    // On unit directions, equal or opposite vectors mean collinear points: (0,0,0), (1,0,0),
    // (3,0,0) give u = v = (1,0,0). Coincident second and third points are caught the same way.
    // Such a triangle has no usable cross product.
    if (vect3_equal_eps(u, v) || vect3_equal_eps(u, vect3_scale(v, -1.0f)) || vect3_equal_eps(u, zero) ||
        vect3_equal_eps(v, zero))
        return;
    // Same orientation as raw_triangle_normal, (P3 - P1) x (P2 - P1), so facets made here and
    // facets from bands face the same way for the same node order.
    t_vect3 n = vect3_cross(v, u);
    vect3_normalize(n);
    const int32_t in = Allouer_Normale(n);
    // All three corners share the one normal: normal 4 with nodes 0, 1, 2 is stored as {4, 0, 4,
    // 1, 4, 2}.
    const int32_t row[6] = {in, p_i1, in, p_i2, in, p_i3};
    Allouer_facette(row);
    // Reached only for an accepted triangle, so a refused one leaves no stray colour entry.
    if (p_utiliseCouleur) {
        const t_coul4Byte colour = with_alpha(p_couleur, f_couleurAlpha);
        GetListeCoulAmbiantesFacettes().ajouter(colour);
        if (p_toutesCouleurs) {
            GetListeCoulDiffusesFacettes().ajouter(colour);
            GetListeCoulSpeculairesFacettes().ajouter({50, 200, 50, f_couleurAlpha});
            GetListeCoulEmissionsFacettes().ajouter({0, 0, 0, 0});
        }
    }
}

// Scales each node about the origin, axis by axis: factors (2, 1, 1) turn (3, 4, 5) into (6, 4,
// 5). f_Normales is left as it was.
void t_3dFilaire::DistordreNoeuds(t_vect3 p_facteurs) {
    MeshChanged();
    t_liste_vect3::Editor noeuds = f_Noeuds.Edit();
    for (t_vect3& noeud : *noeuds)
        noeud = vect3_multiply_components(noeud, p_facteurs);
}

void t_3dFilaire::faireFacettes_entreMailles(int32_t p_maille1, int32_t p_maille2, bool p_inverse,
                                             bool p_symetrique, bool p_ferme, bool p_sauteConfondus,
                                             float p_seuilConfondus) {
    MeshChanged();
    // Zero or a negative threshold selects the default distance; it matters only when
    // p_sauteConfondus is set.
    const float coincident = p_seuilConfondus > 0 ? p_seuilConfondus : kBandCoincidentDistance;
    const int32_t rows = f_Mailles.GetCount();
    if (!valid_index(p_maille1, rows) || !valid_index(p_maille2, rows))
        return;
    const t_liste_entiers* A = f_Mailles.Get_liste(p_maille1);
    const t_liste_entiers* B = f_Mailles.Get_liste(p_maille2);
    // Exchanging the rows reverses the winding of each triangle, and with it the direction of the
    // normals.
    if (p_inverse)
        std::swap(A, B);
    const int32_t nA = A->GetCount();
    const int32_t nB = B->GetCount();
    if (nA == 0 || nB == 0)
        return;
    // For 9 entries in A, half is 4: steps 1 to 4 cut their quad along a1-b0 and steps 5 to 8
    // along a0-b1 when p_symetrique is set, which mirrors the diagonals about the middle. Both
    // cuts keep the same winding.
    const int32_t half = (nA - 1) / 2;
    // Each step joins entries r - 1 and r of both rows, so the shorter row sets the length and the
    // surplus entries of the longer one are unused. A row with a single entry gives no step.
    const int32_t steps = std::min(nA, nB) - 1;
    const int32_t nodes = f_Noeuds.GetCount();
    std::vector<int32_t> degenerate;
    for (int32_t r = 1; r <= steps; ++r) {
        const int32_t a0 = A->get_valeur(r - 1);
        const int32_t b0 = B->get_valeur(r - 1);
        int32_t a1 = A->get_valeur(r);
        int32_t b1 = B->get_valeur(r);
        // The last step returns to entry 0 in place of A's last entry. With 5 entries, step 4
        // joins entry 3 to entry 0, so a closed row is expected to end with a repeat of its start.
        if (p_ferme && r == nA - 1) {
            a1 = A->get_valeur(0);
            b1 = B->get_valeur(0);
        }
        std::array<std::array<int32_t, 3>, 2> triangles;
        if (p_symetrique && r > half)
            triangles = {{{b0, a0, b1}, {a1, b1, a0}}};
        else
            triangles = {{{a0, a1, b0}, {b1, b0, a1}}};
        for (const std::array<int32_t, 3>& t : triangles) {
            if (!valid_index(t[0], nodes) || !valid_index(t[1], nodes) || !valid_index(t[2], nodes))
                continue;
            const t_vect3 p1 = f_Noeuds.get_element(t[0]);
            const t_vect3 p2 = f_Noeuds.get_element(t[1]);
            const t_vect3 p3 = f_Noeuds.get_element(t[2]);
            if (p_sauteConfondus &&
                (vect3_within_tol(p1, p2, coincident) || vect3_within_tol(p2, p3, coincident) ||
                 vect3_within_tol(p3, p1, coincident)))
                continue;
            t_vect3 n = raw_triangle_normal(p1, p2, p3);
            // Tested on the raw product, since normalizing would wipe out the small size that
            // reveals a sliver or collapsed triangle.
            const bool zero = std::fabs(n[0]) < kZeroNormalComponent &&
                              std::fabs(n[1]) < kZeroNormalComponent &&
                              std::fabs(n[2]) < kZeroNormalComponent;
            vect3_normalize(n);
            const int32_t in = Allouer_Normale(n);
            // The facet is still created, with a provisional normal; only its index is noted,
            // because the neighbours after it do not exist yet.
            if (zero)
                degenerate.push_back(in);
            const int32_t row[6] = {in, t[0], in, t[1], in, t[2]};
            Allouer_facette(row);
        }
    }
    // A degenerate triangle takes the normal of its nearest sound neighbour in the list, the one
    // before it on a tie. Only this band's normals can be degenerate: a flag for each of them, one
    // pass forward for the nearest sound normal before each, one pass backward for the nearest
    // after, so that a band of any size is mended in linear time.
    if (degenerate.empty())
        return;
    const int32_t normals = f_Normales.GetCount();
    // Normals are appended, so the degenerate indices are in rising order and the first is the
    // lowest. The arrays below need to cover only the range from there to the end.
    const int32_t first = degenerate.front();
    const auto span = static_cast<size_t>(normals - first);
    std::vector<bool> unsound(span, false);
    for (const int32_t index : degenerate)
        unsound[static_cast<size_t>(index - first)] = true;
    // Normals before the band are all sound; -1 where none is.
    std::vector<int32_t> before(span);
    int32_t last = first - 1;
    for (size_t k = 0; k < span; ++k) {
        before[k] = last;
        if (!unsound[k])
            last = first + static_cast<int32_t>(k);
    }
    std::vector<int32_t> after(span);
    int32_t next = -1;
    // The test reads k before the decrement, so the loop covers span - 1 down to 0 without an
    // unsigned k going below zero.
    for (size_t k = span; k-- > 0;) {
        after[k] = next;
        if (!unsound[k])
            next = first + static_cast<int32_t>(k);
    }
    for (const int32_t index : degenerate) {
        const auto k = static_cast<size_t>(index - first);
        const int32_t back = before[k];
        const int32_t ahead = after[k];
        int32_t from = -1;
        // With 4 and 5 degenerate between sound 3 and 6, normal 4 copies 3 (distance 1 against 2)
        // and normal 5 copies 6. Sources are always sound, so the order of these copies does not
        // matter. If no sound normal exists on either side, the provisional one stays.
        if (back >= 0 && (ahead < 0 || index - back <= ahead - index))
            from = back;
        else if (ahead >= 0)
            from = ahead;
        if (from >= 0)
            f_Normales.set_element(index, f_Normales.get_element(from));
    }
}

// Inverts the facet rows into one list of facet indices per node, with an empty list for an unused
// node, so that the position in pv_liste equals the node index. Starting at 1 and stepping by 2
// reads the nodes and skips the normals. A facet naming a node twice is listed twice.
void t_3dFilaire::FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& pv_liste) {
    pv_liste.vider();
    const int32_t nodes = f_Noeuds.GetCount();
    for (int32_t i = 0; i < nodes; ++i)
        pv_liste.ajouter(std::make_unique<t_liste_indice>());
    for (int32_t f = 0; f < f_facettes.GetCount(); ++f) {
        const t_liste_entiers& row = *f_facettes.Get_liste(f);
        for (int32_t k = 1; k < row.GetCount(); k += 2) {
            const int32_t node = row.get_valeur(k);
            if (valid_index(node, nodes))
                pv_liste.get_liste(node)->ajouter(f);
        }
    }
}

// ---- points and merging -----------------------------------------------------------------------

void t_3dFilaire::FillListePoints(t_liste_vect3& pv_points, const t_mat44& p_repere,
                                  bool p_seulementVisibles) {
    EnsureMesh();
    if (!PassesVisibility(p_seulementVisibles))
        return;
    // With f_positionnementGlobal the nodes are passed on as stored and the frame goes unused.
    const t_mat44 frame = GetFrame(p_repere);
    for (const t_vect3& node : f_Noeuds)
        pv_points.ajouter(f_positionnementGlobal ? node : mat44_transform_point(frame, node));
}

// Appends this mesh to p_destination, leaving out polylines switched off in f_Mailles_a_dessiner.
// Only normals, nodes, polylines and facets are transferred; colours and isolated points are not.
void t_3dFilaire::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_destination,
                                         bool p_seulementVisibles) {
    EnsureMesh();
    if (!PassesVisibility(p_seulementVisibles))
        return;
    p_destination.MeshChanged();
    const t_mat44 frame = GetFrame(p_repere);
    // Both counts must be read before anything is appended, as they are the offsets for the copied
    // indices. With 4 normals and 10 nodes already there, the pair (0, 2) becomes (4, 12).
    const int32_t nN = p_destination.f_Normales.GetCount();
    const int32_t nP = p_destination.f_Noeuds.GetCount();
    const int32_t normals = f_Normales.GetCount();
    const int32_t nodes = f_Noeuds.GetCount();
    // Subtracting the image of the origin removes the frame's translation from a direction: under
    // a shift of (5,0,0), (0,0,1) maps to (5,0,1) and comes back as (0,0,1). The result is not
    // normalized again, so a scale in the frame would show in its length.
    const t_vect3 origin = mat44_transform_point(frame, {0, 0, 0});
    for (const t_vect3& n : f_Normales)
        p_destination.f_Normales.ajouter(
            f_positionnementGlobal ? n : vect3_sub(origin, mat44_transform_point(frame, n)));
    for (const t_vect3& node : f_Noeuds)
        p_destination.f_Noeuds.ajouter(f_positionnementGlobal ? node : mat44_transform_point(frame, node));
    for (int32_t m = 0; m < f_Mailles.GetCount(); ++m) {
        // A polyline beyond the end of the flag list counts as drawn, so an empty list hides
        // nothing.
        if (m < f_Mailles_a_dessiner.GetCount() && !f_Mailles_a_dessiner.GET_valeur(m))
            continue;
        auto row = std::make_unique<t_liste_entiers>();
        for (int32_t index : *f_Mailles.Get_liste(m))
            if (valid_index(index, nodes))
                row->ajouter(index + nP);
        p_destination.f_Mailles.Ajouter_liste(std::move(row));
    }
    for (int32_t f = 0; f < f_facettes.GetCount(); ++f) {
        const t_liste_entiers& source = *f_facettes.Get_liste(f);
        bool sound = true;
        // One bad index rejects the whole facet. Dropping just that entry, as is done for
        // polylines, would shift the alternation of normals and nodes.
        for (int32_t k = 0; k < source.GetCount() && sound; ++k)
            sound = valid_index(source.get_valeur(k), k % 2 == 0 ? normals : nodes);
        if (!sound)
            continue;
        auto row = std::make_unique<t_liste_entiers>();
        for (int32_t k = 0; k < source.GetCount(); ++k)
            row->ajouter(source.get_valeur(k) + (k % 2 == 0 ? nN : nP));
        p_destination.f_facettes.Ajouter_liste(std::move(row));
    }
}

void t_3dFilaire::FillListePoly(t_liste_polygone_3d& pv_polys, t_liste_Color* pv_couleurs,
                                const t_mat44& p_repere, bool p_seulementVisibles) {
    EnsureMesh();
    if (!PassesVisibility(p_seulementVisibles))
        return;
    const t_mat44 frame = GetFrame(p_repere);
    const int32_t nodes = f_Noeuds.GetCount();
    // Packs red into the lowest byte, then green, then blue: (10, 20, 30) gives 10 + 5120 +
    // 1966080 = 1971210.
    const uint32_t colour = static_cast<uint32_t>(f_couleur.R) + 256u * f_couleur.G + 65536u * f_couleur.B;
    for (int32_t m = 0; m < f_Mailles.GetCount(); ++m) {
        auto poly = std::make_unique<t_polygone_3d>();
        for (int32_t index : *f_Mailles.Get_liste(m))
            if (valid_index(index, nodes)) {
                const t_vect3 node = f_Noeuds.get_element(index);
                poly->ajouter(f_positionnementGlobal ? node : mat44_transform_point(frame, node));
            }
        // Added even if no valid node was found, together with its colour, so the polygons
        // appended here keep the order of f_Mailles and pair one to one with their colours.
        pv_polys.ajouter(std::move(poly));
        if (pv_couleurs)
            pv_couleurs->ajouter(colour);
    }
}

// ---- smoothing --------------------------------------------------------------------------------

namespace {

// The corners of a facet row: the node of each (normal, node) pair.
int32_t corner_count(const t_liste_entiers& row) {
    return row.GetCount() / 2;
}

int32_t corner_node(const t_liste_entiers& row, int32_t corner) {
    return row.get_valeur(2 * corner + 1);
}

// The nodes before and after node p in a facet row; false when the row does not use p.
bool neighbours_of(const t_liste_entiers& row, int32_t p, int32_t& before, int32_t& after) {
    // Adding corners - 1 before the remainder avoids a negative index at corner 0. In the row {n,
    // 7, n, 8, n, 9}, node 7 has 9 before it and 8 after it. If p occurs twice, its first corner
    // decides.
    const int32_t corners = corner_count(row);
    for (int32_t k = 0; k < corners; ++k)
        if (corner_node(row, k) == p) {
            before = corner_node(row, (k + corners - 1) % corners);
            after = corner_node(row, (k + 1) % corners);
            return true;
        }
    return false;
}

} // namespace

void t_3dFilaire::LisserNormalesFacettes(float p_seuilAngle) {
    MeshChanged();
    // The lists as they are: element kinds smooth their normals from inside their own BuildMesh.
    t_liste_liste_indice users;
    FillListeIndicesFacettesConnecteesNoeuds(users);
    const int32_t facets = f_facettes.GetCount();
    const int32_t nodes = f_Noeuds.GetCount();
    // Normals and areas are captured before any row is rewritten; otherwise facets handled later
    // would average normals already smoothed. A facet without a valid first normal falls back to
    // (1, 0, 0).
    std::vector<t_vect3> face_normal(static_cast<size_t>(facets), t_vect3{1, 0, 0});
    std::vector<float> area(static_cast<size_t>(facets), 0.0f);
    for (int32_t f = 0; f < facets; ++f) {
        const t_liste_entiers& row = *f_facettes.Get_liste(f);
        const size_t fi = static_cast<size_t>(f);
        if (row.GetCount() > 0 && valid_index(row.get_valeur(0), f_Normales.GetCount()))
            face_normal[fi] = f_Normales.get_element(row.get_valeur(0));
        // A facet skipped here keeps area 0 and so adds nothing to a weighted sum, though a walk
        // can still pass through it.
        if (row.GetCount() < 6 || !valid_index(row.get_valeur(1), nodes) ||
            !valid_index(row.get_valeur(3), nodes) || !valid_index(row.get_valeur(5), nodes))
            continue;
        const t_vect3 p1 = f_Noeuds.get_element(row.get_valeur(1));
        const t_vect3 p2 = f_Noeuds.get_element(row.get_valeur(3));
        const t_vect3 p3 = f_Noeuds.get_element(row.get_valeur(5));
        const float base = vect3_distance(p1, p2);
        // Half base times height, taken on the first three corners: base 4 and height 3 weigh 6. A
        // zero base gives no line to measure from, hence the test.
        area[fi] = base > 0 ? base * vect3_distance_to_line(p3, p1, p2) / 2 : 0.0f;
    }

    // A negative threshold joins all facets. Otherwise the angle is taken against the facet last
    // reached, not the starting one: with a limit of 30, normals at 0, 20 and 40 all join, since
    // each step is 20.
    auto joins = [&](t_vect3 current, int32_t candidate) {
        return p_seuilAngle < 0 ||
               vect3_angle(face_normal[static_cast<size_t>(candidate)], current) < p_seuilAngle;
    };
    // Walks around node p from the edge (p, other), adding the facets met to the fan until an
    // edge is too sharp or no facet shares the edge.
    auto walk = [&](int32_t p, int32_t other, t_vect3 current, std::vector<int32_t>& candidates,
                    std::vector<int32_t>& fan) {
        while (!candidates.empty()) {
            auto next = candidates.end();
            int32_t before = 0;
            int32_t after = 0;
            for (auto it = candidates.begin(); it != candidates.end(); ++it)
                if (neighbours_of(*f_facettes.Get_liste(*it), p, before, after) &&
                    (before == other || after == other)) {
                    next = it;
                    break;
                }
            // A facet refused for its angle stays among the candidates, so the walk from the
            // opposite edge may still reach it.
            if (next == candidates.end() || !joins(current, *next))
                return;
            const int32_t facet = *next;
            fan.push_back(facet);
            candidates.erase(next);
            current = face_normal[static_cast<size_t>(facet)];
            // Crosses the facet to its other edge at p: entering {p, 2, 3} through node 2 leaves
            // through node 3. before and after still belong to the chosen facet because the search
            // stopped on it.
            other = before == other ? after : before;
        }
    };

    for (int32_t f = 0; f < facets; ++f) {
        t_liste_entiers& row = *f_facettes.Get_liste(f);
        const int32_t corners = corner_count(row);
        for (int32_t k = 0; k < corners; ++k) {
            const int32_t p = corner_node(row, k);
            if (!valid_index(p, nodes))
                continue;
            const int32_t p_next = corner_node(row, (k + 1) % corners);
            const int32_t p_prev = corner_node(row, (k + corners - 1) % corners);
            std::vector<int32_t> candidates;
            // The facet itself is left out because it already opens the fan; otherwise a walk
            // could come back round to it.
            for (int32_t user : *users.get_liste(p))
                if (user != f)
                    candidates.push_back(user);
            std::vector<int32_t> fan{f};
            const t_vect3 own = face_normal[static_cast<size_t>(f)];
            walk(p, p_next, own, candidates, fan);
            // The first walk has removed the facets it took, so this one gathers only what lies on
            // the other side. Around a closed, smooth node the first walk may have used them all.
            if (!candidates.empty())
                walk(p, p_prev, own, candidates, fan);
            // Sorting allows duplicates to be removed, and makes the order of summation depend
            // only on which facets are in the fan, so corners with the same fan get identical
            // floating-point sums.
            std::sort(fan.begin(), fan.end());
            fan.erase(std::unique(fan.begin(), fan.end()), fan.end());
            t_vect3 sum{0, 0, 0};
            // Weighting by area lets large facets dominate: areas 6 and 2 contribute in the ratio
            // 3 to 1.
            for (int32_t member : fan)
                sum = vect3_add_scaled(sum, face_normal[static_cast<size_t>(member)],
                                       area[static_cast<size_t>(member)]);
            vect3_normalize(sum);
            // Appends a new normal instead of overwriting the old one, which other corners may
            // share. f_Normales therefore grows by one for each valid corner, six for two
            // triangles, and the flat normals stay in the list.
            row.SET_valeur(2 * k, Allouer_Normale(sum));
        }
    }
}

} // namespace tv
