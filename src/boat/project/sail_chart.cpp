/*
 * Keeps the zones of a sail chart, draws a smooth outline through each zone's control points, and
 * stores the chart as a stamped binary stream or as XML. A control point is a pair with twa at
 * index 0 and tws at index 1, and a parallel list gives each point a kind, where nonzero marks a
 * corner. The outline is cached: the getters run CalculerContour while f_PolyContourOk is false,
 * so code that changes the points has to invalidate it. Both chart loaders build the new zones
 * aside and swap them in at the end, so a failed read leaves the old zones in place.
 */
#include "boat/project/sail_chart.h"

#include "curves/splines.h"
#include "foundation/units.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "platform/xml_file.h"

#include <pugixml.hpp>

namespace tv {

namespace {

// The smallest zone of a binary chart: name, colour and point count.
constexpr int64_t kMinZoneBytes = kShortStringBytes + 3 + 4;

void write_colour(TStream& s, const t_coulRGB& c) {
    s.WriteUInt8(c.R);
    s.WriteUInt8(c.G);
    s.WriteUInt8(c.B);
}

// One statement for each channel fixes the order R, G, B that write_colour uses; as arguments of a
// single call, the reads could happen in another order.
t_coulRGB read_colour(TStream& s) {
    t_coulRGB c;
    c.R = s.ReadUInt8();
    c.G = s.ReadUInt8();
    c.B = s.ReadUInt8();
    return c;
}

// Appends the points of a natural spline with free ends through p_points at the parameters
// 1/199 .. 199/199 (the start is already in the outline).
void add_spline_segment(const t_liste_vect2& p_points, t_polygone_2d& p_outline) {
    // Two points make a straight line, so only its end is added; the start is already in the
    // outline.
    if (p_points.GetCount() == 2) {
        p_outline.Ajouter(p_points.get_element(1));
        return;
    }
    T_NaturalSpline2d spline(BT2_FREE);
    spline.RemplirAvec(p_points);
    const int32_t last = kSailChartOutlineSamples - 1;
    for (int32_t k = 1; k <= last; ++k)
        p_outline.Ajouter(spline.SplinePoint_a(static_cast<float>(k) / static_cast<float>(last)));
}

// ---- XML helpers ------------------------------------------------------------------------------

std::string number_text(double value) {
    return format_number(3, false, 4, stored_number(value), 0, 0, false, false);
}

// The first match in document order wins. Without a match the result is a null attribute, which
// tests as false.
pugi::xml_attribute find_attribute(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_attribute a : node.attributes())
        if (same_text_ascii(a.name(), name))
            return a;
    return {};
}

// The fallback stands in for a missing attribute only; one that is present but empty gives an
// empty text.
std::string attribute_text(const pugi::xml_node& node, const char* name, const std::string& fallback) {
    const pugi::xml_attribute a = find_attribute(node, name);
    return a ? std::string(a.value()) : fallback;
}

// A missing attribute gives the fallback, while a number beyond the range of a float gives 0 with
// a notice, and the load goes on.
float attribute_float(const pugi::xml_node& node, const char* name, float fallback) {
    const pugi::xml_attribute a = find_attribute(node, name);
    if (!a)
        return fallback;
    const double value = text_to_float(a.value(), 0);
    if (fits_float(value))
        return static_cast<float>(value);
    Notice(std::string("The sail chart holds a number too large to be kept, read as 0: <") + node.name() +
           " " + name + "=\"" + a.value() + "\">.");
    return 0;
}

int32_t attribute_int(const pugi::xml_node& node, const char* name, int32_t fallback) {
    const pugi::xml_attribute a = find_attribute(node, name);
    return a ? text_to_int(trim_text(a.value()), 0) : fallback;
}

// Only the low eight bits are kept, so 300 becomes 44 and -1 becomes 255; nothing is clamped to
// the range of a byte.
uint8_t attribute_byte(const pugi::xml_node& node, const char* name, uint8_t fallback) {
    return static_cast<uint8_t>(attribute_int(node, name, fallback) & 0xFF);
}

// Only element nodes count, so comments and text between the elements are passed over. Without a
// match the null node lets callers test the result in an if.
pugi::xml_node find_child(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && same_text_ascii(c.name(), name))
            return c;
    return {};
}

void add_val(pugi::xml_node& parent, const char* name, const std::string& value) {
    parent.append_child(name).append_attribute("val").set_value(value.c_str());
}

// Names and value formats here must stay in step with load_zone_xml. The kinds of the control
// points are not part of the XML form.
void save_zone_xml(const t_ZoneSailChart& z, pugi::xml_node& parent) {
    pugi::xml_node e = parent.append_child("element");
    e.append_attribute("name").set_value(z.f_nomZone.c_str());
    e.append_attribute("group").set_value(z.f_groupZone.c_str());
    e.append_attribute("typezone").set_value(std::to_string(z.f_typeZone).c_str());
    add_val(e, "createdby", z.f_createdBy);
    add_val(e, "datecreated", z.f_dateCreated);
    add_val(e, "visible", z.f_visible ? "True" : "False");
    pugi::xml_node offset = e.append_child("offsetText");
    offset.append_attribute("X").set_value(number_text(z.f_OffsetText[0]).c_str());
    offset.append_attribute("Y").set_value(number_text(z.f_OffsetText[1]).c_str());
    pugi::xml_node colour = e.append_child("colour");
    colour.append_attribute("R").set_value(std::to_string(z.f_couleurZone.R).c_str());
    colour.append_attribute("G").set_value(std::to_string(z.f_couleurZone.G).c_str());
    colour.append_attribute("B").set_value(std::to_string(z.f_couleurZone.B).c_str());
    e.append_child("style")
        .append_attribute("OutlineCurve")
        .set_value(std::to_string(z.f_styleCourbe).c_str());
    pugi::xml_node points = e.append_child("bezierpoints");
    // A closed polygon is written without its repeated last point: the reader closes the list
    // again. Any other list (an open curve) is written whole and says so, which readers that do
    // not know the mark take as before.
    const int32_t n = z.f_PtsControleContour.GetCount();
    // The two ends must be exactly equal. The points A B C A go out as A B C, and the reader adds
    // the A again. The test n > 1 keeps a single point from matching itself, which would drop it;
    // it is written whole as an open list instead.
    const bool closed =
        n > 1 && z.f_PtsControleContour.get_element(n - 1) == z.f_PtsControleContour.get_element(0);
    if (!closed)
        points.append_attribute("open").set_value("True");
    for (int32_t i = 0; i < (closed ? n - 1 : n); ++i) {
        const t_vect2 p = z.f_PtsControleContour.get_element(i);
        pugi::xml_node point = points.append_child("point");
        point.append_attribute("tws").set_value(number_text(p[1]).c_str());
        point.append_attribute("twa").set_value(number_text(p[0]).c_str());
    }
    // These four values are the same for each zone, and load_zone_xml does not read them back.
    add_val(e, "shapepattern", "Solid");
    add_val(e, "shapeopacity", "40");
    add_val(e, "linepattern", "Solid");
    add_val(e, "linewidth", "1");
    pugi::xml_node font = e.append_child("labelfont");
    font.append_attribute("r").set_value(std::to_string(z.f_couleurTexteZone.R).c_str());
    font.append_attribute("g").set_value(std::to_string(z.f_couleurTexteZone.G).c_str());
    font.append_attribute("b").set_value(std::to_string(z.f_couleurTexteZone.B).c_str());
}

// A yes-word of the files: "true", "1" or "yes", in any case.
bool true_word(const std::string& text) {
    // Any other text, the empty one included, counts as no.
    const std::string lowered = ascii_lower(trim_text(text));
    return lowered == "true" || lowered == "1" || lowered == "yes";
}

// The new zone starts with the values of RAZ, and each of them serves as the fallback for its own
// attribute. An element or attribute that is absent therefore leaves the default in place.
std::unique_ptr<t_ZoneSailChart> load_zone_xml(const pugi::xml_node& e) {
    auto z = std::make_unique<t_ZoneSailChart>();
    z->f_nomZone = attribute_text(e, "name", z->f_nomZone);
    z->f_groupZone = attribute_text(e, "group", z->f_groupZone);
    z->f_typeZone = attribute_int(e, "typezone", z->f_typeZone);
    if (pugi::xml_node n = find_child(e, "createdby"))
        z->f_createdBy = attribute_text(n, "val", z->f_createdBy);
    if (pugi::xml_node n = find_child(e, "datecreated"))
        z->f_dateCreated = attribute_text(n, "val", z->f_dateCreated);
    // The attribute itself must exist: without that test, an element lacking val would read as an
    // empty text and hide a zone that is visible by default.
    if (pugi::xml_node n = find_child(e, "visible"); n && find_attribute(n, "val"))
        z->f_visible = true_word(attribute_text(n, "val", ""));
    if (pugi::xml_node n = find_child(e, "offsetText")) {
        z->f_OffsetText[0] = attribute_float(n, "X", z->f_OffsetText[0]);
        z->f_OffsetText[1] = attribute_float(n, "Y", z->f_OffsetText[1]);
    }
    if (pugi::xml_node n = find_child(e, "colour")) {
        z->f_couleurZone.R = attribute_byte(n, "R", z->f_couleurZone.R);
        z->f_couleurZone.G = attribute_byte(n, "G", z->f_couleurZone.G);
        z->f_couleurZone.B = attribute_byte(n, "B", z->f_couleurZone.B);
    }
    if (pugi::xml_node n = find_child(e, "style"))
        z->f_styleCourbe = attribute_int(n, "OutlineCurve", z->f_styleCourbe);
    if (pugi::xml_node n = find_child(e, "bezierpoints")) {
        for (pugi::xml_node p : n.children("point")) {
            // A coordinate that is missing reads as 0, so the point still counts and keeps its
            // place in the list.
            z->f_PtsControleContour.Ajouter({attribute_float(p, "twa", 0), attribute_float(p, "tws", 0)});
            // The XML form carries no corner marks, so each point gets kind 0, which also keeps
            // both lists the same length.
            z->f_TypePtsControleContour.ajouter(0);
        }
        // Without the mark of an open list, the list is closed by its first point again.
        const bool open = find_attribute(n, "open") && true_word(attribute_text(n, "open", ""));
        // An empty list has no first point to repeat. The kind is repeated along with the point so
        // that the two lists stay parallel.
        if (!open && z->f_PtsControleContour.GetCount() > 0) {
            z->f_PtsControleContour.Ajouter(z->f_PtsControleContour.get_element(0));
            z->f_TypePtsControleContour.ajouter(z->f_TypePtsControleContour.get_valeur(0));
        }
    }
    if (pugi::xml_node n = find_child(e, "labelfont")) {
        z->f_couleurTexteZone.R = attribute_byte(n, "r", z->f_couleurTexteZone.R);
        z->f_couleurTexteZone.G = attribute_byte(n, "g", z->f_couleurTexteZone.G);
        z->f_couleurTexteZone.B = attribute_byte(n, "b", z->f_couleurTexteZone.B);
    }
    z->invalider();
    return z;
}

} // namespace

// ---- zone -------------------------------------------------------------------------------------

t_ZoneSailChart::t_ZoneSailChart() {
    RAZ();
}

std::unique_ptr<t_ZoneSailChart> t_ZoneSailChart::copie(const t_ZoneSailChart& p_source) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    zone->CopierValeursFrom(p_source);
    return zone;
}

// Also run by the constructor, so these are the values a new zone has and the ones that stay when
// a file leaves a field out.
void t_ZoneSailChart::RAZ() {
    f_PtsControleContour.vider();
    f_TypePtsControleContour.vider();
    f_PolyContourOrtho.vider();
    f_PolyContourPolaire.vider();
    f_PolyContourOk = false;
    f_nomZone.clear();
    f_groupZone.clear();
    f_typeZone = 0;
    f_OffsetText = {0, 0};
    f_couleurZone = {0, 0, 0};
    f_couleurTexteZone = {255, 255, 255};
    f_styleCourbe = 0;
    f_createdBy.clear();
    f_dateCreated = "2000-01-01";
    f_visible = true;
}

// The list of kinds may be shorter than the list of points: an index outside it counts as an
// ordinary point, so callers need no check of their own.
int32_t t_ZoneSailChart::KindOf(int32_t p_index) const {
    return p_index >= 0 && p_index < f_TypePtsControleContour.GetCount()
               ? f_TypePtsControleContour.get_valeur(p_index)
               : 0;
}

// Computes the outline on the first request and keeps it, which is why the method is not const.
// The reference is to the zone's own polygon, which a later computation rewrites in place.
const t_polygone_2d& t_ZoneSailChart::GetPolyContourOrtho() {
    if (!f_PolyContourOk)
        CalculerContour();
    return f_PolyContourOrtho;
}

const t_polygone_2d& t_ZoneSailChart::GetPolyContourPolaire() {
    if (!f_PolyContourOk)
        CalculerContour();
    return f_PolyContourPolaire;
}

// Fewer than three points are copied as they stand. Without a corner, one spline runs through all
// the points; with corners, a separate spline runs from each corner to the next, so the outline is
// smooth between corners and can turn sharply at them. Open zones (f_typeZone 1) and closed ones
// are walked differently.
void t_ZoneSailChart::CalculerContour() {
    f_PolyContourOrtho.vider();
    f_PolyContourPolaire.vider();
    const t_polygone_2d& pts = f_PtsControleContour;
    const int32_t n = pts.GetCount();
    bool any_break = false;
    for (int32_t i = 0; i < n; ++i)
        any_break = any_break || KindOf(i) != 0;

    if (n < 3) {
        f_PolyContourOrtho.transfererFrom(pts);
    } else if (!any_break) {
        // Type 1 is an open curve whose ends are free; any other type is joined into a ring
        // without a corner at the seam.
        T_NaturalSpline2d spline(f_typeZone == 1 ? BT2_FREE : BT2_CLOSED);
        spline.RemplirAvec(pts);
        spline.FillPolyCourbe(kSailChartOutlineSamples, f_PolyContourOrtho);
    } else if (f_typeZone == 1) {
        f_PolyContourOrtho.Ajouter(pts.get_element(0));
        int32_t start = 0;
        // Five points with a corner at index 2 give the segments 0 1 2 and 2 3 4, which share the
        // corner. The last point ends a segment whatever its kind, so a mark on the first or last
        // point alone still gives one segment through all the points.
        while (start < n - 1) {
            t_liste_vect2 segment;
            segment.Ajouter(pts.get_element(start));
            int32_t end = start + 1;
            segment.Ajouter(pts.get_element(end));
            while (end < n - 1 && KindOf(end) == 0)
                segment.Ajouter(pts.get_element(++end));
            add_spline_segment(segment, f_PolyContourOrtho);
            start = end;
        }
    } else {
        // The distinct points are 0 .. n-2 (the last repeats the first); a break marked on the
        // repeated point counts for point 0. The walk goes once round, from break to break.
        const int32_t m = n - 1;
        const auto is_break = [&](int32_t i) { return KindOf(i) != 0 || (i == 0 && KindOf(m) != 0); };
        int32_t first = 0;
        // The search ends before m: any_break guarantees a mark somewhere in 0 .. m, and a mark on
        // m already counts for point 0.
        while (!is_break(first))
            ++first;
        f_PolyContourOrtho.Ajouter(pts.get_element(first));
        int32_t current = first;
        // The modulo wraps past the repeated point. With n = 5, m is 4: a single corner at 2 gives
        // one segment 2 3 0 1 2, and corners at 0 and 2 give 0 1 2 and then 2 3 0. The inner loop
        // must step before it tests, because current is itself a corner and would end the segment
        // at once.
        do {
            t_liste_vect2 segment;
            segment.Ajouter(pts.get_element(current));
            int32_t j = current;
            do {
                j = (j + 1) % m;
                segment.Ajouter(pts.get_element(j));
            } while (!is_break(j));
            add_spline_segment(segment, f_PolyContourOrtho);
            current = j;
        } while (current != first);
    }
    {
        // A spline can swing below its control points, so a curve through points with tws near 0
        // may dip under the axis; such samples are raised to 0.
        auto edit = f_PolyContourOrtho.Edit();
        for (t_vect2& p : edit.Points())
            if (p[1] < 0)
                p[1] = 0;
    }
    // Set last, so a computation that throws is started afresh by the next request.
    f_PolyContourOk = true;
}

void t_ZoneSailChart::CopierValeursFrom(const t_ZoneSailChart& p_source) {
    if (&p_source == this)
        return;
    f_PtsControleContour.transfererFrom(p_source.f_PtsControleContour);
    f_TypePtsControleContour.transfererFrom(p_source.f_TypePtsControleContour);
    // The computed outline travels with its flag, so a copy of an up-to-date zone need not compute
    // it again, and a stale one stays stale.
    f_PolyContourOrtho.transfererFrom(p_source.f_PolyContourOrtho);
    f_PolyContourPolaire.transfererFrom(p_source.f_PolyContourPolaire);
    f_PolyContourOk = p_source.f_PolyContourOk;
    f_nomZone = p_source.f_nomZone;
    f_groupZone = p_source.f_groupZone;
    f_typeZone = p_source.f_typeZone;
    f_OffsetText = p_source.f_OffsetText;
    f_couleurZone = p_source.f_couleurZone;
    f_couleurTexteZone = p_source.f_couleurTexteZone;
    f_styleCourbe = p_source.f_styleCourbe;
    f_createdBy = p_source.f_createdBy;
    f_dateCreated = p_source.f_dateCreated;
    f_visible = p_source.f_visible;
}

// The stamp decides which fields go out, so a chart can be written in an older layout. Order,
// types and stamp tests must match LoadFromStream exactly: nothing in the stream names a field,
// and one mismatch shifts everything after it.
void t_ZoneSailChart::EcrireSurStream(TStream& p_stream, const t_chaine8& p_stamp) const {
    const VersionStamp stamp(p_stamp);
    write_short_string(p_stream, f_nomZone);
    write_colour(p_stream, f_couleurZone);
    if (version_is_after("03092017", stamp))
        write_colour(p_stream, f_couleurTexteZone);
    const int32_t n = f_PtsControleContour.GetCount();
    p_stream.WriteInt32(n);
    for (const t_vect2& p : f_PtsControleContour) {
        p_stream.WriteSingle(p[0]);
        p_stream.WriteSingle(p[1]);
    }
    // One kind for each point, taken through KindOf, so that exactly n values go out even when the
    // list of kinds is shorter. The reader relies on n, as this list has no count of its own.
    if (version_is_after("10092017", stamp))
        for (int32_t i = 0; i < n; ++i)
            p_stream.WriteInt32(KindOf(i));
    if (version_is_after("01062022", stamp))
        write_short_string(p_stream, f_groupZone);
    if (version_is_after("02062022", stamp)) {
        write_short_string(p_stream, f_createdBy);
        write_short_string(p_stream, f_dateCreated);
        p_stream.WriteBoolean(f_visible);
    }
    if (version_is_after("26102023", stamp)) {
        p_stream.WriteInt32(f_typeZone);
        p_stream.WriteSingle(f_OffsetText[0]);
        p_stream.WriteSingle(f_OffsetText[1]);
        p_stream.WriteInt32(f_styleCourbe);
    }
}

// Fields that the stamp does not cover are left as the zone had them, so the zone passed in should
// be a new one if they are to have their defaults.
void t_ZoneSailChart::LoadFromStream(TStream& p_stream, const t_chaine8& p_stamp) {
    const VersionStamp stamp(p_stamp);
    f_nomZone = read_short_string(p_stream);
    f_couleurZone = read_colour(p_stream);
    if (version_is_after("03092017", stamp))
        f_couleurTexteZone = read_colour(p_stream);
    // A point takes 8 bytes, two singles of 4.
    const int32_t n = p_stream.ReadCount(8);
    f_PtsControleContour.vider();
    f_TypePtsControleContour.vider();
    {
        auto edit = f_PtsControleContour.Edit();
        edit->reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const float twa = p_stream.ReadSingle();
            const float tws = p_stream.ReadSingle();
            edit->push_back({twa, tws});
        }
    }
    if (version_is_after("10092017", stamp)) {
        // The kinds reuse the count of the points, now at 4 bytes for each.
        p_stream.CheckCount(n, 4);
        for (int32_t i = 0; i < n; ++i)
            f_TypePtsControleContour.ajouter(p_stream.ReadInt32());
    } else {
        // Layouts without kinds get one 0 for each point, so the two lists have the same length
        // here too.
        for (int32_t i = 0; i < n; ++i)
            f_TypePtsControleContour.ajouter(0);
    }
    if (version_is_after("01062022", stamp))
        f_groupZone = read_short_string(p_stream);
    if (version_is_after("02062022", stamp)) {
        f_createdBy = read_short_string(p_stream);
        f_dateCreated = read_short_string(p_stream);
        f_visible = p_stream.ReadBoolean();
    }
    if (version_is_after("26102023", stamp)) {
        f_typeZone = p_stream.ReadInt32();
        f_OffsetText[0] = p_stream.ReadSingle();
        f_OffsetText[1] = p_stream.ReadSingle();
        f_styleCourbe = p_stream.ReadInt32();
    }
    // The points have been replaced, so an outline computed from the earlier ones must not be used
    // again.
    invalider();
}

// ---- chart ------------------------------------------------------------------------------------

std::unique_ptr<t_SailChart> t_SailChart::copie(const t_SailChart& p_source) {
    auto chart = std::make_unique<t_SailChart>();
    chart->CopierValeursFrom(&p_source);
    return chart;
}

void t_SailChart::CopierValeursFrom(const t_SailChart* p_source) {
    // Without this test, vider would empty the source before anything was copied.
    if (p_source == this)
        return;
    vider();
    // A null source leaves the chart empty with no selection, while its coordinates mode stays as
    // it was.
    if (p_source == nullptr)
        return;
    // Empty places are copied as empty places, so that each zone keeps its index and the selection
    // copied below names the same zone.
    for (const auto& zone : p_source->f_zones)
        f_zones.Add(zone ? t_ZoneSailChart::copie(*zone) : nullptr);
    f_selectedZone = p_source->f_selectedZone;
    f_defaultCoordinatesMode = p_source->f_defaultCoordinatesMode;
}

t_ZoneSailChart* t_SailChart::get_element(int32_t p_index) const {
    return f_zones.Items(p_index);
}

int32_t t_SailChart::ajouter(std::unique_ptr<t_ZoneSailChart> p_zone) {
    return f_zones.Add(std::move(p_zone));
}

void t_SailChart::supprimer(int32_t p_index) {
    f_zones.Delete(p_index);
}

void t_SailChart::vider() {
    f_zones.Clear();
    f_selectedZone = -1;
}

// The zones pass to the caller, who then owns them. The selection is dropped because the chart has
// nothing left for it to name.
std::vector<std::unique_ptr<t_ZoneSailChart>> t_SailChart::viderSansDetruire() {
    f_selectedZone = -1;
    return f_zones.ExtractAll();
}

void t_SailChart::EcrireChartSurStream(TStream& p_stream, const t_chaine8& p_stamp) const {
    const VersionStamp stamp(p_stamp);
    // The stamp leads the chart because the reader needs it to know the layout of everything that
    // follows.
    p_stream.WriteBuffer(p_stamp.data(), static_cast<int64_t>(p_stamp.size()));
    // Empty places are not written, so the count has to be that of the zones that are, not the
    // length of the list.
    int32_t count = 0;
    for (const auto& zone : f_zones)
        count += zone ? 1 : 0;
    p_stream.WriteInt32(count);
    for (const auto& zone : f_zones)
        if (zone)
            zone->EcrireSurStream(p_stream, p_stamp);
    if (version_is_after("15102017", stamp))
        p_stream.WriteInt32(f_selectedZone);
    if (version_is_after("16102017", stamp))
        p_stream.WriteInt32(f_defaultCoordinatesMode);
}

// p_stamp is a result only: it receives the stamp found in the stream. Everything is read into
// locals first, so an exception on the way leaves the chart and p_stamp untouched.
void t_SailChart::LoadChartFromStream(TStream& p_stream, t_chaine8& p_stamp) {
    t_chaine8 read_stamp{};
    p_stream.ReadBuffer(read_stamp.data(), static_cast<int64_t>(read_stamp.size()));
    const VersionStamp stamp(read_stamp);
    // The size given is that of a zone without points in the shortest layout, so it is a lower
    // bound for every stamp.
    const int32_t count = p_stream.ReadCount(kMinZoneBytes);
    std::vector<std::unique_ptr<t_ZoneSailChart>> zones;
    for (int32_t i = 0; i < count; ++i) {
        // A new zone for each entry, so fields an older layout lacks hold the defaults of RAZ.
        auto zone = std::make_unique<t_ZoneSailChart>();
        zone->LoadFromStream(p_stream, read_stamp);
        zones.push_back(std::move(zone));
    }
    int32_t selected = -1;
    // A layout without a mode keeps the one the chart has now.
    int32_t mode = f_defaultCoordinatesMode;
    if (version_is_after("15102017", stamp))
        selected = p_stream.ReadInt32();
    // Whoever shows the chart indexes its zones with the selection: one that names no zone read
    // here means none, as -1 does.
    if (selected < 0 || selected >= count)
        selected = -1;
    if (version_is_after("16102017", stamp))
        mode = p_stream.ReadInt32();
    // From here on nothing more is read from the stream; the old zones, the selection and the mode
    // are replaced together.
    f_zones.ReplaceAll(std::move(zones));
    f_selectedZone = selected;
    f_defaultCoordinatesMode = mode;
    p_stamp = read_stamp;
}

// Only the zones go into the XML form; the selection and the coordinates mode are kept by the
// binary form alone.
void t_SailChart::SaveToXMLFile(const std::string& p_fileName) const {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node elements = doc.append_child("crossoverchart").append_child("elements");
    for (const auto& zone : f_zones)
        if (zone)
            save_zone_xml(*zone, elements);
    save_xml_atomically(doc, p_fileName);
}

void t_SailChart::LoadFromXMLFile(const std::string& p_fileName) {
    const std::string file = trim_text(p_fileName);
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_file(file.c_str(), pugi::parse_default, pugi::encoding_auto);
    if (!result)
        throw Exception("Cannot read the sail chart file " + file + ": " + result.description());
    std::vector<std::unique_ptr<t_ZoneSailChart>> zones;
    // The name of the root element is not checked. A file without the elements node is no error:
    // it gives an empty chart.
    if (pugi::xml_node elements = find_child(doc.document_element(), "elements"))
        for (pugi::xml_node e : elements.children("element"))
            zones.push_back(load_zone_xml(e));
    // Reached only once the whole file has been read. Emptying first also resets the selection,
    // which would otherwise point into the new zones with an index meant for the old ones.
    vider();
    f_zones.ReplaceAll(std::move(zones));
}

} // namespace tv
