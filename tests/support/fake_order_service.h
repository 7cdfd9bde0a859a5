// A stand-in for the order web service on the loopback web server: it serves a WSDL naming its own
// endpoint, answers the operations the program calls from a store in memory (users keyed by their
// key, orders, files), takes the multipart upload and serves the stored files. Its answers use
// namespace prefixes of their own, so that the client's tolerance is exercised on every call.
#pragma once

#include "support/local_http_server.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tv::test {

struct FakeOrder {
    std::string idCommande;
    std::string idFichierCommande;
    std::string idUserCommande;
    std::string dateCommande;
    std::string dateLivraison;
    std::string EtatCommande;
    std::string CommandeRef;
    std::string Comment;
    std::string nomUser;
    std::string listeGroupe;
    std::string filter;
};

struct FakeFile {
    std::string idFichier;
    std::string NomFichier;
    std::string CheminFichier;
};

class FakeOrderService {
public:
    FakeOrderService();

    // The server's base address, ending in "/".
    std::string Base() const { return f_server.Url(); }
    LocalHttpServer& Server() { return f_server; }

    // ---- the store (set up before the calls, read after them) ----
    void AddUser(const std::string& key, const std::string& id, const std::string& name);
    // An order of the user with its stored file, whose bytes the server sends.
    void AddOrder(const FakeOrder& order, const std::string& fileName, const std::string& bytes);
    std::vector<FakeOrder> Orders() const;
    std::vector<FakeFile> Files() const;
    // The uploaded files by name.
    std::map<std::string, std::string> Uploads() const;
    // The operations called, in order (their SOAP actions without quotes).
    std::vector<std::string> Operations() const;

    // ---- switches ----
    bool overwriteForbidden = false; // CommandeExiste answers -2
    bool uploadFails = false;        // the upload answers 500
    int uploadDelayMs = 0;           // the upload answers this late
    int downloadDelayMs = 0;         // "SendFile.php" answers this late
    bool downloadMissing = false;    // "SendFile.php" answers the server's text for a missing file
    std::string faultOperation;      // this operation answers a SOAP fault

private:
    ScriptedAnswer Answer(const RecordedRequest& request);
    ScriptedAnswer Soap(const std::string& operation, const std::map<std::string, std::string>& parts);

    LocalHttpServer f_server;
    mutable std::mutex f_mutex;
    std::map<std::string, std::pair<std::string, std::string>> f_users; // key -> (id, name)
    std::vector<FakeOrder> f_orders;
    std::vector<FakeFile> f_files;
    std::map<std::string, std::string> f_uploads;
    std::vector<std::string> f_operations;
    int f_nextId = 100;
};

// The text the server sends instead of a file it cannot open.
inline constexpr const char* kFakeMissingFileText =
    "Warning: readfile(upload/x.xvk): failed to open stream: No such file or directory";

} // namespace tv::test
