#include "flat_panels/records/dxf2005.h"

#include <cmath>

namespace tv {

namespace {

// Not distances: a vertex repeats another when each coordinate differs by less than the first and
// the squared distance is below the second.
constexpr float kMemeCoordonnee = 0.00001f;
constexpr double kMemePointCarre = 1e-20;

bool repete(t_vect3 a, t_vect3 b) {
    double carre = 0.0;
    for (size_t k = 0; k < 3; ++k) {
        const double d = static_cast<double>(a[k]) - static_cast<double>(b[k]);
        if (!(std::fabs(d) < kMemeCoordonnee))
            return false;
        carre += d * d;
    }
    return carre < kMemePointCarre;
}

} // namespace

void t_liste_facette::get_element(int32_t p_indice, t_facette& pv_facette) const {
    if (p_indice >= 0 && p_indice < GetCount())
        pv_facette = f_facettes[static_cast<size_t>(p_indice)];
}

void t_liste_facette::set_element(int32_t p_indice, const t_facette& p_facette) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_facettes[static_cast<size_t>(p_indice)] = p_facette;
    else if (p_indice >= GetCount())
        f_facettes.push_back(p_facette);
}

void t_liste_facette::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_facettes.erase(f_facettes.begin() + p_indice);
}

void t_elementDxf2005::supprimerDoublons() {
    if (f_fonction != t_fonction2005::F_POLYLINE2005 || f_listePoint == nullptr)
        return;
    t_liste_vect3& points = *f_listePoint;
    for (int32_t i = 0; i <= points.GetCount() - 2; ++i) {
        int32_t j = i + 1;
        while (j < points.GetCount()) {
            if (!repete(points.Items(i), points.Items(j))) {
                ++j;
                continue;
            }
            points.supprimer_element(j);
            if (f_listeFacette == nullptr)
                continue;
            t_liste_facette& facettes = *f_listeFacette;
            for (int32_t f = facettes.GetCount() - 1; f >= 0; --f) {
                t_facette fa;
                facettes.get_element(f, fa);
                for (int32_t* id : {&fa.id1, &fa.id2, &fa.id3, &fa.id4}) {
                    if (*id == j)
                        *id = i;
                    else if (*id > j)
                        --*id;
                }
                if (fa.id4 < 0 && (fa.id1 == fa.id2 || fa.id2 == fa.id3 || fa.id1 == fa.id3))
                    facettes.supprimer(f);
                else
                    facettes.set_element(f, fa);
            }
        }
    }
}

t_elementDxf2005* t_blocDxf2005::get_elementDxf2005(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_elements[static_cast<size_t>(p_indice)].get();
}

int32_t t_blocDxf2005::ajouter(std::unique_ptr<t_elementDxf2005> p_element) {
    f_elements.push_back(std::move(p_element));
    return GetCount() - 1;
}

void t_blocDxf2005::supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

void t_blocDxf2005::vider() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

} // namespace tv
