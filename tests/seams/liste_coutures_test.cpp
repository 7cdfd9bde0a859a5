/*
 * Exercises a list that owns seams: adding, replacing, removing, handing back, clearing their
 * validity flags and looking them up by identifier. Each test declares its zone before the list,
 * so the zone outlives the seams made on it. Ownership moves into the list with the seam, so raw
 * pointers are kept aside where a seam must be recognised or inspected afterwards.
 */
#include "seams/liste_coutures.h"

#include "seam_fixtures.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::SeamProbe;
using test::TestZone;

// Returns the probe type rather than t_couture, so a test can keep a pointer that still reaches
// f_polygone3d_Ok once the list owns the seam.
std::unique_ptr<SeamProbe> seam(TestZone& p_zone, t_TypeCouture p_type, const std::string& p_id) {
    auto s = SeamProbe::on(p_zone);
    s->SetTypeCouture(p_type);
    s->SetCurveID(p_id);
    return s;
}

TEST(ListeCoutures, SetElementAppendsAtTheCountAndHandsBackTheSeamItReplaces) {
    TestZone zone;
    t_liste_coutures list;
    auto first = seam(zone, t_TypeCouture::H_Null, "a");
    t_couture* first_ptr = first.get();
    EXPECT_EQ(list.set_element(0, std::move(first)), nullptr);
    // Index 5 lies past the single entry, yet the seam takes the next free place, index 1, and
    // nothing is replaced, so null comes back.
    EXPECT_EQ(list.set_element(5, seam(zone, t_TypeCouture::H_Null, "b")), nullptr);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(1)->GetCurveID(), "b");

    auto old = list.set_element(0, seam(zone, t_TypeCouture::H_Null, "c"));
    EXPECT_EQ(old.get(), first_ptr);
    EXPECT_EQ(list.get_element(0)->GetCurveID(), "c");
    // The replaced seam is still alive in old, so its address cannot have been reused by another
    // seam and the search must miss.
    EXPECT_EQ(list.GetIndiceCouture(first_ptr), -1);
    EXPECT_EQ(list.GetIndiceCouture(list.get_element(1)), 1);
    EXPECT_THROW(list.set_element(-1, seam(zone, t_TypeCouture::H_Null, "d")), EListError);
}

TEST(ListeCoutures, AccessOutOfRangeRaises) {
    TestZone zone;
    t_liste_coutures list;
    list.ajouter(seam(zone, t_TypeCouture::H_Null, "a"));
    EXPECT_THROW(list.get_element(1), EListError);
    EXPECT_THROW(list.get_element(-1), EListError);
    EXPECT_THROW(list.supprimerCouture(1), EListError);
    EXPECT_EQ(list.GetCount(), 1);
    list.supprimerCouture(0);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ListeCoutures, EmptyingWithoutFreeingHandsTheSeamsBack) {
    TestZone zone;
    t_liste_coutures list;
    EXPECT_EQ(list.ajouter(seam(zone, t_TypeCouture::H_Null, "a")), 0);
    EXPECT_EQ(list.ajouter(seam(zone, t_TypeCouture::H_Null, "b")), 1);
    // The seams come out in list order and from here on belong to taken.
    auto taken = list.viderSansDetruire();
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0]->GetCurveID(), "a");
    EXPECT_EQ(taken[1]->GetCurveID(), "b");
}

TEST(ListeCoutures, InvalidationOfOneSeamOrOfAll) {
    TestZone zone;
    t_liste_coutures list;
    std::vector<SeamProbe*> seams;
    for (const char* id : {"a", "b", "c"}) {
        auto s = seam(zone, t_TypeCouture::H_Null, id);
        seams.push_back(s.get());
        list.ajouter(std::move(s));
    }
    // Reads the flags in insertion order through the raw pointers, valid as long as the list keeps
    // the seams.
    auto current = [&] {
        std::vector<bool> flags;
        for (SeamProbe* s : seams)
            flags.push_back(s->f_polygone3d_Ok);
        return flags;
    };
    for (SeamProbe* s : seams)
        s->f_polygone3d_Ok = true;
    list.invalider(seams[1]);
    EXPECT_EQ(current(), (std::vector<bool>{true, false, true}));
    // Null stands for the whole list, so the two flags left true by the previous call fall as
    // well.
    list.invalider(nullptr);
    EXPECT_EQ(current(), (std::vector<bool>{false, false, false}));
}

TEST(ListeCoutures, SearchByIdentifier) {
    TestZone zone;
    t_liste_coutures list;
    list.ajouter(seam(zone, t_TypeCouture::H_Null, "Foot"));
    list.ajouter(seam(zone, t_TypeCouture::H_Batten, "2"));
    list.ajouter(seam(zone, t_TypeCouture::H_FullBatten, "top"));
    list.ajouter(seam(zone, t_TypeCouture::H_Ris, "3"));
    struct Case {
        const char* id;
        const char* prefix;
        bool batten_ids;
        int32_t expected;
    };
    const Case cases[] = {
        // Battens go by their position: the third entry is a batten.
        {"Batten3", "Batten", true, 2},
        // Without the flag the identifiers of every seam count, battens included.
        {"Batten3", "Batten", false, 3},
        {"Batten2", "Batten", false, 1},
        // With it a batten does not answer to its identifier.
        {"2", "", true, 1},
        {"TOP", "", true, -1},
        {"TOP", "", false, 2},
        {"foot", "", true, 0},
        // The prefix is cut only from the front of the key.
        {"Foot", "Batten", true, 0},
        {"xBatten3", "Batten", true, -1},
        {"", "", false, -1},
    };
    // For "Batten3" with prefix "Batten" the key becomes "3": with the flag the batten at index 2
    // answers as position 3, without it the seam identified as "3", at index 3, is found.
    for (const Case& c : cases) {
        t_couture* found = list.RechercherCoutureParID(c.id, c.prefix, c.batten_ids);
        EXPECT_EQ(found == nullptr ? -1 : list.GetIndiceCouture(found), c.expected)
            << c.id << " " << c.prefix << " " << c.batten_ids;
    }

    // A seam that is not a batten wins when it comes first with the identifier.
    t_liste_coutures first;
    // The key "B3" shrinks to "3", which fits the plain seam at index 1 by identifier and the
    // batten at index 2 by position; list order decides.
    first.ajouter(seam(zone, t_TypeCouture::H_Null, "a"));
    first.ajouter(seam(zone, t_TypeCouture::H_Null, "3"));
    first.ajouter(seam(zone, t_TypeCouture::H_Batten, "b"));
    EXPECT_EQ(first.GetIndiceCouture(first.RechercherCoutureParID("B3", "B", true)), 1);
}

} // namespace
} // namespace tv
