/*
 * Checks that load_xml_answer accepts elements nested up to kXmlAnswerMaxDepth and refuses deeper
 * or malformed text with an error message.
 */
#include "platform/xml_file.h"

#include <pugixml.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

using ::testing::HasSubstr;

// Depth 2 gives "<a><a>x</a></a>"; the x adds no level of its own.
std::string nested(int p_depth) {
    std::string text;
    for (int i = 0; i < p_depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < p_depth; ++i)
        text += "</a>";
    return text;
}

TEST(XmlAnswerTest, NestingIsBoundedAndBadTextIsRefused) {
    pugi::xml_document document;
    std::string error;
    ASSERT_TRUE(load_xml_answer(document, "<?xml version=\"1.0\"?><!-- c --><r><s/><t>1</t></r>", error));
    EXPECT_EQ(std::string(document.child("r").child("t").text().get()), "1");

    EXPECT_TRUE(load_xml_answer(document, nested(kXmlAnswerMaxDepth), error));
    // Siblings after a deep branch are counted from their own level.
    EXPECT_TRUE(load_xml_answer(document, "<r>" + nested(kXmlAnswerMaxDepth - 1) + "<b/></r>", error));
    // One level over the limit tests the exact bound, and 300000 tests nesting far beyond it. The
    // document still held the previous answer, so finding no first child shows that a refusal
    // empties it.
    for (const int depth : {kXmlAnswerMaxDepth + 1, 300000}) {
        EXPECT_FALSE(load_xml_answer(document, nested(depth), error)) << depth;
        EXPECT_THAT(error, HasSubstr("deep"));
        EXPECT_FALSE(document.first_child());
    }
    EXPECT_FALSE(load_xml_answer(document, "<r><s>", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace tv
