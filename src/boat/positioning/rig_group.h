// The rig group (element keyword "RIG"): a named composite that lists the names of other rig
// elements.
#pragma once

#include "boat/positioning/triangulation.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <memory>
#include <string>
#include <string_view>

namespace tv {

// The keyword "[RIG".
inline constexpr DesElementKind kDesKindRig = 47;

class t_pRig : public t_pElt {
public:
    // Named "NewRig", no element listed.
    t_pRig();
    t_pRig(const t_pRig& p_source);
    t_pRig& operator=(const t_pRig&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // The names after the first "(", one expression token at a time, upper-cased, until a token
    // comes back empty.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // "description=(" and the names joined by ", ", then ")"; "description=(" alone without names.
    std::string GetLigneDescription() const;

    TStringList f_listeRefElts;
};

class t_Rig : public t_elt3d_complexe {
public:
    explicit t_Rig(std::unique_ptr<t_pRig> p_pRig);
    t_Rig& operator=(const t_Rig&) = delete;
    ~t_Rig() override;

    std::string_view GetClassName() const override { return "t_Rig"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pRig& GetpRig() const { return *f_pRig; }
    t_liste_triangu& Getliste_triangu() { return f_liste_triangu; }

    // "[RIG", "nom=" and the identifier (no "visible=" line), the appearance lines, the
    // description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;

protected:
    // copie: the composite with copies of its children, and a copy of the parameters.
    t_Rig(const t_Rig& p_source);

private:
    std::unique_ptr<t_pRig> f_pRig;
    t_liste_triangu f_liste_triangu;
};

} // namespace tv
