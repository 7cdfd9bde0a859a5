// The contact line-to-polyline element (element keyword "ELEMIQCONTACTLINETOPOLYLINE"): a scene
// element without geometry that adds a contact constraint to an IQ structural model. A line (a
// straight two-point cable of the rig, or a contact line the solver knows by its number) is kept
// against a polyline: a batten of a sail, a track line, or a cable with intermediate nodes. It is
// positioned globally.
#pragma once

#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The keyword "[ELEMIQCONTACTLINETOPOLYLINE".
inline constexpr DesElementKind kDesKindElemIQContact = 81;

class t_pElemIQContactLineToPolyline : public t_pElt {
public:
    t_pElemIQContactLineToPolyline() = default;
    t_pElemIQContactLineToPolyline& operator=(const t_pElemIQContactLineToPolyline&) = delete;
    ~t_pElemIQContactLineToPolyline() override = default;

    // copie: the common parameters, the exclusion flag through the source's accessor, then every
    // other field.
    t_pElemIQContactLineToPolyline(const t_pElemIQContactLineToPolyline& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;

    // The ten values: the exclusion flag (1 sets it), the contact line number, the parent's kind,
    // its name, the polyline's kind, the polyline, the cable and the track or cable (names
    // upper-cased and trimmed), the radius (0) and the bulk modulus (1000000). Integers missing
    // or unreadable read 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    bool f_ExcludedFromTrimmingPreProcess = false;
    // The contact line's number in the solver's model.
    int32_t f_ContactLineID = -1;
    // Kinds of the polyline's parent and of the polyline: read, copied and written only.
    int32_t f_PolyLine_ParentType = 0;
    // A sail, or any other element.
    std::string f_Polyline_ParentID;
    int32_t f_Polyline_ElemType = 0;
    // The batten number (as text) when the parent is a sail; "-1" for none.
    std::string f_Polyline_ElemID;
    // The two-point cable whose line is in contact.
    std::string f_RefRig2PtsCable;
    // The track or cable used as the polyline when the parent is not a sail.
    std::string f_RefRigTrackOrCableInContact;
    float f_Radius = 0;
    float f_BulkModulus = 1000000;
};

// The description line "description=(" with the ten values separated by ", ".
std::string iq_contact_description_line(const t_pElemIQContactLineToPolyline& p);

class t_ElemIQContactLineToPolyline : public t_ElementRig {
public:
    explicit t_ElemIQContactLineToPolyline(std::unique_ptr<t_pElemIQContactLineToPolyline> p_params);
    ~t_ElemIQContactLineToPolyline() override;
    t_ElemIQContactLineToPolyline& operator=(const t_ElemIQContactLineToPolyline&) = delete;

    std::string_view GetClassName() const override { return "t_ElemIQContactLineToPolyline"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pElemIQContactLineToPolyline& pElemIQContactLineToPolyline() const {
        return *f_pElemIQContactLineToPolyline;
    }

    // "[ELEMIQCONTACTLINETOPOLYLINE", the base lines, the appearance lines without the mirror
    // code, the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    bool GetExcludedFromTrimmingPreProcess() const override;

    // The parent, then the polyline ("-1" reported as an empty text).
    void GetRefElementDependants(TStringList& pv_noms, bool p_recurse, bool p_seulementSiVisible,
                                 TStringList* pv_nomsElementsCorrespondants) override;
    // Two empty texts: the references name no anchor.
    void GetRefInterneElementDependants(TStringList& pv_noms, bool p_recurse,
                                        bool p_seulementSiVisible) override;
    // Index 0 the parent, any other the polyline.
    void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
    void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;

    // No geometry: the mesh is empty and built.
    void BuildMesh() override;

protected:
    // The contact, after its segment when the cable in contact is a straight two-point cable; the
    // polyline from the sail's batten, the track line or the cable named. False when already
    // exported, without a model or list, or when the framework's walk refuses the element.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    t_ElemIQContactLineToPolyline(const t_ElemIQContactLineToPolyline& p_source);

private:
    std::unique_ptr<t_pElemIQContactLineToPolyline> f_pElemIQContactLineToPolyline;
};

} // namespace tv
