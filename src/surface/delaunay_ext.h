// A constrained Delaunay triangulation of a plane region, made by the triangulator program
// (tv-triangulator, installed beside the main program).
//
// The region is given as point lists (closed outlines, open polylines, free points, holes) with
// numbers that run on from list to list. TriangulerV2 writes them as a planar straight-line graph
// (.poly), runs the program on it, optionally refines the result in further passes (with per-triangle
// areas from a mesh-size callback), and reads the vertices (.node) and triangles (.ele) back: the
// input points get the vertex numbers the program gave them, the points the program added come
// last as one more point list, and the triangles refer to the point nodes.
//
// The program is started with an argument vector (never through a shell) in a private folder that
// this process makes inside the caller's temporary folder the first time it uses that folder; it
// is waited for at most kTriangulatorTimeout and stopped when it runs over. The caller's thread
// blocks meanwhile, without pumping messages.
#pragma once

#include "surface/delaunay_lists.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStringList;
class t_liste_vect2;

// The longest a run of the triangulator may take before it is stopped.
inline constexpr std::chrono::milliseconds kTriangulatorTimeout{20000};
// The file name of the triangulator program, looked up only in the executable's folder.
inline constexpr const char* kTriangulatorProgram = "tv-triangulator";

// For tests: the time-out of the next runs (kTriangulatorTimeout restores it).
void set_triangulator_timeout(std::chrono::milliseconds p_timeout);

// While one lives on a thread, the triangulations of that thread share the program's starts: the
// first run starts the program as a server of runs (in the work folder of that run), the later
// runs in the same folder are handed to it one after another, and the scope's end closes it. Each
// run keeps its files, its time-out and its result as when started alone; one that fails or runs
// over stops only that server, and the next run starts another. A program that does not serve
// runs is started once a run, as without a scope. Scopes nest: an inner one shares the outer's.
class TriangulatorRunsShared {
public:
    TriangulatorRunsShared();
    ~TriangulatorRunsShared();
    TriangulatorRunsShared(const TriangulatorRunsShared&) = delete;
    TriangulatorRunsShared& operator=(const TriangulatorRunsShared&) = delete;

    class Servers;

private:
    std::unique_ptr<Servers> f_servers; // held by the outermost scope of its thread
};

// The switches given to the triangulator before the input file, as one text. With custom
// switches: those, with "r" appended when refining and they hold none. Otherwise "-", "r" when
// refining, "p", "D" when conforming, the minimum-angle form when asked ("q" for a negative angle,
// "q" and the angle with 2 decimals from 1e-6 upwards, else "q0"), "Y" for Steiner mode 0, "YY" for
// mode 1, and, for a maximum area above 0, "a" alone when an area file is used or "a" and the
// area with 6 decimals.
std::string triangulator_switches(const std::string& p_customParams, bool p_refine, bool p_conformingDelaunay,
                                  int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle,
                                  float p_FilterAngleDeg, float p_surfaceElemMax, bool p_areaFile);

// Custom switches the triangulator may be given: arguments separated by blanks, each "-" followed
// by letters, digits and "." only (nothing a program could take as a file or an option value).
bool triangulator_switches_acceptable(const std::string& p_customParams);

// A file identifier that keeps the exchange files inside their folder: letters, digits, "_" and
// "-" only (empty is fine).
bool triangulator_file_ident_acceptable(const std::string& p_filesIdent);

class t_delaunay_ext {
public:
    t_delaunay_ext() = default;
    t_delaunay_ext(const t_delaunay_ext&) = delete;
    t_delaunay_ext& operator=(const t_delaunay_ext&) = delete;
    ~t_delaunay_ext();

    // Appends the source's points as a new point list numbered p_offset, p_offset + 1, ... (the
    // source's last point left out unless p_ajouterDernierPoint: a closed polygon repeats its first
    // point there), marked list index + 2, or 0 for free points (type 2). Returns the new list's
    // index; -1, adding nothing, for an empty source.
    int32_t InitialiseListePoint(const t_liste_vect2& p_source, int32_t p_offset, int32_t p_type,
                                 bool p_ajouterDernierPoint);

    // Triangulates the point lists through the triangulator program and leaves the triangles in
    // ListeTriang. False when the program is missing, cannot be given these inputs, does not write
    // its results in time, or when the triangles read back are none or came with errors (the ones
    // that could be built stay in the list); with p_ShowMessageIfError the user hears why. The
    // triangles are drawn in white on the canvas when one is given. Exchange files are named
    // "input" + p_filesIdent; with p_reUsePrevDelaunayResIfAvailable the results of an earlier run
    // of this process are read instead of running again; p_deleteTempFilesAtTheEnd removes every
    // file this run named.
    bool TriangulerV2(const LineCanvas& p_Canvas, const std::string& p_tempPath, bool p_conformingDelaunay,
                      int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle,
                      float p_FilterAngleDeg, float p_scale, float p_offsetX, float p_offsetY,
                      float p_surfaceElemMax, const std::string& p_customParams, bool p_ShowMessageIfError,
                      bool p_PauseBeforeProcess, int32_t p_RefineSteps,
                      const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                      const std::string& p_filesIdent, bool p_reUsePrevDelaunayResIfAvailable,
                      bool p_deleteTempFilesAtTheEnd);

    // Writes the area bounds of the current triangles, in the order they were read: the given
    // maximum divided by the square of the callback's coefficient at each centroid. False when the
    // file cannot be written. p_debug logs each triangle's centroid, coefficient and bound.
    bool GenererFichierArea(const std::string& p_fileName, float p_surfaceElemMax,
                            const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                            bool p_debug) const;

    // The input graph in the .poly format (the lines replace what p_lines held).
    void GenererFichierPoly(TStringList& p_lines) const;
    // Gives the input nodes the vertex numbers of a .node text; the vertices that match no input
    // node become the nodes of a new last point list.
    void LireFichierNode(const TStringList& p_lines);
    // Replaces the triangles with those of an .ele text. Bad lines are told in one message; the
    // triangles that could be built are kept. False when there was any error.
    bool LireFichierEle(const TStringList& p_lines);

    TListeListePoint ListeListePoints;
    TListeTriang ListeTriang;
    // The number of the last point InitialiseListePoint added.
    int32_t IndiceDernierPointAjouteManuellement = -1;
};

} // namespace tv
