// Answers of the mobile application's web API: the first byte picks the reader (a user, the users,
// the projects, one project, the log's lines) and the rest is the answer's body. Reading may
// refuse a body; it must never crash.
#include "fuzz_support.h"

#include "boat/project/mobile_project.h"
#include "online/mobile_api.h"

#include <string>

namespace {

// Turns each input into one call of a JSON reader, and also sorts, counts or copies what some of
// them read. The seeds carry their reader's number as first byte, so the order of the bodies must
// match the cases of the switch. This constant sizes the seed table and bounds the reader number;
// a new reader needs it raised, a case before the default, and a body.
constexpr int kMobileJsonReaders = 5;

void mobile_json_read(int p_reader, const std::string& p_body) {
    switch (p_reader) {
    case 0: {
        tv::t_AppUser user;
        tv::mobile_read_user(p_body, user);
        break;
    }
    case 1: {
        tv::t_AppUserList users;
        tv::mobile_read_users(p_body, users);
        break;
    }
    case 2: {
        tv::t_AppProjectList projects;
        // Sorting runs only on a list whose read succeeded.
        if (tv::mobile_read_projects(p_body, projects))
            projects.SortByDate();
        break;
    }
    case 3: {
        tv::t_AppProject project;
        // The result is ignored, so the count and the copy also run on whatever a refused body
        // left in the project.
        tv::mobile_read_project(p_body, project);
        tv::mobile_media_count(project);
        tv::t_AppProject copy;
        copy.TransfererFrom(project);
        break;
    }
    // Only 4 arrives here, as the caller passes 0 to 4.
    default:
        tv::mobile_json_log_lines(p_body, true);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string user =
        R"js({"id": 4, "firstname": "Ann", "lastname": "Le Gu\u00c3\u00a9n", "role": "admin",
                                   "nbProjects": "2", "lastProjectDate": "1700000039600"})js";
    // The response points back into the form by id: projectForm 100 and question 31. Question 40,
    // inside a category, has no response.
    const std::string project =
        R"js({"id": 17, "name": "Regatta", "boatName": "Blue", "updatedDate": 1700000039600,
             "projectForms": [{"id": 100, "sailmakerForm": {"id": 5, "form": {"id": 2, "name": "Main",
               "morvelData": "mainsail", "icon": {"id": 1, "path": "i.png"},
               "categories": [{"questions": [{"id": 40, "morvelData": "Luff (mm)"}]}],
               "questions": [{"id": 31, "name": "Foot", "morvelData": "Foot(mm)", "medias": [{"id": 2}]}]}}}],
             "responses": [{"id": 900, "projectForm": {"id": 100}, "question": {"id": 31}, "jsonValue": "12",
               "comments": "ok", "medias": [{"id": 11, "path": "media/a.jpg", "name": "a.jpg"}]}]})js";
    const std::string bodies[kMobileJsonReaders] = {user, "[" + user + "," + user + "]", "[" + project + "]",
                                                    project, "[1, " + user + "]"};
    std::vector<tv::fuzz::Bytes> seeds;
    for (int i = 0; i < kMobileJsonReaders; ++i)
        seeds.push_back(tv::fuzz::with_first_byte(static_cast<uint8_t>(i), tv::fuzz::bytes_of(bodies[i])));
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // A first byte of 7 gives 7 % 5 = 2, the project list. A one-byte input gives an empty body.
    mobile_json_read(data[0] % kMobileJsonReaders,
                     std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
