// The online page window: the maker's news page and the version check. No page is displayed
// inside the program: each page is fetched in the background for its title, which tells whether a
// newer program exists, and "showing" the window opens the page in the desktop's browser.
#pragma once

#include "foundation/ui/network_exchange.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TFormTarvanoViewerOnline;
class TFormTarvanoProjectViewer;

// The text of a page's first <title> element (any letter case), its character references decoded
// and its blanks collapsed as a browser shows it; empty when the page has none.
std::string html_page_title(const std::string& p_page);

// The display date of an eight-digit yyyymmdd text: "dd / Month / yyyy" with the English month
// name; the parts a shorter text lacks stay out.
std::string display_date_from_digits(const std::string& p_digits);

// What the user is told when the online page p_page asked for cannot be shown, and why.
std::string online_page_unreachable(const std::string& p_page, const std::string& p_why);
// The reason when no site is set for the online pages.
inline constexpr const char* kNoOnlineSite = "no site is set for the online pages";

class TFormTarvanoViewerOnline : public QWidget {
public:
    // Reads its placement from the "confFormTNO" settings entry.
    explicit TFormTarvanoViewerOnline(TFormTarvanoProjectViewer& p_mainWindow);
    // Cancels the pages still being fetched, then stores its placement under "confFormTNO".
    ~TFormTarvanoViewerOnline() override;
    TFormTarvanoViewerOnline(const TFormTarvanoViewerOnline&) = delete;
    TFormTarvanoViewerOnline& operator=(const TFormTarvanoViewerOnline&) = delete;

    // Fetches the online page p_URLOnline (p_afficher) or its version page, which carries the
    // program's identification; with p_afficher the page opens once its title has been read.
    // Nothing is requested while the site address is empty. Each page is fetched on a worker; the
    // online page asked for by the user shows a progress dialog that can cancel it when it takes
    // more than a moment, and a message when it cannot be had (no site, no answer, an error
    // status).
    void Afficher(bool p_afficher, const std::string& p_caption, const std::string& p_URLOnline,
                  bool p_ForAsianCountries);
    // A fetched page's title: a title made of "Tarvano-Viewer Online", one character and a later
    // yyyymmdd date announces the new version; then the page opens when asked for.
    void TitleChanged(const std::string& p_title);

    bool GetAfficher() const { return f_afficher; }
    // The address of the page last asked for.
    const std::string& GetPageAddress() const { return f_pageAddress; }
    // How many fetched pages have come back (answered or failed) so far.
    int GetPagesReturned() const { return f_pagesReturned; }
    // Opens a page's address; the desktop's browser by default.
    std::function<bool(const std::string& p_url)> f_openUrl;

private:
    void PageReturned(const std::string& p_title);

    TFormTarvanoProjectViewer& f_mainWindow;
    bool f_afficher = false;
    bool f_storedVisible = true;
    std::string f_pageAddress;
    int f_pagesReturned = 0;
    std::vector<std::unique_ptr<NetworkExchange>> f_fetches;
};

} // namespace tv
