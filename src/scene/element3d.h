// The scene element: the abstract base of every object of the 3D scene (spars, hulls, sails,
// cameras, measurement aids, meshes, composites and frames). It holds the placement, identity,
// colour and material, the drawing switches and the links to the scene it belongs to, and it
// declares the virtual protocol through which the view, the writers and the searches talk to every
// element. Meshes (t_3dFilaire) and composites (t_elt3d_complexe) derive from it; every element
// kind of the rig, the hull and the sail derives from one of the three.
//
// Frames: every recursive operation carries the frame of the caller (p_repere). An element's own
// frame is p_repere * f_position (the caller's frame on the left), or the identity when the element
// has global coordinates (f_positionnementGlobal), whatever frame was passed.
#pragma once

#include "foundation/types.h"
#include "scene/iges_writer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TStream;
class TStringList;
class t_blocDxf2005;
class t_pElt;
class t_3dFilaire;
class t_elt3d_complexe;
class t_element3D;
class t_liste_polygone_3d;
class t_liste_reels;
class t_liste_vect3;
class t_liste_Color;
class t_liste_PointsAndQuats;
// The state of one structural-model build; the rig defines it, the scene only passes it on.
class t_SuiviModelFile;

// The parts of an element that are drawn.
enum class DrawPart : uint8_t {
    DMAILLAGE,         // polylines
    DFACETTE,          // facets
    DFACETTESFILAIRES, // facet edges
    DPOINTS,           // isolated points
    DNORMALE,          // normals
};

// A set of DrawPart values, bit 0 for DMAILLAGE.
class t_ensemble_a_dessiner {
public:
    constexpr t_ensemble_a_dessiner() = default;
    static constexpr t_ensemble_a_dessiner All() {
        t_ensemble_a_dessiner all;
        all.f_bits = 0x1F;
        return all;
    }
    constexpr bool Contains(DrawPart p_part) const { return (f_bits & Bit(p_part)) != 0; }
    constexpr void Include(DrawPart p_part) { f_bits = static_cast<uint8_t>(f_bits | Bit(p_part)); }
    constexpr void Exclude(DrawPart p_part) { f_bits = static_cast<uint8_t>(f_bits & ~Bit(p_part)); }
    constexpr uint8_t GetBits() const { return f_bits; }
    friend bool operator==(const t_ensemble_a_dessiner&, const t_ensemble_a_dessiner&) = default;

private:
    static constexpr uint8_t Bit(DrawPart p_part) {
        return static_cast<uint8_t>(1u << static_cast<uint8_t>(p_part));
    }
    uint8_t f_bits = 0;
};

// Zone information of an element that is developed into flat pieces.
using t_infosZones = std::vector<int32_t>;

// Result lists of the searches: elements the scene owns, in the order found. Entries may be nil
// where a look-up found nothing.
using ElementRefs = std::vector<t_element3D*>;

// The outward direction of the exploded view at a point (in the frame of the scene's root).
using TFunctionVect3Parameter = std::function<t_vect3(t_vect3 pVect3)>;

// One structural-model walk as it reaches an element: the caller's frame (repere) and the root's,
// the model state and the structural list being filled, what selects the elements that take part,
// the names already exported and the scene root, the single element asked for, the rig-tuning
// results and the IQ variant. The model state and the rig-tuning results are passed on untouched;
// a composite hands its children the walk with its own frame and list.
struct CSTExportContext {
    t_mat44 repere{};
    t_mat44 repereRoot{};
    t_SuiviModelFile* SuiviModel = nullptr;
    t_elt3d_complexe* CurrentListeObj = nullptr;
    bool forTrimmingPreProcess = false;
    const ElementRefs* listeElemsToExclude = nullptr;
    bool forceExport = false;
    bool recurse = false;
    TStringList* listeElemsAlreadyExported = nullptr;
    t_elt3d_complexe* root = nullptr;
    t_element3D* singleElemToExport = nullptr;
    t_elt3d_complexe* ListeObjResultDockTune = nullptr;
    bool ForIQ = false;
};

// The viewer's drawing switches, which decide what of a mesh a pick can meet: facets when wire
// or volume is on, polylines when polylines are on (or volume with the element's 3D outline).
struct PickSwitches {
    bool filaire = false;
    bool volume = false;
    bool points = false;
    bool mailles = false;
    bool normales = false;
};

// A selection frustum: four side planes, each through one corner of the base rectangle (A, B, C,
// D in order round it) with its inward normal. A point is inside when it lies on the positive side
// of all four.
struct SelectionFrustum {
    std::array<t_vect3, 4> points{};
    std::array<t_vect3, 4> normals{};
};

// The resources attached to the elements of a project (pictures, textures, imported files): their
// names and their streams, kept in step. The project creates one and hands it to its elements;
// copies of an element share it, so a copy still reads it after the original is gone.
class ResourceSet {
public:
    ResourceSet() = default;
    ResourceSet(const ResourceSet&) = delete;
    ResourceSet& operator=(const ResourceSet&) = delete;
    ~ResourceSet();

    // Appends a resource; returns its index.
    int32_t Add(const std::string& p_name, std::unique_ptr<TStream> p_stream);
    int32_t GetCount() const { return static_cast<int32_t>(f_names.size()); }
    const std::string& GetName(int32_t p_index) const;
    // The first resource of that name, letter case ignored; -1 when absent.
    int32_t IndexOfName(std::string_view p_name) const;
    // The stream of a resource, positioned at its start for the reader.
    TStream& GetStream(int32_t p_index) const;

private:
    std::vector<std::string> f_names;
    std::vector<std::unique_ptr<TStream>> f_streams;
};

class t_element3D {
public:
    t_element3D();
    t_element3D& operator=(const t_element3D&) = delete;
    virtual ~t_element3D();

    // The class's name, as searches by class compare it (letter case ignored).
    virtual std::string_view GetClassName() const { return "t_element3D"; }
    // Whether the element is a rig element, which other elements may be attached to; the rig
    // elements answer true.
    virtual bool IsElementRig() const { return false; }

    // Copies every base field of the source; the resource set is shared, not copied.
    void TransfererFrom(const t_element3D& p_source);

    // The frame of this element inside the caller's frame p_repere.
    t_mat44 GetFrame(const t_mat44& p_repere) const;

    // False when hidden; else whether the scene sees this element through all its composites.
    bool IsVisibleRecurse() const;
    // The first element this element refers to; nil when none.
    t_element3D* GetPremierElementDependant();
    // The element a reference of this element names: looked up in the composite that directly
    // holds this element, then in the whole scene, then in this element's annex elements, then in
    // the scene's; nil for an empty name or when not found.
    t_element3D* FindElementDependant(const std::string& p_nom);

    // Ambient = diffuse = the display colour with its alpha, specular = couleurSpec, emission 0;
    // applied through SetMatiere (passed on by composites) when p_recurse, else SetMatiereNonRecurse.
    void UpdateMatiere(bool p_recurse);

    // The description lines every element writes first: "nom=" and the name (when the name,
    // trimmed, is not empty; the name of the parameter object when there is one), then
    // "visible=1" or "visible=0".
    std::vector<std::string> DesBaseLines();

    // ---- plain accessors ----------------------------------------------------------------
    t_element3D* Getscene() const { return f_scene; }
    t_element3D* GetelementsAnnexes() const { return f_elementsAnnexes; }
    const t_mat44& Getposition() const { return f_position; }
    void Setposition(const t_mat44& p_position) { f_position = p_position; }
    int32_t Getnumero() const { return f_numero; }
    void Setnumero(int32_t p_numero) { f_numero = p_numero; }
    void Setidentificateur(const std::string& p_identificateur) { f_identificateur = p_identificateur; }
    const std::string& Getcode() const { return f_code; }
    void Setcode(const std::string& p_code) { f_code = p_code; }
    const std::string& Getgenre() const { return f_genre; }
    void Setgenre(const std::string& p_genre) { f_genre = p_genre; }
    t_coulRGB Getcouleur() const { return f_couleur; }
    uint8_t GetcouleurAlpha() const { return f_couleurAlpha; }
    t_coul4 GetcouleurSpec() const { return f_couleurSpec; }
    bool GetuseLighting() const { return f_useLighting; }
    t_coul4 GetCouleurAmbiante() const { return f_couleurAmbiante; }
    t_coul4 GetCouleurDiffuse() const { return f_couleurDiffuse; }
    t_coul4 GetCouleurSpeculaire() const { return f_couleurSpeculaire; }
    t_coul4 GetCouleurEmission() const { return f_couleurEmission; }
    void SetCouleurAmbiante(t_coul4 p_value) { f_couleurAmbiante = p_value; }
    void SetCouleurDiffuse(t_coul4 p_value) { f_couleurDiffuse = p_value; }
    void SetCouleurSpeculaire(t_coul4 p_value) { f_couleurSpeculaire = p_value; }
    void SetCouleurEmission(t_coul4 p_value) { f_couleurEmission = p_value; }
    t_vect3 Getcentre_local() const { return f_centre_local; }
    void Setcentre_local(t_vect3 p_value) { f_centre_local = p_value; }
    float Getrayon_Englobant() const { return f_rayon_Englobant; }
    void Setrayon_Englobant(float p_value) { f_rayon_Englobant = p_value; }
    bool GetdessinerCouleurs() const { return f_dessinerCouleurs; }
    bool GetaDessiner() const { return f_aDessiner; }
    void SetaDessiner(bool p_value) { f_aDessiner = p_value; }
    t_ensemble_a_dessiner Getensemble_a_dessiner() const { return f_ensemble_a_dessiner; }
    void Setensemble_a_dessiner(t_ensemble_a_dessiner p_value) { f_ensemble_a_dessiner = p_value; }
    t_vect3 Getvecteur_eclatement() const { return f_vecteur_eclatement; }
    bool Getexportable() const { return f_exportable; }
    void Setexportable(bool p_value) { f_exportable = p_value; }
    // Made by the description reader from another element's block (a named cone's anchors, a
    // symmetric cone's mirror): that block makes it again at every reading, so the element writes
    // no block of its own, or the next reading would hold it twice.
    bool GetrefaitALaLecture() const { return f_refaitALaLecture; }
    void SetrefaitALaLecture(bool p_value) { f_refaitALaLecture = p_value; }
    bool GetUseTransparency() const { return f_useTransparency; }
    bool GetDraw3dOutline() const { return f_draw3DOutline; }
    bool GetestSelectionnable() const { return f_estSelectionnable; }
    void SetestSelectionnable(bool p_value) { f_estSelectionnable = p_value; }
    bool GetDessinGroupe() const { return f_dessinGroupe; }
    void SetDessinGroupe(bool p_value) { f_dessinGroupe = p_value; }
    int8_t GetDessinGroupeIsElemSecondaire() const { return f_dessinGroupeIsElemSecondaire; }
    void SetDessinGroupeIsElemSecondaire(int8_t p_value) { f_dessinGroupeIsElemSecondaire = p_value; }
    uint8_t GetLayerEclatement() const { return f_layerEclatement; }
    bool GetpositionnementGlobal() const { return f_positionnementGlobal; }
    void SetpositionnementGlobal(bool p_value) { f_positionnementGlobal = p_value; }
    const std::string& Getchemin() const { return f_chemin; }
    void Setchemin(const std::string& p_value) { f_chemin = p_value; }
    const std::shared_ptr<const ResourceSet>& GetlisteRessources() const { return f_listeRessources; }
    void SetlisteRessources(std::shared_ptr<const ResourceSet> p_value) {
        f_listeRessources = std::move(p_value);
    }

    // ---- the element protocol -----------------------------------------------------------
    virtual void Setcouleur(t_coulRGB p_couleur);
    virtual void SetcouleurAlpha(uint8_t p_alpha);
    virtual void SetcouleurSpec(t_coul4 p_couleur);
    virtual void SetdessinerCouleurs(bool p_value);

    // When the name is this element's (letter case ignored): its frame in p_repere and true; else
    // the identity and false.
    virtual bool trouve_chgt_repere(const std::string& p_nom, const t_mat44& p_repere, t_mat44& pv_repere);
    // Adds this element when its genre is p_genre (letter case ignored) and it is visible or
    // p_seulementVisibles is not set.
    virtual void trouve_elements_genre(const std::string& p_genre, ElementRefs& pv_liste,
                                       bool p_seulementVisibles);
    // The same with the class's name.
    virtual void trouve_elements_classe(const std::string& p_classe, ElementRefs& pv_liste,
                                        bool p_seulementVisibles);
    // Frames are found by the composites; nothing here.
    virtual void trouve_elements_repere_cplx(ElementRefs& pv_liste, bool p_seulementVisibles);
    // Adds this element when p_texte occurs in its name (letter case counts).
    virtual void trouve_elements_identContientString(const std::string& p_texte, ElementRefs& pv_liste,
                                                     bool p_seulementVisibles, bool p_plusieursElements,
                                                     bool p_recurseDansVerrouilles);
    // Adds one line: p_indentation repeated p_niveau times, then the name.
    virtual TStringList& Liste(TStringList& p_liste, int32_t p_niveau, const std::string& p_indentation);

    virtual void set_vecteur_eclatement(t_vect3 p_value);
    virtual void SetUseTransparency(bool p_value);
    virtual void SetDraw3dOutline(bool p_value);
    virtual void SetLayerEclatement(uint8_t p_value);
    virtual void SetuseLighting(bool p_value);

    // The name; elements whose name is derived override it.
    virtual std::string Getidentificateur() const;
    // The parameter object of an element built from description text; nil here.
    virtual t_pElt* GetpElt() const;
    // This element when p_nom is its name (letter case ignored), else nil.
    virtual t_element3D* trouve_element(const std::string& p_nom, bool p_seulementDansEnfants);
    // Whether p_element is visible through every composite of this element.
    virtual bool IsElementVisible(const t_element3D* p_element) const;
    virtual std::unique_ptr<t_element3D> get_copy() const = 0;
    // Stores the colours; the parameter object, when there is one, takes the colour and alpha.
    virtual void UpdateCouleur(t_coulRGB p_couleur, uint8_t p_alpha, t_coul4 p_couleurSpec, bool p_recurse);

    // The description lines of the element, into an open description file and into a list.
    virtual void Ecrire_DansfichierDes(TStream& p_fichier);
    virtual void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                       const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                       bool p_inclureMaillagesCaches);

    virtual void SetMatiere(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire, t_coul4 p_emission);
    virtual void SetMatiereNonRecurse(t_coul4 p_ambiante, t_coul4 p_diffuse, t_coul4 p_speculaire,
                                      t_coul4 p_emission);
    // As trouve_chgt_repere with the element compared by identity.
    virtual bool trouve_chgt_repere_elem(const t_element3D* p_element, const t_mat44& p_repere,
                                         t_mat44& pv_repere);
    // Re-applies the parameter object: name, colours, code, placement and visibility; then
    // UpdateMatiere.
    virtual void ReInitFromParams(bool p_recurse);
    virtual void invalider3D();
    virtual void Recalculer3D();
    virtual void Recalculer3DSiNecessaire();
    virtual void reassigne_scene(t_element3D* p_scene);
    virtual void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes);
    virtual void ScaleElem(float p_facteur, t_element3D* p_elementFixe);
    // pv_resultat false here: the element cannot be scaled per axis.
    virtual void ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                                bool& pv_resultat);
    virtual void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire& p_destination,
                                        bool p_seulementVisibles);
    // The polylines of the element, in the frame, each as a new polygon; with a colour list, the
    // element's colour (R + 256 G + 65536 B) for each. Elements without polylines add nothing.
    virtual void FillListePoly(t_liste_polygone_3d& pv_polys, t_liste_Color* pv_couleurs,
                               const t_mat44& p_repere, bool p_seulementVisibles);

    // References to other elements by name. Elements that refer to others override slots
    // FillNomsAncragesInduitsDependantNomElem to SetNomRefInterneElementDependant; the base has
    // no references. A reference is a name and, in step, an internal part (an anchor name).

    // Renames the references to p_element to p_nouveauNom; an internal reference found in the
    // initial anchor names takes the changed name at the same position.
    virtual void MAJElementDependant(const std::string& p_nouveauNom, const t_element3D* p_element,
                                     const TStringList* p_nomsAncragesInitiaux,
                                     const TStringList* p_nomsAncragesModifies);
    // Renames the references named p_ancienNom (letter case ignored), and their internal parts as
    // above when both anchor lists are given.
    virtual void RemplacerNomElementDependant(const std::string& p_ancienNom, const std::string& p_nouveauNom,
                                              const TStringList* p_nomsAncragesInitiaux,
                                              const TStringList* p_nomsAncragesModifies);
    // Replaces every reference equal to the old pair (letter case ignored) by the new pair.
    virtual void RemplacerRefElementDependant(const std::string& p_ancienneRef,
                                              const std::string& p_ancienneRefInterne,
                                              const std::string& p_nouvelleRef,
                                              const std::string& p_nouvelleRefInterne);
    // The elements referred to, in step with the reference names and their internal parts: each
    // name is looked up in the composite holding this element, the scene's children, the annex
    // elements and the scene's annex root, in that order; nil where none holds it.
    virtual void GetElementDependants(ElementRefs& pv_elements, TStringList& pv_refs,
                                      TStringList& pv_refsInternes);
    virtual void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                         TStringList& pv_nomsAncrages);
    virtual void FillListDependantChildElems(ElementRefs& p_elements, const std::string& p_nouveauNomParent,
                                             TStringList& p_nouveauxNoms);
    virtual bool GetExcludedFromTrimmingPreProcess() const;
    virtual void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                         TStringList* pv_nomsElementsCorrespondants);
    virtual void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                                bool p_seulementSiVisible);
    virtual void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom);
    virtual void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom);

    // Before the elements of a source scene join a target scene: when the target holds this
    // element's name, "x" is appended until neither scene holds it, and the source renames its
    // references to the new name.
    virtual void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible);
    virtual t_infosZones GetInfosZones() const;
    virtual bool HasTexture() const;
    // The texture stream, owned by the element; nil here.
    virtual TStream* GetStreamTexture();
    // The angles of the placement; the argument is not used here.
    virtual t_vect3 GetRotationLocale(t_vect3 p_positionLocale) const;
    // One line of an HTML report: the name in bold, then a line break.
    // Geometry writers (element_writers.cpp). With p_premierNiveau (the outermost call) the stream
    // is rewound and the file's header and trailer are written; nested calls pass false. Points
    // are written in the element's frame, GetFrame(p_repere), the outermost call passing the
    // identity. The base writes nothing: meshes and composites write.
    virtual void EcrireDAT3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere);
    virtual void EcrireDXF3D(TStream& p_stream, bool p_premierNiveau, const t_mat44& p_repere);
    // Gathers the polylines as curves into pv_courbes; the outermost call empties it first, then
    // writes the IGES file named p_nom from it and empties it again.
    virtual void EcrireIGS3D(TStream& p_stream, bool p_premierNiveau, t_liste_courbes_iges& pv_courbes,
                             const std::string& p_nom, const t_mat44& p_repere);
    // Adds the element's drawn polylines and faces, in GetFrame(p_repere), to the block; with
    // p_seulementVisibles nothing of a hidden element; with p_doubleFacettes every face also
    // turned the other way. Nothing here.
    virtual void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                              bool p_seulementVisibles, bool p_doubleFacettes);
    virtual void ExportToReport(TStringList& p_rapport, bool p_ajouterEntete);
    virtual void LisserNormalesFacettes(float p_seuilAngle);
    // Asked of the structural list being filled: a new list of that structural name into which a
    // composite's children are exported, added nowhere yet. Only structural lists make one; nil
    // here.
    virtual std::unique_ptr<t_elt3d_complexe> Create_CST_listeObject(const std::string& p_nomCST);
    // The structural-model walk. The element kind's refusals come first (RefusesCSTExport: a kind
    // that writes structural objects refuses once its name is recorded, and where the model is
    // not one it can be written into). Then the element takes part when it is visible and, unless
    // the export is forced, when it belongs to the model asked for: for IQ only to the trimming
    // pre-process model, otherwise to the pre-process model when it is not excluded from it and
    // to the main model when it is. Given a single element to export, only that element takes
    // part (composites always do). The elements it refers to are exported first, then, for a
    // single element, the composite that holds it in p_root; then its name is recorded as
    // exported. Last the kind writes its structural objects (ExportCSTObjects), whose answer is
    // the walk's. True when it took part. p_CurrentListeObj is the structural list being filled,
    // p_SuiviModel and p_ListeObjResultDockTune are passed on untouched.
    //
    // While an element walks the elements it refers to it is marked: a reference to it met in
    // that walk (a cycle of references) counts as exported, so the walk ends.
    bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                      t_SuiviModelFile* p_SuiviModel, t_elt3d_complexe* p_CurrentListeObj,
                                      bool p_forTrimmingPreProcess, const ElementRefs* p_listeElemsToExclude,
                                      bool p_forceExport, bool p_recurse,
                                      TStringList* p_listeElemsAlreadyExported, t_elt3d_complexe* p_root,
                                      t_element3D* p_singleElemToExport,
                                      t_elt3d_complexe* p_ListeObjResultDockTune, bool p_ForIQ);
    bool CompleterListeElementCSTFile(const CSTExportContext& p_export);
    // Exports the elements this element refers to, each as the single element of a walk of the
    // root from the root's frame, unless its name is already recorded or it is being exported.
    // Nothing without a list of exported names, for an element already recorded, or for an
    // excluded one.
    void CompleterListeElementCSTFileElemDependant(const CSTExportContext& p_export);
    // True while the element walks the elements it refers to.
    bool GetExportCSTEnCours() const { return f_exportCSTEnCours; }
    // Hands over the result of a rig-tuning computation: the deformed rig's structural list, the
    // solver's points and quaternions by node index, the scene-to-model placement and the model
    // type (as an integer). Elements that can be drawn deformed keep them; nothing here.
    virtual void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                       const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                       const t_mat44& p_MatMiseEnPlaceCST, int32_t p_modelTypeRigDeforme);
    // Mass (kg) and barycentre of the element in p_repere; 0 at the origin here.
    virtual void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                          t_elt3d_complexe* p_racine, float& pv_masse,
                                          t_vect3& pv_barycentre);

    // ---- picking and the exploded view (element_picking.cpp) ------------------------------
    // The frame rules are those of drawing: an element's frame is GetFrame(p_repere). The lock
    // rules too: p_parentUnlocked says no locked composite lies above; a locked composite is
    // entered only with p_selectLocked, and then its meshes count only when selectable.

    // Appends every element the line p_point + t p_direction meets (the whole line, unless clip
    // planes bound its depth (hit - point) . unit(direction) to p_near..p_far), with the first hit
    // found on it (in the caller's frame) and its distance from p_point. Facets are met within
    // p_epsilon; polylines within p_marge (a distance in orthographic views, an angle seen from
    // p_point in perspective). Nothing here.
    virtual void FillIntersectionAvecDroite(const t_mat44& p_repere, t_vect3 p_point, t_vect3 p_direction,
                                            bool p_selectLocked, bool p_parentUnlocked,
                                            ElementRefs& pv_elements, t_liste_vect3& pv_points,
                                            t_liste_reels& pv_distances, float p_epsilon, bool p_ortho,
                                            float p_marge, bool p_useClipPlanes, float p_near, float p_far,
                                            const PickSwitches& p_switches);
    // Appends every element that has a facet edge or polyline segment inside the frustum, found
    // by sampling each (at most 51 samples). The frustum gives its samples no depth, so the clip
    // planes and the mean sampling distance do not change what is found; pv_debugCount grows by
    // the samples tried. Nothing here.
    virtual void FillIntersectionAvecConeBaseRect(const t_mat44& p_repere, const SelectionFrustum& p_frustum,
                                                  bool p_selectLocked, bool p_parentUnlocked,
                                                  ElementRefs& pv_elements, bool p_ortho,
                                                  bool p_useClipPlanes, float p_near, float p_far,
                                                  const PickSwitches& p_switches,
                                                  float p_distanceDiscretisationMoyenne,
                                                  int32_t& pv_debugCount);
    // The exploded view: meshes move their nodes along the direction function until their facets
    // no longer cross those of the meshes of lower layers in p_autresElements. Nothing here.
    virtual void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_autresElements,
                         const TFunctionVect3Parameter& p_fonctionNormale, float p_pas);

    // ---- drawing with OpenGL 1.x into the current context (through gl_api()) ------------
    // Every drawing call gets the caller's frame. p_selection: drawing for picking, where no
    // colour is set and unpickable elements are skipped; p_selectLocked: locked composites may
    // be picked as one block; p_parentUnlocked: no locked composite lies above, so the element
    // loads its own selection name. p_noeuds: the nodes already in the global frame, or nil.
    // Elements without a geometry draw nothing.
    virtual void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                      bool p_parentUnlocked, const t_arrayOfVect3* p_noeuds);
    virtual void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                       bool p_parentUnlocked, bool p_useTexture, int32_t p_textureMode,
                                       const t_arrayOfVect3* p_noeuds);
    virtual void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                              bool p_parentUnlocked, const t_arrayOfVect3* p_noeuds);
    virtual void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                     bool p_parentUnlocked);
    virtual void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                       bool p_parentUnlocked);
    // The shadow volume of the facets along p_direction, its near cap moved by p_decalage.
    virtual void glDessiner3d_Shadow(const t_mat44& p_repere, t_vect3 p_direction, t_vect3 p_decalage);
    // Item numbers in the bitmap font whose display lists start at p_police.
    virtual void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                           bool p_selection, bool p_selectLocked, bool p_parentUnlocked,
                                           int32_t p_police);
    virtual void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection, bool p_selectLocked,
                                   t_ensemble_a_dessiner p_parties, bool p_filaire, bool p_normales,
                                   bool p_volume, bool p_mailles, bool p_points, bool p_parentUnlocked,
                                   bool p_useTexture, int32_t p_textureMode);

protected:
    // The copy of an element: the defaults, then every base field of the source.
    t_element3D(const t_element3D& p_source);

    // Whether the element kind stays out of the structural model before the walk takes it; an
    // element kind that writes structural objects says so here. Nothing keeps an element out here.
    virtual bool RefusesCSTExport(const CSTExportContext& p_export) const;
    // The structural objects the element writes once the walk has taken it, into
    // p_export.CurrentListeObj; the walk's answer is this one's. Nothing here: true.
    virtual bool ExportCSTObjects(const CSTExportContext& p_export);

    // Whether this element passes the visibility rule of the searches.
    bool PassesVisibility(bool p_seulementVisibles) const { return !p_seulementVisibles || f_aDessiner; }

    t_element3D* f_scene = nullptr;           // root of the scene, not owned
    t_element3D* f_elementsAnnexes = nullptr; // root of the scene's annex elements, not owned
    t_mat44 f_position{};                     // placement in the parent's frame
    int32_t f_numero = 0;                     // selection name when drawn
    std::string f_identificateur;
    std::string f_code;
    std::string f_genre;
    t_coulRGB f_couleur{255, 0, 0};
    uint8_t f_couleurAlpha = 255;
    t_coul4 f_couleurSpec{0.95f, 0.95f, 0.95f, 0.99f};
    bool f_useLighting = true;
    t_coul4 f_couleurAmbiante{};
    t_coul4 f_couleurDiffuse{};
    t_coul4 f_couleurSpeculaire{};
    t_coul4 f_couleurEmission{};
    t_vect3 f_centre_local{};
    float f_rayon_Englobant = 0;
    bool f_dessinerCouleurs = true;
    bool f_aDessiner = true;
    t_ensemble_a_dessiner f_ensemble_a_dessiner = t_ensemble_a_dessiner::All();
    t_vect3 f_vecteur_eclatement{};
    bool f_exportable = true;
    bool f_refaitALaLecture = false;
    bool f_useTransparency = true;
    bool f_draw3DOutline = false;
    bool f_estSelectionnable = true;
    bool f_dessinGroupe = false;
    int8_t f_dessinGroupeIsElemSecondaire = -1;
    uint8_t f_layerEclatement = 0;
    bool f_positionnementGlobal = false;
    std::string f_chemin;
    std::shared_ptr<const ResourceSet> f_listeRessources;

private:
    // The walk's own rules (visibility, the model asked for, the single element), the export of
    // the elements it refers to and the recording of its name: true when the element takes part.
    bool EnterCSTExport(const CSTExportContext& p_export);

    // Set while the structural walk exports this element's references; never copied.
    bool f_exportCSTEnCours = false;
};

// The identity placement.
t_mat44 mat44_identity();

// A copy of p_source (its get_copy) as the kind T; nil, the copy freed, when the copy is not a T.
template <class T> std::unique_ptr<T> copy_as(const t_element3D& p_source) {
    std::unique_ptr<t_element3D> copy = p_source.get_copy();
    if (dynamic_cast<T*>(copy.get()) == nullptr)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

} // namespace tv
