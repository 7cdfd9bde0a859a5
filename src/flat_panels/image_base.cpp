/*
 * Edits a panel shape kept as an ordered list of owned points, together with its lettering, and
 * manages lists of such shapes. Points arrive through the adding and inserting calls or by copying
 * another shape, and are then addressed by index, so an insertion or deletion shifts the indices
 * behind it. The moves, turns, mirrors and scalings rewrite coordinates in place through
 * transform_points. Surface and Ldev are kept beside the points with a validity flag each, which
 * invalider clears when points are edited here. The view code measures the shape and hands the
 * enlarged frame to the editor, if one is attached.
 */
#include "flat_panels/image_base.h"

#include "curves/bezier.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/contracts.h"

#include <cmath>
#include <set>
#include <utility>

namespace tv {

namespace {

// A view of a panel shows its frame with this margin all round.
constexpr float kViewFrameEnlargement = 1.1f;

// The texts of a point hold what the cutter files can: at most 255 characters.
constexpr size_t kPointTextCharacters = 255;

// Cuts on a character boundary: each utf8_next moves pos past one whole character, so a multi-byte
// letter is never split. The limit counts characters, not bytes: 300 two-byte letters come back as
// 255 letters in 510 bytes. A shorter text comes back whole.
std::string point_text(const std::string& p_text) {
    size_t pos = 0;
    for (size_t n = 0; n < kPointTextCharacters && pos < p_text.size(); ++n)
        utf8_next(p_text, pos);
    return p_text.substr(0, pos);
}

} // namespace

bool is_outline_tipe(int32_t p_tipe) {
    return p_tipe == kTipeOutline || p_tipe == kTipeOutlineStraight || p_tipe == kTipeOutlineArc;
}

// Narrower than is_outline_tipe: an arc point belongs to the outline but is not counted here, nor
// by is_counted_internal_tipe. Swapping one test for the other changes the counts of outlines that
// hold arcs.
bool is_counted_outline_tipe(int32_t p_tipe) {
    return p_tipe == kTipeOutline || p_tipe == kTipeOutlineStraight;
}

bool is_counted_internal_tipe(int32_t p_tipe) {
    return p_tipe == kTipeTrace || p_tipe == kTipeMark || p_tipe == kTipeInternalOther || p_tipe == kTipeCut;
}

// ---------------------------------------------------------------------------------------------
// Construction and copy
// ---------------------------------------------------------------------------------------------

t_ImageBase::t_ImageBase() = default;

// The points are duplicated, so the two shapes can be edited apart. The selection is not carried
// over, whatever the flag says. A new data field has to be added either here or in
// take_shared_data; put there, Transferer takes it too.
t_ImageBase::t_ImageBase(const t_ImageBase& p_source, bool /*p_copieSelection*/) {
    f_PanneauZoneRefendue = p_source.f_PanneauZoneRefendue;
    f_RefZoneRefendue = p_source.f_RefZoneRefendue;
    take_shared_data(p_source);
    // Must follow take_shared_data, and asks the source through GetLdev() rather than reading its
    // field. The validity flag that take_shared_data cleared stays cleared in the copy.
    f_Ldev = p_source.GetLdev();
    f_IsPatch = p_source.f_IsPatch;
    f_DoubleRecouLongueur = p_source.f_DoubleRecouLongueur;
    f_DoubleRecouLargeur = p_source.f_DoubleRecouLargeur;
    f_DoubleRecou2Longueur = p_source.f_DoubleRecou2Longueur;
    f_DoubleRecou2Largeur = p_source.f_DoubleRecou2Largeur;
    f_TakeUpValue_Bas_StartPt = p_source.f_TakeUpValue_Bas_StartPt;
    f_TakeUpDistance_Bas_StartPt = p_source.f_TakeUpDistance_Bas_StartPt;
    f_TakeUpValue_Haut_StartPt = p_source.f_TakeUpValue_Haut_StartPt;
    f_TakeUpDistance_Haut_StartPt = p_source.f_TakeUpDistance_Haut_StartPt;
    f_TakeUpValue_Bas_EndPt = p_source.f_TakeUpValue_Bas_EndPt;
    f_TakeUpDistance_Bas_EndPt = p_source.f_TakeUpDistance_Bas_EndPt;
    f_TakeUpValue_Haut_EndPt = p_source.f_TakeUpValue_Haut_EndPt;
    f_TakeUpDistance_Haut_EndPt = p_source.f_TakeUpDistance_Haut_EndPt;
    f_TakeUpRecouIni_Bas = p_source.f_TakeUpRecouIni_Bas;
    f_TakeUpRecouIni_Haut = p_source.f_TakeUpRecouIni_Haut;
}

// Builds a plain t_ImageBase even when the source is of a derived type; what such a type adds is
// not copied.
std::unique_ptr<t_ImageBase> t_ImageBase::copie(const t_ImageBase& p_source, bool p_copieSelection) {
    return std::make_unique<t_ImageBase>(p_source, p_copieSelection);
}

t_ImageBase::~t_ImageBase() = default;

// Takes the shared data and the display settings of the source, but leaves this shape's own patch
// flag, double seam sizes and take-up values as they were, unlike the copying constructor.
void t_ImageBase::Transferer(const t_ImageBase& p_source) {
    // A shape transferred onto itself keeps its points and lettering; just the kept measures are
    // dropped, as they would be after a real transfer.
    if (&p_source == this) {
        invalider();
        f_Surface = 0.0f;
        return;
    }
    take_shared_data(p_source);
    f_ftype = p_source.f_ftype;
    f_aff_num = p_source.f_aff_num;
    f_aff_pts = p_source.f_aff_pts;
    f_affLayersIDs = p_source.f_affLayersIDs;
    f_racine = p_source.f_racine;
}

// Common part of the copying constructor and Transferer. The new points are all built before
// f_items is replaced, so a failed allocation among them leaves the old points in place.
void t_ImageBase::take_shared_data(const t_ImageBase& p_source) {
    std::vector<std::unique_ptr<t_pointQuorsel>> points;
    points.reserve(p_source.f_items.size());
    for (const std::unique_ptr<t_pointQuorsel>& p : p_source.f_items)
        points.push_back(std::make_unique<t_pointQuorsel>(*p));
    f_items = std::move(points);
    f_unite = p_source.f_unite;
    f_NpointsContour = p_source.f_NpointsContour;
    f_NpointsInterne = p_source.f_NpointsInterne;
    f_origine_RepVoile = p_source.f_origine_RepVoile;
    f_angle_RepVoile = p_source.f_angle_RepVoile;
    f_points_coutures = p_source.f_points_coutures;
    f_identificateur = p_source.f_identificateur;
    f_alias = p_source.f_alias;
    f_numero = p_source.f_numero;
    f_prefixe = p_source.f_prefixe;
    f_suffixe = p_source.f_suffixe;
    f_quantiteAPlacer = p_source.f_quantiteAPlacer;
    f_quantiteSymAPlacer = p_source.f_quantiteSymAPlacer;
    f_matiere = p_source.f_matiere;
    f_LargeurTissu = p_source.f_LargeurTissu;
    f_RefTissu = p_source.f_RefTissu;
    f_idDroitFil1 = p_source.f_idDroitFil1;
    f_idDroitFil2 = p_source.f_idDroitFil2;
    f_idDroitFil3 = p_source.f_idDroitFil3;
    f_idDroitFil4 = p_source.f_idDroitFil4;
    f_OffsetAngleDroitFil = p_source.f_OffsetAngleDroitFil;
    f_indicePosMarquage = p_source.f_indicePosMarquage;
    f_indiceDirMarquage = p_source.f_indiceDirMarquage;
    f_MarquageOk = p_source.f_MarquageOk;
    f_indicePosMarquage2 = p_source.f_indicePosMarquage2;
    f_indiceDirMarquage2 = p_source.f_indiceDirMarquage2;
    f_Marquage2Ok = p_source.f_Marquage2Ok;
    f_liste_ecriture.transferer(p_source.f_liste_ecriture);
    invalider();
    f_Surface = 0.0f;
}

// Clears the flags and leaves the stored values alone, so a value read without its flag may
// describe the shape before the edit.
void t_ImageBase::invalider() {
    f_surface_ok = false;
    f_Ldev_ok = false;
}

// ---------------------------------------------------------------------------------------------
// Point access
// ---------------------------------------------------------------------------------------------

t_pointQuorsel& t_ImageBase::point(int32_t p_indice) {
    // The index must lie in 0 to GetCount() - 1. A caller that changes the position or type
    // through this reference has to call invalider itself, as set_X and set_tipe do.
    TV_EXPECTS(p_indice >= 0 && p_indice < GetCount());
    return *f_items[static_cast<size_t>(p_indice)];
}

const t_pointQuorsel& t_ImageBase::point(int32_t p_indice) const {
    TV_EXPECTS(p_indice >= 0 && p_indice < GetCount());
    return *f_items[static_cast<size_t>(p_indice)];
}

// Returns a copy: changing it does not change the shape until it is handed back through
// set_element.
t_pointQuorsel t_ImageBase::get_element(int32_t p_indice) const {
    return point(p_indice);
}

t_vect2 t_ImageBase::get_pointXY(int32_t p_indice) const {
    const t_pointQuorsel& p = point(p_indice);
    return {p.X, p.Y};
}

// An index at or past the end appends one point and fills no gap: with 4 points, index 9 creates
// the point of index 4. A negative index breaks the precondition.
void t_ImageBase::set_element(int32_t p_indice, const t_pointQuorsel& p_element) {
    TV_EXPECTS(p_indice >= 0);
    if (p_indice < GetCount())
        point(p_indice) = p_element;
    else
        Add(std::make_unique<t_pointQuorsel>(p_element));
    invalider();
}

void t_ImageBase::set_X(int32_t p_indice, float p_x) {
    point(p_indice).X = p_x;
    invalider();
}

void t_ImageBase::set_Y(int32_t p_indice, float p_y) {
    point(p_indice).Y = p_y;
    invalider();
}

void t_ImageBase::set_XY(int32_t p_indice, t_vect2 p_xy) {
    t_pointQuorsel& p = point(p_indice);
    p.X = p_xy[0];
    p.Y = p_xy[1];
    invalider();
}

// The type decides whether a point belongs to the outline, so changing it drops the kept measures
// although nothing has moved.
void t_ImageBase::set_tipe(int32_t p_indice, int32_t p_tipe) {
    point(p_indice).Tipe = p_tipe;
    invalider();
}

// Unlike the other setters, this leaves the validity flags untouched.
void t_ImageBase::set_mode(int32_t p_indice, int32_t p_mode) {
    point(p_indice).Mode = p_mode;
}

// Takes ownership of the point, which must not be null. An index equal to GetCount() is allowed
// and puts it at the end, whereas Supprime needs the index of an existing point.
void t_ImageBase::Insere(int32_t i, std::unique_ptr<t_pointQuorsel> point) {
    TV_EXPECTS(i >= 0 && i <= GetCount() && point != nullptr);
    Insert(i, std::move(point));
    invalider();
}

void t_ImageBase::Supprime(int32_t i) {
    TV_EXPECTS(i >= 0 && i < GetCount());
    Delete(i);
    invalider();
}

// Ajoute and AjouteAvecLayer both end here, so the shortening of the two texts and the
// invalidation apply to them as well.
void t_ImageBase::AjouteDetaille(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                                 const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                 float p_width, float p_densiteAv, float p_densiteAp, t_coulRGB p_couleur) {
    auto p = std::make_unique<t_pointQuorsel>();
    p->X = p_x;
    p->Y = p_y;
    p->Tipe = p_tipe;
    p->Mode = p_mode;
    p->LayerIdent = point_text(p_layerIdent);
    p->ElemIdent = point_text(p_ElemIdent);
    p->Width = p_width;
    p->DensiteAv = p_densiteAv;
    p->DensiteAp = p_densiteAp;
    p->Couleur = p_couleur;
    Add(std::move(p));
    invalider();
}

void t_ImageBase::AjouteAvecLayer(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                                  const std::string& p_layerIdent) {
    AjouteDetaille(p_tipe, p_mode, p_x, p_y, p_layerIdent, std::string(), 0.0f, 0.0f, 0.0f,
                   kDefaultPointColour);
}

void t_ImageBase::Ajoute(int32_t p_tipe, int32_t p_mode, float p_x, float p_y) {
    AjouteAvecLayer(p_tipe, p_mode, p_x, p_y, std::string());
}

// ---------------------------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------------------------

void t_ImageBase::Translation(float X, float Y) {
    // The offset is subtracted: (X, Y) is the place that becomes the origin. Translation(2, 1)
    // takes a point at (5, 3) to (3, 2).
    transform_points([X, Y](t_pointQuorsel& p) {
        p.X -= X;
        p.Y -= Y;
    });
    f_liste_ecriture.Translation(X, Y);
}

// The angle is worked out once, before any point moves, and p1 is the fixed centre of the turn.
void t_ImageBase::RotationHoriz(t_vect2 p1, t_vect2 p2) {
    const float angle = rotation_horiz_angle(p1, p2);
    transform_points([p1, angle](t_pointQuorsel& p) {
        const t_vect2 q = rotate_polar_about(p1, {p.X, p.Y}, angle);
        p.X = q[0];
        p.Y = q[1];
    });
}

void t_ImageBase::Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3) {
    const float angle = rotation_3pts_angle(p1, p2, p3);
    transform_points([p1, angle](t_pointQuorsel& p) {
        const t_vect2 q = rotate_polar_about(p1, {p.X, p.Y}, angle);
        p.X = q[0];
        p.Y = q[1];
    });
}

// Turns the shape about the origin, not about either point, until the direction from point i2 to
// point i1 runs along +X. With i2 at (0, 0) and i1 at (3, 4), d is (0.6, 0.8) and i1 lands on (5,
// 0).
void t_ImageBase::Rotation2pts(int32_t i1, int32_t i2) {
    t_vect2 d = vect2_sub(get_pointXY(i1), get_pointXY(i2));
    // Two coincident points give no direction; turning by a null one would put every point on
    // the origin.
    if (vect2_length(d) <= kNoDirectionLength)
        return;
    vect2_normalize(d);
    const double dx = d[0];
    const double dy = d[1];
    transform_points([dx, dy](t_pointQuorsel& p) {
        // Both old coordinates are kept, since p.X is overwritten before p.Y is computed from it.
        const double x = p.X;
        const double y = p.Y;
        p.X = static_cast<float>(x * dx + y * dy);
        p.Y = static_cast<float>(-x * dy + y * dx);
    });
    f_liste_ecriture.RotationAngleRefOrigine(vect2_angle(d, t_vect2{1.0f, 0.0f}));
}

// A positive angle, in radians, turns the points clockwise about the origin: a quarter turn takes
// (1, 0) to (0, -1). The lettering's turn is given the opposite sign.
void t_ImageBase::RotationAngle(float p_Angle) {
    const double c = std::cos(double(p_Angle));
    const double s = std::sin(double(p_Angle));
    transform_points([c, s](t_pointQuorsel& p) {
        const double x = p.X;
        const double y = p.Y;
        p.X = static_cast<float>(x * c + y * s);
        p.Y = static_cast<float>(-x * s + y * c);
    });
    f_liste_ecriture.RotationAngleRefOrigine(-p_Angle);
}

// Mirrors across the horizontal line at height p_y: with p_y = 10, a point at Y = 13 goes to 7. As
// with any single mirror, an outline that ran counter-clockwise now runs clockwise.
void t_ImageBase::SymetrieAxeX2(float p_y) {
    transform_points([p_y](t_pointQuorsel& p) { p.Y = p_y - (p.Y - p_y); });
}

void t_ImageBase::SymetrieAxeY2(float p_x) {
    transform_points([p_x](t_pointQuorsel& p) { p.X = p_x - (p.X - p_x); });
}

void t_ImageBase::SymetrieX() {
    transform_points([](t_pointQuorsel& p) { p.Y = -p.Y; });
}

void t_ImageBase::SymetrieY() {
    transform_points([](t_pointQuorsel& p) { p.X = -p.X; });
}

// Only a capital 'X' scales X; any other character scales Y. The scaling is about the origin, so a
// shape lying away from it also shifts.
void t_ImageBase::ChangeEchelle(char p_Axe, float p_Coeff) {
    if (p_Axe == 'X')
        transform_points([p_Coeff](t_pointQuorsel& p) { p.X *= p_Coeff; });
    else
        transform_points([p_Coeff](t_pointQuorsel& p) { p.Y *= p_Coeff; });
}

void t_ImageBase::ChangeEchelleXY(float p_Coeff) {
    transform_points([p_Coeff](t_pointQuorsel& p) {
        p.X *= p_Coeff;
        p.Y *= p_Coeff;
    });
}

// ---------------------------------------------------------------------------------------------
// Selection and view
// ---------------------------------------------------------------------------------------------

void t_ImageBase::Supprimer_Pt_Select() {
    std::vector<int32_t>& selection = f_ind_pt_select.Elements();
    // A point selected twice is one point to delete.
    const auto n = static_cast<int32_t>(std::set<int32_t>(selection.begin(), selection.end()).size());
    // Fewer than three points cannot enclose a panel, so the whole deletion is refused and both
    // points and selection stay as they were.
    if (GetCount() - n < 3)
        return;
    // With 5 points and the selection 1, 1, 4: deleting 1 turns the second entry into -1 and 4
    // into 3; the -1 is skipped, then 3 is deleted, which is the point first numbered 4. Three
    // points remain.
    for (size_t k = 0; k < selection.size(); ++k) {
        const int32_t removed = selection[k];
        if (removed < 0 || removed >= GetCount())
            continue;
        Delete(removed);
        // Later indices keep naming the same points; one naming the deleted point names nothing now
        // (lowered, it would name the next point, which nobody selected).
        for (size_t j = k + 1; j < selection.size(); ++j) {
            if (selection[j] == removed)
                selection[j] = -1;
            else if (selection[j] > removed)
                --selection[j];
        }
    }
    // The entries were positions in the list before the deletion and must not be used again.
    f_ind_pt_select.vider();
    invalider();
}

void t_ImageBase::InitCadreVue() {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    InitCadre(minX, maxX, minY, maxY);
    // The shape is measured even without an editor; only the display is skipped.
    if (f_editeur == nullptr)
        return;
    // The frame grows about its centre: X from 0 to 100 gives centre 50 and half-width 55, so -5
    // to 105 is shown. The margin is proportional, so a frame of zero width gets none.
    const double cx = (double(minX) + maxX) / 2.0;
    const double cy = (double(minY) + maxY) / 2.0;
    const double hx = (double(maxX) - minX) / 2.0 * kViewFrameEnlargement;
    const double hy = (double(maxY) - minY) / 2.0 * kViewFrameEnlargement;
    f_editeur->ShowFrame(static_cast<float>(cx - hx), static_cast<float>(cx + hx),
                         static_cast<float>(cy - hy), static_cast<float>(cy + hy));
}

void t_ImageBase::InitDessin() {
    InitCadreVue();
}

// ---------------------------------------------------------------------------------------------
// Panel list
// ---------------------------------------------------------------------------------------------

t_liste_ImageBase::~t_liste_ImageBase() {
    // Destroys the shapes from first to last, an order that the vector's own clearing does not
    // promise.
    for (std::unique_ptr<t_ImageBase>& shape : f_items)
        shape.reset();
    f_items.clear();
}

// Gives null outside the list, where t_ImageBase::point demands a valid index. The list keeps
// ownership, and the pointer dies when set_element replaces that shape.
t_ImageBase* t_liste_ImageBase::get_element(int32_t i) const {
    if (i < 0 || i >= GetCount())
        return nullptr;
    return f_items[static_cast<size_t>(i)].get();
}

void t_liste_ImageBase::ajouter(std::unique_ptr<t_ImageBase> p_shape) {
    TV_EXPECTS(p_shape != nullptr);
    Add(std::move(p_shape));
}

void t_liste_ImageBase::set_element(int32_t i, const t_ImageBase& p_shape) {
    TV_EXPECTS(i >= 0);
    // The copy is made before the slot is overwritten, so passing the very shape held in slot i
    // works. An index past the end appends.
    std::unique_ptr<t_ImageBase> copy = t_ImageBase::copie(p_shape, false);
    if (i < GetCount())
        f_items[static_cast<size_t>(i)] = std::move(copy);
    else
        Add(std::move(copy));
}

} // namespace tv
