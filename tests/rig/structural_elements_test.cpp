/*
 * Checks the objects of the structural model: nodes, beams, cables, sections, fabrics and fibres.
 * Relative nodes get their place by following links up to a position node and turning their
 * offsets by the rotation found on the way, and the node tests trace that path with a small chain
 * of linked nodes. The other tests cover derived values, comparison with a tolerance, what a copy
 * keeps or drops, and the wireframe built for drawing. Links between objects are plain pointers,
 * so whatever they point to must outlive their use.
 */
#include "rig/structural_elements.h"

#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "scene/gl_api.h"
#include "scene/gl_recorder.h"
#include "support/float_matchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// A rotation node of a quarter turn about z, a position node at (1, 2, 3) that uses it, and a
// chain of relative nodes below it.
struct Chain {
    Chain() {
        // A rotation node keeps the vector part of a unit quaternion in Pos, hence the sine of
        // half the angle: a quarter turn about z is (0, 0, 0.7071).
        const float s = float(std::sin(std::numbers::pi / 4));
        rotation.Nature = t_NaturePTS::NPTS_Rot;
        rotation.Pos = {0, 0, s};
        foot.Pos = {1, 2, 3};
        foot.lienPAssoc = &rotation;
        a.lienP = &foot;
        a.lienPr = &rotation;
        a.SetPos({1, 0, 0}, false);
        // Inherits the quarter turn from its parent.
        b.lienP = &a;
        b.SetPos({0, 1, 0}, false);
    }
    // The nodes point at one another inside the struct. A copied Chain would still be linked to
    // the nodes of the first one, so build a new one instead.
    t_CST_PTS rotation, foot;
    t_CST_PTD a, b;
};

TEST(StructuralNodes, AbsolutePositionsThroughTheFrames) {
    Chain c;
    // The quarter turn sends x to y and y to -x. So a is at (1, 2, 3) + (0, 1, 0) = (1, 3, 3), and
    // b at (1, 3, 3) + (-1, 0, 0) = (0, 3, 3).
    EXPECT_THAT(GetCSTPointAbsolutePos(&c.a), NearVec(t_vect3{1, 3, 3}, 1e-6));
    EXPECT_THAT(GetCSTPointAbsolutePos(&c.b), NearVec(t_vect3{0, 3, 3}, 1e-6));
    EXPECT_EQ(GetCSTPointAbsolutePos(nullptr), (t_vect3{0, 0, 0}));
    // For a rotation node this returns the raw Pos, which is part of a quaternion and not a place
    // in the model.
    EXPECT_EQ(GetCSTPointAbsolutePos(&c.rotation), c.rotation.Pos);

    t_vect4 q{};
    ASSERT_TRUE(GetCSTInheritedQuaternion(c.b, q));
    // Quaternions are stored with w first.
    EXPECT_THAT(q, NearVec(t_vect4{float(std::sqrt(0.5)), 0, 0, float(std::sqrt(0.5))}, 1e-6));
    // A node's own orientation goes first.
    c.a.UseQuatPTSEF = true;
    c.a.QuatPTSEF = {1, 0, 0, 0};
    // With the identity on a, the offset of b is no longer turned: (1, 3, 3) + (0, 1, 0). The
    // place of a itself does not change, as it still comes from its rotation link.
    EXPECT_THAT(GetCSTPointAbsolutePos(&c.b), NearVec(t_vect3{1, 4, 3}, 1e-6));

    // With the adjust flag the offset is given in model axes.
    Chain d;
    d.b.SetPos({-1, 0, 0}, true);
    // The model direction -x is the y axis of the turned frame, so the stored offset reads (0, 1,
    // 0).
    EXPECT_THAT(d.b.GetPos(), NearVec(t_vect3{0, 1, 0}, 1e-6));
    d.b.SetPos({-1, 0, 0}, false);
    EXPECT_EQ(d.b.GetPos(), (t_vect3{-1, 0, 0}));
    // No rotation to inherit: kept as given.
    t_CST_PTS plain;
    t_CST_PTD free;
    free.lienP = &plain;
    free.SetPos({5, 6, 7}, true);
    EXPECT_EQ(free.GetPos(), (t_vect3{5, 6, 7}));
    EXPECT_FALSE(GetCSTInheritedQuaternion(free, q));
    // q still held the quarter turn from above, so this shows that a failed search writes the
    // identity and does not leave the old value.
    EXPECT_EQ(q, (t_vect4{1, 0, 0, 0}));
}

TEST(StructuralNodes, RotationNodes) {
    // A null vector part is no rotation; one a little longer than 1 gives w = 0, not NaN.
    t_CST_PTS identity, full, foot;
    identity.Nature = full.Nature = t_NaturePTS::NPTS_Rot;
    // The squared length is slightly above 1, which would put a negative number under the square
    // root for w.
    full.Pos = {0, 0, 1.0000001f};
    foot.lienPAssoc = &identity;
    t_vect4 q{};
    ASSERT_TRUE(GetCSTPointQuaternion(&foot, q));
    EXPECT_EQ(q, (t_vect4{1, 0, 0, 0}));
    foot.lienPAssoc = &full;
    ASSERT_TRUE(GetCSTPointQuaternion(&foot, q));
    EXPECT_EQ(q[0], 0.0f);
    // The question has to go through a position node: a rotation node asked directly gives false,
    // as does null.
    EXPECT_FALSE(GetCSTPointQuaternion(&identity, q));
    EXPECT_FALSE(GetCSTPointQuaternion(nullptr, q));

    // Its wireframe is empty.
    EXPECT_EQ(identity.GetPointsInt().GetCount(), 0);
    EXPECT_EQ(identity.GetNoeuds().GetCount(), 0);
}

// A relative node whose parent uses the same rotation node can hang from the grandparent instead,
// because offsets in one frame simply add up. The node must not move when this is done.
TEST(StructuralNodes, SameFrameChainsCollapse) {
    Chain c;
    t_CST_PTD d;
    d.lienP = &c.a;
    d.lienPr = &c.rotation;
    d.SetPos({0, 0, 2}, false);
    const t_vect3 before = GetCSTPointAbsolutePos(&d);

    // The MT_IQ check works on a copy so that d keeps its links for the MT_EF check below.
    t_CST_PTD iq(d);
    iq.CheckLiensPTDRecurse(t_modelType::MT_IQ);
    EXPECT_EQ(iq.lienP, &c.a);
    EXPECT_EQ(iq.GetPos(), (t_vect3{0, 0, 2}));

    d.CheckLiensPTDRecurse(t_modelType::MT_EF);
    EXPECT_EQ(d.lienP, &c.foot);
    // The offsets (1, 0, 0) of a and (0, 0, 2) of d are summed. Seen from the foot this is still
    // (1, 3, 5) in the model.
    EXPECT_EQ(d.GetPos(), (t_vect3{1, 0, 2}));
    EXPECT_THAT(GetCSTPointAbsolutePos(&d), NearVec(before, 1e-6));

    // A parent in another frame stays.
    c.b.CheckLiensPTDRecurse(t_modelType::MT_EF);
    EXPECT_EQ(c.b.lienP, &c.a);
}

TEST(StructuralNodes, IndependentNodes) {
    Chain c;
    EXPECT_EQ(GetCSTIndependentNode(&c.b), &c.foot);
    c.a.nbDegresLiberteRotation = 1;
    // The climb along lienP stops at the first node with a rotation of its own, so one degree of
    // freedom on a makes it the answer in place of the foot.
    EXPECT_EQ(GetCSTIndependentNode(&c.b), &c.a);
    EXPECT_EQ(GetCSTIndependentNode(&c.foot), &c.foot);
    t_CST_PRL beam;
    // An object that is not a node gives null, as does a null pointer.
    EXPECT_EQ(GetCSTIndependentNode(&beam), nullptr);
    EXPECT_EQ(GetCSTIndependentNode(nullptr), nullptr);
}

TEST(StructuralNodes, Names) {
    t_CST_PTS node;
    node.SetNomCST("Mast - Foot");
    // A name that differs just in case is taken as already present and skipped. The names share
    // the identifier, one per line, and SetNomCST below replaces them all.
    node.AddNomCST("MAST - FOOT");
    node.AddNomCST("iq_foot");
    EXPECT_EQ(node.Getidentificateur(), "Mast - Foot\r\niq_foot\r\n");
    node.SetNomCST("X");
    EXPECT_EQ(node.Getidentificateur(), "X\r\n");
}

TEST(StructuralObjects, CableLength) {
    t_CST_PTS a, b, c;
    b.Pos = {3, 0, 0};
    c.Pos = {3, 4, 0};
    t_CST_SFT cable;
    cable.lienP1 = &a;
    cable.lienP2 = &c;
    cable.deltaIni = 0.5f;
    // The straight distance is 5 by the 3-4-5 triangle, and deltaIni is added to it unless the
    // flag is true.
    EXPECT_FLOAT_EQ(GetCSTSFTLength(cable, false), 5.5f);
    EXPECT_FLOAT_EQ(GetCSTSFTLength(cable, true), 5.0f);
    cable.PtsIntermediaires.push_back(&b);
    // The path now goes by way of b, 3 + 4 = 7 before deltaIni. Intermediate points are followed
    // in order between the two ends.
    EXPECT_FLOAT_EQ(GetCSTSFTLength(cable, false), 7.5f);
    EXPECT_FLOAT_EQ(GetCSTSFTLength(cable, true), 7.0f);
}

TEST(StructuralObjects, SameSection) {
    t_CST_SCM a;
    a.liste.Ajouter({0.1f, 0});
    a.liste.Ajouter({0, 0.05f});
    a.nomCST = "S1";
    t_CST_SCM b(a);
    b.nomCST = "S2";
    // The names differ, and the last argument says whether that counts.
    EXPECT_TRUE(IsSameCSTSection(a, b, false));
    EXPECT_FALSE(IsSameCSTSection(a, b, true));

    // Stiffnesses are compared relative to their size: a difference of one part in 1e7 passes, one
    // in 1e5 does not.
    b.ES = a.ES * (1 + 1e-7);
    EXPECT_TRUE(IsSameCSTSection(a, b, false));
    b.ES = a.ES * (1 + 1e-5);
    EXPECT_FALSE(IsSameCSTSection(a, b, false));
    t_CST_SCM c(a);
    // A further point at the origin is enough to make the sections differ, so the number of points
    // counts and not just their values.
    c.liste2.Ajouter({0, 0});
    EXPECT_FALSE(IsSameCSTSection(a, c, false));
    t_CST_SCM d(a);
    d.comment = "other";
    EXPECT_FALSE(IsSameCSTSection(a, d, false));

    // The tolerance comes first. Near zero it is an absolute gap, so 1e-7 passes and 1e-5 does
    // not; for large values it scales, so 0.5 on 1e6 is a ratio of 5e-7 and passes.
    EXPECT_FALSE(CSTValuesDiffer(1e-6f, 0.0f, 1e-7f));
    EXPECT_TRUE(CSTValuesDiffer(1e-6f, 0.0f, 1e-5f));
    EXPECT_FALSE(CSTValuesDiffer(1e-6f, 1e6f, 1e6f + 0.5f));
}

TEST(StructuralObjects, IsotropicFabric) {
    t_CST_TIS tis;
    tis.CalculerMatriceRaideurPourMatIsotrope(100, 0, 0.001f);
    EXPECT_FLOAT_EQ(tis.MComp11, 1e5f);
    EXPECT_FLOAT_EQ(tis.MComp22, 1e5f);
    EXPECT_EQ(tis.MComp12, 0.0f);
    EXPECT_FLOAT_EQ(tis.MComp33, 5e4f);
    tis.CalculerMatriceRaideurPourMatIsotrope(100, 0.3f, 0.001f);
    // The base value is 100 / 0.001 = 1e5, divided by 1 - 0.3 * 0.3 = 0.91. The cross term takes a
    // factor 0.3 and the shear term (1 - 0.3) / 2 = 0.35, which gives the 5e4 above when the ratio
    // is 0.
    EXPECT_FLOAT_EQ(tis.MComp11, 1e5f / 0.91f);
    EXPECT_FLOAT_EQ(tis.MComp21, 3e4f / 0.91f);
    EXPECT_FLOAT_EQ(tis.MComp33, 3.5e4f / 0.91f);
    EXPECT_EQ(tis.MComp13, 0.0f);

    // Semicolons are replaced by commas in the text that is kept.
    tis.SetDescriptif("a;b;c");
    EXPECT_EQ(tis.GetDescriptif(), "a,b,c");
    EXPECT_EQ(t_CST_TIS().GetDescriptif(), "default");
    EXPECT_EQ(t_CST_TIS().NomCST, "Default tis.");
}

TEST(StructuralObjects, Copies) {
    t_CST_PTS other;
    t_CST_PTS pts;
    pts.SetNomCST("N");
    pts.lienPAssoc = &other;
    pts.blocageRotPoint_IQ = std::make_unique<t_CST_BlocageRotPoint_IQ>();
    pts.blocageRotPoint_IQ->BlocageAxeLocalY = true;
    const std::unique_ptr<t_element3D> ptsCopy = pts.get_copy();
    const auto& c1 = dynamic_cast<const t_CST_PTS&>(*ptsCopy);
    // Links are shared with the source, while the blocking record is owned and gets a copy of its
    // own. A copied tree therefore needs its links set again if it is to stand alone.
    EXPECT_EQ(c1.lienPAssoc, &other);
    ASSERT_NE(c1.blocageRotPoint_IQ, nullptr);
    EXPECT_NE(c1.blocageRotPoint_IQ.get(), pts.blocageRotPoint_IQ.get());
    EXPECT_TRUE(c1.blocageRotPoint_IQ->BlocageAxeLocalY);
    EXPECT_EQ(c1.Getidentificateur(), "N\r\n");

    t_CST_PTD ptd;
    ptd.PosAbsolueDebug = {1, 1, 1};
    ptd.lienP = &other;
    ptd.SetPos({1, 2, 3}, false);
    const t_CST_PTD c2(ptd);
    // The debug position is reset in the copy, unlike the offset and the link.
    EXPECT_EQ(c2.PosAbsolueDebug, (t_vect3{0, 0, 0}));
    EXPECT_EQ(c2.GetPos(), (t_vect3{1, 2, 3}));
    EXPECT_EQ(c2.lienP, &other);

    t_CST_SFT cable;
    cable.PtsIntermediaires.push_back(&other);
    const t_CST_SFT c3(cable);
    // Clearing the source afterwards shows that the copy has its own list, though the entries
    // point to the same nodes.
    cable.PtsIntermediaires.clear();
    EXPECT_EQ(c3.PtsIntermediaires, ElementRefs{&other});

    t_CST_T3L triangle;
    triangle.listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
    auto fibre = std::make_unique<t_FibreDansTriangle>();
    fibre->groupe = 4;
    triangle.listeFibreDansTriangle->ajouter(std::move(fibre));
    const t_CST_T3L c4(triangle);
    ASSERT_NE(c4.listeFibreDansTriangle, nullptr);
    EXPECT_EQ(c4.listeFibreDansTriangle->Items(0)->groupe, 4);
    // A triangle without a fibre list must copy without dereferencing the null pointer.
    EXPECT_EQ(t_CST_T3L(t_CST_T3L()).listeFibreDansTriangle, nullptr);

    // These copy as new objects with their construction values.
    t_CST_PhysicalBeam beam;
    beam.nomCST = "B";
    beam.listeNodes.push_back(&other);
    const std::unique_ptr<t_element3D> beamCopy = beam.get_copy();
    EXPECT_EQ(dynamic_cast<const t_CST_PhysicalBeam&>(*beamCopy).nomCST, "");
    EXPECT_TRUE(dynamic_cast<const t_CST_PhysicalBeam&>(*beamCopy).listeNodes.empty());
    t_CST_LSN spring;
    spring.raideurLiaison = 5;
    // The copy has the default stiffness 1e10, not the 5 set above. The temporary lives to the end
    // of the statement, so the reference may be used here but must not be stored.
    EXPECT_EQ(dynamic_cast<const t_CST_LSN&>(*spring.get_copy()).raideurLiaison, 1e10);

    // These copy whole.
    t_CST_NUL separator;
    separator.nomCST = "SEP";
    EXPECT_EQ(dynamic_cast<const t_CST_NUL&>(*separator.get_copy()).nomCST, "SEP");
    t_CST_GLD slide;
    slide.kgli = 7;
    slide.listePtsGlissants.push_back(&other);
    const std::unique_ptr<t_element3D> slideCopy = slide.get_copy();
    EXPECT_EQ(dynamic_cast<const t_CST_GLD&>(*slideCopy).kgli, 7.0f);
    EXPECT_EQ(dynamic_cast<const t_CST_GLD&>(*slideCopy).listePtsGlissants, ElementRefs{&other});
}

TEST(StructuralObjects, Fibres) {
    t_FibreDansTriangle f;
    EXPECT_EQ(f.epsi1, -1.0f);
    EXPECT_EQ(f.naturalLength, -1.0f);
    EXPECT_EQ(f.groupe, -1);
    f.epsj2 = 3;
    f.groupe = 2;
    t_FibreDansTriangle g;
    // The values are copied despite the name: f is used again below and still has its group 2.
    g.transfererFrom(f);
    EXPECT_EQ(g.epsj2, 3.0f);
    EXPECT_EQ(g.groupe, 2);
    g.raz();
    EXPECT_EQ(g.epsj2, -1.0f);

    t_listeFibreDansTriangle source, target;
    source.ajouter(std::make_unique<t_FibreDansTriangle>(f));
    source.ajouter(std::make_unique<t_FibreDansTriangle>());
    target.ajouter(std::make_unique<t_FibreDansTriangle>());
    // The target's earlier fibre is dropped, so the count is 2 and not 3. The fibres are new
    // objects, and the source keeps its own.
    target.TransfererFrom(source);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_NE(target.Items(0), source.Items(0));
    EXPECT_EQ(target.Items(0)->groupe, 2);
    target.supprimer(0);
    // The second fibre, still with its default group, has moved up to index 0.
    EXPECT_EQ(target.Items(0)->groupe, -1);
    target.vider();
    EXPECT_EQ(target.GetCount(), 0);
}

t_coulRGB colour(const t_element3D& p_element) {
    return p_element.Getcouleur();
}

TEST(StructuralObjects, Wireframes) {
    Chain c;
    t_CST_PRL beam;
    beam.lienP1 = &c.foot;
    beam.lienP2 = &c.a;
    t_CST_SFT cable;
    cable.lienP1 = &c.foot;
    // The cable runs from the foot through a and b and back to the foot: four nodes joined by
    // three separate lines of two nodes each.
    cable.PtsIntermediaires = {&c.a, &c.b};
    cable.lienP2 = &c.foot;

    EXPECT_EQ(c.foot.GetPointsInt().GetCount(), 1);
    EXPECT_EQ(c.foot.GetPointsInt().Items(0), (t_vect3{1, 2, 3}));
    EXPECT_EQ(colour(c.foot), (t_coulRGB{255, 0, 0}));

    // A relative node is drawn with the line that joins it to its parent: the parent comes first,
    // then the node itself.
    EXPECT_EQ(c.a.GetNoeuds().GetCount(), 2);
    EXPECT_THAT(c.a.GetNoeuds().Items(1), NearVec(t_vect3{1, 3, 3}, 1e-6));
    EXPECT_EQ(c.a.GetNoeuds().Items(0), (t_vect3{1, 2, 3}));
    EXPECT_EQ(c.a.GetMailles().GetCount(), 1);
    EXPECT_EQ(c.a.GetPointsInt().GetCount(), 1);
    EXPECT_EQ(colour(c.a), (t_coulRGB{255, 127, 0}));
    EXPECT_EQ(c.a.GetcouleurAlpha(), 255);
    EXPECT_EQ(c.a.GetcouleurSpec(), (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));

    EXPECT_EQ(beam.GetNoeuds().GetCount(), 2);
    EXPECT_EQ(beam.GetMailles().GetCount(), 1);
    EXPECT_EQ(colour(beam), (t_coulRGB{0, 0, 0}));

    EXPECT_EQ(cable.GetNoeuds().GetCount(), 4);
    EXPECT_EQ(cable.GetMailles().GetCount(), 3);
    EXPECT_EQ(cable.GetMailles().GET_count(2), 2);
    EXPECT_EQ(colour(cable), (t_coulRGB{0, 0, 255}));

    // A new triangle draws its facet in half its default red; rebuilt, in half its magenta.
    t_CST_T3L triangle;
    triangle.tempPosP2 = {1, 0, 0};
    triangle.tempPosP3 = {0, 1, 0};
    EXPECT_EQ(triangle.GetNoeuds().GetCount(), 3);
    EXPECT_EQ(triangle.GetMailles().GetCount(), 1);
    ASSERT_EQ(triangle.Getfacettes().GetCount(), 1);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(triangle.GetListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{128, 0, 0, 255}));
    EXPECT_EQ(colour(triangle), (t_coulRGB{255, 0, 255}));
    triangle.Recalculer3D();
    EXPECT_EQ(triangle.GetListeCoulAmbiantesFacettes().get_element(0), (t_coul4Byte{128, 0, 128, 255}));

    t_CST_T3L quad;
    // With a fourth link and corner the same class is a quadrilateral, split into two facets.
    quad.lienP4 = &c.foot;
    quad.tempPosP2 = {1, 0, 0};
    quad.tempPosP3 = {1, 1, 0};
    quad.tempPosP4 = {0, 1, 0};
    EXPECT_EQ(quad.GetNoeuds().GetCount(), 4);
    EXPECT_EQ(quad.GetMailles().GetCount(), 2);
    EXPECT_EQ(quad.Getfacettes().GetCount(), 2);
}

TEST(StructuralObjects, DrawnLikeAnyMesh) {
    Chain c;
    t_CST_listeObject tree;
    // The raw pointer is read before the move, because the tree owns the object afterwards and the
    // unique_ptr is empty.
    auto add = [&tree](auto p_objet) {
        auto* raw = p_objet.get();
        tree.ajouter_element(std::move(p_objet));
        return raw;
    };
    auto* foot = add(std::make_unique<t_CST_PTS>(c.foot));
    auto* a = add(std::make_unique<t_CST_PTD>(c.a));
    // The copied node still points at the foot in c, so it is linked again to the one in the tree.
    // Its rotation link stays on c, which must therefore outlive the drawing.
    a->lienP = foot;
    auto* beam = add(std::make_unique<t_CST_PRL>());
    beam->lienP1 = foot;
    beam->lienP2 = a;
    auto* cable = add(std::make_unique<t_CST_SFT>());
    cable->lienP1 = foot;
    cable->lienP2 = a;
    auto* triangle = add(std::make_unique<t_CST_T3L>());
    triangle->tempPosP2 = {1, 0, 0};
    triangle->tempPosP3 = {0, 1, 0};

    test::GlRecorder gl;
    // The recorder has to be in place before anything is drawn, and is declared first so that it
    // outlives the scope that uses it.
    const ScopedGlApi scope(gl);
    tree.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false, true,
                           true, true, true, false, 0);
    // A set, since a colour may be sent several times and just its presence matters. The
    // components are turned from 0-1 back to whole numbers to compare them exactly.
    std::set<std::tuple<int, int, int>> colours;
    for (const test::GlCall& call : gl.Named("glColor3f"))
        colours.insert({int(std::lround(call.args[0] * 255)), int(std::lround(call.args[1] * 255)),
                        int(std::lround(call.args[2] * 255))});
    // In order: position node, relative node, beam, cable and triangle.
    for (const auto& expected : {std::tuple{255, 0, 0}, std::tuple{255, 127, 0}, std::tuple{0, 0, 0},
                                 std::tuple{0, 0, 255}, std::tuple{255, 0, 255}})
        EXPECT_EQ(colours.count(expected), 1u)
            << std::get<0>(expected) << "," << std::get<1>(expected) << "," << std::get<2>(expected);
}

} // namespace
} // namespace tv
