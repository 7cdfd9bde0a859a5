// Viewer project files. With the first byte even, the rest is a whole file (stamp, then the
// enciphered and deflated body) read as the program opens it; odd, the rest is a plain body,
// sealed here as the writer seals it at the newest stamp before it is read, so that the sections'
// readers are reached without the cipher and the inflater in the way. What reads is written, read
// into a new project and written again: the two writes agree.
//
// A project's boats load their rigs and sails: a five-minute run here (libFuzzer, sanitizers,
// three other programs beside it on a loaded machine) reached 79 inputs a second, below 200.
#include "fuzz_support.h"
#include "round_trip.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "scene/element_kinds.h"

namespace {

tv::ElementKindRegistry& project_registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

const tv::t_chaine8& newest() {
    static const tv::t_chaine8 stamp = tv::fuzz::stamp_of(tv::kViewerProjectStamp);
    return stamp;
}

tv::fuzz::Bytes project_saved(tv::t_TarvanoViewerProject& p_project) {
    tv::TMemoryStream out;
    p_project.SaveToStream(out, newest(), true, tv::kViewerProjectStamp, "");
    return out.Bytes();
}

// Throws tv::Exception when refused; false for a file newer than the program reads.
bool project_loaded(tv::t_TarvanoViewerProject& p_project, const uint8_t* p_data, size_t p_size) {
    tv::TMemoryStream in;
    in.WriteBuffer(p_data, static_cast<int64_t>(p_size));
    in.SetPosition(0);
    std::string version;
    return p_project.LoadFromStream(in, false, false, "01012000", "/p/project.xvk", version) == 0;
}

tv::TMemoryStream& cipher(tv::TMemoryStream& p_file, bool p_encode) {
    const tv::LmvCipherKeys keys = tv::viewer_project_cipher_keys();
    p_file.SetPosition(0);
    if (p_encode)
        tv::T_LmvCipher(keys.xor_key).EncodeStream(keys.key, p_file);
    else
        tv::T_LmvCipher(keys.xor_key).DecodeStream(keys.key, p_file);
    p_file.SetPosition(0);
    return p_file;
}

tv::fuzz::Bytes sealed(const uint8_t* p_body, size_t p_size) {
    tv::TMemoryStream body;
    body.WriteBuffer(p_body, static_cast<int64_t>(p_size));
    tv::compress_stream_in_place(body);
    tv::TMemoryStream file;
    file.WriteBuffer(newest().data(), 9);
    body.SetPosition(0);
    file.CopyFrom(body, body.GetSize());
    return cipher(file, true).Bytes();
}

tv::fuzz::Bytes body_of(const tv::fuzz::Bytes& p_file) {
    tv::TMemoryStream file;
    file.WriteBuffer(p_file.data(), static_cast<int64_t>(p_file.size()));
    cipher(file, false);
    file.SetPosition(9);
    tv::TMemoryStream body;
    body.CopyFrom(file, file.Remaining());
    tv::decompress_stream_in_place(body);
    return body.Bytes();
}

tv::fuzz::Bytes picked(uint8_t p_mode, const tv::fuzz::Bytes& p_bytes) {
    return tv::fuzz::with_first_byte(p_mode, p_bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_boat_kinds(project_registry());
    tv::ScopedElementKindRegistry scoped(project_registry());
    tv::t_TarvanoViewerProject empty;
    const tv::fuzz::Bytes plain = project_saved(empty);
    tv::t_TarvanoViewerProject project;
    project.f_author = "Sailmaker";
    project.f_comment = "Two sails";
    project.f_obsLatitude = "47.3";
    project.f_html.Add("<p>Notes</p>");
    project.f_resourceNames.Add("logo.png");
    project.f_resourceStreams.push_back(std::make_unique<tv::TMemoryStream>());
    project.f_resourceStreams.back()->WriteBytes({1, 2, 3});
    tv::TStringList rig;
    for (const char* line : {"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORD", "nom=GV",
                             "description=(10,9.5,3.4,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]"})
        rig.Add(line);
    auto boat = std::make_unique<tv::t_bateau>();
    boat->InitialiserWithStringList(&rig, "Rig", "", false, false);
    project.f_boats.ajouter(std::move(boat));
    const tv::fuzz::Bytes full = project_saved(project);
    tv::fuzz::set_up(
        argc, argv, {picked(0, plain), picked(0, full), picked(1, body_of(plain)), picked(1, body_of(full))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    tv::ScopedElementKindRegistry scoped(project_registry());
    const tv::fuzz::Bytes file =
        data[0] % 2 == 0 ? tv::fuzz::Bytes(data + 1, data + size) : sealed(data + 1, size - 1);
    tv::fuzz::Bytes first;
    try {
        tv::t_TarvanoViewerProject project;
        if (!project_loaded(project, file.data(), file.size()))
            return 0;
        first = project_saved(project);
    } catch (const tv::Exception&) {
        return 0;
    }
    tv::t_TarvanoViewerProject again;
    try {
        if (!project_loaded(again, first.data(), first.size()))
            tv::fuzz::written_not_read("viewer project", "newer than the program");
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("viewer project", e.what());
    }
    tv::fuzz::same_writes(first, project_saved(again), "viewer project");
    return 0;
}
