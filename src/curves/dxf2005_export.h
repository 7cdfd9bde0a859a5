// The seam through which the 3D polyline lists write full DXF 2005 files.
//
// The DXF 2005 drawing model belongs to the flat-panel layer, which this library must not depend
// on. That layer installs a writer here, by an explicit call at program start-up; until it does,
// t_liste_polygone_3d::SaveToDXFFile raises an error and writes nothing.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

// One polyline handed to the writer: its points (lent for the duration of the call, never
// owned or kept by the writer) and its layer name.
struct Dxf2005Polyline {
    const t_liste_vect3* points = nullptr;
    std::string layer;
};

// Writes p_polylines, in order, as 3D polylines of the drawing's default block, saved without
// block instances with p_precision decimals and the default digit count forced. Raises the file
// error when the file cannot be written.
using Dxf2005PolylineWriter = std::function<void(
    const std::string& p_fileName, const std::vector<Dxf2005Polyline>& p_polylines, int32_t p_precision)>;

// Installs the process-wide writer; an empty function removes it.
void SetDxf2005PolylineWriter(Dxf2005PolylineWriter p_writer);
// The installed writer; an empty function when none is installed.
const Dxf2005PolylineWriter& GetDxf2005PolylineWriter();

} // namespace tv
