/*
 * These tests publish orders through TFormPublisher against a fake order service, then list,
 * download and edit them again in its window. What the publisher did is read back from two places:
 * the service keeps the uploads, files, orders and names of the operations it received, and the
 * notifier keeps the messages and dialogs the user would have seen. Switches on the service
 * (delays, failures, refusals) are set before the call they should affect. PublisherTest covers
 * sending an order, and PublisherWindowTest adds a window already initialised on a small set of
 * orders. Downloads run through the Qt event loop, so those tests wait for a state to change
 * rather than reading it straight after the click.
 */
#include "online/ui/publisher.h"

#include "support/fake_order_service.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/ui/when_modal.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kKey = "7b3e";
// The length is given because the text holds a NUL: built from the bare literal, the string would
// stop after "XVK". 4 bytes up to the NUL, 7 for "project", 1 for 0xFF and 6 for " bytes" make 18.
// Code that treated the project as text would lose or change some of them.
const std::string kProjectBytes = std::string("XVK\0project\xFF bytes", 18);

class PublisherTest : public test::TempDirTest {
protected:
    // User "3" is the owner that the tests below expect on published orders, and the one they give
    // to the orders seeded for Ann.
    PublisherTest() { service.AddUser(kKey, "3", "Ann"); }

    // Sends the same 18 bytes as boat.xvk for the given reference and returns what SaveOnline
    // returns. Each call uses a new TFormPublisher, so nothing carries over between two calls
    // except what the service and the notifier hold. Tests that need the publisher itself, to set
    // it up or to question it afterwards, build their own.
    bool Publish(const std::string& p_reference, const std::string& p_comment = "") {
        TMemoryStream project;
        project.WriteBuffer(kProjectBytes.data(), static_cast<int64_t>(kProjectBytes.size()));
        t_commande order;
        order.CommandeRef = p_reference;
        order.dateLivraison = "2027-01-15";
        order.EtatCommande = "New order";
        order.Comment = p_comment;
        TFormPublisher publisher;
        return publisher.SaveOnline(project, temp.file("work/boat.xvk"), order, key, service.Base(),
                                    temp.file("publish"));
    }
    bool Uploaded() const { return !service.Uploads().empty(); }

    test::FakeOrderService service;
    // It is not passed to the publisher anywhere; the tests just read what it collected. Its lists
    // grow over a test, so a test that checks messages twice clears them in between.
    test::RecordingNotifier notifier;
    // A member rather than the constant, so that a test can publish under a key the service does
    // not know.
    std::string key = kKey;
};

TEST_F(PublisherTest, ANewReferenceIsPublishedWithoutAQuestion) {
    EXPECT_TRUE(Publish("R-1", "it's \"big\"\\\r\nnext"));
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_THAT(notifier.messages, ElementsAre("Order: R-1 has been published."));
    // The file is stored under its bare name, without the "work/" folder of the path given to
    // SaveOnline.
    ASSERT_EQ(service.Uploads().count("boat.xvk"), 1u);
    EXPECT_EQ(service.Uploads().at("boat.xvk"), kProjectBytes);
    ASSERT_EQ(service.Files().size(), 1u);
    EXPECT_EQ(service.Files()[0].CheminFichier, "upload/boat.xvk");
    ASSERT_EQ(service.Orders().size(), 1u);
    const test::FakeOrder order = service.Orders()[0];
    // The order refers to its file by identifier, so the file has to be registered before the
    // order can be.
    EXPECT_EQ(order.idFichierCommande, service.Files()[0].idFichier);
    EXPECT_EQ(order.Comment, "it\\'s \\\"big\\\"\\\\\\r\\nnext");
    // Publish() fills in neither the groups, the filter nor the user, so these three values do not
    // come from the test's own assignments.
    EXPECT_EQ(order.listeGroupe, "7;8");
    EXPECT_EQ(order.filter, "paramfilter UNUSE");
    EXPECT_EQ(order.idUserCommande, "3");
}

TEST_F(PublisherTest, AnExistingReferenceAsksFirst) {
    test::FakeOrder existing;
    existing.CommandeRef = "R-1";
    existing.idUserCommande = "3";
    service.AddOrder(existing, "old.xvk", "old bytes");

    // The answer is set before publishing because the question is asked inside SaveOnline, which
    // does not return until it has one.
    notifier.Answer(mrNo);
    EXPECT_FALSE(Publish("R-1"));
    ASSERT_EQ(notifier.dialogs.size(), 1u);
    EXPECT_EQ(notifier.dialogs[0].message,
              "The order ref: R-1 already exist.\rDo you realy want to overwrite it?");
    EXPECT_TRUE(notifier.messages.empty());
    // Looks for this one name instead of calling Uploaded(), so the result does not depend on
    // where the service keeps the file seeded with the existing order.
    EXPECT_EQ(service.Uploads().count("boat.xvk"), 0u);
    EXPECT_THAT(service.Operations(), Not(Contains("addCommande")));

    notifier.Answer(mrYes);
    EXPECT_TRUE(Publish("R-1"));
    EXPECT_THAT(notifier.messages, ElementsAre("Order: R-1 has been overwritten."));
    EXPECT_EQ(service.Uploads().at("boat.xvk"), kProjectBytes);
    // Overwriting sends new bytes but registers no new file entry; the single order checked below
    // shows that it is replaced, not added a second time.
    EXPECT_THAT(service.Operations(), Not(Contains("addFichier")));
    ASSERT_EQ(service.Orders().size(), 1u);
    // The order keeps the file it had.
    EXPECT_EQ(service.Orders()[0].idFichierCommande, service.Files()[0].idFichier);
}

TEST_F(PublisherTest, RefusalsUploadNothing) {
    // No order R-2 was seeded: this switch alone makes the service refuse, and the user gets a
    // message with no question to answer.
    service.overwriteForbidden = true;
    EXPECT_FALSE(Publish("R-2"));
    EXPECT_THAT(notifier.messages,
                ElementsAre("The order ref: R-2 already exist.\rYou are not allowed to overwrite it."));
    EXPECT_FALSE(Uploaded());

    notifier.messages.clear();
    // overwriteForbidden is still set here, yet the message is the one about the module, so the
    // key is judged before the reference.
    key = "unknown";
    EXPECT_FALSE(Publish("R-3"));
    EXPECT_THAT(notifier.messages,
                ElementsAre("You are not allowed to use the online order module.\r Please contact Lmv."));
    EXPECT_FALSE(Uploaded());
    EXPECT_TRUE(service.Orders().empty());
}

// The upload comes before both registrations, so a failure there leaves neither a file entry nor
// an order pointing at bytes that were not stored.
TEST_F(PublisherTest, AFailedUploadRegistersNoOrder) {
    service.uploadFails = true;
    EXPECT_FALSE(Publish("R-4"));
    EXPECT_THAT(notifier.messages, ElementsAre("Error uploading the file: 500"));
    EXPECT_THAT(service.Operations(), Not(Contains("addFichier")));
    EXPECT_THAT(service.Operations(), Not(Contains("addCommande")));
    EXPECT_TRUE(service.Orders().empty());
}

TEST_F(PublisherTest, ACancelledUploadRegistersNothingAndTellsNothing) {
    // Ten minutes, far longer than the test may take, so the cancellation is what ends the
    // exchange.
    service.uploadDelayMs = 600000;
    // Has to be armed before SaveOnline, which blocks while the exchange runs. With the dialog
    // delay set to 0 below, the dialog to cancel appears at once.
    test::cancel_exchange_when_shown();
    TMemoryStream project;
    project.WriteBuffer(kProjectBytes.data(), static_cast<int64_t>(kProjectBytes.size()));
    t_commande order;
    order.CommandeRef = "R-5";
    TFormPublisher publisher;
    publisher.GetExchange().SetDialogDelay(0);
    EXPECT_FALSE(publisher.SaveOnline(project, "boat.xvk", order, key, service.Base(), temp.file("publish")));
    EXPECT_TRUE(publisher.IsCancelled());
    EXPECT_TRUE(notifier.messages.empty());
    EXPECT_TRUE(notifier.dialogs.empty());
    EXPECT_THAT(service.Operations(), Not(Contains("addFichier")));
    EXPECT_THAT(service.Operations(), Not(Contains("addCommande")));
    // The copy made for sending is gone.
    EXPECT_FALSE(std::filesystem::exists(temp.file("publish/boat.xvk")));
}

// Starts each test with three orders on the service: B-2 of Ann with a hand-written date, C-9 of
// another user, and A-1 sent through the real publishing path. The window is already initialised
// on the "open" page and shown without being modal.
class PublisherWindowTest : public PublisherTest {
protected:
    void SetUp() override {
        test::FakeOrder first;
        first.CommandeRef = "B-2";
        first.idUserCommande = "3";
        first.nomUser = "Ann";
        first.EtatCommande = "Draft";
        first.dateCommande = "2026-12-01";
        first.dateLivraison = "2027-1-5";
        // The path has folders in it on purpose: the download test expects the window to keep just
        // "second.xvk" as the file name.
        service.AddOrder(first, "folder/../second.xvk", "second file");
        test::FakeOrder other;
        other.CommandeRef = "C-9";
        other.idUserCommande = "4";
        service.AddOrder(other, "theirs.xvk", "not yours");
        ASSERT_TRUE(Publish("A-1"));
        // Drops the message about A-1, so that tests can compare the whole list with what the
        // window itself said.
        notifier.messages.clear();
        ASSERT_TRUE(window.initDialog(kKey, "open", service.Base(), temp.file("open")));
        window.show();
    }

    // Emits the list's signal directly instead of simulating mouse events, which would depend on
    // the layout of the rows. The row is made current first, as a real double click would have
    // done.
    void DoubleClickRow(int p_row) {
        QTreeWidget& list = *window.GetOrderList();
        QTreeWidgetItem* item = list.topLevelItem(p_row);
        list.setCurrentItem(item);
        emit list.itemDoubleClicked(item, 0);
    }

    // Being a member of the derived fixture, it is destroyed before the service and the notifier
    // of the base class, which it may still be using.
    TFormPublisher window;
};

TEST_F(PublisherWindowTest, TheListShowsTheUsersOrders) {
    EXPECT_EQ(window.windowTitle(), "Morvel Publisher");
    EXPECT_EQ(window.GetPages()->currentWidget(), window.GetPages()->widget(1));
    EXPECT_TRUE(window.GetPages()->tabBar()->isHidden());
    QTreeWidget& list = *window.GetOrderList();
    // Two rows out of three orders: C-9 belongs to user "4" and is left out.
    ASSERT_EQ(list.topLevelItemCount(), 2);
    QTreeWidgetItem* short_date = list.topLevelItem(0);
    EXPECT_EQ(short_date->text(0), "B-2");
    EXPECT_EQ(short_date->text(1), "Ann");
    EXPECT_EQ(short_date->text(2), "Draft");
    EXPECT_EQ(short_date->text(3), "2026-12-01");
    // The date is shown as stored, without padding. Compared as text, "2027-01-15" would come
    // before "2027-1-5", but B-2 is the first row here.
    EXPECT_EQ(short_date->text(4), "2027-1-5");
    EXPECT_EQ(list.topLevelItem(1)->text(4), "2027-01-15");

    // A header click sorts by that column.
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(list.topLevelItem(0)->text(0), "A-1");

    // After the sort B-2 has moved to row 1, so this also checks that the selection follows the
    // item clicked and not the row the order had at first.
    list.setCurrentItem(list.topLevelItem(1));
    EXPECT_EQ(window.GetOrderRefEdit()->text(), "B-2");
    EXPECT_EQ(window.f_commandeSelected->CommandeRef, "B-2");
}

TEST_F(PublisherWindowTest, ADoubleClickDownloadsTheOrderAndCloses) {
    DoubleClickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.isVisible(); }, 10000));
    EXPECT_TRUE(window.f_sortiOK);
    EXPECT_FALSE(window.f_loading);
    EXPECT_EQ(window.f_NomFichierCommande, "second.xvk");
    TMemoryStream& bytes = window.f_StreamfichierCommande;
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.GetSize())),
        "second file");
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(PublisherWindowTest, APublishedProjectOpensAgainByteForByte) {
    // The fixture showed the window without a modal loop; it is hidden so that executeOpen() can
    // run it as a modal dialog.
    window.hide();
    // Installed before executeOpen(), which blocks until the window closes. The order is searched
    // by its reference, so the test does not rely on the sort order.
    test::when_modal([this](QWidget*) {
        QTreeWidget& list = *window.GetOrderList();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == "A-1")
                list.setCurrentItem(list.topLevelItem(i));
        QTest::mouseClick(window.GetOpenButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(window.executeOpen());
    EXPECT_EQ(window.f_NomFichierCommande, "boat.xvk");
    TMemoryStream& bytes = window.f_StreamfichierCommande;
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.GetSize())),
        kProjectBytes);
}

TEST_F(PublisherWindowTest, ASilentServerTimesOut) {
    service.downloadDelayMs = 2000;
    // The server would answer after 2000 ms, ten times the limit, so the timeout comes first.
    window.SetDownloadTimeout(200);
    DoubleClickRow(0);
    EXPECT_TRUE(window.f_loading);
    // A second "Open" while the download runs is ignored.
    QTest::mouseClick(window.GetOpenButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.f_loading; }, 10000));
    // Exactly one message: the ignored second click did not start another download that would fail
    // in its turn.
    EXPECT_THAT(notifier.messages, ElementsAre("Error opening file from server."));
    EXPECT_FALSE(window.f_sortiOK);
    // A failed download leaves the window open for another try, and it is the Cancel button that
    // closes it.
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.GetCancelButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.f_sortiOK);
}

TEST_F(PublisherWindowTest, ClosingTheWindowCancelsTheDownload) {
    service.downloadDelayMs = 600000;
    DoubleClickRow(0);
    ASSERT_TRUE(window.f_loading);
    QTest::mouseClick(window.GetCancelButton(), Qt::LeftButton);
    // The end of the download is waited for, since it may need the event loop to run after the
    // click. No message follows, unlike the timeout: the user asked for this.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.f_loading; }, 10000));
    EXPECT_FALSE(window.GetDownload().IsRunning());
    EXPECT_FALSE(window.f_sortiOK);
    EXPECT_TRUE(notifier.messages.empty());
}

TEST_F(PublisherTest, AnUnknownUserNeverSeesTheWindow) {
    TFormPublisher window;
    EXPECT_FALSE(window.initDialog("unknown", "open", service.Base(), temp.file("open")));
    // Returns at once, without a modal window to close. The refusal appears a single time although
    // both calls fail, and the service was asked nothing beyond the user.
    EXPECT_FALSE(window.executeOpen());
    EXPECT_THAT(notifier.messages,
                ElementsAre("You are not allowed to use the online order module.\r Please contact Lmv."));
    EXPECT_THAT(service.Operations(), ElementsAre("getUser"));
}

TEST_F(PublisherTest, TheEditPageFollowsTheFileIdentifier) {
    ASSERT_TRUE(Publish("E-1"));
    TFormPublisher window;
    ASSERT_TRUE(window.initDialog(kKey, "edit", service.Base(), temp.file("edit")));
    // isHidden() is used because this window is never shown: isVisible() would be false for its
    // children whatever the page had decided.
    EXPECT_TRUE(window.GetEditFileGroup()->isHidden());
    EXPECT_FALSE(window.GetLoadFileButton()->isEnabled());
    // Setting the text is enough to start the lookup, and its result is read on the next line
    // without waiting.
    window.GetEditField("idFichier")->setText(QString::fromStdString(service.Files()[0].idFichier));
    EXPECT_FALSE(window.GetEditFileGroup()->isHidden());
    EXPECT_EQ(window.GetEditField("NomFichier")->text(), "boat.xvk");
    EXPECT_TRUE(window.GetLoadFileButton()->isEnabled());
    // An identifier no file has: the group is hidden again and the name emptied, so the details of
    // the previous file do not linger.
    window.GetEditField("idFichier")->setText("-1");
    EXPECT_TRUE(window.GetEditFileGroup()->isHidden());
    EXPECT_TRUE(window.GetEditField("NomFichier")->text().isEmpty());

    window.GetEditField("dateLivraison")->setText("2027-02-02");
    window.GetEditField("Etat")->setText("Draft");
    // The button copies the fields into the selected order; the "Etat" field ends up in
    // EtatCommande. E-1 is the one order on the service, and the test selects no row itself.
    QTest::mouseClick(window.GetMajCommandeButton(), Qt::LeftButton);
    EXPECT_EQ(window.f_commandeSelected->dateLivraison, "2027-02-02");
    EXPECT_EQ(window.f_commandeSelected->EtatCommande, "Draft");
}

} // namespace
} // namespace tv
