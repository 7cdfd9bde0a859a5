/*
 * Reads and writes the text forms of vertices, graphs, triangles and area bounds. A reader splits
 * its text into token lines, takes the header, checks the announced count against the lines left,
 * then consumes the records in file order; bad input throws an Error naming the file and, where
 * there is one, the line. Vertex numbers in files start at the first_number of the node table,
 * while memory holds indices from 0, so readers subtract that base and writers add it back. The
 * vertices must therefore be known before segments or triangles can be read.
 */
#include "triangulator/triangle_io.h"
#include "platform/number_text.h"

#include <cmath>
#include <limits>

namespace tv::triangulator {

namespace {

struct Line {
    int number = 0; // 1-based line number in the file
    // Views into the text handed to Lines, which must outlive the Lines object and its tokens.
    std::vector<std::string_view> tokens;
};

// Splits the text into its lines that hold anything besides blanks and "#" comments.
class Lines {
public:
    Lines(std::string_view text, std::string name) : f_name(std::move(name)) {
        int number = 0;
        size_t pos = 0;
        // Text ending in a newline gives one more pass over an empty line, which is dropped below
        // for having no tokens. Empty text also takes one pass and leaves f_lines empty, so the
        // first next() reports the missing header.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            // Counted before blank and comment lines are dropped, so the number in an error
            // message is the line's place in the file itself.
            ++number;
            std::string_view line = text.substr(pos, end - pos);
            // Cutting at the first "#" lets a comment follow data on the same line.
            if (size_t hash = line.find('#'); hash != std::string_view::npos)
                line = line.substr(0, hash);
            Line parsed{number, {}};
            size_t i = 0;
            while (i < line.size()) {
                while (i < line.size() && is_blank(line[i]))
                    ++i;
                size_t start = i;
                while (i < line.size() && !is_blank(line[i]))
                    ++i;
                if (i > start)
                    parsed.tokens.push_back(line.substr(start, i - start));
            }
            if (!parsed.tokens.empty())
                f_lines.push_back(std::move(parsed));
            if (end == text.size())
                break;
            pos = end + 1;
        }
    }

    bool at_end() const { return f_next == f_lines.size(); }
    // Counts only lines that hold tokens, which makes it an upper bound for the records that can
    // still follow; parse_count relies on that.
    size_t remaining() const { return f_lines.size() - f_next; }

    // Hands out the lines in order and throws at the end, with `what` naming the line that was
    // wanted. The reference stays valid across later calls, because f_lines does not change after
    // the constructor.
    const Line& next(const char* what) {
        if (at_end())
            fail_at_end(std::string("missing ") + what);
        return f_lines[f_next++];
    }

    [[noreturn]] void fail(const Line& line, const std::string& what) const {
        throw Error(f_name + ":" + std::to_string(line.number) + ": " + what);
    }
    [[noreturn]] void fail_at_end(const std::string& what) const {
        throw Error(f_name + ": unexpected end of file: " + what);
    }

    const std::string& name() const { return f_name; }

private:
    // Counting '\r' as a blank makes files with CRLF line ends split into the same tokens as those
    // with LF.
    static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

    std::string f_name;
    std::vector<Line> f_lines;
    size_t f_next = 0;
};

// Fetches a column by its 0-based index. A line that is too short fails here, so the parse
// functions built on this need no length check of their own.
std::string_view token(const Lines& lines, const Line& line, size_t index, const char* what) {
    if (index >= line.tokens.size())
        lines.fail(line, std::string("missing ") + what);
    return line.tokens[index];
}

// One leading "+" is dropped before the conversion, but the error message quotes the token as it
// was written.
long long parse_integer(const Lines& lines, const Line& line, size_t index, const char* what) {
    std::string_view text = token(lines, line, index, what);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    if (!read_plain_integer(text, value))
        lines.fail(line, std::string("bad ") + what + " \"" + std::string(line.tokens[index]) + "\"");
    return value;
}

// The range is checked while the value is still a long long, so 3000000000 is reported as out of
// range instead of being narrowed to some other int.
int parse_int(const Lines& lines, const Line& line, size_t index, const char* what) {
    long long value = parse_integer(lines, line, index, what);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        lines.fail(line, std::string(what) + " out of range");
    return int(value);
}

// Non-finite values are refused, so coordinates, attributes and areas taken from a file are
// finite.
double parse_real(const Lines& lines, const Line& line, size_t index, const char* what) {
    std::string_view text = token(lines, line, index, what);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    if (!read_plain_real(text, value) || !std::isfinite(value))
        lines.fail(line, std::string("bad ") + what + " \"" + std::string(line.tokens[index]) + "\"");
    return value;
}

// A count read from a header, checked against the lines that are left so that a damaged file
// cannot make us allocate without bound.
size_t parse_count(const Lines& lines, const Line& line, size_t index, const char* what) {
    long long value = parse_integer(lines, line, index, what);
    // This test has to come before the cast: -1 as a size_t would be a huge count.
    if (value < 0)
        lines.fail(line, std::string("negative ") + what);
    // The lines left include those of later sections, so passing this check does not prove that
    // the count is exact. In a .poly file, a vertex count one too high takes the segment header as
    // a vertex line.
    if (size_t(value) > lines.remaining())
        lines.fail(line, std::string(what) + " " + std::to_string(value) + " but only " +
                             std::to_string(lines.remaining()) + " lines follow");
    return size_t(value);
}

// Reads the vertex lines announced by a .node or .poly header. Vertex numbers must run on from the
// first one, since segments and triangles refer to vertices by number.
NodeTable read_vertices(Lines& lines, const Line& header) {
    NodeTable table;
    size_t count = parse_count(lines, header, 0, "vertex count");
    // The header columns after the count may be absent; the table then keeps its defaults for
    // them.
    if (header.tokens.size() > 1) {
        int dimension = parse_int(lines, header, 1, "dimension");
        if (dimension != 2)
            lines.fail(header, "dimension must be 2, not " + std::to_string(dimension));
    }
    if (header.tokens.size() > 2) {
        int attributes = parse_int(lines, header, 2, "attribute count");
        if (attributes < 0)
            lines.fail(header, "negative attribute count");
        table.attribute_count = attributes;
    }
    if (header.tokens.size() > 3) {
        int markers = parse_int(lines, header, 3, "boundary marker count");
        if (markers != 0 && markers != 1)
            lines.fail(header, "boundary marker count must be 0 or 1");
        table.has_markers = markers == 1;
    }
    table.points.reserve(count);
    table.markers.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Line& line = lines.next("vertex line");
        int number = parse_int(lines, line, 0, "vertex number");
        // The first vertex sets the base for the whole table: if it is numbered 1, the third line
        // (i = 2) must carry 3. The sum is made in long long so that a base near the int limit
        // cannot overflow.
        if (i == 0)
            table.first_number = number;
        else if (long long expected = static_cast<long long>(table.first_number) + static_cast<long long>(i);
                 number != expected)
            lines.fail(line, "vertex number " + std::to_string(number) + " where " +
                                 std::to_string(expected) + " was expected");
        Point2 p{parse_real(lines, line, 1, "x"), parse_real(lines, line, 2, "y")};
        table.points.push_back(p);
        // Columns 0 to 2 hold the number, x and y, so attributes start at 3 and the marker follows
        // them: with two attributes it stands in column 5.
        size_t column = 3;
        // Attributes go into one flat list, attribute_count values per vertex in vertex order.
        for (int a = 0; a < table.attribute_count; ++a)
            table.attributes.push_back(parse_real(lines, line, column++, "vertex attribute"));
        // A 0 is stored even when the file has no markers, which keeps markers the same length as
        // points.
        table.markers.push_back(table.has_markers ? parse_int(lines, line, column, "boundary marker") : 0);
    }
    return table;
}

// Turns a vertex number from the file into an index into `nodes`. With first_number 1 and four
// vertices, 4 becomes 3, while 0 and 5 are refused. With no vertices, no number passes.
int vertex_index(const Lines& lines, const Line& line, size_t column, const NodeTable& nodes,
                 const char* what) {
    long long number = parse_integer(lines, line, column, what);
    long long index = number - nodes.first_number;
    if (index < 0 || index >= static_cast<long long>(nodes.size()))
        lines.fail(line, std::string(what) + " " + std::to_string(number) + " is not a vertex number (" +
                             std::to_string(nodes.first_number) + " to " +
                             std::to_string(nodes.first_number + static_cast<long long>(nodes.size()) - 1) +
                             ")");
    return int(index);
}

void append_number(std::string& out, double value) {
    out += format_number(value);
}

} // namespace

std::string format_number(double value) {
    if (value == 0)
        return "0"; // also folds -0 into 0
    return shortest_number_text(value);
}

// Reads as many vertices as the header announces and does not look at lines beyond them.
NodeTable read_node(std::string_view text, const std::string& name) {
    Lines lines(text, name);
    const Line& header = lines.next("header line");
    return read_vertices(lines, header);
}

PolyFile read_poly(std::string_view text, const std::string& name,
                   const std::function<NodeTable()>& companion_nodes) {
    Lines lines(text, name);
    PolyFile poly;
    const Line& header = lines.next("header line");
    poly.nodes = read_vertices(lines, header);
    // A vertex count of 0 means that the vertices live in a separate file; companion_nodes is
    // called only in this case. The swap must happen before the segments are read, as their
    // endpoints are checked against this table and its first_number. The flag lets write_poly
    // write the same form again.
    if (poly.nodes.size() == 0) {
        poly.vertices_in_node_file = true;
        poly.nodes = companion_nodes();
    }

    const Line& segment_header = lines.next("segment count line");
    size_t segment_count = parse_count(lines, segment_header, 0, "segment count");
    if (segment_header.tokens.size() > 1) {
        int markers = parse_int(lines, segment_header, 1, "segment marker count");
        if (markers != 0 && markers != 1)
            lines.fail(segment_header, "segment marker count must be 0 or 1");
        poly.has_segment_markers = markers == 1;
    }
    poly.segments.reserve(segment_count);
    for (size_t i = 0; i < segment_count; ++i) {
        const Line& line = lines.next("segment line");
        // The number must be an integer, but its value is dropped: segments are known by their
        // order.
        parse_int(lines, line, 0, "segment number");
        Segment s;
        s.a = vertex_index(lines, line, 1, poly.nodes, "segment endpoint");
        s.b = vertex_index(lines, line, 2, poly.nodes, "segment endpoint");
        s.marker = poly.has_segment_markers ? parse_int(lines, line, 3, "segment marker") : 0;
        poly.segments.push_back(s);
    }

    // This line is required even when there are no holes; a file without any gives a count of 0.
    const Line& hole_header = lines.next("hole count line");
    size_t hole_count = parse_count(lines, hole_header, 0, "hole count");
    poly.holes.reserve(hole_count);
    for (size_t i = 0; i < hole_count; ++i) {
        const Line& line = lines.next("hole line");
        parse_int(lines, line, 0, "hole number");
        poly.holes.push_back({parse_real(lines, line, 1, "hole x"), parse_real(lines, line, 2, "hole y")});
    }

    // The region section may be missing or announce 0. Any other count is refused, so that
    // constraints the program would not apply are not dropped silently.
    if (!lines.at_end()) {
        const Line& region_header = lines.next("region count line");
        size_t regions = parse_count(lines, region_header, 0, "regional attribute count");
        if (regions > 0)
            lines.fail(region_header, "regional attributes and area constraints are not supported");
    }
    return poly;
}

std::vector<Triangle> read_ele(std::string_view text, const std::string& name, const NodeTable& nodes) {
    Lines lines(text, name);
    const Line& header = lines.next("header line");
    size_t count = parse_count(lines, header, 0, "triangle count");
    if (header.tokens.size() > 1) {
        int corners = parse_int(lines, header, 1, "corner count");
        if (corners != 3)
            lines.fail(header, "only triangles of 3 corners are supported, not " + std::to_string(corners));
    }
    std::vector<Triangle> triangles;
    triangles.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const Line& line = lines.next("triangle line");
        parse_int(lines, line, 0, "triangle number");
        Triangle t;
        // Column 0 is the triangle's own number, so corner k stands in column k + 1. Columns after
        // the third corner are not read.
        for (size_t k = 0; k < 3; ++k)
            t[k] = vertex_index(lines, line, k + 1, nodes, "triangle corner");
        // A repeated corner would make a triangle without area, so it is refused while the line
        // number is still at hand for the message.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
            lines.fail(line, "triangle uses a vertex twice");
        triangles.push_back(t);
    }
    return triangles;
}

std::vector<double> read_area(std::string_view text, const std::string& name, size_t triangle_count) {
    Lines lines(text, name);
    const Line& header = lines.next("header line");
    size_t count = parse_count(lines, header, 0, "triangle count");
    // Areas are matched to triangles by position alone, so entry i of the result belongs to
    // triangle i and the two counts have to agree.
    if (count != triangle_count)
        lines.fail(header, "the area file gives " + std::to_string(count) + " triangles but the mesh has " +
                               std::to_string(triangle_count));
    std::vector<double> areas;
    areas.reserve(count);
    // The triangle numbers are not checked: writers number this file from 0 or from 1 whatever the
    // mesh's numbering, so the areas are taken in file order.
    for (size_t i = 0; i < count; ++i) {
        const Line& line = lines.next("area line");
        parse_int(lines, line, 0, "triangle number");
        double area = parse_real(lines, line, 1, "maximum area");
        // Zero and negative entries both mean no bound and are stored as 0, the value MeshInput
        // uses for that: -1 becomes 0, 0.5 stays.
        areas.push_back(area > 0 ? area : 0);
    }
    return areas;
}

std::string write_node(const NodeTable& nodes) {
    std::string out;
    // An estimate of 48 characters a line plus the header, which saves reallocations; longer lines
    // still fit, as the string grows.
    out.reserve(nodes.size() * 48 + 32);
    // The last column announces one marker per vertex whatever has_markers says, so the loop below
    // has to write one on each line.
    out += std::to_string(nodes.size()) + " 2 " + std::to_string(nodes.attribute_count) + " 1\n";
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Added in long long, so a high first_number does not overflow int.
        out += std::to_string(nodes.first_number + static_cast<long long>(i));
        out += ' ';
        append_number(out, nodes.points[i].x);
        out += ' ';
        append_number(out, nodes.points[i].y);
        const double* attributes = nodes.AttributesOf(i);
        for (int a = 0; a < nodes.attribute_count; ++a) {
            out += ' ';
            append_number(out, attributes[a]);
        }
        out += ' ';
        // A marker list shorter than the points is allowed; vertices past its end get 0.
        out += std::to_string(i < nodes.markers.size() ? nodes.markers[i] : 0);
        out += '\n';
    }
    return out;
}

// The one base numbers the triangles and shifts their corners, so it must be the first_number with
// which the vertices were written. With base 1, corners 0, 1, 2 come out as 1, 2, 3.
std::string write_ele(const std::vector<Triangle>& triangles, int first_number) {
    std::string out;
    out.reserve(triangles.size() * 32 + 16);
    out += std::to_string(triangles.size()) + " 3 0\n";
    for (size_t i = 0; i < triangles.size(); ++i) {
        out += std::to_string(first_number + static_cast<long long>(i));
        for (int corner : triangles[i]) {
            out += ' ';
            out += std::to_string(first_number + static_cast<long long>(corner));
        }
        out += '\n';
    }
    return out;
}

std::string write_poly(const PolyFile& poly) {
    std::string out;
    const NodeTable& nodes = poly.nodes;
    // A count of 0 sends read_poly to the companion file for the points. The caller has to write
    // that file separately, since the vertices are left out here.
    if (poly.vertices_in_node_file) {
        out += "0 2 " + std::to_string(nodes.attribute_count) + " 1\n";
    } else {
        out += write_node(nodes);
    }
    // Markers are announced and written for the segments even if has_segment_markers is false.
    out += std::to_string(poly.segments.size()) + " 1\n";
    for (size_t i = 0; i < poly.segments.size(); ++i) {
        const Segment& s = poly.segments[i];
        out += std::to_string(nodes.first_number + static_cast<long long>(i)) + ' ' +
               std::to_string(nodes.first_number + static_cast<long long>(s.a)) + ' ' +
               std::to_string(nodes.first_number + static_cast<long long>(s.b)) + ' ' +
               std::to_string(s.marker) + '\n';
    }
    // The output ends after the holes with no region section, which read_poly accepts.
    out += std::to_string(poly.holes.size()) + '\n';
    for (size_t i = 0; i < poly.holes.size(); ++i) {
        out += std::to_string(nodes.first_number + static_cast<long long>(i)) + ' ';
        append_number(out, poly.holes[i].x);
        out += ' ';
        append_number(out, poly.holes[i].y);
        out += '\n';
    }
    return out;
}

} // namespace tv::triangulator
