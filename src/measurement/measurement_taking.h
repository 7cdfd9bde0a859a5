// The measurement-taking routines that do not need the forms: the sail types with their sheet
// kinds and names, the boat sheet of a project, the type of a sheet and a new sheet of a type.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tv {

class IMeasurementSheet;
class t_bateau;
class t_elt_listeVoiles;
class t_BoatGenOD;
class t_PriseCotesOD;
class t_TarvanoViewerProject;
class SailGeometryAdjuster;
class TStringList;
class t_liste_Boolean;

// One sail type: the class of its sheet and of its entry form, the form's caption, and the
// short name (also the prefix of a new sail's identifier) and caption of the "New sail" menu.
struct t_SailTypeInfo {
    std::string_view sheetClass;
    std::string_view formClass;
    std::string_view formCaption;
    std::string_view shortName;
    std::string_view caption;
};

inline constexpr int32_t kSailTypeMainsail = 0;
inline constexpr int32_t kSailTypeGenoa = 1;
inline constexpr int32_t kSailTypeAsymmetric = 2;
inline constexpr int32_t kSailTypeSpinnaker = 3;
inline constexpr int32_t kSailTypeGaff = 4;
inline constexpr int32_t kSailTypeBoat = 5;
// The sail types of the "New sail" menu are 0 .. kSailTypeMenuCount - 1.
inline constexpr int32_t kSailTypeMenuCount = 5;

inline constexpr std::array<t_SailTypeInfo, 6> kSailTypes{{
    {"t_GvLmvOD", "TFormGeometryGvLmv", "Mainsail information", "Mainsail", "Mainsail"},
    {"t_GeLmvOD", "TFormGeometryGeLmv", "Genoa geometry", "Genoa", "Genoa"},
    {"t_AsyLmvOD", "TFormGeometryAsyLmv", "Asy measurement", "Asy", "Asy / Gennaker / Code"},
    {"t_SpiLmvOD", "TFormGeometrySpiLmv", "Spi measurement", "Spi", "Symmetrical spinaker"},
    {"t_GaffGenOD", "TFormGeometryGaffLmv", "Gaff sails measurement", "Gaff sails", "Gaff sail"},
    {"t_BoatGenOD", "TFormGeometryBoatLmv", "Information and measurements", "", ""},
}};

// The last boat sheet of the project's sheets; nil without project or boat sheet.
t_BoatGenOD* FindBoatSheet(const t_TarvanoViewerProject* p_project);
// The sail type of a sheet by its kind (boat 5, gaff 4, spinnaker 3, asymmetric 2, genoa 1,
// mainsail 0); -1 for nil and any other sheet.
int32_t GetSheetSailType(const IMeasurementSheet* p_sheet);
// A new empty sheet of the type; nil outside 0 .. 5. A genoa sheet takes its tack reference mode
// from the setting "MorvelDefaultValues.GenoaTackRef" when that is 0 or more.
std::unique_ptr<t_PriseCotesOD> CreateMeasurementSheet(int32_t p_sailType);
// Appends the short names and captions of the menu's sail types in type order, and true for
// each to the flags when they are given; any list may be nil.
void FillSailTypeLists(TStringList* p_shortNames, TStringList* p_captions, t_liste_Boolean* p_enabledFlags);
// Fits the sail of p_sailEntry, one of the boat's sails, to p_sheet (rig lines placed and the sail
// fitted on them, or its outline adjusted to the sheet's edges by the adjustment run, whose
// engine measures the sail); with p_reloadLayouts its layouts are rebuilt on the new shape.
void AdjustSailToMeasurements(t_bateau& p_boat, t_elt_listeVoiles& p_sailEntry, t_PriseCotesOD& p_sheet,
                              bool p_reloadLayouts, SailGeometryAdjuster* p_adjustmentForm);

} // namespace tv
