// Zone operations that the panel code and the layout scripts build. The zone tree lies below them
// and cannot call them directly: each has a slot in one of two tables, filled by the owning code
// with one call at start-up, before any thread runs (the tests fill them too). The zone member of
// the same name forwards to its slot; a slot left empty gives the neutral answer written beside
// it.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "surface/surface_records.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tv {

class t_arbre_zones;
class t_liste_NoeudModifContour;

struct ZonePanelOperations {
    // The number of sub-patch contours of internal patch seam p_indice, the patch contours
    // computed first when their cache is out of date. Empty: the number of entries of the seam's
    // contour list.
    std::function<int32_t(t_arbre_zones& p_zone, int32_t p_indice)> get_NbContourPatchInterne;
    // Fills pv_liste (emptied first) with the outline nodes of the zone's contour modifications:
    // batten and slide ends, zone-seam ends and corners, sorted along the outline. Empty: the list
    // stays empty.
    std::function<void(t_arbre_zones& p_zone, t_liste_NoeudModifContour& pv_liste)> FillContourModifNodes;
};

struct ZoneScriptOperations {
    // A geodesic on the zone's reference surface (see ISeamZone::ShootGeodesic). Empty: none.
    std::function<std::unique_ptr<t_polygone_3d>(
        t_arbre_zones& p_zone, t_vect3 p_start, t_vect3 p_direction, float p_length, t_liste_vect3* p_normals,
        const t_polygone_3d* p_limit, bool p_stop, float p_snap, ptr_triangleSurface p_startTriangle)>
        ShootGeodesic;
};

// Installs the tables (an empty slot removes that operation) and reads the installed ones.
void SetZonePanelOperations(ZonePanelOperations p_operations);
const ZonePanelOperations& GetZonePanelOperations();
void SetZoneScriptOperations(ZoneScriptOperations p_operations);
const ZoneScriptOperations& GetZoneScriptOperations();

} // namespace tv
