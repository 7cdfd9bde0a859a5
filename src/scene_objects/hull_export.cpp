// Hulls in the structural model: only their anchors enter it, one node each.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene_objects/coque.h"

namespace tv {

// The export context must have both its SuiviModel and its structural list set, as they are
// dereferenced here. The attachment is looked up once for the whole hull, so its anchors all leave
// as mobile points or all as fixed nodes. With no anchors the loop adds nothing and the result is
// still true.
bool export_hull_anchors(t_ElementRig& p_coque, const t_liste_vect3& p_ancrages, const TStringList& p_noms,
                         const CSTExportContext& p_export) {
    t_CST_listeObject* liste = GetCSTList(p_export);
    const std::string id = p_coque.Getidentificateur();
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    const t_modelType type = suivi.f_modelType;
    // GetFrame is the identity for a hull with global coordinates.
    const t_mat44 M = mat44_multiply(suivi.f_MatMiseEnPlaceCST, p_coque.GetFrame(p_export.repere));
    const CSTAttachment attache = FindCSTMastFrameAttachment(p_coque, suivi, *liste);
    const bool mobile = !IsCSTAttachmentFixed(attache);
    for (int32_t i = 0; i < p_ancrages.GetCount(); ++i) {
        const t_vect3 P = mat44_transform_point(M, p_ancrages.Items(i));
        // The names may be fewer than the anchors: with 3 anchors and 2 names, the third goes on
        // with an empty name.
        const std::string nomAncre = i < p_noms.GetCount() ? p_noms[i] : std::string();
        const std::string N = MakeCSTNodeIdent(id, nomAncre, type);
        if (mobile) {
            append_cst_ptd(*liste, id, N, attache.position, attache.rotation, P, kCSTNoSailSystem, type);
            continue;
        }
        auto position = std::make_unique<t_CST_PTS>();
        position->source = id;
        position->SetNomCST(N);
        position->Nature = t_NaturePTS::NPTS_Pos;
        position->Liberte = 0;
        position->Pos = P;
        auto rotation = std::make_unique<t_CST_PTS>();
        rotation->source = id;
        rotation->SetNomCST(MakeCSTNodeIdent(id, nomAncre + "_quat", type));
        rotation->Nature = t_NaturePTS::NPTS_Rot;
        rotation->Liberte = 0;
        // The link is a raw pointer, taken while rotation still owns the node. Moving the
        // unique_ptr into the list leaves the node at the same address, so the link stays valid.
        position->lienPAssoc = rotation.get();
        liste->ajouter_element(std::move(position));
        liste->ajouter_element(std::move(rotation));
    }
    return true;
}

} // namespace tv
