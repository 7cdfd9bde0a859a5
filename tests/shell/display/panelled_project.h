// The sample made larger for the display tests: its boat added to itself, and every sail cut
// into panels by seams straight across the root zone of its cutting plan, shown with its panels;
// and what the 3D view shows of such sails.
#pragma once

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "curves/crossings2d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "shell/main_window.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "surface/contour_zone.h"
#include "view/render/viewer_renderer.h"
#include "view/render/visu_skeleton_scene.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tv::test {

// p_seams seams across the zone, evenly spaced along the second axis of its reference plane.
inline void cut_across(t_arbre_zones& p_zone, int p_seams) {
    t_contour_zone* contour = p_zone.Getcontour_zone();
    if (contour == nullptr)
        return;
    const t_liste_vect2& outline = contour->Getpolygone_projete();
    if (outline.GetCount() < 3)
        return;
    float low = outline.Items(0)[1];
    float high = low;
    float left = outline.Items(0)[0];
    for (int32_t i = 1; i < outline.GetCount(); ++i) {
        low = std::min(low, outline.Items(i)[1]);
        high = std::max(high, outline.Items(i)[1]);
        left = std::min(left, outline.Items(i)[0]);
    }
    for (int k = 1; k <= p_seams; ++k) {
        const float y = low + (high - low) * static_cast<float>(k) / static_cast<float>(p_seams + 1);
        t_res_idpoly crossings;
        IntersectLineWithPolyline(outline, {left - 1.0f, y}, {1.0f, 0.0f}, crossings);
        if (crossings.nombre != 2)
            continue;
        p_zone.ajouter_couture(std::make_unique<t_couture>(&p_zone, crossings, 0.0f, t_type_courbe::parabolik,
                                                           kDispoContraintesDefaut, false, true, false, 0));
    }
}

// The sample's boat added to itself p_additions times, each sail cut by p_seams seams, saved
// as p_name in p_temp; its file name.
inline std::string panelled_sample(const TempDir& p_temp, MainWindowOptions p_options, int p_additions,
                                   int p_seams, const std::string& p_name, const std::string& p_sample) {
    RecordingNotifier quiet;
    const std::string project = p_temp.file(p_name);
    p_options.parameters.clear();
    TFormTarvanoProjectViewer window(std::move(p_options));
    window.f_internetConnected = [] { return false; };
    if (window.LoadProjectFile(p_sample, nullptr, false) != kLoadSuccess)
        return {};
    // "Add project" each time.
    for (int i = 0; i < p_additions; ++i)
        window.LoadProjectFile(p_sample, nullptr, false);
    t_bateau* boat = window.GetCurrentBoat();
    for (int32_t i = 0; boat != nullptr && i < boat->Getliste_voiles().GetCount(); ++i) {
        t_VoileSk* sail = boat->Getliste_voiles().get_voileSk(i);
        if (sail == nullptr)
            continue;
        sail->Setvisu_maillage_panneaux(true);
        if (t_plan_de_coupe* plan = sail->GetPlanDeCoupe();
            plan != nullptr && plan->Getarbre_zones() != nullptr)
            cut_across(*plan->Getarbre_zones(), p_seams);
    }
    window.f_saveFileChooser = [&](const std::string&, const std::string&, const std::string&) {
        return project;
    };
    return window.SaveProject() ? project : std::string();
}

// The wire meshes under p_element: a panel is one, a seam one or more.
inline int32_t wires_under(const t_element3D* p_element) {
    const auto* group = dynamic_cast<const t_elt3d_complexe*>(p_element);
    if (group == nullptr)
        return dynamic_cast<const t_3dFilaire*>(p_element) != nullptr ? 1 : 0;
    int32_t count = 0;
    for (int32_t i = 0; i < group->Getelements().GetCount(); ++i)
        count += wires_under(group->Getelements().get_element(i));
    return count;
}

// What the view drew of a sail's cutting plan in its last build: the panels and seam lines of the
// plan's display objects, which the sail's copy in the scene holds.
struct ShownSail {
    int32_t panels = 0;
    int32_t seams = 0;
};
inline ShownSail shown_of(t_VoileSk& p_sail) {
    const t_plan_de_coupe* plan = p_sail.GetPlanDeCoupe();
    if (plan == nullptr)
        return {};
    return {wires_under(plan->f_maillage_panneaux.get()), wires_under(plan->f_maillage_coutures.get())};
}

// The sails the scene draws: their copies, named as the sails' representations.
inline int32_t sails_drawn(VisuSkeletonScene& p_scene) {
    int32_t count = 0;
    const t_liste_elements_3d& elements = p_scene.GetViewer().GetScene().Getelements();
    for (int32_t i = 0; i < elements.GetCount(); ++i)
        if (const t_element3D* copy = elements.get_element(i);
            copy != nullptr && copy->Getidentificateur() == "Voile" && copy->GetaDessiner())
            ++count;
    return count;
}

} // namespace tv::test
