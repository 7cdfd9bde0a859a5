// The Bezier pole curve: model, evaluation, control points, editing and stream block.
#include "curves/courbe_bezier.h"

#include "foundation/mat44.h"
#include "foundation/scalar.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The stamps after which the block carries IsPolyline, CourbeParametree and optionCourbe.
constexpr const char* kVersionIsPolyline = "14042003";
constexpr const char* kVersionCourbeParametree = "02092009";
constexpr const char* kVersionOptionCourbe = "12012016";

// Not a distance, a segment's own parameter: parametrised points snap to the segment ends within
// this.
constexpr double kSnapLocal = 0.001;
// Samples per segment when splitting a parametrised curve.
constexpr int32_t kSplitSamples = 50;

t_vect2 plus(t_vect2 a, t_vect2 b) {
    return {a[0] + b[0], a[1] + b[1]};
}
t_vect2 times(t_vect2 a, float k) {
    return {a[0] * k, a[1] * k};
}
// The weighting gives exactly a at u = 0 and exactly b at u = 1, so a split at a segment end
// reproduces the existing points without rounding drift.
t_vect2 lerp(t_vect2 a, t_vect2 b, float u) {
    return {(1.0f - u) * a[0] + u * b[0], (1.0f - u) * a[1] + u * b[1]};
}
// Reflection about the chord's midpoint: (0.3, y) becomes (0.7, y), the depth staying as it is.
t_vect2 mirror(t_vect2 p) {
    return {1.0f - p[0], p[1]};
}

// Clamped to 0 .. 1; a value that is not a number counts as 1.
float clamp_position(float t) {
    // std::clamp hands a NaN back unchanged, since both of its comparisons are false, and the
    // segment search would then truncate it to an integer; hence the test comes first.
    if (std::isnan(t))
        return 1.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

double snap_local(double u) {
    // Values outside 0 .. 1 also end on the nearer end: -0.2 and 0.0004 both give 0. With exactly
    // 0 the cubic reduces to its constant term, the segment's first node.
    if (u < kSnapLocal)
        return 0.0;
    if (u > 1.0 - kSnapLocal)
        return 1.0;
    return u;
}

double coordinate(const t_mat42& MP, size_t axis, double u) {
    // Horner form of the cubic, row 0 holding the u^3 coefficient and row 3 the constant; axis 0
    // is x and axis 1 is the depth. The coefficients are floats, but the sum runs in double, which
    // gives solve_x room to converge.
    return ((static_cast<double>(MP[0][axis]) * u + MP[1][axis]) * u + MP[2][axis]) * u + MP[3][axis];
}

t_vect2 point_of(const t_mat42& MP, double u) {
    return {static_cast<float>(coordinate(MP, 0, u)), static_cast<float>(coordinate(MP, 1, u))};
}

// u in [0, 1] with x(u) = p_x by bisection; stops within the tolerance or when the bracket no
// longer shrinks.
double solve_x(const t_mat42& MP, double p_x) {
    // The bisection takes x(u) to rise from u = 0 to u = 1. Where a segment turns back in x it
    // still ends, on one of the solutions. A p_x beyond the segment's x range drives m towards the
    // nearer end, so the result never leaves 0 .. 1.
    double lo = 0.0;
    double hi = 1.0;
    double previous = 1e10;
    double m = 0.5;
    for (;;) {
        m = (lo + hi) / 2.0;
        const double v = coordinate(MP, 0, m);
        if (std::fabs(v - p_x) < kSolveTolerance)
            break;
        // x(m) is still at or left of the target, so the solution lies in the upper half.
        if (p_x >= v)
            lo = m;
        else
            hi = m;
        // The width halves on each pass, 0.5, 0.25 and so on, until the midpoint of two
        // neighbouring doubles falls on one of them and it stops shrinking. Without this exit a
        // target outside the x range, where the tolerance is never met, would loop for ever.
        const double width = hi - lo;
        if (!(width < previous))
            break;
        previous = width;
    }
    return m;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------------------------

t_courbe_bezier::t_courbe_bezier(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : t_courbe(p_pt1, p_pt2, p_vecDir) {
    // The base starts every curve as parabolik, so the kind has to be set here.
    f_type_courbe = t_type_courbe::bezier;
    // A pole holds three points: P[0] the handle before the node, P[1] the node, P[2] the handle
    // after. The two poles give a flat curve on the chord, with inner handles at x = 0.3 and 0.7.
    // The outer handles sit on their nodes and belong to no segment.
    f_listepoles.ajouter(t_pole{{t_vect2{0.0f, 0.0f}, t_vect2{0.0f, 0.0f}, t_vect2{0.3f, 0.0f}}});
    f_listepoles.ajouter(t_pole{{t_vect2{0.7f, 0.0f}, t_vect2{1.0f, 0.0f}, t_vect2{1.0f, 0.0f}}});
    // There is one segment record fewer than there are poles, record i covering the stretch from
    // pole i to pole i + 1. The editing methods keep the two lists in step.
    f_ListeCourbes.Add(std::make_unique<t_Element>());
}

t_courbe_bezier::t_courbe_bezier(const t_courbe_bezier& p_source)
    : t_courbe(p_source), f_IsPolyLine(p_source.GetIsPolyline()), f_optionCourbe(p_source.GetoptionCourbe()) {
    // The base's copy constructor takes over the placement but not the kind, so it is set again.
    f_type_courbe = t_type_courbe::bezier;
    f_listepoles.copier(p_source.f_listepoles);
    // Each record is duplicated, not shared, so marking a segment stale in one curve leaves the
    // other's coefficients alone.
    for (int32_t i = 0; i < p_source.f_ListeCourbes.GetCount(); ++i)
        f_ListeCourbes.Add(std::make_unique<t_Element>(*p_source.f_ListeCourbes.Items(i)));
}

std::unique_ptr<t_courbe_bezier> t_courbe_bezier::loadfromStream_pse(TStream& p_stream, t_vect3 p_p1,
                                                                     t_vect3 p_p2,
                                                                     const t_chaine8& p_version) {
    // The depth direction is not in the block; it is rebuilt from the end points as the
    // perpendicular of the chord.
    auto curve = std::make_unique<t_courbe_bezier>(p_p1, p_p2, PerpendiculaireCorde(p_p1, p_p2));
    ReadPoles(p_stream, curve->f_listepoles);
    // One segment record between each two poles.
    while (curve->f_ListeCourbes.GetCount() < curve->f_listepoles.GetCount() - 1)
        curve->f_ListeCourbes.Add(std::make_unique<t_Element>());
    // The flags are read in the order ecrire_sur_stream writes them, each under the same stamp
    // test; changing one side alone would shift every following read. A flag that the stamp does
    // not cover keeps its default.
    if (version_is_after(kVersionIsPolyline, p_version))
        curve->f_IsPolyLine = p_stream.ReadBoolean();
    if (version_is_after(kVersionCourbeParametree, p_version))
        curve->SetCourbeParametree(p_stream.ReadBoolean());
    if (version_is_after(kVersionOptionCourbe, p_version))
        curve->f_optionCourbe = p_stream.ReadUInt8();
    // f_IsPolyLine and f_optionCourbe were set directly, not through their setters, so the
    // invalidation they would have caused is made up for here; for a polyline it also straightens
    // the handles just read.
    curve->invalider_courbe();
    return curve;
}

std::unique_ptr<t_courbe> t_courbe_bezier::get_copy() const {
    return std::make_unique<t_courbe_bezier>(*this);
}

void t_courbe_bezier::SetIsPolyline(bool p_value) {
    // Switching to a polyline overwrites the stored handles during the invalidation below.
    // Switching back does not restore them: the curve stays straight between its nodes until
    // handles are moved.
    f_IsPolyLine = p_value;
    invalider_courbe();
}

void t_courbe_bezier::SetoptionCourbe(uint8_t p_option) {
    // Coefficients builds the cubic differently for option 1, so the cached matrices have to go
    // when the option changes.
    f_optionCourbe = p_option;
    invalider_courbe();
}

int32_t t_courbe_bezier::GetNbPtsControlGlobal() const {
    const int32_t n = f_listepoles.GetCount();
    // The two end poles count two points each, node and inner handle, and each inner pole three: 4
    // + 3 * (n - 2) = 3 * n - 2, so 4 for two poles and 7 for three. A polyline offers its nodes
    // only.
    return f_IsPolyLine ? n : 3 * n - 2;
}

// ---------------------------------------------------------------------------------------------
// Poles and segment records
// ---------------------------------------------------------------------------------------------

ptr_pole t_courbe_bezier::Creer_pole() {
    // Adds a pole without a segment record; the caller restores the count of one record per pair
    // of neighbouring poles. The same holds for Insert_pole.
    return f_listepoles.ajouter(t_pole{});
}

ptr_pole t_courbe_bezier::Insert_pole(int32_t p_rang) {
    return f_listepoles.inserer(p_rang, t_pole{});
}

P_Element t_courbe_bezier::Insert_courbe(int32_t p_rang) {
    // The list owns the new record; the pointer returned is for use while the record stays in the
    // list.
    f_ListeCourbes.Insert(p_rang, std::make_unique<t_Element>());
    return f_ListeCourbes.Items(p_rang);
}

void t_courbe_bezier::Supprimer_pole(int32_t p_indice) {
    f_listepoles.Delete(p_indice);
    // Removing inner pole k joins segments k - 1 and k. Record k goes and record k - 1 now spans
    // from pole k - 1 to the former pole k + 1, so the invalidation that follows has to clear its
    // coefficients.
    if (p_indice < f_ListeCourbes.GetCount())
        f_ListeCourbes.Delete(p_indice);
    invalider_courbe();
}

void t_courbe_bezier::SupprimerPolesInterieurs(int32_t p_garder) {
    // The two end poles always stay, as do p_garder inner ones: six poles with p_garder = 1 leave
    // 6 - 2 - 1 = 3 to remove. A negative p_garder counts as 0.
    const int32_t poles = f_listepoles.GetCount() - 2 - std::max(p_garder, 0);
    if (poles <= 0)
        return;
    // Each removal of pole 1 takes segment record 1 with it while there is one.
    std::vector<std::unique_ptr<t_Element>> segments = f_ListeCourbes.ExtractAll();
    if (segments.size() > 1) {
        // Record 0 is never removed, since it starts at the first pole. In the example of six
        // poles, five records lose numbers 1 to 3, and two remain for the three poles left.
        const size_t retires = std::min(segments.size() - 1, static_cast<size_t>(poles));
        segments.erase(segments.begin() + 1, segments.begin() + 1 + static_cast<std::ptrdiff_t>(retires));
    }
    f_ListeCourbes.ReplaceAll(std::move(segments));
    f_listepoles.GarderExtremites(p_garder);
    invalider_courbe();
}

void t_courbe_bezier::vider() {
    // Leaves a curve without poles, which can neither be evaluated nor drawn; poles have to be put
    // back before anything else is called. No invalidation happens here, that is left to the
    // caller.
    f_listepoles.Clear();
    f_ListeCourbes.Clear();
}

void t_courbe_bezier::remplir(const t_courbe_bezier& p_courbe) {
    // Appends to what is there, so the target has to be emptied with vider first. IsPolyline and
    // optionCourbe are not taken over: the target keeps its own.
    for (int32_t i = 0; i < p_courbe.f_listepoles.GetCount(); ++i)
        f_listepoles.ajouter(p_courbe.f_listepoles.pole(i));
    for (int32_t i = 0; i < p_courbe.f_ListeCourbes.GetCount(); ++i)
        f_ListeCourbes.Add(std::make_unique<t_Element>(*p_courbe.f_ListeCourbes.Items(i)));
    SetCourbeParametree(p_courbe.GetCourbeParametree());
}

void t_courbe_bezier::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    // A curve of another kind has no poles to give, so only what the base copies is taken from it.
    if (const auto* other = dynamic_cast<const t_courbe_bezier*>(&p_courbe)) {
        // Without this test vider would empty the source before remplir could read it.
        if (other == this)
            return;
        vider();
        remplir(*other);
        invalider_courbe();
    }
}

void t_courbe_bezier::MarkStale(int32_t p_pole) {
    const int32_t n = f_listepoles.GetCount();
    // A pole shapes the segment that starts at it and the one that ends at it. The first pole has
    // only the former and the last pole only the latter, hence the two bounds tests.
    if (p_pole < n - 1 && p_pole < f_ListeCourbes.GetCount())
        f_ListeCourbes.Items(p_pole)->MP_calcule = false;
    if (p_pole > 0 && p_pole - 1 < f_ListeCourbes.GetCount())
        f_ListeCourbes.Items(p_pole - 1)->MP_calcule = false;
}

// Makes the segments on both sides of pole k straight by laying their handles on the line between
// the nodes, at a quarter and three quarters of the way. For nodes (0, 0) and (0.4, 0.2) the
// handles become (0.1, 0.05) and (0.3, 0.15). A k at or beyond an end straightens only the side
// that exists.
void t_courbe_bezier::Redresser(int32_t k) {
    const int32_t n = f_listepoles.GetCount();
    const auto straighten = [&](int32_t first) {
        const t_vect2 A = f_listepoles.node(first);
        const t_vect2 B = f_listepoles.node(first + 1);
        const t_vect2 d = point2d_difference(B, A);
        f_listepoles.pole(first).P[2] = plus(A, times(d, 0.25f));
        f_listepoles.pole(first + 1).P[0] = point2d_difference(B, times(d, 0.25f));
        if (first < f_ListeCourbes.GetCount())
            f_ListeCourbes.Items(first)->MP_calcule = false;
    };
    if (k > 0 && k < n)
        straighten(k - 1);
    if (k >= 0 && k < n - 1)
        straighten(k);
}

void t_courbe_bezier::invalider_courbe() {
    t_courbe::invalider_courbe();
    for (int32_t i = 0; i < f_ListeCourbes.GetCount(); ++i)
        f_ListeCourbes.Items(i)->MP_calcule = false;
    // In a polyline the handles are derived from the nodes, so they are rebuilt on each
    // invalidation. Code that moves a node directly gets straight segments again as long as it
    // invalidates afterwards.
    if (f_IsPolyLine)
        for (int32_t k = 0; k < f_listepoles.GetCount(); ++k)
            Redresser(k);
}

// ---------------------------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------------------------

void t_courbe_bezier::ChercherSegment(float t, bool p_parametree, int32_t& pv_segment,
                                      double& pv_local) const {
    // From here n is the number of segments, one less than the number of poles.
    const int32_t n = f_listepoles.GetCount() - 1;
    if (p_parametree) {
        // A parametrised curve gives each segment an equal share of t, whatever its length. With
        // four segments b = 0.25, so t = 0.6 falls in segment 2 at local (0.6 - 0.5) / 0.25 = 0.4.
        const float b = 1.0f / static_cast<float>(n);
        const int64_t i = trunc_snapped(static_cast<double>(t) / static_cast<double>(b));
        // t = 1 would name a segment after the last one; clamped, it becomes the last segment with
        // local value 1.
        pv_segment = static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
        pv_local = (static_cast<double>(t) - static_cast<double>(b) * pv_segment) / static_cast<double>(b);
        return;
    }
    pv_segment = 0;
    // The search goes on after a hit, so a t exactly on an inner node goes to the segment that
    // starts there. When no segment contains t, segment 0 is kept.
    for (int32_t i = 0; i < n; ++i)
        if (f_listepoles.node(i)[0] <= t && t <= f_listepoles.node(i + 1)[0])
            pv_segment = i;
    // In this mode the local value is the chord position itself, not a cubic parameter; the caller
    // still has to solve x(u) = t.
    pv_local = t;
}

const t_mat42& t_courbe_bezier::Coefficients(int32_t i) const {
    // The record is a cache filled from a const method. The reference returned points into it, so
    // its values change at the next computation after the segment is marked stale.
    t_Element& element = *f_ListeCourbes.Items(i);
    if (element.MP_calcule)
        return element.MP;
    const t_vect2 B0 = f_listepoles.node(i);
    t_vect2 B1 = f_listepoles.pole(i).P[2];
    t_vect2 B2 = f_listepoles.pole(i + 1).P[0];
    const t_vect2 B3 = f_listepoles.node(i + 1);
    // Option 1 draws straight segments by replacing the handles for the computation only. The
    // stored ones are left alone and count again when the option is taken away.
    if (f_optionCourbe == 1) {
        B1 = plus(B0, times(point2d_difference(B3, B0), 0.25f));
        B2 = plus(B0, times(point2d_difference(B3, B0), 0.75f));
    }
    bool finite = true;
    for (size_t a = 0; a < 2; ++a) {
        // The Bezier form expanded into powers of u. For the x of a new curve, with points 0, 0.3,
        // 0.7 and 1, the rows are -0.2, 0.3, 0.9 and 0: they add up to 1 at u = 1, and u = 0.5
        // gives -0.025 + 0.075 + 0.45 = 0.5.
        element.MP[0][a] = -B0[a] + 3.0f * B1[a] - 3.0f * B2[a] + B3[a];
        element.MP[1][a] = 3.0f * B0[a] - 6.0f * B1[a] + 3.0f * B2[a];
        element.MP[2][a] = -3.0f * B0[a] + 3.0f * B1[a];
        element.MP[3][a] = B0[a];
        for (const t_vect2& row : element.MP)
            finite = finite && !std::isnan(row[a]);
    }
    if (!finite)
        NoticeOnce(kBezierErrorText);
    // Set even when a coefficient is not a number, so a damaged segment is not computed again on
    // each evaluation.
    element.MP_calcule = true;
    return element.MP;
}

float t_courbe_bezier::Creux_a(float t) const {
    t = clamp_position(t);
    int32_t i = 0;
    double local = 0.0;
    // Only the segment number is used here; the cubic parameter comes from solving x(u) = t below.
    ChercherSegment(t, GetCourbeParametree(), i, local);
    const t_mat42& MP = Coefficients(i);
    double u = 0.0;
    // Close to the ends u is taken directly, so the depth there is that of the end node itself and
    // carries no residue from the solver's tolerance.
    if (t < kSolveEndMargin)
        u = 0.0;
    else if (t > 1.0 - kSolveEndMargin)
        u = 1.0;
    else
        u = solve_x(MP, t);
    return static_cast<float>(coordinate(MP, 1, u));
}

t_vect3 t_courbe_bezier::Point_a(float t) const {
    // Without parametrisation the curve is a function of the chord position, and the base's point
    // at (t, Creux_a(t)) is right.
    if (!GetCourbeParametree())
        return t_courbe::Point_a(t);
    t = clamp_position(t);
    int32_t i = 0;
    double u = 0.0;
    // Here the local value is the cubic parameter itself and nothing is solved, so a parametrised
    // curve can run back in x or stand upright, which a depth as a function of x cannot express.
    ChercherSegment(t, true, i, u);
    const t_vect2 p = point_of(Coefficients(i), snap_local(u));
    return Creux_to_point(p[0], p[1]);
}

// ---------------------------------------------------------------------------------------------
// Plan and chord moves
// ---------------------------------------------------------------------------------------------

bool t_courbe_bezier::ValidPoint(int32_t p_pole, int32_t p_nd) const {
    return p_pole >= 0 && p_pole < f_listepoles.GetCount() && p_nd >= 0 && p_nd <= 2;
}

bool t_courbe_bezier::IsEndNode(int32_t p_pole, int32_t p_nd) const {
    // The end nodes define the chord and stay at (0, 0) and (1, 0) in chord coordinates. The plan
    // moves turn a change of them into a new placement, and the chord moves ignore it.
    return p_nd == 1 && (p_pole == 0 || p_pole == f_listepoles.GetCount() - 1);
}

t_vect2 t_courbe_bezier::PolePoint(int32_t p_pole, int32_t p_nd) const {
    return f_listepoles.pole(p_pole).P[static_cast<size_t>(p_nd)];
}

void t_courbe_bezier::SetPolePoint(int32_t p_pole, int32_t p_nd, t_vect2 p_value) {
    f_listepoles.pole(p_pole).P[static_cast<size_t>(p_nd)] = p_value;
}

void t_courbe_bezier::Posi_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    // Moving an end node changes the chord and not the pole, and the other poles follow because
    // they are stored relative to the chord.
    if (IsEndNode(p_ind_Pole, p_ind_Nd)) {
        MoveChordEnd(p_ind_Pole == 0, {p_x, p_y});
        return;
    }
    SetPolePoint(p_ind_Pole, p_ind_Nd, Plan_to_adim({p_x, p_y}));
    MarkStale(p_ind_Pole);
    // In a polyline a handle moved here goes straight back onto the line between the nodes; only
    // moves of a node have a lasting effect. The pole test comes last so that it sees the final
    // positions.
    if (f_IsPolyLine)
        Redresser(p_ind_Pole);
    TestValiditePoles();
}

void t_courbe_bezier::Depl_Indep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    const t_vect2 p = PolePoint(p_ind_Pole, p_ind_Nd);
    // The displacement is in plan units while the pole is stored in chord coordinates, so the sum
    // is formed in the plane and Posi_Indep converts it back.
    const t_vect2 plan = Adim_to_plan(p[0], p[1]);
    Posi_Indep(p_ind_Pole, p_ind_Nd, plan[0] + p_vx, plan[1] + p_vy);
}

void t_courbe_bezier::Posi_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y,
                               bool p_keepRatioTgtes) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    const int32_t n = f_listepoles.GetCount();
    // Only inner poles have two handles in use that can follow each other. An end pole has a
    // single one, so its points move on their own.
    if (p_ind_Pole > 0 && p_ind_Pole < n - 1) {
        const t_vect2 p = PolePoint(p_ind_Pole, p_ind_Nd);
        const t_vect2 plan = Adim_to_plan(p[0], p[1]);
        Depl_Dep(p_ind_Pole, p_ind_Nd, p_x - plan[0], p_y - plan[1], p_keepRatioTgtes);
    } else {
        Posi_Indep(p_ind_Pole, p_ind_Nd, p_x, p_y);
    }
}

void t_courbe_bezier::Depl_Dep(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy,
                               bool p_keepRatioTgtes) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    // Moving the node carries both handles along by the same vector, which keeps the tangents at
    // the pole.
    if (p_ind_Nd == 1) {
        for (int32_t m = 0; m < 3; ++m)
            Depl_Indep(p_ind_Pole, m, p_vx, p_vy);
        return;
    }
    // The handles have numbers 0 and 2, so 2 - p_ind_Nd names the opposite one.
    const int32_t other = 2 - p_ind_Nd;
    const auto plan_of = [&](int32_t nd) {
        const t_vect2 p = PolePoint(p_ind_Pole, nd);
        return Adim_to_plan(p[0], p[1]);
    };
    // The three positions are read before either handle moves, since angle and lengths must
    // describe the old state. They are taken in the plane, where lengths are true even when the
    // depth direction is not as long as the chord.
    const t_vect2 H = plan_of(p_ind_Nd);
    const t_vect2 O = plan_of(other);
    const t_vect2 C = plan_of(1);
    const float L_h = vect2_length(point2d_difference(H, C));
    const float L_o = vect2_length(point2d_difference(O, C));
    const t_vect2 H2 = plus(H, {p_vx, p_vy});
    const float L_h2 = vect2_length(point2d_difference(H2, C));
    // With the ratio kept, the other handle stretches by the same factor: lengths 2 and 1 with the
    // moved handle drawn out to 3 give 1 * 3 / 2 = 1.5. Otherwise it only turns and stays at L_o.
    // A moved handle that started on its node has no ratio, so the length stays as well.
    const float new_other = (p_keepRatioTgtes && L_h > 0.0f) ? L_o * L_h2 / L_h : L_o;
    // The angle between the two handles is kept, so handles in one line stay in line and a smooth
    // node stays smooth, while a corner keeps its opening.
    const float alpha = vect2_angle(point2d_difference(H, C), point2d_difference(O, C));
    t_vect2 direction = vect2_rotate(point2d_difference(H2, C), alpha);
    // A handle moved onto its node leaves no direction for the other one: it stays.
    t_vect2 O2 = O;
    if (vect2_normalize(direction) > 0.0f)
        O2 = plus(C, times(direction, new_other));
    Depl_Indep(p_ind_Pole, p_ind_Nd, p_vx, p_vy);
    Depl_Indep(p_ind_Pole, other, O2[0] - O[0], O2[1] - O[1]);
    MarkStale(p_ind_Pole);
}

void t_courbe_bezier::Posi_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    // An end node is fixed in chord coordinates, so the request is dropped for it, unlike in
    // Posi_Indep, which moves the chord. The straightening and the pole test still run.
    if (!IsEndNode(p_ind_Pole, p_ind_Nd)) {
        SetPolePoint(p_ind_Pole, p_ind_Nd, {p_x, p_y});
        MarkStale(p_ind_Pole);
    }
    if (f_IsPolyLine)
        Redresser(p_ind_Pole);
    TestValiditePoles();
}

void t_courbe_bezier::Depl_Indep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    const t_vect2 p = PolePoint(p_ind_Pole, p_ind_Nd);
    Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p[0] + p_vx, p[1] + p_vy);
}

void t_courbe_bezier::Posi_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_x, float p_y) {
    // In chord coordinates an end node has nowhere to go, so it is refused here already.
    if (!ValidPoint(p_ind_Pole, p_ind_Nd) || IsEndNode(p_ind_Pole, p_ind_Nd))
        return;
    const int32_t n = f_listepoles.GetCount();
    if (p_ind_Pole > 0 && p_ind_Pole < n - 1) {
        const t_vect2 p = PolePoint(p_ind_Pole, p_ind_Nd);
        Depl_Dep_adim(p_ind_Pole, p_ind_Nd, p_x - p[0], p_y - p[1]);
    } else {
        Posi_Indep_adim(p_ind_Pole, p_ind_Nd, p_x, p_y);
    }
}

void t_courbe_bezier::Depl_Dep_adim(int32_t p_ind_Pole, int32_t p_ind_Nd, float p_vx, float p_vy) {
    if (!ValidPoint(p_ind_Pole, p_ind_Nd))
        return;
    if (p_ind_Nd == 1) {
        for (int32_t m = 0; m < 3; ++m)
            Depl_Indep_adim(p_ind_Pole, m, p_vx, p_vy);
        return;
    }
    const int32_t other = 2 - p_ind_Nd;
    const t_vect2 H = PolePoint(p_ind_Pole, p_ind_Nd);
    const t_vect2 O = PolePoint(p_ind_Pole, other);
    const t_vect2 C = PolePoint(p_ind_Pole, 1);
    const float L_h = vect2_length(point2d_difference(H, C));
    const float L_o = vect2_length(point2d_difference(O, C));
    const t_vect2 H2 = plus(H, {p_vx, p_vy});
    t_vect2 other_move{0.0f, 0.0f};
    // A handle on its node has no direction to turn or stretch the other one by.
    if (L_h > 0.0f) {
        // The move is split along and across the handle: F is the foot of the new position on the
        // line through node and old handle. With the node at (0, 0), H at (0.2, 0) and a move of
        // (0.1, 0.04), F is (0.3, 0), radial is 0.1 and perpendicular is 0.04.
        const t_vect2 F = vect2_foot_on_line(H2, C, H);
        const float radial = vect2_length(point2d_difference(F, C)) - L_h;
        // The cross product tells to which side the handle turned, so that the other one turns the
        // same way round.
        const float s = vect2_cross(point2d_difference(H, C), point2d_difference(H2, C));
        const float perpendicular =
            s == 0.0f ? 0.0f : vect2_length(point2d_difference(F, H2)) * (s > 0.0f ? 1.0f : -1.0f);
        t_vect2 u_o = point2d_difference(O, C);
        vect2_normalize(u_o);
        const t_vect2 n_o = vect2_perpendicular(u_o, true);
        // Both parts are scaled by the ratio of the lengths. In the example with L_o = 0.1 the
        // other handle moves 0.05 along its own direction and 0.02 across it, which leaves two
        // opposite handles in one line.
        other_move = plus(times(u_o, radial * L_o / L_h), times(n_o, perpendicular * L_o / L_h));
    }
    Depl_Indep_adim(p_ind_Pole, p_ind_Nd, p_vx, p_vy);
    Depl_Indep_adim(p_ind_Pole, other, other_move[0], other_move[1]);
    MarkStale(p_ind_Pole);
}

// ---------------------------------------------------------------------------------------------
// Control points
// ---------------------------------------------------------------------------------------------

namespace {

// The pole point (0 handle before, 1 node, 2 handle after) of an identifier's last digit, or -1.
int32_t nd_of_digit(int32_t p_digit) {
    switch (p_digit) {
    case 0:
    case 5:
        return 1;
    case 1:
    case 6:
        return 0;
    case 2:
    case 7:
        return 2;
    // Digits 3 and 4 have no meaning on a pole. Digits 8 and 9 are understood by
    // set_point_controle only, as variants of a move, and do not name a point that can be read.
    default:
        return -1;
    }
}

} // namespace

bool t_courbe_bezier::IsIdPointControleValide(int32_t p_idPoint) const {
    // The fixed identifiers: the chord ends 0 and 2, the active point 1, and the inner handles 3
    // and 4 of the first and last pole.
    if (p_idPoint >= 0 && p_idPoint <= 4)
        return true;
    // The tens give the pole and the last digit the point: with three poles 12 and 27 are valid,
    // while 13 fails on its digit and 30 on its pole.
    return p_idPoint >= 0 && nd_of_digit(p_idPoint % 10) >= 0 && p_idPoint / 10 < f_listepoles.GetCount();
}

t_vect2 t_courbe_bezier::get_point_controle_adim(int32_t p_indice) const {
    const int32_t n = f_listepoles.GetCount();
    switch (p_indice) {
    case 0:
        return {0.0f, 0.0f};
    case 1:
        // Identifier 1 is no pole point but the place on the curve at the active position, so its
        // depth is evaluated on each call.
        return {Gettemps_actif(), Creux_a(Gettemps_actif())};
    case 2:
        return {1.0f, 0.0f};
    case 3:
        return PolePoint(0, 2);
    case 4:
        return PolePoint(n - 1, 0);
    default:
        break;
    }
    if (!IsIdPointControleValide(p_indice))
        return {0.0f, 0.0f};
    return PolePoint(p_indice / 10, nd_of_digit(p_indice % 10));
}

t_vect2 t_courbe_bezier::get_point_controle_valide(int32_t p_indice, bool& pv_valide) const {
    // Set before any return, so the caller gets a defined validity on each path.
    pv_valide = IsIdPointControleValide(p_indice);
    t_vect2 end{};
    if (PoleCurveEndPoint(*this, p_indice, end))
        return end;
    if (!pv_valide)
        return {0.0f, 0.0f};
    const t_vect2 p = get_point_controle_adim(p_indice);
    return Adim_to_plan(p[0], p[1]);
}

void t_courbe_bezier::set_point_controle(int32_t p_indice, t_vect2 p_position) {
    const int32_t n = f_listepoles.GetCount();
    const float x = p_position[0];
    const float y = p_position[1];
    // The fixed identifiers are handled before the split into digits, because 1 and 2 would
    // otherwise be read as handles of pole 0.
    switch (p_indice) {
    case 0:
    case 2: {
        MoveChordEnd(p_indice == 0, {x, y});
        return;
    }
    case 1:
        SetTempsActifFromPlan(p_position);
        return;
    case 3:
        Posi_Dep(0, 2, x, y, true);
        return;
    case 4:
        Posi_Dep(n - 1, 0, x, y, true);
        return;
    default:
        break;
    }
    if (p_indice < 0)
        return;
    const int32_t k = p_indice / 10;
    // Digits 0 to 2 move a point with its pole, the opposite handle turning and stretching along;
    // 5 to 7 move it alone; 8 and 9 turn the opposite handle but keep its length. So 11, 16 and 18
    // are three ways to move the handle before node 1. A pole number past the end is refused by
    // the moves themselves.
    switch (p_indice % 10) {
    case 0:
        Posi_Dep(k, 1, x, y, true);
        break;
    case 1:
        Posi_Dep(k, 0, x, y, true);
        break;
    case 2:
        Posi_Dep(k, 2, x, y, true);
        break;
    case 5:
        Posi_Indep(k, 1, x, y);
        break;
    case 6:
        Posi_Indep(k, 0, x, y);
        break;
    case 7:
        Posi_Indep(k, 2, x, y);
        break;
    case 8:
        Posi_Dep(k, 0, x, y, false);
        break;
    case 9:
        Posi_Dep(k, 2, x, y, false);
        break;
    default:
        break;
    }
}

void t_courbe_bezier::set_point_controle_adim(int32_t p_indice, t_vect2 p_position) {
    const int32_t n = f_listepoles.GetCount();
    const float x = p_position[0];
    const float y = p_position[1];
    switch (p_indice) {
    case 0:
    case 2:
        // The chord ends are (0, 0) and (1, 0) by definition, so there is nothing to set.
        return;
    case 1:
        Settemps_actif(x);
        return;
    case 3:
        Posi_Dep_adim(0, 2, x, y);
        return;
    case 4:
        Posi_Dep_adim(n - 1, 0, x, y);
        return;
    default:
        break;
    }
    if (p_indice < 0)
        return;
    const int32_t k = p_indice / 10;
    const int32_t digit = p_indice % 10;
    const int32_t nd = nd_of_digit(digit);
    if (nd < 0)
        return;
    // Digits 0 to 2 take the opposite handle along and 5 to 7 do not. Digits 8 and 9 were already
    // turned away, so the variant with a fixed handle length exists for plan moves only.
    if (digit < 5)
        Posi_Dep_adim(k, nd, x, y);
    else
        Posi_Indep_adim(k, nd, x, y);
}

// ---------------------------------------------------------------------------------------------
// Global identifiers
// ---------------------------------------------------------------------------------------------

void t_courbe_bezier::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal,
                                                                    int32_t& p_idPtCourbe,
                                                                    bool p_forDeplIndep) const {
    const int32_t n = f_listepoles.GetCount();
    const int32_t g = p_idPtGlobal;
    // A polyline numbers its nodes only, so the two numberings differ from those of a curve with
    // handles.
    if (f_IsPolyLine) {
        p_idPtCourbe = NodeIdCourbeOfGlobal(g, n);
        return;
    }
    if (g > 3 * n - 3) {
        p_idPtCourbe = -1;
    } else if (g == 0) {
        p_idPtCourbe = 0;
    } else if (g == 3 * n - 3) {
        p_idPtCourbe = 2;
    } else if (g == 1) {
        p_idPtCourbe = 3;
    } else if (g == 3 * n - 4) {
        p_idPtCourbe = 4;
    } else {
        // Node k has global number 3 * k, with its handles just before and after it, so adding 1
        // makes the division yield the pole. With three poles the globals 0 to 6 map to 0, 3, 11,
        // 10, 12, 4 and 2.
        const int32_t k = (g + 1) / 3;
        const int32_t r = (g + 1) % 3;
        // Only inner poles have separate identifiers for an independent move: global 3 gives 15
        // instead of 10. The end identifiers are the same in both cases.
        const int32_t offset = p_forDeplIndep ? 5 : 0;
        if (r == 0)
            p_idPtCourbe = 10 * k + 1 + offset;
        else if (r == 1)
            p_idPtCourbe = 10 * k + offset;
        else
            p_idPtCourbe = 10 * k + 2 + offset;
    }
}

void t_courbe_bezier::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe,
                                                                    int32_t& p_idPtGlobal) const {
    const int32_t n = f_listepoles.GetCount();
    const int32_t id = p_idPtCourbe;
    // Set first, so each path that finds no counterpart leaves -1.
    p_idPtGlobal = -1;
    if (f_IsPolyLine) {
        p_idPtGlobal = NodeIdGlobalOfCourbe(id, n);
        return;
    }
    switch (id) {
    case 0:
        p_idPtGlobal = 0;
        return;
    case 2:
        p_idPtGlobal = 3 * (n - 1);
        return;
    case 3:
        p_idPtGlobal = 1;
        return;
    case 4:
        p_idPtGlobal = 3 * n - 4;
        return;
    default:
        break;
    }
    if (id < 0 || id / 10 >= n)
        return;
    const int32_t k = id / 10;
    // The dependent and the independent identifier of a point lead to the same global number: 10
    // and 15 both give 3. The active point, identifier 1, computes to 3 * 0 - 1 = -1 and so
    // correctly has no counterpart.
    switch (nd_of_digit(id % 10)) {
    case 1:
        p_idPtGlobal = 3 * k;
        break;
    case 0:
        p_idPtGlobal = 3 * k - 1;
        break;
    case 2:
        p_idPtGlobal = 3 * k + 1;
        break;
    default:
        break;
    }
}

void t_courbe_bezier::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                      t_liste_indice& p_listeIdGlobal) const {
    const int32_t n = f_listepoles.GetCount();
    const int32_t id = p_idPoleCourbe;
    if (f_IsPolyLine) {
        const int32_t global = NodeIdGlobalOfCourbe(id, n);
        if (global >= 0)
            p_listeIdGlobal.ajouter(global);
        return;
    }
    // Any point of a pole stands for the whole pole: an end pole yields its node and its one
    // handle, an inner pole its node between its two handles. With three poles, identifier 11
    // yields 2, 3 and 4.
    if (id == 0 || id == 3) {
        p_listeIdGlobal.ajouter(0);
        p_listeIdGlobal.ajouter(1);
    } else if (id == 2 || id == 4) {
        p_listeIdGlobal.ajouter(3 * n - 4);
        p_listeIdGlobal.ajouter(3 * n - 3);
    } else if (id >= 0 && id / 10 < n && nd_of_digit(id % 10) >= 0) {
        const int32_t k = id / 10;
        p_listeIdGlobal.ajouter(3 * k - 1);
        p_listeIdGlobal.ajouter(3 * k);
        p_listeIdGlobal.ajouter(3 * k + 1);
    }
}

void t_courbe_bezier::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) const {
    t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
    const int32_t n = f_listepoles.GetCount();
    if (f_IsPolyLine) {
        AppendNodesInAdjustOrder(n, p_listeIdPt);
        return;
    }
    // The ends come first because moving one in the plane re-places every pole with the chord and
    // would undo a fit already made. Their handles follow, then the inner poles from start to end:
    // with three poles 0, 6, 1, 5, 2, 3, 4.
    p_listeIdPt.ajouter(0);
    p_listeIdPt.ajouter(3 * n - 3);
    p_listeIdPt.ajouter(1);
    p_listeIdPt.ajouter(3 * n - 4);
    for (int32_t k = 1; k < n - 1; ++k) {
        p_listeIdPt.ajouter(3 * k - 1);
        p_listeIdPt.ajouter(3 * k);
        p_listeIdPt.ajouter(3 * k + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

bool t_courbe_bezier::suppression_point(int32_t p_indice) {
    const int32_t k = InnerPoleOfNodeId(p_indice, f_listepoles.GetCount());
    // A negative k means that the identifier names no pole that can be taken out; the curve is
    // then left as it is and the result is false.
    if (k >= 0)
        Supprimer_pole(k);
    return k >= 0;
}

int32_t t_courbe_bezier::diviser(float p_Temps) {
    const float t = clamp_position(p_Temps);
    int32_t i = -1;
    // For a parametrised curve p_Temps still means a chord position, while ChercherSegment would
    // read it as a parameter. The segment is therefore found by its range in x.
    if (GetCourbeParametree()) {
        for (int32_t s = 0; s < f_ListeCourbes.GetCount() && i < 0; ++s) {
            const t_mat42& MP = Coefficients(s);
            float lo = 1e30f;
            float hi = -1e30f;
            // The range is sampled because a segment that turns back can reach further in x than
            // its two nodes. The first segment whose range holds p_Temps is taken.
            for (int32_t j = 0; j <= kSplitSamples; ++j) {
                const float x = point_of(MP, snap_local(static_cast<double>(j) / kSplitSamples))[0];
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            if (lo <= p_Temps && p_Temps <= hi)
                i = s;
        }
    }
    // Reached by a curve that is not parametrised, and by a parametrised one of which no segment
    // spans p_Temps.
    if (i < 0) {
        double local = 0.0;
        ChercherSegment(t, GetCourbeParametree(), i, local);
    }
    const t_mat42 MP = Coefficients(i);
    const double u = solve_x(MP, static_cast<double>(p_Temps));
    const t_vect2 B0 = f_listepoles.node(i);
    const t_vect2 B1 = f_listepoles.pole(i).P[2];
    const t_vect2 B2 = f_listepoles.pole(i + 1).P[0];
    const t_vect2 B3 = f_listepoles.node(i + 1);
    t_pole created;
    const float uf = static_cast<float>(u);
    if (f_optionCourbe == 1) {
        // With option 1 the neighbours' stored handles do not shape the curve, so only the new
        // pole is filled: its handles lie a quarter of each new segment away from the split point
        // M.
        const t_vect2 M = point_of(MP, snap_local(u));
        created.P = {plus(B0, times(point2d_difference(M, B0), 0.75f)), M,
                     plus(M, times(point2d_difference(B3, M), 0.25f))};
    } else {
        // De Casteljau's construction: repeated interpolation at u splits the cubic into two that
        // together trace the same curve. For x values 0, 0.3, 0.7 and 1 at u = 0.5, L1 is 0.15, Q
        // 0.5, R2 0.85, L2 0.325, R1 0.675 and the new node 0.5.
        const t_vect2 L1 = lerp(B0, B1, uf);
        const t_vect2 Q = lerp(B1, B2, uf);
        const t_vect2 R2 = lerp(B2, B3, uf);
        const t_vect2 L2 = lerp(L1, Q, uf);
        const t_vect2 R1 = lerp(Q, R2, uf);
        created.P = {L2, lerp(L2, R1, uf), R1};
        // The outer handles are shortened to suit the two halves. This has to precede the
        // insertion, after which the right-hand pole is number i + 2.
        f_listepoles.pole(i).P[2] = L1;
        f_listepoles.pole(i + 1).P[0] = R2;
    }
    f_listepoles.inserer(i + 1, created);
    Insert_courbe(i + 1);
    f_ListeCourbes.Items(i)->MP_calcule = false;
    if (f_IsPolyLine)
        Redresser(i + 1);
    invalider_courbe();
    // The identifier of the new node, ready for set_point_controle or suppression_point.
    return 10 * (i + 1);
}

void t_courbe_bezier::etirer(t_vect3 p_point1, t_vect3 p_point2) {
    StretchKeepingDepth(p_point1, p_point2, [this](float k) {
        // Dividing the depths makes up for the longer depth direction: with a chord twice as long,
        // a depth of 0.2 becomes 0.1 of a vector twice the length, and the profile is as deep as
        // before.
        f_listepoles.DivideDepths(k);
        invalider_courbe();
    });
}

void t_courbe_bezier::inverser() {
    // The four positions are read in the plane before anything is written, since the first write
    // already moves the chord that the others are computed from.
    const t_vect2 A0 = get_point_controle(0);
    const t_vect2 A2 = get_point_controle(2);
    const t_vect2 A3 = get_point_controle(3);
    const t_vect2 A4 = get_point_controle(4);
    // Both ends are exchanged before the handles, because a handle's plan position is converted
    // with the chord in force at that moment. With a perpendicular depth direction, a start handle
    // at (0.3, 0.1) ends up as the end handle at (0.7, -0.1), the same place seen from the other
    // end.
    set_point_controle(0, A2);
    set_point_controle(2, A0);
    set_point_controle(3, A4);
    set_point_controle(4, A3);
    f_listepoles.MirrorInnerPoles(true);
    invalider_courbe();
}

void t_courbe_bezier::SetSymmetrical() {
    if (f_IsPolyLine) {
        t_courbe::SetSymmetrical();
        return;
    }
    const int32_t n = f_listepoles.GetCount();
    const int32_t h = n / 2;
    // Independent moves are used because a dependent one would drag along handles that are given
    // their own values in turn.
    const auto set = [this](int32_t k, int32_t nd, t_vect2 p) { Posi_Indep_adim(k, nd, p[0], p[1]); };
    // The first half is the model and the second half is overwritten: with five poles, pole 1 is
    // mirrored onto pole 3. Mirroring reverses the order along the curve, so the handle after b
    // becomes the handle before e and the other way round.
    for (int32_t b = 1; b <= h - 1; ++b) {
        const int32_t e = n - 1 - b;
        set(e, 1, mirror(PolePoint(b, 1)));
        set(e, 0, mirror(PolePoint(b, 2)));
        set(e, 2, mirror(PolePoint(b, 0)));
    }
    // An odd number of poles leaves one in the middle, which goes to x = 0.5 with its handle after
    // taken from the one before.
    if (n % 2 == 1) {
        set(h, 1, {0.5f, PolePoint(h, 1)[1]});
        set(h, 2, mirror(PolePoint(h, 0)));
    }
    set(n - 1, 0, mirror(PolePoint(0, 2)));
}

void t_courbe_bezier::SymAxis() {
    if (f_IsPolyLine) {
        t_courbe::SymAxis();
        return;
    }
    const int32_t n = f_listepoles.GetCount();
    // Changes the sign of the depth only. The end nodes are left out of the loops below, as they
    // lie on the chord at depth 0.
    const auto flip = [this](int32_t k, int32_t nd) {
        const t_vect2 p = PolePoint(k, nd);
        Posi_Indep_adim(k, nd, p[0], -p[1]);
    };
    for (int32_t k = 1; k < n - 1; ++k)
        for (int32_t nd : {1, 0, 2})
            flip(k, nd);
    flip(0, 2);
    flip(n - 1, 0);
}

void t_courbe_bezier::SymPerpAxis() {
    if (f_IsPolyLine) {
        t_courbe::SymPerpAxis();
        return;
    }
    const int32_t n = f_listepoles.GetCount();
    const int32_t h = n / 2;
    // Every value is read before any is written.
    t_liste_poles was;
    was.copier(f_listepoles);
    const auto old = [&was](int32_t k, int32_t nd) { return was.pole(k).P[static_cast<size_t>(nd)]; };
    const auto set = [this](int32_t k, int32_t nd, t_vect2 p) { Posi_Indep_adim(k, nd, p[0], p[1]); };
    // Poles b and e exchange their mirrored values, the handles changing sides. With five poles
    // this pairs 1 with 3, and pole 2 is handled on its own.
    for (int32_t b = 1; b <= h - 1; ++b) {
        const int32_t e = n - 1 - b;
        set(b, 1, mirror(old(e, 1)));
        set(e, 1, mirror(old(b, 1)));
        set(b, 2, mirror(old(e, 0)));
        set(b, 0, mirror(old(e, 2)));
        set(e, 0, mirror(old(b, 2)));
        set(e, 2, mirror(old(b, 0)));
    }
    // The middle pole is its own partner: its node is reflected in place and its two handles
    // change roles.
    if (n % 2 == 1) {
        const t_vect2 node = old(h, 1);
        set(h, 1, {1.0f - node[0], node[1]});
        set(h, 0, mirror(old(h, 2)));
        set(h, 2, mirror(old(h, 0)));
    }
    set(0, 2, mirror(old(n - 1, 0)));
    set(n - 1, 0, mirror(old(0, 2)));
}

void t_courbe_bezier::InitFromPolyAdim(const t_polygone_2d& p_poly) {
    if (p_poly.GetCount() < 2)
        return;
    // The points may come in any frame: they are measured from the first one along the line to the
    // last, which then become (0, 0) and (1, 0), the fixed end nodes.
    const t_vect2 F = p_poly.premier();
    const t_vect2 d = point2d_difference(p_poly.dernier(), F);
    const float l = vect2_length(d);
    // First and last points together give no frame to place the others in.
    if (!(l > 0.0f))
        return;
    const t_vect2 u = times(d, 1.0f / l);
    const t_vect2 normal = vect2_perpendicular(u, true);
    SupprimerPolesInterieurs();
    for (int32_t j = 1; j < p_poly.GetCount() - 1; ++j) {
        const t_vect2 q = point2d_difference(p_poly.get_element(j), F);
        // Each point goes in front of the last pole, which keeps the order of the input. Both
        // coordinates are divided by the length to make them fractions of the chord: from (1, 1)
        // to (3, 1) the length is 2, so (2, 1.5) gets x = 1 / 2 = 0.5 and a depth of size 0.5 / 2
        // = 0.25.
        f_listepoles.inserer(f_listepoles.GetCount() - 1,
                             pole_at({vect2_dot(u, q) / l, vect2_dot(normal, q) / l}));
        // The record may go at the end although the pole does not, since the invalidation below
        // marks each record stale anyway.
        f_ListeCourbes.Add(std::make_unique<t_Element>());
    }
    // The handles are laid straight whether or not the curve is a polyline, so the result follows
    // the given points in straight pieces until a handle is moved.
    for (int32_t k = 0; k < f_listepoles.GetCount(); ++k)
        Redresser(k);
    invalider_courbe();
}

// ---------------------------------------------------------------------------------------------
// Drawing and files
// ---------------------------------------------------------------------------------------------

void t_courbe_bezier::Draw(CurvePointSink& p_sink, const t_mat44* p_MatMiseEnPlace, int32_t p_indice_dessin,
                           t_dessin p_dessin, int32_t p_pt_select) const {
    // The base draws the two ends. It gets no inner points, because here nodes and handles differ
    // in colour and are drawn below.
    DrawControlPoints(p_sink, p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, {});
    if (p_dessin == t_dessin::pas_points)
        return;
    // Without a matrix the drawing stays in chord coordinates; with one, the point goes to the
    // plane first and is transformed there.
    const auto place = [&](t_vect2 adim) {
        return p_MatMiseEnPlace != nullptr
                   ? mat44_transform_point2d(*p_MatMiseEnPlace, Adim_to_plan(adim[0], adim[1]))
                   : adim;
    };
    const auto handle_colour = [&](int32_t name) {
        // Compares the full name, p_indice_dessin included, so p_pt_select has to be given in the
        // same form.
        return CurveColour{0.0f, name == p_pt_select ? 1.0f : 0.0f, 1.0f};
    };
    const int32_t n = f_listepoles.GetCount();
    p_sink.Point(p_indice_dessin + 3, handle_colour(p_indice_dessin + 3), place(PolePoint(0, 2)));
    p_sink.Point(p_indice_dessin + 4, handle_colour(p_indice_dessin + 4), place(PolePoint(n - 1, 0)));
    for (int32_t k = 1; k < n - 1; ++k) {
        // The names are p_indice_dessin plus the control point identifier, so a picked name minus
        // that offset can be given to set_point_controle. An unselected node is magenta and its
        // handles blue, and the selected point turns cyan.
        const int32_t b = p_indice_dessin + 10 * k;
        p_sink.Point(b + 1, handle_colour(b + 1), place(PolePoint(k, 0)));
        p_sink.Point(b, b == p_pt_select ? CurveColour{0.0f, 1.0f, 1.0f} : CurveColour{1.0f, 0.0f, 1.0f},
                     place(PolePoint(k, 1)));
        p_sink.Point(b + 2, handle_colour(b + 2), place(PolePoint(k, 2)));
    }
    // The handle lines share one name, without p_indice_dessin added, so picking a line does not
    // tell which pole it belongs to.
    constexpr int32_t kHandleLineName = 9;
    const CurveColour line{0.5f, 0.5f, 1.0f};
    // An end pole has one line only, since its outer handle shapes no segment.
    p_sink.LineStrip(kHandleLineName, line, {place(PolePoint(0, 1)), place(PolePoint(0, 2))});
    p_sink.LineStrip(kHandleLineName, line, {place(PolePoint(n - 1, 1)), place(PolePoint(n - 1, 0))});
    for (int32_t k = 1; k < n - 1; ++k)
        p_sink.LineStrip(kHandleLineName, line,
                         {place(PolePoint(k, 0)), place(PolePoint(k, 1)), place(PolePoint(k, 2))});
}

void t_courbe_bezier::glDessinerPoints_vuePlan(CurvePointSink& p_sink, const t_mat44& p_MatMiseEnPlace,
                                               int32_t p_indice_dessin, t_dessin p_dessin,
                                               int32_t p_pt_select) const {
    Draw(p_sink, &p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select);
}

void t_courbe_bezier::glDessinerPoints_vuePlan_adim(CurvePointSink& p_sink, int32_t p_indice_dessin,
                                                    t_dessin p_dessin, int32_t p_pt_select) const {
    Draw(p_sink, nullptr, p_indice_dessin, p_dessin, p_pt_select);
}

void t_courbe_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    // Order and stamp tests mirror loadfromStream_pse and have to change together with it. For an
    // older stamp the later flags are left out, so a reader of that format finds the length it
    // expects.
    WritePoles(p_stream, f_listepoles);
    if (version_is_after(kVersionIsPolyline, p_version))
        p_stream.WriteBoolean(f_IsPolyLine);
    if (version_is_after(kVersionCourbeParametree, p_version))
        p_stream.WriteBoolean(GetCourbeParametree());
    if (version_is_after(kVersionOptionCourbe, p_version))
        p_stream.WriteUInt8(f_optionCourbe);
}

void t_courbe_bezier::ecrire_sur_disque(TStream& p_fichier) const {
    // Only the poles are written here: neither the flags nor the depth direction are part of this
    // form, and no stamp governs it.
    WritePoles(p_fichier, f_listepoles);
}

} // namespace tv
