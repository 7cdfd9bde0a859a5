/*
 * Turns the names picked in the measuring tool into positions, and positions into distances,
 * angles and texts, without holding state of its own. MeasureSubPointNames and
 * GetMeasurePointPosition are a pair: the second finds a point by the text the first listed, so
 * both must search rig, sails, cable points and anchors alike. The angle functions work in double
 * on the float coordinates and return degrees, which FormatMeasureAngle turns into text.
 */
#include "shell/measure_points.h"

#include "boat/bateau.h"
#include "boat/sail/voile_sk.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "rig/element_rig.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/cable.h"
#include "settings/tarvano_software.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tv {

namespace {

// The item naming one of a cable's own points.
std::string MeasureCablePointName(const t_pCable& p_cable, int32_t p_index) {
    // Both the listing and the lookup build the name here, so they match letter for letter: "Mast"
    // and "Head" give "Mast - Head". If two points share a name, the lookup returns the first.
    return p_cable.f_listeRefPt[p_index] + " - " + p_cable.f_listeRefInternePt[p_index];
}

// The shortest of the three parallel lists sets the count, so an index below it is valid in each.
// Lists of 5, 5 and 4 entries give 4 points.
int32_t MeasureCablePointCount(const t_pCable& p_cable) {
    return std::min({p_cable.f_listeRefPt.GetCount(), p_cable.f_listeRefInternePt.GetCount(),
                     p_cable.f_listePts.GetCount()});
}

t_element3D* FindMeasureElement(t_bateau* p_boat, const std::string& p_element) {
    if (p_boat == nullptr || p_element.empty())
        return nullptr;
    return p_boat->Getrig().trouve_element(p_element, false);
}

// Signed angle from a to b in degrees; 0 when either is shorter than 1e-12 on both axes.
double MeasureSignedAngle2D(double p_ax, double p_ay, double p_bx, double p_by) {
    constexpr double kTiny = 1e-12;
    // A vector this short has no usable direction, as when a line is seen end on; its angle would
    // be rounding noise.
    if ((std::abs(p_ax) < kTiny && std::abs(p_ay) < kTiny) ||
        (std::abs(p_bx) < kTiny && std::abs(p_by) < kTiny))
        return 0.0;
    // Cross product over dot product: the sign gives the turning direction and the vectors need no
    // unit length. From (1, 0) to (0, 1) the cross is 1 and the dot 0, giving 90; swapped, it
    // gives -90.
    const double angle = std::atan2(p_ax * p_by - p_ay * p_bx, p_ax * p_bx + p_ay * p_by);
    return angle * 180.0 / std::numbers::pi;
}

} // namespace

TStringList MeasureElementNames(t_bateau* p_boat) {
    if (p_boat == nullptr)
        return {};
    return p_boat->GetListeNomAncrages();
}

TStringList MeasureSubPointNames(t_bateau* p_boat, const std::string& p_element) {
    TStringList names;
    if (p_boat == nullptr || p_element.empty())
        return names;
    t_element3D* element = FindMeasureElement(p_boat, p_element);
    // The rig is searched first, so an identifier found there is never looked up among the sails.
    if (element == nullptr) {
        if (t_VoileSk* sail = p_boat->Getliste_voiles().RetourneVoileSuivantIdent(p_element)) {
            const TStringList& anchors = sail->GetNomAncragesInduits();
            for (int i = 0; i < anchors.GetCount(); ++i)
                names.Add(anchors[i]);
        }
        return names;
    }
    if (auto* cable = dynamic_cast<t_Cable*>(element)) {
        const t_pCable& params = cable->GetpCable();
        for (int32_t i = 0; i < MeasureCablePointCount(params); ++i)
            names.Add(MeasureCablePointName(params, i));
    }
    // Not an else branch: an element that passes both casts lists its cable points first and its
    // induced anchors after them.
    if (auto* rigElement = dynamic_cast<t_ElementRig*>(element)) {
        const TStringList& anchors = rigElement->GetNomAncragesInduits();
        for (int i = 0; i < anchors.GetCount(); ++i)
            names.Add(anchors[i]);
    }
    return names;
}

t_vect3 GetMeasurePointPosition(t_bateau* p_boat, const std::string& p_element, const std::string& p_point) {
    if (p_boat == nullptr || p_element.empty())
        return {0, 0, 0};
    t_element3D* element = FindMeasureElement(p_boat, p_element);
    if (element == nullptr) {
        t_VoileSk* sail = p_boat->Getliste_voiles().RetourneVoileSuivantIdent(p_element);
        if (sail == nullptr)
            return {0, 0, 0};
        const TStringList& names = sail->GetNomAncragesInduits();
        const t_liste_vect3& anchors = sail->GetAncragesInduits();
        const int index = names.IndexOf(p_point);
        // Names and positions are separate lists, so a name that is found may still lack a
        // position; the second test keeps the index within the anchors.
        if (index < 0 || index >= anchors.GetCount())
            return {0, 0, 0};
        return anchors.Items(index);
    }
    if (auto* cable = dynamic_cast<t_Cable*>(element)) {
        // Cable points are returned as stored, without the frame change below. A name that matches
        // none of them goes on to the anchors, so a cable point wins over an anchor of the same
        // name.
        const t_pCable& params = cable->GetpCable();
        for (int32_t i = 0; i < MeasureCablePointCount(params); ++i)
            if (MeasureCablePointName(params, i) == p_point)
                return params.f_listePts.Items(i);
    }
    t_mat44 frame = mat44_translation({0, 0, 0});
    p_boat->Getrig().trouve_chgt_repere_elem(element, mat44_translation({0, 0, 0}), frame);
    // Stays zero when no anchor matches, so the result is the frame's origin. That is why
    // MeasurePanel asks PointChosen before it shows a position.
    t_vect3 local{0, 0, 0};
    if (auto* rigElement = dynamic_cast<t_ElementRig*>(element)) {
        const TStringList& names = rigElement->GetNomAncragesInduits();
        const t_liste_vect3& anchors = rigElement->GetAncragesInduits();
        const int index = names.IndexOf(p_point);
        if (index >= 0 && index < anchors.GetCount())
            local = anchors.Items(index);
    }
    return mat44_transform_point(frame, local);
}

// The cross product's length is never negative, so the result lies between 0 and 180 and has no
// sign. For (1, 0, 0) and (1, 1, 0) the cross length and the dot are both 1, giving 45; opposite
// vectors give 0 and a negative dot, hence 180.
double MeasureAngle3D(const t_vect3& p_u, const t_vect3& p_v) {
    const double ux = p_u[0], uy = p_u[1], uz = p_u[2];
    const double vx = p_v[0], vy = p_v[1], vz = p_v[2];
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dot = ux * vx + uy * vy + uz * vz;
    if (cross == 0.0 && dot == 0.0)
        return 0.0;
    // atan2 keeps its precision for nearly parallel vectors, where acos of the cosine does not.
    return std::atan2(cross, dot) * 180.0 / std::numbers::pi;
}

std::array<double, 3> MeasureProjectedAngles(const t_vect3& p_p1, const t_vect3& p_p2, const t_vect3& p_p3,
                                             const t_vect3& p_p4) {
    std::array<double, 3> u{};
    std::array<double, 3> v{};
    for (size_t k = 0; k < 3; ++k) {
        u[k] = static_cast<double>(p_p2[k]) - p_p1[k];
        v[k] = static_cast<double>(p_p4[k]) - p_p3[k];
    }
    // Normal to X: axes Y then Z; to Y: Z then X; to Z: X then Y.
    return {MeasureSignedAngle2D(u[1], u[2], v[1], v[2]), MeasureSignedAngle2D(u[2], u[0], v[2], v[0]),
            MeasureSignedAngle2D(u[0], u[1], v[0], v[1])};
}

// Moves the point along the direction by t, which is direction·(plane point - point) over
// direction·direction, so the direction may have any length. Point (1, 2, 5), plane point (0, 0,
// 1) and direction (0, 0, 2) give dd = 4, dq = -8, t = -2 and the result (1, 2, 1).
t_vect3 ProjectOnViewPlane(const t_vect3& p_point, const t_vect3& p_planePoint, const t_vect3& p_direction) {
    double dd = 0.0;
    double dq = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        dd += static_cast<double>(p_direction[k]) * p_direction[k];
        dq += static_cast<double>(p_direction[k]) * (static_cast<double>(p_planePoint[k]) - p_point[k]);
    }
    if (dd == 0.0)
        return p_point;
    const double t = dq / dd;
    t_vect3 result{};
    for (size_t k = 0; k < 3; ++k)
        result[k] = static_cast<float>(p_point[k] + t * p_direction[k]);
    return result;
}

std::string FormatMeasureLength(double p_metres) {
    const t_TarvanoSoftware& application = tarvano_software();
    // Unit and digits are asked for with the same arguments so that they belong together, and on
    // each call, so a changed setting shows at the next update.
    const t_Unite unit = application.GetUnitForMeasureType(TM_LONGUEUR, true);
    return format_measure(internal_unit_of_measure(TM_LONGUEUR), unit, TM_LONGUEUR, p_metres,
                          application.GetDigitsForMeasureType(TM_LONGUEUR, true), false) +
           " " + unit_symbol(unit, TM_LONGUEUR, true, false);
}

std::string FormatMeasureAngle(double p_degrees) {
    char text[64];
    // The buffer size bounds the output. The value is rounded, so 59.9999 becomes 60.00, and the
    // decimal sign follows the C locale.
    std::snprintf(text, sizeof text, "%.2f", p_degrees);
    return std::string(text) + "°";
}

// The text is HTML, so its line breaks are br tags; Measure2DHint is plain text and breaks its
// line with \r\n.
std::string Measure2DMessageText(const std::string& p_length) {
    return "<br><center><b>2D Distance:   " + p_length + "<br></b></center>" +
           "<br><i>Warning! This is a projected distance.<br>Please select the correct view point/projection "
           "axis "
           "before any measurement!</i>";
}

std::string Measure2DHint(const std::string& p_length) {
    return "Measure 2D distances\r\nLast measured distance: " + p_length;
}

} // namespace tv
