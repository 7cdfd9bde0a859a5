// The state and drawing of the 3D viewer without any window: camera, projection, the four fixed
// lights, drawing switches, stencil shadows, background picture, selection rectangle and item
// numbers. It draws into whatever context is current, through gl_api(), at the size it is given,
// so the same frame comes out of the widget and of an offscreen context.
#pragma once

#include "foundation/tpoint.h"
#include "foundation/types.h"
#include "platform/rgba_picture.h"
#include "scene/elt3d_complexe.h"
#include "view/render/gl_control_setup.h"
#include "view/render/opengl_values.h"
#include "view/render/viewer_geometry.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class TStream;

// A colour of the viewer, components in 0..1.
struct TCouleurVisu {
    float R = 0;
    float G = 0;
    float B = 0;
};

enum class t_modeRotation : uint8_t { MRAvecSphere = 0, MRPhotoModeler = 1, MRBougePointVise = 2 };

// A texture the viewer holds: its OpenGL name, its size, the size of the picture it was made
// from, and whether a background drawn from it fills the view (cropping what overflows).
struct t_textureInfo {
    GLuint idTexture = 0;
    int32_t TexWidth = 0;
    int32_t TexHeight = 0;
    int32_t OriginalTexWidth = 0;
    int32_t OriginalTexHeight = 0;
    bool Crop = false;
    friend bool operator==(const t_textureInfo&, const t_textureInfo&) = default;
};

// The viewer's textures. The list never deletes an OpenGL texture: the viewer does.
class t_liste_textureInfo {
public:
    t_liste_textureInfo() = default;
    t_liste_textureInfo(const t_liste_textureInfo&) = delete;
    t_liste_textureInfo& operator=(const t_liste_textureInfo&) = delete;
    ~t_liste_textureInfo() { vider(); }

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    // A copy of the entry; raises the list index error outside 0..count-1.
    t_textureInfo get_Element(int32_t p_indice) const;
    int32_t ajouter(GLuint p_idTexture, int32_t p_width, int32_t p_height, int32_t p_originalWidth,
                    int32_t p_originalHeight, bool p_crop);
    // Raises the list index error outside 0..count-1.
    void supprimer(int32_t p_indice);
    // Last first.
    void vider();
    // The entry forgets its texture name (the texture was deleted while the entry stays).
    void OublierTexture(int32_t p_indice);

private:
    std::vector<t_textureInfo> f_items;
};

// The side of the texture that holds a picture side of p_value pixels: the power of two nearest
// to it on a logarithmic scale (halves to even), raised when that is below: 640 gives 1024, 480
// gives 512, 512 stays 512.
int32_t texture_side_power_of_two(int32_t p_value);

// The half-width of the background quad's orthographic view (see DrawBackgroundTexture).
double background_half_width(const t_textureInfo& p_texture, double p_rc);
// Whether a shadow direction is high enough above the horizon for shadows to be drawn; a null or
// undefined direction gives none.
bool shadows_drawn_for(t_vect3 p_direction);

class TLumieres;

// A light description of the published collection. The repaint never reads it (the scene is lit by
// the four fixed lights), so its setters only store and invalidate the viewer.
class TLumiere {
public:
    explicit TLumiere(TLumieres& p_collection) : f_collection(p_collection) {}
    TLumiere(const TLumiere&) = delete;
    TLumiere& operator=(const TLumiere&) = delete;

    const std::string& GetNom() const { return f_Nom; }
    void SetNom(const std::string& p_value);
    GLenum GetID() const { return f_ID; }
    void SetID(GLenum p_value);
    bool GetEnabled() const { return f_Enabled; }
    void SetEnabled(bool p_value);
    bool Getdirectionnelle() const { return f_directionnelle; }
    void Setdirectionnelle(bool p_value);
    t_vect3 GetPosition() const { return f_Position.Getxyz(); }
    void SetPosition(t_vect3 p_value);
    t_vect3 GetDirection() const { return f_Direction.Getxyz(); }
    void SetDirection(t_vect3 p_value);
    // p_indice: 0 constant, 1 linear, 2 quadratic.
    float GetAttenuation(int32_t p_indice) const { return f_attenuation.at(static_cast<size_t>(p_indice)); }
    void SetAttenuation(int32_t p_indice, float p_value);
    float Getspot_cutoff() const { return f_spot_cutoff; }
    void Setspot_cutoff(float p_value);
    float Getspot_exponent() const { return f_spot_exponent; }
    void Setspot_exponent(float p_value);

    // Copies the name, the light name and the switch of another description.
    void Assign(const TLumiere& p_source);
    // The name, or the class name when the name is empty.
    std::string GetDisplayName() const { return f_Nom.empty() ? std::string("TLumiere") : f_Nom; }
    // Set when the name, the light name or the switch took a new value.
    bool GetChanged() const { return f_changed; }

private:
    void Changed(bool p_marked);

    TLumieres& f_collection;
    std::string f_Nom = "LumDefault";
    GLenum f_ID = 0;
    bool f_Enabled = true;
    bool f_directionnelle = false;
    t_position3d f_Position{0, 0, 1};
    t_position3d f_Direction{0, 0, -1};
    std::array<float, 3> f_attenuation{1, 0, 0};
    float f_spot_cutoff = 180;
    float f_spot_exponent = 0;
    bool f_changed = false;
};

// The published light collection of the viewer; any change of an item invalidates the viewer.
class TLumieres {
public:
    explicit TLumieres(std::function<void()> p_invalidate) : f_invalidate(std::move(p_invalidate)) {}
    TLumiere& Add();
    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    TLumiere& Items(int32_t p_indice) { return *f_items.at(static_cast<size_t>(p_indice)); }
    void Invalidate() {
        if (f_invalidate)
            f_invalidate();
    }

private:
    std::function<void()> f_invalidate;
    std::vector<std::unique_ptr<TLumiere>> f_items;
};

// The state of the viewer's picks.
struct TSelectionVisionneuse3D {
    bool en_cours = false;
    // Side of the pick square in pixels.
    int32_t largeur = 1;
    std::array<int32_t, 200> element{};
    std::array<GLuint, 1000> buffer{};
    int32_t nombre = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Whether the last pick drew the scene in selection mode (else it met rays with the scene).
    bool modeOpenGL = false;
};

// The cursor as the viewer's rotations use it: hidden during the drag, put back on the drag's
// anchor, then restored. The widget fills it.
class t_curseurVisionneuse {
public:
    virtual ~t_curseurVisionneuse() = default;
    virtual void HideCursor() = 0;
    virtual void RestoreCursor() = 0;
    // Puts the cursor on a pixel of the view; false when the platform does not let a program move
    // the cursor (the rotation then carries on from the last position).
    virtual bool MoveCursor(int32_t p_x, int32_t p_y) = 0;
};

class ViewerRenderer {
public:
    using Event = std::function<void()>;

    ViewerRenderer();
    ViewerRenderer(const ViewerRenderer&) = delete;
    ViewerRenderer& operator=(const ViewerRenderer&) = delete;
    // Needs the context current when the lights or textures were sent (FreeGL does that part).
    ~ViewerRenderer();

    // ---- context life (each with the context current) ----
    // Clear colour, the host's init event, the bitmap font lists.
    void InitGL();
    // The host's free event; the font lists, the lights and the textures are let go.
    void FreeGL();
    // One frame at the size in device pixels (at least 1 x 1): steps after the clear.
    void Paint(int32_t p_width, int32_t p_height);
    // Whether a context is current; colour setters only send to OpenGL then.
    void SetContextCurrent(bool p_value) { f_contextCurrent = p_value; }

    // ---- events ----
    Event onOpenGLPaint;
    Event onOpenGLInit;
    Event onOpenGLFree;
    // Asked whenever a change needs a new frame.
    void SetOnInvalidate(Event p_handler) { f_onInvalidate = std::move(p_handler); }
    // Asks for a new frame (after changing what the setters do not see, the camera positions).
    void Invalidate();

    // ---- scene ----
    t_elt3d_complexe& GetScene() { return *f_scene; }
    TLumieres& GetLumieres() { return f_Lumieres; }
    std::vector<t_element3D*>& GetElemsSelect() { return f_ElemsSelect; }
    // Frees the scene's elements, last first, and forgets the selection without freeing it.
    void vider_scene();

    // ---- camera ----
    t_position3d& GetPositionOeil() { return f_positionOeil; }
    t_position3d& GetPositionVisee() { return f_positionVisee; }
    t_position3d& GetPositionHaut() { return f_positionHaut; }
    t_viewPoint GetViewPoint() const;
    void SetViewPoint(const t_viewPoint& p_viewPoint);
    t_modeProjection GetModeProjection() const { return f_ModeProjection; }
    void SetModeProjection(t_modeProjection p_value);
    double GetLargeurChampOrtho() const { return f_largeurChampOrtho; }
    void SetLargeurChampOrtho(double p_value) { Store(f_largeurChampOrtho, p_value); }
    double GetAnglePerspectiveY() const { return f_anglePerspectiveY; }
    void SetAnglePerspectiveY(double p_value) { Store(f_anglePerspectiveY, p_value); }
    double GetNearClipPlanDist() const { return f_NearClipPlanDist; }
    void SetNearClipPlanDist(double p_value) { Store(f_NearClipPlanDist, p_value); }
    double GetFarClipPlanDist() const { return f_FarClipPlanDist; }
    void SetFarClipPlanDist(double p_value) { Store(f_FarClipPlanDist, p_value); }
    // Applies the projection to the current matrix for a view of p_width x p_height pixels.
    void ApplyProjection(int32_t p_width, int32_t p_height);
    // The mouse ray at a window pixel (top-left origin) of the last frame's size: the scene point
    // under it on the near clipping plane, and the ray's direction, not normalised: target - eye in
    // orthographic projection, that point - eye in perspective. Worked out from the camera and the
    // projection the frame uses, so it needs no context.
    void GetRayonSouris(TPoint p_MousePos, t_vect3& p_MousePos3d, t_vect3& p_vect) const;
    // The window point (pixels of the last frame, top-left origin) where a scene point shows; a
    // point in the eye's plane in perspective gives the view's centre.
    void GetPositionPtProj(t_vect3 p_point3d, t_vect2& p_pointProj) const;
    // ---- navigation ----
    // Zooms by f = 1.05^(p_delta / 25) (above 1 away, below 1 closer): the orthographic width and
    // the sphere radius scale by f. In MRBougePointVise the perspective angle scales instead, within
    // 1e-4 and 179.9 degrees, and the camera stays. Otherwise, with p_CenterOnMousePos, the scene
    // point under the pixel (p_MousePosX, p_MousePosY) of the last frame stays under it; without,
    // the eye moves along the view axis.
    void ZoomVue3D(float p_delta, bool p_CenterOnMousePos, int32_t p_MousePosX, int32_t p_MousePosY);
    // A wheel step of p_delta (times FactMouvement) centred on the mouse; false, nothing done, when
    // the position lies outside the last frame.
    bool WheelZoom(TPoint p_MousePos, int32_t p_delta);
    // A pan drag: the scene point of the target's plane grabbed under (p_PosX, p_PosY) at the start
    // follows the cursor (pixels of the last frame); eye and target move together.
    void StartPanScene(int32_t p_PosX, int32_t p_PosY);
    void PanScene(int32_t p_PosX, int32_t p_PosY);
    // A camera rotation drag (the PhotoModeler mode): the pixel distance from the anchor, taken as
    // degrees times FactRotation and p_sensivity, turns the camera about the target, a horizontal
    // move about the screen's up direction and a vertical one about its right direction. With
    // p_recalleSouris the cursor is hidden and put back on the anchor, so every move counts from
    // there; otherwise (or when the cursor cannot be moved) the anchor follows the cursor.
    void StartRotationScene(int32_t p_PosX, int32_t p_PosY);
    void RotationScene(int32_t p_PosX, int32_t p_PosY, bool p_recalleSouris, float p_sensivity);
    // ---- the mouse, in pixels of the last frame ----
    // Who hides and moves the cursor; none: it is never moved.
    void SetCurseur(t_curseurVisionneuse* p_curseur) { f_curseur = p_curseur; }
    // A button went down and starts a drag; the first of Ctrl (zoom), Shift (roll), Alt (rubber
    // band), the right button (pan) and the rotation mode decides it for the whole drag.
    void MouseDown(bool p_right, bool p_ctrl, bool p_shift, bool p_alt, int32_t X, int32_t Y);
    // Carries the drag on. False when the move is to be ignored (the viewer is moving the cursor
    // itself, or the position did not change): the caller then fires no event.
    bool MouseMove(int32_t X, int32_t Y);
    // Ends the drag. A rubber band shown is hidden and the elements inside it are picked;
    // otherwise, with Selection3DActive, the element under (X, Y) is (locked ones only with Ctrl).
    void MouseUp(bool p_ctrl, int32_t X, int32_t Y);
    // ---- picking, into ElemsSelect (pixels of the last frame) ----
    // The selectable elements the mouse ray meets within two pixels, in the order the scene gives
    // them; f_ZClic becomes the nearest one's distance from the near plane. Nothing hit: the list
    // is empty and f_ZClic stays.
    void PickByRayAtPoint(int32_t p_x, int32_t p_y, bool p_lockedSelectable);
    // The selectable, unlocked elements inside the four-sided cone of the rectangle's corner rays
    // (its corners in any order).
    void PickByRayInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2);
    // The selectable elements drawn within the LargeurSelection square centred on the pixel, by
    // drawing the scene again in OpenGL selection mode: in the order of their first hit, each
    // once; f_ZClic becomes the depth of the nearest hit, selectable or not. Nothing hit: the list
    // is empty and f_ZClic stays.
    void PickOpenGLAtPoint(int32_t p_x, int32_t p_y, bool p_lockedSelectable);
    // The same over the rectangle (its corners in any order), locked elements not selectable.
    void PickOpenGLInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2);
    // Numbers the scene's elements for selection mode: depth first, a composite before its
    // children, children in list order, the scene root 1.
    void NumberSceneElements();
    // The scene's element of that number (the first one, depth first), or nil.
    t_element3D* FindElementByNumber(int32_t p_number);
    // Who makes a context current around the picks that draw (the widget): the answer to true is
    // whether one is current, and only a true answer is matched by a call with false. None: the
    // caller's context is current.
    void SetMakeCurrent(std::function<bool(bool)> p_makeCurrent) { f_makeCurrent = std::move(p_makeCurrent); }
    // Moves the target along the view axis to the last picked depth from the near plane's centre.
    void UpdatePositionViseeApresClickSouris();
    double GetZClic() const { return f_ZClic; }
    const TSelectionVisionneuse3D& GetSelectionV3D() const { return f_selectionV3D; }
    bool GetDeplacementEnCours() const { return f_deplacement_en_cours; }
    // The last eye-ray contacts with the rotation sphere.
    const t_resultat_contact_sphere_droite& GetContacts() const { return f_contacts; }
    int32_t GetXFinFenSelect() const { return f_xFinFenSelect; }
    int32_t GetYFinFenSelect() const { return f_yFinFenSelect; }
    bool WheelZoomIn(TPoint p_MousePos) { return WheelZoom(p_MousePos, -100); }
    bool WheelZoomOut(TPoint p_MousePos) { return WheelZoom(p_MousePos, 100); }
    // The size of the last frame in device pixels (1 x 1 before the first).
    int32_t GetFrameWidth() const { return f_width; }
    int32_t GetFrameHeight() const { return f_height; }

    // ---- colours ----
    TCouleurVisu GetCouleurFond() const { return f_CouleurFond; }
    void SetCouleurFond(TCouleurVisu p_value);
    TCouleurVisu GetCouleurFondDegrade() const { return f_CouleurFondDegrade; }
    void SetCouleurFondDegrade(TCouleurVisu p_value) { Store(f_CouleurFondDegrade, p_value); }
    TCouleurVisu GetCouleurElementsVisu() const { return f_CouleurElementsVisu; }
    void SetCouleurElementsVisu(TCouleurVisu p_value) { Store(f_CouleurElementsVisu, p_value); }

    // ---- drawing switches (each setter stores and invalidates) ----
#define TV_VIEWER_SWITCH(type, name)                                                                         \
    type Get##name() const {                                                                                 \
        return f_##name;                                                                                     \
    }                                                                                                        \
    void Set##name(type p_value) {                                                                           \
        Store(f_##name, p_value);                                                                            \
    }
    TV_VIEWER_SWITCH(bool, SphereVisible)
    TV_VIEWER_SWITCH(bool, LumiereVisible)
    TV_VIEWER_SWITCH(bool, TriedreVisible)
    TV_VIEWER_SWITCH(double, RayonSphere)
    TV_VIEWER_SWITCH(bool, Antialiased)
    TV_VIEWER_SWITCH(bool, DepthTest)
    TV_VIEWER_SWITCH(bool, SemiDraw)
    TV_VIEWER_SWITCH(double, LineWidth)
    TV_VIEWER_SWITCH(double, PointSize)
    TV_VIEWER_SWITCH(int32_t, DepthTestMode)
    TV_VIEWER_SWITCH(bool, DessinFilaire)
    TV_VIEWER_SWITCH(bool, DessinVolume)
    TV_VIEWER_SWITCH(bool, DessinPoints)
    TV_VIEWER_SWITCH(bool, DessinMailles)
    TV_VIEWER_SWITCH(bool, DessinNormales)
    TV_VIEWER_SWITCH(bool, inverserFacettes)
    TV_VIEWER_SWITCH(bool, DoubleDessin)
    TV_VIEWER_SWITCH(t_modeRotation, ModeRotation)
    TV_VIEWER_SWITCH(bool, UseTransparency)
    TV_VIEWER_SWITCH(bool, SelectionContinue)
    TV_VIEWER_SWITCH(bool, Selection3DActive)
    TV_VIEWER_SWITCH(bool, Selection3DOpenGL)
    TV_VIEWER_SWITCH(bool, DessinIndiceNoeuds)
    TV_VIEWER_SWITCH(bool, DessinIndiceFacettes)
    TV_VIEWER_SWITCH(float, FactMouvement)
    TV_VIEWER_SWITCH(float, FactRotation)
    TV_VIEWER_SWITCH(bool, DrawShadows)
    TV_VIEWER_SWITCH(t_vect3, VecteurShadows)
    TV_VIEWER_SWITCH(bool, HideMouseOn3DViewRotation)
    TV_VIEWER_SWITCH(bool, RotationAllowed)
    TV_VIEWER_SWITCH(bool, UseSelectionModeWithColors)
    TV_VIEWER_SWITCH(bool, ColorMaterial)
    TV_VIEWER_SWITCH(int32_t, indiceTextureFond)
#undef TV_VIEWER_SWITCH
    // Read by the drawing state: the OpenGL control's lighting switch.
    bool GetLightOn() const {
        return f_LightOn;
    }
    void SetLightOn(bool p_value) {
        f_LightOn = p_value;
    }
    int32_t GetLargeurSelection() const {
        return f_selectionV3D.largeur;
    }
    void SetLargeurSelection(int32_t p_value) {
        f_selectionV3D.largeur = p_value;
    }
    std::string GetVersion() const {
        return f_Version;
    }
    // Fires onChangeVersion.
    void SetVersion(const std::string& p_value);
    Event onChangeVersion;

    bool HasBackGroundBitmap() const {
        return f_indiceTextureFond >= 0;
    }
    t_liste_textureInfo& GetListTextures() {
        return f_ListTextures;
    }
    const t_liste_textureInfo& GetListTextures() const {
        return f_ListTextures;
    }

    // ---- textures and frame capture (the OpenGL steps need the context current) ----
    // A picture turned into a texture of power-of-two sides. Without p_stream, an empty file name
    // or a file that does not exist gives p_idTexture -1, no offset, size (0, 0) and (1, -1).
    // The picture (the stream's remaining bytes, else the file) is read by its content; one that
    // does not read raises EInvalidGraphic naming it. p_FlipVertAxis mirrors it left to right. It
    // is fitted into p_Bitmap32Ok (power-of-two sides, at most the context's texture limit when a
    // texture is made) on the background colour with alpha 0, its margins returned in p_offset as
    // fractions of the texture, with a one-pixel frame of that colour. With p_LoadOpenGLTexture
    // the texture is made and listed (the background when p_fond, replacing the one before);
    // p_idTexture is its name, else 0. p_BitmapSize is the picture's size; the result is the
    // texture's size with p_crop, else the picture's.
    TPoint LoadTextureFromBitmapAndReturnBitmap32(const std::string& p_filename, TStream* p_stream,
                                                  bool p_fond, bool p_crop, bool p_FlipVertAxis,
                                                  int32_t& p_idTexture, t_vect2& p_offset,
                                                  TPoint& p_BitmapSize, RgbaPicture& p_Bitmap32Ok,
                                                  bool p_LoadOpenGLTexture);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis, int32_t& p_idTexture, t_vect2& p_offset,
                                 TPoint& p_BitmapSize);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis, int32_t& p_idTexture);
    TPoint LoadTextureFromBitmap(const std::string& p_filename, TStream* p_stream, bool p_fond, bool p_crop,
                                 bool p_FlipVertAxis);
    // The gradient background: a 64 x 64 texture from CouleurFondDegrade at the bottom row to
    // CouleurFond at the top, replacing the background before.
    void LoadTextureDegrade();
    // Deletes the background texture and its entry; nothing without one.
    void RemoveTextureFond();
    // The frame as it stands in the viewport (the caller draws it first), rows from the top.
    void RenderToBMP(RgbaPicture& BMP);
    // A block of the frame; its corner (p_y from the bottom edge) is moved inside the viewport.
    void RenderPortionToBMP(RgbaPicture& BMP, int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height);
    int32_t GetFonteBitmapListIndex() const {
        return f_fonteBitmapListIndex;
    }
    bool GetLumieresInitialisees() const {
        return f_lumieresInitialisees;
    }

    // ---- the selection rectangle, in window pixels from the top-left corner ----
    void SetSelectionRectangle(int32_t p_x, int32_t p_y, int32_t p_xFin, int32_t p_yFin, bool p_shown);
    bool GetDrawFenSelect() const {
        return f_DrawFenSelect;
    }

    // ---- the steps of a frame, public for the navigation and picking that reuse them ----
    void DrawScene(bool p_selection, bool p_lockedSelectable, bool p_useTextures, int32_t p_textureMode);
    void DrawSceneWithShadows();
    void DrawShadowVolumes();
    void DrawBackgroundTexture(int32_t p_width, int32_t p_height);
    void DrawSelectionRectangle(int32_t p_width, int32_t p_height);
    void SetupDrawingState();

private:
    // The point of the target's plane under the pixel, for the pan; pv_point is left as it was
    // when the line of sight runs along the plane.
    void PanPlanePoint(int32_t p_PosX, int32_t p_PosY, t_vect3& pv_point);
    // The point of the rotation sphere grabbed under the pixel (the contact nearer to the eye).
    t_vect3 SpherePoint(int32_t X, int32_t Y);
    void SphereRotation(int32_t X, int32_t Y);
    void LookAround(int32_t X, int32_t Y);
    void ZoomDrag(int32_t X, int32_t Y);
    void RollDrag(int32_t X, int32_t Y);
    // The axis of a mouse move from the anchor to (X, Y): the screen's up direction for a
    // horizontal move, its right direction for a vertical one.
    t_vect3 ScreenAxis(int32_t X, int32_t Y) const;
    // Turns eye, target and up by p_angle about the axis through p_centre (a null axis leaves them).
    void TurnCamera(t_vect3 p_centre, t_vect3 p_axe, double p_angle);
    // Puts the cursor back on the anchor while moves are ignored; false when it could not.
    bool CursorBackOnAnchor();
    // The clip distances and the drawing switches a ray pick uses.
    void PickClipDistances(float& pv_near, float& pv_far) const;
    PickSwitches GetPickSwitches() const;
    void PickAtPoint(int32_t X, int32_t Y, bool p_lockedSelectable);
    void PickInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2);
    // An OpenGL pick of a p_width x p_height square centred on the pixel (p_x, p_y); false, nothing
    // done, when no context could be made current.
    bool PickOpenGL(int32_t p_x, int32_t p_y, int32_t p_width, int32_t p_height, bool p_lockedSelectable);
    // Reads the hit records after a selection-mode drawing into ElemsSelect and f_ZClic.
    void ProcessHits();
    template <typename T> void Store(T& p_field, const T& p_value) {
        p_field = p_value;
        Invalidate();
    }
    void CreateLights();
    void FreeLights();
    // Runs one drawing call of the scene, swallowing what it raises (the first of a frame is logged).
    void Guarded(const char* p_part, const std::function<void()>& p_draw);
    // Deletes the background's texture and forgets it; its entry stays, without a name.
    void DropBackgroundTexture();
    // A new texture of the bound parameters from a bottom-first RGBA block; its name.
    GLuint UploadTexture(const std::vector<uint8_t>& p_rgba, int32_t p_width, int32_t p_height);

    Event f_onInvalidate;

    std::string f_Version;
    TCouleurVisu f_CouleurFond{0.2f, 0.3f, 0.5f};
    TCouleurVisu f_CouleurFondDegrade{0, 0, 0};
    TCouleurVisu f_CouleurElementsVisu{0.8f, 0.2f, 0.2f};
    bool f_SphereVisible = false;
    bool f_LumiereVisible = true;
    bool f_TriedreVisible = true;
    double f_RayonSphere = 4;
    bool f_Antialiased = false;
    bool f_DepthTest = true;
    bool f_SemiDraw = false;
    double f_LineWidth = 1.5;
    double f_PointSize = 2;
    int32_t f_DepthTestMode = 0;
    bool f_DessinFilaire = true;
    bool f_DessinVolume = true;
    bool f_DessinPoints = true;
    bool f_DessinMailles = true;
    bool f_DessinNormales = true;
    bool f_inverserFacettes = true;
    bool f_DoubleDessin = true;
    t_modeRotation f_ModeRotation = t_modeRotation::MRAvecSphere;
    t_modeProjection f_ModeProjection = t_modeProjection::MPPerspective;
    bool f_UseTransparency = true;
    bool f_SelectionContinue = false;
    bool f_Selection3DActive = true;
    bool f_Selection3DOpenGL = true;
    bool f_DessinIndiceNoeuds = false;
    bool f_DessinIndiceFacettes = false;
    bool f_lumieresInitialisees = false;
    bool f_lumieresCrees = false;
    t_position3d f_positionOeil{20, -7, 7};
    t_position3d f_positionVisee{0, 0, 0};
    t_position3d f_positionHaut{0, 0, 2};
    std::array<std::unique_ptr<t_lumiere>, 8> f_lumiere;
    TLumieres f_Lumieres{[this] { Invalidate(); }};
    int32_t f_xSouris = 0;
    int32_t f_ySouris = 0;
    int32_t f_xFinFenSelect = 0;
    int32_t f_yFinFenSelect = 0;
    bool f_DrawFenSelect = false;
    double f_largeurChampOrtho = 10;
    double f_anglePerspectiveY = 45;
    double f_NearClipPlanDist = 0.02;
    double f_FarClipPlanDist = 500;
    std::unique_ptr<t_elt3d_complexe> f_scene;
    int32_t f_fonteBitmapListIndex = -1;
    TSelectionVisionneuse3D f_selectionV3D;
    // The distance from the near plane of the last thing picked.
    double f_ZClic = 0;
    // The picked elements; they belong to the scene.
    std::vector<t_element3D*> f_ElemsSelect;
    int32_t f_indiceTextureFond = -1;
    t_liste_textureInfo f_ListTextures;
    float f_FactMouvement = 1;
    float f_FactRotation = 1;
    bool f_DrawShadows = false;
    t_vect3 f_VecteurShadows{0, 1, 0};
    bool f_HideMouseOn3DViewRotation = true;
    bool f_RotationAllowed = true;
    bool f_UseSelectionModeWithColors = false;
    bool f_ColorMaterial = false;
    bool f_LightOn = false;
    bool f_contextCurrent = false;
    bool f_exceptionLogged = false;
    int32_t f_width = 1;
    int32_t f_height = 1;
    // The drags: the last un-projected mouse point, the grabbed point and where it went.
    double f_x = 0;
    double f_y = 0;
    double f_z = 0;
    t_vect3 f_depart{};
    t_vect3 f_arrivee{};
    t_resultat_contact_sphere_droite f_contacts;
    // The drag under way and the modifiers captured at its start.
    bool f_deplacement_en_cours = false;
    bool f_right_enfonce = false;
    bool f_ctrl_enfonce = false;
    bool f_shift_enfonce = false;
    bool f_alt_enfonce = false;
    // Set while the viewer moves the cursor itself.
    bool f_desactiveMouvement = false;
    int32_t f_oldX = -1;
    int32_t f_oldY = -1;
    t_curseurVisionneuse* f_curseur = nullptr;
    std::function<bool(bool)> f_makeCurrent;
};

} // namespace tv
