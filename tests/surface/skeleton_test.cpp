/*
 * Exercises the skeleton that ties corners, edge laws and sections together: the direction given
 * to a section, the points at its ends, what setters invalidate, and projection onto a surface.
 * Most tests assemble a skeleton from default corners, change one property and read the result or
 * the derived flags. Flags are raised by hand through a live reference, so a cleared flag can only
 * come from the setter under test. In the projection tests a sail links skeleton and surface, and
 * the triangle found by one call is the starting point of the next.
 */
#include "skeleton_fixtures.h"
#include "support/float_matchers.h"

#include "surface/definition_surface.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace tv {
namespace {

using test::assemble;
using test::default_corners;
using test::LawDepths;
using test::NearVec;

// Each pair gives the two heights of one profile. Inserting at the current count appends, so the
// sections keep the order given here and are not sorted.
std::unique_ptr<t_Sections> sections_at(std::initializer_list<std::pair<float, float>> p_heights) {
    auto s = std::make_unique<t_Sections>();
    for (const auto& [gu, ch] : p_heights)
        s->InsererProfil(s->GetCount(), test::profile_at(gu, ch));
    return s;
}

TEST(Skeleton, SectionDirectionFollowsTheLuffTangentOfEachStepCase) {
    // A luff that bends across the sail, so that its tangent changes with the height.
    auto sk = assemble(default_corners(), LawDepths{.guindant = 0.05f, .deversGuindant = 0.1f});
    const t_vect3 p1{0, 3, 0};
    const t_vect3 p2{-5, 3, 0.5f};
    // Unit vector along the chord from p1 to p2; the expected directions below are all square to
    // it.
    t_vect3 D = point3d_sub(p2, p1);
    vect3_normalize(D);
    struct Case {
        float h, a, b;
    };
    // Each row holds a height and the two luff heights whose difference gives the tangent.
    // Normally they lie 0.01 to either side: 0.5 uses 0.49 and 0.51. Near an end the step is cut
    // at 0 or 1, so 0.005 uses 0 and 0.015. Below the foot it starts at the height itself, while
    // above the head it starts from 1, so 1.5 uses 1 and 1.51.
    const Case cases[] = {{-0.5f, -0.5f, -0.49f},
                          {0.005f, 0.0f, 0.015f},
                          {1.5f, 1.0f, 1.51f},
                          {0.995f, 0.985f, 1.0f},
                          {0.5f, 0.49f, 0.51f}};
    for (const Case& c : cases) {
        const t_vect3 T = point3d_sub(sk->Pt_Guindant_Spec(c.b), sk->Pt_Guindant_Spec(c.a));
        // The order of the cross product fixes which side the section bulges to; swapping T and D
        // would flip the sign. The unit normal is then scaled to the requested length of 2.
        t_vect3 N = vect3_cross(T, D);
        vect3_normalize(N);
        EXPECT_THAT(sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(c.h, p1, p2, 2.0f, 0.0f),
                    NearVec(vect3_scale(N, 2.0f), 1e-5))
            << c.h;
    }
    // Turned about the chord: still square to it and of the asked length.
    const t_vect3 straight = sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(0.5f, p1, p2, 2.0f, 0.0f);
    // A quarter turn about the chord leaves the vector square to D and also makes it square to the
    // unturned one, so both dot products vanish while the length stays 2.
    const t_vect3 turned = sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(0.5f, p1, p2, 2.0f,
                                                                               std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(vect3_length(turned), 2.0f, 1e-5);
    EXPECT_NEAR(vect3_dot(turned, D), 0.0f, 1e-5);
    EXPECT_NEAR(vect3_dot(turned, straight), 0.0f, 1e-4);
}

TEST(Skeleton, SectionEndsFollowTheModes) {
    auto sk = assemble(default_corners(), LawDepths{.chute = 0.05f});
    const t_Contour& c = sk->Getcontour();
    // Tolerance 0: the skeleton must return the contour's own point, with no further arithmetic on
    // it.
    EXPECT_THAT(sk->Pt_Guindant_Spec(0.9f), NearVec(c.Pt_Guindant_a(0.9f), 0));
    EXPECT_THAT(sk->Pt_Chute_Spec(0.1f), NearVec(c.Pt_Chute_a(0.1f), 0));
    // Each mode switches one edge to another contour function, the luff to its Corne variant and
    // the chute to its Bordure variant. The foot mode also makes the foot non-editable.
    sk->SetMode_Profil_Sur_Corne(true);
    sk->SetMode_Profil_Sur_Bordure(true);
    EXPECT_THAT(sk->Pt_Guindant_Spec(0.9f), NearVec(c.Pt_Guindant_Corne_a(0.9f), 0));
    EXPECT_THAT(sk->Pt_Chute_Spec(0.1f), NearVec(c.Pt_Bordure_Chute_a(0.1f), 0));
    EXPECT_FALSE(sk->BordureEditable());
}

TEST(Skeleton, ProfilesBeyondTheEdgesAndTheEditableFoot) {
    // A height of exactly 1.0 is not beyond the head, so the upper limit belongs to the sail.
    auto inside = assemble(default_corners(), {}, sections_at({{0.2f, 0.2f}, {0.8f, 1.0f}}));
    EXPECT_FALSE(inside->GetProfileBasEnDessousBordure());
    EXPECT_FALSE(inside->GetProfileHautAuDessusCorne());
    EXPECT_TRUE(inside->BordureEditable());
    // The high section comes first and the low one second, so the answers cannot depend on sorted
    // input. One offending height is enough: 1.05 is above the head and -0.05 below the foot.
    auto beyond = assemble(default_corners(), {}, sections_at({{0.8f, 1.05f}, {-0.05f, 0.0f}}));
    EXPECT_TRUE(beyond->GetProfileBasEnDessousBordure());
    EXPECT_TRUE(beyond->GetProfileHautAuDessusCorne());
    EXPECT_FALSE(beyond->BordureEditable());
    // A NaN height counts as below the foot.
    auto nan = assemble(default_corners(), {}, sections_at({{std::nanf(""), 0.5f}}));
    EXPECT_TRUE(nan->GetProfileBasEnDessousBordure());
    // With no sections nothing lies beyond an edge, and the foot stays editable.
    auto none = assemble(default_corners());
    EXPECT_FALSE(none->GetProfileBasEnDessousBordure());
    EXPECT_TRUE(none->BordureEditable());
}

TEST(Skeleton, PropertyWritersInvalidateByTheirRule) {
    auto sk = assemble(default_corners(), {}, sections_at({{0.5f, 0.5f}}));
    auto& flags = sk->GetDerivedFlags();
    // Raises the flag, runs one write and reports whether the flag fell. Raising it anew each time
    // keeps one check from affecting the next.
    auto invalidates = [&](auto write) {
        flags.maillage_triangle_ok = true;
        write();
        return !flags.maillage_triangle_ok;
    };
    // Exact values: only a change.
    EXPECT_FALSE(invalidates([&] { sk->SetmodeCalculChute(0); }));
    EXPECT_TRUE(invalidates([&] { sk->SetmodeCalculChute(1); }));
    // Lengths: a change or a value that is not a number.
    EXPECT_FALSE(invalidates([&] { sk->SetHeadPennantLength(0.0f); }));
    // NaN differs from everything, itself included, so writing it a second time below still counts
    // as a change.
    EXPECT_TRUE(invalidates([&] { sk->SetHeadPennantLength(std::nanf("")); }));
    EXPECT_TRUE(invalidates([&] { sk->SetHeadPennantLength(std::nanf("")); }));
    // Factors: a move beyond 1e-6.
    EXPECT_FALSE(invalidates([&] { sk->SetFacteurPrecisionPolyChute(1.0000005f); }));
    EXPECT_FLOAT_EQ(sk->GetFacteurPrecisionPolyChute(), 1.0f);
    EXPECT_TRUE(invalidates([&] { sk->SetFacteurPrecisionPolyChute(1.00001f); }));
    // Always.
    EXPECT_TRUE(invalidates([&] { sk->Setcouleur_Squelette({}); }));
    // Plain writes.
    EXPECT_FALSE(invalidates([&] { sk->SetSymetrique(true); }));
    // The induced sections are rebuilt at once: the copy and five intermediates on either side.
    EXPECT_EQ(sk->GetNbSectionsInduite(), 11);
}

TEST(Skeleton, ThresholdAndSymmetryFrameFollowTheCorners) {
    auto sk = assemble(default_corners());
    EXPECT_FLOAT_EQ(sk->GetSeuilPointSurfaceCarre(), 6.25f);
    EXPECT_FALSE(sk->GetSymRefValid());
    t_triangle t = default_corners();
    t.ecoute = {-4, 0, 0};
    t.corne = {-3, 12, 0};
    t.drisse = {-1, 12, 0};
    // Replacing the corners must renew the threshold and the symmetry frame at once, as no other
    // call comes before the checks.
    sk->Settriangle(t);
    EXPECT_FLOAT_EQ(sk->GetSeuilPointSurfaceCarre(), 4.0f);
    EXPECT_TRUE(sk->GetSymRefValid());
    // The origin is on the foot at x = -2, below the middle of the head corners at x = -3 and x =
    // -1. Y runs up from it to that middle at height 12, X points to the clew, and Z is X cross Y:
    // (-1, 0, 0) x (0, 1, 0) = (0, 0, -1).
    EXPECT_THAT(sk->GetSymRef(), NearVec(t_vect3{-2, 0, 0}, 1e-6));
    EXPECT_THAT(sk->GetSymX(), NearVec(t_vect3{-1, 0, 0}, 1e-6));
    EXPECT_THAT(sk->GetSymY(), NearVec(t_vect3{0, 1, 0}, 1e-6));
    EXPECT_THAT(sk->GetSymZ(), NearVec(t_vect3{0, 0, -1}, 1e-6));
}

TEST(Skeleton, CutSettersDropTheCuts) {
    auto sk = assemble(default_corners());
    auto& f = sk->GetDerivedFlags();
    f.coupes_ok = f.coupesAffichees_ok = f.maillage_Coupes_ok = true;
    // A scale changes how cuts are shown, not the cuts themselves, so coupes_ok survives while the
    // displayed ones go.
    sk->Set_ScaleCoupes(2.0f);
    EXPECT_TRUE(f.coupes_ok);
    EXPECT_FALSE(f.coupesAffichees_ok);
    // The display shows the displayed cuts, so it goes with them.
    EXPECT_FALSE(f.maillage_Coupes_ok);
    // Raised again because the scale setter has just cleared it; otherwise the next check would
    // pass without the properties setter doing anything.
    f.maillage_Coupes_ok = true;
    sk->Set_Proprietes_Coupes({4});
    EXPECT_EQ(sk->GetProprietes_Coupes().nombre, 4);
    EXPECT_FALSE(f.coupes_ok);
    EXPECT_FALSE(f.maillage_Coupes_ok);
    f.coupes_derivee2_ok = true;
    const t_listeDroitesSections lines{{t_vect2{0, 0}, t_vect2{1, 1}}};
    // The skeleton keeps the address and makes no copy, so the caller must keep the list alive
    // while it is in use.
    sk->Set_PointeurListeDroites(&lines);
    EXPECT_EQ(sk->GetPointeurListeDroites(), &lines);
    EXPECT_FALSE(f.coupes_derivee2_ok);
}

// A sail that takes tack and clew from a skeleton it borrows.
class SkeletonSail : public test::TestSail {
public:
    // With no skeleton it returns false and leaves both outputs untouched. The corners are read at
    // call time, so later changes to the skeleton are seen.
    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override {
        if (f_borrowed == nullptr)
            return false;
        pv_amure = f_borrowed->Gettriangle().amure;
        pv_ecoute = f_borrowed->Gettriangle().ecoute;
        return true;
    }
    const t_skeleton* f_borrowed = nullptr;
};

TEST(Skeleton, SurfaceThresholdComesFromTheSkeletonCorners) {
    SkeletonSail sail;
    auto sk = assemble(default_corners(), {}, nullptr, &sail);
    // Sail and skeleton refer to each other: the sail has to exist for assembly, so its pointer
    // back can be filled in only now.
    sail.f_borrowed = sk.get();
    t_definition_surface definition;
    // The surface reaches the corners through its definition, then that definition's parent sail,
    // then GetTackAndClew. These links must be in place before BuildSurface computes the
    // threshold.
    definition.f_parent = &sail;
    test::PlaneMould surface(0.0f);
    surface.SetDefinition_surface(&definition);
    surface.BuildSurface();
    EXPECT_FLOAT_EQ(surface.GetseuilDistanceCarre(), 0.0025f);
    // Without a surface a projection fails cleanly.
    bool out = false;
    bool onMould = true;
    EXPECT_THAT(sk->Point_Surface(0, {0, 0, 0}, {0, 0, 1}, out, onMould, true),
                NearVec(t_vect3{-1, -1, -1}, 0));
    EXPECT_TRUE(out);
    EXPECT_FALSE(onMould);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(Skeleton, ProjectionMovesOffTheMarginAtItsInnerVertexAndEdge) {
    test::MarginPlane surface;
    test::TestSail sail(&surface);
    auto sk = assemble(default_corners(), {}, nullptr, &sail);
    bool out = true;
    // In and out: a call starts its search from this triangle and leaves the one it found here.
    // Null means there is no starting triangle, so the order of the calls below is part of the
    // test.
    ptr_triangleSurface tri = nullptr;
    // Inside the margin: it stays there.
    const t_vect3 inMargin =
        sk->Point3d_To_Surface_WithLocalNormalVect(0, {1.4f, -0.2f, 3}, {0, 0, -1}, out, tri);
    ASSERT_FALSE(out);
    ASSERT_NE(tri, nullptr);
    EXPECT_TRUE(tri->isTriangleMarge);
    EXPECT_THAT(inMargin, NearVec(t_vect3{1.4f, -0.2f, 0}, 1e-5));
    // On the vertex where margin and sail meet, starting from the margin: the sail's triangle.
    const t_vect3 onVertex = sk->Point3d_To_Surface_WithLocalNormalVect(0, {1, 0, 3}, {0, 0, -1}, out, tri);
    ASSERT_NE(tri, nullptr);
    EXPECT_FALSE(tri->isTriangleMarge);
    EXPECT_THAT(onVertex, NearVec(t_vect3{1, 0, 0}, 1e-6));
    EXPECT_TRUE(tri->vertex[0] != nullptr);
    bool hasVertex = false;
    // The limit is a squared distance: 1e-10 means within 1e-5 of the projected point.
    for (const t_vect3* v : tri->vertex)
        hasVertex = hasVertex || vect3_distance_sq(*v, onVertex) < 1e-10f;
    EXPECT_TRUE(hasVertex);
    // On the edge between them, starting from the margin: the neighbour beyond it.
    (void)sk->Point3d_To_Surface_WithLocalNormalVect(0, {1.6f, -0.1f, 3}, {0, 0, -1}, out, tri);
    // At x = 1.5 the point lies on the shared edge away from the vertex tested above, so the sail
    // triangle has to be found across that edge.
    const t_vect3 onEdge = sk->Point3d_To_Surface_WithLocalNormalVect(0, {1.5f, 0, 3}, {0, 0, -1}, out, tri);
    ASSERT_NE(tri, nullptr);
    EXPECT_FALSE(tri->isTriangleMarge);
    EXPECT_THAT(onEdge, NearVec(t_vect3{1.5f, 0, 0}, 1e-6));
}

} // namespace
} // namespace tv
