// The parametric hull's wireframe: deck curve, half-width curve, deck edges, stem and transom of
// each hull side, the deckhouse roof with its footprint, a catamaran's crossbeam, and the anchors.
// The hull is built with x from the stem top towards the stern, y up and z across, then turned
// into the element's frame.
#include "curves/courbe_parabolik.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/text_utils.h"
#include "scene_objects/coque.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// A roof chord this short, or shorter, is drawn through its three points alone.
constexpr float kRoofMinChord = 0.001f;
// A roof at most this wide has no footprint.
constexpr float kRoofMinWidth = 0.001f;

constexpr t_vect3 kZ{0, 0, 1};

float tan_degrees(float p_degres) {
    return static_cast<float>(std::tan(double(p_degres) * std::numbers::pi / 180));
}

t_vect2 xy(t_vect3 p) {
    return {p[0], p[1]};
}

// A parabolic profile from P1 to P2 of depth direction D whose deepest point is M.
std::unique_ptr<t_courbe_parabolik> parabolic_through(t_vect3 p_P1, t_vect3 p_P2, t_vect3 p_D, t_vect2 p_M) {
    auto courbe = std::make_unique<t_courbe_parabolik>(p_P1, p_P2, p_D);
    courbe->set_point_controle(1, p_M);
    return courbe;
}

// The depth direction a profile takes unless told otherwise: (P2 - P1) x z.
t_vect3 default_direction(t_vect3 p_P1, t_vect3 p_P2) {
    // The depth stays in the x-y plane at right angles to the chord: P2 - P1 = (10, 2, 0) gives
    // (2, -10, 0).
    return vect3_cross(vect3_sub(p_P1, p_P2), kZ);
}

} // namespace

// Cuts the curve's polyline with the plane x = p_x and returns the first crossing. Where there is
// none, as when rounding puts x just past an end, it falls back to an end point; an empty polyline
// gives the origin.
t_vect3 PointCourbeAbscisse(const t_courbe& p_courbe, float p_x) {
    const t_polygone_3d& poly = p_courbe.GetPolygone3d();
    t_res_idpoly3d res;
    if (poly.IntersectPlanePointTwoVectors({p_x, 0, 0}, {0, 1, 0}, {0, 0, 1}, res, 2) || res.nombre > 0)
        return res.point[0];
    if (poly.GetCount() == 0)
        return {0, 0, 0};
    // Height counts in this distance as well as x, and a tie goes to the first point.
    const t_vect3 cible{p_x, 0, 0};
    const t_vect3 premier = poly.premier();
    const t_vect3 dernier = poly.dernier();
    return vect3_distance_sq(dernier, cible) < vect3_distance_sq(premier, cible) ? dernier : premier;
}

// Splits one Bezier arc in two, pins the join on M and places the handles so that both halves are
// level there. The handles at M go to -x for A's half and +x for B's, so A.x < M.x < B.x is
// expected.
std::unique_ptr<t_courbe_bezier> CreerBezierTroisPoints(t_vect3 p_A, t_vect3 p_B, t_vect3 p_D, t_vect2 p_M) {
    auto courbe = std::make_unique<t_courbe_bezier>(p_A, p_B, p_D);
    const t_vect2 A = xy(p_A);
    const t_vect2 B = xy(p_B);
    const t_vect2 M = p_M;
    // With M on top of an end, one half would have no length and no direction to normalise, so the
    // undivided curve is returned.
    if (vect2_distance_sq(M, A) < kThreePointCoincidentSq ||
        vect2_distance_sq(M, B) < kThreePointCoincidentSq)
        return courbe;
    courbe->diviser(0.5f);
    courbe->set_point_controle(10, M);
    t_vect2 uA = vect2_sub(A, M);
    const float dA = vect2_normalize(uA);
    courbe->set_point_controle(16, {M[0] - dA / 3, M[1]});
    // Turning the chord by its own angle to the x axis doubles its slope, as on a circular arc
    // that is level at M. For A = (0, 0) and M = (3, 3) the chord is 4.243 long at 45 degrees: the
    // handle at M is (1.586, 3), and the one at A, turned to 90 degrees, is (0, 1.414).
    const t_vect2 uA2 = vect2_rotate(uA, vect2_angle({1, 0}, uA));
    courbe->set_point_controle(3, vect2_add_scaled(A, uA2, dA / 3));
    t_vect2 uB = vect2_sub(B, M);
    const float dB = vect2_normalize(uB);
    courbe->set_point_controle(17, {M[0] + dB / 3, M[1]});
    const t_vect2 uB2 = vect2_rotate(uB, vect2_angle({-1, 0}, uB));
    courbe->set_point_controle(4, vect2_add_scaled(B, uB2, dB / 3));
    courbe->invalider_courbe();
    return courbe;
}

// ---- anchors --------------------------------------------------------------------------------------------

namespace {

std::string base_name(const t_param_ancrage_induit& p_param, const std::string& p_nomElement) {
    return trim_text(p_param.nom).empty() ? p_nomElement : p_param.nom;
}

} // namespace

// Anchor points are used as given, so they must already be in the element's frame. Names and order
// have to stay in step with hull_anchor_names, which applies the same rules.
void publish_hull_anchors(t_ElementRig& p_coque, const t_liste_param_ancrage_induit& p_liste,
                          const std::string& p_nomElement, float p_diago, bool p_pointParAncre) {
    p_coque.ViderAncragesInduits();
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const t_param_ancrage_induit& a = *p_liste.get_param_ancrage_induit(i);
        if (a.modeAncrageInduit == 0) {
            p_coque.AjouterMaillageAncrage(a.PtRail1, p_diago, {0, 0, 0, 0}, false);
            if (p_pointParAncre)
                p_coque.Allouer_PointInt(a.PtRail1);
            p_coque.AjouterAncrageInduit(a.nom, a.PtRail1, mat44_identity());
            continue;
        }
        const std::string base = base_name(a, p_nomElement);
        for (int32_t k = 0; k < a.nb; ++k) {
            // Spreads the anchors evenly, both rail ends included: nb = 3 gives t = 0, 0.5 and 1.
            // The test avoids a division by zero for a lone anchor, which sits at PtRail1; nb of 0
            // or less gives none.
            const float t = a.nb >= 2 ? static_cast<float>(k) / static_cast<float>(a.nb - 1) : 0.0f;
            const t_vect3 P = vect3_add_scaled(a.PtRail1, vect3_sub(a.PtRail1, a.PtRail2), t);
            p_coque.AjouterMaillageAncrage(P, p_diago, {0, 0, 0, 0}, false);
            if (p_pointParAncre)
                p_coque.Allouer_PointInt(P);
            p_coque.AjouterAncrageInduit(base + std::to_string(k), P, mat44_identity());
        }
    }
}

// Appends the names without building anything. A change of mode, numbering or blank-name fallback
// in publish_hull_anchors must be repeated here, or names and anchors no longer match.
void hull_anchor_names(const t_liste_param_ancrage_induit& p_liste, const std::string& p_nomElement,
                       TStringList& pv_noms) {
    for (int32_t i = 0; i < p_liste.GetCount(); ++i) {
        const t_param_ancrage_induit& a = *p_liste.get_param_ancrage_induit(i);
        if (a.modeAncrageInduit == 0) {
            pv_noms.Add(a.nom);
            continue;
        }
        for (int32_t k = 0; k < a.nb; ++k)
            pv_noms.Add(base_name(a, p_nomElement) + std::to_string(k));
    }
}

// ---- the hull ---------------------------------------------------------------------------------------------

std::unique_ptr<t_courbe> t_Coque::BuildHullSide(float p_decalage, float p_largeur) {
    // The returned deck profile never receives the sideways offset, so the roof can be built on it
    // midway between two hulls.
    const t_cotesCoque& c = f_pCoque->cotesCoque;
    const int32_t m = f_Noeuds.GetCount();
    float Lx = c.Long_tot;
    const float dE = tan_degrees(c.alpha_Etrave) * (c.H_haut_Etrave - c.H_bas_Etrave);
    // A negative angle puts the stem's foot ahead of x = 0, so the deck is shortened to keep the
    // overall length. With Long_tot 10, a stem 1 high and -45 degrees, the foot is at -1 and Lx
    // becomes 9.
    if (c.alpha_Etrave < 0)
        Lx += dE;
    float xB = Lx;
    const float dT = tan_degrees(c.alpha_Tab) * (c.H_haut_Tab_arr - c.H_bas_Tab_arr);
    // The transom end that lies further aft marks the full length. From Lx = 10 and a transom 1
    // high, +45 degrees puts the deck end at 9 and the foot at 10; -45 degrees does the reverse.
    if (c.alpha_Tab > 0 || std::isnan(c.alpha_Tab))
        Lx -= dT;
    else
        xB += dT;

    const t_vect3 S1{0, c.H_haut_Etrave, 0};
    const t_vect3 S2{Lx, c.H_haut_Tab_arr, 0};
    std::unique_ptr<t_courbe> S =
        parabolic_through(S1, S2, default_direction(S1, S2), {c.Pos_Pont_max, c.Pont_max});
    // The half-width is drawn as a curve in the x-y plane; its y is read as z when the deck edges
    // are laid out.
    const t_vect3 Q1{0, 0, 0};
    const t_vect3 Q2{Lx, c.Larg_haut_Tab_arr / 2, 0};
    const std::unique_ptr<t_courbe_bezier> Bw =
        CreerBezierTroisPoints(Q1, Q2, default_direction(Q1, Q2), {c.Pos_Larg_max, p_largeur / 2});

    std::array<t_vect3, kCoqueSamples> s{};
    std::array<t_vect3, kCoqueSamples> b{};
    for (int32_t i = 0; i < kCoqueSamples; ++i) {
        const float x = static_cast<float>(i) * Lx / static_cast<float>(kCoqueSamples - 1);
        s[static_cast<size_t>(i)] = PointCourbeAbscisse(*S, x);
        b[static_cast<size_t>(i)] = PointCourbeAbscisse(*Bw, x);
    }
    std::vector<int32_t> ligne(static_cast<size_t>(kCoqueSamples));
    const auto line_of = [&](auto p_point) {
        for (int32_t i = 0; i < kCoqueSamples; ++i)
            ligne[static_cast<size_t>(i)] = Allouer_Noeud(p_point(static_cast<size_t>(i)));
        Allouer_maille(ligne);
    };
    if (f_pCoque->cotesGen.DrawCentralLine)
        line_of([&](size_t i) { return s[i]; });
    line_of([&](size_t i) { return t_vect3{b[i][0], s[i][1], b[i][1]}; });
    line_of([&](size_t i) { return t_vect3{b[i][0], s[i][1], -b[i][1]}; });

    const auto segment = [this](t_vect3 p_a, t_vect3 p_b) {
        const int32_t a = Allouer_Noeud(p_a);
        const int32_t z = Allouer_Noeud(p_b);
        Allouer_maille(std::array<int32_t, 2>{a, z});
    };
    segment({0, c.H_haut_Etrave, 0}, {dE, c.H_bas_Etrave, 0});
    segment({xB, c.H_bas_Tab_arr, c.Larg_bas_Tab_arr / 2}, {xB, c.H_bas_Tab_arr, -c.Larg_bas_Tab_arr / 2});
    const t_vect3 st = PointCourbeAbscisse(*S, Lx);
    const t_vect3 bt = PointCourbeAbscisse(*Bw, Lx);
    segment({bt[0], st[1], bt[1]}, {bt[0], st[1], -bt[1]});
    // The last two segments left four nodes: n - 4 and n - 3 at the transom's foot, n - 2 and n -
    // 1 at deck level, +z first in each pair. Allocating another node after the foot segment would
    // break these indices.
    const int32_t n = f_Noeuds.GetCount();
    Allouer_maille(std::array<int32_t, 2>{n - 1, n - 3});
    Allouer_maille(std::array<int32_t, 2>{n - 2, n - 4});

    // Polylines refer to nodes by index, so moving nodes m to n - 1 shifts this side alone and
    // leaves a hull built earlier in place.
    if (std::fabs(p_decalage) > kHullMinOffset) {
        t_liste_vect3::Editor noeuds = f_Noeuds.Edit();
        for (int32_t i = m; i < n; ++i)
            (*noeuds)[static_cast<size_t>(i)][2] += p_decalage;
        MeshChanged();
    }
    return S;
}

void t_Coque::BuildRoof(const t_courbe& p_pont) {
    const t_cotesRoof& r = f_pCoque->cotesRoof;
    const auto P = [&p_pont](float p_x) { return PointCourbeAbscisse(p_pont, p_x); };
    const t_vect3 F = vect3_add(P(r.Roof_pos_front), t_vect3{0, r.Roof_height_front, 0});
    const t_vect3 I = vect3_add(P(r.Roof_pos_inter), t_vect3{0, r.Roof_height_inter, 0});
    const t_vect3 K = vect3_add(P(r.Roof_pos_back), t_vect3{0, r.Roof_height_back, 0});
    const t_vect3 direction{0, vect3_distance(F, K), 0};
    // The parabola serves only for its chord length, tested below; the outline is sampled from the
    // Bezier curve.
    const std::unique_ptr<t_courbe_parabolik> profil = parabolic_through(F, K, direction, xy(I));
    const std::unique_ptr<t_courbe_bezier> Rb = CreerBezierTroisPoints(F, K, direction, xy(I));

    const auto x_at = [&r](int32_t i) {
        return r.Roof_pos_front + static_cast<float>(i) * (r.Roof_pos_back - r.Roof_pos_front) /
                                      static_cast<float>(kCoqueSamples - 1);
    };
    std::vector<int32_t> ligne;
    ligne.push_back(Allouer_Noeud(P(r.Roof_pos_front)));
    if (profil->GetLc() <= kRoofMinChord) {
        for (const t_vect3& p : {F, I, K})
            ligne.push_back(Allouer_Noeud(p));
    } else {
        for (int32_t i = 0; i < kCoqueSamples; ++i)
            ligne.push_back(Allouer_Noeud(PointCourbeAbscisse(*Rb, x_at(i))));
    }
    ligne.push_back(Allouer_Noeud(P(r.Roof_pos_back)));
    Allouer_maille(ligne);

    if (!(r.Roof_width_max > kRoofMinWidth) && !std::isnan(r.Roof_width_max))
        return;
    const t_vect3 G1{r.Roof_pos_front, r.Roof_width_front / 2, 0};
    const t_vect3 G2{r.Roof_pos_back, r.Roof_width_back / 2, 0};
    const t_vect2 Gm{r.Roof_width_max_pos, r.Roof_width_max / 2};
    const std::unique_ptr<t_courbe_parabolik> Fp = parabolic_through(G1, G2, default_direction(G1, G2), Gm);
    const std::unique_ptr<t_courbe_bezier> Fb = CreerBezierTroisPoints(G1, G2, default_direction(G1, G2), Gm);
    // The Bezier curve is level at its middle point, which suits a width that peaks there. With a
    // front of 3 and a middle of 2.5 there is no such peak, so the parabola is taken.
    const t_courbe& V = r.Roof_width_max >= r.Roof_width_back && r.Roof_width_max >= r.Roof_width_front
                            ? static_cast<const t_courbe&>(*Fb)
                            : static_cast<const t_courbe&>(*Fp);
    std::array<int32_t, 2> premiers{};
    std::array<int32_t, 2> derniers{};
    for (int32_t cote = 0; cote < 2; ++cote) {
        const float signe = cote == 0 ? 1.0f : -1.0f;
        ligne.assign(static_cast<size_t>(kCoqueSamples), 0);
        for (int32_t i = 0; i < kCoqueSamples; ++i) {
            const float x = x_at(i);
            const t_vect3 v = PointCourbeAbscisse(V, x);
            // The footprint lies on the deck: its height comes from the deck profile at the same
            // x, and the width curve's y becomes z.
            ligne[static_cast<size_t>(i)] = Allouer_Noeud({v[0], P(x)[1], signe * v[1]});
        }
        Allouer_maille(ligne);
        premiers[static_cast<size_t>(cote)] = ligne.front();
        derniers[static_cast<size_t>(cote)] = ligne.back();
    }
    // Closes the footprint across front and back; the ends of side 0 are enough, since side 1
    // mirrors them in z.
    for (const int32_t bout : {premiers[0], derniers[0]}) {
        const t_vect3 p = f_Noeuds.Items(bout);
        const int32_t a = Allouer_Noeud(p);
        const int32_t z = Allouer_Noeud({p[0], p[1], -p[2]});
        Allouer_maille(std::array<int32_t, 2>{a, z});
    }
}

// Works in the hull's building frame, so it has to run before BuildMesh turns the nodes. p_e is
// the distance from the middle to either hull's centre line.
void t_Coque::BuildCrossbeam(float p_e) {
    const t_cotesCata& k = f_pCoque->cotesCata;
    const float x = k.FrontCrossBeamPos;
    const float h = k.FrontCrossBeamHeight;
    const int32_t n1 = Allouer_Noeud({x, h, p_e});
    const int32_t n2 = Allouer_Noeud({x, h, -p_e});
    Allouer_maille(std::array<int32_t, 2>{n1, n2});
    const int32_t n3 = Allouer_Noeud({x, h, 0});
    const int32_t n4 = Allouer_Noeud({x, h + k.SeagullStrikerHeight, 0});
    Allouer_maille(std::array<int32_t, 2>{n3, n4});
    Allouer_maille(std::array<int32_t, 3>{n1, n4, n2});
}

void t_Coque::BuildMesh() {
    invalider3D();
    const t_pCoque& p = *f_pCoque;
    float largeur = p.cotesCoque.Larg_max;
    float d = 0;
    // Larg_max spans both hulls here: 6 overall with hulls 1 wide gives d = 2.5, and the outer
    // edge reaches 2.5 + 0.5 = 3, half of 6.
    if (p.typeBateau == 1) {
        d = p.cotesCoque.Larg_max / 2 - p.cotesCata.HullMaxBeam / 2;
        largeur = p.cotesCata.HullMaxBeam;
    }
    std::unique_ptr<t_courbe> pont = BuildHullSide(d, largeur);
    if (p.typeBateau == 1)
        pont = BuildHullSide(-d, largeur);
    BuildRoof(*pont);
    if (p.typeBateau == 1)
        BuildCrossbeam(std::fabs(d));
    pont.reset();

    // Distortion acts on the building frame's coordinates, so it comes before the turn; the
    // anchors, added last, take part in neither.
    DistordreNoeuds(p.distorsion);
    {
        const t_cotesGen& g = p.cotesGen;
        t_liste_vect3::Editor noeuds = f_Noeuds.Edit();
        // Negating both x and z is a half turn about y, not a mirror image. The reference point is
        // subtracted afterwards, so it is given in the turned axes: (10, 1, 2) with reference (-4,
        // 0, 0) becomes (-6, 1, -2).
        for (t_vect3& n : *noeuds)
            n = {-n[0] - g.InternalPointRefX, n[1] - g.InternalPointRefY, -n[2] - g.InternalPointRefZ};
        MeshChanged();
    }
    publish_hull_anchors(*this, p.listeParamsAncragesInduits, Getidentificateur(), p.diago);
    f_maillage_Ok = true;
}

} // namespace tv
