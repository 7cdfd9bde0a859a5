// A mainsail cut into panels by seams across its root zone, as a program cuts it: the panel
// display element draws every panel, in order, tiling the zone from the foot to the head; seams
// that cannot be placed are refused with their reason, unless a file held them; and a sail of a
// thousand panels holds in its display elements as many nodes as its panels draw.
#include "panelled_sail_fixture.h"

#include "support/recording_notifier.h"

#include "platform/stream.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "support/stamps.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The panel elements under the display element, in order.
void collect_panels(t_element3D& p_element, std::vector<t_3dFilaire*>& pv_panels) {
    if (auto* complexe = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
        for (int32_t i = 0; i < complexe->Getelements().GetCount(); ++i)
            collect_panels(*complexe->Getelements().get_element(i), pv_panels);
    } else if (auto* wire = dynamic_cast<t_3dFilaire*>(&p_element)) {
        pv_panels.push_back(wire);
    }
}

std::vector<t_3dFilaire*> panels_of(t_plan_de_coupe& p_plan) {
    std::vector<t_3dFilaire*> panels;
    if (t_elt3d_complexe* shown = p_plan.Getmaillage_panneaux())
        collect_panels(*shown, panels);
    return panels;
}

// The heights a panel element draws: those of the nodes its polylines name.
std::pair<float, float> drawn_heights(t_3dFilaire& p_panel) {
    float low = 1e9f;
    float high = -1e9f;
    const t_Mat_entiers& rows = p_panel.GetMailles();
    for (int32_t r = 0; r < rows.GetCount(); ++r)
        for (int32_t node : *rows.Items(r)) {
            low = std::min(low, p_panel.GetNoeuds().Items(node)[1]);
            high = std::max(high, p_panel.GetNoeuds().Items(node)[1]);
        }
    return {low, high};
}

TEST(PanelledSail, SeamsAcrossTheRootZoneGivePanelsThatTileItInOrder) {
    struct Case {
        const char* name;
        // The seams' heights from the outline's lowest to its highest point (0 to 1), or past it.
        float from;
        float to;
        int32_t accepted;
    };
    // 29 seams over the outline's heights; then 29 over heights that run 60 % past its top, 11 of
    // which meet no outline.
    for (const Case& c : {Case{"over the outline", 0.0f, 1.0f, 29}, Case{"past its top", 0.0f, 1.6f, 18}}) {
        SCOPED_TRACE(c.name);
        test::PanelledMainsail sail;
        test::RecordingNotifier notifier;
        const auto [low, high] = sail.projected_heights();
        const std::vector<int32_t> answers =
            sail.add_seams(30, low + (high - low) * c.from, low + (high - low) * c.to);
        ASSERT_EQ(sail.zone().NbCoutures(), c.accepted);
        const int32_t refused = static_cast<int32_t>(std::count(answers.begin(), answers.end(), -1));
        EXPECT_EQ(refused, 29 - c.accepted);
        std::vector<std::string> reasons;
        for (const std::string& log : notifier.logs)
            if (log.rfind("Seam refused", 0) == 0)
                reasons.push_back(log);
        ASSERT_EQ(static_cast<int32_t>(reasons.size()), refused);
        // A line that meets no outline gives no crossing: the seam's ends are not on the outline.
        for (const std::string& reason : reasons)
            EXPECT_TRUE(reason.find("an end lies on no segment of the zone's outline") != std::string::npos ||
                        reason.find("its two ends are one point") != std::string::npos)
                << reason;

        const std::vector<t_3dFilaire*> panels = panels_of(sail.plan);
        ASSERT_EQ(static_cast<int32_t>(panels.size()), c.accepted + 1);
        // From the foot (the tack at 0, the foot's roach a little below) to the head at 10 m, each
        // panel starting where the one before it ends.
        float reached = drawn_heights(*panels.front()).first;
        EXPECT_NEAR(reached, 0.0f, 0.1f);
        for (size_t k = 0; k < panels.size(); ++k) {
            const auto [from, to] = drawn_heights(*panels[k]);
            EXPECT_NEAR(from, reached, 1e-2f) << "panel " << k;
            EXPECT_GT(to, from + 0.01f) << "panel " << k;
            reached = to;
        }
        EXPECT_NEAR(reached, 10.0f, 1e-3f);
    }
}

TEST(PanelledSail, SeamsThatCannotBePlacedAreRefusedWithTheirReason) {
    test::PanelledMainsail sail;
    t_arbre_zones& zone = sail.zone();
    const auto [low, high] = sail.projected_heights();
    const float y = (low + high) / 2;
    auto across = [&](t_vect2 p_a, t_vect2 p_b, int32_t p_ip1, int32_t p_ip2) {
        t_res_idpoly ends;
        ends.point = {p_a, p_b};
        ends.indice = {p_ip1, p_ip2};
        ends.nombre = 2;
        ends.inter_Ok = true;
        return std::make_unique<t_couture>(&zone, ends, 0.0f, t_type_courbe::parabolik,
                                           kDispoContraintesDefaut, false, true, false, 0);
    };
    const int32_t segments = zone.Getcontour_zone()->Getpolygone_projete().GetCount() - 1;
    EXPECT_EQ(zone.RaisonCoutureNonPlacable(*across({1, y}, {-1, y}, 0, -1)),
              "an end lies on no segment of the zone's outline (outline segment -1 of " +
                  std::to_string(segments) + ")");
    EXPECT_EQ(zone.RaisonCoutureNonPlacable(*across({1, y}, {1, y}, 3, 300)), "its two ends are one point");

    test::RecordingNotifier notifier;
    auto refused = across({1, y}, {-1, y}, -1, -1);
    t_couture* kept = refused.get();
    EXPECT_EQ(zone.ajouter_couture(std::move(refused)), -1);
    EXPECT_EQ(zone.NbCoutures(), 0);
    ASSERT_FALSE(notifier.logs.empty());
    EXPECT_EQ(notifier.logs.back().rfind("Seam refused: an end lies on no segment", 0), 0u)
        << notifier.logs.back();
    // What the caller still points at is a seam, which it can take back.
    EXPECT_EQ(kept->Getip1(), -1);
    std::unique_ptr<t_couture> back = zone.retirer_couture(kept, false);
    EXPECT_EQ(back.get(), kept);
    EXPECT_EQ(zone.retirer_couture(kept, true), nullptr);
}

// The root zone's record, and a zone read from one.
std::vector<uint8_t> record_of(t_arbre_zones& p_zone) {
    TMemoryStream s;
    p_zone.EcrireZoneToStream(s, test::stamp_of("03052024"), false, nullptr, nullptr);
    return s.Bytes();
}

void read_record(t_arbre_zones& p_zone, const std::vector<uint8_t>& p_record) {
    TMemoryStream s;
    s.WriteBuffer(p_record.data(), static_cast<int64_t>(p_record.size()));
    s.SetPosition(0);
    p_zone.LireZoneFromStream(s, test::stamp_of("03052024"), nullptr, true, false, true);
    ASSERT_EQ(s.GetPosition(), s.GetSize());
}

// The panels' outlines, in order.
std::vector<std::vector<t_vect2>> panel_outlines(t_arbre_zones& p_zone) {
    std::vector<std::vector<t_vect2>> outlines;
    for (int32_t k = 0; k < p_zone.GetNbPanneaux(); ++k) {
        const t_polygone_2d& outline = p_zone.get_contour_interne(k);
        outlines.emplace_back(outline.Elements().begin(), outline.Elements().end());
    }
    return outlines;
}

// A designer's file can hold a seam whose end names no corner (written by a zone that measured
// none): reading places that end on no outline segment. Such a seam is kept where reading puts it
// with the panels the zone makes of it, said once, and saved as it was read: dropped by the zone,
// it was missing from the next save.
TEST(PanelledSail, AStoredSeamItsZoneCannotPlaceIsKeptSaidAndSavedAsRead) {
    std::vector<uint8_t> record;
    {
        test::PanelledMainsail written;
        const auto [low, high] = written.projected_heights();
        written.add_seams(5, low, high);
        record = record_of(written.zone());
        ASSERT_TRUE(test::name_no_corner_before_start(record, *written.zone().get_couture(1),
                                                      test::stamp_of("03052024")));
    }

    test::PanelledMainsail first;
    test::RecordingNotifier notifier;
    read_record(first.zone(), record);
    ASSERT_EQ(first.zone().NbCoutures(), 4);
    EXPECT_EQ(first.zone().get_couture(1)->Getip1(), -1);
    EXPECT_EQ(first.zone().GetNbPanneaux(), 5);
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_NE(notifier.notices[0].find("cannot place on its outline"), std::string::npos)
        << notifier.notices[0];
    EXPECT_NE(notifier.notices[0].find("[Seam 2] an end lies on no segment of the zone's outline"),
              std::string::npos)
        << notifier.notices[0];
    const std::vector<std::vector<t_vect2>> panels = panel_outlines(first.zone());
    EXPECT_EQ(static_cast<int32_t>(panels_of(first.plan).size()), 5);

    const std::vector<uint8_t> saved = record_of(first.zone());
    EXPECT_EQ(saved, record);
    test::PanelledMainsail second;
    read_record(second.zone(), saved);
    ASSERT_EQ(second.zone().NbCoutures(), 4);
    EXPECT_EQ(panel_outlines(second.zone()), panels);
    EXPECT_EQ(record_of(second.zone()), saved);
}

TEST(PanelledSail, AThousandPanelsHoldTheNodesTheyDraw) {
    constexpr int32_t kPanels = 1000;
    test::PanelledMainsail sail;
    const auto [low, high] = sail.projected_heights();
    sail.add_seams(kPanels, low, high);
    const std::vector<t_3dFilaire*> panels = panels_of(sail.plan);
    ASSERT_EQ(static_cast<int32_t>(panels.size()), kPanels);
    // Each panel holds its two seam rows' nodes and its ends' (no other panel's): the display holds
    // as many nodes as the panels draw, in proportion to the panels.
    int64_t nodes = 0;
    for (t_3dFilaire* panel : panels) {
        int32_t drawn = 0;
        for (int32_t r = 0; r < panel->GetMailles().GetCount(); ++r)
            drawn += panel->GetMailles().Items(r)->GetCount();
        EXPECT_LE(panel->GetNoeuds().GetCount(), drawn);
        nodes += panel->GetNoeuds().GetCount();
    }
    const int32_t perPanel = panels.front()->GetNoeuds().GetCount();
    EXPECT_LE(nodes, int64_t{2} * perPanel * kPanels);
    EXPECT_NEAR(drawn_heights(*panels.back()).second, 10.0f, 1e-3f);
}

} // namespace
} // namespace tv
