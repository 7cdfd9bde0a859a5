// The section hull (element keyword "COQUEADV", written "[CoqueAdv"): a hull given by drawn
// transverse sections. Between the drawn sections it adds evenly spaced ones interpolated along
// the hull, draws one polyline per section, fills the bands between consecutive sections with
// facets, closes both ends with triangulated caps, and publishes its fittings as anchors as the
// parametric hull does.
#pragma once

#include "rig/element_rig.h"
#include "rig/param_ancrage_induit.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"
#include "scene_objects/hull_sections.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindCoqueAdv = 57;

class t_pCoqueAdv : public t_pElt {
public:
    // Colour (50, 50, 50), no section, no anchorage, ten intervals for the added sections.
    t_pCoqueAdv();
    t_pCoqueAdv& operator=(const t_pCoqueAdv&) = delete;
    ~t_pCoqueAdv() override = default;

    // copie: the common parameters, the marker size, deep copies of the anchorages and of both
    // section lists, the interval count.
    t_pCoqueAdv(const t_pCoqueAdv& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The interval count (0 when absent).
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "sections=", "ancragesinduits=" and "tailleancragesinduits=".
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Appends the seven sections of the built-in dhow hull, then scales every section of the list
    // from the built-in length 18, depth 1.5 and width 4.2 to the ones given, brings the first
    // section's deck half-breadth to half the transom width (when the width is above 0), and
    // makes the hull grey.
    void CreerCoqueDhowParDefaut(float p_length, float p_width, float p_height, float p_transomWidth);

    // The drawn sections, in order along the hull.
    t_listeSectionsCoque f_listeSectionsCoque;
    // The drawn sections and those added between them; remade at every mesh build.
    t_listeSectionsCoque f_listeSectionsCoqueInduites;
    // Half-width of the anchor markers.
    float diago = 0.01f;
    t_liste_param_ancrage_induit listeParamsAncragesInduits;
    // Equal intervals from the first drawn section to the last, at whose ends sections are added.
    int32_t f_PrecisionNbSectionsInduites = 10;
};

class t_CoqueAdv : public t_ElementRig {
public:
    // Takes the parameters and applies them.
    explicit t_CoqueAdv(std::unique_ptr<t_pCoqueAdv> p_pCoqueAdv);
    ~t_CoqueAdv() override;
    t_CoqueAdv& operator=(const t_CoqueAdv&) = delete;

    std::string_view GetClassName() const override { return "t_CoqueAdv"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCoqueAdv& GetpCoqueAdv() const { return *f_pCoqueAdv; }

    // "[CoqueAdv", the base and appearance lines, the distortion, "tailleancragesinduits=", the
    // anchorages (when there are any), "sections=" (always), the description, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The marker size, the anchorages, both section lists and, unless the hull is the fixed
    // element, its position.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    // Positions along the hull by x, heights by y, breadths by z; the anchorages with
    // p_scalePointsInternes.
    void ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                        bool& pv_resultat) override;
    void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElement,
                                                 TStringList& pv_nomsAncrages) override;
    // The sections (with the added ones unless only the skeleton is shown) as polylines, the
    // bands between them, both caps, smoothed normals, the distortion, then the anchors with one
    // point each.
    void BuildMesh() override;

    // Remakes the added sections: a copy of the drawn ones, then one interpolated smooth section
    // at each inner end of the equal intervals that lies no nearer than a fifth of an interval to
    // a section already there. p_erreurDite tells "erreur" once across calls.
    void RecupererSectionsInduites(bool* p_erreurDite = nullptr);

    // Facets between the sections.
    bool f_creerFacettes = true;
    // The drawn sections alone, without the added ones.
    bool f_representeSkeleton = false;

protected:
    // One node per anchor, as the parametric hull.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_CoqueAdv(const t_CoqueAdv& p_source);

private:
    // The cap of the section whose first node is p_premierNoeud, facing along p_normale: the
    // triangles as the triangulator turns them face +X, turned (p_tourne) they face -X.
    void BuildCap(const t_sectionCoque& p_section, int32_t p_premierNoeud, t_vect3 p_normale, bool p_tourne);

    std::unique_ptr<t_pCoqueAdv> f_pCoqueAdv;
};

} // namespace tv
