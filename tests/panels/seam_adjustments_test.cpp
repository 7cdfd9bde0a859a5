#include "zones/arbre_zones.h"

#include "zones/zone_fixtures.h"

#include "support/test_sails.h"

#include "curves/courbe.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"
#include "zones/zone_operations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tv {
namespace {

using test::seam_between;
using test::square_zone;

// The slope of a seam's chord in the reference plane.
float pente(const t_couture& p_couture) {
    // Control points 0 and 2 are taken as the chord's ends. The quotient gives the same slope
    // whichever end comes first, but the chord must not be vertical.
    const t_vect2 a = p_couture.Getcourbe()->get_point_controle(0);
    const t_vect2 b = p_couture.Getcourbe()->get_point_controle(2);
    return std::atan((b[1] - a[1]) / (b[0] - a[0]));
}

// A developed panel whose lower edge is horizontal and whose upper edge turns by p_angle, with
// the seam corners of both edges.
std::unique_ptr<t_ImageBase> panneau(float p_angle) {
    auto p = std::make_unique<t_ImageBase>();
    for (float t : {0.0f, 0.5f, 1.0f})
        p->Ajoute(0, 0, t, 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f})
        p->Ajoute(0, 0, t * std::cos(p_angle), 1.0f + t * std::sin(p_angle));
    // These indices follow the order of the Ajoute calls above: 0 to 2 along the lower edge, 3 to
    // 5 along the upper one.
    t_indice_points_coutures indices;
    indices.point1_bas = 0;
    indices.pointmid_bas = 1;
    indices.point2_bas = 2;
    indices.point1_haut = 3;
    indices.pointmid_haut = 4;
    indices.point2_haut = 5;
    p->Setpoints_coutures(indices);
    return p;
}

// A zone of the 4 x 4 square holding one seam tilted by p_pente, whose developed panel shows its
// upper edge turned p_facteur times the seam's slope; every measured slope is recorded.
struct AngleFixture {
    explicit AngleFixture(float p_pente, float p_facteur) : facteur(p_facteur) {
        z = square_zone(&plan);
        // The rise over the 4 m width is 4 tan(p_pente), so the chord leans by exactly p_pente:
        // 0.1 takes the right end from 1.8 to about 2.201.
        z->ajouter_couture(seam_between(*z, {0, 1.8f, 0}, {4, 1.8f + 4 * std::tan(p_pente), 0}));
        ZonePanelOperations ops;
        // Runs whenever the zone asks for a developed panel, so the size of pentes counts the
        // measurements. The slope is read afresh from the zone, which lets the answer follow the
        // turns already made.
        ops.PanneauDeveloppe =
            [this](t_arbre_zones& p_zone,
                   const t_demandePanneauDeveloppe& p_demande) -> std::unique_ptr<t_ImageBase> {
            EXPECT_EQ(p_demande.p_indicePanneau, 0);
            EXPECT_FLOAT_EQ(p_demande.p_seuilAngleRechercheExtCoutures, 0.0349f);
            pentes.push_back(pente(*p_zone.get_couture(0)));
            return panneau(facteur * pentes.back());
        };
        scope = std::make_unique<test::ScopedZoneOperations>(std::move(ops));
    }
    int32_t ajuster(float p_decalage, int32_t p_posees = 2) {
        T_BlocScriptDecoupe bloc;
        bloc.f_decallageAngulaireEntreCoutures = p_decalage;
        // Starts at -1 so that a call leaving the count untouched cannot pass for one that made no
        // turn.
        int32_t tours = -1;
        z->AjusterAngleCouture(0, *z->get_couture(0), tours, p_posees, nullptr, bloc);
        return tours;
    }
    float facteur;
    std::vector<float> pentes;
    t_plan_de_coupe plan{nullptr, 0};
    std::unique_ptr<t_arbre_zones> z;
    std::unique_ptr<test::ScopedZoneOperations> scope;
};

TEST(AjusterAngleCouture, NoTurnForParallelEdgesOrASingleSeam) {
    AngleFixture parallel(0.1f, 0.0f);
    EXPECT_EQ(parallel.ajuster(0.0f), 0);
    EXPECT_EQ(parallel.pentes.size(), 1u);

    // With one seam laid there is no pair of edges to compare, and the empty record shows that no
    // panel was even requested.
    AngleFixture seule(0.1f, 1.0f);
    EXPECT_EQ(seule.ajuster(0.0f, 1), 0);
    EXPECT_TRUE(seule.pentes.empty());
}

TEST(AjusterAngleCouture, TurnsByTheMisfitThenThreeQuartersOfIt) {
    // The panel opens twice as much as the seam leans: every turn overshoots, so each later one
    // applies three quarters of what it measures.
    const float t = 0.1f;
    AngleFixture f(t, 2.0f);
    EXPECT_EQ(f.ajuster(0.0f), 5);
    ASSERT_EQ(f.pentes.size(), 5u);
    // With factor 2 the slope t measures 2t, and a full turn gives -t. That measures -2t, and
    // three quarters of it turns the seam by 1.5t to 0.5t; the same rule then gives -0.25t and
    // 0.125t. Five turns for five measurements means no panel is developed after the last turn.
    const float attendues[] = {t, -t, 0.5f * t, -0.25f * t, 0.125f * t};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(f.pentes[i], attendues[i], 2e-4f) << i;

    // The block's offset is added to the measured angle: the seam ends leaning by minus it.
    AngleFixture g(0.05f, 1.0f);
    // The measure is 0.05 + 0.02 = 0.07, and one full turn by it leaves 0.05 - 0.07 = -0.02, where
    // slope and offset cancel.
    EXPECT_EQ(g.ajuster(0.02f), 1);
    EXPECT_NEAR(pente(*g.z->get_couture(0)), -0.02f, 2e-4f);
}

// A sail listing one edge's elements as the test sets them.
struct EdgeSail : test::TestSail {
    void FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& pv_points, t_liste_indice& pv_types,
                                           std::vector<t_couture*>* pv_elements) const override {
        if (p_edge != bord)
            return;
        // The three vectors run in parallel and points sets the length, so a test that resizes or
        // reverses one must do the same to the others.
        for (size_t i = 0; i < points.size(); ++i) {
            pv_points.ajouter(points[i]);
            pv_types.ajouter(types[i]);
            if (pv_elements != nullptr)
                pv_elements->push_back(elements[i]);
        }
    }
    int32_t bord = 2;
    std::vector<t_vect3> points;
    std::vector<int32_t> types;
    std::vector<t_couture*> elements;
};

// Three slides up the left edge of the 4 x 4 square from 2.0 and a reef at 3.0.
struct SlideFixture {
    SlideFixture() {
        z = square_zone(&plan);
        for (float y : {2.0f, 2.1f, 2.2f}) {
            auto s = seam_between(*z, {0, y, 0}, {4, y, 0});
            s->SetTypeCouture(t_TypeCouture::H_Slide);
            // The raw pointer is taken before the move below empties s; the tests use it to follow
            // the slide in the zone.
            slides.push_back(s.get());
            z->ajouter_couture(std::move(s));
        }
        sail.points = {{0, 0, 0}, {0, 2, 0}, {0, 2.1f, 0}, {0, 2.2f, 0}, {0, 3, 0}, {0, 4, 0}};
        // Type 3 marks the slides and 2 the reef, which exists in this list alone and has no seam
        // in the zone.
        sail.types = {0, 3, 3, 3, 2, 0};
        sail.elements = {nullptr, slides[0], slides[1], slides[2], nullptr, nullptr};
    }
    std::vector<float> hauteurs() const {
        std::vector<float> h;
        for (t_couture* s : slides)
            h.push_back(s->GetPDebut()[1]);
        return h;
    }
    EdgeSail sail;
    t_plan_de_coupe plan{&sail, 0};
    std::unique_ptr<t_arbre_zones> z;
    std::vector<t_couture*> slides;
};

TEST(AjusterPositionSlidesSuperieurs, SpacesTheSlidesUpToTheReef) {
    // A reef 1.0 above with a minimum distance of 0.4: steps of min(1 / 3, 0.5999 / 2).
    SlideFixture f;
    f.z->SetSlideMinDistanceFromReef(0.4f);
    f.z->AjusterPositionSlidesSuperieurs(f.slides[0], f.z->Getcontour());
    // The first slide stays at 2.0 and the other two share the room left under the minimum
    // distance: (1 - 0.4001) / 2 = 0.29995, less than 1/3, so the top slide ends at 2.5999, just
    // over 0.4 below the reef.
    const float pas = std::min(1.0f / 3.0f, (1.0f - 0.4001f) / 2.0f);
    const std::vector<float> h = f.hauteurs();
    EXPECT_NEAR(h[0], 2.0f, 1e-5f);
    EXPECT_NEAR(h[1], 2.0f + pas, 1e-5f);
    EXPECT_NEAR(h[2], 2.0f + 2 * pas, 1e-5f);

    // Without a minimum distance the slides share the interval evenly.
    SlideFixture g;
    g.z->AjusterPositionSlidesSuperieurs(g.slides[0], g.z->Getcontour());
    EXPECT_NEAR(g.hauteurs()[1], 2.0f + 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(g.hauteurs()[2], 2.0f + 2.0f / 3.0f, 1e-5f);
}

TEST(AjusterPositionSlidesSuperieurs, HeadListIsReadFromItsOtherEnd) {
    SlideFixture f;
    f.sail.bord = 0;
    // The list now runs from y = 4 down to 0, yet the slides must land at the same heights as with
    // the upward list.
    std::reverse(f.sail.points.begin(), f.sail.points.end());
    std::reverse(f.sail.types.begin(), f.sail.types.end());
    std::reverse(f.sail.elements.begin(), f.sail.elements.end());
    f.z->AjusterPositionSlidesSuperieurs(f.slides[0], f.z->Getcontour());
    EXPECT_NEAR(f.hauteurs()[1], 2.0f + 1.0f / 3.0f, 1e-5f);
}

TEST(AjusterPositionSlidesSuperieurs, NothingAboveOrNotASlideLeavesTheEdge) {
    SlideFixture f;
    // Four entries keep the edge's start and the three slides but drop the reef and the edge's
    // end, so nothing bounds the interval above.
    f.sail.points.resize(4);
    f.sail.types.resize(4);
    f.sail.elements.resize(4);
    f.z->AjusterPositionSlidesSuperieurs(f.slides[0], f.z->Getcontour());
    EXPECT_NEAR(f.hauteurs()[1], 2.1f, 1e-5f);

    SlideFixture g;
    g.slides[0]->SetTypeCouture(t_TypeCouture::H_Null);
    g.z->AjusterPositionSlidesSuperieurs(g.slides[0], g.z->Getcontour());
    EXPECT_NEAR(g.hauteurs()[1], 2.1f, 1e-5f);
}

TEST(ResetDispoContraintesAllSeams, OwnSeamsOrTheWholeTree) {
    t_dispoContraintes d = kDispoContraintesDefautInactives;
    d.ratioP1 = 0.123f;
    for (bool recurse : {false, true}) {
        SCOPED_TRACE(recurse);
        t_plan_de_coupe plan{nullptr, 0};
        auto root = square_zone(&plan);
        root->creerCoutureMailleurDroite(0.0f);
        root->ajouter_couture(seam_between(*root, {0, 1, 0}, {4, 1, 0}));
        root->ajouter_courbeStringSail(seam_between(*root, {0, 3, 0}, {4, 3, 0}));
        // The cut gives the root a seam of its own, Getcouture_fille, as well as two branches.
        // That seam counts as the root's and is reset even without recursion.
        root->Couper_Zone(seam_between(*root, {2, 0, 0}, {2, 4, 0}), 0, true);
        t_arbre_zones& a = *root->Getbranche_a();
        a.ajouter_couture(seam_between(a, {0, 2, 0}, {4, 2, 0}));
        t_arbre_zones& layer = *root->CreateNewLayer(true);
        layer.ajouter_couture(seam_between(layer, {0, 2, 0}, {4, 2, 0}));

        root->ResetDispoContraintesAllSeamsSansReconstruire(recurse, d, false);

        for (const t_couture* c : {root->Getcouture_mailleur(), root->get_couture(0),
                                   root->get_courbeStringSail(0), root->Getcouture_fille()})
            EXPECT_EQ(c->GetDispoContraintes(), d);
        // Comparing the equality with recurse checks both directions: seams in the branch and the
        // layer must take d when recursing and must differ from it otherwise.
        for (const t_couture* c : {a.get_couture(0), layer.get_couture(0)})
            EXPECT_EQ(c->GetDispoContraintes() == d, recurse);
    }
}

TEST(ResetDispoContraintesAllSeams, UpdatedFromTheCurrentPositionOnRequest) {
    t_plan_de_coupe plan{nullptr, 0};
    auto z = square_zone(&plan);
    z->ajouter_couture(seam_between(*z, {0, 1, 0}, {4, 1, 0}));
    t_dispoContraintes d = kDispoContraintesDefaut;
    // The value 0.123 is a marker: with the last argument true the ratios are recomputed from the
    // seam's position, so neither marker may survive, whereas the test above passes false and
    // expects d unchanged.
    d.ratioP1 = 0.123f;
    d.ratioP2 = 0.123f;
    z->ResetDispoContraintesAllSeamsSansReconstruire(false, d, true);
    const t_dispoContraintes& obtenue = z->get_couture(0)->GetDispoContraintes();
    EXPECT_NE(obtenue.ratioP1, 0.123f);
    EXPECT_NE(obtenue.ratioP2, 0.123f);
}

} // namespace
} // namespace tv
