/*
 * Checks the order service client from the text of its envelopes up to whole calls. Request
 * envelopes are compared with stored files, and answers are given as literal XML to the readers
 * that turn them into users, orders or integers. The port tests then combine these steps over
 * HTTP: GetMorvelWSPortType settles the endpoint in a shared invoker, and the port sends its calls
 * through it. Options such as the certificate file must be set on the invoker before the step that
 * first connects.
 */
#include "online/morvel_ws.h"

#include "support/fake_order_service.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string morvel_data(const std::string& p_name) {
    return test::read_text(std::string(TV_ONLINE_TEST_DATA) + "/" + p_name);
}

// The comparison covers the whole text, so parameter order and white space count as well as the
// values.
TEST(MorvelEnvelopes, RequestsMatchTheirGoldenFiles) {
    EXPECT_EQ(morvel_request_envelope("getUser", {{"_paramCleUser_11", "7b3e"}}),
              morvel_data("getUser_request.xml"));
    // The reference holds an ampersand and angle brackets, which must be escaped for the envelope
    // to remain XML. The comment already carries a backslash and an n instead of a line break.
    EXPECT_EQ(morvel_request_envelope("addCommande", {{"_paramidFichier_7", "12"},
                                                      {"_paramCommandeRef_7", "R&D <1>"},
                                                      {"_paramDateLivraison_7", "2027-01-15"},
                                                      {"_paramEtatCommande_7", "New order"},
                                                      {"_paramComment_7", "two\\nlines"},
                                                      {"_paramidUser_7", "3"},
                                                      {"_paramlisteGroupe_7", "7;8"},
                                                      {"_paramFilter_7", "paramfilter UNUSE"}}),
              morvel_data("addCommande_request.xml"));
}

TEST(MorvelEnvelopes, ResponsesAreReadWhateverTheirPrefixes) {
    const char* prefixed =
        "<S:Envelope xmlns:S='http://schemas.xmlsoap.org/soap/envelope/'><S:Body>"
        "<ns2:getUserResponse xmlns:ns2='urn:x'><ns2:return><ns2:idUser>3</ns2:idUser>"
        "<ns2:UserName>Ann</ns2:UserName><ns2:UserPassword>secret</ns2:UserPassword><ns2:Cle>k</ns2:Cle>"
        "</ns2:return></ns2:getUserResponse></S:Body></S:Envelope>";
    const char* plain = "<Envelope><Body><getUserResponse><return><idUser>3</idUser><UserName>Ann</UserName>"
                        "<Cle>k</Cle></return></getUserResponse></Body></Envelope>";
    // Both bodies must give the same user, as elements are matched by local name and the prefix is
    // ignored.
    for (const char* body : {prefixed, plain}) {
        const std::unique_ptr<t_user> user = morvel_read_user("getUser", 200, body);
        EXPECT_EQ(user->idUser, "3");
        EXPECT_EQ(user->UserName, "Ann");
        EXPECT_EQ(user->Cle, "k");
        // The prefixed answer does contain a password, and the reader leaves it out of the record.
        EXPECT_TRUE(user->UserPassword.empty());
    }
    // The blanks around -2 are trimmed and the sign is kept. The result element is simply called
    // r, so its name does not matter.
    EXPECT_EQ(morvel_read_integer("CommandeExiste", 200,
                                  "<a:Envelope xmlns:a='x'><a:Body><b:CommandeExisteResponse xmlns:b='y'>"
                                  "<r> -2 </r></b:CommandeExisteResponse></a:Body></a:Envelope>"),
              -2);
    // Even the outer elements, here E and B, may have other names; each item becomes one order, in
    // the order sent.
    const t_listeCommande orders = morvel_read_liste_commande(
        "getListCommandeUser", 200,
        "<E><B><getListCommandeUserResponse><return><item><idCommande>1</idCommande><CommandeRef>A</"
        "CommandeRef>"
        "</item><item><idCommande>2</idCommande><CommandeRef>B</CommandeRef></item></return>"
        "</getListCommandeUserResponse></B></E>");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1]->CommandeRef, "B");
}

TEST(MorvelEnvelopes, FaultsAndBadAnswersRaiseWithTheirText) {
    const char* fault = "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body><s:Fault>"
                        "<faultcode>s:Server</faultcode><faultstring>Database down</faultstring></s:Fault>"
                        "</s:Body></s:Envelope>";
    try {
        // The fault's own text becomes the message, although the status 500 alone would already
        // mean failure.
        morvel_read_user("getUser", 500, fault);
        FAIL() << "no exception";
    } catch (const EMorvelWSError& e) {
        EXPECT_STREQ(e.what(), "Database down");
    }
    // Three more ways to fail: an error status without XML, a well-formed answer to another
    // operation, and a result that is not an integer. None of them yields a default value.
    EXPECT_THROW(morvel_read_user("getUser", 502, "Bad gateway"), EMorvelWSError);
    EXPECT_THROW(morvel_read_user("getUser", 200, "<E><B><otherResponse/></B></E>"), EMorvelWSError);
    EXPECT_THROW(morvel_read_integer("CommandeExiste", 200,
                                     "<E><B><CommandeExisteResponse><r>x1</r>"
                                     "</CommandeExisteResponse></B></E>"),
                 EMorvelWSError);
}

TEST(MorvelText, HtmlToPlainText) {
    struct HtmlCase {
        const char* html;
        const char* plain;
    };
    // Runs of blanks shrink to one, line breaks vanish and a tab stays. A blank just before a tag
    // is lost, hence "namebold". Entities are decoded once: "&amp;lt;" becomes "&lt;" and must not
    // go on to become "<".
    for (const HtmlCase& c : {
             HtmlCase{"two  words", "two words"},
             HtmlCase{"name <b>bold</b>", "namebold"},
             HtmlCase{"a\r\nb\tc", "ab\tc"},
             HtmlCase{"&amp;lt;", "&lt;"},
             HtmlCase{"&quot;x&quot; &gt; &lt;y&gt; caf&eacute; &euro;",
                      "\"x\" > <y> caf\xC3\xA9 \xE2\x82\xAC"},
             HtmlCase{"", ""},
         })
        EXPECT_EQ(HtmlToPlainText(c.html), c.plain) << c.html;
}

TEST(MorvelText, CommentsAreEscapedOnce) {
    // The backslashes added before quotes are not escaped again: a\b becomes a\\b, while a quote
    // gets just one backslash.
    EXPECT_EQ(EscapeCommentText("it's \"a\\b\"\r\nend"), "it\\'s \\\"a\\\\b\\\"\\r\\nend");
    // The length 4 is given because a plain literal would end at the zero byte. That byte becomes
    // \0 and 1A becomes \Z.
    EXPECT_EQ(EscapeCommentText(std::string("x\0y\x1A", 4)), "x\\0y\\Z");
    // Search texts and replacements are paired by position, so lists of different lengths raise an
    // exception.
    EXPECT_EQ(ReplaceAllPairs("aXbY", {"X", "Y"}, {"1", "2"}), "a1b2");
    EXPECT_THROW(ReplaceAllPairs("a", {"a", "b"}, {"c"}), EMorvelWSError);
}

// Both kinds of slash end a folder, and ".." is removed even inside a name. The result can be
// empty, as for "..", and callers must allow for that.
TEST(MorvelText, ServerFileNamesCarryNoFolder) {
    EXPECT_EQ(morvel_plain_file_name("upload/boat.xvk"), "boat.xvk");
    EXPECT_EQ(morvel_plain_file_name("..\\..\\etc\\passwd"), "passwd");
    EXPECT_EQ(morvel_plain_file_name("a..b.xvk"), "ab.xvk");
    EXPECT_EQ(morvel_plain_file_name(".."), "");
}

TEST(MorvelPort, AddressesOfTheBase) {
    // A base with or without its final slash leads to the same two addresses.
    for (const char* server : {"https://orders.example/ws", "https://orders.example/ws/"}) {
        const std::string base = morvel_base_address(server);
        EXPECT_EQ(morvel_wsdl_address(base), "https://orders.example/ws/MorvelWS.wsdl");
        EXPECT_EQ(morvel_endpoint_address(base), "https://orders.example/ws/MorvelWS.php");
    }
    // An empty address must not turn into a lone slash.
    EXPECT_EQ(morvel_base_address(""), "");
}

TEST(MorvelPort, TheWsdlNamesTheEndpointAndCallsCarryTheirAction) {
    test::FakeOrderService service;
    service.AddUser("7b3e", "3", "Ann");
    auto invoker = std::make_shared<MorvelWSInvoker>();
    const std::unique_ptr<MorvelWSPortType> port = GetMorvelWSPortType(true, "", invoker, service.Base());
    // The WSDL is fetched while the port is created, so the endpoint is known before the first
    // call.
    EXPECT_EQ(invoker->GetURL(), service.Base() + "MorvelWS.php");
    const std::unique_ptr<t_user> user = port->getUser("7b3e");
    EXPECT_EQ(user->idUser, "3");
    EXPECT_TRUE(user->UserPassword.empty());
    // An unknown key raises nothing; it gives a user with an empty idUser, which callers have to
    // test.
    EXPECT_EQ(port->getUser("unknown")->idUser, "");
    EXPECT_EQ(port->CommandeExiste("nothing", "3"), -1);
    // The call raises but still appears in the list below, so it did reach the service.
    EXPECT_THROW(port->IsAdmin(3), EMorvelWSError);
    EXPECT_THAT(service.Operations(), ElementsAre("getUser", "getUser", "CommandeExiste", "IsAdmin"));
    // Request 0 fetched the WSDL; request 1 is the first getUser.
    const test::RecordedRequest request = service.Server().Requests()[1];
    EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_THAT(request.body, HasSubstr(morvel_ws_namespace()));

    // Without the WSDL the address is the endpoint itself.
    auto direct = std::make_shared<MorvelWSInvoker>();
    GetMorvelWSPortType(false, "", direct, service.Base());
    EXPECT_EQ(direct->GetURL(), service.Base() + "MorvelWS.php");
}

TEST(MorvelPort, CallsOverHttpsAreNeverRedirectedToPlainHttp) {
    test::TempDir certificates;
    test::LocalHttpServer secure(certificates.path());
    test::LocalHttpServer plain;
    secure.SetScript([&plain](const test::RecordedRequest&) {
        // A 307 answer asks for the same body again, and that body contains the user's key.
        test::ScriptedAnswer answer(307, "");
        answer.location = plain.Url() + "MorvelWS.php";
        return answer;
    });
    auto invoker = std::make_shared<MorvelWSInvoker>();
    invoker->GetOptions().ca_file = secure.CaFile();
    // The endpoint is given and the WSDL is not used, so no other request precedes the call and
    // exactly one is expected below.
    const std::unique_ptr<MorvelWSPortType> service =
        GetMorvelWSPortType(false, secure.Url() + "MorvelWS.php", invoker, secure.Url());
    try {
        service->getUser("7b3e");
        ADD_FAILURE() << "the call followed the redirect";
    } catch (const EHttpError& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"http\""));
    }
    ASSERT_EQ(secure.Requests().size(), 1u);
    // The key did travel to the secure port, so its absence from the plain one means something.
    EXPECT_THAT(secure.Requests()[0].body, HasSubstr("7b3e"));
    // The user's key never reached the plain port.
    EXPECT_TRUE(plain.Requests().empty());
}

TEST(MorvelPort, AnHttpsBaseKeepsAnHttpsEndpoint) {
    test::TempDir certificates;
    test::LocalHttpServer server(certificates.path());
    server.SetScript([](const test::RecordedRequest&) {
        // The server is reached by HTTPS, but its WSDL names an endpoint with plain HTTP. Creating
        // the port must fail, before any call could carry a key there.
        return test::ScriptedAnswer(
            200, "<definitions><service name='MorvelWSService'><port name='MorvelWSPortType'>"
                 "<address location='http://127.0.0.1/MorvelWS.php'/></port></service>"
                 "</definitions>");
    });
    auto invoker = std::make_shared<MorvelWSInvoker>();
    // Needed before the port is created, because that step already fetches the WSDL over HTTPS.
    invoker->GetOptions().ca_file = server.CaFile();
    EXPECT_THROW(GetMorvelWSPortType(true, "", invoker, server.Url()), EMorvelWSError);
}

} // namespace
} // namespace tv
