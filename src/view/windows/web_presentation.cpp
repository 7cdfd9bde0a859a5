/*
 * Keeps the configurations of a web presentation, stores them in a .wcfg XML file and writes the
 * HTML pages that show them. write_index_page makes the page with the logo and the links;
 * write_configuration_page makes the page of one configuration in a folder of its own, which the
 * index opens in its frame. wcfg_text and read_wcfg work over the same keys, and
 * presentation_for_site changes picture paths to those of the copies the page writers make. A logo
 * or configuration picture is copied and linked only if is_usable_picture can decode it. Site
 * addresses must end with "/", as web_site_address returns them.
 */
#include "view/windows/web_presentation.h"

#include "foundation/text_helpers.h"
#include "foundation/units.h"
#include "platform/bmp_codec.h"
#include "platform/exceptions.h"
#include "platform/gif_codec.h"
#include "platform/jpeg_codec.h"
#include "platform/png_codec.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "platform/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWcfgVersion = "05022014";
// Both the written pages and the stored paths use this name. With another value, paths in existing
// description files would fail is_single_folder_page and read_wcfg would rebuild them from the
// configuration names.
constexpr const char* kConfigPage = "config.htm";

// The file-name part of a stored path, whichever separator it uses.
std::string stored_file_name(const std::string& p_path) {
    // Both separators count on each platform, since a description file may hold paths with "\" as
    // well as "/". A path that ends in a separator gives an empty name.
    const size_t split = p_path.find_last_of("/\\");
    return split == std::string::npos ? p_path : p_path.substr(split + 1);
}

bool is_file(const std::string& p_path) {
    // The error_code overload makes a path that cannot be examined count as no file instead of
    // raising an exception.
    std::error_code error;
    return !p_path.empty() && fs::is_regular_file(p_path, error);
}

// The folder of the presentation file, with a trailing "/".
std::string presentation_folder(const std::string& p_presentationFile) {
    // A bare file name gives an empty folder, not "/", because a lone "/" would turn the relative
    // path into one from the root.
    const std::string folder = fs::path(p_presentationFile).parent_path().string();
    return folder.empty() ? std::string() : folder + "/";
}

// A stored page path is taken only as one plain folder name followed by the page's name.
bool is_single_folder_page(const std::string& p_path, char p_separator) {
    // With the separator "\", "Villa\config.htm" passes with the folder "Villa", while
    // "a\b\config.htm", "..\config.htm" and "\config.htm" do not. The size test needs at least one
    // character of folder name and also keeps the subtraction below from wrapping around.
    const std::string tail = std::string(1, p_separator) + kConfigPage;
    if (p_path.size() <= tail.size() || p_path.compare(p_path.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string folder = p_path.substr(0, p_path.size() - tail.size());
    return folder != "." && folder != ".." && folder.find_first_of("/\\") == std::string::npos &&
           folder.find('\0') == std::string::npos;
}

// Each segment of a relative link percent-encoded; the "/" between segments kept.
std::string link_path(const std::string& p_path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string text;
    for (char c : p_path) {
        // The unsigned byte matters twice: isalnum is undefined for negative values other than
        // EOF, and a negative byte shifted right would index before the start of hex. Encoding
        // goes byte by byte, so a UTF-8 character of two bytes gives two escapes, and a space
        // gives %20.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            text += c;
        } else {
            text += '%';
            text += hex[byte >> 4];
            text += hex[byte & 0x0F];
        }
    }
    return text;
}

// The site address inside quotes of a page: characters that could end the quoted text or the
// CSS url() are percent-encoded.
std::string quoted_address(const std::string& p_address) {
    static const char* const hex = "0123456789ABCDEF";
    std::string text;
    for (char c : p_address) {
        const auto byte = static_cast<unsigned char>(c);
        // "%" is not in this list, unlike in link_path, which encodes it. An address that already
        // holds escapes such as %20 therefore stays as it is instead of being encoded twice.
        if (byte <= 0x20 || byte >= 0x7F || c == '\'' || c == '"' || c == '<' || c == '>' || c == '(' ||
            c == ')' || c == '\\') {
            text += '%';
            text += hex[byte >> 4];
            text += hex[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text;
}

// Notes on one line: escaped, each line break (CR LF, LF or CR) as "<br />".
std::string notes_line(const std::string& p_notes) {
    // Escaping comes first. Done after the loop, it would also escape the break tags inserted
    // there and show them as text.
    const std::string escaped = html_escape_with_apostrophe(p_notes);
    std::string text;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\r') {
            text += "<br />";
            // Skips the LF of a CR LF pair, so that the pair gives one break and not two.
            if (i + 1 < escaped.size() && escaped[i + 1] == '\n')
                ++i;
        } else if (escaped[i] == '\n') {
            text += "<br />";
        } else {
            text += escaped[i];
        }
    }
    return text;
}

std::string page_file_text(const std::vector<std::string>& p_lines) {
    // The text starts with the UTF-8 byte order mark, and each line, the last one included, ends
    // with CR LF.
    std::string text = "\xEF\xBB\xBF";
    for (const std::string& line : p_lines)
        text += line + "\r\n";
    return text;
}

void write_page(const std::string& p_fileName, const std::vector<std::string>& p_lines) {
    const std::string text = page_file_text(p_lines);
    write_file_atomically(p_fileName, text.data(), text.size());
}

// Copies a picture beside a page, overwriting, unless it is that file already.
void copy_picture(const std::string& p_source, const std::string& p_target) {
    std::error_code error;
    // A picture may already lie at its target, for instance after read_wcfg has found the
    // published copy, and copy_file reports an error when source and target are the same file.
    // exists is asked first because equivalent needs a target that is there. The calls below have
    // no error_code, so a failed copy raises filesystem_error.
    if (fs::exists(p_target, error) && fs::equivalent(p_source, p_target, error))
        return;
    fs::create_directories(fs::path(p_target).parent_path());
    fs::copy_file(p_source, p_target, fs::copy_options::overwrite_existing);
}

void add_key(pugi::xml_node p_parent, const char* p_name, const std::string& p_value) {
    // Each value is an element "Key" with the attributes "Name" and "Val". pugixml copies the
    // text, so temporaries may be passed as the value.
    pugi::xml_node key = p_parent.append_child("Key");
    key.append_attribute("Name") = p_name;
    key.append_attribute("Val") = p_value.c_str();
}

pugi::xml_node find_key(pugi::xml_node p_parent, const char* p_name) {
    // The first key of that name wins if there are several. A null parent has no children, so a
    // missing section of the file leads to the same null result as a missing key.
    for (pugi::xml_node key : p_parent.children("Key"))
        if (std::string(key.attribute("Name").value()) == p_name)
            return key;
    return {};
}

std::string read_text_key(pugi::xml_node p_parent, const char* p_name) {
    // A missing key reads as empty text, as pugixml gives a null node's attribute the value "".
    return find_key(p_parent, p_name).attribute("Val").value();
}

int32_t read_int_key(pugi::xml_node p_parent, const char* p_name) {
    const pugi::xml_node key = find_key(p_parent, p_name);
    // Only a missing key counts as 0; a key that is there but does not convert raises
    // EConvertError with the stored text.
    if (!key)
        return 0;
    const std::string text = key.attribute("Val").value();
    int32_t value = 0;
    int32_t error = 0;
    text_to_int_checked(text, value, error);
    if (error != 0)
        throw EConvertError::InvalidInteger(text);
    return value;
}

// A stored picture path: an absolute one as it is, a relative one (as published copies have them)
// inside the description file's folder; one that names no file, the same file name beside the
// description file.
std::string relocated_picture(const std::string& p_path, const std::string& p_folder) {
    if (p_path.empty())
        return p_path;
    const fs::path stored(p_path);
    // What counts as absolute depends on the platform. On a POSIX system "C:\pics\a.png" is
    // relative, is not found inside the folder as "C:/pics/a.png" and ends as "a.png" beside the
    // description file if that exists.
    if (stored.is_absolute()) {
        if (is_file(p_path))
            return p_path;
    } else {
        std::string relative = p_path;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        // Normalising moves ".." parts that leave the folder to the front, so testing the first
        // part is enough: "a/../../x.png" becomes "../x.png" and is refused, while "a/../x.png"
        // becomes "x.png" and may be used.
        const fs::path inside = fs::path(relative).lexically_normal();
        // Never a way out of the folder.
        if (!inside.empty() && *inside.begin() != ".." && !inside.has_root_path() &&
            is_file(p_folder + inside.generic_string()))
            return p_folder + inside.generic_string();
    }
    // The last attempt uses the file name alone. If that fails too, the stored path goes back
    // unchanged, so the presentation keeps what was entered.
    const std::string beside = p_folder + stored_file_name(p_path);
    return is_file(beside) ? beside : p_path;
}

// The picture of a single screenshot, relative to its page: "config.jpg", or the first picture of
// the "images" folder when only that one was written.
std::string single_picture(const std::string& p_configFolder) {
    // p_configFolder must end with "/". The answer depends on the files present at the time of the
    // call, and "config.jpg" is also the answer when neither file exists.
    if (!is_file(p_configFolder + "config.jpg") && is_file(p_configFolder + "images/config_001.jpg"))
        return "images/config_001.jpg";
    return "config.jpg";
}

std::string page_head_line(const std::string& p_title) {
    return "    <title>" + html_escape_with_apostrophe(p_title) + "</title>";
}

} // namespace

void t_webPresentation::AddConfiguration(const std::string& p_name, const std::string& p_fileName,
                                         const std::string& p_fileNameWeb, const std::string& p_picture,
                                         const std::string& p_notes, int32_t p_width, int32_t p_height,
                                         int32_t p_nbFrames, bool p_single, int32_t p_typeExport,
                                         int32_t p_duration) {
    // The lists run in parallel: one index names the same configuration in each of them. A new
    // field needs its list here, in DeleteConfiguration, in wcfg_text and in read_wcfg, or the
    // indexes and the stored data drift apart.
    f_listeConfigNames.push_back(p_name);
    f_listeConfigFileNames.push_back(p_fileName);
    f_listeConfigFileNamesWeb.push_back(p_fileNameWeb);
    f_listePictureFileNames.push_back(p_picture);
    f_listeNotes.push_back(p_notes);
    f_listeWidth.push_back(p_width);
    f_listeHeight.push_back(p_height);
    f_listeNbFrames.push_back(p_nbFrames);
    f_listeSingleScreenShot.push_back(p_single);
    f_listeTypeExport.push_back(p_typeExport);
    f_listeDuration.push_back(p_duration);
}

void t_webPresentation::DeleteConfiguration(int32_t p_index) {
    // The index is tested before any list is changed, so a bad one leaves the configurations as
    // they were.
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    // A generic lambda, because the lists hold different element types. Each list filled by
    // AddConfiguration has to be shortened here, otherwise later configurations would take over
    // values of their neighbours.
    const auto at = [p_index](auto& p_list) { p_list.erase(p_list.begin() + p_index); };
    at(f_listeConfigNames);
    at(f_listeConfigFileNames);
    at(f_listeConfigFileNamesWeb);
    at(f_listePictureFileNames);
    at(f_listeNotes);
    at(f_listeWidth);
    at(f_listeHeight);
    at(f_listeNbFrames);
    at(f_listeSingleScreenShot);
    at(f_listeTypeExport);
    at(f_listeDuration);
}

std::string t_webPresentation::ConfigFolder(int32_t p_index) const {
    // A negative index becomes a huge size_t, so at() raises std::out_of_range for it just as for
    // one past the end. The result has no trailing separator: "Villa\config.htm" gives "Villa".
    const std::string& path = f_listeConfigFileNames.at(static_cast<size_t>(p_index));
    const size_t split = path.find_last_of("/\\");
    return split == std::string::npos ? std::string() : path.substr(0, split);
}

// Makes a name fit for a folder and a link: "Villa 2.0" becomes "Villa_2_0". Replacing byte by
// byte cannot split a UTF-8 character, since its bytes are all 0x80 or above when it has more than
// one. Both separators and the dot are replaced, so config_file_name puts no further folder level
// into the path.
std::string SanitizePresentationName(const std::string& p_name) {
    std::string name = p_name;
    for (char& c : name)
        if (std::string_view("/\\+=$&@:*?\"<>|.;, ").find(c) != std::string_view::npos)
            c = '_';
    return strip_accents(name);
}

std::string GetHttpPrefix(bool p_secure) {
    return p_secure ? "https://" : "http://";
}

std::string web_site_address(bool p_secure, const std::string& p_site) {
    std::string site = p_site;
    // The pages append paths such as "images/back.gif" directly to this address, so the "/" has to
    // be there. An empty site stays empty and gives the bare prefix.
    if (!site.empty() && site.back() != '/')
        site += '/';
    return GetHttpPrefix(p_secure) + site;
}

// The stored form uses "\" and the form for links uses "/". read_wcfg checks each against its own
// separator, so the two must not be swapped.
std::string config_file_name(const std::string& p_name) {
    return SanitizePresentationName(p_name) + "\\" + kConfigPage;
}

std::string config_file_name_web(const std::string& p_name) {
    return SanitizePresentationName(p_name) + "/" + kConfigPage;
}

std::string description_file_name(const std::string& p_presentationFile) {
    // Keeps folder and base name, so the description lies beside the page: "site/index.htm" gives
    // "site/index.wcfg".
    return fs::path(p_presentationFile).replace_extension(".wcfg").string();
}

std::string wcfg_text(const t_webPresentation& p_presentation) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("wcfg");
    pugi::xml_node general = root.append_child("general");
    add_key(general, "version", kWcfgVersion);
    add_key(general, "projectName", p_presentation.f_projectName);
    add_key(general, "projectLogoFilename", p_presentation.f_projectLogoFilename);
    add_key(general, "urlPublish", p_presentation.f_urlPublish);
    add_key(general, "remoteRootFolder", p_presentation.f_remoteRootFolder);
    pugi::xml_node configurations = root.append_child("configurations");
    for (size_t i = 0; i < static_cast<size_t>(p_presentation.GetCount()); ++i) {
        // A configuration is itself a "Key" named "id", with its values as nested keys. read_wcfg
        // does not use the number but takes the configurations in document order, which is
        // therefore the order of the lists.
        pugi::xml_node config = configurations.append_child("Key");
        config.append_attribute("Name") = "id";
        config.append_attribute("Val") = std::to_string(i).c_str();
        add_key(config, "configName", p_presentation.f_listeConfigNames[i]);
        add_key(config, "configFilename", p_presentation.f_listeConfigFileNames[i]);
        add_key(config, "configFilenameWeb", p_presentation.f_listeConfigFileNamesWeb[i]);
        add_key(config, "pictureFilename", p_presentation.f_listePictureFileNames[i]);
        add_key(config, "notes", p_presentation.f_listeNotes[i]);
        add_key(config, "width", std::to_string(p_presentation.f_listeWidth[i]));
        add_key(config, "height", std::to_string(p_presentation.f_listeHeight[i]));
        add_key(config, "nbFrames", std::to_string(p_presentation.f_listeNbFrames[i]));
        // read_wcfg takes "0" or a missing key as false and any other value as true.
        add_key(config, "SingleScreenShot", p_presentation.f_listeSingleScreenShot[i] ? "1" : "0");
        add_key(config, "typeExport", std::to_string(p_presentation.f_listeTypeExport[i]));
        add_key(config, "duration", std::to_string(p_presentation.f_listeDuration[i]));
    }
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void write_wcfg(const t_webPresentation& p_presentation, const std::string& p_fileName) {
    const std::string text = wcfg_text(p_presentation);
    write_file_atomically(p_fileName, text.data(), text.size());
}

t_webPresentation read_wcfg(const std::string& p_fileName) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(p_fileName.c_str());
    if (!parsed)
        throw std::runtime_error(std::string(parsed.description()) + " at offset " +
                                 std::to_string(parsed.offset));
    // Pictures are looked up from where the description file lies now, so a presentation moved
    // together with its pictures still finds them.
    const std::string folder = presentation_folder(p_fileName);
    t_webPresentation presentation;
    const pugi::xml_node root = document.child("wcfg");
    const pugi::xml_node general = root.child("general");
    presentation.f_projectName = read_text_key(general, "projectName");
    presentation.f_projectLogoFilename =
        relocated_picture(read_text_key(general, "projectLogoFilename"), folder);
    presentation.f_urlPublish = read_text_key(general, "urlPublish");
    presentation.f_remoteRootFolder = read_text_key(general, "remoteRootFolder");
    for (pugi::xml_node config : root.child("configurations").children("Key")) {
        const std::string name = read_text_key(config, "configName");
        std::string fileName = read_text_key(config, "configFilename");
        // The folder part of this path is later created and written to by write_configuration_page
        // under the presentation's folder, so it has to be a single plain name. Any other stored
        // path is replaced by the one derived from the configuration's name.
        if (!is_single_folder_page(fileName, '\\'))
            fileName = config_file_name(name);
        std::string fileNameWeb = read_text_key(config, "configFilenameWeb");
        if (!is_single_folder_page(fileNameWeb, '/'))
            fileNameWeb = config_file_name_web(name);
        const pugi::xml_node single = find_key(config, "SingleScreenShot");
        presentation.AddConfiguration(name, fileName, fileNameWeb,
                                      relocated_picture(read_text_key(config, "pictureFilename"), folder),
                                      read_text_key(config, "notes"), read_int_key(config, "width"),
                                      read_int_key(config, "height"), read_int_key(config, "nbFrames"),
                                      !single.empty() && std::string(single.attribute("Val").value()) != "0",
                                      read_int_key(config, "typeExport"), read_int_key(config, "duration"));
    }
    return presentation;
}

t_webPresentation presentation_for_site(const t_webPresentation& p_presentation) {
    t_webPresentation site = p_presentation;
    // The copies write_index_page and write_configuration_page make, named from the folder.
    site.f_projectLogoFilename = stored_file_name(p_presentation.f_projectLogoFilename);
    // The paths become relative to the description file, for example "Villa/images/front.png",
    // which relocated_picture resolves again on reading. An unusable picture keeps only its file
    // name, as no copy of it is made.
    for (int32_t i = 0; i < site.GetCount(); ++i) {
        // A reference into the copied list. The usability test has to see the original path, so it
        // runs before the assignment replaces it.
        std::string& picture = site.f_listePictureFileNames[static_cast<size_t>(i)];
        const std::string name = stored_file_name(picture);
        picture = is_usable_picture(picture) && !name.empty()
                      ? p_presentation.ConfigFolder(i) + "/images/" + name
                      : name;
    }
    return site;
}

// The extension, in any letter case, picks the decoder, and the whole file is then decoded. A file
// with the wrong extension fails if its decoder refuses the content. Each call reads and decodes
// again, which counts for large pictures, as the page writers ask more than once.
bool is_usable_picture(const std::string& p_fileName) {
    if (!is_file(p_fileName))
        return false;
    const std::string extension = ascii_lower(fs::path(p_fileName).extension().string());
    using Decoder = bool (*)(const uint8_t*, size_t, RgbaPicture&, std::string*);
    Decoder decoder = nullptr;
    if (extension == ".png")
        decoder = decode_png;
    else if (extension == ".gif")
        decoder = decode_gif;
    else if (extension == ".jpg" || extension == ".jpeg")
        decoder = decode_jpeg;
    else if (extension == ".bmp")
        decoder = decode_bmp;
    if (decoder == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    try {
        // A file that cannot be read, perhaps because it vanished since the test above, counts as
        // unusable and does not stop the page from being written.
        bytes = read_file_bytes(p_fileName);
    } catch (const std::exception&) {
        return false;
    }
    RgbaPicture picture;
    return !bytes.empty() && decoder(bytes.data(), bytes.size(), picture, nullptr);
}

std::string index_page_text(const t_webPresentation& p_presentation, const std::string& p_siteAddress) {
    std::vector<std::string> lines{
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "  <head>",
        "    <meta charset=\"utf-8\">",
        page_head_line(p_presentation.f_projectName),
        "    <style>",
        "      body{",
        "        background-color:#C0C0C0;",
        "        background: url('" + quoted_address(p_siteAddress + "images/back.gif") + "');",
        "      }",
        "      A:link {text-decoration: none; color: black;}",
        "      A:visited {text-decoration: none; color: black;}",
        "      A:active {text-decoration: none; color: black;}",
        "      A:hover {text-decoration: underline; color: #999;}",
        "    </style>",
        "  </head>",
        std::string("  <body style=\"text-align:center; font-family:verdana, sans-serif; font-size:0.9em; "
                    "margin:10px;\">"),
        std::string(
            "    <div style=\"background-color:#FFFFFF; border:0px solid #000; width:200px; text-align:left; "
            "padding:10px; position:fixed; left:10px; top:10px; bottom:10px; \">"),
    };
    // The link is the bare file name, because write_index_page puts the copy beside the page. Both
    // places use the same usability test, so link and copy go together.
    if (is_usable_picture(p_presentation.f_projectLogoFilename)) {
        lines.push_back("      <img src=\"" +
                        link_path(stored_file_name(p_presentation.f_projectLogoFilename)) + "\" alt=\"" +
                        html_escape_with_apostrophe(p_presentation.f_projectName) +
                        "\" style=\"border:0; max-width:100%; max-height:100%;\"><br />");
        lines.emplace_back("      <br />");
    }
    lines.push_back("      <b>" + html_escape_with_apostrophe(p_presentation.f_projectName) + "</b><br />");
    lines.emplace_back("      <br />");
    lines.emplace_back("      <br />");
    lines.emplace_back("      Configurations:<br />");
    lines.emplace_back("      <ul style=\"list-style-type:square\">");
    // The target "ifviewer" must match the name of the frame below; otherwise a click would open
    // the configuration outside the frame. The web form of the path is used, as links need "/".
    for (size_t i = 0; i < static_cast<size_t>(p_presentation.GetCount()); ++i)
        lines.push_back("        <li><a href=\"" + link_path(p_presentation.f_listeConfigFileNamesWeb[i]) +
                        "\" target=\"ifviewer\">" +
                        html_escape_with_apostrophe(p_presentation.f_listeConfigNames[i]) +
                        "</a><br /><br /></li>");
    lines.emplace_back("      </ul>");
    lines.emplace_back("    </div>");
    lines.emplace_back("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; "
                       "padding:10px; position:fixed; left:240px; top:10px; bottom:10px; right:10px; \">");
    // Without configurations the frame shows an empty page.
    const std::string first = p_presentation.GetCount() > 0
                                  ? link_path(p_presentation.f_listeConfigFileNamesWeb[0])
                                  : std::string("about:blank");
    // The frame starts with the first configuration, so the order of the lists also decides what a
    // visitor sees first.
    lines.push_back("      <iframe name=\"ifviewer\" id=\"ifviewer\" title=\"" +
                    html_escape_with_apostrophe(p_presentation.f_projectName) + "\" src=\"" + first +
                    "\" width=\"100%\" height=\"100%\" style=\"border:0;\"></iframe>");
    lines.emplace_back("    </div>");
    lines.emplace_back("  </body>");
    lines.emplace_back("</html>");
    return page_file_text(lines);
}

std::string logo_copy_file_name(const t_webPresentation& p_presentation,
                                const std::string& p_presentationFile) {
    // An empty result means that there is nothing to copy, either because no logo is set or
    // because it does not decode.
    const std::string& logo = p_presentation.f_projectLogoFilename;
    return is_usable_picture(logo) ? presentation_folder(p_presentationFile) + stored_file_name(logo)
                                   : std::string();
}

void write_index_page(const t_webPresentation& p_presentation, const std::string& p_presentationFile,
                      const std::string& p_siteAddress) {
    // The logo is copied before the page is written. If the copy raises an exception, an index
    // page from an earlier run stays as it was.
    const std::string copy = logo_copy_file_name(p_presentation, p_presentationFile);
    if (!copy.empty())
        copy_picture(p_presentation.f_projectLogoFilename, copy);
    const std::string text = index_page_text(p_presentation, p_siteAddress);
    write_file_atomically(p_presentationFile, text.data(), text.size());
}

namespace {

std::vector<std::string> configuration_page_lines(const t_webPresentation& p_presentation, size_t p_index,
                                                  const std::string& p_configFolder,
                                                  const std::string& p_siteAddress) {
    const std::string& name = p_presentation.f_listeConfigNames[p_index];
    std::vector<std::string> lines{
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "  <head>",
        "    <meta charset=\"utf-8\">",
        page_head_line(name),
        "    <script src='" + quoted_address(p_siteAddress + "js/jquery-1.9.1.min.js") + "'></script>",
        "    <script src='" + quoted_address(p_siteAddress + "js/jquery.reel-bundle.js") + "'></script>",
        "  </head>",
        std::string("  <body style=\"text-align:center; background-color:#FFFFFF; margin:0px; padding:0px; "
                    "font-family:verdana, sans-serif; font-size:0.9em;\">"),
        std::string("    <div style=\"background-color:#FFFFFF; border:0px solid #000; padding:10px; "
                    "position:fixed; left:0px; top:0px; bottom:0px; right:190px; text-align:center; \">"),
    };
    // Only export type 0 puts an image into the main area; other types leave it empty, while the
    // side column with name and notes is still written.
    if (p_presentation.f_listeTypeExport[p_index] == 0) {
        // Starts with the quote that closes the src attribute opened by the lines below. The img
        // tag itself stays open for the further attributes and is closed by the line after both
        // branches.
        const std::string size = "\" alt=\"" + html_escape_with_apostrophe(name) + "\" width=\"" +
                                 std::to_string(p_presentation.f_listeWidth[p_index]) + "\" height=\"" +
                                 std::to_string(p_presentation.f_listeHeight[p_index]) + "\"";
        const std::string style =
            "     style=\"max-height:100%;height:auto;width:auto;max-width:100%;margin:auto;display:block;\"";
        lines.emplace_back("");
        if (p_presentation.f_listeSingleScreenShot[p_index]) {
            lines.push_back("    <img id=\"imageJPG\" src=\"" + single_picture(p_configFolder) + size);
            lines.push_back(style);
        } else {
            const int32_t duration = p_presentation.f_listeDuration[p_index];
            // Reel takes its speed in turns per second, so the duration counts as the milliseconds
            // of one turn: 4000 gives 0.25. A duration of 0 or less cannot be divided by and falls
            // back to 0.3.
            const double speed = duration > 0 ? 1000.0 / duration : 0.3;
            lines.push_back("    <img id=\"imageJPG\" src=\"images/config_001.jpg" + size);
            lines.push_back(style);
            lines.emplace_back("     class=\"reel\"");
            lines.push_back("     data-speed=\"" + format_number(2, true, 0, speed, 0, 0, false, false) +
                            "\"");
            // Reel replaces ### with the frame number padded to three digits. The frames must
            // therefore be named from config_001.jpg on, in step with the src above and the frame
            // count below.
            lines.emplace_back("     data-images=\"images/config_###.jpg\"");
            lines.push_back("     data-frames=\"" + std::to_string(p_presentation.f_listeNbFrames[p_index]) +
                            "\"");
            lines.emplace_back("     data-loops=\"true\"");
            lines.emplace_back("     data-cw=\"true\"");
            lines.emplace_back("     data-delay=\"1\"");
            lines.emplace_back("     data-throwable=\"1.2\"");
            lines.emplace_back("     data-responsive=\"true\"");
        }
        lines.emplace_back("     />");
    }
    lines.emplace_back("    </div>");
    lines.emplace_back("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; "
                       "padding:10px; position:fixed; width:170px; top:0px; bottom:0px; right:0px; \">");
    const std::string& picture = p_presentation.f_listePictureFileNames[p_index];
    if (is_usable_picture(picture)) {
        // The same path below the page's folder that write_configuration_page copies the picture
        // to. The link opens in the whole window, because this page normally sits inside the frame
        // of the index.
        const std::string link = link_path("images/" + stored_file_name(picture));
        lines.push_back("      <a href=\"" + link + "\" target=\"_top\"><img src=\"" + link + "\" alt=\"" +
                        html_escape_with_apostrophe(name) +
                        "\" style=\"border:0; max-width:100%; max-height:100%;\"></a><br />");
        lines.emplace_back("      <br />");
    }
    lines.push_back("      <b>" + html_escape_with_apostrophe(name) + "</b><br />");
    lines.emplace_back("      <br />");
    lines.push_back(notes_line(p_presentation.f_listeNotes[p_index]));
    lines.emplace_back("    </div>");
    lines.emplace_back("  </body>");
    lines.emplace_back("");
    lines.emplace_back("</html>");
    return lines;
}

} // namespace

void write_configuration_page(const t_webPresentation& p_presentation, const std::string& p_presentationFile,
                              int32_t p_index, const std::string& p_siteAddress) {
    // An index out of range is passed over silently, unlike in DeleteConfiguration, which raises
    // an exception.
    if (p_index < 0 || p_index >= p_presentation.GetCount())
        return;
    const auto index = static_cast<size_t>(p_index);
    const std::string folder =
        presentation_folder(p_presentationFile) + p_presentation.ConfigFolder(p_index) + "/";
    // The folder has to exist before the page is written into it. Exported screenshots should be
    // in it before this call, because single_picture looks at the files there to choose the image
    // of a single screenshot.
    fs::create_directories(folder);
    const std::string& picture = p_presentation.f_listePictureFileNames[index];
    if (is_usable_picture(picture))
        copy_picture(picture, folder + "images/" + stored_file_name(picture));
    write_page(folder + kConfigPage, configuration_page_lines(p_presentation, index, folder, p_siteAddress));
}

} // namespace tv
