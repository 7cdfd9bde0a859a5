// The viewer's mouse drags: sphere and camera rotation, look-around, zoom drag, roll, pan and the
// rubber band, with the cursor hidden and put back where a rotation asks for it.
#include "foundation/vect_math.h"
#include "view/render/viewer_geometry.h"
#include "view/render/viewer_renderer.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tv {

namespace {

double navigation_radians(double p_degrees) {
    return p_degrees * std::numbers::pi / 180;
}

// The larger of the two moves from the anchor, the vertical one when it is strictly larger.
int32_t navigation_drag_amount(int32_t p_dx, int32_t p_dy) {
    // Returns the move with its sign: dx 4 and dy -9 give -9, while a tie such as 3 and -3 keeps
    // the horizontal 3.
    return std::abs(p_dx) < std::abs(p_dy) ? p_dy : p_dx;
}

} // namespace

void ViewerRenderer::MouseDown(bool p_right, bool p_ctrl, bool p_shift, bool p_alt, int32_t X, int32_t Y) {
    f_deplacement_en_cours = true;
    f_ctrl_enfonce = p_ctrl;
    f_shift_enfonce = p_shift;
    f_right_enfonce = p_right;
    f_alt_enfonce = p_alt;
    // The branches follow the order in which MouseMove tests the same flags: Ctrl or Shift first,
    // then Alt, then the right button. Each one stores the start its drag measures from.
    if (p_ctrl || p_shift) {
        f_xSouris = X;
        f_ySouris = Y;
    } else if (p_alt) {
        f_xSouris = X;
        f_ySouris = Y;
        // The rubber band starts empty; f_DrawFenSelect waits for the first move, so an Alt click
        // without a move stays a pick at one point.
        f_xFinFenSelect = X;
        f_yFinFenSelect = Y;
    } else if (p_right) {
        StartPanScene(X, Y);
    } else if (f_RotationAllowed) {
        switch (f_ModeRotation) {
        case t_modeRotation::MRAvecSphere:
            f_depart = SpherePoint(X, Y);
            break;
        case t_modeRotation::MRPhotoModeler:
            StartRotationScene(X, Y);
            break;
        case t_modeRotation::MRBougePointVise:
            f_xSouris = X;
            f_ySouris = Y;
            break;
        }
    }
}

bool ViewerRenderer::MouseMove(int32_t X, int32_t Y) {
    // CursorBackOnAnchor raises f_desactiveMouvement while it moves the cursor, so a move event
    // delivered during that call cannot turn the view back.
    const bool ignored = f_desactiveMouvement || (X == f_oldX && Y == f_oldY);
    if (!ignored && f_deplacement_en_cours) {
        if (f_ctrl_enfonce) {
            ZoomDrag(X, Y);
        } else if (f_shift_enfonce) {
            RollDrag(X, Y);
        } else if (f_alt_enfonce) {
            f_xFinFenSelect = X;
            f_yFinFenSelect = Y;
            Store(f_DrawFenSelect, true);
        } else if (f_right_enfonce) {
            PanScene(X, Y);
        } else if (f_RotationAllowed) {
            switch (f_ModeRotation) {
            case t_modeRotation::MRAvecSphere:
                SphereRotation(X, Y);
                break;
            case t_modeRotation::MRPhotoModeler:
                RotationScene(X, Y, f_HideMouseOn3DViewRotation, 1.0f);
                break;
            case t_modeRotation::MRBougePointVise:
                LookAround(X, Y);
                break;
            }
        }
    } else if (!ignored && f_SelectionContinue && f_Selection3DActive) {
        PickAtPoint(X, Y, false);
    }
    f_oldX = X;
    f_oldY = Y;
    return !ignored;
}

void ViewerRenderer::MouseUp(bool p_ctrl, int32_t X, int32_t Y) {
    if (f_deplacement_en_cours && f_curseur != nullptr)
        f_curseur->RestoreCursor();
    f_deplacement_en_cours = false;
    f_ctrl_enfonce = false;
    f_shift_enfonce = false;
    f_right_enfonce = false;
    f_alt_enfonce = false;
    // Only a band that was drawn picks by rectangle. Other releases, the end of a rotation or pan
    // included, pick at the cursor when f_Selection3DActive is set, with Ctrl passed on as
    // p_lockedSelectable.
    if (f_DrawFenSelect) {
        f_xFinFenSelect = X;
        f_yFinFenSelect = Y;
        Store(f_DrawFenSelect, false);
        PickInRectangle(f_xSouris, f_ySouris, X, Y);
        Invalidate();
    } else if (f_Selection3DActive) {
        PickAtPoint(X, Y, p_ctrl);
    }
}

void ViewerRenderer::PickAtPoint(int32_t X, int32_t Y, bool p_lockedSelectable) {
    if (f_Selection3DOpenGL)
        PickOpenGLAtPoint(X, Y, p_lockedSelectable);
    else
        PickByRayAtPoint(X, Y, p_lockedSelectable);
}

void ViewerRenderer::PickInRectangle(int32_t p_x1, int32_t p_y1, int32_t p_x2, int32_t p_y2) {
    if (f_Selection3DOpenGL)
        PickOpenGLInRectangle(p_x1, p_y1, p_x2, p_y2);
    else
        PickByRayInRectangle(p_x1, p_y1, p_x2, p_y2);
}

t_vect3 ViewerRenderer::SpherePoint(int32_t X, int32_t Y) {
    t_vect3 point{};
    t_vect3 direction{};
    GetRayonSouris({X, Y}, point, direction);
    f_x = point[0];
    f_y = point[1];
    f_z = point[2];
    // Along the mouse ray, so that in orthographic projection too the grabbed point is the one
    // under the cursor.
    f_contacts = contact_sphere_droite(f_positionVisee.Getxyz(), point, direction, f_RayonSphere);
    // A ray that misses gives the sphere point nearest to it, so a drag past the outline goes on
    // turning. Otherwise the contact on the eye's side is the one seen.
    if (f_contacts.nombre != 2)
        return f_contacts.point[0];
    const t_vect3 eye = f_positionOeil.Getxyz();
    return vect3_distance(eye, f_contacts.point[0]) < vect3_distance(eye, f_contacts.point[1])
               ? f_contacts.point[0]
               : f_contacts.point[1];
}

void ViewerRenderer::SphereRotation(int32_t X, int32_t Y) {
    f_xSouris = X;
    f_ySouris = Y;
    f_arrivee = SpherePoint(X, Y);
    const t_vect3 centre = f_positionVisee.Getxyz();
    double angle = 0;
    t_vect3 axis{};
    angle_et_axe(centre, f_depart, f_arrivee, angle, axis);
    // The camera turns against the drag, so the scene seems to follow it. The world point f_depart
    // is then under the cursor again, which is why f_depart is not updated.
    TurnCamera(centre, axis, -angle);
}

void ViewerRenderer::StartRotationScene(int32_t p_PosX, int32_t p_PosY) {
    f_xSouris = p_PosX;
    f_ySouris = p_PosY;
}

void ViewerRenderer::RotationScene(int32_t p_PosX, int32_t p_PosY, bool p_recalleSouris, float p_sensivity) {
    if (p_recalleSouris && f_curseur != nullptr)
        f_curseur->HideCursor();
    const double pixels = std::hypot(p_PosX - f_xSouris, p_PosY - f_ySouris);
    // One pixel is one degree before the factors: a move of 30 by 40 pixels gives 50 degrees.
    const double angle = navigation_radians(pixels) * f_FactRotation * p_sensivity;
    // Taken before the anchor can change below, because ScreenAxis measures from f_xSouris and
    // f_ySouris.
    const t_vect3 axis = ScreenAxis(p_PosX, p_PosY);
    // A cursor that cannot be put back would make every event turn further from the anchor.
    if (!p_recalleSouris || !CursorBackOnAnchor()) {
        f_xSouris = p_PosX;
        f_ySouris = p_PosY;
    }
    TurnCamera(f_positionVisee.Getxyz(), axis, -angle);
}

void ViewerRenderer::LookAround(int32_t X, int32_t Y) {
    if (f_curseur != nullptr)
        f_curseur->HideCursor();
    const double pixels = std::hypot(X - f_xSouris, Y - f_ySouris);
    // Eight pixels make a degree here, and the turn below is about the eye, so only the target and
    // the up vector move.
    const double angle = navigation_radians(pixels / 8) * f_FactRotation;
    const t_vect3 axis = ScreenAxis(X, Y);
    if (!CursorBackOnAnchor()) {
        f_xSouris = X;
        f_ySouris = Y;
    }
    TurnCamera(f_positionOeil.Getxyz(), axis, -angle);
}

void ViewerRenderer::ZoomDrag(int32_t X, int32_t Y) {
    const int32_t d = navigation_drag_amount(X - f_xSouris, Y - f_ySouris);
    ZoomVue3D(4.0f * static_cast<float>(d) * f_FactMouvement, false, 0, 0);
    Invalidate();
    // The anchor follows the cursor, so each event zooms by its own step. With a positive
    // f_FactMouvement, a move right or down widens the view or takes the eye farther away.
    f_xSouris = X;
    f_ySouris = Y;
}

void ViewerRenderer::RollDrag(int32_t X, int32_t Y) {
    const int32_t d = navigation_drag_amount(X - f_xSouris, Y - f_ySouris);
    // Sixty pixels make one degree before the factor.
    const double angle = navigation_radians(d / 60.0) * f_FactRotation;
    const t_vect3 eye = f_positionOeil.Getxyz();
    // rotation_points_axe turns points, so the up vector becomes a point beside the eye, turns
    // about the line of sight and is read back as a difference.
    t_vect3 tip = vect3_add(eye, f_positionHaut.Getxyz());
    rotation_points_axe(eye, vect3_sub(eye, f_positionVisee.Getxyz()), angle, &tip, 1);
    f_positionHaut.Setxyz(vect3_sub(eye, tip));
    Invalidate();
    f_xSouris = X;
    f_ySouris = Y;
}

t_vect3 ViewerRenderer::ScreenAxis(int32_t X, int32_t Y) const {
    // d runs from eye to target, so r points right and u up on the screen. The sum is
    // perpendicular to the drag: a horizontal move turns about u, a vertical one about r. Its
    // length is in pixels, and zero without a move, which TurnCamera takes as nothing to do.
    const t_vect3 d = vect3_sub(f_positionOeil.Getxyz(), f_positionVisee.Getxyz());
    t_vect3 r = vect3_cross(d, f_positionHaut.Getxyz());
    t_vect3 u = vect3_cross(r, d);
    vect3_normalize(r);
    vect3_normalize(u);
    return vect3_add(vect3_scale(r, static_cast<float>(Y - f_ySouris)),
                     vect3_scale(u, static_cast<float>(X - f_xSouris)));
}

void ViewerRenderer::TurnCamera(t_vect3 p_centre, t_vect3 p_axe, double p_angle) {
    if (vect3_length(p_axe) == 0)
        return;
    // The up vector is a direction, not a point: turning the origin and the vector's tip and
    // taking their difference removes the shift that a turn about p_centre adds.
    t_vect3 points[4]{f_positionOeil.Getxyz(), f_positionVisee.Getxyz(), t_vect3{0, 0, 0},
                      f_positionHaut.Getxyz()};
    rotation_points_axe(p_centre, p_axe, p_angle, points, 4);
    f_positionOeil.Setxyz(points[0]);
    f_positionVisee.Setxyz(points[1]);
    f_positionHaut.Setxyz(vect3_sub(points[2], points[3]));
    Invalidate();
}

bool ViewerRenderer::CursorBackOnAnchor() {
    // False tells the callers to move the anchor to the cursor instead.
    if (f_curseur == nullptr)
        return false;
    f_desactiveMouvement = true;
    const bool moved = f_curseur->MoveCursor(f_xSouris, f_ySouris);
    f_desactiveMouvement = false;
    return moved;
}

} // namespace tv
