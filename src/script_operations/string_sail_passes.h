// The fibre passes of a string-sail zone: every fibre script of the zone laid as seams on the
// sail. For the 3D view (representation mode) a reduced number of passes become the zone's own
// seams; for production the real number of passes are laid as temporary seams that mark the panel
// meshes being flattened and hand out their polylines, then go.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class TStringList;
class t_arbre_zones;
class t_ListeCourbes;
class t_ScriptStringSail;
class t_liste_3dAdevelopper;
class t_liste_indice;
class t_liste_liste_reels;
class t_liste_polygone_3d;
class t_liste_reels;
class t_polygone_2d;

// A density function of the several-curves mode that a vertical does not cross exactly once at a
// place along a pass; the places follow on a second line.
inline constexpr const char* kMsgDensityNotSmooth2 = "Error: Density curve not enough smooth (2)!";
// Pass polylines turning back by more than pi minus this (radians) lose that point.
inline constexpr float kPassSpikeAngle = 0.017f;
// A two-point pass shorter than this is not laid.
inline constexpr float kPassMinChord = 0.001f;
// Points nearer a pass's ends than this fraction of its chord are dropped.
inline constexpr float kPassEndPointsFraction = 0.01f;
// A pass seam that is not geodesic keeps its inner control points this far from its ends.
inline constexpr float kPassEndControlFactor = 0.4f;
// The polygon precision of production pass seams.
inline constexpr int32_t kPassProductionPrecision = 150;
// Webbings on seams follow the seams inside this margin of the zone outline.
inline constexpr float kWebbingMargin = 0.001f;

// Lays the passes of every fibre script of the zone that passes the selection (valid, not a tape
// script, construction lines only with p_UseAlsoConstructionLineScripts; p_plotPatchesThreadScript
// -1 none, 1 those not plotted on patches, 2 those plotted on patches, any other all). The zone's
// tape list is emptied first. In production mode (p_modeRepresentation false) the marks go into
// p_liste_maillage (may be nil) and every list given receives, per pass, a copy of its 3D
// polyline and normals, its layer identifier, its script, and 0 as section and pass.
void PoserCoutures_StringSail(
    t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage,
    bool p_calculs2d, int32_t p_typePlanSource, int32_t p_typePlanDest, bool p_IntegrateBattenStripe,
    bool p_IntegrateReefStripe, bool p_DoubleMarksForReefEyelets, bool p_MarkToCross,
    bool p_UseDifferentMarks, float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
    t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
    std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection,
    t_liste_indice* p_listeIdPass, bool p_UseAlsoConstructionLineScripts,
    bool p_PlotOnlyFiberPassesStartAndEnd, int32_t p_plotPatchesThreadScript, bool p_flipped);

// The pass at local parameter p_paramLocal between support curve p_indiceSection and the next one,
// point by point between their control points. The flags ask to extend an end keeping its
// curvature: where the two curves' ends lie farther apart than the shorter curve's chord.
std::unique_ptr<t_polygone_2d> RechercherCouture_StringSail(const t_ListeCourbes& p_liste_courbesSupport,
                                                            int32_t p_indiceSection, float p_paramLocal,
                                                            bool& p_prolongerDebutEnConservantCourbure,
                                                            bool& p_prolongerFinEnConservantCourbure);

// Pass p_idCouture between the first and the last support curve in the several-curves mode: its
// relative position at each place along it follows a natural spline through the density curves'
// positions for that pass. Places where that spline is not crossed exactly once take 1 and are
// reported together in one message.
std::unique_ptr<t_polygone_2d> RechercherCoutureMultiDensityCurvesMode_StringSail(
    const t_ListeCourbes& p_liste_courbesSupport, int32_t p_idCouture,
    const t_liste_liste_reels& p_listeListePos, const t_liste_reels& p_listePosCourbeDensite,
    bool& p_prolongerDebutEnConservantCourbure, bool& p_prolongerFinEnConservantCourbure);

// Puts the string-sail rebuild and the fibre layout into the zone tree's operation slots.
void register_string_sail_operations();

} // namespace tv
