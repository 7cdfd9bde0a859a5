// A flat panel drawn in a CAD program comes back as a 2D DXF file: loose lines, arcs, circles,
// ellipses, points and texts that together trace the panel's outline, its inner cut-outs and its
// inner pen traces. Each supported entity becomes one flat record, t_element_dxf; the records are
// gathered in a t_liste_dxf, whose extraction chains the loose pieces into Bezier paths: one
// closed outline, the cut-outs (layer "11") and the traces, and turns the texts into text marks.
//
// The text reader takes the entities of the drawing as CAD programs show them: those of the model,
// and the entities of a block wherever an INSERT places it (with its scale, rotation and position,
// in each cell of an array; a block no INSERT places shows nothing), each in its own object frame
// (an arc whose extrusion points down, as a mirror command leaves it, turns the other way). It
// keeps LINE, POLYLINE, LWPOLYLINE, CIRCLE, ARC, POINT, TEXT and ELLIPSE; the other kinds are
// counted, logged in one line and named in the list's f_leftOut. Polyline segments become lines (with the
// polyline's number) or, with a bulge, arcs (a closed polyline's closing segment too). A number that does not
// parse reads as 0 (one log line per file). A drawing whose blocks make more placements than any panel
// drawing holds (kDxfMaxPlacements) is not read, and an entity of more than kDxfMaxPairsPerEntity pairs is
// cut there, each with a log line and a reason the list keeps for the caller (f_leftOut).
#pragma once

#include "curves/bezier.h"
#include "curves/lettering.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStringList;

// The kind of a record.
enum class t_fonction { F_LINE, F_CIRCLE, F_ARC, F_POINT, F_TEXT, F_ELLIPSE };

struct t_element_dxf {
    t_fonction fonction = t_fonction::F_LINE;
    std::string layer;
    // The colour number as written in the file.
    std::string couleur;
    std::string texte;
    // Text height.
    float taille = 0.0f;
    // Text rotation, degrees.
    float angle = 0.0f;
    // Line start; circle, arc and ellipse centre; point position; text insertion point.
    t_vect2 pt1{0.0f, 0.0f};
    // Line end; arc start; the circle's leftmost point; the ellipse's major-axis end (absolute).
    t_vect2 pt2{0.0f, 0.0f};
    // Arc end (the arc runs counter-clockwise from pt2 to pt3); the circle's rightmost point.
    t_vect2 pt3{0.0f, 0.0f};
    // Ellipse normal.
    t_vect3 elev{0.0f, 0.0f, 0.0f};
    // For a line of a polyline, the polyline's number (the same for all its segments); -1 for a
    // loose entity.
    int32_t idPolylineRef = -1;
    // Ellipse: ratio of minor to major axis, start and end parameters.
    float param1 = 0.0f;
    float param2 = 0.0f;
    float param3 = 0.0f;
    // Arc: its counter-clockwise angle from pt2 to pt3 in radians, (0, 2 pi], as its angles give
    // it (kWholeTurn for one whose ends coincide); 0 when its ends alone give it (a bulge).
    float sweep = 0.0f;
};

// The message of an index outside the list, for reading and for removing.
inline constexpr const char* kDxfListReadIndexMessage = "plantage lecture, indice hors limite!";
inline constexpr const char* kDxfListDeleteIndexMessage = "plantage suppression, indice hors limite!";
// The message of an extraction from an empty list.
inline constexpr const char* kDxfListEmptyMessage = "Erreur de lecture du fichier...";

// Loading modes of the extraction: the outline starts at the leftmost record, at the first
// record, or there is no outline (every chain inner).
inline constexpr int32_t kDxfOutlineFromLeftmost = 0;
inline constexpr int32_t kDxfOutlineFromFirst = 1;
inline constexpr int32_t kDxfNoOutline = 2;

// Records in order; the list owns them.
class t_liste_dxf {
public:
    t_liste_dxf();
    t_liste_dxf(const t_liste_dxf&) = delete;
    t_liste_dxf& operator=(const t_liste_dxf&) = delete;
    ~t_liste_dxf();

    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    // Copies record i into pv_element; outside the list shows the read index message and leaves
    // pv_element as it was.
    void get_element(int32_t i, t_element_dxf& pv_element) const;
    // Overwrites record i with a copy; an index at or past the end appends.
    void set_element(int32_t i, const t_element_dxf& p_element);
    void ajoute(const t_element_dxf& p_element);
    // Outside the list shows the delete index message and changes nothing.
    void supprime(int32_t i);

    // The record with the smallest left x (lower y) and that value; later records win ties. The
    // record with the largest right x (upper y), strictly. -1 and 1e10 (-1e10) for an empty list.
    // A text has no extent of its own: it takes the value of the record before it.
    int32_t MinX(float& pv_valeur) const;
    int32_t MinY(float& pv_valeur) const;
    int32_t MaxX(float& pv_valeur) const;
    int32_t MaxY(float& pv_valeur) const;
    // The record the outline starts at: the leftmost within (right - left) / 8000, among equals
    // on a line the steeper one; texts never, points only when nothing else is there. -1 when
    // none.
    int32_t IndiceElementDepart() const;
    // The text mark of an F_TEXT record: its text, position, angle in radians and height, width
    // factor 0.5, not centred. Other kinds give an empty mark.
    static t_ecriture ElementTexteVersEcriture(const t_element_dxf& p_element);
    // A drawing without layers keeps its layer names apart by colour: when every record shares the
    // first record's layer or colour, and the last shares its layer but not its colour, every
    // record's layer becomes its colour text (compared trimmed and in lower case).
    void ConvertColorToLayerIfNoLayer();

    // Chains the records into a new outline, new cut-out and trace lists (handed back through the
    // three out-values, which the caller emptied of whatever it owned), and the texts into
    // p_ecritures when given (emptied first). Ends join within the extent / 1e6 x
    // p_facteurTolerance. An empty list gives an outline of one default element and the empty-list
    // message.
    void extraire(std::unique_ptr<t_bezier>& pv_contour, std::unique_ptr<t_liste_bezier>& pv_decoupes,
                  std::unique_ptr<t_liste_bezier>& pv_traces, int32_t p_facteurTolerance,
                  t_liste_ecriture* p_ecritures, int32_t p_loadingMode);

    // Why the reading refused the drawing, or left part of it out; empty when it read it whole.
    DxfLeftOut f_leftOut;

    // Declared for the list's own results; the extraction hands its results to the caller, so
    // these stay empty.
    std::unique_ptr<t_bezier> f_contour;
    std::unique_ptr<t_liste_bezier> f_decoupes_internes;
    std::unique_ptr<t_liste_bezier> f_traces_internes;

private:
    template <class Extreme, class Better>
    int32_t extreme(float p_start, float& pv_valeur, Extreme p_extreme, Better p_better) const;

    std::vector<std::unique_ptr<t_element_dxf>> f_elements;
};

// The most line pairs read for one entity, and the most entities read from one file (placed
// block entities included).
inline constexpr int64_t kDxfMaxPairsPerEntity = 1000000;
inline constexpr int64_t kDxfMaxEntities = 1000000;
// Blocks placed inside blocks deeper than this are not shown.
inline constexpr int32_t kDxfMaxBlockNesting = 32;
// The most placements the blocks of one drawing may make: each entity a placed block brings
// counts one, whatever becomes of it (an INSERT counts whether it places its block or is passed
// over, its block being placed already or lying too deep; a text counts though it adds no line),
// and so does each cell of an array placement past its first. A placed entity counts what the
// readers make of it: a polyline one per vertex and three more per bulge, and an arc, an ellipse
// or a bulge placed out of proportion the lines it becomes. A flat panel drawn in a CAD program
// places a few hundred at most, and a panel with a logo or lettering made of blocks some thousands;
// blocks placed ten at a time inside one another pass it within six levels, a block holding
// thousands of INSERTs of itself within a few placements, where placing them all would take
// minutes or never end, and a block of a polyline of 20 000 vertices within a few placements,
// where two hundred filled gigabytes. A drawing past it is not read.
inline constexpr int64_t kDxfMaxPlacements = 100000;

// Where a placed entity lies in the drawing: p' = [a b; c d] p + (e, f) of its block coordinates.
struct DxfPlacement {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    t_vect2 Apply(t_vect2 p_point) const;
    // The linear part alone, for a direction.
    t_vect2 ApplyVector(t_vect2 p_vector) const;
    bool Identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // A mirror: the image turns the other way round.
    bool Mirrors() const { return a * d - b * c < 0; }
    // Lengths scale alike in every direction: circles stay circles.
    bool Similar() const;
    // The length factor of a similar placement.
    double Scale() const;
    // This placement followed by p_outer.
    DxfPlacement Then(const DxfPlacement& p_outer) const;
    // The object frame of an extrusion direction, seen from above: an entity written in it at
    // height p_elevation lands there in the drawing's plane. Towards +Z it is the identity; towards
    // -Z it mirrors X, so that an arc written counter-clockwise in it turns clockwise.
    static DxfPlacement ObjectFrame(t_vect3 p_extrusion, double p_elevation);
    // An INSERT: the block's base point goes to the insertion point, the block scaled and turned
    // about it, all in the object frame of the INSERT's extrusion.
    static DxfPlacement Insert(t_vect2 p_base, t_vect3 p_position, double p_scaleX, double p_scaleY,
                               double p_rotationDegrees, t_vect3 p_extrusion);
};

// One entity where the drawing shows it: its kind (the name, in capitals), the lines of its group
// pairs (from the line after its name to the line past its last pair; a POLYLINE's run up to its
// SEQEND included) and its placement, its own object frame included (for the entities written in
// one: CIRCLE, ARC, TEXT, LWPOLYLINE and a 2D POLYLINE).
struct DxfPlacedEntity {
    std::string kind;
    size_t begin = 0;
    size_t end = 0;
    DxfPlacement placement;
};

struct DxfPlacedEntities {
    std::vector<DxfPlacedEntity> entities;
    // Why the drawing is not read (its blocks make more than kDxfMaxPlacements placements; the
    // entities are then empty), or what of it is left out (blocks placed inside themselves or too
    // deep, entities past kDxfMaxEntities), in words for the user.
    DxfLeftOut leftOut;
};

// The entities of the lines in drawing order: the model's own and, at every INSERT of the model or
// (nested) of a placed block, the entities of that block placed there; an INSERT with rows and
// columns (a MINSERT array) places the block in each cell, row by row, its spacing turned with the
// INSERT but not scaled, a spacing of 0 placing that way once. Entities of paper space and of
// blocks no INSERT places are left out; an INSERT of a block the file does not define stays an
// entity of kind INSERT. A block placed inside itself, or nested beyond kDxfMaxBlockNesting, is
// not expanded again (with a log line); past kDxfMaxEntities entities the rest is left out (with
// a log line). p_placements: the placements the blocks may make (kDxfMaxPlacements but where a fuzz
// program asks for fewer).
DxfPlacedEntities PlaceDxfEntities(const std::vector<std::string>& p_lines,
                                   int64_t p_placements = kDxfMaxPlacements);

// Reads a text DXF file into a new list: the lines as DecodeDxfText decodes them; a file that is no
// text DXF gives an empty list and a log line. A file that cannot be read raises the file error.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntities(const std::string& p_nomFic,
                                                  int64_t p_placements = kDxfMaxPlacements);
// The same from the lines of a file already read, its blocks making at most p_placements placements.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const TStringList& p_lignes,
                                                           int64_t p_placements = kDxfMaxPlacements);
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const std::vector<std::string>& p_lignes,
                                                           int64_t p_placements = kDxfMaxPlacements);

} // namespace tv
