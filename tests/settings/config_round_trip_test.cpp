// Every row of every settings table, saved and loaded again with a value of its own, through the
// settings file and through the registry copy.
#include "settings/config_io.h"

#include "settings/config_test_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tv {
namespace {

using test::ConfigFolders;
using test::ConfigPlace;
using test::ConfigStore;

std::string value_text(const ConfigValue& value) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
                return "\"" + v + "\"";
            else if constexpr (std::is_same_v<V, bool>)
                return std::string(v ? "true" : "false");
            else
                return std::to_string(v);
        },
        value);
}

class ConfigRoundTripTest : public ::testing::TestWithParam<ConfigPlace> {
protected:
    ConfigFolders folders;
    ConfigStore store{folders, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Places, ConfigRoundTripTest,
                         ::testing::Values(ConfigPlace::File, ConfigPlace::Registry),
                         [](const ::testing::TestParamInfo<ConfigPlace>& place) {
                             return test::config_place_name(place.param);
                         });

// The values come from the tables themselves, one per row, so a group missing from the load or
// the save order, a row that is saved but not read (or the other way), or two rows naming the same
// field (the field another key should have is then forgotten) make a row read back wrong.
TEST_P(ConfigRoundTripTest, EveryRowOfEveryTableReadsBackItsOwnValue) {
    t_configRecord saved = store.Load();
    int counter = 0;
    std::vector<test::FilledRow> rows = test::fill_every_group(saved, counter);
    ASSERT_GT(rows.size(), 100u);
    // The temporary folder must be one that takes a file, or loading picks another.
    saved.Paths.TempFolder = folders.temp.file("temporary") + "/";
    std::filesystem::create_directories(saved.Paths.TempFolder);
    for (auto& row : rows)
        if (row.name == "TempFolder")
            row.value = saved.Paths.TempFolder;
    t_configRecord loaded = store.RoundTrip(saved);

    for (const auto& row : rows) {
        if (!row.loaded)
            continue;
        const ConfigValue read = config_detail::get_field(row.field, loaded);
        EXPECT_TRUE(read == row.value) << row.step << ": " << row.section << "\\" << row.name << " read "
                                       << value_text(read) << ", saved " << value_text(row.value);
    }
}

} // namespace
} // namespace tv
