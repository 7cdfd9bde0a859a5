// A flat panel written to a 2D DXF drawing through the simple DXF writer, and the plain reading of
// the LINE, POLYLINE, CIRCLE and ARC entities of a DXF file.
#include "flat_panels/image_base.h"

#include "flat_panels/records/dxf_writer_2d.h"
#include "foundation/circles.h"
#include "foundation/tolerances.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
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

// The two tangent arcs from A through B to C: polyline points, or POINTs for straight halves.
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

    // Arc chains from a start point followed by a curve point; each chain goes on over a joint
    // while the next triple continues it. The search resumes after the chain's last point, so
    // that a chain over a joint is written once.
    const auto chains = [&](int32_t p_startTipe, int32_t p_curveTipe, const auto& p_continues, bool p_write) {
        int32_t i = 0;
        while (i + 2 < count) {
            if (!(P(i).Tipe == p_startTipe && P(i + 1).Tipe == p_curveTipe)) {
                ++i;
                continue;
            }
            t_liste_vect2 points;
            int32_t j = i;
            for (;;) {
                add_arc_triple(XY(j), XY(j + 1), XY(j + 2), points, &pv_DXFWriter);
                if (j + 4 < count && p_continues(j))
                    j += 2;
                else
                    break;
            }
            points.Ajouter(XY(j + 2));
            if (p_write)
                pv_DXFWriter.Polygon(points);
            i = j + 3;
        }
    };
    chains(
        kTipeTrace, kTipeTraceArc,
        [&](int32_t j) {
            return P(j + 2).Mode != kModeElementEnd && P(j + 3).Tipe == kTipeTraceArc &&
                   (P(j + 4).Tipe == kTipeTrace || P(j + 4).Tipe == kTipeTraceArc);
        },
        true);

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
        pv_DXFWriter.Polygon(run);
        i = j + 1;
    }

    chains(
        kTipeOutline, kTipeOutlineArc,
        [&](int32_t j) {
            return P(j + 2).Tipe == kTipeOutlineArc && P(j + 3).Tipe == kTipeOutlineArc &&
                   (P(j + 4).Tipe == kTipeOutline || P(j + 4).Tipe == kTipeOutlineArc);
        },
        false);

    t_liste_vect2 outline;
    for (int32_t i = 0; i < count;) {
        if (!is_counted_outline_tipe(P(i).Tipe)) {
            ++i;
            continue;
        }
        int32_t j = i;
        while (j + 1 < count && is_counted_outline_tipe(P(j + 1).Tipe))
            ++j;
        if (j > i)
            for (int32_t k = i; k <= j; ++k)
                outline.Ajouter(XY(k));
        i = j + 1;
    }
    pv_DXFWriter.Polygon(outline);
}

void t_ImageBase::EcrireISO(const std::string& /*p_nomFic*/) {
    ShowMessage("Fonction non disponible");
}

// ---- the plain reading ----------------------------------------------------------------------

namespace {

// Lines of an entity beyond which it ends, and lines outside entities beyond which every entity
// ends after its first code line.
constexpr int32_t kSimpleDxfEntityLines = 10000;
constexpr int32_t kSimpleDxfOutsideLines = 50000;

std::string_view simple_dxf_token(std::string_view p_line) {
    p_line = trim_view(p_line);
    const size_t blank = p_line.find_first_of(" \t");
    return blank == std::string_view::npos ? p_line : p_line.substr(0, blank);
}

float simple_dxf_number(std::string_view p_text) {
    double value = 0.0;
    if (read_decimal_text(simple_dxf_token(p_text), value) != 0 || !fits_float(value))
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace

void t_ImageBase::LireFicDXF(const std::string& p_nomFic, bool /*p_vectoriseTexte*/,
                             int32_t /*p_loadingMode*/, bool /*p_IgnoreElementsLayer7*/) {
    TStringList lignes;
    lignes.LoadFromFile(p_nomFic);
    struct SimpleDxfPoint {
        int32_t tipe;
        int32_t mode;
        t_vect2 xy;
    };
    std::vector<SimpleDxfPoint> lus;
    const int32_t n = lignes.GetCount();
    int32_t dehors = 0;
    int32_t i = 0;
    while (i < n) {
        const std::string_view kind = simple_dxf_token(lignes[i++]);
        if (kind != "LINE" && kind != "POLYLINE" && kind != "CIRCLE" && kind != "ARC") {
            ++dehors;
            continue;
        }
        const size_t first = lus.size();
        int32_t tipe = kTipeOutline;
        float x = 0.0f;
        float y = 0.0f;
        float R = 0.0f;
        float a0 = 0.0f;
        int32_t pointsOfLine = 0;
        int32_t lines = 0;
        bool ends = false;
        const auto value = [&]() -> std::string_view {
            ++lines;
            return i < n ? std::string_view(lignes[i++]) : std::string_view();
        };
        while (!ends && i < n) {
            const std::string_view code = simple_dxf_token(lignes[i++]);
            ++lines;
            if (code == "62") {
                const std::string_view colour = simple_dxf_token(value());
                if (colour == "11")
                    tipe = kTipeOutline;
                else if (colour == "7")
                    tipe = kTipeTrace;
            } else if (code == "66") {
                for (int32_t k = 0; k < 8 && i < n; ++k)
                    value();
            } else if (code == "10" || (code == "11" && kind == "LINE")) {
                x = simple_dxf_number(value());
            } else if (code == "20" || (code == "21" && kind == "LINE")) {
                y = simple_dxf_number(value());
                if (kind == "LINE" || kind == "POLYLINE") {
                    lus.push_back({tipe, kModeOrdinary, {x, y}});
                    if (kind == "LINE" && ++pointsOfLine == 2)
                        ends = true;
                }
            } else if (code == "40") {
                R = simple_dxf_number(value());
                if (kind == "CIRCLE") {
                    const t_vect2 P1{x, y + R};
                    const t_vect2 P2{x, y - R};
                    for (int32_t k = 1; k <= 5; ++k)
                        lus.push_back({k == 1 ? kTipeTrace : kTipeTraceArc, kModeOrdinary,
                                       arc_point(P1, P2, 5, R, k, true)});
                    for (int32_t k = 1; k <= 5; ++k) {
                        t_vect2 p = arc_point(P2, P1, 5, R, k, true);
                        if (k == 5)
                            p[0] += 2.0f * geom_tolerance;
                        lus.push_back({k == 5 ? kTipeTrace : kTipeTraceArc, kModeOrdinary, p});
                    }
                    ends = true;
                }
            } else if (code == "50") {
                a0 = simple_dxf_number(value());
            } else if (code == "51") {
                const float a1 = simple_dxf_number(value());
                if (kind == "ARC") {
                    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
                    const t_vect2 C{x, y};
                    const t_vect2 P1{C[0] + R * std::cos(a0 * kDeg), C[1] + R * std::sin(a0 * kDeg)};
                    const t_vect2 P2{C[0] + R * std::cos(a1 * kDeg), C[1] + R * std::sin(a1 * kDeg)};
                    // The arc runs counter-clockwise about C: its centre is right of P1 -> P2 for
                    // the long way round, left for the short one.
                    const float side = (P2[0] - P1[0]) * (C[1] - P1[1]) - (P2[1] - P1[1]) * (C[0] - P1[0]);
                    const float r = side < 0.0f ? R : -R;
                    for (int32_t k = 1; k <= 5; ++k)
                        lus.push_back({k == 1 || k == 5 ? kTipeOutline : kTipeOutlineArc, kModeOrdinary,
                                       arc_point(P1, P2, 5, r, k, true)});
                    ends = true;
                }
            } else if (code == "SEQEND" && kind == "POLYLINE") {
                ends = true;
            }
            if (lines > kSimpleDxfEntityLines || dehors > kSimpleDxfOutsideLines)
                ends = true;
        }
        if (lus.size() > first)
            lus.back().mode = kModeElementEnd;
    }
    for (const SimpleDxfPoint& p : lus)
        Ajoute(p.tipe, p.mode, p.xy[0], p.xy[1]);
    SuppDoublons(nullptr, 1e-5f);
    Verifi();
    InitDessin();
}

} // namespace tv
