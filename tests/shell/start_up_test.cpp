#include "shell/start_up.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "platform/stream.h"
#include "rig/mat.h"
#include "sample_project/sample_project.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "support/temp_dir.h"
#include "support/text_files.h"
#include "surface/skeleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

TEST(StartUp, RegisteredKindsReadADescription) {
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped(registry);
    register_program_services();
    t_bateau boat;
    TStringList lines;
    for (const char* line :
         {"[ANCRAGE", "nom=BOW", "]", "[MAT", "nom=MAST", "sections=(0.06,0.04,0)(0.06,0.04,11)",
          "ancragesinduits=(TOP,0,0,11)", "]", "[CABLE", "nom=STAY", "description=(BOW, MAST, , TOP, 0)", "]",
          "[GEOCHORD", "nom=CHORD", "description=(10,10.6,3.6,0.15,0,0,0,,,0,0,0,0,0,1)", "]"})
        lines.Add(line);
    boat.InitialiserWithStringList(&lines, "Rig", "", false, false);
    t_elt3d_complexe& rig = boat.Getrig();
    EXPECT_NE(dynamic_cast<t_Mat*>(rig.trouve_element("MAST", false)), nullptr);
    EXPECT_NE(dynamic_cast<t_Cable*>(rig.trouve_element("STAY", false)), nullptr);
    EXPECT_NE(dynamic_cast<t_tri_Cordes*>(rig.trouve_element("CHORD", false)), nullptr);
    EXPECT_EQ(boat.Getliste_triangu().GetCount(), 1);
}

TEST(SampleProject, WriterGivesTheCheckedInFile) {
    register_program_services();
    test::TempDir dir;
    write_sample_project(dir.file("sample.xvk"));
    EXPECT_TRUE(test::read_text(dir.file("sample.xvk")) == test::read_text(TV_SHELL_SAMPLE))
        << "share/samples/sample_boat.xvk is not what the sample's writer makes: after a deliberate change, "
           "write it again with  build/<preset>/tools/sample_project/tv-sample-project "
           "share/samples/sample_boat.xvk";
}

TEST(SampleProject, OpensWithBothSailsFitted) {
    register_program_services();
    t_TarvanoViewerProject project;
    std::string version;
    ASSERT_EQ(project.LoadFromFile(TV_SHELL_SAMPLE, true, false, "01012000", version), 0);
    EXPECT_EQ(project.f_comment, kSampleProjectComment);
    t_bateau& boat = *project.GetBoat0();
    ASSERT_EQ(boat.Getliste_voiles().GetCount(), 2);
    const char* names[2]{"Main", "Genoa"};
    for (int32_t i = 0; i < 2; ++i) {
        boat.AjusterVoileSurTriangu(i, true, false, true, true);
        t_VoileSk& sail = *boat.Getliste_voiles().get_voileSk(i);
        EXPECT_EQ(sail.Getidentificateur(), names[i]);
        const int32_t positioning = boat.Getliste_voiles().get_indiceTriBateau(i);
        ASSERT_GE(positioning, 0);
        EXPECT_EQ(sail.Getskeleton()->Gettriangle(),
                  boat.Getliste_triangu().get_element(positioning)->GetTriangle());
    }
}

} // namespace
} // namespace tv
