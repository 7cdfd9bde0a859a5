// The text files of points that scene objects read beside their description (".3DP": x, y, z per
// line; ".3DM": node numbers per line).
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The lines of a text file; an empty file is one empty line, and a final line break starts no
// further one. False when the file cannot be read.
bool for_each_file_line(const std::string& p_fichier, const std::function<void(std::string_view)>& p_ligne);

// The tokens of a line of a point file: separated by blanks, commas, semicolons, tabs or ')', one
// leading separator skipped before each. The walk stops when p_token returns false.
void for_each_point_token(std::string_view p_ligne, const std::function<bool(std::string_view)>& p_token);

// The first three numbers of a line as x, y, z; a missing or unreadable one is 0.
t_vect3 read_point_line(std::string_view p_ligne);

// The points of the first p_maxLignes lines of a point file (all with -1); empty when it cannot be
// read.
std::vector<t_vect3> read_point_file(const std::string& p_fichier, int32_t p_maxLignes);

// The name without the extension of its last component.
std::string name_without_extension(const std::string& p_nom);

// The file an element opens (find_element_file): in its folder p_dossier, else in the project
// folder; empty when neither holds it.
std::string find_element_file_or_in_project(const std::string& p_dossier, const std::string& p_nom,
                                            const std::string& p_projet);

} // namespace tv
