/*
 * Checks how switch text becomes a Switches record and how the names of all files of a run follow
 * from the input name. Both are table tests: each row holds an input and every expected field, and
 * one test body compares them. parse_switches adds to the record it is given, so the tests start
 * from a fresh one unless they mean to combine arguments. Text that cannot be honoured must throw
 * Error with a message that quotes or explains the trouble.
 */
#include "triangulator/switches.h"
#include "triangulator/triangle_io.h"
#include "triangulator/triangulator_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv::triangulator {
namespace {

using ::testing::HasSubstr;

// One switch text with the value expected in every field. Fields the text does not mention are
// listed as well, which pins the defaults: a minimum angle of 20, even without q, and a maximum
// area of 0.
struct SwitchCase {
    const char* text;
    bool poly, refine, conforming, quality;
    double min_angle, max_area;
    bool area_file;
    SteinerLimit steiner;
};

// GoogleTest finds this overload by the argument type and shows the switch text for a case instead
// of its raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.text;
}

class SwitchParsing : public ::testing::TestWithParam<SwitchCase> {};

// The letter a has two meanings: in "-pa.25a" the first has a number and sets max_area to 0.25,
// the second has none and sets area_file. Y counts, so "Y" gives Boundary and "YY" gives
// EverySegment.
TEST_P(SwitchParsing, ReadsEveryLetter) {
    const SwitchCase& c = GetParam();
    Switches s;
    parse_switches(c.text, s);
    EXPECT_EQ(s.poly, c.poly);
    EXPECT_EQ(s.refine, c.refine);
    EXPECT_EQ(s.conforming, c.conforming);
    EXPECT_EQ(s.quality, c.quality);
    EXPECT_DOUBLE_EQ(s.min_angle, c.min_angle);
    EXPECT_DOUBLE_EQ(s.max_area, c.max_area);
    EXPECT_EQ(s.area_file, c.area_file);
    EXPECT_EQ(s.steiner, c.steiner);
}

// The first two are what the sail geometry builds for a first run and for a refinement pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchParsing,
    ::testing::Values(
        SwitchCase{"-pq25.00YYa0.500000", true, false, false, true, 25, 0.5, false,
                   SteinerLimit::EverySegment},
        SwitchCase{"-rpq25.00YYa", true, true, false, true, 25, 0, true, SteinerLimit::EverySegment},
        SwitchCase{"-p", true, false, false, false, 20, 0, false, SteinerLimit::None},
        SwitchCase{"-pq", true, false, false, true, 20, 0, false, SteinerLimit::None},
        SwitchCase{"-pq0", true, false, false, true, 0, 0, false, SteinerLimit::None},
        SwitchCase{"-pDq30.5Y", true, false, true, true, 30.5, 0, false, SteinerLimit::Boundary},
        SwitchCase{"-pa1e-3", true, false, false, false, 20, 0.001, false, SteinerLimit::None},
        SwitchCase{"-pq20a2.5r", true, true, false, true, 20, 2.5, false, SteinerLimit::None},
        SwitchCase{"-pa.25a", true, false, false, false, 20, 0.25, true, SteinerLimit::None}));

// The count of Y carries over from one argument to the next: the first call reaches Boundary, the
// second EverySegment, just as "-pYY" would.
TEST(SwitchParsing, SeveralArgumentsAddUp) {
    Switches s;
    parse_switches("-pY", s);
    parse_switches("-Y", s);
    EXPECT_EQ(s.steiner, SteinerLimit::EverySegment);
}

// A number is taken as a whole before it is judged: "1.2.3" is refused as it stands, not read as
// 1.2 with a rest.
TEST(SwitchParsing, RefusesWhatItCannotHonour) {
    struct Bad {
        const char* text;
        const char* message;
    };
    for (const Bad& bad :
         {Bad{"-pz", "unsupported switch \"z\" in \"-pz\""}, Bad{"-pQ", "unsupported switch \"Q\""},
          Bad{"-pq1.2.3", "bad number \"1.2.3\" after -q"}, Bad{"-pq.", "bad number \".\" after -q"},
          Bad{"-pa0", "the maximum area after -a must be above 0"},
          Bad{"p", "switches must start with \"-\""}}) {
        Switches s;
        try {
            parse_switches(bad.text, s);
            // Records the failure without leaving the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted " << bad.text;
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr(bad.message)) << bad.text;
        }
    }
}

// An input name as given on the command line, whether the run refines, and the three input and
// three output names that must follow.
struct NameCase {
    const char* input;
    bool refine;
    const char* poly;
    const char* node;
    const char* area;
    const char* out_node;
    const char* out_ele;
    const char* out_poly;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.input << (c.refine ? " refined" : "");
}

class OutputNames : public ::testing::TestWithParam<NameCase> {};

// A trailing ".poly" is optional. Without refine ".1" is added to the base name; with refine a
// final number is counted up as a number and not as a digit, so "input7.9" leads to "input7.10".
TEST_P(OutputNames, SitBesideTheInput) {
    const NameCase& c = GetParam();
    FileNames names = file_names(c.input, c.refine);
    EXPECT_EQ(names.poly, c.poly);
    EXPECT_EQ(names.node, c.node);
    EXPECT_EQ(names.area, c.area);
    EXPECT_EQ(names.out_node, c.out_node);
    EXPECT_EQ(names.out_ele, c.out_ele);
    EXPECT_EQ(names.out_poly, c.out_poly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputNames,
    ::testing::Values(NameCase{"/t/input7.poly", false, "/t/input7.poly", "/t/input7.node", "/t/input7.area",
                               "/t/input7.1.node", "/t/input7.1.ele", "/t/input7.1.poly"},
                      NameCase{"/t/input7", false, "/t/input7.poly", "/t/input7.node", "/t/input7.area",
                               "/t/input7.1.node", "/t/input7.1.ele", "/t/input7.1.poly"},
                      NameCase{"/t/input7.1.poly", true, "/t/input7.1.poly", "/t/input7.1.node",
                               "/t/input7.1.area", "/t/input7.2.node", "/t/input7.2.ele", "/t/input7.2.poly"},
                      NameCase{"/t/input7.9", true, "/t/input7.9.poly", "/t/input7.9.node",
                               "/t/input7.9.area", "/t/input7.10.node", "/t/input7.10.ele",
                               "/t/input7.10.poly"},
                      // A first run never counts on from a number in the name.
                      NameCase{"/t/input7.1.poly", false, "/t/input7.1.poly", "/t/input7.1.node",
                               "/t/input7.1.area", "/t/input7.1.1.node", "/t/input7.1.1.ele",
                               "/t/input7.1.1.poly"},
                      // A dot in a folder name is no pass number.
                      NameCase{"/t.2/input", true, "/t.2/input.poly", "/t.2/input.node", "/t.2/input.area",
                               "/t.2/input.1.node", "/t.2/input.1.ele", "/t.2/input.1.poly"}));

} // namespace
} // namespace tv::triangulator
