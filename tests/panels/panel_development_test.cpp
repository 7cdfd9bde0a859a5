#include "panels/panel_driver.h"

#include "panel_fixtures.h"
#include "support/recording_notifier.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/tolerances.h"
#include "platform/exceptions.h"
#include "seams/couture.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// A 3 x 8 zone of the flat sail cut at the heights 3.5 and 6 into panels of 2.5, 2.5 and 3.
struct BandedZone {
    BandedZone() : flat({{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}}) {
        zone().SetidentificateurZone("D1");
        for (const float y : {3.5f, 6.0f})
            zone().ajouter_couture(test::seam_between(zone(), {-5, y, 0}, {0, y, 0}));
    }
    t_arbre_zones& zone() { return flat.zone(); }

    // Panel p_i developed with the outlines asked for or not.
    std::unique_ptr<t_ImageBase> Develop(int32_t p_i, bool p_outlines, std::unique_ptr<t_polygone_2d>* p_dev,
                                         std::unique_ptr<t_polygone_3d>* p_dev3D) {
        return zone().PanneauDeveloppe(p_i, p_dev, p_dev3D, p_outlines, false, false, false, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, false, nullptr, kSeamEndCornerAngle, false,
                                       false, t_forcageElementsInternes{}, false, false, false);
    }

    test::FlatSailZone flat;
};

TEST(PanelDevelopment, EachPanelDevelopsToItsOwnArea) {
    BandedZone z;
    test::RecordingNotifier notifier;
    const float areas[] = {7.5f, 7.5f, 9.0f};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<t_polygone_2d> dev;
        std::unique_ptr<t_polygone_3d> dev3D;
        const std::unique_ptr<t_ImageBase> panel = z.Develop(i, true, &dev, &dev3D);
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->CalcSurface(), areas[i], areas[i] * 1e-4f);
        ASSERT_NE(dev, nullptr);
        ASSERT_NE(dev3D, nullptr);
        EXPECT_EQ(dev->GetCount(), dev3D->GetCount());
    }
    // Without the outlines asked for, none come back, even over earlier ones.
    auto dev = std::make_unique<t_polygone_2d>();
    auto dev3D = std::make_unique<t_polygone_3d>();
    EXPECT_NE(z.Develop(1, false, &dev, &dev3D), nullptr);
    EXPECT_EQ(dev, nullptr);
    EXPECT_EQ(dev3D, nullptr);
    EXPECT_TRUE(notifier.messages.empty());

    // A panel the zone does not have gives none.
    EXPECT_EQ(z.Develop(3, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kNoDevelopedPanelMessage});
}

TEST(PanelDevelopment, StripBetweenTheSeamsOrWhatStandsForThem) {
    BandedZone z;
    test::RecordingNotifier notifier;
    // Between the two seams: 3 by 2.5.
    std::unique_ptr<t_ImageBase> middle = z.zone().PanneauDeveloppeSelonCoutures(1, false, nullptr, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_NEAR(middle->CalcSurface(), 7.5f, 7.5f * 1e-4f);
    // Above the last seam, a polyline along the top of the zone stands for the missing seam.
    t_polygone_3d top;
    const t_polygone_3d& seam = z.zone().get_couture(1)->Getpolygone3d();
    top.ajouter({seam.premier()[0], 9, 0});
    top.ajouter({seam.dernier()[0], 9, 0});
    std::unique_ptr<t_ImageBase> last = z.zone().PanneauDeveloppeSelonCoutures(2, false, nullptr, &top);
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->CalcSurface(), 9.0f, 9.0f * 1e-4f);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST(PanelDevelopment, WidthsByMode) {
    BandedZone z;
    test::RecordingNotifier notifier;
    EXPECT_NEAR(z.zone().LargeurPanneau(1, nullptr, kLargeurMax, ""), std::hypot(3.0f, 2.5f), 1e-3f);
    EXPECT_EQ(z.zone().LargeurPanneau(1, nullptr, 3, ""), 0.0f);
    // A drawing asked for under a folder: only the file's name is ever used.
    (void)z.zone().LargeurPanneau(1, nullptr, kLargeurMax, "/tmp/elsewhere/width.dxf");
    ASSERT_EQ(notifier.logs.size(), 1u);
    EXPECT_NE(notifier.logs[0].find("width.dxf"), std::string::npos);
    EXPECT_EQ(notifier.logs[0].find("elsewhere"), std::string::npos);
    EXPECT_TRUE(notifier.messages.empty());
    // A panel that does not develop has no width: its caller hears of it.
    try {
        (void)z.zone().LargeurPanneau(5, nullptr, kLargeurMax, "");
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), kNoDevelopedPanelMessage);
    }
}

TEST(PanelDevelopment, StrapsOfAStringsPlanDevelopOneByOne) {
    test::FlatSail sail;
    t_plan_de_coupe plan(&sail, kPlanKindFibres);
    auto zone = test::polygon_zone(&plan, {{-4, 1, 0}, {-1, 1, 0}, {-1, 9, 0}, {-4, 9, 0}});
    for (const float y : {3.0f, 6.0f}) {
        auto strap = test::seam_between(*zone, {-5, y, 0}, {0, y, 0});
        strap->SetTypeCouture(t_TypeCouture::H_Sangle);
        strap->Setrecouvrement(0.2f);
        zone->ajouter_couture(std::move(strap));
    }
    test::RecordingNotifier notifier;
    t_demandePanneauDeveloppe demande;
    demande.p_indicePanneau = 1;
    std::unique_ptr<t_ImageBase> strap = zone->DevelopperPanneau(demande);
    ASSERT_NE(strap, nullptr);
    EXPECT_NEAR(strap->CalcSurface(), 3.0f * 0.2f, 1e-3f);
    demande.p_indicePanneau = 2;
    EXPECT_EQ(zone->DevelopperPanneau(demande), nullptr);
    EXPECT_EQ(notifier.messages, std::vector<std::string>{kNoDevelopedPanelMessage});
}

} // namespace
} // namespace tv
