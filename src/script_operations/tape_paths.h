// The paths of the density-mode and rosette tape scripts, in the zone's reference plane: density
// paths cross the band between a script's first and last support curve, spaced by the designer's
// densities along a few cross lines of the band (the density cuts); rosette paths fan out from a
// centre on the support curve or on a batten. The tape layout turns the paths into tapes.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_arbre_zones;
class t_courbe;
class t_liste_polygone_2d;
class t_liste_reels;
class t_polygone_2d;
class t_ScriptStringSail;

// A path of a tape script and the density edges it reaches: 0 = it starts on the first edge,
// 1 = it ends on the last edge, 2 = both, -1 = neither.
struct TapeLayoutPath {
    std::unique_ptr<t_polygone_2d> points;
    int32_t endCode = -1;
};

// ---- density mode -----------------------------------------------------------------------------

// The band between two supports whose cross-section morphs from the start cut's shape to the end
// cut's: point(s, u) lies at the across position s (0 on support 1, 1 on support 2) and the along
// position u (0..1 along both supports). The shapes are the cuts normalised so that their chords
// run from (0, 0) to (1, 0). Positions outside 0..1 extend along the end segments.
struct TapeDensityBand {
    const t_polygone_2d* support1 = nullptr;
    const t_polygone_2d* support2 = nullptr;
    float length1 = 0.0f;
    float length2 = 0.0f;
    const t_polygone_2d* shapeStart = nullptr;
    const t_polygone_2d* shapeEnd = nullptr;
    float shapeStartLength = 1.0f;
    float shapeEndLength = 1.0f;

    t_vect2 point(float p_s, float p_u) const;
};

// The Bezier-shaped density cut from P on support 1 to Q on support 2, with the supports' unit
// tangents there: a cubic whose inner control points stand off P and Q across the supports by the
// two factors times |Q - P| when either factor is at least -1e-6, else the circular arc about the
// crossing of the two tangent lines (straight when they do not cross). Resampled into
// p_precision equal sections.
std::unique_ptr<t_polygone_2d> tape_bezier_cut(t_vect2 p_P, t_vect2 p_tangent1, t_vect2 p_Q,
                                               t_vect2 p_tangent2, float p_factor1, float p_factor2,
                                               int32_t p_precision);

// The density cuts of a band, one per density position: the start and end cuts (along the zone's
// outline between consecutive corners when both support ends sit on them, else Bezier-shaped in
// light-skin mode or straight), the supports moved inwards by the outline margins (first two
// values) with the cuts ending on them, and the inner cuts by the band's morph or as Bezier cuts.
// Fills the normalised start and end shapes with their developed lengths, replaces the supports
// when they are moved and updates their lengths. Below one density position the list holds the
// start and end cuts.
void CalculerCourbesCoupeDefinitionDensiteTapes(
    t_arbre_zones& p_zone, t_polygone_2d& p_polySupport1, t_polygone_2d& p_polySupport2, float& p_LDev1,
    float& p_LDev2, t_liste_polygone_2d& p_listePolyCoupesDefDensite2d, int32_t p_precision_coupe,
    const t_liste_reels& p_scriptTapeDensitiesPos, std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim0,
    std::unique_ptr<t_polygone_2d>& p_poly2dCoupeAdim100, float& p_LDevPoly2dCoupeAdim0,
    float& p_LDevPoly2dCoupeAdim100, t_vect4 p_OutlineMargins, bool p_coupesCourbeBezier,
    float p_coupesCourbeBezierFactor1, float p_coupesCourbeBezierFactor2);

// The index of the value of p_values matched to p_x: scanning in order, a value nearer p_x than
// the best so far and nearer than p_threshold becomes the best; the scan stops at the first value
// that does not improve once a best exists. -1 without a match.
int32_t match_tape_position(float p_x, const std::vector<float>& p_values, float p_threshold);

// The density paths of a script between its first and last support curves, appended to
// pv_paths. Nothing without density positions, below two of them or with a tape width not above 0.
void lay_density_tape_paths(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                            const t_courbe& p_first, const t_courbe& p_last, bool p_flatSail,
                            std::vector<TapeLayoutPath>& pv_paths);

// ---- rosette ----------------------------------------------------------------------------------

// The rim of a rosette: an ellipse of semi-axes b (along the tangent) and a (across), or with an
// offset above 1e-4 the egg that stretches it by 1 + offset forward and 1 - offset backward.
class TapeRosetteRim {
public:
    TapeRosetteRim(float p_b, float p_a, float p_offset);
    // The distance from the centre to the rim in the direction p_angle (0 along the tangent).
    float radius(float p_angle) const;
    bool egg() const { return f_egg != nullptr; }

private:
    float f_b;
    float f_a;
    std::shared_ptr<t_polygone_2d> f_egg;
};

// The most angles of a rosette.
inline constexpr int32_t kMaxRosetteAngles = 10000;

// The directions of a rosette's rays from p_angleIni towards p_angleFin, each the previous one
// plus the angle under which a tape width is seen at the rim, divided by the density (a full turn
// lays rays through the centre over half a turn), brought to close the gap to the end angle when
// p_adjustDensity (ellipse rims only). pv_gap receives what remains to the end angle.
std::vector<float> tape_rosette_angles(const TapeRosetteRim& p_rim, float p_width, float p_density,
                                       float p_angleIni, float p_angleFin, bool p_adjustDensity,
                                       float* pv_gap);

// Where a rosette attaches, when found (the first point is the centre, the second gives the
// tangent).
struct TapeRosetteAttachment {
    bool found = false;
    t_vect3 first{};
    t_vect3 second{};
};

// The rays of a rosette script, appended to pv_paths in angle order with end code 0. Nothing,
// with one log line, when the radius is not above half the tape width, when the density or the
// tape width is not above 0, or without a centre.
void lay_rosette_tape_paths(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script,
                            const t_courbe& p_support, const TapeRosetteAttachment& p_attachment,
                            float p_density, bool p_flatSail, std::vector<TapeLayoutPath>& pv_paths);

} // namespace tv
