/*
 * Holds the steps that spars share when they are written to a structural model, and the way back
 * from a deformed one. On the way out, nodes are found by name in the model being built, given
 * rotation blockings and local frames, and gathered into rigid bodies that the destination list
 * then owns. On the way back, GetDeformedInducedAnchor finds an anchor's node and brings its
 * position and rotation into the element's frame. t_DeformedRigLink stores the model, results and
 * placement for that call, so FindAnchor finds nothing until Set has supplied a list.
 */
#include "rig/structural_export_routines.h"

#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/repere_mat.h"
#include "rig/structural_attachment.h"
#include "scene/elt3d_complexe.h"

#include <algorithm>
#include <memory>

namespace tv {

namespace {} // namespace

// Runs the spar's own export into a private MT_EF model and weighs what comes out. The model and
// its beams die with this function, so only the numbers leave it.
void MassOfExportedPhysicalBeams(t_element3D& p_spar, const t_mat44& p_repere, t_elt3d_complexe* p_racine,
                                 float& pv_masse, t_vect3& pv_barycentre) {
    t_SuiviModelFile suivi(t_modelType::MT_EF, 1, false);
    // A fresh list of exported elements, so that exports made into other models have no bearing on
    // this one.
    TStringList exportes;
    t_CST_listeObject& racine = suivi.GetListeObjRoot();
    p_spar.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), &suivi, &racine, true, nullptr,
                                        true, false, &exportes, p_racine, nullptr, nullptr, false);
    const std::string ident = p_spar.Getidentificateur();
    // Sums run in double and are narrowed to float only at the end, which limits rounding over
    // many short segments.
    double masse = 0.0;
    double moment[3] = {0, 0, 0};
    // Only the direct children of the root are examined; beams inside sublists are not counted.
    for (int32_t e = 0; e < racine.Getelements().GetCount(); ++e) {
        const auto* poutre = dynamic_cast<const t_CST_PhysicalBeam*>(racine.Getelements().get_element(e));
        // The export may also write beams for other elements; the source name keeps those out of
        // the sum.
        if (poutre == nullptr || !same_text_ascii(poutre->source, ident))
            continue;
        // Segment k needs section k and nodes k and k + 1, so 3 sections with 3 nodes give 2
        // segments. Writing k + 1 < size, rather than k < size - 1, keeps an empty node list from
        // wrapping the unsigned size.
        for (size_t k = 0; k < poutre->listeSections.size() && k + 1 < poutre->listeNodes.size(); ++k) {
            const t_vect3 B = GetCSTPointAbsolutePos(poutre->listeNodes[k]);
            const t_vect3 C = GetCSTPointAbsolutePos(poutre->listeNodes[k + 1]);
            // A segment of length 2 with a linear mass of 1.5 weighs 3; if its ends are at x = 0
            // and x = 2, it adds 3 * (0 + 2) / 2 = 3 to the x moment.
            const double mk = double(vect3_distance(B, C)) * double(poutre->listeSections[k]->Ml);
            masse += mk;
            for (size_t c = 0; c < 3; ++c)
                moment[c] += mk * (double(B[c]) + double(C[c])) / 2;
        }
    }
    t_vect3 barycentre{0, 0, 0};
    // Guards the division. Under the threshold the centre stays at the origin, which still goes
    // through the transforms below and so lands where p_repere carries it.
    if (masse > kNegligibleSparMass)
        for (size_t c = 0; c < 3; ++c)
            barycentre[c] = static_cast<float>(moment[c] / masse);
    // Node positions are in the model's axes, so the placement has to be undone before p_repere
    // applies. The model type and mirror flag must be the ones the model was built with above.
    barycentre = mat44_transform_point(GetCSTInversePlacementMatrix(t_modelType::MT_EF, false), barycentre);
    pv_masse = static_cast<float>(masse);
    pv_barycentre = mat44_transform_point(p_repere, barycentre);
}

// Settles on one identifier first, then makes a single lookup through the whole tree. The node
// returned belongs to the model; null means that there is no frame, no name or no match.
t_CST_PT* FindCSTAttachmentNode(t_SuiviModelFile& p_suivi, t_element3D* p_spar,
                                const std::string& p_nomElement, const std::string& p_nomPoint) {
    const t_modelType type = p_suivi.f_modelType;
    std::string ident;
    if (!p_nomElement.empty()) {
        ident = MakeCSTNodeIdent(p_nomElement, p_nomPoint, type);
    } else {
        const t_repere_mat* frame = FindParentMastFrame(p_spar);
        if (frame == nullptr)
            return nullptr;
        const t_pRepere_Mat& params = frame->GetpRepere_Mat();
        // Modes below 1 use the frame's first reference point, which belongs to another element;
        // from 1 on, the node belongs to the frame itself.
        ident = params.f_StructureRotationMode < 1
                    ? MakeCSTNodeIdent(params.f_RefPt1, params.f_RefInternePt1, type)
                    : MakeCSTNodeIdent(frame->Getidentificateur(), "MovePt", type);
    }
    // Models without node names (MT_NASTRAN) have nothing to find.
    if (ident.empty())
        return nullptr;
    t_CST_PT* node =
        p_suivi.GetListeObjRoot().RecherchePTDPTSByIdent(ident, true, type == t_modelType::MT_IQ, true);
    // Only one step is taken up to the parent, even if that parent is itself a relative node. The
    // result is null when the parent is missing or is not a t_CST_PT.
    if (type == t_modelType::MT_IQ)
        if (const auto* ptd = dynamic_cast<const t_CST_PTD*>(node))
            if (vect3_length_sq(ptd->GetPos()) < kIQMergedNodeOffsetSq)
                return dynamic_cast<t_CST_PT*>(ptd->lienP);
    return node;
}

void SetCSTPointRotationBlocking(t_element3D* p_noeud, t_vect3 p_axeX, t_vect3 p_axeY, t_vect3 p_axeZ,
                                 bool p_bloqueX, bool p_bloqueY, bool p_bloqueZ) {
    const bool un = p_bloqueX || p_bloqueY || p_bloqueZ;
    const bool tous = p_bloqueX && p_bloqueY && p_bloqueZ;
    // Points at the node's own slot, so that both node classes share the removal and replacement
    // below.
    std::unique_ptr<t_CST_BlocageRotPoint_IQ>* blocage = nullptr;
    bool garder = false;
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_noeud)) {
        blocage = &pts->blocageRotPoint_IQ;
        // With no axis blocked, a node whose Liberte is 0 loses its record, while any other value
        // keeps one with three false flags. With all three blocked it is the reverse.
        garder = pts->Liberte == 0 ? un : !tous;
    } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_noeud)) {
        blocage = &ptd->blocageRotPoint_IQ;
        garder = ptd->IQ_PTD_Mode == t_IQ_PTD_Mode::IQPTDMode_RigidBody ? !tous : true;
    } else {
        return;
    }
    if (!garder) {
        blocage->reset();
        return;
    }
    // A whole new record replaces the old one, so no earlier axis or flag survives. The axes are
    // stored as given, without being normalized.
    auto nouveau = std::make_unique<t_CST_BlocageRotPoint_IQ>();
    nouveau->AxeLocalX = p_axeX;
    nouveau->AxeLocalY = p_axeY;
    nouveau->AxeLocalZ = p_axeZ;
    nouveau->BlocageAxeLocalX = p_bloqueX;
    nouveau->BlocageAxeLocalY = p_bloqueY;
    nouveau->BlocageAxeLocalZ = p_bloqueZ;
    *blocage = std::move(nouveau);
}

void GetCSTLocalFrameOnPolyline(const t_element3D* p_noeud, const t_polygone_3d& p_axe,
                                const t_liste_vect3& p_vecteursRef, t_vect3& pv_X, t_vect3& pv_Y,
                                t_vect3& pv_Z) {
    // Cleared first, so that an axis without a nearest vertex gives three zero vectors.
    pv_X = pv_Y = pv_Z = {0, 0, 0};
    const int32_t i = p_axe.trouveIndicePointPlusProche(GetCSTPointAbsolutePos(p_noeud), 0.0f);
    if (i < 0)
        return;
    const t_vect3 tangente = p_axe.GetTangenteLocale(i, false, false, 0);
    // Reference vectors are matched to vertices by index; a list shorter than the axis gives zero
    // here, and so zero for Y and Z.
    const t_vect3 reference = i < p_vecteursRef.GetCount() ? p_vecteursRef.Items(i) : t_vect3{0, 0, 0};
    // Crossing twice leaves in Y the part of the reference vector that is square to the tangent.
    // Tangent (1,0,0) with reference (1,1,0) gives Z = (0,0,1) and Y = (0,1,0).
    t_vect3 z = vect3_cross(tangente, reference);
    vect3_normalize(z);
    t_vect3 y = vect3_cross(z, tangente);
    vect3_normalize(y);
    pv_X = tangente;
    pv_Y = y;
    pv_Z = z;
}

// Parts refer to nodes by their index in listePTS, so that list may only grow while the body is
// being built; removing or reordering nodes would make the parts point at the wrong ones.
t_CST_IQRigidBody& AddCSTIQRigidBody(t_element3D* p_connecte, t_element3D* p_reference,
                                     const ElementRefs& p_noeuds, t_CST_listeObject& p_destination,
                                     const std::string& p_nom, const t_liste_polygone_3d* p_generatrices,
                                     t_vect3 p_centreGravite, float p_masse, t_vect3 p_axeReleaseX,
                                     t_vect3 p_axeReleaseY, t_vect3 p_axeReleaseZ, int32_t p_codeRelease,
                                     const ElementRefs* p_extra) {
    auto body = std::make_unique<t_CST_IQRigidBody>();
    body->source = p_nom;
    body->nomCST = p_nom;
    if (p_generatrices != nullptr)
        body->ListePolysGeneratrices3D.transfererFrom(*p_generatrices);
    body->PTSConnectedTo = p_connecte;
    body->listePTS.push_back(p_reference);
    // Index 0 is p_reference, pushed just above as the first entry; the first part relies on this
    // as well.
    body->idPTSRef = 0;
    body->AxeReleaseX = p_axeReleaseX;
    body->AxeReleaseY = p_axeReleaseY;
    body->AxeReleaseZ = p_axeReleaseZ;
    body->MassKg = p_masse;
    body->GravityCenterPosition = p_centreGravite;
    struct Release {
        bool x, y, z;
    };
    // Indexed directly by the release code, so the order of the rows matters: code 6 reads {true,
    // false, true}, which releases X and Z. Row 0 also serves codes outside 1 to 7.
    constexpr Release kReleases[] = {{false, false, false}, {true, true, true},   {false, true, true},
                                     {false, false, true},  {false, true, false}, {true, false, false},
                                     {true, false, true},   {true, true, false}};
    const Release release =
        p_codeRelease >= 1 && p_codeRelease <= 7 ? kReleases[p_codeRelease] : kReleases[0];
    body->ReleaseX = release.x;
    body->ReleaseY = release.y;
    body->ReleaseZ = release.z;

    // Returns the index the node has just received, for use in a part.
    const auto append = [&body](t_element3D* p_noeud) {
        body->listePTS.push_back(p_noeud);
        return static_cast<int32_t>(body->listePTS.size()) - 1;
    };
    auto premiere = std::make_unique<t_liste_indice>();
    premiere->ajouter(0);
    // Nodes that are not relative nodes are skipped without notice. With two accepted, the part
    // holds 0, 1 and 2.
    for (t_element3D* noeud : p_noeuds)
        if (dynamic_cast<t_CST_PTD*>(noeud) != nullptr)
            premiere->ajouter(append(noeud));
    body->Parts.ajouter(std::move(premiere));

    if (p_extra != nullptr) {
        for (t_element3D* noeud : *p_extra) {
            const auto* ptd = dynamic_cast<const t_CST_PTD*>(noeud);
            if (ptd == nullptr)
                continue;
            // Extras already added are searched too, so a chain works if parents come before
            // children. With nodes 0 and 1 in the body, an extra hanging on 1 becomes 2 with part
            // {1, 2}, and one hanging on that becomes 3 with part {2, 3}.
            const auto parent = std::find(body->listePTS.begin(), body->listePTS.end(), ptd->lienP);
            if (ptd->lienP == nullptr || parent == body->listePTS.end()) {
                Notice("Warning, Orphen node! (Elem: " + p_nom + ")");
                continue;
            }
            auto part = std::make_unique<t_liste_indice>();
            part->ajouter(static_cast<int32_t>(parent - body->listePTS.begin()));
            part->ajouter(append(noeud));
            body->Parts.ajouter(std::move(part));
        }
    }
    // Taken before ownership moves to p_destination; the reference is good for as long as that
    // list keeps the body.
    t_CST_IQRigidBody& ref = *body;
    p_destination.ajouter_element(std::move(body));
    return ref;
}

bool GetDeformedInducedAnchor(const std::string& p_nomAncrage, const t_mat44& p_rotAncrage,
                              t_element3D* p_scene, const std::string& p_classe, const std::string& p_ident,
                              bool p_positionnementGlobal, t_modelType p_modelType,
                              const t_mat44& p_placement, const t_liste_PointsAndQuats* p_resultats,
                              t_elt3d_complexe* p_listeDeformee, const t_element3D& p_element,
                              t_vect3& pv_position, t_mat44& pv_rotation) {
    auto* liste = dynamic_cast<t_CST_listeObject*>(p_listeDeformee);
    if (liste == nullptr)
        return false;
    const t_CST_PTD* node =
        liste->RecherchePTDByIdent(MakeCSTNodeIdent(p_ident, p_nomAncrage, p_modelType), true, true);
    if (node == nullptr)
        return false;

    // Work is done on locals, so that a failure on the way leaves the caller's outputs alone. The
    // quaternion has its scalar first, and {1, 0, 0, 0} is no rotation.
    t_vect3 position{0, 0, 0};
    t_vect4 quaternion{1, 0, 0, 0};
    if (p_resultats != nullptr) {
        if (!p_resultats->FindPointFast(node->indice, position))
            return false;
        if (!p_resultats->FindQuatFast(node->indice, quaternion)) {
            // A relative node may have no quaternion of its own; its direct parent's is then used,
            // and no search goes further up.
            const auto* parent = dynamic_cast<const t_CST_PT*>(node->lienP);
            const bool noeud = dynamic_cast<const t_CST_PTS*>(parent) != nullptr ||
                               dynamic_cast<const t_CST_PTD*>(parent) != nullptr;
            if (!noeud || !p_resultats->FindQuatFast(parent->indice, quaternion))
                return false;
        }
        // The solver's axes: y and z exchanged, the new z reversed.
        quaternion = {quaternion[0], quaternion[1], quaternion[3], -quaternion[2]};
    } else {
        position = GetCSTPointAbsolutePos(node);
        if (node->lienPr != nullptr) {
            // Same exchange of axes as for the solver's quaternion: a Pos of (0, 0.1, 0) becomes
            // the vector part (0, 0, -0.1).
            const t_vect3 v = node->lienPr->Pos;
            quaternion = cst_quat_from_vector_part({v[0], v[2], -v[1]});
        } else {
            Notice("Admin: " + p_classe + ".AjouterAncrageInduit / l_CST_PTS_Rot=nil");
        }
    }

    // Stays the identity with global positioning or without a scene; otherwise it is the change of
    // frame between the element and the scene.
    t_mat44 t = mat44_identity();
    if (!p_positionnementGlobal && p_scene != nullptr)
        p_scene->trouve_chgt_repere_elem(&p_element, mat44_identity(), t);
    // Leads from the element to the scene and then to the model; its inverse below brings the
    // node's position back.
    const t_mat44 m = p_positionnementGlobal ? p_placement : mat44_multiply(p_placement, t);
    pv_position = mat44_transform_point(mat44_inverse(m), position);
    // The rotation is applied between t and its inverse, so the order of the factors matters: with
    // no rotation they cancel and p_rotAncrage comes back unchanged.
    pv_rotation = mat44_multiply(mat44_multiply(p_rotAncrage, mat44_inverse(t)),
                                 mat44_multiply(quat_to_mat44(quaternion), t));
    return true;
}

// Both lists are kept as bare pointers and must outlive their use by FindAnchor; the placement is
// copied.
void t_DeformedRigLink::Set(t_elt3d_complexe* p_ListeObjRigDeforme, const t_liste_PointsAndQuats* p_resultats,
                            const t_mat44& p_placement, int32_t p_modelType) {
    f_ListeObjRigDeforme = p_ListeObjRigDeforme;
    f_ListePointsAndQuatsRigDeforme = p_resultats;
    f_MatMiseEnPlaceCSTRigDeforme = p_placement;
    f_modelTypeRigDeforme = IntToModelType(p_modelType);
}

// With no list, FindAnchor on the copy returns false until Set is called on it.
t_DeformedRigLink t_DeformedRigLink::CopyWithoutLists() const {
    t_DeformedRigLink copie;
    copie.f_MatMiseEnPlaceCSTRigDeforme = f_MatMiseEnPlaceCSTRigDeforme;
    copie.f_modelTypeRigDeforme = f_modelTypeRigDeforme;
    return copie;
}

bool t_DeformedRigLink::FindAnchor(const std::string& p_nomAncrage, const t_mat44& p_rotAncrage,
                                   t_element3D* p_scene, const std::string& p_classe,
                                   bool p_positionnementGlobal, const t_element3D& p_element,
                                   t_vect3& pv_position, t_mat44& pv_rotation) const {
    return GetDeformedInducedAnchor(
        p_nomAncrage, p_rotAncrage, p_scene, p_classe, p_element.Getidentificateur(), p_positionnementGlobal,
        f_modelTypeRigDeforme, f_MatMiseEnPlaceCSTRigDeforme, f_ListePointsAndQuatsRigDeforme,
        f_ListeObjRigDeforme, p_element, pv_position, pv_rotation);
}

} // namespace tv
