/*
 * Covers the anchor element from its parameters to its drawn shape and its text form. The
 * parameters are read from single description lines, written back and copied. An element built
 * from them turns the size and representation into nodes, normals, mesh lines and facets, which
 * must be rebuilt or rescaled when the parameters change. The last test sends an anchor through
 * the scene text format and back, for which the element kinds must be registered first.
 */
#include "scene_objects/ancrage.h"

#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig_test_elements.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// The size is the distance from the centre to a corner, not the full width. Representation 1 draws
// three diamonds in perpendicular planes and 0 a single one. The element takes ownership of the
// parameters.
std::unique_ptr<t_Ancrage> anchor(float p_diago, int32_t p_representation = 1) {
    auto p = std::make_unique<t_pAncrage>();
    p->nom = "A";
    p->diago = p_diago;
    p->f_representation = p_representation;
    return std::make_unique<t_Ancrage>(std::move(p));
}

TEST(AnchorParams, DescriptionLine) {
    // The values after the first comma are, in order, the trimming exclusion, the attachment mode,
    // the representation and the sail system. Missing or unreadable numbers count as 0, so a short
    // line gives representation 0 and not the default 1.
    struct Case {
        const char* line;
        bool excluded;
        int32_t mode;
        int32_t representation;
        const char* iq;
    };
    for (const Case& c :
         {Case{"description=(, 0,0,1,)", false, 0, 1, ""}, Case{"description=(, 1,1)", true, 1, 0, ""},
          Case{"description=(, 2,3,1,Sail_2_)", false, 3, 1, "Sail_2_"},
          Case{"description=(, x,1,y,Undefined)", false, 1, 0, "Undefined"},
          Case{"description=", false, 0, 0, ""}}) {
        SCOPED_TRACE(c.line);
        t_pAncrage p;
        // A value set beforehand shows that a line without a sail system clears the old one
        // instead of leaving it.
        p.f_IQ_System = "old";
        p.DES_InitFromLigneDescription(c.line);
        EXPECT_EQ(p.GetExcludedFromTrimmingPreProcess(), c.excluded);
        EXPECT_EQ(p.f_StructureAttachmentMode, c.mode);
        EXPECT_EQ(p.f_representation, c.representation);
        EXPECT_EQ(p.f_IQ_System, c.iq);
    }
    t_pAncrage written;
    EXPECT_EQ(ancrage_description_line(written), "description=(, 0,0,1,)");
    written.SetExcludedFromTrimmingPreProcess(true);
    written.f_StructureAttachmentMode = 1;
    written.f_IQ_System = "Sail_1_";
    t_pAncrage read;
    read.DES_InitFromLigneDescription(ancrage_description_line(written));
    EXPECT_TRUE(read.GetExcludedFromTrimmingPreProcess());
    EXPECT_EQ(read.f_StructureAttachmentMode, 1);
    EXPECT_EQ(read.f_representation, 1);
    EXPECT_EQ(read.f_IQ_System, "Sail_1_");

    // The value contains the characters that delimit the line itself, a comma and a bracket, plus
    // a leading space, a tab and a semicolon. Writer and reader must agree on how these are
    // carried, or the value would be cut short.
    written.f_IQ_System = " Sail, 1)\t;";
    read.DES_InitFromLigneDescription(ancrage_description_line(written));
    EXPECT_EQ(read.f_IQ_System, written.f_IQ_System);
}

TEST(AnchorParams, LengthLineAndCopy) {
    t_pAncrage p;
    bool suite = false;
    std::string_view line = "longueur=0.25";
    EXPECT_TRUE(p.LireParamValueFromLigneFichierDES(t_parametre::pa_Longueur, line, suite));
    EXPECT_EQ(p.diago, 0.25f);
    line = "longueur=abc";
    p.LireParamValueFromLigneFichierDES(t_parametre::pa_Longueur, line, suite);
    // An unreadable length resets the size to 0; the 0.25 read before is not kept.
    EXPECT_EQ(p.diago, 0.0f);
    line = "cintre=(1,2)";
    // False tells the caller that this keyword was not taken by the anchor.
    EXPECT_FALSE(p.LireParamValueFromLigneFichierDES(t_parametre::pa_cintre, line, suite));

    // Every field checked on the copy is given a value other than its default, so that one
    // forgotten in get_copy would show up.
    p.diago = 0.5f;
    p.f_representation = 0;
    p.SetExcludedFromTrimmingPreProcess(true);
    p.f_StructureAttachmentMode = 1;
    p.f_IQ_System = "Sail_1_";
    p.nom = "A";
    const auto copy = p.get_copy();
    const auto& c = dynamic_cast<const t_pAncrage&>(*copy);
    EXPECT_EQ(c.diago, 0.5f);
    EXPECT_EQ(c.f_representation, 0);
    EXPECT_TRUE(c.GetExcludedFromTrimmingPreProcess());
    EXPECT_EQ(c.f_StructureAttachmentMode, 1);
    EXPECT_EQ(c.f_IQ_System, "Sail_1_");
    EXPECT_EQ(c.nom, "A");
}

TEST(Anchor, ThreeDiamondsAtTheOriginByDefault) {
    t_Ancrage a(std::make_unique<t_pAncrage>());
    EXPECT_EQ(a.Getgenre(), "ANCRAGE");
    // Three diamonds of five nodes each, a centre and four corners, with four facets apiece. With
    // the default size of 0 the nodes coincide, but the structure is complete.
    ASSERT_EQ(a.GetNoeuds().GetCount(), 15);
    for (const t_vect3& node : a.GetNoeuds().Elements())
        EXPECT_VECT(node, {0, 0, 0});
    EXPECT_EQ(a.GetNormales().GetCount(), 3);
    EXPECT_EQ(a.GetMailles().GetCount(), 3);
    EXPECT_EQ(a.Getfacettes().GetCount(), 12);
}

TEST(Anchor, Diamonds) {
    auto three = anchor(0.1f);
    // The second diamond (nodes 5 to 9) stands in the XY plane, with its normal along z.
    const t_liste_vect3& nodes = three->GetNoeuds();
    EXPECT_VECT(nodes.Items(6), {0, 0.1f, 0});
    EXPECT_VECT(nodes.Items(8), {0, -0.1f, 0});
    EXPECT_VECT(three->GetNormales().Items(1), {0, 0, 1});
    // The third diamond has nodes 10 to 14, its centre first, so 12 is its second corner.
    EXPECT_VECT(nodes.Items(12), {0, -0.1f, 0});
    // The line starts at the centre, runs through the four corners and returns to the first to
    // close the outline.
    EXPECT_EQ(three->GetMailles().Get_liste(1)->Elements(), (std::vector<int32_t>{5, 6, 7, 8, 9, 6}));
    // Facets hold pairs of normal index and node index. Facet 7 is the last of the second diamond:
    // normal 1 with the centre 5, the corner 9 and the corner 6, closing the fan.
    EXPECT_EQ(three->Getfacettes().Get_liste(7)->Elements(), (std::vector<int32_t>{1, 5, 1, 9, 1, 6}));

    auto one = anchor(0.1f, 0);
    ASSERT_EQ(one->GetNoeuds().GetCount(), 5);
    const std::vector<t_vect3> corners{{0, 0, 0}, {0, 0, 0.1f}, {-0.1f, 0, 0}, {0, 0, -0.1f}, {0.1f, 0, 0}};
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_VECT(one->GetNoeuds().Items(static_cast<int32_t>(i)), corners[i]);
    EXPECT_EQ(one->GetNormales().GetCount(), 1);
    EXPECT_VECT(one->GetNormales().Items(0), {0, 1, 0});
    ASSERT_EQ(one->GetMailles().GetCount(), 1);
    EXPECT_EQ(one->GetMailles().Get_liste(0)->Elements(), (std::vector<int32_t>{0, 1, 2, 3, 4, 1}));
    ASSERT_EQ(one->Getfacettes().GetCount(), 4);
    EXPECT_EQ(one->Getfacettes().Get_liste(3)->Elements(), (std::vector<int32_t>{0, 0, 0, 4, 0, 1}));
}

TEST(Anchor, ScalesAboutItselfOrAnotherElement) {
    auto a = anchor(0.25f, 0);
    a->GetpAncrage().posi = {1, 2, 3};
    // Changing the parameters does not move the element by itself; it has to be rebuilt from them.
    a->ReInitFromParams(true);
    // Nodes are local to the anchor, so the position (1, 2, 3) does not appear in them.
    EXPECT_VECT(a->GetNoeuds().Items(1), {0, 0, 0.25f});
    // Scaled about itself, the anchor grows from 0.25 to 0.5 and stays in place. Scaled as part of
    // another element it grows again to 1, and its position doubles as well, to (2, 4, 6).
    a->ScaleElem(2, a.get());
    EXPECT_EQ(a->GetpAncrage().diago, 0.5f);
    EXPECT_VECT(a->GetpAncrage().posi, {1, 2, 3});
    EXPECT_VECT(a->GetNoeuds().Items(1), {0, 0, 0.5f});
    t_elt3d_complexe other;
    a->ScaleElem(2, &other);
    EXPECT_EQ(a->GetpAncrage().diago, 1.0f);
    EXPECT_VECT(a->GetpAncrage().posi, {2, 4, 6});
    EXPECT_VECT(mat44_get_translation(a->Getposition()), {2, 4, 6});
}

TEST(Anchor, CopyAndDeformedRig) {
    auto a = anchor(0.5f);
    t_elt3d_complexe deformed;
    a->setListeObjRigDeforme(&deformed, nullptr, mat44_translation({1, 0, 0}), 3);
    EXPECT_EQ(a->GetListeObjRigDeforme(), &deformed);
    EXPECT_EQ(a->GetmodelTypeRigDeforme(), t_modelType::MT_IQ);
    const auto copy = a->get_copy();
    const auto& c = dynamic_cast<const t_Ancrage&>(*copy);
    EXPECT_NE(&c.GetpAncrage(), &a->GetpAncrage());
    EXPECT_EQ(c.GetpAncrage().diago, 0.5f);
    // The copy keeps the model type and the placement matrix but not the pointer to the deformed
    // rig, which still belongs to the original.
    EXPECT_EQ(c.GetListeObjRigDeforme(), nullptr);
    EXPECT_EQ(c.GetmodelTypeRigDeforme(), t_modelType::MT_IQ);
    EXPECT_VECT(mat44_get_translation(c.GetMatMiseEnPlaceCSTRigDeforme()), {1, 0, 0});
}

TEST(Anchor, WrittenAndReadBack) {
    auto p = std::make_unique<t_pAncrage>();
    p->nom = "DECK";
    p->diago = 0.125f;
    p->teinte = {10, 20, 30};
    p->alpha = 200;
    p->posi = {1, 0.5f, -2};
    p->Symetrique = true;
    p->f_StructureAttachmentMode = 1;
    p->f_IQ_System = "Sail_1_";
    t_Ancrage a(std::move(p));
    TStringList text;
    a.Ecrire_DansStringList(text, "", nullptr, false, false);
    const Lines expected{"[ANCRAGE",
                         "nom=DECK",
                         "visible=1",
                         "longueur=0.125",
                         "couleur=(10,20,30,200)",
                         "position=(1,0.5,-2)",
                         "angles=(0,0,0)",
                         "code=Symetrique",
                         "description=(, 0,1,1,Sail_1_)",
                         "]"};
    EXPECT_EQ(test::lines_of(text), expected);

    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    // The reader creates elements through the registered kinds, so the registry must be in force
    // before ReadDesScene runs.
    ScopedElementKindRegistry scoped(registry);
    // This second block, appended to the text just written, has its parameter on the opening line
    // and closes there.
    text.Add("[ANCRAGE nom=A]");
    t_elt3d_complexe scene;
    TStringList anchors;
    ReadDesScene("", &text, scene, nullptr, nullptr, &anchors, "");
    ASSERT_EQ(scene.Getelements().GetCount(), 2);
    auto* read = dynamic_cast<t_Ancrage*>(scene.Getelements().get_element(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Getgenre(), "ANCRAGE");
    TStringList again;
    read->Ecrire_DansStringList(again, "", nullptr, false, false);
    // Comparing the rewritten text checks all the written parameters at once.
    EXPECT_EQ(test::lines_of(again), expected);
    auto* one_line = dynamic_cast<t_Ancrage*>(scene.Getelements().get_element(1));
    ASSERT_NE(one_line, nullptr);
    // A parameter on the opening line is not read: the anchor has no name.
    EXPECT_EQ(one_line->Getidentificateur(), "");
    EXPECT_EQ(one_line->GetpAncrage().f_representation, 1);
    // The named anchor alone is reported; the nameless one adds no entry.
    EXPECT_EQ(anchors.GetText(), "DECK\r\n");
}

} // namespace
} // namespace tv
