// The secondary windows of the 3D view: the getters that make each window once, the string-script
// list over a sail with three scripts, and the picture and HTML import windows.
#include "view/window3d/form_visu_skeleton_windows.h"
#include "view/windows/form_import_html.h"
#include "view/windows/form_import_picture.h"
#include "view/windows/form_sail_chart.h"
#include "view/windows/form_show_hide_string_scripts.h"

#include "boat/sail/voile_sk.h"
#include "seams/script_string_sail.h"
#include "settings/tarvano_software.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "view/drawing2d/graphic_editor32.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::RecordingNotifier;

// Keeps the tests apart: the windows, the settings and the application callbacks are shared by the
// whole program, so each test starts from reset settings and ends with the windows destroyed and
// the callbacks removed.
class SecondaryWindows : public ::testing::Test {
protected:
    void SetUp() override {
        tarvano_software().ResetSettings("Software\\TarvanoViewerTests\\");
        // Held by reference, so the loop below writes into the live settings that the windows read
        // when they are made.
        t_confWindows& records = tarvano_software().GetSettings().f_config.confWindows;
        // With -1 in place and size a record counts as not stored, so a window made next takes its
        // first placement, such as (500, 100) for the script list.
        for (t_configWindow* record : {&records.confFormShowHideStringScripts, &records.confFormImportPicture,
                                       &records.confFormImportHTML, &records.confFormSailChart})
            *record = {false, -1, -1, -1, -1, 0};
    }
    void TearDown() override {
        destroy_secondary_windows();
        t_TarvanoSoftware& application = tarvano_software();
        // A test's lambdas hold its local variables by reference, and those are gone once the body
        // has returned. The callbacks must therefore not stay set for the next test.
        application.OnGetCurrentSail = nullptr;
        application.OnRedrawRequest = nullptr;
    }
};

TEST_F(SecondaryWindows, EachGetterMakesItsWindowOnceUntilTheWindowsAreDestroyed) {
    // The Existing getter only looks: it gives null until the other getter has made the window,
    // and so tells whether there is one without making it.
    EXPECT_EQ(ExistingFormShowHideStringScripts(), nullptr);
    TFormShowHideStringScripts* scripts = GetFormShowHideStringScripts();
    ASSERT_NE(scripts, nullptr);
    EXPECT_EQ(GetFormShowHideStringScripts(), scripts);
    EXPECT_EQ(ExistingFormShowHideStringScripts(), scripts);
    EXPECT_EQ(GetFormImportPicture(), GetFormImportPicture());
    EXPECT_EQ(GetFormImportHTML(), GetFormImportHTML());
    EXPECT_EQ(GetFormSailChart(), GetFormSailChart());

    struct SecondaryCaptionCase {
        QWidget* window;
        const char* caption;
    };
    // The getters are called again here and give back the windows made above, so the captions are
    // read from the same four objects.
    for (const SecondaryCaptionCase& c :
         {SecondaryCaptionCase{GetFormShowHideStringScripts(), "Display / Hide scripts"},
          SecondaryCaptionCase{GetFormImportPicture(), "Import picture"},
          SecondaryCaptionCase{GetFormImportHTML(), "Import HTML"},
          SecondaryCaptionCase{GetFormSailChart(), "Sail chart - True wind"}})
        EXPECT_EQ(c.window->windowTitle().toStdString(), c.caption);

    // First placement without a stored record, then the record stored when the window goes.
    EXPECT_EQ(scripts->pos(), QPoint(500, 100));
    EXPECT_EQ(GetFormImportPicture()->pos(), QPoint(390, 53));
    EXPECT_EQ(GetFormImportHTML()->pos(), QPoint(390, 53));
    // Moved away from the first placement, so that 120 and 80 in the record can only come from the
    // window being stored when it is destroyed.
    scripts->move(120, 80);
    destroy_secondary_windows();
    EXPECT_EQ(ExistingFormShowHideStringScripts(), nullptr);
    const t_confWindows& records = tarvano_software().GetSettings().f_config.confWindows;
    EXPECT_EQ(records.confFormShowHideStringScripts.left, 120);
    EXPECT_EQ(records.confFormShowHideStringScripts.top, 80);
    // These two were never moved and their records began at -1, so a width of 0 or more shows that
    // destroying the windows wrote their records as well.
    EXPECT_GE(records.confFormImportPicture.width, 0);
    EXPECT_GE(records.confFormImportHTML.width, 0);

    // A new window after that, placed from its record.
    EXPECT_EQ(GetFormShowHideStringScripts()->pos(), QPoint(120, 80));
}

// A sail whose fibre plan holds three scripts in its root zone.
struct StringScriptSail {
    // Owns the scripts through the root zone's list. The plain pointers in the vector are borrowed
    // and hold good only as long as the sail lives.
    std::unique_ptr<t_VoileSk> sail = std::make_unique<t_VoileSk>();
    std::vector<t_ScriptStringSail*> scripts;
    StringScriptSail() {
        // The plans must be there first, since the next line goes through the fibre plan to its
        // tree of zones.
        sail->InitPlans();
        t_arbre_zones& root = *sail->GetPlanFibres()->Getarbre_zones();
        root.f_ListeScriptStringSail = std::make_unique<t_liste_ScriptStringSail>();
        // The middle colour is pure green, which reads the same whichever end of the number holds
        // red, so the pixel test on the second script does not depend on that order.
        const uint32_t colours[3]{0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < 3; ++i) {
            auto script = std::make_unique<t_ScriptStringSail>();
            script->SetIdentificateur("Layer " + std::to_string(i + 1));
            script->SetFiberColor(colours[i]);
            // The pointer is noted before the move, which leaves the local owner empty.
            scripts.push_back(script.get());
            root.f_ListeScriptStringSail->ajouter(std::move(script));
        }
    }
};

// Follows visibility both ways between the scripts and their check boxes, from one item to the
// whole column, and counts the redraws that each step asks for.
TEST_F(SecondaryWindows, StringScriptListShowsAndHidesScripts) {
    StringScriptSail s;
    int redraws = 0;
    t_TarvanoSoftware& application = tarvano_software();
    application.OnGetCurrentSail = [&] { return s.sail.get(); };
    application.OnRedrawRequest = [&](int32_t p_value) {
        EXPECT_EQ(p_value, 1);
        ++redraws;
    };
    TFormShowHideStringScripts& window = *GetFormShowHideStringScripts();
    // The sail is set before MAJ because MAJ fills the list from it.
    window.SetVoileSk(s.sail.get());
    window.MAJ();
    QTreeWidget& list = *window.GetListViewScripts();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // The items are numbered from 1001 in the list's order, so the second script reads "1002 -
        // Layer 2".
        EXPECT_EQ(list.topLevelItem(i)->text(0).toStdString(),
                  std::to_string(1001 + i) + " - Layer " + std::to_string(i + 1));
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Checked);
    }
    // The column text names what a click on it would do next, not the present state: with all
    // three shown it offers to hide them.
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Hide all scripts");
    // The colour squares follow the two column pictures: white, the fibre colour inside, a black frame.
    ASSERT_EQ(window.GetImageList().size(), 5u);
    // Index 3 is the second script's square: two column pictures come first, so script i has its
    // square at 2 + i.
    const QImage square = window.GetImageList()[3].toImage();
    // The three points go from the outside in: the corner lies outside the frame, (2, 1) lies on
    // it and (7, 7) lies in the filled middle.
    EXPECT_EQ(square.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(square.pixelColor(2, 1), QColor(Qt::black));
    EXPECT_EQ(square.pixelColor(7, 7), QColor(0, 255, 0));

    // One item unchecked: that script only, and a redraw.
    list.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Qt reports the changed item within setCheckState itself, so the script already has its new
    // state here and no events need to be processed.
    EXPECT_TRUE(s.scripts[0]->GetscriptVisible3D());
    EXPECT_FALSE(s.scripts[1]->GetscriptVisible3D());
    EXPECT_TRUE(s.scripts[2]->GetscriptVisible3D());
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Display all scripts");

    // The column: not all shown, so all are shown; then all shown, so all are hidden.
    window.ListViewScriptsColumnClick();
    for (t_ScriptStringSail* script : s.scripts)
        EXPECT_TRUE(script->GetscriptVisible3D());
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Hide all scripts");
    // Sent as the header's own signal this time, which also shows that the column click is
    // connected to the handler called directly above.
    emit list.header()->sectionClicked(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.scripts[static_cast<size_t>(i)]->GetscriptVisible3D());
        EXPECT_EQ(list.topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Display all scripts");
    // One redraw for the single item and one for each of the two column clicks. The items that
    // change within a column click do not ask for redraws of their own, or the count would be
    // higher.
    EXPECT_EQ(redraws, 3);
    EXPECT_TRUE(window.f_interfaceConnected);

    // Another sail with fewer scripts: the surplus items go; none at all reads "Hide all scripts".
    window.SetVoileSk(nullptr);
    // A null sail is accepted and empties the list. With no script hidden, the state counts as all
    // shown, hence the column text below.
    window.MAJ();
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Hide all scripts");
}

TEST_F(SecondaryWindows, ImportPictureFramesTheDroppedPicture) {
    test::TempDir dir;
    const auto write_picture = [&](const char* p_name, int p_width, int p_height) {
        // A new QImage has undefined pixels, so it is filled before it is saved.
        QImage picture(p_width, p_height, QImage::Format_ARGB32);
        picture.fill(QColor(30, 60, 90));
        const std::string path = dir.path() + "/" + p_name;
        // Qt takes the file format from the name's ending, so the names passed in must end in .png
        // or another format it can write.
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        return path;
    };
    const std::string small = write_picture("small.png", 200, 100);
    const std::string large = write_picture("large.png", 1200, 800);
    TFormImportPicture& window = *GetFormImportPicture();
    TGraphicEditor32& editor = *window.GetGraphicEditor32Picture();

    struct ImportFrameCase {
        std::string file;
        t_vect2 max;
    };
    // The range is at least 300 each way: 200 x 100 gives 300 x 300, while 1200 x 800 keeps its
    // own size. The large picture comes last because the checks after the loop expect it to be
    // loaded.
    for (const ImportFrameCase& c :
         {ImportFrameCase{small, {300, 300}}, ImportFrameCase{large, {1200, 800}}}) {
        window.FilesDropped({c.file});
        EXPECT_EQ(editor.GetminXminY(), (t_vect2{0, 0})) << c.file;
        EXPECT_EQ(editor.GetmaxXmaxY(), c.max) << c.file;
        // The drawing frames that range (widened one way to keep the picture's proportions).
        const t_cadrage& frame = editor.GetCadrage();
        EXPECT_LE(frame.CadreMinX, 0.0f);
        EXPECT_LE(frame.CadreMinY, 0.0f);
        EXPECT_GE(frame.CadreMaxX, c.max[0]);
        EXPECT_GE(frame.CadreMaxY, c.max[1]);
        // At most one axis may start below zero, since the range is widened in one direction only;
        // the other still starts at exactly 0.
        EXPECT_TRUE(frame.CadreMinX == 0.0f || frame.CadreMinY == 0.0f) << c.file;
        EXPECT_TRUE(editor.GetUseBitmapFond());
        EXPECT_EQ(editor.GetBitmapFond().size(), window.GetBitmap().size());
    }
    EXPECT_EQ(window.GetBitmap().format(), QImage::Format_ARGB32);

    // Two files at once load nothing; a file that does not read is told and keeps the picture.
    RecordingNotifier notifier;
    window.FilesDropped({small, large});
    EXPECT_EQ(window.GetBitmap().size(), QSize(1200, 800));
    EXPECT_FALSE(window.LoadPicture(dir.path() + "/missing.png"));
    EXPECT_EQ(window.GetBitmap().size(), QSize(1200, 800));
    // One message in all, the one for the missing file: dropping two files at once is ignored
    // without a word.
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_NE(notifier.messages[0].find("missing.png"), std::string::npos);

    // An empty clipboard is told; a picture on it is taken.
    QGuiApplication::clipboard()->clear();
    window.LoadPictureFromClipboard();
    ASSERT_EQ(notifier.messages.size(), 2u);
    EXPECT_EQ(notifier.messages[1], "Error loading picture from clipboard!");
    QImage pasted(40, 30, QImage::Format_RGB32);
    pasted.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(pasted);
    // Sent as Ctrl+V, so the window's key handling is tested along with the loading.
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.GetBitmap().size(), QSize(40, 30));
    // 40 x 30 is below the least range, so the range goes back from 1200 x 800 to 300 x 300.
    EXPECT_EQ(editor.GetmaxXmaxY(), (t_vect2{300, 300}));
    // Still the two earlier messages: a picture that is taken over is not announced.
    EXPECT_EQ(notifier.messages.size(), 2u);
}

TEST_F(SecondaryWindows, ImportWindowsTellWhetherOkClosedThem) {
    TFormImportPicture& picture = *GetFormImportPicture();
    TFormImportHTML& html = *GetFormImportHTML();
    // Closed without the OK button, both windows must leave f_ok false, so a caller can tell
    // giving up from accepting. The casts give the list one common pointer type.
    for (QDialog* window : {static_cast<QDialog*>(&picture), static_cast<QDialog*>(&html)}) {
        window->show();
        window->close();
    }
    EXPECT_FALSE(picture.f_ok);
    EXPECT_FALSE(html.f_ok);

    html.GetMemoHTML()->setPlainText("<b>Hello</b>");
    html.show();
    QTest::mouseClick(html.GetButtonOK(), Qt::LeftButton);
    EXPECT_TRUE(html.f_ok);
    EXPECT_FALSE(html.isVisible());
    // Shown again: not yet OK, the text kept.
    html.show();
    // Showing the window clears f_ok. Otherwise the OK of the last time would still count if the
    // user closed the window now.
    EXPECT_FALSE(html.f_ok);
    EXPECT_EQ(html.GetMemoHTML()->toPlainText().toStdString(), "<b>Hello</b>");
    html.close();

    picture.show();
    // No picture has been loaded in this test, and OK is told all the same: f_ok says how the
    // window was closed, not whether it holds anything.
    QTest::mouseClick(picture.GetButtonOK(), Qt::LeftButton);
    EXPECT_TRUE(picture.f_ok);
}

} // namespace
} // namespace tv
