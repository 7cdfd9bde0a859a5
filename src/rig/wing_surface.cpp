// The wing's surface: heights along the bent spar, points of the bend, section frames, named
// points, and the rings interpolated between the normalised sections of the levels.
#include "curves/clipping2d.h"
#include "curves/crossings2d.h"
#include "curves/splines.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "rig/wing.h"
#include "rig/wing_normalisation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// The width of an outline's bounding frame.
float wing_outline_width(const t_WingSection* p_section) {
    if (p_section == nullptr || p_section->f_PolySection.GetCount() == 0)
        return 1.0f;
    const t_cadre cadre = p_section->f_PolySection.cadre(true);
    return cadre.MaxX - cadre.minX;
}

t_vect2 wing_outline_point(const t_WingSection* p_section, int32_t p_k) {
    if (p_section == nullptr || p_k >= p_section->f_PolySection.GetCount())
        return {0, 0};
    return p_section->f_PolySection.Items(p_k);
}

// A section point (x, y) placed on the ring at C, turned by the inclination about Z through C and
// by minus the orientation about the spar through C.
t_vect3 place_ring_point(t_vect2 p_point, t_vect3 p_C, float p_inclinaison, float p_orientation, t_vect3 p_A,
                         t_vect3 p_B, t_vect3 p_q) {
    t_vect3 x = vect3_add(vect3_add_scaled(p_C, p_B, p_point[0]), vect3_scale(p_A, p_point[1]));
    x = vect3_rotate_axis(p_C, {0, 0, 1}, x, p_inclinaison);
    return vect3_rotate_axis(p_C, p_q, x, -p_orientation);
}

// The values of one coordinate at the levels around a pair, for the smooth interpolation.
struct WingSmoothValues {
    bool bas = false;
    bool haut = false;
    float uBas = 0, uj = 0, uj1 = 0, uHaut = 0;
};

float InterpolateSmooth(const WingSmoothValues& p_n, float p_vBas, float p_vj, float p_vj1, float p_vHaut,
                        float p_u, float p_t) {
    const float q1 = p_n.bas ? LagrangeQuadratic(p_n.uBas, p_vBas, p_n.uj, p_vj, p_n.uj1, p_vj1, p_u) : 0.0f;
    const float q2 =
        p_n.haut ? LagrangeQuadratic(p_n.uj, p_vj, p_n.uj1, p_vj1, p_n.uHaut, p_vHaut, p_u) : 0.0f;
    if (p_n.bas && p_n.haut)
        return (q1 + q2) / 2;
    if (p_n.bas)
        return q1;
    if (p_n.haut)
        return q2;
    return p_vj + (p_vj1 - p_vj) * p_t;
}

} // namespace

float LagrangeQuadratic(float p_x0, float p_y0, float p_x1, float p_y1, float p_x2, float p_y2, float p_x) {
    const double x0 = p_x0, x1 = p_x1, x2 = p_x2, x = p_x;
    if (x0 == x1 || x0 == x2 || x1 == x2) {
        // Coinciding abscissas give no quadratic: the line through two distinct ones.
        if (x0 != x1)
            return static_cast<float>(p_y0 + (double(p_y1) - p_y0) * (x - x0) / (x1 - x0));
        if (x1 != x2)
            return static_cast<float>(p_y1 + (double(p_y2) - p_y1) * (x - x1) / (x2 - x1));
        return p_y1;
    }
    const double l0 = (x - x1) * (x - x2) / ((x0 - x1) * (x0 - x2));
    const double l1 = (x - x0) * (x - x2) / ((x1 - x0) * (x1 - x2));
    const double l2 = (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
    return static_cast<float>(p_y0 * l0 + p_y1 * l1 + p_y2 * l2);
}

void SectionCamberLine(const t_polygone_2d& p_outline, t_vect2 p_E, t_vect2 p_D, t_polygone_2d& pv_line) {
    pv_line.vider();
    t_liste_vect2 points;
    points.Ajouter(p_E);
    const t_vect2 travers = vect2_perpendicular(p_D, true);
    for (int32_t k = 1; k <= 8; ++k) {
        t_res_idpoly res;
        IntersectLineWithPolygon2d(p_outline, vect2_add_scaled(p_E, p_D, float(k) / 9.0f), travers, res);
        if (res.inter_Ok)
            points.Ajouter(vect2_middle(res.point[0], res.point[1]));
    }
    points.Ajouter(vect2_add(p_E, p_D));
    T_NaturalSpline2d spline(BT2_FREE);
    spline.RemplirAvec(points);
    for (int32_t i = 0; i < 100; ++i)
        pv_line.Ajouter(spline.SplinePoint_a(float(i) / 99.0f));
}

float SectionThicknessAtCamber(const t_polygone_2d& p_outline, t_vect2 p_point, t_vect2 p_normal) {
    t_res_idpoly res;
    IntersectLineWithPolygon2d(p_outline, p_point, p_normal, res);
    return res.inter_Ok ? vect2_distance(res.point[0], res.point[1]) : 0.0f;
}

void MorphSections(const t_polygone_2d& p_Sa, const t_polygone_2d& p_Sb, float p_t,
                   const t_liste_reels& p_law, bool p_edge, float p_Lref, bool p_mastPart,
                   t_polygone_2d& pv_ring) {
    if (p_t > 0.999f) {
        pv_ring.transfererFrom(p_Sb);
        return;
    }
    t_polygone_2d a(p_Sa);
    t_polygone_2d b(p_Sb);
    t_vect2 Ea, Da, Eb, Db;
    bool bordA = false;
    bool bordB = false;
    FindSectionEdgeAndChord(a, Ea, Da, bordA);
    FindSectionEdgeAndChord(b, Eb, Db, bordB);
    t_polygone_2d Ma, Mb;
    SectionCamberLine(a, Ea, Da, Ma);
    SectionCamberLine(b, Eb, Db, Mb);
    const bool aGrande = Ma.longueur_dev() >= Mb.longueur_dev();
    const t_polygone_2d& grande = aGrande ? a : b;
    const t_polygone_2d& petite = aGrande ? b : a;
    const t_polygone_2d& Mgrande = aGrande ? Ma : Mb;
    const float w = aGrande ? 1 - p_t : p_t;
    const float Lm = Mgrande.longueur_dev();

    t_polygone_2d contour;
    if (Lm > 0) {
        const int32_t proche = Mgrande.trouveIndicePointPlusProche({0, 0});
        const float e = proche > 0 ? Mgrande.longueur_dev_entre(0, proche) : 0.0f;
        const float lo = e - e * w;
        const float hi = e + w * (Lm - e);
        std::vector<t_vect2> dessus;
        std::vector<t_vect2> dessous;
        for (int32_t i = 0; i < 50; ++i) {
            const float s = float(i) / 49.0f;
            const t_vect2 M = Mgrande.PointaRel((lo + (hi - lo) * s) / Lm, Lm, false);
            const int32_t sommet = Mgrande.trouveIndicePointPlusProche(M);
            t_vect2 n = vect2_perpendicular(Mgrande.GetTangenteLocale(sommet, false, false), true);
            vect2_normalize(n);
            const float th = SectionThicknessAtCamber(grande, M, n);
            const float taper = s >= 0.7f ? 1.0f : s / 0.7f * 0.9f + 0.1f;
            const float demi = w * th / 2 * taper;
            dessus.push_back(vect2_add_scaled(M, n, demi));
            dessous.push_back(vect2_add_scaled(M, n, -demi));
        }
        for (auto it = dessous.rbegin(); it != dessous.rend(); ++it)
            contour.Ajouter(*it);
        for (const t_vect2& point : dessus)
            contour.Ajouter(point);
        contour.fermer();
    }
    t_polygone_2d uni;
    if (contour.GetCount() >= 3)
        PolygonsUnion2d(contour, petite, uni);
    else
        uni.transfererFrom(petite);
    uni.retirer_doublons_consecutif(0.00001f, false, false);
    uni.retirerPointes(0.15707964f, false);
    ResampleSection(uni, p_law, p_edge, p_Lref, p_mastPart, pv_ring);
}

// ---- the bend -------------------------------------------------------------------------------------

float t_Wing::ParamAtHeight(float p_h) const {
    if (p_h == 0)
        return 0.0f;
    if (p_h < 0) {
        const t_vect3 pied = f_cintre->Point_a(0.0f);
        const t_vect3 T = vect3_unit(point3d_sub(pied, f_cintre->Point_a(kWingDelta)));
        const t_vect3 corde = point3d_sub(f_cintre->Point_a(1.0f), pied);
        const float L = vect3_length(corde);
        if (!(L > 0))
            return 0.0f;
        return vect3_dot(vect3_scale(T, std::fabs(p_h)), vect3_scale(corde, 1.0f / L)) / L;
    }
    double somme = 0;
    t_vect3 precedent = f_cintre->Point_a(0.0f);
    // The walk ends at the curve's end whatever the height.
    for (int32_t i = 0; i < kWingParamMaxSteps; ++i) {
        const float u = float(i) * kWingParamStep;
        const t_vect3 suivant = f_cintre->Point_a(float(i + 1) * kWingParamStep);
        const double d = vect3_distance(precedent, suivant);
        if (d > 0 && somme + d >= p_h)
            return std::min(1.0f, u + kWingParamStep * float((p_h - somme) / d));
        somme += d;
        precedent = suivant;
    }
    return 1.0f;
}

t_vect3 t_Wing::PointAtParam(float p_u) const {
    if (p_u >= 0)
        return f_cintre->Point_a(p_u);
    const t_vect3 pied = f_cintre->Point_a(0.0f);
    const t_vect3 descente = point3d_sub(pied, f_cintre->Point_a(kWingDelta));
    const t_vect3 corde = point3d_sub(f_cintre->Point_a(1.0f), pied);
    const float d = vect3_dot(descente, corde);
    if (std::fabs(d) < 1e-12f)
        return pied;
    return vect3_add_scaled(pied, descente, p_u * vect3_dot(corde, corde) / d);
}

void t_Wing::SectionFrame(float p_u, float p_delta, t_vect3& pv_P, t_vect3& pv_A, t_vect3& pv_B,
                          t_vect3& pv_q) const {
    pv_P = PointAtParam(p_u);
    const t_vect3 q = p_u - p_delta < 0 ? point3d_sub(pv_P, PointAtParam(p_u + p_delta))
                                        : point3d_sub(PointAtParam(p_u - p_delta), pv_P);
    pv_A = vect3_unit(vect3_cross(f_cintre->Getvectdir(), q));
    pv_B = vect3_unit(vect3_cross(q, pv_A));
    pv_q = vect3_unit(vect3_cross(pv_A, pv_B));
}

void t_Wing::PlacePointOnWing(t_vect3 p_point, bool p_extend, t_vect3& pv_position, t_mat44& pv_frame,
                              float p_delta, float p_length) const {
    const float z = p_point[2];
    t_vect3 P;
    t_vect3 T;
    if (z > p_length) {
        const t_vect3 tete = PointAtParam(1.0f);
        T = vect3_unit(point3d_sub(tete, PointAtParam(1.0f - p_delta)));
        P = p_extend ? vect3_add_scaled(tete, T, z - p_length) : tete;
    } else if (z < 0) {
        const t_vect3 pied = PointAtParam(0.0f);
        T = vect3_unit(point3d_sub(PointAtParam(p_delta), pied));
        P = p_extend ? vect3_add_scaled(pied, T, z) : pied;
    } else {
        const float u = ParamAtHeight(z);
        P = PointAtParam(u);
        T = u - p_delta < 0 ? point3d_sub(PointAtParam(u + p_delta), P)
                            : point3d_sub(P, PointAtParam(u - p_delta));
    }

    // The turn of part 0 at the levels around the height, linear in height.
    const t_WingSectionList& sections = f_pWing->f_sections;
    int32_t bas = -1;
    int32_t haut = -1;
    sections.FindSectionLevelsAtHeight(z, bas, haut);
    float o = 0;
    if (bas >= 0) {
        const t_WingSection* sBas = sections.FindWingSection(bas, 0);
        const t_WingSection* sHaut = sections.FindWingSection(haut, 0);
        // Levels without a part-0 section give no turn.
        if (sBas != nullptr) {
            o = sBas->f_OrientationAngle;
            const float hBas = sections.f_LevelHeights.GET_valeur(bas);
            const float hHaut = sections.f_LevelHeights.GET_valeur(haut);
            if (haut != bas && sHaut != nullptr && hHaut != hBas)
                o += (sHaut->f_OrientationAngle - o) * (z - hBas) / (hHaut - hBas);
        }
    }
    const t_vect2 xy = vect2_rotate({p_point[0], p_point[1]}, -o);
    const t_vect3 A = vect3_unit(vect3_cross(f_cintre->Getvectdir(), T));
    const t_vect3 B = vect3_unit(vect3_cross(T, A));
    const t_vect3 C = vect3_unit(vect3_cross(A, B));
    pv_position = vect3_add(vect3_add_scaled(P, B, xy[0]), vect3_scale(A, xy[1]));
    pv_frame = mat44_multiply(mat44_from_frame({0, 0, 0}, B, C, A), mat44_axis_angle({0, 1, 0}, o));
}

// ---- the rings --------------------------------------------------------------------------------------

void t_Wing::CalculerPointsSections(t_sectionPointsArrays& pv_points, int32_t& pv_nbSecGlob,
                                    t_liste_reels* p_levelHeights, float p_delta) const {
    pv_points.clear();
    pv_nbSecGlob = 0;
    const t_pWing& w = *f_pWing;
    const t_WingSectionList& sections = w.f_sections;
    const int32_t nbNiveaux = sections.f_LevelHeights.GetCount();
    std::vector<float> u(static_cast<size_t>(nbNiveaux));
    for (int32_t j = 0; j < nbNiveaux; ++j)
        u[size_t(j)] = ParamAtHeight(sections.f_LevelHeights.GET_valeur(j));
    if (p_levelHeights != nullptr) {
        p_levelHeights->vider();
        for (const float v : u)
            p_levelHeights->Ajouter(v);
    }
    const int32_t nbParts = sections.FindNbPart();
    if (nbNiveaux < 2 || nbParts == 0)
        return;

    // 1.
    const int32_t N = WingRingPointCount(w.f_WingNPtsPerSec);
    t_liste_Boolean bords;
    ComputePartsEdgeFlags(sections, w.SectionsSym, bords);
    t_liste_liste_reels lois;
    BuildPartsSpacingLaws(nbParts, w.f_WingNPtsPerSec + 1, w.SectionsSym, lois, bords);
    const float Lref = ReferenceSectionLength(sections);
    t_WingSectionList local;
    t_WingSectionList place;
    NormaliseSections(sections, local, w.f_WingNPtsPerSec, Lref, lois, bords, w.SectionsSym, false, false);
    NormaliseSections(sections, place, w.f_WingNPtsPerSec, Lref, lois, bords, w.SectionsSym, true, true);
    // The rings are shared out over the height the levels run through. Levels out of order (a
    // damaged file's) run through more than the first and last levels span, and shared out over
    // that, a pair would take many times the rings the whole wing asks for.
    float span = sections.f_LevelHeights.GET_valeur(nbNiveaux - 1) - sections.f_LevelHeights.GET_valeur(0);
    float parcours = 0;
    for (int32_t j = 0; j + 1 < nbNiveaux; ++j)
        parcours +=
            std::fabs(sections.f_LevelHeights.GET_valeur(j + 1) - sections.f_LevelHeights.GET_valeur(j));
    if (parcours > std::fabs(span))
        span = parcours;
    const t_liste_reels sansLoi;
    const int32_t anneauxVoulus = MeshRings(nbParts);

    const auto connexion = [&](const t_WingSection* p_place, int32_t j) {
        return place.FindConnection3DFromRef(*p_place, PointAtParam(u[size_t(j)]));
    };
    const auto ring_slot = [&](int32_t r, int32_t p) -> std::vector<t_vect3>& {
        if (pv_points.size() <= size_t(r))
            pv_points.resize(size_t(r) + 1, std::vector<std::vector<t_vect3>>(size_t(nbParts)));
        return pv_points[size_t(r)][size_t(p)];
    };

    // 2.
    for (int32_t p = 0; p < nbParts; ++p) {
        // a. The connection points of the part at each level, for the parts hung on it.
        for (int32_t j = 0; j < nbNiveaux; ++j) {
            t_WingSection* Pj = place.FindWingSection(j, p);
            if (Pj == nullptr)
                continue;
            const t_WingSection* Lj = local.FindWingSection(j, p);
            t_vect3 P, A, B, q;
            SectionFrame(u[size_t(j)], p_delta, P, A, B, q);
            const t_vect3 C = place.FindConnection3DFromRef(*Pj, P);
            t_polygone_3d points;
            for (int32_t k = 0; k < Pj->f_listeConnexions.GetCount(); ++k) {
                const t_vect2 c = Lj != nullptr && k < Lj->f_listeConnexions.GetCount()
                                      ? Lj->f_listeConnexions.Items(k)
                                      : t_vect2{0, 0};
                points.ajouter(place_ring_point(c, C, Pj->f_inclinaison, Pj->f_OrientationAngle, A, B, q));
            }
            Pj->f_listeConnexions3DCalculated.transfererFrom(points);
        }

        // b. The rings of each pair of levels.
        const t_liste_reels* loi = p < lois.GetCount() ? lois.get_liste_reels(p) : nullptr;
        const bool bord = p < bords.GetCount() && bords.GET_valeur(p);
        int32_t anneau = 0;
        for (int32_t j = 0; j + 1 < nbNiveaux; ++j) {
            const float hj = sections.f_LevelHeights.GET_valeur(j);
            const float hj1 = sections.f_LevelHeights.GET_valeur(j + 1);
            const float uj = u[size_t(j)];
            const float uj1 = u[size_t(j + 1)];
            const t_WingSection* Lj = local.FindWingSection(j, p);
            const t_WingSection* Lj1 = local.FindWingSection(j + 1, p);
            const t_WingSection* Pj = place.FindWingSection(j, p);
            const t_WingSection* Pj1 = place.FindWingSection(j + 1, p);
            const float wj = Lj != nullptr && Lj1 != nullptr ? wing_outline_width(Lj) : 1.0f;
            const float wj1 = Lj != nullptr && Lj1 != nullptr ? wing_outline_width(Lj1) : 1.0f;
            const bool mat = Lj != nullptr && Lj->IsMastPart();
            const bool complet = Lj != nullptr && Lj1 != nullptr && Pj != nullptr && Pj1 != nullptr;
            t_vect3 Cj{0, 0, 0}, Cj1{0, 0, 0};
            if (Pj != nullptr && Pj1 != nullptr) {
                Cj = connexion(Pj, j);
                Cj1 = connexion(Pj1, j + 1);
            }

            // Smooth neighbours, dropped when their size differs too much.
            WingSmoothValues voisins;
            voisins.uj = uj;
            voisins.uj1 = uj1;
            voisins.uBas = j > 0 ? u[size_t(j - 1)] : uj;
            voisins.uHaut = j + 2 < nbNiveaux ? u[size_t(j + 2)] : uj1;
            const t_WingSection* Lbas = nullptr;
            const t_WingSection* Lhaut = nullptr;
            t_vect3 Cbas{0, 0, 0}, Chaut{0, 0, 0};
            if (w.SmoothSections) {
                if (j > 0)
                    Lbas = local.FindWingSection(j - 1, p);
                if (j + 2 < nbNiveaux)
                    Lhaut = local.FindWingSection(j + 2, p);
                const auto hors_taille = [](float p_w, float p_ref) {
                    return p_w > 2 * p_ref || p_w < p_ref / 2;
                };
                if (Lbas != nullptr && hors_taille(wing_outline_width(Lbas), wj))
                    Lbas = nullptr;
                if (Lhaut != nullptr && hors_taille(wing_outline_width(Lhaut), wj1))
                    Lhaut = nullptr;
                const t_WingSection* Pbas = Lbas != nullptr ? place.FindWingSection(j - 1, p) : nullptr;
                const t_WingSection* Phaut = Lhaut != nullptr ? place.FindWingSection(j + 2, p) : nullptr;
                if (Pbas == nullptr)
                    Lbas = nullptr;
                if (Phaut == nullptr)
                    Lhaut = nullptr;
                if (Lbas != nullptr)
                    Cbas = connexion(Pbas, j - 1);
                if (Lhaut != nullptr)
                    Chaut = connexion(Phaut, j + 2);
            }

            // The mode and the ring count of the pair.
            const float dh = std::fabs(hj1 - hj);
            int32_t R = 2;
            if (dh > 0.001f && span != 0)
                R = std::max<int32_t>(2, int32_t(Round(double(dh) * anneauxVoulus / span)) + 1);
            const bool morph = (wj > 2 * wj1 || wj1 > 2 * wj) && dh < 0.5f;
            if (morph) {
                R = 5;
                Lbas = nullptr;
                Lhaut = nullptr;
            }
            voisins.bas = Lbas != nullptr;
            voisins.haut = Lhaut != nullptr;

            for (int32_t r = j == 0 ? 0 : 1; r < R; ++r) {
                const float t = float(r) / float(R - 1);
                const float uu = uj + (uj1 - uj) * t;
                std::vector<t_vect3>& points = ring_slot(anneau++, p);
                points.assign(size_t(N) + 1, t_vect3{0, 0, 0});
                if (!complet)
                    continue;
                t_vect3 P, A, B, q;
                SectionFrame(uu, p_delta, P, A, B, q);
                const float o =
                    Pj->f_OrientationAngle + (Pj1->f_OrientationAngle - Pj->f_OrientationAngle) * t;
                const float i = Pj->f_inclinaison + (Pj1->f_inclinaison - Pj->f_inclinaison) * t;
                t_vect3 C;
                t_polygone_2d morphe;
                if (morph)
                    MorphSections(Lj->f_PolySection, Lj1->f_PolySection, t, loi != nullptr ? *loi : sansLoi,
                                  bord, Lref, mat, morphe);
                if (!morph && w.SmoothSections) {
                    for (size_t c = 0; c < 3; ++c)
                        C[c] = InterpolateSmooth(voisins, Cbas[c], Cj[c], Cj1[c], Chaut[c], uu, t);
                } else {
                    C = vect3_add(Cj, vect3_scale(point3d_sub(Cj1, Cj), t));
                }
                for (int32_t k = 0; k <= N; ++k) {
                    t_vect2 point;
                    if (morph) {
                        point = k < morphe.GetCount() ? morphe.Items(k) : t_vect2{0, 0};
                    } else {
                        const t_vect2 a = wing_outline_point(Lj, k);
                        const t_vect2 b = wing_outline_point(Lj1, k);
                        if (w.SmoothSections) {
                            const t_vect2 vb = wing_outline_point(Lbas, k);
                            const t_vect2 vh = wing_outline_point(Lhaut, k);
                            for (size_t c = 0; c < 2; ++c)
                                point[c] = InterpolateSmooth(voisins, vb[c], a[c], b[c], vh[c], uu, t);
                        } else {
                            point = vect2_add(a, vect2_scale(vect2_sub(a, b), t));
                        }
                    }
                    points[size_t(k)] = place_ring_point(point, C, i, o, A, B, q);
                }
            }
        }
        pv_nbSecGlob = std::max(pv_nbSecGlob, anneau);
    }
}

} // namespace tv
