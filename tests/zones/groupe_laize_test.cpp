/*
 * Checks the list of named groups: its binary form, its handling of old stamps and damaged data,
 * and its index rules. Names are UTF-8 in memory and UTF-16 in the stream, each preceded by its
 * length in 16-bit units. The tests compare names through names_of and build their lists with
 * fill. Loading replaces the previous content only after the whole list has been read.
 */
#include "zones/groupe_laize.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

std::vector<std::string> names_of(const t_liste_GroupeLaize& liste) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < liste.GetCount(); ++i)
        names.push_back(liste.get_element(i).nom);
    return names;
}

void fill(t_liste_GroupeLaize& liste, const std::vector<std::string>& names) {
    // An index equal to the count appends, so the names keep their order.
    for (const std::string& nom : names)
        liste.set_element(liste.GetCount(), {nom});
}

const t_chaine8 kCurrentGroupeLaize = stamp_of("03052024");

TEST(GroupeLaize, NamesOfAnyCharacterRoundTrip) {
    // "帆" and a clef outside the Basic Multilingual Plane, which takes two UTF-16 units.
    const std::vector<std::string> names = {"", "Panel", "\xE5\xB8\x86", "G\xF0\x9D\x84\x9E"};
    t_liste_GroupeLaize liste;
    fill(liste, names);
    TMemoryStream s;
    liste.ecrire_sur_stream(s, kCurrentGroupeLaize);

    ByteBuilder expected;
    // The count comes first, then each name's length and units; the empty name is a bare 0.
    // "Panel" has length 5 but takes 10 bytes, and the explicit 10 is needed because the text
    // contains zero bytes.
    expected.i32(4).i32(0).i32(5).raw({"P\0a\0n\0e\0l\0", 10}).i32(1).bytes({0x06, 0x5E});
    // Length 3: one unit for G and two for the clef, the surrogates D834 and DD1E, each low byte
    // first.
    expected.i32(3).bytes({'G', 0, 0x34, 0xD8, 0x1E, 0xDD});
    EXPECT_EQ(s.Bytes(), expected.data());

    TMemoryStream old;
    liste.ecrire_sur_stream(old, stamp_of("01012001"));
    EXPECT_EQ(old.Bytes(), s.Bytes()) << "the stamp does not change what is written";

    s.SetPosition(0);
    auto relu = t_liste_GroupeLaize::LoadFromStream(s, kCurrentGroupeLaize);
    EXPECT_EQ(names_of(*relu), names);
    EXPECT_EQ(s.GetPosition(), s.GetSize());
}

TEST(GroupeLaize, OldStampsLeaveTheListAsItWas) {
    ByteBuilder b;
    b.i32(1).utf16_string("New");
    // The first stamp predates the stored list, so the reader must not move the stream or touch
    // the list. With the second it reads, and the old names are replaced, not extended.
    for (const char* stamp : {"31022002", "01032002"}) {
        SCOPED_TRACE(stamp);
        const bool reads = std::string(stamp) == "01032002";
        t_liste_GroupeLaize liste;
        fill(liste, {"Kept", "Too"});
        auto s = b.stream();
        liste.Lire_stream(*s, stamp_of(stamp));
        EXPECT_EQ(s->GetPosition(), reads ? static_cast<int64_t>(b.size()) : 0);
        const std::vector<std::string> expected =
            reads ? std::vector<std::string>{"New"} : std::vector<std::string>{"Kept", "Too"};
        EXPECT_EQ(names_of(liste), expected);
    }
}

TEST(GroupeLaize, DamagedListsAreReadErrorsThatChangeNothing) {
    // Negative and huge values are tried both as the list count and as a name length, followed by
    // data that ends too early.
    const std::vector<ByteBuilder> damaged = {
        ByteBuilder().i32(-1),
        ByteBuilder().i32(INT32_MAX).i32(0),
        ByteBuilder().i32(1).i32(-1),
        ByteBuilder().i32(1).i32(INT32_MAX).u16('x'),
        ByteBuilder().i32(2).i32(1).u16('a').i32(3).u16('b'), // the second name runs past the end
        ByteBuilder().i32(1).i32(1).u8('a'),                  // half a code unit
        ByteBuilder().i32(1).u16(0),                          // half a length
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        t_liste_GroupeLaize liste;
        fill(liste, {"Kept"});
        auto s = damaged[i].stream();
        EXPECT_THROW(liste.Lire_stream(*s, kCurrentGroupeLaize), EReadError);
        // In the case with two names the first one is read correctly before the second fails. It
        // must not show up in the list.
        EXPECT_EQ(names_of(liste), std::vector<std::string>{"Kept"});
    }
}

TEST(GroupeLaize, ListKeepsCopiesAndChecksIndices) {
    t_liste_GroupeLaize liste;
    fill(liste, {"A", "B", "C"});
    liste.set_element(1, {"b"});
    // Any index past the end appends without leaving gaps, so D lands at 3. Negative indices
    // throw, as the checks below show.
    liste.set_element(7, {"D"});
    EXPECT_EQ(names_of(liste), (std::vector<std::string>{"A", "b", "C", "D"}));
    t_GroupeLaize copie = liste.get_element(0);
    // The element was copied out, so changing it needs a set_element call to reach the list.
    copie.nom = "Z";
    EXPECT_EQ(liste.get_element(0).nom, "A");
    liste.supprimer_element(0);
    EXPECT_EQ(names_of(liste), (std::vector<std::string>{"b", "C", "D"}));
    EXPECT_THROW(liste.get_element(3), EListError);
    EXPECT_THROW(liste.supprimer_element(-1), EListError);
    EXPECT_THROW(liste.set_element(-1, {"x"}), EListError);
    liste.vider();
    EXPECT_EQ(liste.GetCount(), 0);
}

} // namespace
} // namespace tv
