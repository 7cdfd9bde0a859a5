// The tube (element keywords "TUBE" and "DEMITUBE"): a straight chain of cones, or of half cones,
// between consecutive cross-sections placed along the element's z axis. The cones are its
// children, made again from the sections whenever a tube is created; they are never written.
#pragma once

#include "foundation/listes.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindTube = 3;
inline constexpr DesElementKind kDesKindDemiTube = 4;

class t_pTube : public t_pElt {
public:
    t_pTube() = default;
    t_pTube& operator=(const t_pTube&) = delete;
    ~t_pTube() override = default;

    // copie: the common parameters, then the tube's own with a copy of the sections.
    t_pTube(const t_pTube& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The common parameters, then "longueur=", "cintre=(va,po)" and "sections=(s,a,b)..." (each
    // group appended as (s, a/2, b/2); a line ending in '/' goes on in the next one).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Length and bend values: kept and written back; the tube built is straight.
    float longueur = 0;
    float vaCintre = 0;
    float poCintre = 0;
    // Nodes per ring of each cone.
    int32_t nPoints = 12;
    // Per cross-section: position along the axis, half of the first size, half of the second.
    t_liste_vect3 sections;
    // Half cones are built ("DEMITUBE").
    bool DemiTube = false;
};

class t_Tube : public t_elt3d_complexe {
public:
    // Takes the parameters, applies them and builds one cone per pair of consecutive sections.
    explicit t_Tube(std::unique_ptr<t_pTube> p_pTube);
    ~t_Tube() override;
    t_Tube& operator=(const t_Tube&) = delete;

    std::string_view GetClassName() const override { return "t_Tube"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pTube& GetpTube() const { return *f_pTube; }

    // "[TUBE" or "[DEMITUBE", the base lines, "longueur=", "cintre=", the appearance lines, the
    // sections at their full sizes on one line (when there are any), "dossier=", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

protected:
    // copie: the composite with copies of its cones, and a copy of the parameters.
    t_Tube(const t_Tube& p_source);

private:
    std::unique_ptr<t_pTube> f_pTube;
};

} // namespace tv
