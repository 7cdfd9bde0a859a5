/*
 * Writes a 2D DXF drawing as a stream of text lines into a temporary file that is renamed at the
 * end. The constructor writes the header and leaves the ENTITIES section open, Point and Polygon
 * add entities to it, and Close ends the section and renames the file. All output passes through
 * Line, which depends on the stream being open; a null stream is the mark of a closed writer.
 */
#include "flat_panels/records/dxf_writer_2d.h"

#include "foundation/units.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tv {

namespace {

// The process number separates programs writing the same target, and the atomic counter separates
// writers within one process. Keeping the folder of the target lets the final rename stay on one
// file system.
std::string temp_name_for(const std::string& p_fileName) {
    static std::atomic<unsigned> compteur{0};
    return p_fileName + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(compteur++);
}

} // namespace

TDXFwriter::TDXFwriter(const std::string& p_fileName, double p_XLimMin, double p_YLimMin, double p_XLimMax,
                       double p_YLimMax) {
    DXFFile.fileName = p_fileName;
    DXFFile.tempName = temp_name_for(p_fileName);
    DXFFile.stream = std::make_unique<TFileStream>(DXFFile.tempName, fmCreate);
    // A constructor that throws never reaches the destructor, so the temporary file has to be
    // removed here.
    try {
        // The version and code page tell readers how the file is laid out and encoded.
        for (const char* t : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9",
                              "$DWGCODEPAGE", "  3", "ANSI_1252"})
            Line(t);
        const char* variables[4] = {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"};
        for (size_t v = 0; v < 4; ++v) {
            // The extents and the limits receive the same two corners: entries 0 and 2 take the
            // minimum, 1 and 3 the maximum.
            const bool maxi = v == 1 || v == 3;
            Line("  9");
            Line(variables[v]);
            Line(" 10");
            Number(maxi ? p_XLimMax : p_XLimMin);
            Line(" 20");
            Number(maxi ? p_YLimMax : p_YLimMin);
        }
        for (const char* t : {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"})
            Line(t);
    } catch (...) {
        DXFFile.stream.reset();
        ::unlink(DXFFile.tempName.c_str());
        throw;
    }
}

// After an explicit Close the stream is null and the call here returns at once.
TDXFwriter::~TDXFwriter() {
    try {
        Close();
    } catch (...) {
        // Close has removed the incomplete file; a destructor does not raise.
        DXFFile.stream.reset();
        ::unlink(DXFFile.tempName.c_str());
    }
}

// A DXF file alternates group code lines and value lines, so callers must write them in pairs; one
// line too few would shift the meaning of all that follow. Writing after Close raises an error.
void TDXFwriter::Line(const std::string& p_text) {
    if (DXFFile.stream == nullptr)
        throw EWriteError::CannotWrite(DXFFile.fileName, "the file is closed");
    const std::string ligne = p_text + "\r\n";
    DXFFile.stream->WriteBuffer(ligne.data(), static_cast<int64_t>(ligne.size()));
}

void TDXFwriter::Number(double p_value) {
    Line(format_fixed_width(p_value, 6, 10));
}

void TDXFwriter::Point(double p_x, double p_y) {
    for (const char* t : {"  0", "POINT", "  8", "0", " 10"})
        Line(t);
    Number(p_x);
    Line(" 20");
    Number(p_y);
}

void TDXFwriter::Polygon(const t_liste_vect2& p_points, bool p_closed) {
    if (p_points.GetCount() < 2)
        return;
    // Code 66 with value 1 announces that vertices follow, and the 0.0 pair is a placeholder
    // point. The list ends on code 70, whose value is the next line written.
    for (const char* t : {"  0", "POLYLINE", "  8", "0", " 66", "   1", " 10", "0.0", " 20", "0.0", " 70"})
        Line(t);
    Line(p_closed ? "   1" : "   0");
    for (const t_vect2& p : p_points.Elements()) {
        for (const char* t : {"  0", "VERTEX", "  8", "0", " 10"})
            Line(t);
        Number(p[0]);
        Line(" 20");
        Number(p[1]);
    }
    // SEQEND ends the run of vertices opened by the POLYLINE.
    for (const char* t : {"  0", "SEQEND", "  8", "0"})
        Line(t);
}

void TDXFwriter::Close() {
    if (DXFFile.stream == nullptr)
        return;
    try {
        for (const char* t : {"  0", "ENDSEC", "  0", "EOF"})
            Line(t);
    } catch (...) {
        // Clearing the stream first makes any later Close, including the one in the destructor, do
        // nothing.
        DXFFile.stream.reset();
        ::unlink(DXFFile.tempName.c_str());
        throw;
    }
    // The stream is closed before the rename, so the target name is given to a file no longer
    // being written.
    DXFFile.stream.reset();
    if (std::rename(DXFFile.tempName.c_str(), DXFFile.fileName.c_str()) != 0) {
        // errno is saved at once because unlink may overwrite it.
        const int erreur = errno;
        ::unlink(DXFFile.tempName.c_str());
        throw EWriteError::CannotWrite(DXFFile.fileName, std::strerror(erreur));
    }
}

} // namespace tv
