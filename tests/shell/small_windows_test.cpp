/*
 * Checks the program's smaller windows and helpers, from the marked-up message, progress, splash
 * and about windows to the side panel, the sail chart window and the menu and combo helpers.
 * Windows that stand alone are built, driven and read back through their widgets; tests that need
 * settings, the notifier or a main window build on MainWindowTest. Modal windows get their keys
 * from a timer queued before they open. A panel that the main window has adopted is a local of its
 * test and is released again at the end.
 */
#include "shell_fixtures.h"

#include "boat/project/sail_chart.h"
#include "boat/project/viewer_project.h"
#include "settings/tarvano_software.h"
#include "shell/associated_panel.h"
#include "shell/custom_message.h"
#include "shell/splash.h"
#include "shell/tools_tn.h"
#include "shell/work_progress.h"
#include "view/drawing2d/graphic_editor32.h"
#include "view/windows/form_sail_chart.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tv::test {
namespace {

// One run of text read back from the rendered document.
struct MarkupRun {
    // The defaults describe plain black text that is not centred, so an expected run names only
    // what differs. The order of the fields matters, since the cases fill them by position.
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor colour = Qt::black;
    bool centred = false;
    friend bool operator==(const MarkupRun&, const MarkupRun&) = default;
};

// Lets a failed comparison print runs in readable form: a bold "b" comes out as "b" b1 i0 u0
// #000000 c0. Without it googletest would dump the object's bytes.
std::ostream& operator<<(std::ostream& p_out, const MarkupRun& p_run) {
    return p_out << '"' << p_run.text << "\" b" << p_run.bold << " i" << p_run.italic << " u"
                 << p_run.underline << ' ' << p_run.colour.name().toStdString() << " c" << p_run.centred;
}

// The runs of the document, a block break read as a run "\n".
std::vector<MarkupRun> markup_runs(const QTextEdit& p_edit) {
    std::vector<MarkupRun> runs;
    for (QTextBlock block = p_edit.document()->begin(); block.isValid(); block = block.next()) {
        if (block != p_edit.document()->begin())
            runs.push_back({"\n"});
        // A fragment is a stretch of text with one format, so neighbouring text with equal
        // attributes comes back as a single run. Centring belongs to the block and is the same for
        // all its runs.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            runs.push_back({fragment.text().toStdString(), format.fontWeight() >= QFont::Bold,
                            format.fontItalic(), format.fontUnderline(), format.foreground().color(),
                            block.blockFormat().alignment().testFlag(Qt::AlignHCenter)});
        }
    }
    return runs;
}

TEST(CustomMarkup, RendersRunsWithTheirAttributes) {
    struct MarkupCase {
        std::string markup;
        std::vector<MarkupRun> runs;
    };
    const QColor red(255, 0, 0);
    // The expected lists count changes of format and not tags. An empty block yields no run of its
    // own, so a leading line break gives just the break.
    const std::vector<MarkupCase> cases = {
        {"a<b>b</b>c", {{"a"}, {"b", true}, {"c"}}},
        {"x &lt;y&gt;", {{"x <y>"}}},
        // An unknown tag is shown as written, in the colour that runs.
        {"<red>warn<zzz>z", {{"warn<zzz>z", false, false, false, red}}},
        {"<br><center><b>T", {{"\n"}, {"T", true, false, false, Qt::black, true}}},
        {"<i>a</i><u>b</u><green>c",
         {{"a", false, true}, {"b", false, false, true}, {"c", false, false, false, QColor(0, 128, 0)}}},
        // A "<" inside a tag is shown with what comes before it.
        {"a<q<b>c", {{"a<q"}, {"c", true}}},
        // CR LF pairs are dropped: lines break only at "br".
        {"a\r\nb", {{"ab"}}},
        // A "<" without a ">" ends the text as it stands.
        {"a<b", {{"a<b"}}},
        {"<b>x</b>y<z", {{"x", true}, {"y<z"}}},
    };
    for (const MarkupCase& c : cases) {
        QTextEdit edit;
        render_custom_markup(edit, c.markup);
        EXPECT_EQ(markup_runs(edit), c.runs) << c.markup;
    }
}

TEST(CustomMarkup, FontTagAndDefaults) {
    QTextEdit edit;
    render_custom_markup(edit, "a<font face=\"Arial\" size=\"12\">b<font size=\"big\">c");
    const QTextBlock block = edit.document()->begin();
    // Collects one format per fragment. The "a" has the application's font at 8 points; "b" and
    // "c" make one fragment, because the second font tag gives no usable size and so changes
    // nothing.
    std::vector<QTextCharFormat> formats;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        formats.push_back(it.fragment().charFormat());
    ASSERT_EQ(formats.size(), 2u) << "b and c share their font";
    EXPECT_EQ(formats[0].fontPointSize(), 8);
    EXPECT_EQ(formats[0].fontFamilies().toStringList().value(0), QApplication::font().family());
    EXPECT_EQ(formats[1].fontFamilies().toStringList().value(0), "Arial");
    // A size that is not a whole number keeps the size.
    EXPECT_EQ(formats[1].fontPointSize(), 12);
    // Rendering again starts from the defaults.
    render_custom_markup(edit, "z");
    EXPECT_EQ(edit.document()->begin().begin().fragment().charFormat().fontPointSize(), 8);
}

TEST(CustomMessage, HeightFollowsTheTextAndWidthIsKept) {
    std::vector<int> heights;
    for (const std::string& markup :
         {std::string("One line"), std::string("One<br>two<br>three<br>four<br>five<br>six")}) {
        TFormCustomMessage message;
        message.Prepare("Measure", markup, 300, 0);
        message.show();
        // The events of showing the window are run before it is measured, so that changes of size
        // made while the text is laid out have arrived.
        QApplication::processEvents();
        EXPECT_EQ(message.width(), 300);
        EXPECT_EQ(message.windowTitle(), "Measure");
        EXPECT_TRUE(message.f_enableResizeRequestEvent);
        EXPECT_TRUE(message.GetButtonOk()->hasFocus());
        EXPECT_TRUE(message.GetTextArea()->toPlainText().endsWith('\n')) << "a line break follows the text";
        heights.push_back(message.height());
    }
    // Five more lines must add more than 40 pixels, which is over 8 a line and leaves room for
    // fonts of different heights.
    EXPECT_GT(heights[1], heights[0] + 40);
    TFormCustomMessage fixed;
    fixed.Prepare("Fixed", "One<br>two<br>three<br>four<br>five<br>six", 280, 90);
    fixed.show();
    QApplication::processEvents();
    EXPECT_EQ(fixed.size(), QSize(280, 90));
    EXPECT_FALSE(fixed.f_enableResizeRequestEvent);
}

// Without a width asked for, the window is as wide as its longest line: no line is broken.
TEST(CustomMessage, WithoutAWidthNoLineIsBroken) {
    TFormCustomMessage message;
    message.Prepare(
        "2D Distance",
        "<br><center><b>2D Distance:   3.657 m<br></b></center><br><i>Warning! This is a projected "
        "distance.<br>Please select the correct view point/projection axis before any measurement!</i>",
        0, 0);
    message.show();
    QApplication::processEvents();
    const QTextDocument& document = *message.GetTextArea()->document();
    // A block is one line of the markup; a layout with more than one line would mean that the text
    // was wrapped. Blocks without text are covered by allowing fewer.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.layout()->lineCount(), 1) << block.text().toStdString();
    EXPECT_LE(message.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    // The viewport must show the whole document. The cast drops a fraction, and one more pixel is
    // allowed: a height of 96.6 asks for at least 95.
    EXPECT_GE(message.GetTextArea()->viewport()->height(), static_cast<int>(document.size().height()) - 1);
}

TEST(CustomMessage, EscapeAndEnterClose) {
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        TFormCustomMessage message;
        message.Prepare("Message", "text", 200, 100);
        // Queued before exec, which blocks: the key is sent once exec runs its event loop. The
        // captured reference stays valid because exec returns only after the window has closed.
        QTimer::singleShot(0, [&] { QTest::keyClick(&message, key); });
        message.exec();
        EXPECT_FALSE(message.isVisible());
    }
}

TEST(WorkProgress, RangeAndPosition) {
    TFormWorkProgressStatus progress;
    EXPECT_EQ(progress.textInfo(), "--");
    progress.initialize(0, 10, "Download");
    EXPECT_EQ(progress.windowTitle(), "Download");
    progress.setPosition(4);
    // The range is 0 to 10 here, and a position outside it is ignored rather than limited: 11 and
    // -1 both leave the 4.
    progress.setPosition(11);
    progress.setPosition(-1);
    EXPECT_EQ(progress.position(), 4);
    progress.setPositionTextAndUpdate(10, "file 2");
    EXPECT_EQ(progress.position(), 10);
    EXPECT_EQ(progress.textInfo(), "file 2");
    progress.initialize(5, 20, "Again");
    EXPECT_EQ(progress.position(), 5);
    progress.setMin(2);
    progress.setMax(30);
    EXPECT_EQ(progress.min(), 2);
    EXPECT_EQ(progress.max(), 30);
    EXPECT_FALSE(progress.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(Splash, ClosesAndFreesItselfAndRepaintsTheView) {
    QWidget owner;
    // Called through the plain pointer: gcc -O2 sees a possible null behind the guarded one.
    auto* created = new TFormSplashTNViewer(&owner);
    // Turns null when the window deletes itself, which is how the test notices. From then on the
    // plain pointer must not be used, though it still holds the old address.
    QPointer<TFormSplashTNViewer> splash = created;
    EXPECT_EQ(created->GetCloseTimer().interval(), 2000);
    EXPECT_TRUE(created->GetCloseTimer().isActive());
    EXPECT_EQ(created->size(), QSize(400, 134));
    EXPECT_TRUE(created->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QImage standard = created->GetPicture()->pixmap().toImage();
    created->SetModeAgent(true);
    EXPECT_NE(created->GetPicture()->pixmap().toImage(), standard);
    int repaints = 0;
    created->f_repaintView = [&] { ++repaints; };
    created->GetCloseTimer().setInterval(5);
    created->GetCloseTimer().start();
    created->show();
    // The wait runs the event loop, in which the shortened timer fires, the window closes and is
    // deleted; the repaint callback must have come exactly once by then.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 2000);
    EXPECT_EQ(repaints, 1);
}

TEST_F(MainWindowTest, SplashAtCreationAndAboutBox) {
    auto window = make_window();
    ASSERT_NE(window->GetSplash(), nullptr);
    EXPECT_TRUE(window->GetSplash()->isVisible());
    // The splash is told the edition, not the mode.
    EXPECT_TRUE(window->GetSplash()->GetModeAgent());
    // Its close repaints the view and builds nothing: it may come while a build reports progress.
    const int refreshes = view.refreshes;
    window->GetSplash()->GetCloseTimer().start(5);
    QTRY_VERIFY_WITH_TIMEOUT(window->GetSplash() == nullptr, 2000);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "repaint"), 1);
    EXPECT_EQ(view.refreshes, refreshes);

    EXPECT_EQ(window->AboutVersionText(false), "Version: 06 / May / 2024\r\nFile version: 03-05-2024");
    EXPECT_EQ(window->AboutVersionText(true), "Version: 06 / May / 2024\r\nFile version: 03-05-2024\r\n"
                                              "Install version: 06-05-2024\r\nLibrary: ");

    TFormTNViewerAPropos about(window.get());
    std::vector<std::string> opened;
    // Collects the addresses so that no browser or mail program is started. Returning true tells
    // the about box that the opening succeeded.
    about.f_openUrl = [&](const std::string& p_url) {
        opened.push_back(p_url);
        return true;
    };
    window->SetAboutBox(&about);
    QAction* command = window->GetCommands().about;
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());
    // The command opens the box modally and returns only when it closes, so these steps are queued
    // first and end with Escape.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(about.isVisible());
        emit about.GetSiteLink()->linkActivated("https://www.tarvano.example/");
        emit about.GetMailLink()->linkActivated("mailto:support@tarvano.example");
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    command->trigger();
    EXPECT_EQ(about.windowTitle(), "About...");
    // The main window's text breaks its lines with CR LF, the label with LF alone.
    EXPECT_EQ(about.GetVersionLabel()->text(), "Version: 06 / May / 2024\nFile version: 03-05-2024");
    // The box is closed by now, so isVisible would be false for each label in it; isVisibleTo
    // tells whether this one was hidden itself.
    EXPECT_FALSE(about.GetAddressLabel()->isVisibleTo(&about)) << "no postal address is set";
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://www.tarvano.example/", "mailto:support@tarvano.example"}));
    window->SetAboutBox(nullptr);
}

// Only refused addresses are tried, since an accepted one would start a program on the desktop.
// Plain http is among them, as are local files, scripts and an empty text.
TEST(OpenUrl, OnlyWebPagesAndMail) {
    for (const char* url : {"file:///etc/passwd", "http://www.tarvano.example/", "javascript:alert(1)", ""})
        EXPECT_FALSE(open_url_with_desktop(url)) << url;
}

class AssociatedPanelTest : public MainWindowTest {};

TEST_F(AssociatedPanelTest, PlacementReadAndStored) {
    auto& windows = tarvano_software().GetSettings().f_config.confWindows;
    // A width of -1 stands for no stored placement, so the first panel opens at its own default
    // position.
    windows.confFormTNViewerAssociatedInformationPanel.width = -1;
    {
        // The inner block ends the panel's life before the settings are read, because its
        // destructor is what stores the placement.
        TFormTNViewerAssociatedInformationPanel panel;
        EXPECT_EQ(panel.pos(), QPoint(300, 100));
        EXPECT_EQ(panel.windowTitle(), "Associated information");
        panel.setGeometry(320, 140, 250, 410);
    }
    const t_configWindow stored = windows.confFormTNViewerAssociatedInformationPanel;
    EXPECT_EQ(stored.width, 250);
    EXPECT_EQ(stored.height, 410);
    EXPECT_EQ(stored.left, 320);
    EXPECT_EQ(stored.top, 140);
    EXPECT_FALSE(stored.visible);
    TFormTNViewerAssociatedInformationPanel again;
    EXPECT_EQ(again.geometry(), QRect(320, 140, 250, 410));
}

TEST_F(AssociatedPanelTest, ReadOnlyModeAndRefresh) {
    TFormTNViewerAssociatedInformationPanel panel;
    // The panel has not been shown yet, so isVisible would be false for each child; isVisibleTo
    // asks what would be seen if it were.
    EXPECT_FALSE(panel.GetButtonClose()->isVisibleTo(&panel));
    EXPECT_EQ(panel.GetPages()->tabText(0), "Picture");
    EXPECT_EQ(panel.GetPages()->tabText(1), "Text");
    panel.SetModeLectureSeule();
    EXPECT_TRUE(panel.GetButtonClose()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.GetPages()->tabBar()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));

    // GetBitmap and GetHTMLStringList give access to the panel's own contents, filled here in
    // place. The picture control and the text browser take them over when the panel is shown,
    // without a separate refresh.
    panel.GetBitmap() = QImage(120, 450, QImage::Format_ARGB32);
    panel.GetBitmap().fill(Qt::blue);
    panel.GetHTMLStringList().Add("<p>Hello</p>");
    panel.GetHTMLStringList().Add("<p>world</p>");
    panel.show();
    TGraphicEditor32& picture = *panel.GetPictureControl();
    EXPECT_EQ(picture.GetBitmapFond().size(), QSize(120, 450));
    EXPECT_TRUE(picture.GetUseBitmapFond());
    EXPECT_EQ(picture.GetminXminY()[0], 0.0f);
    // The range shown is at least 300 each way: the picture's width of 120 is raised to 300, while
    // its height of 450 is larger and stays.
    EXPECT_EQ(picture.GetmaxXmaxY()[0], 300.0f);
    EXPECT_EQ(picture.GetmaxXmaxY()[1], 450.0f);
    EXPECT_EQ(panel.GetTextBrowser()->toPlainText().simplified(), "Hello world");

    // Without new framing the view's window stays.
    picture.SetmaxXmaxY({500.0f, 500.0f});
    panel.RefreshContent(false);
    EXPECT_EQ(picture.GetmaxXmaxY()[0], 500.0f);
    panel.GetButtonClose()->click();
    EXPECT_FALSE(panel.isVisible());
}

// A picture whose corners have their own colours (red top left, green top right, blue bottom left,
// white bottom right), blended in between.
QImage corner_gradient(int p_width, int p_height) {
    QImage picture(p_width, p_height, QImage::Format_ARGB32);
    for (int y = 0; y < p_height; ++y)
        for (int x = 0; x < p_width; ++x) {
            // u runs from 0 at the left to 1 at the right, v from 0 at the top to 1 at the bottom.
            // Dividing by the size less one gives the last pixel exactly 1, and needs at least two
            // pixels each way.
            const double u = double(x) / (p_width - 1);
            const double v = double(y) / (p_height - 1);
            // Blends one channel from its values at the top left, top right, bottom left and
            // bottom right. For red these are 255, 0, 0, 255, so the middle gives 127.5, rounded
            // to 128.
            const auto mix = [u, v](int p_tl, int p_tr, int p_bl, int p_br) {
                return int(
                    std::lround((1 - v) * ((1 - u) * p_tl + u * p_tr) + v * ((1 - u) * p_bl + u * p_br)));
            };
            picture.setPixelColor(x, y,
                                  QColor(mix(255, 0, 0, 255), mix(0, 255, 0, 255), mix(0, 0, 255, 255)));
        }
    return picture;
}

// Near a corner the gradient has already moved a little, and scaling blends pixels, so each
// channel may be off by 24: against pure red a value of 231 still passes, 230 does not.
bool near_colour(const QColor& p_seen, const QColor& p_expected) {
    return std::abs(p_seen.red() - p_expected.red()) <= 24 &&
           std::abs(p_seen.green() - p_expected.green()) <= 24 &&
           std::abs(p_seen.blue() - p_expected.blue()) <= 24;
}

TEST_F(AssociatedPanelTest, ThePictureIsShownWholeWithItsCornersAtTheirPlaces) {
    TFormTNViewerAssociatedInformationPanel panel;
    panel.SetModeLectureSeule();
    panel.resize(360, 480);
    panel.show();
    QApplication::processEvents();
    TGraphicEditor32& control = *panel.GetPictureControl();
    const int w = control.width();
    const int h = control.height();
    // Fatal, because the first picture relies on it: at twice the control's size its sides are
    // over 300 only if the control's are over 150. The minimum range then does not widen it, and
    // it fills the control exactly.
    ASSERT_GT(w, 150);
    ASSERT_GT(h, 150);
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);

    // A picture of the page's shape fills it.
    panel.GetBitmap() = corner_gradient(2 * w, 2 * h);
    panel.RefreshContent(true);
    QImage seen = control.grab().toImage();
    const int inset = 3;
    EXPECT_TRUE(near_colour(seen.pixelColor(inset, inset), red))
        << seen.pixelColor(inset, inset).name().toStdString();
    EXPECT_TRUE(near_colour(seen.pixelColor(w - 1 - inset, inset), green));
    EXPECT_TRUE(near_colour(seen.pixelColor(inset, h - 1 - inset), blue));
    EXPECT_TRUE(near_colour(seen.pixelColor(w - 1 - inset, h - 1 - inset), white));

    // Small and wide pictures keep their shape inside the range they set, their corners where the
    // control places them.
    for (const QSize size : {QSize(64, 48), QSize(400, 300)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        panel.GetBitmap() = corner_gradient(size.width(), size.height());
        panel.RefreshContent(true);
        seen = control.grab().toImage();
        // The drawing's vertical axis points up, so the picture's top edge is at its height and
        // its bottom edge at 0, whereas canvas positions count downwards.
        const t_vect2 topLeft = control.ReelToCanvas({0.0f, static_cast<float>(size.height())});
        const t_vect2 bottomRight = control.ReelToCanvas({static_cast<float>(size.width()), 0.0f});
        const double scaleX = double(bottomRight[0] - topLeft[0]) / size.width();
        const double scaleY = double(bottomRight[1] - topLeft[1]) / size.height();
        EXPECT_NEAR(scaleX, scaleY, 1e-3) << "undistorted";
        const auto at = [&](double p_x, double p_y) {
            return seen.pixelColor(int(std::lround(double(topLeft[0]) + p_x * scaleX)),
                                   int(std::lround(double(topLeft[1]) + p_y * scaleY)));
        };
        // Two pixels on the screen, expressed in pixels of the picture, so the samples keep clear
        // of the edge at either scale.
        const double in = 2.0 / scaleX;
        EXPECT_TRUE(near_colour(at(in, in), red)) << at(in, in).name().toStdString();
        EXPECT_TRUE(near_colour(at(size.width() - in, in), green));
        EXPECT_TRUE(near_colour(at(in, size.height() - in), blue));
        EXPECT_TRUE(near_colour(at(size.width() - in, size.height() - in), white));
        // The scale is set by the tighter direction of a range of at least 300 by 300. In a
        // control of 330 by 420 the 64 by 48 picture gets min(330 / 300, 420 / 300) = 1.1 and is
        // about 70 pixels wide, not the full 330.
        const double range =
            std::min(double(w) / std::max(size.width(), 300), double(h) / std::max(size.height(), 300));
        EXPECT_NEAR(double(bottomRight[0] - topLeft[0]), size.width() * range, 1.0)
            << "as large as its range lets it";
    }
}

TEST_F(AssociatedPanelTest, TextLoadsNothingFromOutside) {
    TFormTNViewerAssociatedInformationPanel panel;
    panel.GetHTMLStringList().Add(
        "<p><img src=\"http://127.0.0.1:9/x.png\"><a href=\"file:///etc/passwd\">f</a>"
        "<img src=\"file:///etc/hostname\"></p>");
    panel.GetPages()->setCurrentIndex(1);
    panel.show();
    QApplication::processEvents();
    AssociatedTextBrowser& browser = *panel.GetTextBrowser();
    // Without a request the loop below would have nothing to check and would pass for the wrong
    // reason.
    EXPECT_FALSE(browser.GetRequested().isEmpty());
    for (const QUrl& url : browser.GetRequested()) {
        const QVariant loaded = browser.document()->resource(QTextDocument::ImageResource, url);
        EXPECT_TRUE(qvariant_cast<QImage>(loaded).isNull() && loaded.toByteArray().isEmpty())
            << url.toString().toStdString();
    }
    // A picture embedded in the text is shown.
    const QUrl embedded(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/"
        "pLvAAAAAElFTkSuQmCC");
    // A data address carries its bytes in itself and needs nothing from outside, so it still
    // resolves, here to a picture of one pixel.
    EXPECT_EQ(
        qvariant_cast<QImage>(browser.document()->resource(QTextDocument::ImageResource, embedded)).size(),
        QSize(1, 1));
    // A link opens nothing: the text stays where it is.
    const QUrl before = browser.source();
    emit browser.anchorClicked(QUrl("file:///etc/passwd"));
    EXPECT_EQ(browser.source(), before);
    EXPECT_TRUE(browser.toPlainText().contains("f"));
}

TEST_F(AssociatedPanelTest, PasteFromClipboard) {
    TFormTNViewerAssociatedInformationPanel panel;
    // The clipboard is shared with the other tests, so it is emptied before use and again at the
    // end.
    QApplication::clipboard()->clear();
    panel.PasteFromClipboard();
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Error loading picture from clipboard!"});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
    panel.show();
    panel.activateWindow();
    // Shortcuts work only in the active window, so the test waits for that before it sends Ctrl+V.
    // The key goes to the tab pages and has to reach the panel's paste.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    QTest::keyClick(panel.GetPages(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panel.GetBitmap().size(), QSize(40, 30));
    EXPECT_EQ(panel.GetPictureControl()->GetBitmapFond().size(), QSize(40, 30));
    EXPECT_EQ(notifier.messages.size(), 1u);
    QApplication::clipboard()->clear();
}

TEST(ToolsTN, DeleteSubmenuItemsFromTheMiddle) {
    QMenu menu;
    for (const char* caption : {"a", "b", "c", "d"})
        menu.addAction(caption);
    QPointer<QMenu> sub = menu.addMenu("e");
    QPointer<QAction> c = menu.actions()[2];
    // The index counts from 0 and names the first entry to go: of five entries a and b stay. The
    // guarded pointers show that the action and the submenu are deleted and not just taken out of
    // the menu.
    DeleteSubmenuItemsFrom(menu, 2);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), "b");
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(sub.isNull());
}

TEST(ToolsTN, FitComboDropDownWidth) {
    QComboBox combo;
    combo.resize(200, 24);
    combo.addItems({"a", "bb"});
    EXPECT_EQ(FitComboDropDownWidth(combo), 200) << "never narrower than the combo";
    const QString longText(80, 'W');
    combo.addItem(longText);
    // Measured with the font of the list, which may differ from that of the combo.
    const int text = combo.view()->fontMetrics().horizontalAdvance(longText);
    const int frame = combo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &combo);
    EXPECT_EQ(FitComboDropDownWidth(combo), text + 10 + frame);
    EXPECT_EQ(combo.view()->minimumWidth(), text + 10 + frame);
    combo.setMaxVisibleItems(2);
    const int bar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // Three entries with room for two need a scroll bar, whose width is added so that it does not
    // cover the text.
    EXPECT_EQ(FitComboDropDownWidth(combo), text + 10 + frame + bar);
}

} // namespace
} // namespace tv::test

namespace tv::test {
namespace {

TEST_F(MainWindowTest, AssociatedPictureAndTextShownInThePanel) {
    auto window = make_window();
    TFormTNViewerAssociatedInformationPanel panel;
    window->SetAssociatedInformationPanel(&panel);
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    t_TarvanoViewerProject& project = *window->GetProject();
    project.f_showPicture = 1;
    project.f_picture.width = 2;
    project.f_picture.height = 1;
    // Four bytes a pixel in the order red, green, blue, alpha: an opaque red pixel followed by an
    // opaque blue one, which is read back at column 1 below.
    project.f_picture.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    project.f_showHTML = 1;
    project.f_html.Clear();
    project.f_html.Add("<p>Rig notes</p>");
    window->RegisterLoadedProject(false, "first.xvk");
    window->resize(900, 600);
    window->show();
    QApplication::processEvents();

    QAction* picture = window->GetCommands().associatedPicture;
    ASSERT_TRUE(picture->isEnabled());
    picture->trigger();
    QWidget& content = *window->GetContentPanel();
    // The panel is a child of the window, so the content area's top is converted to the window's
    // coordinates. Above and below, the height of the options bar and 2 pixels are left free,
    // which takes twice the bar and 4 from the height.
    const int top = content.mapTo(window.get(), QPoint(0, 0)).y() + view.GetOptionsBarHeight() + 2;
    const int height = content.height() - 2 * view.GetOptionsBarHeight() - 4;
    EXPECT_EQ(panel.parentWidget(), window.get());
    EXPECT_EQ(panel.geometry(), QRect(window->width() - 300, top, 300, height));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.GetPages()->tabBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.GetPages()->currentIndex(), 0);
    ASSERT_EQ(panel.GetBitmap().size(), QSize(2, 1));
    EXPECT_EQ(panel.GetBitmap().pixelColor(1, 0), QColor(0, 0, 255));

    // Later displays keep the width the panel has.
    panel.resize(250, panel.height());
    window->GetCommands().associatedText->trigger();
    // The panel stays against the window's right side, so its left edge follows the width: in a
    // window of 900 it moves from 600 to 650.
    EXPECT_EQ(panel.geometry(), QRect(window->width() - 250, top, 250, height));
    EXPECT_EQ(panel.GetPages()->currentIndex(), 1);
    EXPECT_EQ(panel.GetTextBrowser()->toPlainText().trimmed(), "Rig notes");
    // The window became the panel's parent when it showed it. The panel is a local of this test,
    // so both ties are undone here, before either object is destroyed.
    window->SetAssociatedInformationPanel(nullptr);
    panel.setParent(nullptr);
}

TEST_F(MainWindowTest, SailChartShownReadOnlyInPlaceOfThePanel) {
    auto window = make_window();
    TFormTNViewerAssociatedInformationPanel panel;
    TFormSailChart chartWindow;
    window->SetAssociatedInformationPanel(&panel);
    window->SetSailChartWindow(&chartWindow);
    ASSERT_EQ(window->LoadProjectFile(project_files().plain, nullptr, true), 0);
    t_TarvanoViewerProject& project = *window->GetProject();
    project.f_sailChart = std::make_unique<t_SailChart>();
    project.f_sailChart->ajouter(std::make_unique<t_ZoneSailChart>());
    project.f_showPicture = 1;
    project.f_picture.width = 1;
    project.f_picture.height = 1;
    project.f_picture.pixels = {255, 0, 0, 255};
    window->RegisterLoadedProject(false, "first.xvk");
    window->resize(900, 600);
    window->show();
    QApplication::processEvents();

    QAction* command = window->GetCommands().sailChart;
    ASSERT_TRUE(command->isVisible());
    ASSERT_TRUE(command->isEnabled());
    // The panel is shown first, so that the chart has something to take the place of.
    window->GetCommands().associatedPicture->trigger();
    command->trigger();
    QWidget& content = *window->GetContentPanel();
    const int top = content.mapTo(window.get(), QPoint(0, 0)).y() + view.GetOptionsBarHeight() + 2;
    const int height = content.height() - 2 * view.GetOptionsBarHeight() - 4;
    EXPECT_EQ(chartWindow.parentWidget(), window.get());
    EXPECT_EQ(chartWindow.geometry(), QRect(window->width() - 300, top, 300, height));
    EXPECT_TRUE(chartWindow.isVisible());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(chartWindow.f_locked);
    ASSERT_NE(chartWindow.f_SailChart, nullptr);
    // The chart window works on a copy: the object differs from the sub-project's, the single zone
    // is the same.
    EXPECT_NE(chartWindow.f_SailChart.get(), window->GetSubProjects()[0].chart.get());
    EXPECT_EQ(chartWindow.f_SailChart->GetCount(), 1);

    // A sub-project without a chart shows an empty one; the chart stays shown on a click.
    project.f_sailChart.reset();
    // The answer has to be waiting before the load asks its question; the file then joins as a
    // second sub-project.
    notifier.Answer(mrYes); // "Add project"
    ASSERT_EQ(window->LoadProjectFile(project_files().other, nullptr, true), 0);
    window->BuildProjectsMenu();
    window->GetProjectsMenu()->actions()[1]->trigger();
    EXPECT_TRUE(chartWindow.isVisible());
    EXPECT_EQ(chartWindow.f_SailChart->GetCount(), 0);
    // The first sub-project's chart and picture stay reachable.
    window->GetProjectsMenu()->actions()[0]->trigger();
    // The count is 1 again although the project's own chart was reset above, so the sub-project
    // holds the chart itself from the time it was registered.
    EXPECT_EQ(chartWindow.f_SailChart->GetCount(), 1);
    window->GetCommands().associatedPicture->trigger();
    EXPECT_FALSE(chartWindow.isVisible());
    EXPECT_EQ(panel.GetBitmap().size(), QSize(1, 1));

    // Both windows were adopted by the main window and are released in the same way.
    window->SetAssociatedInformationPanel(nullptr);
    window->SetSailChartWindow(nullptr);
    panel.setParent(nullptr);
    chartWindow.setParent(nullptr);
}

} // namespace
} // namespace tv::test
