/*
 * Builds the line, point and cone elements of one measurement and hands them to the target
 * element. add_measurement_elements makes two polyline elements, then two point elements, and
 * stops there unless the measurement is a distance between two points. For the cone it takes the
 * chord from the first point to the second; measurement_cone_axis picks a helper axis, from which
 * measurement_cone_rim places the rim around the chord. Nothing is kept between calls, and the rim
 * is worked out in doubles before it is stored as floats.
 */
#include "view/render/visu_measurements.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_value.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

struct MeasureVector {
    double x = 0, y = 0, z = 0;
    MeasureVector operator+(MeasureVector o) const { return {x + o.x, y + o.y, z + o.z}; }
    MeasureVector operator*(double f) const { return {x * f, y * f, z * f}; }
    double Dot(MeasureVector o) const { return x * o.x + y * o.y + z * o.z; }
    MeasureVector Cross(MeasureVector o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    // A null vector comes back unchanged instead of dividing by zero, so two coincident points
    // give a rim collapsed onto the apex.
    MeasureVector Unit() const {
        const double n = Length();
        return n > 0 ? *this * (1 / n) : *this;
    }
    t_vect3 ToVect3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

MeasureVector measure_vector(t_vect3 p_v) {
    return {p_v[0], p_v[1], p_v[2]};
}

// The material colours of the measurement elements, and their plain colour.
struct MeasureMaterial {
    t_coul4 ambient;
    t_coul4 diffuse;
    t_coul4 specular;
    t_coul4 emission;
    // In 0 to 255, while the four material colours above run from 0 to 1.
    t_coulRGB colour;
};

constexpr MeasureMaterial kMeasureBlack{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0}};
constexpr MeasureMaterial kMeasureRed{{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {255, 0, 0}};
constexpr MeasureMaterial kMeasurePlainDistance{
    {0, 0.5f, 0, 1}, {0, 0.5f, 0, 1}, {0.95f, 0.95f, 0.95f, 0.95f}, {0, 0, 0, 0}, {0, 125, 0}};
constexpr MeasureMaterial kMeasurePlainOther{
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 255, 0}};

// A mesh element that cannot be picked, in the material's colours.
std::unique_ptr<t_3dFilaire> measure_element(const MeasureMaterial& p_material) {
    auto element = std::make_unique<t_3dFilaire>();
    element->SetestSelectionnable(false);
    element->SetMatiere(p_material.ambient, p_material.diffuse, p_material.specular, p_material.emission);
    element->Setcouleur(p_material.colour);
    return element;
}

// Each list as one polyline through its points.
std::unique_ptr<t_3dFilaire> measure_polylines(const t_polygone_3d& p_points,
                                               const t_polygone_3d& p_subPoints,
                                               const MeasureMaterial& p_material, float p_lineWidth) {
    auto element = measure_element(p_material);
    element->SetLineWidth(p_lineWidth);
    // Both lists share one element but stay separate lines, with no segment from the end of one to
    // the start of the other.
    for (const t_polygone_3d* list : {&p_points, &p_subPoints}) {
        std::vector<int32_t> line;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            line.push_back(element->Allouer_Noeud(list->get_element(i)));
        // A list of one point gives a node but no line.
        if (line.size() >= 2)
            element->Allouer_maille(line);
    }
    return element;
}

std::unique_ptr<t_3dFilaire> measure_points(const t_polygone_3d& p_points, const t_polygone_3d& p_subPoints,
                                            const MeasureMaterial& p_material, float p_pointSize) {
    auto element = measure_element(p_material);
    element->SetPointSize(p_pointSize);
    for (const t_polygone_3d* list : {&p_points, &p_subPoints})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            element->Allouer_PointInt(list->get_element(i));
    return element;
}

} // namespace

t_vect3 measurement_cone_axis(t_vect3 p_v) {
    const MeasureVector v = measure_vector(p_v).Unit();
    const double along[3]{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    int best = 0;
    // The strict comparison keeps the earlier axis on a tie: (3, 0, 4) gives Y, (1, 1, 1) gives X,
    // and so does the null vector.
    for (int i = 1; i < 3; ++i)
        if (along[i] < along[best])
            best = i;
    t_vect3 axis{0, 0, 0};
    axis[static_cast<size_t>(best)] = 1;
    return axis;
}

std::array<t_vect3, kMeasureConeNodes> measurement_cone_rim(t_vect3 p_v) {
    const MeasureVector v = measure_vector(p_v);
    const double L = v.Length();
    const MeasureVector unit = v.Unit();
    // Crossing twice with v leaves the part of the axis square to v. For v = (6, 0, 0) the helper
    // axis is Y, r is Y and rim0 is (1, 0.5, 0).
    const MeasureVector r = v.Cross(measure_vector(measurement_cone_axis(p_v))).Cross(v).Unit();
    const MeasureVector rim0 = unit * (L / 6) + r * (L / 12);
    std::array<t_vect3, kMeasureConeNodes> rim{};
    for (int k = 0; k < kMeasureConeNodes; ++k) {
        // Rodrigues' rotation of rim0 about the unit direction.
        const double angle = 2 * std::numbers::pi * k / kMeasureConeNodes;
        const double c = std::cos(angle), s = std::sin(angle);
        // The part along the direction does not change, so the rim is a circle square to v: in the
        // example above, k = 4 is a quarter turn and gives (1, 0, 0.5).
        const MeasureVector turned = rim0 * c + unit.Cross(rim0) * s + unit * (unit.Dot(rim0) * (1 - c));
        rim[static_cast<size_t>(k)] = turned.ToVect3();
    }
    return rim;
}

void add_measurement_elements(t_elt3d_complexe& p_target, const t_polygone_3d& p_points,
                              const t_polygone_3d& p_subPoints, int32_t p_kind, float p_measurePointSize,
                              float p_pointSize) {
    const MeasureMaterial& plain =
        p_kind == kMeasureKindDistance ? kMeasurePlainDistance : kMeasurePlainOther;
    // With a p_pointSize of 10 the plain line is 6 wide, the black one 1.5 and the lines of the
    // cone 4.
    const float lineWidth = p_pointSize * 3 / 5;
    p_target.ajouter_element(measure_polylines(p_points, p_subPoints, plain, lineWidth));
    p_target.ajouter_element(measure_polylines(p_points, p_subPoints, kMeasureBlack, lineWidth / 4));
    const float pointSize = p_measurePointSize >= 0 ? p_measurePointSize : p_pointSize;
    p_target.ajouter_element(measure_points(p_points, p_subPoints, kMeasureRed, pointSize));
    p_target.ajouter_element(measure_points(p_points, p_subPoints, kMeasureBlack, pointSize / 2));

    // The points of p_subPoints do not count here: they neither prevent the cone nor stand in for
    // a missing end.
    if (p_kind != kMeasureKindDistance || p_points.GetCount() != 2)
        return;
    const t_vect3 first = p_points.get_element(0);
    const t_vect3 last = p_points.get_element(1);
    const t_vect3 chord = point3d_sub(last, first);
    auto cone = measure_element(plain);
    cone->SetLineWidth(p_pointSize * 2 / 5);
    const int32_t apex = cone->Allouer_Noeud(first);
    int32_t rimNodes[kMeasureConeNodes]{};
    const std::array<t_vect3, kMeasureConeNodes> rim = measurement_cone_rim(chord);
    for (int k = 0; k < kMeasureConeNodes; ++k) {
        const t_vect3& p = rim[static_cast<size_t>(k)];
        // The rim is relative to the apex, so the first point is added back.
        rimNodes[k] = cone->Allouer_Noeud({first[0] + p[0], first[1] + p[1], first[2] + p[2]});
        const int32_t line[2]{apex, rimNodes[k]};
        cone->Allouer_maille(line);
    }
    // A second loop, because facet k needs node k + 1 to exist. The modulo closes the fan by
    // joining node 15 to node 0.
    for (int k = 0; k < kMeasureConeNodes; ++k)
        cone->faireFacette(apex, rimNodes[k], rimNodes[(k + 1) % kMeasureConeNodes], plain.colour, false,
                           false);
    // Ownership goes to the target here, so the cone has to be complete before this line.
    p_target.ajouter_element(std::move(cone));
}

} // namespace tv
