/*
 * Checks how a stored file is copied with its attached files, which values a new tag starts with,
 * and how a tag list treats indices it does not have. The copy test builds a three-level tree,
 * copies it into a file that already holds a right, then copies that file from itself and from one
 * of its own children. Later steps of that test rely on the tree the earlier ones left.
 */
#include "boat/project/stored_file.h"

#include "platform/stream.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

std::unique_ptr<t_TNFileSet> file_set(const std::string& id) {
    auto f = std::make_unique<t_TNFileSet>();
    f->f_identificateur = id;
    return f;
}

TEST(StoredFile, ACopyHoldsTheSameTreeOfAttachedFilesButNotTheRights) {
    t_TNFileSet source;
    source.f_identificateur = "sail.tvk";
    source.f_idfichierRacine = 3;
    source.f_filePath = "/store/sail.tvk";
    source.f_idFichier = 7;
    source.f_Version = 2;
    source.f_tagCharge = true;
    source.f_dateFichier = "01/02/2024";
    source.f_Comment = "first cut";
    source.f_size = "1234";
    // With nothing in the stream, the byte comparison after the copy would hold even if the stream
    // were skipped.
    source.f_MemoryStream->WriteInt32(99);
    source.f_listeTag.ajouter(std::make_unique<T_Tag>("Boat", 4, "Boats", 1, "Sloop"));
    auto first = file_set("a");
    first->f_listeFichierJoint.ajouter(file_set("a1"));
    source.f_listeFichierJoint.ajouter(std::move(first));
    source.f_listeFichierJoint.ajouter(file_set("b"));
    source.f_listDroitsFichier.ajouter(std::make_unique<T_DroitFichier>(T_DroitFichier{1, 2}));
    int filled = 0;
    source.SetonFillMemoryStream([&](t_TNFileSet&) { ++filled; });

    t_TNFileSet copy;
    // The target's own right {5, 6} differs from the source's {1, 2}, so the checks can tell
    // keeping from copying or clearing: one right with id 5 must remain.
    copy.f_listDroitsFichier.ajouter(std::make_unique<T_DroitFichier>(T_DroitFichier{5, 6}));
    copy.CopyFrom(source);
    EXPECT_EQ(copy.f_identificateur, "sail.tvk");
    EXPECT_EQ(copy.f_idfichierRacine, 3);
    EXPECT_EQ(copy.f_filePath, "/store/sail.tvk");
    EXPECT_EQ(copy.f_idFichier, 7);
    EXPECT_EQ(copy.f_Version, 2);
    EXPECT_TRUE(copy.f_tagCharge);
    EXPECT_EQ(copy.f_dateFichier, "01/02/2024");
    EXPECT_EQ(copy.f_Comment, "first cut");
    EXPECT_EQ(copy.f_size, "1234");
    EXPECT_EQ(copy.f_MemoryStream->Bytes(), source.f_MemoryStream->Bytes());
    ASSERT_EQ(copy.f_listeTag.GetCount(), 1);
    // The lists own their tags, so the copy needs a clone; equal pointers would mean two owners.
    EXPECT_NE(copy.f_listeTag.get_element(0), source.f_listeTag.get_element(0));
    EXPECT_EQ(copy.f_listeTag.get_element(0)->f_Valeur, "Sloop");
    EXPECT_EQ(copy.f_listeTag.get_element(0)->f_NomCategorie, "Boats");
    ASSERT_EQ(copy.f_listeFichierJoint.GetCount(), 2);
    const t_TNFileSet* a = copy.f_listeFichierJoint.get_element(0);
    EXPECT_EQ(a->f_identificateur, "a");
    ASSERT_EQ(a->f_listeFichierJoint.GetCount(), 1);
    EXPECT_EQ(a->f_listeFichierJoint.get_element(0)->f_identificateur, "a1");
    EXPECT_EQ(copy.f_listeFichierJoint.get_element(1)->f_listeFichierJoint.GetCount(), 0);
    ASSERT_EQ(copy.f_listDroitsFichier.GetCount(), 1);
    EXPECT_EQ(copy.f_listDroitsFichier.get_element(0)->f_idDroit, 5);
    // The handler is copied too: called through the copy, the source's lambda raises the local
    // counter from 0 to 1.
    copy.f_onFillMemoryStream(copy);
    EXPECT_EQ(filled, 1);

    // From itself nothing changes; from one of its own attached files the tree is replaced safely.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.f_listeFichierJoint.GetCount(), 2);
    // The source is owned by the list being replaced, so its values must be taken before that list
    // is emptied.
    copy.CopyFrom(*copy.f_listeFichierJoint.get_element(0));
    EXPECT_EQ(copy.f_identificateur, "a");
    ASSERT_EQ(copy.f_listeFichierJoint.GetCount(), 1);
    EXPECT_EQ(copy.f_listeFichierJoint.get_element(0)->f_identificateur, "a1");
}

TEST(StoredFile, ANewTagHasTodayAsBothDateBoundsAndTheFlagsClear) {
    // Reading the date on both sides of the construction keeps the test valid if midnight falls
    // between the calls.
    const double before = today_date_value();
    const T_Tag tag("Length", 2, "Sizes", 5, "12");
    const double after = today_date_value();
    EXPECT_TRUE(tag.f_dateMin == before || tag.f_dateMin == after);
    EXPECT_EQ(tag.f_dateMax, tag.f_dateMin);
    EXPECT_FALSE(tag.f_dateMinOK);
    EXPECT_FALSE(tag.f_dateMaxOK);
    EXPECT_TRUE(tag.f_valeurExact);
    // The fourth argument, 5, goes to f_TypeTag; f_idTypeTag gets no argument and stays -1.
    EXPECT_EQ(tag.f_idTypeTag, -1);
    EXPECT_EQ(tag.f_TypeTag, 5);
    EXPECT_EQ(tag.f_idCategorie, 2);
    EXPECT_EQ(tag.f_NomTypeTag, "Length");
    EXPECT_EQ(tag.f_Valeur, "12");
    // Today counted from 30 December 1899: well after 2020 (43831).
    EXPECT_GT(tag.f_dateMin, 43831.0);
}

TEST(StoredFile, ListsIgnoreIndicesOutOfRange) {
    T_ListeTag tags;
    EXPECT_EQ(tags.ajouter(std::make_unique<T_Tag>()), 0);
    // With one tag in the list, 1 is the first index past the end.
    EXPECT_EQ(tags.get_element(1), nullptr);
    tags.supprimer(-1);
    tags.supprimer(1);
    EXPECT_EQ(tags.GetCount(), 1);
    tags.vider();
    EXPECT_EQ(tags.GetCount(), 0);
}

} // namespace
} // namespace tv
