// The secondary windows of the 3D view: each is made on the first call of its getter, kept and
// returned by every later call, and lives until destroy_secondary_windows(), which the shell (and
// tests) call before the application ends; each window stores its placement record then.
#pragma once

#include <functional>

class QWidget;

namespace tv {

class TFormImportHTML;
class TFormImportPicture;
class TFormSailChart;
class TFormShowHideStringScripts;

TFormSailChart* GetFormSailChart();
TFormShowHideStringScripts* GetFormShowHideStringScripts();
TFormImportPicture* GetFormImportPicture();
TFormImportHTML* GetFormImportHTML();

// The string-script window when it was made, else nil (it is not made for the asking).
TFormShowHideStringScripts* ExistingFormShowHideStringScripts();

// Frees every secondary window made so far, the last made first; the getters make new ones after.
void destroy_secondary_windows();

namespace secondary_windows {

// Keeps p_window until destroy_secondary_windows(), which frees it and then calls p_forget (the
// getter clears its slot there).
void keep(QWidget* p_window, std::function<void()> p_forget);

// The window in pv_slot, made and kept on the first call.
template <class TWindow> TWindow* get_or_make(TWindow*& pv_slot) {
    if (pv_slot == nullptr) {
        pv_slot = new TWindow();
        keep(pv_slot, [&pv_slot] { pv_slot = nullptr; });
    }
    return pv_slot;
}

} // namespace secondary_windows

} // namespace tv
