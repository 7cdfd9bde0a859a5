// The mesh to develop drawn as scene elements: one wire element for the whole mesh, or one per
// panel for the panel display.
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/a_developper.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Larger than any coordinate of a sail: the bounds of an empty box.
constexpr float kBoiteVide = 1e30f;

// Facets are laid between rows whatever their nodes: coincident points are kept.
void facettes_entre(t_3dFilaire& p_elt, int32_t p_maille1, int32_t p_maille2) {
    p_elt.faireFacettes_entreMailles(p_maille1, p_maille2, false, false, false, false, -1);
}

// The node numbers of a row, whatever its length.
std::vector<int32_t> numeros(const t_liste_Infopoint& p_row) {
    std::vector<int32_t> numbers;
    numbers.reserve(static_cast<size_t>(p_row.GetCount()));
    for (const t_infoPoint& point : p_row)
        numbers.push_back(point.numero);
    return numbers;
}

// Sets whether mesh p_maille is drawn; the meshes before it that have no flag yet are drawn.
void set_dessinee(t_3dFilaire& p_elt, int32_t p_maille, bool p_dessinee) {
    t_liste_Boolean& flags = p_elt.GetMailles_a_dessiner();
    while (flags.GetCount() < p_maille)
        flags.ajouter(true);
    flags.SET_valeur(p_maille, p_dessinee);
}

// The column next to p_col in the row, towards the row's end unless p_col is the last; when that
// column's node coincides with p_col's, the one beyond it, where the row has one. -1 for a row of
// fewer than two points.
int32_t colonne_voisine(const t_liste_vect3& p_noeuds, const t_liste_Infopoint& p_row, int32_t p_col) {
    const int32_t last = p_row.GetCount() - 1;
    if (last < 1)
        return -1;
    const int32_t step = p_col < last ? 1 : -1;
    const int32_t voisine = p_col + step;
    const int32_t au_dela = voisine + step;
    if (au_dela >= 0 && au_dela <= last &&
        vect3_within_tol(p_noeuds.Items(p_row.Items(voisine).numero),
                         p_noeuds.Items(p_row.Items(p_col).numero), geom_tolerance))
        return au_dela;
    return voisine;
}

} // namespace

std::unique_ptr<t_3dFilaire> t_3dAdevelopper::export_3dFilaire() const {
    auto elt = std::make_unique<t_3dFilaire>();
    // Asking for the nodes builds the element's own (empty) mesh, so what follows counts as built.
    elt->GetNoeuds().transfererFrom(f_Noeuds_coutures);
    elt->GetPointsInt().transfererFrom(f_noeuds_internes);

    for (int32_t r = 0; r < f_Mailles_coutures.GetCount(); ++r) {
        const int32_t maille = elt->Allouer_maille(numeros(*f_Mailles_coutures.GetMaille(r)));
        if (r > 0)
            facettes_entre(*elt, maille - 1, maille);
    }

    int32_t s = 0;
    for (int32_t nombre : f_info_zones) {
        for (int32_t pair = 0; pair + 1 < nombre; ++pair, ++s) {
            const t_liste_Infopoint& row0 = *f_Mailles_coutures.GetMaille(s);
            const t_liste_Infopoint& row1 = *f_Mailles_coutures.GetMaille(s + 1);
            for (int32_t c = 0; c < row0.GetCount(); ++c) {
                const int32_t column[2] = {row1.Items(c).numero, row0.Items(c).numero};
                elt->Allouer_maille(column);
            }
        }
        ++s;
    }

    s = 0;
    for (int32_t nombre : f_info_zones) {
        for (int32_t pair = 0; pair + 1 < nombre; ++pair, ++s) {
            const t_liste_Infopoint& row0 = *f_Mailles_coutures.GetMaille(s);
            const t_liste_Infopoint& row1 = *f_Mailles_coutures.GetMaille(s + 1);
            for (const t_vect3& P : f_noeuds_internes) {
                // Row s+1 runs back so that the polygon round the strip does not cross itself.
                if (!PointDansPolygoneMailles(P, s, s + 1, true))
                    continue;
                float d0 = 0;
                float d1 = 0;
                const int32_t c0 = iNoeud_plus_proche(P, s, d0);
                const int32_t c1 = iNoeud_plus_proche(P, s + 1, d1);
                const int32_t q = elt->Allouer_Noeud(P);
                const bool premiereRangeePlusProche = d1 > d0;
                const t_liste_Infopoint& row = premiereRangeePlusProche ? row0 : row1;
                const int32_t c = premiereRangeePlusProche ? c0 : c1;
                const int32_t voisine = colonne_voisine(f_Noeuds_coutures, row, c);
                if (voisine < 0)
                    continue;
                if (premiereRangeePlusProche) {
                    const int32_t triangle[3] = {row.Items(c).numero, q, row.Items(voisine).numero};
                    elt->Allouer_maille(triangle);
                } else {
                    const int32_t triangle[3] = {row.Items(voisine).numero, q, row.Items(c).numero};
                    elt->Allouer_maille(triangle);
                }
            }
        }
        ++s;
    }
    return elt;
}

std::unique_ptr<t_elt3d_complexe> t_3dAdevelopper::export_3dComplexe(bool p_dessinerMaillesCoutures) const {
    auto complexe = std::make_unique<t_elt3d_complexe>();
    // Each panel's element holds the seam nodes its rows use, renumbered in the order the rows
    // name them: a copy of every node of the mesh in every panel made the display grow with the
    // square of the panel count. local[n] is seam node n's number in the element being built, -1
    // when it holds none; only the entries the element set are put back.
    std::vector<int32_t> local(static_cast<size_t>(f_Noeuds_coutures.GetCount()), -1);
    std::vector<int32_t> named;
    auto numeros_locaux = [&](t_3dFilaire& p_elt, const t_liste_Infopoint& p_row) {
        std::vector<int32_t> numbers;
        numbers.reserve(static_cast<size_t>(p_row.GetCount()));
        for (const t_infoPoint& point : p_row) {
            int32_t& n = local.at(static_cast<size_t>(point.numero));
            if (n < 0) {
                n = p_elt.Allouer_Noeud(f_Noeuds_coutures.Items(point.numero));
                named.push_back(point.numero);
            }
            numbers.push_back(n);
        }
        return numbers;
    };
    auto oublier = [&] {
        for (int32_t n : named)
            local[static_cast<size_t>(n)] = -1;
        named.clear();
    };
    // The elements in the order they are made: the rows (p - 1, p) that close each.
    std::vector<int32_t> closing;
    for (int32_t k = 0, p = 0; k < f_info_zones.GetCount(); ++k)
        for (int32_t rank = 0; rank < f_info_zones.get_valeur(k); ++rank, ++p)
            if (rank % 2 == 1)
                closing.push_back(p);
    // Each internal node is drawn once, by the element whose strip holds it (the first element
    // when none does), rather than by every element.
    std::vector<std::vector<t_vect3>> internes(closing.size());
    if (!closing.empty() && f_noeuds_internes.GetCount() > 0) {
        std::vector<std::pair<t_vect2, t_vect2>> boxes;
        for (int32_t row : closing) {
            t_vect2 lo{kBoiteVide, kBoiteVide};
            t_vect2 hi{-kBoiteVide, -kBoiteVide};
            for (int32_t r : {row - 1, row})
                for (const t_infoPoint& point : *f_Mailles_coutures.GetMaille(r))
                    for (int32_t c = 0; c < 2; ++c) {
                        lo[c] = std::min(lo[c], f_Noeuds_coutures.Items(point.numero)[c]);
                        hi[c] = std::max(hi[c], f_Noeuds_coutures.Items(point.numero)[c]);
                    }
            boxes.emplace_back(lo, hi);
        }
        for (const t_vect3& P : f_noeuds_internes) {
            size_t owner = 0;
            for (size_t e = 0; e < closing.size(); ++e) {
                const auto& [lo, hi] = boxes[e];
                if (P[0] >= lo[0] && P[0] <= hi[0] && P[1] >= lo[1] && P[1] <= hi[1] &&
                    PointDansPolygoneMailles(P, closing[e] - 1, closing[e], true)) {
                    owner = e;
                    break;
                }
            }
            internes[owner].push_back(P);
        }
    }

    size_t made = 0;
    int32_t p = 0;
    for (int32_t k = 0; k < f_info_zones.GetCount(); ++k) {
        // A cancelled step keeps the panels made so far.
        if (!report_progress("Preparing the panels for display", k * 100 / f_info_zones.GetCount()))
            break;
        const std::string name = k < f_info_Panneaux.GetCount() ? f_info_Panneaux[k] : std::string();
        std::unique_ptr<t_3dFilaire> elt;
        for (int32_t rank = 0; rank < f_info_zones.get_valeur(k); ++rank, ++p) {
            const t_liste_Infopoint& row = *f_Mailles_coutures.GetMaille(p);
            if (!elt) {
                oublier();
                elt = std::make_unique<t_3dFilaire>();
                elt->SetDessinerFacettesCompletement(false);
                // Asking for the lists builds the element's own (empty) mesh, so what follows
                // counts as built.
                elt->GetNoeuds();
                if (made < internes.size())
                    for (const t_vect3& P : internes[made])
                        elt->Allouer_PointInt(P);
                elt->Setidentificateur(name);
                set_dessinee(*elt, elt->Allouer_maille(numeros_locaux(*elt, row)), p_dessinerMaillesCoutures);
                continue;
            }
            const int32_t maille = elt->Allouer_maille(numeros_locaux(*elt, row));
            set_dessinee(*elt, maille, p_dessinerMaillesCoutures);
            facettes_entre(*elt, maille - 1, maille);

            const t_liste_Infopoint& previous = *f_Mailles_coutures.GetMaille(p - 1);
            const int32_t startRow = 2 * (p - 1 - k);
            for (const bool finish : {false, true}) {
                const int32_t e = startRow + (finish ? 1 : 0);
                if (e < 0 || f_mailles_extremites.GET_count(e) == 0 || row.GetCount() == 0 ||
                    previous.GetCount() == 0)
                    continue;
                const t_liste_Infopoint& extremity = *f_mailles_extremites.GetMaille(e);
                const int32_t m = extremity.GetCount();
                const int32_t a = finish ? row.Items(row.GetCount() - 1).numero : row.Items(0).numero;
                const int32_t b =
                    finish ? previous.Items(previous.GetCount() - 1).numero : previous.Items(0).numero;
                const int32_t la = local[static_cast<size_t>(a)];
                const int32_t lb = local[static_cast<size_t>(b)];

                std::vector<int32_t> end{la};
                for (int32_t i = 0; i < m; ++i) {
                    const int32_t point = finish ? m - 1 - i : i;
                    end.push_back(
                        elt->Allouer_Noeud(f_noeuds_extremites.Items(extremity.Items(point).numero)));
                }
                end.push_back(lb);
                const int32_t endMesh = elt->Allouer_maille(end);
                set_dessinee(*elt, endMesh, p_dessinerMaillesCoutures);

                // The chord between the rows' end points, with as many evenly spaced nodes.
                const t_vect3 A = f_Noeuds_coutures.Items(a);
                const t_vect3 AB = vect3_sub(A, f_Noeuds_coutures.Items(b));
                std::vector<int32_t> chord{la};
                for (int32_t i = 1; i <= m; ++i)
                    chord.push_back(elt->Allouer_Noeud(
                        vect3_add_scaled(A, AB, static_cast<float>(i) / static_cast<float>(m + 1))));
                chord.push_back(lb);
                const int32_t chordMesh = elt->Allouer_maille(chord);
                set_dessinee(*elt, chordMesh, false);
                if (finish)
                    facettes_entre(*elt, chordMesh, endMesh);
                else
                    facettes_entre(*elt, endMesh, chordMesh);
            }
            complexe->ajouter_element(std::exchange(elt, nullptr));
            ++made;
        }
    }
    return complexe;
}

} // namespace tv
