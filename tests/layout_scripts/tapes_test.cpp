/*
 * Checks the ribbon meshes and marking rows that tapes produce, the ownership rules of tape lists
 * and the display lines of the tape catalogue. The mesh tests build a tape with tape_along, run
 * calculer_Maillage on an empty scene, then follow the node indices of a row into the node list
 * and compare positions. A tape points at its script without owning it, so the tests declare the
 * script first and it outlives the tape.
 */
#include "layout_scripts/tapes.h"

#include "layout_scripts/tape_catalogue.h"

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/script_string_sail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// A failure names the component, 0 to 2 for x to z. The default tolerance leaves room for single
// precision rounding in the computed side points.
void expect_tape_point(t_vect3 a, t_vect3 b, float tolerance = 1e-5f) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "component " << i;
}

// A tape of p_script along the points, every normal +z.
std::unique_ptr<t_tape> tape_along(t_ScriptStringSail& p_script, const std::vector<t_vect3>& p_points) {
    // The tape receives the address of p_script, so the script must stay alive as long as the tape
    // is used.
    auto tape = std::make_unique<t_tape>();
    tape->f_SourceScript = &p_script;
    for (const t_vect3& p : p_points) {
        // A normal goes in with its point, which keeps the two lists the same length and index i
        // valid in both.
        tape->GetPolyPointsLigneCentrale().ajouter(p);
        tape->GetPolyNormalesPointsLigneCentrale().ajouter({0, 0, 1});
    }
    // front() and back() need at least one point; an empty p_points is undefined behaviour here.
    tape->f_Pt1 = p_points.front();
    tape->f_Pt2 = p_points.back();
    return tape;
}

// The numbers returned are indices into GetNoeuds() of the same mesh, not positions, so two rows
// that share a node show the same number.
std::vector<int32_t> row_of(t_3dFilaire& p_mesh, int32_t p_row) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < p_mesh.GetMailles().GET_count(p_row); ++i)
        out.push_back(p_mesh.GetMailles().GET_valeur(p_row, i));
    return out;
}

TEST(TapeRibbon, TwoPointLineGivesPointedBandOfTheTapeWidth) {
    t_ScriptStringSail script;
    script.f_tapeWidth = 0.2f;
    // The bytes run blue, green, red from high to low: 0x33 is blue, 0x66 green and 0x99 red.
    script.f_FiberColor = 0x00336699; // red 0x99 in the low byte
    const auto tape = tape_along(script, {{0, 0, 0}, {1, 0, 0}});
    t_elt3d_complexe scene;
    // With the explode flag false the vector {5, 5, 5} must leave no trace, which the node
    // positions below confirm.
    tape->calculer_Maillage(scene, 0, false, {5, 5, 5});
    ASSERT_EQ(scene.Getelements().GetCount(), 1);
    auto& mesh = dynamic_cast<t_3dFilaire&>(*scene.Getelements().get_element(0));

    ASSERT_EQ(mesh.GetMailles().GetCount(), 2);
    const std::vector<int32_t> a = row_of(mesh, 0);
    const std::vector<int32_t> b = row_of(mesh, 1);
    // Two line points give four indices in a row: the start of the line, one side point for each
    // line point, then the end of the line.
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    // Both rows begin and end on the same nodes, which closes the band to a point at its two ends.
    EXPECT_EQ(a.front(), b.front());
    EXPECT_EQ(a.back(), b.back());
    const t_liste_vect3& nodes = mesh.GetNoeuds();
    expect_tape_point(nodes.Items(a[0]), {0, 0, 0});
    expect_tape_point(nodes.Items(a[3]), {1, 0, 0});
    // Tangent x normal points to -y: row A on that side, B on the other, half the width off.
    expect_tape_point(nodes.Items(a[1]), {0, -0.1f, 0});
    expect_tape_point(nodes.Items(a[2]), {1, -0.1f, 0});
    expect_tape_point(nodes.Items(b[1]), {0, 0.1f, 0});
    expect_tape_point(nodes.Items(b[2]), {1, 0.1f, 0});
    EXPECT_GT(mesh.Getfacettes().GetCount(), 0);

    EXPECT_EQ(mesh.Getcouleur().R, 0x99);
    EXPECT_EQ(mesh.Getcouleur().G, 0x66);
    EXPECT_EQ(mesh.Getcouleur().B, 0x33);
    EXPECT_EQ(mesh.GetcouleurAlpha(), 255);
    const t_coul4 ambient = mesh.GetCouleurAmbiante();
    // A colour byte is scaled to the range 0 to 1: 0x99 is 153, and 153 / 255 = 0.6. The 0.25 in
    // the fourth place is independent of the alpha of 255 above.
    EXPECT_FLOAT_EQ(ambient[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(ambient[3], 0.25f);
    EXPECT_EQ(mesh.GetCouleurDiffuse(), ambient);
    EXPECT_EQ(mesh.GetCouleurSpeculaire(), (t_coul4{0, 0, 0, 1}));
    EXPECT_EQ(mesh.GetCouleurEmission(), (t_coul4{0, 0, 0, 0}));
    EXPECT_EQ(mesh.GetcouleurSpec(), (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
}

TEST(TapeRibbon, BendKeptAfterThinningTakesCentralTangents) {
    t_ScriptStringSail script;
    script.f_tapeWidth = 0.2f;
    // The middle point of the straight first half goes; the corner stays.
    const auto tape = tape_along(script, {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    t_elt3d_complexe scene;
    tape->calculer_Maillage(scene, 0, false, {});
    auto& mesh = dynamic_cast<t_3dFilaire&>(*scene.Getelements().get_element(0));
    const std::vector<int32_t> a = row_of(mesh, 0);
    // Three of the four points survive the thinning, so a row holds 3 side points plus the 2
    // shared ends, 5 in total, and a[2] belongs to the corner.
    ASSERT_EQ(a.size(), 5u);
    // At the corner the tangent is (1, 1, 0): the side is along (1, -1, 0) / sqrt 2.
    const float d = 0.1f / std::sqrt(2.0f);
    // The neighbours of the corner left after thinning are (0, 0, 0) and (1, 1, 0), hence the
    // diagonal tangent. Half the width, 0.1, along the side direction gives d = 0.0707, so the
    // node sits at (1.0707, -0.0707, 0).
    expect_tape_point(mesh.GetNoeuds().Items(a[2]), {1 + d, -d, 0});
}

TEST(TapeRibbon, ExplodeOffsetFollowsTheLayerNumber) {
    // The factor is the number after the bar plus one, with blanks around it accepted: "T|2" gives
    // 3 and "T | 0 " gives 1. Without a bar, or with text that is no number, it is 0 and the tape
    // stays in place.
    const struct {
        const char* layer;
        float factor;
    } tapeLayerCases[] = {{"T|2", 3}, {"T | 0 ", 1}, {"T", 0}, {"T|x", 0}};
    for (const auto& c : tapeLayerCases) {
        t_ScriptStringSail script;
        script.f_tapeLayerID = c.layer;
        const auto tape = tape_along(script, {{0, 0, 0}, {1, 0, 0}});
        t_elt3d_complexe scene;
        tape->calculer_Maillage(scene, 0, true, {0, 0, 0.5f});
        auto& mesh = dynamic_cast<t_3dFilaire&>(*scene.Getelements().get_element(0));
        // Node 0 is the start of the line at the origin, so its position is the offset itself: for
        // "T|2", 0.5 x 3 = 1.5 in z.
        expect_tape_point(mesh.GetNoeuds().Items(0), {0, 0, 0.5f * c.factor});
        // Without the explode flag the vector is ignored.
        t_elt3d_complexe plain;
        tape->calculer_Maillage(plain, 0, false, {0, 0, 0.5f});
        expect_tape_point(
            dynamic_cast<t_3dFilaire&>(*plain.Getelements().get_element(0)).GetNoeuds().Items(0), {0, 0, 0});
    }
}

// A tape whose script is not visible in 3D adds no element at all, rather than an empty one. The
// lines differ in y, so finding y = 2 at element 1 shows that the third tape follows the first
// directly.
TEST(TapeRibbon, HiddenScriptAndListOrder) {
    t_ScriptStringSail shown;
    t_ScriptStringSail hidden;
    hidden.f_scriptVisible3D = false;
    t_liste_tape tapes;
    tapes.ajouter(tape_along(shown, {{0, 0, 0}, {1, 0, 0}}));
    tapes.ajouter(tape_along(hidden, {{0, 1, 0}, {1, 1, 0}}));
    tapes.ajouter(tape_along(shown, {{0, 2, 0}, {1, 2, 0}}));
    t_elt3d_complexe scene;
    tapes.calculer_Maillage(scene, 0, false, {});
    ASSERT_EQ(scene.Getelements().GetCount(), 2);
    expect_tape_point(dynamic_cast<t_3dFilaire&>(*scene.Getelements().get_element(1)).GetNoeuds().Items(0),
                      {0, 2, 0});
}

TEST(TapeMark, StringsPlanGetsOneRowNumberedAlongTheLine) {
    t_ScriptStringSail script;
    script.f_tapeWidth = 0.03f;
    script.f_FiberColor = 0x000000ff;
    auto tape = tape_along(script, {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
    tape->f_idPass = 4;
    tape->f_idSection = 2;
    t_3dAdevelopper a;
    t_liste_3dAdevelopper meshes;
    meshes.ajouter(&a);

    // Given 2, the call must leave neither a row nor stray nodes behind; the same call with 3 then
    // starts from empty lists.
    tape->Ajouter_points_marquage(meshes, false, 2, "Tapes", {});
    EXPECT_EQ(a.Getmailles_internes().GetCount(), 0);
    EXPECT_EQ(a.Getnoeuds_internes().GetCount(), 0);

    tape->Ajouter_points_marquage(meshes, false, 3, "Tapes", {});
    ASSERT_EQ(a.Getmailles_internes().GetCount(), 1);
    const t_liste_Infopoint& row = *a.Getmailles_internes().GetMaille(0);
    // The straight middle point is kept here, unlike in the ribbon mesh, where such points are
    // thinned out.
    ASSERT_EQ(row.GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const t_infoPoint p = row.Items(i);
        // numero is the rank along the line and also the index into Getnoeuds_internes(). The two
        // agree because the node list was empty before this row.
        EXPECT_EQ(p.numero, i);
        EXPECT_EQ(p.tipePt, 3);
        EXPECT_EQ(p.modePt, 0);
        // Both gaps equal f_idPass, set to 4 above, held as a float.
        EXPECT_EQ(p.ecartFibreAv, 4.0f);
        EXPECT_EQ(p.ecartFibreAp, 4.0f);
        EXPECT_EQ(p.isPtMailleCouture, 1);
        expect_tape_point(a.Getnoeuds_internes().Items(p.numero),
                          tape->GetPolyPointsLigneCentrale().Items(i));
    }
    // These lists run parallel to the internal rows: entry 0 of each describes row 0, so adding a
    // row must extend them together.
    EXPECT_EQ(a.GetIdent_Mailles_internes()[0], "Tapes");
    EXPECT_FLOAT_EQ(a.Getwidth_mailles_internes().Items(0), 0.03f);
    EXPECT_FLOAT_EQ(a.Getprolonge_mailles_internes().Items(0), 0.0f);
    EXPECT_EQ(a.Getcouleur_mailles_internes().Items(0).R, 255);
    EXPECT_EQ(a.GetidSection_mailles_internes().Items(0), 2);
    EXPECT_EQ(a.GetFiltrePanneauPourAjoutMarquage_mailles_internes()[0], "");
}

TEST(TapeList, OwningListHandsBackAndGatheringListFreesNothing) {
    t_ScriptStringSail script;
    t_liste_tape owner;
    for (int32_t i = 0; i < 3; ++i) {
        owner.ajouter(tape_along(script, {{0, 0, 0}, {1, 0, 0}}));
        // The pass number serves as a label here, so that a tape can be recognised after its index
        // has changed.
        owner.get_tape(i)->f_idPass = i;
    }
    {
        // The inner scope makes the gathering list go away before the owner is read again, so its
        // destructor is tested along with vider().
        t_liste_tape group(t_liste_tape::Ownership::Gathers);
        group.ajouter(owner.get_tape(2));
        group.ajouter(owner.get_tape(0));
        // The search compares tapes by address and gives the position in this list, not in the
        // owner; -1 means absent.
        EXPECT_EQ(group.IndexOf(owner.get_tape(0)), 1);
        EXPECT_EQ(group.IndexOf(owner.get_tape(1)), -1);
        // A gathering list has no ownership to hand over, so it returns null where the owning list
        // returns the tape.
        EXPECT_EQ(group.SupprimerTapeSansDetuire(0), nullptr);
        group.vider(); // the tapes stay the owner's
    }
    EXPECT_EQ(owner.get_tape(2)->f_idPass, 2);

    // Taking out index 1 closes the gap: the tape labelled 2 moves from index 2 to 1, and index 2
    // is then out of range.
    std::unique_ptr<t_tape> handed = owner.SupprimerTapeSansDetuire(1);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->f_idPass, 1);
    ASSERT_EQ(owner.GetCount(), 2);
    EXPECT_EQ(owner.get_tape(1)->f_idPass, 2);
    EXPECT_THROW(owner.get_tape(2), EListError);
    EXPECT_THROW(owner.SupprimerTape(-1), EListError);

    // The tapes labelled 0 and 2 remain, and they come back from the end of the list: 2, then 0.
    std::vector<std::unique_ptr<t_tape>> all = owner.viderSansDetruire();
    EXPECT_EQ(owner.GetCount(), 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->f_idPass, 2); // last first
}

TEST(TapeList, NewTapeHasItsInitialValues) {
    // The numbers start at -1, which keeps a tape that has no section or pass yet distinct from
    // one numbered 0.
    const t_tape tape;
    EXPECT_EQ(tape.GetSourceScript(), nullptr);
    EXPECT_EQ(tape.GetNormalePt1(), (t_vect3{0, 0, 1}));
    EXPECT_EQ(tape.GetNormalePt2(), (t_vect3{0, 0, 1}));
    EXPECT_EQ(tape.GetidSection(), -1);
    EXPECT_EQ(tape.GetidPass(), -1);
    EXPECT_EQ(tape.GettapeIsExtreme(), -1);
    EXPECT_TRUE(tape.GetPt1IniOnMould());
    EXPECT_TRUE(tape.GetPt2IniOnMould());
    EXPECT_EQ(tape.GetPolyPointsLigneCentrale().GetCount(), 0);
}

// A catalogue filled in code.
class FilledTapeCatalogue : public t_CatalogueTape {
public:
    void add(const std::string& p_reference, const std::string& p_name) {
        auto item = std::make_unique<t_itemCatalogueTape>();
        item->SetReference(p_reference);
        item->SetTapeName(p_name);
        // The catalogue takes the item over; the local pointer is empty after the move.
        AppendItem(std::move(item));
    }
};

TEST(TapeCatalogue, DisplayLinesAndIndexChecks) {
    FilledTapeCatalogue catalogue;
    catalogue.add("R12", "Carbon 20");
    catalogue.add("A7", "Aramid");
    EXPECT_EQ(catalogue.get_element(0)->RetourneLigneCombo(), "R12 > Carbon 20");
    // An index outside the catalogue gives null, where the tape list throws EListError. Removal
    // with such an index changes nothing, as the count of 2 shows.
    EXPECT_EQ(catalogue.get_element(-1), nullptr);
    EXPECT_EQ(catalogue.get_element(2), nullptr);
    catalogue.supprimer(-1);
    catalogue.supprimer(2);
    EXPECT_EQ(catalogue.GetCount(), 2);
    EXPECT_EQ(catalogue.GetListeTapeAffichage().GetCount(), 2);
    EXPECT_EQ(catalogue.GetListeTapeAffichage()[1], "A7 > Aramid");
    // The display list was already filled with two lines above. Appending to it would now give
    // three, so a count of 1 proves that it is rebuilt.
    catalogue.supprimer(0);
    // Refilled, not appended to.
    ASSERT_EQ(catalogue.GetListeTapeAffichage().GetCount(), 1);
    EXPECT_EQ(catalogue.ListeTapeAffichage()[0], "A7 > Aramid");
    catalogue.vider();
    EXPECT_EQ(catalogue.GetListeTapeAffichage().GetCount(), 0);
}

} // namespace
} // namespace tv
