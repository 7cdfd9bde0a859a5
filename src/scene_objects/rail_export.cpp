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

// The quaternion of rot(p_a)^-1 x rot(p_b).
t_vect4 relative_quaternion(t_vect4 p_a, t_vect4 p_b) {
    const t_mat44 inverse = mat44_inverse(quat_to_mat44(p_a));
    return quat_from_mat33(mat44_to_mat33(mat44_multiply(inverse, quat_to_mat44(p_b))),
                           kQuatMethodLargestTerm);
}

// The normal of the section frame at each of at least two points: across the segment that ends
// there (the first one at the first point) and a reference axis, x unless the chord runs along x.
std::vector<t_vect3> track_section_normals(const std::vector<t_vect3>& p_points) {
    t_vect3 V{1, 0, 0};
    float a = vect3_angle(V, vect3_sub(p_points.front(), p_points.back()));
    if (a > std::numbers::pi_v<float> / 2)
        a -= std::numbers::pi_v<float>;
    if (std::fabs(a) < kChordAlongX)
        V = {0, 1, 0};
    std::vector<t_vect3> normales;
    for (size_t i = 0; i < p_points.size(); ++i) {
        const t_vect3 d = i == 0 ? vect3_unit(vect3_sub(p_points[0], p_points[1]))
                                 : vect3_unit(vect3_sub(p_points[i - 1], p_points[i]));
        const t_vect3 e = vect3_unit(vect3_cross(d, V));
        normales.push_back(vect3_unit(vect3_cross(e, d)));
    }
    return normales;
}

// The path of a track's first definition in the model frame: its ends, the points spread on it,
// and its travellers, the last anchors published, with their points.
struct t_RailPath {
    t_vect3 P1{};
    t_vect3 P2{};
    std::vector<t_vect3> points;
    std::vector<std::string> voyageurs;
    std::vector<t_vect3> pointsVoyageurs;
};

// The beams the line element holds: the physical beam (MT_EF) or the beams of the segments.
struct t_RailBeams {
    std::vector<t_CST_PRL*> poutres;
    t_CST_PhysicalBeam* physique = nullptr;
};

// One export of a track.
class t_RailStructureExport {
public:
    t_RailStructureExport(t_Rail& p_rail, t_SuiviModelFile& p_suivi, t_CST_listeObject& p_liste,
                          const t_mat44& p_M)
        : f_rail(p_rail), f_params(p_rail.GetpRail()), f_suivi(p_suivi), f_liste(p_liste),
          f_type(p_suivi.f_modelType), f_id(p_rail.Getidentificateur()), f_M(p_M) {
        TStringList prefixes;
        AddCSTSailPrefixes(prefixes, p_suivi.f_DoubleSkinMainForIQ);
        f_iSail = prefixes.IndexOf(f_params.f_IQ_System);
    }

    // The attachment at the track's start, the end node, the point nodes, the travellers in use,
    // the section and beams, a separator, the line element and the sliding link, in that order.
    void Export(const t_param_ancrage_induit& p_def) {
        const t_RailPath chemin = Path(p_def);
        const CSTAttachment attache =
            GetOrCreateCSTAttachmentPoints(f_rail, f_suivi, f_liste, chemin.P1, "TrackStart", f_iSail);
        const std::vector<t_CST_PT*> noeuds = AppendPointNodes(chemin, attache, IsFixed(attache));
        const ElementRefs glissants = AppendTravellerNodes(chemin, attache);
        const t_RailBeams poutres = AppendBeams(chemin.points, noeuds, attache.rotation);
        auto separateur = std::make_unique<t_CST_NUL>();
        separateur->source = f_id;
        append(f_liste, std::move(separateur));
        t_CST_RLS* ligne = AppendLine(poutres);
        if (!glissants.empty())
            AppendSlidingLink(ligne, glissants);
    }

private:
    std::string Nom(const std::string& p_point) const { return MakeCSTNodeIdent(f_id, p_point, f_type); }
    t_RailPath Path(const t_param_ancrage_induit& p_def);
    // Only an IQ track is fixed: on a fixed position node with no free rotation. A position that
    // is no position node is told and leaves the track free.
    bool IsFixed(const CSTAttachment& p_attache) const;
    // The end node (not in MT_IQ), then one node per spread point: fixed on a fixed track, else
    // hung on the attachment.
    std::vector<t_CST_PT*> AppendPointNodes(const t_RailPath& p_chemin, const CSTAttachment& p_attache,
                                            bool p_fixe);
    // Which travellers some element of the scene hangs on.
    std::vector<bool> UsedTravellers(const t_RailPath& p_chemin) const;
    // A free node for each traveller in use, with in MT_EF its own rotation node and lock.
    ElementRefs AppendTravellerNodes(const t_RailPath& p_chemin, const CSTAttachment& p_attache);
    // The flat nominal section and the segments' beams, oriented across the chord; none for fewer
    // than two points, which give no chord to orient sections by.
    t_RailBeams AppendBeams(const std::vector<t_vect3>& p_points, const std::vector<t_CST_PT*>& p_noeuds,
                            t_CST_PTS* p_rotation);
    t_CST_SCM& AppendSection();
    // The line element bearing the track's name (none in MT_NASTRAN).
    t_CST_RLS* AppendLine(const t_RailBeams& p_poutres);
    void AppendSlidingLink(t_CST_RLS* p_ligne, const ElementRefs& p_glissants);

    t_Rail& f_rail;
    const t_pRail& f_params;
    t_SuiviModelFile& f_suivi;
    t_CST_listeObject& f_liste;
    t_modelType f_type;
    std::string f_id;
    t_mat44 f_M;
    int32_t f_iSail = -1;
};

t_RailPath t_RailStructureExport::Path(const t_param_ancrage_induit& p_def) {
    t_RailPath chemin;
    t_polygone_3d trace;
    BuildInducedAnchorTrack(trace, p_def);
    t_polygone_3d repartis;
    t_Rail::DistributePointsOnTrack(repartis, trace, p_def.nb);
    chemin.P1 = mat44_transform_point(f_M, p_def.PtRail1);
    chemin.P2 = mat44_transform_point(f_M, p_def.PtRail2);
    for (const t_vect3& p : repartis.Elements())
        chemin.points.push_back(mat44_transform_point(f_M, p));

    // The travellers are the last anchors published.
    const TStringList& noms = f_rail.GetNomAncragesInduits();
    const int32_t A = noms.GetCount();
    const t_liste_reels& positions = p_def.GetListeTravelerPosition();
    const int32_t c = positions.GetCount();
    for (int32_t t = 0; t < c; ++t) {
        const int32_t i = A - c + t;
        chemin.voyageurs.push_back(i >= 0 && i < A ? noms[i] : std::string());
        const float distance = std::max(positions.GET_valeur(t), kTravellerMinDistance);
        chemin.pointsVoyageurs.push_back(mat44_transform_point(f_M, trace.PointaDev(distance, false, true)));
    }
    return chemin;
}

bool t_RailStructureExport::IsFixed(const CSTAttachment& p_attache) const {
    if (f_type != t_modelType::MT_IQ)
        return false;
    const t_CST_PTS* R = p_attache.rotation;
    if (const auto* s = dynamic_cast<const t_CST_PTS*>(p_attache.position))
        return s->Liberte == 0 && (R == nullptr || R->Liberte == 0);
    Notice("Please contact support [Track-RefPt-Check]");
    return false;
}

std::vector<t_CST_PT*> t_RailStructureExport::AppendPointNodes(const t_RailPath& p_chemin,
                                                               const CSTAttachment& p_attache, bool p_fixe) {
    t_CST_PTS* R = p_attache.rotation;
    t_element3D* S = p_attache.position;
    if (f_type != t_modelType::MT_IQ)
        append_cst_ptd(f_liste, f_id, Nom("TrackEnd"), S, R, p_chemin.P2, f_iSail, f_type);

    const TStringList& noms = f_rail.GetNomAncragesInduits();
    const int32_t A = noms.GetCount();
    std::vector<t_CST_PT*> noeuds;
    for (size_t k = 0; k < p_chemin.points.size(); ++k) {
        const int32_t i = static_cast<int32_t>(k);
        const std::string nomPoint = Nom(i < A ? noms[i] : std::string());
        if (p_fixe) {
            noeuds.push_back(&append_cst_pts(f_liste, f_id, nomPoint, t_NaturePTS::NPTS_Pos, 0,
                                             p_chemin.points[k], f_iSail));
        } else {
            t_element3D* parent = f_type == t_modelType::MT_IQ ? p_attache.noeud : S;
            noeuds.push_back(
                &append_cst_ptd(f_liste, f_id, nomPoint, parent, R, p_chemin.points[k], f_iSail, f_type));
        }
    }
    return noeuds;
}

std::vector<bool> t_RailStructureExport::UsedTravellers(const t_RailPath& p_chemin) const {
    const size_t c = p_chemin.voyageurs.size();
    std::vector<bool> utilise(c, false);
    t_element3D* scene = f_rail.Getscene();
    if (scene == nullptr)
        return utilise;
    TStringList refs;
    TStringList internes;
    scene->GetRefElementDependants(refs, true, true, nullptr);
    scene->GetRefInterneElementDependants(internes, true, true);
    for (int32_t i = 0; i < refs.GetCount() && i < internes.GetCount(); ++i) {
        if (compare_text_ignore_case(refs[i], f_id) != 0)
            continue;
        for (size_t t = 0; t < c; ++t)
            if (compare_text_ignore_case(internes[i], p_chemin.voyageurs[t]) == 0)
                utilise[t] = true;
    }
    return utilise;
}

ElementRefs t_RailStructureExport::AppendTravellerNodes(const t_RailPath& p_chemin,
                                                        const CSTAttachment& p_attache) {
    const std::vector<bool> utilise = UsedTravellers(p_chemin);
    ElementRefs glissants;
    for (size_t t = 0; t < utilise.size(); ++t) {
        if (!utilise[t])
            continue;
        const std::string& T = p_chemin.voyageurs[t];
        t_CST_PTS* rotation = p_attache.rotation;
        if (f_type == t_modelType::MT_EF)
            rotation =
                &append_cst_pts(f_liste, f_id, Nom(T + "_rot"), t_NaturePTS::NPTS_Rot, 1, {0, 0, 0}, f_iSail);
        t_CST_PTS& voyageur = append_cst_pts(f_liste, f_id, Nom(T), t_NaturePTS::NPTS_Pos, 1,
                                             p_chemin.pointsVoyageurs[t], f_iSail);
        voyageur.lienPAssoc = rotation;
        glissants.push_back(&voyageur);
        if (f_type == t_modelType::MT_EF) {
            auto verrou = std::make_unique<t_CST_LSQ>();
            verrou->source = f_id;
            verrou->nomCST = Nom(T + "_rot");
            verrou->lienPR1 = p_attache.noeud;
            verrou->lienPR2 = &voyageur;
            verrou->typeBlocage = 3;
            verrou->Kpenalisation = f_params.f_RotationLinkingCoeff > 0
                                        ? f_params.f_RotationLinkingCoeff
                                        : static_cast<float>(double(f_suivi.f_BoatLengthFeet) * 1e10 / 30);
            verrou->VecteurLiaison = {0, 0, 0};
            append(f_liste, std::move(verrou));
        }
    }
    return glissants;
}

t_CST_SCM& t_RailStructureExport::AppendSection() {
    auto section = std::make_unique<t_CST_SCM>();
    section->source = f_id;
    section->nomCST = f_id;
    section->EIy = kTrackSectionStiffness;
    section->EIz = kTrackSectionStiffness;
    section->GJ = kTrackSectionStiffness;
    section->Ml = 0;
    section->NbFaces = 2;
    section->liste.Ajouter({-kTrackSectionHalfWidth, 0});
    section->liste.Ajouter({kTrackSectionHalfWidth, 0});
    section->alreadyInitialised = true;
    return append(f_liste, std::move(section));
}

t_RailBeams t_RailStructureExport::AppendBeams(const std::vector<t_vect3>& p_points,
                                               const std::vector<t_CST_PT*>& p_noeuds,
                                               t_CST_PTS* p_rotation) {
    t_RailBeams poutres;
    const size_t n = p_points.size();
    if (n < 2)
        return poutres;
    const std::vector<t_vect3> normales = track_section_normals(p_points);
    t_CST_SCM& scm = AppendSection();

    if (f_type == t_modelType::MT_EF) {
        auto beam = std::make_unique<t_CST_PhysicalBeam>();
        beam->source = f_id;
        beam->nomCST = f_id;
        poutres.physique = &append(f_liste, std::move(beam));
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const t_vect3 segment = vect3_sub(p_points[i], p_points[i + 1]);
        const float L = vect3_length(segment);
        const t_vect3 t = vect3_unit(segment);
        const t_vect3 b = vect3_unit(vect3_cross(t, normales[i]));
        const t_vect3 nn = vect3_unit(vect3_cross(b, t));
        t_vect4 q = quat_from_axes(t, nn, b, kQuatMethodLargestTerm);
        if (f_type == t_modelType::MT_EF) {
            t_vect4 qk{1, 0, 0, 0};
            if (GetCSTPointQuaternion(p_noeuds[i], qk))
                q = relative_quaternion(qk, q);
            t_CST_PhysicalBeam& physique = *poutres.physique;
            if (i == 0)
                physique.listeNodes.push_back(p_noeuds[0]);
            physique.listeNodes.push_back(p_noeuds[i + 1]);
            physique.listeSections.push_back(&scm);
            physique.listeQuaternions.ajouter(q);
            physique.listeLongueursNaturelles.Ajouter(L);
        } else {
            auto prl = std::make_unique<t_CST_PRL>();
            prl->source = f_id;
            prl->nomCST = f_id + "_" + std::to_string(i);
            prl->exporter = f_type != t_modelType::MT_IQ;
            prl->quaternion = q;
            prl->lienP1 = p_noeuds[i];
            prl->lienPR1 = p_rotation;
            prl->lienP2 = p_noeuds[i + 1];
            prl->lienPR2 = p_rotation;
            prl->lienSec1 = &scm;
            prl->lienSec2 = &scm;
            prl->longueurNaturelle = L;
            poutres.poutres.push_back(&append(f_liste, std::move(prl)));
        }
    }
    return poutres;
}

t_CST_RLS* t_RailStructureExport::AppendLine(const t_RailBeams& p_poutres) {
    if (f_type == t_modelType::MT_NASTRAN)
        return nullptr;
    auto rls = std::make_unique<t_CST_RLS>();
    rls->source = f_id;
    rls->nomCST = f_id;
    rls->nSection = -1;
    rls->iSailSystem = f_iSail;
    if (f_type == t_modelType::MT_EF)
        rls->PhysicalBeam = p_poutres.physique;
    else
        rls->listePRL = p_poutres.poutres;
    return &append(f_liste, std::move(rls));
}

void t_RailStructureExport::AppendSlidingLink(t_CST_RLS* p_ligne, const ElementRefs& p_glissants) {
    auto gld = std::make_unique<t_CST_GLD>();
    gld->source = f_id;
    gld->nomCST = f_id;
    gld->kgli = f_params.f_PositionLinkingCoeff;
    gld->alreadyInitialised = true;
    gld->RailRef = p_ligne;
    gld->listePtsGlissants = p_glissants;
    append(f_liste, std::move(gld));
}

} // namespace

bool t_Rail::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pRail->f_IQ_System});
}

bool t_Rail::ExportCSTObjects(const CSTExportContext& p_export) {
    const t_pRail& params = *f_pRail;
    if (params.listeParamsAncragesInduits.GetCount() == 0)
        return true;
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    // GetFrame is the identity for a track with global coordinates.
    const t_mat44 M = mat44_multiply(suivi.f_MatMiseEnPlaceCST, GetFrame(p_export.repere));
    // The path of the first definition only.
    t_RailStructureExport(*this, suivi, *GetCSTList(p_export), M)
        .Export(*params.listeParamsAncragesInduits.get_param_ancrage_induit(0));
    return true;
}

} // namespace tv
