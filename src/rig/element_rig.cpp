// The rig element base: induced anchors, their markers and exports, the update counter, the guarded
// build, and the resolution of a reference to another element's anchor.
#include "rig/element_rig.h"

#include "flat_panels/records/dxf2005.h"
#include "foundation/mat44.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <array>

namespace tv {

namespace {

// Rig builds in progress on this thread, outermost first counted; the guard against chains that
// would exhaust the stack.
thread_local int32_t g_nestedRigBuilds = 0;

t_vect3 offset(t_vect3 p, float dx, float dy, float dz) {
    return {p[0] + dx, p[1] + dy, p[2] + dz};
}

// This only lengthens a list: one that already holds p_count colours or more is left as it is. Two
// calls with rising counts therefore fill two consecutive stretches. With 5 colours present and
// p_count 20 it appends 15.
void pad_to(t_liste_coul4Byte& p_liste, int32_t p_count, t_coul4Byte p_couleur) {
    while (p_liste.GetCount() < p_count)
        p_liste.ajouter(p_couleur);
}

} // namespace

t_ElementRig::t_ElementRig() = default;

// The construction and notice flags are absent from this list, so they start false from their
// declarations. A copy taken while its source is building can therefore build its own mesh, and
// with an update count of 0 it owes no EndUpdate.
t_ElementRig::t_ElementRig(const t_ElementRig& p_source)
    : t_3dFilaire(p_source), f_inUpdate(0), f_ancragesInduits(p_source.f_ancragesInduits),
      f_rotAncragesInduits(p_source.f_rotAncragesInduits),
      f_NomAncragesInduits(p_source.f_NomAncragesInduits) {}

t_ElementRig::~t_ElementRig() = default;

void t_ElementRig::RunBuildMesh() {
    // A build asked for while this element builds (a cycle of references) keeps the lists as
    // they stand; the resolution has already reported the cycle.
    if (f_enConstruction)
        return;
    // The flag goes up before BuildMesh because that call may resolve references that lead back to
    // this element. An inner call has already returned above, so it can neither rearm the notice
    // of the outer build nor raise the thread's counter.
    f_enConstruction = true;
    f_cycleNoticeGiven = false;
    ++g_nestedRigBuilds;
    // The release sits in a destructor so that it also runs when BuildMesh throws. Otherwise the
    // element would refuse its later builds and the thread's nesting count would stay one too
    // high.
    struct Reset {
        t_ElementRig& element;
        ~Reset() {
            --g_nestedRigBuilds;
            element.f_enConstruction = false;
        }
    } reset{*this};
    BuildMesh();
    // This is reached only when BuildMesh returns normally; after an exception this method does
    // not mark the mesh as up to date.
    f_maillage_Ok = true;
}

// Tests and raises the flag in one step: the first call of a build gets true, the next ones false
// until RunBuildMesh lowers the flag again. An element with three blocked references thus gives
// one notice per build.
bool t_ElementRig::TakeCycleNotice() {
    if (f_cycleNoticeGiven)
        return false;
    f_cycleNoticeGiven = true;
    return true;
}

const t_liste_vect3& t_ElementRig::GetAncragesInduits() {
    EnsureMesh();
    return f_ancragesInduits;
}

const t_liste_mat44& t_ElementRig::GetRotAncragesInduits() {
    EnsureMesh();
    return f_rotAncragesInduits;
}

const TStringList& t_ElementRig::GetNomAncragesInduits() {
    EnsureMesh();
    return f_NomAncragesInduits;
}

// Replaces the positions alone, without a build; rotations and names keep their content. The lists
// may then differ in length, so code that pairs them must compare its index with each count, as
// the export and the resolution do.
void t_ElementRig::SetAncragesInduits(const t_liste_vect3& p_ancrages) {
    f_ancragesInduits.transfererFrom(p_ancrages);
}

// The three lists grow together, so that one index addresses an anchor's position, rotation and
// name. Duplicate names are accepted here, and a search by name then finds the earliest.
t_vect3 t_ElementRig::AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                           const t_mat44& p_rotAncrage) {
    f_ancragesInduits.ajouter(p_ancrage);
    f_rotAncragesInduits.ajouter(p_rotAncrage);
    f_NomAncragesInduits.Add(p_nom);
    return p_ancrage;
}

void t_ElementRig::ViderAncragesInduits() {
    f_ancragesInduits.vider();
    f_rotAncragesInduits.vider();
    f_NomAncragesInduits.Clear();
}

// Fetching the names through the getter brings the mesh up to date first, so the index returned
// fits the position and rotation lists until the next build.
int32_t t_ElementRig::IndexOfAncrageInduit(const std::string& p_nom) {
    const TStringList& names = GetNomAncragesInduits();
    for (int i = 0; i < names.GetCount(); ++i)
        if (compare_text_ignore_case(names[i], p_nom) == 0)
            return i;
    return -1;
}

void t_ElementRig::AjouterMaillageAncrage(t_vect3 p_ancrage, float p_taille, t_coul4Byte p_SpecificColor,
                                          bool p_UseSpecificColor) {
    const float s = p_taille;
    Allouer_PointInt(p_ancrage);
    // The marker has seven nodes: c is the centre, c+1 to c+4 lie at +x, +y, -x and -y, c+5 at -z
    // and c+6 at +z. The index tables below depend on this order. With c = 10, size 2 and an
    // anchor at the origin, node 12 is (0, 2, 0).
    const int32_t c = f_Noeuds.GetCount();
    for (const t_vect3& node :
         {p_ancrage, offset(p_ancrage, s, 0, 0), offset(p_ancrage, 0, s, 0), offset(p_ancrage, -s, 0, 0),
          offset(p_ancrage, 0, -s, 0), offset(p_ancrage, 0, 0, -s), offset(p_ancrage, 0, 0, s)})
        Allouer_Noeud(node);

    // Each outline returns to its first node, so that it draws the whole square.
    const int32_t polylinesBefore = f_Mailles.GetCount();
    // The corners lie on the axes, so each square stands on a corner, its half-diagonal being
    // p_taille. The first plate has constant z, the second constant y, the third constant x.
    const std::array<std::array<int32_t, 5>, 3> outlines{{{c + 1, c + 2, c + 3, c + 4, c + 1},
                                                          {c + 1, c + 5, c + 3, c + 6, c + 1},
                                                          {c + 2, c + 6, c + 4, c + 5, c + 2}}};
    for (const auto& outline : outlines)
        Allouer_maille(outline);

    // The normals follow the order of the plates: n for the z plate, n+1 for the y plate and n+2
    // for the x plate. The triangle table picks them by these offsets.
    const int32_t n = f_Normales.GetCount();
    Allouer_Normale({0, 0, 1});
    Allouer_Normale({0, 1, 0});
    Allouer_Normale({1, 0, 0});

    const int32_t facetsBefore = f_facettes.GetCount();
    // Four triangles per plate, fanning from the centre node.
    const std::array<std::array<int32_t, 3>, 12> triangles{{{n, c + 1, c + 2},
                                                            {n, c + 2, c + 3},
                                                            {n, c + 3, c + 4},
                                                            {n, c + 4, c + 1},
                                                            {n + 1, c + 1, c + 5},
                                                            {n + 1, c + 5, c + 3},
                                                            {n + 1, c + 3, c + 6},
                                                            {n + 1, c + 6, c + 1},
                                                            {n + 2, c + 2, c + 6},
                                                            {n + 2, c + 6, c + 4},
                                                            {n + 2, c + 4, c + 5},
                                                            {n + 2, c + 5, c + 2}}};
    for (const auto& t : triangles) {
        // A facet row alternates normal and node for its three corners, the centre first. The
        // first triangle becomes n, c, n, c+1, n, c+2.
        const std::array<int32_t, 6> row{t[0], c, t[0], t[1], t[0], t[2]};
        Allouer_facette(row);
    }

    if (p_UseSpecificColor) {
        const t_coul4Byte own{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
        t_liste_coul4Byte& facets = GetListeCoulAmbiantesFacettes();
        t_liste_coul4Byte& polylines = GetListeCoulAmbiantesMailles();
        // Colours are matched to items by position, so the earlier items must be filled up before
        // the marker's colour is appended. With 20 earlier facets and 5 colours listed, 15 element
        // colours come first, then 12 marker colours for facets 20 to 31.
        pad_to(facets, facetsBefore, own);
        pad_to(polylines, polylinesBefore, own);
        pad_to(facets, f_facettes.GetCount(), p_SpecificColor);
        pad_to(polylines, f_Mailles.GetCount(), p_SpecificColor);
    }
}

void t_ElementRig::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                                bool p_onlyVisibleElems, bool p_doubleFacettes) {
    t_3dFilaire::CompleterListeElementDXF2005(p_repere, p_bloc, p_onlyVisibleElems, p_doubleFacettes);
    for (const InducedAnchorExportPoint& ancrage :
         GetInducedAnchorExportPoints(p_repere, p_onlyVisibleElems)) {
        auto point = std::make_unique<t_elementDxf2005>();
        point->f_fonction = t_fonction2005::F_POINT2005;
        point->f_identificateur = ancrage.nom;
        point->f_color = ancrage.couleur;
        point->f_layer = "0";
        point->f_pt1 = ancrage.point;
        p_bloc.ajouter(std::move(point));
    }
}

std::vector<InducedAnchorExportPoint> t_ElementRig::GetInducedAnchorExportPoints(const t_mat44& p_repere,
                                                                                 bool p_onlyVisibleElems) {
    EnsureMesh();
    std::vector<InducedAnchorExportPoint> points;
    if (p_onlyVisibleElems && !f_aDessiner)
        return points;
    // The placement applies first and the export frame second. The mesh was brought up to date
    // before the visibility test, so a hidden element is built too even though it yields no
    // points.
    const t_mat44 m = mat44_multiply(p_repere, f_position);
    for (int32_t i = 0; i < f_ancragesInduits.GetCount(); ++i) {
        InducedAnchorExportPoint point;
        point.nom = i < f_NomAncragesInduits.GetCount() ? f_NomAncragesInduits[i] : std::string();
        const t_vect3 p = f_ancragesInduits.Items(i);
        point.point = f_positionnementGlobal ? p : mat44_transform_point(m, p);
        point.couleur = f_couleur;
        points.push_back(point);
    }
    return points;
}

void t_ElementRig::BeginUpdate() {
    ++f_inUpdate;
}

void t_ElementRig::EndUpdate() {
    // Clamping keeps an unmatched call from swallowing a later BeginUpdate: from 0 the count falls
    // to -1 and returns to 0, so the next BeginUpdate gives 1 and defers as expected.
    --f_inUpdate;
    if (f_inUpdate < 0)
        f_inUpdate = 0;
}

// ---- resolving a reference -------------------------------------------------------------------

AnchorOnElement ResolveAnchorOnElement(t_element3D& p_element, t_element3D& p_cible,
                                       const std::string& p_nomAncrage) {
    t_element3D* target = &p_cible;
    auto* rig = dynamic_cast<t_ElementRig*>(target);
    // The depth test does not look at whether the target is stale: with 256 builds in progress on
    // this thread, even an up-to-date rig target is treated as blocked. Elements that are not rigs
    // are never blocked here.
    const bool blocked =
        rig != nullptr && (rig->GetEnConstruction() || g_nestedRigBuilds >= kMaxNestedRigBuilds);
    if (blocked) {
        // An asking element that is not a rig has no flag to limit its notices, so it gives one at
        // each blocked resolution.
        auto* asking = dynamic_cast<t_ElementRig*>(&p_element);
        if (asking == nullptr || asking->TakeCycleNotice())
            Notice("\"" + p_element.Getidentificateur() + "\" cannot follow \"" +
                   target->Getidentificateur() +
                   "\": the elements hang on each other, or the chain is too long. Its origin is used.");
    } else {
        target->Recalculer3DSiNecessaire();
    }

    AnchorOnElement anchor;
    anchor.repereElement = mat44_identity();
    anchor.rotation = mat44_identity();
    // The placement is looked up for a blocked target as well, so the hanging element still lands
    // on the target's origin and not on that of the scene.
    if (t_element3D* scene = p_element.Getscene())
        anchor.repereTrouve = scene->trouve_chgt_repere_elem(target, mat44_identity(), anchor.repereElement);
    if (rig != nullptr && !blocked) {
        const int32_t i = rig->IndexOfAncrageInduit(p_nomAncrage);
        if (i >= 0) {
            anchor.point = rig->GetAncragesInduits().Items(i);
            const t_liste_mat44& rotations = rig->GetRotAncragesInduits();
            // A position without a matching rotation keeps the identity set above, so the anchor
            // then takes the axes of its element.
            if (i < rotations.GetCount())
                anchor.rotation = rotations.Items(i);
        }
    }
    return anchor;
}

bool ResolveInducedAnchor(t_element3D& p_element, const std::string& p_nomElement,
                          const std::string& p_nomAncrage, bool p_versRepereParent, t_vect3& pv_point,
                          t_mat44& pv_repere, InducedAnchorResolution* pv_resolution) {
    t_element3D* target = p_element.FindElementDependant(p_nomElement);
    if (target == nullptr)
        return false;

    const AnchorOnElement anchor = ResolveAnchorOnElement(p_element, *target, p_nomAncrage);
    InducedAnchorResolution resolution;
    resolution.repereCibleTrouve = anchor.repereTrouve;
    pv_point = mat44_transform_point(anchor.repereElement, anchor.point);
    pv_repere = mat44_multiply(anchor.repereElement, anchor.rotation);

    auto* scene = dynamic_cast<t_elt3d_complexe*>(p_element.Getscene());
    resolution.parent = scene != nullptr ? scene->parent_element(&p_element) : nullptr;
    if (p_versRepereParent && !p_element.GetpositionnementGlobal()) {
        t_mat44 parentFrame = mat44_identity();
        if (resolution.parent != nullptr &&
            scene->trouve_chgt_repere_elem(resolution.parent, mat44_identity(), parentFrame)) {
            // Point and frame are in scene coordinates here, and the inverse brings both into the
            // composite. With a composite merely shifted by (1, 0, 0), a scene point (5, 0, 2)
            // becomes (4, 0, 2).
            const t_mat44 inverse = mat44_inverse(parentFrame);
            pv_point = mat44_transform_point(inverse, pv_point);
            pv_repere = mat44_multiply(inverse, pv_repere);
            resolution.repereParentApplique = true;
        }
    }
    if (pv_resolution != nullptr)
        *pv_resolution = resolution;
    return true;
}

bool t_ElementRig::PlacerSurAncrageReference(t_pElt& p_params, const std::string& p_reference,
                                             const std::string& p_ancrage, bool p_orientation,
                                             t_vect3& pv_pt1, bool p_repereRequis) {
    if (p_reference.empty())
        return false;
    // The resolution writes into locals, because it may succeed and still be refused for want of
    // the target's placement. The caller's point and parameters are touched only after both tests
    // have passed.
    t_vect3 point{0, 0, 0};
    t_mat44 repere = mat44_identity();
    InducedAnchorResolution resolution;
    if (!ResolveInducedAnchor(*this, p_reference, p_ancrage, true, point, repere, &resolution) ||
        (p_repereRequis && !resolution.repereCibleTrouve))
        return false;
    pv_pt1 = point;
    p_params.posi = point;
    if (p_orientation)
        p_params.angles = mat44_to_angles(repere, true);
    return true;
}

void t_ElementRig::ListerReferenceUnique(TStringList& pv_noms, const std::string& p_reference,
                                         bool p_seulementSiVisible, TStringList* pv_nomsCorrespondants,
                                         const std::string& p_nom) const {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    // The two lists are filled in step, so a reference and the name belonging to it share an index
    // when both lists started with equal counts.
    pv_noms.Add(p_reference);
    if (pv_nomsCorrespondants != nullptr)
        pv_nomsCorrespondants->Add(p_nom);
}

} // namespace tv
