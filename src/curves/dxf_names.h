// Layer and block names as DXF files may hold them: CAD programs refuse a file whose names hold
// any of < > / \ " : ; ? * | = ' ` or a control character, and these files are written in
// Windows-1252, which has no byte for most of Unicode.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tv {

// A drawing name made legal in DXF: each forbidden character, control character or character
// outside Windows-1252 becomes "_"; an empty name becomes "0".
std::string LegalDxfName(const std::string& p_name);

// p_name itself when no name of pv_taken equals it ignoring case, as DXF compares names; else
// p_name followed by "_2", "_3", ... The name returned joins pv_taken (upper-cased).
std::string DistinctDxfName(const std::string& p_name, std::set<std::string>& pv_taken);

// The names a file gives p_names: a legal name keeps its own, any other takes its legal form made
// distinct from every name of the file (those of pv_taken included, which the new names join), so
// that names distinct in the drawing stay distinct in the file. No name is layer "0", where a
// file puts what names no layer, and where it reads back from.
std::map<std::string, std::string> LegalDistinctDxfNames(const std::vector<std::string>& p_names,
                                                         std::set<std::string>& pv_taken);

} // namespace tv
