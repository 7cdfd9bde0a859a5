// A sail fitted on a rig positioning is detached from it before its corners move, and only then.
#include "adjust_sails.h"
#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_cordes.h"
#include "measurement/sail_geometry_adjuster.h"
#include "platform/string_list.h"
#include "scene/element_kinds.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

// Fits one sail at triangle 0 of a boat built from three rig lines, gives the adjuster a single
// adjustment and asks it to prepare the sail. A detached sail has its indiceTriBateau set to -1
// and the interface callback told once; otherwise the index stays 0 and the callback is silent.
// Mode 1 with no attachments detaches, while mode 0, or mode 1 with attachments 1, leaves the
// fitting alone.
TEST(SailAdjusterOnBoat, DetachedOnlyForCornerChangesOutsideAttachments) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    struct DetachCase {
        int32_t mode;
        int32_t attachments;
        bool detached;
    };
    const DetachCase cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
    for (const DetachCase& c : cases) {
        // Mode and attachments read as two digits: 10, 0 and 11 for the three cases.
        SCOPED_TRACE(c.mode * 10 + c.attachments);
        test::RecordingNotifier notifier;
        t_bateau boat;
        TStringList rig;
        for (const char* line : {"[GEOMAIN4", "nom=M4", "]"})
            rig.Add(line);
        boat.InitialiserWithStringList(&rig, "Rig", "", false, false);
        // The index expected to stay 0 below needs a triangle at that place, so the test stops
        // here if the rig lines gave none.
        ASSERT_EQ(boat.Getliste_triangu().GetCount(), 1);
        boat.AjouterVoile(std::make_unique<t_elt_listeVoiles>(
            test::adjust_sail({test::adjust_head_board_corners()}),
            std::make_unique<t_tri_Cordes>(std::make_unique<t_ptri_cordes>()), 0, "", c.attachments, 0, 1));
        t_elt_listeVoiles& entry = *boat.Getliste_voiles().get_element(0);

        SailGeometryAdjuster adjuster;
        adjuster.SetBoatAndSail(&boat, entry.VoileSk.get());
        int32_t told = 0;
        adjuster.SetOnAdapteInterfaceSailSelected([&] { ++told; });
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_mode = c.mode;
        adjuster.GetMRulesAjustementList().ajouter(std::move(a));
        adjuster.PrepareSailIfAlreadyAssociatedToAGeometry();
        EXPECT_EQ(entry.indiceTriBateau, c.detached ? -1 : 0);
        EXPECT_EQ(told, c.detached ? 1 : 0);
    }
}

} // namespace
} // namespace tv
