// The viewer's picks: by OpenGL selection (the scene drawn again with every element's number as its
// name) or by ray geometry (the elements the mouse ray or the cone of a rectangle meets), and the
// target moved to the depth of what was clicked.
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "scene/gl_api.h"
#include "view/render/viewer_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tv {

void ViewerRenderer::PickClipDistances(float& pv_near, float& pv_far) const {
    if (f_ModeProjection == t_modeProjection::MPOrtho) {
        // The same range ApplyProjection gives the orthographic view.
        pv_near = 0.05f;
        pv_far = 1000;
    } else {
        pv_near = static_cast<float>(f_NearClipPlanDist);
        pv_far = static_cast<float>(f_FarClipPlanDist);
    }
}

PickSwitches ViewerRenderer::GetPickSwitches() const {
    return {f_DessinFilaire, f_DessinVolume, f_DessinPoints, f_DessinMailles, f_DessinNormales};
}

void ViewerRenderer::PickByRayAtPoint(int32_t p_x, int32_t p_y, bool p_lockedSelectable) {
    f_selectionV3D.en_cours = true;
    f_selectionV3D.x = p_x;
    f_selectionV3D.y = p_y;
    t_vect3 point{};
    t_vect3 direction{};
    GetRayonSouris({p_x, p_y}, point, direction);
    // An orthographic width of 10 over 500 pixels gives a margin of 0.04; a 45 degree view 900
    // pixels high gives the sine of 0.1 degree.
    const bool ortho = f_ModeProjection == t_modeProjection::MPOrtho;
    // Two pixels, in scene units or as an angle.
    const double marge =
        ortho ? 2 * f_largeurChampOrtho / std::max(f_width, 1)
              : std::sin(2 * f_anglePerspectiveY / std::max(f_height, 1) * std::numbers::pi / 180);
    float nearDist = 0;
    float farDist = 0;
    PickClipDistances(nearDist, farDist);
    ElementRefs hits;
    t_liste_vect3 points;
    t_liste_reels distances;
    f_scene->FillIntersectionAvecDroite(mat44_identity(), point, direction, p_lockedSelectable, true, hits,
                                        points, distances, 1e-6f, ortho, static_cast<float>(marge), true,
                                        nearDist, farDist, GetPickSwitches());
    f_selectionV3D.nombre = static_cast<int32_t>(hits.size());
    f_selectionV3D.modeOpenGL = false;
    f_ElemsSelect.clear();
    bool kept = false;
    double nearest = 0;
    for (size_t i = 0; i < hits.size(); ++i) {
        t_element3D* element = hits[i];
        // Elements left out here do not count for the depth either: f_ZClic becomes the nearest
        // distance among the selectable hits and keeps its old value when there is none.
        if (element == nullptr || !element->GetestSelectionnable())
            continue;
        f_ElemsSelect.push_back(element);
        if (static_cast<int32_t>(i) < distances.GetCount()) {
            const double distance = distances.Items(static_cast<int32_t>(i));
            nearest = kept ? std::min(nearest, distance) : distance;
            kept = true;
        }
    }
    if (kept)
        f_ZClic = nearest;
    f_selectionV3D.en_cours = false;
}

void ViewerRenderer::PickByRayInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2) {
    f_selectionV3D.en_cours = true;
    // Sorting the corners makes their order the same whichever way the band was dragged, and that
    // order decides which way the side normals point.
    const int32_t left = std::min(p_x1, p_x2), right = std::max(p_x1, p_x2);
    const int32_t top = std::min(p_y1, p_y2), bottom = std::max(p_y1, p_y2);
    const TPoint corners[4]{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    SelectionFrustum frustum;
    std::array<t_vect3, 4> directions{};
    for (size_t i = 0; i < 4; ++i)
        GetRayonSouris(corners[i], frustum.points[i], directions[i]);
    // Each side plane holds one corner ray and the edge to the next corner, the last side closing
    // back to the first. With this order the normals point into the selection.
    for (size_t i = 0; i < 4; ++i) {
        t_vect3 normal =
            vect3_cross(directions[i], vect3_sub(frustum.points[i], frustum.points[(i + 1) % 4]));
        vect3_normalize(normal);
        frustum.normals[i] = normal;
    }
    float nearDist = 0;
    float farDist = 0;
    PickClipDistances(nearDist, farDist);
    ElementRefs found;
    int32_t samples = 0;
    f_scene->FillIntersectionAvecConeBaseRect(mat44_identity(), frustum, false, true, found,
                                              f_ModeProjection == t_modeProjection::MPOrtho, true, nearDist,
                                              farDist, GetPickSwitches(), 0.05f, samples);
    f_selectionV3D.nombre = static_cast<int32_t>(found.size());
    f_selectionV3D.modeOpenGL = false;
    // Unlike the pick at a point, this one leaves f_ZClic as it was.
    f_ElemsSelect.clear();
    for (t_element3D* element : found)
        if (element != nullptr && element->GetestSelectionnable())
            f_ElemsSelect.push_back(element);
    f_selectionV3D.en_cours = false;
}

namespace {

// ProcessHits reads no more hit records than this.
constexpr size_t kMaxPickHits = 200;
// The name on the stack before the scene loads its numbers.
constexpr GLuint kPickBaseName = 9999;

// Numbers depth first, a composite before its children: a root at 1 gives its first child 2 and
// that child's own first child 3, and the root's second child comes after the whole first branch.
void number_elements(t_element3D& p_element, int32_t& pv_next) {
    p_element.Setnumero(pv_next++);
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
        const t_liste_elements_3d& children = composite->Getelements();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (t_element3D* child = children.get_element(i))
                number_elements(*child, pv_next);
    }
}

// Walks the tree in the same order as number_elements and stops at the first match; null when no
// element carries the number.
t_element3D* element_by_number(t_element3D& p_element, int32_t p_number) {
    if (p_element.Getnumero() == p_number)
        return &p_element;
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element)) {
        const t_liste_elements_3d& children = composite->Getelements();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (t_element3D* child = children.get_element(i))
                if (t_element3D* found = element_by_number(*child, p_number))
                    return found;
    }
    return nullptr;
}

// Lets the context go again however the pick ends.
class PickContextRelease {
public:
    // The function is held by reference, so it must outlive this object; PickOpenGL passes the
    // viewer's own member to a local.
    explicit PickContextRelease(const std::function<bool(bool)>& p_makeCurrent)
        : f_makeCurrent(p_makeCurrent) {}
    // A copy would let the context go a second time.
    PickContextRelease(const PickContextRelease&) = delete;
    PickContextRelease& operator=(const PickContextRelease&) = delete;
    ~PickContextRelease() {
        if (f_makeCurrent)
            f_makeCurrent(false);
    }

private:
    const std::function<bool(bool)>& f_makeCurrent;
};

} // namespace

void ViewerRenderer::NumberSceneElements() {
    if (!f_scene)
        return;
    // The count starts again at 1 for each selection draw, so the numbers follow the scene as it
    // then is.
    int32_t next = 1;
    number_elements(*f_scene, next);
}

t_element3D* ViewerRenderer::FindElementByNumber(int32_t p_number) {
    return f_scene ? element_by_number(*f_scene, p_number) : nullptr;
}

void ViewerRenderer::PickOpenGLAtPoint(int32_t p_x, int32_t p_y, bool p_lockedSelectable) {
    const int32_t side = f_selectionV3D.largeur;
    // Without a context to draw into (a view never shown), the geometry answers instead.
    if (!PickOpenGL(p_x, p_y, side, side, p_lockedSelectable))
        PickByRayAtPoint(p_x, p_y, p_lockedSelectable);
}

void ViewerRenderer::PickOpenGLInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2) {
    // The pick matrix takes a centre and a size: corners at 10 and 30 become centre 20 and width
    // 20.
    const auto x = static_cast<int32_t>(Round((p_x1 + p_x2) / 2.0));
    const auto y = static_cast<int32_t>(Round((p_y1 + p_y2) / 2.0));
    if (!PickOpenGL(x, y, std::abs(p_x2 - p_x1), std::abs(p_y2 - p_y1), false))
        PickByRayInRectangle(p_x1, p_y1, p_x2, p_y2);
}

bool ViewerRenderer::PickOpenGL(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height,
                                bool p_lockedSelectable) {
    // With an empty f_makeCurrent the context is taken to be current already. The release object
    // is created only after success, so a refused context is not let go.
    if (f_makeCurrent && !f_makeCurrent(true))
        return false;
    const PickContextRelease release(f_makeCurrent);
    GlApi& gl = gl_api();
    f_selectionV3D.en_cours = true;
    f_selectionV3D.nombre = 0;
    f_selectionV3D.x = p_x;
    f_selectionV3D.y = p_y;
    f_selectionV3D.modeOpenGL = true;
    // OpenGL wants the buffer before selection mode starts.
    gl.SelectBuffer(static_cast<GLsizei>(f_selectionV3D.buffer.size()), f_selectionV3D.buffer.data());
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    gl.RenderMode(GL_SELECT);
    const GLint viewport[4]{0, 0, f_width, f_height};
    // A pick matrix of no width or height leaves the projection alone, which would pick the whole
    // view: a rectangle as thin as a line is one pixel wide.
    gl.PickMatrix(p_x, f_height - p_y, std::max(p_width, 1), std::max(p_height, 1), viewport);
    // Multiplied after the pick matrix, so the usual projection is narrowed to the picked area.
    // The pick's y is turned over because OpenGL windows count it from the bottom.
    ApplyProjection(f_width, f_height);
    gl.InitNames();
    // Loading a name is an error on an empty stack, so one is pushed first; DrawScene pops it at
    // its end.
    gl.PushName(kPickBaseName);
    gl.MatrixMode(GL_MODELVIEW);
    DrawScene(true, p_lockedSelectable, false, 0);
    ProcessHits();
    return true;
}

void ViewerRenderer::ProcessHits() {
    GlApi& gl = gl_api();
    TSelectionVisionneuse3D& sel = f_selectionV3D;
    // Negative after an overflow of the buffer: no hit then.
    const GLint hits = std::min<GLint>(gl.RenderMode(GL_RENDER), static_cast<GLint>(kMaxPickHits));
    sel.nombre = 0;
    size_t index = 0;
    // Each record holds its name count, nearest depth, farthest depth and then the names, so a
    // record with one name takes four entries. The bound keeps the first name inside the buffer,
    // and records without names are passed over.
    for (GLint i = 0; i < hits && index + 3 < sel.buffer.size(); ++i) {
        const GLuint names = sel.buffer[index];
        if (names > 0)
            sel.element[static_cast<size_t>(sel.nombre++)] = static_cast<int32_t>(index);
        index += 3 + static_cast<size_t>(names);
    }
    GLuint zmin = 0;
    std::vector<int32_t> numbers;
    for (int32_t k = 0; k < sel.nombre; ++k) {
        const auto start = static_cast<size_t>(sel.element[static_cast<size_t>(k)]);
        const GLuint depth = sel.buffer[start + 1];
        // Only the first name counts. An element drawn in several passes can give several hits,
        // hence the search for duplicates below.
        const auto number = static_cast<int32_t>(sel.buffer[start + 3]);
        if (k == 0 || depth < zmin)
            zmin = depth;
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    f_ElemsSelect.clear();
    for (const int32_t number : numbers) {
        t_element3D* element = FindElementByNumber(number);
        if (element != nullptr && element->GetestSelectionnable())
            f_ElemsSelect.push_back(element);
    }
    if (sel.nombre > 0) {
        // Selection depths span the whole unsigned range, so this brings them to 0..1.
        const double zn = zmin / 4294967295.0;
        if (f_ModeProjection == t_modeProjection::MPOrtho) {
            f_ZClic = 0.05 + zn * (1000 - 0.05);
        } else {
            const double n = f_NearClipPlanDist, f = f_FarClipPlanDist;
            // Undoes the perspective depth: 0 gives n and 1 gives f, while 0.5 with n 1 and f 100
            // gives about 1.98.
            f_ZClic = 2 * n * f / (f + n - (f - n) * (2 * zn - 1));
        }
    }
    sel.en_cours = false;
    // The pick matrix is still in the projection; rebuilding it lets later drawing see the full
    // view.
    gl.Viewport(0, 0, f_width, f_height);
    gl.MatrixMode(GL_PROJECTION);
    gl.LoadIdentity();
    ApplyProjection(f_width, f_height);
    gl.MatrixMode(GL_MODELVIEW);
}

void ViewerRenderer::UpdatePositionViseeApresClickSouris() {
    t_vect3 centre{};
    t_vect3 direction{};
    GetRayonSouris({f_width / 2, f_height / 2}, centre, direction);
    t_vect3 axis = vect3_sub(f_positionOeil.Getxyz(), f_positionVisee.Getxyz());
    vect3_normalize(axis);
    // Starts at the middle of the near plane and goes f_ZClic along the line of sight, the value
    // left by the last pick that found a depth. The eye stays where it is.
    f_positionVisee.Setxyz(vect3_add_scaled(centre, axis, static_cast<float>(f_ZClic)));
    Invalidate();
}

} // namespace tv
