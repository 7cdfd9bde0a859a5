// The children of the dhow rig, built from its values: the hull, the masts, the bow support, the
// dastor on its base support, and the yards on their mast frames. Tube sections, named points and
// connections are in tube coordinates (x fore and aft, y athwartships, z along the tube).
#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/mat.h"
#include "rig/pmat.h"
#include "rig/repere_mat.h"
#include "scene_objects/coque_adv.h"
#include "scene_objects/dhow_rig.h"

#include <cmath>
#include <numbers>

namespace tv {

namespace {

// A tube with no rotation stands upright; a quarter turn about Z lays it level. The dastor starts
// from the negative turn, the yard frames from the positive one.
constexpr float kDhowHalfPi = std::numbers::pi_v<float> / 2;
// Marker size of the hull's and the tubes' anchors.
constexpr float kDhowAnchorMarker = 0.02f;

// A quotient whose divisor a description cut short may have left at 0: 0 then, not infinity.
float dhow_ratio(float p_dividende, float p_diviseur) {
    return p_diviseur != 0 ? p_dividende / p_diviseur : 0.0f;
}

// Makes a single anchor at one point of the hull's own frame, where x is 0 at the bow and negative
// going aft, and y is 0 at the deck.
std::unique_ptr<t_param_ancrage_induit> dhow_anchorage(const std::string& p_nom, t_vect3 p_point) {
    auto a = std::make_unique<t_param_ancrage_induit>();
    a->nom = p_nom;
    a->modeAncrageInduit = 0;
    a->nb = 1;
    a->PtRail1 = p_point;
    return a;
}

// A tube's parameters: the defaults, the rig's colour, the anchor markers' size, the name.
std::unique_ptr<t_pMat> dhow_tube(const t_pDhowRig& p_rig, const std::string& p_nom) {
    auto p = std::make_unique<t_pMat>();
    p->nom = p_nom;
    p->teinte = p_rig.teinte;
    p->diago = kDhowAnchorMarker;
    return p;
}

// Sections take half sizes while the rig's values are full sizes, so callers halve them. The
// offset goes into a second list matched by index; adding both here keeps the lists the same
// length.
void add_tube_section(t_pMat& p_tube, float p_demiCorde, float p_demiLargeur, float p_z, t_vect2 p_decalage) {
    p_tube.f_sectionsTube.ajouter({p_demiCorde, p_demiLargeur, p_z});
    p_tube.f_OffsetSectionsTube.Ajouter(p_decalage);
}

// The four lists are matched by index, so each point must add one entry to every one of them.
// Connections and other children find the point by its name.
void add_named_point(t_pMat& p_tube, const std::string& p_nom, t_vect3 p_point) {
    p_tube.listePoints.ajouter(p_point);
    p_tube.listeNoms.Add(p_nom);
    p_tube.listeCouleurs.ajouter({0, 0, 0, 0});
    p_tube.listeCouleursDefault.ajouter(true);
}

// A mast standing on the hull's anchor, with the point its yard hangs on.
std::unique_ptr<t_pMat> dhow_mast(const t_pDhowRig& p_rig, const std::string& p_nom,
                                  const std::string& p_coque, const std::string& p_ancrage, float p_pied,
                                  float p_tete, float p_longueur, float p_quete, float p_sectionVergue,
                                  float p_hauteurVergue) {
    auto p = dhow_tube(p_rig, p_nom);
    p->f_vaCintre = 0;
    p->f_poCintre = 0.5f;
    // The foot and head are the only two sections, so the mast tapers evenly: 0.2 at the foot to
    // 0.15 at the head over 11.6 with the main mast's defaults.
    add_tube_section(*p, p_pied / 2, p_pied / 2, 0, {0, 0});
    add_tube_section(*p, p_tete / 2, p_tete / 2, p_longueur, {0, 0});
    p->f_RefPt1 = p_coque;
    p->f_RefInternePt1 = p_ancrage;
    p->angles = {0, 0, p_quete};
    // The point lies beside the mast by half its head plus half the given yard section: 0.15 / 2 +
    // 0.2 / 2 = 0.175 for the main mast. Both masts use this same name; dhow_yard_frame tells them
    // apart by the mast's name.
    add_named_point(*p, "FarmanHeightAnc", {0, p_tete / 2 + p_sectionVergue / 2, p_hauteurVergue});
    return p;
}

// The frame a yard hangs in, on the mast's "FarmanHeightAnc", turned by the yard's angles.
std::unique_ptr<t_repere_mat> dhow_yard_frame(const std::string& p_nom, const std::string& p_mat,
                                              float p_twist, float p_angle) {
    auto p = std::make_unique<t_pRepere_Mat>();
    p->nom = p_nom;
    p->f_RefPt1 = p_mat;
    p->f_RefInternePt1 = "FarmanHeightAnc";
    auto cadre = std::make_unique<t_repere_mat>(std::move(p));
    // A larger angle turns the frame less: the default 43.5 degrees gives a turn of 46.5 about Z.
    // The yard's own rotation is not set here but on the yard inside the frame.
    cadre->SetRotation({0, p_twist, kDhowHalfPi - p_angle});
    return cadre;
}

// What differs between the two yards. It is filled by position in ReInitFromParams, so swapping
// two neighbouring reals or names there still compiles. The point called base is the hanging
// point, not an end of the yard; bout is the end at z = 0. The names avant and arriere are the
// anchors for the head of the sail.
struct DhowYard {
    std::string nom;
    float cintre;
    float longueur;
    float sectionBout;
    float sectionMilieu;
    float rotation;
    float position;
    std::string base;
    std::string bout;
    std::string avant;
    std::string arriere;
};

// A yard: thin at both ends, as thick as its mast's head in the middle, hung by its hanging point.
std::unique_ptr<t_pMat> dhow_yard(const t_pDhowRig& p_rig, const DhowYard& p_vergue) {
    auto p = dhow_tube(p_rig, p_vergue.nom);
    // The bend is stored as a fraction of the length: 0.55 / 19.81 is about 0.028 for the main
    // yard. A length of 0 gives a straight yard.
    p->f_vaCintre = dhow_ratio(p_vergue.cintre, p_vergue.longueur);
    p->f_poCintre = 0.5f;
    const float bout = p_vergue.sectionBout / 2;
    const float milieu = p_vergue.sectionMilieu / 2;
    add_tube_section(*p, bout, bout, 0, {0, 0});
    // The thickest section sits at half length, 9.905 on the main yard, whatever the hanging point
    // is; that one is 9.91 by default.
    add_tube_section(*p, milieu, milieu, p_vergue.longueur / 2, {0, 0});
    add_tube_section(*p, bout, bout, p_vergue.longueur, {0, 0});
    p->angles = {0, p_vergue.rotation, 0};
    add_named_point(*p, p_vergue.base, {0, 0, p_vergue.position});
    add_named_point(*p, p_vergue.bout, {0, 0, 0});
    // Both sail anchors lie half an end section off the axis, on the surface of the yard and not
    // inside it: x = -0.05 for an end section of 0.1.
    add_named_point(*p, p_vergue.avant, {-bout, 0, 0});
    add_named_point(*p, p_vergue.arriere, {-bout, 0, p_vergue.longueur});
    // The connections refer to points by name, so these names must be among those added above. The
    // lower connection takes the hanging point and the upper one the z = 0 end.
    p->f_SpecificLowerConnection = true;
    p->f_SpecificLowerConnectionRef = p_vergue.base;
    p->f_SpecificUpperConnection = true;
    p->f_SpecificUpperConnectionRef = p_vergue.bout;
    return p;
}

} // namespace

t_element3D& t_DhowRig::AjouterEnfant(std::unique_ptr<t_element3D> p_enfant) {
    // The reference is taken before the move empties the pointer. It stays good as long as the rig
    // keeps the child, so the next rebuild ends it.
    t_element3D& enfant = *p_enfant;
    enfant.reassigne_scene(f_scene);
    ajouter_element(std::move(p_enfant));
    return enfant;
}

// Builds the hull first, then the tubes that stand on it, then what hangs on those. Children refer
// to one another by name, so a name given to an anchor or a child must be spelled the same where
// it is used. Pointers to children kept from before the call are no longer valid after it.
void t_DhowRig::ReInitFromParams(bool p_recurse) {
    t_repere_cplx::ReInitFromParams(p_recurse);
    // Without this a second call would add another set of children with the same names.
    vider_elements();
    const t_pDhowRig& p = *f_pDhowRig;
    // Any value of 2 or more gives the same two-masted rig; 1, 0 and negative values give one
    // mast.
    const bool deuxVoiles = p.nbSail > 1;

    // The hull, lifted so that its keel lies at the rig's Y = 0; its anchors in its own frame.
    const std::string nomCoque = GetNomElemFils(f_nomElemCoque);
    auto coque = std::make_unique<t_pCoqueAdv>();
    coque->nom = nomCoque;
    coque->CreerCoqueDhowParDefaut(p.longueurCoque, p.largeurCoque, p.hauteurCoque, p.largeurTabArrCoque);
    coque->diago = kDhowAnchorMarker;
    coque->teinte = p.teinte;
    // The anchors below count y from the deck, which this puts at 1.5 in the rig; a mast step of
    // 0.5 then sets the foot at 1.0.
    coque->posi = {0, p.hauteurCoque, 0};
    // The stored distance reaches the forward face of the foot, so half the section is added to
    // get the axis: -(6.3 + 0.1) = -6.4.
    const float xGrandMat = -(p.MainMastPositionFromBow + p.MainMastBottomSection / 2);
    // Half the mast's foot plus half the dastor's base puts the two side by side: 0.1 + 0.1 = 0.2.
    // The sign picks the side, and the dastor's angle is worked out from the same value further
    // down.
    float b = p.MainMastBottomSection / 2 + p.DastorBaseSection / 2;
    if (p.DastorSide == 1)
        b = -b;
    t_liste_param_ancrage_induit& ancrages = coque->listeParamsAncragesInduits;
    ancrages.ajouter(dhow_anchorage("MainMastAnc", {xGrandMat, -p.MainMastStep, 0}));
    ancrages.ajouter(dhow_anchorage("DastorBasePosAnc", {xGrandMat, 0, b}));
    ancrages.ajouter(dhow_anchorage("BowPos", {0, 0, 0}));
    // The sheet position counts forward from the stern but the hull's x counts from the bow, so
    // the length is taken off: 0.3 - 18.288 = -17.988.
    ancrages.ajouter(dhow_anchorage(f_nomAncMainsailClew, {p.MainsailPosEcouteLongitudinale - p.longueurCoque,
                                                           0, p.MainsailPosEcouteTransversale}));
    // These anchors exist only with a second sail, under the same test that later builds the
    // second mast standing on one of them.
    if (deuxVoiles) {
        ancrages.ajouter(
            dhow_anchorage("SecondMastAnc", {-(p.SecondMastPositionFromBow + p.SecondMastBottomSection / 2),
                                             -p.SecondMastStep, 0}));
        ancrages.ajouter(
            dhow_anchorage(f_nomAncSecondSailClew, {p.SecondSailPosEcouteLongitudinale - p.longueurCoque, 0,
                                                    p.SecondSailPosEcouteTransversale}));
        ancrages.ajouter(
            dhow_anchorage(f_nomAncSecondSailTack, {p.SecondSailPosTackLongitudinale - p.longueurCoque, 0,
                                                    p.SecondSailPosTackTransversale}));
    }
    // The anchor list belongs to the parameters handed over here, so every anchor has to be added
    // before this line.
    AjouterEnfant(std::make_unique<t_CoqueAdv>(std::move(coque)));

    // The main mast.
    const std::string nomGrandMat = GetNomElemFils("MainMast");
    AjouterEnfant(std::make_unique<t_Mat>(
        dhow_mast(p, nomGrandMat, nomCoque, "MainMastAnc", p.MainMastBottomSection, p.MainMastTopSection,
                  p.MainMastLength, p.MainMastRakeRad, p.MainFarmanMaxSection, p.MainFarmanHeight)));

    // The bow support, square.
    const float w = p.DastorBowSupportWidth;
    {
        auto etrave = dhow_tube(p, GetNomElemFils("Bow"));
        etrave->f_vaCintre = 0;
        etrave->f_poCintre = 0.5f;
        // Each section is shifted aft by its own half length, which keeps the forward face at x =
        // 0 while the support narrows. With w = 0.1 the foot runs from -0.15 to 0 and the top from
        // -0.1 to 0.
        add_tube_section(*etrave, 0.75f * w, w / 2, 0, {-0.75f * w, 0});
        add_tube_section(*etrave, w / 2, w / 2, 1.5f * p.DastorEndSection, {-w / 2, 0});
        etrave->setSquareSections();
        etrave->f_RefPt1 = nomCoque;
        etrave->f_RefInternePt1 = "BowPos";
        AjouterEnfant(std::make_unique<t_Mat>(std::move(etrave)));
    }

    // The dastor's base support.
    const std::string nomSupport = GetNomElemFils("DastorBaseSupport");
    {
        auto support = dhow_tube(p, nomSupport);
        support->f_vaCintre = 0;
        support->f_poCintre = 0.5f;
        // The support takes its thickness from the main mast, foot and head, though it is only
        // DastorHeight tall.
        add_tube_section(*support, p.MainMastBottomSection / 2, p.MainMastBottomSection / 2, 0, {0, 0});
        add_tube_section(*support, p.MainMastTopSection / 2, p.MainMastTopSection / 2, p.DastorHeight,
                         {0, 0});
        support->f_RefPt1 = nomCoque;
        support->f_RefInternePt1 = "DastorBasePosAnc";
        // The top of the support is where the dastor rests; the dastor names this point as its
        // reference below.
        add_named_point(*support, "DastorBaseAnc", {0, 0, p.DastorHeight});
        AjouterEnfant(std::make_unique<t_Mat>(std::move(support)));
    }

    // The dastor, from its base support down past the bow support. A description cut short may
    // leave the divisors at 0: the dastor then lies flat and straight rather than at NaN.
    {
        auto dastor = dhow_tube(p, GetNomElemFils(f_nomElemDastor));
        dastor->f_vaCintre = dhow_ratio(p.DastorBend, p.DastorLength);
        dastor->f_poCintre = 0.55f;
        // Shifting each section by half its size keeps one side of the tapering spar along the
        // line x = 0, before any bend. The opposite side is then a full section away, which is
        // where the tack anchor is put.
        add_tube_section(*dastor, p.DastorBaseSection / 2, p.DastorBaseSection / 2, 0,
                         {-p.DastorBaseSection / 2, 0});
        add_tube_section(*dastor, p.DastorEndSection / 2, p.DastorEndSection / 2, p.DastorLength,
                         {-p.DastorEndSection / 2, 0});
        dastor->f_RefPt1 = nomSupport;
        dastor->f_RefInternePt1 = "DastorBaseAnc";
        const float L = p.MainMastPositionFromBow;
        // The downward slope that drops the height of the support over the run to the bow:
        // atan(0.45 / 6.3) is about 0.071 rad, or 4.1 degrees.
        const float D = L != 0 ? std::atan(p.DastorHeight / L) : 0.0f;
        // Thickness of the dastor where it passes the bow support, read off its straight taper. By
        // default the distance is 0.1 + 0.75 + 6.3 = 7.15, which gives 0.2 - 0.05 / 11.58 * 7.15,
        // about 0.169.
        const float s = p.DastorLength != 0
                            ? p.DastorBaseSection + (p.DastorEndSection - p.DastorBaseSection) /
                                                        p.DastorLength *
                                                        (p.MainMastBottomSection / 2 + p.DastorTrim + L)
                            : p.DastorBaseSection;
        // The sideways run that makes the dastor clear the bow support by half of each thickness.
        // By default 0.2 - 0.05 - 0.085 is about 0.065, bringing the axis from 0.2 to 0.135 off
        // the centreline; with DastorBowSide at 1 the run is about 0.335 and the axis ends as far
        // out on the other side.
        const float cote = p.DastorBowSide == 1 ? b + w / 2 + s / 2 : b - w / 2 - s / 2;
        const float a = L != 0 ? std::atan(cote / L) : 0.0f;
        // A quarter turn lays the spar level towards the bow and D tips it further down; the
        // second angle swings it sideways past the support.
        dastor->angles = {0, a, -kDhowHalfPi - D};
        add_named_point(*dastor, "DastorBaseCon", {0, 0, p.DastorTrim});
        // Dividing by the cosine turns the level run into a length along the sloping spar: about
        // 6.316, plus the trim of 0.75, gives 7.066. With L at 0 both connection points fall on
        // the same spot.
        add_named_point(*dastor, "DastorEndCon", {0, 0, L / std::cos(D) + p.DastorTrim});
        add_named_point(*dastor, f_nomAncMainsailTack, {-p.DastorEndSection, 0, p.DastorLength});
        dastor->f_SpecificLowerConnection = true;
        dastor->f_SpecificLowerConnectionRef = "DastorBaseCon";
        dastor->f_SpecificUpperConnection = true;
        dastor->f_SpecificUpperConnectionRef = "DastorEndCon";
        AjouterEnfant(std::make_unique<t_Mat>(std::move(dastor)));
    }

    // The main yard in its frame.
    {
        // The cast holds because dhow_yard_frame makes a t_repere_mat. The frame is needed as its
        // real type to receive the yard.
        auto& cadre = static_cast<t_repere_mat&>(AjouterEnfant(dhow_yard_frame(
            GetNomElemFils("MainFarmanRef"), nomGrandMat, p.MainFarmanTwistRad, p.MainFarmanAngleRad)));
        auto vergue = std::make_unique<t_Mat>(dhow_yard(
            p, {GetNomElemFils(f_nomElemMainFarman), p.MainFarmanBend, p.MainFarmanUsedLength,
                p.MainFarmanMinSection, p.MainMastTopSection, p.MainFarmanRotationRad, p.MainFarmanPosition,
                "MainFarmanBaseCon", "MainFarmanEndCon", f_nomAncMainsailHeadFwd, f_nomAncMainsailHeadAft}));
        // The yard goes into its frame and not directly into the rig, so AjouterEnfant cannot be
        // used and the scene is set here.
        vergue->reassigne_scene(f_scene);
        cadre.ajouter_element(std::move(vergue));
    }

    // Only parts of the second sail may follow; anything a single-sailed rig needs must be built
    // above.
    if (!deuxVoiles)
        return;
    const std::string nomMisaine = GetNomElemFils("SecondMast");
    AjouterEnfant(std::make_unique<t_Mat>(
        dhow_mast(p, nomMisaine, nomCoque, "SecondMastAnc", p.SecondMastBottomSection, p.SecondMastTopSection,
                  p.SecondMastLength, p.SecondMastRakeRad, p.SecondFarmanMaxSection, p.SecondFarmanHeight)));
    auto& cadre = static_cast<t_repere_mat&>(AjouterEnfant(dhow_yard_frame(
        GetNomElemFils("SecondFarmanRef"), nomMisaine, p.SecondFarmanTwistRad, p.SecondFarmanAngleRad)));
    auto vergue = std::make_unique<t_Mat>(
        dhow_yard(p, {GetNomElemFils(f_nomElemSecondFarman), p.SecondFarmanBend, p.SecondFarmanUsedLength,
                      p.SecondFarmanMinSection, p.SecondMastTopSection, p.SecondFarmanRotationRad,
                      p.SecondFarmanPosition, "SecondFarmanBaseCon", "SecondFarmanEndCon",
                      f_nomAncSecondSailHeadFwd, f_nomAncSecondSailHeadAft}));
    vergue->reassigne_scene(f_scene);
    cadre.ajouter_element(std::move(vergue));
}

// Walks the whole tree of children and adds each match to both lists together, so that an element
// and its new name stay paired.
void t_DhowRig::FillListDependantChildElems(ElementRefs& p_elements, const std::string& p_nouveauNomParent,
                                            TStringList& p_nouveauxNoms) {
    t_repere_cplx::FillListDependantChildElems(p_elements, p_nouveauNomParent, p_nouveauxNoms);
    // Masts, supports and yard frames are left out because no sail is set on them. With one sail
    // the last base simply finds no match.
    const std::string bases[] = {f_nomElemCoque, f_nomElemMainFarman, f_nomElemDastor, f_nomElemSecondFarman};
    // A lambda cannot call itself by name, so it receives itself as an argument; the stated return
    // type is what lets that recursive call compile.
    const auto parcourir = [&](const auto& p_soi, const t_elt3d_complexe& p_composite) -> void {
        const t_liste_elements_3d& enfants = p_composite.Getelements();
        for (int32_t i = 0; i < enfants.GetCount(); ++i) {
            t_element3D* enfant = enfants.get_element(i);
            if (enfant == nullptr)
                continue;
            // The comparison uses the rig's present name and ignores case. With the rig "Dhow" to
            // be named "Boat", the child "Dhow_Hull" is listed with "Boat_Hull".
            for (const std::string& base : bases)
                if (compare_text_ignore_case(enfant->Getidentificateur(), GetNomElemFils(base)) == 0) {
                    p_elements.push_back(enfant);
                    p_nouveauxNoms.Add(p_nouveauNomParent + "_" + base);
                    break;
                }
            // The descent is needed because the yards are inside their mast frames, not among the
            // rig's direct children.
            if (const auto* composite = dynamic_cast<const t_elt3d_complexe*>(enfant))
                p_soi(p_soi, *composite);
        }
    };
    parcourir(parcourir, *this);
}

} // namespace tv
