/*
 * Exercises the mobile service client at two levels. The JSON and media tests hand literal texts
 * or a scratch folder to free functions and compare the filled records, names and files, without a
 * network. The client tests run a MobileApiClient or a download against a LocalHttpServer, whose
 * script makes up each answer and whose request log shows what was really sent. One large project
 * text serves two tests, so a change to its ids, key order or media shifts the expectations of
 * both.
 */
#include "online/mobile_api.h"

#include "boat/project/mobile_project.h"
#include "platform/text_utils.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tv {
namespace {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;

// A project whose forms come first: a boat form with one question, a mainsail form with two
// (the second in a category), and answers written with their keys in the other order.
constexpr const char* kMobileProjectJson = R"js({
  "updatedDate": "1700000039600", "name": "R\u00c3\u00a9gate", "id": "17",
  "projectForms": [
    7,
    {"sailmakerForm": {"form": {"morvelData": " boat ", "name": "Boat", "id": 2,
                                "questions": [{"morvelData": "Luff (mm)",
                     "id" : 31, "name" : "Luff"
}]
}
, "id" : 5
}
, "id" : 100
},
    {"id": 101, "sailmakerForm": {"id": 6, "form": {"id": 3, "name": "Main", "morvelData": "mainsail",
        "questions": [{"id": 31, "name": "Main luff", "morvelData": "MLuff(m"}],
        "categories": [{"questions": [{"id": 40, "name": "Battens", "morvelData": "Battens",
                                       "medias": [{"id": 1, "path": "q.png"}, "x"]}]}, "y"]}}}
  ],
  "responses": [
    {"question": {"id": 31}, "projectForm": {"id": 101}, "jsonValue": "12.5", "id": 900,
     "medias": [{"name": "a.jpg", "path": "media/a.jpg", "id": 11}, null, 3]},
    {"projectForm": {"id": 101}, "question": {"id": 31}, "jsonValue": 4, "comments": "ok", "id": "x"},
    {"question": {"id": 40}, "jsonValue": "4", "id": 902}
  ]
})js";

// The forms precede the answers, so links can be resolved while the answers are read. Question id
// 31 occurs in both forms, which makes it visible which form a lookup searched.
TEST(MobileJsonTest, ProjectMapsEveryKeyInAnyOrderAndLinksAnswers) {
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(kMobileProjectJson, project));
    // The text sends "17" in quotes; a quoted integer counts as a number.
    EXPECT_EQ(project.f_projectId, 17);
    EXPECT_EQ(project.f_projectName, "R\u00e9gate");
    EXPECT_EQ(project.f_updatedDate, "1700000039600");

    ASSERT_EQ(project.f_AppFormList.GetCount(), 2); // the number 7 makes no form
    const t_AppForm* boat = project.f_AppFormList.GetForm(0);
    ASSERT_NE(boat, nullptr);
    // Three ids from three nesting levels must stay apart: 100 from the list element, 5 from its
    // sailmakerForm and 2 from the innermost form. In this form the outer ids follow the nested
    // objects, so the reader cannot count on seeing an id first.
    EXPECT_EQ(boat->f_projectFormId, 100);
    EXPECT_EQ(boat->f_sailmakerFormId, 5);
    EXPECT_EQ(boat->f_formId, 2);
    // A form's code keeps its surrounding blanks, whereas a question's code is trimmed.
    EXPECT_EQ(boat->f_MorvelData, " boat ");
    const t_AppForm* main = project.f_AppFormList.GetForm(1);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->f_listeQuestions.GetCount(), 2); // the questions, then those of the category
    EXPECT_EQ(main->f_listeQuestions.GetQuestion(1)->f_questionName, "Battens");
    // "medias" holds an object and the bare text "x"; only the object becomes a medium.
    EXPECT_EQ(main->f_listeQuestions.GetQuestion(1)->f_listeMedias.GetCount(), 1);

    ASSERT_EQ(project.f_AppReponseList.GetCount(), 3);
    const t_AppReponse* first = project.f_AppReponseList.GetReponse(0);
    ASSERT_NE(first, nullptr);
    // "question" before "projectForm": found in all forms, the boat form's question 31 first.
    EXPECT_EQ(first->f_appForm, main);
    // Form and question of one answer can thus disagree: the form is 101, while the question
    // belongs to form 100. Code that follows both pointers must not assume that the question is in
    // the form's list.
    EXPECT_EQ(first->f_appQuestion, boat->f_listeQuestions.GetQuestion(0));
    EXPECT_EQ(first->f_value, "12.5");
    // Of the three elements (an object, null and 3) one makes a medium.
    ASSERT_EQ(first->f_listeMedias.GetCount(), 1);
    EXPECT_EQ(first->f_listeMedias.GetMedia(0)->f_path, "media/a.jpg");
    EXPECT_EQ(first->f_listeMedias.GetMedia(0)->f_mediaId, 11);
    // "projectForm" first: the question within that form.
    const t_AppReponse* second = project.f_AppReponseList.GetReponse(1);
    EXPECT_EQ(second->f_appQuestion, main->f_listeQuestions.GetQuestion(0));
    // The value was sent as the number 4 and the first answer's as the text "12.5"; both end up as
    // text.
    EXPECT_EQ(second->f_value, "4");
    EXPECT_EQ(second->f_comments, "ok");
    // The id "x" is no integer, so the field holds -1, which marks an id that was not read.
    EXPECT_EQ(second->f_reponseId, -1);
    const t_AppReponse* third = project.f_AppReponseList.GetReponse(2);
    EXPECT_EQ(third->f_appForm, nullptr);
    // Without a form the search covers all forms. Id 40 is the category's question, which sits at
    // index 1 because category questions are appended to the form's own.
    EXPECT_EQ(third->f_appQuestion, main->f_listeQuestions.GetQuestion(1));
}

// Links are made while reading and not repaired later: when "responses" comes before
// "projectForms" there is nothing to search yet. The text is still accepted and the answer kept,
// so code that uses answers must expect both pointers to be null.
TEST(MobileJsonTest, AnswersReadBeforeTheFormsHaveNoForm) {
    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(R"js({"responses": [{"projectForm": {"id": 1}, "question": {"id": 9}}],
        "projectForms": [{"id": 1, "sailmakerForm": {"form": {"questions": [{"id": 9}]}}}]})js",
                                    project));
    ASSERT_EQ(project.f_AppReponseList.GetCount(), 1);
    const t_AppReponse* answer = project.f_AppReponseList.GetReponse(0);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->f_appForm, nullptr);
    EXPECT_EQ(answer->f_appQuestion, nullptr);
    EXPECT_EQ(project.f_AppFormList.GetCount(), 1);
}

// The split happens while a question is read, so each case goes through a whole project text.
TEST(MobileJsonTest, QuestionDataCodeSplitsIntoCodeAndUnit) {
    struct MobileDataCodeCase {
        const char* sent;
        const char* code;
        const char* unit;
    };
    // The first opening bracket ends the code, and the unit runs to the next closing one, both
    // trimmed. "Twist ( deg ) x (y)" gives "Twist" and "deg", and the rest is dropped. "Area (m2"
    // lacks the closing bracket, so its unit runs to the end; without any bracket the unit is
    // empty.
    for (const MobileDataCodeCase& c :
         {MobileDataCodeCase{" Luff (mm) ", "Luff", "mm"}, MobileDataCodeCase{"Luff", "Luff", ""},
          MobileDataCodeCase{"Twist ( deg ) x (y)", "Twist", "deg"},
          MobileDataCodeCase{"Area (m2", "Area", "m2"}}) {
        t_AppProject project;
        // The case is pasted between JSON quotes unescaped, so a new case must not contain a quote
        // or a backslash.
        const std::string json = std::string(R"js({"projectForms": [{"sailmakerForm": {"form": {"questions": [
            {"morvelData": ")js") +
                                 c.sent + R"js("}]}}}]})js";
        ASSERT_TRUE(mobile_read_project(json, project));
        const t_AppForm* form = project.f_AppFormList.GetForm(0);
        ASSERT_NE(form, nullptr);
        const t_AppQuestion* question = form->f_listeQuestions.GetQuestion(0);
        ASSERT_NE(question, nullptr);
        // The full code keeps its unit and loses only the outer blanks: " Luff (mm) " is stored as
        // "Luff (mm)".
        EXPECT_EQ(question->f_morvelData, trim_text(c.sent)) << c.sent;
        EXPECT_EQ(question->f_morvelDataSansUnite, c.code) << c.sent;
        EXPECT_EQ(question->f_morvelDataUnite, c.unit) << c.sent;
    }
}

TEST(MobileJsonTest, UsersReadIntegersFromTextAndIgnoreOtherElements) {
    t_AppUserList users;
    ASSERT_TRUE(mobile_read_users(R"js([{"nbProjects": "3", "firstname": "Ann", "id": "8", "role": "admin",
                                        "lastProjectDate": 1700000039600},
                                       "not a user", [1],
                                       {"id": 1.5, "nbProjects": "many", "lastname": "Le Gu\u00c3\u00a9n"}])js",
                                  users));
    // Four elements were sent, but the text and the nested array make no user.
    ASSERT_EQ(users.GetCount(), 2);
    const auto* ann = users.GetUser(0);
    const auto* other = users.GetUser(1);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ann->f_UserId, 8);
    EXPECT_EQ(ann->f_nbProjects, 3);
    EXPECT_EQ(ann->f_firstName, "Ann");
    // The date came as a JSON number too large for 32 bits. It is kept as text with every digit,
    // the form that mobile_date_text takes.
    EXPECT_EQ(ann->f_lastProjectDate, "1700000039600");
    // Neither 1.5 nor "many" is an integer. The id then reads -1 but the project count 0, so only
    // the id tells that nothing usable was sent.
    EXPECT_EQ(other->f_UserId, -1);
    EXPECT_EQ(other->f_nbProjects, 0);
    EXPECT_EQ(other->f_LastName, "Le Gu\u00e9n");

    // A refused text, whether of the wrong kind or no JSON at all, leaves the list as it was: the
    // two users read above are still there.
    EXPECT_FALSE(mobile_read_users(R"js({"id": 1})js", users));
    EXPECT_FALSE(mobile_read_users("not json", users));
    EXPECT_EQ(users.GetCount(), 2);
}

// A wrong kind of element costs only the record that directly holds it; the records around it are
// read on.
TEST(MobileJsonTest, AnElementOfTheWrongKindResetsItsRecord) {
    t_AppUser user;
    EXPECT_FALSE(mobile_read_user("[1]", user));
    EXPECT_EQ(user.f_UserId, -1);

    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(R"js({"projectForms": [
        {"id": 1, "sailmakerForm": "text", "ignored": 0},
        {"id": 2, "sailmakerForm": {"form": {"name": "B", "icon": null}}}], "name": "P"})js",
                                    project));
    ASSERT_EQ(project.f_AppFormList.GetCount(), 2);
    // The id 1 had already been read when the text in place of "sailmakerForm" undid it. The
    // emptied form stays in the list, so positions still match the elements sent. The null "icon"
    // in the next form does no such harm.
    EXPECT_EQ(project.f_AppFormList.GetForm(0)->f_projectFormId, -1);
    EXPECT_EQ(project.f_AppFormList.GetForm(1)->f_formName, "B");
    EXPECT_EQ(project.f_projectName, "P");

    ASSERT_TRUE(
        mobile_read_project(R"js({"name": "Q", "responses": {"id": 1}, "boatName": "B"})js", project));
    // Here the wrong element, an object instead of the answer list, sits in the project itself.
    // "Q", read before it, is cleared and "boatName" after it is not taken, yet the call returns
    // true. A true result therefore does not promise a filled project.
    EXPECT_EQ(project.f_projectName, "");
    EXPECT_EQ(project.f_boatName, "");
}

TEST(MobileJsonTest, TextsAreDecodedOnceMore) {
    // Each of these characters fits in one byte, and the bytes C3 A9 74 C3 A9 are valid UTF-8, so
    // they are decoded again.
    EXPECT_EQ(mobile_decode_text("\u00c3\u00a9t\u00c3\u00a9"), "\u00e9t\u00e9");
    EXPECT_EQ(mobile_decode_text("plain"), "plain");
    // Texts that were not encoded twice stay as they are.
    EXPECT_EQ(mobile_decode_text("\u00e9t\u00e9"), "\u00e9t\u00e9");
    EXPECT_EQ(mobile_decode_text("\u20ac \u0416"), "\u20ac \u0416");
}

TEST(MobileJsonTest, DatesAreShownInUtcWithTheSecondsRounded) {
    // The text counts milliseconds since 1970. 1700000039600 is 22:13:59.6, which rounds to
    // 22:14:00 and so shows the next minute; 200 ms less gives 22:13:59.4, which stays at 22:13.
    EXPECT_EQ(mobile_date_text("1700000039600"), "2023-11-14 22:14");
    EXPECT_EQ(mobile_date_text("1700000039400"), "2023-11-14 22:13");
    EXPECT_EQ(mobile_date_text("0"), "1970-01-01 00:00");
    // What cannot be shown as a date comes back unchanged: a word, or a count that would lie some
    // three million years ahead.
    EXPECT_EQ(mobile_date_text("yesterday"), "yesterday");
    EXPECT_EQ(mobile_date_text("99999999999999999"), "99999999999999999");
}

// An object gives a single line holding its text. An array gives a heading and, only when the flag
// is true, one more line per element. Any other value gives no line.
TEST(MobileJsonTest, LogLinesShowObjectsAndArrays) {
    EXPECT_EQ(mobile_json_log_lines(R"js({"a":1})js", true),
              std::vector<std::string>{"JSON Object: \r\n{\"a\":1}"});
    EXPECT_EQ(mobile_json_log_lines("[1,{}]", true), (std::vector<std::string>{"JSON Array", "1", "{}"}));
    EXPECT_EQ(mobile_json_log_lines("[1,{}]", false), std::vector<std::string>{"JSON Array"});
    EXPECT_TRUE(mobile_json_log_lines("12", true).empty());
    // Deeper than any answer: refused without recursing.
    EXPECT_EQ(mobile_json_kind(std::string(100000, '[') + std::string(100000, ']')), MobileJsonKind::Other);
}

TEST(MobileMediaTest, LocalNamesNumberAnswerAndMediumAndKeepKnownExtensions) {
    // Numbers are padded to three digits but not cut, as 1234 shows. Only the extension is taken
    // from the server's path, in lower case and without the query; an unknown one becomes .bin.
    // The folders in "../../evil.sh" therefore cannot steer where the file lands.
    EXPECT_EQ(mobile_media_file_name(3, 12, "uploads/p17/IMG_1.JPG"), "TempMedia_003_012.jpg");
    EXPECT_EQ(mobile_media_file_name(1, 1, "v.mov?token=1"), "TempMedia_001_001.mov");
    EXPECT_EQ(mobile_media_file_name(1234, 5, "../../evil.sh"), "TempMedia_1234_005.bin");
    EXPECT_EQ(mobile_media_file_name(2, 2, "noextension"), "TempMedia_002_002.bin");
    // This dot belongs to a folder, so it gives no extension: only the last part of the path
    // counts.
    EXPECT_EQ(mobile_media_file_name(2, 2, "dir.jpg/file"), "TempMedia_002_002.bin");

    t_AppProject project;
    ASSERT_TRUE(mobile_read_project(kMobileProjectJson, project));
    EXPECT_EQ(mobile_media_count(project), 1); // media of answers only
}

TEST(MobileMediaTest, OnlyAProjectFolderOfTheTemporaryMediaFolderIsEmptied) {
    namespace fs = std::filesystem;
    test::TempDir temp;
    // The final slash matters, because the paths below are made by plain concatenation.
    const std::string tmp = temp.file("Morvel/tmp/");
    fs::create_directories(tmp + "17/sub");
    test::write_text(tmp + "17/a.jpg", "a");
    test::write_text(tmp + "17/sub/b.jpg", "b");
    test::write_text(tmp + "keep.jpg", "k");
    fs::create_directories(temp.file("outside"));
    test::write_text(temp.file("outside/precious.txt"), "p");
    // The link leads out of the project folder. Emptying must not follow it, or precious.txt would
    // be lost.
    fs::create_directory_symlink(temp.file("outside"), tmp + "17/link");

    EXPECT_EQ(mobile_project_media_folder(tmp, 17), tmp + "17/");
    // With -1, meaning no project, the folder is the shared one. Emptying has to refuse that id,
    // or keep.jpg and the files of other projects would go too.
    EXPECT_EQ(mobile_project_media_folder(tmp, -1), tmp);
    EXPECT_EQ(mobile_empty_media_folder(tmp, -1), 0);
    EXPECT_EQ(mobile_empty_media_folder(temp.file("outside"), 17), 0);
    // The two files counted are a.jpg and sub/b.jpg; subfolders are entered, and the link is
    // neither counted nor removed.
    EXPECT_EQ(mobile_empty_media_folder(tmp, 17), 2);
    EXPECT_FALSE(fs::exists(tmp + "17/a.jpg"));
    EXPECT_FALSE(fs::exists(tmp + "17/sub/b.jpg"));
    EXPECT_TRUE(fs::exists(tmp + "keep.jpg"));
    EXPECT_TRUE(fs::exists(temp.file("outside/precious.txt")));
    EXPECT_TRUE(fs::is_symlink(tmp + "17/link"));
}

TEST(MobileApiClientTest, LogsInWithTheDigestAndKeepsCookiesAndTheAccessHeader) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest& request) {
        ScriptedAnswer answer{200, R"js({"id": 4, "firstname": "Ann", "role": "user"})js"};
        // Only the log-in answer sets a cookie, so a cookie in a later request must have been
        // stored by the client.
        if (request.path == "/api/lmv-login")
            answer.headers = {{"Set-Cookie", "session=abc; Path=/"}};
        else
            answer.body = "[]";
        return answer;
    });
    MobileApiClient client(server.Url() + "api/", "secret-header");
    // A new client insists on HTTPS, and this server speaks plain HTTP.
    client.SetSecure(false);
    EXPECT_EQ(client.GetBaseAddress(), server.Url() + "api");

    // Two letters of the password are not ASCII, so a change in the encoding that gets hashed
    // would change the digest.
    const std::string digest = mobile_password_digest("p\u00e4ssw\u00f6rd");
    EXPECT_EQ(digest,
              "149652c055548f2bc6b5cace1884cfb988d7deab2d8511c3abf26221ce3f39936465713d40dd67d7c3e5a3257c4"
              "28008475169ef1d090f42a7312d06ad1f5fa0");
    EXPECT_EQ(mobile_digest_for_log(digest), "149652c0\u2026");
    t_AppUser user;
    EXPECT_TRUE(mobile_read_user(client.Login("ann", digest), user));
    EXPECT_EQ(user.f_UserId, 4);
    client.Login("ann", digest);
    client.Get("users/4/projects");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].method, "POST");
    // The body is compared as exact text, including key order and the absence of blanks. The
    // password itself is not sent, only its digest.
    EXPECT_EQ(requests[0].body, "{\"login\":\"ann\",\"password\":\"" + digest + "\"}");
    EXPECT_EQ(requests[0].Header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].Header("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(requests[0].Header("accept"), "text/html, */*");
    for (const RecordedRequest& request : requests)
        EXPECT_EQ(request.headers.count("lmvadminaccess"), 1U) << request.path;
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].path, "/api/users/4/projects");
    // Only the name and value go back; the Path attribute is an instruction to the client.
    EXPECT_EQ(requests[2].Header("cookie"), "session=abc");
}

// A refusal by status and a server that does not answer raise the same exception type, so callers
// need one handler for both.
TEST(MobileApiClientTest, RefusalsAndUnreachableServersRaise) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{403, "no"}; });
    {
        MobileApiClient client(server.Url() + "api", "h");
        client.SetSecure(false);
        EXPECT_THROW(client.Get("users"), EMobileApiError);
    }
    EXPECT_THROW(mobile_download(server.Url() + "api/a.jpg", HttpOptions{}), EMobileApiError);
    // The address is taken while the server runs; after Stop nothing answers there.
    const std::string gone = server.Url() + "api";
    server.Stop();
    MobileApiClient client(gone, "h");
    client.SetSecure(false);
    EXPECT_THROW(client.Login("a", "b"), EMobileApiError);
}

TEST(MobileJsonTest, AnswersThatAreNotTheAskedJsonAreToldWhy) {
    // The brackets balance, so depth is the only reason to refuse this text.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    struct Case {
        std::string body;
        MobileJsonKind expected;
        std::string told; // a part of the message; empty: the answer is right
    };
    // An empty result means that the body is usable. A byte order mark and blanks before the JSON
    // are tolerated, and a text cut off in the middle is reported as incomplete rather than as the
    // wrong kind.
    const std::vector<Case> cases = {
        {R"({"id": 7, "firstname": "Ann"})", MobileJsonKind::Object, ""},
        {"\xEF\xBB\xBF [1, 2]", MobileJsonKind::Array, ""},
        {R"({"id": 7, "firstname": "An)", MobileJsonKind::Object, "incomplete"},
        {deep, MobileJsonKind::Array, "nests deeper"},
        {"\r\n<!DOCTYPE html><html><body>Welcome</body></html>", MobileJsonKind::Object, "web page"},
        {"", MobileJsonKind::Object, "empty"},
        {"[]", MobileJsonKind::Object, "not the list or record"},
        {"{}", MobileJsonKind::Array, "not the list or record"},
        {"17", MobileJsonKind::Other, ""},
    };
    for (const Case& c : cases) {
        const std::string told = mobile_answer_error(c.body, c.expected);
        // The printed body is limited to 40 characters, since the deep case alone has 600,000.
        if (c.told.empty())
            EXPECT_EQ(told, "") << c.body.substr(0, 40);
        else
            EXPECT_NE(told.find(c.told), std::string::npos) << c.body.substr(0, 40) << ": " << told;
    }
}

TEST(MobileApiClientTest, ASecureClientIsNeverRedirectedToPlainHttp) {
    test::TempDir temp;
    LocalHttpServer secure(temp.path());
    LocalHttpServer plain;
    secure.SetScript([&plain](const RecordedRequest& request) {
        // Status 307 makes a client repeat the same method and body, so following it would send
        // the log-in again, digest included, in plain text.
        ScriptedAnswer answer{307, ""};
        // Url() already ends with a slash, so the path gives up its leading one.
        answer.location = plain.Url() + request.path.substr(1);
        return answer;
    });
    MobileApiClient client(secure.Url() + "api", "the access");
    // Without this certificate the call would fail before any redirect was received, and the test
    // would prove nothing.
    client.Options().ca_file = secure.CaFile();
    try {
        client.Login("ann", mobile_password_digest("pw"));
        ADD_FAILURE() << "the log-in followed the redirect";
    } catch (const EMobileApiError& error) {
        // The message has to name the refused scheme, which tells this error from other connection
        // failures.
        EXPECT_NE(std::string(error.what()).find("\"http\""), std::string::npos) << error.what();
    }
    EXPECT_THROW(client.Get("users"), EMobileApiError);
    // One log-in and one Get arrived, so both were answered with the redirect and neither was
    // retried.
    EXPECT_EQ(secure.Requests().size(), 2u);
    // Neither the log-in, its digest nor the access header reached the plain port.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(MobileApiClientTest, SecureClientVerifiesTheServer) {
    test::TempDir temp;
    LocalHttpServer server(temp.path());
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "[]"}; });
    // The address says http, yet the client connects by HTTPS: its secure setting decides, not the
    // scheme written here.
    MobileApiClient client("http://" + server.Site() + "api", "h");
    EXPECT_TRUE(client.GetSecure());
    EXPECT_THROW(client.Get("users"), EMobileApiError); // not a trusted certificate
    // The options are consulted at each call, so the same client succeeds once it knows the
    // certificate.
    client.Options().ca_file = server.CaFile();
    EXPECT_EQ(client.Get("users"), "[]");
}

} // namespace
} // namespace tv
