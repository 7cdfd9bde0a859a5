// The walk of the scene that builds a structural model: which elements take part, the elements
// they refer to exported before them, and the structural list each composite opens for its
// children. The structural objects themselves are written by the rig's element kinds.
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"

#include <algorithm>

namespace tv {

namespace {

bool is_excluded(const ElementRefs* p_exclus, const t_element3D* p_element) {
    return p_exclus != nullptr && std::find(p_exclus->begin(), p_exclus->end(), p_element) != p_exclus->end();
}

bool is_recorded(const TStringList* p_exportes, const std::string& p_nom) {
    return p_exportes != nullptr && p_exportes->IndexOf(p_nom) >= 0;
}

// Marks an element for as long as it walks the elements it refers to.
class ExportMark {
public:
    explicit ExportMark(bool& p_marque) : f_marque(p_marque) { f_marque = true; }
    ~ExportMark() { f_marque = false; }
    ExportMark(const ExportMark&) = delete;
    ExportMark& operator=(const ExportMark&) = delete;

private:
    bool& f_marque;
};

} // namespace

bool t_element3D::CompleterListeElementCSTFile(const t_mat44& /*p_repere*/, const t_mat44& p_repereRoot,
                                               t_SuiviModelFile* p_SuiviModel,
                                               t_elt3d_complexe* p_CurrentListeObj,
                                               bool p_forTrimmingPreProcess,
                                               const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                               bool /*p_recurse*/, TStringList* p_listeElemsAlreadyExported,
                                               t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                               t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    const bool composite = dynamic_cast<const t_elt3d_complexe*>(this) != nullptr;
    bool participe = f_aDessiner;
    if (participe && !composite) {
        // The pre-process model holds the elements not excluded from it, the main model the others.
        if (!p_forceExport)
            participe = p_ForIQ ? p_forTrimmingPreProcess
                                : p_forTrimmingPreProcess != GetExcludedFromTrimmingPreProcess();
        if (p_singleElemToExport != nullptr && p_singleElemToExport != this)
            participe = false;
    }
    if (!participe)
        return false;

    // A call made while this element already walks its references (a cycle) leaves that walk to
    // the outer call.
    if (!f_exportCSTEnCours) {
        const ExportMark mark(f_exportCSTEnCours);
        CompleterListeElementCSTFileElemDependant(
            p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess, p_listeElemsToExclude,
            p_forceExport, p_listeElemsAlreadyExported, p_root, p_ListeObjResultDockTune, p_ForIQ);
        if (p_singleElemToExport != nullptr && p_root != nullptr) {
            t_elt3d_complexe* holder = p_root->parent_element(this);
            if (holder != nullptr && !holder->GetExportCSTEnCours() &&
                !is_recorded(p_listeElemsAlreadyExported, holder->Getidentificateur()))
                p_root->CompleterListeElementCSTFile(
                    p_repereRoot, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
                    p_listeElemsToExclude, p_forceExport, false, p_listeElemsAlreadyExported, p_root, holder,
                    p_ListeObjResultDockTune, p_ForIQ);
        }
    }

    if (!composite) {
        const std::string nom = Getidentificateur();
        if (!nom.empty() && p_listeElemsAlreadyExported != nullptr)
            p_listeElemsAlreadyExported->Add(nom);
    }
    return true;
}

void t_element3D::CompleterListeElementCSTFileElemDependant(
    const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
    bool p_forTrimmingPreProcess, const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
    TStringList* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root,
    t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    if (p_listeElemsAlreadyExported == nullptr || p_root == nullptr ||
        is_recorded(p_listeElemsAlreadyExported, Getidentificateur()) ||
        is_excluded(p_listeElemsToExclude, this))
        return;
    ElementRefs elements;
    TStringList refs;
    TStringList refsInternes;
    GetElementDependants(elements, refs, refsInternes);
    for (t_element3D* element : elements) {
        if (element == nullptr || element->GetExportCSTEnCours() ||
            is_recorded(p_listeElemsAlreadyExported, element->Getidentificateur()))
            continue;
        p_root->CompleterListeElementCSTFile(p_repereRoot, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                             p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                             false, p_listeElemsAlreadyExported, p_root, element,
                                             p_ListeObjResultDockTune, p_ForIQ);
    }
}

void t_element3D::setListeObjRigDeforme(t_elt3d_complexe* /*p_ListeObjRigDeforme*/,
                                        const t_liste_PointsAndQuats* /*p_FSIPointsAndQuats_DockTuneResult*/,
                                        const t_mat44& /*p_MatMiseEnPlaceCST*/,
                                        int32_t /*p_modelTypeRigDeforme*/) {}

// ---- composites -------------------------------------------------------------------------------

bool t_elt3d_complexe::CompleterListeElementCSTFile(
    const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
    t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
    const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
    TStringList* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
    t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    if (!t_element3D::CompleterListeElementCSTFile(
            p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
            p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
            p_singleElemToExport, p_ListeObjResultDockTune, p_ForIQ))
        return false;
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DMAILLAGE))
        return false;

    CompleterListeElementCSTFileLocal(p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj,
                                      p_forTrimmingPreProcess, p_listeElemsToExclude, p_forceExport,
                                      p_recurse, p_listeElemsAlreadyExported, p_root, p_singleElemToExport,
                                      p_ListeObjResultDockTune, p_ForIQ);

    const t_mat44 frame = GetFrame(p_repere);
    std::unique_ptr<t_elt3d_complexe> nouvelle =
        p_CurrentListeObj != nullptr ? p_CurrentListeObj->Create_CST_listeObject(Getidentificateur())
                                     : nullptr;
    if (!nouvelle)
        return true;
    t_elt3d_complexe* liste = nouvelle.get();
    p_CurrentListeObj->ajouter_element(std::move(nouvelle));

    // Indices, not iterators: a child's export may export other elements, never this list's children.
    for (int32_t i = 0; i < f_elements.GetCount(); ++i) {
        t_element3D* child = f_elements.get_element(i);
        if (child == nullptr || is_excluded(p_listeElemsToExclude, child))
            continue;
        // Given a single element, the walk goes down to it; a composite asked for alone is walked
        // itself, so that its own part is exported.
        if (p_singleElemToExport != nullptr && child != p_singleElemToExport) {
            auto* childComposite = dynamic_cast<t_elt3d_complexe*>(child);
            if (childComposite == nullptr || childComposite->parent_element(p_singleElemToExport) == nullptr)
                continue;
        }
        child->CompleterListeElementCSTFile(frame, p_repereRoot, p_SuiviModel, liste, p_forTrimmingPreProcess,
                                            p_listeElemsToExclude, p_forceExport, p_recurse,
                                            p_listeElemsAlreadyExported, p_root, p_singleElemToExport,
                                            p_ListeObjResultDockTune, p_ForIQ);
    }

    if (liste->Getelements().GetCount() == 0)
        p_CurrentListeObj->retirer_element(liste);
    return true;
}

void t_elt3d_complexe::CompleterListeElementCSTFileLocal(
    const t_mat44& /*p_repere*/, const t_mat44& /*p_repereRoot*/, t_SuiviModelFile* /*p_SuiviModel*/,
    t_elt3d_complexe* /*p_CurrentListeObj*/, bool /*p_forTrimmingPreProcess*/,
    const ElementRefs* /*p_listeElemsToExclude*/, bool /*p_forceExport*/, bool /*p_recurse*/,
    TStringList* /*p_listeElemsAlreadyExported*/, t_elt3d_complexe* /*p_root*/,
    t_element3D* /*p_singleElemToExport*/, t_elt3d_complexe* /*p_ListeObjResultDockTune*/, bool /*p_ForIQ*/) {
}

void t_elt3d_complexe::setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                             const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                             const t_mat44& p_MatMiseEnPlaceCST,
                                             int32_t p_modelTypeRigDeforme) {
    t_element3D::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                       p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
    for (int32_t i = 0; i < f_elements.GetCount(); ++i)
        if (t_element3D* child = f_elements.get_element(i))
            child->setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                         p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
}

} // namespace tv
