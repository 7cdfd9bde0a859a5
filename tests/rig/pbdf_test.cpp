/*
 * Takes the spreader parameters through their description line in both directions and checks their
 * defaults, mean linear mass and report rows. The line is a list read by position, so most cases
 * look at values placed after a risky spot to see that nothing has shifted.
 * DES_InitFromLigneDescription reads a line and bdf_description_line writes one; a round trip must
 * end in the same text. The report case works on a t_Bdf that owns its parameters and changes them
 * between rows.
 */
#include "rig/pbdf.h"

#include "platform/string_list.h"
#include "rig/bdf.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Items 1 to 34: the arm, its references and settings, the axis values of the front axis.
const std::string kItems1To34 =
    "description=(1.5,0.04,0.02,0.03,0.01,12,0.05,10,20,30,mast,posspreader1,2,1,1,1,"
    "0.02,0.4,0.3,2,6e9,2e9,3e9,4e9,0.6,0.7,0.25,Sail_1_,0.8,0.01,-0.01,0.2,0.03,0.04";

// These are the values of a fresh object. They are not always those a short line leaves:
// f_AxisCalculationMode is 1 here but 0 after reading a line that ends before it.
TEST(SpreaderParams, Defaults) {
    t_pBdf p;
    EXPECT_EQ(p.teinte, (t_coulRGB{50, 50, 50}));
    EXPECT_EQ(p.Longueur, 1.0f);
    EXPECT_EQ(p.Npoints, 8);
    EXPECT_EQ(p.ModeCalculDecalageAngulaire, 1);
    EXPECT_EQ(p.f_BDFStructureRotationMode, 1);
    EXPECT_EQ(p.f_BDFStructureSubElemNumber, -1);
    for (float axe : {p.f_FrontAxisPos, p.f_FrontAxisAngle, p.f_FrontAxisIntLength, p.f_FrontAxisExtLength,
                      p.f_AftAxisPos, p.f_AftAxisAngle, p.f_AftAxisIntLength, p.f_AftAxisExtLength})
        EXPECT_EQ(axe, -10001.0f);
    EXPECT_TRUE(p.f_UseCompressionCablesForConAxis);
    EXPECT_EQ(p.f_ReleaseDOFOnAxis, 2);
    EXPECT_EQ(p.f_AxisCalculationMode, 1);
    EXPECT_EQ(p.f_ES, 5e9);
    EXPECT_EQ(p.f_GJ, 1e9);
    // A new object already holds one section, so a test that wants its own list has to empty it
    // first.
    ASSERT_EQ(p.f_sectionsProperties.GetCount(), 1);
    const t_sectionProperties s = p.f_sectionsProperties.get_element(0);
    EXPECT_EQ(s.Sec_ML, 0.1f);
    EXPECT_EQ(s.Sec_ES, 5e9);
    EXPECT_EQ(s.Sec_EIz, 1e9);
    EXPECT_EQ(s.Sec_Thickness, -1.0f);
    EXPECT_EQ(s.Sec_BarySection, (t_vect2{0, 0}));
    EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
    EXPECT_EQ(p.f_posCintreMax, 0.5f);
    EXPECT_FALSE(p.f_polySection2D_ok);
}

TEST(SpreaderParams, LineEndingAfterTheFrontAxis) {
    t_pBdf p;
    // The shared constant stops after item 34 without a closing bracket, so each test can close it
    // there or append more items.
    p.DES_InitFromLigneDescription(kItems1To34 + ")");
    EXPECT_EQ(p.Longueur, 1.5f);
    // Items 2 to 5 are two pairs, base then tip, so the tip section is made of items 4 and 5.
    EXPECT_EQ(p.SectionSommet, (t_vect2{0.03f, 0.01f}));
    EXPECT_EQ(p.Npoints, 12);
    // Degrees become radians; the axis angle stays as written.
    EXPECT_NEAR(p.DecalageAngulaire[0], 0.17453f, 1e-5f);
    // The third angle is item 10: 30 degrees times pi / 180 is 0.52360.
    EXPECT_NEAR(p.DecalageAngulaire[2], 0.52360f, 1e-5f);
    EXPECT_EQ(p.f_FrontAxisAngle, 0.2f);
    // The references upper-cased, the system's case kept.
    EXPECT_EQ(p.f_RefPt1, "MAST");
    EXPECT_EQ(p.f_RefInternePt1, "POSSPREADER1");
    EXPECT_EQ(p.f_IQ_System, "Sail_1_");
    EXPECT_TRUE(p.GetExcludedFromTrimmingPreProcess());
    EXPECT_TRUE(p.f_UseRefOrientation);
    EXPECT_EQ(p.ModeCalculDecalageAngulaire, 2);
    EXPECT_EQ(p.f_BDFStructureAttachmentRotationStiffnessCoeff, 0.25f);
    // One section made of items 19 and 21 to 26.
    ASSERT_EQ(p.f_sectionsProperties.GetCount(), 1);
    const t_sectionProperties s = p.f_sectionsProperties.get_element(0);
    EXPECT_EQ(s.Sec_ML, 0.3f);
    EXPECT_EQ(s.Sec_ES, 6e9);
    EXPECT_EQ(s.Sec_GJ, 4e9);
    EXPECT_EQ(s.Sec_kCisy, 0.6f);
    EXPECT_EQ(s.Sec_kCisz, 0.7f);
    EXPECT_EQ(s.Sec_Thickness, -1.0f);
    // The later items take their read defaults, the aft axis the front one's values.
    EXPECT_TRUE(p.f_UseCompressionCablesForConAxis);
    // The aft axis has no items in this line, so its four values repeat items 31 to 34, the front
    // ones.
    EXPECT_EQ(p.f_AftAxisPos, -0.01f);
    EXPECT_EQ(p.f_AftAxisAngle, 0.2f);
    EXPECT_EQ(p.f_AftAxisIntLength, 0.03f);
    EXPECT_EQ(p.f_AftAxisExtLength, 0.04f);
    EXPECT_EQ(p.f_ReleaseDOFOnAxis, 2);
    EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
    EXPECT_EQ(p.f_BDFStructureSubElemNumber, -1);
    // The read default differs from the constructor's 1, so a missing item does overwrite the
    // field.
    EXPECT_EQ(p.f_AxisCalculationMode, 0);

    // Hostile section counts end with the line's values.
    for (const char* count : {",2147483647,1,2,3)", ",-4,0)"}) {
        SCOPED_TRACE(count);
        t_pBdf hostile;
        // The count is the item right after the constant, number 35. The first line promises
        // 2147483647 sections and gives three values, the second promises -4.
        hostile.DES_InitFromLigneDescription(kItems1To34 + count);
        EXPECT_LE(hostile.f_sectionsProperties.GetCount(), 1);
        // Thicknesses stand far behind the other section values. Both lines end before them, so
        // the section must hold the default -1.
        EXPECT_EQ(hostile.f_sectionsProperties.get_element(0).Sec_Thickness, -1.0f);
    }
}

TEST(SpreaderParams, RoundTripWithThreeSections) {
    t_pBdf p;
    // Removes the section that the constructor put in; otherwise four sections would be written.
    p.f_sectionsProperties.vider();
    for (int32_t i = 0; i < 3; ++i) {
        t_sectionProperties s;
        // Each section differs in height, area, ES and linear mass, so a mix-up between sections
        // shows up in the comparison.
        s.Sec_Height = 0.5f * float(i);
        s.Sec_Area = 0.0001220703125f * float(i + 1); // 2^-13: exact in binary
        s.Sec_I1 = 0.000000476837158203125f;          // 2^-21
        s.Sec_J = 0.0000019073486328125f;             // 2^-19
        s.Sec_ES = 1e9 * (i + 1);
        s.Sec_EIy = 2.5e8;
        s.Sec_EIz = 3.5e8;
        s.Sec_GJ = 1.25e8;
        s.Sec_ML = 0.25f * float(i + 1);
        s.Sec_kCisy = 0.75f;
        s.Sec_BarySection = {0.125f, -0.25f};
        // The middle section has no thickness of its own, which puts -1 between two real values
        // and makes their order visible in the line.
        s.Sec_Thickness = i == 1 ? -1.0f : 0.0625f;
        p.f_sectionsProperties.ajouter(s);
    }
    // The element's stiffness as the first section's, which reading gives it.
    p.f_ES = 1e9;
    p.f_EIy = 2.5e8;
    p.f_EIz = 3.5e8;
    p.f_GJ = 1.25e8;
    p.f_kCisy = 0.75f;
    p.f_ReleaseDOFOnAxis = 1;
    p.f_FrontAxisAngle = 0.5f;
    p.f_AftAxisAngle = -0.5f;
    // Held in radians and written in degrees, the angle goes through two conversions, hence the
    // tolerant comparison after reading.
    p.DecalageAngulaire = {0, 0.25f, 0};
    // The expected text starts with the count 3 and the first section: height 0, then area 2^-13
    // times 1e6 = 122.0703125 and 2^-21 times 1e6 = 0.476837158203125. Powers of two make these
    // products exact, so the digits can be compared as text.
    const std::string line = bdf_description_line(p);
    // Areas and second moments times 1e6; the thicknesses after the release value.
    EXPECT_NE(line.find(",3,0,122.0703125,0.476837158203125,0,0,1.9073486328125,1000000000,250000000,"
                        "350000000,125000000,0.25,0.75,0.5,0.125,-0.25,"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(",1,0.0625,-1,0.0625,5,-1,1)"), std::string::npos) << line;

    t_pBdf read;
    read.DES_InitFromLigneDescription(line);
    ASSERT_EQ(read.f_sectionsProperties.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const t_sectionProperties a = p.f_sectionsProperties.get_element(i);
        const t_sectionProperties b = read.f_sectionsProperties.get_element(i);
        EXPECT_EQ(b.Sec_Height, a.Sec_Height);
        // Reading divides the 1e6 out again, which may round, so areas and second moments are
        // compared with a tolerance and the unscaled values exactly.
        EXPECT_FLOAT_EQ(b.Sec_Area, a.Sec_Area);
        EXPECT_FLOAT_EQ(b.Sec_J, a.Sec_J);
        EXPECT_EQ(b.Sec_ES, a.Sec_ES);
        EXPECT_EQ(b.Sec_ML, a.Sec_ML);
        EXPECT_EQ(b.Sec_BarySection, a.Sec_BarySection);
        EXPECT_EQ(b.Sec_Thickness, a.Sec_Thickness);
    }
    EXPECT_EQ(read.f_ES, 1e9);
    EXPECT_EQ(read.f_EIy, 2.5e8);
    EXPECT_EQ(read.f_kCisy, 0.75f);
    EXPECT_EQ(read.f_FrontAxisAngle, 0.5f);
    EXPECT_EQ(read.f_AftAxisAngle, -0.5f);
    EXPECT_FLOAT_EQ(read.DecalageAngulaire[1], 0.25f);
    // Writing what was read must give the same text, which also covers the fields not compared one
    // by one.
    EXPECT_EQ(bdf_description_line(read), line);

    // The copy leaves the dilation coefficients alone.
    read.CoeffDilaHoriz = 3;
    const auto copy = read.get_copy();
    // get_copy returns a base pointer; the cast to a reference throws if the copy is of another
    // type.
    const auto& c = dynamic_cast<const t_pBdf&>(*copy);
    EXPECT_EQ(c.CoeffDilaHoriz, 0.0f);
    EXPECT_EQ(c.f_sectionsProperties.GetCount(), 3);
    EXPECT_EQ(bdf_description_line(c), line);
}

TEST(SpreaderParams, TextsHoldingTheListsSeparatorsComeBackAndKeepLaterValuesInPlace) {
    t_pBdf p;
    // The references are in capitals because reading upper-cases them; a lower-case text could not
    // compare equal.
    p.f_RefPt1 = "MAST,1)";
    p.f_RefInternePt1 = "HOUNDS;\t(2";
    p.f_IQ_System = "Rig (a),b";
    // Were the comma in a text taken for a separator, every later item would move by one place.
    // These two values stand behind all three texts and would then be wrong.
    p.f_StructureCalculateDragCd0 = 0.75f;
    p.f_AxisCalculationMode = 3;
    t_pBdf read;
    read.DES_InitFromLigneDescription(bdf_description_line(p));
    EXPECT_EQ(read.f_RefPt1, p.f_RefPt1);
    EXPECT_EQ(read.f_RefInternePt1, p.f_RefInternePt1);
    EXPECT_EQ(read.f_IQ_System, p.f_IQ_System);
    EXPECT_EQ(read.f_StructureCalculateDragCd0, 0.75f);
    EXPECT_EQ(read.f_AxisCalculationMode, 3);
    EXPECT_EQ(bdf_description_line(read), bdf_description_line(p));
}

TEST(SpreaderParams, AverageLinearMass) {
    struct Case {
        std::vector<std::pair<float, float>> sections; // height, linear mass
        float average;
    };
    // Heights 0 and 2 with masses 0.2 and 0.4 average 0.3, and sections listed out of height order
    // give the same. One section gives its own mass; two at the same height span no length and
    // give 0, as does an empty list.
    for (const Case& c : {Case{{{0, 0.2f}, {2, 0.4f}}, 0.3f}, Case{{{2, 0.4f}, {0, 0.2f}, {1, 0.3f}}, 0.3f},
                          Case{{{1, 0.7f}}, 0.7f}, Case{{{1, 0.7f}, {1, 0.2f}}, 0.0f}, Case{{}, 0.0f}}) {
        t_pBdf p;
        // The constructor's section has a linear mass of 0.1, which would distort each average.
        p.f_sectionsProperties.vider();
        for (const auto& [hauteur, masse] : c.sections) {
            t_sectionProperties s;
            s.Sec_Height = hauteur;
            s.Sec_ML = masse;
            p.f_sectionsProperties.ajouter(s);
        }
        EXPECT_FLOAT_EQ(p.get_MasseLineaireMoyenne(), c.average) << c.sections.size();
    }
}

TEST(SpreaderParams, ReportRows) {
    auto p = std::make_unique<t_pBdf>();
    p->nom = "S<1>";
    p->Longueur = 1.25f;
    p->Ecartement = 0.0625f;
    p->SectionBase = {0.04f, 0.02f};
    p->SectionSommet = {0.03f, 0.01f};
    p->f_cintreMax = 0.05f;
    p->DecalageAngulaire = {0, 0.17453292f, 0};
    p->ModeCalculDecalageAngulaire = 2;
    p->f_BDFStructureRotationMode = 0;
    t_Bdf bdf(std::move(p));
    TStringList report;
    // The flag asks for the heading row. Only this first call sets it, so the 16 headings are
    // expected once for two rows.
    bdf.ExportToReport(report, true);
    // The second row comes from the same element after its parameters are changed in place.
    bdf.GetpBdf().f_BDFStructureRotationMode = 2;
    bdf.GetpBdf().ModeCalculDecalageAngulaire = 0;
    bdf.ExportToReport(report, false);
    Lines headers, rows;
    for (const std::string& line : test::lines_of(report)) {
        const size_t open = line.find("<t");
        if (open == std::string::npos || line.find("<tr") != std::string::npos)
            continue;
        // The 4 skips an opening tag of four characters, th or td with its brackets, so a cell tag
        // must carry no attributes. A cell holding 5.0 has its closing tag at offset 7, and 7 - 0
        // - 4 = 3 characters are kept.
        const std::string cell = line.substr(open + 4, line.rfind("</") - open - 4);
        (line.find("<th>") != std::string::npos ? headers : rows).push_back(cell);
    }
    EXPECT_EQ(headers, (Lines{"ID", "Length (m)", "Half mast width (m)", "Base - chord (m)",
                              "Base - thickness (m)", "Tip - chord (m)", "Tip - thickness (m)",
                              "Max bend (%)", "Max bend pos (%)", "Orientation", "Angle 1", "Angle 2",
                              "Angle 3", "Linear mass (kg/m)", "Connection mode", "Rot. stiffness coeff."}));
    // The brackets in the name come out escaped. Bend and bend position are percentages with one
    // decimal: 0.05 gives 5.0, and the default 0.5 gives 50.0.
    const Lines common{"S&lt;1&gt;", "1.250000", "0.062500", "0.040000", "0.020000",
                       "0.030000",   "0.010000", "5.0",      "50.0"};
    Lines blocked = common;
    // The method shown is the stored mode plus one, 2 giving Method 3. The middle angle,
    // 0.17453292 radians, is shown as 10.00 degrees, and 0.100 is the default section's linear
    // mass. A blocked connection leaves the stiffness cell empty.
    for (const char* cell : {"Method 3", "0.00", "10.00", "0.00", "0.100", "Blocked", ""})
        blocked.push_back(cell);
    Lines free = common;
    for (const char* cell : {"Method 1", "0.00", "10.00", "0.00", "0.100", "Free, no twist", "Default"})
        free.push_back(cell);
    // Two rows of 16 cells; the check must stop the test here because the slices below would run
    // past a shorter list.
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(Lines(rows.begin(), rows.begin() + 16), blocked);
    EXPECT_EQ(Lines(rows.begin() + 16, rows.end()), free);

    // A coefficient of its own: 3 decimals, the short scientific form above 10000.
    bdf.GetpBdf().f_BDFStructureRotationMode = 3;
    for (const auto& [coeff, text] : {std::pair{0.5f, "0.500"}, std::pair{25000.0f, "2.5E4"}}) {
        bdf.GetpBdf().f_BDFStructureAttachmentRotationStiffnessCoeff = coeff;
        TStringList row;
        bdf.ExportToReport(row, false);
        const Lines lines = test::lines_of(row);
        // The last three lines are the connection mode, the coefficient and the end of the row.
        // The guard matters because the size is unsigned and subtracting 3 from less would wrap
        // round.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_NE(lines[lines.size() - 3].find("Free, no twist (with 2 con. axis)"), std::string::npos);
        EXPECT_NE(lines[lines.size() - 2].find(std::string(">") + text + "<"), std::string::npos)
            << lines[lines.size() - 2];
    }
}

} // namespace
} // namespace tv
