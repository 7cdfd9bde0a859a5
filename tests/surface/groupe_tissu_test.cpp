/*
 * Checks a list of fabric groups: how its binary form changes with a version stamp, how damaged
 * input is refused, and how the list copies, indexes and compares its entries. Expected bytes are
 * laid out by hand, independently of the list's own writer, then read back through LoadFromStream.
 * Groups come from one helper whose defaults let a case change just the field it is about. Each
 * test builds its own list, so none depends on another having run.
 */
#include "surface/groupe_tissu.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

t_groupTissu groupe(std::string nom, std::string tissu = "Dacron", std::string nomCouleur = "Navy",
                    uint32_t couleur = 0x00336699, uint8_t alpha = 100, uint8_t spec = 50) {
    return {std::move(nom), std::move(tissu), std::move(nomCouleur), couleur, alpha, spec};
}

// One record laid out by hand with the fields a stamp has.
void lay_record(ByteBuilder& b, const t_groupTissu& g, bool alpha, bool spec) {
    // Order matters here: three strings, the colour, then the optional alpha and spec bytes, as
    // later stamps add to the end of the record.
    b.short_string(g.nom).short_string(g.tissu).short_string(g.nomCouleur).u32(g.couleur);
    if (alpha)
        b.u8(g.couleurAlpha);
    if (spec)
        b.u8(g.couleurSpec);
}

TEST(GroupeTissu, StampsDecideTheFieldsOfARecord) {
    const struct {
        const char* stamp;
        bool list;
        bool colourKept;
        bool alpha;
        bool spec;
        // Bytes per record: three strings of 256 bytes each plus a 4-byte colour make 772, and
        // alpha and spec add one byte each, up to 774.
        int64_t record;
    } cases[] = {
        {"13032003", false, false, false, false, 0}, {"01012010", true, false, false, false, 772},
        {"01012012", true, true, false, false, 772}, {"01012015", true, true, true, false, 773},
        {"03052024", true, true, true, true, 774},
    };
    const t_groupTissu first = groupe("Cloth");
    // Its values differ from those of the first group, so a reader that lost its place between
    // records would show up.
    const t_groupTissu second = groupe("Tiss\xC3\xA9", "Mylar", "Red", 0x000000FF, 7, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        ByteBuilder b;
        if (c.list) {
            b.i32(2);
            lay_record(b, first, c.alpha, c.spec);
            lay_record(b, second, c.alpha, c.spec);
            ASSERT_EQ(b.size(), 4u + 2u * static_cast<size_t>(c.record));
        }
        b.u8(0xEE); // what follows the list stays unread
        auto s = b.stream();
        auto liste = t_listeGroupTissu::LoadFromStream(*s, stamp_of(c.stamp));
        // Stopping one byte short of the end proves the 0xEE was not consumed. At the stamp
        // without a list, that means position 0.
        EXPECT_EQ(s->GetPosition(), static_cast<int64_t>(b.size()) - 1);
        ASSERT_EQ(liste->GetCount(), c.list ? 2 : 0);
        if (!c.list)
            continue;
        const t_groupTissu g = liste->get_GroupTissu(1);
        EXPECT_EQ(g.nom, second.nom);
        EXPECT_EQ(g.tissu, "Mylar");
        // At the 2010 stamp the colour name still takes up its bytes in the record but comes back
        // empty.
        EXPECT_EQ(g.nomCouleur, c.colourKept ? "Red" : "");
        EXPECT_EQ(g.couleur, 0x000000FFu);
        EXPECT_EQ(g.couleurAlpha, c.alpha ? 7 : kGroupTissuAlphaDefaut);
        EXPECT_EQ(g.couleurSpec, c.spec ? 9 : kGroupTissuSpecDefaut);

        // Written again at the same stamp, the list takes exactly the bytes read when nothing was
        // dropped, and always reads back whole.
        TMemoryStream written;
        liste->ecrire_sur_stream(written, stamp_of(c.stamp));
        EXPECT_EQ(written.GetSize(), 4 + 2 * c.record);
        // With the colour name dropped, the rewritten list keeps its size but not its bytes, so
        // only the size can be compared at that stamp.
        if (c.colourKept) {
            EXPECT_EQ(written.Bytes(), std::vector<uint8_t>(b.data().begin(), b.data().end() - 1));
        }
        written.SetPosition(0);
        auto relu = t_listeGroupTissu::LoadFromStream(written, stamp_of(c.stamp));
        EXPECT_EQ(written.GetPosition(), written.GetSize());
        EXPECT_TRUE(relu->IsEqual(1, g));
    }
}

TEST(GroupeTissu, DamagedListsAreReadErrors) {
    const t_chaine8 stamp = stamp_of("03052024");
    // A negative count, a huge one, and one that promises three records where the stream holds a
    // single one.
    for (int32_t count : {-1, INT32_MAX, 3}) {
        SCOPED_TRACE(count);
        ByteBuilder b;
        b.i32(count);
        lay_record(b, groupe("Cloth"), true, true);
        auto s = b.stream();
        EXPECT_THROW(t_listeGroupTissu::LoadFromStream(*s, stamp), EReadError);
    }
    ByteBuilder whole;
    whole.i32(2);
    lay_record(whole, groupe("Cloth"), true, true);
    lay_record(whole, groupe("Mylar"), true, true);
    // Every proper prefix must throw, from an empty stream to one lacking just the last spec byte
    // of the second record.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        TMemoryStream s;
        s.WriteBuffer(whole.data().data(), static_cast<int64_t>(cut));
        s.SetPosition(0);
        EXPECT_THROW(t_listeGroupTissu::LoadFromStream(s, stamp), EReadError) << "cut at " << cut;
    }
}

TEST(GroupeTissu, ListKeepsCopiesAndChecksIndices) {
    t_listeGroupTissu liste;
    t_groupTissu g = groupe("Cloth");
    EXPECT_EQ(liste.Ajouter(g), 0);
    g.nom = "Changed";
    EXPECT_EQ(liste.get_GroupTissu(0).nom, "Cloth");

    liste.set_GroupTissu(0, groupe("Mylar"));
    liste.set_GroupTissu(5, groupe("Kevlar")); // past the end: appended
    ASSERT_EQ(liste.GetCount(), 2);
    EXPECT_EQ(liste.get_GroupTissu(0).nom, "Mylar");
    EXPECT_EQ(liste.get_GroupTissu(1).nom, "Kevlar");

    EXPECT_THROW(liste.get_GroupTissu(2), EListError);
    EXPECT_THROW(liste.get_GroupTissu(-1), EListError);
    EXPECT_THROW(liste.supprimer(2), EListError);
    // Unlike an index past the end, which appends, a negative index is refused when setting.
    EXPECT_THROW(liste.set_GroupTissu(-1, g), EListError);
    liste.supprimer(0);
    EXPECT_EQ(liste.get_GroupTissu(0).nom, "Kevlar");
    liste.vider();
    EXPECT_EQ(liste.GetCount(), 0);
}

TEST(GroupeTissu, NamesCompareIgnoringCase) {
    t_listeGroupTissu liste;
    liste.Ajouter(groupe("Cloth"));
    // The accented capital is two UTF-8 bytes, so finding it by its lower-case form needs case
    // folding beyond ASCII.
    liste.Ajouter(groupe("TISS\xC3\x89"));
    liste.Ajouter(groupe("LAMINATE_"));
    EXPECT_EQ(liste.indexGroupe("cloth"), 0);
    EXPECT_EQ(liste.indexGroupe("tiss\xC3\xA9"), 1);
    EXPECT_EQ(liste.indexGroupe(" cloth"), -1) << "names are not trimmed";
    EXPECT_EQ(liste.indexGroupe("Mylar"), -1);

    // One underscore would give a name already taken when case is ignored, so a second is added.
    // The next check shows that even a free name gets one.
    EXPECT_EQ(liste.TrouveNomGroupUnique("Laminate"), "Laminate__");
    EXPECT_EQ(liste.TrouveNomGroupUnique("Mylar"), "Mylar_");

    // Equality ignores outer spaces as well as case, whereas indexGroupe above does not trim.
    EXPECT_TRUE(liste.IsEqual(0, groupe("  CLOTH ", " dacron", "navy  ")));
    EXPECT_FALSE(liste.IsEqual(0, groupe("Cloth", "Mylar")));
    EXPECT_FALSE(liste.IsEqual(0, groupe("Cloth", "Dacron", "Navy", 0x00336698)));
    t_listeGroupTissu alphas;
    alphas.Ajouter(groupe("Cloth", "Dacron", "Navy", 0x00336699, 204));
    EXPECT_FALSE(alphas.IsEqual(0, groupe("Cloth", "Dacron", "Navy", 0x00336699, 205)));
    // Alpha matches here, so the difference comes from spec alone: 51 against the helper's default
    // of 50.
    EXPECT_FALSE(alphas.IsEqual(0, groupe("Cloth", "Dacron", "Navy", 0x00336699, 204, 51)));
    EXPECT_TRUE(alphas.IsEqual(0, groupe("Cloth", "Dacron", "Navy", 0x00336699, 204)));
}

} // namespace
} // namespace tv
