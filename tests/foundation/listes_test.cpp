/*
 * Tests the typed list classes: element access, insertion, removal, copying, moving, nested lists,
 * index-list operations and stream reading. Two families of rules recur: writing at or past the
 * end appends a single element, and negative indices throw an error naming the index. Point lists
 * also have an invalider hook, and the counting subclasses pin how many notices an operation
 * gives. Nested lists own their inner lists through pointers, so copies must duplicate them while
 * moves and outer changes must keep their addresses.
 */
#include "foundation/listes.h"

#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace tv {
namespace {

// Point lists that count how often they are told of a change. Their copy constructors follow the
// pattern documented for derived classes, so that the copy runs their own hooks.
class CountingVect2Listes : public t_liste_vect2 {
public:
    CountingVect2Listes() = default;
    // The base is default-constructed and the copying is done in the body, because virtual calls
    // made inside a base constructor would not reach this class. The result is two notices: one
    // from the transfer into an empty list, one from the explicit call.
    CountingVect2Listes(const CountingVect2Listes& source) : t_liste_vect2() {
        transfererFrom(source);
        invalider();
    }
    void invalider() override { ++calls; }
    int calls = 0;
};

class CountingVect3Listes : public t_liste_vect3 {
public:
    CountingVect3Listes() = default;
    // Contrast to the 2D class: the base does the copying before this object's override and
    // counter exist, so a fresh copy reports 0 calls.
    CountingVect3Listes(const CountingVect3Listes& source) : t_liste_vect3(source) {}
    void invalider() override { ++calls; }
    int calls = 0;
};

template <class L> L points2(std::initializer_list<t_vect2> pts) {
    L list;
    // Filling through the editor bypasses the per-element methods. The notice it causes is wiped
    // by the reset that follows.
    list.Edit()->assign(pts.begin(), pts.end());
    // Lets the same helper build plain lists, which have no counter, as well as counting ones.
    if constexpr (requires { list.calls; })
        list.calls = 0; // counting starts with the list built
    return list;
}

std::vector<t_vect2> values(const t_liste_vect2& l) {
    return l.Elements();
}
// Index lists bind to this overload too, so they can be compared with plain integer vectors.
std::vector<int32_t> values(const t_liste_entiers& l) {
    return l.Elements();
}

t_liste_indice indices(std::initializer_list<int32_t> v) {
    t_liste_indice l;
    for (int32_t x : v)
        l.ajouter(x);
    return l;
}

std::string index_error(int32_t i) {
    return "List index out of bounds (" + std::to_string(i) + ")";
}

// An index beyond the end does not pad the list: index 5 on three points gives four points, the
// same as index 3. Overwriting and appending both give one notice.
TEST(TypedLists, SetElementOverwritesOrAppendsAtTheEnd) {
    struct Case {
        int32_t index;
        std::vector<t_vect2> expected;
    };
    const t_vect2 p{9, 9};
    const Case cases[] = {
        {5, {{0, 0}, {1, 1}, {2, 2}, {9, 9}}},
        {3, {{0, 0}, {1, 1}, {2, 2}, {9, 9}}},
        {1, {{0, 0}, {9, 9}, {2, 2}}},
        {0, {{9, 9}, {1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        auto l = points2<CountingVect2Listes>({{0, 0}, {1, 1}, {2, 2}});
        l.set_element(c.index, p);
        EXPECT_EQ(values(l), c.expected) << c.index;
        EXPECT_EQ(l.calls, 1);
    }
    // The same rule for every set operation of the family.
    t_liste_vect3 l3;
    l3.set_element(4, {1, 2, 3});
    EXPECT_EQ(l3.GetCount(), 1);
    t_liste_entiers e;
    // Index 10 on an empty list stores the value at index 0, which is why the next write to index
    // 0 overwrites it and one entry remains.
    e.SET_valeur(10, 7);
    e.SET_valeur(0, 8);
    EXPECT_EQ(values(e), (std::vector<int32_t>{8}));
    t_liste_reels r;
    r.SET_valeur(3, 1.5f);
    EXPECT_EQ(r.GET_valeur(0), 1.5f);
    t_liste_Boolean b;
    // Index 2 lands at 0 because the list is empty, and index 1 then equals the count and appends,
    // so two entries result.
    b.SET_valeur(2, true);
    b.SET_valeur(1, false);
    EXPECT_EQ(b.GetCount(), 2);
    EXPECT_TRUE(b.GET_valeur(0));
    t_liste_mat44 m;
    m.set_element(7, t_mat44{});
    EXPECT_EQ(m.GetCount(), 1);

    // Only the upper side is forgiving; a negative index is an error and not an append.
    EXPECT_THROW(l3.set_element(-1, {0, 0, 0}), EListError);
}

TEST(TypedLists, InsertBeforeAnIndexOrAppend) {
    auto l = points2<t_liste_vect2>({{0, 0}, {1, 1}, {2, 2}});
    l.inserer({7, 7}, 7);
    EXPECT_EQ(l.dernier(), (t_vect2{7, 7}));
    l.inserer({5, 5}, 0);
    EXPECT_EQ(l.premier(), (t_vect2{5, 5}));
    // Before this call the list holds 5, 0, 1, 2, 7, so inserting ahead of index 2 puts the 6
    // between 0 and 1.
    l.inserer({6, 6}, 2);
    EXPECT_EQ(values(l), (std::vector<t_vect2>{{5, 5}, {0, 0}, {6, 6}, {1, 1}, {2, 2}, {7, 7}}));

    t_liste_entiers e;
    e.inserer(1, 0);
    e.inserer(3, 9);
    e.inserer(2, 1);
    EXPECT_EQ(values(e), (std::vector<int32_t>{1, 2, 3}));
}

// The counts are exact on purpose, since derived classes may do work in the hook. In 2D, vider
// gives one notice per removed point and one at the end, 4 + 1 = 5. transfererFrom empties the
// target the same way, and its count does not depend on the two points coming in.
TEST(TypedLists, ChangeHookCallsOnPointLists) {
    struct Case {
        const char* what;
        int expected;
        std::function<void(CountingVect2Listes&)> op;
    };
    const Case cases2[] = {
        {"vider of 4 points", 5, [](CountingVect2Listes& l) { l.vider(); }},
        {"Ajouter", 1,
         [](CountingVect2Listes& l) {
             l.Ajouter({1, 1});
         }},
        {"inserer", 1,
         [](CountingVect2Listes& l) {
             l.inserer({1, 1}, 1);
         }},
        {"supprimer_element", 1, [](CountingVect2Listes& l) { l.supprimer_element(0); }},
        {"inverser of 4 points", 5, [](CountingVect2Listes& l) { l.inverser(); }},
        {"transfererFrom into 4 points", 5,
         [](CountingVect2Listes& l) {
             l.transfererFrom(points2<t_liste_vect2>({{1, 1}, {2, 2}}));
         }},
        {"one editor", 1,
         [](CountingVect2Listes& l) {
             // Several changes through one editor cost a single notice, and a failed access does
             // not add another. After one push and one delete there are again four points, so
             // index 4 is the first invalid one.
             auto edit = l.Edit();
             edit->push_back({1, 1});
             edit.Delete(0);
             edit.Items(0) = {3, 3};
             EXPECT_THROW(edit.Items(4), EListError);
         }},
    };
    for (const Case& c : cases2) {
        // A fresh list per case, with its counter at zero, keeps the counts independent of each
        // other.
        auto l = points2<CountingVect2Listes>({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
        c.op(l);
        EXPECT_EQ(l.calls, c.expected) << c.what;
    }

    const auto source = points2<CountingVect2Listes>({{0, 0}, {1, 0}, {2, 0}});
    CountingVect2Listes copy(source);
    EXPECT_EQ(copy.calls, 2);
    EXPECT_EQ(values(copy), values(source));

    CountingVect3Listes l3;
    for (int i = 0; i < 4; ++i)
        l3.ajouter({float(i), 0, 0});
    // Drops the notices from filling the list, so the next check sees those of vider alone.
    l3.calls = 0;
    l3.vider();
    // The 3D list gives one notice for emptying four points where the 2D list gives five. Code
    // shared between the two must not assume equal counts.
    EXPECT_EQ(l3.calls, 1);
    l3.ajouter({1, 2, 3});
    l3.ajouter({4, 5, 6});
    CountingVect3Listes copy3(l3);
    EXPECT_EQ(copy3.calls, 0);
    EXPECT_EQ(copy3.Elements(), l3.Elements());
    l3.calls = 0;
    l3.transfererFrom(copy3);
    EXPECT_EQ(l3.calls, 1);
    EXPECT_EQ(l3.GetCount(), 2);
    l3.calls = 0;
    l3.inverser();
    // Reversal follows the 2D pattern again: one notice for each of the two points and one at the
    // end.
    EXPECT_EQ(l3.calls, 3);
    EXPECT_EQ(l3.premier(), (t_vect3{4, 5, 6}));
}

// The index is count / 2. With an odd count the middle point is that entry; with an even count it
// is the mean of the two central ones, so for x = 0, 2, 4, 6 it is 3 while the index is 2. An
// empty list answers zeros instead of throwing.
TEST(TypedLists, MiddlePointAndIndex) {
    struct Case {
        std::vector<t_vect2> pts;
        t_vect2 middle;
        int32_t index;
    };
    const Case cases[] = {
        {{}, {0, 0}, 0},
        {{{4, 4}}, {4, 4}, 0},
        {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {3, 0}, 2},
        {{{0, 0}, {1, 0}, {2, 5}, {3, 0}, {4, 0}}, {2, 5}, 2},
    };
    for (const Case& c : cases) {
        t_liste_vect2 l;
        for (const t_vect2& p : c.pts)
            l.Ajouter(p);
        EXPECT_EQ(l.PointIndiceMilieu(), c.middle) << c.pts.size();
        EXPECT_EQ(l.IndiceMilieu(), c.index) << c.pts.size();
    }
    t_liste_vect3 l3;
    EXPECT_EQ(l3.PointIndiceMilieu(), (t_vect3{0, 0, 0}));
    l3.ajouter({0, 0, 0});
    l3.ajouter({2, 4, 6});
    EXPECT_EQ(l3.PointIndiceMilieu(), (t_vect3{1, 2, 3}));
}

// For Exchange the message must carry the offending index 3 and not the valid 0. Inserting at -2
// throws although inserting past the end would append.
TEST(TypedLists, IndexErrorsNameTheIndex) {
    auto l = points2<t_liste_vect2>({{0, 0}, {1, 1}});
    t_liste_reels r;
    r.Ajouter(1);
    t_liste_liste_indice ll;
    struct Case {
        int32_t index;
        std::function<void()> op;
    };
    const Case cases[] = {
        {2, [&] { l.get_element(2); }},       {-1, [&] { l.supprimer_element(-1); }},
        {5, [&] { r.GET_valeur(5); }},        {0, [&] { ll.get_liste(0); }},
        {3, [&] { r.Exchange(0, 3); }},       {1, [&] { t_liste_vect4().get_element(1); }},
        {-2, [&] { l.inserer({0, 0}, -2); }},
    };
    for (const Case& c : cases) {
        try {
            c.op();
            ADD_FAILURE() << "no error for " << c.index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), index_error(c.index));
        }
    }
    // Neither the failed removal nor the failed insertion may have altered the list.
    EXPECT_EQ(l.GetCount(), 2);
    // An empty list has no first or last point.
    EXPECT_THROW(t_liste_vect2().dernier(), EListError);
}

// Removal differs by type: float lists ignore an index out of range, Boolean lists throw. Code
// moved from one type to the other changes its behaviour on bad indices.
TEST(TypedLists, RemovalRules) {
    t_liste_reels r;
    for (float v : {1.0f, 2.0f, 3.0f})
        r.Ajouter(v);
    r.supprime(7); // ignored
    r.supprime(-1);
    r.supprime(1);
    EXPECT_EQ(r.Elements(), (std::vector<float>{1, 3}));

    t_liste_Boolean b;
    b.ajouter(true);
    EXPECT_THROW(b.supprime(1), EListError);
}

TEST(TypedLists, CopiesAreDeepAndIndependent) {
    t_liste_entiers e;
    e.ajouter(1);
    e.ajouter(2);
    t_liste_entiers e2(e);
    e2.SET_valeur(0, 9);
    EXPECT_EQ(e.get_valeur(0), 1);

    t_Mat_entiers m;
    auto row = std::make_unique<t_liste_entiers>();
    row->ajouter(4);
    // The matrix takes over the row and returns the index it was stored at.
    EXPECT_EQ(m.Ajouter_liste(std::move(row)), 0);
    t_Mat_entiers m2(m);
    // Get_liste gives access to the row inside the matrix, so this write would show in m if the
    // copy had shared its rows.
    m2.Get_liste(0)->SET_valeur(0, 5);
    EXPECT_EQ(m.GET_valeur(0, 0), 4);
    EXPECT_EQ(m2.GET_valeur(0, 0), 5);

    t_liste_liste_reels lr;
    auto inner = std::make_unique<t_liste_reels>();
    inner->Ajouter(1.5f);
    lr.ajouter(std::move(inner));
    t_liste_liste_reels lr2;
    // The target starts with two lists to show that a transfer replaces the content instead of
    // adding to it.
    lr2.ajouter(std::make_unique<t_liste_reels>());
    lr2.ajouter(std::make_unique<t_liste_reels>());
    lr2.transfererFrom(lr);
    ASSERT_EQ(lr2.GetCount(), 1);
    // Different addresses prove that the inner list was duplicated; a shared one would end up with
    // two owners.
    EXPECT_NE(lr2.get_liste_reels(0), lr.get_liste_reels(0));
    EXPECT_EQ(lr2.get_liste_reels(0)->GET_valeur(0), 1.5f);

    t_liste_liste_Boolean lb;
    lb.ajouter(std::make_unique<t_liste_Boolean>());
    // The inner list is empty, so position 5 becomes position 0, which is where the value is read
    // back below.
    lb.Set_boolean(0, 5, true); // appends to inner list 0
    t_liste_liste_Boolean lb2;
    lb2.transfererFrom(lb);
    lb2.Set_boolean(0, 0, false);
    EXPECT_TRUE(lb.Get_boolean(0, 0));
    EXPECT_FALSE(lb2.Get_boolean(0, 0));

    t_liste_couple_entiers c;
    c.ajouter({1, 2});
    t_liste_couple_entiers c2;
    c2.transfererFrom(c);
    EXPECT_EQ(c2.get_valeur(0), (t_couple_entier{1, 2}));
}

// Callers may keep a pointer to an inner list while the outer one grows or loses other entries.
// Adding 1000 lists forces the outer storage to grow, so this holds only as long as the lists are
// kept by pointer and not by value.
TEST(TypedLists, InnerListsStayInPlaceWhileTheOuterListChanges) {
    t_liste_liste_indice ll;
    ll.ajouter(std::make_unique<t_liste_indice>());
    t_liste_indice* first = ll.get_liste(0);
    first->ajouter(42);
    for (int i = 0; i < 1000; ++i)
        ll.ajouter(std::make_unique<t_liste_indice>());
    ll.supprimer_liste(500);
    EXPECT_EQ(ll.get_liste(0), first);
    EXPECT_EQ(first->get_valeur(0), 42);
    EXPECT_EQ(ll.GetCount(), 1000);
}

TEST(TypedLists, RaggedMatrices) {
    t_Mat_entiers empty;
    // A matrix without rows answers null and a length of 0 instead of throwing, so callers must
    // test the pointer before using it.
    EXPECT_EQ(empty.Get_liste(0), nullptr);
    EXPECT_EQ(empty.GET_count(3), 0);

    t_liste_Mat_entiers lm;
    auto row = [](int32_t v) {
        auto r = std::make_unique<t_liste_entiers>();
        r->ajouter(v);
        return r;
    };
    // The arguments are matrix, row and the new row, whose ownership is handed over. An index
    // equal to or beyond the count appends at that level, so row 5 below becomes row 1.
    lm.Set_valeur(0, 0, row(1)); // new matrix
    EXPECT_EQ(lm.GetCount(), 1);
    lm.Set_valeur(0, 5, row(2)); // appended row of matrix 0
    EXPECT_EQ(lm.Items(0)->GetCount(), 2);
    lm.Set_valeur(0, 0, row(3)); // replaced row
    EXPECT_EQ(lm.Get_valeur(0, 0)->get_valeur(0), 3);
    EXPECT_EQ(lm.Get_valeur(0, 1)->get_valeur(0), 2);
    lm.Set_valeur(lm.GetCount(), 0, row(4)); // appends a matrix holding only that row
    ASSERT_EQ(lm.GetCount(), 2);
    EXPECT_EQ(lm.Items(1)->GetCount(), 1);
    EXPECT_EQ(lm.Get_valeur(1, 0)->get_valeur(0), 4);
    lm.Items(1)->supprimerLigne(0); // a matrix left without rows answers none, as Get_liste
    EXPECT_EQ(lm.Get_valeur(1, 0), nullptr);
    // Matrix 0 has two rows, so row 2 is an error; the null answer applies only when no rows are
    // left at all.
    EXPECT_THROW(lm.Get_valeur(0, 2), EListError);

    // This type has explicit sizes: rows start with no columns, and new cells read as 0.
    t_MatArray_entiers ma;
    ma.setNbLignes(2);
    EXPECT_EQ(ma.Count(), 2);
    EXPECT_EQ(ma.GET_count(1), 0);
    ma.setNbCols(1, 3);
    EXPECT_EQ(ma.GET_valeur(1, 2), 0);
    ma.SET_valeur(1, 2, 7);
    // Copied before the shrink, so the 7 in the column cut from ma must survive in ma2.
    t_MatArray_entiers ma2(ma);
    ma.setNbCols(1, 2);
    EXPECT_EQ(ma.GET_count(1), 2);
    EXPECT_EQ(ma2.GET_valeur(1, 2), 7);
    // Writing past the end throws here, unlike in the growing lists, where it would append.
    EXPECT_THROW(ma.SET_valeur(1, 2, 1), EListError);
    EXPECT_THROW(ma.GET_valeur(2, 0), EListError);
}

// Closing a list repeats its first value at the end, but a single entry stays as it is.
TEST(IndexLists, Operations) {
    EXPECT_EQ(values([] {
                  auto l = indices({7});
                  l.fermer();
                  return l;
              }()),
              (std::vector<int32_t>{7}));
    EXPECT_EQ(values([] {
                  auto l = indices({1, 2, 3});
                  l.fermer();
                  return l;
              }()),
              (std::vector<int32_t>{1, 2, 3, 1}));

    struct StartCase {
        std::vector<int32_t> before;
        int32_t at;
        std::vector<int32_t> after;
    };
    // The repeated last value is dropped, the rest is rotated and then closed again: from index 2,
    // 1 2 3 4 becomes 3 4 1 2 and gets a final 3. Index 4 is the closing entry, the same place as
    // index 0, so the list comes out unchanged.
    for (const StartCase& c :
         {StartCase{{1, 2, 3, 4, 1}, 2, {3, 4, 1, 2, 3}}, StartCase{{1, 2, 3, 4, 1}, 0, {1, 2, 3, 4, 1}},
          StartCase{{1, 2, 3, 4, 1}, 4, {1, 2, 3, 4, 1}}, StartCase{{1, 2, 3, 4, 1}, 3, {4, 1, 2, 3, 4}}}) {
        t_liste_indice l;
        for (int32_t v : c.before)
            l.ajouter(v);
        l.StartListeFermeAtIndice(c.at);
        EXPECT_EQ(values(l), c.after) << c.at;
    }
    // An empty list with a negative start has no last entry to remove.
    EXPECT_THROW(indices({}).StartListeFermeAtIndice(-2), EListError);

    auto d = indices({3, 1, 3, 2, 1});
    d.trierEtRetirerDoublon();
    EXPECT_EQ(values(d), (std::vector<int32_t>{1, 2, 3}));

    // On an ascending list this gives the index of the last entry below the value: 4 at index 1
    // for the value 5. The result is -1 when no entry is smaller.
    EXPECT_EQ(indices({1, 4, 6, 9}).indiceValInferieure(5), 1);
    EXPECT_EQ(indices({6, 9}).indiceValInferieure(5), -1);
    EXPECT_EQ(indices({1, 4}).indiceValInferieure(5), 1);
    EXPECT_EQ(indices({}).indiceValInferieure(5), -1);

    EXPECT_EQ(indices({4, 5, 4}).indice(4), 0);
    EXPECT_EQ(indices({4, 5, 4}).indice(6), -1);
    // The end index is included, so indices 0 to 2 contain -1 and -3. An end beyond the list is
    // cut to its length, and a negative one counts nothing.
    EXPECT_EQ(indices({-1, 2, -3, -4}).CountValNegUntilIndex(2), 2);
    EXPECT_EQ(indices({-1, 2, -3, -4}).CountValNegUntilIndex(99), 3);
    EXPECT_EQ(indices({-1}).CountValNegUntilIndex(-1), 0);

    auto s = indices({4, 5, 4, 6});
    // Both occurrences of 4 have to go, not just the first.
    s.SupprimerValeur(4);
    EXPECT_EQ(values(s), (std::vector<int32_t>{5, 6}));

    auto t = indices({3, -1, 2});
    t.trier(false);
    EXPECT_EQ(values(t), (std::vector<int32_t>{3, 2, -1}));
    t.trier(true);
    EXPECT_EQ(values(t), (std::vector<int32_t>{-1, 2, 3}));
    t.inverser();
    EXPECT_EQ(values(t), (std::vector<int32_t>{3, 2, -1}));
}

// The entries are sorted and then rotated to start at the first one that is not before the given
// value, equality included. For 4 ascending, 1 3 5 8 starts at 5 and wraps to 1 3; descending, 8 5
// 3 1 starts at 3 and wraps to 8 5.
TEST(IndexLists, SortFromValueGivesTheCycleStartingAtTheValue) {
    struct Case {
        std::vector<int32_t> in;
        int32_t value;
        bool ascending;
        std::vector<int32_t> out;
    };
    const Case cases[] = {
        {{5, 1, 8, 3}, 4, true, {5, 8, 1, 3}},
        {{5, 1, 8, 3}, 3, true, {3, 5, 8, 1}},
        {{5, 1, 8, 3}, 9, true, {1, 3, 5, 8}}, // every entry below the value: plain sort
        {{5, 1, 8, 3}, 4, false, {3, 1, 8, 5}},
        {{5, 1, 8, 3}, 0, false, {8, 5, 3, 1}}, // every entry above the value: plain sort
        {{}, 4, true, {}},
    };
    for (const Case& c : cases) {
        t_liste_indice l;
        for (int32_t v : c.in)
            l.ajouter(v);
        sort_indices_from_value(l, c.value, c.ascending);
        EXPECT_EQ(values(l), c.out) << c.value << (c.ascending ? " asc" : " desc");
    }
}

TEST(IntegerListStream, ReadsHandMadeBytes) {
    TMemoryStream s;
    // The layout is a 32-bit count followed by that many signed 32-bit values, low byte first:
    // count 2, then 5, then -1.
    const uint8_t bytes[] = {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    s.WriteBuffer(bytes, sizeof bytes);
    s.SetPosition(0);
    // Three old entries against two new ones: reading must replace the content and not merely
    // overwrite the start.
    t_liste_indice l = indices({9, 9, 9});
    l.Lire_Stream(s);
    EXPECT_EQ(values(l), (std::vector<int32_t>{5, -1}));
    EXPECT_EQ(s.GetPosition(), 12);
}

TEST(IntegerListStream, RoundTrip) {
    t_liste_entiers l;
    for (int32_t v : {0, 1, -7, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
        l.ajouter(v);
    TMemoryStream s;
    l.ecrire_sur_stream(s);
    // Measured before the empty list is written: four bytes of count plus five values of four
    // bytes.
    EXPECT_EQ(s.GetSize(), 4 + 5 * 4);
    t_liste_entiers empty;
    empty.ecrire_sur_stream(s);
    s.SetPosition(0);
    t_liste_entiers back;
    back.Lire_Stream(s);
    EXPECT_EQ(values(back), values(l));
    // Works only if the first read stopped exactly behind its last value. The second list is
    // empty, so this read also has to clear the five entries back still holds.
    back.Lire_Stream(s);
    EXPECT_EQ(back.GetCount(), 0);
}

// The list may be changed only after the whole block has been read. The huge count must end in the
// same read error as short data, not in a failed allocation.
TEST(IntegerListStream, BadCountsLeaveTheListUnchanged) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, "List capacity out of bounds (-1)"},
        {{0x03, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, "Stream read error"}, // one value short
        {{0xFF, 0xFF, 0xFF, 0x7F}, "Stream read error"},                // would need 8 GB
        {{0x01, 0}, "Stream read error"},                               // count cut short
    };
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteBuffer(c.bytes.data(), int64_t(c.bytes.size()));
        s.SetPosition(0);
        t_liste_entiers l;
        // A known entry that has to survive the failed read.
        l.ajouter(42);
        try {
            l.Lire_Stream(s);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(values(l), (std::vector<int32_t>{42}));
    }
}

TEST(TypedLists, FloatSortToleratesNaN) {
    t_liste_reels r;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 40; ++i)
        r.Ajouter(i % 3 == 0 ? nan : float(40 - i));
    r.trier();
    // A NaN placed before a number fails as well, because a comparison with NaN is false. The loop
    // thus proves that the numbers ascend and that the NaN values stand behind them.
    for (int i = 1; i < r.GetCount(); ++i)
        if (!std::isnan(r.GET_valeur(i))) {
            EXPECT_LE(r.GET_valeur(i - 1), r.GET_valeur(i));
        }
    EXPECT_TRUE(std::isnan(r.GET_valeur(r.GetCount() - 1)));
}

TEST(TypedLists, ReverseAnyList) {
    t_liste_entiers l;
    for (int32_t v : {0, 1, 2})
        l.ajouter(v);
    list_reverse(l);
    EXPECT_EQ(values(l), (std::vector<int32_t>{2, 1, 0}));
    t_liste_liste_indice ll;
    ll.ajouter(std::make_unique<t_liste_indice>());
    ll.ajouter(std::make_unique<t_liste_indice>());
    t_liste_indice* first = ll.get_liste(0);
    list_reverse(ll);
    // Reversing a list of lists moves the owned pointers, so the same inner object turns up at the
    // other end and earlier pointers to it stay valid.
    EXPECT_EQ(ll.get_liste(1), first);
    t_liste_reels one;
    one.Ajouter(1);
    list_reverse(one);
    EXPECT_EQ(one.GetCount(), 1);
}

TEST(TypedLists, MovingTakesTheStorageAndLeavesTheSourceEmpty) {
    t_liste_reels r;
    for (int i = 0; i < 100; ++i)
        r.Ajouter(float(i));
    // Comparing the address of the buffer is what tells a move from a copy; the values alone would
    // be equal in both cases.
    const float* storage = r.Elements().data();
    t_liste_reels moved(std::move(r));
    EXPECT_EQ(moved.Elements().data(), storage); // not a copy
    EXPECT_EQ(moved.GetCount(), 100);
    EXPECT_EQ(r.GetCount(), 0); // NOLINT(bugprone-use-after-move): the emptied source is the point

    auto points = points2<CountingVect2Listes>({{0, 0}, {1, 1}});
    const t_vect2* point_storage = points.Elements().data();
    // Moving out of a derived object into the base type must also take the buffer, not fall back
    // to copying the points.
    t_liste_vect2 moved_points(std::move(points));
    EXPECT_EQ(moved_points.Elements().data(), point_storage);
    EXPECT_EQ(points.GetCount(), 0); // NOLINT(bugprone-use-after-move)

    t_liste_liste_indice owner;
    owner.ajouter(std::make_unique<t_liste_indice>());
    t_liste_indice* inner = owner.get_liste(0);
    t_liste_liste_indice moved_owner(std::move(owner));
    // Inner lists keep their address when the outer list moves, so pointers obtained earlier now
    // refer to lists owned by the new object.
    EXPECT_EQ(moved_owner.get_liste(0), inner);
    EXPECT_EQ(owner.GetCount(), 0); // NOLINT(bugprone-use-after-move)

    // The noexcept part matters for lists kept in a std::vector: on growth it moves elements whose
    // move cannot throw, and otherwise copies those that can be copied.
    static_assert(std::is_nothrow_move_constructible_v<t_liste_vect3>);
    static_assert(std::is_nothrow_move_constructible_v<t_Mat_entiers>);
    static_assert(!std::is_move_assignable_v<t_liste_reels>);
}

// Lookup takes two steps: the identifier selects an entry in the index list, and that entry is the
// position in the point or quaternion list, with -1 for none. Here identifier 0 maps to -1 and
// fails, while identifier 1 maps to point 0.
TEST(TypedLists, PointsAndQuaternionsByIdentifier) {
    t_liste_PointsAndQuats pq;
    t_vect3 p{7, 7, 7};
    t_vect4 q{7, 7, 7, 7};
    EXPECT_FALSE(pq.FindPointFast(0, p));
    pq.f_listePoints->ajouter({1, 2, 3});
    pq.f_listeIndicePointsIds->ajouter(-1);
    pq.f_listeIndicePointsIds->ajouter(0);
    EXPECT_FALSE(pq.FindPointFast(0, p));
    EXPECT_FALSE(pq.FindPointFast(-1, p));
    EXPECT_FALSE(pq.FindPointFast(2, p));
    // After the failed lookups the output must be untouched, so a caller may preset a default.
    EXPECT_EQ(p, (t_vect3{7, 7, 7}));
    EXPECT_TRUE(pq.FindPointFast(1, p));
    EXPECT_EQ(p, (t_vect3{1, 2, 3}));
    pq.f_listeQuats->ajouter({1, 0, 0, 0});
    pq.f_listeIndiceQuatsIds->ajouter(0);
    EXPECT_TRUE(pq.FindQuatFast(0, q));
    EXPECT_EQ(q, (t_vect4{1, 0, 0, 0}));
}

} // namespace
} // namespace tv
