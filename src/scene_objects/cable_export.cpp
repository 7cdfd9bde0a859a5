// The cable in the structural model: its nodes (those of the elements it hangs on, or fixed ones
// of its own), the spring and rotation lock of a link, the properties, cable elements, windage and
// track line of any other cable.
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The properties' units: mm² and 1e-10 m⁴ in the parameters.
constexpr float kCableAreaToSI = 1e-6f;
constexpr float kCableTorsionToSI = 1e-10f;
// The lock type of a welded link.
constexpr int32_t kCableWeldLockType = 3;

// The position link a rotation lock of an MT_ZIZURODU model takes for an end node.
t_element3D* cable_position_link(t_element3D* p_noeud) {
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_noeud))
        return pts->lienPTSPosAssoc;
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_noeud))
        return ptd->lienPr;
    return nullptr;
}

// One export of a cable.
class t_CableStructureExport {
public:
    t_CableStructureExport(const t_pCable& p_params, const t_SuiviModelFile& p_suivi,
                           t_CST_listeObject& p_liste, const std::string& p_ident, const t_mat44& p_placement,
                           int32_t p_iSys)
        : f_p(p_params), f_liste(p_liste), f_type(p_suivi.f_modelType), f_ident(p_ident),
          f_placement(p_placement), f_iSys(p_iSys) {}

    // The node the cable hangs on at its point q: the node the element there exported, else a
    // fixed node of the cable's own (free to turn) at the point.
    t_CST_PT* EndNode(int32_t p_q) {
        const std::string J = NodeIdent(p_q);
        if (t_CST_PT* noeud = f_liste.RecherchePTDPTSByIdent(J, true, true, true))
            return noeud;
        // A point the build did not make (no reference there) stands at the origin, as the build
        // puts a reference it cannot find.
        const t_vect3 point = p_q < f_p.f_listePts.GetCount() ? f_p.f_listePts.Items(p_q) : t_vect3{0, 0, 0};
        t_CST_PTS& position =
            Append(J, t_NaturePTS::NPTS_Pos, 0, mat44_transform_point(f_placement, point), -1);
        position.lienPAssoc = &Append({}, t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, -1);
        return &position;
    }
    // The node exported at point q, nil when none was.
    t_CST_PT* ExistingNode(int32_t p_q) {
        return f_liste.RecherchePTDPTSByIdent(NodeIdent(p_q), true, true, true);
    }

    t_CST_PTS& Append(const std::string& p_nom, t_NaturePTS p_nature, int32_t p_liberte, t_vect3 p_pos,
                      int32_t p_iSys) {
        auto noeud = std::make_unique<t_CST_PTS>();
        noeud->source = f_ident;
        if (!p_nom.empty())
            noeud->SetNomCST(p_nom);
        noeud->Nature = p_nature;
        noeud->Liberte = p_liberte;
        noeud->Pos = p_pos;
        noeud->iSailSystem = p_iSys;
        t_CST_PTS& resultat = *noeud;
        f_liste.ajouter_element(std::move(noeud));
        return resultat;
    }

    // The sub-elements of an IQ cable between A and B (B at point p_q), their nodes joining p_N.
    void SubElements(t_CST_PT* p_A, t_CST_PT* p_B, int32_t p_q, t_CST_TFL* p_proprietes, ElementRefs& p_N) {
        const t_vect3 XA = GetCSTPointAbsolutePos(p_A);
        const t_vect3 D = vect3_sub(XA, GetCSTPointAbsolutePos(p_B));
        const int32_t s = f_p.f_SubElementNumber;
        ElementRefs intermediaires;
        for (int32_t i = 1; i < s; ++i) {
            t_CST_PTS& noeud = Append(f_ident + " - PtInter" + std::to_string(i), t_NaturePTS::NPTS_Pos, 1,
                                      vect3_add_scaled(XA, D, float(i) / float(s)), f_iSys);
            noeud.AddNomCST(kCSTPrefixeIQ + f_ident + "mid");
            noeud.lienPAssoc = &Append({}, t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, f_iSys);
            intermediaires.push_back(&noeud);
        }
        auto cable = std::make_unique<t_CST_SFT>();
        cable->source = f_ident;
        cable->iSailSystem = f_iSys;
        cable->nomCST = f_ident;
        cable->lienTFL = p_proprietes;
        cable->subElementNumber = 1;
        cable->lienP1 = p_A;
        cable->lienP2 = p_B;
        cable->PtsIntermediaires = intermediaires;
        cable->longueurNaturelleInitiale = GetCSTSFTLength(*cable, true);
        cable->longueurNaturelleInitialeCableCompletForIQ = f_p.f_listePts.longueur_dev();
        cable->longueurTargetCableCompletForIQ = f_p.f_IQ_TargetLength;
        f_liste.ajouter_element(std::move(cable));
        p_N.push_back(p_A);
        p_N.insert(p_N.end(), intermediaires.begin(), intermediaires.end());
        if (p_q == f_p.f_listePts.GetCount() - 1)
            p_N.push_back(p_B);
    }

private:
    std::string NodeIdent(int32_t p_q) const {
        const std::string element = p_q < f_p.f_listeRefPt.GetCount() ? f_p.f_listeRefPt[p_q] : std::string();
        const std::string ancre =
            p_q < f_p.f_listeRefInternePt.GetCount() ? f_p.f_listeRefInternePt[p_q] : std::string();
        return MakeCSTNodeIdent(element, ancre, f_type);
    }

    const t_pCable& f_p;
    t_CST_listeObject& f_liste;
    t_modelType f_type;
    std::string f_ident;
    t_mat44 f_placement;
    int32_t f_iSys;
};

} // namespace

bool t_Cable::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pCable->f_IQ_System});
}

bool t_Cable::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* L = GetCSTList(p_export);
    t_SuiviModelFile& S = *p_export.SuiviModel;
    const t_modelType T = S.f_modelType;
    const std::string I = Getidentificateur();
    const t_pCable& p = *f_pCable;

    // 3. and 4. The placement of the points (the cable is positioned globally: the model's own
    // placement alone) and the sail system.
    // The points as the referenced elements stand now.
    Recalculer();
    const t_mat44 F = mat44_multiply(S.f_MatMiseEnPlaceCST, GetFrame(p_export.repere));
    TStringList prefixes;
    AddCSTSailPrefixes(prefixes, S.f_DoubleSkinMainForIQ);
    const int32_t k = prefixes.IndexOf(p.f_IQ_System);
    t_CableStructureExport exp(p, S, *L, I, F, k);
    const int32_t n = p.f_listePts.GetCount();
    // 5. The cable's nodes in order; they belong to the tree.
    ElementRefs N;

    if (T != t_modelType::MT_NASTRAN && p.CableIsLink()) {
        // 6. A link: a spring, and a rotation lock when welded.
        t_CST_PT* e0 = exp.EndNode(0);
        t_CST_PT* e1 = exp.EndNode(1);
        N.push_back(e0);
        N.push_back(e1);
        auto ressort = std::make_unique<t_CST_LSN>();
        ressort->source = I;
        ressort->nomCST = I;
        ressort->lienP1 = e0;
        ressort->lienP2 = e1;
        ressort->raideurLiaison = p.f_StructureCableStiffnessN;
        L->ajouter_element(std::move(ressort));
        if (p.CableIsWeld()) {
            auto verrou = std::make_unique<t_CST_LSQ>();
            verrou->source = I;
            verrou->nomCST = I;
            if (T == t_modelType::MT_IQ || T == t_modelType::MT_EF) {
                verrou->lienPR1 = e0;
                verrou->lienPR2 = e1;
            } else {
                verrou->lienPR1 = cable_position_link(e0);
                verrou->lienPR2 = cable_position_link(e1);
            }
            verrou->typeBlocage = kCableWeldLockType;
            verrou->Kpenalisation = p.f_StructureCableRotationStiffnessNm;
            verrou->VecteurLiaison = {1, 0, 0};
            verrou->VecteurLiaisonAxis = 0;
            if (verrou->lienPR1 != nullptr && verrou->lienPR2 != nullptr)
                L->ajouter_element(std::move(verrou));
        }
    } else if (T != t_modelType::MT_NASTRAN) {
        // 7. The properties.
        auto proprietes = std::make_unique<t_CST_TFL>();
        proprietes->source = I;
        proprietes->nomCST = I;
        proprietes->SectionArea = p.f_StructureSectionArea * kCableAreaToSI;
        proprietes->TorsionalConstant = p.f_StructureTorsionalConstant * kCableTorsionToSI;
        proprietes->YoungModulusGPa = p.f_StructureYoungModulusGpa;
        proprietes->ShearModulusGpa = p.f_StructureShearModulusGpa;
        proprietes->PoissonRatio = p.f_StructurePoissonRatio;
        proprietes->MassDensity = p.f_StructureMassDensity;
        proprietes->RayonExt = p.f_diametreSection / 2;
        proprietes->RigiditeEA_N = p.f_StructureCableStiffnessN;
        proprietes->MinBreakingLoad_N = p.f_StructureCableMinBreakingLoadN;
        proprietes->masseL = p.f_StructureMasseLineaire;
        proprietes->alreadyInitialised = true;
        t_CST_TFL* tfl = proprietes.get();
        L->ajouter_element(std::move(proprietes));

        // 8. The cable elements.
        if (T == t_modelType::MT_IQ && p.f_SubElementNumber > 1) {
            // The ends are the nodes the elements exported; a segment whose end node is missing
            // gets no element, the nodes found still join the cable's list.
            t_CST_PT* precedent = n > 0 ? exp.ExistingNode(0) : nullptr;
            for (int32_t q = 1; q < n; ++q) {
                t_CST_PT* courant = exp.ExistingNode(q);
                if (precedent != nullptr && courant != nullptr) {
                    exp.SubElements(precedent, courant, q, tfl, N);
                } else {
                    if (precedent != nullptr)
                        N.push_back(precedent);
                    if (courant != nullptr && q == n - 1)
                        N.push_back(courant);
                }
                precedent = courant;
            }
        } else if (n >= 2) {
            auto cable = std::make_unique<t_CST_SFT>();
            cable->source = I;
            cable->nomCST = I;
            cable->lienTFL = tfl;
            cable->subElementNumber = 1;
            cable->iSailSystem = k;
            cable->solverMode = p.f_StructureSolverMode;
            for (int32_t q = 0; q < n; ++q) {
                t_CST_PT* noeud = exp.EndNode(q);
                N.push_back(noeud);
                if (q == 0)
                    cable->lienP1 = noeud;
                else if (q == n - 1)
                    cable->lienP2 = noeud;
                else
                    cable->PtsIntermediaires.push_back(noeud);
            }
            cable->longueurNaturelleInitiale = GetCSTSFTLength(*cable, true);
            cable->longueurTargetCableCompletForIQ = p.f_IQ_TargetLength;
            t_CST_SFT* sft = cable.get();
            L->ajouter_element(std::move(cable));
            if (std::fabs(p.f_StructureCalculateDragCd0) > kNegligibleDragCoefficient) {
                auto fardage = std::make_unique<t_CST_Windage>();
                fardage->source = I;
                fardage->NomCST = I;
                fardage->listeLiensCables = {sft};
                fardage->listeLiensPhysicalBeams.clear();
                fardage->nGauss = p.f_StructureCalculateDragNGauss;
                fardage->computeFSI = true;
                fardage->wind = 0;
                fardage->cd0 = p.f_StructureCalculateDragCd0;
                L->ajouter_element(std::move(fardage));
            }
        }
    }

    // 9. The head stay gives the luff its nodes, from the top.
    if (same_text_ascii(I, "headstay") && !N.empty()) {
        std::reverse(N.begin(), N.end());
        S.f_IQ_listePTSPTD_LuffSpline2Points.clear();
        S.f_IQ_listePTSPTD_LuffSpline2Points.insert(S.f_IQ_listePTSPTD_LuffSpline2Points.end(), N.begin(),
                                                    N.end());
    }
    // 10. The track line of an IQ cable.
    if (T == t_modelType::MT_IQ && (p.f_SubElementNumber > 1 || p.f_GenerateTrackOnCable)) {
        auto rail = std::make_unique<t_CST_RLS>();
        rail->source = I;
        rail->iSailSystem = k;
        rail->nomCST = I;
        rail->listePTDPTSRLS = N;
        L->ajouter_element(std::move(rail));
    }
    return true;
}

} // namespace tv
