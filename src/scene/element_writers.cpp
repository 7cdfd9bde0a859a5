// The geometry writers of the elements: DXF 3D polylines, DAT3D line objects, IGES curves and the
// PLY file of a mesh's facets.
#include "flat_panels/records/dxf2005.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"

#include <array>
#include <string>
#include <vector>

namespace tv {

namespace {

// An export replaces whatever the stream held: a longer earlier file must not leave its tail
// after the new trailer.
void start_file(TStream& p_stream) {
    p_stream.SetPosition(0);
    p_stream.SetSize(0);
}

// DXF and DAT3D numbers: 6 decimals, right-aligned in 10 characters at least.
constexpr int32_t kDecimals = 6;
constexpr int32_t kWidth = 10;
// The extents the DXF header announces, whatever the drawing holds.
constexpr double kExtent = 100.0;
// PLY coordinates: 8 decimals kept, the scientific form with 4 digits for tiny values.
constexpr int32_t kPlyDecimals = 8;
constexpr int32_t kPlyScientificDecimals = 4;

std::string nombre(double p_value) {
    // With 6 decimals, 1.5 becomes "1.500000", eight characters, so two spaces go in front. -100
    // becomes "-100.000000", eleven characters, and is written whole because the width is only a
    // minimum.
    return format_fixed_width(p_value, kDecimals, kWidth);
}

void sauver(const TStringList& p_lignes, TStream& p_stream) {
    p_lignes.SaveToStream(p_stream);
}

// The DXF header; a mesh written alone writes "0" for its z values.
void entete_dxf(TStream& p_stream, bool p_zNul) {
    TStringList l;
    for (const char* s : {"  0", "SECTION", "  2", "HEADER"})
        l.Add(s);
    // One header variable: its name under code 9, then a code line and a value line for x, y and
    // z. DXF is read as pairs of lines, so a line added without its partner would shift everything
    // after it.
    auto point = [&](const char* p_nom, double p_v) {
        l.Add("  9");
        l.Add(p_nom);
        l.Add(" 10");
        l.Add(nombre(p_v));
        l.Add(" 20");
        l.Add(nombre(p_v));
        l.Add(" 30");
        l.Add(p_zNul ? "0" : nombre(p_v));
    };
    point("$EXTMIN", -kExtent);
    point("$EXTMAX", kExtent);
    point("$LIMMIN", -kExtent);
    point("$LIMMAX", kExtent);
    for (const char* s : {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"})
        l.Add(s);
    sauver(l, p_stream);
}

void fin_dxf(TStream& p_stream) {
    // Closes the ENTITIES section that entete_dxf leaves open, so it has to be saved after the
    // last entity.
    TStringList l;
    for (const char* s : {"  0", "ENDSEC", "  0", "EOF"})
        l.Add(s);
    sauver(l, p_stream);
}

// The nodes of polyline p_maille in the frame; indices outside the node list are skipped.
std::vector<t_vect3> points_maille(t_3dFilaire& p_fil, int32_t p_maille, const t_mat44& p_repere) {
    // The order of the row is kept and a skipped index leaves no gap: with 10 nodes, the row 3,
    // 12, 5 gives the points of 3 and 5, which then become neighbours. The result may be empty.
    std::vector<t_vect3> points;
    const t_liste_vect3& noeuds = p_fil.GetNoeuds();
    const t_Mat_entiers& mailles = p_fil.GetMailles();
    for (int32_t k = 0; k < mailles.GET_count(p_maille); ++k) {
        const int32_t i = mailles.GET_valeur(p_maille, k);
        if (i >= 0 && i < noeuds.GetCount())
            points.push_back(mat44_transform_point(p_repere, noeuds.Items(i)));
    }
    return points;
}

} // namespace

// ---- the base: nothing ----------------------------------------------------------------------------

void t_element3D::EcrireDAT3D(TStream&, bool, const t_mat44&) {}
// The composites call the writers on their children without asking for their type, so an element
// with no geometry to export simply adds nothing.
void t_element3D::EcrireDXF3D(TStream&, bool, const t_mat44&) {}
void t_element3D::EcrireIGS3D(TStream&, bool, t_liste_courbes_iges&, const std::string&, const t_mat44&) {}
void t_element3D::CompleterListeElementDXF2005(const t_mat44&, t_blocDxf2005&, bool, bool) {}

// ---- meshes ---------------------------------------------------------------------------------------

void t_3dFilaire::EcrireDXF3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) {
    // Only the outermost element opens and closes the file. A composite calls its children with
    // p_premierNiveau false, so that their entities land between its header and trailer; a
    // start_file from a child would erase what its earlier siblings wrote.
    if (p_premierNiveau) {
        start_file(p_stream);
        entete_dxf(p_stream, true);
    }
    const t_mat44 repere = GetFrame(p_repere);
    TStringList l;
    for (int32_t m = 0; m < GetMailles().GetCount(); ++m) {
        const std::vector<t_vect3> points = points_maille(*this, m, repere);
        // Without this test a row with no valid node would leave a POLYLINE that goes straight to
        // its SEQEND.
        if (points.empty())
            continue;
        for (const char* s : {"  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0", " 20", "0.0",
                              " 30", "0.0", " 70", "     8"})
            l.Add(s);
        for (const t_vect3& P : points) {
            for (const char* s : {"  0", "VERTEX", "  8", "0", " 10"})
                l.Add(s);
            l.Add(nombre(P[0]));
            l.Add(" 20");
            l.Add(nombre(P[1]));
            l.Add(" 30");
            l.Add(nombre(P[2]));
            l.Add(" 70");
            l.Add("32");
        }
        l.Add("  0");
        l.Add("SEQEND");
    }
    // The header is already in the stream, so the entities must be saved here, before fin_dxf adds
    // the trailer.
    sauver(l, p_stream);
    if (p_premierNiveau)
        fin_dxf(p_stream);
}

void t_3dFilaire::EcrireDAT3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) {
    // The stream is emptied before the export flag is tested, so a top element that is not
    // exportable leaves an empty file, not the former content. EcrireDXF3D does not look at that
    // flag.
    if (p_premierNiveau)
        start_file(p_stream);
    if (!Getexportable())
        return;
    const t_mat44 repere = GetFrame(p_repere);
    TStringList l;
    l.Add("NewElem");
    for (int32_t m = 0; m < GetMailles().GetCount(); ++m) {
        const std::vector<t_vect3> points = points_maille(*this, m, repere);
        l.Add("NewGroup");
        // One LINE for each pair of neighbours: four points give three lines, one point or none
        // gives a group without objects. The bound is k + 1 < size because size() - 1 would wrap
        // to a huge value on an empty vector.
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            for (const char* s : {"Object", "LINE", "Layer", "0"})
                l.Add(s);
            const char* noms[6] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2"};
            for (int32_t c = 0; c < 6; ++c) {
                l.Add(noms[c]);
                // c / 3 picks the end of the segment and c % 3 the coordinate: c = 4, named Y2,
                // reads points[k + 1][1].
                l.Add(nombre(points[k + static_cast<size_t>(c / 3)][c % 3]));
            }
        }
    }
    sauver(l, p_stream);
}

void t_3dFilaire::EcrireIGS3D(TStream& p_stream, bool p_premierNiveau, t_liste_courbes_iges& pv_courbes,
                              const std::string& p_nom, const t_mat44& p_repere) {
    if (p_premierNiveau) {
        start_file(p_stream);
        // The curve list is the caller's and is shared by the whole tree. The outermost level
        // clears it before gathering, so that no curve of an earlier export gets into this file.
        pv_courbes.clear();
    }
    if (Getexportable()) {
        const t_mat44 repere = GetFrame(p_repere);
        for (int32_t m = 0; m < GetMailles().GetCount(); ++m) {
            auto courbe = std::make_unique<t_liste_vect3>();
            for (const t_vect3& P : points_maille(*this, m, repere))
                courbe->ajouter(P);
            // Unlike the DXF writer, this adds a curve for a row without any valid node too, and
            // that curve is empty.
            pv_courbes.push_back(std::move(courbe));
        }
    }
    if (p_premierNiveau) {
        // The file is written in one go from the gathered curves, after the whole tree has been
        // visited. This also runs when the element is not exportable, then with an empty list.
        WriteIgesFile(p_stream, pv_courbes, p_nom);
        pv_courbes.clear();
    }
}

void t_3dFilaire::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                               bool p_seulementVisibles, bool p_doubleFacettes) {
    // The rows and facets read below come from the mesh, so it is built first. As this precedes
    // the visibility test, a hidden mesh gets built as well.
    if (!Getmaillage_Ok())
        BuildMesh();
    if (!PassesVisibility(p_seulementVisibles))
        return;
    const t_mat44 repere = GetFrame(p_repere);
    // The polylines and the mesh entity start out the same, function code included; what sets the
    // mesh entity apart is the f_listeFacette it receives further down.
    auto entite = [&] {
        auto e = std::make_unique<t_elementDxf2005>();
        e->f_fonction = t_fonction2005::F_POLYLINE2005;
        e->f_identificateur = Getidentificateur();
        e->f_color = Getcouleur();
        e->f_layer = "0";
        e->f_listePoint = std::make_unique<t_liste_vect3>();
        return e;
    };
    const t_Mat_entiers& mailles = GetMailles();
    const t_liste_Boolean& aDessiner = GetMailles_a_dessiner();
    for (int32_t m = 0; m < mailles.GetCount(); ++m) {
        // The list of flags may be shorter than the list of rows, and rows beyond its end are
        // drawn. With 5 rows and the two flags true and false, rows 0, 2, 3 and 4 go out.
        if (m < aDessiner.GetCount() && !aDessiner.GET_valeur(m))
            continue;
        auto e = entite();
        for (const t_vect3& P : points_maille(*this, m, repere))
            e->f_listePoint->ajouter(P);
        p_bloc.ajouter(std::move(e));
    }
    const t_Mat_entiers& facettes = Getfacettes();
    if (facettes.GetCount() == 0)
        return;
    // One mesh entity: each node becomes a point the first time a face uses it.
    auto e = entite();
    e->f_listeFacette = std::make_unique<t_liste_facette>();
    const t_liste_vect3& noeuds = GetNoeuds();
    std::vector<int32_t> pointDuNoeud(static_cast<size_t>(noeuds.GetCount()), -1);
    constexpr int32_t kCoinsMax = 4;
    for (int32_t f = 0; f < facettes.GetCount(); ++f) {
        // Corners that are not filled stay at -1. An invalid node does not advance coin, so the
        // valid ones stay packed in front: with 10 nodes, a facet on nodes 4, 99 and 6 gives two
        // ids followed by -1, -1.
        std::array<int32_t, kCoinsMax> ids{-1, -1, -1, -1};
        int32_t coin = 0;
        // A facet row holds (normal, node) pairs.
        for (int32_t k = 1; k < facettes.GET_count(f) && coin < kCoinsMax; k += 2) {
            const int32_t noeud = facettes.GET_valeur(f, k);
            if (noeud < 0 || noeud >= noeuds.GetCount())
                continue;
            // Taken by reference, so that the index returned by ajouter stays in the table for the
            // next facet using this node.
            int32_t& point = pointDuNoeud[static_cast<size_t>(noeud)];
            if (point < 0)
                point = e->f_listePoint->ajouter(mat44_transform_point(repere, noeuds.Items(noeud)));
            ids[static_cast<size_t>(coin++)] = point;
        }
        const t_facette facette{ids[0], ids[1], ids[2], ids[3]};
        e->f_listeFacette->ajouter(facette);
        // The second side runs round the same corners the other way: {a, b, c, d} becomes {c, b,
        // a, d}. The fourth id keeps its place so that a triangle {a, b, c, -1} still ends with
        // -1.
        if (p_doubleFacettes)
            e->f_listeFacette->ajouter({facette.id3, facette.id2, facette.id1, facette.id4});
    }
    e->supprimerDoublons();
    p_bloc.ajouter(std::move(e));
}

void t_3dFilaire::SaveFacettesToPlyFile(const std::string& p_filename) {
    // The nodes go out in the element's own coordinates, with no frame applied. All of them are
    // written in list order, which is why the facet lines can use the node indices unchanged. The
    // two counts in the header must match the lines that follow, so neither loop may skip an
    // entry.
    const t_liste_vect3& noeuds = GetNoeuds();
    const t_Mat_entiers& facettes = Getfacettes();
    TStringList l;
    for (const char* s : {"ply", "format ascii 1.0", "comment generated by Tarvano"})
        l.Add(s);
    l.Add("element vertex " + std::to_string(noeuds.GetCount()));
    for (const char* s : {"property float x", "property float y", "property float z"})
        l.Add(s);
    l.Add("element face " + std::to_string(facettes.GetCount()));
    for (const char* s : {"property list uchar int vertex_indices", "element edge 0", "property int vertex1",
                          "property int vertex2", "end_header"})
        l.Add(s);
    for (const t_vect3& P : noeuds.Elements())
        l.Add(format_vect3(P, kPlyDecimals, true, 0.0f, kPlyScientificDecimals, " ", ""));
    // A facet row holds (normal, node) pairs: the nodes are at the odd places.
    for (int32_t f = 0; f < facettes.GetCount(); ++f) {
        const int32_t longueur = facettes.GET_count(f);
        // A row of 8 entries gives n = 4, and the loop reads places 1, 3, 5 and 7. The face line
        // starts with that count.
        const auto n = static_cast<int32_t>(Round(static_cast<double>(longueur) / 2.0));
        std::string ligne = std::to_string(n);
        for (int32_t k = 0; k < n && 2 * k + 1 < longueur; ++k)
            ligne += " " + std::to_string(facettes.GET_valeur(f, 2 * k + 1));
        l.Add(ligne);
    }
    l.SaveToFile(p_filename);
}

void t_3dFilaire::EcrireDXF3DDebug(const std::string& p_filename) {
    TFileStream stream(p_filename, fmCreate);
    // Being called as the outermost element, the mesh writes a complete file with header and
    // trailer, placed by its own frame alone.
    EcrireDXF3D(stream, true, mat44_identity());
}

// ---- composites -----------------------------------------------------------------------------------

void t_elt3d_complexe::EcrireDXF3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) {
    if (p_premierNiveau) {
        start_file(p_stream);
        // Here the header's z extents are written as numbers like x and y, whereas a mesh exported
        // alone writes "0".
        entete_dxf(p_stream, false);
    }
    const t_mat44 repere = GetFrame(p_repere);
    for (int32_t i = 0; i < Getelements().GetCount(); ++i)
        Getelements().get_element(i)->EcrireDXF3D(p_stream, false, repere);
    if (p_premierNiveau)
        fin_dxf(p_stream);
}

void t_elt3d_complexe::EcrireDAT3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) {
    if (p_premierNiveau)
        start_file(p_stream);
    // The flag holds for the whole subtree: below a composite that is not exportable nothing is
    // written, whatever the children's own flags say.
    if (!Getexportable())
        return;
    const t_mat44 repere = GetFrame(p_repere);
    for (int32_t i = 0; i < Getelements().GetCount(); ++i)
        Getelements().get_element(i)->EcrireDAT3D(p_stream, false, repere);
}

void t_elt3d_complexe::EcrireIGS3D(TStream& p_stream, bool p_premierNiveau, t_liste_courbes_iges& pv_courbes,
                                   const std::string& p_nom, const t_mat44& p_repere) {
    if (p_premierNiveau) {
        start_file(p_stream);
        pv_courbes.clear();
    }
    if (Getexportable()) {
        const t_mat44 repere = GetFrame(p_repere);
        // The children add their curves to the same list, and nothing reaches the stream before
        // the outermost level writes it.
        for (int32_t i = 0; i < Getelements().GetCount(); ++i)
            Getelements().get_element(i)->EcrireIGS3D(p_stream, false, pv_courbes, p_nom, repere);
    }
    if (p_premierNiveau) {
        WriteIgesFile(p_stream, pv_courbes, p_nom);
        pv_courbes.clear();
    }
}

void t_elt3d_complexe::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                                    bool p_seulementVisibles, bool p_doubleFacettes) {
    // Either test drops the whole subtree: a composite without DMAILLAGE in its set does not even
    // ask its children.
    if (!PassesVisibility(p_seulementVisibles) || !Getensemble_a_dessiner().Contains(DrawPart::DMAILLAGE))
        return;
    const t_mat44 repere = GetFrame(p_repere);
    for (int32_t i = 0; i < Getelements().GetCount(); ++i)
        Getelements().get_element(i)->CompleterListeElementDXF2005(repere, p_bloc, p_seulementVisibles,
                                                                   p_doubleFacettes);
}

} // namespace tv
