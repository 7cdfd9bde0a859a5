/*
 * Builds, composes, inverts and converts 4x4 transforms indexed as [row][column] and applied to
 * column vectors, so translation sits in the last column and in a product A * B the transform B
 * acts first. Nearly all operations come as a pair: the overload with an out parameter does the
 * work and the one returning a value forwards to it. Rotations pass through the matrix form on
 * their way between Euler angles in radians, an axis with an angle, three axes, and quaternions
 * stored w first. Functions keep no state between calls, so they can be called in any order.
 */
#include "foundation/mat44.h"

#include "foundation/matrice.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Not a distance: near the gimbal lock, where |cos ay| is at most this, x and z cannot be told
// apart and x is taken as 0.
constexpr float kGimbalLockCos = 0.005f;

t_mat44 identity() {
    t_mat44 m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1.0f;
    return m;
}

} // namespace

// Both operands are copied first, so out may be the same object as A or B; without the copies, the
// first stored element would corrupt the sums that follow.
void mat44_multiply(const t_mat44& A, const t_mat44& B, t_mat44& out) {
    const t_mat44 a = A;
    const t_mat44 b = B;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a[r][k] * b[k][c];
            out[r][c] = s;
        }
}

t_mat44 mat44_multiply(const t_mat44& A, const t_mat44& B) {
    t_mat44 out;
    mat44_multiply(A, B, out);
    return out;
}

// Applies the full projective transform: the result is divided by w, which is 1 when the last row
// is 0 0 0 1. A point that maps to w = 0 comes out infinite or NaN, as nothing tests for it.
void mat44_transform_point(const t_mat44& M, t_vect3 p, t_vect3& out) {
    const double x = p[0], y = p[1], z = p[2];
    const float xs = float(M[0][0] * x + M[0][1] * y + M[0][2] * z + M[0][3]);
    const float ys = float(M[1][0] * x + M[1][1] * y + M[1][2] * z + M[1][3]);
    const float zs = float(M[2][0] * x + M[2][1] * y + M[2][2] * z + M[2][3]);
    const float w = float(M[3][0] * x + M[3][1] * y + M[3][2] * z + M[3][3]);
    out = {xs / w, ys / w, zs / w};
}

t_vect3 mat44_transform_point(const t_mat44& M, t_vect3 p) {
    t_vect3 out;
    mat44_transform_point(M, p, out);
    return out;
}

// Treats p as lying in the plane z = 0, so the third column of M plays no part and the transformed
// z is dropped. The division by w still applies.
void mat44_transform_point2d(const t_mat44& M, t_vect2 p, t_vect2& out) {
    const double x = p[0], y = p[1];
    const float xs = float(M[0][0] * x + M[0][1] * y + M[0][3]);
    const float ys = float(M[1][0] * x + M[1][1] * y + M[1][3]);
    const float w = float(M[3][0] * x + M[3][1] * y + M[3][3]);
    out = {xs / w, ys / w};
}

t_vect2 mat44_transform_point2d(const t_mat44& M, t_vect2 p) {
    t_vect2 out;
    mat44_transform_point2d(M, p, out);
    return out;
}

void mat44_translation(t_vect3 t, t_mat44& out) {
    out = identity();
    out[0][3] = t[0];
    out[1][3] = t[1];
    out[2][3] = t[2];
}

t_mat44 mat44_translation(t_vect3 t) {
    t_mat44 out;
    mat44_translation(t, out);
    return out;
}

void mat44_get_translation(const t_mat44& M, t_vect3& out) {
    out = {M[0][3], M[1][3], M[2][3]};
}

t_vect3 mat44_get_translation(const t_mat44& M) {
    return {M[0][3], M[1][3], M[2][3]};
}

// Only the top three entries of the last column are cleared; the rotation part and the bottom row
// pass through unchanged.
void mat44_without_translation(const t_mat44& M, t_mat44& out) {
    out = M;
    out[0][3] = 0.0f;
    out[1][3] = 0.0f;
    out[2][3] = 0.0f;
}

t_mat44 mat44_without_translation(const t_mat44& M) {
    t_mat44 out;
    mat44_without_translation(M, out);
    return out;
}

void mat44_from_angles(t_vect3 angles, bool ysign, t_mat44& out) {
    // Rx(a) * Ry(b) * Rz(c) multiplied out once, in double, and rounded when stored.
    const double a = angles[0];
    // With ysign false the middle angle turns the other way: angles (0, pi/2, 0) give out[0][2] =
    // 1 when ysign is true and -1 when it is false. mat44_to_angles must get the same flag to
    // recover the angles.
    const double b = ysign ? double(angles[1]) : -double(angles[1]);
    const double c = angles[2];
    const double ca = std::cos(a), sa = std::sin(a);
    const double cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    out = identity();
    out[0][0] = float(cb * cc);
    out[0][1] = float(-cb * sc);
    out[0][2] = float(sb);
    out[1][0] = float(ca * sc + sa * sb * cc);
    out[1][1] = float(ca * cc - sa * sb * sc);
    out[1][2] = float(-sa * cb);
    out[2][0] = float(sa * sc - ca * sb * cc);
    out[2][1] = float(sa * cc + ca * sb * sc);
    out[2][2] = float(ca * cb);
}

t_mat44 mat44_from_angles(t_vect3 angles, bool ysign) {
    t_mat44 out;
    mat44_from_angles(angles, ysign, out);
    return out;
}

void mat44_from_angles_translation(t_vect3 angles, t_vect3 t, bool ysign, t_mat44& out) {
    // T(t) * R only places t in the last column: R's last column is zero.
    mat44_from_angles(angles, ysign, out);
    out[0][3] = t[0];
    out[1][3] = t[1];
    out[2][3] = t[2];
}

t_mat44 mat44_from_angles_translation(t_vect3 angles, t_vect3 t, bool ysign) {
    t_mat44 out;
    mat44_from_angles_translation(angles, t, ysign, out);
    return out;
}

// Reads the angles back from the product built in mat44_from_angles, where M[0][2] is the sine of
// the middle angle. That angle always comes back within a quarter turn of zero, so (0, 120, 0)
// degrees returns as 60 with half turns on x and z: other numbers, same rotation.
void mat44_to_angles(const t_mat44& M, bool ysign, t_vect3& out) {
    // Rounding can leave the sine slightly beyond 1, for which asin would return NaN.
    const double s = std::clamp(double(M[0][2]), -1.0, 1.0);
    const double ay = ysign ? std::asin(s) : -std::asin(s);
    const float c = float(std::cos(ay));
    double ax, az;
    // The limit is reached about 0.29 degrees from a quarter turn. There M[0][0], M[0][1], M[1][2]
    // and M[2][2] all shrink towards zero, and their ratios no longer give reliable angles.
    if (std::fabs(c) <= kGimbalLockCos) {
        ax = 0.0;
        // With x set to 0, M[1][0] and M[1][1] are the sine and cosine of z, which absorbs the
        // whole turn: built with ysign true, x = 10, y = 90, z = 20 degrees comes back as 0, 90,
        // 30.
        az = std::atan2(double(M[1][0]), double(M[1][1]));
    } else {
        // c is positive here, so dividing by it keeps the signs and atan2 picks the right
        // quadrant.
        ax = std::atan2(-double(M[1][2]) / c, double(M[2][2]) / c);
        az = std::atan2(-double(M[0][1]) / c, double(M[0][0]) / c);
    }
    out = {float(ax), float(ay), float(az)};
}

t_vect3 mat44_to_angles(const t_mat44& M, bool ysign) {
    t_vect3 out;
    mat44_to_angles(M, ysign, out);
    return out;
}

void mat44_axis_angle(t_vect3 D, float angle, t_mat44& out) {
    // The columns are the images of the unit axes, so the matrix is exactly the one the point
    // rotation applies.
    const t_vect3 origin{0.0f, 0.0f, 0.0f};
    out = identity();
    for (int col = 0; col < 3; ++col) {
        t_vect3 e{0.0f, 0.0f, 0.0f};
        e[col] = 1.0f;
        const t_vect3 img = vect3_rotate_axis(origin, D, e, angle);
        for (int r = 0; r < 3; ++r)
            out[r][col] = img[r];
    }
}

t_mat44 mat44_axis_angle(t_vect3 D, float angle) {
    t_mat44 out;
    mat44_axis_angle(D, angle, out);
    return out;
}

// Each column is the cross product of the other two axes. For a right-handed orthonormal frame
// these are u, v and w themselves; a left-handed one gives the negated axes, and axes of length 2
// at right angles give columns of length 4.
void mat44_from_frame(t_vect3 O, t_vect3 u, t_vect3 v, t_vect3 w, t_mat44& out) {
    const t_vect3 cols[3] = {vect3_cross(v, w), vect3_cross(w, u), vect3_cross(u, v)};
    out = identity();
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 3; ++r)
            out[r][col] = cols[col][r];
    for (int r = 0; r < 3; ++r)
        out[r][3] = O[r];
}

t_mat44 mat44_from_frame(t_vect3 O, t_vect3 u, t_vect3 v, t_vect3 w) {
    t_mat44 out;
    mat44_from_frame(O, u, v, w, out);
    return out;
}

// Tries an in-place Gauss-Jordan elimination in double, without row exchanges, and turns to the
// general inversion when a diagonal entry or a pivot is too small. The copy m lets out be M itself
// and keeps the input intact for the second attempt.
void mat44_inverse(const t_mat44& M, t_mat44& out) {
    const t_mat44 m = M;
    bool direct = true;
    for (int i = 0; i < 4; ++i)
        if (std::fabs(m[i][i]) < kDirectDiagonalMin)
            direct = false;
    if (direct) {
        double a[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                a[r][c] = m[r][c];
        for (int i = 0; i < 4 && direct; ++i) {
            const double p = a[i][i];
            // The earlier diagonal test is not enough, because elimination changes later pivots:
            // rows (1, 1) and (1, 1) pass it, yet the second pivot becomes 1 - 1 * 1 = 0.
            if (std::fabs(p) < kDirectPivotMin) {
                direct = false;
                break;
            }
            // The inverse grows in the same array, so the pivot is replaced by the identity's 1
            // before the row is divided: a pivot of 2 leaves 0.5 here. Dividing first would lose
            // that entry.
            a[i][i] = 1.0;
            for (int k = 0; k < 4; ++k)
                a[i][k] /= p;
            for (int j = 0; j < 4; ++j) {
                if (j == i)
                    continue;
                const double f = a[j][i];
                // The factor is saved in f and its cell cleared first, so the loop leaves -f / p
                // there, the entry belonging to the inverse.
                a[j][i] = 0.0;
                for (int k = 0; k < 4; ++k)
                    a[j][k] -= f * a[i][k];
            }
        }
        if (direct) {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    out[r][c] = float(a[r][c]);
            return;
        }
    }
    // A zero on the diagonal (a quarter turn, say) defeats the elimination without exchanges;
    // the general inversion pivots.
    t_matrice general;
    general.remplir(4, 4, 0.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            general.SET_valeur(r, c, m[r][c]);
    uint8_t error = 0;
    const auto inverse = general.InverserMatrice(error);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = inverse->GET_valeur(r, c);
}

t_mat44 mat44_inverse(const t_mat44& M) {
    t_mat44 out;
    mat44_inverse(M, out);
    return out;
}

void mat44_to_mat33(const t_mat44& M, Mat33& out) {
    out = {M[0][0], M[0][1], M[0][2], M[1][0], M[1][1], M[1][2], M[2][0], M[2][1], M[2][2]};
}

Mat33 mat44_to_mat33(const t_mat44& M) {
    Mat33 out;
    mat44_to_mat33(M, out);
    return out;
}

// Expects a unit quaternion and does not normalise it. For a quarter turn about z, w = z = 0.7071,
// so out[0][1] is -1 and out[1][0] is 1.
void quat_to_mat44(t_vect4 q, t_mat44& out) {
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    out = identity();
    out[0][0] = float(1.0 - 2.0 * (y * y + z * z));
    out[0][1] = float(2.0 * (x * y - w * z));
    out[0][2] = float(2.0 * (x * z + w * y));
    out[1][0] = float(2.0 * (x * y + w * z));
    out[1][1] = float(1.0 - 2.0 * (x * x + z * z));
    out[1][2] = float(2.0 * (y * z - w * x));
    out[2][0] = float(2.0 * (x * z - w * y));
    out[2][1] = float(2.0 * (y * z + w * x));
    out[2][2] = float(1.0 - 2.0 * (x * x + y * y));
}

t_mat44 quat_to_mat44(t_vect4 q) {
    t_mat44 out;
    quat_to_mat44(q, out);
    return out;
}

// Rebuilds w from unit length, taking the root that is not negative. The vector part must
// therefore have length at most 1, or w is NaN, and must come from a quaternion whose w was not
// negative, or the result is a different rotation.
void quat_from_vector_part(t_vect3 v, t_vect4& out) {
    const double x = v[0], y = v[1], z = v[2];
    out = {float(std::sqrt(1.0 - x * x - y * y - z * z)), v[0], v[1], v[2]};
}

t_vect4 quat_from_vector_part(t_vect3 v) {
    t_vect4 out;
    quat_from_vector_part(v, out);
    return out;
}

// For a rotation matrix, T + 1, X, Y and Z equal four times the squares of w, x, y and z. Dividing
// by a component that is known to be large avoids a divisor near zero; the method argument has no
// effect on the result.
void quat_from_mat33(const Mat33& mat, int32_t /*method*/, t_vect4& out) {
    const double m00 = mat[0], m01 = mat[1], m02 = mat[2];
    const double m10 = mat[3], m11 = mat[4], m12 = mat[5];
    const double m20 = mat[6], m21 = mat[7], m22 = mat[8];
    const double T = m00 + m11 + m22;
    const double X = 1.0 + m00 - m11 - m22;
    const double Y = 1.0 - m00 + m11 - m22;
    const double Z = 1.0 - m00 - m11 + m22;
    double w, x, y, z;
    // T > 0 means w is above one half in size, so s = 4w exceeds 2. The identity gives T = 3, s =
    // 4 and w = 1.
    if (T > 0.0) {
        const double s = float(2.0 * std::sqrt(T + 1.0));
        w = s / 4.0;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (X >= Y && X >= Z) {
        const double s = float(2.0 * std::sqrt(X));
        w = (m21 - m12) / s;
        x = s / 4.0;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (Y < X || Y < Z) {
        const double s = float(2.0 * std::sqrt(Z));
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = s / 4.0;
    } else {
        const double s = float(2.0 * std::sqrt(Y));
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = s / 4.0;
        z = (m12 + m21) / s;
    }
    out = {float(w), float(x), float(y), float(z)};
}

t_vect4 quat_from_mat33(const Mat33& m, int32_t method) {
    t_vect4 out;
    quat_from_mat33(m, method, out);
    return out;
}

void quat_from_axes(t_vect3 u, t_vect3 v, t_vect3 w, int32_t method, t_vect4& out) {
    // Mat33 is filled row by row, so u, v and w become the columns. They need to be orthonormal
    // and right-handed for the result to be a rotation.
    const Mat33 m = {u[0], v[0], w[0], u[1], v[1], w[1], u[2], v[2], w[2]};
    quat_from_mat33(m, method, out);
}

t_vect4 quat_from_axes(t_vect3 u, t_vect3 v, t_vect3 w, int32_t method) {
    t_vect4 out;
    quat_from_axes(u, v, w, method, out);
    return out;
}

} // namespace tv
