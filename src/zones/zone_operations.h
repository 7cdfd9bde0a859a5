// Zone operations that the panel code and the layout scripts build. The zone tree lies below them
// and cannot call them directly: each has a slot in one of two tables, filled by the owning code
// with one call at start-up, before any thread runs (the tests fill them too). The zone member of
// the same name forwards to its slot; a slot left empty gives the neutral answer written beside
// it.
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "foundation/types.h"
#include "surface/surface_records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tv {

class TStringList;
class t_arbre_zones;
class t_contour_zone;
class t_ImageBase;
class t_3dFilaire;
class t_polygone_2d;
class t_reference_decoupe;
class t_couture;
class t_courbe_spolaire;
class t_liste_polygone_3d;
class t_ScriptStringSail;
class t_liste_3dAdevelopper;
struct ZoneMarkingOptions;
class T_BlocScriptDecoupe;
enum class t_type_courbe : uint8_t;

// The outline edges handed to a panel development so that its hems follow the sail's edges: the
// edge polylines, the surface normals at their points, an identifier per edge and the index of
// each edge's first point among all the points of the edges before it.
struct ZoneOutlineEdges {
    ZoneOutlineEdges();
    ZoneOutlineEdges(const ZoneOutlineEdges&) = delete;
    ZoneOutlineEdges& operator=(const ZoneOutlineEdges&) = delete;
    ~ZoneOutlineEdges();
    std::unique_ptr<t_liste_polygone_3d> polylines;
    std::unique_ptr<t_liste_polygone_3d> normals;
    t_liste_indice identifiers;
    t_liste_indice startIndices;
};

// The ten kinds of internal elements a developed panel may get from its plan, each -1 to keep the
// plan's setting or a value forcing it.
struct t_forcageElementsInternes {
    int32_t ForceAjoutElemInternesLattes = -1;
    int32_t ForceAjoutElemInternesFibres = -1;
    int32_t ForceAjoutElemInternesDetails = -1;
    int32_t ForceAjoutElemInternesContourPatchs = -1;
    int32_t ForceAjoutElemInternesContourPatchsExtremites = -1;
    int32_t ForceAjoutElemInternesContourAdditionalPanels = -1;
    int32_t ForceAjoutElemInternesFibresPtsReference = -1;
    int32_t ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock = -1;
    int32_t ForceAjoutElemInternesMarquagePatchDetails = -1;
    int32_t ForceAjoutElemInternesFlatLuffMarks = -1;
};

// What a panel's development is asked for: the arguments of t_arbre_zones::PanneauDeveloppe, in
// its order, with their defaults.
struct t_demandePanneauDeveloppe {
    int32_t p_indicePanneau = 0;
    std::unique_ptr<t_polygone_2d>* p_polyDev = nullptr;
    std::unique_ptr<t_polygone_3d>* p_polyDev3D = nullptr;
    bool p_exportePolyDev = false;
    bool p_suiviExtremitesCoutures = false;
    bool p_avecRecouvrementCouture = false;
    bool p_avecOurlets = false;
    const t_reference_decoupe* p_reference = nullptr;
    const t_liste_polygone_3d* p_listePoly = nullptr;
    const t_liste_polygone_3d* p_listePolyNormales = nullptr;
    const t_liste_reels* p_listeTypePoly = nullptr;
    const t_liste_reels* p_listeIndicePremierPtPoly = nullptr;
    bool p_AddElementsInternes = false;
    t_couture* p_coutureRef = nullptr;
    float p_seuilAngleRechercheExtCoutures = kSeamEndCornerAngle;
    bool p_AvecTracesRecouvrements = false;
    bool p_useRepereLocalProjection = false;
    t_forcageElementsInternes p_forcage;
    bool p_ForceInterSectionElemInterneContour = false;
    bool p_avecLissagePince = false;
    bool p_pourCalculerPanneauZoneRefendue = false;
};

struct ZonePanelOperations {
    // The number of sub-patch contours of internal patch seam p_indice, the patch contours
    // computed first when their cache is out of date. Empty: the number of entries of the seam's
    // contour list.
    std::function<int32_t(t_arbre_zones& p_zone, int32_t p_indice)> get_NbContourPatchInterne;
    // Closes the outline of branch p_zone, cut from p_zoneParent along the zone seam p_couture:
    // appends the seam's inner points in the branch's direction, closes, recomputes the corner
    // indices with and without overlap and lays p_demiRecou of overlap at both seam ends. Empty:
    // the outline stays as the cut built it, closed by the straight chord of the seam.
    std::function<void(t_arbre_zones& p_zone, t_couture& p_couture, t_arbre_zones& p_zoneParent,
                       bool p_option, float p_demiRecou)>
        CloseBranchContourAlongZoneSeam;
    // Stands in for the development of a panel by the panel code (tests watch what the zone asks
    // for). Empty: the panel code develops it.
    std::function<std::unique_ptr<t_ImageBase>(t_arbre_zones& p_zone,
                                               const t_demandePanneauDeveloppe& p_demande)>
        PanneauDeveloppe;
    // Stand in for the panel code's conversion of a seam to a polar spline curve, its
    // straightening and the gathering of seam ends (tests watch what the zone asks for). Empty:
    // the panel code does it.
    std::function<void(t_arbre_zones& p_zone, t_couture*& pv_couture)> ConvertSeamTypeToSPolaire;
    std::function<void(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe_spolaire& p_courbe,
                       float p_seuil, bool p_coteAvant, t_couture& p_couture, bool& pv_courbeModifiee,
                       int32_t& pv_nbIterations, bool& pv_succes)>
        RedresserSPolaire;
    std::function<void(t_arbre_zones& p_zone, t_liste_vect3& pv_liste, bool p_couturesFilles, bool p_recursif,
                       bool p_coutures)>
        FillListeExtremitesCoutures;
    // The internal 3D contour (with overlaps) of panel p_indicePanneau, in place of the one the
    // zone builds. Empty: the zone's own, built when out of date; nil outside the panels.
    std::function<const t_polygone_3d*(t_arbre_zones& p_zone, int32_t p_indicePanneau)> get_contour_interne3D;
};

// Where the string-sail layout hands the paths it lays: each list that is given receives, per
// path, the 3D polyline (owned by the list), its surface normals, the layer identifier, the
// script that laid it (not owned), and its section and pass indices.
struct StringSailPathOutputs {
    // When both are given, the layout lays the marks of its passes and tapes for flat panels
    // into these meshes with these options instead of handing paths back.
    t_liste_3dAdevelopper* meshes = nullptr;
    const ZoneMarkingOptions* marking = nullptr;
    t_liste_polygone_3d* paths = nullptr;
    t_liste_polygone_3d* normals = nullptr;
    TStringList* layerIds = nullptr;
    std::vector<t_ScriptStringSail*>* scripts = nullptr;
    t_liste_indice* sections = nullptr;
    t_liste_indice* passes = nullptr;
};

struct ZoneScriptOperations {
    // A geodesic on the zone's reference surface (see ISeamZone::ShootGeodesic). Empty: none.
    std::function<std::unique_ptr<t_polygone_3d>(
        t_arbre_zones& p_zone, t_vect3 p_start, t_vect3 p_direction, float p_length, t_liste_vect3* p_normals,
        const t_polygone_3d* p_limit, bool p_stop, float p_snap, ptr_triangleSurface p_startTriangle)>
        ShootGeodesic;
    // Lays the zone's seams (and panel records) again from its cutting script, keeping the
    // material groups set by hand with p_recupManual_GroupTissu and handing the curve identifiers
    // of p_stringListCurveIdsBackup (may be nil) to the new seams in order. Empty: the seams stay.
    std::function<void(t_arbre_zones& p_zone, bool p_recupManual_GroupTissu,
                       const TStringList* p_stringListCurveIdsBackup)>
        Script_reconstruire_selon_script;
    // Lays the zone's string-sail seams and tapes again from its string-sail scripts, in the
    // subtree too with p_recurse. Empty: nothing changes.
    std::function<void(t_arbre_zones& p_zone, bool p_recurse)> Reconstruire_StringSail;
    // Lays the fibre passes of the zone's scripts (construction lines included, nothing plotted,
    // not flipped) into p_outputs, reduced to their display number with p_modeRepresentation;
    // with the outputs' meshes and marking options, their marks for flat panels instead.
    // Empty: nothing is laid.
    std::function<void(t_arbre_zones& p_zone, bool p_modeRepresentation,
                       const StringSailPathOutputs& p_outputs)>
        PoserCoutures_StringSail;
    // Lays the tapes of the zone's scripts into p_outputs, for the flat development with
    // p_pourMiseAPlat2D; with the outputs' meshes and marking options, their marks and
    // reference points for flat panels. Empty: nothing is laid.
    std::function<void(t_arbre_zones& p_zone, bool p_modeRepresentation, bool p_pourMiseAPlat2D,
                       const StringSailPathOutputs& p_outputs)>
        PoserTapes_StringSail;
    // A new seam across the zone, not added to it, through p_point along p_dir between the two
    // crossings of that line with the zone's outline (see t_arbre_zones::CreerCouture). Empty:
    // none.
    std::function<std::unique_ptr<t_couture>(
        t_arbre_zones& p_zone, float p_recou, t_type_courbe p_type_courbe, t_vect2 p_point, t_vect2 p_dir,
        const t_couture* p_coutureReference, bool p_adapteOrientationPourEviterIntersection,
        bool p_coutureReferenceSymAxis, int32_t p_precision_polygone_specifique,
        bool p_UseGeodesikAsReference)>
        CreerCouture;
    // The closed polygon p_polygon of the zone's plane meshed and laid on the zone's surface as a
    // wire element; raises Exception when a node misses the surface. Empty: none.
    std::function<std::unique_ptr<t_3dFilaire>(t_arbre_zones& p_zone, const t_polygone_2d& p_polygon)>
        TriangulatePolygonOnSurface;
    // The offset of the next patch of a patch block (see t_arbre_zones::Script_GetInfosOffsetPatchBloc).
    // Empty: no offset.
    std::function<void(t_arbre_zones& p_zone, const t_reference_decoupe& p_reference,
                       const T_BlocScriptDecoupe& p_BlocScript, int32_t p_NbCouturesPoseesDansBloc,
                       bool& pv_PRefDebIsOnReef, t_vect2& pv_directionOffset,
                       t_polygone_2d* p_polyPortionContourReefAvecOffset)>
        Script_GetInfosOffsetPatchBloc;
    // Finds the reference of a cutting-script block's next placement step (see
    // t_arbre_zones::Script_RechercherReference). Empty: the reference stays as it is.
    std::function<void(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                       T_BlocScriptDecoupe& p_BlocScript)>
        Script_RechercherReference;
};

// Installs the tables (an empty slot removes that operation) and reads the installed ones.
void SetZonePanelOperations(ZonePanelOperations p_operations);
const ZonePanelOperations& GetZonePanelOperations();
void SetZoneScriptOperations(ZoneScriptOperations p_operations);
const ZoneScriptOperations& GetZoneScriptOperations();

} // namespace tv
