/*
 * Holds the rule that spreads slides along a sail edge: its defaults, its storage and its links to
 * formula variables. One table of rows drives both reading and writing, so the two cannot drift
 * apart. Each linked number is offered to the formulas with a measure that depends on its mode,
 * and UpdateVariables brings the computed values back into the same fields, undoing the scaling
 * for spacings. The mode fields must therefore be right before either exchange takes place.
 */
#include "layout_scripts/script_slides.h"

#include "foundation/stream_rows.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "seams/variable_references.h"

#include <optional>
#include <vector>

namespace tv {

namespace {

using Slides = T_ScriptSlides;

template <auto M> StreamField<Slides> field() {
    return stream_field<M>();
}

// A rule is stored only by streams later than 21062006; the count modes came later, then the
// formula links, then the contour flag. Absent fields keep the defaults a new rule has.
const std::vector<StreamRow<Slides>>& slide_rows() {
    // The order of the fields inside a row is the order in the stream. Moving one, or adding one
    // to an existing row, would misread the streams already written; a new field needs a row of
    // its own with a later stamp, at the end.
    static const std::vector<StreamRow<Slides>> rows = {
        row_after(
            "21062006",
            {field<&Slides::f_distance_Start_TopSlide>(), field<&Slides::f_paramDistance_Start_TopSlide>(),
             field<&Slides::f_distance_End_LowerSlide>(), field<&Slides::f_paramDistance_End_LowerSlide>(),
             field<&Slides::f_mode_Repartition>(), field<&Slides::f_NbSlidesOverTopFullBatten>(),
             field<&Slides::f_NbSlidesBetweenFullBattens>(), field<&Slides::f_NbSlidesBelowLowerFullBatten>(),
             field<&Slides::f_TotalNbSlides>(), field<&Slides::f_OffSet>(), field<&Slides::f_OffSetMode>()}),
        row_after("25092006", {field<&Slides::f_NbSlidesOverTopFullBattenMode>(),
                               field<&Slides::f_NbSlidesBetweenFullBattensMode>(),
                               field<&Slides::f_NbSlidesBelowLowerFullBattenMode>(),
                               field<&Slides::f_TotalNbSlidesMode>()}),
        row_after("21012013",
                  {field<&Slides::f_distance_Start_TopSlide_Variable>(),
                   field<&Slides::f_distance_End_LowerSlide_Variable>(),
                   field<&Slides::f_NbSlidesOverTopFullBattenVariable>(),
                   field<&Slides::f_NbSlidesBetweenFullBattensVariable>(),
                   field<&Slides::f_NbSlidesBelowLowerFullBattenVariable>(),
                   field<&Slides::f_TotalNbSlidesVariable>(), field<&Slides::f_OffSetVariable>()}),
        row_after("05022013", {field<&Slides::f_SansModifContour>()}),
    };
    return rows;
}

// The measure under which a linked number is offered to formulas.
struct LinkedMeasure {
    t_TypeMesure type;
    t_Unite unit;
    bool large;
    float value;
};

// A distance given as a length, or as a fraction of the edge.
LinkedMeasure distance_measure(float p_distance, int32_t p_param) {
    // The number is passed on unscaled in both cases; only its meaning changes. A distance of 0.1
    // is 0.1 m when the parameter is 0 and a tenth of the edge otherwise.
    if (p_param != 0)
        return {TM_SANSUNITE, TU_PERCENT, false, p_distance};
    return {TM_LONGUEUR, TU_M, true, p_distance};
}

// A count of slides, or a spacing in thousandths offered as a length shown in millimetres.
LinkedMeasure count_measure(int32_t p_count, int32_t p_mode) {
    // The same integer holds either a count or a spacing. With a mode other than 0, 250 is offered
    // as 0.25, a length in metres shown as 250 mm; with mode 0 it stays the plain number 250.
    if (p_mode != 0)
        return {TM_LONGUEUR, TU_MM, false, static_cast<float>(p_count) / 1000.0f};
    return {TM_SANSUNITE, TU_NOUNIT, false, static_cast<float>(p_count)};
}

// The inverse of count_measure: in a spacing mode 0.25 is scaled back to 250 before it is turned
// into an integer. The product is taken in double so that it is not rounded to float first. An
// empty result means that the value gives no usable count.
std::optional<int32_t> count_from_value(float p_value, int32_t p_mode) {
    const double value = p_mode != 0 ? static_cast<double>(p_value) * 1000.0 : static_cast<double>(p_value);
    return CountFromVariableValue(value);
}

} // namespace

// Leaves a rule that IsEmpty reports as empty: the repartition mode is 0 and so are the three
// counts it looks at. The formula links are cleared as well, otherwise the next update could
// overwrite the defaults with linked values.
void T_ScriptSlides::Vider() {
    f_distance_Start_TopSlide = 0.1f;
    f_paramDistance_Start_TopSlide = 0;
    f_distance_End_LowerSlide = 0.1f;
    f_paramDistance_End_LowerSlide = 0;
    f_mode_Repartition = 0;
    f_NbSlidesOverTopFullBattenMode = 0;
    f_NbSlidesBetweenFullBattensMode = 0;
    f_NbSlidesBelowLowerFullBattenMode = 0;
    f_NbSlidesOverTopFullBatten = 0;
    f_NbSlidesBetweenFullBattens = 0;
    f_NbSlidesBelowLowerFullBatten = 0;
    f_TotalNbSlides = 0;
    f_TotalNbSlidesMode = 0;
    f_OffSet = 0.0f;
    f_OffSetMode = 0;
    f_SansModifContour = false;
    f_distance_Start_TopSlide_Variable.clear();
    f_distance_End_LowerSlide_Variable.clear();
    f_NbSlidesOverTopFullBattenVariable.clear();
    f_NbSlidesBetweenFullBattensVariable.clear();
    f_NbSlidesBelowLowerFullBattenVariable.clear();
    f_TotalNbSlidesVariable.clear();
    f_OffSetVariable.clear();
}

// Only the numbers that the repartition mode uses are looked at. With mode 0, a total of 12 beside
// three zero counts is still empty; with another mode the total alone decides. A spacing above 0
// counts as filled just as a count does.
bool T_ScriptSlides::IsEmpty() const {
    if (f_mode_Repartition != 0)
        return f_TotalNbSlides < 1;
    return f_NbSlidesOverTopFullBatten <= 0 && f_NbSlidesBetweenFullBattens <= 0 &&
           f_NbSlidesBelowLowerFullBatten <= 0;
}

// The version selects the rows to read, so it has to be the one the stream was written with;
// another would shift everything that follows the rule.
std::unique_ptr<T_ScriptSlides> T_ScriptSlides::LoadFromStream(TStream& p_stream,
                                                               const t_chaine8& p_version) {
    auto slides = std::make_unique<T_ScriptSlides>();
    read_rows(p_stream, *slides, slide_rows(), VersionStamp(p_version));
    return slides;
}

// Rows newer than p_version are left out, so saving for an older version drops the formula links
// or the modes and keeps the plain numbers.
void T_ScriptSlides::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    write_rows(p_stream, *this, slide_rows(), VersionStamp(p_version));
}

void T_ScriptSlides::FillVariableList(const t_VariableTables& p_tables,
                                      const std::string& p_reference) const {
    const auto add = [&](const std::string& p_variable, const char* p_suffix,
                         const LinkedMeasure& p_measure) {
        // A link that is empty or only blanks means that the number is typed in by hand, so it is
        // not listed.
        if (trim_view(p_variable).empty())
            return;
        // The suffix tells the seven links of one rule apart: a p_reference of "Slides" gives
        // "Slides_Offset" for the offset.
        AddVariableReference(p_variable, "", p_measure.type, p_measure.value, p_measure.unit, p_measure.large,
                             p_tables, p_reference + p_suffix);
    };
    add(f_distance_Start_TopSlide_Variable, "_DistanceStartToTopSlide",
        distance_measure(f_distance_Start_TopSlide, f_paramDistance_Start_TopSlide));
    add(f_distance_End_LowerSlide_Variable, "_DistanceEndToLowerSlide",
        distance_measure(f_distance_End_LowerSlide, f_paramDistance_End_LowerSlide));
    add(f_NbSlidesOverTopFullBattenVariable, "_SlidesOverTopFullBatten",
        count_measure(f_NbSlidesOverTopFullBatten, f_NbSlidesOverTopFullBattenMode));
    add(f_NbSlidesBetweenFullBattensVariable, "_SlidesBetweenFullBattens",
        count_measure(f_NbSlidesBetweenFullBattens, f_NbSlidesBetweenFullBattensMode));
    add(f_NbSlidesBelowLowerFullBattenVariable, "_SlidesBelowLowerFullBatten",
        count_measure(f_NbSlidesBelowLowerFullBatten, f_NbSlidesBelowLowerFullBattenMode));
    add(f_TotalNbSlidesVariable, "_TotalNbSlides", count_measure(f_TotalNbSlides, f_TotalNbSlidesMode));
    // Unlike a spacing count, the offset is not divided by 1000: it is passed as stored, and its
    // mode only chooses between a percentage and a length.
    add(f_OffSetVariable, "_Offset",
        f_OffSetMode != 0 ? LinkedMeasure{TM_SANSUNITE, TU_PERCENT, false, f_OffSet}
                          : LinkedMeasure{TM_LONGUEUR, TU_MM, false, f_OffSet});
}

void T_ScriptSlides::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
    // The list has to name each link of the rule; one left out would go on pointing at the old
    // name after a rename.
    for (std::string* reference :
         {&f_distance_Start_TopSlide_Variable, &f_distance_End_LowerSlide_Variable,
          &f_NbSlidesOverTopFullBattenVariable, &f_NbSlidesBetweenFullBattensVariable,
          &f_NbSlidesBelowLowerFullBattenVariable, &f_TotalNbSlidesVariable, &f_OffSetVariable}) {
        // The new text is built apart because the link is still being read as the input. It then
        // replaces the link whether or not the old name was found, so the helper must return the
        // text in full in both cases.
        std::string renamed;
        RenameVariableInReference(*reference, p_oldName, p_newName, renamed);
        *reference = std::move(renamed);
    }
}

void T_ScriptSlides::UpdateVariables(const TStringList& p_variableList, const t_liste_reels& p_variableValues,
                                     const TStringList& p_variableValuesText,
                                     const t_liste_Boolean& p_variableNeedRecalc, bool& p_needRecalc,
                                     const TStringList* p_listeVarsUnChecked) {
    // All the links share p_needRecalc, so the caller gets one answer for the whole rule. The text
    // form of the value is required by the call but not used here.
    const auto resolve = [&](std::string& p_reference, float& pv_value) {
        std::string text;
        return GetVariableReferenceValue(p_reference, p_variableList, p_variableValues, p_listeVarsUnChecked,
                                         p_needRecalc, text, pv_value, p_variableNeedRecalc,
                                         p_variableValuesText);
    };
    // Counts go through a temporary float because the variable's value may be a length that has to
    // be scaled by the mode. When the link does not resolve, or the value gives no count, the
    // present count is kept.
    const auto resolve_count = [&](std::string& p_reference, int32_t& pv_count, int32_t p_mode) {
        float value = 0.0f;
        if (resolve(p_reference, value))
            pv_count = count_from_value(value, p_mode).value_or(pv_count);
    };
    // The distances and the offset are handed over directly as the output. They need no
    // conversion, since FillVariableList offers them exactly as they are stored.
    resolve(f_distance_Start_TopSlide_Variable, f_distance_Start_TopSlide);
    resolve(f_distance_End_LowerSlide_Variable, f_distance_End_LowerSlide);
    resolve_count(f_NbSlidesOverTopFullBattenVariable, f_NbSlidesOverTopFullBatten,
                  f_NbSlidesOverTopFullBattenMode);
    resolve_count(f_NbSlidesBetweenFullBattensVariable, f_NbSlidesBetweenFullBattens,
                  f_NbSlidesBetweenFullBattensMode);
    resolve_count(f_NbSlidesBelowLowerFullBattenVariable, f_NbSlidesBelowLowerFullBatten,
                  f_NbSlidesBelowLowerFullBattenMode);
    resolve_count(f_TotalNbSlidesVariable, f_TotalNbSlides, f_TotalNbSlidesMode);
    resolve(f_OffSetVariable, f_OffSet);
}

} // namespace tv
