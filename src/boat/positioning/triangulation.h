// Sail-corner positionings: rig elements that compute where a sail's tack, head, clew and aft head
// point stand in the boat from a few rig and sail measurements, with the rig attachment points
// that go with them, and publish them as anchors. Each kind pairs a parameter class (t_ptri_...)
// with an element class (t_tri_...) derived from t_triangulation; t_liste_triangu is the list
// through which a boat reaches them (the rig tree owns them).
//
// The corners are computed on demand: every change of the inputs marks them stale
// (f_calcul_ok false) and the next query computes them again. A computation that fails still ends
// marked computed, so that its message comes once per change.
#pragma once

#include "curves/polygone_3d.h"
#include "curves/triangle_tools.h"
#include "foundation/types.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class t_SupportTriangu;

// One positioning kind: its keyword, its classes, the name shown for it and the default name of
// its parameters.
struct TriangulationKindInfo {
    DesElementKind code;
    std::string_view keyword;
    std::string_view elementClass;
    std::string_view parameterClass;
    std::string_view displayName;
    std::string_view defaultParameterName;
};

// The eleven positioning kinds, in the order of their keywords' table.
extern const std::array<TriangulationKindInfo, 11> kTriangulationKinds;

class t_triangulation : public t_ElementRig {
public:
    ~t_triangulation() override;
    t_triangulation& operator=(const t_triangulation&) = delete;

    std::string_view GetClassName() const override { return "t_triangulation"; }
    t_pElt* GetpElt() const override { return f_pTri.get(); }

    // ---- the corners, computed first when stale ---------------------------------------------
    t_vect3 GetCorne();
    t_vect3 GetDrisse();
    t_vect3 GetAmure();
    t_vect3 GetEcoute();
    const t_triangle& GetTriangle();
    t_vect3 GetAncrageCorne();
    t_vect3 GetAncrageDrisse();
    t_vect3 GetAncrageAmure();
    t_vect3 GetAncrageEcoute();
    bool GetValide();

    bool GetinitOk() const { return f_calcul_ok; }
    void SetinitOk(bool p_value) { f_calcul_ok = p_value; }
    float GetangleBo() const { return f_angleBo; }
    void SetangleBo(float p_value) { f_angleBo = p_value; }
    t_pElt* GetpTri() const { return f_pTri.get(); }
    const std::string& GetNomTypeTriangulation() const { return f_NomTypeTriangulation; }
    const t_polygone_3d& GetpolyCintreMat() const { return f_polyCintreMat; }
    t_vect3 GetbasePataras() const { return f_basePataras; }
    void SetbasePataras(t_vect3 p_value) { f_basePataras = p_value; }
    const t_mat44& GetrepInfosMatPataras() const { return f_repInfosMatPataras; }
    void SetrepInfosMatPataras(const t_mat44& p_value) { f_repInfosMatPataras = p_value; }

    // ---- what each kind computes and how it is placed ----------------------------------------
    // Computes f_tri, f_ancragesTri and f_valide from the parameters and marks them computed;
    // nothing when they are current.
    virtual void calculer_triangulation() = 0;
    // Places the element from the support it names; true when that placement is final, false
    // when the element is to be placed from its own position and angles.
    virtual bool PlacerSurSupport();
    // A parameter by its upper-case name; 0 here.
    virtual float valeurParam(const std::string& p_param);
    // Sets a parameter by its name; nothing here.
    virtual void modifParam(const std::string& p_param, float p_val);
    virtual void UpdateAngleTetiere(float p_AngleTetiereDegre) = 0;
    // The foot angle from degrees; nothing here.
    virtual void UpdateAngleBordure(float p_AngleBordureDegre);
    // Head length, head angle and head twist (radians).
    virtual void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) = 0;

    // The framework's re-initialisation, then the placement on the support or, when there is none
    // and the element is in a scene, from its parameters.
    void ReInitFromParams(bool p_recurse) override;
    // The mesh and the corners become stale; outside an update the element is placed again.
    void invalider3D() override;
    void EndUpdate() override;
    // The placement from the parameters' angles and position (in the scene's frame of the element
    // when positioned globally), turned by the foot angle about the tack-to-head axis.
    void initPosition();

    // The support reference (even when empty) and, with a list for them, the parameters' name;
    // nothing for a hidden element when only visible ones are asked for.
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // One empty internal reference, under the same condition.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Index 0 renames the support reference.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // "[" and the kind's keyword, the base lines, the appearance lines (the mirror code too), the
    // kind's description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The mesh's scaling, the kind's lengths, the position unless the element is the fixed one;
    // then the element is re-initialised and its corners computed again.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;

protected:
    // The base of a kind: global placement, genre "Triangulation"; the kind's constructor then
    // calls ReInitFromParams itself.
    explicit t_triangulation(std::unique_ptr<t_pElt> p_pTri);
    // copie: not computed, the corners and the mast and backstay information copied, a copy of
    // the parameters, global placement.
    t_triangulation(const t_triangulation& p_source);
    // The kind's constructor, after ReInitFromParams: local centre, genre and display name.
    void FinishCreate(std::string_view p_genre, std::string_view p_nomType);

    void SetTri(t_vect3 p_amure, t_vect3 p_drisse, t_vect3 p_ecoute, t_vect3 p_corne);
    void SetAncragesTri(t_vect3 p_amure, t_vect3 p_drisse, t_vect3 p_ecoute, t_vect3 p_corne);
    // Empties the mesh for a new build; the corners and the placement stay.
    void ViderMaillage();
    // A corner that is not a finite point makes the positioning unable to carry a sail.
    void InvaliderSiCoinsNonFinis();
    // The support that the kind's reference names, its mesh brought up to date; nil without a
    // reference, outside a scene, or when the element named is no support.
    t_SupportTriangu* SupportReference();
    // A mainsail on the support: the support's frame, moved to the boom point on the aft face and
    // turned so that the attachment luff runs from there to where a circle of its length first
    // meets the aft face (to the face's last point when it never does).
    t_mat44 PlacementGrandVoileSurSupport(t_SupportTriangu& p_support);
    // A headsail on the support: the support's frame, turned about z through the forestay's tack
    // fitting (the origin of the kind's plane) so that the forestay, from p_ancrage towards
    // p_tete and p_longueur long, reaches the mast's front face, or the raked front line of the
    // mast when the circle of that length misses the face. False when the support's frame is not
    // found in the scene (the placement still holds the turn).
    bool PlacementGenoisSurSupport(t_SupportTriangu& p_support, t_vect2 p_ancrage, t_vect2 p_tete,
                                   float p_longueur, t_mat44& pv_placement);
    // The support reference of the kind's parameters; nil for kinds without one.
    virtual std::string* RefSupport() const { return nullptr; }
    // The kind's code and its "description=(...)" line.
    virtual DesElementKind GetKindCode() const = 0;
    virtual std::string LigneDescription() const = 0;
    // Multiplies the kind's lengths by the factor.
    virtual void ScaleParametres(float p_facteur) = 0;
    // The mesh's scaling and the kind's lengths, without the position nor a re-initialisation.
    void ScaleMaillageEtParametres(float p_facteur, t_element3D* p_elementFixe);

    t_triangle f_tri;
    t_triangle f_ancragesTri;
    std::unique_ptr<t_pElt> f_pTri;
    bool f_calcul_ok = false;
    float f_angleBo = 0;
    std::string f_NomTypeTriangulation;
    bool f_valide = true;
    t_polygone_3d f_polyCintreMat;
    t_vect3 f_basePataras{0, 0, 0};
    t_mat44 f_repInfosMatPataras;
};

// The list through which a boat reaches its positionings. It never frees its entries: the rig
// tree owns them.
class t_liste_triangu {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    // No range check beyond the container's.
    t_triangulation* get_element(int32_t p_indice) const {
        return f_elements.at(static_cast<size_t>(p_indice));
    }
    // An index at or past the count appends; otherwise the entry is replaced.
    void set_element(int32_t p_indice, t_triangulation* p_element);
    // Removes the entry.
    void supprimer_element(int32_t p_indice);
    void vider() { f_elements.clear(); }
    void vider_sans_detruire() { f_elements.clear(); }
    // The entry becomes nil when the index is in range.
    void SetElemToNil(int32_t p_indice);
    // The first element whose name is p_nomTriangu, letter case ignored; -1 when none.
    int32_t IndexNomTriangu(const std::string& p_nomTriangu) const;

private:
    std::vector<t_triangulation*> f_elements;
};

// ---- reading and writing the description lines of the kinds ----------------------------------
// The readers of a description list: the next number (0 when missing or unreadable), whole
// number, or text token upper-cased; an angle read in degrees, in radians.
float des_next_float(std::string& pv_ligne);
int32_t des_next_int(std::string& pv_ligne, int32_t p_defaut);
std::string des_next_name(std::string& pv_ligne);
float des_next_degrees(std::string& pv_ligne);
// Number text of a description value, and of an angle in degrees.
std::string des_number(double p_valeur);
std::string des_degrees(float p_radians);
// "description=(" and the values joined by ",", then ")".
std::string des_description_line(const std::vector<std::string>& p_valeurs);
// The aft head point on the corners (A tack, B head, C clew) from the head length, angle and
// twist in the convention of the mode; mode 0 first converts the angle and twist (stored back)
// from the given convention (0, or 2 for the kinds measured in 3D) and sets the mode to 1, so that
// it happens once.
t_vect3 head_point_converting_once(t_vect3 p_A, t_vect3 p_B, t_vect3 p_C, float p_longueurCorne,
                                   float& pv_angleCorne, float& pv_twistCorne, int32_t& pv_mode,
                                   int32_t p_conventionLue = 0);

// The block of a positioning, support or group kind: "[" and the keyword, the base lines, the
// appearance lines (the mirror code too), the description line, "]".
void write_positioning_block(TStringList& p_liste, DesElementKind p_kind,
                             const std::vector<std::string>& p_lignesBase, const t_pElt& p_params,
                             const std::string& p_description);

} // namespace tv
