// What the measurement-rule windows of the view read from the measurement-rule engine and ask of
// it. The engine implements IGaugeDisplay; these records sit apart from it, so that the view, a
// lower subsystem, reads them without the engine, which it reaches only through a getter that the
// application shell sets.
//
// The marked curves of an engine start with the eight outline curves of the sail, in this order:
// "[Luff]", "[Leech]", "[LeechMould]", "[LeechFinal]", "[Foot]", "[FootMould]", "[FootFinal]",
// "[Head]".
#pragma once

#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "foundation/units.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_plan_de_coupe;
class t_VoileSk;

// A named curve of the engine, or a value-only rule when it has no polyline. A copy shares the
// polyline and the associated-point list with the record it was read from.
struct t_markageCourbe {
    std::shared_ptr<t_polygone_3d> Polygone;
    // The value of a formula or an angle, in the internal unit of its measure type.
    float FormulaValue = 0.0f;
    // The result of a formula that gives text instead of a number.
    std::string FormulaValueText;
    std::string FormulaUnit;
    t_TypeMesure FormulaTypeMesure = TM_SANSUNITE;
    std::string Nom;
    std::string NomPointDep;
    std::string NomPointArr;
    // The names of the points that lie on the curve.
    std::shared_ptr<TStringList> NomsPointsAssocies;
    // The curve this one is a piece of; empty for a whole curve.
    std::string NomCourbeParent;
    bool Dessiner = false;
    bool AfficherNomCourbe = false;
    // Red in the low byte.
    int32_t Color = 0;
    // The formula text for formulas.
    std::string Comment;
    // Why the computation is doubtful; empty when it is not.
    std::string Warning;
    bool IsCourbeSurMoule = false;
};

// A named point of the engine, in the coordinates of the sail's skeleton and surfaces.
struct t_markagePoint {
    t_vect3 Position{0.0f, 0.0f, 0.0f};
    std::string Nom;
    bool Dessiner = false;
    int32_t Color = 0;
};

// The full value of a rule as the engine computes it.
struct t_valeurGauge {
    // A text the rule gives in place of a number; empty for a number.
    std::string valueText;
    // The rule's comment; "-" asks for the name alone in lists.
    std::string comment;
    std::string warning;
    // The unit symbol that the rule's formula names; empty: the display unit's.
    std::string formulaUnit;
    t_TypeMesure typeMesure = TM_UNDEFINED;
    // In the internal unit of the measure type.
    double value = 0;
};

// The outline curves that the views always draw: "[Luff]", "[Leech]", "[Foot]" and "[Head]".
inline constexpr int32_t kGaugeOutlineCurves[] = {0, 1, 4, 7};

class IGaugeDisplay {
public:
    virtual ~IGaugeDisplay() = default;

    // The marked curve or point at the index; nil outside the list.
    virtual const t_markageCourbe* GetmarkageCourbe(int32_t p_indice) const = 0;
    virtual const t_markagePoint* GetmarkagePoint(int32_t p_indice) const = 0;
    // The indices of the curves and points selected for display.
    virtual const t_liste_indice& GetindicesCourbesSelectionnes() const = 0;
    virtual const t_liste_indice& GetindicesPointsSelectionnes() const = 0;
    // The names of the rules offered to the user, in display order (f_nomsPolygoneUsedForGauge).
    virtual const TStringList& GetnomsPolygoneUsedForGauge() const = 0;
    // The names of the points the rules use (f_nomsPointsUsedForGauge).
    virtual const TStringList& GetnomsPointsUsedForGauge() const = 0;
    // The temporary reference cutting plan of the bound sail; nil when there is none.
    virtual t_plan_de_coupe* GetplanDeCoupeTempRef() const = 0;
    // The path of the loaded measurement-rules file (f_filePathGauge).
    virtual std::string GetfilePathGauge() const = 0;
    // Selects for display the rules at those indices of the rule names (with the actions they
    // depend on when p_avecSousActions), which fills the selected curve and point indices.
    virtual void setListIndexJaugeSelectedForView(const t_liste_indice& p_indices,
                                                  bool p_avecSousActions) = 0;
    // Binds the engine to the sail (nil: none), on which its rules are then computed.
    virtual void updateWithVoileSk(t_VoileSk* p_voileSk) = 0;
    // The position of the named point in the coordinates of the sail's skeleton; false when the
    // engine does not know the name.
    virtual bool RetournePoint(const std::string& p_nom, t_vect3& pv_point) = 0;
    // The full value of the named rule; false when it cannot be computed.
    virtual bool RetourneValeurGauge(const std::string& p_nom, t_valeurGauge& pv_valeur) = 0;
    // Appends to pv_warning what the rule's bounds say of the value (nothing within them).
    virtual void CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_typeMesure,
                                      std::string& pv_warning, double p_value) = 0;
};

} // namespace tv
