/*
 * Ties structural nodes to the mast frame that carries an element, or clamps them on fixed nodes
 * when there is no such frame. An export first obtains an attachment, by climbing from the element
 * to its frame and searching the model's root list for the node that frame exported, so the
 * frame's nodes must be in that list beforehand. The attachment then decides whether a new node is
 * fixed or hangs relative to it. New nodes are handed to the list passed in, and the pointers and
 * references given back refer to nodes that list holds. The two numeric routines at the end are
 * independent of this.
 */
#include "rig/structural_attachment.h"

#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "rig/repere_mat.h"
#include "rig/section_properties.h"
#include "rig/structural_model.h"

#include <memory>

namespace tv {

namespace {

// Each segment of a polyline is weighed at this many midpoints.
constexpr int32_t kMassIntervals = 10;

// The linear mass at polyline point i: its section's when there is one.
float linear_mass_at(const t_listeSectionProperties* p_proprietes, int32_t p_indice, float p_constante) {
    // Records are matched to polyline points by index, not by height. With three records and five
    // points, points 3 and 4 take the constant.
    if (p_proprietes == nullptr || p_indice >= p_proprietes->GetCount())
        return p_constante;
    return p_proprietes->Items(p_indice)->Sec_ML;
}

} // namespace

t_CST_PTS& append_cst_pts(t_CST_listeObject& p_liste, const std::string& p_source, const std::string& p_nom,
                          t_NaturePTS p_nature, int32_t p_liberte, t_vect3 p_pos, int32_t p_iSailSystem) {
    auto node = std::make_unique<t_CST_PTS>();
    // Taken before the move, which leaves the unique_ptr empty. The reference is usable as long as
    // the list keeps the node.
    t_CST_PTS& ref = *node;
    node->source = p_source;
    node->SetNomCST(p_nom);
    node->Nature = p_nature;
    node->Liberte = p_liberte;
    node->Pos = p_pos;
    node->iSailSystem = p_iSailSystem;
    p_liste.ajouter_element(std::move(node));
    return ref;
}

// The steps have a fixed order: links, then offset, then link check. The node returned may hang on
// a node further up than p_parent, because the check can fold a chain of relative nodes into one.
t_CST_PTD& append_cst_ptd_with_offset(t_CST_listeObject& p_liste, const std::string& p_source,
                                      const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                                      t_vect3 p_offset, int32_t p_iSailSystem, t_modelType p_type) {
    auto node = std::make_unique<t_CST_PTD>();
    node->source = p_source;
    node->SetNomCST(p_nom);
    node->lienP = p_parent;
    node->lienPr = p_rotation;
    node->iSailSystem = p_iSailSystem;
    // Turning the offset into the node's frame reads lienPr and lienP, so both must be set by now.
    node->SetPos(p_offset, true);
    // Has to follow SetPos, since it adds the parents' stored offsets to this one.
    node->CheckLiensPTDRecurse(p_type);
    t_CST_PTD& ref = *node;
    p_liste.ajouter_element(std::move(node));
    return ref;
}

t_CST_PTD& append_cst_ptd(t_CST_listeObject& p_liste, const std::string& p_source, const std::string& p_nom,
                          t_element3D* p_parent, t_CST_PTS* p_rotation, t_vect3 p_position,
                          int32_t p_iSailSystem, t_modelType p_type) {
    // vect3_sub is used as the vector from its first argument to its second: a parent at (1,0,0)
    // and a position of (1,0,5) give the offset (0,0,5). A null parent counts as the origin.
    return append_cst_ptd_with_offset(p_liste, p_source, p_nom, p_parent, p_rotation,
                                      vect3_sub(GetCSTPointAbsolutePos(p_parent), p_position), p_iSailSystem,
                                      p_type);
}

// Climbs one composite at a time, testing the element itself first. The search ends with null when
// the scene is not a composite or holds no parent for the element; a null argument gives null as
// well.
t_repere_mat* FindParentMastFrame(t_element3D* p_element) {
    t_element3D* element = p_element;
    while (element != nullptr) {
        if (auto* frame = dynamic_cast<t_repere_mat*>(element))
            return frame;
        auto* scene = dynamic_cast<t_elt3d_complexe*>(element->Getscene());
        if (scene == nullptr)
            return nullptr;
        element = scene->parent_element(element);
    }
    return nullptr;
}

// Despite its name this can add to p_liste: each call that meets a position node without a
// rotation node appends another "quat" outside MT_EF.
CSTAttachment FindCSTMastFrameAttachment(t_element3D& p_element, t_SuiviModelFile& p_suivi,
                                         t_CST_listeObject& p_liste) {
    CSTAttachment attache;
    t_repere_mat* frame = FindParentMastFrame(&p_element);
    if (frame == nullptr)
        return attache;
    const t_modelType type = p_suivi.f_modelType;
    const t_pRepere_Mat& params = frame->GetpRepere_Mat();
    const std::string ident = params.f_StructureRotationMode > 0
                                  ? MakeCSTNodeIdent(frame->Getidentificateur(), "MovePt", type)
                                  : MakeCSTNodeIdent(params.f_RefPt1, params.f_RefInternePt1, type);
    // Models without node names (MT_NASTRAN) have nothing to find.
    if (ident.empty())
        return attache;
    // The search runs in the model's root list and not in p_liste, so a node appended only to
    // p_liste is not looked for here.
    t_CST_PT* found = p_suivi.GetListeObjRoot().RecherchePTDPTSByIdent(ident, true, true, true);
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(found)) {
        // The attachment position may be a node above the one found, because a relative node
        // without rotational freedom passes the question on to its parent. The node found itself
        // stays in noeud.
        attache.position = GetCSTIndependentNode(ptd);
        attache.rotation = ptd->lienPr;
    } else if (auto* pts = dynamic_cast<t_CST_PTS*>(found)) {
        attache.position = pts;
        attache.rotation = pts->lienPAssoc;
        // The new rotation node is deliberately left out of lienPAssoc of the shared position
        // node. IsCSTAttachmentFixed therefore answers false for this attachment, and nodes added
        // on it become relative ones.
        if (attache.rotation == nullptr && type != t_modelType::MT_EF)
            attache.rotation = &append_cst_pts(p_liste, p_element.Getidentificateur(),
                                               MakeCSTNodeIdent(p_element.Getidentificateur(), "quat", type),
                                               t_NaturePTS::NPTS_Rot, 0, {0, 0, 0}, pts->iSailSystem);
    }
    attache.noeud = found;
    return attache;
}

// Freedom 0 on both nodes, together with the link between them, is what IsCSTAttachmentFixed later
// recognises as clamped. The rotation's zero vector part stands for no rotation, as its scalar
// part then comes out as 1.
CSTFixedPoints CreateCSTFixedAttachmentPoints(const t_element3D& p_element, const t_SuiviModelFile& p_suivi,
                                              t_CST_listeObject& p_liste, t_vect3 p_position,
                                              const std::string& p_nomPoint, int32_t p_iSailSystem) {
    const std::string id = p_element.Getidentificateur();
    const t_modelType type = p_suivi.f_modelType;
    CSTFixedPoints points;
    points.position = &append_cst_pts(p_liste, id, MakeCSTNodeIdent(id, p_nomPoint, type),
                                      t_NaturePTS::NPTS_Pos, 0, p_position, p_iSailSystem);
    points.rotation = &append_cst_pts(p_liste, id, MakeCSTNodeIdent(id, "quat", type), t_NaturePTS::NPTS_Rot,
                                      0, {0, 0, 0}, p_iSailSystem);
    points.position->lienPAssoc = points.rotation;
    return points;
}

CSTAttachment GetOrCreateCSTAttachmentPoints(t_element3D& p_element, t_SuiviModelFile& p_suivi,
                                             t_CST_listeObject& p_liste, t_vect3 p_position,
                                             const std::string& p_nomPoint, int32_t p_iSailSystem) {
    CSTAttachment attache = FindCSTMastFrameAttachment(p_element, p_suivi, p_liste);
    // Tests the node found rather than the position, so an existing node is never replaced by
    // fixed points.
    if (attache.noeud == nullptr) {
        const CSTFixedPoints points = CreateCSTFixedAttachmentPoints(p_element, p_suivi, p_liste, p_position,
                                                                     p_nomPoint, p_iSailSystem);
        attache.noeud = points.position;
        attache.position = points.position;
        attache.rotation = points.rotation;
    }
    return attache;
}

bool IsCSTAttachmentFixed(const t_CST_PT* p_noeud, const t_element3D* /*p_position*/,
                          const t_CST_PTS* p_rotation) {
    if (p_noeud == nullptr)
        return true;
    const auto* pts = dynamic_cast<const t_CST_PTS*>(p_noeud);
    // The tests on p_rotation need no null check of their own: it has just been found equal to a
    // link that is not null. A relative node fails the cast and so never counts as fixed.
    return pts != nullptr && pts->Liberte == 0 && pts->LiberteCustom.empty() && pts->lienPAssoc != nullptr &&
           pts->lienPAssoc == p_rotation && p_rotation->Liberte == 0 && p_rotation->LiberteCustom.empty();
}

bool IsCSTAttachmentFixed(const CSTAttachment& p_attache) {
    return IsCSTAttachmentFixed(p_attache.noeud, p_attache.position, p_attache.rotation);
}

CSTAttachedNode add_cst_node_on_attachment(const t_element3D& p_element, const t_SuiviModelFile& p_suivi,
                                           t_CST_listeObject& p_liste, const CSTAttachment& p_attache,
                                           t_vect3 p_position, const std::string& p_nomPoint,
                                           int32_t p_iSailSystem) {
    CSTAttachedNode result;
    // In the fixed case the attachment serves only for this test; the new nodes hold no link to
    // it.
    if (IsCSTAttachmentFixed(p_attache)) {
        const CSTFixedPoints points = CreateCSTFixedAttachmentPoints(p_element, p_suivi, p_liste, p_position,
                                                                     p_nomPoint, p_iSailSystem);
        result.noeud = points.position;
        result.rotation = points.rotation;
        return result;
    }
    const std::string id = p_element.Getidentificateur();
    const t_modelType type = p_suivi.f_modelType;
    // The rotation in the result stays null here, since the relative node borrows the attachment's
    // rotation node.
    result.noeud = &append_cst_ptd(p_liste, id, MakeCSTNodeIdent(id, p_nomPoint, type), p_attache.position,
                                   p_attache.rotation, p_position, p_iSailSystem, type);
    return result;
}

// Adds up mass and mass times position segment by segment, in double, and divides once at the end.
void ComputePolylineMassAndCentre(const t_polygone_3d& p_polyligne,
                                  const t_listeSectionProperties* p_proprietes, float p_masseLineique,
                                  float& pv_masse, t_vect3& pv_centre) {
    double masse = 0;
    double somme[3] = {0, 0, 0};
    for (int32_t i = 0; i + 1 < p_polyligne.GetCount(); ++i) {
        const t_vect3 a = p_polyligne.Items(i);
        // Runs from this point to the next one, so that a + d is the far end of the segment.
        const t_vect3 d = vect3_sub(a, p_polyligne.Items(i + 1));
        const double longueur = vect3_length(d);
        // A segment of no length weighs nothing and has no direction to place a centre on.
        if (longueur <= 0)
            continue;
        const double m0 = linear_mass_at(p_proprietes, i, p_masseLineique);
        const double m1 = linear_mass_at(p_proprietes, i + 1, p_masseLineique);
        double masseSegment = 0;
        double moment = 0;
        for (int32_t g = 0; g < kMassIntervals; ++g) {
            // The midpoints are t = 0.05, 0.15 up to 0.95. For a length of 10 and linear masses 1
            // and 3 the mass is 20, which is exact, and the centre lies at 116.5 / 20 = 5.825,
            // against 5.833 by integration.
            const double t = (2.0 * g + 1.0) / (2.0 * kMassIntervals);
            const double dm = (m0 + t * (m1 - m0)) * longueur / kMassIntervals;
            moment += t * longueur * dm;
            masseSegment += dm;
        }
        // A segment with almost no mass is placed at its start instead of dividing by a value near
        // zero.
        const double distance = masseSegment > kAttachmentNegligibleMass ? moment / masseSegment : 0.0;
        for (size_t k = 0; k < 3; ++k)
            somme[k] += (a[k] + d[k] * (distance / longueur)) * masseSegment;
        masse += masseSegment;
    }
    pv_masse = static_cast<float>(masse);
    if (masse > kAttachmentNegligibleMass) {
        for (size_t k = 0; k < 3; ++k)
            pv_centre[k] = static_cast<float>(somme[k] / masse);
    } else {
        pv_centre = p_polyligne.GetCount() > 0 ? p_polyligne.Items(0) : t_vect3{0, 0, 0};
    }
}

// The factor is not limited to 0 to 1: from (0,0) at 0 to (2,4) at 10, the value 15 gives a factor
// of 1.5 and the point (3,6).
t_vect2 InterpolateVect2AtValue(t_vect2 p_P0, t_vect2 p_P1, float p_s, float p_sA, float p_sB) {
    if (p_sB == p_sA)
        return p_P0;
    const float f = (p_s - p_sA) / (p_sB - p_sA);
    return {p_P0[0] + (p_P1[0] - p_P0[0]) * f, p_P0[1] + (p_P1[1] - p_P0[1]) * f};
}

} // namespace tv
