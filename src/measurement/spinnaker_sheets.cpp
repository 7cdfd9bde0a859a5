/*
 * Turns spinnaker sheets into the text lines that place the sail in the rig, and into the edge
 * lengths the sail is drawn from. The symmetric sheet leans on its field table: the shared base
 * loads, saves, copies and resets through it, while the code here adds defaults, validity and
 * geometry. That geometry runs in a fixed order, from pole length to mast points, tack and clew,
 * and falls back on other measurements where one is under 0.1. The kept mast values and the sail's
 * triangle feed it, so they must be set before SaveToDES. The generic sheet only solves a triangle
 * from three distances.
 */
#include "measurement/spinnaker_sheets.h"

#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "measurement/sheet_fields.h"
#include "measurement/sheet_geometry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tv {

namespace {

using SpiText = std::string t_SpiLmvOD::*;

// Stored values are floats and reach here exactly; constants are written as they are.
std::string spinnaker_number(double p_value) {
    return float_to_text(p_value);
}

// The point of the circle (centre W, radius, in the plane normal to t) on the plane through Q
// with normal N that p_better prefers of the two; false when the circle does not reach the plane.
template <class Better>
bool spinnaker_circle_on_plane(const sheet_geometry::Vec3& W, double p_rayon, const sheet_geometry::Vec3& t,
                               const sheet_geometry::Vec3& Q, const sheet_geometry::Vec3& N, Better p_better,
                               sheet_geometry::Vec3& pv_point) {
    using namespace sheet_geometry;
    // e1: N's part in the circle's plane; the circle is W + r (cos a e1 + sin a e2).
    const Vec3 nPerp = N - t * dot(N, t);
    // With t of length 1, nPerp is what remains of N once its part along t is removed. A length
    // near 0 means that the circle's plane is parallel to the plane through Q, so no pair of
    // crossings exists and the division below would blow up.
    const double longueur = norm(nPerp);
    if (longueur < kSheetVanishingDivisor || p_rayon <= 0)
        return false;
    const Vec3 e1 = nPerp * (1.0 / longueur);
    const Vec3 e2 = cross(t, e1);
    // e2 has no part along N, so a point of the circle is on the plane when dot(W - Q, N) +
    // p_rayon * longueur * cos a is 0. With W 0.3 above the plane, a radius of 0.5 and longueur 1,
    // cosA is -0.6 and sinA 0.8: both points lie 0.3 below W, 0.4 to either side along e2.
    const double cosA = -dot(W - Q, N) / (p_rayon * longueur);
    // Beyond these bounds the circle ends before it reaches the plane. At exactly 1 or -1 it
    // touches the plane and both candidates are the same point.
    if (cosA < -1.0 || cosA > 1.0)
        return false;
    const double sinA = sqrt_clamped(1 - cosA * cosA);
    const Vec3 a = W + (e1 * cosA + e2 * sinA) * p_rayon;
    const Vec3 b = W + (e1 * cosA - e2 * sinA) * p_rayon;
    // pv_point is written on success only, so a caller must test the result before using it.
    pv_point = p_better(a, b) ? a : b;
    return true;
}

} // namespace

// ---- the symmetric spinnaker sheet ------------------------------------------------------------------

const SheetTable<t_SpiLmvOD>& t_SpiLmvOD::Table() {
    using S = t_SpiLmvOD;
    using enum SheetValueKind;
    // The two conditions are complementary: a spreadsheet gets either the mid girth or the area,
    // and an empty text for the other. Both values stay stored whichever is in use.
    const auto by_girth = [](const S& p_sheet) { return p_sheet.f_SpiLmv_SizeParameter == 0; };
    const auto by_area = [](const S& p_sheet) { return p_sheet.f_SpiLmv_SizeParameter != 0; };
    // Built once, on the first call, and shared by all sheets of the kind, since it holds member
    // pointers and no values. The quoted names are the keys of stored sheets, so renaming one cuts
    // off the values already saved under it. A new member needs a row here to be saved, loaded and
    // copied by SheetKind.
    static const SheetTable<S> table = {
        .stored = sail_sheet_fields<S>({
            {"B_I", LargeLength, &S::f_SpiLmv_I},
            {"B_J", LargeLength, &S::f_SpiLmv_J},
            {"B_TACKMARGIN", LargeLength, &S::f_SpiLmv_TackMargin},
            {"B_HEADMARGIN", LargeLength, &S::f_SpiLmv_HeadMargin},
            {"B_POLELENGTH", LargeLength, &S::f_SpiLmv_PoleLength},
            {"B_POLEHEIGHT", LargeLength, &S::f_SpiLmv_PoleHeight},
            {"B_POLEANGLE", Angle, &S::f_SpiLmv_PoleAngle},
            {"SL", LargeLength, &S::f_SpiLmv_SL},
            {"SF", LargeLength, &S::f_SpiLmv_SF},
            {"SMG", LargeLength, &S::f_SpiLmv_SMG},
            {"SURFACE", Area, &S::f_SpiLmv_Surface},
            {"SIZEPARAMETER", Integer, &S::f_SpiLmv_SizeParameter},
        }),
        .runTime = front_face_values<S>({
            {&S::f_TetiereAngle},
            {&S::f_TetiereTwist},
        }),
        .variables = sail_sheet_variables<S>({
            {"BoatMeasurement_I", &S::f_SpiLmv_I},
            {"BoatMeasurement_J", &S::f_SpiLmv_J},
            {"BoatMeasurement_TackMargin", &S::f_SpiLmv_TackMargin},
            {"BoatMeasurement_HeadMargin", &S::f_SpiLmv_HeadMargin},
            {"BoatMeasurement_PoleLength", &S::f_SpiLmv_PoleLength},
            {"BoatMeasurement_PoleHeight", &S::f_SpiLmv_PoleHeight},
            {"BoatMeasurement_PoleAngle", &S::f_SpiLmv_PoleAngle},
            {"SailMeasurement_SL", &S::f_SpiLmv_SL},
            {"SailMeasurement_SF", &S::f_SpiLmv_SF},
            {"SailMeasurement_SMG", &S::f_SpiLmv_SMG, by_girth},
            {"SailMeasurement_SailArea", &S::f_SpiLmv_Surface, by_area},
        }),
    };
    return table;
}

t_SpiLmvOD::t_SpiLmvOD() {
    f_typeVoile = "Spi";
    raz();
}

// The constructor calls this too, so a new sheet and a reset one start alike. A length of 0 counts
// as not measured: SaveToDES then replaces it where it has a fallback, and IsValid reports it
// where the sail needs it.
void t_SpiLmvOD::raz() {
    ResetKeptValues();
    f_COMMENT.clear();
    for (float* v : {&f_SpiLmv_I, &f_SpiLmv_J, &f_SpiLmv_SL, &f_SpiLmv_SF, &f_SpiLmv_SMG, &f_SpiLmv_Surface,
                     &f_SpiLmv_PoleLength, &f_SpiLmv_PoleHeight})
        *v = 0;
    f_SpiLmv_SizeParameter = 0;
    f_SpiLmv_TackMargin = 0.05f;
    f_SpiLmv_HeadMargin = 0.15f;
    f_SpiLmv_PoleAngle = 40;
}

// The test is on the presence of the key and not on its value, so a stored angle of 0 is kept. It
// comes after the table load so that the load cannot overwrite the 60 degrees.
void t_SpiLmvOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
    SheetKind::LoadFromNodeXML(p_Node);
    // Sheets stored before the pole angle existed had their pole at 60 degrees.
    if (!p_Node.find_child_by_attribute("info", "name", "B_POLEANGLE"))
        f_SpiLmv_PoleAngle = 60;
}

// Both angles go out in the description line of SaveToDES, so they have to be set before it is
// called.
void t_SpiLmvOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
    f_TetiereAngle = p_angleDeg;
    f_TetiereTwist = p_twistDeg;
}

// The sail is symmetric, so SL serves as both luff and leech. The size parameter then selects the
// width target: mode 2 aims at the area, mode 1 at the mid girth.
t_sailEdgesMeasurements t_SpiLmvOD::getSailEdgesMeasurements() const {
    t_sailEdgesMeasurements m = measured_sail_edges(f_SpiLmv_SL, f_SpiLmv_SL, f_SpiLmv_SF, 1, 0, 0.01f, 0);
    m.SymetricalSail = true;
    if (f_SpiLmv_SizeParameter != 0) {
        m.WidthAdjustementMode = 2;
        m.WidthTarget = f_SpiLmv_Surface;
    } else {
        m.WidthAdjustementMode = 1;
        m.WidthTarget = f_SpiLmv_SMG;
    }
    return m;
}

// Gathers every missing measurement before concluding, so that the user sees them together. Of mid
// girth and area only the one in use is checked: with a size parameter of 0, an area of 0 is no
// error.
bool t_SpiLmvOD::IsValid(std::string& p_errors) const {
    std::string errors;
    if (f_SpiLmv_SL < 0.1f)
        AddErrorMessage(errors, "SL");
    if (f_SpiLmv_SF < 0.1f)
        AddErrorMessage(errors, "SF");
    if (f_SpiLmv_SizeParameter != 0) {
        if (f_SpiLmv_Surface < 0.1f)
            AddErrorMessage(errors, "Surface");
    } else if (f_SpiLmv_SMG < 0.1f) {
        AddErrorMessage(errors, "SMG");
    }
    return ConcludeValidity(errors, p_errors);
}

void t_SpiLmvOD::SaveInfoComplementaires(TStringList& p_dest) const {
    p_dest.Clear();
    add_flag_summary(p_dest, *this);
}

// Works with x along the boat, y up and z across it. The mast lies in the plane z = 0, and a pole
// at angle 0 points to positive x.
void t_SpiLmvOD::SaveToDES(const std::string& p_ident, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    const double rake = f_MastRakeDegre * std::numbers::pi / 180.0;
    // The unit direction up the mast: a positive rake leans its top towards negative x.
    const Vec2 u{-std::sin(rake), std::cos(rake)};
    const double deck = f_WaterlineToDeckAtMastPos;
    const double hauteur = f_SpiLmv_PoleHeight;

    // 1. The pole length, else J, else from the foot.
    double r = f_SpiLmv_PoleLength;
    // Takes the first usable length. With neither pole length nor J, a foot of 7.2 gives a pole of
    // 4.
    if (r < 0.1) {
        r = f_SpiLmv_J;
        if (r < 0.1)
            r = f_SpiLmv_SF / 1.8;
    }
    // 2. The pole fitting on the mast.
    Vec2 P2{std::sin(-rake) * hauteur, hauteur + f_RoofHeight + deck};
    // The result is ignored on purpose: without a mast face or a crossing P2 keeps the position
    // computed from the rake. The hound below relies on the same rule.
    face_crossing(f_poly3dFaceAvantMat.get(), {0, f_RoofHeight + deck}, hauteur, P2);
    // 3. The hound at the halyard height.
    double I = f_SpiLmv_I;
    // Without a halyard height the luff is taken as the hypotenuse over J, lengthened by the
    // division by 0.95. An SL of 12.35 gives 13, and with a J of 5 the height is 12. A luff
    // shorter than J gives 0.
    if (I < 0.1) {
        const double J = f_SpiLmv_J < 0.1 ? r : f_SpiLmv_J;
        const double luff = f_SpiLmv_SL / 0.95;
        I = sqrt_clamped(luff * luff - J * J);
    }
    Vec2 Q2 = Vec2{0, deck} + u * I;
    face_crossing(f_poly3dFaceAvantMat.get(), {0, deck}, I, Q2);
    const Vec3 P{P2.x, P2.y, 0};
    const Vec3 Q{Q2.x, Q2.y, 0};

    // 4. The pole turned about the vertical by the pole angle.
    const double gamma = f_SpiLmv_PoleAngle * std::numbers::pi / 180.0;
    // A positive angle swings the pole to negative z: a length of 4 at 40 degrees gives about
    // (3.06, 0, -2.57).
    Vec3 v{r * std::cos(gamma), 0, -r * std::sin(gamma)};
    Vec3 T = P + v;
    const double alpha = 50.0;
    double beta = 90.0;
    const double marge = f_SpiLmv_HeadMargin;

    // 5. With the sail's triangle, the tack where the luff reaches from the hound.
    double Fb = 0;
    if (f_UseTriangleVoileForCalculation) {
        const t_triangle& t = f_TriangleVoile;
        const double Lb =
            norm(Vec3{t.amure[0], t.amure[1], t.amure[2]} - Vec3{t.drisse[0], t.drisse[1], t.drisse[2]});
        Fb = norm(Vec3{t.amure[0], t.amure[1], t.amure[2]} - Vec3{t.ecoute[0], t.ecoute[1], t.ecoute[2]});
        if (Lb > 0.001) {
            // The head margin is split by the angle alpha into a part across the luff, hs, and a
            // part along it, horsMarge. A margin of 0.15 at 50 degrees gives about 0.115 and
            // 0.096.
            const double hs = marge * std::sin(alpha * std::numbers::pi / 180.0);
            const double horsMarge = sqrt_clamped(marge * marge - hs * hs);
            // The distance from hound to tack: the luff's reach once hs is taken off sideways,
            // plus the tack margin and the head margin's part along the luff.
            const double Lp = sqrt_clamped(Lb * Lb - hs * hs) + f_SpiLmv_TackMargin + horsMarge;
            const Vec3 m = unit(Q - P);
            // The part of the pole's direction at right angles to the line from P to Q. It keeps
            // the tack on the side to which the pole angle swung it.
            const Vec3 w = unit(cross(m, cross(v, m)));
            const double base = norm(Q - P);
            // The tack is where a circle of radius r about P meets one of radius Lp about Q, and
            // abscisse is its distance from P along m. With r 5, Lp 13 and base 12 it is 0 and
            // hauteurApex is 5. Lengths that form no triangle give a height of 0, which puts the
            // tack on the line through P and Q.
            const double abscisse = base > 0 ? (r * r - Lp * Lp + base * base) / (2 * base) : 0.0;
            const double hauteurApex = sqrt_clamped(r * r - abscisse * abscisse);
            T = P + m * abscisse + w * hauteurApex;
            v = T - P;
            const Vec3 axe = unit(T - Q);
            const Vec3 W = Q + axe * horsMarge;
            Vec3 C1;
            Vec3 C2;
            // The head's two edge directions are sought on a circle of radius hs around the luff
            // axis: C1 in the plane z = 0, and C2 in the upright plane that holds the axis. The
            // angle between them, seen from W, becomes beta.
            const bool avecC1 = spinnaker_circle_on_plane(
                W, hs, axe, Q, Vec3{0, 0, 1}, [](const Vec3& a, const Vec3& b) { return a.x >= b.x; }, C1);
            const bool avecC2 = spinnaker_circle_on_plane(
                W, hs, axe, Q, unit(cross(axe, Vec3{0, 0, 1})),
                [](const Vec3& a, const Vec3& b) { return std::fabs(a.z) >= std::fabs(b.z); }, C2);
            // Without both points (a degenerate triangle) the head angle stays a right angle.
            if (avecC1 && avecC2) {
                const Vec3 a = unit(C1 - W);
                const Vec3 b = unit(C2 - W);
                beta = std::acos(std::clamp(dot(a, b), -1.0, 1.0)) * 180.0 / std::numbers::pi;
            }
        }
    }
    // 6. The clew across the boat from the tack.
    double zClew = -T.z;
    if (Fb > 0.001)
        zClew = T.z > 0 ? T.z - Fb : T.z + Fb;
    const Vec3 K{T.x, T.y, zClew};

    // 7. The lines.
    add_frame_start(p_stringList, "REF_" + p_ident);
    add_anchor(p_stringList, "MAST_PoleAnc", point3(P));
    add_anchor(p_stringList, "MAST_Hound", point3(Q));
    SheetTube pole;
    pole.name = "Pole";
    pole.start = P;
    pole.end = P + v;
    pole.square = true;
    pole.reference = "MAST_PoleAnc";
    add_tube(p_stringList, pole);
    add_anchor(p_stringList, "Clew", point3(K));
    // The description names the elements written above, so "Pole", "MAST_Hound" and "Clew" must
    // match the names given to add_tube and add_anchor. add_positioning also ends the frame opened
    // by add_frame_start.
    add_positioning(p_stringList, p_ident,
                    "description=(Pole, MAST_Hound, Clew," + spinnaker_number(0.01) + "," +
                        spinnaker_number(f_TetiereAngle) + "," + spinnaker_number(f_TetiereTwist) + "," +
                        spinnaker_number(f_SpiLmv_TackMargin) + "," + spinnaker_number(marge) + "," +
                        spinnaker_number(0) + "," + spinnaker_number(0) + "," + spinnaker_number(0) + "," +
                        "Anc_1, , ,0.0, ," + spinnaker_number(-alpha) + "," + spinnaker_number(beta) + ")");
}

// ---- the generic spinnaker sheet --------------------------------------------------------------------

void t_SpiGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
    // The sheet has no writer of its own: a stored one goes out as the bytes it was read from, and
    // one never read as an empty document.
    while (p_Node.first_child())
        p_Node.remove_child(p_Node.first_child());
}

// A source of another kind passes on its shared part only. The fields are listed by hand because
// this class has no field table, so a new member must be added here to be copied.
void t_SpiGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
    t_PriseCotesOD::TransfererFrom(p_source);
    const auto* source = dynamic_cast<const t_SpiGenOD*>(&p_source);
    if (!source || source == this)
        return;
    f_Spigen_distamuredrisse = source->f_Spigen_distamuredrisse;
    f_Spigen_distpouliedrisse = source->f_Spigen_distpouliedrisse;
    f_Spigen_distpoulieamure = source->f_Spigen_distpoulieamure;
    f_Spigen_marqueenmagasineur = source->f_Spigen_marqueenmagasineur;
    f_Spigen_model = source->f_Spigen_model;
    f_Spigen_TetiereLongueur = source->f_Spigen_TetiereLongueur;
    f_Spigen_TetiereAngle = source->f_Spigen_TetiereAngle;
    f_Spigen_TetiereTwist = source->f_Spigen_TetiereTwist;
    f_Spigen_Commentaire = source->f_Spigen_Commentaire;
    f_Spigen_MargeAmure = source->f_Spigen_MargeAmure;
    f_Spigen_MargeDrisse = source->f_Spigen_MargeDrisse;
    f_Spigen_MargeEcoute = source->f_Spigen_MargeEcoute;
    f_S_LUFF = source->f_S_LUFF;
    f_S_LEECH = source->f_S_LEECH;
    f_S_FOOT = source->f_S_FOOT;
    f_ISBOATMEASUREMENT = source->f_ISBOATMEASUREMENT;
    f_ISMEASUREDSAIL = source->f_ISMEASUREDSAIL;
}

// Any nonzero flag yields the default edges, whereas getIsBoatMeasurement accepts 1 alone.
t_sailEdgesMeasurements t_SpiGenOD::getSailEdgesMeasurements() const {
    if (f_ISBOATMEASUREMENT != 0)
        return DefaultSailEdgesMeasurements;
    return measured_sail_edges(f_S_LUFF, f_S_LEECH, f_S_FOOT, 1, 0, 0.01f, 18);
}

void t_SpiGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
    p_dest.Clear();
    p_dest.Add("Commentaire : " + f_Spigen_Commentaire);
    p_dest.Add("ISBOATMEASUREMENT : " + std::to_string(f_ISBOATMEASUREMENT));
    p_dest.Add("ISMEASUREDSAIL : " + std::to_string(f_ISMEASUREDSAIL));
}

void t_SpiGenOD::SaveToDES(const std::string& /*p_ident*/, TStringList& p_stringList) const {
    using namespace sheet_geometry;
    const double a = f_Spigen_distamuredrisse;
    const double b = f_Spigen_distpoulieamure;
    const double c = f_Spigen_distpouliedrisse;
    const double s = (a + b + c) / 2;
    // Heron's formula gives the area, and twice the area over the base b gives the height of the
    // head. Distances a 13, b 14 and c 15 give s 21, area 84, h 12 and d 5, so the head is at (-5,
    // 12) and the clew at (-14, 0). A b of 0 skips the division, and sides that form no triangle
    // give an h of 0.
    const double h = b > 0 ? 2 * sqrt_clamped(s * (s - a) * (s - b) * (s - c)) / b : 0.0;
    const double d = sqrt_clamped(a * a - h * h);
    add_frame_start(p_stringList, "REF_Spigen");
    add_frame_start(p_stringList, "REF_Spigen_elements");
    add_anchor(p_stringList, "Tack", t_vect3{0, 0, 0});
    add_anchor(p_stringList, "Head", point3(Vec2{-d, h}));
    add_anchor(p_stringList, "Clew", point3(Vec2{-b, 0}));
    // Closes the inner frame and then the outer one, so that the positioning element comes after
    // both.
    p_stringList.Add("}");
    p_stringList.Add("");
    p_stringList.Add("}");
    p_stringList.Add("");
    // This call writes the element only up to its description, so the description line and the
    // closing bracket have to follow here.
    add_positioning_start(p_stringList, "TRIANCRAGES_SpiGEN");
    p_stringList.Add("description=(Tack, Head, Clew, " + spinnaker_number(f_Spigen_TetiereLongueur) + "," +
                     spinnaker_number(f_Spigen_TetiereAngle) + "," + spinnaker_number(f_Spigen_TetiereTwist) +
                     "," + spinnaker_number(f_Spigen_MargeAmure) + "," +
                     spinnaker_number(f_Spigen_MargeDrisse) + "," + spinnaker_number(f_Spigen_MargeEcoute) +
                     "," + spinnaker_number(0.5) + "," + spinnaker_number(30) + ", , , )");
    p_stringList.Add("]");
}

} // namespace tv
