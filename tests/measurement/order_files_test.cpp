/*
 * Saves an order form list with a folder given, so that pictures, workbook and templates are
 * loaded from files by name, then reads the stream back to see what was stored. Names that lead
 * out of the folder are reported and stored empty, and the rest of the list is still written.
 */
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/bmp_codec.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tv {
namespace {

void write_file(const std::string& p_path, const std::vector<uint8_t>& p_bytes) {
    std::ofstream out(p_path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(p_bytes.data()), static_cast<std::streamsize>(p_bytes.size()));
}

class SpecFiles : public test::TempDirTest {};

TEST_F(SpecFiles, FilesAreReadAgainFromInsideTheFolderOnly) {
    write_file(temp.file("pic.bmp"), encode_bmp(test::spec_picture(70)));
    write_file(temp.file("logo.bmp"), encode_bmp(test::spec_picture(10)));
    write_file(temp.file("book.xlsm"), {'a', 'b', 'c'});

    t_ListeSailSpec list(true);
    auto spec = t_SailSpec::create();
    t_SailSpecParam* param = test::add_param(*spec, "Cloth", 0);
    param->f_PictureName = "pic.bmp";
    test::add_export(*spec, "Default", "in memory");
    // Replaces the name set by add_export with one that climbs out of the folder. The absolute
    // background path below is the second name to be refused.
    spec->f_ExcelExports.get_element(0)->f_TemplateFileName = "../outside.xlsx";
    list.Add(std::move(spec));
    list.f_LogoFileName = "logo.bmp";
    list.f_BackgroundFileName = "/etc/background.bmp";
    list.f_ExcelFileName = "book.xlsm";
    list.f_ExcelFile.WriteBuffer("in memory", 9);

    // Must exist before the save, since it collects the messages raised during it and is not
    // passed as an argument.
    test::RecordingNotifier notifier;
    TMemoryStream written;
    list.SaveToStream(written, test::stamp_of("25042024"), 0, temp.path(), false);
    ASSERT_EQ(notifier.messages.size(), 2u);
    for (const std::string& message : notifier.messages)
        EXPECT_EQ(message.rfind("File not found: \r\n", 0), 0u) << message;

    // Writing leaves the position at the end, so it is moved back before loading.
    written.SetPosition(0);
    t_ListeSailSpec back(true);
    back.LoadFromStream(written);
    EXPECT_EQ(back.get_element(0)->f_Params.get_element(0)->f_Picture.GetBitmap().width, 4);
    EXPECT_EQ(back.f_Logo.GetBitmap().width, 4);
    EXPECT_TRUE(back.f_Background.Empty());
    EXPECT_EQ(back.f_ExcelFile.Bytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));
    // The template bytes held in memory are not used as a substitute when the file is refused.
    EXPECT_TRUE(back.get_element(0)->f_ExcelExports.get_element(0)->f_Template.Bytes().empty());
}

} // namespace
} // namespace tv
