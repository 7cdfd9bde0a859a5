// The field table every sheet kind reads, writes and copies through: each stored field survives
// the XML form, each field of the table survives a copy, each boat value reaches the field that
// names it, and each field's kind suits its type.
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/spinnaker_sheets.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <set>
#include <string>
#include <type_traits>

namespace tv {
namespace {

// Each test below runs once for every kind in SheetKinds. A kind joins by being added to that list
// and needs a Table() whose field types all have a set_distinct overload here, or the tests do not
// compile.
template <class Sheet> class SheetTableTest : public ::testing::Test {};

using SheetKinds = ::testing::Types<t_GvLmvOD, t_GeLmvOD, t_SpiLmvOD, t_AsyLmvOD, t_GaffGenOD, t_BoatGenOD>;
TYPED_TEST_SUITE(SheetTableTest, SheetKinds);

// A value of the field's type that no new sheet has, different for each place in the table.
void set_distinct(std::string& pv_value, int p_place) {
    pv_value = "text " + std::to_string(p_place);
}
void set_distinct(float& pv_value, int p_place) {
    // Places 1 and 2 give 2.5 and 3.5. Halves are exact in a float, so the equality checks need no
    // tolerance.
    pv_value = 1.5f + static_cast<float>(p_place);
}
void set_distinct(int32_t& pv_value, int p_place) {
    pv_value = p_place + 2;
}
void set_distinct(bool& pv_value, int /*p_place*/) {
    // A flag cannot differ by place, so it is turned to the opposite of what it holds. This shows
    // a lost flag only if the sheet is new when the function runs; a second call would turn it
    // back.
    pv_value = !pv_value;
}
void set_distinct(double& pv_date, int p_place) {
    pv_date = 45000 + p_place;
}
void set_distinct(t_vect3& pv_point, int p_place) {
    const auto v = static_cast<float>(p_place);
    // Place 4 gives (4, 5, 6): three different coordinates, so that swapped axes show.
    pv_point = {v, v + 1, v + 2};
}
void set_distinct(std::unique_ptr<t_polygone_3d>& pv_face, int p_place) {
    pv_face = std::make_unique<t_polygone_3d>();
    // Only the second coordinate of the first point carries the place; the other point is the same
    // for every face.
    pv_face->ajouter(t_vect3{0, static_cast<float>(p_place), 0});
    pv_face->ajouter(t_vect3{0.1f, 10, 0});
}

// Compares exactly, floats included. Faces go to the overload below, because == on two unique_ptr
// compares addresses and would call an equal copy different.
template <class T> bool same_value(const T& p_a, const T& p_b) {
    return p_a == p_b;
}
bool same_value(const std::unique_ptr<t_polygone_3d>& p_a, const std::unique_ptr<t_polygone_3d>& p_b) {
    // Two absent faces are equal; one absent face and one present are not.
    if (!p_a || !p_b)
        return !p_a && !p_b;
    // The same address counts as a difference: each sheet must own its face, and a shared one must
    // not pass as a copy.
    if (p_a.get() == p_b.get() || p_a->GetCount() != p_b->GetCount())
        return false;
    for (int32_t i = 0; i < p_a->GetCount(); ++i)
        if (p_a->get_element(i) != p_b->get_element(i))
            return false;
    return true;
}

// Gives the stored fields the places 1, 2, 3 and so on in table order. The visit resolves each
// member pointer to its type, which picks the set_distinct overload.
template <class Sheet> void set_stored(Sheet& p_sheet) {
    int place = 0;
    for (const SheetField<Sheet>& field : Sheet::Table().stored)
        std::visit([&](auto member) { set_distinct(p_sheet.*member, ++place); }, field.member);
}

TYPED_TEST(SheetTableTest, EveryStoredFieldSurvivesTheXmlFormInTableOrder) {
    using Sheet = TypeParam;
    Sheet sheet;
    set_stored(sheet);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("TNViewerProject");
    sheet.SaveToNodeXML(root);

    std::set<std::string> keys;
    // Moves in step with the table, so a missing, extra or misplaced entry makes the names differ
    // from there on.
    auto info = root.children().begin();
    for (const SheetField<Sheet>& field : Sheet::Table().stored) {
        EXPECT_TRUE(keys.insert(std::string(field.key)).second) << "key twice: " << field.key;
        // Has to stop the test, since the next line would read an entry past the end.
        ASSERT_NE(info, root.children().end());
        EXPECT_EQ(info->attribute("name").value(), std::string(field.key));
        ++info;
    }

    // A new sheet holds none of the values set above, so a field that is not read back shows as a
    // difference.
    Sheet read;
    read.LoadFromNodeXML(root);
    for (const SheetField<Sheet>& field : Sheet::Table().stored)
        std::visit([&](auto member) { EXPECT_TRUE(same_value(read.*member, sheet.*member)) << field.key; },
                   field.member);
}

TYPED_TEST(SheetTableTest, ACopyTakesEveryFieldOfTheTable) {
    using Sheet = TypeParam;
    Sheet sheet;
    set_stored(sheet);
    // Run-time fields start at place 101, which keeps their values apart from the stored ones,
    // counted from 1.
    int place = 100;
    for (const SheetRunTimeField<Sheet>& field : Sheet::Table().runTime)
        std::visit([&](auto member) { set_distinct(sheet.*member, ++place); }, field.member);

    Sheet copy;
    copy.TransfererFrom(sheet);
    for (const SheetField<Sheet>& field : Sheet::Table().stored)
        std::visit([&](auto member) { EXPECT_TRUE(same_value(copy.*member, sheet.*member)) << field.key; },
                   field.member);
    place = 0;
    for (const SheetRunTimeField<Sheet>& field : Sheet::Table().runTime) {
        // The message names a run-time field by its position in the table, counted from 1.
        ++place;
        std::visit(
            [&](auto member) {
                EXPECT_TRUE(same_value(copy.*member, sheet.*member)) << "kept field " << place;
            },
            field.member);
    }
}

TYPED_TEST(SheetTableTest, EachBoatValueReachesTheFieldThatNamesIt) {
    using Sheet = TypeParam;
    t_polygone_3d front;
    front.ajouter(t_vect3{0, 1, 0});
    front.ajouter(t_vect3{0, 9, 0});
    t_polygone_3d back;
    // The back face differs from the front one in its first coordinate, so exchanged faces show in
    // the comparison of the first points.
    back.ajouter(t_vect3{-0.2f, 1, 0});
    back.ajouter(t_vect3{-0.2f, 9, 0});
    // Every value its own, so that a field taking the wrong one shows.
    const SheetBoatValues boat{1, 2, 3, 4, 5, 6, 7, 8, &front, &back, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    Sheet sheet;
    // Every argument is taken from boat by name. The loop below can therefore look up the expected
    // value in the same struct, through the member pointer in the table entry.
    sheet.MAJInfoPositionnementGeometry(
        boat.BASRoof, boat.RoofHeight, boat.MastRakeDegre, boat.I, boat.J, boat.MastWidth, boat.I2, boat.J2,
        front, back, boat.I1, boat.J1, boat.WaterlineToDeckAtMastPos, boat.WaterlineToDeckAtForestayPos,
        boat.WaterlineToDeckAtInnerstayPos, boat.WaterlineToDeckAtBowspritPos, boat.WaterlineToDeckAtStern,
        boat.MastBend, boat.MastBendPos, boat.ChainPlatesDistance);
    for (const SheetRunTimeField<Sheet>& field : Sheet::Table().runTime) {
        // A run-time field may come from a number or from a mast face; an entry with another kind
        // of source is passed over.
        if (const auto* from = std::get_if<float SheetBoatValues::*>(&field.from)) {
            // The second star dereferences what get_if returned, and .* then applies that member
            // pointer to boat. If a field with a number as its source is not a float, std::get
            // throws and the test fails.
            EXPECT_EQ(sheet.*std::get<float Sheet::*>(field.member), boat.**from);
        } else if (const auto* face = std::get_if<const t_polygone_3d * SheetBoatValues::*>(&field.from)) {
            const auto& kept = sheet.*std::get<std::unique_ptr<t_polygone_3d> Sheet::*>(field.member);
            ASSERT_TRUE(kept);
            // The sheet must keep a copy of its own, since front and back are locals of the
            // caller.
            EXPECT_NE(kept.get(), boat.**face);
            EXPECT_EQ(kept->get_element(0), (boat.**face)->get_element(0));
        }
    }
}

TYPED_TEST(SheetTableTest, EachFieldKindSuitsItsType) {
    using Sheet = TypeParam;
    using enum SheetValueKind;
    for (const SheetField<Sheet>& field : Sheet::Table().stored) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(std::declval<Sheet&>().*member)>;
                // The member's type is known at compile time and the kind only at run time, so the
                // type picks the branch and the branch checks the kind. Types without a kind of
                // their own, such as float, may have several; there only the four kinds tied to
                // other types are ruled out.
                if constexpr (std::is_same_v<T, std::string>)
                    EXPECT_EQ(field.kind, Text) << field.key;
                else if constexpr (std::is_same_v<T, int32_t>)
                    EXPECT_EQ(field.kind, Integer) << field.key;
                else if constexpr (std::is_same_v<T, bool>)
                    EXPECT_EQ(field.kind, Flag) << field.key;
                else if constexpr (std::is_same_v<T, double>)
                    EXPECT_EQ(field.kind, Date) << field.key;
                else
                    EXPECT_TRUE(field.kind != Text && field.kind != Integer && field.kind != Flag &&
                                field.kind != Date)
                        << field.key;
            },
            field.member);
    }
    std::set<std::string> names;
    // The second part of insert's result is false for a name already in the set, which is how a
    // repeated variable name is found.
    for (const SheetVariable<Sheet>& variable : Sheet::Table().variables)
        EXPECT_TRUE(names.insert(std::string(variable.name)).second) << "variable twice: " << variable.name;
}

} // namespace
} // namespace tv
