// A DXF drawing brought into a boat's rig: one new coordinate frame named after the file, whose
// polylines and faces become mesh elements and whose single points become anchor points. The
// drawing's polylines are first joined and thinned so that large drawings stay light in the view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_Mesh;
class t_bateau;
class t_liste_CoulRGB;
class t_liste_liste_facette;
class t_liste_polygone_3d;
class t_repere_cplx;

// How a drawing is taken in. The drop always uses these values: coordinates as they are, the
// polylines joined and thinned.
struct DxfImportSettings {
    // Every coordinate is multiplied by it.
    float scaleFactor = 1.0f;
    // MergeAndSimplifyPolylines before the conversion.
    bool mergeAndSimplify = true;
};

// A polyline of a drawing records at most this many of its nodes as one cell of its mesh.
inline constexpr int32_t kDxfImportMaxCellNodes = 50000;
// Douglas-Peucker thinning keeps the corners sharper than this (radians, 10 degrees).
inline constexpr float kDxfImportCornerAngle = 0.1745f;
// The distances the thinning of one drawing may measure: about twelve per point of the largest
// drawing the drop reads, a fraction of a second.
inline constexpr int64_t kDxfImportThinningWork = 50'000'000;

// The half-size of the anchor markers of a drawing whose bounding box is p_extent at its largest.
float DxfImportMarkerSize(float p_extent);

// The mesh being filled by the conversion, with the suffix its name takes when it is closed.
struct ImportedMeshState {
    t_Mesh* mesh = nullptr;
    std::string suffix;
};

// Closes the mesh being filled: the suffix joins its name, the element takes its parameters again
// and its nodes, cells and facets are copied into them. Afterwards no mesh is being filled.
void FinishImportedMesh(ImportedMeshState& pv_state);

// With three polylines or more: consecutive polylines without facets, of one colour, the second
// starting within p_joinTolerance of where the first ends, become one (the second one's facet
// list and colour go with it); then every polyline without facets is thinned by Douglas-Peucker
// within p_distanceTolerance, keeping its sharp corners. With fewer, nothing changes.
void MergeAndSimplifyPolylines(t_liste_polygone_3d& pv_polylines, t_liste_liste_facette& pv_facetLists,
                               t_liste_CoulRGB& pv_colours, float p_distanceTolerance, float p_joinTolerance);

// The frame p_frameName holding the drawing given as parallel lists (one facet list and one
// colour per polyline; facet corners number the points of their own polyline, negative ones are
// no corner). The lists are joined and thinned in place first when the settings ask for it. The
// frame is locked when more than one polyline remains. Nil when there is no polyline.
std::unique_ptr<t_repere_cplx> BuildRigElementFromPolylines(t_liste_polygone_3d& pv_polylines,
                                                            t_liste_liste_facette& pv_facetLists,
                                                            t_liste_CoulRGB& pv_colours,
                                                            const std::string& p_frameName,
                                                            const DxfImportSettings& p_settings);

// A DXF file read for the rig, before anything of the project changes: the drawing's polylines,
// one facet list and one colour each, and what the reading left out.
struct DxfRigDrawing {
    DxfRigDrawing();
    ~DxfRigDrawing();
    DxfRigDrawing(const DxfRigDrawing&) = delete;
    DxfRigDrawing& operator=(const DxfRigDrawing&) = delete;

    std::unique_ptr<t_liste_polygone_3d> polylines;
    std::unique_ptr<t_liste_liste_facette> facetLists;
    std::unique_ptr<t_liste_CoulRGB> colours;
    // Why the file is no drawing that can be read; empty when it was read.
    std::string refusal;
    // The entities of kinds a drawing does not hold, with their counts ("2 SPLINE, 1 MTEXT");
    // empty when there were none.
    std::string skipped;
    // Why part of the drawing was left out when its blocks were placed (nested too deep, or more
    // than a rig drawing holds); empty when it was taken whole.
    std::string cut;

    // The drawing gave something to add: at least one polyline or point.
    bool Usable() const;
};

// Reads the DXF file and extracts its drawing; a file that is no text DXF is refused (refusal).
std::unique_ptr<DxfRigDrawing> ReadDxfForRig(const std::string& p_fileName);

// What the user is told of a drawing read for the rig: that it was refused, that it gave nothing
// usable, that part of it was left out and why, or what of it was not read; empty when it was
// read whole. One line.
std::string DxfRigDrawingMessage(const std::string& p_fileName, const DxfRigDrawing& p_drawing);

// Adds a usable drawing to the boat's rig, as a frame named p_frameName directly under the rig root,
// computed and ready to draw; the drawing's lists are used up. Nil when the drawing held nothing.
t_repere_cplx* AddDxfDrawingToRig(t_bateau& p_boat, DxfRigDrawing& pv_drawing, const std::string& p_frameName,
                                  const DxfImportSettings& p_settings);

struct DxfImportResult {
    // False when the file could not be read as a drawing; nothing was added then.
    bool read = false;
    // The frame added to the rig root; nil when the drawing held nothing.
    t_repere_cplx* frame = nullptr;
};

// Reads the DXF file and adds its drawing to the boat's rig, as a frame named after the file
// (without folder and extension) directly under the rig root, computed and ready to draw.
DxfImportResult ImportDxfIntoRig(t_bateau& p_boat, const std::string& p_fileName,
                                 const DxfImportSettings& p_settings);

} // namespace tv
