/*
 * Talks SOAP to the order service: an operation becomes an XML request, goes out over HTTP, and
 * its answer is mapped onto file, order and user records, numbers, texts or lists.
 * GetMorvelWSPortType settles the endpoint, given directly or read from the WSDL, stores it in an
 * invoker and hands out a client holding that invoker. A client call then passes through Call,
 * morvel_request_envelope and the invoker's Post, and the status and body go to the morvel_read_
 * function for that kind of result. These readers all start with read_response, which raises
 * EMorvelWSError for unusable answers, so the mapping code can rely on a response element being
 * there. The text helpers at the end work on plain strings and need no connection.
 */
#include "online/morvel_ws.h"

#include "platform/xml_file.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <sstream>

namespace tv {

namespace {

// The namespace of SOAP 1.1, which belongs together with the text/xml content type and the
// SOAPAction header used in Post. SOAP 1.2 differs in all three, so they have to change together.
constexpr const char* kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
// Record lists can be long; anything beyond this is not an answer of the service.
constexpr std::size_t kMorvelAnswerCap = std::size_t{16} << 20;

using MorvelParts = std::vector<std::pair<std::string, std::string>>;

// Gives the part after the last colon, so "SOAP-ENV:Fault" becomes "Fault". pugixml does not
// resolve namespaces, and the prefix is the server's free choice. The result points into p_name
// and lives as long as it does.
const char* local_name(const char* p_name) {
    const char* colon = std::strrchr(p_name, ':');
    return colon != nullptr ? colon + 1 : p_name;
}

// The type test comes first because processing instructions and declarations carry names too and
// must not match.
bool has_local_name(const pugi::xml_node& p_node, const char* p_name) {
    return p_node.type() == pugi::node_element && std::strcmp(local_name(p_node.name()), p_name) == 0;
}

// Searches depth first through all levels below p_root, not p_root itself, and gives the first
// match or a null node.
pugi::xml_node find_descendant(const pugi::xml_node& p_root, const char* p_name) {
    return p_root.find_node(
        [p_name](const pugi::xml_node& p_node) { return has_local_name(p_node, p_name); });
}

// Looks at direct children only, so a field of a record nested further down is not mistaken for
// the parent's own. With several matches the first wins; a null parent has no children and gives a
// null node.
pugi::xml_node child_named(const pugi::xml_node& p_parent, const char* p_name) {
    for (const pugi::xml_node& child : p_parent.children())
        if (has_local_name(child, p_name))
            return child;
    return {};
}

// Skips text and comments between the tags, which may stand before the first real element.
pugi::xml_node first_element(const pugi::xml_node& p_parent) {
    for (const pugi::xml_node& child : p_parent.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

// A missing field reads as "", because pugixml lets a null node be asked for its text. Callers
// therefore cannot tell a missing field from an empty one. The text is copied, so it outlives the
// document.
std::string field_text(const pugi::xml_node& p_record, const char* p_name) {
    return child_named(p_record, p_name).text().as_string();
}

// The operation's result element (the first element of its response), after the checks every
// answer goes through. Raises for a fault, an HTTP error or an answer without the response.
struct MorvelResponse {
    // Owns the tree that the two nodes below point into. They are valid only while this document
    // lives and is not loaded again, so the struct is filled in place by read_response.
    pugi::xml_document document;
    // Null when the response element has no child element.
    pugi::xml_node result;
    pugi::xml_node response;
};

// Fills pv_response or raises. The order of the checks decides which message the user sees: the
// service's own fault text, then the HTTP status, then the XML problem, then the missing response
// element.
void read_response(MorvelResponse& pv_response, const std::string& p_operation, long p_status,
                   const std::string& p_body) {
    std::string problem;
    const bool parsed = load_xml_answer(pv_response.document, p_body, problem);
    if (parsed) {
        // Comes before the status check because SOAP 1.1 sends its faults with HTTP status 500;
        // testing the status first would hide the service's explanation behind a bare number.
        const pugi::xml_node fault = find_descendant(pv_response.document, "Fault");
        if (fault) {
            std::string text = find_descendant(fault, "faultstring").text().as_string();
            if (text.empty())
                text = "The order service answered with a fault.";
            throw EMorvelWSError(text);
        }
    }
    // Comes before the complaint about XML, so that an HTML error page sent with status 404 is
    // reported as 404 and not as malformed XML.
    if (!http_status_ok(p_status))
        throw EMorvelWSError("The order service answered with the HTTP status " + std::to_string(p_status) +
                             ".");
    if (!parsed)
        throw EMorvelWSError("The order service's answer to " + p_operation + " is not XML: " + problem +
                             ".");
    // The response element is expected to be named after the operation, for example
    // "getUserResponse" for "getUser", with any prefix.
    const std::string responseName = p_operation + "Response";
    pv_response.response = find_descendant(pv_response.document, responseName.c_str());
    if (!pv_response.response)
        throw EMorvelWSError("The order service's answer holds no " + responseName + ".");
    pv_response.result = first_element(pv_response.response);
}

// The record's element: the result element, or the response itself when the fields come unwrapped.
pugi::xml_node record_node(const MorvelResponse& p_response, const char* p_firstField) {
    // p_firstField tells the two layouts apart. In getUserResponse/return/idUser the result
    // "return" holds the field and is the record; in getUserResponse/idUser the result is the
    // field itself, so the response is the record.
    if (p_response.result && child_named(p_response.result, p_firstField))
        return p_response.result;
    if (child_named(p_response.response, p_firstField))
        return p_response.response;
    // Neither layout fits. The result, possibly null, is still returned, and the mappers then make
    // a record whose fields are empty instead of raising.
    return p_response.result;
}

// The result is never a null pointer: from a null node it is a record with every field empty. The
// names are those of the XML elements and must keep their exact spelling and case.
std::unique_ptr<MorvelWS::t_fichier> fichier_from(const pugi::xml_node& p_node) {
    auto record = std::make_unique<MorvelWS::t_fichier>();
    record->idFichier = field_text(p_node, "idFichier");
    record->NomFichier = field_text(p_node, "NomFichier");
    record->CheminFichier = field_text(p_node, "CheminFichier");
    record->DateFichier = field_text(p_node, "DateFichier");
    record->Comment = field_text(p_node, "Comment");
    return record;
}

// Works like fichier_from. "dateLivraisonComfirme" is spelled as the element is looked up;
// changing the text would leave the field empty without any error.
std::unique_ptr<t_commande> commande_from(const pugi::xml_node& p_node) {
    auto record = std::make_unique<t_commande>();
    record->idCommande = field_text(p_node, "idCommande");
    record->idFichierCommande = field_text(p_node, "idFichierCommande");
    record->idUserCommande = field_text(p_node, "idUserCommande");
    record->dateCommande = field_text(p_node, "dateCommande");
    record->dateLivraison = field_text(p_node, "dateLivraison");
    record->dateLivraisonComfirme = field_text(p_node, "dateLivraisonComfirme");
    record->EtatCommande = field_text(p_node, "EtatCommande");
    record->CommandeRef = field_text(p_node, "CommandeRef");
    record->Comment = field_text(p_node, "Comment");
    record->nomUser = field_text(p_node, "nomUser");
    return record;
}

// For "  42\r\n" the first kept character is at 2 and the last at 3, so substr(2, 2) gives "42". A
// text of blanks alone has to leave early, since substr would throw for a start of npos.
std::string trimmed(std::string p_text) {
    const size_t first = p_text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = p_text.find_last_not_of(" \t\r\n");
    return p_text.substr(first, last - first + 1);
}

void replace_all(std::string& pv_text, const std::string& p_find, const std::string& p_replace) {
    // An empty search text is found at every position, so the loop below would never end.
    if (p_find.empty())
        return;
    size_t at = 0;
    while ((at = pv_text.find(p_find, at)) != std::string::npos) {
        pv_text.replace(at, p_find.size(), p_replace);
        // Continues behind the inserted text. Otherwise a replacement containing the search text,
        // such as a backslash turned into two, would be found again without end.
        at += p_replace.size();
    }
}

// The service's client over SOAP.
class MorvelWSSoapClient : public MorvelWSPortType {
public:
    // The invoker must already have its URL, which GetMorvelWSPortType sets beforehand. It is
    // shared, so a caller who passed in an invoker and kept it works on the same object as this
    // client.
    explicit MorvelWSSoapClient(std::shared_ptr<MorvelWSInvoker> p_invoker)
        : f_invoker(std::move(p_invoker)) {}

    // Here and in the methods below, the quoted part names are sent as XML element names in the
    // order listed. They are part of the protocol, so renaming a C++ parameter must not change its
    // string.
    std::unique_ptr<MorvelWS::t_fichier> getFichier(const std::string& _paramIdFichier_1,
                                                    const std::string& _paramIdUser_1) override {
        return Fichier("getFichier",
                       {{"_paramIdFichier_1", _paramIdFichier_1}, {"_paramIdUser_1", _paramIdUser_1}});
    }
    std::unique_ptr<t_commande> getCommande(const std::string& _paramIdCommande_2,
                                            const std::string& _paramIdUser_2) override {
        return Commande("getCommande",
                        {{"_paramIdCommande_2", _paramIdCommande_2}, {"_paramIdUser_2", _paramIdUser_2}});
    }
    int64_t canReadFichier(const std::string& _paramIdFichier_4, const std::string& _paramIdUser_4) override {
        return Integer("canReadFichier",
                       {{"_paramIdFichier_4", _paramIdFichier_4}, {"_paramIdUser_4", _paramIdUser_4}});
    }
    int64_t canReadCommande(const std::string& _paramIdCommande_5,
                            const std::string& _paramIdUser_5) override {
        return Integer("canReadCommande",
                       {{"_paramIdCommande_5", _paramIdCommande_5}, {"_paramIdUser_5", _paramIdUser_5}});
    }
    // Calls the reader directly, being the one operation that returns a list and so having no
    // shared private helper.
    t_listeCommande getListCommandeUser(const std::string& _paramIdUser_6,
                                        const std::string& _paramFilter_6) override {
        const HttpAnswer answer = Call(
            "getListCommandeUser", {{"_paramIdUser_6", _paramIdUser_6}, {"_paramFilter_6", _paramFilter_6}});
        return morvel_read_liste_commande("getListCommandeUser", answer.status, answer.body);
    }
    std::string getListGroupUser(const std::string& _paramIdUser_10) override {
        const HttpAnswer answer = Call("getListGroupUser", {{"_paramIdUser_10", _paramIdUser_10}});
        return morvel_read_text("getListGroupUser", answer.status, answer.body);
    }
    std::unique_ptr<t_user> getUser(const std::string& _paramCleUser_11) override {
        return User("getUser", {{"_paramCleUser_11", _paramCleUser_11}});
    }
    std::unique_ptr<MorvelWS::t_fichier> GetAssociatedFile(const std::string& _paramIdFichier_12) override {
        return Fichier("GetAssociatedFile", {{"_paramIdFichier_12", _paramIdFichier_12}});
    }
    std::unique_ptr<t_commande>
    addCommande(const std::string& _paramidFichier_7, const std::string& _paramCommandeRef_7,
                const std::string& _paramDateLivraison_7, const std::string& _paramEtatCommande_7,
                const std::string& _paramComment_7, const std::string& _paramidUser_7,
                const std::string& _paramlisteGroupe_7, const std::string& _paramFilter_7) override {
        return Commande("addCommande", {{"_paramidFichier_7", _paramidFichier_7},
                                        {"_paramCommandeRef_7", _paramCommandeRef_7},
                                        {"_paramDateLivraison_7", _paramDateLivraison_7},
                                        {"_paramEtatCommande_7", _paramEtatCommande_7},
                                        {"_paramComment_7", _paramComment_7},
                                        {"_paramidUser_7", _paramidUser_7},
                                        {"_paramlisteGroupe_7", _paramlisteGroupe_7},
                                        {"_paramFilter_7", _paramFilter_7}});
    }
    std::unique_ptr<t_commande>
    editCommande(const std::string& _paramidCommande_8, const std::string& _paramidFichier_8,
                 const std::string& _paramCommandeRef_8, const std::string& _paramDateLivraison_8,
                 const std::string& _paramDateLivraisonComfirme_8, const std::string& _paramEtatCommande_8,
                 const std::string& _paramComment_8, const std::string& _paramidUser_8,
                 const std::string& _paramlisteGroupe_8) override {
        return Commande("editCommande", {{"_paramidCommande_8", _paramidCommande_8},
                                         {"_paramidFichier_8", _paramidFichier_8},
                                         {"_paramCommandeRef_8", _paramCommandeRef_8},
                                         {"_paramDateLivraison_8", _paramDateLivraison_8},
                                         {"_paramDateLivraisonComfirme_8", _paramDateLivraisonComfirme_8},
                                         {"_paramEtatCommande_8", _paramEtatCommande_8},
                                         {"_paramComment_8", _paramComment_8},
                                         {"_paramidUser_8", _paramidUser_8},
                                         {"_paramlisteGroupe_8", _paramlisteGroupe_8}});
    }
    std::unique_ptr<MorvelWS::t_fichier> addFichier(const std::string& _paramIdUser_9,
                                                    const std::string& _paramNomFichier_9,
                                                    const std::string& _paramCheminFichier_9,
                                                    const std::string& _paramComment_9) override {
        return Fichier("addFichier", {{"_paramIdUser_9", _paramIdUser_9},
                                      {"_paramNomFichier_9", _paramNomFichier_9},
                                      {"_paramCheminFichier_9", _paramCheminFichier_9},
                                      {"_paramComment_9", _paramComment_9}});
    }
    int32_t CommandeExiste(const std::string& _paramCommandeRef_13,
                           const std::string& _paramIdUser_13) override {
        return Integer32("CommandeExiste", {{"_paramCommandeRef_13", _paramCommandeRef_13},
                                            {"_paramIdUser_13", _paramIdUser_13}});
    }
    // The number travels as decimal text, like every other part of a request.
    std::unique_ptr<t_user> getUserFromId(int32_t _paramIdUser_14) override {
        return User("getUserFromId", {{"_paramIdUser_14", std::to_string(_paramIdUser_14)}});
    }
    int32_t IsAdmin(int32_t _paramIdUser_15) override {
        return Integer32("IsAdmin", {{"_paramIdUser_15", std::to_string(_paramIdUser_15)}});
    }
    // The first part alone begins with an underscore; the strings repeat this because they are the
    // element names sent.
    int32_t sendMail(const std::string& _paramFromAdr_16, const std::string& paramFromName_16,
                     const std::string& paramToAdr_16, const std::string& paramToName_16,
                     const std::string& paramSubject_16, const std::string& paramMessage_16) override {
        return Integer32("sendMail", {{"_paramFromAdr_16", _paramFromAdr_16},
                                      {"paramFromName_16", paramFromName_16},
                                      {"paramToAdr_16", paramToAdr_16},
                                      {"paramToName_16", paramToName_16},
                                      {"paramSubject_16", paramSubject_16},
                                      {"paramMessage_16", paramMessage_16}});
    }

private:
    // Every operation passes through here. The HTTP status is not judged at this point but handed
    // on with the body, because read_response needs both to prefer a fault's text over the status.
    HttpAnswer Call(const std::string& p_operation, const MorvelParts& p_parts) {
        return f_invoker->Post(p_operation, morvel_request_envelope(p_operation, p_parts));
    }
    std::unique_ptr<MorvelWS::t_fichier> Fichier(const std::string& p_operation, const MorvelParts& p_parts) {
        const HttpAnswer answer = Call(p_operation, p_parts);
        return morvel_read_fichier(p_operation, answer.status, answer.body);
    }
    std::unique_ptr<t_commande> Commande(const std::string& p_operation, const MorvelParts& p_parts) {
        const HttpAnswer answer = Call(p_operation, p_parts);
        return morvel_read_commande(p_operation, answer.status, answer.body);
    }
    std::unique_ptr<t_user> User(const std::string& p_operation, const MorvelParts& p_parts) {
        const HttpAnswer answer = Call(p_operation, p_parts);
        return morvel_read_user(p_operation, answer.status, answer.body);
    }
    int64_t Integer(const std::string& p_operation, const MorvelParts& p_parts) {
        const HttpAnswer answer = Call(p_operation, p_parts);
        return morvel_read_integer(p_operation, answer.status, answer.body);
    }
    // Raises for a value that does not fit, where a plain cast would change it silently:
    // 3000000000 fits the 64-bit reader but exceeds INT32_MAX, 2147483647.
    int32_t Integer32(const std::string& p_operation, const MorvelParts& p_parts) {
        const int64_t value = Integer(p_operation, p_parts);
        if (value < INT32_MIN || value > INT32_MAX)
            throw EMorvelWSError("The order service's answer to " + p_operation + " is out of range.");
        return static_cast<int32_t>(value);
    }

    std::shared_ptr<MorvelWSInvoker> f_invoker;
};

// With a start position of 0, rfind can match only at the beginning, so the rest of the text is
// not searched.
bool starts_with_text(const std::string& p_text, const char* p_prefix) {
    return p_text.rfind(p_prefix, 0) == 0;
}

} // namespace

// Returns a reference to the one shared string, so an assignment through it changes the host for
// the whole program, and with it the namespace of requests built afterwards.
std::string& morvel_server_host() {
    static std::string host = "www.tarvano.example";
    return host;
}

std::string morvel_ws_namespace() {
    return "http://" + morvel_server_host() + "/morvel/MorvelWS";
}

MorvelWSInvoker::MorvelWSInvoker() {
    f_options.max_answer_bytes = kMorvelAnswerCap;
}

HttpAnswer MorvelWSInvoker::Post(const std::string& p_operation, const std::string& p_envelope) {
    // Works on a copy, because the header added next belongs to this call alone; in f_options the
    // SOAPAction headers would pile up from call to call.
    HttpOptions options = f_options;
    // SOAP 1.1 wants the action as a quoted string, so the quotes are part of the header's value.
    options.headers.emplace_back("SOAPAction", "\"" + p_operation + "\"");
    return http_post_raw(f_url, p_envelope, "text/xml; charset=utf-8", options);
}

// Makes the base ready for the two functions below, which simply append a file name: "host/ws"
// becomes "host/ws/" and then "host/ws/MorvelWS.php". An empty address stays empty and does not
// turn into "/".
std::string morvel_base_address(const std::string& p_serverUrl) {
    if (!p_serverUrl.empty() && p_serverUrl.back() != '/')
        return p_serverUrl + "/";
    return p_serverUrl;
}

std::string morvel_wsdl_address(const std::string& p_base) {
    return p_base + "MorvelWS.wsdl";
}

std::string morvel_endpoint_address(const std::string& p_base) {
    return p_base + "MorvelWS.php";
}

// Addr, when given, takes precedence over p_base. Its meaning depends on UseWSDL: the address of
// the description when true, the endpoint itself when false. An invoker passed in keeps its
// options, but its URL is overwritten.
std::unique_ptr<MorvelWSPortType> GetMorvelWSPortType(bool UseWSDL, const std::string& Addr,
                                                      std::shared_ptr<MorvelWSInvoker> HTTPRIO,
                                                      const std::string& p_base) {
    std::string address = Addr;
    if (address.empty())
        address = UseWSDL ? morvel_wsdl_address(p_base) : morvel_endpoint_address(p_base);
    // The invoker made here goes with the interface, or with the failure.
    std::shared_ptr<MorvelWSInvoker> invoker =
        HTTPRIO ? std::move(HTTPRIO) : std::make_shared<MorvelWSInvoker>();
    // Without a description no request is sent here, so a wrong address shows up only at the first
    // operation.
    if (!UseWSDL) {
        invoker->SetURL(address);
        return std::make_unique<MorvelWSSoapClient>(std::move(invoker));
    }
    // Uses the invoker's own options, so settings made on it before this call hold for fetching
    // the description as well as for the operations.
    const HttpAnswer wsdl = http_get(address, invoker->GetOptions());
    if (!http_status_ok(wsdl.status))
        throw EMorvelWSError("The description of the order service could not be read (HTTP status " +
                             std::to_string(wsdl.status) + ").");
    pugi::xml_document document;
    std::string problem;
    if (!load_xml_answer(document, wsdl.body, problem))
        throw EMorvelWSError("The description of the order service is not XML: " + problem + ".");
    std::string endpoint;
    // Walks definitions/service/port/address by local name. Other services and ports are passed
    // over, and if several match, the last one decides. A port without an address element yields
    // "", which is refused below.
    for (const pugi::xml_node& service : document.document_element().children()) {
        if (!has_local_name(service, "service") ||
            std::string(service.attribute("name").value()) != "MorvelWSService")
            continue;
        for (const pugi::xml_node& port : service.children())
            if (has_local_name(port, "port") &&
                std::string(port.attribute("name").value()) == "MorvelWSPortType")
                endpoint = child_named(port, "address").attribute("location").value();
    }
    if (endpoint.empty())
        throw EMorvelWSError("The description of the order service names no address of MorvelWSPortType.");
    // Refuses relative addresses and other schemes, since the endpoint comes from the fetched
    // document and not from the caller.
    if (!starts_with_text(endpoint, "https://") && !starts_with_text(endpoint, "http://"))
        throw EMorvelWSError("The order service's address is not a web address: " + endpoint);
    // A description fetched over https may not send the calls, with the user's key, in clear.
    if (starts_with_text(address, "https://") && !starts_with_text(endpoint, "https://"))
        throw EMorvelWSError("The order service's address is not secure: " + endpoint);
    // Set only after all checks have passed, so a refused description leaves the URL of a
    // passed-in invoker as it was.
    invoker->SetURL(endpoint);
    return std::make_unique<MorvelWSSoapClient>(std::move(invoker));
}

// Builds Envelope/Body/ns:operation with one child per part, in the order of p_parts. For getUser
// the operation element holds a single child, _paramCleUser_11, carrying the key.
std::string morvel_request_envelope(const std::string& p_operation,
                                    const std::vector<std::pair<std::string, std::string>>& p_parts) {
    pugi::xml_document document;
    // Added by hand to state the encoding; pugixml writes its own declaration, without one, only
    // when the document has none.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node envelope = document.append_child("soap:Envelope");
    envelope.append_attribute("xmlns:soap") = kSoapEnvelopeNamespace;
    pugi::xml_node body = envelope.append_child("soap:Body");
    // The prefix is used in the name before the next line declares it. XML allows this, as a
    // declaration on an element covers the element's own name.
    pugi::xml_node operation = body.append_child(("ns:" + p_operation).c_str());
    operation.append_attribute("xmlns:ns") = morvel_ws_namespace().c_str();
    // The parts carry no prefix. Values are set as raw text and escaped by pugixml on saving, so
    // "a<b" goes out as "a&lt;b"; escaping them earlier would do it twice.
    for (const auto& [name, value] : p_parts)
        operation.append_child(name.c_str()).text().set(value.c_str());
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Serves every operation that answers with a file record, which is why the operation's name is
// passed in: it determines the response element looked for and appears in the messages. The record
// holds copies and outlives the local document.
std::unique_ptr<MorvelWS::t_fichier> morvel_read_fichier(const std::string& p_operation, long p_status,
                                                         const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    return fichier_from(record_node(response, "idFichier"));
}

std::unique_ptr<t_user> morvel_read_user(const std::string& p_operation, long p_status,
                                         const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    const pugi::xml_node node = record_node(response, "idUser");
    auto user = std::make_unique<t_user>();
    // Fields are copied one by one, and UserPassword is deliberately left out of the list.
    user->idUser = field_text(node, "idUser");
    user->UserName = field_text(node, "UserName");
    user->UserLogin = field_text(node, "UserLogin");
    user->UserType = field_text(node, "UserType");
    user->Cle = field_text(node, "Cle");
    user->CodeUser = field_text(node, "CodeUser");
    // The password the service sends is never kept.
    user->UserPassword.clear();
    return user;
}

std::unique_ptr<t_commande> morvel_read_commande(const std::string& p_operation, long p_status,
                                                 const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    return commande_from(record_node(response, "idCommande"));
}

t_listeCommande morvel_read_liste_commande(const std::string& p_operation, long p_status,
                                           const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    t_listeCommande orders;
    // The orders are the elements that carry an order's fields, wherever the array puts them.
    for (const pugi::xpath_node& found : response.response.select_nodes(".//*")) {
        const pugi::xml_node node = found.node();
        if (child_named(node, "idCommande") || child_named(node, "CommandeRef"))
            orders.push_back(commande_from(node));
    }
    return orders;
}

int64_t morvel_read_integer(const std::string& p_operation, long p_status, const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    // Blanks around the number are removed first because from_chars does not skip them. A missing
    // result element becomes "", which is refused below like any other text without a number.
    const std::string text = trimmed(response.result ? response.result.text().as_string() : "");
    int64_t value = 0;
    const char* last = text.data() + text.size();
    // Reads an optional minus and digits, independent of the locale, and reports overflow through
    // error. Comparing end with last refuses leftovers: "42" gives 42, while "4.0" stops at the
    // point and raises.
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last)
        throw EMorvelWSError("The order service's answer to " + p_operation + " is not a whole number.");
    return value;
}

// Gives the text as it stands, not trimmed, and "" when the response has no result element.
std::string morvel_read_text(const std::string& p_operation, long p_status, const std::string& p_body) {
    MorvelResponse response;
    read_response(response, p_operation, p_status, p_body);
    return response.result ? response.result.text().as_string() : "";
}

// Removes the tags first and decodes the entities afterwards. In the other order "&lt;b&gt;" would
// become "<b>" and then be dropped as a tag instead of being shown.
std::string HtmlToPlainText(const std::string& p_text) {
    std::string plain;
    bool inTag = false;
    for (size_t i = 0; i < p_text.size(); ++i) {
        const char c = p_text[i];
        if (c == '\n' || c == '\r')
            continue;
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (c == '>') {
            inTag = false;
            continue;
        }
        if (inTag)
            continue;
        // Of a run of blanks only the last can stay, since each one followed by another is
        // skipped: "a   b" becomes "a b". The bound keeps p_text[i + 1] within the text, so a
        // blank at the very end is kept.
        if ((c == '\t' || c == ' ') && i + 1 < p_text.size()) {
            const char next = p_text[i + 1];
            if (next == '\t' || next == '\n' || next == '\r' || next == ' ' || next == '<')
                continue;
        }
        plain += c;
    }
    // The replacements are UTF-8 bytes, for example E2 82 AC for the euro sign, so the result is
    // right only when handled as UTF-8.
    return ReplaceAllPairs(plain,
                           {"&quot;", "&apos;", "&gt;", "&lt;", "&amp;", "&euro;", "&egrave;", "&eacute;",
                            "&ecirc;", "&euml;", "&agrave;"},
                           {"\"", "'", ">", "<", "&", "\xE2\x82\xAC", "\xC3\xA8", "\xC3\xA9", "\xC3\xAA",
                            "\xC3\xAB", "\xC3\xA0"});
}

// Replaces pair by pair, each pass running over the whole result of the one before. The order of
// the pairs therefore matters, as a later pair also sees what earlier ones inserted.
std::string ReplaceAllPairs(const std::string& p_text, const std::vector<std::string>& p_find,
                            const std::vector<std::string>& p_replace) {
    if (p_find.size() != p_replace.size())
        throw EMorvelWSError("ReplaceAllPairs needs as many replacements as texts to find.");
    std::string result = p_text;
    for (size_t i = 0; i < p_find.size(); ++i)
        replace_all(result, p_find[i], p_replace[i]);
    return result;
}

std::string EscapeCommentText(const std::string& p_text) {
    // The backslash must come first: placed later, it would double the backslashes that the other
    // pairs add, and a quote would end up with two. The NUL is built with std::string(1, '\0')
    // because the literal "\0" would make an empty string, which replace_all ignores.
    return ReplaceAllPairs(p_text,
                           {"\\", "'", "\"", std::string(1, '\0'), "\n", "\r", std::string(1, '\x1A')},
                           {"\\\\", "\\'", "\\\"", "\\0", "\\n", "\\r", "\\Z"});
}

std::string morvel_plain_file_name(const std::string& p_name) {
    std::string name = p_name;
    // Cuts at both kinds of separator, whatever the platform: "C:\plans\a.pdf" becomes "a.pdf". A
    // name ending in a separator becomes empty.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Dots go in pairs, so "a..b" becomes "ab" and "a...b" becomes "a.b". The result can be empty,
    // as for "..".
    replace_all(name, "..", "");
    return name;
}

} // namespace tv
