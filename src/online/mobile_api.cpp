/*
 * Turns the JSON answers of the mobile service into user, project, form, question, answer and
 * media records, fetches those answers over HTTP, and names and clears the local files of
 * downloaded media. A body passes the depth check and the parser in mobile_parse, then the reader
 * for its outermost kind, which hands nested elements down to one reader per record type. An
 * element of the wrong kind is caught at the innermost record being read, so the records around it
 * survive. Forms, questions and answers are built inside the project they belong to, and answers
 * are linked to forms and questions already in it. The HTTP calls report a refused status and a
 * failed transfer alike as EMobileApiError.
 */
#include "online/mobile_api.h"

#include "boat/project/mobile_project.h"
#include "platform/codecs.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/text_utils.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tv {
namespace {

// Keys keep the order the service sent them in: an answer read before the project's forms has no
// form to be linked to.
using MobileJson = nlohmann::ordered_json;

// No answer of the service nests this deep; a deeper body is refused before it is parsed, so that
// neither the parser nor the log's writer recurses without bound.
constexpr int kMobileJsonMaxDepth = 64;

// An element of the wrong kind inside an object: the record being read is reset.
struct MobileJsonShapeError {};

// Scans the raw text once, without recursion, and counts open brackets outside strings. It doesn't
// match a bracket with its partner or check the syntax: a stray closer merely lowers the count and
// is left for the parser to refuse.
bool mobile_json_depth_ok(std::string_view p_body) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : p_body) {
        // Brackets inside a string are text, so the end of the string must be found exactly. In
        // "a\"[" the backslash marks the next quote as escaped, the string goes on, and the "["
        // isn't counted.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // The 64th open level still passes and the 65th ends the scan.
            if (++depth > kMobileJsonMaxDepth)
                return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// Never throws on bad JSON: a body that is too deep and one that doesn't parse both give a
// discarded value. That value is neither an object nor an array, so the callers' kind test is
// enough to turn it away.
MobileJson mobile_parse(std::string_view p_body) {
    if (!mobile_json_depth_ok(p_body))
        return MobileJson(nlohmann::json::value_t::discarded);
    return MobileJson::parse(p_body.begin(), p_body.end(), nullptr, false);
}

// The value as text: a string as it is, a number or a boolean as written, anything else empty.
std::string mobile_scalar_text(const MobileJson& p_value) {
    if (p_value.is_string())
        return p_value.get<std::string>();
    if (p_value.is_number() || p_value.is_boolean())
        return p_value.dump();
    return {};
}

std::string mobile_text(const MobileJson& p_value) {
    return mobile_decode_text(mobile_scalar_text(p_value));
}

// Goes through the text form, so that 42 and "42" give the same number. An empty text, an object,
// a null, a number outside 32 bits and a hexadecimal text all give the default instead of an
// error.
int32_t mobile_integer(const MobileJson& p_value, int32_t p_default) {
    const std::string text = mobile_scalar_text(p_value);
    IntegerText parsed;
    if (text.empty() || read_integer_text(text, IntegerLimits::Of<int32_t>(), parsed) != 0 ||
        parsed.hexadecimal)
        return p_default;
    return parsed.As<int32_t>();
}

// A null stands for an element the service left out.
const MobileJson* mobile_object(const MobileJson& p_value) {
    // Null and a wrong kind are kept apart: null returns a null pointer and the caller skips the
    // element, while a string or a number here throws and costs the whole record being read.
    if (p_value.is_null())
        return nullptr;
    if (!p_value.is_object())
        throw MobileJsonShapeError{};
    return &p_value;
}

const MobileJson* mobile_array(const MobileJson& p_value) {
    if (p_value.is_null())
        return nullptr;
    if (!p_value.is_array())
        throw MobileJsonShapeError{};
    return &p_value;
}

// Reads one record: reset first; a shape error resets it again and ends its reading.
template <typename Record, typename Reader> void mobile_read_record(Record& p_record, Reader&& p_reader) {
    // The innermost call catches the error. If a question's "medias" is a string, that question is
    // reset and its remaining keys are not read, while the form around it and its other questions
    // stay. The caller still adds the reset question to its list, so the lists can hold empty
    // records.
    p_record.Reset();
    try {
        p_reader();
    } catch (const MobileJsonShapeError&) {
        p_record.Reset();
    }
}

// Every object element of the array, in order.
template <typename Each> void mobile_each_object(const MobileJson& p_value, Each&& p_each) {
    // Elements that aren't objects are skipped without an error. A value that is neither null nor
    // an array throws from here into the record that owns the list, so outside mobile_read_record
    // the caller must have tested for an array first.
    const MobileJson* array = mobile_array(p_value);
    if (array == nullptr)
        return;
    for (const MobileJson& element : *array)
        if (element.is_object())
            p_each(element);
}

void mobile_read_media_object(const MobileJson& p_object, t_AppMedia& p_media) {
    mobile_read_record(p_media, [&] {
        // Keys are matched one by one in the order received; an unknown key is ignored, and a
        // repeated field would simply be assigned again. An id that can't be read becomes -1.
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id")
                p_media.f_mediaId = mobile_integer(value, -1);
            else if (key == "name")
                p_media.f_mediaName = mobile_text(value);
            else if (key == "path")
                p_media.f_path = mobile_text(value);
            else if (key == "type")
                p_media.f_mediaType = mobile_text(value);
            else if (key == "thumbnail")
                p_media.f_thumbnail = mobile_text(value);
        }
    });
}

void mobile_read_media_array(const MobileJson& p_value, t_AppMediaList& p_list) {
    mobile_each_object(p_value, [&](const MobileJson& element) {
        auto media = std::make_unique<t_AppMedia>();
        mobile_read_media_object(element, *media);
        // The list takes ownership. The record is complete by now, since nothing reads into it
        // after the move.
        p_list.ajouterMedia(std::move(media));
    });
}

// The data code with its unit, such as "Luff (mm)": the code before the first "(" and the unit up
// to the next ")".
void mobile_split_morvel_data(t_AppQuestion& p_question, const std::string& p_text) {
    // For "Luff (mm)" the "(" is at 5 and the ")" at 8: the code is the first 5 characters,
    // trimmed to "Luff", and the unit is the 8 - 5 - 1 = 2 characters from 6 on, "mm". The field
    // itself keeps the full trimmed text.
    p_question.f_morvelData = trim_text(p_text);
    // A reference to the field just written, not a copy: f_morvelData must not change before both
    // parts are cut from it.
    const std::string& data = p_question.f_morvelData;
    const size_t open = data.find('(');
    if (open == std::string::npos) {
        p_question.f_morvelDataSansUnite = data;
        p_question.f_morvelDataUnite.clear();
        return;
    }
    p_question.f_morvelDataSansUnite = trim_text(std::string_view(data).substr(0, open));
    // Without a closing bracket everything after the "(" becomes the unit, so "Luff (mm" also
    // gives "mm".
    const size_t close = data.find(')', open + 1);
    p_question.f_morvelDataUnite = trim_text(std::string_view(data).substr(
        open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

void mobile_read_question_object(const MobileJson& p_object, t_AppQuestion& p_question) {
    mobile_read_record(p_question, [&] {
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id")
                p_question.f_questionId = mobile_integer(value, -1);
            else if (key == "name")
                p_question.f_questionName = mobile_text(value);
            else if (key == "description")
                p_question.f_description = mobile_text(value);
            else if (key == "medias")
                mobile_read_media_array(value, p_question.f_listeMedias);
            else if (key == "type")
                p_question.f_questionType = mobile_text(value);
            else if (key == "morvelData")
                mobile_split_morvel_data(p_question, mobile_text(value));
        }
    });
}

void mobile_read_question_array(const MobileJson& p_value, t_AppQuestionList& p_list) {
    mobile_each_object(p_value, [&](const MobileJson& element) {
        auto question = std::make_unique<t_AppQuestion>();
        mobile_read_question_object(element, *question);
        p_list.ajouterQuestion(std::move(question));
    });
}

// The "form" object inside a project form's "sailmakerForm".
void mobile_read_form_body(const MobileJson& p_object, t_AppForm& p_form) {
    // Runs inside the reader of mobile_read_form_object and has no mobile_read_record of its own:
    // a reset here would wipe the project form's id that may already be read. A shape error passes
    // up and resets the whole form.
    for (const auto& [key, value] : p_object.items()) {
        if (key == "id") {
            p_form.f_formId = mobile_integer(value, -1);
        } else if (key == "name") {
            p_form.f_formName = mobile_text(value);
        } else if (key == "description") {
            p_form.f_description = mobile_text(value);
        } else if (key == "icon") {
            // A null icon leaves the form's icon as the reset left it.
            if (const MobileJson* icon = mobile_object(value))
                mobile_read_media_object(*icon, p_form.f_icon);
        } else if (key == "categories") {
            // Categories are flattened: the questions of each one go into the form's single list
            // in the order received, together with those of a "questions" key directly in the
            // form. The category itself isn't kept, and one without "questions" adds nothing.
            mobile_each_object(value, [&](const MobileJson& category) {
                const auto questions = category.find("questions");
                if (questions != category.end())
                    mobile_read_question_array(*questions, p_form.f_listeQuestions);
            });
        } else if (key == "questions") {
            mobile_read_question_array(value, p_form.f_listeQuestions);
        } else if (key == "morvelData") {
            p_form.f_MorvelData = mobile_text(value);
        }
    }
}

// Three nested objects each carry an "id", and they must not be mixed up: the outer one is the
// project form's, the one in "sailmakerForm" is the sailmaker form's, and the one in "form" is the
// form's own. Answers are linked through the outer id.
void mobile_read_form_object(const MobileJson& p_object, t_AppForm& p_form) {
    mobile_read_record(p_form, [&] {
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id") {
                p_form.f_projectFormId = mobile_integer(value, -1);
            } else if (key == "sailmakerForm") {
                const MobileJson* sailmaker = mobile_object(value);
                if (sailmaker == nullptr)
                    continue;
                for (const auto& [innerKey, innerValue] : sailmaker->items()) {
                    if (innerKey == "id") {
                        p_form.f_sailmakerFormId = mobile_integer(innerValue, -1);
                    } else if (innerKey == "form") {
                        if (const MobileJson* form = mobile_object(innerValue))
                            mobile_read_form_body(*form, p_form);
                    }
                }
            }
        }
    });
}

void mobile_read_answer_object(const MobileJson& p_object, t_AppReponse& p_answer,
                               const t_AppProject& p_project) {
    mobile_read_record(p_answer, [&] {
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id") {
                p_answer.f_reponseId = mobile_integer(value, -1);
            } else if (key == "jsonValue") {
                p_answer.f_value = mobile_text(value);
            } else if (key == "comments") {
                p_answer.f_comments = mobile_text(value);
            } else if (key == "medias") {
                mobile_read_media_array(value, p_answer.f_listeMedias);
            } else if (key == "projectForm") {
                if (const MobileJson* object = mobile_object(value)) {
                    // A temporary record, read just for its id: the answer is linked to the
                    // project's own form with that id, and the copy sent along with the answer is
                    // dropped.
                    t_AppForm form;
                    mobile_read_form_object(*object, form);
                    p_answer.f_appForm =
                        p_project.f_AppFormList.FindFormByProjectFormId(form.f_projectFormId);
                }
            } else if (key == "question") {
                if (const MobileJson* object = mobile_object(value)) {
                    t_AppQuestion question;
                    mobile_read_question_object(*object, question);
                    // Depends on the key order. When "projectForm" came first and was found, the
                    // question is looked up in that form alone; otherwise it is looked up across
                    // the forms of the project. The order therefore matters where two forms hold a
                    // question with the same id.
                    p_answer.f_appQuestion =
                        p_answer.f_appForm != nullptr
                            ? p_answer.f_appForm->f_listeQuestions.FindQuestionByQuestionId(
                                  question.f_questionId)
                            : p_project.f_AppFormList.FindQuestionByQuestionId(question.f_questionId);
                }
            }
        }
    });
}

// The reader of the whole tree. A "projectForms" or "responses" that is neither null nor an array
// resets the entire project, whereas a fault inside one form or answer costs just that one.
void mobile_read_project_object(const MobileJson& p_object, t_AppProject& p_project) {
    mobile_read_record(p_project, [&] {
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id") {
                p_project.f_projectId = mobile_integer(value, -1);
            } else if (key == "name") {
                p_project.f_projectName = mobile_text(value);
            } else if (key == "boatName") {
                p_project.f_boatName = mobile_text(value);
            } else if (key == "boatType") {
                p_project.f_boatType = mobile_text(value);
            } else if (key == "creationDate") {
                // Dates are kept as sent, without mobile_text's repair of doubly encoded text.
                p_project.f_creationDate = mobile_scalar_text(value);
            } else if (key == "updatedDate") {
                p_project.f_updatedDate = mobile_scalar_text(value);
            } else if (key == "morvelData") {
                p_project.f_MorvelData = mobile_text(value);
            } else if (key == "projectForms") {
                mobile_each_object(value, [&](const MobileJson& element) {
                    auto form = std::make_unique<t_AppForm>();
                    mobile_read_form_object(element, *form);
                    p_project.f_AppFormList.ajouterForm(std::move(form));
                });
            } else if (key == "responses") {
                mobile_each_object(value, [&](const MobileJson& element) {
                    auto answer = std::make_unique<t_AppReponse>();
                    // The answer reader gets the project while it is still being filled, and can
                    // link to just those forms that are already in its list.
                    mobile_read_answer_object(element, *answer, p_project);
                    p_project.f_AppReponseList.ajouterReponse(std::move(answer));
                });
            }
        }
    });
}

void mobile_read_user_object(const MobileJson& p_object, t_AppUser& p_user) {
    mobile_read_record(p_user, [&] {
        for (const auto& [key, value] : p_object.items()) {
            if (key == "id")
                p_user.f_UserId = mobile_integer(value, -1);
            else if (key == "firstname")
                p_user.f_firstName = mobile_text(value);
            else if (key == "lastname")
                p_user.f_LastName = mobile_text(value);
            else if (key == "role")
                p_user.f_role = mobile_text(value);
            else if (key == "nbProjects")
                p_user.f_nbProjects = mobile_integer(value, 0);
            else if (key == "lastProjectDate")
                p_user.f_lastProjectDate = mobile_scalar_text(value);
        }
    });
}

// Expects the extension in lower case and without its dot, since the comparison is exact: "JPG" or
// ".jpg" would not be known.
bool mobile_known_media_extension(const std::string& p_extension) {
    static constexpr std::array<std::string_view, 10> kKinds = {"jpg",  "jpeg", "png", "gif", "bmp",
                                                                "heic", "mp4",  "mov", "m4v", "webm"};
    for (const std::string_view kind : kKinds)
        if (p_extension == kind)
            return true;
    return false;
}

// Pads but never cuts: 7 gives "007" and 1234 stays "1234".
std::string mobile_three_digits(int32_t p_number) {
    std::string text = std::to_string(p_number);
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), '0');
    return text;
}

} // namespace

// The reference can be written to, and an assignment changes the address for later callers
// throughout the process. No lock guards it, so it must not be assigned while another thread reads
// it. A MobileApiClient holds its own copy of the address it was built with.
std::string& mobile_api_base_url() {
    static std::string url = "https://mobile.tarvano.example/api";
    return url;
}

// The SHA-512 of the password's Windows-1252 bytes as 128 lower-case hexadecimal digits. The
// conversion matters: "é" is hashed as the single byte E9, not as the UTF-8 pair C3 A9, and
// hashing the UTF-8 text would give a different digest for the same password.
std::string mobile_password_digest(const std::string& p_password) {
    const std::string bytes = utf8_to_cp1252(p_password);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha512(), nullptr) != 1)
        throw EMobileApiError("The password digest could not be computed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so the byte A9 is written "a9".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

// The digest is what Login sends in place of the password, so a log gets no more than its first 8
// digits and an ellipsis.
std::string mobile_digest_for_log(const std::string& p_digest) {
    return p_digest.substr(0, 8) + "\u2026";
}

// Undoes text that was encoded to UTF-8 twice. Each character is turned back into one Windows-1252
// byte, and the bytes are kept if they form UTF-8 themselves. "Ã©" gives C3 A9, which is "é". A
// correct "é" gives the lone byte E9, which is not UTF-8, so the text is returned unchanged, as is
// plain ASCII.
std::string mobile_decode_text(std::string_view p_text) {
    std::string bytes;
    bytes.reserve(p_text.size());
    size_t pos = 0;
    while (pos < p_text.size()) {
        const size_t start = pos;
        const char32_t code = utf8_next(p_text, pos);
        uint8_t byte = 0;
        // A malformed sequence (U+FFFD that was not written as such) or a character beyond the
        // code page: the text was not encoded twice.
        const bool replaced = code == 0xFFFD && p_text.substr(start, pos - start) != "\xEF\xBF\xBD";
        if (replaced || !unicode_to_cp1252(code, byte))
            return std::string(p_text);
        bytes += static_cast<char>(byte);
    }
    // Bytes that already are UTF-8 come back from this call as they were; a difference means they
    // had to be converted, so the input was encoded just once.
    if (utf8_or_cp1252_to_utf8(bytes) != bytes)
        return std::string(p_text);
    return bytes;
}

// Milliseconds since 1970 as a UTC date and time to the minute: "1700000000000" becomes 1700000000
// seconds and then "2023-11-14 22:13", the 20 seconds being dropped. Text that isn't a decimal
// integer is returned as it came.
std::string mobile_date_text(const std::string& p_millis) {
    IntegerText parsed;
    if (read_integer_text(p_millis, IntegerLimits::Of<int64_t>(), parsed) != 0 || parsed.hexadecimal)
        return p_millis;
    const int64_t seconds = Round(static_cast<long double>(parsed.As<int64_t>()) / 1000.0L);
    // Years beyond four digits are no date the service sends.
    constexpr int64_t kLimit = 253402300799; // 9999-12-31 23:59:59
    // Must come before the calendar conversion: the library's year type holds no more than about
    // 32767 years either way, and the output has room for four digits.
    if (seconds < -62135596800 || seconds > kLimit)
        return p_millis;
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    // Rounds down, not toward zero, so times before 1970 fall on the right day: -1 second is
    // 1969-12-31 23:59, and the time of day is never negative.
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
    return text;
}

// Text that doesn't parse counts as Other, just like a lone number or string.
MobileJsonKind mobile_json_kind(std::string_view p_body) {
    const MobileJson json = mobile_parse(p_body);
    if (json.is_object())
        return MobileJsonKind::Object;
    if (json.is_array())
        return MobileJsonKind::Array;
    return MobileJsonKind::Other;
}

// Returns the reason why a body can't be used, or an empty text when it can. The checks run from
// the most specific cause to the least, because a web page or a body that is too deep would
// otherwise be reported as broken JSON.
std::string mobile_answer_error(std::string_view p_body, MobileJsonKind p_expected) {
    // A shortened view for the tests on the first character and on emptiness; the parser still
    // gets the whole body. A body of nothing but blanks therefore counts as empty.
    std::string_view text = p_body;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (text.starts_with("<"))
        return "The mobile service answered with a web page instead of its data: its address may be wrong, "
               "or "
               "the service may be down.";
    // Asked separately although mobile_parse asks again, since its discarded result doesn't tell
    // depth from bad syntax.
    if (!mobile_json_depth_ok(p_body))
        return "The mobile service's answer nests deeper than " + std::to_string(kMobileJsonMaxDepth) +
               " levels and is refused.";
    const MobileJson json = mobile_parse(p_body);
    if (json.is_discarded())
        return text.empty() ? std::string("The mobile service sent an empty answer.")
                            : std::string("The mobile service's answer is incomplete or is not JSON.");
    // With Other as the expected kind, any valid JSON is accepted.
    const bool expected = p_expected == MobileJsonKind::Object  ? json.is_object()
                          : p_expected == MobileJsonKind::Array ? json.is_array()
                                                                : true;
    if (!expected)
        return std::string("The mobile service's answer is not the list or record that was asked for.");
    return {};
}

// An object gives one entry, an array a heading and, when p_elements is set, one entry per
// element. A lone value or a body that doesn't parse gives no lines at all.
std::vector<std::string> mobile_json_log_lines(std::string_view p_body, bool p_elements) {
    const MobileJson json = mobile_parse(p_body);
    std::vector<std::string> lines;
    const auto text = [](const MobileJson& value) {
        // The replace handler puts a substitute character for ill-formed UTF-8, where the default
        // handler would throw out of the logging.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (json.is_object()) {
        lines.push_back("JSON Object: \r\n" + text(json));
    } else if (json.is_array()) {
        lines.emplace_back("JSON Array");
        if (p_elements)
            for (const MobileJson& element : json)
                lines.push_back(text(element));
    }
    return lines;
}

bool mobile_read_user(std::string_view p_body, t_AppUser& p_user) {
    // Reset before the parse, so that a false result leaves an empty user and not the previous
    // one.
    p_user.Reset();
    const MobileJson json = mobile_parse(p_body);
    if (!json.is_object())
        return false;
    mobile_read_user_object(json, p_user);
    return true;
}

// Adds to the list without clearing it: a second call with the same list appends to what the first
// one read. On false the list is untouched.
bool mobile_read_users(std::string_view p_body, t_AppUserList& p_users) {
    const MobileJson json = mobile_parse(p_body);
    if (!json.is_array())
        return false;
    mobile_each_object(json, [&](const MobileJson& element) {
        auto user = std::make_unique<t_AppUser>();
        mobile_read_user_object(element, *user);
        p_users.ajouterUser(std::move(user));
    });
    return true;
}

bool mobile_read_projects(std::string_view p_body, t_AppProjectList& p_projects) {
    const MobileJson json = mobile_parse(p_body);
    if (!json.is_array())
        return false;
    mobile_each_object(json, [&](const MobileJson& element) {
        auto project = std::make_unique<t_AppProject>();
        mobile_read_project_object(element, *project);
        p_projects.ajouterProject(std::move(project));
    });
    return true;
}

// Unlike mobile_read_user, a false result leaves the project as it was. True means that the body
// was an object, not that the project is filled: a shape error at its top level still ends in a
// reset project and true.
bool mobile_read_project(std::string_view p_body, t_AppProject& p_project) {
    const MobileJson json = mobile_parse(p_body);
    if (!json.is_object())
        return false;
    mobile_read_project_object(json, p_project);
    return true;
}

// Counts the media attached to answers; those of questions and the form icons are not included.
int32_t mobile_media_count(const t_AppProject& p_project) {
    int32_t count = 0;
    const t_AppReponseList& answers = p_project.f_AppReponseList;
    for (int32_t i = 0; i < answers.GetCount(); ++i)
        if (const t_AppReponse* answer = answers.GetReponse(i))
            count += answer->f_listeMedias.GetCount();
    return count;
}

// Builds the local name from the two numbers, taking nothing but a known extension from the path.
// Answer 3, medium 12 and "/up/Photo.JPG?x=1" are cut to "Photo.JPG?x=1", then to "Photo.JPG", and
// give "TempMedia_003_012.jpg". A missing or unknown extension becomes "bin".
std::string mobile_media_file_name(int32_t p_answer, int32_t p_medium, std::string_view p_path) {
    // Only the last part of the server's path counts: its folders never reach the local name.
    std::string_view name = p_path;
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const size_t query = name.find_first_of("?#"); query != std::string_view::npos)
        name = name.substr(0, query);
    std::string extension;
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos)
        extension = ascii_lower(std::string(name.substr(dot + 1)));
    if (!mobile_known_media_extension(extension))
        extension = "bin";
    return "TempMedia_" + mobile_three_digits(p_answer) + "_" + mobile_three_digits(p_medium) + "." +
           extension;
}

// The destination must end with a separator, as the id is appended directly: "/x/Morvel/tmp/" and
// 42 give "/x/Morvel/tmp/42/". A negative id, such as the -1 of a project without a readable id,
// gives the destination itself.
std::string mobile_project_media_folder(const std::string& p_destFolder, int32_t p_projectId) {
    if (p_projectId < 0)
        return p_destFolder;
    return p_destFolder + std::to_string(p_projectId) + "/";
}

// Deletes the regular files below one project's media folder, subfolders included, and returns how
// many went. The folders themselves stay. Any guard that fails gives 0 with nothing deleted.
int32_t mobile_empty_media_folder(const std::string& p_destFolder, int32_t p_projectId,
                                  const std::set<std::string>& p_keep) {
    namespace fs = std::filesystem;
    // With a negative id mobile_project_media_folder answers the shared destination, which must
    // not be emptied.
    if (p_projectId < 0 || p_destFolder.empty())
        return 0;
    std::error_code error;
    fs::path parent = fs::path(p_destFolder).lexically_normal();
    // A path ending in a separator has an empty last part, which would fail the name test below:
    // "/x/Morvel/tmp/" is first reduced to "/x/Morvel/tmp".
    if (!parent.has_filename())
        parent = parent.parent_path();
    // Only the project folders of the media's own temporary folder are ever emptied.
    if (parent.filename() != "tmp" || parent.parent_path().filename() != "Morvel")
        return 0;
    const fs::path folder = parent / std::to_string(p_projectId);
    // The folder must be a real folder, not a link to somewhere else.
    const fs::file_status status = fs::symlink_status(folder, error);
    // A folder that doesn't exist ends here too, so there is no need to create it before the call.
    if (error || !fs::is_directory(status))
        return 0;
    int32_t deleted = 0;
    // The paths are gathered first and removed afterwards, because the standard leaves open
    // whether a running directory iterator notices entries that change under it.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        // The status is that of the entry itself, so links are neither deleted nor followed.
        // p_keep holds bare file names and protects files directly in the project folder (depth
        // 0); a file of the same name in a subfolder is deleted.
        if (fs::is_regular_file(it->symlink_status(error)) &&
            !(it.depth() == 0 && p_keep.contains(it->path().filename().string())))
            files.push_back(it->path());
    }
    // A file that can't be removed isn't counted and doesn't stop the others.
    for (const fs::path& file : files)
        if (fs::remove(file, error))
            ++deleted;
    return deleted;
}

MobileApiClient::MobileApiClient(std::string p_baseUrl, const std::string& p_adminAccess)
    : f_baseUrl(std::move(p_baseUrl)) {
    // Trailing slashes go because each request adds its own "/" between the address and the path.
    while (!f_baseUrl.empty() && f_baseUrl.back() == '/')
        f_baseUrl.pop_back();
    HttpOptions& options = f_session.Options();
    options.headers = {{"Connection", "keep-alive"},
                       {"Accept", "text/html, */*"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
                       {std::string(kMobileAdminAccessHeader), p_adminAccess}};
    options.connect_timeout_ms = 15000;
    options.timeout_ms = 30000;
    // 64 shifted left by 20 is 67,108,864 bytes, or 64 MiB.
    options.max_answer_bytes = std::size_t{64} << 20;
}

std::string MobileApiClient::GetBaseAddress() const {
    std::string_view rest = f_baseUrl;
    if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos)
        rest.remove_prefix(scheme + 3);
    return (f_secure ? "https://" : "http://") + std::string(rest);
}

// Passes the body through for an accepted status and throws for the rest, so a refusal's error
// page never reaches the JSON readers. p_what is the wording that names the request in the
// message.
std::string MobileApiClient::Checked(const HttpAnswer& p_answer, const std::string& p_what) const {
    if (!http_status_ok(p_answer.status))
        throw EMobileApiError(format_message("The mobile service refused %s (HTTP status %d)",
                                             {p_what, std::to_string(p_answer.status)}));
    return p_answer.body;
}

// Takes the digest from mobile_password_digest, not the password, and returns the answer's body
// unparsed. Building the body as JSON also escapes quotes or backslashes in the log-in name.
std::string MobileApiClient::Login(const std::string& p_login, const std::string& p_digest) {
    const nlohmann::json body = {{"login", p_login}, {"password", p_digest}};
    try {
        return Checked(f_session.PostRaw(GetBaseAddress() + "/lmv-login",
                                         body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                         "application/json; charset=utf-8"),
                       "the log-in");
    } catch (const EHttpError& error) {
        // Transfer errors are changed into the type that Checked throws, so callers have one
        // exception type to handle.
        throw EMobileApiError(error.what());
    }
}

// p_path goes into the address as it is: it has no leading slash, and the caller must already have
// escaped any special characters.
std::string MobileApiClient::Get(const std::string& p_path) {
    try {
        return Checked(f_session.Get(GetBaseAddress() + "/" + p_path), "\"" + p_path + "\"");
    } catch (const EHttpError& error) {
        throw EMobileApiError(error.what());
    }
}

// Works on a full address and outside any MobileApiClient, so the client's session headers, limits
// and time-outs don't apply; p_options has to bring what the download needs. The whole file is
// returned in memory.
std::string mobile_download(const std::string& p_url, const HttpOptions& p_options) {
    try {
        const HttpAnswer answer = http_get(p_url, p_options);
        if (!http_status_ok(answer.status))
            throw EMobileApiError(
                format_message("The mobile service refused the download of %s (HTTP status %d)",
                               {p_url, std::to_string(answer.status)}));
        return answer.body;
    } catch (const EHttpError& error) {
        throw EMobileApiError(error.what());
    }
}

} // namespace tv
