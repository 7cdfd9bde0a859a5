/*
 * Runs the HTTP client against servers on this machine and checks both what the caller gets and
 * what the server recorded. A script given to LocalHttpServer decides each answer, so tests can
 * produce statuses, delays, large headers and redirects at will. An HTTP status such as 404 is a
 * normal answer, while failing to get an acceptable answer raises EHttpError, and a cancelled
 * request raises EHttpCancelled. Later tests cover which redirects may be followed, the
 * certificate check and the building of addresses.
 */
#include "platform/http_client.h"

#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tv {
namespace {

using test::LocalHttpServer;
using test::RecordedRequest;
using test::ScriptedAnswer;
using ::testing::HasSubstr;

// Time limits short enough that a broken test fails in seconds. Each test works on its own copy
// and changes the limits there.
HttpOptions short_http_options() {
    HttpOptions options;
    options.connect_timeout_ms = 2000;
    options.timeout_ms = 5000;
    return options;
}

TEST(HttpClientTest, GetSendsTheCallersHeadersAndAnswersStatusAndBody) {
    LocalHttpServer server;
    server.SetScript([](const RecordedRequest& request) {
        return ScriptedAnswer{request.path == "/missing" ? 404 : 200, "answer of " + request.path};
    });
    HttpOptions options = short_http_options();
    options.headers = {{"Accept", "text/html, */*"}, {"User-Agent", "Tester/1.0"}};

    const HttpAnswer answer =
        http_get(http_make_url(false, server.Site(), "timezone", {{"lat", "1.5"}}), options);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "answer of /timezone");
    // The missing page comes back as a status, not as an exception.
    EXPECT_EQ(http_get(server.Url() + "missing", options).status, 404);

    const auto requests = server.Requests();
    // The entries are indexed below, so the count has to be right before going on.
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].Query("lat"), "1.5");
    EXPECT_EQ(requests[0].Header("Accept"), "text/html, */*");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Tester/1.0");
    // A header that wasn't sent reads as empty text; the client adds no credentials of its own.
    EXPECT_EQ(requests[0].Header("Authorization"), "");
}

TEST(HttpClientTest, PostsTextFieldsAndFilePartsAsMultipartForm) {
    test::TempDir temp;
    const std::string local = temp.file("local name.jpg");
    // The length is stated because of the NUL in the middle: 2 + 8 + 6 + 2 = 18 bytes. The NUL and
    // the line end would show up a transfer that treats the file as text.
    const std::string content("\xFF\xD8 binary\0 bytes\r\n", 18);
    test::write_text(local, content);
    LocalHttpServer server;

    // The first field carries its text directly. The second names a local file, whose content is
    // sent under the name config.jpg with the given type, so the local name with its space stays
    // private.
    const HttpAnswer answer = http_post_form(server.Url() + "uploadFormTN.php",
                                             {{"uploadsubfolder", "AB12_x/Upwind", {}, {}, {}},
                                              {"upload", {}, local, "config.jpg", "multipart/form-data"}},
                                             short_http_options());
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "ok");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/uploadFormTN.php");
    EXPECT_EQ(requests[0].Field("uploadsubfolder").content, "AB12_x/Upwind");
    // An empty file name marks an ordinary text field.
    EXPECT_EQ(requests[0].Field("uploadsubfolder").file_name, "");
    const test::RecordedFormField file = requests[0].Field("upload");
    EXPECT_EQ(file.file_name, "config.jpg");
    EXPECT_EQ(file.content_type, "multipart/form-data");
    EXPECT_EQ(file.content, content);
}

TEST(HttpClientTest, FailuresToComeToAnAnswerAreErrors) {
    LocalHttpServer server;
    HttpOptions options = short_http_options();
    // The cap is inclusive: 1001 bytes are refused and exactly 1000 are accepted.
    options.max_answer_bytes = 1000;

    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, std::string(1001, 'x')}; });
    EXPECT_THROW(http_get(server.Url(), options), EHttpError);
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, std::string(1000, 'x')}; });
    EXPECT_EQ(http_get(server.Url(), options).body.size(), 1000U);

    // A server that does not answer in time.
    options.timeout_ms = 200;
    // The third value holds the answer back for 1500 ms, well past the time limit of 200.
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "late", 1500}; });
    EXPECT_THROW(http_get(server.Url(), options), EHttpError);

    // Only http and https are spoken.
    EXPECT_THROW(http_get("file:///etc/passwd", options), EHttpError);
    EXPECT_THROW(http_get("ftp://127.0.0.1/", options), EHttpError);
    EXPECT_THROW(http_post_form("file:///etc/passwd", {}, options), EHttpError);

    // Fetched while the server is still running, so that the request afterwards goes to an address
    // where nothing listens.
    const std::string url = server.Url();
    server.Stop();
    try {
        // Uses fresh options, so the failure can't come from the 200 ms limit set above.
        http_get(url, short_http_options());
        ADD_FAILURE() << "a stopped server answered";
    } catch (const EHttpError& error) {
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

TEST(HttpClientTest, AnAnswerHeaderOverTheClientsCapIsToldAsSuch) {
    LocalHttpServer server;
    // Atomic because the test changes it while the script that reads it belongs to a running
    // server.
    std::atomic<size_t> padding = 0;
    server.SetScript([&padding](const RecordedRequest&) {
        ScriptedAnswer answer{200, "ok"};
        answer.headers = {{"X-Padding", std::string(padding.load(), 'a')}};
        return answer;
    });
    // Far above the client's cap of 102400 bytes, which must be reported with its own message and
    // not as a general transfer error.
    padding = 200000;
    try {
        http_get(server.Url(), short_http_options());
        ADD_FAILURE() << "an answer with a header of 200 000 bytes was taken";
    } catch (const EHttpError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The server's answer has a header too large for the client (more than 102400 bytes).");
    }
    // Below the cap, so a large header as such is no reason to refuse.
    padding = 50000;
    EXPECT_EQ(http_get(server.Url(), short_http_options()).body, "ok");
}

TEST(HttpClientTest, RedirectsLeadOnlyToWebAddresses) {
    LocalHttpServer server;
    const std::string landing = server.Url() + "landed";
    server.SetScript([landing](const RecordedRequest& request) {
        ScriptedAnswer answer{302, ""};
        answer.location = request.path == "/to-file" ? "file:///etc/passwd" : landing;
        // The target of the redirect has to answer 200, otherwise it would redirect to itself
        // without end.
        if (request.path == "/landed") {
            answer = ScriptedAnswer{200, "landed"};
        }
        return answer;
    });
    EXPECT_EQ(http_get(server.Url() + "to-web", short_http_options()).body, "landed");
    try {
        http_get(server.Url() + "to-file", short_http_options());
        ADD_FAILURE() << "a redirect to a file was followed";
    } catch (const EHttpError& error) {
        // The message names the refused scheme, which shows that the redirect was the reason and
        // not a failed connection.
        EXPECT_THAT(error.what(), HasSubstr("\"file\""));
    }
}

// A request that went over https is never sent again in clear, and no request follows a redirect
// to another host; plain http may move up to https on its host.
TEST(HttpClientTest, RedirectsStayOnHttpsAndOnTheirHost) {
    test::TempDir temp;
    LocalHttpServer secure(temp.path());
    LocalHttpServer plain;
    const std::string plainLanding = plain.Url() + "landed";
    const std::string secureLanding = secure.Url() + "landed";
    // Both servers share this script, so the same path means the same redirect whether the request
    // began in clear or over https.
    const auto script = [&](const RecordedRequest& request) {
        if (request.path == "/landed")
            return ScriptedAnswer{200, "landed " + request.method};
        // Two kinds of redirect are used: 301, after which clients commonly turn a POST into a
        // GET, and 307, which keeps the method. The test asks only that the landing page is
        // reached.
        ScriptedAnswer answer{request.path == "/moved" ? 301 : 307, ""};
        answer.location = request.path == "/to-plain"    ? plainLanding
                          : request.path == "/to-secure" ? secureLanding
                          : request.path == "/to-other"  ? "https://localhost:1/landed"
                                                         : "/landed";
        return answer;
    };
    secure.SetScript(script);
    plain.SetScript(script);
    HttpOptions options = short_http_options();
    // Without the secure server's authority each https case would fail on its certificate before a
    // redirect came into play.
    options.ca_file = secure.CaFile();

    struct Case {
        std::string url;
        // Part of the error text that must appear, so that a refusal for the wrong reason doesn't
        // pass.
        std::string refusal; // empty: followed to "/landed"
    };
    // Moving within a host or up to https is followed; going down to http or over to another host
    // is refused.
    const std::vector<Case> cases = {
        {secure.Url() + "to-plain", "plain \"http\""}, {secure.Url() + "moved", ""},
        {secure.Url() + "to-other", "another host"},   {plain.Url() + "to-secure", ""},
        {plain.Url() + "to-other", "another host"},
    };
    for (const Case& c : cases) {
        for (const bool post : {false, true}) {
            SCOPED_TRACE(c.url + (post ? " POST" : " GET"));
            const auto call = [&] {
                return post ? http_post_raw(c.url, "{\"login\":\"ann\"}", "application/json", options)
                            : http_get(c.url, options);
            };
            if (c.refusal.empty()) {
                EXPECT_THAT(call().body, HasSubstr("landed"));
                continue;
            }
            try {
                call();
                ADD_FAILURE() << "the redirect was followed";
            } catch (const EHttpError& error) {
                EXPECT_THAT(error.what(), HasSubstr(c.refusal));
            }
        }
    }
    // Nothing that started over https ever reached the plain server.
    for (const RecordedRequest& request : plain.Requests())
        EXPECT_NE(request.path, "/landed");
}

TEST(HttpClientTest, TheCancelCheckEndsARequestThatGetsNoAnswer) {
    LocalHttpServer server;
    // The answer is held back for 600000 ms, so nothing but the cancel or the time-out can end the
    // request.
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "never", 600000}; });
    HttpOptions options = short_http_options();
    // Kept far above the 20 seconds allowed below, so an ending by time-out can't be taken for a
    // cancel.
    options.timeout_ms = 120000;
    std::atomic<bool> cancel{false};
    options.cancelled = [&cancel] { return cancel.load(); };
    // Sets the flag from a second thread, because the test's own thread is blocked inside
    // http_get.
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(http_get(server.Url(), options), EHttpCancelled);
    // Always reached, since EXPECT_THROW catches what the call raises; a thread destroyed without
    // being joined would end the program.
    canceller.join();
    // Ended by the cancel, long before the time-out would have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // A check that is already true sends nothing.
    const size_t before = server.Requests().size();
    EXPECT_THROW(http_post_form(server.Url(), {{"a", "b", {}, {}, {}}}, options), EHttpCancelled);
    EXPECT_EQ(server.Requests().size(), before);
}

TEST(HttpClientTest, HttpsChecksTheServersCertificate) {
    test::TempDir temp;
    LocalHttpServer server(temp.path());
    server.SetScript([](const RecordedRequest&) { return ScriptedAnswer{200, "secure"}; });
    HttpOptions options = short_http_options();
    // The server's certificate is self-signed, so it is accepted only when its own authority file
    // is named.
    options.ca_file = server.CaFile();
    EXPECT_EQ(http_get(http_make_url(true, server.Site(), "CreateRF.php"), options).body, "secure");

    // Without the test's authority the self-signed certificate is refused.
    options.ca_file = temp.file("missing-ca.pem");
    // An authority file that doesn't exist must lead to a refusal and not to skipping the check;
    // the next line does the same with no file given.
    EXPECT_THROW(http_get(server.Url(), options), EHttpError);
    EXPECT_THROW(http_get(server.Url(), short_http_options()), EHttpError);
}

TEST(HttpClientTest, MakesAddressesFromSiteAndPath) {
    EXPECT_EQ(http_make_url(true, "example.com", "CreateRF.php"), "https://example.com/CreateRF.php");
    // A space in the path becomes %20, while the slashes stay as separators.
    EXPECT_EQ(http_make_url(false, "example.com/viewer/", "upload/AB_c/My boat.htm"),
              "http://example.com/viewer/upload/AB_c/My%20boat.htm");
    // An empty path adds no slash, so a site that already names a page is left as it is.
    EXPECT_EQ(http_make_url(true, "example.com/viewer/CreateRF.php", ""),
              "https://example.com/viewer/CreateRF.php");
    // In the query a space becomes a plus sign, and & and = inside a value are escaped, so "a
    // b&c=d" stays one value.
    EXPECT_EQ(http_make_url(true, "127.0.0.1:8080/", "timezone", {{"lat", "1.5"}, {"username", "a b&c=d"}}),
              "https://127.0.0.1:8080/timezone?lat=1.5&username=a+b%26c%3dd");
    // The site must be a bare host with an optional port and path: empty text, a scheme, a login,
    // a query and a space are each refused.
    for (const char* site : {"", "https://example.com", "user:pw@example.com", "example.com/?q=1", "a b"}) {
        EXPECT_THROW(http_make_url(true, site, "x"), EHttpError) << site;
    }
}

} // namespace
} // namespace tv
