/*
 * The tests hang a sail outline on attachment points published by another scene element and check
 * where its corners land. AttachScene puts the publisher and the positioning in one scene, then
 * has the scene reassigned, after which the corner nodes can be read in scene coordinates. Most
 * tests alter the parameters before construction and compare nodes, while the geometry functions
 * are also called directly on plain points. The last test goes through the text form instead: it
 * reads a scene description with the boat kinds registered, checks the parsed values, writes them
 * back and parses the result again.
 */
#include "boat/positioning/boat_kinds.h"
#include "boat/positioning/tri_ancrages.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "rig/rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

using AttachLines = std::vector<std::string>;

// Converts degrees to radians. The parameters hold angles in radians, while the text form and
// UpdateAngleBordure take degrees.
constexpr double kAttachDeg = std::numbers::pi / 180;

// A scene with the clew, tack and head attachments (and a gaff one) published by one element, and
// the positioning hanging on them.
struct AttachScene {
    t_elt3d_complexe scene;
    // Both pointers are plain views of elements handed over to the scene, so they are valid as
    // long as this object's scene holds those elements.
    test::Publisher* points = nullptr;
    t_tri_ancrages* tri = nullptr;

    // p_change edits the parameters before the positioning is built from them, so the first
    // computation already sees the change. It is a plain function pointer, so the lambdas passed
    // here cannot capture anything.
    explicit AttachScene(void (*p_change)(t_ptri_ancrages&) = nullptr, t_vect3 p_tack = {0, 0, 0}) {
        points = &test::add(scene, std::make_unique<test::Publisher>(
                                       "PTS", std::vector<test::PublishedAnchor>{{"CLEW", {-3, 0, 0}},
                                                                                 {"TACK", p_tack},
                                                                                 {"HEAD", {0, 10, 0}},
                                                                                 {"GAFF", {-1, 10, 0}}}));
        auto p = std::make_unique<t_ptri_ancrages>();
        p->f_RefEc = p->f_RefAm = p->f_RefDr = "PTS";
        p->f_RefInterneEc = "CLEW";
        p->f_RefInterneAm = "TACK";
        p->f_RefInterneDr = "HEAD";
        if (p_change != nullptr)
            p_change(*p);
        tri = &test::add(scene, std::make_unique<t_tri_ancrages>(std::move(p)));
        // The tests read corners straight after construction, so the references must be resolved
        // and the geometry computed by the end of this call.
        scene.reassigne_scene(&scene);
    }

    // The corners in the scene: the mesh's nodes clew, aft head, head and tack.
    t_vect3 node(int32_t p_indice) { return tri->GetNoeuds().Items(p_indice); }
};

// Gives the element's text form as separate lines, so that a test can pick one by index.
AttachLines attach_written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return test::lines_of(text);
}

TEST(AttachmentPositioning, CornersOnTheAttachmentsAndAFrameAtTheClew) {
    test::RecordingNotifier notifier;
    AttachScene s;
    t_tri_ancrages& tri = *s.tri;
    EXPECT_EQ(tri.GetpTri()->nom, "NewAnchorageGeometry");
    EXPECT_EQ(tri.Getgenre(), "GEOATTACH");
    EXPECT_EQ(tri.GetNomTypeTriangulation(), "Attachment geometry");
    EXPECT_TRUE(tri.GetValide());
    // With no margin, angle or offset set, each corner falls exactly on its attachment, here the
    // tack at the origin.
    EXPECT_THAT(s.node(3), test::NearVec(t_vect3{0, 0, 0}, 1e-5));
    EXPECT_THAT(s.node(2), test::NearVec(t_vect3{0, 10, 0}, 1e-5));
    EXPECT_THAT(s.node(0), test::NearVec(t_vect3{-3, 0, 0}, 1e-5));
    // In the element's frame: the clew at the origin, the tack along +x.
    EXPECT_THAT(tri.GetEcoute(), test::NearVec(t_vect3{0, 0, 0}, 1e-5));
    // The clew is at x = -3 and the tack at x = 0 in the scene, a distance of 3, so the tack reads
    // (3, 0, 0) in a frame whose origin is the clew.
    EXPECT_THAT(tri.GetAmure(), test::NearVec(t_vect3{3, 0, 0}, 1e-5));
    EXPECT_NEAR(tri.GetDrisse()[2], 0, 1e-5f);
    EXPECT_GT(tri.GetDrisse()[1], 0);
    EXPECT_TRUE(tri.GetpositionnementGlobal());
    EXPECT_EQ(test::lines_of(tri.GetNomAncragesInduits()),
              (AttachLines{"Clew", "Tack", "HeadFwd", "HeadAft"}));
    // The induced anchors are in scene coordinates, unlike GetEcoute: the clew is at x = -3 here
    // and at the origin there. Their order follows the list of names checked above.
    EXPECT_THAT(tri.GetAncragesInduits().Items(0), test::NearVec(t_vect3{-3, 0, 0}, 1e-5));
    EXPECT_EQ(tri.GetNoeuds().GetCount(), 18);
    EXPECT_EQ(tri.GetMailles().GetCount(), 11);
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_FALSE(tri.PlacerSurSupport());
    // Placed again, the element keeps its frame at the clew.
    tri.ReInitFromParams(true);
    // GetDrisse is in the element's frame, so the position matrix has to bring it back to the
    // published head at (0, 10, 0). A frame lost or applied twice by the second initialisation
    // would show here.
    EXPECT_THAT(mat44_transform_point(tri.Getposition(), tri.GetDrisse()),
                test::NearVec(t_vect3{0, 10, 0}, 1e-5));
}

TEST(AttachmentPositioning, CoincidingAttachmentsOrAMissingNameLeaveItInvalid) {
    test::RecordingNotifier notifier;
    // The tack lies a millionth away from the clew at (-3, 0, 0), too close to give a chord
    // direction. The positioning then has no nodes and no induced anchors, and no message is sent.
    AttachScene proches(nullptr, {-3, 1e-6f, 0});
    EXPECT_FALSE(proches.tri->GetValide());
    EXPECT_EQ(proches.tri->GetAncragesInduits().GetCount(), 0);
    EXPECT_EQ(proches.tri->GetNoeuds().GetCount(), 0);

    AttachScene sansTete([](t_ptri_ancrages& p) { p.f_RefDr.clear(); });
    EXPECT_FALSE(sansTete.tri->GetValide());
    // Initialisation counts as done even though the result is invalid: the two flags answer
    // different questions.
    EXPECT_TRUE(sansTete.tri->GetinitOk());
    EXPECT_EQ(sansTete.tri->GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(notifier.messages.empty());
    // Naming the head again computes again.
    sansTete.tri->SetNomRefElementDependant(1, "PTS");
    // Index 1 is the head's element. Its inner name, HEAD, was left in place, so giving the
    // element name back is enough to recompute without reassigning the scene.
    EXPECT_TRUE(sansTete.tri->GetValide());
    EXPECT_EQ(sansTete.tri->GetAncragesInduits().GetCount(), 4);
}

TEST(AttachmentPositioning, HeadPointWithAndWithoutAGaff) {
    AttachScene sansCorne([](t_ptri_ancrages& p) { p.f_longueur_corne = 0; });
    // A gaff length of zero is raised to 0.002, which keeps the aft head and head nodes apart. The
    // raised value is stored in the parameters too, as the next check shows.
    EXPECT_NEAR(vect3_distance(sansCorne.node(1), sansCorne.node(2)), 0.002f, 1e-5f);
    EXPECT_FLOAT_EQ(sansCorne.tri->GetpTriAncrages().f_longueur_corne, 0.002f);

    AttachScene corne([](t_ptri_ancrages& p) {
        p.f_RefCo = "PTS";
        p.f_RefInterneCo = "GAFF";
        // The gaff runs along x from (-1, 10, 0) to the head at (0, 10, 0), so square to it means
        // straight down: y goes from 10 to 9.5.
        p.f_marge_Corne = 0.5f;
    });
    // Square to the gaff, in the plane of the sail, 0.5 from the gaff attachment.
    EXPECT_THAT(corne.node(1), test::NearVec(t_vect3{-1, 9.5f, 0}, 1e-5));
    // Node 16 keeps the gaff attachment itself, before the margin is applied. Naming a gaff
    // attachment brings the node count from 18 to 21.
    EXPECT_THAT(corne.node(16), test::NearVec(t_vect3{-1, 10, 0}, 1e-5));
    EXPECT_EQ(corne.tri->GetNoeuds().GetCount(), 21);
    float longueur = 0, angle = 0, twist = 0;
    corne.tri->GetInfosTetieres(longueur, angle, twist);
    // The reported length is measured between the moved corners: from (-1, 9.5, 0) to (0, 10, 0)
    // it is about 1.118, not the 1 between the attachments.
    EXPECT_NEAR(longueur, vect3_distance(corne.node(1), corne.node(2)), 1e-5f);
}

TEST(AttachmentPositioning, ForestayAnglesAndLuffSlidesOffset) {
    AttachScene tourne([](t_ptri_ancrages& p) {
        // A tack margin of 1 would by itself lift the tack up the luff to (0, 1, 0). The 90 degree
        // angle turns that shift towards the clew, giving (-1, 0, 0).
        p.f_marge_Amure = 1;
        p.f_ForestayBottomAngle = float(90 * kAttachDeg);
    });
    EXPECT_THAT(tourne.node(3), test::NearVec(t_vect3{-1, 0, 0}, 1e-5));
    EXPECT_THAT(tourne.node(7), test::NearVec(t_vect3{-1, 0, 0}, 1e-5));

    // The slides' offset moves the whole luff towards the clew, so tack and head both go from x =
    // 0 to x = -0.1 at unchanged heights.
    AttachScene decale([](t_ptri_ancrages& p) { p.f_LuffSlidesOffset = 0.1f; });
    EXPECT_THAT(decale.node(3), test::NearVec(t_vect3{-0.1f, 0, 0}, 1e-5));
    EXPECT_THAT(decale.node(2), test::NearVec(t_vect3{-0.1f, 10, 0}, 1e-5));
    // Before the offset, on the attachments.
    EXPECT_THAT(decale.node(7), test::NearVec(t_vect3{0, 0, 0}, 1e-5));
    EXPECT_THAT(decale.node(8), test::NearVec(t_vect3{0, 10, 0}, 1e-5));
}

TEST(AttachmentPositioning, FreeOperationsCalledDirectly) {
    struct ClewFromAttachmentCase {
        float twist, marge, direction;
        t_vect3 attendu;
    };
    const t_vect3 T{0, 0, 0}, H{0, 10, 0}, A{-3, 0, 0}, l{0, 1, 0};
    // The clew moves from A by the margin towards a point on the luff chosen by direction, a
    // fraction from tack to head. Direction 0 aims at the tack, so a margin of 1 gives (-2, 0, 0).
    // Direction 0.4 aims at (0, 4, 0), which is exactly 5 away, so a margin of 5 lands on it. A
    // twist of 90 degrees turns the shift about the luff, out of the sail's plane and into z.
    for (const ClewFromAttachmentCase& c :
         {ClewFromAttachmentCase{0, 0, 0.5f, {-3, 0, 0}}, ClewFromAttachmentCase{0, 1, 0, {-2, 0, 0}},
          ClewFromAttachmentCase{0, 5, 0.4f, {0, 4, 0}},
          ClewFromAttachmentCase{float(90 * kAttachDeg), 1, 0, {-3, 0, 1}}}) {
        SCOPED_TRACE(c.marge);
        EXPECT_THAT(ComputeClewFromAttachment(A, T, H, c.twist, c.marge, c.direction, l),
                    test::NearVec(c.attendu, 1e-5));
    }

    struct LuffCornersCase {
        const char* what;
        void (*change)(t_ptri_ancrages&);
        t_vect3 amure, drisse;
    };
    // Margins pull the corners towards each other, so 1 and 2 on a luff of 10 give heights 1 and
    // 8. With a top angle of 90 degrees, the head margin runs towards the clew instead of down. In
    // mode 1 the tack keeps the plain offset, while the head's is turned by the twist from x into
    // z.
    for (const LuffCornersCase& c : {LuffCornersCase{"margins",
                                                     [](t_ptri_ancrages& p) {
                                                         p.f_marge_Amure = 1;
                                                         p.f_marge_Drisse = 2;
                                                     },
                                                     {0, 1, 0},
                                                     {0, 8, 0}},
                                     LuffCornersCase{"top angle",
                                                     [](t_ptri_ancrages& p) {
                                                         p.f_marge_Drisse = 1;
                                                         p.f_ForestayTopAngle = float(90 * kAttachDeg);
                                                     },
                                                     {0, 0, 0},
                                                     {-1, 10, 0}},
                                     LuffCornersCase{"slides in mode 1 turn the head by the twist",
                                                     [](t_ptri_ancrages& p) {
                                                         p.f_LuffSlidesOffset = 0.1f;
                                                         p.f_LuffSlidesOffsetMode = 1;
                                                         p.f_twist_corne = float(90 * kAttachDeg);
                                                     },
                                                     {-0.1f, 0, 0},
                                                     {0, 10, 0.1f}}}) {
        SCOPED_TRACE(c.what);
        t_ptri_ancrages p;
        c.change(p);
        const t_coinsGuindant coins = ComputeLuffCornersFromAttachments(T, H, A, p, {0, 0, 0});
        EXPECT_THAT(coins.amure, test::NearVec(c.amure, 1e-5));
        EXPECT_THAT(coins.drisse, test::NearVec(c.drisse, 1e-5));
        // The luff direction is that of the attachments, not of the moved corners: in the top
        // angle case a line from (0, 0, 0) to (-1, 10, 0) would be tilted.
        EXPECT_THAT(coins.guindant, test::NearVec(l, 1e-6));
    }
    EXPECT_EQ(FindAttachmentPoint("", "X", nullptr, mat44_identity()), (t_vect3{0, 0, 0}));
}

TEST(AttachmentPositioning, ReferencesAndValuesByIndex) {
    AttachScene s([](t_ptri_ancrages& p) {
        p.f_RefCo = "PTS";
        p.f_RefInterneCo = "GAFF";
    });
    t_tri_ancrages& tri = *s.tri;
    for (int32_t i = 0; i < 4; ++i) {
        tri.SetNomRefElementDependant(i, "E" + std::to_string(i));
        tri.SetNomRefInterneElementDependant(i, "A" + std::to_string(i));
    }
    TStringList noms, internes;
    tri.GetRefElementDependants(noms, false, false, nullptr);
    tri.GetRefInterneElementDependants(internes, false, false);
    EXPECT_EQ(test::lines_of(noms), (AttachLines{"E0", "E1", "E2", "E3"}));
    EXPECT_EQ(test::lines_of(internes), (AttachLines{"A0", "A1", "A2", "A3"}));

    // Mode values pass through the float interface and are rounded, not truncated: 1.6 becomes 2.
    tri.SetParam(t_tri_ancrages::HeadSlidesOffsetMode, 1.6f);
    EXPECT_EQ(tri.GetParamEntier(t_tri_ancrages::HeadSlidesOffsetMode), 2);
    EXPECT_EQ(tri.GetParam(t_tri_ancrages::HeadSlidesOffsetMode), 2.0f);
    // This index reads as zero instead of failing.
    EXPECT_EQ(tri.GetParam(28), 0.0f);
    EXPECT_FLOAT_EQ(tri.GetParam(t_tri_ancrages::dirEcoute), 0.5f);
    tri.UpdateAngleBordure(12);
    EXPECT_FLOAT_EQ(tri.GetpTriAncrages().f_incidence, float(12 * kAttachDeg));
}

TEST(AttachmentPositioningBlocks, ReadAfterItsAttachmentsAndWrittenBack) {
    ElementKindRegistry registry;
    register_boat_kinds(registry);
    // Declared after the registry it refers to, so it is destroyed first.
    ScopedElementKindRegistry scoped(registry);
    // The chord positioning publishes its corners: the attachment kind hangs on them.
    const AttachLines lines{
        "[GEOCHORD",
        "nom=CH",
        "description=(10,10,3,0,0,0,0,,,0,0,0,0,0,1)",
        "]",
        "[GEOATTACH",
        "nom=AT",
        "visible=1",
        "couleur=(10,20,30,255)",
        "position=(0,0,0)",
        "angles=(0,0,0)",
        std::string(
            "description=(ch, ch, ch,0.01,0,0,0, 0, 0, 0.5, 0, tack, headfwd, clew, 7, sup, 0, 0, 0, ") +
            "0, , , 0, 0, 0, 0.1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0)",
        "]"};
    TStringList text;
    for (const std::string& line : lines)
        text.Add(line);
    t_elt3d_complexe scene;
    ReadDesScene("", &text, scene, nullptr, nullptr, nullptr, "");
    ASSERT_EQ(scene.Getelements().GetCount(), 2);
    // Elements keep the order of the text, so the attachment block is at index 1. The reference
    // cast throws if the reader built another kind.
    auto& tri = dynamic_cast<t_tri_ancrages&>(*scene.Getelements().get_element(1));
    // Computed by the reader once placed.
    EXPECT_TRUE(tri.GetinitOk());
    const t_ptri_ancrages& p = tri.GetpTriAncrages();
    // Reference names are stored in upper case: the block says ch.
    EXPECT_EQ(p.f_RefAm, "CH");
    EXPECT_EQ(p.f_RefInterneDr, "HEADFWD");
    EXPECT_EQ(p.f_RefSupport, "SUP");
    EXPECT_FLOAT_EQ(p.f_incidence, float(7 * kAttachDeg));
    EXPECT_FLOAT_EQ(p.f_LuffSlidesOffset, 0.1f);
    EXPECT_EQ(p.f_LuffSlidesOffsetMode, 0);
    EXPECT_EQ(p.f_HeadSlidesOffsetMode, 1);
    const AttachLines once = attach_written(tri);
    // ", " between the values, but "," after the clew element and after the three head values.
    EXPECT_TRUE(std::regex_search(
        once[6], std::regex(R"(^description=\(CH, CH, CH,[^ ,]+,[^ ,]+,[^ ,]+,[^ ,]+, [^ ,]+, )")))
        << once[6];
    // Parsing the written line again proves that the angle is written in degrees. Written in
    // radians, 7 degrees would go out as about 0.122 and come back about 57 times too small.
    t_ptri_ancrages relu;
    relu.DES_InitFromLigneDescription(once[6]);
    EXPECT_EQ(relu.f_RefSupport, "SUP");
    EXPECT_FLOAT_EQ(relu.f_incidence, p.f_incidence);
    // A line may stop after its first values. The slide modes then default to 1, although the full
    // line above set the luff's to 0.
    t_ptri_ancrages court;
    court.DES_InitFromLigneDescription("description=(A, B, C,0.01,0,0,0)");
    EXPECT_EQ(court.f_LuffSlidesOffsetMode, 1);
    EXPECT_EQ(court.f_LeechSlidesOffsetMode, 1);

    // Scaling: the lengths, not the position.
    tri.GetpTriAncrages().posi = {1, 0, 0};
    // Doubling takes the offset from 0.1 to 0.2 and the gaff length from 0.01 to 0.02. The clew
    // direction is a fraction, so it stays 0.5. The reference p sees the new values because it
    // refers to the element's own parameters.
    tri.ScaleElem(2, nullptr);
    EXPECT_FLOAT_EQ(p.f_LuffSlidesOffset, 0.2f);
    EXPECT_FLOAT_EQ(p.f_longueur_corne, 0.02f);
    EXPECT_FLOAT_EQ(p.f_dirEcoute, 0.5f);
    EXPECT_EQ(p.posi, (t_vect3{1, 0, 0}));
}

} // namespace
} // namespace tv
