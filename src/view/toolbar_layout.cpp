/*
 * Keeps a main window's toolbar state as Base64 text in one string value of the current user's
 * registry, since Qt's state is binary. Saving and restoring build the same key from the record
 * name, so a renamed record no longer finds its old layout. Exceptions derived from std::exception
 * are logged, not passed on.
 */
#include "view/toolbar_layout.h"

#include "platform/notifier.h"
#include "platform/registry.h"
#include "settings/tarvano_software.h"

#include <QByteArray>
#include <QMainWindow>

#include <exception>

namespace tv {

namespace {
constexpr const char* kStateValue = "State";
}

std::string toolbar_layout_key(const std::string& p_recordName) {
    return tarvano_software().GetRegistryRoot() + "Windows\\" + p_recordName + "\\ToolbarsX";
}

bool restore_toolbar_layout(QMainWindow& p_window, const std::string& p_recordName) {
    try {
        Registry registry(Registry::CurrentUserFile());
        const auto value = registry.ReadValue(toolbar_layout_key(p_recordName), kStateValue);
        if (!value || value->type != RegistryValueType::String)
            return false;
        // Qt matches the saved state to toolbars by object name, so they must exist and be named
        // before this runs.
        const QByteArray state = QByteArray::fromBase64(QByteArray::fromStdString(value->text));
        return p_window.restoreState(state);
    } catch (const std::exception& e) {
        Log(std::string("Toolbar layout not restored: ") + e.what());
        return false;
    }
}

void save_toolbar_layout(const QMainWindow& p_window, const std::string& p_recordName) {
    try {
        Registry registry(Registry::CurrentUserFile());
        const std::string key = toolbar_layout_key(p_recordName);
        registry.CreateKey(key);
        registry.WriteString(key, kStateValue, p_window.saveState().toBase64().toStdString());
    } catch (const std::exception& e) {
        Log(std::string("Toolbar layout not stored: ") + e.what());
    }
}

} // namespace tv
