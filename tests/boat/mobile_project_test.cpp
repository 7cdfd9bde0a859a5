/*
 * Checks the answers of a project made of forms and questions: how an answer is found by codes,
 * forms and units, how it is marked as used, and how a project is copied, reset and sorted by
 * date. Project builds two forms that share the question code LUFF, so that a search has to tell
 * them apart. Its five answers are reached by index, in the order they were added, and point to
 * forms and questions that the project's form list owns. The user and project lists are tested
 * without it.
 */
#include "boat/project/mobile_project.h"

#include "platform/stream.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <numbers>
#include <stdexcept>

namespace tv {
namespace {

// The item a list's getter hands out where the test put one: a null there stops the test
// instead of being read through.
template <class T> T& existing(T* p_item) {
    if (p_item == nullptr)
        throw std::logic_error("no item at that index");
    return *p_item;
}

// The form's list takes the question over; the returned pointer only refers to it, so it is good
// as long as the form keeps the question.
t_AppQuestion* add_question(t_AppForm& form, int32_t id, const std::string& name, const std::string& code,
                            const std::string& unit) {
    auto q = std::make_unique<t_AppQuestion>();
    q->f_questionId = id;
    q->f_questionName = name;
    q->f_morvelDataSansUnite = code;
    q->f_morvelDataUnite = unit;
    t_AppQuestion* raw = q.get();
    form.f_listeQuestions.ajouterQuestion(std::move(q));
    return raw;
}

t_AppReponse* add_answer(t_AppProject& project, t_AppForm* form, t_AppQuestion* question,
                         const std::string& value) {
    auto r = std::make_unique<t_AppReponse>();
    // The id is the count before the answer is added, so here it equals the answer's index: 0, 1,
    // 2 and so on.
    r->f_reponseId = project.f_AppReponseList.GetCount();
    r->f_value = value;
    // These are plain pointers to objects owned elsewhere, which is why copying a project has to
    // relink them.
    r->f_appForm = form;
    r->f_appQuestion = question;
    t_AppReponse* raw = r.get();
    project.f_AppReponseList.ajouterReponse(std::move(r));
    return raw;
}

// Two forms: "MAIN" with a luff length in mm and an angle in degrees, "GENOA" with its own luff.
struct Project {
    t_AppProject project;
    t_AppForm* main = nullptr;
    t_AppForm* genoa = nullptr;

    Project() {
        auto m = std::make_unique<t_AppForm>();
        m->f_formId = 10;
        m->f_MorvelData = "MAIN";
        auto g = std::make_unique<t_AppForm>();
        g->f_formId = 20;
        g->f_MorvelData = "GENOA";
        // The raw pointers are taken before the moves, since m and g are empty afterwards; the
        // forms themselves stay where they are.
        main = m.get();
        genoa = g.get();
        project.f_AppFormList.ajouterForm(std::move(m));
        project.f_AppFormList.ajouterForm(std::move(g));
        t_AppQuestion* luff = add_question(*main, 1, "Luff", "LUFF", "mm");
        t_AppQuestion* angle = add_question(*main, 2, "Angle", "ANGLE", "\xC2\xB0");
        // Same question code as in MAIN, and the unit in capitals: 8000 still converts to 8 m.
        t_AppQuestion* genoa_luff = add_question(*genoa, 3, "Genoa luff", "LUFF", "MM");
        t_AppQuestion* count = add_question(*genoa, 4, "Battens", "COUNT", "");
        // A comma is accepted as decimal mark: 12,5 mm is read as 0.0125 m.
        add_answer(project, main, luff, "12,5");
        add_answer(project, main, angle, "90");
        add_answer(project, genoa, genoa_luff, "8000");
        add_answer(project, genoa, count, "2.5");
        add_answer(project, nullptr, luff, "1"); // no form: never found
    }
    t_AppReponseList& answers() { return project.f_AppReponseList; }
};

TEST(MobileProject, LookupsByCodesFormsAndUnits) {
    Project p;
    // Starts at a value the search does not give here, so the 0 below shows that it was written.
    int32_t code = 5;
    EXPECT_FLOAT_EQ(p.answers().FindReponseAsFloat("main", "luff", code, nullptr, nullptr), 0.0125f);
    EXPECT_EQ(code, 0);
    // Finding an answer marks it as used, even when the caller only reads its value.
    EXPECT_TRUE(existing(p.answers().GetReponse(0)).f_UsedInMorvel);
    // Asking again finds it again.
    EXPECT_FLOAT_EQ(p.answers().FindReponseAsFloat("MAIN", "LUFF", code, nullptr, nullptr), 0.0125f);
    // An angle in degrees comes back in radians: 90 gives pi / 2.
    EXPECT_FLOAT_EQ(p.answers().FindReponseAsFloat("", "ANGLE", code, nullptr, nullptr),
                    static_cast<float>(std::numbers::pi / 2));
    // With no form and no form code the first matching question wins, whatever its form.
    EXPECT_EQ(p.answers().FindReponseAsText("", "LUFF", code, nullptr, nullptr), "12,5");
    // Form and question codes match whatever their case; either a form code or a form pointer
    // narrows LUFF down to the genoa's answer.
    EXPECT_EQ(p.answers().FindReponseAsText("GENOA", "LUFF", code, nullptr, nullptr), "8000");
    EXPECT_EQ(p.answers().FindReponseAsText("", "LUFF", code, p.genoa, nullptr), "8000");
    EXPECT_EQ(p.answers().FindReponseAsText("", "NONE", code, nullptr, nullptr), "");
    // Not found is told by the code alone, since the empty text or the 0.0 returned with it could
    // also be a real answer.
    EXPECT_EQ(code, -1);
    EXPECT_FLOAT_EQ(p.answers().FindReponseAsFloat("", "NONE", code, nullptr, nullptr), 0.0f);
}

TEST(MobileProject, TheSecondPassLooksInTheOtherFormOnly) {
    Project p;
    int32_t code = 0;
    // "COUNT" is not in MAIN: only the second pass, over GENOA, finds it.
    EXPECT_EQ(p.answers().FindReponseAsText("", "COUNT", code, p.main, nullptr), "");
    EXPECT_EQ(code, -1);
    EXPECT_EQ(p.answers().FindReponseAsText("", "COUNT", code, p.main, p.genoa), "2.5");
    EXPECT_EQ(code, 0);
    // The form code still counts in the second pass: COUNT is in GENOA, but the code asks for
    // MAIN, so nothing is found.
    EXPECT_EQ(p.answers().FindReponseAsText("MAIN", "COUNT", code, p.main, p.genoa), "");
}

TEST(MobileProject, FillKeepsTheVariableWhenTheAnswerIsNotANumber) {
    Project p;
    int32_t code = 0;
    // Indices follow the order of adding in Project: 1 is the angle, 3 the batten count.
    existing(p.answers().GetReponse(1)).f_value = "ninety";
    existing(p.answers().GetReponse(3)).f_value = "1e12";
    float angle = 7.0f;
    p.answers().FillWithReponseAsFloat("", "ANGLE", code, nullptr, nullptr, angle);
    EXPECT_EQ(angle, 7.0f);
    // The code tells whether an answer was found, not whether it could be read: ninety gives 0 and
    // is marked used, yet the variable keeps its 7.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(existing(p.answers().GetReponse(1)).f_UsedInMorvel);
    // The Find form has no earlier value to keep, so the same text gives 0 here.
    EXPECT_EQ(p.answers().FindReponseAsFloat("", "ANGLE", code, nullptr, nullptr), 0.0f);
    int32_t count = 3;
    p.answers().FillWithReponseAsInt("", "COUNT", code, nullptr, nullptr, count);
    EXPECT_EQ(count, 3); // beyond 32 bits
    existing(p.answers().GetReponse(3)).f_value = "2.5";
    p.answers().FillWithReponseAsInt("", "COUNT", code, nullptr, nullptr, count);
    // 2.5 becomes 2; rounding halves up would give 3.
    EXPECT_EQ(count, 2);
    float luff = 0;
    p.answers().FillWithReponseAsFloat("", "LUFF", code, p.genoa, nullptr, luff);
    EXPECT_FLOAT_EQ(luff, 8.0f);
    p.answers().FillWithReponseAsFloat("", "MISSING", code, nullptr, nullptr, luff);
    // A missing question also leaves the variable alone, but this time the code is -1.
    EXPECT_FLOAT_EQ(luff, 8.0f);
    EXPECT_EQ(code, -1);
}

TEST(MobileProject, UnusedAnswersOfAFormAreListed) {
    Project p;
    int32_t code = 0;
    // Run only for its side effect: it marks the genoa's luff as used, which leaves the battens as
    // that form's one unused answer. Unused answers of MAIN stay out of the list.
    p.answers().FindReponseAsText("", "LUFF", code, p.genoa, nullptr);
    TStringList lines;
    p.answers().FillListReponsesNotUsedInMorvel(lines, p.genoa);
    ASSERT_EQ(lines.GetCount(), 1);
    EXPECT_EQ(lines[0], "Battens: 2.5");
}

TEST(MobileProject, CopyingAProjectRelinksItsAnswersToTheCopiedForms) {
    Project p;
    p.main->f_icon.f_MediaMemoryStream = std::make_unique<TMemoryStream>();
    // Writing leaves the source stream after its four bytes; the copy must still read 42 from its
    // start.
    p.main->f_icon.f_MediaMemoryStream->WriteInt32(42);
    existing(p.project.f_AppReponseList.GetReponse(2)).f_UsedInMorvel = true;
    t_AppProject copy;
    copy.TransfererFrom(p.project);
    ASSERT_EQ(copy.f_AppFormList.GetCount(), 2);
    ASSERT_EQ(copy.f_AppReponseList.GetCount(), 5);
    const t_AppReponse& r = existing(copy.f_AppReponseList.GetReponse(2));
    // The copied answer must point into the copy's own forms. A pointer to the source's form would
    // dangle after the Reset below.
    EXPECT_EQ(r.f_appForm, copy.f_AppFormList.GetForm(1));
    EXPECT_EQ(r.f_appQuestion, existing(copy.f_AppFormList.GetForm(1)).f_listeQuestions.GetQuestion(0));
    EXPECT_TRUE(r.f_UsedInMorvel);
    EXPECT_EQ(r.f_value, "8000");
    // The answer without a form keeps its question through the search over every form.
    EXPECT_EQ(existing(copy.f_AppReponseList.GetReponse(4)).f_appForm, nullptr);
    EXPECT_EQ(existing(copy.f_AppReponseList.GetReponse(4)).f_appQuestion,
              existing(copy.f_AppFormList.GetForm(0)).f_listeQuestions.GetQuestion(0));
    // The icon's content is a copy of its own.
    ASSERT_NE(existing(copy.f_AppFormList.GetForm(0)).f_icon.f_MediaMemoryStream, nullptr);
    EXPECT_NE(existing(copy.f_AppFormList.GetForm(0)).f_icon.f_MediaMemoryStream.get(),
              p.main->f_icon.f_MediaMemoryStream.get());
    EXPECT_EQ(existing(copy.f_AppFormList.GetForm(0)).f_icon.f_MediaMemoryStream->ReadInt32(), 42);
    // Copying onto itself changes nothing; the copy outlives a reset of its source.
    copy.TransfererFrom(copy);
    p.project.Reset();
    EXPECT_EQ(existing(copy.f_AppReponseList.GetReponse(2)).f_appForm->f_MorvelData, "GENOA");
    EXPECT_EQ(p.project.f_AppFormList.GetCount(), 0);
    EXPECT_EQ(p.project.f_projectId, -1);
}

TEST(MobileProject, ListsIgnoreIndicesOutOfRange) {
    t_AppUserList users;
    // Adding returns the index of the new item, again 0 once the list has been emptied.
    EXPECT_EQ(users.ajouterUser(std::make_unique<t_AppUser>()), 0);
    EXPECT_EQ(users.GetUser(1), nullptr);
    EXPECT_EQ(users.GetUser(-1), nullptr);
    // Removing at an index outside the list does nothing, and reading there gives null.
    users.supprimerUser(3);
    EXPECT_EQ(users.GetCount(), 1);
    users.supprimerUser(0);
    EXPECT_EQ(users.GetCount(), 0);
    EXPECT_EQ(users.ajouterUser(std::make_unique<t_AppUser>()), 0);
    users.vider();
    EXPECT_EQ(users.GetCount(), 0);
}

TEST(MobileProject, SortByDateMostRecentFirst) {
    t_AppProjectList list;
    for (const char* date : {"1000", "", "5000", "junk", " 5400 ", "4600"}) {
        auto p = std::make_unique<t_AppProject>();
        p->f_updatedDate = date;
        list.ajouterProject(std::move(p));
    }
    // The clock is passed in, so the order does not depend on when the test runs. At 100 s it is
    // later than the dates given in milliseconds; the empty date sorts first and the unreadable
    // one last.
    list.SortByDate([] { return std::chrono::system_clock::time_point(std::chrono::seconds(100)); });
    std::vector<std::string> order;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        order.push_back(list.GetProject(i)->f_updatedDate);
    // 5000, 5400 and 4600 ms are all 5 s: they keep their order.
    EXPECT_EQ(order, (std::vector<std::string>{"", "5000", " 5400 ", "4600", "1000", "junk"}));
}

} // namespace
} // namespace tv
