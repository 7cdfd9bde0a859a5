/*
 * Tests links that make a control point of one curve follow a control point of another. LinkedSeam
 * stores a link by the name of its reference, ordre shows the sequence in which the zone resolves
 * the links, and AjusterShapeCurvesAvecLienCourbes moves the points. The sequence matters because
 * a curve may be both moved and referred to. References can also name a batten, which is then
 * looked up in the sail's battens plan.
 */
#include "zone_fixtures.h"

#include "curves/courbe.h"
#include "seams/couture_points_controle.h"
#include "seams/liste_coutures.h"
#include "seams/seam_records.h"
#include "surface/skeleton.h"
#include "zones/lien_points_courbes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using test::square_zone;

// A seam whose links to other curves the tests set.
class LinkedSeam : public t_couture {
public:
    using t_couture::t_couture;
    // The list is created with the first link. Just the name is stored here, so a seam can be
    // linked to one that is added to the zone later.
    void lier(const std::string& p_reference, int32_t p_pointABouger, int32_t p_pointRef) {
        if (!f_ListeLienPointCourbeExterne)
            f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
        auto lien = std::make_unique<t_LienPointCourbeExterne>();
        lien->f_CurveIdRef = p_reference;
        lien->f_PointIdToMove = p_pointABouger;
        lien->f_PointIdRef = p_pointRef;
        f_ListeLienPointCourbeExterne->ajouter(std::move(lien));
    }
};

// A seam named p_id across the zone at plane height p_y, from the right edge to the left one, held
// by the zone.
LinkedSeam& seam(t_arbre_zones& p_zone, const std::string& p_id, float p_y,
                 t_TypeCouture p_kind = t_TypeCouture::H_Null) {
    // The horizontal line meets the outline on its left and right edges, and these crossings
    // become the seam's ends. They depend on the outline, so the zone must have its contour by
    // now.
    t_res_idpoly crossings;
    IntersectLineWithPolyline(p_zone.Getcontour_zone()->Getpolygone_projete(), {0.0f, p_y}, {-1.0f, 0.0f},
                              crossings);
    auto s = std::make_unique<LinkedSeam>(&p_zone, crossings, 0.0f, t_type_courbe::parabolik,
                                          kDispoContraintesDefaut, false, true, true, 0);
    s->SetCurveID(p_id);
    s->SetTypeCouture(p_kind);
    // Taken before the move: the zone's list then owns the seam, but the object stays where it is
    // and the reference remains valid.
    LinkedSeam& r = *s;
    p_zone.f_coutures->ajouter(std::move(s));
    return r;
}

// The (moved, reference) identifiers of the ordered links.
std::vector<std::pair<std::string, std::string>> ordre(t_arbre_zones& p_zone) {
    t_ListeLienPointsCourbes liens;
    // An empty link is already in the list. The expected orders hold no such entry, so the
    // construction has to clear the list first.
    liens.ajouter(std::make_unique<t_LienPointsCourbes>());
    p_zone.ConstruireLiensCourbesOrdonnes(liens, false);
    std::vector<std::pair<std::string, std::string>> r;
    for (int32_t i = 0; i < liens.GetCount(); ++i)
        r.emplace_back(liens.get_element(i)->f_CurveToMove->GetCurveID(),
                       liens.get_element(i)->f_CurveRef->GetCurveID());
    return r;
}

using Ordre = std::vector<std::pair<std::string, std::string>>;

// A follows B and B follows C, so B must move before A; otherwise A would copy a point of B that
// is about to change. The link of C names no curve and gives no pair.
TEST(ZoneCurveLinks, ReferencesMoveFirstAndUnknownOnesAreDropped) {
    auto zone = square_zone(nullptr);
    seam(*zone, "A", -1.0f).lier("B", 1, 1);
    seam(*zone, "B", 0.0f).lier("C", 1, 1);
    seam(*zone, "C", 1.0f).lier("Nowhere", 1, 1);
    EXPECT_EQ(ordre(*zone), (Ordre{{"B", "C"}, {"A", "B"}}));

    // Two curves linked to each other: both links, the later-listed first.
    auto cycle = square_zone(nullptr);
    // No order can satisfy both links of a cycle, so the test fixes one: the link of E, listed
    // second, comes before that of D.
    seam(*cycle, "D", -1.0f).lier("E", 1, 1);
    seam(*cycle, "E", 1.0f).lier("D", 1, 1);
    EXPECT_EQ(ordre(*cycle), (Ordre{{"E", "D"}, {"D", "E"}}));
}

TEST(ZoneCurveLinks, TheLinkedPointTakesTheReferencePoint) {
    auto zone = square_zone(nullptr);
    LinkedSeam& a = seam(*zone, "A", -1.0f);
    LinkedSeam& b = seam(*zone, "B", 0.5f);
    // Moves the reference point away from where the seam put it, so A can reach (0.3, 1.2) through
    // the link alone.
    b.Getcourbe()->set_point_controle(kPointControleMilieu, {0.3f, 1.2f});
    a.lier("B", kPointControleMilieu, kPointControleMilieu);
    zone->AjusterShapeCurvesAvecLienCourbes(false, zone->Getcontour(), false);
    const t_vect2 p = a.Getcourbe()->get_point_controle(kPointControleMilieu);
    EXPECT_NEAR(p[0], 0.3f, 1e-5);
    EXPECT_NEAR(p[1], 1.2f, 1e-5);
    // Only the zone seam's links: nothing moves.
    LinkedSeam& c = seam(*zone, "C", 1.5f);
    c.lier("B", kPointControleMilieu, kPointControleMilieu);
    const t_vect2 avant = c.Getcourbe()->get_point_controle(kPointControleMilieu);
    // The last argument limits the work to the zone seam's links. C belongs to the ordinary seams,
    // so its point must be exactly the same as before.
    zone->AjusterShapeCurvesAvecLienCourbes(false, zone->Getcontour(), true);
    EXPECT_EQ(c.Getcourbe()->get_point_controle(kPointControleMilieu), avant);
}

// A sail whose battens plan's root zone the test gives.
class BattensSail : public test::TestSail {
public:
    BattensSail() { test::lay_flat(*this, 4, 4); }
    ~BattensSail() override { f_skeleton.reset(); }
    ISeamZone* GetPlanRootZone(int32_t p_typePlan) const override {
        return p_typePlan == kTypePlanLattes ? f_lattes : nullptr;
    }
    // Not owned: the test keeps the battens zone alive and sets this pointer before links are
    // resolved.
    ISeamZone* f_lattes = nullptr;
};

TEST(ZoneCurveLinks, BattenReferencesComeFromTheBattensPlan) {
    BattensSail voile;
    t_plan_de_coupe plan{&voile, 0};
    auto lattes = square_zone(nullptr);
    voile.f_lattes = lattes.get();
    // Its curve is named x, yet the link below refers to it as Batten_1. The pair (A, x) shows
    // that the reference goes by the batten's number, here 1 for the sole batten.
    LinkedSeam& latte = seam(*lattes, "x", 0.5f, t_TypeCouture::H_Batten);
    const std::unique_ptr<t_polygone_3d> polyReelle = latte.get_polygone_3d_latte();
    const t_polygone_3d& reelle = *polyReelle;
    ASSERT_GE(reelle.GetCount(), 2);
    const t_vect3 premier = reelle.premier();
    const t_vect3 dernier = reelle.dernier();

    // Reference point 1 means the last point of the batten's 3D polygon and 0 the first. Each pass
    // has a new zone, so A does not start from the position reached in the pass before.
    for (int32_t point : {1, 0}) {
        SCOPED_TRACE(point);
        auto zone = square_zone(&plan);
        LinkedSeam& a = seam(*zone, "A", -1.0f);
        a.lier("Batten_1", kPointControleMilieu, point);
        ASSERT_EQ(ordre(*zone), (Ordre{{"A", "x"}}));
        zone->AjusterShapeCurvesAvecLienCourbes(false, zone->Getcontour(), false);
        // Control points are plane coordinates while the batten gives 3D points, so the target is
        // projected on the reference plane of the zone that holds A.
        const t_vect2 cible =
            zone->Getcontour()->Projeter_Point3d_Sur_PlanRef(point == 1 ? dernier : premier);
        const t_vect2 p = a.Getcourbe()->get_point_controle(kPointControleMilieu);
        EXPECT_NEAR(p[0], cible[0], 1e-5);
        EXPECT_NEAR(p[1], cible[1], 1e-5);
    }
}

} // namespace
} // namespace tv
