// What a mesh keeps between two frames to draw itself without walking its lists again: its nodes in
// the frame it was drawn in, and its plain facets as vertex, normal and index arrays. Both are
// made again when the mesh changes (its change count moves) or the frame does.
#pragma once

#include "foundation/types.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace tv {

struct MeshDrawArrays {
    // The frame and the mesh's change count the nodes were made for.
    t_mat44 frame{};
    uint64_t version = 0;
    bool nodesOk = false;
    t_arrayOfVect3 nodes;

    // The facets, made with the nodes: one array vertex per pair of normal and node met (a corner
    // without a normal of its own takes the normal of the corner before it, as the immediate calls
    // leave it), the triangles as indices into them.
    bool facetsOk = false;
    // False when the first corner has no normal: it would take the one the context holds.
    bool facetsUsable = false;
    std::vector<t_vect3> positions;
    std::vector<t_vect3> normals;
    std::vector<GLuint> indices;
    // The normal of the last corner, which the context holds after the facets are drawn.
    t_vect3 lastNormal{};
};

} // namespace tv
