/*
 * Checks two results the sail works out from its plans: the named list of anchor points, and the
 * spreader positions found from measurements. Seams are put straight into the zones of the batten
 * and dressing plans, and the sail then derives names and points in one common order. The anchors
 * are held until they are invalidated, so a change of placement needs that call before the next
 * read.
 */
#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// The seam runs level at height p_y from x = -6 to x = 1, past the sail on both sides. Type and
// eyelet count are set before the move, since the zone owns the seam afterwards.
void add_seam(t_plan_de_coupe& p_plan, float p_y, t_TypeCouture p_type, int16_t p_oeillets = 0) {
    t_arbre_zones& zone = *p_plan.Getarbre_zones();
    auto couture = test::seam_between(zone, {-6, p_y, 0}, {1, p_y, 0});
    couture->SetTypeCouture(p_type);
    couture->SetNbOeilletsRis(p_oeillets);
    zone.ajouter_couture(std::move(couture));
}

TEST(SailAnchors, NamesAndPointsInTheirOrderAndPlacement) {
    const auto sail = test::sail_with_plans();
    add_seam(*sail->GetPlanDeLattes(), 4, t_TypeCouture::H_Batten);
    add_seam(*sail->GetPlanDeLattes(), 8, t_TypeCouture::H_Batten);
    add_seam(*sail->GetPlanHabillage(), 3, t_TypeCouture::H_Ris, 3);
    const TStringList& noms = sail->GetNomAncragesInduits();
    std::vector<std::string> lus;
    for (int32_t i = 0; i < noms.GetCount(); ++i)
        lus.push_back(noms[i]);
    EXPECT_EQ(lus, (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "Batten_1_Start",
                                             "Batten_1_End", "Batten_2_Start", "Batten_2_End", "Reef_1_Start",
                                             "Reef_1_End", "Reef_1_Eyelet_Start", "Reef_1_Eyelet_End",
                                             "Reef_1_Eyelet_Inter_1", "Clew2D"}));
    const t_liste_vect3& points = sail->GetAncragesInduits();
    // Four corners, two ends for each of two battens, two reef ends, three eyelets and Clew2D: 4 +
    // 4 + 2 + 3 + 1 = 14. The eyelets are indices 10 to 12, after the reef's ends at 8 and 9.
    ASSERT_EQ(points.GetCount(), 14);
    EXPECT_EQ(points.get_element(0), test::default_corners().ecoute);
    // The eyelets follow the reef's end, at its height.
    for (int32_t i = 10; i < 13; ++i)
        EXPECT_NEAR(points.get_element(i)[1], 3.0f, 0.05f) << i;

    // Placed as the representation: a new placement gives moved anchors once invalidated.
    sail->SetPositionMaillage_3D_sansLeCalculer(mat44_translation({0, 0, 2}));
    // Index 1 is the tack. It still has its old place because setting the placement alone leaves
    // the held points as they are.
    EXPECT_EQ(sail->GetAncragesInduits().get_element(1), (t_vect3{0, 0, 0}));
    sail->InvaliderAncragesInduits();
    EXPECT_EQ(sail->GetAncragesInduits().get_element(1), (t_vect3{0, 0, 2}));
    EXPECT_TRUE(sail->GetancragesInduitsOk());
}

TEST(SailSpreaders, MeasurementsFindTheirPointOnTheLeech) {
    const auto sail = test::sail_with_plans();
    t_liste_vect3 positions;
    t_liste_vect2 projetees;
    TStringList noms;
    t_liste_indice ris;
    t_liste_reels largeurs;
    sail->GetSpreaderPosFromSpreaderPatchesMeasurements(nullptr, positions, projetees, noms, ris, largeurs);
    EXPECT_EQ(positions.GetCount(), 0); // no measurement

    // The leech point (-5, 6, 0): its distances from the tack and from the luff point at hoist 12.
    const t_vect3 cible{-5, 6, 0};
    t_vect3 u{-4.5f, 12, 0};
    vect3_normalize(u);
    const float x = vect3_distance({0, 0, 0}, cible);
    // The second value is the hoist less the distance to the luff point: about 12 - 5.29 = 6.71,
    // with x about 7.81.
    const float y = 12.0f - vect3_distance(vect3_scale(u, 12.0f), cible);
    t_proprietesVoile& proprietes = sail->GetProprietesVoile();
    proprietes.SetSpreaderPatchesInfos_MaxHoist(12.0f);
    proprietes.GetSpreaderPatchesMeasurements().ajouter({x, y, 0.3f});
    // Radii 100 and 12 - 0 = 12 around centres 12 apart: the second sphere lies wholly inside the
    // first, so this measurement adds no entry to the lists.
    proprietes.GetSpreaderPatchesMeasurements().ajouter({100.0f, 0, 0.3f}); // the spheres do not meet
    sail->GetSpreaderPosFromSpreaderPatchesMeasurements(sail->GetPlanRootZone(0), positions, projetees, noms,
                                                        ris, largeurs);
    ASSERT_EQ(positions.GetCount(), 1);
    EXPECT_NEAR(vect3_distance(positions.get_element(0), cible), 0.0f, 2e-3f);
    EXPECT_EQ(noms[0], "Spreader1");
    EXPECT_EQ(ris.Items(0), -1);
    EXPECT_FLOAT_EQ(largeurs.Items(0), 0.3f);
    EXPECT_EQ(projetees.GetCount(), 1);
}

} // namespace
} // namespace tv
