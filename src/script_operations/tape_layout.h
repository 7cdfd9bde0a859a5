// The tape layout of a zone: the tape scripts' paths in the zone's reference plane, cut at the
// scarf lines beside the panel seams into pieces, each straight stretch of a piece laid on the
// surface as one tape; then the tapes' centre lines, staggered ends, extensions, minimum length,
// marks and exports. The steps that need no zone are given here too, so that each can be checked
// alone.
#pragma once

#include "foundation/types.h"
#include "layout_scripts/tape_scarf_cutting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStringList;
class t_arbre_zones;
class t_liste_3dAdevelopper;
class t_liste_indice;
class t_liste_polygone_3d;
class t_polygone_2d;
class t_ScriptStringSail;
class t_skeleton;
class t_tape;
struct StringSailPathOutputs;

// The roles of the named reference points the rosette and parallel tape scripts attach to.
inline constexpr char kTapeRefPointPrefix[] = "#RefPt#";
inline constexpr char kRosetteRefRole1[] = "_RosetteScriptRef_";
inline constexpr char kRosetteRefRole2[] = "_Rosette2ScriptRef_";
inline constexpr char kParallelRefRole1[] = "_Parallel1ScriptRef_";
inline constexpr char kParallelRefRole2[] = "_Parallel2ScriptRef_";

// The name of a script's reference point: the prefix, the zone identifier, the role and the
// script's index in the zone's script list.
std::string tape_reference_point_name(const std::string& p_zoneIdentifier, const char* p_role,
                                      int32_t p_scriptIndex);

// A sail counts as flat (its tapes are laid in the zone's plane) when its four corners lie in
// z = 0, the tilt laws of its four edges have no depth at their second control point and every
// control section has no depth, all within a hair. No skeleton: not flat.
bool is_flat_sail(const t_skeleton* p_skeleton);

// A point of the zone's plane on the surface, with the surface normal there (the plane's normal
// on a flat sail) and whether the design surface was hit. A miss keeps the plane point.
struct TapeSurfacePoint {
    t_vect3 point{};
    t_vect3 normal{0, 0, 1};
    bool onMould = false;
};
TapeSurfacePoint project_tape_point(t_arbre_zones& p_zone, t_vect2 p_point, bool p_flatSail);

// What every path of one script is cut and trimmed against.
struct TapePathGeometry {
    const std::vector<TapeScarfLine>* scarfLines = nullptr; // may be null: none
    const t_polygone_2d* rootMargin = nullptr;              // the root outline grown by the widest tape
    const t_polygone_2d* zoneOutline = nullptr;             // the zone's projected outline
    const t_polygone_2d* zoneMargin = nullptr;              // the same grown by the widest tape
    float tolerance = 0.001f;                               // distance at which an end lies on the outline
    bool flatSail = false;
};

// One piece of a path ready to be laid: the points where its tapes begin and end, the section it
// lies in and the extensions past its start and its end.
struct TapeLaidPiece {
    std::unique_ptr<t_polygone_2d> piece;
    int32_t section = 0;
    t_vect2 extensions{0, 0};
};

// A path of a (non-rosette) script with end code p_endCode cut into pieces at the scarf lines,
// trimmed to the root margin, given the end extensions that let the tape's full width reach the
// zone's outline, and reduced to its straight stretches (developed on the surface). A path wholly
// outside the root margin gives none.
std::vector<TapeLaidPiece> lay_tape_path_pieces(t_arbre_zones& p_zone, const t_polygone_2d& p_path,
                                                int32_t p_endCode, const t_ScriptStringSail& p_script,
                                                const TapePathGeometry& p_geometry);

// The end code of piece p_index of p_count cut from a path of code p_pathCode: a single piece
// keeps the path's; the first reaches the first edge (0) and the last the last edge (1) when the
// path did; any other -1.
int32_t tape_piece_end_code(int32_t p_pathCode, int32_t p_index, int32_t p_count);

// Whether the ";"-separated path numbers of a script's debug filter keep path p_path (an empty
// filter keeps every path).
bool tape_debug_keeps_path(const std::string& p_filter, int32_t p_path);

// The tapes of one piece, one per segment between its surface points, appended to pv_tapes:
// consecutive tapes overlap by the script's tape overlap, the first carries the start
// extension, the last the end extension, and the end codes follow the piece's.
struct TapePieceInfo {
    int32_t endCode = -1;
    t_vect2 extensions{0, 0};
    int32_t idPass = -1;
    int32_t idSection = -1;
};
void append_piece_tapes(const std::vector<TapeSurfacePoint>& p_points, const TapePieceInfo& p_info,
                        t_ScriptStringSail& p_script, std::vector<std::unique_ptr<t_tape>>& pv_tapes);

// Thins a script's tapes by a nearest-neighbour walk from the first one (each next tape the one
// whose middle is nearest the middle of the tape just visited): p_keepPasses 1 drops the first
// visited and keeps every second after it, any other positive value keeps the first visited and
// drops every second. The kept tapes stay in their order; the dropped ones are freed.
void keep_tape_passes(std::vector<std::unique_ptr<t_tape>>& pv_tapes, int32_t p_keepPasses);

// Lengthens a finished tape whose centre line is shorter than p_minLength: the missing length goes
// to both ends, or all of it to the end away from the outline when an end lies on it (p_ends: the
// ends of the centre line in the zone's plane; p_rootOutline: the plan's root outline there).
void extend_tape_to_min_length(t_tape& pv_tape, float p_minLength, t_vect2 p_startInPlane,
                               t_vect2 p_endInPlane, const t_polygone_2d& p_rootOutline);

// Removes from the centre line, with their normals, the inner points lying within 0.001 of the
// point before or after them.
void remove_close_centre_line_points(t_tape& pv_tape);

// Lays the yarn tapes of the zone's tape scripts into its tape list (representation mode for the
// 3D view), marks them into p_liste_maillage for the plan kind p_type, and hands their centre
// lines, normals, layer identifiers, scripts, sections and passes to the export lists given (each
// may be null). With p_plotOnlyPtsReferences only the named points the rosette and parallel
// scripts attach to are marked and the tape list is left as it is. p_pourMiseAPlat2D keeps the
// scarf sections of the tapes. The six marking options from p_IntegrateBattenStripe to
// p_CrossSize are accepted and not used.
void PoserTapes_StringSail(t_arbre_zones& p_zone, bool p_modeRepresentation,
                           t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d, int32_t p_type,
                           bool p_IntegrateBattenStripe, bool p_IntegrateReefStripe,
                           bool p_DoubleMarksForReefEyelets, bool p_MarkToCross, bool p_UseDifferentMarks,
                           float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
                           t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
                           std::vector<t_ScriptStringSail*>* p_listeRefScript,
                           t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                           bool p_plotOnlyPtsReferences, bool p_pourMiseAPlat2D);

// The zone operation's form of the layout: the outputs' meshes with their marking options (plan
// kind, 2D flag, marking options, reference points only) or the export lists.
void PoserTapes_StringSail_ForZone(t_arbre_zones& p_zone, bool p_modeRepresentation, bool p_pourMiseAPlat2D,
                                   const StringSailPathOutputs& p_outputs);

} // namespace tv
