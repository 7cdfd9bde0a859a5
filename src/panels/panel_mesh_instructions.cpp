// The seam and outline instructions of a panel mesh: the zone's seams and the sail's outline
// edges seen in the zone's plane, the overlaps and post-modifications they give a panel, and
// their entries in the mesh. None is gathered yet, so a panel gets its entries in the mesh, empty.
#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "seams/a_developper.h"
#include "seams/development_records.h"
#include "zones/arbre_zones.h"

#include <memory>

namespace tv {

void t_arbre_zones::CollectZoneSeamPolys2D(t_arbre_zones* /*p_startZone*/, t_liste_polygone_2d& /*pv_polys*/,
                                           t_liste_reels* /*pv_valeurs*/, t_liste_Boolean* /*pv_traces*/,
                                           t_liste_Boolean* /*pv_recou2Cotes*/,
                                           t_liste_Boolean* /*pv_recouADroite*/) {}

void t_arbre_zones::CollectPanelSeamPolys2D(int32_t /*p_indice*/, t_liste_polygone_2d& /*pv_polys*/,
                                            t_liste_reels* /*pv_valeurs*/,
                                            t_liste_Boolean* /*pv_recouADroite*/,
                                            t_liste_Boolean* /*pv_recou2Cotes*/,
                                            t_liste_Boolean* /*pv_traces*/, bool /*p_seuleCouture*/) {}

void t_arbre_zones::FillOutlineEdges2D(t_liste_polygone_2d& /*pv_bords*/) {}

void t_arbre_zones::FillPanelOverlaps(int32_t /*p_indice*/, const t_liste_polygone_2d& /*p_polys*/,
                                      bool /*p_PourRecouCouturesZone*/, int32_t /*p_indiceSousPatch*/,
                                      t_liste_recouvrement& /*pv_recouvrements*/,
                                      const t_liste_Boolean* /*p_traces*/,
                                      const t_liste_Boolean* /*p_recou2Cotes*/,
                                      const t_liste_Boolean* /*p_recouADroite*/,
                                      const t_liste_reels& /*p_valeurs*/) {}

void t_arbre_zones::AddHemmingPostModifs(int32_t /*p_indice*/, const t_liste_polygone_2d& /*p_bords*/,
                                         t_liste_postModifPanneau& /*pv_postModifs*/, int32_t /*p_type*/,
                                         bool /*p_longueurMin*/) {}

void t_arbre_zones::AddYarnsExtSeamsPostModifs(int32_t /*p_indice*/, const t_liste_polygone_2d& /*p_polys*/,
                                               const t_liste_reels& /*p_valeurs*/,
                                               t_liste_postModifPanneau& /*pv_postModifs*/,
                                               int32_t /*p_action*/) {}

void t_arbre_zones::TransferPostModifsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indice,
                                             const t_liste_postModifPanneau& /*p_postModifs*/,
                                             int32_t /*p_iNoeud0*/, int32_t /*p_iExt0*/,
                                             bool p_nouvelleEntree, bool p_vider) {
    t_liste_liste_postModifPanneau& entrees = pv_maillage.Getliste_liste_PostModifPanneau();
    if (p_nouvelleEntree) {
        entrees.set_element(-1, std::make_unique<t_liste_postModifPanneau>());
        return;
    }
    while (entrees.GetCount() <= p_indice)
        entrees.set_element(-1, std::make_unique<t_liste_postModifPanneau>());
    if (p_vider)
        entrees.get_element(p_indice)->vider();
}

void t_arbre_zones::TransferOverlapsToMesh(t_3dAdevelopper& pv_maillage, int32_t p_indiceEntree,
                                           const t_liste_recouvrement& /*p_recouvrements*/,
                                           int32_t /*p_iNoeud0*/, int32_t /*p_iExt0*/, bool p_nouvelleEntree,
                                           int32_t /*p_indiceCouturePatch*/, int32_t /*p_indiceSousPatch*/) {
    t_liste_liste_recouvrement& entrees = pv_maillage.Getliste_liste_recouvrement();
    if (p_nouvelleEntree) {
        entrees.set_liste(-1, std::make_unique<t_liste_recouvrement>());
        return;
    }
    while (entrees.GetCount() <= p_indiceEntree)
        entrees.set_liste(-1, std::make_unique<t_liste_recouvrement>());
    entrees.get_liste(p_indiceEntree)->vider();
}

} // namespace tv
