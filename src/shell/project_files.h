// What the main window does with the files that accompany a project, without the window: the
// material mapping applied to the sails of a boat, and where the lines of a measurement-rule file
// come from.
#pragma once

#include "platform/string_list.h"

#include <string>

namespace tv {

class t_MaterialsMappingList;
class t_TarvanoViewerProject;
class t_VoileSk;
class t_bateau;
class t_liste_voiles;
struct ConfVisuGroup;
struct VisuSkeletonToggles;
struct t_configVisu;

// The sail a mapping of that sail name applies to: the first whose identifier equals the name;
// else, comparing the trimmed parts after the first "/" of the name and of each identifier that
// holds one, the first that matches. Null when none does.
t_VoileSk* sail_for_mapping(const t_liste_voiles& p_sails, const std::string& p_sailName);

// Each mapping, in file order, sets the material group of the panels it names on its sail (the
// panel searched in the cutting plan, then in the patches plan; names of no panel are skipped);
// a sail that changed has its 3D representation invalidated. Returns how many sails changed.
int apply_material_mappings(t_bateau& p_boat, const t_MaterialsMappingList& p_mappings);

// The folder a file dialog starts in: the folder of p_lastFile, the file the user opened or saved
// last, when it exists and lies outside the program's own folders (p_programFolder and the running
// executable's, and the install folder beside it, which hold the shipped sample); otherwise the
// settings' projects folder in the user's documents, made when missing.
std::string file_dialog_folder(const std::string& p_lastFile, const std::string& p_programFolder);

// What a project needs once it is read, before it is shown: every sail of boat 0 gets the
// temporary folder of the settings, the rig root's identifier ends with exactly one "…", the rig
// takes the project's attached files as its resources and is recomputed, and every sail is fitted
// onto its rig position.
void prepare_loaded_project(t_TarvanoViewerProject& p_project);
// The first sail of the boat whose draw flag is set; null without one.
t_VoileSk* first_drawn_sail(const t_bateau& p_boat);

// The display switches the designer published with the project, when the project holds them and
// asks for them to be applied (named "Designer").
bool published_view_config(const t_TarvanoViewerProject& p_project, t_configVisu& pv_config);
// The display switches the 3D view shows a project with as it opens: the design state, the
// stored configuration the view starts with, then the switches the project publishes.
VisuSkeletonToggles project_view_toggles(const ConfVisuGroup& p_configurations,
                                         const t_TarvanoViewerProject& p_project);

enum class RuleLinesSource { None, ProjectCache, File };

// The lines of a measurement-rule file: from the project's rule cache when it holds that name, else
// from the file when it exists. (The sail-order library, which would come between the two,
// starts empty in this edition and so never holds one.)
RuleLinesSource find_measurement_rule_lines(const t_TarvanoViewerProject* p_project,
                                            const std::string& p_fileName, TStringList& pv_lines);

} // namespace tv
