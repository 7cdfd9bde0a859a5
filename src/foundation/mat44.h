// Placements in 3D: 4x4 matrices built from angles and translations, read back as angles,
// multiplied, inverted, and converted to and from quaternions.
//
// A t_mat44 is row-major: m[r][c] is row r, column c, and it acts on column vectors,
// p' = M * (x, y, z, 1). The translation of a placement sits in the last column. Angles are
// radians; Rx, Ry, Rz are the right-handed rotations about the axes. A quaternion is a t_vect4
// holding (w, x, y, z), scalar part first.
//
// The "ysign" flag picks the convention of the y angle: set, the y rotation is Ry(ay); clear,
// Ry(-ay) is used and mat44_to_angles negates the y angle it reads back.
//
// Every routine copies its inputs before writing, so an output may be one of the inputs. Each
// has an output-parameter form and a returning form.
#pragma once

#include "foundation/types.h"

#include <array>
#include <cstdint>

namespace tv {

// A 3x3 rotation, row-major: element 3*r + c.
using Mat33 = std::array<float, 9>;

// The only quaternion extraction method the program uses: the largest of the four diagonal
// terms decides which component is computed from a square root.
inline constexpr int32_t kQuatMethodLargestTerm = 6;

// out = A * B, each element's sum accumulated in 32-bit floats term by term.
void mat44_multiply(const t_mat44& A, const t_mat44& B, t_mat44& out);
t_mat44 mat44_multiply(const t_mat44& A, const t_mat44& B);

// (x', y', z', w) = M * (p, 1); out = (x', y', z') / w. A point at infinity (w = 0) gives
// infinities or NaN.
void mat44_transform_point(const t_mat44& M, t_vect3 p, t_vect3& out);
t_vect3 mat44_transform_point(const t_mat44& M, t_vect3 p);

// Projective 2D transform with rows (m00, m01, m03), (m10, m11, m13), (m30, m31, m33).
void mat44_transform_point2d(const t_mat44& M, t_vect2 p, t_vect2& out);
t_vect2 mat44_transform_point2d(const t_mat44& M, t_vect2 p);

// Identity with t in the last column.
void mat44_translation(t_vect3 t, t_mat44& out);
t_mat44 mat44_translation(t_vect3 t);
void mat44_get_translation(const t_mat44& M, t_vect3& out);
t_vect3 mat44_get_translation(const t_mat44& M);
// Copy of M with its translation set to zero.
void mat44_without_translation(const t_mat44& M, t_mat44& out);
t_mat44 mat44_without_translation(const t_mat44& M);

// T(t) * Rx(ax) * Ry(+-ay) * Rz(az).
void mat44_from_angles_translation(t_vect3 angles, t_vect3 t, bool ysign, t_mat44& out);
t_mat44 mat44_from_angles_translation(t_vect3 angles, t_vect3 t, bool ysign);
// Rx(ax) * Ry(+-ay) * Rz(az).
void mat44_from_angles(t_vect3 angles, bool ysign, t_mat44& out);
t_mat44 mat44_from_angles(t_vect3 angles, bool ysign);
// The angles of the rotation part. Near the gimbal lock (|cos ay| <= 0.005) x and z cannot be
// told apart: ax is 0 and az takes the whole turn.
void mat44_to_angles(const t_mat44& M, bool ysign, t_vect3& out);
t_vect3 mat44_to_angles(const t_mat44& M, bool ysign);

// Rotation by angle about the unit axis D through the origin (right-hand rule).
void mat44_axis_angle(t_vect3 D, float angle, t_mat44& out);
t_mat44 mat44_axis_angle(t_vect3 D, float angle);

// Columns v x w, w x u, u x v and O: for an orthonormal right-handed frame, the placement whose
// axes are u, v, w and whose origin is O.
void mat44_from_frame(t_vect3 O, t_vect3 u, t_vect3 v, t_vect3 w, t_mat44& out);
t_mat44 mat44_from_frame(t_vect3 O, t_vect3 u, t_vect3 v, t_vect3 w);

// The inverse: in-place Gauss-Jordan in 64-bit floats without row exchanges, handing matrices
// with a small diagonal or pivot to the general matrix inversion. A singular matrix yields what
// that inversion yields; nothing is reported.
void mat44_inverse(const t_mat44& M, t_mat44& out);
t_mat44 mat44_inverse(const t_mat44& M);

void mat44_to_mat33(const t_mat44& M, Mat33& out);
Mat33 mat44_to_mat33(const t_mat44& M);

// Rotation matrix of a unit quaternion (not normalised here), no translation.
void quat_to_mat44(t_vect4 q, t_mat44& out);
t_mat44 quat_to_mat44(t_vect4 q);
// (sqrt(1 - |v|^2), v); a vector longer than 1 gives NaN for w.
void quat_from_vector_part(t_vect3 v, t_vect4& out);
t_vect4 quat_from_vector_part(t_vect3 v);
// Quaternion of a rotation matrix by the largest-term method, not renormalised. Only
// kQuatMethodLargestTerm is defined; any method value is computed that way.
void quat_from_mat33(const Mat33& m, int32_t method, t_vect4& out);
t_vect4 quat_from_mat33(const Mat33& m, int32_t method);
// quat_from_mat33 of the matrix whose columns are u, v and w.
void quat_from_axes(t_vect3 u, t_vect3 v, t_vect3 w, int32_t method, t_vect4& out);
t_vect4 quat_from_axes(t_vect3 u, t_vect3 v, t_vect3 w, int32_t method);

} // namespace tv
