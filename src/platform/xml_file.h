// Saving a pugixml document as a file: indented by two spaces, UTF-8, with pugixml's default
// format, replacing the file atomically. The callers build and parse their documents themselves.
#pragma once

#include <string>

namespace pugi {
class xml_document;
}

namespace tv {

// Raises as write_file_atomically does; the file is left as it was when the write fails.
void save_xml_atomically(const pugi::xml_document& p_document, const std::string& p_fileName);

} // namespace tv
