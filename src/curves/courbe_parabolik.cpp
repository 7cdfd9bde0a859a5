// The parabolic profile curve.
#include "curves/courbe_parabolik.h"

#include "foundation/depth_profiles.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <cmath>

namespace tv {

namespace {

// The stamp after which the block carries CourbeParametree.
constexpr const char* kVersionCourbeParametree = "02092009";

} // namespace

t_courbe_parabolik::t_courbe_parabolik(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    set_vapo(0.0f, 0.5f);
    f_type_courbe = t_type_courbe::parabolik;
}

t_courbe_parabolik::t_courbe_parabolik(const t_courbe_parabolik& p_source) : t_courbe(p_source) {
    set_vapo(p_source.f_Va, p_source.f_Po);
    f_type_courbe = t_type_courbe::parabolik;
}

std::unique_ptr<t_courbe_parabolik> t_courbe_parabolik::loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                           t_vect3 p_p2,
                                                                           const t_chaine8& p_version) {
    auto curve = std::make_unique<t_courbe_parabolik>(p_p1, p_p2, PerpendiculaireCorde(p_p1, p_p2));
    // The reads must keep the order in which ecrire_sur_stream writes: Va, Po, then the optional
    // byte.
    const float va = p_stream.ReadSingle();
    const float po = p_stream.ReadSingle();
    // Older blocks do not hold this byte. Reading it regardless would take a byte of whatever
    // follows and shift every later read, so such curves keep the value set at construction.
    if (version_is_after(kVersionCourbeParametree, p_version))
        curve->SetCourbeParametree(p_stream.ReadBoolean());
    // The stored Po is taken as it is; no clamping happens on loading.
    curve->set_vapo(va, po);
    return curve;
}

void t_courbe_parabolik::SetVa(float p_va) {
    f_Va = p_va;
    invalider_courbe();
}

void t_courbe_parabolik::SetPo(float p_po) {
    f_Po = p_po;
    invalider_courbe();
}

void t_courbe_parabolik::set_vapo(float p_va, float p_po) {
    f_Va = p_va;
    f_Po = p_po;
    invalider_courbe();
}

void t_courbe_parabolik::ClampPo() {
    // The negated comparison is deliberate in effect: a value that is not a number fails every
    // comparison, so a plain test for less than zero would let it through both branches.
    if (!(f_Po >= 0.0f))
        SetPo(0.0f);
    else if (f_Po > 1.0f)
        SetPo(1.0f);
}

float t_courbe_parabolik::Creux_a(float t) const {
    return parabolic_depth_at(t, f_Va, f_Po);
}

// ---------------------------------------------------------------------------------------------
// Control points
// ---------------------------------------------------------------------------------------------

void t_courbe_parabolik::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    const t_vect3 P1 = GetPoint1();
    const t_vect3 P2 = GetPoint2();
    // Moving an end changes the chord itself, not Va or Po.
    if (p_indice == 0 || p_indice == 2) {
        MoveChordEnd(p_indice == 0, p_position);
        return;
    }
    if (p_indice != 1 && p_indice != 7)
        return;
    // Both u and w point back towards the start, so their dot product is the distance covered
    // along the chord, and dividing by L makes it a fraction. For a chord from (0, 0) to (10, 0)
    // and a position at (4, 2), u is (-1, 0), w is (-4, -2) and the fraction is 4 / 10 = 0.4.
    t_vect2 u = vect2_sub(vect3_to_vect2(P1), vect3_to_vect2(P2));
    const float L = vect2_normalize(u);
    const t_vect2 w = vect2_sub(vect3_to_vect2(P1), p_position);
    if (p_indice == 7) {
        Settemps_actif(vect2_dot(u, w) / L);
        return;
    }
    // A chord this short gives no usable fraction or depth, so the curve goes back to the flat
    // state of a new one.
    if (std::fabs(L) < kProfileChordMin) {
        set_vapo(0.0f, 0.5f);
    } else {
        const float sigma = vect2_cross(u, vect3_to_vect2(Getvectdir())) < 0.0f ? -1.0f : 1.0f;
        set_vapo(vect2_cross(u, w) * sigma / L, vect2_dot(u, w) / L);
    }
    // A point dragged past an end of the chord leaves the maximum at that end, while the depth
    // just set is kept.
    ClampPo();
}

t_vect2 t_courbe_parabolik::get_point_controle_valide(int32_t p_indice, bool& pv_valide) const {
    // An unknown identifier is reported through pv_valide and still returns the origin, so the
    // flag has to be read before the position is used.
    pv_valide = IsIdPointControleValide(p_indice);
    switch (p_indice) {
    case 0:
        return vect3_to_vect2(GetPoint1());
    case 1:
        return vect3_to_vect2(Creux_to_point(f_Po, f_Va));
    case 2:
        return vect3_to_vect2(GetPoint2());
    case 7:
        return vect3_to_vect2(Point_a(Gettemps_actif()));
    default:
        return {0.0f, 0.0f};
    }
}

void t_courbe_parabolik::set_point_controle_adim(int32_t p_indice, t_vect2 p_position) {
    if (p_indice == 1) {
        // A dimensionless position is (chord position, depth), the reverse of the argument order
        // of set_vapo. The ends are ignored here because they are fixed at (0, 0) and (1, 0) in
        // these coordinates.
        set_vapo(p_position[1], p_position[0]);
        ClampPo();
    } else if (p_indice == 7) {
        Settemps_actif(p_position[0]);
    }
}

t_vect2 t_courbe_parabolik::get_point_controle_adim(int32_t p_indice) const {
    switch (p_indice) {
    case 1:
        return {f_Po, f_Va};
    case 2:
        return {1.0f, 0.0f};
    case 7:
        return {Gettemps_actif(), Creux_a(Gettemps_actif())};
    default:
        // This is also the proper answer for identifier 0, the start of the chord.
        return {0.0f, 0.0f};
    }
}

bool t_courbe_parabolik::IsIdPointControleValide(int32_t p_idPoint) const {
    return p_idPoint == 0 || p_idPoint == 1 || p_idPoint == 2 || p_idPoint == 7;
}

void t_courbe_parabolik::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal,
                                                                       int32_t& p_idPtCourbe,
                                                                       bool /*p_forDeplIndep*/) const {
    // The identifiers are the same on both sides, so the conversion is only a range check, with -1
    // for those that have no counterpart.
    p_idPtCourbe = (p_idPtGlobal >= 0 && p_idPtGlobal <= 2) ? p_idPtGlobal : -1;
}

void t_courbe_parabolik::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                                       int32_t& p_idPtGlobal) const {
    p_idPtGlobal = (p_idPtCourbe >= 0 && p_idPtCourbe <= 2) ? p_idPtCourbe : -1;
}

void t_courbe_parabolik::FillListIdPointDeControleGlobalFromIdPoleCourbe(
    int32_t p_idPoleCourbe, t_liste_indice& p_listeIdGlobal) const {
    int32_t global = -1;
    ConvertIdPointDeControle_idCourbe_To_idGlobal(p_idPoleCourbe, global);
    // A pole without a global identifier, such as 7, passes -1 to the list, so readers of the list
    // must expect it.
    p_listeIdGlobal.ajouter(global);
}

void t_courbe_parabolik::FillListIdPointDeControleGlobalDansOrdreAjustement(
    t_liste_indice& p_listeIdPt) const {
    t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
    p_listeIdPt.ajouter(0);
    p_listeIdPt.ajouter(2);
    p_listeIdPt.ajouter(1);
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

void t_courbe_parabolik::etirer(t_vect3 p_point1, t_vect3 p_point2) {
    // The factor k is the ratio of the new chord length to the old one. A chord twice as long
    // turns a Va of 0.2 into 0.1.
    StretchKeepingDepth(p_point1, p_point2, [this](float k) { SetVa(f_Va / k); });
}

void t_courbe_parabolik::inverser() {
    const t_vect3 p1 = GetPoint1();
    f_Va = -f_Va;
    // Po is measured from the start, and the start becomes the other end: 0.3 turns into 0.7.
    f_Po = 1.0f - f_Po;
    set_p1p2vectDir(GetPoint2(), p1, Getvectdir());
    ClampPo();
}

void t_courbe_parabolik::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    // A curve of another kind passes on only what the base class copies; Va and Po then keep their
    // present values.
    if (const auto* other = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
        SetVa(other->f_Va);
        SetPo(other->f_Po);
    }
}

void t_courbe_parabolik::SymAxis() {
    SetVa(-f_Va);
}

void t_courbe_parabolik::SymPerpAxis() {
    // The mirror image of a Po within 0 to 1 stays within it, so no clamping is needed for such a
    // value.
    SetPo(1.0f - f_Po);
}

void t_courbe_parabolik::SetSymmetrical() {
    // Only the position of the maximum moves to the middle; the depth Va is kept.
    SetPo(0.5f);
}

std::unique_ptr<t_courbe> t_courbe_parabolik::get_copy() const {
    return std::make_unique<t_courbe_parabolik>(*this);
}

// ---------------------------------------------------------------------------------------------
// Drawing and files
// ---------------------------------------------------------------------------------------------

void t_courbe_parabolik::glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                                  int32_t p_indice_dessin, t_dessin p_dessin,
                                                  int32_t p_pt_select) const {
    // The one entry carries the maximum-depth point twice, in plane coordinates and in
    // dimensionless ones.
    DrawControlPoints(p_sink, &p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select,
                      {{1, vect3_to_vect2(Creux_to_point(f_Po, f_Va)), {f_Po, f_Va}}});
}

void t_courbe_parabolik::glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin,
                                                       t_dessin p_dessin, int32_t p_pt_select) const {
    // A null matrix in place of a placement matrix is the only difference from the plan view call
    // above.
    DrawControlPoints(p_sink, nullptr, p_indice_dessin, p_dessin, p_pt_select,
                      {{1, vect3_to_vect2(Creux_to_point(f_Po, f_Va)), {f_Po, f_Va}}});
}

void t_courbe_parabolik::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteSingle(f_Va);
    p_stream.WriteSingle(f_Po);
    // This condition must stay identical to the one in loadfromStream_pse, or blocks written for
    // some versions could not be read back.
    if (version_is_after(kVersionCourbeParametree, p_version))
        p_stream.WriteBoolean(GetCourbeParametree());
}

void t_courbe_parabolik::ecrire_sur_disque(TStream& p_fichier) const {
    // This form takes no version and leaves out CourbeParametree, so it is not interchangeable
    // with the stream block of later versions.
    p_fichier.WriteSingle(f_Va);
    p_fichier.WriteSingle(f_Po);
}

} // namespace tv
