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

// Parses the input as a scene description, then has the resulting scene recalculated and written
// as text. That text is compared with nothing, so the run looks only for failures along the way.
// Start-up fills this one registry with the element kinds; each input then puts it in force
// through a scoped object before the reader runs. The registry lives as long as the program, while
// the lines and the scene are made anew for each input, so no scene carries over to the next.
tv::ElementKindRegistry& registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer calls this function once, before the first input, so the kinds are registered a
    // single time and are there for every scene.
    tv::register_rig_kinds(registry());
    tv::register_scene_object_kinds(registry());
    // Elements that refer to others by name come after them in the same seed: GLISSEMENT and
    // CAMERA name the rail TR, and SURF4P names the anchors A and B. Keep such groups together
    // when editing, or the names have nothing to resolve to.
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
                            "[ELTNOTE\r\nnom=N\r\ndescription=(0,{A})/\r\n({a}b})\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "[RAIL\r\nnom=TR\r\nlongueur=0.5\r\nancragesinduits=(LUFF,2,5,0,0,0,0,4,0,1,0.5,0,"
             "0.5,2,1,2,T1,T2,T3)(,3,2,0,0,0,1,0,0,0.5,0.5,0)/\r\n(C,1,2,0,0,0,1,0,0)\r\n"
             "description=(1,5000,Sail_1_,250)\r\n]\r\n"
             "[GLISSEMENT\r\nnom=GL\r\ndescription=(TR, 1, TR, TR_TRAVELERT1, 0,1000000)\r\n]\r\n"
             "[CAMERA\r\nnom=CAM\r\ndescription=(0,1,2,TR,LUFF0,4,5,6,TR,T1,0,1,0,50,1,10,0,,,,)\r\n]"
             "\r\n"),
         tv::fuzz::bytes_of(
             "[Coque\r\nnom=H\r\nsections=(1, 2, 3, 4)\r\nancragesinduits=(MastStep,1,2,1,2,3,4,5,6)/\r\n"
             "(B,0,1,1,1,1,2,2,2,7,7,7,3)\r\ndescription=(9.12,0.4,0.92,5.4,3,4,0.82,0.1,0.68,21.5,-0.3,"
             "0.91,12,0,0,0,0,1.5,4.5,5.9,0,0.35,0.35,1.6,1.6,0.4,5.6,1,1,0.5,1.05,0.8,1)\r\n]\r\n"),
         tv::fuzz::bytes_of("[ANCRAGE\r\nnom=A\r\n]\r\n[ANCRAGE\r\nnom=B\r\nposition=(1,0,0)\r\n]\r\n"
                            "[SURF4P\r\ndescription=(5,50,0,5,50,0,5,50,90,5,50,90,10,40,0,50,50,3,7)\r\n"
                            "installation=(A, B, A, B, , , , )\r\n]\r\n"
                            "[CATENOIDE\r\ndescription=(1,90,0,0.5,4,5,A,)\r\nchargement=(0,1,0)\r\nsections="
                            "(0,45)/\r\n(90)\r\n"
                            "Contour=(A, , 10, 50, 0, 50, 50)/\r\n(B, , 10, 100, 30, 150, 50)\r\n]\r\n"),
         tv::fuzz::bytes_of("[DXFMESH\r\nnom=Deck.dxf\r\nchemin=\r\ndossier=(A,B,C,D,E,F)\r\n"
                            "distorsion=(2,1,1)\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "{FSIBATCH\r\nnom=F\r\nchemin=runs/\r\ndescription=(b.fsi)\r\n[ANCRAGE\r\nnom=P\r\n]\r\n}\r\n"
             "[ELEMIQCONTACTLINETOPOLYLINE\r\ndescription=(1, 7, 2, main, 3, 2, st, trk, 0.05, "
             "2500)\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "[MESH\r\nnom=M\r\ncouleur=(1,2,3,255,0.5,0.5,0.5,1)\r\n"
             "description=(3,1,1,1,1,1,0)/\r\n(0,0,0)/\r\n(1,0,0)/\r\n(0,1,0)/\r\n"
             "(4,0,1,7,2)/\r\n(3,0,1,2)/\r\n(8,1,2,3,4,5,6,7,8)/\r\n(4,9,9,9,9)/\r\n(end)\r\n]\r\n"
             "[MESH\r\ndescription=(1000000,1,0,0,0,0,0)/\r\n(0,0,0)/\r\n(end)\r\n]\r\n"),
         tv::fuzz::bytes_of(
             "[WING\r\nnom=W\r\ncintre=(0.05,0.4)\r\nsections=(0)(1.5)(3)\r\n"
             "sectionscustom=(4,0,0,0.1,0.08,0.4,0.1,1,0,0,0,0,0,-1,,0,0,-1,,0,0)"
             "(4,0,0,0.1,0.08,0.4,0.1,1,0,0,0,1,0,-1,,0,0,-1,,0,0)"
             "(4,0,0,0.3,0.2,1.2,0.3,3,0,0,0,2,0,-1,,0,0,-1,,0,0)\r\n"
             "ancragesinduits=(BLSEG1,0.1,0,4)\r\n"
             "description=(0,0,0,0,0,0,0,0,,,,,1,4,0,0,640,0,0,480,640,480,,0,2,0,12,6)\r\n]\r\n")});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TStringList lines;
    // The view carries its length, so the input needs no terminating zero and may hold zero bytes.
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // Declared before the scene, so it is destroyed after it: the registry stays in force until
    // the scene's elements are gone.
    tv::ScopedElementKindRegistry scoped(registry());
    tv::t_elt3d_complexe scene;
    // Nothing here catches exceptions, so one that leaves the reader, the recalculation or the
    // writer ends the run. Malformed text has to be dealt with inside the reader.
    tv::ReadDesScene("", &lines, scene, nullptr, nullptr, nullptr, "");
    // The scene is its own root, so it passes its own address, and it does so before the
    // recalculation.
    scene.reassigne_scene(&scene);
    scene.Recalculer3D();
    tv::TStringList written;
    scene.Ecrire_DansStringList(written, "", nullptr, false, false);
    return 0;
}
