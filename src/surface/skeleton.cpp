#include "surface/skeleton.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"

#include <cmath>

namespace tv {

t_skeleton::~t_skeleton() = default;

std::unique_ptr<t_skeleton> t_skeleton::Assembler(ISailContext* p_parent, const t_triangle& p_triangle,
                                                  LoisContour p_lois,
                                                  std::unique_ptr<t_Sections> p_sections) {
    std::unique_ptr<t_skeleton> sk(new t_skeleton());
    sk->f_parent = p_parent;
    sk->f_triangle = p_triangle;
    auto edge = [&](t_type_bicourbe p_type, LoiContour p_rond, LoiContour p_devers) {
        return std::make_unique<t_bicourbe>(nullptr, p_type, *p_lois[p_rond], *p_lois[p_devers]);
    };
    auto chute = edge(t_type_bicourbe::BICOURBE_CHUTE, kChuteRond, kChuteDevers);
    auto guindant = edge(t_type_bicourbe::BICOURBE_GUINDANT, kGuindantRond, kGuindantDevers);
    auto bordure = edge(t_type_bicourbe::BICOURBE_BORDURE, kBordureRond, kBordureDevers);
    auto corne = edge(t_type_bicourbe::BICOURBE_CORNE, kCorneRond, kCorneDevers);
    for (auto& loi : p_lois)
        loi.reset();
    t_bicourbe* edges[] = {chute.get(), guindant.get(), bordure.get(), corne.get()};
    sk->f_Contour = std::make_unique<t_Contour>(sk.get(), std::move(chute), std::move(guindant),
                                                std::move(bordure), std::move(corne));
    for (t_bicourbe* e : edges)
        e->Setparent(sk->f_Contour.get());
    sk->f_SectionsDeControle = p_sections ? std::move(p_sections) : std::make_unique<t_Sections>();
    sk->f_SectionsDeControle->TrierParHauteurGu();
    sk->f_SectionsInduites = std::make_unique<t_Sections>();
    return sk;
}

t_Profil* t_skeleton::get_sectionDeControle(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_SectionsDeControle->GetCount())
        return nullptr;
    return f_SectionsDeControle->get_Section(p_indice);
}

t_Profil* t_skeleton::get_sectionInduite(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= f_SectionsInduites->GetCount())
        return nullptr;
    return f_SectionsInduites->get_Section(p_indice);
}

void t_skeleton::CalculerPlanSym() const {
    if (f_planSym_ok)
        return;
    const t_triangle& t = f_triangle;
    f_SymRefValid = TriangleIsParallelogram(t);
    f_SymRef = vect3_middle(t.amure, t.ecoute);
    f_SymX = point3d_sub(t.ecoute, t.amure);
    vect3_normalize(f_SymX);
    f_SymY = point3d_sub(vect3_middle(t.corne, t.drisse), f_SymRef);
    vect3_normalize(f_SymY);
    f_SymZ = vect3_cross(f_SymX, f_SymY);
    vect3_normalize(f_SymZ);
    f_planSym_ok = true;
}

t_vect3 t_skeleton::GetSymRef() const {
    CalculerPlanSym();
    return f_SymRef;
}
t_vect3 t_skeleton::GetSymX() const {
    CalculerPlanSym();
    return f_SymX;
}
t_vect3 t_skeleton::GetSymY() const {
    CalculerPlanSym();
    return f_SymY;
}
t_vect3 t_skeleton::GetSymZ() const {
    CalculerPlanSym();
    return f_SymZ;
}
bool t_skeleton::GetSymRefValid() const {
    CalculerPlanSym();
    return f_SymRefValid;
}

bool t_skeleton::GetProfileBasEnDessousBordure() const {
    if (f_SectionsDeControle->GetCount() == 0)
        return false;
    const float h = f_SectionsDeControle->get_Section(0)->GethauteurGu();
    return !(h >= kHauteurMinEdge);
}

bool t_skeleton::GetProfileHautAuDessusCorne() const {
    const int32_t n = f_SectionsDeControle->GetCount();
    if (n == 0)
        return false;
    return f_SectionsDeControle->get_Section(n - 1)->GethauteurCh() > kHauteurMaxChute;
}

} // namespace tv
