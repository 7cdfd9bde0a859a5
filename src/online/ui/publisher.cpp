/*
 * Runs the dialog that publishes projects as orders and opens them again. There are two ways in,
 * initDialog and SaveOnline: each has Prepare look up the service and LoadUser turn the caller's
 * key into a user record, whose id the later calls pass. Opening goes from the order list through
 * f_commandeSelected to getFichier and a download that fills f_StreamfichierCommande. Saving goes
 * the other way, from that stream through a temporary copy and an upload to addCommande. f_loading
 * blocks a second download while one is under way, f_refused keeps executeOpen from showing the
 * window, and f_sortiOK carries its result.
 */
#include "online/ui/publisher.h"

#include "platform/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <charconv>
#include <exception>
#include <filesystem>

namespace tv {

namespace {

// Order files are projects: a download larger than this is not one.
constexpr std::size_t kPublisherDownloadCap = std::size_t{256} << 20;
constexpr const char* kRefusedUser =
    "You are not allowed to use the online order module.\r Please contact Lmv.";
constexpr const char* kConnecting = "Connecting to the order service...";
constexpr const char* kRegistering = "Registering the order...";

// Each name becomes both the visible label and the object name of its edit, so GetEditField finds
// a field by the text of its label. Changing a label here means changing the lookups too.
QGroupBox* group_of_edits(const char* p_title, std::initializer_list<const char*> p_names,
                          QWidget* p_parent) {
    auto* group = new QGroupBox(p_title, p_parent);
    group->setObjectName(p_title);
    auto* form = new QFormLayout(group);
    for (const char* name : p_names) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(name);
        form->addRow(name, edit);
    }
    return group;
}

QPushButton* button(const char* p_caption, QWidget* p_parent) {
    auto* result = new QPushButton(p_caption, p_parent);
    result->setObjectName(p_caption);
    return result;
}

// isHidden is true only for a widget hidden explicitly. A visibility test would fail before the
// dialog is shown, and SizeToPage already runs then.
int shown_width(const QWidget* p_widget) {
    return p_widget->isHidden() ? 0 : p_widget->sizeHint().width();
}

// The hourglass for the life of the scope.
class PublisherWaitCursor {
public:
    // Qt keeps override cursors on a stack, so scopes may nest, as when initDialog calls
    // FillOrderList. Each set needs exactly one restore.
    PublisherWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PublisherWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one set by somebody else.
    PublisherWaitCursor(const PublisherWaitCursor&) = delete;
    PublisherWaitCursor& operator=(const PublisherWaitCursor&) = delete;
};

} // namespace

TFormPublisher::TFormPublisher(QWidget* p_parent) : QDialog(p_parent) {
    setObjectName("FormPublisher");
    setWindowTitle("Morvel Publisher");
    // An empty order stands in until a row is chosen, so OrderSelected and OpenSelectedOrder can
    // use the pointer without a null test.
    f_commandeSelected = std::make_unique<t_commande>();
    auto* layout = new QVBoxLayout(this);
    f_pages = new QTabWidget(this);
    layout->addWidget(f_pages);
    BuildSavePage();
    BuildOpenPage();
    BuildEditPage();
    BuildConfigPage();
    BuildWebPage();
    // Only the page the caller chooses is seen.
    f_pages->tabBar()->hide();
    // The page that stays current when initDialog gets a page name it does not know.
    f_pages->setCurrentWidget(f_savePage);
    // Reads the edit that BuildConfigPage creates, so it has to come after the pages are built.
    // The text is copied once here; SaveOrder sends this copy as the group list.
    f_listDroitParDefaut = f_defaultGroups->text().toStdString();
    // Fifteen seconds. Prepare copies the value into the invoker, and StartDownload lowers it when
    // the whole download has less time than that.
    f_httpOptions.connect_timeout_ms = 15000;
}

TFormPublisher::~TFormPublisher() = default;

// The common end of a failed action: a cancellation is only noted in f_cancelled, since the user
// asked for it, and any other error is shown with its own text.
void TFormPublisher::Failed(const std::exception& p_error) {
    if (dynamic_cast<const EExchangeCancelled*>(&p_error) != nullptr) {
        f_cancelled = true;
        return;
    }
    ShowMessage(p_error.what());
}

void TFormPublisher::BuildOpenPage() {
    f_openPage = new QWidget(f_pages);
    f_pages->addTab(f_openPage, "Open order");
    auto* layout = new QVBoxLayout(f_openPage);
    f_orderList = new QTreeWidget(f_openPage);
    f_orderList->setObjectName("ListViewCommande");
    f_orderList->setRootIsDecorated(false);
    f_orderList->setHeaderLabels({"Order ref", "User", "State", "Order date", "Delivery date"});
    f_orderList->header()->setSectionsClickable(true);
    layout->addWidget(f_orderList);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Order ref:", f_openPage));
    f_orderRef = new QLineEdit(f_openPage);
    f_orderRef->setObjectName("EditOrderRef");
    row->addWidget(f_orderRef, 1);
    row->addWidget(new QLabel("File type:", f_openPage));
    f_fileType = new QComboBox(f_openPage);
    f_fileType->setObjectName("ComboFileType");
    f_fileType->setEditable(true);
    f_fileType->addItems({"Morvel order (*.xvka + order)", "Morvel file (*.xvka)",
                          "Tarvano Viewer file (*.xvk)", "All file (*.*)"});
    f_fileType->setEditText("Morvel order (*.xvka)");
    row->addWidget(f_fileType);
    f_openButton = button("Open", f_openPage);
    f_cancelButton = button("Cancel", f_openPage);
    row->addWidget(f_openButton);
    row->addWidget(f_cancelButton);
    layout->addLayout(row);

    // The signal also brings the previous item, which is ignored. The current item can be null
    // when the list is emptied; OrderSelected copes with that.
    connect(f_orderList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* p_item) { OrderSelected(p_item); });
    connect(f_orderList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!f_loading)
            OpenSelectedOrder();
    });
    // A header click sorts the rows by that column's text and changes nothing else.
    connect(f_orderList->header(), &QHeaderView::sectionClicked, this,
            [this](int p_column) { f_orderList->sortItems(p_column, Qt::AscendingOrder); });
    connect(f_openButton, &QPushButton::clicked, this, [this] {
        if (!f_loading)
            OpenSelectedOrder();
    });
    // Closing ends the exec in executeOpen, which then returns this false.
    connect(f_cancelButton, &QPushButton::clicked, this, [this] {
        f_sortiOK = false;
        close();
    });
}

void TFormPublisher::BuildEditPage() {
    f_editPage = new QWidget(f_pages);
    f_pages->addTab(f_editPage, "Edit Order");
    auto* layout = new QVBoxLayout(f_editPage);
    auto* groups = new QHBoxLayout;
    f_editOrderGroup = group_of_edits("Order",
                                      {"idFichier", "idUser", "dateCommande", "dateLivraison",
                                       "dateLivraisonComfirme", "Etat", "idCommande"},
                                      f_editPage);
    f_editFileGroup =
        group_of_edits("File", {"NomFichier", "CheminFichier", "DateFichier", "Comment"}, f_editPage);
    f_associatedGroup = new QGroupBox("Associated files", f_editPage);
    f_associatedGroup->setObjectName("Associated files");
    (new QVBoxLayout(f_associatedGroup))->addWidget(new QListWidget(f_associatedGroup));
    groups->addWidget(f_editOrderGroup);
    groups->addWidget(f_editFileGroup);
    groups->addWidget(f_associatedGroup);
    layout->addLayout(groups);
    f_editButtons = new QWidget(f_editPage);
    auto* buttons = new QHBoxLayout(f_editButtons);
    buttons->addWidget(button("Edit Accesibility", f_editButtons));
    f_majCommandeButton = button("Maj Commande", f_editButtons);
    f_loadFileButton = button("Load File", f_editButtons);
    buttons->addWidget(f_majCommandeButton);
    buttons->addWidget(f_loadFileButton);
    buttons->addWidget(button("Load associated file", f_editButtons));
    layout->addWidget(f_editButtons);

    // Fires on every change of the text, typed or set by code, so each change that leaves a number
    // of zero or more asks the service for that file.
    connect(GetEditField("idFichier"), &QLineEdit::textChanged, this, [this] { EditFileIdChanged(); });
    connect(f_majCommandeButton, &QPushButton::clicked, this, [this] { MajCommandeClick(); });
    connect(f_loadFileButton, &QPushButton::clicked, this, [this] {
        if (!f_loading)
            OpenSelectedOrder();
    });
}

void TFormPublisher::BuildSavePage() {
    f_savePage = new QWidget(f_pages);
    f_pages->addTab(f_savePage, "Save order");
    auto* layout = new QVBoxLayout(f_savePage);
    auto* groups = new QHBoxLayout;
    f_saveOrderGroup = new QGroupBox("Order", f_savePage);
    auto* form = new QFormLayout(f_saveOrderGroup);
    f_deliveryDate = new QDateEdit(QDate::currentDate(), f_saveOrderGroup);
    f_deliveryDate->setCalendarPopup(true);
    form->addRow("Date de livraison", f_deliveryDate);
    f_orderState = new QComboBox(f_saveOrderGroup);
    f_orderState->addItems({"New order", "Draft"});
    form->addRow("Etat Commande", f_orderState);
    form->addRow("Commande Ref", new QLineEdit(f_saveOrderGroup));
    f_publishFile = new QCheckBox("Publish file", f_saveOrderGroup);
    form->addRow(f_publishFile);
    f_saveFileGroup =
        group_of_edits("File", {"NomFichier", "CheminFichier", "DateFichier", "Comment"}, f_savePage);
    // Hidden from the start to agree with the unticked box; shown_width then counts it as 0.
    f_saveFileGroup->hide();
    groups->addWidget(f_saveOrderGroup);
    groups->addWidget(f_saveFileGroup);
    layout->addLayout(groups);
    f_saveBottom = new QWidget(f_savePage);
    auto* bottom = new QHBoxLayout(f_saveBottom);
    bottom->addStretch(1);
    // The caption is only blanks, so the object name is set by hand and not taken from the caption
    // as button() does.
    auto* save = new QPushButton("  ", f_saveBottom);
    save->setObjectName("ButtonSave");
    bottom->addWidget(save);
    layout->addWidget(f_saveBottom);
    // The group must be shown or hidden first, because SizeToPage counts its width only when it is
    // not hidden.
    connect(f_publishFile, &QCheckBox::toggled, this, [this](bool p_on) {
        f_saveFileGroup->setHidden(!p_on);
        SizeToPage();
    });
    // SaveOrder lets service and file errors pass to its caller. They are caught here because an
    // exception must not leave a Qt slot.
    connect(save, &QPushButton::clicked, this, [this] {
        try {
            SaveOrder();
        } catch (const std::exception& e) {
            Failed(e);
        }
    });
}

void TFormPublisher::BuildConfigPage() {
    f_configPage = new QWidget(f_pages);
    f_pages->addTab(f_configPage, "Config");
    auto* layout = new QHBoxLayout(f_configPage);
    // The accented letter is spelled as its UTF-8 bytes. The blank after it also ends the hex
    // escape, which would otherwise swallow any hex digits that followed.
    f_configGroup = group_of_edits("Config", {"Cl\xC3\xA9 user"}, f_configPage);
    f_securityGroup = group_of_edits("Security", {"Liste groupe par defaut"}, f_configPage);
    // Looked up by type alone, which works because this group holds a single edit. A second one
    // would make the result depend on their order.
    f_userKey = f_configGroup->findChild<QLineEdit*>();
    f_userKey->setText("7b3e");
    f_defaultGroups = f_securityGroup->findChild<QLineEdit*>();
    // The constructor takes the default group list from this text, so it must be set while the
    // pages are being built.
    f_defaultGroups->setText("7;8");
    layout->addWidget(f_configGroup);
    layout->addWidget(f_securityGroup);
}

void TFormPublisher::BuildWebPage() {
    f_webPage = new QWidget(f_pages);
    f_pages->addTab(f_webPage, "Web");
    auto* layout = new QVBoxLayout(f_webPage);
    QPushButton* upload = button("Upload V2", f_webPage);
    layout->addWidget(upload);
    layout->addStretch(1);
    connect(upload, &QPushButton::clicked, this, [this] { UploadV2Click(); });
}

// The search starts at the edit page because the save page has edits with the same names, such as
// "Comment". An unknown name gives null, and the callers use the result unchecked, so p_name must
// be one of the names given in BuildEditPage.
QLineEdit* TFormPublisher::GetEditField(const char* p_name) const {
    return f_editPage->findChild<QLineEdit*>(p_name);
}

// Must succeed before any service call. The address is completed first because the service lookup
// and the later upload and download addresses are all built on it: "host/app" becomes "host/app/",
// and the upload goes to "host/app/uploadFormTN.php".
void TFormPublisher::Prepare(const std::string& p_serverURL, const std::string& p_tempFolder) {
    f_ServeurUrl = morvel_base_address(p_serverURL);
    f_invoker = std::make_shared<MorvelWSInvoker>();
    // Only the certificate file and the connect limit are carried over; the invoker's other
    // options keep their own defaults.
    f_invoker->GetOptions().ca_file = f_httpOptions.ca_file;
    f_invoker->GetOptions().connect_timeout_ms = f_httpOptions.connect_timeout_ms;
    // Dropped before the lookup, so that a lookup that throws leaves null and not the service of
    // an earlier server. SaveOrder, OpenSelectedOrder and EditFileIdChanged test for that null.
    f_MorvelWS.reset();
    f_MorvelWS =
        Service(kConnecting, [this] { return GetMorvelWSPortType(true, "", f_invoker, f_ServeurUrl); });
    std::filesystem::path folder(p_tempFolder);
    std::filesystem::create_directories(folder);
    f_tempFolder = folder.string();
    // SaveOrder appends a bare file name to this folder, so it has to end in a separator.
    if (!f_tempFolder.empty() && f_tempFolder.back() != '/')
        f_tempFolder += '/';
}

// Needs f_User.Cle set and the service ready. A record without an id means the user is refused:
// that is told here, the dialog is closed and false comes back. A failed call throws instead.
bool TFormPublisher::LoadUser() {
    const std::unique_ptr<t_user> user =
        Service(kConnecting, [this] { return f_MorvelWS->getUser(f_User.Cle); });
    // The whole record is replaced, the key included, so from here on f_User holds what the
    // service answered.
    f_User = *user;
    if (f_User.idUser.empty()) {
        ShowMessage(kRefusedUser);
        f_refused = true;
        close();
        return false;
    }
    return true;
}

// Gets the dialog ready on the page asked for and tells whether it may be shown. Both a refused
// user and an exception set f_refused, so a later executeOpen returns false at once. FillOrderList
// and EditFileIdChanged report their service errors themselves, so a failure there still gives
// true and the dialog opens without that data.
bool TFormPublisher::initDialog(const std::string& p_CleUser, const std::string& p_dialog,
                                const std::string& p_serverURL, const std::string& p_tempFolder) {
    const PublisherWaitCursor wait;
    f_refused = false;
    f_cancelled = false;
    try {
        Prepare(p_serverURL, p_tempFolder);
        if (p_dialog == "config")
            f_pages->setCurrentWidget(f_configPage);
        else if (p_dialog == "open")
            f_pages->setCurrentWidget(f_openPage);
        else if (p_dialog == "edit")
            f_pages->setCurrentWidget(f_editPage);
        SizeToPage();
        // Clears what an earlier user left, so that only the key is set when LoadUser asks for the
        // record.
        f_User.raz();
        f_User.Cle = p_CleUser;
        if (!LoadUser())
            return false;
        // Forgets the name of a file opened earlier; OpenSelectedOrder sets it again.
        f_NomFichierCommande.clear();
        if (f_pages->currentWidget() == f_openPage)
            FillOrderList();
        else if (f_pages->currentWidget() == f_editPage)
            EditFileIdChanged();
        return true;
    } catch (const std::exception& e) {
        f_refused = true;
        Failed(e);
        return false;
    }
}

// Fits the window to the current page's groups plus 40 pixels for margins. On the edit page an
// order group 200 wide with both other groups hidden gives 200 + 0 + 0 + 40 = 240. The open and
// web pages keep the size they have.
void TFormPublisher::SizeToPage() {
    QWidget* page = f_pages->currentWidget();
    if (page == f_configPage) {
        resize(f_configGroup->sizeHint().width() + f_securityGroup->sizeHint().width() + 40,
               f_configGroup->sizeHint().height() + f_securityGroup->sizeHint().height() + 40);
    } else if (page == f_editPage) {
        resize(f_editOrderGroup->sizeHint().width() + shown_width(f_editFileGroup) +
                   shown_width(f_associatedGroup) + 40,
               f_editOrderGroup->sizeHint().height() + f_editButtons->sizeHint().height() + 40);
    } else if (page == f_savePage) {
        resize(f_saveOrderGroup->sizeHint().width() + shown_width(f_saveFileGroup) + 40,
               f_saveOrderGroup->sizeHint().height() + f_saveBottom->sizeHint().height() + 40);
    }
}

// Shows the dialog until it closes. Its result is true only if DownloadFinished set f_sortiOK, so
// cancelling or closing the window gives false, as does a refusal noted by initDialog.
bool TFormPublisher::executeOpen() {
    f_sortiOK = false;
    if (f_refused)
        return false;
    exec();
    return f_sortiOK;
}

void TFormPublisher::FillOrderList() {
    const PublisherWaitCursor wait;
    f_orderList->setUpdatesEnabled(false);
    // The rows go before the records, because each row holds an index into f_ListeCommande.
    f_orderList->clear();
    f_ListeCommande.clear();
    try {
        f_ListeCommande =
            Service(kConnecting, [this] { return f_MorvelWS->getListCommandeUser(f_User.idUser, ""); });
    } catch (const std::exception& e) {
        // Updates must be switched on again on this path too, or the list would stay frozen on the
        // screen.
        f_orderList->setUpdatesEnabled(true);
        Failed(e);
        return;
    }
    for (size_t i = 0; i < f_ListeCommande.size(); ++i) {
        const t_commande& order = *f_ListeCommande[i];
        auto* row = new QTreeWidgetItem(f_orderList);
        row->setText(0, QString::fromStdString(order.CommandeRef));
        row->setText(1, QString::fromStdString(order.nomUser));
        row->setText(2, QString::fromStdString(order.EtatCommande));
        row->setText(3, QString::fromStdString(order.dateCommande));
        // Keeps the day and drops a time after it: ten characters are the length of YYYY-MM-DD. A
        // shorter or empty text is taken whole, since position 0 is valid even in an empty string.
        row->setText(4, QString::fromStdString(order.dateLivraison.substr(0, 10)));
        // The row remembers its record's index because sorting moves rows but not f_ListeCommande:
        // record 3 still answers 3 after it has moved to the top.
        row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
    f_orderList->setUpdatesEnabled(true);
}

// Makes the row's record the selected order. A null item or an index outside the list leaves the
// former selection in place.
void TFormPublisher::OrderSelected(QTreeWidgetItem* p_item) {
    if (p_item == nullptr)
        return;
    const auto index = static_cast<size_t>(p_item->data(0, Qt::UserRole).toULongLong());
    if (index >= f_ListeCommande.size())
        return;
    // A copy, not a pointer, so the selection outlives a refill of f_ListeCommande.
    f_commandeSelected->CopieFrom(*f_ListeCommande[index]);
    f_orderRef->setText(QString::fromStdString(f_commandeSelected->CommandeRef));
}

// Asks the service for the selected order's file record, then starts the download and returns
// before it is finished. The cursor and f_loading set here are released in one of three places:
// the catch below, the cancel branch in StartDownload, or DownloadFinished. A new way out has to
// release both as well.
void TFormPublisher::OpenSelectedOrder() {
    if (!f_MorvelWS || f_loading)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_loading = true;
    try {
        const std::unique_ptr<MorvelWS::t_fichier> file = Service(kConnecting, [this] {
            return f_MorvelWS->getFichier(f_commandeSelected->idFichierCommande, f_User.idUser);
        });
        f_NomFichierCommande = morvel_plain_file_name(file->NomFichier);
        // Emptied before the download, so a failed or cancelled one does not leave the previous
        // file's bytes behind.
        f_StreamfichierCommande.Clear();
        // The id goes into a query string, so reserved characters are encoded: "a&b" becomes
        // "a%26b" and stays a single value.
        const QString id =
            QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(file->idFichier)));
        StartDownload(f_ServeurUrl + "SendFile.php?idf=" + id.toStdString());
    } catch (const std::exception& e) {
        f_loading = false;
        QApplication::restoreOverrideCursor();
        Failed(e);
    }
}

void TFormPublisher::StartDownload(const std::string& p_url) {
    // Works on a copy, so the limits for this download do not stay in f_httpOptions.
    HttpOptions options = f_httpOptions;
    options.max_answer_bytes = kPublisherDownloadCap;
    options.timeout_ms = f_downloadTimeoutMs;
    // Connecting may not take longer than the whole download: with 15000 for connecting and 5000
    // in total, it gets 5000.
    options.connect_timeout_ms = std::min(options.connect_timeout_ms, f_downloadTimeoutMs);
    // Shared by both functions below: the first fills it, the second reads it. Shared ownership
    // keeps it alive after StartDownload has returned.
    auto bytes = std::make_shared<std::string>();
    f_download.SetTexts("Morvel Publisher", "Downloading the order file...");
    // The transfer captures only values and the shared buffer, not the dialog. An error status is
    // thrown so that it reaches the second function as an outcome, like a network failure.
    f_download.Start(
        [p_url, options, bytes](const ExchangeContext& p_context) {
            HttpOptions withProgress = options;
            withProgress.cancelled = p_context.GetCancelCheck();
            withProgress.on_progress = p_context.ByteProgress();
            HttpAnswer answer = http_get(p_url, withProgress);
            if (!http_status_ok(answer.status))
                throw EMorvelWSError("HTTP status " + std::to_string(answer.status));
            *bytes = std::move(answer.body);
        },
        [this, bytes](std::exception_ptr p_outcome) {
            // A null outcome means success. Otherwise the exception is rethrown to learn its type,
            // with cancellation caught ahead of the general clause so that it is not reported as
            // an error.
            if (!p_outcome) {
                DownloadFinished(true, *bytes, {});
                return;
            }
            try {
                std::rethrow_exception(p_outcome);
            } catch (const EExchangeCancelled&) {
                // Cancelled, or the window closed: nothing was received and nothing is told.
                QApplication::restoreOverrideCursor();
                f_loading = false;
            } catch (const std::exception& e) {
                DownloadFinished(false, {}, e.what());
            }
        });
}

// Ends a download that was not cancelled. Cursor and f_loading are released first, so after a
// failure the window stays open and the user can try again.
void TFormPublisher::DownloadFinished(bool p_ok, const std::string& p_bytes, const std::string& p_error) {
    QApplication::restoreOverrideCursor();
    f_loading = false;
    if (!p_ok) {
        // The exact reason goes to the log; the user sees a general message.
        Log("The order file could not be downloaded: " + p_error);
        ShowMessage("Error opening file from server.");
        return;
    }
    f_StreamfichierCommande.Clear();
    // An empty file counts as a success too: nothing is written and the caller gets an empty
    // stream.
    if (!p_bytes.empty())
        f_StreamfichierCommande.WriteBuffer(p_bytes.data(), static_cast<int64_t>(p_bytes.size()));
    // Writing leaves the position at the end; the caller is to read from the start.
    f_StreamfichierCommande.SetPosition(0);
    // Set before close, which ends the exec whose caller reads it.
    f_sortiOK = true;
    close();
}

// Follows the file id as it is edited. A number of zero or more fetches the file and shows its
// fields; an empty text or a negative number hides and clears them. Anything else, such as "12a",
// leaves the fields as they are.
void TFormPublisher::EditFileIdChanged() {
    const std::string text = GetEditField("idFichier")->text().trimmed().toStdString();
    int64_t id = 0;
    const char* last = text.data() + text.size();
    // The number counts only if it uses up the whole text: for "12a" the parse stops at the "a",
    // so end is not last. A value too large for 64 bits sets the error and is no number either.
    const auto [end, error] = std::from_chars(text.data(), last, id);
    const bool number = !text.empty() && error == std::errc() && end == last;
    if (number && id >= 0 && f_MorvelWS) {
        try {
            // Fetched before any field is written, so a failed call leaves the previous texts
            // standing.
            const std::unique_ptr<MorvelWS::t_fichier> file =
                Service(kConnecting, [this, &text] { return f_MorvelWS->getFichier(text, f_User.idUser); });
            GetEditField("NomFichier")->setText(QString::fromStdString(HtmlToPlainText(file->NomFichier)));
            GetEditField("CheminFichier")->setText(QString::fromStdString(file->CheminFichier));
            GetEditField("DateFichier")->setText(QString::fromStdString(file->DateFichier));
            GetEditField("Comment")->setText(QString::fromStdString(file->Comment));
            f_editFileGroup->show();
            f_associatedGroup->show();
            f_loadFileButton->setEnabled(true);
        } catch (const std::exception& e) {
            Failed(e);
        }
    } else if (text.empty() || (number && id < 0)) {
        f_editFileGroup->hide();
        f_associatedGroup->hide();
        for (const char* name : {"NomFichier", "CheminFichier", "DateFichier", "Comment"})
            GetEditField(name)->clear();
        f_loadFileButton->setEnabled(false);
    }
    SizeToPage();
}

// Takes the edited dates and state into the selected order in memory; no service call is made
// here.
void TFormPublisher::MajCommandeClick() {
    f_commandeSelected->dateLivraison = GetEditField("dateLivraison")->text().toStdString();
    f_commandeSelected->dateLivraisonComfirme = GetEditField("dateLivraisonComfirme")->text().toStdString();
    f_commandeSelected->EtatCommande = GetEditField("Etat")->text().toStdString();
}

// Sends a local file and returns its path on the server: "/tmp/a/plan.xvka" gives
// "upload/plan.xvka". A path that is not a regular file gives an empty string without an error,
// while an HTTP status other than success raises EMorvelWSError.
std::string TFormPublisher::UploadFile(const std::string& p_fileName) {
    std::error_code error;
    // With the error code a missing or unreadable path gives false and does not throw.
    if (!std::filesystem::is_regular_file(p_fileName, error))
        return {};
    const std::string name = std::filesystem::path(p_fileName).filename().string();
    HttpFormPart part;
    part.name = "upload";
    part.file_path = p_fileName;
    part.file_name = name;
    part.content_type = "multipart/form-data";
    // A project can be large: the upload gets ten minutes.
    HttpOptions options = f_httpOptions;
    options.timeout_ms = 600000;
    f_exchange.SetTexts("Morvel Publisher", "Uploading the order file...");
    // The function may capture locals by reference because Run hands back the answer, so it is
    // over before they go.
    const HttpAnswer answer = f_exchange.Run([&](const ExchangeContext& p_context) {
        HttpOptions withProgress = options;
        withProgress.cancelled = p_context.GetCancelCheck();
        withProgress.on_send_progress = p_context.ByteProgress();
        return http_post_form(f_ServeurUrl + "uploadFormTN.php", {part}, withProgress);
    });
    if (!http_status_ok(answer.status))
        throw EMorvelWSError("Error uploading the file: " + std::to_string(answer.status));
    return "upload/" + name;
}

// Only sends the chosen file; neither a file record nor an order is registered for it.
void TFormPublisher::UploadV2Click() {
    const QString chosen = QFileDialog::getOpenFileName(this);
    // An empty name means the file dialog was cancelled.
    if (chosen.isEmpty())
        return;
    try {
        UploadFile(chosen.toStdString());
    } catch (const std::exception& e) {
        Failed(e);
    }
}

// Publishes a stream as an order without executing the dialog. The caller's stream is read from
// its start and its position is changed; the stream and the order are copied into the members
// SaveOrder works on. True only when the service returned the added order; refusals, a declined
// overwrite and errors give false.
bool TFormPublisher::SaveOnline(TStream& p_Stream, const std::string& p_filename,
                                const t_commande& p_commande, const std::string& p_cleUser,
                                const std::string& p_serverURL, const std::string& p_tempFolder) {
    f_refused = false;
    f_cancelled = false;
    try {
        Prepare(p_serverURL, p_tempFolder);
        f_User.raz();
        f_User.Cle = p_cleUser;
        if (!LoadUser())
            return false;
        f_StreamfichierCommande.Clear();
        p_Stream.SetPosition(0);
        f_StreamfichierCommande.CopyFrom(p_Stream, p_Stream.GetSize());
        f_NomFichierCommande = p_filename;
        f_commandeSelected = std::make_unique<t_commande>(p_commande);
        return SaveOrder();
    } catch (const std::exception& e) {
        Failed(e);
        return false;
    }
}

// Checks the reference, writes the project to a temporary copy, uploads it and registers the
// order, in that order, because registering needs the server path the upload returns. Exceptions
// pass to the caller; both callers catch them.
bool TFormPublisher::SaveOrder() {
    if (!f_commandeSelected || !f_MorvelWS) {
        ShowMessage("Error saving order...");
        close();
        return false;
    }
    // Sent as the file id when no file record is obtained below.
    std::string fileId = "-1";
    const std::string reference = f_commandeSelected->CommandeRef;
    // The answer decides the way on: -2 is a reference this user may not overwrite, -1 a free one,
    // and zero or more the id of the existing order, so 42 leads to getCommande("42"). Any other
    // value closes the dialog without a message.
    const int32_t existing = Service(
        kConnecting, [this, &reference] { return f_MorvelWS->CommandeExiste(reference, f_User.idUser); });
    bool overwrite = false;
    if (existing == -2) {
        ShowMessage("The order ref: " + reference + " already exist.\rYou are not allowed to overwrite it.");
        close();
        return false;
    }
    if (existing >= 0) {
        // Only a clear yes goes on; every other way of leaving the question ends the save before
        // anything is written or sent.
        if (MessageDlg("The order ref: " + reference + " already exist.\rDo you realy want to overwrite it?",
                       mtConfirmation, {mbYes, mbNo}) != mrYes) {
            close();
            return false;
        }
        overwrite = true;
    } else if (existing != -1) {
        close();
        return false;
    }

    // The file goes to the server under its own name, without any folder.
    const std::string name = morvel_plain_file_name(f_NomFichierCommande);
    // With an empty name the path below would be the temporary folder itself.
    if (name.empty()) {
        ShowMessage("Error saving order...");
        close();
        return false;
    }
    const std::string local = f_tempFolder + name;
    write_file_atomically(local, f_StreamfichierCommande.Memory(),
                          static_cast<size_t>(f_StreamfichierCommande.GetSize()));
    // The copy exists only to be sent: it goes, however the sending ends.
    struct RemoveCopy {
        std::string path;
        ~RemoveCopy() {
            // The error code form does not throw. This destructor may run while an upload error is
            // unwinding, and a second exception there would end the program.
            std::error_code error;
            std::filesystem::remove(path, error);
        }
    } removeCopy{local};
    // Comes after the guard, so the local copy is removed even when the upload throws.
    const std::string serverPath = UploadFile(local);

    const std::string comment = EscapeCommentText(f_commandeSelected->Comment);
    // Both cases end in addCommande; they differ in where the file id comes from. An overwrite
    // looks up the existing order and takes the id of its file, while a new order registers the
    // uploaded file and takes the new id.
    const std::unique_ptr<t_commande> added = Service(kRegistering, [&] {
        std::unique_ptr<MorvelWS::t_fichier> file;
        if (overwrite) {
            const std::unique_ptr<t_commande> order =
                f_MorvelWS->getCommande(std::to_string(existing), f_User.idUser);
            if (order)
                file = f_MorvelWS->getFichier(order->idFichierCommande, f_User.idUser);
        } else {
            file = f_MorvelWS->addFichier(f_User.idUser, name, serverPath, "");
        }
        if (file)
            fileId = file->idFichier;
        return f_MorvelWS->addCommande(fileId, reference, f_commandeSelected->dateLivraison,
                                       f_commandeSelected->EtatCommande, comment, f_User.idUser,
                                       f_listDroitParDefaut, "paramfilter UNUSE");
    });
    f_commandeSelected->Comment = comment;
    // The service's own record replaces the local one, so the selected order then carries the id
    // the service returned.
    if (added)
        f_commandeSelected->CopieFrom(*added);
    ShowMessage("Order: " + reference + (overwrite ? " has been overwritten." : " has been published."));
    close();
    return added != nullptr;
}

} // namespace tv
