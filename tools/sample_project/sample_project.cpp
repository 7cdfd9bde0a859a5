#include "sample_project/sample_project.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/proprietes_voile.h"
#include "boat/sail/voile_sk.h"
#include "curves/courbe_parabolik.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "surface/profil.h"
#include "surface/skeleton.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tv {

namespace {

// The stamp the sample is written with: the newest this program writes.
constexpr t_chaine8 kSampleStamp{'0', '3', '0', '5', '2', '0', '2', '4', '\0'};
// The sails' production sheet date, which a new sail takes from the clock: 6 May 2024, so that the
// file is the same whenever it is written.
constexpr double kSheetDate = 45418.0;

// The rig in boat coordinates: x forward, y up, z across, the origin at the forestay's tack on
// the deck. The mast support carries the luffs: the mainsail's tack at the boom, 0.9 m up the
// mast's aft face, the genoa's tack at the bow and its head on the mast's front face. Its own
// mast tube is not drawn: the spar element "MAST" stands in the same place.
constexpr const char* kRigLines[] = {
    "[ANCRAGE",
    "nom=BOW",
    "position=(0,0,0)",
    "]",
    "[ANCRAGE",
    "nom=STERN",
    "position=(-9.6,0,0)",
    "]",
    "[ANCRAGE",
    "nom=CHAINPLATE_S",
    "position=(-4.2,0,1.05)",
    "]",
    "[ANCRAGE",
    "nom=CHAINPLATE_P",
    "position=(-4.2,0,-1.05)",
    "]",
    "[MAT",
    "nom=MAST",
    "couleur=(70,70,80,255)",
    "position=(-4.06,0,0)",
    "sections=(0.06,0.04,0)(0.06,0.04,11)",
    "ancragesinduits=(SPREADERS,0,0,6)(FORESTAY,0.06,0,9.6)(SHROUDS,0,0,10.6)(MASTHEAD,0,0,11)",
    "]",
    "[MAT",
    "nom=BOOM",
    "couleur=(70,70,80,255)",
    "position=(-4.12,0.9,0)",
    "angles=(0,0,90)",
    "sections=(0.05,0.03,0)(0.05,0.03,3.9)",
    "]",
    "[BDF",
    "nom=SPREADERS",
    "couleur=(70,70,80,255)",
    "description=(0.95,0.035,0.012,0.025,0.008,8,0.04,0,0,0,MAST,SPREADERS)",
    "]",
    "[CABLE",
    "nom=FORESTAY",
    "description=(BOW, MAST, , FORESTAY, 0, 0, 1, 0,0,0,0,0,0,0,0.012)",
    "]",
    "[CABLE",
    "nom=BACKSTAY",
    "description=(STERN, MAST, , MASTHEAD, 0, 0, 1, 0,0,0,0,0,0,0,0.01)",
    "]",
    "[CABLE",
    "nom=SHROUD_S",
    "description=(CHAINPLATE_S, MAST, , SHROUDS, 1, SPREADERS, ANC_0, 0, 1, 0,0,0,0,0,0,0,0.01)",
    "]",
    "[CABLE",
    "nom=SHROUD_P",
    "description=(CHAINPLATE_P, MAST, , SHROUDS, 1, SPREADERS, ANC_1, 0, 1, 0,0,0,0,0,0,0,0.01)",
    "]",
    "[GEOCOMBINATION",
    "nom=SUPPORT",
    "description=(0,4,0.9,0,0.12,0.12,10,0,0.5,0.1)",
    "]",
    "[GEOCHORD",
    "nom=MAIN",
    "description=(10,10.6,3.6,0.15,0,0,0,SUPPORT,MAINSAIL,0,0,0,0,0,1)",
    "]",
    "[GEOCHORD",
    "nom=GENOA",
    "description=(10.4,9.7,4.6,0.03,0,0,0,SUPPORT,GENOA,0,0,0,0,0,1)",
    "]",
};

struct SailSpec {
    const char* name;
    const char* positioning;
    t_triangle corners;
    // Edge roach (outwards) of the leech and the foot, as a fraction of the edge.
    float leech;
    float foot;
    std::array<float, 3> depths;
};

// A sail's own frame: the tack at the origin, the luff up y, the sail on the -x side.
t_triangle sail_corners(float p_luff, float p_foot, float p_footAngleDeg, float p_headLength) {
    const float angle = p_footAngleDeg * std::numbers::pi_v<float> / 180.0f;
    t_triangle t;
    t.amure = {0, 0, 0};
    t.drisse = {0, p_luff, 0};
    t.corne = {-p_headLength, p_luff, 0};
    t.ecoute = {-p_foot * std::sin(angle), p_foot * std::cos(angle), 0};
    return t;
}

std::unique_ptr<t_courbe_parabolik> edge_law(t_vect3 p1, t_vect3 p2, t_vect3 p_dir, float p_depth) {
    auto law = std::make_unique<t_courbe_parabolik>(p1, p2, vect3_scale(p_dir, vect3_distance(p1, p2)));
    law->SetVa(p_depth);
    return law;
}

// The in-plane direction square to the edge a -> b, on its right-hand side seen from +z.
t_vect3 square_to(t_vect3 a, t_vect3 b) {
    t_vect3 v = vect3_cross({0, 0, 1}, vect3_sub(a, b));
    vect3_normalize(v);
    return v;
}

std::unique_ptr<t_VoileSk> make_sail(const SailSpec& p_spec) {
    auto sail = std::make_unique<t_VoileSk>();
    const t_triangle& t = p_spec.corners;
    const t_vect3 across{0, 0, 1};
    t_skeleton::LoisContour laws;
    laws[t_skeleton::kChuteRond] = edge_law(t.ecoute, t.corne, square_to(t.ecoute, t.corne), p_spec.leech);
    laws[t_skeleton::kChuteDevers] = edge_law(t.ecoute, t.corne, across, 0);
    laws[t_skeleton::kCorneRond] = edge_law(t.drisse, t.corne, square_to(t.drisse, t.corne), 0);
    laws[t_skeleton::kCorneDevers] = edge_law(t.drisse, t.corne, across, 0);
    laws[t_skeleton::kGuindantRond] = edge_law(t.amure, t.drisse, square_to(t.amure, t.drisse), 0);
    laws[t_skeleton::kGuindantDevers] = edge_law(t.amure, t.drisse, across, 0);
    laws[t_skeleton::kBordureRond] = edge_law(t.amure, t.ecoute, square_to(t.amure, t.ecoute), p_spec.foot);
    laws[t_skeleton::kBordureDevers] = edge_law(t.amure, t.ecoute, across, 0);
    auto sections = std::make_unique<t_Sections>();
    for (int32_t i = 0; i < 3; ++i) {
        const float height = 0.25f * static_cast<float>(i + 1);
        auto section = std::make_unique<t_Profil>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
        section->SethauteurGu(height);
        section->SethauteurCh(height);
        section->SetVa(p_spec.depths[static_cast<size_t>(i)]);
        sections->InsererProfil(i, std::move(section));
    }
    auto skeleton = t_skeleton::Assembler(sail.get(), t, std::move(laws), std::move(sections));
    skeleton->SetAjouteProfilesInduits(true);
    skeleton->calculerSectionsInduites();
    sail->Setskeleton(std::move(skeleton));
    sail->Setidentificateur(p_spec.name);
    sail->GetProprietesVoile().SetFabSheet_Date(kSheetDate);
    sail->invaliderVSk(false, false);
    sail->InitPlans();
    return sail;
}

} // namespace

std::unique_ptr<t_TarvanoViewerProject> make_sample_project() {
    const SailSpec sails[] = {
        {"Main", "MAIN", sail_corners(10.0f, 3.6f, 90.0f, 0.15f), 0.03f, 0.02f, {0.08f, 0.10f, 0.09f}},
        {"Genoa", "GENOA", sail_corners(10.4f, 4.6f, 68.0f, 0.03f), 0.0f, 0.03f, {0.08f, 0.10f, 0.09f}},
    };

    auto project = std::make_unique<t_TarvanoViewerProject>();
    project->f_comment = kSampleProjectComment;
    // The boat seen from its starboard bow, a little from above.
    project->f_viewPoint.modeProjection = t_modeProjection::MPPerspective;
    project->f_viewPoint.posOeil = {2.0f, 8.0f, 18.0f};
    project->f_viewPoint.posVisee = {-4.8f, 5.3f, 0.0f};
    project->f_viewPoint.posHaut = {0.0f, 1.0f, 0.0f};
    project->f_viewPoint.largeurChampOrtho = 14.0f;
    project->f_viewPoint.anglePerspectiveY = 45.0f;
    project->f_viewPointStored = 1;
    project->f_applyViewPoint = 1;
    // Its rig elements may be moved from the rig structure panel.
    project->f_allowRigEdition = 1;
    project->f_boats.ajouter(std::make_unique<t_bateau>());
    t_bateau& boat = *project->f_boats.get_bateau(0);
    TStringList rig;
    for (const char* line : kRigLines)
        rig.Add(line);
    boat.InitialiserWithStringList(&rig, "Rig", "", false, false);

    for (const SailSpec& spec : sails) {
        // The boat's positioning takes the sail's own chords, so the sail keeps its shape there.
        auto* positioning =
            dynamic_cast<t_tri_Cordes*>(boat.Getrig().trouve_element(spec.positioning, false));
        if (positioning == nullptr)
            throw std::logic_error(std::string("sample rig without the positioning ") + spec.positioning);
        positioning->Adapte(spec.corners);

        std::unique_ptr<t_VoileSk> sail = make_sail(spec);
        auto nativeParams = std::make_unique<t_ptri_cordes>();
        nativeParams->nom = "Native";
        nativeParams->f_Symmetrique = sail->Getskeleton()->GetSymetrique();
        auto native = std::make_unique<t_tri_Cordes>(std::move(nativeParams));
        native->reassigne_scene(&boat.Getrig());
        native->Adapte(spec.corners);
        native->initPosition();
        int32_t index = -1;
        for (int32_t i = 0; i < boat.Getliste_triangu().GetCount(); ++i)
            if (boat.Getliste_triangu().get_element(i) == positioning)
                index = i;
        const int32_t entry = boat.AjouterVoile(
            std::make_unique<t_elt_listeVoiles>(std::move(sail), std::move(native), index, "", 0, 0, 0));
        boat.AjusterVoileSurTriangu(entry, true, true, true, false);
    }
    return project;
}

void write_sample_project(const std::string& p_fileName) {
    make_sample_project()->SaveToFile(p_fileName, kSampleStamp, false, "03052024");
}

} // namespace tv
