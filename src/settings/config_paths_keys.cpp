// Where the program finds and puts its files, how it sends mail, who the user is, and the
// connections and options of outside services and modules.
#include "foundation/files.h"
#include "platform/folders.h"
#include "settings/config_io.h"
#include "settings/config_key_macros.h"
#include "settings/config_secrets.h"
#include "settings/ini_store.h"
#include "settings/program_folders.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// Rows made by this macro default to an empty text, which stands for "not chosen":
// compute_path_defaults fills many of these fields once the rows are read. A row that needs
// another default chains it after the macro, as FSITools and DXFLogos do.
#define PATH(Section, Name, Field) str_key(Section, Name, "", TV_CONFIG_FIELD(Paths.Field))

// The folder of a file: everything up to its last path delimiter, that delimiter included;
// empty when there is none.
std::string folder_of(std::string_view file) {
    // Both delimiters count, because a stored path may come from another system: "a\b/c.csv" gives
    // "a\b/" and "c.csv" gives an empty text.
    size_t last = file.find_last_of("/\\");
    return last == std::string_view::npos ? std::string() : std::string(file.substr(0, last + 1));
}

// Section and name together identify a stored value, so renaming either one loses what users have
// saved. MaterialsFile and ExportPath stand before the rows whose defaults are taken from them;
// keep that order when adding rows.
ConfigTable<t_configRecord> path_keys() {
    return {
        PATH("Editeur", "Quorsel2000", PanelEditor),
        PATH("Editeur", "Gorvantic", GorvanticFile),
        PATH("ConfigFiles", "Materials", MaterialsFile),
        PATH("ConfigFiles", "BattenLengths", BattenLengthsFile),
        PATH("ConfigFiles", "ProductionDetailsTemplates", ProductionDetailsTemplatesFile),
        PATH("WorkingFolders", "Open", LastOpenedFile),
        PATH("WorkingFolders", "Save", LastSavedFile),
        PATH("WorkingFolders", "OpenOrSave", LastOpenedOrSavedFile),
        PATH("WorkingFolders", "LastTNPickingFile", LastTNPickingFile),
        PATH("Folders", "MRules", MRulesPath),
        PATH("Folders", "ERules", ERulesPath),
        PATH("Folders", "Models", ModelsPath),
        PATH("Folders", "Projects", ProjectsPath),
        PATH("Folders", "Export", ExportPath),
        PATH("Folders", "GlobalLayout", GlobalLayoutPath),
        PATH("Folders", "BattensLayout", BattensLayoutPath),
        PATH("Folders", "SeamsLayout", SeamsLayoutPath),
        PATH("Folders", "PatchesLayout", PatchesLayoutPath),
        PATH("Folders", "ThreadsLayout", ThreadsLayoutPath),
        PATH("Folders", "DetailsLayout", DetailsLayoutPath),
        PATH("Folders", "ProductionDetailsLayout", ProductionDetailsLayoutPath),
        PATH("Folders", "RigGroups", RigGroupsPath),
        PATH("ConfigFiles", "Fibres", FibresFile),
        PATH("ConfigFiles", "StringerHeadFibresMix", StringerHeadFibresMixFile),
        PATH("OstravisInterface", "XMLFile", QVXMLFile),
        PATH("OstravisInterface", "PictureFile", QVPictureFile),
        PATH("Folders", "ExportedFiles", ExportedFilesPath),
        PATH("Folders", "TempFolder", TempFolder),
        bool_key("Folders", "DefaultExportPathIsProjectFolder", false,
                 TV_CONFIG_FIELD(Paths.DefaultExportPathIsProjectFolder)),
        PATH("Folders", "FSITools", FSIToolsFolder).DefaultSameAs(TV_CONFIG_FIELD(Paths.ExportPath)),
        PATH("Folders", "FSITemp", FSITempFolder),
        PATH("Folders", "DXFLogos", DXFLogosFolder)
            .DefaultComputed([](const ConfigRowContext<t_configRecord>& c) -> ConfigValue {
                // Works on the record as loaded so far: "/lib/Elements/Materials.csv" gives
                // "/lib/Elements/". The shipped materials file is filled in later, by
                // compute_path_defaults, so without a stored materials file this default is empty.
                return folder_of(c.target.Paths.MaterialsFile);
            }),
        PATH("ConfigFiles", "FSILibrary", FSILibraryFile),
        PATH("ConfigFiles", "Tapes", TapesFile),
        PATH("Folders", "HoralysPath", HoralysPath),
        PATH("ConfigFiles", "DefaultPanelExportSettings", DefaultPanelExportSettingsFile),
        PATH("ConfigFiles", "DefaultVariablesList", DefaultVariablesListFile),
    };
}

// A folder text with one trailing delimiter: a text ending in '\' (written on another system)
// keeps it, any other gets '/'.
std::string with_delimiter(std::string folder) {
    // An empty text stays empty: a delimiter would turn "no folder" into "/", the root of the file
    // system. "Projects" becomes "Projects/", while "D:\Work\" is kept as it is.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

// Whether a file can be made in the folder: a new private file, written, seen and deleted.
bool folder_takes_a_test_write(const std::string& folder) {
    // With an error_code the file system calls report failure by their result instead of throwing,
    // so a missing or unreadable folder simply fails the test.
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    // mkstemps replaces the six X in place, so this has to be a writable string; afterwards it
    // holds the real name, which the check and the delete below use.
    std::string pattern = with_delimiter(folder) + "TNTestWrite-XXXXXX.txt";
    // The 4 is the length of ".txt", the ending that follows the X characters; another ending
    // needs another number here.
    int fd = ::mkstemps(pattern.data(), 4); // mode 0600, a name nobody else holds
    if (fd < 0)
        return false;
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char line[64] = {};
    // Gives 24 characters for a four-digit year (3 for "TN ", 10 for the date, 1 space, 8 for the
    // time, 2 for the line end), well within the 64 of the buffer.
    size_t length = std::strftime(line, sizeof line, "TN %Y-%m-%d %H:%M:%S\r\n", &local);
    // A short write counts as a failure. The results go into separate variables instead of one &&
    // chain, so that the file is still closed and deleted when writing it failed.
    bool written = ::write(fd, line, length) == static_cast<ssize_t>(length);
    bool closed = ::close(fd) == 0;
    bool seen = std::filesystem::is_regular_file(pattern, error);
    bool removed = ::unlink(pattern.c_str()) == 0;
    return written && closed && seen && removed;
}

// The documents folder's work folder of this program, with its delimiter.
std::string work_folder(bool is_tarvano_viewer) {
    return with_delimiter(program_documents_folder(is_tarvano_viewer));
}

void set_when_empty(std::string& field, const std::string& value) {
    if (field.empty())
        field = value;
}

// Runs after the rows of the Path group are read: fills fields left empty, settles the temporary
// folder, then gives the folders their delimiter. Stored values are kept, except a temporary
// folder that is a former one or fails the write test. The order matters: the templates file needs
// MaterialsFile, and the delimiter pass must see the final TempFolder.
void compute_path_defaults(ConfigSession& session) {
    // The install folder is stored under StarterTarv, so the session is closed, opened there and
    // closed again. It is closed when this function returns.
    session.Close();
    session.Open("StarterTarv");
    std::string stored_install =
        std::get<std::string>(session.Read(ConfigKind::Str, "Path", "Install", std::string()));
    session.Close();

    ConfigPathsGroup& paths = session.GetRecord().Paths;
    bool viewer = session.GetIsTarvanoViewer();
    // What the program ships, and where the user's work goes; a stored install folder serves
    // for both.
    std::string shipped = with_delimiter(stored_install.empty() ? install_folder() : stored_install);
    // With "/opt/tv" stored as the install folder, shipped and work are both "/opt/tv/". With
    // nothing stored, shipped comes from install_folder() and work from the user's documents.
    std::string work = stored_install.empty() ? work_folder(viewer) : with_delimiter(stored_install);

    if (paths.PanelEditor.empty()) {
        std::string executable = with_delimiter(executable_folder());
        // Looks for the first "Tarvano", letter case included, to find the neighbouring program:
        // "/opt/Tarvano/bin/" gives "/opt/Quorsel2000/Quorsel2000". Without a match the result is
        // the relative "Quorsel2000/Quorsel2000".
        size_t cut = executable.find("Tarvano");
        paths.PanelEditor = (cut == std::string::npos ? std::string() : executable.substr(0, cut)) +
                            "Quorsel2000/Quorsel2000";
    }
    // From here on a field that already holds a text is left alone, so a user's own choice
    // outlives a change of the install folder. ExportPath gets no default in this list and may
    // stay empty.
    set_when_empty(paths.MaterialsFile, shipped + "Elements/Materials.csv");
    set_when_empty(paths.BattenLengthsFile, shipped + "Elements/BattenLengths.dat");
    set_when_empty(paths.MRulesPath, shipped + "Measurement Rules");
    set_when_empty(paths.ERulesPath, shipped + "Evolution Rules");
    set_when_empty(paths.ModelsPath, shipped + "ShapeMoulds");
    set_when_empty(paths.ProjectsPath, work + "Projects");
    set_when_empty(paths.GlobalLayoutPath, work + "Layouts/Global");
    set_when_empty(paths.BattensLayoutPath, work + "Layouts/Battens");
    set_when_empty(paths.SeamsLayoutPath, work + "Layouts/Panels");
    set_when_empty(paths.PatchesLayoutPath, work + "Layouts/Patches");
    set_when_empty(paths.ThreadsLayoutPath, work + "Layouts/Threads");
    set_when_empty(paths.DetailsLayoutPath, work + "Layouts/Details");
    set_when_empty(paths.ProductionDetailsLayoutPath, work + "Layouts/ProductionDetails");
    set_when_empty(paths.RigGroupsPath, work + "RigGroups");
    set_when_empty(paths.FibresFile, shipped + "Elements/Fibres.csv");
    set_when_empty(paths.StringerHeadFibresMixFile, shipped + "Elements/StringerHeadFibresMix.csv");
    set_when_empty(paths.FSILibraryFile, shipped + "Elements/FSILibrary.xml");
    set_when_empty(paths.TapesFile, shipped + "Elements/Tapes.xls");
    set_when_empty(paths.ExportedFilesPath, work + "Output");
    // Follows the materials file, the user's own or the default set above: "/lib/Materials.csv"
    // gives "/lib/ProdDetailsTemplate.bdt".
    set_when_empty(paths.ProductionDetailsTemplatesFile,
                   with_delimiter(folder_of(paths.MaterialsFile)) + "ProdDetailsTemplate.bdt");

    // The temporary folder that earlier versions made in the documents folder gives way to the
    // cache's; a folder of the user's own choice stays.
    if (is_former_temp_folder(paths.TempFolder, viewer) || !folder_takes_a_test_write(paths.TempFolder))
        paths.TempFolder = program_temp_folder(viewer);

    // Goes through pointers so that the record's own fields change. File fields are left out,
    // since a trailing delimiter would spoil a file name; a new folder field has to be added here
    // to get its delimiter.
    for (std::string* folder :
         {&paths.MRulesPath, &paths.ERulesPath, &paths.ModelsPath, &paths.ProjectsPath, &paths.ExportPath,
          &paths.GlobalLayoutPath, &paths.BattensLayoutPath, &paths.SeamsLayoutPath, &paths.PatchesLayoutPath,
          &paths.ThreadsLayoutPath, &paths.DetailsLayoutPath, &paths.ProductionDetailsLayoutPath,
          &paths.RigGroupsPath, &paths.ExportedFilesPath, &paths.TempFolder, &paths.FSIToolsFolder,
          &paths.FSITempFolder, &paths.DXFLogosFolder})
        *folder = with_delimiter(*folder);
    // Set on each load rather than read, as path_keys() has no row for it: a change made during a
    // run lasts until the next load.
    paths.UseProjectLibraryFiles = true;
}

// A password among the settings: written empty here, kept by the secret store.
ConfigValue written_empty(const t_configRecord&, const t_configRecord&) {
    // Both records are ignored and neither is changed: only the text that goes to the settings is
    // empty, and the password stays in the record for the running program.
    return std::string();
}

// The port is kept as text, so its default is "25" and not a number.
ConfigTable<t_configRecord> email_keys() {
    return {
        TV_VALUE_KEY(Int, EmailSettings, EmailSendingMode, 0),
        TV_VALUE_KEY(Str, EmailSettings, SMTPHost, ""),
        TV_VALUE_KEY(Str, EmailSettings, SMTPPort, "25"),
        TV_VALUE_KEY(Str, EmailSettings, SMTPUsername, ""),
        TV_VALUE_KEY(Str, EmailSettings, SMTPPassword, "").SavedAs(written_empty),
        TV_VALUE_KEY(Str, EmailSettings, SenderName, ""),
        TV_VALUE_KEY(Str, EmailSettings, SenderEmail, ""),
    };
}

// A hook is a plain function pointer that receives only the session, so the choice of secret
// travels as a template argument. Index 0 serves EmailSettings and 1 serves DQ; the order of
// config_secret_values() must agree.
template <size_t Index> void load_secret(ConfigSession& session) {
    load_config_secret(session, config_secret_values()[Index]);
}

// Has to be used with the same Index as load_secret in a group; otherwise the group would save one
// secret and load another.
template <size_t Index> void save_secret(ConfigSession& session) {
    save_config_secret(session, config_secret_values()[Index]);
}

ConfigTable<t_configRecord> personal_keys() {
    return {
        TV_VALUE_KEY(Str, PersonalInformation, AgentName, ""),
        TV_VALUE_KEY(Str, PersonalInformation, AgentEmail, ""),
        TV_VALUE_KEY(Str, PersonalInformation, Company, ""),
        TV_VALUE_KEY(Str, PersonalInformation, SailLoftEmail, ""),
    };
}

ConfigTable<t_configRecord> remote_database_keys() {
    return {
        TV_VALUE_KEY(Str, TarvanoRemoteDataBase, DefaultAlias, ""),
        TV_VALUE_KEY(Str, TarvanoRemoteDataBase, Driver, ""),
        // Written for other readers; this program starts without the remote database.
        TV_VALUE_KEY(Bool, TarvanoRemoteDataBase, Active, false).SaveOnly(),
    };
}

// The row is save-only, so loading does not set the field. This hook does, which also clears a
// true left in a record that is loaded again.
void remote_database_inactive(ConfigSession& session) {
    session.GetRecord().TarvanoRemoteDataBase.Active = false;
}

ConfigTable<t_configRecord> dq_keys() {
    return {
        TV_VALUE_KEY(Bool, DQ, useStage, false),
        TV_VALUE_KEY(Bool, DQ, cypData, true),
        TV_VALUE_KEY(Str, DQ, uns, ""),
        TV_VALUE_KEY(Str, DQ, pss, "").SavedAs(written_empty),
    };
}

ConfigTable<t_configRecord> qes_keys() {
    return {
        TV_VALUE_KEY(Bool, QES, SaveTvkFile, true),
        TV_VALUE_KEY(Bool, QES, SaveDesFile, true),
        TV_VALUE_KEY(Bool, QES, SaveTnqFile, true),
        TV_VALUE_KEY(Bool, QES, SavePdfFile, true),
    };
}

ConfigTable<t_configRecord> modules_keys() {
    return {
        // Only remembered: nothing downloads, installs or loads an outside module.
        TV_VALUE_KEY(Bool, ThirdPartiesModules, DurtekActive, false),
        TV_VALUE_KEY(Bool, ThirdPartiesModules, QESActive, true),
    };
}

// Takes the group by value and hands it back, so a group can be built and given its hooks in one
// expression. A null pointer stands for no hook.
ConfigGroup with_hooks(ConfigGroup group, void (*after_load)(ConfigSession&),
                       void (*after_save)(ConfigSession&)) {
    group.after_load = after_load;
    group.after_save = after_save;
    return group;
}

} // namespace

// Appends to the caller's list and leaves the groups already in it untouched.
void add_path_config_groups(std::vector<ConfigGroup>& groups) {
    // Gets a load hook only: the missing paths are worked out on loading, and saving needs no step
    // of its own here.
    ConfigGroup paths = config_group("Path", "Path", path_keys());
    paths.after_load = compute_path_defaults;
    groups.push_back(std::move(paths));
    groups.push_back(with_hooks(config_group("EmailSettings", "EmailSettings", email_keys()), load_secret<0>,
                                save_secret<0>));
    groups.push_back(config_group("PersonalInformation", "PersonalInformation", personal_keys()));
    groups.push_back(config_group("MorvelConnection", "MorvelConnection",
                                  {TV_VALUE_KEY(Str, MorvelConnection, ServerURL, ""),
                                   TV_VALUE_KEY(Bool, MorvelConnection, DefaultModeIsOnline, false)}));
    // The -1 comes from loading; a record that was merely constructed holds 0 in this field.
    groups.push_back(config_group("MorvelDefaultValues", "MorvelDefaultValues",
                                  {TV_VALUE_KEY(Int, MorvelDefaultValues, GenoaTackRef, -1)}));
    groups.push_back(
        config_group("MorvelMobile", "MorvelMobile",
                     {TV_VALUE_KEY(Str, MorvelMobile, LastLoginUsed, ""),
                      TV_VALUE_KEY(Str, MorvelMobile, AdminAccessHeader, "%vkrHullMarkers77?@")}));
    // Nothing needs doing after a save, hence the null second hook.
    groups.push_back(
        with_hooks(config_group("TarvanoRemoteDataBase", "TarvanoRemoteDataBase", remote_database_keys()),
                   remote_database_inactive, nullptr));
    groups.push_back(with_hooks(config_group("DQ", "DQ", dq_keys()), load_secret<1>, save_secret<1>));
    groups.push_back(config_group("QS", "QS", qes_keys()));
    groups.push_back(config_group("ThirdPartiesModules", "ThirdPartiesModules", modules_keys()));
}

} // namespace tv
