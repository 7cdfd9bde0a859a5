#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base_canvas.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf_text.h"

#include "panel_fixtures.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "support/float_matchers.h"
#include "support/placed_dxf.h"
#include "support/reader_check.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::dxf_line;
using test::NearVec;
using ::testing::ElementsAre;

t_element_dxf dxf_circle(t_vect2 c, float r, const std::string& p_layer) {
    t_element_dxf e;
    e.fonction = t_fonction::F_CIRCLE;
    e.layer = p_layer;
    e.couleur = "1";
    e.pt1 = c;
    e.pt2 = {c[0] - r, c[1]};
    e.pt3 = {c[0] + r, c[1]};
    return e;
}

std::unique_ptr<t_liste_dxf> list_of(std::initializer_list<t_element_dxf> p_elements) {
    auto l = std::make_unique<t_liste_dxf>();
    for (const t_element_dxf& e : p_elements)
        l->ajoute(e);
    return l;
}

struct Extracted {
    std::unique_ptr<t_bezier> contour;
    std::unique_ptr<t_liste_bezier> cuts;
    std::unique_ptr<t_liste_bezier> traces;
    t_liste_ecriture marks;
};

Extracted extract(t_liste_dxf& p_list, int32_t p_mode, int32_t p_factor = 1) {
    Extracted x;
    p_list.extraire(x.contour, x.cuts, x.traces, p_factor, &x.marks, p_mode);
    return x;
}

// Every element's start, then the path's end.
std::vector<t_vect2> path_nodes(const t_bezier& p_path) {
    std::vector<t_vect2> out;
    for (int32_t i = 0; i < p_path.GetCount(); ++i)
        out.push_back(p_path.get_element(i)->get_point_controle(0));
    if (p_path.GetCount() > 0)
        out.push_back(p_path.get_element(p_path.GetCount() - 1)->get_point_controle(3));
    return out;
}

// The elements of a path join end to start.
void expect_continuous(const t_bezier& p_path) {
    for (int32_t i = 1; i < p_path.GetCount(); ++i)
        EXPECT_THAT(p_path.get_element(i)->get_point_controle(0),
                    NearVec(p_path.get_element(i - 1)->get_point_controle(3), 1e-4))
            << "element " << i;
}

TEST(DxfEntityList, SquareInAnyOrderWithAnInnerCircle) {
    for (const char* circleLayer : {"0", "11"}) {
        SCOPED_TRACE(circleLayer);
        auto l = list_of({dxf_line({10, 10}, {10, 0}), dxf_circle({5, 5}, 2, circleLayer),
                          dxf_line({0, 0}, {10, 0}), dxf_line({0, 10}, {0, 0}), dxf_line({0, 10}, {10, 10})});
        const Extracted x = extract(*l, kDxfOutlineFromLeftmost);
        ASSERT_EQ(x.contour->GetCount(), 4);
        expect_continuous(*x.contour);
        EXPECT_TRUE(x.contour->Getferme());
        const std::vector<t_vect2> n = path_nodes(*x.contour);
        EXPECT_THAT(n.back(), NearVec(n.front(), 1e-5));
        const bool cut = std::string(circleLayer) == "11";
        const t_liste_bezier& inner = cut ? *x.cuts : *x.traces;
        EXPECT_EQ((cut ? x.traces : x.cuts)->GetCount(), 0);
        ASSERT_EQ(inner.GetCount(), 1);
        EXPECT_EQ(inner.get_element(0)->GetCount(), 4);
        EXPECT_THAT(inner.get_element(0)->get_point_controle(0), NearVec(t_vect2{3, 5}, 1e-5));
    }
}

TEST(DxfEntityList, OutlineStartsLeftmostPreferringTheSteeperLine) {
    // Equal left x: a horizontal line gives way to a vertical one, never the other way.
    auto a = list_of({dxf_line({0, 0}, {10, 0}), dxf_line({0, 10}, {0, 0})});
    EXPECT_EQ(a->IndiceElementDepart(), 1);
    auto b = list_of({dxf_line({0, 10}, {0, 0}), dxf_line({0, 0}, {10, 0})});
    EXPECT_EQ(b->IndiceElementDepart(), 0);
    // Texts never; points only without anything else.
    t_element_dxf text;
    text.fonction = t_fonction::F_TEXT;
    t_element_dxf point;
    point.fonction = t_fonction::F_POINT;
    point.pt1 = {-5, 0};
    auto c = list_of({dxf_line({3, 0}, {4, 0}), point, text});
    EXPECT_EQ(c->IndiceElementDepart(), 0);
    c->supprime(0);
    EXPECT_EQ(c->IndiceElementDepart(), 0);
    c->supprime(0);
    EXPECT_EQ(c->IndiceElementDepart(), -1);
    // A text takes the extreme of the record before it.
    auto d = list_of({dxf_line({3, 1}, {4, 2}), text});
    float v = 0;
    EXPECT_EQ(d->MinX(v), 1);
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(d->MaxY(v), 0);
    EXPECT_EQ(v, 2.0f);
    t_liste_dxf empty;
    EXPECT_EQ(empty.MaxX(v), -1);
    EXPECT_EQ(v, -1e10f);
}

TEST(DxfEntityList, OutlineKeepsToItsLayer) {
    // The line of layer "5" touches the corner (10, 10) and is tried first there.
    auto l = list_of({dxf_line({0, 0}, {10, 0}), dxf_line({10, 10}, {20, 20}, "5"),
                      dxf_line({10, 0}, {10, 10}), dxf_line({10, 10}, {0, 10}), dxf_line({0, 10}, {0, 0})});
    const Extracted x = extract(*l, kDxfOutlineFromFirst);
    EXPECT_EQ(x.contour->GetCount(), 4);
    ASSERT_EQ(x.traces->GetCount(), 1);
    EXPECT_THAT(path_nodes(*x.traces->get_element(0)), ElementsAre(t_vect2{10, 10}, t_vect2{20, 20}));
}

TEST(DxfEntityList, PolylineThroughItsStartIsNotClosedEarly) {
    // A figure of eight through the origin, one polyline.
    auto l = list_of({dxf_line({0, 0}, {10, 0}, "0", 1), dxf_line({10, 0}, {10, 10}, "0", 1),
                      dxf_line({10, 10}, {0, 0}, "0", 1), dxf_line({0, 0}, {-10, 0}, "0", 1),
                      dxf_line({-10, 0}, {-10, -10}, "0", 1), dxf_line({-10, -10}, {0, 0}, "0", 1)});
    const Extracted x = extract(*l, kDxfOutlineFromFirst);
    EXPECT_EQ(x.contour->GetCount(), 6);
    EXPECT_EQ(x.traces->GetCount(), 0);
    // Loose lines are closed at once.
    auto loose =
        list_of({dxf_line({0, 0}, {10, 0}), dxf_line({10, 0}, {10, 10}), dxf_line({10, 10}, {0, 0}),
                 dxf_line({0, 0}, {-10, 0}), dxf_line({-10, 0}, {-10, -10}), dxf_line({-10, -10}, {0, 0})});
    const Extracted y = extract(*loose, kDxfOutlineFromFirst);
    EXPECT_EQ(y.contour->GetCount(), 3);
    ASSERT_EQ(y.traces->GetCount(), 1);
    EXPECT_EQ(y.traces->get_element(0)->GetCount(), 3);
}

TEST(DxfEntityList, EndsJoinWithinAMillionthOfTheExtent) {
    for (const float gap : {0.0009f, 0.0011f}) {
        SCOPED_TRACE(gap);
        auto l = list_of({dxf_line({0, 0}, {1000, 0}), dxf_line({1000, gap}, {1000, 1000})});
        const Extracted x = extract(*l, kDxfOutlineFromFirst);
        EXPECT_EQ(x.contour->GetCount(), gap < 0.001f ? 2 : 1);
        EXPECT_EQ(x.traces->GetCount(), gap < 0.001f ? 0 : 1);
    }
}

TEST(DxfEntityList, ArcsJoinInTheirDirection) {
    // A D shape: a line up the y axis and a half circle from its top back to its foot. The arc
    // runs counter-clockwise from (0, -1) to (0, 1): it is taken from its end.
    t_element_dxf arc;
    arc.fonction = t_fonction::F_ARC;
    arc.layer = "0";
    arc.couleur = "1";
    arc.pt1 = {0, 0};
    arc.pt2 = {0, -1};
    arc.pt3 = {0, 1};
    auto l = list_of({dxf_line({0, -1}, {0, 1}), arc});
    const Extracted x = extract(*l, kDxfOutlineFromFirst);
    ASSERT_GT(x.contour->GetCount(), 2);
    expect_continuous(*x.contour);
    EXPECT_TRUE(x.contour->Getferme());
    // The arc bulges to the right, out to x = 1.
    float maxX = 0.0f;
    for (const t_vect2& p : path_nodes(*x.contour)) {
        EXPECT_GE(p[0], -1e-4f);
        maxX = std::max(maxX, p[0]);
    }
    EXPECT_NEAR(maxX, 1.0f, 0.01);
}

TEST(DxfEntityList, NoOutlineModeAndTexts) {
    t_element_dxf text;
    text.fonction = t_fonction::F_TEXT;
    text.layer = "0";
    text.texte = "N1";
    text.pt1 = {2, 3};
    text.angle = 90;
    text.taille = 4;
    auto l =
        list_of({dxf_line({0, 0}, {10, 0}), dxf_line({10, 0}, {10, 10}), text, dxf_line({10, 10}, {0, 0})});
    const Extracted x = extract(*l, kDxfNoOutline);
    ASSERT_EQ(x.contour->GetCount(), 1);
    EXPECT_THAT(path_nodes(*x.contour), ElementsAre(t_vect2{0, 0}, t_vect2{0, 0}));
    ASSERT_EQ(x.traces->GetCount(), 1);
    EXPECT_EQ(x.traces->get_element(0)->GetCount(), 3);
    ASSERT_EQ(x.marks.GetCount(), 1);
    const t_ecriture mark = x.marks.get_ecriture(0);
    EXPECT_EQ(mark.E_texte, "N1");
    EXPECT_THAT(mark.E_position, NearVec(t_vect2{2, 3}, 0));
    EXPECT_NEAR(mark.E_angleRad, 1.5707964f, 1e-6);
    EXPECT_EQ(mark.E_hauteur, 4.0f);
    EXPECT_EQ(mark.E_facteur_largeur, 0.5f);
}

TEST(DxfEntityList, ColoursBecomeLayersOnlyWithoutLayers) {
    const auto layers_after = [](std::initializer_list<const char*> p_colours) {
        t_liste_dxf l;
        for (const char* c : p_colours) {
            t_element_dxf e = dxf_line({0, 0}, {1, 1});
            e.couleur = c;
            l.ajoute(e);
        }
        l.ConvertColorToLayerIfNoLayer();
        std::vector<std::string> out;
        for (int32_t i = 0; i < l.GetCount(); ++i) {
            t_element_dxf e;
            l.get_element(i, e);
            out.push_back(e.layer);
        }
        return out;
    };
    EXPECT_THAT(layers_after({"1", "3", "1"}), ElementsAre("0", "0", "0"));
    EXPECT_THAT(layers_after({"1", "1", "3"}), ElementsAre("1", "1", "3"));
    EXPECT_THAT(layers_after({"3"}), ElementsAre("0"));
}

TEST(DxfEntityList, IndexErrorsAndEmptyListAreReported) {
    test::RecordingNotifier notifier;
    auto l = list_of({dxf_line({0, 0}, {1, 0})});
    t_element_dxf e = dxf_line({5, 5}, {6, 6});
    l->get_element(1, e);
    l->supprime(-1);
    EXPECT_EQ(e.pt1, (t_vect2{5, 5}));
    EXPECT_EQ(l->GetCount(), 1);
    l->set_element(7, e);
    EXPECT_EQ(l->GetCount(), 2);
    t_liste_dxf empty;
    Extracted x;
    x.marks.AjouterEcriture("kept", {0, 0}, 0, 1, 1, false);
    empty.extraire(x.contour, x.cuts, x.traces, 1, &x.marks, kDxfOutlineFromLeftmost);
    EXPECT_THAT(notifier.messages,
                ElementsAre(kDxfListReadIndexMessage, kDxfListDeleteIndexMessage, kDxfListEmptyMessage));
    EXPECT_EQ(x.contour->GetCount(), 1);
    EXPECT_EQ(x.cuts->GetCount(), 0);
    EXPECT_EQ(x.traces->GetCount(), 0);
    EXPECT_EQ(x.marks.GetCount(), 1);
}

// ---- the text reader --------------------------------------------------------------------------

// Line pairs written as "code value" items.
std::unique_ptr<t_liste_dxf> read_dxf(const std::vector<std::string>& p_pairs) {
    TStringList lines;
    for (const std::string& pair : p_pairs) {
        const size_t blank = pair.find(' ');
        lines.Add(pair.substr(0, blank));
        lines.Add(blank == std::string::npos ? std::string() : pair.substr(blank + 1));
    }
    return ReadAsciiDxfEntitiesFromLines(lines);
}

std::vector<t_element_dxf> elements_of(const t_liste_dxf& p_list) {
    std::vector<t_element_dxf> out(static_cast<size_t>(p_list.GetCount()));
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        p_list.get_element(i, out[static_cast<size_t>(i)]);
    return out;
}

std::vector<std::string> lwpolyline(const std::vector<std::string>& p_vertices) {
    std::vector<std::string> pairs{"0 SECTION", "2 ENTITIES", "0 LWPOLYLINE", "8 PANEL", "90 4", "70 1"};
    pairs.insert(pairs.end(), p_vertices.begin(), p_vertices.end());
    pairs.insert(pairs.end(), {"0 ENDSEC", "0 EOF"});
    return pairs;
}

TEST(DxfTextReader, ClosedLightPolylines) {
    const std::vector<t_element_dxf> open =
        elements_of(*read_dxf(lwpolyline({"10 0", "20 0", "10 4", "20 0", "10 4", "20 3", "10 0", "20 3"})));
    ASSERT_EQ(open.size(), 4u);
    for (const t_element_dxf& e : open) {
        EXPECT_EQ(e.fonction, t_fonction::F_LINE);
        EXPECT_EQ(e.idPolylineRef, 1);
        EXPECT_EQ(e.layer, "PANEL");
    }
    EXPECT_EQ(open[3].pt1, (t_vect2{0, 3}));
    EXPECT_EQ(open[3].pt2, (t_vect2{0, 0}));

    // The last vertex repeats the first within the tolerance: no closing entry, the third ends
    // exactly on the first vertex.
    const std::vector<t_element_dxf> repeated = elements_of(
        *read_dxf(lwpolyline({"10 1", "20 1", "10 4", "20 1", "10 4", "20 3", "10 1.000001", "20 1"})));
    ASSERT_EQ(repeated.size(), 3u);
    EXPECT_EQ(repeated[2].pt2, (t_vect2{1, 1}));

    // The same with a bulge on the last segment: the arc keeps its start and ends on the first
    // vertex.
    const std::vector<t_element_dxf> arc = elements_of(*read_dxf(
        lwpolyline({"10 1", "20 1", "10 4", "20 1", "10 4", "20 3", "42 0.5", "10 1.000001", "20 1"})));
    ASSERT_EQ(arc.size(), 3u);
    EXPECT_EQ(arc[2].fonction, t_fonction::F_ARC);
    EXPECT_EQ(arc[2].idPolylineRef, -1);
    EXPECT_EQ(arc[2].pt2, (t_vect2{4, 3}));
    EXPECT_EQ(arc[2].pt3, (t_vect2{1, 1}));
}

// A closed polyline whose last vertex has a bulge closes along that arc, either way round: a
// corner of radius 4 about (4, 4), rounded counter-clockwise (bulge tan 22.5 degrees) and
// clockwise (its negative), in a light polyline and in a 2D POLYLINE. It closed with the chord,
// 1.2 off the corner's arc at its middle, in the light one either way and in the other clockwise.
TEST(DxfTextReader, ClosingBulgeIsAnArcEitherWayRound) {
    struct Case {
        const char* name;
        std::vector<t_vect2> vertices;
        const char* closing;
    };
    const std::vector<Case> cases{
        {"counter-clockwise", {{4, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 4}}, "0.41421356"},
        {"clockwise", {{0, 4}, {0, 10}, {10, 10}, {10, 0}, {4, 0}}, "-0.41421356"}};
    for (const Case& c : cases) {
        for (const bool light : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (light ? " LWPOLYLINE" : " POLYLINE"));
            std::vector<std::string> pairs{"0 SECTION", "2 ENTITIES", light ? "0 LWPOLYLINE" : "0 POLYLINE",
                                           "8 0", "70 1"};
            for (const t_vect2& p : c.vertices) {
                if (!light)
                    pairs.emplace_back("0 VERTEX");
                pairs.push_back("10 " + std::to_string(p[0]));
                pairs.push_back("20 " + std::to_string(p[1]));
            }
            pairs.push_back(std::string("42 ") + c.closing);
            if (!light)
                pairs.emplace_back("0 SEQEND");
            pairs.insert(pairs.end(), {"0 ENDSEC", "0 EOF"});
            const std::vector<t_element_dxf> read = elements_of(*read_dxf(pairs));
            ASSERT_EQ(read.size(), 5u);
            // The arc runs counter-clockwise from (0, 4) to (4, 0) about the corner's centre.
            const t_element_dxf& closing = read.back();
            EXPECT_EQ(closing.fonction, t_fonction::F_ARC);
            EXPECT_EQ(closing.idPolylineRef, 1);
            EXPECT_THAT(closing.pt1, NearVec(t_vect2{4, 4}, 1e-5));
            EXPECT_EQ(closing.pt2, (t_vect2{0, 4}));
            EXPECT_EQ(closing.pt3, (t_vect2{4, 0}));
            // The outline goes round the corner: within 4 sqrt 2 - 4 of (0, 0), where the chord
            // came no nearer than 2 sqrt 2.
            t_liste_dxf list;
            for (const t_element_dxf& e : read)
                list.ajoute(e);
            const Extracted x = extract(list, kDxfOutlineFromLeftmost);
            EXPECT_TRUE(x.contour->Getferme());
            float nearest = 1e9f;
            for (int32_t i = 0; i < x.contour->GetCount(); ++i)
                for (int32_t k = 0; k <= 16; ++k) {
                    const t_vect2 p = x.contour->get_element(i)->coordonnees(float(k) / 16.0f);
                    nearest = std::min(nearest, std::hypot(p[0], p[1]));
                }
            EXPECT_NEAR(nearest, 4.0f * std::sqrt(2.0f) - 4.0f, 2e-3f);
        }
    }
}

TEST(DxfTextReader, ArcsFromBulgesAndArcEntities) {
    const std::vector<t_element_dxf> bulge =
        elements_of(*read_dxf({"0 LWPOLYLINE", "10 0", "20 0",  "42 1", "10 2", "20 0",  "0 LWPOLYLINE",
                               "10 0",         "20 0", "42 -1", "10 2", "20 0", "0 ARC", "8 A",
                               "62 5",         "10 0", "20 0",  "40 2", "50 0", "51 90", "0 EOF"}));
    ASSERT_EQ(bulge.size(), 3u);
    EXPECT_EQ(bulge[0].fonction, t_fonction::F_ARC);
    EXPECT_THAT(bulge[0].pt1, NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_EQ(bulge[0].pt2, (t_vect2{0, 0}));
    EXPECT_EQ(bulge[0].pt3, (t_vect2{2, 0}));
    // A negative bulge runs the other way: its arc goes counter-clockwise from P back to Q.
    EXPECT_THAT(bulge[1].pt1, NearVec(t_vect2{1, 0}, 1e-6));
    EXPECT_EQ(bulge[1].pt2, (t_vect2{2, 0}));
    EXPECT_EQ(bulge[1].pt3, (t_vect2{0, 0}));
    EXPECT_EQ(bulge[2].fonction, t_fonction::F_ARC);
    EXPECT_EQ(bulge[2].layer, "A");
    EXPECT_EQ(bulge[2].couleur, "5");
    EXPECT_THAT(bulge[2].pt2, NearVec(t_vect2{2, 0}, 1e-6));
    EXPECT_THAT(bulge[2].pt3, NearVec(t_vect2{0, 2}, 1e-6));
}

TEST(DxfTextReader, PolylinesCirclesEllipsesPointsAndTexts) {
    test::RecordingNotifier notifier;
    const std::vector<t_element_dxf> e = elements_of(*read_dxf(
        {"0 POLYLINE", "8 P",       "66 1",     "10 0", "20 0",   "70 1",     "0 VERTEX",   "10 0",
         "20 0",       "0 VERTEX",  "10 2",     "20 0", "42 1",   "0 VERTEX", "10 2",       "20 2",
         "42 1",       "0 SEQEND",  "0 CIRCLE", "10 5", "20 5",   "40 2",     "0 POINT",    "10 7",
         "20 8",       "0 ELLIPSE", "10 1",     "20 1", "11 3",   "21 0",     "40 0.5",     "41 0.1",
         "42 3",       "0 TEXT",    "10 4",     "20 4", "40 2.5", "50 30",    "1 PANEL 12", "0 LINE",
         "10 0",       "20 0",      "11 1",     "21 x", "0 TEXT", "1 last"}));
    ASSERT_EQ(e.size(), 9u);
    // Two segments, then the closing arc of the pending bulge, with the polyline's number.
    EXPECT_EQ(e[0].fonction, t_fonction::F_LINE);
    EXPECT_EQ(e[0].idPolylineRef, 1);
    EXPECT_EQ(e[1].fonction, t_fonction::F_ARC);
    EXPECT_EQ(e[2].fonction, t_fonction::F_ARC);
    EXPECT_EQ(e[2].idPolylineRef, 1);
    EXPECT_EQ(e[2].pt2, (t_vect2{2, 2}));
    EXPECT_EQ(e[2].pt3, (t_vect2{0, 0}));
    EXPECT_EQ(e[3].fonction, t_fonction::F_CIRCLE);
    EXPECT_EQ(e[3].pt2, (t_vect2{3, 5}));
    EXPECT_EQ(e[3].pt3, (t_vect2{7, 5}));
    EXPECT_EQ(e[4].fonction, t_fonction::F_POINT);
    EXPECT_EQ(e[4].pt2, (t_vect2{7, 8}));
    EXPECT_EQ(e[5].fonction, t_fonction::F_ELLIPSE);
    EXPECT_EQ(e[5].pt2, (t_vect2{4, 1}));
    EXPECT_EQ(e[5].elev, (t_vect3{0, 0, 1}));
    EXPECT_FLOAT_EQ(e[5].param1, 0.5f);
    EXPECT_FLOAT_EQ(e[5].param2, 0.1f);
    EXPECT_FLOAT_EQ(e[5].param3, 3.0f);
    EXPECT_EQ(e[6].fonction, t_fonction::F_TEXT);
    EXPECT_EQ(e[6].texte, "PANEL 12");
    EXPECT_EQ(e[6].pt1, (t_vect2{4, 4}));
    EXPECT_EQ(e[6].taille, 2.5f);
    EXPECT_EQ(e[6].angle, 30.0f);
    // A value that is not a number reads as 0; the last TEXT, at the file's end, is kept.
    EXPECT_EQ(e[7].pt2, (t_vect2{1, 0}));
    EXPECT_EQ(e[8].texte, "last");
    EXPECT_EQ(notifier.logs.size(), 1u);
}

// Entities of a block count where an INSERT places them, scaled, turned, moved and mirrored as
// CAD programs show them; a block no INSERT places, or one placed inside itself, adds nothing.
TEST(DxfTextReader, BlocksCountWhereTheyArePlaced) {
    test::RecordingNotifier notifier;
    std::vector<std::string> pairs = {
        "0 SECTION",   "2 BLOCKS", "0 BLOCK", "2 B",      "10 1",     "20 0",     "0 LINE",
        "8 Two words", "10 1",     "20 0",    "11 2",     "21 0",     "0 ARC",    "10 1",
        "20 0",        "40 1",     "50 0",    "51 90",    "0 ENDBLK", "0 BLOCK",  "2 U",
        "0 LINE",      "10 50",    "20 50",   "11 51",    "21 50",    "0 ENDBLK", "0 BLOCK",
        "2 SELF",      "0 INSERT", "2 SELF",  "0 SPLINE", "0 ENDBLK", "0 ENDSEC", "0 SECTION",
        "2 ENTITIES",  "0 INSERT", "2 B",     "10 5",     "20 5",     "41 2",     "42 2",
        "50 90",       "0 INSERT", "2 b",     "41 -1",    "0 INSERT", "2 SELF",   "0 INSERT",
        "2 MISSING",   "0 ENDSEC", "0 EOF"};
    const std::vector<t_element_dxf> e = elements_of(*read_dxf(pairs));
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].layer, "Two words");
    EXPECT_THAT(e[0].pt1, NearVec(t_vect2{5, 5}, 1e-5));
    EXPECT_THAT(e[0].pt2, NearVec(t_vect2{5, 7}, 1e-5));
    EXPECT_THAT(e[1].pt1, NearVec(t_vect2{5, 5}, 1e-5));
    EXPECT_THAT(e[1].pt2, NearVec(t_vect2{5, 7}, 1e-5));
    EXPECT_THAT(e[1].pt3, NearVec(t_vect2{3, 5}, 1e-5));
    // Mirrored, the arc runs from its former end.
    EXPECT_THAT(e[3].pt1, NearVec(t_vect2{0, 0}, 1e-5));
    EXPECT_THAT(e[3].pt2, NearVec(t_vect2{0, 1}, 1e-5));
    EXPECT_THAT(e[3].pt3, NearVec(t_vect2{-1, 0}, 1e-5));
    // The block placed in itself is said, and its spline reported once; the INSERT of a block the
    // file does not define is reported too.
    EXPECT_THAT(notifier.logs, ElementsAre("DXF: blocks placed inside themselves are not placed there again",
                                           "DXF: not read: 1 INSERT, 1 SPLINE"));
}

// Drawings another program wrote in four versions, read by the panel readers.
TEST(DxfTextReader, DrawingsOfAnotherProgramInEveryVersion) {
    test::TempDir dir;
    const test::ReaderReport made =
        test::run_reader_script(std::string(TV_DXF_TEST_READERS) + "/make_drawings.py", {dir.path()});
    if (made.missing)
        GTEST_SKIP() << "the drawings are made with ezdxf: " << made.text;
    ASSERT_TRUE(made.ok) << made.text;
    const std::vector<std::string> files = test::report_lines(made.text);
    ASSERT_EQ(files.size(), 5u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(files[k]);
        const std::string skipped = k == 0 ? "1 SOLID" : "1 MTEXT, 1 SPLINE";
        {
            test::RecordingNotifier notifier;
            const std::vector<t_element_dxf> e = elements_of(*ReadAsciiDxfEntities(files[k]));
            EXPECT_THAT(notifier.logs, ElementsAre("DXF: not read: " + skipped));
            // Each placement of the block: its line and circle; then the model's line, text and
            // closed polyline (three sides and a half circle); nothing of the block no one places.
            ASSERT_EQ(e.size(), 10u);
            EXPECT_THAT(e[0].pt1, NearVec(t_vect2{10, 0}, 1e-5));
            EXPECT_THAT(e[0].pt2, NearVec(t_vect2{12, 0}, 1e-5));
            EXPECT_THAT(e[1].pt1, NearVec(t_vect2{11, 1}, 1e-5));
            EXPECT_THAT(e[2].pt2, NearVec(t_vect2{20, 4}, 1e-5));
            EXPECT_EQ(e[3].fonction, t_fonction::F_CIRCLE);
            EXPECT_THAT(e[3].pt2, NearVec(t_vect2{17, 2}, 1e-5));
            EXPECT_THAT(e[3].pt3, NearVec(t_vect2{19, 2}, 1e-5));
            EXPECT_EQ(e[4].layer, "Calque \xc3\xa9");
            EXPECT_EQ(e[5].texte, "Voile \xc3\xa9");
            EXPECT_EQ(e[8].fonction, t_fonction::F_ARC);
            EXPECT_THAT(e[8].pt1, NearVec(t_vect2{2, -8}, 1e-5));
            EXPECT_THAT(e[9].pt2, NearVec(t_vect2{0, -4}, 1e-5));
        }
        test::RecordingNotifier notifier;
        t_ImageBase panel;
        panel.LireFicDXF(files[k], false, 0, false);
        EXPECT_THAT(notifier.logs, ElementsAre("DXF: not read: " + skipped + ", 1 TEXT"));
        int32_t onCircle = 0;
        int32_t onBulge = 0;
        bool trace = false;
        for (int32_t i = 0; i < panel.GetCount(); ++i) {
            const t_pointQuorsel p = panel.get_element(i);
            EXPECT_LT(p.X, 40.0f) << "a point of the block no one places";
            if (p.Tipe == kTipeTraceArc && std::fabs(std::hypot(p.X - 18, p.Y - 2) - 1) < 1e-4)
                ++onCircle;
            if (p.Tipe == kTipeOutlineArc && std::fabs(std::hypot(p.X - 2, p.Y + 8) - 2) < 1e-4)
                ++onBulge;
            // The model's line, of colour 7, is a trace.
            trace = trace || (p.Tipe == kTipeTrace && p.X == 5.0f && p.Y == 0.0f);
        }
        EXPECT_EQ(onCircle, 8);
        EXPECT_EQ(onBulge, 3);
        EXPECT_TRUE(trace);
    }
}

// Line pairs written as "code value" items, saved as a file.
void save_pairs(const std::vector<std::string>& p_pairs, const std::string& p_file) {
    TStringList lines;
    for (const std::string& pair : p_pairs) {
        lines.Add(pair.substr(0, pair.find(' ')));
        lines.Add(pair.substr(pair.find(' ') + 1));
    }
    lines.SaveToFile(p_file);
}

// The record another program's expansion gives, of the same kind and where it places it.
bool same_placed(const t_element_dxf& r, const test::PlacedDxfEntity& e) {
    constexpr float kTolerance = 1e-3f;
    const auto near = [](t_vect2 p, t_vect2 q) { return test::placed_distance(p, q) < kTolerance; };
    if (e.kind == "LINE")
        return r.fonction == t_fonction::F_LINE && near(r.pt1, e.a) && near(r.pt2, e.b);
    if (e.kind == "ARC")
        return r.fonction == t_fonction::F_ARC && near(r.pt1, e.a) && near(r.pt2, e.b) && near(r.pt3, e.c);
    return e.kind == "CIRCLE" && r.fonction == t_fonction::F_CIRCLE && near(r.pt1, e.a) &&
           std::fabs((r.pt3[0] - r.pt2[0]) / 2 - e.r) < kTolerance;
}

// Blocks placed inside one another, turned, scaled, mirrored by their extrusion and in arrays of
// rows and columns, beside arcs, circles and a bulged polyline mirrored by their own extrusion:
// both panel readers place every line, arc and circle where ezdxf's own expansion does.
TEST(DxfTextReader, PlacedWhereAnotherProgramPlacesThem) {
    test::TempDir dir;
    test::PlacedDxfDrawing expected;
    const test::ReaderReport made = test::make_placed_drawing(TV_DXF_TEST_READERS, dir.path(), expected);
    if (made.missing)
        GTEST_SKIP() << "the drawing is made with ezdxf: " << made.text;
    ASSERT_TRUE(made.ok) << made.text;
    ASSERT_EQ(expected.entities.size(), 64u);

    const std::vector<t_element_dxf> read = elements_of(*ReadAsciiDxfEntities(expected.file));
    std::vector<bool> taken(read.size(), false);
    for (const test::PlacedDxfEntity& e : expected.entities) {
        bool found = false;
        for (size_t k = 0; k < read.size() && !found; ++k)
            if (!taken[k] && same_placed(read[k], e))
                taken[k] = found = true;
        EXPECT_TRUE(found) << e.kind << " at " << e.a[0] << " " << e.a[1];
    }
    EXPECT_EQ(read.size(), expected.entities.size());

    t_ImageBase panel;
    panel.LireFicDXF(expected.file, false, 0, false);
    std::vector<t_vect2> points;
    for (int32_t i = 0; i < panel.GetCount(); ++i)
        points.push_back({panel.get_element(i).X, panel.get_element(i).Y});
    test::expect_points_on_placed(points, expected, 1e-3f);
}

// What a drawing does not hold is reported where CAD programs show it, by every reader: in the
// model space and in the blocks it places (once per placement), not in a block no one places, in
// paper space, among the records of other sections, or as an attribute definition of a block,
// which shows nothing where the block is placed.
TEST(DxfTextReader, NotReadCountsWhatTheDrawingShows) {
    const std::vector<std::string> pairs = {
        "0 SECTION",    "2 BLOCKS", "0 BLOCK",  "2 SHOWN",   "0 ATTDEF",   "2 TAG",        "0 SPLINE",
        "0 INSERT",     "2 INNER",  "0 ENDBLK", "0 BLOCK",   "2 INNER",    "0 3DSOLID",    "0 ENDBLK",
        "0 BLOCK",      "2 UNUSED", "0 MTEXT",  "0 INSERT",  "2 HIDDEN",   "0 ENDBLK",     "0 BLOCK",
        "2 HIDDEN",     "0 REGION", "0 ENDBLK", "0 ENDSEC",  "0 SECTION",  "2 ENTITIES",   "0 INSERT",
        "2 SHOWN",      "0 SPLINE", "0 HATCH",  "67 1",      "0 LINE",     "10 0",         "20 0",
        "11 1",         "21 0",     "0 ENDSEC", "0 SECTION", "2 ACDSDATA", "0 ACDSSCHEMA", "90 0",
        "0 ACDSRECORD", "90 0",     "0 ENDSEC", "0 SECTION", "2 OBJECTS",  "0 DICTIONARY", "0 ENDSEC",
        "0 EOF"};
    const std::string notRead = "1 3DSOLID, 2 SPLINE";
    test::TempDir dir;
    save_pairs(pairs, dir.file("shown.dxf"));
    {
        test::RecordingNotifier notifier;
        EXPECT_EQ(read_dxf(pairs)->GetCount(), 1);
        t_ImageBase panel;
        panel.LireFicDXF(dir.file("shown.dxf"), false, 0, false);
        EXPECT_THAT(notifier.logs, ElementsAre("DXF: not read: " + notRead, "DXF: not read: " + notRead));
    }
    t_fichierDxf2005 drawing;
    ASSERT_TRUE(drawing.LireDXFFromFile(dir.file("shown.dxf")));
    EXPECT_EQ(drawing.f_skipped.Text(), notRead);
}

// Lines of a drawing whose blocks each place the next one ten times, p_levels deep, the last one
// holding a line when asked.
std::vector<std::string> nested_blocks(int p_levels, bool p_line) {
    std::vector<std::string> pairs{"0 SECTION", "2 BLOCKS"};
    for (int level = 0; level < p_levels; ++level) {
        pairs.insert(pairs.end(), {"0 BLOCK", "2 B" + std::to_string(level)});
        for (int k = 0; k < 10 && level + 1 < p_levels; ++k)
            pairs.insert(pairs.end(),
                         {"0 INSERT", "2 B" + std::to_string(level + 1), "10 " + std::to_string(k)});
        if (p_line && level + 1 == p_levels)
            pairs.insert(pairs.end(), {"0 LINE", "10 0", "20 0", "11 1", "21 1"});
        pairs.emplace_back("0 ENDBLK");
    }
    pairs.insert(pairs.end(), {"0 ENDSEC", "0 SECTION", "2 ENTITIES", "0 INSERT", "2 B0", "0 LINE", "10 0",
                               "20 0", "11 0", "21 1", "0 ENDSEC", "0 EOF"});
    return pairs;
}

// Blocks (name, items), then the model's items.
std::vector<std::string>
block_drawing(const std::vector<std::pair<std::string, std::vector<std::string>>>& p_blocks,
              const std::vector<std::string>& p_model) {
    std::vector<std::string> pairs{"0 SECTION", "2 BLOCKS"};
    for (const auto& [name, items] : p_blocks) {
        pairs.insert(pairs.end(), {"0 BLOCK", "2 " + name, "10 0", "20 0"});
        pairs.insert(pairs.end(), items.begin(), items.end());
        pairs.emplace_back("0 ENDBLK");
    }
    pairs.insert(pairs.end(), {"0 ENDSEC", "0 SECTION", "2 ENTITIES"});
    pairs.insert(pairs.end(), p_model.begin(), p_model.end());
    pairs.insert(pairs.end(), {"0 ENDSEC", "0 EOF"});
    return pairs;
}

std::vector<std::string> repeated(const std::vector<std::string>& p_items, int p_times) {
    std::vector<std::string> out;
    for (int k = 0; k < p_times; ++k)
        out.insert(out.end(), p_items.begin(), p_items.end());
    return out;
}

// An array INSERT of p_block: columns, rows, y-scale, spacing 10 both ways.
std::vector<std::string> array_of(const std::string& p_block, int p_columns, int p_rows,
                                  double p_scaleY = 1) {
    return {"0 INSERT",
            "2 " + p_block,
            "42 " + std::to_string(p_scaleY),
            "70 " + std::to_string(p_columns),
            "71 " + std::to_string(p_rows),
            "44 10",
            "45 10"};
}

// A closed panel of p_vertices vertices about (0, p_y), each with a small bulge, as a sail's panels
// come from a design program.
std::vector<std::string> bulged_panel(int p_vertices, double p_y) {
    std::vector<std::string> pairs{"0 LWPOLYLINE", "8 0", "70 1"};
    for (int k = 0; k < p_vertices; ++k) {
        const double a = 2 * std::numbers::pi * k / p_vertices;
        pairs.insert(pairs.end(), {"10 " + std::to_string(1000 * std::cos(a)),
                                   "20 " + std::to_string(p_y + 400 * std::sin(a)), "42 0.01"});
    }
    return pairs;
}

int64_t elements_in(const t_bezier* p_contour, const t_liste_bezier* p_cuts, const t_liste_bezier* p_traces) {
    int64_t count = p_contour != nullptr ? p_contour->GetCount() : 0;
    for (const t_liste_bezier* list : {p_cuts, p_traces})
        if (list != nullptr)
            for (int32_t i = 0; i < list->GetCount(); ++i)
                count += list->get_element(i)->GetCount();
    return count;
}

// What the three panel readers make of a drawing: the records of the 2D reading and the elements
// of their chaining, the elements of the Bezier panel (its lettering drawn) and the points of the
// plain panel, and what each says it left out.
struct ThreeReadings {
    int32_t records = 0;
    int64_t elements = 0;
    int64_t panelElements = 0;
    int32_t points = 0;
    DxfLeftOut list;
    DxfLeftOut panel;
    DxfLeftOut plain;
};

ThreeReadings read_three_ways(const std::vector<std::string>& p_pairs, const std::string& p_file,
                              const DxfPanelLimits& p_limits) {
    save_pairs(p_pairs, p_file);
    ThreeReadings r;
    const std::unique_ptr<t_liste_dxf> list = ReadAsciiDxfEntities(p_file, p_limits);
    r.records = list->GetCount();
    std::unique_ptr<t_bezier> contour;
    std::unique_ptr<t_liste_bezier> cuts;
    std::unique_ptr<t_liste_bezier> traces;
    t_liste_ecriture marks;
    list->extraire(contour, cuts, traces, 1, &marks, kDxfOutlineFromLeftmost);
    r.elements = elements_in(contour.get(), cuts.get(), traces.get());
    r.list = list->f_leftOut;
    t_ImageBase_canvas panel;
    panel.SetDxfLimits(p_limits);
    panel.LireFicDXF(p_file, true, kDxfOutlineFromLeftmost, false);
    r.panelElements =
        elements_in(panel.Getcontour(), panel.Getdecoupes_internes(), panel.Gettraces_internes());
    r.panel = panel.GetDxfLeftOut();
    t_ImageBase plain;
    plain.SetDxfLimits(p_limits);
    plain.LireFicDXF(p_file, false, 0, false);
    r.points = plain.GetCount();
    r.plain = plain.GetDxfLeftOut();
    return r;
}

// What the readers build is counted where it is built, in the model as in blocks: real panels
// read whole however their blocks place them, and a drawing whose pieces pass a bound (records,
// curve elements, points, steps over what draws nothing) is read up to there and said to be cut
// by each reader that passes it, never refused whole.
TEST(DxfTextReader, WhatTheReadersBuildIsBoundedWhereItIsBuilt) {
    const DxfPanelLimits hundredth = DxfPanelLimits{}.Divided(100);
    const std::string records =
        "it holds more than " + DxfCountText(hundredth.records) +
        " pieces once its blocks are placed, more than a panel drawing holds: those past "
        "them are not read";
    const std::string elements =
        "its outline, cut-outs, traces and lettering take more than " + DxfCountText(hundredth.elements) +
        " curve elements, more than a panel drawing holds: those past them are not drawn";
    const std::string points =
        "its curves take more than " + DxfCountText(hundredth.points) +
        " points to measure and draw, more than a panel drawing holds: the pieces past them "
        "are not drawn";
    const std::string plainPoints =
        "it makes more than " + DxfCountText(hundredth.plainPoints) +
        " points once its blocks are placed, more than a panel drawing holds: those past "
        "them are not read";
    const std::string steps = "its blocks pass over more than " + DxfCountText(hundredth.steps) +
                              " entities and placements that draw nothing: what lies past them is not read";
    std::vector<std::string> sail;
    std::vector<std::pair<std::string, std::vector<std::string>>> panels;
    for (int k = 0; k < 13; ++k) {
        panels.emplace_back("P" + std::to_string(k), bulged_panel(2000, 0));
        sail.insert(sail.end(), {"0 INSERT", "2 P" + std::to_string(k), "20 " + std::to_string(1000 * k)});
    }
    const std::vector<std::string> line{"0 LINE", "10 0", "20 0", "11 0.5", "21 0.5"};
    const std::vector<std::string> circle{"0 CIRCLE", "10 0", "20 0", "40 0.4"};
    const std::vector<std::string> ellipse{"0 ELLIPSE", "10 0", "20 0", "11 0.4", "21 0", "40 0.5"};
    const std::vector<std::string> arc{"0 ARC", "10 0", "20 0", "40 0.4", "50 0", "51 359"};
    const std::vector<std::string> text{"0 TEXT", "10 0", "20 0", "40 1", "1 " + std::string(200, 'A')};
    struct Case {
        const char* name;
        std::vector<std::string> pairs;
        // A hundredth of the program's bounds, or the program's.
        bool small;
        // What the 2D reader and its chaining, the Bezier panel and the plain panel say they left
        // out.
        std::string chained;
        std::string panel;
        std::string plain;
        int32_t records;
        int32_t points;
    };
    const std::vector<Case> cases{
        // Real panels, at the program's bounds: a bulge placed out of proportion becomes a line of
        // the 5 degrees a line of a placed arc spans; the plain panel keeps 3 points of each.
        {"a panel of 2000 bulged vertices placed with a y-scale of 1.02",
         block_drawing({{"P", bulged_panel(2000, 0)}}, {"0 INSERT", "2 P", "42 1.02"}), false, "", "", "",
         2000, 8001},
        {"the same panel in the model", block_drawing({}, bulged_panel(2000, 0)), false, "", "", "", 2000,
         8001},
        {"thirteen such panels, each a block placed once", block_drawing(panels, sail), false, "", "", "",
         26000, 13 * 8001},
        {"a 30 x 30 array of a 10 x 10 array of lines",
         block_drawing({{"L", line}, {"G", {"0 INSERT", "2 L", "70 10", "71 10", "44 1", "45 1"}}},
                       {"0 INSERT", "2 G", "70 30", "71 30", "44 12", "45 12"}),
         false, "", "", "", 90000, 180000},
        // Past a hundredth of the bounds: the ellipses of stretched circles spend the elements that
        // draw them and the points that measure them (those not measured take no part), the curved
        // pieces of arcs the points that draw them, texts the strokes of their letters, and blocks
        // that bring nothing the steps over them.
        {"circles stretched by an array",
         block_drawing({{"C", repeated(circle, 100)}}, array_of("C", 3, 3, 2)), true,
         elements + "; " + points, elements + "; " + points, plainPoints, 900, 8000},
        {"ellipses placed in proportion", block_drawing({{"E", repeated(ellipse, 100)}}, array_of("E", 3, 3)),
         true, elements + "; " + points, elements + "; " + points, "not read: 900 ELLIPSE", 900, 0},
        {"arcs of 359 degrees", block_drawing({{"A", repeated(arc, 100)}}, array_of("A", 30, 33)), true,
         records + "; " + points, records + "; " + points, plainPoints, 2000, 8000},
        {"a text placed by a 10 x 10 array", block_drawing({{"T", text}}, array_of("T", 10, 10)), true, "",
         elements, "not read: 100 TEXT", 100, 0},
        {"blocks placed inside one another twelve deep, bringing nothing", nested_blocks(12, false), true,
         steps, steps, steps, 0, 0},
        // An elliptical arc runs from its start to its end parameter once, however many turns lie
        // between them: it costs no more than one turn.
        {"an ellipse whose parameters span a thousand turns",
         block_drawing({}, {"0 ELLIPSE", "10 0", "20 0", "11 1", "21 0", "40 0.5", "41 0", "42 1000"}), true,
         "", "", "not read: 1 ELLIPSE", 1, 0}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DxfPanelLimits limits = c.small ? DxfPanelLimits{}.Divided(100) : DxfPanelLimits{};
        test::RecordingNotifier notifier;
        const ThreeReadings r = read_three_ways(c.pairs, dir.file("bounded.dxf"), limits);
        EXPECT_TRUE(r.list.refusal.empty() && r.panel.refusal.empty() && r.plain.refusal.empty());
        EXPECT_EQ(r.list.cut, c.chained);
        EXPECT_EQ(r.panel.cut, c.panel);
        EXPECT_EQ(r.plain.cut, c.plain);
        EXPECT_EQ(r.records, c.records);
        EXPECT_EQ(r.points, c.points);
        EXPECT_LE(r.elements, limits.elements);
        EXPECT_LE(r.panelElements, limits.elements);
        // A panel read whole is chained whole: a line or a small bulge one element each.
        if (!c.small) {
            EXPECT_EQ(r.elements, c.records);
            EXPECT_EQ(r.panelElements, c.records);
        }
    }
}

// An entity past the group pairs a reader allows is read up to there and said to be cut, to the
// log and to the caller, never taken as whole: a closed light polyline of 500 001 vertices, and a
// POLYLINE of 340 000 VERTEX records, each more than a million pairs, lose their closing segment
// and the vertices past that many pairs.
TEST(DxfTextReader, EntityPastItsPairsIsSaidToBeCut) {
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light ? "LWPOLYLINE" : "POLYLINE");
        // The lines themselves, code and value in turn: a million pairs are too many to split.
        std::vector<std::string> lines{
            "0", "SECTION", "2", "ENTITIES", "0", light ? "LWPOLYLINE" : "POLYLINE", "70", "1"};
        const int vertices = light ? 500001 : 340000;
        lines.reserve(size_t(vertices) * 6 + 30);
        for (int k = 0; k < vertices; ++k) {
            if (!light)
                lines.insert(lines.end(), {"0", "VERTEX"});
            lines.insert(lines.end(), {"10", std::to_string(k % 1000), "20", std::to_string(k / 1000)});
        }
        if (!light)
            lines.insert(lines.end(), {"0", "SEQEND"});
        lines.insert(lines.end(),
                     {"0", "LINE", "10", "0", "20", "0", "11", "0", "21", "9", "0", "ENDSEC", "0", "EOF"});
        const std::string reason = std::string("read up to their first 1 000 000 group pairs only: 1 ") +
                                   (light ? "LWPOLYLINE" : "POLYLINE");
        test::RecordingNotifier notifier;
        // More records than a panel drawing holds, so that the pairs are what cuts it.
        DxfPanelLimits wide;
        wide.records = vertices;
        const std::unique_ptr<t_liste_dxf> read = ReadAsciiDxfEntitiesFromLines(lines, wide);
        EXPECT_THAT(notifier.logs, ElementsAre("DXF: " + reason));
        EXPECT_EQ(read->f_leftOut.cut, reason);
        EXPECT_TRUE(read->f_leftOut.refusal.empty());
        // The segments read, then the line after the polyline; no closing segment.
        ASSERT_LT(read->GetCount(), vertices - 1);
        t_element_dxf last;
        read->get_element(read->GetCount() - 2, last);
        EXPECT_NE(last.pt2, (t_vect2{0, 0}));
        read->get_element(read->GetCount() - 1, last);
        EXPECT_EQ(last.pt2, (t_vect2{0, 9}));
    }
}

class DxfPanelReading : public test::TempDirTest {
protected:
    std::string write(const std::vector<std::string>& p_pairs) {
        TStringList lines;
        for (const std::string& pair : p_pairs) {
            const size_t blank = pair.find(' ');
            lines.Add("  " + pair.substr(0, blank));
            lines.Add(pair.substr(blank + 1));
        }
        const std::string name = temp.file("panel.dxf");
        lines.SaveToFile(name);
        return name;
    }
};

TEST_F(DxfPanelReading, SquareFileGivesAClosedOutline) {
    const std::string name = write(
        {"0 SECTION", "2 ENTITIES", "0 LWPOLYLINE", "8 0",   "70 1",   "10 0", "20 0", "10 10",    "20 0",
         "10 10",     "20 10",      "10 0",         "20 10", "0 LINE", "8 7",  "10 1", "20 1",     "11 2",
         "21 2",      "0 TEXT",     "8 0",          "10 5",  "20 5",   "40 2", "1 L",  "0 ENDSEC", "0 EOF"});
    t_ImageBase_canvas canvas;
    canvas.LireFicDXF(name, false, kDxfOutlineFromLeftmost, true);
    ASSERT_NE(canvas.Getcontour(), nullptr);
    EXPECT_EQ(canvas.Getcontour()->GetCount(), 4);
    EXPECT_TRUE(canvas.Getcontour()->Getferme());
    EXPECT_EQ(canvas.Gettraces_internes()->GetCount(), 0);
    EXPECT_EQ(canvas.Getliste_ecriture().GetCount(), 1);

    // Layer "7" kept; the text drawn as strokes and its mark removed.
    canvas.LireFicDXF(name, true, kDxfOutlineFromLeftmost, false);
    EXPECT_EQ(canvas.Getcontour()->GetCount(), 4);
    ASSERT_EQ(canvas.Gettraces_internes()->GetCount(), 2);
    EXPECT_EQ(canvas.Gettraces_internes()->get_element(0)->get_point_controle(0), (t_vect2{1, 1}));
    // The pen-path L of size 1 from (5, 7) down to the base line.
    EXPECT_THAT(canvas.Gettraces_internes()->get_element(1)->get_point_controle(0),
                NearVec(t_vect2{5, 7}, 1e-5));
    EXPECT_EQ(canvas.Getliste_ecriture().GetCount(), 0);
}

TEST_F(DxfPanelReading, MissingFileRaisesAndChangesNothing) {
    t_ImageBase_canvas canvas;
    canvas.initialiseLaize();
    const int32_t before = canvas.Getcontour()->GetCount();
    EXPECT_THROW(canvas.LireFicDXF(temp.file("none.dxf"), false, 0, false), EFOpenError);
    EXPECT_EQ(canvas.Getcontour()->GetCount(), before);
}

} // namespace
} // namespace tv
