// A plain 2D DXF file written line by line: the version, code page and drawing limits, then points
// and polylines on layer "0", without tables, colours or blocks.
#pragma once

#include "foundation/listes.h"

#include <memory>
#include <string>

namespace tv {

class TFileStream;

// The file is written under a temporary name in the target folder and takes its own name when it
// is complete, so that a file of this name is either whole or absent.
class TDXFwriter {
public:
    // Starts the file with its header and opens the ENTITIES section. Raises the file error when
    // the file cannot be created.
    TDXFwriter(const std::string& p_fileName, double p_XLimMin, double p_YLimMin, double p_XLimMax,
               double p_YLimMax);
    // Ends the file when Close was not called; an error then drops the file and is not raised.
    ~TDXFwriter();
    TDXFwriter(const TDXFwriter&) = delete;
    TDXFwriter& operator=(const TDXFwriter&) = delete;

    void Point(double p_x, double p_y);
    // One polyline, closed (flag 1; the last point is not repeated) or open. A polyline needs two
    // vertices: fewer write nothing.
    void Polygon(const t_liste_vect2& p_points, bool p_closed = true);
    // Ends the section and the file and gives it its name; raises the write error on failure (the
    // file is then absent). Further calls do nothing.
    void Close();

    // The open text file and the names it is written under.
    struct TextFile {
        std::unique_ptr<TFileStream> stream;
        std::string fileName;
        std::string tempName;
    };

private:
    void Line(const std::string& p_text);
    void Number(double p_value);

    TextFile DXFFile;
};

} // namespace tv
