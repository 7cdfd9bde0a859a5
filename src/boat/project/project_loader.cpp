/*
 * Brings a project file into memory and turns it into a parsed project that waits to be taken.
 * load_project_file fills one memory buffer, from the stream or the file, and has it parsed into a
 * ProjectFileLoad. The caller then hands that project over once, through TakeAsNewProject or
 * AddTo, which both go through Take.
 */
#include "boat/project/project_loader.h"

#include "boat/project/viewer_project.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace tv {

namespace {

// Files come into memory in blocks of this size.
constexpr int64_t kReadBlock = 1048576;

} // namespace

void read_project_file_bytes(const std::string& p_fileName, TMemoryStream& pv_bytes) {
    TFileStream file(p_fileName, fmOpenRead);
    const int64_t size = file.GetSize();
    pv_bytes.SetPosition(0);
    pv_bytes.SetSizeUnfilled(size);
    for (int64_t done = 0; done < size;) {
        // The last block is cut to what remains: a file of 2.5 MiB comes in as 1048576, 1048576
        // and 524288 bytes.
        const int64_t got = file.Read(pv_bytes.Memory() + done, std::min(kReadBlock, size - done));
        // The file grew shorter while it was read.
        if (got <= 0)
            throw EReadError::At(done);
        done += got;
    }
}

// Defined here because the header only declares t_TarvanoViewerProject, and the unique_ptr needs
// the full type to destroy it.
ProjectFileLoad::ProjectFileLoad() = default;
ProjectFileLoad::~ProjectFileLoad() = default;
ProjectFileLoad::ProjectFileLoad(ProjectFileLoad&&) noexcept = default;
ProjectFileLoad& ProjectFileLoad::operator=(ProjectFileLoad&&) noexcept = default;

bool ProjectFileLoad::Take(t_TarvanoViewerProject& p_into, bool p_newFrame, bool p_adding) {
    if (!f_read) {
        // Taken already; a file that did not read keeps its own result.
        if (f_result == kLoadSuccess)
            f_result = kLoadInvalid;
        return false;
    }
    // Moved out before the attempt, so a take that throws uses the project up as well.
    const std::unique_ptr<t_TarvanoViewerProject> read = std::move(f_read);
    try {
        p_into.TakeStoredProject(*read, p_newFrame, p_adding, f_fileName);
        return true;
    } catch (const std::exception& e) {
        f_failure = e.what();
        f_result = kLoadInvalid;
        return false;
    }
}

std::unique_ptr<t_TarvanoViewerProject> ProjectFileLoad::TakeAsNewProject(bool p_newFrame) {
    auto project = std::make_unique<t_TarvanoViewerProject>();
    if (!Take(*project, p_newFrame, false))
        return nullptr;
    return project;
}

int ProjectFileLoad::AddTo(t_TarvanoViewerProject& p_project, bool p_newFrame) {
    // The answer can be dropped: a failed Take leaves a value other than kLoadSuccess in f_result.
    Take(p_project, p_newFrame, true);
    return f_result;
}

ProjectFileLoad load_project_file(const std::string& p_fileName, TStream* p_stream) {
    // The bytes, in memory once; deciphered and read there.
    TMemoryStream bytes;
    if (p_stream != nullptr) {
        const int64_t size = p_stream->Remaining();
        bytes.SetSizeUnfilled(size);
        p_stream->ReadBuffer(bytes.Memory(), size);
    } else {
        read_project_file_bytes(p_fileName, bytes);
    }
    ProjectFileLoad load;
    load.f_fileName = p_fileName;
    try {
        load.f_result = t_TarvanoViewerProject::ReadStoredProject(bytes, kOldestProjectStamp, p_fileName,
                                                                  load.f_versionText, load.f_read);
    } catch (const EProjectFileCutShort& e) {
        // Handlers are tried in order, so this one must stay ahead of the general one for
        // f_cutShort to be set.
        load.f_failure = e.what();
        load.f_cutShort = true;
        load.f_result = kLoadInvalid;
    } catch (const std::exception& e) {
        load.f_failure = e.what();
        load.f_result = kLoadInvalid;
    }
    // Copied out of the project so that the password can still be checked after Take has moved it
    // away.
    if (load.f_read) {
        load.f_passwordProtected = load.f_read->f_passwordProtected != 0;
        load.f_password = load.f_read->f_password;
    }
    return load;
}

} // namespace tv
