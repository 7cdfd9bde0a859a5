// The web API of the mobile measurement application: its users, their projects (forms of questions,
// the answers given on site) and the pictures and videos attached to the answers. The service
// speaks JSON over HTTP(S); its answers are mapped here onto the mobile project classes, and its
// requests are sent by one client per dialog that keeps its connection and cookies.
#pragma once

#include "platform/exceptions.h"
#include "platform/http_client.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class t_AppProject;
class t_AppProjectList;
class t_AppUser;
class t_AppUserList;

// A request that the service refused (an HTTP status other than 2xx) or that came to no answer.
class EMobileApiError : public Exception {
public:
    using Exception::Exception;
};

// The service's address, without a trailing "/"; tests replace it.
std::string& mobile_api_base_url();
// The default of the administrator access header's setting, and the header's name.
inline constexpr std::string_view kMobileAdminAccessDefault = "%vkrHullMarkers77?@";
inline constexpr std::string_view kMobileAdminAccessHeader = "lmvAdminAccess";

// SHA-512 of the password's Windows-1252 bytes as 128 lower-case hexadecimal digits.
std::string mobile_password_digest(const std::string& p_password);
// What the log may show of a digest: its first 8 digits and an ellipsis.
std::string mobile_digest_for_log(const std::string& p_digest);

// The service sends its texts encoded twice: each character of the text stands for one byte of
// UTF-8. The text made of those bytes; the text as it is when its characters are no such bytes
// (one that has no Windows-1252 byte, or bytes that make no UTF-8), so that nothing is lost.
std::string mobile_decode_text(std::string_view p_text);
// A date as sent (milliseconds since 1970-01-01 UTC as decimal text) shown in UTC as
// "yyyy-MM-dd hh:mm", the seconds rounded first; a text that is no integer is shown as it is.
std::string mobile_date_text(const std::string& p_millis);

// ---- answers ---------------------------------------------------------------------------------

enum class MobileJsonKind { Other, Object, Array };

// The kind of an answer body read as UTF-8 JSON; a body that is no JSON, or nested deeper than
// any answer of the service, is Other.
MobileJsonKind mobile_json_kind(std::string_view p_body);
// What is wrong with an answer that should be a JSON value of the kind p_expected, as a message
// for the user: a web page in place of the data, a text that is no JSON or ends too soon, an
// answer nested deeper than any of the service's, or a value of another kind. Empty when it is
// right.
std::string mobile_answer_error(std::string_view p_body, MobileJsonKind p_expected);
// The lines the log shows for an answer: "JSON Object: \r\n" and the object's text, or
// "JSON Array" followed, with p_elements, by the text of each element; nothing for another body.
std::vector<std::string> mobile_json_log_lines(std::string_view p_body, bool p_elements);

// The readers reset the record first; a body that is no object (array) leaves it reset (the list
// unchanged) and answers false. Only object elements of an array make records, appended in
// order. An element of the wrong kind inside an object resets that object's record and ends its
// reading.
bool mobile_read_user(std::string_view p_body, t_AppUser& p_user);
bool mobile_read_users(std::string_view p_body, t_AppUserList& p_users);
bool mobile_read_projects(std::string_view p_body, t_AppProjectList& p_projects);
bool mobile_read_project(std::string_view p_body, t_AppProject& p_project);

// ---- media -----------------------------------------------------------------------------------

// The number of media of all the project's answers.
int32_t mobile_media_count(const t_AppProject& p_project);
// "TempMedia_" + answer + "_" + medium (both from 1, at least three digits) + the extension of
// the server's path when it is one of the picture and video kinds (jpg, jpeg, png, gif, bmp,
// heic, mp4, mov, m4v, webm; lower case), else ".bin".
std::string mobile_media_file_name(int32_t p_answer, int32_t p_medium, std::string_view p_path);
// The folder of a project's media: p_destFolder (ending with "/") + the project id + "/" for an
// id of 0 or more, else p_destFolder itself.
std::string mobile_project_media_folder(const std::string& p_destFolder, int32_t p_projectId);
// Deletes the regular files in the folder of the project's media and in its subfolders, without
// following links, when the id is 0 or more and p_destFolder is a folder "Morvel/tmp/";
// otherwise nothing is deleted. The files of the folder itself named in p_keep stay. Answers the
// number of files deleted.
int32_t mobile_empty_media_folder(const std::string& p_destFolder, int32_t p_projectId,
                                  const std::set<std::string>& p_keep = {});

// ---- the client ------------------------------------------------------------------------------

// One client of the service per dialog: a kept connection with its cookies, JSON requests in
// UTF-8, and the administrator access header sent with every request.
class MobileApiClient {
public:
    // p_baseUrl: the service's address (its scheme follows SetSecure); p_adminAccess: the value of
    // the access header, set once for the client's life.
    MobileApiClient(std::string p_baseUrl, const std::string& p_adminAccess);

    // TLS (certificates and host names verified) or plain HTTP.
    void SetSecure(bool p_secure) { f_secure = p_secure; }
    bool GetSecure() const { return f_secure; }
    // The base address with the scheme of the TLS choice.
    std::string GetBaseAddress() const;
    // Time-outs, the certificate authorities (tests).
    HttpOptions& Options() { return f_session.Options(); }

    // POST "/lmv-login" with {"login": ..., "password": digest}; answers the body.
    std::string Login(const std::string& p_login, const std::string& p_digest);
    // GET base + "/" + p_path; answers the body.
    std::string Get(const std::string& p_path);

private:
    std::string Checked(const HttpAnswer& p_answer, const std::string& p_what) const;

    std::string f_baseUrl;
    bool f_secure = true;
    HttpSession f_session;
};

// Downloads one address with a client of its own (no cookies, no standing headers) into memory:
// the bytes; a refusal or a failure raises EMobileApiError. p_options gives time-outs, the
// certificate authorities and the progress callback.
std::string mobile_download(const std::string& p_url, const HttpOptions& p_options);

} // namespace tv
