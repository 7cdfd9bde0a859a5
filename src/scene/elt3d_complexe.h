// A scene is a tree. Its inner nodes are composites, which own an ordered list of children and
// pass most of the element protocol on to them, with their own frame; a coordinate frame is a
// composite with a translation and a rotation of its own, written as a block between braces in
// element-description text. Children are always visited in list order.
#pragma once

#include "foundation/listes.h"
#include "scene/des_vocabulary.h"
#include "scene/element3d.h"
#include "scene/filaire_3d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// An ordered list that owns its elements, at stable addresses. It may also hold borrowed
// elements, which stay their owners': they are listed, walked and found like the others, but the
// list never frees them nor hands them out; removing one only lets it go.
class t_liste_elements_3d : public TOwnedList<t_element3D> {
public:
    t_liste_elements_3d() = default;
    // A copy of every element of the source (get_copy), in order; borrowed ones are copied too,
    // and the copies are owned.
    t_liste_elements_3d(const t_liste_elements_3d& p_source);
    // Lets the borrowed elements go, then frees the others.
    ~t_liste_elements_3d() override;

    int32_t ajouter(std::unique_ptr<t_element3D> p_element) { return Add(std::move(p_element)); }
    // Appends an element that stays its owner's; it must outlive its place in the list.
    int32_t ajouter_emprunte(t_element3D& p_element);
    bool est_emprunte(const t_element3D* p_element) const;
    // Raises the list index error outside 0..count-1.
    t_element3D* get_element(int32_t p_indice) const { return Items(p_indice); }
    // An index past the last one appends; otherwise the element there is freed (a borrowed one
    // let go) and replaced.
    void set_element(int32_t p_indice, std::unique_ptr<t_element3D> p_element);
    // Removes the first occurrence and hands it back; nil for nil, an element not held or a
    // borrowed one (which is let go).
    std::unique_ptr<t_element3D> retirer(const t_element3D* p_element);
    // Removes and hands back the element at the index; nil for an index outside 0..count-1 or a
    // borrowed element (which is let go).
    std::unique_ptr<t_element3D> retirer_at_indice(int32_t p_indice);
    // Frees the elements, from the last one; borrowed ones are let go.
    void vider();
    // Removes the elements from the last one and hands them back, in that order; borrowed ones
    // are let go, not handed back.
    std::vector<std::unique_ptr<t_element3D>> vider_sans_detruire();
    void inverser() { list_reverse(*this); }
    int32_t indice(const t_element3D* p_element) const;

private:
    // Takes the element at the index out of the list without freeing it.
    void LacherEmprunte(int32_t p_indice);

    std::vector<const t_element3D*> f_empruntes;
};

class t_elt3d_complexe : public t_element3D {
public:
    t_elt3d_complexe();
    ~t_elt3d_complexe() override;

    std::string_view GetClassName() const override { return "t_elt3d_complexe"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    // Geometry writers (element_writers.cpp): the children in this composite's frame.
    void EcrireDAT3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) override;
    void EcrireDXF3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere) override;
    void EcrireIGS3D(TStream& p_stream, bool p_premierNiveau, t_liste_courbes_iges& pv_courbes,
                     const std::string& p_nom, const t_mat44& p_repere) override;
    // Nothing when hidden with p_seulementVisibles, or when its meshes are not drawn (DMAILLAGE).
    void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                      bool p_seulementVisibles, bool p_doubleFacettes) override;

    const t_liste_elements_3d& Getelements() const { return f_elements; }
    bool Getlocked() const { return f_locked; }
    void Setlocked(bool p_value) { f_locked = p_value; }
    bool GetenableSelectIfLocked() const { return f_enableSelectIfLocked; }
    void SetenableSelectIfLocked(bool p_value) { f_enableSelectIfLocked = p_value; }
    bool GetDisplayAllChildElems() const { return f_DisplayAllChildElems; }
    void SetDisplayAllChildElems(bool p_value) { f_DisplayAllChildElems = p_value; }
    bool GetSaveAlsoHiddenChildElems() const { return f_SaveAlsoHiddenChildElems; }
    void SetSaveAlsoHiddenChildElems(bool p_value) { f_SaveAlsoHiddenChildElems = p_value; }

    int32_t ajouter_element(std::unique_ptr<t_element3D> p_element);
    // A child that stays its owner's (see t_liste_elements_3d).
    int32_t ajouter_element_emprunte(t_element3D& p_element);
    // Frees the owned children and lets the borrowed ones go.
    void vider_elements() { f_elements.vider(); }
    std::unique_ptr<t_element3D> retirer_element(const t_element3D* p_element);
    std::unique_ptr<t_element3D> retirer_element_at_indice(int32_t p_indice);
    // The composite holding the element anywhere below this one: this composite for a child, the
    // child composite holding a grandchild, and so on; nil for this composite itself and for an
    // element not in the tree.
    t_elt3d_complexe* parent_element(const t_element3D* p_element);
    // Removes the element from the composite that holds it and hands it back.
    std::unique_ptr<t_element3D> retirer_element_global(const t_element3D* p_element);
    // Clears the names of this composite and of every composite below it; leaves keep theirs.
    void ResetIdentificateurRecurse();
    void SetProjectionTexture(const t_projectionTexture& p_projection);
    // This composite when it has a texture, then the textured elements below it, in order.
    void FillListeElemsWithTexture(ElementRefs& pv_liste);
    // The depth offset of every direct child that is a mesh.
    void SetZOffset(float p_valeur);
    // The nodes of every mesh below, in the frame; nothing when hidden and only visible elements
    // are asked for.
    void FillListePoints(t_liste_vect3& pv_points, const t_mat44& p_repere, bool p_seulementVisibles);

    // ---- the element protocol, passed on to the children ---------------------------------
    void Setcouleur(t_coulRGB p_couleur) override;
    void SetcouleurAlpha(uint8_t p_alpha) override;
    void SetcouleurSpec(t_coul4 p_couleur) override;
    void SetdessinerCouleurs(bool p_value) override;
    bool trouve_chgt_repere(const std::string& p_nom, const t_mat44& p_repere, t_mat44& pv_repere) override;
    // This composite's genre is compared with letter case; its children compare as they do.
    void trouve_elements_genre(const std::string& p_genre, ElementRefs& pv_liste,
                               bool p_seulementVisibles) override;
    void trouve_elements_classe(const std::string& p_classe, ElementRefs& pv_liste,
                                bool p_seulementVisibles) override;
    void trouve_elements_repere_cplx(ElementRefs& pv_liste, bool p_seulementVisibles) override;
    // Descends only while (the composite is visible or visibility does not matter) and (several
    // elements are wanted or none is found yet) and (it is not locked or locked ones are entered).
    void trouve_elements_identContientString(const std::string& p_texte, ElementRefs& pv_liste,
                                             bool p_seulementVisibles, bool p_plusieursElements,
                                             bool p_recurseDansVerrouilles) override;
    TStringList& Liste(TStringList& p_liste, int32_t p_niveau, const std::string& p_indentation) override;
    void set_vecteur_eclatement(t_vect3 p_value) override;
    void SetUseTransparency(bool p_value) override;
    void SetDraw3dOutline(bool p_value) override;
    void SetLayerEclatement(uint8_t p_value) override;
    t_element3D* trouve_element(const std::string& p_nom, bool p_seulementDansEnfants) override;
    bool IsElementVisible(const t_element3D* p_element) const override;
    void UpdateCouleur(t_coulRGB p_couleur, uint8_t p_alpha, t_coul4 p_couleurSpec, bool p_recurse) override;
    // The children write their lines; the composite itself writes none into a description file.
    void Ecrire_DansfichierDes(TStream& p_fichier) override;
    // "{", the content lines, the children (separated by one empty line), "}"; a composite whose
    // genre is in p_genresNonSauves, or hidden when only visible ones are saved, writes nothing.
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    void SetMatiere(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire, t_coul4 p_emission) override;
    bool trouve_chgt_repere_elem(const t_element3D* p_element, const t_mat44& p_repere,
                                 t_mat44& pv_repere) override;
    void invalider3D() override;
    void Recalculer3D() override;
    void Recalculer3DSiNecessaire() override;
    void reassigne_scene(t_element3D* p_scene) override;
    void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) override;
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // The incoming result combined by AND with every child's result.
    void ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                        bool& pv_resultat) override;
    void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_destination,
                                bool p_seulementVisibles) override;
    // The polygons of the meshes and composites below, in the composite's frame.
    void FillListePoly(t_liste_polygone_3d& pv_polys, t_liste_Color* pv_couleurs, const t_mat44& p_repere,
                       bool p_seulementVisibles) override;
    // References are not renamed inside a locked composite.
    void MAJElementDependant(const std::string& p_nouveauNom, const t_element3D* p_element,
                             const TStringList* p_nomsAncragesInitiaux,
                             const TStringList* p_nomsAncragesModifies) override;
    void RemplacerNomElementDependant(const std::string& p_ancienNom, const std::string& p_nouveauNom,
                                      const TStringList* p_nomsAncragesInitiaux,
                                      const TStringList* p_nomsAncragesModifies) override;
    void RemplacerRefElementDependant(const std::string& p_ancienneRef,
                                      const std::string& p_ancienneRefInterne,
                                      const std::string& p_nouvelleRef,
                                      const std::string& p_nouvelleRefInterne) override;
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) override;
    // Every child.
    void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                               const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                               const t_mat44& p_MatMiseEnPlaceCST, int32_t p_modelTypeRigDeforme) override;
    void LisserNormalesFacettes(float p_seuilAngle) override;
    // The sum of the children's masses at their mass-weighted barycentre; a hidden composite
    // weighs nothing.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                  t_elt3d_complexe* p_racine, float& pv_masse,
                                  t_vect3& pv_barycentre) override;

    // Where the line p_A + t p_direction first meets the meshes below (projections onto a
    // mesh): every mesh, descending only into composites of exactly this class (not frames or
    // other kinds), is tested with p_repere itself (no placement below is applied), on the whole
    // line, facets only, within 1e-6. With p_nearest the hit nearest p_A wins and pv_maillage
    // names its mesh; otherwise pv_maillage, when given, is tried first and the first mesh hit
    // ends the search. pv_hit in the caller's space. False, with the outputs unchanged, when
    // nothing is hit.
    bool intersection3dCplx(t_vect3 p_A, t_vect3 p_direction, t_vect3& pv_hit, t_3dFilaire*& pv_maillage,
                            bool p_nearest, bool p_useRepere, const t_mat44& p_repere);

    // Hidden composites hold nothing; the frame and lock rules are those of drawing.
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
    // Every child, with this composite's frame.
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
    // Group drawing (DessinGroupe): every child with depth writes off, then the children marked
    // -1 again into the depth buffer only.
    void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                           t_ensemble_a_dessiner p_parties, bool p_filaire, bool p_normales, bool p_volume,
                           bool p_mailles, bool p_points, bool p_parentUnlocked, bool p_useTexture,
                           int32_t p_textureMode) override;

    // The steps of the description writer.
    virtual void Ecrire_DebutDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches);
    virtual void Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                              const TStringList* p_genresNonSauves,
                                              bool p_sauverSeulementVisibles, bool p_inclureMaillagesCaches);
    virtual void Ecrire_ElementsDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                               const TStringList* p_genresNonSauves,
                                               bool p_sauverSeulementVisibles, bool p_inclureMaillagesCaches);
    virtual void Ecrire_FinDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches);
    // The composite's own structural objects, written into the current list before its children
    // are walked (with the arguments of the walk); none here.
    virtual void CompleterListeElementCSTFileLocal(
        const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
        t_elt3d_complexe* p_CurrentListeObj, bool p_forTrimmingPreProcess,
        const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
        TStringList* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root, t_element3D* p_singleElemToExport,
        t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ);

private:
    // The common start of the drawing pass-through: false when nothing is drawn; else the frame
    // and the lock state the children get, with the selection name loaded.
    bool glDebutPassage(const t_mat44& p_repere, bool p_selection, bool p_selectLocked, bool p_parentUnlocked,
                        const DrawPart* p_partie, t_mat44& pv_repere, bool& pv_locked);
    // The pass-through of one drawing call: glDebutPassage for p_partie (none: every part), then
    // p_draw(child, frame, children unlocked) for each child in order.
    template <class Draw>
    void DrawChildren(const t_mat44& p_repere, bool p_selection, bool p_selectLocked, bool p_parentUnlocked,
                      const DrawPart* p_partie, Draw&& p_draw);

protected:
    t_elt3d_complexe(const t_elt3d_complexe& p_source);
    // Everything of the source but its children, which the copy made part by part adds.
    struct ChildrenLeftOut {};
    t_elt3d_complexe(const t_elt3d_complexe& p_source, ChildrenLeftOut);
    friend std::unique_ptr<t_elt3d_complexe> copy_part_by_part(const t_elt3d_complexe&,
                                                               const std::function<void()>&);

    // For a visible composite whose polylines are drawn (false otherwise): its own part
    // (CompleterListeElementCSTFileLocal), then a structural list named after it, made by the
    // current list and added to it, into which the children are walked in their own frame
    // (excluded children left out; given a single element, only the child composites holding it
    // and the element itself). The list is dropped again when it stays empty; no list is made
    // when the current list makes none, and the children are then not walked.
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_liste_elements_3d f_elements;
    bool f_locked = false;
    bool f_enableSelectIfLocked = false;
    bool f_DisplayAllChildElems = true;
    bool f_SaveAlsoHiddenChildElems = true;
};

// A coordinate frame: its placement is built from its translation and its rotation (radians).
class t_repere_cplx : public t_elt3d_complexe {
public:
    t_repere_cplx() = default;
    ~t_repere_cplx() override = default;

    std::string_view GetClassName() const override { return "t_repere_cplx"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    t_vect3 GetTranslation() const { return f_translation; }
    void SetTranslation(t_vect3 p_value) { f_translation = p_value; }
    t_vect3 GetRotation() const { return f_rotation; }
    void SetRotation(t_vect3 p_value) { f_rotation = p_value; }

    // The frame's own lines of a description: translation, rotation (degrees, Y reversed), name
    // (trimmed, as written) and visibility. False, and nothing changed, for other parameters.
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation);

    // The content lines, then "translation=(x,y,z)" and the rotation line.
    void Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                      const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                      bool p_inclureMaillagesCaches) override;
    // Then the placement becomes the rotation and translation.
    void ReInitFromParams(bool p_recurse) override;
    // Then the translation is scaled too.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;

protected:
    t_repere_cplx(const t_repere_cplx& p_source) = default;
    t_repere_cplx(const t_repere_cplx& p_source, ChildrenLeftOut)
        : t_elt3d_complexe(p_source, ChildrenLeftOut{}), f_translation(p_source.f_translation),
          f_rotation(p_source.f_rotation) {}
    friend std::unique_ptr<t_elt3d_complexe> copy_part_by_part(const t_elt3d_complexe&,
                                                               const std::function<void()>&);

    t_vect3 f_translation{0, 0, 0};
    t_vect3 f_rotation{0, 0, 0};
};

// A group or a frame, no other kind: it holds parts and adds nothing of its own to building or
// copying them, so that work on a large rig can take its parts one at a time and report each.
// Nil for any other element, those derived from them included.
t_elt3d_complexe* plain_group(t_element3D& p_element);
const t_elt3d_complexe* plain_group(const t_element3D& p_element);

// The parts of p_group taken one at a time: the plain groups inside are walked through, any other
// element is one part.
int32_t plain_group_part_count(const t_elt3d_complexe& p_group);

// The copy get_copy makes of p_group, made one part at a time (see plain_group_part_count), with
// p_beforePart called before each part is copied. A p_group that is no plain group is copied whole,
// as one part.
std::unique_ptr<t_elt3d_complexe> copy_part_by_part(const t_elt3d_complexe& p_group,
                                                    const std::function<void()>& p_beforePart);

// Builds p_group as its Recalculer3D does, one part at a time (see plain_group_part_count): a
// plain group builds its parts, then itself. p_beforePart is asked before each part; a false
// answer stops the build there, and false is returned. A p_group that is no plain group is built
// whole, as one part.
bool build_part_by_part(t_elt3d_complexe& p_group, const std::function<bool()>& p_beforePart);

} // namespace tv
