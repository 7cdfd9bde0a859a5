/*
 * Builds the title and the text lines that show a gauge's values. The title functions shorten the
 * gauge's path against a known folder and space it out. mrules_lines asks the gauge for each
 * name's value and makes a line with its warning, and mrules_text_width measures such lines with
 * the caller's function. Units and digits are read from the application's settings on each call,
 * so a settings change shows in the next lines built.
 */
#include "view/window3d/visu_mrules.h"

#include "foundation/units.h"
#include "measurement/records/gauge_display.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"

#include <algorithm>
#include <filesystem>

namespace tv {

namespace {

bool is_mrules_delimiter(char c) {
    return c == '/' || c == '\\';
}

std::string with_trailing_delimiter(std::string p_folder) {
    // The delimiter at the end makes a prefix test match whole folder names: "/rules/" is no
    // prefix of "/rules2/a".
    if (p_folder.empty() || !is_mrules_delimiter(p_folder.back()))
        p_folder += std::filesystem::path::preferred_separator;
    return p_folder;
}

bool starts_with_text(const std::string& p_text, const std::string& p_prefix) {
    return p_text.compare(0, p_prefix.size(), p_prefix) == 0;
}

// The path without the extension of its file name.
std::string without_extension(const std::string& p_path) {
    const size_t dot = p_path.find_last_of('.');
    const size_t slash = p_path.find_last_of("/\\");
    // A dot before the last delimiter belongs to a folder: "/v1.2/luff" stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return p_path;
    return p_path.substr(0, dot);
}

// The folder part of a file path, with its trailing delimiter; empty without one.
std::string folder_of(const std::string& p_path) {
    const size_t slash = p_path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : p_path.substr(0, slash + 1);
}

} // namespace

std::string mrules_title_path(const std::string& p_gaugePath, const std::string& p_mrulesPath,
                              const std::string& p_sailFileName) {
    std::string path = without_extension(p_gaugePath);
    // An unset rules folder is no prefix (it would only strip the root delimiter).
    const std::string rulesFolder = trim_text(p_mrulesPath);
    // The rules folder is tried before the sail's folder. With rules in "/rules",
    // "/rules/main/luff.txt" becomes "main/luff"; with a sail in "/boats", "/boats/luff.txt"
    // becomes "[#] luff". A path under neither stays full, less its extension.
    if (!rulesFolder.empty() && starts_with_text(path, with_trailing_delimiter(rulesFolder)))
        return path.substr(with_trailing_delimiter(rulesFolder).size());
    if (!p_sailFileName.empty()) {
        const std::string sailFolder = trim_text(folder_of(p_sailFileName));
        if (!sailFolder.empty() && starts_with_text(path, with_trailing_delimiter(sailFolder)))
            return "[#] " + path.substr(with_trailing_delimiter(sailFolder).size());
    }
    return path;
}

std::string mrules_title_caption(const std::string& p_titlePath) {
    std::string caption;
    for (char c : p_titlePath) {
        // The delimiter is kept and a space follows it: "main/luff" becomes "main/ luff".
        caption += c;
        if (is_mrules_delimiter(c))
            caption += ' ';
    }
    return caption;
}

std::vector<MRulesLine> mrules_lines(IGaugeDisplay& p_gauge) {
    std::vector<MRulesLine> lines;
    const t_TarvanoSoftware& application = tarvano_software();
    const TStringList& names = p_gauge.GetnomsPolygoneUsedForGauge();
    for (int i = 0; i < names.GetCount(); ++i) {
        const std::string& name = names[i];
        t_valeurGauge value;
        MRulesLine line;
        bool warningLine = false;
        const bool computed = p_gauge.RetourneValeurGauge(name, value);
        if (!computed) {
            // The order of the cases matters: a failed value shows as an error, an empty text or
            // the comment "-" shows the name alone, and a text value wins over the number.
            line.text = name + " = Error";
        } else if ((value.typeMesure == TM_TEXT && value.valueText.empty()) || value.comment == "-") {
            line.text = name;
        } else if (!value.valueText.empty()) {
            line.text = name + " = " + value.valueText;
            warningLine = ascii_lower(value.valueText).find("warning") != std::string::npos;
        } else {
            const t_Unite unit = application.GetUnitForMeasureType(value.typeMesure, true);
            line.text = name + " = " +
                        format_measure(internal_unit_of_measure(value.typeMesure), unit, value.typeMesure,
                                       value.value,
                                       application.GetDigitsForMeasureType(value.typeMesure, true), false);
            std::string symbol = unit_symbol(unit, value.typeMesure, true, false);
            // A unit given by the formula replaces the symbol of the settings' unit; the number
            // itself is not converted again.
            if (!value.formulaUnit.empty())
                symbol = value.formulaUnit;
            if (!symbol.empty())
                line.text += " " + symbol;
        }
        line.warning = value.warning;
        p_gauge.CheckIfMRuleInBounds(name, value.typeMesure, line.warning, value.value);
        // A text containing "warning" in any case is added to the warning already there: "too
        // long" and "Warning: slack" give "too long | Warning: slack".
        if (warningLine)
            line.warning = line.warning.empty() ? value.valueText : line.warning + " | " + value.valueText;
        lines.push_back(std::move(line));
    }
    // The list returned is never empty; a gauge without names gives one "--" line.
    if (lines.empty())
        lines.push_back({"--", ""});
    return lines;
}

int32_t mrules_text_width(const std::vector<MRulesLine>& p_lines,
                          const std::function<int32_t(const std::string&)>& p_textWidth) {
    // The width is at least 50, and a line with a warning counts 18 more: a text of 40 gives 50
    // without a warning and 58 with one.
    int32_t width = 50;
    for (const MRulesLine& line : p_lines)
        width = std::max(width, p_textWidth(line.text) + (line.warning.empty() ? 0 : 18));
    return width;
}

} // namespace tv
