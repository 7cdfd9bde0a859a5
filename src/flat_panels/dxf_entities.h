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
// counted, logged in one line and named in the list's f_leftOut. Polyline segments become lines
// (with the polyline's number) or, with a bulge, arcs (a closed polyline's closing segment too). A
// number that does not parse reads as 0 (one log line per file). What a reading builds is bounded
// where it is built (DxfPanelBudget): past a bound the reading stops there, and an entity of more
// than kDxfMaxPairsPerEntity pairs is
// cut there, each with a log line and a reason the list keeps for the caller (f_leftOut).
#pragma once

#include "curves/bezier.h"
#include "curves/lettering.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStringList;

// The most line pairs read for one entity.
inline constexpr int64_t kDxfMaxPairsPerEntity = 1000000;
// Blocks placed inside blocks deeper than this are not shown.
inline constexpr int32_t kDxfMaxBlockNesting = 32;

// What one reading of a panel drawing may build, counted where it is built, in the model as in
// blocks: the records of the entities; the elements of the outline, cut-outs and traces (a path
// of its own weighing as one more), the strokes of the lettering among them; the points that
// measure ellipses and that draw the elements (two for a straight one, its samples for a curved
// one); the points of the plain panel; and the steps over what draws nothing (an entity no reader
// keeps, a placement that brings nothing). A record takes some 2.5 us and 0.5 kB from reading to
// chaining, a drawn point 16 bytes, a point of the plain panel 0.5 us and 150 bytes: a sail's
// forty panels of 2000 bulged vertices take 80 000 records and elements, 4 million drawn points
// and 320 000 plain points, a nesting of a thousand panels of 200 vertices 200 000 records and
// elements, a panel's lettering some tens of thousands of strokes; at the bounds a reading takes
// about a second and a few hundred megabytes.
extern const int64_t kDxfMaxPanelRecords;
extern const int64_t kDxfMaxPanelElements;
extern const int64_t kDxfMaxPanelPoints;
extern const int64_t kDxfMaxPlainPanelPoints;
extern const int64_t kDxfMaxPanelSteps;
struct DxfPanelLimits {
    int64_t records = kDxfMaxPanelRecords;
    int64_t elements = kDxfMaxPanelElements;
    int64_t points = kDxfMaxPanelPoints;
    int64_t plainPoints = kDxfMaxPlainPanelPoints;
    int64_t steps = kDxfMaxPanelSteps;

    // Each bound divided by p_divisor (at least 1): a fuzz program's, whose small inputs reach them.
    DxfPanelLimits Divided(int64_t p_divisor) const;
};

// The spending of one reading against its limits. Each Spend takes its count when it fits and
// otherwise takes nothing and marks that bound passed; past a bound the reader stops building
// and says why (Report).
class DxfPanelBudget {
public:
    explicit DxfPanelBudget(const DxfPanelLimits& p_limits = {});

    bool SpendRecords(int64_t p_count = 1) { return Spend(kRecords, p_count); }
    bool SpendElements(int64_t p_count = 1) { return Spend(kElements, p_count); }
    bool SpendPoints(int64_t p_count = 1) { return Spend(kPoints, p_count); }
    bool SpendPlainPoints(int64_t p_count = 1) { return Spend(kPlainPoints, p_count); }
    bool SpendSteps(int64_t p_count = 1) { return Spend(kSteps, p_count); }
    // Some bound is passed.
    bool Passed() const;
    bool ElementsPassed() const { return f_passed[kElements]; }
    // All that was taken, every kind together: it stays the same while nothing is built.
    int64_t Spent() const;
    int64_t SpentRecords() const { return f_spent[kRecords]; }
    int64_t SpentElements() const { return f_spent[kElements]; }
    const DxfPanelLimits& Limits() const { return f_limits; }
    // Adds to pv_leftOut, and to the log, why the reading stopped at each bound passed since the
    // last report.
    void Report(DxfLeftOut& pv_leftOut);

private:
    enum Kind { kRecords, kElements, kPoints, kPlainPoints, kSteps, kKinds };
    bool Spend(Kind p_kind, int64_t p_count);
    int64_t Limit(Kind p_kind) const;

    DxfPanelLimits f_limits;
    std::array<int64_t, kKinds> f_spent{};
    std::array<bool, kKinds> f_passed{};
    std::array<bool, kKinds> f_reported{};
};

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
    // What the reading spent, and the extraction and the lettering go on spending.
    DxfPanelBudget f_budget;

    // Declared for the list's own results; the extraction hands its results to the caller, so
    // these stay empty.
    std::unique_ptr<t_bezier> f_contour;
    std::unique_ptr<t_liste_bezier> f_decoupes_internes;
    std::unique_ptr<t_liste_bezier> f_traces_internes;

private:
    std::vector<std::unique_ptr<t_element_dxf>> f_elements;
};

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

// The entities of the lines in drawing order, each handed to p_visit where the drawing shows it:
// the model's own and, at every INSERT of the model or (nested) of a placed block, the entities of
// that block placed there; an INSERT with rows and columns (a MINSERT array) places the block in
// each cell, row by row, its spacing turned with the INSERT but not scaled, a spacing of 0 placing
// that way once. Entities of paper space and of blocks no INSERT places are left out; an INSERT of
// a block the file does not define is handed over as an entity of kind INSERT. A block placed
// inside itself, or nested beyond kDxfMaxBlockNesting, is not expanded again. p_visit spends from
// pv_budget what it builds; an entity it builds nothing of, and a cell of an array whose block
// brought nothing, take a step. The walk stops once a bound of pv_budget is passed. Returns what
// it left out besides (blocks placed inside themselves or too deep), in words for the user.
DxfLeftOut PlaceDxfEntities(const std::vector<std::string>& p_lines, DxfPanelBudget& pv_budget,
                            const std::function<void(const DxfPlacedEntity&)>& p_visit);

// Reads a text DXF file into a new list: the lines as DecodeDxfText decodes them; a file that is no
// text DXF gives an empty list and a log line. A file that cannot be read raises the file error.
// The list's budget starts from p_limits.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntities(const std::string& p_nomFic,
                                                  const DxfPanelLimits& p_limits = {});
// The same from the lines of a file already read.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const TStringList& p_lignes,
                                                           const DxfPanelLimits& p_limits = {});
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const std::vector<std::string>& p_lignes,
                                                           const DxfPanelLimits& p_limits = {});

} // namespace tv
