// The profile curve base: placement, caches, evaluation helpers, the control-point frame, the
// generic symmetries and the plan-view drawing frame.
#include "curves/courbe.h"

#include "curves/listes_polygones.h"
#include "foundation/depth_profiles.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"

#include <cmath>
#include <utility>

namespace tv {

EAbstractCurveOperation EAbstractCurveOperation::For(std::string_view p_operation) {
    return EAbstractCurveOperation(std::string(p_operation) + " is not available for this kind of curve");
}

// ---------------------------------------------------------------------------------------------
// Life cycle and placement
// ---------------------------------------------------------------------------------------------

t_courbe::t_courbe(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir)
    : f_point1(p_pt1), f_point2(p_pt2), f_vectdir(p_vecDir) {}

t_courbe::t_courbe(const t_courbe& p_source)
    : f_type_courbe(p_source.f_type_courbe), f_point1(p_source.f_point1), f_point2(p_source.f_point2),
      f_vectdir(p_source.f_vectdir), f_precisionCourbe(p_source.f_precisionCourbe),
      f_CourbeParametree(p_source.f_CourbeParametree) {}

t_courbe::~t_courbe() = default;

t_type_courbe t_courbe::GetType_courbe() const {
    throw EAbstractCurveOperation::For("Type_courbe");
}

void t_courbe::SetPoint1(t_vect3 p_point) {
    f_point1 = p_point;
    invalider_courbe();
}

void t_courbe::SetPoint2(t_vect3 p_point) {
    f_point2 = p_point;
    invalider_courbe();
}

void t_courbe::Setvectdir(t_vect3 p_vect) {
    f_vectdir = p_vect;
    invalider_courbe();
}

void t_courbe::set_p1p2vectDir(t_vect3 p_p1, t_vect3 p_p2, t_vect3 p_vectDir) {
    f_point1 = p_p1;
    f_point2 = p_p2;
    f_vectdir = p_vectDir;
    invalider_courbe();
}

void t_courbe::SetprecisionCourbe(int32_t p_precision) {
    f_precisionCourbe = p_precision;
    invalider_courbe();
}

void t_courbe::SetCourbeParametree(bool p_value) {
    if (p_value == f_CourbeParametree)
        return;
    f_CourbeParametree = p_value;
    invalider_courbe();
}

void t_courbe::RefreshChord() const {
    if (f_lc_ok)
        return;
    t_vect3 chord = vect3_sub(f_point1, f_point2);
    f_lc = vect3_normalize(chord);
    f_VectCordeAdim = chord;
    f_lc_ok = true;
}

float t_courbe::GetLc() const {
    RefreshChord();
    return f_lc;
}

t_vect3 t_courbe::GetVectCordeAdim() const {
    RefreshChord();
    return f_VectCordeAdim;
}

t_vect3 t_courbe::PerpendiculaireCorde(t_vect3 p_p1, t_vect3 p_p2) {
    return {-(p_p2[1] - p_p1[1]), p_p2[0] - p_p1[0], 0.0f};
}

void t_courbe::MoveChordEnd(bool p_start, t_vect2 p_position) {
    const t_vect3 moved{p_position[0], p_position[1], 0.0f};
    const t_vect3 p1 = p_start ? moved : GetPoint1();
    const t_vect3 p2 = p_start ? GetPoint2() : moved;
    set_p1p2vectDir(p1, p2, PerpendiculaireCorde(p1, p2));
}

void t_courbe::SetTempsActifFromPlan(t_vect2 p_position) {
    const t_vect2 P1 = vect3_to_vect2(GetPoint1());
    t_vect2 u = vect2_sub(P1, vect3_to_vect2(GetPoint2()));
    const float L = vect2_normalize(u);
    if (L > 0.0f)
        Settemps_actif(vect2_dot(u, vect2_sub(P1, p_position)) / L);
}

void t_courbe::NoticeOnce(const char* p_text) const {
    if (f_noticeShown)
        return;
    f_noticeShown = true;
    Notice(p_text);
}

void t_courbe::invalider_courbe() {
    f_Polygone3d.reset();
    f_Polygone2d.reset();
    f_Polygone2d_adim.reset();
    f_Polygone3dHD.reset();
    f_Maillage_Gauss.reset();
    f_lc_ok = false;
    f_equation_calcule = false;
}

// ---------------------------------------------------------------------------------------------
// Sampled polylines and the segment mesh
// ---------------------------------------------------------------------------------------------

namespace {

// Chord position i / n, the division done on 32-bit values.
float sample_position(int32_t i, int32_t n) {
    return n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
}

} // namespace

const t_polygone_3d& t_courbe::GetPolygone3d() const {
    if (!f_Polygone3d) {
        auto poly = std::make_unique<t_polygone_3d>();
        const int32_t n = f_precisionCourbe;
        for (int32_t i = 0; i <= n; ++i)
            poly->ajouter(Point_a(sample_position(i, n)));
        f_Polygone3d = std::move(poly);
    }
    return *f_Polygone3d;
}

const t_polygone_3d& t_courbe::GetPolygone3dHD() const {
    if (!f_Polygone3dHD) {
        auto poly = std::make_unique<t_polygone_3d>();
        const int32_t n = 10 * f_precisionCourbe;
        for (int32_t i = 0; i <= n; ++i)
            poly->ajouter(Point_a(sample_position(i, n)));
        f_Polygone3dHD = std::move(poly);
    }
    return *f_Polygone3dHD;
}

const t_polygone_2d& t_courbe::GetPolygone2d() const {
    if (!f_Polygone2d) {
        auto poly = std::make_unique<t_polygone_2d>();
        const int32_t n = f_precisionCourbe;
        for (int32_t i = 0; i <= n; ++i)
            poly->Ajouter(vect3_to_vect2(Point_a(sample_position(i, n))));
        f_Polygone2d = std::move(poly);
    }
    return *f_Polygone2d;
}

const t_polygone_2d& t_courbe::GetPolygone2d_adim() const {
    if (!f_Polygone2d_adim) {
        auto poly = std::make_unique<t_polygone_2d>();
        calculer_polygone2d_adim(*poly, f_precisionCourbe);
        f_Polygone2d_adim = std::move(poly);
    }
    return *f_Polygone2d_adim;
}

void t_courbe::calculer_polygone2d_adim(t_polygone_2d& p_dest, int32_t p_precision) const {
    p_dest.vider();
    for (int32_t i = 0; i <= p_precision; ++i) {
        const float t = sample_position(i, p_precision);
        p_dest.Ajouter({t, Creux_a(t)});
    }
}

const t_liste_segments& t_courbe::GetMaillage_Gauss() const {
    if (!f_Maillage_Gauss) {
        std::vector<float> positions;
        float x = 0.0f;
        while (x <= 1.0f) {
            positions.push_back(x);
            x += curve_mesh_step(x);
        }
        positions.push_back(x);
        const float last = positions.back();
        for (float& p : positions)
            p /= last;
        positions.back() = 1.0f;

        auto mesh = std::make_unique<t_liste_segments>();
        t_vect2 d{};
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            auto segment = std::make_unique<t_Segment>();
            segment->Pt1 = {positions[i], Creux_a(positions[i])};
            segment->Pt2 = {positions[i + 1], Creux_a(positions[i + 1])};
            segment->milieu = vect2_middle(segment->Pt1, segment->Pt2);
            d = vect2_sub(segment->Pt1, segment->Pt2);
            segment->Longueur = vect2_length(d);
            t_vect2 normal = vect2_perpendicular(d, true);
            vect2_normalize(normal);
            segment->Normale = normal;
            mesh->Add(std::move(segment));
        }
        const t_Segment last_segment = mesh->get_element(mesh->GetCount() - 1);
        auto extension = std::make_unique<t_Segment>();
        extension->Pt1 = last_segment.Pt2;
        extension->Pt2 = vect2_add_scaled(extension->Pt1, d, 0.1f);
        extension->Longueur = 0.1f * vect2_length(d);
        extension->milieu = vect2_middle(extension->Pt1, extension->Pt2);
        extension->Normale = last_segment.Normale;
        mesh->Add(std::move(extension));
        f_Maillage_Gauss = std::move(mesh);
    }
    return *f_Maillage_Gauss;
}

// ---------------------------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------------------------

float t_courbe::Creux_a(float /*t*/) const {
    throw EAbstractCurveOperation::For("Creux_a");
}

t_vect3 t_courbe::Point_a(float t) const {
    return Creux_to_point(t, Creux_a(t));
}

t_vect3 t_courbe::Creux_to_point(float p_t, float p_c) const {
    t_vect3 result{};
    for (size_t k = 0; k < 3; ++k)
        result[k] = f_point1[k] + p_t * (f_point2[k] - f_point1[k]) + p_c * f_vectdir[k];
    return result;
}

t_vect3 t_courbe::Point_a_pos(float p_pos) const {
    if (!f_CourbeParametree)
        return Point_a(p_pos);
    const t_vect3 chord = vect3_sub(f_point1, f_point2);
    const t_vect3 centre = vect3_add_scaled(f_point1, chord, p_pos);
    t_vect3 normal = chord;
    vect3_normalize(normal);
    t_res_idpoly3d res;
    GetPolygone3d().IntersectPlanePointNormal(centre, normal, res, 2);
    if (res.nombre >= 1)
        return res.point[0];
    return p_pos > 0.99999f ? f_point2 : f_point1;
}

t_vect2 t_courbe::Creux_max(int32_t p_precision) const {
    if (p_precision < 1)
        return {0.5f, 0.0f};
    float best = 0.0f;
    float t_max = 0.0f;
    for (int32_t i = 0; i <= p_precision; ++i) {
        const float t = sample_position(i, p_precision);
        const float d = std::fabs(Creux_a(t));
        if (d > best) {
            best = d;
            t_max = t;
        }
    }
    const float c = Creux_a(t_max);
    if (c == 0.0f || t_max == 0.0f || t_max == 1.0f)
        return {0.5f, 0.0f};
    return {t_max, c};
}

t_vect2 t_courbe::Adim_to_plan(float x, float y) const {
    return {f_point1[0] + x * (f_point2[0] - f_point1[0]) + y * f_vectdir[0],
            f_point1[1] + x * (f_point2[1] - f_point1[1]) + y * f_vectdir[1]};
}

t_vect2 t_courbe::Plan_to_adim(t_vect2 p_plan) const {
    const t_vect3& P1 = f_point1;
    const t_vect3& P2 = f_point2;
    const t_vect3& vd = f_vectdir;
    const float x = (vd[1] * (P1[0] - p_plan[0]) - vd[0] * (P1[1] - p_plan[1])) /
                    (vd[0] * (P2[1] - P1[1]) - vd[1] * (P2[0] - P1[0]));
    const float y = std::fabs(vd[0]) > std::fabs(vd[1]) ? (p_plan[0] - P1[0] - x * (P2[0] - P1[0])) / vd[0]
                                                        : (p_plan[1] - P1[1] - x * (P2[1] - P1[1])) / vd[1];
    return {x, y};
}

// ---------------------------------------------------------------------------------------------
// Control points
// ---------------------------------------------------------------------------------------------

void t_courbe::set_point_controle(int32_t /*p_indice*/, t_vect2 /*p_position*/) {
    throw EAbstractCurveOperation::For("set_point_controle");
}

t_vect2 t_courbe::get_point_controle_valide(int32_t /*p_indice*/, bool& /*pv_valide*/) const {
    throw EAbstractCurveOperation::For("get_point_controle_valide");
}

t_vect2 t_courbe::get_point_controle(int32_t p_indice) const {
    bool valid = false;
    return get_point_controle_valide(p_indice, valid);
}

void t_courbe::set_point_controle_adim(int32_t /*p_indice*/, t_vect2 /*p_position*/) {
    throw EAbstractCurveOperation::For("set_point_controle_adim");
}

t_vect2 t_courbe::get_point_controle_adim(int32_t /*p_indice*/) const {
    throw EAbstractCurveOperation::For("get_point_controle_adim");
}

t_vect3 t_courbe::Position3DPointControle(int32_t p_idPointControle) const {
    const t_vect2 adim = get_point_controle_adim(p_idPointControle);
    return Creux_to_point(adim[0], adim[1]);
}

void t_courbe::FillPolyPtsControles(t_polygone_2d& p_poly) const {
    p_poly.vider();
    const int32_t n = GetNbPointsControle();
    for (int32_t i = 0; i < n; ++i)
        p_poly.Ajouter(get_point_controle(i == n - 1 ? 2 : i * 10));
}

void t_courbe::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t, int32_t&, bool) const {
    throw EAbstractCurveOperation::For("ConvertIdPointDeControle_idGlobal_To_idCourbe");
}

void t_courbe::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t, int32_t&) const {
    throw EAbstractCurveOperation::For("ConvertIdPointDeControle_idCourbe_To_idGlobal");
}

void t_courbe::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t, t_liste_indice&) const {
    throw EAbstractCurveOperation::For("FillListIdPointDeControleGlobalFromIdPoleCourbe");
}

int32_t t_courbe::GetNbPtsControlGlobal() const {
    throw EAbstractCurveOperation::For("GetNbPtsControlGlobal");
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

bool t_courbe::suppression_point(int32_t) {
    throw EAbstractCurveOperation::For("suppression_point");
}

int32_t t_courbe::diviser(float) {
    throw EAbstractCurveOperation::For("diviser");
}

void t_courbe::etirer(t_vect3, t_vect3) {
    throw EAbstractCurveOperation::For("etirer");
}

void t_courbe::StretchKeepingDepth(t_vect3 p_point1, t_vect3 p_point2,
                                   const std::function<void(float)>& p_divideDepth) {

    const float new_length = vect3_distance(p_point1, p_point2);
    const float old_length = GetLc();
    if (new_length < kProfileChordMin || old_length < kProfileChordMin) {
        set_p1p2vectDir(p_point1, p_point2, PerpendiculaireCorde(p_point1, p_point2));
        return;
    }
    const float k = new_length / old_length;
    const t_vect2 new_chord = vect2_sub(vect3_to_vect2(p_point1), vect3_to_vect2(p_point2));
    const t_vect2 old_chord = vect2_sub(vect3_to_vect2(GetPoint1()), vect3_to_vect2(GetPoint2()));
    const bool same_way = vect2_dot(new_chord, old_chord) >= 0.0f;
    const t_vect3 vectdir = vect3_scale(Getvectdir(), k);
    p_divideDepth(k);
    if (same_way)
        set_p1p2vectDir(p_point1, p_point2, vectdir);
    else
        set_p1p2vectDir(p_point2, p_point1, vectdir);
}

void t_courbe::inverser() {
    throw EAbstractCurveOperation::For("inverser");
}

void t_courbe::recopierValeurs(const t_courbe& p_courbe) {
    SetCourbeParametree(p_courbe.GetCourbeParametree());
}

void t_courbe::SymAxis() {
    const int32_t n = GetNbPointsControle();
    for (int32_t i = 1; i <= n - 2; ++i) {
        const t_vect2 p = get_point_controle_adim(i * 10);
        set_point_controle_adim(i * 10, {p[0], -p[1]});
    }
}

void t_courbe::SymPerpAxis() {
    const int32_t n = GetNbPointsControle();
    const int32_t h = n / 2;
    for (int32_t i = 1; i <= h - 1; ++i) {
        const int32_t j = n - 1 - i;
        const t_vect2 a = get_point_controle_adim(i * 10);
        const t_vect2 b = get_point_controle_adim(j * 10);
        set_point_controle_adim(i * 10, {1.0f - b[0], b[1]});
        set_point_controle_adim(j * 10, {1.0f - a[0], a[1]});
    }
    if (n % 2 == 1) {
        const t_vect2 m = get_point_controle_adim(h * 10);
        set_point_controle_adim(h * 10, {1.0f - m[0], m[1]});
    }
}

void t_courbe::SetSymmetrical() {
    const int32_t n = GetNbPointsControle();
    const int32_t h = n / 2;
    for (int32_t i = 1; i <= h - 1; ++i) {
        const t_vect2 a = get_point_controle_adim(i * 10);
        set_point_controle_adim((n - 1 - i) * 10, {1.0f - a[0], a[1]});
    }
    if (n % 2 == 1) {
        const t_vect2 m = get_point_controle_adim(h * 10);
        set_point_controle_adim(h * 10, {0.5f, m[1]});
    }
}

std::unique_ptr<t_courbe> t_courbe::get_copy() const {
    throw EAbstractCurveOperation::For("get_copy");
}

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

void t_courbe::glDessinerPoints_vuePlan(CurvePointSink&, const t_mat44&, int32_t, t_dessin, int32_t) const {
    throw EAbstractCurveOperation::For("glDessinerPoints_vuePlan");
}

void t_courbe::glDessinerPoints_vuePlan_adim(CurvePointSink&, int32_t, t_dessin, int32_t) const {
    throw EAbstractCurveOperation::For("glDessinerPoints_vuePlan_adim");
}

void t_courbe::DrawControlPoints(CurvePointSink& p_sink, const t_mat44* p_MatMiseEnPlace,
                                 int32_t p_indice_dessin, t_dessin p_dessin, int32_t p_pt_select,
                                 const std::vector<DrawnPoint>& p_inner) const {
    if (p_dessin == t_dessin::pas_points)
        return;
    const t_polygone_2d& ends = p_MatMiseEnPlace != nullptr ? GetPolygone2d() : GetPolygone2d_adim();
    const auto place = [&](t_vect2 p) {
        return p_MatMiseEnPlace != nullptr ? mat44_transform_point2d(*p_MatMiseEnPlace, p) : p;
    };
    if (ends.GetCount() > 0) {
        if (p_dessin != t_dessin::pas_ext)
            p_sink.Point(p_indice_dessin, {1.0f, 1.0f, 1.0f}, place(ends.premier()));
        if (p_dessin != t_dessin::pas_ext && p_dessin != t_dessin::pas_ext_2)
            p_sink.Point(p_indice_dessin + 2, {0.0f, 0.0f, 1.0f}, place(ends.dernier()));
    }
    for (const DrawnPoint& point : p_inner) {
        const int32_t name = p_indice_dessin + point.id;
        const float s = name == p_pt_select ? 1.0f : 0.0f;
        p_sink.Point(name, {0.0f, s, 1.0f}, p_MatMiseEnPlace != nullptr ? place(point.plan) : point.adim);
    }
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------

void t_courbe::ecrire_sur_stream(TStream&, const t_chaine8&) const {
    throw EAbstractCurveOperation::For("ecrire_sur_stream");
}

void t_courbe::ecrire_sur_disque(TStream&) const {
    throw EAbstractCurveOperation::For("ecrire_sur_disque");
}

void t_courbe::EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t /*p_mode*/) const {
    t_liste_polygone_3d list;
    list.ajouter(std::make_unique<t_polygone_3d>(GetPolygone3d()));
    list.EcrireDansFichierDXF(p_nomFichier, false, "test", true, nullptr, kCurveDxfPrecision, nullptr);
}

} // namespace tv
