/*
 * Finds the corners of a genoa from distances measured on the boat, then places and draws it with
 * its track, traveller and chainplates. calculer_triangulation solves the forestay triangle first,
 * hangs the track triangle on it, and gets the clew by crossing a line above the track with a line
 * parallel to the forestay. The track points, angles and traveller stay in private fields beside
 * f_tri, and f_calcul_ok covers them all. The getters here, PlacerSurSupport and BuildMesh go
 * through GetTriangle before reading them.
 */
#include "boat/positioning/tri_genois3.h"

#include "boat/positioning/headsail_plane.h"
#include "boat/positioning/support_triangu.h"
#include "foundation/intersections.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>

namespace tv {

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_genois3::t_ptri_genois3() {
    nom = "NewGenoaGeometry";
}

std::unique_ptr<t_pElt> t_ptri_genois3::get_copy() const {
    return std::make_unique<t_ptri_genois3>(*this);
}

void t_ptri_genois3::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // A local copy, because each reader below takes its value off the front of the text.
    std::string ligne(p_ligne);
    // Without an opening bracket the text is emptied, so each field below gets its value for
    // missing input.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    // The order of these statements is the file format and must match GetLigneDescription. It
    // differs from the index enum: the sheeting height comes before the LP here, after it there.
    f_Amure_RailAvant = des_next_float(ligne);
    f_Amure_RailArriere = des_next_float(ligne);
    f_EmerillonDrisse_RailAvant = des_next_float(ligne);
    f_EmerillonDrisse_RailArriere = des_next_float(ligne);
    f_longueur_etais = des_next_float(ligne);
    f_hauteur_ecoute = des_next_float(ligne);
    f_Lp = des_next_float(ligne);
    f_marge_Amure = des_next_float(ligne);
    f_marge_Drisse = des_next_float(ligne);
    f_Amure_BasHaubans = des_next_float(ligne);
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_incidence = des_next_degrees(ligne);
    f_RefSupport = des_next_name(ligne);
    // A line without this value gives mode 0, whereas a newly built object starts at 1. The same
    // holds for f_angleTireMode below.
    f_ModeCalculCorne = des_next_int(ligne, 0);
    // The line carries a percentage and the field a fraction: 40 becomes 0.4, and
    // GetLigneDescription multiplies by 100 again.
    f_AngleTire = read_line_float(ligne, false, 40.0f) / 100.0f;
    f_angleTireMode = des_next_int(ligne, 0);
    f_CapelageToEmerillon = des_next_float(ligne);
}

std::string t_ptri_genois3::GetLigneDescription() const {
    return des_description_line(
        {des_number(f_Amure_RailAvant), des_number(f_Amure_RailArriere),
         des_number(f_EmerillonDrisse_RailAvant), des_number(f_EmerillonDrisse_RailArriere),
         des_number(f_longueur_etais), des_number(f_hauteur_ecoute), des_number(f_Lp),
         des_number(f_marge_Amure), des_number(f_marge_Drisse), des_number(f_Amure_BasHaubans),
         des_number(f_longueur_corne), des_degrees(f_angle_corne), des_degrees(f_twist_corne),
         des_degrees(f_incidence), escape_list_text(f_RefSupport), std::to_string(f_ModeCalculCorne),
         des_number(f_AngleTire * 100.0f), std::to_string(f_angleTireMode),
         des_number(f_CapelageToEmerillon)});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_genois3::t_tri_genois3(std::unique_ptr<t_ptri_genois3> p_ptri_genois3)
    : t_tri_voileAvant(p_ptri_genois3 ? std::move(p_ptri_genois3) : std::make_unique<t_ptri_genois3>()) {
    f_positionnementGlobal = false;
    t_tri_genois3::ReInitFromParams(true);
    FinishCreate("GEOGENOA", "Genoa geometry");
    f_angleBo = GetpTriGenois3().f_incidence;
}

// The computed points and angles are listed one by one, so a new computed field must be added here
// or a copy would start with its default value.
t_tri_genois3::t_tri_genois3(const t_tri_genois3& p_source)
    : t_tri_voileAvant(p_source), f_rail_avant(p_source.f_rail_avant),
      f_rail_arriere(p_source.f_rail_arriere), f_EmerillonDrisse(p_source.f_EmerillonDrisse),
      f_AncEtai(p_source.f_AncEtai), f_cadenes(p_source.f_cadenes),
      f_posClewSurRail(p_source.f_posClewSurRail), f_clewDirSurLuff(p_source.f_clewDirSurLuff),
      f_AnglChRar(p_source.f_AnglChRar), f_AnglChRav(p_source.f_AnglChRav),
      f_PosEcouteSurRail(p_source.f_PosEcouteSurRail) {
    f_positionnementGlobal = p_source.f_positionnementGlobal;
}

t_tri_genois3::~t_tri_genois3() = default;

std::unique_ptr<t_element3D> t_tri_genois3::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_genois3(*this));
}

t_ptri_genois3& t_tri_genois3::GetpTriGenois3() const {
    // Relies on the constructor, which takes or creates a t_ptri_genois3 only.
    return static_cast<t_ptri_genois3&>(*f_pTri);
}

std::string* t_tri_genois3::RefSupport() const {
    return &GetpTriGenois3().f_RefSupport;
}

std::string t_tri_genois3::LigneDescription() const {
    return GetpTriGenois3().GetLigneDescription();
}

float* t_tri_genois3::ChampReel(int32_t p_indice) const {
    t_ptri_genois3& p = GetpTriGenois3();
    switch (p_indice) {
    case Amure_RailAvant:
        return &p.f_Amure_RailAvant;
    case Amure_RailArriere:
        return &p.f_Amure_RailArriere;
    case EmerillonDrisse_RailAvant:
        return &p.f_EmerillonDrisse_RailAvant;
    case EmerillonDrisse_RailArriere:
        return &p.f_EmerillonDrisse_RailArriere;
    case longueur_etais:
        return &p.f_longueur_etais;
    case Lp:
        return &p.f_Lp;
    case hauteur_ecoute:
        return &p.f_hauteur_ecoute;
    case Marge_amure:
        return &p.f_marge_Amure;
    case Marge_drisse:
        return &p.f_marge_Drisse;
    case Amure_BasHaubans:
        return &p.f_Amure_BasHaubans;
    case Longueur_corne:
        return &p.f_longueur_corne;
    case Angle_corne:
        return &p.f_angle_corne;
    case Twist_corne:
        return &p.f_twist_corne;
    case incidence:
        return &p.f_incidence;
    case AngleTire:
        return &p.f_AngleTire;
    case CapelageToEmerillon:
        return &p.f_CapelageToEmerillon;
    default:
        // angleTireMode also ends here, since it is a whole number served by ChampEntier.
        return nullptr;
    }
}

int32_t* t_tri_genois3::ChampEntier(int32_t p_indice) const {
    return p_indice == angleTireMode ? &GetpTriGenois3().f_angleTireMode : nullptr;
}

t_tri_voileAvant::t_indicesTetiere t_tri_genois3::IndicesTetiere() const {
    return {Longueur_corne, Angle_corne, Twist_corne, incidence};
}

std::vector<int32_t> t_tri_genois3::IndicesLongueurs() const {
    // Leaves out the angles, the sheet aim, which is a fraction, and its mode.
    return {Longueur_corne,
            Amure_RailAvant,
            Amure_RailArriere,
            EmerillonDrisse_RailAvant,
            EmerillonDrisse_RailArriere,
            longueur_etais,
            Marge_amure,
            Marge_drisse,
            CapelageToEmerillon,
            hauteur_ecoute,
            Lp,
            Amure_BasHaubans};
}

t_vect2 t_tri_genois3::Getrail_avant() {
    // Called for its effect: it brings the computed fields up to date before one is returned. The
    // other getters below do the same.
    GetTriangle();
    return f_rail_avant;
}

t_vect2 t_tri_genois3::Getrail_arriere() {
    GetTriangle();
    return f_rail_arriere;
}

t_vect2 t_tri_genois3::GetEmerillonDrisse() {
    GetTriangle();
    return f_EmerillonDrisse;
}

t_vect2 t_tri_genois3::GetAncEtai() {
    GetTriangle();
    return f_AncEtai;
}

float t_tri_genois3::GetAngleChRav() {
    GetTriangle();
    return f_AnglChRav;
}

float t_tri_genois3::GetAngleChRar() {
    GetTriangle();
    return f_AnglChRar;
}

float t_tri_genois3::GetPosEcouteSurRail() {
    GetTriangle();
    return f_PosEcouteSurRail;
}

void t_tri_genois3::ReInitFromParams(bool p_recurse) {
    // Set before the base method runs, so that it already finds the current foot angle and
    // placement mode.
    f_angleBo = GetpTriGenois3().f_incidence;
    f_positionnementGlobal = !GetpTriGenois3().f_RefSupport.empty();
    t_triangulation::ReInitFromParams(p_recurse);
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_genois3::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_genois3& p = GetpTriGenois3();
    // Assumed valid at the start; a parallel sheeting line, an exception or corners that are not
    // numbers withdraw it later.
    f_valide = true;
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0};
    try {
        // The forestay triangle: the swivel over the deck line.
        const double E = p.f_longueur_etais;
        // Height of the swivel over the deck line, which is the base of this triangle. The default
        // lengths 3.3, 7.4 and 7.2 give g about 7.098 and h about 2.092.
        const double g = plan_hauteur_heron(p.f_Amure_RailAvant, E, p.f_EmerillonDrisse_RailAvant);
        const double h = std::sqrt(E * E - g * g);
        f_AncEtai = {0, 0};
        // The swivel is put aft of the tack fitting, on the negative x side: about (-2.092, 7.098)
        // with the defaults.
        f_EmerillonDrisse = {static_cast<float>(-h), static_cast<float>(g)};
        const t_vect2 u = vect2_unit(point2d_difference(f_EmerillonDrisse, f_AncEtai));
        // A quarter turn counterclockwise from the upward forestay direction points aft, to the
        // side where the clew lies.
        const t_vect2 n = plan_trigo(u);
        const t_vect2 T2 = vect2_add_scaled(f_AncEtai, u, p.f_marge_Amure);
        const t_vect2 H2 = vect2_add_scaled(f_EmerillonDrisse, u, -p.f_marge_Drisse);
        // L1 and L2 bound the LP line, parallel to the forestay and f_Lp aft of it; the clew has
        // to lie on it.
        const t_vect2 L1 = vect2_add_scaled(f_AncEtai, n, p.f_Lp);
        const t_vect2 L2 = vect2_add_scaled(f_EmerillonDrisse, n, p.f_Lp);

        // The track triangle: the aft end from the swivel and the front end.
        f_rail_avant = {-p.f_Amure_RailAvant, 0};
        const double S2 = p.f_EmerillonDrisse_RailArriere;
        // The track length is taken as the difference of the two distances from the tack fitting,
        // 4.25 - 3.3 = 0.95 by default. The base is the line from the swivel to the front end, so
        // w is how far the aft end lies off that line.
        const double w = plan_hauteur_heron(p.f_EmerillonDrisse_RailAvant, S2,
                                            double(p.f_Amure_RailArriere) - p.f_Amure_RailAvant);
        const double along = std::sqrt(S2 * S2 - w * w);
        const t_vect2 v = vect2_unit(point2d_difference(f_rail_avant, f_EmerillonDrisse));
        // Goes down from the swivel along the base, then square to it. As v points down, the
        // clockwise turn leads aft. The defaults give along about 7.361, w about 0.936 and an aft
        // end near (-4.25, -0.001), so the track need not be exactly level.
        f_rail_arriere = vect2_add_scaled(vect2_add_scaled(f_EmerillonDrisse, v, static_cast<float>(along)),
                                          plan_horaire(v), static_cast<float>(w));

        const float Lt = vect2_distance(f_rail_arriere, f_rail_avant);
        // Two track ends at nearly the same place define no direction, so the line from the tack
        // fitting to the aft end is used instead.
        const t_vect2 t =
            vect2_unit(Lt < kTrackEndsSameLength ? point2d_difference(f_rail_arriere, f_AncEtai)
                                                 : point2d_difference(f_rail_arriere, f_rail_avant));

        // The clew where the sheeting line, hs above the track, meets the LP line.
        t_vect2 C2{0, 0};
        float s = 0;
        float r = 0;
        // The track direction points aft, so its clockwise normal points up and raises the line by
        // the sheeting height: from about (-3.3, 0.25) with the defaults.
        const t_vect2 depart = vect2_add_scaled(f_rail_avant, plan_horaire(t), p.f_hauteur_ecoute);
        // Only the parallel result is refused; a crossing beyond L1 or L2 is accepted, since they
        // merely define the LP line. The defaults give a clew near (-3.65, 0.25). The explicit
        // flag is needed because a clew left at the origin is finite and would pass the later
        // check on the corners.
        if (vect2_line_segment_intersection(depart, L1, L2, t, C2, s, r) == kLineSegParallel)
            // A track parallel to the forestay gives no clew: no sail is fitted at the origin.
            f_valide = false;

        // Distance up the forestay of the point the sheet aims at. The defaults give 0.1 + (7.4 -
        // 0.1 - 0.1) * 0.4 = 2.98 between the margins; with mode 0 it would be 7.4 * 0.4 = 2.96.
        const float a =
            p.f_angleTireMode != 0
                ? p.f_marge_Amure + (p.f_longueur_etais - p.f_marge_Amure - p.f_marge_Drisse) * p.f_AngleTire
                : p.f_longueur_etais * p.f_AngleTire;
        f_clewDirSurLuff = vect2_add_scaled(f_AncEtai, u, a);
        t_vect2 traveller{0, 0};
        // The sheet is the line from the aim point through the clew, extended to the track line.
        // By default it lands near x = -3.92.
        if (vect2_line_vectors_intersection(f_clewDirSurLuff, point2d_difference(C2, f_clewDirSurLuff),
                                            f_rail_avant, t, traveller))
            f_posClewSurRail = traveller;
        // Share of the track from its front end: 0 there, 1 at the aft end, about 0.65 with the
        // defaults. It is not clamped, so a traveller beyond an end gives a value below 0 or above
        // 1. A track without length gives 0, which avoids the division.
        f_PosEcouteSurRail = Lt >= kTrackEndsSameLength
                                 ? vect2_dot(t, point2d_difference(f_posClewSurRail, f_rail_avant)) / Lt
                                 : 0.0f;

        T = vect2_to_vect3(T2, 0);
        H = vect2_to_vect3(H2, 0);
        C = vect2_to_vect3(C2, 0);
        K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);
    } catch (const std::exception&) {
        // Whatever was found before the exception is still stored below, and the corners not
        // reached stay at the origin.
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    // The anchor of the clew is the traveller on the track, not a track end.
    SetAncragesTri(vect2_to_vect3(f_AncEtai, 0), vect2_to_vect3(f_EmerillonDrisse, 0),
                   vect2_to_vect3(f_posClewSurRail, 0), K);
    // Has to follow SetTri, because it judges the stored corners; impossible lengths give values
    // that are not numbers rather than an exception.
    InvaliderSiCoinsNonFinis();
    // Set on failure as well, so the same input is not solved again at the next call.
    f_calcul_ok = true;
    f_cadenes = {-p.f_Amure_BasHaubans, 0};
    // The leech runs up from clew to head and the sheet lines below run up from track end to clew,
    // so an angle of zero means that the sheet continues the leech in a straight line.
    const t_vect2 chute = point2d_difference(vect3_to_vect2(H), vect3_to_vect2(C));
    constexpr double kDegresParRadian = 180.0 / std::numbers::pi;
    f_AnglChRar = static_cast<float>(
        vect2_angle(chute, point2d_difference(vect3_to_vect2(C), f_rail_arriere)) * kDegresParRadian);
    f_AnglChRav = static_cast<float>(vect2_angle(chute, point2d_difference(vect3_to_vect2(C), f_rail_avant)) *
                                     kDegresParRadian);
}

// ---- placement on a support -----------------------------------------------------------------------

bool t_tri_genois3::PlacerSurSupport() {
    const t_ptri_genois3& p = GetpTriGenois3();
    f_positionnementGlobal = !p.f_RefSupport.empty();
    if (!f_positionnementGlobal)
        return false;
    GetTriangle();
    t_SupportTriangu* support = SupportReference();
    if (support == nullptr)
        return false;
    t_mat44 placement = mat44_identity();
    // The length reaches past the swivel to the hounds: 7.4 with a hounds distance of 0.3 asks for
    // 7.7. On failure f_position is left as it was.
    if (!PlacementGenoisSurSupport(*support, f_AncEtai, f_EmerillonDrisse,
                                   p.f_longueur_etais + p.f_CapelageToEmerillon, placement))
        return false;
    // The sail's tack and head lie on the forestay through the origin, so the turn by the foot
    // angle keeps the luff in place.
    t_vect3 guindant = vect3_sub(f_tri.amure, f_tri.drisse);
    vect3_normalize(guindant);
    f_position = mat44_multiply(placement, mat44_axis_angle(guindant, f_angleBo));
    return true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_genois3::BuildMesh() {
    ViderMaillage();
    const t_ptri_genois3& p = GetpTriGenois3();
    // The placement mode is refreshed before the first node is added, so that the whole mesh is
    // built under one mode.
    f_positionnementGlobal = !p.f_RefSupport.empty();
    GetTriangle();
    const t_triangle& t = f_tri;
    const float F = p.f_longueur_etais;
    const t_vect2 C2 = vect3_to_vect2(t.ecoute);
    // The shorter of the two distances sizes both sheet stubs below, so they are equally long and
    // neither reaches the clew. With the defaults q is about 0.43 and each stub about 0.14.
    const float q = std::min(vect2_distance(C2, f_rail_avant), vect2_distance(C2, f_rail_arriere));
    const t_vect2 u = vect2_unit(point2d_difference(f_EmerillonDrisse, f_AncEtai));
    const t_vect2 n = plan_trigo(u);

    // Node numbers are kept in variables because the segments and anchors below refer to them, so
    // nodes can be inserted without renumbering.
    const int32_t clew = AjouterNoeudPlace(t.ecoute);
    const int32_t corne = AjouterNoeudPlace(t.corne);
    const int32_t drisse = AjouterNoeudPlace(t.drisse);
    const int32_t amure = AjouterNoeudPlace(t.amure);
    const int32_t emerillon = AjouterNoeudPlace(f_EmerillonDrisse);
    const int32_t ancEtai = AjouterNoeudPlace(f_AncEtai);
    const int32_t railArriere = AjouterNoeudPlace(f_rail_arriere);
    const int32_t railAvant = AjouterNoeudPlace(f_rail_avant);
    AjouterNoeudPlace(f_cadenes);
    AjouterNoeudPlace(vect2_add_scaled(f_cadenes, point2d_difference(f_EmerillonDrisse, f_cadenes), 0.05f));
    const int32_t traveller = AjouterNoeudPlace(f_posClewSurRail);
    AjouterNoeudPlace(f_clewDirSurLuff);
    const int32_t versArriere = AjouterNoeudPlace(
        vect2_add_scaled(f_rail_arriere, vect2_unit(point2d_difference(C2, f_rail_arriere)), q / 3));
    const int32_t versAvant = AjouterNoeudPlace(
        vect2_add_scaled(f_rail_avant, vect2_unit(point2d_difference(C2, f_rail_avant)), q / 3));
    // A short piece of deck line aft of the tack fitting, a tenth of the forestay: 0.74 for 7.4.
    const int32_t pont = AjouterNoeudPlace(vect2_add(f_AncEtai, {-F / 10, 0}));
    for (const auto& [de, vers] :
         {std::pair{drisse, emerillon}, std::pair{amure, ancEtai}, std::pair{railArriere, railAvant},
          std::pair{traveller, clew}, std::pair{railArriere, versArriere}, std::pair{railAvant, versAvant},
          std::pair{ancEtai, pont}})
        AjouterSegment(de, vers);
    // Continues the forestay direction past the swivel. With a hounds distance of 0 both nodes
    // coincide and the segment has no length.
    const t_vect2 capelage = vect2_add_scaled(f_EmerillonDrisse, u, p.f_CapelageToEmerillon);
    const int32_t capelageNoeud = AjouterNoeudPlace(capelage);
    AjouterSegment(emerillon, capelageNoeud);
    // A tick across the forestay marks the swivel, a hundredth of the forestay length to each
    // side.
    const int32_t repere = AjouterNoeudPlace(vect2_add_scaled(f_EmerillonDrisse, n, F / 100));
    AjouterSegment(repere, AjouterNoeudPlace(vect2_add_scaled(f_EmerillonDrisse, n, -F / 100)));

    // The chainplates line, dashes shrinking towards the swivel.
    if (vect2_distance_sq(f_cadenes, f_AncEtai) > kDistanceCarreeMinAncrages) {
        // Dash and gap are fractions of the whole vector from chainplates to swivel, so the
        // pattern scales with the boat.
        const t_vect2 V = point2d_difference(f_EmerillonDrisse, f_cadenes);
        t_vect2 tiret = vect2_scale(V, 0.05f);
        const t_vect2 espace = vect2_scale(V, 0.01f);
        t_vect2 P = f_cadenes;
        int32_t precedent = AjouterNoeudPlace(P);
        // The gap stays at 1% while each dash is 0.7 times the one before: 5%, 3.5%, 2.45% and so
        // on. The nine dashes add up to about 16% and the eight gaps between them to 8%, so the
        // drawing stops about a quarter of the way up.
        for (int32_t i = 0; i < 9; ++i) {
            P = vect2_add(P, tiret);
            AjouterSegment(precedent, AjouterNoeudPlace(P));
            P = vect2_add(P, espace);
            precedent = AjouterNoeudPlace(P);
            tiret = vect2_scale(tiret, 0.7f);
        }
    }

    // Anchors take their points from the mesh nodes rather than from f_tri, so they coincide with
    // what is drawn.
    const auto noeud = [this](int32_t p_indice) { return f_Noeuds.Items(p_indice); };
    PublierAncrages({{"Clew", noeud(clew)},
                     {"Tack", noeud(amure)},
                     {"HeadFwd", noeud(drisse)},
                     {"HeadAft", noeud(corne)},
                     {"HeadAnc", noeud(emerillon)},
                     {"TackAnc", noeud(ancEtai)},
                     {"TrackFwd", noeud(railAvant)},
                     {"TrackAft", noeud(railArriere)},
                     {"TrackTraveler", noeud(traveller)},
                     {"Hound", noeud(capelageNoeud)}});
    f_maillage_Ok = true;
}

} // namespace tv
