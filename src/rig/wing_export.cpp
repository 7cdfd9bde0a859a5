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

// The wing's foot, head and rings (per ring, per part, its points), in the model frame.
struct t_WingGeometry {
    t_vect3 F0{};
    t_vect3 F1{};
    t_sectionPointsArrays anneaux;
};

// The node the wing's nodes hang on and its rotation node.
struct t_WingAttachment {
    t_element3D* Pn = nullptr;
    t_CST_PTS* Pr = nullptr;
};

// The lead and opposite lines of one part (ring point 0 and the opposite ring point of every
// ring) and its wing record.
struct t_WingPartEdges {
    t_polygone_3d E0;
    t_polygone_3d EH;
    t_SuiviModelWing* fiche = nullptr;
};

// One export of a wing mast.
class t_WingStructureExport {
public:
    t_WingStructureExport(t_Wing& p_wing, t_SuiviModelFile& p_suivi, t_CST_listeObject& p_liste,
                          const t_mat44& p_Mt)
        : f_wing(p_wing), f_w(p_wing.GetpWing()), f_S(p_suivi), f_L(p_liste), f_T(p_suivi.f_modelType),
          f_id(p_wing.Getidentificateur()), f_Mt(p_Mt) {}

    // A separator, the attachment, a membrane per part (a wing without two levels has none) and
    // the anchors' nodes.
    void Export() {
        const t_WingGeometry g = Geometry();
        f_L.ajouter_element(std::make_unique<t_CST_NUL>());
        const t_WingAttachment attache = AppendAttachment(g);
        if (!g.anneaux.empty())
            AppendMembranes(g.anneaux, attache);
        AppendAnchorNodes(attache);
    }

private:
    std::string Ident(const std::string& a, const std::string& b) const {
        return MakeCSTNodeIdent(a, b, f_T);
    }
    t_WingGeometry Geometry();
    // The reference node: the one named by the wing's reference, else the node of the mast frame
    // holding it; a fixed pair at the model origin when none is found.
    t_CST_PT* AppendReferenceNode(t_CST_PTS*& pv_rotation);
    // The reference node, or in rotation modes 1 and 2 a free pair tied to it by a spring (and in
    // mode 2 a rotation lock along the spar axis).
    t_WingAttachment AppendAttachment(const t_WingGeometry& p_g);
    // The membrane material, then per part its chord nodes, triangles, sail record and wing
    // record; last the free edges.
    void AppendMembranes(const t_sectionPointsArrays& p_anneaux, const t_WingAttachment& p_attache);
    // The chord nodes of a part's rings, kWingChordNodes per ring.
    std::vector<t_CST_PTD*> AppendChordNodes(const t_WingPartEdges& p_part,
                                             const t_WingAttachment& p_attache);
    void AppendTriangles(const std::vector<t_CST_PTD*>& p_noeuds, int32_t p_nbAnneaux, t_CST_TIS* p_materiau);
    // A part whose opposite edge runs close to another part's lead edge is no free edge.
    static void MarkFreeEdges(const std::vector<t_WingPartEdges>& p_parts);
    // A node per induced anchor, and a contact segment for the anchors named "BLSEG...".
    void AppendAnchorNodes(const t_WingAttachment& p_attache);

    t_Wing& f_wing;
    const t_pWing& f_w;
    t_SuiviModelFile& f_S;
    t_CST_listeObject& f_L;
    t_modelType f_T;
    std::string f_id;
    t_mat44 f_Mt;
};

t_WingGeometry t_WingStructureExport::Geometry() {
    t_WingGeometry g;
    g.F0 = mat44_transform_point(f_Mt, f_wing.PointAtParam(0.0f));
    g.F1 = mat44_transform_point(f_Mt, f_wing.PointAtParam(1.0f));
    if (f_w.f_sections.f_LevelHeights.GetCount() >= 2) {
        int32_t nbSecGlob = 0;
        f_wing.CalculerPointsSections(g.anneaux, nbSecGlob, nullptr, kWingDelta);
    }
    for (auto& anneau : g.anneaux)
        for (auto& part : anneau)
            for (t_vect3& point : part)
                point = mat44_transform_point(f_Mt, point);
    return g;
}

t_CST_PT* t_WingStructureExport::AppendReferenceNode(t_CST_PTS*& pv_rotation) {
    t_CST_PT* R0 = nullptr;
    if (!f_w.f_RefPt1.empty()) {
        R0 = f_S.GetListeObjRoot().RecherchePTDPTSByIdent(Ident(f_w.f_RefPt1, f_w.f_RefInternePt1), true,
                                                          true, true);
    } else if (t_repere_mat* frame = FindParentMastFrame(&f_wing)) {
        const t_pRepere_Mat& fp = frame->GetpRepere_Mat();
        const std::string nom = fp.f_StructureRotationMode < 1 ? Ident(fp.f_RefPt1, fp.f_RefInternePt1)
                                                               : Ident(frame->Getidentificateur(), "MovePt");
        R0 = f_S.GetListeObjRoot().RecherchePTDPTSByIdent(nom, true, true, true);
    }
    pv_rotation = nullptr;
    if (R0 != nullptr) {
        if (auto* ptd = dynamic_cast<t_CST_PTD*>(R0))
            pv_rotation = ptd->lienPr;
        else if (auto* pts = dynamic_cast<t_CST_PTS*>(R0))
            pv_rotation = pts->lienPAssoc;
        if (pv_rotation == nullptr)
            pv_rotation = &wing_rotation_node(f_L, Ident(f_id, "WingAnchorageRefRot"), 0);
        return R0;
    }
    t_CST_PTS& ref =
        append_cst_pts(f_L, f_id, Ident(f_id, "WingAnchorageRef"), t_NaturePTS::NPTS_Pos, 0, {0, 0, 0}, -1);
    pv_rotation = &wing_rotation_node(f_L, Ident(f_id, "WingAnchorageRefRot"), 0);
    ref.lienPAssoc = pv_rotation;
    return &ref;
}

t_WingAttachment t_WingStructureExport::AppendAttachment(const t_WingGeometry& p_g) {
    t_CST_PTS* Rr = nullptr;
    t_CST_PT* R0 = AppendReferenceNode(Rr);
    const t_vect3 Q0 = GetCSTPointAbsolutePos(R0);
    if (f_w.f_StructureRotationMode == 0)
        return {R0, Rr};
    t_CST_PTS& P1 = append_cst_pts(f_L, f_id, Ident(f_id, "TubeAnchorage"), t_NaturePTS::NPTS_Pos, 1, Q0, -1);
    t_CST_PTS& R1 = wing_rotation_node(f_L, Ident(f_id, "TubeAnchorageRot"), 1);
    P1.lienPAssoc = &R1;
    auto ressort = std::make_unique<t_CST_LSN>();
    ressort->source = f_id;
    ressort->nomCST = Ident(f_id, "LiaisonTube");
    ressort->lienP1 = R0;
    ressort->lienP2 = &P1;
    ressort->raideurLiaison = GetCSTMaxSpringStiffness(f_S);
    f_L.ajouter_element(std::move(ressort));
    if (f_w.f_StructureRotationMode == 2) {
        auto blocage = std::make_unique<t_CST_LSQ>();
        blocage->source = f_id;
        blocage->nomCST = Ident(f_id, "BlocageRotationTube");
        blocage->lienPR1 = Rr;
        blocage->lienPR2 = &R1;
        blocage->typeBlocage = 1;
        blocage->Kpenalisation = f_S.f_BoatLengthFeet * 1000000.0f / 30.0f;
        t_vect3 axe = point3d_sub(p_g.F1, p_g.F0);
        vect3_normalize(axe);
        blocage->VecteurLiaison = axe;
        f_L.ajouter_element(std::move(blocage));
    }
    return {&P1, &R1};
}

void t_WingStructureExport::AppendMembranes(const t_sectionPointsArrays& p_anneaux,
                                            const t_WingAttachment& p_attache) {
    auto tissu = std::make_unique<t_CST_TIS>();
    tissu->NomCST = "Membrane_" + f_id;
    tissu->NonLinearFabric = f_S.f_NonLinearFabric;
    t_CST_TIS* materiau = tissu.get();
    f_L.ajouter_element(std::move(tissu));

    const int32_t N = WingRingPointCount(f_w.f_WingNPtsPerSec);
    const auto oppose = static_cast<size_t>(Round(double(N) / 2));
    const size_t nbParts = p_anneaux.front().size();
    std::vector<t_WingPartEdges> parts(nbParts);
    int32_t Nx = 11;
    int32_t Ny = 17;
    wing_sail_divisions(f_S.f_ModelAccuracyMode, Nx, Ny);
    for (size_t p = 0; p < nbParts; ++p) {
        t_WingPartEdges& part = parts[p];
        for (size_t s = 0; s < p_anneaux.size() && p_anneaux[s][p].size() > oppose; ++s) {
            part.E0.ajouter(p_anneaux[s][p][0]);
            part.EH.ajouter(p_anneaux[s][p][oppose]);
        }
        const std::vector<t_CST_PTD*> noeuds = AppendChordNodes(part, p_attache);
        AppendTriangles(noeuds, part.E0.GetCount(), materiau);
        auto voile = std::make_unique<t_CST_VOI>();
        voile->source = f_id;
        voile->nomCST = f_id;
        voile->Nx = Nx;
        voile->Ny = Ny;
        voile->listePTSPTD.assign(noeuds.begin(), noeuds.end());
        voile->listeNomPanneaux.Add(f_id);
        f_L.ajouter_element(std::move(voile));
        auto fiche = std::make_unique<t_SuiviModelWing>();
        fiche->f_nomSuivi = f_id;
        fiche->f_WingMode = 0;
        part.fiche = fiche.get();
        f_S.f_WingsInfos.ajouter(std::move(fiche));
    }
    MarkFreeEdges(parts);
}

std::vector<t_CST_PTD*> t_WingStructureExport::AppendChordNodes(const t_WingPartEdges& p_part,
                                                                const t_WingAttachment& p_attache) {
    const int32_t nbAnneaux = p_part.E0.GetCount();
    std::vector<t_CST_PTD*> noeuds;
    noeuds.reserve(size_t(nbAnneaux * kWingChordNodes));
    for (int32_t s = 0; s < nbAnneaux; ++s) {
        const t_vect3 V0 = p_part.E0.Items(s);
        const t_vect3 VH = p_part.EH.Items(s);
        for (int32_t i = 0; i < kWingChordNodes; ++i) {
            const t_vect3 X =
                vect3_add_scaled(V0, point3d_sub(VH, V0), float(i) / float(kWingChordNodes - 1));
            const int32_t code = wing_chord_node_kind(s, nbAnneaux, i);
            const std::string nom = "AeroPt_" + std::to_string(s + 1) + "_" + std::to_string(i + 1) +
                                    "_type" + std::to_string(code);
            t_CST_PTD& noeud = append_cst_ptd(f_L, f_id, Ident(f_id, nom), p_attache.Pn, p_attache.Pr, X,
                                              kCSTNoSailSystem, f_T);
            noeud.typePointTN = code;
            noeud.typePointTNAero = code;
            noeuds.push_back(&noeud);
        }
    }
    return noeuds;
}

void t_WingStructureExport::AppendTriangles(const std::vector<t_CST_PTD*>& p_noeuds, int32_t p_nbAnneaux,
                                            t_CST_TIS* p_materiau) {
    const auto noeud = [&](int32_t s, int32_t i) { return p_noeuds[size_t(s * kWingChordNodes + i)]; };
    const auto triangle = [&](t_CST_PTD* a, t_CST_PTD* b, t_CST_PTD* c) {
        auto t3 = std::make_unique<t_CST_T3L>();
        t3->source = f_id;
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
        t3->Tissu = p_materiau;
        f_L.ajouter_element(std::move(t3));
    };
    for (int32_t s = 0; s + 1 < p_nbAnneaux; ++s)
        for (int32_t c = 0; c + 1 < kWingChordNodes; ++c) {
            triangle(noeud(s, c), noeud(s, c + 1), noeud(s + 1, c + 1));
            triangle(noeud(s, c), noeud(s + 1, c + 1), noeud(s + 1, c));
        }
}

void t_WingStructureExport::MarkFreeEdges(const std::vector<t_WingPartEdges>& p_parts) {
    if (p_parts.empty())
        return;
    const t_WingPartEdges& premiere = p_parts[0];
    const float d0 = premiere.E0.GetCount() > 0
                         ? vect3_distance(premiere.E0.Items(0), premiere.EH.Items(0)) / 25.0f
                         : 0.0f;
    for (size_t p = 0; p < p_parts.size(); ++p) {
        float m = 1e10f;
        for (size_t q = 0; q < p_parts.size(); ++q) {
            if (q == p || p_parts[p].EH.GetCount() == 0 || p_parts[q].E0.GetCount() == 0)
                continue;
            int32_t i1 = -1;
            int32_t i2 = -1;
            t_vect3 a{};
            t_vect3 b{};
            m = std::min(m, p_parts[p].EH.calculerDistanceMinPolyPoly(p_parts[q].E0, i1, i2, a, b));
        }
        if (d0 < m)
            p_parts[p].fiche->f_WingMode = 1;
    }
}

void t_WingStructureExport::AppendAnchorNodes(const t_WingAttachment& p_attache) {
    const t_liste_vect3& ancrages = f_wing.GetAncragesInduits();
    const TStringList& noms = f_wing.GetNomAncragesInduits();
    for (int32_t k = 0; k < ancrages.GetCount() && k < noms.GetCount(); ++k) {
        const std::string& nom = noms[k];
        t_CST_PTD& noeud =
            append_cst_ptd(f_L, f_id, Ident(f_id, nom), p_attache.Pn, p_attache.Pr,
                           mat44_transform_point(f_Mt, ancrages.Items(k)), kCSTNoSailSystem, f_T);
        if (nom.rfind("BLSEG", 0) == 0) {
            auto segment = std::make_unique<t_CST_BLSEG>();
            segment->source = f_id;
            segment->nomCST = f_id + "_Anc_" + nom;
            segment->liste.push_back(&noeud);
            f_L.ajouter_element(std::move(segment));
        }
    }
}

} // namespace

bool t_Wing::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {});
}

bool t_Wing::ExportCSTObjects(const CSTExportContext& p_export) {
    t_SuiviModelFile& S = *p_export.SuiviModel;
    const t_mat44 M = mat44_multiply(S.f_MatMiseEnPlaceCST, mat44_multiply(p_export.repere, f_position));
    t_WingStructureExport(*this, S, *GetCSTList(p_export), f_positionnementGlobal ? S.f_MatMiseEnPlaceCST : M)
        .Export();
    return true;
}

} // namespace tv
