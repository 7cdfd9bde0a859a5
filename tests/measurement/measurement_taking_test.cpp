/*
 * Checks the mapping between sail type numbers and measurement sheets in both directions, the tack
 * reference a new genoa sheet takes from the settings, the choice of a project's boat sheet, and
 * the lists that feed the sail type menu. The settings object is shared by the tests in the
 * process, so the one test that changes it puts the old value back at its end.
 */
#include "measurement/measurement_taking.h"

#include "boat/project/viewer_project.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/spinnaker_sheets.h"
#include "settings/tarvano_software.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(SailTypes, SheetsByTypeAndTypesBySheet) {
    for (int32_t type = 0; type <= kSailTypeBoat; ++type) {
        const std::unique_ptr<t_PriseCotesOD> sheet = CreateMeasurementSheet(type);
        ASSERT_TRUE(sheet) << type;
        EXPECT_EQ(GetSheetSailType(sheet.get()), type);
        EXPECT_EQ(sheet->GetClassName(), kSailTypes[static_cast<size_t>(type)].sheetClass);
    }
    EXPECT_FALSE(CreateMeasurementSheet(6));
    EXPECT_FALSE(CreateMeasurementSheet(-1));
    EXPECT_EQ(GetSheetSailType(nullptr), -1);
    t_OpaqueSheet other("t_Other");
    EXPECT_EQ(GetSheetSailType(&other), -1);
}

TEST(SailTypes, GenoaTackReferenceFromTheSettings) {
    // Being a reference, this changes the live settings that CreateMeasurementSheet consults at
    // each call. With -1 the sheet keeps the value its constructor gave it; with 1 that value is
    // replaced.
    int32_t& setting = tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef;
    const int32_t saved = setting;
    const int32_t own = t_GeLmvOD().f_B_TACKREFMODE;
    setting = -1;
    EXPECT_EQ(static_cast<t_GeLmvOD&>(*CreateMeasurementSheet(kSailTypeGenoa)).f_B_TACKREFMODE, own);
    setting = 1;
    EXPECT_EQ(static_cast<t_GeLmvOD&>(*CreateMeasurementSheet(kSailTypeGenoa)).f_B_TACKREFMODE, 1);
    setting = saved;
}

TEST(SailTypes, BoatSheetOfAProjectAndMenuLists) {
    EXPECT_EQ(FindBoatSheet(nullptr), nullptr);
    t_TarvanoViewerProject project;
    EXPECT_EQ(FindBoatSheet(&project), nullptr);
    auto first = std::make_unique<t_BoatGenOD>();
    auto second = std::make_unique<t_BoatGenOD>();
    // Taken before the move so it can be compared below. With two boat sheets in the project the
    // search returns the last one, even though a genoa sheet follows it.
    t_BoatGenOD* later = second.get();
    project.f_sheets.Ajouter(std::move(first));
    project.f_sheets.Ajouter(std::make_unique<t_GvLmvOD>());
    project.f_sheets.Ajouter(std::move(second));
    project.f_sheets.Ajouter(std::make_unique<t_GeLmvOD>());
    EXPECT_EQ(FindBoatSheet(&project), later);

    TStringList shortNames;
    TStringList captions;
    t_liste_Boolean enabled;
    FillSailTypeLists(&shortNames, &captions, &enabled);
    EXPECT_EQ(test::lines_of(shortNames),
              (std::vector<std::string>{"Mainsail", "Genoa", "Asy", "Spi", "Gaff sails"}));
    EXPECT_EQ(test::lines_of(captions),
              (std::vector<std::string>{"Mainsail", "Genoa", "Asy / Gennaker / Code", "Symmetrical spinaker",
                                        "Gaff sail"}));
    EXPECT_EQ(enabled.GetCount(), 5);
    // The lists are appended to, not cleared, so the second call takes the short names from 5 to
    // 10. Null is accepted for lists the caller does not want.
    FillSailTypeLists(&shortNames, nullptr, nullptr);
    EXPECT_EQ(shortNames.GetCount(), 10);
}

} // namespace
} // namespace tv
