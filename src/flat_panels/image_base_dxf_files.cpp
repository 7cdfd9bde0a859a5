// A flat panel written to a 2D DXF drawing through the simple DXF writer, and the plain reading of
// the LINE, POLYLINE, LWPOLYLINE, CIRCLE and ARC entities of a DXF file.
#include "flat_panels/image_base.h"

#include "curves/arc_polylines.h"
#include "flat_panels/dxf_entities.h"
#include "flat_panels/records/dxf_text.h"
#include "flat_panels/records/dxf_writer_2d.h"
#include "foundation/circles.h"
#include "foundation/tolerances.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace tv {

namespace {

// Half-arcs of a larger radius are straight: they give a POINT instead of polyline points.
constexpr float kDxfStraightRadius = 1e10f;
constexpr float kDxfRightAngleRadius = 1e15f;

// The signed distance along n from B to the centre of the circle through A and B tangent at B to
// the line square to n: (|A - B| / 2) / cos(angle between n and A - B).
float half_arc_radius(t_vect2 B, t_vect2 A, t_vect2 n) {
    const float dx = A[0] - B[0];
    const float dy = A[1] - B[1];
    const float length = std::hypot(dx, dy);
    const float cosinus = length > 0.0f ? (n[0] * dx + n[1] * dy) / length : 0.0f;
    if (cosinus == 0.0f)
        return kDxfRightAngleRadius;
    return length / 2.0f / cosinus;
}

// The start and the points at one and two thirds of the short arc about M from S to E.
void add_half_arc(t_vect2 M, t_vect2 S, t_vect2 E, t_liste_vect2& pv_points) {
    const float a0 = std::atan2(S[1] - M[1], S[0] - M[0]);
    float sweep = std::atan2(E[1] - M[1], E[0] - M[0]) - a0;
    constexpr float kPi = std::numbers::pi_v<float>;
    while (sweep > kPi)
        sweep -= 2.0f * kPi;
    while (sweep < -kPi)
        sweep += 2.0f * kPi;
    const float r = std::hypot(S[0] - M[0], S[1] - M[1]);
    pv_points.Ajouter(S);
    for (const float k : {1.0f / 3.0f, 2.0f / 3.0f})
        pv_points.Ajouter({M[0] + r * std::cos(a0 + k * sweep), M[1] + r * std::sin(a0 + k * sweep)});
}

// The two tangent arcs from A through B to C: each half gives its start and the points at one and
// two thirds of it; a straight half gives its start alone, and a POINT marks it in the file.
void add_arc_triple(t_vect2 A, t_vect2 B, t_vect2 C, t_liste_vect2& pv_points, TDXFwriter* p_writer) {
    const float cx = C[0] - A[0];
    const float cy = C[1] - A[1];
    const float chord = std::hypot(cx, cy);
    const float side = cx * (B[1] - A[1]) - cy * (B[0] - A[0]);
    t_vect2 n{0.0f, 0.0f};
    if (chord > 0.0f)
        n = side > 0.0f ? t_vect2{-cy / chord, cx / chord} : t_vect2{cy / chord, -cx / chord};
    const bool left = side > 0.0f;
    // The first half from A to B, the second from B to C; each centre lies on the normal at B.
    const std::array<std::array<t_vect2, 2>, 2> halves{{{A, B}, {B, C}}};
    const std::array<t_vect2, 2> others{A, C};
    for (size_t k = 0; k < 2; ++k) {
        const std::array<t_vect2, 2>& h = halves[k];
        const float r = half_arc_radius(B, others[k], n);
        if (std::fabs(r) > kDxfStraightRadius) {
            const t_vect2 at = left ? h[0] : h[1];
            if (p_writer != nullptr)
                p_writer->Point(at[0], at[1]);
            pv_points.Ajouter(h[0]);
            continue;
        }
        add_half_arc({B[0] + r * n[0], B[1] + r * n[1]}, h[0], h[1], pv_points);
    }
}

} // namespace

// ---- writing --------------------------------------------------------------------------------

void t_ImageBase::OpenDXF(const std::string& p_FileName, float p_ExtXMin, float p_ExtYMin, float p_ExtXMax,
                          float p_ExtYMax, std::unique_ptr<TDXFwriter>& pv_DXFWriter) {
    pv_DXFWriter = std::make_unique<TDXFwriter>(p_FileName, p_ExtXMin, p_ExtYMin, p_ExtXMax, p_ExtYMax);
    InitDessin();
}

void t_ImageBase::CloseDXF(std::unique_ptr<TDXFwriter>& pv_DXFWriter) {
    if (!pv_DXFWriter)
        return;
    std::unique_ptr<TDXFwriter> writer = std::move(pv_DXFWriter);
    writer->Close();
}

void t_ImageBase::EcrireDXF_(const std::string& p_nomFic) {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    InitCadre(minX, maxX, minY, maxY);
    std::unique_ptr<TDXFwriter> writer;
    OpenDXF(p_nomFic, minX, minY, maxX, maxY, writer);
    WriteDXF(*writer);
    CloseDXF(writer);
}

void t_ImageBase::WriteDXF(TDXFwriter& pv_DXFWriter) const {
    const int32_t count = GetCount();
    const auto P = [this](int32_t i) { return point(i); };
    const auto XY = [this](int32_t i) { return t_vect2{point(i).X, point(i).Y}; };

    for (int32_t i = 0; i < count; ++i)
        if (P(i).Tipe == kTipeMark)
            pv_DXFWriter.Point(P(i).X, P(i).Y);

    // The arc chain from point i, a start point followed by a curve point: its points are appended
    // from point i to the chain's last point, whose index is returned. The chain goes on over a
    // joint while the next triple continues it.
    const auto chain = [&](int32_t i, const auto& p_continues, t_liste_vect2& pv_points) {
        int32_t j = i;
        for (;;) {
            add_arc_triple(XY(j), XY(j + 1), XY(j + 2), pv_points, &pv_DXFWriter);
            if (j + 4 < count && p_continues(j))
                j += 2;
            else
                break;
        }
        pv_points.Ajouter(XY(j + 2));
        return j + 2;
    };

    // Traces are open: a trace that comes back to its start repeats that point itself. The search
    // resumes after a chain's last point, so that a chain over a joint is written once.
    const auto traceContinues = [&](int32_t j) {
        return P(j + 2).Mode != kModeElementEnd && P(j + 3).Tipe == kTipeTraceArc &&
               (P(j + 4).Tipe == kTipeTrace || P(j + 4).Tipe == kTipeTraceArc);
    };
    for (int32_t i = 0; i + 2 < count;) {
        if (!(P(i).Tipe == kTipeTrace && P(i + 1).Tipe == kTipeTraceArc)) {
            ++i;
            continue;
        }
        t_liste_vect2 points;
        i = chain(i, traceContinues, points) + 1;
        pv_DXFWriter.Polygon(points, false);
    }

    for (int32_t i = 0; i < count;) {
        if (P(i).Tipe != kTipeTrace || P(i).Mode == kModeElementEnd) {
            ++i;
            continue;
        }
        t_liste_vect2 run;
        run.Ajouter(XY(i));
        int32_t j = i;
        while (P(j).Mode != kModeElementEnd && j + 1 < count && P(j + 1).Tipe == kTipeTrace) {
            ++j;
            run.Ajouter(XY(j));
        }
        pv_DXFWriter.Polygon(run, false);
        i = j + 1;
    }

    // The outline in list order, each of its curves by the points of its arcs, closed.
    const auto outlineContinues = [&](int32_t j) {
        return P(j + 2).Tipe == kTipeOutlineArc && P(j + 3).Tipe == kTipeOutlineArc &&
               (P(j + 4).Tipe == kTipeOutline || P(j + 4).Tipe == kTipeOutlineArc);
    };
    t_liste_vect2 outline;
    for (int32_t i = 0; i < count;) {
        if (P(i).Tipe == kTipeOutline && i + 2 < count && P(i + 1).Tipe == kTipeOutlineArc) {
            i = chain(i, outlineContinues, outline) + 1;
            continue;
        }
        if (is_counted_outline_tipe(P(i).Tipe) || P(i).Tipe == kTipeOutlineArc)
            outline.Ajouter(XY(i));
        ++i;
    }
    pv_DXFWriter.Polygon(outline, true);
}

void t_ImageBase::EcrireISO(const std::string& /*p_nomFic*/) {
    ShowMessage("Fonction non disponible");
}

// ---- the plain reading ----------------------------------------------------------------------

namespace {

// Points of an arc: its start, the points at a quarter, a half and three quarters, its end.
constexpr int32_t kDxfArcPoints = 5;

float plain_dxf_number(const std::string& p_text, int64_t& pv_bad) {
    double value = 0.0;
    const std::string_view token = trim_view(p_text);
    if (read_decimal_text(token.substr(0, token.find_first_of(" \t")), value) != 0 || !fits_float(value)) {
        ++pv_bad;
        return 0.0f;
    }
    return static_cast<float>(value);
}

// A flags word (group 70): a 16-bit integer in the files, read as a number; one beyond that
// range is no flags word and counts as a bad value, instead of a float cast out of its range.
int64_t plain_dxf_flags(const std::string& p_text, int64_t& pv_bad) {
    const float value = plain_dxf_number(p_text, pv_bad);
    if (!(std::fabs(value) <= 65535.0f)) {
        ++pv_bad;
        return 0;
    }
    return static_cast<int64_t>(value);
}

// The arc of bulge b from Q to P (b = tan of a quarter of its angle, positive counter-clockwise):
// Q, three points between, P.
std::array<t_vect2, kDxfArcPoints> bulge_arc(t_vect2 Q, t_vect2 P, double b) {
    const double theta = 4.0 * std::atan(b);
    const double dx = P[0] - Q[0];
    const double dy = P[1] - Q[1];
    const double c = std::hypot(dx, dy);
    std::array<t_vect2, kDxfArcPoints> points{};
    points.fill(Q);
    points.back() = P;
    if (!(c > 0.0))
        return points;
    const double h = c / 2.0 / std::tan(theta / 2.0);
    const double cx = (Q[0] + P[0]) / 2.0 - dy / c * h;
    const double cy = (Q[1] + P[1]) / 2.0 + dx / c * h;
    const double r = std::hypot(Q[0] - cx, Q[1] - cy);
    const double a0 = std::atan2(Q[1] - cy, Q[0] - cx);
    for (int32_t k = 1; k + 1 < kDxfArcPoints; ++k) {
        const double a = a0 + theta * k / (kDxfArcPoints - 1);
        points[static_cast<size_t>(k)] = {static_cast<float>(cx + r * std::cos(a)),
                                          static_cast<float>(cy + r * std::sin(a))};
    }
    return points;
}

struct PlainDxfPoint {
    int32_t tipe;
    int32_t mode;
    t_vect2 xy;
};

struct PlainDxfVertex {
    t_vect2 xy{0.0f, 0.0f};
    float bulge = 0.0f;
};

// The typed points of the LINE, POLYLINE, LWPOLYLINE, CIRCLE and ARC entities of a drawing, each
// where the drawing places it; the other kinds are counted and named in what it left out.
class PlainDxfReader {
public:
    PlainDxfReader(const std::vector<std::string>& p_lines, const DxfPanelLimits& p_limits)
        : f_lines(p_lines), f_budget(p_limits) {}

    std::vector<PlainDxfPoint> Read() {
        f_leftOut = PlaceDxfEntities(f_lines, f_budget, [this](const DxfPlacedEntity& entity) {
            const size_t first = f_points.size();
            if (entity.kind == "LINE")
                Line(entity);
            else if (entity.kind == "POLYLINE" || entity.kind == "LWPOLYLINE")
                Polyline(entity);
            else if (entity.kind == "CIRCLE" || entity.kind == "ARC")
                Circle(entity);
            else
                f_skipped.Add(entity.kind);
            for (size_t k = first; k < f_points.size(); ++k)
                f_points[k].xy = entity.placement.Apply(f_points[k].xy);
            if (f_points.size() > first)
                f_points.back().mode = kModeElementEnd;
        });
        f_budget.Report(f_leftOut);
        if (f_bad > 0)
            Log("DXF: " + std::to_string(f_bad) + " value(s) that are not numbers read as 0");
        if (!f_skipped.Empty()) {
            Log("DXF: not read: " + f_skipped.Text());
            f_leftOut.AddCut("not read: " + f_skipped.Text());
        }
        return std::move(f_points);
    }

    // Why Read refused the drawing or left part of it out.
    const DxfLeftOut& LeftOut() const { return f_leftOut; }

private:
    // Calls p_pair(code, value) for the pairs from p_begin up to the first pair with code 0 or
    // p_end; returns where it stopped.
    template <class Pair> size_t Pairs(size_t p_begin, size_t p_end, const Pair& p_pair) const {
        size_t i = p_begin;
        for (; i + 1 < p_end; i += 2) {
            const std::string_view code = trim_view(f_lines[i]);
            if (code == "0")
                break;
            p_pair(code, f_lines[i + 1]);
        }
        return i;
    }

    // Colour 7 draws an inner trace; every other colour the outline.
    static int32_t tipe_of_colour(const std::string& p_value) {
        return trim_view(p_value) == "7" ? kTipeTrace : kTipeOutline;
    }

    // Each point is spent from the budget; past it the reading stops.
    void Add(int32_t p_tipe, t_vect2 p_xy) {
        if (f_budget.SpendPlainPoints())
            f_points.push_back({p_tipe, kModeOrdinary, p_xy});
    }

    void Line(const DxfPlacedEntity& p_entity) {
        int32_t tipe = kTipeOutline;
        t_vect2 a{0.0f, 0.0f};
        t_vect2 b{0.0f, 0.0f};
        Pairs(p_entity.begin, p_entity.end, [&](std::string_view code, const std::string& value) {
            if (code == "62")
                tipe = tipe_of_colour(value);
            else if (code == "10" || code == "20")
                a[code == "10" ? 0 : 1] = plain_dxf_number(value, f_bad);
            else if (code == "11" || code == "21")
                b[code == "11" ? 0 : 1] = plain_dxf_number(value, f_bad);
        });
        Add(tipe, a);
        Add(tipe, b);
    }

    void Polyline(const DxfPlacedEntity& p_entity) {
        const bool light = p_entity.kind == "LWPOLYLINE";
        int32_t tipe = kTipeOutline;
        bool closed = false;
        std::vector<PlainDxfVertex> vertices;
        size_t i = Pairs(p_entity.begin, p_entity.end, [&](std::string_view code, const std::string& value) {
            if (code == "62") {
                tipe = tipe_of_colour(value);
            } else if (code == "70") {
                closed = (plain_dxf_flags(value, f_bad) & 1) != 0;
            } else if (light && code == "10") {
                vertices.emplace_back();
                vertices.back().xy[0] = plain_dxf_number(value, f_bad);
            } else if (light && !vertices.empty() && code == "20") {
                vertices.back().xy[1] = plain_dxf_number(value, f_bad);
            } else if (light && !vertices.empty() && code == "42") {
                vertices.back().bulge = plain_dxf_number(value, f_bad);
            }
        });
        // The VERTEX records of a POLYLINE; face records and spline frame points are no vertices.
        while (!light && i + 1 < p_entity.end && ascii_upper(trim_view(f_lines[i + 1])) == "VERTEX") {
            PlainDxfVertex vertex;
            int64_t flags = 0;
            i = Pairs(i + 2, p_entity.end, [&](std::string_view code, const std::string& value) {
                if (code == "10" || code == "20")
                    vertex.xy[code == "10" ? 0 : 1] = plain_dxf_number(value, f_bad);
                else if (code == "42")
                    vertex.bulge = plain_dxf_number(value, f_bad);
                else if (code == "70")
                    flags = plain_dxf_flags(value, f_bad);
            });
            if ((flags & (16 | 128)) == 0)
                vertices.push_back(vertex);
        }
        const int32_t curve = tipe == kTipeTrace ? kTipeTraceArc : kTipeOutlineArc;
        const auto segment = [&](const PlainDxfVertex& p_from, t_vect2 p_to) {
            if (p_from.bulge == 0.0f)
                return;
            const std::array<t_vect2, kDxfArcPoints> arc = bulge_arc(p_from.xy, p_to, p_from.bulge);
            for (size_t k = 1; k + 1 < arc.size(); ++k)
                Add(curve, arc[k]);
        };
        for (size_t k = 0; k < vertices.size(); ++k) {
            Add(tipe, vertices[k].xy);
            if (k + 1 < vertices.size())
                segment(vertices[k], vertices[k + 1].xy);
        }
        // The outline closes by itself; a closed trace, or a closing curve, comes back to the start.
        if (closed && vertices.size() > 1 && (tipe == kTipeTrace || vertices.back().bulge != 0.0f)) {
            segment(vertices.back(), vertices.front().xy);
            Add(tipe, vertices.front().xy);
        }
    }

    // A circle is an inner trace of ten points, an arc an outline curve of five.
    void Circle(const DxfPlacedEntity& p_entity) {
        t_vect2 C{0.0f, 0.0f};
        float R = 0.0f;
        float a0 = 0.0f;
        float a1 = 0.0f;
        Pairs(p_entity.begin, p_entity.end, [&](std::string_view code, const std::string& value) {
            if (code == "10" || code == "20")
                C[code == "10" ? 0 : 1] = plain_dxf_number(value, f_bad);
            else if (code == "40")
                R = plain_dxf_number(value, f_bad);
            else if (code == "50")
                a0 = plain_dxf_number(value, f_bad);
            else if (code == "51")
                a1 = plain_dxf_number(value, f_bad);
        });
        if (p_entity.kind == "CIRCLE") {
            const t_vect2 P1{C[0], C[1] + R};
            const t_vect2 P2{C[0], C[1] - R};
            for (int32_t k = 1; k <= 5; ++k)
                Add(k == 1 ? kTipeTrace : kTipeTraceArc, arc_point(P1, P2, 5, R, k, true));
            for (int32_t k = 1; k <= 5; ++k) {
                t_vect2 p = arc_point(P2, P1, 5, R, k, true);
                // Kept apart from the first point when duplicates are removed.
                if (k == 5)
                    p[0] += 2.0f * geom_tolerance;
                Add(k == 5 ? kTipeTrace : kTipeTraceArc, p);
            }
            return;
        }
        // Counter-clockwise about C from its start angle by the sweep its angles give: rebuilt from
        // its ends, a whole turn (ends that coincide) would have no centre.
        constexpr double kDeg = std::numbers::pi / 180.0;
        const double sweep = ArcSweepDegrees(a0, a1);
        for (int32_t k = 0; k < kDxfArcPoints; ++k) {
            const double a = a0 * kDeg + sweep * k / (kDxfArcPoints - 1);
            const bool end = k == 0 || k == kDxfArcPoints - 1;
            Add(end ? kTipeOutline : kTipeOutlineArc,
                {static_cast<float>(C[0] + R * std::cos(a)), static_cast<float>(C[1] + R * std::sin(a))});
        }
    }

    const std::vector<std::string>& f_lines;
    DxfPanelBudget f_budget;
    std::vector<PlainDxfPoint> f_points;
    DxfSkipped f_skipped;
    int64_t f_bad = 0;
    DxfLeftOut f_leftOut;
};

} // namespace

void t_ImageBase::LireFicDXF(const std::string& p_nomFic, bool /*p_vectoriseTexte*/,
                             int32_t /*p_loadingMode*/, bool /*p_IgnoreElementsLayer7*/) {
    f_dxfLeftOut = {};
    const std::vector<uint8_t> octets = read_file_bytes(p_nomFic);
    const DxfText texte =
        DecodeDxfText(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
    if (!texte.refusal.empty()) {
        Log("DXF: " + p_nomFic + " is not read: " + texte.refusal);
        f_dxfLeftOut.refusal = texte.refusal;
        return;
    }
    PlainDxfReader reader(texte.lines, GetDxfLimits());
    for (const PlainDxfPoint& p : reader.Read())
        Ajoute(p.tipe, p.mode, p.xy[0], p.xy[1]);
    f_dxfLeftOut = reader.LeftOut();
    SuppDoublons(nullptr, kFlatLineDuplicate);
    Verifi();
    InitDessin();
}

} // namespace tv
