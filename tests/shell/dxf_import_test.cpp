#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "flat_panels/records/dxf2005.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "foundation/mat44.h"
#include "foundation/ui/dialogs.h"
#include "rig/mesh.h"
#include "sample_project/sample_project.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/ancrage.h"
#include "settings/tarvano_software.h"
#include "shell/dxf_import.h"
#include "shell/splash.h"
#include "shell/start_up.h"
#include "support/reader_check.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "support/ui/when_modal.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr t_coulRGB kDxfRed{255, 0, 0};
constexpr t_coulRGB kDxfBlue{0, 0, 255};

// One polyline of a drawing as the reader extracts it.
struct DxfTestPolyline {
    std::vector<t_vect3> points;
    t_coulRGB colour = kDxfRed;
    std::vector<t_facette> facets;
};

DxfTestPolyline dxf_poly(std::vector<t_vect3> p_points, t_coulRGB p_colour = kDxfRed,
                         std::vector<t_facette> p_facets = {}) {
    DxfTestPolyline polyline;
    polyline.points = std::move(p_points);
    polyline.colour = p_colour;
    polyline.facets = std::move(p_facets);
    return polyline;
}

struct DxfTestLists {
    t_liste_polygone_3d polylines;
    t_liste_liste_facette facetLists;
    t_liste_CoulRGB colours;
};

void fill_dxf_lists(const std::vector<DxfTestPolyline>& p_drawing, DxfTestLists& pv_lists) {
    for (const DxfTestPolyline& line : p_drawing) {
        auto polyline = std::make_unique<t_polygone_3d>();
        for (const t_vect3& point : line.points)
            polyline->ajouter(point);
        pv_lists.polylines.ajouter(std::move(polyline));
        auto facets = std::make_unique<t_liste_facette>();
        for (const t_facette& facet : line.facets)
            facets->ajouter(facet);
        pv_lists.facetLists.ajouter(std::move(facets));
        pv_lists.colours.ajouter(line.colour);
    }
}

std::vector<t_vect3> dxf_ramp(int p_count) {
    std::vector<t_vect3> points;
    for (int i = 0; i < p_count; ++i)
        points.push_back({static_cast<float>(i) * 0.001f, static_cast<float>(i % 2) * 0.5f, 0});
    return points;
}

// A child of the imported frame as its parameters keep it: "mesh NAME: nodes, cell sizes, facets"
// or "anchor NAME: marker".
std::string dxf_child_summary(const t_element3D& p_child) {
    if (const auto* mesh = dynamic_cast<const t_Mesh*>(&p_child)) {
        const t_pMesh& p = mesh->GetpMesh();
        std::string text = "mesh " + p.nom + ": " + std::to_string(p.f_pNoeuds.size()) + " nodes, cells";
        for (const std::vector<int32_t>& cell : p.f_pMailles.f_Matrice)
            text += " " + std::to_string(cell.size());
        return text + ", " + std::to_string(p.f_pFacettes.f_Matrice.size()) + " facets";
    }
    if (const auto* anchor = dynamic_cast<const t_Ancrage*>(&p_child)) {
        char marker[32];
        std::snprintf(marker, sizeof marker, "%g", static_cast<double>(anchor->GetpAncrage().diago));
        return "anchor " + anchor->GetpAncrage().nom + ": " + marker;
    }
    return "other";
}

TEST(DxfImport, ConversionOfDrawings) {
    struct DxfConversionCase {
        const char* label;
        std::vector<DxfTestPolyline> drawing;
        bool locked;
        std::vector<std::string> children;
    };
    const std::vector<DxfConversionCase> cases = {
        // The collinear middle point of the first line goes with the thinning.
        {"three joined lines",
         {dxf_poly({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}), dxf_poly({{1, 0, 0}, {1, 1, 0}}),
          dxf_poly({{1, 1, 0}, {2, 1, 0}})},
         false,
         {"mesh D - 1: 4 nodes, cells 4, 0 facets"}},
        {"three separate lines",
         {dxf_poly({{0, 0, 0}, {1, 0, 0}}), dxf_poly({{0, 1, 0}, {1, 1, 0}}),
          dxf_poly({{0, 2, 0}, {1, 2, 0}})},
         true,
         {"mesh D - 1 .. 3: 6 nodes, cells 2 2 2, 0 facets"}},
        {"two colours",
         {dxf_poly({{0, 0, 0}, {1, 0, 0}}, kDxfRed), dxf_poly({{1, 0, 0}, {1, 1, 0}}, kDxfBlue)},
         true,
         {"mesh D - 1: 2 nodes, cells 2, 0 facets", "mesh D - 2: 2 nodes, cells 2, 0 facets"}},
        {"a single point", {dxf_poly({{3, 4, 5}})}, false, {"anchor D - 1: 0.002"}},
        {"a point in a 30-unit drawing",
         {dxf_poly({{3, 4, 5}}, kDxfBlue), dxf_poly({{0, 0, 0}, {30, 0, 0}})},
         true,
         {"anchor D - 1: 0.01", "mesh D - 2: 2 nodes, cells 2, 0 facets"}},
        // Two joined lines with a collinear point: neither joined nor thinned.
        {"two polylines",
         {dxf_poly({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}), dxf_poly({{1, 0, 0}, {2, 0, 0}})},
         true,
         {"mesh D - 1 .. 2: 5 nodes, cells 3 2, 0 facets"}},
        {"60000 points",
         {dxf_poly(dxf_ramp(60000))},
         false,
         {"mesh D - 1: 60000 nodes, cells 50000, 0 facets"}},
    };
    for (const DxfConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        DxfTestLists lists;
        fill_dxf_lists(c.drawing, lists);
        std::unique_ptr<t_repere_cplx> frame =
            BuildRigElementFromPolylines(lists.polylines, lists.facetLists, lists.colours, "D", {});
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Getidentificateur(), "D");
        EXPECT_EQ(frame->Getlocked(), c.locked);
        std::vector<std::string> children;
        for (int32_t i = 0; i < frame->Getelements().GetCount(); ++i) {
            const t_element3D& child = *frame->Getelements().get_element(i);
            children.push_back(dxf_child_summary(child));
            EXPECT_EQ(child.Getidentificateur(), child.GetpElt()->nom);
        }
        EXPECT_EQ(children, c.children);
        EXPECT_EQ(frame->Getcouleur(), frame->Getelements().get_element(0)->Getcouleur());
    }

    DxfTestLists none;
    EXPECT_EQ(BuildRigElementFromPolylines(none.polylines, none.facetLists, none.colours, "D", {}), nullptr);
}

// Joining keeps each polyline's own facet list and colour: a polyline joins the last one kept when
// both have no facets, one colour and meet end to start; any other stays, and the next ones join it.
TEST(DxfImport, JoiningKeepsEachPolylineItsFacetsAndColour) {
    const t_facette face{0, 1, 2, -1};
    DxfTestLists lists;
    fill_dxf_lists({dxf_poly({{0, 0, 0}, {1, 0, 0}}), dxf_poly({{1, 0, 0}, {1, 1, 0}}),
                    dxf_poly({{1, 1, 0}, {2, 2, 0}}, kDxfBlue), dxf_poly({{2, 2, 0}, {3, 2, 0}}, kDxfBlue),
                    dxf_poly({{3, 2, 0}, {4, 3, 0}, {5, 2, 0}}, kDxfBlue, {face}),
                    dxf_poly({{5, 2, 0}, {6, 3, 0}}, kDxfBlue), dxf_poly({{6, 3, 0}, {7, 5, 0}}, kDxfBlue)},
                   lists);
    MergeAndSimplifyPolylines(lists.polylines, lists.facetLists, lists.colours, 1e-6f, 1e-6f);
    std::vector<std::string> kept;
    for (int32_t i = 0; i < lists.polylines.GetCount(); ++i)
        kept.push_back(std::to_string(lists.polylines.get_element(i)->GetCount()) + " points, " +
                       (lists.colours.GET_valeur(i) == kDxfRed ? "red" : "blue") + ", " +
                       std::to_string(lists.facetLists.get_element(i)->GetCount()) + " facets");
    EXPECT_THAT(kept, ElementsAre("3 points, red, 0 facets", "3 points, blue, 0 facets",
                                  "3 points, blue, 1 facets", "3 points, blue, 0 facets"));
}

// A long run of lines end to end joins in one pass: taking each joined line out of the lists on
// its own took a time that grows with the square of their number (seconds for a drawing of a
// hundred thousand lines, run again under a time limit).
TEST(DxfImport, LongChainsJoinInOnePass) {
    constexpr int kLines = 200000;
    DxfTestLists lists;
    for (int i = 0; i < kLines; ++i) {
        auto polyline = std::make_unique<t_polygone_3d>();
        polyline->ajouter({static_cast<float>(i), 0, 0});
        polyline->ajouter({static_cast<float>(i + 1), 0, 0});
        lists.polylines.ajouter(std::move(polyline));
        lists.facetLists.ajouter(std::make_unique<t_liste_facette>());
        lists.colours.ajouter(kDxfRed);
    }
    MergeAndSimplifyPolylines(lists.polylines, lists.facetLists, lists.colours, 1e-3f, 1e-3f);
    // One straight polyline, thinned to its ends.
    ASSERT_EQ(lists.polylines.GetCount(), 1);
    EXPECT_EQ(lists.polylines.get_element(0)->Elements(),
              (std::vector<t_vect3>{{0, 0, 0}, {static_cast<float>(kLines), 0, 0}}));
    EXPECT_EQ(lists.facetLists.GetCount(), 1);
    EXPECT_EQ(lists.colours.GetCount(), 1);
}

// A saw-tooth splits one point at a time, the square of its length in measures; the thinning of
// three stops at the drawing's measures and keeps their teeth, as the full thinning would.
TEST(DxfImport, LongSawTeethThinWithinTheDrawingsMeasures) {
    constexpr int kPoints = 100000;
    DxfTestLists lists;
    for (int line = 0; line < 3; ++line) {
        auto polyline = std::make_unique<t_polygone_3d>();
        {
            t_liste_vect3::Editor points = polyline->Edit();
            for (int i = 0; i < kPoints; ++i)
                points->push_back({static_cast<float>(i), static_cast<float>(i % 2 + 10 * line), 0});
        }
        lists.polylines.ajouter(std::move(polyline));
        lists.facetLists.ajouter(std::make_unique<t_liste_facette>());
        lists.colours.ajouter(kDxfRed);
    }
    MergeAndSimplifyPolylines(lists.polylines, lists.facetLists, lists.colours, 1e-3f, 1e-3f);
    ASSERT_EQ(lists.polylines.GetCount(), 3);
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(lists.polylines.get_element(line)->GetCount(), kPoints) << line;
}

// What the user is told when the placing of a drawing's blocks left part of it out: why, whether
// anything was added, and what was not read.
TEST(DxfImport, DrawingsCutWhenTheirBlocksArePlacedSayWhy) {
    const std::string deep = "blocks placed inside one another deeper than 64 levels are left out";
    DxfRigDrawing nothing;
    nothing.cut = deep;
    EXPECT_EQ(DxfRigDrawingMessage("d.dxf", nothing),
              "The drawing d.dxf holds nothing to add to the rig: " + deep + ".");
    DxfRigDrawing part;
    part.polylines->ajouter(std::make_unique<t_polygone_3d>());
    part.polylines->get_element(0)->ajouter({0, 0, 0});
    part.cut = deep;
    part.skipped = "1 SPLINE";
    EXPECT_EQ(DxfRigDrawingMessage("d.dxf", part),
              "The drawing d.dxf was added in part: " + deep + "; not read: 1 SPLINE.");
}

TEST(DxfImport, MarkerSizeByExtent) {
    const std::vector<std::pair<float, float>> sizes = {
        {0, 0.002f}, {10, 0.002f}, {10.5f, 0.005f}, {20, 0.005f}, {50, 0.01f}, {100, 0.02f}, {100.5f, 0.05f}};
    for (const auto& [extent, size] : sizes)
        EXPECT_EQ(DxfImportMarkerSize(extent), size) << extent;
}

TEST(DxfImport, FacetsFollowTheNodesOfTheirPolyline) {
    RecordingNotifier notifier;
    // A line, then a face of the same colour continuing its mesh: the face's corners count from
    // the line's two nodes. A triangle's missing fourth corner passes through and drops the
    // second triangle; a corner past the face's points drops the facet.
    DxfTestLists lists;
    fill_dxf_lists(
        {dxf_poly({{0, 0, 0}, {1, 0, 0}}), dxf_poly({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, kDxfRed,
                                                    {{0, 1, 2, 3}, {0, 1, 3, -1}, {0, 1, 4, 2}})},
        lists);
    std::unique_ptr<t_repere_cplx> frame =
        BuildRigElementFromPolylines(lists.polylines, lists.facetLists, lists.colours, "F", {});
    ASSERT_EQ(frame->Getelements().GetCount(), 1);
    const t_pMesh& mesh = dynamic_cast<const t_Mesh&>(*frame->Getelements().get_element(0)).GetpMesh();
    EXPECT_EQ(mesh.nom, "F - 1 .. 2");
    EXPECT_EQ(mesh.teinte, kDxfRed);
    EXPECT_EQ(mesh.f_pNoeuds.size(), 6u);
    // Three facets and more make no cell.
    EXPECT_THAT(mesh.f_pMailles.f_Matrice, ElementsAre(ElementsAre(0, 1)));
    EXPECT_THAT(mesh.f_pFacettes.f_Matrice,
                ElementsAre(ElementsAre(2, 3, 4), ElementsAre(4, 5, 2), ElementsAre(2, 3, 5)));
    ASSERT_EQ(mesh.f_pCouleursFacettes.f_Matrice.size(), 3u);
    for (const std::vector<int32_t>& colour : mesh.f_pCouleursFacettes.f_Matrice)
        EXPECT_THAT(std::vector<int32_t>(colour.begin(), colour.begin() + 3), ElementsAre(0, 0, 0));
    EXPECT_THAT(notifier.logs, ElementsAre(HasSubstr("F has 1 facets")));
}

// A drawing as a DXF text: LINE entities given by their ends and colour numbers, and POINTs.
std::string dxf_text_of(const std::vector<std::vector<float>>& p_lines,
                        const std::vector<t_vect3>& p_points) {
    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const auto value = [&text](int p_code, float p_value) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", static_cast<double>(p_value));
        text += std::to_string(p_code) + "\r\n" + number + "\r\n";
    };
    for (const std::vector<float>& line : p_lines) {
        text += "  0\r\nLINE\r\n  8\r\n0\r\n 62\r\n1\r\n";
        for (int axis = 0; axis < 3; ++axis)
            value(10 + 10 * axis, line[static_cast<size_t>(axis)]);
        for (int axis = 0; axis < 3; ++axis)
            value(11 + 10 * axis, line[static_cast<size_t>(3 + axis)]);
    }
    for (const t_vect3& point : p_points) {
        text += "  0\r\nPOINT\r\n  8\r\n0\r\n";
        for (int axis = 0; axis < 3; ++axis)
            value(10 + 10 * axis, point[static_cast<size_t>(axis)]);
    }
    return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// Read from their files, drawings that lose part of themselves say why: a block holding 2000
// references to itself placed 900 000 times through five levels of ten placements, which adds
// nothing (it once held the window ten seconds and said nothing), and an array past the cells a
// drawing may add.
TEST(DxfImport, DrawingsReadInPartSayWhy) {
    std::string selfPlacing = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nT\n";
    for (int k = 0; k < 2000; ++k)
        selfPlacing += "0\nINSERT\n2\nT\n";
    selfPlacing += "0\nENDBLK\n";
    for (int level = 1; level <= 5; ++level) {
        selfPlacing += "0\nBLOCK\n2\nB" + std::to_string(level) + "\n";
        for (int k = 0; k < 10; ++k)
            selfPlacing +=
                "0\nINSERT\n2\n" + (level == 5 ? std::string("T") : "B" + std::to_string(level + 1)) + "\n";
        selfPlacing += "0\nENDBLK\n";
    }
    selfPlacing += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int k = 0; k < 9; ++k)
        selfPlacing += "0\nINSERT\n2\nB1\n";
    selfPlacing += "0\nENDSEC\n0\nEOF\n";
    std::string array = dxf_text_of({{0, 0, 0, 1, 0, 0}}, {});
    array.insert(array.find("ENTITIES\r\n") + 10,
                 "  0\r\nINSERT\r\n  2\r\nP\r\n 70\r\n400\r\n 71\r\n400\r\n 44\r\n1\r\n 45\r\n1\r\n");
    TempDir dir;
    write_text(dir.file("self.dxf"), selfPlacing);
    write_text(dir.file("array.dxf"), array);
    EXPECT_EQ(
        DxfRigDrawingMessage("self.dxf", *ReadDxfForRig(dir.file("self.dxf"))),
        "The drawing self.dxf holds nothing to add to the rig: blocks placed inside themselves are not "
        "placed there again; its blocks, placed inside one another, make more than 1 000 000 placements; "
        "the rest is left out.");
    const std::unique_ptr<DxfRigDrawing> arrayRead = ReadDxfForRig(dir.file("array.dxf"));
    EXPECT_EQ(arrayRead->polylines->GetCount(), 1);
    EXPECT_EQ(DxfRigDrawingMessage("array.dxf", *arrayRead),
              "The drawing array.dxf was added; not read: 1 MINSERT (past the 100 000 cells the arrays of a "
              "drawing may add).");
}

// Every entity the reading drops is named in what the user is told, with why: a light polyline
// whose bulge is "nan" (which left "holds nothing to add to the rig." and nothing more), arcs and
// circles whose radius is no number or too large for one (dropped with the drawing added and not a
// word); an attribute definition of a placed block, which shows nothing there, is none of them.
TEST(DxfImport, DroppedEntitiesAreNamedWithWhy) {
    const auto drawing = [](const std::string& p_entities) {
        return "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nTAG\n0\nATTDEF\n2\nNAME\n1\nX\n0\nLINE\n10\n0\n"
               "20\n0\n11\n1\n21\n0\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
               p_entities + "0\nENDSEC\n0\nEOF\n";
    };
    std::string curves = "0\nINSERT\n2\nTAG\n10\n5\n20\n5\n";
    for (const char* radius : {"nan", "inf", "1e39", "-nan"})
        for (const char* kind : {"ARC", "CIRCLE"})
            curves += std::string("0\n") + kind + "\n10\n0\n20\n0\n40\n" + radius + "\n50\n0\n51\n90\n";
    TempDir dir;
    write_text(dir.file("bulge.dxf"), drawing("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n42\nnan\n10\n1\n20\n0\n"));
    write_text(dir.file("curves.dxf"), drawing(curves));
    EXPECT_EQ(DxfRigDrawingMessage("bulge.dxf", *ReadDxfForRig(dir.file("bulge.dxf"))),
              "The drawing bulge.dxf holds nothing to add to the rig; not read: 1 LWPOLYLINE (values that "
              "are not numbers).");
    const std::unique_ptr<DxfRigDrawing> read = ReadDxfForRig(dir.file("curves.dxf"));
    EXPECT_EQ(read->polylines->GetCount(), 1);
    EXPECT_EQ(DxfRigDrawingMessage("curves.dxf", *read),
              "The drawing curves.dxf was added; not read: 4 ARC (values that are not numbers), 4 CIRCLE "
              "(values that are not numbers).");
}

// The rig takes nothing of a drawing's texts, nor of a placement of a block it does not define:
// they are named with the kinds the reader skipped, once for each placement that shows them; an
// attribute definition shows nothing.
TEST(DxfImport, TextsBesideAHatchAreNamed) {
    const std::string text = "0\nTEXT\n10\n1\n20\n1\n40\n0.5\n1\nPanel 7\n";
    const std::string dxf = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nLABEL\n0\nATTDEF\n2\nNAME\n1\nX\n" + text +
                            "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n1\n"
                            "21\n0\n" +
                            text +
                            "0\nHATCH\n10\n0\n20\n0\n0\nINSERT\n2\nLABEL\n0\nINSERT\n2\nLABEL\n10\n3\n"
                            "0\nINSERT\n2\nNOWHERE\n0\nENDSEC\n0\nEOF\n";
    TempDir dir;
    write_text(dir.file("texts.dxf"), dxf);
    const std::unique_ptr<DxfRigDrawing> read = ReadDxfForRig(dir.file("texts.dxf"));
    EXPECT_EQ(read->polylines->GetCount(), 1);
    EXPECT_EQ(DxfRigDrawingMessage("texts.dxf", *read),
              "The drawing texts.dxf was added; not read: 1 HATCH, 1 INSERT (of a block the drawing does not "
              "define), 3 TEXT.");
}

const t_repere_cplx* last_rig_frame(const TFormTarvanoProjectViewer& p_window) {
    const t_liste_elements_3d& elements = p_window.GetCurrentBoat()->Getrig().Getelements();
    return dynamic_cast<const t_repere_cplx*>(elements.get_element(elements.GetCount() - 1));
}

int dialogs_saying(const RecordingNotifier& p_notifier, const std::string& p_message) {
    int count = 0;
    for (const RecordedDialog& dialog : p_notifier.dialogs)
        count += dialog.message == p_message ? 1 : 0;
    return count;
}

const std::string kDxfAddQuestion = "Add elements to current project or replace the current project?";
const std::string kDxfSettingsQuestion = "Use same settings for all the files to load?";

TEST_F(MainWindowTest, DroppedDrawingsJoinTheRig) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    const int32_t rigBefore = window->GetCurrentBoat()->Getrig().Getelements().GetCount();
    write_text(temp.file("deck plan.dxf"),
               dxf_text_of({{0, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 1, 0}}, {{2, 2, 2}}));
    const int refreshesBefore = view.refreshes;

    notifier.Answer(mrYes); // "Add elements"
    window->DropFiles({temp.file("deck plan.dxf")});
    EXPECT_EQ(dialogs_saying(notifier, kDxfAddQuestion), 1);
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
    ASSERT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), rigBefore + 1);
    const t_repere_cplx* frame = last_rig_frame(*window);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Getidentificateur(), "deck plan");
    EXPECT_TRUE(frame->Getlocked());
    std::vector<std::string> children;
    for (int32_t i = 0; i < frame->Getelements().GetCount(); ++i)
        children.push_back(dxf_child_summary(*frame->Getelements().get_element(i)));
    EXPECT_THAT(children, ElementsAre("mesh deck plan - 1 .. 2: 4 nodes, cells 2 2, 0 facets",
                                      "anchor deck plan - 3: 0.002"));
    ASSERT_EQ(window->GetSubProjects().size(), 2u);
    EXPECT_EQ(window->GetSubProjects().back().fileName, temp.file("deck plan.dxf"));
    EXPECT_TRUE(window->GetCommands().projects->isVisible());
    EXPECT_GT(view.refreshes, refreshesBefore);
    // The drawing changed the project: closing it asks to save.
    EXPECT_TRUE(window->GetModified());

    // Three files: the add question for each, the settings question once, at the second.
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"})
        write_text(temp.file(name), dxf_text_of({{0, 0, 0, 5, 0, 0}}, {}));
    notifier.dialogs.clear();
    for (TModalResult answer : {mrYes, mrYes, mrNo, mrYes})
        notifier.Answer(answer);
    window->DropFiles({temp.file("a.dxf"), temp.file("b.dxf"), temp.file("c.dxf")});
    std::vector<std::string> asked;
    for (const RecordedDialog& dialog : notifier.dialogs)
        asked.push_back(dialog.message);
    EXPECT_THAT(asked, ElementsAre(kDxfAddQuestion, kDxfAddQuestion, kDxfSettingsQuestion, kDxfAddQuestion));
    EXPECT_EQ(window->GetSubProjects().size(), 5u);
    EXPECT_EQ(last_rig_frame(*window)->Getidentificateur(), "c");
    EXPECT_TRUE(notifier.notices.empty());
}

// The add-or-replace questions of a project and of a drawing, closed by Escape or by their title
// bar, open nothing: the project shown stays as it was, and the Open dialog keeps its start.
TEST_F(MainWindowTest, TheAddOrReplaceQuestionsClosedOpenNothing) {
    write_text(temp.file("deck.dxf"), dxf_text_of({{0, 0, 0, 1, 0, 0}}, {}));
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    t_TarvanoViewerProject* shown = window->GetProject();
    const int32_t rig = window->GetCurrentBoat()->Getrig().Getelements().GetCount();
    const std::string& last = tarvano_software().GetSettings().f_config.Paths.LastOpenedFile;
    // The questions stand over the window, as the user meets them once the splash has gone.
    window->GetSplash()->CloseSplash();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->show();
    window->activateWindow();
    QtNotifier dialogs;
    ScopedNotifier useDialogs(dialogs);
    for (const bool drawing : {false, true})
        for (const bool escape : {true, false}) {
            SCOPED_TRACE(std::string(drawing ? "drawing" : "project") +
                         (escape ? ", Escape" : ", title bar"));
            QStringList buttons;
            when_modal([&](QWidget* p_question) {
                for (const QPushButton* button : p_question->findChildren<QPushButton*>())
                    buttons << button->text();
                if (escape)
                    QTest::keyClick(p_question, Qt::Key_Escape);
                else
                    p_question->close();
            });
            if (drawing)
                window->DropFiles({temp.file("deck.dxf")});
            else
                EXPECT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), kLoadInvalid);
            EXPECT_EQ(buttons, drawing ? QStringList({"Add elements", "Replace", "Cancel"})
                                       : QStringList({"Add project", "Replace", "Cancel"}));
            EXPECT_EQ(window->GetProject(), shown);
            EXPECT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), rig);
            EXPECT_EQ(window->GetSubProjects().size(), 1u);
            EXPECT_FALSE(window->GetModified());
            EXPECT_EQ(window->GetCommentLabel()->toolTip().toStdString(),
                      "Sample boat: a mainsail and a genoa");
            EXPECT_EQ(last, project_files().plain);
        }
}

TEST_F(MainWindowTest, DroppedDrawingReplacingTheProject) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    ASSERT_FALSE(window->GetCommentLabel()->text().isEmpty());
    window->SetModified(true);
    int closeQuestions = 0;
    window->f_closeQuestion = [&](const std::string&, const std::string&) {
        ++closeQuestions;
        return CloseDialogAnswer{kCloseAnswerWithoutSaving};
    };
    write_text(temp.file("mark.dxf"), dxf_text_of({}, {{1, 2, 3}}));
    notifier.Answer(mrNo); // "Replace"
    window->DropFiles({temp.file("mark.dxf")});
    EXPECT_EQ(closeQuestions, 1);
    // The new project holds the drawing and is not saved.
    EXPECT_TRUE(window->GetModified());
    EXPECT_EQ(window->GetProject()->f_boats.GetCount(), 1);
    EXPECT_EQ(window->GetCurrentSail(), nullptr);
    EXPECT_TRUE(window->GetCommentLabel()->text().isEmpty());
    EXPECT_EQ(view.boat, window->GetCurrentBoat());
    ASSERT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), 1);
    const t_repere_cplx* frame = last_rig_frame(*window);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->Getlocked());
    EXPECT_EQ(frame->Getelements().GetCount(), 1);
    EXPECT_EQ(window->GetSubProjects().size(), 1u);
    // Built by the drop, the view's next build draws it as it is.
    EXPECT_FALSE(window->GetCurrentBoat()->GetrecalculerAvantDessin());

    // A file that is no drawing adds nothing and says so.
    window->DropFiles({temp.file("missing.dxf")});
    EXPECT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), 1);
    EXPECT_THAT(notifier.notices,
                ElementsAre("The file " + temp.file("missing.dxf") +
                            " could not be read as a DXF drawing: the file does not exist."));
}

// A file that is no text DXF, or a drawing that gives nothing, is refused before the project
// changes: no question, the project shown as it was, and one line saying why.
TEST_F(MainWindowTest, DroppedFilesThatGiveNothingLeaveTheProject) {
    auto window = make_window();
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), kLoadSuccess);
    const int32_t rigBefore = window->GetCurrentBoat()->Getrig().Getelements().GetCount();
    write_text(temp.file("binary.dxf"), std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02");
    write_text(temp.file("picture.dxf"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    write_text(temp.file("words.dxf"), "Not a drawing\nat all\n");
    const std::string others = "  0\r\nSPLINE\r\n 10\r\n1\r\n  0\r\nMTEXT\r\n  1\r\nNote\r\n";
    write_text(temp.file("notes.dxf"), "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + others +
                                           "  0\r\nTEXT\r\n  1\r\nA\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // Two hundred blocks, each placing the next, the last one holding a line.
    std::string deep = "0\nSECTION\n2\nBLOCKS\n";
    for (int level = 0; level < 200; ++level)
        deep +=
            "0\nBLOCK\n2\nB" + std::to_string(level) + "\n" +
            (level + 1 < 200 ? "0\nINSERT\n2\nB" + std::to_string(level + 1) + "\n" : "0\nLINE\n11\n1\n") +
            "0\nENDBLK\n";
    write_text(temp.file("deep.dxf"),
               deep + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB0\n0\nENDSEC\n0\nEOF\n");
    for (TModalResult answer : {mrNo, mrNo, mrNo, mrNo, mrNo})
        notifier.Answer(answer); // "Replace", were it asked
    window->DropFiles({temp.file("binary.dxf"), temp.file("picture.dxf"), temp.file("words.dxf"),
                       temp.file("notes.dxf"), temp.file("deep.dxf")});
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
    EXPECT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), rigBefore);
    EXPECT_EQ(window->GetSubProjects().size(), 1u);
    EXPECT_FALSE(window->GetModified());
    const std::string unread = " could not be read as a DXF drawing: ";
    EXPECT_THAT(
        notifier.notices,
        ElementsAre("The file " + temp.file("binary.dxf") + unread +
                        "it is a binary DXF file; only text DXF files can be read.",
                    "The file " + temp.file("picture.dxf") + unread + "it is not a text file.",
                    "The file " + temp.file("words.dxf") + unread + "it does not begin with a group code.",
                    "The drawing " + temp.file("notes.dxf") +
                        " holds nothing to add to the rig; not read: 1 MTEXT, 1 SPLINE, 1 TEXT.",
                    "The drawing " + temp.file("deep.dxf") +
                        " holds nothing to add to the rig: blocks placed inside one another deeper than 64 "
                        "levels are left out."));

    // A drawing with something to add joins the rig, and says in one line what it left out.
    std::string mixed = dxf_text_of({{0, 0, 0, 1, 0, 0}}, {});
    mixed.insert(mixed.find("ENTITIES\r\n") + 10, others);
    write_text(temp.file("mixed.dxf"), mixed);
    notifier.notices.clear();
    notifier.answers.clear();
    notifier.Answer(mrYes); // "Add elements"
    window->DropFiles({temp.file("mixed.dxf")});
    EXPECT_EQ(window->GetCurrentFileName(), project_files().plain);
    EXPECT_EQ(window->GetCurrentBoat()->Getrig().Getelements().GetCount(), rigBefore + 1);
    EXPECT_EQ(last_rig_frame(*window)->Getidentificateur(), "mixed");
    EXPECT_TRUE(window->GetModified());
    EXPECT_THAT(notifier.notices, ElementsAre("The drawing " + temp.file("mixed.dxf") +
                                              " was added; not read: 1 MTEXT, 1 SPLINE."));
}

// The sample boat drawn into a drawing, written flat and with blocks: both open in ezdxf without an
// audit error, with the boat in the model space.
TEST(DxfExport, SampleBoatAsCadProgramsReadIt) {
    register_program_services();
    const std::unique_ptr<t_TarvanoViewerProject> project = make_sample_project();
    const t_bateau& boat = *project->GetBoat0();
    t_fichierDxf2005 dessin;
    boat.Getrig().CompleterListeElementDXF2005(mat44_identity(), *dessin.ModelSpace(), true, false);
    for (int32_t i = 0; i < boat.Getliste_voiles().GetCount(); ++i)
        if (t_VoileSk* sail = boat.Getliste_voiles().get_voileSk(i))
            sail->CompleterListeElementDXF2005(mat44_identity(), *dessin.ModelSpace(), true, false);
    ASSERT_GT(dessin.ModelSpace()->GetCount(), 10);
    TempDir dir;
    for (const bool blocks : {false, true}) {
        const std::string file = dir.file(blocks ? "boat_blocks.dxf" : "boat_flat.dxf");
        dessin.SaveToDXFFile(file, blocks, true, 6);
        const ReaderReport audit =
            run_reader_script(std::string(TV_DXF_TEST_READERS) + "/dxf_audit.py", {file});
        if (audit.missing)
            GTEST_SKIP() << "the drawings are audited with ezdxf: " << audit.text;
        ASSERT_TRUE(audit.ok) << audit.text;
        const std::vector<std::string> lines = report_lines(audit.text);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "errors 0") << audit.text.substr(0, 2000);
        // Both ways, every entity in the model space, as the file's own entities.
        EXPECT_EQ(lines.size(), static_cast<size_t>(dessin.ModelSpace()->GetCount()) + 1);
    }
}

// A drawing of one open 3D polyline through p_count vertices, zigzagging so that thinning keeps
// every one.
std::string dxf_polyline_text(int p_count) {
    std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n  8\r\n0\r\n 62\r\n1\r\n"
                       " 66\r\n1\r\n 70\r\n8\r\n";
    for (const t_vect3& point : dxf_ramp(p_count)) {
        char vertex[160];
        std::snprintf(vertex, sizeof vertex,
                      "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n%g\r\n 20\r\n%g\r\n 30\r\n%g\r\n 70\r\n32\r\n",
                      static_cast<double>(point[0]), static_cast<double>(point[1]),
                      static_cast<double>(point[2]));
        text += vertex;
    }
    return text + "  0\r\nSEQEND\r\n  8\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The cell sizes of the meshes of boat 0's last rig frame, as their elements draw them.
std::vector<int32_t> last_frame_cell_sizes(const TFormTarvanoProjectViewer& p_window) {
    std::vector<int32_t> sizes;
    const t_repere_cplx* frame = last_rig_frame(p_window);
    if (frame == nullptr)
        return sizes;
    for (int32_t i = 0; i < frame->Getelements().GetCount(); ++i)
        if (auto* mesh = dynamic_cast<t_Mesh*>(frame->Getelements().get_element(i)))
            for (int32_t c = 0; c < mesh->GetMailles().GetCount(); ++c)
                sizes.push_back(mesh->GetMailles().GET_count(c));
    return sizes;
}

TEST_F(MainWindowTest, DroppedDrawingWithALongCellIsSavedAndReadBackWhole) {
    auto window = make_window();
    write_text(temp.file("hull lines.dxf"), dxf_polyline_text(12000));
    window->DropFiles({temp.file("hull lines.dxf")});
    ASSERT_THAT(last_frame_cell_sizes(*window), ElementsAre(12000));
    EXPECT_TRUE(window->GetModified());

    // Saved (which clears the mark) and opened again: the cell keeps every one of its indices.
    const std::string saved = temp.file("hull lines.xvk");
    window->f_saveFileChooser = [&](const std::string&, const std::string&, const std::string&) {
        return saved;
    };
    ASSERT_TRUE(window->SaveProject());
    EXPECT_FALSE(window->GetModified());
    ASSERT_EQ(window->LoadProjectFile(saved, nullptr, false), kLoadSuccess);
    EXPECT_THAT(last_frame_cell_sizes(*window), ElementsAre(12000));
}

} // namespace
} // namespace tv::test
