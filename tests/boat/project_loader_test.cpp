// The project loader without a window: the sample project opened from its file and from a stream,
// added to an open project from one read, files that are newer or do not read, and projects that
// save as they were read.
#include "boat/project/project_loader.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/project/viewer_project.h"
#include "boat/sail/voile_sk.h"
#include "panels/panel_operations.h"
#include "platform/stream.h"
#include "rig/rig_kinds.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "script_operations/zone_surface_operations.h"
#include "support/source_paths.h"
#include "support/stamps.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The identifiers of boat 0's sails, "(none)" for an empty entry; none without a boat.
std::vector<std::string> loader_sail_names(const t_TarvanoViewerProject& p_project) {
    std::vector<std::string> names;
    const t_bateau* boat = p_project.GetBoat0();
    if (boat == nullptr)
        return names;
    const t_liste_voiles& sails = boat->Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i) {
        const t_VoileSk* sail = sails.get_voileSk(i);
        names.push_back(sail != nullptr ? sail->Getidentificateur() : "(none)");
    }
    return names;
}

class ProjectLoaderTest : public test::TempDirTest {
protected:
    ProjectLoaderTest() : scoped(registry) {
        register_scene_object_kinds(registry);
        register_rig_kinds(registry);
        register_boat_kinds(registry);
        register_panel_operations();
        register_layout_script_operations();
    }

    const std::string sample = test::SourcePath("share/samples/sample_boat.xvk");
    ElementKindRegistry registry;
    ScopedElementKindRegistry scoped;
};

TEST_F(ProjectLoaderTest, SampleOpensFromItsFileAndFromAStreamLeftUnchanged) {
    ProjectFileLoad file = load_project_file(sample);
    ASSERT_EQ(file.GetResult(), kLoadSuccess) << file.GetFailure();
    EXPECT_EQ(file.GetVersionText(), "03052024");
    EXPECT_FALSE(file.GetPasswordProtected());
    const std::unique_ptr<t_TarvanoViewerProject> project = file.TakeAsNewProject(true);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(loader_sail_names(*project), (std::vector<std::string>{"Main", "Genoa"}));
    // Taken once only.
    EXPECT_EQ(file.TakeAsNewProject(true), nullptr);
    EXPECT_EQ(file.GetResult(), kLoadInvalid);

    // From a stream at its position: the caller's bytes are read, not deciphered in place.
    TMemoryStream stream;
    stream.WriteInt32(7);
    TMemoryStream bytes;
    read_project_file_bytes(sample, bytes);
    stream.CopyFrom(bytes, 0);
    const std::vector<uint8_t> given = stream.Bytes();
    stream.SetPosition(4);
    ProjectFileLoad fromStream = load_project_file("named.xvk", &stream);
    ASSERT_EQ(fromStream.GetResult(), kLoadSuccess) << fromStream.GetFailure();
    EXPECT_EQ(stream.Bytes(), given);
    const std::unique_ptr<t_TarvanoViewerProject> same = fromStream.TakeAsNewProject(true);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->f_comment, project->f_comment);
    EXPECT_EQ(loader_sail_names(*same), loader_sail_names(*project));
}

TEST_F(ProjectLoaderTest, ProjectIsAddedToAnOpenOneFromOneRead) {
    std::unique_ptr<t_TarvanoViewerProject> open = load_project_file(sample).TakeAsNewProject(true);
    ASSERT_NE(open, nullptr);
    ProjectFileLoad added = load_project_file(sample);
    EXPECT_EQ(added.AddTo(*open, true), kLoadSuccess) << added.GetFailure();
    EXPECT_EQ(loader_sail_names(*open), (std::vector<std::string>{"Main", "Genoa", "Main", "Genoa"}));
    EXPECT_EQ(added.AddTo(*open, true), kLoadInvalid);
    EXPECT_EQ(open->GetBoat0()->Getliste_voiles().GetCount(), 4);
}

TEST_F(ProjectLoaderTest, NewerAndDamagedFilesAreToldApart) {
    t_TarvanoViewerProject project;
    project.f_comment = "Later";
    project.SaveToFile(temp.file("later.xvk"), test::stamp_of("04052024"), false, "03052024");
    ProjectFileLoad later = load_project_file(temp.file("later.xvk"));
    EXPECT_EQ(later.GetResult(), kLoadTooNew);
    EXPECT_EQ(later.GetVersionText(), "04052024");
    EXPECT_TRUE(later.GetFailure().empty());
    // Nothing to take: the result stays the file's.
    EXPECT_EQ(later.TakeAsNewProject(true), nullptr);
    EXPECT_EQ(later.GetResult(), kLoadTooNew);

    // The sample cut short, before its stamp or in its body, or with a byte changed near its end:
    // none reads, and only a file cut short is said to be.
    struct DamageCase {
        const char* what;
        int64_t size;           // 0 or below: the whole file less that many bytes
        int64_t changedFromEnd; // 0: no byte changed
        bool cutShort;
    };
    for (const DamageCase& c :
         {DamageCase{"its stamp cut", 4, 0, true}, DamageCase{"its body cut", -2000, 0, true},
          DamageCase{"a byte changed", 0, 2, false}}) {
        TMemoryStream bytes;
        read_project_file_bytes(sample, bytes);
        if (c.size > 0)
            bytes.SetSize(c.size);
        else
            bytes.SetSize(bytes.GetSize() + c.size);
        if (c.changedFromEnd > 0)
            bytes.Memory()[bytes.GetSize() - c.changedFromEnd] ^= 0x5A;
        bytes.SetPosition(0);
        ProjectFileLoad damaged = load_project_file("damaged.xvk", &bytes);
        EXPECT_EQ(damaged.GetResult(), kLoadInvalid) << c.what;
        EXPECT_FALSE(damaged.GetFailure().empty()) << c.what;
        EXPECT_EQ(damaged.GetCutShort(), c.cutShort) << c.what << ": " << damaged.GetFailure();
        EXPECT_EQ(damaged.TakeAsNewProject(true), nullptr) << c.what;
    }

    // A file that is not there cannot be read at all.
    EXPECT_ANY_THROW(load_project_file(temp.file("missing.xvk")));
}

using Bytes = std::vector<uint8_t>;

Bytes project_bytes(t_TarvanoViewerProject& p_project) {
    TMemoryStream out;
    p_project.SaveToStream(out, test::stamp_of("03052024"), true, "03052024", "");
    return out.Bytes();
}

// The file opened as the main window opens it: its rig in a frame of its own, its sails fitted
// on the rig; or as read, with p_newFrame false.
std::unique_ptr<t_TarvanoViewerProject> opened(const Bytes& p_bytes, const std::string& p_name,
                                               bool p_newFrame = true) {
    TMemoryStream stream;
    stream.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    stream.SetPosition(0);
    std::unique_ptr<t_TarvanoViewerProject> project =
        load_project_file(p_name, &stream).TakeAsNewProject(p_newFrame);
    if (project)
        for (int32_t i = 0; i < project->GetBoat0()->Getliste_voiles().GetCount(); ++i)
            project->GetBoat0()->AjusterVoileSurTriangu(i, true, false, true, true);
    return project;
}

std::vector<std::string> sub_project_names(const t_TarvanoViewerProject& p_project) {
    std::vector<std::string> names;
    const t_liste_elements_3d& elements = p_project.GetBoat0()->Getrig().Getelements();
    for (int32_t i = 0; i < elements.GetCount(); ++i)
        if (dynamic_cast<const t_repere_cplx*>(elements.get_element(i)) != nullptr)
            names.push_back(elements.get_element(i)->Getidentificateur());
    return names;
}

// What the program saves of its projects, opened again and saved again unchanged, is the file it
// read, byte for byte, whether opened as the main window opens it or as read; and the sub-projects
// come back under the names they were saved with.
TEST_F(ProjectLoaderTest, ProjectsSavedHereSaveAsTheyWereRead) {
    TMemoryStream sampleBytes;
    read_project_file_bytes(sample, sampleBytes);
    const Bytes sampleFile = sampleBytes.Bytes();
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string name;
        std::function<std::unique_ptr<t_TarvanoViewerProject>()> make;
        std::vector<std::string> subProjects;
    };
    // The sample opened, with the sample added to it under another file's name.
    const auto with_added = [&](const char* p_added) {
        std::unique_ptr<t_TarvanoViewerProject> project = opened(sampleFile, "/projects/sample_boat.xvk");
        TMemoryStream stream;
        stream.WriteBuffer(sampleFile.data(), static_cast<int64_t>(sampleFile.size()));
        stream.SetPosition(0);
        EXPECT_EQ(load_project_file(p_added, &stream).AddTo(*project, true), kLoadSuccess);
        return project;
    };
    const std::vector<Case> cases = {
        {"the sample opened in a frame of its own",
         [&] { return opened(sampleFile, "/projects/sample_boat.xvk"); },
         {"sample_boat" + ellipsis}},
        {"a project added to the sample, its names made unique",
         [&] { return with_added("/projects/Other Boat.xvk"); },
         {"sample_boat" + ellipsis, "Other Boat" + ellipsis}},
        {"a sub-project hidden, and a sail",
         [&] {
             std::unique_ptr<t_TarvanoViewerProject> project = with_added("/projects/second.xvk");
             project->GetBoat0()->Getrig().Getelements().get_element(1)->SetaDessiner(false);
             project->GetBoat0()->Getliste_voiles().get_voileSk(0)->SetaDessiner(false);
             return project;
         },
         {"sample_boat" + ellipsis, "second" + ellipsis}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<t_TarvanoViewerProject> first = c.make();
        ASSERT_NE(first, nullptr);
        const Bytes saved = project_bytes(*first);
        for (const bool newFrame : {true, false}) {
            SCOPED_TRACE(newFrame ? "opened in a frame of its own" : "opened as read");
            std::unique_ptr<t_TarvanoViewerProject> again = opened(saved, "/projects/copy.xvk", newFrame);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(sub_project_names(*again), c.subProjects);
            EXPECT_EQ(project_bytes(*again), saved);
        }
    }
    EXPECT_EQ(project_bytes(*opened(sampleFile, sample, false)), sampleFile);
}

} // namespace
} // namespace tv
