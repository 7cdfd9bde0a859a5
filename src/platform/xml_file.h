// Saving a pugixml document as a file: indented by two spaces, UTF-8, with pugixml's default
// format, replacing the file atomically; and reading an XML answer that came from a server, with
// its nesting bounded. The callers build and parse their other documents themselves.
#pragma once

#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace tv {

// Raises as write_file_atomically does; the file is left as it was when the write fails.
void save_xml_atomically(const pugi::xml_document& p_document, const std::string& p_fileName);

// No answer of the web services the program talks to nests its elements deeper than this.
inline constexpr int kXmlAnswerMaxDepth = 64;

// Reads a server's answer into the document with pugixml's default parse (no entity beyond the
// predefined ones, no file ever read), then refuses a document whose elements nest deeper than
// p_maxDepth, so that no reader of the answer walks an unbounded tree. False with the reason in
// p_error (the parser's description, or that the answer nests too deeply).
bool load_xml_answer(pugi::xml_document& p_document, std::string_view p_text, std::string& p_error,
                     int p_maxDepth = kXmlAnswerMaxDepth);

} // namespace tv
