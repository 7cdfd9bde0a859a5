// Writing a drawing as a DXF text file: a header with the extents, fixed tables, optionally the
// block definitions with their placements, and the entities.
#include "curves/dxf2005_export.h"
#include "curves/dxf_colours.h"
#include "curves/dxf_names.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf2005_placement.h"
#include "foundation/units.h"
#include "foundation/vect_value.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tv {

namespace {

// A mesh of more faces or vertices than this is written as one 3DFACE per face.
constexpr int32_t kMaxPolyfaceCount = 32765;

void add_lines(TStringList& p_liste, std::initializer_list<const char*> p_lignes) {
    for (const char* ligne : p_lignes)
        p_liste.Add(ligne);
}

std::string nombre(double p_valeur, int32_t p_precision, bool p_force) {
    std::string texte = format_number(p_precision, p_force, 4, p_valeur, 0, 0, false, false);
    // Fewer decimals past a magnitude can round a value back below it (10.0004 written 10.000),
    // which, read again, is written with more: written as the single-precision number a reader
    // makes of it, the value reads back to the same text.
    for (int passe = 0; passe < 3 && !p_force; ++passe) {
        double lu = 0;
        if (read_decimal_text(texte, lu) != 0)
            break;
        // The value it was written from reads back: its text is the same again.
        if (passe == 0 && double(static_cast<float>(lu)) == p_valeur)
            break;
        std::string encore = format_number(p_precision, false, 4, static_cast<float>(lu), 0, 0, false, false);
        if (encore == texte)
            break;
        texte = std::move(encore);
    }
    return texte;
}

// The single-precision number a reader makes of a value as it is written.
float relu(double p_valeur, int32_t p_precision, bool p_force) {
    float lu = 0;
    DXFTextToSingle(nombre(p_valeur, p_precision, p_force), lu);
    return lu;
}

t_vect3 relu(t_vect3 p_point, int32_t p_precision, bool p_force) {
    return {relu(p_point[0], p_precision, p_force), relu(p_point[1], p_precision, p_force),
            relu(p_point[2], p_precision, p_force)};
}

// A value written as a number reads back: one that is none ("NAN", "INF") would make a reader drop
// the record, so that what holds it is not written.
bool fini(double p_valeur) {
    return std::isfinite(p_valeur);
}

bool fini(t_vect3 p_point) {
    return fini(p_point[0]) && fini(p_point[1]) && fini(p_point[2]);
}

// A text written as a value line: a control character would end the line or start a group of its
// own, so each one becomes a blank; a character the file's code page lacks is written as \U+XXXX,
// as CAD programs write it, and so is a backslash that starts such an escape, which a reader
// would otherwise take for one.
std::string valeur_texte(const std::string& p_texte) {
    std::string texte;
    texte.reserve(p_texte.size());
    for (size_t i = 0; i < p_texte.size();) {
        const char32_t c = utf8_next(p_texte, i);
        uint8_t octet = 0;
        if (c < 0x20 || c == 0x7F) {
            texte += ' ';
        } else if (c == '\\' && p_texte.compare(i, 2, "U+") == 0) {
            texte += "\\U+005C";
        } else if (unicode_to_cp1252(c, octet)) {
            utf8_append(texte, c);
        } else if (c <= 0xFFFF) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            texte += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4)
                texte += kHex[(c >> shift) & 0xF];
        } else {
            texte += '?';
        }
    }
    return texte;
}

std::string layer_name(const DxfFileNames* p_names, const std::string& p_layer) {
    return p_names != nullptr ? p_names->Layer(p_layer) : LegalDxfName(p_layer);
}

void add_point(TStringList& p_liste, const char* p_x, const char* p_y, const char* p_z, t_vect3 p_point,
               int32_t p_precision, bool p_force) {
    p_liste.Add(p_x);
    p_liste.Add(nombre(p_point[0], p_precision, p_force));
    p_liste.Add(p_y);
    p_liste.Add(nombre(p_point[1], p_precision, p_force));
    p_liste.Add(p_z);
    p_liste.Add(nombre(p_point[2], p_precision, p_force));
}

// "  0", the entity name, its layer and its colour number.
void add_entete(TStringList& p_liste, const char* p_nom, const t_elementDxf2005& p_element,
                const DxfFileNames* p_names) {
    p_liste.Add("  0");
    p_liste.Add(p_nom);
    p_liste.Add("  8");
    p_liste.Add(layer_name(p_names, p_element.f_layer));
    p_liste.Add(" 62");
    p_liste.Add(std::to_string(RGBToDXFColorIndex(false, p_element.f_color)));
}

// The object coordinate frame of a normal, as the readers rebuild it; +Z for a normal of no length.
struct OcsAxes {
    t_vect3 ax{1, 0, 0};
    t_vect3 ay{0, 1, 0};
    t_vect3 n{0, 0, 1};
    bool plain = true;

    explicit OcsAxes(t_vect3 p_normale) {
        const double longueur =
            std::sqrt(double(p_normale[0]) * p_normale[0] + double(p_normale[1]) * p_normale[1] +
                      double(p_normale[2]) * p_normale[2]);
        if (!(longueur > 0) || !std::isfinite(longueur))
            return;
        for (size_t k = 0; k < 3; ++k)
            n[k] = static_cast<float>(p_normale[k] / longueur);
        plain = n[0] == 0 && n[1] == 0 && n[2] > 0;
        if (!plain)
            ArbitraryAxisFrame(n, ax, ay);
    }
    // A world point in the frame's coordinates; the frame is orthonormal, so its transpose.
    t_vect3 operator()(t_vect3 p) const {
        const auto dot = [&p](t_vect3 a) { return a[0] * p[0] + a[1] * p[1] + a[2] * p[2]; };
        return {dot(ax), dot(ay), dot(n)};
    }
};

// The normal as it was read, when it was: normalised again, it would change in its last digits.
void add_normale(TStringList& p_liste, const OcsAxes& p_axes, const t_elementDxf2005& p_element,
                 int32_t p_precision, bool p_force) {
    if (!p_axes.plain)
        add_point(p_liste, "210", "220", "230", p_element.f_lu ? p_element.f_pt4 : p_axes.n, p_precision,
                  p_force);
}

void add_nombre(TStringList& p_liste, const char* p_code, double p_valeur, int32_t p_precision,
                bool p_force) {
    p_liste.Add(p_code);
    p_liste.Add(nombre(p_valeur, p_precision, p_force));
}

double distance(t_vect3 a, t_vect3 b) {
    return std::sqrt(double(b[0] - a[0]) * (b[0] - a[0]) + double(b[1] - a[1]) * (b[1] - a[1]) +
                     double(b[2] - a[2]) * (b[2] - a[2]));
}

// The angle in degrees, in the object frame, of a point of a circle about its centre.
double angle_ocs(const OcsAxes& p_axes, t_vect3 p_centre, t_vect3 p_point) {
    const t_vect3 c = p_axes(p_centre);
    const t_vect3 q = p_axes(p_point);
    return std::atan2(double(q[1]) - c[1], double(q[0]) - c[0]) * 180.0 / 3.14159265358979323846;
}

void write_circle_or_arc(TStringList& p_liste, const t_elementDxf2005& p_element, int32_t p_precision,
                         bool p_force, const DxfFileNames* p_names) {
    const bool arc = p_element.f_fonction == t_fonction2005::F_ARC2005;
    const OcsAxes axes(p_element.f_pt4);
    t_vect3 centre = p_element.f_luCentre;
    double rayon = p_element.f_luValeurs[0];
    double debut = p_element.f_luValeurs[1];
    double fin = p_element.f_luValeurs[2];
    if (!p_element.f_lu) {
        // Numbers worked out from its points are written as the single-precision numbers a reader
        // makes of them, so that what is read back is written the same.
        centre = axes(p_element.f_pt1);
        rayon = static_cast<float>(distance(p_element.f_pt1, p_element.f_pt2));
        if (arc) {
            debut = static_cast<float>(angle_ocs(axes, p_element.f_pt1, p_element.f_pt2));
            // The angle it was read with, where its ends cannot tell it (a whole turn, a tiny arc).
            fin = static_cast<float>(p_element.f_sweep > 0
                                         ? debut + double(p_element.f_sweep) * 180.0 / 3.14159265358979323846
                                         : angle_ocs(axes, p_element.f_pt1, p_element.f_pt3));
        }
    }
    // A centre, radius or angle that is no number: the curve is not written (a normal that is none
    // gives the plain axes).
    if (!fini(centre) || !fini(rayon) || (arc && (!fini(debut) || !fini(fin))))
        return;
    add_entete(p_liste, arc ? "ARC" : "CIRCLE", p_element, p_names);
    add_point(p_liste, " 10", " 20", " 30", centre, p_precision, p_force);
    add_nombre(p_liste, " 40", rayon, p_precision, p_force);
    add_normale(p_liste, axes, p_element, p_precision, p_force);
    if (arc) {
        add_nombre(p_liste, " 50", debut, p_precision, p_force);
        add_nombre(p_liste, " 51", fin, p_precision, p_force);
    }
}

void write_ellipse(TStringList& p_liste, const t_elementDxf2005& p_element, int32_t p_precision, bool p_force,
                   const DxfFileNames* p_names) {
    const OcsAxes axes(p_element.f_pt4);
    const t_vect3 axe =
        p_element.f_lu ? p_element.f_luValeurs : point3d_sub(p_element.f_pt2, p_element.f_pt1);
    if (!fini(p_element.f_pt1) || !fini(axe) || !fini(p_element.f_param1) || !fini(p_element.f_param2) ||
        !fini(p_element.f_param3))
        return;
    add_entete(p_liste, "ELLIPSE", p_element, p_names);
    add_point(p_liste, " 10", " 20", " 30", p_element.f_pt1, p_precision, p_force);
    add_point(p_liste, " 11", " 21", " 31", axe, p_precision, p_force);
    add_normale(p_liste, axes, p_element, p_precision, p_force);
    add_nombre(p_liste, " 40", p_element.f_param1, p_precision, p_force);
    add_nombre(p_liste, " 41", p_element.f_param2, p_precision, p_force);
    add_nombre(p_liste, " 42", p_element.f_param3, p_precision, p_force);
}

// An INSERT of a placement: the block's name, its layer, the insertion point, the scale when it is
// not 1, the rotation and the extrusion when it was given. A number that is none is written as
// the value a reader keeps in its place, its default.
void write_insert(TStringList& p_liste, const t_instanceBloc& p_instance, const std::string& p_nomBloc,
                  const std::string& p_layer) {
    const auto ou = [](t_vect3 p_point, float p_defaut) {
        for (float& c : p_point)
            c = fini(c) ? c : p_defaut;
        return p_point;
    };
    add_lines(p_liste, {"  0", "INSERT", "  2"});
    p_liste.Add(p_nomBloc);
    p_liste.Add("  8");
    p_liste.Add(p_layer);
    add_point(p_liste, " 10", " 20", " 30", ou(p_instance.f_translation, 0), 10, true);
    const t_vect3 s = ou(p_instance.f_echelle, 1);
    if (s[0] != 1 || s[1] != 1 || s[2] != 1)
        add_point(p_liste, " 41", " 42", " 43", s, 10, true);
    add_nombre(p_liste, " 50", fini(p_instance.f_rotation) ? p_instance.f_rotation : 0.0f, 10, true);
    if (p_instance.f_instanceExtrusionDirDefined && fini(p_instance.f_instanceExtrusionDir))
        add_point(p_liste, "210", "220", "230", p_instance.f_instanceExtrusionDir, 10, true);
}

bool corner_in(int32_t p_id, int32_t p_count) {
    return p_id >= 0 && p_id < p_count;
}

void write_3dfaces(TStringList& p_liste, const t_elementDxf2005& p_element, int32_t p_precision, bool p_force,
                   const DxfFileNames* p_names) {
    const t_liste_vect3& points = *p_element.f_listePoint;
    const std::string layer = layer_name(p_names, p_element.f_layer);
    const std::string colour = std::to_string(RGBToDXFColorIndex(false, p_element.f_color));
    static constexpr const char* kCodes[4][3] = {
        {" 10", " 20", " 30"}, {" 11", " 21", " 31"}, {" 12", " 22", " 32"}, {" 13", " 23", " 33"}};
    for (int32_t f = 0; f < p_element.f_listeFacette->GetCount(); ++f) {
        t_facette fa;
        p_element.f_listeFacette->get_element(f, fa);
        for (const char* ligne : {"  0", "3DFACE", "  8"})
            p_liste.Add(ligne);
        p_liste.Add(layer);
        p_liste.Add("100");
        p_liste.Add("AcDbFace");
        p_liste.Add(" 62");
        p_liste.Add(colour);
        const int32_t coins[4] = {fa.id1, fa.id2, fa.id3, fa.id4 >= 0 ? fa.id4 : fa.id1};
        for (size_t k = 0; k < 4; ++k)
            if (corner_in(coins[k], points.GetCount()))
                add_point(p_liste, kCodes[k][0], kCodes[k][1], kCodes[k][2], points.Items(coins[k]),
                          p_precision, p_force);
    }
}

void write_polyline(TStringList& p_liste, const t_elementDxf2005& p_element, int32_t p_precision,
                    bool p_force, const DxfFileNames* p_names) {
    static const t_liste_vect3 kAucunPoint;
    const t_liste_vect3& points = p_element.f_listePoint != nullptr ? *p_element.f_listePoint : kAucunPoint;
    const bool maillage = p_element.f_listeFacette != nullptr && p_element.f_listeFacette->GetCount() > 0;
    // A mesh's faces number its vertices: one that is no number takes the mesh with it.
    if (maillage && !std::ranges::all_of(points.Elements(), [](t_vect3 p) { return fini(p); }))
        return;
    if (maillage &&
        (p_element.f_listeFacette->GetCount() > kMaxPolyfaceCount || points.GetCount() > kMaxPolyfaceCount)) {
        write_3dfaces(p_liste, p_element, p_precision, p_force, p_names);
        return;
    }
    const std::string layer = layer_name(p_names, p_element.f_layer);
    const std::string colour = std::to_string(RGBToDXFColorIndex(false, p_element.f_color));
    p_liste.Add("  0");
    p_liste.Add("POLYLINE");
    p_liste.Add("  8");
    p_liste.Add(layer);
    add_lines(p_liste, {"100", maillage ? "AcDbPolyFaceMesh" : "AcDb3dPolyline", " 62"});
    p_liste.Add(colour);
    add_lines(p_liste, {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0"});
    if (maillage) {
        add_lines(p_liste, {" 70", " 64", " 71"});
        p_liste.Add(std::to_string(points.GetCount()));
        p_liste.Add(" 72");
        p_liste.Add(std::to_string(p_element.f_listeFacette->GetCount()));
    } else {
        add_lines(p_liste, {" 70", "  8"});
    }
    for (const t_vect3& point : points.Elements()) {
        // A line's vertex that is no number is left out: the others still draw it.
        if (!fini(point))
            continue;
        add_lines(p_liste, {"  0", "VERTEX", "  8"});
        p_liste.Add(layer);
        if (maillage)
            add_lines(p_liste, {"100", "AcDbPolyFaceMeshVertex", " 70", "192"});
        else
            add_lines(p_liste, {"100", "AcDb3dPolylineVertex"});
        add_point(p_liste, " 10", " 20", " 30", point, p_precision, p_force);
    }
    if (maillage) {
        static constexpr const char* kCoins[4] = {" 71", " 72", " 73", " 74"};
        for (int32_t f = 0; f < p_element.f_listeFacette->GetCount(); ++f) {
            t_facette fa;
            p_element.f_listeFacette->get_element(f, fa);
            add_lines(p_liste, {"  0", "VERTEX", "  8"});
            p_liste.Add(layer);
            add_lines(p_liste, {"100", "AcDbFaceRecord", " 70", "128", " 62"});
            p_liste.Add(colour);
            const int32_t coins[4] = {fa.id1, fa.id2, fa.id3, fa.id4};
            for (size_t k = 0; k < 4; ++k)
                if (coins[k] >= 0) {
                    p_liste.Add(kCoins[k]);
                    p_liste.Add(std::to_string(static_cast<int64_t>(coins[k]) + 1));
                }
            add_lines(p_liste, {" 10", "0", " 20", "0", " 30", "0"});
        }
    }
    add_lines(p_liste, {"  0", "SEQEND"});
}

// The version and code page come first, so that readers decode the texts as they are written: the
// file is laid out as version AC1009 files are, in Windows-1252.
void write_header(TStringList& p_liste, t_vect3 p_min, t_vect3 p_max, int32_t p_precision, bool p_force) {
    add_lines(p_liste, {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9",
                        "$DWGCODEPAGE", "  3", "ANSI_1252", "  9", "$EXTMIN"});
    add_point(p_liste, " 10", " 20", " 30", p_min, p_precision, p_force);
    add_lines(p_liste, {"  9", "$EXTMAX"});
    add_point(p_liste, " 10", " 20", " 30", p_max, p_precision, p_force);
    add_lines(p_liste, {"  0", "ENDSEC"});
}

// The name of the fixed space block that a block of the drawing is, read from a file that had it
// ($MODEL_SPACE or $PAPER_SPACE, *Model_Space or *Paper_Space in later versions); empty for a
// block of its own.
std::string SpaceBlockName(const t_blocDxf2005& p_bloc) {
    const std::string nom = ascii_upper(trim_text(p_bloc.f_identificateur));
    if (nom == "$MODEL_SPACE" || nom == "*MODEL_SPACE")
        return "$MODEL_SPACE";
    if (nom == "$PAPER_SPACE" || nom.starts_with("*PAPER_SPACE"))
        return "$PAPER_SPACE";
    return {};
}

// The names of every layer and block the file writes. Names that are legal already keep their
// own; the others take their legal form, made distinct from every other name.
DxfFileNames file_names(const t_fichierDxf2005& p_dessin) {
    std::vector<std::string> layers;
    std::vector<const t_blocDxf2005*> blocs;
    const auto add_bloc = [&](const t_blocDxf2005* p_bloc) {
        if (p_bloc == nullptr)
            return;
        blocs.push_back(p_bloc);
        layers.push_back(p_bloc->f_layer);
        for (int32_t i = 0; i < p_bloc->GetCount(); ++i)
            layers.push_back(p_bloc->get_elementDxf2005(i)->f_layer);
    };
    for (int32_t b = 0; b < p_dessin.f_listeBloc.GetCount(); ++b)
        add_bloc(p_dessin.f_listeBloc.get_instanceBloc(b)->f_bloc.Get());
    for (int32_t i = 0; i < p_dessin.f_listeInstanceBloc.GetCount(); ++i)
        layers.push_back(p_dessin.f_listeInstanceBloc.get_instanceBloc(i)->f_layer);

    DxfFileNames names;
    std::set<std::string> taken;
    names.layers = LegalDistinctDxfNames(layers, taken);

    // The model space is the file's ENTITIES, and the space blocks are the file's own: named
    // as blocks they would come back as blocks of their own, one more with every pass.
    std::set<std::string> blocsPris{"$MODEL_SPACE", "$PAPER_SPACE"};
    for (const t_blocDxf2005* bloc : blocs) {
        if (bloc == p_dessin.ModelSpace())
            continue;
        if (const std::string espace = SpaceBlockName(*bloc); !espace.empty()) {
            names.blocks[bloc] = espace;
            continue;
        }
        std::string nom = LegalDxfName(EscapeDXFName(trim_text(bloc->f_identificateur), true));
        if (trim_text(bloc->f_identificateur).empty())
            nom = "BLOC";
        names.blocks[bloc] = DistinctDxfName(nom, blocsPris);
    }
    return names;
}

// Reads into pv_lu the entities section p_lignes opens and holds, as a reader makes it of them.
void read_entities_back(TStringList& p_lignes, t_fichierDxf2005& pv_lu) {
    add_lines(p_lignes, {"  0", "ENDSEC", "  0", "EOF"});
    // Lines of numbers and layer names in the writer's own text: no bytes to decode.
    std::vector<std::string> texte;
    texte.reserve(static_cast<size_t>(p_lignes.GetCount()));
    for (int32_t i = 0; i < p_lignes.GetCount(); ++i)
        texte.push_back(p_lignes[i]);
    pv_lu.LireDXFLignes(std::move(texte));
}

// The numbers a reader makes of the lines written for a curve, taken into pv_lu; false when the
// curve writes none.
bool curve_read_back(const t_elementDxf2005& p_element, int32_t p_precision, bool p_force,
                     t_elementDxf2005& pv_lu) {
    TStringList lignes;
    add_lines(lignes, {"  0", "SECTION", "  2", "ENTITIES"});
    p_element.SaveToDXFStringList(lignes, p_precision, p_force);
    t_fichierDxf2005 lu;
    read_entities_back(lignes, lu);
    const t_blocDxf2005* modele = lu.ModelSpace();
    if (modele == nullptr || modele->GetCount() != 1 ||
        modele->get_elementDxf2005(0)->f_fonction != p_element.f_fonction)
        return false;
    const t_elementDxf2005& e = *modele->get_elementDxf2005(0);
    pv_lu.f_fonction = e.f_fonction;
    pv_lu.f_pt1 = e.f_pt1;
    pv_lu.f_pt2 = e.f_pt2;
    pv_lu.f_pt3 = e.f_pt3;
    pv_lu.f_pt4 = e.f_pt4;
    pv_lu.f_param1 = e.f_param1;
    pv_lu.f_param2 = e.f_param2;
    pv_lu.f_param3 = e.f_param3;
    pv_lu.f_sweep = e.f_sweep;
    pv_lu.f_lu = e.f_lu;
    pv_lu.f_luCentre = e.f_luCentre;
    pv_lu.f_luValeurs = e.f_luValeurs;
    return true;
}

bool is_curve(const t_elementDxf2005& p_element) {
    return p_element.f_fonction == t_fonction2005::F_CIRCLE2005 ||
           p_element.f_fonction == t_fonction2005::F_ARC2005 ||
           p_element.f_fonction == t_fonction2005::F_ELLIPSE2005;
}

// The points a reader makes of what is written for a polyline: its vertices as they are written,
// those that are no numbers left out (a mesh holding one is not written); a mesh written face by
// face gives the corners of its faces, a corner it lacks at the origin.
bool written_vertices(const t_elementDxf2005& p_element, int32_t p_precision, bool p_force,
                      std::vector<t_vect3>& pv_points) {
    if (p_element.f_listePoint == nullptr)
        return true;
    const t_liste_vect3& points = *p_element.f_listePoint;
    const t_liste_facette* faces = p_element.f_listeFacette.get();
    const bool maillage = faces != nullptr && faces->GetCount() > 0;
    if (maillage && !std::ranges::all_of(points.Elements(), [](t_vect3 p) { return fini(p); }))
        return false;
    if (maillage && (faces->GetCount() > kMaxPolyfaceCount || points.GetCount() > kMaxPolyfaceCount)) {
        for (int32_t f = 0; f < faces->GetCount(); ++f) {
            t_facette fa;
            faces->get_element(f, fa);
            for (const int32_t coin : {fa.id1, fa.id2, fa.id3, fa.id4 >= 0 ? fa.id4 : fa.id1})
                pv_points.push_back(coin >= 0 && coin < points.GetCount()
                                        ? relu(points.Items(coin), p_precision, p_force)
                                        : t_vect3{0, 0, 0});
        }
        return true;
    }
    pv_points.reserve(static_cast<size_t>(points.GetCount()));
    for (const t_vect3& point : points.Elements())
        if (fini(point))
            pv_points.push_back(relu(point, p_precision, p_force));
    return true;
}

// The box of an entity as a reader makes it of what is written: its numbers as they are written,
// a curve's points worked out from those. The header's extents are then those of the drawing read
// back, whose second write equals the first.
bool written_range(const t_elementDxf2005& p_element, int32_t p_precision, bool p_force, t_vect3& pv_min,
                   t_vect3& pv_max) {
    pv_min = {0, 0, 0};
    pv_max = {0, 0, 0};
    t_elementDxf2005 ecrit;
    ecrit.f_fonction = p_element.f_fonction;
    switch (p_element.f_fonction) {
    case t_fonction2005::F_LINE2005:
        if (!fini(p_element.f_pt1) || !fini(p_element.f_pt2))
            return false;
        ecrit.f_pt2 = relu(p_element.f_pt2, p_precision, p_force);
        [[fallthrough]];
    case t_fonction2005::F_POINT2005:
        if (!fini(p_element.f_pt1))
            return false;
        ecrit.f_pt1 = relu(p_element.f_pt1, p_precision, p_force);
        break;
    case t_fonction2005::F_POLYLINE2005:
        ecrit.f_listePoint = std::make_unique<t_liste_vect3>();
        if (!written_vertices(p_element, p_precision, p_force, *ecrit.f_listePoint->Edit()))
            return false;
        break;
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005:
        if (!curve_read_back(p_element, p_precision, p_force, ecrit))
            return false;
        break;
    case t_fonction2005::F_TEXT2005:
    case t_fonction2005::F_INSTANCEBLOC2005:
        return false;
    }
    return ecrit.GetRange(pv_min, pv_max);
}

// The extents of what is written of the entities: p_relus hold what a reader makes of them
// already. The curves are written one after another and read back at once, each then as a
// reader makes it of its own lines.
void written_extents(const std::vector<const t_elementDxf2005*>& p_elements,
                     const std::set<const t_elementDxf2005*>& p_relus, int32_t p_precision, bool p_force,
                     t_vect3& pv_min, t_vect3& pv_max) {
    pv_min = {0, 0, 0};
    pv_max = {0, 0, 0};
    bool any = false;
    TStringList lignes;
    add_lines(lignes, {"  0", "SECTION", "  2", "ENTITIES"});
    std::vector<const t_elementDxf2005*> courbes;
    for (const t_elementDxf2005* element : p_elements) {
        t_vect3 a{};
        t_vect3 b{};
        if (p_relus.contains(element)) {
            if (element->GetRange(a, b))
                widen_range(any, pv_min, pv_max, a, b);
        } else if (is_curve(*element)) {
            const int32_t avant = lignes.GetCount();
            element->SaveToDXFStringList(lignes, p_precision, p_force);
            if (lignes.GetCount() > avant)
                courbes.push_back(element);
        } else if (written_range(*element, p_precision, p_force, a, b)) {
            widen_range(any, pv_min, pv_max, a, b);
        }
    }
    if (courbes.empty())
        return;
    t_fichierDxf2005 lu;
    read_entities_back(lignes, lu);
    const t_blocDxf2005* modele = lu.ModelSpace();
    const bool ensemble = modele != nullptr && modele->GetCount() == static_cast<int32_t>(courbes.size());
    for (size_t i = 0; i < courbes.size(); ++i) {
        t_vect3 a{};
        t_vect3 b{};
        const t_elementDxf2005* relu =
            ensemble ? modele->get_elementDxf2005(static_cast<int32_t>(i)) : nullptr;
        // Each alone, should the curves not read back one for one.
        const bool range = relu != nullptr && relu->f_fonction == courbes[i]->f_fonction
                               ? relu->GetRange(a, b)
                               : written_range(*courbes[i], p_precision, p_force, a, b);
        if (range)
            widen_range(any, pv_min, pv_max, a, b);
    }
}

double points_of(const t_elementDxf2005& p_element) {
    if (p_element.f_fonction == t_fonction2005::F_POLYLINE2005)
        return p_element.f_listePoint != nullptr ? p_element.f_listePoint->GetCount() : 0;
    return 1;
}

// At most the lines the flat form makes of an entity placed from a block: its record; a curve's
// twice, as it is written and read back first (its points are then those of the drawing read
// back), and as an ellipse's, which a placement out of proportion makes of a circle or an arc.
// A polyline's vertices take up to 14 lines each, its faces up to 32.
double lines_of(const t_elementDxf2005& p_element) {
    switch (p_element.f_fonction) {
    case t_fonction2005::F_POLYLINE2005:
        return 24 + 14 * points_of(p_element) +
               32 *
                   (p_element.f_listeFacette != nullptr ? double(p_element.f_listeFacette->GetCount()) : 0.0);
    case t_fonction2005::F_POINT2005:
        return 12;
    case t_fonction2005::F_LINE2005:
    case t_fonction2005::F_TEXT2005:
        return 18;
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005:
        return 2 * 30;
    case t_fonction2005::F_INSTANCEBLOC2005:
        return 0;
    }
    return 0;
}

[[noreturn]] void refuse_flat(const std::string& p_why) {
    throw Exception("The drawing cannot be written without its blocks: " + p_why + ".");
}

// What placing a block once brings, its nested placements included: the steps of the walk through
// it and the lines it makes. Counted in doubles, as a runaway nesting goes far past any integer.
struct Weight {
    double steps = 0;
    double lines = 0;
    // It places blocks: placed, it places them inside a placed block.
    bool nests = false;
};

// A drawing without blocks that shows what the drawing shows: the model space's entities, with
// the contents of each block where its placements put them, in the order of the model space
// and then of the top-level placements. Blocks never placed show nowhere; a block placed inside
// itself is not placed again, as the extractions do.
class FlatDrawing final : public DxfPlacementWalk {
public:
    FlatDrawing(const t_fichierDxf2005& p_dessin, int32_t p_precision, bool p_force)
        : DxfPlacementWalk(false, p_dessin.f_budget.steps), f_budget(p_dessin.f_budget),
          f_precision(p_precision), f_force(p_force) {
        // Weighed first, so that a runaway nesting is refused before any of it is placed.
        Weight total;
        const auto add = [&](const t_instanceBloc* p_instance) {
            if (p_instance == nullptr || p_instance->f_bloc.Get() == nullptr ||
                InChain(p_instance->f_bloc.Get()))
                return;
            const Weight w = Weigh(*p_instance->f_bloc);
            total.steps += w.steps;
            total.lines += w.lines;
            total.nests = total.nests || w.nests;
        };
        // The model space is placed as it is; a reference to it inside itself is not expanded.
        const t_blocDxf2005* modele = p_dessin.ModelSpace();
        if (modele != nullptr) {
            f_chain.push_back(modele);
            for (int32_t i = 0; i < modele->GetCount(); ++i)
                add(modele->get_elementDxf2005(i)->f_instanceBloc.get());
            f_chain.pop_back();
        }
        for (int32_t i = 0; i < p_dessin.f_listeInstanceBloc.GetCount(); ++i)
            add(p_dessin.f_listeInstanceBloc.get_instanceBloc(i));
        if (total.steps > static_cast<double>(f_budget.steps))
            refuse_flat(StepsText(total.nests, f_budget.steps));
        CheckLines(total.lines);

        if (modele != nullptr) {
            f_modeleEnCours = true;
            AjouterModele(*p_dessin.f_listeBloc.get_instanceBloc(0));
            f_modeleEnCours = false;
        }
        for (int32_t i = 0; i < p_dessin.f_listeInstanceBloc.GetCount(); ++i)
            AjouterInstance(*p_dessin.f_listeInstanceBloc.get_instanceBloc(i));
        if (LeftTooDeep())
            refuse_flat(TooDeep());
        if (PassedSteps())
            refuse_flat(StepsPassed());
        // A curve placed holds what a reader makes of it already.
        written_extents(elements, f_relus, f_precision, f_force, mini, maxi);
    }

    std::vector<const t_elementDxf2005*> elements;
    t_vect3 mini{};
    t_vect3 maxi{};

private:
    static std::string TooDeep() {
        return "its blocks are nested deeper than " + std::to_string(kDxfMaxNesting) + " levels";
    }

    void CheckLines(double p_lines) const {
        if (p_lines > static_cast<double>(f_budget.flatLines))
            refuse_flat("placed where its blocks place them, its entities would take more than " +
                        DxfCountText(f_budget.flatLines) + " lines");
    }

    bool InChain(const t_blocDxf2005* p_bloc) const {
        return std::find(f_chain.begin(), f_chain.end(), p_bloc) != f_chain.end();
    }

    // Each entity of a placed block is a step of the walk, whatever becomes of it, as the walk
    // counts them.
    Weight Weigh(const t_blocDxf2005& p_bloc) {
        if (const auto known = f_weights.find(&p_bloc); known != f_weights.end())
            return known->second;
        if (static_cast<int32_t>(f_chain.size()) >= kDxfMaxNesting)
            refuse_flat(TooDeep());
        f_chain.push_back(&p_bloc);
        Weight weight;
        weight.steps = p_bloc.GetCount();
        for (int32_t i = 0; i < p_bloc.GetCount(); ++i) {
            const t_elementDxf2005& element = *p_bloc.get_elementDxf2005(i);
            if (element.f_fonction != t_fonction2005::F_INSTANCEBLOC2005) {
                weight.lines += lines_of(element);
                continue;
            }
            const t_blocDxf2005* inner =
                element.f_instanceBloc != nullptr ? element.f_instanceBloc->f_bloc.Get() : nullptr;
            if (inner == nullptr || InChain(inner))
                continue;
            const Weight w = Weigh(*inner);
            weight.steps += w.steps;
            weight.lines += w.lines;
            weight.nests = true;
        }
        f_chain.pop_back();
        f_weights[&p_bloc] = weight;
        return weight;
    }

    // The model space's own entities are written as they stand, the others where they are placed.
    void Visit(const t_elementDxf2005& p_element, const DxfPlacement3d& p_placement) override {
        if (f_modeleEnCours && Depth() == 1) {
            elements.push_back(&p_element);
            return;
        }
        // A block met again inside itself weighs less than it places: counted here too.
        f_placedLines += lines_of(p_element);
        CheckLines(f_placedLines);
        f_owned.push_back(p_placement.Place(p_element));
        if (AsReadBack(*f_owned.back()))
            f_relus.insert(f_owned.back().get());
        elements.push_back(f_owned.back().get());
    }

    // A curve placed takes the numbers its lines give a reader, and the points the reader works
    // out from them: its written numbers are rounded, and the extents worked out from its points
    // are then those of the drawing read back, whose second write equals the first. False when it
    // is no curve or writes none.
    bool AsReadBack(t_elementDxf2005& pv_element) const {
        return is_curve(pv_element) && curve_read_back(pv_element, f_precision, f_force, pv_element);
    }

    DxfBudget f_budget;
    int32_t f_precision;
    bool f_force;
    std::vector<std::unique_ptr<t_elementDxf2005>> f_owned;
    // The curves placed, which hold the numbers a reader makes of them.
    std::set<const t_elementDxf2005*> f_relus;
    // The blocks being weighed.
    std::vector<const t_blocDxf2005*> f_chain;
    std::map<const t_blocDxf2005*, Weight> f_weights;
    double f_placedLines = 0;
    // The model space itself is being walked.
    bool f_modeleEnCours = false;
};

} // namespace

std::string DxfFileNames::Layer(const std::string& p_layer) const {
    const auto it = layers.find(p_layer);
    return it != layers.end() ? it->second : LegalDxfName(p_layer);
}

std::string DxfFileNames::Block(const t_blocDxf2005* p_bloc) const {
    const auto it = blocks.find(p_bloc);
    return it != blocks.end() ? it->second : std::string();
}

void t_elementDxf2005::SaveToDXFStringList(TStringList& p_liste, int32_t p_precision,
                                           bool p_forceDefaultDigits) const {
    SaveToDXFStringList(p_liste, p_precision, p_forceDefaultDigits, nullptr);
}

void t_elementDxf2005::SaveToDXFStringList(TStringList& p_liste, int32_t p_precision,
                                           bool p_forceDefaultDigits, const DxfFileNames* p_names) const {
    switch (f_fonction) {
    case t_fonction2005::F_LINE2005:
        if (!fini(f_pt1) || !fini(f_pt2))
            break;
        add_entete(p_liste, "LINE", *this, p_names);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        add_point(p_liste, " 11", " 21", " 31", f_pt2, p_precision, p_forceDefaultDigits);
        break;
    case t_fonction2005::F_POINT2005:
        if (!fini(f_pt1))
            break;
        add_entete(p_liste, "POINT", *this, p_names);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        break;
    case t_fonction2005::F_TEXT2005:
        if (!fini(f_pt1) || !fini(f_textHeight) || !fini(f_textRot))
            break;
        add_entete(p_liste, "TEXT", *this, p_names);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        p_liste.Add(" 40");
        p_liste.Add(nombre(f_textHeight, p_precision, p_forceDefaultDigits));
        p_liste.Add(" 50");
        p_liste.Add(nombre(f_textRot, p_precision, p_forceDefaultDigits));
        p_liste.Add("  1");
        p_liste.Add(valeur_texte(f_text));
        break;
    case t_fonction2005::F_POLYLINE2005:
        write_polyline(p_liste, *this, p_precision, p_forceDefaultDigits, p_names);
        break;
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
        write_circle_or_arc(p_liste, *this, p_precision, p_forceDefaultDigits, p_names);
        break;
    case t_fonction2005::F_ELLIPSE2005:
        write_ellipse(p_liste, *this, p_precision, p_forceDefaultDigits, p_names);
        break;
    case t_fonction2005::F_INSTANCEBLOC2005:
        // A reference needs its block written in the same file, under the name the file gives it.
        if (f_instanceBloc != nullptr && p_names != nullptr) {
            const std::string nom = p_names->Block(f_instanceBloc->f_bloc.Get());
            if (!nom.empty())
                write_insert(p_liste, *f_instanceBloc, nom, p_names->Layer(f_layer));
        }
        break;
    }
}

std::string EscapeDXFName(const std::string& p_texte, bool p_blanksToUnderscore) {
    std::string texte = p_texte;
    for (char& c : texte) {
        switch (c) {
        case '<':
        case '>':
        case '/':
        case '\\':
        case '"':
        case ':':
        case ';':
        case '?':
        case '*':
        case '|':
        case '=':
        case '\'':
        case '`':
            c = ' ';
            break;
        default:
            break;
        }
        if (p_blanksToUnderscore && c == ' ')
            c = '_';
    }
    return texte;
}

void WriteDXFTablesSection(TStringList& p_liste) {
    add_lines(p_liste, {"  0", "SECTION", "  2", "TABLES"});
    add_lines(p_liste, {"  0", "TABLE", "  2", "VPORT", " 70", "     2", "  0", "ENDTAB"});
    add_lines(p_liste, {"  0", "TABLE",      "  2", "LTYPE",  " 70", "     1",     "  0", "LTYPE",
                        "  2", "CONTINUOUS", " 70", "     0", "  3", "Solid line", " 72", "    65",
                        " 73", "     0",     " 40", "0.0",    "  0", "ENDTAB"});
    add_lines(p_liste, {"  0", "TABLE", "  2", "LAYER", " 70", "     5"});
    static constexpr const char* kLayers[5][2] = {
        {"0", "    12"}, {"1", "    10"}, {"19", "    70"}, {"8", "    50"}, {"11", "    20"}};
    for (const auto& layer : kLayers)
        add_lines(p_liste,
                  {"  0", "LAYER", "  2", layer[0], " 70", "     0", " 62", layer[1], "  6", "CONTINUOUS"});
    add_lines(p_liste, {"  0", "ENDTAB"});
    for (const char* table : {"STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE"}) {
        const bool un = std::string(table) == "STYLE" || std::string(table) == "APPID" ||
                        std::string(table) == "DIMSTYLE";
        add_lines(p_liste, {"  0", "TABLE", "  2", table, " 70", un ? "     1" : "     0", "  0", "ENDTAB"});
    }
    add_lines(p_liste, {"  0", "ENDSEC"});
}

namespace {

// The two space blocks, with what the drawing's blocks of the same names hold.
template <class Contents>
void write_space_blocks(TStringList& p_liste, bool p_withZ, const Contents& p_contents) {
    for (const char* espace : {"$MODEL_SPACE", "$PAPER_SPACE"}) {
        const bool papier = std::string(espace) == "$PAPER_SPACE";
        add_lines(p_liste, {"  0", "BLOCK"});
        if (papier)
            add_lines(p_liste, {" 67", "     1"});
        add_lines(p_liste, {"  8", "0", "  2", espace, " 70", "     0", " 10", "0.0", " 20", "0.0"});
        if (p_withZ)
            add_lines(p_liste, {" 30", "0.0"});
        add_lines(p_liste, {"  3", espace, "  1", ""});
        p_contents(espace);
        add_lines(p_liste, {"  0", "ENDBLK", "  5", papier ? "1C" : "20"});
        if (papier)
            add_lines(p_liste, {" 67", "     1"});
        add_lines(p_liste, {"  8", "0"});
    }
}

} // namespace

void WriteDXFSpaceBlocks(TStringList& p_liste, bool p_withZ) {
    write_space_blocks(p_liste, p_withZ, [](const char*) {});
}

void t_fichierDxf2005::SaveToDXFStringList(TStringList& p_liste, bool p_useInstancesBlocs,
                                           bool p_forceDefaultDigits, int32_t p_precision) const {
    const DxfFileNames noms = file_names(*this);
    if (!p_useInstancesBlocs) {
        const FlatDrawing plat(*this, p_precision, p_forceDefaultDigits);
        // A placed drawing holds tens of thousands of entities: room for their lines at once.
        double lignes = 200;
        for (const t_elementDxf2005* element : plat.elements)
            lignes +=
                20 + 12 * (element->f_fonction == t_fonction2005::F_POLYLINE2005 ? points_of(*element) : 0);
        p_liste.SetCapacity(p_liste.GetCount() + static_cast<int>(std::min(lignes, 3e7)));
        write_header(p_liste, plat.mini, plat.maxi, p_precision, p_forceDefaultDigits);
        WriteDXFTablesSection(p_liste);
        add_lines(p_liste, {"  0", "SECTION", "  2", "ENTITIES"});
        for (const t_elementDxf2005* element : plat.elements)
            element->SaveToDXFStringList(p_liste, p_precision, p_forceDefaultDigits, &noms);
        p_liste.Add("  0");
    } else {
        // Over every block, as GetRange, from what is written of each entity: 6 decimals.
        std::vector<const t_elementDxf2005*> entites;
        for (int32_t b = 0; b < f_listeBloc.GetCount(); ++b)
            if (const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc.Get(); bloc != nullptr)
                for (int32_t i = 0; i < bloc->GetCount(); ++i)
                    entites.push_back(bloc->get_elementDxf2005(i));
        t_vect3 mini{};
        t_vect3 maxi{};
        written_extents(entites, {}, 6, true, mini, maxi);
        write_header(p_liste, mini, maxi, p_precision, p_forceDefaultDigits);
        WriteDXFTablesSection(p_liste);
        add_lines(p_liste, {"  0", "SECTION", "  2", "BLOCKS"});
        const auto ecrire_entites = [&](const t_blocDxf2005& p_bloc) {
            for (int32_t i = 0; i < p_bloc.GetCount(); ++i)
                p_bloc.get_elementDxf2005(i)->SaveToDXFStringList(p_liste, 6, true, &noms);
        };
        write_space_blocks(p_liste, true, [&](const std::string& p_espace) {
            for (int32_t b = 1; b < f_listeBloc.GetCount(); ++b) {
                const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc.Get();
                if (bloc != nullptr && SpaceBlockName(*bloc) == p_espace)
                    ecrire_entites(*bloc);
            }
        });
        // The model space's entities are the file's own entities.
        for (int32_t b = 1; b < f_listeBloc.GetCount(); ++b) {
            const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc.Get();
            if (bloc == nullptr || bloc == ModelSpace() || !SpaceBlockName(*bloc).empty())
                continue;
            const std::string nom = noms.Block(bloc);
            const std::string layer = noms.Layer(bloc->f_layer);
            add_lines(p_liste, {"  0", "BLOCK", "  8"});
            p_liste.Add(layer);
            p_liste.Add("  2");
            p_liste.Add(nom);
            add_lines(p_liste, {" 70", "0", " 10", "0.0000000000", " 20", "0.0000000000", " 30",
                                "0.0000000000", "  3"});
            p_liste.Add(nom);
            ecrire_entites(*bloc);
            add_lines(p_liste, {"  0", "ENDBLK", "  8"});
            p_liste.Add(layer);
        }
        add_lines(p_liste, {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
        // The model's block references come back as the drawing's placements, which follow its
        // other entities: they are written after those, as placements are, so that a drawing
        // read back is written the same.
        if (const t_blocDxf2005* modele = ModelSpace(); modele != nullptr)
            for (const bool references : {false, true})
                for (int32_t i = 0; i < modele->GetCount(); ++i) {
                    const t_elementDxf2005& element = *modele->get_elementDxf2005(i);
                    if ((element.f_fonction == t_fonction2005::F_INSTANCEBLOC2005) == references)
                        element.SaveToDXFStringList(p_liste, 6, true, &noms);
                }
        for (int32_t i = 0; i < f_listeInstanceBloc.GetCount(); ++i) {
            const t_instanceBloc& instance = *f_listeInstanceBloc.get_instanceBloc(i);
            // A placement whose block was never found has nothing to name.
            if (instance.f_bloc.Get() == nullptr || noms.Block(instance.f_bloc.Get()).empty())
                continue;
            // On its own layer, which decides whether it shows, as a block reference is written.
            write_insert(p_liste, instance, noms.Block(instance.f_bloc.Get()), noms.Layer(instance.f_layer));
        }
        p_liste.Add("  0");
    }
    add_lines(p_liste, {"ENDSEC", "  0", "EOF"});
}

void t_fichierDxf2005::SaveToDXFFile(const std::string& p_fileName, bool p_useInstancesBlocs,
                                     bool p_forceDefaultDigits, int32_t p_precision) const {
    TStringList lignes;
    SaveToDXFStringList(lignes, p_useInstancesBlocs, p_forceDefaultDigits, p_precision);
    lignes.SetEncoding(TextEncoding::Ansi);
    lignes.SaveToFile(p_fileName);
}

void register_dxf2005_writer() {
    SetDxf2005PolylineWriter([](const std::string& p_fileName,
                                const std::vector<Dxf2005Polyline>& p_polylines, int32_t p_precision) {
        t_fichierDxf2005 dessin;
        t_blocDxf2005& modele = *dessin.ModelSpace();
        for (const Dxf2005Polyline& polyline : p_polylines) {
            auto element = std::make_unique<t_elementDxf2005>();
            element->f_fonction = t_fonction2005::F_POLYLINE2005;
            element->f_layer = polyline.layer;
            element->f_listePoint = std::make_unique<t_liste_vect3>();
            if (polyline.points != nullptr)
                *element->f_listePoint->Edit() = polyline.points->Elements();
            modele.ajouter(std::move(element));
        }
        dessin.SaveToDXFFile(p_fileName, false, true, p_precision);
    });
}

} // namespace tv
