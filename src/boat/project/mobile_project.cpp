/*
 * Implements copying, lookup and sorting for projects made of forms, questions and answers. A
 * project's answers refer to its forms and questions by plain pointer, so copying a project copies
 * the forms first and then binds each copied answer to the new ones by id. The lookups by code all
 * pass through FindReponse, which marks the answer it returns; the text, float and integer
 * variants differ only in how they convert it. Answers left unmarked can then be listed for one
 * form.
 */
#include "boat/project/mobile_project.h"

#include "foundation/numeric.h"
#include "foundation/units.h"
#include "platform/codecs.h"
#include "platform/number_text.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace tv {

namespace {

// Case does not count, and two empty codes are equal.
bool same_code(const std::string& a, const std::string& b) {
    return compare_text_ignore_case(a, b) == 0;
}

// The answer's text as a number before unit scaling; false when it is not a number.
bool answer_number(const t_AppReponse& p_reponse, double& p_value) {
    // Works on a copy, so the stored answer keeps its comma: "12,5" is read as 12.5.
    std::string text = p_reponse.f_value;
    std::replace(text.begin(), text.end(), ',', '.');
    int32_t error = 0;
    p_value = text_to_float_checked(text, 0, error);
    // The value is zeroed on failure because FindReponseAsFloat ignores the returned flag and
    // hands out whatever is left here.
    if (error != 0) {
        p_value = 0;
        return false;
    }
    const std::string unit =
        p_reponse.f_appQuestion ? ascii_lower(p_reponse.f_appQuestion->f_morvelDataUnite) : std::string();
    // With unit mm, "2500" gives 2.5; 180 degrees gives pi; "50" with unit % gives 0.5. With
    // another unit, or with no question bound, the number stays as entered.
    if (unit == "mm")
        p_value /= 1000.0;
    else if (unit == "\xC2\xB0") // the degree sign
        p_value *= std::numbers::pi / 180.0;
    else if (unit == "%")
        p_value /= 100.0;
    // A value no float holds counts as no number: the lookups hand out floats.
    if (!fits_float(p_value)) {
        p_value = 0;
        return false;
    }
    return true;
}

// Milliseconds since 1970 as whole seconds; false when the text is not an integer.
bool date_seconds(const std::string& p_text, int64_t& p_seconds) {
    const std::string text = trim_text(p_text);
    int64_t ms = 0;
    if (!read_plain_integer(text, ms))
        return false;
    // For example 1700 ms becomes 2. Dates are therefore compared in whole seconds, and two that
    // round to the same second tie in SortByDate.
    p_seconds = Round(static_cast<double>(ms) / 1000.0);
    return true;
}

} // namespace

// ---- media ------------------------------------------------------------------------------------

t_AppMedia::t_AppMedia() = default;
t_AppMedia::~t_AppMedia() = default;

// Reset gives an object the values of a new one through TransfererFrom, so that each record
// lists its fields once.
void t_AppMedia::Reset() {
    TransfererFrom(t_AppMedia{});
}

// The memory stream is duplicated, so the two objects never share one. The self test matters:
// without it the reset below would destroy the stream about to be copied.
void t_AppMedia::TransfererFrom(const t_AppMedia& p_source) {
    if (&p_source == this)
        return;
    f_mediaId = p_source.f_mediaId;
    f_mediaName = p_source.f_mediaName;
    f_path = p_source.f_path;
    f_mediaType = p_source.f_mediaType;
    f_thumbnail = p_source.f_thumbnail;
    f_LocalFilename = p_source.f_LocalFilename;
    f_LocalThumbnail = p_source.f_LocalThumbnail;
    // Dropped before the test, so a source without a stream leaves this object without one too.
    f_MediaMemoryStream.reset();
    if (p_source.f_MediaMemoryStream) {
        f_MediaMemoryStream = std::make_unique<TMemoryStream>();
        f_MediaMemoryStream->WriteBytes(p_source.f_MediaMemoryStream->Bytes());
        // Writing leaves the position at the end; rewinding lets the next reader start at the
        // first byte.
        f_MediaMemoryStream->Seek(0, soBeginning);
    }
}

// ---- users ------------------------------------------------------------------------------------

void t_AppUser::Reset() {
    *this = t_AppUser{};
}

void t_AppUser::TransfererFrom(const t_AppUser& p_source) {
    *this = p_source;
}

// ---- questions and forms ----------------------------------------------------------------------

void t_AppQuestion::Reset() {
    TransfererFrom(t_AppQuestion{});
}

// A field added to the class has to be added here as well, or copies would miss it and Reset would
// leave its old value.
void t_AppQuestion::TransfererFrom(const t_AppQuestion& p_source) {
    if (&p_source == this)
        return;
    f_questionId = p_source.f_questionId;
    f_questionName = p_source.f_questionName;
    f_description = p_source.f_description;
    f_listeMedias.TransfererFrom(p_source.f_listeMedias);
    f_questionType = p_source.f_questionType;
    f_morvelData = p_source.f_morvelData;
    f_morvelDataSansUnite = p_source.f_morvelDataSansUnite;
    f_morvelDataUnite = p_source.f_morvelDataUnite;
}

// Scans in list order: with duplicate ids the first question wins, and an unknown id gives null.
t_AppQuestion* t_AppQuestionList::FindQuestionByQuestionId(int32_t p_questionId) const {
    for (const auto& q : f_items)
        if (q->f_questionId == p_questionId)
            return q.get();
    return nullptr;
}

t_AppForm::t_AppForm() = default;

void t_AppForm::Reset() {
    TransfererFrom(t_AppForm{});
}

void t_AppForm::TransfererFrom(const t_AppForm& p_source) {
    if (&p_source == this)
        return;
    f_formId = p_source.f_formId;
    f_sailmakerFormId = p_source.f_sailmakerFormId;
    f_projectFormId = p_source.f_projectFormId;
    f_formName = p_source.f_formName;
    f_description = p_source.f_description;
    f_icon.TransfererFrom(p_source.f_icon);
    f_listeQuestions.TransfererFrom(p_source.f_listeQuestions);
    f_MorvelData = p_source.f_MorvelData;
}

t_AppForm* t_AppFormList::FindFormByFormId(int32_t p_formId) const {
    for (const auto& f : f_items)
        if (f->f_formId == p_formId)
            return f.get();
    return nullptr;
}

// Matches f_projectFormId, a different key from the f_formId used when answers are bound to copied
// forms.
t_AppForm* t_AppFormList::FindFormByProjectFormId(int32_t p_projectFormId) const {
    for (const auto& f : f_items)
        if (f->f_projectFormId == p_projectFormId)
            return f.get();
    return nullptr;
}

// Searches form by form, so when two forms hold the same question id the earlier form's question
// is returned.
t_AppQuestion* t_AppFormList::FindQuestionByQuestionId(int32_t p_questionId) const {
    for (const auto& f : f_items)
        if (t_AppQuestion* q = f->f_listeQuestions.FindQuestionByQuestionId(p_questionId))
            return q;
    return nullptr;
}

// ---- answers ----------------------------------------------------------------------------------

void t_AppReponse::Reset() {
    TransfererFrom(t_AppReponse{});
}

// Has two modes. Without a form list the copy points at the same form and question as the source;
// with one, both are looked up again by id in that list. The source's own pointers are read for
// those ids, so its forms must still exist at this point.
void t_AppReponse::TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_AppFormList) {
    if (&p_source == this)
        return;
    f_reponseId = p_source.f_reponseId;
    f_value = p_source.f_value;
    f_comments = p_source.f_comments;
    f_listeMedias.TransfererFrom(p_source.f_listeMedias);
    f_UsedInMorvel = p_source.f_UsedInMorvel;
    // The copy now depends on the source's forms, which must outlive it.
    if (p_AppFormList == nullptr) {
        f_appForm = p_source.f_appForm;
        f_appQuestion = p_source.f_appQuestion;
        return;
    }
    // A form id absent from the list leaves the answer without a form; its question may still be
    // found below.
    f_appForm = p_source.f_appForm ? p_AppFormList->FindFormByFormId(p_source.f_appForm->f_formId) : nullptr;
    f_appQuestion = nullptr;
    if (p_source.f_appQuestion) {
        const int32_t id = p_source.f_appQuestion->f_questionId;
        // The answer's own form is tried first because a question id may occur in several forms.
        // If forms 1 and 2 both hold question 5, an answer of form 2 gets form 2's question. Only
        // when that fails is the whole list searched.
        if (f_appForm)
            f_appQuestion = f_appForm->f_listeQuestions.FindQuestionByQuestionId(id);
        if (f_appQuestion == nullptr)
            f_appQuestion = p_AppFormList->FindQuestionByQuestionId(id);
    }
}

void t_AppReponseList::TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_AppFormList) {
    CopyItemsFrom(p_source, [p_AppFormList](t_AppReponse& p_copy, const t_AppReponse& p_item) {
        p_copy.TransfererFrom(p_item, p_AppFormList);
    });
}

// Tries p_AppForm first, then p_AppForm2, and reports 0 in p_code when an answer is found, -1
// otherwise. A null p_AppForm searches the answers of every form.
t_AppReponse* t_AppReponseList::FindReponse(const std::string& p_FormMorvelData,
                                            const std::string& p_QuestionMorvelData, int32_t& p_code,
                                            const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) {
    // The first answer of p_form (of any form when null) to that question.
    const auto find_in = [&](const t_AppForm* p_form) -> t_AppReponse* {
        for (const auto& r : f_items) {
            // Answers lacking a form or a question cannot be matched, and the tests below
            // dereference both pointers.
            if (!r->f_appForm || !r->f_appQuestion)
                continue;
            if (p_form && r->f_appForm != p_form)
                continue;
            // An empty form code accepts any form.
            if (!p_FormMorvelData.empty() && !same_code(p_FormMorvelData, r->f_appForm->f_MorvelData))
                continue;
            if (same_code(r->f_appQuestion->f_morvelDataSansUnite, p_QuestionMorvelData))
                return r.get();
        }
        return nullptr;
    };
    t_AppReponse* found = find_in(p_AppForm);
    // The null test is needed because find_in takes null to mean any form, not no form.
    if (!found && p_AppForm2)
        found = find_in(p_AppForm2);
    p_code = found ? 0 : -1;
    // The mark is set by the lookup itself, even if the caller then fails to convert the text, and
    // this is what keeps the answer out of FillListReponsesNotUsedInMorvel.
    if (found)
        found->f_UsedInMorvel = true;
    return found;
}

// An empty result can mean no answer or an empty one; p_code tells them apart.
std::string t_AppReponseList::FindReponseAsText(const std::string& p_FormMorvelData,
                                                const std::string& p_QuestionMorvelData, int32_t& p_code,
                                                const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) {
    const t_AppReponse* r =
        FindReponse(p_FormMorvelData, p_QuestionMorvelData, p_code, p_AppForm, p_AppForm2);
    return r ? r->f_value : std::string();
}

// Gives 0 both for a missing answer and for one that is not a number. p_code is -1 in the first
// case but 0 in the second, since it reports only the lookup.
float t_AppReponseList::FindReponseAsFloat(const std::string& p_FormMorvelData,
                                           const std::string& p_QuestionMorvelData, int32_t& p_code,
                                           const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2) {
    const t_AppReponse* r =
        FindReponse(p_FormMorvelData, p_QuestionMorvelData, p_code, p_AppForm, p_AppForm2);
    double value = 0;
    if (r)
        answer_number(*r, value);
    return static_cast<float>(value);
}

// Leaves p_var untouched when there is no answer or no number in it, so a caller can put its
// default there beforehand.
void t_AppReponseList::FillWithReponseAsFloat(const std::string& p_FormMorvelData,
                                              const std::string& p_QuestionMorvelData, int32_t& p_code,
                                              const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                              float& p_var) {
    const t_AppReponse* r =
        FindReponse(p_FormMorvelData, p_QuestionMorvelData, p_code, p_AppForm, p_AppForm2);
    double value = 0;
    if (r && answer_number(*r, value))
        p_var = static_cast<float>(value);
}

// Units are converted before rounding: "2600" in mm becomes 2.6, then 3. As in the float variant,
// p_var keeps its value on failure.
void t_AppReponseList::FillWithReponseAsInt(const std::string& p_FormMorvelData,
                                            const std::string& p_QuestionMorvelData, int32_t& p_code,
                                            const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                            int32_t& p_var) {
    const t_AppReponse* r =
        FindReponse(p_FormMorvelData, p_QuestionMorvelData, p_code, p_AppForm, p_AppForm2);
    double value = 0;
    if (!r || !answer_number(*r, value))
        return;
    // The value as a Single, as the float lookup gives it, then rounded.
    const int64_t rounded = Round(static_cast<float>(value));
    // Tested in 64 bits before narrowing. The text "2147483647" becomes 2147483648 as a float,
    // which is out of range, so p_var stays as it was.
    if (rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max())
        p_var = static_cast<int32_t>(rounded);
}

// Meaningful only after the lookups have run, since they set the marks. The form is compared by
// pointer, so null here selects answers bound to no form, unlike in FindReponse where it means any
// form.
void t_AppReponseList::FillListReponsesNotUsedInMorvel(TStringList& p_stringListReponsesOrphelines,
                                                       const t_AppForm* p_AppForm) const {
    for (const auto& r : f_items)
        if (r->f_appForm == p_AppForm && r->f_appQuestion && !r->f_UsedInMorvel)
            p_stringListReponsesOrphelines.Add(r->f_appQuestion->f_questionName + ": " + r->f_value);
}

// ---- projects ---------------------------------------------------------------------------------

void t_AppProject::Reset() {
    TransfererFrom(t_AppProject{});
}

void t_AppProject::TransfererFrom(const t_AppProject& p_source) {
    // Copying a project onto itself must stop here, or emptying the answers below would lose them.
    if (&p_source == this)
        return;
    f_projectId = p_source.f_projectId;
    f_projectName = p_source.f_projectName;
    f_boatName = p_source.f_boatName;
    f_boatType = p_source.f_boatType;
    f_creationDate = p_source.f_creationDate;
    f_updatedDate = p_source.f_updatedDate;
    f_MorvelData = p_source.f_MorvelData;
    // The answers point into the forms: they go first.
    f_AppReponseList.vider();
    f_AppFormList.TransfererFrom(p_source.f_AppFormList);
    // Passing this project's own form list binds the copied answers to the forms just copied;
    // without it they would point into the source project.
    f_AppReponseList.TransfererFrom(p_source.f_AppReponseList, &f_AppFormList);
}

// Orders projects by update date, newest first. A blank date counts as the present moment, and a
// text that is not an integer sorts last.
void t_AppProjectList::SortByDate(const Clock& p_clock) {
    // Read once, so that all blank dates get the same key and keep their relative order.
    const auto now = p_clock ? p_clock() : std::chrono::system_clock::now();
    const int64_t now_seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::vector<std::pair<int64_t, std::unique_ptr<t_AppProject>>> keyed;
    for (auto& p : f_items) {
        int64_t seconds = std::numeric_limits<int64_t>::min();
        if (trim_text(p->f_updatedDate).empty())
            seconds = now_seconds;
        else if (!date_seconds(p->f_updatedDate, seconds))
            seconds = std::numeric_limits<int64_t>::min();
        // Moves each project out, leaving null entries in f_items until the last loop puts them
        // back in sorted order.
        keyed.emplace_back(seconds, std::move(p));
    }
    // A stable sort keeps projects with equal seconds in the order they had.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        f_items[i] = std::move(keyed[i].second);
}

} // namespace tv
