/*
 * Edits, scales and compares hull outlines, and computes a new outline between existing ones.
 * Points and flags are matched by index, and point i of one section is taken to lie on the same
 * line along the hull as point i of the next. To interpolate, the list finds the pair around the
 * wanted position, gathers each point's values on both sides, turns them into a sampled spline
 * laid along Z and cuts it with a plane. The new section is returned with its index and the list
 * itself is left unchanged.
 */
#include "scene_objects/hull_sections.h"

#include "curves/polygone_3d.h"
#include "curves/splines.h"
#include "platform/notifier.h"

#include <cmath>

namespace tv {

namespace {

// Parameters at which the splines of a point's line are sampled: j / kSectionSplineSteps.
constexpr int32_t kSectionSplineSteps = 100;

// The first crossing of the polyline with the plane Z = p_pos.
bool crossing_at_position(const t_polygone_3d& p_ligne, float p_pos, t_vect3& pv_point) {
    t_res_idpoly3d res;
    // The plane is given by a point on the Z axis and the X and Y directions that span it.
    p_ligne.IntersectPlanePointTwoVectors({0, 0, p_pos}, {1, 0, 0}, {0, 1, 0}, res, 2);
    // Without a crossing pv_point is left as it was, so the caller must test the result before
    // using it.
    if (res.nombre <= 0)
        return false;
    pv_point = res.point[0];
    return true;
}

// The spline through the points (position, value), sampled as 3D points whose z is the position
// and whose coordinate p_axe is the value.
t_polygone_3d sampled_line(const t_liste_vect2& p_points, int p_axe) {
    // The spline works in 2D with the position as first coordinate; the sampling below moves it to
    // z, where a plane of constant Z can cut it.
    T_Spolaire spline;
    spline.RemplirAvec(p_points);
    t_polygone_3d ligne;
    // The bound is inclusive so that parameter 1, the far end of the spline, is sampled too; j =
    // 50 gives parameter 0.5.
    for (int32_t j = 0; j <= kSectionSplineSteps; ++j) {
        const t_vect2 s =
            spline.SplinePoint_a(static_cast<float>(j) / static_cast<float>(kSectionSplineSteps));
        t_vect3 point{0, 0, s[0]};
        // p_axe must be 0 or 1, because 2 would overwrite the position held in z.
        point[static_cast<size_t>(p_axe)] = s[1];
        ligne.ajouter(point);
    }
    return ligne;
}

} // namespace

// ---- t_sectionCoque ---------------------------------------------------------------------------

t_sectionCoque::t_sectionCoque(const t_sectionCoque& p_source)
    : f_listePoints(p_source.f_listePoints), f_listePointEstLisse(p_source.f_listePointEstLisse),
      f_listePointEstNeutre(p_source.f_listePointEstNeutre), f_posLongitudinale(p_source.f_posLongitudinale) {
}

// Assignment is deleted for this class, so this is how an existing section takes over the content
// of another.
void t_sectionCoque::TransfererFrom(const t_sectionCoque& p_source) {
    f_listePoints.transfererFrom(p_source.f_listePoints);
    f_listePointEstLisse.transfererFrom(p_source.f_listePointEstLisse);
    f_listePointEstNeutre.transfererFrom(p_source.f_listePointEstNeutre);
    f_posLongitudinale = p_source.f_posLongitudinale;
}

// The three lists grow together, which keeps index i on the same point in each of them; the
// symmetry test and the interpolation read the flags by point index.
void t_sectionCoque::AjouterPoint(t_vect2 p_point, bool p_EstLisse, bool p_EstNeutre) {
    f_listePoints.Ajouter(p_point);
    f_listePointEstLisse.ajouter(p_EstLisse);
    f_listePointEstNeutre.ajouter(p_EstNeutre);
}

// A negative factor reverses the direction of the positions along the list, which the search for a
// bracketing pair accepts.
void t_sectionCoque::ScaleX(float p_coef) {
    f_posLongitudinale *= p_coef;
}

void t_sectionCoque::ScaleY(float p_coef) {
    t_liste_vect2::Editor points = f_listePoints.Edit();
    for (t_vect2& p : *points)
        p[1] *= p_coef;
}

void t_sectionCoque::ScaleZ(float p_coef) {
    t_liste_vect2::Editor points = f_listePoints.Edit();
    for (t_vect2& p : *points)
        p[0] *= p_coef;
}

// With an odd count the middle point meets itself, so the x test becomes |2x| <= p_eps: for p_eps
// 0.01 its x must lie within 0.005 of the centre. Without points j starts at -1 and the loop does
// not run.
bool t_sectionCoque::IsSymetrique(float p_eps) const {
    int32_t i = 0;
    int32_t j = f_listePoints.GetCount() - 1;
    for (; j >= i; ++i, --j) {
        const t_vect2 a = f_listePoints.Items(i);
        const t_vect2 b = f_listePoints.Items(j);
        if (std::fabs(a[0] + b[0]) > p_eps || std::fabs(a[1] - b[1]) > p_eps)
            return false;
        if (f_listePointEstLisse.GET_valeur(i) != f_listePointEstLisse.GET_valeur(j) ||
            f_listePointEstNeutre.GET_valeur(i) != f_listePointEstNeutre.GET_valeur(j))
            return false;
    }
    return true;
}

// With every flag true, no section ends a line as a knuckle, so interpolation follows each point
// through the whole list.
void t_sectionCoque::SetAllPtsLisses() {
    for (int32_t i = 0; i < f_listePointEstLisse.GetCount(); ++i)
        f_listePointEstLisse.SET_valeur(i, true);
}

// ---- t_listeSectionsCoque ---------------------------------------------------------------------

t_listeSectionsCoque::t_listeSectionsCoque(const t_listeSectionsCoque& p_source) : TOwnedList() {
    CopyItemsFrom(p_source);
}

void t_listeSectionsCoque::set_section(int32_t p_indice, std::unique_ptr<t_sectionCoque> p_section) {
    if (p_indice >= GetCount()) {
        Add(std::move(p_section));
        return;
    }
    // Pointers obtained earlier from get_section for this index are no longer valid after this.
    // Inserting at the same index keeps the order of the other sections.
    Delete(p_indice);
    Insert(p_indice, std::move(p_section));
}

void t_listeSectionsCoque::inserer_section(std::unique_ptr<t_sectionCoque> p_section, int32_t p_indice) {
    Insert(p_indice, std::move(p_section));
}

// The loop goes on after a match, so the last pair wins: with positions 0, 2 and 5, a p_pos of 3
// gives 2, and a p_pos of 2, which both pairs bracket, also gives 2. Two sections at the same
// position bracket only that exact value.
int32_t t_listeSectionsCoque::GetIndiceNouvelleSectionAtPos(float p_pos) const {
    int32_t indice = 0;
    for (int32_t k = 0; k + 1 < GetCount(); ++k) {
        const float a = Items(k)->f_posLongitudinale;
        const float b = Items(k + 1)->f_posLongitudinale;
        const bool encadre = b > a ? (a <= p_pos && p_pos <= b) : (b <= p_pos && p_pos <= a);
        if (encadre)
            indice = k + 1;
    }
    return indice;
}

std::unique_ptr<t_sectionCoque> t_listeSectionsCoque::GetNouvelleSectionAtPos(int32_t& pv_indice, float p_pos,
                                                                              bool* p_erreurDite) const {
    // Set before the early return, so that an empty list also hands back a usable index.
    pv_indice = 0;
    bool dite = false;
    // The flag refers to the caller's variable when there is one and to the local otherwise, so
    // the code below need not tell the two cases apart.
    bool& erreurDite = p_erreurDite != nullptr ? *p_erreurDite : dite;
    if (GetCount() == 0)
        return std::make_unique<t_sectionCoque>();
    // Starting from a copy of section 0 fixes the number of points and both flags of each; only
    // the position and the point coordinates change afterwards.
    auto section = Items(0)->copie();
    section->f_posLongitudinale = p_pos;
    const int32_t k0 = GetIndiceNouvelleSectionAtPos(p_pos);
    pv_indice = k0;
    t_liste_vect2::Editor points = section->f_listePoints.Edit();
    for (int32_t i = 0; i < static_cast<int32_t>(points->size()); ++i) {
        // The line of point i: (position, x) and (position, y) in order along the list.
        t_liste_vect2 lesX;
        t_liste_vect2 lesY;
        // Returns whether the line goes on past section k. The point is added before its flag is
        // read, which is why a knuckle still belongs to the line it ends; a point without a flag
        // ends it too.
        const auto prendre = [&](int32_t k, bool p_devant) {
            const t_sectionCoque& s = *Items(k);
            if (i >= s.f_listePoints.GetCount())
                return true; // a shorter section has nothing to give this line
            const t_vect2 p = s.f_listePoints.Items(i);
            if (p_devant) {
                // Walking backwards, each section goes to the front, so the line stays in list
                // order from end to end.
                lesX.inserer({s.f_posLongitudinale, p[0]}, 0);
                lesY.inserer({s.f_posLongitudinale, p[1]}, 0);
            } else {
                lesX.Ajouter({s.f_posLongitudinale, p[0]});
                lesY.Ajouter({s.f_posLongitudinale, p[1]});
            }
            return i < s.f_listePointEstLisse.GetCount() && s.f_listePointEstLisse.GET_valeur(i);
        };
        // With positions 0, 2, 5 and 9 and p_pos 3, k0 is 2: this loop takes the sections at 2 and
        // then 0, the next one those at 5 and 9. If the point is a knuckle at 2, the section at 0
        // is not taken.
        for (int32_t k = k0 - 1; k >= 0; --k)
            if (!prendre(k, true))
                break;
        for (int32_t k = k0; k < GetCount(); ++k)
            if (!prendre(k, false))
                break;
        t_vect3 croisementX{};
        t_vect3 croisementY{};
        // A line needs two sections: one point gives no spline.
        if (lesX.GetCount() > 1 && crossing_at_position(sampled_line(lesX, 0), p_pos, croisementX) &&
            crossing_at_position(sampled_line(lesY, 1), p_pos, croisementY)) {
            // Each cut gives one useful coordinate: x from the first line, y from the second. Both
            // must succeed before the point is written, so an old and a new coordinate are not
            // mixed.
            points.Items(i) = {croisementX[0], croisementY[1]};
            continue;
        }
        if (!erreurDite)
            Notice("erreur");
        erreurDite = true;
    }
    return section;
}

bool t_listeSectionsCoque::IsSymetrique(float p_eps) const {
    for (const auto& section : *this)
        if (!section->IsSymetrique(p_eps))
            return false;
    return true;
}

void t_listeSectionsCoque::Scale(float p_coef) {
    ScaleVect3({p_coef, p_coef, p_coef});
}

// With factors (2, 3, 4), a section at position 10 moves to 20 and its point (1, 2) becomes (4,
// 6), because the hull's Z is the section's x.
void t_listeSectionsCoque::ScaleVect3(t_vect3 p_facteur) {
    for (const auto& section : *this) {
        section->ScaleX(p_facteur[0]);
        section->ScaleY(p_facteur[1]);
        section->ScaleZ(p_facteur[2]);
    }
}

} // namespace tv
