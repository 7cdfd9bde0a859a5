// The panel-export configurations: the list that the settings window edits, and the writer of
// panel-export settings files.
#pragma once

#include "foundation/listes.h"
#include "settings/config_record.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// Panel-export records owned one by one, as the settings window edits them.
class t_listeConfigPanelExport : public TOwnedList<t_configPanelExport> {
public:
    // A copy of the record at the index; an index out of range raises the list's error.
    t_configPanelExport get_ConfigPanelExport(int32_t p_indice) const { return *Items(p_indice); }
    // Frees the record at the index and removes its entry.
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    // Frees every record, from the last.
    void vider() { Clear(); }
};

// Writes the records, in array order, as the named panel-export configurations of a new
// settings file (replacing the file); returns 1. Records whose names cannot name a section are
// left out and reported.
int32_t SavePanelExportConfigsToFile(const std::string& p_fileName,
                                     const std::vector<t_configPanelExport>& p_configs);

// Gives the layer numbers a record leaves unset (negative) the values of its file format.
void fill_panel_export_layers(t_configPanelExport& config);

} // namespace tv
