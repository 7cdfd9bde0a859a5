// Slide rules: defaults, emptiness, the rule's bytes by stamp and its formula links.
#include "layout_scripts/script_slides.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "seams/variable_references.h"
#include "support/byte_builder.h"
#include "support/stamps.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

// The bytes also serve as a way to compare two rules: whatever the stamp stores is covered without
// naming each field.
std::string written(const T_ScriptSlides& p_slides, const char* p_stamp) {
    TMemoryStream s;
    p_slides.ecrire_sur_stream(s, stamp_of(p_stamp));
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
}

// The position goes back to 0 because writing leaves it at the end. The check afterwards makes
// sure that loading consumes exactly what was written, so a field read with the wrong width shows
// up even if the values look right.
std::unique_ptr<T_ScriptSlides> read_whole(const std::string& p_bytes, const char* p_stamp) {
    TMemoryStream s;
    s.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    s.SetPosition(0);
    auto slides = T_ScriptSlides::LoadFromStream(s, stamp_of(p_stamp));
    EXPECT_EQ(s.GetPosition(), s.GetSize()) << p_stamp;
    return slides;
}

// Neighbouring numbers mostly differ, so that swapped fields change the bytes or the values read
// back. The modes are mixed on purpose: the slide number between battens stays a count (mode 0),
// the other three are spacings in thousandths (mode 1). The links cover a plain name, a name with
// a suffix after a bar, and a formula that refers to another variable.
void fill_every_field(T_ScriptSlides& s) {
    s.f_distance_Start_TopSlide = 0.2f;
    s.f_paramDistance_Start_TopSlide = 1;
    s.f_distance_End_LowerSlide = 0.3f;
    s.f_paramDistance_End_LowerSlide = 2;
    s.f_mode_Repartition = 1;
    s.f_NbSlidesOverTopFullBatten = 3;
    s.f_NbSlidesBetweenFullBattens = 4;
    s.f_NbSlidesBelowLowerFullBatten = 5;
    s.f_TotalNbSlides = 250;
    s.f_OffSet = 0.04f;
    s.f_OffSetMode = 1;
    s.f_NbSlidesOverTopFullBattenMode = 1;
    s.f_NbSlidesBetweenFullBattensMode = 0;
    s.f_NbSlidesBelowLowerFullBattenMode = 1;
    s.f_TotalNbSlidesMode = 1;
    s.f_distance_Start_TopSlide_Variable = "Start";
    s.f_distance_End_LowerSlide_Variable = "End|1";
    s.f_NbSlidesOverTopFullBattenVariable = "=[Top]+1";
    s.f_NbSlidesBetweenFullBattensVariable = "Between";
    s.f_NbSlidesBelowLowerFullBattenVariable = "Below";
    s.f_TotalNbSlidesVariable = "Spacing";
    s.f_OffSetVariable = "Offset";
    s.f_SansModifContour = true;
}

TEST(ScriptSlides, DefaultsAndEmptiness) {
    const T_ScriptSlides fresh;
    EXPECT_EQ(fresh.f_distance_Start_TopSlide, 0.1f);
    EXPECT_EQ(fresh.f_distance_End_LowerSlide, 0.1f);
    EXPECT_TRUE(fresh.IsEmpty());

    T_ScriptSlides filled;
    fill_every_field(filled);
    filled.Vider();
    EXPECT_EQ(written(filled, "03052024"), written(fresh, "03052024")) << "Vider gives the defaults back";

    // In mode 0 the three batten counts decide and the total is ignored, so a total of 5 alone is
    // still empty. In mode 1 only the total decides, so 3, 3, 3 with a total of 0 is empty.
    // Negative numbers count as no slides.
    struct Case {
        int32_t mode, over, between, below, total;
        bool empty;
    } cases[] = {
        {0, 0, 0, 0, 5, true}, {0, 0, 1, 0, 0, false}, {0, -1, -2, 0, 0, true}, {0, 0, 0, 2, 0, false},
        {1, 3, 3, 3, 0, true}, {1, 0, 0, 0, 1, false}, {2, 0, 0, 0, -4, true},
    };
    for (const auto& c : cases) {
        T_ScriptSlides s;
        s.f_mode_Repartition = c.mode;
        s.f_NbSlidesOverTopFullBatten = c.over;
        s.f_NbSlidesBetweenFullBattens = c.between;
        s.f_NbSlidesBelowLowerFullBatten = c.below;
        s.f_TotalNbSlides = c.total;
        EXPECT_EQ(s.IsEmpty(), c.empty)
            << c.mode << " " << c.over << " " << c.between << " " << c.below << " " << c.total;
    }
}

TEST(ScriptSlides, BytesByStamp) {
    // The sizes show what each stamp adds: 44 bytes are the eleven base fields of 4 bytes, 16 more
    // the four count modes, 1792 more the seven variable texts at 256 bytes each (60 + 7 × 256 =
    // 1852), and the last byte the f_SansModifContour flag.
    const struct {
        const char* stamp;
        size_t bytes;
    } cases[] = {{"21062006", 0},    {"22062006", 44},   {"26092006", 60},
                 {"22012013", 1852}, {"06022013", 1853}, {"03052024", 1853}};
    T_ScriptSlides s;
    fill_every_field(s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const std::string bytes = written(s, c.stamp);
        EXPECT_EQ(bytes.size(), c.bytes);
        // The second writing uses the same stamp, since an older stamp drops fields and a
        // comparison with the full rule would fail.
        EXPECT_EQ(written(*read_whole(bytes, c.stamp), c.stamp), bytes);
    }

    // The eleven base fields laid out by hand; the modes of that time are all counts.
    auto base = ByteBuilder()
                    .single(0.2f)
                    .i32(1)
                    .single(0.3f)
                    .i32(2)
                    .i32(1)
                    .i32(3)
                    .i32(4)
                    .i32(5)
                    .i32(250)
                    .single(0.04f)
                    .i32(1)
                    .stream();
    // This stamp lies before the one that adds the count modes, so loading must stop after 44
    // bytes and leave the modes, texts and flag at their defaults.
    const auto old = T_ScriptSlides::LoadFromStream(*base, stamp_of("25092006"));
    EXPECT_EQ(base->GetPosition(), 44);
    EXPECT_EQ(old->f_distance_End_LowerSlide, 0.3f);
    EXPECT_EQ(old->f_paramDistance_End_LowerSlide, 2);
    EXPECT_EQ(old->f_TotalNbSlides, 250);
    EXPECT_EQ(old->f_OffSetMode, 1);
    EXPECT_EQ(old->f_TotalNbSlidesMode, 0);
    EXPECT_EQ(old->f_NbSlidesOverTopFullBattenMode, 0);
    EXPECT_EQ(old->f_TotalNbSlidesVariable, "");
    EXPECT_FALSE(old->f_SansModifContour);

    // Nothing at all before slide rules were stored.
    auto none = ByteBuilder().single(7.0f).stream();
    // The stream holds four bytes that belong to something else; a rule of this stamp must leave
    // them unread and come back with its defaults.
    const auto oldest = T_ScriptSlides::LoadFromStream(*none, stamp_of("21062006"));
    EXPECT_EQ(none->GetPosition(), 0);
    EXPECT_EQ(oldest->f_distance_Start_TopSlide, 0.1f);
    EXPECT_TRUE(oldest->IsEmpty());

    const std::string whole = written(s, "03052024");
    const auto back = read_whole(whole, "03052024");
    EXPECT_EQ(back->f_OffSetVariable, "Offset");
    EXPECT_EQ(back->f_NbSlidesOverTopFullBattenVariable, "=[Top]+1");
    EXPECT_TRUE(back->f_SansModifContour);
    EXPECT_EQ(back->f_NbSlidesBelowLowerFullBattenMode, 1);

    // Only 100 of the 1853 bytes are there, so loading has to throw instead of returning a
    // half-filled rule.
    TMemoryStream cut;
    cut.WriteBuffer(whole.data(), 100);
    cut.SetPosition(0);
    EXPECT_THROW(T_ScriptSlides::LoadFromStream(cut, stamp_of("03052024")), EReadError);
}

// The variable tables of a sail.
struct Tables {
    // The lists run in parallel: one index stands for the same variable in each of them.
    TStringList names, texts, labels;
    t_liste_reels values;
    t_listeTypeMesure types;
    t_listeUniteMesure units;
    t_liste_Boolean large, fromFormula, recalc;
    t_liste_liste_reels usedValues;
    t_liste_liste_Boolean usedInFormula;

    void fill(const T_ScriptSlides& s) {
        s.FillVariableList(
            {names, values, texts, types, units, large, fromFormula, &labels, &usedValues, &usedInFormula},
            "Luff");
        // FillVariableList does not receive recalc, so it is padded here to one entry per name
        // before UpdateVariables uses it by the side of the others.
        while (recalc.GetCount() < names.GetCount())
            recalc.ajouter(false);
    }
    void set(const std::string& name, float value) {
        const int i = names.IndexOf(name);
        // A failed ASSERT leaves this helper only, which keeps index -1 away from SET_valeur; the
        // calling test goes on.
        ASSERT_GE(i, 0) << name;
        values.SET_valeur(i, value);
    }
    void update(T_ScriptSlides& s) {
        bool needRecalc = false;
        s.UpdateVariables(names, values, texts, recalc, needRecalc, nullptr);
    }
};

TEST(ScriptSlides, FormulaLinks) {
    T_ScriptSlides s;
    fill_every_field(s);
    Tables t;
    t.fill(s);
    // The formula registers two entries, its own text and the variable Top inside it, both under
    // the same label; that is why seven links give eight rows.
    EXPECT_EQ(test::lines_of(t.labels),
              (std::vector<std::string>{"Luff_DistanceStartToTopSlide", "Luff_DistanceEndToLowerSlide",
                                        "Luff_SlidesOverTopFullBatten", "Luff_SlidesOverTopFullBatten",
                                        "Luff_SlidesBetweenFullBattens", "Luff_SlidesBelowLowerFullBatten",
                                        "Luff_TotalNbSlides", "Luff_Offset"}));
    // "End|1" is registered as "End": the part after the bar is not in the name.
    EXPECT_EQ(test::lines_of(t.names), (std::vector<std::string>{"Start", "End", "=[Top]+1", "Top", "Between",
                                                                 "Below", "Spacing", "Offset"}));
    // Type and unit follow the parameter or mode beside each link, and spacings are turned from
    // thousandths into lengths: Below holds 5 and gives 0.005, while Between is a count and stays
    // 4.
    struct Expected {
        const char* name;
        t_TypeMesure type;
        t_Unite unit;
        bool large;
        float value;
    } expected[] = {
        {"Start", TM_SANSUNITE, TU_PERCENT, false, 0.2f},   // a fraction of the edge
        {"End", TM_SANSUNITE, TU_PERCENT, false, 0.3f},     // any non-zero parameter
        {"Between", TM_SANSUNITE, TU_NOUNIT, false, 4.0f},  // a count
        {"Below", TM_LONGUEUR, TU_MM, false, 0.005f},       // a spacing
        {"Spacing", TM_LONGUEUR, TU_MM, false, 0.25f},      // 250 thousandths
        {"Offset", TM_SANSUNITE, TU_PERCENT, false, 0.04f}, // relative
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const int i = t.names.IndexOf(e.name);
        ASSERT_GE(i, 0);
        EXPECT_EQ(t.types.get_element(i), e.type);
        EXPECT_EQ(t.units.get_element(i), e.unit);
        EXPECT_EQ(t.large.GET_valeur(i), e.large);
        EXPECT_FLOAT_EQ(t.values.GET_valeur(i), e.value);
    }

    T_ScriptSlides lengths;
    lengths.f_distance_Start_TopSlide_Variable = "D";
    lengths.f_OffSetVariable = "O";
    lengths.f_OffSet = 12.0f;
    Tables l;
    // With the distance parameter and the offset mode at their defaults, both links are lengths.
    // The other links are empty, so the distance takes index 0 and the offset index 1.
    l.fill(lengths);
    EXPECT_EQ(l.types.get_element(0), TM_LONGUEUR);
    EXPECT_EQ(l.units.get_element(0), TU_M);
    EXPECT_TRUE(l.large.GET_valeur(0));
    EXPECT_EQ(l.units.get_element(1), TU_MM);
    EXPECT_FALSE(l.large.GET_valeur(1));

    // Back from the tables: distances and offset as they are, counts rounded, spacings ×1000.
    t.set("Start", 0.35f);
    t.set("End", 0.45f);
    t.set("Top", 0.3f); // [Top]+1 gives 1.3: a spacing of 1300 thousandths
    t.set("Between", 2.5f);
    t.set("Below", 0.0042f);
    t.set("Spacing", 0.3f);
    t.set("Offset", 0.06f);
    t.update(s);
    EXPECT_EQ(s.f_distance_Start_TopSlide, 0.35f);
    EXPECT_EQ(s.f_distance_End_LowerSlide, 0.45f);
    EXPECT_EQ(s.f_NbSlidesOverTopFullBatten, 1300);
    // A half goes to the even neighbour: 2.5 gives 2 here, and 3.5 gives 4 below.
    EXPECT_EQ(s.f_NbSlidesBetweenFullBattens, 2);
    // 0.0042 × 1000 = 4.2, rounded to 4.
    EXPECT_EQ(s.f_NbSlidesBelowLowerFullBatten, 4);
    EXPECT_EQ(s.f_TotalNbSlides, 300);
    EXPECT_EQ(s.f_OffSet, 0.06f);
    t.set("Between", 3.5f);
    t.update(s);
    EXPECT_EQ(s.f_NbSlidesBetweenFullBattens, 4);
    // A value no count can hold leaves the count as it was.
    t.set("Between", 3e9f);
    t.set("Top", 5e6f);
    t.update(s);
    EXPECT_EQ(s.f_NbSlidesBetweenFullBattens, 4);
    EXPECT_EQ(s.f_NbSlidesOverTopFullBatten, 1300);

    s.RenameVariable("Start", "S2");
    s.RenameVariable("End", "E2");
    // The lower-case name must still find [Top], so the match ignores case.
    s.RenameVariable("top", "T2");
    s.RenameVariable("Between", "B2");
    s.RenameVariable("Below", "L2");
    s.RenameVariable("Spacing", "P2");
    s.RenameVariable("Offset", "O2");
    EXPECT_EQ(s.f_distance_Start_TopSlide_Variable, "S2");
    // Renaming replaces the name and keeps the suffix after the bar.
    EXPECT_EQ(s.f_distance_End_LowerSlide_Variable, "E2|1");
    // Only the first eight characters are compared: the renamed formula and the bar behind it. The
    // text that follows the bar is left open.
    EXPECT_EQ(s.f_NbSlidesOverTopFullBattenVariable.substr(0, 8), "=[T2]+1|");
    EXPECT_EQ(s.f_NbSlidesBetweenFullBattensVariable, "B2");
    EXPECT_EQ(s.f_NbSlidesBelowLowerFullBattenVariable, "L2");
    EXPECT_EQ(s.f_TotalNbSlidesVariable, "P2");
    EXPECT_EQ(s.f_OffSetVariable, "O2");

    // A rule without links registers nothing and an update leaves it as it is.
    T_ScriptSlides unlinked;
    unlinked.f_NbSlidesBetweenFullBattens = 6;
    Tables u;
    u.fill(unlinked);
    EXPECT_EQ(u.names.GetCount(), 0);
    // The tables of the first rule still hold a value for Between, but a rule without a link to
    // that name must not pick it up.
    t.update(unlinked);
    EXPECT_EQ(unlinked.f_NbSlidesBetweenFullBattens, 6);
    EXPECT_EQ(unlinked.f_distance_Start_TopSlide, 0.1f);
}

} // namespace
} // namespace tv
