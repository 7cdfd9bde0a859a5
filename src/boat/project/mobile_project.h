// Projects of the companion mobile application, held in memory: forms of questions, the answers
// given to them, and the pictures and files attached. The measurement sheets read answers from
// them by the data codes that tie a form and a question to a measurement.
#pragma once

#include "foundation/listes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TMemoryStream;
class TStringList;

class t_AppMedia {
public:
    t_AppMedia();
    ~t_AppMedia();
    void Reset();
    // Copies the texts and, when the source has one, a full copy of the content.
    void TransfererFrom(const t_AppMedia& p_source);

    int32_t f_mediaId = -1;
    std::string f_mediaName;
    std::string f_path;
    std::string f_mediaType;
    std::string f_thumbnail;
    // The downloaded content; null until downloaded.
    std::unique_ptr<TMemoryStream> f_MediaMemoryStream;
    std::string f_LocalFilename;
    std::string f_LocalThumbnail;
};

class t_AppMediaList : protected TOwnedList<t_AppMedia, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppMedia, OutOfRange::Ignore>::GetCount;
    t_AppMedia* GetMedia(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterMedia(std::unique_ptr<t_AppMedia> p_media) { return Add(std::move(p_media)); }
    void supprimerMedia(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    void TransfererFrom(const t_AppMediaList& p_source) { CopyItemsFrom(p_source); }
};

class t_AppUser {
public:
    void Reset();
    void TransfererFrom(const t_AppUser& p_source);

    int32_t f_UserId = -1;
    std::string f_firstName;
    std::string f_LastName;
    std::string f_role;
    std::string f_lastProjectDate;
    int32_t f_nbProjects = 0;
};

class t_AppUserList : protected TOwnedList<t_AppUser, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppUser, OutOfRange::Ignore>::GetCount;
    t_AppUser* GetUser(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterUser(std::unique_ptr<t_AppUser> p_user) { return Add(std::move(p_user)); }
    void supprimerUser(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
};

class t_AppQuestion {
public:
    void Reset();
    void TransfererFrom(const t_AppQuestion& p_source);

    int32_t f_questionId = -1;
    std::string f_questionName;
    std::string f_description;
    t_AppMediaList f_listeMedias;
    std::string f_questionType;
    // The data code with its unit, the code alone, and the unit ("mm", "°", "%" ...).
    std::string f_morvelData;
    std::string f_morvelDataSansUnite;
    std::string f_morvelDataUnite;
};

class t_AppQuestionList : protected TOwnedList<t_AppQuestion, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppQuestion, OutOfRange::Ignore>::GetCount;
    t_AppQuestion* GetQuestion(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterQuestion(std::unique_ptr<t_AppQuestion> p_question) { return Add(std::move(p_question)); }
    void supprimerQuestion(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    void TransfererFrom(const t_AppQuestionList& p_source) { CopyItemsFrom(p_source); }
    t_AppQuestion* FindQuestionByQuestionId(int32_t p_questionId) const;
};

class t_AppForm {
public:
    t_AppForm();
    void Reset();
    void TransfererFrom(const t_AppForm& p_source);

    int32_t f_formId = -1;
    int32_t f_sailmakerFormId = -1;
    int32_t f_projectFormId = -1;
    std::string f_formName;
    std::string f_description;
    t_AppMedia f_icon;
    t_AppQuestionList f_listeQuestions;
    std::string f_MorvelData;
};

class t_AppFormList : protected TOwnedList<t_AppForm, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppForm, OutOfRange::Ignore>::GetCount;
    t_AppForm* GetForm(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterForm(std::unique_ptr<t_AppForm> p_form) { return Add(std::move(p_form)); }
    void supprimerForm(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    void TransfererFrom(const t_AppFormList& p_source) { CopyItemsFrom(p_source); }
    t_AppForm* FindFormByFormId(int32_t p_formId) const;
    t_AppForm* FindFormByProjectFormId(int32_t p_projectFormId) const;
    // Searches the forms in order.
    t_AppQuestion* FindQuestionByQuestionId(int32_t p_questionId) const;
};

class t_AppReponse {
public:
    void Reset();
    // With a form list, the copy answers the form of that list with the source form's id and
    // the question of that form with the source question's id (else the question with that id
    // anywhere in the list); without one, the source's own form and question.
    void TransfererFrom(const t_AppReponse& p_source, const t_AppFormList* p_AppFormList = nullptr);

    int32_t f_reponseId = -1;
    std::string f_value;
    std::string f_comments;
    t_AppMediaList f_listeMedias;
    // Not owned: they belong to the project's form list.
    t_AppForm* f_appForm = nullptr;
    t_AppQuestion* f_appQuestion = nullptr;
    // The answer has been taken over into a measurement sheet.
    bool f_UsedInMorvel = false;
};

class t_AppReponseList : protected TOwnedList<t_AppReponse, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppReponse, OutOfRange::Ignore>::GetCount;
    t_AppReponse* GetReponse(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterReponse(std::unique_ptr<t_AppReponse> p_reponse) { return Add(std::move(p_reponse)); }
    void supprimerReponse(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    // Copies of the source answers, re-linked to p_AppFormList when given.
    void TransfererFrom(const t_AppReponseList& p_source, const t_AppFormList* p_AppFormList = nullptr);

    // The answer to the question whose code (without unit) is p_QuestionMorvelData, in a form
    // with the code p_FormMorvelData (any form when empty), restricted to p_AppForm when given,
    // then looked for in p_AppForm2 alone. Codes compare ignoring case. A found answer is marked
    // used; p_code is 0 when found, -1 otherwise.
    t_AppReponse* FindReponse(const std::string& p_FormMorvelData, const std::string& p_QuestionMorvelData,
                              int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2);
    // The answer's text; empty when not found.
    std::string FindReponseAsText(const std::string& p_FormMorvelData,
                                  const std::string& p_QuestionMorvelData, int32_t& p_code,
                                  const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2);
    // The answer as a number in internal units ("mm" to metres, "°" to radians, "%" to a
    // fraction); a comma reads as the decimal point. 0 when not found, and also for a text that
    // is not a number (the answer still counts as found and used).
    float FindReponseAsFloat(const std::string& p_FormMorvelData, const std::string& p_QuestionMorvelData,
                             int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2);
    // p_var := the answer's number when an answer is found and its text is a number; otherwise
    // p_var keeps its value, so that a mistyped answer never zeroes a measurement.
    void FillWithReponseAsFloat(const std::string& p_FormMorvelData, const std::string& p_QuestionMorvelData,
                                int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                                float& p_var);
    // The same rounded to the nearest integer (halves to even); a number beyond the 32-bit range
    // also keeps p_var.
    void FillWithReponseAsInt(const std::string& p_FormMorvelData, const std::string& p_QuestionMorvelData,
                              int32_t& p_code, const t_AppForm* p_AppForm, const t_AppForm* p_AppForm2,
                              int32_t& p_var);
    // Appends "question name: value" for each answer of that form that has a question and has
    // not been used yet, in list order.
    void FillListReponsesNotUsedInMorvel(TStringList& p_stringListReponsesOrphelines,
                                         const t_AppForm* p_AppForm) const;
};

class t_AppProject {
public:
    void Reset();
    // Copies id, texts and forms, then the answers re-linked to the copied forms.
    void TransfererFrom(const t_AppProject& p_source);

    int32_t f_projectId = -1;
    std::string f_projectName;
    std::string f_boatName;
    std::string f_boatType;
    std::string f_creationDate;
    // The last update: the text of a count of milliseconds since 1970-01-01 UTC.
    std::string f_updatedDate;
    std::string f_MorvelData;
    t_AppFormList f_AppFormList;
    t_AppReponseList f_AppReponseList;
};

class t_AppProjectList : protected TOwnedList<t_AppProject, OutOfRange::Ignore> {
public:
    using TOwnedList<t_AppProject, OutOfRange::Ignore>::GetCount;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    t_AppProject* GetProject(int32_t p_index) const { return Items(p_index); }
    int32_t ajouterProject(std::unique_ptr<t_AppProject> p_project) { return Add(std::move(p_project)); }
    void supprimerProject(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    // Most recently updated first, by whole seconds; an empty date counts as now (p_clock, the
    // system clock when not given), a date that is not an integer as the oldest. Projects of the
    // same time keep their order.
    void SortByDate(const Clock& p_clock = {});
};

} // namespace tv
