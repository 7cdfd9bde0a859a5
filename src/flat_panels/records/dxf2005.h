// The in-memory DXF drawing the exports fill: entities (lines, points, polylines and meshes with
// their faces) gathered into blocks.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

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

// One entity of a drawing.
class t_elementDxf2005 {
public:
    // Polylines only: removes every vertex that repeats an earlier one (each coordinate within
    // 0.00001 and the squared distance below 1e-20), renumbers the faces, and drops the
    // triangles that no longer have three different corners.
    void supprimerDoublons();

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

} // namespace tv
