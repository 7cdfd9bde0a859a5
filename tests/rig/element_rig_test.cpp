/*
 * Tests rig elements through a small subclass that resolves its base from another element's anchor
 * and publishes its own anchors relative to that base. An anchor getter starts a build when the
 * geometry is out of date; the build resolves its target, which may have to build first, so one
 * getter call can run through a chain or a cycle of elements. Names are looked up in a scene, so
 * reassigne_scene comes before the first resolution. Inputs changed after a build need invalider3D
 * to take effect. Marker meshes, colours, exported points and the parameter record with its
 * travellers are tested separately.
 */
#include "rig/element_rig.h"

#include "flat_panels/records/dxf2005.h"
#include "foundation/mat44.h"
#include "rig/param_ancrage_induit.h"
#include "rig/rig_kinds.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

struct Published {
    std::string nom;
    t_vect3 point;
    t_mat44 rotation = mat44_identity();
    // False publishes the point and the name alone, so the anchor's index has no matching rotation
    // entry.
    bool withRotation = true;
};

// A rig element that hangs on (ref, refAnchor) when ref is set, and publishes its anchors
// relative to the point it resolved (or to its own origin).
class Hanger : public t_ElementRig {
public:
    explicit Hanger(const std::string& p_nom) { Setidentificateur(p_nom); }
    // The copy constructor is protected and out of reach of make_unique, hence the plain new. A
    // copy takes over the inputs and the build counter as well.
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new Hanger(*this));
    }

    // Resolves the base first, then publishes each offset added to it component by component. The
    // resolved frame is kept for the tests but does not turn the offsets. With no ref, or a ref
    // that does not resolve, the base stays at the element's own origin.
    void BuildMesh() override {
        ++builds;
        // A rebuild would otherwise append to the anchors of the build before it: the getter test
        // expects two names after its second build, not three.
        ViderAncragesInduits();
        t_vect3 base{0, 0, 0};
        if (!ref.empty()) {
            // The flag true asks for the point in the parent's frame, where this element's own
            // coordinates live, instead of scene coordinates.
            resolved = ResolveInducedAnchor(*this, ref, refAnchor, true, point, frame);
            if (resolved)
                base = point;
        }
        for (const Published& p : publish) {
            const t_vect3 at{base[0] + p.point[0], base[1] + p.point[1], base[2] + p.point[2]};
            if (p.withRotation) {
                AjouterAncrageInduit(p.nom, at, p.rotation);
            } else {
                // Filling the two lists directly, past AjouterAncrageInduit, is what leaves the
                // rotation out. Point and name still have to be added together, since they share
                // an index.
                f_ancragesInduits.ajouter(at);
                f_NomAncragesInduits.Add(p.nom);
            }
        }
    }

    std::string ref, refAnchor;
    std::vector<Published> publish;
    // Counts calls of BuildMesh, which lets the tests tell a cached answer from a rebuilt one.
    int builds = 0;
    // Outcome of the last lookup; a build with an empty ref leaves it as it was.
    bool resolved = false;
    t_vect3 point{};
    t_mat44 frame{};

protected:
    Hanger(const Hanger&) = default;
};

// Adds the child and returns it with its concrete type. The reference is taken before the move
// because the pointer is empty afterwards; it stays valid as long as the parent keeps the child.
template <class T> T& add_element_rig(t_elt3d_complexe& parent, std::unique_ptr<T> child) {
    T& ref = *child;
    parent.ajouter_element(std::move(child));
    return ref;
}

// Variadic because the commas inside a braced vector would otherwise split it into several macro
// arguments. Being a macro, it reports a failure at the line of the test that used it, with the
// index of the component.
#define expect_vect(actual, ...)                                                                             \
    do {                                                                                                     \
        const t_vect3 a_ = (actual), e_ = __VA_ARGS__;                                                       \
        for (size_t i_ = 0; i_ < 3; ++i_)                                                                    \
            EXPECT_NEAR(a_[i_], e_[i_], 1e-5) << i_;                                                         \
    } while (false)

// A marker is three diamonds around one centre, one in each coordinate plane, drawn both as closed
// polylines and as fans of facets.
TEST(ElementRig, MarkerNodesPolylinesAndFacets) {
    Hanger e("E");
    e.AjouterMaillageAncrage({1, 2, 3}, 0.5f, {0, 0, 0, 0}, false);
    ASSERT_EQ(e.GetPointsInt().GetCount(), 1);
    // The centre comes first, then the tips at 0.5 along +x, +y, -x, -y, -z and +z. The index rows
    // below rely on this order: 5 is the tip below, 6 the one above.
    const std::vector<t_vect3> nodes{{1, 2, 3},    {1.5f, 2, 3}, {1, 2.5f, 3}, {0.5f, 2, 3},
                                     {1, 1.5f, 3}, {1, 2, 2.5f}, {1, 2, 3.5f}};
    ASSERT_EQ(e.GetNoeuds().GetCount(), 7);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(e.GetNoeuds().Items(i), nodes[static_cast<size_t>(i)]) << i;
    // One normal per diamond, in the order of the polylines: z for the one in the xy plane, y for
    // xz, x for yz.
    ASSERT_EQ(e.GetNormales().GetCount(), 3);
    EXPECT_EQ(e.GetNormales().Items(0), (t_vect3{0, 0, 1}));
    EXPECT_EQ(e.GetNormales().Items(1), (t_vect3{0, 1, 0}));
    EXPECT_EQ(e.GetNormales().Items(2), (t_vect3{1, 0, 0}));

    // Copies one index row into a vector so that it can be compared, and printed on failure, as a
    // whole.
    const auto row = [](const t_Mat_entiers& m, int32_t i) {
        std::vector<int32_t> r;
        const auto* list = m.Items(i);
        for (int32_t k = 0; k < list->GetCount(); ++k)
            r.push_back(list->Items(k));
        return r;
    };
    ASSERT_EQ(e.GetMailles().GetCount(), 3);
    // The first node is repeated at the end to close the loop, so four tips give five indices.
    EXPECT_EQ(row(e.GetMailles(), 0), (std::vector<int32_t>{1, 2, 3, 4, 1}));
    EXPECT_EQ(row(e.GetMailles(), 1), (std::vector<int32_t>{1, 5, 3, 6, 1}));
    EXPECT_EQ(row(e.GetMailles(), 2), (std::vector<int32_t>{2, 6, 4, 5, 2}));

    // A row is three pairs of normal index and node index: {1, 0, 1, 5, 1, 3} is the triangle of
    // nodes 0, 5 and 3 with normal 1. Four triangles fan out from centre node 0 in each diamond,
    // twelve in all.
    const std::vector<std::vector<int32_t>> facets{
        {0, 0, 0, 1, 0, 2}, {0, 0, 0, 2, 0, 3}, {0, 0, 0, 3, 0, 4}, {0, 0, 0, 4, 0, 1},
        {1, 0, 1, 1, 1, 5}, {1, 0, 1, 5, 1, 3}, {1, 0, 1, 3, 1, 6}, {1, 0, 1, 6, 1, 1},
        {2, 0, 2, 2, 2, 6}, {2, 0, 2, 6, 2, 4}, {2, 0, 2, 4, 2, 5}, {2, 0, 2, 5, 2, 2}};
    ASSERT_EQ(e.Getfacettes().GetCount(), 12);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(row(e.Getfacettes(), i), facets[static_cast<size_t>(i)]) << i;

    // Without a specific colour the colour lists are not touched.
    EXPECT_EQ(e.GetListeCoulAmbiantesFacettes().GetCount(), 0);
    EXPECT_EQ(e.GetListeCoulAmbiantesMailles().GetCount(), 0);

    // A second marker shifts every index by what is already there.
    e.AjouterMaillageAncrage({0, 0, 0}, 1, {0, 0, 0, 0}, false);
    // Seven nodes and three normals exist already, so node 1 becomes 8, the centre 0 becomes 7 and
    // normal 0 becomes 3.
    EXPECT_EQ(row(e.GetMailles(), 3), (std::vector<int32_t>{8, 9, 10, 11, 8}));
    EXPECT_EQ(row(e.Getfacettes(), 12), (std::vector<int32_t>{3, 7, 3, 8, 3, 9}));
}

// One facet and one polyline are made before the coloured marker. Entry 0 of both colour lists
// must belong to them, or the marker's colours would sit at the wrong indices.
TEST(ElementRig, SpecificColourOnlyOnTheMarker) {
    Hanger e("E");
    e.Setcouleur({10, 20, 30});
    e.SetcouleurAlpha(200);
    const int32_t a = e.Allouer_Noeud({0, 0, 0});
    const int32_t b = e.Allouer_Noeud({1, 0, 0});
    const int32_t c = e.Allouer_Noeud({0, 1, 0});
    const std::array<int32_t, 2> line{a, b};
    e.Allouer_maille(line);
    e.faireFacette(a, b, c, {0, 0, 0}, false, false);
    e.AjouterMaillageAncrage({0, 0, 0}, 1, {1, 2, 3, 4}, true);

    // The element's colour joins the RGB value with the alpha set apart from it, here 200.
    const t_coul4Byte own{10, 20, 30, 200}, marker{1, 2, 3, 4};
    const t_liste_coul4Byte& facets = e.GetListeCoulAmbiantesFacettes();
    const t_liste_coul4Byte& polylines = e.GetListeCoulAmbiantesMailles();
    // One facet of its own plus the marker's twelve; for the polylines it is one plus three.
    ASSERT_EQ(facets.GetCount(), 13);
    ASSERT_EQ(polylines.GetCount(), 4);
    EXPECT_EQ(facets.get_element(0), own);
    EXPECT_EQ(polylines.get_element(0), own);
    for (int32_t i = 1; i < 13; ++i)
        EXPECT_EQ(facets.get_element(i), marker);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(polylines.get_element(i), marker);
}

// root
//   frame "F" (translation (1, 0, 0)) holding "Mast" placed at (0, 2, 0)
//   frame "G" (translation (0, 0, 5)) holding the hanging "Boom"
//   plain mesh "Hull" placed at (7, 0, 0), turned a quarter about z
struct Scene {
    Scene() {
        auto f = std::make_unique<t_repere_cplx>();
        f->Setidentificateur("F");
        f->SetTranslation({1, 0, 0});
        // Has to follow SetTranslation, so that the frame is set up from the new translation.
        f->ReInitFromParams(false);
        t_repere_cplx& fr = add_element_rig(root, std::move(f));
        mast = &add_element_rig(fr, std::make_unique<Hanger>("Mast"));
        mast->Setposition(mat44_translation({0, 2, 0}));
        auto g = std::make_unique<t_repere_cplx>();
        g->Setidentificateur("G");
        g->SetTranslation({0, 0, 5});
        g->ReInitFromParams(false);
        t_repere_cplx& gr = add_element_rig(root, std::move(g));
        boom = &add_element_rig(gr, std::make_unique<Hanger>("Boom"));
        auto hull = std::make_unique<t_3dFilaire>();
        hull->Setidentificateur("Hull");
        hull->Setposition(mat44_multiply(mat44_translation({7, 0, 0}), quarter));
        // Taken before the move on the next line, which leaves hull empty.
        root.add_hull = hull.get();
        root.ajouter_element(std::move(hull));
        // Comes last, when the tree is complete: the tests look up Mast and Hull from Boom, which
        // hangs under another frame.
        root.reassigne_scene(&root);
    }
    struct Root : t_elt3d_complexe {
        t_3dFilaire* add_hull = nullptr;
    } root;
    // Declared after root but initialised before the constructor body runs, which already needs it
    // to place the hull. It turns the x axis onto y.
    const t_mat44 quarter = mat44_axis_angle({0, 0, 1}, std::numbers::pi_v<float> / 2);
    Hanger* mast;
    Hanger* boom;
};

TEST(ElementRig, ResolvesAnchorsInSceneAndParentFrames) {
    Scene s;
    // Two names differ only in case, and the far-off (9, 9, 9) would show if the second one were
    // picked. "Bare" is third while only two rotations are stored, so its index lies past the end
    // of the rotation list.
    s.mast->publish = {{"Top", {0, 0, 3}, s.quarter}, {"TOP", {9, 9, 9}}, {"Bare", {0, 0, 4}, {}, false}};
    s.boom->ref = "mast";
    s.boom->refAnchor = "top";

    t_vect3 p{};
    t_mat44 m{};
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Mast", "tOp", false, p, m));
    // Mast's origin in the scene is (1, 0, 0) + (0, 2, 0) = (1, 2, 0), and the anchor lies 3 above
    // it. The frame keeps its origin at the element, not at the anchor, which is why the turned x
    // axis ends at (1, 3, 0).
    expect_vect(p, {1, 2, 3});
    // The frame is the element's frame turned by the anchor's rotation: its x axis is scene y.
    expect_vect(mat44_transform_point(m, {1, 0, 0}), {1, 3, 0});

    // Brought into the boom's frame "G".
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Mast", "Top", true, p, m));
    // G lies at z = 5, so the anchor's scene height 3 becomes 3 - 5 = -2.
    expect_vect(p, {1, 2, -2});
    // A globally positioned element keeps scene coordinates.
    s.boom->SetpositionnementGlobal(true);
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Mast", "Top", true, p, m));
    expect_vect(p, {1, 2, 3});

    // A missing rotation entry reads as the identity.
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Mast", "bare", false, p, m));
    expect_vect(p, {1, 2, 4});
    // Without a turn the x axis simply adds to Mast's origin (1, 2, 0).
    expect_vect(mat44_transform_point(m, {1, 0, 0}), {2, 2, 0});

    // A missing anchor, or a target that is no rig element: that element's origin and axes.
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Mast", "Nowhere", false, p, m));
    expect_vect(p, {1, 2, 0});
    ASSERT_TRUE(ResolveInducedAnchor(*s.boom, "Hull", "Top", false, p, m));
    expect_vect(p, {7, 0, 0});
    // Hull's own quarter turn shows here: its x axis points along scene y from (7, 0, 0).
    expect_vect(mat44_transform_point(m, {1, 0, 0}), {7, 1, 0});

    // No element of that name: nothing resolved, nothing changed.
    p = {5, 5, 5};
    // p was given a value no lookup here returns, so that a write on failure would be noticed.
    EXPECT_FALSE(ResolveInducedAnchor(*s.boom, "Nobody", "Top", false, p, m));
    EXPECT_EQ(p, (t_vect3{5, 5, 5}));

    // Case is ignored and the first match wins, hence 0 although "TOP" at index 1 matches too. An
    // unknown name gives -1.
    EXPECT_EQ(s.mast->IndexOfAncrageInduit("top"), 0);
    EXPECT_EQ(s.mast->IndexOfAncrageInduit("none"), -1);
}

TEST(ElementRig, GettersBuildOnceUntilInvalidated) {
    Hanger e("E");
    e.publish = {{"A", {1, 0, 0}}};
    // The first getter runs the build; the two after it answer from the same result, so the
    // counter stays at 1.
    EXPECT_EQ(e.GetAncragesInduits().GetCount(), 1);
    EXPECT_EQ(e.GetNomAncragesInduits()[0], "A");
    EXPECT_EQ(e.GetRotAncragesInduits().GetCount(), 1);
    EXPECT_EQ(e.builds, 1);
    e.publish.push_back({"B", {2, 0, 0}});
    // publish is a plain member, so the element cannot notice the new entry by itself. Without
    // this call the getters would go on returning one anchor.
    e.invalider3D();
    EXPECT_EQ(e.GetNomAncragesInduits().GetCount(), 2);
    EXPECT_EQ(e.builds, 2);
    // The geometry is up to date, so this must not build again.
    e.Recalculer3DSiNecessaire();
    EXPECT_EQ(e.builds, 2);

    Hanger empty("Empty");
    EXPECT_EQ(empty.GetAncragesInduits().GetCount(), 0);
    EXPECT_TRUE(empty.GetInducedAnchorExportPoints(mat44_identity(), false).empty());
}

TEST(ElementRig, UpdateCounterAndCopies) {
    Hanger e("E");
    // An end without a begin must not take the counter below zero. Otherwise the two begins and
    // one end that follow would add up to zero, and the element would no longer count as being in
    // an update.
    e.EndUpdate();
    EXPECT_FALSE(e.GetIsInUpdate());
    e.BeginUpdate();
    e.BeginUpdate();
    e.EndUpdate();
    EXPECT_TRUE(e.GetIsInUpdate());
    e.publish = {{"A", {1, 0, 0}}};
    e.GetAncragesInduits();

    const auto copy = e.get_copy();
    auto& c = dynamic_cast<Hanger&>(*copy);
    // The source still has an update open; a copy starts with none.
    EXPECT_FALSE(c.GetIsInUpdate());
    e.invalider3D();
    // Emptying the source must not reach the copy, which has its own inputs and anchors.
    e.publish.clear();
    EXPECT_EQ(e.GetAncragesInduits().GetCount(), 0);
    ASSERT_EQ(c.GetNomAncragesInduits().GetCount(), 1);
    EXPECT_EQ(c.GetAncragesInduits().Items(0), (t_vect3{1, 0, 0}));
}

TEST(ElementRig, ExportPoints) {
    Hanger e("E");
    e.Setcouleur({1, 2, 3});
    e.publish = {{"A", {1, 0, 0}}};
    e.Setposition(mat44_translation({0, 1, 0}));
    const t_mat44 frame = mat44_translation({0, 0, 2});
    auto points = e.GetInducedAnchorExportPoints(frame, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].nom, "A");
    // The anchor, the element's position and the given frame add up: (1, 0, 0) + (0, 1, 0) + (0,
    // 0, 2).
    expect_vect(points[0].point, {1, 1, 2});
    EXPECT_EQ(points[0].couleur, (t_coulRGB{1, 2, 3}));

    e.SetpositionnementGlobal(true);
    // A globally positioned element ignores both its own position and the given frame, which
    // leaves the bare anchor point.
    expect_vect(e.GetInducedAnchorExportPoints(frame, true)[0].point, {1, 0, 0});

    e.SetaDessiner(false);
    // With true a hidden element exports no points; with false it exports them all the same.
    EXPECT_TRUE(e.GetInducedAnchorExportPoints(frame, true).empty());
    EXPECT_EQ(e.GetInducedAnchorExportPoints(frame, false).size(), 1u);
}

TEST(ElementRig, Dxf2005ListAddsOnePointPerAnchorAfterTheMesh) {
    Hanger e("E");
    e.Setcouleur({1, 2, 3});
    e.publish = {{"A", {1, 0, 0}}, {"B", {0, 0, 1}}};
    e.Setposition(mat44_translation({0, 1, 0}));
    t_blocDxf2005 bloc;
    e.CompleterListeElementDXF2005(mat44_translation({0, 0, 2}), bloc, true, false);
    // Stops the test before n - 2 could become a negative index. An element without mesh entities
    // passes, as the anchors alone give two.
    ASSERT_GE(bloc.GetCount(), 2);
    const int32_t n = bloc.GetCount();
    // Anchors are the last entries in publishing order: A at n - 2, B at n - 1.
    const t_elementDxf2005& a = *bloc.get_elementDxf2005(n - 2);
    EXPECT_EQ(a.f_fonction, t_fonction2005::F_POINT2005);
    EXPECT_EQ(a.f_identificateur, "A");
    EXPECT_EQ(a.f_layer, "0");
    EXPECT_EQ(a.f_color, (t_coulRGB{1, 2, 3}));
    expect_vect(a.f_pt1, {1, 1, 2});
    expect_vect(bloc.get_elementDxf2005(n - 1)->f_pt1, {0, 1, 3});
    // The mesh's own entities come first.
    for (int32_t i = 0; i < n - 2; ++i)
        EXPECT_EQ(bloc.get_elementDxf2005(i)->f_fonction, t_fonction2005::F_POLYLINE2005);
    e.SetaDessiner(false);
    // The list is appended to, so it is emptied to let the count speak for the hidden element
    // alone.
    bloc.vider();
    e.CompleterListeElementDXF2005(mat44_identity(), bloc, true, false);
    EXPECT_EQ(bloc.GetCount(), 0);
}

TEST(ElementRig, ElementsHangingOnEachOtherStop) {
    test::RecordingNotifier notifier;
    t_elt3d_complexe root;
    Hanger& a = add_element_rig(root, std::make_unique<Hanger>("A"));
    Hanger& b = add_element_rig(root, std::make_unique<Hanger>("B"));
    root.reassigne_scene(&root);
    a.ref = "B";
    a.refAnchor = "P";
    a.publish = {{"P", {1, 0, 0}}};
    b.ref = "A";
    b.refAnchor = "P";
    b.publish = {{"P", {0, 1, 0}}};

    // One getter call runs the whole cycle: A's build asks for B, B's build asks for A, and A,
    // still being built, answers with its origin. B then publishes P at (0, 1, 0), which becomes
    // A's base.
    EXPECT_EQ(a.GetAncragesInduits().GetCount(), 1);
    EXPECT_EQ(a.builds, 1);
    EXPECT_EQ(b.builds, 1);
    // B, built inside A's build, found A under construction and took its origin.
    expect_vect(b.point, {0, 0, 0});
    expect_vect(a.point, {0, 1, 0});
    // The cycle is reported once, in a notice that names both elements.
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_NE(notifier.notices[0].find("\"B\""), std::string::npos);
    EXPECT_NE(notifier.notices[0].find("\"A\""), std::string::npos);
}

TEST(ElementRig, LongChainsStopAtTheNestingLimit) {
    test::RecordingNotifier notifier;
    t_elt3d_complexe root;
    // Must exceed the nesting limit, or the chain would end by itself and the index used below
    // would not exist.
    constexpr int kCount = 10000;
    std::vector<Hanger*> chain;
    for (int i = 0; i < kCount; ++i) {
        Hanger& h = add_element_rig(root, std::make_unique<Hanger>("E" + std::to_string(i)));
        if (i + 1 < kCount) {
            h.ref = "E" + std::to_string(i + 1);
            h.refAnchor = "Tip";
        }
        h.publish = {{"Tip", {0, 0, 1}}};
        chain.push_back(&h);
    }
    root.reassigne_scene(&root);
    // Each build ends, wherever it starts (asking every element would only cost time).
    for (const size_t i : {size_t{0}, size_t{5000}, size_t{kCount - 1}})
        EXPECT_EQ(chain[i]->GetAncragesInduits().GetCount(), 1);
    EXPECT_FALSE(notifier.notices.empty());
    // The element at the limit took its target's origin; those below it follow it exactly.
    const int limit = kMaxNestedRigBuilds - 1;
    // A chain cut at E3 shows the count: E3 sits at 0 and its Tip at 1, so E2 sits at 1, E1 at 2
    // and E0 at 3. E0's height thus equals the index of the element at the limit.
    expect_vect(chain[static_cast<size_t>(limit)]->point, {0, 0, 0});
    expect_vect(chain[0]->point, {0, 0, static_cast<float>(limit)});
}

TEST(ElementRig, AnchorNameListing) {
    t_elt3d_complexe root;
    add_element_rig(root, std::make_unique<Hanger>("Mast"));
    auto plain = std::make_unique<t_3dFilaire>();
    plain->Setidentificateur("Plain");
    root.ajouter_element(std::move(plain));
    TStringList names;
    CollectAnchorNames(root, names, "", false, nullptr, nullptr);
    // Mast is listed although it publishes no anchor; the plain mesh is left out.
    ASSERT_EQ(names.GetCount(), 1);
    EXPECT_EQ(names[0], "Mast");

    ElementKindRegistry registry;
    register_rig_kinds(registry);
}

TEST(ParamAncrageInduit, TravellersAndCopies) {
    t_param_ancrage_induit p;
    // A new record starts with one traveller at position 0 with an empty name.
    ASSERT_EQ(p.GetListeTravelerPosition().GetCount(), 1);
    EXPECT_EQ(p.GetTravelerPosition(), 0.0f);
    ASSERT_EQ(p.GetListeTravelerNames().GetCount(), 1);
    EXPECT_EQ(p.GetListeTravelerNames()[0], "");
    EXPECT_EQ(p.nb, 1);

    p.SetTravelerPosition(2.5f);
    EXPECT_EQ(p.GetTravelerPosition(), 2.5f);
    p.GetListeTravelerPosition().vider();
    // With no traveller left the position reads as 0, and setting one creates the missing entry
    // again.
    EXPECT_EQ(p.GetTravelerPosition(), 0.0f);
    p.SetTravelerPosition(3.0f);
    EXPECT_EQ(p.GetListeTravelerPosition().GetCount(), 1);
    EXPECT_EQ(p.GetTravelerPosition(), 3.0f);

    p.nom = "TRACK";
    p.modeAncrageInduit = 2;
    p.PtRailInter = {1, 2, 3};
    p.GetListeTravelerPosition().Ajouter(4.0f);
    p.GetListeTravelerNames().Add("T2");
    t_liste_param_ancrage_induit list;
    list.ajouter(std::make_unique<t_param_ancrage_induit>());
    list.get_param_ancrage_induit(0)->TransfererFrom(p);
    // The source list is emptied right after the copy, so the values checked below can only come
    // from records the copy owns.
    const t_liste_param_ancrage_induit copy(list);
    list.vider();
    ASSERT_EQ(copy.GetCount(), 1);
    const t_param_ancrage_induit& c = *copy.get_param_ancrage_induit(0);
    EXPECT_EQ(c.nom, "TRACK");
    EXPECT_EQ(c.modeAncrageInduit, 2);
    EXPECT_EQ(c.PtRailInter, (t_vect3{1, 2, 3}));
    EXPECT_EQ(c.GetListeTravelerPosition().GetCount(), 2);
    EXPECT_EQ(c.GetListeTravelerNames()[1], "T2");

    p.RAZ();
    EXPECT_TRUE(p.nom.empty());
    // A reset goes back to the single default traveller, not to an empty list.
    EXPECT_EQ(p.GetListeTravelerPosition().GetCount(), 1);
}

} // namespace
} // namespace tv
