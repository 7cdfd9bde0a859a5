/*
 * Turns drawing names into ones a DXF file may hold, decoding them one code point at a time and
 * numbering altered names that clash. The caller's set of upper-cased names carries what is taken
 * from one call to the next.
 */
#include "curves/dxf_names.h"

#include "platform/codecs.h"
#include "platform/text_utils.h"

#include <string_view>

namespace tv {

namespace {

bool forbidden_in_name(char32_t c) {
    return c < 0x20 || c == 0x7F ||
           std::u32string_view(U"<>/\\\":;?*|='`").find(c) != std::u32string_view::npos;
}

} // namespace

std::string LegalDxfName(const std::string& p_name) {
    if (p_name.empty())
        return "0";
    std::string name;
    name.reserve(p_name.size());
    for (size_t i = 0; i < p_name.size();) {
        const char32_t c = utf8_next(p_name, i);
        uint8_t octet = 0;
        if (forbidden_in_name(c) || !unicode_to_cp1252(c, octet))
            name += '_';
        else
            utf8_append(name, c);
    }
    return name;
}

std::string DistinctDxfName(const std::string& p_name, std::set<std::string>& pv_taken) {
    std::string name = p_name;
    for (int n = 2; pv_taken.contains(ascii_upper(name)); ++n)
        name = p_name + "_" + std::to_string(n);
    pv_taken.insert(ascii_upper(name));
    return name;
}

std::map<std::string, std::string> LegalDistinctDxfNames(const std::vector<std::string>& p_names,
                                                         std::set<std::string>& pv_taken) {
    // Legal names are reserved before others are altered, so the order of the input does not
    // matter: with "a:b" listed before "a_b", the second keeps its name and the first becomes
    // "a_b_2".
    for (const std::string& name : p_names)
        if (LegalDxfName(name) == name)
            pv_taken.insert(ascii_upper(name));
    std::map<std::string, std::string> names;
    // A repeated name keeps its first result. An empty one gives "0" without entering the set.
    for (const std::string& name : p_names)
        if (!names.contains(name))
            names[name] = LegalDxfName(name) == name || name.empty()
                              ? LegalDxfName(name)
                              : DistinctDxfName(LegalDxfName(name), pv_taken);
    return names;
}

} // namespace tv
