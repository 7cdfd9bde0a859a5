// The four-corner membrane: parameters and their description lines, references, and the mesh of
// parabolic sections; the reference resolution and curve sampling the membranes share.
#include "scene_objects/surf4p.h"

#include "curves/courbe_parabolik.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/element_rig.h"
#include "scene_objects/element_block.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Turns four named references into a membrane mesh. The description lines fill t_pSurf4P, with
// percentages and degrees converted to ratios and radians, and the writer converts them back in
// the same order. BuildMesh resolves the four corners through ResolveReferencePoint, draws the
// four edges and a generatrix between top and base, then joins parabolic sections with facets from
// the base up to the top. Resolving a corner may recalculate another element that refers back
// here, so MembraneBuildGuard keeps a per-thread stack of the elements being built, and both
// functions consult it.
constexpr float kSurfDegreesPerRadian = 180 / std::numbers::pi_v<float>;

// The elements whose mesh is being built on this thread, innermost last.
thread_local std::vector<const t_element3D*> g_membranesEnConstruction;

// Searches the whole stack and not just its top, so a loop through several membranes (A needs B, B
// needs A) is caught as well as a direct one.
bool membrane_under_construction(const t_element3D* p_element) {
    return std::find(g_membranesEnConstruction.begin(), g_membranesEnConstruction.end(), p_element) !=
           g_membranesEnConstruction.end();
}

std::string surf_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// This order is the order of the triplets in the description line. Reader and writer both loop
// over it, so changing it changes the file format. The pointers lead into p and last no longer
// than it does.
std::array<t_courbeSxP*, 5> surf_curves(t_pSurf4P& p) {
    return {&p.Ha, &p.Ba, &p.C1, &p.C2, &p.Ge};
}

// The parabolic curve from A to B with the depth vector L (cos a n + sin a w), where n is the
// unit normal of c x d and w the unit of n x c (p_wDeNversC) or of c x n.
std::unique_ptr<t_courbe> edge_curve(t_vect3 A, t_vect3 B, t_vect3 d, bool p_wDeNversC,
                                     const t_courbeSxP& p_sxp) {
    const t_vect3 c = point3d_sub(B, A);
    const float L = vect3_length(c);
    // The chord c and d must not be parallel, or their cross product is zero and gives no normal.
    const t_vect3 n = vect3_unit(vect3_cross(c, d));
    const t_vect3 w = vect3_unit(p_wDeNversC ? vect3_cross(n, c) : vect3_cross(c, n));
    // n and w are perpendicular units, so D has length L at any angle: 0 gives L n, a quarter turn
    // gives L w. This is what lets va be a ratio to the chord.
    const t_vect3 D = vect3_scale(
        vect3_add(vect3_scale(n, std::cos(p_sxp.angle)), vect3_scale(w, std::sin(p_sxp.angle))), L);
    auto courbe = std::make_unique<t_courbe_parabolik>(A, B, D);
    courbe->set_vapo(p_sxp.va, p_sxp.po);
    return courbe;
}

} // namespace

// ---- shared by the membranes ------------------------------------------------------------------

bool MembraneBuildGuard::EnCours(const t_element3D* p_element) {
    return membrane_under_construction(p_element);
}

// Pushes without testing, so callers ask EnCours first. The element is held by plain pointer and
// must outlive the guard.
MembraneBuildGuard::MembraneBuildGuard(const t_element3D* p_element) {
    g_membranesEnConstruction.push_back(p_element);
}

// Removes the last entry whatever it is, so guards must end in reverse order on the thread that
// made them, as local variables do.
MembraneBuildGuard::~MembraneBuildGuard() {
    g_membranesEnConstruction.pop_back();
}

// Returns whether the reference was resolved, and writes pv_point in every case. A blank anchor
// name means the element's own origin; a name that matches no anchor gives false. An element with
// no frame under p_racine still counts as found, with the point left at zero.
bool ResolveReferencePoint(t_element3D* p_racine, t_element3D* p_element, const std::string& p_nomAncrage,
                           t_vect3& pv_point) {
    bool found = p_element != nullptr;
    pv_point = {0, 0, 0};
    if (p_element == nullptr)
        return found;
    auto* rig = dynamic_cast<t_ElementRig*>(p_element);
    // An element being built (one that refers back to its referrer) keeps its lists as they stand.
    const bool enConstruction =
        membrane_under_construction(p_element) || (rig != nullptr && rig->GetEnConstruction());
    // Comes before the frame and the anchors are read, so that both reflect the current
    // parameters. On an element being built it would start the same construction again.
    if (!enConstruction)
        p_element->Recalculer3DSiNecessaire();
    t_mat44 F = mat44_identity();
    if (p_racine == nullptr || !p_racine->trouve_chgt_repere_elem(p_element, mat44_identity(), F))
        return found;
    // Stays -1 for an element that is no rig or is being built, so a named anchor on either is
    // reported as not found.
    const int32_t i = rig != nullptr && !enConstruction ? rig->IndexOfAncrageInduit(p_nomAncrage) : -1;
    if (!trim_text(p_nomAncrage).empty() && i < 0)
        found = false;
    const t_vect3 P = i >= 0 ? rig->GetAncragesInduits().Items(i) : t_vect3{0, 0, 0};
    pv_point = mat44_transform_point(F, P);
    return found;
}

// Appends the curve to the mesh as one polyline and returns what Allouer_maille gives for it.
// pv_compteur must equal the number of nodes already in the mesh, because the indices are counted
// here and not asked of the mesh.
int32_t SampleCurvePolyline(const t_courbe& p_courbe, int32_t p_n, t_3dFilaire& p_mesh,
                            int32_t& pv_compteur) {
    const int32_t n = std::clamp(p_n, 2, kMembraneMaxPoints);
    std::vector<int32_t> indices;
    indices.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // The parameter runs from 0 to 1 with both ends included: 11 points give 0, 0.1, ... 1.
        // The lower clamp of 2 keeps the divisor from being zero.
        p_mesh.Allouer_Noeud(p_courbe.Point_a(float(i) / float(n - 1)));
        indices.push_back(pv_compteur++);
    }
    return p_mesh.Allouer_maille(indices);
}

// ---- t_pSurf4P ------------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pSurf4P::get_copy() const {
    return std::make_unique<t_pSurf4P>(*this);
}

void t_pSurf4P::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without an opening bracket the line is emptied, so that stray text is not read as values.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    for (t_courbeSxP* courbe : surf_curves(*this)) {
        // A depth of 25 in the file becomes 0.25, and an angle of 180 becomes pi.
        courbe->va = read_line_float(p_ligne, false, 0.0f) / 100;
        courbe->po = read_line_float(p_ligne, false, 0.0f) / 100;
        courbe->angle = read_line_float(p_ligne, false, 0.0f) / kSurfDegreesPerRadian;
    }
    PoGeHa = read_line_float(p_ligne, false, 0.0f) / 100;
    PoGeBa = read_line_float(p_ligne, false, 0.0f) / 100;
    nb_cout = read_line_int_opt(p_ligne, true, 0, false);
    nb_point = read_line_int_opt(p_ligne, true, 0, false);
    // Zero, one and negative counts become 11. The upper limit is applied only in BuildMesh, so a
    // larger count is written back as it was read.
    if (nb_point <= 1)
        nb_point = 11;
}

bool t_pSurf4P::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                  bool& pv_continuation) {
    // The base class goes first; only what it does not recognise is tested here. True means the
    // parameter was consumed.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_installation)
        return false;
    if (!skip_to_open_bracket(pv_ligne))
        pv_ligne = {};
    // The four element names come first, then their four anchor names, as the writer sets them
    // out.
    for (std::string* element : Noms())
        *element = std::string(next_expression_token(pv_ligne));
    for (std::string* ancrage : NomsInternes())
        *ancrage = std::string(next_expression_token(pv_ligne));
    return true;
}

// ---- t_Surf4P: life cycle ------------------------------------------------------------------------

t_Surf4P::t_Surf4P(std::unique_ptr<t_pSurf4P> p_pSurf4P) : f_pSurf4P(std::move(p_pSurf4P)) {
    // Keeps f_pSurf4P non-null, which the other methods rely on when they dereference it untested.
    if (!f_pSurf4P)
        f_pSurf4P = std::make_unique<t_pSurf4P>();
    f_positionnementGlobal = true;
    t_Surf4P::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "SURF4P";
}

// The parameters are cloned, so the copy can be renamed or edited alone. The edge curves are not
// copied; BuildMesh makes them.
t_Surf4P::t_Surf4P(const t_Surf4P& p_source)
    : t_3dFilaire(p_source), f_pSurf4P(std::make_unique<t_pSurf4P>(*p_source.f_pSurf4P)) {
    f_positionnementGlobal = true;
}

t_Surf4P::~t_Surf4P() = default;

std::unique_ptr<t_element3D> t_Surf4P::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Surf4P(*this));
}

t_pElt* t_Surf4P::GetpElt() const {
    return f_pSurf4P.get();
}

void t_Surf4P::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                     const TStringList* /*p_genresNonSauves*/,
                                     bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    t_pSurf4P& p = *f_pSurf4P;
    std::vector<std::string> valeurs;
    // Undoes the reader's conversions: 0.25 is written as 25 and pi as 180.
    for (const t_courbeSxP* courbe : surf_curves(p)) {
        valeurs.push_back(surf_number(courbe->va * 100));
        valeurs.push_back(surf_number(courbe->po * 100));
        valeurs.push_back(surf_number(courbe->angle * kSurfDegreesPerRadian));
    }
    valeurs.push_back(surf_number(p.PoGeHa * 100));
    valeurs.push_back(surf_number(p.PoGeBa * 100));
    valeurs.push_back(std::to_string(p.nb_cout));
    valeurs.push_back(std::to_string(p.nb_point));
    std::string description = "description=(";
    for (size_t i = 0; i < valeurs.size(); ++i)
        description += (i > 0 ? ", " : "") + valeurs[i];
    std::string installation = "installation=(";
    const std::array<std::string*, 4> noms = p.Noms();
    const std::array<std::string*, 4> internes = p.NomsInternes();
    // Indices 0 to 3 take the elements and 4 to 7 the anchors, so i = 5 writes internes[1].
    for (size_t i = 0; i < 8; ++i)
        installation += (i > 0 ? ", " : "") + (i < 4 ? *noms[i] : *internes[i - 4]);
    write_element_block(p_liste, kDesKindSurf4P, DesBaseLines(), p, {},
                        {description + ")", installation + ")"});
}

// ---- t_Surf4P: references -----------------------------------------------------------------------

void t_Surf4P::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/, bool p_seulementSiVisible,
                                       TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    // Blank names are added too, so that a position in this list matches the same position in the
    // anchor list and the index taken by the setters.
    for (const std::string* nom : f_pSurf4P->Noms()) {
        pv_noms.Add(*nom);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(f_pSurf4P->nom);
    }
}

void t_Surf4P::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                              bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    for (const std::string* nom : f_pSurf4P->NomsInternes())
        pv_noms.Add(*nom);
}

// Noms gives pointers into the parameters, so the assignment changes them directly. An index
// outside 0 to 3 is ignored.
void t_Surf4P::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice >= 0 && p_indice < 4)
        *f_pSurf4P->Noms()[static_cast<size_t>(p_indice)] = p_nouveauNom;
}

void t_Surf4P::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    if (p_indice >= 0 && p_indice < 4)
        *f_pSurf4P->NomsInternes()[static_cast<size_t>(p_indice)] = p_nouveauNom;
}

// ---- t_Surf4P: the mesh -------------------------------------------------------------------------

void t_Surf4P::BuildMesh() {
    // Tested before the invalidation, so a call that comes back through a reference loop leaves
    // the mesh in progress alone.
    if (MembraneBuildGuard::EnCours(this))
        return;
    invalider3D();
    t_pSurf4P& p = *f_pSurf4P;
    for (const std::string* nom : p.Noms())
        if (nom->empty())
            return;

    // Must stand before the corners are resolved, and lasts through every return below.
    const MembraneBuildGuard guard(this);
    ElementRefs elements;
    TStringList refs;
    TStringList internes;
    GetElementDependants(elements, refs, internes);
    // Same order as Noms and NomsInternes; the loop pairs the three by index.
    std::array<t_vect3*, 4> coins{&H1, &H2, &B1, &B2};
    const std::array<std::string*, 4> nomsInternes = p.NomsInternes();
    for (size_t i = 0; i < 4; ++i) {
        t_element3D* element = i < elements.size() ? elements[i] : nullptr;
        if (!ResolveReferencePoint(Getscene(), element, *nomsInternes[i], *coins[i]))
            return;
    }

    // The third argument and the flag are chosen so that the normals agree and w points into the
    // surface. With H1 (0,0,1), H2 (1,0,1), B1 (0,0,0) and B2 (1,0,0), all four edges get n =
    // (0,1,0), and w is down for the top, up for the base, +x for side 1 and -x for side 2.
    f_Haut = edge_curve(H1, H2, point3d_sub(B2, H1), true, p.Ha);
    f_Base = edge_curve(B1, B2, point3d_sub(B1, H2), false, p.Ba);
    f_Cote1 = edge_curve(H1, B1, point3d_sub(H1, B2), false, p.C1);
    f_Cote2 = edge_curve(H2, B2, point3d_sub(B1, H2), true, p.C2);
    // The generatrix starts and ends on the top and base curves, so those two must exist first.
    const t_vect3 GH = f_Haut->Point_a(p.PoGeHa);
    const t_vect3 GB = f_Base->Point_a(p.PoGeBa);
    f_Generatrice = edge_curve(GH, GB, point3d_sub(H1, H2), true, p.Ge);

    const int32_t n = std::clamp(p.nb_point, 2, kMembraneMaxPoints);
    int32_t compteur = 0;
    int32_t precedente = -1;
    // The base comes last so that precedente holds its polyline, from which the first band starts.
    for (const t_courbe* courbe : {f_Generatrice.get(), f_Cote1.get(), f_Cote2.get(), f_Base.get()})
        precedente = SampleCurvePolyline(*courbe, n, *this, compteur);

    const auto bande = [&](const t_courbe& p_courbe) {
        const int32_t nouvelle = SampleCurvePolyline(p_courbe, n, *this, compteur);
        faireFacettes_entreMailles(precedente, nouvelle, false, false, false, false, -1);
        precedente = nouvelle;
    };
    // Sides run from top to base, so a falling k climbs from the base: nb_cout = 3 gives t = 0.75,
    // 0.5, 0.25. The ends 0 and 1 are left to the top and base curves.
    for (int32_t k = p.nb_cout; k >= 1; --k) {
        const float t = float(k) / float(p.nb_cout + 1);
        const t_vect3 P1 = f_Cote1->Point_a(t);
        const t_vect3 P2 = f_Cote2->Point_a(t);
        const t_vect3 G = f_Generatrice->Point_a(t);
        const t_vect3 v = point3d_sub(P2, P1);
        const float L = vect3_length(v);
        const t_vect3 u = L > 0 ? vect3_scale(v, 1 / L) : t_vect3{0, 0, 0};
        const t_vect3 g = point3d_sub(G, P1);
        // Corners that meet leave the section without a chord: it stays on P1.
        const float position = L > 0 ? vect3_dot(u, g) / L : 0;
        // Place and depth of G relative to the chord, both as ratios. For P1 (0,0,0), P2 (4,0,0)
        // and G (1,1,0), position is 1/4 and creux is 1/4, and F below is (1,0,0).
        const float creux = L > 0 ? vect3_length(vect3_cross(u, g)) / L : 0;
        const t_vect3 F = vect3_add_scaled(P1, u, L * position);
        t_courbe_parabolik section(P1, P2, vect3_scale(vect3_unit(point3d_sub(G, F)), L));
        section.set_vapo(creux, position);
        bande(section);
    }
    // Closes the surface from the last section to the top, or straight from the base when nb_cout
    // is 0 or less.
    bande(*f_Haut);
}

} // namespace tv
