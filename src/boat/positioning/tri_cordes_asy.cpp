/*
 * Solves the tack, head and clew of an asymmetric headsail from the three chords of its attachment
 * triangle, places the result on another element when the parameters name one, and draws it. The
 * parameter class holds the inputs and converts them to and from a description line; the element
 * class reaches them through GetpTriCordesAsy. calculer_triangulation fills f_tri and
 * f_ancragesTri and then sets f_calcul_ok. PlacerSurSupport and BuildMesh both call GetTriangle
 * before they read those results, so that order must be kept.
 */
#include "boat/positioning/tri_cordes_asy.h"

#include "boat/positioning/headsail_plane.h"
#include "boat/positioning/support_triangu.h"
#include "boat/positioning/tri_ancrages.h"
#include "boat/positioning/tri_cordes.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/text_utils.h"

#include <cmath>
#include <exception>
#include <utility>

namespace tv {

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_cordesAsy::t_ptri_cordesAsy() {
    nom = "NewAsyChordGeometry";
}

std::unique_ptr<t_pElt> t_ptri_cordesAsy::get_copy() const {
    return std::make_unique<t_ptri_cordesAsy>(*this);
}

void t_ptri_cordesAsy::DES_InitFromLigneDescription(std::string_view p_ligne) {
    read_chord_description_values(*this, p_ligne);
}

std::string t_ptri_cordesAsy::GetLigneDescription() const {
    return chord_description_line(*this);
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_CordesAsy::t_tri_CordesAsy(std::unique_ptr<t_ptri_cordesAsy> p_ptri_cordesAsy)
    : t_tri_voileAvant(p_ptri_cordesAsy ? std::move(p_ptri_cordesAsy)
                                        : std::make_unique<t_ptri_cordesAsy>()) {
    // A null argument has already been replaced by default parameters, so the calls below can
    // dereference f_pTri.
    f_positionnementGlobal = false;
    t_tri_CordesAsy::ReInitFromParams(true);
    FinishCreate("GEOCHORDASY", "AsyChord geometry");
    f_angleBo = GetpTriCordesAsy().f_incidence;
}

t_tri_CordesAsy::t_tri_CordesAsy(const t_tri_CordesAsy& p_source) : t_tri_voileAvant(p_source) {
    f_positionnementGlobal = p_source.f_positionnementGlobal;
}

t_tri_CordesAsy::~t_tri_CordesAsy() = default;

std::unique_ptr<t_element3D> t_tri_CordesAsy::get_copy() const {
    // make_unique cannot reach the protected copy constructor, hence the plain new. A derived
    // class needs its own override, or it would be copied as this type.
    return std::unique_ptr<t_element3D>(new t_tri_CordesAsy(*this));
}

t_ptri_cordesAsy& t_tri_CordesAsy::GetpTriCordesAsy() const {
    // The downcast is unchecked and relies on the constructor taking or creating this parameter
    // type only. The reference is writable although the method is const, which lets RefSupport and
    // ChampReel hand out pointers for editing.
    return static_cast<t_ptri_cordesAsy&>(*f_pTri);
}

std::string* t_tri_CordesAsy::RefSupport() const {
    return &GetpTriCordesAsy().f_RefSupport;
}

std::string t_tri_CordesAsy::LigneDescription() const {
    return GetpTriCordesAsy().GetLigneDescription();
}

float* t_tri_CordesAsy::ChampReel(int32_t p_indice) const {
    t_ptri_cordesAsy& p = GetpTriCordesAsy();
    switch (p_indice) {
    case CordeGu:
        return &p.f_Gu;
    case CordeCh:
        return &p.f_Ch;
    case CordeBo:
        return &p.f_Bo;
    case Longueur_corne:
        return &p.f_longueur_corne;
    case Angle_corne:
        return &p.f_angle_corne;
    case Twist_corne:
        return &p.f_twist_corne;
    case Incidence:
        return &p.f_incidence;
    case MargeAmure:
        return &p.f_marge_Amure;
    case MargeDrisse:
        return &p.f_marge_Drisse;
    case MargeEcoute:
        return &p.f_marge_Ecoute;
    case DirEcoute:
        return &p.f_dirEcoute;
    case TwistEcoute:
        return &p.f_twistEcoute;
    default:
        // Reached for an index that names no float value; callers have to test for null before
        // writing.
        return nullptr;
    }
}

t_tri_voileAvant::t_indicesTetiere t_tri_CordesAsy::IndicesTetiere() const {
    return {Longueur_corne, Angle_corne, Twist_corne, Incidence};
}

std::vector<int32_t> t_tri_CordesAsy::IndicesLongueurs() const {
    // Lengths only: the angles are left out, and so is DirEcoute, which is a share of the luff and
    // has no unit.
    return {Longueur_corne, CordeGu, CordeCh, CordeBo, MargeAmure, MargeDrisse, MargeEcoute};
}

std::string t_tri_CordesAsy::MessageEchec() const {
    const t_ptri_cordesAsy& p = GetpTriCordesAsy();
    return chord_failure_text("Asy chord geometry calculation error; invalid input.",
                              {p.f_Gu, p.f_Ch, p.f_Bo, p.f_marge_Amure, p.f_marge_Drisse, p.f_marge_Ecoute,
                               p.f_dirEcoute, p.f_angle_corne, p.f_longueur_corne, p.f_twist_corne});
}

void t_tri_CordesAsy::ReInitFromParams(bool p_recurse) {
    // Both fields are refreshed before the base method runs, so that it already finds the current
    // foot angle and placement mode.
    f_angleBo = GetpTriCordesAsy().f_incidence;
    f_positionnementGlobal = !GetpTriCordesAsy().f_RefSupport.empty();
    t_triangulation::ReInitFromParams(p_recurse);
}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_CordesAsy::calculer_triangulation() {
    // Results are kept while f_calcul_ok is set. Writing a parameter through a ChampReel pointer
    // does not clear it by itself.
    if (f_calcul_ok)
        return;
    t_ptri_cordesAsy& p = GetpTriCordesAsy();
    f_valide = true;
    const t_vect2 TA{0, 0};
    t_vect2 HA{0, 0};
    const t_vect2 CA{-p.f_Bo, 0};
    t_vect3 T{0, 0, 0}, H{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0};
    try {
        // Heron: the halyard point's height over the foot and its offset along it.
        const double gu = p.f_Gu;
        // With the default chords 3.4, 10 and 9.5, h is about 9.496 and l about 3.134.
        const double h = plan_hauteur_heron(p.f_Bo, gu, p.f_Ch);
        const double l2 = gu * gu - h * h;
        // Rounding can leave l2 slightly below zero when the luff stands square to the foot, and
        // its root would not be a number; small values therefore count as zero.
        const double l = l2 < kHeadAboveTackOffsetSq ? 0.0 : std::sqrt(l2);
        // Heron gives only the size of the offset, so both sides are tried. The default chords
        // give leeches of 9.5 aft and about 11.53 forward, and aft wins. With Ch at 11 the angle
        // at the tack is obtuse and the forward point, about (1.388, 9.903), fits.
        const t_vect2 arriere{static_cast<float>(-l), static_cast<float>(h)};
        const t_vect2 avant{static_cast<float>(l), static_cast<float>(h)};
        // The one whose leech comes nearer the leech chord; the aft one on a tie.
        HA = std::fabs(vect2_distance(avant, CA) - p.f_Ch) < std::fabs(vect2_distance(arriere, CA) - p.f_Ch)
                 ? avant
                 : arriere;
        // The unit vector points up the luff, so the tack margin is added and the head margin
        // subtracted. With the default chords and both margins at 0.1, T is about (-0.031, 0.095)
        // and H about (-3.102, 9.401).
        const t_vect2 u = vect2_unit(point2d_difference(HA, TA));
        T = vect2_to_vect3(vect2_add_scaled(TA, u, p.f_marge_Amure), 0);
        H = vect2_to_vect3(vect2_add_scaled(HA, u, -p.f_marge_Drisse), 0);
        // Runs from head down to tack, the same sense as the axes in PlacerSurSupport; reversing
        // it would reverse the turn it defines.
        t_vect3 guindant = vect3_sub(T, H);
        vect3_normalize(guindant);
        C = ComputeClewFromAttachment(vect2_to_vect3(CA, 0), T, H, p.f_twistEcoute, p.f_marge_Ecoute,
                                      p.f_dirEcoute, guindant);
        // Comes last because it needs the final T, H and C.
        K = head_point_converting_once(T, H, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);
    } catch (const std::exception&) {
        // Corners found before the exception keep their values and the others stay at the origin;
        // they are still stored below.
        SignalerEchec();
    }
    SetTri(T, H, C, K);
    SetAncragesTri(vect2_to_vect3(TA, 0), vect2_to_vect3(HA, 0), vect2_to_vect3(CA, 0), K);
    // Corners that are not numbers raise no exception, so they are caught here, after SetTri has
    // stored them.
    InvaliderSiCoinsNonFinis();
    // Set after a failure too, so that the same bad input is not solved again at the next call.
    f_calcul_ok = true;
}

// ---- placement on a support -----------------------------------------------------------------------

bool t_tri_CordesAsy::PlacerSurSupport() {
    const t_ptri_cordesAsy& p = GetpTriCordesAsy();
    f_positionnementGlobal = !p.f_RefSupport.empty();
    if (!f_positionnementGlobal)
        return false;
    // Called for its effect: the anchors and corners read below must be up to date.
    GetTriangle();
    t_SupportTriangu* support = SupportReference();
    if (support == nullptr)
        return false;
    const std::string type = ascii_upper(p.f_RefTypeVoile);
    // Tested first, so a type text holding both "MAINSAIL" and "GENOA" is placed as a mainsail.
    if (type.find("MAINSAIL") != std::string::npos) {
        t_vect3 guindant = vect3_sub(f_ancragesTri.amure, f_ancragesTri.drisse);
        vect3_normalize(guindant);
        // The tack fitting is the origin and the luff passes through it, so turning about this
        // axis leaves the luff where it is and swings the clew.
        f_position =
            mat44_multiply(PlacementGrandVoileSurSupport(*support), mat44_axis_angle(guindant, f_angleBo));
        return true;
    }
    if (type.find("GENOA") != std::string::npos || type.find("ASY") != std::string::npos) {
        t_mat44 placement = mat44_identity();
        // On failure the method leaves before f_position is written.
        if (!PlacementGenoisSurSupport(*support, vect3_to_vect2(f_ancragesTri.amure),
                                       vect3_to_vect2(f_ancragesTri.drisse), p.f_Gu, placement))
            return false;
        t_vect3 guindant = vect3_sub(f_tri.amure, f_tri.drisse);
        vect3_normalize(guindant);
        f_position = mat44_multiply(placement, mat44_axis_angle(guindant, f_angleBo));
    }
    return true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_CordesAsy::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = !GetpTriCordesAsy().f_RefSupport.empty();
    GetTriangle();
    // The order fixes the node numbers used below: 0 clew, 1 aft head, 2 forward head, 3 tack, 4
    // tack fitting, 5 halyard point, 6 sheet point.
    for (const t_vect3& point : {f_tri.ecoute, f_tri.corne, f_tri.drisse, f_tri.amure, f_ancragesTri.amure,
                                 f_ancragesTri.drisse, f_ancragesTri.ecoute})
        AjouterNoeudPlace(point);
    Allouer_maille(std::vector<int32_t>{0, 1, 2, 3, 0});
    // Each sail corner is joined to its own attachment: clew 0 to 6, head 2 to 5, tack 3 to 4.
    for (const auto& [de, vers] : {std::pair{0, 6}, std::pair{2, 5}, std::pair{3, 4}})
        AjouterSegment(de, vers);
    const auto noeud = [this](int32_t p_indice) { return f_Noeuds.Items(p_indice); };
    PublierAncrages({{"Clew", noeud(0)}, {"Tack", noeud(3)}, {"HeadFwd", noeud(2)}, {"HeadAft", noeud(1)}});
    f_maillage_Ok = true;
}

} // namespace tv
