// A project of the mobile measurement application turned into measurement sheets: a boat sheet
// from its form coded "boat" and one sail sheet per form coded "mainsail", "genoa", "asy" or
// "spi", filled from the answers, each sheet told the answers no sheet took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class ISailSpecList;
class t_AppForm;
class t_AppProject;
class t_ListeSailSpecParam;
class t_PriseCotesOD;
class t_TarvanoViewerProject;
class TStringList;

// Lower case, without blanks around.
std::string NormaliseText(const std::string& p_text);

// With p_reset the values become one empty value per parameter; then each parameter whose name
// is the data code of a question answered in p_AppForm (else in p_AppForm2) takes the answer's
// text, trimmed. The answers found count as used.
void FillSpecValuesFromAppAnswers(const t_ListeSailSpecParam& p_params, TStringList& p_values, bool p_reset,
                                  const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                  t_AppProject& p_AppProject);

// The sail type of a form's data code among the mobile application's sail forms ("mainsail",
// "genoa", "asy", "spi", compared after NormaliseText); -1 for any other code.
int32_t MobileFormSailType(const std::string& p_formMorvelData);

struct MobileSheetsResult {
    // The sail sheets made, in form order, with their sail types.
    struct SailSheet {
        int32_t sailType = -1;
        t_PriseCotesOD* sheet = nullptr;
    };
    std::vector<SailSheet> sailSheets;
    t_PriseCotesOD* boatSheet = nullptr;
};

// Adds to the project (without sails) the boat sheet and a sheet per sail form of the mobile
// project, each initialised on p_specs (none: no order form), filled from the answers, and told
// the answers of its form that no sheet used as complementary information.
MobileSheetsResult BuildSheetsFromMobileProject(t_TarvanoViewerProject& p_project,
                                                const ISailSpecList* p_specs, t_AppProject& p_AppProject,
                                                const std::string& p_agentName);

} // namespace tv
