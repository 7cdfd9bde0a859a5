// The lines of a sleeve on the mould: the cam line, the sleeve margin in space and on the mould,
// and the line display.
#include "zones/fourreau.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "scene/filaire_3d.h"
#include "surface/contour.h"
#include "surface/natural_spline3d.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_records.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// These mode numbers also stand in fourreau_cams.cpp, which writes the records that
// calculer_contraintes reads back, so both files must agree. For a height, a mode that is neither
// of the two means a fraction of the luff; for an offset, anything but kModeAbsolu does.
constexpr int32_t kModeAbsolu = 1;
constexpr int32_t kModeDepuisTete = 2;
// The relative luff steps over which the luff's direction is taken, for the line and for the
// margins.
constexpr float kPasDirectionLigne = 0.001f;
constexpr float kPasDirectionMarge = 0.01f;
// The geodesic towards a line point is shot this much longer than the offset.
constexpr float kFacteurTir = 1.1f;
// Samples of the smooth curves through the constraint points.
constexpr int32_t kNbEchantillons = 150;
// A direction from the line to the luff shorter than this is none.
constexpr float kLongueurDirectionMin = 0.0001f;
// An end point closer to the next one than this fraction of the luff replaces it.
constexpr float kFractionExtremite = 0.01f;
// The surface kind of the mould.
constexpr int32_t kSurfaceMoule = 0;

const t_vect3 kAxeZ{0.0f, 0.0f, 1.0f};

const t_coul4 kCouleurLigne{0.25f, 0.9f, 0.25f, 0.8f};
const t_coul4 kSpeculaireLigne{0.25f, 0.15f, 0.25f, 0.8f};
const t_coul4 kEmissionLigne{0.0f, 0.0f, 0.0f, 0.0f};
constexpr t_coulRGB kCouleurLigneRGB{0, 255, 0};

// The free-ended natural spline through the points at kNbEchantillons parameters from 0 to 1.
std::vector<t_vect3> echantillons_spline(const t_liste_vect3& p_points) {
    std::vector<t_vect3> out;
    if (p_points.GetCount() == 0)
        return out;
    T_NaturalSpline3d spline(BoundaryNaturalSplineType::BT_FREE);
    spline.RemplirAvec(p_points);
    // Dividing by 149 puts the first sample at parameter 0 and the last at exactly 1, so the
    // samples span the whole curve.
    for (int32_t i = 0; i < kNbEchantillons; ++i)
        out.push_back(spline.Point_a(static_cast<float>(i) / static_cast<float>(kNbEchantillons - 1)));
    return out;
}

// What the lines need of the sail; everything nil (and L 0) when the sail lacks it.
struct Moule {
    const t_skeleton* skeleton = nullptr;
    t_surface_tarv* surface = nullptr;
    float L = 0.0f;
    // L must be above 0 because the builders below divide constraint heights by it; when this is
    // false they store an empty line.
    bool ok() const { return skeleton != nullptr && surface != nullptr && L > 0.0f; }
    t_vect3 guindant(float h) const { return skeleton->Getcontour().Pt_Guindant_a(h); }
    // The upward luff direction at h over the relative step.
    t_vect3 tangente(float h, float p_pas, bool p_strict) const {
        const t_vect3 P = guindant(h);
        // Near the foot there is no luff point one step lower, so the difference is taken upwards
        // instead; both forms point up the luff. With a step of 0.01, h = 0.5 uses the points at
        // 0.49 and 0.5, and h = 0.005 those at 0.005 and 0.015. p_strict matters just where h
        // equals the step: it then selects the upward difference.
        const bool dessous = p_strict ? h > p_pas : h >= p_pas;
        return dessous ? point3d_sub(P, guindant(h - p_pas)) : point3d_sub(guindant(h + p_pas), P);
    }
    // Where a margin starts: the luff point at h and the unit upward luff direction there.
    void pied_marge(float h, t_vect3& pv_P, t_vect3& pv_T) const {
        pv_P = guindant(h);
        pv_T = vect3_unit(tangente(h, kPasDirectionMarge, true));
    }
};

Moule moule_of(const t_fourreau* p_fourreau) {
    Moule m;
    if (p_fourreau == nullptr)
        return m;
    m.skeleton = p_fourreau->GetSkeleton();
    m.surface = p_fourreau->Getparent() != nullptr ? p_fourreau->Getparent()->GetsurfaceMoule() : nullptr;
    m.L = p_fourreau->GetLongueurGuindant();
    return m;
}

// The point at the developed length p_longueur along the polyline, extended past its end.
t_vect3 point_a_longueur(const t_polygone_3d& p_poly, float p_longueur) {
    // A polyline without length would make the ratio below divide by zero, so its first point is
    // the answer. The caller must pass at least one point.
    const float dev = p_poly.longueur_dev();
    if (dev <= 0.0f)
        return p_poly.premier();
    return p_poly.PointaRel(p_longueur / dev, dev, true);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Constraints
// ---------------------------------------------------------------------------------------------

void t_cams::calculer_contraintes() {
    const float L = f_parent != nullptr ? f_parent->GetLongueurGuindant() : 0.0f;
    // A constraint without a record keeps the position it already has, though its height still
    // takes part in the scaling below.
    const int32_t n = std::min(f_contraintes.GetCount(), f_CamAuto.GetCount());
    for (int32_t i = 0; i < n; ++i) {
        const t_CamContraintes r = f_CamAuto.get_element(i);
        // On a luff of 5, a stored 0.3 from the head and a stored fraction of 0.94 both give the
        // height 4.7.
        const float x = r.modeHauteur == kModeAbsolu       ? r.ratioHauteur
                        : r.modeHauteur == kModeDepuisTete ? L - r.ratioHauteur
                                                           : L * r.ratioHauteur;
        const float y = r.modeValeur == kModeAbsolu ? r.ratioValeur : L * r.ratioValeur;
        f_contraintes.set_element(i, {x, y, r.MargeLargeur});
    }
    const float plusHaute = maxHauteurContraintes();
    if (plusHaute > L) {
        // Heights past the head shrink all heights in proportion, which keeps their order and
        // spacing ratios. On a luff of 4 with the highest at 5, k is 0.8 and the heights 0, 2.5
        // and 5 become 0, 2 and 4. Offsets and margin widths are not scaled, and the records keep
        // their stored values.
        const float k = L / plusHaute;
        for (int32_t i = 0; i < f_contraintes.GetCount(); ++i) {
            t_vect3 c = f_contraintes.Items(i);
            c[0] *= k;
            f_contraintes.set_element(i, c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The line
// ---------------------------------------------------------------------------------------------

t_polygone_3d& t_cams::GetPolygone3d() {
    // The reference points into f_polygone3d, so it is valid until the line is rebuilt or
    // invalider drops it.
    if (!f_polygone3d || !f_Polygone3d_ok)
        construire_ligne();
    return *f_polygone3d;
}

int32_t t_cams::Getip1() {
    // The index is set while the line is being built, so the line is brought up to date before it
    // is read.
    GetPolygone3d();
    return f_ip1;
}

int32_t t_cams::Getip2() {
    GetPolygone3d();
    return f_ip2;
}

// Each constraint gives one point, found by walking its offset over the mould from the luff; a
// spline joins these points, its samples are projected back onto the mould, and the ends are
// carried to the outline. Without a usable mould an empty line is stored and marked as built, so
// GetPolygone3d has an object to return.
void t_cams::construire_ligne() {
    calculer_contraintes();
    auto ligne = std::make_unique<t_polygone_3d>();
    f_visu_contraintes.vider();
    const Moule m = moule_of(f_parent);
    if (m.ok()) {
        t_surface_tarv& S = *m.surface;
        t_liste_vect3 points;
        ptr_triangleSurface triangle = nullptr;
        for (int32_t i = 0; i < f_contraintes.GetCount(); ++i) {
            const t_vect3 c = f_contraintes.Items(i);
            const float h = c[0] / m.L;
            const t_vect3 P = m.guindant(h);
            const t_vect3 T = m.tangente(h, kPasDirectionLigne, false);
            const t_vect3 N = S.CalculNormaleLocaleApprox(P);
            // The cross product lies in the surface and square to the luff. With N along z and T
            // along y it gives -x; the margin on the mould uses the opposite order, T x N, and so
            // goes to the other side of the luff.
            const t_vect3 D = vect3_cross(N, T);
            bool out = false;
            bool surMoule = false;
            ptr_triangleSurface depart = nullptr;
            m.skeleton->Point_Surface(kSurfaceMoule, P, N, out, depart, surMoule, true, false);
            // The last triangle found is kept beyond the loop, since the projection of the spline
            // samples takes it as an argument.
            if (depart != nullptr)
                triangle = depart;
            std::vector<ptr_triangleSurface> triangles;
            // The shot is a tenth longer than needed so that the wanted point falls inside the
            // geodesic: an offset of 0.2 is shot 0.22 long and read at 0.2 / 0.22, about 0.91 of
            // it. If the geodesic ends short of the offset, point_a_longueur extends it. Without a
            // geodesic the luff point itself is used.
            const std::unique_ptr<t_polygone_3d> geodesique =
                S.TirGeodesic(P, D, depart, 0.0f, 0.0f, 0.0f, 0.0f, N, triangles, kFacteurTir * c[1]);
            const t_vect3 V =
                geodesique && geodesique->GetCount() > 0 ? point_a_longueur(*geodesique, c[1]) : P;
            // The luff point and then the line point: Getmaillage_LineCams reads this list two by
            // two and depends on that order.
            f_visu_contraintes.ajouter(P);
            f_visu_contraintes.ajouter(V);
            points.ajouter(V);
        }
        // Between the constraints the spline may leave the mould, so each sample is brought back
        // along z. A sample that misses the mould is dropped, and the line can have fewer than 150
        // points.
        for (const t_vect3& e : echantillons_spline(points)) {
            t_vect3 projete{};
            if (S.intersectionDroite(e, kAxeZ, projete, triangle, false))
                ligne->ajouter(projete);
        }
        if (ligne->GetCount() > 1)
            prolonger_ligne(*ligne);
    }
    f_polygone3d = std::move(ligne);
    f_Polygone3d_ok = true;
}

// The line needs at least two points, as its end segments give the directions to extend, and the
// mould must be present, as m.surface is used without a test. construire_ligne ensures both.
void t_cams::prolonger_ligne(t_polygone_3d& p_ligne) {
    const Moule m = moule_of(f_parent);
    const t_polygone_3d* O = m.surface->GetContour3D();
    t_polygone_3d E;
    m.surface->remplir_Poly3D_avec_contour_sans_guindant(E);
    if (O == nullptr || O->GetCount() == 0 || E.GetCount() == 0)
        return;
    // Squared because it is compared with squared distances: a luff of 5 gives a limit of 0.05,
    // stored as 0.0025.
    const float b = (m.L * kFractionExtremite) * (m.L * kFractionExtremite);
    const t_vect3 E0 = E.premier();
    const t_vect3 En = E.dernier();
    // The crossing of the plane through p_point along p_U and z with E: the first one unless it
    // lies nearer the end p_loin of E than the end p_pres; the fallback is p_pres.
    const auto extremite = [&E](t_vect3 p_point, t_vect3 p_U, t_vect3 p_pres, t_vect3 p_loin,
                                int32_t p_indicePres, int32_t& pv_indice) {
        // The plane runs on through the whole sail, so it can also cut the outline near the line's
        // other end; the distance test exists to refuse that crossing.
        t_res_idpoly3d res;
        E.IntersectPlanePointTwoVectors(p_point, p_U, kAxeZ, res, 2);
        const auto loin = [&](t_vect3 p) { return vect3_distance(p, p_loin) < vect3_distance(p, p_pres); };
        if (res.nombre >= 2) {
            const int32_t k = loin(res.point[0]) ? 1 : 0;
            pv_indice = res.indice[static_cast<size_t>(k)];
            return res.point[static_cast<size_t>(k)];
        }
        // A single crossing nearer the far end belongs to the other end of the line, so the
        // fallback below is taken instead.
        if (res.nombre == 1 && !loin(res.point[0])) {
            pv_indice = res.indice[0];
            return res.point[0];
        }
        pv_indice = p_indicePres;
        return p_pres;
    };
    int32_t indice = 0;
    const t_vect3 bas =
        extremite(p_ligne.premier(), vect3_sub(p_ligne.premier(), p_ligne.get_element(1)), E0, En, 0, indice);
    // The index found so far counts the points of E, which lacks the luff. Looking up the nearest
    // point of the full contour O turns it into an index of O.
    f_ip1 = O->trouveIndicePointPlusProche(E.get_element(indice), 0.0f);
    p_ligne.inserer(bas, 0);
    // Dropping the former end avoids a tiny last segment. The count test leaves at least two
    // points, which the head end below still needs.
    if (p_ligne.GetCount() > 2 && vect3_distance_sq(p_ligne.get_element(1), p_ligne.premier()) < b)
        p_ligne.supprimer_element(1);

    // Counted again, because the foot may have gained a point.
    const int32_t n = p_ligne.GetCount();
    const t_vect3 haut =
        extremite(p_ligne.dernier(), vect3_sub(p_ligne.dernier(), p_ligne.get_element(n - 2)), En, E0,
                  std::max(0, E.GetCount() - 2), indice);
    f_ip2 = O->trouveIndicePointPlusProche(E.get_element(indice), 0.0f);
    p_ligne.ajouter(haut);
    const int32_t k = p_ligne.GetCount();
    if (k > 2 && vect3_distance_sq(p_ligne.get_element(k - 2), p_ligne.dernier()) < b)
        p_ligne.supprimer_element(k - 2);
}

// ---------------------------------------------------------------------------------------------
// The sleeve margins
// ---------------------------------------------------------------------------------------------

t_polygone_3d& t_cams::GetPolygone3dMargeFourreau() {
    if (f_polygone3dMargeFourreau && f_polygone3dMargeFourreau_ok)
        return *f_polygone3dMargeFourreau;
    const t_polygone_3d& ligne = GetPolygone3d();
    // GetPolygone3d computes the constraints when it rebuilds the line; this call covers a line
    // taken from the cache.
    calculer_contraintes();
    auto marge = std::make_unique<t_polygone_3d>();
    const Moule m = moule_of(f_parent);
    if (m.ok() && ligne.GetCount() > 0) {
        const float dev = ligne.longueur_dev();
        t_liste_vect3 points;
        for (int32_t i = 0; i < f_contraintes.GetCount(); ++i) {
            const t_vect3 c = f_contraintes.Items(i);
            const float h = c[0] / m.L;
            t_vect3 P{};
            t_vect3 T{};
            m.pied_marge(h, P, T);
            // The line is read at the same fraction of its own length as the constraint has on the
            // luff: height 2 on a luff of 4 reads the middle of the line.
            const t_vect3 V = ligne.PointaRel(h, dev, false);
            t_vect3 p = point3d_sub(P, V);
            // Where the line meets the luff there is no direction to normalize, so x is used.
            if (vect3_length(p) < kLongueurDirectionMin)
                p = {1.0f, 0.0f, 0.0f};
            else
                vect3_normalize(p);
            // With T of unit length this removes the part of p that runs along the luff: T = (0,
            // 1, 0) and p = (0.8, 0.6, 0) leave (0.8, 0, 0), then (1, 0, 0). A positive width thus
            // lies beyond the luff, away from the line.
            p = vect3_unit(vect3_cross(vect3_cross(T, p), T));
            points.ajouter(vect3_add_scaled(P, p, c[2]));
        }
        for (const t_vect3& e : echantillons_spline(points))
            marge->ajouter(e);
    }
    f_polygone3dMargeFourreau = std::move(marge);
    f_polygone3dMargeFourreau_ok = true;
    return *f_polygone3dMargeFourreau;
}

// Unlike the margin in space, this one does not need the line: its direction comes from the luff
// and the surface normal, and its points are laid on the mould.
t_polygone_3d& t_cams::GetPolygone3dMargeFourreauSurMoule() {
    if (f_Polygone3dMargeFourreauSurMoule && f_Polygone3dMargeFourreauSurMoule_ok)
        return *f_Polygone3dMargeFourreauSurMoule;
    calculer_contraintes();
    auto marge = std::make_unique<t_polygone_3d>();
    const Moule m = moule_of(f_parent);
    if (m.ok()) {
        t_surface_tarv& S = *m.surface;
        t_liste_vect3 points;
        for (int32_t i = 0; i < f_contraintes.GetCount(); ++i) {
            const t_vect3 c = f_contraintes.Items(i);
            const float h = c[0] / m.L;
            t_vect3 P{};
            t_vect3 T{};
            m.pied_marge(h, P, T);
            bool out = false;
            ptr_triangleSurface triangle = nullptr;
            const t_vect3 Q =
                m.skeleton->Point3d_To_Surface_WithLocalNormalVect(kSurfaceMoule, P, kAxeZ, out, triangle);
            const t_vect3 N = triangle != nullptr ? triangle->normal : kAxeZ;
            const t_vect3 D = vect3_unit(vect3_cross(T, N));
            // The straight offset in space serves when the geodesic has fewer than two points.
            t_vect3 point = vect3_add_scaled(P, D, c[2]);
            std::vector<ptr_triangleSurface> triangles;
            const std::unique_ptr<t_polygone_3d> geodesique =
                S.TirGeodesic(Q, D, triangle, 0.0f, 0.0f, 0.0f, 0.0f, kAxeZ, triangles, c[2]);
            if (geodesique && geodesique->GetCount() > 1) {
                // A geodesic that stops early is lengthened by what is missing: for a width of
                // 0.05 and 0.04 covered, by 0.01.
                geodesique->prolongerDe(c[2] - geodesique->longueur_dev(), false, true, false);
                point = geodesique->dernier();
            }
            points.ajouter(point);
        }
        for (const t_vect3& e : echantillons_spline(points)) {
            bool out = false;
            ptr_triangleSurface triangle = nullptr;
            const t_vect3 Q =
                m.skeleton->Point3d_To_Surface_WithLocalNormalVect(kSurfaceMoule, e, kAxeZ, out, triangle);
            if (!out)
                marge->ajouter(Q);
        }
    }
    f_Polygone3dMargeFourreauSurMoule = std::move(marge);
    f_Polygone3dMargeFourreauSurMoule_ok = true;
    return *f_Polygone3dMargeFourreauSurMoule;
}

// ---------------------------------------------------------------------------------------------
// The line display
// ---------------------------------------------------------------------------------------------

t_3dFilaire& t_cams::Getmaillage_LineCams() {
    if (f_maillage_LigneCams && f_maillage_LigneCams_ok)
        return *f_maillage_LigneCams;
    // The line must come first, since building it refills f_visu_contraintes, which the loop below
    // reads.
    const t_polygone_3d& ligne = GetPolygone3d();
    auto maillage = std::make_unique<t_3dFilaire>();
    maillage->Setidentificateur("MaillageLigneCams");
    std::vector<int32_t> noeuds;
    for (const t_vect3& p : ligne.Elements())
        noeuds.push_back(maillage->Allouer_Noeud(p));
    if (!noeuds.empty())
        maillage->Allouer_maille(noeuds);
    // One segment per constraint, from the luff to the line, shows the offset beside the line
    // itself.
    for (int32_t i = 0; i + 1 < f_visu_contraintes.GetCount(); i += 2) {
        const std::vector<int32_t> paire = {maillage->Allouer_Noeud(f_visu_contraintes.Items(i)),
                                            maillage->Allouer_Noeud(f_visu_contraintes.Items(i + 1))};
        maillage->Allouer_maille(paire);
    }
    maillage->Setcouleur(kCouleurLigneRGB);
    maillage->SetCouleurAmbiante(kCouleurLigne);
    maillage->SetCouleurDiffuse(kCouleurLigne);
    maillage->SetCouleurSpeculaire(kSpeculaireLigne);
    maillage->SetCouleurEmission(kEmissionLigne);
    t_ensemble_a_dessiner parties;
    parties.Include(DrawPart::DMAILLAGE);
    parties.Include(DrawPart::DPOINTS);
    maillage->Setensemble_a_dessiner(parties);
    f_maillage_LigneCams = std::move(maillage);
    f_maillage_LigneCams_ok = true;
    return *f_maillage_LigneCams;
}

t_3dFilaire& t_fourreau::GetMaillage_ligneCams() const {
    return f_cams->Getmaillage_LineCams();
}

} // namespace tv
