// The client of the order web service: the server keeps users, stored files and orders, and the
// program publishes projects as orders and opens them again through it. The service speaks SOAP 1.1,
// document/literal, UTF-8; each request's SOAP action is the operation's name. Responses are read
// tolerantly: namespace prefixes are ignored and elements are found by their local names.
#pragma once

#include "platform/exceptions.h"
#include "platform/http_client.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

// A call that did not come to a result: a SOAP fault (its text), an HTTP error, an answer that is
// not a response of the operation, or an endpoint refused.
class EMorvelWSError : public Exception {
public:
    using Exception::Exception;
};

// The maker's server host of the service namespace; tests may replace it.
std::string& morvel_server_host();
// "http://" + the host + "/morvel/MorvelWS".
std::string morvel_ws_namespace();

namespace MorvelWS {

// A stored file.
struct t_fichier {
    std::string idFichier;
    std::string NomFichier;
    std::string CheminFichier;
    std::string DateFichier;
    std::string Comment;
};

} // namespace MorvelWS

struct t_user {
    std::string idUser;
    std::string UserName;
    std::string UserLogin;
    // Never kept: the client clears it as soon as a record arrives.
    std::string UserPassword;
    std::string UserType;
    std::string Cle;
    std::string CodeUser;

    void raz() { *this = t_user(); }
};

// An order.
struct t_commande {
    std::string idCommande;
    std::string idFichierCommande;
    std::string idUserCommande;
    std::string dateCommande;
    std::string dateLivraison;
    std::string dateLivraisonComfirme;
    std::string EtatCommande;
    std::string CommandeRef;
    std::string Comment;
    std::string nomUser;

    void CopieFrom(const t_commande& p_source) { *this = p_source; }
    void raz() { *this = t_commande(); }
};

using t_listeCommande = std::vector<std::unique_ptr<t_commande>>;

// The service's operations. Returned records belong to the caller.
class MorvelWSPortType {
public:
    virtual ~MorvelWSPortType() = default;

    virtual std::unique_ptr<MorvelWS::t_fichier> getFichier(const std::string& _paramIdFichier_1,
                                                            const std::string& _paramIdUser_1) = 0;
    virtual std::unique_ptr<t_commande> getCommande(const std::string& _paramIdCommande_2,
                                                    const std::string& _paramIdUser_2) = 0;
    virtual int64_t canReadFichier(const std::string& _paramIdFichier_4,
                                   const std::string& _paramIdUser_4) = 0;
    virtual int64_t canReadCommande(const std::string& _paramIdCommande_5,
                                    const std::string& _paramIdUser_5) = 0;
    virtual t_listeCommande getListCommandeUser(const std::string& _paramIdUser_6,
                                                const std::string& _paramFilter_6) = 0;
    virtual std::string getListGroupUser(const std::string& _paramIdUser_10) = 0;
    virtual std::unique_ptr<t_user> getUser(const std::string& _paramCleUser_11) = 0;
    virtual std::unique_ptr<MorvelWS::t_fichier> GetAssociatedFile(const std::string& _paramIdFichier_12) = 0;
    virtual std::unique_ptr<t_commande>
    addCommande(const std::string& _paramidFichier_7, const std::string& _paramCommandeRef_7,
                const std::string& _paramDateLivraison_7, const std::string& _paramEtatCommande_7,
                const std::string& _paramComment_7, const std::string& _paramidUser_7,
                const std::string& _paramlisteGroupe_7, const std::string& _paramFilter_7) = 0;
    virtual std::unique_ptr<t_commande>
    editCommande(const std::string& _paramidCommande_8, const std::string& _paramidFichier_8,
                 const std::string& _paramCommandeRef_8, const std::string& _paramDateLivraison_8,
                 const std::string& _paramDateLivraisonComfirme_8, const std::string& _paramEtatCommande_8,
                 const std::string& _paramComment_8, const std::string& _paramidUser_8,
                 const std::string& _paramlisteGroupe_8) = 0;
    virtual std::unique_ptr<MorvelWS::t_fichier> addFichier(const std::string& _paramIdUser_9,
                                                            const std::string& _paramNomFichier_9,
                                                            const std::string& _paramCheminFichier_9,
                                                            const std::string& _paramComment_9) = 0;
    virtual int32_t CommandeExiste(const std::string& _paramCommandeRef_13,
                                   const std::string& _paramIdUser_13) = 0;
    virtual std::unique_ptr<t_user> getUserFromId(int32_t _paramIdUser_14) = 0;
    virtual int32_t IsAdmin(int32_t _paramIdUser_15) = 0;
    virtual int32_t sendMail(const std::string& _paramFromAdr_16, const std::string& paramFromName_16,
                             const std::string& paramToAdr_16, const std::string& paramToName_16,
                             const std::string& paramSubject_16, const std::string& paramMessage_16) = 0;
};

// The HTTP side of the calls: where requests go and the HTTP options they use.
class MorvelWSInvoker {
public:
    MorvelWSInvoker();

    const std::string& GetURL() const { return f_url; }
    void SetURL(const std::string& p_url) { f_url = p_url; }
    HttpOptions& GetOptions() { return f_options; }
    // Posts the envelope to the endpoint with the operation's SOAP action; the HTTP answer.
    HttpAnswer Post(const std::string& p_operation, const std::string& p_envelope);

private:
    std::string f_url;
    HttpOptions f_options;
};

// The server's base address with "/" appended when it is not empty and lacks one.
std::string morvel_base_address(const std::string& p_serverUrl);
// base + "MorvelWS.wsdl" and base + "MorvelWS.php".
std::string morvel_wsdl_address(const std::string& p_base);
std::string morvel_endpoint_address(const std::string& p_base);

// The service for a server: with UseWSDL the endpoint is the "soap:address" of port
// "MorvelWSPortType" in service "MorvelWSService" of the WSDL (an empty address takes the base's
// WSDL address), else the address itself (an empty one takes the base's endpoint). The invoker is
// reused when given, else made. A WSDL that cannot be read, names no such port, or turns an https
// base into a plain http endpoint raises EMorvelWSError.
std::unique_ptr<MorvelWSPortType> GetMorvelWSPortType(bool UseWSDL, const std::string& Addr,
                                                      std::shared_ptr<MorvelWSInvoker> HTTPRIO,
                                                      const std::string& p_base);

// ---- envelopes (pure, so that tests and the fuzz program reach them) ----

// The request envelope of an operation with its parts, in order, as (name, text).
std::string morvel_request_envelope(const std::string& p_operation,
                                    const std::vector<std::pair<std::string, std::string>>& p_parts);
// The results of an operation's response body. A fault or an HTTP status other than 2xx raises
// EMorvelWSError, as does a body without the operation's response.
std::unique_ptr<MorvelWS::t_fichier> morvel_read_fichier(const std::string& p_operation, long p_status,
                                                         const std::string& p_body);
std::unique_ptr<t_user> morvel_read_user(const std::string& p_operation, long p_status,
                                         const std::string& p_body);
std::unique_ptr<t_commande> morvel_read_commande(const std::string& p_operation, long p_status,
                                                 const std::string& p_body);
t_listeCommande morvel_read_liste_commande(const std::string& p_operation, long p_status,
                                           const std::string& p_body);
int64_t morvel_read_integer(const std::string& p_operation, long p_status, const std::string& p_body);
std::string morvel_read_text(const std::string& p_operation, long p_status, const std::string& p_body);

// ---- text routines ----

// An HTML fragment as plain text: tags and line breaks dropped, a blank dropped before a blank, a
// line break or a tag, then the markup entities replaced (the ampersand after the others).
std::string HtmlToPlainText(const std::string& p_text);
// Each text of p_find replaced everywhere by the text at the same place of p_replace, in list
// order, each over the result of the previous one. Lists of unequal length raise EMorvelWSError.
std::string ReplaceAllPairs(const std::string& p_text, const std::vector<std::string>& p_find,
                            const std::vector<std::string>& p_replace);
// A comment made safe for the service: backslash, quotes, NUL, line feed, carriage return and
// character 26 written as backslash escapes (the backslash first, so added ones stay single).
std::string EscapeCommentText(const std::string& p_text);
// The last part of a server's file name, with path separators and ".." removed: a name that can
// name nothing but a file in the folder it is put in.
std::string morvel_plain_file_name(const std::string& p_name);

} // namespace tv
