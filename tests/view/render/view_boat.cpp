/*
 * Builds a boat with two fitted sails and puts it into a view scene. The rig is read from text
 * lines first, because each sail is then added and at once fitted by its index, 0 for the main and
 * 1 for the genoa. The showing step takes that boat by reference, binds it, makes the main sail
 * current, and only then rebuilds and reframes.
 */
#include "view/render/view_boat.h"

#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/voile_sk_fixtures.h"
#include "platform/string_list.h"
#include "scene/element_kinds.h"

namespace tv::test {

ViewBoat view_boat() {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    ViewBoat result;
    result.boat = std::make_unique<t_bateau>();
    TStringList rig;
    for (const char* line :
         {"[GEOCOMBINATION", "nom=SUP", "description=(0.02,3,1,1,0.04,0.03,7,0.01,0.4,0.2)", "]", "[GEOCHORD",
          "nom=GV", "description=(6,5.6,2.2,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]", "[GEOCHORD", "nom=GE",
          "description=(6.5,6.2,3,0.01,0,0,0,SUP,GENOA,0,0,0,0,0,1)", "]"})
        rig.Add(line);
    result.boat->InitialiserWithStringList(&rig, "Rig", "", false, false);
    const char* names[2]{"Main", "Genoa"};
    for (int32_t i = 0; i < 2; ++i) {
        std::unique_ptr<t_VoileSk> sail = sail_with_plans();
        sail->Setidentificateur(names[i]);
        result.boat->AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            std::move(sail), std::make_unique<t_tri_Cordes>(nullptr), i, "", 0, 0, 0));
        result.boat->AjusterVoileSurTriangu(i, true, true, true, false);
    }
    // These plain pointers refer to sails held by the boat, so they must not be used once the boat
    // is gone.
    result.main = result.boat->Getliste_voiles().get_voileSk(0);
    result.genoa = result.boat->Getliste_voiles().get_voileSk(1);
    return result;
}

void show_boat_picture(VisuSkeletonScene& p_scene, ViewBoat& p_boat) {
    p_scene.SetCurrentBoat(p_boat.boat.get());
    p_scene.f_noReframe = true;
    p_scene.SetCurrentSail(p_boat.main);
    p_scene.ApplyViewSettings(false, false);
    p_scene.RebuildScene();
    p_scene.ReframeOnSailOrRig(false, true);
}

} // namespace tv::test
