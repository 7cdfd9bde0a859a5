/*
 * Reads the value lines of a tube's description block into its per-section lists, named points and
 * bend, copies the whole parameter set, and realigns or replaces section data on request. A line
 * goes to the base class first, then to the mast's own keys; list keys are cut into "(...)" groups
 * by GroupReader, one group per section or point. Reading the sections creates their slots in the
 * companion lists, so that key has to come before the keys that fill those slots. f_groupeSuivant
 * carries the section number from one line to the next when a list is continued.
 */
#include "rig/pmat.h"

#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tv {

namespace {

// The value groups "(...)" of a parameter line, one after the other, and the values of each.
// Counts written inside a group never size anything: a group ends where its text ends.
class GroupReader {
public:
    explicit GroupReader(std::string_view p_texte) : f_reste(p_texte) {}

    // Moves to the next group; false when the text holds no further '('.
    bool Next() {
        const size_t open = f_reste.find('(');
        if (open == std::string_view::npos)
            return false;
        // The end of the text stands in for a missing ')', so an unclosed last group still yields
        // its values. A '(' that is the very last character gives an empty group.
        size_t end = f_reste.size();
        int32_t depth = 0;
        for (size_t i = open + 1; i < f_reste.size(); ++i) {
            if (f_reste[i] == '(') {
                ++depth;
            } else if (f_reste[i] == ')') {
                // Only a ')' met at depth 0 closes the group; nested pairs stay inside it as text.
                // In "(3,(4),5),(6)" the first group is "3,(4),5" and the next call finds "6".
                if (depth == 0) {
                    end = i;
                    break;
                }
                --depth;
            }
        }
        f_groupe.assign(f_reste.substr(open + 1, end - open - 1));
        // For an unclosed group, end already equals the size, and removing end + 1 characters
        // would run past the view.
        f_reste.remove_prefix(std::min(end + 1, f_reste.size()));
        f_debut = true;
        return true;
    }

    // Whether the current group holds another value.
    bool HasValue() const {
        const std::string_view reste = trim_view(f_groupe, is_space);
        // The first value has no comma before it, so any non-blank text counts. After that the
        // remainder has to begin with a comma; any other leftover text ends the group.
        if (f_debut)
            return !reste.empty();
        return !reste.empty() && reste.front() == ',';
    }

    // The next value as written; empty past the end of the group.
    std::string Text() {
        if (!HasValue())
            return {};
        // The flag changes only once a value is known to exist, so an empty group stays in its
        // starting state. next_expression_token works on f_groupe itself, so values come once
        // each, in written order.
        f_debut = false;
        return next_expression_token(f_groupe);
    }
    // The next value as free text, its escapes undone.
    std::string FreeText() { return unescape_list_text(Text()); }
    float Float(float p_defaut) { return static_cast<float>(text_to_float(Text(), p_defaut)); }
    int32_t Int(int32_t p_defaut) { return text_to_int(trim_view(Text()), p_defaut); }
    // A count read from the text: negative counts are none.
    int32_t Count() { return std::max(Int(0), 0); }

private:
    // A view, not a copy: the line's text has to stay alive and unchanged for as long as the
    // reader is used.
    std::string_view f_reste;
    // An owned copy of the current group, because reading values consumes it.
    std::string f_groupe;
    bool f_debut = true;
};

// A '/' as last visible character announces that the list goes on in the next line. It is not
// removed from the text: it stands after the last ')', where the search for the next '(' passes
// over it.
bool line_continues(std::string_view p_ligne) {
    return last_non_blank_char(p_ligne) == '/';
}

// The text of the values: after the keyword's '=' on the first line, the whole of a continued
// line (whose values are no keyword's).
std::string_view values_text(std::string_view p_ligne, bool p_suite) {
    std::string_view texte(p_ligne);
    if (!p_suite) {
        // Only the first '=' separates the keyword, so a later one inside a name survives. A line
        // without '=' is kept whole.
        const size_t egal = texte.find('=');
        if (egal != std::string_view::npos)
            texte.remove_prefix(egal + 1);
    }
    return texte;
}

// An outline of up to p_nbPoints points (x, y) read from the group; a value that does not
// convert is 0.
std::unique_ptr<t_polygone_2d> read_outline(GroupReader& p_groupe, int32_t p_nbPoints) {
    auto outline = std::make_unique<t_polygone_2d>();
    // Both limits apply: the announced count and the text really there. With a count of 3 and the
    // values 1,2,5 the result is two points, (1,2) and (5,0), the missing y being 0.
    for (int32_t i = 0; i < p_nbPoints && p_groupe.HasValue(); ++i) {
        const float x = p_groupe.Float(0.0f);
        const float y = p_groupe.Float(0.0f);
        outline->Ajouter({x, y});
    }
    return outline;
}

} // namespace

t_pMat::t_pMat() {
    // This colour belongs to the base class, so it is set in the body; the mast's own fields start
    // from the initialisers in their declarations.
    teinte = {50, 50, 50};
}

t_pMat::~t_pMat() = default;

// A new field has to be added to this list by hand, otherwise copies silently get its default
// value. The reading position f_groupeSuivant is not listed, so a copy starts at 0. The exclusion
// flag goes through the virtual getter, so a derived source answers for itself.
t_pMat::t_pMat(const t_pMat& p_source)
    : t_pElt(p_source), f_sectionsTube(p_source.f_sectionsTube),
      f_listePolySections(p_source.f_listePolySections), f_listeRefSections(p_source.f_listeRefSections),
      f_listePolySectionsInternes(p_source.f_listePolySectionsInternes),
      f_listeRediscretiseSections(p_source.f_listeRediscretiseSections),
      f_OffsetSectionsTube(p_source.f_OffsetSectionsTube), f_vaCintre(p_source.f_vaCintre),
      f_poCintre(p_source.f_poCintre), f_typeCourbeCintre(p_source.f_typeCourbeCintre),
      f_polylineCintre3d(p_source.f_polylineCintre3d), diago(p_source.diago),
      listePoints(p_source.listePoints), listeNoms(p_source.listeNoms), listeCouleurs(p_source.listeCouleurs),
      listeCouleursDefault(p_source.listeCouleursDefault),
      f_SpecificLowerConnection(p_source.f_SpecificLowerConnection),
      f_SpecificUpperConnection(p_source.f_SpecificUpperConnection),
      f_LowerConnection(p_source.f_LowerConnection), f_UpperConnection(p_source.f_UpperConnection),
      f_SpecificLowerConnectionRef(p_source.f_SpecificLowerConnectionRef),
      f_SpecificUpperConnectionRef(p_source.f_SpecificUpperConnectionRef),
      f_StructureTranslationMode(p_source.f_StructureTranslationMode),
      f_StructureRotationMode(p_source.f_StructureRotationMode),
      f_StructureAttachmentTranslationStiffnessCoeff(p_source.f_StructureAttachmentTranslationStiffnessCoeff),
      f_StructureAttachmentRotationStiffnessCoeff(p_source.f_StructureAttachmentRotationStiffnessCoeff),
      f_StructureDeformationMode(p_source.f_StructureDeformationMode),
      f_StructureTrackMode(p_source.f_StructureTrackMode),
      f_StructureTrackCustomGenID(p_source.f_StructureTrackCustomGenID),
      f_StructureIntegratedMastJackSystem(p_source.f_StructureIntegratedMastJackSystem),
      f_StructureMastJackSystemLoadingN(p_source.f_StructureMastJackSystemLoadingN),
      f_StructureYoungCoeff(p_source.f_StructureYoungCoeff),
      f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()), f_pt1(p_source.f_pt1),
      f_RefPt1(p_source.f_RefPt1), f_RefInternePt1(p_source.f_RefInternePt1),
      f_UseRefOrientation(p_source.f_UseRefOrientation), f_sectionsProperties(p_source.f_sectionsProperties),
      f_typeInfoSectionProperties(p_source.f_typeInfoSectionProperties),
      f_StructureYoungModulusGPa(p_source.f_StructureYoungModulusGPa),
      f_StructureShearModulusGPa(p_source.f_StructureShearModulusGPa),
      f_StructurePoissonRatio(p_source.f_StructurePoissonRatio),
      f_StructureMassDensity(p_source.f_StructureMassDensity),
      f_StructureShowInitialMesh(p_source.f_StructureShowInitialMesh),
      f_StructureSubElemsNumber(p_source.f_StructureSubElemsNumber),
      f_StructureEFBeamModel(p_source.f_StructureEFBeamModel),
      f_StructureAeroMode(p_source.f_StructureAeroMode),
      f_StructureFluidMeshWidthFactor(p_source.f_StructureFluidMeshWidthFactor),
      f_StructureMergeVOI(p_source.f_StructureMergeVOI),
      f_StructureFluidMeshYoungModulus(p_source.f_StructureFluidMeshYoungModulus),
      f_StructureCalculateDragCd0(p_source.f_StructureCalculateDragCd0),
      f_StructureCalculateDragNGauss(p_source.f_StructureCalculateDragNGauss),
      f_StructureSailLinkMeshStretchCoef(p_source.f_StructureSailLinkMeshStretchCoef),
      f_StructurePlanarMeshForAeroLoadHorizontalDefinition(
          p_source.f_StructurePlanarMeshForAeroLoadHorizontalDefinition),
      f_StructureNbPtsToDescribeHalfSection(p_source.f_StructureNbPtsToDescribeHalfSection),
      f_SectionDiscretizationMethod(p_source.f_SectionDiscretizationMethod),
      f_StructureUseConstantSectionBeamElements(p_source.f_StructureUseConstantSectionBeamElements),
      f_StructureForceBeamDivisionAtUserDefinedSections(
          p_source.f_StructureForceBeamDivisionAtUserDefinedSections),
      f_StructureFluidMeshChordRatio(p_source.f_StructureFluidMeshChordRatio),
      f_StructureFluidMeshAftFaceWakeMode(p_source.f_StructureFluidMeshAftFaceWakeMode),
      f_Structure_MaterialRef(p_source.f_Structure_MaterialRef),
      f_Structure_Material_Description(p_source.f_Structure_Material_Description),
      f_Structure_Material_E(p_source.f_Structure_Material_E),
      f_Structure_Material_G(p_source.f_Structure_Material_G),
      f_Structure_Material_nu(p_source.f_Structure_Material_nu),
      f_Structure_Material_Density(p_source.f_Structure_Material_Density),
      f_ShowNeutralAxis(p_source.f_ShowNeutralAxis), f_ShowSkin(p_source.f_ShowSkin),
      f_IQ_System(p_source.f_IQ_System), f_IQ_BeamReleaseStart(p_source.f_IQ_BeamReleaseStart),
      f_IQ_BeamReleaseEnd(p_source.f_IQ_BeamReleaseEnd) {}

std::unique_ptr<t_pElt> t_pMat::get_copy() const {
    // The caller owns the copy, whose type is exactly t_pMat; a derived class has to override this
    // to keep its own fields.
    return std::make_unique<t_pMat>(*this);
}

void t_pMat::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pMat::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

void t_pMat::SynchroniserSectionsProperties() {
    // Going upwards keeps the indices aligned: when record i is lacking, the list holds exactly i
    // records, so the appended one lands at i. With 4 sections and 2 records, records 0 and 1 only
    // get new heights, and records 2 and 3 are added.
    for (int32_t i = 0; i < f_sectionsTube.GetCount(); ++i) {
        const float hauteur = f_sectionsTube.Items(i)[2];
        if (i < f_sectionsProperties.GetCount()) {
            f_sectionsProperties.Items(i)->Sec_Height = hauteur;
        } else {
            // A record not given: zero values, centroid far away, no thickness.
            t_sectionProperties record;
            record.Sec_Height = hauteur;
            f_sectionsProperties.ajouter(record);
        }
    }
}

void t_pMat::setSquareSections() {
    // A half chord of 0.10 and a half width of 0.05 give a rectangle 0.20 long and 0.10 wide,
    // described by seven points, the last repeating the first. Earlier custom and inner outlines
    // are replaced, while the profile names and the section offsets are left as they were.
    for (int32_t i = 0; i < f_sectionsTube.GetCount(); ++i) {
        const float a = f_sectionsTube.Items(i)[0];
        const float b = f_sectionsTube.Items(i)[1];
        // Closed and counter-clockwise from the front middle, as the rings expect.
        auto rectangle = std::make_unique<t_polygone_2d>();
        for (const t_vect2& point : {t_vect2{a, 0}, t_vect2{a, b}, t_vect2{-a, b}, t_vect2{-a, 0},
                                     t_vect2{-a, -b}, t_vect2{a, -b}, t_vect2{a, 0}})
            rectangle->Ajouter(point);
        f_listePolySections.set_element(i, std::move(rectangle));
        f_listePolySectionsInternes.set_element(i, std::make_unique<t_liste_polygone_2d>());
        f_listeRediscretiseSections.SET_valeur(i, false);
    }
}

bool t_pMat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                               bool& pv_continuation) {
    // The base class has the first say; a key it accepts never reaches the code below.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    // A continued line carries on where the previous line of the same keyword stopped.
    const bool suite = pv_continuation;
    switch (p_param) {
    case t_parametre::pa_cintre:
        // The text holds percentages and the fields fractions: a depth of 3 and a position of 45
        // are stored as 0.03 and 0.45. The depth is read first, as it comes first on the line.
        f_vaCintre = read_line_float(pv_ligne, true, 0.0f) / 100.0f;
        f_poCintre = read_line_float(pv_ligne, false, 0.0f) / 100.0f;
        return true;
    case t_parametre::pa_tailleancragesinduits:
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_sections:
    case t_parametre::pa_sectionsCustom:
    case t_parametre::pa_propSectionsCustom:
    case t_parametre::pa_sectionsCustomInternalPoly:
    case t_parametre::pa_sectionsRef:
    case t_parametre::pa_ancragesinduits:
    case t_parametre::pa_listePts:
        break;
    // Returning false tells the caller that the key is not the mast's; no field of the mast has
    // been changed at this point.
    default:
        return false;
    }

    // On entry this flag told whether the present line is a continuation; from here it tells
    // whether the next one will be. That is why the old value was saved in suite beforehand.
    pv_continuation = line_continues(pv_ligne);
    GroupReader groupes(values_text(pv_ligne, suite));
    // If the first line held groups for sections 0 to 2, the continued line starts at section 3.
    // The position is shared by the list keywords, so the lines of one continued list must follow
    // each other directly.
    int32_t section = suite ? f_groupeSuivant : 0;
    switch (p_param) {
    case t_parametre::pa_sections:
        // Sections are appended to those already present; nothing here empties the list. A group
        // "(0.1,0.05,12)" gives half chord 0.1, half width 0.05, z 12 and a zero offset.
        while (groupes.Next()) {
            const float x = groupes.Float(0.0f);
            const float y = groupes.Float(0.0f);
            const float z = groupes.Float(0.0f);
            const float ox = groupes.Float(0.0f);
            const float oy = groupes.Float(0.0f);
            const int32_t indice = f_sectionsTube.ajouter({x, y, z});
            // The per-section lists follow the sections, whatever came before.
            while (f_listePolySections.GetCount() <= indice)
                f_listePolySections.Ajouter(std::make_unique<t_polygone_2d>());
            while (f_listeRefSections.GetCount() <= indice)
                f_listeRefSections.Add("");
            while (f_listePolySectionsInternes.GetCount() <= indice)
                f_listePolySectionsInternes.ajouter(std::make_unique<t_liste_polygone_2d>());
            while (f_listeRediscretiseSections.GetCount() <= indice)
                f_listeRediscretiseSections.ajouter(true);
            while (f_OffsetSectionsTube.GetCount() <= indice)
                f_OffsetSectionsTube.Ajouter({0, 0});
            f_OffsetSectionsTube.set_element(indice, {ox, oy});
        }
        break;
    case t_parametre::pa_sectionsCustom:
        // The section number advances in the loop header, so a dropped group still counts and the
        // following ones keep their proper section.
        for (; groupes.Next(); ++section) {
            // The first value of the group is the number of points, then come the x, y pairs.
            std::unique_ptr<t_polygone_2d> points = read_outline(groupes, groupes.Count());
            // A group for a section that does not exist is read and dropped.
            if (section >= f_listePolySections.GetCount())
                continue;
            if (f_listePolySections.get_element(section) == nullptr)
                f_listePolySections.set_element(section, std::make_unique<t_polygone_2d>());
            t_polygone_2d& outline = *f_listePolySections.get_element(section);
            auto edit = outline.Edit();
            // The points are added after those the section already holds, so reading the key again
            // extends an outline instead of replacing it.
            edit->insert(edit->end(), points->Elements().begin(), points->Elements().end());
        }
        break;
    case t_parametre::pa_propSectionsCustom:
        for (; groupes.Next(); ++section) {
            // The two values after the flag are not used.
            const bool resample = groupes.Int(1) == 1;
            // Only the value 1 asks for resampling; any other number turns it off, and a missing
            // flag is read as 1.
            f_listeRediscretiseSections.SET_valeur(section, resample);
        }
        {
            // The list is brought to one flag per outline after every line: surplus flags are cut
            // and lacking ones become true. With 5 outlines and 3 flags on the first line,
            // sections 3 and 4 are provisionally true until a continued line, resuming at 3,
            // overwrites them.
            const int32_t outlines = f_listePolySections.GetCount();
            while (f_listeRediscretiseSections.GetCount() > outlines)
                f_listeRediscretiseSections.supprime(f_listeRediscretiseSections.GetCount() - 1);
            while (f_listeRediscretiseSections.GetCount() < outlines)
                f_listeRediscretiseSections.ajouter(true);
        }
        break;
    case t_parametre::pa_sectionsCustomInternalPoly:
        // The first line opens with a group of its own, "(0)", that addresses no section.
        if (!suite)
            groupes.Next();
        for (; groupes.Next(); ++section) {
            auto inner = std::make_unique<t_liste_polygone_2d>();
            // The group nests its counts without parentheses: the number of outlines, then for
            // each one its number of points and their coordinates. In "2,3,..." the first outline
            // takes the six values after the 3, and the value after those is the second outline's
            // count.
            const int32_t nbOutlines = groupes.Count();
            for (int32_t j = 0; j < nbOutlines && groupes.HasValue(); ++j)
                inner->Ajouter(read_outline(groupes, groupes.Count()));
            if (section >= f_listePolySectionsInternes.GetCount())
                continue;
            if (f_listePolySectionsInternes.get_element(section) == nullptr)
                f_listePolySectionsInternes.set_element(section, std::make_unique<t_liste_polygone_2d>());
            t_liste_polygone_2d& cible = *f_listePolySectionsInternes.get_element(section);
            // The outlines are moved, not copied: ownership passes from the temporary list to the
            // section's list, behind any it already has.
            for (auto& outline : inner->viderSansDetruire())
                cible.Ajouter(std::move(outline));
        }
        break;
    case t_parametre::pa_sectionsRef:
        for (; groupes.Next(); ++section) {
            const std::string profil = groupes.FreeText();
            if (section < f_listeRefSections.GetCount())
                f_listeRefSections.SetStrings(section, profil);
        }
        break;
    case t_parametre::pa_ancragesinduits:
        while (groupes.Next()) {
            // Names are stored trimmed and in upper case, so code comparing against listeNoms has
            // to use the same form.
            const std::string nomPoint = ascii_upper(trim_text(groupes.FreeText()));
            const float x = groupes.Float(0.0f);
            const float y = groupes.Float(0.0f);
            const float z = groupes.Float(0.0f);
            bool parDefaut = true;
            t_coul4Byte couleur{0, 0, 0, 0};
            // Flag and colour are optional. A group that ends after z keeps the element's colour
            // and stores four zero bytes as its own.
            if (groupes.HasValue()) {
                parDefaut = trim_text(groupes.Text()) == "1";
                for (uint8_t& octet : couleur)
                    octet = static_cast<uint8_t>(groupes.Int(0));
            }
            // One entry goes into each of the four lists for every group, so the same index
            // describes the same point in all of them.
            listePoints.ajouter({x, y, z});
            listeNoms.Add(nomPoint);
            listeCouleurs.ajouter(couleur);
            listeCouleursDefault.ajouter(parDefaut);
        }
        break;
    case t_parametre::pa_listePts:
        // The points are only stored here; the bend follows them when f_typeCourbeCintre is 1, and
        // this key does not set that field.
        while (groupes.Next()) {
            const float x = groupes.Float(0.0f);
            const float y = groupes.Float(0.0f);
            const float z = groupes.Float(0.0f);
            f_polylineCintre3d.ajouter({x, y, z});
        }
        break;
    default:
        break;
    }
    // Saved even when no continuation is announced, which does no harm: a line that is not a
    // continuation starts again at 0. The keys that merely append leave the number unchanged.
    f_groupeSuivant = section;
    return true;
}

} // namespace tv
