// The chaining of a flat panel drawing's loose pieces must give exactly what the walk through the
// remaining pieces in list order gave before it looked the ends up by where they lie: the same
// paths in the same order, run the same way, element for element. The walk is kept here as the
// reference, and both run on drawings made to probe the lookup: ties, ends exactly at the joining
// distance or a hair either side of it, ends either side of a cell boundary, reversed pieces,
// closed loops, polylines through their own start, other layers, and ends that are not numbers.
#include "flat_panels/dxf_entities.h"

#include "curves/bezier_builders.h"
#include "flat_panels/image_base.h"
#include "panel_fixtures.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace tv {
namespace {

// ---- the walk as it was --------------------------------------------------------------------------

struct ReferenceChain {
    // The path being built and its two open ends, where further pieces can join. The contour or
    // one of the two lists owns the path; the pointer stays null for a text, unless the text is
    // the piece the outline starts with.
    t_bezier* path = nullptr;
    t_vect2 start{0.0f, 0.0f};
    t_vect2 end{0.0f, 0.0f};
};

// The segment is made as a path of its own and set before the first element, run from p_debut to
// p_fin. The caller therefore passes the end that meets the chain as p_fin and the free end as
// p_debut, or the path would run backwards there.
void reference_insert_segment_in_front(t_vect2 p_debut, t_vect2 p_fin, t_bezier& p_path) {
    t_bezier piece;
    BezierAddSegment(p_debut, p_fin, piece, 0, 0, 0, 0);
    p_path.InsereBezierAuDebut(piece, false);
}

// t_liste_dxf::extraire before the lookup of the ends: every search walks the remaining records
// from the first, and a record taken leaves the working list from where it stood.
void reference_extraire(t_liste_dxf& p_list, std::unique_ptr<t_bezier>& pv_contour,
                        std::unique_ptr<t_liste_bezier>& pv_decoupes,
                        std::unique_ptr<t_liste_bezier>& pv_traces, int32_t p_facteurTolerance,
                        t_liste_ecriture* p_ecritures, int32_t p_loadingMode) {
    // An empty list still hands back three objects, the outline holding one default element, and
    // shows a message. The return comes before the marks are emptied, so p_ecritures keeps
    // whatever it held.
    if (p_list.GetCount() == 0) {
        pv_contour = std::make_unique<t_bezier>();
        pv_decoupes = std::make_unique<t_liste_bezier>();
        pv_traces = std::make_unique<t_liste_bezier>();
        pv_contour->ajoute(std::make_unique<t_element_bezier>());
        ShowMessage(kDxfListEmptyMessage);
        return;
    }
    if (p_ecritures != nullptr)
        p_ecritures->vider();
    // This has to come before the records are copied: the copies' layers decide between cuts and
    // traces and limit what the outline may take.
    p_list.ConvertColorToLayerIfNoLayer();
    pv_contour = std::make_unique<t_bezier>();
    pv_decoupes = std::make_unique<t_liste_bezier>();
    pv_traces = std::make_unique<t_liste_bezier>();
    // records is sized once and not changed afterwards, while travail holds pointers into it.
    // Erasing from travail thus moves pointers only, and a reference to a piece already taken
    // stays valid while its path grows.
    std::vector<t_element_dxf> records(static_cast<size_t>(p_list.GetCount()));
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        p_list.get_element(i, records[static_cast<size_t>(i)]);
    std::vector<const t_element_dxf*> travail;
    for (const t_element_dxf& e : records)
        travail.push_back(&e);

    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    p_list.MinX(minX);
    p_list.MaxX(maxX);
    p_list.MinY(minY);
    p_list.MaxY(maxY);
    const float D = std::max(maxX - minX, maxY - minY);
    // The joining distance is a millionth of the larger side of the extent, times the factor: a
    // drawing 29 wide joins ends closer than 0.000029 with the factor 1. The comparison is strict,
    // so ends exactly at the distance stay apart, and with a distance of 0 even equal ends do.
    const float epsilon = D / 1000000.0f * static_cast<float>(p_facteurTolerance);
    const auto PointsProches = [epsilon](t_vect2 a, t_vect2 b) {
        return std::hypot(a[0] - b[0], a[1] - b[1]) < epsilon;
    };

    size_t depart = 0;
    // Only this mode asks the list where to begin, and a negative answer falls back to the first
    // record. With no outline at all, depart is not used.
    if (p_loadingMode == kDxfOutlineFromLeftmost)
        depart = static_cast<size_t>(std::max(p_list.IndiceElementDepart(), 0));
    // Declared outside the loop because its last value reaches into the next path: an arc that
    // opens a path runs from pt2 to pt3 only if 2 was left here. That happens when the last joined
    // piece closed its chain with the code 2, or 12 less 10. A search without a find leaves -1,
    // and points, circles, ellipses and texts leave the value as it was.
    int32_t typeMatch = -1;
    bool outline = p_loadingMode != kDxfNoOutline;
    std::string outlineLayer;

    // Each turn takes one record out to open a path, so the loop must end. The outline, if there
    // is one, opens at depart; every later path opens with the front record, which keeps cuts and
    // traces in the order of the list.
    while (!travail.empty()) {
        const bool isOutline = outline;
        outline = false;
        const size_t taken = isOutline ? depart : 0;
        const t_element_dxf& first = *travail[taken];
        travail.erase(travail.begin() + static_cast<std::ptrdiff_t>(taken));
        ReferenceChain chain;
        // The outline goes to the first piece taken, whatever its kind or layer. A circle there
        // makes the whole outline, and a text leaves the contour without elements while still
        // giving its mark.
        if (isOutline) {
            outlineLayer = first.layer;
            chain.path = pv_contour.get();
        } else if (first.fonction != t_fonction::F_TEXT) {
            // The opening piece alone decides between cut and trace, by its trimmed layer. Pieces
            // joined later are not asked for their layer here, so a path opened on layer "11"
            // stays a cut even when it goes on with pieces of layer "0".
            t_liste_bezier& list = trim_text(first.layer) == "11" ? *pv_decoupes : *pv_traces;
            chain.path = list.get_element(list.ajouter_element(std::make_unique<t_bezier>()));
        }
        // Only a line or an arc has ends to grow from. For the other kinds this stays false, the
        // search below is skipped and the path is complete with its one piece.
        bool grows = false;
        switch (first.fonction) {
        case t_fonction::F_LINE:
            BezierAddSegment(first.pt1, first.pt2, *chain.path, 0, 0, 0, 0);
            chain.start = first.pt1;
            chain.end = first.pt2;
            grows = true;
            break;
        case t_fonction::F_ARC: {
            const bool forward = typeMatch == 2;
            BezierAddArc(first.pt1, first.pt2, first.pt3, forward, true, *chain.path, first.sweep);
            chain.start = forward ? first.pt2 : first.pt3;
            chain.end = forward ? first.pt3 : first.pt2;
            grows = true;
            break;
        }
        case t_fonction::F_POINT:
            BezierAddSegment(first.pt1, first.pt1, *chain.path, 0, 0, 0, 0);
            break;
        case t_fonction::F_CIRCLE:
            BezierCircle(first.pt1, first.pt2, *chain.path);
            break;
        case t_fonction::F_ELLIPSE:
            BezierFromEllipseArc(first.pt1, first.pt2, first.elev, first.param1, first.param2, first.param3,
                                 *chain.path);
            break;
        case t_fonction::F_TEXT:
            if (p_ecritures != nullptr)
                p_ecritures->Ajouter(t_liste_dxf::ElementTexteVersEcriture(first));
            break;
        }

        while (grows && !travail.empty()) {
            // The length of the list stands for "nothing found", since no index reaches it.
            size_t found = travail.size();
            for (size_t k = 0; k < travail.size(); ++k) {
                const t_element_dxf& e = *travail[k];
                typeMatch = -1;
                if (e.fonction == t_fonction::F_LINE) {
                    // The order of these tests settles ties within one record: the chain's end
                    // before its start, and pt1 before pt2. A line that spans the gap between both
                    // ends of the chain therefore joins at the end. Codes 1 and 2 name the point
                    // that meets the end, 11 and 12 the point that meets the start.
                    if (PointsProches(e.pt1, chain.end))
                        typeMatch = 1;
                    else if (PointsProches(e.pt2, chain.end))
                        typeMatch = 2;
                    else if (PointsProches(e.pt1, chain.start))
                        typeMatch = 11;
                    else if (PointsProches(e.pt2, chain.start))
                        typeMatch = 12;
                } else if (e.fonction == t_fonction::F_ARC) {
                    // An arc's ends are pt2 and pt3, hence the codes 2 and 3, or 12 and 13 at the
                    // start. Its pt1 takes no part in joining, even if it lies on an end of the
                    // chain.
                    if (PointsProches(e.pt2, chain.end))
                        typeMatch = 2;
                    else if (PointsProches(e.pt3, chain.end))
                        typeMatch = 3;
                    else if (PointsProches(e.pt2, chain.start))
                        typeMatch = 12;
                    else if (PointsProches(e.pt3, chain.start))
                        typeMatch = 13;
                }
                // The outline takes pieces of its own layer only, compared without trimming. The
                // match has to be put back to -1 and not just passed over, because the search goes
                // on with the next record and, if that was the last, the -1 is what the next path
                // sees.
                if (typeMatch >= 0 && isOutline && e.layer != outlineLayer)
                    typeMatch = -1;
                if (typeMatch >= 0) {
                    found = k;
                    break;
                }
            }
            if (found == travail.size())
                break;
            const t_element_dxf& e = *travail[found];
            travail.erase(travail.begin() + static_cast<std::ptrdiff_t>(found));
            // Which end was met has to be noted before the 10 is taken off: 12 becomes 2 at the
            // start, and from there on the code only tells which point of the record touches the
            // chain.
            const bool atStart = typeMatch > 10;
            if (atStart)
                typeMatch -= 10;
            if (e.fonction == t_fonction::F_LINE) {
                // near is the record's own point, which can lie a little less than the joining
                // distance away from the chain's end. The segment is given that point and not the
                // chain's, so the drawing's coordinates are passed on unaltered.
                const t_vect2 near = typeMatch == 1 ? e.pt1 : e.pt2;
                const t_vect2 far = typeMatch == 1 ? e.pt2 : e.pt1;
                if (atStart) {
                    reference_insert_segment_in_front(far, near, *chain.path);
                    chain.start = far;
                } else {
                    BezierAddSegment(near, far, *chain.path, 0, 0, 0, 0);
                    chain.end = far;
                }
            } else {
                const bool fromPt2 = typeMatch == 2;
                const t_vect2 far = fromPt2 ? e.pt3 : e.pt2;
                // In front of the chain the arc has to run towards it, so the direction is the
                // reverse of the one used at the end. An arc met at pt2 has its free end at pt3
                // and is run from pt3 to pt2 here, but from pt2 to pt3 when it is added behind.
                if (atStart) {
                    BezierAddArc(e.pt1, e.pt2, e.pt3, !fromPt2, false, *chain.path, e.sweep);
                    chain.start = far;
                } else {
                    BezierAddArc(e.pt1, e.pt2, e.pt3, fromPt2, true, *chain.path, e.sweep);
                    chain.end = far;
                }
            }
            // Closing is tested only after a piece has joined, so a path of a single piece is not
            // marked closed here, even if the two ends of that piece coincide.
            bool closed = PointsProches(chain.end, chain.start);
            // After the erase, index found holds the record that followed the one just taken. If
            // it is the next segment of the same polyline and begins here, the polyline only
            // passes through its own start. With segments A-B, B-C, C-A and A-D, the third brings
            // the chain back to A, but the fourth starts there, so the chain stays open and goes
            // on to D. Loose lines share the reference -1, which is why it must be at least 0.
            if (closed && e.fonction == t_fonction::F_LINE && found < travail.size()) {
                const t_element_dxf& next = *travail[found];
                if (next.fonction == t_fonction::F_LINE && next.idPolylineRef >= 0 &&
                    next.idPolylineRef == e.idPolylineRef && PointsProches(next.pt1, chain.end))
                    closed = false;
            }
            if (closed) {
                chain.path->Setferme(true);
                break;
            }
        }
        // Done once the path has all its pieces, and also for paths that could not grow. A text
        // outside the outline has no path, hence the test for null.
        if (chain.path != nullptr)
            chain.path->invalider_courbe();
    }
    // In this mode no piece was ever given to the contour, so it gets a single segment of no
    // length at the origin in place of an outline.
    if (p_loadingMode == kDxfNoOutline)
        BezierAddSegment({0.0f, 0.0f}, {0.0f, 0.0f}, *pv_contour, 0, 0, 0, 0);
}

// ---- what the two give --------------------------------------------------------------------------

std::string bits(float p_value) {
    // The value is written as the hexadecimal digits of its bits, at most eight, so the buffer
    // cannot run out: 1.0f gives 3f800000. Comparing these texts tells 0 from -0 and lets a NaN
    // equal a NaN of the same bits, which comparing floats would not do.
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, std::bit_cast<uint32_t>(p_value), 16);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Writes one line for the path as a whole and one for each element, every line carrying the path's
// name. The first line that differs between two descriptions thus shows which path and which
// element went another way.
void describe(const t_bezier& p_path, const std::string& p_name, std::vector<std::string>& pv_out) {
    pv_out.push_back(p_name + " closed " + std::to_string(p_path.Getferme()) + " elements " +
                     std::to_string(p_path.GetCount()));
    for (int32_t i = 0; i < p_path.GetCount(); ++i) {
        const t_element_bezier& e = *p_path.get_element(i);
        std::string line = p_name + "[" + std::to_string(i) + "]";
        for (const t_vect2& p : e.GetP())
            line += " " + bits(p[0]) + "," + bits(p[1]);
        line += " s" + std::to_string(e.GetSegment()) + " p" + std::to_string(e.Getprecision()) + " d" +
                bits(e.GetDensiteP0Av()) + bits(e.GetDensiteP0Ap()) + bits(e.GetDensiteP3Av()) +
                bits(e.GetDensiteP3Ap());
        pv_out.push_back(line);
    }
}

struct Chained {
    std::vector<std::string> description;
    std::vector<std::string> messages;
};

// Each call fills a list of its own from the records, so whatever one chaining does to its list,
// such as settling the layers, cannot reach the other. The notifier stands for the whole run to
// gather the messages for the comparison.
template <class Extract> Chained chain_with(const std::vector<t_element_dxf>& p_records, Extract p_extract) {
    const test::RecordingNotifier log;
    t_liste_dxf list;
    for (const t_element_dxf& e : p_records)
        list.ajoute(e);
    std::unique_ptr<t_bezier> contour;
    std::unique_ptr<t_liste_bezier> cuts;
    std::unique_ptr<t_liste_bezier> traces;
    t_liste_ecriture marks;
    p_extract(list, contour, cuts, traces, marks);
    Chained out;
    describe(*contour, "outline", out.description);
    for (const auto& [name, paths] : {std::pair{"cut", cuts.get()}, std::pair{"trace", traces.get()}}) {
        // The number of paths gets its own line before the paths, so a path moved from the cuts to
        // the traces shows up as a wrong count first.
        out.description.push_back(std::string(name) + "s " + std::to_string(paths->GetCount()));
        for (int32_t i = 0; i < paths->GetCount(); ++i)
            describe(*paths->get_element(i), name + std::to_string(i), out.description);
    }
    for (int32_t i = 0; i < marks.GetCount(); ++i) {
        const t_ecriture m = marks.get_ecriture(i);
        out.description.push_back("mark " + m.E_texte + " " + bits(m.E_position[0]) + "," +
                                  bits(m.E_position[1]) + " " + bits(m.E_angleRad) + " " + bits(m.E_hauteur));
    }
    out.messages = log.messages;
    return out;
}

// Both chainings of the records, in the loading mode and with the tolerance factor; the first
// difference is reported.
void expect_same_chaining(const std::vector<t_element_dxf>& p_records, int32_t p_mode, int32_t p_factor) {
    const Chained now = chain_with(
        p_records, [&](t_liste_dxf& l, auto& contour, auto& cuts, auto& traces, t_liste_ecriture& marks) {
            l.extraire(contour, cuts, traces, p_factor, &marks, p_mode);
        });
    const Chained before = chain_with(
        p_records, [&](t_liste_dxf& l, auto& contour, auto& cuts, auto& traces, t_liste_ecriture& marks) {
            reference_extraire(l, contour, cuts, traces, p_factor, &marks, p_mode);
        });
    EXPECT_EQ(now.messages, before.messages);
    // The loop below indexes both descriptions by the size of one, so the sizes must be equal
    // before it starts. front() is there for any drawing, because the outline's first line is
    // written even when it has no elements.
    ASSERT_EQ(now.description.size(), before.description.size())
        << "outline now: " << now.description.front() << ", before: " << before.description.front();
    for (size_t i = 0; i < now.description.size(); ++i)
        ASSERT_EQ(now.description[i], before.description[i]) << "line " << i;
}

// ---- drawings --------------------------------------------------------------------------------------

// The drawings lie on a grid of 2^-12 inside a frame 976.5625 (= 10^6 x 2^-10) wide, so that the
// joining distance with the factor 1 is exactly 2^-10, four steps of the grid, and offsets of it
// are exact.
constexpr float kGrid = 1.0f / 4096.0f;
constexpr float kFrame = 976.5625f;

// Makes random drawings from a seed, so a failing seed can be run again by itself. All the choices
// draw from one generator, and adding or moving a single draw changes everything after it for that
// seed. A second Make on the same object starts from empty lists but goes on with the generator,
// and gives a different drawing.
class DrawingMaker {
public:
    explicit DrawingMaker(uint32_t p_seed) : f_random(p_seed) {}

    std::vector<t_element_dxf> Make() {
        f_records.clear();
        f_vertices.clear();
        f_polyline = 0;
        // The frame that sets the extent; it chains like any other piece.
        Line({0, 0}, {kFrame, 0}, "0", -1);
        // The two frame lines meet at the origin and span 976.5625 both ways. Every other piece
        // lies well inside, so the extent, and with it the joining distance, does not depend on
        // the random part.
        Line({0, kFrame}, {0, 0}, "0", -1);
        const int32_t paths = Uniform(1, 12);
        for (int32_t p = 0; p < paths; ++p)
            Path();
        for (int32_t k = Uniform(0, 4); k > 0; --k)
            Other();
        // The shuffle takes in the frame as well, so a drawing may open with any piece. In the
        // drawings left as made, each path's pieces follow one another, which exercises the plain
        // case.
        if (Chance(0.7))
            ShuffleKeepingPolylines();
        return f_records;
    }

private:
    int32_t Uniform(int32_t a, int32_t b) { return std::uniform_int_distribution<int32_t>(a, b)(f_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(f_random); }
    std::string Layer() {
        // Layer "0" fills four places of six, so that many pieces can join an outline on it. Layer
        // "11" gives cuts, and "5" gives traces that such an outline must refuse.
        static const char* const layers[] = {"0", "0", "0", "0", "5", "11"};
        return layers[Uniform(0, 5)];
    }

    // A vertex of the drawing: new, or one already used (several pieces meeting there).
    t_vect2 Vertex() {
        if (!f_vertices.empty() && Chance(0.15))
            return f_vertices[static_cast<size_t>(Uniform(0, int32_t(f_vertices.size()) - 1))];
        // Clustered near a few places, so that pieces of different paths come close.
        const float cx = kGrid * float(Uniform(0, 8)) * 512.0f + 2.0f;
        // The places lie 512 steps, or 0.125, apart from 2 to 3 each way, and a vertex strays at
        // most 64 steps from its place. Vertices thus stay between 1.984375 and 3.015625, clear of
        // the frame's ends, and neighbouring clusters do not overlap.
        const float cy = kGrid * float(Uniform(0, 8)) * 512.0f + 2.0f;
        t_vect2 v{cx + kGrid * float(Uniform(-64, 64)), cy + kGrid * float(Uniform(-64, 64))};
        f_vertices.push_back(v);
        return v;
    }

    // Where a piece ends at vertex v: exactly there, or a few grid steps off (the joining
    // distance is four steps: at it, inside it, either side of a cell boundary), or a hair from
    // the joining distance.
    t_vect2 Near(t_vect2 v) {
        switch (Uniform(0, 7)) {
        case 0:
        case 1:
        case 2:
            return v;
        case 3:
            return {v[0] + 4 * kGrid, v[1]};
        case 4:
            return {v[0] - kGrid * float(Uniform(0, 3)), v[1] + kGrid * float(Uniform(-3, 3))};
        case 5:
            // Three steps each way make about 4.24 along the diagonal: beyond the joining distance
            // of four, although each coordinate by itself is within it.
            return {v[0] + 3 * kGrid, v[1] - 3 * kGrid};
        case 6:
            // The neighbouring float of the exact limit. Against a piece that ends exactly at v,
            // the one towards 0 is just inside the joining distance and joins, the one towards 1e6
            // is just outside and does not.
            return {std::nextafter(v[0] + 4 * kGrid, Chance(0.5) ? 0.0f : 1e6f), v[1]};
        default:
            return {v[0] + kGrid * float(Uniform(-6, 6)), v[1] + kGrid * float(Uniform(-6, 6))};
        }
    }

    void Line(t_vect2 a, t_vect2 b, const std::string& p_layer, int32_t p_polyline) {
        t_element_dxf e;
        e.fonction = t_fonction::F_LINE;
        e.layer = p_layer;
        e.couleur = Chance(0.5) ? "1" : "3";
        e.pt1 = a;
        e.pt2 = b;
        e.idPolylineRef = p_polyline;
        f_records.push_back(e);
    }

    void Arc(t_vect2 a, t_vect2 b, const std::string& p_layer) {
        t_element_dxf e;
        e.fonction = t_fonction::F_ARC;
        e.layer = p_layer;
        e.couleur = "1";
        // pt1 is the middle of the two ends moved by up to 40 steps each way, so the ends usually
        // lie at different distances from it. That does not disturb the comparison, since both
        // chainings get the same record and join by pt2 and pt3.
        e.pt1 = {(a[0] + b[0]) / 2 + kGrid * float(Uniform(-40, 40)),
                 (a[1] + b[1]) / 2 + kGrid * float(Uniform(-40, 40))};
        e.pt2 = a;
        e.pt3 = b;
        f_records.push_back(e);
    }

    // An open or closed run of pieces, or a polyline whose segments stay in order.
    void Path() {
        const bool polyline = Chance(0.2);
        const int32_t id = polyline ? f_polyline++ : -1;
        const bool closed = Chance(0.5);
        const std::string layer = Layer();
        const int32_t pieces = Uniform(1, 9);
        const t_vect2 first = Vertex();
        t_vect2 from = first;
        for (int32_t k = 0; k < pieces; ++k) {
            // The last piece of a closed path goes back to the first vertex. A closed path of one
            // piece starts and ends at that same vertex, which gives a piece of almost no length.
            const t_vect2 to = closed && k == pieces - 1 ? first : Vertex();
            // Each piece is moved off its vertex separately, so two pieces meeting there can have
            // their offsets add up or cancel. A path meant as one run may therefore fall into
            // several.
            const t_vect2 a = Near(from);
            const t_vect2 b = Near(to);
            if (polyline)
                Line(a, b, layer, id);
            else if (Chance(0.25))
                Chance(0.5) ? Arc(a, b, layer) : Arc(b, a, layer);
            else if (Chance(0.5))
                Line(a, b, Chance(0.9) ? layer : Layer(), -1);
            else
                Line(b, a, layer, -1);
            from = to;
        }
    }

    // Adds a piece that cannot grow, at a random place that may be the very front or the end. It
    // can land between two segments of a polyline, so that the record after the one just taken is
    // not always the next segment.
    void Other() {
        t_element_dxf e;
        e.layer = Layer();
        e.couleur = "7";
        e.pt1 = Vertex();
        switch (Uniform(0, 3)) {
        case 0:
            e.fonction = t_fonction::F_POINT;
            break;
        case 1:
            e.fonction = t_fonction::F_CIRCLE;
            e.pt2 = {e.pt1[0] - 1, e.pt1[1]};
            e.pt3 = {e.pt1[0] + 1, e.pt1[1]};
            break;
        case 2:
            e.fonction = t_fonction::F_TEXT;
            e.texte = "T" + std::to_string(f_records.size());
            e.taille = 2;
            e.angle = 30;
            break;
        default:
            e.fonction = t_fonction::F_ELLIPSE;
            e.pt2 = {e.pt1[0] + 2, e.pt1[1] + 1};
            e.elev = {0, 0, 1};
            e.param1 = 0.5f;
            e.param2 = 0;
            e.param3 = 3;
            break;
        }
        f_records.insert(f_records.begin() + Uniform(0, int32_t(f_records.size())), e);
    }

    // A random order of the records, the segments of a polyline staying together and in order.
    void ShuffleKeepingPolylines() {
        // Only neighbours with the same reference are put in one group. A polyline that another
        // record has split can therefore move as two groups, each still in its own order.
        std::vector<std::vector<t_element_dxf>> groups;
        for (const t_element_dxf& e : f_records) {
            if (e.idPolylineRef >= 0 && !groups.empty() &&
                groups.back().back().idPolylineRef == e.idPolylineRef)
                groups.back().push_back(e);
            else
                groups.push_back({e});
        }
        std::shuffle(groups.begin(), groups.end(), f_random);
        f_records.clear();
        for (const auto& g : groups)
            f_records.insert(f_records.end(), g.begin(), g.end());
    }

    std::mt19937 f_random;
    std::vector<t_element_dxf> f_records;
    std::vector<t_vect2> f_vertices;
    int32_t f_polyline = 0;
};

TEST(DxfChaining, SameAsTheWalkThroughTheListOnRandomDrawings) {
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DrawingMaker maker(seed);
        const std::vector<t_element_dxf> records = maker.Make();
        // The seed steps through the modes 0, 1 and 2, and every seventh drawing doubles the
        // joining distance. As 3 and 7 share no factor, each mode meets both factors: seed 7 runs
        // mode 1 with the factor 2, seed 14 mode 2, seed 21 mode 0.
        const int32_t mode = static_cast<int32_t>(seed % 3);
        const int32_t factor = seed % 7 == 0 ? 2 : 1;
        expect_same_chaining(records, mode, factor);
        // An ASSERT inside the helper leaves only the helper, so the test has to look for the
        // failure itself, or the remaining seeds would add theirs.
        if (HasFatalFailure())
            return;
    }
}

TEST(DxfChaining, SameAsTheWalkThroughTheListWithoutJoiningDistance) {
    // A factor of 0 or below joins nothing; ends that are no numbers join nothing; an extent too
    // large for a float joins every pair of ends whose distance is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DrawingMaker maker(seed);
        std::vector<t_element_dxf> records = maker.Make();
        for (const int32_t factor : {0, -1})
            expect_same_chaining(records, static_cast<int32_t>(seed % 3), factor);
        // These changes stay in records, so the drawing with the huge line further down contains
        // the NaN and the infinity too.
        records[seed % records.size()].pt2 = {nan, 1};
        records[(seed * 7) % records.size()].pt1 = {inf, 2};
        expect_same_chaining(records, static_cast<int32_t>(seed % 3), 1);
        t_element_dxf huge = records.front();
        huge.fonction = t_fonction::F_LINE;
        // From -3e38 to 3e38 is 6e38, over the largest float of about 3.4e38, so such a width
        // comes out infinite. Any finite distance is below a joining distance made from it.
        huge.pt1 = {-3e38f, 0};
        huge.pt2 = {3e38f, 0};
        records.push_back(huge);
        expect_same_chaining(records, static_cast<int32_t>(seed % 3), 1);
    }
}

TEST(DxfChaining, SameAsTheWalkThroughTheListWithEndsPiledOnOnePoint) {
    // Over a thousand ends on one point: lines of no length there (a block placed many times scaled
    // to nothing), a star of lines and arcs out from it, each written either way, on the outline's
    // layer and on others, with a frame that gives the drawing its extent; each search must find
    // the same first piece as the walk through the list, however many were taken before it.
    const auto line = [](t_vect2 a, t_vect2 b, const char* p_layer) { return test::dxf_line(a, b, p_layer); };
    const t_vect2 hub{0.5f, 0.5f};
    std::vector<t_element_dxf> piled{line({0, 0}, {1, 0}, "0")};
    std::vector<t_element_dxf> star{line({-1, -1}, {2, 2}, "0")};
    std::mt19937 random(238);
    for (int32_t k = 0; k < 1200; ++k) {
        // One piece in seven goes to another layer. Its ends lie on the hub like the rest, so an
        // outline on layer "0" that reaches the hub has to pass over it and still find the first
        // piece of its own layer.
        const char* layer = k % 7 == 3 ? "5" : "0";
        piled.push_back(line(hub, hub, layer));
        const float a = 2.0f * std::numbers::pi_v<float> * float(k) / 1200.0f;
        // The rim points are about 0.0052 apart, while the star's frame is 3 wide and gives a
        // joining distance of 0.000003. Rims thus do not join one another, and the hub is the only
        // place where pieces meet.
        const t_vect2 rim{hub[0] + std::cos(a), hub[1] + std::sin(a)};
        if (k % 5 == 0) {
            t_element_dxf arc = line(hub, rim, layer);
            arc.fonction = t_fonction::F_ARC;
            arc.pt1 = {(hub[0] + rim[0]) / 2, (hub[1] + rim[1]) / 2};
            // The parity of k decides which end of the arc is on the hub: k = 10 puts pt2 there, k
            // = 5 puts pt3 there. This way both arc codes occur at the crowded point.
            arc.pt2 = k % 2 == 0 ? hub : rim;
            arc.pt3 = k % 2 == 0 ? rim : hub;
            star.push_back(arc);
        } else {
            star.push_back(k % 2 == 0 ? line(hub, rim, layer) : line(rim, hub, layer));
        }
    }
    // The star comes without its own frame line, so the piled drawing's line is the only frame.
    // The shuffle starts after it, which keeps it the first record and the opening piece when the
    // outline starts from the first.
    std::vector<t_element_dxf> both = piled;
    both.insert(both.end(), star.begin() + 1, star.end());
    std::shuffle(both.begin() + 1, both.end(), random);
    for (const auto& [name, records] :
         {std::pair{"piled", &piled}, std::pair{"star", &star}, std::pair{"both shuffled", &both}}) {
        SCOPED_TRACE(name);
        for (const int32_t mode : {kDxfOutlineFromLeftmost, kDxfOutlineFromFirst, kDxfNoOutline})
            expect_same_chaining(*records, mode, 1);
    }
}

// The DXF text of a nest of p_panels panels, each a loop of p_pieces lines and arcs round a circle,
// written in a random order with half the lines from their other end, as the reader reads them.
std::vector<std::string> nest_drawing(int32_t p_panels, int32_t p_pieces, uint32_t p_seed) {
    std::vector<std::vector<std::string>> pieces;
    const auto text = [](double v) { return shortest_number_text(v); };
    for (int32_t p = 0; p < p_panels; ++p) {
        const int32_t column = p % 10;
        const int32_t row = p / 10;
        // The circles have the radius 1 and centres 3 apart, which leaves a gap of 1 between
        // panels, far more than the joining distance. Pieces can join only within their own loop.
        const double cx = 3.0 * column;
        const double cy = 3.0 * row;
        const double step = 2 * std::numbers::pi / p_pieces;
        for (int32_t k = 0; k < p_pieces; ++k) {
            const double a = step * k;
            const double b = step * (k + 1);
            // Every fifth piece is an arc, and in every third panel the arcs are on layer "11"
            // while the lines stay on "0". An outline there stops at the change of layer, while a
            // cut or trace runs on through it.
            if (k % 5 == 0)
                pieces.push_back({"0", "ARC", "8", p % 3 == 0 ? "11" : "0", "10", text(cx), "20", text(cy),
                                  "40", "1", "50", text(a * 180 / std::numbers::pi), "51",
                                  text(b * 180 / std::numbers::pi)});
            else
                pieces.push_back({"0", "LINE", "8", "0", "10", text(cx + std::cos(a)), "20",
                                  text(cy + std::sin(a)), "11", text(cx + std::cos(b)), "21",
                                  text(cy + std::sin(b))});
        }
    }
    std::mt19937 random(p_seed);
    std::shuffle(pieces.begin(), pieces.end(), random);
    for (size_t i = 0; i < pieces.size(); i += 2)
        if (pieces[i][1] == "LINE") {
            // Places 5 and 7 hold the x and y of a line's start, 9 and 11 those of its end, so
            // swapping them turns the line round without moving it. An arc is given by its centre
            // and angles and is left as it is.
            std::swap(pieces[i][5], pieces[i][9]);
            std::swap(pieces[i][7], pieces[i][11]);
        }
    std::vector<std::string> lines{"0", "SECTION", "2", "ENTITIES"};
    for (const auto& piece : pieces)
        lines.insert(lines.end(), piece.begin(), piece.end());
    lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
    return lines;
}

std::vector<t_element_dxf> records_of(const t_liste_dxf& p_list) {
    std::vector<t_element_dxf> out(static_cast<size_t>(p_list.GetCount()));
    for (int32_t i = 0; i < p_list.GetCount(); ++i)
        p_list.get_element(i, out[static_cast<size_t>(i)]);
    return out;
}

TEST(DxfChaining, SameAsTheWalkThroughTheListOnReadDrawings) {
    // A shuffled nest of panels of lines and arcs, read as the panel reader reads it.
    for (const uint32_t seed : {1u, 2u}) {
        const std::vector<t_element_dxf> nest =
            records_of(*ReadAsciiDxfEntitiesFromLines(nest_drawing(30, 40, seed)));
        ASSERT_EQ(nest.size(), 1200u);
        for (const int32_t mode : {kDxfOutlineFromLeftmost, kDxfOutlineFromFirst, kDxfNoOutline})
            expect_same_chaining(nest, mode, 1);
    }
    // Panels of every kind of point, as the panel writer writes them: outline corners and arcs,
    // traces straight and curved, cuts and marks; one after the other, and gathered as a nest.
    const test::TempDir dir;
    std::vector<t_element_dxf> gathered;
    const std::vector<std::unique_ptr<t_ImageBase>> panels = [] {
        // The panels are added one by one because a unique_ptr cannot be moved out of an
        // initializer list.
        std::vector<std::unique_ptr<t_ImageBase>> out;
        out.push_back(test::panel_of({{kTipeOutline, kModeOrdinary, 0, 0},
                                      {kTipeOutline, kModeArcStart, 10, 0},
                                      {kTipeOutlineArc, kModeOrdinary, 11, 3},
                                      {kTipeOutline, kModeOrdinary, 10, 6},
                                      {kTipeOutline, kModeOrdinary, 0, 6},
                                      {kTipeTrace, kModeArcStart, 1, 1},
                                      {kTipeTraceArc, kModeOrdinary, 2, 2},
                                      {kTipeTrace, kModeElementEnd, 3, 1},
                                      {kTipeTrace, kModeOrdinary, 4, 4},
                                      {kTipeTrace, kModeElementEnd, 5, 4},
                                      {kTipeCut, kModeOrdinary, 6, 1},
                                      {kTipeCut, kModeElementEnd, 7, 2},
                                      {kTipeMark, kModeElementEnd, 8, 5}}));
        out.push_back(test::outline_panel(test::gentle_corners(), true));
        out.push_back(test::outline_panel(test::l_corners(), false));
        out.push_back(test::outline_panel(test::unit_rectangle_points(), true));
        return out;
    }();
    for (size_t k = 0; k < panels.size(); ++k) {
        SCOPED_TRACE("panel " + std::to_string(k));
        panels[k]->Verifi();
        const std::string file = dir.file("panel" + std::to_string(k) + ".dxf");
        panels[k]->EcrireDXF_(file);
        std::vector<t_element_dxf> records = records_of(*ReadAsciiDxfEntities(file));
        ASSERT_FALSE(records.empty());
        for (const int32_t mode : {kDxfOutlineFromLeftmost, kDxfOutlineFromFirst, kDxfNoOutline})
            expect_same_chaining(records, mode, 1);
        // The panel is moved only after its own comparison, by 20 for each place in the row: panel
        // 0 stays and panel 2 goes 40 to the right. All three points move together, so an arc
        // keeps its shape.
        for (t_element_dxf& e : records) {
            for (t_vect2* p : {&e.pt1, &e.pt2, &e.pt3})
                (*p)[0] += 20.0f * float(k);
        }
        gathered.insert(gathered.end(), records.begin(), records.end());
    }
    // Here single records are shuffled, not groups, so pieces of all the panels mix and segments
    // written one after the other are torn apart. The fixed seed keeps the order the same from run
    // to run.
    std::shuffle(gathered.begin(), gathered.end(), std::mt19937(231));
    for (const int32_t mode : {kDxfOutlineFromLeftmost, kDxfOutlineFromFirst, kDxfNoOutline})
        expect_same_chaining(gathered, mode, 1);
}

} // namespace
} // namespace tv
