// The program as its caller uses it: files written in a folder, switches on the command line,
// result files read back, exit status and messages on standard error.
#include "support/source_paths.h"
#include "triangulator/locator.h"
#include "triangulator/triangle_io.h"
#include "triangulator/triangulator_app.h"

#include "mesh_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program that uses it. spawn_program passes it on,
// so that the child runs with the environment of the test itself.
extern char** environ;

namespace tv::triangulator {
namespace {

using namespace test;
using ::testing::HasSubstr;

// Runs the triangulator inside the test process, with a string stream in place of standard error.
// The messages are copied out whatever the status, because a successful run may also have
// something to say, and one test checks that it stays silent.
int run(const std::vector<std::string>& args, std::string* messages = nullptr) {
    std::ostringstream err;
    int status = run_triangulator(args, err);
    if (messages)
        *messages = err.str();
    return status;
}

void write_square_with_hole(const std::string& path) {
    MeshInput in = square_with_hole();
    PolyFile poly;
    poly.nodes = in.nodes;
    poly.segments = in.segments;
    poly.holes = in.holes;
    save(path, write_poly(poly));
}

// The three result files of one run, read back together. The segments and holes come from poly,
// the vertices from nodes.
struct Mesh {
    NodeTable nodes;
    std::vector<Triangle> triangles;
    PolyFile poly;
};

// The nodes have to be read first: read_ele checks and translates the triangle corners against
// them, and read_poly gets them through the callback when the .poly file lists no vertices of its
// own. A missing or malformed file throws Error and so fails the calling test.
Mesh read_mesh(const std::string& base) {
    Mesh m;
    m.nodes = read_node(load(base + ".node"), base + ".node");
    m.triangles = read_ele(load(base + ".ele"), base + ".ele", m.nodes);
    m.poly = read_poly(load(base + ".poly"), base + ".poly", [&] { return m.nodes; });
    return m;
}

TEST(Program, WritesTheNumberedFilesBesideTheInput) {
    TempFolder folder;
    write_square_with_hole(folder.file("input3.poly"));
    std::string messages;
    ASSERT_EQ(run({"-pq20a0.5", folder.file("input3.poly")}, &messages), 0) << messages;
    EXPECT_EQ(messages, "");

    // The results carry the pass number 1 after the full base name, so the 3 in input3 is not
    // taken for a pass number.
    Mesh mesh = read_mesh(folder.file("input3.1"));
    EXPECT_TRUE(mesh.poly.vertices_in_node_file);
    MeshResult as_result{mesh.nodes, mesh.triangles, mesh.poly.segments, {}};
    // The 10 by 10 square minus the 2 by 2 hole leaves 100 - 4 = 96. An area of 100 would mean
    // that the hole had been filled with triangles.
    EXPECT_NEAR(total_area(as_result), 96.0, 1e-9);
    EXPECT_TRUE(all_counter_clockwise(as_result));
    ASSERT_EQ(mesh.poly.holes.size(), 1u);
    EXPECT_EQ(mesh.poly.holes[0].y, 4.04);
    // Each input vertex has its own number as attribute, so this loop shows that the eight input
    // vertices still come first in the output and in their old order. Callers can go on using
    // their own numbers for them.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(mesh.nodes.AttributesOf(i)[0], double(i));
    // Nothing but the three results is left beside the input.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.file("")))
        ++files;
    // The input and the .node, .ele and .poly results make four; a temporary file left behind by
    // the writer would be a fifth.
    EXPECT_EQ(files, 4u);
}

// Meshes once with one area limit for all triangles, then refines that mesh with a limit per
// triangle. Every triangle of the second mesh is traced back to the first-mesh triangle around its
// centroid to find the limit it had to meet.
TEST(Program, RefinementPassReadsTheAreaFileAndNumbersOn) {
    TempFolder folder;
    write_square_with_hole(folder.file("input.poly"));
    ASSERT_EQ(run({"-pq20.00a2.000000", folder.file("input.poly")}), 0);
    Mesh first = read_mesh(folder.file("input.1"));

    // The area file as the sail geometry writes it: numbered from 0, four decimals. A quarter of
    // the area everywhere below y = 5, no bound above.
    std::string area = std::to_string(first.triangles.size()) + "\n";
    // Holds the same limits as the file text, by triangle index, so that they can be looked up
    // once the second mesh is there. A 0 stands for no limit, in the file as well.
    std::vector<double> bounds;
    for (size_t k = 0; k < first.triangles.size(); ++k) {
        double bound = centroid_of(first.nodes, first.triangles[k]).y < 5 ? 0.25 : 0;
        bounds.push_back(bound);
        area += std::to_string(k) + (bound > 0 ? " 0.2500\n" : " 0.0000\n");
    }
    save(folder.file("input.1.area"), area);
    std::string messages;
    // With no number behind it, the a switch takes the limits from input.1.area. Since -r is
    // given, the 1 in the input name is counted on and the results are named input.2.
    ASSERT_EQ(run({"-rpq20.00a", folder.file("input.1.poly")}, &messages), 0) << messages;

    Mesh second = read_mesh(folder.file("input.2"));
    // This has to stop the test when it fails, because the loop below indexes the second mesh by
    // the vertex numbers of the first.
    ASSERT_GE(second.nodes.size(), first.nodes.size());
    for (size_t i = 0; i < first.nodes.size(); ++i) {
        // Exact comparison is intended: refinement may add vertices but must not move or renumber
        // earlier ones, and coordinates go through the text files without loss.
        EXPECT_EQ(second.nodes.points[i].x, first.nodes.points[i].x);
        EXPECT_EQ(second.nodes.AttributesOf(i)[0], first.nodes.AttributesOf(i)[0]);
    }
    TriangleLocator earlier(first.nodes.points, first.triangles);
    size_t small = 0;
    for (const Triangle& t : second.triangles) {
        Point2 c = centroid_of(second.nodes, t);
        // The hole covers 4 to 6 in both directions. A centroid inside it would mean that
        // refinement had meshed the hole again.
        EXPECT_FALSE(c.x > 4 && c.x < 6 && c.y > 4 && c.y < 6);
        int k = earlier.Find(c);
        // Besides checking that the centroid lies in the first mesh, this keeps a negative k from
        // turning into a huge index in the cast below.
        ASSERT_GE(k, 0);
        if (bounds[size_t(k)] > 0) {
            // The factor allows only for rounding in the computed area, a relative 1e-12.
            EXPECT_LE(area_of(second.nodes, t), 0.25 * (1 + 1e-12));
            ++small;
        }
    }
    // Guards against a loop that checked nothing: the limited part alone must now hold more
    // triangles than the whole first mesh did.
    EXPECT_GT(small, first.triangles.size());
}

// Runs each faulty command or input in a fresh folder that already holds results, then checks the
// status, the message and that those results are unchanged. Status 2 stands for a command line
// that cannot be used, status 1 for a run that failed on its files, its limits or the meshing.
TEST(Program, BadInputFailsClearlyAndLeavesEarlierResultsAlone) {
    struct Case {
        std::vector<std::string> args; // "@" stands for the folder
        const char* poly;              // written as "@input.poly" when not null
        int status;
        const char* message;
    };
    // A sound unit square with four segments and no holes. The cases that use it must therefore
    // fail because of their switches, their arguments or an absent companion file.
    const char* square = "4 2 0 0\n0 0 0\n1 1 0\n2 1 1\n3 0 1\n4 0\n0 0 1\n1 1 2\n2 2 3\n3 3 0\n0\n";
    std::vector<Case> cases = {
        {{"-pq", "@missing.poly"}, nullptr, 1, "cannot read @missing.poly: No such file or directory"},
        {{"-pq", "@input.poly"},
         "4 2 0 0\n0 0 0\n1 1 0\n2 1 1\n3 0 1\n1 0\n0 0 9\n0\n",
         1,
         "@input.poly:7: segment endpoint 9 is not a vertex number (0 to 3)"},
        {{"-pq", "@input"}, "4 2 0 0\n0 0 0\n", 1, "@input.poly:1: vertex count 4 but only 1 lines follow"},
        {{"-pz", "@input.poly"}, square, 2, "unsupported switch \"z\""},
        {{"-pq", "@input.poly", "@other.poly"}, square, 2, "more than one input file"},
        {{"-pq"}, square, 2, "no input file"},
        {{"-q", "@input"}, square, 2, "nothing to do: give -p with a .poly file"},
        {{"-rpq", "@input.poly"}, square, 1, "cannot read @input.node"},
        {{"-pq20a1e-12", "@input.poly"}, square, 1, "the maximum area is too small"},
        {{"-p", "@input.poly"},
         "2 2 0 0\n0 0 0\n1 1 0\n1 0\n0 0 1\n0\n",
         1,
         "at least three vertices are needed, the input has 2"},
        {{"-pq", "@input.poly"},
         "3 2 0 0\n0 0 0\n1 1e300 0\n2 0 1\n3 0\n0 0 1\n1 1 2\n2 2 0\n0\n",
         1,
         "vertex 1 lies too far out"},
        // A dangling segment at a few nanoradians from the outline: the mesher cannot split it.
        {{"-pq", "@input.poly"},
         "5 2 0 0\n0 0 0\n1 10 0\n2 10 10\n3 0 10\n4 10.00000001 5\n"
         "5 0\n0 0 1\n1 1 2\n2 2 3\n3 3 0\n4 1 4\n0\n",
         1,
         "the mesher failed, most likely on segments or vertices that nearly coincide"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string root = folder.file("");
        // Puts the folder path in place of every "@". The search goes on behind the inserted text,
        // so an "@" in the path itself is not replaced again, which would never end.
        auto expand = [&](std::string text) {
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size()))
                text.replace(at, 1, root);
            return text;
        };
        // With a null poly no input file is written, which is what the case of the missing file
        // needs.
        if (c.poly)
            save(folder.file("input.poly"), c.poly);
        // Results of an earlier run, which a failed run must not touch.
        save(folder.file("input.1.node"), "good node");
        save(folder.file("input.1.ele"), "good ele");
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(expand(a));
        std::string messages;
        EXPECT_EQ(run(args, &messages), c.status) << c.message;
        // The expected text is expanded too, since messages name files by the full path that was
        // given.
        EXPECT_THAT(messages, HasSubstr("tv-triangulator: " + expand(c.message)));
        EXPECT_EQ(load(folder.file("input.1.node")), "good node");
        EXPECT_EQ(load(folder.file("input.1.ele")), "good ele");
        // No earlier .poly result was planted, so one that exists now could only come from the
        // failed run.
        EXPECT_FALSE(std::filesystem::exists(folder.file("input.1.poly")));
    }
}

// A run can succeed and still write messages, so a caller must judge by the status and not by
// whether standard error is empty.
TEST(Program, NotesGoToStandardErrorAndTheRunStillSucceeds) {
    TempFolder folder;
    write_square_with_hole(folder.file("input.poly"));
    std::string messages;
    ASSERT_EQ(run({"-pq30YY", folder.file("input.poly")}, &messages), 0);
    EXPECT_THAT(messages, HasSubstr("tv-triangulator: minimum angle 30 degrees lowered to 20.7 degrees"));
    EXPECT_THAT(messages, HasSubstr("triangles keep an angle below 20.7 degrees"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("input.1.ele")));
}

TEST(Program, WriteFilesReplacesWholeFilesOrNothing) {
    TempFolder folder;
    save(folder.file("a"), "old a");
    write_files({{folder.file("a"), "new a"}, {folder.file("b"), "new b"}});
    EXPECT_EQ(load(folder.file("a")), "new a");
    EXPECT_EQ(load(folder.file("b")), "new b");
    // A file that cannot be written stops the whole set before anything is replaced.
    EXPECT_THROW(write_files({{folder.file("a"), "newer a"}, {folder.file("no/such/folder/b"), "x"}}), Error);
    // The file "a" comes first in the set and could have been written, yet it keeps "new a"
    // because "b" could not be.
    EXPECT_EQ(load(folder.file("a")), "new a");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.file("")))
        ++files;
    // Only "a" and "b" may be there; the refused set must not leave a temporary file for "newer
    // a".
    EXPECT_EQ(files, 2u);
}

// Runs served one a line write what the same runs write alone; a run that fails, or a request
// too long to read, is answered as such and the next run is served.
TEST(Program, ServesRunsOneALineAsTheyRunAlone) {
    TempFolder folder;
    write_square_with_hole(folder.file("alone.poly"));
    write_square_with_hole(folder.file("served.poly"));
    ASSERT_EQ(run({"-pq20a0.5", folder.file("alone.poly")}), 0);
    const std::string served = "-pq20a0.5 " + folder.file("served.poly") + "\n";
    // Four requests: a good one, one whose input is absent, one that is a single character over
    // the limit, and the good one again behind a tab and a blank.
    save(folder.file("requests"), served + "-pq " + folder.file("absent.poly") + "\n" +
                                      std::string(kMaxServeRequest + 1, 'x') + "\n\t " + served);
    const int requests = ::open(folder.file("requests").c_str(), O_RDONLY);
    const int answers = ::open(folder.file("answers").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(requests, 0);
    ASSERT_GE(answers, 0);
    std::ostringstream err;
    // The status of serving is 0 when the requests run out, even though two of them failed; their
    // failures show only in the answers and messages.
    EXPECT_EQ(serve_triangulator(requests, answers, err), 0);
    ::close(requests);
    ::close(answers);
    // The greeting comes first, then one status a line in the order of the requests: 0 for the
    // good run, 1 for the absent file, 2 for the overlong request, 0 for the repeat.
    EXPECT_EQ(load(folder.file("answers")), std::string(kServeGreeting) + "\n0\n1\n2\n0\n");
    EXPECT_THAT(err.str(), HasSubstr("cannot read " + folder.file("absent.poly")));
    EXPECT_THAT(err.str(), HasSubstr("a request longer than"));
    // The last request overwrote the files of the first, so this compares a run served after two
    // failures, byte for byte, with the one run alone.
    for (const char* extension : {".1.node", ".1.ele", ".1.poly"})
        EXPECT_EQ(load(folder.file(std::string("served") + extension)),
                  load(folder.file(std::string("alone") + extension)))
            << extension;
}

// The built program itself, started the way the sail geometry starts it: an argument vector, no
// shell, standard error captured.
int spawn_program(const std::vector<std::string>& args, const std::string& stderr_path) {
    std::vector<std::string> argv_text = {TV_TRIANGULATOR_PROGRAM};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argv_text, which must be complete by now: adding a string later could
    // move the others and leave these pointers dangling.
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    // The argument vector has to end with a null pointer, which is how posix_spawn finds its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 2 in the child only. It is emptied on each start, so a second
    // run with the same path shows just its own messages.
    posix_spawn_file_actions_addopen(&actions, 2, stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number directly, and then there is no child to wait for.
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status. It yields -1, which no expected status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Covers what the calls within the process cannot: that the status and messages get out through
// the main function of the real executable.
TEST(Program, BuiltProgramReportsThroughItsExitStatus) {
    TempFolder folder;
    write_square_with_hole(folder.file("input.poly"));
    EXPECT_EQ(spawn_program({"-pq20.00YYa0.500000", folder.file("input.poly")}, folder.file("err.txt")), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.file("input.1.node")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("input.1.ele")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("input.1.poly")));

    EXPECT_EQ(spawn_program({"-pq", folder.file("absent.poly")}, folder.file("err.txt")), 1);
    EXPECT_THAT(load(folder.file("err.txt")), HasSubstr("tv-triangulator: cannot read"));
}

} // namespace
} // namespace tv::triangulator
