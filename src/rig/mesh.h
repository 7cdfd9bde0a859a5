// The rig mesh (element keyword "[MESH"): a free mesh given point by point in its parameters
// (nodes, polylines, triangle facets, optional colours per node and per facet), written into the
// element description line by line. It can publish one anchor per node for other elements.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[MESH".
inline constexpr DesElementKind kDesKindMesh = 69;
// Facet normals are smoothed across edges flatter than this (radians, 25 degrees).
inline constexpr float kMeshSmoothingAngle = 0.436332f;

class t_pMesh : public t_pElt {
public:
    t_pMesh() = default;
    t_pMesh& operator=(const t_pMesh&) = delete;
    ~t_pMesh() override = default;
    // copie: the common parameters, then every field, rows copied deeply.
    t_pMesh(const t_pMesh& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The first call reads the five declared counts and the two flags; each later call adds one
    // line to the first group not yet complete (nodes, polylines, facets, node colours, facet
    // colours). Nothing is sized from a declared count: rows are appended as their lines come, a
    // row holds at most the values its line gives, and polyline or facet indices naming no node
    // read so far are dropped. "(end)" and lines past the last group are ignored.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    bool f_initok = false;
    int32_t f_NbNoeuds = 0;
    int32_t f_nbMailles = 0;
    int32_t f_nbFacettes = 0;
    int32_t f_nbCouleursNoeuds = 0;
    int32_t f_nbCouleursFacettes = 0;
    int32_t f_NbNoeudsLus = 0;
    int32_t f_NbMaillesLues = 0;
    int32_t f_NbFacetteLues = 0;
    int32_t f_NbCouleursNoeudsLues = 0;
    int32_t f_NbCouleursFacettesLues = 0;
    std::vector<t_vect3> f_pNoeuds;
    t_MatArray_entiers f_pMailles;
    t_MatArray_entiers f_pFacettes;
    // Rows R, G, B, A of the ambient colour, optionally followed by R, G, B, A of the specular one.
    t_MatArray_entiers f_pCouleursNoeuds;
    t_MatArray_entiers f_pCouleursFacettes;
    // Copied with the parameters; nothing fills it.
    std::vector<t_vect3> f_pDisplacements;
    bool f_pCreateAttachmentsOnNodes = false;
    // Stored and written only.
    bool f_pIncludeInFSIModel = false;
};

class t_Mesh : public t_ElementRig {
public:
    // Takes the parameters (empty ones when nil), applies them, genre "MESH", then builds the mesh
    // from them. The mesh is kept when the element is invalidated: only RecalculerMaillage
    // rebuilds it.
    explicit t_Mesh(std::unique_ptr<t_pMesh> p_pMesh);
    ~t_Mesh() override;
    t_Mesh& operator=(const t_Mesh&) = delete;

    std::string_view GetClassName() const override { return "t_Mesh"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pMesh& GetpMesh() const { return *f_pMesh; }

    // The mesh from the parameters: nodes; polylines through every index of their rows (a cell of
    // a DXF drawing may hold tens of thousands); a triangle for every facet row of three values or
    // more; smoothed normals; colours per node and per facet from the rows read (specular ones
    // when row 0 holds more than four values). Indices naming no node are left out.
    void RecalculerMaillage();
    // The element's current mesh into the parameters (facet rows reduced to their node indices,
    // colour rows of 4 values, or 8 when the specular list is in step with the ambient one).
    void UpdateNoeudsMaillesFacettesPMesh();

    // "[MESH", the base lines, colour with the specular values, position, angles, code,
    // distortion, the description of the current mesh line by line, "(end)", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The nodes of the parameters and their position (unless this is the fixed element).
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // The nodes of the parameters, axis by axis; always succeeds.
    void ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                        bool& pv_resultat) override;
    // The anchors "Node_0", "Node_1", ... at the nodes when asked for; the mesh stays as it is.
    void BuildMesh() override;

protected:
    // copie: the rig element with its mesh, and a copy of the parameters.
    t_Mesh(const t_Mesh& p_source);

private:
    std::unique_ptr<t_pMesh> f_pMesh;
};

} // namespace tv
