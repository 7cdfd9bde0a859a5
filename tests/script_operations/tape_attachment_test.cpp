/*
 * Checks where a tape script attached to a batten or a slide puts its two reference points. The
 * fixture builds one flat zone in a strings plan and three seams in a battens plan, which the sail
 * hands to the layout on request. Each test adds a script, runs PoserTapes_StringSail for
 * reference points, reads the marked names back from a scratch mesh, and compares any points with
 * ones measured directly on the seam's own line.
 */
#include "script_operations/tape_layout.h"

#include "surface_zone_fixtures.h"

#include "curves/polygone_3d.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/script_string_sail.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

// The flat sail handing out a battens plan.
class BattensPlanSail : public test::FlatSail {
public:
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        return p_kind == kPlanKindBattens ? f_battens : nullptr;
    }
    // Not owned: it points at the fixture's battens member and is set at the end of the fixture's
    // constructor. Until then a request for the battens plan gives null.
    t_plan_de_coupe* f_battens = nullptr;
};

// The whole flat sail as zone "Z1" of a strings plan, and a battens plan whose root holds a
// batten at y = 3, a slide at y = 5 and a full batten at y = 7, all across the sail.
struct BattenAttachmentZone {
    BattenAttachmentZone() : battens(&sail, kPlanKindBattens), strings(&sail, kPlanKindFibres) {
        const std::vector<t_vect3> outline{{0, 0, 0}, {-5, 0, 0}, {-5, 10, 0}, {0, 10, 0}};
        battens.f_arbre_zones = test::polygon_zone(&battens, outline);
        strings.f_arbre_zones = test::polygon_zone(&strings, outline);
        strings.f_arbre_zones->SetidentificateurZone("Z1");
        // With the slide between the two battens, a seam's place here differs from its index
        // within its kind: the full batten is seam 2 but batten 1, and the slide is seam 1 but
        // slide 0.
        const struct {
            float y;
            t_TypeCouture type;
        } seams[] = {
            {3, t_TypeCouture::H_Batten}, {5, t_TypeCouture::H_Slide}, {7, t_TypeCouture::H_FullBatten}};
        for (const auto& s : seams) {
            auto seam = test::seam_between(*battens.f_arbre_zones, {0, s.y, 0}, {-5, s.y, 0});
            // The type has to be set before the move below, which leaves seam empty.
            seam->SetTypeCouture(s.type);
            battens.f_arbre_zones->ajouter_couture(std::move(seam));
        }
        sail.f_battens = &battens;
    }

    // A valid tape script of mode p_mode attached to element p_index of kind p_type at p_pos.
    t_ScriptStringSail& attached_script(int32_t p_mode, int32_t p_type, int32_t p_index, float p_pos) {
        auto script = std::make_unique<t_ScriptStringSail>();
        // Support curves along the foot, from corner 0 to corner 1.
        script->f_StartPointA = script->f_EndPointA = {0, 0, 0};
        script->f_StartPointB = script->f_EndPointB = {0, 1, 0};
        script->f_liste_RefCurveStringSailScript.ajouter(t_RefCurveStringSailScript{});
        script->f_tapeScriptMode = p_mode;
        script->f_tapeWidth = 0.05f;
        script->f_tapeAttachToType = p_type;
        script->f_tapeAttachToIndex = p_index;
        script->f_tapeAttachToPos = p_pos;
        // A fixed second position, used by the parallel case. The rosette cases get their second
        // point from p_pos instead.
        script->f_tapeAttachToPos2 = 0.9f;
        t_liste_ScriptStringSail& list = *strings.f_arbre_zones->f_ListeScriptStringSail;
        list.ajouter(std::move(script));
        // The list owns the script after the move, so the reference is taken from its last entry.
        // A test can then read the fields that the layout writes back.
        return *list.get_ScriptStringSail(list.GetCount() - 1);
    }

    // The named reference points marked for flat panels: their names and points, in order.
    void mark_references(std::vector<std::string>& pv_names, std::vector<t_vect3>& pv_points) {
        t_3dAdevelopper mesh;
        t_liste_3dAdevelopper meshes;
        meshes.ajouter(&mesh);
        // The next to last argument asks for reference points only. The mesh is local, so the
        // names and points are copied out of it before it goes.
        PoserTapes_StringSail(*strings.f_arbre_zones, false, &meshes, false, 3, false, false, false, false,
                              false, 0.005f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true,
                              false);
        for (int32_t i = 0; i < mesh.Getmailles_internes().GetCount(); ++i)
            pv_names.push_back(mesh.GetIdent_Mailles_internes().GetStrings(i));
        for (int32_t i = 0; i < mesh.Getnoeuds_internes().GetCount(); ++i)
            pv_points.push_back(mesh.Getnoeuds_internes().Items(i));
    }

    // The point at the fraction p_pos along the real-length line of batten-plan seam p_seam.
    t_vect3 along(int32_t p_seam, float p_pos) {
        const std::unique_ptr<t_polygone_3d> line =
            battens.f_arbre_zones->get_couture(p_seam)->get_polygone_3d_latte();
        return line->PointaDev(p_pos * line->longueur_dev(), false, false);
    }

    test::ScopedLayoutScriptOperations operations;
    // Declared before the two plans, which are built with its address and so must be destroyed
    // first.
    BattensPlanSail sail;
    t_plan_de_coupe battens;
    t_plan_de_coupe strings;
};

void expect_same_point(t_vect3 a, t_vect3 b) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-3f) << k;
}

TEST(TapeAttachment, RosetteOnABattenMarksItsTwoReferencePoints) {
    BattenAttachmentZone z;
    // Batten index 1 skips the slide and lands on seam 2. At 0.2, in the first half, the second
    // point lies 0.1 further on, at 0.3.
    t_ScriptStringSail& rosette = z.attached_script(3, 0, 1, 0.2f);
    std::vector<std::string> names;
    std::vector<t_vect3> points;
    z.mark_references(names, points);
    ASSERT_EQ(names,
              (std::vector<std::string>{"#RefPt#Z1_RosetteScriptRef_0", "#RefPt#Z1_Rosette2ScriptRef_0"}));
    ASSERT_EQ(points.size(), 2u);
    expect_same_point(points[0], z.along(2, 0.2f));
    expect_same_point(points[1], z.along(2, 0.3f));
    // Only reference points were wanted: the batten's length is not written.
    EXPECT_EQ(rosette.f_tapeRosetteLongueurLatteRef, 0.0f);

    // This run has references-only off and representation on, and it is the one that fills in the
    // batten's length.
    PoserTapes_StringSail(*z.strings.f_arbre_zones, true, nullptr, false, 0, false, false, false, false,
                          false, 0.005f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, false);
    EXPECT_NEAR(rosette.f_tapeRosetteLongueurLatteRef,
                z.battens.f_arbre_zones->get_couture(2)->get_polygone_3d_latte()->longueur_dev(), 1e-5f);
}

TEST(TapeAttachment, SecondPointsBySideAndKind) {
    struct AttachmentCase {
        const char* name;
        int32_t mode, type, index;
        float pos;
        int32_t seam;
        float first, second;
        const char* role;
    };
    // A batten rosette at 0.7 steps back by 0.1 to 0.6, while one on a slide steps on to 0.8 even
    // past the middle. The parallel script ignores that step and uses its own second position,
    // 0.9. The seam column is the place in the plan, not the index within the kind.
    const AttachmentCase cases[] = {
        {"rosette past mid-batten goes back", 3, 0, 0, 0.7f, 0, 0.7f, 0.6f, "_Rosette"},
        {"rosette on a slide goes on", 3, 1, 0, 0.7f, 1, 0.7f, 0.8f, "_Rosette"},
        {"parallel takes its second position", 2, 0, 1, 0.1f, 2, 0.1f, 0.9f, "_Parallel1"},
    };
    for (const AttachmentCase& c : cases) {
        BattenAttachmentZone z;
        z.attached_script(c.mode, c.type, c.index, c.pos);
        std::vector<std::string> names;
        std::vector<t_vect3> points;
        z.mark_references(names, points);
        ASSERT_EQ(points.size(), 2u) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that leaves the end of the name open.
        EXPECT_EQ(names[0].rfind(std::string("#RefPt#Z1") + c.role, 0), 0u) << c.name;
        expect_same_point(points[0], z.along(c.seam, c.first));
        expect_same_point(points[1], z.along(c.seam, c.second));
    }
}

TEST(TapeAttachment, IndexBeyondTheBattensOrNoAttachmentGivesNoPoint) {
    for (const int32_t type : {0, 2}) {
        BattenAttachmentZone z;
        // Type 0 asks for batten 2 when only 0 and 1 exist. Type 2 attaches to nothing, so its
        // index 0 plays no part.
        z.attached_script(3, type, type == 0 ? 2 : 0, 0.2f);
        std::vector<std::string> names;
        std::vector<t_vect3> points;
        z.mark_references(names, points);
        EXPECT_TRUE(names.empty()) << type;
    }
}

} // namespace
} // namespace tv
