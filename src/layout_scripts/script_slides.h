// The slide rule of one edge of a zone: how many slides (the fittings that run in the mast or
// boom track) are placed along the edge and where. The zone owns one for each of its four edges,
// reads and writes them inside its own record, and places the slides from these fields. Every
// number of the rule can be linked to a formula variable through its reference text.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;
class TStringList;
struct t_VariableTables;

class T_ScriptSlides {
public:
    // The defaults of Vider.
    T_ScriptSlides() { Vider(); }

    // Both distances 0.1 given as lengths; everything else 0, empty or false.
    void Vider();
    // In distributed mode, a total below 1; otherwise no section count above 0.
    bool IsEmpty() const;

    // One rule, as written at the stamp; a rule of a stamp of 21062006 or earlier has no bytes
    // and reads as the defaults. A stream that ends inside the rule raises EReadError.
    static std::unique_ptr<T_ScriptSlides> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // The linked numbers, each under the owner label followed by the field's suffix, with the
    // measure its parameter or mode gives it: a spacing in thousandths is offered as a length.
    void FillVariableList(const t_VariableTables& p_tables, const std::string& p_reference) const;
    void RenameVariable(const std::string& p_oldName, const std::string& p_newName);
    // Distances and offset take the values as they are; counts the nearest integer (halves to
    // even), after ×1000 for a spacing.
    void UpdateVariables(const TStringList& p_variableList, const t_liste_reels& p_variableValues,
                         const TStringList& p_variableValuesText, const t_liste_Boolean& p_variableNeedRecalc,
                         bool& p_needRecalc, const TStringList* p_listeVarsUnChecked);

    // 0 a length, 1 a fraction of the edge, other values a slide at the very start of the edge.
    float f_distance_Start_TopSlide = 0.1f;
    int32_t f_paramDistance_Start_TopSlide = 0;
    // The same at the end of the edge, for the lowest slide.
    float f_distance_End_LowerSlide = 0.1f;
    int32_t f_paramDistance_End_LowerSlide = 0;
    // 0: counts per batten section; any other value: one total distributed along the edge.
    int32_t f_mode_Repartition = 0;
    // Per count: 0 a number of slides, 1 a spacing in thousandths of the length unit.
    int32_t f_NbSlidesOverTopFullBattenMode = 0;
    int32_t f_NbSlidesBetweenFullBattensMode = 0;
    int32_t f_NbSlidesBelowLowerFullBattenMode = 0;
    int32_t f_NbSlidesOverTopFullBatten = 0;
    int32_t f_NbSlidesBetweenFullBattens = 0;
    int32_t f_NbSlidesBelowLowerFullBatten = 0;
    int32_t f_TotalNbSlides = 0;
    int32_t f_TotalNbSlidesMode = 0;
    // 0 a length, any other value a relative offset.
    float f_OffSet = 0.0f;
    int32_t f_OffSetMode = 0;
    // The slides leave the zone contour as it is.
    bool f_SansModifContour = false;
    std::string f_distance_Start_TopSlide_Variable;
    std::string f_distance_End_LowerSlide_Variable;
    std::string f_NbSlidesOverTopFullBattenVariable;
    std::string f_NbSlidesBetweenFullBattensVariable;
    std::string f_NbSlidesBelowLowerFullBattenVariable;
    std::string f_TotalNbSlidesVariable;
    std::string f_OffSetVariable;
};

} // namespace tv
