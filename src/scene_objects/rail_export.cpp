// The track in the structural model: a chain of nodes along its first path on the attachment at
// its start, joined by beams of a flat nominal section under one line element that bears the
// track's name; the travellers other elements refer to are free nodes sliding on that line.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/string_list.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene_objects/rail.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Travellers are never placed at the very start of the track, where the first node is.
constexpr float kTravellerMinDistance = 0.001f;
// A chord within this angle (radians) of the x axis takes the y axis to orient its sections.
constexpr float kChordAlongX = 0.001f;
// The flat nominal section of a track.
constexpr double kTrackSectionStiffness = 10000.0;
constexpr float kTrackSectionHalfWidth = 0.01f;

template <class T> T& append(t_CST_listeObject& p_liste, std::unique_ptr<T> p_objet) {
    T& objet = *p_objet;
    p_liste.ajouter_element(std::move(p_objet));
    return objet;
}

t_vect3 unit(t_vect3 p_v) {
    vect3_normalize(p_v);
    return p_v;
}

// A relative node named p_nom at p_position (model frame), hung on p_parent in the frame of
// p_rotation.
t_CST_PTD& append_relative_node(t_CST_listeObject& p_liste, const std::string& p_source,
                                const std::string& p_nom, t_element3D* p_parent, t_CST_PTS* p_rotation,
                                t_vect3 p_position, int32_t p_iSailSystem, t_modelType p_type) {
    auto noeud = std::make_unique<t_CST_PTD>();
    noeud->source = p_source;
    noeud->SetNomCST(p_nom);
    noeud->lienP = p_parent;
    noeud->lienPr = p_rotation;
    noeud->iSailSystem = p_iSailSystem;
    noeud->SetPos(vect3_sub(GetCSTPointAbsolutePos(p_parent), p_position), true);
    noeud->CheckLiensPTDRecurse(p_type);
    return append(p_liste, std::move(noeud));
}

// The quaternion of rot(p_a)^-1 x rot(p_b).
t_vect4 relative_quaternion(t_vect4 p_a, t_vect4 p_b) {
    const t_mat44 inverse = mat44_inverse(quat_to_mat44(p_a));
    return quat_from_mat33(mat44_to_mat33(mat44_multiply(inverse, quat_to_mat44(p_b))),
                           kQuatMethodLargestTerm);
}

} // namespace

bool t_Rail::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pRail->f_IQ_System});
}

bool t_Rail::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* liste = GetCSTList(p_export);
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    const t_modelType type = suivi.f_modelType;
    const std::string id = Getidentificateur();
    const t_pRail& params = *f_pRail;
    if (params.listeParamsAncragesInduits.GetCount() == 0)
        return true;

    // GetFrame is the identity for a track with global coordinates.
    const t_mat44 M = mat44_multiply(suivi.f_MatMiseEnPlaceCST, GetFrame(p_export.repere));
    TStringList prefixes;
    AddCSTSailPrefixes(prefixes, suivi.f_DoubleSkinMainForIQ);
    const int32_t iSail = prefixes.IndexOf(params.f_IQ_System);
    const auto nom = [&](const std::string& p_point) { return MakeCSTNodeIdent(id, p_point, type); };

    // The path of the first definition only.
    const t_param_ancrage_induit& def = *params.listeParamsAncragesInduits.get_param_ancrage_induit(0);
    t_polygone_3d chemin;
    BuildInducedAnchorTrack(chemin, def);
    t_polygone_3d repartis;
    DistributePointsOnTrack(repartis, chemin, def.nb);
    const t_vect3 P1 = mat44_transform_point(M, def.PtRail1);
    const t_vect3 P2 = mat44_transform_point(M, def.PtRail2);
    std::vector<t_vect3> points;
    for (const t_vect3& p : repartis.Elements())
        points.push_back(mat44_transform_point(M, p));
    const int32_t n = static_cast<int32_t>(points.size());

    // The travellers are the last anchors published.
    const TStringList& noms = GetNomAncragesInduits();
    const int32_t A = noms.GetCount();
    const t_liste_reels& positions = def.GetListeTravelerPosition();
    const int32_t c = positions.GetCount();
    std::vector<std::string> voyageurs;
    std::vector<t_vect3> pointsVoyageurs;
    for (int32_t t = 0; t < c; ++t) {
        const int32_t i = A - c + t;
        voyageurs.push_back(i >= 0 && i < A ? noms[i] : std::string());
        const float distance = std::max(positions.GET_valeur(t), kTravellerMinDistance);
        pointsVoyageurs.push_back(mat44_transform_point(M, chemin.PointaDev(distance, false, true)));
    }

    const CSTAttachment attache =
        GetOrCreateCSTAttachmentPoints(*this, suivi, *liste, P1, "TrackStart", iSail);
    t_CST_PTS* R = attache.rotation;
    t_element3D* S = attache.position;
    t_element3D* K = attache.noeud;

    bool fixe = false;
    if (type == t_modelType::MT_IQ) {
        if (const auto* s = dynamic_cast<const t_CST_PTS*>(S))
            fixe = s->Liberte == 0 && (R == nullptr || R->Liberte == 0);
        else
            Notice("Please contact support [Track-RefPt-Check]");
    }

    if (type != t_modelType::MT_IQ)
        append_relative_node(*liste, id, nom("TrackEnd"), S, R, P2, iSail, type);

    std::vector<t_CST_PT*> noeuds;
    for (int32_t k = 0; k < n; ++k) {
        const std::string nomPoint = nom(k < A ? noms[k] : std::string());
        if (fixe) {
            noeuds.push_back(&append_cst_pts(*liste, id, nomPoint, t_NaturePTS::NPTS_Pos, 0,
                                             points[static_cast<size_t>(k)], iSail));
        } else {
            t_element3D* parent = type == t_modelType::MT_IQ ? K : S;
            noeuds.push_back(&append_relative_node(*liste, id, nomPoint, parent, R,
                                                   points[static_cast<size_t>(k)], iSail, type));
        }
    }

    // The travellers some element of the scene hangs on.
    std::vector<bool> utilise(static_cast<size_t>(c), false);
    if (f_scene != nullptr) {
        TStringList refs;
        TStringList internes;
        f_scene->GetRefElementDependants(refs, true, true, nullptr);
        f_scene->GetRefInterneElementDependants(internes, true, true);
        for (int32_t i = 0; i < refs.GetCount() && i < internes.GetCount(); ++i) {
            if (compare_text_ignore_case(refs[i], id) != 0)
                continue;
            for (int32_t t = 0; t < c; ++t)
                if (compare_text_ignore_case(internes[i], voyageurs[static_cast<size_t>(t)]) == 0)
                    utilise[static_cast<size_t>(t)] = true;
        }
    }
    ElementRefs glissants;
    for (int32_t t = 0; t < c; ++t) {
        if (!utilise[static_cast<size_t>(t)])
            continue;
        const std::string& T = voyageurs[static_cast<size_t>(t)];
        t_CST_PTS* rotation = R;
        if (type == t_modelType::MT_EF)
            rotation =
                &append_cst_pts(*liste, id, nom(T + "_rot"), t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, iSail);
        t_CST_PTS& voyageur = append_cst_pts(*liste, id, nom(T), t_NaturePTS::NPTS_Pos, 1,
                                             pointsVoyageurs[static_cast<size_t>(t)], iSail);
        voyageur.lienPAssoc = rotation;
        glissants.push_back(&voyageur);
        if (type == t_modelType::MT_EF) {
            auto verrou = std::make_unique<t_CST_LSQ>();
            verrou->source = id;
            verrou->nomCST = nom(T + "_rot");
            verrou->lienPR1 = K;
            verrou->lienPR2 = &voyageur;
            verrou->typeBlocage = 3;
            verrou->Kpenalisation = params.f_RotationLinkingCoeff > 0
                                        ? params.f_RotationLinkingCoeff
                                        : static_cast<float>(double(suivi.f_BoatLengthFeet) * 1e10 / 30);
            verrou->VecteurLiaison = {0, 0, 0};
            append(*liste, std::move(verrou));
        }
    }

    // Fewer than two points give no chord to orient sections by: the line has no beams.
    std::vector<t_CST_PRL*> poutres;
    t_CST_PhysicalBeam* physique = nullptr;
    if (n >= 2) {
        t_vect3 V{1, 0, 0};
        float a = vect3_angle(V, vect3_sub(points.front(), points.back()));
        if (a > std::numbers::pi_v<float> / 2)
            a -= std::numbers::pi_v<float>;
        if (std::fabs(a) < kChordAlongX)
            V = {0, 1, 0};
        std::vector<t_vect3> normales;
        for (int32_t k = 0; k < n; ++k) {
            const size_t i = static_cast<size_t>(k);
            const t_vect3 d =
                k == 0 ? unit(vect3_sub(points[0], points[1])) : unit(vect3_sub(points[i - 1], points[i]));
            const t_vect3 e = unit(vect3_cross(d, V));
            normales.push_back(unit(vect3_cross(e, d)));
        }

        auto section = std::make_unique<t_CST_SCM>();
        section->source = id;
        section->nomCST = id;
        section->EIy = kTrackSectionStiffness;
        section->EIz = kTrackSectionStiffness;
        section->GJ = kTrackSectionStiffness;
        section->Ml = 0;
        section->NbFaces = 2;
        section->liste.Ajouter({-kTrackSectionHalfWidth, 0});
        section->liste.Ajouter({kTrackSectionHalfWidth, 0});
        section->alreadyInitialised = true;
        t_CST_SCM& scm = append(*liste, std::move(section));

        if (type == t_modelType::MT_EF) {
            auto beam = std::make_unique<t_CST_PhysicalBeam>();
            beam->source = id;
            beam->nomCST = id;
            physique = &append(*liste, std::move(beam));
        }
        for (int32_t k = 0; k + 1 < n; ++k) {
            const size_t i = static_cast<size_t>(k);
            const t_vect3 segment = vect3_sub(points[i], points[i + 1]);
            const float L = vect3_length(segment);
            const t_vect3 t = unit(segment);
            const t_vect3 b = unit(vect3_cross(t, normales[i]));
            const t_vect3 nn = unit(vect3_cross(b, t));
            t_vect4 q = quat_from_axes(t, nn, b, kQuatMethodLargestTerm);
            if (type == t_modelType::MT_EF) {
                t_vect4 qk{1, 0, 0, 0};
                if (GetCSTPointQuaternion(noeuds[i], qk))
                    q = relative_quaternion(qk, q);
                if (k == 0)
                    physique->listeNodes.push_back(noeuds[0]);
                physique->listeNodes.push_back(noeuds[i + 1]);
                physique->listeSections.push_back(&scm);
                physique->listeQuaternions.ajouter(q);
                physique->listeLongueursNaturelles.Ajouter(L);
            } else {
                auto prl = std::make_unique<t_CST_PRL>();
                prl->source = id;
                prl->nomCST = id + "_" + std::to_string(k);
                prl->exporter = type != t_modelType::MT_IQ;
                prl->quaternion = q;
                prl->lienP1 = noeuds[i];
                prl->lienPR1 = R;
                prl->lienP2 = noeuds[i + 1];
                prl->lienPR2 = R;
                prl->lienSec1 = &scm;
                prl->lienSec2 = &scm;
                prl->longueurNaturelle = L;
                poutres.push_back(&append(*liste, std::move(prl)));
            }
        }
    }

    auto separateur = std::make_unique<t_CST_NUL>();
    separateur->source = id;
    append(*liste, std::move(separateur));

    t_CST_RLS* ligne = nullptr;
    if (type != t_modelType::MT_NASTRAN) {
        auto rls = std::make_unique<t_CST_RLS>();
        rls->source = id;
        rls->nomCST = id;
        rls->nSection = -1;
        rls->iSailSystem = iSail;
        if (type == t_modelType::MT_EF)
            rls->PhysicalBeam = physique;
        else
            rls->listePRL = poutres;
        ligne = &append(*liste, std::move(rls));
    }

    if (!glissants.empty()) {
        auto gld = std::make_unique<t_CST_GLD>();
        gld->source = id;
        gld->nomCST = id;
        gld->kgli = params.f_PositionLinkingCoeff;
        gld->alreadyInitialised = true;
        gld->RailRef = ligne;
        gld->listePtsGlissants = glissants;
        append(*liste, std::move(gld));
    }
    return true;
}

} // namespace tv
