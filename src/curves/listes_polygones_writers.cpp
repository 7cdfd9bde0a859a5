// DXF and Tecplot text files written from polygon lists.
//
// Every writer builds the whole text first and saves it in one piece (CR LF line ends, the
// Windows-1252 code page that CAD programs expect of these files) through a temporary file, so a
// failed write leaves no half-written drawing behind. Numbers are written without regard to the
// user's locale.
#include "curves/dxf2005_export.h"
#include "curves/dxf_colours.h"
#include "curves/dxf_names.h"
#include "curves/listes_polygones.h"

#include "foundation/units.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace tv {

namespace {

constexpr int32_t kDxfCoordinateWidth = 10;
// The way the 2D writer's z value 0 has always been written: general real text right-aligned in
// 23 characters with fifteen significant digits and a four-digit exponent.
constexpr const char* kDxfZeroZ = " 0.00000000000000E+0000";

int32_t clamp_precision(int32_t p_precision) {
    return std::clamp(p_precision, 0, 15);
}

// Line p_index of an optional string list, or nullptr when there is no such line.
const std::string* optional_line(const TStringList* p_list, int32_t p_index) {
    if (p_list == nullptr || p_index >= p_list->GetCount())
        return nullptr;
    return &p_list->GetStrings(p_index);
}

class LineWriter {
public:
    explicit LineWriter(int32_t p_precision) : f_precision(clamp_precision(p_precision)) {}

    void Add(std::initializer_list<std::string_view> p_lines) {
        for (std::string_view line : p_lines)
            f_lines.Add(std::string(line));
    }
    // A DXF group: the code line as written, then its value.
    void Group(std::string_view p_code, std::string_view p_value) { Add({p_code, p_value}); }
    void Coordinate(std::string_view p_code, float p_value) {
        Group(p_code, format_fixed_width(p_value, f_precision, kDxfCoordinateWidth));
    }
    int32_t GetPrecision() const { return f_precision; }
    void Save(const std::string& p_fileName) const { f_lines.SaveToFile(p_fileName); }

private:
    TStringList f_lines;
    int32_t f_precision;
};

void write_empty_header(LineWriter& out) {
    out.Add({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC"});
}

void write_entities_start(LineWriter& out) {
    out.Add({"  0", "SECTION", "  2", "ENTITIES"});
}

void write_end(LineWriter& out) {
    out.Add({"  0", "ENDSEC", "  0", "EOF"});
}

// The fixed groups after a POLYLINE's layer (and colour): vertices follow, the polyline's own
// position is the origin, then its flags.
void write_polyline_frame(LineWriter& out, std::string_view p_flags) {
    out.Add({" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", p_flags});
}

// The entities of the 3D writer, one per polyline.
void write_3d_entities(LineWriter& out, const t_liste_polygone_3d& p_list, const std::string& p_layerName,
                       bool p_addLayerIndex, const TStringList* p_listeLayers,
                       const t_liste_CoulRGB* p_listeColors) {
    std::vector<std::string> layers;
    for (int32_t i = 0; i < p_list.GetCount(); ++i) {
        if (const std::string* line = optional_line(p_listeLayers, i))
            layers.push_back(*line);
        else
            layers.push_back(p_addLayerIndex ? p_layerName + std::to_string(i) : p_layerName);
    }
    // CAD programs refuse the whole file for one name they do not take.
    std::set<std::string> taken;
    const std::map<std::string, std::string> legal = LegalDistinctDxfNames(layers, taken);
    for (int32_t i = 0; i < p_list.GetCount(); ++i) {
        const std::string& layer = legal.at(layers[static_cast<size_t>(i)]);
        std::string colour;
        if (p_listeColors != nullptr && i < p_listeColors->GetCount())
            colour = std::to_string(RGBToDXFColorIndex(false, p_listeColors->GET_valeur(i)));
        const auto entity = [&](std::string_view p_kind) {
            out.Group("  0", p_kind);
            out.Group("  8", layer);
            if (!colour.empty())
                out.Group(" 62", colour);
        };
        const auto coordinates = [&](t_vect3 p) {
            out.Coordinate(" 10", p[0]);
            out.Coordinate(" 20", p[1]);
            out.Coordinate(" 30", p[2]);
        };
        const t_polygone_3d* poly = p_list.get_element(i);
        const int32_t n = poly != nullptr ? poly->GetCount() : 0;
        if (n == 1) {
            entity("POINT");
            coordinates(poly->get_element(0));
            continue;
        }
        entity("POLYLINE");
        out.Group("100", "AcDb3dPolyline");
        write_polyline_frame(out, "     8");
        for (int32_t k = 0; k < n; ++k) {
            entity("VERTEX");
            out.Group("100", "AcDb3dPolylineVertex");
            coordinates(poly->get_element(k));
            out.Group(" 70", "    32");
        }
        out.Group("  0", "SEQEND");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2D lists
// ---------------------------------------------------------------------------------------------

void t_liste_polygone_2d::EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_precision,
                                               const TStringList* p_listePolyIdentSuffix) const {
    LineWriter out(p_precision);
    write_empty_header(out);
    write_entities_start(out);
    for (int32_t i = 0; i < GetCount(); ++i) {
        std::string layer = "test" + std::to_string(i);
        if (const std::string* suffix = optional_line(p_listePolyIdentSuffix, i))
            layer += *suffix;
        out.Add({"  0", "POLYLINE", "  8", layer});
        write_polyline_frame(out, "     0");
        const t_polygone_2d* poly = get_element(i);
        const int32_t n = poly != nullptr ? poly->GetCount() : 0;
        for (int32_t k = 0; k < n; ++k) {
            const t_vect2 p = poly->get_element(k);
            // Vertices sit on the plain layer "test", whatever their polyline's layer.
            out.Add({"  0", "VERTEX", "  8", "test"});
            out.Coordinate(" 10", p[0]);
            out.Coordinate(" 20", p[1]);
            out.Group(" 30", kDxfZeroZ);
        }
        out.Group("  0", "SEQEND");
    }
    write_end(out);
    out.Save(p_nomFichier);
}

void t_liste_polygone_2d::EcrireListeTrianglesDansFichierTecplot(const std::string& p_nomFichier,
                                                                 int32_t p_precision,
                                                                 const t_liste_vect7* p_listeParam,
                                                                 const TStringList* p_listeParamNames) const {
    LineWriter out(p_precision);
    const auto number = [&](float p_value) { return format_fixed_width(p_value, out.GetPrecision(), 0); };
    out.Add({"TITLE = \"Multi-poly export\""});
    std::string variables = "VARIABLES = \"X\", \"Y\", \"Z\"";
    if (p_listeParam != nullptr) {
        for (int32_t i = 0; i < 7; ++i) {
            const std::string* name = optional_line(p_listeParamNames, i);
            variables += ", \"" + (name != nullptr ? *name : "Param" + std::to_string(i + 1)) + "\"";
        }
    }
    out.Add({variables});
    // A short polygon repeats the last point read, and a missing parameter set the last one read,
    // as the triangles of an export always have three nodes of seven values.
    t_vect2 point{};
    t_vect7 params{};
    for (int32_t q = 0; q < GetCount(); ++q) {
        out.Add({"ZONE T=\"poly" + std::to_string(q) + "\", F=FEPOINT, N=3, E=1, ET=TRIANGLE"});
        const t_polygone_2d* poly = get_element(q);
        if (p_listeParam != nullptr && q < p_listeParam->GetCount())
            params = p_listeParam->get_element(q);
        for (int32_t k = 0; k < 3; ++k) {
            if (poly != nullptr && k < poly->GetCount())
                point = poly->get_element(k);
            std::string line = number(point[0]) + " " + number(point[1]) + " " + number(0.0f);
            if (p_listeParam != nullptr)
                for (float value : params)
                    line += " " + number(value);
            out.Add({line});
        }
        out.Add({"   3   2   1"});
    }
    out.Save(p_nomFichier);
}

// ---------------------------------------------------------------------------------------------
// 3D lists
// ---------------------------------------------------------------------------------------------

void t_liste_polygone_3d::EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_useBlock,
                                               const std::string& p_layerName, bool p_addLayerIndex,
                                               const TStringList* p_listeLayers, int32_t p_precision,
                                               const t_liste_CoulRGB* p_listeColors) const {
    LineWriter out(p_precision);
    write_empty_header(out);
    const std::string block = LegalDxfName("polys_" + p_layerName);
    if (p_useBlock) {
        out.Add({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  2", block});
        out.Add({" 10", "0", " 20", "0", " 30", "0", " 70", "0"});
        write_3d_entities(out, *this, p_layerName, p_addLayerIndex, p_listeLayers, p_listeColors);
        out.Add({"  0", "ENDBLK", "  0", "ENDSEC"});
    }
    write_entities_start(out);
    if (p_useBlock)
        out.Add({"  0", "INSERT", "  2", block, " 10", "0", " 20", "0", " 30", "0"});
    else
        write_3d_entities(out, *this, p_layerName, p_addLayerIndex, p_listeLayers, p_listeColors);
    write_end(out);
    out.Save(p_nomFichier);
}

void t_liste_polygone_3d::SaveToDXFFile(const std::string& p_filename, bool p_useIdPolyForIdLayer,
                                        int32_t p_precision, const TStringList* p_listeLayers) const {
    const Dxf2005PolylineWriter& writer = GetDxf2005PolylineWriter();
    if (!writer)
        throw Exception("DXF 2005 writer not available");
    static const t_liste_vect3 kNoPoints;
    std::vector<Dxf2005Polyline> polylines;
    polylines.reserve(static_cast<size_t>(GetCount()));
    for (int32_t i = 0; i < GetCount(); ++i) {
        Dxf2005Polyline entry;
        entry.points = get_element(i) != nullptr ? get_element(i) : &kNoPoints;
        if (const std::string* line = optional_line(p_listeLayers, i))
            entry.layer = *line;
        else
            entry.layer = p_useIdPolyForIdLayer ? std::to_string(i) : "0";
        polylines.push_back(std::move(entry));
    }
    writer(p_filename, polylines, clamp_precision(p_precision));
}

} // namespace tv
