/*
 * Computes a mainsail from a detailed set of rig measurements and draws it with its mast, boom and
 * hardware marks. One table of fields drives the reading and writing of the description line, the
 * scaling and the access by property index. The setters make the geometry stale; the getters of
 * computed points go through calculer_triangulation, which runs CalculerCoins when needed and then
 * hands the mast curve and the backstay base to the base class. BuildMesh draws the stored points
 * in a fixed node order, with one colour for each cell. This kind is not placed on a support.
 */
#include "boat/positioning/tri_gv4.h"

#include "boat/positioning/tri_gv3.h"
#include "curves/courbe_cubik.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <numbers>
#include <utility>
#include <variant>
#include <vector>

namespace tv {

namespace {

// Applied when a description line is read and in the two UpdateAngle methods; the property setters
// take radians.
constexpr double kRadiansPerDegreeGv4 = std::numbers::pi / 180.0;
// Points of each estimated bend line.
constexpr int32_t kPointsCintreGv4 = 101;

// ---- the fields in the order of the description line ------------------------------------------------

using Gv4Membre =
    std::variant<float t_ptri_gV4::*, int32_t t_ptri_gV4::*, bool t_ptri_gV4::*, std::string t_ptri_gV4::*>;

// How a number is written: as it is, in degrees, or read back rounded to a whole number.
enum class Gv4Ecriture : uint8_t { nombre, degres, arrondi };

// One row of the table. The type held in membre selects how the value is read, written and found
// by index, so a field needs no other registration. ecriture, longueur and valeurManquante matter
// for floats; whole numbers use just valeurManquante, while flags and texts use none of the three.
struct Gv4Champ {
    int32_t indice = 0; // the property index; 0: no property
    Gv4Membre membre;
    Gv4Ecriture ecriture = Gv4Ecriture::nombre;
    bool longueur = false;     // multiplied when the element is scaled
    float valeurManquante = 0; // read when the line stops before it
};

// Takes float members alone, which is why ScaleParametres can look for scaled values among the
// floats.
Gv4Champ gv4_longueur(int32_t p_indice, float t_ptri_gV4::*p_membre, float p_manquante = 0) {
    return {p_indice, p_membre, Gv4Ecriture::nombre, true, p_manquante};
}

// For values that do not follow the size of the rig, or whose size is deliberately kept; longueur
// stays false.
Gv4Champ gv4_valeur(int32_t p_indice, Gv4Membre p_membre, Gv4Ecriture p_ecriture = Gv4Ecriture::nombre,
                    float p_manquante = 0) {
    return {p_indice, p_membre, p_ecriture, false, p_manquante};
}

const std::vector<Gv4Champ>& gv4_champs() {
    using P = t_ptri_gV4;
    // The row order is the order of the values in the description line, independent of the
    // property indexes: 107 follows 58, and 59 and 60 come last. Moving or inserting a row changes
    // how existing lines are read, so new rows belong at the end. The table is static and built at
    // the first call.
    static const std::vector<Gv4Champ> champs{
        gv4_longueur(1, &P::f_P),
        gv4_longueur(2, &P::f_E),
        gv4_longueur(3, &P::f_Luff2Block),
        gv4_longueur(4, &P::f_LeechMax),
        gv4_longueur(5, &P::f_Foot2Block),
        gv4_longueur(6, &P::f_BackMastToBackstay),
        gv4_longueur(7, &P::f_BackMastToBackstayAtMaxHoist),
        gv4_valeur(8, &P::f_RigType),
        // The mast width and the hardware sizes keep their values when scaled.
        gv4_valeur(9, &P::f_MastWidth),
        gv4_valeur(10, &P::f_MastConstruction),
        gv4_valeur(11, &P::f_SpreadersType),
        gv4_valeur(12, &P::f_SpreadersNumber),
        gv4_valeur(13, &P::f_JumperSpreaders),
        gv4_longueur(14, &P::f_RunnerHeight),
        gv4_longueur(15, &P::f_CheckStayHeight),
        gv4_valeur(16, &P::f_BabyStay),
        gv4_valeur(17, &P::f_BackstayAdjuster),
        gv4_longueur(18, &P::f_MastBend_PreBend75),
        gv4_longueur(19, &P::f_MastBend_PreBend50),
        gv4_longueur(20, &P::f_MastBend_PreBend25),
        gv4_longueur(21, &P::f_MastBend_WorkingBend75),
        gv4_longueur(22, &P::f_MastBend_WorkingBend50),
        gv4_longueur(23, &P::f_MastBend_WorkingBend25),
        gv4_longueur(24, &P::f_MastBend_Max),
        gv4_valeur(25, &P::f_MastRakeRd, Gv4Ecriture::degres),
        gv4_valeur(26, &P::f_Boom_ClewSlugType),
        gv4_valeur(27, &P::f_Boom_ClewCar),
        gv4_valeur(28, &P::f_Boom_NumberOfReefLines),
        gv4_valeur(29, &P::f_Boom_ReefBlocksOnBoom),
        gv4_valeur(30, &P::f_Boom_SingleLineReefing),
        gv4_valeur(31, &P::f_Boom_LuffReefAttachment),
        gv4_valeur(32, &P::f_TackPinAft),
        gv4_valeur(33, &P::f_ReefHookAft),
        gv4_valeur(34, &P::f_Reef1),
        gv4_valeur(35, &P::f_Reef2),
        gv4_valeur(36, &P::f_Reef3),
        gv4_valeur(37, &P::f_FootGrooveAft),
        gv4_valeur(38, &P::f_TackPinUp),
        gv4_valeur(39, &P::f_ReefHookUp),
        gv4_valeur(40, &P::f_BottomOfMastGate),
        gv4_valeur(41, &P::f_TopOfMastGate),
        gv4_valeur(42, &P::f_HeightOfAdditionalFeeder),
        gv4_valeur(43, &P::f_HeightOfSlideStop),
        gv4_valeur(44, &P::f_ClewPinUp),
        gv4_valeur(45, &P::f_BackOfMastToTrackStart),
        gv4_valeur(46, &P::f_HalyardShacklePinDiameter),
        gv4_valeur(47, &P::f_HalyardShackleThroatWidth),
        gv4_valeur(48, &P::f_ReefBlockAftReef1),
        gv4_valeur(49, &P::f_ReefBlockAftReef2),
        gv4_valeur(50, &P::f_ReefBlockAftReef3),
        gv4_valeur(51, &P::f_LuffHardwareType),
        gv4_valeur(52, &P::f_LuffHardwareWidth),
        gv4_valeur(53, &P::f_LuffHardwareThroat),
        gv4_valeur(54, &P::f_LuffHardwareRopeDiameter),
        gv4_valeur(55, &P::f_FootHardwareType),
        gv4_valeur(56, &P::f_FootHardwareWidth),
        gv4_valeur(57, &P::f_FootHardwareThroat),
        gv4_valeur(58, &P::f_FootHardwareRopeDiameter),
        gv4_longueur(107, &P::f_marge_Ecoute),
        gv4_longueur(108, &P::f_marge_Drisse),
        gv4_valeur(0, &P::f_NbLattes),
        gv4_longueur(110, &P::f_longueur_corne),
        gv4_valeur(111, &P::f_angle_corne, Gv4Ecriture::degres),
        gv4_valeur(112, &P::f_twist_corne, Gv4Ecriture::degres),
        gv4_valeur(113, &P::f_bome90deg, Gv4Ecriture::arrondi),
        gv4_valeur(114, &P::f_incidence, Gv4Ecriture::degres),
        gv4_valeur(0, &P::f_ModeCalculCorne),
        gv4_valeur(115, &P::f_LuffBackStayEval_LuffPercent),
        gv4_valeur(116, &P::f_LuffBackStayEval_BackstayPercent),
        gv4_longueur(117, &P::f_Dist_PtoTopMast),
        gv4_longueur(118, &P::f_SlidesOffset),
        gv4_longueur(119, &P::f_TackVertOffset),
        gv4_valeur(120, &P::f_SlidesOffsetMode, Gv4Ecriture::nombre, 1),
        gv4_longueur(59, &P::f_overrideP, -1),
        gv4_longueur(60, &P::f_overrideE, -1),
    };
    return champs;
}

template <class T> using Gv4Pointeur = T t_ptri_gV4::*;

// The member of that type at the property index, or nil.
template <class T> Gv4Pointeur<T> gv4_membre(int32_t p_indice) {
    // Rows marked 0 have no property. Without this test, index 0 would match the first of them,
    // f_NbLattes.
    if (p_indice <= 0)
        return nullptr;
    for (const Gv4Champ& champ : gv4_champs())
        if (champ.indice == p_indice) {
            // std::get_if gives null when the row holds another type. Asking for index 1 as a
            // whole number therefore finds nothing, because f_P is a float, and the caller falls
            // back to its neutral value.
            const auto* membre = std::get_if<Gv4Pointeur<T>>(&champ.membre);
            return membre != nullptr ? *membre : nullptr;
        }
    return nullptr;
}

// Commas become underscores before the escaping, so "a,b" goes out with "a_b" and the comma is
// lost when the line is read again.
std::string gv4_texte_ecrit(const std::string& p_texte) {
    std::string texte = p_texte;
    std::replace(texte.begin(), texte.end(), ',', '_');
    return escape_list_text(texte);
}

t_vect3 gv4_en3d(t_vect2 p_point) {
    return vect2_to_vect3(p_point, 0);
}

} // namespace

// ---- parameters ---------------------------------------------------------------------------------

t_ptri_gV4::t_ptri_gV4() {
    nom = "NewMainsailGeometry";
}

std::unique_ptr<t_pElt> t_ptri_gV4::get_copy() const {
    return std::make_unique<t_ptri_gV4>(*this);
}

void t_ptri_gV4::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // A text without an opening bracket is emptied, so each row takes its missing value.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    // Each row consumes one value from the front of the text, which keeps the reader in step with
    // GetLigneDescription.
    for (const Gv4Champ& champ : gv4_champs()) {
        if (const auto* reel = std::get_if<float t_ptri_gV4::*>(&champ.membre)) {
            float valeur = read_line_float(ligne, false, champ.valeurManquante);
            // A row marked degres reading 90 stores about 1.5708; a row marked arrondi reading 2.6
            // stores 3. The missing value passes through the same conversion.
            if (champ.ecriture == Gv4Ecriture::degres)
                valeur = static_cast<float>(double(valeur) * kRadiansPerDegreeGv4);
            else if (champ.ecriture == Gv4Ecriture::arrondi)
                valeur = std::round(valeur);
            this->*(*reel) = valeur;
        } else if (const auto* entier = std::get_if<int32_t t_ptri_gV4::*>(&champ.membre)) {
            this->*(*entier) = des_next_int(ligne, static_cast<int32_t>(champ.valeurManquante));
        } else if (const auto* booleen = std::get_if<bool t_ptri_gV4::*>(&champ.membre)) {
            // A missing flag reads as false; the row's valeurManquante is not consulted.
            this->*(*booleen) = read_line_bool(ligne, false, false);
        } else if (const auto* texte = std::get_if<std::string t_ptri_gV4::*>(&champ.membre)) {
            this->*(*texte) = des_next_name(ligne);
        }
    }
}

std::string t_ptri_gV4::GetLigneDescription() const {
    std::vector<std::string> valeurs;
    // Angles go back to degrees here, but arrondi values are written as stored, since their
    // rounding happens on reading.
    for (const Gv4Champ& champ : gv4_champs()) {
        if (const auto* reel = std::get_if<float t_ptri_gV4::*>(&champ.membre))
            valeurs.push_back(champ.ecriture == Gv4Ecriture::degres ? des_degrees(this->*(*reel))
                                                                    : des_number(this->*(*reel)));
        else if (const auto* entier = std::get_if<int32_t t_ptri_gV4::*>(&champ.membre))
            valeurs.push_back(std::to_string(this->*(*entier)));
        else if (const auto* booleen = std::get_if<bool t_ptri_gV4::*>(&champ.membre))
            valeurs.push_back(this->*(*booleen) ? "1" : "0");
        else if (const auto* texte = std::get_if<std::string t_ptri_gV4::*>(&champ.membre))
            valeurs.push_back(gv4_texte_ecrit(this->*(*texte)));
    }
    return des_description_line(valeurs);
}

// ---- element ----------------------------------------------------------------------------------------

t_tri_gv4::t_tri_gv4(std::unique_ptr<t_ptri_gV4> p_ptri)
    : t_triangulation(p_ptri ? std::move(p_ptri) : std::make_unique<t_ptri_gV4>()) {
    // The initialiser has already put default parameters in place of a null p_ptri.
    t_tri_gv4::ReInitFromParams(true);
    FinishCreate("GEOMAIN4", "Mainsail geometry");
    f_positionnementGlobal = false;
    // Has to come after ReInitFromParams, which resets this angle to 0.
    f_angleBo = GetpTriGv4().f_incidence;
}

t_tri_gv4::t_tri_gv4(const t_tri_gv4& p_source)
    : t_triangulation(p_source), f_polyEstimatedMastAft(p_source.f_polyEstimatedMastAft),
      f_polyEstimatedMastFwd(p_source.f_polyEstimatedMastFwd),
      f_polyEstimatedMastAft3DWithSlideOffset(p_source.f_polyEstimatedMastAft3DWithSlideOffset) {
    f_positionnementGlobal = false;
}

t_tri_gv4::~t_tri_gv4() = default;

std::unique_ptr<t_element3D> t_tri_gv4::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_tri_gv4(*this));
}

t_ptri_gV4& t_tri_gv4::GetpTriGv4() const {
    // Unchecked cast: the constructor stores no other parameter type. The result can be modified
    // even from const methods.
    return static_cast<t_ptri_gV4&>(*f_pTri);
}

std::string t_tri_gv4::LigneDescription() const {
    return GetpTriGv4().GetLigneDescription();
}

void t_tri_gv4::ScaleParametres(float p_facteur) {
    t_ptri_gV4& p = GetpTriGv4();
    // Scales the rows marked as lengths. The overrides are among them: at -1 a factor of 2 gives
    // -2, which still fails the > 0 test in BuildMesh, so an unset override stays unset.
    for (const Gv4Champ& champ : gv4_champs())
        if (const auto* reel = std::get_if<float t_ptri_gV4::*>(&champ.membre);
            reel != nullptr && champ.longueur)
            p.*(*reel) *= p_facteur;
}

// ---- values by index --------------------------------------------------------------------------------

float t_tri_gv4::GetSingleParam(int32_t p_indice) const {
    const auto membre = gv4_membre<float>(p_indice);
    // An unknown index, or one that belongs to another type, reads as 0.
    return membre != nullptr ? GetpTriGv4().*membre : 0.0f;
}

void t_tri_gv4::SetSingleParam(int32_t p_indice, float p_valeur) {
    if (const auto membre = gv4_membre<float>(p_indice))
        GetpTriGv4().*membre = p_valeur;
    // Outside the if, so the geometry becomes stale even when the index matched nothing; the other
    // three setters do the same.
    invalider3D();
}

int32_t t_tri_gv4::GetIntegerParam(int32_t p_indice) const {
    const auto membre = gv4_membre<int32_t>(p_indice);
    return membre != nullptr ? GetpTriGv4().*membre : 0;
}

void t_tri_gv4::SetIntegerParam(int32_t p_indice, int32_t p_valeur) {
    if (const auto membre = gv4_membre<int32_t>(p_indice))
        GetpTriGv4().*membre = p_valeur;
    invalider3D();
}

bool t_tri_gv4::GetBooleanParam(int32_t p_indice) const {
    const auto membre = gv4_membre<bool>(p_indice);
    // The test on the left must come first, as a null member pointer cannot be applied to an
    // object.
    return membre != nullptr && GetpTriGv4().*membre;
}

void t_tri_gv4::SetBooleanParam(int32_t p_indice, bool p_valeur) {
    if (const auto membre = gv4_membre<bool>(p_indice))
        GetpTriGv4().*membre = p_valeur;
    invalider3D();
}

std::string t_tri_gv4::GetTextParam(int32_t p_indice) const {
    const auto membre = gv4_membre<std::string>(p_indice);
    return membre != nullptr ? GetpTriGv4().*membre : std::string();
}

void t_tri_gv4::SetTextParam(int32_t p_indice, const std::string& p_valeur) {
    if (const auto membre = gv4_membre<std::string>(p_indice))
        GetpTriGv4().*membre = p_valeur;
    invalider3D();
}

// ---- computed values --------------------------------------------------------------------------------

float t_tri_gv4::GetDistLuffBackStay() {
    calculer_triangulation();
    // A flat distance: both check points lie in the plane of the mast and are not turned with the
    // boom.
    return vect2_distance(f_LuffPt, f_BackPt);
}

t_vect3 t_tri_gv4::GetAmureAvSlidesOffset() {
    calculer_triangulation();
    // This is the anchor at the mast, at the origin of the construction. f_AmureAvantSlideOffset
    // is another point, already raised by f_TackVertOffset.
    return f_AncrageAmure;
}

t_vect3 t_tri_gv4::GetDrisseAvSlidesOffset() {
    calculer_triangulation();
    return f_DrisseAvOffset;
}

t_vect2 t_tri_gv4::GetbasePatarasMat() {
    calculer_triangulation();
    return f_basePataras;
}

t_vect2 t_tri_gv4::GetPMark_BottomAft() {
    calculer_triangulation();
    return f_PMark_BottomAft;
}

t_vect2 t_tri_gv4::GetPMark_TopAft() {
    calculer_triangulation();
    return f_PMark_TopAft;
}

t_vect2 t_tri_gv4::GetPMark_TopFwd() {
    calculer_triangulation();
    return f_PMark_TopFwd;
}

t_vect2 t_tri_gv4::GetoverridePMark_TopAft() {
    calculer_triangulation();
    // Useful when f_overrideP is above 0; at -1 the point falls 1 below the tack along the mast
    // line.
    return f_overridePMark_TopAft;
}

t_vect3 t_tri_gv4::GetextBomeTop3D() {
    calculer_triangulation();
    return f_extBomeTop3D;
}

t_vect3 t_tri_gv4::GetextBomeBottom3D() {
    calculer_triangulation();
    return f_extBomeBottom3D;
}

t_vect3 t_tri_gv4::GetStartBomeBottom3d() {
    calculer_triangulation();
    return f_StartBomeBottom3d;
}

const t_polygone_2d& t_tri_gv4::GetpolyEstimatedMastAft() {
    calculer_triangulation();
    // The reference follows the element's own line, which CalculerCoins empties and refills, so a
    // caller that wants to keep the points must copy them. The same holds for the next two
    // getters.
    return f_polyEstimatedMastAft;
}

const t_polygone_2d& t_tri_gv4::GetpolyEstimatedMastFwd() {
    calculer_triangulation();
    return f_polyEstimatedMastFwd;
}

const t_polygone_3d& t_tri_gv4::GetpolyEstimatedMastAft3DWithSlideOffset() {
    calculer_triangulation();
    return f_polyEstimatedMastAft3DWithSlideOffset;
}

// ---- life cycle of the placement ----------------------------------------------------------------------

void t_tri_gv4::ReInitFromParams(bool p_recurse) {
    // CalculerCoins already turns the boom and the sail by the foot angle, so the element's own
    // angle restarts at 0.
    f_angleBo = 0;
    f_positionnementGlobal = false;
    t_triangulation::ReInitFromParams(p_recurse);
}

bool t_tri_gv4::PlacerSurSupport() {
    // Answers false without looking for a support, and the mode is forced back in case something
    // else has set it.
    f_positionnementGlobal = false;
    return false;
}

void t_tri_gv4::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    // 112 is the index of f_twist_corne in the field table and must change with it. SetSingleParam
    // also makes the corners stale.
    SetSingleParam(112, static_cast<float>(double(p_AngleTetiereDegre) * kRadiansPerDegreeGv4));
}

void t_tri_gv4::UpdateAngleBordure(float p_AngleBordureDegre) {
    const float angle = static_cast<float>(double(p_AngleBordureDegre) * kRadiansPerDegreeGv4);
    SetSingleParam(114, angle);
    // The parameter at index 114 feeds the computation, while f_angleBo is the element's separate
    // copy; both must carry the same radians.
    f_angleBo = angle;
}

void t_tri_gv4::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_ptri_gV4& p = GetpTriGv4();
    // Gives the raw parameters without computing anything; both angles are in radians.
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
}

// The two methods on dependent references are empty: this kind reports no referenced names, so
// there is none to rename.
void t_tri_gv4::GetRefElementDependants(TStringList& /*pv_noms*/, bool /*p_recurse*/,
                                        bool /*p_seulementSiVisible*/,
                                        TStringList* /*pv_nomsElementsCorrespondants*/) {}

void t_tri_gv4::SetNomRefElementDependant(int32_t /*p_indice*/, const std::string& /*p_nouveauNom*/) {}

// ---- the computation ----------------------------------------------------------------------------------

void t_tri_gv4::calculer_triangulation() {
    // The hand-over to the base class is repeated at each call, even when the corners are current;
    // only CalculerCoins depends on f_calcul_ok.
    f_polyCintreMat.vider();
    t_triangulation::f_basePataras = {0, 0, 0};
    if (!f_calcul_ok)
        CalculerCoins();
    // What the boat hands to a sail fitted on this positioning.
    f_polyCintreMat.transfererFrom(f_polyEstimatedMastAft3DWithSlideOffset);
    // The qualified name is the base class's 3D point. The plain f_basePataras is this class's
    // flat one and hides it, so the qualification is needed.
    t_triangulation::f_basePataras = gv4_en3d(f_basePataras);
    // Passes on the element's position as the frame for the mast and backstay data.
    f_repInfosMatPataras = f_position;
}

// Solves the triangle from the luff and foot up to the blocks and the maximum leech; f_P and f_E
// place the measurement marks and do not shape it. The flat points are laid out first, the boom is
// then swung, and the sail's corners are derived last.
void t_tri_gv4::CalculerCoins() {
    t_ptri_gV4& p = GetpTriGv4();
    f_valide = true;
    const double lu = p.f_Luff2Block;
    const double F = p.f_Foot2Block;
    const double L = p.f_LeechMax;
    const double s = (lu + F + L) / 2;
    // Heron's formula, kept as the squared area. Sides 12, 5 and 13 give s = 15 and e = 900. Sides
    // 10, 3 and 15 give s = 14 and e = -616, because 10 and 3 together cannot reach 15.
    const double e = s * (s - lu) * (s - F) * (s - L);
    const t_vect3 zero{0, 0, 0};
    if (e < 0) {
        // No triangle: nothing to put a sail on.
        SetTri(zero, zero, zero, zero);
        SetAncragesTri(zero, zero, zero, zero);
        f_valide = false;
        f_calcul_ok = true;
        return;
    }
    // These start at the origin so that SetTri and SetAncragesTri have defined values if an
    // exception cuts the work short.
    t_vect3 Ts = zero, Hs = zero, Kc = zero, K = zero, T3 = zero, H3 = zero, C3 = zero;
    try {
        // For sides 12, 5 and 13, h = 2 * 30 / 12 = 5 is the distance of the boom end from the
        // mast line, and a = 12 is how far below the top of the luff it sits, here level with the
        // tack.
        const double h = 2 * std::sqrt(e) / lu;
        const double a = std::sqrt(L * L - h * h);
        const float W = p.f_MastWidth;
        const t_vect2 d = vect2_unit(vect2_rotate({0, 1}, -p.f_MastRakeRd));
        // Points aft: d = (0, 1) gives u = (-1, 0). The marks on the front of the mast therefore
        // use -W.
        const t_vect2 u{-d[1], d[0]};
        const t_vect2 T{0, 0};
        const t_vect2 H = vect2_add_scaled(T, d, p.f_Luff2Block);
        T3 = gv4_en3d(T);
        H3 = gv4_en3d(H);

        // The marks on the mast, the mast head and the crane.
        f_PMark_BottomAft = T;
        f_PMark_BottomFwd = vect2_add_scaled(T, u, -W);
        f_PMark_TopAft = vect2_add_scaled(T, d, p.f_P);
        f_PMark_TopFwd = vect2_add_scaled(f_PMark_TopAft, u, -W);
        f_overridePMark_TopAft = vect2_add_scaled(T, d, p.f_overrideP);
        f_overridePMark_TopFwd = vect2_add_scaled(f_overridePMark_TopAft, u, -W);
        // The mast head is measured from the top of f_Luff2Block, not from the P mark.
        f_basePotence = vect2_add_scaled(T, d, p.f_Luff2Block + p.f_Dist_PtoTopMast);
        f_MastHead_Fwd = vect2_add_scaled(f_basePotence, u, -W);
        f_extPotence = vect2_add_scaled(f_basePotence, u, p.f_BackMastToBackstayAtMaxHoist);
        // The sail's head sits below the block by the halyard margin; H itself stays as the rig's
        // anchor.
        const t_vect2 G = vect2_add_scaled(H, d, -p.f_marge_Drisse);
        f_TackPin = vect2_add_scaled(vect2_add_scaled(T, d, p.f_TackPinUp), u, p.f_TackPinAft);
        f_ReefHook = vect2_add_scaled(vect2_add_scaled(T, d, p.f_ReefHookUp), u, p.f_ReefHookAft);

        // The boom and its marks.
        const t_vect2 C =
            vect2_add_scaled(vect2_add_scaled(H, d, static_cast<float>(-a)), u, static_cast<float>(h));
        const t_vect2 pb = vect2_unit(vect2_sub(T, C));
        // Quarter turn of the boom direction. For a boom going straight aft, pb = (-1, 0) gives q
        // = (0, -1), so q points down from the boom and -q points up.
        const t_vect2 q{-pb[1], pb[0]};
        const t_vect2 E1 = vect2_add_scaled(T, pb, p.f_E);
        const t_vect2 E2 = vect2_add_scaled(T, pb, p.f_overrideE);
        // Follows the line of the boom, so a boom end above or below the tack also raises or
        // lowers the backstay base.
        f_basePataras = vect2_add_scaled(T, pb, p.f_BackMastToBackstay);
        f_BackPt = vect2_add_scaled(f_basePataras, vect2_sub(f_basePataras, f_extPotence),
                                    p.f_LuffBackStayEval_BackstayPercent);

        // The estimated mast: its aft face, its front face and the sail's luff aft of the track.
        const t_vect2 corde = vect2_sub(T, H);
        // The normal is the chord turned forward, so a positive bend pushes the middle of the mast
        // towards the bow.
        t_courbe_cubik cintre(T3, H3, {corde[1], -corde[0], 0});
        // The depth is given relative to the chord: a bend of 0.12 at mid height on a luff of 12
        // is passed as 0.01.
        cintre.SetVa(p.f_MastBend_PreBend50 / vect2_length(corde));
        cintre.SetPo(0.5f);
        // The bends at 75 and 25 are passed as ratios to the middle one, for example 0.09 / 0.12 =
        // 0.75. The test avoids dividing by a middle bend near zero; in that case the other two
        // bends are ignored and the curve keeps its own shape.
        if (std::fabs(p.f_MastBend_PreBend50) > kPreBendMinGv4) {
            cintre.SetC2(p.f_MastBend_PreBend75 / p.f_MastBend_PreBend50);
            cintre.SetC1(p.f_MastBend_PreBend25 / p.f_MastBend_PreBend50);
        }
        f_polyEstimatedMastAft.vider();
        f_polyEstimatedMastFwd.vider();
        f_polyEstimatedMastAft3DWithSlideOffset.vider();
        // Dividing by the count less one makes the parameter run from 0 to 1 with both ends
        // included. The front face and the sail's luff are the aft face shifted along u, square to
        // the straight mast and not to the local curve.
        for (int32_t i = 0; i < kPointsCintreGv4; ++i) {
            const t_vect2 point = vect3_to_vect2(cintre.Point_a(float(i) / float(kPointsCintreGv4 - 1)));
            f_polyEstimatedMastAft.Ajouter(point);
            f_polyEstimatedMastFwd.Ajouter(vect2_add_scaled(point, u, -W));
            f_polyEstimatedMastAft3DWithSlideOffset.ajouter(
                gv4_en3d(vect2_add_scaled(point, u, p.f_SlidesOffset)));
        }
        // Taken on the finished aft face using its developed length, so the loop above must have
        // run.
        f_LuffPt = f_polyEstimatedMastAft.PointaRel(p.f_LuffBackStayEval_LuffPercent,
                                                    f_polyEstimatedMastAft.longueur_dev(), false);

        // The boom outline, the sheet car and the sail's clew, then the boom's swing about the luff.
        const float demi = W / 2;
        C3 = gv4_en3d(C);
        f_extBomeTop3D = C3;
        f_extBomeBottom3D = gv4_en3d(vect2_add_scaled(C, q, demi));
        f_EMarkTop3D = gv4_en3d(E1);
        f_EMarkBottom3D = gv4_en3d(vect2_add_scaled(E1, q, demi));
        f_overrideEMarkTop3D = gv4_en3d(E2);
        f_overrideEMarkBottom3D = gv4_en3d(vect2_add_scaled(E2, q, demi));
        f_StartBomeBottom3d = gv4_en3d(vect2_add_scaled(T, q, demi));
        f_PosChariotEcouteSurBome = gv4_en3d(vect2_add_scaled(C, pb, -p.f_marge_Ecoute));
        // The clew shares the car's position along the boom but is raised by f_ClewPinUp, on the
        // side opposite to q.
        Kc = gv4_en3d(vect2_add_scaled(vect2_add_scaled(C, q, -p.f_ClewPinUp), pb, -p.f_marge_Ecoute));
        const t_vect3 R = vect3_unit(vect3_sub(T3, H3));
        // Everything carried by the boom has to be in this list, or it would stay in the centre
        // plane while the rest swings. The backstay points are left out because they do not turn
        // with the boom. The axis passes through the tack, so distances from it are kept.
        for (t_vect3* point : {&C3, &f_extBomeTop3D, &f_extBomeBottom3D, &f_EMarkTop3D, &f_EMarkBottom3D,
                               &f_overrideEMarkTop3D, &f_overrideEMarkBottom3D, &f_StartBomeBottom3d,
                               &f_PosChariotEcouteSurBome, &Kc})
            *point = vect3_rotate_axis(T3, R, *point, p.f_incidence);

        f_AncrageAmure = T3;
        f_AmureAvantSlideOffset = gv4_en3d(vect2_add_scaled(T, d, p.f_TackVertOffset));
        f_DrisseAvOffset = gv4_en3d(G);
        // Here W is the mast width, so the luff axis is passed as R. It uses the unswung points T
        // and G, as mainsail_slides_offset applies the rotation itself.
        mainsail_slides_offset({T, G, u, R, p.f_SlidesOffset, p.f_SlidesOffsetMode, p.f_incidence,
                                p.f_twist_corne, p.f_TackVertOffset},
                               Ts, Hs);
        K = head_point_converting_once(Ts, Hs, Kc, p.f_longueur_corne, p.f_angle_corne, p.f_twist_corne,
                                       p.f_ModeCalculCorne);
    } catch (const std::exception&) {
        ShowMessage(std::string(kMessageCalculGrandVoile));
    }
    SetTri(Ts, Hs, Kc, K);
    // The anchors take the boom end after its swing, but without the margin and the pin height
    // that the sail's clew has.
    SetAncragesTri(T3, H3, C3, K);
    // Impossible measurements give corners that are not numbers: no sail is fitted onto them.
    InvaliderSiCoinsNonFinis();
    f_calcul_ok = true;
}

// ---- mesh ---------------------------------------------------------------------------------------------

void t_tri_gv4::BuildMesh() {
    ViderMaillage();
    f_positionnementGlobal = false;
    GetTriangle();
    const t_triangle& t = f_tri;
    // Size of the small corner marks: a twentieth of the foot, so 0.25 for a foot of 5. The floor
    // of 0.01 keeps them from shrinking to nothing when the corners coincide.
    const float m = std::max(vect3_distance(t.ecoute, t.amure) / 20, 0.01f);
    // Goes a distance m from p_de in the direction from p_a to p_b.
    const auto vers = [m](t_vect3 p_de, t_vect3 p_a, t_vect3 p_b) {
        return vect3_add_scaled(p_de, vect3_unit(vect3_sub(p_a, p_b)), m);
    };
    // The cells below use positions in this list as node numbers. A dropped entry would still
    // compile, as std::array fills the end with zero points, but it would shift the numbers after
    // it.
    const std::array<t_vect3, 35> points{
        t.ecoute,
        t.drisse,
        gv4_en3d(f_basePotence),
        gv4_en3d(f_extPotence),
        gv4_en3d(f_basePataras),
        f_extBomeTop3D,
        t.amure,
        vers(t.amure, t.amure, t.ecoute),
        vers(t.amure, t.amure, t.drisse),
        gv4_en3d(f_LuffPt),
        gv4_en3d(f_BackPt),
        f_ancragesTri.drisse,
        gv4_en3d(f_PMark_TopFwd),
        f_AncrageAmure,
        f_DrisseAvOffset,
        vers(t.drisse, t.drisse, t.amure),
        vers(t.drisse, t.drisse, t.ecoute),
        vers(t.drisse, t.amure, t.ecoute),
        gv4_en3d(f_PMark_TopAft),
        gv4_en3d(f_PMark_BottomFwd),
        f_extBomeBottom3D,
        f_EMarkTop3D,
        f_EMarkBottom3D,
        f_StartBomeBottom3d,
        gv4_en3d(f_MastHead_Fwd),
        gv4_en3d(f_TackPin),
        gv4_en3d(f_ReefHook),
        f_AmureAvantSlideOffset,
        f_PosChariotEcouteSurBome,
        vers(t.ecoute, t.ecoute, t.amure),
        vers(t.ecoute, t.ecoute, t.drisse),
        gv4_en3d(f_overridePMark_TopFwd),
        gv4_en3d(f_overridePMark_TopAft),
        f_overrideEMarkTop3D,
        f_overrideEMarkBottom3D,
    };
    for (const t_vect3& point : points)
        Allouer_Noeud(point);
    // The mast nodes come after the fixed ones, so their numbers are collected here instead of
    // being written out below.
    std::vector<int32_t> arriere;
    std::vector<int32_t> avant;
    for (int32_t i = 0; i < f_polyEstimatedMastAft.GetCount(); ++i)
        arriere.push_back(Allouer_Noeud(gv4_en3d(f_polyEstimatedMastAft.Items(i))));
    for (int32_t i = 0; i < f_polyEstimatedMastFwd.GetCount(); ++i)
        avant.push_back(Allouer_Noeud(gv4_en3d(f_polyEstimatedMastFwd.Items(i))));

    const t_coul4Byte element{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
    // Each channel is pushed to the extreme away from the element's colour: 200 becomes 0 and 50
    // becomes 255. sature goes to the nearer extreme, so 200 becomes 255 and 50 becomes 0.
    const auto contraste = [](uint8_t p_c) { return uint8_t(p_c >= 128 ? 0 : 255); };
    const auto sature = [](uint8_t p_c) { return uint8_t(p_c >= 128 ? 255 : 0); };
    const t_coul4Byte contrast{contraste(element[0]), contraste(element[1]), contraste(element[2]),
                               element[3]};
    const t_coul4Byte satur{sature(element[0]), sature(element[1]), sature(element[2]), sature(element[3])};
    t_liste_coul4Byte& couleurs = GetListeCoulAmbiantesMailles();
    // Cells and colours are matched by order, so cells are added through this helper to keep the
    // two lists in step.
    const auto tracer = [&](const std::vector<int32_t>& p_noeuds, t_coul4Byte p_couleur) {
        Allouer_maille(p_noeuds);
        couleurs.ajouter(p_couleur);
    };
    // The cell that starts and ends with node 13 is the closed outline of the boom; the last two
    // join the tack anchor to the tack pin and to the reef hook.
    for (const auto& maille :
         {std::vector<int32_t>{28, 0, 5}, std::vector<int32_t>{14, 2, 3, 4}, std::vector<int32_t>{1, 14},
          std::vector<int32_t>{7, 6, 8}, std::vector<int32_t>{15, 1, 16}, std::vector<int32_t>{29, 0, 30},
          std::vector<int32_t>{6, 27, 13}, std::vector<int32_t>{13, 21, 5, 20, 22, 23, 13},
          std::vector<int32_t>{13, 25}, std::vector<int32_t>{13, 26}})
        tracer(maille, element);
    const t_ptri_gV4& p = GetpTriGv4();
    // An override of 0 or below counts as not given, which covers the -1 set by a line that stops
    // before it.
    if (p.f_overrideP > 0)
        tracer({31, 32}, contrast);
    if (p.f_overrideE > 0)
        tracer({33, 34}, contrast);
    // Measurement bands across the mast at the P mark and at the tack, and across the boom at the
    // E mark.
    for (const auto& bande :
         {std::vector<int32_t>{18, 12}, std::vector<int32_t>{19, 13}, std::vector<int32_t>{21, 22}})
        tracer(bande, satur);
    if (p.f_LuffBackStayEval_LuffPercent > kBackstayEvalPercentMin ||
        p.f_LuffBackStayEval_BackstayPercent > kBackstayEvalPercentMin)
        tracer({9, 10}, element);
    tracer(arriere, element);
    tracer(avant, element);
    // Closes the top of the mast between its two faces. The test is needed because back() on an
    // empty vector is undefined.
    if (!arriere.empty() && !avant.empty())
        tracer({arriere.back(), avant.back()}, element);

    ViderAncragesInduits();
    // f_valide is read after GetTriangle, so a failed triangle publishes no anchors and leaves the
    // list emptied just above.
    if (f_valide) {
        const t_mat44 identite = mat44_identity();
        for (const auto& [nom, point] :
             {std::pair{"Clew", t.ecoute}, std::pair{"Tack", t.amure}, std::pair{"HeadFwd", t.drisse},
              std::pair{"HeadAft", t.corne}, std::pair{"BackStayPt", gv4_en3d(f_BackPt)},
              std::pair{"LuffPt", gv4_en3d(f_LuffPt)}})
            AjouterAncrageInduit(nom, point, identite);
    }
    f_maillage_Ok = true;
}

} // namespace tv
