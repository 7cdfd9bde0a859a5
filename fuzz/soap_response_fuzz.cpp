// Answers of the order web service: the first byte picks the operation (one of those the program
// calls) and the rest is read as its response body, with a 200 status or, for odd first bytes, an
// error status. Reading may refuse with the client's error; it must never crash.
#include "fuzz_support.h"

#include "online/morvel_ws.h"

#include <string>

namespace {

// Hands made-up response bodies straight to the client's readers, with no request sent. An
// operation is known by its index in this table, and the switch in soap_read and the seed results
// rely on the same order, so the three must change together. Only EMorvelWSError is caught, so an
// exception of another type that leaves a reader stops the run.
const char* const kSoapOperations[] = {"getFichier",     "getCommande", "getListCommandeUser", "getUser",
                                       "CommandeExiste", "addCommande", "addFichier"};
constexpr size_t kSoapOperationCount = sizeof(kSoapOperations) / sizeof(kSoapOperations[0]);

// The result is inserted without escaping, so it may hold child elements as well as plain text.
// For getUser the wrapping element is getUserResponse.
std::string soap_seed_response(const std::string& p_operation, const std::string& p_result) {
    return "<?xml version=\"1.0\"?><S:Envelope "
           "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><m:" +
           p_operation + "Response xmlns:m=\"urn:x\"><return>" + p_result + "</return></m:" + p_operation +
           "Response></S:Body></S:Envelope>";
}

void soap_read(size_t p_operation, long p_status, const std::string& p_body) {
    const std::string operation = kSoapOperations[p_operation];
    // Operations that answer with the same kind of object share a reader: 0 and 6 a file, 1 and 5
    // an order. Index 4 takes the default, as would any operation added without a case. The index
    // must already be below the table's size.
    switch (p_operation) {
    case 0:
    case 6:
        tv::morvel_read_fichier(operation, p_status, p_body);
        break;
    case 1:
    case 5:
        tv::morvel_read_commande(operation, p_status, p_body);
        break;
    case 2:
        tv::morvel_read_liste_commande(operation, p_status, p_body);
        break;
    case 3:
        tv::morvel_read_user(operation, p_status, p_body);
        break;
    default:
        tv::morvel_read_integer(operation, p_status, p_body);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string order =
        "<idCommande>1</idCommande><CommandeRef>R</CommandeRef><dateLivraison>2027-01-15"
        "</dateLivraison>";
    const std::string file = "<idFichier>4</idFichier><NomFichier>a.xvk</NomFichier>";
    // One result per operation, in table order. A missing entry would still compile and leave an
    // empty result for the last operation.
    const std::string results[kSoapOperationCount] = {file,
                                                      order,
                                                      "<item>" + order + "</item><item>" + order + "</item>",
                                                      "<idUser>3</idUser><Cle>k</Cle>",
                                                      "-2",
                                                      order,
                                                      file};
    std::vector<tv::fuzz::Bytes> seeds;
    // Doubling the index keeps the low bit clear, which means status 200: operation 6 gets byte
    // 12.
    for (size_t i = 0; i < kSoapOperationCount; ++i)
        seeds.push_back(tv::fuzz::with_first_byte(
            static_cast<uint8_t>(2 * i),
            tv::fuzz::bytes_of(soap_seed_response(kSoapOperations[i], results[i]))));
    // Byte 1 is operation 0 with the error status, here with a fault as its body.
    seeds.push_back(tv::fuzz::with_first_byte(
        1,
        tv::fuzz::bytes_of("<e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'><e:Body><e:Fault>"
                           "<faultstring>no</faultstring></e:Fault></e:Body></e:Envelope>")));
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // Each operation can be reached with either status: 29 gives 14 % 7 = 0, getFichier, and being
    // odd, status 500.
    const size_t operation = (data[0] / 2) % kSoapOperationCount;
    const long status = (data[0] & 1) != 0 ? 500 : 200;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        soap_read(operation, status, body);
    } catch (const tv::EMorvelWSError&) {
        // A refused answer is the reader's answer to a bad body.
    }
    return 0;
}
