/*
 * Checks the data side of additional panels: generating outlines, keeping the attachment list in
 * step with the quantity, copying, storing in a stream and handling lists over a zone tree. The
 * stream tests write with ecrire, or lay the bytes by hand with record, then read back and compare
 * the stream's position with its size, since a field read too much or too little would shift what
 * follows it. The version stamp decides which fields are stored, so writer and reader have to be
 * given the same one. The last tests number panels, rename material groups and merge the lists of
 * a cut zone.
 */
#include "zones/additional_panels.h"

#include "zone_fixtures.h"

#include "support/byte_builder.h"
#include "support/stamps.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::stamp_of;

// Late enough for the attachments and the outline-marks flag to be stored; the gate tests use
// earlier stamps.
const t_chaine8 kRecent = stamp_of("03052024");

// Adds the points as given and does not close the outline: a closed one needs its first point
// repeated.
std::unique_ptr<t_polygone_2d> poly(const std::vector<t_vect2>& p_points) {
    auto p = std::make_unique<t_polygone_2d>();
    for (t_vect2 pt : p_points)
        p->Ajouter(pt);
    return p;
}

std::unique_ptr<TMemoryStream> ecrire(const t_additionalPanelList& p_liste, const t_chaine8& p_version) {
    auto s = std::make_unique<TMemoryStream>();
    p_liste.EcrireAPLToStream(*s, p_version);
    // Writing leaves the position at the end, so it goes back to the start for the reader.
    s->SetPosition(0);
    return s;
}

TEST(AdditionalPanel, GeneratePolyShapesAndScales) {
    struct Cas {
        const char* nom;
        int32_t forme;
        std::vector<t_vect2> dessine;
        int32_t points;
        // Only the four bounds are compared below; the last two numbers of each row are not.
        t_cadre attendu;
    };
    // The size asked for is 2 x 1. The ellipse is centred on the origin, with 360 points and a
    // closing one, while triangle and rectangle stand on y = 0. The drawn 4 x 2 outline is halved
    // both ways and stays open. An extent of zero gives no scale factor, so the single point stays
    // at (3, 5), and the flat line shrinks from 4 to 2 in x but keeps y = 7.
    const std::vector<Cas> cas = {
        {"ellipse", kShapeEllipse, {}, 361, {-1.0f, -0.5f, 1.0f, 0.5f, 1.0f, 2.0f}},
        {"triangle", kShapeTriangle, {}, 4, {-1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 2.0f}},
        {"rectangle", kShapeRectangle, {}, 5, {-1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 2.0f}},
        {"drawn", kShapeFree, {{0, 0}, {4, 0}, {4, 2}}, 3, {0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 2.0f}},
        {"one point", kShapeFree, {{3, 5}}, 1, {3.0f, 5.0f, 3.0f, 5.0f, 0.0f, 0.0f}},
        {"flat", kShapeFree, {{0, 7}, {4, 7}}, 2, {0.0f, 7.0f, 2.0f, 7.0f, 0.0f, 2.0f}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        t_additionalPanel p;
        p.f_shapeType = c.forme;
        p.f_sizeX = 2.0f;
        p.f_sizeY = 1.0f;
        p.f_polyContour = poly(c.dessine);
        p.f_listeTracesInternes->Ajouter(poly({{1, 1}}));
        // Raised beforehand, so that GeneratePoly has to drop it: a mesh made for the former
        // outline no longer fits.
        p.f_delaunay_ok = true;
        p.GeneratePoly();
        const t_polygone_2d& o = *p.f_polyContour;
        ASSERT_EQ(o.GetCount(), c.points);
        const t_cadre f = o.cadre(true);
        EXPECT_NEAR(f.minX, c.attendu.minX, 1e-5);
        EXPECT_NEAR(f.minY, c.attendu.minY, 1e-5);
        EXPECT_NEAR(f.MaxX, c.attendu.MaxX, 1e-5);
        EXPECT_NEAR(f.MaxY, c.attendu.MaxY, 1e-5);
        EXPECT_FALSE(p.f_delaunay_ok);
        // Generated shapes drop the traces; drawn ones scale them.
        EXPECT_EQ(p.f_listeTracesInternes->GetCount(), c.forme == kShapeFree ? 1 : 0);
        if (c.forme != kShapeFree) {
            // Compared exactly, as the closing point has to repeat the first one, not just lie
            // near it.
            EXPECT_EQ(o.Items(0)[0], o.Items(c.points - 1)[0]);
            EXPECT_EQ(o.Items(0)[1], o.Items(c.points - 1)[1]);
        }
    }
    // The triangle's apex is at (0, height).
    t_additionalPanel t;
    t.f_shapeType = kShapeTriangle;
    t.f_sizeX = 3.0f;
    t.f_sizeY = 0.7f;
    t.GeneratePoly();
    // The apex is the second point, between the two ends of the base.
    EXPECT_NEAR(t.f_polyContour->Items(1)[0], 0.0f, 1e-6);
    EXPECT_NEAR(t.f_polyContour->Items(1)[1], 0.7f, 1e-6);
}

TEST(AdditionalPanel, QuantityAdjustsTheAttachments) {
    t_additionalPanel p;
    // A new panel has one attachment already, so it can be written to before any adjustment.
    p.f_listeAttachmentInfo->get_element(0)->f_AttachToType = kAttachBatten;
    // A quantity below one still leaves one entry but resets it to unplaced, so code that reads
    // entry 0 finds one.
    for (int32_t qty : {0, -3}) {
        p.f_Qty = qty;
        p.AdjustListeAttachmentInfoWithQtyParameter();
        ASSERT_EQ(p.f_listeAttachmentInfo->GetCount(), 1);
        EXPECT_EQ(p.f_listeAttachmentInfo->get_element(0)->f_AttachToType, -1);
    }
    p.f_listeAttachmentInfo->get_element(0)->f_AttachToType = kAttachSlide;
    // Growing keeps the first entry and adds unplaced ones behind it.
    p.f_Qty = 3;
    p.AdjustListeAttachmentInfoWithQtyParameter();
    ASSERT_EQ(p.f_listeAttachmentInfo->GetCount(), 3);
    EXPECT_EQ(p.f_listeAttachmentInfo->get_element(0)->f_AttachToType, kAttachSlide);
    EXPECT_EQ(p.f_listeAttachmentInfo->get_element(2)->f_AttachToType, -1);
    // Marks the last entry, so that the shrink shows which end is cut: the slide at the front has
    // to survive.
    p.f_listeAttachmentInfo->get_element(2)->f_AttachToType = kAttachReef;
    p.f_Qty = 1;
    p.AdjustListeAttachmentInfoWithQtyParameter();
    ASSERT_EQ(p.f_listeAttachmentInfo->GetCount(), 1);
    EXPECT_EQ(p.f_listeAttachmentInfo->get_element(0)->f_AttachToType, kAttachSlide);
}

TEST(AdditionalPanel, AttachmentListRules) {
    t_listeAdditionalPanelAttachmentInfo l;
    EXPECT_EQ(l.get_element(0), nullptr);
    // Removing from an empty list does nothing.
    l.supprimer(3);
    auto a = t_additionalPanelAttachmentInfo::create();
    a->f_AttachToIndex = 4;
    // An index past the end appends: 7 on an empty list gives one entry at index 0, with no gap.
    // Index 0 then exists, so the next call replaces that entry and the count stays 1.
    l.set_element(7, std::move(a));
    ASSERT_EQ(l.GetCount(), 1);
    auto b = t_additionalPanelAttachmentInfo::create();
    b->f_AttachToIndex = 9;
    l.set_element(0, std::move(b));
    ASSERT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.get_element(0)->f_AttachToIndex, 9);
    EXPECT_EQ(l.get_element(-1), nullptr);
    t_listeAdditionalPanelAttachmentInfo copie;
    copie.CopierValeursFrom(&l);
    ASSERT_EQ(copie.GetCount(), 1);
    EXPECT_EQ(copie.get_element(0)->f_AttachToIndex, 9);
    // Copying from null empties the list instead of leaving the old entries.
    copie.CopierValeursFrom(nullptr);
    EXPECT_EQ(copie.GetCount(), 0);
}

// A copy takes the ident and the attachments but starts with an empty mesh cache, so it needs a
// triangulation of its own.
TEST(AdditionalPanel, CopyLeavesTheMeshCache) {
    t_additionalPanel p;
    p.f_ident = "P";
    p.f_Qty = 2;
    p.f_delaunay_ok = true;
    p.f_delaunay_listeCoordNoeuds->Ajouter({1, 1});
    p.AdjustListeAttachmentInfoWithQtyParameter();
    const auto c = t_additionalPanel::copie(p);
    EXPECT_EQ(c->f_ident, "P");
    EXPECT_EQ(c->f_listeAttachmentInfo->GetCount(), 2);
    EXPECT_FALSE(c->f_delaunay_ok);
    EXPECT_EQ(c->f_delaunay_listeCoordNoeuds->GetCount(), 0);
}

// Fills the panel so that a field lost or swapped on the way through a stream shows up; the two
// attachments carry their index in the curve id and in a variable name to tell them apart.
std::unique_ptr<t_additionalPanel> panneau_complet() {
    auto p = t_additionalPanel::create();
    p->f_ident = "logo";
    p->f_comment = "bow";
    p->f_polyContour = poly({{0, 0}, {1, 0}, {1, 1}});
    p->f_listeTracesInternes->Ajouter(poly({{0.2f, 0.2f}, {0.4f, 0.4f}}));
    p->f_listeDecoupesInternes->Ajouter(poly({{0.5f, 0.5f}}));
    p->f_liste_ecriture->AjouterEcriture("A1", {0.1f, 0.2f}, 0.3f, 0.05f, 1.0f, true);
    // Does not fit the three-point outline above, on purpose: a reader that regenerated the shape
    // would give five points instead of three.
    p->f_shapeType = kShapeRectangle;
    p->f_sizeX = 0.5f;
    p->f_sizeY = 0.25f;
    p->f_Qty = 2;
    p->f_materialID = "Dacron";
    p->f_VariableSizeX = "w";
    p->f_PlotPanelNumber = false;
    p->f_PlotOutlineOnPanels = false;
    // Makes the second entry, which the loop below writes to; it has to follow the setting of
    // f_Qty.
    p->AdjustListeAttachmentInfoWithQtyParameter();
    for (int32_t i = 0; i < 2; ++i) {
        t_additionalPanelAttachmentInfo& a = *p->f_listeAttachmentInfo->get_element(i);
        a.f_AttachToType = kAttachCurve;
        a.f_AttachToIndex = i;
        a.f_AttachToSubIndex = 2;
        a.f_AttachToCurveID = "C" + std::to_string(i);
        a.f_AttachToRelativePos = 0.25f;
        a.f_AttachToRelativeAngle = 0.5f;
        a.f_AttachToOffsetX = 0.01f;
        a.f_AttachToOffsetY = -0.02f;
        a.f_VariableOffsetY = "oy" + std::to_string(i);
    }
    return p;
}

TEST(AdditionalPanelStream, RoundTripAndGates) {
    t_additionalPanelList l;
    l.ajouter(panneau_complet());
    {
        auto s = ecrire(l, kRecent);
        t_additionalPanelList r;
        // Holds a panel before the read, so the count of 1 below shows that reading replaces the
        // content and does not add to it.
        r.ajouter(t_additionalPanel::create());
        r.LireAPLFromStream(*s, kRecent);
        EXPECT_EQ(s->GetPosition(), s->GetSize());
        ASSERT_EQ(r.GetCount(), 1);
        const t_additionalPanel& p = *r.get_element(0);
        EXPECT_EQ(p.f_comment, "bow");
        EXPECT_EQ(p.f_polyContour->GetCount(), 3);
        EXPECT_EQ(p.f_listeTracesInternes->get_element(0)->GetCount(), 2);
        EXPECT_EQ(p.f_liste_ecriture->get_ecriture(0).E_texte, "A1");
        EXPECT_TRUE(p.f_liste_ecriture->get_ecriture(0).E_centreSurPosition);
        EXPECT_EQ(p.f_materialID, "Dacron");
        EXPECT_FALSE(p.f_PlotOutlineOnPanels);
        // Read as stored: the shape is not regenerated.
        EXPECT_EQ(p.f_shapeType, kShapeRectangle);
        ASSERT_EQ(p.f_listeAttachmentInfo->GetCount(), 2);
        EXPECT_EQ(p.f_listeAttachmentInfo->get_element(1)->f_AttachToCurveID, "C1");
        EXPECT_EQ(p.f_listeAttachmentInfo->get_element(1)->f_VariableOffsetY, "oy1");
        EXPECT_FLOAT_EQ(p.f_listeAttachmentInfo->get_element(1)->f_AttachToOffsetY, -0.02f);
        // Writing the read list again and comparing the bytes covers the stored fields that are
        // not checked one by one above.
        EXPECT_EQ(ecrire(r, kRecent)->Bytes(), ecrire(l, kRecent)->Bytes());
    }
    {
        // Nothing at all up to 28102019.
        auto s = ecrire(l, stamp_of("28102019"));
        EXPECT_EQ(s->GetSize(), 0);
    }
    {
        // No attachment before 26052022: every copy stays unplaced.
        const t_chaine8 v = stamp_of("26052022");
        auto s = ecrire(l, v);
        t_additionalPanelList r;
        r.LireAPLFromStream(*s, v);
        EXPECT_EQ(s->GetPosition(), s->GetSize());
        ASSERT_EQ(r.GetCount(), 1);
        // The panel was written with two attachments, but at this stamp neither is stored, so the
        // reader leaves the single default entry.
        ASSERT_EQ(r.get_element(0)->f_listeAttachmentInfo->GetCount(), 1);
        EXPECT_EQ(r.get_element(0)->f_listeAttachmentInfo->get_element(0)->f_AttachToType, -1);
    }
}

// The first attachment has a fixed place in the record, ahead of the count, so an empty list still
// has to write one. Without it the reader would take the following bytes for an attachment.
TEST(AdditionalPanelStream, EmptyAttachmentListWritesADefaultOne) {
    t_additionalPanelList l;
    l.ajouter(t_additionalPanel::create());
    l.get_element(0)->f_listeAttachmentInfo->vider();
    auto s = ecrire(l, kRecent);
    t_additionalPanelList r;
    r.LireAPLFromStream(*s, kRecent);
    EXPECT_EQ(s->GetPosition(), s->GetSize());
    ASSERT_EQ(r.get_element(0)->f_listeAttachmentInfo->GetCount(), 1);
    EXPECT_EQ(r.get_element(0)->f_listeAttachmentInfo->get_element(0)->f_AttachToType, -1);
}

// A record laid by hand at 19012023 with the given quantity and attachment count.
std::vector<uint8_t> record(int32_t p_qty, int32_t p_attachments) {
    // The calls follow the byte order of the record, starting with the number of panels, so
    // adding, dropping or moving one shifts the fields behind it.
    test::ByteBuilder b;
    b.i32(1).short_string("P").short_string("").i32(0).i32(kShapeFree).single(1).single(1).i32(p_qty);
    for (int i = 0; i < 4; ++i)
        b.short_string("");
    // The panel-number flag; the outline-marks flag came later.
    b.boolean(true);
    b.i32(0).i32(0).i32(0);
    b.i32(kAttachBatten).i32(2).single(0.5f).single(0).single(0).single(0).i32(-1).short_string("");
    // This count includes the attachment just written. No further ones are laid here, whatever
    // number is given.
    b.i32(p_attachments);
    return b.data();
}

TEST(AdditionalPanelStream, HandMadeRecords) {
    const t_chaine8 v = stamp_of("19012023");
    // Returns true when the read ends exactly at the end of the bytes; a failed read leaves by its
    // exception instead.
    const auto lire = [&](const std::vector<uint8_t>& p_octets, t_additionalPanelList& pv_liste) {
        TMemoryStream s;
        s.WriteBuffer(p_octets.data(), static_cast<int64_t>(p_octets.size()));
        s.SetPosition(0);
        pv_liste.LireAPLFromStream(s, v);
        return s.GetPosition() == s.GetSize();
    };
    // N = 1 reads no further attachment; a huge quantity is kept to the cap.
    t_additionalPanelList r;
    ASSERT_TRUE(lire(record(5000, 1), r));
    EXPECT_EQ(r.get_element(0)->f_Qty, kMaxAdditionalPanelQty);
    // The quantity is 5000 in the record, yet the list follows the stored attachment count and is
    // not stretched to match.
    ASSERT_EQ(r.get_element(0)->f_listeAttachmentInfo->GetCount(), 1);
    EXPECT_EQ(r.get_element(0)->f_listeAttachmentInfo->get_element(0)->f_AttachToIndex, 2);
    // Impossible counts are read errors, before anything is allocated.
    for (int32_t n : {2147483647, -1}) {
        // The largest 32-bit count and a negative one: neither can fit the few bytes of the
        // stream.
        t_additionalPanelList e;
        EXPECT_THROW(lire(record(1, n), e), EReadError);
    }
    test::ByteBuilder b;
    // The same check for the number of panels, in a stream that holds nothing but this count.
    b.i32(2147483647);
    t_additionalPanelList e;
    EXPECT_THROW(lire(b.data(), e), EReadError);
}

TEST(AdditionalPanelList, NumberingAndMaterialGroups) {
    t_additionalPanelList l;
    for (const char* m : {"dacron ", "Mylar", "DACRON"}) {
        auto p = t_additionalPanel::create();
        p->f_materialID = m;
        l.ajouter(std::move(p));
    }
    // Passed in and moved on: the list keeps 7 as its first number, and its three panels leave 10
    // for whatever is numbered next.
    int32_t numero = 7;
    l.Raffraichir_identification_globale(numero);
    EXPECT_EQ(l.f_indicePanneau0DansVoile, 7);
    EXPECT_EQ(numero, 10);

    TStringList noms;
    l.RemplirListeMaterialGroups(&noms);
    EXPECT_EQ(noms.GetCount(), 3); // "DACRON " keeps its blank
    // A null target is accepted and ignored.
    l.RemplirListeMaterialGroups(nullptr);

    l.RemplacerMaterialGroups("DACRON", "Hydra", false, false, true);
    EXPECT_EQ(l.get_element(0)->f_materialID, "dacron ");
    // Here "dacron " does match "DACRON", across case and the trailing blank, although the list of
    // names above keeps the two apart. "Mylar" has to stay.
    l.RemplacerMaterialGroups("DACRON", "Hydra", false, true, false);
    EXPECT_EQ(l.get_element(0)->f_materialID, "Hydra");
    EXPECT_EQ(l.get_element(1)->f_materialID, "Mylar");
    EXPECT_EQ(l.get_element(2)->f_materialID, "Hydra");
    // With the first flag true the old name no longer selects: "Mylar" is replaced although it is
    // not "X".
    l.RemplacerMaterialGroups("X", "All", true, true, false);
    EXPECT_EQ(l.get_element(1)->f_materialID, "All");
}

// A tree cut once with a layer on the root.
struct Arbre {
    // The zone is given the plan's address, which is valid here because members are built before
    // the constructor body runs. The cut makes the two branches, and the layer is added to the
    // root afterwards.
    Arbre() {
        plan.f_arbre_zones = test::square_zone(&plan);
        racine().Couper_Zone(test::seam_across(racine(), 0.0f), 0.0f, true);
        racine().CreateNewLayer(true);
    }
    t_arbre_zones& racine() { return *plan.f_arbre_zones; }
    t_plan_de_coupe plan{nullptr, kPlanKindPanels};
};

// Replaces the list the zone had with one that holds a single panel, named so that its origin can
// be read after a merge.
void donner_panneau(t_arbre_zones& p_zone, const std::string& p_ident) {
    p_zone.f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
    auto p = t_additionalPanel::create();
    p->f_ident = p_ident;
    p_zone.f_AdditionalPanelList->ajouter(std::move(p));
}

TEST(AdditionalPanelList, MergeGathersTheSubtreeIntoTheZone) {
    {
        Arbre a;
        // An empty list in a branch has to vanish without leaving an empty one on the root: both
        // getters return null afterwards.
        a.racine().Getbranche_a()->f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
        a.racine().MergeAndCleanAdditionalPanelList();
        EXPECT_EQ(a.racine().GetAdditionalPanelList(), nullptr);
        EXPECT_EQ(a.racine().Getbranche_a()->GetAdditionalPanelList(), nullptr);
    }
    Arbre a;
    t_arbre_zones& r = a.racine();
    ASSERT_NE(r.Getbranche_a(), nullptr);
    // Handed out in the reverse of the expected order, so the result can come only from the walk
    // over the tree: the zone itself, branch a, branch b, then the layers.
    donner_panneau(*r.GetLayers().get_element(0), "layer");
    donner_panneau(*r.Getbranche_b(), "B");
    donner_panneau(*r.Getbranche_a(), "A");
    donner_panneau(r, "root");
    r.MergeAndCleanAdditionalPanelList();
    const t_additionalPanelList* l = r.GetAdditionalPanelList();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 4);
    const std::vector<std::string> ordre = {"root", "A", "B", "layer"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(l->get_element(i)->f_ident, ordre[static_cast<size_t>(i)]);
    // The lists below the root are gone, not just emptied, so a panel belongs to one zone after
    // the merge.
    EXPECT_EQ(r.Getbranche_a()->GetAdditionalPanelList(), nullptr);
    EXPECT_EQ(r.Getbranche_b()->GetAdditionalPanelList(), nullptr);
    EXPECT_EQ(r.GetLayers().get_element(0)->GetAdditionalPanelList(), nullptr);
}

} // namespace
} // namespace tv
