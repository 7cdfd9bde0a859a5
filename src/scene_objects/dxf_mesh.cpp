// The DXF mesh: its block and the mesh of its drawing.
#include "scene_objects/dxf_mesh.h"

#include "curves/listes_polygones.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "foundation/mat44.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "scene/des_appearance.h"
#include "scene/des_reader.h"
#include "scene_objects/element_block.h"
#include "scene_objects/point_files.h"

#include <vector>

namespace tv {

namespace {

std::string dxf_mesh_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

} // namespace

// Copies through the defaulted copy constructor, so the description text, the folder and the
// project folder all follow.
std::unique_ptr<t_pElt> t_pDXFMesh::get_copy() const {
    return std::make_unique<t_pDXFMesh>(*this);
}

// Takes ownership of the parameters. A null pointer is replaced by default ones, so f_pDXFMesh can
// be dereferenced everywhere else without a test.
t_DXFMesh::t_DXFMesh(std::unique_ptr<t_pDXFMesh> p_pDXFMesh) : f_pDXFMesh(std::move(p_pDXFMesh)) {
    if (!f_pDXFMesh)
        f_pDXFMesh = std::make_unique<t_pDXFMesh>();
    // The element's own application of its parameters, since it does not offer them through
    // GetpElt, where the common one looks for them.
    const t_pDXFMesh& p = *f_pDXFMesh;
    f_identificateur = p.nom;
    UpdateCouleur(p.teinte, p.alpha, p.coulSpec, false);
    // The chain keeps a single code, the first flag set in this order. With both Developpement and
    // Symetrique set, f_code becomes "DEVELOPPEMENT"; with no flag set it keeps the value it had.
    if (p.intersections)
        f_code = "INTERSECTIONS";
    else if (p.Developpement)
        f_code = "DEVELOPPEMENT";
    else if (p.Ecrire3DP)
        f_code = "ECRIRE3DP";
    else if (p.Symetrique)
        f_code = "SYMETRIQUE";
    f_position = mat44_from_angles_translation(p.angles, p.posi, true);
    f_aDessiner = p.visible;
    UpdateMatiere(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "DXFMESH";
}

// The parameters are duplicated rather than shared, so changing the copy leaves the source as it
// was.
t_DXFMesh::t_DXFMesh(const t_DXFMesh& p_source)
    : t_3dFilaire(p_source), f_pDXFMesh(std::make_unique<t_pDXFMesh>(*p_source.f_pDXFMesh)) {}

t_DXFMesh::~t_DXFMesh() = default;

std::unique_ptr<t_element3D> t_DXFMesh::get_copy() const {
    // A plain new is needed because the copy constructor is protected, out of reach of
    // std::make_unique.
    return std::unique_ptr<t_element3D>(new t_DXFMesh(*this));
}

void t_DXFMesh::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                      const TStringList* /*p_genresNonSauves*/,
                                      bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pDXFMesh& p = *f_pDXFMesh;
    write_element_block(p_liste, kDesKindDxfMesh, DesBaseLines(), p, {FormatDesText("chemin", p.chemin)},
                        {des_dossier_line(p.infos_dossier), "distorsion=(" +
                                                                dxf_mesh_number(p.distorsion[0]) + "," +
                                                                dxf_mesh_number(p.distorsion[1]) + "," +
                                                                dxf_mesh_number(p.distorsion[2]) + ")"});
}

void t_DXFMesh::BuildMesh() {
    // Drops the previous build before any node is allocated, so that numbering starts afresh for
    // the facets below.
    invalider3D();
    const t_pDXFMesh& p = *f_pDXFMesh;
    // The folder stored with the parameters comes first, and the scene's own folder is the
    // fallback. Outside a scene, and without a stored folder, it stays empty.
    std::string projet = p.f_dossierProjet;
    if (projet.empty() && f_scene != nullptr)
        projet = des_folder_of(f_scene->Getchemin());
    // The folder "chemin=" stays as read when the file is not there.
    const std::string fichier =
        find_element_file_or_in_project(p.chemin, name_without_extension(p.nom) + ".dxf", projet);
    if (!fichier.empty()) {
        t_fichierDxf2005 dessin;
        // A drawing that cannot be read gives what the reader's lists hold.
        dessin.LireDXFFromFile(fichier);
        // The colour and flag lists run parallel to the polylines and facets by index. They may be
        // shorter, which is why each read below tests the count first.
        t_liste_polygone_3d polylignes;
        t_liste_CoulRGB couleursPolylignes;
        t_liste_facette facettes;
        t_liste_CoulRGB couleursFacettes;
        t_liste_Boolean estMaillage;
        dessin.ExtraireListePolyLines3DEtListeFacettes(polylignes, nullptr, &couleursPolylignes, &facettes,
                                                       &couleursFacettes, &estMaillage);
        std::vector<int32_t> indices;
        for (int32_t k = 0; k < polylignes.GetCount(); ++k) {
            const t_polygone_3d& poly = *polylignes.get_element(k);
            indices.clear();
            // Nodes are allocated for every polyline, mesh ones included, because the facet ids
            // are passed on unchanged as node numbers. Skipping a polyline here would shift them:
            // polylines of 4 and 3 points take nodes 0 to 3 and 4 to 6.
            for (int32_t i = 0; i < poly.GetCount(); ++i)
                indices.push_back(Allouer_Noeud(poly.Items(i)));
            // A polyline without an entry in the flag list counts as a plain one. A mesh polyline
            // gives its nodes only, since its surface comes from the facets.
            const bool maillage = k < estMaillage.GetCount() && estMaillage.GET_valeur(k);
            if (maillage)
                continue;
            // The limit applies to the index in the drawing, mesh polylines counted. Index 49999
            // is the last that can be drawn; from 50000 on a plain polyline keeps its nodes but is
            // added without any.
            if (k < kDxfMeshMaxPolylines)
                Allouer_maille(indices);
            else
                Allouer_maille({});
        }
        for (int32_t f = 0; f < facettes.GetCount(); ++f) {
            t_facette face;
            facettes.get_element(f, face);
            // A facet without its own colour takes the colour of the element.
            const t_coulRGB couleur =
                f < couleursFacettes.GetCount() ? couleursFacettes.GET_valeur(f) : f_couleur;
            // The four corners are split along the diagonal id1 to id3, both triangles turning the
            // same way. Corners 10, 11, 12, 13 give 10-11-12 and 12-13-10.
            faireFacette(face.id1, face.id2, face.id3, couleur, true, false);
            faireFacette(face.id3, face.id4, face.id1, couleur, true, false);
        }
    }
    // Set even when no file was found, so an absent drawing counts as a finished, empty mesh.
    f_maillage_Ok = true;
}

} // namespace tv
