#include "platform/xml_file.h"

#include "platform/stream.h"

#include <pugixml.hpp>
#include <sstream>

namespace tv {

void save_xml_atomically(const pugi::xml_document& p_document, const std::string& p_fileName) {
    std::ostringstream text;
    p_document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();
    write_file_atomically(p_fileName, bytes.data(), bytes.size());
}

} // namespace tv
