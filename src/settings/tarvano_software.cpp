/*
 * Owns the settings record and the hooks that link the program's parts, in one shared object.
 * LoadSettings fills the record from a settings file, else from the registry copy, else with
 * defaults. SaveSettings writes it to the file and, when BackUpSettingsInRegistry is set, to the
 * registry too. Loading and resetting both note the registry root, under which
 * finalize_tarvano_software saves before it destroys the object. The unit getters read the record
 * at each call, so they follow a load or reset at once. A hook that is not set makes its method do
 * nothing or return a neutral answer.
 */
#include "settings/tarvano_software.h"

#include "foundation/files.h"
#include "foundation/listes.h"
#include "foundation/numeric.h"
#include "foundation/text_helpers.h"
#include "platform/exceptions.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/secrets.h"
#include "platform/string_list.h"
#include "settings/config_secrets.h"
#include "settings/ini_store.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <stdlib.h>
#include <unistd.h>

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSettingsFileName = "cnfViewer.xml";
constexpr const char* kSettingsFolderName = "TarvanoViewer";

// Rethrows the stored exception to reach its text. The pointer must not be null, so callers pass
// std::current_exception() from inside a catch block.
std::string error_text(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Copies a file; a failure only means that no copy is kept.
bool copy_quietly(const std::string& source, const std::string& target, bool replace) {
    std::error_code ec;
    auto options = replace ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    // With replace false, an existing target stays as it is and the result is false, because
    // copy_file reports false when it copied nothing.
    return fs::copy_file(source, target, options, ec) && !ec;
}

bool is_file(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // file, like an empty one.
    return !path.empty() && fs::is_regular_file(path, ec);
}

} // namespace

t_TarvanoSoftware::t_TarvanoSoftware()
    : f_settings(std::make_unique<t_configTarv2004>()),
      f_clock([] { return std::chrono::system_clock::now(); }) {}

t_TarvanoSoftware::~t_TarvanoSoftware() = default;

// ---- settings -------------------------------------------------------------------------------

std::string t_TarvanoSoftware::SettingsFileName() const {
    return join_path(join_path(config_home_folder(), kSettingsFolderName), kSettingsFileName);
}

// Empty when the documents folder is unknown. Callers rely on that: is_file refuses an empty path,
// and blank_secrets_in_clear skips it when it gathers folders.
std::string t_TarvanoSoftware::FormerSettingsFileName() const {
    std::string documents;
    if (!special_folder_path(CSIDL_PERSONAL, documents) || documents.empty())
        return {};
    return join_path(join_path(documents, kSettingsFolderName), kSettingsFileName);
}

// Puts the backup beside the settings file, dated in local time from f_clock: "cnfViewer.xml" with
// "%Y-%m" gives "cnfViewer YYYY-MM.xmlbak". The extension matters, since blank_secrets_in_clear
// finds the backups by it.
std::string t_TarvanoSoftware::BackupName(const std::string& settings_file, const char* date_pattern) const {
    std::time_t now = std::chrono::system_clock::to_time_t(f_clock());
    std::tm local{};
    localtime_r(&now, &local);
    char date[64] = {};
    std::strftime(date, sizeof date, date_pattern, &local);
    fs::path file(settings_file);
    return (file.parent_path() / (file.stem().string() + " " + date + ".xmlbak")).string();
}

void t_TarvanoSoftware::LoadSettings(const std::string& root) {
    // The file of an earlier version, in the documents folder, serves until the first save
    // writes the new one.
    std::string candidate = SettingsFileName();
    if (!is_file(candidate))
        candidate = FormerSettingsFileName();
    // Last choice: a settings file beside the executable. It may be missing as well, and then the
    // load goes straight to the registry copy.
    if (!is_file(candidate))
        candidate = join_path(executable_folder(), kSettingsFileName);

    bool loaded = false;
    bool damaged = false;
    std::string damage_reason;
    std::string damaged_copy;
    if (is_file(candidate)) {
        // The first start of each month keeps the settings as they were before it.
        std::string monthly = BackupName(candidate, "%Y-%m");
        std::error_code ec;
        // One copy per month: once the month's file exists, later starts leave it alone. This runs
        // before the load, so a file that then proves damaged has been copied too.
        if (!fs::exists(monthly, ec))
            copy_quietly(candidate, monthly, false);
        try {
            f_settings->LoadConfigTarv2004(root, true, candidate, f_IsTarvanoViewer);
            loaded = true;
        } catch (...) {
            damaged = true;
            damage_reason = error_text(std::current_exception());
            // The name goes down to the second, so copies of files damaged at different times stay
            // side by side. The copy is made now because the next save may write over the damaged
            // file. An empty name afterwards means that no copy was kept, and the message says so.
            damaged_copy = BackupName(candidate, "%Y-%m-%d %H-%M-%S");
            if (!copy_quietly(candidate, damaged_copy, true))
                damaged_copy.clear();
        }
    }

    // Reached without a usable file. The second argument of LoadConfigTarv2004 picks the source:
    // false reads the registry, true an XML file. With no file at all and a readable registry,
    // nothing is reported; after a damaged file, the user is told that the registry copy was used;
    // when the registry fails too, one message gives both reasons.
    if (!loaded) {
        std::string file_part;
        if (damaged) {
            file_part = format_message("The settings file \"%s\" could not be read (%s).",
                                       {candidate, damage_reason});
            file_part += damaged_copy.empty()
                             ? " No copy of it could be kept."
                             : format_message(" A copy of it was kept as \"%s\".", {damaged_copy});
        }
        try {
            f_settings->LoadConfigTarv2004(root, false, "", f_IsTarvanoViewer);
            if (damaged)
                MessageDlg(file_part + " The settings were restored from the copy kept in the registry.",
                           mtWarning, {mbOK});
        } catch (...) {
            std::string reason = error_text(std::current_exception());
            // A registry copy that does not read either must not keep the program from starting.
            *f_settings = t_configTarv2004();
            try {
                f_settings->LoadConfigTarv2004(root, true, "", f_IsTarvanoViewer);
            } catch (const std::exception& e) {
                // Reading an empty document only gives defaults; whatever failed, the record
                // keeps what it got and the program still starts.
                Log(format_message("The default settings could not all be read: %s", {e.what()}));
            }
            std::string registry_part = format_message(
                "The copy of the settings kept in the registry could not be read (%s).", {reason});
            MessageDlg((file_part.empty() ? "" : file_part + " ") + registry_part +
                           " The program starts with the default settings.",
                       mtWarning, {mbOK});
        }
    }

    // The candidate is passed on even if it did not load or does not exist; its folder is still
    // searched for backups.
    if (f_settings->GetSecretsFoundInClear())
        blank_secrets_in_clear(root, candidate);

    // ExportPath is not kept from an earlier state: it starts from ExportedFilesPath after each
    // load, as it does after ResetSettings.
    f_settings->f_config.Paths.ExportPath = f_settings->f_config.Paths.ExportedFilesPath;
    f_registryRoot = root;
}

// Goes through the files one by one and then the registry, so that a failure in one place does not
// stop the others. Failures are gathered and shown in a single message at the end.
void t_TarvanoSoftware::blank_secrets_in_clear(const std::string& root,
                                               const std::string& loaded_file) const {
    // The loaded file, and every backup beside it or beside the settings file, new or former.
    std::vector<std::string> files;
    if (is_file(loaded_file))
        files.push_back(loaded_file);
    // A set, because the loaded file usually lies in one of the two settings folders, and each
    // folder must be searched once.
    std::set<std::string> folders;
    for (const auto& file : {loaded_file, SettingsFileName(), FormerSettingsFileName()})
        if (!file.empty())
            folders.insert(fs::path(file).parent_path().string());
    for (const auto& folder : folders) {
        std::error_code ec;
        // A folder that is missing or cannot be listed sets ec and ends the loop without throwing.
        for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
            if (entry->path().extension() == ".xmlbak" && is_file(entry->path().string()))
                files.push_back(entry->path().string());
    }

    std::string failures;
    for (const auto& file : files) {
        t_LmvXMLIniFile store(file);
        try {
            store.LoadData();
        } catch (const std::exception& e) {
            // A copy that does not load holds nothing this program could read back.
            Log(format_message("The settings copy \"%s\" was not searched for passwords in clear: %s",
                               {file, e.what()}));
            continue;
        }
        try {
            // A file is written back only when blank_config_secrets returns true, so the others
            // keep their content and time stamp.
            if (blank_config_secrets(store, root))
                store.SaveData();
        } catch (...) {
            failures += "\n" + file + ": " + error_text(std::current_exception());
        }
    }
    // The registry copy, whether or not the settings are backed up there.
    try {
        // The braces matter: with parentheses this line would declare a function. If blanking
        // throws, the store is destroyed without EndUpdate, which drops the changes held and
        // leaves the registry as it was.
        t_LmvRegistryIniFile registry{std::string()};
        registry.BeginUpdate();
        blank_config_secrets(registry, root);
        registry.EndUpdate();
    } catch (...) {
        failures += "\nregistry: " + error_text(std::current_exception());
    }
    if (!failures.empty())
        MessageDlg(
            "A password stored in clear was moved to the secret store, but it could not be removed from:" +
                failures,
            mtWarning, {mbOK});
}

// Saves to the registry, if enabled, and then to the file. No failure leaves this method as an
// exception from either step: the reasons are joined with "; " and handed to ReportSaveFailure.
void t_TarvanoSoftware::SaveSettings(const std::string& root) {
    std::string failures;
    auto note_failure = [&failures](const std::string& text) {
        if (!failures.empty())
            failures += "; ";
        failures += text;
    };

    // The registry copy and the file are written independently: one failing must not cost the
    // other.
    if (f_settings->f_config.Misc.BackUpSettingsInRegistry) {
        try {
            f_settings->SaveConfigTarv2004(root, false, "");
        } catch (...) {
            note_failure(error_text(std::current_exception()));
        }
    }

    std::string file = SettingsFileName();
    std::string temp;
    try {
        if (file.empty())
            throw Exception("the documents folder is unknown");
        fs::path folder = fs::path(file).parent_path();
        std::error_code ec;
        // An existing folder is no error here; ec is set only when the folder cannot be made.
        fs::create_directories(folder, ec);
        if (ec)
            throw Exception(
                format_message("Cannot create the folder \"%s\". %s", {folder.string(), ec.message()}));

        // The settings are written into a private temporary file beside the target and renamed
        // over it: a crash while saving never leaves a half-written file, and the file may hold
        // account details, so only the user may read it.
        std::string pattern = (folder / ".cnfViewer-XXXXXX.xml").string();
        // mkstemps replaces the six X in place, so pattern then holds the real name. The 4 is the
        // length of the ".xml" suffix after them and must change with it.
        int fd = mkstemps(pattern.data(), 4);
        if (fd < 0)
            throw EFOpenError::CannotCreate(pattern, std::strerror(errno));
        ::close(fd);
        // Set only once the file exists, and before the write that may throw, so that the cleanup
        // below knows there is a file to remove.
        temp = pattern;
        f_settings->SaveConfigTarv2004(root, true, temp);
        // Comes before the rename, so that the file takes its final name with its mode already
        // set.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        // Both names are in the same folder, hence on one file system, which lets the rename
        // replace the old file in a single step.
        fs::rename(temp, file, ec);
        if (ec)
            throw EFOpenError::CannotCreate(file, ec.message());
        // The temporary name no longer exists; clearing it skips the cleanup.
        temp.clear();
    } catch (...) {
        note_failure(error_text(std::current_exception()));
    }
    if (!temp.empty()) {
        std::error_code ec;
        fs::remove(temp, ec);
    }

    if (!failures.empty())
        ReportSaveFailure(failures);
}

// Shows the first failure only; later ones return silently. The flag is set before the dialog
// opens, so a save that fails while it is on screen does not open a second one.
void t_TarvanoSoftware::ReportSaveFailure(const std::string& reason) {
    if (f_saveFailureReported)
        return;
    f_saveFailureReported = true;
    MessageDlg(format_message("The settings could not be saved: %s", {reason}), mtWarning, {mbOK});
}

// The key comes from the secret store, not from the settings record. It is -1 when the entry is
// missing or is not entirely a decimal 64-bit number: "42" gives 42, while "42x" and an empty text
// give -1.
int64_t t_TarvanoSoftware::GetUserKey() const {
    const std::optional<std::string> text = current_secret_store().Lookup("MorvelConnection/UserKey");
    if (!text)
        return -1;
    int64_t key = -1;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, key);
    return error == std::errc() && stop == end ? key : -1;
}

// Returns the stored number, or makes one when the text is not exactly 16 hexadecimal digits. A
// new number is put in the record only, so it lasts beyond this run once SaveSettings has written
// it.
uint64_t t_TarvanoSoftware::GetInstallationNumber() {
    std::string& stored = f_settings->f_config.Misc.InstallationNumber;
    const bool valid =
        stored.size() == 16 && stored.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
    // The check above keeps stoull from throwing: 16 hexadecimal digits fit exactly in 64 bits.
    if (valid)
        return std::stoull(stored, nullptr, 16);
    const uint64_t number = random_uint64();
    char text[17] = {};
    // Padding with zeros keeps the text valid at the next call: 0xAB is stored as
    // "00000000000000AB". The buffer has room for 16 digits and the final zero.
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(number));
    stored = text;
    return number;
}

// Changes the record in memory; the settings file and the registry keep their old values until the
// next SaveSettings.
void t_TarvanoSoftware::ResetSettings(const std::string& root) {
    try {
        // An XML store without a file holds nothing, so every value takes its default.
        f_settings->LoadConfigTarv2004(root, true, "", f_IsTarvanoViewer);
    } catch (const std::exception& e) {
        // Only defaults are read here; a failure leaves what was reset so far.
        Log(format_message("The settings could not all be reset: %s", {e.what()}));
    }
    f_settings->f_config.Paths.ExportPath = f_settings->f_config.Paths.ExportedFilesPath;
    f_registryRoot = root;
}

// ---- units and digits -----------------------------------------------------------------------

t_Unite t_TarvanoSoftware::GetUnitSmall() const {
    return f_settings->f_config.Units.Small;
}
t_Unite t_TarvanoSoftware::GetUnitLarge() const {
    return f_settings->f_config.Units.Large;
}
t_Unite t_TarvanoSoftware::GetUnitAngle() const {
    return f_settings->f_config.Units.Angle;
}
t_Unite t_TarvanoSoftware::GetUnitMassSmall() const {
    return f_settings->f_config.Units.MassSmall;
}
t_Unite t_TarvanoSoftware::GetUnitMassLarge() const {
    return f_settings->f_config.Units.MassLarge;
}
int32_t t_TarvanoSoftware::GetDigitsSmall() const {
    return f_settings->f_config.Units.DigitsSmall;
}
int32_t t_TarvanoSoftware::GetDigitsLarge() const {
    return f_settings->f_config.Units.DigitsLarge;
}
int32_t t_TarvanoSoftware::GetDigitsAngle() const {
    return f_settings->f_config.Units.DigitsAngle;
}
int32_t t_TarvanoSoftware::GetDigitsMassSmall() const {
    return f_settings->f_config.Units.DigitsMassSmall;
}
int32_t t_TarvanoSoftware::GetDigitsMassLarge() const {
    return f_settings->f_config.Units.DigitsMassLarge;
}

// Areas use the length unit, and angles have one unit whatever large says. A kind not listed has
// no unit. GetDigitsForMeasureType picks by the same cases, so a kind added here belongs there
// too.
t_Unite t_TarvanoSoftware::GetUnitForMeasureType(t_TypeMesure kind, bool large) const {
    switch (kind) {
    case TM_LONGUEUR:
    case TM_SURFACE:
        return large ? GetUnitLarge() : GetUnitSmall();
    case TM_ANGLE:
        return GetUnitAngle();
    case TM_MASS:
        return large ? GetUnitMassLarge() : GetUnitMassSmall();
    default:
        return TU_NOUNIT;
    }
}

int32_t t_TarvanoSoftware::GetDigitsForMeasureType(t_TypeMesure kind, bool large) const {
    switch (kind) {
    case TM_LONGUEUR:
    case TM_SURFACE:
        return large ? GetDigitsLarge() : GetDigitsSmall();
    case TM_ANGLE:
        return GetDigitsAngle();
    case TM_MASS:
        return large ? GetDigitsMassLarge() : GetDigitsMassSmall();
    default:
        // Two digits for a kind that has no setting of its own.
        return 2;
    }
}

// ---- hooks ----------------------------------------------------------------------------------

void t_TarvanoSoftware::ShowStatusMessage(const std::string& text) {
    if (OnStatusMessage)
        OnStatusMessage(text);
}

// Note the order: y comes before x, here and in NotifyElementsPicked, and the hooks receive them
// in that order.
void t_TarvanoSoftware::NotifyElementPicked(const std::string& ident, const std::string& genre,
                                            const std::string& caption, bool flag, int32_t y, int32_t x,
                                            t_element3D& element) {
    if (OnElementPicked)
        OnElementPicked(ident, genre, caption, flag, y, x, element);
}

void t_TarvanoSoftware::NotifyElementsPicked(const TStringList& idents, const TStringList& genres, bool flag,
                                             int32_t y, int32_t x, t_liste_elements_3d& elements) {
    if (OnElementsPicked)
        OnElementsPicked(idents, genres, flag, y, x, elements);
}

bool t_TarvanoSoftware::IsElementSelectable(const std::string& ident) {
    // Without a hook, every element can be selected.
    return OnIsElementSelectable ? OnIsElementSelectable(ident) : true;
}

// The message is passed by reference, so what the hook changes in it reaches the caller. The key
// of ForwardKeyPress works the same way.
void t_TarvanoSoftware::ForwardMessage(TMessage& message) {
    if (OnWindowMessage)
        OnWindowMessage(message);
}

// Null when no hook is set, so callers must check the result; the same holds for GetCurrentSail
// and GetCurrentBoat.
t_gaugeParameters* t_TarvanoSoftware::GetCurrentGaugeParameters() {
    return OnGetGaugeParameters ? OnGetGaugeParameters() : nullptr;
}

t_VoileSk* t_TarvanoSoftware::GetCurrentSail() {
    return OnGetCurrentSail ? OnGetCurrentSail() : nullptr;
}

t_bateau* t_TarvanoSoftware::GetCurrentBoat() {
    return OnGetCurrentBoat ? OnGetCurrentBoat() : nullptr;
}

void t_TarvanoSoftware::ForwardKeyPress(void* sender, char16_t& key) {
    if (OnKeyPress3D)
        OnKeyPress3D(sender, key);
}

void t_TarvanoSoftware::NotifySettingsChanged() {
    if (OnSettingsChanged)
        OnSettingsChanged();
}

void t_TarvanoSoftware::RequestRedraw(int32_t value) {
    if (OnRedrawRequest)
        OnRedrawRequest(value);
}

void t_TarvanoSoftware::NotifyViewActivated(void* view) {
    if (OnViewActivated)
        OnViewActivated(view);
}

void t_TarvanoSoftware::NotifyViewMouseUp(void* sender) {
    if (OnViewMouseUp)
        OnViewMouseUp(sender);
}

// ---- the one instance -----------------------------------------------------------------------

namespace {

// The object, made on first use by whichever thread asks first. Readers that find it made take the
// published pointer without locking; making and finalising hold the lock.
struct InstanceSlot {
    std::mutex lock;
    std::unique_ptr<t_TarvanoSoftware> object;
    std::atomic<t_TarvanoSoftware*> published{nullptr};
};

InstanceSlot& instance_slot() {
    // A local static is built once even when several threads arrive together. An object still held
    // at program exit is destroyed with the slot but not saved; only finalize_tarvano_software
    // saves.
    static InstanceSlot slot;
    return slot;
}

} // namespace

t_TarvanoSoftware& tarvano_software() {
    InstanceSlot& slot = instance_slot();
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished object.
    if (t_TarvanoSoftware* made = slot.published.load(std::memory_order_acquire))
        return *made;
    const std::lock_guard<std::mutex> guard(slot.lock);
    // Tested again under the lock, since another thread may have made the object while this one
    // waited. The constructor runs with the lock held and must not call tarvano_software(),
    // because std::mutex is not recursive.
    if (!slot.object) {
        // Every number text of the program, the settings included, uses "." and no grouping.
        set_decimal_separator('.');
        set_thousand_separator('\0');
        slot.object = std::make_unique<t_TarvanoSoftware>();
        slot.published.store(slot.object.get(), std::memory_order_release);
    }
    return *slot.object;
}

// Saves and destroys the object. References obtained earlier are invalid afterwards, so other
// threads must have stopped using them. A second call finds no object and returns; a later
// tarvano_software() makes a new one with fresh settings.
void finalize_tarvano_software() {
    InstanceSlot& slot = instance_slot();
    const std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.object)
        return;
    slot.published.store(nullptr, std::memory_order_release);
    // With an empty root nothing is saved, so an object whose settings were never loaded does not
    // write its defaults over the user's file.
    if (!slot.object->GetRegistryRoot().empty())
        slot.object->SaveSettings(slot.object->GetRegistryRoot());
    slot.object.reset();
}

} // namespace tv
