/*
 * Fetches an online page in the background and acts on its title alone. Afficher builds the
 * address and starts a worker, which reduces the page to its title. The completion callback
 * reports failures of pages the user asked for and goes through PageReturned, which counts the
 * page, to TitleChanged. There the date in the title is compared with the program's own, and the
 * page is opened if it was asked for. The address and the show flag pass from Afficher to
 * TitleChanged through members, so they describe the latest call.
 */
#include "shell/online_page.h"

#include "foundation/text_helpers.h"
#include "platform/http_client.h"
#include "platform/notifier.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "shell/installation.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "view/window_placement.h"

#include <QMetaObject>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>

namespace tv {

namespace {

constexpr const char* kOnlineWindowRecord = "confFormTNO";
constexpr WindowBounds kOnlineWindowDefaultBounds{300, 200, 420, 185};
constexpr const char* kTitlePrefix = "Tarvano-Viewer Online";
// A page that takes longer than this is given up.
constexpr long kFetchTimeoutMs = 10000;

// The whole text as a number, or none.
std::optional<int64_t> online_whole_number(std::string_view p_text) {
    // from_chars rejects a leading plus sign, so it is dropped first.
    if (!p_text.empty() && p_text.front() == '+')
        p_text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(p_text.data(), p_text.data() + p_text.size(), value);
    // The end check refuses trailing text: "2024x" gives none, not 2024. Overflow gives none too.
    if (p_text.empty() || error != std::errc() || end != p_text.data() + p_text.size())
        return std::nullopt;
    return value;
}

// Zero, surrogates and codes above 0x10FFFF have no usable character and become U+FFFD. The lead
// byte tells the length and each further byte carries six bits: 0xE9 gives C3 A9, 0x20AC gives E2
// 82 AC.
void online_append_utf8(std::string& pv_text, uint32_t p_code) {
    if (p_code == 0 || p_code > 0x10FFFF || (p_code >= 0xD800 && p_code <= 0xDFFF))
        p_code = 0xFFFD;
    if (p_code < 0x80) {
        pv_text += static_cast<char>(p_code);
    } else if (p_code < 0x800) {
        pv_text += static_cast<char>(0xC0 | (p_code >> 6));
        pv_text += static_cast<char>(0x80 | (p_code & 0x3F));
    } else if (p_code < 0x10000) {
        pv_text += static_cast<char>(0xE0 | (p_code >> 12));
        pv_text += static_cast<char>(0x80 | ((p_code >> 6) & 0x3F));
        pv_text += static_cast<char>(0x80 | (p_code & 0x3F));
    } else {
        pv_text += static_cast<char>(0xF0 | (p_code >> 18));
        pv_text += static_cast<char>(0x80 | ((p_code >> 12) & 0x3F));
        pv_text += static_cast<char>(0x80 | ((p_code >> 6) & 0x3F));
        pv_text += static_cast<char>(0x80 | (p_code & 0x3F));
    }
}

// The character references of the text replaced by their characters; an unknown one stays.
std::string online_decode_references(std::string_view p_text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed{
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    std::string result;
    size_t i = 0;
    while (i < p_text.size()) {
        const size_t end = p_text[i] == '&' ? p_text.find(';', i) : std::string_view::npos;
        // A semicolon more than ten bytes away does not end a reference, so a plain ampersand in
        // running text stays as it is.
        if (end == std::string_view::npos || end - i > 10) {
            result += p_text[i++];
            continue;
        }
        const std::string_view name = p_text.substr(i + 1, end - i - 1);
        bool decoded = false;
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto [last, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // The digits must be used up entirely; a malformed or overflowing number leaves the
            // reference as written.
            if (!digits.empty() && error == std::errc() && last == digits.data() + digits.size()) {
                online_append_utf8(result, code);
                decoded = true;
            }
        } else {
            for (const auto& [entity, text] : kNamed)
                if (name == entity) {
                    result += text;
                    decoded = true;
                }
        }
        // Decoded text is not scanned again, so "&amp;lt;" gives "&lt;". For an unknown name only
        // the ampersand is copied and the scan goes on right behind it, so that "&x&lt;" still
        // gives "&x<".
        if (decoded)
            i = end + 1;
        else
            result += p_text[i++];
    }
    return result;
}

std::string online_lower_ascii(std::string_view p_text) {
    std::string result(p_text);
    // Changing byte for byte keeps the length, which html_page_title relies on. The cast matters
    // because tolower is undefined for negative values other than EOF.
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

std::string html_page_title(const std::string& p_page) {
    // The tags are searched in the lower-case copy, but the text is cut from p_page at the same
    // offsets, so the title keeps its own case.
    const std::string lower = online_lower_ascii(p_page);
    const size_t open = lower.find("<title");
    if (open == std::string::npos)
        return {};
    // The opening tag may carry attributes, so the text starts behind its closing bracket. Without
    // an end tag it runs to the end of the page.
    const size_t start = lower.find('>', open);
    if (start == std::string::npos)
        return {};
    const size_t end = lower.find("</title", start);
    const std::string decoded = online_decode_references(std::string_view(p_page).substr(
        start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
    // Blanks collapse to one, and none remain at either end.
    std::string title;
    for (char c : decoded) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
        if (!blank)
            title += c;
        else if (!title.empty() && title.back() != ' ')
            title += ' ';
    }
    if (!title.empty() && title.back() == ' ')
        title.pop_back();
    return title;
}

// "20240315" gives "15 / March / 2024". The separators stay when parts are lacking: "202403" gives
// " / March / 2024". A month outside 1 to 12 keeps its digits.
std::string display_date_from_digits(const std::string& p_digits) {
    static constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
    std::string year = p_digits.size() >= 4 ? p_digits.substr(0, 4) : std::string();
    std::string month = p_digits.size() >= 6 ? p_digits.substr(4, 2) : std::string();
    const std::string day = p_digits.size() >= 8 ? p_digits.substr(6, 2) : std::string();
    const std::optional<int64_t> number = online_whole_number(month);
    if (number && *number >= 1 && *number <= 12)
        month = kMonths[static_cast<size_t>(*number - 1)];
    return day + " / " + month + " / " + year;
}

std::string online_page_unreachable(const std::string& p_page, const std::string& p_why) {
    return "The online page " + p_page + " could not be reached: " + p_why + ".";
}

TFormTarvanoViewerOnline::TFormTarvanoViewerOnline(TFormTarvanoProjectViewer& p_mainWindow)
    : QWidget(nullptr), f_mainWindow(p_mainWindow) {
    setObjectName("FormTarvanoViewerOnline");
    setWindowTitle("Tarvano-Viewer Online");
    const WindowBounds bounds = window_bounds_from_record(
        tarvano_software().GetSettings().f_config.confWindows.ConfFormTNO, kOnlineWindowDefaultBounds);
    resize(bounds.width, bounds.height);
    move(bounds.left, bounds.top);
    // Kept only so that the destructor can write it back.
    f_storedVisible = tarvano_software().GetSettings().f_config.confWindows.ConfFormTNO.visible;
    f_openUrl = open_url_with_desktop;
}

TFormTarvanoViewerOnline::~TFormTarvanoViewerOnline() {
    // The pages still on their way are cancelled with the window.
    f_fetches.clear();
    // The window itself never shows: its entry goes back as it was read.
    try {
        tarvano_software().GetSettings().SetConfigWindow(kOnlineWindowRecord, width(), height(), y(), x(),
                                                         f_storedVisible);
    } catch (const std::exception& e) {
        ShowMessage(e.what());
    }
}

void TFormTarvanoViewerOnline::Afficher(bool p_afficher, const std::string& p_caption,
                                        const std::string& p_URLOnline, bool p_ForAsianCountries) {
    setWindowTitle(QString::fromStdString(p_caption));
    // The random digits vary the address, so that a cache is unlikely to answer with an old copy
    // of the page.
    const std::string digits = random_digit_text(9);
    std::string address = online_site() + p_URLOnline + "?alea=" + digits;
    // The identification tells the program and its version only, nothing of the machine or user.
    if (!p_afficher)
        address +=
            "&Infos=TarvanoViewer-" + f_mainWindow.GetVersionDate() + (p_ForAsianCountries ? "-asia" : "");
    // Set before the fetch starts, since TitleChanged reads both once the page is back.
    f_pageAddress = address;
    f_afficher = p_afficher;
    // Messages name the page without its query.
    const std::string page = online_site() + p_URLOnline;
    // Without a site the version check ends silently, and PageReturned is not called.
    if (online_site().empty()) {
        if (p_afficher)
            ShowMessage(online_page_unreachable(p_URLOnline, kNoOnlineSite));
        return;
    }
    // A finished fetch makes room for the next one.
    std::erase_if(f_fetches,
                  [](const std::unique_ptr<NetworkExchange>& p_fetch) { return !p_fetch->IsRunning(); });
    // The exchange lives on the heap, so this reference holds even when the vector grows and moves
    // its pointers.
    auto& fetch = *f_fetches.emplace_back(std::make_unique<NetworkExchange>(&f_mainWindow));
    fetch.SetDialogShown(p_afficher);
    fetch.SetTexts(p_caption, "Opening the online page...");
    // Shared by the worker, which writes them, and the completion callback, which reads them. The
    // worker captures no window pointer.
    auto title = std::make_shared<std::string>();
    auto status = std::make_shared<long>(0);
    fetch.Start(
        [address, title, status](const ExchangeContext& p_context) {
            HttpOptions options;
            options.connect_timeout_ms = kFetchTimeoutMs;
            options.timeout_ms = kFetchTimeoutMs;
            options.cancelled = p_context.GetCancelCheck();
            const HttpAnswer answer = http_get(address, options);
            *status = answer.status;
            // An error status raises nothing here; it is stored for the callback and the title
            // stays empty.
            if (http_status_ok(answer.status))
                *title = html_page_title(answer.body);
        },
        [this, title, status, page, p_afficher](std::exception_ptr p_outcome) {
            // An unreachable page has no title: nothing changes, and the page the user asked for
            // is said to be missing (a cancel is the user's own doing).
            std::string why;
            if (p_outcome) {
                try {
                    // Rethrowing is the way to tell a cancel from a failure; a cancel leaves the
                    // reason empty, so no message follows.
                    std::rethrow_exception(p_outcome);
                } catch (const EExchangeCancelled&) {
                } catch (const std::exception& e) {
                    why = e.what();
                }
            } else if (!http_status_ok(*status)) {
                why = "the site answered with the HTTP status " + std::to_string(*status);
            }
            if (p_afficher && !why.empty())
                ShowMessage(online_page_unreachable(page, why));
            // Called for every outcome, so failed and cancelled pages are counted too.
            PageReturned(p_outcome ? std::string() : *title);
        });
}

void TFormTarvanoViewerOnline::PageReturned(const std::string& p_title) {
    ++f_pagesReturned;
    // A page without a title stops here: it announces nothing and is not opened.
    if (!p_title.empty())
        TitleChanged(p_title);
}

void TFormTarvanoViewerOnline::TitleChanged(const std::string& p_title) {
    const std::string prefix = kTitlePrefix;
    if (p_title.compare(0, prefix.size(), prefix) != 0)
        return;
    // The prefix has 21 characters, so "Tarvano-Viewer Online 20240315" skips the one at index 21
    // and takes eight from index 22. The length test keeps substr from throwing when the title is
    // the bare prefix.
    const std::string digits =
        trim_text(p_title.size() > prefix.size() + 1 ? p_title.substr(prefix.size() + 1, 8) : std::string());
    const std::optional<int64_t> date = online_whole_number(digits);
    const std::optional<int64_t> ours = online_whole_number(f_mainWindow.GetVersionDate());
    // A date that cannot be read announces nothing, like one that is not newer.
    if (date && ours && *ours < *date) {
        f_mainWindow.SetDisplayDate(display_date_from_digits(digits));
        f_mainWindow.ShowNewVersionCommand();
    }
    // Opening depends on the title's prefix, not on a newer version being found.
    if (f_afficher && f_openUrl)
        f_openUrl(f_pageAddress);
}

} // namespace tv
