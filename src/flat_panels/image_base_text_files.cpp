// Flat panels read from text files: the Vostrel and NTV panel layouts (inches) and one point per
// line (3DP).
#include "flat_panels/image_base.h"

#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace tv {

namespace {

// The next blank-delimited token of the line, which moves past it.
std::string_view next_3dp_token(std::string_view& p_line) {
    // A space, tab or semicolon ends a token and is dropped with it: "1.5;2.0" gives "1.5" and
    // leaves "2.0".
    p_line = trim_view(p_line);
    const size_t blank = p_line.find_first_of(" \t;");
    const std::string_view token = p_line.substr(0, blank);
    // The npos case needs its own branch: npos + 1 wraps to 0, so the last token would be handed
    // out again on each call.
    p_line = blank == std::string_view::npos ? std::string_view() : p_line.substr(blank + 1);
    return token;
}

// Text that does not read as a number, or whose value no float can hold, counts as 0, so one bad
// field does not stop the file. The range test comes before the cast because converting an
// out-of-range double to float is undefined.
float number_3dp(std::string_view p_text) {
    double value = 0.0;
    if (read_decimal_text(p_text, value) != 0 || !fits_float(value))
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace

// ---- lines of an open text ----------------------------------------------------------------------

t_lignes_texte::t_lignes_texte(std::string_view p_bytes) {
    ForEachTextLine(p_bytes, [this](std::string_view p_line) {
        f_lignes.emplace_back(p_line);
        return true;
    });
    // f_parentheses[i] is the number of '(' from line i to the end. Lines holding 2, 0 and 3 of
    // them give 5, 3, 3, 0. The extra last entry lets the count be asked for once all lines are
    // read.
    f_parentheses.assign(f_lignes.size() + 1, 0);
    // Filled from the end because each sum builds on the one after it. The test comes before the
    // decrement, so the unsigned index does not wrap inside the body and an empty text skips the
    // loop.
    for (size_t i = f_lignes.size(); i-- > 0;)
        f_parentheses[i] = f_parentheses[i + 1] +
                           static_cast<int64_t>(std::count(f_lignes[i].begin(), f_lignes[i].end(), '('));
}

// Throws at the end of the text rather than returning an empty line, so a truncated file leaves
// the readers by exception. They gather their points first and add them last, hence no half-read
// panel.
std::string t_lignes_texte::ReadLn() {
    if (Eof())
        throw EReadError("The panel file ends early");
    return f_lignes[f_suivante++];
}

// Covers the lines not yet read. The line last returned by ReadLn is not in it, so a caller still
// working on that line adds what is left there itself, as ntv_points does.
int64_t t_lignes_texte::ParenthesesAfter() const {
    return f_parentheses[f_suivante];
}

namespace {

// Lengths of the two text layouts, in inches.
constexpr float kVostrelInch = 0.025399f;
constexpr float kNtvInch = 0.0254f;

// Moves p_line past the token it returns, so calling it and ignoring the result skips one field.
std::string_view text_token(std::string_view& p_line) {
    return next_token_ex(p_line, true, false, false);
}

// Reads the Vostrel lengths; the Vostrel angle and the NTV values go through plain_value instead.
float value_after_equals(std::string_view& p_line) {
    return read_line_float(p_line, true, 0.0f);
}

float plain_value(std::string_view& p_line) {
    return read_line_float(p_line, false, 0.0f);
}

// Cuts the token off the string itself, for lines that next_word_before_bracket then takes as a
// string. Views of the line are made after these cuts, since a change to the string can invalidate
// them.
void skip_text_token(std::string& p_line) {
    std::string token;
    next_token_ex(p_line, true, false, false, token);
}

int32_t integer_after_equals(std::string_view& p_line) {
    return read_line_int_opt(p_line, true, 0, true);
}

// A count of points on the rest of a line: each needs its '('.
int32_t checked_point_count(int32_t p_count, std::string_view p_rest) {
    // Refuses a negative or oversized count before any point is read: 5 announced with two '('
    // left on the line throws. More '(' than announced is accepted.
    if (p_count < 0 || p_count > std::count(p_rest.begin(), p_rest.end(), '('))
        throw EReadError("The panel file holds fewer points than it announces");
    return p_count;
}

// The arguments of one later Ajoute call. Points wait in this form until the whole text has been
// read.
struct TextFilePoint {
    int32_t tipe;
    int32_t mode;
    float x;
    float y;
};

} // namespace

// ---- Vostrel ------------------------------------------------------------------------------------

void t_ImageBase::LireLaizeVostrel(t_lignes_texte& F, int32_t mode, float& angle, float& refX, float& refY) {
    // A negative mode takes the outline from the last line of the panel alone. The sections before
    // it are still read and their counts checked, because the text can only be passed in order;
    // their points are dropped. In the other modes it is the last line's points that are dropped.
    const bool outlineOnly = mode < 0;
    std::vector<TextFilePoint> lus;
    F.ReadLn();
    {
        const std::string line = F.ReadLn();
        std::string_view v = line;
        skip_to_open_bracket(v);
        // The three values are taken left to right from one view, so their order is fixed. The
        // reference point is converted to metres while the angle stays in degrees for the caller.
        // All three are already set if a later line throws.
        refX = value_after_equals(v) * kVostrelInch;
        refY = value_after_equals(v) * kVostrelInch;
        angle = plain_value(v);
    }
    // The point q (1 .. m) of an element of m points read from the line.
    const auto read_points = [](std::string_view& v, int32_t m, const auto& p_add) {
        // q counts from 1 because p_add compares it with m to recognise the first, the last and
        // the last but one point.
        for (int32_t q = 1; q <= m; ++q) {
            skip_to_open_bracket(v);
            const float x = value_after_equals(v) * kVostrelInch;
            const float y = value_after_equals(v) * kVostrelInch;
            p_add(q, x, y);
        }
    };
    // Reads a section's heading line: p_tokens fields, then the count. Each element takes one
    // line, so a count above the lines left is refused before the loop starts.
    const auto section_count = [&F](int32_t p_tokens) {
        const std::string line = F.ReadLn();
        std::string_view v = line;
        for (int32_t k = 0; k < p_tokens; ++k)
            text_token(v);
        const int32_t count = integer_after_equals(v);
        if (count < 0 || count > F.LinesLeft())
            throw EReadError("The panel file holds fewer elements than it announces");
        return count;
    };
    // p_skipped is the number of fields between the straight/curved field and the point count, one
    // more for traces than for the outline.
    const auto elements = [&](int32_t p_skipped, bool p_outline) {
        const int32_t E = section_count(3);
        for (int32_t e = 0; e < E; ++e) {
            const std::string line = F.ReadLn();
            std::string_view v = line;
            const bool straight = text_token(v) == "1";
            for (int32_t k = 0; k < p_skipped; ++k)
                text_token(v);
            const int32_t m = checked_point_count(integer_after_equals(v), v);
            read_points(v, m, [&](int32_t q, float x, float y) {
                if (outlineOnly)
                    return;
                // With an even m the last but one point keeps the base kind, which leaves an odd
                // number of curve points: m = 5 makes 2, 3 and 4 curve points, m = 6 the same
                // three, and m = 4 only point 2.
                const bool evenPenultimate = m % 2 == 0 && q == m - 1;
                const bool inner = m > 2 && q > 1 && q < m && !evenPenultimate;
                TextFilePoint p{};
                p.x = x;
                p.y = y;
                if (p_outline) {
                    p.tipe = !straight && inner ? kTipeOutlineArc : kTipeOutline;
                    // A curved element of one or two points has no inner point and is stored like
                    // a straight one.
                    p.mode = !straight && m > 2 && q == 1 ? kModeArcStart : kModeOrdinary;
                } else {
                    p.tipe = !straight && inner ? kTipeTraceArc : kTipeTrace;
                    // The end mark takes precedence, so a one-point trace is an element end.
                    // Outline elements get no such mark and therefore run on into one another.
                    p.mode = q == m ? kModeElementEnd
                                    : (!straight && m > 2 && q == 1 ? kModeArcStart : kModeOrdinary);
                }
                lus.push_back(p);
            });
        }
    };
    // The sections are read in the order of the file: outline, traces, marks, then the single line
    // of the outline-only mode. Swapping two calls would read one section with the field counts of
    // another.
    elements(1, true);
    elements(2, false);
    {
        const int32_t E3 = section_count(4);
        for (int32_t e = 0; e < E3; ++e) {
            const std::string line = F.ReadLn();
            std::string_view v = line;
            text_token(v);
            read_points(v, 1, [&](int32_t, float x, float y) {
                if (!outlineOnly)
                    lus.push_back({kTipeMark, kModeOrdinary, x, y});
            });
        }
    }
    {
        const std::string line = F.ReadLn();
        std::string_view v = line;
        for (int32_t k = 0; k < 4; ++k)
            text_token(v);
        const int32_t m = checked_point_count(integer_after_equals(v), v);
        read_points(v, m, [&](int32_t, float x, float y) {
            if (outlineOnly)
                lus.push_back({kTipeOutline, kModeOrdinary, x, y});
        });
    }
    // The panel's points change only from here on, when nothing more can fail in reading the text.
    for (const TextFilePoint& p : lus)
        Ajoute(p.tipe, p.mode, p.x, p.y);
    // Elements were stored without comparing the end of one with the start of the next, so
    // repeated points are still in the list here.
    SuppDoublons(nullptr, kFlatLineDuplicate);
    Verifi();
    // The angle turns from degrees to radians here, 90 becoming about 1.571. In outline-only mode
    // the points stay unrotated and the caller has the angle.
    if (!outlineOnly)
        RotationAngle(angle * std::numbers::pi_v<float> / 180.0f);
}

// ---- NTV ----------------------------------------------------------------------------------------

namespace {

// What an NTV file adds to a shape, gathered before any of it is taken.
struct NtvReading {
    std::vector<TextFilePoint> points;
    std::vector<t_ecriture> marks;
    bool marquage = false;
    // Holds the last 'T' element read, while each of them also adds an entry to marks.
    t_marquage marquageValue;
    // The end of the last oriented element.
    bool hasPrevious = false;
    // Means nothing until hasPrevious is set.
    t_vect2 previous{0.0f, 0.0f};
};

// The next line with its blanks removed; when that is empty, the line after it unchanged.
std::string ntv_next_line(t_lignes_texte& F) {
    const std::string line = trim_text(F.ReadLn());
    return line.empty() ? F.ReadLn() : line;
}

float squared_distance(t_vect2 a, t_vect2 b) {
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// Reverses the element when its first point is farther from the previous element's end than its
// last point; its last point then becomes that end.
void orient_element(NtvReading& r, std::vector<t_vect2>& p_points) {
    if (p_points.empty())
        return;
    // With the previous end at (0, 0), an element from (5, 0) to (1, 0) is reversed, as 25 > 1,
    // and then runs from 1 to 5. Equal distances keep the order of the file, and so does the first
    // element.
    if (r.hasPrevious && p_points.size() >= 2 &&
        squared_distance(p_points.front(), r.previous) > squared_distance(p_points.back(), r.previous))
        std::reverse(p_points.begin(), p_points.end());
    // Outline and trace elements share this end point. Circles, crosses and texts do not come
    // through here and leave it as it was.
    r.hasPrevious = true;
    r.previous = p_points.back();
}

// c points, each from the next '(' as two values; a line without '(' left gives way to the next.
std::vector<t_vect2> ntv_points(t_lignes_texte& F, std::string& p_line, std::string_view& v, int32_t c) {
    // The points may spread over several lines, so the limit is the '(' left on this line plus
    // those of all unread lines. It is tested before the reserve, which a wild count would
    // otherwise turn into a huge allocation.
    if (c < 0 || c > std::count(v.begin(), v.end(), '(') + F.ParenthesesAfter())
        throw EReadError("The panel file holds fewer points than it announces");
    std::vector<t_vect2> out;
    out.reserve(static_cast<size_t>(c));
    for (int32_t k = 0; k < c; ++k) {
        while (!skip_to_open_bracket(v)) {
            // v looks into p_line, so the two must be replaced together; v alone would point at
            // text that is gone. The caller's string and view both end up on the last line read.
            p_line = F.ReadLn();
            v = p_line;
        }
        const float x = plain_value(v) * kNtvInch;
        const float y = plain_value(v) * kNtvInch;
        out.push_back({x, y});
    }
    return out;
}

} // namespace

// Reads one panel: a header line, then elements up to the end mark or the end of the text.
// Everything goes into r and local values first, so a read error leaves the panel as it was. With
// p_vectorMarks a '+' element becomes two crossing segments instead of one mark point.
void t_ImageBase::lire_Laizes_ntv(t_lignes_texte& F, int32_t /*p_inutilise*/, bool p_vectorMarks,
                                  bool& pv_vide, int32_t /*p_inutilise2*/) {
    NtvReading r;
    pv_vide = false;
    std::string identificateur;
    t_vect2 origine{0.0f, 0.0f};
    float angle = 0.0f;
    {
        const std::string header = ntv_next_line(F);
        std::string v(header);
        std::string token;
        next_token_ex(v, true, false, false, token);
        // A first field "0" announces a panel without elements. Its identifier, origin and angle
        // are still read and stored.
        pv_vide = token == "0";
        skip_text_token(v);
        identificateur = trim_text(next_word_before_bracket(v));
        std::string_view vv = v;
        // A braced list is evaluated left to right, so x is read before y; the arguments of an
        // ordinary call would not promise that.
        origine = {plain_value(vv) * kNtvInch, plain_value(vv) * kNtvInch};
        angle = plain_value(vv) * std::numbers::pi_v<float> / 180.0f;
    }
    if (!pv_vide) {
        // Falls back on the last point already in the panel when nothing has been gathered yet, so
        // an outline can also join on to points present before this call.
        const auto last_point = [&](TextFilePoint& pv_point) {
            if (!r.points.empty()) {
                pv_point = r.points.back();
                return true;
            }
            if (GetCount() == 0)
                return false;
            const t_pointQuorsel& p = point(GetCount() - 1);
            pv_point = {p.Tipe, p.Mode, p.X, p.Y};
            return true;
        };
        const auto add_element = [&](const std::vector<t_vect2>& p_points, int32_t p_tipe,
                                     bool p_outlineJoin) {
            size_t start = 0;
            TextFilePoint last{};
            // A joined outline element loses its first point when that repeats the last one.
            // last_point must stay before the tests on last, which it fills. From 0.125 up,
            // neighbouring floats lie more than 1e-8 apart, so there only equal coordinates pass.
            if (p_outlineJoin && !p_points.empty() && last_point(last) && last.tipe == p_tipe &&
                last.mode == kModeOrdinary && std::fabs(last.x - p_points.front()[0]) <= 1e-8f &&
                std::fabs(last.y - p_points.front()[1]) <= 1e-8f)
                start = 1;
            for (size_t k = start; k < p_points.size(); ++k)
                r.points.push_back({p_tipe, kModeOrdinary, p_points[k][0], p_points[k][1]});
            // The size test keeps an element that added nothing from marking the end of the one
            // before it. Outline points stay ordinary, which the join test above relies on.
            if (p_tipe != kTipeOutline && p_points.size() > start)
                r.points.back().mode = kModeElementEnd;
        };
        while (!F.Eof()) {
            std::string line = F.ReadLn();
            std::string_view v = trim_view(line);
            if (v.empty())
                continue;
            // 0x1A is the old DOS end-of-file character. The line that ends the panel is consumed,
            // so reading resumes on the one after it.
            if (v.front() == '0' || v.front() == '\x1a')
                break;
            if (v.front() == '5') {
                // Here the count and the first points share the element's own line. ntv_points may
                // replace line, after which v is no longer valid, hence the continue.
                std::string_view w = line;
                const int32_t c = integer_after_equals(w);
                std::vector<t_vect2> pts = ntv_points(F, line, w, c);
                orient_element(r, pts);
                add_element(pts, kTipeOutline, false);
                continue;
            }
            // Everything up to and including the second letter or digit goes.
            int32_t seen = 0;
            size_t cut = 0;
            // "N1 L 1 C" becomes " L 1 C", which gives kind "L", a "1" and b "C". The cast matters
            // because isalnum is undefined for negative char values.
            while (cut < v.size() && seen < 2)
                if (std::isalnum(static_cast<unsigned char>(v[cut++])))
                    ++seen;
            v.remove_prefix(cut);
            const std::string kind(text_token(v));
            const std::string a(text_token(v));
            const std::string b(text_token(v));
            // "1 C" is the outline, "C" after anything else is a cut, and any other b is a trace
            // whatever a says.
            const int32_t tipe = b != "C" ? kTipeTrace : (a != "1" ? kTipeCut : kTipeOutline);
            const int32_t curveTipe =
                tipe == kTipeTrace ? kTipeTraceArc : (tipe == kTipeCut ? kTipeCutArc : kTipeOutlineArc);
            if (kind == "A") {
                // The element's data line is read and dropped, otherwise the loop would take it
                // for the heading of the next element.
                ntv_next_line(F);
            } else if (kind == "C") {
                std::string next = ntv_next_line(F);
                std::string_view n = next;
                skip_to_open_bracket(n);
                const float cx = plain_value(n) * kNtvInch;
                const float cy = plain_value(n) * kNtvInch;
                const float rayon = plain_value(n) * kNtvInch;
                // One segment per 2 mm of circumference, between 20 and 250: a radius of 0.01
                // gives 31, 0.001 would give 3 and is raised to 20, 0.1 would give 314 and is cut
                // to 250. Clamping comes before the cast so that the result fits.
                const int32_t segments = static_cast<int32_t>(
                    std::clamp<int64_t>(Round(2.0 * std::numbers::pi * double(rayon) / 0.002), 20, 250));
                // Runs to segments inclusive, so the last point falls back on the first and the
                // circle is closed.
                for (int32_t i = 0; i <= segments; ++i) {
                    const double a2 = 2.0 * std::numbers::pi * i / segments;
                    r.points.push_back({tipe, kModeOrdinary, cx + rayon * static_cast<float>(std::cos(a2)),
                                        cy + rayon * static_cast<float>(std::sin(a2))});
                }
                if (tipe != kTipeOutline)
                    r.points.back().mode = kModeElementEnd;
            } else if (kind == "L") {
                std::string next = ntv_next_line(F);
                std::string_view n = next;
                std::vector<t_vect2> pts = ntv_points(F, next, n, 2);
                orient_element(r, pts);
                add_element(pts, tipe, false);
            } else if (kind == "P" || kind == "S") {
                std::string next = ntv_next_line(F);
                std::string_view n = next;
                text_token(n);
                const int32_t c = read_line_int_opt(n, true, 0, false);
                std::vector<t_vect2> pts = ntv_points(F, next, n, c);
                orient_element(r, pts);
                if (kind == "P") {
                    add_element(pts, tipe, tipe == kTipeOutline);
                    continue;
                }
                // Sub-polylines split at the cusps; their ends of the base kind, inner points
                // curve points.
                std::vector<std::vector<t_vect2>> parts(1);
                // A cusp point goes into both parts: A, B, C, D with a cusp at B gives A, B and B,
                // C, D. The two end points lack a neighbour on one side and cannot be cusps.
                for (size_t k = 0; k < pts.size(); ++k) {
                    parts.back().push_back(pts[k]);
                    if (k == 0 || k + 1 == pts.size())
                        continue;
                    const float a1 = std::atan2(pts[k][1] - pts[k - 1][1], pts[k][0] - pts[k - 1][0]);
                    const float a3 = std::atan2(pts[k + 1][1] - pts[k][1], pts[k + 1][0] - pts[k][0]);
                    float turn = std::fabs(a3 - a1);
                    // Brings the difference of two directions back to 0 .. pi. Directions 3.0 and
                    // -3.0 differ by 6.0 but turn by only about 0.283; without this step they
                    // would pass for a cusp.
                    if (turn > std::numbers::pi_v<float>)
                        turn = 2.0f * std::numbers::pi_v<float> - turn;
                    if (turn > 3.054f)
                        parts.push_back({pts[k]});
                }
                for (const std::vector<t_vect2>& part : parts) {
                    for (size_t k = 0; k < part.size(); ++k)
                        r.points.push_back({k == 0 || k + 1 == part.size() ? tipe : curveTipe, kModeOrdinary,
                                            part[k][0], part[k][1]});
                    if (tipe != kTipeOutline && !part.empty())
                        r.points.back().mode = kModeElementEnd;
                }
            } else if (kind == "+") {
                std::string next = ntv_next_line(F);
                std::string label_line = next;
                skip_text_token(label_line);
                const std::string label = trim_text(next_word_before_bracket(label_line));
                std::string_view n = label_line;
                skip_to_open_bracket(n);
                const float x = plain_value(n) * kNtvInch;
                const float y = plain_value(n) * kNtvInch;
                const float s = plain_value(n) * kNtvInch;
                if (p_vectorMarks) {
                    // a is not consulted, so a cross is never part of the outline. Each of its two
                    // segments is s long, centred on the mark, and ends with its own end mark.
                    const int32_t crossTipe = b != "C" ? kTipeTrace : kTipeCut;
                    r.points.push_back({crossTipe, kModeOrdinary, x - s / 2, y});
                    r.points.push_back({crossTipe, kModeElementEnd, x + s / 2, y});
                    r.points.push_back({crossTipe, kModeOrdinary, x, y - s / 2});
                    r.points.push_back({crossTipe, kModeElementEnd, x, y + s / 2});
                } else {
                    r.points.push_back({kTipeMark, kModeOrdinary, x, y});
                }
                t_ecriture mark;
                mark.E_texte = label;
                mark.E_position = {x + s / 10, y + s / 10};
                mark.E_angleRad = 0.0f;
                mark.E_hauteur = s;
                mark.E_facteur_largeur = 1.0f;
                mark.E_centreSurPosition = true;
                r.marks.push_back(mark);
            } else if (kind == "T") {
                std::string next = ntv_next_line(F);
                std::string text_line = next;
                skip_text_token(text_line);
                skip_text_token(text_line);
                const std::string texte = trim_text(next_word_before_bracket(text_line));
                std::string_view n = text_line;
                skip_to_open_bracket(n);
                float values[6];
                // All six values are read in order, though the fourth is not used, because the
                // last two can only be reached past it.
                for (float& value : values)
                    value = plain_value(n);
                t_marquage m;
                m.texte = texte;
                m.posiTexte = {values[0] * kNtvInch, values[1] * kNtvInch};
                // Stored as half the height, which E_hauteur below doubles again: a value of 2
                // gives 0.0254 here and a text 0.0508 high.
                m.widthTexte = values[2] * kNtvInch / 2.0f;
                m.textrot = values[4];
                m.car_rota = values[5];
                r.marquage = true;
                r.marquageValue = m;
                // textrot counts unless it is practically zero and car_rota is not: 30 and 90 give
                // 30, 0 and 90 give 90.
                const float degrees =
                    std::fabs(m.textrot) >= 1e-5f || std::fabs(m.car_rota) <= 1e-5f ? m.textrot : m.car_rota;
                t_ecriture mark;
                mark.E_texte = texte;
                mark.E_position = m.posiTexte;
                mark.E_angleRad = degrees * std::numbers::pi_v<float> / 180.0f;
                mark.E_hauteur = 2.0f * m.widthTexte;
                mark.E_facteur_largeur = 1.0f;
                mark.E_centreSurPosition = true;
                r.marks.push_back(mark);
            }
        }
    }
    // First change to the panel. f_marquage, further down, keeps its earlier value when no 'T'
    // element was read.
    f_identificateur = identificateur;
    f_alias.clear();
    f_origine_RepVoile = origine;
    f_angle_RepVoile = angle;
    for (const TextFilePoint& p : r.points)
        Ajoute(p.tipe, p.mode, p.x, p.y);
    for (const t_ecriture& mark : r.marks)
        f_liste_ecriture.Ajouter(mark);
    if (r.marquage)
        f_marquage = r.marquageValue;
}

// ---- 3DP ----------------------------------------------------------------------------------------

void t_ImageBase::LireFic3DP(const std::string& p_nomFic) {
    // Coordinates are taken as written, without the inch factors of the other layouts. Blank lines
    // add no point.
    TStringList lignes;
    lignes.LoadFromFile(p_nomFic);
    std::vector<t_vect2> points;
    for (int32_t i = 0; i < lignes.GetCount(); ++i) {
        std::string_view line = lignes[i];
        if (trim_view(line).empty())
            continue;
        const float x = number_3dp(next_3dp_token(line));
        const float y = number_3dp(next_3dp_token(line));
        points.push_back({x, y});
    }
    for (const t_vect2& p : points)
        Ajoute(kTipeOutline, kModeOrdinary, p[0], p[1]);
    SuppDoublons(nullptr, kFlatLineDuplicate);
    Verifi();
}

} // namespace tv
