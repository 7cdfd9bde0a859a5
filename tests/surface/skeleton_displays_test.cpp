/*
 * Builds small cambered sails and compares the wire meshes, plane cuts and luff-tape line their
 * skeleton hands out with values worked out from the corners and sections. Each test gets a sail
 * from sail_with, takes its t_skeleton by sk(), calls the getters and looks into composite
 * displays with mesh_of. The skeleton keeps what it has built, so the tests also check what a
 * setter, a cleared flag or a rebuild must renew. Cut lines are handed over by address and
 * withdrawn before they go out of scope.
 */
#include "sail_surface_fixtures.h"

#include "support/surface_zone.h"
#include "support/wire_cube_markers.h"

#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::cambered_spec;
using test::sail_with;
using test::SailWithSurface;
using test::SkeletonSpec;

// A sail whose battens plan is a zone over the whole surface.
class SailWithBattensPlan : public SailWithSurface {
public:
    // Answers for the battens plan only and gives null for other plan types. It also gives null
    // until PoserPlan has run, because f_zone is still empty then. The caller gets a plain
    // pointer, and the sail stays the owner.
    ISeamZone* GetPlanRootZone(int32_t p_typePlan) const override {
        return p_typePlan == kTypePlanLattes ? f_zone.get() : nullptr;
    }
    // Traces the zone's contour from the surface's 3D outline and the indices of its corners, so
    // the surface must be there first. Call it before asking for cuts, which take their frame from
    // this zone. A second call replaces the zone and leaves pointers to the earlier one dangling.
    void PoserPlan() {
        const t_polygone_3d& outline = *surface().GetContour3D();
        std::vector<int32_t> corners;
        const t_liste_indice& indices = *surface().Getindices_coins();
        for (int32_t k = 0; k < indices.GetCount(); ++k)
            corners.push_back(indices.Items(k));
        f_zone = std::make_unique<test::SurfaceZone>(surface(), test::contour_of(outline, corners, &sk()));
    }
    // Being a member of the derived class, the zone is destroyed before the SailWithSurface part
    // whose surface it was built from.
    std::unique_ptr<test::SurfaceZone> f_zone;
};

// The cast to a reference throws std::bad_cast when the element is of another type, so a wrong
// mesh ends the test instead of being read as a wire mesh. The element itself must exist.
t_3dFilaire& mesh_of(const t_elt3d_complexe& p_cplx, int32_t i) {
    return dynamic_cast<t_3dFilaire&>(*p_cplx.Getelements().get_element(i));
}

using CubeFactory = test::WireCubeMarkers;

// ---- displays ---------------------------------------------------------------------------------

TEST(SkeletonDisplays, TriangleAndOutlineCarryTheSectionsInTheSkeletonColour) {
    auto sail = sail_with(cambered_spec());
    t_skeleton& sk = sail->sk();
    sk.Setcouleur_Squelette({255, 0, 51});
    t_3dFilaire* triangle = sk.GetMaillage_triangle();
    EXPECT_EQ(triangle->Getidentificateur(), "MaillageTriangle");
    // Four corners, then two chord ends for each of the three control sections: 10 nodes.
    ASSERT_EQ(triangle->GetNoeuds().GetCount(), 4 + 2 * 3);
    ASSERT_EQ(triangle->GetMailles().GetCount(), 1 + 3);
    // The first line has five indices for four corners, since the loop returns to its start; the
    // three other lines are the section chords.
    EXPECT_EQ(triangle->GetMailles().GET_count(0), 5);
    EXPECT_EQ(triangle->GetNoeuds().Items(1), sk.Gettriangle().corne);
    // Section ends follow the corners, so the first one is node 4.
    EXPECT_EQ(triangle->GetNoeuds().Items(4), sk.get_sectionDeControle(0)->GetPoint1());
    // Colour bytes are divided by 255: 255 gives 1.0 and 51 gives 0.2. The triangle is drawn with
    // an alpha of 0.7, while the skeleton display below has 1.0.
    EXPECT_EQ(triangle->GetCouleurAmbiante(), (t_coul4{1.0f, 0.0f, 0.2f, 0.7f}));
    EXPECT_EQ(triangle->GetCouleurSpeculaire(), (t_coul4{0.0f, 0.0f, 0.0f, 0.7f}));

    t_elt3d_complexe* squelette = sk.GetMaillage_Squelette();
    EXPECT_EQ(squelette->Getidentificateur(), "MaillageSquelette");
    // The four edges of the outline display, then the sections.
    ASSERT_EQ(squelette->Getelements().GetCount(), 4 + 3);
    // Elements 0 to 3 are the outline's edges, hence the shift by 4 to reach section i.
    for (int32_t i = 0; i < 3; ++i) {
        t_3dFilaire& section = mesh_of(*squelette, 4 + i);
        EXPECT_EQ(section.Getidentificateur(), "M_Profils_" + std::to_string(i));
        EXPECT_EQ(section.Getgenre(), "M_Profils");
        EXPECT_EQ(section.Getcouleur(), (t_coulRGB{255, 0, 51}));
        // The section is drawn from its fine polygon, one node for each point, and not from its
        // two ends.
        EXPECT_EQ(section.GetNoeuds().GetCount(), sk.get_sectionDeControle(i)->GetPolygone3dHD().GetCount());
        EXPECT_EQ(section.GetCouleurAmbiante(), (t_coul4{1.0f, 0.0f, 0.2f, 1.0f}));
    }
    EXPECT_EQ(mesh_of(*squelette, 0).GetCouleurAmbiante(), (t_coul4{1.0f, 0.0f, 0.2f, 1.0f}));
    // The outline display itself keeps its own name.
    EXPECT_EQ(sk.Getcontour().GetMaillage_contour().Getidentificateur(), "MaillageContour");
    // With nothing changed in between, a second call must give back the same object. The skeleton
    // owns it and the caller must not delete it.
    EXPECT_EQ(sk.GetMaillage_Squelette(), squelette);
}

TEST(SkeletonDisplays, MaximumDepthMarkersAndCurves) {
    struct Case {
        bool surCorne;
        int32_t cubes;
    };
    // With the profile on the head there is one marker fewer. The middle section's marker is
    // element 2 in both modes.
    for (const Case c : {Case{false, 5}, Case{true, 4}}) {
        SCOPED_TRACE(c.surCorne);
        SkeletonSpec spec = cambered_spec();
        spec.surCorne = c.surCorne;
        auto sail = sail_with(spec);
        t_skeleton& sk = sail->sk();
        // Without a marker factory the markers are left out.
        EXPECT_EQ(sk.GetMaillage_SqueletteCMax()->Getelements().GetCount(), 0);
        // The factory serves for as long as this object lives. It goes at the end of each pass, so
        // the next pass starts without one again and its first check for 0 markers holds.
        CubeFactory cubes;
        // The call above has already stored an empty display as up to date. Without clearing this
        // flag the skeleton would give that one back and the new factory would not be asked for
        // any cube.
        sk.GetDerivedFlags().maillage_SqueletteCMax_ok = false;
        t_elt3d_complexe* cmax = sk.GetMaillage_SqueletteCMax();
        EXPECT_EQ(cmax->Getidentificateur(), "MaillageSqueletteCMax");
        ASSERT_EQ(cmax->Getelements().GetCount(), c.cubes);
        // The longest corner distance is tack to head, (4.5, 12, 0).
        EXPECT_NEAR(cubes.f_aretes.front(), std::sqrt(4.5f * 4.5f + 144.0f) / 400.0f, 1e-6f);
        EXPECT_EQ(cmax->Getelements().get_element(0)->Getidentificateur(), "MaxCamber");
        // The middle section's marker sits at its maximum depth.
        const t_Profil& section = *sk.get_sectionDeControle(1);
        const t_vect3 expected = section.Point_a(section.GetPo());
        // A cube has eight nodes, so adding each one scaled by 1/8 gives its centre, which is
        // compared with the section's deepest point.
        const t_liste_vect3& nodes = mesh_of(*cmax, 2).GetNoeuds();
        t_vect3 centre{};
        for (const t_vect3& P : nodes.Elements())
            centre = vect3_add(centre, vect3_scale(P, 1.0f / 8.0f));
        EXPECT_LT(vect3_distance(centre, expected), 1e-4f);

        t_elt3d_complexe* curve = sk.GetMaillage_SqueletteCMaxCurve();
        EXPECT_EQ(curve->Getidentificateur(), "MaillageSqueletteCMaxCurve");
        t_3dFilaire& line = mesh_of(*curve, 0);
        EXPECT_EQ(line.Getidentificateur(), "MaxCamberCurve");
        EXPECT_EQ(line.Getgenre(), "MaillageSqueletteCMaxCurve");
        // 51 nodes make 50 steps, so node 0 is the foot end, node 50 the head end and node 25 the
        // middle.
        ASSERT_EQ(line.GetNoeuds().GetCount(), 51);
        EXPECT_EQ(line.GetCouleurSpeculaire(), (t_coul4{0.1f, 0.1f, 0.1f, 0.8f}));
        // Foot to head, through the section markers.
        EXPECT_LT(line.GetNoeuds().Items(0)[1], 0.5f);
        EXPECT_GT(line.GetNoeuds().Items(50)[1], 11.5f);

        t_3dFilaire& frontBack = mesh_of(*sk.GetMaillage_SqueletteFrontBackCurve(), 0);
        EXPECT_EQ(frontBack.Getidentificateur(), "MaxCamberCurve");
        // Both curves are lines of one mesh and share its node list. A point of either must
        // therefore be looked up through the line's own index, as done for mid and midBack.
        ASSERT_EQ(frontBack.GetMailles().GetCount(), 2);
        EXPECT_EQ(frontBack.GetMailles().GET_count(0), 51);
        // The front curve runs ahead of (towards the luff, +x) the back one.
        const int32_t mid = frontBack.GetMailles().GET_valeur(0, 25);
        const int32_t midBack = frontBack.GetMailles().GET_valeur(1, 25);
        EXPECT_GT(frontBack.GetNoeuds().Items(mid)[0], frontBack.GetNoeuds().Items(midBack)[0]);
    }
}

TEST(SkeletonDisplays, InducedSectionsEachWithTheirDepthMark) {
    auto sail = sail_with(cambered_spec());
    t_skeleton& sk = sail->sk();
    t_elt3d_complexe* induits = sk.Getmaillage_SqueletteProfilsInduits();
    EXPECT_EQ(induits->Getidentificateur(), "MaillageSqueletteProfilsInduits");
    // The induced list holds the copies of the three control sections too; more than 3 shows that
    // intermediates were added between them.
    ASSERT_GT(sk.GetNbSectionsInduite(), 3);
    ASSERT_EQ(induits->Getelements().GetCount(), sk.GetNbSectionsInduite());
    t_3dFilaire& last = mesh_of(*induits, sk.GetNbSectionsInduite() - 1);
    EXPECT_EQ(last.Getidentificateur(), "M_Profils_induit_" + std::to_string(sk.GetNbSectionsInduite() - 1));
    ASSERT_EQ(last.GetMailles().GetCount(), 2);
    EXPECT_EQ(last.GetMailles().GET_count(1), 3);
    const t_Profil& section = *sk.get_sectionInduite(sk.GetNbSectionsInduite() - 1);
    // The depth mark's nodes come after the section's, and the list ends on the chord's first end.
    EXPECT_EQ(last.GetNoeuds().dernier(), section.GetPoint1());
}

// ---- cuts -------------------------------------------------------------------------------------

TEST(SkeletonCuts, SectionLinesCutTheMouldInTheDefaultFrame) {
    auto sail = sail_with(cambered_spec());
    t_skeleton& sk = sail->sk();
    // No cut lines have been given yet, so the list is empty and not an error.
    EXPECT_EQ(sk.GetCoupes().GetCount(), 0);
    // The corners' middle is (-3.625, 6); at the height 4 the sail runs from the leech (x -5) to
    // the luff (x -1.5).
    const t_listeDroitesSections droites{{t_vect2{-1.2f, -2.0f}, t_vect2{1.9f, -2.0f}},
                                         {t_vect2{-3.0f, -2.0f}, t_vect2{1.9f, -2.0f}}};
    // Line coordinates count from the frame's origin: y -2 is the height 6 - 2 = 4. The first line
    // runs from x -3.625 - 1.2 = -4.825 to -1.725, inside the sail; the second starts at -6.625.
    sk.Set_PointeurListeDroites(&droites);
    const t_liste_polygone_3d& coupes = sk.GetCoupes();
    EXPECT_EQ(sk.GetOriginePlanCoupes(), (t_vect3{-3.625f, 6.0f, 0.0f}));
    EXPECT_EQ(sk.GetNormPlanCoupes(), (t_vect3{0.0f, 0.0f, 1.0f}));
    // The second line starts beyond the leech: no cut.
    ASSERT_EQ(coupes.GetCount(), 1);
    const t_polygone_3d& coupe = *coupes.get_element(0);
    ASSERT_GT(coupe.GetCount(), 5);
    float depth = 0.0f;
    for (const t_vect3& P : coupe.Elements()) {
        EXPECT_NEAR(P[1], 4.0f, 1e-3f);
        depth = std::max(depth, std::fabs(P[2]));
    }
    EXPECT_GT(depth, 0.05f);

    // Derivatives: in the plane, the depth differences five points apart across it.
    const t_polygone_3d& d1 = *sk.GetCoupes_derivee1().get_element(0);
    ASSERT_EQ(d1.GetCount(), coupe.GetCount());
    const int32_t n = coupe.GetCount();
    // The window is cut off at the ends. Point 0 takes z(0) - z(5), the middle one z(i-5) -
    // z(i+5), and the last one z(n-6) - z(n-1). The difference is earlier minus later and is not
    // divided by the number of points spanned.
    for (const int32_t i : {0, n / 2, n - 1}) {
        const float expected = coupe.Items(std::max(i - 5, 0))[2] - coupe.Items(std::min(i + 5, n - 1))[2];
        EXPECT_NEAR(d1.Items(i)[2], expected, 1e-5f);
        EXPECT_EQ(d1.Items(i)[0], coupe.Items(i)[0]);
    }
    EXPECT_EQ(sk.GetCoupes_derivee2().get_element(0)->GetCount(), n);

    // Scale 0: cuts shown as they are, derivatives offset by nothing; scale 1: derivatives as
    // they are, cuts ten times deeper off their chord.
    const t_liste_polygone_3d& shown0 = sk.GetCoupesAffichees();
    for (int32_t i = 0; i < n; ++i)
        EXPECT_EQ(shown0.get_element(0)->Items(i), coupe.Items(i));
    // coupe and d1 are references into the skeleton's lists and are read again below, so a change
    // of scale must renew the shown lists only and leave the computed cuts in place.
    sk.Set_ScaleCoupes(1.0f);
    const t_polygone_3d& shown1 = *sk.GetCoupesAffichees().get_element(0);
    const t_polygone_3d& d1shown = *sk.GetCoupesAffichees_derivee1().get_element(0);
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_EQ(d1shown.Items(i), d1.Items(i));
        // The offset is measured from the chord between the cut's first and last points. At scale
        // 1 it grows by 10 times itself: a point 0.1 off the chord is shown 1.1 off it.
        const t_vect3 A = coupe.premier();
        const t_vect3 B = coupe.dernier();
        EXPECT_NEAR(vect3_distance_to_line(shown1.Items(i), A, B),
                    11.0f * vect3_distance_to_line(coupe.Items(i), A, B), 1e-3f);
    }
    // The display follows the new scale.
    t_elt3d_complexe* display = sk.GetMaillage_Coupes();
    EXPECT_EQ(display->Getidentificateur(), "MaillageCoupes");
    ASSERT_EQ(display->Getelements().GetCount(), 1);
    EXPECT_EQ(mesh_of(*display, 0).Getidentificateur(), "MaillageCoupes_0");
    EXPECT_EQ(mesh_of(*display, 0).GetNoeuds().Items(n / 2), shown1.Items(n / 2));
    // The display was just built at scale 1, so this checks that a new scale drops a display
    // already made.
    sk.Set_ScaleCoupes(2.0f);
    EXPECT_EQ(mesh_of(*sk.GetMaillage_Coupes(), 0).GetNoeuds().Items(n / 2),
              sk.GetCoupesAffichees().get_element(0)->Items(n / 2));
    // Derivatives shown 2 x the luff chord off their chord.
    const t_polygone_3d& d2shown = *sk.GetCoupesAffichees_derivee1().get_element(0);
    const float luff = vect3_distance(sk.Gettriangle().amure, sk.Gettriangle().drisse);
    EXPECT_NEAR(vect3_distance(d2shown.Items(n / 2), d1.Items(n / 2)), 2.0f * luff, 1e-3f);
    // droites is declared after the sail and so destroyed before it; withdrawing the pointer keeps
    // the skeleton from holding the address of a dead list.
    sk.Set_PointeurListeDroites(nullptr);
}

TEST(SkeletonCuts, BattensPlanGivesTheFrameAndOutlineEndsLandOnTheOutline) {
    auto sail = sail_with<SailWithBattensPlan>(cambered_spec());
    // The plan has to be in place before the first GetCoupes, or the frame would be the default
    // one of the test above.
    sail->PoserPlan();
    t_skeleton& sk = sail->sk();
    t_contour_zone& contour = *sail->f_zone->Getcontour();
    // A line from the middle of a leech segment of the outline into the sail.
    const t_polygone_3d& outline = *contour.Getpolygone();
    const int32_t i = outline.GetCount() / 8;
    // The middle of a segment is used, not a vertex, so the cut's end has to be found on the
    // outline between two of its points.
    const t_vect3 M = vect3_middle(outline.Items(i), outline.Items(i + 1));
    const t_vect3 O = contour.GetBarycentre_coins();
    const t_vect3 U = contour.GetPlanRef_U();
    const t_vect3 V = contour.GetPlanRef_V();
    // vect3_sub(O, M) is the vector from O to M. Its products with U and V are the coordinates of
    // M in the plan's frame, which is how cut lines are given.
    const t_vect2 start{vect3_dot(vect3_sub(O, M), U), vect3_dot(vect3_sub(O, M), V)};
    const t_listeDroitesSections droites{{start, t_vect2{start[0] + 2.0f, start[1]}}};
    sk.Set_PointeurListeDroites(&droites);
    const t_liste_polygone_3d& coupes = sk.GetCoupes();
    EXPECT_EQ(sk.GetOriginePlanCoupes(), O);
    EXPECT_EQ(sk.GetuPlanCoupes(), U);
    EXPECT_EQ(sk.GetNormPlanCoupes(), contour.GetPlanRef_Normale());
    ASSERT_EQ(coupes.GetCount(), 1);
    EXPECT_LT(vect3_distance(coupes.get_element(0)->premier(), M), 2e-3f);
    sk.Set_PointeurListeDroites(nullptr);
}

// ---- the luff-tape line -------------------------------------------------------------------------

TEST(SkeletonLuffTape, LineRunsAheadOfTheLuffOnTheMouldTrimmedAtItsEnds) {
    SkeletonSpec spec = cambered_spec();
    // An offset this small counts as none: the line must then be the luff polygon itself, point
    // for point and exactly equal.
    spec.luffTape = 0.0000005f;
    auto sail = sail_with(spec);
    t_skeleton& sk = sail->sk();
    const t_polygone_3d& copy = sk.GetPolygone_guindant_iLt();
    ASSERT_EQ(copy.GetCount(), sk.Getcontour().GetPolygone_guindant().GetCount());
    for (int32_t i = 0; i < copy.GetCount(); ++i)
        EXPECT_EQ(copy.Items(i), sk.Getcontour().GetPolygone_guindant().Items(i));

    // The offset drops the outline's polygons: the luff is read again after it.
    sk.SetLuffTapeOffset(0.05f);
    sail->Reconstruire();
    // luff is bound only after the rebuild, and copy must not be used from here on, since it
    // refers to the line of the former offset.
    const t_polygone_3d& luff = sk.Getcontour().GetPolygone_guindant();
    const t_polygone_3d& line = sk.GetPolygone_guindant_iLt();
    ASSERT_GT(line.GetCount(), luff.GetCount() / 2);
    // The first point lies in the plane through the tack that holds the luff's tangent and is
    // square to the foot.
    const t_vect3 T0 = luff.TrouveTgteAtIndice(0, 0.001f);
    const t_vect3 F0 = sk.Getcontour().GetPolygone_bordure().TrouveTgteAtIndice(0, 0.001f);
    // side is square to both tangents at the tack. n is then square to side and to the foot's
    // tangent, so it lies in the plane of the two tangents.
    t_vect3 side = vect3_cross(T0, F0);
    vect3_normalize(side);
    t_vect3 n = vect3_cross(side, F0);
    vect3_normalize(n);
    EXPECT_NEAR(vect3_dot(vect3_sub(luff.premier(), line.premier()), n), 0.0f, 1e-4f);
    // Every inner point is the tape's width from the luff, ahead of it (luff normal towards +x).
    for (int32_t i = 1; i + 1 < line.GetCount(); ++i) {
        float nearest = 1e9f;
        // Looks for the closest point on each luff segment, as the line's points need not face the
        // luff's vertices. AB runs from A to the next point, and clamping f to 0..1 keeps the foot
        // of the perpendicular on the segment.
        for (int32_t k = 0; k + 1 < luff.GetCount(); ++k) {
            const t_vect3 A = luff.Items(k);
            const t_vect3 AB = vect3_sub(A, luff.Items(k + 1));
            const float f =
                std::clamp(vect3_dot(vect3_sub(A, line.Items(i)), AB) / vect3_dot(AB, AB), 0.0f, 1.0f);
            nearest = std::min(nearest, vect3_distance(vect3_add(A, vect3_scale(AB, f)), line.Items(i)));
        }
        EXPECT_NEAR(nearest, 0.05f, 0.005f) << i;
        // The straight luff goes from (0, 0) to (-4.5, 12), so at the height fraction h it is at x
        // = -4.5 h. At y 6, for example, the point must be ahead of -2.25.
        const float h = line.Items(i)[1] / 12.0f;
        EXPECT_GT(line.Items(i)[0], -4.5f * h) << i;
    }
}

} // namespace
} // namespace tv
