/*
 * A mast with known sections, stiffnesses and internal points is written out as HTML report lines,
 * which are compared with the expected text. One test checks the whole report in order; the other
 * varies the rotation mode and checks a few lines by position, which works because the leading
 * one-row tables take six lines each. Both start from reported_mast, which must read the sections
 * before it fills in their properties.
 */
#include "platform/string_list.h"
#include "rig/mat.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;

// Three sections with properties, the second without a barycentre; two internal points given
// top first.
std::unique_ptr<t_Mat> reported_mast() {
    auto p = std::make_unique<t_pMat>();
    // The angle brackets here and in a point's name below check that names are escaped: the report
    // must show Main&lt;1&gt;.
    p->nom = "Main<1>";
    // Section numbers are half sizes, then the position, then optional offsets: 0.1 and 0.08 are
    // reported as a chord of 0.2 and a thickness of 0.16, and the third section's missing offsets
    // as zero. The points' sideways value changes sign in the report, so 0.25 for HOUNDS becomes
    // -0.25, while the sections' offset of -0.002 keeps its sign.
    for (const std::string& ligne :
         {std::string("sections=(0.1,0.08,0,0.01,0)(0.09,0.07,6.5,0,-0.002)(0.05,0.04,12)"),
          std::string("ancragesinduits=(HOUNDS,0.02,0.25,10)(Spreader<A>,0,-0.1,6)"),
          std::string("cintre=(2.5,45)")}) {
        // The view refers to the string in the loop's list, which lives until the loop ends; the
        // flag is reset so that each line is read on its own.
        std::string_view copie = ligne;
        bool suite = false;
        p->LireParamValueFromLigneFichierDES(DesKeywordToParametre(ligne), copie, suite);
    }
    // Has to come after the sections are read and before the loop, which dereferences one property
    // record for each of the three sections.
    p->SynchroniserSectionsProperties();
    for (int32_t i = 0; i < 3; ++i) {
        // A reference, so the values are written into the mast's own record.
        t_sectionProperties& r = *p->f_sectionsProperties.Items(i);
        // Differs from section to section, 73500000, 147000000 and 220500000, so that rows in the
        // wrong order would show.
        r.Sec_ES = 7.35e7 * (i + 1);
        // The fractions here and on the next line check rounding to whole numbers: 76000.125 is
        // printed as 76000 and 54321.5 as 54322.
        r.Sec_EIy = 76000.125;
        r.Sec_EIz = 54321.5;
        r.Sec_GJ = 140000;
        // Printed with three decimals, as 1.235.
        r.Sec_ML = 1.2345f;
        // The second section keeps its barycentre unset, which must give two empty cells rather
        // than zeros.
        if (i != 1)
            r.Sec_BarySection = {0.0125f, -0.5f};
    }
    // This mode is reported with an empty label, yet its table is still written, so the tables
    // after it keep their places.
    p->f_StructureTranslationMode = 2;
    // The stiffness coefficient is left as it was built, which the report shows as "Default".
    p->f_StructureRotationMode = 3;
    p->f_StructureDeformationMode = 1;
    // The parameters now belong to the mast; tests change them through GetpMat().
    return std::make_unique<t_Mat>(std::move(p));
}

TEST(MastReport, Lines) {
    auto m = reported_mast();
    TStringList report;
    m->ExportToReport(report, true);
    // The points come out by rising height although they were given top first, and their names in
    // capitals. Number formats differ as well: the section at 12 is printed as 12.000, while the
    // point at 10 keeps six decimals.
    const Lines expected{R"(  <table border="0">)",
                         R"(    <tr>)",
                         R"(    <td><b>Tube ID:</b></td>)",
                         R"(    <td><i>Main&lt;1&gt;</i></td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <table border="0">)",
                         R"(    <tr>)",
                         R"(    <td><b>Tube curvature:</b></td>)",
                         R"(    <td><i>2.50% @ 45.00%</i></td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <table border="0">)",
                         R"(    <tr>)",
                         R"(    <td><b>Translation mode:</b></td>)",
                         R"(    <td><i></i></td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <table border="0">)",
                         R"(    <tr>)",
                         R"(    <td><b>Rotation mode:</b></td>)",
                         R"(    <td><i>Free, only fore-aft (Rot. stiffness coeff.: Default)</i></td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <table border="0">)",
                         R"(    <tr>)",
                         R"(    <td><b>Deformation mode:</b></td>)",
                         R"(    <td><i>Deformable</i></td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <br />)",
                         R"(  <b>Tube sections</b>)",
                         R"(  <table border="1" cellspacing="0">)",
                         R"(    <tr bgcolor="#DDDDDD">)",
                         R"(      <th>Id</th>)",
                         R"(      <th>Height/Pos (m)</th>)",
                         R"(      <th>Chord(Y) (m)</th>)",
                         R"(      <th>Thickness(Z) (m)</th>)",
                         R"(      <th>Chord offset (m)</th>)",
                         R"(      <th>Thickness offset (m)</th>)",
                         R"(      <th>ES (N)</th>)",
                         R"(      <th>EIy (Nm²)</th>)",
                         R"(      <th>EIz (Nm²)</th>)",
                         R"(      <th>GJ (Nm²)</th>)",
                         R"(      <th>Linear mass (Kg/m)</th>)",
                         R"(      <th>Neutral Y (m)</th>)",
                         R"(      <th>Neutral Z (m)</th>)",
                         R"(    </tr>)",
                         R"(    <tr>)",
                         R"(      <td>1</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>0.200000</td>)",
                         R"(      <td>0.160000</td>)",
                         R"(      <td>0.010000</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>73500000</td>)",
                         R"(      <td>76000</td>)",
                         R"(      <td>54322</td>)",
                         R"(      <td>140000</td>)",
                         R"(      <td>1.235</td>)",
                         R"(      <td>0.012500</td>)",
                         R"(      <td>-0.500000</td>)",
                         R"(    </tr>)",
                         R"(    <tr>)",
                         R"(      <td>2</td>)",
                         R"(      <td>6.500000</td>)",
                         R"(      <td>0.180000</td>)",
                         R"(      <td>0.140000</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>-0.002000</td>)",
                         R"(      <td>147000000</td>)",
                         R"(      <td>76000</td>)",
                         R"(      <td>54322</td>)",
                         R"(      <td>140000</td>)",
                         R"(      <td>1.235</td>)",
                         R"(      <td></td>)",
                         R"(      <td></td>)",
                         R"(    </tr>)",
                         R"(    <tr>)",
                         R"(      <td>3</td>)",
                         R"(      <td>12.000</td>)",
                         R"(      <td>0.100000</td>)",
                         R"(      <td>0.080000</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>220500000</td>)",
                         R"(      <td>76000</td>)",
                         R"(      <td>54322</td>)",
                         R"(      <td>140000</td>)",
                         R"(      <td>1.235</td>)",
                         R"(      <td>0.012500</td>)",
                         R"(      <td>-0.500000</td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  <br />)",
                         R"(  <b>Internal points</b>)",
                         R"(  <table border="1" cellspacing="0">)",
                         R"(    <tr bgcolor="#DDDDDD">)",
                         R"(      <th>Id</th>)",
                         R"(      <th>Height/Pos (m)</th>)",
                         R"(      <th>Y (m)</th>)",
                         R"(      <th>Z (m)</th>)",
                         R"(    </tr>)",
                         R"(    <tr>)",
                         R"(      <td>SPREADER&lt;A&gt;</td>)",
                         R"(      <td>6.000000</td>)",
                         R"(      <td>0.000000</td>)",
                         R"(      <td>0.100000</td>)",
                         R"(    </tr>)",
                         R"(    <tr>)",
                         R"(      <td>HOUNDS</td>)",
                         R"(      <td>10.000000</td>)",
                         R"(      <td>0.020000</td>)",
                         R"(      <td>-0.250000</td>)",
                         R"(    </tr>)",
                         R"(  </table>)",
                         R"(  (Pos, Y and Z in local coordinate system)<br />)"};
    // Compares the complete list, so a missing, extra or reordered line, or a change of
    // indentation, fails the test.
    EXPECT_EQ(test::lines_of(report), expected);
}

// The rotation mode's cell: the label, and the stiffness coefficient for the modes that have one.
TEST(MastReport, RotationModes) {
    struct Case {
        // Values outside the known modes, 8 and -1 here, must give an empty cell, not an error.
        int32_t mode;
        // Mode 1 ignores it and prints the label alone. For the modes that show it, 0.5 becomes
        // 0.500, 25000 becomes 2.5E4, and a value as small as 0.0005 is shown as "Default".
        float coefficient;
        const char* cell;
    };
    for (const Case& c : {Case{1, 0.5f, "Free (all directions)"},
                          Case{2, 0.5f, "Free, no twist (Rot. stiffness coeff.: 0.500)"},
                          Case{7, 25000, "Free, sideways & twist (Rot. stiffness coeff.: 2.5E4)"},
                          Case{5, 0.0005f, "Free, only twist (Rot. stiffness coeff.: Default)"},
                          Case{8, 1, ""}, Case{-1, 1, ""}}) {
        // Built anew for each case, so that no setting or emptied list passes from one case to the
        // next.
        auto m = reported_mast();
        m->GetpMat().f_StructureRotationMode = c.mode;
        m->GetpMat().f_StructureAttachmentRotationStiffnessCoeff = c.coefficient;
        // Replaces the "2.50% @ 45.00%" of the curvature line with a fixed label, although the
        // mast still has its cintre values.
        m->GetpMat().f_typeCourbeCintre = 1;
        // Only the points are emptied, not their names; that is enough for the internal points'
        // title and table to disappear.
        m->GetpMat().listePoints.vider();
        TStringList report;
        m->ExportToReport(report, false);
        // Within each six-line table the value is the fourth line, so table t, counted from 0, has
        // it at 6t + 3: the curvature is table 1, at 9.
        EXPECT_EQ(report[9], "    <td><i>Custom curve</i></td>");
        // The rotation mode is table 3, so its value is at 21; the mode is added to the message to
        // tell which case failed.
        EXPECT_EQ(report[21], std::string("    <td><i>") + c.cell + "</i></td>") << c.mode;
        // Without internal points nothing follows the sections' table.
        EXPECT_EQ(report[report.GetCount() - 1], "  </table>");
    }
}

} // namespace
} // namespace tv
