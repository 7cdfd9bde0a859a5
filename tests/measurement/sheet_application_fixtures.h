// A library to apply measurement sheets with: the mainsail order form, its resource stream holding
// a mould and a layouts element, and a mainsail sheet of the order form's values.
#pragma once

#include "boat/sail/voile_sk.h"
#include "boat/voile_sk_fixtures.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/measurement_taking.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/stream.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <memory>
#include <string>
#include <vector>

namespace tv::test {

// The sail's design file as the library holds it.
inline std::string sail_design(const t_VoileSk& p_sail) {
    TMemoryStream design;
    p_sail.Ecrire_StreamVoile(design, false, "");
    const std::vector<uint8_t> bytes = design.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The library's elements: the mould "Mould.lmv" and the layouts "Layouts.lmv", whose leech
// hemming follows the variable "REEF".
inline std::vector<uint8_t> mainsail_library_stream() {
    std::unique_ptr<t_VoileSk> layouts = sail_with_plans();
    layouts->GetPlanOfKind(kPlanKindPanels)->Getarbre_zones()->SetVariableLeechHemming("REEF");
    return resource_stream(
        {{"Mould.lmv", sail_design(*sail_with_plans())}, {"Layouts.lmv", sail_design(*layouts)}});
}

// The library's mainsail order form: a model, a reef length and a logo text, each giving a sail
// variable, and a racing reef that counts only for the racing model; the mould rule (when asked)
// and a seams rule loading the layouts.
inline std::unique_ptr<t_SailSpec> mainsail_library_spec(bool p_withMould) {
    auto spec = t_SailSpec::create();
    spec->f_Name = "Mainsail";
    t_SailSpecParam* model = add_param(*spec, "Model", 0);
    model->AddOption("Cruise", "", "", "");
    model->AddOption("Racing", "", "", "");
    t_SailSpecParam* reef = add_param(*spec, "Reef", 1);
    reef->f_VariableName = "REEF";
    reef->f_TypeMesure = TM_LONGUEUR;
    reef->f_Unite = TU_MM;
    t_SailSpecParam* logo = add_param(*spec, "Logo", 1);
    logo->f_VariableName = "LOGO";
    logo->f_TypeMesure = TM_TEXT;
    t_SailSpecParam* racing = add_param(*spec, "Racing reef", 1);
    racing->f_VariableName = "REEF";
    racing->f_TypeMesure = TM_LONGUEUR;
    racing->f_Unite = TU_MM;
    racing->f_Condition = "[Model] = 'Racing'";
    const auto rule = [&](int32_t p_type, const char* p_element) {
        auto made = std::make_unique<t_SailElemLoadingRule>();
        made->f_ElementType = p_type;
        made->f_ElementNames.Add(p_element);
        spec->f_LoadingRules.Add(std::move(made));
    };
    if (p_withMould)
        rule(-4, "Mould.lmv");
    rule(1, "Layouts.lmv");
    return spec;
}

// A mainsail sheet of the order form's values: the cruising model, a reef of 1500 mm and a logo.
inline std::unique_ptr<t_PriseCotesOD> mainsail_order_sheet(const std::string& p_identifier) {
    std::unique_ptr<t_PriseCotesOD> sheet = CreateMeasurementSheet(kSailTypeMainsail);
    auto& mainsail = dynamic_cast<t_GvLmvOD&>(*sheet);
    mainsail.f_identificateur = p_identifier;
    mainsail.f_B_MAXLUFF = 10;
    mainsail.f_B_MAXFOOT = 3.2f;
    mainsail.f_B_HEAD = 0.2f;
    for (const char* value : {"Cruise", "1500", "Tarvano", "9000"})
        mainsail.AddSailSpecValue(value);
    return sheet;
}

} // namespace tv::test
