// The publisher window: publishes a project as an order of the order web service (uploading the
// file, registering the file and the order) and opens an order again (listing the user's orders
// and downloading the chosen order's file). The main window makes one for a command, uses it once
// and frees it. Every call of the service and every transfer runs on a worker thread while the
// windows keep painting, with a progress dialog that can cancel it; a cancelled command stops
// where it is and tells nothing.
#pragma once

#include "foundation/ui/network_exchange.h"
#include "online/morvel_ws.h"
#include "platform/stream.h"

#include <QDialog>

#include <exception>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tv {

class TFormPublisher : public QDialog {
public:
    explicit TFormPublisher(QWidget* p_parent = nullptr);
    ~TFormPublisher() override;
    TFormPublisher(const TFormPublisher&) = delete;
    TFormPublisher& operator=(const TFormPublisher&) = delete;

    // Prepares the window for the mode "config", "open" or "edit": the server's service, the
    // temporary folder, the page and the user of the key. False when the user is refused or the
    // service cannot be reached (told to the user) or the user cancelled; the window then stays
    // closed.
    bool initDialog(const std::string& p_CleUser, const std::string& p_dialog, const std::string& p_serverURL,
                    const std::string& p_tempFolder);
    // Shows the window modally; true when an order file was received (f_StreamfichierCommande and
    // f_NomFichierCommande then hold it).
    bool executeOpen();
    // Publishes the stream under the file name as the order, without showing the window. True when
    // the service registered the order; false when it did not, was refused or was cancelled
    // (IsCancelled tells which).
    bool SaveOnline(TStream& p_Stream, const std::string& p_filename, const t_commande& p_commande,
                    const std::string& p_cleUser, const std::string& p_serverURL,
                    const std::string& p_tempFolder);

    // Fills the "Open order" list with the user's orders.
    void FillOrderList();
    // Opens the selected order: its file record, then its bytes from the server in the background
    // (a progress dialog can cancel the download; closing the window cancels it too).
    void OpenSelectedOrder();
    // Sends the file to the server's upload script; the server path ("upload/" + name), empty
    // when the file does not exist. A status other than 2xx raises EMorvelWSError, a cancel
    // EExchangeCancelled.
    std::string UploadFile(const std::string& p_fileName);
    // The last command ended because the user cancelled it.
    bool IsCancelled() const { return f_cancelled; }

    // How long a download may take before it is given up; tests shorten it.
    void SetDownloadTimeout(long p_milliseconds) { f_downloadTimeoutMs = p_milliseconds; }
    // The HTTP options of the service and the transfers (tests give their certificate file).
    HttpOptions& GetHttpOptions() { return f_httpOptions; }

    QTabWidget* GetPages() const { return f_pages; }
    QTreeWidget* GetOrderList() const { return f_orderList; }
    QLineEdit* GetOrderRefEdit() const { return f_orderRef; }
    QPushButton* GetOpenButton() const { return f_openButton; }
    QPushButton* GetCancelButton() const { return f_cancelButton; }
    QLineEdit* GetEditField(const char* p_name) const;
    QPushButton* GetLoadFileButton() const { return f_loadFileButton; }
    QPushButton* GetMajCommandeButton() const { return f_majCommandeButton; }
    QGroupBox* GetEditFileGroup() const { return f_editFileGroup; }
    // The exchanges with the server: the service's calls and uploads, and the order file's download.
    NetworkExchange& GetExchange() { return f_exchange; }
    NetworkExchange& GetDownload() { return f_download; }

    // ---- state ----
    t_listeCommande f_ListeCommande;
    std::unique_ptr<MorvelWSPortType> f_MorvelWS;
    t_user f_User;
    std::unique_ptr<t_commande> f_commandeSelected;
    TMemoryStream f_StreamfichierCommande;
    std::string f_NomFichierCommande;
    std::string f_tempFolder;
    std::string f_listDroitParDefaut;
    bool f_sortiOK = false;
    std::string f_ServeurUrl;
    bool f_loading = false;

private:
    void BuildOpenPage();
    void BuildEditPage();
    void BuildSavePage();
    void BuildConfigPage();
    void BuildWebPage();
    // Base address, service and temporary folder (steps shared by the preparation and publishing).
    void Prepare(const std::string& p_serverURL, const std::string& p_tempFolder);
    bool LoadUser();
    void SizeToPage();
    void OrderSelected(QTreeWidgetItem* p_item);
    void StartDownload(const std::string& p_url);
    void DownloadFinished(bool p_ok, const std::string& p_bytes, const std::string& p_error);
    void EditFileIdChanged();
    void MajCommandeClick();
    void UploadV2Click();
    // The save button's work on the selected order and the content stream.
    bool SaveOrder();
    // Runs calls of the service on the worker, the dialog saying p_text; answers what they answer.
    template <typename Calls> auto Service(const char* p_text, Calls&& p_calls) {
        f_exchange.SetTexts("Morvel Publisher", p_text);
        return f_exchange.Run([&](const ExchangeContext& p_context) {
            if (f_invoker)
                f_invoker->GetOptions().cancelled = p_context.GetCancelCheck();
            return p_calls();
        });
    }
    // What a command that failed tells: nothing after a cancel, else the error's text.
    void Failed(const std::exception& p_error);

    HttpOptions f_httpOptions;
    long f_downloadTimeoutMs = 60000;
    bool f_refused = false;
    bool f_cancelled = false;
    std::shared_ptr<MorvelWSInvoker> f_invoker;

    QTabWidget* f_pages = nullptr;
    QWidget* f_openPage = nullptr;
    QWidget* f_editPage = nullptr;
    QWidget* f_savePage = nullptr;
    QWidget* f_configPage = nullptr;
    QWidget* f_webPage = nullptr;
    // "Open order"
    QTreeWidget* f_orderList = nullptr;
    QLineEdit* f_orderRef = nullptr;
    QComboBox* f_fileType = nullptr;
    QPushButton* f_openButton = nullptr;
    QPushButton* f_cancelButton = nullptr;
    // "Edit Order"
    QGroupBox* f_editOrderGroup = nullptr;
    QGroupBox* f_editFileGroup = nullptr;
    QGroupBox* f_associatedGroup = nullptr;
    QWidget* f_editButtons = nullptr;
    QPushButton* f_loadFileButton = nullptr;
    QPushButton* f_majCommandeButton = nullptr;
    // "Save order"
    QGroupBox* f_saveOrderGroup = nullptr;
    QGroupBox* f_saveFileGroup = nullptr;
    QWidget* f_saveBottom = nullptr;
    QCheckBox* f_publishFile = nullptr;
    QDateEdit* f_deliveryDate = nullptr;
    QComboBox* f_orderState = nullptr;
    // "Config"
    QGroupBox* f_configGroup = nullptr;
    QGroupBox* f_securityGroup = nullptr;
    QLineEdit* f_userKey = nullptr;
    QLineEdit* f_defaultGroups = nullptr;

    // Last, so that they end (cancelling what runs) before anything they use.
    NetworkExchange f_exchange{this};
    NetworkExchange f_download{this};
};

} // namespace tv
