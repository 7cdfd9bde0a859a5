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

// The walk of the root from the root's frame that exports p_seul alone, with the other choices of
// p_export.
CSTExportContext walk_of_root(const CSTExportContext& p_export, t_element3D* p_seul) {
    CSTExportContext walk = p_export;
    walk.repere = p_export.repereRoot;
    walk.recurse = false;
    walk.singleElemToExport = p_seul;
    return walk;
}

} // namespace

bool t_element3D::CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                               t_SuiviModelFile* p_SuiviModel,
                                               t_elt3d_complexe* p_CurrentListeObj,
                                               bool p_forTrimmingPreProcess,
                                               const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                               bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                               t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
                                               t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ) {
    return CompleterListeElementCSTFile(
        CSTExportContext{p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
                         p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
                         p_singleElemToExport, p_ListeObjResultDockTune, p_ForIQ});
}

bool t_element3D::CompleterListeElementCSTFile(const CSTExportContext& p_export) {
    if (RefusesCSTExport(p_export) || !EnterCSTExport(p_export))
        return false;
    return ExportCSTObjects(p_export);
}

bool t_element3D::RefusesCSTExport(const CSTExportContext& /*p_export*/) const {
    return false;
}

bool t_element3D::ExportCSTObjects(const CSTExportContext& /*p_export*/) {
    return true;
}

bool t_element3D::EnterCSTExport(const CSTExportContext& p_export) {
    const bool composite = dynamic_cast<const t_elt3d_complexe*>(this) != nullptr;
    bool participe = f_aDessiner;
    if (participe && !composite) {
        // The pre-process model holds the elements not excluded from it, the main model the others.
        if (!p_export.forceExport)
            participe = p_export.ForIQ
                            ? p_export.forTrimmingPreProcess
                            : p_export.forTrimmingPreProcess != GetExcludedFromTrimmingPreProcess();
        if (p_export.singleElemToExport != nullptr && p_export.singleElemToExport != this)
            participe = false;
    }
    if (!participe)
        return false;

    // A call made while this element already walks its references (a cycle) leaves that walk to
    // the outer call.
    if (!f_exportCSTEnCours) {
        const ExportMark mark(f_exportCSTEnCours);
        CompleterListeElementCSTFileElemDependant(p_export);
        if (p_export.singleElemToExport != nullptr && p_export.root != nullptr) {
            t_elt3d_complexe* holder = p_export.root->parent_element(this);
            if (holder != nullptr && !holder->GetExportCSTEnCours() &&
                !is_recorded(p_export.listeElemsAlreadyExported, holder->Getidentificateur()))
                p_export.root->CompleterListeElementCSTFile(walk_of_root(p_export, holder));
        }
    }

    if (!composite) {
        const std::string nom = Getidentificateur();
        if (!nom.empty() && p_export.listeElemsAlreadyExported != nullptr)
            p_export.listeElemsAlreadyExported->Add(nom);
    }
    return true;
}

void t_element3D::CompleterListeElementCSTFileElemDependant(const CSTExportContext& p_export) {
    if (p_export.listeElemsAlreadyExported == nullptr || p_export.root == nullptr ||
        is_recorded(p_export.listeElemsAlreadyExported, Getidentificateur()) ||
        is_excluded(p_export.listeElemsToExclude, this))
        return;
    ElementRefs elements;
    TStringList refs;
    TStringList refsInternes;
    GetElementDependants(elements, refs, refsInternes);
    for (t_element3D* element : elements) {
        if (element == nullptr || element->GetExportCSTEnCours() ||
            is_recorded(p_export.listeElemsAlreadyExported, element->Getidentificateur()))
            continue;
        p_export.root->CompleterListeElementCSTFile(walk_of_root(p_export, element));
    }
}

void t_element3D::setListeObjRigDeforme(t_elt3d_complexe* /*p_ListeObjRigDeforme*/,
                                        const t_liste_PointsAndQuats* /*p_FSIPointsAndQuats_DockTuneResult*/,
                                        const t_mat44& /*p_MatMiseEnPlaceCST*/,
                                        int32_t /*p_modelTypeRigDeforme*/) {}

// ---- composites -------------------------------------------------------------------------------

bool t_elt3d_complexe::ExportCSTObjects(const CSTExportContext& p_export) {
    if (!f_aDessiner || !f_ensemble_a_dessiner.Contains(DrawPart::DMAILLAGE))
        return false;

    CompleterListeElementCSTFileLocal(
        p_export.repere, p_export.repereRoot, p_export.SuiviModel, p_export.CurrentListeObj,
        p_export.forTrimmingPreProcess, p_export.listeElemsToExclude, p_export.forceExport, p_export.recurse,
        p_export.listeElemsAlreadyExported, p_export.root, p_export.singleElemToExport,
        p_export.ListeObjResultDockTune, p_export.ForIQ);

    t_elt3d_complexe* courante = p_export.CurrentListeObj;
    std::unique_ptr<t_elt3d_complexe> nouvelle =
        courante != nullptr ? courante->Create_CST_listeObject(Getidentificateur()) : nullptr;
    if (!nouvelle)
        return true;
    t_elt3d_complexe* liste = nouvelle.get();
    courante->ajouter_element(std::move(nouvelle));

    CSTExportContext enfants = p_export;
    enfants.repere = GetFrame(p_export.repere);
    enfants.CurrentListeObj = liste;
    const t_element3D* seul = p_export.singleElemToExport;
    // Indices, not iterators: a child's export may export other elements, never this list's children.
    for (int32_t i = 0; i < f_elements.GetCount(); ++i) {
        t_element3D* child = f_elements.get_element(i);
        if (child == nullptr || is_excluded(p_export.listeElemsToExclude, child))
            continue;
        // Given a single element, the walk goes down to it; a composite asked for alone is walked
        // itself, so that its own part is exported.
        if (seul != nullptr && child != seul) {
            auto* childComposite = dynamic_cast<t_elt3d_complexe*>(child);
            if (childComposite == nullptr || childComposite->parent_element(seul) == nullptr)
                continue;
        }
        child->CompleterListeElementCSTFile(enfants);
    }

    if (liste->Getelements().GetCount() == 0)
        courante->retirer_element(liste);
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
