// The wing mast in the structural model: not a beam but one flat membrane per part, spanned at
// every ring from the part's first ring point to its opposite one with 21 nodes across the chord,
// hung on the wing's reference node directly or through a spring, and registered as a sail record
// for the aerodynamic side of the solver; the wing's anchors become nodes too.
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "rig/repere_mat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig/wing.h"
#include "rig/wing_normalisation.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The point kind of chord node i of ring s among p_nbRings rings.
int32_t wing_chord_node_kind(int32_t p_s, int32_t p_nbRings, int32_t p_i) {
    const int32_t dernier = kWingChordNodes - 1;
    int32_t codes[3];
    if (p_s == 0) {
        codes[0] = -5;
        codes[1] = 3;
        codes[2] = -4;
    } else if (p_s == p_nbRings - 1) {
        codes[0] = -2;
        codes[1] = 1;
        codes[2] = -3;
    } else {
        codes[0] = 2;
        codes[1] = -1;
        codes[2] = 0;
    }
    return p_i == 0 ? codes[0] : p_i == dernier ? codes[2] : codes[1];
}

// The sail mesh divisions of the record by the build's accuracy.
void wing_sail_divisions(int32_t p_mode, int32_t& pv_Nx, int32_t& pv_Ny) {
    switch (p_mode) {
    case 0:
        pv_Nx = 12;
        pv_Ny = 18;
        break;
    case 2:
        pv_Nx = 10;
        pv_Ny = 16;
        break;
    case 3:
        pv_Nx = 15;
        pv_Ny = 25;
        break;
    default:
        pv_Nx = 11;
        pv_Ny = 17;
        break;
    }
}

t_CST_PTS& wing_rotation_node(t_CST_listeObject& p_liste, const std::string& p_source, int32_t p_liberte) {
    auto node = std::make_unique<t_CST_PTS>();
    node->source = p_source;
    node->Nature = t_NaturePTS::NPTS_Rot;
    node->Liberte = p_liberte;
    node->Pos = {0, 0, 0};
    t_CST_PTS& ref = *node;
    p_liste.ajouter_element(std::move(node));
    return ref;
}

// A relative node hung on the attachment at a model position.
t_CST_PTD& wing_relative_node(t_CST_listeObject& p_liste, const std::string& p_source,
                              const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                              t_vect3 p_position, t_modelType p_type) {
    auto node = std::make_unique<t_CST_PTD>();
    node->source = p_source;
    node->SetNomCST(p_nom);
    node->lienP = p_parent;
    node->lienPr = p_rotation;
    node->SetPos(point3d_sub(p_position, GetCSTPointAbsolutePos(p_parent)), true);
    node->CheckLiensPTDRecurse(p_type);
    t_CST_PTD& ref = *node;
    p_liste.ajouter_element(std::move(node));
    return ref;
}

} // namespace

bool t_Wing::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {});
}

bool t_Wing::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* L = GetCSTList(p_export);
    t_SuiviModelFile& S = *p_export.SuiviModel;
    const t_modelType T = S.f_modelType;
    const std::string id = Getidentificateur();
    const t_pWing& w = *f_pWing;
    const auto Ident = [T](const std::string& a, const std::string& b) { return MakeCSTNodeIdent(a, b, T); };

    // 2. A wing without two levels has no membrane: its reference and anchors only.
    const bool surface = w.f_sections.f_LevelHeights.GetCount() >= 2;
    t_vect3 F0 = PointAtParam(0.0f);
    t_vect3 F1 = PointAtParam(1.0f);
    t_sectionPointsArrays anneaux;
    int32_t nbSecGlob = 0;
    if (surface)
        CalculerPointsSections(anneaux, nbSecGlob, nullptr, kWingDelta);

    // 3.
    L->ajouter_element(std::make_unique<t_CST_NUL>());

    // 4.
    const t_mat44 M = mat44_multiply(S.f_MatMiseEnPlaceCST, mat44_multiply(p_export.repere, f_position));
    const t_mat44& Mt = f_positionnementGlobal ? S.f_MatMiseEnPlaceCST : M;
    F0 = mat44_transform_point(Mt, F0);
    F1 = mat44_transform_point(Mt, F1);
    for (auto& anneau : anneaux)
        for (auto& part : anneau)
            for (t_vect3& point : part)
                point = mat44_transform_point(Mt, point);

    // 5.
    t_CST_PT* R0 = nullptr;
    if (!w.f_RefPt1.empty()) {
        R0 = S.GetListeObjRoot().RecherchePTDPTSByIdent(Ident(w.f_RefPt1, w.f_RefInternePt1), true, true,
                                                        true);
    } else if (t_repere_mat* frame = FindParentMastFrame(this)) {
        const t_pRepere_Mat& fp = frame->GetpRepere_Mat();
        const std::string nom = fp.f_StructureRotationMode < 1 ? Ident(fp.f_RefPt1, fp.f_RefInternePt1)
                                                               : Ident(frame->Getidentificateur(), "MovePt");
        R0 = S.GetListeObjRoot().RecherchePTDPTSByIdent(nom, true, true, true);
    }

    // 6.
    t_CST_PTS* Rr = nullptr;
    if (R0 != nullptr) {
        if (auto* ptd = dynamic_cast<t_CST_PTD*>(R0))
            Rr = ptd->lienPr;
        else if (auto* pts = dynamic_cast<t_CST_PTS*>(R0))
            Rr = pts->lienPAssoc;
        if (Rr == nullptr)
            Rr = &wing_rotation_node(*L, Ident(id, "WingAnchorageRefRot"), 0);
    } else {
        t_CST_PTS& ref =
            append_cst_pts(*L, id, Ident(id, "WingAnchorageRef"), t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
        Rr = &wing_rotation_node(*L, Ident(id, "WingAnchorageRefRot"), 0);
        ref.lienPAssoc = Rr;
        R0 = &ref;
    }

    // 7.
    const t_vect3 Q0 = GetCSTPointAbsolutePos(R0);

    // 8.
    t_element3D* Pn = R0;
    t_CST_PTS* Pr = Rr;
    if (w.f_StructureRotationMode != 0) {
        t_CST_PTS& P1 = append_cst_pts(*L, id, Ident(id, "TubeAnchorage"), t_NaturePTS::NPTS_Pos, 1, Q0, -1);
        t_CST_PTS& R1 = wing_rotation_node(*L, Ident(id, "TubeAnchorageRot"), 1);
        P1.lienPAssoc = &R1;
        auto ressort = std::make_unique<t_CST_LSN>();
        ressort->source = id;
        ressort->nomCST = Ident(id, "LiaisonTube");
        ressort->lienP1 = R0;
        ressort->lienP2 = &P1;
        ressort->raideurLiaison = GetCSTMaxSpringStiffness(S);
        L->ajouter_element(std::move(ressort));
        if (w.f_StructureRotationMode == 2) {
            auto blocage = std::make_unique<t_CST_LSQ>();
            blocage->source = id;
            blocage->nomCST = Ident(id, "BlocageRotationTube");
            blocage->lienPR1 = Rr;
            blocage->lienPR2 = &R1;
            blocage->typeBlocage = 1;
            blocage->Kpenalisation = S.f_BoatLengthFeet * 1000000.0f / 30.0f;
            t_vect3 axe = point3d_sub(F1, F0);
            vect3_normalize(axe);
            blocage->VecteurLiaison = axe;
            L->ajouter_element(std::move(blocage));
        }
        Pn = &P1;
        Pr = &R1;
    }

    if (surface && !anneaux.empty()) {
        // 9.
        auto tissu = std::make_unique<t_CST_TIS>();
        tissu->NomCST = "Membrane_" + id;
        tissu->NonLinearFabric = S.f_NonLinearFabric;
        t_CST_TIS* materiau = tissu.get();
        L->ajouter_element(std::move(tissu));

        // 10.
        const int32_t N = WingRingPointCount(w.f_WingNPtsPerSec);
        const auto oppose = static_cast<size_t>(Round(double(N) / 2));
        const size_t nbParts = anneaux.front().size();
        std::vector<t_polygone_3d> lignesE0(nbParts);
        std::vector<t_polygone_3d> lignesEH(nbParts);
        std::vector<t_SuiviModelWing*> fiches(nbParts, nullptr);
        int32_t Nx = 11;
        int32_t Ny = 17;
        wing_sail_divisions(S.f_ModelAccuracyMode, Nx, Ny);
        for (size_t p = 0; p < nbParts; ++p) {
            for (size_t s = 0; s < anneaux.size() && anneaux[s][p].size() > oppose; ++s) {
                lignesE0[p].ajouter(anneaux[s][p][0]);
                lignesEH[p].ajouter(anneaux[s][p][oppose]);
            }
            const int32_t nbAnneaux = lignesE0[p].GetCount();
            std::vector<t_CST_PTD*> noeuds;
            noeuds.reserve(size_t(nbAnneaux * kWingChordNodes));
            for (int32_t s = 0; s < nbAnneaux; ++s) {
                const t_vect3 V0 = lignesE0[p].Items(s);
                const t_vect3 VH = lignesEH[p].Items(s);
                for (int32_t i = 0; i < kWingChordNodes; ++i) {
                    const t_vect3 X =
                        vect3_add_scaled(V0, point3d_sub(VH, V0), float(i) / float(kWingChordNodes - 1));
                    const int32_t code = wing_chord_node_kind(s, nbAnneaux, i);
                    const std::string nom = "AeroPt_" + std::to_string(s + 1) + "_" + std::to_string(i + 1) +
                                            "_type" + std::to_string(code);
                    t_CST_PTD& noeud = wing_relative_node(*L, id, Ident(id, nom), Pn, Pr, X, T);
                    noeud.typePointTN = code;
                    noeud.typePointTNAero = code;
                    noeuds.push_back(&noeud);
                }
            }
            // c.
            const auto noeud = [&](int32_t s, int32_t i) { return noeuds[size_t(s * kWingChordNodes + i)]; };
            const auto triangle = [&](t_CST_PTD* a, t_CST_PTD* b, t_CST_PTD* c) {
                auto t3 = std::make_unique<t_CST_T3L>();
                t3->source = id;
                t3->lienP1 = a;
                t3->lienP2 = b;
                t3->lienP3 = c;
                t3->Angle = 0;
                const t_vect3 P1 = GetCSTPointAbsolutePos(a);
                const t_vect3 P2 = GetCSTPointAbsolutePos(b);
                const t_vect3 P3 = GetCSTPointAbsolutePos(c);
                t3->L1 = vect3_distance(P2, P3);
                t3->L2 = vect3_distance(P3, P1);
                t3->L3 = vect3_distance(P1, P2);
                t3->Tissu = materiau;
                L->ajouter_element(std::move(t3));
            };
            for (int32_t s = 0; s + 1 < nbAnneaux; ++s)
                for (int32_t c = 0; c + 1 < kWingChordNodes; ++c) {
                    triangle(noeud(s, c), noeud(s, c + 1), noeud(s + 1, c + 1));
                    triangle(noeud(s, c), noeud(s + 1, c + 1), noeud(s + 1, c));
                }
            // d.
            auto voile = std::make_unique<t_CST_VOI>();
            voile->source = id;
            voile->nomCST = id;
            voile->Nx = Nx;
            voile->Ny = Ny;
            voile->listePTSPTD.assign(noeuds.begin(), noeuds.end());
            voile->listeNomPanneaux.Add(id);
            L->ajouter_element(std::move(voile));
            // e.
            auto fiche = std::make_unique<t_SuiviModelWing>();
            fiche->f_nomSuivi = id;
            fiche->f_WingMode = 0;
            fiches[p] = fiche.get();
            S.f_WingsInfos.ajouter(std::move(fiche));
        }

        // 11. A part whose opposite edge runs close to another part's lead edge is no free edge.
        const float d0 = lignesE0[0].GetCount() > 0
                             ? vect3_distance(lignesE0[0].Items(0), lignesEH[0].Items(0)) / 25.0f
                             : 0.0f;
        for (size_t p = 0; p < nbParts; ++p) {
            float m = 1e10f;
            for (size_t q = 0; q < nbParts; ++q) {
                if (q == p || lignesEH[p].GetCount() == 0 || lignesE0[q].GetCount() == 0)
                    continue;
                int32_t i1 = -1;
                int32_t i2 = -1;
                t_vect3 a{};
                t_vect3 b{};
                m = std::min(m, lignesEH[p].calculerDistanceMinPolyPoly(lignesE0[q], i1, i2, a, b));
            }
            if (d0 < m)
                fiches[p]->f_WingMode = 1;
        }
    }

    // 12.
    const t_liste_vect3& ancrages = GetAncragesInduits();
    const TStringList& noms = GetNomAncragesInduits();
    for (int32_t k = 0; k < ancrages.GetCount() && k < noms.GetCount(); ++k) {
        const std::string& nom = noms[k];
        t_CST_PTD& noeud = wing_relative_node(*L, id, Ident(id, nom), Pn, Pr,
                                              mat44_transform_point(Mt, ancrages.Items(k)), T);
        if (nom.rfind("BLSEG", 0) == 0) {
            auto segment = std::make_unique<t_CST_BLSEG>();
            segment->source = id;
            segment->nomCST = id + "_Anc_" + nom;
            segment->liste.push_back(&noeud);
            L->ajouter_element(std::move(segment));
        }
    }

    // 13.
    return true;
}

} // namespace tv
