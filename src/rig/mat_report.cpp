// The mast's part of the rig's HTML report.
#include "foundation/text_helpers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "scene/report_html.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace tv {

namespace {

// A section barycentre coordinate, or nothing when it is not given.
std::string barycentre(float p_valeur) {
    // A coordinate whose absolute value exceeds the bound counts as not given and leaves its cell
    // blank. Each coordinate is judged alone, so one can be blank beside a number; the mesh takes
    // 0 for the missing one in that case.
    return std::fabs(p_valeur) > kMatBarycentreNonDonne ? std::string() : report_number(p_valeur, 6);
}

// One borderless row: the label in bold, the value in italics.
void ligne_libellee(TStringList& p_rapport, const std::string& p_libelle, const std::string& p_valeur) {
    // The two lists run in parallel, one style per cell. Both are local, so every call adds a
    // table of its own with a single row.
    TStringList cellules;
    TStringList styles;
    report_row_add_cell(cellules, p_libelle, nullptr, 1, &styles, "b");
    report_row_add_cell(cellules, p_valeur, nullptr, 1, &styles, "i");
    report_html_add_plain_table(p_rapport, &cellules, true, &styles);
}

// The label at index p_valeur, or an empty text when the value is negative or past the list: with
// two labels, 1 gives the second and 2 gives nothing. A mode outside the known ones thus leaves
// its value blank instead of reading beyond the labels.
std::string libelle(int32_t p_valeur, const std::vector<const char*>& p_libelles) {
    return p_valeur >= 0 && p_valeur < static_cast<int32_t>(p_libelles.size())
               ? p_libelles[static_cast<size_t>(p_valeur)]
               : "";
}

// Adds one row to the table being written, as a header or as data. The caller sends the header
// first, then the data rows, and closes the table itself. Cells are passed on as they come, so
// names must be escaped beforehand.
void ligne_tableau(TStringList& p_rapport, const std::vector<std::string>& p_cellules, bool p_entete) {
    TStringList cellules;
    for (const std::string& cellule : p_cellules)
        report_row_add_cell(cellules, cellule, nullptr, 1, nullptr, "");
    if (p_entete)
        report_html_add_header_row(p_rapport, &cellules, true, nullptr, true);
    else
        report_html_add_row(p_rapport, cellules, true, nullptr);
}

} // namespace

void t_Mat::ExportToReport(TStringList& p_rapport, bool /*p_ajouterEntete*/) {
    const t_pMat& p = *f_pMat;
    ligne_libellee(p_rapport, "Tube ID:", html_escape(Getidentificateur()));
    // The two bend values are held as fractions and shown as percentages: 0.02 gives 2. They are
    // left out for a custom curve.
    ligne_libellee(p_rapport, "Tube curvature:",
                   p.f_typeCourbeCintre != 0 ? std::string("Custom curve")
                                             : report_number(p.f_vaCintre * 100.0, 2) + "% @ " +
                                                   report_number(p.f_poCintre * 100.0, 2) + "%");
    ligne_libellee(p_rapport,
                   "Translation mode:", libelle(p.f_StructureTranslationMode, {"Blocked", "Free"}));
    std::string rotation =
        libelle(p.f_StructureRotationMode, {"Blocked", "Free (all directions)", "Free, no twist",
                                            "Free, only fore-aft", "Free, only sideways", "Free, only twist",
                                            "Free, fore-aft & twist", "Free, sideways & twist"});
    // Only modes 2 to 7 show the stiffness coefficient; blocked (0) and free in all directions (1)
    // do not. A coefficient below 0.001 reads as "Default".
    if (p.f_StructureRotationMode >= 2 && p.f_StructureRotationMode <= 7) {
        const float coeff = p.f_StructureAttachmentRotationStiffnessCoeff;
        rotation += " (Rot. stiffness coeff.: " +
                    (coeff >= 0.001f ? format_number(3, false, 1, coeff, 10000, -1, false, false)
                                     : std::string("Default")) +
                    ")";
    }
    ligne_libellee(p_rapport, "Rotation mode:", rotation);
    ligne_libellee(p_rapport, "Deformation mode:",
                   libelle(p.f_StructureDeformationMode, {"Non-deformable", "Deformable"}));
    report_html_add_text(p_rapport, "", "", true);

    report_html_add_text(p_rapport, "Tube sections", "b", false);
    ligne_tableau(p_rapport,
                  {"Id", "Height/Pos (m)", "Chord(Y) (m)", "Thickness(Z) (m)", "Chord offset (m)",
                   "Thickness offset (m)", "ES (N)", "EIy (Nm²)", "EIz (Nm²)", "GJ (Nm²)",
                   "Linear mass (Kg/m)", "Neutral Y (m)", "Neutral Z (m)"},
                  true);
    // The tube sections set the number of rows. The offset and property lists may be shorter: a
    // section without an offset shows 0, one without properties shows those of a default record.
    for (int32_t i = 0; i < p.f_sectionsTube.GetCount(); ++i) {
        const t_vect3 section = p.f_sectionsTube.Items(i);
        const t_vect2 decalage =
            i < p.f_OffsetSectionsTube.GetCount() ? p.f_OffsetSectionsTube.Items(i) : t_vect2{0, 0};
        const t_sectionProperties record = i < p.f_sectionsProperties.GetCount()
                                               ? p.f_sectionsProperties.get_element(i)
                                               : t_sectionProperties{};
        // The first two components are half dimensions, hence the doubling: 0.05 is shown as 0.1.
        // Ids count from 1.
        ligne_tableau(p_rapport,
                      {std::to_string(i + 1), report_number(section[2], 6),
                       report_number(2.0 * section[0], 6), report_number(2.0 * section[1], 6),
                       report_number(decalage[0], 6), report_number(decalage[1], 6),
                       report_number(record.Sec_ES, 2), report_number(record.Sec_EIy, 2),
                       report_number(record.Sec_EIz, 2), report_number(record.Sec_GJ, 2),
                       report_number(record.Sec_ML, 3), barycentre(record.Sec_BarySection[0]),
                       barycentre(record.Sec_BarySection[1])},
                      false);
    }
    report_html_close_table(p_rapport);

    // A point needs both a position and a name, so the shorter list sets the count, as when the
    // mesh publishes its anchors.
    const int32_t nPoints = std::min(p.listePoints.GetCount(), p.listeNoms.GetCount());
    if (nPoints == 0)
        return;
    std::vector<int32_t> ordre(static_cast<size_t>(nPoints));
    std::iota(ordre.begin(), ordre.end(), 0);
    // Indices are sorted rather than the points, which keeps each name with its position and
    // leaves the mast's lists untouched. Points of equal height stay in list order: heights 5, 2,
    // 5 give 1, 0, 2.
    std::stable_sort(ordre.begin(), ordre.end(), [&](int32_t a, int32_t b) {
        return p.listePoints.Items(a)[2] < p.listePoints.Items(b)[2];
    });
    report_html_add_text(p_rapport, "", "", true);
    report_html_add_text(p_rapport, "Internal points", "b", false);
    ligne_tableau(p_rapport, {"Id", "Height/Pos (m)", "Y (m)", "Z (m)"}, true);
    for (int32_t i : ordre) {
        const t_vect3 point = p.listePoints.Items(i);
        // The report's Z is the stored second coordinate with its sign turned. Subtracting from
        // 0.0 keeps a zero positive, where a plain negation would give minus zero.
        ligne_tableau(p_rapport,
                      {html_escape(p.listeNoms[i]), report_number(point[2], 6), report_number(point[0], 6),
                       report_number(0.0 - double(point[1]), 6)},
                      false);
    }
    report_html_close_table(p_rapport);
    report_html_add_text(p_rapport, "(Pos, Y and Z in local coordinate system)", "", true);
}

} // namespace tv
