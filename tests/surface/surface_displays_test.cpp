/*
 * Checks a sail surface's display meshes, text exports and curvature displays against numbers
 * worked out in the tests themselves. Most tests build a cambered or flat sail through the shared
 * fixtures, set display properties on its surface, then ask for a display and cast its elements
 * back to wire meshes to count and compare nodes, polylines and facets. Displays are cached, so a
 * test that needs a new build first invalidates the surface or changes a property. The exports go
 * to a temporary directory and are split again on CR LF.
 */
#include "sail_surface_fixtures.h"

#include "support/analytic_patches.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/text_files.h"

#include "foundation/colours.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/surface_curvature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::cambered_spec;
using test::sail_with;
using test::SailWithSurface;
using test::SkeletonSpec;

// With no sections listed and none added, only the foot and the head shape the surface, so the
// sail stays in its plane and expected heights and curvatures are zero.
SkeletonSpec flat_spec() {
    SkeletonSpec spec;
    spec.ajoute = false;
    return spec;
}

// The cast to a reference throws std::bad_cast when the element is of another type, so a wrong
// element ends the test instead of being read as a mesh. The reference points into the display and
// is good only while that display keeps the element.
t_3dFilaire& mesh_of(t_elt3d_complexe& p_cplx, int32_t i) {
    return dynamic_cast<t_3dFilaire&>(*p_cplx.Getelements().get_element(i));
}

// The lines of a CR LF text; every line ends with CR LF.
std::vector<std::string> split_crlf(const std::string& p_text) {
    // "a\r\nb\r\n" gives {"a", "b"}: start goes 0, 3, 6 and stops at the size. An empty text gives
    // no line, and two CR LF in a row give an empty one, which the blank second header line of the
    // triangle file relies on.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < p_text.size()) {
        const size_t end = p_text.find("\r\n", start);
        if (end == std::string::npos) {
            // ADD_FAILURE marks the test failed but carries on, which a function returning a value
            // needs, since the ASSERT macros return nothing. The unfinished rest is kept as a line
            // so the caller still sees the text.
            ADD_FAILURE() << "line without CR LF";
            lines.push_back(p_text.substr(start));
            break;
        }
        lines.push_back(p_text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Alpha is compared too, so an opaque and a half-transparent colour of the same hue differ.
bool same_colour(t_coul4 a, t_coul4 b) {
    for (int k = 0; k < 4; ++k)
        if (std::fabs(a[k] - b[k]) > 1e-6f)
            return false;
    return true;
}

// ---- distributions ---------------------------------------------------------------------------

TEST(CoonsDisplays, DistributionsHaveTheirCountsAndFixedTails) {
    // The distributions need neither a definition nor a sail, so a bare surface is enough.
    t_surface_coons s;
    const t_liste_reels& V = s.GetrepartitionVerticale();
    const t_liste_reels& H = s.GetrepartitionHorizontale();
    const t_liste_reels& R = s.GetrepartitionHorizontaleReg();
    ASSERT_EQ(V.GetCount(), 41);
    ASSERT_EQ(H.GetCount(), 28);
    ASSERT_EQ(R.GetCount(), 101);
    // The runs are accumulated in floats: each step is the float difference of the last two.
    float v1 = 0.025f;
    // Seeds for entries 0 and 1. The first step gives 0.025 + (0.025 - 0) = 0.05. Multiplying
    // 0.025 by the index would round differently in the last bits and break the exact comparison
    // below.
    float v0 = 0.0f;
    for (int32_t i = 2; i < 40; ++i) {
        const float next = v1 + (v1 - v0);
        EXPECT_EQ(V.GET_valeur(i), next) << i;
        v0 = v1;
        v1 = next;
    }
    // The last entry is exactly 1, not the rounded end of the accumulated run, so the verticals
    // reach the edge.
    EXPECT_EQ(V.GET_valeur(40), 1.0f);
    // The steps double from the edge: 0.003125, 0.00625, 0.0125 and so on up to 0.1, which packs
    // the cuts close to the foot.
    const std::vector<float> head{0.0f, 0.003125f, 0.00625f, 0.0125f, 0.025f, 0.05f, 0.1f};
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(H.GET_valeur(static_cast<int32_t>(i)), head[i]);
    EXPECT_NEAR(H.GET_valeur(22), 0.9f, 1e-6f);
    // The same doubling mirrored at the head: 1 - 0.05, 1 - 0.025, 1 - 0.0125, 1 - 0.00625, then
    // 1. These are entries 23 to 27 of the 28.
    const std::vector<float> tail{0.95f, 0.975f, 0.9875f, 0.99375f, 1.0f};
    for (size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(H.GET_valeur(23 + static_cast<int32_t>(i)), tail[i]);
    for (int32_t i = 0; i <= 100; ++i)
        EXPECT_EQ(R.GET_valeur(i), static_cast<float>(i) / 100.0f);
}

// ---- the surface display ---------------------------------------------------------------------

TEST(CoonsDisplays, EachModeBuildsItsMeshesWithTheirMaterials) {
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    const t_coul4 mould{0.2f, 0.2f, 0.8f, 0.5f};
    // What one mode must give: its number of elements, and the ambient colour and presence of
    // facets of the first element.
    struct Case {
        int32_t mode;
        int32_t elements;
        t_coul4 ambient;
        bool facets;
    };
    // Mode 0 has to come before mode 7, because mode 7 is compared with the node count that mode 0
    // leaves in mould_nodes.
    const std::vector<Case> cases{{0, 1, mould, true},
                                  {1, 1, mould, false},
                                  {2, 2, {0.4f, 0.2f, 0.4f, 0.5f}, true},
                                  {3, 1, {0.2f, 0.2f, 0.2f, 1}, false},
                                  {4, 1, mould, false},
                                  {7, 1, mould, true}};
    int32_t mould_nodes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        s.SetSurfaceMode(c.mode);
        // Forces a new build under the mode just set, so the checks never look at the display of
        // the previous case.
        s.toutInvalider();
        t_elt3d_complexe* d = s.GetMaillage3D();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Getidentificateur(), "Surf");
        EXPECT_EQ(d->Getgenre(), "COONS_SURFACE");
        EXPECT_EQ(d->Getcouleur(), (t_coulRGB{255, 120, 255}));
        ASSERT_EQ(d->Getelements().GetCount(), c.elements);
        t_3dFilaire& fil = mesh_of(*d, 0);
        EXPECT_TRUE(same_colour(fil.GetCouleurAmbiante(), c.ambient));
        EXPECT_GT(fil.GetNoeuds().GetCount(), 0);
        EXPECT_EQ(fil.Getfacettes().GetCount() > 0, c.facets);
        if (c.mode == 0)
            mould_nodes = fil.GetNoeuds().GetCount();
        if (c.mode == 7) {
            EXPECT_EQ(fil.GetNoeuds().GetCount(), mould_nodes);
        }
        // Mode 2 lays an opaque white wire over its half-transparent patches, as a second element.
        if (c.mode == 2) {
            t_3dFilaire& wire = mesh_of(*d, 1);
            EXPECT_TRUE(same_colour(wire.GetCouleurAmbiante(), {1, 1, 1, 1}));
            EXPECT_FALSE(wire.GetUseTransparency());
        }
        if (c.mode == 4) {
            // One stored normal per vertical node, the node a third of it off the surface.
            EXPECT_GT(fil.GetNormales().GetCount(), 0);
            EXPECT_TRUE(fil.Getensemble_a_dessiner().Contains(DrawPart::DNORMALE));
        }
        // Asked again, the same display comes back.
        EXPECT_EQ(s.GetMaillage3D(), d);
    }
    // A projected surface shows the patches alone.
    s.SetSurfaceMode(2);
    // Mode 2 gave two elements in the table above, so a count of one afterwards shows that the
    // wire was left out.
    s.projeterMesh(nullptr);
    s.toutInvalider();
    EXPECT_EQ(s.GetMaillage3D()->Getelements().GetCount(), 1);
}

// The mesh stores its polylines as one list, first the lines across the sail and then the columns
// up it. Each line holds one node per column and each column one node per line, and the test finds
// the number of lines by subtracting the 43 columns.
TEST(CoonsDisplays, MouldMeshOfTheFlatSailLiesOnItsPlaneWithOneNodePerColumn) {
    auto sail = sail_with(flat_spec());
    t_surface_coons& s = sail->surface();
    std::unique_ptr<t_3dFilaire> fil = s.MaillageMoule();
    // Luff, 41 verticals, leech.
    const int32_t columns = 43;
    const t_Mat_entiers& lines = fil->GetMailles();
    ASSERT_GT(lines.GetCount(), columns);
    // The subtraction is meaningful only because the count was asserted larger than the columns.
    // With 32 lines, for example, the list holds 75 polylines and the mesh 2 * 31 * 42 = 2604
    // triangles.
    const int32_t nbLines = lines.GetCount() - columns;
    // First line, three intermediate lines, the cuts, the last line.
    EXPECT_GE(nbLines, 1 + 3 + 28 + 1 - 1);
    for (int32_t l = 0; l < nbLines; ++l)
        EXPECT_EQ(lines.GET_count(l), columns) << l;
    for (int32_t c = nbLines; c < lines.GetCount(); ++c)
        EXPECT_EQ(lines.GET_count(c), nbLines);
    for (const t_vect3& P : fil->GetNoeuds().Elements())
        EXPECT_NEAR(P[2], 0.0f, 1e-5f);
    // Two triangles between each pair of lines and columns.
    EXPECT_EQ(fil->Getfacettes().GetCount(), 2 * (nbLines - 1) * (columns - 1));
    // The lines climb from the foot to the head.
    EXPECT_NEAR(fil->GetNoeuds().Items(0)[1], 0.0f, 1e-5f);
    // The last node belongs to the last line, at the head of the 12 high sail.
    EXPECT_NEAR(fil->GetNoeuds().dernier()[1], 12.0f, 1e-4f);
}

// ---- verticals --------------------------------------------------------------------------------

TEST(CoonsDisplays, VerticalsAreNilWithoutDistributionAndAmplifiedDepthOtherwise) {
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    // Before any distribution is set there is nothing to place verticals at, so the display is
    // null and callers must test for it.
    EXPECT_EQ(s.get_maillageVerticales(), nullptr);

    t_liste_reels repartition;
    repartition.Ajouter(0.5f);
    int32_t search = 0;
    t_liste_vect3 normales;
    // The reference vertical, computed directly at the same position 0.5 that the distribution
    // holds. The displays below are compared with it point by point.
    const std::unique_ptr<t_polygone_3d> vertical = s.calculerUneVerticale(150, 0.5f, search, &normales);
    const t_vect3 A = vertical->premier();
    const t_vect3 B = vertical->dernier();

    // Amplitude 1 is the neutral value: the points must equal the computed vertical exactly, with
    // no tolerance.
    s.SetProprietesVerticales(&repartition, 1.0f, false);
    t_elt3d_complexe* plain = s.get_maillageVerticales();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Getcouleur(), (t_coulRGB{255, 255, 255}));
    const t_liste_vect3 flat = mesh_of(*plain, 0).GetNoeuds();
    ASSERT_EQ(flat.GetCount(), vertical->GetCount());
    for (int32_t i = 0; i < flat.GetCount(); ++i)
        EXPECT_EQ(flat.Items(i), vertical->Items(i));

    // Amplitude 2: every point moves along its normal by its own distance from the chord.
    s.SetProprietesVerticales(&repartition, 2.0f, false);
    const t_liste_vect3& deep = mesh_of(*s.get_maillageVerticales(), 0).GetNoeuds();
    ASSERT_EQ(deep.GetCount(), vertical->GetCount());
    // Guards against an empty success: on a flat vertical every distance would be 0 and the
    // comparison would hold whatever the amplitude did.
    bool moved = false;
    for (int32_t i = 0; i < deep.GetCount(); ++i) {
        const float d = vect3_distance_to_line(vertical->Items(i), A, B);
        EXPECT_NEAR(vect3_distance(deep.Items(i), vertical->Items(i)), d, 1e-4f) << i;
        moved = moved || d > 0.1f;
    }
    EXPECT_TRUE(moved);

    // With volume: 102 points per vertical, facets between two verticals.
    repartition.Ajouter(0.7f);
    // The second position was appended to the same list, and the properties are set again so that
    // the display is built for both verticals.
    s.SetProprietesVerticales(&repartition, 1.0f, true);
    t_3dFilaire& volume = mesh_of(*s.get_maillageVerticales(), 0);
    ASSERT_EQ(volume.GetMailles().GetCount(), 2);
    // With volume the count is fixed at 102, whatever number of points the plain vertical has.
    EXPECT_EQ(volume.GetMailles().GET_count(0), 102);
    EXPECT_EQ(volume.GetMailles().GET_count(1), 102);
    EXPECT_GT(volume.Getfacettes().GetCount(), 0);
}

// ---- skeleton display and invalidation -----------------------------------------------------------

TEST(CoonsDisplays, SkeletonDisplayHoldsTheOutlineAndEveryProfileAndIsDroppedOnRebuild) {
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    t_elt3d_complexe* sk = s.GetMaillage_skelette();
    t_3dFilaire& fil = mesh_of(*sk, 0);
    // The outline comes first, then one polyline per horizontal profile. A precision of 150
    // intervals makes 151 points for each profile.
    ASSERT_EQ(fil.GetMailles().GetCount(), 1 + sail->definition().nbProfile_horizontaux());
    EXPECT_EQ(fil.GetMailles().GET_count(0), s.GetContour3D()->GetCount());
    EXPECT_EQ(fil.GetMailles().GET_count(1), sail->definition().f_precisionContour3d + 1);
    EXPECT_TRUE(s.f_skelette_is_Ok);
    s.toutInvalider();
    // Asking for the outline starts the rebuild after the invalidation. Both display flags must
    // then be down, so that no mesh of the former surface is handed out, and the next request
    // builds the skeleton display again.
    s.GetContour3D();
    EXPECT_FALSE(s.f_skelette_is_Ok);
    EXPECT_FALSE(s.f_maillage3D_is_Ok);
    EXPECT_NE(s.GetMaillage_skelette(), nullptr);
}

// ---- exports ----------------------------------------------------------------------------------

TEST(CoonsExports, TriangleFileRowsRepeatMissingNodesAndCountNodesAndTriangles) {
    test::TempDir dir;
    t_3dFilaire mesh;
    for (int32_t i = 0; i < 100; ++i)
        mesh.Allouer_Noeud({static_cast<float>(i) * 0.5f, -1.25f, 1.0f / 3.0f});
    // A facet row holds (normal, node) pairs, so the nodes sit at places 1, 3 and 5. The modulo
    // keeps the largest node at 97 + 2 = 99, the last of the 100 allocated.
    for (int32_t i = 0; i < 148; ++i) {
        const int32_t row[6] = {0, i % 98, 0, i % 98 + 1, 0, i % 98 + 2};
        mesh.Allouer_facette(row);
    }
    // A facet with two nodes only, 4 and 7. The file counts nodes from 1 and repeats the last one
    // to fill the triangle: "5 8 8".
    const int32_t two[4] = {0, 4, 0, 7};
    mesh.Allouer_facette(two);
    // A facet without nodes still gets a row, "0 0 0", and still counts in E, giving 148 + 2 =
    // 150.
    mesh.Allouer_facette(std::span<const int32_t>{});
    const std::string path = dir.path() + "/mesh.dat";
    EcrireMaillageTecplot(mesh, path);
    const std::string text = test::read_text(path);
    const std::vector<std::string> lines = split_crlf(text);
    // Four header lines, then the nodes from index 4 and the facets from index 104. The two
    // irregular facets are thus at 104 + 148 = 252 and at 253.
    ASSERT_EQ(lines.size(), 4u + 100u + 150u);
    EXPECT_EQ(lines[0], "TITLE = Mould Mesh");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "VARIABLES = \"X\", \"Y\", \"Z\"");
    EXPECT_EQ(lines[3], "ZONE T= Mould, F=FEPOINT, N= 100, E= 150, ET=TRIANGLE");
    EXPECT_EQ(lines[5], "0.500000 -1.250000 0.333333");
    EXPECT_EQ(lines[104], "1 2 3 ");
    EXPECT_EQ(lines[252], "5 8 8 ");
    EXPECT_EQ(lines[253], "0 0 0 ");
}

TEST(CoonsExports, PointFileHasOneTabSeparatedLinePerMeshNode) {
    test::TempDir dir;
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    const std::string path = dir.path() + "/points.txt";
    s.ExportSurfaceTriangle(path);
    const std::vector<std::string> lines = split_crlf(test::read_text(path));
    // Counted after the export, because the export sets the sampling counts on which the patches'
    // triangles depend.
    int32_t triangles = 0;
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i)
        triangles += s.GetPatch(i)->GetNbTriangles();
    // Every triangle writes its three vertices, so a vertex shared by neighbouring triangles
    // appears once for each of them.
    ASSERT_EQ(static_cast<int32_t>(lines.size()), 3 * triangles);
    const t_vect3 first = *s.GetPatch(0)->f_triangles[0].vertex[0];
    const std::string expected = format_fixed_width(first[0], 10, 0) + "\t" +
                                 format_fixed_width(first[1], 10, 0) + "\t" +
                                 format_fixed_width(first[2], 10, 0);
    EXPECT_EQ(lines[0], expected);
    // Two tabs mean three columns. The first line alone was compared by value.
    for (const std::string& l : lines)
        ASSERT_EQ(std::count(l.begin(), l.end(), '\t'), 2) << l;
}

// ---- curvature ---------------------------------------------------------------------------------

TEST(Curvature, FlatSailHasNoGaussianCurvatureAndPointCrosses) {
    auto sail = sail_with(flat_spec());
    t_surface_coons& s = sail->surface();
    t_elt3d_complexe* gauss = s.GetmaillageCourburesGauss();
    EXPECT_EQ(gauss->Getidentificateur(), "SurfGaussianCurvatures");
    EXPECT_EQ(gauss->Getgenre(), "GAUSSIAN_CURVATURE_SURFACE");
    EXPECT_EQ(coulRGB_to_color(gauss->Getcouleur()), 16724530u);
    ASSERT_EQ(gauss->Getelements().GetCount(), s.GetNbPatchs());
    // The colour a zero curvature must take. The sail being flat, one colour serves for all nodes
    // of all patches.
    const t_coulRGB zero = value_to_ramp_colour(4, false, 0, 0.0f);
    // Computes the curvature apart from the display, so that a wrong value and a wrong colour are
    // told apart.
    CourburesGauss gaussian(s);
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i) {
        const t_patch& p = *s.GetPatch(i);
        for (int32_t r = 0; r < p.f_tailleMaillageForS; ++r)
            for (int32_t c = 0; c < p.f_tailleMaillageForT; ++c)
                ASSERT_NEAR(gaussian.Courbure(i, r, c), 0.0f, 1e-6f) << i << " " << r << " " << c;
    }
    for (int32_t i = 0; i < s.GetNbPatchs(); ++i) {
        t_3dFilaire& fil = mesh_of(*gauss, i);
        EXPECT_EQ(fil.Getidentificateur(), "GAUSSIAN_CURVATURE_SURFACE_PATCH_" + std::to_string(i));
        const t_liste_coul4Byte& colours = fil.GetListeCoulAmbiantesNoeuds();
        ASSERT_EQ(colours.GetCount(), fil.GetNoeuds().GetCount());
        for (int32_t k = 0; k < colours.GetCount(); ++k) {
            const t_coul4Byte c = colours.Items(k);
            // Only red, green and blue are compared; the fourth byte is left out.
            ASSERT_EQ((t_coulRGB{c[0], c[1], c[2]}), zero);
        }
    }

    // Has to exist before the principal curvatures are asked for, since their computation sends
    // its progress while it runs.
    test::RecordingNotifier notifier;
    t_elt3d_complexe* principal = s.GetmaillageCourburesPrincipales();
    EXPECT_EQ(principal->Getidentificateur(), "Surf");
    EXPECT_EQ(principal->Getcouleur(), (t_coulRGB{255, 255, 255}));
    // Without this the loop below could pass on an empty list.
    ASSERT_GT(s.f_courburePrincipales->GetCount(), 20);
    for (int32_t i = 0; i < s.f_courburePrincipales->GetCount(); ++i) {
        const t_polygone_3d& cross = *s.f_courburePrincipales->get_element(i);
        ASSERT_EQ(cross.GetCount(), 72);
        // The size of a cross follows the curvature, so on a flat sail its 72 points all fall on
        // one.
        for (const t_vect3& P : cross.Elements())
            ASSERT_LT(vect3_distance(P, cross.Items(0)), 1e-4f);
    }
    ASSERT_FALSE(notifier.progress_reports.empty());
    EXPECT_EQ(notifier.progress_reports.front().text,
              "Principal curvature computation is in progress. Please wait...\n0% done");
    EXPECT_EQ(notifier.progress_reports.front().percent, 0);
    EXPECT_GT(notifier.progress_reports.back().percent, 90);
    EXPECT_EQ(notifier.progress_ends, 1);
}

TEST(Curvature, SphereCapGivesTheInverseSquaredRadiusInside) {
    // The unit sphere from the pole to 60 degrees, in four patches round the pole axis.
    auto surface = test::patch_grid(4, 1, 15, 15, [](int32_t id, int32_t, int32_t col) {
        // Each patch spans a quarter turn, so the four close the full circle round the axis.
        auto p = test::sphere_cap_patch(id, 0.3, 1.0, std::numbers::pi / 2);
        (void)col;
        return p;
    });
    CourburesGauss k(*surface);
    const t_patch& p = *surface->GetPatch(0);
    // Stays three samples away from the patch borders. With 15 samples a side this visits 3, 6 and
    // 9. The radius being 1, the expected curvature is 1 / (1 * 1) = 1, with 5 percent allowed for
    // the finite mesh.
    for (int32_t r = 3; r < p.f_tailleMaillageForS - 3; r += 3)
        for (int32_t c = 3; c < p.f_tailleMaillageForT - 3; c += 3)
            EXPECT_NEAR(k.Courbure(0, r, c), 1.0f, 0.05f) << r << " " << c;
    EXPECT_NEAR(k.CourbureLissee(0, 7, 7), 1.0f, 0.05f);
    // The outer border of the cap.
    EXPECT_EQ(k.Courbure(0, p.f_tailleMaillageForS - 1, 7), 0.0f);
}

TEST(Curvature, EmptyColourScaleUsesTheInvertedThirdPalette) {
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    // Minimum equal to maximum leaves no interval to place a value in. The display then falls back
    // to one fixed colour from palette 3, inverted, where the flat sail above used palette 4.
    s.Set_MinAffichageCourburesGauss(0.002f);
    s.Set_MaxAffichageCourburesGauss(0.002f);
    t_3dFilaire& fil = mesh_of(*s.GetmaillageCourburesGauss(), 0);
    const t_coulRGB expected = value_to_ramp_colour(3, true, 0, 0.0f);
    const t_coul4Byte c = fil.GetListeCoulAmbiantesNoeuds().Items(0);
    EXPECT_EQ((t_coulRGB{c[0], c[1], c[2]}), expected);
}

TEST(Curvature, AmplitudeScalesTheDisplayedCrossesAboutTheirCentres) {
    auto sail = sail_with(cambered_spec());
    t_surface_coons& s = sail->surface();
    // Set before the first request, so the crosses are computed as diamonds of four points instead
    // of the 72 points seen above.
    s.f_type_visu_courbures = t_type_visu_courbures::LOSANGE;
    test::RecordingNotifier notifier;
    s.GetmaillageCourburesPrincipales();
    ASSERT_GT(s.f_courburePrincipales->GetCount(), 0);
    // Changes the displayed crosses only: the computed ones stay as the unscaled base, and the
    // lowered flag makes the next request build the mesh again.
    s.Set_AmplituteAffichageCourburesPrincipales(2.0f);
    EXPECT_FALSE(s.f_maillage_courbures_principales_is_Ok);
    t_3dFilaire& fil = mesh_of(*s.GetmaillageCourburesPrincipales(), 0);
    bool bent = false;
    for (int32_t i = 0; i < s.f_courburePrincipales->GetCount(); ++i) {
        const t_polygone_3d& cross = *s.f_courburePrincipales->get_element(i);
        const t_polygone_3d& shown = *s.f_courburePrincipalesAffichees->get_element(i);
        ASSERT_EQ(cross.GetCount(), 4);
        // The diamond's centre is its sample point.
        const t_vect3 c = vect3_middle(cross.Items(0), cross.Items(2));
        for (int32_t k = 0; k < 4; ++k) {
            // The displayed point lies on the other side of the centre, at twice the distance: a
            // corner 0.1 to the left is shown 0.2 to the right.
            const t_vect3 expected = vect3_add(c, vect3_scale(vect3_sub(c, cross.Items(k)), 2.0f));
            EXPECT_LT(vect3_distance(shown.Items(k), expected), 1e-5f);
        }
        bent = bent || vect3_distance(cross.Items(0), c) > 1e-4f;
    }
    // At least one diamond must have a real size, or the scaling would have been tested on points
    // alone.
    EXPECT_TRUE(bent);
    // Each cross a closed polyline of its four points.
    ASSERT_EQ(fil.GetMailles().GetCount(), s.f_courburePrincipales->GetCount());
    // Four corners and the first one again to close the line.
    EXPECT_EQ(fil.GetMailles().GET_count(0), 5);
}

} // namespace
} // namespace tv
