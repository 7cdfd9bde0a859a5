/*
 * Sends script messages to the innermost reporter open on the calling thread, found through a
 * thread-local pointer, or straight to a notice when none is open.
 */
#include "script_operations/script_messages.h"

#include "platform/notifier.h"
#include "zones/arbre_zones.h"

namespace tv {

namespace {
// The reporter of the rebuild in progress on this thread, none outside a rebuild.
thread_local ScriptMessages* current_script_messages = nullptr;
} // namespace

void ScriptMessages::Report(const std::string& p_text) {
    // The whole text is the key, so the same message with another zone's identifiers still gets
    // its own notice.
    if (f_shown.insert(p_text).second)
        Notice(p_text);
    else
        Log(p_text);
}

ScopedScriptMessages::ScopedScriptMessages() : f_previous(current_script_messages) {
    current_script_messages = &f_messages;
}

ScopedScriptMessages::~ScopedScriptMessages() {
    // Scopes must close in reverse order of opening, on their own thread, or this pointer would
    // outlive its reporter.
    current_script_messages = f_previous;
}

bool ScriptMessagesReporterOpen() {
    return current_script_messages != nullptr;
}

void ReportScriptMessage(const std::string& p_text) {
    if (current_script_messages != nullptr)
        current_script_messages->Report(p_text);
    else
        Notice(p_text);
}

void ReportScriptZoneMessage(t_arbre_zones& p_zone, const std::string& p_message) {
    ReportScriptMessage(p_message + p_zone.GetidentificateurZone() + " / " +
                        p_zone.GetidentificateurZoneGlobal());
}

} // namespace tv
