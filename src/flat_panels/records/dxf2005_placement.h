// Where a block placement puts its block's entities: the map from block coordinates to the
// drawing that CAD programs apply (base point to insertion point, scaled, turned about the
// placement's Z axis, then carried into the plane of its extrusion), and the entities it gives.
#pragma once

#include "flat_panels/records/dxf2005.h"

#include <array>
#include <memory>

namespace tv {

class DxfPlacement3d {
public:
    // The identity.
    DxfPlacement3d() = default;
    // The map of one placement of its block (the identity part of it when it has no block).
    static DxfPlacement3d Of(const t_instanceBloc& p_instance);
    // This map followed by p_outer: a placement inside a block that p_outer places.
    DxfPlacement3d Then(const DxfPlacement3d& p_outer) const;

    t_vect3 Point(t_vect3 p_point) const;
    // The entity as this map puts it, of the kind CAD programs give it: a circle or arc stays one
    // when the map keeps it round and becomes an ellipse otherwise. A text has its insertion
    // point, the direction of its base line and its height placed; its letters are not mirrored,
    // as the drawing's texts have no such flag. Nil for a block reference, which is placed by
    // placing its block.
    std::unique_ptr<t_elementDxf2005> Place(const t_elementDxf2005& p_element) const;

private:
    using Vector = std::array<double, 3>;

    Vector Linear(const Vector& p_vector) const;

    // q = f_linear p + f_offset, rows of f_linear first.
    std::array<Vector, 3> f_linear{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vector f_offset{};
};

} // namespace tv
