/*
 * Writes an XML document through an in-memory text to a file, and parses XML text into a document
 * while limiting how deep its elements nest.
 */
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

bool load_xml_answer(pugi::xml_document& p_document, std::string_view p_text, std::string& p_error,
                     int p_maxDepth) {
    p_document.reset();
    const pugi::xml_parse_result parsed = p_document.load_buffer(p_text.data(), p_text.size());
    if (!parsed) {
        p_error = parsed.description();
        return false;
    }
    // Walked without recursion: down to the first child, else on to the next sibling of the
    // nearest level that has one.
    int depth = 0;
    pugi::xml_node node = p_document.first_child();
    while (node) {
        // Top-level nodes have depth 0, so with a limit of 2 the element c in a, b, c nested in
        // turn gives 2 + 1 > 2 and is refused.
        if (node.type() == pugi::node_element && depth + 1 > p_maxDepth) {
            p_document.reset();
            p_error = "The answer nests its elements more than " + std::to_string(p_maxDepth) + " deep";
            return false;
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbing past the last top-level node reaches the document, which has no sibling, and
        // then a null node, which ends both loops.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return true;
}

} // namespace tv
