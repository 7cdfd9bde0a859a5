// The in-memory DXF drawing the exports fill and the reader builds: entities (lines, circles, arcs,
// ellipses, points, texts, polylines and meshes with their faces, block references) gathered into
// blocks, the placements of those blocks, and the mapping between RGB colours and DXF colour
// numbers.
#pragma once

#include "curves/dxf_names.h"
#include "foundation/listes.h"
#include "foundation/owned_or_borrowed.h"
#include "foundation/types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class TStringList;
class t_polygone_3d;

enum class t_fonction2005 : uint8_t {
    F_LINE2005,
    F_CIRCLE2005,
    F_ARC2005,
    F_POINT2005,
    F_POLYLINE2005,
    F_TEXT2005,
    F_ELLIPSE2005,
    F_INSTANCEBLOC2005
};

// The corners of a face: indices in the point list of its entity; -1 for no corner (a triangle
// has id4 -1).
struct t_facette {
    int32_t id1 = -1;
    int32_t id2 = -1;
    int32_t id3 = -1;
    int32_t id4 = -1;
    friend bool operator==(const t_facette&, const t_facette&) = default;
};

class t_liste_facette {
public:
    void ajouter(const t_facette& p_facette) { f_facettes.push_back(p_facette); }
    // Copies record p_indice into pv_facette; pv_facette is left as it is out of range.
    void get_element(int32_t p_indice, t_facette& pv_facette) const;
    // Overwrites record p_indice, or appends at or past the end.
    void set_element(int32_t p_indice, const t_facette& p_facette);
    // Ignored out of range.
    void supprimer(int32_t p_indice);
    void vider() { f_facettes.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(f_facettes.size()); }

private:
    std::vector<t_facette> f_facettes;
};

// Facet lists, one per extracted polyline in the separate extraction.
class t_liste_liste_facette {
public:
    // Takes ownership.
    void ajouter(std::unique_ptr<t_liste_facette> p_liste) { f_listes.push_back(std::move(p_liste)); }
    // Nil out of range; the list stays owned here.
    t_liste_facette* get_element(int32_t p_indice) const;
    // Ignored out of range.
    void supprimer(int32_t p_indice);
    void vider();
    int32_t GetCount() const { return static_cast<int32_t>(f_listes.size()); }
    // Removes every list without freeing it and hands them back in their order.
    std::vector<std::unique_ptr<t_liste_facette>> viderSansDetruire() { return std::exchange(f_listes, {}); }

private:
    std::vector<std::unique_ptr<t_liste_facette>> f_listes;
};

class t_blocDxf2005;

// The names a written file gives the drawing's layers and blocks: legal in DXF (no < > / \ " : ; ? *
// | = ' `, no character outside Windows-1252) and as distinct as the drawing's own were.
struct DxfFileNames {
    std::map<std::string, std::string> layers;
    std::map<const t_blocDxf2005*, std::string> blocks;

    // The file's name of a layer; a layer the table does not hold is made legal on its own.
    std::string Layer(const std::string& p_layer) const;
    // The file's name of a block; empty when the table does not hold it.
    std::string Block(const t_blocDxf2005* p_bloc) const;
};

// One placement of a block: q = T + S (p - B) turned about the Z axis, B being the block's base
// point and T the insertion point.
class t_instanceBloc {
public:
    explicit t_instanceBloc(bool p_isBlocOriginal) : f_isBlocOriginal(p_isBlocOriginal) {}
    ~t_instanceBloc();
    t_instanceBloc(const t_instanceBloc&) = delete;
    t_instanceBloc& operator=(const t_instanceBloc&) = delete;

    // The union of the ranges of the block's entities in block coordinates; false and both
    // corners at the origin when none has a range (or there is no block).
    bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
    // A block point placed as CAD programs place it: the block's base point goes to the insertion
    // point, the block scaled and turned about +Z around it.
    t_vect3 InstanceTransformPoint(t_vect3 p_point) const;
    // The same map with its turn worked out once, for the many points of a block placed.
    struct Transform {
        t_vect3 base{};
        t_vect3 echelle{};
        t_vect3 translation{};
        float cosinus = 1.0f;
        float sinus = 0.0f;
        t_vect3 operator()(t_vect3 p_point) const;
    };
    Transform InstanceTransform() const;

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer = "0";
    // A block's own instance (f_isBlocOriginal) owns it; a placement borrows it from the
    // drawing's block list.
    OwnedOrBorrowed<t_blocDxf2005> f_bloc;
    t_vect3 f_translation{};
    float f_rotation = 0.0f; // degrees
    t_vect3 f_echelle{1.0f, 1.0f, 1.0f};
    // Mirror flags as files give them; no operation reads them.
    bool f_symX = false;
    bool f_symY = false;
    bool f_isBlocOriginal;
    t_vect3 f_instanceExtrusionDir{0.0f, 0.0f, 1.0f};
    bool f_instanceExtrusionDirDefined = false;
    bool f_visible = true;
};

// Widens the running box pv_min..pv_max by p_min..p_max; pv_any tells whether it held anything.
void widen_range(bool& pv_any, t_vect3& pv_min, t_vect3& pv_max, t_vect3 p_min, t_vect3 p_max);

// One entity of a drawing. The points mean, by kind:
// - line: f_pt1 start, f_pt2 end;
// - circle: f_pt1 centre, f_pt2 = f_pt3 the point at angle 0 of its plane, f_pt4 the normal;
// - arc: f_pt1 centre, f_pt2 start, f_pt3 end (counter-clockwise about the normal), f_pt4 normal,
//   f_sweep its angle when its angles gave it;
// - point: f_pt1; text: f_pt1 insertion point with f_text, f_textHeight, f_textRot;
// - ellipse: f_pt1 centre, f_pt2 = f_pt3 the absolute end of the major axis, f_pt4 normal,
//   f_param1 minor/major ratio, f_param2 and f_param3 start and end parameters (radians);
// - polyline: f_listePoint, with f_listeFacette for a mesh;
// - block reference: f_instanceBloc and f_instanceBlocName.
class t_elementDxf2005 {
public:
    // Polylines only: removes every vertex that repeats an earlier one (each coordinate within
    // 0.00001 and the squared distance below 1e-20), renumbers the faces, and drops the
    // triangles that no longer have three different corners.
    void supprimerDoublons();
    // The box of the entity (curves through their polylines); texts and block references have
    // none: false with both corners at the origin.
    bool GetRange(t_vect3& pv_min, t_vect3& pv_max) const;
    // Appends the DXF lines of the entity, its layer made legal on its own.
    void SaveToDXFStringList(TStringList& p_liste, int32_t p_precision, bool p_forceDefaultDigits) const;
    // The same with the layer and block names the whole file gives them; a block reference whose
    // block the table does not name writes nothing.
    void SaveToDXFStringList(TStringList& p_liste, int32_t p_precision, bool p_forceDefaultDigits,
                             const DxfFileNames* p_names) const;

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer;
    t_fonction2005 f_fonction = t_fonction2005::F_LINE2005;
    t_vect3 f_pt1{};
    t_vect3 f_pt2{};
    t_vect3 f_pt3{};
    t_vect3 f_pt4{};
    std::unique_ptr<t_liste_vect3> f_listePoint;
    std::unique_ptr<t_liste_facette> f_listeFacette;
    t_coulRGB f_color{};
    std::string f_text;
    float f_textHeight = 0.01f;
    float f_textRot = 0.0f;
    float f_param1 = 0.0f;
    float f_param2 = 0.0f;
    float f_param3 = 0.0f;
    // Arc: its counter-clockwise angle from f_pt2 to f_pt3 in radians, (0, 2 pi], as its angles
    // give it (a whole turn has ends that coincide); 0 when its points alone give it.
    float f_sweep = 0.0f;
    // A circle, an arc or an ellipse read from a file keeps the numbers the file gave it, which
    // its points hold only to within their rounding: written back, it is written as it was read,
    // and a second write equals the first. f_luCentre: a circle's or arc's centre in its object
    // frame; f_luValeurs: its radius and its start and end angles in degrees, or an ellipse's
    // major axis from its centre. Nothing is kept (f_lu false) for an entity made otherwise.
    bool f_lu = false;
    t_vect3 f_luCentre{};
    t_vect3 f_luValeurs{};
    std::unique_ptr<t_instanceBloc> f_instanceBloc;
    // Kept so that a reference to a block defined later in a file can be resolved.
    std::string f_instanceBlocName;
    bool f_visible = true;
};

// A block definition owning its entities.
class t_blocDxf2005 {
public:
    // Nil out of range.
    t_elementDxf2005* get_elementDxf2005(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_elementDxf2005> p_element);
    // Ignored out of range.
    void supprimer(int32_t p_indice);
    void vider();
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }

    std::string f_identificateur;
    std::string f_tag;
    std::string f_layer = "0";
    t_vect3 f_BasePoint{};

private:
    std::vector<std::unique_ptr<t_elementDxf2005>> f_elements;
};

// An ordered list of placements that owns them.
class t_listeInstanceBloc {
public:
    // Nil out of range.
    t_instanceBloc* get_instanceBloc(int32_t p_indice) const;
    // Takes ownership; returns the new index.
    int32_t Ajouter(std::unique_ptr<t_instanceBloc> p_instance);
    // Ignored out of range.
    void supprimer(int32_t p_indice);
    void vider();
    int32_t GetCount() const { return static_cast<int32_t>(f_instances.size()); }
    // The first instance whose block is named p_nom, both trimmed and compared without regard
    // to case; nil when none.
    t_instanceBloc* FindInstanceBloc(const std::string& p_nom) const;
    // That instance's block, or nil.
    t_blocDxf2005* FindBloc(const std::string& p_nom) const;

private:
    std::vector<std::unique_ptr<t_instanceBloc>> f_instances;
};

// The polyline of a circle, an arc or an ellipse, one point per degree; nil for another kind and
// for a circle or an arc of no radius, which draws nothing.
std::unique_ptr<t_polygone_3d> CurvePolyline(const t_elementDxf2005& p_element);

// The DXF arbitrary axis algorithm: the X and Y axes of the object coordinate system of normal N.
void ArbitraryAxisFrame(t_vect3 p_normale, t_vect3& pv_axeX, t_vect3& pv_axeY);

// The colour of DXF colour number p_index: visible is p_index >= 0, the absolute value being then
// decoded; 256 means by layer (black); 0 and numbers above 256 give black.
void DXFColorIndexToRGB(int32_t p_index, t_coulRGB& pv_color, bool& pv_byLayer, bool& pv_visible);

} // namespace tv
