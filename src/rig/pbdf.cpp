/*
 * Reads and writes the long list of values that describes a t_pBdf, and supplies its defaults, its
 * copy and its mean linear mass. DES_InitFromLigneDescription takes values off the front of a
 * string one by one, and bdf_description_line puts them out in the same order. Values are known
 * only by their position, so a field added or moved on one side must be added or moved on the
 * other. The section table sits in the middle of the list, with its thicknesses further on, after
 * the axis values. Angles and section areas are converted on reading and converted back on
 * writing.
 */
#include "rig/pbdf.h"

#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "scene/des_vocabulary.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Angles are stored in radians and written in degrees: 90 in the line is stored as about 1.5708.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Section areas and second moments are written in these units of the stored ones.
constexpr double kSectionScale = 1e6;
// Read defaults of a section group's barycentre: far away, not given.
constexpr float kBarycentreNotGiven = 1e10f;

// The readers of the description list: each takes the next value, or the default when it is
// missing or unreadable.
float next_float(std::string& pv_ligne, float p_defaut) {
    return read_line_float(pv_ligne, false, p_defaut);
}

double next_double(std::string& pv_ligne, double p_defaut) {
    // The stiffnesses are read as double because a float keeps only about seven significant
    // digits. An error code other than 0 gives the default.
    int32_t erreur = 0;
    const double valeur = text_to_float_checked(next_token(pv_ligne), p_defaut, erreur);
    return erreur == 0 ? valeur : p_defaut;
}

int32_t next_int(std::string& pv_ligne, int32_t p_defaut) {
    return read_line_int_opt(pv_ligne, false, p_defaut, false);
}

std::string next_text(std::string& pv_ligne) {
    return trim_text(read_list_text(pv_ligne));
}

std::string number(double p_valeur) {
    return float_to_text(p_valeur);
}

} // namespace

t_pBdf::t_pBdf() {
    teinte = {50, 50, 50};
    // A new object starts with one section that repeats its own stiffnesses, so the table is not
    // empty before a description is read.
    t_sectionProperties section;
    section.Sec_ES = f_ES;
    section.Sec_EIy = f_EIy;
    section.Sec_EIz = f_EIz;
    section.Sec_GJ = f_GJ;
    section.Sec_ML = 0.1f;
    section.Sec_BarySection = {0, 0};
    f_sectionsProperties.ajouter(section);
}

t_pBdf::~t_pBdf() = default;

// Fields are listed by hand, so a new one must be added here too; otherwise copies, including
// those from get_copy, keep its default instead of the source's value.
t_pBdf::t_pBdf(const t_pBdf& p_source)
    : t_pElt(p_source), Longueur(p_source.Longueur), SectionBase(p_source.SectionBase),
      SectionSommet(p_source.SectionSommet), Npoints(p_source.Npoints), Ecartement(p_source.Ecartement),
      DecalageAngulaire(p_source.DecalageAngulaire),
      ModeCalculDecalageAngulaire(p_source.ModeCalculDecalageAngulaire),
      f_BDFStructureRotationMode(p_source.f_BDFStructureRotationMode),
      f_BDFStructureAttachmentRotationStiffnessCoeff(p_source.f_BDFStructureAttachmentRotationStiffnessCoeff),
      f_BDFStructureDeformationMode(p_source.f_BDFStructureDeformationMode),
      f_BDFStructureSubElemNumber(p_source.f_BDFStructureSubElemNumber),
      f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_FrontAxisPos(p_source.f_FrontAxisPos), f_FrontAxisAngle(p_source.f_FrontAxisAngle),
      f_FrontAxisIntLength(p_source.f_FrontAxisIntLength),
      f_FrontAxisExtLength(p_source.f_FrontAxisExtLength), f_AftAxisPos(p_source.f_AftAxisPos),
      f_AftAxisAngle(p_source.f_AftAxisAngle), f_AftAxisIntLength(p_source.f_AftAxisIntLength),
      f_AftAxisExtLength(p_source.f_AftAxisExtLength),
      f_UseCompressionCablesForConAxis(p_source.f_UseCompressionCablesForConAxis),
      f_ReleaseDOFOnAxis(p_source.f_ReleaseDOFOnAxis), f_AxisCalculationMode(p_source.f_AxisCalculationMode),
      f_ES(p_source.f_ES), f_EIy(p_source.f_EIy), f_EIz(p_source.f_EIz), f_GJ(p_source.f_GJ),
      f_kCisy(p_source.f_kCisy), f_kCisz(p_source.f_kCisz),
      f_sectionsProperties(p_source.f_sectionsProperties),
      f_StructureCalculateDragCd0(p_source.f_StructureCalculateDragCd0),
      f_StructureCalculateDragNGauss(p_source.f_StructureCalculateDragNGauss), f_pt1(p_source.f_pt1),
      f_RefPt1(p_source.f_RefPt1), f_RefInternePt1(p_source.f_RefInternePt1),
      f_UseRefOrientation(p_source.f_UseRefOrientation), f_cintreMax(p_source.f_cintreMax),
      f_posCintreMax(p_source.f_posCintreMax), f_polySection2D(p_source.f_polySection2D),
      f_polySection2D_ok(p_source.f_polySection2D_ok), f_IQ_System(p_source.f_IQ_System) {}

std::unique_ptr<t_pElt> t_pBdf::get_copy() const {
    return std::make_unique<t_pBdf>(*this);
}

void t_pBdf::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pBdf::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

float t_pBdf::get_MasseLineaireMoyenne() const {
    // The mean is weighted by height, with the mass taken as linear between neighbouring sections.
    // Heights 0, 2, 6 with masses 1, 3, 5 give 2*(1+3)/2 = 4 and 4*(3+5)/2 = 16, so 20/6, about
    // 3.33. A plain average would give 3. An empty table gives 0.
    const int32_t n = f_sectionsProperties.GetCount();
    if (n == 0)
        return 0;
    // One section spans no height, so the general formula would return 0; its own mass is the
    // answer.
    if (n == 1)
        return f_sectionsProperties.Items(0)->Sec_ML;
    // Pointers are sorted rather than the table, so this const method leaves the stored order
    // unchanged.
    std::vector<const t_sectionProperties*> sections;
    for (int32_t i = 0; i < n; ++i)
        sections.push_back(f_sectionsProperties.Items(i));
    // The sort is stable, so sections at equal heights keep their table order. Such a pair adds no
    // height and no mass itself, but its order decides which mass meets each neighbour.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto* a, const auto* b) { return a->Sec_Height < b->Sec_Height; });
    double hauteur = 0;
    double somme = 0;
    for (size_t i = 1; i < sections.size(); ++i) {
        const double dh = double(sections[i]->Sec_Height) - double(sections[i - 1]->Sec_Height);
        hauteur += dh;
        somme += dh * (double(sections[i - 1]->Sec_ML) + double(sections[i]->Sec_ML)) / 2;
    }
    // When all sections stand at nearly the same height the division would have almost nothing to
    // divide by, so the result is 0.
    return hauteur > kMinHeightSpan ? static_cast<float>(somme / hauteur) : 0.0f;
}

void t_pBdf::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Works on its own copy because each reader removes what it has read from the front.
    std::string ligne(p_ligne);
    // Without an opening bracket the text becomes empty, and the fields read below take their
    // defaults.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    Longueur = next_float(ligne, 0);
    // Values inside braces are evaluated from left to right, so the first one read goes to index
    // 0. Ordinary function arguments would not give that order.
    SectionBase = {next_float(ligne, 0), next_float(ligne, 0)};
    SectionSommet = {next_float(ligne, 0), next_float(ligne, 0)};
    Npoints = next_int(ligne, 0);
    Ecartement = next_float(ligne, 0);
    for (size_t k = 0; k < 3; ++k)
        DecalageAngulaire[k] = static_cast<float>(double(next_float(ligne, 0)) / kDegreesPerRadian);
    // Both references are stored in upper case whatever the line holds.
    f_RefPt1 = ascii_upper(next_text(ligne));
    f_RefInternePt1 = ascii_upper(next_text(ligne));
    f_BDFStructureRotationMode = next_int(ligne, 0);
    f_BDFStructureDeformationMode = next_int(ligne, 0);
    f_ExcludedFromTrimmingPreProcess = next_int(ligne, 0) == 1;
    f_UseRefOrientation = read_line_bool(ligne, false, false);
    f_cintreMax = next_float(ligne, 0);
    f_posCintreMax = next_float(ligne, 0.5f);
    // Kept aside, as it is used only when no section group is read. Otherwise the groups carry
    // their own masses and this value is ignored.
    const float masseLineaire = next_float(ligne, 0.1f);
    ModeCalculDecalageAngulaire = next_int(ligne, 0);
    // These four, and the two shear values that follow, are replaced by those of the first section
    // group when there is one.
    f_ES = next_double(ligne, 5e9);
    f_EIy = next_double(ligne, 1e9);
    f_EIz = next_double(ligne, 1e9);
    f_GJ = next_double(ligne, 1e9);
    f_kCisy = next_float(ligne, 0.5f);
    f_kCisz = next_float(ligne, 0.5f);
    f_BDFStructureAttachmentRotationStiffnessCoeff = next_float(ligne, 0);
    f_polySection2D_ok = false;
    f_IQ_System = next_text(ligne);
    f_StructureCalculateDragCd0 = next_float(ligne, 0);
    f_FrontAxisPos = next_float(ligne, kBdfAxisUnset);
    // The aft position comes right after the front one, but the other aft values come only after
    // the section groups.
    f_AftAxisPos = next_float(ligne, kBdfAxisUnset);
    f_FrontAxisAngle = next_float(ligne, kBdfAxisUnset);
    f_FrontAxisIntLength = next_float(ligne, kBdfAxisUnset);
    f_FrontAxisExtLength = next_float(ligne, kBdfAxisUnset);

    // Removes the section made by the constructor, or it would stay ahead of those read from the
    // line.
    f_sectionsProperties.vider();
    const int32_t annoncees = next_int(ligne, 0);
    // The count never runs past the groups the line holds.
    for (int32_t i = 0; i < annoncees && des_list_has_values(ligne); ++i) {
        // Remembered to detect a pass that takes nothing from the line.
        const size_t avant = ligne.size();
        t_sectionProperties s;
        s.Sec_Height = next_float(ligne, 0);
        // The line holds these values a million times larger than they are stored: 2500 is stored
        // as 0.0025.
        for (float* valeur : {&s.Sec_Area, &s.Sec_I1, &s.Sec_I2, &s.Sec_I12, &s.Sec_J})
            *valeur = static_cast<float>(double(next_float(ligne, 0)) / kSectionScale);
        s.Sec_ES = next_double(ligne, 0);
        s.Sec_EIy = next_double(ligne, 0);
        s.Sec_EIz = next_double(ligne, 0);
        s.Sec_GJ = next_double(ligne, 0);
        s.Sec_ML = next_float(ligne, 0);
        s.Sec_kCisy = next_float(ligne, 0.5f);
        s.Sec_kCisz = next_float(ligne, 0.5f);
        s.Sec_BarySection = {next_float(ligne, kBarycentreNotGiven), next_float(ligne, kBarycentreNotGiven)};
        // A placeholder: thicknesses are not part of the group and are filled in after all the
        // groups and the aft axis values.
        s.Sec_Thickness = -1;
        // The element's own stiffnesses follow the first section in line order, which need not be
        // the lowest one.
        if (i == 0) {
            f_ES = s.Sec_ES;
            f_EIy = s.Sec_EIy;
            f_EIz = s.Sec_EIz;
            f_GJ = s.Sec_GJ;
            f_kCisy = s.Sec_kCisy;
            f_kCisz = s.Sec_kCisz;
        }
        f_sectionsProperties.ajouter(s);
        // If nothing was consumed, further passes would only add sections made of defaults, up to
        // the announced count.
        if (ligne.size() == avant)
            break;
    }
    // Taken before the fallback section is added. That section has no thickness in the line, so
    // counting it would make the thickness loop swallow the value meant for
    // f_StructureCalculateDragNGauss and shift the rest.
    const int32_t lues = f_sectionsProperties.GetCount();
    if (lues == 0) {
        // The table must not stay empty, so one section is built from the single values read
        // earlier, including the linear mass kept aside.
        t_sectionProperties s;
        s.Sec_ES = f_ES;
        s.Sec_EIy = f_EIy;
        s.Sec_EIz = f_EIz;
        s.Sec_GJ = f_GJ;
        s.Sec_ML = masseLineaire;
        s.Sec_kCisy = f_kCisy;
        s.Sec_kCisz = f_kCisz;
        s.Sec_BarySection = {0, 0};
        f_sectionsProperties.ajouter(s);
    }

    f_UseCompressionCablesForConAxis = read_line_bool(ligne, true, false);
    // Missing aft values copy the front ones: a front angle of 12 with no aft angle gives 12 for
    // both. If the front is missing too, both are kBdfAxisUnset.
    f_AftAxisAngle = next_float(ligne, f_FrontAxisAngle);
    f_AftAxisIntLength = next_float(ligne, f_FrontAxisIntLength);
    f_AftAxisExtLength = next_float(ligne, f_FrontAxisExtLength);
    f_ReleaseDOFOnAxis = next_int(ligne, 2);
    // Runs over the groups really read, not the announced number: 4 announced and 2 present means
    // 2 thicknesses are taken.
    for (int32_t i = 0; i < lues; ++i)
        f_sectionsProperties.Items(i)->Sec_Thickness = next_float(ligne, -1);
    // A line that ends early still loads, with 5, -1 and 0 for the last three fields.
    f_StructureCalculateDragNGauss = next_int(ligne, 5);
    f_BDFStructureSubElemNumber = next_int(ligne, -1);
    f_AxisCalculationMode = next_int(ligne, 0);
}

std::string bdf_description_line(const t_pBdf& p) {
    // Each value becomes one text in the list and the commas are added only at the end, so a field
    // is inserted by adding one entry at the right place.
    std::vector<std::string> valeurs{number(p.Longueur),         number(p.SectionBase[0]),
                                     number(p.SectionBase[1]),   number(p.SectionSommet[0]),
                                     number(p.SectionSommet[1]), std::to_string(p.Npoints),
                                     number(p.Ecartement)};
    // Converted back to degrees, the inverse of the division made on reading.
    for (size_t k = 0; k < 3; ++k)
        valeurs.push_back(number(double(p.DecalageAngulaire[k]) * kDegreesPerRadian));
    // The order here must match the reader exactly. Free texts go through escape_list_text, as
    // they are read back with read_list_text. The linear mass is the computed mean, not a stored
    // field.
    for (const std::string& valeur : {escape_list_text(p.f_RefPt1),
                                      escape_list_text(p.f_RefInternePt1),
                                      std::to_string(p.f_BDFStructureRotationMode),
                                      std::to_string(p.f_BDFStructureDeformationMode),
                                      bool_to_text(p.GetExcludedFromTrimmingPreProcess()),
                                      bool_to_text(p.f_UseRefOrientation),
                                      number(p.f_cintreMax),
                                      number(p.f_posCintreMax),
                                      number(p.get_MasseLineaireMoyenne()),
                                      std::to_string(p.ModeCalculDecalageAngulaire),
                                      number(p.f_ES),
                                      number(p.f_EIy),
                                      number(p.f_EIz),
                                      number(p.f_GJ),
                                      number(p.f_kCisy),
                                      number(p.f_kCisz),
                                      number(p.f_BDFStructureAttachmentRotationStiffnessCoeff),
                                      escape_list_text(p.f_IQ_System),
                                      number(p.f_StructureCalculateDragCd0),
                                      number(p.f_FrontAxisPos),
                                      number(p.f_AftAxisPos),
                                      number(p.f_FrontAxisAngle),
                                      number(p.f_FrontAxisIntLength),
                                      number(p.f_FrontAxisExtLength)})
        valeurs.push_back(valeur);
    const int32_t n = p.f_sectionsProperties.GetCount();
    // The count tells the reader how many groups of 15 values follow: the height, five scaled
    // values, four stiffnesses, then mass, two shear values and the barycentre.
    valeurs.push_back(std::to_string(n));
    for (int32_t i = 0; i < n; ++i) {
        const t_sectionProperties& s = *p.f_sectionsProperties.Items(i);
        valeurs.push_back(number(s.Sec_Height));
        // Widened to double before scaling, so the product is not rounded to float again.
        for (float valeur : {s.Sec_Area, s.Sec_I1, s.Sec_I2, s.Sec_I12, s.Sec_J})
            valeurs.push_back(number(double(valeur) * kSectionScale));
        for (double valeur : {s.Sec_ES, s.Sec_EIy, s.Sec_EIz, s.Sec_GJ})
            valeurs.push_back(number(valeur));
        for (float valeur : {s.Sec_ML, s.Sec_kCisy, s.Sec_kCisz, s.Sec_BarySection[0], s.Sec_BarySection[1]})
            valeurs.push_back(number(valeur));
    }
    valeurs.push_back(bool_to_text(p.f_UseCompressionCablesForConAxis));
    valeurs.push_back(number(p.f_AftAxisAngle));
    valeurs.push_back(number(p.f_AftAxisIntLength));
    valeurs.push_back(number(p.f_AftAxisExtLength));
    valeurs.push_back(std::to_string(p.f_ReleaseDOFOnAxis));
    // Thicknesses stand apart from their groups, one per section in table order, where the reader
    // looks for them.
    for (int32_t i = 0; i < n; ++i)
        valeurs.push_back(number(p.f_sectionsProperties.Items(i)->Sec_Thickness));
    valeurs.push_back(std::to_string(p.f_StructureCalculateDragNGauss));
    valeurs.push_back(std::to_string(p.f_BDFStructureSubElemNumber));
    valeurs.push_back(std::to_string(p.f_AxisCalculationMode));

    std::string ligne = "description=(";
    // The comma goes before each value except the first, so none is left before the closing
    // bracket.
    for (size_t i = 0; i < valeurs.size(); ++i)
        ligne += (i > 0 ? "," : "") + valeurs[i];
    return ligne + ")";
}

} // namespace tv
