// Rig descriptions with every element kind of the rig, the scene objects and the boat's
// positioning registered (mast, spreader, cable, anchor, hull, chords...), read as a boat's rig
// lines are read: every element is built and the scene computed. What reads is written, read
// into a new scene and written again: the two writes agree.
//
// Every element built and the scene computed (chords fitted, meshes made): a five-minute run here
// (libFuzzer, sanitizers, two other programs beside it on a loaded machine) reached 21 inputs a
// second, below 200.
#include "fuzz_support.h"
#include "round_trip.h"

#include "boat/positioning/boat_kinds.h"
#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"

namespace {

tv::ElementKindRegistry& rig_registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

std::string scene_written(const tv::TStringList& p_lines) {
    tv::t_elt3d_complexe scene;
    tv::ReadDesScene("", &p_lines, scene, nullptr, nullptr, nullptr, "");
    scene.reassigne_scene(&scene);
    scene.Recalculer3D();
    // The elements as the boat writes its rig lines: each child of the scene, not the scene's
    // own frame.
    tv::TStringList written;
    for (const auto& element : scene.Getelements())
        element->Ecrire_DansStringList(written, "", nullptr, false, false);
    return written.SaveToBytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_rig_kinds(rig_registry());
    tv::register_scene_object_kinds(rig_registry());
    tv::register_boat_kinds(rig_registry());
    tv::fuzz::set_up(
        argc, argv,
        {tv::fuzz::bytes_of(
             "{REPEREMAT\r\nnom=RIG\r\ntranslation=(0,0.5,0)\r\n"
             "[MAT\r\nnom=MAST\r\nsections=(0.125,0.0625,0,0,0)(0.0625,0.03125,12,0.5,0)\r\n]\r\n"
             "[BDF\r\nnom=SPREADER1\r\nvisible=1\r\nposition=(0,6,0)\r\nangles=(0,0,0)\r\n]\r\n}\r\n"),
         tv::fuzz::bytes_of(
             "[GEOCOMBINATION\r\nnom=SUP\r\n]\r\n[GEOCHORD\r\nnom=GV\r\n"
             "description=(10,9.5,3.4,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)\r\n]\r\n"
             "[GEOCHORD\r\nnom=GENOIS\r\ndescription=(9,8.5,4,0.01,0,0,0,SUP,GENOA,0,0,0,0,0,1)\r\n]\r\n"),
         tv::fuzz::bytes_of("[ANCRAGE\r\nnom=A\r\ndeplaPoints=(1,0,0,1)/\r\n(2,0,0,2)\r\n]\r\n"
                            "[CABLE\r\nnom=C1\r\n]\r\n[Coque\r\nnom=H\r\nsections=(1, 2, 3, 4)\r\n]\r\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::ScopedElementKindRegistry scoped(rig_registry());
    tv::TStringList lines;
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string first = scene_written(lines);
    tv::TStringList again;
    again.LoadFromBytes(first);
    tv::fuzz::same_writes(tv::fuzz::bytes_of(first), tv::fuzz::bytes_of(scene_written(again)),
                          "rig description");
    return 0;
}
