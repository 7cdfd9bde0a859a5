/*
 * Routes each request of the loopback server by its path: the WSDL, the upload form, the file
 * download or the SOAP endpoint. A SOAP request is parsed in Answer, logged by its action and
 * handed to Soap, which reads or changes the store by operation name. The store is shared between
 * the server's calls and the test's accessors and is guarded by f_mutex. The public switches have
 * no lock, so set them before the calls they should affect.
 */
#include "support/fake_order_service.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

namespace tv::test {

namespace {

// Drops a namespace prefix: "m:getUser" becomes "getUser". The result points into p_name and lives
// no longer than it.
const char* fake_local_name(const char* p_name) {
    const char* colon = std::strrchr(p_name, ':');
    return colon != nullptr ? colon + 1 : p_name;
}

// Covers element text. Quotes pass unchanged, so the result does not suit attribute values.
std::string xml_escaped(const std::string& p_text) {
    std::string out;
    for (const char c : p_text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Values are escaped but names are written as they are, so they must be valid element names. The
// given order is kept.
std::string fields_xml(const std::vector<std::pair<std::string, std::string>>& p_fields) {
    std::string out;
    for (const auto& [name, value] : p_fields)
        out += "<" + name + ">" + xml_escaped(value) + "</" + name + ">";
    return out;
}

// A response with prefixes of its own ("SOAP-ENV", "m").
ScriptedAnswer soap_answer(const std::string& p_operation, const std::string& p_result) {
    // p_result goes in unescaped because it may be markup, such as the output of fields_xml. Plain
    // text passed here must need no escaping.
    ScriptedAnswer answer(200,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:m=\"urn:fake-order-service\"><SOAP-ENV:Body><m:" +
                              p_operation + "Response><return>" + p_result + "</return></m:" + p_operation +
                              "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    answer.content_type = "text/xml; charset=utf-8";
    return answer;
}

// A fault of the service, sent with the status 500 as SOAP over HTTP does.
ScriptedAnswer soap_fault(const std::string& p_code, const std::string& p_text) {
    // The code gets the prefix "e", which this envelope declares. The text is escaped, as it can
    // repeat an operation name from the request.
    ScriptedAnswer fault(
        500, "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\">"
             "<e:Body><e:Fault><faultcode>e:" +
                 p_code + "</faultcode><faultstring>" + xml_escaped(p_text) +
                 "</faultstring></e:Fault></e:Body></e:Envelope>");
    fault.content_type = "text/xml";
    return fault;
}

std::string order_xml(const FakeOrder& p_order) {
    // The fields listeGroupe and filter are kept in the store but not sent, so a test checks them
    // through Orders.
    return fields_xml({{"idCommande", p_order.idCommande},
                       {"idFichierCommande", p_order.idFichierCommande},
                       {"idUserCommande", p_order.idUserCommande},
                       {"dateCommande", p_order.dateCommande},
                       {"dateLivraison", p_order.dateLivraison},
                       {"dateLivraisonComfirme", ""},
                       {"EtatCommande", p_order.EtatCommande},
                       {"CommandeRef", p_order.CommandeRef},
                       {"Comment", p_order.Comment},
                       {"nomUser", p_order.nomUser}});
}

std::string file_xml(const FakeFile& p_file) {
    return fields_xml({{"idFichier", p_file.idFichier},
                       {"NomFichier", p_file.NomFichier},
                       {"CheminFichier", p_file.CheminFichier},
                       {"DateFichier", "2026-12-16"},
                       {"Comment", ""}});
}

} // namespace

FakeOrderService::FakeOrderService() {
    // The script keeps a pointer to this object and runs Answer for the server's requests.
    f_server.SetScript([this](const RecordedRequest& p_request) { return Answer(p_request); });
}

void FakeOrderService::AddUser(const std::string& key, const std::string& id, const std::string& name) {
    const std::lock_guard lock(f_mutex);
    // Adding a key again replaces that user's id and name.
    f_users[key] = {id, name};
}

void FakeOrderService::AddOrder(const FakeOrder& order, const std::string& fileName,
                                const std::string& bytes) {
    const std::lock_guard lock(f_mutex);
    // Files and orders draw ids from one counter. On a new service the file gets 100 and an order
    // without an id gets 101; an order that brings its own id uses up no number.
    FakeFile file{std::to_string(f_nextId++), fileName, "upload/" + fileName};
    f_files.push_back(file);
    // Bytes are keyed by file name, not id, so two files with the same name share the bytes stored
    // last.
    f_uploads[fileName] = bytes;
    FakeOrder stored = order;
    // Links the order to the file just made, whatever file id the caller filled in.
    stored.idFichierCommande = file.idFichier;
    if (stored.idCommande.empty())
        stored.idCommande = std::to_string(f_nextId++);
    f_orders.push_back(stored);
}

std::vector<FakeOrder> FakeOrderService::Orders() const {
    // The lock covers the copy, so the caller gets a snapshot that later requests do not change.
    // The other accessors work the same way.
    const std::lock_guard lock(f_mutex);
    return f_orders;
}

std::vector<FakeFile> FakeOrderService::Files() const {
    const std::lock_guard lock(f_mutex);
    return f_files;
}

std::map<std::string, std::string> FakeOrderService::Uploads() const {
    const std::lock_guard lock(f_mutex);
    return f_uploads;
}

std::vector<std::string> FakeOrderService::Operations() const {
    const std::lock_guard lock(f_mutex);
    return f_operations;
}

ScriptedAnswer FakeOrderService::Answer(const RecordedRequest& p_request) {
    if (p_request.path == "/MorvelWS.wsdl") {
        // The first service is a decoy with the same port name and a wrong address. A client has
        // to choose by the service name "MorvelWSService" to reach the real endpoint. Base ends in
        // a slash, so the script name is appended directly.
        ScriptedAnswer answer(
            200, "<?xml version=\"1.0\"?><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\" "
                 "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" name=\"MorvelWS\">"
                 "<service name=\"OtherService\"><port name=\"MorvelWSPortType\"><soap:address "
                 "location=\"http://127.0.0.1:1/wrong.php\"/></port></service>"
                 "<service name=\"MorvelWSService\"><port name=\"MorvelWSPortType\" binding=\"tns:b\">"
                 "<soap:address location=\"" +
                     Base() + "MorvelWS.php\"/></port></service></definitions>");
        answer.content_type = "text/xml";
        return answer;
    }
    if (p_request.path == "/uploadFormTN.php") {
        // Refused before the store is touched, so a failed upload leaves no entry in Uploads.
        if (uploadFails)
            return {500, "upload refused"};
        const RecordedFormField field = p_request.Field("upload");
        const std::lock_guard lock(f_mutex);
        // Stored under the name the client sent; a second upload of that name replaces the first.
        // The bytes are in the store before the delayed answer goes out.
        f_uploads[field.file_name] = field.content;
        return {200, "uploaded", uploadDelayMs};
    }
    if (p_request.path == "/SendFile.php") {
        ScriptedAnswer answer(200, "", downloadDelayMs);
        answer.content_type = "application/octet-stream";
        // The status stays 200, so a client can tell this text from a real file only by looking at
        // the body.
        if (downloadMissing) {
            answer.body = kFakeMissingFileText;
            return answer;
        }
        const std::lock_guard lock(f_mutex);
        // Finds the file by id, then its bytes by name, so the name given to addFichier must equal
        // the uploaded one. An unknown id gives an empty body with status 200. The [] lookup adds
        // an empty entry when no bytes were stored under the name.
        for (const FakeFile& file : f_files)
            if (file.idFichier == p_request.Query("idf"))
                answer.body = f_uploads[file.NomFichier];
        return answer;
    }
    if (p_request.path != "/MorvelWS.php")
        return {404, "not found"};
    pugi::xml_document document;
    if (!document.load_string(p_request.body.c_str()))
        return {400, "not xml"};
    // Matched without the prefix, since the client is free to choose its own for the envelope.
    const pugi::xml_node body = document.document_element().find_child([](const pugi::xml_node& p_node) {
        return std::strcmp(fake_local_name(p_node.name()), "Body") == 0;
    });
    // The first element in the body names the operation and its children are the parameters.
    // pugixml returns null nodes with empty names when something is absent, so a request without a
    // body ends in the unknown operation fault.
    const pugi::xml_node call = body.first_child();
    std::map<std::string, std::string> parts;
    for (const pugi::xml_node& part : call.children())
        parts[fake_local_name(part.name())] = part.text().as_string();
    std::string action = p_request.Header("SOAPAction");
    // Strips the quotes around the header value: "\"getUser\"" becomes "getUser". The size test
    // keeps a lone quote from giving a negative length.
    if (action.size() >= 2 && action.front() == '"')
        action = action.substr(1, action.size() - 2);
    {
        // Released at the end of this block, because Soap locks the same non-recursive mutex and
        // would otherwise deadlock.
        const std::lock_guard lock(f_mutex);
        f_operations.push_back(action);
    }
    // Dispatch follows the element name; the action header is merely logged.
    return Soap(fake_local_name(call.name()), parts);
}

ScriptedAnswer FakeOrderService::Soap(const std::string& p_operation,
                                      const std::map<std::string, std::string>& p_parts) {
    // A parameter that was not sent reads as an empty string.
    const auto part = [&p_parts](const char* p_name) {
        const auto found = p_parts.find(p_name);
        return found == p_parts.end() ? std::string() : found->second;
    };
    const std::lock_guard lock(f_mutex);
    // Checked ahead of the handlers, so a faulted call changes nothing in the store, though Answer
    // has already logged it.
    if (p_operation == faultOperation)
        return soap_fault("Server", p_operation + " refused");
    if (p_operation == "getUser") {
        const auto found = f_users.find(part("_paramCleUser_11"));
        // An unknown key is a normal answer with an empty id, not a fault.
        if (found == f_users.end())
            return soap_answer(p_operation, fields_xml({{"idUser", ""}, {"UserName", ""}}));
        return soap_answer(p_operation, fields_xml({{"idUser", found->second.first},
                                                    {"UserName", found->second.second},
                                                    {"UserLogin", "login"},
                                                    {"UserPassword", "stored-password"},
                                                    {"UserType", "1"},
                                                    {"Cle", found->first},
                                                    {"CodeUser", "C1"}}));
    }
    if (p_operation == "getListCommandeUser") {
        // A user without orders gets an empty return element.
        std::string items;
        for (const FakeOrder& order : f_orders)
            if (order.idUserCommande == part("_paramIdUser_6"))
                items += "<item>" + order_xml(order) + "</item>";
        return soap_answer(p_operation, items);
    }
    if (p_operation == "CommandeExiste") {
        // The answer is -2 when overwriting is forbidden, the order's id when the reference
        // exists, and otherwise -1. With reference "A1" stored under id 101 the answer is "101".
        // The switch wins even for a reference that is not stored.
        if (overwriteForbidden)
            return soap_answer(p_operation, "-2");
        for (const FakeOrder& order : f_orders)
            if (order.CommandeRef == part("_paramCommandeRef_13"))
                return soap_answer(p_operation, order.idCommande);
        return soap_answer(p_operation, "-1");
    }
    if (p_operation == "getCommande") {
        for (const FakeOrder& order : f_orders)
            if (order.idCommande == part("_paramIdCommande_2"))
                return soap_answer(p_operation, order_xml(order));
        return soap_answer(p_operation, "");
    }
    if (p_operation == "getFichier") {
        for (const FakeFile& file : f_files)
            if (file.idFichier == part("_paramIdFichier_1"))
                return soap_answer(p_operation, file_xml(file));
        // A missing file is reported as id -1, unlike getCommande, which returns an empty result
        // for a missing order.
        return soap_answer(p_operation, fields_xml({{"idFichier", "-1"}}));
    }
    if (p_operation == "addFichier") {
        // Registers the name and path under a new id; the bytes arrive separately through the
        // upload form.
        FakeFile file{std::to_string(f_nextId++), part("_paramNomFichier_9"), part("_paramCheminFichier_9")};
        f_files.push_back(file);
        return soap_answer(p_operation, file_xml(file));
    }
    if (p_operation == "addCommande") {
        // The fields nomUser and dateCommande are not filled from the request and stay empty, also
        // when an existing order is replaced.
        FakeOrder order;
        order.idFichierCommande = part("_paramidFichier_7");
        order.CommandeRef = part("_paramCommandeRef_7");
        order.dateLivraison = part("_paramDateLivraison_7");
        order.EtatCommande = part("_paramEtatCommande_7");
        order.Comment = part("_paramComment_7");
        order.idUserCommande = part("_paramidUser_7");
        order.listeGroupe = part("_paramlisteGroupe_7");
        order.filter = part("_paramFilter_7");
        bool replaced = false;
        for (FakeOrder& existing : f_orders)
            if (existing.CommandeRef == order.CommandeRef) {
                // The id is copied before the assignment overwrites it, so an order replaced by
                // reference keeps its number: a second "A1" stays 101.
                order.idCommande = existing.idCommande;
                existing = order;
                replaced = true;
            }
        if (!replaced) {
            // A number is drawn just for a new order, so replacing one leaves no gap in the ids.
            order.idCommande = std::to_string(f_nextId++);
            f_orders.push_back(order);
        }
        return soap_answer(p_operation, order_xml(order));
    }
    return soap_fault("Client", "Unknown operation " + p_operation);
}

} // namespace tv::test
