// Web presentations on disk: names made safe for folders, the description file written and read
// back (and what it may not do), and the two pages compared byte for byte with texts written by
// hand from the page layouts.
#include "view/windows/web_presentation.h"

#include "platform/png_codec.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Lines as a page holds them: a byte-order mark, each line ended by CR LF.
std::string page_bytes(const std::vector<std::string>& p_lines) {
    // The mark is the UTF-8 one, three bytes. Comparisons against this text are exact to the byte,
    // so a page written without the mark, or with bare LF line ends, fails.
    std::string text = "\xEF\xBB\xBF";
    // The last line gets its CR LF too, and an empty string in the list stands for a blank line.
    for (const std::string& line : p_lines)
        text += line + "\r\n";
    return text;
}

// A small real picture.
void write_png(const std::string& p_path) {
    RgbaPicture picture;
    picture.width = 3;
    picture.height = 2;
    // 3 x 2 pixels at four channel bytes each make 24 bytes. Changing the width or height means
    // changing this count as well.
    picture.pixels.assign(24, 200);
    const std::vector<uint8_t> bytes = encode_png(picture);
    // The string is built from the byte range, not from a C string, because PNG data contains zero
    // bytes that would otherwise cut it short.
    test::write_text(p_path, std::string(bytes.begin(), bytes.end()));
}

// The fixture most page tests start from, relying on the order: index 0 is a series of 36 frames,
// index 1 a single screenshot. Neither has a picture, so a test that needs one sets the path
// itself.
t_webPresentation two_configurations() {
    t_webPresentation p;
    p.f_projectName = "Demo boat";
    // After the two page names come picture, notes, width, height, number of frames, the
    // single-screenshot flag, export type and duration, as the description file below spells them
    // out.
    p.AddConfiguration("Upwind: 12 kn", config_file_name("Upwind: 12 kn"),
                       config_file_name_web("Upwind: 12 kn"), "", "Main and genoa", 160, 120, 36, false, 0,
                       2000);
    // The notes hold a CR LF and markup, so this one entry exercises line-break and escape
    // handling both in the description file and in the page.
    p.AddConfiguration("Spinnaker", config_file_name("Spinnaker"), config_file_name_web("Spinnaker"), "",
                       "Notes:\r\n<i>Enter some information</i>", 150, 200, 1, true, 0, 0);
    return p;
}

// The sanitised name becomes the folder of a configuration, so a change in these rules moves pages
// and breaks the links to them.
TEST(WebPresentationNames, SanitisedForFoldersAndFiles) {
    struct NameCase {
        const char* name;
        const char* sanitised;
    };
    // Each replaced character gives its own underscore and runs are not merged: the colon and the
    // space in "Upwind: 12 kn" give two. An accented letter falls back to its base letter, so the
    // two UTF-8 bytes of the first one become a single "E". An empty name stays empty.
    for (const NameCase& c :
         std::vector<NameCase>{{"My boat v1.2", "My_boat_v1_2"},
                               {"Upwind: 12 kn", "Upwind__12_kn"},
                               {"...", "___"},
                               {"\xC3\x89t\xC3\xA9", "Ete"},
                               {"a/b\\c+d=e$f&g@h*i?j\"k<l>m|n;o,p", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p"},
                               {"", ""}})
        EXPECT_EQ(SanitizePresentationName(c.name), c.sanitised) << c.name;
    // The same folder is spelled twice, with a backslash for the stored file name and with a slash
    // for links.
    EXPECT_EQ(config_file_name("Upwind: 12 kn"), "Upwind__12_kn\\config.htm");
    EXPECT_EQ(config_file_name_web("Upwind: 12 kn"), "Upwind__12_kn/config.htm");
    // The description sits beside the index page; just the extension changes.
    EXPECT_EQ(description_file_name("/web/My_boat_v1_2.htm"), "/web/My_boat_v1_2.wcfg");
    EXPECT_EQ(GetHttpPrefix(false), "http://");
    EXPECT_EQ(GetHttpPrefix(true), "https://");
    // The closing slash is added when the host lacks one and is not doubled when it is already
    // there, as the second case shows.
    EXPECT_EQ(web_site_address(true, "presentations.example.org"), "https://presentations.example.org/");
    EXPECT_EQ(web_site_address(false, "example.org/p/"), "http://example.org/p/");
}

class WebPresentationFiles : public test::TempDirTest {};

TEST_F(WebPresentationFiles, DescriptionFileAsWrittenByHandAndReadBack) {
    const t_webPresentation p = two_configurations();
    // The raw string starts right at the XML declaration and ends with a line feed, both part of
    // the comparison. In attribute values "<" is escaped while ">" stays as it is. The CR LF in
    // the notes is written as character references, because an XML parser turns literal line
    // breaks in an attribute into spaces and the notes would not survive the round trip.
    const std::string expected = R"(<?xml version="1.0"?>
<wcfg>
  <general>
    <Key Name="version" Val="05022014" />
    <Key Name="projectName" Val="Demo boat" />
    <Key Name="projectLogoFilename" Val="" />
    <Key Name="urlPublish" Val="" />
    <Key Name="remoteRootFolder" Val="" />
  </general>
  <configurations>
    <Key Name="id" Val="0">
      <Key Name="configName" Val="Upwind: 12 kn" />
      <Key Name="configFilename" Val="Upwind__12_kn\config.htm" />
      <Key Name="configFilenameWeb" Val="Upwind__12_kn/config.htm" />
      <Key Name="pictureFilename" Val="" />
      <Key Name="notes" Val="Main and genoa" />
      <Key Name="width" Val="160" />
      <Key Name="height" Val="120" />
      <Key Name="nbFrames" Val="36" />
      <Key Name="SingleScreenShot" Val="0" />
      <Key Name="typeExport" Val="0" />
      <Key Name="duration" Val="2000" />
    </Key>
    <Key Name="id" Val="1">
      <Key Name="configName" Val="Spinnaker" />
      <Key Name="configFilename" Val="Spinnaker\config.htm" />
      <Key Name="configFilenameWeb" Val="Spinnaker/config.htm" />
      <Key Name="pictureFilename" Val="" />
      <Key Name="notes" Val="Notes:&#13;&#10;&lt;i>Enter some information&lt;/i>" />
      <Key Name="width" Val="150" />
      <Key Name="height" Val="200" />
      <Key Name="nbFrames" Val="1" />
      <Key Name="SingleScreenShot" Val="1" />
      <Key Name="typeExport" Val="0" />
      <Key Name="duration" Val="0" />
    </Key>
  </configurations>
</wcfg>
)";
    EXPECT_EQ(wcfg_text(p), expected);
    const std::string file = temp.file("demo.wcfg");
    write_wcfg(p, file);
    // Equality covers the whole presentation, so a value that is written but not read back shows
    // up here.
    EXPECT_EQ(read_wcfg(file), p);
}

TEST_F(WebPresentationFiles, ReadingIsLenientAboutWhatIsMissing) {
    const std::string file = temp.file("p/old.wcfg");
    // Other ids than "id", a missing number, "yes" as a flag, no flag, a moved picture.
    write_png(temp.file("p/boat.png"));
    // Two configurations, one under the key name "first" and one with no name at all: the position
    // inside the configurations element makes them count, not the key name. Both picture paths
    // point to folders of another machine, one in Windows form and one in Unix form.
    test::write_text(file, R"(<?xml version="1.0"?>
<wcfg>
  <general><Key Name="projectName" Val="Old" /><Key Name="projectLogoFilename" Val="C:\pictures\boat.png" /></general>
  <configurations>
    <Key Name="first" Val="7"><Key Name="configName" Val="A" /><Key Name="configFilename" Val="A\config.htm" />
      <Key Name="width" Val="10" /><Key Name="SingleScreenShot" Val="yes" />
      <Key Name="pictureFilename" Val="/gone/boat.png" /></Key>
    <Key><Key Name="configName" Val="B" /></Key>
  </configurations>
</wcfg>)");
    const t_webPresentation p = read_wcfg(file);
    EXPECT_EQ(p.f_projectName, "Old");
    // The stored path leads nowhere, so its last part, boat.png, is looked up in the folder of the
    // description file. This works for backslash paths on whatever system the test runs on.
    EXPECT_EQ(p.f_projectLogoFilename, temp.file("p/boat.png"));
    ASSERT_EQ(p.GetCount(), 2);
    // The lists run in parallel, one entry per configuration. A missing number has to add a 0,
    // because skipping it would shift the values of later configurations.
    EXPECT_EQ(p.f_listeWidth, (std::vector<int32_t>{10, 0}));
    EXPECT_EQ(p.f_listeHeight, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(p.f_listeSingleScreenShot, (std::vector<bool>{true, false}));
    EXPECT_EQ(p.f_listePictureFileNames[0], temp.file("p/boat.png"));
    // A keeps its folder, with the backslash turned into a slash. B stores no page name at all, so
    // its page is derived from the configuration name.
    EXPECT_EQ(p.f_listeConfigFileNamesWeb, (std::vector<std::string>{"A/config.htm", "B/config.htm"}));
    EXPECT_EQ(p.f_listeNotes, (std::vector<std::string>{"", ""}));
}

TEST_F(WebPresentationFiles, PagePathsThatLeaveTheFolderAreMadeFromTheName) {
    // What is accepted is one plain folder followed by config.htm. These cases break that by
    // climbing up, nesting too deep, holding a slash inside the folder part, naming another page
    // or leaving the folder empty. "a\b\config.htm" would stay inside the presentation and is
    // replaced all the same.
    for (const char* stored : {"..\\..\\x\\config.htm", "..\\config.htm", "a\\b\\config.htm",
                               "/etc\\config.htm", "x\\other.htm", "\\config.htm"}) {
        // The web name climbs out in every round, so both stored names have to be replaced by ones
        // made from "Reach 2".
        test::write_text(
            temp.file("w.wcfg"),
            std::string(R"(<wcfg><configurations><Key><Key Name="configName" Val="Reach 2" />)") +
                "<Key Name=\"configFilename\" Val=\"" + stored + "\" />" +
                "<Key Name=\"configFilenameWeb\" Val=\"../../x/config.htm\" "
                "/></Key></configurations></wcfg>");
        const t_webPresentation p = read_wcfg(temp.file("w.wcfg"));
        ASSERT_EQ(p.GetCount(), 1);
        EXPECT_EQ(p.f_listeConfigFileNames[0], "Reach_2\\config.htm") << stored;
        EXPECT_EQ(p.f_listeConfigFileNamesWeb[0], "Reach_2/config.htm");
    }
    // The page lands inside the presentation folder.
    const t_webPresentation p = read_wcfg(temp.file("w.wcfg"));
    // The description left by the last round is used here. The index page itself is never written;
    // its path only tells where the site folder is, and the call has to create the Reach_2 folder.
    write_configuration_page(p, temp.file("site/index.htm"), 0, "https://example.org/");
    EXPECT_TRUE(fs::exists(temp.file("site/Reach_2/config.htm")));
}

TEST_F(WebPresentationFiles, WhatDoesNotReadRaises) {
    // Elements left open are an error, unlike keys that are simply absent.
    test::write_text(temp.file("bad.wcfg"), "<wcfg><general>");
    EXPECT_ANY_THROW(read_wcfg(temp.file("bad.wcfg")));
    // A missing number reads as 0, but one with trailing characters raises instead of being cut to
    // 12. The kind of exception is left open.
    test::write_text(
        temp.file("num.wcfg"),
        R"(<wcfg><configurations><Key><Key Name="width" Val="12a" /></Key></configurations></wcfg>)");
    EXPECT_ANY_THROW(read_wcfg(temp.file("num.wcfg")));
}

TEST_F(WebPresentationFiles, OnlyRealPicturesAreTaken) {
    write_png(temp.file("logo.png"));
    test::write_text(temp.file("notes.png"), "not a picture");
    write_png(temp.file("logo.txt"));
    EXPECT_TRUE(is_usable_picture(temp.file("logo.png")));
    EXPECT_FALSE(is_usable_picture(temp.file("notes.png")));
    EXPECT_FALSE(is_usable_picture(temp.file("logo.txt")));
    EXPECT_FALSE(is_usable_picture(temp.file("missing.png")));
    EXPECT_FALSE(is_usable_picture(temp.path()));
}

TEST_F(WebPresentationFiles, IndexPageWithLogoAndTwoConfigurations) {
    t_webPresentation p = two_configurations();
    write_png(temp.file("pictures/logo.png"));
    p.f_projectLogoFilename = temp.file("pictures/logo.png");
    const std::string index = temp.file("site/Demo.htm");
    // Besides writing the page, this copies the logo next to it, which is why the page can name it
    // as plain logo.png.
    write_index_page(p, index, "https://presentations.example.org/");
    EXPECT_TRUE(fs::exists(temp.file("site/logo.png")));
    // Links to the configurations are relative, so the folder can be moved as a whole; the site
    // address appears just in the background image. The frame opens on the first configuration,
    // and each list link loads into it through the target name.
    const std::string expected = page_bytes({
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "  <head>",
        "    <meta charset=\"utf-8\">",
        "    <title>Demo boat</title>",
        "    <style>",
        "      body{",
        "        background-color:#C0C0C0;",
        "        background: url('https://presentations.example.org/images/back.gif');",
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
        std::string("      <img src=\"logo.png\" alt=\"Demo boat\" style=\"border:0; max-width:100%; "
                    "max-height:100%;\"><br />"),
        "      <br />",
        "      <b>Demo boat</b><br />",
        "      <br />",
        "      <br />",
        "      Configurations:<br />",
        "      <ul style=\"list-style-type:square\">",
        std::string(
            "        <li><a href=\"Upwind__12_kn/config.htm\" target=\"ifviewer\">Upwind: 12 kn</a><br /><br "
            "/></li>"),
        "        <li><a href=\"Spinnaker/config.htm\" target=\"ifviewer\">Spinnaker</a><br /><br /></li>",
        "      </ul>",
        "    </div>",
        std::string("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; "
                    "padding:10px; "
                    "position:fixed; left:240px; top:10px; bottom:10px; right:10px; \">"),
        std::string("      <iframe name=\"ifviewer\" id=\"ifviewer\" title=\"Demo boat\" "
                    "src=\"Upwind__12_kn/config.htm\" "
                    "width=\"100%\" height=\"100%\" style=\"border:0;\"></iframe>"),
        "    </div>",
        "  </body>",
        "</html>",
    });
    EXPECT_EQ(test::read_text(index), expected);

    // Without configurations the frame shows an empty page, and names are escaped.
    t_webPresentation empty;
    // In pages ">" is escaped too, unlike in the description file.
    empty.f_projectName = "A<b>&";
    const std::string text = index_page_text(empty, "https://x.org/");
    EXPECT_NE(text.find("    <title>A&lt;b&gt;&amp;</title>\r\n"), std::string::npos);
    EXPECT_NE(text.find("src=\"about:blank\""), std::string::npos);
    // With no logo set, the image element is left out altogether rather than written with an empty
    // source.
    EXPECT_EQ(text.find("<img"), std::string::npos);
}

// The lines of a configuration page before and after its picture lines.
std::vector<std::string> page_head(const std::string& p_title) {
    return {
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "  <head>",
        "    <meta charset=\"utf-8\">",
        "    <title>" + p_title + "</title>",
        "    <script src='http://example.org/js/jquery-1.9.1.min.js'></script>",
        "    <script src='http://example.org/js/jquery.reel-bundle.js'></script>",
        "  </head>",
        std::string("  <body style=\"text-align:center; background-color:#FFFFFF; margin:0px; padding:0px; "
                    "font-family:verdana, sans-serif; font-size:0.9em;\">"),
        std::string("    <div style=\"background-color:#FFFFFF; border:0px solid #000; padding:10px; "
                    "position:fixed; left:0px; top:0px; bottom:0px; right:190px; text-align:center; \">"),
    };
}

// The link lines are empty for a configuration without a picture. Notes are passed in their final
// HTML form and stand unindented on a line of their own.
std::vector<std::string> page_tail(const std::vector<std::string>& p_pictureLink, const std::string& p_name,
                                   const std::string& p_notes) {
    std::vector<std::string> lines{
        "    </div>",
        std::string("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; "
                    "padding:10px; "
                    "position:fixed; width:170px; top:0px; bottom:0px; right:0px; \">"),
    };
    lines.insert(lines.end(), p_pictureLink.begin(), p_pictureLink.end());
    // The elements of a braced list must share one type for the loop to compile, hence the
    // explicit strings. The empty one is the blank line before the closing html tag.
    for (const std::string& line :
         {"      <b>" + p_name + "</b><br />", std::string("      <br />"), p_notes,
          std::string("    </div>"), std::string("  </body>"), std::string(), std::string("</html>")})
        lines.push_back(line);
    return lines;
}

// The first list is taken by value and serves as the working copy, so calls can be nested to chain
// head, picture and tail.
std::vector<std::string> joined(std::vector<std::string> p_a, const std::vector<std::string>& p_b) {
    p_a.insert(p_a.end(), p_b.begin(), p_b.end());
    return p_a;
}

TEST_F(WebPresentationFiles, SeriesPagesWithTheirSpeed) {
    struct SpeedCase {
        int32_t duration;
        const char* speed;
    };
    // The speed is 1000 divided by the duration, with two decimals: 2000 gives 0.50 and 400 gives
    // 2.50. A duration of 0 cannot be divided by and falls back to 0.30.
    for (const SpeedCase& c : std::vector<SpeedCase>{{2000, "0.50"}, {0, "0.30"}, {400, "2.50"}}) {
        t_webPresentation p = two_configurations();
        p.f_listeDuration[0] = c.duration;
        write_png(temp.file("pics/sail plan.png"));
        p.f_listePictureFileNames[0] = temp.file("pics/sail plan.png");
        // All rounds write into the same site folder, so from the second one on, the page and the
        // copied picture replace existing files without raising.
        write_configuration_page(p, temp.file("site/Demo.htm"), 0, "http://example.org/");
        EXPECT_TRUE(fs::exists(temp.file("site/Upwind__12_kn/images/sail plan.png")));
        // The frame files are named by pattern and need not exist: no config_001.jpg is written in
        // this test, yet the page refers to it. Size and frame count come from the configuration.
        const std::vector<std::string> picture{
            "",
            std::string("    <img id=\"imageJPG\" src=\"images/config_001.jpg\" alt=\"Upwind: 12 kn\" "
                        "width=\"160\" height=\"120\""),
            "     style=\"max-height:100%;height:auto;width:auto;max-width:100%;margin:auto;display:block;\"",
            "     class=\"reel\"",
            std::string("     data-speed=\"") + c.speed + "\"",
            "     data-images=\"images/config_###.jpg\"",
            "     data-frames=\"36\"",
            "     data-loops=\"true\"",
            "     data-cw=\"true\"",
            "     data-delay=\"1\"",
            "     data-throwable=\"1.2\"",
            "     data-responsive=\"true\"",
            "     />",
        };
        // The copy keeps the space in its file name on disk, while the link has to write it as
        // %20.
        const std::vector<std::string> link{
            std::string("      <a href=\"images/sail%20plan.png\" target=\"_top\"><img "
                        "src=\"images/sail%20plan.png\" alt=\"Upwind: 12 kn\" "
                        "style=\"border:0; max-width:100%; max-height:100%;\"></a><br />"),
            "      <br />"};
        EXPECT_EQ(test::read_text(temp.file("site/Upwind__12_kn/config.htm")),
                  page_bytes(joined(joined(page_head("Upwind: 12 kn"), picture),
                                    page_tail(link, "Upwind: 12 kn", "Main and genoa"))))
            << c.duration;
    }
}

TEST_F(WebPresentationFiles, SingleScreenshotPageWithTwoLineNotes) {
    t_webPresentation p = two_configurations();
    // A single screenshot lies beside its page as config.jpg and carries none of the reel
    // attributes, so it stays a plain image.
    const std::vector<std::string> picture{
        "",
        "    <img id=\"imageJPG\" src=\"config.jpg\" alt=\"Spinnaker\" width=\"150\" height=\"200\"",
        "     style=\"max-height:100%;height:auto;width:auto;max-width:100%;margin:auto;display:block;\"",
        "     />",
    };
    write_configuration_page(p, temp.file("site/Demo.htm"), 1, "http://example.org/");
    // The CR LF in the notes becomes one line break element, not two, and the markup typed into
    // them shows as text.
    EXPECT_EQ(test::read_text(temp.file("site/Spinnaker/config.htm")),
              page_bytes(joined(
                  joined(page_head("Spinnaker"), picture),
                  page_tail({}, "Spinnaker", "Notes:<br />&lt;i&gt;Enter some information&lt;/i&gt;"))));

    // Written only as the first picture of a series: that picture is shown.
    test::write_text(temp.file("site/Spinnaker/images/config_001.jpg"), "x");
    // No config.jpg exists now, but the first frame does. Its content is a mere "x", so the choice
    // rests on the file being there, not on its being a readable picture.
    write_configuration_page(p, temp.file("site/Demo.htm"), 1, "http://example.org/");
    EXPECT_NE(
        test::read_text(temp.file("site/Spinnaker/config.htm"))
            .find("    <img id=\"imageJPG\" src=\"images/config_001.jpg\" alt=\"Spinnaker\" width=\"150\" "
                  "height=\"200\"\r\n"),
        std::string::npos);
    // Out of range: nothing.
    write_configuration_page(p, temp.file("site/Demo.htm"), 2, "http://example.org/");
    // Index 2 is one past the last configuration. Neither call has an expectation attached; the
    // test fails here if one of them throws.
    write_configuration_page(p, temp.file("site/Demo.htm"), -1, "http://example.org/");
}

TEST_F(WebPresentationFiles, TheSitesDescriptionNamesPicturesInsideThePresentationOnly) {
    t_webPresentation p = two_configurations();
    write_png(temp.file("pictures/logo.png"));
    write_png(temp.file("pics/sail plan.png"));
    p.f_projectLogoFilename = temp.file("pictures/logo.png");
    p.f_listePictureFileNames[0] = temp.file("pics/sail plan.png");
    // This file is never created, so it stands for a picture that was lost after being chosen.
    p.f_listePictureFileNames[1] = temp.file("pics/gone.png");
    const std::string index = temp.file("site/Demo.htm");
    write_index_page(p, index, "https://example.org/");
    // Writing the pages is what makes the copies that the relative paths name further down. Only
    // configuration 0 is written, as the picture of the other one does not exist.
    write_configuration_page(p, index, 0, "https://example.org/");

    const t_webPresentation site = presentation_for_site(p);
    EXPECT_EQ(site.f_projectLogoFilename, "logo.png");
    // A picture that exists is named by its copy under the configuration's images folder, with
    // slashes. A missing one shrinks to its bare file name, so no local folder remains in the
    // text.
    EXPECT_EQ(site.f_listePictureFileNames,
              (std::vector<std::string>{"Upwind__12_kn/images/sail plan.png", "gone.png"}));
    EXPECT_EQ(wcfg_text(site).find(temp.path()), std::string::npos);

    // Read back beside its pages, the relative paths name the copies; the saved one is unchanged.
    write_wcfg(site, temp.file("site/Demo.wcfg"));
    const t_webPresentation read = read_wcfg(temp.file("site/Demo.wcfg"));
    EXPECT_EQ(read.f_projectLogoFilename, temp.file("site/logo.png"));
    EXPECT_EQ(read.f_listePictureFileNames[0], temp.file("site/Upwind__12_kn/images/sail plan.png"));
    // With no such file beside the description, the name stays as stored instead of becoming a
    // full path.
    EXPECT_EQ(read.f_listePictureFileNames[1], "gone.png");
    // Preparing an already prepared presentation again gives the same names, so reading and
    // publishing repeatedly does not nest the paths deeper.
    EXPECT_EQ(presentation_for_site(read).f_listePictureFileNames, site.f_listePictureFileNames);
    // A relative path never leads out of the folder.
    t_webPresentation outside = site;
    // From the site folder this path does reach an existing picture, so it is left unresolved
    // because it climbs out, not because the file is missing.
    outside.f_listePictureFileNames[1] = "../pics/sail plan.png";
    write_wcfg(outside, temp.file("site/Demo.wcfg"));
    EXPECT_EQ(read_wcfg(temp.file("site/Demo.wcfg")).f_listePictureFileNames[1], "../pics/sail plan.png");
}

TEST_F(WebPresentationFiles, EveryPictureOfThePagesHasItsText) {
    t_webPresentation p = two_configurations();
    write_png(temp.file("logo.png"));
    write_png(temp.file("sail.png"));
    p.f_projectLogoFilename = temp.file("logo.png");
    p.f_listePictureFileNames[1] = temp.file("sail.png");
    const std::string index = temp.file("site/Demo.htm");
    write_index_page(p, index, "https://example.org/");
    write_configuration_page(p, index, 0, "https://example.org/");
    write_configuration_page(p, index, 1, "https://example.org/");
    for (const std::string& page :
         {index, temp.file("site/Upwind__12_kn/config.htm"), temp.file("site/Spinnaker/config.htm")}) {
        SCOPED_TRACE(page);
        const std::string text = test::read_text(page);
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos);
        size_t pictures = 0;
        // Each search starts one character past the last hit, or it would find the same tag
        // forever.
        for (size_t at = text.find("<img"); at != std::string::npos; at = text.find("<img", at + 1)) {
            ++pictures;
            // The tag is cut at the first ">", which works because a ">" inside an attribute text
            // is written escaped.
            const std::string tag = text.substr(at, text.find('>', at) - at);
            EXPECT_NE(tag.find(" alt=\""), std::string::npos) << tag;
        }
        // Without this check a page with no pictures at all would pass the loop above unnoticed.
        EXPECT_GT(pictures, 0u);
        // Nothing a checker calls obsolete.
        for (const char* old :
             {"border=", "frameborder", "http-equiv", "type='text/javascript'", "type=\"text/css\""})
            EXPECT_EQ(text.find(old), std::string::npos) << old;
    }
}

TEST_F(WebPresentationFiles, NamesAndNotesAreEscaped) {
    t_webPresentation p;
    // Here the line break is a lone LF, which must become a break element just like the CR LF of
    // the other notes. The name turns into the folder A_b__, one underscore for each of its three
    // special characters.
    p.AddConfiguration("A<b>&", config_file_name("A<b>&"), config_file_name_web("A<b>&"), "", "<script>\nx'y",
                       1, 1, 1, true, 0, 0);
    write_configuration_page(p, temp.file("s/i.htm"), 0, "http://example.org/");
    const std::string text = test::read_text(temp.file("s/A_b__/config.htm"));
    EXPECT_NE(text.find("    <title>A&lt;b&gt;&amp;</title>\r\n"), std::string::npos);
    EXPECT_NE(text.find("      <b>A&lt;b&gt;&amp;</b><br />\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n&lt;script&gt;<br />x&#39;y\r\n"), std::string::npos);
    // The page's own script elements carry a src attribute, so this exact text could come only
    // from unescaped notes.
    EXPECT_EQ(text.find("<script>"), std::string::npos);
}

} // namespace
} // namespace tv
