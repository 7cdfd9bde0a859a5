// Sheets for the measurement tests: a small kind of the base's own, stored sheets and mobile
// measurement projects built in code.
#pragma once

#include "boat/project/mobile_project.h"
#include "measurement/boat_sheet.h"
#include "measurement/prise_cotes.h"
#include "platform/stream.h"

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tv::test {

// A mainsail kind with one measurement "X" and the order-form values.
class t_TestKindSheet : public t_PriseCotesOD {
public:
    // Set in the constructor, so a sheet made by create() already reports Mainsail.
    t_TestKindSheet() { f_typeVoile = "Mainsail"; }
    std::string GetClassName() const override { return "t_TestKindSheet"; }
    Kind GetKind() const override { return Kind::Other; }
    std::unique_ptr<t_PriseCotesOD> create() const override { return std::make_unique<t_TestKindSheet>(); }
    // Reads the children of p_Node as name and data pairs: X goes to f_X, and every other name is
    // handed to LoadSailSpecValue. Nothing is reset first, so f_X keeps its value when p_Node has
    // no X child.
    void LoadFromNodeXML(const pugi::xml_node& p_Node) override {
        for (const pugi::xml_node& info : p_Node.children()) {
            const std::string name = info.attribute("name").value();
            if (name == "X")
                f_X = info.attribute("data").as_float();
            else
                LoadSailSpecValue(name, info.attribute("data").value());
        }
    }
    void SaveToNodeXML(pugi::xml_node& p_Node) const override {
        // Emptied first, so that saving twice into one node does not leave every entry there
        // twice.
        while (p_Node.first_child())
            p_Node.remove_child(p_Node.first_child());
        AddInfoNodeXML(p_Node, "X").append_attribute("data") = f_X;
        SaveSailSpecValuesToNodeXML(p_Node);
    }
    std::string StrTypePC() const override { return "Test"; }
    void SaveToDES(const std::string&, TStringList&) const override {}
    void SaveInfoComplementaires(TStringList&) const override {}
    bool getIsBoatMeasurement() const override { return false; }
    t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return DefaultSailEdgesMeasurements; }
    // Resets X alone; raz() here does not touch the order-form values or the sail type.
    void raz() override { f_X = 0; }
    // The base copies its own part from any kind of sheet. X follows only when the source is of
    // this kind; otherwise the cast gives null and f_X stays as it is.
    void TransfererFrom(const t_PriseCotesOD& p_source) override {
        t_PriseCotesOD::TransfererFrom(p_source);
        if (const auto* source = dynamic_cast<const t_TestKindSheet*>(&p_source))
            f_X = source->f_X;
    }
    // X plays no part in validity: a sheet with X at 0 passes if its order-form values do.
    bool IsValid(std::string& p_errors) const override { return SailSpecValuesValid(p_errors); }

    float f_X = 0;
};

inline std::vector<uint8_t> stored_sheet(const IMeasurementSheet& p_sheet) {
    TMemoryStream out;
    p_sheet.SaveToStream(out);
    return out.Bytes();
}

// The stored form of an XML text as another program may write it: an Int64 count and the text.
inline std::vector<uint8_t> stored_text(const std::string& p_text) {
    TMemoryStream out;
    // The count is in bytes, so a text with characters beyond ASCII counts more than its letters.
    out.WriteInt64(static_cast<int64_t>(p_text.size()));
    out.WriteBuffer(p_text.data(), static_cast<int64_t>(p_text.size()));
    return out.Bytes();
}

template <class Sheet> void load_sheet(Sheet& p_sheet, const std::vector<uint8_t>& p_bytes) {
    TMemoryStream in;
    in.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // Writing leaves the position at the end; without the step back the sheet would find nothing
    // to read.
    in.SetPosition(0);
    p_sheet.LoadFromStream(in);
}

// A mobile project whose forms hold the answers given as (form code, question code with unit,
// answer text).
struct MobileAnswer {
    std::string form;
    std::string question;
    std::string value;
};

// Answers with the same form code share one form, while each answer gets a question of its own,
// even when the question code repeats. Two answers for form A and one for form B give two forms,
// three questions and three answers.
inline std::unique_ptr<t_AppProject> mobile_project(const std::vector<MobileAnswer>& p_answers) {
    auto project = std::make_unique<t_AppProject>();
    project->f_boatName = "Nausicaa";
    project->f_boatType = "First 31";
    for (const MobileAnswer& answer : p_answers) {
        t_AppForm* form = nullptr;
        // At most one form can match, since a form is made only when its code is not in the list
        // yet.
        for (int32_t i = 0; i < project->f_AppFormList.GetCount(); ++i)
            if (project->f_AppFormList.GetForm(i)->f_MorvelData == answer.form)
                form = project->f_AppFormList.GetForm(i);
        if (!form) {
            auto made = std::make_unique<t_AppForm>();
            made->f_MorvelData = answer.form;
            // Taken before the move below leaves made empty; the question and the answer still
            // need the form.
            form = made.get();
            project->f_AppFormList.ajouterForm(std::move(made));
        }
        auto question = std::make_unique<t_AppQuestion>();
        const size_t unit = answer.question.find('|');
        question->f_morvelData = answer.question;
        question->f_morvelDataSansUnite = answer.question.substr(0, unit);
        // For "AREA|m2" the name is AREA and the unit m2. Without a bar the unit must be set empty
        // explicitly: npos + 1 wraps to 0, and substr(0) would give the whole code as its unit.
        question->f_morvelDataUnite =
            unit == std::string::npos ? std::string() : answer.question.substr(unit + 1);
        t_AppQuestion* asked = question.get();
        form->f_listeQuestions.ajouterQuestion(std::move(question));
        auto reponse = std::make_unique<t_AppReponse>();
        reponse->f_value = answer.value;
        // The answer refers to its form and question by plain pointers, so it is usable only while
        // the project that holds them lives.
        reponse->f_appForm = form;
        reponse->f_appQuestion = asked;
        project->f_AppReponseList.ajouterReponse(std::move(reponse));
    }
    return project;
}

} // namespace tv::test
