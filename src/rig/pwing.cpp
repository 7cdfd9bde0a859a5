/*
 * Reads a wing from the keyed lines of its text block, writes it back and copies it. Reading goes
 * line by line through LireParamValueFromLigneFichierDES, with DES_InitFromLigneDescription for
 * the positional description; both consume a text view from the front, so the order of the reads
 * is the format. The writers repeat that order, and a change on one side needs the same change on
 * the other. Lists may run over several lines, and f_nextSectionRef then remembers which section
 * the next reference belongs to. The sections must be read before their references, which are
 * attached by index.
 */
#include "rig/pwing.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"
#include "scene/texture_picture.h"

#include <algorithm>

namespace tv {

namespace {

std::string wing_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// "(", ")" and "," would cut the groups of the lists: written as "_".
std::string wing_list_name(std::string p_nom) {
    std::replace_if(
        p_nom.begin(), p_nom.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, '_');
    return p_nom;
}

// Whether values are left in a list before its closing bracket.
bool wing_list_has_value(std::string_view p_reste) {
    // Commas are skipped along with blanks, so empty values alone do not count: ", ,)" has none
    // left, while ",0)" has one.
    const size_t debut = p_reste.find_first_not_of(" ,\t");
    return debut != std::string_view::npos && p_reste[debut] != ')' && p_reste[debut] != '/';
}

// Shortens the caller's view by the token taken, so successive calls return successive values.
std::string wing_token(std::string_view& pv_ligne, bool p_majuscules) {
    const std::string token = trim_text(next_expression_token(pv_ligne));
    return p_majuscules ? text_to_upper(token) : token;
}

// The name after the last folder separator, trimmed as a whole token is: written back, an untrimmed
// name (blanks or control characters after a separator) read as another one.
std::string last_path_component(const std::string& p_chemin) {
    // Both kinds of slash count, whatever the platform. "a/b\c.png" gives "c.png", and a path that
    // ends in a separator gives an empty name.
    const size_t separateur = p_chemin.find_last_of("/\\");
    return separateur == std::string::npos ? p_chemin : trim_text(p_chemin.substr(separateur + 1));
}

// The 2n coordinates of an outline, scanned character by character: a value that does not convert
// is 0 and does not move the ones after it.
void read_outline_coordinates(std::string_view& pv_ligne, int32_t p_n, t_polygone_2d& pv_outline) {
    // The position moves within the view, which is shortened once at the end. A count of 0 or less
    // reads nothing, and one too large stops with the text.
    size_t pos = 0;
    std::vector<float> valeurs;
    for (int32_t k = 0; k < 2 * p_n && pos < pv_ligne.size(); ++k) {
        // One comma is skipped and no more, so an empty place keeps its rank: "1,,x,4" for two
        // points gives (1,0) and (0,4).
        if (pv_ligne[pos] == ',')
            ++pos;
        size_t fin = pv_ligne.find(',', pos);
        if (fin == std::string_view::npos)
            fin = pv_ligne.size();
        double valeur = 0;
        const std::string texte = trim_text(pv_ligne.substr(pos, fin - pos));
        // The range is tested before the cast, because converting a double too large for a float
        // is undefined.
        valeurs.push_back(read_plain_real(texte, valeur) && fits_float(valeur) ? static_cast<float>(valeur)
                                                                               : 0.0f);
        // The position stays on the comma, which the next round skips or, after the last value,
        // the next reader finds.
        pos = fin;
    }
    pv_ligne.remove_prefix(pos);
    // A last x without its y is dropped.
    for (size_t k = 0; k + 1 < valeurs.size(); k += 2)
        pv_outline.Ajouter({valeurs[k], valeurs[k + 1]});
}

// Expects the view just after the opening bracket, which the caller removes. The statements follow
// the order in which custom_section_group writes the values and cannot be rearranged.
std::unique_ptr<t_WingSection> read_custom_section(std::string_view& pv_ligne) {
    auto section = std::make_unique<t_WingSection>();
    const int32_t n = read_line_int_opt(pv_ligne, false, 0, false);
    read_outline_coordinates(pv_ligne, n, section->f_PolySection);
    const int32_t m = read_line_int_opt(pv_ligne, false, 0, false);
    // The count is not trusted alone: the loop also ends at the closing bracket, so a count of
    // 1000 over two connections adds two.
    for (int32_t j = 0; j < m && wing_list_has_value(pv_ligne); ++j) {
        // The name and the point are added in the same round, which keeps the two lists equal in
        // length and matched by index.
        section->f_listeConnexionsNames.Add(wing_token(pv_ligne, false));
        const float x = read_line_float(pv_ligne, false, 0.0f);
        const float y = read_line_float(pv_ligne, false, 0.0f);
        section->f_listeConnexions.Ajouter({x, y});
    }
    section->f_inclinaison = read_line_float(pv_ligne, false, 0.0f);
    section->f_idLevel = read_line_int_opt(pv_ligne, false, 0, false);
    section->f_idPart = read_line_int_opt(pv_ligne, false, 0, false);
    section->f_ConnectedToPart = read_line_int_opt(pv_ligne, false, 0, false);
    section->f_ConnectedToConnexion = wing_token(pv_ligne, false);
    section->f_OrientationMode = read_line_int_opt(pv_ligne, false, 0, false);
    section->f_OrientationAngle = read_line_float(pv_ligne, false, 0.0f);
    section->f_OrientationPart = read_line_int_opt(pv_ligne, false, 0, false);
    section->f_OrientationConnexion = wing_token(pv_ligne, false);
    section->f_Offset[0] = read_line_float(pv_ligne, false, 0.0f);
    section->f_Offset[1] = read_line_float(pv_ligne, false, 0.0f);
    return section;
}

// Writes one bracketed group in the order read_custom_section reads it: the outline with its
// count, the connections with theirs, then eleven single values. Without outline or connections it
// starts with "(0,0,".
std::string custom_section_group(const t_WingSection& p_section) {
    std::string groupe = "(" + std::to_string(p_section.f_PolySection.GetCount());
    for (const t_vect2& point : p_section.f_PolySection.Elements())
        groupe += "," + wing_number(point[0]) + "," + wing_number(point[1]);
    // The two lists are separate and could differ in length. The shorter one gives the count, so
    // the number written matches the triples that follow.
    const int32_t m =
        std::min(p_section.f_listeConnexions.GetCount(), p_section.f_listeConnexionsNames.GetCount());
    groupe += "," + std::to_string(m);
    for (int32_t j = 0; j < m; ++j)
        groupe += "," + wing_list_name(p_section.f_listeConnexionsNames[j]) + "," +
                  wing_number(p_section.f_listeConnexions.Items(j)[0]) + "," +
                  wing_number(p_section.f_listeConnexions.Items(j)[1]);
    // The names go through wing_list_name here as well: a comma in one of them would shift the
    // values after it.
    groupe += "," + wing_number(p_section.f_inclinaison) + "," + std::to_string(p_section.f_idLevel) + "," +
              std::to_string(p_section.f_idPart) + "," + std::to_string(p_section.f_ConnectedToPart) + "," +
              wing_list_name(p_section.f_ConnectedToConnexion) + "," +
              std::to_string(p_section.f_OrientationMode) + "," + wing_number(p_section.f_OrientationAngle) +
              "," + std::to_string(p_section.f_OrientationPart) + "," +
              wing_list_name(p_section.f_OrientationConnexion) + "," + wing_number(p_section.f_Offset[0]) +
              "," + wing_number(p_section.f_Offset[1]) + ")";
    return groupe;
}

// A count the description asks for, held to its bound: a larger one builds a wing for minutes
// and means nothing more.
int32_t bounded_wing_count(const std::string& p_nom, int32_t p_count, int32_t p_bound, const char* p_what) {
    // Only the upper side is limited: a value equal to the bound, zero or a negative one is
    // returned as it is.
    if (p_count <= p_bound)
        return p_count;
    Notice("The wing \"" + p_nom + "\" asks for " + std::to_string(p_count) + " " + p_what +
           "; it is built with " + std::to_string(p_bound) + ", the most a wing takes.");
    return p_bound;
}

} // namespace

// A wing whose description is not read still has a picture frame, the same one the reader falls
// back to.
t_pWing::t_pWing() {
    SetDefaultPictureFrame(CadreMappedOnPicture);
}

// The base class copies its part and TransfererFrom the wing's own, so a member missing there is
// missing from copies too.
t_pWing::t_pWing(const t_pWing& p_source) : t_pElt(p_source) {
    TransfererFrom(p_source);
}

// The new object belongs to the caller and has the full wing type behind the base pointer.
std::unique_ptr<t_pElt> t_pWing::get_copy() const {
    return std::make_unique<t_pWing>(*this);
}

// Copies the wing's own members and leaves the base part alone, so a caller other than the copy
// constructor has to deal with that part itself. A new member must be added here by hand.
// f_nextSectionRef is left out, being a position in a text under way.
void t_pWing::TransfererFrom(const t_pWing& p_source) {
    // Nothing to do for the object itself, and the lists are not asked to copy from themselves.
    if (&p_source == this)
        return;
    f_WingNPtsPerSec = p_source.f_WingNPtsPerSec;
    f_WingNbMeshSections = p_source.f_WingNbMeshSections;
    f_sections.TransfererFrom(p_source.f_sections);
    f_vaCintre = p_source.f_vaCintre;
    f_poCintre = p_source.f_poCintre;
    diago = p_source.diago;
    listePoints.transfererFrom(p_source.listePoints);
    listeNoms = p_source.listeNoms;
    f_SpecificLowerConnection = p_source.f_SpecificLowerConnection;
    f_SpecificUpperConnection = p_source.f_SpecificUpperConnection;
    f_LowerConnection = p_source.f_LowerConnection;
    f_UpperConnection = p_source.f_UpperConnection;
    f_SpecificLowerConnectionRef = p_source.f_SpecificLowerConnectionRef;
    f_SpecificUpperConnectionRef = p_source.f_SpecificUpperConnectionRef;
    f_pt1 = p_source.f_pt1;
    f_RefPt1 = p_source.f_RefPt1;
    f_RefInternePt1 = p_source.f_RefInternePt1;
    SmoothSections = p_source.SmoothSections;
    SectionsSym = p_source.SectionsSym;
    CadreMappedOnPicture.transfererFrom(p_source.CadreMappedOnPicture);
    PictureFilename = p_source.PictureFilename;
    chemin = p_source.chemin;
    PictureChanged = p_source.PictureChanged;
    f_ExcludedFromTrimmingPreProcess = p_source.GetExcludedFromTrimmingPreProcess();
    f_StructureRotationMode = p_source.f_StructureRotationMode;
}

void t_pWing::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without a bracket the view is emptied, so the reads below find nothing and give their
    // defaults instead of values from some other text.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    // Both helpers hold the view by reference, so each call takes the next value of the list.
    const auto entier = [&p_ligne](int32_t p_defaut) {
        return read_line_int_opt(p_ligne, false, p_defaut, false);
    };
    const auto reel = [&p_ligne] { return read_line_float(p_ligne, false, 0.0f); };
    f_SpecificLowerConnection = entier(0) == 1;
    for (float& v : f_LowerConnection)
        v = reel();
    f_SpecificUpperConnection = entier(0) == 1;
    for (float& v : f_UpperConnection)
        v = reel();
    f_SpecificLowerConnectionRef = wing_token(p_ligne, true);
    f_SpecificUpperConnectionRef = wing_token(p_ligne, true);
    f_RefPt1 = wing_token(p_ligne, true);
    f_RefInternePt1 = wing_token(p_ligne, true);
    SmoothSections = entier(0) == 1;
    CadreMappedOnPicture.vider();
    const int32_t k = entier(0);
    // Ends at the closing bracket when the count promises more points than the list has.
    for (int32_t i = 0; i < k && wing_list_has_value(p_ligne); ++i) {
        const float x = reel();
        const float y = reel();
        CadreMappedOnPicture.Ajouter({x, y});
    }
    // The points are read before their number is judged. With five of them, the file name after
    // them is still found in its place, and the default frame then replaces them.
    if (CadreMappedOnPicture.GetCount() != 4)
        SetDefaultPictureFrame(CadreMappedOnPicture);
    // The format names the file alone: a folder part is not followed.
    const std::string fichier = last_path_component(wing_token(p_ligne, false));
    // The folder comes from chemin and a slash is added just when it lacks one: "wings" and
    // "wings/" both give "wings/a.png". Without a file name the folder alone is kept, and without
    // a folder the name alone.
    if (!fichier.empty() && !chemin.empty())
        PictureFilename = chemin + (chemin.back() == '/' || chemin.back() == '\\' ? "" : "/") + fichier;
    else if (fichier.empty())
        PictureFilename = chemin;
    else
        PictureFilename = fichier;
    f_ExcludedFromTrimmingPreProcess = entier(0) == 1;
    f_StructureRotationMode = entier(0);
    // Unlike the flags before it, this one is true when the list ends early. The two counts below
    // then become 72 and 30.
    SectionsSym = entier(1) == 1;
    f_WingNPtsPerSec = bounded_wing_count(nom, entier(72), kWingMaxPointsPerSection, "points per section");
    f_WingNbMeshSections = bounded_wing_count(nom, entier(30), kWingMaxMeshSections, "mesh rings");
}

// The base class sees each line first, and the cases below apply to what it declines. True means
// that the line was taken; pv_continuation tells the caller whether the next line goes on with the
// same list.
bool t_pWing::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                bool& pv_continuation) {
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    // A line that goes on from the previous one adds to its list.
    const bool suite = pv_continuation;
    // The incoming flag had to be saved before this switch, because the list cases overwrite it
    // with the state of the current line.
    switch (p_param) {
    case t_parametre::pa_cintre:
        skip_to_open_bracket(pv_ligne);
        // Percentages in the text, fractions in memory: "(12,40)" is stored as 0.12 and 0.4.
        f_vaCintre = read_line_float(pv_ligne, false, 0.0f) / 100;
        f_poCintre = read_line_float(pv_ligne, false, 0.0f) / 100;
        return true;
    case t_parametre::pa_sections:
        pv_continuation = des_line_continues(pv_ligne);
        // A line that starts the list replaces the old heights, and one that continues it adds to
        // them.
        if (!suite)
            f_sections.f_LevelHeights.vider();
        while (skip_to_open_bracket(pv_ligne)) {
            // The bracket is removed so that the number comes first, and so that the next search
            // finds the following group.
            pv_ligne.remove_prefix(1);
            f_sections.f_LevelHeights.Ajouter(read_line_float(pv_ligne, false, 0.0f));
        }
        return true;
    case t_parametre::pa_ancragesinduits:
        pv_continuation = des_line_continues(pv_ligne);
        // The name's reader takes the group's bracket, so that an empty name stays empty.
        while (skip_to_open_bracket(pv_ligne)) {
            // The name and its point are added in the same round, since they are matched by index.
            listeNoms.Add(wing_token(pv_ligne, true));
            t_vect3 point{};
            for (float& v : point)
                v = read_line_float(pv_ligne, false, 0.0f);
            listePoints.ajouter(point);
        }
        return true;
    case t_parametre::pa_tailleancragesinduits:
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_sectionsCustom:
        pv_continuation = des_line_continues(pv_ligne);
        if (!suite)
            f_sections.Vider(false);
        while (skip_to_open_bracket(pv_ligne)) {
            pv_ligne.remove_prefix(1);
            std::unique_ptr<t_WingSection> section = read_custom_section(pv_ligne);
            // Just a notice: the section stays in the list, so the references read later still
            // fall on the right indexes.
            if (section->f_idPart >= kWingMaxParts)
                Notice("The wing \"" + nom + "\" has a section of part " + std::to_string(section->f_idPart) +
                       "; only parts 0 to " + std::to_string(kWingMaxParts - 1) +
                       " are built, the most a wing takes.");
            // Ownership passes to the list and the local pointer is empty afterwards, so the
            // checks on the part come before.
            f_sections.ajouterSection(std::move(section));
        }
        return true;
    case t_parametre::pa_sectionsRef:
        pv_continuation = des_line_continues(pv_ligne);
        // The index is a member because the references can run over several lines: a new list
        // starts again at 0, a continued one goes on where the last line stopped.
        if (!suite)
            f_nextSectionRef = 0;
        while (skip_to_open_bracket(pv_ligne)) {
            const std::string label = trim_text(read_line_token(pv_ligne, false, false, false));
            // A reference without a section at its index is dropped, and the index still advances,
            // so the ones after it keep their sections.
            if (t_WingSection* section = f_sections.get_element(f_nextSectionRef))
                section->f_RefSection = label;
            ++f_nextSectionRef;
        }
        return true;
    default:
        return false;
    }
}

// Gives the values in the order DES_InitFromLigneDescription takes them. They are collected as
// texts first, which leaves the commas to a single loop.
std::string wing_description_line(const t_pWing& p) {
    std::vector<std::string> valeurs;
    const auto vecteur = [&valeurs](t_vect3 v) {
        for (const float c : v)
            valeurs.push_back(wing_number(c));
    };
    valeurs.emplace_back(p.f_SpecificLowerConnection ? "1" : "0");
    vecteur(p.f_LowerConnection);
    valeurs.emplace_back(p.f_SpecificUpperConnection ? "1" : "0");
    vecteur(p.f_UpperConnection);
    for (const std::string* texte :
         {&p.f_SpecificLowerConnectionRef, &p.f_SpecificUpperConnectionRef, &p.f_RefPt1, &p.f_RefInternePt1})
        valeurs.push_back(*texte);
    valeurs.emplace_back(p.SmoothSections ? "1" : "0");
    // The count must precede the points, since the reader has no other way to tell where they end
    // and the file name begins.
    valeurs.push_back(std::to_string(p.CadreMappedOnPicture.GetCount()));
    for (const t_vect2& point : p.CadreMappedOnPicture.Elements()) {
        valeurs.push_back(wing_number(point[0]));
        valeurs.push_back(wing_number(point[1]));
    }
    // The folder is left out; the reader puts the one in its own chemin in front of the name.
    valeurs.push_back(last_path_component(p.PictureFilename));
    valeurs.emplace_back(p.GetExcludedFromTrimmingPreProcess() ? "1" : "0");
    valeurs.push_back(std::to_string(p.f_StructureRotationMode));
    valeurs.emplace_back(p.SectionsSym ? "1" : "0");
    valeurs.push_back(std::to_string(p.f_WingNPtsPerSec));
    valeurs.push_back(std::to_string(p.f_WingNbMeshSections));
    std::string ligne = "description=(";
    for (size_t i = 0; i < valeurs.size(); ++i)
        ligne += (i > 0 ? "," : "") + valeurs[i];
    return ligne + ")";
}

void write_wing_block(TStringList& p_liste, const t_pWing& p, const std::vector<std::string>& p_lignesBase) {
    p_liste.Add("[WING");
    for (const std::string& ligne : p_lignesBase)
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(p, true))
        p_liste.Add(ligne);
    // Back from fractions to percentages, the reverse of the pa_cintre case.
    const float profondeur = 100 * p.f_vaCintre;
    const float position = 100 * p.f_poCintre;
    p_liste.Add("cintre=(" + wing_number(profondeur) + "," + wing_number(position) + ")");
    p_liste.Add("tailleancragesinduits=" + wing_number(p.diago));
    const t_WingSectionList& sections = p.f_sections;
    // An empty list writes no line rather than a bare key.
    if (sections.f_LevelHeights.GetCount() > 0) {
        std::string ligne = "sections=";
        for (int32_t i = 0; i < sections.f_LevelHeights.GetCount(); ++i)
            ligne += "(" + wing_number(sections.f_LevelHeights.GET_valeur(i)) + ")";
        p_liste.Add(ligne);
    }
    if (sections.GetCount() > 0) {
        std::string custom = "sectionscustom=";
        std::string refs = "sectionsref=";
        // One loop builds both lines, so group i of each describes the same section. The reader
        // relies on that, as it attaches references by index, and needs the sections line first.
        for (int32_t i = 0; i < sections.GetCount(); ++i) {
            const t_WingSection* section = sections.get_element(i);
            // A null entry is written as a default section with an empty reference. Leaving it out
            // would move the references of the sections after it.
            const t_WingSection vide;
            custom += custom_section_group(section != nullptr ? *section : vide);
            refs += "(" + wing_list_name(section != nullptr ? section->f_RefSection : std::string()) + ")";
        }
        p_liste.Add(custom);
        p_liste.Add(refs);
    }
    p_liste.Add("longueur=" + wing_number(p.diago));
    // A point without a name, or a name without a point, is not written: 5 points with 3 names
    // give three groups.
    const int32_t nbPoints = std::min(p.listePoints.GetCount(), p.listeNoms.GetCount());
    if (nbPoints > 0) {
        std::string ligne = "ancragesinduits=";
        for (int32_t i = 0; i < nbPoints; ++i) {
            const t_vect3 point = p.listePoints.Items(i);
            ligne += "(" + p.listeNoms[i] + "," + wing_number(point[0]) + "," + wing_number(point[1]) + "," +
                     wing_number(point[2]) + ")";
        }
        p_liste.Add(ligne);
    }
    p_liste.Add(des_dossier_line(p.infos_dossier));
    p_liste.Add(wing_description_line(p));
    p_liste.Add("]");
}

} // namespace tv
