// The mesh element: nodes, normals, polylines ("mailles") and facets given as rows of indices,
// isolated points, optional per-item colour lists and display settings. Every element with a
// geometry of its own derives from it and fills the lists in BuildMesh, which runs lazily the first
// time the geometry is asked for after an invalidation.
//
// A polyline row holds node indices. A facet row holds pairs (normal index, node index); a
// triangle is a row of six. Per-item colour lists are used only where they cover the item.
#pragma once

#include "foundation/listes.h"
#include "scene/element3d.h"

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tv {

struct MeshDrawArrays;

// Colours of one kind per item, bytes R, G, B, A.
class t_liste_coul4Byte : public TValueList<t_coul4Byte> {
public:
    t_liste_coul4Byte() = default;
    t_liste_coul4Byte(const t_liste_coul4Byte& p_source) = default;
    ~t_liste_coul4Byte() override = default;

    // Raises the list index error outside 0..count-1.
    t_coul4Byte get_element(int32_t p_indice) const { return Items(p_indice); }
    // An index at or past the end appends.
    void set_element(int32_t p_indice, t_coul4Byte p_couleur) { StoreOrAppend(p_indice, p_couleur); }
    int32_t ajouter(t_coul4Byte p_couleur) { return Add(p_couleur); }
    void vider() { Clear(); }
};

// How a texture is projected onto the facets of a mesh.
struct t_projectionTexture {
    int32_t idTexture = -1; // OpenGL texture name; negative: no texture
    float ratioTexture = 1;
    t_vect2 offsetTexture{0, 0};
    t_vect2 sizeBitmap{1, 1};
    t_vect3 projection3DVector{0, 0, 0};
    t_vect3 projection3DCenter{0, 0, 0};
    t_vect3 projection3DRefU{0, 0, 0};
    t_vect3 projection3DRefV{0, 0, 0};
    std::string textureIdent;
    int32_t textureRef = 0; // projection mode 0..3
    t_vect2 texturePos{0, 0};
    float textureScale = 1;
    float textureRotation = 0;
    t_vect2 ProjectiveDef_SrcRef{0, 0};
    t_vect2 ProjectiveDef_SrcSize{1, 1};
    t_vect2 ProjectiveDef_DstPt0{0, 0};
    t_vect2 ProjectiveDef_DstPt1{1, 0};
    t_vect2 ProjectiveDef_DstPt2{0, 1};
    t_vect2 ProjectiveDef_DstPt3{1, 1};
    friend bool operator==(const t_projectionTexture&, const t_projectionTexture&) = default;
};

// The texture coordinates of a node (in the mesh's own frame) under a projection.
t_vect2 CoordTextureProjetee(const t_projectionTexture& p_projection, t_vect3 p_noeud);

class t_3dFilaire : public t_element3D {
public:
    t_3dFilaire();
    ~t_3dFilaire() override;

    std::string_view GetClassName() const override { return "t_3dFilaire"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    // Geometry writers (element_writers.cpp): every polyline with a node, drawn or not.
    void EcrireDAT3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) override;
    void EcrireDXF3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) override;
    void EcrireIGS3D(TStream& p_stream, bool p_premierNiveau, t_liste_courbes_iges& pv_courbes,
                     const std::string& p_nom, const t_mat44& p_repere) override;
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                      bool p_seulementVisibles, bool p_doubleFacettes) override;
    // The facets as an ASCII PLY file, nodes as stored.
    void SaveFacettesToPlyFile(const std::string& p_filename);
    // The mesh alone as a DXF 3D file.
    void EcrireDXF3DDebug(const std::string& p_filename);

    // Fills the lists from the element's parameters and sets f_maillage_Ok. Nothing here.
    virtual void BuildMesh();

    // The lists, built first when they are stale.
    t_liste_vect3& GetNoeuds();
    t_Mat_entiers& GetMailles();
    t_Mat_entiers& Getfacettes();
    t_liste_vect3& GetPointsInt();
    void SetNoeuds(const t_liste_vect3& p_noeuds);
    t_liste_vect3& GetNormales() {
        MeshChanged();
        return f_Normales;
    }
    t_liste_Boolean& GetMailles_a_dessiner() { return f_Mailles_a_dessiner; }
    bool Getmaillage_Ok() const { return f_maillage_Ok; }

    // The colour lists, created empty on first use.
    t_liste_coul4Byte& GetListeCoulAmbiantesFacettes();
    t_liste_coul4Byte& GetListeCoulDiffusesFacettes();
    t_liste_coul4Byte& GetListeCoulSpeculairesFacettes();
    t_liste_coul4Byte& GetListeCoulEmissionsFacettes();
    t_liste_coul4Byte& GetListeCoulAmbiantesMailles();
    t_liste_coul4Byte& GetListeCoulAmbiantesNoeuds();
    t_liste_coul4Byte& GetListeCoulDiffusesNoeuds();
    t_liste_coul4Byte& GetListeCoulSpeculairesNoeuds();
    t_liste_coul4Byte& GetListeCoulEmissionsNoeuds();
    t_liste_coul4Byte& GetListeCoulAmbiantesPointsInt();
    t_liste_coul4Byte& GetListeCoulDiffusesPointsInt();
    t_liste_coul4Byte& GetListeCoulSpeculairesPointsInt();
    t_liste_coul4Byte& GetListeCoulEmissionsPointsInt();

    float GetangleH() const { return f_angleH; }
    void SetangleH(float p_value) { f_angleH = p_value; }
    float GetPointSize() const { return f_glPointSize; }
    void SetPointSize(float p_value) { f_glPointSize = p_value; }
    float GetLineWidth() const { return f_glLineWidth; }
    void SetLineWidth(float p_value) { f_glLineWidth = p_value; }
    float GetZOffset() const { return f_ZOffset; }
    void SetZOffset(float p_value) { f_ZOffset = p_value; }
    bool GetDessinerFacettesCompletement() const { return f_DessinerFacettesCompletement; }
    void SetDessinerFacettesCompletement(bool p_value) { f_DessinerFacettesCompletement = p_value; }
    bool GetViderContenuSiInvalidation() const { return f_ViderContenuSiInvalidation; }
    void SetViderContenuSiInvalidation(bool p_value) { f_ViderContenuSiInvalidation = p_value; }
    const t_projectionTexture& GetprojectionTexture() const { return f_projectionTexture; }
    void SetprojectionTexture(const t_projectionTexture& p_value) { f_projectionTexture = p_value; }

    // Each appends and returns the index of the new item (a copy of the indices as a new row).
    int32_t Allouer_Noeud(t_vect3 p_point);
    int32_t Allouer_PointInt(t_vect3 p_point);
    int32_t Allouer_Normale(t_vect3 p_normale);
    int32_t Allouer_maille(std::span<const int32_t> p_indices);
    int32_t Allouer_facette(std::span<const int32_t> p_indices);
    // Appends the point, its colour (alpha 255) to the ambient list, the colour to the diffuse
    // list and 0 to the emission list when p_diffuseEtEmission is set and the ambient and diffuse
    // lists were in step, and the specular colour to the specular list when p_speculaire is set.
    int32_t Allouer_NoeudWithColor(t_vect3 p_point, t_coulRGB p_couleur, t_coul4Byte p_couleurSpec,
                                   bool p_diffuseEtEmission, bool p_speculaire);
    int32_t Allouer_PointIntWithColor(t_vect3 p_point, t_coulRGB p_couleur, t_coul4Byte p_couleurSpec,
                                      bool p_diffuseEtEmission, bool p_speculaire);

    // A triangle of three nodes with the unit normal of (P3 - P1) x (P2 - P1). Nothing when an
    // index names no node or the three nodes do not span a triangle. With p_utiliseCouleur the
    // colour (with the element's alpha) goes to the per-facet ambient list, and with p_toutesCouleurs
    // also to the diffuse list, with (50, 200, 50, alpha) specular and 0 emission.
    void faireFacette(int32_t p_i1, int32_t p_i2, int32_t p_i3, t_coulRGB p_couleur, bool p_utiliseCouleur,
                      bool p_toutesCouleurs);
    // Fills the band between two polylines with two triangles per step. The band stops at the end
    // of the shorter polyline; a polyline index outside the list, or a triangle naming a missing
    // node, adds nothing. With p_symetrique the diagonals of the second half turn the other way;
    // with p_ferme the last step closes on the first nodes. With p_sauteConfondus a triangle with
    // a side shorter than the threshold (per coordinate; 1e-6 when it is not above 0) is skipped.
    // Normals of degenerate triangles take the nearest good normal, looking backward first.
    void faireFacettes_entreMailles(int32_t p_maille1, int32_t p_maille2, bool p_inverse, bool p_symetrique,
                                    bool p_ferme, bool p_sauteConfondus, float p_seuilConfondus);
    // Gives every node the list of the facet rows that use it (once per use).
    void FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& pv_liste);
    // Appends every node in the frame; nothing when hidden and only visible elements are asked for.
    void FillListePoints(t_liste_vect3& pv_points, const t_mat44& p_repere, bool p_seulementVisibles);

    void invalider3D() override;
    void Recalculer3D() override;
    void Recalculer3DSiNecessaire() override;
    // Appends this mesh, in the frame, to the destination: normals as M(n) - M(0), nodes
    // transformed, drawn polylines and facets with their indices shifted. A facet naming a node or
    // normal outside this mesh, and a polyline entry outside its nodes, are left out.
    void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_destination,
                                bool p_seulementVisibles) override;
    // One polygon per polyline, drawn or not, with its nodes in the frame; nothing when hidden and
    // only visible elements are asked for. Entries naming no node are left out.
    void FillListePoly(t_liste_polygone_3d& pv_polys, t_liste_Color* pv_couleurs, const t_mat44& p_repere,
                       bool p_seulementVisibles) override;
    // Smooths the normals of a triangle mesh: each corner takes the area-weighted mean of the
    // facets around its node that are reached without crossing an edge sharper than the threshold
    // (radians; negative: every facet). New normals are appended; old ones stay.
    void LisserNormalesFacettes(float p_seuilAngle) override;

    // ---- picking, crossing meshes and the exploded view --------------------------------------
    // These read the lists as they stand (a scene is drawn, hence built, before it is picked),
    // except the triangle tests and the exploded view, which build the mesh first. Facets take
    // part through the first triangle of their rows of more than five entries (nodes at 1, 3, 5,
    // the normal at 0); rows or polyline entries naming a node or normal outside the lists are
    // skipped.

    // Where the line p_A + t p_direction meets the mesh. With p_useRepere the line is brought into
    // the mesh's space by the inverse of p_repere (the mesh's whole frame; the direction is not
    // made unit again there). Facets first (Moller-Trumbore within p_epsilon, the hit on the plane
    // of the row's stored normal); only when no facet is hit, polylines (within p_marge, see
    // FillIntersectionAvecDroite), the first polyline hit ending the search even in nearest mode.
    // With p_nearest the facet hit nearest p_A is kept, otherwise the first. Clip planes bound the
    // depth (hit - A) . d to p_near..p_far. On a hit: pv_hit in the caller's space, pv_distance
    // |A - hit| in the mesh's space, true; otherwise both unchanged.
    bool intersection3dFilaire(t_vect3 p_A, t_vect3 p_direction, t_vect3& pv_hit, float& pv_distance,
                               bool p_nearest, bool p_useRepere, const t_mat44& p_repere, float p_epsilon,
                               bool p_testFacettes, bool p_testMailles, bool p_ortho, float p_marge,
                               bool p_useClipPlanes, float p_near, float p_far);
    // Whether a facet edge or polyline segment has a sample inside the frustum (p_repere brings
    // its planes into the mesh's space when p_useRepere). A segment with both ends outside one
    // plane is skipped; the others are sampled at n + 1 points, n = Round(length / reference x
    // 150) within 2..50, the reference being the frustum's side length (plus its widening at the
    // segment's distance from the middle of A and C in perspective). A frustum whose side is not
    // longer than kFrustumSideMinLength holds nothing.
    bool intersection3dFilaireAvecConeBaseRect(const SelectionFrustum& p_frustum, bool p_useRepere,
                                               const t_mat44& p_repere, bool p_testFacettes,
                                               bool p_testMailles, bool p_ortho, bool p_useClipPlanes,
                                               float p_near, float p_far,
                                               float p_distanceDiscretisationMoyenne, int32_t& pv_debugCount);
    // Whether a facet of this mesh, in its frame GetFrame(p_repere), crosses the triangle A1 A2 A3.
    // The crossing facet is appended to pv_debug (when given) as a polygon of its three corners.
    bool TriangleIntersecteFacettes(const t_mat44& p_repere, t_vect3 p_A1, t_vect3 p_A2, t_vect3 p_A3,
                                    t_liste_polygone_3d* pv_debug);
    // Whether a facet of this mesh (frame GetFrame(p_repere)) crosses a facet of the other
    // (frame p_autre.GetFrame(p_repereAutre)).
    bool FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_autre,
                                           const t_mat44& p_repereAutre);
    // Moves every node by its direction: on first use (pv_directions not holding one per node) the
    // direction function's value at the node (in the frame of the root) times p_pas, stored in
    // pv_directions in the mesh's own space; later moves reuse them.
    void DecallerNoeudsPourEclatement(const t_mat44& p_repere,
                                      const TFunctionVect3Parameter& p_fonctionNormale, float p_pas,
                                      t_liste_vect3& pv_directions);

    void FillIntersectionAvecDroite(const t_mat44& p_repere, t_vect3 p_point, t_vect3 p_direction,
                                    bool p_selectLocked, bool p_parentUnlocked, ElementRefs& pv_elements,
                                    t_liste_vect3& pv_points, t_liste_reels& pv_distances, float p_epsilon,
                                    bool p_ortho, float p_marge, bool p_useClipPlanes, float p_near,
                                    float p_far, const PickSwitches& p_switches) override;
    void FillIntersectionAvecConeBaseRect(const t_mat44& p_repere, const SelectionFrustum& p_frustum,
                                          bool p_selectLocked, bool p_parentUnlocked,
                                          ElementRefs& pv_elements, bool p_ortho, bool p_useClipPlanes,
                                          float p_near, float p_far, const PickSwitches& p_switches,
                                          float p_distanceDiscretisationMoyenne,
                                          int32_t& pv_debugCount) override;
    // Walks p_autresElements from its root with the identity frame; against every mesh of a lower
    // layer in turn, moves this mesh's nodes one step at a time while the facets cross. A step of
    // 0, or 1000 steps against one mesh, ends that mesh's turn with a line in the log.
    void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_autresElements,
                 const TFunctionVect3Parameter& p_fonctionNormale, float p_pas) override;

    void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                              bool p_parentUnlocked, const t_arrayOfVect3* p_noeuds) override;
    void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                               bool p_parentUnlocked, bool p_useTexture, int32_t p_textureMode,
                               const t_arrayOfVect3* p_noeuds) override;
    void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                      bool p_parentUnlocked, const t_arrayOfVect3* p_noeuds) override;
    void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                             bool p_parentUnlocked) override;
    void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                               bool p_parentUnlocked) override;
    void glDessiner3d_Shadow(const t_mat44& p_repere, t_vect3 p_direction, t_vect3 p_decalage) override;
    void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes, bool p_selection,
                                   bool p_selectLocked, bool p_parentUnlocked, int32_t p_police) override;
    void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                           t_ensemble_a_dessiner p_parties, bool p_filaire, bool p_normales, bool p_volume,
                           bool p_mailles, bool p_points, bool p_parentUnlocked, bool p_useTexture,
                           int32_t p_textureMode) override;

protected:
    t_3dFilaire(const t_3dFilaire& p_source);
    void EnsureMesh();
    // The mesh keeps what it drew last (its nodes in the frame, its facets as arrays) while it
    // does not change: every change of the nodes, normals or rows goes through the operations here,
    // which count it, and a kind that changes the lists itself outside BuildMesh calls this.
    void MeshChanged() { ++f_version; }
    // Multiplies every node by the factors, axis by axis: the distortion of the kinds built from
    // parameters, applied at the end of their builds.
    void DistordreNoeuds(t_vect3 p_facteurs);
    // Every build (the getters, Recalculer3D, Recalculer3DSiNecessaire) goes through here, so a
    // kind can guard its builds in one place. Calls BuildMesh.
    virtual void RunBuildMesh() { BuildMesh(); }

    // The element's material: its four colours (alphas 1 without transparency, halved when
    // p_diviserAlpha, specular and diffuse taken from the ambient colour when p_copierAmbiante), the
    // display colour as current colour. Nothing when colours are not drawn.
    void AppliquerMatiereElement(bool p_diviserAlpha, bool p_copierAmbiante);
    // Draws the rows as facets (GL_TRIANGLES, rows of (normal, node) pairs) or as polylines
    // (GL_LINE_STRIP, rows of nodes), with the colours per item, per row or plain.
    void glDessinerListeIndices(const t_Mat_entiers& p_lignes, bool p_selection, const t_mat44& p_repere,
                                GLenum p_primitive, bool p_useTexture, int32_t p_textureMode,
                                bool p_diviserAlpha, bool p_copierAmbiante, const t_arrayOfVect3* p_noeuds);
    // The nodes in the frame, kept until the mesh or the frame changes.
    const t_arrayOfVect3& NoeudsDansRepere(const t_mat44& p_repere);
    // The facets through vertex and normal arrays made in the frame from the nodes kept by
    // NoeudsDansRepere; false, and nothing drawn, when their first corner has no normal of its own
    // (it would take the normal the context holds).
    bool DessinerFacettesParTableaux(const t_mat44& p_repere);

    t_liste_vect3 f_Noeuds;
    t_liste_vect3 f_Normales;
    t_Mat_entiers f_Mailles;
    t_Mat_entiers f_facettes;
    t_liste_vect3 f_PointsInt;
    float f_angleH = 0;
    bool f_maillage_Ok = false;
    t_liste_Boolean f_Mailles_a_dessiner;
    // The colour lists; nil until first used.
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesFacettes;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesFacettes;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesFacettes;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsFacettes;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesMailles;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesNoeuds;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesNoeuds;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesNoeuds;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsNoeuds;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesPointsInt;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesPointsInt;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesPointsInt;
    std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsPointsInt;
    float f_glPointSize = -1;
    float f_glLineWidth = -1;
    float f_ZOffset = 0;
    bool f_ViderContenuSiInvalidation = true;
    bool f_DessinerFacettesCompletement = true;
    t_projectionTexture f_projectionTexture;
    // Counts the changes of the mesh; the drawing arrays remember the count they were made at.
    uint64_t f_version = 0;
    std::unique_ptr<MeshDrawArrays> f_drawArrays;
};

} // namespace tv
