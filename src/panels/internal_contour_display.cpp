// The panels' internal contours (and corner polygons) shown as wireframes in the colours of the
// panels' material groups. Each zone keeps its own wireframes until it is invalidated; the
// display object handed out holds copies of them, so that it never outlives what it shows.
#include "zones/arbre_zones.h"

#include "curves/polygone_3d.h"
#include "panels/panel_colours.h"
#include "platform/notifier.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/sail_context.h"
#include "zones/info_panneau.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tv {

namespace {

constexpr const char* kIdentificateurAffichageContours = "ee";
constexpr const char* kGenreAffichageContours = "tt";

// One node per point of p_polygone and one polyline through them all, in the panel's colours.
std::unique_ptr<t_3dFilaire> filaire_polyligne(const t_polygone_3d& p_polygone,
                                               const PanelColours& p_couleurs) {
    auto filaire = std::make_unique<t_3dFilaire>();
    std::vector<int32_t> indices;
    indices.reserve(static_cast<size_t>(p_polygone.GetCount()));
    for (int32_t i = 0; i < p_polygone.GetCount(); ++i)
        indices.push_back(filaire->Allouer_Noeud(p_polygone.get_element(i)));
    filaire->Allouer_maille(indices);
    apply_panel_colours(*filaire, p_couleurs);
    return filaire;
}

} // namespace

t_elt3d_complexe& t_arbre_zones::TestContoursInternes(t_arbre_zones& p_arbreZone, bool p_recursivite,
                                                      int32_t p_numPanneau, bool p_dessinerContoursInternes,
                                                      bool p_dessinerCoinsInternes) {
    f_elt3d_complexe_ContoursInternes = std::make_unique<t_elt3d_complexe>();
    t_elt3d_complexe& affichage = *f_elt3d_complexe_ContoursInternes;
    affichage.Setidentificateur(kIdentificateurAffichageContours);
    affichage.Setgenre(kGenreAffichageContours);
    affichage.Setposition(mat44_identity());
    affichage.Setcentre_local({0.0f, 0.0f, 0.0f});
    t_ensemble_a_dessiner dessin;
    dessin.Include(DrawPart::DMAILLAGE);
    affichage.Setensemble_a_dessiner(dessin);
    const ISailContext* voile = GetVoile();
    maillageContoursInternesGraphique(p_arbreZone, affichage, p_recursivite, p_numPanneau,
                                      p_dessinerContoursInternes, p_dessinerCoinsInternes,
                                      voile != nullptr ? voile->GetListeGroupeTissu() : nullptr);
    return affichage;
}

void t_arbre_zones::maillageContoursInternesGraphique(t_arbre_zones& p_arbreZone, t_elt3d_complexe& p_element,
                                                      bool p_recursivite, int32_t p_numPanneau,
                                                      bool p_dessinerContoursInternes,
                                                      bool p_dessinerCoinsInternes,
                                                      const t_listeGroupTissu* p_listeGroupTissu) {
    t_arbre_zones& z = p_arbreZone;
    if (p_recursivite && z.EstCoupee()) {
        for (t_arbre_zones* branche : {z.f_branche_a.get(), z.f_branche_b.get()})
            maillageContoursInternesGraphique(*branche, p_element, p_recursivite, p_numPanneau,
                                              p_dessinerContoursInternes, p_dessinerCoinsInternes,
                                              p_listeGroupTissu);
        return;
    }
    if (!z.f_elt3d_complexe_ContoursInternesLoc_ok || !z.f_elt3d_complexe_ContoursInternesLoc) {
        auto filaires = std::make_unique<t_elt3d_complexe>();
        const int32_t nbPanneaux = z.GetNbPanneaux();
        const int32_t premier = p_numPanneau == -1 ? 0 : p_numPanneau;
        const int32_t dernier = p_numPanneau == -1 ? nbPanneaux - 1 : p_numPanneau;
        // Each contour is placed on the surface from its seams: a step the user cancelled places
        // no more, and the zone's wireframes, short of them, are made again at the next read.
        for (int32_t i = std::max(premier, 0); i <= dernier && i < nbPanneaux && !progress_cancelled(); ++i) {
            const PanelColours couleurs = panel_colours(p_listeGroupTissu, &z.Getliste_infosPanneaux(), i);
            if (p_dessinerContoursInternes)
                if (const t_polygone_3d* contour = z.get_contour_interne3D(i))
                    filaires->ajouter_element(filaire_polyligne(*contour, couleurs));
            if (p_dessinerCoinsInternes)
                filaires->ajouter_element(filaire_polyligne(z.get_coins_interne3D(i), couleurs));
        }
        z.f_elt3d_complexe_ContoursInternesLoc = std::move(filaires);
        z.f_elt3d_complexe_ContoursInternesLoc_ok = !progress_cancelled();
    }
    p_element.ajouter_element(z.f_elt3d_complexe_ContoursInternesLoc->get_copy());
}

} // namespace tv
