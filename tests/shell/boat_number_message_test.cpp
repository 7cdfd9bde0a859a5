// The boat number panel and the library's displayed message over the 3D view, as a loaded project
// gives them.
#include "shell_fixtures.h"

#include "boat/bateau.h"
#include "boat/project/viewer_project.h"
#include "measurement/boat_sheet.h"
#include "measurement/sail_order.h"
#include "shell/start_up.h"
#include "support/stamps.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv {
namespace {

// The window is a member, so a test can inspect its panels after load returns, and a second load
// in the same test replaces the first window with a new one.
class BoatNumberMessageTest : public test::MainWindowTest {
protected:
    // Loads a project whose boat sheet carries p_number (none with nullptr) and whose sail order form list
    // carries p_message.
    void load(const char* p_number, const std::string& p_message) {
        window = make_window();
        t_TarvanoViewerProject project;
        project.f_boats.ajouter(std::make_unique<t_bateau>());
        auto specs = std::make_unique<t_ListeSailSpec>(true);
        specs->f_DisplayedMessage = p_message;
        project.f_sailSpecs = std::move(specs);
        // A null number leaves the project without any measurement sheet, which is a different
        // case from a sheet whose number is blank.
        if (p_number != nullptr) {
            auto sheet = std::make_unique<t_BoatGenOD>();
            sheet->f_BoatNumber = p_number;
            project.AddMeasurementSheet(std::move(sheet), -1);
        }
        const std::string file = temp.file("numbered.xvk");
        project.SaveToFile(file, test::stamp_of("03052024"), false, "03052024");
        // A failed ASSERT leaves only load, not the test that called it, so the panel checks still
        // run afterwards.
        ASSERT_EQ(window->LoadProjectFile(file, nullptr, false), kLoadSuccess);
    }

    // p_name must be the object name of a QLabel somewhere below the window, since the result is
    // dereferenced at once.
    QLabel& panel(const char* p_name) { return *window->findChild<QLabel*>(p_name); }

    std::unique_ptr<TFormTarvanoProjectViewer> window;
};

TEST_F(BoatNumberMessageTest, NumberAndMessageShowWhenTheProjectHasThem) {
    // The blanks around the number must go, "  B-117 " becoming "B-117", while the message gains
    // two spaces on either side.
    load("  B-117 ", "Prices valid until March");
    EXPECT_FALSE(panel("PanelBoatNumber").isHidden());
    EXPECT_EQ(panel("PanelBoatNumber").text().toStdString(), "B-117");
    EXPECT_FALSE(panel("PanelDisplayedMessage").isHidden());
    EXPECT_EQ(panel("PanelDisplayedMessage").text().toStdString(), "  Prices valid until March  ");
}

TEST_F(BoatNumberMessageTest, BlankNumberNoSheetAndNoMessageHideThePanels) {
    load("   ", "");
    // isHidden tells whether the label itself was hidden, so the answer does not depend on the
    // window being on screen.
    EXPECT_TRUE(panel("PanelBoatNumber").isHidden());
    EXPECT_TRUE(panel("PanelDisplayedMessage").isHidden());
    load(nullptr, "");
    EXPECT_TRUE(panel("PanelBoatNumber").isHidden());
}

} // namespace
} // namespace tv
