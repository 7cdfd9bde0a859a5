/*
 * Keeps the fifty values that define a dhow rig and moves them between memory and the text of a
 * scene description. Reading and writing walk the same ordered table of pointers, so the place of
 * a value in the text is fixed once for both. The rig owns its parameters, builds its children
 * from them on construction, then takes its placement and locks itself. That lock later decides
 * whether the children are written beside the values. Copying duplicates the parameters, so two
 * rigs share none of them.
 */
#include "scene_objects/dhow_rig.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "scene/des_appearance.h"

namespace tv {

// ---- t_pDhowRig ---------------------------------------------------------------------------------

t_pDhowRig::t_pDhowRig() {
    // The colour is inherited, so it cannot have a default beside its declaration as the fifty
    // dimensions do; the build copies it to the hull and to each tube.
    teinte = {83, 41, 0};
}

std::unique_ptr<t_pElt> t_pDhowRig::get_copy() const {
    return std::make_unique<t_pDhowRig>(*this);
}

// The order here is the file format: moving or inserting an entry shifts the later values of
// descriptions already written. A new field needs the array size raised here and in the header; a
// size larger than the list would leave null pointers at the end, which the reader and the writer
// dereference. The pointers lead into this object and must not outlive it.
std::array<t_pDhowRig::Champ, 50> t_pDhowRig::Champs() {
    return {&longueurCoque,
            &largeurCoque,
            &hauteurCoque,
            &largeurTabArrCoque,
            &nbSail,
            &MainsailPosEcouteLongitudinale,
            &MainsailPosEcouteTransversale,
            &MainMastBottomSection,
            &MainMastTopSection,
            &MainMastPositionFromBow,
            &MainMastStep,
            &MainMastRakeRad,
            &MainMastLength,
            &MainFarmanMinSection,
            &MainFarmanMaxSection,
            &MainFarmanHeight,
            &MainFarmanUsedLength,
            &MainFarmanPosition,
            &DastorBaseSection,
            &DastorEndSection,
            &DastorLength,
            &DastorHeight,
            &DastorBowSupportWidth,
            &DastorTrim,
            &DastorBend,
            &DastorSide,
            &DastorBowSide,
            &MainFarmanBend,
            &MainFarmanAngleRad,
            &MainFarmanTwistRad,
            &MainFarmanRotationRad,
            &SecondSailPosEcouteLongitudinale,
            &SecondSailPosEcouteTransversale,
            &SecondSailPosTackLongitudinale,
            &SecondSailPosTackTransversale,
            &SecondMastBottomSection,
            &SecondMastTopSection,
            &SecondMastPositionFromBow,
            &SecondMastStep,
            &SecondMastRakeRad,
            &SecondMastLength,
            &SecondFarmanMinSection,
            &SecondFarmanMaxSection,
            &SecondFarmanHeight,
            &SecondFarmanUsedLength,
            &SecondFarmanPosition,
            &SecondFarmanBend,
            &SecondFarmanAngleRad,
            &SecondFarmanTwistRad,
            &SecondFarmanRotationRad};
}

void t_pDhowRig::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without a bracket the line is emptied, so the loop still runs and sets the fifty values to 0
    // instead of leaving the constructor's defaults.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    // Each read takes the next value off the front of the line. A list holding only 18.288 and 4.2
    // sets the hull's length and width and leaves the rest at 0, nbSail included, so no second
    // mast is built.
    for (const Champ& champ : Champs()) {
        // The variant holds a pointer and get_if returns a pointer to that, hence the two
        // dereferences. The type of the field alone decides whether a real or an integer is read.
        if (float* const* reel = std::get_if<float*>(&champ))
            **reel = read_line_float(p_ligne, false, 0.0f);
        else
            *std::get<int32_t*>(champ) = read_line_int_opt(p_ligne, false, 0, false);
    }
}

bool t_pDhowRig::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                   bool& pv_continuation) {
    // The base goes first so that the common parameters are really read. The three below only
    // report the line as taken, leaving the text and the continuation flag as they were.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    // Lines a dhow wrote once; they mean nothing to it now.
    return p_param == t_parametre::pa_Longueur || p_param == t_parametre::pa_cintre ||
           p_param == t_parametre::pa_sections;
}

// ---- t_DhowRig: life cycle and writing -----------------------------------------------------------

t_DhowRig::t_DhowRig(std::unique_ptr<t_pDhowRig> p_pDhowRig)
    : f_nomElemCoque("Hull"), f_nomElemDastor("Dastor"), f_nomElemMainFarman("MainFarman"),
      f_nomElemSecondFarman("SecondFarman"), f_nomAncMainsailTack("MainsailTackAnc"),
      f_nomAncMainsailHeadFwd("MainsailHeadFwdAnc"), f_nomAncMainsailHeadAft("MainsailHeadAftAnc"),
      f_nomAncMainsailClew("MainsailClewBlock"), f_nomAncSecondSailTack("SecondSailTackAnc"),
      f_nomAncSecondSailHeadFwd("SecondSailHeadFwdAnc"), f_nomAncSecondSailHeadAft("SecondSailHeadAftAnc"),
      f_nomAncSecondSailClew("SecondSailClewBlock"), f_pDhowRig(std::move(p_pDhowRig)) {
    // From here on the parameters are never null; the other methods dereference them without a
    // test.
    if (!f_pDhowRig)
        f_pDhowRig = std::make_unique<t_pDhowRig>();
    // The build reads the name members, so they have to be set in the initialiser list above. The
    // call is qualified because a constructor cannot reach the override of a derived class anyway.
    t_DhowRig::ReInitFromParams(true);
    f_position = mat44_from_angles_translation(f_pDhowRig->angles, f_pDhowRig->posi, true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    // Locking also affects saving: while f_locked is set, the children are left out of the written
    // text. The next call keeps the rig selectable in spite of the lock.
    Setlocked(true);
    SetenableSelectIfLocked(true);
}

// Members are listed by hand, so a new one must be added here or the copy gets its default value.
// The parameters are cloned, which lets either rig be edited without touching the other.
t_DhowRig::t_DhowRig(const t_DhowRig& p_source)
    : t_repere_cplx(p_source), f_nomElemCoque(p_source.f_nomElemCoque),
      f_nomElemDastor(p_source.f_nomElemDastor), f_nomElemMainFarman(p_source.f_nomElemMainFarman),
      f_nomElemSecondFarman(p_source.f_nomElemSecondFarman),
      f_nomAncMainsailTack(p_source.f_nomAncMainsailTack),
      f_nomAncMainsailHeadFwd(p_source.f_nomAncMainsailHeadFwd),
      f_nomAncMainsailHeadAft(p_source.f_nomAncMainsailHeadAft),
      f_nomAncMainsailClew(p_source.f_nomAncMainsailClew),
      f_nomAncSecondSailTack(p_source.f_nomAncSecondSailTack),
      f_nomAncSecondSailHeadFwd(p_source.f_nomAncSecondSailHeadFwd),
      f_nomAncSecondSailHeadAft(p_source.f_nomAncSecondSailHeadAft),
      f_nomAncSecondSailClew(p_source.f_nomAncSecondSailClew),
      f_pDhowRig(std::make_unique<t_pDhowRig>(*p_source.f_pDhowRig)) {}

t_DhowRig::~t_DhowRig() = default;

std::unique_ptr<t_element3D> t_DhowRig::get_copy() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<t_element3D>(new t_DhowRig(*this));
}

// The rig keeps ownership; the pointer is good only while the rig lives.
t_pElt* t_DhowRig::GetpElt() const {
    return f_pDhowRig.get();
}

// A rig named "Dhow" gives "Dhow_Hull". The name is read at each call, so after a change of nom
// the result matches the children only once they are renamed or rebuilt.
std::string t_DhowRig::GetNomElemFils(const std::string& p_base) const {
    return f_pDhowRig->nom + "_" + p_base;
}

void t_DhowRig::Recalculer3D() {
    t_repere_cplx::Recalculer3D();
}

void t_DhowRig::Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                      const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                                      bool p_inclureMaillagesCaches) {
    t_repere_cplx::Ecrire_DansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                         p_sauverSeulementVisibles, p_inclureMaillagesCaches);
}

void t_DhowRig::Ecrire_DebutDansStringList(TStringList& p_liste, bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("{DHOWRIG");
}

void t_DhowRig::Ecrire_ContenuDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                             const TStringList* p_genresNonSauves,
                                             bool p_sauverSeulementVisibles, bool p_inclureMaillagesCaches) {
    t_repere_cplx::Ecrire_ContenuDansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                                p_sauverSeulementVisibles, p_inclureMaillagesCaches);
    for (const std::string& ligne : des_appearance_lines(*f_pDhowRig, true))
        p_liste.Add(ligne);
    std::string ligne = "description=(";
    bool premier = true;
    // This is the same walk as in DES_InitFromLigneDescription, so the text reads back in order.
    // The fifth entry, nbSail, is written as a plain integer such as 2.
    for (const t_pDhowRig::Champ& champ : f_pDhowRig->Champs()) {
        // The comma goes before every value but the first, which leaves none before the closing
        // bracket.
        if (!premier)
            ligne += ",";
        premier = false;
        if (float* const* reel = std::get_if<float*>(&champ))
            ligne += float_to_text(double(**reel));
        else
            ligne += std::to_string(*std::get<int32_t*>(champ));
    }
    p_liste.Add(ligne + ")");
}

// The lock is tested at the moment of writing, so a rig unlocked after its creation is saved with
// its children.
void t_DhowRig::Ecrire_ElementsDansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                              const TStringList* p_genresNonSauves,
                                              bool p_sauverSeulementVisibles, bool p_inclureMaillagesCaches) {
    // A locked rig is rebuilt from its values when read: its children need not be written.
    if (!f_locked)
        t_repere_cplx::Ecrire_ElementsDansStringList(p_liste, p_cheminDestination, p_genresNonSauves,
                                                     p_sauverSeulementVisibles, p_inclureMaillagesCaches);
}

void t_DhowRig::Ecrire_FinDansStringList(TStringList& p_liste, bool p_inclureMaillagesCaches) {
    t_repere_cplx::Ecrire_FinDansStringList(p_liste, p_inclureMaillagesCaches);
}

} // namespace tv
