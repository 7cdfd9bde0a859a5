/*
 * Checks how additional panels are placed on the seams of a sail, drawn, triangulated, laid as
 * marks on development meshes and driven by variables. PanelSail supplies a flat sail with three
 * plans, and its seam method puts elements on them to which attache and rectangle_on_curve then
 * refer by kind, index or curve id. Tests that draw or mark outlines hold the object from
 * straight_geodesics while they do so, so that ShootGeodesic answers with straight lines. The
 * triangulation fixture adds temporary folders, and one link in them decides whether the
 * triangulator can be found.
 */
#include "zones/additional_panels.h"

#include "zone_fixtures.h"

#include "support/flat_sails.h"
#include "support/recording_notifier.h"
#include "support/source_paths.h"
#include "support/temp_dir.h"
#include "support/test_sails.h"

#include "foundation/vect_math.h"
#include "platform/folders.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/variable_references.h"
#include "surface/delaunay_ext.h"
#include "surface/groupe_tissu.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::seam_between;

// The flat 4 x 8 sail from the tack (0, 0) to the peak (4, 8) on a plane mould, with a panels,
// a battens and a details plan whose root zones cover it, a temporary folder and material groups
// when a test gives them.
class PanelSail : public test::PlansSail {
public:
    PanelSail() {
        // The plans are made one by one before the sail is laid (a plan asks the sail for the
        // others while it is made), and their root zones are laid by hand.
        test::lay_flat(*this, 4, 8, &moule);
        for (t_plan_de_coupe* plan : {&panneaux, &lattes, &details})
            plan->f_arbre_zones = test::polygon_zone(plan, test::rectangle_outline(4, 8));
    }
    // Called here rather than left to the base destructor, because moule, dossier and groupes are
    // destroyed before that one runs.
    ~PanelSail() override { release(); }
    std::string GetTempFolder() const override { return dossier; }
    // Null until a test fills groupes, which stands for a sail without material groups.
    const t_listeGroupTissu* GetListeGroupeTissu() const override { return groupes.get(); }

    // A seam of kind p_kind across the plan's root zone on the line through p_a and p_b.
    t_couture& seam(t_plan_de_coupe& p_plan, t_vect3 p_a, t_vect3 p_b, t_TypeCouture p_kind,
                    const std::string& p_curveID = "") {
        t_arbre_zones& zone = *p_plan.Getarbre_zones();
        auto s = seam_between(zone, p_a, p_b);
        s->SetTypeCouture(p_kind);
        s->SetCurveID(p_curveID);
        // The reference is taken before the move: ownership passes to the zone's list while the
        // seam keeps its address, so the caller can compare it later with what a lookup finds.
        t_couture& r = *s;
        zone.f_coutures->ajouter(std::move(s));
        return r;
    }
    t_arbre_zones& zone() { return *panneaux.Getarbre_zones(); }

    test::FlatSailMould moule;
    // Member initialisers run in declaration order and before the constructor body, so the three
    // plans exist by the time lay_flat is called.
    t_plan_de_coupe& panneaux = add_plan(kPlanKindPanels);
    t_plan_de_coupe& lattes = add_plan(kPlanKindBattens);
    t_plan_de_coupe& details = add_plan(kPlanKindDetails);
    std::string dossier;
    std::unique_ptr<t_listeGroupTissu> groupes;
};

// Geodesics on the plane mould run straight, with the mould's normal.
test::ScopedZoneOperations straight_geodesics() {
    ZoneScriptOperations scripts;
    // Ignores the zone and the flags and answers with two points: from (1, 4, 0) along (1, 0, 0)
    // over 0.2 it gives (1, 4, 0) and (1.2, 4, 0).
    scripts.ShootGeodesic = [](t_arbre_zones&, t_vect3 p_start, t_vect3 p_direction, float p_length,
                               t_liste_vect3* p_normals, const t_polygone_3d*, bool, float,
                               ptr_triangleSurface) {
        auto line = std::make_unique<t_polygone_3d>();
        line->ajouter(p_start);
        line->ajouter(vect3_add_scaled(p_start, p_direction, p_length));
        // The normals are optional. When asked for, one is added per point of the line, so that
        // both lists stay parallel.
        if (p_normals != nullptr) {
            p_normals->ajouter({0, 0, 1});
            p_normals->ajouter({0, 0, 1});
        }
        return line;
    };
    // The caller has to keep the result in a named variable or a member; a discarded temporary
    // would be destroyed at the end of its statement, before the test has drawn anything.
    return test::ScopedZoneOperations({}, std::move(scripts));
}

// Fills the four fields that choose an element and a place on it; the sub-index, angle and offsets
// keep their defaults. The default position 0.5 is half way along the element.
t_additionalPanelAttachmentInfo attache(int32_t p_kind, int32_t p_index, float p_pos = 0.5f,
                                        const std::string& p_curveID = "") {
    t_additionalPanelAttachmentInfo a;
    a.f_AttachToType = p_kind;
    a.f_AttachToIndex = p_index;
    a.f_AttachToRelativePos = p_pos;
    a.f_AttachToCurveID = p_curveID;
    return a;
}

// A 0.4 x 0.2 rectangle on the seam "C" of the panels plan, p_placed copies placed and one not.
std::unique_ptr<t_additionalPanel> rectangle_on_curve(int32_t p_placed) {
    auto p = t_additionalPanel::create();
    p->f_ident = "R";
    // Shape and sizes come before GeneratePoly, which builds the outline from them. The result is
    // a closed outline of five points.
    p->f_shapeType = kShapeRectangle;
    p->f_sizeX = 0.4f;
    p->f_sizeY = 0.2f;
    p->GeneratePoly();
    // The quantity has to be set before the adjustment, which sizes the attachment list from it.
    // The loop then fills all entries but the last, which stays at type -1, unplaced.
    p->f_Qty = p_placed + 1;
    p->AdjustListeAttachmentInfoWithQtyParameter();
    // Copies sit 0.2 apart in relative position: with p_placed = 2 they are at 0.3 and 0.5, and
    // the third entry stays unplaced.
    for (int32_t i = 0; i < p_placed; ++i)
        *p->f_listeAttachmentInfo->get_element(i) = attache(kAttachCurve, 0, 0.3f + 0.2f * float(i), "C");
    return p;
}

// An index counts the seams of the wanted kind in their plan, passing over the others. Batten 1 is
// the full batten, since plain and full battens share one count and the slide before them is left
// out; reef 0 is the second details seam, after a tell-tale.
TEST(AdditionalPanelPlacement, ElementsAreCountedPerKind) {
    PanelSail s;
    t_couture& slide = s.seam(s.lattes, {4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Slide);
    s.seam(s.lattes, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Batten);
    t_couture& full = s.seam(s.lattes, {4, 3, 0}, {0, 3, 0}, t_TypeCouture::H_FullBatten);
    s.seam(s.details, {4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Penon);
    t_couture& reef = s.seam(s.details, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Ris);
    t_couture& penon = s.seam(s.details, {4, 3, 0}, {0, 3, 0}, t_TypeCouture::H_Penon);
    // Stored with blanks and mixed case, yet "LUFF1" has to find it. The next seam has a blank id,
    // so that a blank request has something it could wrongly match.
    t_couture& courbe = s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, " Luff1 ");
    s.seam(s.panneaux, {4, 5, 0}, {0, 5, 0}, t_TypeCouture::H_Null, "  ");

    struct Cas {
        t_additionalPanelAttachmentInfo a;
        // Null means that the lookup has to fail.
        t_couture* attendu;
    };
    const std::vector<Cas> cas = {
        {attache(kAttachBatten, 1), &full},
        {attache(kAttachSlide, 0), &slide},
        {attache(kAttachSlide, 1), nullptr},
        {attache(kAttachReef, 0), &reef},
        {attache(kAttachReefEyelet, 0), &reef},
        {attache(kAttachTellTale, 1), &penon},
        {attache(kAttachCurve, 0, 0.5f, "LUFF1"), &courbe},
        {attache(kAttachCurve, 0, 0.5f, "  "), nullptr},
        {attache(kAttachCurve, 0, 0.5f, ""), nullptr},
        {attache(kAttachCurve, 0, 0.5f, "Leech"), nullptr},
        {attache(6, 0), nullptr},
        {attache(-1, 0), nullptr},
    };
    const t_additionalPanel p;
    for (size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts on a real seam, so a failed lookup passes only if it resets the output to null.
        t_couture* trouve = &slide;
        EXPECT_EQ(p.FindAttachToElem(&s.zone(), cas[i].a, trouve), cas[i].attendu != nullptr);
        EXPECT_EQ(trouve, cas[i].attendu);
    }
    // A sail without a battens plan has no battens.
    s.remove_plan(kPlanKindBattens);
    // Index 0 named the plain batten while the plan was there, so the failure comes from the
    // missing plan and not from the index.
    t_couture* trouve = nullptr;
    EXPECT_FALSE(p.FindAttachToElem(&s.zone(), attache(kAttachBatten, 0), trouve));
}

// A curve id is searched in the whole tree below the given zone: in a branch, in a layer and on
// the seam that cuts the zone. Each request differs in case from the stored id.
TEST(AdditionalPanelPlacement, CurvesAreFoundThroughBranchesAndLayers) {
    PanelSail s;
    t_arbre_zones& racine = s.zone();
    // The cut has to come first, as it makes the branches and the daughter seam used below.
    racine.Couper_Zone(test::seam_across(racine, 0.0f), 0.0f, true);
    t_arbre_zones* layer = racine.CreateNewLayer(true).Get();
    auto dansB = seam_between(*racine.Getbranche_b(), {4, 6, 0}, {0, 6, 0});
    dansB->SetCurveID("b");
    // Kept before the move empties dansB; the seam itself stays where it is.
    t_couture* attenduB = dansB.get();
    racine.Getbranche_b()->f_coutures->ajouter(std::move(dansB));
    auto dansLayer = seam_between(*layer, {4, 5, 0}, {0, 5, 0});
    dansLayer->SetCurveID("L");
    t_couture* attenduLayer = dansLayer.get();
    layer->f_coutures->ajouter(std::move(dansLayer));
    racine.Getcouture_fille()->SetCurveID("Fille");
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "B"), attenduB);
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "l"), attenduLayer);
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "fille"), racine.Getcouture_fille());
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "none"), nullptr);
}

// The frame has its origin on the element, u along it, v across and n as the normal. The seam is
// horizontal at y = 4, which fixes the height of the point and the axis of u.
TEST(AdditionalPanelPlacement, TheFrameRunsAlongTheElement) {
    PanelSail s;
    s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    s.seam(s.details, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Ris);
    const t_additionalPanel p;
    // The point starts off the seam, so the check on its height cannot pass unless the call writes
    // it.
    t_vect3 pt{9, 9, 9}, u{}, v{}, n{};
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachCurve, 0, 0.25f, "C"), pt, u, v, n));
    EXPECT_NEAR(pt[1], 4.0f, 1e-3);
    // The absolute value accepts either direction along the seam.
    EXPECT_NEAR(std::fabs(u[0]), 1.0f, 1e-4);
    EXPECT_NEAR(vect3_length(v), 1.0f, 1e-4);
    EXPECT_NEAR(vect3_dot(u, n), 0.0f, 1e-4);
    // The triple product tells a right-handed frame from a mirrored one: with u = (1, 0, 0) and n
    // = (0, 0, 1), v = (0, 1, 0) gives 1 and v = (0, -1, 0) gives -1.
    EXPECT_GT(vect3_dot(vect3_cross(u, v), n), 0.0f);
    // Past the eyelets the relative position places the copy.
    t_vect3 ptReef{}, ptEyelet{};
    t_additionalPanelAttachmentInfo eyelet = attache(kAttachReefEyelet, 0, 0.25f);
    // Sub-index 50 lies beyond the reef's eyelets, so the position 0.25 is used and the point has
    // to equal that of the plain reef attachment.
    eyelet.f_AttachToSubIndex = 50;
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachReef, 0, 0.25f), ptReef, u, v, n));
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), eyelet, ptEyelet, u, v, n));
    EXPECT_EQ(ptReef, ptEyelet);
    // Nothing found leaves the outputs.
    t_vect3 garde{7, 7, 7};
    EXPECT_FALSE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachCurve, 0, 0.5f, "X"), garde, u, v, n));
    EXPECT_EQ(garde, (t_vect3{7, 7, 7}));
}

TEST(AdditionalPanelDisplay, OneElementPerPlacedCopy) {
    const auto ops = straight_geodesics();
    PanelSail s;
    s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    // Quantity 3 with two entries placed: the unplaced copy adds no element, hence the count of 2.
    auto p = rectangle_on_curve(2);
    t_elt3d_complexe composite;
    p->calculer_maillage(composite, &s.zone());
    ASSERT_EQ(composite.Getelements().GetCount(), 2);
    auto* e = dynamic_cast<t_3dFilaire*>(composite.Getelements().get_element(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Getidentificateur(), "addPanel_R");
    // The five nodes are the closed outline and the single polyline joins them; facets would come
    // from a triangulation, which this sail has no folder for.
    EXPECT_EQ(e->GetNoeuds().GetCount(), 5);
    EXPECT_EQ(e->GetMailles().GetCount(), 1);
    EXPECT_EQ(e->Getfacettes().GetCount(), 0);
    EXPECT_EQ(e->Getcouleur().R, 0);
    // Without a usable folder the cache is left as it was.
    EXPECT_FALSE(p->f_delaunay_ok);

    // Too few points or too small: nothing.
    for (int32_t cas = 0; cas < 2; ++cas) {
        auto q = rectangle_on_curve(1);
        // Case 0 takes three of the five points away and leaves two. Case 1 changes the size after
        // the outline was generated, so its five points are still there and the size field alone
        // makes the difference.
        if (cas == 0)
            q->f_polyContour->supprimer_element(0), q->f_polyContour->supprimer_element(0),
                q->f_polyContour->supprimer_element(0);
        else
            q->f_sizeY = 1e-6f;
        t_elt3d_complexe vide;
        q->calculer_maillage(vide, &s.zone());
        EXPECT_EQ(vide.Getelements().GetCount(), 0);
    }

    // The material group gives the colour.
    s.groupes = std::make_unique<t_listeGroupTissu>();
    t_groupTissu g;
    g.nom = "Dacron";
    // Blue sits in bits 16 to 23, so 0x00FF0000 reads back as B = 255.
    g.couleur = 0x00FF0000; // blue
    s.groupes->Ajouter(g);
    // Differs in case from the group's name "Dacron", so the match has to ignore case.
    p->f_materialID = "DACRON";
    t_elt3d_complexe colore;
    p->calculer_maillage(colore, &s.zone());
    ASSERT_GT(colore.Getelements().GetCount(), 0);
    EXPECT_EQ(colore.Getelements().get_element(0)->Getcouleur().B, 255);
}

// Gives the sail a work folder and redirects the executable folder to an empty "bin". A test that
// wants a triangulation has to put the program there itself, before it calls calculer_maillage.
class AdditionalPanelTriangulation : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp.file("bin"));
        std::filesystem::create_directories(temp.file("work"));
        FolderOverrides overrides;
        overrides.executable = temp.file("bin");
        set_folder_overrides(overrides);
        s.dossier = temp.file("work");
        s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    }
    // The override outlives the fixture object, so it has to be cleared here or later tests would
    // look in a deleted folder. GoogleTest calls this even when an ASSERT has ended the test
    // early.
    void TearDown() override { clear_folder_overrides(); }

    // Members are destroyed in reverse order: the sail goes first, while its folder and the
    // replaced operations still exist.
    test::ScopedZoneOperations ops = straight_geodesics();
    test::TempDir temp;
    PanelSail s;
};

TEST_F(AdditionalPanelTriangulation, TheMeshFollowsTheOutlineNodes) {
    // Has to precede calculer_maillage, which looks for the program in the overridden folder.
    std::filesystem::create_symlink(TV_TRIANGULATOR_PROGRAM, temp.file("bin") + "/" + kTriangulatorProgram);
    auto p = rectangle_on_curve(1);
    t_elt3d_complexe composite;
    p->calculer_maillage(composite, &s.zone());
    ASSERT_TRUE(p->f_delaunay_ok);
    ASSERT_GT(p->f_delaunay_listeTriangles->GetCount(), 0);
    ASSERT_EQ(composite.Getelements().GetCount(), 1);
    auto* e = dynamic_cast<t_3dFilaire*>(composite.Getelements().get_element(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetNoeuds().GetCount(), 5 + p->f_delaunay_listeCoordNoeuds->GetCount());
    EXPECT_EQ(e->Getfacettes().GetCount(), p->f_delaunay_listeTriangles->GetCount());
    // The outline takes nodes 0 to 4 and the mesh nodes follow, so mesh node 0 becomes node 5. A
    // value below 5 would mean that a facet was written without this shift and points at the
    // outline.
    for (int32_t i = 0; i < e->Getfacettes().GetCount(); ++i)
        for (int32_t k : {1, 3, 5}) // a facet row holds normal and node by turns
            EXPECT_GE(e->Getfacettes().GET_valeur(i, k), 5);
}

// The "bin" folder stays empty here, so the triangulation fails; the panel still has to show its
// five outline nodes, without facets.
TEST_F(AdditionalPanelTriangulation, AMissingTriangulatorLeavesTheOutline) {
    test::RecordingNotifier notifier;
    auto p = rectangle_on_curve(1);
    t_elt3d_complexe composite;
    p->calculer_maillage(composite, &s.zone());
    EXPECT_FALSE(p->f_delaunay_ok);
    ASSERT_EQ(composite.Getelements().GetCount(), 1);
    auto* e = dynamic_cast<t_3dFilaire*>(composite.Getelements().get_element(0));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetNoeuds().GetCount(), 5);
    EXPECT_EQ(e->Getfacettes().GetCount(), 0);
}

TEST(AdditionalPanelMarks, OneInternalPolylinePerPlacedCopy) {
    const auto ops = straight_geodesics();
    PanelSail s;
    s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    auto p = rectangle_on_curve(1);
    // A mesh that holds an internal node already: the records name the nodes added after it.
    t_3dAdevelopper mesh;
    mesh.Ajouter_Noeud_interne({0, 0, 0}, {0, 0, 1}, 0);
    t_liste_3dAdevelopper liste;
    liste.ajouter(&mesh);
    p->Ajouter_points_marquage_contour(liste, &s.zone(), 0, 0, 0, t_coulRGB{}, false, true);
    // One node was there and the closed rectangle adds five.
    EXPECT_EQ(mesh.Getnoeuds_internes_count(), 6);
    ASSERT_EQ(mesh.Getmailles_internes().GetCount(), 1);
    const t_liste_Infopoint& ligne = *mesh.Getmailles_internes().GetMaille(0);
    ASSERT_EQ(ligne.GetCount(), 5);
    // The records run from 1 to 5. Numbers counted from the panel's own first point would run from
    // 0 to 4 and start the line on the older node.
    EXPECT_EQ(ligne.Items(0).numero, 1);
    EXPECT_EQ(ligne.Items(4).numero, 5);
    EXPECT_EQ(ligne.Items(4).tipePt, 3);
    EXPECT_EQ(mesh.GetIdent_Mailles_internes()[0], "AdditionalPanel");
    EXPECT_FLOAT_EQ(mesh.Getprolonge_mailles_internes().GET_valeur(0), -10.0f);

    p->f_PlotOutlineOnPanels = false;
    // A fresh mesh, so that a count of zero shows that the flag stops the nodes as well as the
    // line.
    t_3dAdevelopper sans;
    t_liste_3dAdevelopper listeSans;
    listeSans.ajouter(&sans);
    p->Ajouter_points_marquage_contour(listeSans, &s.zone(), 0, 0, 0, t_coulRGB{}, false, true);
    EXPECT_EQ(sans.Getnoeuds_internes_count(), 0);
}

// The zone lays the marks when the source is the patches plan and none when it is the panels plan,
// although the panel list is the same in both rounds.
TEST(AdditionalPanelMarks, TheZoneLaysThemForThePatchesSourceOnly) {
    const auto ops = straight_geodesics();
    PanelSail s;
    s.seam(s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    s.zone().f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    s.zone().f_AdditionalPanelList->ajouter(rectangle_on_curve(1));
    for (const int32_t source : {kPlanKindPatches, kPlanKindPanels}) {
        SCOPED_TRACE(source);
        t_3dAdevelopper mesh;
        t_liste_3dAdevelopper liste;
        liste.ajouter(&mesh);
        s.zone().Ajouter_points_marquage_additionalPanels(liste, false, source, kPlanKindPanels, false, true);
        EXPECT_EQ(mesh.Getmailles_internes().GetCount(), source == kPlanKindPatches ? 1 : 0);
        // Tracing the sail's contour afterwards must not lay the panels again, so the count stays
        // as it was.
        s.zone().Ajouter_trace_contour_voile(liste);
        EXPECT_EQ(mesh.Getmailles_internes().GetCount(), source == kPlanKindPatches ? 1 : 0);
    }
}

// The variable tables a panel registers into.
struct Tables {
    TStringList noms, textes, libelles;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes, formules, besoins;
    t_liste_liste_reels valeursUtilisees;
    t_liste_liste_Boolean dansFormule;

    // Adds one row to the four tables UpdateVariables reads. They are matched by row number, so
    // all four have to grow together.
    void donner(const std::string& p_nom, float p_valeur) {
        noms.Add(p_nom);
        valeurs.Ajouter(p_valeur);
        textes.Add("");
        besoins.ajouter(false);
    }
};

// Follows one panel's variables through registration, renaming and three updates. The order
// matters: the rename makes "Width" the name that the later value has to be given under.
TEST(AdditionalPanelVariables, LabelsAndUpdates) {
    t_additionalPanelList liste;
    liste.ajouter(t_additionalPanel::create());
    t_additionalPanel& p = *liste.get_element(0);
    p.f_ident = "logo";
    p.f_VariableSizeX = "W";
    p.f_VariableSizeY = "H";
    p.f_VariableQty = "N";
    p.f_listeAttachmentInfo->get_element(0)->f_VariableOffsetX = "OX";
    Tables t;
    liste.FillVariableList({t.noms, t.valeurs, t.textes, t.types, t.unites, t.grandes, t.formules,
                            &t.libelles, &t.valeursUtilisees, &t.dansFormule},
                           "Zone");
    // Labels are looked up by content, so their order and further labels do not matter. They are
    // built as prefix, ident and field, as in "Zone" + "logo" + "sizeX".
    std::vector<std::string> libelles;
    for (int i = 0; i < t.libelles.GetCount(); ++i)
        libelles.push_back(t.libelles[i]);
    for (const char* attendu :
         {"Zone_logo_sizeX", "Zone_logo_sizeY", "Zone_logo_qty", "Zone_logo_AttachToOffsetX"})
        EXPECT_NE(std::find(libelles.begin(), libelles.end(), attendu), libelles.end()) << attendu;

    liste.RenameVariable("W", "Width");
    EXPECT_EQ(p.f_VariableSizeX, "Width");

    // Nothing resolves: the outline is not generated.
    p.f_shapeType = kShapeRectangle;
    Tables vide;
    bool recalcul = false;
    liste.UpdateVariables(vide.noms, vide.valeurs, vide.textes, vide.besoins, recalcul, nullptr, nullptr);
    EXPECT_EQ(p.f_polyContour->GetCount(), 0);

    Tables valeurs;
    valeurs.donner("Width", 2.0f);
    valeurs.donner("H", 1.0f);
    // A fractional quantity gives a whole number of copies: 2.5 becomes 2, and the attachment list
    // grows from one entry to two while the first keeps its offset.
    valeurs.donner("N", 2.5f);
    valeurs.donner("OX", 0.01f);
    liste.UpdateVariables(valeurs.noms, valeurs.valeurs, valeurs.textes, valeurs.besoins, recalcul, nullptr,
                          nullptr);
    EXPECT_EQ(p.f_Qty, 2);
    EXPECT_EQ(p.f_listeAttachmentInfo->GetCount(), 2);
    EXPECT_FLOAT_EQ(p.f_listeAttachmentInfo->get_element(0)->f_AttachToOffsetX, 0.01f);
    EXPECT_FLOAT_EQ(p.f_sizeX, 2.0f);
    EXPECT_EQ(p.f_polyContour->GetCount(), 5);

    test::RecordingNotifier notifier;
    Tables beaucoup;
    // "N" is the one name given. Its value is cut to the cap, and the notifier, made just before,
    // has to hold a single log entry for this call.
    beaucoup.donner("N", 5000.0f);
    liste.UpdateVariables(beaucoup.noms, beaucoup.valeurs, beaucoup.textes, beaucoup.besoins, recalcul,
                          nullptr, nullptr);
    EXPECT_EQ(p.f_Qty, kMaxAdditionalPanelQty);
    EXPECT_EQ(notifier.logs.size(), 1u);
}

} // namespace
} // namespace tv
