// The fluid-structure batch results set: the variables and log it may carry, its parameters and
// the frame that writes itself back.
#include "scene_objects/fsi_batch.h"

#include "foundation/tokenisers.h"
#include "platform/codecs.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_reader.h"

namespace tv {

namespace {

// An empty folder stays empty, since adding "/" would turn it into the root. "runs" becomes
// "runs/", while "runs/" and "runs\" are returned as they are.
std::string fsi_with_delimiter(const std::string& p_dossier) {
    if (p_dossier.empty() || p_dossier.back() == '/' || p_dossier.back() == '\\')
        return p_dossier;
    return p_dossier + "/";
}

// The name of a file without its folder ('/' and '\' both separate).
std::string fsi_file_name(const std::string& p_fichier) {
    // "runs/a.txt" gives "a.txt"; a path that ends in a separator gives an empty name.
    const size_t separateur = p_fichier.find_last_of("/\\");
    return separateur == std::string::npos ? p_fichier : p_fichier.substr(separateur + 1);
}

} // namespace

// ---- the log -------------------------------------------------------------------------------------------

t_listeLogBatchElem::t_listeLogBatchElem() = default;

// Defined here, where t_logBatchElem is complete: the list class is declared when its item type is
// only forward declared, and freeing the items needs the full type.
t_listeLogBatchElem::~t_listeLogBatchElem() = default;

void t_listeLogBatchElem::copie(const t_listeLogBatchElem& p_source) {
    CopyItemsFrom(p_source);
}

// Lends a pointer that lasts only as long as the item stays in the list; SET_valeur on the same
// index or vider ends it.
t_logBatchElem* t_listeLogBatchElem::GET_valeur(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < GetCount() ? Items(p_indice) : nullptr;
}

void t_listeLogBatchElem::SET_valeur(int32_t p_indice, std::unique_ptr<t_logBatchElem> p_valeur) {
    if (p_indice < 0)
        return;
    // Any index past the end appends, whatever its value: with 3 items, index 7 puts the new one
    // at index 3.
    if (p_indice >= GetCount()) {
        Add(std::move(p_valeur));
        return;
    }
    // Removing and inserting at the same index leaves the neighbours at their places. The old item
    // is freed, so pointers to it must not be kept.
    Delete(p_indice);
    Insert(p_indice, std::move(p_valeur));
}

void t_logBatchElem::copie(const t_logBatchElem& p_source) {
    f_idCalc = p_source.f_idCalc;
    f_listeEvoValueVars.transfererFrom(p_source.f_listeEvoValueVars);
    f_listeValueVars.transfererFrom(p_source.f_listeValueVars);
    // The nested log is a list of this same item type, so its steps can hold steps of their own.
    f_listeStepsForShapeTargetReaching.copie(p_source.f_listeStepsForShapeTargetReaching);
}

// ---- the variables -------------------------------------------------------------------------------------

void t_FSIVariable::TransfererFrom(const t_FSIVariable& p_source) {
    // The fields are listed by hand, unlike in the defaulted copy constructor. A new field of the
    // definition has to be added here too, or it keeps the target's old value.
    f_NomVariable = p_source.f_NomVariable;
    f_modeValeur = p_source.f_modeValeur;
    f_UseFlyingShapeTarget = p_source.f_UseFlyingShapeTarget;
    f_FlyingShapeTarget_EvoValIni = p_source.f_FlyingShapeTarget_EvoValIni;
    f_FlyingShapeTarget_EvoStepIni = p_source.f_FlyingShapeTarget_EvoStepIni;
    f_FlyingShapeTarget_EvoSecuMin = p_source.f_FlyingShapeTarget_EvoSecuMin;
    f_FlyingShapeTarget_EvoSecuMax = p_source.f_FlyingShapeTarget_EvoSecuMax;
    f_FlyingShapeTarget_IndependantEvolution = p_source.f_FlyingShapeTarget_IndependantEvolution;
    f_FlyingShapeTarget_TargetSail = p_source.f_FlyingShapeTarget_TargetSail;
    f_FlyingShapeTarget_TargetParam = p_source.f_FlyingShapeTarget_TargetParam;
    f_FlyingShapeTarget_TargetValue = p_source.f_FlyingShapeTarget_TargetValue;
    f_FlyingShapeTarget_TargetAccuracy = p_source.f_FlyingShapeTarget_TargetAccuracy;
    f_uniteValeur = p_source.f_uniteValeur;
    f_EvoMin = p_source.f_EvoMin;
    f_EvoMax = p_source.f_EvoMax;
    f_EvoStep = p_source.f_EvoStep;
    f_PredifinedValues.transfererFrom(p_source.f_PredifinedValues);
    f_UsePredifinedValuesForNewVariableIterationDimension =
        p_source.f_UsePredifinedValuesForNewVariableIterationDimension;
    f_formula = p_source.f_formula;
    f_EvoValue = p_source.f_EvoValue;
    f_value = p_source.f_value;
}

t_FSIVariable* t_FSIVariableList::get_Variable(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < GetCount() ? Items(p_indice) : nullptr;
}

// The index is tested first, so a call outside the list changes nothing.
void t_FSIVariableList::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        Delete(p_indice);
}

// The batch identifier is not touched: an emptied list still names its batch until it is set
// again.
void t_FSIVariableList::vider() {
    Clear();
    f_logBatchValues.vider();
    f_listeLogBatchElem.vider();
}

void t_FSIVariableList::TransfererFrom(const t_FSIVariableList& p_source) {
    // Without this test, copying a list onto itself would empty the source before anything was
    // read from it.
    if (&p_source == this)
        return;
    vider();
    f_identifiantResultatsBatch = p_source.f_identifiantResultatsBatch;
    // The variables arrive through their TransfererFrom, so the new ones start with default
    // measured values and root-search state.
    CopyItemsFrom(p_source);
    f_logBatchValues.transfererFrom(p_source.f_logBatchValues);
    f_listeLogBatchElem.copie(p_source.f_listeLogBatchElem);
}

// ---- t_pFSIBatchResultsSet -------------------------------------------------------------------------

t_pFSIBatchResultsSet::t_pFSIBatchResultsSet(const t_pFSIBatchResultsSet& p_source)
    : t_pElt(p_source), BatchFilename(p_source.BatchFilename), chemin(p_source.chemin) {
    // The unique_ptr cannot be copied, so a new list is made and filled. Without a list in the
    // source the pointer stays null.
    if (p_source.FSIVariableList) {
        FSIVariableList = std::make_unique<t_FSIVariableList>();
        FSIVariableList->TransfererFrom(*p_source.FSIVariableList);
    }
}

t_pFSIBatchResultsSet::~t_pFSIBatchResultsSet() = default;

std::unique_ptr<t_pElt> t_pFSIBatchResultsSet::get_copy() const {
    return std::make_unique<t_pFSIBatchResultsSet>(*this);
}

void t_pFSIBatchResultsSet::copie(const t_pFSIBatchResultsSet& p_source) {
    if (&p_source == this)
        return;
    // The common parameters through a copy of the source's.
    const t_pFSIBatchResultsSet source(p_source);
    // Assignment is deleted for these parameters, so each common field is set one by one. A field
    // added to the common parameters has to be added here as well.
    teinte = source.teinte;
    alpha = source.alpha;
    coulSpec = source.coulSpec;
    posi = source.posi;
    angles = source.angles;
    distorsion = source.distorsion;
    intersections = source.intersections;
    Developpement = source.Developpement;
    Ecrire3DP = source.Ecrire3DP;
    Symetrique = source.Symetrique;
    nom = source.nom;
    visible = source.visible;
    infos_dossier = source.infos_dossier;
    deplaPoints = source.deplaPoints;
    PansCoupes = source.PansCoupes;
    BatchFilename = source.BatchFilename;
    chemin = source.chemin;
    if (p_source.FSIVariableList) {
        // An existing list object is kept and refilled, so references to the list stay valid while
        // pointers to its former variables do not.
        if (!FSIVariableList)
            FSIVariableList = std::make_unique<t_FSIVariableList>();
        FSIVariableList->TransfererFrom(*p_source.FSIVariableList);
    } else {
        // A source without a list leaves none here either, so variables of the former batch cannot
        // remain.
        FSIVariableList.reset();
    }
}

void t_pFSIBatchResultsSet::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without an opening bracket the line is emptied, so none of its text is taken for a file
    // name.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    const std::string fichier = read_list_text(p_ligne);
    // The folder is joined at this moment, so chemin has to be set before the description line is
    // read. "runs" with "a.txt" gives "runs/a.txt"; without a folder the name is "a.txt".
    if (!fichier.empty() && !chemin.empty())
        BatchFilename = fsi_with_delimiter(chemin) + fichier;
    else if (fichier.empty())
        BatchFilename = chemin;
    else
        BatchFilename = fichier;
}

// ---- t_FSIBatchResultsSet --------------------------------------------------------------------------

t_FSIBatchResultsSet::t_FSIBatchResultsSet(std::unique_ptr<t_pFSIBatchResultsSet> p_pFSIBatchResultsSet)
    : f_pFSIBatchResultsSet(std::move(p_pFSIBatchResultsSet)) {
    // Null parameters are replaced before they are applied, which keeps f_pFSIBatchResultsSet set
    // for the whole life of the frame.
    if (!f_pFSIBatchResultsSet)
        f_pFSIBatchResultsSet = std::make_unique<t_pFSIBatchResultsSet>();
    t_FSIBatchResultsSet::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "FSIBATCH";
}

// The frame part is copied by the base class. The parameters are duplicated with their variable
// list, and the selected index is kept since it still points into an equal list.
t_FSIBatchResultsSet::t_FSIBatchResultsSet(const t_FSIBatchResultsSet& p_source)
    : t_repere_cplx(p_source),
      f_pFSIBatchResultsSet(std::make_unique<t_pFSIBatchResultsSet>(*p_source.f_pFSIBatchResultsSet)),
      f_indexVarSelected(p_source.f_indexVarSelected) {}

t_FSIBatchResultsSet::~t_FSIBatchResultsSet() = default;

std::unique_ptr<t_element3D> t_FSIBatchResultsSet::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_FSIBatchResultsSet(*this));
}

// Lends the parameters to the common code; the frame keeps ownership.
t_pElt* t_FSIBatchResultsSet::GetpElt() const {
    return f_pFSIBatchResultsSet.get();
}

void t_FSIBatchResultsSet::Ecrire_DebutDansStringList(TStringList& p_liste,
                                                      bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("{FSIBATCH");
}

void t_FSIBatchResultsSet::Ecrire_ContenuDansStringList(TStringList& p_liste,
                                                        const std::string& p_cheminDestination,
                                                        const TStringList* p_genresNonSauves,
                                                        bool p_sauverSeulementVisibles,
                                                        bool p_inclureMaillagesCaches) {
    // The frame's own content goes first, and the two batch lines close it.
    t_repere_cplx::Ecrire_ContenuDansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                                p_sauverSeulementVisibles, p_inclureMaillagesCaches);
    const std::string& fichier = f_pFSIBatchResultsSet->BatchFilename;
    // A batch file in the destination folder is read back from the folder of the description.
    std::string dossier = fsi_with_delimiter(des_folder_of(fichier));
    // Both folders get a closing separator first, so "runs" and "runs/" compare as equal. Letter
    // case is ignored.
    if (compare_text_ignore_case(dossier, fsi_with_delimiter(p_cheminDestination)) == 0)
        dossier.clear();
    // The folder line precedes the description line because reading joins the name to a folder
    // already known. "runs/a.txt" is written as folder "runs/" and name "a.txt", and the closing
    // separator is not doubled when they are joined again.
    p_liste.Add(FormatDesText("chemin", dossier));
    // The name is escaped because it stands inside a bracketed list, from which it is read back as
    // one token.
    p_liste.Add("description=(" + escape_list_text(fsi_file_name(fichier)) + ")");
}

} // namespace tv
