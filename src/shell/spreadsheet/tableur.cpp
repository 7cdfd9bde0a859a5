/*
 * Wraps one in-memory Workbook: it selects and imports worksheets, reads and writes cells by
 * address or defined name, and saves. The model is read and written as .xlsx; an .ods file passes
 * through an external converter in a temporary folder on its way in or out. f_typeFichier picks
 * the branch for saving and for resolving addresses. f_ActiveSheet is shared state: selections and
 * imports move it, and addresses without a worksheet name depend on it. Worksheet indexes count
 * from 1 here and from 0 in Workbook.
 */
#include "shell/spreadsheet/tableur.h"

#include "foundation/system_tools.h"
#include "foundation/text_helpers.h"
#include "platform/folders.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/process.h"
#include "platform/stream.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"
#include "shell/spreadsheet/xlsx_reader.h"
#include "shell/spreadsheet/xlsx_writer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace tv {

namespace {

namespace fs = std::filesystem;

// How long the converter may take for one file.
constexpr std::chrono::seconds kConverterTimeout{120};

// A folder of mode 0700 for the converter's files and profile, removed with what it holds.
class TableurTempFolder {
public:
    // mkdtemp fills in the X's and creates the folder in one step. On failure the constructor
    // throws, so the destructor never runs with an empty path.
    TableurTempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tv_spreadsheet_XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw ETableurError("cannot create a temporary folder");
        f_path = pattern;
    }
    // The error_code form lets a failed removal pass, as a destructor must not throw.
    ~TableurTempFolder() {
        std::error_code ignored;
        fs::remove_all(f_path, ignored);
    }
    TableurTempFolder(const TableurTempFolder&) = delete;
    TableurTempFolder& operator=(const TableurTempFolder&) = delete;
    const std::string& Path() const { return f_path; }

private:
    std::string f_path;
};

// Converts p_source into p_format ("xlsx" or "ods") in p_folder with the converter, under a
// profile of its own, so that no running instance of the office suite is touched. Returns the
// converted file's path.
std::string convert_with_office(const std::string& p_program, const std::string& p_source,
                                const std::string& p_format, const std::string& p_folder) {
    const std::string profile = "file://" + p_folder + "/profile";
    const SpawnResult started =
        spawn_process(p_program, {"-env:UserInstallation=" + profile, "--headless", "--convert-to", p_format,
                                  "--outdir", p_folder, p_source});
    if (started.pid < 0)
        throw ETableurError("cannot start " + p_program);
    // The wait is given ProcessMessages to call, so event handlers of the program may run before
    // this function returns.
    const WaitResult waited = wait_for_process(started.pid, kConverterTimeout, [] { ProcessMessages(); });
    if (waited.status == WaitStatus::TimedOut)
        stop_started_process(started.pid);
    // The converter is given just a folder and names its output after the source: "jib.ods"
    // becomes "jib.xlsx" there.
    const std::string converted = p_folder + "/" + fs::path(p_source).stem().string() + "." + p_format;
    // An exit code of 0 is not enough: the result file must exist as well. A run that timed out
    // also ends here, after it has been stopped.
    if (waited.status != WaitStatus::Exited || waited.exit_code != 0 || !fs::exists(converted))
        throw ETableurError("the office suite could not convert " + p_source);
    return converted;
}

// Reads a workbook file: .xlsx directly, .ods through the converter.
Workbook read_workbook_file(const std::string& p_path, int32_t p_maxSheets) {
    try {
        if (!IsOdsFile(p_path))
            return read_xlsx_file(p_path, p_maxSheets);
        const std::string program = office_converter_program();
        if (program.empty())
            throw ETableurError("The file " + p_path + " needs LibreOffice, which is not installed.");
        // The folder must live until the converted file has been read; it is removed once the
        // return value is made.
        TableurTempFolder folder;
        return read_xlsx_file(convert_with_office(program, p_path, "xlsx", folder.Path()), p_maxSheets);
    } catch (const EXlsxUnreadable& e) {
        throw ETableurError(p_path + ": " + e.Message());
    }
}

// Creates p_path only when no file has that name; true when it did.
bool reserve_new_file(const std::string& p_path) {
    // O_EXCL makes the test and the creation one step, so two programs saving at once cannot both
    // get the name. The empty file holds the name until the workbook is written.
    const int fd = ::open(p_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A taken name is the one error that returns false. The others throw, since SaveAndShow
        // would otherwise try numbers without end, for example in a folder it may not write to.
        if (errno == EEXIST)
            return false;
        throw ETableurError("cannot create " + p_path);
    }
    ::close(fd);
    return true;
}

void open_with_desktop(const std::string& p_path) {
    shell_execute_and_wait(p_path, "", false, ShowMode::Normal);
}

} // namespace

t_Tableur::t_Tableur(const std::string& p_fileName, const std::string& p_workBookName,
                     bool p_exportInOpenedFile, int32_t p_typeFichier)
    : f_NomFichier(p_fileName), f_typeFichier(p_typeFichier), f_opener(open_with_desktop) {
    // A type that is neither of the two leaves f_document null; the cell and worksheet calls test
    // for that before they use it.
    if (p_typeFichier == kTableurXlsx)
        init(p_exportInOpenedFile, p_workBookName);
    else if (p_typeFichier == kTableurOds)
        initLibreOffice(p_exportInOpenedFile, p_workBookName);
    else
        ShowMessage("err");
}

t_Tableur::~t_Tableur() = default;

void t_Tableur::init(bool /*p_exportInOpenedFile*/, const std::string& p_workBookName) {
    f_workBookName = p_workBookName;
    OpenOrCreate();
}

void t_Tableur::initLibreOffice(bool /*p_exportInOpenedFile*/, const std::string& p_workBookName) {
    // Nothing of a running office suite is touched: no window of it is closed.
    f_workBookName = p_workBookName;
    OpenOrCreate();
}

void t_Tableur::OpenOrCreate() {
    f_document = std::make_unique<Workbook>();
    std::error_code error;
    // A name without a regular file is not an error: it leads to a new workbook with one
    // worksheet, as an unreadable file does after its message.
    if (!f_NomFichier.empty() && fs::is_regular_file(f_NomFichier, error)) {
        try {
            *f_document = read_workbook_file(f_NomFichier, std::numeric_limits<int32_t>::max());
            return;
        } catch (const ETableurError& e) {
            ShowMessage("Error! The workbook " + f_NomFichier + " cannot be read: " + e.Message());
            f_document = std::make_unique<Workbook>();
        }
    }
    f_document->AddSheet("Sheet1");
}

bool t_Tableur::NoWorkbook() const {
    if (f_document)
        return false;
    ShowMessage("Error worksheet selection");
    return true;
}

// p_index counts from 1. f_document is used unchecked, so a caller goes through NoWorkbook first.
Worksheet& t_Tableur::SheetAt(int32_t p_index) const {
    Worksheet* sheet = f_document->GetSheet(p_index - 1);
    if (!sheet)
        throw ETableurError("There is no worksheet " + std::to_string(p_index) + ".");
    return *sheet;
}

int32_t t_Tableur::GetSheetsCount() const {
    if (NoWorkbook())
        return 0;
    return f_document->GetSheetCount();
}

void t_Tableur::selectWorksheetByIndex(int32_t p_index) {
    if (NoWorkbook())
        return;
    f_ActiveSheet = &SheetAt(p_index);
}

void t_Tableur::selectWorksheetByName(const std::string& p_name) {
    if (NoWorkbook())
        return;
    Worksheet* sheet = f_document->FindSheet(p_name);
    if (!sheet)
        throw ETableurError("There is no worksheet \"" + p_name + "\".");
    f_ActiveSheet = sheet;
}

void t_Tableur::RenameActiveWorksheet(const std::string& p_newName) {
    if (NoWorkbook())
        return;
    if (!f_ActiveSheet)
        throw ETableurError("No worksheet is selected.");
    // Finding the active worksheet itself is no clash, so giving it the name it already has is
    // allowed.
    const Worksheet* other = f_document->FindSheet(p_newName);
    if (p_newName.empty() || (other && other != f_ActiveSheet))
        throw ETableurError("The worksheet name \"" + p_newName + "\" is empty or taken.");
    f_ActiveSheet->SetName(p_newName);
}

void t_Tableur::DeleteSheetByIndex(int32_t p_index) {
    if (NoWorkbook())
        return;
    // Selecting first checks the index: a wrong one throws before anything is deleted.
    selectWorksheetByIndex(p_index);
    if (f_document->GetSheetCount() == 1)
        throw ETableurError("A workbook keeps at least one worksheet.");
    f_document->DeleteSheet(p_index - 1);
    // The pointer led to the deleted worksheet. The next cell access takes worksheet 1 unless
    // another is selected before.
    f_ActiveSheet = nullptr;
}

void t_Tableur::DeleteAllSheetsExceptFirst() {
    if (NoWorkbook())
        return;
    while (f_document->GetSheetCount() > 1) {
        if (f_ActiveSheet == f_document->GetSheet(0))
            f_ActiveSheet = nullptr;
        f_document->DeleteSheet(0);
    }
}

bool t_Tableur::SheetNameExists(const std::string& p_name) const {
    if (NoWorkbook())
        return false;
    return f_document->FindSheet(p_name) != nullptr;
}

std::string t_Tableur::FindUniqueSheetName(const std::string& p_name) const {
    if (!SheetNameExists(p_name))
        return p_name;
    // With "Sail" and "Sail_1" taken, this returns "Sail_2".
    for (int32_t i = 1;; ++i) {
        std::string candidate = p_name + "_" + std::to_string(i);
        if (!SheetNameExists(candidate))
            return candidate;
    }
}

void t_Tableur::ImportFirstSheetFromOtherFile(const std::string& p_filename) {
    if (NoWorkbook())
        return;
    const Workbook source = read_workbook_file(p_filename, 1);
    // Two files may both call their worksheet "Sheet1"; the second is then added as "Sheet1_1".
    // The copy is needed because source is gone when this call ends.
    const std::string name = FindUniqueSheetName(source.GetSheet(0)->GetName());
    f_ActiveSheet = &f_document->AppendCopy(source, 0, name);
}

// A named worksheet stays active for the calls that follow; an empty name keeps the current one,
// or takes the first when none is selected.
void t_Tableur::SelectSheetForAccess(const std::string& p_spreadSheet) {
    if (!p_spreadSheet.empty())
        selectWorksheetByName(p_spreadSheet);
    else if (!f_ActiveSheet)
        selectWorksheetByIndex(1);
}

// The address is tried first and a defined name only when that fails; a name for C4:C9 gives C4.
// If neither fits, the bare throw passes on the address error.
std::pair<Worksheet*, CellPosition> t_Tableur::ResolveCell(const std::string& p_address) const {
    try {
        return f_document->ResolveAddress(p_address, f_ActiveSheet);
    } catch (const ECellAddressError&) {
        // A range may be given by its defined name, as the spreadsheet programs accept it.
        const DefinedName* name = f_document->FindName(trim_text(p_address), f_ActiveSheet);
        if (!name)
            throw;
        return {name->sheet, name->range.first};
    }
}

void t_Tableur::setValue(const std::string& p_dest, const std::string& p_value, uint32_t p_FontColor,
                         bool p_setFontColor, const std::string& p_fieldIncIfNonEmpty,
                         const std::string& p_spreadSheet) {
    if (!f_document) {
        ShowMessage("err : unknown document type ");
        return;
    }
    SelectSheetForAccess(p_spreadSheet);
    std::string address = p_dest;
    // In upper case, so "r+" works too; a text other than these two means no walk. With B2 and B3
    // filled and B4 empty, "R+" from B2 writes to B4.
    const std::string increment = ascii_upper(p_fieldIncIfNonEmpty);
    if (increment == "R+" || increment == "C+") {
        address = FindCorrespondingField(p_dest);
        // A cell that cannot be read, or a step past the worksheet's edge, ends the walk where
        // it stands.
        try {
            for (;;) {
                const auto [sheet, position] = LocateCell(address);
                if (sheet->GetText(position).empty())
                    break;
                address = ShiftCellReference(address, increment == "R+", increment == "C+");
            }
        } catch (const Exception& e) {
            Log("The search for an empty cell from " + p_dest + " stops at " + address + ": " + e.Message());
        }
    }
    // A field that cannot be found shows a message in the .xlsx branch, while the .ods branch lets
    // ECellAddressError reach the caller.
    if (f_typeFichier == kTableurXlsx)
        setValueExcel(address, p_value, p_FontColor, p_setFontColor);
    else
        setValueLibreOffice(address, p_value, p_FontColor, p_setFontColor);
}

void t_Tableur::setValueExcel(const std::string& p_address, const std::string& p_value, uint32_t p_FontColor,
                              bool p_setFontColor) {
    try {
        const auto [sheet, position] = ResolveCell(p_address);
        sheet->SetText(position, p_value);
        if (p_setFontColor)
            sheet->GetCell(position).style.fontColour = ColorToOfficeRGB(p_FontColor) & 0xFFFFFFu;
    } catch (const ECellAddressError&) {
        ShowMessage("setValueExcel Error: field \"" + p_address + "\" not found.");
    }
}

std::pair<Worksheet*, CellPosition> t_Tableur::LocateCell(const std::string& p_address) const {
    try {
        return ResolveCell(p_address);
    } catch (const ECellAddressError&) {
        // For an .xlsx workbook ResolveCell's failure is final; the looser reading below is for
        // .ods alone.
        if (f_typeFichier != kTableurOds)
            throw;
        // No range of that name: the column and row read from the address.
        const auto [column, row] = SplitCellReference(p_address);
        // "$B$7" splits into column 1 and row 6, counted from 0. A missing row number gives -1;
        // then, past the worksheet's edge or without an active worksheet, the first error is
        // thrown again.
        if (!f_ActiveSheet || column < 0 || row < 0 || column >= kWorksheetColumns || row >= kWorksheetRows)
            throw;
        return {f_ActiveSheet, CellPosition{row, column}};
    }
}

void t_Tableur::setValueLibreOffice(const std::string& p_address, const std::string& p_value,
                                    uint32_t p_FontColor, bool p_setFontColor) {
    const auto [sheet, position] = LocateCell(p_address);
    sheet->SetText(position, p_value);
    if (p_setFontColor)
        sheet->GetCell(position).style.fontColour = ColorToOfficeRGB(p_FontColor) & 0xFFFFFFu;
}

std::string t_Tableur::getValue(const std::string& p_dest, const std::string& p_spreadSheet) {
    if (!f_document) {
        ShowMessage("err : unknown document type ");
        return {};
    }
    SelectSheetForAccess(p_spreadSheet);
    return f_typeFichier == kTableurXlsx ? getValueExcel(p_dest) : getValueLibreOffice(p_dest);
}

// The empty text returned after the message looks like that of an empty cell; GetCellText throws
// instead.
std::string t_Tableur::getValueExcel(const std::string& p_address) {
    try {
        const auto [sheet, position] = ResolveCell(p_address);
        return sheet->GetText(position);
    } catch (const ECellAddressError&) {
        ShowMessage("Error: field \"" + p_address + "\" not found.");
        return {};
    }
}

std::string t_Tableur::getValueLibreOffice(const std::string& p_address) {
    const auto [sheet, position] = LocateCell(p_address);
    return sheet->GetText(position);
}

// Throws when the cell cannot be found. The export's walk to the first empty cell depends on that:
// an empty text returned for a bad address would pass for a free cell.
std::string t_Tableur::GetCellText(const std::string& p_address) {
    if (!f_document)
        throw ECellAddressError("no workbook");
    SelectSheetForAccess("");
    const auto [sheet, position] = LocateCell(p_address);
    return sheet->GetText(position);
}

void t_Tableur::SetCellText(const std::string& p_address, const std::string& p_text) {
    if (!f_document)
        throw ECellAddressError("no workbook");
    SelectSheetForAccess("");
    const auto [sheet, position] = LocateCell(p_address);
    sheet->SetText(position, p_text);
}

std::string t_Tableur::FindCorrespondingField(const std::string& p_field) {
    if (!f_document) {
        ShowMessage("err : unknown document type ");
        return {};
    }
    // A text that is no defined name comes back unchanged, to be taken as an address.
    const DefinedName* name = f_document->FindName(trim_text(p_field), f_ActiveSheet);
    if (!name)
        return p_field;
    // The .xlsx form carries the worksheet's name, so it holds whichever worksheet is active. The
    // .ods form is just the first cell of the range, to be read on the active worksheet.
    if (f_typeFichier == kTableurXlsx)
        return "=" + quoted_sheet_name(name->sheet->GetName()) + "!" + absolute_range_text(name->range);
    return cell_position_text(name->range.first);
}

std::string t_Tableur::SaveAndShow(const std::string& p_folder) {
    if (!f_document)
        throw ETableurError("There is no workbook to write.");
    std::error_code error;
    fs::create_directories(p_folder, error);
    if (error)
        throw ETableurError("cannot create the folder " + p_folder);
    // An .ods workbook needs the converter; without it the workbook is kept as .xlsx.
    const std::string converter = f_typeFichier == kTableurOds ? office_converter_program() : std::string();
    const std::string extension = converter.empty() ? ".xlsx" : ".ods";
    const std::string base = f_workBookName.empty() ? std::string("Workbook") : f_workBookName;
    std::string path;
    // Tries "Jib_export.xlsx", then "Jib_export_1.xlsx" and so on until a name is free, so an
    // earlier export is not overwritten.
    for (int32_t n = 0;; ++n) {
        path = join_path(p_folder, base + (n == 0 ? std::string() : "_" + std::to_string(n)) + extension);
        if (reserve_new_file(path))
            break;
    }
    // The name is held by an empty file at this point; a failed write removes it, so that no empty
    // workbook is left behind.
    try {
        if (converter.empty()) {
            write_xlsx_file(*f_document, path);
        } else {
            TableurTempFolder folder;
            // The model is written as .xlsx first, in the temporary folder; the converted bytes
            // then take the place of the reserved file.
            const std::string xlsx = folder.Path() + "/" + fs::path(path).stem().string() + ".xlsx";
            write_xlsx_file(*f_document, xlsx);
            const std::vector<uint8_t> ods =
                read_file_bytes(convert_with_office(converter, xlsx, "ods", folder.Path()));
            write_file_atomically(path, ods.data(), ods.size());
        }
    } catch (const Exception& e) {
        ::unlink(path.c_str());
        throw ETableurError("The workbook cannot be written to " + path + ": " + e.Message());
    }
    // Outside the try, so that a failure to open the workbook does not delete the finished file.
    if (f_opener)
        f_opener(path);
    return path;
}

// ---- functions --------------------------------------------------------------------------------

std::string ShiftCellReference(const std::string& p_address, bool p_nextRow, bool p_nextColumn) {
    // The whole address is put in upper case, worksheet name included: one row down from
    // "=Data!$c$9" is "=DATA!$C$10", with the dollar signs kept.
    std::string address = ascii_upper(p_address);
    std::string prefix;
    if (!address.empty() && address.front() == '=' && address.find('!') != std::string::npos) {
        const size_t bang = address.find('!');
        prefix = address.substr(0, bang + 1);
        address = address.substr(bang + 1);
    }
    size_t i = 0;
    const bool absolute_column = i < address.size() && address[i] == '$';
    if (absolute_column)
        ++i;
    const size_t letters_start = i;
    while (i < address.size() && address[i] >= 'A' && address[i] <= 'Z')
        ++i;
    const std::string letters = address.substr(letters_start, i - letters_start);
    const bool absolute_row = i < address.size() && address[i] == '$';
    if (absolute_row)
        ++i;
    const std::string digits = address.substr(i);
    int64_t row = 0;
    // Three letters and seven digits are enough for the last cell of an .xlsx worksheet,
    // XFD1048576. A name without digits throws here, so defined names must be turned into
    // addresses before they are shifted.
    if (letters.empty() || letters.size() > 3 || digits.empty() || digits.size() > 7 ||
        !read_plain_integer(digits, row))
        throw ECellAddressError("no cell address \"" + p_address + "\"");
    int32_t column = column_letters_to_number(letters);
    if (p_nextColumn)
        ++column;
    if (p_nextRow)
        ++row;
    return prefix + (absolute_column ? "$" : "") + column_number_to_letters(column) +
           (absolute_row ? "$" : "") + std::to_string(row);
}

// Takes letters and digits wherever they stand and passes over everything else; the result counts
// from 0.
std::pair<int32_t, int32_t> SplitCellReference(const std::string& p_address) {
    std::string letters;
    std::string digits;
    for (char c : p_address) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters += c;
        else if (c >= '0' && c <= '9')
            digits += c;
    }
    int64_t row = 0;
    // Nine digits always fit an int32_t. No digits, or more than nine, leave row at 0, which is
    // returned as -1 and refused by LocateCell.
    if (digits.empty() || digits.size() > 9 || !read_plain_integer(digits, row))
        row = 0;
    return {column_letters_to_number(letters) - 1, static_cast<int32_t>(row) - 1};
}

std::string FileNameToUrl(const std::string& p_path) {
    std::string path = p_path;
    // Done before the test, so a file URL written with backslashes is recognised and gets no
    // second prefix.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (ascii_lower(path.substr(0, 8)) == "file:///")
        return path;
    return "file:///" + path;
}

uint32_t ColorToOfficeRGB(uint32_t p_colour) {
    // Swaps the lowest and the third byte and keeps the other two: 0x00112233 becomes 0x00332211.
    // Applying it twice gives the first value again.
    return (p_colour & 0xFF00FF00u) | ((p_colour & 0xFFu) << 16) | ((p_colour >> 16) & 0xFFu);
}

bool IsOdsFile(const std::string& p_fileName) {
    const std::string extension = fs::path(p_fileName).extension().string();
    // Case is ignored and the last extension counts: "Jib.ODS" is one, "jib.ods.xlsx" is not.
    return ascii_lower(extension) == ".ods";
}

std::string office_converter_program() {
    const std::string path = environment_variable("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        // Without a further colon find gives npos, which min cuts to the end of the text. "/a:/b"
        // gives "/a" and "/b"; start is then 6, past the size of 5, and the loop ends.
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = join_path(folder, "soffice");
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    // An empty text means no converter was found: reading an .ods file then fails with an error,
    // and saving falls back to .xlsx.
    return {};
}

} // namespace tv
