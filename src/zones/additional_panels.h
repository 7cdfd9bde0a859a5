// The additional panels of a zone: free-standing pieces of cloth drawn in their own flat
// coordinates and laid on the sail at an element of one of its plans (a batten, a slide, a reef
// line or eyelet, a tell-tale, or a seam curve of the panels plan named by its curve identifier),
// one attachment per copy. The zone owns the list and stores it in its stream record.
//
// Panel record in a stream (little-endian; a short text takes 256 bytes; a polygon is a 32-bit
// count and that many (x, y) pairs of 32-bit floats), each item present when the stamp is later
// than its date:
//   28102019  identifier; comment (and 03112019); outline; shape kind (int32); width, height
//             (float32); quantity (int32); material, width, height and quantity references;
//             panel-number flag (1 byte, and 03112019); outline-marks flag (1 byte, and 11122023)
//   29102019  internal traces, internal cuts (count, polygons); lettering (count; per mark: text,
//             x, y, angle, height, width factor as float32, centring byte)
//   26052022  first attachment: kind, index (int32), relative position, angle (float32)
//   29052022  offsets X and Y (float32);  30052022 sub-index (int32);  14062022 curve identifier
//   19032024  the four reference texts of the first attachment
//   18012023  attachment count N, then attachments 2..N with the same items (references only
//             when later than 19032024)
#pragma once

#include "curves/lettering.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;
class TStringList;
struct t_VariableTables;
class t_liste_3dAdevelopper;
class t_arbre_zones;
class t_couture;
class t_elt3d_complexe;

// A quantity from a file or a formula is kept to this many copies.
inline constexpr int32_t kMaxAdditionalPanelQty = 1000;

// The element kinds a copy attaches to.
inline constexpr int32_t kAttachBatten = 0;
inline constexpr int32_t kAttachSlide = 1;
inline constexpr int32_t kAttachReef = 2;
inline constexpr int32_t kAttachReefEyelet = 3;
inline constexpr int32_t kAttachTellTale = 4;
inline constexpr int32_t kAttachCurve = 5;

// The shapes a panel's outline is generated from; any other kind keeps the drawn outline.
inline constexpr int32_t kShapeFree = 0;
inline constexpr int32_t kShapeEllipse = 1;
inline constexpr int32_t kShapeTriangle = 2;
inline constexpr int32_t kShapeRectangle = 3;

// Where one copy of a panel lies: a negative kind leaves the copy unplaced.
class t_additionalPanelAttachmentInfo {
public:
    // The field initialisers are the values RAZ gives.
    t_additionalPanelAttachmentInfo() = default;
    static std::unique_ptr<t_additionalPanelAttachmentInfo> create();
    static std::unique_ptr<t_additionalPanelAttachmentInfo>
    copie(const t_additionalPanelAttachmentInfo& p_source);

    void RAZ();
    void TransfererFrom(const t_additionalPanelAttachmentInfo& p_source);

    int32_t f_AttachToType = -1;
    int32_t f_AttachToIndex = -1;
    int32_t f_AttachToSubIndex = -1;
    std::string f_AttachToCurveID;
    float f_AttachToRelativePos = 0.0f;
    float f_AttachToRelativeAngle = 0.0f;
    float f_AttachToOffsetX = 0.0f;
    float f_AttachToOffsetY = 0.0f;
    std::string f_VariableRelativePos;
    std::string f_VariableRelativeAngle;
    std::string f_VariableOffsetX;
    std::string f_VariableOffsetY;
};

class t_listeAdditionalPanelAttachmentInfo : private TOwnedList<t_additionalPanelAttachmentInfo> {
public:
    using TOwnedList::GetCount;

    int32_t ajouter(std::unique_ptr<t_additionalPanelAttachmentInfo> p_item) {
        return Add(std::move(p_item));
    }
    // Nil outside the list.
    t_additionalPanelAttachmentInfo* get_element(int32_t p_indice) const;
    // Replaces the item at an index below the count (freeing it), appends otherwise.
    void set_element(int32_t p_indice, std::unique_ptr<t_additionalPanelAttachmentInfo> p_item);
    // An index outside the list is ignored.
    void supprimer(int32_t p_indice);
    void vider() { Clear(); }
    // Copies of the source's items in place of this list's; no source leaves the list empty.
    void CopierValeursFrom(const t_listeAdditionalPanelAttachmentInfo* p_source);
};

class t_additionalPanel {
public:
    t_additionalPanel();
    static std::unique_ptr<t_additionalPanel> create() { return std::make_unique<t_additionalPanel>(); }
    static std::unique_ptr<t_additionalPanel> copie(const t_additionalPanel& p_source);
    t_additionalPanel(const t_additionalPanel&) = delete;
    t_additionalPanel& operator=(const t_additionalPanel&) = delete;

    void RAZ();
    // Every setting and the attachments; the mesh cache stays this panel's.
    void transfererFrom(const t_additionalPanel& p_source);
    // The outline, internal traces and cuts and the lettering.
    void transfererCustomPolys(const t_additionalPanel& p_source);
    void invalider_delaunay() { f_delaunay_ok = false; }

    // Replaces the outline by the shape of f_shapeType (a drawn outline stays) and scales it,
    // the traces, the cuts and the lettering positions to the width and height.
    void GeneratePoly();
    // One attachment per copy: trimmed or filled with unplaced ones to f_Qty; one unplaced
    // attachment for a quantity below 1.
    void AdjustListeAttachmentInfoWithQtyParameter();

    // The element a copy attaches to, in the plans of the zone's sail; false (none) for an
    // unplaced copy, a missing plan or element, or a kind above kAttachCurve.
    bool FindAttachToElem(t_arbre_zones* p_zone, const t_additionalPanelAttachmentInfo& p_attach,
                          t_couture*& pv_seam) const;
    // The first seam of the subtree whose curve identifier, trimmed and not blank, is p_ident
    // ignoring case: the zone's seams, then its zone seam and branches, then its layers.
    static t_couture* FindSeamByCurveID(t_arbre_zones* p_zone, const std::string& p_ident);
    // The copy's frame on the sail: the attachment point, u along the element, v across it on
    // the surface and the element's normal. False, the outputs untouched, without an element.
    bool FindAttachToRefPtAndVec(t_arbre_zones* p_zone, const t_additionalPanelAttachmentInfo& p_attach,
                                 t_vect3& pv_PtRef, t_vect3& pv_u, t_vect3& pv_v, t_vect3& pv_norm) const;
    // Adds one wireframe element per placed copy: its outline, and its triangle mesh when the
    // sail's temporary folder lets the triangulator run.
    void calculer_maillage(t_elt3d_complexe& p_composite, t_arbre_zones* p_zone);
    // Adds the outline of every placed copy as a marking polyline of the meshes to develop. Only
    // the mesh list and the zone are consulted.
    void Ajouter_points_marquage_contour(t_liste_3dAdevelopper& p_mesh, t_arbre_zones* p_zone,
                                         int32_t p_typePlanSource, int32_t p_typePlanDest, int32_t p_layer,
                                         t_coulRGB p_couleur, bool p_flipped, bool p_marquageExport);

    // Design variables: the bound width, height, quantity and placement values.
    void FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference) const;
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
    void UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                         TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool& pv_needRecalc, const TStringList* p_listeVarsUnChecked, t_arbre_zones* p_zone);

    void EcrireAPToStream(TStream& p_stream, const t_chaine8& p_version) const;
    // Reads over the defaults; neither the shape nor the attachments are adjusted afterwards.
    void LireAPFromStream(TStream& p_stream, const t_chaine8& p_version);

    std::string f_ident;
    std::string f_comment;
    std::unique_ptr<t_polygone_2d> f_polyContour;
    std::unique_ptr<t_liste_polygone_2d> f_listeTracesInternes;
    std::unique_ptr<t_liste_polygone_2d> f_listeDecoupesInternes;
    std::unique_ptr<t_liste_ecriture> f_liste_ecriture;
    int32_t f_shapeType = kShapeFree;
    float f_sizeX = 0.0f;
    float f_sizeY = 0.0f;
    int32_t f_Qty = 1;
    std::string f_materialID;
    bool f_PlotPanelNumber = true;
    bool f_PlotOutlineOnPanels = true;
    std::unique_ptr<t_listeAdditionalPanelAttachmentInfo> f_listeAttachmentInfo;
    bool f_delaunay_ok = false;
    std::unique_ptr<t_liste_vect2> f_delaunay_listeCoordNoeuds;
    std::unique_ptr<t_liste_triplet_entiers> f_delaunay_listeTriangles;
    std::string f_VariableSizeX;
    std::string f_VariableSizeY;
    std::string f_VariableQty;

private:
    // The copy's points on the sail, one per local point in order; false when it is not placed
    // or the surface does not give one point per local point.
    bool PlacerCopie(t_arbre_zones* p_zone, const t_additionalPanelAttachmentInfo& p_attach,
                     const t_liste_vect2& p_points, t_liste_vect3& pv_points3d,
                     t_liste_vect3* pv_normales) const;
    // Fills the mesh cache from a run of the triangulator in p_dossier; the cache is valid only
    // when the run succeeded, so that the next display tries again.
    void Trianguler(const std::string& p_dossier);
    // One internal node and point record per point, then one internal polyline through them.
    static void AddOutlineMarkPolyline(t_liste_3dAdevelopper& p_mesh, const t_liste_vect3& p_points,
                                       const t_liste_vect3& p_normales);
};

class t_additionalPanelList : private TOwnedList<t_additionalPanel> {
public:
    using TOwnedList::GetCount;

    // Frees the panels from the last.
    void vider() { Clear(); }
    // Nil outside the list.
    t_additionalPanel* get_element(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_additionalPanel> p_panel) { return Add(std::move(p_panel)); }

    void calculer_maillage(t_elt3d_complexe& p_composite, t_arbre_zones* p_zone);
    // Each panel's variables under p_reference + "_" + its identifier.
    void FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference) const;
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
    void UpdateVariables(const TStringList& p_variableList, t_liste_reels& p_variableValues,
                         TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool& pv_needRecalc, const TStringList* p_listeVarsUnChecked, t_arbre_zones* p_zone);

    void EcrireAPLToStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LireAPLFromStream(TStream& p_stream, const t_chaine8& p_version);

    // Numbers the panels from pv_numero on and moves it past them.
    void Raffraichir_identification_globale(int32_t& pv_numero);
    // Adds each panel's material name in upper case, once.
    void RemplirListeMaterialGroups(TStringList* p_liste) const;
    void RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all,
                                 bool p_Panels, bool p_InternalPatches);

    int32_t f_indicePanneau0DansVoile = -1;
};

} // namespace tv
