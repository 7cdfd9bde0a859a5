// A whole DXF drawing: the block definitions (the first one being the model space), the top-level
// placements and the layer table; its extraction into plain 3D polylines and facets, its reading
// from a DXF text file and its writing to one.
#pragma once

#include "flat_panels/records/dxf2005.h"
#include "flat_panels/records/dxf2005_placement.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/listes.h"
#include "platform/string_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class TStream;
class t_liste_polygone_3d;

inline constexpr const char* kDxfInstanceDefaultBloc = "INST_DEFAULT_BLOC";
inline constexpr const char* kDxfDefaultBloc = "DEFAULT_BLOC";

// Blocks nested deeper than this are not expanded.
inline constexpr int32_t kDxfMaxNesting = 64;
// A walk through the blocks a drawing places takes at most this many steps. Each entity a placed
// block brings is one, whatever becomes of it: a block reference is one whether it places its
// block or is passed over (its block is being walked already, lies too deep, is missing or is not
// shown), and a text or a hidden entity is one though it adds nothing. Blocks placed many times
// inside each other, or holding thousands of references to themselves, would otherwise take
// minutes without adding anything. The model space's own entities and the top-level placements
// take none: there are no more of them than the file holds.
inline constexpr int64_t kDxfMaxBlockSteps = 1'000'000;
// An extraction stops before it passes this many points or polylines, so that blocks placed many
// times inside blocks placed many times cannot exhaust memory or hold the window for minutes. A
// rig drawing (deck plans, hull lines, mast sections) holds some tens of thousands of entities:
// ten thousand circles, at 361 points each, make 3.6 million points, and a hull mesh of two
// hundred thousand faces as many polylines; both fit. A point takes 12 bytes and a polyline some
// 130 more, so an extraction stays within about 80 MB.
inline constexpr int64_t kDxfMaxExtractedPoints = 4'000'000;
inline constexpr int64_t kDxfMaxExtractedPolylines = 250'000;
// Placing blocks inside blocks multiplies what a drawing holds: its flat form, which writes each
// entity where the blocks place it, is refused past this many lines rather than filling memory
// with them (the block form writes such a drawing in the size it has). Each placed entity counts
// the lines it makes: twelve or so for a polyline's vertex, twenty for a circle, twice over for a
// curve, which is written and read back before it is written in place. Twenty-four million lines,
// two million vertices, make a file of some two hundred megabytes, far more than a rig or panel
// drawing holds.
inline constexpr int64_t kDxfMaxFlatLines = 24'000'000;
// The array INSERTs of one file (MINSERT) add at most this many cells beyond their first ones; an
// array that would pass it is not read, and reported.
inline constexpr int64_t kDxfMaxArrayCells = 100'000;

// What reading, extracting and writing one drawing may spend: the bounds above. A fuzz program
// gives its drawings smaller ones, so that the inputs that reach them still run many times a
// second.
struct DxfBudget {
    int64_t steps = kDxfMaxBlockSteps;
    int64_t extractedPoints = kDxfMaxExtractedPoints;
    int64_t extractedPolylines = kDxfMaxExtractedPolylines;
    int64_t flatLines = kDxfMaxFlatLines;
    int64_t arrayCells = kDxfMaxArrayCells;
};

// The one walk through the blocks of a drawing placed inside one another: from a placement, the
// entities of its block where it shows them and, at each block reference, the same for the block
// placed there. A block met again inside itself is not walked again (a block placed twice inside
// another one is walked twice). The walk is bounded over all the placements it is given: deeper
// than kDxfMaxNesting levels a block is left out, and past its steps the walk stops; what it left
// out is told afterwards.
class DxfPlacementWalk {
public:
    DxfPlacementWalk(const DxfPlacementWalk&) = delete;
    DxfPlacementWalk& operator=(const DxfPlacementWalk&) = delete;
    virtual ~DxfPlacementWalk() = default;

    // The step repeated for each top-level placement: walks p_instance's block as p_instance places
    // it; nothing once the walk has stopped.
    void AjouterInstance(const t_instanceBloc& p_instance) { Placer(p_instance, DxfPlacement3d(), true); }
    // The same for the model space, whose own entities take no step.
    void AjouterModele(const t_instanceBloc& p_modelSpace) { Placer(p_modelSpace, DxfPlacement3d(), false); }

    bool LeftTooDeep() const { return f_tooDeep; }
    // A block met inside itself, directly or through other blocks, was not placed there again.
    bool CutCycles() const { return f_cycles; }
    bool PassedSteps() const { return f_passedSteps; }
    // Some block was placed, beyond the model space.
    bool PlacedBlocks() const { return f_placedBlocks; }
    // Why the walk stopped at its steps, in words for the user.
    std::string StepsPassed() const { return StepsText(f_nested, f_budget); }
    // The same for a walk of p_budget steps that placed blocks inside placed blocks (p_nested) or
    // not.
    static std::string StepsText(bool p_nested, int64_t p_budget);

protected:
    // p_visibleOnly: placements and entities that are not visible are left out with all they
    // place. p_budget: the steps the walk may take.
    DxfPlacementWalk(bool p_visibleOnly, int64_t p_budget)
        : f_visibleOnly(p_visibleOnly), f_budget(p_budget) {}

    // An entity that is no block reference, with the map that puts it where the drawing shows it.
    virtual void Visit(const t_elementDxf2005& p_element, const DxfPlacement3d& p_placement) = 0;
    // Before the first entity of p_instance's block, and after the last one of it and of the blocks
    // it places.
    virtual void Entering(const t_instanceBloc& /*p_instance*/) {}
    virtual void Leaving(const t_instanceBloc& /*p_instance*/) {}
    // A placement of no block (one the drawing does not define), which places nothing.
    virtual void Unplaced(const t_instanceBloc& /*p_instance*/) {}
    // Nothing more is visited; the placements being walked are left.
    void Stop() { f_stopped = true; }
    // How many placements, nested inside one another, place the entity being visited.
    size_t Depth() const { return f_chain.size(); }

private:
    // p_placed: a placement of a block, whose entities each take a step; false for the model space.
    void Placer(const t_instanceBloc& p_instance, const DxfPlacement3d& p_outer, bool p_placed);

    bool f_visibleOnly;
    int64_t f_budget;
    std::vector<const t_blocDxf2005*> f_chain;
    // How many of the placements being walked place a block (the model space's does not).
    int32_t f_placedDepth = 0;
    int64_t f_steps = 0;
    bool f_stopped = false;
    bool f_tooDeep = false;
    bool f_cycles = false;
    bool f_passedSteps = false;
    bool f_placedBlocks = false;
    // A block was placed inside a placed block.
    bool f_nested = false;
};

class t_fichierDxf2005 {
public:
    // One block definition: "DEFAULT_BLOC" (the model space) held by "INST_DEFAULT_BLOC".
    t_fichierDxf2005();
    t_fichierDxf2005(const t_fichierDxf2005&) = delete;
    t_fichierDxf2005& operator=(const t_fichierDxf2005&) = delete;

    // The model space: the block of the first definition.
    t_blocDxf2005* ModelSpace() const;

    // Colour number p_colourIndex on an entity; a by-layer number takes the colour of the
    // entity's layer in the layer table, and an unlisted layer leaves the entity as it is.
    void SetCoulElementDXF(int32_t p_colourIndex, t_elementDxf2005& p_element) const;
    // The same decoding for a placement, which only takes the visible flag.
    void SetCoulInstanceDXF(int32_t p_colourIndex, t_instanceBloc& p_instance) const;

    // The union of the ranges of every block definition (the placements are not applied).
    bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;

    // Appends the drawing flattened into world-coordinate polylines, with one layer name, colour
    // and mesh flag per polyline, and one facet list whose corners number the points of all the
    // extracted polylines in order, with one colour per facet. Every list but the polylines may
    // be nil. Returns why part of the drawing was left out (blocks placed inside themselves or
    // nested too deep, more steps through its blocks, points or polylines than f_budget gives), in
    // words for the user; empty when it was taken whole.
    std::string ExtraireListePolyLines3DEtListeFacettes(
        t_liste_polygone_3d& p_polylines, TStringList* p_layerNames, t_liste_CoulRGB* p_polylineColours,
        t_liste_facette* p_facets, t_liste_CoulRGB* p_facetColours, t_liste_Boolean* p_polylineIsMesh) const;
    // The same, with one facet list per polyline (empty for plain polylines) whose corners number
    // that polyline's own points.
    std::string ExtraireListePolyLines3DEtListeFacettesSepare(t_liste_polygone_3d& p_polylines,
                                                              TStringList* p_layerNames,
                                                              t_liste_CoulRGB* p_polylineColours,
                                                              t_liste_liste_facette* p_facetLists) const;

    // The entities the extractions leave out where the drawing shows them (its texts, visible ones,
    // once for each placement that shows them, and the placements of blocks it does not define),
    // by kind.
    DxfSkipped NonExtraits() const;

    // Reads a DXF file into the drawing: true when it was read, false when it is missing, cannot
    // be opened or is no text DXF (f_readRefusal says why; the drawing is then unchanged). Damaged
    // records are dropped with one log line each; the entities of kinds the drawing does not hold
    // are counted in f_skipped and logged in one line.
    bool LireDXFFromFile(const std::string& p_fileName);
    // Reads the whole stream from its start; false for a nil stream or no text DXF. The layer table
    // is replaced; blocks and placements add to those already there.
    bool LireDXFFromStream(TStream* p_stream);
    // Reads the lines of a DXF text already decoded (the writer's own lines read back) as
    // LireDXFFromStream reads those it decodes.
    void LireDXFLignes(std::vector<std::string> p_lignes);

    // Writes the drawing: flat (the model space's entities, and the contents of every block where
    // the model space and the top-level placements put them, nested ones included) or with block
    // definitions and their placements. Raises the file error when the file cannot be written,
    // and Exception when a flat form would be too large (blocks placed many times inside blocks
    // placed many times); the file is then left as it was.
    void SaveToDXFFile(const std::string& p_fileName, bool p_useInstancesBlocs, bool p_forceDefaultDigits,
                       int32_t p_precision) const;
    // The lines SaveToDXFFile writes.
    void SaveToDXFStringList(TStringList& p_liste, bool p_useInstancesBlocs, bool p_forceDefaultDigits,
                             int32_t p_precision) const;

    // The block definitions, each held by an instance that owns it; the first is the model space.
    t_listeInstanceBloc f_listeBloc;
    // The top-level placements; their blocks belong to f_listeBloc.
    t_listeInstanceBloc f_listeInstanceBloc;
    // The layer table as read: names and colour numbers (negative: the layer is off).
    TStringList f_liste_Layers;
    t_liste_indice f_listeColor;
    // What the last reading left out: why the file was refused (empty when it was read), and the
    // entities it skipped, by kind.
    std::string f_readRefusal;
    DxfSkipped f_skipped;
    // What reading, extracting and writing the drawing may spend.
    DxfBudget f_budget;

private:
    struct Lecture;
    struct EntiteLue;

    // Both extractions: the top-level placements, then the model space, under one budget.
    std::string Extraire(t_liste_polygone_3d& p_polylines, TStringList* p_layerNames,
                         t_liste_CoulRGB* p_polylineColours, t_liste_liste_facette* p_facetLists,
                         t_liste_facette* p_facets, t_liste_CoulRGB* p_facetColours,
                         t_liste_Boolean* p_polylineIsMesh) const;

    void LireLignes(Lecture& p_lecture);
    void LireTable(Lecture& p_lecture);
    void LireEntite(Lecture& p_lecture, const std::string& p_nom);
    void LireLwPolyline(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LirePolyline(Lecture& p_lecture, EntiteLue& pv_entite) const;
    bool LireVertex(Lecture& p_lecture, EntiteLue& pv_entite, bool& pv_faceRecord, t_vect3& pv_point,
                    float& pv_bulge, t_facette& pv_facette) const;
    void Lire3DFace(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LireLine(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LireCircle(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LireArc(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LireEllipse(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LireText(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LirePoint(Lecture& p_lecture, EntiteLue& pv_entite) const;
    void LirePlacement(Lecture& p_lecture, int32_t p_code, const std::string& p_valeur);
    // At the end of a placement: an INSERT with columns and rows places its block in every cell
    // of its array, the placement read being the first cell and a copy following for each other.
    void FinirPlacement(Lecture& p_lecture);
    // At the end of an entity not read: it is counted for its block, unless it lies in paper space.
    void CompterNonLu(Lecture& p_lecture);
    // Reports the entities not read of the model space and of the blocks placed from it.
    void CompterNonLusMontres(Lecture& p_lecture);
    void ResoudreReferences(int32_t p_premierBloc);
    // The block of that name, looked for from p_premierBloc on, then in the whole list.
    t_blocDxf2005* BlocNomme(int32_t p_premierBloc, const std::string& p_nom) const;
};

// The group pair at the reading position: the code (-1 when the line is no integer or the lines
// are exhausted) and the value line (empty when missing). Advances by two lines, or one at the end.
bool LireCouple(const std::vector<std::string>& p_lignes, size_t& pv_position, int32_t& pv_code,
                std::string& pv_valeur);
// A DXF real with "." as decimal separator, blanks around allowed; false when it does not parse
// or does not fit a float.
bool DXFTextToSingle(const std::string& p_texte, float& pv_valeur);

// Each of < > / \ " : ; ? * | = ' becomes a blank, and then, when asked, every blank an underscore.
std::string EscapeDXFName(const std::string& p_texte, bool p_blanksToUnderscore);
// The fixed TABLES section every written file has.
void WriteDXFTablesSection(TStringList& p_liste);
// The model and paper space blocks, with or without their Z coordinates.
void WriteDXFSpaceBlocks(TStringList& p_liste, bool p_withZ);

// Installs the writer of the 3D polyline lists (curves/dxf2005_export.h): one polyline per lent
// point list in the model space, saved flat with the digits forced.
void register_dxf2005_writer();

} // namespace tv
