// The projects of the mobile measurement application: logging into its web service, listing the
// projects a user may open (an administrator may pick any user's), loading the chosen one and
// downloading the pictures and videos attached to its answers. Requests run on a worker thread
// while the windows keep painting, with a progress dialog (the download window for media) that can
// cancel them; every answer is checked before it is read. What fails reaches the user as an error
// box and leaves the dialog as it was; what is cancelled changes nothing and tells nothing.
#pragma once

#include "boat/project/mobile_project.h"
#include "foundation/ui/network_exchange.h"
#include "online/mobile_api.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace tv {

class TFormWorkProgressStatus;

class TFormMorvelAppProjects : public QDialog {
public:
    // p_url: the service's address; p_adminAccess: the access header's value (the setting).
    explicit TFormMorvelAppProjects(QWidget* p_parent = nullptr, std::string p_url = mobile_api_base_url(),
                                    const std::string& p_adminAccess = {});
    ~TFormMorvelAppProjects() override;
    TFormMorvelAppProjects(const TFormMorvelAppProjects&) = delete;
    TFormMorvelAppProjects& operator=(const TFormMorvelAppProjects&) = delete;

    // Prepares the dialog from the stored log-in state, shows it modally and hands the state
    // back; on OK p_AppProject receives the full project of the chosen row. A request that fails
    // while the dialog is prepared is shown in its log and on the login panel, and the dialog opens
    // logged out. True on OK.
    bool Execute(int32_t& p_UserId, std::string& p_firstName, std::string& p_lastName, std::string& p_role,
                 int32_t& p_selectedUserId, t_AppProject& p_AppProject, std::string& p_AppLastLoginUsed,
                 bool p_DisplayCheckBoxOnlyLoadPicturesAndComments, bool& p_OnlyLoadPicturesAndComments);

    // The number of media of all the project's answers.
    static int32_t GetMediaCount(const t_AppProject& p_AppProject);
    // Replaces the file by the address's content; with p_singleDownload the progress dialog follows
    // the transfer. A failure raises EMobileApiError and a cancel EExchangeCancelled; either leaves
    // the old file as it was.
    void DownloadMedia(const std::string& p_url, const std::string& p_destFilename, bool p_singleDownload);
    // Every medium of every answer into the project's folder of p_DestFolder (emptied first when it
    // is a project folder of "Morvel/tmp/"), each medium taking its local file name. The files are
    // fetched beside the folder first, and the folder is emptied and takes them only once all have
    // come. A failure ends the loop with EMobileApiError, which names the medium that failed: no
    // file of the folder goes or changes, and the files fetched join it only where no file has
    // their name. A cancel raises EExchangeCancelled and leaves the folder as it was.
    void DownloadAllReponseMedia(const std::string& p_url_LmvAPI, const std::string& p_DestFolder,
                                 t_AppProject& p_AppProject);

    // ---- the dialog's commands (their buttons call them) ----
    void Login();
    void Logout();
    // The projects of the user chosen in the combo box (of the logged user without user list).
    void Refresh();
    // The user list combo's entry chosen.
    void SelectUser(int p_index);
    // The chosen row's full project fetched, then the record reset and filled from the row's
    // summary and the answer; without a row the record is only reset. A request that fails or is
    // cancelled leaves the record as it was.
    void LoadSelectedProject(t_AppProject& p_AppProject);
    void ToggleLog();
    // The log panel's own requests: the login, and GET base + "/" + query (+ "/" + parameter).
    void LogLogin();
    void LogGet();

    // ---- state ----
    bool f_sortieOk = false;
    std::string f_URL;
    t_AppUser f_User;
    t_AppProjectList f_AppProjectList;
    t_AppUserList f_AppUserList;
    int32_t f_selectedUserId = -1;
    std::unique_ptr<TFormWorkProgressStatus> f_FormWorkProgressStatus;

    // The client of the service (TLS choice, time-outs, certificate authorities) and the options
    // of the downloads.
    MobileApiClient& GetClient() { return f_client; }
    HttpOptions& GetDownloadOptions() { return f_downloadOptions; }
    // The exchanges with the service (tests shorten the dialog's delay).
    NetworkExchange& GetExchange() { return f_exchange; }
    // The base address the requests and downloads go to, with the scheme of the "SSL" choice.
    std::string GetBaseAddress();
    // Shows the dialog modally: exec() unless a test replaces it.
    std::function<int(TFormMorvelAppProjects&)> f_showModal;
    // How long "Download complete!" stays; tests shorten it.
    int f_completeDelayMs = 500;

    // Controls, for the tests.
    QLineEdit* GetUserEdit() const { return f_editUser; }
    QLineEdit* GetPasswordEdit() const { return f_editPassword; }
    QCheckBox* GetSslBox() const { return f_checkSsl; }
    QCheckBox* GetOnlyPicturesBox() const { return f_checkOnlyPictures; }
    QWidget* GetLoginPanel() const { return f_panelLogin; }
    QWidget* GetUserPanel() const { return f_panelUser; }
    QWidget* GetLogPanel() const { return f_panelLog; }
    QLabel* GetWelcomeLabel() const { return f_labelWelcome; }
    QLabel* GetProjectsCaption() const { return f_labelProjectsOf; }
    QLabel* GetLoginError() const { return f_labelLoginError; }
    QComboBox* GetUserCombo() const { return f_comboUsers; }
    QTreeWidget* GetProjectList() const { return f_listProjects; }
    QPlainTextEdit* GetLogMemo() const { return f_memoLog; }
    QComboBox* GetQueryCombo() const { return f_comboQuery; }
    QLineEdit* GetParameterEdit() const { return f_editParameter; }
    QListWidget* GetPresetLogins() const { return f_listPresetLogins; }

protected:
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void BuildControls();
    void UpdatePanels();
    // The user list of an administrator; with exactly one user, that user's projects.
    void LoadUserList();
    void LoadProjects(int32_t p_userId);
    void FillProjectRows();
    void AddLog(const std::string& p_text);
    // Runs the request on a worker thread while the events are processed and answers its body,
    // logged; its error, a cancel, or an answer that is not the JSON p_expected is raised here.
    std::string Request(const std::function<std::string()>& p_request, MobileJsonKind p_expected);
    // Runs a command: what it raises is shown as an error and the dialog stays as it was.
    void Guarded(const std::function<void()>& p_command);
    void ShowProgress();
    void HideProgress();

    MobileApiClient f_client;
    HttpOptions f_downloadOptions;

    QWidget* f_panelLogin = nullptr;
    QLineEdit* f_editUser = nullptr;
    QLineEdit* f_editPassword = nullptr;
    QPushButton* f_buttonLogin = nullptr;
    QCheckBox* f_checkSsl = nullptr;
    QPushButton* f_buttonLog = nullptr;
    QLabel* f_labelLoginError = nullptr;
    QListWidget* f_listPresetLogins = nullptr;
    QWidget* f_panelUser = nullptr;
    QLabel* f_labelWelcome = nullptr;
    QLabel* f_labelProjectsOf = nullptr;
    QComboBox* f_comboUsers = nullptr;
    QTreeWidget* f_listProjects = nullptr;
    QCheckBox* f_checkOnlyPictures = nullptr;
    QWidget* f_panelLog = nullptr;
    QPlainTextEdit* f_memoLog = nullptr;
    QComboBox* f_comboQuery = nullptr;
    QLineEdit* f_editParameter = nullptr;

    // Last, so that it ends (cancelling what runs) before anything it uses.
    NetworkExchange f_exchange{this};
};

} // namespace tv
