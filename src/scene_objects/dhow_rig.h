// The dhow rig (frame keyword "{DHOWRIG"): a whole lateen-rigged dhow built from one set of
// dimensions. It is a coordinate frame whose children it makes itself: a section hull filled with
// the built-in dhow sections, the masts, the bow support, the dastor (the spar carrying the
// mainsail tack) on its base support, and the yards hanging on mast frames. The children stand on
// each other's anchors by name, and carry the anchors the sails are set on. The rig is locked from
// its creation, so that it is picked and written as one block.
#pragma once

#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <variant>

namespace tv {

// The Single nearest to an angle given in degrees.
constexpr float dhow_radians(double p_degres) {
    return static_cast<float>(p_degres * std::numbers::pi / 180);
}

class t_pDhowRig : public t_pElt {
public:
    // Colour (83, 41, 0) and the dimensions of a two-masted dhow 18.288 long.
    t_pDhowRig();
    t_pDhowRig& operator=(const t_pDhowRig&) = delete;
    ~t_pDhowRig() override = default;

    // copie: the common parameters, then the fifty values.
    t_pDhowRig(const t_pDhowRig& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The fifty values in order (4 reals, an integer, 20 reals, 2 integers, 23 reals); a value
    // absent or unreadable reads 0.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters; "longueur=", "cintre=" and "sections=" are taken and change nothing.
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // The fifty values in the order of the description list.
    using Champ = std::variant<float*, int32_t*>;
    std::array<Champ, 50> Champs();

    // Lengths in metres, angles in radians; sections are full sizes, bends depths. Distances "from
    // the bow" run aft from the hull's bow point; the sail corner positions named Longitudinale
    // run forward from the stern.
    float longueurCoque = 18.288f;
    float largeurCoque = 4.2f;
    // Deck to keel; the hull is lifted by it, so that its keel lies at the rig's Y = 0.
    float hauteurCoque = 1.5f;
    float largeurTabArrCoque = 1.97f;
    // Above 1: the second mast, its yard and the second sail's anchors.
    int32_t nbSail = 2;
    float MainsailPosEcouteLongitudinale = 0.3f;
    float MainsailPosEcouteTransversale = 0.9f;
    float MainMastBottomSection = 0.2f;
    float MainMastTopSection = 0.15f;
    // To the forward face of the main mast's foot.
    float MainMastPositionFromBow = 6.3f;
    // Depth of the main mast's foot below the deck.
    float MainMastStep = 0.5f;
    float MainMastRakeRad = dhow_radians(-3);
    float MainMastLength = 11.6f;
    float MainFarmanMinSection = 0.1f;
    // Holds the main yard off the mast.
    float MainFarmanMaxSection = 0.2f;
    // Along the main mast, of the point the main yard hangs on.
    float MainFarmanHeight = 11.35f;
    float MainFarmanUsedLength = 19.81f;
    // Along the main yard from its lower end to its hanging point.
    float MainFarmanPosition = 9.91f;
    float DastorBaseSection = 0.2f;
    float DastorEndSection = 0.15f;
    float DastorLength = 11.58f;
    // Height of the dastor's base support.
    float DastorHeight = 0.45f;
    float DastorBowSupportWidth = 0.1f;
    // Along the dastor from its base to its lower connection point.
    float DastorTrim = 0.75f;
    float DastorBend = 0.1f;
    // 1: the dastor's base support on the -Z side of the main mast.
    int32_t DastorSide = 0;
    // 1: the dastor passes the bow support on its other side.
    int32_t DastorBowSide = 0;
    float MainFarmanBend = 0.55f;
    // The main yard's frame turns by pi/2 less this about Z.
    float MainFarmanAngleRad = dhow_radians(43.5);
    float MainFarmanTwistRad = dhow_radians(4);
    float MainFarmanRotationRad = dhow_radians(32);
    float SecondSailPosEcouteLongitudinale = 0.85f;
    float SecondSailPosEcouteTransversale = 0.2f;
    float SecondSailPosTackLongitudinale = 15.5f;
    float SecondSailPosTackTransversale = 0.3f;
    float SecondMastBottomSection = 0.2f;
    float SecondMastTopSection = 0.15f;
    float SecondMastPositionFromBow = 12.05f;
    float SecondMastStep = 0.5f;
    float SecondMastRakeRad = dhow_radians(-1);
    float SecondMastLength = 9.8f;
    float SecondFarmanMinSection = 0.06f;
    float SecondFarmanMaxSection = 0.2f;
    float SecondFarmanHeight = 9.6f;
    float SecondFarmanUsedLength = 16.76f;
    float SecondFarmanPosition = 9.0f;
    float SecondFarmanBend = 0.48f;
    float SecondFarmanAngleRad = dhow_radians(42);
    float SecondFarmanTwistRad = 0;
    float SecondFarmanRotationRad = dhow_radians(40);
};

class t_DhowRig : public t_repere_cplx {
public:
    // Takes the parameters, builds the children, takes its placement from the parameters' angles
    // and position, and locks itself (still selectable).
    explicit t_DhowRig(std::unique_ptr<t_pDhowRig> p_pDhowRig);
    ~t_DhowRig() override;
    t_DhowRig& operator=(const t_DhowRig&) = delete;

    std::string_view GetClassName() const override { return "t_DhowRig"; }
    // A copy keeps copies of the children; it does not rebuild them.
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pDhowRig& pDhowRig() const { return *f_pDhowRig; }

    // The parameters' name, "_" and the base.
    std::string GetNomElemFils(const std::string& p_base) const;

    // Name, colour and flags from the parameters and the placement from the frame's translation
    // and rotation; then every child thrown away and built again.
    void ReInitFromParams(bool p_recurse) override;
    // The children, then the rig.
    void Recalculer3D() override;
    // The children carrying the sail anchors (hull, dastor, yards), with the names they take when
    // the rig is named p_nouveauNomParent.
    void FillListDependantChildElems(ElementRefs& p_elements, const std::string& p_nouveauNomParent,
                                     TStringList& p_nouveauxNoms) override;

    // "{DHOWRIG"; the frame's content lines, the appearance lines and the fifty values; the
    // children only when the rig is not locked; "}".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    void Ecrire_DebutDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches) override;
    void Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                      const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                      bool p_inclureMaillagesCaches) override;
    void Ecrire_ElementsDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                       const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                       bool p_inclureMaillagesCaches) override;
    void Ecrire_FinDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches) override;

    // Bases of the children's names.
    std::string f_nomElemCoque;
    std::string f_nomElemDastor;
    std::string f_nomElemMainFarman;
    std::string f_nomElemSecondFarman;
    // The anchors the sails are set on.
    std::string f_nomAncMainsailTack;
    std::string f_nomAncMainsailHeadFwd;
    std::string f_nomAncMainsailHeadAft;
    std::string f_nomAncMainsailClew;
    std::string f_nomAncSecondSailTack;
    std::string f_nomAncSecondSailHeadFwd;
    std::string f_nomAncSecondSailHeadAft;
    std::string f_nomAncSecondSailClew;

protected:
    t_DhowRig(const t_DhowRig& p_source);

private:
    // Adds the child to the rig with the rig's scene.
    t_element3D& AjouterEnfant(std::unique_ptr<t_element3D> p_enfant);

    std::unique_ptr<t_pDhowRig> f_pDhowRig;
};

} // namespace tv
