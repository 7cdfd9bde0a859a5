// The spreader in the structural model: per arm the stations of the drawn geometry, the node
// chain hung on the reference anchor's node (clamped, through a joint, or through two connection
// axes), the sections and beams, then the nodes of its induced anchors; and the mass that the
// arms' physical beams give.
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/bdf.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_export_routines.h"
#include "rig/structural_model.h"
#include "scene/elt3d_complexe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tv {

namespace {

// Below this a rotation stiffness coefficient is not set.
constexpr float kBdfMinStiffnessCoeff = 0.001f;
// Bend and twist stiffness of the connection axes, from the spring cap, when the sections give none.
constexpr double kBdfAxisStiffnessDivisor = 1000.0;
// Nearest nodes are sought from this squared distance.
constexpr float kBdfSearchDistSq = 1e10f;
// Node counts of an arm when the sub-element count is automatic.
constexpr int32_t kBdfBentArmNodes = 5;
// Stations divides by the node count less one, so a count must stay at 2 or more; two nodes make
// one segment.
constexpr int32_t kBdfStraightArmNodes = 2;
// Rotation modes.
constexpr int32_t kBdfRotationFreeNoTwist = 2;
// An IQ model never takes the two connection axes: there this mode falls through to the ordinary
// root joint, handled like the other one-axis modes.
constexpr int32_t kBdfRotationTwoAxes = 3;

// Also serves as the zero offset of nodes placed exactly on their parent, and as the initial value
// of rotation nodes.
const t_vect3 kBdfOrigin{0, 0, 0};
// A bent arm's station frames turn about this axis by the angle of the bend, before any placement
// matrix is applied.
const t_vect3 kBdfAxisY{0, 1, 0};

// The rotation of p_b seen from the frame of p_a.
t_vect4 bdf_relative_quaternion(t_vect4 p_a, t_vect4 p_b) {
    // Computes inverse(a) * b, so the order of the arguments matters; two equal rotations give the
    // identity.
    const t_mat44 inverse = mat44_inverse(quat_to_mat44(p_a));
    return quat_from_mat33(mat44_to_mat33(mat44_multiply(inverse, quat_to_mat44(p_b))),
                           kQuatMethodLargestTerm);
}

// The beam frame of a segment along p_e1 (unit) with the chord p_chord.
t_vect4 bdf_segment_quaternion(t_vect3 p_e1, t_vect3 p_chord) {
    // The chord must not be parallel to p_e1, or the cross product vanishes and gives no
    // direction. With p_e1 = (0,0,1) and chord (1,0,0), e3 is (0,1,0) and e2 comes back as
    // (1,0,0): e2 is the chord made perpendicular to the beam.
    const t_vect3 e3 = vect3_unit(vect3_cross(p_e1, p_chord));
    const t_vect3 e2 = vect3_unit(vect3_cross(e3, p_e1));
    return quat_from_axes(p_e1, e2, e3, kQuatMethodLargestTerm);
}

// The rotation node a node carries: a relative node's frame, a position node's associated node.
t_CST_PTS* bdf_rotation_of(t_element3D* p_noeud) {
    // A null node, or one of another type, fails both casts and returns null, so callers must
    // expect no rotation node.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_noeud))
        return ptd->lienPr;
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_noeud))
        return pts->lienPAssoc;
    return nullptr;
}

// The stations of one arm, all in the model frame.
struct t_BdfArmStations {
    // Index k is the same station in all the lists of this struct. Station 0 is the root and the
    // last one the tip.
    std::vector<t_vect3> U; // nodes
    // Stored in the reversed sense, from tip to root, which matches the segment axes built as
    // start minus end.
    std::vector<t_vect3> V; // beam axes
    std::vector<t_vect3> W; // chords
    std::vector<t_vect3> Y; // normals
    std::vector<t_liste_vect2> outlines;
    // Distance from the root, from 0 to the arm length, positive for both arms.
    std::vector<float> abscissas;
};

// What an arm's root attachment hands back.
struct t_BdfRootJoint {
    // The first node of the arm proper. When the joint makes no free pair, R below is simply the
    // rotation node of the support.
    t_element3D* N = nullptr;
    t_CST_PTS* R = nullptr;
    t_vect3 position{0, 0, 0};
    // Set only when a spring and a lock make the joint. AppendBeams completes it later with the
    // arm's first beam.
    t_CST_LSQ* lock = nullptr;
};

// Where an arm hangs: the reference anchor's node K (or a fixed node made at the model origin)
// with its rotation node R, the node A the arm's own nodes hang on and A's absolute position p0.
struct t_BdfArmSupport {
    t_CST_PT* K = nullptr;
    t_CST_PTS* R = nullptr;
    // Differs from K when K is itself a relative node: A is then K's parent, so offsets have to be
    // measured from p0 and not from K.
    t_element3D* A = nullptr;
    t_vect3 p0{0, 0, 0};
};

// An arm's nodes as pairs (position node, rotation node) per station, the joint made at its
// root, and for a rigid arm its axis node and the node its rigid body is attached by.
struct t_BdfArmChain {
    // Flat list: station k has its position node at index 2k and its rotation node at 2k + 1, so
    // station 3 is at 6 and 7. The rotation entry may be null in an MT_EF model.
    ElementRefs O;
    t_BdfRootJoint joint;
    // Stays null for a deformable arm and for an arm held by two connection axes.
    t_element3D* noeudAxe = nullptr;
    t_element3D* attacheIQ = nullptr;
};

// The placement of a spreader in the model: its frame (M) and the frame its nodes are placed by
// (M, or the model's placement alone for a spreader positioned globally).
struct t_BdfPlacement {
    // Stations turns directions by this matrix even when the nodes are placed by the other one.
    t_mat44 M;
    t_mat44 Mnoeuds;
};

// One export of a spreader: what its arms share, and the steps that write them.
class t_BdfStructureExport {
public:
    // f_iq and f_ef are initialised from f_type, so f_type must stay declared before them: members
    // are initialised in order of declaration, not in the order of this list.
    t_BdfStructureExport(t_Bdf& p_bdf, t_SuiviModelFile& p_suivi, t_CST_listeObject& p_liste,
                         const t_BdfPlacement& p_placement)
        : f_bdf(p_bdf), f_p(p_bdf.GetpBdf()), f_suivi(p_suivi), f_liste(p_liste), f_type(p_suivi.f_modelType),
          f_iq(f_type == t_modelType::MT_IQ), f_ef(f_type == t_modelType::MT_EF),
          f_ident(p_bdf.Getidentificateur()), f_placement(p_placement) {
        const t_pBdf& p = f_p;
        TStringList prefixes;
        AddCSTSailPrefixes(prefixes, p_suivi.f_DoubleSkinMainForIQ);
        f_iSys = prefixes.IndexOf(p.f_IQ_System);
        // At least one point, so the outline loops run and NbFaces is never zero.
        f_nbPointsSection = std::max(p.Npoints, 1);
        // Null means a straight arm; this must be known before the automatic node count is chosen
        // below.
        f_cintre = p_bdf.MakeBendCurve();
        // A given number n of sub-elements needs n + 1 nodes: 3 gives 4 nodes. Zero or less
        // selects the automatic count, 5 for a bent arm and 2 for a straight one.
        f_ne = p.f_BDFStructureSubElemNumber > 0 ? p.f_BDFStructureSubElemNumber + 1
               : f_cintre != nullptr             ? kBdfBentArmNodes
                                                 : kBdfStraightArmNodes;
        f_m = p.f_BDFStructureRotationMode;
        f_rigide = p.f_BDFStructureDeformationMode == 0;
        f_ML = p.get_MasseLineaireMoyenne();
        // Without a usable coefficient the penalty grows with the boat length: 30 feet gives 1e6,
        // 60 feet gives 2e6.
        f_Kr = p.f_BDFStructureAttachmentRotationStiffnessCoeff >= kBdfMinStiffnessCoeff
                   ? double(p.f_BDFStructureAttachmentRotationStiffnessCoeff)
                   : double(p_suivi.f_BoatLengthFeet) * 1e6 / 30.0;
        const double cap = GetCSTMaxSpringStiffness(p_suivi);
        f_Kpos = 0;
        f_Kbend = 0;
        f_Ktors = 0;
        // Deformation mode 1 takes the joint stiffness from one section of the list, doubled, with
        // the larger of its two bending values. Otherwise the three values stay at zero and take
        // the fallbacks below.
        if (p.f_sectionsProperties.GetCount() > 0 && p.f_BDFStructureDeformationMode == 1) {
            const t_sectionProperties bas = p.f_sectionsProperties.FindPropHMin();
            f_Kpos = 2 * bas.Sec_ES;
            f_Kbend = 2 * std::max(bas.Sec_EIy, bas.Sec_EIz);
            f_Ktors = 2 * bas.Sec_GJ;
        }
        // Each value falls back on its own, so a section that lacks only torsion keeps its axial
        // and bending values. A cap of 1e9 gives 1e9 for position, but 1e6 for bend and twist.
        if (f_Kpos < kBdfNegligibleStiffness)
            f_Kpos = cap;
        if (f_Kbend < kBdfNegligibleStiffness)
            f_Kbend = cap / kBdfAxisStiffnessDivisor;
        if (f_Ktors < kBdfNegligibleStiffness)
            f_Ktors = cap / kBdfAxisStiffnessDivisor;
    }

    // Both arms in turn (the second on the first one's root node when the mast is too thin to
    // part them), then the induced anchors' nodes, between two separators.
    void ExportArmsAndAnchors() {
        // Kept outside the loop because the induced anchors need a support afterwards; they get
        // the one found for the second arm.
        t_BdfArmSupport support;
        for (int32_t a = 0; a < 2; ++a) {
            // f_s points at this local, so it is valid only until the end of the iteration. Code
            // called after the loop must not read f_s.
            const t_BdfArmStations s = Stations(a);
            SetArm(a, &s);
            // Called before the Nastran test, so a skipped arm still leaves its separator and any
            // support nodes in the list.
            support = Support();
            // No arm in a Nastran model with a joint.
            if (f_type == t_modelType::MT_NASTRAN && f_m > 0)
                continue;
            // Either call also fills f_E, which the anchor search reads once both arms are done.
            const t_BdfArmChain chaine = f_rigide ? RigidArmNodes(support) : DeformableArmNodes(support);
            // AppendSections is evaluated as an argument, so the sections enter the list before
            // the beams that point at them. A rigid arm of an IQ model has neither and becomes one
            // rigid body instead.
            if (!(f_iq && f_rigide))
                AppendBeams(chaine, AppendSections());
            if (f_iq && f_rigide && chaine.attacheIQ != nullptr)
                AppendIQRigidBody(chaine);
        }
        // Must follow both arms, since an anchor may be nearest to a node of either.
        AppendInducedAnchorNodes(support);
        AppendSeparator();
    }

private:
    // The stations of arm p_bras, straight or along the bend, in the model frame.
    t_BdfArmStations Stations(int32_t p_bras);
    // Must run before any step that writes an arm: those steps read the current stations and the
    // name suffixes from the members set here.
    void SetArm(int32_t p_bras, const t_BdfArmStations* p_stations) {
        f_bras = p_bras;
        f_s = p_stations;
        f_b = f_iq ? (p_bras == 0 ? "SB" : "P") : (p_bras == 0 ? "_0" : "_1");
        f_w = p_bras == 0 ? "outestribor" : "outbabor";
    }
    // A separator, then the node the arm hangs on: the reference anchor's node, or a fixed pair
    // at the model origin.
    t_BdfArmSupport Support();
    // A deformable arm's nodes: its root (shared with arm 0's on a thin mast, jointed per the
    // rotation mode, or on two connection axes), then a free node pair at every other station.
    t_BdfArmChain DeformableArmNodes(const t_BdfArmSupport& p_support);
    // A rigid arm's nodes: its axis node and root joint (or two connection axes), then a
    // relative node at every station.
    t_BdfArmChain RigidArmNodes(t_BdfArmSupport p_support);
    // One section per segment (MT_EF) or per station, interpolated from the section list on a
    // deformable arm.
    std::vector<t_CST_SCM*> AppendSections();
    // The segments' beams (one physical beam in MT_EF) and, on the first, the root joint's lock
    // and the IQ releases; then the windage.
    void AppendBeams(const t_BdfArmChain& p_chaine, const std::vector<t_CST_SCM*>& p_sections);
    void AppendIQReleases(t_CST_PRL* p_premiere);
    void AppendWindage(t_CST_PhysicalBeam* p_physique);
    // The IQ rigid body of a rigid arm, attached by its root joint.
    void AppendIQRigidBody(const t_BdfArmChain& p_chaine);
    // A node for each induced anchor on the nearest arm node ("Anc_C" on the reference node when
    // it lies there); in an IQ model an anchor on a node only names that node.
    void AppendInducedAnchorNodes(const t_BdfArmSupport& p_support);
    void AppendSeparator() {
        // As with the other Append methods, the list takes ownership of the element; what the
        // export keeps are plain pointers to elements the list owns.
        auto separateur = std::make_unique<t_CST_NUL>();
        separateur->source = f_ident;
        f_liste.ajouter_element(std::move(separateur));
    }

    // Makes a position or a rotation node according to p_nature. A p_liberte of 1 makes it free
    // and 0 fixed. An empty name leaves the node unnamed, as for the intermediate stations.
    t_CST_PTS& AppendPTS(const std::string& p_nom, t_NaturePTS p_nature, int32_t p_liberte, t_vect3 p_pos) {
        auto noeud = std::make_unique<t_CST_PTS>();
        noeud->source = f_ident;
        if (!p_nom.empty())
            noeud->SetNomCST(p_nom);
        noeud->Nature = p_nature;
        noeud->Liberte = p_liberte;
        noeud->Pos = p_pos;
        noeud->iSailSystem = f_iSys;
        // The reference is taken before the move, which empties the unique_ptr.
        t_CST_PTS& resultat = *noeud;
        f_liste.ajouter_element(std::move(noeud));
        return resultat;
    }

    // A relative node: the offset turned into the parent's frame with p_tourner, kept else.
    t_CST_PTD& AppendPTD(const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                         t_vect3 p_offset, bool p_tourner,
                         t_IQ_PTD_Mode p_mode = t_IQ_PTD_Mode::IQPTDMode_RigidCrane) {
        auto noeud = std::make_unique<t_CST_PTD>();
        noeud->source = f_ident;
        if (!p_nom.empty())
            noeud->SetNomCST(p_nom);
        // Both links are set before SetPos, because turning the offset needs the parent's frame.
        noeud->lienP = p_parent;
        noeud->lienPr = p_rotation;
        noeud->iSailSystem = f_iSys;
        noeud->IQ_PTD_Mode = p_mode;
        // Callers give the offset as parent position minus node position: a parent at z = 5 and a
        // node at z = 7 give -2.
        noeud->SetPos(p_offset, p_tourner);
        noeud->CheckLiensPTDRecurse(f_type);
        t_CST_PTD& resultat = *noeud;
        f_liste.ajouter_element(std::move(noeud));
        return resultat;
    }

    // A relative joint node on p_parent, at it, turning about one axis (or three) with penalty Kr.
    t_CST_PTD& AppendJoint(const std::string& p_nom, t_element3D* p_parent, int32_t p_degres, t_vect3 p_axe) {
        auto noeud = std::make_unique<t_CST_PTD>();
        noeud->source = f_ident;
        noeud->SetNomCST(p_nom);
        noeud->lienP = p_parent;
        noeud->iSailSystem = f_iSys;
        // Zero offset: the joint coincides with its parent and adds only a rotation.
        noeud->SetPos(kBdfOrigin, false);
        noeud->nbDegresLiberteRotation = p_degres;
        // Only a one-axis joint gets an axis and a penalty. With three degrees of freedom p_axe is
        // ignored, and callers pass the zero vector.
        if (p_degres == 1) {
            noeud->freeAxe1 = p_axe;
            noeud->penalizationBlocageRotation = static_cast<float>(f_Kr);
        }
        noeud->CheckLiensPTDRecurse(f_type);
        t_CST_PTD& resultat = *noeud;
        f_liste.ajouter_element(std::move(noeud));
        return resultat;
    }

    // A free position node with its free rotation node.
    t_CST_PTS& AppendFreePair(const std::string& p_nom, t_vect3 p_pos) {
        // The pair is tied through lienPAssoc, which is where bdf_rotation_of looks for the
        // rotation of a position node. The rotation node takes a name only if the position node
        // has one.
        t_CST_PTS& position = AppendPTS(p_nom, t_NaturePTS::NPTS_Pos, 1, p_pos);
        position.lienPAssoc =
            &AppendPTS(p_nom.empty() ? p_nom : QuarterName(p_nom), t_NaturePTS::NPTS_Rot, 1, kBdfOrigin);
        return position;
    }

    t_CST_LSN& AppendSpring(const std::string& p_point, t_element3D* p_1, t_element3D* p_2,
                            double p_raideur) {
        // Ties the positions of two nodes only; where rotation has to be held as well, the callers
        // add a lock beside the spring.
        auto lien = std::make_unique<t_CST_LSN>();
        lien->source = f_ident;
        lien->nomCST = MakeCSTNodeIdent(f_ident + f_b, p_point, f_type);
        lien->lienP1 = p_1;
        lien->lienP2 = p_2;
        lien->raideurLiaison = p_raideur;
        t_CST_LSN& resultat = *lien;
        f_liste.ajouter_element(std::move(lien));
        return resultat;
    }

    t_CST_LSQ& AppendLock(const std::string& p_point, t_element3D* p_1, t_element3D* p_2, int32_t p_type,
                          t_vect3 p_vecteur, int32_t p_axe) {
        // Ties two rotation nodes with the common penalty f_Kr. The beam link of the lock is not
        // set here, since no beam of the arm exists yet.
        auto verrou = std::make_unique<t_CST_LSQ>();
        verrou->source = f_ident;
        verrou->nomCST = MakeCSTNodeIdent(f_ident + f_b, p_point, f_type);
        verrou->lienPR1 = p_1;
        verrou->lienPR2 = p_2;
        verrou->typeBlocage = p_type;
        verrou->Kpenalisation = static_cast<float>(f_Kr);
        verrou->VecteurLiaison = p_vecteur;
        verrou->VecteurLiaisonAxis = p_axe;
        t_CST_LSQ& resultat = *verrou;
        f_liste.ajouter_element(std::move(verrou));
        return resultat;
    }

    // The joint at an arm's root on the support node p_S of rotation node p_R.
    t_BdfRootJoint CreerArticulationPied(t_element3D* p_S, t_CST_PTS* p_R) {
        // Has three forms: relative joints in MT_EF, a plain relative node for a rigid arm in IQ,
        // and otherwise a free pair held by a spring and a lock. The caller continues the arm from
        // the returned N and R.
        const t_pBdf& p = f_p;
        const int32_t m = p.f_BDFStructureRotationMode;
        const t_vect3 U0 = f_s->U[0];
        const t_vect3 V0 = f_s->V[0];
        const t_vect3 W0 = f_s->W[0];
        const t_vect3 Y0 = f_s->Y[0];
        const std::string nomCon = f_ident + f_b + "[**SPREADER_CON]";
        t_BdfRootJoint resultat;
        if (f_type == t_modelType::MT_EF) {
            t_element3D* parent = p_S;
            // Freedom about two axes is made of two one-axis joints in series: the first turns
            // about the chord, the second, hung on it, about the normal. No joint turns about the
            // beam axis, so twist stays held. Other modes use a single joint about the chord.
            if (m == kBdfRotationFreeNoTwist)
                parent = &AppendJoint(nomCon + "_axis1", p_S, 1, W0);
            resultat.N = &AppendJoint(nomCon, parent, 1, m == kBdfRotationFreeNoTwist ? Y0 : W0);
            // These joints are relative nodes and make no rotation node of their own, so the
            // support's one is passed on and may be null.
            resultat.R = p_R;
        } else if (f_type != t_modelType::MT_IQ || p.f_BDFStructureDeformationMode != 0) {
            t_CST_PTS& N = AppendFreePair(nomCon, U0);
            resultat.N = &N;
            resultat.R = N.lienPAssoc;
            // The free node starts at the root station and only this spring holds it in position,
            // so its stiffness must not be negligible; the constructor sees to that with the cap.
            AppendSpring("SpreaderPosLink", p_S, &N, f_Kpos);
            // In mode 2 the lock is given the beam axis, the direction of twist; in the other
            // modes it is given the chord, the hinge axis, with another lock type.
            resultat.lock = m == kBdfRotationFreeNoTwist
                                ? &AppendLock("SpreaderRotLink", p_R, N.lienPAssoc, 1, vect3_unit(V0), 0)
                                : &AppendLock("SpreaderRotLink", p_R, N.lienPAssoc, 2, vect3_unit(W0), 1);
            // An IQ model also gets its blocking on the node itself, in a frame whose first axis
            // is the beam axis in mode 2 and the chord otherwise.
            if (f_type == t_modelType::MT_IQ) {
                const t_vect3 premier = vect3_unit(m == kBdfRotationFreeNoTwist ? V0 : W0);
                const t_vect3 second = m == kBdfRotationFreeNoTwist ? W0 : V0;
                // Removes from the second vector its part along the first, so that the frame is
                // orthogonal. With premier = (0,0,1) and second = (1,0,0.2), the product is 0.2
                // and Y becomes (1,0,0).
                const t_vect3 Y = vect3_unit(vect3_add_scaled(second, premier, -vect3_dot(second, premier)));
                // The uncorrected second vector will do here: its part along premier adds nothing
                // to the cross product, and the length is normalised away.
                const t_vect3 Z = vect3_unit(vect3_cross(premier, second));
                // The flags follow the frame's axes. Mode 2 blocks only the first, the twist; the
                // other modes leave the first free, as the hinge, and block the other two.
                if (m == kBdfRotationFreeNoTwist)
                    SetCSTPointRotationBlocking(&N, premier, Y, Z, true, false, false);
                else
                    SetCSTPointRotationBlocking(&N, premier, Y, Z, false, true, true);
            }
        } else {
            // A rigid arm in IQ gets a node lying on its support; it is the attachment that
            // AppendIQRigidBody uses later.
            resultat.N = &AppendPTD(MakeCSTNodeIdent(f_ident + f_b, "TubePoint_Attachment", f_type), p_S, p_R,
                                    kBdfOrigin, false, t_IQ_PTD_Mode::IQPTDMode_RigidBody);
            resultat.R = p_R;
        }
        // Read back from the finished node, whichever branch made it, because a rigid arm measures
        // its station offsets from this position.
        resultat.position = GetCSTPointAbsolutePos(resultat.N);
        return resultat;
    }

    // The arm's root held through a front and an aft connection axis on the support p_A.
    t_BdfRootJoint CreerAttacheDeuxAxes(t_element3D* p_A, t_CST_PTS* p_R, t_vect3 p_pA) {
        // Builds from the mast outwards: two relative nodes on the support, joints on them, one
        // beam per axis, then the feet that are fixed to the arm's free root pair.
        const t_pBdf& p = f_p;
        const bool ef = f_type == t_modelType::MT_EF;
        const float c = p.SectionBase[0];
        const bool relache = p.f_ReleaseDOFOnAxis > 0;
        // A value of 1 releases the aft axis, a larger one the front axis, and zero or less
        // neither.
        const bool relacheArriere = p.f_ReleaseDOFOnAxis == 1;
        const bool cables = p.f_UseCompressionCablesForConAxis;
        const t_vect3 U0 = f_s->U[0];
        const t_vect3 W0 = f_s->W[0];
        const t_vect3 Y0 = f_s->Y[0];
        // The _out points lie on the mast side and the _in points on the arm side, F for the front
        // axis and A for the aft one.
        const BdfConnectionAxes axes =
            f_bdf.CalculerAxesConnexion(U0, vect3_unit(f_s->V[0]), vect3_unit(W0), vect3_unit(Y0),
                                        p.f_AxisCalculationMode, false, f_bras);
        const std::string base = f_ident + f_b;

        // The mast side, then the arm's root and the arm side of the axes.
        t_CST_PTD& axeAvant =
            AppendPTD(base + "[**SPREADER_AXIS_FRONT]", p_A, p_R, vect3_sub(p_pA, axes.F_out), true);
        t_CST_PTD& axeArriere =
            AppendPTD(base + "[**SPREADER_AXIS_AFT]", p_A, p_R, vect3_sub(p_pA, axes.A_out), true);
        // The feet made next are relative to this free pair, so both axes move with the arm's root
        // as one rigid piece.
        t_CST_PTS& N = AppendFreePair(base + "[**SPREADER_PtBase]", U0);
        t_CST_PTS* Rp = N.lienPAssoc;
        t_CST_PTD& piedAvant =
            AppendPTD(base + "[**SPREADER_PtBase_Front]", &N, Rp, vect3_sub(U0, axes.F_in), true);
        t_CST_PTD& piedArriere =
            AppendPTD(base + "[**SPREADER_PtBase_Aft]", &N, Rp, vect3_sub(U0, axes.A_in), true);

        // The released axis ends on a pivot of its own.
        t_element3D* finAvant = &piedAvant;
        // By default an axis ends directly on its foot and shares the root's rotation node, which
        // makes that end a clamped one.
        t_element3D* finArriere = &piedArriere;
        t_element3D* rotFinAvant = Rp;
        t_element3D* rotFinArriere = Rp;
        if (relache) {
            const std::string cote = relacheArriere ? "Aft" : "Front";
            // Only one of the two feet is ever released; the other axis keeps its clamped end.
            t_CST_PTD& pied = relacheArriere ? piedArriere : piedAvant;
            t_element3D* pivot = nullptr;
            t_element3D* rotPivot = nullptr;
            if (ef) {
                // The rotation pointer stays null in this branch: the physical beam made below
                // links its nodes alone and does not read it.
                pivot = &AppendJoint(base + "[**SPREADER_PtBase_" + cote + "2_Pivot]", &pied, 1, Y0);
            } else {
                // Created at the same point as the foot, so the spring between them starts with no
                // length.
                t_CST_PTS& libre = AppendFreePair(base + "[**SPREADER_PtBase_" + cote + "2]",
                                                  relacheArriere ? axes.A_in : axes.F_in);
                AppendSpring("SpreaderPosLinkAnc" + cote + "2", &pied, &libre, 2 * f_Kpos);
                // The lock leaves the pivot its turn about the arm's normal; the spring above ties
                // only its position.
                AppendLock("SpreaderRotLinkAnc" + cote + "2", Rp, libre.lienPAssoc, 2, vect3_unit(Y0), -1);
                pivot = &libre;
                rotPivot = libre.lienPAssoc;
            }
            (relacheArriere ? finArriere : finAvant) = pivot;
            (relacheArriere ? rotFinArriere : rotFinAvant) = rotPivot;
        }

        // The joints at the mast side.
        t_element3D* jointAvant = nullptr;
        // These become the start nodes of the axis beams; both branches below set the two of them.
        t_element3D* jointArriere = nullptr;
        if (ef) {
            jointAvant = &AppendJoint(base + "[**SPREADER_AXIS_FRONT2]", &axeAvant, 3, kBdfOrigin);
            jointArriere = &AppendJoint(base + "[**SPREADER_AXIS_AFT2]", &axeArriere, 3, kBdfOrigin);
        } else {
            // The free pairs lie on the mast-side points and are tied by springs without any lock,
            // so the axes can turn there. In MT_EF the three-degree joints above do the same.
            jointAvant = &AppendFreePair(base + "[**SPREADER_AXIS_FRONT2]", axes.F_out);
            jointArriere = &AppendFreePair(base + "[**SPREADER_AXIS_AFT2]", axes.A_out);
            AppendSpring("SpreaderPosLinkCraneFront", &axeAvant, jointAvant, 2 * f_Kpos);
            AppendSpring("SpreaderPosLinkCraneAft", &axeArriere, jointArriere, 2 * f_Kpos);
        }

        // The axis section.
        auto section = std::make_unique<t_CST_SCM>();
        section->source = f_ident;
        section->nomCST = base + "_CONAXIS";
        // A four-point outline around the centre, the same at both ends: a base chord of 0.5 puts
        // the points 0.05 from the centre.
        for (const t_vect2 q :
             {t_vect2{c / 10, 0}, t_vect2{0, c / 10}, t_vect2{-c / 10, 0}, t_vect2{0, -c / 10}}) {
            section->liste.Ajouter(q);
            section->liste2.Ajouter(q);
        }
        section->NbFaces = 4;
        // With cables the beams give up their axial stiffness, so it is not counted twice; they
        // keep bending and torsion.
        section->ES = cables ? 0.0 : f_Kpos;
        section->EIy = f_Kbend;
        section->EIz = f_Kbend;
        section->GJ = f_Ktors;
        // Without mass, so the connection axes add nothing to the weight of the arm.
        section->Ml = 0;
        section->kCisy = 0.5f;
        section->kCisz = 0.5f;
        section->alreadyInitialised = true;
        // The raw pointer is taken before ownership passes to the list; both axis beams share this
        // one section.
        t_CST_SCM* sectionAxe = section.get();
        f_liste.ajouter_element(std::move(section));

        // The axis beams.
        struct AxisBeam {
            // A beam starts at the mast-side joint, the out point, and ends at the arm side, the
            // in point or the pivot on it.
            const char* nom;
            t_element3D* debut;
            t_element3D* fin;
            t_element3D* rotFin;
            t_vect3 in;
            t_vect3 out;
        };
        for (const AxisBeam& a :
             {AxisBeam{"_TubeAxisFront", jointAvant, finAvant, rotFinAvant, axes.F_in, axes.F_out},
              AxisBeam{"_TubeAxisAft", jointArriere, finArriere, rotFinArriere, axes.A_in, axes.A_out}}) {
            // Points from the end back to the start, the same sense as the segment axes of the
            // arm.
            t_vect3 e1 = vect3_sub(a.out, a.in);
            // Normalises e1 in place and returns the length it had, which becomes the natural
            // length of the beam.
            const float longueur = vect3_normalize(e1);
            t_vect4 q = bdf_segment_quaternion(e1, W0);
            if (ef) {
                // A physical beam holds its orientation relative to its start node. If that node
                // yields no quaternion, the one in the model frame is kept.
                t_vect4 qNoeud{};
                if (GetCSTPointQuaternion(a.debut, qNoeud))
                    q = bdf_relative_quaternion(qNoeud, q);
                auto poutre = std::make_unique<t_CST_PhysicalBeam>();
                poutre->source = f_ident;
                poutre->nomCST = base + a.nom;
                poutre->listeNodes = {a.debut, a.fin};
                poutre->listeSections.push_back(sectionAxe);
                poutre->listeQuaternions.ajouter(q);
                poutre->listeLongueursNaturelles.Ajouter(longueur);
                f_liste.ajouter_element(std::move(poutre));
            } else {
                auto poutre = std::make_unique<t_CST_PRL>();
                poutre->source = f_ident;
                poutre->nomCST = base + a.nom;
                poutre->lienP1 = a.debut;
                // The start is a free pair here, so its rotation node is found through its
                // association; the end's is passed explicitly.
                poutre->lienPR1 = bdf_rotation_of(a.debut);
                poutre->lienP2 = a.fin;
                poutre->lienPR2 = a.rotFin;
                poutre->lienSec1 = sectionAxe;
                poutre->lienSec2 = sectionAxe;
                poutre->quaternion = q;
                poutre->longueurNaturelle = longueur;
                f_liste.ajouter_element(std::move(poutre));
            }
        }

        // Cables that carry the compression of the axes.
        if (cables) {
            // The cables run straight between the rigid mast-side nodes and the feet, passing by
            // the joints and the released pivot.
            for (const auto& [nom, debut, fin] : {std::tuple{"_CableAxisFront", &axeAvant, &piedAvant},
                                                  std::tuple{"_CableAxisAft", &axeArriere, &piedArriere}}) {
                auto proprietes = std::make_unique<t_CST_TFL>();
                proprietes->source = f_ident;
                proprietes->nomCST = base + nom;
                proprietes->RayonExt = c / 20;
                // The magnitude is that of the position spring and the sign is forced negative
                // whatever the sign of f_Kpos: 2e6 gives -2e6.
                proprietes->RigiditeEA_N = -static_cast<float>(std::fabs(f_Kpos));
                proprietes->masseL = 0;
                proprietes->alreadyInitialised = true;
                auto cable = std::make_unique<t_CST_SFT>();
                cable->source = f_ident;
                cable->nomCST = base + nom;
                cable->lienP1 = debut;
                cable->lienP2 = fin;
                cable->lienTFL = proprietes.get();
                // Measured from the cable itself, so both end nodes must be linked first.
                cable->longueurNaturelleInitiale = GetCSTSFTLength(*cable, true);
                // The cable already holds a raw pointer to these properties; moving the unique_ptr
                // into the list does not move the object. The properties enter the list before the
                // cable that uses them.
                f_liste.ajouter_element(std::move(proprietes));
                f_liste.ajouter_element(std::move(cable));
            }
        }
        // No lock is returned, so AppendBeams has nothing to complete for this kind of root.
        return {&N, Rp, U0, nullptr};
    }

    static std::string QuarterName(const std::string& p_nom) {
        // "...]" becomes "..._QTR]".
        if (!p_nom.empty() && p_nom.back() == ']')
            return p_nom.substr(0, p_nom.size() - 1) + "_QTR]";
        return p_nom + "_QTR";
    }

    t_Bdf& f_bdf;
    const t_pBdf& f_p;
    t_SuiviModelFile& f_suivi;
    t_CST_listeObject& f_liste;
    // Must stay declared ahead of f_iq and f_ef, which are computed from it.
    t_modelType f_type;
    bool f_iq;
    bool f_ef;
    std::string f_ident;
    t_BdfPlacement f_placement;
    int32_t f_iSys = -1;
    int32_t f_nbPointsSection = 1;
    std::unique_ptr<t_courbe> f_cintre;
    // Number of stations on an arm, root and tip included; there is one segment fewer.
    int32_t f_ne = kBdfStraightArmNodes;
    int32_t f_m = 0;
    bool f_rigide = true;
    // Average linear mass, used for sections without listed properties and for the mass of the IQ
    // rigid body.
    float f_ML = 0;
    // The position and rotation nodes of both arms, where the anchors find their nodes.
    ElementRefs f_E;
    // Written while arm 0 is exported and reused by arm 1 when the mast is too thin, so arm 0 has
    // to come first. It stays null for rigid arms and for the two connection axes.
    t_element3D* f_racineBras0 = nullptr;
    double f_Kr = 0;
    double f_Kpos = 0;
    double f_Kbend = 0;
    double f_Ktors = 0;
    int32_t f_bras = 0;
    // Not owned, and changed for each arm by SetArm along with the side and the two suffixes.
    const t_BdfArmStations* f_s = nullptr;
    std::string f_b;
    std::string f_w;
};

// The nearest position or relative node of the pairs to p_point, strictly within the squared
// distance pv_distMinSq; its rotation node with it.
t_CST_PT* bdf_nearest_node(const ElementRefs& p_paires, t_vect3 p_point, float& pv_distMinSq,
                           t_CST_PTS*& pv_rotation) {
    // Stays null when no node lies within the starting distance; the caller must then skip its
    // anchor.
    t_CST_PT* resultat = nullptr;
    pv_rotation = nullptr;
    for (t_element3D* e : p_paires) {
        auto* noeud = dynamic_cast<t_CST_PT*>(e);
        // A pair holds its rotation node as well, whose Pos is not a place in space, so it is
        // passed over. Null entries fail the cast above and are skipped too.
        const auto* pts = dynamic_cast<const t_CST_PTS*>(e);
        if (noeud == nullptr || (pts != nullptr && pts->Nature == t_NaturePTS::NPTS_Rot))
            continue;
        const float d = vect3_distance_sq(GetCSTPointAbsolutePos(noeud), p_point);
        // Strict comparison: of two nodes equally far away the first in the list wins, and arm 0
        // fills the list before arm 1.
        if (d < pv_distMinSq) {
            pv_distMinSq = d;
            resultat = noeud;
            pv_rotation = bdf_rotation_of(noeud);
        }
    }
    return resultat;
}

// The beam name of an IQ model: the identifier's non-digits, the side, then its digits.
std::string bdf_iq_beam_name(const std::string& p_ident, const std::string& p_cote) {
    // Digits are gathered wherever they stand and keep their order: "AB12" with "SB" gives
    // "ABSB12", and "A1B2" gives the same.
    std::string lettres;
    std::string chiffres;
    for (const char c : p_ident)
        (std::isdigit(static_cast<unsigned char>(c)) != 0 ? chiffres : lettres) += c;
    return lettres + p_cote + chiffres;
}

t_BdfArmStations t_BdfStructureExport::Stations(int32_t p_bras) {
    // Builds each station in the arm's own frame, along z, applies the bend if there is one, and
    // only then goes to the model frame.
    const t_pBdf& p = f_p;
    const float L = p.Longueur;
    const t_mat44& M = f_placement.M;
    // The image of the origin, needed below to cancel the translation of M when a direction is
    // transformed.
    const t_vect3 origineModele = mat44_transform_point(M, kBdfOrigin);
    t_BdfArmStations s;
    const float signe = p_bras == 0 ? 1.0f : -1.0f;
    for (int32_t k = 0; k < f_ne; ++k) {
        // Runs from 0 at the root to 1 at the tip; five nodes give 0, 0.25, 0.5, 0.75 and 1.
        const float t = float(k) / float(f_ne - 1);
        t_vect3 noeud{0, 0, L * t * signe};
        t_vect3 V{0, 0, signe};
        t_vect3 W{1, 0, 0};
        t_vect3 Y{0, signe, 0};
        // On a bent arm the curve replaces the straight position and gives the angle by which the
        // three directions turn, so that they stay square to one another.
        if (f_cintre != nullptr) {
            float angle = 0;
            f_bdf.GetStationCentre(f_cintre.get(), k, f_ne, p_bras, noeud, angle);
            V = vect3_rotate_axis(kBdfOrigin, kBdfAxisY, V, angle);
            W = vect3_rotate_axis(kBdfOrigin, kBdfAxisY, W, angle);
            Y = vect3_rotate_axis(kBdfOrigin, kBdfAxisY, Y, angle);
        }
        // Chord and thickness vary linearly: a base of 0.4 and a tip of 0.2 give 0.35 at t = 0.25.
        const float corde = p.SectionBase[0] + (p.SectionSommet[0] - p.SectionBase[0]) * t;
        const float epaisseur = p.SectionBase[1] + (p.SectionSommet[1] - p.SectionBase[1]) * t;
        t_liste_vect2 contour;
        for (int32_t j = 0; j < f_nbPointsSection; ++j) {
            const t_vect3 q = f_bdf.GetPointSection(j, f_nbPointsSection, epaisseur, corde);
            contour.Ajouter({q[0], q[1]});
        }
        const auto vecteur = [&](t_vect3 v) {
            // Subtracting from the image of the origin removes the translation and reverses the
            // sense. For a shift of 5 along x and a direction left as (1,0,0), it gives 5 - 6 =
            // -1. Segment axes are reversed in the same way, so the frames agree.
            return vect3_sub(origineModele, mat44_transform_point(M, f_bdf.TransformDirection(v, p_bras)));
        };
        s.U.push_back(mat44_transform_point(f_placement.Mnoeuds, f_bdf.TransformerPointBras(noeud, p_bras)));
        s.V.push_back(vecteur(V));
        s.W.push_back(vecteur(W));
        s.Y.push_back(vecteur(Y));
        s.outlines.push_back(std::move(contour));
        s.abscissas.push_back(L * t);
    }
    return s;
}

t_BdfArmSupport t_BdfStructureExport::Support() {
    // Written first, so the separator also precedes any fixed nodes made for this support.
    AppendSeparator();
    t_BdfArmSupport support;
    t_CST_PT* K = FindCSTAttachmentNode(f_suivi, &f_bdf, f_p.f_RefPt1, f_p.f_RefInternePt1);
    t_CST_PTS* R = nullptr;
    if (K != nullptr) {
        // A reference node may carry no rotation. A fixed one is then made, except in MT_EF, where
        // R stays null and the steps that follow pass it on as it is.
        R = bdf_rotation_of(K);
        if (R == nullptr && !f_ef)
            R = &AppendPTS(MakeCSTNodeIdent(f_ident, "SpreaderAnchorageRefRot", f_type),
                           t_NaturePTS::NPTS_Rot, 0, kBdfOrigin);
    } else {
        // Without a reference node the arm hangs on a node that cannot move or turn: both nodes of
        // the pair have freedom 0.
        t_CST_PTS& fixe = AppendPTS(MakeCSTNodeIdent(f_ident, "SpreaderAnchorageRef", f_type),
                                    t_NaturePTS::NPTS_Pos, 0, kBdfOrigin);
        R = &AppendPTS(MakeCSTNodeIdent(f_ident, "SpreaderAnchorageRefRot", f_type), t_NaturePTS::NPTS_Rot, 0,
                       kBdfOrigin);
        // Ties the pair by hand, as AppendFreePair does for free nodes, so that K's rotation can
        // be found again.
        fixe.lienPAssoc = R;
        K = &fixe;
    }
    support.K = K;
    support.R = R;
    support.A = K;
    // The arm is not chained onto a relative node but onto that node's parent, while R remains the
    // rotation found for K.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(K))
        support.A = ptd->lienP;
    // Taken from A after the step to the parent; every offset from the support is computed from
    // this point.
    support.p0 = GetCSTPointAbsolutePos(support.A);
    return support;
}

t_BdfArmChain t_BdfStructureExport::DeformableArmNodes(const t_BdfArmSupport& p_support) {
    const t_pBdf& p = f_p;
    const t_BdfArmStations& s = *f_s;
    const std::string& b = f_b;
    const std::string nomIQ = kCSTPrefixeIQ + NomIQBras(f_ident, f_w);
    t_CST_PTS* R = p_support.R;
    t_BdfArmChain chaine;
    // Adds a station to the chain and, if asked, to f_E as well. Only nodes in f_E can receive an
    // induced anchor.
    const auto paire = [&](t_element3D* p_noeud, t_element3D* p_rotation, bool p_aussiE) {
        chaine.O.push_back(p_noeud);
        chaine.O.push_back(p_rotation);
        if (p_aussiE) {
            f_E.push_back(p_noeud);
            f_E.push_back(p_rotation);
        }
    };
    t_element3D* racine = nullptr;
    // In an IQ model the two-axes mode also comes this way and gets an ordinary joint.
    if (f_m != kBdfRotationTwoAxes || f_iq) {
        t_element3D* Q = f_racineBras0;
        // Arm 1 makes its own base only if the mast is wide enough; otherwise Q keeps arm 0's base
        // and no second node is written at that place.
        if (f_bras == 0 || p.Ecartement >= kBdfSharedRootWidth) {
            t_CST_PTD& base = AppendPTD(f_ident + b + "[**SPREADER_BASE]", p_support.A, R,
                                        vect3_sub(p_support.p0, s.U[0]), true);
            // A base shared by both arms takes a name without a side.
            if (f_iq)
                base.AddNomCST(p.Ecartement >= kBdfSharedRootWidth ? nomIQ : kCSTPrefixeIQ + f_ident);
            Q = &base;
        }
        if (f_bras == 0)
            f_racineBras0 = Q;
        // A clamped arm starts on its base node, which is kept out of f_E, so no anchor is hung on
        // it.
        if (f_m < 1) {
            paire(Q, R, false);
            racine = Q;
        } else {
            // The joint becomes station 0 in place of the base, which stays as its support.
            chaine.joint = CreerArticulationPied(Q, R);
            paire(chaine.joint.N, chaine.joint.R, true);
            racine = chaine.joint.N;
        }
    } else {
        chaine.joint = CreerAttacheDeuxAxes(p_support.A, R, p_support.p0);
        paire(chaine.joint.N, chaine.joint.R, true);
        racine = chaine.joint.N;
    }
    t_vect4 qRacine{};
    // In MT_EF the free rotation nodes start from the root's orientation, of which the last three
    // quaternion components are kept. In other models, or if the root yields none, they start from
    // zero.
    const bool avecQuat = f_ef && GetCSTPointQuaternion(racine, qRacine);
    // Starts at 1 because station 0 was added above by the branch that made the root.
    for (int32_t k = 1; k < f_ne; ++k) {
        const bool bout = k == f_ne - 1;
        t_CST_PTS& noeud = AppendPTS(bout ? f_ident + b + "[**SPREADER_TIP]" : std::string(),
                                     t_NaturePTS::NPTS_Pos, 1, s.U[static_cast<size_t>(k)]);
        if (bout && f_iq)
            noeud.AddNomCST(nomIQ);
        noeud.lienPAssoc = &AppendPTS({}, t_NaturePTS::NPTS_Rot, 1,
                                      avecQuat ? t_vect3{qRacine[1], qRacine[2], qRacine[3]} : kBdfOrigin);
        paire(&noeud, noeud.lienPAssoc, true);
    }
    return chaine;
}

t_BdfArmChain t_BdfStructureExport::RigidArmNodes(t_BdfArmSupport p_support) {
    const t_BdfArmStations& s = *f_s;
    const std::string& b = f_b;
    t_element3D* A = p_support.A;
    t_CST_PTS* R = p_support.R;
    t_vect3 p0 = p_support.p0;
    t_BdfArmChain chaine;
    // Every station of a rigid arm hangs on one node, not on its neighbour. These branches decide
    // which: the support itself, the joint on the axis node, or the root held by the two axes.
    if (f_m != kBdfRotationTwoAxes || f_iq) {
        t_CST_PTD& axe = AppendPTD(f_ident + b + "[**SPREADER_AXIS]", A, R, vect3_sub(p0, s.U[0]), true,
                                   t_IQ_PTD_Mode::IQPTDMode_RigidCrane);
        chaine.noeudAxe = &axe;
        // An IQ model gets the joint node even when the arm is clamped, since its rigid body needs
        // an attachment.
        if (f_m > 0 || f_iq) {
            chaine.joint = CreerArticulationPied(&axe, R);
            A = chaine.joint.N;
            R = chaine.joint.R;
            // Parent, rotation and origin change together; an old p0 with the new parent would
            // shift all the stations.
            p0 = chaine.joint.position;
            chaine.attacheIQ = chaine.joint.N;
        }
    } else {
        chaine.joint = CreerAttacheDeuxAxes(A, R, p0);
        A = chaine.joint.N;
        R = chaine.joint.R;
        p0 = chaine.joint.position;
    }
    // Starts at 0, unlike the deformable arm: the root station also gets a relative node, apart
    // from the joint.
    for (int32_t k = 0; k < f_ne; ++k) {
        const std::string nom = k == 0          ? f_ident + b + "[**SPREADER_BASE]"
                                : k == f_ne - 1 ? f_ident + b + "[**SPREADER_TIP]"
                                                : std::string();
        // Offsets are all measured from the same p0, so the whole arm turns as one piece with A
        // and R.
        t_CST_PTD& noeud = AppendPTD(nom, A, R, vect3_sub(p0, s.U[static_cast<size_t>(k)]), true,
                                     t_IQ_PTD_Mode::IQPTDMode_RigidBody);
        if (f_iq && k == f_ne - 1)
            noeud.AddNomCST(kCSTPrefixeIQ + NomIQBras(f_ident, f_w));
        chaine.O.push_back(&noeud);
        chaine.O.push_back(R);
        f_E.push_back(&noeud);
        f_E.push_back(R);
    }
    return chaine;
}

std::vector<t_CST_SCM*> t_BdfStructureExport::AppendSections() {
    const t_pBdf& p = f_p;
    const t_BdfArmStations& s = *f_s;
    const float L = p.Longueur;
    const auto dimension = [&](float z) {
        // An arm of zero length takes the base dimensions rather than dividing by zero.
        const float f = L != 0 ? z / L : 0.0f;
        return t_vect2{p.SectionBase[0] + (p.SectionSommet[0] - p.SectionBase[0]) * f,
                       p.SectionBase[1] + (p.SectionSommet[1] - p.SectionBase[1]) * f};
    };
    std::vector<t_CST_SCM*> sections;
    // A segment section spans two stations, hence one fewer: five nodes give four sections in
    // MT_EF and five otherwise.
    const int32_t nSections = f_ef ? f_ne - 1 : f_ne;
    for (int32_t k = 0; k < nSections; ++k) {
        const size_t ks = static_cast<size_t>(k);
        // Properties are looked up at the middle of the segment in MT_EF, at the station itself
        // otherwise: stations at 0 and 1 give 0.5.
        const float h = f_ef ? (s.abscissas[ks] + s.abscissas[ks + 1]) / 2 : s.abscissas[ks];
        auto section = std::make_unique<t_CST_SCM>();
        section->source = f_ident;
        section->nomCST = f_ident + f_b + "_" + std::to_string(k);
        section->Ml = f_ML;
        section->NbFaces = f_nbPointsSection;
        // The first outline is that of the segment's start; in MT_EF the second is its end, so an
        // inner station's outline serves two sections.
        section->liste.transfererFrom(s.outlines[ks]);
        if (f_ef)
            section->liste2.transfererFrom(s.outlines[ks + 1]);
        if (!f_rigide) {
            // The arm-wide values come first and remain whenever the list is empty or has no
            // sections around height h.
            section->ES = p.f_ES;
            section->EIy = p.f_EIy;
            section->EIz = p.f_EIz;
            section->GJ = p.f_GJ;
            section->kCisy = p.f_kCisy;
            section->kCisz = p.f_kCisz;
            t_sectionProperties bas;
            t_sectionProperties haut;
            if (p.f_sectionsProperties.GetCount() > 0 &&
                p.f_sectionsProperties.FindPropAvEtAp(h, bas, haut)) {
                const t_sectionProperties v = InterpolateSectionProperties(
                    false, bas, haut, h, bas.Sec_Height, haut.Sec_Height, dimension(haut.Sec_Height),
                    dimension(bas.Sec_Height), dimension(h));
                section->ES = v.Sec_ES;
                section->EIy = v.Sec_EIy;
                section->EIz = v.Sec_EIz;
                section->GJ = v.Sec_GJ;
                // The listed mass replaces the average one set above, so a varying section gives a
                // varying weight.
                section->Ml = v.Sec_ML;
                section->kCisy = v.Sec_kCisy;
                section->kCisz = v.Sec_kCisz;
            }
        }
        section->alreadyInitialised = true;
        // AppendBeams finds its sections by position in this vector, so the order must follow the
        // stations.
        sections.push_back(section.get());
        f_liste.ajouter_element(std::move(section));
    }
    return sections;
}

void t_BdfStructureExport::AppendBeams(const t_BdfArmChain& p_chaine,
                                       const std::vector<t_CST_SCM*>& p_sections) {
    const t_BdfArmStations& s = *f_s;
    const ElementRefs& O = p_chaine.O;
    t_CST_PhysicalBeam* physique = nullptr;
    // The physical beam enters the list while still empty and is filled through the raw pointer as
    // the loop goes over the segments.
    if (f_ef) {
        auto poutre = std::make_unique<t_CST_PhysicalBeam>();
        poutre->source = f_ident;
        poutre->nomCST = f_ident + f_b;
        physique = poutre.get();
        f_liste.ajouter_element(std::move(poutre));
    }
    const std::string nomPoutre = f_iq ? bdf_iq_beam_name(f_ident, f_b) : f_ident + f_b;
    for (int32_t k = 0; k + 1 < f_ne; ++k) {
        const size_t ks = static_cast<size_t>(k);
        // Start minus end, so the axis points towards the root.
        t_vect3 e1 = vect3_sub(s.U[ks], s.U[ks + 1]);
        const float l = vect3_normalize(e1);
        t_vect4 q = bdf_segment_quaternion(e1, s.W[ks]);
        if (physique != nullptr) {
            t_vect4 qNoeud{};
            // Expressed relative to the segment's start node, as for the connection axes.
            if (GetCSTPointQuaternion(O[2 * ks], qNoeud))
                q = bdf_relative_quaternion(qNoeud, q);
            // The first node is added once and then each segment adds its end, so nodes outnumber
            // sections, quaternions and lengths by one.
            if (k == 0)
                physique->listeNodes.push_back(O[0]);
            physique->listeNodes.push_back(O[2 * ks + 2]);
            physique->listeSections.push_back(p_sections[ks]);
            physique->listeQuaternions.ajouter(q);
            physique->listeLongueursNaturelles.Ajouter(l);
            continue;
        }
        auto poutre = std::make_unique<t_CST_PRL>();
        poutre->source = f_ident + f_b;
        // A single beam keeps the plain name; several get an index from 0.
        poutre->nomCST = f_ne > 2 ? nomPoutre + "_" + std::to_string(k) : nomPoutre;
        poutre->quaternion = q;
        // Start pair at 2k and end pair at 2k + 2: segment 1 uses entries 2 to 5 of the chain.
        poutre->lienP1 = O[2 * ks];
        poutre->lienPR1 = O[2 * ks + 1];
        poutre->lienP2 = O[2 * ks + 2];
        poutre->lienPR2 = O[2 * ks + 3];
        poutre->lienSec1 = p_sections[ks];
        poutre->lienSec2 = p_sections[ks + 1];
        poutre->longueurNaturelle = l;
        t_CST_PRL* prl = poutre.get();
        f_liste.ajouter_element(std::move(poutre));
        if (k != 0)
            continue;
        // The lock was made before any beam existed, so its link to the first beam can only be set
        // now.
        if (p_chaine.joint.lock != nullptr)
            p_chaine.joint.lock->PRL = prl;
        AppendIQReleases(prl);
    }
    // The pointer is null outside MT_EF, and then no windage is written.
    AppendWindage(physique);
}

void t_BdfStructureExport::AppendIQReleases(t_CST_PRL* p_premiere) {
    // The releases free the arm's start about its local axes.
    if (!f_iq || f_m <= 0)
        return;
    // Matches the root joint: mode 2 frees two local axes, the other joint modes one.
    for (const int32_t axe :
         f_m == kBdfRotationFreeNoTwist ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{2}) {
        auto relache = std::make_unique<t_CST_IQBeamRelease>();
        relache->source = f_ident;
        relache->nomCST = f_ident + "_BRStart_" + f_b;
        relache->PRLRef = p_premiere;
        relache->ReleaseStart = true;
        relache->AxeRelease = axe;
        f_liste.ajouter_element(std::move(relache));
    }
}

void t_BdfStructureExport::AppendWindage(t_CST_PhysicalBeam* p_physique) {
    const t_pBdf& p = f_p;
    // Written as a negated "greater than", so a coefficient that is not a number is refused as
    // well.
    if (p_physique == nullptr || !(std::fabs(p.f_StructureCalculateDragCd0) > kNegligibleDragCoefficient))
        return;
    auto fardage = std::make_unique<t_CST_Windage>();
    fardage->source = f_ident;
    fardage->NomCST = f_ident + f_b;
    fardage->listeLiensPhysicalBeams.push_back(p_physique);
    fardage->nGauss = p.f_StructureCalculateDragNGauss;
    fardage->computeFSI = true;
    fardage->wind = 0;
    fardage->cd0 = p.f_StructureCalculateDragCd0;
    f_liste.ajouter_element(std::move(fardage));
}

void t_BdfStructureExport::AppendIQRigidBody(const t_BdfArmChain& p_chaine) {
    const t_BdfArmStations& s = *f_s;
    t_polygone_3d axe;
    t_liste_vect3 cordes;
    // The axis points and the chords must be added in step: index k has to mean the same station
    // in both.
    for (size_t k = 0; k < s.U.size(); ++k) {
        axe.ajouter(s.U[k]);
        cordes.ajouter(s.W[k]);
    }
    float masse = 0;
    t_vect3 centre{0, 0, 0};
    // The mass comes from the average linear mass along the node line, not from sections, since a
    // rigid IQ arm writes none.
    ComputePolylineMassAndCentre(axe, nullptr, f_ML, masse, centre);
    t_vect3 X{0, 0, 0};
    t_vect3 Y{0, 0, 0};
    t_vect3 Z{0, 0, 0};
    GetCSTLocalFrameOnPolyline(p_chaine.attacheIQ, axe, cordes, X, Y, Z);
    // Modes 1 and 3 share a code because both are one-axis joints in IQ; mode 2 has its own and a
    // clamped arm gives 0.
    const int32_t code = f_m == 1 ? 4 : f_m == 2 ? 2 : f_m == 3 ? 4 : 0;
    AddCSTIQRigidBody(p_chaine.noeudAxe, p_chaine.attacheIQ, p_chaine.O, f_liste, f_ident, nullptr, centre,
                      masse, X, Y, Z, code, nullptr);
}

void t_BdfStructureExport::AppendInducedAnchorNodes(const t_BdfArmSupport& p_support) {
    t_CST_PT* K = p_support.K;
    const t_liste_vect3& positions = f_bdf.GetAncragesInduits();
    const TStringList& noms = f_bdf.GetNomAncragesInduits();
    // Positions and names are paired by index, and the loop stops at the shorter list.
    for (int32_t i = 0; i < positions.GetCount() && i < noms.GetCount(); ++i) {
        const std::string& nomAncre = noms[i];
        const t_vect3 x = mat44_transform_point(f_placement.Mnoeuds, positions.Items(i));
        t_CST_PT* candidat = nullptr;
        t_CST_PTS* rotation = nullptr;
        // The reference node is not in f_E, so this anchor is matched to it explicitly, along with
        // the rotation found by Support.
        if (K != nullptr && same_text_ascii(nomAncre, "Anc_C") &&
            vect3_distance_sq(GetCSTPointAbsolutePos(K), x) < kBdfSameNodeSq) {
            candidat = K;
            rotation = p_support.R;
        } else {
            // Reset for each anchor, since the search lowers it to the squared distance found.
            float dist = kBdfSearchDistSq;
            candidat = bdf_nearest_node(f_E, x, dist, rotation);
        }
        // Also the outcome when f_E is empty, as in a Nastran model with a joint, where no arm was
        // written.
        if (candidat == nullptr)
            continue;
        // Node minus anchor, the offset convention that SetPos takes.
        const t_vect3 r = vect3_sub(GetCSTPointAbsolutePos(candidat), x);
        const std::string nom = MakeCSTNodeIdent(f_ident, nomAncre, f_type);
        // A true length is compared here, whereas the tests above use squared distances.
        if (vect3_length(r) < kIQSameNodeDistance && f_iq) {
            candidat->AddNomCST(kCSTPrefixeIQ + nomAncre);
            candidat->AddNomCST(kCSTPrefixeIQ + nom);
            continue;
        }
        // Hung on the node itself: the anchor stays where the shrouds meet it.
        auto noeud = std::make_unique<t_CST_PTD>();
        noeud->source = f_ident;
        noeud->SetNomCST(nom);
        if (f_iq) {
            noeud->AddNomCST(kCSTPrefixeIQ + nomAncre);
            // A rigid arm decides first; the name is searched for "_beam", in lower case, only
            // when the arm is deformable.
            noeud->IQ_PTD_Mode = f_rigide ? t_IQ_PTD_Mode::IQPTDMode_RigidBody
                                 : ascii_lower(nom).find("_beam") != std::string::npos
                                     ? t_IQ_PTD_Mode::IQPTDMode_Beam
                                     : t_IQ_PTD_Mode::IQPTDMode_RigidCrane;
        }
        noeud->lienP = candidat;
        noeud->lienPr = rotation;
        noeud->iSailSystem = f_iSys;
        // Comes after the links, because the offset is turned into the frame of the node it hangs
        // on.
        noeud->SetPos(r, true);
        f_liste.ajouter_element(std::move(noeud));
    }
}

} // namespace

std::string NomIQBras(const std::string& p_ident, const std::string& p_cote) {
    // The size test comes first and protects back() from an empty identifier.
    const bool numerote = p_ident.size() >= 3 && same_text_ascii(p_ident.substr(0, 8), "spreader") &&
                          std::isdigit(static_cast<unsigned char>(p_ident.back())) != 0;
    // Only the last digit moves behind the side: "spreader1" with "outbabor" gives
    // "spreaderoutbabor1", while "spreader12" gives "spreader1outbabor2". Any other identifier
    // just gets the side appended.
    if (numerote)
        return p_ident.substr(0, p_ident.size() - 1) + p_cote + p_ident.back();
    return p_ident + p_cote;
}

bool t_Bdf::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pBdf->f_IQ_System});
}

bool t_Bdf::ExportCSTObjects(const CSTExportContext& p_export) {
    // Dereferenced without a test, as is the list below, so the caller must supply both.
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    t_BdfPlacement placement;
    // The spreader's own position applies first, then the frame of the export, then the placement
    // of the model.
    placement.M = mat44_multiply(suivi.f_MatMiseEnPlaceCST, mat44_multiply(p_export.repere, f_position));
    placement.Mnoeuds = f_positionnementGlobal ? suivi.f_MatMiseEnPlaceCST : placement.M;
    // The exporter lives only for this statement; what remains of it is the elements now owned by
    // the list.
    t_BdfStructureExport(*this, suivi, *GetCSTList(p_export), placement).ExportArmsAndAnchors();
    return true;
}

void t_Bdf::CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                     t_elt3d_complexe* p_racine, float& pv_masse, t_vect3& pv_barycentre) {
    // Cleared before the early return, so a spreader that is not drawn or is excluded reports zero
    // mass and not the caller's old values.
    pv_masse = 0.0f;
    pv_barycentre = {0, 0, 0};
    if (!f_aDessiner || (p_modeInclusion != 0 && GetExcludedFromTrimmingPreProcess()))
        return;
    // A globally positioned spreader ignores the frame it is given, in line with its nodes, which
    // the export places without it.
    MassOfExportedPhysicalBeams(*this, f_positionnementGlobal ? mat44_identity() : p_repere, p_racine,
                                pv_masse, pv_barycentre);
}

} // namespace tv
