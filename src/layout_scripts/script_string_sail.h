// The string-sail (fibre) scripts of a zone: each lays one group of fibre passes or tapes over
// the zone. The zone owns its list; the script model and its stream fill these classes.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_ScriptStringSail {
public:
    // The passes belong to the patches: a fibres-plan zone without straps then has one panel.
    bool f_PlotOnPatches = false;
};

// The scripts of a zone, owned, in order.
class t_liste_ScriptStringSail {
public:
    int32_t GetCount() const { return f_scripts.GetCount(); }
    // The script at the index, still the list's; EListError outside the list.
    t_ScriptStringSail* get_ScriptStringSail(int32_t p_indice) const { return f_scripts.Items(p_indice); }
    // Appends the script and owns it.
    void ajouter(std::unique_ptr<t_ScriptStringSail> p_script) { f_scripts.Add(std::move(p_script)); }
    // Frees every script, from the last.
    void vider() { f_scripts.Clear(); }

private:
    TOwnedList<t_ScriptStringSail> f_scripts;
};

} // namespace tv
