/*
 * Restores a project to its defaults, answers lookups on its sheets, and adds, duplicates or
 * deletes sails together with their measurement sheets. The sheet list and f_sheetSailIndexes run
 * in parallel: entry i of the second holds the index, in boat 0's sail list, of the sail that
 * sheet i measures. Entry points that know only a sail or only a sheet look up the other half and
 * pass both to the Pair methods, which do the work. The material lists are indexed by sail, so a
 * deletion or a duplication changes them as well.
 */
#include "boat/project/viewer_project.h"

#include "scene/elt3d_complexe.h"

namespace tv {

// The stored switches 0..100 are cleared, but f_nouveauProjet is left alone, so switch 101 reads
// the same before and after. The sheets and their sail indexes are emptied together to keep the
// two lists parallel. When both arguments are true, the boats are already gone and the last loop
// has nothing to do.
void t_TarvanoViewerProject::Reset(bool p_emptyBoats, bool p_resetBoats) {
    f_reservedText1.clear();
    f_propertiesSet = 1;
    f_author.clear();
    f_reservedText2.clear();
    f_comment.clear();
    f_reservedValue = 0;
    f_reservedFlag = 0;
    f_companionMarker = -1;
    f_passwordProtected = 0;
    f_password.clear();
    f_showLogo = 0;
    f_logo = RgbaPicture{};
    f_logoJpegLu.clear();
    f_showBackground = 0;
    f_background = RgbaPicture{};
    f_backgroundJpegLu.clear();
    f_backGroundColor = 12290133;
    f_backGroundShadingOff = 0;
    f_backGroundColorShadingOff = 0;
    f_showMeasurementRules = 0;
    f_showMeasurementTools = 1;
    f_allowRigEdition = 0;
    f_includeShadows = 0;
    f_obsLatitude.clear();
    f_obsLongitude.clear();
    f_obsDateTime.clear();
    f_obsUTCOffset.clear();
    f_calibratedBattenLengths.Clear();
    ClearMeasurementRuleFiles();
    f_jpegQuality = 80;
    f_materialSelection = 0;
    f_sameMaterialForPatches = 1;
    ClearSailMaterialSelections();
    f_designerEmail.clear();
    f_displaySwitches.fill(0);
    f_applyStoredConfiguration = 1;
    f_viewPointStored = 0;
    f_applyViewPoint = 1;
    f_sheets.vider();
    f_reservedIndexes.vider();
    f_sheetSailIndexes.vider();
    f_sailSpecs.reset();
    f_sailSpecBytes.clear();
    f_sailSpecWrittenForm.clear();
    f_sailChart.reset();
    f_showPicture = 0;
    f_picture = RgbaPicture{};
    f_pictureJpegLu.clear();
    f_showHTML = 0;
    f_html.Clear();
    f_resourceNames.Clear();
    ClearResources();
    if (p_emptyBoats)
        f_boats.vider();
    if (p_resetBoats)
        for (int32_t i = 0; i < f_boats.GetCount(); ++i) {
            f_boats.get_bateau(i)->ViderVoiles();
            f_boats.get_bateau(i)->ResetBateau();
        }
}

// Scans from index 0, so the lowest-numbered sheet of the kind wins. The list keeps ownership, and
// the pointer must not be kept past the deletion of that sheet.
IMeasurementSheet* t_TarvanoViewerProject::PremiereFeuille(IMeasurementSheet::Kind p_kind) const {
    for (int32_t i = 0; i < f_sheets.GetCount(); ++i)
        if (f_sheets.get_PriseCotesOD(i)->GetKind() == p_kind)
            return f_sheets.get_PriseCotesOD(i);
    return nullptr;
}

void t_TarvanoViewerProject::LinkBoatSheetToSailSheets(IMeasurementSheet* p_boatSheet,
                                                       IMeasurementSheet* p_extraSheet) {
    if (!p_boatSheet)
        return;
    // A sheet of the project wins over p_extraSheet, which serves only when the project has none
    // of that kind. With neither, the reference becomes null, which also clears an earlier link.
    const auto reference = [&](IMeasurementSheet* p_premiere, IMeasurementSheet::Kind p_kind) {
        if (p_premiere)
            return p_premiere;
        return p_extraSheet && p_extraSheet->GetKind() == p_kind ? p_extraSheet : nullptr;
    };
    p_boatSheet->f_PriseCoteGvRef = reference(GetMainsailSheet(), IMeasurementSheet::Kind::Mainsail);
    p_boatSheet->f_PriseCoteGeRef = reference(GetGenoaSheet(), IMeasurementSheet::Kind::Genoa);
}

// Both lists grow by one here; adding to only one would shift every later pairing.
int32_t t_TarvanoViewerProject::AddMeasurementSheet(std::unique_ptr<IMeasurementSheet> p_sheet,
                                                    int32_t p_sailIndex) {
    f_sheetSailIndexes.ajouter(p_sailIndex);
    return f_sheets.Ajouter(std::move(p_sheet));
}

int32_t t_TarvanoViewerProject::GetSailIndexOfSheet(int32_t p_sheet) const {
    if (p_sheet < 0 || p_sheet >= f_sheetSailIndexes.GetCount())
        return -1;
    return f_sheetSailIndexes.get_valeur(p_sheet);
}

void t_TarvanoViewerProject::SetSailIndexOfSheet(int32_t p_sheet, int32_t p_sailIndex) {
    if (p_sheet >= 0 && p_sheet < f_sheetSailIndexes.GetCount())
        f_sheetSailIndexes.SET_valeur(p_sheet, p_sailIndex);
}

// Searches from the end, so with sail indexes {0, 1, 1} sail 1 gives sheet 2.
int32_t t_TarvanoViewerProject::IndexOfSheetForSail(int32_t p_sailIndex) const {
    for (int32_t i = f_sheetSailIndexes.GetCount() - 1; i >= 0; --i)
        if (f_sheetSailIndexes.get_valeur(i) == p_sailIndex)
            return i;
    return -1;
}

void t_TarvanoViewerProject::DeleteSheetAndSail(int32_t p_sheet) {
    DeleteSailAndSheetPair(GetSailIndexOfSheet(p_sheet), p_sheet);
}

void t_TarvanoViewerProject::DeleteSailAndSheet(int32_t p_sailIndex) {
    DeleteSailAndSheetPair(p_sailIndex, IndexOfSheetForSail(p_sailIndex));
}

// A sheet without a sail yields -1, which the range check of the pair method turns into {-1, -1}.
std::pair<int32_t, int32_t> t_TarvanoViewerProject::DuplicateSailOfSheet(int32_t p_sheet) {
    return DuplicateSailAndSheetPair(GetSailIndexOfSheet(p_sheet), p_sheet);
}

// Each index is checked on its own: an invalid one skips its half and the other half is still
// deleted.
void t_TarvanoViewerProject::DeleteSailAndSheetPair(int32_t p_sailIndex, int32_t p_sheet) {
    // Counted before the removal: when the only sheet is deleted the count drops to 0, and the rig
    // cleanup below would be skipped.
    const int32_t feuillesAvant = f_sheets.GetCount();
    if (p_sheet >= 0 && p_sheet < f_sheets.GetCount()) {
        f_sheets.Supprimer(p_sheet);
        if (p_sheet < f_sheetSailIndexes.GetCount())
            f_sheetSailIndexes.supprimer_element(p_sheet);
    }
    t_bateau* bateau = GetBoat0();
    if (p_sailIndex >= 0 && bateau && p_sailIndex < bateau->Getliste_voiles().GetCount()) {
        // Read while the sail is still in the list; after the removal the same index would name
        // the next sail or none.
        const int32_t k = bateau->Getliste_voiles().get_indiceTriBateau(p_sailIndex);
        bateau->Getliste_voiles().supprimer_element(p_sailIndex);
        if (feuillesAvant > 0 && k >= 0 && k < bateau->Getliste_triangu().GetCount()) {
            t_elt3d_complexe* parent =
                bateau->RemoveElementFromRigAndReturnParent(bateau->Getliste_triangu().get_element(k));
            // The composite that held the positioning goes only when nothing else is left in it.
            if (parent && parent != &bateau->Getrig() && parent->Getelements().GetCount() == 0)
                bateau->RemoveElementFromRigAndReturnParent(parent);
        }
        // Later sails moved down by one, so their sheets must follow. Deleting sail 1 and sheet 1
        // from indexes {0, 1, 2} leaves {0, 2}, which becomes {0, 1}.
        for (int32_t i = 0; i < f_sheetSailIndexes.GetCount(); ++i)
            if (f_sheetSailIndexes.get_valeur(i) > p_sailIndex)
                f_sheetSailIndexes.SET_valeur(i, f_sheetSailIndexes.get_valeur(i) - 1);
        if (p_sailIndex < static_cast<int32_t>(f_sailMaterialLists.size()))
            f_sailMaterialLists.erase(f_sailMaterialLists.begin() + p_sailIndex);
    }
    // The deleted sheet may be the one the boat sheet refers to, so the references are worked out
    // again from the remaining sheets.
    LinkBoatSheetToSailSheets(GetBoatSheet(), nullptr);
}

std::pair<int32_t, int32_t> t_TarvanoViewerProject::DuplicateSailAndSheetPair(int32_t p_sailIndex,
                                                                              int32_t p_sheet) {
    IMeasurementSheet* feuille = f_sheets.get_PriseCotesOD(p_sheet);
    t_bateau* bateau = GetBoat0();
    // All checks come before the first change, so a refusal leaves the project untouched.
    if (!feuille || !bateau || p_sailIndex < 0 || p_sailIndex >= bateau->Getliste_voiles().GetCount())
        return {-1, -1};
    auto copie = std::make_unique<t_elt_listeVoiles>();
    copie->copie(*bateau->Getliste_voiles().get_element(p_sailIndex));
    // The sail is added before its sheet because its new index goes into both the sheet copy and
    // the paired index list.
    const int32_t nouvelleVoile = bateau->AjouterVoile(std::move(copie));
    std::unique_ptr<IMeasurementSheet> copieFeuille = feuille->GetCopie();
    copieFeuille->f_idVoile = nouvelleVoile;
    copieFeuille->f_identificateur += "_copy";
    const int32_t nouvelleFeuille = AddMeasurementSheet(std::move(copieFeuille), nouvelleVoile);
    if (p_sailIndex < static_cast<int32_t>(f_sailMaterialLists.size()))
        f_sailMaterialLists.push_back(f_sailMaterialLists[static_cast<size_t>(p_sailIndex)]);
    return {nouvelleVoile, nouvelleFeuille};
}

void t_TarvanoViewerProject::ClearMeasurementRuleFiles() {
    f_measurementRuleFiles.clear();
    f_measurementRuleFileNames.Clear();
}

bool t_TarvanoViewerProject::GetDisplayFlag(int32_t p_index) const {
    // Tested first because 101 lies outside the stored range and would otherwise read false.
    if (p_index == kNewProjectSwitch)
        return f_nouveauProjet;
    if (p_index < 0 || p_index >= kProjectDisplaySwitches)
        return false;
    return f_displaySwitches[static_cast<size_t>(p_index)] != 0;
}

void t_TarvanoViewerProject::SetDisplayFlag(int32_t p_index, bool p_value) {
    if (p_index == kNewProjectSwitch)
        f_nouveauProjet = p_value;
    else if (p_index >= 0 && p_index < kProjectDisplaySwitches)
        f_displaySwitches[static_cast<size_t>(p_index)] = p_value ? 1 : 0;
}

} // namespace tv
