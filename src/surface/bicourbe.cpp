/*
 * Evaluates the composite curves of the outline by handing each parameter on to other curves. A
 * free two-law curve sums its own laws, while an edge curve asks its outline, which reads the laws
 * back through Getrond and Getdevers. The extended and joined curves own nothing: they rescale the
 * parameter and pass it to borrowed curves, which must outlive them.
 */
#include "surface/bicourbe.h"

#include "foundation/vect_math.h"
#include "surface/contour.h"

#include <stdexcept>

namespace tv {

t_bicourbe::t_bicourbe(t_Contour* p_parent, t_type_bicourbe p_typeBiCourbe, const t_courbe& p_rond,
                       const t_courbe& p_devers)
    : t_courbe(p_rond.GetPoint1(), p_rond.GetPoint2(), p_rond.Getvectdir()), f_parent(p_parent),
      f_type(p_typeBiCourbe), f_rond(p_rond.get_copy()), f_devers(p_devers.get_copy()) {}

t_bicourbe::~t_bicourbe() = default;

// The swap leaves the old law in the by-value parameter, which is then returned. For an outline
// edge, t_Contour::re_calculer has to follow, or the outline keeps serving points cached from the
// old law.
std::unique_ptr<t_courbe> t_bicourbe::Setrond(std::unique_ptr<t_courbe> p_rond) {
    std::swap(f_rond, p_rond);
    return p_rond;
}

std::unique_ptr<t_courbe> t_bicourbe::Setdevers(std::unique_ptr<t_courbe> p_devers) {
    std::swap(f_devers, p_devers);
    return p_devers;
}

t_vect3 t_bicourbe::Point_a(float t) const {
    if (f_type == t_type_bicourbe::BICOURBE_DEFAUT)
        return vect3_add_scaled(f_rond->Point_a(t), f_devers->Getvectdir(), f_devers->Creux_a(t));
    if (f_parent == nullptr)
        throw std::logic_error("t_bicourbe.Point_a: an outline edge has no outline");
    switch (f_type) {
    case t_type_bicourbe::BICOURBE_CHUTE:
        return f_parent->Pt_Chute_a(t);
    case t_type_bicourbe::BICOURBE_CORNE:
        return f_parent->Pt_Corne_a(t);
    case t_type_bicourbe::BICOURBE_GUINDANT:
        return f_parent->Pt_Guindant_a(t);
    default:
        return f_parent->Pt_Bordure_a(t);
    }
}

// The copy gets its own laws but the same outline pointer, so a copied edge still takes its points
// from that outline's laws, not from its copies.
std::unique_ptr<t_courbe> t_bicourbe::get_copy() const {
    return std::make_unique<t_bicourbe>(f_parent, f_type, *f_rond, *f_devers);
}

void t_bicourbe::recopierValeurs(const t_courbe& p_courbe) {
    t_courbe::recopierValeurs(p_courbe);
    // The laws follow only when the source is a two-law curve too. They are written into the
    // existing law objects; f_parent and f_type stay unchanged.
    if (const auto* source = dynamic_cast<const t_bicourbe*>(&p_courbe)) {
        f_rond->recopierValeurs(*source->f_rond);
        f_devers->recopierValeurs(*source->f_devers);
    }
}

// ---------------------------------------------------------------------------------------------

t_courbeProlongee::t_courbeProlongee(t_courbe* /*p_parent*/, t_courbe* p_CourbeAppui)
    : t_courbe(p_CourbeAppui->GetPoint1(), p_CourbeAppui->GetPoint2(), p_CourbeAppui->Getvectdir()),
      f_courbeAppui(p_CourbeAppui) {}

void t_courbeProlongee::SetCourbeAppui(t_courbe* p_courbe) {
    f_courbeAppui = p_courbe;
    invalider_courbe();
}

void t_courbeProlongee::SetFacteurProlongationDebut(float p_value) {
    f_FacteurProlongationDebut = p_value;
    invalider_courbe();
}

void t_courbeProlongee::SetFacteurProlongationFin(float p_value) {
    f_FacteurProlongationFin = p_value;
    invalider_courbe();
}

t_vect3 t_courbeProlongee::Point_a(float t) const {
    const float debut = f_FacteurProlongationDebut;
    const float fin = f_FacteurProlongationFin;
    // Stretches 0..1 over -debut..1 + fin: with debut 0.5 and fin 0.25, t = 0 reads the support at
    // -0.5 and t = 1 at 1.25.
    return f_courbeAppui->Point_a((debut + 1.0f + fin) * t - debut);
}

// ---------------------------------------------------------------------------------------------

t_courbe_jointe::t_courbe_jointe(t_courbe* /*p_parent*/, t_courbe* p_Courbe1, t_courbe* p_Courbe2)
    : t_courbe(p_Courbe1->GetPoint1(), p_Courbe2->GetPoint2(), p_Courbe1->Getvectdir()), f_courbe1(p_Courbe1),
      f_courbe2(p_Courbe2) {}

void t_courbe_jointe::SetCourbe1(t_courbe* p_courbe) {
    f_courbe1 = p_courbe;
    invalider_courbe();
}

void t_courbe_jointe::SetCourbe2(t_courbe* p_courbe) {
    f_courbe2 = p_courbe;
    invalider_courbe();
}

t_vect3 t_courbe_jointe::Point_a(float t) const {
    const float l1 = f_courbe1->GetPolygone3d().longueur_dev();
    const float l2 = f_courbe2->GetPolygone3d().longueur_dev();
    // Lengths 3 and 1 give r = 0.75: t = 0.375 reads the first curve at 0.5, t = 0.875 the second
    // at 0.5.
    const float r = l1 / (l1 + l2);
    if (t < r || !(t >= r))
        return f_courbe1->Point_a(t / r);
    return f_courbe2->Point_a((t - r) / (1.0f - r));
}

} // namespace tv
