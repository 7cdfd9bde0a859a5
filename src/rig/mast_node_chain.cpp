// The node chain of a tube: the foot reference, the chain of a deformable tube grown from its
// lower start station in both directions, and the chain of a rigid tube hung on one node.
#include "rig/mast_node_chain.h"

#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/text_helpers.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/pmat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_export_routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace tv {

namespace {

// Below these the attachment coefficients select the default stiffnesses.
constexpr float kTubeMinStiffnessCoeff = 0.001f;
// A station node whose compression stiffness ratio exceeds this hangs rigidly on its neighbour
// when the build asks for it.
constexpr double kTubeRigidLinkRatio = 0.01;
// The squared distance the nearest-node searches start from.
constexpr float kTubeNearestNodeStartSq = 1e10f;

// The rotation node that gives a node its frame.
t_CST_PTS* rotation_reference(t_CST_PT* p_noeud) {
    // A relative node names its rotation node in lienPr, a position node in lienPAssoc. A null
    // pointer or another kind of node falls through both casts and gives null, which
    // BuildTubeNodeChain handles by making a rotation node where the model needs one.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_noeud))
        return ptd->lienPr;
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_noeud))
        return pts->lienPAssoc;
    return nullptr;
}

// What one rotation mode makes of the foot: the lock (type 0 for none), its vector and axis code,
// and the local axes an IQ model blocks (X tube axis, Y fore-and-aft, Z athwartships).
enum class t_TubeLockVector : uint8_t { Unit, Axis, FrontAft, FrontAftCrossAxis };
struct t_TubeRotationModeRule {
    int32_t typeBlocage;
    t_TubeLockVector vecteur;
    int32_t axe;
    std::array<bool, 3> bloqueIQ;
};
// The index is f_StructureRotationMode. In the type 1 rows the vector lies along the one axis that
// the IQ flags block; in the type 2 rows it lies along the one they leave free. Mode 3, for
// example, has code 2 and blocks X and Y, so Z stays free. A change to one column must keep the
// others in agreement.
constexpr std::array<t_TubeRotationModeRule, 8> kTubeRotationModes{{
    {-1, t_TubeLockVector::Unit, -1, {true, true, true}},
    {0, t_TubeLockVector::Unit, -1, {false, false, false}},
    {1, t_TubeLockVector::Axis, 0, {true, false, false}},
    {2, t_TubeLockVector::FrontAftCrossAxis, 2, {true, true, false}},
    {2, t_TubeLockVector::FrontAft, 1, {true, false, true}},
    {2, t_TubeLockVector::Axis, 0, {false, true, true}},
    {1, t_TubeLockVector::FrontAft, 1, {false, true, false}},
    {1, t_TubeLockVector::FrontAftCrossAxis, 2, {false, false, true}},
}};

// Modes outside 0 to 7 give null, which the callers read as no lock and no blocking, so an unknown
// mode does not index past the table.
const t_TubeRotationModeRule* rotation_mode_rule(int32_t p_mode) {
    if (p_mode < 0 || p_mode >= static_cast<int32_t>(kTubeRotationModes.size()))
        return nullptr;
    return &kTubeRotationModes[static_cast<size_t>(p_mode)];
}

} // namespace

t_TubeNodeChain::t_TubeNodeChain(const std::string& p_ident, const t_pMat& p_params,
                                 t_SuiviModelFile& p_suivi, t_CST_listeObject& p_liste,
                                 std::vector<t_TubeStationFrame> p_stations, int32_t p_stationBas,
                                 int32_t p_iSailSystem)
    : f_ident(p_ident), f_params(p_params), f_suivi(p_suivi), f_liste(p_liste),
      f_stations(std::move(p_stations)), f_stationBas(p_stationBas), f_iSailSystem(p_iSailSystem) {}

std::string t_TubeNodeChain::name(const std::string& p_point) const {
    return MakeCSTNodeIdent(f_ident, p_point, f_suivi.f_modelType);
}

// Stations are counted from 1 in names and from 0 in code: p_i = 0 of 5 stations gives "1/5" after
// the prefix. The suffix closes a bracket opened in the prefix, where there is one.
std::string t_TubeNodeChain::station_name(const std::string& p_prefixe, int32_t p_i,
                                          const std::string& p_suffixe) const {
    return name(p_prefixe + std::to_string(p_i + 1) + "/" + std::to_string(f_stations.size()) + p_suffixe);
}

// The list takes ownership, so the reference is taken before the move. It lets the caller link the
// node afterwards. An empty name leaves the node unnamed, as is done for most rotation nodes.
t_CST_PTS& t_TubeNodeChain::append_pts(const std::string& p_nom, t_NaturePTS p_nature, int32_t p_liberte,
                                       t_vect3 p_pos) {
    auto noeud = std::make_unique<t_CST_PTS>();
    noeud->source = f_ident;
    if (!p_nom.empty())
        noeud->SetNomCST(p_nom);
    noeud->Nature = p_nature;
    noeud->Liberte = p_liberte;
    noeud->Pos = p_pos;
    noeud->iSailSystem = f_iSailSystem;
    t_CST_PTS& resultat = *noeud;
    f_liste.ajouter_element(std::move(noeud));
    return resultat;
}

// The offset is the carrier's position minus the new node's, in model axes. The callers here all
// subtract in that order; swapping the operands would mirror the node about its carrier.
t_CST_PTD& t_TubeNodeChain::append_ptd(const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                                       t_vect3 p_offsetModele) {
    return append_cst_ptd_with_offset(f_liste, f_ident, p_nom, p_parent, p_rotation, p_offsetModele,
                                      f_iSailSystem, f_suivi.f_modelType);
}

// The vector runs from the higher-numbered station to the lower-numbered one and is not
// normalised. Station 0 has no lower neighbour and borrows the first segment, so stations 0 and 1
// both give S0 - S1. A single station or an index out of range gives the zero vector.
t_vect3 t_TubeNodeChain::TubeAxis(int32_t p_s) const {
    const auto n = static_cast<int32_t>(f_stations.size());
    if (n < 2 || p_s < 0 || p_s >= n)
        return {0, 0, 0};
    if (p_s == 0)
        return vect3_sub(f_stations[0].S, f_stations[1].S);
    return vect3_sub(f_stations[static_cast<size_t>(p_s - 1)].S, f_stations[static_cast<size_t>(p_s)].S);
}

// Settles the foot reference A and its rotation node R0, then hands both to the deformable or the
// rigid build. Either one fills f_stationNodes with two slots per station, the node at 2i and its
// rotation node at 2i+1, which the sections, beams and anchors read later. The result is non-null
// only for a rigid tube in an IQ model.
t_CST_PT* t_TubeNodeChain::BuildTubeNodeChain(t_CST_PT* p_attache) {
    const t_modelType type = f_suivi.f_modelType;
    const auto n = static_cast<int32_t>(f_stations.size());
    f_stationNodes.clear();
    f_footLock = nullptr;
    f_rigidLink = false;
    if (n == 0)
        return nullptr;
    // The start station is clamped before its first use as an index, and the clamped value is kept
    // because the later steps read f_stationBas too.
    f_stationBas = std::clamp(f_stationBas, 0, n - 1);
    const t_vect3 pied = f_stations[static_cast<size_t>(f_stationBas)].S;

    // The foot reference.
    t_CST_PT* A = p_attache;
    t_CST_PTS* R0 = rotation_reference(A);
    // Translation mode 1 puts a new reference at the foot in place of the given attachment. Its
    // position has Liberte 1 while its rotation has 0, and from here on the chain no longer refers
    // to p_attache.
    if (A != nullptr && f_params.f_StructureTranslationMode == 1) {
        t_CST_PTS& ref = append_pts(name("TubeAnchorageRef"), t_NaturePTS::NPTS_Pos, 1, pied);
        t_CST_PTS& rot = append_pts(name("TubeAnchorageRefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0});
        ref.lienPAssoc = &rot;
        A = &ref;
        R0 = &rot;
    }
    // Outside EF models the foot needs a rotation node to lock or hang on, so one is made when the
    // attachment has none. In an EF model R0 may stay null.
    if (A != nullptr && R0 == nullptr && type != t_modelType::MT_EF)
        R0 = &append_pts(name("TubeAnchorageRefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0});
    // Without an attachment the tube gets a reference of its own at the foot station, so from here
    // on A is not null in either build.
    if (A == nullptr) {
        t_CST_PTS& ref = append_pts(name("TubeAnchorageRef"), t_NaturePTS::NPTS_Pos,
                                    f_params.f_StructureTranslationMode == 1 ? 1 : 0, pied);
        t_CST_PTS& rot = append_pts(name("TubeAnchorageRefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0});
        ref.lienPAssoc = &rot;
        A = &ref;
        R0 = &rot;
    }

    if (f_params.f_StructureDeformationMode != 0) {
        build_deformable(A, R0);
        // CreateTubeStationNode only records that it used a rigid link; the notice waits until the
        // chain is complete, so a tube with several such links gives one message.
        if (f_rigidLink)
            Notice(kTubeHighCompressionStiffnessWarning);
        return nullptr;
    }
    return build_rigid(A, R0);
}

// Creates the foot station first, in one of three ways: sharing the reference's rotation, through
// an EF anchorage node, or as free nodes tied by a link and a lock. The other stations are then
// grown outwards from it.
void t_TubeNodeChain::build_deformable(t_CST_PT* p_A, t_CST_PTS* p_R0) {
    const t_modelType type = f_suivi.f_modelType;
    const auto n = static_cast<int32_t>(f_stations.size());
    const int32_t s = f_stationBas;
    const t_vect3 pied = f_stations[static_cast<size_t>(s)].S;
    const int32_t rotationMode = f_params.f_StructureRotationMode;
    t_CST_PT* F = nullptr;
    t_CST_PTS* FR = nullptr;

    if (rotationMode == 0) {
        const t_vect3 offset = vect3_sub(GetCSTPointAbsolutePos(p_A), pied);
        // In an IQ model a foot closer to the reference than kIQSameNodeDistance gets no node of
        // its own: the reference takes the station's name as an additional one and serves as the
        // station node.
        if (type == t_modelType::MT_IQ && vect3_length(offset) < kIQSameNodeDistance) {
            p_A->AddNomCST(station_name("TubeAnchorage_(Point_", s, ")"));
            F = p_A;
        } else {
            t_CST_PTD& noeud = append_ptd(station_name("TubeAnchorage_(Point_", s, ")"), p_A, p_R0, offset);
            noeud.inversePt_IQ = true;
            F = &noeud;
        }
        FR = p_R0;
    } else if (type == t_modelType::MT_EF) {
        // The anchorage node carries the rotational freedom and stands at the reference; the
        // station node hangs on it with the remaining offset. The rotation slot of this station
        // stays null.
        t_CST_PTD& E = CreateTubeAnchorageEF(p_A, s);
        F = &append_ptd(station_name("TubePoint_", s, ""), &E, E.lienPr,
                        vect3_sub(GetCSTPointAbsolutePos(&E), pied));
        FR = nullptr;
    } else {
        t_CST_PTS& position = append_pts(station_name("TubePoint_", s, ""), t_NaturePTS::NPTS_Pos, 1, pied);
        t_CST_PTS& rotation = append_pts("", t_NaturePTS::NPTS_Rot, 1, {0, 0, 0});
        position.lienPAssoc = &rotation;
        F = &position;
        FR = &rotation;
        // K hangs on the foot but stands where the reference is, so the link created below joins
        // two points that coincide at the start, whatever the distance between foot and
        // attachment.
        auto K = std::make_unique<t_CST_PTD>();
        K->source = f_ident;
        K->SetNomCST(station_name("TubeAnchorage_(Point_", s, ")"));
        K->lienP = F;
        K->lienPr = FR;
        K->SetPos(vect3_sub(pied, GetCSTPointAbsolutePos(p_A)), true);
        K->IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidCrane;
        K->iSailSystem = f_iSailSystem;
        const t_vect3 local = K->GetPos();
        t_element3D* noeudK = F;
        // For an IQ model K is dropped when its three local offsets are within the tolerance, and
        // the link then goes to the foot node itself. Otherwise the raw pointer is taken before
        // the list becomes the owner.
        if (type != t_modelType::MT_IQ || std::fabs(local[0]) > kIQSameNodeDistance ||
            std::fabs(local[1]) > kIQSameNodeDistance || std::fabs(local[2]) > kIQSameNodeDistance) {
            K->CheckLiensPTDRecurse(type);
            noeudK = K.get();
            f_liste.ajouter_element(std::move(K));
        }
        CreateTubeLink(p_A, noeudK);
        f_footLock = CreateTubeRotationLock(p_R0, FR, s);
        if (type == t_modelType::MT_IQ)
            SetTubeAnchorageRotationBlocking(noeudK, s);
    }

    // The vector is sized at once so that both directions can write by index. The foot's slots
    // must be set before the loops, because each new station reads the node of a neighbour already
    // placed.
    f_stationNodes.assign(static_cast<size_t>(2 * n), nullptr);
    f_stationNodes[static_cast<size_t>(2 * s)] = F;
    f_stationNodes[static_cast<size_t>(2 * s + 1)] = FR;
    // With 5 stations and the foot at 2, the order is 1 from 2, 0 from 1, then 3 from 2 and 4 from
    // 3.
    for (int32_t i = s - 1; i >= 0; --i)
        CreateTubeStationNode(i, i + 1);
    for (int32_t i = s + 1; i < n; ++i)
        CreateTubeStationNode(i, i - 1);
}

// Chooses one carrying node F at the reference's position and hangs the stations on it as relative
// nodes with fixed offsets, so the tube moves as one body. The node returned is the IQ attachment;
// the other branches return null.
t_CST_PT* t_TubeNodeChain::build_rigid(t_CST_PT* p_A, t_CST_PTS* p_R0) {
    const t_modelType type = f_suivi.f_modelType;
    const int32_t rotationMode = f_params.f_StructureRotationMode;
    const t_vect3 a = GetCSTPointAbsolutePos(p_A);
    t_CST_PT* F = nullptr;
    t_CST_PTS* FR = nullptr;
    t_CST_PT* attacheIQ = nullptr;

    if (type == t_modelType::MT_IQ) {
        FR = &append_pts(name("TubeAnchorageRot"), t_NaturePTS::NPTS_Rot, 1, {0, 0, 0});
        t_CST_PTD& noeud = append_ptd(name("TubePoint_Attachment"), p_A, FR, {0, 0, 0});
        noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidBody;
        F = &noeud;
        attacheIQ = &noeud;
    } else if (rotationMode == 0) {
        F = p_A;
        FR = p_R0;
    } else if (type == t_modelType::MT_EF) {
        F = &CreateTubeAnchorageEF(p_A, f_stationBas);
    } else {
        t_CST_PTS& position = append_pts(name("TubeAnchorage"), t_NaturePTS::NPTS_Pos, 1, a);
        t_CST_PTS& rotation = append_pts(name("TubeAnchorageRot"), t_NaturePTS::NPTS_Rot, 1, {0, 0, 0});
        position.lienPAssoc = &rotation;
        F = &position;
        FR = &rotation;
        CreateTubeLink(p_A, F);
        f_footLock = CreateTubeRotationLock(p_R0, FR, f_stationBas);
    }

    f_stationNodes.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(f_stations.size()); ++i) {
        // F stands at a in each branch, so a minus the station's point is the offset from the
        // carrier. The stations share the rotation FR, which is null after an EF anchorage, and it
        // is stored again for each one to keep two slots per station.
        t_CST_PTD& noeud = append_ptd(station_name("TubePoint_", i, ""), F, FR,
                                      vect3_sub(a, f_stations[static_cast<size_t>(i)].S));
        noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidBody;
        f_stationNodes.push_back(&noeud);
        f_stationNodes.push_back(FR);
    }
    return attacheIQ;
}

// Places station p_i next to its neighbour p_j, whose slots must already be filled. A very stiff
// segment becomes a relative node on the neighbour when the build asks for it; otherwise the
// station gets a position node of its own. Both forms have their own rotation node.
void t_TubeNodeChain::CreateTubeStationNode(int32_t p_i, int32_t p_j) {
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_i)];
    const t_TubeStationFrame& voisine = f_stations[static_cast<size_t>(p_j)];
    t_element3D* noeudVoisin = f_stationNodes[static_cast<size_t>(2 * p_j)];
    const double L = vect3_distance(station.S, voisine.S);
    const double E = std::max(station.P.Sec_ES, voisine.P.Sec_ES);
    // The stiffer of the two stations decides, and a shorter segment raises the ratio. With Sec_ES
    // 2e10, L 0.5 and a length of 30 feet the ratio is 0.012, above the 0.01 limit; with L 1 it is
    // 0.006 and the station stays an ordinary node.
    const double ratio = E / L * static_cast<double>(f_suivi.f_BoatLengthFeet) * 1e-14;
    t_element3D* noeud = nullptr;
    t_CST_PTS* rotation = nullptr;
    if (ratio > kTubeRigidLinkRatio && f_suivi.f_UtilisePTDPourSectionsMatTresRaides) {
        rotation = &append_pts("", t_NaturePTS::NPTS_Rot, 1, {0, 0, 0});
        noeud = &append_ptd(station_name("TubePoint_", p_i, ""), noeudVoisin, rotation,
                            vect3_sub(GetCSTPointAbsolutePos(noeudVoisin), station.S));
        f_rigidLink = true;
    } else {
        t_CST_PTS& position =
            append_pts(station_name("TubePoint_", p_i, ""), t_NaturePTS::NPTS_Pos, 1, station.S);
        t_vect3 vecteur{0, 0, 0};
        t_vect4 q{};
        // In an EF model the new rotation node starts from components 1 to 3 of the foot node's
        // quaternion. When the foot gives none, the vector stays zero, as in the other models.
        if (f_suivi.f_modelType == t_modelType::MT_EF &&
            GetCSTPointQuaternion(f_stationNodes[static_cast<size_t>(2 * f_stationBas)], q))
            vecteur = {q[1], q[2], q[3]};
        rotation = &append_pts("", t_NaturePTS::NPTS_Rot, 1, vecteur);
        position.lienPAssoc = rotation;
        noeud = &position;
    }
    f_stationNodes[static_cast<size_t>(2 * p_i)] = noeud;
    f_stationNodes[static_cast<size_t>(2 * p_i + 1)] = rotation;
}

t_CST_LSN& t_TubeNodeChain::CreateTubeLink(t_element3D* p_A, t_element3D* p_K) {
    auto lien = std::make_unique<t_CST_LSN>();
    lien->source = f_ident;
    lien->nomCST = name("LiaisonTube");
    lien->lienP1 = p_A;
    lien->lienP2 = p_K;
    // The link's stiffness comes from the first usable source: the coefficient in the parameters,
    // twice the largest Sec_ES of the stations, then the model's maximum spring stiffness. With a
    // coefficient of 0 and a largest Sec_ES of 5e6, it is 1e7.
    double esMax = 0.0;
    for (const t_TubeStationFrame& station : f_stations)
        esMax = std::max(esMax, station.P.Sec_ES);
    if (f_params.f_StructureAttachmentTranslationStiffnessCoeff >= kTubeMinStiffnessCoeff)
        lien->raideurLiaison = f_params.f_StructureAttachmentTranslationStiffnessCoeff;
    else if (2.0 * esMax >= kTubeMinStiffnessCoeff)
        lien->raideurLiaison = 2.0 * esMax;
    else
        lien->raideurLiaison = GetCSTMaxSpringStiffness(f_suivi);
    t_CST_LSN& resultat = *lien;
    f_liste.ajouter_element(std::move(lien));
    return resultat;
}

t_CST_LSQ* t_TubeNodeChain::CreateTubeRotationLock(t_element3D* p_R0, t_element3D* p_FR, int32_t p_s) {
    const int32_t mode = f_params.f_StructureRotationMode;
    const t_TubeRotationModeRule* regle = rotation_mode_rule(mode);
    const bool iq = f_suivi.f_modelType == t_modelType::MT_IQ;
    // No lock is made for mode 0, where the foot already shares the reference's rotation, nor for
    // an unknown mode. Mode 1 makes one in an IQ model alone, and with zero penalisation.
    if (regle == nullptr || mode == 0 || (mode == 1 && !iq))
        return nullptr;
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_s)];
    const t_vect3 axe = TubeAxis(p_s);
    // The section's aft point minus its front point gives the fore-and-aft direction. Its cross
    // product with the tube axis gives the athwartships one, so operand order sets the sign of the
    // lock vector.
    const t_vect3 avantArriere = vect3_sub(station.Af, station.Fr);
    t_vect3 vecteur{1, 0, 0};
    switch (regle->vecteur) {
    case t_TubeLockVector::Unit:
        break;
    case t_TubeLockVector::Axis:
        vecteur = axe;
        break;
    case t_TubeLockVector::FrontAft:
        vecteur = avantArriere;
        break;
    case t_TubeLockVector::FrontAftCrossAxis:
        vecteur = vect3_cross(avantArriere, axe);
        break;
    }
    auto verrou = std::make_unique<t_CST_LSQ>();
    verrou->source = f_ident;
    verrou->nomCST = name("BlocageRotationTube");
    verrou->lienPR1 = p_R0;
    verrou->lienPR2 = p_FR;
    verrou->typeBlocage = regle->typeBlocage;
    verrou->VecteurLiaison = vect3_unit(vecteur);
    verrou->VecteurLiaisonAxis = regle->axe;
    // Mode 1 ignores the coefficient and stays at zero. In the other modes a coefficient below
    // 0.001 selects a default proportional to the boat's length: 30 feet give 1e6 and 45 feet
    // 1.5e6.
    if (mode == 1)
        verrou->Kpenalisation = 0.0f;
    else if (f_params.f_StructureAttachmentRotationStiffnessCoeff >= kTubeMinStiffnessCoeff)
        verrou->Kpenalisation = f_params.f_StructureAttachmentRotationStiffnessCoeff;
    else
        verrou->Kpenalisation = f_suivi.f_BoatLengthFeet * 1e6f / 30.0f;
    t_CST_LSQ* resultat = verrou.get();
    f_liste.ajouter_element(std::move(verrou));
    return resultat;
}

// Makes an EF node at the reference's own position whose free rotation axes follow the rotation
// mode. Each node frees one axis in modes 2 to 7, so a mode with two free axes needs a second node
// in the chain. Mode 1 frees three rotations on a single node.
t_CST_PTD& t_TubeNodeChain::CreateTubeAnchorageEF(t_element3D* p_A, int32_t p_s) {
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_s)];
    auto E = std::make_unique<t_CST_PTD>();
    E->source = f_ident;
    E->SetNomCST(station_name("TubeAnchorage (Point ", p_s, ")"));
    E->lienP = p_A;
    E->iSailSystem = f_iSailSystem;
    E->SetPos({0, 0, 0}, false);
    const float K = f_params.f_StructureAttachmentRotationStiffnessCoeff >= kTubeMinStiffnessCoeff
                        ? f_params.f_StructureAttachmentRotationStiffnessCoeff
                        : f_suivi.f_BoatLengthFeet * 1e6f / 30.0f;

    t_vect3 tangente{0, 0, 0};
    const int32_t mode = f_params.f_StructureRotationMode;
    // The tangent of the neutral axis is computed for modes 5 to 7 alone, the ones in which the
    // tube may turn about its own axis.
    if (mode >= 5 && mode <= 7) {
        t_polygone_3d axe;
        for (const t_TubeStationFrame& s : f_stations)
            axe.ajouter(s.S);
        tangente = axe.GetTangenteLocale(p_s, false, false, 0);
    }
    // The axis free on the node itself, and the one free on the extra node it hangs on.
    t_vect3 axePropre{0, 0, 0};
    const t_vect3* axeCopie = nullptr;
    // These axes mirror the IQ flags of kTubeRotationModes. Mode 6, for instance, blocks only Y
    // there and here frees the tangent and A2, so a mode changed in one place has to be changed in
    // the other.
    switch (mode) {
    case 1:
        E->nbDegresLiberteRotation = 3;
        break;
    case 2:
        axePropre = station.A1;
        axeCopie = &station.A2;
        break;
    case 3:
        axePropre = station.A2;
        break;
    case 4:
        axePropre = station.A1;
        break;
    case 5:
        axePropre = tangente;
        break;
    case 6:
        axePropre = tangente;
        axeCopie = &station.A2;
        break;
    case 7:
        axePropre = tangente;
        axeCopie = &station.A1;
        break;
    default:
        break;
    }
    if (mode >= 2 && mode <= 7) {
        E->nbDegresLiberteRotation = 1;
        E->freeAxe1 = axePropre;
        E->penalizationBlocageRotation = K;
    }
    if (axeCopie != nullptr) {
        // The copy is made while the node still hangs on p_A, so it inherits that carrier along
        // with the single degree of freedom and the penalisation. Relinking the node then gives
        // the chain p_A, copy, node. The copy enters the list before the node that depends on it.
        auto copie = std::make_unique<t_CST_PTD>(*E);
        copie->SetNomCST(station_name("TubeAnchorage (Point ", p_s, ")_axis1"));
        copie->freeAxe1 = *axeCopie;
        E->lienP = copie.get();
        f_liste.ajouter_element(std::move(copie));
    }
    t_CST_PTD& resultat = *E;
    f_liste.ajouter_element(std::move(E));
    return resultat;
}

// Blocks the foot's rotations of an IQ model about the three local axes according to the mode's
// flags. An unknown mode leaves the node as it is.
void t_TubeNodeChain::SetTubeAnchorageRotationBlocking(t_element3D* p_K, int32_t p_s) const {
    const t_TubeRotationModeRule* regle = rotation_mode_rule(f_params.f_StructureRotationMode);
    if (regle == nullptr)
        return;
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_s)];
    const t_vect3 X = vect3_unit(TubeAxis(p_s));
    // The fore-and-aft vector need not be perpendicular to the tube. Z is therefore taken from the
    // cross product first and Y rebuilt from Z and X, which gives three perpendicular axes with Y
    // close to fore-and-aft.
    const t_vect3 Z = vect3_unit(vect3_cross(X, vect3_sub(station.Af, station.Fr)));
    const t_vect3 Y = vect3_unit(vect3_cross(Z, X));
    SetCSTPointRotationBlocking(p_K, X, Y, Z, regle->bloqueIQ[0], regle->bloqueIQ[1], regle->bloqueIQ[2]);
}

namespace {

// The structural values of a tube section: the rigid defaults stand in for a missing stiffness
// of a rigid tube (never for its linear mass).
constexpr double kTubeRigidES = 1e6;
constexpr double kTubeRigidEI = 1e5;
constexpr double kTubeMissingStiffness = 0.1;

// The lower value p_valeurPL decides, not the mean passed as p_valeur. On a rigid tube a lower
// Sec_ES of 0 and an upper one of 4e6 give the default 1e6, not the mean 2e6. A deformable tube
// keeps its mean, however small.
double tube_stiffness(bool p_rigide, double p_valeurPL, double p_valeur, double p_defaut) {
    return p_rigide && std::fabs(p_valeurPL) < kTubeMissingStiffness ? p_defaut : p_valeur;
}

// The outline without its closing point.
void copy_open_outline(const t_liste_vect2& p_contour, t_liste_vect2& pv_ouvert) {
    // The target is emptied first. A closed outline of 5 points gives 4, and one with no point or
    // a single point gives an empty list.
    pv_ouvert.vider();
    for (int32_t k = 0; k + 1 < p_contour.GetCount(); ++k)
        pv_ouvert.Ajouter(p_contour.Items(k));
}

// The quaternion of rot(p_a)^-1 x rot(p_b).
t_vect4 tube_relative_quaternion(t_vect4 p_a, t_vect4 p_b) {
    // The result is rotation p_b as seen from the frame of p_a, so two equal inputs give the
    // identity rotation. The beams of an EF model use it to express their axes relative to a node.
    const t_mat44 inverse = mat44_inverse(quat_to_mat44(p_a));
    return quat_from_mat33(mat44_to_mat33(mat44_multiply(inverse, quat_to_mat44(p_b))),
                           kQuatMethodLargestTerm);
}

} // namespace

// Compares with the last kept section alone, so equal sections further apart remain separate
// objects: P, P, Q, P gives three. A duplicate is destroyed with its pointer, and the caller still
// receives one reference per call, which keeps its section indices aligned.
t_CST_SCM& t_TubeNodeChain::keep_section(std::unique_ptr<t_CST_SCM> p_section, t_CST_SCM*& pv_precedente) {
    if (pv_precedente != nullptr && IsSameCSTSection(*p_section, *pv_precedente, false))
        return *pv_precedente;
    pv_precedente = p_section.get();
    f_liste.ajouter_element(std::move(p_section));
    return *pv_precedente;
}

// Builds a section with the stiffnesses, mass and shear factors averaged over p_PL and p_PU;
// passing the same properties twice keeps them unchanged. Name and height come from station p_i,
// while the outline comes from p_contour, which is the next station for an "_End" section.
std::unique_ptr<t_CST_SCM> t_TubeNodeChain::make_section(int32_t p_i, bool p_fin, int32_t p_contour,
                                                         const t_sectionProperties& p_PL,
                                                         const t_sectionProperties& p_PU) {
    const bool rigide = f_params.f_StructureDeformationMode == 0;
    auto section = std::make_unique<t_CST_SCM>();
    section->source = f_ident;
    const std::string hauteur =
        format_number(3, true, 0, f_stations[static_cast<size_t>(p_i)].Height, 0.0f, 0.0f, false, false);
    section->nomCST =
        AppendCSTNameComment(f_ident + "_" + std::to_string(p_i) + (p_fin ? "_End" : ""), hauteur);
    const t_liste_vect2& contour = f_stations[static_cast<size_t>(p_contour)].Outline;
    copy_open_outline(contour, section->liste);
    section->NbFaces = std::max(contour.GetCount() - 1, 0);
    section->alreadyInitialised = true;
    section->ES = tube_stiffness(rigide, p_PL.Sec_ES, (p_PL.Sec_ES + p_PU.Sec_ES) / 2, kTubeRigidES);
    section->EIy = tube_stiffness(rigide, p_PL.Sec_EIy, (p_PL.Sec_EIy + p_PU.Sec_EIy) / 2, kTubeRigidEI);
    section->EIz = tube_stiffness(rigide, p_PL.Sec_EIz, (p_PL.Sec_EIz + p_PU.Sec_EIz) / 2, kTubeRigidEI);
    section->GJ = tube_stiffness(rigide, p_PL.Sec_GJ, (p_PL.Sec_GJ + p_PU.Sec_GJ) / 2, kTubeRigidEI);
    section->Ml = (p_PL.Sec_ML + p_PU.Sec_ML) / 2;
    section->kCisy = (p_PL.Sec_kCisy + p_PU.Sec_kCisy) / 2;
    section->kCisz = (p_PL.Sec_kCisz + p_PU.Sec_kCisz) / 2;
    // Zeroing comes after the stiffness rules above, so the rigid default cannot fill the value in
    // again. An "_End" section of station 0 passes here too, since the test looks at p_i.
    if (p_i == 0 && f_params.f_StructureIntegratedMastJackSystem == 1) {
        section->ES = 0.0;
        f_jackStiffness = -p_PL.Sec_ES;
    }
    return section;
}

// Turns the node chain into sections and beams, and so must run after BuildTubeNodeChain. An EF
// model gets a single physical beam listing its nodes and sections; the others get one t_CST_PRL
// per segment. The beams keep raw pointers to sections and nodes.
void t_TubeNodeChain::BuildTubeSectionsAndBeams() {
    const t_modelType type = f_suivi.f_modelType;
    const auto n = static_cast<int32_t>(f_stations.size());
    const bool constante = f_params.f_StructureUseConstantSectionBeamElements;
    const bool verin = f_params.f_StructureIntegratedMastJackSystem == 1;
    f_beams.clear();
    f_physicalBeam = nullptr;
    f_jackStiffness = 0.0;
    // Two stations are the least that make a segment. The second test stops the work when the node
    // slots have not been filled for these stations.
    if (n < 2 || f_stationNodes.size() < static_cast<size_t>(2 * n))
        return;

    std::vector<t_CST_SCM*> sections;
    t_CST_SCM* precedente = nullptr;
    if (type == t_modelType::MT_EF) {
        // An EF model has one section per segment, so n stations give n - 1. Each holds the
        // outlines of both ends and the mean of their properties, or the lower station's alone
        // when constant sections are asked for.
        for (int32_t i = 0; i + 1 < n; ++i) {
            const t_sectionProperties& PL = f_stations[static_cast<size_t>(i)].P;
            const t_sectionProperties& PU = constante ? PL : f_stations[static_cast<size_t>(i + 1)].P;
            auto section = make_section(i, false, i, PL, PU);
            copy_open_outline(f_stations[static_cast<size_t>(i + 1)].Outline, section->liste2);
            sections.push_back(&keep_section(std::move(section), precedente));
        }
        auto poutre = std::make_unique<t_CST_PhysicalBeam>();
        poutre->source = f_ident;
        poutre->nomCST = f_ident;
        poutre->iModel = f_params.f_StructureEFBeamModel;
        f_physicalBeam = poutre.get();
        f_liste.ajouter_element(std::move(poutre));
    } else {
        // Here there is one entry per station, or two per segment with constant sections. The
        // "_End" entry combines the properties of station i with the outline of station i+1. Four
        // stations give 4 entries in the first case and 7 in the second.
        for (int32_t i = 0; i < n; ++i) {
            const t_sectionProperties& P = f_stations[static_cast<size_t>(i)].P;
            sections.push_back(&keep_section(make_section(i, false, i, P, P), precedente));
            if (constante && i < n - 1)
                sections.push_back(&keep_section(make_section(i, true, i + 1, P, P), precedente));
        }
    }

    for (int32_t i = 0; i + 1 < n; ++i) {
        const t_TubeStationFrame& station = f_stations[static_cast<size_t>(i)];
        t_element3D* noeud = f_stationNodes[static_cast<size_t>(2 * i)];
        t_element3D* suivant = f_stationNodes[static_cast<size_t>(2 * i + 2)];
        // D points from the next station back to this one, and normalising it also yields the
        // natural length. Crossing it with A1 gives Z, then Y, so the beam's axes are
        // perpendicular even when A1 is not square to the segment.
        t_vect3 D = vect3_sub(station.S, f_stations[static_cast<size_t>(i + 1)].S);
        float L = vect3_normalize(D);
        t_vect3 Z = vect3_unit(vect3_cross(D, station.A1));
        t_vect3 Y = vect3_unit(vect3_cross(Z, D));
        t_vect4 q = quat_from_axes(D, Y, Z, kQuatMethodLargestTerm);
        const t_vect4 q0 = q;
        if (type == t_modelType::MT_IQ) {
            // An IQ model takes length and axes from the nodes actually placed, which can differ
            // from the stations, and with A1 reversed. The quaternion computed from the stations
            // survives in q0 and is stored beside it below.
            D = vect3_sub(GetCSTPointAbsolutePos(noeud), GetCSTPointAbsolutePos(suivant));
            L = vect3_normalize(D);
            Z = vect3_unit(vect3_cross(D, vect3_scale(station.A1, -1.0f)));
            Y = vect3_unit(vect3_cross(Z, D));
            q = quat_from_axes(D, Y, Z, kQuatMethodLargestTerm);
        }
        if (f_physicalBeam != nullptr) {
            // The physical beam stores its axes relative to the node's own rotation. When the node
            // gives no quaternion, the one from the stations is stored unchanged.
            t_vect4 qNoeud{};
            if (GetCSTPointQuaternion(noeud, qNoeud))
                q = tube_relative_quaternion(qNoeud, q);
            // The first node is added once and then each segment adds its far end, so 4 stations
            // give 4 nodes but 3 sections, quaternions and lengths. The continue below leaves
            // f_beams empty for an EF model.
            if (i == 0)
                f_physicalBeam->listeNodes.push_back(noeud);
            f_physicalBeam->listeNodes.push_back(suivant);
            f_physicalBeam->listeSections.push_back(sections[static_cast<size_t>(i)]);
            f_physicalBeam->listeQuaternions.ajouter(q);
            f_physicalBeam->listeLongueursNaturelles.Ajouter(L);
            continue;
        }
        auto poutre = std::make_unique<t_CST_PRL>();
        poutre->source = f_ident;
        poutre->nomCST = f_ident + "_" + std::to_string(i);
        poutre->quaternion = q;
        poutre->lienP1 = noeud;
        poutre->lienPR1 = f_stationNodes[static_cast<size_t>(2 * i + 1)];
        poutre->lienP2 = suivant;
        poutre->lienPR2 = f_stationNodes[static_cast<size_t>(2 * i + 3)];
        // This follows the layout of the sections list: with constant sections segment 2 uses
        // entries 4 and 5, otherwise entries 2 and 3, shared with its neighbours.
        const size_t debut = static_cast<size_t>(constante ? 2 * i : i);
        poutre->lienSec1 = sections[debut];
        poutre->lienSec2 = sections[debut + 1];
        // With the jack system both ends of the first beam use section 0, whose axial stiffness
        // was set to zero. Otherwise the beam would take on the stiffness of station 1 towards its
        // upper end.
        if (verin && i == 0)
            poutre->lienSec2 = sections[0];
        poutre->longueurNaturelle = L;
        poutre->IQ_posPtFibreNeutreDebAvantDec = station.S;
        poutre->IQ_posPtFibreNeutreFinAvantDec = f_stations[static_cast<size_t>(i + 1)].S;
        poutre->IQ_quaternionAvantDec = q0;
        poutre->IQ_useInfoAvantDec = true;
        if (i == 0 && f_footLock != nullptr)
            f_footLock->PRL = poutre.get();
        f_beams.push_back(poutre.get());
        f_liste.ajouter_element(std::move(poutre));
    }

    // Windage attaches to the physical beam, so it exists for EF models alone, and a drag
    // coefficient of negligible size in either direction adds none.
    if (f_physicalBeam != nullptr &&
        std::fabs(f_params.f_StructureCalculateDragCd0) > kNegligibleDragCoefficient) {
        auto fardage = std::make_unique<t_CST_Windage>();
        fardage->source = f_ident;
        fardage->NomCST = f_ident;
        fardage->listeLiensPhysicalBeams.push_back(f_physicalBeam);
        fardage->nGauss = f_params.f_StructureCalculateDragNGauss;
        fardage->computeFSI = true;
        fardage->wind = 0;
        fardage->cd0 = f_params.f_StructureCalculateDragCd0;
        f_liste.ajouter_element(std::move(fardage));
    }
    auto separateur = std::make_unique<t_CST_NUL>();
    separateur->source = f_ident;
    f_liste.ajouter_element(std::move(separateur));

    // The jack cable runs beside the first segment, between the nodes of stations 0 and 1 (slots 0
    // and 2), where the beam has no axial stiffness left. It relies on f_jackStiffness, which is
    // set while section 0 is made.
    if (verin) {
        auto proprietes = std::make_unique<t_CST_TFL>();
        proprietes->source = f_ident;
        proprietes->nomCST = f_ident + "-Jack";
        proprietes->SectionArea = 0.002f;
        proprietes->TorsionalConstant = 9.82e-10f;
        proprietes->YoungModulusGPa = 207.0f;
        proprietes->ShearModulusGpa = 70.0f;
        proprietes->PoissonRatio = 0.3f;
        proprietes->MassDensity = 7910.0f;
        proprietes->RayonExt = 0.0f;
        proprietes->RigiditeEA_N = static_cast<float>(f_jackStiffness);
        proprietes->masseL = 0.0f;
        proprietes->alreadyInitialised = true;
        auto cable = std::make_unique<t_CST_SFT>();
        cable->source = f_ident;
        cable->nomCST = f_ident + "-Jack";
        cable->lienTFL = proprietes.get();
        cable->subElementNumber = 1;
        cable->lienP1 = f_stationNodes[0];
        cable->lienP2 = f_stationNodes[2];
        // The length is computed from the cable itself, so both end nodes must be linked before
        // this call.
        cable->longueurNaturelleInitiale = GetCSTSFTLength(*cable, true);
        f_liste.ajouter_element(std::move(proprietes));
        f_liste.ajouter_element(std::move(cable));
    }
}

// ---- nodes on the stations ------------------------------------------------------------------------

namespace {

// The rotation node of a station node that can carry others: a position node's or a relative
// node's; false for rotation nodes and what is no node.
bool station_host(t_element3D* p_element, t_CST_PTS*& pv_rotation) {
    // Rotation nodes also report their lienPAssoc but return false, so a caller must use
    // pv_rotation only after a true result. Null slots fail both casts and are refused, which lets
    // callers walk f_stationNodes without testing each slot.
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_element)) {
        pv_rotation = pts->lienPAssoc;
        return pts->Nature == t_NaturePTS::NPTS_Pos;
    }
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_element)) {
        pv_rotation = ptd->lienPr;
        return true;
    }
    return false;
}

// The first name of a node, "" for none.
std::string first_name(const t_CST_PT& p_noeud) {
    return p_noeud.nomsCST.GetCount() > 0 ? p_noeud.nomsCST[0] : std::string();
}

} // namespace

// pv_distMinSq is both the search limit and the result: only nodes strictly closer than the value
// passed in are taken, and it ends as the squared distance found. When none qualifies the result
// and pv_rotation are null. On a tie the node of the lower-numbered station stays.
t_CST_PT* t_TubeNodeChain::NearestStationNode(t_vect3 p_point, float& pv_distMinSq,
                                              t_CST_PTS*& pv_rotation) const {
    t_CST_PT* plusProche = nullptr;
    pv_rotation = nullptr;
    for (t_element3D* element : f_stationNodes) {
        t_CST_PTS* rotation = nullptr;
        if (!station_host(element, rotation))
            continue;
        const float d = vect3_distance_sq(p_point, GetCSTPointAbsolutePos(element));
        if (d < pv_distMinSq) {
            pv_distMinSq = d;
            // The cast is sound because station_host accepts only position and relative nodes,
            // both kinds of t_CST_PT.
            plusProche = static_cast<t_CST_PT*>(element);
            pv_rotation = rotation;
        }
    }
    return plusProche;
}

// Adds a named relative node at p_point, carried by the nearest station and sharing its rotation.
// It returns null and adds nothing when no station lies within the starting distance, whose square
// of 1e10 means 1e5 in model units.
t_CST_PTD* t_TubeNodeChain::AppendNodeOnNearestStation(const std::string& p_nom, t_vect3 p_point) {
    float distance = kTubeNearestNodeStartSq;
    t_CST_PTS* rotation = nullptr;
    t_CST_PT* hote = NearestStationNode(p_point, distance, rotation);
    if (hote == nullptr)
        return nullptr;
    return &append_ptd(p_nom, hote, rotation, vect3_sub(GetCSTPointAbsolutePos(hote), p_point));
}

// Gives each anchor a carrier among the stations: first the one that a rig-tuning result names,
// else the nearest. An anchor then becomes a relative node on its carrier or, in an IQ model, just
// additional names on a coinciding one. An anchor without a carrier is passed over.
void t_TubeNodeChain::ExportTubeInducedAnchors(const std::vector<t_TubeAnchor>& p_ancres,
                                               t_elt3d_complexe* p_ListeObjResultDockTune) {
    const t_modelType type = f_suivi.f_modelType;
    const bool iq = type == t_modelType::MT_IQ;
    const bool deformable = f_params.f_StructureDeformationMode != 0;
    // A null result, or one of another type, gives null here, and the anchors then go straight to
    // the nearest station.
    auto* resultats = dynamic_cast<t_CST_listeObject*>(p_ListeObjResultDockTune);
    for (const t_TubeAnchor& ancre : p_ancres) {
        const std::string id = name(ancre.Nom);
        // The node the rig-tuning result hangs the anchor on, when it is one of the stations.
        t_CST_PT* hote = nullptr;
        t_CST_PTS* rotation = nullptr;
        if (resultats != nullptr) {
            const t_CST_PTD* d = resultats->RecherchePTDByIdent(id, true, true);
            const auto* base = d != nullptr ? dynamic_cast<const t_CST_PTS*>(d->lienP) : nullptr;
            if (base != nullptr) {
                const std::string nomBase = StripCSTNameAnnotation(first_name(*base));
                // A station may bear the plain name or the IQ form, prefix plus lower-case name,
                // so both are compared, with annotations stripped from either side.
                const std::string nomBaseIQ = kCSTPrefixeIQ + ascii_lower(nomBase);
                for (t_element3D* element : f_stationNodes) {
                    auto* pt = dynamic_cast<t_CST_PT*>(element);
                    t_CST_PTS* r = nullptr;
                    if (pt == nullptr || !station_host(element, r))
                        continue;
                    bool trouve = false;
                    for (int32_t k = 0; k < pt->nomsCST.GetCount() && !trouve; ++k) {
                        const std::string nom = StripCSTNameAnnotation(pt->nomsCST[k]);
                        trouve = same_text_ascii(nom, nomBase) || same_text_ascii(nom, nomBaseIQ);
                    }
                    if (!trouve)
                        continue;
                    // Only a position node found there carries the anchor.
                    if (auto* pts = dynamic_cast<t_CST_PTS*>(pt)) {
                        hote = pts;
                        rotation = pts->lienPAssoc;
                    }
                    // The search stops at the first station bearing the name, even when it is a
                    // relative node and was not taken. Such an anchor falls back to the nearest
                    // station below.
                    break;
                }
            }
        }
        if (hote == nullptr) {
            float distance = kTubeNearestNodeStartSq;
            hote = NearestStationNode(ancre.Position, distance, rotation);
        }
        if (hote == nullptr)
            continue;
        const t_vect3 offset = vect3_sub(GetCSTPointAbsolutePos(hote), ancre.Position);
        // The coinciding carrier receives the anchor's full and short names with the IQ prefix. No
        // node is created, so nothing is added to f_anchors and a "BLSEG" anchor gets no segment
        // in this case.
        if (iq && vect3_length(offset) < kIQSameNodeDistance) {
            hote->AddNomCST(kCSTPrefixeIQ + id);
            hote->AddNomCST(kCSTPrefixeIQ + ancre.Nom);
            continue;
        }
        t_CST_PTD& noeud = append_ptd(id, hote, rotation, offset);
        if (iq) {
            noeud.AddNomCST(kCSTPrefixeIQ + id);
            // An IQ model can look the anchor up by its short name as well. The mode set next
            // depends on the tube: a rigid one uses RigidBody; a deformable one uses Beam when the
            // full name contains "_beam" in any letter case, else RigidCrane.
            noeud.AddNomCST(kCSTPrefixeIQ + ancre.Nom);
            if (!deformable)
                noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidBody;
            else if (ascii_lower(id).find("_beam") != std::string::npos)
                noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_Beam;
            else
                noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidCrane;
        }
        f_anchors.push_back(&noeud);
        // Matches at position 0 only and with exact letter case: "BLSEG2" gets a segment, "xBLSEG"
        // and "blseg" do not.
        if (ancre.Nom.rfind("BLSEG", 0) == 0) {
            auto segment = std::make_unique<t_CST_BLSEG>();
            segment->source = f_ident;
            segment->nomCST = f_ident + "_Anc_" + ancre.Nom;
            segment->liste.push_back(&noeud);
            f_liste.ajouter_element(std::move(segment));
        }
    }
}

// Releases the ends of the whole tube, not of each segment. Beams must have been built before; an
// EF model or a tube with fewer than two stations has none in f_beams and gets no releases.
void t_TubeNodeChain::CreateTubeBeamReleases() {
    if (f_beams.empty())
        return;
    const auto ajouter = [this](const std::string& p_texte, const char* p_suffixe, t_CST_PRL* p_poutre,
                                bool p_debut) {
        // Each number in the space-separated text makes a release object of its own, so "4 5"
        // gives two on the same beam end and an empty list gives none.
        t_liste_indice axes;
        parse_int_list(p_texte, " ", axes);
        for (int32_t k = 0; k < axes.GetCount(); ++k) {
            auto relache = std::make_unique<t_CST_IQBeamRelease>();
            relache->source = f_ident;
            relache->nomCST = f_ident + p_suffixe;
            relache->PRLRef = p_poutre;
            relache->ReleaseStart = p_debut;
            relache->AxeRelease = axes.Items(k);
            f_liste.ajouter_element(std::move(relache));
        }
    };
    // The start text applies to the beginning of the first beam and the end text to the end of the
    // last. With a single segment both refer to the same beam.
    ajouter(f_params.f_IQ_BeamReleaseStart, "_BRStart", f_beams.front(), true);
    ajouter(f_params.f_IQ_BeamReleaseEnd, "_BREnd", f_beams.back(), false);
}

} // namespace tv
