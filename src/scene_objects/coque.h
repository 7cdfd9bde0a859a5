// The parametric hull (element keyword "COQUE", written "[Coque"): a boat hull described by a
// handful of dimensions (length, transom and stem sizes and rakes, where it is widest and where
// its deck line peaks, a deckhouse roof, and for a catamaran the beam of one hull and a front
// crossbeam). It builds a wireframe of deck edges, stem, transom and roof, publishes its fittings
// as anchors, and joins the structural model through those anchors.
#pragma once

#include "curves/courbe_bezier.h"
#include "foundation/listes.h"
#include "rig/element_rig.h"
#include "rig/param_ancrage_induit.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_courbe;

inline constexpr DesElementKind kDesKindCoque = 53;
// Points of every line the hull samples.
inline constexpr int32_t kCoqueSamples = 51;

// General settings: the point subtracted from every node, whether anchorages are given in the
// element's frame (files written before that frame read 0), the centre line drawn.
struct t_cotesGen {
    float InternalPointRefX = 0;
    float InternalPointRefY = 0;
    float InternalPointRefZ = 0;
    int32_t NewRefMode = 1;
    bool DrawCentralLine = true;
};

// The hull's dimensions (metres; the two rakes in degrees).
struct t_cotesCoque {
    float Long_tot = 9.12f;
    float Larg_bas_Tab_arr = 0.4f;
    float Larg_haut_Tab_arr = 0.92f;
    float Pos_Larg_max = 5.4f;
    float Larg_max = 2.0f;
    float Pos_Pont_max = 4.0f;
    float Pont_max = 0.82f;
    float H_bas_Tab_arr = 0.1f;
    float H_haut_Tab_arr = 0.68f;
    float alpha_Tab = 21.5f;
    float H_bas_Etrave = -0.3f;
    float H_haut_Etrave = 0.91f;
    float alpha_Etrave = 12.0f;
};

// The deckhouse roof: front, intermediate and back stations from the stem, heights above the deck
// line there, widths.
struct t_cotesRoof {
    float Roof_pos_front = 1.5f;
    float Roof_pos_inter = 4.5f;
    float Roof_pos_back = 5.9f;
    float Roof_height_front = 0.0f;
    float Roof_height_inter = 0.35f;
    float Roof_height_back = 0.35f;
    float Roof_width_max = 1.6f;
    float Roof_width_back = 1.6f;
    float Roof_width_front = 0.4f;
    float Roof_width_max_pos = 5.6f;
};

// A catamaran: the beam of one hull, the front crossbeam's station and height, the post's height.
struct t_cotesCata {
    float HullMaxBeam = 1.0f;
    float FrontCrossBeamPos = 0.5f;
    float FrontCrossBeamHeight = 1.05f;
    float SeagullStrikerHeight = 0.8f;
};

// One station of the stored station list (kept and written back; no geometry reads it).
struct t_param_section {
    float pos = 0;
    float hmax = 0;
    float hLmax = 0;
    float Lmax = 0;
};

class t_liste_param_section : public TValueList<t_param_section> {
public:
    t_liste_param_section() = default;
    t_liste_param_section(const t_liste_param_section& p_source) = default;
    ~t_liste_param_section() override = default;

    // Raises the list index error outside the list.
    t_param_section get_param_section(int32_t p_indice) const { return Items(p_indice); }
    // An index past the last record appends.
    void set_param_section(int32_t p_indice, const t_param_section& p_section) {
        StoreOrAppend(p_indice, p_section);
    }
    void supprimer_param(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

class t_pCoque : public t_pElt {
public:
    // Colour (50, 50, 50) and the dimensions of a small monohull.
    t_pCoque();
    t_pCoque& operator=(const t_pCoque&) = delete;
    ~t_pCoque() override = default;

    // copie: the common parameters, deep copies of both lists, the records.
    t_pCoque(const t_pCoque& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The 33 values of the description (13 hull, reference point, frame mode, 10 roof, boat type,
    // 4 catamaran, centre line); a missing value reads 0 (the centre line true). Anchorages read
    // from a file of the old frame are brought into the element's frame.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "longueur=", "sections=", "ancragesinduits=" and
    // "tailleancragesinduits=".
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    t_liste_param_section f_listeParams;
    // Stored length: read, written and scaled; the geometry does not use it.
    float f_Longueur = 1;
    // Half-width of the anchor markers.
    float diago = 0.01f;
    t_liste_param_ancrage_induit listeParamsAncragesInduits;
    // 1: a catamaran; anything else a monohull.
    int32_t typeBateau = 0;
    t_cotesGen cotesGen;
    t_cotesCoque cotesCoque;
    t_cotesRoof cotesRoof;
    t_cotesCata cotesCata;
};

// The point of the curve's polyline at abscissa p_x: its first crossing with the plane X = p_x,
// else the end of the polyline nearest (p_x, 0, 0).
t_vect3 PointCourbeAbscisse(const t_courbe& p_courbe, float p_x);
// A Bezier curve in the X-Y plane from A to B (depth direction D) through M, horizontal at M,
// leaving each end at the mirror of the horizontal about the chord from that end to M. M on A or
// B leaves the plain two-pole curve.
std::unique_ptr<t_courbe_bezier> CreerBezierTroisPoints(t_vect3 p_A, t_vect3 p_B, t_vect3 p_D, t_vect2 p_M);

class t_Coque : public t_ElementRig {
public:
    // Takes the parameters and applies them.
    explicit t_Coque(std::unique_ptr<t_pCoque> p_pCoque);
    ~t_Coque() override;
    t_Coque& operator=(const t_Coque&) = delete;

    std::string_view GetClassName() const override { return "t_Coque"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCoque& GetpCoque() const { return *f_pCoque; }

    // "[Coque", the base and appearance lines, the stations (when there are any), the distortion,
    // "longueur=", "tailleancragesinduits=", the anchorages (when there are any), the
    // description, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // Every length of the parameters (not the rakes) and, unless the hull is the fixed element,
    // its position.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // Lengths along the hull by x, heights by y, widths by z; the anchorages and the reference
    // point with p_scalePointsInternes.
    void ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                        bool& pv_resultat) override;
    void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                 TStringList& pv_nomsAncrages) override;
    // The hull sides (two for a catamaran, with the crossbeam), the roof, the distortion, the
    // element frame, then the anchors (already in the element frame).
    void BuildMesh() override;

protected:
    // One node per anchor (hull_export.cpp).
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_Coque(const t_Coque& p_source);

private:
    // One hull side offset by p_decalage across, of width p_largeur; its deck curve.
    std::unique_ptr<t_courbe> BuildHullSide(float p_decalage, float p_largeur);
    void BuildRoof(const t_courbe& p_pont);
    void BuildCrossbeam(float p_e);

    std::unique_ptr<t_pCoque> f_pCoque;
};

// The anchors of a hull publishing the anchorages: mode 0 one anchor named as stored at the first
// point; other modes nb anchors on the straight row from the first to the second point, named
// after the anchorage (or p_nomElement when that is blank) and their index; each with a marker of
// half-width p_diago and, with p_pointParAncre, one more isolated point at the anchor after it.
void publish_hull_anchors(t_ElementRig& p_coque, const t_liste_param_ancrage_induit& p_liste,
                          const std::string& p_nomElement, float p_diago, bool p_pointParAncre = false);
// The names publish_hull_anchors gives.
void hull_anchor_names(const t_liste_param_ancrage_induit& p_liste, const std::string& p_nomElement,
                       TStringList& pv_noms);

// The structural objects of a hull the walk has taken: one node per anchor (positions and names as
// published), fixed with a rotation node of its own, or hung on the free attachment of the mast
// frame holding it.
bool export_hull_anchors(t_ElementRig& p_coque, const t_liste_vect3& p_ancrages, const TStringList& p_noms,
                         const CSTExportContext& p_export);

} // namespace tv
