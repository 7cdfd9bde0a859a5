/*
 * Carries a meshing run from argument strings to finished output files. run_triangulator parses
 * the switches, derives the paths with file_names, loads the tables into a MeshInput, calls
 * triangulate and formats the results in memory, so write_files starts only after reading, meshing
 * and formatting have succeeded. Failures on the way travel as exceptions and end there as a
 * message on `err` and an exit status. serve_triangulator puts the same function in a loop over
 * request lines; between requests it keeps only the bytes not yet answered and whether it is
 * skipping an overlong line.
 */
#include "triangulator/triangulator_app.h"

#include "platform/number_text.h"
#include "triangulator/mesher.h"
#include "triangulator/triangle_io.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tv::triangulator {

namespace {

constexpr const char* kProgram = "tv-triangulator";

constexpr const char* kUsage =
    "usage: tv-triangulator -p[r][D][q[angle]][Y|YY][a[area]] file[.poly]\n"
    "  p  triangulate the graph in file.poly (vertices, segments, holes)\n"
    "  r  refine the mesh in file.node and file.ele (with file.poly's segments when p is given)\n"
    "  D  conforming Delaunay: every triangle Delaunay\n"
    "  q  minimum angle in degrees (20 when no number follows, at most 20.7)\n"
    "  Y  no vertex added on boundary segments; YY: on any segment\n"
    "  a  maximum triangle area; alone with r: per-triangle areas from file.area\n"
    "Writes file.1.node, file.1.ele and file.1.poly (file.k refined gives file.(k+1)).\n"
    "       tv-triangulator --serve\n"
    "  takes such arguments, one run a line, on standard input and answers each with its exit status\n";

bool ends_with(const std::string& text, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string read_file(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw Error("cannot read " + path + ": " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    size_t got = 0;
    // fread returns 0 both at the end of the file and on an error, so the loop's end alone does
    // not tell them apart; ferror does.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may overwrite errno.
    int error = errno;
    std::fclose(file);
    if (failed)
        throw Error("cannot read " + path + ": " + std::strerror(error));
    return text;
}

// Loops because write may take fewer bytes than asked. The Error holds only the system's reason:
// write_files adds the path, and write_answer turns it into false.
void write_all(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal arrived before any byte was written; data and left are unchanged, so the
            // same write is tried again.
            if (errno == EINTR)
                continue;
            throw Error(std::strerror(errno));
        }
        data += written;
        left -= size_t(written);
    }
}

// Writes the whole text, however the system splits it. False when it cannot.
bool write_answer(int fd, const std::string& text) {
    try {
        write_all(fd, text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Splits at blanks with no quoting, so an argument cannot contain a space. A carriage return
// counts as a blank, so "-pq  dir/x.poly\r" gives "-pq" and "dir/x.poly".
std::vector<std::string> request_arguments(std::string_view line) {
    std::vector<std::string> args;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r'))
            ++pos;
        size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        // Trailing blanks leave end equal to pos, and no empty argument is added.
        if (end > pos)
            args.emplace_back(line.substr(pos, end - pos));
        pos = end;
    }
    return args;
}

} // namespace

FileNames file_names(const std::string& input, bool refine) {
    std::string base = input;
    for (const char* extension : {".poly", ".node", ".ele", ".area"})
        if (ends_with(base, extension)) {
            base.resize(base.size() - std::strlen(extension));
            // One extension at most is removed: "x.poly.node" becomes "x.poly".
            break;
        }
    FileNames names;
    names.poly = base + ".poly";
    names.node = base + ".node";
    names.ele = base + ".ele";
    names.area = base + ".area";

    std::string out = base + ".1";
    if (refine) {
        size_t dot = base.rfind('.');
        size_t slash = base.rfind('/');
        // The dot must lie in the last path component and have something after it: in "run.2/mesh"
        // the dot belongs to the folder, so the output stays "run.2/mesh.1".
        if (dot != std::string::npos && dot + 1 < base.size() &&
            (slash == std::string::npos || dot > slash)) {
            uint64_t pass = 0;
            // "dir/x.3" gives "dir/x.4". A suffix that is not read as an integer stays part of the
            // name, as in "x.old" to "x.old.1".
            if (read_plain_integer(std::string_view(base).substr(dot + 1), pass))
                out = base.substr(0, dot) + "." + std::to_string(pass + 1);
        }
    }
    names.out_node = out + ".node";
    names.out_ele = out + ".ele";
    names.out_poly = out + ".poly";
    return names;
}

// Works in two passes: no target is touched until every temporary is written and closed, so a
// failure in the first pass leaves all existing files as they were.
void write_files(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::string> temporaries;
    auto discard = [&temporaries] {
        for (const std::string& t : temporaries)
            ::unlink(t.c_str());
    };
    for (const auto& [path, text] : files) {
        std::string temporary = path + ".XXXXXX";
        // mkstemp replaces the X's inside the string itself, so the real name is known, and can be
        // recorded, only after this call. The temporary shares the target's folder because rename
        // cannot cross file systems.
        int fd = ::mkstemp(temporary.data());
        if (fd < 0) {
            int error = errno;
            discard();
            throw Error("cannot write " + path + ": " + std::strerror(error));
        }
        // Recorded before anything is written, so that discard also removes this file if a later
        // step fails.
        temporaries.push_back(temporary);
        try {
            // mkstemp creates the file readable by its owner alone; the mode is widened so that
            // other users can read the result.
            if (::fchmod(fd, 0644) != 0)
                throw Error(std::strerror(errno));
            // No flush to the disk: the files are exchanged with a caller that reads them at once
            // from a folder of its own, and none outlives a crash of the system (waiting for the
            // disk took four times as long as meshing a panel). The rename still shows each file
            // whole or not at all.
            write_all(fd, text);
        } catch (const Error& e) {
            ::close(fd);
            discard();
            throw Error("cannot write " + path + ": " + e.what());
        }
        // close can report a write error that was delayed until then, so it is checked before any
        // rename.
        if (::close(fd) != 0) {
            int error = errno;
            discard();
            throw Error("cannot write " + path + ": " + std::strerror(error));
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
            int error = errno;
            // Temporaries before i have already been renamed and stay in place. If the second of
            // three renames fails, the first output is new and the last two temporaries are
            // removed.
            for (size_t k = i; k < temporaries.size(); ++k)
                ::unlink(temporaries[k].c_str());
            throw Error("cannot write " + files[i].first + ": " + std::strerror(error));
        }
}

int run_triangulator(const std::vector<std::string>& args, std::ostream& err) {
    Switches switches;
    std::string input;
    // Errors in this block concern the command line alone: they print the usage and return 2,
    // before any file is opened.
    try {
        for (const std::string& arg : args) {
            if (!arg.empty() && arg.front() == '-') {
                parse_switches(arg, switches);
            } else if (input.empty()) {
                input = arg;
            } else {
                throw Error("more than one input file: \"" + input + "\" and \"" + arg + "\"");
            }
        }
        if (input.empty())
            throw Error("no input file");
        // A ".poly" name implies -p, so "-r x.poly" refines with the segments of that file.
        if (ends_with(input, ".poly"))
            switches.poly = true;
        if (!switches.poly && !switches.refine)
            throw Error("nothing to do: give -p with a .poly file, or -r to refine a mesh");
    } catch (const Error& e) {
        err << kProgram << ": " << e.what() << '\n' << kUsage;
        return 2;
    }

    try {
        FileNames names = file_names(input, switches.refine);
        MeshInput mesh_input;
        mesh_input.refine = switches.refine;
        if (switches.refine) {
            // The vertices are read first because read_ele checks the triangle corners against
            // them.
            mesh_input.nodes = read_node(read_file(names.node), names.node);
            mesh_input.mesh = read_ele(read_file(names.ele), names.ele, mesh_input.nodes);
            if (switches.poly) {
                // If the .poly lists no vertices, it gets a copy of the table already loaded, and
                // the .node file is not read twice.
                PolyFile poly =
                    read_poly(read_file(names.poly), names.poly, [&] { return mesh_input.nodes; });
                // Segment ends are indices into the vertex table, so they fit mesh_input.nodes
                // only if both tables agree in size and first number. Coordinates are not
                // compared.
                if (poly.nodes.size() != mesh_input.nodes.size() ||
                    poly.nodes.first_number != mesh_input.nodes.first_number)
                    throw Error(names.poly + ": its vertices differ from those of " + names.node);
                mesh_input.segments = std::move(poly.segments);
                mesh_input.holes = std::move(poly.holes);
            }
            if (switches.area_file)
                mesh_input.mesh_max_area =
                    read_area(read_file(names.area), names.area, mesh_input.mesh.size());
        } else {
            PolyFile poly = read_poly(read_file(names.poly), names.poly,
                                      [&] { return read_node(read_file(names.node), names.node); });
            mesh_input.nodes = std::move(poly.nodes);
            mesh_input.segments = std::move(poly.segments);
            mesh_input.holes = std::move(poly.holes);
        }

        // Only a warning: the run goes on without the area file.
        if (switches.area_file && !switches.refine)
            err << kProgram << ": -a without a number reads an area file only when refining (-r); ignored\n";

        MeshOptions options;
        options.quality = switches.quality;
        options.min_angle = switches.min_angle;
        options.conforming = switches.conforming;
        options.max_area = switches.max_area;
        options.steiner = switches.steiner;
        MeshResult result = triangulate(mesh_input, options);
        for (const std::string& note : result.notes)
            err << kProgram << ": " << note << '\n';

        std::vector<std::pair<std::string, std::string>> files;
        files.emplace_back(names.out_node, write_node(result.nodes));
        files.emplace_back(names.out_ele, write_ele(result.triangles, result.nodes.first_number));
        if (switches.poly) {
            PolyFile out;
            // The vertices go to the .node file alone; the table here supplies just the numbering
            // and attribute count, with no points.
            out.vertices_in_node_file = true;
            out.has_segment_markers = true;
            out.nodes.first_number = result.nodes.first_number;
            out.nodes.attribute_count = result.nodes.attribute_count;
            out.segments = std::move(result.segments);
            out.holes = std::move(mesh_input.holes);
            files.emplace_back(names.out_poly, write_poly(out));
        }
        write_files(files);
        return 0;
    } catch (const Error& e) {
        // Error must be caught before std::exception, its base, or its messages would get the
        // "triangulation failed" prefix.
        err << kProgram << ": " << e.what() << '\n';
    } catch (const std::bad_alloc&) {
        err << kProgram << ": out of memory\n";
    } catch (const std::exception& e) {
        err << kProgram << ": triangulation failed: " << e.what() << '\n';
    }
    return 1;
}

int serve_triangulator(int requests, int answers, std::ostream& err) {
    if (!write_answer(answers, std::string(kServeGreeting) + "\n"))
        return 1;
    // Holds bytes not yet answered. A read may end inside a line or bring several, and a line
    // becomes a request only once its newline has arrived.
    std::string pending;
    bool overlong = false; // the rest of an overlong request, skipped up to its end of line
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(requests, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        pending.append(buffer, size_t(got));
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            // Stays 2 for a refused request, so each completed line still gets exactly one answer
            // and the caller can match them by order.
            int status = 2;
            if (overlong || end - start > kMaxServeRequest)
                err << kProgram << ": a request longer than " << kMaxServeRequest << " bytes is refused\n";
            else
                status = run_triangulator(
                    request_arguments(std::string_view(pending).substr(start, end - start)), err);
            overlong = false;
            start = end + 1;
            if (!write_answer(answers, std::to_string(status) + "\n"))
                return 1;
        }
        pending.erase(0, start);
        // Bounds memory while a line has no end yet. With 70000 bytes and still no newline, the
        // text is dropped and overlong makes the remainder, however short, be refused when its
        // newline comes.
        if (pending.size() > kMaxServeRequest) {
            overlong = true;
            pending.clear();
        }
    }
}

} // namespace tv::triangulator
