// The DXF mesh (element keyword "DXFMESH"): the content of a DXF drawing shown in the scene, its
// 3D polylines as lines and its polygon meshes and 3D faces as coloured triangles. The drawing is
// read again every time the mesh is built. It is positioned in its own frame and is a display
// object only.
#pragma once

#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The keyword "[DXFMESH".
inline constexpr DesElementKind kDesKindDxfMesh = 68;

// From this polyline on, a plain polyline of the drawing adds an empty mesh polyline.
inline constexpr int32_t kDxfMeshMaxPolylines = 50000;

class t_pDXFMesh : public t_pElt {
public:
    t_pDXFMesh() = default;
    t_pDXFMesh& operator=(const t_pDXFMesh&) = delete;
    ~t_pDXFMesh() override = default;

    // copie: the common parameters and the folder.
    t_pDXFMesh(const t_pDXFMesh& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The folder of the DXF file ("chemin="), written back as it stands.
    std::string chemin;
    // The project folder the description was read from: files open only inside it. Not written.
    std::string f_dossierProjet;
};

class t_DXFMesh : public t_3dFilaire {
public:
    // Takes the parameters (empty ones when nil) and applies them; positioned locally.
    explicit t_DXFMesh(std::unique_ptr<t_pDXFMesh> p_pDXFMesh);
    ~t_DXFMesh() override;
    t_DXFMesh& operator=(const t_DXFMesh&) = delete;

    std::string_view GetClassName() const override { return "t_DXFMesh"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // The parameters are not offered through GetpElt: a DXF mesh answers nil there.
    t_pDXFMesh& pDXFMesh() const { return *f_pDXFMesh; }

    // "[DXFMESH", the base lines, "chemin=", the appearance lines, "dossier=", "distorsion=", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

    // The drawing "nom" with the extension ".dxf", in the folder "chemin=" or else in the project
    // folder: every vertex a node, plain polylines as lines, faces as two triangles each in their
    // colour. Without the file the mesh is empty; it is marked built either way.
    void BuildMesh() override;

protected:
    // copie: the mesh and base fields and a copy of the parameters.
    t_DXFMesh(const t_DXFMesh& p_source);

private:
    std::unique_ptr<t_pDXFMesh> f_pDXFMesh;
};

} // namespace tv
