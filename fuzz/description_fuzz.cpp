// Scene descriptions: text lines read into frames and elements. The escape of names that end in
// a closing brace or bracket is checked on the way: such a name, written and read again, is the
// name it was.
#include "fuzz_support.h"

#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"

#include <cstdlib>
#include <limits>

namespace {

std::unique_ptr<tv::t_repere_cplx> frame(const std::string& p_name, tv::t_vect3 p_translation,
                                         tv::t_vect3 p_rotation) {
    auto f = std::make_unique<tv::t_repere_cplx>();
    f->Setidentificateur(p_name);
    f->SetTranslation(p_translation);
    f->SetRotation(p_rotation);
    return f;
}

tv::fuzz::Bytes written_tree() {
    auto rig = frame("RIG}", {1, 2, 3}, {0, 0.5f, 0});
    auto mast = frame("MAST]", {0, 5, 0}, {0.1f, 0, 0});
    mast->ajouter_element(frame("SPREADER", {0.5f, 0, 0}, {0, 0, 0}));
    rig->ajouter_element(std::move(mast));
    rig->ajouter_element(frame("", {std::numeric_limits<float>::max(), 0, -1e-7f}, {0, 0, 0}));
    tv::TStringList lines;
    rig->Ecrire_DansStringList(lines, "", nullptr, false, false);
    return tv::fuzz::bytes_of(lines.SaveToBytes());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv,
                     {written_tree(), tv::fuzz::bytes_of("{\r\n{}\r\nnom=}\r\n"),
                      tv::fuzz::bytes_of("[ANCRAGE\r\nnom=A\r\ndeplaPoints=(1,0,0,1)/\r\n(2,0,0,2)\r\n]\r\n"
                                         "{REPEREMAT\r\ntranslation=(0,1e39,0)\r\n}\r\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tv::TStringList lines;
    lines.LoadFromBytes(text);
    tv::t_elt3d_complexe scene;
    tv::ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");

    // The input as a name: unless it holds a line break or blanks the reader trims, it reads back.
    if (text.find_first_of("\r\n") == std::string_view::npos && !text.empty() && text.front() != ' ' &&
        text.back() != ' ' && text.find('\0') == std::string_view::npos) {
        const std::string line = tv::FormatDesText("nom", text);
        const tv::DesLineFlags flags = tv::classify_des_line(line);
        std::string_view rest = line;
        if (flags.closes_frame || flags.closes_element || tv::read_des_text(rest, false) != text)
            std::abort();
    }
    return 0;
}
