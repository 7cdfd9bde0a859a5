// The answers a mobile measurement project gives to the questions of one form, as the sheets
// import them.
#pragma once

#include "boat/project/mobile_project.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tv {

// Looked up among the answers of the first form given (all answers when none), then among those
// of the second.
class AppFormAnswers {
public:
    AppFormAnswers(t_AppProject& p_project, std::string p_form, const t_AppForm* p_AppForm,
                   const t_AppForm* p_AppForm2)
        : f_answers(p_project.f_AppReponseList), f_form(std::move(p_form)), f_AppForm(p_AppForm),
          f_AppForm2(p_AppForm2) {}

    // The answer's text; empty when there is none.
    std::string Text(const char* p_question) {
        int32_t code = 0;
        return f_answers.FindReponseAsText(f_form, p_question, code, f_AppForm, f_AppForm2);
    }
    // The answer's number into pv_value when it is one (a mistyped answer leaves the value); true
    // when the question was answered.
    bool Number(const char* p_question, float& pv_value) {
        int32_t code = 0;
        f_answers.FillWithReponseAsFloat(f_form, p_question, code, f_AppForm, f_AppForm2, pv_value);
        return code == 0;
    }

private:
    t_AppReponseList& f_answers;
    std::string f_form;
    const t_AppForm* f_AppForm;
    const t_AppForm* f_AppForm2;
};

} // namespace tv
