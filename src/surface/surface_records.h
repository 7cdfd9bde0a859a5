// The plain records of a sail surface: kinds, margins of a patch side, surface points and the
// triangles of the surface mesh.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/vect_value.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tv {

enum class t_type_surface : int32_t { SURFACE_HERMITE, SURFACE_COONS };
enum class t_type_visu_courbures : int32_t { ELIPSE, LOSANGE };

// Overlap margin of one patch side.
struct t_info_recouvrement_patch {
    bool appliquer_recouvrement = false;
    float valeur_recouvrement = 0.0f;
};

// A surface point with the patch parameters where it lies.
struct t_bicubicSurfPoint {
    t_vect3 coord{};
    float s = 0.0f;
    float t = 0.0f;
    int32_t indice = 0;
};

// One triangle of a patch mesh. The vertices point into the owning patch's vertex array and the
// neighbours into the triangle arrays of the patches: a triangle handed out stays valid until the
// patches of its surface are next rebuilt or freed (see t_surface_tarv::GetMeshGeneration).
struct t_triangleSurface {
    std::array<t_vect3*, 3> vertex{};
    // neighbours[e] lies across edge e (vertex e to vertex e + 1); nil on the outer border.
    std::array<t_triangleSurface*, 3> neighbours{};
    t_vect3 normal{};
    int32_t numero = 0;
    int32_t idPatch = 0;
    bool isTriangleMarge = false;

    // Edge e, the vector from vertex e to vertex e + 1, the third edge reversed (from vertex 0 to
    // vertex 2) and the centre of the vertices: computed from the vertices when read, which costs
    // a few subtractions, where storing them made every mesh twice as large to build and to walk.
    t_vect3 edges(int32_t e) const {
        const t_vect3& a = *vertex[static_cast<size_t>(e)];
        const t_vect3& b = *vertex[static_cast<size_t>(e == 2 ? 0 : e + 1)];
        return point3d_sub(b, a);
    }
    t_vect3 edges2inversee() const {
        const t_vect3 e = edges(2);
        return {-e[0], -e[1], -e[2]};
    }
    t_vect3 centreGravite() const {
        const t_vect3& A = *vertex[0];
        const t_vect3& B = *vertex[1];
        const t_vect3& C = *vertex[2];
        return {(A[0] + B[0] + C[0]) / 3.0f, (A[1] + B[1] + C[1]) / 3.0f, (A[2] + B[2] + C[2]) / 3.0f};
    }

    // The normal from the vertices. A degenerate triangle, whose normalised normal has all
    // components below 0.001 in magnitude, gets the normal (0, 0, 1).
    void CalculerGeometrie();
};
using ptr_triangleSurface = t_triangleSurface*;

// Statistics of the queries; they never change a result.
struct t_debug_surface_variable {
    int32_t nbIntersectionAppele = 0;
    int32_t nbPatchParcoursus = 0;
    int32_t nbIterationTriangle = 0;
    int32_t nbIterationMethodPCC = 0;
    int32_t nbIterationRechercheBrutale = 0;
    int32_t nbIterationRechercheBrutaleInverse = 0;
    // Geodesic shots (TirGeodesic calls).
    int32_t nbGeodesicShots = 0;
    // Steps those shots walked, from triangle to triangle.
    int64_t nbGeodesicSteps = 0;
};

// A 3D polyline whose points carry their surface coordinates, in lists parallel to the points.
class t_polygone_3d_bicubic_surf : public t_polygone_3d {
public:
    t_polygone_3d_bicubic_surf() = default;
    t_polygone_3d_bicubic_surf(const t_polygone_3d_bicubic_surf&) = default;

    t_bicubicSurfPoint get_element(int32_t i) const;
    // Writes point i and its coordinates; i equal to the count appends.
    void set_element(int32_t i, const t_bicubicSurfPoint& p);

    t_liste_reels& Getf_s() { return f_s; }
    t_liste_reels& Getf_t() { return f_t; }
    t_liste_indice& GetIndicesPatch() { return f_indicesPatch; }

private:
    t_liste_reels f_s;
    t_liste_reels f_t;
    t_liste_indice f_indicesPatch;
};

// The error of calling an operation that the actual class does not provide.
[[noreturn]] void raise_not_provided(std::string_view p_class, std::string_view p_operation);

} // namespace tv
