// Scene descriptions read with every element kind of the rig and the scene objects: each element
// read is built and the whole scene written back.
#include "fuzz_support.h"

#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"

namespace {

tv::ElementKindRegistry& registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_rig_kinds(registry());
    tv::register_scene_object_kinds(registry());
    tv::fuzz::set_up(
        argc, argv,
        {tv::fuzz::bytes_of("[CUBE\r\nnom=BOX\r\ncouleur=(10,20,30,255)\r\naretes=(2,3,4)\r\n]\r\n"
                            "[CARRE\r\nlongueur=2.5\r\ncode=intersections\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "[CONE\r\nnom=X\r\ncode=Symetrique\r\ndescription=(2,1,0.5,0.25,0.125,12)\r\n]\r\n"
             "[DEMICONE\r\ndescription=(1,0.5,0.5,0.5,0.5,8)\r\ndistorsion=(2,1,1)\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "[TUBE\r\nlongueur=3\r\ncintre=(0.5,40)\r\nsections=(0,0.5,0.25)/\r\n(1,0.25,0.125)\r\n"
             "dossier=(A,B,C,D,E,F)\r\n]\r\n[DEMITUBE\r\nsections=(0,1,1)(2,1,1)\r\n]\r\n"),
         tv::fuzz::bytes_of("[FICHIER\r\nnom=Pont.DAT\r\nchemin=\r\n]\r\n"
                            "[ELTNOTE\r\nnom=N\r\ndescription=(0,{A})/\r\n({a}b})\r\n]\r\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TStringList lines;
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    tv::ScopedElementKindRegistry scoped(registry());
    tv::t_elt3d_complexe scene;
    tv::ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");
    scene.reassigne_scene(&scene);
    scene.Recalculer3D();
    tv::TStringList written;
    scene.Ecrire_DansStringList(written, "", nullptr, false, false);
    return 0;
}
