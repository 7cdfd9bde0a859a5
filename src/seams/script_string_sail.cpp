/*
 * Saves and loads script records, and lists of them, in a binary stream whose layout depends on a
 * version stamp, and derives head geometry, validity and variable references from a script's
 * fields. One table of groups lists the record's parts in stream order; RecordReader and
 * RecordWriter run the same transfer code over it, so loading and saving share one field order. A
 * load goes from the list to each script, which first prepares the fields the groups rely on and
 * then walks the table. A save walks the same table and leaves out the groups its stamp does not
 * reach. The fibre mix inside a script takes over the head's count, width and positions when the
 * script's own fibre count is zero. A fibre catalogue and a small parser for layer numbers
 * complete the code.
 */
#include "seams/script_string_sail.h"

#include "curves/polygone_2d.h"
#include "foundation/version_stream.h"
#include "platform/contracts.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "seams/variable_references.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace tv {

namespace {

// ---- one record, read or written by the same code ------------------------------------------------

// The smallest stored forms, which a count from a file is checked against before anything is
// made: a script record holds at least its four points, two counts and two pass counts.
constexpr int64_t kMinScriptBytes = 64;
// Two 4-byte fields make the short form of a shape curve. The extended form adds four more, so 8 +
// 4 * 4 = 24. Both must follow the fields that group 2 transfers, or the count check there would
// refuse good files or let through counts that cannot fit.
constexpr int64_t kShapeCurveBytes = 8;
constexpr int64_t kExtendedShapeCurveBytes = 24;
constexpr int64_t kDensityPointBytes = 8;
// A curve may have no points, so its smallest form is just its 4-byte point count; a stored
// position adds 4 more.
constexpr int64_t kDensityCurveBytes = 4;
constexpr int64_t kPositionedDensityCurveBytes = 8;
// Position, mode and the count of densities, 4 bytes each. The densities themselves are checked
// later against their own count.
constexpr int64_t kTapeDensityEntryBytes = 12;
constexpr int64_t kRealBytes = 4;
// A name and a denier. The space to the next fibre is left out of the minimum because the last
// fibre has none, so a mix of one fibre would otherwise be asked for 4 bytes it does not store.
constexpr int64_t kFibreBytes = kShortStringBytes + 4;

// A script record exists only in streams later than this.
constexpr VersionDate kFirstScriptListDate("16052004");

// Loading half of the pair that the transfer code is written against. It has the same call
// operators and the same Count as RecordWriter, so a template can take either; a type added to one
// needs its twin in the other, with the same width and order. Values are taken by non-const
// reference because they are overwritten.
class RecordReader {
public:
    // Tested through kIsReader at compile time, so a branch that changes the script is not even
    // instantiated for the writer, which sees a const script.
    static constexpr bool kReading = true;

    RecordReader(TStream& p_stream, const VersionStamp& p_stamp) : f_stream(p_stream), f_stamp(p_stamp) {}

    bool After(VersionDate p_date) const { return f_stamp.IsAfter(p_date); }

    void operator()(int32_t& v) { v = f_stream.ReadInt32(); }
    // The stream has signed 32-bit integers, so the bits pass through a cast here and back through
    // the opposite cast in the writer. A value above 2147483647 is stored as a negative number and
    // comes back unchanged.
    void operator()(uint32_t& v) { v = static_cast<uint32_t>(f_stream.ReadInt32()); }
    void operator()(float& v) { v = f_stream.ReadSingle(); }
    void operator()(bool& v) { v = f_stream.ReadBoolean(); }
    // Texts are short strings.
    void operator()(std::string& v) { v = read_short_string(f_stream); }
    void operator()(t_vect2& v) {
        (*this)(v[0]);
        (*this)(v[1]);
    }
    void operator()(t_vect4& v) {
        for (float& c : v)
            (*this)(c);
    }
    void operator()(t_RefPointStringSailScript& p) {
        (*this)(p.RefObjetType);
        (*this)(p.RefObjectId);
        (*this)(p.PointIdOnRefObject);
    }

    // A stored count of items that take at least p_itemBytes each: a negative one reads as none,
    // a positive one must fit in what remains of the stream.
    int32_t Count(int32_t /*p_held*/, int64_t p_itemBytes) {
        const int32_t n = f_stream.ReadInt32();
        if (n <= 0)
            return 0;
        // The check comes before the count is returned, so callers can loop or allocate on it.
        // With 8-byte items, a count of 1000 needs 8000 bytes still to be read.
        f_stream.CheckCount(n, p_itemBytes);
        return n;
    }

private:
    // Both members are references, so the stream and the stamp must outlive the reader. The
    // callers keep the stamp in a local declared before it.
    TStream& f_stream;
    const VersionStamp& f_stamp;
};

// Saving half of the pair. It takes values by const reference, which also lets the transfer code
// hand it temporaries such as a padded zero.
class RecordWriter {
public:
    static constexpr bool kReading = false;

    RecordWriter(TStream& p_stream, const VersionStamp& p_stamp) : f_stream(p_stream), f_stamp(p_stamp) {}

    bool After(VersionDate p_date) const { return f_stamp.IsAfter(p_date); }

    void operator()(const int32_t& v) { f_stream.WriteInt32(v); }
    void operator()(const uint32_t& v) { f_stream.WriteInt32(static_cast<int32_t>(v)); }
    void operator()(const float& v) { f_stream.WriteSingle(v); }
    void operator()(const bool& v) { f_stream.WriteBoolean(v); }
    void operator()(const std::string& v) { write_short_string(f_stream, v); }
    void operator()(const t_vect2& v) {
        (*this)(v[0]);
        (*this)(v[1]);
    }
    void operator()(const t_vect4& v) {
        for (const float& c : v)
            (*this)(c);
    }
    void operator()(const t_RefPointStringSailScript& p) {
        (*this)(p.RefObjetType);
        (*this)(p.RefObjectId);
        (*this)(p.PointIdOnRefObject);
    }

    // Writes the number of items held and returns it, so that the shared loops run as often as the
    // file says. The reader ignores the held count and this one ignores the item size.
    int32_t Count(int32_t p_held, int64_t /*p_itemBytes*/) {
        f_stream.WriteInt32(p_held);
        return p_held;
    }

private:
    TStream& f_stream;
    const VersionStamp& f_stamp;
};

// In the generic lambdas decltype(io) is a reference type, which has no static members, so the
// reference is removed before kReading is looked up.
template <class IO> constexpr bool kIsReader = std::remove_reference_t<IO>::kReading;

// The value at an index of a list the writer walks, or zero past its end: lists meant to run in
// step need not.
float real_at(const t_liste_reels& p_list, int32_t p_index) {
    // Only the upper end is tested; the loops that call this count up from zero.
    return p_index < p_list.GetCount() ? p_list.GET_valeur(p_index) : 0.0f;
}

// ---- the fibre mix --------------------------------------------------------------------------------

template <class IO, class Mix> void transfer_fibre_mix(IO& io, Mix& m) {
    // The mix tests the stamp itself because a script record stores it in a group without a gate,
    // and because t_FibreList can also be streamed alone. A field whose test fails is left as it
    // was when reading.
    if (io.After(VersionDate("28082008")))
        io(m.f_identMix);
    if (io.After(VersionDate("23112009")))
        io(m.f_commentMix);
    // This gate is the earliest of the three, so a stamp that brings the identifier or the comment
    // also brings the fibre list. Returning here when reading leaves the fibre lists as they were.
    if (!io.After(VersionDate("27082008")))
        return;
    if constexpr (kIsReader<IO>) {
        // Emptied before the count is read, since the loop below appends. The three lists are
        // cleared together because entry i of one belongs to entry i of the others.
        m.f_listeFibreName.Clear();
        m.f_listeFibreDenier.vider();
        m.f_listeSpaceBetweenFibre.vider();
    }
    // The names decide how many fibres are written. Shorter denier or space lists are padded with
    // zeros by real_at, so the stream stays well formed whatever the lists hold.
    const int32_t n = io.Count(m.f_listeFibreName.GetCount(), kFibreBytes);
    for (int32_t i = 0; i < n; ++i) {
        std::string name;
        float denier = 0.0f, space = 0.0f;
        if constexpr (!kIsReader<IO>) {
            name = m.f_listeFibreName[i];
            denier = real_at(m.f_listeFibreDenier, i);
            space = real_at(m.f_listeSpaceBetweenFibre, i);
        }
        io(name);
        io(denier);
        // A space lies between two fibres, so n fibres have n - 1 of them. Three fibres are stored
        // as name, denier, space, name, denier, space, name, denier; writing a space after the
        // last one would shift all that follows in the stream.
        if (i < n - 1)
            io(space);
        // The fibre is appended once its fields have been read, so a failed read does not leave a
        // name without its denier.
        if constexpr (kIsReader<IO>) {
            m.f_listeFibreName.Add(name);
            m.f_listeFibreDenier.Ajouter(denier);
            if (i < n - 1)
                m.f_listeSpaceBetweenFibre.Ajouter(space);
        }
    }
}

// ---- the groups of a script record ----------------------------------------------------------------

using Script = t_ScriptStringSail;

void reset_webbing(Script& s) {
    s.f_IsScriptSangles = false;
    s.f_SanglesGroupeTissu.clear();
    s.f_SanglesSurCoutures = false;
    s.f_LargeurSangle = 0.02f;
    s.f_VariableLargeurSangle.clear();
    s.f_QteExportSangle = 2;
    s.f_ModeOddEven = 0;
}

// Leaves flat curves, with value 1 from 0 to 1, both as the single curve and as three positioned
// ones at 0, 0.5 and 1. Curves and positions are filled in step, since entry i of one list
// describes entry i of the other.
void reset_density_curves(Script& s) {
    s.f_densityCurve.vider();
    s.f_densityCurve.Ajouter({0.0f, 1.0f});
    s.f_densityCurve.Ajouter({1.0f, 1.0f});
    s.f_densityCurves.vider();
    s.f_densityCurvesPos.vider();
    for (float position : {0.0f, 0.5f, 1.0f}) {
        auto curve = std::make_unique<t_polygone_2d>();
        curve->Ajouter({0.0f, 1.0f});
        curve->Ajouter({1.0f, 1.0f});
        s.f_densityCurves.Ajouter(std::move(curve));
        s.f_densityCurvesPos.Ajouter(position);
    }
}

// The three lists run in step, so they are emptied together; clearing one alone would pair old
// modes or densities with new positions.
void clear_tape_densities(Script& s) {
    s.f_tapeDensities.vider();
    s.f_tapeDensitiesPos.vider();
    s.f_tapeDensitiesMode.vider();
}

// What a record older than the head settings leaves: the values scripts had before these
// settings existed, which are not all today's starting values.
void absent_head_settings(Script& s) {
    // Some values differ from those Reset gives: the minimum width is 0 and not -1, the head
    // spacing is 0 and not 0.01, and fibres outside the outline are allowed. Taking Reset's values
    // here would change how old scripts load.
    s.f_MinimumWidth = 0.0f;
    s.f_Identificateur.clear();
    s.f_Head_NbFibers = 1;
    s.f_Head_FixedSpaceBetweenFibers = true;
    s.f_Head_SpaceBetweenFibers = 0.0f;
    // From here on the fields belong to groups nested in group 9. When that group is absent the
    // walk skips the nested ones along with their own absent functions, so their values have to be
    // given here. The tape and jellyfish fields are not set and keep what the script held.
    s.f_IncludePathAtBeginningOfGroup = true;
    s.f_IncludePathAtEndOfGroup = true;
    s.f_GeodesikFibrePasses = false;
    s.f_IsConstructionLine = false;
    s.f_PlotOnPatches = false;
    s.f_Scrim = false;
    s.f_ScrimMode = 0;
    s.f_EquivalentModulusLong = 0.0f;
    s.f_EquivalentModulusLongTapeFibre1 = 0.0f;
    s.f_EquivalentModulusLongTapeFibre2 = 0.0f;
    s.f_NatureTapeFibre1 = "N/A";
    s.f_NatureTapeFibre2 = "N/A";
    s.f_ResinWeightRatio = 0.0f;
    s.f_AllowFibreOutsideOutline = true;
    s.f_UseShapeCurvesLimitedToZoneOutline = false;
    s.f_OffsetPathOnSailOutline = true;
    reset_webbing(s);
    s.f_FiberDenier = 0.0f;
}

// One group of fields behind one date, read only within the group it is nested in (8 or 9, 0
// for none). A group that is absent from a stream whose enclosing group is present gives its
// fields the values of `absent`; inside an absent enclosing group the fields keep their values.
struct Group {
    // Identifies the group for those nested in it and indexes the presence flags in walk_groups.
    // Entries may share a number, as the three with 29 do; the numbers named by `inside` are used
    // once.
    int number;
    // No value means the group is in every record that can be walked, whatever its stamp.
    std::optional<VersionDate> gate;
    // The enclosing group must stand earlier in the table, because its presence has to be known
    // when this one is reached.
    int inside;
    // Both pointers come from one lambda, so a change to the fields of a group reaches loading and
    // saving together.
    void (*read)(RecordReader&, Script&);
    void (*write)(RecordWriter&, const Script&);
    void (*absent)(Script&);
};

// Each cast instantiates the generic lambda once, for the reader with a changeable script and for
// the writer with a const one. The conversion to a plain function pointer works only for lambdas
// that capture nothing. A null p_absent means that nothing is assigned when the group is missing.
template <class Transfer>
Group group(int p_number, std::optional<VersionDate> p_gate, int p_inside, Transfer p_transfer,
            void (*p_absent)(Script&) = nullptr) {
    return {p_number,
            p_gate,
            p_inside,
            static_cast<void (*)(RecordReader&, Script&)>(p_transfer),
            static_cast<void (*)(RecordWriter&, const Script&)>(p_transfer),
            p_absent};
}

// Built on the first call and shared by later loads and saves.
const std::vector<Group>& script_groups() {
    using D = VersionDate;
    // The order of the entries is the order of the bytes, not the order of the dates: group 14,
    // for example, has a later gate than group 15 but comes first. Moving an entry, or a field
    // within one, makes existing files unreadable. A field put into an existing group would be
    // expected in old records too, so new data needs an entry with its own later gate. Where the
    // stream places a gated field between ungated ones, as with groups 5, 6 and 7, the entries are
    // split around it.
    static const std::vector<Group> groups = {
        group(1, std::nullopt, 0,
              [](auto& io, auto& s) {
                  // The four points come first and are twelve 4-byte values, 48 of the 64 bytes
                  // that kMinScriptBytes asks for.
                  io(s.f_StartPointA);
                  io(s.f_StartPointB);
                  io(s.f_EndPointA);
                  io(s.f_EndPointB);
              }),
        group(2, std::nullopt, 0,
              [](auto& io, auto& s) {
                  // Found before the count, because the smallest size of an item depends on it: 10
                  // curves need at least 80 bytes in the short form and 240 in the extended one.
                  const bool extended = io.After(D("03082011"));
                  auto& curves = s.f_liste_RefCurveStringSailScript;
                  const int32_t n =
                      io.Count(curves.GetCount(), extended ? kExtendedShapeCurveBytes : kShapeCurveBytes);
                  for (int32_t i = 0; i < n; ++i) {
                      // Made afresh for each item, so that a short record leaves the extension
                      // fields at the values a new item has and not at those of the curve before
                      // it.
                      t_RefCurveStringSailScript c;
                      if constexpr (!kIsReader<decltype(io)>)
                          c = curves.get_RefCurve(i);
                      io(c.RefObjectType);
                      io(c.RefObjectId);
                      if (extended) {
                          io(c.CurveExtStart);
                          io(c.CurveExtEnd);
                          io(c.CurveExtStartUnit);
                          io(c.CurveExtEndUnit);
                      }
                      // Appends without clearing; the script's Lire_Stream has emptied the list
                      // before the walk.
                      if constexpr (kIsReader<decltype(io)>)
                          curves.ajouter(c);
                  }
              }),
        group(3, std::nullopt, 0,
              [](auto& io, auto& s) {
                  // As with the shape curves, the points are appended to a list that Lire_Stream
                  // emptied beforehand. A second clearing is not needed here, but leaving out the
                  // first would join old and new points.
                  const int32_t m = io.Count(s.f_densityCurve.GetCount(), kDensityPointBytes);
                  for (int32_t i = 0; i < m; ++i) {
                      t_vect2 point{};
                      if constexpr (!kIsReader<decltype(io)>)
                          point = s.f_densityCurve.get_element(i);
                      io(point);
                      if constexpr (kIsReader<decltype(io)>)
                          s.f_densityCurve.Ajouter(point);
                  }
              }),
        group(4, D("25082010"), 0,
              [](auto& io, auto& s) {
                  // Positions came later than the curves themselves, and the stamp decides both
                  // the item size given to Count and whether a position follows each curve's
                  // points.
                  const bool positioned = io.After(D("12022014"));
                  // Cleared here and not at the start of the load, so a record without this group
                  // leaves the script's curves alone. A newly made script then keeps the three
                  // flat curves from Reset.
                  if constexpr (kIsReader<decltype(io)>) {
                      s.f_densityCurves.vider();
                      s.f_densityCurvesPos.vider();
                  }
                  const int32_t k = io.Count(s.f_densityCurves.GetCount(),
                                             positioned ? kPositionedDensityCurveBytes : kDensityCurveBytes);
                  for (int32_t i = 0; i < k; ++i) {
                      if constexpr (kIsReader<decltype(io)>) {
                          // Each curve is its point count, then its points, then perhaps its
                          // position. It is built aside and added together with its position once
                          // both are known, which keeps the two lists equally long if a read
                          // throws.
                          auto curve = std::make_unique<t_polygone_2d>();
                          const int32_t p = io.Count(0, kDensityPointBytes);
                          for (int32_t j = 0; j < p; ++j) {
                              t_vect2 point{};
                              io(point);
                              curve->Ajouter(point);
                          }
                          // Without stored positions the curves are spread evenly from side A to
                          // side B; a single curve stands at side A.
                          float position = k > 1 ? static_cast<float>(i) / static_cast<float>(k - 1) : 0.0f;
                          // A stored position replaces the even spread, which for three curves
                          // would be 0, 0.5 and 1.
                          if (positioned)
                              io(position);
                          s.f_densityCurves.Ajouter(std::move(curve));
                          s.f_densityCurvesPos.Ajouter(position);
                      } else {
                          const t_polygone_2d* curve = s.f_densityCurves.get_element(i);
                          // A null curve is written as one with no points, so the number of curves
                          // still matches the count already written.
                          const int32_t p = io.Count(curve ? curve->GetCount() : 0, kDensityPointBytes);
                          for (int32_t j = 0; j < p; ++j)
                              io(curve->get_element(j));
                          if (positioned)
                              io(real_at(s.f_densityCurvesPos, i));
                      }
                  }
                  // Belongs to the same gate and follows the last curve, so it is read even when
                  // there are no curves.
                  io(s.f_MultiDensityCurvesMode);
              }),
        group(5, std::nullopt, 0, [](auto& io, auto& s) { io(s.f_NbPassesReel); }),
        group(6, D("15022015"), 0, [](auto& io, auto& s) { io(s.f_VariableNbPassesReel); }),
        group(7, std::nullopt, 0, [](auto& io, auto& s) { io(s.f_NbPassesRepresentation); }),
        group(8, D("24052004"), 0,
              [](auto& io, auto& s) {
                  // Without this group, group 9 and those nested in it are passed over as well. It
                  // has no absent function, so colour, name and id then keep what the script held.
                  io(s.f_FiberColor);
                  io(s.f_FiberName);
                  io(s.f_FiberId);
              }),
        group(
            9, D("02082005"), 8,
            [](auto& io, auto& s) {
                // The enclosing group of nearly all that follows. Its fields are read before the
                // nested groups are visited, which lets the webbing width in group 26 fall back on
                // the head spacing read here.
                io(s.f_MinimumWidth);
                io(s.f_Identificateur);
                io(s.f_Head_NbFibers);
                io(s.f_Head_FixedSpaceBetweenFibers);
                io(s.f_Head_SpaceBetweenFibers);
            },
            absent_head_settings),
        group(
            10, D("06122005"), 9,
            [](auto& io, auto& s) {
                io(s.f_IncludePathAtBeginningOfGroup);
                io(s.f_IncludePathAtEndOfGroup);
            },
            [](Script& s) {
                s.f_IncludePathAtBeginningOfGroup = true;
                s.f_IncludePathAtEndOfGroup = true;
                // The denier has its own entry just below, with a later gate. A stamp that lacks
                // this group lacks that one too, so both assign the same 0.
                s.f_FiberDenier = 0.0f;
            }),
        group(
            10, D("16012007"), 9, [](auto& io, auto& s) { io(s.f_FiberDenier); },
            [](Script& s) { s.f_FiberDenier = 0.0f; }),
        group(
            11, D("22102008"), 9, [](auto& io, auto& s) { io(s.f_GeodesikFibrePasses); },
            [](Script& s) { s.f_GeodesikFibrePasses = false; }),
        group(
            12, D("25012009"), 9, [](auto& io, auto& s) { io(s.f_AllowFibreOutsideOutline); },
            [](Script& s) { s.f_AllowFibreOutsideOutline = true; }),
        group(
            13, D("03022010"), 9, [](auto& io, auto& s) { io(s.f_IsConstructionLine); },
            [](Script& s) { s.f_IsConstructionLine = false; }),
        group(
            14, D("24042013"), 9, [](auto& io, auto& s) { io(s.f_PlotOnPatches); },
            [](Script& s) { s.f_PlotOnPatches = false; }),
        group(
            15, D("12042011"), 9, [](auto& io, auto& s) { io(s.f_UseShapeCurvesLimitedToZoneOutline); },
            [](Script& s) { s.f_UseShapeCurvesLimitedToZoneOutline = false; }),
        group(
            16, D("01032010"), 9, [](auto& io, auto& s) { io(s.f_EquivalentModulusLong); },
            [](Script& s) { s.f_EquivalentModulusLong = 0.0f; }),
        group(
            17, D("13062016"), 9,
            [](auto& io, auto& s) {
                // The single modulus and this pair are separate groups, because a record may hold
                // the first without the second.
                io(s.f_EquivalentModulusLongTapeFibre1);
                io(s.f_EquivalentModulusLongTapeFibre2);
            },
            [](Script& s) {
                s.f_EquivalentModulusLongTapeFibre1 = 0.0f;
                s.f_EquivalentModulusLongTapeFibre2 = 0.0f;
            }),
        group(
            18, D("22012018"), 9,
            [](auto& io, auto& s) {
                io(s.f_NatureTapeFibre1);
                io(s.f_NatureTapeFibre2);
            },
            [](Script& s) {
                s.f_NatureTapeFibre1 = "N/A";
                s.f_NatureTapeFibre2 = "N/A";
            }),
        group(
            19, D("31052016"), 9, [](auto& io, auto& s) { io(s.f_ResinWeightRatio); },
            [](Script& s) { s.f_ResinWeightRatio = 0.0f; }),
        group(
            20, D("18122013"), 9, [](auto& io, auto& s) { io(s.f_Scrim); },
            [](Script& s) { s.f_Scrim = false; }),
        group(
            21, D("08112015"), 9, [](auto& io, auto& s) { io(s.f_ScrimMode); },
            [](Script& s) { s.f_ScrimMode = 0; }),
        group(
            22, D("15072014"), 9, [](auto& io, auto& s) { io(s.f_OffsetPathOnSailOutline); },
            [](Script& s) { s.f_OffsetPathOnSailOutline = true; }),
        group(
            23, D("06052015"), 9, [](auto& io, auto& s) { io(s.f_IsScriptSangles); },
            [](Script& s) { s.f_IsScriptSangles = false; }),
        group(
            24, D("10052015"), 9, [](auto& io, auto& s) { io(s.f_SanglesGroupeTissu); },
            [](Script& s) { s.f_SanglesGroupeTissu.clear(); }),
        group(
            25, D("11052015"), 9, [](auto& io, auto& s) { io(s.f_SanglesSurCoutures); },
            [](Script& s) { s.f_SanglesSurCoutures = false; }),
        group(
            26, D("12052015"), 9,
            [](auto& io, auto& s) {
                // If the record has no webbing width, the fallback below uses the spacing already
                // read by group 9: a spacing of 0.01 gives a webbing 0.01 wide, not the 0.02 set
                // by reset_webbing.
                io(s.f_LargeurSangle);
                io(s.f_VariableLargeurSangle);
            },
            [](Script& s) {
                // Webbings were laid one head spacing wide before they had a width of their own.
                s.f_LargeurSangle = s.f_Head_SpaceBetweenFibers;
                s.f_VariableLargeurSangle.clear();
            }),
        group(
            27, D("11042018"), 9, [](auto& io, auto& s) { io(s.f_QteExportSangle); },
            [](Script& s) { s.f_QteExportSangle = 2; }),
        group(
            28, D("07022024"), 9, [](auto& io, auto& s) { io(s.f_ModeOddEven); },
            [](Script& s) { s.f_ModeOddEven = 0; }),
        group(
            29, D("30072014"), 9,
            [](auto& io, auto& s) {
                // The tape settings form three entries numbered 29, because one field with a later
                // gate sits between tapeEndAngle and tapeMinLength in the stream. The first and
                // third share a gate, so they are present or absent together.
                io(s.f_tapeScriptMode);
                io(s.f_tapeWidth);
                io(s.f_tapeEndAngle);
            },
            [](Script& s) {
                s.f_tapeScriptMode = -1;
                s.f_tapeWidth = 0.1f;
                s.f_tapeEndAngle = 0.09f;
                // The fields from here on are read by the third entry. They are given their values
                // here because that entry has no absent function. The field of the middle entry is
                // not set; Lire_Stream has already made it -1.
                s.f_tapeMinLength = 0.1f;
                s.f_tapeOverlap = 0.0f;
                s.f_tapeOffset = 0.0f;
                clear_tape_densities(s);
            }),
        group(29, D("23042015"), 9, [](auto& io, auto& s) { io(s.f_tapeEndSeuilFlecheDouglasPeucker); }),
        group(29, D("30072014"), 9,
              [](auto& io, auto& s) {
                  io(s.f_tapeMinLength);
                  io(s.f_tapeOverlap);
                  io(s.f_tapeOffset);
                  if constexpr (kIsReader<decltype(io)>)
                      clear_tape_densities(s);
                  // The positions decide how many entries are written. Modes and densities that
                  // fall short are padded, with 0 for a mode and an empty list for the densities.
                  const int32_t q = io.Count(s.f_tapeDensitiesPos.GetCount(), kTapeDensityEntryBytes);
                  for (int32_t i = 0; i < q; ++i) {
                      if constexpr (kIsReader<decltype(io)>) {
                          float position = 0.0f;
                          int32_t mode = 0;
                          io(position);
                          io(mode);
                          auto densities = std::make_unique<t_liste_reels>();
                          const int32_t r = io.Count(0, kRealBytes);
                          for (int32_t j = 0; j < r; ++j) {
                              float density = 0.0f;
                              io(density);
                              densities->Ajouter(density);
                          }
                          // Position, mode and densities are added together after the whole entry
                          // has been read, so a read that throws midway does not put the three
                          // lists out of step.
                          s.f_tapeDensitiesPos.Ajouter(position);
                          s.f_tapeDensitiesMode.ajouter(mode);
                          s.f_tapeDensities.ajouter(std::move(densities));
                      } else {
                          io(s.f_tapeDensitiesPos.GET_valeur(i));
                          io(i < s.f_tapeDensitiesMode.GetCount() ? s.f_tapeDensitiesMode.get_valeur(i) : 0);
                          const t_liste_reels* densities = i < s.f_tapeDensities.GetCount()
                                                               ? s.f_tapeDensities.get_liste_reels(i)
                                                               : nullptr;
                          // A missing list of densities is still written as a count of 0. Leaving
                          // the count out would make the reader take the next field for it.
                          const int32_t r = io.Count(densities ? densities->GetCount() : 0, kRealBytes);
                          for (int32_t j = 0; j < r; ++j)
                              io(densities->GET_valeur(j));
                      }
                  }
              }),
        group(
            30, D("25082014"), 9,
            [](auto& io, auto& s) {
                // The overlap, offset, mode and layer index share one gate; the layer ID has a
                // later one and so its own entry, although it follows directly in the stream.
                io(s.f_tapeScarfOverlap);
                io(s.f_tapeScarfOffset);
                io(s.f_tapeScarfMode);
                io(s.f_tapeLayerIndex);
            },
            [](Script& s) {
                s.f_tapeScarfOverlap = 0.0f;
                s.f_tapeScarfOffset = 0.0f;
                s.f_tapeScarfMode = 0;
                s.f_tapeLayerIndex = 0;
            }),
        group(
            31, D("16072015"), 9, [](auto& io, auto& s) { io(s.f_tapeLayerID); },
            [](Script& s) { s.f_tapeLayerID.clear(); }),
        group(
            32, D("02092014"), 9, [](auto& io, auto& s) { io(s.f_tapeConnexionThreshold); },
            [](Script& s) { s.f_tapeConnexionThreshold = 0.1f; }),
        group(
            33, D("15042015"), 9, [](auto& io, auto& s) { io(s.f_tapeNbPathMax); },
            [](Script& s) { s.f_tapeNbPathMax = -1; }),
        group(
            34, D("08062015"), 9,
            [](auto& io, auto& s) {
                io(s.f_tapeOptimiseCnx);
                io(s.f_tapeKeepPasses);
            },
            [](Script& s) {
                s.f_tapeOptimiseCnx = true;
                s.f_tapeKeepPasses = 0;
            }),
        group(
            35, D("11062015"), 9, [](auto& io, auto& s) { io(s.f_tapeAdjustToZoneOutline); },
            [](Script& s) { s.f_tapeAdjustToZoneOutline = true; }),
        group(
            36, D("29092014"), 9, [](auto& io, auto& s) { io(s.f_tapeZoneOutlineMargins); },
            [](Script& s) { s.f_tapeZoneOutlineMargins = {}; }),
        group(
            37, D("01092015"), 9, [](auto& io, auto& s) { io(s.f_tapeGlobalOutlineMargin); },
            [](Script& s) { s.f_tapeGlobalOutlineMargin = 0.0f; }),
        group(
            38, D("02062015"), 9,
            [](auto& io, auto& s) {
                // The later rosette settings have entries of their own after this one. A record
                // may therefore hold the position, angles and radius while eccentricity, offset or
                // alignment come from their absent functions.
                io(s.f_tapeRosettePositionSurCourbe);
                io(s.f_tapeRosettePositionSurCourbeMode);
                io(s.f_tapeRosetteAngleIni);
                io(s.f_tapeRosetteAngleFin);
                io(s.f_tapeRosetteRadius);
            },
            [](Script& s) {
                s.f_tapeRosettePositionSurCourbe = 0.5f;
                s.f_tapeRosettePositionSurCourbeMode = 1;
                s.f_tapeRosetteAngleIni = 0.0f;
                // The absent angles run from 0 to a full turn, the same range Reset gives.
                s.f_tapeRosetteAngleFin = kTwoPiSingle;
                s.f_tapeRosetteRadius = 0.1f;
            }),
        group(
            39, D("26042017"), 9, [](auto& io, auto& s) { io(s.f_tapeRosetteExcentricity); },
            [](Script& s) { s.f_tapeRosetteExcentricity = 0.0f; }),
        group(
            40, D("13062019"), 9, [](auto& io, auto& s) { io(s.f_tapeRosetteOffset); },
            [](Script& s) { s.f_tapeRosetteOffset = 0.0f; }),
        group(
            41, D("22022022"), 9, [](auto& io, auto& s) { io(s.f_tapeRosetteAutoAlignOnSailOutline); },
            [](Script& s) { s.f_tapeRosetteAutoAlignOnSailOutline = false; }),
        group(
            42, D("07062015"), 9, [](auto& io, auto& s) { io(s.f_tapeRosetteAutoAdjustDensity); },
            [](Script& s) { s.f_tapeRosetteAutoAdjustDensity = false; }),
        group(
            43, D("16042018"), 9,
            [](auto& io, auto& s) {
                io(s.f_tapeRosetteRayonFctLongueurLatte);
                io(s.f_tapeRosetteLongueurLatteRef);
            },
            [](Script& s) {
                s.f_tapeRosetteRayonFctLongueurLatte = 0.0f;
                s.f_tapeRosetteLongueurLatteRef = 0.0f;
            }),
        group(
            44, D("30062015"), 9,
            [](auto& io, auto& s) {
                // The second position, tapeAttachToPos2, is in the next entry because its gate is
                // later; a record with this group alone gets 1 for it.
                io(s.f_tapeAttachToType);
                io(s.f_tapeAttachToIndex);
                io(s.f_tapeAttachToPos);
            },
            [](Script& s) {
                s.f_tapeAttachToType = -1;
                s.f_tapeAttachToIndex = -1;
                s.f_tapeAttachToPos = 0.0f;
            }),
        group(
            45, D("16072015"), 9, [](auto& io, auto& s) { io(s.f_tapeAttachToPos2); },
            [](Script& s) { s.f_tapeAttachToPos2 = 1.0f; }),
        group(
            46, D("08042018"), 9,
            [](auto& io, auto& s) {
                io(s.f_tapeDegressionRadius);
                io(s.f_tapeDegressionFactor);
            },
            [](Script& s) {
                s.f_tapeDegressionRadius = 0.0f;
                s.f_tapeDegressionFactor = 0.0f;
            }),
        group(
            47, D("10042018"), 9, [](auto& io, auto& s) { io(s.f_tapeDegressionRandomNess); },
            [](Script& s) { s.f_tapeDegressionRandomNess = 0.0f; }),
        group(
            48, D("15042018"), 9,
            [](auto& io, auto& s) {
                io(s.f_tapeLightSkin);
                io(s.f_tapeLightSkinFactor1);
                io(s.f_tapeLightSkinFactor2);
            },
            [](Script& s) {
                s.f_tapeLightSkin = false;
                s.f_tapeLightSkinFactor1 = 0.39f;
                s.f_tapeLightSkinFactor2 = 0.39f;
            }),
        group(
            49, D("26012023"), 9,
            [](auto& io, auto& s) {
                // The ten fields stand behind a single gate, so a record has the whole set or none
                // of it, and the absent function has to name each of them.
                io(s.f_JellyFish);
                io(s.f_JellyfishAttachToType);
                io(s.f_JellyfishAttachToIndex);
                io(s.f_JellyfishAttachToPos);
                io(s.f_JellyfishDiameter);
                io(s.f_JellyfishDiameter2);
                io(s.f_JellyfishLongueurLatteRef);
                io(s.f_JellyfishAngleIni);
                io(s.f_JellyfishAngleFin);
                io(s.f_JellyfishAutoAlignOnSailOutline);
            },
            [](Script& s) {
                s.f_JellyFish = false;
                s.f_JellyfishAttachToType = -1;
                s.f_JellyfishAttachToIndex = -1;
                s.f_JellyfishAttachToPos = 0.0f;
                s.f_JellyfishDiameter = 0.0f;
                s.f_JellyfishDiameter2 = -1.0f;
                s.f_JellyfishLongueurLatteRef = 0.0f;
                s.f_JellyfishAngleIni = 0.0f;
                s.f_JellyfishAngleFin = kTwoPiSingle;
                s.f_JellyfishAutoAlignOnSailOutline = false;
            }),
        group(50, std::nullopt, 0, [](auto& io, auto& s) { transfer_fibre_mix(io, s.f_FibreList); }),
    };
    return groups;
}

// Walks the groups as a record of this stamp holds them: whether each is there, and whether the
// group it is nested in is.
template <class Visit> void walk_groups(const VersionStamp& p_stamp, Visit p_visit) {
    // Indexed by group number up to 50, so a higher number needs a larger array. The flags start
    // false, and a skipped group stays false, which passes absence down: without group 8, group 9
    // is skipped, and then so is what is nested in 9.
    bool present[51] = {};
    for (const Group& g : script_groups()) {
        // The visitor is not called for such a group, so its absent function does not run either.
        // That is how fields inside an absent enclosing group keep their values.
        if (g.inside != 0 && !present[g.inside])
            continue;
        const bool here = !g.gate || p_stamp.IsAfter(*g.gate);
        // Set before the visit and before any later entry asks for it. Of entries that share a
        // number the last one visited decides the flag, which has no effect as long as no group
        // names that number as its enclosing one.
        present[g.number] = here;
        p_visit(g, here);
    }
}

} // namespace

// ---- t_FibreList ----------------------------------------------------------------------------------

void t_FibreList::Reset() {
    f_identMix.clear();
    f_commentMix.clear();
    f_listeFibreName.Clear();
    f_listeFibreDenier.vider();
    f_listeSpaceBetweenFibre.vider();
}

// Reads a mix on its own with the same layout it has inside a script record. Values that the
// version does not cover stay as they are; call Reset first for a clean start.
void t_FibreList::Lire_Stream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    RecordReader reader(p_stream, stamp);
    transfer_fibre_mix(reader, *this);
}

// The version chooses the layout, so saving for an older one drops the identifier, the comment or
// the entire mix. The same version must be given when reading back.
void t_FibreList::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    RecordWriter writer(p_stream, stamp);
    transfer_fibre_mix(writer, *this);
}

float t_FibreList::GetTotalWidthHead() const {
    float total = 0.0f;
    for (float space : f_listeSpaceBetweenFibre)
        total += space;
    return total;
}

// Positions are centred on the head: start at minus half the width and add the spaces before the
// fibre. With spaces of 0.01 and 0.02, the three fibres stand at -0.015, -0.005 and 0.015.
float t_FibreList::GetPosFibreOnHead(int32_t p_idFibre) const {
    float position = -GetTotalWidthHead() / 2.0f;
    // The second test stops at the last space, so an index past the end gives the position of the
    // last fibre; a negative index gives that of the first.
    for (int32_t i = 0; i < p_idFibre && i < f_listeSpaceBetweenFibre.GetCount(); ++i)
        position += f_listeSpaceBetweenFibre.GET_valeur(i);
    return position;
}

// ---- t_ScriptStringSail ---------------------------------------------------------------------------

t_ScriptStringSail::t_ScriptStringSail() {
    Reset();
}

t_ScriptStringSail::~t_ScriptStringSail() = default;

// Starting values for a new script, kept apart from the absent values in the group table: changing
// one here does not alter how older records load, unless that record leaves the field untouched.
// It also sets fields that no group stores, such as f_Active, the f_Output results and
// f_tapeMechProperties, which a load therefore leaves as they were.
void t_ScriptStringSail::Reset() {
    f_Active = true;
    f_StartPointA = {};
    f_StartPointB = {};
    f_EndPointA = {};
    f_EndPointB = {};
    f_liste_RefCurveStringSailScript.vider();
    // The one place where the flat curves are made; it also replaces whatever curves the script
    // held.
    reset_density_curves(*this);
    f_MultiDensityCurvesMode = false;
    f_NbPassesReel = 20;
    f_VariableNbPassesReel.clear();
    f_NbPassesRepresentation = 10;
    f_FiberColor = 0;
    f_FiberName.clear();
    f_FiberDenier = 0.0f;
    f_FiberId = -1;
    f_EquivalentModulusLong = 0.0f;
    f_EquivalentModulusLongTapeFibre1 = 0.0f;
    f_EquivalentModulusLongTapeFibre2 = 0.0f;
    f_NatureTapeFibre1 = "N/A";
    f_NatureTapeFibre2 = "N/A";
    f_ResinWeightRatio = 0.0f;
    // Negative here, whereas a record without head settings loads as 0.
    f_MinimumWidth = -1.0f;
    f_AllowFibreOutsideOutline = false;
    f_Identificateur.clear();
    f_Head_NbFibers = 1;
    f_Head_FixedSpaceBetweenFibers = true;
    f_Head_SpaceBetweenFibers = 0.01f;
    f_IncludePathAtBeginningOfGroup = true;
    f_IncludePathAtEndOfGroup = true;
    f_GeodesikFibrePasses = false;
    f_IsConstructionLine = false;
    f_PlotOnPatches = false;
    f_Scrim = false;
    f_ScrimMode = 0;
    f_UseShapeCurvesLimitedToZoneOutline = false;
    f_OffsetPathOnSailOutline = true;
    reset_webbing(*this);
    f_FibreList.Reset();
    f_JellyFish = false;
    f_JellyfishAttachToType = -1;
    f_JellyfishAttachToIndex = -1;
    f_JellyfishAttachToPos = 0.0f;
    f_JellyfishDiameter = 0.0f;
    f_JellyfishDiameter2 = -1.0f;
    f_JellyfishLongueurLatteRef = 0.0f;
    f_JellyfishAngleIni = 0.0f;
    f_JellyfishAngleFin = kTwoPiSingle;
    f_JellyfishAutoAlignOnSailOutline = false;
    f_tapeScriptMode = -1;
    f_tapeWidth = 0.1f;
    f_tapeEndAngle = 0.09f;
    // The same -1 is set again at the start of a load, since the group holding this field has no
    // absent function.
    f_tapeEndSeuilFlecheDouglasPeucker = -1.0f;
    f_tapeMinLength = 0.1f;
    f_tapeOverlap = 0.0f;
    f_tapeOffset = 0.0f;
    clear_tape_densities(*this);
    f_tapeScarfOverlap = 0.0f;
    f_tapeScarfOffset = 0.0f;
    f_tapeScarfMode = 0;
    f_tapeLayerIndex = 0;
    f_tapeLayerID.clear();
    f_tapeConnexionThreshold = 0.1f;
    f_tapeNbPathMax = -1;
    f_tapeOptimiseCnx = true;
    f_tapeKeepPasses = 0;
    f_tapeAdjustToZoneOutline = true;
    f_tapeZoneOutlineMargins = {};
    f_tapeGlobalOutlineMargin = 0.0f;
    f_tapeRosettePositionSurCourbe = 0.5f;
    f_tapeRosettePositionSurCourbeMode = 1;
    f_tapeRosetteAngleIni = 0.0f;
    f_tapeRosetteAngleFin = kTwoPiSingle;
    f_tapeRosetteRadius = 0.1f;
    f_tapeRosetteExcentricity = 0.0f;
    f_tapeRosetteOffset = 0.0f;
    f_tapeRosetteAutoAlignOnSailOutline = false;
    f_tapeRosetteAutoAdjustDensity = false;
    f_tapeRosetteRayonFctLongueurLatte = 0.0f;
    f_tapeRosetteLongueurLatteRef = 0.0f;
    f_tapeAttachToType = -1;
    f_tapeAttachToIndex = -1;
    f_tapeAttachToPos = 0.0f;
    f_tapeAttachToPos2 = 1.0f;
    f_tapeDegressionRadius = 0.0f;
    f_tapeDegressionFactor = 0.0f;
    f_tapeDegressionRandomNess = 0.0f;
    f_tapeLightSkin = false;
    f_tapeLightSkinFactor1 = 0.39f;
    f_tapeLightSkinFactor2 = 0.39f;
    f_tapeDebug.clear();
    f_OutputTapeQtyCote0Percent = 0;
    f_OutputTapeQtyCote100Percent = 0;
    f_OutputTapePtConvergenceCote0Percent = {};
    f_OutputTapePtConvergenceCote100Percent = {};
    f_scriptVisible3D = true;
    f_tapeMechProperties = {};
}

// Not a full reset: apart from the fields set here, a field changes only if its group is present
// or has an absent function that the walk reaches. Loading into a used script can therefore keep
// some of its values. If a read throws, the script stays partly loaded; the list handles that by
// discarding it.
void t_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    // Fields that older records do not hold start from these values, whatever the script held.
    f_Scrim = false;
    f_ScrimMode = 0;
    // Needed although the webbing groups have absent functions, because those do not run when
    // group 8 is missing and the walk skips everything nested below it.
    reset_webbing(*this);
    f_OffsetPathOnSailOutline = true;
    // Group 6 has no absent function, so an older record would otherwise keep the variable name of
    // the script loaded into.
    f_VariableNbPassesReel.clear();
    f_tapeEndSeuilFlecheDouglasPeucker = -1.0f;
    // Groups 2 and 3 append to these two lists, so they have to be empty before the walk begins.
    f_liste_RefCurveStringSailScript.vider();
    f_densityCurve.vider();

    RecordReader reader(p_stream, stamp);
    // Calls happen in stream order, and an absent group consumes no bytes. Absent functions may
    // use fields read by earlier groups.
    walk_groups(stamp, [&](const Group& g, bool p_present) {
        if (p_present)
            g.read(reader, *this);
        else if (g.absent)
            g.absent(*this);
    });
}

// Groups the stamp does not cover are passed over without a trace in the stream, and their values
// are lost in that copy. The reader finds its way by making the same decisions from the same
// version.
void t_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    RecordWriter writer(p_stream, stamp);
    walk_groups(stamp, [&](const Group& g, bool p_present) {
        if (p_present)
            g.write(writer, *this);
    });
}

// A tape counts as one fibre. Otherwise a stored count of 0 is the sign that the head is described
// by the fibre mix, and the number of names is the answer.
int32_t t_ScriptStringSail::GetNbFibreOnHead() const {
    if (IsTapeScript())
        return 1;
    if (f_Head_NbFibers != 0)
        return f_Head_NbFibers;
    return f_FibreList.f_listeFibreName.GetCount();
}

float t_ScriptStringSail::GetHeadWidth() const {
    if (IsTapeScript())
        return f_tapeWidth;
    if (f_Head_NbFibers == 0)
        return f_FibreList.GetTotalWidthHead();
    // One fibre has no width. For more, the width is the gaps between them: 5 fibres spaced 0.01
    // apart span 4 * 0.01 = 0.04.
    if (f_Head_NbFibers < 2)
        return 0.0f;
    return static_cast<float>(f_Head_NbFibers - 1) * f_Head_SpaceBetweenFibers;
}

// Chooses among tape, mix and even spacing in the same way as GetHeadWidth, so that positions and
// width describe the same head. A tape or a single fibre lies at the centre, 0.
float t_ScriptStringSail::GetPosFibreOnHead(int32_t p_idFibre) const {
    if (IsTapeScript())
        return 0.0f;
    if (f_Head_NbFibers == 0)
        return f_FibreList.GetPosFibreOnHead(p_idFibre);
    if (f_Head_NbFibers <= 1)
        return 0.0f;
    // With 5 fibres 0.01 apart the width is 0.04, so fibre 0 stands at -0.02, fibre 2 at 0 and
    // fibre 4 at 0.02.
    return static_cast<float>(p_idFibre) * f_Head_SpaceBetweenFibers - GetHeadWidth() / 2.0f;
}

// Has no special case for tapes, unlike the other head methods. With a fibre count of its own the
// script returns its fixed spacing, even for one fibre.
float t_ScriptStringSail::GetAverageSpaceBetweenFiberOnHead() const {
    if (f_Head_NbFibers != 0)
        return f_Head_SpaceBetweenFibers;
    const int32_t spaces = f_FibreList.f_listeSpaceBetweenFibre.GetCount();
    // A mix of one fibre has no spaces, so a fixed 0.5 is returned in place of a division by zero.
    if (spaces == 0)
        return 0.5f;
    return f_FibreList.GetTotalWidthHead() / static_cast<float>(spaces);
}

// Gathers the faults before answering, so the user sees them together. It checks the four end
// points and that there is at least one shape curve; it does not look at density, tape or webbing
// settings.
bool t_ScriptStringSail::IsValid(std::string& p_errorMsg) const {
    TStringList faults;
    if (!f_StartPointA.IsValid())
        faults.Add("Invalid starting point 1");
    if (!f_StartPointB.IsValid())
        faults.Add("Invalid starting point 2");
    if (!f_EndPointA.IsValid())
        faults.Add("Invalid ending point 1");
    if (!f_EndPointB.IsValid())
        faults.Add("Invalid ending point 2");
    if (f_liste_RefCurveStringSailScript.GetCount() == 0)
        faults.Add("Invalid shape curves");
    // Whatever text the caller passed in is replaced, and a valid script leaves it empty. The
    // separator goes between faults, so two faults give two lines with no line break at the end.
    p_errorMsg.clear();
    for (int i = 0; i < faults.GetCount(); ++i) {
        if (i > 0)
            p_errorMsg += "\r\n";
        p_errorMsg += faults[i];
    }
    return faults.GetCount() == 0;
}

// Reports the two fields that a variable may drive, with their current values. RenameVariable and
// UpdateVariables handle the same pair, so another such field has to be added to all three.
void t_ScriptStringSail::FillVariableList(const t_VariableTables& p_tables,
                                          const std::string& p_reference) const {
    const auto add = [&](const std::string& p_variable, const char* p_suffix, t_TypeMesure p_type,
                         float p_value, t_Unite p_unit) {
        // A blank name, or one of spaces alone, means the field holds a plain number and there is
        // nothing to register.
        if (trim_view(p_variable).empty())
            return;
        AddVariableReference(p_variable, "", p_type, p_value, p_unit, false, p_tables,
                             p_reference + p_suffix);
    };
    // The suffix added to the caller's reference tells the two entries of one script apart. The
    // pass count has no unit and the width is given in metres.
    add(f_VariableNbPassesReel, "_PassNumber", TM_SANSUNITE, static_cast<float>(f_NbPassesReel), TU_NOUNIT);
    add(f_VariableLargeurSangle, "_WebbingWidth", TM_LONGUEUR, f_LargeurSangle, TU_M);
}

void t_ScriptStringSail::UpdateVariables(const TStringList& p_variableList,
                                         const t_liste_reels& p_variableValues,
                                         const TStringList& p_variableValuesText,
                                         const t_liste_Boolean& p_variableNeedRecalc, bool& p_needRecalc,
                                         const TStringList* p_listeVarsUnChecked) {
    std::string text;
    float value = 0.0f;
    if (GetVariableReferenceValue(f_VariableNbPassesReel, p_variableList, p_variableValues,
                                  p_listeVarsUnChecked, p_needRecalc, text, value, p_variableNeedRecalc,
                                  p_variableValuesText)) {
        // The variable holds a real number, which may have no usable count. In that case both pass
        // counts keep their values.
        if (const std::optional<int32_t> passes = CountFromVariableValue(static_cast<double>(value))) {
            // One variable drives both counts, so the number of passes shown follows the real
            // number and the separate starting value of 10 is lost.
            f_NbPassesReel = *passes;
            f_NbPassesRepresentation = *passes;
        }
    }
    // Reuses text and value from the first lookup; value is read only after a successful lookup,
    // so the pass count cannot end up as a width.
    if (GetVariableReferenceValue(f_VariableLargeurSangle, p_variableList, p_variableValues,
                                  p_listeVarsUnChecked, p_needRecalc, text, value, p_variableNeedRecalc,
                                  p_variableValuesText))
        f_LargeurSangle = value;
}

void t_ScriptStringSail::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    std::string renamed;
    // The new text is built in a separate string and then copied back, so the field is not read
    // and written at once.
    RenameVariableInReference(f_VariableNbPassesReel, p_oldName, p_newName, renamed);
    f_VariableNbPassesReel = renamed;
    RenameVariableInReference(f_VariableLargeurSangle, p_oldName, p_newName, renamed);
    f_VariableLargeurSangle = renamed;
}

// ---- t_liste_ScriptStringSail ---------------------------------------------------------------------

t_liste_ScriptStringSail::~t_liste_ScriptStringSail() {
    vider();
}

// Throws for an index outside the list, unlike the catalogue's get_element, which returns null.
// The pointer stays valid only as long as the script itself; in an owning list that ends with
// removal or vider.
t_ScriptStringSail* t_liste_ScriptStringSail::get_ScriptStringSail(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    return f_scripts[static_cast<size_t>(p_indice)].script;
}

// For lists that own their scripts; the other overload is for lists that only refer to them. The
// contract keeps the two kinds from mixing in one list.
void t_liste_ScriptStringSail::ajouter(std::unique_ptr<t_ScriptStringSail> p_script) {
    TV_EXPECTS(GetOwnsScripts());
    // Taken before the move, which leaves p_script empty. Each entry keeps this plain pointer for
    // access, whether or not it owns the script.
    t_ScriptStringSail* script = p_script.get();
    f_scripts.push_back({script, std::move(p_script)});
}

void t_liste_ScriptStringSail::ajouter(t_ScriptStringSail* p_script) {
    TV_EXPECTS(!GetOwnsScripts());
    // The empty owner means that removing the entry does not destroy the script, which stays with
    // whoever made it.
    f_scripts.push_back({p_script, nullptr});
}

void t_liste_ScriptStringSail::SupprimerScript(int32_t p_indice) {
    if (p_indice < 0 || p_indice >= GetCount())
        throw EListError::IndexOutOfBounds(p_indice);
    // Destroys the script if the list owns it. Later scripts move down by one, so a loop that
    // removes by index should run from the end.
    f_scripts.erase(f_scripts.begin() + p_indice);
}

// Removes from the back, so owned scripts are destroyed last to first. Scripts the list merely
// refers to are untouched.
void t_liste_ScriptStringSail::vider() {
    while (!f_scripts.empty())
        f_scripts.pop_back();
}

// Hands the owned scripts to the caller and empties the list. They come out in reverse: a list of
// A, B, C returns C, B, A. Entries without ownership are dropped and do not appear in the result.
std::vector<std::unique_ptr<t_ScriptStringSail>> t_liste_ScriptStringSail::viderSansDetruire() {
    std::vector<std::unique_ptr<t_ScriptStringSail>> handed;
    while (!f_scripts.empty()) {
        if (f_scripts.back().owned)
            handed.push_back(std::move(f_scripts.back().owned));
        f_scripts.pop_back();
    }
    return handed;
}

void t_liste_ScriptStringSail::Lire_Stream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    // Such a stream has no script list at all, not even a count. Nothing is read, and the list
    // keeps what it held.
    if (!stamp.IsAfter(kFirstScriptListDate))
        return;
    // Loaded scripts are created here and need an owner, so a list that only refers to scripts
    // cannot be loaded.
    TV_EXPECTS(GetOwnsScripts());
    vider();
    try {
        const int32_t n = p_stream.ReadInt32();
        // Checked before any script is made, so a damaged count fails at once: 1000 scripts need
        // at least 64000 bytes. A zero or negative count skips the check and the loop and leaves
        // the list empty.
        if (n > 0)
            p_stream.CheckCount(n, kMinScriptBytes);
        for (int32_t i = 0; i < n; ++i) {
            auto script = std::make_unique<t_ScriptStringSail>();
            script->Lire_Stream(p_stream, p_version);
            ajouter(std::move(script));
        }
    } catch (...) {
        // A record has no length or end mark, so after a failure the following scripts cannot be
        // found. The list is left empty, not half filled, and the caller still gets the error. The
        // earlier content is already gone by then.
        vider();
        throw;
    }
}

void t_liste_ScriptStringSail::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    // The same test as in Lire_Stream. Writing even a zero count for such a version would put 4
    // bytes in the stream that the reader does not expect.
    if (!stamp.IsAfter(kFirstScriptListDate))
        return;
    p_stream.WriteInt32(GetCount());
    for (const Entry& entry : f_scripts)
        entry.script->ecrire_sur_stream(p_stream, p_version);
}

// ---- the fibre catalogue ----------------------------------------------------------------------------

std::string t_itemCatalogueFibre::RetourneLigneCombo() const {
    // The four values are shown together or not at all: if one exceeds this limit the others are
    // added too, even when they are zero. Otherwise the line is just the fibre name.
    constexpr float kShownAbove = 0.001f;
    std::string line = f_FibreName;
    if (f_Density > kShownAbove || f_Modulus1 > kShownAbove || f_Modulus2 > kShownAbove ||
        f_Tenacity > kShownAbove) {
        line += " ";
        const std::pair<float, const char*> values[] = {
            {f_Density, "gr/cm3 "}, {f_Modulus1, "gr/den "}, {f_Modulus2, "Gpa "}, {f_Tenacity, "grF/den "}};
        for (const auto& [value, unit] : values)
            line += " - " + format_number(1, true, 0, value, 0.0f, 0.0f, false, false) + unit;
    }
    return line;
}

// An index outside the catalogue gives null, so callers have to test the result.
t_itemCatalogueFibre* t_CatalogueFibre::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return Items(p_indice);
}

// An index outside the catalogue is ignored, without an error.
void t_CatalogueFibre::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        Delete(p_indice);
}

// Rebuilds the lines on each call, in catalogue order, so the index of a line is also the index of
// its fibre. The returned reference is to a member, and the next call replaces its content.
TStringList& t_CatalogueFibre::GetListeFibreAffichage() {
    f_listeFibreAffichage.Clear();
    for (int32_t i = 0; i < GetCount(); ++i)
        f_listeFibreAffichage.Add(Items(i)->RetourneLigneCombo());
    return f_listeFibreAffichage;
}

// Takes the number after the first bar, with spaces around it ignored: "Tape | 4" gives 4. Without
// a bar, or when the rest is not a plain integer, as in "Tape | x", the result is -1.
int32_t GetTapeLayerNumber(std::string_view p_text) {
    const std::string_view text = trim_view(p_text);
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return -1;
    const std::string_view number = trim_view(text.substr(bar + 1));
    int32_t value = 0;
    return read_plain_integer(number, value) ? value : -1;
}

} // namespace tv
