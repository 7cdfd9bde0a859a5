/*
 * Checks the 3D elements that a seam adds to the display of its plan: which children a kind gives
 * on a plan, and their points, sizes and colours. A fixture lays one seam across F1, the test sets
 * its properties, and afficher has the element built and returns it from the plan's composite. The
 * seam keeps the built element until it is invalidated, so properties are set before the first
 * display, and later changes need an invalidation to show.
 */
#include "seams/couture.h"

#include "seam_fixtures.h"

#include "flat_panels/text_strokes.h"
#include "foundation/date_text.h"
#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "support/float_matchers.h"
#include "support/wire_cube_markers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;
using test::SeamProbe;
using test::TestZone;
using test::v3;
using enum t_TypeCouture;

// F1's zone, root of its plan, with a straight seam across it at y = 2 from the luff (x = 0) to
// the leech (x = 3.075); marker cubes are wire cubes.
constexpr float kFinSeam = 3.075f;

// The seam refers to the zone and the zone to the sail, so they are declared in that order and
// destroyed in reverse. The zone holds a plain pointer to the seam that couture owns.
struct DisplayFixture {
    std::unique_ptr<test::SeamSail> voile = test::f1_sail();
    TestZone zone{*voile};
    test::WireCubeMarkers cubes;
    std::unique_ptr<SeamProbe> couture;

    explicit DisplayFixture(t_TypeCouture p_type = H_Null) {
        zone.f_zoneRacine = &zone;
        t_contour_zone& c = *zone.Getcontour();
        couture = std::make_unique<SeamProbe>(
            &zone, test::ends(test::on_projected(c, 8, 0.5f), 8, test::on_projected(c, 4, 0.5f), 4), 0.01f,
            t_type_courbe::parabolik, kDispoContraintesDefaut, false, false, false, 60);
        couture->SetTypeCouture(p_type);
        zone.f_coutures.push_back(couture.get());
    }
    // The plan's composite receives the seam's element, which is handed back.
    t_elt3d_complexe plan;
    const t_elt3d_complexe& afficher(int32_t p_typePlan) {
        // The seam appends one element, even an empty one, so the last entry is the one just
        // added. It belongs to plan, so the reference stays good after later calls and after the
        // seam is gone. The cast throws std::bad_cast if the entry is not a composite.
        couture->calculer_Maillage_couture(plan, p_typePlan);
        return dynamic_cast<const t_elt3d_complexe&>(
            *plan.Getelements().get_element(plan.Getelements().GetCount() - 1));
    }
};

t_3dFilaire& child(const t_elt3d_complexe& p_E, int32_t p_i) {
    return dynamic_cast<t_3dFilaire&>(*p_E.Getelements().get_element(p_i));
}

// "genre:identifier" of every child.
std::vector<std::string> describe(const t_elt3d_complexe& p_E) {
    // Both names may be empty: a nameless child shows as ":" and still counts, while an element
    // without children gives an empty list.
    std::vector<std::string> out;
    for (int32_t i = 0; i < p_E.Getelements().GetCount(); ++i) {
        const t_element3D& e = *p_E.Getelements().get_element(i);
        out.push_back(e.Getgenre() + ":" + e.Getidentificateur());
    }
    return out;
}

t_infoLatte info_of(int32_t p_indiceElem) {
    t_infoLatte info;
    info.indiceElem = p_indiceElem;
    return info;
}

TEST(CoutureMaillage, EachPlanAndKindContributesItsElements) {
    struct Row {
        int32_t plan;
        t_TypeCouture type;
        std::vector<std::string> enfants;
    };
    const Row rows[] = {
        {1, H_Batten, {"Batten:Batten_1", "BattenAnc:Tip"}},
        {1, H_FullBatten, {"Batten:Batten_1", "BattenAnc:Tip"}},
        {1, H_Slide, {"Slide:Slide_2"}},
        {1, H_Null, {}},
        {1, H_Penon, {}},
        {7, H_Null, {}},
        {7, H_Ris, {"Eyelet:Eyelet", "Eyelet:Eyelet", "Eyelet:Eyelet"}},
        {7, H_BandeVisu, {":ShapeStripe"}},
        {2, H_BandeVisu, {":ShapeStripe"}},
        {7, H_KosmetikSeam, {":KosmetikSeam"}},
        {7, H_Penon, {"TellTale:TellTale_3_1", "TellTale:TellTale_3_2", "TellTale:TellTale_3_3"}},
        {7, H_RecoveryPatch, {"RecoveryPatch:RecoveryPatch", ":"}},
        {7, H_CutAwayClew, {":"}},
        {2, H_Penon, {":"}},
        {0, H_Null, {":"}},
        {0, H_Batten, {":"}},
        {3, H_Sangle, {":", ":"}},
        {3, H_Null, {":"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.plan) + " / " + std::to_string(static_cast<int>(r.type)));
        DisplayFixture f(r.type);
        f.zone.f_typePlan = r.plan;
        // The rows share one full set of properties, used by their kind or not, so that a
        // difference can come from the plan and the kind alone.
        f.couture->f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
        auto point = std::make_unique<t_BattenInternalPoint>();
        point->f_PointName = "Tip";
        point->f_position = 0.5f;
        f.couture->f_ListeBattenInternalPoints->ajouter(std::move(point));
        // The number in a name is the 1-based place of the entry whose indiceElem is the seam's
        // index, 0. For slides that is the second entry, hence Slide_2; for telltales the third,
        // hence TellTale_3 followed by the telltale's own number.
        f.zone.f_infosSlides.set_InfoLatte(f.zone.f_infosSlides.GetCount(), info_of(5));
        f.zone.f_infosSlides.set_InfoLatte(f.zone.f_infosSlides.GetCount(), info_of(0));
        f.zone.f_infosPenons.set_InfoLatte(f.zone.f_infosPenons.GetCount(), info_of(4));
        f.zone.f_infosPenons.set_InfoLatte(f.zone.f_infosPenons.GetCount(), info_of(3));
        f.zone.f_infosPenons.set_InfoLatte(f.zone.f_infosPenons.GetCount(), info_of(0));
        f.couture->SetLongueurLatte(1.0f);
        f.couture->SetNbOeilletsRis(3);
        f.couture->SetNbPenons(3);
        f.couture->SetDistPremierPenon(0.5f);
        f.couture->SetespacementPenons(0.5f);
        f.couture->Setrecouvrement(0.05f);
        const t_elt3d_complexe& E = f.afficher(r.plan);
        ASSERT_EQ(f.plan.Getelements().GetCount(), 1);
        EXPECT_EQ(describe(E), r.enfants);
    }
}

TEST(CoutureMaillage, MarkersTakeTheirSizesAndStartBlack) {
    DisplayFixture f(H_Ris);
    f.couture->SetNbOeilletsRis(2);
    // The eyelets must not take this radius: their edge is 8 / 400 = 0.02. A telltale's cube does
    // take it, with an edge of 2 * 0.03 = 0.06.
    f.couture->SetRayonLatte(0.03f);
    f.afficher(kTypePlanHabillage);
    // Eyelets: a 400th of the root zone's outline frame (8 m high).
    EXPECT_THAT(f.cubes.f_aretes, testing::ElementsAre(testing::FloatEq(0.02f), testing::FloatEq(0.02f)));

    DisplayFixture g(H_Penon);
    g.couture->SetRayonLatte(0.03f);
    g.couture->SetNbPenons(1);
    g.couture->SetDistPremierPenon(1.0f);
    g.couture->SetcouleurMaillage({10, 20, 30});
    const t_elt3d_complexe& E = g.afficher(kTypePlanHabillage);
    EXPECT_THAT(g.cubes.f_aretes, testing::ElementsAre(testing::FloatEq(0.06f)));
    // The cube, made black, then takes the seam's colour with the whole element.
    t_3dFilaire& cube = child(E, 0);
    EXPECT_THAT(cube.GetNoeuds().PointIndiceMilieu(), NearVec(v3(1, 2, 0), 1e-5));
    EXPECT_EQ(cube.Getcouleur(), (t_coulRGB{10, 20, 30}));

    // Without a plan root the eyelets have no size and are left out.
    DisplayFixture h(H_Ris);
    // Done before the first display, because an element already built would be kept.
    h.zone.f_zoneRacine = nullptr;
    h.couture->SetNbOeilletsRis(2);
    EXPECT_EQ(h.afficher(kTypePlanHabillage).Getelements().GetCount(), 0);
}

TEST(CoutureMaillage, BattenTubeRingsFollowTheStations) {
    DisplayFixture f(H_Batten);
    f.couture->SetRayonLatte(0.02f);
    // The seam's polyline has 60 points: stations every third point and the last one.
    const t_polygone_3d latte = f.couture->Getpolygone3d();
    ASSERT_EQ(latte.GetCount(), 60);
    t_3dFilaire& tube = child(f.afficher(kTypePlanLattes), 0);
    // Points 0, 3, ... 57 are 20 stations and point 59 is the 21st. With seven points to a ring
    // that makes 147 nodes.
    ASSERT_EQ(tube.GetNoeuds().GetCount(), 21 * 7);
    ASSERT_EQ(tube.GetMailles().GetCount(), 21 + 7);
    EXPECT_EQ(tube.GetMailles().GET_count(0), 7);
    EXPECT_EQ(tube.GetMailles().GET_count(21), 21);
    // Six sides, as the seventh point repeats the first, times 20 gaps between rings, times two
    // triangles: 240.
    EXPECT_EQ(tube.Getfacettes().GetCount(), 6 * 20 * 2);
    // Ring j sits around station j (ring 20 around the last point); across the batten the radius,
    // along the normal a quarter of it; the seventh point closes the ring.
    const t_liste_vect3& n = tube.GetNoeuds();
    for (int32_t j : {0, 7, 20}) {
        SCOPED_TRACE(j);
        const t_vect3 station = latte.Items(j == 20 ? 59 : 3 * j);
        EXPECT_NEAR(vect3_distance(n.Items(7 * j), station), 0.02f, 1e-5);
        EXPECT_NEAR(n.Items(7 * j)[0], station[0], 1e-5);
        // Point 1 is 60 degrees round the ring: 0.02 * cos 60 = 0.01 across the batten and 0.005 *
        // sin 60, about 0.0043, along the normal. Absolute values leave the direction of turning
        // open.
        EXPECT_NEAR(std::fabs(n.Items(7 * j + 1)[2]), 0.005f * std::sin(std::numbers::pi / 3), 1e-6);
        EXPECT_NEAR(std::fabs(n.Items(7 * j + 1)[1] - 2), 0.01f, 1e-6);
        EXPECT_THAT(n.Items(7 * j + 6), NearVec(n.Items(7 * j), 1e-6));
    }
}

TEST(CoutureMaillage, WindowShapes) {
    struct Row {
        int16_t penons;
        float largeur;
        float hauteur;
        int32_t enfants;
        int32_t noeuds; // of the first child
    };
    // The count selects the shape: 1 a filled one from width and height, 2 a circle, 3 two
    // children of which the first has two points. 5 selects nothing and leaves the element empty.
    const Row rows[] = {
        {1, 0.4f, 0.2f, 1, 22}, {2, 0.0f, 0.3f, 1, 101}, {3, 0.4f, 0.2f, 2, 2}, {5, 0.4f, 0.2f, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.penons);
        DisplayFixture f(H_Fenetre);
        f.couture->SetNbPenons(r.penons);
        f.couture->SetPositionFenetre(1.0f);
        f.couture->SetLargeurFenetre(r.largeur);
        f.couture->SetHauteurFenetre(r.hauteur);
        const t_elt3d_complexe& E = (f.afficher(kTypePlanHabillage));
        ASSERT_EQ(E.Getelements().GetCount(), r.enfants);
        if (r.enfants == 0)
            continue;
        t_3dFilaire& forme = child(E, 0);
        EXPECT_EQ(forme.GetNoeuds().GetCount(), r.noeuds);
        if (r.penons == 1) {
            EXPECT_EQ(forme.GetMailles().GetCount(), 2);
            EXPECT_EQ(forme.Getfacettes().GetCount(), 20);
        }
        // The height is the circle's diameter, 0.3 / 2 = 0.15; the width of 0 plays no part.
        if (r.penons == 2) {
            for (const t_vect3& P : forme.GetNoeuds().Elements())
                EXPECT_NEAR(vect3_distance(P, v3(1, 2, 0)), 0.15f, 1e-5);
        }
    }
    // A window past the end of the seam shows nothing.
    DisplayFixture f(H_Fenetre);
    f.couture->SetNbPenons(2);
    f.couture->SetLargeurFenetre(0.2f);
    f.couture->SetPositionFenetre(kFinSeam + 1.0f);
    EXPECT_EQ((f.afficher(kTypePlanHabillage)).Getelements().GetCount(), 0);
}

TEST(CoutureMaillage, DoubleOverlapsTaperFromTheOverlapEdge) {
    struct Row {
        float longueur;
        int8_t unite;
        int32_t enfants;
    };
    // Unit 1 takes the length as a share of the seam: 0.1 * 3.075 = 0.3075. With 0.0001 in unit 0
    // the double overlaps are left out and the plain overlap remains; otherwise each of the two
    // adds two lines, 1 + 2 * 2 = 5 children.
    const Row rows[] = {{0.0001f, 0, 1}, {0.1f, 1, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.longueur);
        DisplayFixture f(H_Null);
        f.couture->Setrecouvrement(0.01f);
        f.couture->SetdoubleRecou(true);
        f.couture->SetdoubleRecouLongueur(r.longueur);
        f.couture->SetdoubleRecouLongueurUnit(r.unite);
        f.couture->SetdoubleRecouLargeur(0.02f);
        f.couture->SetdoubleRecou2(true);
        f.couture->SetdoubleRecou2Longueur(r.longueur);
        f.couture->SetdoubleRecou2LongueurUnit(r.unite);
        f.couture->SetdoubleRecou2Largeur(0.02f);
        const t_elt3d_complexe& E = (f.afficher(kTypePlanPanneaux));
        ASSERT_EQ(E.Getelements().GetCount(), r.enfants);
        if (r.enfants == 1)
            continue;
        // A tenth of the seam (0.3075) from each end, both on one side (the plane's normal is -z,
        // so the overlap's side is y > 2), the taper starting on the overlap edge 3 widths further
        // in; the two lines an eighth of the overlap off the surface along its normal.
        const t_liste_vect3& premier = child(E, 1).GetNoeuds();
        // The taper starts at x = 0.3075 + 3 * 0.02 = 0.3675 on the overlap's edge, y = 2 + 0.01 /
        // 2 = 2.005, and reaches y = 2.005 + 0.02 = 2.025 at point 4. The distance from the
        // surface is 0.01 / 8 = 0.00125, with opposite signs for the two lines.
        EXPECT_THAT(premier.premier(), NearVec(v3(0.3675, 2.005, -0.00125), 1e-4));
        EXPECT_THAT(premier.Items(4), NearVec(v3(0.3075, 2.025, -0.00125), 1e-4));
        EXPECT_THAT(premier.dernier(), NearVec(v3(0, 2.025, -0.00125), 1e-4));
        EXPECT_THAT(child(E, 2).GetNoeuds().dernier(), NearVec(v3(0, 2.025, 0.00125), 1e-4));
        // The second overlap mirrors the first from the leech end: 3.075 - 0.3675 = 2.7075.
        const t_liste_vect3& second = child(E, 3).GetNoeuds();
        EXPECT_THAT(second.premier(), NearVec(v3(kFinSeam - 0.3675, 2.005, -0.00125), 1e-4));
        EXPECT_THAT(second.dernier(), NearVec(v3(kFinSeam, 2.025, -0.00125), 1e-4));
    }
}

std::string today_as_text() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char texte[16];
    std::strftime(texte, sizeof texte, "%d/%m/%Y", &local);
    return texte;
}

// The number of stroke runs of a text at the printed texts' height.
int32_t stroke_runs(const std::string& p_texte) {
    t_liste_polygone_2d traits;
    // The height of 0.2 has to match the one set on the seam in the test below.
    TextToPolylines(traits, p_texte, 0, 0.2f, 0);
    return traits.GetCount();
}

TEST(CoutureMaillage, PrintedTextsShowTheirContentAlongTheSeam) {
    struct PrintedTextRow {
        int8_t contenu;
        std::string texte;
    };
    // "NORTH" is five runs, "Main 42.tvs" nine, a date ten: each content is told by its count.
    const PrintedTextRow rows[] = {{0, "NORTH"}, {1, "Main 42.tvs"}, {2, today_as_text()}};
    for (const PrintedTextRow& r : rows) {
        SCOPED_TRACE(r.texte);
        DisplayFixture f(H_PrintedText);
        f.voile->f_filename = "/home/loft/designs/Main 42.tvs";
        f.couture->SetPrintedTextContentType(r.contenu);
        // Set for all rows, so that contents 1 and 2 also prove they do not print the custom text.
        f.couture->SetPrintedTextCustom("NORTH");
        f.couture->SetPrintedTextPosition(1.5f);
        f.couture->SetPrintedTextHeight(0.2f);
        const t_elt3d_complexe& E = (f.afficher(kTypePlanHabillage));
        // The expected date was taken before the display took its own. If midnight passed in
        // between, the two may differ, so the test gives up; the skip also leaves out the checks
        // after the loop.
        if (r.contenu == 2 && today_as_text() != r.texte)
            GTEST_SKIP() << "the day changed during the test";
        ASSERT_EQ(E.Getelements().GetCount(), stroke_runs(r.texte));
        // The first run is the first letter's, in its cell at the text's place along the seam.
        const t_liste_vect3& trait = child(E, 0).GetNoeuds();
        ASSERT_GE(trait.GetCount(), 2);
        for (int32_t k = 0; k < trait.GetCount(); ++k) {
            // The first letter's cell is 0.1 wide from the text's position, x from 1.5 to 1.6, and
            // 0.2 high below the seam, y from 1.8 to 2.0. The extra 0.001 absorbs rounding.
            EXPECT_NEAR(trait.Items(k)[0], 1.55f, 0.051f);
            EXPECT_NEAR(trait.Items(k)[1], 1.9f, 0.101f);
        }
    }
    EXPECT_EQ(stroke_runs("NORTH"), 5);
    EXPECT_EQ(stroke_runs("Main 42.tvs"), 9);

    // Beyond the seam's end nothing.
    DisplayFixture f(H_PrintedText);
    f.couture->SetPrintedTextCustom("X");
    f.couture->SetPrintedTextPosition(kFinSeam + 0.1f);
    EXPECT_EQ((f.afficher(kTypePlanHabillage)).Getelements().GetCount(), 0);
}

TEST(CoutureMaillage, APrintedTextWithoutGlyphsDrawsNothing) {
    DisplayFixture f(H_PrintedText);
    f.couture->SetPrintedTextCustom(" ?");
    f.couture->SetPrintedTextPosition(1.0f);
    EXPECT_EQ((f.afficher(kTypePlanHabillage)).Getelements().GetCount(), 0);
}

TEST(CoutureMaillage, RecoveryPatchRaysAndRing) {
    struct Row {
        int16_t penons;
        int32_t enfants;
        int32_t lignes; // of the wire element
    };
    // 2: only the ring of ray ends; 3: every ray and the ring.
    const Row rows[] = {{1, 1, 0}, {2, 2, 1}, {3, 2, 65}};
    // With 3 there are 64 rays and the ring, 65 lines. With 1 there is no wire element at all, so
    // the loop has to move on before asking for child 1.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.penons);
        DisplayFixture f(H_RecoveryPatch);
        f.couture->SetNbPenons(r.penons);
        f.couture->SetDistPremierPenon(1.5f);
        f.couture->SetespacementPenons(0.3f);
        const t_elt3d_complexe& E = (f.afficher(kTypePlanHabillage));
        ASSERT_EQ(E.Getelements().GetCount(), r.enfants);
        if (r.enfants < 2)
            continue;
        t_3dFilaire& rayons = child(E, 1);
        ASSERT_EQ(rayons.GetMailles().GetCount(), r.lignes);
        // The ring is the last line. Its 65 points are the 64 ray ends and the first one again,
        // which closes it.
        const int32_t anneau = r.lignes - 1;
        EXPECT_EQ(rayons.GetMailles().GET_count(anneau), 65);
        // A line stores node numbers, not points, so the entry is looked up among the nodes. The
        // spacing, 0.3, serves as the patch's radius.
        const int32_t bout = rayons.GetMailles().GET_valeur(anneau, 10);
        EXPECT_NEAR(vect3_distance(rayons.GetNoeuds().Items(bout), v3(1.5, 2, 0)), 0.3f, 1e-4);
    }
}

TEST(CoutureMaillage, StrapIsABandWithAnOutlineInItsGroupColour) {
    for (const bool sombre : {true, false}) {
        SCOPED_TRACE(sombre);
        DisplayFixture f(H_Sangle);
        f.zone.f_typePlan = kTypePlanFibres;
        f.couture->Setrecouvrement(0.04f);
        f.voile->f_groupes = std::make_unique<t_listeGroupTissu>();
        t_groupTissu groupe;
        groupe.nom = "WEB";
        // The lowest byte is red: 0x00102030 gives red 0x30, green 0x20 and blue 0x10. The light
        // colour has equal bytes, so the dark one alone shows the order. The opacity has its own
        // field, 200 / 255.
        groupe.couleur = sombre ? 0x00102030u : 0x00F0F0F0u;
        groupe.couleurAlpha = 200;
        f.voile->f_groupes->Ajouter(groupe);
        // The group is stored as WEB, so finding it by this name needs a lookup that ignores case.
        f.zone.f_groupesPanneaux = {"web"};
        const t_elt3d_complexe& E = (f.afficher(kTypePlanFibres));
        ASSERT_EQ(E.Getelements().GetCount(), 2);
        t_3dFilaire& bande = child(E, 0);
        t_3dFilaire& contour = child(E, 1);
        ASSERT_GT(bande.GetNoeuds().GetCount(), 2);
        EXPECT_NEAR(vect3_distance(bande.GetNoeuds().Items(0), bande.GetNoeuds().Items(1)), 0.04f, 1e-5);
        EXPECT_GT(bande.Getfacettes().GetCount(), 0);
        // The outline closes both ends through their middles and has no facets.
        EXPECT_EQ(contour.GetNoeuds().GetCount(), bande.GetNoeuds().GetCount() + 4);
        // The outline starts in the middle of the strap's end, hence y = 2 and not an edge at 2
        // plus or minus 0.02.
        EXPECT_THAT(contour.GetNoeuds().Items(0), NearVec(v3(0, 2, 0), 1e-4));
        EXPECT_EQ(contour.Getfacettes().GetCount(), 0);
        const t_coulRGB attendu = sombre ? t_coulRGB{0x30, 0x20, 0x10} : t_coulRGB{0xF0, 0xF0, 0xF0};
        EXPECT_EQ(bande.Getcouleur(), attendu);
        EXPECT_NEAR(bande.GetCouleurDiffuse()[3], 200.0f / 255.0f, 1e-6);
        EXPECT_EQ(contour.Getcouleur(), sombre ? (t_coulRGB{191, 191, 191}) : (t_coulRGB{63, 63, 63}));
    }
}

TEST(CoutureMaillage, YarnLinesAreClippedToTheirZone) {
    struct Row {
        const char* cas;
        std::vector<t_vect3> coins; // the zone's outline after the seam's line was made
        bool parFibre;
        std::vector<std::pair<float, float>> morceaux; // x of each drawn piece's ends
    };
    // The seam at y = 2 crosses the first zone from x = 1 to x = 2. The other zones begin at y =
    // 3, so it misses them: a single line is then kept whole, while a line drawn per yarn
    // disappears.
    const Row rows[] = {
        {"crossing twice", {v3(1, 0, 0), v3(2, 0, 0), v3(2, 8, 0), v3(1, 8, 0)}, false, {{1, 2}}},
        {"wholly outside", {v3(1, 3, 0), v3(2, 3, 0), v3(2, 8, 0), v3(1, 8, 0)}, false, {{0, kFinSeam}}},
        {"wholly outside, per yarn", {v3(1, 3, 0), v3(2, 3, 0), v3(2, 8, 0), v3(1, 8, 0)}, true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cas);
        DisplayFixture f(H_Null);
        t_ScriptStringSail script;
        script.SetHead_NbFibers(1);
        f.couture->SetScriptSource(&script);
        f.voile->f_yarnsMode = r.parFibre ? 1 : 0;
        // Makes the seam's polyline while the zone still has F1's outline. If the outline were
        // replaced first, the new one would take part in laying the seam and not just in clipping
        // it.
        f.couture->Getpolygone3d();
        f.zone.f_contour_courant = test::contour_through(r.coins, {1, 1, 1, 1});
        const t_elt3d_complexe& E = (f.afficher(kTypePlanFibres));
        ASSERT_EQ(E.Getelements().GetCount(), static_cast<int32_t>(r.morceaux.size()));
        for (size_t k = 0; k < r.morceaux.size(); ++k) {
            const t_liste_vect3& n = child(E, static_cast<int32_t>(k)).GetNoeuds();
            EXPECT_NEAR(n.premier()[0], r.morceaux[k].first, 1e-3);
            EXPECT_NEAR(n.dernier()[0], r.morceaux[k].second, 1e-3);
            EXPECT_NEAR(n.premier()[1], 2.0f, 1e-4);
        }
    }
}

TEST(CoutureMaillage, PerYarnLinesRunAcrossTheHeadAndPastTheEnds) {
    DisplayFixture f(H_Null);
    t_ScriptStringSail script;
    script.SetHead_NbFibers(3);
    // The three yarns are centred on the seam, at y = 1.9, 2.0 and 2.1.
    script.SetHead_SpaceBetweenFibers(0.1f);
    f.couture->SetScriptSource(&script);
    f.couture->SetcouleurMaillage({200, 0, 0});
    f.voile->f_yarnsMode = 1;
    f.voile->f_yarnsAllBlack = true;
    f.couture->Getpolygone3d();
    // A zone wide enough for the lengthened lines.
    f.zone.f_contour_courant =
        test::contour_through({v3(-2, 0, 0), v3(6, 0, 0), v3(6, 8, 0), v3(-2, 8, 0)}, {1, 1, 1, 1});
    const t_elt3d_complexe& E = (f.afficher(kTypePlanFibres));
    ASSERT_EQ(E.Getelements().GetCount(), 3);
    // The lines go a fifth of the seam past both ends, 3.075 / 5 = 0.615. They run from x = -0.615
    // to 3.69, inside the zone's -2 to 6 and so unclipped.
    const float L = kFinSeam;
    for (int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        t_3dFilaire& ligne = child(E, k);
        const float y = std::fabs(ligne.GetNoeuds().premier()[1] - 2.0f);
        EXPECT_NEAR(y, k == 1 ? 0.0f : 0.1f, 1e-4);
        EXPECT_NEAR(ligne.GetNoeuds().premier()[0], -L / 5, 1e-3);
        EXPECT_NEAR(ligne.GetNoeuds().dernier()[0], L + L / 5, 1e-3);
        EXPECT_EQ(ligne.Getcouleur(), (t_coulRGB{0, 0, 0}));
    }

    // A script whose yarns are hidden shows nothing.
    script.SetscriptVisible3D(false);
    // Without this call the three lines kept from the display above would still be shown.
    f.couture->invaliderRepresentation3dCouture();
    EXPECT_EQ((f.afficher(kTypePlanFibres)).Getelements().GetCount(), 0);
}

TEST(CoutureMaillage, TheElementIsBuiltOncePerInvalidationAndHandedOutAsCopies) {
    DisplayFixture f(H_BandeVisu);
    f.couture->Setrecouvrement(0.05f);
    const t_elt3d_complexe& premier = f.afficher(kTypePlanHabillage);
    const auto largeur = [](const t_elt3d_complexe& p_E) {
        return vect3_distance(child(p_E, 0).GetNoeuds().Items(0), child(p_E, 0).GetNoeuds().Items(1));
    };
    EXPECT_NEAR(largeur(premier), 0.05f, 1e-5);

    // Cached: a new width shows only after the seam is invalidated.
    f.couture->Setrecouvrement(0.1f);
    // This is another object made from the kept element: its points equal the first one's although
    // the seam's width is now 0.1.
    const t_elt3d_complexe& copie = f.afficher(kTypePlanHabillage);
    ASSERT_EQ(f.plan.Getelements().GetCount(), 2);
    EXPECT_NE(&copie, &premier);
    EXPECT_EQ(child(copie, 0).GetNoeuds().Elements(), child(premier, 0).GetNoeuds().Elements());
    f.couture->invaliderCouture();
    const t_elt3d_complexe& neuf = f.afficher(kTypePlanHabillage);
    EXPECT_NEAR(largeur(neuf), 0.1f, 1e-5);

    // An empty element is cached too.
    DisplayFixture g(H_Null);
    g.afficher(kTypePlanLattes);
    // The flag marks the element as built; a missing child cannot, since an empty element is a
    // valid result for this plan.
    EXPECT_TRUE(g.couture->f_maillage_3d_ok);

    // The copies outlive the seam.
    f.zone.f_coutures.clear();
    f.couture.reset();
    EXPECT_GT(child(neuf, 0).GetNoeuds().GetCount(), 0);
}

TEST(CoutureMaillage, TheListAddsEverySeamInOrder) {
    DisplayFixture f(H_Ris);
    f.couture->SetNbOeilletsRis(2);
    t_liste_coutures liste;
    // The list takes over the seam and couture becomes null, so afficher cannot be used from here
    // on. The seam itself does not move, and the zone's pointer still reaches it.
    liste.ajouter(std::move(f.couture));
    auto bande = SeamProbe::on(f.zone);
    bande->SetTypeCouture(H_BandeVisu);
    bande->Setrecouvrement(0.05f);
    liste.ajouter(std::move(bande));
    t_elt3d_complexe plan;
    liste.calculer_Maillage_coutures(plan, kTypePlanHabillage);
    // There is one composite per seam, not per marker: both eyelets are children of the first, and
    // the stripe follows as the second.
    ASSERT_EQ(plan.Getelements().GetCount(), 2);
    EXPECT_EQ(describe(dynamic_cast<const t_elt3d_complexe&>(*plan.Getelements().get_element(0))).size(), 2u);
    EXPECT_EQ(describe(dynamic_cast<const t_elt3d_complexe&>(*plan.Getelements().get_element(1))),
              std::vector<std::string>{":ShapeStripe"});
}

} // namespace
} // namespace tv
