// Small drawings through every reader that takes their kinds, against the extents ezdxf gives
// them (ezdxf.bbox.extents of the same drawing, flattened to 0.0001): elliptical arcs through
// parameter 0 and not, in the model and placed in a block, and arcs of a whole turn.
#include "curves/listes_polygones.h"
#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base.h"
#include "flat_panels/image_base_canvas.h"
#include "flat_panels/records/dxf2005_drawing.h"

#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

// The box starts inside out, so the first point added sets all four sides. A reader that gives no
// points leaves the sides at 1e30 and -1e30, which fails the comparison instead of passing
// unnoticed.
struct Box {
    double xmin = 1e30;
    double ymin = 1e30;
    double xmax = -1e30;
    double ymax = -1e30;

    void Add(double x, double y) {
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
};

std::ostream& operator<<(std::ostream& p_out, const Box& b) {
    return p_out << "(" << b.xmin << ", " << b.ymin << ")-(" << b.xmax << ", " << b.ymax << ")";
}

void expect_box(const Box& p_got, const Box& p_expected, const std::string& p_what) {
    // Polylines of one point a degree and ezdxf's own flattening stay this close to the curve.
    constexpr double kTolerance = 2e-3;
    EXPECT_NEAR(p_got.xmin, p_expected.xmin, kTolerance) << p_what << ": " << p_got;
    EXPECT_NEAR(p_got.ymin, p_expected.ymin, kTolerance) << p_what << ": " << p_got;
    EXPECT_NEAR(p_got.xmax, p_expected.xmax, kTolerance) << p_what << ": " << p_got;
    EXPECT_NEAR(p_got.ymax, p_expected.ymax, kTolerance) << p_what << ": " << p_got;
}

// The centre is (1, -1.5), the long half axis (0, 2.5) and the short one half as long. The cosine
// of 0.92730 is 0.6 and its sine 0.8, so that end lies at (1 - 1.25 x 0.8, -1.5 + 2.5 x 0.6) = (0,
// 0) and the other at (2, 0). Parameter 0 between them is the top, (1, 1). An arc run the wrong
// way round would miss it and reach down to -4.
const std::string kEllipseThrough0Half =
    "0\nELLIPSE\n10\n1\n20\n-1.5\n11\n0\n21\n2.5\n40\n0.5\n41\n5.35589\n42\n0.92730\n";
const std::string kEllipseThrough0One = "0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n40\n1\n41\n5\n42\n1\n";
// Centre (1, 2) and radius 2.5 give the box from (-1.5, -0.5) to (3.5, 4.5). The same two angles
// would draw nothing if the turn were reduced to 0.
const std::string kWholeArc = "0\nARC\n10\n1\n20\n2\n40\n2.5\n50\n0\n51\n360\n";

std::string drawing(const std::string& p_entities, const std::string& p_blocks = {}) {
    std::string text;
    if (!p_blocks.empty())
        text += "0\nSECTION\n2\nBLOCKS\n" + p_blocks + "0\nENDSEC\n";
    return text + "0\nSECTION\n2\nENTITIES\n" + p_entities + "0\nENDSEC\n0\nEOF\n";
}

// The base point is the origin, so an INSERT only scales, turns and moves the block's coordinates,
// with nothing to take off first.
std::string block(const std::string& p_name, const std::string& p_entities) {
    return "0\nBLOCK\n2\n" + p_name + "\n70\n0\n10\n0\n20\n0\n" + p_entities + "0\nENDBLK\n";
}

// The newline at the end of the text gives no extra empty line, so group codes and values stay in
// pairs.
std::vector<std::string> lines_of(const std::string& p_text) {
    std::vector<std::string> lines;
    std::istringstream in(p_text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The drop on the 3D view: the drawing read and extracted as the rig takes it.
Box dropped(const std::string& p_text, int32_t& pv_polylines) {
    t_fichierDxf2005 dessin;
    TMemoryStream stream;
    stream.WriteBuffer(p_text.data(), static_cast<int64_t>(p_text.size()));
    // EXPECT is used because ASSERT needs a function that returns nothing. After a failed read the
    // function goes on, and the box then shows what was drawn.
    EXPECT_TRUE(dessin.LireDXFFromStream(&stream));
    t_liste_polygone_3d polylines;
    t_liste_liste_facette facets;
    dessin.ExtraireListePolyLines3DEtListeFacettesSepare(polylines, nullptr, nullptr, &facets);
    pv_polylines = polylines.GetCount();
    Box box;
    for (int32_t i = 0; i < polylines.GetCount(); ++i)
        for (const t_vect3& p : polylines.get_element(i)->Elements())
            box.Add(p[0], p[1]);
    return box;
}

void add_path(const t_bezier& p_path, Box& pv_box) {
    const t_polygone_2d& polygon = p_path.GetPolygone_precis();
    for (int32_t i = 0; i < polygon.GetCount(); ++i)
        pv_box.Add(polygon.Items(i)[0], polygon.Items(i)[1]);
}

// The panel readers' entity list, chained into paths; what the paths cover.
Box chained(const std::string& p_text) {
    const std::unique_ptr<t_liste_dxf> list = ReadAsciiDxfEntitiesFromLines(lines_of(p_text));
    std::unique_ptr<t_bezier> contour;
    std::unique_ptr<t_liste_bezier> cuts;
    std::unique_ptr<t_liste_bezier> traces;
    // The only entity of a case opens the outline in this mode. The cuts and traces are gathered
    // below all the same, so a piece that ended up there by mistake widens the box instead of
    // going missing. No marks are asked for.
    list->extraire(contour, cuts, traces, 1, nullptr, kDxfOutlineFromFirst);
    Box box;
    add_path(*contour, box);
    for (const t_liste_bezier* paths : {cuts.get(), traces.get()})
        for (int32_t i = 0; i < paths->GetCount(); ++i)
            add_path(*paths->get_element(i), box);
    return box;
}

struct DrawnCase {
    const char* name;
    std::string text;
    // ezdxf's extents.
    Box expected;
    // The plain reader takes ARCs, not ELLIPSEs.
    bool plain;
};

std::vector<DrawnCase> drawn_cases() {
    // Turned by 90 degrees and placed at (10, 5), a point (x, y) of the block goes to (10 - y, 5 +
    // x). The ellipse's box from (0, 0) to (2, 1) thus becomes the one from (9, 5) to (10, 7)
    // expected below.
    const std::string insertE = "0\nINSERT\n2\nE\n10\n10\n20\n5\n50\n90\n";
    return {
        {"ellipse through 0, ratio 0.5", drawing(kEllipseThrough0Half), {0, 0, 2, 1}, false},
        {"ellipse not through 0, ratio 0.5",
         drawing("0\nELLIPSE\n10\n1\n20\n-1.5\n11\n0\n21\n2.5\n40\n0.5\n41\n0.92730\n42\n5.35589\n"),
         {-0.25, -4, 2.25, 0},
         false},
        {"ellipse through 0, ratio 1", drawing(kEllipseThrough0One), {0.5673, -1.9178, 2, 1.6829}, false},
        {"ellipse not through 0, ratio 1",
         drawing("0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n40\n1\n41\n1\n42\n5\n"),
         {-2, -2, 1.0806, 2},
         false},
        {"ellipse through 0 placed in a block",
         drawing(insertE, block("E", kEllipseThrough0Half)),
         {9, 5, 10, 7},
         false},
        {"ellipse of ratio 1 through 0 placed in a block",
         drawing("0\nINSERT\n2\nE\n10\n-3\n20\n1\n41\n1.5\n42\n1.5\n50\n30\n",
                 block("E", kEllipseThrough0One)),
         {-2.8585, -1.0659, 0, 3.9967},
         false},
        {"ellipse through 0 stretched by its block",
         drawing("0\nINSERT\n2\nE\n10\n0\n20\n0\n41\n2\n42\n1\n", block("E", kEllipseThrough0Half)),
         {0, 0, 4, 1},
         false},
        {"arc 0-360", drawing(kWholeArc), {-1.5, -0.5, 3.5, 4.5}, true},
        {"arc 0-359.99999427",
         drawing("0\nARC\n10\n1\n20\n2\n40\n2.5\n50\n0\n51\n359.99999427\n"),
         {-1.5, -0.5, 3.5, 4.5},
         true},
        {"arc 270-269.99999",
         drawing("0\nARC\n10\n1\n20\n2\n40\n2.5\n50\n270\n51\n269.99999\n"),
         {-1.5, -0.5, 3.5, 4.5},
         true},
        {"arc of a whole turn placed in a block",
         drawing("0\nINSERT\n2\nA\n10\n4\n20\n0\n41\n2\n42\n2\n", block("A", kWholeArc)),
         {1, -1, 11, 9},
         true},
        {"arc 315-45, through 0",
         drawing("0\nARC\n10\n1\n20\n2\n40\n2.5\n50\n315\n51\n45\n"),
         {2.7678, 0.2322, 3.5, 3.7678},
         true},
    };
}

TEST(DxfDrawnAsDrawn, EveryReaderCoversWhatEzdxfCovers) {
    test::TempDir dir;
    for (const DrawnCase& c : drawn_cases()) {
        int32_t polylines = 0;
        expect_box(dropped(c.text, polylines), c.expected, std::string(c.name) + ", dropped");
        // The count guards what the box cannot show: an arc cut in two, or drawn twice, would
        // cover the same extents.
        EXPECT_EQ(polylines, 1) << c.name;
        expect_box(chained(c.text), c.expected, std::string(c.name) + ", chained");

        // Every case writes over the same file, and the canvas and the plain image are made anew
        // for each, so nothing read earlier can stay in the box.
        const std::string file = dir.file("drawn.dxf");
        TStringList lines;
        for (const std::string& l : lines_of(c.text))
            lines.Add(l);
        lines.SaveToFile(file);
        t_ImageBase_canvas canvas;
        canvas.LireFicDXF(file, false, kDxfOutlineFromFirst, false);
        Box onCanvas;
        add_path(*canvas.Getcontour(), onCanvas);
        expect_box(onCanvas, c.expected, std::string(c.name) + ", canvas");
        EXPECT_TRUE(canvas.GetDxfLeftOut().Empty()) << c.name;
        if (!c.plain)
            continue;
        // The plain reader's five points of an arc lie on it, at its ends and quarters.
        t_ImageBase plain;
        plain.LireFicDXF(file, false, 0, false);
        Box points;
        for (int32_t i = 0; i < plain.GetCount(); ++i)
            points.Add(plain.get_element(i).X, plain.get_element(i).Y);
        EXPECT_GE(plain.GetCount(), 4) << c.name;
        expect_box(points, c.expected, std::string(c.name) + ", plain");
        // For a whole circle the box gives centre and radius: from (-1.5, -0.5) to (3.5, 4.5) they
        // are (1, 2) and 2.5. The arc from 315 to 45 fills only part of its circle's box, so this
        // would give a false centre, and the case is left out below.
        const double cx = (c.expected.xmin + c.expected.xmax) / 2;
        const double cy = (c.expected.ymin + c.expected.ymax) / 2;
        const double r = (c.expected.xmax - c.expected.xmin) / 2;
        if (std::string(c.name).find("arc 315") != std::string::npos)
            continue;
        for (int32_t i = 0; i < plain.GetCount(); ++i)
            EXPECT_NEAR(std::hypot(plain.get_element(i).X - cx, plain.get_element(i).Y - cy), r, 1e-4)
                << c.name << " point " << i;
    }
}

// An ARC or a CIRCLE of no radius draws nothing: the drop adds no polyline of coincident points.
TEST(DxfDrawnAsDrawn, NoRadiusNoPolyline) {
    int32_t polylines = -1;
    dropped(
        drawing("0\nARC\n10\n1\n20\n2\n40\n0\n50\n0\n51\n90\n0\nCIRCLE\n10\n3\n20\n2\n40\n0\n0\nLINE\n10\n0\n"
                "20\n0\n11\n1\n21\n1\n"),
        polylines);
    // The LINE of the drawing makes the one polyline. A count of 1 therefore shows both that the
    // drawing was read and that neither the arc nor the circle added anything.
    EXPECT_EQ(polylines, 1);
}

// Every kind a panel reader leaves out is named where the reader tells what it left out.
TEST(DxfDrawnAsDrawn, PanelReadersNameWhatTheyLeaveOut) {
    test::TempDir dir;
    const std::string text =
        drawing("0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nTEXT\n10\n0\n20\n0\n40\n1\n1\nA\n0\n"
                "HATCH\n10\n0\n20\n0\n0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n40\n0.5\n0\n"
                "POINT\n10\n0\n20\n0\n0\nMTEXT\n10\n0\n20\n0\n0\nSPLINE\n70\n8\n");
    const std::string file = dir.file("left.dxf");
    TStringList lines;
    for (const std::string& l : lines_of(text))
        lines.Add(l);
    lines.SaveToFile(file);
    // The kinds come in alphabetical order, each with its count. The LINE is read, and so are the
    // TEXT, ELLIPSE and POINT, which is why none of them is named here.
    EXPECT_EQ(ReadAsciiDxfEntitiesFromLines(lines_of(text))->f_leftOut.cut,
              "not read: 1 HATCH, 1 MTEXT, 1 SPLINE");
    t_ImageBase_canvas canvas;
    canvas.LireFicDXF(file, false, kDxfOutlineFromFirst, false);
    EXPECT_EQ(canvas.GetDxfLeftOut().cut, "not read: 1 HATCH, 1 MTEXT, 1 SPLINE");
    t_ImageBase plain;
    plain.LireFicDXF(file, false, 0, false);
    // The plain reader takes fewer kinds, so the same file adds ELLIPSE, POINT and TEXT to its
    // list. Leaving kinds out is not a refusal, and that text stays empty.
    EXPECT_EQ(plain.GetDxfLeftOut().cut, "not read: 1 ELLIPSE, 1 HATCH, 1 MTEXT, 1 POINT, 1 SPLINE, 1 TEXT");
    EXPECT_TRUE(plain.GetDxfLeftOut().refusal.empty());
}

} // namespace
} // namespace tv
