// The cable's row of the rig's HTML report.
#include "foundation/text_helpers.h"
#include "foundation/tolerances.h"
#include "platform/string_list.h"
#include "scene/report_html.h"
#include "scene_objects/cable.h"

#include <cmath>

namespace tv {

// A data row gives twelve cells, one for each header and in the same order, so a column added to
// one list needs its place in the other.
void t_Cable::ExportToReport(TStringList& p_rapport, bool p_ajouterEntete) {
    TStringList cells;
    if (p_ajouterEntete) {
        for (const char* header :
             {"ID", "Reference", "Section (m)", "Stiffness (EA) (N)", "Linear mass (kg/m)", "Length (m)",
              "Dock tune mode", "Dock tune value", "Points", "X (m)", "Y (m)", "Z (m)"})
            report_row_add_cell(cells, header, nullptr, 1, nullptr, "");
        report_html_add_header_row(p_rapport, &cells, false, nullptr, true);
    }

    // The length and the coordinates below come from f_listePts, so the mesh is brought up to date
    // before they are read.
    EnsureMesh();
    const t_pCable& p = *f_pCable;
    const auto cell = [&](const std::string& p_texte) {
        report_row_add_cell(cells, p_texte, nullptr, 1, nullptr, "");
    };
    cell(html_escape(Getidentificateur()));
    cell(html_escape(p.f_StructureCableReference));
    cell(report_number(p.f_diametreSection, 6));
    cell(report_number(p.f_StructureCableStiffnessN, 2));
    cell(report_number(p.f_StructureMasseLineaire, 3));
    cell(report_number(p.f_listePts.longueur_dev(), 6));
    // Each branch adds exactly two cells, empty ones when there is no length change to speak of,
    // so that the columns after them stay under their headers.
    if (p.f_StructureTrimmingMode == 1) {
        cell("Load (N)");
        cell(report_number(p.f_StructureTrimmingInitialStressN, 2));
    } else if (std::fabs(p.f_StructureTrimmingInitialDeltaL) < kNoLengthChange) {
        cell("");
        cell("");
    } else {
        cell("DeltaL (m)");
        cell(report_number(p.f_StructureTrimmingInitialDeltaL, 6));
    }

    const int32_t n = p.f_listeRefPt.GetCount();
    std::string noms;
    for (int32_t i = 0; i < n; ++i) {
        noms += html_escape(p.f_listeRefPt[i]);
        // The anchor list may be shorter than the point list; a point beyond its end shows its
        // element name alone.
        const std::string ancre =
            i < p.f_listeRefInternePt.GetCount() ? p.f_listeRefInternePt[i] : std::string();
        if (!ancre.empty())
            noms += " / " + html_escape(ancre);
        noms += report_html_br();
    }
    cell(noms);
    // One cell per axis, with one line per point in the order of the names, so that the lines of
    // the four cells match.
    for (size_t c = 0; c < 3; ++c) {
        std::string coordonnees;
        // Points the last build could not give (none yet) leave their lines out.
        for (int32_t i = 0; i < n && i < p.f_listePts.GetCount(); ++i)
            coordonnees += report_number(p.f_listePts.Items(i)[c], 6) + report_html_br();
        cell(coordonnees);
    }
    report_html_add_row(p_rapport, cells, true, nullptr);
}

} // namespace tv
