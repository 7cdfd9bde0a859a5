// The application object: the one object every window can reach. It owns the settings for the
// whole run, finds, loads and saves the settings file, answers which unit and how many digits
// to show for each kind of measure, and carries the hooks through which views call back into
// the main window without knowing it.
#pragma once

#include "foundation/units.h"
#include "settings/config_record.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tv {

class TStringList;
class t_liste_indice;
class t_element3D;
class t_liste_elements_3d;
class t_VoileSk;
class t_bateau;
class t_gaugeParameters;

// A message of the windowing system handed on to the main window.
struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// The message through which a window hands files dropped on it to the main window: LParam points
// to the std::vector<std::string> of their local paths, in drop order, for the time of the call.
inline constexpr uint32_t kMessageDropFiles = 0x0233;

class t_TarvanoSoftware {
public:
    // Gives the date and time that name the backup copies of the settings file.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Hooks; each is unset until the main window installs it.
    std::function<void(const std::string& text)> OnStatusMessage;
    std::function<void(const std::string& ident, const std::string& genre, const std::string& caption,
                       bool flag, int32_t y, int32_t x, t_element3D& element)>
        OnElementPicked;
    // The sender is the 3D view window whose viewer was clicked.
    std::function<void(void* sender)> OnViewMouseUp;
    std::function<void(const TStringList& idents, const TStringList& genres, bool flag, int32_t y, int32_t x,
                       t_liste_elements_3d& elements)>
        OnElementsPicked;
    std::function<void(TMessage& message)> OnWindowMessage;
    std::function<t_VoileSk*()> OnGetCurrentSail;
    std::function<t_bateau*()> OnGetCurrentBoat;
    std::function<t_gaugeParameters*()> OnGetGaugeParameters;
    // The sender is the window object of the user interface layer; the key may be changed.
    std::function<void(void* sender, char16_t& key)> OnKeyPress3D;
    std::function<void()> OnSettingsChanged;
    std::function<bool(const std::string& ident)> OnIsElementSelectable;
    std::function<void(int32_t value)> OnRedrawRequest;
    std::function<void(void* view)> OnViewActivated;

    // Empty settings, no hooks, not marked as the viewer.
    t_TarvanoSoftware();
    ~t_TarvanoSoftware();
    t_TarvanoSoftware(const t_TarvanoSoftware&) = delete;
    t_TarvanoSoftware& operator=(const t_TarvanoSoftware&) = delete;

    // ---- settings ----

    // Loads "TarvanoViewer/cnfViewer.xml" of the configuration folder, else the one an earlier
    // version left in the documents folder, else "cnfViewer.xml" beside the executable, keeping a monthly
    // backup copy first; a file that does not load is kept as a dated copy and the registry copy is loaded
    // instead (the user is told), and when that fails too the defaults are used. root is the registry root
    // key path, ending with '\'.
    void LoadSettings(const std::string& root);
    // Writes the registry copy when Misc.BackUpSettingsInRegistry is set, then the configuration
    // folder's settings file, creating its folder. A failure does not stop the program; the user
    // is told once per run that the settings could not be saved, and why.
    void SaveSettings(const std::string& root);
    // Every setting back to its default; written at the next save.
    void ResetSettings(const std::string& root);

    t_configTarv2004& GetSettings() { return *f_settings; }
    const t_configTarv2004& GetSettings() const { return *f_settings; }
    const std::string& GetRegistryRoot() const { return f_registryRoot; }
    bool GetIsTarvanoViewer() const { return f_IsTarvanoViewer; }
    void SetIsTarvanoViewer(bool value) { f_IsTarvanoViewer = value; }

    // The installation's identification number: drawn from the kernel's random source the first
    // time it is asked for and kept in the settings (Misc.InstallationNumber, 16 hexadecimal
    // digits), so every later run that loads them gives the same one.
    uint64_t GetInstallationNumber();
    // The user's key of the order web service: the whole number kept in the secret store under
    // "MorvelConnection/UserKey", else -1. It is never written to the settings or a log.
    int64_t GetUserKey() const;

    // Replaces the clock (tests fix the date of the backup copies).
    void SetClock(Clock clock) { f_clock = std::move(clock); }

    // ---- units and digits ----

    t_Unite GetUnitSmall() const;
    t_Unite GetUnitLarge() const;
    t_Unite GetUnitAngle() const;
    t_Unite GetUnitMassSmall() const;
    t_Unite GetUnitMassLarge() const;
    int32_t GetDigitsSmall() const;
    int32_t GetDigitsLarge() const;
    int32_t GetDigitsAngle() const;
    int32_t GetDigitsMassSmall() const;
    int32_t GetDigitsMassLarge() const;
    // Lengths and areas use the length units, angles the angle unit, masses the mass units;
    // any other kind is shown without unit and with 2 digits.
    t_Unite GetUnitForMeasureType(t_TypeMesure kind, bool large) const;
    int32_t GetDigitsForMeasureType(t_TypeMesure kind, bool large) const;

    // ---- hooks: each does what its hook does, or the stated default without one ----

    void ShowStatusMessage(const std::string& text);
    void NotifyElementPicked(const std::string& ident, const std::string& genre, const std::string& caption,
                             bool flag, int32_t y, int32_t x, t_element3D& element);
    void NotifyElementsPicked(const TStringList& idents, const TStringList& genres, bool flag, int32_t y,
                              int32_t x, t_liste_elements_3d& elements);
    // True without a hook.
    bool IsElementSelectable(const std::string& ident);
    void ForwardMessage(TMessage& message);
    // Null without a hook.
    t_gaugeParameters* GetCurrentGaugeParameters();
    t_VoileSk* GetCurrentSail();
    // Boat 0 of the current project; null without a hook or a project.
    t_bateau* GetCurrentBoat();
    void ForwardKeyPress(void* sender, char16_t& key);
    void NotifySettingsChanged();
    void RequestRedraw(int32_t value);
    void NotifyViewActivated(void* view);
    void NotifyViewMouseUp(void* sender);

    // The catalogue of the variables the spreadsheet export knows: names, each with a category
    // and an identifier within it, built once on first use (export_catalogue.cpp).
    void AddExportVariable(const std::string& name, int32_t category, int32_t identifier);
    void BuildExportVariableCatalogue();
    // The 12 category names, index = category number (builds the catalogue first).
    const TStringList& GetExportVariableCategories();
    // The number of variables (builds the catalogue first).
    int32_t GetExportVariableCount();
    // By catalogue index: -1, -1 and an empty name for an index out of range or before the
    // catalogue is built.
    int32_t GetExportVariableCategory(int32_t index) const;
    std::string GetExportVariableName(int32_t index) const;
    int32_t GetExportVariableId(int32_t index) const;

private:
    // The settings file of the configuration folder, whether it exists or not.
    std::string SettingsFileName() const;
    // Where earlier versions kept it, in the documents folder; empty when that folder is unknown.
    std::string FormerSettingsFileName() const;
    // Tells the user once per run that saving failed.
    void ReportSaveFailure(const std::string& reason);
    // After a load that moved passwords stored in clear into the secret store: writes them
    // empty in the loaded file, in the .xmlbak copies beside it that load, and in the registry
    // copy.
    void blank_secrets_in_clear(const std::string& root, const std::string& loaded_file) const;
    std::string BackupName(const std::string& settings_file, const char* date_pattern) const;

    std::unique_ptr<t_configTarv2004> f_settings;
    std::string f_registryRoot;
    bool f_IsTarvanoViewer = false;
    Clock f_clock;
    bool f_saveFailureReported = false;
    std::unique_ptr<TStringList> f_exportVariableCategories;
    std::unique_ptr<TStringList> f_exportVariableNames;
    std::unique_ptr<t_liste_indice> f_exportVariableCategory;
    std::unique_ptr<t_liste_indice> f_exportVariableId;
};

// The one application object, created (with the number format fixed) on first use; any thread
// may be the first. What it holds is the user-interface thread's: other threads are handed the
// values they need (the cipher keys, for one) rather than reading them here.
t_TarvanoSoftware& tarvano_software();
// The end of the program, after the windows and every other thread: saves the settings when they
// were loaded or reset, then frees the object. A later tarvano_software() starts a new one.
void finalize_tarvano_software();

} // namespace tv
