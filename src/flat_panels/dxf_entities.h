// A flat panel drawn in a CAD program comes back as a 2D DXF file: loose lines, arcs, circles,
// ellipses, points and texts that together trace the panel's outline, its inner cut-outs and its
// inner pen traces. Each supported entity becomes one flat record, t_element_dxf; the records are
// gathered in a t_liste_dxf, whose extraction chains the loose pieces into Bezier paths: one
// closed outline, the cut-outs (layer "11") and the traces, and turns the texts into text marks.
//
// The text reader takes line pairs (a group code, then its value) anywhere in the file, sections
// and blocks alike, and keeps LINE, POLYLINE, LWPOLYLINE, CIRCLE, ARC, POINT, TEXT and ELLIPSE.
// Polyline segments become lines (with the polyline's number) or, with a bulge, arcs. Coordinates
// are kept as read. A number that does not parse reads as 0 (one log line per file).
#pragma once

#include "curves/bezier.h"
#include "curves/lettering.h"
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

// The most line pairs read for one entity, and the most entities read from one file.
inline constexpr int64_t kDxfMaxPairsPerEntity = 1000000;
inline constexpr int64_t kDxfMaxEntities = 1000000;

// Reads a text DXF file (a byte-order mark selects UTF-8 or UTF-16, else Windows-1252) into a new
// list. A file that cannot be read raises the file error.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntities(const std::string& p_nomFic);
// The same from the lines of a file already read.
std::unique_ptr<t_liste_dxf> ReadAsciiDxfEntitiesFromLines(const TStringList& p_lignes);

} // namespace tv
