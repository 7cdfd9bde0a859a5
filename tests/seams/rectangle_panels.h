// Flat rectangular panels to develop: panel p is 2 x 1 on z = 0, its first seam row along
// y = p + 1 and its second along y = p, both from x = 0 towards x = -2 with a node every 0.1, so
// that the development is the panel itself moved and turned. Before the stages change it, the
// developed outline is b0, a0 .. a20, b20 .. b0: a(i) is point 1 + i, b(i) point 42 - i (and 0).
#pragma once

#include "seams/a_developper.h"
#include "seams/mizaplat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

inline constexpr int32_t kColonnes = 21;
inline constexpr float kPas = 0.1f;

inline int32_t NoeudHaut(int32_t p_panneau, int32_t i) {
    return 2 * kColonnes * p_panneau + i;
}
inline int32_t NoeudBas(int32_t p_panneau, int32_t i) {
    return 2 * kColonnes * p_panneau + kColonnes + i;
}
inline int32_t PointHaut(int32_t i) {
    return 1 + i;
}
inline int32_t PointBas(int32_t i) {
    return 2 * kColonnes - i;
}

// p_decalage(p, i, first row) moves a node across its row (+y).
inline std::unique_ptr<t_3dAdevelopper>
RectanglePanels(int32_t p_panneaux,
                const std::function<float(int32_t, int32_t, bool)>& p_decalage = nullptr) {
    auto mesh = std::make_unique<t_3dAdevelopper>();
    for (int32_t p = 0; p < p_panneaux; ++p) {
        for (const bool haut : {true, false}) {
            auto row = std::make_unique<t_liste_Infopoint>();
            for (int32_t i = 0; i < kColonnes; ++i) {
                const float dy = p_decalage ? p_decalage(p, i, haut) : 0.0f;
                row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
                mesh->Ajouter_Noeud_coutures(
                    {-kPas * static_cast<float>(i), static_cast<float>(p + (haut ? 1 : 0)) + dy, 0});
            }
            mesh->Ajouter_Maille_coutures(std::move(row));
        }
        mesh->ajout_infozones(2);
        mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
        mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
    }
    return mesh;
}

// One panel 2 x 1 on z = 0 as RectanglePanels lays it, its rows of p_colonnes nodes each, of which
// p_pile in the middle of each row go round and round a square 2e-7 wide at x = -1: the developed
// outline then holds thousands of points together, no two in a row the same and none of them a
// spike. The others are spread evenly from x = 0 to x = -2 round the pile.
inline std::unique_ptr<t_3dAdevelopper> PiledPanel(int32_t p_colonnes, int32_t p_pile) {
    auto mesh = std::make_unique<t_3dAdevelopper>();
    const int32_t avant = (p_colonnes - p_pile) / 2;
    const int32_t apres = p_colonnes - p_pile - avant;
    for (const bool haut : {true, false}) {
        auto row = std::make_unique<t_liste_Infopoint>();
        for (int32_t i = 0; i < p_colonnes; ++i) {
            float x = -1.0f;
            float y = haut ? 1.0f : 0.0f;
            if (i < avant) {
                x = -static_cast<float>(i) / static_cast<float>(avant);
            } else if (i >= avant + p_pile) {
                x = -1.0f - static_cast<float>(i - avant - p_pile + 1) / static_cast<float>(apres);
            } else {
                const int32_t corner = (i - avant) % 4;
                x += corner == 1 || corner == 2 ? 2e-7f : 0.0f;
                y += corner >= 2 ? 2e-7f : 0.0f;
            }
            row->Ajouter_element_Infopoint(mesh->GetNoeuds_coutures().GetCount(), 1, 1, 0, 0, 1);
            mesh->Ajouter_Noeud_coutures({x, y, 0});
        }
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    mesh->ajout_infozones(2);
    mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
    mesh->Ajouter_Maille_extremites(std::make_unique<t_liste_Infopoint>());
    return mesh;
}

// Seam 1 along the second row and seam 2 along the first, from column p_debut to p_fin through
// the middle column.
inline t_info_coutures SeamInfo(int32_t p_panneau, int32_t p_debut = 0, int32_t p_fin = kColonnes - 1) {
    t_info_coutures c;
    c.indiceNoeudDebutCouture1 = NoeudBas(p_panneau, p_debut);
    c.indiceNoeudFinCouture1 = NoeudBas(p_panneau, p_fin);
    c.indiceNoeudMidCouture1 = NoeudBas(p_panneau, kColonnes / 2);
    c.indiceNoeudDebutCouture2 = NoeudHaut(p_panneau, p_debut);
    c.indiceNoeudFinCouture2 = NoeudHaut(p_panneau, p_fin);
    c.indiceNoeudMidCouture2 = NoeudHaut(p_panneau, kColonnes / 2);
    c.Couture1IsCouture = c.Couture2IsCouture = true;
    return c;
}

inline void AddSeamInfos(t_3dAdevelopper& p_mesh, int32_t p_panneaux) {
    for (int32_t p = 0; p < p_panneaux; ++p)
        p_mesh.Getinfo_coutures().set_element(p, SeamInfo(p));
}

inline std::unique_ptr<t_mizaplat> Develop(std::unique_ptr<t_3dAdevelopper> p_mesh,
                                           bool p_forceDoubleMarquage = false) {
    auto job = std::make_unique<t_mizaplat>(std::move(p_mesh));
    job->Developpe(false, 0.0349f, p_forceDoubleMarquage);
    return job;
}

// The internal points of the shape on an element (or, with p_parLayer, a layer), run by run.
inline std::vector<std::vector<t_vect2>> Runs(const t_ImageBase& p_shape, const std::string& p_nom,
                                              bool p_parLayer = false) {
    std::vector<std::vector<t_vect2>> runs;
    bool ouvert = false;
    for (int32_t i = 0; i < p_shape.GetCount(); ++i) {
        const t_pointQuorsel p = p_shape.get_element(i);
        if ((p_parLayer ? p.LayerIdent : p.ElemIdent) != p_nom || is_outline_tipe(p.Tipe))
            continue;
        if (!ouvert)
            runs.emplace_back();
        runs.back().push_back({p.X, p.Y});
        ouvert = p.Mode != kModeElementEnd;
    }
    return runs;
}

} // namespace tv::test
