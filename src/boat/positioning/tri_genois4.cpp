/*
 * Places a genoa from sail-plan measurements by drawing it flat in the fore-triangle plane, with
 * the head twist as a last turn about the forestay. The parameter object reads and writes the
 * description line, and the element hands out pointers into it by index, so edits reach the values
 * that calculer_triangulation uses. That method fills the corners, sheeting points and anchors,
 * and does nothing while f_calcul_ok is set. GetPosEcouteSurRail and BuildMesh call GetTriangle
 * before they read the stored points.
 */
#include "boat/positioning/tri_genois4.h"

#include "boat/positioning/headsail_plane.h"
#include "foundation/intersections.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tv {

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_genois4::t_ptri_genois4() {
    nom = "NewGenoaGeometry";
}

std::unique_ptr<t_pElt> t_ptri_genois4::get_copy() const {
    return std::make_unique<t_ptri_genois4>(*this);
}

// The values carry no names, so this order must stay the same as in GetLigneDescription. A short
// line does not keep the constructor's defaults: f_angleTireMode, 1 in a new object, becomes 0
// when its value is missing.
void t_ptri_genois4::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket the text is emptied, so that the reads below find nothing instead
    // of picking up stray values.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_I = des_next_float(ligne);
    f_J = des_next_float(ligne);
    f_LuffMax = des_next_float(ligne);
    // Percent in the line, a fraction in memory: 1.2 is stored as 0.012.
    f_MargeLuff = des_next_float(ligne) / 100.0f;
    f_Sangle = des_next_float(ligne);
    f_Estrope = des_next_float(ligne);
    f_TackSet = des_next_float(ligne);
    f_R1 = des_next_float(ligne);
    f_R2 = des_next_float(ligne);
    f_D1 = des_next_float(ligne);
    f_D2 = des_next_float(ligne);
    f_HeightClewPt = des_next_float(ligne);
    f_LP = des_next_float(ligne);
    f_AngleTire = des_next_float(ligne) / 100.0f;
    f_Quete = des_next_degrees(ligne);
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_incidence = des_next_degrees(ligne);
    f_RefSupport = des_next_name(ligne);
    f_SheerlineHeightDiff = des_next_float(ligne);
    f_refMesureTrackIsDeck = des_next_int(ligne, 0);
    f_trackExt = des_next_float(ligne);
    f_angleTireMode = des_next_int(ligne, 0);
    f_ModeCalculCorne = des_next_int(ligne, 0);
    f_LuffTapeOffset = des_next_float(ligne);
}

std::string t_ptri_genois4::GetLigneDescription() const {
    return des_description_line({des_number(f_I),
                                 des_number(f_J),
                                 des_number(f_LuffMax),
                                 des_number(f_MargeLuff * 100.0f),
                                 des_number(f_Sangle),
                                 des_number(f_Estrope),
                                 des_number(f_TackSet),
                                 des_number(f_R1),
                                 des_number(f_R2),
                                 des_number(f_D1),
                                 des_number(f_D2),
                                 des_number(f_HeightClewPt),
                                 des_number(f_LP),
                                 des_number(f_AngleTire * 100.0f),
                                 des_degrees(f_Quete),
                                 des_number(f_longueur_corne),
                                 des_degrees(f_angle_corne),
                                 des_degrees(f_twist_corne),
                                 des_degrees(f_incidence),
                                 escape_list_text(f_RefSupport),
                                 des_number(f_SheerlineHeightDiff),
                                 std::to_string(f_refMesureTrackIsDeck),
                                 des_number(f_trackExt),
                                 std::to_string(f_angleTireMode),
                                 std::to_string(f_ModeCalculCorne),
                                 des_number(f_LuffTapeOffset)});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_genois4::t_tri_genois4(std::unique_ptr<t_ptri_genois4> p_ptri_genois4)
    : t_tri_voileAvant(p_ptri_genois4 ? std::move(p_ptri_genois4) : std::make_unique<t_ptri_genois4>()) {
    f_positionnementGlobal = false;
    t_tri_genois4::ReInitFromParams(true);
    FinishCreate("GEOGENOA4", "Genoa geometry");
    f_angleBo = GetpTriGenois4().f_incidence;
}

// The results are copied by name, so a new field must be added to this list; left out, it would
// start from its in-class default in the copy.
t_tri_genois4::t_tri_genois4(const t_tri_genois4& p_source)
    : t_tri_voileAvant(p_source), f_origine(p_source.f_origine), f_MastFoot(p_source.f_MastFoot),
      f_MastHead(p_source.f_MastHead), f_amureBrute(p_source.f_amureBrute),
      f_DrisseBrute(p_source.f_DrisseBrute), f_DrisseNet(p_source.f_DrisseNet), f_posRav(p_source.f_posRav),
      f_posRap(p_source.f_posRap), f_posClewSurRail(p_source.f_posClewSurRail),
      f_clewDirSurLuff(p_source.f_clewDirSurLuff),
      f_AmureAvantLuffTapeOffset(p_source.f_AmureAvantLuffTapeOffset),
      f_DrisseAvantLuffTapeOffset(p_source.f_DrisseAvantLuffTapeOffset),
      f_WaterLineBack(p_source.f_WaterLineBack), f_WaterLineFront(p_source.f_WaterLineFront),
      f_PosEcouteSurRail(p_source.f_PosEcouteSurRail) {
    f_positionnementGlobal = false;
}

t_tri_genois4::~t_tri_genois4() = default;

std::unique_ptr<t_element3D> t_tri_genois4::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_genois4(*this));
}

t_ptri_genois4& t_tri_genois4::GetpTriGenois4() const {
    return static_cast<t_ptri_genois4&>(*f_pTri);
}

std::string* t_tri_genois4::RefSupport() const {
    return &GetpTriGenois4().f_RefSupport;
}

std::string t_tri_genois4::LigneDescription() const {
    return GetpTriGenois4().GetLigneDescription();
}

// Gives the address of the live value in its stored unit: a fraction for MargeLuff and AngleTire,
// radians for the angles. Indexes 21 and 23 are whole numbers and belong to ChampEntier;
// f_ModeCalculCorne has no index in either method.
float* t_tri_genois4::ChampReel(int32_t p_indice) const {
    t_ptri_genois4& p = GetpTriGenois4();
    switch (p_indice) {
    case I:
        return &p.f_I;
    case J:
        return &p.f_J;
    case LuffMax:
        return &p.f_LuffMax;
    case MargeLuff:
        return &p.f_MargeLuff;
    case Sangle:
        return &p.f_Sangle;
    case Estrope:
        return &p.f_Estrope;
    case TackSet:
        return &p.f_TackSet;
    case R1:
        return &p.f_R1;
    case R2:
        return &p.f_R2;
    case D1:
        return &p.f_D1;
    case D2:
        return &p.f_D2;
    case HeightClewPt:
        return &p.f_HeightClewPt;
    case LP:
        return &p.f_LP;
    case AngleTire:
        return &p.f_AngleTire;
    case Quete:
        return &p.f_Quete;
    case Longueur_corne:
        return &p.f_longueur_corne;
    case Angle_corne:
        return &p.f_angle_corne;
    case Twist_corne:
        return &p.f_twist_corne;
    case incidence:
        return &p.f_incidence;
    case SheerlineHeightDiff:
        return &p.f_SheerlineHeightDiff;
    case trackExt:
        return &p.f_trackExt;
    case LuffTapeOffset:
        return &p.f_LuffTapeOffset;
    default:
        return nullptr;
    }
}

int32_t* t_tri_genois4::ChampEntier(int32_t p_indice) const {
    t_ptri_genois4& p = GetpTriGenois4();
    switch (p_indice) {
    case refMesureTrackIsDeck:
        return &p.f_refMesureTrackIsDeck;
    case angleTireMode:
        return &p.f_angleTireMode;
    default:
        return nullptr;
    }
}

t_tri_voileAvant::t_indicesTetiere t_tri_genois4::IndicesTetiere() const {
    return {Longueur_corne, Angle_corne, Twist_corne, incidence};
}

// MargeLuff and AngleTire are fractions and the rake and head values are angles, so they must stay
// out of this list.
std::vector<int32_t> t_tri_genois4::IndicesLongueurs() const {
    return {Longueur_corne,
            I,
            J,
            SheerlineHeightDiff,
            LuffMax,
            Sangle,
            Estrope,
            TackSet,
            R1,
            R2,
            D1,
            D2,
            HeightClewPt,
            LP,
            LuffTapeOffset,
            trackExt};
}

float t_tri_genois4::GetPosEcouteSurRail() {
    GetTriangle();
    return f_PosEcouteSurRail;
}

void t_tri_genois4::ReInitFromParams(bool p_recurse) {
    f_angleBo = GetpTriGenois4().f_incidence;
    t_triangulation::ReInitFromParams(p_recurse);
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_genois4::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_genois4& p = GetpTriGenois4();
    f_valide = true;
    f_origine = {0, 0};
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0};
    try {
        // The mast foot lies J aft of the origin and the sheer difference below it: the defaults
        // give (-4, -0.15), and with no rake a mast head at (-4, 11.65).
        f_MastFoot = point2d_difference(f_origine, {p.f_J, p.f_SheerlineHeightDiff});
        f_MastHead = vect2_add(f_MastFoot, {-std::tan(p.f_Quete) * p.f_I, p.f_I});
        // u runs up the forestay and n is its perpendicular on the aft side. Luff points are
        // distances along u; the LP and the track ends are set off along n.
        const t_vect2 u = vect2_unit(point2d_difference(f_MastHead, f_origine));
        const t_vect2 n = plan_trigo(u);
        const auto surEtai = [&](float p_distance) { return vect2_add_scaled(f_origine, u, p_distance); };
        const float luffNet = (1 - p.f_MargeLuff) * p.f_LuffMax;
        // Stations along the forestay with the defaults: tack point 0.3, sail tack 0.34 after
        // strap and pennant, highest head point 12.3, net head 0.3 + 0.988 * 12 = 12.156, sail
        // head 12.116 below its strap.
        f_amureBrute = surEtai(p.f_TackSet);
        const t_vect2 T0 = surEtai(p.f_TackSet + p.f_Sangle + p.f_Estrope);
        f_DrisseBrute = surEtai(p.f_TackSet + p.f_LuffMax);
        f_DrisseNet = surEtai(luffNet + p.f_TackSet);
        const t_vect2 H0 = surEtai(luffNet + p.f_TackSet - p.f_Sangle);

        // The track ends from their distances to the base point and to the highest head point.
        const bool depuisPont = p.f_refMesureTrackIsDeck != 0;
        const t_vect2 B = depuisPont ? f_origine : f_amureBrute;
        // The base length has to start from the same point as R1 and R2: 12.3 from the origin or
        // 12 from the tack point by default.
        const double a = depuisPont ? double(p.f_LuffMax) + p.f_TackSet : double(p.f_LuffMax);
        const auto finRail = [&](double p_R, double p_D) {
            // Law of cosines, with x the foot of the perpendicular on the forestay. For a = 12, R1
            // = 5 and D1 = 11.3 it is 41.31 / 24 = 1.72, and y is then about 4.69.
            const double x = (a * a + p_R * p_R - p_D * p_D) / (2 * a);
            // Lengths that cannot close a triangle make the root's argument negative. Nothing is
            // thrown: y is not a number, and that value travels on until the corners are checked
            // at the end.
            const double y = std::sqrt(p_R * p_R - x * x);
            return vect2_add_scaled(vect2_add_scaled(B, u, static_cast<float>(x)), n, static_cast<float>(y));
        };
        f_posRav = finRail(p.f_R1, p.f_D1);
        f_posRap = finRail(p.f_R2, p.f_D2);

        const float Lt = vect2_distance(f_posRap, f_posRav);
        // Track ends that nearly coincide give no usable direction, so the line from the tack
        // point to the aft end stands in for the track.
        const t_vect2 t = vect2_unit(Lt < kTrackEndsSameLength ? point2d_difference(f_posRap, f_amureBrute)
                                                               : point2d_difference(f_posRap, f_posRav));
        // The clew is where two lines cross: one parallel to the forestay, LP aft of it, and one
        // parallel to the track, HeightClewPt above it. If they do not cross, the clew falls back
        // to the origin.
        t_vect2 C2 = f_origine;
        if (!vect2_line_vectors_intersection(vect2_add_scaled(f_origine, n, p.f_LP), u,
                                             vect2_add_scaled(f_posRav, plan_horaire(t), p.f_HeightClewPt), t,
                                             C2))
            C2 = f_origine;

        // With the mode on, k runs from the sail's tack to its head: 0.34 + 11.776 * 0.4 = 5.05
        // along the forestay. With it off, k runs along the maximum luff: 0.3 + 12 * 0.4 = 5.1.
        const float vise = p.f_angleTireMode != 0
                               ? p.f_TackSet + p.f_Sangle + p.f_Estrope +
                                     (luffNet - 2 * p.f_Sangle - p.f_Estrope) * p.f_AngleTire
                               : p.f_TackSet + p.f_LuffMax * p.f_AngleTire;
        f_clewDirSurLuff = surEtai(vise);
        t_vect2 traveller{0, 0};
        // The sheet is the line from its aim through the clew, carried on to the line of the
        // track; the crossing is not held between the track ends.
        if (vect2_line_vectors_intersection(f_clewDirSurLuff, point2d_difference(C2, f_clewDirSurLuff),
                                            f_posRav, t, traveller))
            f_posClewSurRail = traveller;
        // A signed distance from the front end over the track plus its extension: 3 along a track
        // of 2 with an extension of 2 gives 0.75, and a car ahead of the front end gives a
        // negative value. Coinciding ends give 0 rather than a division by almost nothing.
        f_PosEcouteSurRail =
            Lt >= kTrackEndsSameLength
                ? vect2_dot(t, point2d_difference(f_posClewSurRail, f_posRav)) / (Lt + p.f_trackExt)
                : 0.0f;

        f_AmureAvantLuffTapeOffset = T0;
        f_DrisseAvantLuffTapeOffset = H0;
        T = vect2_to_vect3(vect2_add_scaled(T0, n, p.f_LuffTapeOffset), 0);
        C = vect2_to_vect3(C2, 0);
        const t_vect3 axe = vect2_to_vect3(vect2_unit(point2d_difference(f_DrisseBrute, f_amureBrute)), 0);
        // The twist turns the head about the forestay, so it moves H only when a luff tape offset
        // holds it away from that axis.
        H = vect3_rotate_axis(vect2_to_vect3(f_amureBrute, 0), axe,
                              vect2_to_vect3(vect2_add_scaled(H0, n, p.f_LuffTapeOffset), 0),
                              p.f_twist_corne);
        K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);

        // The deck line, a tenth longer at both ends.
        const float X = std::min({f_posRap[0], f_MastHead[0], f_MastFoot[0]});
        const t_vect2 arriere{X, f_MastFoot[1]};
        const t_vect2 avant{f_origine[0], f_MastFoot[1]};
        const t_vect2 d = point2d_difference(avant, arriere);
        // d is the whole deck line, so a line from -7 to 0 is drawn from -7.7 to 0.7.
        f_WaterLineBack = vect2_add_scaled(arriere, d, -0.1f);
        f_WaterLineFront = vect2_add_scaled(avant, d, 0.1f);
    } catch (const std::exception&) {
        // T, H, C and K keep what they held when the exception came, zero for those not yet
        // reached, and the calls below still run with them.
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    SetAncragesTri(vect2_to_vect3(f_origine, 0), vect2_to_vect3(f_DrisseBrute, 0),
                   vect2_to_vect3(f_posClewSurRail, 0), K);
    InvaliderSiCoinsNonFinis();
    // Set after a failure too, so that the same bad input is not worked through again at each
    // request.
    f_calcul_ok = true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_genois4::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    GetTriangle();
    const t_triangle& tri = f_tri;
    const t_vect3 C = tri.ecoute;
    const t_vect3 H = tri.drisse;
    const t_vect3 T = tri.amure;
    // Segments name nodes by the order in which they are added: 0 to 3 are the corners, 4 to 13
    // the construction points, 14 to 17 the leech and foot marks, 18 to 21 the deck line and the
    // luff ends before the offset. A node inserted among them would make the pairs join the wrong
    // points.
    for (const t_vect3& point : {C, tri.corne, H, T})
        AjouterNoeudPlace(point);
    for (const t_vect2& point : {f_origine, f_MastFoot, f_MastHead, f_amureBrute, f_DrisseBrute, f_DrisseNet,
                                 f_posRav, f_posRap, f_posClewSurRail, f_clewDirSurLuff})
        AjouterNoeudPlace(point);
    const t_vect3 chute = vect3_scale(vect3_sub(C, H), 1.0f / 14.0f);
    const t_vect3 bordure = vect3_scale(vect3_sub(C, T), 0.1f);
    for (const t_vect3& point :
         {vect3_add(C, chute), vect3_sub(chute, H), vect3_add(C, bordure), vect3_sub(bordure, T)})
        AjouterNoeudPlace(point);
    for (const t_vect2& point :
         {f_WaterLineBack, f_WaterLineFront, f_AmureAvantLuffTapeOffset, f_DrisseAvantLuffTapeOffset})
        AjouterNoeudPlace(point);
    for (const auto& [de, vers] : {std::pair{4, 8}, std::pair{4, 5}, std::pair{5, 6}, std::pair{10, 11},
                                   std::pair{12, 0}, std::pair{3, 17}, std::pair{0, 16}, std::pair{2, 15},
                                   std::pair{0, 14}, std::pair{18, 19}, std::pair{3, 20}, std::pair{2, 21}})
        AjouterSegment(de, vers);

    // The track's extension beyond its aft end, with a tick across the end.
    const t_vect2 w = point2d_difference(f_posRap, f_posRav);
    const float extension = GetpTriGenois4().f_trackExt;
    // The length test keeps vect2_unit from being given a track without direction.
    if (extension > 0 && vect2_length(w) > kTrackEndsSameLength) {
        const t_vect2 travers = plan_trigo(w);
        const int32_t tick = AjouterNoeudPlace(vect2_add_scaled(f_posRap, travers, 0.05f));
        AjouterSegment(tick, AjouterNoeudPlace(vect2_add_scaled(f_posRap, travers, -0.05f)));
        // Node 11 is f_posRap, so the extension starts at the track's own aft end, where the tick
        // stands.
        AjouterSegment(11, AjouterNoeudPlace(vect2_add_scaled(f_posRap, vect2_unit(w), extension)));
    }
    PublierAncrages({{"Clew", C}, {"Tack", T}, {"HeadFwd", H}, {"HeadAft", tri.corne}});
    f_maillage_Ok = true;
}

} // namespace tv
