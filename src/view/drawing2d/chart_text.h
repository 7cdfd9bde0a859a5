// The chart's text: its font and the one measure of a line of text that the framing (title boxes)
// and the painting (titles, tick labels, dimensions) share, so that a box and its drawing agree.
//
// A family is the installed one when the font configuration has it, else Liberation Sans (the rule
// of platform/fonts.h). A size in points becomes a pixel size of Round(size * 96 / 72), at least 1
// and at most 2000, so that a title that follows the zoom never asks for huge glyphs. Needs a
// QGuiApplication.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <cstdint>
#include <string_view>

namespace tv {

// The family a chart font of that name is drawn in.
QString chart_font_family(std::string_view p_family);

// The pixel size of a font of p_points points.
int32_t chart_pixel_size(double p_points);

// The font of that family at that size in points.
QFont chart_font(std::string_view p_family, double p_points);

// Width (the sum of the advances) and height (ascent plus descent) of a line of text in pixels.
QSize chart_text_extent(const QFont& p_font, const QString& p_text);

} // namespace tv
