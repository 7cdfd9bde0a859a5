// Panels built by hand for the flat panel tests, and a window on the data a panel keeps to itself.
#pragma once

#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base.h"
#include "platform/stream.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

struct TypedPoint {
    int32_t tipe;
    int32_t mode;
    float x;
    float y;
};

// A line record of a drawing's entity list; p_polyline numbers the polyline it comes from.
inline t_element_dxf dxf_line(t_vect2 a, t_vect2 b, const std::string& p_layer = "0",
                              int32_t p_polyline = -1) {
    t_element_dxf e;
    e.fonction = t_fonction::F_LINE;
    e.layer = p_layer;
    e.couleur = "1";
    e.pt1 = a;
    e.pt2 = b;
    e.idPolylineRef = p_polyline;
    return e;
}

inline std::unique_ptr<t_ImageBase> panel_of(std::initializer_list<TypedPoint> p_points) {
    auto panel = std::make_unique<t_ImageBase>();
    for (const TypedPoint& p : p_points)
        panel->Ajoute(p.tipe, p.mode, p.x, p.y);
    return panel;
}

// The outline (0, 0), (w, 0), (w, h), (0, h), counter-clockwise.
inline std::unique_ptr<t_ImageBase> rectangle_panel(float w, float h) {
    return panel_of({{kTipeOutline, kModeOrdinary, 0.0f, 0.0f},
                     {kTipeOutline, kModeOrdinary, w, 0.0f},
                     {kTipeOutline, kModeOrdinary, w, h},
                     {kTipeOutline, kModeOrdinary, 0.0f, h}});
}

// An outline panel from its corners (Tipe 1, Mode 1), optionally closed by a repeated first point.
inline std::unique_ptr<t_ImageBase> outline_panel(const std::vector<t_vect2>& p_corners, bool p_repeatFirst) {
    auto panel = std::make_unique<t_ImageBase>();
    for (const t_vect2& c : p_corners)
        panel->Ajoute(kTipeOutline, kModeOrdinary, c[0], c[1]);
    if (p_repeatFirst)
        panel->Ajoute(kTipeOutline, kModeOrdinary, p_corners.front()[0], p_corners.front()[1]);
    return panel;
}

// The 10 x 5 rectangle from the origin. Counter-clockwise its bottom runs from point 0 to point
// 1; clockwise ((0, 0), (0, 5), (10, 5), (10, 0)) from point 3 to point 0, or to the repeated
// point 4.
inline std::vector<t_vect2> rectangle_corners(bool p_counterClockwise) {
    if (p_counterClockwise)
        return {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 5.0f}, {0.0f, 5.0f}};
    return {{0.0f, 0.0f}, {0.0f, 5.0f}, {10.0f, 5.0f}, {10.0f, 0.0f}};
}

// A convex panel, counter-clockwise, whose bottom stretch runs from the sharp corner 0 at the
// origin to the sharp corner 4, turning left by 20 degrees at each of its inner vertices 1, 2
// and 3 (segments of 2, heading -30, -10, 10 and 30 degrees); its sides are vertical.
std::vector<t_vect2> gentle_corners();

// An L, counter-clockwise: (0, 0), (4, 0), (4, 2), (2, 2) the inner corner, (2, 4), (0, 4).
inline std::vector<t_vect2> l_corners() {
    return {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 2.0f}, {2.0f, 2.0f}, {2.0f, 4.0f}, {0.0f, 4.0f}};
}

// The 10 x 5 rectangle with a point every unit, counter-clockwise from the origin: the bottom is
// points 0 to 10, the right side 10 to 15, the top 15 to 25, the left side 25 to 29 and back to 0.
std::vector<t_vect2> unit_rectangle_points();

// The points of the panel from index p_from on: what an operation appended.
inline std::vector<t_pointQuorsel> points_after(const t_ImageBase& p_panel, int32_t p_from) {
    std::vector<t_pointQuorsel> out;
    for (int32_t i = p_from; i < p_panel.GetCount(); ++i)
        out.push_back(p_panel.get_element(i));
    return out;
}

// The data a panel keeps to itself: its selection and its caches.
struct PanelInside : t_ImageBase {
    static t_liste_indice& selection(t_ImageBase& p) { return p.*(&PanelInside::f_ind_pt_select); }
    static const t_liste_indice& selection(const t_ImageBase& p) {
        return p.*(&PanelInside::f_ind_pt_select);
    }
    static void set_marquage(t_ImageBase& p, const t_marquage& m) { p.*(&PanelInside::f_marquage) = m; }
    static void set_counts(t_ImageBase& p, int32_t unite, int32_t contour, int32_t interne) {
        p.*(&PanelInside::f_unite) = unite;
        p.*(&PanelInside::f_NpointsContour) = contour;
        p.*(&PanelInside::f_NpointsInterne) = interne;
    }
    static float ldev_value(const t_ImageBase& p) { return p.*(&PanelInside::f_Ldev); }
    static bool ldev_ok(const t_ImageBase& p) { return p.*(&PanelInside::f_Ldev_ok); }
    static bool surface_ok(const t_ImageBase& p) { return p.*(&PanelInside::f_surface_ok); }
};

inline std::vector<int32_t> values_of(const t_liste_indice& p_list) {
    return {p_list.begin(), p_list.end()};
}

// The panel's stream block under the stamp.
inline std::vector<uint8_t> block_of(const t_ImageBase& p_panel, const char* p_stamp) {
    TMemoryStream s;
    p_panel.ecrireLaizeTostream(s, stamp_of(p_stamp));
    return s.Bytes();
}

// Reads a block from bytes followed by a marker, and checks that exactly the block was read.
inline void read_block(t_ImageBase& p_panel, const std::vector<uint8_t>& p_bytes, const char* p_stamp) {
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), int64_t(p_bytes.size()));
    s.WriteInt32(0x7A7A7A7A);
    s.SetPosition(0);
    p_panel.LireLaizeFromStream(s, stamp_of(p_stamp));
    EXPECT_EQ(s.GetPosition(), int64_t(p_bytes.size()));
}

} // namespace tv::test
