// Plain value types passed around by every part of the program. They are values: copied on
// assignment, no identity, no owner. Geometry is held in 32-bit floats.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tv {

using t_coordonnee_2D = uint8_t;  // 0..1
using t_coordonnee_3D = uint8_t;  // 0..2
using t_coordo_3D_homo = uint8_t; // 0..3

using t_vect2 = std::array<float, 2>;
using t_vect3 = std::array<float, 3>;
// Also holds quaternions as (w, x, y, z), scalar part first.
using t_vect4 = std::array<float, 4>;
using t_vect5 = std::array<float, 5>;
using t_vect7 = std::array<float, 7>;
using t_vect8 = std::array<float, 8>;
using t_vect10 = std::array<float, 10>;

// Element [i][j] is followed in memory by [i][j+1].
using t_mat44 = std::array<std::array<float, 4>, 4>;

struct t_coulRGB {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    friend bool operator==(const t_coulRGB&, const t_coulRGB&) = default;
};

using t_coul4 = std::array<float, 4>;       // red, green, blue, alpha in 0..1
using t_coul4Byte = std::array<uint8_t, 4>; // red, green, blue, alpha in 0..255

using t_couple_entier = std::array<int32_t, 2>;
using t_triplet_entier = std::array<int32_t, 3>;

// Version stamp of a stream: eight ASCII digits DDMMYYYY and a zero byte, no length byte.
using t_chaine8 = std::array<char, 9>;

using t_arrayOfVect3 = std::vector<t_vect3>;
using ptr_arrayOfVect3 = t_arrayOfVect3*;
using ptr_entier = int32_t*;
using ptr_vect2 = t_vect2*;
using ptr_vect3 = t_vect3*;

using t_procOfObject = std::function<void()>;

enum class t_modeProjection : uint8_t { MPPerspective = 0, MPOrtho = 1 };

// A stored camera of the 3D view.
struct t_viewPoint {
    t_modeProjection modeProjection = t_modeProjection::MPPerspective;
    t_vect3 posOeil{};           // eye position
    t_vect3 posVisee{};          // target point
    t_vect3 posHaut{};           // up direction
    float largeurChampOrtho = 0; // width of the field of view in orthographic projection
    float anglePerspectiveY = 0; // vertical opening angle in perspective projection
    friend bool operator==(const t_viewPoint&, const t_viewPoint&) = default;
};

static_assert(sizeof(t_vect2) == 8);
static_assert(sizeof(t_vect3) == 12);
static_assert(sizeof(t_vect4) == 16);
static_assert(sizeof(t_vect5) == 20);
static_assert(sizeof(t_vect7) == 28);
static_assert(sizeof(t_vect8) == 32);
static_assert(sizeof(t_vect10) == 40);
static_assert(sizeof(t_mat44) == 64);
static_assert(sizeof(t_coulRGB) == 3);
static_assert(sizeof(t_coul4) == 16);
static_assert(sizeof(t_coul4Byte) == 4);
static_assert(sizeof(t_couple_entier) == 8);
static_assert(sizeof(t_triplet_entier) == 12);
static_assert(sizeof(t_chaine8) == 9);
static_assert(sizeof(t_modeProjection) == 1);
// A stored camera is exchanged whole: the projection byte, three padding bytes, then the floats.
static_assert(offsetof(t_viewPoint, posOeil) == 4);
static_assert(offsetof(t_viewPoint, largeurChampOrtho) == 40);
static_assert(sizeof(t_viewPoint) == 48);

inline t_vect2 make_vect2(float x, float y) {
    return {x, y};
}
inline t_vect3 make_vect3(float x, float y, float z) {
    return {x, y, z};
}
inline t_vect4 make_vect4(float a, float b, float c, float d) {
    return {a, b, c, d};
}
inline t_vect5 make_vect5(float a, float b, float c, float d, float e) {
    return {a, b, c, d, e};
}

} // namespace tv
