/*
 * Checks a DXF drawing built in memory: how its blocks and placements turn into 3D polylines,
 * facets and a range, and how colour numbers turn into colours. The helpers add definitions, which
 * the drawing owns, and placements, which borrow a block and so may repeat it or lead back to it.
 * Extraction covers the model space and the top placements, follows references down through the
 * blocks and moves the points by each placement. It returns a sentence naming what it left out,
 * which several tests compare word for word.
 */
#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "support/float_matchers.h"
#include "support/recording_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::NearVec;

// The entity belongs to no block until the caller hands it to ajouter.
std::unique_ptr<t_elementDxf2005> model_line(t_vect3 p_a, t_vect3 p_b, const std::string& p_layer = "L") {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = t_fonction2005::F_LINE2005;
    e->f_pt1 = p_a;
    e->f_pt2 = p_b;
    e->f_layer = p_layer;
    return e;
}

// A block definition held by the drawing; returns the block.
t_blocDxf2005& model_block(t_fichierDxf2005& p_dessin, const std::string& p_nom) {
    auto instance = std::make_unique<t_instanceBloc>(true);
    instance->f_bloc = std::make_unique<t_blocDxf2005>();
    instance->f_bloc->f_identificateur = p_nom;
    // Taken before the move below. The block is a separate heap object, so the reference stays
    // good when the instance that owns it goes into the drawing's list.
    t_blocDxf2005& bloc = *instance->f_bloc;
    p_dessin.f_listeBloc.Ajouter(std::move(instance));
    return bloc;
}

// A reference to p_cible inside p_dans.
t_instanceBloc& model_reference(t_blocDxf2005& p_dans, t_blocDxf2005* p_cible) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = t_fonction2005::F_INSTANCEBLOC2005;
    e->f_instanceBloc = std::make_unique<t_instanceBloc>(false);
    // Borrowed, not owned: the definition stays with the drawing, so many references can share one
    // block and a block can even refer to itself. A null target makes a reference to no block.
    e->f_instanceBloc->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(p_cible);
    t_instanceBloc& instance = *e->f_instanceBloc;
    p_dans.ajouter(std::move(e));
    return instance;
}

// Places a block at the top of the drawing, where model_reference places one inside another block.
// The returned instance belongs to the drawing and can still be changed, as the extrusion test
// does; the reference ends when f_listeInstanceBloc is emptied.
t_instanceBloc& model_top_placement(t_fichierDxf2005& p_dessin, t_blocDxf2005* p_bloc) {
    auto instance = std::make_unique<t_instanceBloc>(false);
    instance->f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(p_bloc);
    t_instanceBloc& ref = *instance;
    p_dessin.f_listeInstanceBloc.Ajouter(std::move(instance));
    return ref;
}

// Passes null for each optional output, so it also shows that polylines can be asked for alone.
int32_t extracted_count(const t_fichierDxf2005& p_dessin) {
    t_liste_polygone_3d polys;
    p_dessin.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    return polys.GetCount();
}

TEST(DxfDrawingModel, NewDrawingHoldsTheModelSpaceOnlyAndExtractsNothing) {
    const t_fichierDxf2005 dessin;
    ASSERT_EQ(dessin.f_listeBloc.GetCount(), 1);
    EXPECT_EQ(dessin.f_listeBloc.get_instanceBloc(0)->f_identificateur, "INST_DEFAULT_BLOC");
    EXPECT_TRUE(dessin.f_listeBloc.get_instanceBloc(0)->f_isBlocOriginal);
    EXPECT_EQ(dessin.ModelSpace()->f_identificateur, "DEFAULT_BLOC");
    EXPECT_EQ(dessin.f_listeInstanceBloc.GetCount(), 0);
    EXPECT_EQ(extracted_count(dessin), 0);
    // Starting from 1 shows that GetRange writes zeros even when it returns false.
    t_vect3 a{1, 1, 1};
    t_vect3 b{1, 1, 1};
    EXPECT_FALSE(dessin.GetRange(a, b));
    EXPECT_EQ(a, (t_vect3{0, 0, 0}));
    EXPECT_EQ(b, (t_vect3{0, 0, 0}));
}

TEST(DxfDrawingModel, BlocksAreExpandedOncePerPlacementAndStopAtCycles) {
    t_fichierDxf2005 dessin;
    t_blocDxf2005& a = model_block(dessin, "A");
    a.ajouter(model_line({0, 0, 0}, {1, 0, 0}));
    model_top_placement(dessin, &a);
    model_top_placement(dessin, &a);
    EXPECT_EQ(extracted_count(dessin), 2);

    // B places A twice and is placed once: both of its placements count.
    t_blocDxf2005& b = model_block(dessin, "B");
    model_reference(b, &a);
    model_reference(b, &a).f_translation = {0, 5, 0};
    // Empties the placements, not the definitions: A keeps its line and stays reachable through B,
    // so the next count comes from B alone.
    dessin.f_listeInstanceBloc.vider();
    model_top_placement(dessin, &b);
    t_liste_polygone_3d polys;
    dessin.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(polys.GetCount(), 2);
    // Polylines come out in the order of the references, so index 1 is the second placement of A,
    // the one moved by 5 in y.
    EXPECT_THAT(polys.get_element(1)->Items(0), NearVec(t_vect3{0, 5, 0}, 1e-6));

    // C places D which places C again; C also places itself: each stops where it repeats.
    t_blocDxf2005& c = model_block(dessin, "C");
    t_blocDxf2005& d = model_block(dessin, "D");
    c.ajouter(model_line({0, 0, 0}, {0, 1, 0}));
    model_reference(c, &d);
    model_reference(c, &c);
    model_reference(d, &c);
    dessin.f_listeInstanceBloc.vider();
    model_top_placement(dessin, &c);
    // C gives its own line. Its reference to D leads back to C, which is still being walked and is
    // dropped there; its reference to itself is dropped likewise. One polyline remains.
    EXPECT_EQ(extracted_count(dessin), 1);
}

TEST(DxfDrawingModel, DeepOrWideNestingIsBounded) {
    test::RecordingNotifier notifier;
    t_fichierDxf2005 dessin;
    // 80 blocks each placing the next twice: 2^80 placements if nothing stopped it.
    std::vector<t_blocDxf2005*> blocs;
    for (int32_t i = 0; i < 80; ++i)
        blocs.push_back(&model_block(dessin, "N" + std::to_string(i)));
    for (int32_t i = 0; i + 1 < 80; ++i) {
        model_reference(*blocs[i], blocs[i + 1]);
        model_reference(*blocs[i], blocs[i + 1]);
    }
    blocs.back()->ajouter(model_line({0, 0, 0}, {1, 0, 0}));
    model_top_placement(dessin, blocs.front());
    // The line sits in the 80th block of the chain, deeper than the 64 levels the extraction
    // follows, so nothing comes out, and something must have been logged.
    EXPECT_EQ(extracted_count(dessin), 0);
    EXPECT_FALSE(notifier.logs.empty());
}

// An extraction says in words for the user what it left out: blocks nested too deep, or more
// points or polylines than a rig drawing holds once its blocks are placed, where it stops adding.
TEST(DxfDrawingModel, ExtractionSaysWhatItLeftOut) {
    const auto points_of = [](const t_liste_polygone_3d& p_polys) {
        int64_t points = 0;
        for (int32_t i = 0; i < p_polys.GetCount(); ++i)
            points += p_polys.get_element(i)->GetCount();
        return points;
    };
    // 200 blocks each placing the next, the last one holding a line, beside a line of the model.
    t_fichierDxf2005 deep;
    std::vector<t_blocDxf2005*> blocs;
    for (int32_t i = 0; i < 200; ++i)
        blocs.push_back(&model_block(deep, "D" + std::to_string(i)));
    for (int32_t i = 0; i + 1 < 200; ++i)
        model_reference(*blocs[static_cast<size_t>(i)], blocs[static_cast<size_t>(i) + 1]);
    blocs.back()->ajouter(model_line({0, 0, 0}, {1, 0, 0}));
    deep.ModelSpace()->ajouter(model_line({0, 0, 0}, {0, 1, 0}));
    model_top_placement(deep, blocs.front());
    t_liste_polygone_3d polys;
    EXPECT_EQ(
        deep.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr),
        "blocks placed inside one another deeper than 64 levels are left out");
    // The line of the model space is kept: a cut in one branch must not cost the rest of the
    // drawing.
    EXPECT_EQ(polys.GetCount(), 1);

    const std::string tooMuch = "once its blocks are placed it holds more than 4 000 000 points or 250 000 "
                                "polylines, more than a rig drawing holds; the rest is left out";
    // A polyline of a thousand points placed ten thousand times; a line placed 300 000 times.
    for (const int32_t points : {1000, 2}) {
        SCOPED_TRACE(points);
        t_fichierDxf2005 heavy;
        t_blocDxf2005& piece = model_block(heavy, "P");
        auto polyline = std::make_unique<t_elementDxf2005>();
        polyline->f_fonction = t_fonction2005::F_POLYLINE2005;
        polyline->f_listePoint = std::make_unique<t_liste_vect3>();
        for (int32_t k = 0; k < points; ++k)
            polyline->f_listePoint->ajouter({static_cast<float>(k), 0, 0});
        piece.ajouter(std::move(polyline));
        t_blocDxf2005& row = model_block(heavy, "R");
        for (int32_t k = 0; k < 100; ++k)
            model_reference(row, &piece);
        // With 1000 points, 100 * 100 placements make 10 000 000 points, past the limit of 4 000
        // 000 long before the polylines matter. With 2 points, 3000 * 100 make 300 000 polylines,
        // past 250 000, but only 600 000 points. So each round meets a different limit.
        for (int32_t k = 0; k < (points == 2 ? 3000 : 100); ++k)
            model_top_placement(heavy, &row);
        t_liste_polygone_3d many;
        t_liste_liste_facette facets;
        EXPECT_EQ(heavy.ExtraireListePolyLines3DEtListeFacettesSepare(many, nullptr, nullptr, &facets),
                  tooMuch);
        EXPECT_LE(points_of(many), kDxfMaxExtractedPoints);
        EXPECT_LE(many.GetCount(), kDxfMaxExtractedPolylines);
        // The extraction must also not stop too early: either one more polyline would no longer
        // fit within the points, or the polylines have reached their limit exactly.
        EXPECT_TRUE(points_of(many) > kDxfMaxExtractedPoints - points ||
                    many.GetCount() == kDxfMaxExtractedPolylines);
        // Each polyline has its own facet list, even an empty one, and the two must stay the same
        // length when the extraction is cut.
        EXPECT_EQ(facets.GetCount(), many.GetCount());
    }
}

// Blocks whose entities add nothing still cost their walk: every entity a placed block brings is a
// step, a text, a hidden line, a reference to no block, to a hidden placement, to a block being
// walked already or past the deepest level included. Each drawing here holds a block of 2000 such
// entities, placed 600 times from the model, or 900 000 times through five levels of ten
// placements (minutes of walking that add nothing); the extraction stops at the budget and says
// why, naming blocks placed inside one another only where some are.
TEST(DxfDrawingModel, EveryStepThroughPlacedBlocksSpendsTheBudget) {
    enum class Contents { SelfReferences, Texts, HiddenOrMissing, PastTheDeepest };
    struct Case {
        const char* name;
        Contents contents;
        // Placed through the five levels.
        bool nested;
        std::string cut;
    };
    // The expected sentence has up to two parts: first what was skipped along the way, a cycle or
    // a level too deep, then the budget that ended the walk. The second part differs with whether
    // blocks were placed inside one another.
    const std::string cycles = "blocks placed inside themselves are not placed there again; ";
    const std::string deep = "blocks placed inside one another deeper than 64 levels are left out; ";
    const std::string brought =
        "the blocks it places bring more than 1 000 000 entities; the rest is left out";
    const std::string nested =
        "its blocks, placed inside one another, make more than 1 000 000 placements; the rest is left out";
    for (const Case& c : {Case{"self references", Contents::SelfReferences, false, cycles + brought},
                          Case{"self references nested", Contents::SelfReferences, true, cycles + nested},
                          Case{"texts", Contents::Texts, false, brought},
                          Case{"hidden or missing", Contents::HiddenOrMissing, false, brought},
                          Case{"past the deepest level", Contents::PastTheDeepest, true, deep + nested}}) {
        SCOPED_TRACE(c.name);
        t_fichierDxf2005 dessin;
        t_blocDxf2005& t = model_block(dessin, "T");
        t_blocDxf2005& elsewhere = model_block(dessin, "X");
        elsewhere.ajouter(model_line({0, 0, 0}, {1, 0, 0}));
        // Placed 600 times, these 2000 entities make 1 200 000 steps, past the budget of 1 000
        // 000. A new kind of content must therefore count as a step for each entity, or the
        // extraction would run to its end and return another sentence.
        for (int32_t k = 0; k < 2000; ++k) {
            switch (c.contents) {
            case Contents::SelfReferences:
                model_reference(t, &t);
                break;
            case Contents::Texts: {
                auto texte = std::make_unique<t_elementDxf2005>();
                texte->f_fonction = t_fonction2005::F_TEXT2005;
                t.ajouter(std::move(texte));
                break;
            }
            case Contents::HiddenOrMissing:
                // The three kinds take turns: a reference to no block, a hidden reference to a
                // block that does hold a line, and a hidden line.
                if (k % 3 == 0)
                    model_reference(t, nullptr);
                else if (k % 3 == 1)
                    model_reference(t, &elsewhere).f_visible = false;
                else
                    t.ajouter(model_line({0, 0, 0}, {1, 0, 0}));
                // ajouter has just taken the line over, so it is hidden through the block, where
                // it is the last entity.
                if (k % 3 == 2)
                    t.get_elementDxf2005(t.GetCount() - 1)->f_visible = false;
                break;
            case Contents::PastTheDeepest:
                model_reference(t, &elsewhere);
                break;
            }
        }
        // Past the deepest level: T is the 64th block placed inside one another.
        t_blocDxf2005* placing = &t;
        // 58 blocks go between T and the five levels added next, so T is at level 5 + 58 + 1 = 64,
        // still walked, and its references to X would be at level 65. The loop runs for this case
        // alone.
        for (int32_t level = 0; c.contents == Contents::PastTheDeepest && level < 58; ++level) {
            t_blocDxf2005& above = model_block(dessin, "D" + std::to_string(level));
            model_reference(above, placing);
            placing = &above;
        }
        // Each level places the one below ten times, so 9 top placements lead to 9 * 10^5 = 900
        // 000 placements of the innermost block.
        for (int32_t level = 0; c.nested && level < 5; ++level) {
            t_blocDxf2005& above = model_block(dessin, "B" + std::to_string(level));
            for (int32_t k = 0; k < 10; ++k)
                model_reference(above, placing);
            placing = &above;
        }
        for (int32_t k = 0; k < (c.nested ? 9 : 600); ++k)
            model_top_placement(dessin, placing);
        t_liste_polygone_3d polys;
        EXPECT_EQ(dessin.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr,
                                                                 nullptr),
                  c.cut);
        // X does hold a visible line, so an empty result proves that the hidden and too deep
        // references to it were not followed.
        EXPECT_EQ(polys.GetCount(), 0);
    }
}

// A cut for points or steps says whether blocks were placed at all: a model space of lines past
// the budget has no blocks to blame, nor has one placement of a block of many entities blocks
// placed inside one another.
TEST(DxfDrawingModel, CutsNameOnlyWhatTheDrawingDoes) {
    const std::string points = " more than 4 000 000 points or 10 polylines, more than a rig drawing holds; "
                               "the rest is left out";
    t_fichierDxf2005 lines;
    // The budget belongs to the drawing, so a test can lower it and reach the cut with 20 lines.
    // The sentence quotes the numbers in force: 10 polylines, but still 4 000 000 points.
    lines.f_budget.extractedPolylines = 10;
    for (int32_t k = 0; k < 20; ++k)
        lines.ModelSpace()->ajouter(model_line({0, 0, 0}, {1, 0, 0}));
    t_liste_polygone_3d polys;
    EXPECT_EQ(
        lines.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr),
        "it holds" + points);
    EXPECT_EQ(polys.GetCount(), 10);

    t_fichierDxf2005 placed;
    placed.f_budget.extractedPolylines = 10;
    // 20 lines stay within 100 steps, so the polylines are the first limit met here; the steps
    // matter once the texts are added below.
    placed.f_budget.steps = 100;
    t_blocDxf2005& bloc = model_block(placed, "B");
    for (int32_t k = 0; k < 20; ++k)
        bloc.ajouter(model_line({0, 0, 0}, {1, 0, 0}));
    model_top_placement(placed, &bloc);
    t_liste_polygone_3d placedPolys;
    EXPECT_EQ(placed.ExtraireListePolyLines3DEtListeFacettes(placedPolys, nullptr, nullptr, nullptr, nullptr,
                                                             nullptr),
              "once its blocks are placed it holds" + points);

    // One placement of a block of more texts than the steps.
    for (int32_t k = 0; k < 100; ++k) {
        auto texte = std::make_unique<t_elementDxf2005>();
        texte->f_fonction = t_fonction2005::F_TEXT2005;
        bloc.ajouter(std::move(texte));
    }
    // Raised again so that the steps alone can stop the second extraction: 20 lines and 100 texts
    // make 120 entities against a budget of 100.
    placed.f_budget.extractedPolylines = kDxfMaxExtractedPolylines;
    t_liste_polygone_3d texts;
    EXPECT_EQ(
        placed.ExtraireListePolyLines3DEtListeFacettes(texts, nullptr, nullptr, nullptr, nullptr, nullptr),
        "the blocks it places bring more than 100 entities; the rest is left out");
    // The lines were added before the texts and are walked first, so they all come out before the
    // budget is spent.
    EXPECT_EQ(texts.GetCount(), 20);
}

// The base point lands on the insertion point, as in CAD programs.
TEST(DxfDrawingModel, InstanceTransformPutsTheBasePointOnTheInsertionPoint) {
    t_blocDxf2005 bloc;
    bloc.f_BasePoint = {1, 0, 0};
    t_instanceBloc instance(false);
    instance.f_bloc = OwnedOrBorrowed<t_blocDxf2005>::Borrow(&bloc);
    instance.f_echelle = {2, 2, 2};
    instance.f_rotation = 90;
    instance.f_translation = {10, 20, 30};
    // Base point first, then scale, rotation and translation: (2, 0, 0) less (1, 0, 0) is (1, 0,
    // 0), scaled by 2 it is (2, 0, 0), turned by 90 degrees (0, 2, 0), and moved it is (10, 22,
    // 30). Another order would give other numbers.
    EXPECT_THAT(instance.InstanceTransformPoint({2, 0, 0}), NearVec(t_vect3{10, 22, 30}, 1e-5));
    EXPECT_THAT(instance.InstanceTransformPoint({1, 0, 0}), NearVec(t_vect3{10, 20, 30}, 1e-5));
}

TEST(DxfDrawingModel, ExtrusionOfAPlacementAppliesAfterItsTransform) {
    t_fichierDxf2005 dessin;
    t_blocDxf2005& a = model_block(dessin, "A");
    a.ajouter(model_line({1, 0, 0}, {1, 2, 0}));
    t_instanceBloc& placement = model_top_placement(dessin, &a);
    placement.f_instanceExtrusionDir = {0, 0, -1};
    // The direction comes with a flag of its own that says it was given, so both are set.
    placement.f_instanceExtrusionDirDefined = true;
    t_liste_polygone_3d polys;
    dessin.ExtraireListePolyLines3DEtListeFacettes(polys, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(polys.GetCount(), 1);
    // The object X axis of normal -Z is world -X.
    EXPECT_THAT(polys.get_element(0)->Items(0), NearVec(t_vect3{-1, 0, 0}, 1e-6));
    // The object Y axis stays world Y for this normal, so the 2 keeps its sign and x alone is
    // mirrored.
    EXPECT_THAT(polys.get_element(0)->Items(1), NearVec(t_vect3{-1, 2, 0}, 1e-6));
}

TEST(DxfDrawingModel, PlacementWithoutBlockAndTextsAddNothing) {
    t_fichierDxf2005 dessin;
    model_top_placement(dessin, nullptr);
    auto texte = std::make_unique<t_elementDxf2005>();
    texte->f_fonction = t_fonction2005::F_TEXT2005;
    // Far from the line, so that a text counted in the range would show at once: the upper corner
    // would be 100 and not (1, 2, 3).
    texte->f_pt1 = {100, 100, 100};
    dessin.ModelSpace()->ajouter(std::move(texte));
    dessin.ModelSpace()->ajouter(model_line({0, 0, 0}, {1, 2, 3}));
    EXPECT_EQ(extracted_count(dessin), 1);
    t_vect3 a{};
    t_vect3 b{};
    ASSERT_TRUE(dessin.GetRange(a, b));
    EXPECT_EQ(a, (t_vect3{0, 0, 0}));
    EXPECT_EQ(b, (t_vect3{1, 2, 3}));
}

TEST(DxfDrawingModel, ExtractionNumbersFacetsAcrossPolylinesOrPerPolyline) {
    t_fichierDxf2005 dessin;
    dessin.ModelSpace()->ajouter(model_line({0, 0, 0}, {1, 0, 0}, "lines"));
    auto mesh = std::make_unique<t_elementDxf2005>();
    mesh->f_fonction = t_fonction2005::F_POLYLINE2005;
    mesh->f_layer = "mesh";
    mesh->f_color = {0, 255, 0};
    mesh->f_listePoint = std::make_unique<t_liste_vect3>();
    for (const t_vect3& p : {t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}})
        mesh->f_listePoint->ajouter(p);
    mesh->f_listeFacette = std::make_unique<t_liste_facette>();
    mesh->f_listeFacette->ajouter({0, 1, 2, -1});
    dessin.ModelSpace()->ajouter(std::move(mesh));
    auto plain = std::make_unique<t_elementDxf2005>();
    plain->f_fonction = t_fonction2005::F_POLYLINE2005;
    plain->f_listePoint = std::make_unique<t_liste_vect3>();
    // A polyline of one point and no facets: it is still extracted, and its missing facet list
    // must be handled.
    plain->f_listePoint->ajouter({5, 5, 5});
    dessin.ModelSpace()->ajouter(std::move(plain));

    t_liste_polygone_3d polys;
    TStringList layers;
    t_liste_CoulRGB colours;
    t_liste_facette facets;
    t_liste_CoulRGB facetColours;
    t_liste_Boolean isMesh;
    dessin.ExtraireListePolyLines3DEtListeFacettes(polys, &layers, &colours, &facets, &facetColours, &isMesh);
    ASSERT_EQ(polys.GetCount(), 3);
    EXPECT_EQ(layers[1], "mesh");
    EXPECT_EQ(colours.GET_valeur(1), (t_coulRGB{0, 255, 0}));
    ASSERT_EQ(facets.GetCount(), 1);
    t_facette f;
    // get_element copies the facet into f, which is used again further down for the separate
    // lists.
    facets.get_element(0, f);
    EXPECT_EQ(f, (t_facette{2, 3, 4, -1})); // after the line's two points
    EXPECT_EQ(facetColours.GET_valeur(0), (t_coulRGB{0, 255, 0}));
    EXPECT_FALSE(isMesh.GET_valeur(0));
    EXPECT_TRUE(isMesh.GET_valeur(1));
    EXPECT_FALSE(isMesh.GET_valeur(2));

    t_liste_polygone_3d separes;
    t_liste_liste_facette listes;
    dessin.ExtraireListePolyLines3DEtListeFacettesSepare(separes, nullptr, nullptr, &listes);
    ASSERT_EQ(listes.GetCount(), 3);
    // The line has no facets but still gets an empty list, so that index 1 is the mesh in both
    // results.
    EXPECT_EQ(listes.get_element(0)->GetCount(), 0);
    // Here the indices count from the start of their own polyline, so the facet keeps 0, 1, 2
    // where the joint list had 2, 3, 4. The -1 in fourth place is not an index and is shifted in
    // neither.
    listes.get_element(1)->get_element(0, f);
    EXPECT_EQ(f, (t_facette{0, 1, 2, -1}));
    EXPECT_EQ(listes.get_element(2)->GetCount(), 0);
    // One past the end gives null, which tells a polyline that does not exist from one with an
    // empty list.
    EXPECT_EQ(listes.get_element(3), nullptr);
}

TEST(DxfDrawingModel, BlockLookUpIsTrimmedAndCaseBlind) {
    t_fichierDxf2005 dessin;
    // The blanks are part of the stored name, so trimming has to apply to the block's name as well
    // as to the name looked for. The last check shows that the whole name must match, not just its
    // beginning.
    t_blocDxf2005& a = model_block(dessin, " Part_A ");
    EXPECT_EQ(dessin.f_listeBloc.FindBloc("part_a"), &a);
    EXPECT_EQ(dessin.f_listeBloc.FindInstanceBloc("PART_A  ")->f_bloc.Get(), &a);
    EXPECT_EQ(dessin.f_listeBloc.FindBloc("part"), nullptr);
}

TEST(DxfColours, NumbersDecodeWithVisibilityAndByLayer) {
    struct DxfColourCase {
        int32_t index;
        t_coulRGB colour;
        bool byLayer;
        bool visible;
    };
    // A negative number gives the colour of its absolute value but hides the entity: -3 is the
    // green of 3, not visible. 256 leaves the colour to the layer, and 300, beyond the table,
    // gives visible black.
    for (const DxfColourCase& c :
         {DxfColourCase{-3, {0, 255, 0}, false, false}, DxfColourCase{0, {0, 0, 0}, false, true},
          DxfColourCase{256, {0, 0, 0}, true, true}, DxfColourCase{9, {192, 192, 192}, false, true},
          DxfColourCase{251, {51, 51, 51}, false, true}, DxfColourCase{23, {166, 104, 83}, false, true},
          DxfColourCase{300, {0, 0, 0}, false, true}}) {
        // None of the expected colours is (1, 1, 1), so a colour left unwritten would be noticed,
        // black included.
        t_coulRGB colour{1, 1, 1};
        bool byLayer = false;
        bool visible = false;
        DXFColorIndexToRGB(c.index, colour, byLayer, visible);
        EXPECT_EQ(colour, c.colour) << c.index;
        EXPECT_EQ(byLayer, c.byLayer) << c.index;
        EXPECT_EQ(visible, c.visible) << c.index;
    }
}

TEST(DxfColours, ByLayerTakesTheLayerTableColour) {
    t_fichierDxf2005 dessin;
    dessin.f_liste_Layers.Add("Hidden");
    // Layers and colours are two lists matched by index: -5 is the number of the layer just added,
    // blue and hidden. A layer added without its colour would put the two out of step.
    dessin.f_listeColor.ajouter(-5);
    t_elementDxf2005 e;
    e.f_layer = "HIDDEN";
    dessin.SetCoulElementDXF(256, e);
    EXPECT_EQ(e.f_color, (t_coulRGB{0, 0, 255}));
    EXPECT_FALSE(e.f_visible);
    // A number of its own overrides the layer and also makes the entity visible again, so nothing
    // is left from the call before.
    dessin.SetCoulElementDXF(3, e);
    EXPECT_EQ(e.f_color, (t_coulRGB{0, 255, 0}));
    EXPECT_TRUE(e.f_visible);

    // An unlisted layer leaves the entity as it is.
    t_elementDxf2005 autre;
    autre.f_layer = "other";
    autre.f_color = {1, 2, 3};
    dessin.SetCoulElementDXF(256, autre);
    EXPECT_EQ(autre.f_color, (t_coulRGB{1, 2, 3}));

    t_instanceBloc instance(false);
    instance.f_layer = "hidden";
    // A placement takes its visibility from its layer in the same way as an entity, again whatever
    // the case of the name.
    dessin.SetCoulInstanceDXF(256, instance);
    EXPECT_FALSE(instance.f_visible);
}

} // namespace
} // namespace tv
