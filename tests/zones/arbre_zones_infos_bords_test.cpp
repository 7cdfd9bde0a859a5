#include "zone_fixtures.h"

#include "seams/infos_latte.h"
#include "seams/liste_coutures.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::seam_between;

// The flat 4 x 8 rectangle sail from the tack (0, 0) to the peak (4, 8) on a plane mould, and the
// root zone of one of its plans, its corners numbered clew, peak, head, tack; the plan does not
// hold the zone.
struct EdgeSail : test::RectangleSail {
    explicit EdgeSail(int32_t p_typePlan)
        : test::RectangleSail(4, 8, p_typePlan, true),
          zone(test::polygon_zone(&plan, test::rectangle_outline(4, 8))) {}
    ~EdgeSail() { zone.reset(); }
    // A seam of kind p_kind on the line through p_a and p_b, held by the zone.
    t_couture& seam(t_vect3 p_a, t_vect3 p_b, t_TypeCouture p_kind) {
        auto s = seam_between(*zone, p_a, p_b);
        s->SetTypeCouture(p_kind);
        t_couture& r = *s;
        zone->f_coutures->ajouter(std::move(s));
        return r;
    }
    std::unique_ptr<t_arbre_zones> zone;
};

TEST(ZoneEdgeInfos, BattensComeAlongTheFootThenUpTheLeech) {
    EdgeSail s(kTypePlanLattes);
    s.seam({4, 2.5f, 0}, {0, 2.5f, 0}, t_TypeCouture::H_Batten);
    s.seam({3.5f, 0, 0}, {0, 2, 0}, t_TypeCouture::H_FullBatten);
    s.seam({4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Batten);
    s.seam({2, 3, 0}, {2, 5, 0}, t_TypeCouture::H_Slide);
    const t_liste_infosLatte& l = s.zone->ListeInfosLatte();
    ASSERT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.get_InfoLatte(0).indiceElem, 1);
    EXPECT_EQ(l.get_InfoLatte(1).indiceElem, 2);
    EXPECT_EQ(l.get_InfoLatte(2).indiceElem, 0);
    EXPECT_FALSE(l.get_InfoLatte(0).isShortBatten);
    EXPECT_NEAR(l.get_InfoLatte(0).PosBordureOld, 3.5f, 1e-4);
    EXPECT_NEAR(l.get_InfoLatte(0).PosGuindant, 2.0f, 1e-4);

    // The batten square to the luff, 1 above the clew, from the leech to the luff or back.
    const t_infoLatte b = l.get_InfoLatte(1);
    const bool debutSurChute = s.zone->f_coutures->Items(2)->GetPDebut()[0] > 2.0f;
    EXPECT_TRUE(b.isShortBatten);
    EXPECT_NEAR(b.largeur, 0.025f, 1e-6);
    EXPECT_NEAR(debutSurChute ? b.PosChuteDeb : b.PosChuteFin, 1.0f, 1e-4);
    EXPECT_EQ(debutSurChute ? b.PosChuteFin : b.PosChuteDeb, -1.0f);
    EXPECT_NEAR(b.PosChuteGlob, 1.0f, 1e-4);
    EXPECT_NEAR(b.PosGuindant, 1.0f, 1e-4);
    for (float p : {b.PosCorne, b.PosBordureOld, b.PosBordureDeb, b.PosBordureFin})
        EXPECT_EQ(p, -1.0f);
    EXPECT_NEAR(b.AngleGuindant, 90.0f, 0.01f);
    EXPECT_NEAR(b.AngleChute, 90.0f, 0.01f);
    EXPECT_NEAR(b.AngleBordure, debutSurChute ? 180.0f : 0.0f, 0.01f);
    EXPECT_NEAR(b.AngleCorne, debutSurChute ? 180.0f : 0.0f, 0.01f);

    // Slides have their own list; a second read does not fill again.
    EXPECT_EQ(s.zone->ListeInfosSlides().GetCount(), 1);
    const int32_t remplissages = s.zone->f_nbRemplissagesInfosBords;
    s.zone->ListeInfosLatte();
    s.zone->ListeInfosSlides();
    EXPECT_EQ(s.zone->f_nbRemplissagesInfosBords, remplissages);
}

TEST(ZoneEdgeInfos, EachListBelongsToItsPlan) {
    EdgeSail details(kTypePlanHabillage);
    details.seam({4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Batten);
    EXPECT_EQ(details.zone->ListeInfosLatte().GetCount(), 0);
    EdgeSail lattes(kTypePlanLattes);
    lattes.seam({4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Ris);
    EXPECT_EQ(lattes.zone->ListeInfosRis().GetCount(), 0);
}

TEST(ZoneEdgeInfos, ReefsMeasureTheirGeodesicsToTheHead) {
    EdgeSail s(kTypePlanHabillage);
    t_couture& travers = s.seam({0, 4, 0}, {4, 4, 0}, t_TypeCouture::H_Ris);
    travers.SetNbOeilletsRis(5);
    s.seam({3, 0, 0}, {4, 1, 0}, t_TypeCouture::H_Ris);
    const t_liste_infosLatte& l = s.zone->ListeInfosRis();
    ASSERT_EQ(l.GetCount(), 2);
    // The low reef first (its key comes from the leech at 1).
    const t_infoLatte bas = l.get_InfoLatte(0);
    const t_infoLatte haut = l.get_InfoLatte(1);
    EXPECT_EQ(bas.indiceElem, 1);
    EXPECT_EQ(haut.NbOeillet, 5);
    EXPECT_EQ(haut.largeur, -1.0f);
    EXPECT_NEAR(haut.DistGeoReefTackHeadFwd, 4.0f, 0.02f);
    EXPECT_NEAR(haut.DistGeoReefClewHeadFwd, std::hypot(4.0f, 4.0f), 0.02f);
    EXPECT_EQ(bas.DistGeoReefTackHeadFwd, 0.0f);
    EXPECT_GT(bas.DistGeoReefClewHeadFwd, 7.0f);
}

TEST(ZoneEdgeInfos, SeamsAddedOrRemovedShowInTheLists) {
    EdgeSail s(kTypePlanHabillage);
    const auto reef = [&](float p_y) {
        auto c = seam_between(*s.zone, {0, p_y, 0}, {4, p_y, 0});
        c->SetTypeCouture(t_TypeCouture::H_Ris);
        return c;
    };
    s.zone->ajouter_couture(reef(4));
    EXPECT_EQ(s.zone->ListeInfosRis().GetCount(), 1);
    s.zone->ajouter_couture(reef(2));
    EXPECT_EQ(s.zone->ListeInfosRis().GetCount(), 2);
    s.zone->retirer_couture(0, true);
    const t_liste_infosLatte& l = s.zone->ListeInfosRis();
    ASSERT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.get_InfoLatte(0).indiceElem, 0);
}

TEST(ZoneEdgeInfos, TelltalesKeepTheirListOrder) {
    EdgeSail s(kTypePlanHabillage);
    s.seam({4, 3, 0}, {0, 3, 0}, t_TypeCouture::H_Penon);
    s.seam({4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Penon);
    const t_liste_infosLatte& l = s.zone->ListeInfosPenons();
    ASSERT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.get_InfoLatte(0).indiceElem, 0);
    EXPECT_EQ(l.get_InfoLatte(1).indiceElem, 1);
}

} // namespace
} // namespace tv
