// The node chain of a tube: the foot reference, the chain of a deformable tube grown from its
// lower start station in both directions, and the chain of a rigid tube hung on one node.
#include "rig/mast_node_chain.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "rig/pmat.h"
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
// IQ nodes closer than this coincide.
constexpr float kTubeIQSameNode = 1e-6f;

t_vect3 tube_unit(t_vect3 p_v) {
    vect3_normalize(p_v);
    return p_v;
}

// The rotation node that gives a node its frame.
t_CST_PTS* rotation_reference(t_CST_PT* p_noeud) {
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

std::string t_TubeNodeChain::station_name(const std::string& p_prefixe, int32_t p_i,
                                          const std::string& p_suffixe) const {
    return name(p_prefixe + std::to_string(p_i + 1) + "/" + std::to_string(f_stations.size()) + p_suffixe);
}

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

t_CST_PTD& t_TubeNodeChain::append_ptd(const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                                       t_vect3 p_offsetModele) {
    auto noeud = std::make_unique<t_CST_PTD>();
    noeud->source = f_ident;
    noeud->SetNomCST(p_nom);
    noeud->lienP = p_parent;
    noeud->lienPr = p_rotation;
    noeud->iSailSystem = f_iSailSystem;
    noeud->SetPos(p_offsetModele, true);
    noeud->CheckLiensPTDRecurse(f_suivi.f_modelType);
    t_CST_PTD& resultat = *noeud;
    f_liste.ajouter_element(std::move(noeud));
    return resultat;
}

t_vect3 t_TubeNodeChain::TubeAxis(int32_t p_s) const {
    const auto n = static_cast<int32_t>(f_stations.size());
    if (n < 2 || p_s < 0 || p_s >= n)
        return {0, 0, 0};
    if (p_s == 0)
        return vect3_sub(f_stations[0].S, f_stations[1].S);
    return vect3_sub(f_stations[static_cast<size_t>(p_s - 1)].S, f_stations[static_cast<size_t>(p_s)].S);
}

t_CST_PT* t_TubeNodeChain::BuildTubeNodeChain(t_CST_PT* p_attache) {
    const t_modelType type = f_suivi.f_modelType;
    const auto n = static_cast<int32_t>(f_stations.size());
    f_stationNodes.clear();
    f_footLock = nullptr;
    f_rigidLink = false;
    if (n == 0)
        return nullptr;
    f_stationBas = std::clamp(f_stationBas, 0, n - 1);
    const t_vect3 pied = f_stations[static_cast<size_t>(f_stationBas)].S;

    // The foot reference.
    t_CST_PT* A = p_attache;
    t_CST_PTS* R0 = rotation_reference(A);
    if (A != nullptr && f_params.f_StructureTranslationMode == 1) {
        t_CST_PTS& ref = append_pts(name("TubeAnchorageRef"), t_NaturePTS::NPTS_Pos, 1, pied);
        t_CST_PTS& rot = append_pts(name("TubeAnchorageRefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0});
        ref.lienPAssoc = &rot;
        A = &ref;
        R0 = &rot;
    }
    if (A != nullptr && R0 == nullptr && type != t_modelType::MT_EF)
        R0 = &append_pts(name("TubeAnchorageRefRot"), t_NaturePTS::NPTS_Rot, 0, {0, 0, 0});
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
        if (f_rigidLink)
            Notice(kTubeHighCompressionStiffnessWarning);
        return nullptr;
    }
    return build_rigid(A, R0);
}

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
        if (type == t_modelType::MT_IQ && vect3_length(offset) < kTubeIQSameNode) {
            p_A->AddNomCST(station_name("TubeAnchorage_(Point_", s, ")"));
            F = p_A;
        } else {
            t_CST_PTD& noeud = append_ptd(station_name("TubeAnchorage_(Point_", s, ")"), p_A, p_R0, offset);
            noeud.inversePt_IQ = true;
            F = &noeud;
        }
        FR = p_R0;
    } else if (type == t_modelType::MT_EF) {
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
        if (type != t_modelType::MT_IQ || std::fabs(local[0]) > kTubeIQSameNode ||
            std::fabs(local[1]) > kTubeIQSameNode || std::fabs(local[2]) > kTubeIQSameNode) {
            K->CheckLiensPTDRecurse(type);
            noeudK = K.get();
            f_liste.ajouter_element(std::move(K));
        }
        CreateTubeLink(p_A, noeudK);
        f_footLock = CreateTubeRotationLock(p_R0, FR, s);
        if (type == t_modelType::MT_IQ)
            SetTubeAnchorageRotationBlocking(noeudK, s);
    }

    f_stationNodes.assign(static_cast<size_t>(2 * n), nullptr);
    f_stationNodes[static_cast<size_t>(2 * s)] = F;
    f_stationNodes[static_cast<size_t>(2 * s + 1)] = FR;
    for (int32_t i = s - 1; i >= 0; --i)
        CreateTubeStationNode(i, i + 1);
    for (int32_t i = s + 1; i < n; ++i)
        CreateTubeStationNode(i, i - 1);
}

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
        t_CST_PTD& noeud = append_ptd(station_name("TubePoint_", i, ""), F, FR,
                                      vect3_sub(a, f_stations[static_cast<size_t>(i)].S));
        noeud.IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidBody;
        f_stationNodes.push_back(&noeud);
        f_stationNodes.push_back(FR);
    }
    return attacheIQ;
}

void t_TubeNodeChain::CreateTubeStationNode(int32_t p_i, int32_t p_j) {
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_i)];
    const t_TubeStationFrame& voisine = f_stations[static_cast<size_t>(p_j)];
    t_element3D* noeudVoisin = f_stationNodes[static_cast<size_t>(2 * p_j)];
    const double L = vect3_distance(station.S, voisine.S);
    const double E = std::max(station.P.Sec_ES, voisine.P.Sec_ES);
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
    if (regle == nullptr || mode == 0 || (mode == 1 && !iq))
        return nullptr;
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_s)];
    const t_vect3 axe = TubeAxis(p_s);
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
    verrou->VecteurLiaison = tube_unit(vecteur);
    verrou->VecteurLiaisonAxis = regle->axe;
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
    if (mode >= 5 && mode <= 7) {
        t_polygone_3d axe;
        for (const t_TubeStationFrame& s : f_stations)
            axe.ajouter(s.S);
        tangente = axe.GetTangenteLocale(p_s, false, false, 0);
    }
    // The axis free on the node itself, and the one free on the extra node it hangs on.
    t_vect3 axePropre{0, 0, 0};
    const t_vect3* axeCopie = nullptr;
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

void t_TubeNodeChain::SetTubeAnchorageRotationBlocking(t_element3D* p_K, int32_t p_s) const {
    const t_TubeRotationModeRule* regle = rotation_mode_rule(f_params.f_StructureRotationMode);
    if (regle == nullptr)
        return;
    const t_TubeStationFrame& station = f_stations[static_cast<size_t>(p_s)];
    const t_vect3 X = tube_unit(TubeAxis(p_s));
    const t_vect3 Z = tube_unit(vect3_cross(X, vect3_sub(station.Af, station.Fr)));
    const t_vect3 Y = tube_unit(vect3_cross(Z, X));
    SetCSTPointRotationBlocking(p_K, X, Y, Z, regle->bloqueIQ[0], regle->bloqueIQ[1], regle->bloqueIQ[2]);
}

} // namespace tv
