// String-sail scripts: defaults, the record by stamp (hand-laid and round trips), damaged
// records, the head geometry, validity, formula links, the lists and the fibre catalogue.
#include "seams/script_string_sail.h"

#include "curves/polygone_2d.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "seams/variable_references.h"
#include "support/byte_builder.h"
#include "support/stamps.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;
using Script = t_ScriptStringSail;
using List = t_liste_ScriptStringSail;

// Serialises a script under a given stamp and returns the raw bytes, so tests can compare two
// records with == or measure them. Two scripts that differ in fields the stamp leaves out give
// equal strings.
std::string written(const Script& p_script, const char* p_stamp) {
    TMemoryStream s;
    p_script.ecrire_sur_stream(s, stamp_of(p_stamp));
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

// Reads a record and checks that it took every byte.
std::unique_ptr<Script> read_whole(const std::string& p_bytes, const char* p_stamp) {
    // The check on the end position is what ties the reader to the writer: a field skipped under
    // some stamp leaves bytes over and shows up here. It is an EXPECT, so the script is still
    // returned and the caller's own checks run too.
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // Writing leaves the position at the end, so without this rewind the reader would start where
    // there is nothing left to read.
    s.SetPosition(0);
    auto script = std::make_unique<Script>();
    script->Lire_Stream(s, stamp_of(p_stamp));
    EXPECT_EQ(s.GetPosition(), s.GetSize()) << p_stamp;
    return script;
}

// Builds a polygon owned by the caller, ready to be moved into a list of density curves. An empty
// vector gives a polygon without points, which fill_distinct uses to cover a stored point count of
// 0.
std::unique_ptr<t_polygone_2d> curve_of(std::vector<t_vect2> p_points) {
    auto curve = std::make_unique<t_polygone_2d>();
    for (const t_vect2& p : p_points)
        curve->Ajouter(p);
    return curve;
}

// These starting values matter beyond new scripts: a record of an older stamp lacks the later
// fields, and several of them then show what is pinned here, for instance the webbing width of
// 0.02.
TEST(ScriptStringSail, NewScriptHasTheStartingValues) {
    const Script s;
    EXPECT_TRUE(s.f_Active);
    EXPECT_EQ(s.f_StartPointA.RefObjetType, -1);
    EXPECT_EQ(s.f_liste_RefCurveStringSailScript.GetCount(), 0);
    ASSERT_EQ(s.f_densityCurve.GetCount(), 2);
    EXPECT_EQ(s.f_densityCurve.get_element(0), (t_vect2{0.0f, 1.0f}));
    ASSERT_EQ(s.f_densityCurves.GetCount(), 3);
    EXPECT_EQ(s.f_densityCurves.get_element(2)->get_element(1), (t_vect2{1.0f, 1.0f}));
    // One position for each of the three density curves, spread from 0 to 1. The two lists run in
    // parallel, so a change to the number of starting curves has to change both.
    EXPECT_EQ(s.f_densityCurvesPos.Elements(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(s.f_NbPassesReel, 20);
    EXPECT_EQ(s.f_NbPassesRepresentation, 10);
    EXPECT_EQ(s.f_FiberId, -1);
    EXPECT_EQ(s.f_NatureTapeFibre2, "N/A");
    EXPECT_EQ(s.f_MinimumWidth, -1.0f);
    EXPECT_FALSE(s.f_AllowFibreOutsideOutline);
    EXPECT_EQ(s.f_Head_SpaceBetweenFibers, 0.01f);
    EXPECT_EQ(s.f_LargeurSangle, 0.02f);
    EXPECT_EQ(s.f_QteExportSangle, 2);
    EXPECT_EQ(s.f_JellyfishDiameter2, -1.0f);
    EXPECT_EQ(s.f_JellyfishAngleFin, 6.2831855f);
    EXPECT_EQ(s.f_tapeRosetteAngleFin, 6.2831855f);
    EXPECT_EQ(s.f_tapeScriptMode, -1);
    EXPECT_EQ(s.f_tapeEndAngle, 0.09f);
    EXPECT_EQ(s.f_tapeLightSkinFactor2, 0.39f);
    EXPECT_EQ(s.f_tapeAttachToPos2, 1.0f);
    EXPECT_TRUE(s.f_scriptVisible3D);

    Script r;
    // Two output fields are set because Reset treats them differently: the tape quantity goes back
    // to 0, while the total pass length keeps its 12.
    r.f_Output_TotalPassLength = 12.0f;
    r.f_OutputTapeQtyCote0Percent = 3;
    r.f_NbPassesReel = 3;
    // Emptying the list first shows that Reset builds the three starting curves again and doesn't
    // merely restore simple fields.
    r.f_densityCurves.vider();
    r.Reset();
    EXPECT_EQ(r.f_NbPassesReel, 20);
    EXPECT_EQ(r.f_densityCurves.GetCount(), 3);
    EXPECT_EQ(r.f_OutputTapeQtyCote0Percent, 0);
    EXPECT_EQ(r.f_Output_TotalPassLength, 12.0f) << "result fields are left alone";
}

// The stamps read as day, month, year, and each size is that of a new script's record. The
// smallest adds up as 48 bytes for four points of three integers, 4 for an empty curve count, 4 +
// 16 for two density points and 8 for the two pass counts: 80. The next is 264 longer: a colour
// (4), a name (256 even when empty) and an identifier (4).
TEST(ScriptStringSail, RecordLengthByStamp) {
    const struct {
        const char* stamp;
        size_t bytes;
    } cases[] = {
        {"24052004", 80},   {"25052004", 344},  {"03082005", 613},  {"17012007", 619},  {"29082008", 879},
        {"26082010", 1207}, {"13022014", 1222}, {"13052015", 2069}, {"07022024", 2976}, {"03052024", 2980},
    };
    const Script plain;
    Script curved;
    // One shape curve is the sole difference from the plain script, so subtracting the two record
    // lengths gives the size of a single stored curve.
    curved.f_liste_RefCurveStringSailScript.ajouter({1, 2, 0.5f, 0.5f, 1, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const std::string bytes = written(plain, c.stamp);
        EXPECT_EQ(bytes.size(), c.bytes);
        read_whole(bytes, c.stamp);
        const std::string withCurve = written(curved, c.stamp);
        // The text from the fifth character on is the year, compared as a string, which works
        // because each year has four digits. A curve takes 8 bytes in the older records and 24 in
        // the newer ones, the six 4-byte fields that distinct_record lays out. No stamp in the
        // table falls in 2011 itself, where this comparison would be too coarse.
        EXPECT_EQ(withCurve.size() - bytes.size(), std::string_view(c.stamp).substr(4) > "2011" ? 24u : 8u);
        EXPECT_EQ(read_whole(withCurve, c.stamp)->f_liste_RefCurveStringSailScript.GetCount(), 1);
    }
    // The curve format changes between these two consecutive days, so the pair pins the exact day
    // that the year comparison in the loop can't.
    EXPECT_EQ(written(curved, "03082011").size() - written(plain, "03082011").size(), 8u);
    EXPECT_EQ(written(curved, "04082011").size() - written(plain, "04082011").size(), 24u);
}

// A record of 03052024 laid out by hand, every stored field with a value of its own.
ByteBuilder distinct_record() {
    // The order of the calls is the file format. Values are distinct wherever the type allows, so
    // that two fields swapped in the writer or reader change the bytes. fill_distinct sets the
    // same values by field name, and the two must be changed together.
    ByteBuilder b;
    for (int32_t v = 1; v <= 12; ++v) // four points
        b.i32(v);
    // A count comes first, then six fields for each curve. Reals and integers are both 4 bytes
    // wide, so a wrong order would keep the length and show in the values alone.
    b.i32(2).i32(0).i32(1).single(0.1f).single(0.2f).i32(0).i32(1); // shape curves
    b.i32(1).i32(2).single(0.3f).single(0.4f).i32(1).i32(0);
    b.i32(3).single(0.0f).single(1.0f).single(0.5f).single(2.0f).single(1.0f).single(1.0f); // density
    // Each curve is stored as its point count, its points, then its position: the first has 2
    // points, (0, 1) and (1, 3), and position 0.1. The third has no points but still carries its
    // position, 0.9.
    b.i32(3);                                                                               // density curves
    b.i32(2).single(0.0f).single(1.0f).single(1.0f).single(3.0f).single(0.1f);
    b.i32(1).single(0.5f).single(2.0f).single(0.6f);
    b.i32(0).single(0.9f);
    b.boolean(true);
    // The variable name sits between the two pass counts. In the 80-byte record of 24052004 there
    // is no such name and the counts follow one another directly.
    b.i32(33).short_string("Passes").i32(17);
    b.i32(0x00336699).short_string("Aramid").i32(42);                                            // group 8
    b.single(0.25f).short_string("S-7").i32(3).boolean(false).single(0.015f);                    // group 9
    b.boolean(false).boolean(false).single(1500.0f);                                             // group 10
    b.boolean(true).boolean(true).boolean(true).boolean(true).boolean(true);                     // 11 to 15
    b.single(110.0f).single(120.0f).single(130.0f);                                              // 16, 17
    b.short_string("Carbon").short_string("Glass").single(0.35f);                                // 18, 19
    b.boolean(true).i32(1).boolean(false);                                                       // 20 to 22
    b.boolean(true).short_string("Webbing").boolean(true);                                       // 23 to 25
    b.single(0.05f).short_string("W_width").i32(4).i32(2);                                       // 26 to 28
    b.i32(3).single(0.2f).single(0.12f).single(0.004f).single(0.3f).single(0.01f).single(0.02f); // 29
    // Each tape density is stored whole before the next: position, mode, number of values, values.
    // So 0.25, 1, 2, 1.5, 2.5 is the first and 0.75, 2, 0 the second, although the script keeps
    // them in three parallel lists.
    b.i32(2).single(0.25f).i32(1).i32(2).single(1.5f).single(2.5f).single(0.75f).i32(2).i32(0);
    b.single(0.11f).single(0.12f).i32(2).i32(5);                                        // 30
    b.short_string("Layer|3").single(0.2f).i32(9).boolean(false).i32(4).boolean(false); // 31 to 35
    b.single(0.01f).single(0.02f).single(0.03f).single(0.04f).single(0.05f);            // 36, 37
    b.single(0.4f).i32(2).single(0.1f).single(3.0f).single(0.2f);                       // 38
    b.single(0.3f).single(0.06f).boolean(true).boolean(true);                           // 39 to 42
    b.single(0.7f).single(1.8f).i32(1).i32(2).single(0.45f).single(0.8f);               // 43 to 45
    b.single(0.9f).single(1.1f).single(0.15f).boolean(true).single(0.5f).single(0.6f);  // 46 to 48
    b.boolean(true).i32(0).i32(3).single(0.35f).single(0.4f).single(0.45f).single(2.2f).single(0.3f);
    b.single(5.5f).boolean(true);                               // 49
    b.short_string("MixA").short_string("three fibres").i32(3); // the mix
    b.short_string("F1").single(800.0f).single(0.01f);
    b.short_string("F2").single(900.0f).single(0.02f);
    // The last fibre has a denier but no space after it: spaces lie between neighbours, so three
    // fibres have two. A reader that expected a third space would run past the end of the record.
    b.short_string("F3").single(1000.0f);
    return b;
}

// Expects a new script. Apart from the density lists, which are emptied here, the lists are simply
// appended to, so a second call on the same script would give four shape curves instead of two.
void fill_distinct(Script& s) {
    s.f_StartPointA = {1, 2, 3};
    s.f_StartPointB = {4, 5, 6};
    s.f_EndPointA = {7, 8, 9};
    s.f_EndPointB = {10, 11, 12};
    s.f_liste_RefCurveStringSailScript.ajouter({0, 1, 0.1f, 0.2f, 0, 1});
    s.f_liste_RefCurveStringSailScript.ajouter({1, 2, 0.3f, 0.4f, 1, 0});
    // A new script already holds two density points, and three density curves with their
    // positions, so these lists have to be emptied before the test values go in.
    s.f_densityCurve.vider();
    for (t_vect2 p : {t_vect2{0.0f, 1.0f}, t_vect2{0.5f, 2.0f}, t_vect2{1.0f, 1.0f}})
        s.f_densityCurve.Ajouter(p);
    s.f_densityCurves.vider();
    s.f_densityCurves.Ajouter(curve_of({{0.0f, 1.0f}, {1.0f, 3.0f}}));
    s.f_densityCurves.Ajouter(curve_of({{0.5f, 2.0f}}));
    s.f_densityCurves.Ajouter(curve_of({}));
    s.f_densityCurvesPos.vider();
    for (float p : {0.1f, 0.6f, 0.9f})
        s.f_densityCurvesPos.Ajouter(p);
    s.f_MultiDensityCurvesMode = true;
    s.f_NbPassesReel = 33;
    s.f_VariableNbPassesReel = "Passes";
    s.f_NbPassesRepresentation = 17;
    s.f_FiberColor = 0x00336699;
    s.f_FiberName = "Aramid";
    s.f_FiberId = 42;
    s.f_MinimumWidth = 0.25f;
    s.f_Identificateur = "S-7";
    s.f_Head_NbFibers = 3;
    s.f_Head_FixedSpaceBetweenFibers = false;
    s.f_Head_SpaceBetweenFibers = 0.015f;
    s.f_IncludePathAtBeginningOfGroup = false;
    s.f_IncludePathAtEndOfGroup = false;
    s.f_FiberDenier = 1500.0f;
    s.f_GeodesikFibrePasses = true;
    s.f_AllowFibreOutsideOutline = true;
    s.f_IsConstructionLine = true;
    s.f_PlotOnPatches = true;
    s.f_UseShapeCurvesLimitedToZoneOutline = true;
    s.f_EquivalentModulusLong = 110.0f;
    s.f_EquivalentModulusLongTapeFibre1 = 120.0f;
    s.f_EquivalentModulusLongTapeFibre2 = 130.0f;
    s.f_NatureTapeFibre1 = "Carbon";
    s.f_NatureTapeFibre2 = "Glass";
    s.f_ResinWeightRatio = 0.35f;
    s.f_Scrim = true;
    s.f_ScrimMode = 1;
    s.f_OffsetPathOnSailOutline = false;
    s.f_IsScriptSangles = true;
    s.f_SanglesGroupeTissu = "Webbing";
    s.f_SanglesSurCoutures = true;
    s.f_LargeurSangle = 0.05f;
    s.f_VariableLargeurSangle = "W_width";
    s.f_QteExportSangle = 4;
    s.f_ModeOddEven = 2;
    s.f_tapeScriptMode = 3;
    s.f_tapeWidth = 0.2f;
    s.f_tapeEndAngle = 0.12f;
    s.f_tapeEndSeuilFlecheDouglasPeucker = 0.004f;
    s.f_tapeMinLength = 0.3f;
    s.f_tapeOverlap = 0.01f;
    s.f_tapeOffset = 0.02f;
    s.f_tapeDensitiesPos.Ajouter(0.25f);
    s.f_tapeDensitiesPos.Ajouter(0.75f);
    s.f_tapeDensitiesMode.ajouter(1);
    s.f_tapeDensitiesMode.ajouter(2);
    auto densities = std::make_unique<t_liste_reels>();
    densities->Ajouter(1.5f);
    densities->Ajouter(2.5f);
    s.f_tapeDensities.ajouter(std::move(densities));
    // The second density has an empty list of values, which must still be present so that the
    // three tape density lists keep the same length.
    s.f_tapeDensities.ajouter(std::make_unique<t_liste_reels>());
    s.f_tapeScarfOverlap = 0.11f;
    s.f_tapeScarfOffset = 0.12f;
    s.f_tapeScarfMode = 2;
    s.f_tapeLayerIndex = 5;
    s.f_tapeLayerID = "Layer|3";
    s.f_tapeConnexionThreshold = 0.2f;
    s.f_tapeNbPathMax = 9;
    s.f_tapeOptimiseCnx = false;
    s.f_tapeKeepPasses = 4;
    s.f_tapeAdjustToZoneOutline = false;
    s.f_tapeZoneOutlineMargins = {0.01f, 0.02f, 0.03f, 0.04f};
    s.f_tapeGlobalOutlineMargin = 0.05f;
    s.f_tapeRosettePositionSurCourbe = 0.4f;
    s.f_tapeRosettePositionSurCourbeMode = 2;
    s.f_tapeRosetteAngleIni = 0.1f;
    s.f_tapeRosetteAngleFin = 3.0f;
    s.f_tapeRosetteRadius = 0.2f;
    s.f_tapeRosetteExcentricity = 0.3f;
    s.f_tapeRosetteOffset = 0.06f;
    s.f_tapeRosetteAutoAlignOnSailOutline = true;
    s.f_tapeRosetteAutoAdjustDensity = true;
    s.f_tapeRosetteRayonFctLongueurLatte = 0.7f;
    s.f_tapeRosetteLongueurLatteRef = 1.8f;
    s.f_tapeAttachToType = 1;
    s.f_tapeAttachToIndex = 2;
    s.f_tapeAttachToPos = 0.45f;
    s.f_tapeAttachToPos2 = 0.8f;
    s.f_tapeDegressionRadius = 0.9f;
    s.f_tapeDegressionFactor = 1.1f;
    s.f_tapeDegressionRandomNess = 0.15f;
    s.f_tapeLightSkin = true;
    s.f_tapeLightSkinFactor1 = 0.5f;
    s.f_tapeLightSkinFactor2 = 0.6f;
    s.f_JellyFish = true;
    s.f_JellyfishAttachToType = 0;
    s.f_JellyfishAttachToIndex = 3;
    s.f_JellyfishAttachToPos = 0.35f;
    s.f_JellyfishDiameter = 0.4f;
    s.f_JellyfishDiameter2 = 0.45f;
    s.f_JellyfishLongueurLatteRef = 2.2f;
    s.f_JellyfishAngleIni = 0.3f;
    s.f_JellyfishAngleFin = 5.5f;
    s.f_JellyfishAutoAlignOnSailOutline = true;
    t_FibreList& mix = s.f_FibreList;
    mix.f_identMix = "MixA";
    mix.f_commentMix = "three fibres";
    for (const char* name : {"F1", "F2", "F3"})
        mix.f_listeFibreName.Add(name);
    for (float d : {800.0f, 900.0f, 1000.0f})
        mix.f_listeFibreDenier.Ajouter(d);
    // One space fewer than there are names and deniers, matching the hand-laid record, where the
    // third fibre ends with its denier.
    mix.f_listeSpaceBetweenFibre.Ajouter(0.01f);
    mix.f_listeSpaceBetweenFibre.Ajouter(0.02f);
    // Not stored.
    s.f_Active = false;
    // This and the next values differ from those of a new script, so a field written by mistake
    // would lengthen the record and a field read by mistake would fail the checks on the script
    // read back.
    s.f_scriptVisible3D = false;
    s.f_tapeDebug = "trace";
    s.f_tapeMechProperties[4] = 7.0f;
    s.f_Output_TotalFibreLength = 99.0f;
    s.f_OutputTapeQtyCote100Percent = 8;
}

TEST(ScriptStringSail, HandLaidRecordWrittenAndReadBack) {
    const std::string expected = distinct_record().str();
    Script filled;
    fill_distinct(filled);
    // Comparing with bytes laid by hand catches what a round trip can't: if writer and reader
    // swapped the same two fields, the round trip would still succeed.
    EXPECT_EQ(written(filled, "03052024"), expected);

    const auto read = read_whole(expected, "03052024");
    // Once the writer is known to match the hand-laid bytes, writing the script back checks the
    // stored fields in one comparison. The checks that follow look at a few of them directly.
    EXPECT_EQ(written(*read, "03052024"), expected) << "every stored field came back";
    EXPECT_EQ(read->f_densityCurvesPos.Elements(), (std::vector<float>{0.1f, 0.6f, 0.9f}));
    EXPECT_EQ(read->f_tapeDensities.get_liste_reels(0)->Elements(), (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(test::lines_of(read->f_FibreList.f_listeFibreName),
              (std::vector<std::string>{"F1", "F2", "F3"}));
    EXPECT_EQ(read->f_liste_RefCurveStringSailScript.get_RefCurve(1).CurveExtEnd, 0.4f);
    EXPECT_EQ(read->f_FiberColor, 0x00336699u);
    // Not stored: as a new script has them.
    EXPECT_TRUE(read->f_Active);
    EXPECT_TRUE(read->f_scriptVisible3D);
    EXPECT_EQ(read->f_tapeDebug, "");
    EXPECT_EQ(read->f_tapeMechProperties, t_vect10{});
    EXPECT_EQ(read->f_Output_TotalFibreLength, 0.0f);
    EXPECT_EQ(read->f_OutputTapeQtyCote100Percent, 0);

    // Reading over a script that held other lists replaces them.
    Script again;
    // This script starts with the same lists as the record. If reading appended instead of
    // replacing, there would be four shape curves and the bytes written afterwards would differ.
    fill_distinct(again);
    TMemoryStream s;
    s.WriteBuffer(expected.data(), static_cast<int64_t>(expected.size()));
    s.SetPosition(0);
    again.Lire_Stream(s, stamp_of("03052024"));
    EXPECT_EQ(written(again, "03052024"), expected);
}

TEST(ScriptStringSail, OlderRecordsGiveTheValuesOfTheirTime) {
    Script source;
    fill_distinct(source);

    // Without the fibre settings the fields keep what they held, however they were set.
    Script kept;
    // Neither value is the one in the source script (0.25 and 0.2), so finding them unchanged
    // after the read shows that they came neither from the record nor from a default.
    kept.f_MinimumWidth = 4.0f;
    kept.f_tapeWidth = 0.7f;
    TMemoryStream old;
    source.ecrire_sur_stream(old, stamp_of("24052004"));
    old.SetPosition(0);
    kept.Lire_Stream(old, stamp_of("24052004"));
    EXPECT_EQ(kept.f_MinimumWidth, 4.0f);
    EXPECT_EQ(kept.f_tapeWidth, 0.7f);
    EXPECT_EQ(kept.f_FiberName, "") << "group 8 is absent too";
    EXPECT_EQ(kept.f_NbPassesReel, 33);

    // Without the head settings: the values scripts had before them.
    const auto head = read_whole(written(source, "25052004"), "25052004");
    EXPECT_EQ(head->f_FiberName, "Aramid");
    EXPECT_EQ(head->f_MinimumWidth, 0.0f);
    EXPECT_EQ(head->f_Head_SpaceBetweenFibers, 0.0f);
    EXPECT_EQ(head->f_Head_NbFibers, 1);
    EXPECT_TRUE(head->f_AllowFibreOutsideOutline);
    EXPECT_EQ(head->f_NatureTapeFibre1, "N/A");
    EXPECT_EQ(head->f_LargeurSangle, 0.02f) << "webbing fields at their starting values";
    EXPECT_EQ(head->f_tapeWidth, 0.1f);

    // The source has every one of these flags set, so a false construction flag means that this
    // stamp doesn't store it. The mix is stored in part: its three fibre names are there but its
    // comment is not.
    const auto b = read_whole(written(source, "25012009"), "25012009");
    EXPECT_TRUE(b->f_AllowFibreOutsideOutline);
    EXPECT_TRUE(b->f_GeodesikFibrePasses);
    EXPECT_EQ(b->f_FiberDenier, 1500.0f);
    EXPECT_FALSE(b->f_IsConstructionLine);
    EXPECT_EQ(b->f_FibreList.f_commentMix, "") << "its own gate is later";
    EXPECT_EQ(b->f_FibreList.f_listeFibreName.GetCount(), 3);

    // A spacing of 0.07 is neither the source's webbing width (0.05) nor the starting one (0.02),
    // so the width read back can only have come from the head spacing.
    source.f_Head_SpaceBetweenFibers = 0.07f;
    const auto w = read_whole(written(source, "12052015"), "12052015");
    EXPECT_TRUE(w->f_IsScriptSangles);
    EXPECT_EQ(w->f_SanglesGroupeTissu, "Webbing");
    EXPECT_TRUE(w->f_SanglesSurCoutures);
    EXPECT_EQ(w->f_LargeurSangle, 0.07f) << "the width is the head spacing";
    EXPECT_EQ(w->f_VariableLargeurSangle, "");
    EXPECT_EQ(w->f_tapeEndSeuilFlecheDouglasPeucker, 0.004f);

    // The source holds 0.004 here, and the record of 12052015 still brought it back. This earlier
    // one doesn't store it, so the reader gives -1, while the other tape fields are present.
    const auto t = read_whole(written(source, "23042015"), "23042015");
    EXPECT_EQ(t->f_tapeEndSeuilFlecheDouglasPeucker, -1.0f);
    EXPECT_EQ(t->f_tapeMinLength, 0.3f);
    EXPECT_EQ(t->f_tapeDensitiesPos.GetCount(), 2);
}

// With n curves the position of curve i is i / (n - 1): five curves give steps of 0.25. A single
// curve has to be handled apart, since that formula would divide by zero; it goes to 0.
TEST(ScriptStringSail, DensityCurvesWithoutStoredPositionsAreSpreadEvenly) {
    const struct {
        int curves;
        std::vector<float> positions;
    } cases[] = {
        {1, {0.0f}}, {2, {0.0f, 1.0f}}, {3, {0.0f, 0.5f, 1.0f}}, {5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curves);
        Script s;
        s.f_densityCurves.vider();
        s.f_densityCurvesPos.vider();
        for (int i = 0; i < c.curves; ++i) {
            s.f_densityCurves.Ajouter(curve_of({{0.0f, 1.0f + static_cast<float>(i)}}));
            // The same 0.3 is given to every curve, a value absent from the expected lists, so a
            // position taken from the source would be noticed.
            s.f_densityCurvesPos.Ajouter(0.3f);
        }
        const auto read = read_whole(written(s, "01012012"), "01012012");
        EXPECT_EQ(read->f_densityCurvesPos.Elements(), c.positions);
        EXPECT_EQ(read->f_densityCurves.GetCount(), c.curves);
    }
    // Before the several-curves mode the three starting curves stay.
    Script s;
    // The source is emptied so that the three curves found afterwards can't have come from it:
    // they are those the freshly made script started with, left alone because this stamp stores no
    // curve list.
    s.f_densityCurves.vider();
    const auto old = read_whole(written(s, "25082010"), "25082010");
    EXPECT_EQ(old->f_densityCurves.GetCount(), 3);
}

TEST(ScriptStringSail, DamagedRecordsAreReadErrors) {
    Script source;
    fill_distinct(source);
    const std::string whole = written(source, "03052024");
    // Cuts inside the points, the shape curves, the head settings, the tape densities, the mix.
    for (size_t cut : {size_t{10}, size_t{60}, size_t{500}, size_t{1700}, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        TMemoryStream s;
        s.WriteBuffer(whole.data(), static_cast<int64_t>(cut));
        s.SetPosition(0);
        Script target;
        // Each cut gets a new stream and a new script. The last one drops a single byte, from the
        // denier that closes the record, so even the final field must be checked for its full
        // length.
        EXPECT_THROW(target.Lire_Stream(s, stamp_of("03052024")), EReadError);
    }

    // Lays a complete record of 24052004 except for the list elements: the counts are there, but
    // no curve or point follows. Any positive count therefore asks for more than the bytes that
    // remain.
    const auto counted = [](int32_t p_shapeCurves, int32_t p_densityPoints) {
        ByteBuilder b;
        for (int i = 0; i < 12; ++i)
            b.i32(-1);
        b.i32(p_shapeCurves).i32(p_densityPoints).i32(20).i32(10);
        return b.stream();
    };
    for (auto [curves, points] : {std::pair{0x7FFFFFFF, 0}, std::pair{2, 0}, std::pair{0, 100000}}) {
        auto s = counted(curves, points);
        Script target;
        // With two curves, 16 bytes are needed but only 12 follow, and they belong to other
        // fields. With 100000 points, 800000 are needed and 8 follow. The huge count must also end
        // as a read error, not as a failed allocation.
        EXPECT_THROW(target.Lire_Stream(*s, stamp_of("24052004")), EReadError) << curves << " " << points;
    }
    // Negative counts are taken as zero, not as damage. The density curve of a new script has two
    // points, so the 0 below shows that the list was emptied, and the pass counts are then read
    // from their normal place.
    auto negative = counted(-5, -1);
    Script target;
    target.Lire_Stream(*negative, stamp_of("24052004"));
    EXPECT_EQ(target.f_liste_RefCurveStringSailScript.GetCount(), 0);
    EXPECT_EQ(target.f_densityCurve.GetCount(), 0);
    EXPECT_EQ(target.f_NbPassesReel, 20);
}

TEST(ScriptStringSailList, StreamOfTheList) {
    List list;
    list.ajouter(std::make_unique<Script>());

    // Before the scripts existed, nothing is read or written and the list stays.
    auto early = ByteBuilder().i32(3).stream();
    // The stream does hold a count of 3, but for this stamp the list must not touch it: the
    // position stays at 0 so that whatever reads next starts at the right byte.
    list.Lire_Stream(*early, stamp_of("16052004"));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(early->GetPosition(), 0);
    TMemoryStream none;
    list.ecrire_sur_stream(none, stamp_of("16052004"));
    EXPECT_EQ(none.GetSize(), 0);

    TMemoryStream one;
    list.ecrire_sur_stream(one, stamp_of("17052004"));
    // The list's own count takes 4 bytes and the one script 80, the same size as a record of
    // 24052004.
    EXPECT_EQ(one.GetSize(), 84);

    Script second;
    fill_distinct(second);
    auto owned = std::make_unique<Script>();
    fill_distinct(*owned);
    list.ajouter(std::move(owned));
    TMemoryStream two;
    list.ecrire_sur_stream(two, stamp_of("03052024"));
    two.SetPosition(0);
    List read;
    // The script put in beforehand must be gone after the read; otherwise the count would be 3 and
    // the two read scripts would sit one place too far.
    read.ajouter(std::make_unique<Script>());
    read.Lire_Stream(two, stamp_of("03052024"));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(two.GetPosition(), two.GetSize());
    EXPECT_EQ(read.get_ScriptStringSail(1)->f_FiberName, "Aramid");
    EXPECT_EQ(read.get_ScriptStringSail(0)->f_FiberName, "");

    auto negative = ByteBuilder().i32(-1).stream();
    // As with the counts inside a script, a negative count means an empty list, and the two
    // scripts read before are removed.
    read.Lire_Stream(*negative, stamp_of("03052024"));
    EXPECT_EQ(read.GetCount(), 0);

    for (int32_t count : {0x7FFFFFFF, 2}) {
        TMemoryStream damaged;
        damaged.WriteInt32(count);
        // Exactly one record follows the count. With a count of 2 the first script is read
        // correctly and the second fails, so the list must drop both the script it held before and
        // the one it had just read.
        list.get_ScriptStringSail(0)->ecrire_sur_stream(damaged, stamp_of("03052024"));
        damaged.SetPosition(0);
        List target;
        target.ajouter(std::make_unique<Script>());
        EXPECT_THROW(target.Lire_Stream(damaged, stamp_of("03052024")), EReadError) << count;
        EXPECT_EQ(target.GetCount(), 0) << "a list that fails is emptied";
    }
}

TEST(ScriptStringSailList, OwningAndGatheringLists) {
    auto owner = std::make_unique<List>();
    owner->ajouter(std::make_unique<Script>());
    owner->ajouter(std::make_unique<Script>());
    Script* first = owner->get_ScriptStringSail(0);
    {
        // A gathering list takes raw pointers and doesn't own them, so the scripts must outlive
        // it. The block tries each way a script can leave the list: removal by index, emptying,
        // handing over and destruction.
        List gathered(List::Ownership::Gathers);
        EXPECT_FALSE(gathered.GetOwnsScripts());
        gathered.ajouter(first);
        gathered.ajouter(owner->get_ScriptStringSail(1));
        gathered.SupprimerScript(1);
        gathered.vider();
        gathered.ajouter(first);
        // There is no ownership to hand over, so the result is empty even though the list held a
        // script. The owning list, by contrast, returns its scripts below.
        EXPECT_TRUE(gathered.viderSansDetruire().empty());
        gathered.ajouter(first);
    }                          // destroyed while holding a script
    first->f_NbPassesReel = 7; // still alive (the sanitizers would see a freed script)
    EXPECT_EQ(owner->get_ScriptStringSail(0)->f_NbPassesReel, 7);
    EXPECT_THROW(owner->get_ScriptStringSail(2), EListError);

    // Ownership passes to the returned vector, which keeps the scripts alive after the list is
    // empty. The order is reversed: the script at index 0 of the list ends up at index 1 here.
    std::vector<std::unique_ptr<Script>> handed = owner->viderSansDetruire();
    EXPECT_EQ(owner->GetCount(), 0);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].get(), first) << "handed over last first";
}

TEST(ScriptStringSail, HeadGeometry) {
    Script fixed;
    fixed.f_Head_NbFibers = 3;
    fixed.f_Head_SpaceBetweenFibers = 0.01f;
    EXPECT_EQ(fixed.GetNbFibreOnHead(), 3);
    // Three fibres have two spaces: 2 x 0.01 = 0.02. Positions are measured from the middle of the
    // head, so fibre i is at -width / 2 + i x space, from -0.01 to 0.01.
    EXPECT_FLOAT_EQ(fixed.GetHeadWidth(), 0.02f);
    EXPECT_FLOAT_EQ(fixed.GetPosFibreOnHead(0), -0.01f);
    EXPECT_FLOAT_EQ(fixed.GetPosFibreOnHead(2), 0.01f);
    EXPECT_FLOAT_EQ(fixed.GetAverageSpaceBetweenFiberOnHead(), 0.01f);

    Script mixed;
    // A fibre count of 0 makes the head take its fibres and spaces from the mix instead.
    mixed.f_Head_NbFibers = 0;
    EXPECT_FLOAT_EQ(mixed.GetAverageSpaceBetweenFiberOnHead(), 0.5f) << "a mix without spaces";
    for (const char* name : {"a", "b", "c"})
        mixed.f_FibreList.f_listeFibreName.Add(name);
    mixed.f_FibreList.f_listeSpaceBetweenFibre.Ajouter(0.01f);
    mixed.f_FibreList.f_listeSpaceBetweenFibre.Ajouter(0.02f);
    EXPECT_EQ(mixed.GetNbFibreOnHead(), 3);
    // The width is the sum of the spaces, 0.01 + 0.02. Positions start at -0.015 and add one space
    // at a time, giving -0.005 and then 0.015; the average space is 0.03 / 2.
    EXPECT_FLOAT_EQ(mixed.GetHeadWidth(), 0.03f);
    EXPECT_FLOAT_EQ(mixed.GetPosFibreOnHead(0), -0.015f);
    EXPECT_FLOAT_EQ(mixed.GetPosFibreOnHead(1), -0.005f);
    EXPECT_FLOAT_EQ(mixed.GetPosFibreOnHead(2), 0.015f);
    // An index beyond the fibres stops at the last one instead of failing, since there are no more
    // spaces to add.
    EXPECT_FLOAT_EQ(mixed.GetPosFibreOnHead(9), 0.015f) << "past the last space";
    EXPECT_FLOAT_EQ(mixed.GetAverageSpaceBetweenFiberOnHead(), 0.015f);

    Script single;
    EXPECT_EQ(single.GetHeadWidth(), 0.0f);
    // A lone fibre sits in the middle of the head whatever index is asked for; with a space of
    // 0.01, stepping to index 3 would have given 0.03.
    EXPECT_EQ(single.GetPosFibreOnHead(3), 0.0f);

    Script tape;
    tape.f_tapeScriptMode = 1;
    tape.f_tapeWidth = 0.05f;
    // Four fibres are set to show that a tape script ignores them: the tape counts as one fibre in
    // the middle, and the head is as wide as the tape.
    tape.f_Head_NbFibers = 4;
    EXPECT_TRUE(tape.IsTapeScript());
    EXPECT_EQ(tape.GetNbFibreOnHead(), 1);
    EXPECT_EQ(tape.GetHeadWidth(), 0.05f);
    EXPECT_EQ(tape.GetPosFibreOnHead(2), 0.0f);
}

TEST(ScriptStringSail, Validity) {
    Script s;
    // The old text must not survive: IsValid rewrites the message, and leaves it empty when the
    // script is valid. Faults are joined by line breaks with none at the end.
    std::string message = "stale";
    EXPECT_FALSE(s.IsValid(message));
    EXPECT_EQ(message, "Invalid starting point 1\r\nInvalid starting point 2\r\nInvalid ending point 1\r\n"
                       "Invalid ending point 2\r\nInvalid shape curves");

    // Zero is a valid value in all three fields of a point; it is negative values, such as the -1
    // of a new script, that mark a point as not set.
    s.f_StartPointA = {0, 0, 0};
    s.f_StartPointB = {0, 0, 1};
    s.f_EndPointA = {1, 0, 0};
    s.f_EndPointB = {1, 0, 1};
    s.f_liste_RefCurveStringSailScript.ajouter({});
    EXPECT_TRUE(s.IsValid(message));
    EXPECT_EQ(message, "");

    // A negative second field is enough to make the point invalid even though the first one is
    // valid, and the message then names this point alone.
    s.f_EndPointA = {0, -1, 0};
    EXPECT_FALSE(s.IsValid(message));
    EXPECT_EQ(message, "Invalid ending point 1");
}

TEST(ScriptStringSail, FormulaLinks) {
    Script s;
    s.f_VariableNbPassesReel = "Passes";
    s.f_VariableLargeurSangle = "=[Width]/2";
    s.f_NbPassesReel = 12;
    s.f_LargeurSangle = 0.03f;
    TStringList names, texts, labels;
    t_liste_reels values;
    t_listeTypeMesure types;
    t_listeUniteMesure units;
    t_liste_Boolean large, fromFormula;
    t_liste_liste_reels usedValues;
    t_liste_liste_Boolean usedInFormula;
    s.FillVariableList(
        {names, values, texts, types, units, large, fromFormula, &labels, &usedValues, &usedInFormula}, "S1");
    // A plain name gives one entry, but a formula gives several: the formula itself, then each
    // variable it uses. Both webbing entries carry the same label, which links them to the field
    // they feed.
    EXPECT_EQ(test::lines_of(names), (std::vector<std::string>{"Passes", "=[Width]/2", "Width"}));
    EXPECT_EQ(test::lines_of(labels),
              (std::vector<std::string>{"S1_PassNumber", "S1_WebbingWidth", "S1_WebbingWidth"}));
    EXPECT_EQ(values.GET_valeur(0), 12.0f);
    EXPECT_EQ(types.get_element(0), TM_SANSUNITE);
    EXPECT_EQ(units.get_element(0), TU_NOUNIT);
    EXPECT_EQ(types.get_element(1), TM_LONGUEUR);
    EXPECT_EQ(units.get_element(1), TU_M);
    EXPECT_FALSE(large.GET_valeur(1));
    EXPECT_EQ(texts[0], "");

    Script unlinked;
    // A text made of blanks counts as no link, just like an empty one. The optional lists are left
    // out of this call, so filling must also work without them.
    unlinked.f_VariableLargeurSangle = "  ";
    TStringList none;
    unlinked.FillVariableList({none, values, texts, types, units, large, fromFormula}, "S2");
    EXPECT_EQ(none.GetCount(), 0);

    // The pass count is rounded halves to even into both counts; the width is taken as it comes.
    // A value no count can hold leaves the counts as they were.
    for (auto [passes, expected] :
         {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{2.4f, 2}, std::pair{5e9f, 2}, std::pair{-3e9f, 2},
          std::pair{std::numeric_limits<float>::quiet_NaN(), 2}}) {
        // The script is shared by all the cases, so their order matters: the last three can't be
        // converted and are expected to leave 2, the result of 2.4 just before them. Placed after
        // 3.5 they would leave 4.
        TStringList vNames, vTexts;
        t_liste_reels vValues;
        t_liste_Boolean recalc;
        // The name is given as "passes" while the link says "Passes", so names are matched without
        // regard to case.
        for (auto [name, value] : {std::pair{"passes", passes}, std::pair{"Width", 0.5f}}) {
            vNames.Add(name);
            vValues.Ajouter(value);
            vTexts.Add("");
            recalc.ajouter(false);
        }
        bool needRecalc = false;
        s.UpdateVariables(vNames, vValues, vTexts, recalc, needRecalc, nullptr);
        EXPECT_EQ(s.f_NbPassesReel, expected) << passes;
        EXPECT_EQ(s.f_NbPassesRepresentation, expected) << passes;
        // The field follows the formula, not the variable: [Width] / 2 with 0.5 gives 0.25.
        EXPECT_FLOAT_EQ(s.f_LargeurSangle, 0.25f);
    }

    s.RenameVariable("Width", "W");
    s.RenameVariable("Passes", "P");
    // Only the first seven characters are compared: the rewritten formula and the separator. What
    // follows the separator is not fixed by this test.
    EXPECT_EQ(s.f_VariableLargeurSangle.substr(0, 7), "=[W]/2|") << "rewritten with its cache before";
    EXPECT_EQ(s.f_VariableNbPassesReel, "P");
}

// The number is what follows the separator, blanks around it ignored, and it may be negative.
// There must be exactly one separator, though the text before it may be empty. Anything else gives
// -1: no separator, two of them, or no number after it.
TEST(ScriptStringSail, TapeLayerNumbers) {
    const struct {
        const char* text;
        int32_t number;
    } cases[] = {{" x | 12 ", 12}, {"x|-3", -3},  {"x", -1}, {"x|a", -1},
                 {"x|", -1},       {"x|1|2", -1}, {"|7", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(GetTapeLayerNumber(c.text), c.number) << c.text;
}

TEST(FibreCatalogue, DisplayLinesAndItems) {
    t_CatalogueFibre catalogue;
    auto plain = std::make_unique<t_itemCatalogueFibre>();
    plain->f_FibreName = "Polyester";
    plain->f_Tenacity = 0.001f;
    auto full = std::make_unique<t_itemCatalogueFibre>();
    full->f_FibreName = "Aramid";
    full->f_Density = 1.44f;
    full->f_Modulus1 = 0.0f;
    full->f_Modulus2 = 70.26f;
    full->f_Tenacity = 23.0f;
    // The lines are checked before the items are moved into the catalogue, as both pointers are
    // empty afterwards. A tenacity of 0.001 is left out, yet a modulus of exactly 0 is printed, so
    // a zero is not treated as missing there.
    EXPECT_EQ(plain->RetourneLigneCombo(), "Polyester");
    // Figures are rounded to one decimal, 70.26 becoming 70.3, and each is followed by a space,
    // including the last. That trailing space is part of the expected text.
    EXPECT_EQ(full->RetourneLigneCombo(), "Aramid  - 1.4gr/cm3  - 0.0gr/den  - 70.3Gpa  - 23.0grF/den ");
    catalogue.Add(std::move(plain));
    catalogue.Add(std::move(full));

    EXPECT_EQ(test::lines_of(catalogue.GetListeFibreAffichage()),
              (std::vector<std::string>{"Polyester",
                                        "Aramid  - 1.4gr/cm3  - 0.0gr/den  - 70.3Gpa  - 23.0grF/den "}));
    // Unlike the script list, which throws on a bad index, the catalogue returns a null pointer,
    // so callers have to test the result.
    EXPECT_EQ(catalogue.get_element(2), nullptr);
    EXPECT_EQ(catalogue.get_element(-1), nullptr);
    // Removing an index that doesn't exist changes nothing. The next call removes the first item,
    // and the other one moves down to index 0.
    catalogue.supprimer(5);
    catalogue.supprimer(0);
    ASSERT_EQ(catalogue.GetCount(), 1);
    EXPECT_EQ(catalogue.get_element(0)->f_FibreName, "Aramid");
    EXPECT_EQ(catalogue.GetListeFibreAffichage().GetCount(), 1);
}

} // namespace
} // namespace tv
