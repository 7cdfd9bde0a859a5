// The cable element: life cycle, references, the mesh with its tube, balls and own anchors, and
// the mass.
#include "scene_objects/cable.h"

#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene_objects/element_block.h"

#include <array>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Builds a cable's geometry from the elements it refers to, and keeps its parameters in step when
// it is copied, scaled or saved. BuildMesh resolves each reference into a scene point, stores the
// points in the parameters' f_listePts, then hands over to AddTube, AddBall and AddOwnAnchors.
// That point list is the shared state: the position lookup, the tube, the own anchors and the mass
// all read it, so it holds what the last build found. The mass calculation rebuilds first for that
// reason.
constexpr float kPi = std::numbers::pi_v<float>;

t_coul4Byte own_colour(t_coulRGB p_couleur, uint8_t p_alpha) {
    return {p_couleur.R, p_couleur.G, p_couleur.B, p_alpha};
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------------------

t_Cable::t_Cable(std::unique_ptr<t_pCable> p_pCable) : f_pCable(std::move(p_pCable)) {
    // A null argument is replaced by default parameters, because the other methods dereference
    // f_pCable without testing it.
    if (!f_pCable)
        f_pCable = std::make_unique<t_pCable>();
    f_positionnementGlobal = true;
    t_Cable::ReInitFromParams(true);
    f_genre = "CABLE";
}

// The parameters are cloned, not shared, so scaling or renaming a reference in the copy leaves the
// source as it was.
t_Cable::t_Cable(const t_Cable& p_source)
    : t_ElementRig(p_source), f_pCable(std::make_unique<t_pCable>(*p_source.f_pCable)) {
    f_positionnementGlobal = true;
}

t_Cable::~t_Cable() = default;

// The copy constructor is protected, so std::make_unique could not reach it; hence the plain new,
// owned at once by the returned pointer.
std::unique_ptr<t_element3D> t_Cable::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Cable(*this));
}

t_pElt* t_Cable::GetpElt() const {
    // The cable keeps ownership; the pointer is valid only as long as the cable lives.
    return f_pCable.get();
}

bool t_Cable::GetExcludedFromTrimmingPreProcess() const {
    return f_pCable->GetExcludedFromTrimmingPreProcess();
}

void t_Cable::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                    const TStringList* /*p_genresNonSauves*/,
                                    bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pCable& p = *f_pCable;
    std::vector<std::string> lines;
    if (p.listePoints.GetCount() > 0)
        lines.push_back(cable_anchors_line(p));
    lines.push_back("tailleancragesinduits=" + float_to_text(double(p.f_internalPointSize)));
    lines.push_back(cable_description_line(p));
    write_element_block(p_liste, kDesKindCable, DesBaseLines(), p, {}, lines);
}

void t_Cable::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pCable& p = *f_pCable;
    // The lengths are multiplied in the parameters themselves, so the factor accumulates over
    // calls. A diameter of 0.012 scaled by 0.05 becomes 0.0006, under kCableMinTubeDiameter, and
    // the next build draws lines only.
    p.f_internalPointSize *= p_facteur;
    for (int32_t i = 0; i < p.listePoints.GetCount(); ++i)
        p.listePoints.set_element(i, vect3_scale(p.listePoints.Items(i), p_facteur));
    p.f_diametreSection *= p_facteur;
    ReInitFromParams(true);
    invalider3D();
}

// ---- references -------------------------------------------------------------------------------------

void t_Cable::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/, bool p_seulementSiVisible,
                                      TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const TStringList& refs = f_pCable->f_listeRefPt;
    for (int32_t i = 0; i < refs.GetCount(); ++i) {
        pv_noms.Add(refs[i]);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(f_pCable->nom);
    }
}

void t_Cable::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                             bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const TStringList& internes = f_pCable->f_listeRefInternePt;
    // In step with the references, even where the anchor list falls short.
    for (int32_t i = 0; i < f_pCable->f_listeRefPt.GetCount(); ++i)
        pv_noms.Add(i < internes.GetCount() ? internes[i] : std::string());
}

// Only the stored name changes here; the points and the mesh keep the old element's position until
// the next build.
void t_Cable::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    TStringList& refs = f_pCable->f_listeRefPt;
    if (p_indice >= 0 && p_indice < refs.GetCount())
        refs.SetStrings(p_indice, p_nouveauNom);
}

void t_Cable::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    TStringList& internes = f_pCable->f_listeRefInternePt;
    if (p_indice >= 0 && p_indice < internes.GetCount())
        internes.SetStrings(p_indice, p_nouveauNom);
}

// ---- the mesh -----------------------------------------------------------------------------------------

void t_Cable::Recalculer() {
    invalider3D();
    RunBuildMesh();
}

t_vect3 t_Cable::TrouvePointSurCable(t_vect3 p_point, bool p_peutDepasser, bool p_inverse) const {
    const t_polygone_3d& points = f_pCable->f_listePts;
    if (points.GetCount() == 0)
        return {0, 0, 0};
    // Only the first component of p_point is read, as a distance in metres. On a 10 m cable, 2
    // with p_inverse becomes 8 from the start, and -0.5 becomes 10.5, which lies past the end and
    // so depends on p_peutDepasser.
    const float distance = p_inverse ? points.longueur_dev() - p_point[0] : p_point[0];
    int32_t segment = 0;
    return points.TrouvePointAPos(distance, 0, points.GetCount() - 1, segment, p_peutDepasser);
}

void t_Cable::BuildMesh() {
    invalider3D();
    // The previous build's anchors and points go first; otherwise each rebuild would append a
    // second set to them.
    ViderAncragesInduits();
    t_pCable& p = *f_pCable;
    p.f_listePts.vider();
    const TStringList& refs = p.f_listeRefPt;
    const TStringList& internes = p.f_listeRefInternePt;
    for (int32_t i = 0; i < refs.GetCount(); ++i) {
        // The cable is positioned globally: the anchor stays in scene coordinates.
        t_vect3 point{0, 0, 0};
        t_mat44 repere = mat44_identity();
        // A reference that cannot be resolved still adds a point, at the origin. This keeps point
        // q matched to reference q, which the structural export relies on when it names its nodes.
        if (!ResolveInducedAnchor(*this, refs[i], i < internes.GetCount() ? internes[i] : std::string(),
                                  false, point, repere))
            point = {0, 0, 0};
        p.f_listePts.ajouter(point);
    }

    const int32_t n = p.f_listePts.GetCount();
    // These must be the first nodes allocated after the mesh is emptied, because the segments
    // below use the point index q as the node number. Nodes added earlier would shift that
    // numbering.
    for (int32_t i = 0; i < n; ++i)
        Allouer_Noeud(p.f_listePts.Items(i));
    // Four points give the segments 0-1, 1-2 and 2-3; none or one gives no segment.
    for (int32_t q = 0; q + 1 < n; ++q) {
        const std::array<int32_t, 2> segment{q, q + 1};
        Allouer_maille(segment);
    }

    const bool lien = p.f_StructureCableType == 1 || p.f_StructureCableType == 3;
    // The comparison is strict, so a diameter of exactly 0.001 gets neither tube nor balls.
    if (p.f_diametreSection > kCableMinTubeDiameter) {
        if (p.f_listePts.longueur_dev() > kSegmentMinLength)
            AddTube();
        // The balls do not depend on the length test above: a link whose two points coincide has
        // no tube but still gets both balls.
        if (lien && n == 2) {
            AddBall(p.f_listePts.Items(0), p.f_diametreSection / 2);
            AddBall(p.f_listePts.Items(1), p.f_diametreSection / 2);
        }
    }
    // Comes after the point list is complete, since the own anchors are placed by distance along
    // it.
    AddOwnAnchors();
    f_maillage_Ok = true;
}

void t_Cable::AddTube() {
    const t_pCable& p = *f_pCable;
    const float rayon = p.f_diametreSection / 2;
    const bool lien = p.f_StructureCableType == 1 || p.f_StructureCableType == 3;
    const int32_t k = lien ? kCableLinkRingPoints : kCableRingPoints;
    std::vector<int32_t> anneau(static_cast<size_t>(k));
    // Every segment gets two rings of its own, so neighbouring tubes share no nodes at a bend.
    for (int32_t q = 0; q + 1 < p.f_listePts.GetCount(); ++q) {
        const t_vect3 a = p.f_listePts.Items(q);
        const t_vect3 b = p.f_listePts.Items(q + 1);
        t_vect3 d = vect3_sub(a, b);
        // A segment this short has no usable direction to normalize, so it is left out while the
        // others are still drawn.
        if (vect3_length(d) <= kSegmentMinLength)
            continue;
        vect3_normalize(d);
        // Any vector perpendicular to the segment can start the ring. The cross product with X
        // vanishes when the segment runs along X, and Y then takes its place.
        t_vect3 v = vect3_cross(d, {1, 0, 0});
        if (vect3_length(v) < kParallelCrossLength)
            v = vect3_cross(d, {0, 1, 0});
        vect3_normalize(v);
        v = vect3_scale(v, rayon);
        std::array<int32_t, 2> polylignes{};
        // Both rings start from the same v and turn by the same angles, so point i of one faces
        // point i of the other and the tube is not twisted.
        for (size_t r = 0; r < 2; ++r) {
            const t_vect3 centre = r == 0 ? a : b;
            for (int32_t i = 0; i < k; ++i) {
                // Dividing by k - 1 puts the last point back on the first, which closes the ring:
                // 11 points step by 36 degrees, 13 by 30.
                const float angle = float(i) * 2 * kPi / float(k - 1);
                anneau[static_cast<size_t>(i)] =
                    Allouer_Noeud(vect3_add(centre, vect3_rotate_axis({0, 0, 0}, d, v, angle)));
            }
            polylignes[r] = Allouer_maille(anneau);
        }
        faireFacettes_entreMailles(polylignes[0], polylignes[1], false, false, false, false, -1);
    }
}

void t_Cable::AddBall(t_vect3 p_centre, float p_rayon) {
    const t_vect3 s0{p_rayon, 0, 0};
    std::vector<int32_t> latitude(static_cast<size_t>(kCableBallLatitudePoints));
    int32_t precedente = -1;
    for (int32_t j = 0; j < kCableBallLatitudes; ++j) {
        // The radius is swung about Z from -90 to +90 degrees in steps of 30, so the first and
        // last latitudes shrink to poles on the Y axis and the fourth is the equator. Each
        // position is then turned about Y to make the latitude.
        const t_vect3 sj = vect3_rotate_axis({0, 0, 0}, {0, 0, 1}, s0,
                                             float(j) * kPi / float(kCableBallLatitudes - 1) - kPi / 2);
        for (int32_t i = 0; i < kCableBallLatitudePoints; ++i) {
            const float angle = float(i) * 2 * kPi / float(kCableBallLatitudePoints - 1);
            latitude[static_cast<size_t>(i)] =
                Allouer_Noeud(vect3_add(p_centre, vect3_rotate_axis({0, 0, 0}, {0, 1, 0}, sj, angle)));
        }
        const int32_t polyligne = Allouer_maille(latitude);
        // The first latitude has no predecessor; seven latitudes therefore give six bands of
        // facets.
        if (j > 0)
            faireFacettes_entreMailles(precedente, polyligne, false, false, false, false, -1);
        precedente = polyligne;
    }
}

void t_Cable::AddOwnAnchors() {
    const t_pCable& p = *f_pCable;
    // The distances are measured along the points; a cable without points has nowhere to put them.
    if (p.f_listePts.GetCount() == 0)
        return;
    const int32_t n = p.listePoints.GetCount();
    std::vector<t_vect3> positions;
    for (int32_t i = 0; i < n; ++i) {
        // The name, direction and colour lists may be shorter than listePoints. A missing entry
        // means measured from the start, an empty name, or the cable's colour.
        const bool inverse = i < p.listeRefPointsInverse.GetCount() && p.listeRefPointsInverse.GET_valeur(i);
        // Overrunning is allowed, so an anchor whose distance exceeds the cable's length lands on
        // the extension of the last segment instead of being pulled back to the end.
        const t_vect3 position = TrouvePointSurCable(p.listePoints.Items(i), true, inverse);
        positions.push_back(AjouterAncrageInduit(i < p.listeNoms.GetCount() ? p.listeNoms[i] : std::string(),
                                                 position, mat44_identity()));
    }
    for (int32_t i = 0; i < n; ++i) {
        const bool couleurCable =
            i >= p.listeCouleursDefault.GetCount() || p.listeCouleursDefault.GET_valeur(i);
        const t_coul4Byte couleur = !couleurCable && i < p.listeCouleurs.GetCount()
                                        ? p.listeCouleurs.get_element(i)
                                        : own_colour(f_couleur, f_couleurAlpha);
        AjouterMaillageAncrage(positions[static_cast<size_t>(i)], p.f_internalPointSize, couleur,
                               !couleurCable);
    }
}

// ---- mass ----------------------------------------------------------------------------------------------

void t_Cable::CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                       t_elt3d_complexe* p_racine, float& pv_masse, t_vect3& pv_barycentre) {
    // The mass and centre the base class returns are overwritten below; only its other effects
    // remain.
    t_ElementRig::CalculeMasseEtBarycentre(p_repere, p_modeInclusion, p_racine, pv_masse, pv_barycentre);
    double masse = 0;
    double centre[3] = {0, 0, 0};
    const t_pCable& p = *f_pCable;
    if (f_aDessiner && !(p_modeInclusion != 0 && p.GetExcludedFromTrimmingPreProcess())) {
        // The referenced elements may have moved since the last build, so the points are refreshed
        // before measuring. The mesh and the published anchors are rebuilt as a side effect.
        Recalculer();
        for (int32_t q = 0; q + 1 < p.f_listePts.GetCount(); ++q) {
            const t_vect3 a = p.f_listePts.Items(q);
            const t_vect3 b = p.f_listePts.Items(q + 1);
            // At 0.5 kg/m, segments from z = 0 to 4 and from 4 to 6 weigh 2 and 1 kg. Their
            // moments 2 x 2 and 1 x 5 add up to 9, and dividing by 3 kg puts the centre at z = 3.
            const double m = double(vect3_distance(a, b)) * double(p.f_StructureMasseLineaire);
            masse += m;
            for (size_t c = 0; c < 3; ++c)
                centre[c] += m * (double(a[c]) + double(b[c])) / 2;
        }
    }
    pv_masse = static_cast<float>(masse);
    pv_barycentre = {0, 0, 0};
    // Guards the division: a cable that is hidden, excluded or without linear mass has a zero sum,
    // which is returned undivided.
    if (masse > kNegligibleMass)
        for (size_t c = 0; c < 3; ++c)
            pv_barycentre[c] = static_cast<float>(centre[c] / masse);
    else
        for (size_t c = 0; c < 3; ++c)
            pv_barycentre[c] = static_cast<float>(centre[c]);
}

} // namespace tv
