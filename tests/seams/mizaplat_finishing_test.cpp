/*
 * Develops small rectangular panels into flat shapes and checks what is added or corrected around
 * their seams: seam points and marking, broadseam corrections, seam allowances, hems, grain,
 * take-ups and double overlaps. A test builds a mesh, sets its options and records, then moves it
 * into Develop, so everything must be set on the mesh before that call. Corrections are judged
 * against a second, uncorrected development of the same panel, compared point by point through the
 * outline indices that PointBas and PointHaut give for a column. Drawn lines are read back with
 * Runs, by the name of their trace.
 */
#include "seams/mizaplat.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "rectangle_panels.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::AddSeamInfos;
using test::Develop;
using test::kColonnes;
using test::NoeudBas;
using test::NoeudHaut;
using test::PointBas;
using test::PointHaut;
using test::RectanglePanels;
using test::Runs;
using test::SeamInfo;

// Arguments go lower seam first, then upper, each as first end, second end and middle, so that an
// expected set can be compared in one expression.
t_indice_points_coutures Points(int32_t bas1, int32_t bas2, int32_t basMid, int32_t haut1, int32_t haut2,
                                int32_t hautMid) {
    t_indice_points_coutures p;
    p.point1_bas = bas1;
    p.point2_bas = bas2;
    p.pointmid_bas = basMid;
    p.point1_haut = haut1;
    p.point2_haut = haut2;
    p.pointmid_haut = hautMid;
    return p;
}

// ---- seam points and marking --------------------------------------------------------------

TEST(FlatteningSeamPoints, SeamsFoundOnTheOutlineAndMarked) {
    struct Case {
        int32_t panneaux;
        bool force;
        bool double_;
    };
    // A lone panel gets the second marking only when forced, while two panels get it unforced. The
    // seam points are the same in the three cases.
    for (const Case c : {Case{1, false, false}, Case{1, true, true}, Case{2, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.panneaux << " panels, forced " << c.force);
        auto mesh = RectanglePanels(c.panneaux);
        AddSeamInfos(*mesh, c.panneaux);
        auto job = Develop(std::move(mesh), c.force);
        for (int32_t k = 0; k < c.panneaux; ++k) {
            const t_ImageBase& shape = *job->get_element(k);
            EXPECT_EQ(shape.Getpoints_coutures(), Points(PointBas(0), PointBas(20), PointBas(10),
                                                         PointHaut(0), PointHaut(20), PointHaut(10)));
            EXPECT_TRUE(shape.GetMarquageOk());
            EXPECT_EQ(shape.GetMarquage2Ok(), c.double_);
            if (c.double_) {
                // With a double marking the first one moves to the lower seam and the second takes
                // the upper; a single marking uses the upper seam under the first marking's
                // fields.
                EXPECT_EQ(shape.GetindicePosMarquage(), PointBas(0));
                EXPECT_EQ(shape.GetindiceDirMarquage(), PointBas(20));
                EXPECT_EQ(shape.GetindicePosMarquage2(), PointHaut(0));
                EXPECT_EQ(shape.GetindiceDirMarquage2(), PointHaut(20));
            } else {
                // A lone panel is marked along its upper seam.
                EXPECT_EQ(shape.GetindicePosMarquage(), PointHaut(0));
                EXPECT_EQ(shape.GetindiceDirMarquage(), PointHaut(20));
            }
        }
    }
}

TEST(FlatteningSeamPoints, EndsNearTheSailsCornersMoveOntoThem) {
    // Seams from column 1 to 19: only the outer seams of the mesh, seam 1 of the first panel and
    // seam 2 of the last, reach out to the corners; a panel delimited by its seam points keeps
    // the nearest points.
    for (const int32_t delimitation : {0, 1}) {
        SCOPED_TRACE(delimitation);
        auto mesh = RectanglePanels(2);
        // Both panels get the same seam columns and the same delimitation, so differences between
        // their results come only from their place in the mesh.
        for (int32_t p = 0; p < 2; ++p) {
            mesh->Getinfo_coutures().set_element(p, SeamInfo(p, 1, 19));
            mesh->Getinfo_Panneaux_TypeDelimitationPanneau().ajouter(delimitation);
        }
        auto job = Develop(std::move(mesh));
        const t_ImageBase& first = *job->get_element(0);
        const t_ImageBase& last = *job->get_element(1);
        // Outline point 0 serves as the corner that the lower seam's first end is expected to
        // reach.
        const t_vect2 corner = first.get_pointXY(0);
        if (delimitation == 1) {
            EXPECT_EQ(first.Getpoints_coutures(), Points(PointBas(1), PointBas(19), PointBas(10),
                                                         PointHaut(1), PointHaut(19), PointHaut(10)));
        } else {
            // This end is compared by position and not by index, so any outline point lying on the
            // corner is accepted; the other three are compared by index.
            const t_indice_points_coutures p = first.Getpoints_coutures();
            EXPECT_LT(vect2_distance(first.get_pointXY(p.point1_bas), corner), 1e-6f);
            EXPECT_EQ(p.point2_bas, PointBas(20));
            EXPECT_EQ(p.point1_haut, PointHaut(1));
            EXPECT_EQ(p.point2_haut, PointHaut(19));
        }
        // In the last panel the roles swap: its lower seam is the one shared with the first panel
        // and keeps columns 1 and 19, while its upper seam is the outer one and moves to 0 and 20.
        const t_indice_points_coutures q = last.Getpoints_coutures();
        EXPECT_EQ(q.point1_bas, PointBas(1));
        EXPECT_EQ(q.point2_bas, PointBas(19));
        EXPECT_EQ(q.point1_haut, PointHaut(delimitation == 1 ? 1 : 0));
        EXPECT_EQ(q.point2_haut, PointHaut(delimitation == 1 ? 19 : 20));
    }
}

// ---- broadseam corrections ----------------------------------------------------------------

// A bump across both seams, deepest a third of the way along.
float Bosse(int32_t /*p*/, int32_t i, bool haut) {
    // The factor 6.75 scales the peak of s(1-s)^2, which is 4/27 at s = 1/3, to 1, so the bump
    // reaches 0.1. With 21 columns the nearest is column 7, s = 0.35, giving about 0.0998. Both
    // ends give 0, so the corners stay put, and the two seams get opposite signs.
    const float s = static_cast<float>(i) / static_cast<float>(kColonnes - 1);
    return (haut ? 0.1f : -0.1f) * 6.75f * s * (1 - s) * (1 - s);
}

// The points are copied, so the result stays usable after the job that owns the shape is gone.
std::vector<t_vect2> Outline(const t_ImageBase& p_shape) {
    std::vector<t_vect2> points;
    for (int32_t i = 0; i < p_shape.GetCount(); ++i)
        points.push_back(p_shape.get_pointXY(i));
    return points;
}

// Columns of a row whose developed point differs from the plain development.
std::vector<int32_t> Moved(const std::vector<t_vect2>& p_plain, const t_ImageBase& p_shape, bool p_haut) {
    // Both developments must number their outline alike, since one index is used for the two. Use
    // it only where the correction moves points without adding any, not after a hem.
    std::vector<int32_t> moved;
    for (int32_t i = 0; i < kColonnes; ++i) {
        const int32_t id = p_haut ? PointHaut(i) : PointBas(i);
        if (vect2_distance(p_plain[static_cast<size_t>(id)], p_shape.get_pointXY(id)) > 1e-6f)
            moved.push_back(i);
    }
    return moved;
}

float DistanceToLine(t_vect2 p, t_vect2 a, t_vect2 b) {
    return std::fabs(vect2_signed_distance_to_line(p, a, b));
}

std::unique_ptr<t_3dAdevelopper> BumpedPanel() {
    auto mesh = RectanglePanels(1, Bosse);
    AddSeamInfos(*mesh, 1);
    return mesh;
}

TEST(FlatteningBroadseams, SmoothingMovesOneSideOfTheDraftOrBoth) {
    // The job is a temporary that lives until the end of this statement, long enough for Outline
    // to copy the points. The same bumped panel without options is the reference for what
    // smoothing moves.
    const std::vector<t_vect2> plain = Outline(*Develop(BumpedPanel())->get_element(0));
    auto smoothed = [](bool p_start, bool p_end) {
        auto mesh = BumpedPanel();
        // Only the lower seam is flagged.
        mesh->Getliste_type_couture_par_panneaux().ajouter({0, -1});
        mesh->SetSmoothBroadseamsStart(p_start);
        mesh->SetSmoothBroadseamsEnd(p_end);
        return Develop(std::move(mesh));
    };
    auto start = smoothed(true, false);
    auto end = smoothed(false, true);
    auto both = smoothed(true, true);
    const std::vector<int32_t> movedStart = Moved(plain, *start->get_element(0), false);
    const std::vector<int32_t> movedEnd = Moved(plain, *end->get_element(0), false);
    ASSERT_FALSE(movedStart.empty());
    ASSERT_FALSE(movedEnd.empty());
    // Columns come out in increasing order, so comparing the last one moved by the start side with
    // the first one moved by the end side proves the two stretches are apart.
    EXPECT_LT(movedStart.back(), movedEnd.front());
    // With both options the number of moved columns is the sum of the two, so neither side cancels
    // or widens the other.
    EXPECT_EQ(Moved(plain, *both->get_element(0), false).size(), movedStart.size() + movedEnd.size());
    // The loop runs over the addresses of the owning pointers, because these cannot be copied;
    // hence the double dereference below.
    for (const auto* job : {&start, &end, &both}) {
        EXPECT_TRUE(Moved(plain, *(*job)->get_element(0), true).empty());
        // The seam keeps its ends and stays near its bump.
        const t_ImageBase& shape = *(*job)->get_element(0);
        for (int32_t i = 0; i < kColonnes; ++i)
            EXPECT_LT(vect2_distance(plain[static_cast<size_t>(PointBas(i))], shape.get_pointXY(PointBas(i))),
                      0.05f);
    }
}

TEST(FlatteningBroadseams, NegativeBroadseamsStraightenTheFlaggedSide) {
    auto mesh = BumpedPanel();
    mesh->SetRemoveNegativeBroadseams(true);
    // Panel 0 holds a negative broadseam on its upper seam; its lower one is panel -1's.
    mesh->Getliste_pinces_negatives().ajouter(0);
    const std::vector<t_vect2> plain = Outline(*Develop(BumpedPanel())->get_element(0));
    auto job = Develop(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    // The line is drawn between the ends of the corrected seam itself, so the check is
    // straightness and does not depend on where the panel lies in the plane.
    const t_vect2 a = shape.get_pointXY(PointHaut(0));
    const t_vect2 b = shape.get_pointXY(PointHaut(kColonnes - 1));
    for (int32_t i = 0; i < kColonnes; ++i)
        EXPECT_LT(DistanceToLine(shape.get_pointXY(PointHaut(i)), a, b), 1e-5f) << i;
    EXPECT_TRUE(Moved(plain, shape, false).empty());
}

TEST(FlatteningBroadseams, RemovalPutsTheSeamOnTheLineBetweenItsCorners) {
    auto mesh = BumpedPanel();
    mesh->SetRemoveBroadseams(true);
    t_info_coutures info = SeamInfo(0);
    // Clearing this flag takes the upper seam out of the removal, which lets the last check demand
    // that its columns have not moved.
    info.Couture2IsCouture = false;
    mesh->Getinfo_coutures().set_element(0, info);
    const std::vector<t_vect2> plain = Outline(*Develop(BumpedPanel())->get_element(0));
    auto job = Develop(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    const std::vector<int32_t> moved = Moved(plain, shape, false);
    ASSERT_FALSE(moved.empty());
    // Columns 0 and 20 must not be among those moved: they define the line onto which the others
    // are brought.
    EXPECT_GT(moved.front(), 0);
    EXPECT_LT(moved.back(), kColonnes - 1);
    const t_vect2 a = shape.get_pointXY(PointBas(0));
    const t_vect2 b = shape.get_pointXY(PointBas(kColonnes - 1));
    for (int32_t i = 0; i < kColonnes; ++i)
        EXPECT_LT(DistanceToLine(shape.get_pointXY(PointBas(i)), a, b), 1e-5f) << i;
    EXPECT_TRUE(Moved(plain, shape, true).empty());
}

TEST(FlatteningBroadseams, WithoutSeamInfoTheCorrectionIsReportedAndSkipped) {
    // The seam information is left out on purpose, in the reference as in the tested mesh, so the
    // two developments differ only by the requested corrections.
    const std::vector<t_vect2> plain = Outline(*Develop(RectanglePanels(1, Bosse))->get_element(0));
    auto mesh = RectanglePanels(1, Bosse);
    mesh->SetSmoothBroadseamsStart(true);
    mesh->SetRemoveNegativeBroadseams(true);
    mesh->Getliste_pinces_negatives().ajouter(0);
    // The notifier is handed to no one and has to be alive while Develop runs for the messages to
    // be found in it.
    test::RecordingNotifier notifier;
    auto job = Develop(std::move(mesh));
    // Smoothing and the removal of negative broadseams each add a line, but the job delivers them
    // as a single message joined by a line break.
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Broadseam correction impossible\nBroadseam correction impossible"});
    EXPECT_EQ(Outline(*job->get_element(0)), plain);
}

// ---- seam allowances ----------------------------------------------------------------------

void AddOverlap(t_3dAdevelopper& p_mesh, bool p_pourZone) {
    // The overlap covers the whole upper edge, given by its start, middle and end nodes, and is
    // 0.05 wide. It is filed under list 0, the lone panel's.
    t_recouvrement r;
    r.indiceDebut = NoeudHaut(0, 0);
    r.indiceMilieu = NoeudHaut(0, 10);
    r.indiceFin = NoeudHaut(0, kColonnes - 1);
    r.Valeur = 0.05f;
    r.PourRecouCouturesZone = p_pourZone;
    auto liste = std::make_unique<t_liste_recouvrement>();
    liste->ajouter(r);
    p_mesh.Getliste_liste_recouvrement().set_liste(0, std::move(liste));
}

TEST(FlatteningOverlaps, SeamAllowanceAlongItsStretchWhenItsOptionIsSet) {
    struct Case {
        bool pourZone;
        bool pose;
        bool poseZone;
        bool laid;
    };
    // PourRecouCouturesZone selects which option governs the overlap: SetposeRecouvrement when
    // false, SetposeRecouvrementZone when true. The second and third cases set only the wrong
    // option, so nothing is drawn.
    for (const Case c : {Case{false, true, false, true}, Case{false, false, true, false},
                         Case{true, true, false, false}, Case{true, false, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.pourZone << c.pose << c.poseZone);
        auto mesh = RectanglePanels(1);
        AddSeamInfos(*mesh, 1);
        AddOverlap(*mesh, c.pourZone);
        mesh->SetposeRecouvrement(c.pose);
        mesh->SetposeRecouvrementZone(c.poseZone);
        auto job = Develop(std::move(mesh));
        const t_ImageBase& shape = *job->get_element(0);
        const auto runs = Runs(shape, "SeamAllowance");
        ASSERT_EQ(runs.size(), c.laid ? 1u : 0u);
        // The panel without an allowance has no run to measure, and runs[0] below would read past
        // the end.
        if (!c.laid)
            continue;
        const t_vect2 a = shape.get_pointXY(PointHaut(0));
        const t_vect2 b = shape.get_pointXY(PointHaut(kColonnes - 1));
        // The allowance runs parallel to the upper edge at its width, and its ends lie 2.0 apart,
        // the full length of that edge.
        for (const t_vect2 p : runs[0])
            EXPECT_NEAR(DistanceToLine(p, a, b), 0.05f, 1e-4f);
        EXPECT_NEAR(vect2_distance(runs[0].front(), runs[0].back()), 2.0f, 1e-3f);
    }
}

// ---- post-modifications -------------------------------------------------------------------

t_postModifPanneau TopRecord(int32_t p_action, int32_t p_panneau = 0) {
    // Describes a stretch over the whole upper edge of a panel by its nodes; tests overwrite
    // single nodes to make the record impossible to place. The first parameter, 0.03, is the width
    // that hems add.
    t_postModifPanneau pm;
    pm.vect2Debut = pm.vect2Mid = pm.vect2Fin = {-999, -999};
    pm.indiceNoeudDebut = NoeudHaut(p_panneau, 0);
    pm.indiceNoeudMid = NoeudHaut(p_panneau, 10);
    pm.indiceNoeudFin = NoeudHaut(p_panneau, kColonnes - 1);
    pm.action = p_action;
    pm.param1 = 0.03f;
    pm.param2 = 0.3f;
    return pm;
}

void SetRecords(t_3dAdevelopper& p_mesh, int32_t p_panneau,
                const std::vector<t_postModifPanneau>& p_records) {
    auto liste = std::make_unique<t_liste_postModifPanneau>();
    for (const t_postModifPanneau& pm : p_records)
        liste->set_element(liste->GetCount(), pm);
    // The list index is the panel number, so lower panels without records need an empty list
    // first. Index -1 adds an entry here; otherwise the count would not grow and the loop would
    // not end.
    while (p_mesh.Getliste_liste_PostModifPanneau().GetCount() < p_panneau)
        p_mesh.Getliste_liste_PostModifPanneau().set_element(-1,
                                                             std::make_unique<t_liste_postModifPanneau>());
    p_mesh.Getliste_liste_PostModifPanneau().set_element(p_panneau, std::move(liste));
}

TEST(FlatteningPostModifications, HemsAndOutlineTracesByAction) {
    struct Case {
        int32_t action;
        const char* trace;
        bool widened;
    };
    // Actions 0 and 4 both widen the panel, but only 0 leaves a trace; action 1 draws a line and
    // leaves the area alone.
    for (const Case c : {Case{0, "Hemming", true}, Case{4, "", true}, Case{1, "OutlineDrawing", false}}) {
        SCOPED_TRACE(c.action);
        auto mesh = RectanglePanels(1);
        AddSeamInfos(*mesh, 1);
        SetRecords(*mesh, 0, {TopRecord(c.action)});
        auto job = Develop(std::move(mesh));
        const t_ImageBase& shape = *job->get_element(0);
        // A hem 0.03 wide along an edge 2.0 long adds 0.06 to the area of 2.0.
        EXPECT_NEAR(shape.CalcSurface(), c.widened ? 2.06f : 2.0f, 2e-3f);
        EXPECT_EQ(Runs(shape, "Hemming").size(), c.action == 0 ? 1u : 0u);
        EXPECT_EQ(Runs(shape, "OutlineDrawing").size(), c.action == 1 ? 1u : 0u);
    }
}

TEST(FlatteningPostModifications, GrainKeepsItsDirectionThroughAHem) {
    auto mesh = RectanglePanels(1);
    AddSeamInfos(*mesh, 1);
    // Grain across the panel at column 5, from the second row to the first.
    mesh->Getinfo_indiceNoeudDroitFil().ajouter(NoeudBas(0, 5));
    mesh->Getinfo_indiceNoeudDroitFil().ajouter(NoeudHaut(0, 5));
    // The two nodes form one grain line, so there are two node types but a single category.
    mesh->Getinfo_typeNoeudDroitFil().ajouter(0);
    mesh->Getinfo_typeNoeudDroitFil().ajouter(0);
    mesh->Getinfo_categorieDroitFil().ajouter(0);
    SetRecords(*mesh, 0, {TopRecord(0)});
    auto job = Develop(std::move(mesh));
    const t_ImageBase& shape = *job->get_element(0);
    // The grain is read through the indices the shape holds after the hem, so this fails if they
    // still point at the places the nodes had before points were added.
    const t_vect2 grain =
        vect2_sub(shape.get_pointXY(shape.GetIdDroitFil1()), shape.get_pointXY(shape.GetIdDroitFil2()));
    // The hem added points; the seam corners followed them.
    const t_indice_points_coutures seam = shape.Getpoints_coutures();
    const t_vect2 across = vect2_sub(shape.get_pointXY(seam.point1_bas), shape.get_pointXY(seam.point2_bas));
    // The absolute dot product divided by both lengths is the cosine of the angle between grain
    // and lower seam; near 0 means perpendicular, whichever way either vector points.
    EXPECT_NEAR(std::fabs(vect2_dot(grain, across)) / (vect2_length(grain) * vect2_length(across)), 0.0f,
                1e-4f);
    // From the lower seam to the hemmed edge.
    EXPECT_NEAR(vect2_length(grain), 1.03f, 1e-4f);
}

TEST(FlatteningPostModifications, UnplacedRecordsOfAJobShareOneMessage) {
    auto mesh = RectanglePanels(2);
    AddSeamInfos(*mesh, 2);
    t_postModifPanneau start = TopRecord(1, 0);
    // Nodes 997 to 999 do not exist in this mesh. The first record misses only its start; the
    // second misses its start and its end.
    start.indiceNoeudDebut = 999;
    t_postModifPanneau ends = TopRecord(1, 1);
    ends.indiceNoeudDebut = 997;
    ends.indiceNoeudFin = 998;
    SetRecords(*mesh, 0, {start});
    SetRecords(*mesh, 1, {ends});
    test::RecordingNotifier notifier;
    Develop(std::move(mesh));
    const std::string first = "Dev. error - start=999 - mid=10 - end=20";
    const std::string second = "Dev. error - start=997 - mid=52 - end=998";
    // Each missing node yields a line quoting the whole record, so the second text appears twice.
    // Its mid of 52 is column 10 of panel 1, whose nodes start at 42. The three lines arrive as
    // one message.
    EXPECT_EQ(notifier.messages, std::vector<std::string>{first + "\n" + second + "\n" + second});
}

// ---- take-ups and double overlaps ---------------------------------------------------------

TEST(FlatteningTakeUps, PassOnlyWithTheSideTheirSignAsksFor) {
    // The two halves differ only in sign, while 0.5e-6 stands for a value too small to count: it
    // must give zeros whatever the flag and direction.
    for (const float value : {0.5f, -0.5f, 0.5e-6f}) {
        for (const bool flag : {false, true}) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(testing::Message() << value << " flag " << flag << " reversed " << reversed);
                auto mesh = RectanglePanels(1);
                // Swapping the first and last columns makes both seams run the other way along the
                // outline.
                t_info_coutures info = reversed ? SeamInfo(0, kColonnes - 1, 0) : SeamInfo(0);
                info.RecouADroiteCouture1 = info.RecouADroiteCouture2 = flag;
                info.TakeUpValueCouture1StartPt = info.TakeUpValueCouture1EndPt = value;
                info.TakeUpValueCouture2StartPt = info.TakeUpValueCouture2EndPt = value;
                info.TakeUpDistanceCouture1StartPt = info.TakeUpDistanceCouture1EndPt = 0.2f;
                info.TakeUpDistanceCouture2StartPt = info.TakeUpDistanceCouture2EndPt = 0.3f;
                info.RecouCouture1 = 0.01f;
                info.RecouCouture2 = 0.02f;
                mesh->Getinfo_coutures().set_element(0, info);
                auto job = Develop(std::move(mesh));
                const t_ImageBase& shape = *job->get_element(0);
                // The lower seam runs by increasing outline indices only reversed, the upper
                // one only as given.
                const bool sensBas = reversed;
                const bool sensHaut = !reversed;
                // A positive value passes when the flag equals the seam's direction, a negative
                // one when they differ. With 0.5, flag true and the seam as given, the lower seam
                // gives 0 and the upper one 0.5 with its distance of 0.3.
                auto passes = [value](bool p_flag, bool p_sens) {
                    return value > 0.1f ? p_flag == p_sens : value < -0.1f && p_flag != p_sens;
                };
                const bool bas = passes(flag, sensBas);
                const bool haut = passes(flag, sensHaut);
                EXPECT_EQ(shape.GetTakeUpValue_Bas_StartPt(), bas ? value : 0.0f);
                EXPECT_EQ(shape.GetTakeUpDistance_Bas_StartPt(), bas ? 0.2f : 0.0f);
                EXPECT_EQ(shape.GetTakeUpValue_Bas_EndPt(), bas ? value : 0.0f);
                EXPECT_EQ(shape.GetTakeUpDistance_Bas_EndPt(), bas ? 0.2f : 0.0f);
                EXPECT_EQ(shape.GetTakeUpValue_Haut_StartPt(), haut ? value : 0.0f);
                EXPECT_EQ(shape.GetTakeUpDistance_Haut_StartPt(), haut ? 0.3f : 0.0f);
                EXPECT_EQ(shape.GetTakeUpValue_Haut_EndPt(), haut ? value : 0.0f);
                EXPECT_EQ(shape.GetTakeUpDistance_Haut_EndPt(), haut ? 0.3f : 0.0f);
                // The initial overlaps reach the shape in every combination, including those where
                // the take-up itself is dropped.
                EXPECT_EQ(shape.GetTakeUpRecouIni_Bas(), 0.01f);
                EXPECT_EQ(shape.GetTakeUpRecouIni_Haut(), 0.02f);
            }
        }
    }
}

TEST(FlatteningTakeUps, DoubleOverlapsComeFromTheUpperSeamOnly) {
    auto develop = [](bool p_withInfo, bool p_upper) {
        auto mesh = RectanglePanels(1);
        if (p_withInfo) {
            t_info_coutures info = SeamInfo(0);
            // The lower seam carries 9 everywhere, a value that appears in no expected result, so
            // any leak from it shows.
            info.DoubleRecouCouture1 = info.DoubleRecou2Couture1 = true;
            info.DoubleRecouCouture1Longueur = info.DoubleRecou2Couture1Longueur = 9;
            info.DoubleRecouCouture1Largeur = info.DoubleRecou2Couture1Largeur = 9;
            info.DoubleRecouCouture2 = info.DoubleRecou2Couture2 = p_upper;
            info.DoubleRecouCouture2Longueur = 1;
            info.DoubleRecouCouture2Largeur = 2;
            info.DoubleRecou2Couture2Longueur = 3;
            info.DoubleRecou2Couture2Largeur = 4;
            info.TakeUpValueCouture1StartPt = 0.5f;
            info.TakeUpDistanceCouture1StartPt = 0.5f;
            mesh->Getinfo_coutures().set_element(0, info);
        }
        return Develop(std::move(mesh));
    };
    auto fields = [](const t_ImageBase& s) {
        return std::vector<float>{s.GetDoubleRecouLongueur(), s.GetDoubleRecouLargeur(),
                                  s.GetDoubleRecou2Longueur(), s.GetDoubleRecou2Largeur()};
    };
    EXPECT_EQ(fields(*develop(true, true)->get_element(0)), (std::vector<float>{1, 2, 3, 4}));
    // The lengths and widths of the upper seam are still 1 to 4 here; clearing its flags alone
    // must bring the four fields to 0.
    EXPECT_EQ(fields(*develop(true, false)->get_element(0)), (std::vector<float>{0, 0, 0, 0}));
    // The job is kept in a variable because shape refers into it over several statements.
    auto bare = develop(false, false);
    const t_ImageBase& shape = *bare->get_element(0);
    EXPECT_EQ(fields(shape), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(shape.GetTakeUpValue_Bas_StartPt(), 0.0f);
    EXPECT_EQ(shape.GetTakeUpRecouIni_Haut(), 0.0f);
}

} // namespace
} // namespace tv
