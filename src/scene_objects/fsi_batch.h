// The fluid-structure batch results set (frame keyword "FSIBATCH"): a frame of the scene that
// groups the elements written inside it and records the name of the batch file those results
// belong to. The batch file is never opened here: its name and folder are kept as read and
// written back.
//
// The parameters may carry the batch's variables with the log of the computations run. No
// variable list is read from a description: one exists only when it is copied from parameters
// that hold one. The variables, their list and the log are data holders; the evolution and
// root-search fields of a variable are state that is kept and copied, not computed.
#pragma once

#include "foundation/listes.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_logBatchElem;

// The log of the computations of a batch; owns its items.
class t_listeLogBatchElem : public TOwnedList<t_logBatchElem> {
public:
    t_listeLogBatchElem();
    ~t_listeLogBatchElem() override;
    t_listeLogBatchElem(const t_listeLogBatchElem&) = delete;
    t_listeLogBatchElem& operator=(const t_listeLogBatchElem&) = delete;

    // Empties the list, then appends copies of the source's items in order.
    void copie(const t_listeLogBatchElem& p_source);
    void transfererFrom(const t_listeLogBatchElem& p_source) { copie(p_source); }
    // The item, still owned by the list; nil outside the list.
    t_logBatchElem* GET_valeur(int32_t p_indice) const;
    // Appends past the last item, else frees the item there and puts the new one in its place. A
    // negative index changes nothing.
    void SET_valeur(int32_t p_indice, std::unique_ptr<t_logBatchElem> p_valeur);
    int32_t ajouter(std::unique_ptr<t_logBatchElem> p_elem) { return Add(std::move(p_elem)); }
    // Nothing outside the list.
    void supprime(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// One logged computation.
class t_logBatchElem {
public:
    t_logBatchElem() = default;
    t_logBatchElem(const t_logBatchElem&) = delete;
    t_logBatchElem& operator=(const t_logBatchElem&) = delete;

    // The number, copies of the two value lists and of the nested log.
    void copie(const t_logBatchElem& p_source);
    void TransfererFrom(const t_logBatchElem& p_source) { copie(p_source); }

    int32_t GetidCalc() const { return f_idCalc; }
    void SetidCalc(int32_t p_valeur) { f_idCalc = p_valeur; }
    t_liste_reels& listeEvoValueVars() { return f_listeEvoValueVars; }
    t_liste_reels& listeValueVars() { return f_listeValueVars; }
    t_listeLogBatchElem& listeStepsForShapeTargetReaching() { return f_listeStepsForShapeTargetReaching; }
    const t_liste_reels& listeEvoValueVars() const { return f_listeEvoValueVars; }
    const t_liste_reels& listeValueVars() const { return f_listeValueVars; }
    const t_listeLogBatchElem& listeStepsForShapeTargetReaching() const {
        return f_listeStepsForShapeTargetReaching;
    }

private:
    int32_t f_idCalc = 0;
    // The evolution value and the value of each variable.
    t_liste_reels f_listeEvoValueVars;
    t_liste_reels f_listeValueVars;
    // The intermediate computations of a target search.
    t_listeLogBatchElem f_listeStepsForShapeTargetReaching;
};

// One variable of a batch.
class t_FSIVariable {
public:
    t_FSIVariable() = default;
    // A whole copy, state included.
    t_FSIVariable(const t_FSIVariable&) = default;
    t_FSIVariable& operator=(const t_FSIVariable&) = delete;

    // The definition and current value: every field from the name to the value, the value list
    // by value; not the measured value, the previous value, its flag or the root-search state.
    void TransfererFrom(const t_FSIVariable& p_source);

    const std::string& GetNomVariable() const { return f_NomVariable; }
    void SetNomVariable(const std::string& p_valeur) { f_NomVariable = p_valeur; }
    int32_t GetModeValeur() const { return f_modeValeur; }
    void SetModeValeur(int32_t p_valeur) { f_modeValeur = p_valeur; }
    bool GetUseFlyingShapeTarget() const { return f_UseFlyingShapeTarget; }
    void SetUseFlyingShapeTarget(bool p_valeur) { f_UseFlyingShapeTarget = p_valeur; }
    float GetFlyingShapeTarget_EvoValIni() const { return f_FlyingShapeTarget_EvoValIni; }
    void SetFlyingShapeTarget_EvoValIni(float p_valeur) { f_FlyingShapeTarget_EvoValIni = p_valeur; }
    float GetFlyingShapeTarget_EvoStepIni() const { return f_FlyingShapeTarget_EvoStepIni; }
    void SetFlyingShapeTarget_EvoStepIni(float p_valeur) { f_FlyingShapeTarget_EvoStepIni = p_valeur; }
    float GetFlyingShapeTarget_EvoSecuMin() const { return f_FlyingShapeTarget_EvoSecuMin; }
    void SetFlyingShapeTarget_EvoSecuMin(float p_valeur) { f_FlyingShapeTarget_EvoSecuMin = p_valeur; }
    float GetFlyingShapeTarget_EvoSecuMax() const { return f_FlyingShapeTarget_EvoSecuMax; }
    void SetFlyingShapeTarget_EvoSecuMax(float p_valeur) { f_FlyingShapeTarget_EvoSecuMax = p_valeur; }
    bool GetFlyingShapeTarget_IndependantEvolution() const {
        return f_FlyingShapeTarget_IndependantEvolution;
    }
    void SetFlyingShapeTarget_IndependantEvolution(bool p_valeur) {
        f_FlyingShapeTarget_IndependantEvolution = p_valeur;
    }
    const std::string& GetFlyingShapeTarget_TargetSail() const { return f_FlyingShapeTarget_TargetSail; }
    void SetFlyingShapeTarget_TargetSail(const std::string& p_valeur) {
        f_FlyingShapeTarget_TargetSail = p_valeur;
    }
    const std::string& GetFlyingShapeTarget_TargetParam() const { return f_FlyingShapeTarget_TargetParam; }
    void SetFlyingShapeTarget_TargetParam(const std::string& p_valeur) {
        f_FlyingShapeTarget_TargetParam = p_valeur;
    }
    float GetFlyingShapeTarget_TargetValue() const { return f_FlyingShapeTarget_TargetValue; }
    void SetFlyingShapeTarget_TargetValue(float p_valeur) { f_FlyingShapeTarget_TargetValue = p_valeur; }
    float GetFlyingShapeTarget_TargetAccuracy() const { return f_FlyingShapeTarget_TargetAccuracy; }
    void SetFlyingShapeTarget_TargetAccuracy(float p_valeur) {
        f_FlyingShapeTarget_TargetAccuracy = p_valeur;
    }
    const std::string& GetUniteValeur() const { return f_uniteValeur; }
    void SetUniteValeur(const std::string& p_valeur) { f_uniteValeur = p_valeur; }
    float GetEvoMin() const { return f_EvoMin; }
    void SetEvoMin(float p_valeur) { f_EvoMin = p_valeur; }
    float GetEvoMax() const { return f_EvoMax; }
    void SetEvoMax(float p_valeur) { f_EvoMax = p_valeur; }
    float GetEvoStep() const { return f_EvoStep; }
    void SetEvoStep(float p_valeur) { f_EvoStep = p_valeur; }
    // The list itself (the property has no setter).
    t_liste_reels& GetPredifinedValues() { return f_PredifinedValues; }
    const t_liste_reels& GetPredifinedValues() const { return f_PredifinedValues; }
    bool GetUsePredifinedValuesForNewVariableIterationDimension() const {
        return f_UsePredifinedValuesForNewVariableIterationDimension;
    }
    void SetUsePredifinedValuesForNewVariableIterationDimension(bool p_valeur) {
        f_UsePredifinedValuesForNewVariableIterationDimension = p_valeur;
    }
    const std::string& GetFormula() const { return f_formula; }
    void SetFormula(const std::string& p_valeur) { f_formula = p_valeur; }
    float GetEvoValue() const { return f_EvoValue; }
    void SetEvoValue(float p_valeur) { f_EvoValue = p_valeur; }
    float GetValue() const { return f_value; }
    void SetValue(float p_valeur) { f_value = p_valeur; }
    float GetFlyingShapeValue() const { return f_FlyingShapeValue; }
    void SetFlyingShapeValue(float p_valeur) { f_FlyingShapeValue = p_valeur; }
    float GetPreviousValue() const { return f_previousValue; }
    void SetPreviousValue(float p_valeur) { f_previousValue = p_valeur; }
    bool GetFlyingShapeValueOk() const { return f_FlyingShapeValueOk; }
    void SetFlyingShapeValueOk(bool p_valeur) { f_FlyingShapeValueOk = p_valeur; }

    // The residuals of the root search: measured value minus target.
    float Brent_FA() const { return f_BrentFlyingShapeValA - f_FlyingShapeTarget_TargetValue; }
    float Brent_FB() const { return f_BrentFlyingShapeValB - f_FlyingShapeTarget_TargetValue; }
    float Brent_FC() const { return f_BrentFlyingShapeValC - f_FlyingShapeTarget_TargetValue; }
    float Brent_FS() const { return f_FlyingShapeValue - f_FlyingShapeTarget_TargetValue; }

    // The root-search state, kept and copied.
    float f_BrentEvoValueIni1 = 0;
    float f_BrentEvoValueIni2 = 0;
    float f_BrentEvoValueA = 0;
    float f_BrentEvoValueB = 0;
    float f_BrentEvoValueC = 0;
    float f_BrentEvoValueD = 0;
    float f_BrentFlyingShapeValIni1 = 0;
    float f_BrentFlyingShapeValIni2 = 0;
    float f_BrentFlyingShapeValA = 0;
    float f_BrentFlyingShapeValB = 0;
    float f_BrentFlyingShapeValC = 0;
    bool f_BrentBorneIni1Ok = false;
    bool f_BrentBorneIni2Ok = false;
    bool f_BrentBorneAOk = false;
    bool f_BrentBorneBOk = false;
    int32_t f_BrentFonctionCroissante = 0;
    int32_t f_BrentIndexIter = 0;
    bool f_BrentMFlag = false;
    bool f_BrentRootFindingError = false;
    float f_BrentStepFactor = 0;
    float f_BrentBestEvoValue = 0;
    float f_BrentBestFlyingShapeVal = 0;
    int32_t f_BrentConsecutiveImprovements = 0;
    std::string f_BrentMethodUsed;
    bool f_BrentTargetReachedAtLeastOneTime = false;

private:
    std::string f_NomVariable;
    int32_t f_modeValeur = 0;
    bool f_UseFlyingShapeTarget = false;
    float f_FlyingShapeTarget_EvoValIni = 0;
    float f_FlyingShapeTarget_EvoStepIni = 0.05f;
    // The defaults put the minimum above the maximum.
    float f_FlyingShapeTarget_EvoSecuMin = 1e10f;
    float f_FlyingShapeTarget_EvoSecuMax = -1e10f;
    bool f_FlyingShapeTarget_IndependantEvolution = false;
    std::string f_FlyingShapeTarget_TargetSail;
    std::string f_FlyingShapeTarget_TargetParam;
    float f_FlyingShapeTarget_TargetValue = 0;
    float f_FlyingShapeTarget_TargetAccuracy = 0.1f;
    std::string f_uniteValeur;
    float f_EvoMin = 0;
    float f_EvoMax = 0;
    float f_EvoStep = 0;
    t_liste_reels f_PredifinedValues;
    bool f_UsePredifinedValuesForNewVariableIterationDimension = false;
    std::string f_formula;
    float f_EvoValue = 0;
    float f_value = -1e10f;
    float f_FlyingShapeValue = 0;
    float f_previousValue = 0;
    bool f_FlyingShapeValueOk = false;
};

// The variables of a batch, owned, with the batch's identifier and logs.
class t_FSIVariableList : public TOwnedList<t_FSIVariable> {
public:
    t_FSIVariableList() = default;

    int32_t ajouter(std::unique_ptr<t_FSIVariable> p_variable) { return Add(std::move(p_variable)); }
    // Nil outside the list.
    t_FSIVariable* get_Variable(int32_t p_indice) const;
    // Nothing outside the list.
    void supprimer(int32_t p_indice);
    // Every variable from the last, then the logged values and the log.
    void vider();
    // Emptied, then the identifier, a variable made by TransfererFrom per source variable, the
    // logged values and the log.
    void TransfererFrom(const t_FSIVariableList& p_source);

    const std::string& GetidentifiantResultatsBatch() const { return f_identifiantResultatsBatch; }
    void SetidentifiantResultatsBatch(const std::string& p_valeur) { f_identifiantResultatsBatch = p_valeur; }
    t_liste_liste_reels& logBatchValues() { return f_logBatchValues; }
    const t_liste_liste_reels& logBatchValues() const { return f_logBatchValues; }
    t_listeLogBatchElem& listeLogBatchElem() { return f_listeLogBatchElem; }
    const t_listeLogBatchElem& listeLogBatchElem() const { return f_listeLogBatchElem; }

private:
    std::string f_identifiantResultatsBatch;
    t_liste_liste_reels f_logBatchValues;
    t_listeLogBatchElem f_listeLogBatchElem;
};

class t_pFSIBatchResultsSet : public t_pElt {
public:
    t_pFSIBatchResultsSet() = default;
    t_pFSIBatchResultsSet& operator=(const t_pFSIBatchResultsSet&) = delete;
    ~t_pFSIBatchResultsSet() override;

    // copie: the common parameters, the names, and a deep copy of the variable list when the
    // source has one (none otherwise).
    t_pFSIBatchResultsSet(const t_pFSIBatchResultsSet& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;
    // The same onto existing parameters: the own list is filled from the source's, or freed.
    void copie(const t_pFSIBatchResultsSet& p_source);

    // One token: joined to chemin when both are there, taken alone without chemin, and chemin
    // alone when the token is empty.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    // The batch file with its folder.
    std::string BatchFilename;
    // The folder of the description text, given by the reader from "chemin=".
    std::string chemin;
    // Nil unless copied from parameters that hold one.
    std::unique_ptr<t_FSIVariableList> FSIVariableList;
};

class t_FSIBatchResultsSet : public t_repere_cplx {
public:
    explicit t_FSIBatchResultsSet(std::unique_ptr<t_pFSIBatchResultsSet> p_pFSIBatchResultsSet);
    ~t_FSIBatchResultsSet() override;
    t_FSIBatchResultsSet& operator=(const t_FSIBatchResultsSet&) = delete;

    std::string_view GetClassName() const override { return "t_FSIBatchResultsSet"; }
    // With copies of the children.
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pFSIBatchResultsSet& pFSIBatchResultsSet() const { return *f_pFSIBatchResultsSet; }
    int32_t GetindexVarSelected() const { return f_indexVarSelected; }
    void SetindexVarSelected(int32_t p_valeur) { f_indexVarSelected = p_valeur; }

    // "{FSIBATCH".
    void Ecrire_DebutDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches) override;
    // The frame's content lines, "chemin=" with the batch file's folder (nothing when it is the
    // destination folder) and "description=(" with its name.
    void Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                      const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                      bool p_inclureMaillagesCaches) override;

protected:
    t_FSIBatchResultsSet(const t_FSIBatchResultsSet& p_source);

private:
    std::unique_ptr<t_pFSIBatchResultsSet> f_pFSIBatchResultsSet;
    int32_t f_indexVarSelected = -1;
};

} // namespace tv
