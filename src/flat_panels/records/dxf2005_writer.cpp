// Writing a drawing as a DXF text file: a header with the extents, fixed tables, optionally the
// block definitions with their placements, and the entities.
#include "curves/dxf2005_export.h"
#include "curves/dxf_colours.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "foundation/units.h"
#include "platform/text_utils.h"

#include <initializer_list>
#include <string>

namespace tv {

namespace {

// A mesh of more faces or vertices than this is written as one 3DFACE per face.
constexpr int32_t kMaxPolyfaceCount = 32765;

void add_lines(TStringList& p_liste, std::initializer_list<const char*> p_lignes) {
    for (const char* ligne : p_lignes)
        p_liste.Add(ligne);
}

std::string nombre(double p_valeur, int32_t p_precision, bool p_force) {
    return format_number(p_precision, p_force, 4, p_valeur, 0, 0, false, false);
}

// A name or text written as a value line: a control character would end the line or start a
// group of its own, so each one becomes a blank.
std::string valeur_texte(const std::string& p_texte) {
    std::string texte = p_texte;
    for (char& c : texte)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return texte;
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
void add_entete(TStringList& p_liste, const char* p_nom, const t_elementDxf2005& p_element) {
    p_liste.Add("  0");
    p_liste.Add(p_nom);
    p_liste.Add("  8");
    p_liste.Add(valeur_texte(p_element.f_layer));
    p_liste.Add(" 62");
    p_liste.Add(std::to_string(RGBToDXFColorIndex(false, p_element.f_color)));
}

bool corner_in(int32_t p_id, int32_t p_count) {
    return p_id >= 0 && p_id < p_count;
}

void write_3dfaces(TStringList& p_liste, const t_elementDxf2005& p_element, int32_t p_precision,
                   bool p_force) {
    const t_liste_vect3& points = *p_element.f_listePoint;
    const std::string layer = valeur_texte(p_element.f_layer);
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
                    bool p_force) {
    static const t_liste_vect3 kAucunPoint;
    const t_liste_vect3& points = p_element.f_listePoint != nullptr ? *p_element.f_listePoint : kAucunPoint;
    const bool maillage = p_element.f_listeFacette != nullptr && p_element.f_listeFacette->GetCount() > 0;
    if (maillage &&
        (p_element.f_listeFacette->GetCount() > kMaxPolyfaceCount || points.GetCount() > kMaxPolyfaceCount)) {
        write_3dfaces(p_liste, p_element, p_precision, p_force);
        return;
    }
    const std::string layer = valeur_texte(p_element.f_layer);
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

void write_header(TStringList& p_liste, t_vect3 p_min, t_vect3 p_max, int32_t p_precision, bool p_force) {
    add_lines(p_liste, {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN"});
    add_point(p_liste, " 10", " 20", " 30", p_min, p_precision, p_force);
    add_lines(p_liste, {"  9", "$EXTMAX"});
    add_point(p_liste, " 10", " 20", " 30", p_max, p_precision, p_force);
    add_lines(p_liste, {"  0", "ENDSEC"});
}

std::string nom_bloc(const t_blocDxf2005& p_bloc) {
    return valeur_texte(EscapeDXFName(trim_text(p_bloc.f_identificateur), true));
}

std::string layer_bloc(const t_blocDxf2005& p_bloc) {
    return valeur_texte(EscapeDXFName(p_bloc.f_layer, true));
}

} // namespace

void t_elementDxf2005::SaveToDXFStringList(TStringList& p_liste, int32_t p_precision,
                                           bool p_forceDefaultDigits) const {
    switch (f_fonction) {
    case t_fonction2005::F_LINE2005:
        add_entete(p_liste, "LINE", *this);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        add_point(p_liste, " 11", " 21", " 31", f_pt2, p_precision, p_forceDefaultDigits);
        break;
    case t_fonction2005::F_POINT2005:
        add_entete(p_liste, "POINT", *this);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        break;
    case t_fonction2005::F_TEXT2005:
        add_entete(p_liste, "TEXT", *this);
        add_point(p_liste, " 10", " 20", " 30", f_pt1, p_precision, p_forceDefaultDigits);
        p_liste.Add(" 40");
        p_liste.Add(nombre(f_textHeight, p_precision, p_forceDefaultDigits));
        p_liste.Add(" 50");
        p_liste.Add(nombre(f_textRot, p_precision, p_forceDefaultDigits));
        p_liste.Add("  1");
        p_liste.Add(valeur_texte(f_text));
        break;
    case t_fonction2005::F_POLYLINE2005:
        write_polyline(p_liste, *this, p_precision, p_forceDefaultDigits);
        break;
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005:
    case t_fonction2005::F_INSTANCEBLOC2005:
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

void WriteDXFSpaceBlocks(TStringList& p_liste, bool p_withZ) {
    for (const char* espace : {"$MODEL_SPACE", "$PAPER_SPACE"}) {
        const bool papier = std::string(espace) == "$PAPER_SPACE";
        add_lines(p_liste, {"  0", "BLOCK"});
        if (papier)
            add_lines(p_liste, {" 67", "     1"});
        add_lines(p_liste, {"  8", "0", "  2", espace, " 70", "     0", " 10", "0.0", " 20", "0.0"});
        if (p_withZ)
            add_lines(p_liste, {" 30", "0.0"});
        add_lines(p_liste, {"  3", espace, "  1", "", "  0", "ENDBLK", "  5", papier ? "1C" : "20"});
        if (papier)
            add_lines(p_liste, {" 67", "     1"});
        add_lines(p_liste, {"  8", "0"});
    }
}

void t_fichierDxf2005::SaveToDXFStringList(TStringList& p_liste, bool p_useInstancesBlocs,
                                           bool p_forceDefaultDigits, int32_t p_precision) const {
    t_vect3 mini{};
    t_vect3 maxi{};
    GetRange(mini, maxi);
    write_header(p_liste, mini, maxi, p_precision, p_forceDefaultDigits);
    WriteDXFTablesSection(p_liste);
    if (!p_useInstancesBlocs) {
        add_lines(p_liste, {"  0", "SECTION", "  2", "ENTITIES"});
        for (int32_t b = 0; b < f_listeBloc.GetCount(); ++b) {
            const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc;
            if (bloc == nullptr)
                continue;
            for (int32_t i = 0; i < bloc->GetCount(); ++i)
                bloc->get_elementDxf2005(i)->SaveToDXFStringList(p_liste, p_precision, p_forceDefaultDigits);
        }
        p_liste.Add("  0");
    } else {
        add_lines(p_liste, {"  0", "SECTION", "  2", "BLOCKS"});
        WriteDXFSpaceBlocks(p_liste, true);
        for (int32_t b = 0; b < f_listeBloc.GetCount(); ++b) {
            const t_blocDxf2005* bloc = f_listeBloc.get_instanceBloc(b)->f_bloc;
            if (bloc == nullptr)
                continue;
            const std::string nom = nom_bloc(*bloc);
            const std::string layer = layer_bloc(*bloc);
            add_lines(p_liste, {"  0", "BLOCK", "  8"});
            p_liste.Add(layer);
            p_liste.Add("  2");
            p_liste.Add(nom);
            add_lines(p_liste, {" 70", "0", " 10", "0.0000000000", " 20", "0.0000000000", " 30",
                                "0.0000000000", "  3"});
            p_liste.Add(nom);
            for (int32_t i = 0; i < bloc->GetCount(); ++i)
                bloc->get_elementDxf2005(i)->SaveToDXFStringList(p_liste, 6, true);
            add_lines(p_liste, {"  0", "ENDBLK", "  8"});
            p_liste.Add(layer);
        }
        add_lines(p_liste, {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
        for (int32_t i = 0; i < f_listeInstanceBloc.GetCount(); ++i) {
            const t_instanceBloc& instance = *f_listeInstanceBloc.get_instanceBloc(i);
            // A placement whose block was never found has nothing to name.
            if (instance.f_bloc == nullptr)
                continue;
            add_lines(p_liste, {"  0", "INSERT", "  2"});
            p_liste.Add(nom_bloc(*instance.f_bloc));
            p_liste.Add("  8");
            p_liste.Add(layer_bloc(*instance.f_bloc));
            add_point(p_liste, " 10", " 20", " 30", instance.f_translation, 10, true);
            p_liste.Add(" 50");
            p_liste.Add(nombre(instance.f_rotation, 10, true));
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
