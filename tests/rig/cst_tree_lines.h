// A structural tree written out as text lines, one per element, for tests to compare with tables
// of expected lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
class t_CST_listeObject;
class t_element3D;
} // namespace tv

namespace tv::test {

// Depth first, children in list order, one line per list and per object:
//   depth|class|names|source|position|links
// depth: 0 for the list given; names: a node's names joined by ";", else the structural name;
// position: a node's absolute position "x,y,z" rounded to 1e-6, empty for other objects; links:
// "field=name" for each link that is set and "field=name,name" for each list of links that is not
// empty, joined by ";", a linked object named by its first structural name.
std::vector<std::string> cst_tree_lines(const t_CST_listeObject& p_liste);

// Whether the listing is the one of the reference file p_fichier of tests/rig/data (or at the
// absolute path p_fichier): one line each, lines starting with "#" are comments. On a difference,
// the first line that differs (its number in the file) with both texts.
::testing::AssertionResult matches_cst_listing(const std::vector<std::string>& p_listing,
                                               const std::string& p_fichier);

// The first structural name of an object ("" for none); "-" for nil.
std::string cst_name(const t_element3D* p_element);

} // namespace tv::test
