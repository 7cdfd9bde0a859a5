/*
 * Checks the mainsail sheet t_GvLmvOD, from its triangle helpers and attachment points to its rig
 * lines, stored text, spreadsheet variables and import. mainsail_boat_sheet builds a sheet whose
 * points can be worked out by hand, and mainsail_points gathers the results of CalculateAncPoints.
 * The same points are examined on a straight mast, on a raked face and with a leech that cannot
 * close the triangle, and then as written by SaveToDES and read back into a scene. The boat's
 * position values are passed in separately from the measurements and are not part of the stored
 * text.
 */
#include "boat/positioning/boat_kinds.h"
#include "foundation/mat44.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "platform/text_case.h"
#include "rig/rig_kinds.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "sheet_fixtures.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tv {
namespace {

// The coordinates are widened to double before the subtraction, so the distance adds no float
// rounding of its own to the tolerances below.
double mainsail_distance(const t_vect3& a, const t_vect3& b) {
    return std::hypot(static_cast<double>(a[0]) - b[0], static_cast<double>(a[1]) - b[1],
                      static_cast<double>(a[2]) - b[2]);
}

// A boat-measurement sheet on a straight mast without face: BAS 1, roof 0.5, deck 1 and a mast
// width of 0.25 put the tack at (-0.25, 2.5); P 10 above it, E 4.
std::unique_ptr<t_GvLmvOD> mainsail_boat_sheet() {
    auto sheet = std::make_unique<t_GvLmvOD>();
    // Both faces are empty, which selects the straight mast. The tack's height is the deck, the
    // roof and the BAS together: 1 + 0.5 + 1 = 2.5.
    sheet->MAJInfoPositionnementGeometry(1, 0.5f, 0, 0, 0, 0.25f, 0, 0, t_polygone_3d(), t_polygone_3d(), 0,
                                         0, 1, 0, 0, 0, 0.75f, 0, 0, 0);
    sheet->f_B_MAXLUFF = 10;
    sheet->f_B_MAXFOOT = 4;
    // The small lengths are sums of powers of two, which a float holds exactly. This permits the
    // exact comparisons below and gives short decimals in the written lines; a value such as 0.1
    // would break both.
    sheet->f_B_HEAD = 0.125f;
    sheet->f_B_HEADMARGIN = 0.125f;
    sheet->f_B_CLEWMARGIN = 0.0625f;
    sheet->f_B_SLIDESOFFSET = 0.03125f;
    sheet->f_B_CRANE = 0.5f;
    sheet->f_B_MAXLUFFTOTOPMAST = 1.5f;
    sheet->f_B_TACKBACKSTAY = 4;
    sheet->SetAnglesTetiere(3, 18);
    return sheet;
}

struct MainsailPoints {
    t_vect3 tack{}, head{}, clew{}, craneBase{}, craneEnd{}, backstay{};
};

// p_sheeting tells CalculateAncPoints whether the sheeting angle may turn the clew out of the
// sail's plane. The results come back through references, so their order here has to match the
// method's.
MainsailPoints mainsail_points(const t_GvLmvOD& p_sheet, bool p_sheeting = true) {
    MainsailPoints p;
    p_sheet.CalculateAncPoints(p.tack, p.head, p.clew, p.craneBase, p.craneEnd, p.backstay, p_sheeting);
    return p;
}

// The first side passed to TriangleAngleFromSides is the one opposite the angle. For 5, 3, 4 the
// cosine is (9 + 16 - 25) / 24 = 0, so 90 degrees; for 3, 5, 4 it is (25 + 16 - 9) / 40 = 0.8, so
// 36.87.
TEST(MainsailSheet, TriangleHelpers) {
    EXPECT_NEAR(t_GvLmvOD::TriangleAngleFromSides(5, 3, 4), 90.0f, 1e-4f);
    EXPECT_NEAR(t_GvLmvOD::TriangleAngleFromSides(3, 5, 4), 36.8699f, 1e-3f);
    // A side next to the angle that is close to zero would be a divisor in the cosine. The result
    // is then 90 whatever the first side is. With 10, 3, 4 the cosine would be -3.125, and the
    // same 90 is returned.
    for (float a : {0.1f, 3.0f, 100.0f})
        EXPECT_EQ(t_GvLmvOD::TriangleAngleFromSides(a, 0.0005f, 4), 90.0f);
    // A cosine outside -1..1 (sides that make no triangle).
    EXPECT_EQ(t_GvLmvOD::TriangleAngleFromSides(10, 3, 4), 90.0f);
    EXPECT_NEAR(t_GvLmvOD::TriangleSideFromAngle(90, 3, 4), 5.0f, 1e-5f);
    // With an angle of 0 and equal sides the two ends coincide, and the result must be exactly 0,
    // not the root of a slightly negative number.
    EXPECT_EQ(t_GvLmvOD::TriangleSideFromAngle(0, 3, 3), 0.0f);
}

TEST(MainsailSheet, NewSheetDefaults) {
    t_GvLmvOD sheet;
    EXPECT_EQ(sheet.typeVoile(), "Mainsail");
    EXPECT_EQ(sheet.StrTypePC(), "Gv lmv");
    EXPECT_TRUE(sheet.getIsBoatMeasurement());
    EXPECT_FALSE(sheet.EstimatedMeasurements());
    // A leech of -1 and a boom angle of 90 belong together: while no leech is measured, the angle
    // settles where the clew lies.
    EXPECT_EQ(sheet.f_B_MAXLEECH, -1.0f);
    EXPECT_EQ(sheet.f_B_BOOMANGLE, 90.0f);
    EXPECT_EQ(sheet.GetKind(), IMeasurementSheet::Kind::Mainsail);
    sheet.f_B_MAXLUFF = 12;
    EXPECT_EQ(sheet.MaximumLuff(), 12.0f);
}

TEST(MainsailSheet, Validity) {
    struct ValidityCase {
        float maxLeech;
        int32_t method;
        float headMargin;
        const char* errors;
    };
    // Leech values near zero are refused on both sides, -0.2 as well as 0.05, while -0.5 counts as
    // not given and 0.1 as a measurement. With method 1 the head margin is set against the luff of
    // 10: a margin of 10 leaves nothing, a margin of 9 leaves 1.
    const ValidityCase cases[] = {
        {-0.2f, 0, 0, "Max leech"}, {-0.5f, 0, 0, ""}, {0.1f, 0, 0, ""},
        {-1, 1, 10, "Final luff"},  {-1, 1, 9, ""},    {0.05f, 1, 10, "Max leech; Final luff"},
    };
    for (const ValidityCase& c : cases) {
        auto sheet = mainsail_boat_sheet();
        sheet->f_B_MAXLEECH = c.maxLeech;
        sheet->f_B_MeasurementMethod = c.method;
        sheet->f_B_HEADMARGIN = c.headMargin;
        std::string errors;
        // The return value and the text must agree: valid exactly when no error is listed.
        EXPECT_EQ(sheet->IsValid(errors), std::string(c.errors).empty()) << c.errors;
        EXPECT_EQ(errors, c.errors);
    }
    t_GvLmvOD sail;
    sail.f_ISBOATMEASUREMENT = 0;
    std::string errors;
    EXPECT_FALSE(sail.IsValid(errors));
    EXPECT_EQ(errors, "Luff; Leech; Foot; Head");
    sail.f_S_LUFF = 10;
    sail.f_S_LEECH = 10;
    sail.f_S_FOOT = 4;
    sail.f_S_HEAD = 0.1f;
    // The camber is refused when negative too, here -5.5 on a leech of 10, and so is a position of
    // 11 past the leech's length.
    sail.f_BS_LEECHROACHCAMBER = -5.5f;
    sail.f_BS_LEECHROACHCAMBERPOS = 11;
    errors.clear();
    EXPECT_FALSE(sail.IsValid(errors));
    EXPECT_EQ(errors, "Leech roach camber; Leech roach camber pos.");
}

TEST(MainsailSheet, AttachmentPointsWithoutFace) {
    auto sheet = mainsail_boat_sheet();
    const MainsailPoints p = mainsail_points(*sheet);
    EXPECT_EQ(p.tack, (t_vect3{-0.25f, 2.5f, 0}));
    EXPECT_EQ(p.head, (t_vect3{-0.25f, 12.5f, 0}));
    // A new sheet's leech is sqrt(E^2 + P^2): the clew lies E aft of the tack, level with it.
    EXPECT_NEAR(p.clew[0], -4.25f, 1e-4f);
    EXPECT_NEAR(p.clew[1], 2.5f, 1e-4f);
    // The crane starts 1.5 above the head, 12.5 + 1.5 = 14, and reaches 0.5 aft.
    EXPECT_EQ(p.craneBase, (t_vect3{-0.25f, 14.0f, 0}));
    EXPECT_EQ(p.craneEnd, (t_vect3{-0.75f, 14.0f, 0}));
    // From the crane end (-0.75, 14) through (-4.25, 2.5) down to the stern deck at 0.75.
    EXPECT_NEAR(p.backstay[0], -0.75 - 3.5 * (13.25 / 11.5), 1e-4);
    // The line drops 11.5 from the crane to the tack's level while going 3.5 aft. Extended to a
    // drop of 13.25 it goes about 4.03 aft, which puts the foot near x = -4.78 at the stern deck's
    // height.
    EXPECT_NEAR(p.backstay[1], 0.75f, 1e-5f);

    // With a sheeting angle the clew leaves the plane and keeps its distances to T and B.
    sheet->f_B_SHEETINGANGLE = 10;
    const MainsailPoints turned = mainsail_points(*sheet);
    // B lies on the luff, 0.125 below the head. The clew turns about the line from T to B, which
    // is why both distances survive the turn.
    const t_vect3 B{-0.25f, 12.375f, 0};
    // A foot of 4 turned by 10 degrees moves about 4 x 0.174 = 0.69 sideways, well beyond the
    // limit of 0.5.
    EXPECT_GT(std::fabs(turned.clew[2]), 0.5f);
    EXPECT_NEAR(mainsail_distance(turned.clew, p.tack), mainsail_distance(p.clew, p.tack), 1e-4);
    EXPECT_NEAR(mainsail_distance(turned.clew, B), mainsail_distance(p.clew, B), 1e-4);
    // With the flag off the angle is ignored although it is still set, and the clew equals the
    // earlier one exactly.
    EXPECT_EQ(mainsail_points(*sheet, false).clew, p.clew);

    // Sail measurements: the luff along the mast, the clew from the three sides.
    t_GvLmvOD sail;
    // The transfer brings the mast's position along, so the tack stays at 2.5 and a luff of 5 ends
    // at 7.5.
    sail.TransfererFrom(*sheet);
    sail.f_ISBOATMEASUREMENT = 0;
    sail.f_S_LUFF = 5;
    sail.f_S_FOOT = 3;
    sail.f_S_LEECH = 4;
    const MainsailPoints s = mainsail_points(sail);
    EXPECT_EQ(s.head, (t_vect3{-0.25f, 7.5f, 0}));
    EXPECT_NEAR(mainsail_distance(s.clew, s.tack), 3, 1e-5);
    EXPECT_NEAR(mainsail_distance(s.clew, s.head), 4, 1e-5);
    // In sail measurements the clew remains in the plane even though sheeting is asked for, and
    // there is no crane, so its end falls on the head.
    EXPECT_EQ(s.clew[2], 0.0f);
    EXPECT_EQ(s.craneEnd, s.head);
}

TEST(MainsailSheet, AttachmentPointsOnARakedFace) {
    // A straight back face raked 5 degrees aft, through (-0.25, 0).
    const double rake = 5 * std::numbers::pi / 180;
    t_polygone_3d face;
    // The points lie one unit apart along the raked line, so lengths along the face are true
    // distances, and a point on it satisfies x = -0.25 - tan(rake) * y, the relation checked
    // below.
    for (int i = 0; i <= 20; ++i)
        face.ajouter(t_vect3{static_cast<float>(-0.25 - std::sin(rake) * i),
                             static_cast<float>(std::cos(rake) * i), 0});
    auto sheet = mainsail_boat_sheet();
    sheet->MAJInfoPositionnementGeometry(1, 0.5f, 5, 0, 0, 0.25f, 0, 0, t_polygone_3d(), face, 0, 0, 1, 0, 0,
                                         0, 0.75f, 0, 0, 0);
    const MainsailPoints p = mainsail_points(*sheet, false);
    // The tack lies on the face at BAS from the roof point (-0.25, 1.5).
    EXPECT_NEAR(mainsail_distance(p.tack, t_vect3{-0.25f, 1.5f, 0}), 1, 1e-4);
    EXPECT_NEAR(p.tack[0], -0.25 - std::tan(rake) * p.tack[1], 1e-4);
    // P is laid off along the face from the tack, not vertically, so the head moves aft with the
    // rake.
    EXPECT_NEAR(mainsail_distance(p.head, p.tack), 10, 1e-3);
    EXPECT_NEAR(p.head[0], -0.25 - std::tan(rake) * p.head[1], 1e-4);
    EXPECT_NEAR(mainsail_distance(p.clew, p.tack), 4, 1e-3);
    EXPECT_NEAR(mainsail_distance(p.craneEnd, p.craneBase), 0.5, 1e-4);
    // Aft is towards negative x, so the crane's end must have the smaller one.
    EXPECT_LT(p.craneEnd[0], p.craneBase[0]);

    // Sail measurements with the luff along the face.
    sheet->f_ISBOATMEASUREMENT = 0;
    sheet->f_S_LUFF = 8;
    sheet->f_S_FOOT = 3;
    sheet->f_S_LEECH = 8.5f;
    const MainsailPoints s = mainsail_points(*sheet);
    EXPECT_NEAR(mainsail_distance(s.head, s.tack), 8, 1e-3);
    EXPECT_NEAR(s.head[0], -0.25 - std::tan(rake) * s.head[1], 1e-4);
}

TEST(MainsailSheet, ImpossibleLeechGivesFinitePoints) {
    auto sheet = mainsail_boat_sheet();
    // A leech of 30 cannot be closed by a luff of about 10 and a foot of 4, as the other two sides
    // together reach only 14.
    sheet->f_B_MAXLEECH = 30;
    const MainsailPoints p = mainsail_points(*sheet);
    for (const t_vect3& v : {p.tack, p.head, p.clew, p.backstay})
        for (float c : v)
            EXPECT_TRUE(std::isfinite(c));
    // On the luff line, the leech's length below the head.
    EXPECT_NEAR(p.clew[0], -0.25f, 1e-4f);
    // The written text is searched as well, since a NaN or infinity could arise in the lines after
    // the points were found to be finite.
    TStringList lines;
    sheet->SaveToDES("Main", lines);
    EXPECT_EQ(text_to_lower(lines.GetText()).find("nan"), std::string::npos);
    EXPECT_EQ(text_to_lower(lines.GetText()).find("inf"), std::string::npos);
}

// Head length, head angle and twist, the margins and the slides offset among the zeros.
const char* const kMainsailDescription =
    "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc,0.125,3,18,0,0.125,0.0625,0,0, , , ,0, ,0,0,0,0, "
    ", ,0,0,0,"
    "0.03125,1)";

TEST(MainsailSheet, RigLinesAndTheirReading) {
    // A 3-4-5 triangle: P 4 above the tack, E 3, leech 5 put the clew 3 aft of the tack.
    auto sheet = mainsail_boat_sheet();
    // The head goes to 2.5 + 4 = 6.5, and the clew to -0.25 - 3 = -3.25 at the tack's height,
    // because the angle at the tack in this triangle is a right angle.
    sheet->f_B_MAXLUFF = 4;
    sheet->f_B_MAXFOOT = 3;
    sheet->f_B_MAXLEECH = 5;
    TStringList lines;
    sheet->SaveToDES("Main", lines);
    const std::vector<std::string> expected = {"{REPEREMAT",
                                               "nom=REF_Main",
                                               "translation=(0,0,0)",
                                               "rotation=(0,0,0)",
                                               "description=(,)",
                                               "[ANCRAGE",
                                               "nom=MAST_TackAnc",
                                               "longueur=(0.04)",
                                               "couleur=(255,0,0)",
                                               "position=(-0.25,2.5,0)",
                                               "angles=(0,0,0)",
                                               "]",
                                               "",
                                               "[ANCRAGE",
                                               "nom=MAST_HeadAnc",
                                               "longueur=(0.04)",
                                               "couleur=(255,0,0)",
                                               "position=(-0.25,6.5,0)",
                                               "angles=(0,0,0)",
                                               "]",
                                               "",
                                               "[ANCRAGE",
                                               "nom=BOOM_ClewAnc",
                                               "longueur=(0.04)",
                                               "couleur=(255,0,0)",
                                               "position=(-3.25,2.5,0)",
                                               "angles=(0,0,0)",
                                               "]",
                                               "",
                                               "[GEOATTACH",
                                               "nom=Main",
                                               "couleur=(0,0,0)",
                                               "position=(0,0,0)",
                                               "angles=(0,0,0)",
                                               kMainsailDescription,
                                               "]",
                                               "}",
                                               ""};
    // The whole list is compared, so the blank lines between blocks and the empty last line count
    // as part of the format.
    EXPECT_EQ(test::lines_of(lines), expected);

    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    register_rig_kinds(registry);
    register_boat_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    t_elt3d_complexe scene;
    ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");
    t_element3D* frame = scene.trouve_element("REF_Main", false);
    ASSERT_NE(frame, nullptr);
    // The positions are compared without tolerance after writing and reading, which works because
    // these coordinates have exact short decimals.
    const std::pair<const char*, t_vect3> anchors[] = {{"MAST_TackAnc", {-0.25f, 2.5f, 0}},
                                                       {"MAST_HeadAnc", {-0.25f, 6.5f, 0}},
                                                       {"BOOM_ClewAnc", {-3.25f, 2.5f, 0}}};
    for (const auto& [name, position] : anchors) {
        t_element3D* anchor = scene.trouve_element(name, false);
        ASSERT_NE(anchor, nullptr) << name;
        t_vect3 read{};
        mat44_get_translation(anchor->Getposition(), read);
        EXPECT_EQ(read, position) << name;
    }
}

TEST(MainsailSheet, XmlFormRoundTripAndKeyOrder) {
    auto sheet = mainsail_boat_sheet();
    sheet->f_COMMENT = "a\r\nb";
    sheet->f_identificateur = "Main 1";
    sheet->f_NomJauge = "ORC";
    sheet->f_M_34 = 2.5f;
    sheet->AddSailSpecValue("x");
    pugi::xml_document document;
    // The keys are collected in document order, since their places are part of the stored form.
    document.load_string(sheet->GetXMLText().c_str());
    std::vector<std::string> keys;
    for (pugi::xml_node info : document.document_element().children())
        keys.push_back(info.attribute("name").value());
    // Fatal, because the checks below index up to 32.
    ASSERT_GE(keys.size(), 33u);
    EXPECT_EQ(keys[0], "ISBOATMEASUREMENT");
    EXPECT_EQ(keys[4], "identificateur");
    EXPECT_EQ(keys[15], "B_DISTPTOTOPMAST");
    EXPECT_EQ(keys[31], "NomJauge");
    EXPECT_EQ(keys[32].rfind("SailSpecValue_0", 0), 0u);

    t_GvLmvOD read;
    test::load_sheet(read, test::stored_sheet(*sheet));
    // Equal texts show that the reader takes back everything the writer puts out, the added
    // specification value included.
    EXPECT_EQ(read.GetXMLText(), sheet->GetXMLText());
    EXPECT_EQ(read.f_COMMENT, "a\r\nb");
    EXPECT_EQ(read.f_B_CRANE, 0.5f);
    EXPECT_EQ(read.f_M_34, 2.5f);
    // The values from the boat sheet are not stored.
    EXPECT_EQ(read.f_BASRoof, 0.0f);

    auto copy = sheet->GetCopie();
    auto& mainsail = dynamic_cast<t_GvLmvOD&>(*copy);
    EXPECT_EQ(mainsail.GetXMLText(), sheet->GetXMLText());
    // The BAS is missing from the text but present in the copy, so GetCopie must copy the fields
    // and cannot go through the stored form.
    EXPECT_EQ(mainsail.f_BASRoof, 1.0f);
}

TEST(MainsailSheet, EdgeTargetsSummaryAndVariables) {
    t_GvLmvOD sheet;
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_LUFF = 10;
    sheet.f_S_LEECH = 10.5f;
    sheet.f_S_FOOT = 4;
    sheet.f_S_HEAD = 0.2f;
    sheet.f_BS_LEECHROACHCAMBER = 0.3f;
    // A position of 0.001 counts as not given, and then the camber of 0.3 is not used either. From
    // 0.4 on both are defined.
    sheet.f_BS_LEECHROACHCAMBERPOS = 0.001f;
    t_sailEdgesMeasurements e = sheet.getSailEdgesMeasurements();
    EXPECT_EQ(e.mode, 0);
    EXPECT_EQ(e.leechMode, 2);
    EXPECT_EQ(e.footMode, 1);
    EXPECT_EQ(e.luffLength, 10.0f);
    EXPECT_EQ(e.headTwist, 18.0f);
    EXPECT_FALSE(e.leechRoachCamberDefined);
    sheet.f_BS_LEECHROACHCAMBERPOS = 0.4f;
    EXPECT_TRUE(sheet.getSailEdgesMeasurements().leechRoachCamberDefined);

    TStringList summary;
    sheet.f_ISMEASUREDSAIL = 1;
    sheet.SaveInfoComplementaires(summary);
    // Three general lines are followed by four for the sail and seven for the rules, so the sail's
    // lines start at index 3 and the last rule is at 13.
    EXPECT_EQ(summary.GetCount(), 3 + 4 + 7);
    EXPECT_EQ(summary[3], "Sails measurements - Luff: 10.000");
    EXPECT_EQ(summary[13], "Measurement rules - E: 0.000");

    // The variables and their conditions.
    TStringList names;
    sheet.FillListeExcelVarsPriseCotes(names);
    ASSERT_EQ(names.GetCount(), 32);
    // Empty means a text without characters. A zero is a number and not empty, so
    // MeasurementRules_E counts as filled although its value is 0.
    const auto empty = [&](const std::string& p_name) {
        const int i = names.IndexOf(p_name);
        EXPECT_GE(i, 0) << p_name;
        const SheetVariableValue v = sheet.GetExcelVarsPriseCotesValue(i);
        return v.IsText() && v.GetText().empty();
    };
    struct VariableCase {
        const char* name;
        bool emptyForSail;
    };
    for (const VariableCase& c :
         {VariableCase{"BoatMeasurement_P", true}, VariableCase{"SailMeasurement_Luff", false},
          VariableCase{"Measurement_LeechRoachCamber", false}, VariableCase{"MeasurementRules_E", false},
          VariableCase{"ModeIJPE", false}})
        EXPECT_EQ(empty(c.name), c.emptyForSail) << c.name;
    sheet.f_BS_LEECHROACHCAMBERPOS = 0.001f;
    sheet.f_ISMEASUREDSAIL = 0;
    EXPECT_TRUE(empty("Measurement_LeechRoachCamberPos"));
    EXPECT_TRUE(empty("MeasurementRules_Type"));
    // Switching the sheet to boat measurements empties the sail's variables. Leech and boom angle
    // exclude each other: with the leech at -1 the angle is shown, and once the leech is 11 the
    // leech takes its place.
    sheet.f_ISBOATMEASUREMENT = 1;
    EXPECT_TRUE(empty("SailMeasurement_Luff"));
    EXPECT_FALSE(empty("BoatMeasurement_BoomAngle"));
    EXPECT_TRUE(empty("BoatMeasurement_MaxLeech"));
    sheet.f_B_MAXLEECH = 11;
    EXPECT_TRUE(empty("BoatMeasurement_BoomAngle"));
    EXPECT_FALSE(empty("BoatMeasurement_MaxLeech"));
}

TEST(MainsailSheet, MobileImport) {
    // P comes from the boat's section of the project, the other values from the mainsail's.
    // Lengths are divided by 1000, while the angle stays in degrees.
    std::unique_ptr<t_AppProject> project =
        test::mobile_project({{"Boat", "Boat_P|mm", "11500"},
                              {"Mainsail", "Mainsail_E|mm", "4000"},
                              {"Mainsail", "Mainsail_BoomAngle|°", "90"}});
    t_GvLmvOD sheet;
    sheet.f_ISBOATMEASUREMENT = 0;
    sheet.f_S_LUFF = 3;
    sheet.FillWithAppProject(project.get(), nullptr, nullptr);
    EXPECT_EQ(sheet.f_ISBOATMEASUREMENT, 1);
    EXPECT_NEAR(sheet.f_B_MAXLUFF, 11.5f, 1e-5f);
    EXPECT_NEAR(sheet.f_B_MAXFOOT, 4.0f, 1e-5f);
    EXPECT_NEAR(sheet.f_B_BOOMANGLE, 90.0f, 1e-4f);
    EXPECT_EQ(sheet.f_S_LUFF, 0.0f);

    sheet.f_COMMENT = "x";
    // Unlike the genoa sheet, this one is cleared when there is no project. The boom angle becomes
    // 0 and not the new sheet's 90, so the result is not the same as a fresh sheet.
    sheet.FillWithAppProject(nullptr, nullptr, nullptr);
    EXPECT_EQ(sheet.f_COMMENT, "");
    EXPECT_EQ(sheet.f_B_MAXLUFF, 0.0f);
    EXPECT_EQ(sheet.f_B_BOOMANGLE, 0.0f);
}

TEST(MainsailSheet, NewSheetTakesTheLibrarysMeasurementMethod) {
    t_ListeSailSpec list(true);
    list.f_MainsailMeasurementMethod = 1;
    t_GvLmvOD fresh;
    // The second argument says whether the sheet is new. Only then does the list's method replace
    // the sheet's; a stored sheet keeps its 0.
    fresh.InitWithListeSailSpec(&list, true);
    EXPECT_EQ(fresh.f_B_MeasurementMethod, 1);
    t_GvLmvOD stored;
    stored.InitWithListeSailSpec(&list, false);
    EXPECT_EQ(stored.f_B_MeasurementMethod, 0);
}

} // namespace
} // namespace tv
