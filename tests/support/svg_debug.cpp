/*
 * Draws named polylines into one SVG file in the folder given by TV_TEST_OUTPUT, to look at the
 * geometry of a test. WriteSvgPolylines fits the drawing to the points and returns the path, or an
 * empty string when the variable is unset or empty or the file cannot be written. SvgOnFailure is
 * a scope guard around it: it notes how many test results exist when it is built and, when
 * destroyed, writes f_lines only if a failure has been added since.
 */
#include "support/svg_debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>

namespace tv::test {

namespace {

const char* const kPalette[] = {"black", "red", "blue", "green", "darkorange", "purple", "teal"};

// Slashes, as in the names of parameterised tests, must not act as folders: "A/B.C/0" becomes
// "A_B.C_0". It works byte by byte, and names differing only in replaced characters share a file.
std::string SafeName(const std::string& p_name) {
    std::string out = p_name;
    for (char& ch : out) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '-' || ch == '_' || ch == '.';
        if (!ok)
            ch = '_';
    }
    return out;
}

std::string Escape(const std::string& p_text) {
    std::string out;
    for (const char ch : p_text) {
        switch (ch) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

} // namespace

std::string WriteSvgPolylines(const std::string& p_fileName, const std::vector<SvgPolyline>& p_lines) {
    const char* folder = std::getenv("TV_TEST_OUTPUT");
    if (folder == nullptr || *folder == '\0')
        return {};

    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& line : p_lines) {
        for (const auto& p : line.points) {
            // One infinite coordinate would make the scale useless for all the other points.
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
                continue;
            minX = std::min(minX, double(p[0]));
            maxX = std::max(maxX, double(p[0]));
            minY = std::min(minY, double(p[1]));
            maxY = std::max(maxY, double(p[1]));
        }
    }
    // Still inverted when no finite point was found; a unit box then gives a usable scale.
    if (minX > maxX) {
        minX = minY = 0.0;
        maxX = maxY = 1.0;
    }
    // The floor keeps the scale finite when all points coincide.
    const double extent = std::max({maxX - minX, maxY - minY, 1e-6});
    const double pad = 0.05 * extent;
    const double size = 800.0;
    // One scale for both axes keeps the proportions. An extent of 100 gets a pad of 5 on each side
    // and a scale of 800 / 110, about 7.27.
    const double scale = size / (extent + 2.0 * pad);
    const double legend = 20.0 * double(p_lines.size()) + 10.0;
    const auto sx = [&](double x) { return (x - minX + pad) * scale; };
    // SVG's y axis points down, so the highest point lands nearest the top.
    const auto sy = [&](double y) { return (maxY + pad - y) * scale; };

    std::ostringstream svg;
    // A global locale with a decimal comma would corrupt the coordinates.
    svg.imbue(std::locale::classic());
    svg.precision(9);
    const double width = (maxX - minX + 2.0 * pad) * scale;
    const double height = (maxY - minY + 2.0 * pad) * scale;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height + legend
        << "\" viewBox=\"0 0 " << width << ' ' << height + legend << "\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    for (size_t i = 0; i < p_lines.size(); ++i) {
        const auto& line = p_lines[i];
        const std::string colour =
            line.colour.empty() ? kPalette[i % (sizeof(kPalette) / sizeof(kPalette[0]))] : line.colour;
        svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"";
        for (const auto& p : line.points)
            svg << sx(p[0]) << ',' << sy(p[1]) << ' ';
        svg << "\"/>\n";
        // The title shows on hover in a browser: the point's index and its original coordinates,
        // not the scaled ones.
        for (size_t k = 0; k < line.points.size(); ++k) {
            const auto& p = line.points[k];
            svg << "<circle cx=\"" << sx(p[0]) << "\" cy=\"" << sy(p[1]) << "\" r=\"2.5\" fill=\"" << colour
                << "\"><title>" << Escape(line.name) << " #" << k << " (" << p[0] << ", " << p[1]
                << ")</title></circle>\n";
        }
        // The legend lies below the drawing in the height reserved for it: three lines reserve 70,
        // and the last baseline is at 60.
        svg << "<text x=\"10\" y=\"" << height + 20.0 * double(i + 1) << "\" fill=\"" << colour
            << "\" font-family=\"sans-serif\" font-size=\"14\">" << Escape(line.name) << " ("
            << line.points.size() << " points)</text>\n";
    }
    svg << "</svg>\n";

    std::error_code ec;
    // The error is not examined, since opening the file fails if the folder is not there.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = std::filesystem::path(folder) / (SafeName(p_fileName) + ".svg");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return {};
    file << svg.str();
    // Closing flushes the buffer, so the state tested next covers late write errors too.
    file.close();
    return file ? path.string() : std::string();
}

namespace {

// Null outside a running test, which both callers check for.
const ::testing::TestResult* CurrentResult() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? info->result() : nullptr;
}

} // namespace

SvgOnFailure::SvgOnFailure(std::string p_label) : f_label(std::move(p_label)) {
    if (const auto* result = CurrentResult())
        f_partsBefore = result->total_part_count();
}

SvgOnFailure::~SvgOnFailure() {
    const auto* result = CurrentResult();
    bool failed = false;
    // Starts at the noted count, so failures from before this object was built do not trigger a
    // drawing.
    for (int i = f_partsBefore; result && i < result->total_part_count(); ++i)
        failed = failed || result->GetTestPartResult(i).failed();
    if (!failed)
        return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "geometry";
    if (!f_label.empty())
        name += "." + f_label;
    const std::string path = WriteSvgPolylines(name, f_lines);
    if (!path.empty())
        std::cerr << "Shapes of the failed test written to " << path << "\n";
}

} // namespace tv::test
