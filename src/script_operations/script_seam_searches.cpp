/*
 * Keeps one program-wide table of seam searches in a function-local static, built empty on first
 * use and replaced whole by each install.
 */
#include "script_operations/script_seam_searches.h"

#include <utility>

namespace tv {

namespace {
ScriptSeamSearches& installed_seam_searches() {
    static ScriptSeamSearches searches;
    return searches;
}
} // namespace

void SetScriptSeamSearches(ScriptSeamSearches p_searches) {
    installed_seam_searches() = std::move(p_searches);
}

const ScriptSeamSearches& GetScriptSeamSearches() {
    return installed_seam_searches();
}

} // namespace tv
