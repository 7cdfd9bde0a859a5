/*
 * Checks what a sail derives from its plans and panels: the fabric groups it lists, purges and
 * merges, its corners and reference length, its panel descriptions, its flat outlines and its
 * anchor points in a DXF block. Six of the eight tests start from the flat sail of the fixtures,
 * whose corner distances give the expected numbers by hand. Several results are computed by a
 * getter on its first read, so the order of reads, flag checks and setting changes within a test
 * matters. The group and panel tests call use_group first, to tie the cut plan's panel to a fabric
 * group.
 */
#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "flat_panels/records/dxf2005.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "surface/groupe_tissu.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/description_panneau.h"
#include "zones/info_panneau.h"
#include "zones/plan_de_coupe.h"

#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// The colour values are fixed and unlike those of the default group, so a group made here cannot
// pass for one the sail added. Two groups made here differ at most in name and fabric, which the
// merge test relies on.
t_groupTissu group(const std::string& p_nom, const std::string& p_tissu) {
    t_groupTissu g;
    g.nom = p_nom;
    g.tissu = p_tissu;
    g.couleur = 0x102030;
    g.couleurAlpha = 200;
    g.couleurSpec = 10;
    return g;
}

// The cut plan's panel uses p_nom.
void use_group(t_VoileSk& sail, const std::string& p_nom) {
    // Writes straight into the record of panel 0, so the sail must already have its cut plan, with
    // at least one panel record in it.
    sail.GetPlanDeCoupe()->Getarbre_zones()->f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu = p_nom;
}

TEST(SailGroups, AGroupInUseButMissingGetsTheDefaultGroup) {
    const auto sail = test::sail_with_plans();
    use_group(*sail, "Spi");
    sail->SetListeGroupeTissu(nullptr);
    // The list is filled by hand: once emptied and given MAIN alone, it lacks the group the panel
    // uses.
    t_listeGroupTissu& brute = *sail->GetListeGroupeTissu();
    brute.vider();
    brute.Ajouter(group("MAIN", "Dacron"));
    // as_const selects the const getter, and this read adds the missing group: MAIN stays at index
    // 0 and the new group is appended at index 1.
    const t_listeGroupTissu& liste = *std::as_const(*sail).GetListeGroupeTissu();
    ASSERT_EQ(liste.GetCount(), 2);
    const t_groupTissu ajoute = liste.get_GroupTissu(1);
    // The panel's record says "Spi"; the group made for it bears that name in capitals.
    EXPECT_EQ(ajoute.nom, "SPI");
    EXPECT_EQ(ajoute.tissu, "Default");
    EXPECT_EQ(ajoute.nomCouleur, "");
    // Three bytes packed from the lowest up: 89, 89 and 127 give 0x7F5959.
    EXPECT_EQ(ajoute.couleur, 89u | (89u << 8) | (127u << 16));
    EXPECT_EQ(ajoute.couleurAlpha, 255);
    EXPECT_EQ(ajoute.couleurSpec, 242);
    EXPECT_EQ(sail->GetListeGroupeTissu()->GetCount(), 2); // once
}

TEST(SailGroups, PurgeKeepsWhatIsInUseAndALoneGroup) {
    const auto sail = test::sail_with_plans();
    use_group(*sail, "used");
    t_listeGroupTissu& liste = *sail->GetListeGroupeTissu();
    liste.vider();
    liste.Ajouter(group("lone", "x"));
    // -1 purges the whole list. No panel uses lone, yet it is kept because it is the only group
    // there.
    EXPECT_TRUE(sail->PurgerListeGroupTissu(-1));
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.get_GroupTissu(0).nom, "lone");

    liste.Ajouter(group("a", "x"));
    liste.Ajouter(group("Used", "x"));
    liste.Ajouter(group("b", "x"));
    // The list is now lone, a, Used, b. Index 2 is the group the panel names as "used": case does
    // not count in the match, so the removal is refused and the count stays at 4.
    EXPECT_FALSE(sail->PurgerListeGroupTissu(2));
    EXPECT_EQ(liste.GetCount(), 4);
    // An index past the end is reported as a success.
    EXPECT_TRUE(sail->PurgerListeGroupTissu(9));
    // Taking out index 1 removes a and moves Used from index 2 to 1.
    EXPECT_TRUE(sail->PurgerListeGroupTissu(1));
    EXPECT_EQ(liste.get_GroupTissu(1).nom, "Used");
    // lone has company now, so the full purge drops it together with b, and the group in use is
    // what remains.
    EXPECT_TRUE(sail->PurgerListeGroupTissu(-1));
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.get_GroupTissu(0).nom, "Used");
}

// Names are matched whatever their case. An incoming group is appended when its name is new and
// adds nothing when it equals the group of that name. If the two differ, it is renamed or, with
// the last argument true, takes the other's place.
TEST(SailGroups, MergeAddsReplacesOrRenames) {
    t_VoileSk sail;
    sail.GetListeGroupeTissu()->Ajouter(group("A", "Dacron"));
    sail.GetListeGroupeTissu()->Ajouter(group("B", "Mylar"));
    t_listeGroupTissu autre;
    autre.Ajouter(group("a", "Laminate"));
    autre.Ajouter(group("b", "Mylar"));
    autre.Ajouter(group("C", "Nylon"));

    TStringList anciens;
    TStringList nouveaux;
    // a is Laminate where A is Dacron, so it becomes a_; b equals B and adds nothing; C is new.
    // The list goes from 2 groups to 4: A, B, a_, C.
    sail.MergeListeGroupTissu(autre, anciens, nouveaux, false);
    const t_listeGroupTissu& liste = *sail.GetListeGroupeTissu();
    ASSERT_EQ(liste.GetCount(), 4);
    EXPECT_EQ(liste.get_GroupTissu(0).tissu, "Dacron");
    EXPECT_EQ(liste.get_GroupTissu(2).nom, "a_");
    EXPECT_EQ(liste.get_GroupTissu(2).tissu, "Laminate");
    EXPECT_EQ(liste.get_GroupTissu(3).nom, "C");
    // The two lists run in parallel, old name and new name at the same index, with an entry for
    // the renamed group alone: b and C leave none.
    ASSERT_EQ(anciens.GetCount(), 1);
    EXPECT_EQ(anciens[0], "a");
    EXPECT_EQ(nouveaux[0], "a_");

    t_VoileSk ecrase;
    ecrase.GetListeGroupeTissu()->Ajouter(group("A", "Dacron"));
    // With overwriting, a takes the place of A at index 0, then b and C are appended as new: 1 + 2
    // = 3 groups.
    ecrase.MergeListeGroupTissu(autre, anciens, nouveaux, true);
    EXPECT_EQ(ecrase.GetListeGroupeTissu()->get_GroupTissu(0).tissu, "Laminate");
    EXPECT_EQ(ecrase.GetListeGroupeTissu()->GetCount(), 3);
}

TEST(SailCorners, ReferenceLengthCornersAndFlatClew) {
    const auto sail = test::sail_with_plans();
    const t_triangle t = test::default_corners();
    // The aft head point is 5 across and 12 up from the tack, and sqrt(25 + 144) = 13. The length
    // is read before its flag is checked, as a new sail has the flag unset.
    EXPECT_FLOAT_EQ(sail->GetLongueurRefVoile(), 13.0f); // tack to aft head point
    EXPECT_TRUE(sail->GetLongueurRefVoileOk());

    t_vect3 tack{}, clew{}, headFwd{}, headAft{};
    sail->GetCornerPointsFctRis(tack, clew, headFwd, headAft);
    EXPECT_EQ(tack, t.amure);
    EXPECT_EQ(clew, t.ecoute);
    EXPECT_EQ(headFwd, t.drisse);
    EXPECT_EQ(headAft, t.corne);

    // On a flat sail the developed clew is the clew.
    const t_vect3 plat = sail->CalculerClew2D(tack, headFwd, clew);
    EXPECT_LT(vect3_distance(plat, clew), 2e-3f);
    // A clew on the luff: the two lengths only add up to the luff, so no triangle.
    const t_vect3 surGuindant = vect3_scale(vect3_add(tack, headFwd), 0.5f);
    // Midway on the luff, the clew is half a luff from the tack and half from the head. The
    // function then hands back the point it was given, hence the exact comparison.
    EXPECT_EQ(sail->CalculerClew2D(tack, headFwd, surGuindant), surGuindant);

    // Without a mould the missing lengths give no triangle either.
    t_VoileSk vide;
    EXPECT_EQ(vide.CalculerClew2D(tack, headFwd, clew), clew);
    EXPECT_EQ(vide.GetLongueurRefVoile(), 0.0f);
}

TEST(SailFlatOutlines, RoundsAreDescribedAsSignedChords) {
    // The middle point is raised by 0.1 so that the chord differs from the length along the
    // points: from (0, 0) to (3, 4) the chord is 5 and the path about 5.0014, a gap wider than the
    // tolerance used below.
    auto stretch = [](t_vect2 a, t_vect2 b) {
        auto p = std::make_unique<t_polygone_2d>();
        p->Ajouter(a);
        p->Ajouter({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2 + 0.1f});
        p->Ajouter(b);
        return p;
    };
    t_liste_polygone_2d creux;
    creux.Ajouter(stretch({0, 0}, {3, 4}));  // along +x
    creux.Ajouter(stretch({3, 4}, {0, 8}));  // along -x
    creux.Ajouter(stretch({0, 8}, {0, 10})); // no direction along x: counts +
    t_polygone_2d bord;
    bord.Ajouter({0, 0});
    bord.Ajouter({0, 10});
    struct Case {
        int32_t cote;
        std::vector<t_vect2> attendu;
    };
    // Each expected pair is the chord in percent of the edge, then the chord itself, with the same
    // sign. The edge is 10 long, so chords of 5, 5 and 2 give 50, 50 and 20. Passing -1 for the
    // side flips the first two and leaves the third positive.
    for (const Case& c : {Case{1, {{50, 5}, {-50, -5}, {20, 2}}}, Case{-1, {{-50, -5}, {50, 5}, {20, 2}}}}) {
        t_liste_vect2 description;
        DecrireRonds(creux, bord, c.cote, description);
        ASSERT_EQ(description.GetCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(description.Items(i)[0], c.attendu[size_t(i)][0], 1e-4f) << c.cote << " " << i;
            EXPECT_NEAR(description.Items(i)[1], c.attendu[size_t(i)][1], 1e-5f) << c.cote << " " << i;
        }
    }
    // An edge without length: no percentage.
    t_polygone_2d point;
    point.Ajouter({1, 1});
    point.Ajouter({1, 1});
    t_liste_vect2 description;
    DecrireRonds(creux, point, 1, description);
    // Two equal points make an edge of length 0, which cannot divide the chord: the percentage is
    // 0 while the chord, 5, is still given.
    EXPECT_EQ(description.Items(0)[0], 0.0f);
    EXPECT_FLOAT_EQ(description.Items(0)[1], 5.0f);
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST(SailPanelDescriptions, PanelsWithTheirRecordsThenTheAdditionalPanels) {
    const auto sail = test::sail_with_plans();
    use_group(*sail, "Main");
    auto additionnel = t_additionalPanel::create();
    additionnel->f_ident = "Patch_A";
    additionnel->f_materialID = "Kevlar";
    additionnel->f_Qty = 2;
    additionnel->f_sizeX = 0.4f;
    additionnel->f_sizeY = 0.3f;
    // The contour is closed by repeating its first point, so these 5 points must be described as 4
    // corners.
    additionnel->f_polyContour = std::make_unique<t_polygone_2d>();
    for (const t_vect2 p :
         {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.4f, 0.3f}, t_vect2{0, 0.3f}, t_vect2{0, 0}})
        additionnel->f_polyContour->Ajouter(p);
    t_arbre_zones& patches = *sail->GetPlanDePatches()->Getarbre_zones();
    patches.f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    // The list takes ownership here, so the panel has to be filled in before this line and
    // additionnel is empty after it.
    patches.f_AdditionalPanelList->ajouter(std::move(additionnel));

    const t_ListeDescriptionsPanneaux& liste = sail->GetListeDescriptionsPanneaux();
    ASSERT_GE(liste.GetCount(), 2);
    // The cut plan's single panel: the whole flat sail, with its record's group.
    const t_descriptionPanneau& panneau = *liste.get_descriptionPanneau(0);
    EXPECT_FALSE(panneau.nomPanneau.empty());
    EXPECT_EQ(panneau.groupTissu, "Main");
    // With the tack at (0, 0), the clew at (5, 0) and the head points at (5, 12) and (4.5, 12),
    // the area is (60 + 6) / 2 = 33.
    EXPECT_NEAR(panneau.Surface, 33.0f, 1e-2f);
    // Without seams or script the grain runs along the longest corner edge, the luff, and the
    // panel is laid with it along x: the frame is the sail's extent along and across the luff.
    const float luff = std::hypot(4.5f, 12.0f);
    // The luff is sqrt(20.25 + 144), about 12.816. The aft head point projects on its line at
    // 166.5 / 12.816, about 12.99, beyond the forward head point, and so sets the width. The clew
    // lies 60 / 12.816, about 4.68, from the luff.
    EXPECT_NEAR(panneau.Largeur, (4.5f * 5.0f + 12.0f * 12.0f) / luff, 1e-3f); // tack to aft head point
    EXPECT_NEAR(panneau.Hauteur, 12.0f * 5.0f / luff, 1e-3f);                  // clew to the luff
    // The four corners of the outline and the distances between them, whatever their order.
    ASSERT_TRUE(panneau.coins && panneau.distancesCoins);
    EXPECT_EQ(panneau.coins->GetCount(), 4);
    std::vector<float> distances;
    for (int32_t i = 0; i < panneau.distancesCoins->GetCount(); ++i)
        distances.push_back(panneau.distancesCoins->Items(i));
    // Four corners make 4 * 3 / 2 = 6 pairs. In the expected values 0.5 is the head, 5 the foot
    // and 12 the leech; 13 and hypot(0.5, 12) are the diagonals.
    std::sort(distances.begin(), distances.end());
    const std::vector<float> attendues{0.5f, 5.0f, 12.0f, std::hypot(0.5f, 12.0f), luff, 13.0f};
    ASSERT_EQ(distances.size(), attendues.size());
    for (size_t i = 0; i < distances.size(); ++i)
        EXPECT_NEAR(distances[i], attendues[i], 1e-3f) << i;

    const t_descriptionPanneau& dernier = *liste.get_descriptionPanneau(liste.GetCount() - 1);
    EXPECT_EQ(dernier.nomPanneau, "Patch_A");
    EXPECT_EQ(dernier.infoZonePanneau, "Additional panels");
    EXPECT_EQ(dernier.groupTissu, "Kevlar");
    EXPECT_FALSE(dernier.flip);
    EXPECT_EQ(dernier.rotation, 0.0f);
    EXPECT_EQ(dernier.quantite, 2);
    EXPECT_FLOAT_EQ(dernier.Hauteur, 0.3f);
    EXPECT_FLOAT_EQ(dernier.Largeur, 0.4f);
    // The area is that of one piece, 0.4 * 0.3 = 0.12; the quantity of 2 does not multiply it.
    EXPECT_NEAR(dernier.Surface, 0.12f, 1e-5f);
    ASSERT_TRUE(dernier.coins);
    EXPECT_EQ(dernier.coins->GetCount(), 4);

    // Made anew on each read.
    EXPECT_EQ(sail->GetListeDescriptionsPanneaux().GetCount(), liste.GetCount());
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// Each description entry is the chord of its stretch, signed, as DecrireRonds gives it.
void expect_describes(const t_liste_vect2* p_description, const t_liste_polygone_2d& p_creux) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_NE(p_description, nullptr);
    ASSERT_EQ(p_description->GetCount(), p_creux.GetCount());
    for (int32_t i = 0; i < p_creux.GetCount(); ++i) {
        const t_polygone_2d& h = *p_creux.get_element(i);
        const float corde = vect2_distance(h.Items(0), h.Items(h.GetCount() - 1));
        EXPECT_NEAR(std::fabs(p_description->Items(i)[1]), corde, 1e-5f) << i;
    }
}

TEST(SailFlatOutlines, GroupsComputedOnceUntilASettingChanges) {
    const auto sail = test::sail_with_plans();

    // The flag has to be checked before the first getter, because that read computes the group and
    // sets it.
    ASSERT_FALSE(sail->Getplans_a_plat_ok());
    const t_liste_vect2* guindant = sail->GetDescriptionRondGuindantAfterBroadseaming();
    EXPECT_TRUE(sail->Getplans_a_plat_ok());
    EXPECT_FALSE(sail->Getplans_a_plat_reel_ok());
    // The plan after broadseaming was computed: its luff, one depth per inner station, described.
    ASSERT_NE(sail->GetGuindantAfterBroadseaming(), nullptr);
    EXPECT_NE(sail->GetplanDePinceAfterBroadseaming(), nullptr);
    // The default of 8 divisions leaves 7 inner stations, hence 7 depths.
    EXPECT_EQ(sail->GetlistePolyCreuxGuindantAfter().GetCount(), sail->GetedgesDivisionCount() - 1);
    expect_describes(guindant, sail->GetlistePolyCreuxGuindantAfter());
    // Read again: the same objects, not computed anew.
    const t_polygone_2d* luff = sail->GetGuindantAfterBroadseaming();
    EXPECT_EQ(sail->GetDescriptionRondGuindantAfterBroadseaming(), guindant);
    EXPECT_EQ(sail->GetGuindantAfterBroadseaming(), luff);
    // And the plans before broadseaming, across the sail and up it.
    EXPECT_NE(sail->GetplanDePinceHorizBeforeBroadseaming(), nullptr);
    EXPECT_NE(sail->GetplanDePinceVertBeforeBroadseaming(), nullptr);
    for (const t_polygone_2d* bord :
         {sail->GetchuteBeforeBroadseaming(), sail->GetguindantBeforeBroadSeaming(),
          sail->GetBordureBeforeBroadseaming(), sail->GetTetiereBeforeBroadseaming()})
        EXPECT_NE(bord, nullptr);
    expect_describes(sail->GetDescriptionRondChuteBeforeBroadseaming(), sail->GetlistePolyCreuxChuteBefore());
    expect_describes(sail->GetDescriptionRondBordureBeforeBroadseaming(),
                     sail->GetlistePolyCreuxBordureBefore());

    // A setting discards them; the next read computes them with it.
    sail->SetedgesDivisionCount(4);
    EXPECT_FALSE(sail->Getplans_a_plat_ok());
    // The miter is read this time instead of the luff, and it computes the group just as well.
    EXPECT_NE(sail->GetDescriptionMiterBeforeBroadseaming(), nullptr);
    EXPECT_TRUE(sail->Getplans_a_plat_ok());
    EXPECT_EQ(sail->GetlistePolyCreuxGuindantAfter().GetCount(), 3);
    expect_describes(sail->GetDescriptionRondGuindantAfterBroadseaming(),
                     sail->GetlistePolyCreuxGuindantAfter());

    // The real group alone, whatever the other's state: its luff and leech from the sail's panels.
    sail->ViderPlansAPlat(false);
    const t_polygone_2d* luffReel = sail->GetguindantBeforeBroadSeamingReel();
    EXPECT_TRUE(sail->Getplans_a_plat_reel_ok());
    EXPECT_FALSE(sail->Getplans_a_plat_ok());
    ASSERT_NE(luffReel, nullptr);
    EXPECT_NE(sail->GetchuteBeforeBroadseamingReel(), nullptr);
    EXPECT_NE(sail->GetplanDePinceBeforeBroadseamingReel(), nullptr);
    expect_describes(sail->GetDescriptionRondGuindantBeforeBroadseamingReel(),
                     sail->GetlistePolyCreuxGuindantBeforeReel());
    // The plan with seam overlaps keeps only its plan and leaves the real luff as it was.
    EXPECT_NE(sail->GetplanDePinceBeforeBroadseamingReelAvecRecou(), nullptr);
    EXPECT_TRUE(sail->Getplans_a_plat_reelAvecRecou_ok());
    EXPECT_EQ(sail->GetguindantBeforeBroadSeamingReel(), luffReel);
}

TEST(SailAnchors, DxfListHasAPointPerAnchor) {
    const auto sail = test::sail_with_plans();
    t_blocDxf2005 bloc;
    // The tack is at the origin, so a shift of 1 along z must bring it out at (0, 0, 1).
    sail->CompleterListeElementDXF2005(mat44_translation({0, 0, 1}), bloc, false, false);
    std::vector<std::string> noms;
    for (int32_t i = 0; i < bloc.GetCount(); ++i)
        if (bloc.get_elementDxf2005(i)->f_fonction == t_fonction2005::F_POINT2005)
            noms.push_back(bloc.get_elementDxf2005(i)->f_identificateur);
    EXPECT_EQ(noms, (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft", "Clew2D"}));
    for (int32_t i = 0; i < bloc.GetCount(); ++i)
        if (bloc.get_elementDxf2005(i)->f_identificateur == "Tack") {
            EXPECT_EQ(bloc.get_elementDxf2005(i)->f_pt1, (t_vect3{0, 0, 1}));
        }
}

} // namespace
} // namespace tv
