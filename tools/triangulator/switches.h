// The command-line switches of the triangulator, in the letter syntax of the exchange format's
// reference program: one or more arguments starting with "-", letters run together, a number
// directly after "q" or "a".
#pragma once

#include <string_view>

namespace tv::triangulator {

enum class SteinerLimit {
    None,         // segments may be split anywhere
    Boundary,     // "Y": no added vertex on segments that bound the mesh
    EverySegment, // "YY": no added vertex on any segment
};

struct Switches {
    bool poly = false;       // p: the input is a .poly graph
    bool refine = false;     // r: refine the mesh in .node/.ele (and .poly, .area)
    bool conforming = false; // D: every triangle Delaunay, not only constrained Delaunay
    bool quality = false;    // q: minimum angle
    double min_angle = 20.0; // degrees, with q
    double max_area = 0;     // a<number>: 0 when not given
    bool area_file = false;  // a alone: per-triangle bounds from the .area file (with r)
    SteinerLimit steiner = SteinerLimit::None;
};

// Adds the switches of one argument (with its leading "-") to `s`; throws Error on anything else.
void parse_switches(std::string_view argument, Switches& s);

} // namespace tv::triangulator
