/*
 * Draws the scene through gl_api and holds the camera that drawing, picking and mouse moves share.
 * InitGL prepares the context, Paint draws a frame in the order background, scene with or without
 * shadows, rubber band, and FreeGL gives the OpenGL objects back while the context is still
 * current. Paint also stores the view size that GetRayonSouris and GetPositionPtProj use to go
 * between pixels and space. These two rebuild by hand the camera that ApplyProjection and LookAt
 * set up, so a change to one side must be made on the other.
 */
#include "view/render/viewer_renderer.h"

#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "scene/element3d.h"
#include "scene/gl_api.h"
#include "scene/gl_utilities.h"
#include "view/render/guarded.h"
#include "view/render/viewer_geometry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace tv {

namespace {

constexpr int32_t kFontHeight = 12;
// The loops over f_lumiere and kFixedLightTable run to this count, and CreateLights gives the
// lights consecutive OpenGL numbers from GL_LIGHT0.
constexpr int32_t kFixedLights = 4;

// The intensities are single numbers because DrawScene uses each for red, green and blue alike.
// CreateLights places the light at the opposite of its direction.
struct FixedLight {
    t_vect3 direction;
    float ambient;
    float diffuse;
    float specular;
};

// Directional lights fixed relative to the eye: the lighting follows the camera.
constexpr std::array<FixedLight, kFixedLights> kFixedLightTable{{
    {{0, -20, 100}, 0.08f, 0.3f, 0.4f},
    {{200, 50, 20}, 0.12f, 0.5f, 0.5f},
    {{-5, 55, -100}, 0.12f, 0.6f, 0.6f},
    {{0, 55, 100}, 0.12f, 0.6f, 0.6f},
}};

struct Material {
    t_coul4 ambient;
    t_coul4 diffuse;
    t_coul4 specular;
};

constexpr Material kLineMaterial{{0.7f, 0.7f, 0.7f, 1}, {0.1f, 0.5f, 0.8f, 1}, {1, 1, 1, 1}};
// With colour material on, the current colour replaces the ambient and diffuse values, so only the
// specular part of these materials still shows.
constexpr Material kSurfaceMaterial{{0.2f, 0.4f, 0.9f, 0.5f}, {0.2f, 0.4f, 0.9f, 0.5f}, {1, 0.1f, 0, 0.8f}};

// Colour material tracks ambient and diffuse on both faces while the elements draw.
void apply_material(const Material& p_material, bool p_colorMaterial) {
    GlApi& gl = gl_api();
    if (p_colorMaterial)
        gl.Enable(GL_COLOR_MATERIAL);
    else
        gl.Disable(GL_COLOR_MATERIAL);
    const GLfloat shininess = 28;
    // Black emission also clears the one that colour_and_material or the wire sphere left from
    // earlier drawing, which would make the elements glow.
    const GLfloat emission[4]{0, 0, 0, 1};
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p_material.ambient.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p_material.diffuse.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, p_material.specular.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

// The current colour and the material of both faces: ambient and diffuse with the colour,
// specular with alpha p_specularAlpha, the given emission, shininess 128.
void colour_and_material(t_coul4 p_colour, float p_specularAlpha, t_coul4 p_emission) {
    GlApi& gl = gl_api();
    gl.Color4f(p_colour[0], p_colour[1], p_colour[2], p_colour[3]);
    const t_coul4 specular{p_colour[0], p_colour[1], p_colour[2], p_specularAlpha};
    const GLfloat shininess = 128;
    gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p_colour.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p_colour.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, p_emission.data());
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
}

} // namespace

double background_half_width(const t_textureInfo& p_texture, double p_rc) {
    // The result is in texture pixels, the unit of the quad that DrawBackgroundTexture draws. A
    // 400 x 200 picture centred in a 512 x 512 texture spans its full width and 256 of its height.
    // In a view with p_rc 0.75, Crop gives 256 * 0.5 / 0.75, about 170.7, so the sides are cut;
    // without Crop the result is 256, which leaves bands above and below.
    const double tw = p_texture.TexWidth, th = p_texture.TexHeight;
    // The cast keeps the division from being done in integers. The caller has already refused
    // sizes of zero.
    const double ro = double(p_texture.OriginalTexHeight) / p_texture.OriginalTexWidth;
    const double rt = th / tw;
    // a: the picture is taller in shape than the view. b: the texture is taller in shape than the
    // picture, so the picture fills the texture's width rather than its height.
    const bool a = ro > p_rc, b = rt > ro;
    // With crop the picture fills the view and its overflow is cut; without, the whole picture is
    // shown with bands: the two cases swap which side of the picture decides.
    const bool fitTextureWidth = p_texture.Crop ? a : !a;
    if (fitTextureWidth)
        return b ? tw / 2 : (th / 2) / ro;
    // Here the picture's half height decides, and dividing by p_rc turns it into the half width of
    // the view.
    return b ? (tw / 2) * ro / p_rc : (th / 2) / p_rc;
}

bool shadows_drawn_for(t_vect3 p_direction) {
    const double x = p_direction[0], y = p_direction[1], z = p_direction[2];
    // DrawShadowVolumes divides by the vector's length, so a null or non-finite direction must
    // stop here.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || (x == 0 && y == 0 && z == 0))
        return false;
    const double horizontal = std::sqrt(x * x + z * z);
    // The limit of 0.5 is an elevation of about 26.6 degrees: (1, 1, 0) gives 1 and passes, (3, 1,
    // 0) gives 0.33 and does not. A vertical vector has no horizontal part to divide by and takes
    // 1.
    const double ratio = horizontal > 0 ? y / horizontal : 1;
    return ratio > 0.5;
}

// f_changed is only raised here, not lowered, and the repaint is asked for whether or not the
// value differed.
void TLumiere::Changed(bool p_marked) {
    if (p_marked)
        f_changed = true;
    f_collection.Invalidate();
}

void TLumiere::SetNom(const std::string& p_value) {
    // Compared before the store, as in the next two setters, because afterwards the old value is
    // gone.
    const bool differs = p_value != f_Nom;
    f_Nom = p_value;
    Changed(differs);
}

void TLumiere::SetID(GLenum p_value) {
    const bool differs = p_value != f_ID;
    f_ID = p_value;
    Changed(differs);
}

void TLumiere::SetEnabled(bool p_value) {
    const bool differs = p_value != f_Enabled;
    f_Enabled = p_value;
    Changed(differs);
}

// This setter and those for position, direction, attenuation and spot ask for a repaint but do not
// raise f_changed.
void TLumiere::Setdirectionnelle(bool p_value) {
    f_directionnelle = p_value;
    Changed(false);
}

void TLumiere::SetPosition(t_vect3 p_value) {
    f_Position.Setxyz(p_value);
    Changed(false);
}

void TLumiere::SetDirection(t_vect3 p_value) {
    f_Direction.Setxyz(p_value);
    Changed(false);
}

void TLumiere::SetAttenuation(int32_t p_indice, float p_value) {
    // at throws on an index outside the array; a negative one becomes a huge size_t and throws as
    // well.
    f_attenuation.at(static_cast<size_t>(p_indice)) = p_value;
    Changed(false);
}

void TLumiere::Setspot_cutoff(float p_value) {
    f_spot_cutoff = p_value;
    Changed(false);
}

void TLumiere::Setspot_exponent(float p_value) {
    f_spot_exponent = p_value;
    Changed(false);
}

// Copies the name, ID and enabled state only; position, direction, attenuation and spot values
// stay as they are. Going through the setters raises f_changed where something differs.
void TLumiere::Assign(const TLumiere& p_source) {
    SetNom(p_source.f_Nom);
    SetID(p_source.f_ID);
    SetEnabled(p_source.f_Enabled);
}

TLumiere& TLumieres::Add() {
    // The list owns each light through a pointer, so the reference returned here stays good when a
    // later Add makes the list grow.
    f_items.push_back(std::make_unique<TLumiere>(*this));
    return *f_items.back();
}

ViewerRenderer::ViewerRenderer() : f_scene(std::make_unique<t_elt3d_complexe>()) {
    f_scene->Setidentificateur("Scene 3D");
}

ViewerRenderer::~ViewerRenderer() {
    // Without FreeGL first the context is gone or not ours: the lights go without OpenGL calls.
    for (auto& light : f_lumiere)
        if (light)
            light->SetDisableLightOnDestroy(false);
}

void ViewerRenderer::Invalidate() {
    if (f_onInvalidate)
        f_onInvalidate();
}

void ViewerRenderer::SetVersion(const std::string& p_value) {
    f_Version = p_value;
    if (onChangeVersion)
        onChangeVersion();
}

void ViewerRenderer::SetCouleurFond(TCouleurVisu p_value) {
    // Until InitGL or Paint has raised f_contextCurrent there may be no context to call, so only
    // the field changes; both send the colour themselves later.
    f_CouleurFond = p_value;
    if (f_contextCurrent)
        gl_api().ClearColor(p_value.R, p_value.G, p_value.B, 1);
    Invalidate();
}

void ViewerRenderer::SetModeProjection(t_modeProjection p_value) {
    if (p_value == f_ModeProjection)
        return;
    Store(f_ModeProjection, p_value);
}

void ViewerRenderer::SetSelectionRectangle(int32_t p_x, int32_t p_y, int32_t p_xFin, int32_t p_yFin,
                                           bool p_shown) {
    f_xSouris = p_x;
    f_ySouris = p_y;
    f_xFinFenSelect = p_xFin;
    f_yFinFenSelect = p_yFin;
    Store(f_DrawFenSelect, p_shown);
}

void ViewerRenderer::vider_scene() {
    // The selection holds plain pointers to elements that are freed below, so it has to go first.
    f_ElemsSelect.clear();
    // Last first, as the list frees them.
    for (int32_t i = f_scene->Getelements().GetCount() - 1; i >= 0; --i)
        f_scene->retirer_element_at_indice(i).reset();
}

t_viewPoint ViewerRenderer::GetViewPoint() const {
    t_viewPoint vp;
    vp.modeProjection = f_ModeProjection;
    vp.posOeil = f_positionOeil.Getxyz();
    vp.posVisee = f_positionVisee.Getxyz();
    vp.posHaut = f_positionHaut.Getxyz();
    // The width and the angle are narrowed to float, so a view point that is read and set again
    // can lose their last digits.
    vp.largeurChampOrtho = static_cast<float>(f_largeurChampOrtho);
    vp.anglePerspectiveY = static_cast<float>(f_anglePerspectiveY);
    return vp;
}

void ViewerRenderer::SetViewPoint(const t_viewPoint& p_viewPoint) {
    SetModeProjection(p_viewPoint.modeProjection);
    f_positionOeil.Setxyz(p_viewPoint.posOeil);
    f_positionVisee.Setxyz(p_viewPoint.posVisee);
    f_positionHaut.Setxyz(p_viewPoint.posHaut);
    SetLargeurChampOrtho(p_viewPoint.largeurChampOrtho);
    SetAnglePerspectiveY(p_viewPoint.anglePerspectiveY);
    Invalidate();
}

void ViewerRenderer::InitGL() {
    f_contextCurrent = true;
    gl_api().ClearColor(f_CouleurFond.R, f_CouleurFond.G, f_CouleurFond.B, 1);
    if (onOpenGLInit)
        onOpenGLInit();
    // A base that is not positive becomes -1, and DrawScene then leaves out the node and facet
    // numbers, which need the lists.
    const int32_t base = gl_build_font_lists(kFontHeight);
    f_fonteBitmapListIndex = base > 0 ? base : -1;
}

// Needs the context still current, since the font lists and textures are deleted with OpenGL
// calls. The callback runs first, while everything it may use still exists.
void ViewerRenderer::FreeGL() {
    if (onOpenGLFree)
        onOpenGLFree();
    if (f_fonteBitmapListIndex > 0)
        gl_delete_font_lists(f_fonteBitmapListIndex);
    f_fonteBitmapListIndex = -1;
    FreeLights();
    // The entries themselves stay in the list; DrawBackgroundTexture skips one whose idTexture is
    // 0.
    for (int32_t i = 0; i < f_ListTextures.GetCount(); ++i) {
        const GLuint id = f_ListTextures.get_Element(i).idTexture;
        if (id != 0)
            gl_api().DeleteTextures(1, &id);
        // The name died with the context; loading makes a new one.
        f_ListTextures.OublierTexture(i);
    }
}

void ViewerRenderer::CreateLights() {
    // DrawScene calls this on every normal draw, so it must do nothing once the lights exist.
    if (f_lumieresCrees)
        return;
    for (int32_t i = 0; i < kFixedLights; ++i) {
        const FixedLight& def = kFixedLightTable[static_cast<size_t>(i)];
        auto light = std::make_unique<t_lumiere>(GL_LIGHT0 + static_cast<GLenum>(i), true);
        // Stored only: init sends everything once the matrix is in place.
        auto& l = *light;
        l.Getdirection().Setxyz(def.direction);
        // The direction (0, -20, 100) gives the position (0, 20, -100).
        l.Getposition().Setxyz({-def.direction[0], -def.direction[1], -def.direction[2]});
        f_lumiere[static_cast<size_t>(i)] = std::move(light);
    }
    f_lumieresCrees = true;
    // New lights have sent nothing to OpenGL yet, so the next DrawScene must run their set-up.
    f_lumieresInitialisees = false;
}

void ViewerRenderer::FreeLights() {
    for (auto& light : f_lumiere)
        light.reset();
    // Both flags fall together, so that the next normal DrawScene creates the lights again and
    // sends them.
    f_lumieresCrees = false;
    f_lumieresInitialisees = false;
}

void ViewerRenderer::Guarded(const char* p_part, const std::function<void()>& p_draw) {
    // Once run_guarded has returned true, the later parts of the frame are run with its last
    // argument false; Paint lowers the flag for the next frame.
    if (run_guarded("drawing the ", p_part, p_draw, !f_exceptionLogged))
        f_exceptionLogged = true;
}

void ViewerRenderer::Paint(int32_t p_width, int32_t p_height) {
    GlApi& gl = gl_api();
    f_contextCurrent = true;
    // At least one pixel, because the aspect ratios divide by these sizes.
    f_width = std::max(p_width, 1);
    f_height = std::max(p_height, 1);
    f_exceptionLogged = false;
    gl.ClearColor(f_CouleurFond.R, f_CouleurFond.G, f_CouleurFond.B, 1);
    gl.MatrixMode(GL_PROJECTION);
    // ApplyProjection multiplies the current matrix, so the projection starts from identity here.
    // DrawBackgroundTexture pushes and pops around its own matrix to leave it that way.
    gl.LoadIdentity();
    DrawBackgroundTexture(f_width, f_height);
    gl.MatrixMode(GL_PROJECTION);
    ApplyProjection(f_width, f_height);
    gl.MatrixMode(GL_MODELVIEW);
    if (f_DrawShadows)
        DrawSceneWithShadows();
    else
        DrawScene(false, false, true, 0);
    // DrawSelectionRectangle replaces the current matrix with a pixel projection and expects it to
    // be the projection.
    gl.MatrixMode(GL_PROJECTION);
    if (f_DrawFenSelect)
        DrawSelectionRectangle(f_width, f_height);
    if (onOpenGLPaint)
        onOpenGLPaint();
}

void ViewerRenderer::ApplyProjection(int32_t p_width, int32_t p_height) {
    // Multiplies onto whatever matrix is current, which lets PickOpenGL put its pick matrix in
    // front. The caller loads the identity first.
    const double w = std::max(p_width, 1), h = std::max(p_height, 1);
    if (f_ModeProjection == t_modeProjection::MPOrtho) {
        // The stored width is the full one and the height follows the view's shape: width 10 in
        // 800 x 400 pixels gives -5..5 by -2.5..2.5.
        const double l = f_largeurChampOrtho / 2;
        gl_api().Ortho(-l, l, -l * h / w, l * h / w, 0.05, 1000);
    } else {
        gl_api().Perspective(f_anglePerspectiveY, w / h, f_NearClipPlanDist, f_FarClipPlanDist);
    }
}

void ViewerRenderer::GetRayonSouris(TPoint p_MousePos, t_vect3& p_MousePos3d, t_vect3& p_vect) const {
    const t_vect3 eye = f_positionOeil.Getxyz();
    const t_vect3 target = f_positionVisee.Getxyz();
    const double w = std::max(f_width, 1), h = std::max(f_height, 1);
    // The pixel in normalised device coordinates, y up, as the un-projection at depth 0 takes it.
    const double nx = 2.0 * p_MousePos.x / w - 1;
    // In a view 600 high, y 0 gives 1, y 300 gives 0 and y 600 gives -1.
    const double ny = 1 - 2.0 * p_MousePos.y / h;
    // The camera frame the frame's look-at builds.
    t_vect3 forward = vect3_sub(eye, target);
    vect3_normalize(forward);
    t_vect3 right = vect3_cross(forward, f_positionHaut.Getxyz());
    vect3_normalize(right);
    // Already of unit length, as right and forward are perpendicular unit vectors.
    const t_vect3 up = vect3_cross(right, forward);
    const bool ortho = f_ModeProjection == t_modeProjection::MPOrtho;
    double nearDist = 0, halfW = 0, halfH = 0;
    if (ortho) {
        nearDist = 0.05;
        halfW = f_largeurChampOrtho / 2;
        halfH = halfW * h / w;
    } else {
        nearDist = f_NearClipPlanDist;
        // Dividing by 360 takes half the angle and turns it into radians at once: 90 degrees gives
        // the tangent of 45, so halfH equals nearDist.
        halfH = nearDist * std::tan(f_anglePerspectiveY * std::numbers::pi / 360);
        halfW = halfH * w / h;
    }
    t_vect3 point = vect3_add_scaled(eye, forward, static_cast<float>(nearDist));
    point = vect3_add_scaled(point, right, static_cast<float>(nx * halfW));
    point = vect3_add_scaled(point, up, static_cast<float>(ny * halfH));
    p_MousePos3d = point;
    // Orthographic rays all run along the line of sight, perspective rays leave the eye through
    // the pixel. Neither is normalised, so a caller must not read a parameter along the ray as a
    // distance.
    p_vect = ortho ? vect3_sub(eye, target) : vect3_sub(eye, point);
}

void ViewerRenderer::GetPositionPtProj(t_vect3 p_point3d, t_vect2& p_pointProj) const {
    const t_vect3 eye = f_positionOeil.Getxyz();
    const double w = std::max(f_width, 1), h = std::max(f_height, 1);
    t_vect3 forward = vect3_sub(eye, f_positionVisee.Getxyz());
    vect3_normalize(forward);
    t_vect3 right = vect3_cross(forward, f_positionHaut.Getxyz());
    vect3_normalize(right);
    const t_vect3 up = vect3_cross(right, forward);
    // The point is measured from the eye along the camera's own axes, the reverse of the way
    // GetRayonSouris builds its point.
    const t_vect3 v = vect3_sub(eye, p_point3d);
    double halfW = 0, halfH = 0, scale = 1;
    if (f_ModeProjection == t_modeProjection::MPOrtho) {
        halfW = f_largeurChampOrtho / 2;
        halfH = halfW * h / w;
    } else {
        // Half the view's size at unit distance, the point scaled back to that distance.
        halfH = std::tan(f_anglePerspectiveY * std::numbers::pi / 360);
        halfW = halfH * w / h;
        const double depth = vect3_dot(v, forward);
        // A point level with the eye has no projection; scale 0 sends it to the middle of the view
        // instead of dividing by zero. Behind the eye the scale is negative, so such points come
        // out mirrored.
        scale = depth == 0 ? 0 : 1 / depth;
    }
    const double nx = vect3_dot(v, right) * scale / halfW;
    const double ny = vect3_dot(v, up) * scale / halfH;
    p_pointProj = {static_cast<float>((nx + 1) * w / 2), static_cast<float>((1 - ny) * h / 2)};
}

void ViewerRenderer::ZoomVue3D(float p_delta, bool p_CenterOnMousePos, int32_t p_MousePosX,
                               int32_t p_MousePosY) {
    // A delta of 25 gives 1.05, 50 gives 1.1025 and -25 about 0.952. Above 1 the view takes in
    // more, below 1 less.
    const double f = std::pow(1.05, p_delta / 25.0);
    const auto ff = static_cast<float>(f);
    t_vect3 eye = f_positionOeil.Getxyz();
    t_vect3 target = f_positionVisee.Getxyz();
    const bool lookAround = f_ModeRotation == t_modeRotation::MRBougePointVise;
    // The shift from the centre of the view to the mouse on the near plane, as the last frame
    // showed it (before the width changes).
    t_vect3 mouse{};
    t_vect3 shift{};
    if (p_CenterOnMousePos) {
        t_vect3 direction{};
        t_vect3 centre{};
        GetRayonSouris({p_MousePosX, p_MousePosY}, mouse, direction);
        GetRayonSouris({f_width / 2, f_height / 2}, centre, direction);
        // The centre pixel of an odd size lies half a pixel off the axis: take the axis itself.
        const t_vect3 axis = vect3_sub(eye, target);
        const t_vect3 onAxis = vect3_sub(eye, centre);
        // Projects the middle pixel onto the line of sight. The lower bound avoids a division by
        // zero when eye and target coincide.
        const float along = vect3_dot(onAxis, axis) / std::max(vect3_dot(axis, axis), 1e-30f);
        centre = vect3_add_scaled(eye, axis, along);
        shift = vect3_sub(centre, mouse);
    }
    // Scaled in every mode, so the orthographic width keeps step with the zoom while the
    // perspective view is shown.
    f_largeurChampOrtho *= f;
    if (lookAround) {
        // Looking around must not move the eye, so the opening angle changes instead, held
        // strictly between 0 and 180 where its tangent is usable.
        f_anglePerspectiveY = std::clamp(f_anglePerspectiveY * f, 1e-4, 179.9);
    } else if (p_CenterOnMousePos && f_ModeProjection == t_modeProjection::MPOrtho) {
        // Keeps the point under the mouse in place: with factor 0.5 the width halves and the
        // camera goes half of the shift towards the mouse, which halves the point's offset too.
        eye = vect3_add_scaled(eye, shift, 1 - ff);
        target = vect3_add_scaled(target, shift, 1 - ff);
    } else {
        // Perspective works in the plane through the target that faces the eye. The eye slides
        // along the mouse ray, towards or away from the point where it meets that plane, so this
        // point stays under the mouse.
        t_vect3 n = vect3_sub(eye, target);
        vect3_normalize(n);
        t_vect3 grabbed{};
        if (p_CenterOnMousePos && intersection_droite_plan(eye, vect3_sub(eye, mouse), target, n, grabbed)) {
            eye = vect3_add_scaled(grabbed, vect3_sub(grabbed, eye), ff);
            // Puts the target back straight ahead of the new eye in the same plane, so that the
            // viewing direction does not change.
            intersection_droite_plan(eye, n, grabbed, n, target);
        } else {
            eye = vect3_add_scaled(target, vect3_sub(target, eye), ff);
        }
    }
    f_positionOeil.Setxyz(eye);
    f_positionVisee.Setxyz(target);
    // The sphere follows the width or the distance, so it keeps about the same size on screen.
    f_RayonSphere *= f;
    Invalidate();
}

void ViewerRenderer::PanPlanePoint(int32_t p_PosX, int32_t p_PosY, t_vect3& pv_point) {
    t_vect3 point{};
    t_vect3 direction{};
    GetRayonSouris({p_PosX, p_PosY}, point, direction);
    f_x = point[0];
    f_y = point[1];
    f_z = point[2];
    const t_vect3 eye = f_positionOeil.Getxyz();
    const t_vect3 target = f_positionVisee.Getxyz();
    // The pan plane goes through the target and faces the eye, so objects at the target's depth
    // follow the cursor exactly. With eye and target at one point the normal is null and pv_point
    // stays unchanged.
    const t_vect3 normal = vect3_sub(eye, target);
    if (f_ModeProjection == t_modeProjection::MPOrtho)
        intersection_droite_plan(point, normal, target, normal, pv_point);
    else
        intersection_droite_plan(eye, vect3_sub(eye, point), target, normal, pv_point);
}

void ViewerRenderer::StartPanScene(int32_t p_PosX, int32_t p_PosY) {
    // Keeps the grabbed point in space; PanScene measures from it for the whole drag.
    PanPlanePoint(p_PosX, p_PosY, f_depart);
}

void ViewerRenderer::PanScene(int32_t p_PosX, int32_t p_PosY) {
    PanPlanePoint(p_PosX, p_PosY, f_arrivee);
    // From the new point back to the grabbed one: moving the camera that way brings the grabbed
    // point under the cursor again, so f_depart needs no update between moves.
    const t_vect3 move = vect3_sub(f_arrivee, f_depart);
    f_positionOeil.Setxyz(vect3_add(f_positionOeil.Getxyz(), move));
    f_positionVisee.Setxyz(vect3_add(f_positionVisee.Getxyz(), move));
    Invalidate();
}

bool ViewerRenderer::WheelZoom(TPoint p_MousePos, int32_t p_delta) {
    // The right and bottom limits are outside: in a view 800 wide, x 799 zooms and x 800 returns
    // false with nothing changed.
    if (p_MousePos.x < 0 || p_MousePos.y < 0 || p_MousePos.x >= f_width || p_MousePos.y >= f_height)
        return false;
    ZoomVue3D(static_cast<float>(p_delta) * f_FactMouvement, true, p_MousePos.x, p_MousePos.y);
    Invalidate();
    return true;
}

void ViewerRenderer::SetupDrawingState() {
    GlApi& gl = gl_api();
    gl.ShadeModel(GL_SMOOTH);
    if (f_LightOn) {
        // Facets may be seen from behind, so both faces are lit.
        gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
        const GLfloat ambient[4]{0.2f, 0.2f, 0.2f, 1};
        gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    }
    if (f_SemiDraw)
        gl.Enable(GL_CULL_FACE);
    else
        gl.Disable(GL_CULL_FACE);
    if (f_DepthTest) {
        gl.ClearDepth(1.0);
        // Every normal DrawScene clears the depth, so each pass of DrawSceneWithShadows starts
        // with an empty depth buffer. The clear obeys the depth mask, which must be on by then.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        gl.Enable(GL_DEPTH_TEST);
    } else {
        gl.Disable(GL_DEPTH_TEST);
    }
    gl.Hint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    gl.Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.Hint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    if (f_Antialiased) {
        gl.Enable(GL_POINT_SMOOTH);
        gl.Enable(GL_LINE_SMOOTH);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.Enable(GL_BLEND);
    } else {
        gl.Disable(GL_POINT_SMOOTH);
        gl.Disable(GL_LINE_SMOOTH);
        gl.Disable(GL_POLYGON_SMOOTH);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.Disable(GL_BLEND);
    }
    gl.LineWidth(static_cast<GLfloat>(f_LineWidth));
    // Set anew for each draw, because the f_DoubleDessin pass leaves the opposite winding behind.
    gl.FrontFace(f_inverserFacettes ? GL_CW : GL_CCW);
    // With SemiDraw this culls every facet, so that only lines and points remain.
    gl.CullFace(GL_FRONT_AND_BACK);
}

void ViewerRenderer::DrawScene(bool p_selection, bool p_lockedSelectable, bool p_useTextures,
                               int32_t p_textureMode) {
    // Expects the modelview matrix to be current. The lights are set before the camera is applied,
    // the scene after it; a selection draw skips lights, drawing state, normals and number labels.
    GlApi& gl = gl_api();
    gl.LoadIdentity();
    if (!p_selection) {
        CreateLights();
        // OpenGL transforms a light by the matrix in force when it is sent. Sent once here, before
        // LookAt, the lights stay fixed to the eye, and later frames need not send them again.
        if (!f_lumieresInitialisees) {
            for (int32_t i = 0; i < kFixedLights; ++i) {
                t_lumiere& l = *f_lumiere[static_cast<size_t>(i)];
                const FixedLight& def = kFixedLightTable[static_cast<size_t>(i)];
                gl.PushMatrix();
                const t_vect3 p = l.Getposition().Getxyz();
                gl.Translatef(p[0], p[1], p[2]);
                l.Setambient({def.ambient, def.ambient, def.ambient, 1});
                l.Setdiffuse({def.diffuse, def.diffuse, def.diffuse, 1});
                l.Setspecular({def.specular, def.specular, def.specular, 1});
                // A cutoff of 180 is OpenGL's value for light in all directions, with no cone.
                l.Setspot_cutoff(180);
                l.Setspot_exponent(5);
                for (int32_t a = 0; a < 3; ++a)
                    l.SetAttenuation(a, 0);
                l.Setdirectionnelle(true);
                l.Setenabled(true);
                l.init();
                gl.PopMatrix();
            }
            f_lumieresInitialisees = true;
        }
        gl.PushMatrix();
        for (int32_t i = 0; i < kFixedLights; ++i) {
            t_lumiere& l = *f_lumiere[static_cast<size_t>(i)];
            if (l.Getenabled() && f_LumiereVisible)
                l.glDessiner();
        }
        gl.PopMatrix();
    }
    const t_vect3 eye = f_positionOeil.Getxyz(), target = f_positionVisee.Getxyz(),
                  up = f_positionHaut.Getxyz();
    // From here on coordinates are those of the scene; anything drawn above was relative to the
    // eye.
    gl.LookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], up[0], up[1], up[2]);
    if (!p_selection) {
        SetupDrawingState();
        if (f_SphereVisible) {
            gl.PushMatrix();
            // Saves the polygon state that the wire sphere may change, so the facets that follow
            // keep theirs.
            gl.PushAttrib(GL_POLYGON_BIT);
            const t_coul4 c{f_CouleurElementsVisu.R, f_CouleurElementsVisu.G, f_CouleurElementsVisu.B, 1};
            gl.Color4f(c[0], c[1], c[2], c[3]);
            const GLfloat shininess = 128;
            gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c.data());
            gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c.data());
            gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c.data());
            gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c.data());
            gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
            // Centre and radius are the ones SpherePoint uses, so the sphere shown is the one a
            // sphere rotation grabs.
            gl.Translatef(target[0], target[1], target[2]);
            gl.WireSphere(f_RayonSphere, 25, 25);
            gl.PopAttrib();
            gl.PopMatrix();
        }
        if (f_TriedreVisible)
            gl_draw_axis_arrows();
    }
    // Done just before drawing, so the names put into the hit records agree with the numbers
    // ProcessHits searches for.
    if (p_selection)
        NumberSceneElements();
    if (f_scene) {
        t_elt3d_complexe& scene = *f_scene;
        const t_mat44 repere = mat44_identity();
        const bool sel = p_selection, locked = p_lockedSelectable;
        // Mode 1 hands all kinds of drawing to one call. Otherwise each kind has its own pass, and
        // without a depth test the later passes cover the earlier ones, with the points on top.
        if (f_DepthTest && f_DepthTestMode == 1) {
            if (!sel)
                apply_material(kLineMaterial, f_ColorMaterial);
            Guarded("scene", [&] {
                scene.glDessiner3d_Tout(repere, sel, locked, t_ensemble_a_dessiner::All(), f_DessinFilaire,
                                        f_DessinNormales, f_DessinVolume, f_DessinMailles, f_DessinPoints,
                                        true, p_useTextures, p_textureMode);
            });
        } else {
            if (f_DessinFilaire) {
                apply_material(kLineMaterial, f_ColorMaterial);
                Guarded("facet edges",
                        [&] { scene.glDessiner3d_FacettesFilaire(repere, sel, locked, true, nullptr); });
            }
            if (!sel && f_DessinNormales) {
                apply_material(kLineMaterial, f_ColorMaterial);
                Guarded("normals", [&] { scene.glDessiner3d_Normales(repere, sel, locked, true); });
            }
            if (f_DessinVolume) {
                apply_material(kSurfaceMaterial, f_ColorMaterial);
                Guarded("facets", [&] {
                    scene.glDessiner3d_Facettes(repere, sel, locked, true, p_useTextures, p_textureMode,
                                                nullptr);
                });
                // Draws the facets once more with the winding turned round, which swaps the faces
                // taken as front and back. The winding is not put back here; SetupDrawingState
                // does that at the next normal draw.
                if (!sel && f_DoubleDessin) {
                    gl.FrontFace(f_inverserFacettes ? GL_CCW : GL_CW);
                    Guarded("facets", [&] {
                        scene.glDessiner3d_Facettes(repere, sel, locked, true, p_useTextures, p_textureMode,
                                                    nullptr);
                    });
                }
            }
            if (f_DessinMailles) {
                apply_material(kSurfaceMaterial, f_ColorMaterial);
                Guarded("polylines", [&] { scene.glDessiner3d_Mailles(repere, sel, locked, true, nullptr); });
            }
            gl.PointSize(static_cast<GLfloat>(f_PointSize));
            if (f_DessinPoints) {
                apply_material(kLineMaterial, f_ColorMaterial);
                Guarded("points", [&] { scene.glDessiner3d_Points(repere, sel, locked, true); });
            }
        }
        // The depth test goes off so that the numbers stay readable over the surfaces in front of
        // them. Without font lists there is nothing to write them with.
        if (!sel && (f_DessinIndiceNoeuds || f_DessinIndiceFacettes) && f_fonteBitmapListIndex > 0) {
            gl.Disable(GL_DEPTH_TEST);
            // Emission equal to the colour shows the node numbers in full red whatever the lights
            // do; the facet numbers below get blue in the same way.
            colour_and_material({1, 0, 0, 1}, 1, {1, 0, 0, 1});
            Guarded("node numbers", [&] {
                scene.glDessiner3d_IndicesElems(repere, true, false, sel, locked, true,
                                                f_fonteBitmapListIndex);
            });
            colour_and_material({0, 0, 1, 1}, 1, {0, 0, 1, 1});
            Guarded("facet numbers", [&] {
                scene.glDessiner3d_IndicesElems(repere, false, true, sel, locked, true,
                                                f_fonteBitmapListIndex);
            });
        }
    }
    // Matches the name PickOpenGL pushed before calling.
    if (p_selection)
        gl.PopName();
}

void ViewerRenderer::DrawShadowVolumes() {
    if (!shadows_drawn_for(f_VecteurShadows) || !f_DessinVolume || !f_scene)
        return;
    const double x = f_VecteurShadows[0], y = f_VecteurShadows[1], z = f_VecteurShadows[2];
    // Not zero, because shadows_drawn_for has refused the null vector.
    const double n = std::sqrt(x * x + y * y + z * z);
    const t_vect3 v{static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)};
    Guarded("shadow volumes", [&] {
        // Both offsets go against f_VecteurShadows, by 200 units and by 0.01: the vector (0, 2, 0)
        // gives (0, -200, 0) and (0, -0.01, 0).
        f_scene->glDessiner3d_Shadow(mat44_identity(), {-200 * v[0], -200 * v[1], -200 * v[2]},
                                     {-0.01f * v[0], -0.01f * v[1], -0.01f * v[2]});
    });
}

void ViewerRenderer::DrawSceneWithShadows() {
    GlApi& gl = gl_api();
    GLint stencilBits = 0;
    gl.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Without a light high enough or a stencil buffer there is no shadow to cut out.
    if (!shadows_drawn_for(f_VecteurShadows) || stencilBits <= 0) {
        DrawScene(false, false, true, 0);
        return;
    }
    // The first pass writes depth only, for the shadow volumes to be tested against. It also
    // creates the lights that are switched further down.
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DrawScene(false, false, false, 0);

    gl.Disable(GL_LIGHTING);
    // The volumes are tested against the scene's depth but must not write their own, or the second
    // pass would be tested against the first.
    gl.DepthMask(GL_FALSE);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.Enable(GL_STENCIL_TEST);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.StencilFunc(GL_ALWAYS, 1, 0xFFFFFFFF);
    // The volumes turn their faces one way; the facet passes may have left either winding as the
    // front, which would count every shadow away (the counts clamp at 0).
    gl.FrontFace(GL_CW);
    // Front faces first, each adding 1 where it lies before the scene, then back faces, each
    // taking 1 away. A point behind a whole volume ends at 1 - 1 = 0, a point inside one keeps 1
    // and is in shadow.
    gl.CullFace(GL_BACK);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawShadowVolumes();
    gl.CullFace(GL_FRONT);
    // Subtracting has to come second: a count taken below 0 stays at 0, and the later addition
    // would then mark a shadow that is not there.
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    DrawShadowVolumes();

    gl.CullFace(GL_BACK);
    gl.Disable(GL_CULL_FACE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.Color4f(0, 0, 0, 0.4f);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // From here on the stencil is only read: a count other than 0 means shadow, and keeping the
    // values lets the two scene passes below share it.
    gl.StencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFF);
    gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl.PushMatrix();
    gl.LoadIdentity();
    gl.Begin(GL_TRIANGLE_STRIP);
    gl.Vertex3f(-0.1f, 0.1f, -10.1f);
    gl.Vertex3f(-0.1f, -0.1f, -10.1f);
    gl.Vertex3f(0.1f, 0.1f, -10.1f);
    gl.Vertex3f(0.1f, -0.1f, -10.1f);
    gl.End();
    gl.PopMatrix();

    gl.Disable(GL_BLEND);
    gl.DepthFunc(GL_LEQUAL);
    // Needed before the next DrawScene, whose depth clear would otherwise have no effect.
    gl.DepthMask(GL_TRUE);
    gl.Enable(GL_LIGHTING);
    gl.ShadeModel(GL_SMOOTH);
    gl.StencilFunc(GL_NOTEQUAL, 0, 0xFFFFFFFF);
    // The shadowed pixels are redrawn with only the last fixed light on; the loop stops one short
    // to spare it.
    for (int32_t i = 0; i + 1 < kFixedLights; ++i)
        f_lumiere[static_cast<size_t>(i)]->Setenabled(false);
    DrawScene(false, false, true, 3);
    // The remaining pixels get the scene with all the fixed lights. The two stencil tests exclude
    // each other, so this pass does not touch what the shadow pass drew.
    gl.StencilFunc(GL_EQUAL, 0, 0xFFFFFFFF);
    for (int32_t i = 0; i + 1 < kFixedLights; ++i)
        f_lumiere[static_cast<size_t>(i)]->Setenabled(true);
    DrawScene(false, false, true, 0);
    // Back to OpenGL's default comparison for the drawing that follows.
    gl.DepthFunc(GL_LESS);
    gl.Disable(GL_STENCIL_TEST);
}

void ViewerRenderer::DrawBackgroundTexture(int32_t p_width, int32_t p_height) {
    if (f_indiceTextureFond < 0 || f_indiceTextureFond >= f_ListTextures.GetCount())
        return;
    const t_textureInfo t = f_ListTextures.get_Element(f_indiceTextureFond);
    // A picture or texture without size has no shape to fit.
    if (t.TexWidth <= 0 || t.TexHeight <= 0 || t.OriginalTexWidth <= 0 || t.OriginalTexHeight <= 0)
        return;
    // An entry whose texture went with its context has nothing to show.
    if (t.idTexture == 0)
        return;
    GlApi& gl = gl_api();
    // The view's height over its width, the same way round as the picture's ratio it is compared
    // with.
    const double rc = double(std::max(p_height, 1)) / std::max(p_width, 1);
    const double l = background_half_width(t, rc);
    const auto tw2 = static_cast<GLfloat>(t.TexWidth / 2.0), th2 = static_cast<GLfloat>(t.TexHeight / 2.0);
    gl.PushMatrix();
    // With near 0 and far -1 the quad's depth of 0.5 falls in the middle of the range, so it is
    // not clipped.
    gl.Ortho(-l, l, -l * rc, l * rc, 0, -1);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    // With the test off OpenGL writes no depth either, so the scene drawn later covers the picture
    // wherever it lies.
    gl.Disable(GL_DEPTH_TEST);
    gl.Enable(GL_TEXTURE_2D);
    gl.PushMatrix();
    gl.Color4f(0.8f, 0, 0, 1);
    gl.BindTexture(GL_TEXTURE_2D, t.idTexture);
    // The texture replaces the current colour, so the red set above does not tint the picture.
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.Begin(GL_QUADS);
    gl.TexCoord2f(0, 0);
    gl.Vertex3f(-tw2, -th2, 0.5f);
    gl.TexCoord2f(1, 0);
    gl.Vertex3f(tw2, -th2, 0.5f);
    gl.TexCoord2f(1, 1);
    gl.Vertex3f(tw2, th2, 0.5f);
    gl.TexCoord2f(0, 1);
    gl.Vertex3f(-tw2, th2, 0.5f);
    gl.End();
    gl.PopMatrix();
    gl.Disable(GL_TEXTURE_2D);
    // Takes back the push made on entry, on the same matrix stack, and leaves the projection as
    // Paint had prepared it.
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
}

void ViewerRenderer::DrawSelectionRectangle(int32_t p_width, int32_t p_height) {
    // A band without width or height has no area to show.
    if (f_xSouris == f_xFinFenSelect || f_ySouris == f_yFinFenSelect)
        return;
    GlApi& gl = gl_api();
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_TEXTURE_2D);
    gl.LoadIdentity();
    // One unit is one pixel from here on, so mouse positions can serve as coordinates.
    gl.Ortho2D(0, p_width, 0, p_height);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    const auto x0 = static_cast<GLfloat>(f_xSouris), x1 = static_cast<GLfloat>(f_xFinFenSelect);
    // The mouse counts y from the top and this projection from the bottom: y 100 in a view 600
    // high becomes 500.
    const auto y0 = static_cast<GLfloat>(p_height - f_ySouris),
               y1 = static_cast<GLfloat>(p_height - f_yFinFenSelect);
    // The corners go round the outline, an order that suits both the filled quad and the closed
    // line.
    auto corners = [&] {
        gl.Vertex3f(x0, y0, 0);
        gl.Vertex3f(x1, y0, 0);
        gl.Vertex3f(x1, y1, 0);
        gl.Vertex3f(x0, y1, 0);
    };
    colour_and_material({1, 1, 1, 0.2f}, 0, {0, 0, 0, 0});
    gl.Begin(GL_QUADS);
    corners();
    gl.End();
    gl.Disable(GL_LIGHTING);
    gl.LineWidth(1.5f);
    gl.Enable(GL_LINE_STIPPLE);
    // The white pattern and the black one below are complements: each pixel of the outline gets
    // one of them, so it stands out on light and dark scenes. The factor 2 makes the dashes four
    // pixels long.
    gl.LineStipple(2, 0xCCCC);
    colour_and_material({1, 1, 1, 1}, 0, {0, 0, 0, 0});
    gl.Begin(GL_LINE_LOOP);
    corners();
    gl.End();
    gl.LineStipple(2, 0x3333);
    colour_and_material({0, 0, 0, 1}, 0, {0, 0, 0, 0});
    gl.Begin(GL_LINE_LOOP);
    corners();
    gl.End();
    gl.Disable(GL_LINE_STIPPLE);
    // SetupDrawingState does not switch lighting on, so it has to be back before the next frame.
    gl.Enable(GL_LIGHTING);
}

} // namespace tv
