// The IGES file of a list of polylines: every polyline of at least two points becomes a rational
// B-spline curve of degree 1 through its points, in 80-column records ended by CR LF.
#pragma once

#include "foundation/listes.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStream;

// The curves an export gathers, each one polyline's points in model units.
using t_liste_courbes_iges = std::vector<std::unique_ptr<t_liste_vect3>>;

// Writes the start, global, directory, parameter and terminate sections at the stream's position.
// p_nom stands in the global section as the file name, in Windows-1252. A polyline of fewer than
// two points is left out: it is no curve, and receivers refuse a file holding one. Stream errors
// pass to the caller.
void WriteIgesFile(TStream& p_stream, const t_liste_courbes_iges& p_polylignes, const std::string& p_nom);

// A parameter value: rounded to 7 significant digits and written with 7 decimals and "."
// ("123.4568000"); from 1e7 in magnitude on, in the exponent form "1.234568E+07".
std::string iges_number_text(double p_value);

} // namespace tv
