// The sample made larger for the display tests: its boat added to itself, and every sail cut
// into panels by seams straight across the root zone of its cutting plan, shown with its panels.
#pragma once

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "curves/crossings2d.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "shell/main_window.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "surface/contour_zone.h"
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

} // namespace tv::test
