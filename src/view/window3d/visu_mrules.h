// The measurement-rule list of the 3D view, without the window: the title naming the rules file,
// one line per rule of the engine with its value (or "= Error", or the name alone) and the
// warning shown beside it, and the sizes of the list. The window fills its list box from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {

class IGaugeDisplay;

struct MRulesLine {
    std::string text;
    std::string warning;
};

// The rules file path without extension, shortened for the title: without the measurement-rules
// folder p_mrulesPath when it starts with it, otherwise without the folder of the sail's file
// p_sailFileName (when it has one and the path starts with it), then marked "[#] ".
std::string mrules_title_path(const std::string& p_gaugePath, const std::string& p_mrulesPath,
                              const std::string& p_sailFileName);
// The title's caption: a space after every path delimiter, so that a long path can wrap.
std::string mrules_title_caption(const std::string& p_titlePath);

// One line per rule name of the engine, in its order; "--" with no warning when there is none.
std::vector<MRulesLine> mrules_lines(IGaugeDisplay& p_gauge);

// The width of the list's text: the widest line (p_textWidth of its text), 18 more for a line
// with a warning picture, at least 50.
int32_t mrules_text_width(const std::vector<MRulesLine>& p_lines,
                          const std::function<int32_t(const std::string&)>& p_textWidth);

} // namespace tv
