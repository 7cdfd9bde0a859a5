// Measurement-rule texts and adjustment configurations: read, evaluated without a sail (the
// formulas run on the script engine), and the configuration written and read back the same.
#include "fuzz_support.h"

#include "measurement/gauge_parameters.h"
#include "measurement/mrules_ajustement.h"
#include "platform/exceptions.h"

#include <cstdlib>

namespace {

tv::fuzz::Bytes seed() {
    tv::TStringList lines;
    for (const char* line : {"Rules", "v1", "3", "#A", "5{[Luff]*2}{Double<m<LENGTH<1<2}", "#A",
                             "0{Tack<Clew}{[TC]}", "#A", "5{IfCond('[Double] > 1', 1, 0)}{Check}", "#Rules",
                             "Double<[TC]<Check", "#Points", "Tack\\<1<Clew"})
        lines.Add(line);
    tv::t_MRulesAjustementList config;
    config.f_nom = "Default";
    auto adjustment = std::make_unique<tv::t_MRulesAjustement>();
    adjustment->f_targetParam = "Double";
    adjustment->f_targetValue = 1.25f;
    adjustment->f_param1 = "[Leech]";
    adjustment->f_param2 = "Front";
    config.ajouter(std::move(adjustment));
    config.SaveToStringList(lines);
    for (const char* line : {"#Alerts", "1", "Double", "1.5", "[TC]"})
        lines.Add(line);
    return tv::fuzz::bytes_of(lines.SaveToBytes());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {seed()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TStringList lines;
    lines.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // The engine never raises, whatever the text.
    tv::t_gaugeParameters gauge(nullptr);
    gauge.LoadGaugeFromStringList(lines);
    gauge.loadActionList();
    for (int i = 0; i < gauge.nomsPolygoneUsedForGauge().GetCount(); ++i) {
        const std::string& name = gauge.nomsPolygoneUsedForGauge()[i];
        tv::t_gaugeValue value;
        gauge.RetourneValeurGauge(nullptr, name, value);
        gauge.CheckIfMRuleInBounds(name, value.typeMesure, value.value, value.warning);
        gauge.GetActionsListeCopyForAMRU(name);
    }

    // A configuration read from the start writes lines that read back into the same adjustments
    // (a target value may move by its last float bit, so its line is not compared).
    tv::t_MRulesAjustementList config;
    int32_t position = 0;
    try {
        config.LoadFromStringList(lines, position);
    } catch (const tv::EConvertError&) {
        return 0;
    }
    tv::TStringList written;
    config.SaveToStringList(written);
    tv::t_MRulesAjustementList again;
    position = 0;
    again.LoadFromStringList(written, position);
    if (again.GetCount() != config.GetCount() || again.f_nom != config.f_nom ||
        again.f_NbLoops != config.f_NbLoops)
        std::abort();
    for (int32_t i = 0; i < config.GetCount(); ++i) {
        const tv::t_MRulesAjustement& a = *config.get_element(i);
        const tv::t_MRulesAjustement& b = *again.get_element(i);
        if (a.f_mode != b.f_mode || a.f_targetParam != b.f_targetParam || a.f_param1 != b.f_param1 ||
            a.f_param2 != b.f_param2 || a.f_symetricalModification != b.f_symetricalModification)
            std::abort();
    }
    return 0;
}
