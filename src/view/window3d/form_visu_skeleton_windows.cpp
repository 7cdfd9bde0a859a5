/*
 * Holds one slot per secondary window and a single list of the windows made so far. A getter
 * passes its slot to get_or_make, which fills an empty slot and registers the window through keep.
 * From then on the list owns the window, and destroy_secondary_windows deletes it after clearing
 * the slot; deleting it elsewhere would free it twice.
 */
#include "view/window3d/form_visu_skeleton_windows.h"

#include "view/windows/form_import_html.h"
#include "view/windows/form_import_picture.h"
#include "view/windows/form_sail_chart.h"
#include "view/windows/form_show_hide_string_scripts.h"

#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

struct KeptSecondaryWindow {
    QWidget* window;
    std::function<void()> forget;
};

std::vector<KeptSecondaryWindow>& kept_secondary_windows() {
    // A static inside the function is built on first use, so keep works however early it is
    // called.
    static std::vector<KeptSecondaryWindow> windows;
    return windows;
}

TFormSailChart* g_formSailChart = nullptr;
TFormShowHideStringScripts* g_formShowHideStringScripts = nullptr;
TFormImportPicture* g_formImportPicture = nullptr;
TFormImportHTML* g_formImportHTML = nullptr;

} // namespace

void secondary_windows::keep(QWidget* p_window, std::function<void()> p_forget) {
    kept_secondary_windows().push_back({p_window, std::move(p_forget)});
}

void destroy_secondary_windows() {
    std::vector<KeptSecondaryWindow>& windows = kept_secondary_windows();
    while (!windows.empty()) {
        // The entry leaves the list before its window is deleted, so a window registered meanwhile
        // does not disturb it and is freed by a later pass.
        KeptSecondaryWindow last = std::move(windows.back());
        windows.pop_back();
        // The slot is cleared first, so that nothing reaches the window while it goes.
        if (last.forget)
            last.forget();
        delete last.window;
    }
}

TFormSailChart* GetFormSailChart() {
    return secondary_windows::get_or_make(g_formSailChart);
}

TFormShowHideStringScripts* GetFormShowHideStringScripts() {
    return secondary_windows::get_or_make(g_formShowHideStringScripts);
}

TFormImportPicture* GetFormImportPicture() {
    return secondary_windows::get_or_make(g_formImportPicture);
}

TFormImportHTML* GetFormImportHTML() {
    return secondary_windows::get_or_make(g_formImportHTML);
}

TFormShowHideStringScripts* ExistingFormShowHideStringScripts() {
    return g_formShowHideStringScripts;
}

} // namespace tv
