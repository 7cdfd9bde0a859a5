// Pictures of 2D polylines for geometry tests: when a test fails, the shapes it worked on are
// written as an SVG file, so that a person can look at what went wrong.
//
// Files go to the folder named by the environment variable TV_TEST_OUTPUT (ctest sets it);
// without it nothing is written.
#pragma once

#include "foundation/types.h"

#include <string>
#include <vector>

namespace tv::test {

struct SvgPolyline {
    std::string name;            // shown in the legend
    std::vector<t_vect2> points; // drawn in order, every vertex marked
    std::string colour;          // any SVG colour; empty picks one from a palette
};

// Writes the polylines into TV_TEST_OUTPUT/<p_fileName>.svg (characters other than letters,
// digits, '-', '_' and '.' become '_'), y pointing up, and returns the path written; an empty
// string when TV_TEST_OUTPUT is unset or the file cannot be written.
std::string WriteSvgPolylines(const std::string& p_fileName, const std::vector<SvgPolyline>& p_lines);

// Collects the shapes of one test, or of one case of a table, and when a check has failed
// while it was alive, writes them to a file named after the test and the label
// (suite.test.label.svg, or suite.test.svg without a label).
class SvgOnFailure {
public:
    explicit SvgOnFailure(std::string p_label = {});
    SvgOnFailure(const SvgOnFailure&) = delete;
    SvgOnFailure& operator=(const SvgOnFailure&) = delete;
    ~SvgOnFailure();

    // Adds a shape; points are copied, so the source may change afterwards.
    template <class TPoints>
    void Add(const std::string& p_name, const TPoints& p_points, std::string p_colour = {}) {
        SvgPolyline line{p_name, {}, std::move(p_colour)};
        for (const auto& point : p_points)
            line.points.push_back(point);
        f_lines.push_back(std::move(line));
    }

private:
    std::string f_label;
    int f_partsBefore = 0;
    std::vector<SvgPolyline> f_lines;
};

} // namespace tv::test
