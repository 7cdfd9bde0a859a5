#include "zones/additional_panels.h"

#include "zone_fixtures.h"

#include "support/recording_notifier.h"
#include "support/test_sails.h"

#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "surface/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::seam_between;

// The flat 4 x 8 sail from the tack (0, 0) to the peak (4, 8) on a plane mould, with a panels,
// a battens and a details plan whose root zones cover it.
class PanelSail : public test::TestSail {
public:
    PanelSail() {
        // Made one by one, before the mould: a plan asks the sail for the others while it is made,
        // and the root zones are laid by hand.
        panneaux = std::make_unique<t_plan_de_coupe>(this, kPlanKindPanels);
        lattes = std::make_unique<t_plan_de_coupe>(this, kPlanKindBattens);
        details = std::make_unique<t_plan_de_coupe>(this, kPlanKindDetails);
        t_triangle t;
        t.amure = {0, 0, 0};
        t.ecoute = {4, 0, 0};
        t.drisse = {0, 8, 0};
        t.corne = {4, 8, 0};
        f_triangle = t;
        f_moule = &moule;
        f_skeleton = test::assemble(t, {}, nullptr, this);
        for (auto* plan : {&panneaux, &lattes, &details})
            (*plan)->f_arbre_zones =
                test::polygon_zone(plan->get(), {{4, 0, 0}, {4, 8, 0}, {0, 8, 0}, {0, 0, 0}});
    }
    ~PanelSail() override {
        panneaux.reset();
        lattes.reset();
        details.reset();
        f_skeleton.reset();
    }
    t_plan_de_coupe* GetPlanOfKind(int32_t p_kind) const override {
        if (p_kind == kPlanKindPanels)
            return panneaux.get();
        if (p_kind == kPlanKindBattens)
            return lattes.get();
        return p_kind == kPlanKindDetails ? details.get() : nullptr;
    }

    // A seam of kind p_kind across the plan's root zone on the line through p_a and p_b.
    t_couture& seam(t_plan_de_coupe& p_plan, t_vect3 p_a, t_vect3 p_b, t_TypeCouture p_kind,
                    const std::string& p_curveID = "") {
        t_arbre_zones& zone = *p_plan.Getarbre_zones();
        auto s = seam_between(zone, p_a, p_b);
        s->SetTypeCouture(p_kind);
        s->SetCurveID(p_curveID);
        t_couture& r = *s;
        zone.f_coutures->ajouter(std::move(s));
        return r;
    }
    t_arbre_zones& zone() { return *panneaux->Getarbre_zones(); }

    test::PlaneMould moule{0.0f, -1, -1, 6, 10};
    std::unique_ptr<t_plan_de_coupe> panneaux;
    std::unique_ptr<t_plan_de_coupe> lattes;
    std::unique_ptr<t_plan_de_coupe> details;
};

t_additionalPanelAttachmentInfo attache(int32_t p_kind, int32_t p_index, float p_pos = 0.5f,
                                        const std::string& p_curveID = "") {
    t_additionalPanelAttachmentInfo a;
    a.f_AttachToType = p_kind;
    a.f_AttachToIndex = p_index;
    a.f_AttachToRelativePos = p_pos;
    a.f_AttachToCurveID = p_curveID;
    return a;
}

TEST(AdditionalPanelPlacement, ElementsAreCountedPerKind) {
    PanelSail s;
    t_couture& slide = s.seam(*s.lattes, {4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Slide);
    s.seam(*s.lattes, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Batten);
    t_couture& full = s.seam(*s.lattes, {4, 3, 0}, {0, 3, 0}, t_TypeCouture::H_FullBatten);
    s.seam(*s.details, {4, 1, 0}, {0, 1, 0}, t_TypeCouture::H_Penon);
    t_couture& reef = s.seam(*s.details, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Ris);
    t_couture& penon = s.seam(*s.details, {4, 3, 0}, {0, 3, 0}, t_TypeCouture::H_Penon);
    t_couture& courbe = s.seam(*s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, " Luff1 ");
    s.seam(*s.panneaux, {4, 5, 0}, {0, 5, 0}, t_TypeCouture::H_Null, "  ");

    struct Cas {
        t_additionalPanelAttachmentInfo a;
        t_couture* attendu;
    };
    const std::vector<Cas> cas = {
        {attache(kAttachBatten, 1), &full},
        {attache(kAttachSlide, 0), &slide},
        {attache(kAttachSlide, 1), nullptr},
        {attache(kAttachReef, 0), &reef},
        {attache(kAttachReefEyelet, 0), &reef},
        {attache(kAttachTellTale, 1), &penon},
        {attache(kAttachCurve, 0, 0.5f, "LUFF1"), &courbe},
        {attache(kAttachCurve, 0, 0.5f, "  "), nullptr},
        {attache(kAttachCurve, 0, 0.5f, ""), nullptr},
        {attache(kAttachCurve, 0, 0.5f, "Leech"), nullptr},
        {attache(6, 0), nullptr},
        {attache(-1, 0), nullptr},
    };
    const t_additionalPanel p;
    for (size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(i);
        t_couture* trouve = &slide;
        EXPECT_EQ(p.FindAttachToElem(&s.zone(), cas[i].a, trouve), cas[i].attendu != nullptr);
        EXPECT_EQ(trouve, cas[i].attendu);
    }
    // A sail without a battens plan has no battens.
    s.lattes.reset();
    t_couture* trouve = nullptr;
    EXPECT_FALSE(p.FindAttachToElem(&s.zone(), attache(kAttachBatten, 0), trouve));
}

TEST(AdditionalPanelPlacement, CurvesAreFoundThroughBranchesAndLayers) {
    PanelSail s;
    t_arbre_zones& racine = s.zone();
    racine.Couper_Zone(test::seam_across(racine, 0.0f), 0.0f, true);
    t_arbre_zones* layer = racine.CreateNewLayer(true).Get();
    auto dansB = seam_between(*racine.Getbranche_b(), {4, 6, 0}, {0, 6, 0});
    dansB->SetCurveID("b");
    t_couture* attenduB = dansB.get();
    racine.Getbranche_b()->f_coutures->ajouter(std::move(dansB));
    auto dansLayer = seam_between(*layer, {4, 5, 0}, {0, 5, 0});
    dansLayer->SetCurveID("L");
    t_couture* attenduLayer = dansLayer.get();
    layer->f_coutures->ajouter(std::move(dansLayer));
    racine.Getcouture_fille()->SetCurveID("Fille");
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "B"), attenduB);
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "l"), attenduLayer);
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "fille"), racine.Getcouture_fille());
    EXPECT_EQ(t_additionalPanel::FindSeamByCurveID(&racine, "none"), nullptr);
}

TEST(AdditionalPanelPlacement, TheFrameRunsAlongTheElement) {
    PanelSail s;
    s.seam(*s.panneaux, {4, 4, 0}, {0, 4, 0}, t_TypeCouture::H_Null, "C");
    s.seam(*s.details, {4, 2, 0}, {0, 2, 0}, t_TypeCouture::H_Ris);
    const t_additionalPanel p;
    t_vect3 pt{9, 9, 9}, u{}, v{}, n{};
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachCurve, 0, 0.25f, "C"), pt, u, v, n));
    EXPECT_NEAR(pt[1], 4.0f, 1e-3);
    EXPECT_NEAR(std::fabs(u[0]), 1.0f, 1e-4);
    EXPECT_NEAR(vect3_length(v), 1.0f, 1e-4);
    EXPECT_NEAR(vect3_dot(u, n), 0.0f, 1e-4);
    EXPECT_GT(vect3_dot(vect3_cross(u, v), n), 0.0f);
    // Past the eyelets the relative position places the copy.
    t_vect3 ptReef{}, ptEyelet{};
    t_additionalPanelAttachmentInfo eyelet = attache(kAttachReefEyelet, 0, 0.25f);
    eyelet.f_AttachToSubIndex = 50;
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachReef, 0, 0.25f), ptReef, u, v, n));
    ASSERT_TRUE(p.FindAttachToRefPtAndVec(&s.zone(), eyelet, ptEyelet, u, v, n));
    EXPECT_EQ(ptReef, ptEyelet);
    // Nothing found leaves the outputs.
    t_vect3 garde{7, 7, 7};
    EXPECT_FALSE(p.FindAttachToRefPtAndVec(&s.zone(), attache(kAttachCurve, 0, 0.5f, "X"), garde, u, v, n));
    EXPECT_EQ(garde, (t_vect3{7, 7, 7}));
}

// The variable tables a panel registers into.
struct Tables {
    TStringList noms, textes, libelles;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes, formules, besoins;
    t_liste_liste_reels valeursUtilisees;
    t_liste_liste_Boolean dansFormule;

    void donner(const std::string& p_nom, float p_valeur) {
        noms.Add(p_nom);
        valeurs.Ajouter(p_valeur);
        textes.Add("");
        besoins.ajouter(false);
    }
};

TEST(AdditionalPanelVariables, LabelsAndUpdates) {
    t_additionalPanelList liste;
    liste.ajouter(t_additionalPanel::create());
    t_additionalPanel& p = *liste.get_element(0);
    p.f_ident = "logo";
    p.f_VariableSizeX = "W";
    p.f_VariableSizeY = "H";
    p.f_VariableQty = "N";
    p.f_listeAttachmentInfo->get_element(0)->f_VariableOffsetX = "OX";
    Tables t;
    liste.FillVariableList(t.noms, t.valeurs, t.textes, t.types, t.unites, t.grandes, t.formules, "Zone",
                           &t.libelles, &t.valeursUtilisees, &t.dansFormule);
    std::vector<std::string> libelles;
    for (int i = 0; i < t.libelles.GetCount(); ++i)
        libelles.push_back(t.libelles[i]);
    for (const char* attendu :
         {"Zone_logo_sizeX", "Zone_logo_sizeY", "Zone_logo_qty", "Zone_logo_AttachToOffsetX"})
        EXPECT_NE(std::find(libelles.begin(), libelles.end(), attendu), libelles.end()) << attendu;

    liste.RenameVariable("W", "Width");
    EXPECT_EQ(p.f_VariableSizeX, "Width");

    // Nothing resolves: the outline is not generated.
    p.f_shapeType = kShapeRectangle;
    Tables vide;
    bool recalcul = false;
    liste.UpdateVariables(vide.noms, vide.valeurs, vide.textes, vide.besoins, recalcul, nullptr, nullptr);
    EXPECT_EQ(p.f_polyContour->GetCount(), 0);

    Tables valeurs;
    valeurs.donner("Width", 2.0f);
    valeurs.donner("H", 1.0f);
    valeurs.donner("N", 2.5f);
    valeurs.donner("OX", 0.01f);
    liste.UpdateVariables(valeurs.noms, valeurs.valeurs, valeurs.textes, valeurs.besoins, recalcul, nullptr,
                          nullptr);
    EXPECT_EQ(p.f_Qty, 2);
    EXPECT_EQ(p.f_listeAttachmentInfo->GetCount(), 2);
    EXPECT_FLOAT_EQ(p.f_listeAttachmentInfo->get_element(0)->f_AttachToOffsetX, 0.01f);
    EXPECT_FLOAT_EQ(p.f_sizeX, 2.0f);
    EXPECT_EQ(p.f_polyContour->GetCount(), 5);

    test::RecordingNotifier notifier;
    Tables beaucoup;
    beaucoup.donner("N", 5000.0f);
    liste.UpdateVariables(beaucoup.noms, beaucoup.valeurs, beaucoup.textes, beaucoup.besoins, recalcul,
                          nullptr, nullptr);
    EXPECT_EQ(p.f_Qty, kMaxAdditionalPanelQty);
    EXPECT_EQ(notifier.logs.size(), 1u);
}

} // namespace
} // namespace tv
