/*
 * Keeps the one process-wide writer in a function-local static, built empty on first use, so that
 * installation cannot precede its construction.
 */
#include "curves/dxf2005_export.h"

#include <utility>

namespace tv {

namespace {

Dxf2005PolylineWriter& installed_writer() {
    static Dxf2005PolylineWriter writer;
    return writer;
}

} // namespace

void SetDxf2005PolylineWriter(Dxf2005PolylineWriter p_writer) {
    installed_writer() = std::move(p_writer);
}

const Dxf2005PolylineWriter& GetDxf2005PolylineWriter() {
    return installed_writer();
}

} // namespace tv
