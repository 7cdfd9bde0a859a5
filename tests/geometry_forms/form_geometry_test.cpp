// The base of the measurement-entry forms: the pages generated from a sail order form, their
// conditions, values and errors, the option hints, the hint texts and the order parameters.
#include "geometry_forms/form_geometry.h"

#include "measurement/mainsail_sheet.h"
#include "measurement/sail_order.h"
#include "support/recording_notifier.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tv {
namespace {

// The smallest sail form: its own page and two edits with hint keys.
class PlainSailForm : public TFormGeometry {
public:
    // The form's own page is tab 0, so generated pages start at tab 1. The page is created without
    // a parent because addTab() hands it to the tab widget, and the edits on it are freed with it.
    PlainSailForm() {
        auto* layout = new QVBoxLayout(this);
        pages = new QTabWidget(this);
        auto* own = new QWidget;
        editA = new QLineEdit(own);
        editB = new QLineEdit(own);
        pages->addTab(own, QStringLiteral("Own measurements"));
        layout->addWidget(pages);
    }
    // Ties a hint key to each edit. set_Hints() reaches this once it has accepted its two lists,
    // so a refused pair leaves the tool tips as they were.
    void ApplyHints() override {
        SetControlHint(editA, "#Test_A");
        SetControlHint(editB, "#Test_B");
    }
    // The call into the base does the page generation these tests are about. Calling it again is a
    // full rebuild: generated pages and editors are replaced, and addresses taken from the former
    // build must not be used.
    void FillInterfaceWithGeometry(std::string& p_errors) override {
        CreateAndFillSailSpecInterface(pages, 0, p_errors, nullptr, false, 8);
    }
    // The remaining overrides do nothing, since the tests call the base's FillSailSpecValues()
    // directly to read the generated editors.
    void FillGeometryWithInterface() override {}
    void GetDefaultValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    void InitValuesFromBoatPC(const t_BoatGenOD* /*p_BoatPC*/) override {}
    bool CheckInputValues(std::string& /*p_errors*/, std::string& /*p_PCIdent*/) override { return true; }
    void LaunchActionsModeAuto(int32_t /*p_param*/) override {}

    QTabWidget* pages;
    QLineEdit* editA;
    QLineEdit* editB;
};

// The buffer holds four bytes for each pixel, so 4 × 6 gives 96 bytes, and its length must agree
// with width and height.
RgbaPicture solid_picture(int32_t width, int32_t height) {
    RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width * height * 4), 200);
    return picture;
}

// The address is taken before the move, because the smart pointer is empty afterwards. The order
// form owns the parameter, so the returned pointer is good as long as the parameter stays in that
// list. A null category is allowed and sends the parameter to the "Misc." page.
t_SailSpecParam* add_spec_param(t_SailSpec& spec, const std::string& name, int32_t kind,
                                t_sailSpecCategory* category) {
    auto param = t_SailSpecParam::create();
    param->f_Name = name;
    // The kind chooses the editor: 0 gives a drop-down list, 1 a single-line edit and 2 a
    // multi-line one.
    param->f_Kind = kind;
    param->f_Category = category;
    t_SailSpecParam* raw = param.get();
    spec.f_Params.Add(std::move(param));
    return raw;
}

// Two pages ("Cloth": Material, Reefing; "Finish": Details, Extras), a parameter without category,
// a shared option list, conditions, a required list and option comments and pictures.
class SpecPagesTest : public ::testing::Test {
protected:
    // The order of the add_spec_param() calls matters, because the tests address parameters by
    // index: 0 Colour, 1 Reefs, 2 ReefHeight, 3 Batten, 4 Notes, 5 Size, 6 Pocket, 7 Logo. A
    // parameter inserted in the middle would shift the sheet's values and the indexes in every
    // test that uses this fixture.
    SpecPagesTest() {
        auto colours = std::make_unique<t_SailSpecListeOptions>();
        colours->f_Name = "Colours";
        colours->f_Values.Add("White");
        colours->f_Values.Add("Red");
        specs.f_OptionLists.Add(std::move(colours));

        t_sailSpecPage* cloth = add_page("Cloth");
        t_sailSpecPage* finish = add_page("Finish");
        t_sailSpecCategory* material = add_category("Material", cloth);
        t_sailSpecCategory* reefing = add_category("Reefing", cloth);
        t_sailSpecCategory* details = add_category("Details", finish);
        t_sailSpecCategory* extras = add_category("Extras", finish);

        // A name in angle brackets refers to a shared list, so this single option becomes two
        // entries, White and Red.
        add_spec_param(spec, "Colour", 0, material)->AddOption("<Colours>", "", "", "");
        t_SailSpecParam* reefs = add_spec_param(spec, "Reefs", 0, reefing);
        reefs->AddOption("0", "", "", "No reef");
        reefs->AddOption("1", "", "one.png", "One reef");
        reefs->AddOption("2", "", "", "Two reefs");
        // Pictures are matched to options by index, so this one belongs to option "1". It is 4
        // wide and 6 high, numbers that come back in the placement checks.
        reefs->f_OptionPictures[1].SetBitmap(solid_picture(4, 6));
        t_SailSpecParam* height = add_spec_param(spec, "ReefHeight", 1, reefing);
        // Conditions name another parameter in square brackets and look at its current value. With
        // the sheet's "1" the height row is shown; choosing "0" hides it.
        height->f_Condition = "[Reefs] <> '0'";
        height->f_Unite = TU_M;
        height->f_TypeMesure = TM_LONGUEUR;
        height->f_Hint = "From the tack";
        t_SailSpecParam* batten = add_spec_param(spec, "Batten", 0, details);
        batten->f_Label = "Batten type";
        // Batten and Size are both required and both get a value that is no option. They differ in
        // the number of options, two against one, which decides whether the list starts empty or
        // on its sole entry.
        batten->f_Required = true;
        batten->AddOption("Full", "", "", "");
        batten->AddOption("Partial", "", "", "");
        add_spec_param(spec, "Notes", 2, details);
        t_SailSpecParam* size = add_spec_param(spec, "Size", 0, details);
        size->f_Required = true;
        size->AddOption("Only", "", "", "");
        t_SailSpecParam* pocket = add_spec_param(spec, "Pocket", 0, extras);
        // Pocket is the only row of "Extras", so the category's header has to come and go with it.
        pocket->f_Condition = "[Reefs] = '2'";
        pocket->AddOption("Left", "", "", "");
        pocket->AddOption("Right", "", "", "");
        t_SailSpecParam* logo = add_spec_param(spec, "Logo", 0, nullptr);
        logo->AddOption("None", "", "", "");
        // This condition applies to a single option, not to the row. It is met by the value "Red",
        // so the comparison ignores case.
        logo->AddOption("Small", "[Colour] = 'red'", "", "");

        // Values belong to parameters by position. "Wrong" and "Nope" must be reported, while
        // "Right" is a valid option of a row that starts hidden.
        for (const char* value : {"Red", "1", "0.5", "Wrong", "line 1\r\nline 2", "Nope", "Right", "Small"})
            sheet.AddSailSpecValue(value);
        sheet.f_SailSpec = &spec;
        form.f_geometry = &sheet;
        form.f_listeSailSpec = &specs;
        form.resize(520, 200);
    }

    t_sailSpecPage* add_page(const std::string& name) {
        auto page = std::make_unique<t_sailSpecPage>();
        page->f_Name = name;
        t_sailSpecPage* raw = page.get();
        spec.f_Pages.Add(std::move(page));
        return raw;
    }
    // The category refers to its page without owning it. Both live in the order form, so a
    // category must be added after its page exists.
    t_sailSpecCategory* add_category(const std::string& name, t_sailSpecPage* page) {
        auto category = std::make_unique<t_sailSpecCategory>();
        category->f_Name = name;
        category->f_Page = page;
        t_sailSpecCategory* raw = category.get();
        spec.f_Categories.Add(std::move(category));
        return raw;
    }

    // Finds the editor of a parameter by its index. The cast gives null if the editor is of
    // another class, so a null check on the result also checks the kind; an index out of range
    // throws in at().
    template <class T> T* editor(int index) const {
        return qobject_cast<T*>(form.f_ListeSailSpecComponents.at(static_cast<size_t>(index)));
    }
    // An editor sits directly on its row panel, so the parent gives the panel whose place and
    // hidden state the tests check.
    QWidget* row(int index) const {
        return form.f_ListeSailSpecComponents.at(static_cast<size_t>(index))->parentWidget();
    }
    QStringList captions() const {
        QStringList out;
        for (int i = 0; i < form.pages->count(); ++i)
            out << form.pages->tabText(i);
        return out;
    }

    // The sheet points to the order form, and the form points to the sheet and to the list of
    // order forms. Declared last, the form is destroyed first.
    t_ListeSailSpec specs;
    t_SailSpec spec;
    t_GvLmvOD sheet;
    PlainSailForm form;
};

TEST_F(SpecPagesTest, FullBuildPlacesPagesRowsAndEditors) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);

    // "Misc." is in no page list: it is added for Logo, which has no category.
    EXPECT_EQ(captions(), (QStringList{"Own measurements", "Cloth", "Finish", "Misc."}));
    ASSERT_EQ(form.f_ListeSailSpecComponents.size(), 8u);
    // One scroll box for each generated page; the form's own page has none. Index 1 is therefore
    // "Finish", which is tab 2.
    EXPECT_EQ(form.f_listeScrollBoxes.size(), 3u);

    // Rows 24 pixels apart, each 4 above the running height, headers taking 24 when shown; the
    // header of "Extras" stays hidden with its only row and takes no height.
    struct RowPlace {
        int param;
        int top;
        bool shown;
    };
    // On "Cloth" the Material header takes 0 to 24, so Colour stands at 28. The Reefing header
    // takes 48 to 72, which puts Reefs at 76 and ReefHeight at 100. On "Finish" the 72 pixel row
    // of Notes starts from 48, so Size stands at 120 + 4 = 124. Logo has no header above it and
    // stands at 4.
    const RowPlace places[] = {{0, 28, true}, {1, 76, true},  {2, 100, true}, {3, 28, true},
                               {4, 52, true}, {5, 124, true}, {6, 0, false},  {7, 4, true}};
    for (const RowPlace& place : places) {
        SCOPED_TRACE(place.param);
        // The form isn't shown in this test, so the explicit hidden flag is read instead of the
        // visibility on screen.
        EXPECT_EQ(row(place.param)->isHidden(), !place.shown);
        if (place.shown) {
            EXPECT_EQ(row(place.param)->x(), 8);
            EXPECT_EQ(row(place.param)->y(), place.top);
        }
    }
    // Panels in creation order: the headers of Material, Reefing, Details, Extras among the rows.
    ASSERT_EQ(form.f_ListeSailSpecPanels.size(), 12u);
    // Counting gives 9 for the Extras header: Material and its row are 0 and 1, Reefing and its
    // two rows 2 to 4, Details and its three rows 5 to 8. Pocket and Logo follow as 10 and 11.
    QWidget* extras_header = form.f_ListeSailSpecPanels[9];
    EXPECT_TRUE(extras_header->isHidden());
    EXPECT_EQ(form.f_ListeSailSpecPanels[0]->y(), 8);
    EXPECT_FALSE(form.f_ListeSailSpecPanels[0]->isHidden());

    // Editor kinds and sizes; the unit label narrows the edit.
    EXPECT_EQ(editor<QComboBox>(0)->width(), 145);
    EXPECT_EQ(editor<QComboBox>(0)->x(), 198);
    EXPECT_EQ(editor<QComboBox>(0)->maxVisibleItems(), 20);
    // The edit is 120 wide where the list without a unit label is 145.
    EXPECT_EQ(editor<QLineEdit>(2)->width(), 120);
    EXPECT_EQ(editor<QLineEdit>(2)->toolTip(), "From the tack");
    auto* unit = row(2)->findChild<QLabel*>(QStringLiteral("UnitLabel"));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), "m");
    EXPECT_EQ(unit->x(), 326);
    EXPECT_EQ(row(0)->findChild<QLabel*>(QStringLiteral("UnitLabel")), nullptr);
    auto* mark = row(3)->findChild<QLabel*>(QStringLiteral("RequiredMark"));
    ASSERT_NE(mark, nullptr);
    // The list ends at 198 + 145 = 343, and the mark starts one pixel further.
    EXPECT_EQ(mark->x(), 344);
    EXPECT_EQ(row(0)->findChild<QLabel*>(QStringLiteral("RequiredMark")), nullptr);
    ASSERT_NE(editor<QPlainTextEdit>(4), nullptr);
    EXPECT_EQ(editor<QPlainTextEdit>(4)->x(), 118);
    // The multi-line edit starts further left but ends at the same edge: 118 + 225 = 343.
    EXPECT_EQ(editor<QPlainTextEdit>(4)->width(), 225);
    EXPECT_EQ(editor<QPlainTextEdit>(4)->height(), 66);
    // This height, not the usual 24, is what pushes the Size row down to 124.
    EXPECT_EQ(row(4)->height(), 72);

    // Values: the shared list expanded, the label's text or the name, and option conditions.
    EXPECT_EQ(editor<QComboBox>(0)->count(), 2);
    EXPECT_EQ(editor<QComboBox>(0)->currentText(), "Red");
    EXPECT_EQ(editor<QComboBox>(7)->count(), 2); // "Small" needs a red colour, which it has
    EXPECT_EQ(editor<QComboBox>(7)->currentText(), "Small");
    EXPECT_EQ(editor<QLineEdit>(2)->text(), "0.5");
    // The sheet keeps "\r\n" and the editor works with "\n"; reading the values back restores the
    // first form, as the text below shows.
    EXPECT_EQ(editor<QPlainTextEdit>(4)->toPlainText(), "line 1\nline 2");
    // A required list of two options with a wrong value starts unselected; of one option, on it.
    EXPECT_EQ(editor<QComboBox>(3)->currentIndex(), -1);
    EXPECT_EQ(editor<QComboBox>(5)->currentText(), "Only");
    // The hidden list lost its value at once.
    EXPECT_TRUE(editor<QComboBox>(6)->isHidden());
    EXPECT_EQ(editor<QComboBox>(6)->currentText(), "Left");
    // A message uses the label if there is one, here "Batten type", and otherwise the name.
    // Messages are separated by a line break with none at the end, and the hidden Pocket adds
    // none.
    EXPECT_EQ(errors,
              "Value not found for param [Batten type]: Wrong\r\nValue not found for param [Size]: Nope");

    TStringList values;
    t_liste_Boolean visible;
    form.FillSailSpecValues(values, &visible);
    // One value for each parameter, hidden ones included, so positions still match the order form.
    // Batten has no selection and gives an empty line. The break inside Notes makes nine lines out
    // of eight values.
    EXPECT_EQ(values.GetText(), "Red\r\n1\r\n0.5\r\n\r\nline 1\r\nline 2\r\nOnly\r\nLeft\r\nSmall\r\n");
    ASSERT_EQ(visible.GetCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(visible.GET_valeur(i), i != 6) << i;
}

TEST_F(SpecPagesTest, NoMiscPageWithoutRemainingParameters) {
    // Logo moves into the Material category, so no parameter is left for a "Misc." page.
    spec.f_Params.get_element(7)->f_Category = spec.f_Categories.get_element(0);
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    EXPECT_EQ(captions(), (QStringList{"Own measurements", "Cloth", "Finish"}));

    // A full build again frees the generated pages, not the form's own.
    sheet.f_SailSpec = nullptr;
    form.FillInterfaceWithGeometry(errors);
    EXPECT_EQ(captions(), (QStringList{"Own measurements"}));
    EXPECT_TRUE(form.f_ListeSailSpecComponents.empty());
}

TEST_F(SpecPagesTest, ChangingAListShowsAndHidesRowsAtOnce) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    // "Finish" is in front while the list that changes is on "Cloth". Rows on both pages are shown
    // or hidden, and the selected tab must not move.
    form.pages->setCurrentIndex(2);
    QComboBox* reefs = editor<QComboBox>(1);

    reefs->setCurrentIndex(0); // no reef: the height row goes, its text with it
    EXPECT_TRUE(row(2)->isHidden());
    // Hiding the row erased "0.5". The step below brings the row back and finds the edit still
    // empty, so a hidden value isn't kept for later.
    EXPECT_EQ(editor<QLineEdit>(2)->text(), "");
    EXPECT_EQ(form.pages->currentIndex(), 2);

    reefs->setCurrentIndex(2); // two reefs: the height comes back empty, the pocket and its header
    EXPECT_FALSE(row(2)->isHidden());
    EXPECT_EQ(editor<QLineEdit>(2)->text(), "");
    EXPECT_FALSE(row(6)->isHidden());
    EXPECT_FALSE(form.f_ListeSailSpecPanels[9]->isHidden());
    // Size ends the rows above at 120 + 24 = 144. The header stands 8 below that, and with its
    // height of 24 the Pocket row comes to 168 + 4 = 172.
    EXPECT_EQ(form.f_ListeSailSpecPanels[9]->y(), 152);
    EXPECT_EQ(row(6)->y(), 172);

    TStringList values;
    t_liste_Boolean visible;
    form.FillSailSpecValues(values, &visible);
    // Reading the values must see the new choice and leave the selected tab alone.
    EXPECT_EQ(values[1], "2");
    EXPECT_TRUE(visible.GET_valeur(6));
    EXPECT_EQ(form.pages->currentIndex(), 2);

    // An option condition follows the value it names.
    editor<QComboBox>(0)->setCurrentIndex(0);
    EXPECT_EQ(editor<QComboBox>(7)->count(), 1);
    EXPECT_EQ(editor<QComboBox>(7)->currentText(), "None");
}

TEST_F(SpecPagesTest, ChangedRowIsScrolledToTheMiddleInSteps) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    // A low window makes the page taller than its scroll box. The scroll range is known after the
    // window is shown and its events are handled, hence the order of the next lines.
    form.resize(520, 110);
    form.show();
    form.pages->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QScrollArea* box = form.f_listeScrollBoxes[1];
    QScrollBar* bar = box->verticalScrollBar();
    // Stops here if there is hardly anything to scroll, since the comparisons below would then
    // prove nothing.
    ASSERT_GT(bar->maximum(), 20);
    bar->setValue(bar->maximum());

    editor<QComboBox>(3)->setCurrentIndex(1);
    EXPECT_TRUE(form.IsScrolling());
    EXPECT_LT(bar->value(), bar->maximum()); // the first step at once
    // A value above 0 shows that the bar has started to move but hasn't jumped straight to the
    // top.
    EXPECT_GT(bar->value(), 0);
    // The remaining steps run from timers, so the test has to keep the event loop going until
    // scrolling ends, for at most three seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!form.IsScrolling(), 3000);
    // The target puts the row's top at half the height of the box and is cut off at 0. Batten
    // stands at 28, so a box of 56 pixels or more scrolls to the very top.
    EXPECT_EQ(bar->value(), std::max(0, row(3)->y() - box->height() / 2));
}

TEST(CentringScroll, StepsReachTheTargetExactly) {
    struct ScrollCase {
        int current;
        int target;
        std::vector<int> positions;
    };
    // For 20 to 24 a tenth of the distance rounds to 0, so the target is the single position. With
    // no distance the result is still one position, not an empty list.
    const ScrollCase cases[] = {
        {0, 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        // A tenth of 95 rounds to 10, which would overshoot: 9 per step, the last onto the target.
        {0, 95, {9, 18, 27, 36, 45, 54, 63, 72, 81, 95}},
        {100, 0, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        {20, 24, {24}},
        {20, 20, {20}},
    };
    for (const ScrollCase& c : cases)
        EXPECT_EQ(centring_scroll_positions(c.current, c.target), c.positions)
            << c.current << "->" << c.target;
    // Ten positions have nine pauses between them. They are longest at both ends and shortest in
    // the middle, so the movement starts and stops gently.
    EXPECT_EQ(centring_scroll_pauses(), (std::vector<int>{50, 35, 20, 10, 5, 10, 20, 35, 50}));
}

TEST_F(SpecPagesTest, OpenListShowsEachOptionHintOnce) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    QComboBox* reefs = editor<QComboBox>(1);
    // The handlers are called directly, so no real list has to open under a real pointer.
    form.OnComboDropDown(reefs);
    const QPoint mouse(100, 100);

    form.ComboListItemHovered(reefs, 0, mouse);
    EXPECT_TRUE(form.hw->isVisible());
    EXPECT_EQ(form.hw->GetText(), "No reef");
    // The hint stands 16 pixels to the right of and below the mouse: 100 + 16 = 116.
    EXPECT_EQ(form.hw->pos(), QPoint(116, 116));
    EXPECT_TRUE(form.hw->GetPicture().isNull());

    // Hidden by hand so that a second showing would be noticed.
    form.hw->hide();
    form.ComboListItemHovered(reefs, 0, mouse); // the same item: not shown again
    EXPECT_FALSE(form.hw->isVisible());

    form.ComboListItemHovered(reefs, 1, mouse);
    EXPECT_TRUE(form.hw->isVisible());
    EXPECT_EQ(form.hw->GetText(), "One reef");
    EXPECT_EQ(form.hw->GetPicture().size(), QSize(4, 6));
    // The text is measured with the hint window's own font, which keeps the expected width right
    // whatever font the platform supplies.
    const int text_width =
        form.hw->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, "One reef").width();
    // The wider of the picture, here 4, and the text decides, plus 8 for the margins.
    EXPECT_EQ(form.hw->width(), std::max(4, text_width) + 8);

    form.hw->hide();
    form.ComboListItemHovered(reefs, 0, mouse); // back to the first: the key changed in between
    EXPECT_TRUE(form.hw->isVisible());
    EXPECT_EQ(form.hw->GetText(), "No reef");

    // Items of a shared list have no option of their own: their text is shown.
    form.OnComboCloseUp(reefs);
    EXPECT_FALSE(form.hw->isVisible());
    form.OnComboDropDown(editor<QComboBox>(0));
    form.ComboListItemHovered(editor<QComboBox>(0), 1, mouse);
    EXPECT_EQ(form.hw->GetText(), "Red");
    form.OnComboCloseUp(editor<QComboBox>(0));
}

TEST_F(SpecPagesTest, MouseOverAnEditorShowsPictureAndCommentBesideTheRow) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    QComboBox* reefs = editor<QComboBox>(1);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(reefs, &enter);

    QLabel* image = form.Image32ParameterHintImage;
    EXPECT_FALSE(image->isHidden());
    // The picture is moved into the container that holds the row, so its position and the row's
    // are in the same coordinates.
    EXPECT_EQ(image->parentWidget(), row(1)->parentWidget());
    // The row stands at 8 and 76, which puts the picture at 368 and 83. Its size of 4 by 6 is that
    // of the option's picture.
    EXPECT_EQ(image->geometry(), QRect(8 + 350 + 10, 76 + 10 - 3, 4, 6));
    EXPECT_FALSE(form.LabelComment->isHidden());
    EXPECT_EQ(form.LabelComment->text(), "One reef");
    // The comment has the same left edge as the picture and starts 4 pixels below it: 83 + 6 + 4 =
    // 93.
    EXPECT_EQ(form.LabelComment->pos(), QPoint(368, 83 + 6 + 4));

    // An option without picture: its comment alone, beside the row.
    reefs->setCurrentIndex(2);
    form.ProcOnMouseEnter(reefs);
    EXPECT_TRUE(image->isHidden());
    EXPECT_EQ(form.LabelComment->text(), "Two reefs");
    EXPECT_EQ(form.LabelComment->x(), 368);

    // A new full build takes them back before it frees the pages.
    form.FillInterfaceWithGeometry(errors);
    // Qt deletes children with their parent, so a picture left on a generated page would be
    // destroyed in the rebuild and the form's pointer would dangle.
    EXPECT_EQ(image->parentWidget(), &form);
}

TEST_F(SpecPagesTest, ShiftMouseUpOnALabelShowsTheParameterName) {
    test::RecordingNotifier notifier;
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    QLabel* label = nullptr;
    // The row of a required parameter also holds the mark, another QLabel, so the caption is found
    // by its text.
    for (QLabel* candidate : row(3)->findChildren<QLabel*>())
        if (candidate->text() == "Batten type")
            label = candidate;
    ASSERT_NE(label, nullptr);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(notifier.messages.empty());
    QTest::mouseRelease(label, Qt::LeftButton, Qt::ShiftModifier);
    // The message gives the name "Batten", which conditions use, not the label "Batten type" seen
    // on the form.
    EXPECT_EQ(notifier.messages, (std::vector<std::string>{"Batten"}));
}

TEST_F(SpecPagesTest, WheelScrollsOnlyAFocusedPage) {
    std::string errors;
    form.FillInterfaceWithGeometry(errors);
    form.show();
    form.pages->setCurrentIndex(2);
    QScrollArea* box = form.f_listeScrollBoxes[1];
    // Made low so that the rows of "Finish" don't fit and the wheel has something to scroll.
    box->resize(box->width(), 60);
    QCoreApplication::processEvents();
    // Without the focus the handler reports the wheel as not handled and leaves it to others.
    EXPECT_FALSE(form.JvScrollBoxMouseWheel(box, -120, Qt::NoModifier));
    form.activateWindow();
    // A click on a row gives the focus to the scroll box around it; the row stands for whatever
    // was clicked.
    form.ProcOnClickSetFocusToParentScrollBox(row(4));
    // Whether a window can become active depends on the platform, so a missing focus skips the
    // rest instead of failing.
    if (!box->hasFocus())
        GTEST_SKIP() << "the platform gives no focus";
    EXPECT_TRUE(form.JvScrollBoxMouseWheel(box, -120, Qt::NoModifier));
    // 120 is one notch of a wheel in Qt, and a negative value scrolls down. One notch moves by the
    // system's number of lines times the step of the bar, limited by the end of the page.
    EXPECT_EQ(box->verticalScrollBar()->value(),
              std::min(box->verticalScrollBar()->maximum(),
                       QApplication::wheelScrollLines() * box->verticalScrollBar()->singleStep()));
}

TEST(FormHints, ListsOfTheSameLengthGiveTheControlsTheirTexts) {
    PlainSailForm form;
    // A tool tip set beforehand shows the difference between leaving a hint alone and clearing it.
    form.editB->setToolTip("before");
    TStringList fields;
    TStringList values;
    fields.Add("#Test_A");
    fields.Add("#Test_B");
    values.Add("Hint of A");
    values.Add("");
    form.set_Hints(&fields, &values);
    EXPECT_EQ(form.editA->toolTip(), "Hint of A");
    EXPECT_EQ(form.editB->toolTip(), "before"); // an empty text leaves the hint

    values.Add("one too many");
    // Replaces "Hint of A", so that applying the former lists once more would show up as a change.
    form.editA->setToolTip("kept");
    form.set_Hints(&fields, &values);
    // Three texts for two keys can't be paired, so the pair is refused as a whole and the lists
    // from the successful call are emptied too.
    EXPECT_EQ(form.f_HintsFields.GetCount(), 0);
    EXPECT_EQ(form.f_HintsValues.GetCount(), 0);
    EXPECT_EQ(form.editA->toolTip(), "kept");
    // A missing list is handled like a wrong length: both stay empty, and nothing is read through
    // the null pointer.
    form.set_Hints(nullptr, &values);
    EXPECT_EQ(form.f_HintsFields.GetCount(), 0);
}

TEST(FormHints, FreshFormIsNewWithoutOrderForms) {
    PlainSailForm form;
    EXPECT_TRUE(form.f_NewPC);
    EXPECT_EQ(form.f_listeSailSpec, nullptr);
    EXPECT_FLOAT_EQ(form.f_scale, 1.0f);
    EXPECT_TRUE(form.LabelComment->isHidden());
}

TEST(OrderParameters, FirstNameFoundIsConverted) {
    TStringList names;
    TStringList values;
    t_listeUniteMesure units;
    t_listeTypeMesure types;
    struct Entry {
        const char* name;
        const char* value;
        t_Unite unit;
        t_TypeMesure type;
    };
    // The entries cover what a lookup has to cope with: millimetres, blanks around a number, an
    // area in square feet, a text, an empty value and a number without a unit.
    const Entry entries[] = {{"Luff", "12.5", TU_MM, TM_LONGUEUR}, {"Guindant", " 9 ", TU_M, TM_LONGUEUR},
                             {"Area", "3", TU_FOOT, TM_SURFACE},   {"Note", "abc", TU_NOUNIT, TM_SANSUNITE},
                             {"Empty", "", TU_M, TM_LONGUEUR},     {"Count", "7", TU_NOUNIT, TM_SANSUNITE}};
    for (const Entry& e : entries) {
        names.Add(e.name);
        values.Add(e.value);
        units.ajouter(e.unit);
        types.ajouter(e.type);
    }
    struct LookUp {
        std::vector<std::string> names;
        int32_t result;
        float value;
    };
    // The order of the names asked for decides, not that of the list: the first case takes
    // Guindant although Luff comes earlier in the list. Results are in metres, so Luff's 12.5 mm
    // gives 0.0125, and 3 square feet give about 0.279.
    const LookUp cases[] = {
        {{"Bordure", "Guindant", "Luff", "luff"}, 0, 9.0f},
        {{"x", "y", "Luff", "Guindant"}, 0, 0.0125f},
        {{"Area", "", "", ""}, 0, 3.0f * 0.3048f * 0.3048f},
        {{"Count", "", "", ""}, 0, 7.0f},
        {{"Empty", "", "", ""}, 1, -5.0f},
        {{"Missing", "none", "", ""}, 1, -5.0f},
    };
    for (const LookUp& c : cases) {
        // No entry has this value, so finding it afterwards proves that a failed lookup didn't
        // write to it. An empty value counts as a failure just like a missing name.
        float value = -5;
        EXPECT_EQ(TFormGeometry::GetInfosParamValue(value, c.names[0], c.names[1], c.names[2], c.names[3],
                                                    units, types, values, names),
                  c.result)
            << c.names[0];
        EXPECT_NEAR(value, c.value, 1e-5) << c.names[0];
    }
    float value = -5;
    // A value that isn't a number has to fail as well, but the test leaves open with which code.
    EXPECT_NE(TFormGeometry::GetInfosParamValue(value, "Note", "", "", "", units, types, values, names), 0);
    EXPECT_EQ(value, -5);
}

} // namespace
} // namespace tv
