/*
 * Checks the viewer's value types, its camera and light settings and the order of its drawing
 * without creating an OpenGL context. In the drawing tests a recorder installed behind the GL
 * calls keeps their names and arguments, while a scene element writes down which of its parts it
 * was asked to draw; one Paint fills both logs and the test reads them back. The viewer's state
 * carries over from one frame to the next, so a test that paints twice first empties the log it
 * will compare again.
 */
#include "view/render/viewer_renderer.h"

#include "scene/element3d.h"
#include "scene/gl_recorder.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::GlCall;
using test::GlRecorder;

// ---- the value types ----------------------------------------------------------------------

TEST(Position3d, PolarFromCartesianInDegrees) {
    t_position3d p;
    p.Setxyz({1, 1, 0});
    // The angle in the xy plane is 45 degrees for (1, 1). The second angle is 0 for z = 0, so it
    // is measured from that plane and not from the z axis.
    EXPECT_NEAR(p.Getro(), 45, 1e-4);
    EXPECT_NEAR(p.Gettheta(), 0, 1e-4);
    EXPECT_NEAR(p.Getr(), 1.41421, 1e-5);
    // The switch changes the unit of the angles handed out, not the point: the same 45 degrees now
    // reads as pi / 4.
    p.SetanglesEnDegres(false);
    EXPECT_NEAR(p.Getro(), M_PI / 4, 1e-6);
}

TEST(Position3d, CartesianWrittenAfterPolarStartsFromThePolarValues) {
    t_position3d p;
    p.Setr(2);
    p.Setro(90);
    p.Settheta(0);
    // The polar values (2, 90, 0) stand for (0, 2, 0). Writing x must first bring y and z up to
    // date from them, giving (5, 2, 0); the radius is then sqrt(25 + 4).
    p.Setx(5);
    EXPECT_FLOAT_EQ(p.Getx(), 5);
    EXPECT_NEAR(p.Gety(), 2, 1e-5);
    EXPECT_NEAR(p.Getz(), 0, 1e-5);
    // The polar form follows the new x.
    EXPECT_NEAR(p.Getr(), std::sqrt(29.0), 1e-4);
}

TEST(MatriceReel, OutsideTheBlockReadsZeroAndIsNotWritten) {
    // The width comes first here, but the row comes first in the element accessors: 3 columns by 2
    // rows, 6 values, with (row, column) at row * 3 + column.
    t_matrice_reel m(3, 2);
    m.set_element(1, 2, 7);
    EXPECT_EQ(m.get_element(1, 2), 7);
    m.set_element(2, 0, 9); // flat index 6 = taille
    EXPECT_EQ(m.get_element(2, 0), 0);
    EXPECT_EQ(m.get_element(-1, 0), 0);
    t_vecteur_reel v(3);
    for (int32_t j = 0; j < 3; ++j) {
        v.set_element(j, float(j + 1));
        m.set_element(0, j, 1);
    }
    // Row 0 is (1, 1, 1), so 1 + 2 + 3 = 6. Row 1 is (0, 0, 7), so 7 * 3 = 21, which also needs
    // the elements not written to start at zero.
    const auto r = m.produit(v);
    ASSERT_EQ(r->Gettaille(), 2);
    EXPECT_EQ(r->get_element(0), 6);
    EXPECT_EQ(r->get_element(1), 21);
}

TEST(ViewerProjection, OrthographicAndPerspective) {
    GlRecorder gl;
    ScopedGlApi scope(gl);
    ViewerRenderer viewer;
    viewer.SetModeProjection(t_modeProjection::MPOrtho);
    viewer.ApplyProjection(800, 400);
    viewer.SetModeProjection(t_modeProjection::MPPerspective);
    viewer.ApplyProjection(800, 400);
    ASSERT_EQ(gl.Count("glOrtho"), 1u);
    // The field is 10 wide, hence -5 to 5, and the height follows the view: 5 * 400 / 800 = 2.5.
    // The two projections have their own near and far distances.
    EXPECT_EQ(gl.Named("glOrtho")[0].args, (std::vector<double>{-5, 5, -2.5, 2.5, 0.05, 1000}));
    const GlCall p = gl.Named("gluPerspective").at(0);
    EXPECT_EQ(p.args[0], 45);
    EXPECT_EQ(p.args[1], 2);
    EXPECT_NEAR(p.args[2], 0.02, 1e-12);
    EXPECT_EQ(p.args[3], 500);
}

TEST(ViewerBackground, HalfWidthOfEveryRow) {
    // Texture 512 x 256 (rt 0.5), picture 400 x 300 (ro 0.75) or 400 x 100 (ro 0.25).
    struct Case {
        bool crop;
        int32_t ow, oh;
        double rc;
        double expected;
    };
    // The half width is in texels, and rt, ro and rc are height over width of texture, picture and
    // view. Without cropping, the two sides of the ro > rc test trade formulas. For ro 0.25 and rc
    // 0.1 cropping gives 256, the picture's own half width, while the whole picture needs 256 *
    // 0.25 / 0.1 = 640, wider than the picture, which leaves bands at its sides.
    const Case cases[] = {
        {true, 400, 100, 0.1, 256},              // ro > rc, rt > ro: Tw/2
        {true, 400, 300, 0.5, 128 / 0.75},       // ro > rc, rt <= ro: (Th/2)/ro
        {true, 400, 100, 0.5, 256 * 0.25 / 0.5}, // ro <= rc, rt > ro: (Tw/2) ro / rc
        {true, 400, 300, 1.0, 128 / 1.0},        // ro <= rc, rt <= ro: (Th/2)/rc
        {false, 400, 100, 0.1, 256 * 0.25 / 0.1},
        {false, 400, 300, 0.5, 128 / 0.5},
        {false, 400, 100, 0.5, 256},
        {false, 400, 300, 1.0, 128 / 0.75},
    };
    for (const Case& c : cases) {
        t_textureInfo t{1, 512, 256, c.ow, c.oh, c.crop};
        EXPECT_NEAR(background_half_width(t, c.rc), c.expected, 1e-9)
            << "crop " << c.crop << " picture " << c.ow << "x" << c.oh << " rc " << c.rc;
    }
}

// Height is y. (1, 0.4, 0) rises about 22 degrees and is refused, 45 degrees and straight up are
// accepted. A zero vector has no direction, and a NaN must end in a refusal whichever way the
// comparisons are written.
TEST(ViewerShadows, DirectionTooLowOrUndefinedDrawsNone) {
    EXPECT_FALSE(shadows_drawn_for({1, 0.4f, 0}));
    EXPECT_TRUE(shadows_drawn_for({1, 1, 0}));
    EXPECT_TRUE(shadows_drawn_for({0, 1, 0}));
    EXPECT_FALSE(shadows_drawn_for({0, 0, 0}));
    EXPECT_FALSE(shadows_drawn_for({NAN, 1, 0}));
}

TEST(ViewerCamera, ViewPointRoundTrip) {
    ViewerRenderer viewer;
    int invalidated = 0;
    viewer.SetOnInvalidate([&] { ++invalidated; });
    t_viewPoint vp;
    vp.modeProjection = t_modeProjection::MPOrtho;
    vp.posOeil = {1, 2, 3};
    vp.posVisee = {4, 5, 6};
    vp.posHaut = {0, 0, 1};
    vp.largeurChampOrtho = 12.5f;
    vp.anglePerspectiveY = 30;
    viewer.SetViewPoint(vp);
    EXPECT_EQ(viewer.GetViewPoint(), vp);
    EXPECT_GT(invalidated, 0);
    viewer.SetLargeurChampOrtho(0.1);
    // The width is kept as a float, so the double 0.1 comes back as 0.1f; the exact comparison
    // also shows that so small a width is not raised to a minimum.
    EXPECT_EQ(viewer.GetViewPoint().largeurChampOrtho, 0.1f);
}

TEST(ViewerLights, CollectionItemsStoreAndInvalidateWithoutOpenGL) {
    GlRecorder gl;
    ScopedGlApi scope(gl);
    ViewerRenderer viewer;
    int invalidated = 0;
    viewer.SetOnInvalidate([&] { ++invalidated; });
    TLumiere& light = viewer.GetLumieres().Add();
    EXPECT_EQ(light.GetNom(), "LumDefault");
    EXPECT_TRUE(light.GetEnabled());
    light.SetNom("LumDefault");
    EXPECT_FALSE(light.GetChanged());
    // Adding the light and giving it the name it already has cost one repaint request between
    // them, and the light is not marked as changed. The two real changes below add one request
    // each, which makes 3.
    EXPECT_EQ(invalidated, 1);
    light.SetID(GL_LIGHT2);
    EXPECT_TRUE(light.GetChanged());
    light.SetDirection({1, 0, 0});
    EXPECT_EQ(invalidated, 3);
    // The first light is used again after this second Add, so the collection must not move its
    // items when it grows.
    TLumiere& other = viewer.GetLumieres().Add();
    other.SetNom("");
    EXPECT_EQ(other.GetDisplayName(), "TLumiere");
    other.Assign(light);
    EXPECT_EQ(other.GetNom(), "LumDefault");
    EXPECT_EQ(other.GetID(), GLenum{GL_LIGHT2});
    // Setting values only stores them; nothing reaches OpenGL before a frame is painted.
    EXPECT_TRUE(gl.calls.empty());
}

// ---- drawing through the recorder ---------------------------------------------------------

// Writes the drawing calls it gets into a shared log; may raise on facets.
class RecordingElement : public t_element3D {
public:
    // The log is held by reference and must outlive the element, and so the viewer whose scene
    // owns it.
    RecordingElement(std::vector<std::string>& p_log, bool p_raise) : f_log(p_log), f_raise(p_raise) {}
    std::unique_ptr<t_element3D> get_copy() const override { return nullptr; }
    void glDessiner3d_Mailles(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) override {
        f_log.push_back("Mailles");
    }
    void glDessiner3d_Facettes(const t_mat44&, bool, bool, bool, bool, int32_t p_mode,
                               const t_arrayOfVect3*) override {
        // The mode is part of the entry, so that the passes of a shadowed frame can be told apart.
        // The entry is written before the throw, so a failed attempt still counts in the log.
        f_log.push_back("Facettes " + std::to_string(p_mode));
        if (f_raise)
            throw std::runtime_error("broken facets");
    }
    void glDessiner3d_FacettesFilaire(const t_mat44&, bool, bool, bool, const t_arrayOfVect3*) override {
        f_log.push_back("FacettesFilaire");
    }
    void glDessiner3d_Points(const t_mat44&, bool, bool, bool) override { f_log.push_back("Points"); }
    void glDessiner3d_Normales(const t_mat44&, bool, bool, bool) override { f_log.push_back("Normales"); }
    void glDessiner3d_Shadow(const t_mat44&, t_vect3, t_vect3) override { f_log.push_back("Shadow"); }
    void glDessiner3d_Tout(const t_mat44&, bool, bool, t_ensemble_a_dessiner, bool, bool, bool, bool, bool,
                           bool, bool, int32_t) override {
        f_log.push_back("Tout");
    }

private:
    std::vector<std::string>& f_log;
    bool f_raise;
};

// The order of the members matters: they are destroyed from the last to the first, so the viewer
// goes while the recorder is still installed and the log its element refers to still exists.
struct RecordedViewer {
    GlRecorder gl;
    ScopedGlApi scope{gl};
    std::vector<std::string> log;
    ViewerRenderer viewer;

    explicit RecordedViewer(bool p_raise = false) {
        viewer.GetScene().ajouter_element(std::make_unique<RecordingElement>(log, p_raise));
    }
};

TEST(ViewerDrawing, FixedLightsAreSentOnTheFirstFrameOnly) {
    RecordedViewer r;
    r.viewer.Paint(320, 240);
    // In a recorded glLightfv call, args[0] is the light, args[1] the parameter name and args[2]
    // to args[5] the four values.
    const std::vector<GlCall> positions = [&] {
        std::vector<GlCall> result;
        for (const GlCall& c : r.gl.Named("glLightfv"))
            if (c.args[1] == GL_POSITION)
                result.push_back(c);
        return result;
    }();
    // Directional: the direction goes out as the position with w = 0, from the marker position.
    const double directions[4][3]{{0, -20, 100}, {200, 50, 20}, {-5, 55, -100}, {0, 55, 100}};
    const double levels[4][3]{{0.08, 0.3, 0.4}, {0.12, 0.5, 0.5}, {0.12, 0.6, 0.6}, {0.12, 0.6, 0.6}};
    for (int i = 0; i < 4; ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        std::vector<GlCall> own;
        for (const GlCall& c : positions)
            if (c.args[0] == light)
                own.push_back(c);
        ASSERT_FALSE(own.empty());
        // A light's position may be sent more than once in the frame; the last one is what OpenGL
        // keeps, so that one is compared.
        EXPECT_EQ(own.back().args, (std::vector<double>{double(light), GL_POSITION, directions[i][0],
                                                        directions[i][1], directions[i][2], 0}));
        for (int k = 0; k < 3; ++k) {
            const GLenum name = k == 0 ? GL_AMBIENT : k == 1 ? GL_DIFFUSE : GL_SPECULAR;
            // Overwritten at each matching call, so the last colour sent decides, as it does in
            // OpenGL. args[5] is the alpha.
            bool found = false;
            for (const GlCall& c : r.gl.Named("glLightfv"))
                if (c.args[0] == light && c.args[1] == name)
                    found = std::abs(c.args[2] - levels[i][k]) < 1e-6 && c.args[5] == 1;
            EXPECT_TRUE(found) << "light " << i << " colour " << k;
        }
    }
    EXPECT_TRUE(r.gl.Named("glTranslatef").size() >= 4);
    // The first marker stands at (0, 20, -100), and light 0 gets the opposite vector, (0, -20,
    // 100).
    EXPECT_EQ(r.gl.Named("glTranslatef")[0].args, (std::vector<double>{0, 20, -100}));
    r.gl.calls.clear();
    r.viewer.Paint(320, 240);
    // OpenGL keeps light parameters between frames, so the second frame has nothing to send again.
    EXPECT_EQ(r.gl.Count("glLightfv"), 0u);
    EXPECT_EQ(r.gl.Count("glLightf"), 0u);
}

TEST(ViewerDrawing, PartsInOrderWithMaterialsAndSecondWinding) {
    RecordedViewer r;
    r.viewer.Paint(100, 100);
    EXPECT_EQ(r.log, (std::vector<std::string>{"FacettesFilaire", "Normales", "Facettes 0", "Facettes 0",
                                               "Mailles", "Points"}));
    // The facets are drawn again with the other winding: clockwise first, then counter-clockwise.
    const auto fronts = r.gl.Named("glFrontFace");
    ASSERT_EQ(fronts.size(), 2u);
    EXPECT_EQ(fronts[0].args[0], GL_CW);
    EXPECT_EQ(fronts[1].args[0], GL_CCW);
    // Line material then surface material shininess 28, both faces.
    bool surface = false;
    // The surface material is recognised by the first two components of its specular colour, 1 and
    // 0.1. The second needs a tolerance because 0.1 as a float differs from 0.1 as a double.
    for (const GlCall& c : r.gl.Named("glMaterialfv"))
        if (c.args[1] == GL_SPECULAR && c.args[2] == 1 && std::abs(c.args[3] - 0.1) < 1e-6)
            surface = true;
    EXPECT_TRUE(surface);

    r.log.clear();
    r.viewer.SetDoubleDessin(false);
    r.viewer.SetDessinNormales(false);
    r.viewer.SetDessinPoints(false);
    r.viewer.Paint(100, 100);
    // One entry is lost for the second winding, one for the normals and one for the points: 6 - 3
    // = 3.
    EXPECT_EQ(r.log, (std::vector<std::string>{"FacettesFilaire", "Facettes 0", "Mailles"}));
}

TEST(ViewerDrawing, DepthTestModeOneIsOneCallOnlyWithDepthTest) {
    RecordedViewer r;
    r.viewer.SetDepthTestMode(1);
    r.viewer.Paint(100, 100);
    EXPECT_EQ(r.log, (std::vector<std::string>{"Tout"}));
    r.log.clear();
    // The single call depends on the depth test. Without it the viewer goes back to the six
    // separate calls, although the mode is still 1.
    r.viewer.SetDepthTest(false);
    r.viewer.Paint(100, 100);
    EXPECT_EQ(r.log.front(), "FacettesFilaire");
    EXPECT_EQ(r.log.size(), 6u);
}

TEST(ViewerDrawing, AThrowingPartLeavesTheRestDrawn) {
    RecordedViewer r(true);
    // Created before the frame, it collects messages without being handed to the viewer.
    test::RecordingNotifier notifier;
    r.viewer.Paint(100, 100);
    EXPECT_EQ(r.log.back(), "Points");
    // Both facet passes throw and are still logged, and the edges and points after them are drawn:
    // six entries as in a healthy frame, but one message.
    EXPECT_EQ(r.log.size(), 6u);
    // Only the first failure of the frame goes to the log.
    EXPECT_EQ(notifier.logs, (std::vector<std::string>{"3D view: drawing the facets failed: broken facets"}));
}

TEST(ViewerDrawing, ShadowsNeedAHighLight) {
    RecordedViewer r;
    r.viewer.SetDrawShadows(true);
    r.viewer.SetVecteurShadows({1, 0.4f, 0});
    r.viewer.Paint(100, 100);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "Shadow"), 0);
    EXPECT_EQ(r.gl.Count("glStencilOp"), 0u);
    r.log.clear();
    r.viewer.SetVecteurShadows({1, 1, 0});
    r.viewer.Paint(100, 100);
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "Shadow"), 2);
    // Depth fill, the shadowed part (mode 3), the lit part (mode 0).
    std::vector<std::string> facets;
    for (const std::string& s : r.log)
        if (s.rfind("Facettes ", 0) == 0)
            facets.push_back(s);
    // Three passes, each drawn with both windings, make six entries.
    EXPECT_EQ(facets, (std::vector<std::string>{"Facettes 0", "Facettes 0", "Facettes 3", "Facettes 3",
                                                "Facettes 0", "Facettes 0"}));
}

TEST(ViewerDrawing, SelectionRectangleNeedsTwoDistinctCorners) {
    RecordedViewer r;
    // The corners differ in y but share x = 10. A rectangle of no width is not drawn, so one
    // differing coordinate is not enough.
    r.viewer.SetSelectionRectangle(10, 10, 10, 50, true);
    r.viewer.Paint(100, 100);
    EXPECT_EQ(r.gl.Count("glLineStipple"), 0u);
    r.gl.calls.clear();
    r.viewer.SetSelectionRectangle(10, 20, 60, 50, true);
    r.viewer.Paint(100, 100);
    const auto stipples = r.gl.Named("glLineStipple");
    ASSERT_EQ(stipples.size(), 2u);
    // 0xCCCC and 0x3333 are complements, so the second line fills the gaps of the first. Factor 2
    // stretches each run of two bits to 4 pixels.
    EXPECT_EQ(stipples[0].args, (std::vector<double>{2, 0xCCCC}));
    EXPECT_EQ(stipples[1].args, (std::vector<double>{2, 0x3333}));
    EXPECT_EQ(r.gl.Named("gluOrtho2D").at(0).args, (std::vector<double>{0, 100, 0, 100}));
}

TEST(ViewerScene, EmptyingForgetsTheSelection) {
    std::vector<std::string> log;
    ViewerRenderer viewer;
    viewer.GetScene().ajouter_element(std::make_unique<RecordingElement>(log, false));
    // The selection holds plain pointers to elements the scene owns. Emptying the scene destroys
    // them, so pointers left in the list would dangle.
    viewer.GetElemsSelect().push_back(viewer.GetScene().Getelements().get_element(0));
    viewer.vider_scene();
    EXPECT_TRUE(viewer.GetElemsSelect().empty());
    EXPECT_EQ(viewer.GetScene().Getelements().GetCount(), 0);
    EXPECT_EQ(viewer.GetScene().Getidentificateur(), "Scene 3D");
}

} // namespace
} // namespace tv
