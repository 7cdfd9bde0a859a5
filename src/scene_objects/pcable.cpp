/*
 * Turns the description lines of a cable into its parameters, copies them and writes them back as
 * text. The description is consumed from left to right: small helpers take one value at a time off
 * the front of a string that shrinks as it goes, so the sequence of the reads is the format
 * itself. DES_InitFromLigneDescription and cable_description_line must therefore keep the same
 * order, and a value added to one needs the same place in the other. The cable's own anchors
 * travel apart, through read_anchor_groups into five lists matched by index, and out again through
 * cable_anchors_line.
 */
#include "scene_objects/pcable.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "scene/des_vocabulary.h"

#include <algorithm>

namespace tv {

namespace {

// The section area is written in m² and kept in mm², the torsional constant in m⁴ and kept in
// 1e-10 m⁴.
constexpr double kMm2PerM2 = 1e6;
constexpr double kTorsionPerM4 = 1e10;
constexpr int32_t kDefaultGaussPoints = 5;

// Takes a double so that a value divided by a unit factor reaches the text without being rounded
// to float first.
std::string number(double p_valeur) {
    return float_to_text(p_valeur);
}

// A name of a description list, trimmed and upper-cased.
std::string next_name(std::string& pv_ligne) {
    return ascii_upper(trim_text(read_list_text(pv_ligne)));
}

// Shortens the line by the value read, so two calls in one expression would depend on their
// evaluation order; the callers use separate statements or a short-circuit.
int32_t next_int(std::string& pv_ligne, int32_t p_defaut) {
    return read_line_int_opt(pv_ligne, false, p_defaut, false);
}

float next_float(std::string& pv_ligne, float p_defaut) {
    return read_line_float(pv_ligne, false, p_defaut);
}

// A value written in another unit: read as a double, so that the unit change gives back the float
// that was written.
float next_scaled(std::string& pv_ligne, double p_facteur) {
    int32_t erreur = 0;
    // With the area factor, "0.00007854" m² becomes 78.54 mm². An unreadable value, or a product
    // outside the range of float, gives 0 instead of an undefined conversion.
    const double valeur = text_to_float_checked(next_token(pv_ligne), 0.0, erreur) * p_facteur;
    return erreur == 0 && fits_float(valeur) ? static_cast<float>(valeur) : 0.0f;
}

// The rest of an anchor group starts with another value (not the group's closing bracket).
bool group_goes_on(std::string& pv_ligne) {
    // The trim changes the caller's line: leading blanks must go before the first character can be
    // compared with the bracket.
    pv_ligne = trim_text(pv_ligne);
    return !pv_ligne.empty() && pv_ligne.front() != ')';
}

uint8_t byte_of(int32_t p_valeur) {
    // Keeps the low eight bits and does not clamp: 300 gives 44 and -1 gives 255.
    return static_cast<uint8_t>(p_valeur & 0xFF);
}

// Appends one entry to each of the five anchor lists per group, which keeps their indices in step.
// Nothing is cleared here, so the groups of a continuation line add to those already read.
void read_anchor_groups(t_pCable& p, std::string& pv_ligne) {
    // Counted before the loop because the reads below eat the line.
    const int32_t groupes = count_open_parentheses(pv_ligne);
    for (int32_t i = 0; i < groupes; ++i) {
        if (!skip_to_open_bracket(pv_ligne))
            break;
        const std::string nom = next_name(pv_ligne);
        const float x = next_float(pv_ligne, 0.0f);
        const float y = next_float(pv_ligne, 0.0f);
        const float z = next_float(pv_ligne, 0.0f);
        // The flag is read only if the group has not ended; a group of four values leaves it
        // false. Testing first keeps the read from running on into the next group.
        const bool inverse = group_goes_on(pv_ligne) && next_int(pv_ligne, 0) == 1;
        // A group that stops after the reversed flag takes the cable's colour.
        // "(A,1.5,0,0,0,0,255,0,0,255)" goes on instead: its sixth value, 0, says the marker has
        // its own colour, and 255,0,0,255 is that colour.
        bool couleurCable = true;
        t_coul4Byte couleur{0, 0, 0, 0};
        if (group_goes_on(pv_ligne)) {
            couleurCable = read_line_bool(pv_ligne, false, false);
            for (uint8_t& octet : couleur)
                octet = byte_of(next_int(pv_ligne, 0));
        }
        p.listePoints.ajouter({x, y, z});
        p.listeNoms.Add(nom);
        p.listeRefPointsInverse.ajouter(inverse);
        p.listeCouleursDefault.ajouter(couleurCable);
        p.listeCouleurs.ajouter(couleur);
    }
}

std::string reference_text(std::string p_reference) {
    // The separators are lost for good: "12,5;B" is written "12_5_B" and reads back that way.
    std::replace(p_reference.begin(), p_reference.end(), ',', '_');
    std::replace(p_reference.begin(), p_reference.end(), ';', '_');
    return p_reference;
}

const std::string& entry_or_empty(const TStringList& p_liste, int32_t p_indice) {
    // Static, so that the reference returned for an index out of range stays valid after the call.
    static const std::string kVide;
    return p_indice >= 0 && p_indice < p_liste.GetCount() ? p_liste[p_indice] : kVide;
}

} // namespace

t_pCable::t_pCable() {
    teinte = {50, 50, 50};
    // Both lists start with two entries, a start and an end, so a new cable is written with an
    // intermediate count of 0.
    f_listeRefPt.Add("");
    f_listeRefPt.Add("");
    f_listeRefInternePt.Add("");
    f_listeRefInternePt.Add("");
}

t_pCable::~t_pCable() = default;

// Assignment is deleted and get_copy comes through here, so a new field must be added to this
// list; one left out would silently take its initial value in the copy.
t_pCable::t_pCable(const t_pCable& p_source)
    : t_pElt(p_source), f_listePts(p_source.f_listePts), f_listeRefPt(p_source.f_listeRefPt),
      f_listeRefInternePt(p_source.f_listeRefInternePt), f_internalPointSize(p_source.f_internalPointSize),
      listePoints(p_source.listePoints), listeNoms(p_source.listeNoms),
      listeRefPointsInverse(p_source.listeRefPointsInverse), listeCouleurs(p_source.listeCouleurs),
      listeCouleursDefault(p_source.listeCouleursDefault), f_diametreSection(p_source.f_diametreSection),
      f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_SubElementNumber(p_source.f_SubElementNumber),
      f_GenerateTrackOnCable(p_source.f_GenerateTrackOnCable),
      f_StructureSectionArea(p_source.f_StructureSectionArea),
      f_StructureTorsionalConstant(p_source.f_StructureTorsionalConstant),
      f_StructureYoungModulusGpa(p_source.f_StructureYoungModulusGpa),
      f_StructureShearModulusGpa(p_source.f_StructureShearModulusGpa),
      f_StructurePoissonRatio(p_source.f_StructurePoissonRatio),
      f_StructureMassDensity(p_source.f_StructureMassDensity),
      f_StructureCableStiffnessN(p_source.f_StructureCableStiffnessN),
      f_StructureCableRotationStiffnessNm(p_source.f_StructureCableRotationStiffnessNm),
      f_StructureCableMinBreakingLoadN(p_source.f_StructureCableMinBreakingLoadN),
      f_StructureMasseLineaire(p_source.f_StructureMasseLineaire),
      f_StructureCableType(p_source.f_StructureCableType),
      f_StructureSolverMode(p_source.f_StructureSolverMode),
      f_StructureCalculateDragCd0(p_source.f_StructureCalculateDragCd0),
      f_StructureCalculateDragNGauss(p_source.f_StructureCalculateDragNGauss),
      f_StructureTrimmingMode(p_source.f_StructureTrimmingMode),
      f_StructureTrimmingInitialStressN(p_source.f_StructureTrimmingInitialStressN),
      f_StructureTrimmingInitialDeltaL(p_source.f_StructureTrimmingInitialDeltaL),
      f_StructureCableReference(p_source.f_StructureCableReference), f_IQ_System(p_source.f_IQ_System),
      f_IQ_TargetLength(p_source.f_IQ_TargetLength) {}

std::unique_ptr<t_pElt> t_pCable::get_copy() const {
    return std::make_unique<t_pCable>(*this);
}

void t_pCable::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pCable::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

bool t_pCable::CableIsLink() const {
    // Type 3 answers true here and in CableIsWeld, so the two are not exclusive. One intermediate
    // point makes three references, and then both answer false whatever the type.
    return f_listeRefPt.GetCount() == 2 && (f_StructureCableType == 1 || f_StructureCableType == 3);
}

bool t_pCable::CableIsWeld() const {
    return f_listeRefPt.GetCount() == 2 && (f_StructureCableType == 2 || f_StructureCableType == 3);
}

bool t_pCable::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                 bool& pv_continuation) {
    // The common parameters come first: a keyword the base class accepts does not reach the
    // switch. False tells the caller that neither level knew the keyword.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_ancragesinduits: {
        // A closing '/' announces that more groups follow on the next line, which
        // read_anchor_groups will append to these.
        pv_continuation = last_non_blank_char(pv_ligne) == '/';
        // The helpers shorten a std::string, so they work on a copy and pv_ligne itself is not
        // advanced.
        std::string groupes(pv_ligne);
        read_anchor_groups(*this, groupes);
        return true;
    }
    case t_parametre::pa_tailleancragesinduits:
        f_internalPointSize = read_line_float(pv_ligne, true, 0.0f);
        return true;
    default:
        return false;
    }
}

void t_pCable::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without a bracket the line counts as empty and each field gets its fallback: two empty
    // references, one sub-element, no target length.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_listeRefPt.Clear();
    f_listeRefInternePt.Clear();
    // Both ends and their anchors stand before the intermediates in the text, but the end belongs
    // last in the lists, so it waits in a local. "(A, B, a, b, 1, C, c" gives the references A, C,
    // B and the anchors a, c, b.
    const std::string debut = next_name(ligne);
    const std::string fin = next_name(ligne);
    const std::string ancreDebut = next_name(ligne);
    const std::string ancreFin = next_name(ligne);
    f_listeRefPt.Add(debut);
    f_listeRefInternePt.Add(ancreDebut);
    const int32_t intermediaires = next_int(ligne, 0);
    // The count never runs past the pairs the line holds.
    for (int32_t i = 0; i < intermediaires && des_list_has_values(ligne); ++i) {
        // A pair that takes nothing off the line would repeat until the announced count ran out;
        // the unchanged length ends the loop.
        const size_t avant = ligne.size();
        f_listeRefPt.Add(next_name(ligne));
        f_listeRefInternePt.Add(next_name(ligne));
        if (ligne.size() == avant)
            break;
    }
    f_listeRefPt.Add(fin);
    f_listeRefInternePt.Add(ancreFin);

    f_ExcludedFromTrimmingPreProcess = next_int(ligne, 0) == 1;
    // Zero and negative counts are raised to 1.
    f_SubElementNumber = std::max(next_int(ligne, 0), 1);
    f_GenerateTrackOnCable = next_int(ligne, 0) == 1;
    f_StructureSectionArea = next_scaled(ligne, kMm2PerM2);
    f_StructureTorsionalConstant = next_scaled(ligne, kTorsionPerM4);
    f_StructureYoungModulusGpa = next_float(ligne, 0.0f);
    f_StructureShearModulusGpa = next_float(ligne, 0.0f);
    f_StructurePoissonRatio = next_float(ligne, 0.0f);
    f_StructureMassDensity = next_float(ligne, 0.0f);
    f_diametreSection = next_float(ligne, 0.0f);
    f_StructureCableStiffnessN = next_float(ligne, 0.0f);
    f_StructureMasseLineaire = next_float(ligne, 0.0f);
    f_StructureTrimmingMode = next_int(ligne, 0);
    f_StructureTrimmingInitialStressN = next_float(ligne, 0.0f);
    f_StructureTrimmingInitialDeltaL = next_float(ligne, 0.0f);
    // Read without next_name, so the reference keeps its case, as does the IQ system below.
    f_StructureCableReference = read_list_text(ligne);
    f_StructureCableType = next_int(ligne, 0);
    f_IQ_System = read_list_text(ligne);
    // The fallback differs from 0 so that a missing value means no target instead of a target of
    // zero length.
    f_IQ_TargetLength = next_float(ligne, kCableNoTargetLength);
    f_StructureSolverMode = next_int(ligne, 0);
    f_StructureCalculateDragCd0 = next_float(ligne, 0.0f);
    f_StructureCalculateDragNGauss = next_int(ligne, kDefaultGaussPoints);
    f_StructureCableMinBreakingLoadN = next_float(ligne, 0.0f);
    // A missing value reads as 0 here, not as the 2.5e7 a newly built cable starts with.
    f_StructureCableRotationStiffnessNm = next_float(ligne, 0.0f);
}

// The points set the number of groups. Shorter companion lists are tolerated: a missing name is
// written empty, a missing reversed flag as false, and a missing colour flag as the cable's
// colour.
std::string cable_anchors_line(const t_pCable& p) {
    std::string ligne = "ancragesinduits=";
    for (int32_t i = 0; i < p.listePoints.GetCount(); ++i) {
        const t_vect3 point = p.listePoints.Items(i);
        const bool inverse = i < p.listeRefPointsInverse.GetCount() && p.listeRefPointsInverse.GET_valeur(i);
        ligne += "(" + escape_list_text(entry_or_empty(p.listeNoms, i)) + "," + number(point[0]) + "," +
                 number(point[1]) + "," + number(point[2]) + "," + bool_to_text(inverse);
        const bool couleurCable =
            i >= p.listeCouleursDefault.GetCount() || p.listeCouleursDefault.GET_valeur(i);
        // The colour is written only when it is the marker's own; the reader takes a group that
        // ends early as using the cable's colour.
        if (!couleurCable) {
            // A marker flagged as having its own colour but without an entry gets the cable's tint
            // and alpha.
            const t_coul4Byte couleur = i < p.listeCouleurs.GetCount()
                                            ? p.listeCouleurs.get_element(i)
                                            : t_coul4Byte{p.teinte.R, p.teinte.G, p.teinte.B, p.alpha};
            ligne += ",0";
            for (uint8_t octet : couleur)
                ligne += "," + int_to_padded_text(octet, -1);
        }
        ligne += ")";
    }
    return ligne;
}

std::string cable_description_line(const t_pCable& p) {
    const int32_t n = p.f_listeRefPt.GetCount();
    std::string ligne = "description=(";
    // A single reference is written as both start and end. With none, three commas still hold the
    // four empty places, so the values behind them keep their positions.
    if (n > 0)
        ligne += escape_list_text(p.f_listeRefPt[0]) + ", " + escape_list_text(p.f_listeRefPt[n - 1]) + ", " +
                 escape_list_text(entry_or_empty(p.f_listeRefInternePt, 0)) + ", " +
                 escape_list_text(entry_or_empty(p.f_listeRefInternePt, n - 1));
    else
        ligne += ", , , ";
    // Gives -1 for one reference and -2 for none; the reader's loop takes both as no
    // intermediates.
    ligne += ", " + std::to_string(n - 2);
    // Index 0 and index n - 1 are already written: with four references, only 1 and 2 follow here.
    for (int32_t u = 1; u <= n - 2; ++u)
        ligne += ", " + escape_list_text(p.f_listeRefPt[u]) + ", " +
                 escape_list_text(entry_or_empty(p.f_listeRefInternePt, u));
    ligne += ", " + bool_to_text(p.f_ExcludedFromTrimmingPreProcess) + ", " +
             std::to_string(p.f_SubElementNumber) + ", " + bool_to_text(p.f_GenerateTrackOnCable);
    // The sequence must match the reads at the end of DES_InitFromLigneDescription. The cast to
    // double comes before the division, so that 78.54 mm² is divided by 1e6 in double precision
    // and next_scaled can give the same float back.
    for (const std::string& valeur : {number(double(p.f_StructureSectionArea) / kMm2PerM2),
                                      number(double(p.f_StructureTorsionalConstant) / kTorsionPerM4),
                                      number(p.f_StructureYoungModulusGpa),
                                      number(p.f_StructureShearModulusGpa),
                                      number(p.f_StructurePoissonRatio),
                                      number(p.f_StructureMassDensity),
                                      number(p.f_diametreSection),
                                      number(p.f_StructureCableStiffnessN),
                                      number(p.f_StructureMasseLineaire),
                                      std::to_string(p.f_StructureTrimmingMode),
                                      number(p.f_StructureTrimmingInitialStressN),
                                      number(p.f_StructureTrimmingInitialDeltaL),
                                      escape_list_text(reference_text(p.f_StructureCableReference)),
                                      std::to_string(p.f_StructureCableType),
                                      escape_list_text(p.f_IQ_System),
                                      number(p.f_IQ_TargetLength),
                                      std::to_string(p.f_StructureSolverMode),
                                      number(p.f_StructureCalculateDragCd0),
                                      std::to_string(p.f_StructureCalculateDragNGauss),
                                      number(p.f_StructureCableMinBreakingLoadN),
                                      number(p.f_StructureCableRotationStiffnessNm)})
        ligne += "," + valeur;
    return ligne + ")";
}

} // namespace tv
