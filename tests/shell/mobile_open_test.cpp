/*
 * Tests how the viewer's main window turns a mobile project into measurement sheets, messages and
 * a menu of pictures. The fixture swaps the window's dialogs, sheet editor, file opener and
 * message box for hooks that record calls, so a click on the open command runs without user input.
 * Most of the tests fill a builder, click, then check the window's project and the recorded calls.
 * The project and the notifier's reply must be in place before the click that needs them. One test
 * drives the real project dialog against a local HTTP server, and the last one calls the sheet
 * helpers without a window.
 */
#include "boat/project/viewer_project.h"
#include "measurement/boat_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "online/mobile_api.h"
#include "platform/string_list.h"
#include "shell/mobile_project_sheets.h"
#include "shell/mobile_projects_dialog.h"
#include "shell_fixtures.h"
#include "support/local_http_server.h"
#include "support/text_files.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <filesystem>

namespace tv {
namespace {

// A mobile project made in code: forms with their data codes, one question each ("Colour"), and
// the answers the test adds.
struct MobileProjectBuilder {
    t_AppProject project;

    t_AppForm& AddForm(const std::string& p_code, const std::string& p_name = "Form") {
        auto form = std::make_unique<t_AppForm>();
        form->f_MorvelData = p_code;
        form->f_formName = p_name;
        // The count is read before the form is added, so the first form gets 0. The form id starts
        // at 100, which keeps the two ids different and lets a mix-up between them show.
        form->f_projectFormId = project.f_AppFormList.GetCount();
        form->f_formId = 100 + project.f_AppFormList.GetCount();
        auto question = std::make_unique<t_AppQuestion>();
        question->f_questionName = "Colour";
        question->f_morvelDataSansUnite = "Colour";
        form->f_listeQuestions.ajouterQuestion(std::move(question));
        // Taken before the move: the list then owns the form, but the object stays at the same
        // address, so tests can go on changing it through the reference.
        t_AppForm& added = *form;
        project.f_AppFormList.ajouterForm(std::move(form));
        return added;
    }

    // Links the answer by plain pointers to a form already added and to its first question. With
    // p_media at 2 the answer carries m0 and m1, with the paths media/m0.jpg and media/m1.jpg.
    t_AppReponse& AddAnswer(t_AppForm& p_form, const std::string& p_value, const std::string& p_comment = {},
                            int p_media = 0) {
        auto answer = std::make_unique<t_AppReponse>();
        answer->f_appForm = &p_form;
        answer->f_appQuestion = p_form.f_listeQuestions.GetQuestion(0);
        answer->f_value = p_value;
        answer->f_comments = p_comment;
        for (int i = 0; i < p_media; ++i) {
            auto media = std::make_unique<t_AppMedia>();
            media->f_mediaName = "m" + std::to_string(i);
            media->f_path = "media/m" + std::to_string(i) + ".jpg";
            answer->f_listeMedias.ajouterMedia(std::move(media));
        }
        t_AppReponse& added = *answer;
        project.f_AppReponseList.ajouterReponse(std::move(answer));
        return added;
    }
};

class MobileOpenTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window = make_window();
        window->SetAgentMode(true);
        // Stands in for the project dialog, and true means a project was chosen. It reads
        // built.project at the time of the click, so a test can add answers between two openings.
        // The source keeps its content after the transfer, which the media test relies on.
        window->f_runMobileDialog = [this](t_AppProject& pv_project) {
            pv_project.TransfererFrom(built.project);
            return true;
        };
        // Returns false, as an edit that is not confirmed. The sheets are still expected in the
        // project afterwards.
        window->f_editMobileSheet = [this](int32_t p_type, t_PriseCotesOD& p_sheet) {
            edited.emplace_back(p_type, p_sheet.f_identificateur);
            return false;
        };
        window->f_openDocument = [this](const std::string& p_file) {
            opened.push_back(p_file);
            return true;
        };
        // Caption and text are joined so that one string comparison checks both.
        window->f_messageBox = [this](const std::string& p_caption, const std::string& p_text) {
            boxes.push_back(p_caption + "|" + p_text);
        };
    }

    // Looks for the exact text in both the plain messages and the dialogs. The fixture does not
    // clear them between clicks, so text from an earlier opening still counts.
    bool Said(const std::string& p_message) const {
        for (const std::string& m : notifier.messages)
            if (m == p_message)
                return true;
        for (const auto& d : notifier.dialogs)
            if (d.message == p_message)
                return true;
        return false;
    }

    std::unique_ptr<TFormTarvanoProjectViewer> window;
    MobileProjectBuilder built;
    // Sheet type and identifier, in the order in which the editor was asked for.
    std::vector<std::pair<int32_t, std::string>> edited;
    std::vector<std::string> opened;
    std::vector<std::string> boxes;
};

TEST_F(MobileOpenTest, OnlyABoatFormGivesTheBoatSheetAndTheNoSailMessage) {
    // The spaces and the capital check that the form code is trimmed and compared without regard
    // to case.
    built.AddForm(" Boat ");
    window->TBXItemOpenMobileProjectClick();
    ASSERT_NE(window->GetProject(), nullptr);
    ASSERT_EQ(window->GetProject()->f_sheets.GetCount(), 1);
    EXPECT_EQ(GetSheetSailType(window->GetProject()->f_sheets.PriseCotesOD(0)), kSailTypeBoat);
    EXPECT_TRUE(Said("This project does not contain any sail form!"));
    EXPECT_TRUE(edited.empty());
    EXPECT_FALSE(window->GetCommands().appPictures->isEnabled());
}

TEST_F(MobileOpenTest, SailFormsInAnyCaseBecomeNamedSheetsWithTheUnusedAnswers) {
    built.AddForm(" MainSail ");
    t_AppForm& genoa = built.AddForm("genoa");
    built.AddForm("boat");
    built.AddForm("GENOA");
    built.AddForm("gaff sails");
    built.AddAnswer(genoa, "red");
    window->TBXItemOpenMobileProjectClick();

    const t_ListePriseCotesOD& sheets = window->GetProject()->f_sheets;
    // Five forms give four sheets: one boat, one mainsail and two genoas. "gaff sails" matches no
    // sail type and gives none. The boat sheet comes first although its form is the third.
    ASSERT_EQ(sheets.GetCount(), 4);
    EXPECT_EQ(GetSheetSailType(sheets.PriseCotesOD(0)), kSailTypeBoat);
    // The number in the name follows the form's position, not the sheet's: the second genoa is
    // form 3, after the boat at 2, hence Sail_3.
    EXPECT_EQ(edited,
              (std::vector<std::pair<int32_t, std::string>>{
                  {kSailTypeMainsail, "Sail_0"}, {kSailTypeGenoa, "Sail_1"}, {kSailTypeGenoa, "Sail_3"}}));
    EXPECT_FALSE(Said("This project does not contain any sail form!"));
    // Sheet 2 comes from the first genoa form, after the boat and the mainsail.
    const auto* genoaSheet = dynamic_cast<const t_GeLmvOD*>(sheets.PriseCotesOD(2));
    ASSERT_NE(genoaSheet, nullptr);
    EXPECT_NE(genoaSheet->f_COMMENT.find("Colour: red"), std::string::npos);
    EXPECT_FALSE(window->GetModified());
}

TEST_F(MobileOpenTest, MediaAreOfferedWithTheirCountAndAnEmptyProjectIsTold) {
    t_AppForm& boat = built.AddForm("boat");
    built.AddAnswer(boat, "x", "", 1);
    // The reply has to be queued before the click, because the download question comes up during
    // it. Refusing the download still leaves the pictures command enabled.
    notifier.Answer(mrNo);
    window->TBXItemOpenMobileProjectClick();
    EXPECT_TRUE(Said("Download all the pictures/videos associated to this project? (1 file)"));
    EXPECT_TRUE(window->GetCommands().appPictures->isEnabled());

    // The builder still holds the first answer, so the second opening counts 1 + 2 = 3 files.
    built.AddAnswer(boat, "y", "", 2);
    notifier.Answer(mrNo);
    window->TBXItemOpenMobileProjectClick();
    EXPECT_TRUE(Said("Download all the pictures/videos associated to this project? (3 files)"));

    // Cancel leaves nothing to list.
    window->f_runMobileDialog = [](t_AppProject&) { return false; };
    window->TBXItemOpenMobileProjectClick();
    EXPECT_FALSE(window->GetCommands().appPictures->isEnabled());

    // Puts back an accepting dialog, since the cancelling one above would end the opening before
    // the empty project is noticed.
    window->f_runMobileDialog = [this](t_AppProject& pv_project) {
        pv_project.TransfererFrom(built.project);
        return true;
    };
    // The boat reference must not be used after this.
    built.project.Reset();
    window->TBXItemOpenMobileProjectClick();
    EXPECT_TRUE(Said("Empty project!"));
    EXPECT_FALSE(window->GetCommands().appPictures->isEnabled());
}

TEST_F(MobileOpenTest, PicturesMenuListsCommentsAndPicturesAndOpensOnlyExistingMedia) {
    t_AppForm& boat = built.AddForm("boat", "Hull");
    built.AddAnswer(boat, "none");
    built.AddAnswer(boat, "blue", "Scratched");
    built.AddAnswer(boat, "white", "", 3);
    notifier.Answer(mrNo);
    window->TBXItemOpenMobileProjectClick();

    QMenu* menu = window->GetAppPicturesMenu();
    // Fills the menu, so it has to run before the actions are read.
    window->TBXSubmenuItemAppPicturesPopup();
    std::vector<std::string> captions;
    for (QAction* action : menu->actions())
        captions.push_back(action->text().toStdString());
    // The first answer has neither comment nor media and gets no entry.
    EXPECT_EQ(captions, (std::vector<std::string>{"Hull > Colour: blue", "Hull > Colour: white"}));
    QMenu* commented = menu->actions()[0]->menu();
    ASSERT_EQ(commented->actions().size(), 1);
    EXPECT_EQ(commented->actions()[0]->text().toStdString(), "Comment: Scratched");
    EXPECT_EQ(commented->actions()[0]->data().toInt(), 10000);
    QMenu* pictures = menu->actions()[1]->menu();
    ASSERT_EQ(pictures->actions().size(), 3);
    EXPECT_EQ(pictures->actions()[2]->text().toStdString(), "Picture 003");
    // The item number is the answer's index times 10000 plus the medium's index: 2 * 10000 + 2 =
    // 20002. The caption counts from one, so the same medium reads 003.
    EXPECT_EQ(pictures->actions()[2]->data().toInt(), 20002);

    commented->actions()[0]->trigger();
    EXPECT_EQ(boxes, std::vector<std::string>{"Comment|Scratched"});

    // Local files: a picture, a deleted one, and a script under a picture's name.
    t_AppReponse* answer = window->GetMobileProject().f_AppReponseList.GetReponse(2);
    const std::string picture = temp.file("p.png");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(picture)));
    answer->f_listeMedias.GetMedia(0)->f_LocalFilename = picture;
    answer->f_listeMedias.GetMedia(1)->f_LocalFilename = temp.file("deleted.jpg");
    const std::string script = temp.file("evil.jpg");
    test::write_text(script, "#!/bin/sh\nrm -rf \"$HOME\"\n");
    answer->f_listeMedias.GetMedia(2)->f_LocalFilename = script;

    // Answer 2 holds media 0 to 2, so 20007 names a missing medium, and 90000 a missing answer 9.
    // Neither may open a file.
    window->AppPictureItemClick(20000);
    window->AppPictureItemClick(20001);
    window->AppPictureItemClick(20002);
    window->AppPictureItemClick(20007);
    window->AppPictureItemClick(90000);
    EXPECT_EQ(opened, std::vector<std::string>{picture});
    EXPECT_TRUE(Said("Error! File not found: " + temp.file("deleted.jpg")));
    EXPECT_TRUE(Said("Error! This file cannot be opened: " + script));

    // The preview replaces the picture of a downloaded medium.
    window->TBXSubmenuItemAppPicturesPopup();
    // The submenu is fetched again, since the pointers taken before this second filling may be out
    // of date.
    EXPECT_FALSE(menu->actions()[1]->menu()->actions()[0]->icon().isNull());
}

TEST_F(MobileOpenTest, AProjectOfTheServiceIsListedLoadedDownloadedAndTurnedIntoSheets) {
    test::LocalHttpServer server;
    server.SetScript([](const test::RecordedRequest& p_request) {
        if (p_request.path == "/api/lmv-login")
            return test::ScriptedAnswer{
                200, R"({"id": 7, "firstname": "Ann", "lastname": "Lee", "role": "user"})"};
        if (p_request.path == "/api/users/7/projects")
            return test::ScriptedAnswer{200,
                                        R"([{"id": 21, "name": "Regatta", "updatedDate": "1700000039600"}])"};
        if (p_request.path == "/api/projects/21")
            return test::ScriptedAnswer{200, R"js({"id": 21, "name": "Regatta", "projectForms": [
                {"id": 1, "sailmakerForm": {"form": {"id": 8, "name": "Boat", "morvelData": "boat",
                  "questions": [{"id": 2, "name": "Hull colour", "morvelData": "HullColour"}]}}},
                {"id": 3, "sailmakerForm": {"form": {"id": 9, "name": "Main", "morvelData": "Mainsail",
                  "questions": [{"id": 4, "name": "Luff", "morvelData": "Luff (mm)"}]}}}],
              "responses": [{"id": 5, "projectForm": {"id": 1}, "question": {"id": 2}, "jsonValue": "white",
                             "medias": [{"id": 6, "name": "hull", "path": "media/hull.png"}]}]})js"};
        if (p_request.path == "/api/media/hull.png")
            return test::ScriptedAnswer{200, "not really a picture"};
        // A request for an unexpected path gets a 404, so a wrong address shows up as a failed
        // step.
        return test::ScriptedAnswer{404, "none"};
    });
    const std::string savedUrl = mobile_api_base_url();
    // The dialog takes the address when it is created, so the global value can be restored
    // straight after and other tests keep theirs.
    mobile_api_base_url() = server.Url() + "api";
    // Without the hook the click goes through the real dialog.
    window->f_runMobileDialog = nullptr;
    TFormMorvelAppProjects* dialog = window->GetMobileProjectsDialog();
    mobile_api_base_url() = savedUrl;
    // The local server speaks plain HTTP.
    dialog->GetSslBox()->setChecked(false);
    dialog->f_completeDelayMs = 0;
    // Plays the user in place of the modal loop. The list is checked right after Login, so the
    // login and the project request must be finished when it returns.
    dialog->f_showModal = [](TFormMorvelAppProjects& p_dialog) {
        p_dialog.GetUserEdit()->setText("ann");
        p_dialog.GetPasswordEdit()->setText("pw");
        p_dialog.Login();
        EXPECT_EQ(p_dialog.GetProjectList()->topLevelItemCount(), 1);
        p_dialog.GetProjectList()->setCurrentItem(p_dialog.GetProjectList()->topLevelItem(0));
        return static_cast<int>(QDialog::Accepted);
    };
    notifier.Answer(mrYes);
    window->TBXItemOpenMobileProjectClick();

    ASSERT_EQ(window->GetProject()->f_sheets.GetCount(), 2);
    EXPECT_EQ(GetSheetSailType(window->GetProject()->f_sheets.PriseCotesOD(1)), kSailTypeMainsail);
    EXPECT_TRUE(Said("Download all the pictures/videos associated to this project? (1 file)"));
    // The folder is named after project id 21. The first medium of the first answer is numbered
    // from 001 and keeps the .png of its path.
    const std::string file = TFormTarvanoProjectViewer::MobileMediaFolder() + "21/TempMedia_001_001.png";
    EXPECT_EQ(test::read_text(file), "not really a picture");
    const t_AppReponse* answer = window->GetMobileProject().f_AppReponseList.GetReponse(0);
    ASSERT_NE(answer, nullptr);
    const t_AppMedia* medium = answer->f_listeMedias.GetMedia(0);
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->f_LocalFilename, file);
    EXPECT_TRUE(window->GetCommands().appPictures->isEnabled());
    // Its content is no picture: it is not handed to the desktop.
    window->AppPictureItemClick(0);
    // Item 0 is answer 0, medium 0, the file just downloaded.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Said("Error! This file cannot be opened: " + file));
}

TEST(MobileSheetsTest, SpecValuesTakeTheTrimmedAnswersOfTheirFormsOnly) {
    MobileProjectBuilder built;
    t_AppForm& sail = built.AddForm("genoa");
    t_AppForm& boat = built.AddForm("boat");
    t_AppForm& other = built.AddForm("spi");
    // Different keys per form show which form a value came from; the third form keeps "Colour".
    sail.f_listeQuestions.GetQuestion(0)->f_morvelDataSansUnite = "Cloth";
    boat.f_listeQuestions.GetQuestion(0)->f_morvelDataSansUnite = "Hull";
    built.AddAnswer(sail, " Dacron ");
    built.AddAnswer(boat, "white");
    built.AddAnswer(other, "blue");
    t_ListeSailSpecParam params(true);
    // "cloth" must find "Cloth", so case is ignored, while the empty name must find nothing.
    for (const char* name : {"cloth", "Hull", "Colour", ""}) {
        auto param = std::make_unique<t_SailSpecParam>();
        param->f_Name = name;
        params.Add(std::move(param));
    }
    TStringList values;
    // Must be gone afterwards: four parameters give four values, not five.
    values.Add("stale");
    FillSpecValuesFromAppAnswers(params, values, true, &sail, &boat, built.project);
    ASSERT_EQ(values.GetCount(), 4);
    EXPECT_EQ(values[0], "Dacron");
    EXPECT_EQ(values[1], "white");
    EXPECT_EQ(values[2], ""); // answered only in a form not given
    EXPECT_EQ(values[3], "");
    EXPECT_EQ(NormaliseText("  MainSail \t"), "mainsail");
    EXPECT_EQ(MobileFormSailType(" ASY "), kSailTypeAsymmetric);
    // A code that names no known sail gives -1.
    EXPECT_EQ(MobileFormSailType("gaff sails"), -1);
}

} // namespace
} // namespace tv
