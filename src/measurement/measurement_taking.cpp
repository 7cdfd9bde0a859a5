/*
 * Maps between sail type numbers, sheet classes and menu texts, and starts the fitting of a sail
 * to a sheet. The numbers 0 to 5 are both the switch cases for creating a sheet and the row
 * indexes of kSailTypes, so the two must stay in step. Nothing is kept here between calls.
 */
#include "measurement/measurement_taking.h"

#include "boat/project/viewer_project.h"
#include "measurement/asymmetric_sheet.h"
#include "measurement/boat_sheet.h"
#include "measurement/gaff_sheet.h"
#include "measurement/genoa_sheet.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/sail_measurement_adjuster.h"
#include "measurement/spinnaker_sheets.h"
#include "platform/string_list.h"
#include "settings/tarvano_software.h"

#include <string>

namespace tv {

t_BoatGenOD* FindBoatSheet(const t_TarvanoViewerProject* p_project) {
    if (p_project == nullptr)
        return nullptr;
    // The loop runs on after a match, so with boat sheets at positions 1 and 4 the one at 4 is
    // returned. The project's list keeps the sheet; the caller gets a plain pointer.
    t_BoatGenOD* trouvee = nullptr;
    for (int32_t i = 0; i < p_project->f_sheets.GetCount(); ++i)
        if (auto* bateau = dynamic_cast<t_BoatGenOD*>(p_project->f_sheets.get_PriseCotesOD(i)))
            trouvee = bateau;
    return trouvee;
}

// Tests the dynamic type, so a class derived from a listed kind counts as that kind and the order
// of the tests decides if several match. A null sheet fails each cast and reaches the -1.
int32_t GetSheetSailType(const IMeasurementSheet* p_sheet) {
    if (dynamic_cast<const t_BoatGenOD*>(p_sheet) != nullptr)
        return kSailTypeBoat;
    if (dynamic_cast<const t_GaffGenOD*>(p_sheet) != nullptr)
        return kSailTypeGaff;
    if (dynamic_cast<const t_SpiLmvOD*>(p_sheet) != nullptr)
        return kSailTypeSpinnaker;
    if (dynamic_cast<const t_AsyLmvOD*>(p_sheet) != nullptr)
        return kSailTypeAsymmetric;
    if (dynamic_cast<const t_GeLmvOD*>(p_sheet) != nullptr)
        return kSailTypeGenoa;
    if (dynamic_cast<const t_GvLmvOD*>(p_sheet) != nullptr)
        return kSailTypeMainsail;
    return -1;
}

std::unique_ptr<t_PriseCotesOD> CreateMeasurementSheet(int32_t p_sailType) {
    switch (p_sailType) {
    case kSailTypeMainsail:
        return std::make_unique<t_GvLmvOD>();
    case kSailTypeGenoa: {
        auto genoa = std::make_unique<t_GeLmvOD>();
        const int32_t tackRef = tarvano_software().GetSettings().f_config.MorvelDefaultValues.GenoaTackRef;
        // A negative setting means no preference: the new sheet then keeps the mode its
        // constructor gave it.
        if (tackRef >= 0)
            genoa->f_B_TACKREFMODE = tackRef;
        return genoa;
    }
    case kSailTypeAsymmetric:
        return std::make_unique<t_AsyLmvOD>();
    case kSailTypeSpinnaker:
        return std::make_unique<t_SpiLmvOD>();
    case kSailTypeGaff:
        return std::make_unique<t_GaffGenOD>();
    case kSailTypeBoat:
        return std::make_unique<t_BoatGenOD>();
    default:
        return nullptr;
    }
}

void FillSailTypeLists(TStringList* p_shortNames, TStringList* p_captions, t_liste_Boolean* p_enabledFlags) {
    // Stops before kSailTypeBoat (5), whose menu texts are empty. Entry i of each filled list
    // stands for sail type i only if that list was empty on entry, because entries are appended.
    for (int32_t type = 0; type < kSailTypeMenuCount; ++type) {
        const t_SailTypeInfo& info = kSailTypes[static_cast<size_t>(type)];
        if (p_shortNames != nullptr)
            p_shortNames->Add(std::string(info.shortName));
        if (p_captions != nullptr)
            p_captions->Add(std::string(info.caption));
        if (p_enabledFlags != nullptr)
            p_enabledFlags->ajouter(true);
    }
}

void AdjustSailToMeasurements(t_bateau& p_boat, t_elt_listeVoiles& p_sailEntry, t_PriseCotesOD& p_sheet,
                              bool p_reloadLayouts, SailGeometryAdjuster* p_adjustmentForm) {
    // A fresh adjuster for each call, so one run leaves no adjuster state to the next.
    t_CotesVoilesAjusteur adjuster;
    adjuster.AjusteCotesVoiles(p_boat, p_sailEntry, p_reloadLayouts, p_adjustmentForm, p_sheet);
}

} // namespace tv
