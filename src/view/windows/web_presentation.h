// A web presentation on disk: an index page, its description file (.wcfg, XML) beside it, and
// one folder per configuration holding its page "config.htm" and its pictures. This file holds
// the presentation's content, the description file's reader and writer, and the two pages.
//
// Everything that comes from a description file or the user and reaches a page or a path is
// made harmless first: configuration folders are single folder names inside the presentation
// folder, texts are HTML-escaped, link paths percent-encoded, and only files that really are
// pictures are copied next to the pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The presentation's content. The per-configuration lists always have the same length; entry i
// of each belongs to configuration i.
struct t_webPresentation {
    std::string f_projectName;
    std::string f_projectLogoFilename;
    std::string f_urlPublish;
    std::string f_remoteRootFolder;
    // Per configuration: its name, its page relative to the presentation folder (the folder name,
    // "\" and "config.htm") and the same joined with "/" for links.
    std::vector<std::string> f_listeConfigNames;
    std::vector<std::string> f_listeConfigFileNames;
    std::vector<std::string> f_listeConfigFileNamesWeb;
    std::vector<std::string> f_listePictureFileNames;
    std::vector<std::string> f_listeNotes;
    std::vector<int32_t> f_listeWidth;
    std::vector<int32_t> f_listeHeight;
    std::vector<int32_t> f_listeNbFrames;
    std::vector<bool> f_listeSingleScreenShot;
    // 0 = JPEG, the only picture type made here.
    std::vector<int32_t> f_listeTypeExport;
    // One turn of the series, in milliseconds.
    std::vector<int32_t> f_listeDuration;

    int32_t GetCount() const { return static_cast<int32_t>(f_listeConfigNames.size()); }
    void AddConfiguration(const std::string& p_name, const std::string& p_fileName,
                          const std::string& p_fileNameWeb, const std::string& p_picture,
                          const std::string& p_notes, int32_t p_width, int32_t p_height, int32_t p_nbFrames,
                          bool p_single, int32_t p_typeExport, int32_t p_duration);
    // Raises the list index error outside 0..count-1.
    void DeleteConfiguration(int32_t p_index);
    // The configuration's folder name (its page path before the "\").
    std::string ConfigFolder(int32_t p_index) const;
    friend bool operator==(const t_webPresentation&, const t_webPresentation&) = default;
};

// Each of / \ + = $ & @ : * ? " < > | . ; , and blank becomes "_", then accented letters lose
// their accents.
std::string SanitizePresentationName(const std::string& p_name);

// "http://" or, with p_secure, "https://".
std::string GetHttpPrefix(bool p_secure);
// The address of the maker's web site that the pages take their background and scripts from:
// the prefix and p_site (host and path without scheme), with a "/" added when missing.
std::string web_site_address(bool p_secure, const std::string& p_site);

// The page paths of a configuration named p_name: "<folder>\config.htm" and "<folder>/config.htm".
std::string config_file_name(const std::string& p_name);
std::string config_file_name_web(const std::string& p_name);

// The description file beside a presentation file (same base name, extension ".wcfg").
std::string description_file_name(const std::string& p_presentationFile);

// The description file as text, and written (atomically; raises on failure).
std::string wcfg_text(const t_webPresentation& p_presentation);
void write_wcfg(const t_webPresentation& p_presentation, const std::string& p_fileName);
// Reads a description file. Missing texts read empty, missing numbers 0; a page path that is not
// one folder name and "config.htm" is replaced by the one made from the configuration's name; a
// picture or logo path relative to the description file's folder (as the published copy has them)
// names the file there; a path naming no file is replaced by the same file name in the
// description file's folder when that exists. Raises when the file does not read as XML or a
// number is not an integer.
t_webPresentation read_wcfg(const std::string& p_fileName);
// The presentation as its description file goes to the web site: each picture named by the path
// of its copy relative to the presentation folder (the logo beside the index page, a
// configuration's picture in the configuration's "images" folder), a picture without a copy by
// its file name alone, so that no local folder leaves the machine.
t_webPresentation presentation_for_site(const t_webPresentation& p_presentation);

// True when the file exists, its extension is one of the picture dialog's (png, gif, jpg, jpeg,
// bmp) and its content decodes as a picture.
bool is_usable_picture(const std::string& p_fileName);

// The pages: UTF-8 with a byte-order mark, CR LF line ends. The index page copies the logo beside
// itself, a configuration page copies its picture into its "images" folder (when they are usable
// pictures). p_siteAddress is web_site_address's. Both raise when a file cannot be written.
std::string index_page_text(const t_webPresentation& p_presentation, const std::string& p_siteAddress);
void write_index_page(const t_webPresentation& p_presentation, const std::string& p_presentationFile,
                      const std::string& p_siteAddress);
// The copy of the project logo that write_index_page puts beside the presentation file; empty when
// the logo is not a usable picture.
std::string logo_copy_file_name(const t_webPresentation& p_presentation,
                                const std::string& p_presentationFile);
// Nothing for an index out of range.
void write_configuration_page(const t_webPresentation& p_presentation, const std::string& p_presentationFile,
                              int32_t p_index, const std::string& p_siteAddress);

} // namespace tv
