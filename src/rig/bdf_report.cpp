// The spreader's row of the rig's HTML report.
#include "foundation/text_helpers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "rig/bdf.h"
#include "scene/report_html.h"

#include <numbers>

namespace tv {

namespace {

// Writes one row of the report table for a spreader, preceded by the column titles when asked.
// Values are gathered cell by cell and handed over as a row, so the order of the cell calls has to
// match the order of the titles. Stored fractions, radians and mode numbers are turned into
// percentages, degrees and words on the way.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
// Below this the attachment takes the default rotation stiffness.
constexpr float kMinStiffnessCoeff = 0.001f;
// Above this the coefficient is written in the scientific form.
constexpr float kStiffnessCoeffScientific = 10000.0f;

// The report counts methods from 1 while the stored mode counts from 0. Any value other than 1 or
// 2 reads as Method 1, in line with TransformerPointBras, which gives such values the plain
// rotations.
const char* angle_method(int32_t p_mode) {
    return p_mode == 2 ? "Method 3" : p_mode == 1 ? "Method 2" : "Method 1";
}

const char* connection_mode(int32_t p_mode) {
    switch (p_mode) {
    case 3:
        return "Free, no twist (with 2 con. axis)";
    case 2:
        return "Free, no twist";
    case 1:
        return "Free up-down";
    default:
        return "Blocked";
    }
}

} // namespace

void t_Bdf::ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) {
    TStringList cells;
    const auto cell = [&](const std::string& p_texte) {
        report_row_add_cell(cells, p_texte, nullptr, 1, nullptr, "");
    };
    if (p_ajouterEntete) {
        for (const char* header :
             {"ID", "Length (m)", "Half mast width (m)", "Base - chord (m)", "Base - thickness (m)",
              "Tip - chord (m)", "Tip - thickness (m)", "Max bend (%)", "Max bend pos (%)", "Orientation",
              "Angle 1", "Angle 2", "Angle 3", "Linear mass (kg/m)", "Connection mode",
              "Rot. stiffness coeff."})
            cell(header);
        report_html_add_header_row(p_rapport, &cells, false, nullptr, true);
    }
    const t_pBdf& p = *f_pBdf;
    // The identifier is free text, so it is escaped before it goes into the HTML.
    cell(html_escape(Getidentificateur()));
    for (float valeur : {p.Longueur, p.Ecartement, p.SectionBase[0], p.SectionBase[1], p.SectionSommet[0],
                         p.SectionSommet[1]})
        cell(report_number(valeur, 6));
    // The bend depth and position are stored as fractions: 0.05 is shown as 5 percent.
    cell(report_number(double(p.f_cintreMax) * 100, 1));
    cell(report_number(double(p.f_posCintreMax) * 100, 1));
    cell(angle_method(p.ModeCalculDecalageAngulaire));
    // Angle 1 is the tilt, Angle 2 the sweep and Angle 3 the turn about z that is applied first.
    for (size_t k = 0; k < 3; ++k)
        cell(report_number(double(p.DecalageAngulaire[k]) * kDegreesPerRadian, 2));
    cell(report_number(p.get_MasseLineaireMoyenne(), 3));
    cell(connection_mode(p.f_BDFStructureRotationMode));
    const float coeff = p.f_BDFStructureAttachmentRotationStiffnessCoeff;
    // Modes below 1 still add an empty cell, which keeps the row as long as the header. A
    // coefficient under the minimum, or NaN, fails the comparison and reads as Default.
    if (p.f_BDFStructureRotationMode < 1)
        cell("");
    else if (coeff >= kMinStiffnessCoeff)
        cell(format_number(3, false, 1, coeff, kStiffnessCoeffScientific, -1, false, false));
    else
        cell("Default");
    report_html_add_row(p_rapport, cells, true, nullptr);
}

} // namespace tv
