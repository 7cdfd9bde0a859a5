// The Bezier panel: construction, copies and transfers, measures, transforms, followed points, and
// the list of Bezier panels.
#include "flat_panels/image_base_canvas.h"

#include "curves/clipping2d.h"
#include "foundation/vect_math.h"
#include "platform/contracts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tv {

namespace {

// The extremes of a frame before any point widens it: a panel without outline keeps them.
constexpr float kFrameStart = 1e10f;
// The display frame of a panel without outline elements.
constexpr t_cadre kNoOutlineViewFrame{-1.0f, -1.0f, 1.0f, 1.0f, 2.0f, 2.0f};

// The default outline: one curve under the origin, divided in its middle.
constexpr t_vect2 kDefaultStart{-0.5f, -0.5f};
constexpr t_vect2 kDefaultEnd{0.5f, -0.5f};
constexpr t_vect2 kDefaultStartHandle{-0.3f, -0.2f};
constexpr t_vect2 kDefaultEndHandle{0.3f, -0.2f};
constexpr float kDefaultDivision = 0.5f;

// An absent path stays absent in the copy: null gives null, so a caller need not test its source
// first.
std::unique_ptr<t_bezier> path_copy(const std::unique_ptr<t_bezier>& p_source, bool p_copieSelection) {
    return p_source ? t_bezier::copie(*p_source, p_copieSelection) : nullptr;
}

std::unique_ptr<t_liste_bezier> list_copy(const std::unique_ptr<t_liste_bezier>& p_source,
                                          bool p_copieSelection) {
    return p_source ? t_liste_bezier::copie(*p_source, p_copieSelection) : nullptr;
}

// Widens the frame by the recomputed frame of every path of the list that has elements.
void widen_by_paths(t_cadre& p_cadre, const t_liste_bezier* p_list) {
    if (p_list == nullptr)
        return;
    for (int32_t i = 0; i < p_list->GetCount(); ++i) {
        const t_bezier& path = *p_list->get_element(i);
        // A path without elements is passed over, so it has no say in the frame.
        if (path.GetCount() > 0)
            CadreUnion(p_cadre, path.GetPolygone().cadre(true));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and copy
// ---------------------------------------------------------------------------------------------

t_ImageBase_canvas::t_ImageBase_canvas() = default;

// The base constructor copies the plain panel data; the cast then decides whether there are paths
// to copy. For a plain source it yields null instead of throwing, and the three path members stay
// null.
t_ImageBase_canvas::t_ImageBase_canvas(const t_ImageBase& p_source, bool p_copieSelection)
    : t_ImageBase(p_source, p_copieSelection) {
    if (const auto* canvas = dynamic_cast<const t_ImageBase_canvas*>(&p_source))
        take_canvas_data(*canvas, p_copieSelection);
}

std::unique_ptr<t_ImageBase_canvas> t_ImageBase_canvas::copie(const t_ImageBase& p_source,
                                                              bool p_copieSelection) {
    return std::make_unique<t_ImageBase_canvas>(p_source, p_copieSelection);
}

// Frees the outline first, then the cuts, then the traces. Left to the language, the members would
// go in the reverse of their declaration, the traces first.
t_ImageBase_canvas::~t_ImageBase_canvas() {
    f_contour.reset();
    f_decoupes_internes.reset();
    f_traces_internes.reset();
}

// Replaces the paths, colours and markings together. The selection kind and the selected path
// number are not taken: f_type_select and f_num_interne_select keep the values they had here.
void t_ImageBase_canvas::take_canvas_data(const t_ImageBase_canvas& p_source, bool p_copieSelection) {
    // Copies first: the source may be this panel.
    std::unique_ptr<t_bezier> contour = path_copy(p_source.f_contour, p_copieSelection);
    std::unique_ptr<t_liste_bezier> cuts = list_copy(p_source.f_decoupes_internes, p_copieSelection);
    std::unique_ptr<t_liste_bezier> traces = list_copy(p_source.f_traces_internes, p_copieSelection);
    // The old paths are freed only from here on, once all three copies exist. With p_source being
    // this panel, an earlier release would destroy what is still to be copied; if a copy throws,
    // the present paths are still in place.
    f_contour = std::move(contour);
    f_decoupes_internes = std::move(cuts);
    f_traces_internes = std::move(traces);
    f_couleurs = p_source.f_couleurs;
    f_posdirMarquageOk = p_source.f_posdirMarquageOk;
    f_posMarquage = p_source.f_posMarquage;
    f_dirMarquage = p_source.f_dirMarquage;
    f_posFinMarquage = p_source.f_posFinMarquage;
    f_posdirMarquage2Ok = p_source.f_posdirMarquage2Ok;
    f_posMarquage2 = p_source.f_posMarquage2;
    f_dirMarquage2 = p_source.f_dirMarquage2;
    f_posFinMarquage2 = p_source.f_posFinMarquage2;
}

// The plain data go over first, whatever the source is. The paths, colours and markings follow
// only from a Bezier source; after a transfer from a plain panel those of this panel remain.
void t_ImageBase_canvas::Transferer(const t_ImageBase& p_source) {
    t_ImageBase::Transferer(p_source);
    if (const auto* canvas = dynamic_cast<const t_ImageBase_canvas*>(&p_source))
        take_canvas_data(*canvas, false);
}

// ---------------------------------------------------------------------------------------------
// Measures
// ---------------------------------------------------------------------------------------------

t_cadre t_ImageBase_canvas::Getcadre() const {
    // The extremes start inverted, minima high and maxima low, so the first point replaces all
    // four. Without any point they remain, and the width and height come out as -2e10: a negative
    // width tells a caller that nothing was measured.
    t_cadre c{kFrameStart, kFrameStart, -kFrameStart, -kFrameStart, 0.0f, 0.0f};
    if (f_contour) {
        for (const t_vect2& p : f_contour->GetPolygone().Elements()) {
            c.minX = std::min(c.minX, p[0]);
            c.MaxX = std::max(c.MaxX, p[0]);
            c.minY = std::min(c.minY, p[1]);
            c.MaxY = std::max(c.MaxY, p[1]);
        }
    }
    c.largeur = c.MaxX - c.minX;
    c.hauteur = c.MaxY - c.minY;
    return c;
}

t_cadre t_ImageBase_canvas::GetcadreAvecElemsInternes() const {
    t_cadre c = Getcadre();
    widen_by_paths(c, f_traces_internes.get());
    widen_by_paths(c, f_decoupes_internes.get());
    return c;
}

void t_ImageBase_canvas::InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const {
    // Unlike Getcadre, this starts from a usable frame when there is no outline element, and the
    // paths widen that one. With no outline and a single cut from x = 3 to x = 5, MinX stays -1
    // and MaxX becomes 5.
    t_cadre c = kNoOutlineViewFrame;
    if (f_contour && f_contour->GetCount() > 0)
        c = f_contour->GetPolygone().cadre(true);
    widen_by_paths(c, f_decoupes_internes.get());
    widen_by_paths(c, f_traces_internes.get());
    MinX = c.minX;
    MaxX = c.MaxX;
    MinY = c.minY;
    MaxY = c.MaxY;
}

float t_ImageBase_canvas::GetSurface() const {
    // An absent outline counts as 0, so the sums over a list of panels need no special case for
    // it.
    return f_contour ? f_contour->Getsurface() : 0.0f;
}

float t_ImageBase_canvas::GetLdev() const {
    return f_contour ? f_contour->GetLdev() : 0.0f;
}

float t_ImageBase_canvas::CalcSurface() const {
    return GetSurface();
}

t_vect2 t_ImageBase_canvas::Getcentre() const {
    return f_contour ? f_contour->Getcentre() : t_vect2{0.0f, 0.0f};
}

// Replaces all three paths, which frees the former ones: pointers obtained earlier from
// Getcontour, Getdecoupes_internes or Gettraces_internes no longer point to anything.
void t_ImageBase_canvas::initialiseLaize() {
    f_contour = std::make_unique<t_bezier>();
    f_decoupes_internes = std::make_unique<t_liste_bezier>();
    f_traces_internes = std::make_unique<t_liste_bezier>();
    auto e = std::make_unique<t_element_bezier>();
    e->SetP({kDefaultStart, kDefaultStartHandle, kDefaultEndHandle, kDefaultEnd});
    f_contour->ajoute(std::move(e));
    // The curve is symmetric about x = 0, so its middle lies at x = 0 and y = (-0.5 - 3 x 0.2 - 3
    // x 0.2 - 0.5) / 8 = -0.275. The outline then has two elements joined at that node.
    f_contour->diviser(kDefaultDivision);
    // Comes last, so that the view frame is taken from the new outline and not from the one just
    // replaced.
    InitDessin();
}

// ---------------------------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------------------------

template <class P, class D> void t_ImageBase_canvas::transform_markings(P p_point, D p_direction) {
    // The valid flags are not consulted: unset markings are transformed like set ones, so a
    // marking at its default (0, 0) also moves with the panel.
    for (t_vect2* p : {&f_posMarquage, &f_posFinMarquage, &f_posMarquage2, &f_posFinMarquage2})
        *p = p_point(*p);
    for (t_vect2* d : {&f_dirMarquage, &f_dirMarquage2})
        *d = p_direction(*d);
}

// The arguments name the point that becomes the origin, so they are subtracted: Translation(2, 3)
// takes a marking at (5, 7) to (3, 4).
void t_ImageBase_canvas::Translation(float X, float Y) {
    for_each_path([X, Y](t_bezier& b) { b.Translation(X, Y); });
    f_liste_ecriture.Translation(X, Y);
    transform_markings(
        [X, Y](t_vect2 p) {
            return t_vect2{p[0] - X, p[1] - Y};
        },
        [](t_vect2 d) { return d; });
}

void t_ImageBase_canvas::RotationHoriz(t_vect2 p1, t_vect2 p2) {
    for_each_path([p1, p2](t_bezier& b) { b.RotationHoriz(p1, p2); });
    f_liste_ecriture.RotationHoriz(p1, p2);
    // The markings need the angle itself, while the paths and the text marks work from the two
    // points. Positions turn about p1; directions have no place, so they turn by the same angle
    // without a centre.
    const float angle = rotation_horiz_angle(p1, p2);
    transform_markings([p1, angle](t_vect2 p) { return rotate_polar_about(p1, p, angle); },
                       [angle](t_vect2 d) { return vect2_rotate(d, angle); });
}

void t_ImageBase_canvas::Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3) {
    for_each_path([p1, p2, p3](t_bezier& b) { b.Rotation3pts(p1, p2, p3); });
    f_liste_ecriture.Rotation3pts(p1, p2, p3);
    // As in RotationHoriz, one angle serves all the markings, with p1 as the centre for positions
    // and none for directions.
    const float angle = rotation_3pts_angle(p1, p2, p3);
    transform_markings([p1, angle](t_vect2 p) { return rotate_polar_about(p1, p, angle); },
                       [angle](t_vect2 d) { return vect2_rotate(d, angle); });
}

void t_ImageBase_canvas::Pivote(float p_Angle) {
    for_each_path([p_Angle](t_bezier& b) { b.Pivote(p_Angle); });
    f_liste_ecriture.Pivote(p_Angle);
    // The centre is the origin, so positions and directions turn alike and one function serves
    // both.
    const auto turn = [p_Angle](t_vect2 v) { return vect2_rotate(v, p_Angle); };
    transform_markings(turn, turn);
}

void t_ImageBase_canvas::SymetrieAxeX2(float p_y) {
    for_each_path([p_y](t_bezier& b) { b.SymetrieAxeX(p_y); });
    f_liste_ecriture.SymetrieAxeX(p_y);
    // Mirrors in the horizontal line y = p_y: with p_y = 3, a marking at y = 1 goes to 2 x 3 - 1 =
    // 5. A direction only changes the sign of its y, wherever the line lies.
    transform_markings(
        [p_y](t_vect2 p) {
            return t_vect2{p[0], 2.0f * p_y - p[1]};
        },
        [](t_vect2 d) {
            return t_vect2{d[0], -d[1]};
        });
}

void t_ImageBase_canvas::SymetrieAxeY2(float p_x) {
    for_each_path([p_x](t_bezier& b) { b.SymetrieAxeY(p_x); });
    f_liste_ecriture.SymetrieAxeY(p_x);
    // Mirrors in the vertical line x = p_x: with p_x = 2, a marking at x = 5 goes to 2 x 2 - 5 =
    // -1. A direction only changes the sign of its x.
    transform_markings(
        [p_x](t_vect2 p) {
            return t_vect2{2.0f * p_x - p[0], p[1]};
        },
        [](t_vect2 d) {
            return t_vect2{-d[0], d[1]};
        });
}

void t_ImageBase_canvas::ChangeEchelle(char p_Axe, float p_Coeff) {
    for_each_path([p_Axe, p_Coeff](t_bezier& b) { b.ChangeEchelle(p_Axe, p_Coeff); });
    f_liste_ecriture.ChangeEchelle(p_Axe, p_Coeff);
    // The test is for the capital letter alone: a small 'x' scales y, like every other character.
    const size_t c = p_Axe == 'X' ? 0 : 1;
    const auto scale = [c, p_Coeff](t_vect2 v) {
        v[c] *= p_Coeff;
        return v;
    };
    // Directions are scaled as well and not brought back to their former length, so a unit
    // direction need not stay one. Scaling one axis also changes the heading of a slanted
    // direction.
    transform_markings(scale, scale);
}

void t_ImageBase_canvas::ChangeEchelleXY(float p_Coeff) {
    for_each_path([p_Coeff](t_bezier& b) { b.ChangeEchelleXY(p_Coeff); });
    f_liste_ecriture.ChangeEchelleXY(p_Coeff);
    const auto scale = [p_Coeff](t_vect2 v) { return t_vect2{v[0] * p_Coeff, v[1] * p_Coeff}; };
    transform_markings(scale, scale);
}

void t_ImageBase_canvas::vider_pt_select() {
    for_each_path([](t_bezier& b) { b.vider_pt_select(); });
}

// ---------------------------------------------------------------------------------------------
// Followed points
// ---------------------------------------------------------------------------------------------

void t_ImageBase_canvas::remplirListePointsASuivre(t_liste_vect2& p_liste) {
    const t_indice_points_coutures& c = f_points_coutures;
    // The order is a contract with recupererListePointsASuivre, which reads by position: 0 to 5
    // the seam corners, 6 to 9 the grain points, 10 to 13 the marking references. A change here
    // must be made there too.
    const std::array<int32_t, kFollowedPointCount> ids = {
        c.point1_bas,        c.point2_bas,        c.point1_haut,        c.point2_haut,       c.pointmid_bas,
        c.pointmid_haut,     f_idDroitFil1,       f_idDroitFil2,        f_idDroitFil3,       f_idDroitFil4,
        f_indicePosMarquage, f_indiceDirMarquage, f_indicePosMarquage2, f_indiceDirMarquage2};
    for (int32_t id : ids) {
        // Without outline every reference gives the marker, so each call appends exactly 14 points
        // and the positions hold. The points are appended, but read back from the start: the list
        // should be empty before this call.
        if (id < 0 || !f_contour)
            p_liste.Ajouter({kFollowedPointMarker, kFollowedPointMarker});
        else
            p_liste.Ajouter(f_contour->get_point_controle(id));
    }
}

void t_ImageBase_canvas::recupererListePointsASuivre(const t_liste_vect2& p_liste) {
    // The length is required even when there is no outline and nothing would be read.
    TV_EXPECTS(p_liste.GetCount() >= kFollowedPointCount);
    if (!f_contour)
        return;
    std::array<int32_t, kFollowedPointCount> ids{};
    for (int32_t i = 0; i < kFollowedPointCount; ++i) {
        const t_vect2 p = p_liste.get_element(i);
        // Only x is tested, against a limit below the marker itself, so a marker that moved a
        // little is still known: 1e10 shifted by 1000 remains beyond 9e9 and gives -1. Any other
        // point takes the nearest node however far away it is, and two points may receive the same
        // id.
        ids[static_cast<size_t>(i)] =
            std::fabs(p[0]) < kFollowedPointMarkerTest ? f_contour->indicePointLePlusProche(p) : -1;
    }
    // The references are set only after all 14 ids are found, in the order in which
    // remplirListePointsASuivre wrote them.
    Setpoints_coutures({ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]});
    f_idDroitFil1 = ids[6];
    f_idDroitFil2 = ids[7];
    f_idDroitFil3 = ids[8];
    f_idDroitFil4 = ids[9];
    f_indicePosMarquage = ids[10];
    f_indiceDirMarquage = ids[11];
    f_indicePosMarquage2 = ids[12];
    f_indiceDirMarquage2 = ids[13];
}

// ---------------------------------------------------------------------------------------------
// The list of Bezier panels
// ---------------------------------------------------------------------------------------------

t_ListeImageBaseCanvas::t_ListeImageBaseCanvas() : f_ind_lz_select(std::make_unique<t_liste_indice>()) {
    // Index 0 is held even though the list is still empty, so a user of the selection must expect
    // get_element to return nullptr for it.
    f_ind_lz_select->ajouter(0);
}

t_ListeImageBaseCanvas::~t_ListeImageBaseCanvas() {
    f_ind_lz_select.reset();
    // Each panel is released by hand to fix the order from first to last; clearing a standard
    // container does not promise one.
    for (std::unique_ptr<t_ImageBase_canvas>& panel : f_items)
        panel.reset();
    f_items.clear();
}

void t_ListeImageBaseCanvas::ajoute(std::unique_ptr<t_ImageBase_canvas> p_laize) {
    // A null panel is refused here because GetSurface and GetLdev use every item without testing
    // it.
    TV_EXPECTS(p_laize != nullptr);
    Add(std::move(p_laize));
}

t_ImageBase_canvas* t_ListeImageBaseCanvas::get_element(int32_t p_indice) const {
    // The negative test must come before the cast below, which would turn -1 into a huge unsigned
    // index.
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_items[static_cast<size_t>(p_indice)].get();
}

float t_ListeImageBaseCanvas::GetSurface() const {
    float sum = 0.0f;
    for (const std::unique_ptr<t_ImageBase_canvas>& panel : f_items)
        sum += panel->GetSurface();
    return sum;
}

float t_ListeImageBaseCanvas::GetLdev() const {
    float sum = 0.0f;
    for (const std::unique_ptr<t_ImageBase_canvas>& panel : f_items)
        sum += panel->GetLdev();
    return sum;
}

} // namespace tv
