// Speed of drawing one frame of a large lit mesh (a sail or a hull of many triangles) with the
// scene's own drawing, in an offscreen context with software OpenGL; beside it the same triangles
// from the same arrays through one bare glDrawElements in the same context.
#include "side_by_side.h"

#include "foundation/mat44.h"
#include "platform/offscreen_context.h"
#include "scene/filaire_3d.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace tv;

constexpr int32_t kWidth = 1000;
constexpr int32_t kHeight = 600;

// The sheet's material, which the bare drawing sets as the mesh does.
constexpr t_coul4 kAmbient{0.6f, 0.35f, 0.15f, 1};
constexpr t_coul4 kDiffuse{0.8f, 0.5f, 0.2f, 1};
constexpr t_coul4 kSpecular{0.3f, 0.3f, 0.3f, 1};
constexpr t_coul4 kEmission{0, 0, 0, 1};
constexpr GLfloat kShininess = 128;

// A wavy sheet of (n + 1) x (n + 1) nodes with a smooth normal at every node and 2 n^2 triangles.
struct Sheet {
    std::vector<t_vect3> nodes;
    std::vector<t_vect3> normals;
    std::vector<GLuint> triangles;

    // Three corner indices a triangle.
    size_t triangle_count() const { return triangles.size() / 3; }

    explicit Sheet(int32_t n) {
        const double k = 6 * std::numbers::pi;
        for (int32_t i = 0; i <= n; ++i)
            for (int32_t j = 0; j <= n; ++j) {
                const double x = -1 + 2.0 * j / n;
                const double y = -1 + 2.0 * i / n;
                const double z = 0.1 * std::sin(k * x) * std::cos(k * y);
                nodes.push_back({float(x), float(y), float(z)});
                const double dx = 0.1 * k * std::cos(k * x) * std::cos(k * y);
                const double dy = -0.1 * k * std::sin(k * x) * std::sin(k * y);
                const double l = std::sqrt(dx * dx + dy * dy + 1);
                normals.push_back({float(-dx / l), float(-dy / l), float(1 / l)});
            }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const auto a = static_cast<GLuint>(i * (n + 1) + j);
                const auto b = a + static_cast<GLuint>(n + 1);
                for (GLuint v : {a, a + 1, b + 1, a, b + 1, b})
                    triangles.push_back(v);
            }
    }

    // The mesh element of the same sheet: one facet row per triangle of (normal, node) pairs.
    std::unique_ptr<t_3dFilaire> Mesh() const {
        auto mesh = std::make_unique<t_3dFilaire>();
        for (size_t i = 0; i < nodes.size(); ++i) {
            mesh->Allouer_Noeud(nodes[i]);
            mesh->Allouer_Normale(normals[i]);
        }
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const int32_t row[6] = {int32_t(triangles[t]),     int32_t(triangles[t]),
                                    int32_t(triangles[t + 1]), int32_t(triangles[t + 1]),
                                    int32_t(triangles[t + 2]), int32_t(triangles[t + 2])};
            mesh->Allouer_facette(row);
        }
        mesh->Setcouleur({200, 120, 40});
        mesh->SetCouleurAmbiante(kAmbient);
        mesh->SetCouleurDiffuse(kDiffuse);
        mesh->SetCouleurSpeculaire(kSpecular);
        mesh->SetCouleurEmission(kEmission);
        mesh->SetUseTransparency(false);
        return mesh;
    }
};

// The frame's width, after asking for software OpenGL, which must be chosen before the context.
int32_t software_width() {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    return kWidth;
}

// Software OpenGL, a lit perspective view of the sheet, cleared before each frame.
class Frame {
public:
    Frame() : f_context(software_width(), kHeight) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat light[4] = {0.3f, 0.5f, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.8, 0.8, -0.48, 0.48, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -2.2f);
        glRotatef(-35, 1, 0, 0);
    }
    void Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    // Waits for the frame to be drawn.
    void Finish() { glFinish(); }

private:
    OffscreenContext f_context;
};

// The same triangles from the same arrays through one bare glDrawElements, the sheet's material
// set as the mesh sets it.
void DrawElements(Frame& p_frame, const Sheet& p_sheet) {
    p_frame.Clear();
    glColor3f(200 / 255.0f, 120 / 255.0f, 40 / 255.0f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &kShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(t_vect3), p_sheet.nodes.data());
    glNormalPointer(GL_FLOAT, sizeof(t_vect3), p_sheet.normals.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p_sheet.triangles.size()), GL_UNSIGNED_INT,
                   p_sheet.triangles.data());
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    p_frame.Finish();
}

// Both drawings of the same sheet in the same context, alternating in the same iterations, after
// a first frame of each (the mesh's builds what it keeps, the bare one warms the driver); in wall
// time, the driver drawing in threads of its own.
void BM_DrawMeshBesideDrawElements(benchmark::State& state) {
    Frame frame;
    const Sheet sheet(static_cast<int32_t>(state.range(0)));
    auto mesh = sheet.Mesh();
    auto draw_mesh = [&] {
        frame.Clear();
        mesh->glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                                true, false, false, true, false, 0);
        frame.Finish();
    };
    auto draw_elements = [&] { DrawElements(frame, sheet); };
    draw_mesh();
    draw_elements();
    bench::run_side_by_side(state, "mesh", draw_mesh, "elements", draw_elements, bench::wall_seconds);
    state.counters["triangles"] = static_cast<double>(sheet.triangle_count());
}

// 2 n^2 triangles: 100 000 and 1 000 000. Only the pair is measured: timed alone, each drawing
// counted the calling thread's processor time, not the driver's threads, and so told nothing of the
// frame.
BENCHMARK(BM_DrawMeshBesideDrawElements)->Arg(224)->Arg(708)->Unit(benchmark::kMillisecond);

} // namespace
