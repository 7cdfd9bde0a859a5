/*
 * Projects onto, evaluates and intersects 2D lines held as point plus direction; each operation
 * has a returning form and an X-output form, one calling the other, so its formula exists once.
 */
#include "foundation/lines2d.h"

#include "foundation/vect_value.h"

namespace tv {

t_vect2 line2d_project_point(t_vect2 P0, t_vect2 D, t_vect2 P) {
    const double k = point2d_dot(D, point2d_vector_to(P0, P));
    return {float(P0[0] + D[0] * k), float(P0[1] + D[1] * k)};
}
void line2d_project_point(t_vect2 P0, t_vect2 D, t_vect2 P, t_vect2& X) {
    X = line2d_project_point(P0, D, P);
}

t_vect2 line2d_point_at(t_vect2 P0, t_vect2 D, float t) {
    return {float(P0[0] + double(t) * D[0]), float(P0[1] + double(t) * D[1])};
}
void line2d_point_at(t_vect2 P0, t_vect2 D, float t, t_vect2& X) {
    X = line2d_point_at(P0, D, t);
}

void line2d_intersection(t_vect2 P1, t_vect2 D1, t_vect2 P2, t_vect2 D2, t_vect2& X) {
    const t_vect2 w = point2d_vector_to(P1, P2);
    const float n = point2d_cross(D1, w);
    const float c = point2d_cross(D2, D1);
    // Only an exact zero is refused: nearly parallel directions pass and can give a very distant
    // X.
    if (c == 0.0f) {
        X = {0.0f, 0.0f};
        throw Eintersection_droites_paralleles();
    }
    // t runs along the second line, from requiring D1 x (w + t*D2) = 0. With P1 (0,0), D1 (1,0),
    // P2 (3,2), D2 (0,1): n = 2, c = -1, t = -2, X = (3,0).
    const float t = n / c;
    X = {float(double(t) * D2[0] + P2[0]), float(double(t) * D2[1] + P2[1])};
}

t_vect2 line2d_intersection(t_vect2 P1, t_vect2 D1, t_vect2 P2, t_vect2 D2) {
    t_vect2 X{};
    line2d_intersection(P1, D1, P2, D2, X);
    return X;
}

float point2d_distance(t_vect2 a, t_vect2 b) {
    return point2d_length(point2d_vector_to(a, b));
}
float point2d_distance_sq(t_vect2 a, t_vect2 b) {
    return point2d_length_sq(point2d_vector_to(a, b));
}

} // namespace tv
