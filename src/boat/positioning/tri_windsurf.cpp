/*
 * Places a windsurf sail from a few lengths and angles kept in a parameter object, then draws it
 * and publishes its anchors. A description line or SetParam fills the parameters; a query or a
 * mesh build on stale corners runs calculer_triangulation, which derives the corners, the anchor
 * points and the wishbone point together. Placement goes through the base class, but both
 * constructors and PlacerSurSupport clear the global flag that the base class sets, so the element
 * keeps its own position and angles.
 */
#include "boat/positioning/tri_windsurf.h"

#include "boat/positioning/tri_gv3.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"

#include <array>
#include <exception>
#include <numbers>
#include <utility>

namespace tv {

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_windsurf::t_ptri_windsurf() {
    nom = "NewWindsurfGeometry";
}

std::unique_ptr<t_pElt> t_ptri_windsurf::get_copy() const {
    return std::make_unique<t_ptri_windsurf>(*this);
}

void t_ptri_windsurf::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket the emptied text makes every reader fall back, so all the
    // lengths, angles and the mode become 0 instead of keeping their previous values.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_longueur_corne = des_next_float(ligne);
    f_angle_corne = des_next_degrees(ligne);
    f_twist_corne = des_next_degrees(ligne);
    f_MastChordLength = des_next_float(ligne);
    f_ClewToMastChord = des_next_float(ligne);
    f_ClewHeightOnMastChord = des_next_float(ligne);
    f_incidence = des_next_degrees(ligne);
    // A line without a mode counts as mode 0, although a new object starts at 1, so its head angle
    // and twist are converted at the first computation.
    f_ModeCalculCorne = des_next_int(ligne, 0);
}

std::string t_ptri_windsurf::GetLigneDescription() const {
    // Values are read back by position alone, so this order must match
    // DES_InitFromLigneDescription.
    return des_description_line({des_number(f_longueur_corne), des_degrees(f_angle_corne),
                                 des_degrees(f_twist_corne), des_number(f_MastChordLength),
                                 des_number(f_ClewToMastChord), des_number(f_ClewHeightOnMastChord),
                                 des_degrees(f_incidence), std::to_string(f_ModeCalculCorne)});
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_windsurf::t_tri_windsurf(std::unique_ptr<t_ptri_windsurf> p_ptri)
    : t_triangulation(p_ptri ? std::move(p_ptri) : std::make_unique<t_ptri_windsurf>()) {
    t_tri_windsurf::ReInitFromParams(true);
    FinishCreate("TRIWINDSURF", "Windsurf geometry");
    f_positionnementGlobal = false;
    // Assigned after ReInitFromParams, which resets f_angleBo to 0 and would otherwise wipe it.
    f_angleBo = GetpTriWindsurf().f_incidence;
}

t_tri_windsurf::t_tri_windsurf(const t_tri_windsurf& p_source)
    : t_triangulation(p_source), f_WishPt(p_source.f_WishPt) {
    // The base copy constructor switches global placement on, so it has to be cleared again here.
    f_positionnementGlobal = false;
}

t_tri_windsurf::~t_tri_windsurf() = default;

std::unique_ptr<t_element3D> t_tri_windsurf::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_windsurf(*this));
}

t_ptri_windsurf& t_tri_windsurf::GetpTriWindsurf() const {
    // The cast is unchecked. It holds because the constructor accepts only this parameter class
    // and get_copy on the parameters preserves it.
    return static_cast<t_ptri_windsurf&>(*f_pTri);
}

std::string t_tri_windsurf::LigneDescription() const {
    return GetpTriWindsurf().GetLigneDescription();
}

void t_tri_windsurf::ScaleParametres(float p_facteur) {
    t_ptri_windsurf& p = GetpTriWindsurf();
    // Lengths only: a factor of 2 takes a chord of 4.55 to 9.1, while the angles and the mode stay
    // as they are.
    for (float* longueur :
         {&p.f_longueur_corne, &p.f_MastChordLength, &p.f_ClewToMastChord, &p.f_ClewHeightOnMastChord})
        *longueur *= p_facteur;
}

namespace {

float* windsurf_field(t_ptri_windsurf& p, int32_t p_indice) {
    switch (p_indice) {
    case t_tri_windsurf::Longueur_corne:
        return &p.f_longueur_corne;
    case t_tri_windsurf::Angle_corne:
        return &p.f_angle_corne;
    case t_tri_windsurf::Twist_corne:
        return &p.f_twist_corne;
    case t_tri_windsurf::MastChordLength:
        return &p.f_MastChordLength;
    case t_tri_windsurf::ClewToMastChord:
        return &p.f_ClewToMastChord;
    case t_tri_windsurf::ClewHeightOnMastChord:
        return &p.f_ClewHeightOnMastChord;
    case t_tri_windsurf::incidence:
        return &p.f_incidence;
    default:
        return nullptr;
    }
}

} // namespace

float t_tri_windsurf::GetParam(int32_t p_indice) const {
    const float* champ = windsurf_field(GetpTriWindsurf(), p_indice);
    return champ != nullptr ? *champ : 0.0f;
}

void t_tri_windsurf::SetParam(int32_t p_indice, float p_valeur) {
    if (float* champ = windsurf_field(GetpTriWindsurf(), p_indice))
        *champ = p_valeur;
    invalider3D();
}

void t_tri_windsurf::ReInitFromParams(bool p_recurse) {
    // Cleared before the base call because initPosition turns the element by f_angleBo.
    f_angleBo = 0;
    t_triangulation::ReInitFromParams(p_recurse);
}

bool t_tri_windsurf::PlacerSurSupport() {
    // With the flag cleared, the initPosition that follows a false result leaves out the scene's
    // frame.
    f_positionnementGlobal = false;
    return false;
}

void t_tri_windsurf::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    SetParam(Angle_corne, static_cast<float>(double(p_AngleTetiereDegre) * std::numbers::pi / 180.0));
}

void t_tri_windsurf::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_ptri_windsurf& p = GetpTriWindsurf();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
}

void t_tri_windsurf::calculer_triangulation() {
    if (f_calcul_ok)
        return;
    t_ptri_windsurf& p = GetpTriWindsurf();
    const t_vect3 A{0, 0, 0};
    t_vect3 B{0, 0, 0}, C{0, 0, 0}, K{0, 0, 0};
    try {
        B = {0, p.f_MastChordLength, 0};
        // Aft is negative x: with the default values the clew is at (-1.75, 1.5, 0) and the
        // wishbone point at (0, 1.5, 0).
        C = {-p.f_ClewToMastChord, p.f_ClewHeightOnMastChord, 0};
        f_WishPt = {0, p.f_ClewHeightOnMastChord, 0};
        // Angle, twist and mode are passed by reference, so in mode 0 this call rewrites the
        // parameters themselves.
        K = head_point_converting_once(A, B, C, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);
    } catch (const std::exception&) {
        ShowMessage(std::string(kMessageCalculGrandVoile));
    }
    SetTri(A, B, C, K);
    SetAncragesTri(A, B, C, K);
    // Set before the check below, which can only clear it.
    f_valide = true;
    InvaliderSiCoinsNonFinis();
    f_calcul_ok = true;
}

void t_tri_windsurf::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    GetTriangle();
    const t_triangle& t = f_tri;
    const auto vers = [](t_vect3 p_de, t_vect3 p_vers) {
        // The tick leads away from p_vers, by a tenth of the side: at a head of (0, 4.55, 0) with
        // the tack at the origin it ends at y 5.005.
        return vect3_add_scaled(p_de, vect3_sub(p_de, p_vers), 0.1f);
    };
    for (const t_vect3& point :
         {t.ecoute, t.drisse, t.amure, vers(t.ecoute, t.amure), vers(t.ecoute, t.drisse),
          vers(t.drisse, t.ecoute), vers(t.drisse, t.amure), vers(t.amure, t.ecoute), vers(t.amure, t.drisse),
          f_WishPt, t.amure, t.ecoute, t.drisse})
        Allouer_Noeud(point);
    // The pairs are node numbers in the order allocated above: 0 to 2 are the corners, 3 to 8 the
    // tick ends, 9 the wishbone point and 10 to 12 the corners again. Changing that order means
    // changing these pairs.
    for (const auto& maille : std::array<std::array<int32_t, 2>, 9>{
             {{0, 3}, {0, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {9, 10}, {9, 11}, {9, 12}}})
        Allouer_maille(maille);
    // Emptied before the test, so an invalid positioning does not keep the anchors of an earlier
    // build.
    ViderAncragesInduits();
    if (f_valide) {
        const t_mat44 identite = mat44_identity();
        for (const auto& [nom, point] :
             {std::pair{"Clew", t.ecoute}, std::pair{"Tack", t.amure}, std::pair{"HeadFwd", t.drisse},
              std::pair{"HeadAft", t.corne}, std::pair{"WishPt", f_WishPt}})
            AjouterAncrageInduit(nom, point, identite);
    }
    f_maillage_Ok = true;
}

} // namespace tv
