// The polar spline profile curve.
#include "curves/courbe_spolaire.h"

#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The stamps after which the block carries the poles, CourbeParametree and optionCourbe.
constexpr const char* kVersionPoles = "020598";
constexpr const char* kVersionCourbeParametree = "02092009";
constexpr const char* kVersionOptionCourbe = "23052017";

// Value of coordinate p_axis of piece p_piece at t: element 4 p + k holds a_k.
float piece_value(const t_liste_vect2& p_coefs, int32_t p_piece, size_t p_axis, float t) {
    // Horner's scheme from a3 down to a0, that is ((a3 t + a2) t + a1) t + a0. Piece 2 reads
    // elements 8 to 11.
    float value = 0.0f;
    for (int32_t k = 3; k >= 0; --k)
        value = value * t + p_coefs.get_element(4 * p_piece + k)[p_axis];
    return value;
}

} // namespace

t_courbe_spolaire::t_courbe_spolaire(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    f_type_courbe = t_type_courbe::spolaire;
    // The end poles sit at fixed chord coordinates. Moving an end goes through MoveChordEnd and
    // leaves these two poles alone.
    f_listepoles.ajouter(pole_at({0.0f, 0.0f}));
    f_listepoles.ajouter(pole_at({1.0f, 0.0f}));
}

t_courbe_spolaire::t_courbe_spolaire(const t_courbe_spolaire& p_source)
    : t_courbe(p_source), f_Rho(p_source.f_Rho), f_optionCourbe(p_source.f_optionCourbe) {
    f_type_courbe = t_type_courbe::spolaire;
    f_ListeCoefs.transfererFrom(p_source.f_ListeCoefs);
    f_listepoles.copier(p_source.f_listepoles);
}

std::unique_ptr<t_courbe_spolaire> t_courbe_spolaire::convertir(const t_courbe& p_courbe) {
    auto curve = std::make_unique<t_courbe_spolaire>(p_courbe.GetPoint1(), p_courbe.GetPoint2(),
                                                     p_courbe.Getvectdir());
    float po = 0.0f;
    float va = 0.0f;
    bool one_pole = false;
    if (const auto* parabolic = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
        po = parabolic->GetPo();
        va = parabolic->GetVa();
        one_pole = true;
    } else if (const auto* cubic = dynamic_cast<const t_courbe_cubik*>(&p_courbe)) {
        po = cubic->GetPo();
        va = cubic->GetVa();
        one_pole = true;
    } else if (const auto* polar = dynamic_cast<const t_courbe_spolaire*>(&p_courbe)) {
        // The copy constructor also carries Rho, the mode and the option, which the other branches
        // leave at their defaults.
        return std::make_unique<t_courbe_spolaire>(*polar);
    } else if (const auto* bezier = dynamic_cast<const t_courbe_bezier*>(&p_courbe)) {
        const t_liste_poles& poles = bezier->GetListePoles();
        // With fewer than three poles the Bezier curve has no inner node to take over, so its
        // deepest point stands in as the single inner pole.
        if (poles.GetCount() < 3) {
            const t_vect2 deepest = bezier->Creux_max(100);
            curve->f_listepoles.inserer(1, pole_at(deepest));
        } else {
            // The new curve starts with its two end poles, so inserting at k keeps the order and
            // pushes the end pole back. Four Bezier poles give insertions at 1 and 2, and the end
            // moves to 3.
            for (int32_t k = 1; k < poles.GetCount() - 1; ++k)
                curve->f_listepoles.inserer(k, pole_at(poles.node(k)));
        }
        curve->invalider_courbe();
    }
    if (one_pole) {
        // diviser places the pole at abscissa po with the depth of the still undeformed curve, and
        // the loop below then replaces that depth by va in all three points. On the default curve
        // it returns 10, so k is 1.
        const int32_t id = curve->diviser(po);
        const int32_t k = id / 10;
        for (t_vect2& point : curve->f_listepoles.pole(k).P)
            point[1] = va;
        curve->invalider_courbe();
    }
    return curve;
}

std::unique_ptr<t_courbe_spolaire> t_courbe_spolaire::loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                         t_vect3 p_p2,
                                                                         const t_chaine8& p_version) {
    auto curve = std::make_unique<t_courbe_spolaire>(p_p1, p_p2, PerpendiculaireCorde(p_p1, p_p2));
    // The fields must be read in the order ecrire_sur_stream writes them, under the same stamp
    // tests. A field that the stamp is too old for is not in the stream, and the constructor's
    // value stands.
    if (version_is_after(kVersionPoles, p_version))
        ReadPoles(p_stream, curve->f_listepoles);
    if (version_is_after(kVersionCourbeParametree, p_version))
        curve->SetCourbeParametree(p_stream.ReadBoolean());
    if (version_is_after(kVersionOptionCourbe, p_version))
        curve->SetoptionCourbe(p_stream.ReadUInt8());
    // ReadPoles fills the list directly without telling the curve, so the invalidation has to
    // follow here.
    curve->invalider_courbe();
    return curve;
}

void t_courbe_spolaire::SetRho(float p_rho) {
    // Rho enters the coefficients of the depth function, so they cannot be kept after a change.
    f_Rho = p_rho;
    invalider_courbe();
}

void t_courbe_spolaire::SetoptionCourbe(uint8_t p_option) {
    f_optionCourbe = p_option;
    invalider_courbe();
}

// ---------------------------------------------------------------------------------------------
// Poles
// ---------------------------------------------------------------------------------------------

ptr_pole t_courbe_spolaire::Creer_pole() {
    // The pole starts with all its points at (0, 0) and nothing is invalidated here. The caller
    // fills it through the returned pointer and must then invalidate the curve.
    return f_listepoles.ajouter(t_pole{});
}

ptr_pole t_courbe_spolaire::Insert_pole(int32_t p_rang) {
    return f_listepoles.inserer(p_rang, t_pole{});
}

void t_courbe_spolaire::Supprimer_pole(int32_t p_indice) {
    f_listepoles.Delete(p_indice);
    invalider_courbe();
}

void t_courbe_spolaire::SupprimerPolesInterieurs(int32_t p_garder) {
    // The same count as in GarderExtremites is tested first, so that a call that removes nothing
    // does not invalidate the curve. With 5 poles and 3 to keep, 5 - 2 - 3 = 0 and nothing
    // happens.
    if (f_listepoles.GetCount() - 2 - std::max(p_garder, 0) <= 0)
        return;
    f_listepoles.GarderExtremites(p_garder);
    invalider_courbe();
}

void t_courbe_spolaire::InsererPoint(t_vect2 p_point, int32_t p_indice) {
    // Index 0 would put the new pole ahead of the start pole. The index must also stay at or below
    // the last pole's, or the new pole would take the place of the end.
    if (p_indice <= 0)
        return;
    // The handles are never used for the shape; they start at the node like every other pole.
    Insert_pole(p_indice)->P = pole_at(Plan_to_adim(p_point)).P;
    invalider_courbe();
}

void t_courbe_spolaire::vider() {
    // The end poles go too, so the curve must be given poles again before it is evaluated or
    // edited.
    f_listepoles.Clear();
    f_ListeCoefs.vider();
    invalider_courbe();
}

void t_courbe_spolaire::remplir(const t_courbe_spolaire& p_courbe) {
    // Poles are appended, not replaced. On a curve that still has its own poles the ends would
    // appear twice, which is why recopierValeurs calls vider first.
    for (int32_t i = 0; i < p_courbe.f_listepoles.GetCount(); ++i)
        f_listepoles.ajouter(p_courbe.f_listepoles.pole(i));
    for (int32_t i = 0; i < p_courbe.f_ListeCoefs.GetCount(); ++i)
        f_ListeCoefs.Ajouter(p_courbe.f_ListeCoefs.GET_valeur(i));
    SetCourbeParametree(p_courbe.GetCourbeParametree());
    // This setter invalidates, which also covers the poles appended above.
    SetoptionCourbe(p_courbe.GetoptionCourbe());
}

void t_courbe_spolaire::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    if (const auto* other = dynamic_cast<const t_courbe_spolaire*>(&p_courbe)) {
        // Copying a curve onto itself must stop here, since vider would empty the source before
        // remplir reads it.
        if (other == this)
            return;
        vider();
        remplir(*other);
    }
}

// ---------------------------------------------------------------------------------------------
// Coefficients and evaluation
// ---------------------------------------------------------------------------------------------

void t_courbe_spolaire::Calc_Coeff_SPolaire() const {
    // Works on a copy of the nodes, because option 1 removes two of them. One of three solvers
    // runs: radial interpolation for the depth function, clamped cubic pieces for option 1, and a
    // free-ended spline for any other option. Each one fills only its own cache, and
    // SPolaire_Admin or SPolaire_Admin2 reads that same cache back.
    t_liste_vect2 nodes = f_listepoles.nodes();
    const int32_t n = nodes.GetCount();
    if (!GetCourbeParametree()) {
        if (!polar_spline_coefficients(nodes, f_Rho, f_ListeCoefs))
            NoticeOnce(kSplineErrorText);
    } else if (f_optionCourbe == 1) {
        // Both tangents are taken before the removal below, while the second and second-to-last
        // nodes are still in the list.
        const t_vect2 tangent_start = vect2_sub(nodes.get_element(0), nodes.get_element(1));
        const t_vect2 tangent_end = vect2_sub(nodes.get_element(n - 2), nodes.get_element(n - 1));
        // With 5 nodes the curve passes through 0, 2 and 4, and with 4 only through the ends. With
        // 3 nodes the second and second-to-last are the same one, so it stays and is passed
        // through as well.
        if (n > 3) {
            // The higher index goes first, since removing node 1 would shift the other one down.
            nodes.supprimer_element(n - 2);
            nodes.supprimer_element(1);
        }
        t_polygone_2d remaining;
        remaining.transfererFrom(nodes);
        Calc_Coeff_SplineClamped(remaining, tangent_start, tangent_end);
    } else {
        f_NaturalSpline = std::make_unique<T_NaturalSpline2d>(BT2_FREE);
        f_NaturalSpline->RemplirAvec(nodes);
    }
    // The flag is set even when a solver reports an error, so evaluation does not repeat the
    // failed solve at each call.
    f_equation_calcule = true;
}

void t_courbe_spolaire::Calc_Coeff_SplineClamped(const t_polygone_2d& p_poles, t_vect2 p_vecTgteDebut,
                                                 t_vect2 p_vecTgteFin) const {
    // Both lists are created anew before the solve, so nothing of an earlier solution remains in
    // them.
    f_CoefsCNSXY = std::make_unique<t_liste_vect2>();
    f_PosT = std::make_unique<t_liste_reels>();
    if (!CalculerCoefsCubiquesParMorceaux(p_poles, p_vecTgteDebut, p_vecTgteFin, *f_CoefsCNSXY, *f_PosT))
        NoticeOnce(kSplineErrorText);
}

void t_courbe_spolaire::EnsureCoefficients() const {
    // Evaluation is what triggers the computation, so a run of edits costs one solve at the next
    // evaluated point. The caches are mutable because this happens inside const methods.
    if (!f_equation_calcule)
        Calc_Coeff_SPolaire();
}

float t_courbe_spolaire::SPolaire_Admin(float p_t) const {
    return polar_spline_value(f_listepoles.nodes(), f_ListeCoefs, p_t);
}

t_vect2 t_courbe_spolaire::SPolaire_Admin2(float p_t) const {
    if (f_optionCourbe == 1) {
        // At least two break positions are needed to bound one piece.
        if (!f_PosT || f_PosT->GetCount() < 2)
            return {0.0f, 0.0f};
        int32_t i = 0;
        // Stops at the last piece, so a parameter past the end is evaluated with that piece, and
        // one before the start with piece 0. With breaks 0, 0.4 and 1, t = 0.4 selects piece 1 and
        // so does t = 1.2. The piece is evaluated at p_t itself, not at its distance from the
        // break.
        while (i < f_PosT->GetCount() - 2 && p_t >= f_PosT->GET_valeur(i + 1))
            ++i;
        return {piece_value(*f_CoefsCNSXY, i, 0, p_t), piece_value(*f_CoefsCNSXY, i, 1, p_t)};
    }
    return f_NaturalSpline ? f_NaturalSpline->SplinePoint_a(p_t) : t_vect2{0.0f, 0.0f};
}

t_vect2 t_courbe_spolaire::Point_a_adim(float p_t) const {
    // Point_a_adim and Creux_a call each other, each in the opposite mode, so the two mode tests
    // must stay matched or the calls would never end.
    if (GetCourbeParametree()) {
        EnsureCoefficients();
        return SPolaire_Admin2(p_t);
    }
    return {p_t, Creux_a(p_t)};
}

float t_courbe_spolaire::Creux_a(float t) const {
    // In parametrised mode t is the spline parameter, so this is the depth of the point at t,
    // whose abscissa may differ from t.
    if (GetCourbeParametree())
        return Point_a_adim(t)[1];
    EnsureCoefficients();
    return SPolaire_Admin(t);
}

t_vect3 t_courbe_spolaire::Point_a(float t) const {
    if (!GetCourbeParametree())
        return t_courbe::Point_a(t);
    // The parametrised point has its own abscissa, so both coordinates are needed to place it.
    const t_vect2 p = Point_a_adim(t);
    return Creux_to_point(p[0], p[1]);
}

// ---------------------------------------------------------------------------------------------
// Control points
// ---------------------------------------------------------------------------------------------

void t_courbe_spolaire::Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    const int32_t n = f_listepoles.GetCount();
    if (p_ind_Pole < 0 || p_ind_Pole >= n || p_ind_Nd < 0 || p_ind_Nd > 2)
        return;
    // An end pole moves the chord end whichever of its three points is named, and its chord
    // coordinates stay fixed.
    if (p_ind_Pole == 0 || p_ind_Pole == n - 1) {
        MoveChordEnd(p_ind_Pole == 0, {p_x, p_y});
        return;
    }
    // Only point 1, the node, enters the coefficients. Moving point 0 or 2 changes what is stored
    // but not the shape.
    f_listepoles.pole(p_ind_Pole).P[static_cast<size_t>(p_ind_Nd)] = Plan_to_adim({p_x, p_y});
    invalider_courbe();
}

void t_courbe_spolaire::Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y,
                                 bool /*p_keepRatioTgtes*/) {
    Posi_Indep(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

void t_courbe_spolaire::Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    // The ends are fixed in chord coordinates, so requests for them are ignored.
    if (p_ind_Pole <= 0 || p_ind_Pole >= f_listepoles.GetCount() - 1 || p_ind_Nd < 0 || p_ind_Nd > 2)
        return;
    f_listepoles.pole(p_ind_Pole).P[static_cast<size_t>(p_ind_Nd)] = {p_x, p_y};
    invalider_courbe();
}

void t_courbe_spolaire::Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p_x, p_y);
}

void t_courbe_spolaire::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    if (p_indice == 0 || p_indice == 2) {
        MoveChordEnd(p_indice == 0, p_position);
        return;
    }
    if (p_indice == 1) {
        SetTempsActifFromPlan(p_position);
        return;
    }
    // The last pole can also be reached as 10 k: with 4 poles, 30 gives pole 3, and Posi_Indep
    // turns that into a move of the chord end.
    const int32_t k = PoleOfNodeId(p_indice, f_listepoles.GetCount());
    if (k >= 0)
        Posi_Indep(k, 1, p_position[0], p_position[1]);
}

t_vect2 t_courbe_spolaire::get_point_controle_valide(int32_t p_indice, bool& pv_valide) const {
    pv_valide = IsIdPointControleValide(p_indice);
    t_vect2 end{};
    if (PoleCurveEndPoint(*this, p_indice, end))
        return end;
    const int32_t k = PoleOfNodeId(p_indice, f_listepoles.GetCount());
    // An identifier that names no pole gives (0, 0), which could also be a real position, so the
    // caller has to look at pv_valide.
    if (k < 0)
        return {0.0f, 0.0f};
    const t_vect2 node = f_listepoles.node(k);
    return vect3_to_vect2(Creux_to_point(node[0], node[1]));
}

void t_courbe_spolaire::set_point_controle_adim(int32_t p_indice, t_vect2 p_position) {
    // Only the abscissa counts here, as the active position is a parameter along the curve.
    // Identifiers 0 and 2 change nothing in this method: 0 is refused by Posi_Indep_adim and 2
    // names no pole.
    if (p_indice == 1) {
        Settemps_actif(p_position[0]);
        return;
    }
    const int32_t k = PoleOfNodeId(p_indice, f_listepoles.GetCount());
    if (k >= 0)
        Posi_Indep_adim(k, 1, p_position[0], p_position[1]);
}

t_vect2 t_courbe_spolaire::get_point_controle_adim(int32_t p_indice) const {
    switch (p_indice) {
    case 0:
        return {0.0f, 0.0f};
    case 1:
        return Point_a_adim(Gettemps_actif());
    case 2:
        return {1.0f, 0.0f};
    default:
        break;
    }
    const int32_t k = PoleOfNodeId(p_indice, f_listepoles.GetCount());
    return k < 0 ? t_vect2{0.0f, 0.0f} : f_listepoles.node(k);
}

bool t_courbe_spolaire::IsIdPointControleValide(int32_t p_idPoint) const {
    return (p_idPoint >= 0 && p_idPoint <= 2) || PoleOfNodeId(p_idPoint, f_listepoles.GetCount()) >= 0;
}

void t_courbe_spolaire::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal,
                                                                      int32_t& p_idPtCourbe,
                                                                      bool /*p_forDeplIndep*/) const {
    p_idPtCourbe = NodeIdCourbeOfGlobal(p_idPtGlobal, f_listepoles.GetCount());
}

void t_courbe_spolaire::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                                      int32_t& p_idPtGlobal) const {
    p_idPtGlobal = NodeIdGlobalOfCourbe(p_idPtCourbe, f_listepoles.GetCount());
}

void t_courbe_spolaire::FillListIdPointDeControleGlobalFromIdPoleCourbe(
    int32_t p_idPoleCourbe, t_liste_indice& p_listeIdGlobal) const {
    const int32_t global = NodeIdGlobalOfCourbe(p_idPoleCourbe, f_listepoles.GetCount());
    // Identifier 1, the active position, has no global counterpart and adds nothing.
    if (global >= 0)
        p_listeIdGlobal.ajouter(global);
}

void t_courbe_spolaire::FillListIdPointDeControleGlobalDansOrdreAjustement(
    t_liste_indice& p_listeIdPt) const {
    t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
    AppendNodesInAdjustOrder(f_listepoles.GetCount(), p_listeIdPt);
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

bool t_courbe_spolaire::suppression_point(int32_t p_indice) {
    // The ends cannot be removed under any of their identifiers, neither 0 and 2 nor 10 (n - 1),
    // so the list keeps both end poles.
    const int32_t k = InnerPoleOfNodeId(p_indice, f_listepoles.GetCount());
    if (k >= 0)
        Supprimer_pole(k);
    return k >= 0;
}

int32_t t_courbe_spolaire::diviser(float p_Temps) {
    // The depth is read before the insertion, while the poles still describe the curve being
    // divided.
    const float depth = Creux_a(p_Temps);
    const int32_t last = f_listepoles.GetCount() - 1;
    int32_t j = 1;
    // A pole at exactly p_Temps stays ahead of the new one, and the search stops at the end pole.
    // With nodes at 0, 0.3, 0.7 and 1, dividing at 0.3 inserts at rank 2 and returns 20.
    while (j < last && !(f_listepoles.node(j)[0] > p_Temps))
        ++j;
    f_listepoles.inserer(j, pole_at({p_Temps, depth}));
    invalider_courbe();
    return 10 * j;
}

void t_courbe_spolaire::etirer(t_vect3 p_point1, t_vect3 p_point2) {
    // Depths are stored relative to the chord, so they shrink as it grows: a stretch of 2 turns a
    // stored 0.2 into 0.1.
    StretchKeepingDepth(p_point1, p_point2, [this](float k) {
        f_listepoles.DivideDepths(k);
        invalider_courbe();
    });
}

void t_courbe_spolaire::inverser() {
    // Both ends are read before either is written, because the first write replaces the start that
    // the second one needs.
    const t_vect2 A0 = get_point_controle(0);
    const t_vect2 A2 = get_point_controle(2);
    set_point_controle(0, A2);
    set_point_controle(2, A0);
    // A pole at (0.3, 0.1) goes to (0.7, -0.1) and takes the mirrored rank. The false argument
    // leaves each handle in its own slot.
    f_listepoles.MirrorInnerPoles(false);
    invalider_courbe();
}

void t_courbe_spolaire::KeepAwayFromEnd(int32_t p_idEnd, int32_t p_idPole, int32_t p_idNext,
                                        float p_facteur) {
    const t_vect2 A = get_point_controle(p_idEnd);
    t_vect2 B = get_point_controle(p_idPole);
    const t_vect2 C = get_point_controle(p_idNext);
    const float d1 = vect2_distance(A, B);
    const float d2 = vect2_distance(B, C);
    // With B at 1 from A, C at 9 from B and a factor of 0.2, 1 is below 0.2 x 10 = 2 and the pole
    // is moved. At 2 or more it would stay.
    if (!(d1 < p_facteur * (d1 + d2)))
        return;
    const t_vect2 D = vect2_sub(A, C);
    const t_vect2 M = vect2_add_scaled(A, D, p_facteur);
    const t_vect2 normal = vect2_perpendicular(D, true);
    t_res_idpoly crossings;
    // The new position is sought on the curve itself, where the perpendicular to AC at M crosses
    // its polyline, so that the shape changes little.
    IntersectLineWithPolylineNearPoint(GetPolygone2d(), M, normal, crossings);
    // With no crossing B keeps its old position. With several, the nearer to M of the first two is
    // taken.
    if (crossings.nombre == 1)
        B = crossings.point[0];
    else if (crossings.nombre >= 2)
        B = vect2_distance(crossings.point[0], M) < vect2_distance(crossings.point[1], M)
                ? crossings.point[0]
                : crossings.point[1];
    set_point_controle(p_idPole, B);
}

void t_courbe_spolaire::AjusterPointsTropProchesLimites(float p_facteur) {
    const int32_t n = f_listepoles.GetCount();
    // A single inner pole would have a chord end as its next pole on either side, so at least two
    // inner poles are required.
    if (n <= 3)
        return;
    // With 5 poles the calls use 0, 10, 20 and then 2, 30, 20. The second call works on the curve
    // as the first one left it.
    KeepAwayFromEnd(0, 10, 20, p_facteur);
    KeepAwayFromEnd(2, 10 * (n - 2), 10 * (n - 3), p_facteur);
}

std::unique_ptr<t_courbe> t_courbe_spolaire::get_copy() const {
    return std::make_unique<t_courbe_spolaire>(*this);
}

// ---------------------------------------------------------------------------------------------
// Drawing and files
// ---------------------------------------------------------------------------------------------

std::vector<t_courbe::DrawnPoint> t_courbe_spolaire::InnerPoints() const {
    std::vector<DrawnPoint> points;
    for (int32_t k = 1; k < f_listepoles.GetCount() - 1; ++k) {
        const t_vect2 node = f_listepoles.node(k);
        // Each entry holds the identifier, the plan position and the chord position, so one list
        // serves both views below.
        points.push_back({10 * k, vect3_to_vect2(Creux_to_point(node[0], node[1])), node});
    }
    return points;
}

void t_courbe_spolaire::glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                                 int32_t p_indice_dessin, t_dessin p_dessin,
                                                 int32_t p_pt_select) const {
    DrawControlPoints(p_sink, &p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, InnerPoints());
}

void t_courbe_spolaire::glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin,
                                                      t_dessin p_dessin, int32_t p_pt_select) const {
    // No placement matrix is passed for the view in chord coordinates.
    DrawControlPoints(p_sink, nullptr, p_indice_dessin, p_dessin, p_pt_select, InnerPoints());
}

void t_courbe_spolaire::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    // The order and the stamp tests must match loadfromStream_pse, or an older reader would take
    // one field for another. Rho is not part of the block.
    if (version_is_after(kVersionPoles, p_version))
        WritePoles(p_stream, f_listepoles);
    if (version_is_after(kVersionCourbeParametree, p_version))
        p_stream.WriteBoolean(GetCourbeParametree());
    if (version_is_after(kVersionOptionCourbe, p_version))
        p_stream.WriteUInt8(f_optionCourbe);
}

void t_courbe_spolaire::ecrire_sur_disque(TStream& p_fichier) const {
    // Only the poles are written here, so the mode and the option are not kept in this form.
    WritePoles(p_fichier, f_listepoles);
}

} // namespace tv
