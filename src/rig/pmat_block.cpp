// The description block a mast writes of itself.
#include "rig/pmat.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "scene/des_appearance.h"

#include <string>

namespace tv {

namespace {

std::string number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

std::string point_text(const t_vect2& p_point) {
    return number(p_point[0]) + "," + number(p_point[1]);
}

std::string point_text(const t_vect3& p_point) {
    return number(p_point[0]) + "," + number(p_point[1]) + "," + number(p_point[2]);
}

// The point count, then x and y of each point, each preceded by ",".
std::string outline_values(const t_polygone_2d& p_outline) {
    // The count comes first, so the number of pairs that follow is known: a triangle gives 3 and
    // then six coordinates, an empty outline just "0".
    std::string texte = std::to_string(p_outline.GetCount());
    for (const t_vect2& point : p_outline.Elements())
        texte += "," + point_text(point);
    return texte;
}

// A profile name must not open, close or split a group.
std::string profile_name_text(std::string p_nom) {
    for (char& c : p_nom)
        if (c == '(' || c == ')' || c == ',')
            c = '_';
    return p_nom;
}

// f_sectionsTube sets the number of sections; the other lists are matched to it by index and may
// be shorter. One string is reused for the lines, so each must be added to p_liste before the next
// is started.
void add_section_lines(const t_pMat& p, TStringList& p_liste) {
    const int32_t nbSections = p.f_sectionsTube.GetCount();
    const int32_t nbOutlines = p.f_listePolySections.GetCount();

    std::string ligne = "sections=";
    for (int32_t i = 0; i < nbSections; ++i) {
        // A section without an offset of its own gets 0,0, so each group here holds four values.
        const t_vect2 offset =
            i < p.f_OffsetSectionsTube.GetCount() ? p.f_OffsetSectionsTube.Items(i) : t_vect2{0, 0};
        ligne += "(" + point_text(p.f_sectionsTube.Items(i)) + "," + point_text(offset) + ")";
    }
    p_liste.Add(ligne);

    ligne = "sectionscustom=";
    for (int32_t i = 0; i < nbSections; ++i) {
        // A missing outline becomes "(0)", an outline of no points, so that group i still belongs
        // to section i.
        const t_polygone_2d* outline = i < nbOutlines ? p.f_listePolySections.get_element(i) : nullptr;
        ligne += outline != nullptr ? "(" + outline_values(*outline) + ")" : "(0)";
    }
    p_liste.Add(ligne);

    ligne = "propsectionscustom=";
    // Unlike the outlines, this line is not padded: it ends with the shorter of the two lists.
    for (int32_t i = 0; i < nbSections && i < p.f_listeRediscretiseSections.GetCount(); ++i)
        ligne += "(" + bool_to_text(p.f_listeRediscretiseSections.GET_valeur(i)) + ",0,0)";
    p_liste.Add(ligne);

    ligne = "sectionsref=";
    // The bound is the number of outlines, not of sections: 4 names with 3 outlines give three
    // groups.
    for (int32_t i = 0; i < p.f_listeRefSections.GetCount() && i < nbOutlines; ++i)
        ligne += "(" + escape_list_text(profile_name_text(p.f_listeRefSections[i])) + ")";
    p_liste.Add(ligne);

    // One "(0)" stands ahead of the loop, so section i is found in group i + 1 and two sections
    // give three groups.
    ligne = "sectionscustominternalpoly=(0)";
    for (int32_t i = 0; i < nbSections; ++i) {
        const t_liste_polygone_2d* inner = i < p.f_listePolySectionsInternes.GetCount()
                                               ? p.f_listePolySectionsInternes.get_element(i)
                                               : nullptr;
        if (inner == nullptr) {
            ligne += "(0)";
            continue;
        }
        // Each inner outline carries its own point count after the number of outlines. A triangle
        // and a null outline give "(2,3," then six coordinates and ",0)"; the null one must still
        // be written for the leading 2 to hold.
        ligne += "(" + std::to_string(inner->GetCount());
        for (int32_t j = 0; j < inner->GetCount(); ++j) {
            const t_polygone_2d* outline = inner->get_element(j);
            ligne += "," + (outline != nullptr ? outline_values(*outline) : std::string("0"));
        }
        ligne += ")";
    }
    p_liste.Add(ligne);
}

void add_named_points_line(const t_pMat& p, TStringList& p_liste) {
    // Used for a point that has a colour of its own announced but no entry in listeCouleurs.
    const t_coul4Byte couleurElement{p.teinte.R, p.teinte.G, p.teinte.B, p.alpha};
    std::string ligne = "ancragesinduits=";
    for (int32_t i = 0; i < p.listePoints.GetCount(); ++i) {
        const std::string nom = i < p.listeNoms.GetCount() ? p.listeNoms[i] : std::string();
        ligne += "(" + escape_list_text(nom) + "," + point_text(p.listePoints.Items(i));
        // A point past the end of the flags counts as default. Default points write a name and
        // three coordinates; the others add a 0 and four colour components.
        const bool parDefaut = i >= p.listeCouleursDefault.GetCount() || p.listeCouleursDefault.GET_valeur(i);
        if (!parDefaut) {
            const t_coul4Byte c =
                i < p.listeCouleurs.GetCount() ? p.listeCouleurs.get_element(i) : couleurElement;
            ligne += ",0," + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
                     "," + std::to_string(c[3]);
        }
        ligne += ")";
    }
    p_liste.Add(ligne);
}

} // namespace

void write_mat_block(const t_pMat& p_params, const std::vector<std::string>& p_baseLines,
                     TStringList& p_liste) {
    const t_pMat& p = p_params;
    p_liste.Add("[MAT");
    for (const std::string& ligne : p_baseLines)
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p, true))
        p_liste.Add(ligne);
    // The two values are stored as fractions and written as percentages, 0.12 as 12. They are
    // widened before the product, so that it is not rounded to float.
    p_liste.Add("cintre=(" + float_to_text(100.0 * double(p.f_vaCintre)) + "," +
                float_to_text(100.0 * double(p.f_poCintre)) + ")");
    p_liste.Add("tailleancragesinduits=" + number(p.diago));
    if (p.f_sectionsTube.GetCount() > 0)
        add_section_lines(p, p_liste);
    // Other tools read the marker size under this key too; the mast itself does not.
    p_liste.Add("longueur=" + number(p.diago));
    if (p.listePoints.GetCount() > 0)
        add_named_points_line(p, p_liste);
    p_liste.Add(des_dossier_line(p.infos_dossier));
    p_liste.Add(mat_description_line(p));
    // Written even when the polyline is empty, as the bare key.
    std::string ligne = "listepts=";
    for (const t_vect3& point : p.f_polylineCintre3d.Elements())
        ligne += "(" + point_text(point) + ")";
    p_liste.Add(ligne);
    p_liste.Add("]");
}

} // namespace tv
