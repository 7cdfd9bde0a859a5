// The meshes of a zone's panels and internal patches made ready for flattening, one per panel, and
// their list. The zone owns them as caches; the panel development fills the classes.
//
// A mesh to develop holds three node sets, each a list of 3D points: seam nodes (node type 0),
// extremity nodes (type 1) and internal nodes (type 2, the points of marks and lines). Rows of
// points name nodes of one set by their index: seam rows, panel after panel (f_info_zones gives
// how many rows each panel has), two extremity rows per panel (2k joins the first points of
// panel k's seam rows, 2k+1 their last points) and internal rows. Beside them the mesh keeps what
// the flattening needs per panel and a set of development options.
#pragma once

#include "foundation/listes.h"
#include "foundation/matrice.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "seams/development_records.h"
#include "seams/progress_event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class t_3dAdevelopper;
class t_3dFilaire;
class t_arbre_zones;
class t_elt3d_complexe;
class t_polygone_3d;

// Node type codes of a mesh to develop; -1 marks a node not found.
inline constexpr int32_t kNoeudCouture = 0;
inline constexpr int32_t kNoeudExtremite = 1;
inline constexpr int32_t kNoeudInterne = 2;

// A point of a row. tipePt and modePt go onto the developed flat point; isPtMailleCouture tells
// where the point came from (1 along a seam, 0 end pairings and marks, -1 otherwise). The
// defaults are the point a row gives for an index outside it.
struct t_infoPoint {
    int32_t numero = 0;
    int32_t tipePt = 1;
    int32_t modePt = 1;
    float ecartFibreAv = 0;
    float ecartFibreAp = 0;
    int8_t isPtMailleCouture = -1;
    friend bool operator==(const t_infoPoint&, const t_infoPoint&) = default;
};

// A row of points.
class t_liste_Infopoint : public TValueList<t_infoPoint> {
public:
    t_liste_Infopoint() = default;
    t_liste_Infopoint(const t_liste_Infopoint& p_source) = default;
    ~t_liste_Infopoint() override = default;

    // A copy of the point; the default point outside the row.
    t_infoPoint get_element(int32_t p_indice) const;
    // Replaces the point; an index at or past the end appends.
    void set_element(int32_t p_indice, const t_infoPoint& p_element) { StoreOrAppend(p_indice, p_element); }
    void Ajouter_element_Infopoint(int32_t p_num, int32_t p_tipePt, int32_t p_modePt, float p_ecartFibreAv,
                                   float p_ecartFibreAp, int8_t p_isPtMailleCouture);
    // Before p_indice (0..count; the count appends).
    void Inserer_element_Infopoint(int32_t p_indice, int32_t p_num, int32_t p_tipePt, int32_t p_modePt,
                                   float p_ecartFibreAv, float p_ecartFibreAp, int8_t p_isPtMailleCouture);
    void Supprimer_element_Infopoint(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    // Appends to p_poly, point after point, the position of the seam node each point numbers.
    void AppendNodesToPolygon(const t_3dAdevelopper& p_maillage, t_polygone_3d& p_poly) const;
};

// Rows of points; a row's index is its position.
class t_mat_infoPoint : public TOwnedList<t_liste_Infopoint> {
public:
    t_mat_infoPoint() = default;
    // Every row copied.
    t_mat_infoPoint(const t_mat_infoPoint& p_source);
    ~t_mat_infoPoint() override = default;

    // A copy of the point; EListError outside the rows or the row.
    t_infoPoint GET_valeur(int32_t i_lig, int32_t i_col) const { return GetMaille(i_lig)->Items(i_col); }
    // The row itself, still owned here.
    t_liste_Infopoint* GetMaille(int32_t p_iMaille) const { return Items(p_iMaille); }
    // Points of the row; 0 for a row index at or past the rows.
    int32_t GET_count(int32_t i_lig) const;
    void Supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// The mesh to develop of one or several panels.
class t_3dAdevelopper {
public:
    t_3dAdevelopper();
    // Deep copy of every list; the progress callback and the split zone are shared.
    t_3dAdevelopper(const t_3dAdevelopper& p_source);
    t_3dAdevelopper& operator=(const t_3dAdevelopper&) = delete;
    ~t_3dAdevelopper();
    static std::unique_ptr<t_3dAdevelopper> copie(const t_3dAdevelopper& p_elt) {
        return std::make_unique<t_3dAdevelopper>(p_elt);
    }

    // A mesh of the wire element's nodes as seam nodes and its rows as seam rows (points of kind
    // 1, mode 1, no fibre gaps, flag -1), with one panel per entry of p_infosZones.
    static std::unique_ptr<t_3dAdevelopper>
    importer_depuis_3dFilaire(t_3dFilaire& p_elt, const std::vector<int32_t>& p_infosZones);

    // ---- adders ------------------------------------------------------------------------------
    void Ajouter_Noeud_coutures(t_vect3 p_Noeud) { f_Noeuds_coutures.ajouter(p_Noeud); }
    void Ajouter_Noeud_extremites(t_vect3 p_Noeud) { f_noeuds_extremites.ajouter(p_Noeud); }
    void Ajouter_Noeud_interne(t_vect3 p_Noeud, t_vect3 p_normale, int32_t p_attribut);
    void Ajouter_Maille_coutures(std::unique_ptr<t_liste_Infopoint> p_Maille) {
        f_Mailles_coutures.Add(std::move(p_Maille));
    }
    void Ajouter_Maille_extremites(std::unique_ptr<t_liste_Infopoint> p_Maille) {
        f_mailles_extremites.Add(std::move(p_Maille));
    }
    // The row with its prolongation factor, layer, width, colour, section (-1 none) and panel
    // filter (empty for none).
    void Ajouter_Maille_Interne(std::unique_ptr<t_liste_Infopoint> p_Maille, float p_factProlongation,
                                const std::string& p_layerIdent, float p_width, t_coulRGB p_couleur,
                                int32_t p_idSectionMailleInterne,
                                const std::string& p_FiltrePanneauPourAjoutMarquage);
    // The seam-row count of one more panel.
    void ajout_infozones(int32_t p_nombre) { f_info_zones.ajouter(p_nombre); }
    // One more row of overlap values.
    void ajout_infoRecou(const t_liste_reels& p_liste_valeurs);
    // Back to the state before marks were laid: internal rows with their companion lists, internal
    // nodes with their normals and attributes.
    void ViderElementsInternes();

    int32_t NbNoeudsCouturesExtremites() const {
        return f_Noeuds_coutures.GetCount() + f_noeuds_extremites.GetCount();
    }
    int32_t Getnoeuds_internes_count() const { return f_noeuds_internes.GetCount(); }

    // The text after a leading "mark_" (any letter case) of an internal row's identifier; empty
    // when it has none.
    static std::string AssociatedTextFromMarkIdent(std::string_view p_ident);

    // ---- searches ----------------------------------------------------------------------------
    // The column of seam row p_imaille whose node is nearest to the point (the first on ties) and
    // its distance. EListError for an empty row.
    int32_t iNoeud_plus_proche(t_vect3 p_point, int32_t p_imaille, float& pv_dist) const;
    // Whether (x, y) of the point lies inside the polygon of the nodes of seam row i_maille1
    // followed by those of seam row i_maille2, both in row order; z plays no part.
    bool PtEntreLesMailles(t_vect3 p_p, int32_t i_maille1, int32_t i_maille2) const;
    // The node of the chosen sets nearest to p_Point, searched from the given first indices
    // (negative: 0) in the order seam, extremity, internal; an earlier node wins a tie. With
    // p_checkResultWithScalar a node counts only when it lies strictly ahead of p_PosPtRefPourCheck
    // along p_vectPourCheck; when none does, the search runs again without the check. Gives the
    // node's position, index and type; index 0, type 0 and the origin when nothing was searched.
    t_vect3 RechercheNoeudLePlusProche(t_vect3 p_Point, bool p_rechercheNoeudsCoutures,
                                       bool p_rechercheNoeudsExtremites, bool p_rechercheNoeudsInternes,
                                       int32_t p_indiceNoeudCoutureDeb, int32_t p_indiceNoeudExtremiteDeb,
                                       int32_t p_indiceNoeudInterneDeb, int32_t& p_indiceNoeud,
                                       int32_t& p_typeNoeud, bool p_checkResultWithScalar,
                                       t_vect3 p_PosPtRefPourCheck, t_vect3 p_vectPourCheck) const;

    // ---- exports (the caller owns the result) -------------------------------------------------
    // One wire element: the seam rows with facets between consecutive rows, the columns of each
    // panel, and each internal node joined by a triangle to the nearer of the two rows around it.
    std::unique_ptr<t_3dFilaire> export_3dFilaire() const;
    // One wire element per panel of two seam rows, named after the panel, its ends closed by the
    // extremity rows and the chords between the rows' end points.
    std::unique_ptr<t_elt3d_complexe> export_3dComplexe(bool p_dessinerMaillesCoutures) const;

    // ---- lists -------------------------------------------------------------------------------
    t_liste_vect3& GetNoeuds_triangulation() { return f_Noeuds_triangulation; }
    t_Mat_entiers& Gettriangle_triangulation() { return f_triangle_triangulation; }
    t_liste_vect3& GetNoeuds_coutures() { return f_Noeuds_coutures; }
    const t_liste_vect3& GetNoeuds_coutures() const { return f_Noeuds_coutures; }
    t_liste_vect3& Getnoeuds_extremites() { return f_noeuds_extremites; }
    const t_liste_vect3& Getnoeuds_extremites() const { return f_noeuds_extremites; }
    const t_liste_vect3& Getnoeuds_internes() const { return f_noeuds_internes; }
    const t_liste_vect3& Getnormales_noeuds_internes() const { return f_normales_noeuds_internes; }
    const t_liste_indice& Getattributs_noeuds_internes() const { return f_attributs_noeuds_internes; }
    t_mat_infoPoint& GetMailles_coutures() { return f_Mailles_coutures; }
    const t_mat_infoPoint& GetMailles_coutures() const { return f_Mailles_coutures; }
    t_mat_infoPoint& Getmailles_extremites() { return f_mailles_extremites; }
    const t_mat_infoPoint& Getmailles_extremites() const { return f_mailles_extremites; }
    const t_mat_infoPoint& Getmailles_internes() const { return f_mailles_internes; }
    t_mat_infoPoint& GetMailles_seamToSeamPlus() { return f_mailles_seamToSeamPlus; }
    const t_liste_entiers& Getinfo_zones() const { return f_info_zones; }
    t_liste_indice& Getinfo_indiceNoeudDroitFil() { return f_info_indiceNoeudDroitFil; }
    t_liste_indice& Getinfo_indiceNoeudDroitFilComplementaire() {
        return f_info_indiceNoeudDroitFilComplementaire;
    }
    t_liste_indice& Getinfo_typeNoeudDroitFil() { return f_info_typeNoeudDroitFil; }
    t_liste_indice& Getinfo_typeNoeudDroitFilComplementaire() {
        return f_info_typeNoeudDroitFilComplementaire;
    }
    t_liste_indice& Getinfo_categorieDroitFil() { return f_info_categorieDroitFil; }
    t_liste_indice& Getinfo_directionDroitFil() { return f_info_directionDroitFil; }
    t_liste_reels& Getinfo_OffsetAngleDroitFil() { return f_info_OffsetAngleDroitFil; }
    t_liste_info_seamToSeamPlus& Getinfo_SeamToSeamPlus() { return f_info_SeamToSeamPlus; }
    t_liste_Boolean& Getinfo_flipPanel() { return f_info_flipPanel; }
    t_matrice& Getinfo_recouvrement() { return f_info_recouvrement; }
    const t_matrice& Getinfo_recouvrement() const { return f_info_recouvrement; }
    t_liste_info_coutures& Getinfo_coutures() { return f_info_coutures; }
    TStringList& Getinfo_Panneaux() { return f_info_Panneaux; }
    const TStringList& Getinfo_Panneaux() const { return f_info_Panneaux; }
    t_liste_indice& Getinfo_Panneaux_Type_Plan() { return f_info_Panneaux_Type_Plan; }
    t_liste_indice& Getinfo_Panneaux_TypeDelimitationPanneau() {
        return f_info_Panneaux_TypeDelimitationPanneau;
    }
    TStringList& Getinfo_Panneaux_IdentZone() { return f_info_Panneaux_IdentZone; }
    TStringList& Getinfo_PanneauxComp() { return f_info_PanneauxComp; }
    TStringList& Getinfo_yarnPatches() { return f_info_yarnPatches; }
    const t_liste_reels& Getprolonge_mailles_internes() const { return f_prolonge_mailles_internes; }
    const t_liste_reels& Getwidth_mailles_internes() const { return f_width_mailles_internes; }
    const TStringList& GetIdent_Mailles_internes() const { return f_Ident_Mailles_internes; }
    const t_liste_CoulRGB& Getcouleur_mailles_internes() const { return f_couleur_mailles_internes; }
    const t_liste_indice& GetidSection_mailles_internes() const { return f_idSection_mailles_internes; }
    const TStringList& GetFiltrePanneauPourAjoutMarquage_mailles_internes() const {
        return f_FiltrePanneauPourAjoutMarquage_mailles_internes;
    }
    t_liste_liste_recouvrement& Getliste_liste_recouvrement() { return f_liste_liste_recouvrement; }
    t_liste_liste_postModifPanneau& Getliste_liste_PostModifPanneau() {
        return f_liste_liste_PostModifPanneau;
    }
    t_liste_indice& Getliste_pinces_negatives() { return f_liste_pinces_negatives; }
    t_liste_couple_entiers& Getliste_type_couture_par_panneaux() { return f_liste_type_couture_par_panneaux; }

    // ---- options -----------------------------------------------------------------------------
    bool GetposeRecouvrement() const { return f_poseRecouvrement; }
    void SetposeRecouvrement(bool p_value) { f_poseRecouvrement = p_value; }
    bool GetposeRecouvrementZone() const { return f_poseRecouvrementZone; }
    void SetposeRecouvrementZone(bool p_value) { f_poseRecouvrementZone = p_value; }
    bool GetMarkToCross() const { return f_MarkToCross; }
    void SetMarkToCross(bool p_value) { f_MarkToCross = p_value; }
    bool GetUseDifferentMarks() const { return f_UseDifferentMarks; }
    void SetUseDifferentMarks(bool p_value) { f_UseDifferentMarks = p_value; }
    float GetCrossSize() const { return f_CrossSize; }
    void SetCrossSize(float p_value) { f_CrossSize = p_value; }
    bool GetlissageYarns() const { return f_lissageYarns; }
    void SetlissageYarns(bool p_value) { f_lissageYarns = p_value; }
    bool GetlissageYarnsHautePrecision() const { return f_lissageYarnsHautePrecision; }
    void SetlissageYarnsHautePrecision(bool p_value) { f_lissageYarnsHautePrecision = p_value; }
    float GetcoeffLissage1() const { return f_coeffLissage1; }
    void SetcoeffLissage1(float p_value) { f_coeffLissage1 = p_value; }
    float GetcoeffLissage2() const { return f_coeffLissage2; }
    void SetcoeffLissage2(float p_value) { f_coeffLissage2 = p_value; }
    float GetminimumYarnLength() const { return f_minimumYarnLength; }
    void SetminimumYarnLength(float p_value) { f_minimumYarnLength = p_value; }
    float GetmaxNodeSpacingOnPasses() const { return f_maxNodeSpacingOnPasses; }
    void SetmaxNodeSpacingOnPasses(float p_value) { f_maxNodeSpacingOnPasses = p_value; }
    bool GetAllowFiberPathToStopInTheMiddleOfAPanel() const {
        return f_AllowFiberPathToStopInTheMiddleOfAPanel;
    }
    void SetAllowFiberPathToStopInTheMiddleOfAPanel(bool p_value) {
        f_AllowFiberPathToStopInTheMiddleOfAPanel = p_value;
    }
    bool GetZoneRefendue() const { return f_ZoneRefendue; }
    void SetZoneRefendue(bool p_value) { f_ZoneRefendue = p_value; }
    t_arbre_zones* GetRefZoneRefendue() const { return f_RefZoneRefendue; }
    void SetRefZoneRefendue(t_arbre_zones* p_value) { f_RefZoneRefendue = p_value; }
    bool GetRemoveBroadseams() const { return f_RemoveBroadseams; }
    void SetRemoveBroadseams(bool p_value) { f_RemoveBroadseams = p_value; }
    bool GetRemoveNegativeBroadseams() const { return f_RemoveNegativeBroadseams; }
    void SetRemoveNegativeBroadseams(bool p_value) { f_RemoveNegativeBroadseams = p_value; }
    bool GetSmoothBroadseamsStart() const { return f_SmoothBroadseamsStart; }
    void SetSmoothBroadseamsStart(bool p_value) { f_SmoothBroadseamsStart = p_value; }
    bool GetSmoothBroadseamsEnd() const { return f_SmoothBroadseamsEnd; }
    void SetSmoothBroadseamsEnd(bool p_value) { f_SmoothBroadseamsEnd = p_value; }
    const t_ProgressEvent& GetProgressEvent() const { return f_ProgressEvent; }
    void SetProgressEvent(t_ProgressEvent p_value) { f_ProgressEvent = std::move(p_value); }
    bool GetforceUtilisationContourAvecMarge() const { return f_forceUtilisationContourAvecMarge; }
    void SetforceUtilisationContourAvecMarge(bool p_value) { f_forceUtilisationContourAvecMarge = p_value; }
    bool GetmodeExportCST() const { return f_modeExportCST; }
    void SetmodeExportCST(bool p_value) { f_modeExportCST = p_value; }
    bool GetForceInterSectionElemInterneContour() const { return f_ForceInterSectionElemInterneContour; }
    void SetForceInterSectionElemInterneContour(bool p_value) {
        f_ForceInterSectionElemInterneContour = p_value;
    }

private:
    // The 2D polygon of seam row i1's nodes followed by row i2's, reversed with p_inverserSeconde.
    bool PointDansPolygoneMailles(t_vect3 p_p, int32_t i_maille1, int32_t i_maille2,
                                  bool p_inverserSeconde) const;

    t_liste_vect3 f_Noeuds_triangulation;
    t_Mat_entiers f_triangle_triangulation;
    t_liste_vect3 f_Noeuds_coutures;
    t_liste_vect3 f_noeuds_extremites;
    t_liste_vect3 f_noeuds_internes;
    t_liste_vect3 f_normales_noeuds_internes;
    t_liste_indice f_attributs_noeuds_internes;
    t_mat_infoPoint f_Mailles_coutures;
    t_mat_infoPoint f_mailles_extremites;
    t_mat_infoPoint f_mailles_internes;
    t_mat_infoPoint f_mailles_seamToSeamPlus;
    t_liste_entiers f_info_zones;
    t_liste_indice f_info_indiceNoeudDroitFil;
    t_liste_indice f_info_indiceNoeudDroitFilComplementaire;
    t_liste_indice f_info_typeNoeudDroitFil;
    t_liste_indice f_info_typeNoeudDroitFilComplementaire;
    t_liste_indice f_info_categorieDroitFil;
    t_liste_indice f_info_directionDroitFil;
    t_liste_reels f_info_OffsetAngleDroitFil;
    t_liste_info_seamToSeamPlus f_info_SeamToSeamPlus;
    t_liste_Boolean f_info_flipPanel;
    t_matrice f_info_recouvrement;
    t_liste_info_coutures f_info_coutures;
    TStringList f_info_Panneaux;
    t_liste_indice f_info_Panneaux_Type_Plan;
    t_liste_indice f_info_Panneaux_TypeDelimitationPanneau;
    TStringList f_info_Panneaux_IdentZone;
    TStringList f_info_PanneauxComp;
    TStringList f_info_yarnPatches;
    t_liste_reels f_prolonge_mailles_internes;
    t_liste_reels f_width_mailles_internes;
    TStringList f_Ident_Mailles_internes;
    t_liste_CoulRGB f_couleur_mailles_internes;
    t_liste_indice f_idSection_mailles_internes;
    TStringList f_FiltrePanneauPourAjoutMarquage_mailles_internes;
    t_liste_liste_recouvrement f_liste_liste_recouvrement;
    t_liste_liste_postModifPanneau f_liste_liste_PostModifPanneau;
    t_liste_indice f_liste_pinces_negatives;
    t_liste_couple_entiers f_liste_type_couture_par_panneaux;
    bool f_poseRecouvrement = true;
    bool f_poseRecouvrementZone = true;
    bool f_MarkToCross = false;
    bool f_UseDifferentMarks = true;
    float f_CrossSize = 0.005f;
    bool f_lissageYarns = false;
    bool f_lissageYarnsHautePrecision = false;
    float f_coeffLissage1 = 0.05f;
    float f_coeffLissage2 = 0.025f;
    float f_minimumYarnLength = -1;
    float f_maxNodeSpacingOnPasses = -1;
    bool f_AllowFiberPathToStopInTheMiddleOfAPanel = false;
    bool f_ZoneRefendue = false;
    t_arbre_zones* f_RefZoneRefendue = nullptr;
    bool f_RemoveBroadseams = false;
    bool f_RemoveNegativeBroadseams = false;
    bool f_SmoothBroadseamsStart = false;
    bool f_SmoothBroadseamsEnd = false;
    t_ProgressEvent f_ProgressEvent;
    bool f_forceUtilisationContourAvecMarge = false;
    bool f_modeExportCST = false;
    bool f_ForceInterSectionElemInterneContour = false;
};

// The meshes developed together in one pass; the list does not own them (their owners are the
// zones and the development drivers). The marking shapes are written into every mesh at once as
// internal nodes and internal rows.
class t_liste_3dAdevelopper {
public:
    t_liste_3dAdevelopper() = default;
    t_liste_3dAdevelopper(const t_liste_3dAdevelopper&) = delete;
    t_liste_3dAdevelopper& operator=(const t_liste_3dAdevelopper&) = delete;
    ~t_liste_3dAdevelopper() { ViderSansDetruire(); }

    // Forgets every mesh, from the last; the meshes stay alive.
    void ViderSansDetruire();
    void ajouter(t_3dAdevelopper* p_maillage) { f_elements.push_back(p_maillage); }
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    // The entry; EListError outside the list.
    t_3dAdevelopper* get_valeur(int32_t p_indice) const;
    // Appends the other list's meshes themselves, not copies.
    void AjouterElementsListe(const t_liste_3dAdevelopper& p_liste_3dAdevelopper);
    // Seam and extremity nodes of every mesh; internal nodes do not count.
    int32_t GetTotalNbNoeuds() const;
    void ViderElementsInternes();
    // Only the meshes of split zones, which are developed without marks.
    void ViderElementsInternesPanneauxDansZoneRefendue();
    void SetProgressEvent(const t_ProgressEvent& p_ProgressEvent);

    // Each mesh gets its own copy of the node and its normal.
    void Ajouter_Noeud_interne(t_vect3 p_Noeud, t_vect3 p_normale, int32_t p_attribut);
    // The row numbers its n points 0..n-1 as the internal nodes last added to every mesh; each
    // mesh gets a copy renumbered onto its own last n internal nodes. The row is consumed.
    void Ajouter_Maille_interne(std::unique_ptr<t_liste_Infopoint> p_Maille, float p_factProlongation,
                                const std::string& p_layerIdent, float p_width, t_coulRGB p_couleur,
                                int32_t p_idSectionMailleInterne,
                                const std::string& p_FiltrePanneauPourAjoutMarquage);

    // ---- marking shapes (unit direction vectors expected, not normalised here) -----------------
    void Ajouter_Segment(t_vect3 p_deb, t_vect3 p_fin, t_vect3 p_normaleDeb, t_vect3 p_normaleFin,
                         const std::string& p_layerIdent, int32_t p_attribut);
    void Ajouter_SegmentCentre(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille, t_vect3 p_axeNorme,
                               const std::string& p_layerIdent, int32_t p_attribut);
    void Ajouter_Croix(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille, t_vect3 p_axeNorme,
                       t_vect3 p_perpNorme, const std::string& p_layerIdent, int32_t p_attribut);
    // A "T": the bar across the axis centred on p_pos, the stem from p_pos along the axis.
    void Ajouter_DemiCroix(t_vect3 p_pos, t_vect3 p_NormaleLocale, float p_demitaille, t_vect3 p_axeNorme,
                           t_vect3 p_perpNorme, const std::string& p_layerIdent, int32_t p_attribut);
    // Short marks along the polyline near its ends: none for detail 0, the start for 1, both ends
    // from 2. With p_UnCoteSeulement each mark gets a twin end point nudged towards p_cote.
    void Ajouter_MailleMarquage(const t_polygone_3d& p_poly, t_vect3 p_normaleLocale,
                                uint8_t p_IncludeDetailMark, const std::string& p_ident,
                                bool p_UnCoteSeulement, t_vect3 p_cote,
                                const std::string& p_FiltrePanneauPourAjoutMarquage);

private:
    std::vector<t_3dAdevelopper*> f_elements;
};

} // namespace tv
