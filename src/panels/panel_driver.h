// The pieces of a zone's panel meshing that stand on their own: the strip of a webbing strap, the
// seam couples of the panels whose broadseams are smoothed, and the test of a negative broadseam.
#pragma once

#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class t_3dAdevelopper;
class t_ImageBase;
class t_couture;
class t_liste_couple_entiers;
class t_Spline;
class t_liste_vect3;

// Shown with the zone's identifier and its sail-wide identifier when a panel did not mesh.
inline constexpr const char* kPanelCalcErrorMessage = "Panel/Patch calc. error. (-0) - ";
// The same for the sub-patches of the zone's internal patches.
inline constexpr const char* kInternalPatchCalcErrorMessage = "Internal patch calc. error. (-1) - ";
// What the development of one panel tells when it gives no single shape (the strip between two
// seams spells it its own way), and when the panel did not mesh (followed by the zone's
// identifiers and the panel index).
inline constexpr const char* kNoDevelopedPanelMessage = "Error : no developed panel";
inline constexpr const char* kNoDeveloppedPanelMessage = "Error : no developped panel";
inline constexpr const char* kPanelDevelopmentErrorMessage = "Panel calc. error. (-13) - ";
// The measures of a developed panel's width: across its grain, its largest, for radial panels.
inline constexpr int32_t kLargeurDroitFil = 0;
inline constexpr int32_t kLargeurMax = 1;
inline constexpr int32_t kLargeurRadiale = 2;
// The alias a split zone's unsplit copy goes by, followed by the zone's identifier.
inline constexpr const char* kSplitZoneCopyAliasPrefix = "_tempCopyForZoneRefendue_";
// The stamp the unsplit copy is written and read with (1 January 5000): every field goes across.
inline constexpr const char* kSplitZoneCopyStamp = "01015000";
// Where along a strap its pairs of nodes lie.
inline constexpr std::array<float, 3> kStrapStations{0.0f, 0.5f, 1.0f};

// Meshes the strap p_couture (a webbing seam) as the straight strip along its chord, as wide as
// its overlap, into pv_maillage: three pairs of seam nodes, at its start, middle and end, from
// pv_iNoeud on (one side first in each pair), the two side rows, two seam rows for the panel and
// no overlap. False, nothing added, for a strap without a line on the sail.
bool MeshStrapStrip(t_3dAdevelopper& pv_maillage, int32_t& pv_iNoeud, t_couture& p_couture);

// Append the grain line (nodes n and n + 4, the complementary line n + 1 and n + 5) and the
// seam-info record (side 1 from n through n + 2 to n + 4, side 2 from n + 1 through n + 3 to
// n + 5) of the strap strip whose first node is p_premierNoeud.
void AddStrapStripGrainInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud);
void AddStrapStripSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_premierNoeud);
// Appends a seam-info record whose two sides are the one seam p_poly of overlap p_recouvrement:
// its start, end and middle nodes the mesh's nodes (seam nodes from p_iNoeud0, extremity nodes
// from p_iExt0) nearest its first, last and middle points among those near it.
void AddSingleSeamInfo(t_3dAdevelopper& pv_maillage, int32_t p_iNoeud0, int32_t p_iExt0,
                       const t_liste_vect3& p_poly, float p_recouvrement);

// Whether segment p_s of a closed polygon of p_n points (closing point included) starts or ends
// at point p_a or p_b, indices at or past the closing point standing for point 0.
bool SegmentTouchesEitherIndex(int32_t p_a, int32_t p_b, int32_t p_n, int32_t p_s);

// Meshes the ruled strip between two rows of stations into pv_maillage as one panel: the seam
// nodes of p_cote1, then those of p_cote2, its grain along p_cote2 from its first station to its
// last. Returns the number of nodes.
int32_t MeshTwoRowStrip(t_3dAdevelopper& pv_maillage, const std::vector<t_vect3>& p_cote1,
                        const std::vector<t_vect3>& p_cote2);
// That strip alone developed flat, not flipped, looking kSeamEndCornerAngle round the corners for the
// seam ends; none unless it gives exactly one shape. The caller owns the shape.
std::unique_ptr<t_ImageBase> DevelopTwoRowStrip(const std::vector<t_vect3>& p_cote1,
                                                const std::vector<t_vect3>& p_cote2);

// Fills pv_couples (emptied first) with one couple per panel: (lower, upper), -1 where no seam
// bounds the panel on that side, 0 where one does.
void FillPanelSeamCouples(t_liste_couple_entiers& pv_couples, int32_t p_nbPanneaux);

// Whether the dart spline bends the wrong way (a negative camber or none that is a number); a
// spline without a chord, or none, does not.
bool IsNegativeBroadseam(const t_Spline* p_spline);

} // namespace tv
