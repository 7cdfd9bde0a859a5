/*
 * Runs a modal dialog that logs in to a mobile service, lists a user's projects and hands the
 * chosen one to the caller; it also downloads the media of a project's answers. Button commands
 * that query the service go through Guarded, which reports exceptions, and reach the client
 * through Request, which checks each answer before it is read. The user, the user list and the
 * project list are shared state: rows are matched to projects by index, so lists and widgets are
 * emptied and filled together. Downloads use the same exchange as the requests, but show their own
 * progress window.
 */
#include "shell/mobile_projects_dialog.h"

#include "foundation/ui/input_gate.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/text_utils.h"
#include "shell/work_progress.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>

namespace tv {
namespace {

// The fifth header label, hidden except while the log panel is shown.
constexpr int kMobileMoreInfoColumn = 4;
constexpr int kMobileMoreInfoWidth = 120;

QString mobile_qt(const std::string& p_text) {
    return QString::fromStdString(p_text);
}

std::string mobile_std(const QString& p_text) {
    return p_text.toStdString();
}

QPushButton* mobile_button(const char* p_caption, const char* p_name, QWidget* p_parent) {
    auto* button = new QPushButton(p_caption, p_parent);
    button->setObjectName(p_name);
    // Enter in the edits belongs to them, not to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// One project without a date ends in "[1 project]"; three with a date end in "[3 projects, latest:
// ...]" with the formatted date.
std::string mobile_user_entry(const t_AppUser& p_user) {
    std::string text = p_user.f_firstName + " " + p_user.f_LastName + "  [" +
                       std::to_string(p_user.f_nbProjects) + " project" +
                       (p_user.f_nbProjects > 1 ? "s" : "");
    if (!p_user.f_lastProjectDate.empty())
        text += ", latest: " + mobile_date_text(p_user.f_lastProjectDate);
    return text + "]";
}

// The role decides what a log-in loads: the user list for an admin, the user's own projects for
// anyone else.
bool mobile_is_admin(const t_AppUser& p_user) {
    return same_text_ascii(p_user.f_role, "admin");
}

} // namespace

// An empty p_adminAccess falls back to kMobileAdminAccessDefault. The controls are built before
// UpdatePanels, which shows and hides them.
TFormMorvelAppProjects::TFormMorvelAppProjects(QWidget* p_parent, std::string p_url,
                                               const std::string& p_adminAccess)
    : QDialog(p_parent), f_URL(std::move(p_url)),
      f_client(f_URL, p_adminAccess.empty() ? std::string(kMobileAdminAccessDefault) : p_adminAccess) {
    while (!f_URL.empty() && f_URL.back() == '/')
        f_URL.pop_back();
    f_FormWorkProgressStatus = std::make_unique<TFormWorkProgressStatus>(this);
    // These limits apply to media downloads: 15 seconds to connect, 30 minutes in all (30 * 60 *
    // 1000 ms), 30 seconds for a stall and 512 MiB (512 shifted left by 20 bits) for one answer.
    // The size limit matters because a file is held whole in memory before it is written.
    f_downloadOptions.connect_timeout_ms = 15000;
    f_downloadOptions.timeout_ms = 30 * 60 * 1000;
    f_downloadOptions.stall_timeout_s = 30;
    f_downloadOptions.max_answer_bytes = std::size_t{512} << 20;
    // Execute shows the dialog through this function and only compares its result with
    // QDialog::Accepted, so another function can take the place of exec.
    f_showModal = [](TFormMorvelAppProjects& p_dialog) { return p_dialog.exec(); };
    BuildControls();
    UpdatePanels();
}

TFormMorvelAppProjects::~TFormMorvelAppProjects() = default;

// Builds the widgets once. They have the dialog or one of its panels as ancestor, so Qt deletes
// them with it. The signals are connected at the end, when the widgets their handlers use exist.
void TFormMorvelAppProjects::BuildControls() {
    setObjectName("FormMorvelAppProjects");
    setWindowTitle("Morvel-Mobile projects");
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);

    // Logged out: the login panel.
    f_panelLogin = new QWidget(this);
    f_panelLogin->setObjectName("PanelLogin");
    auto* login = new QHBoxLayout(f_panelLogin);
    login->setContentsMargins(0, 0, 0, 0);
    login->addWidget(new QLabel("Username", f_panelLogin));
    f_editUser = new QLineEdit(f_panelLogin);
    f_editUser->setObjectName("EditUser");
    // Lets eventFilter see the mouse releases in this edit, which open and close the list of
    // preset names.
    f_editUser->installEventFilter(this);
    login->addWidget(f_editUser);
    login->addWidget(new QLabel("Password", f_panelLogin));
    f_editPassword = new QLineEdit(f_panelLogin);
    f_editPassword->setObjectName("EditPassword");
    f_editPassword->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, drawn in place of each typed character.
    f_editPassword->setStyleSheet("lineedit-password-character: 42;");
    f_editPassword->setPlaceholderText("password");
    login->addWidget(f_editPassword);
    f_buttonLogin = mobile_button("Login", "ButtonLogin", f_panelLogin);
    login->addWidget(f_buttonLogin);
    f_checkSsl = new QCheckBox("SSL", f_panelLogin);
    f_checkSsl->setObjectName("CheckBoxSSL");
    f_checkSsl->setChecked(true);
    login->addWidget(f_checkSsl);
    f_buttonLog = mobile_button("Log", "ButtonLog", f_panelLogin);
    login->addWidget(f_buttonLog);
    layout->addWidget(f_panelLogin);
    f_labelLoginError = new QLabel(this);
    f_labelLoginError->setObjectName("LabelLoginError");
    f_labelLoginError->setStyleSheet("color: #b00000;");
    f_labelLoginError->setWordWrap(true);
    f_labelLoginError->hide();
    layout->addWidget(f_labelLoginError);
    // The preset log-in names: none in this program.
    f_listPresetLogins = new QListWidget(this);
    f_listPresetLogins->setObjectName("ListPresetLogins");
    // As a popup it is a window of its own, outside the layout, and is moved in screen
    // coordinates.
    f_listPresetLogins->setWindowFlags(Qt::Popup);
    f_listPresetLogins->hide();

    // Logged in: the user panel.
    f_panelUser = new QWidget(this);
    f_panelUser->setObjectName("PanelUser");
    auto* user = new QHBoxLayout(f_panelUser);
    user->setContentsMargins(0, 0, 0, 0);
    f_labelWelcome = new QLabel(f_panelUser);
    f_labelWelcome->setObjectName("LabelWelcome");
    user->addWidget(f_labelWelcome);
    auto* logout = mobile_button("Logout", "ButtonLogout", f_panelUser);
    user->addWidget(logout);
    user->addSpacing(20);
    f_labelProjectsOf = new QLabel("Your projects:", f_panelUser);
    f_labelProjectsOf->setObjectName("LabelProjectsOf");
    user->addWidget(f_labelProjectsOf);
    f_comboUsers = new QComboBox(f_panelUser);
    f_comboUsers->setObjectName("ComboUsers");
    f_comboUsers->setMinimumWidth(260);
    user->addWidget(f_comboUsers);
    auto* refresh = mobile_button("Refresh", "ButtonRefresh", f_panelUser);
    user->addWidget(refresh);
    user->addStretch(1);
    layout->addWidget(f_panelUser);

    // The projects.
    f_listProjects = new QTreeWidget(this);
    f_listProjects->setObjectName("ListViewProjects");
    f_listProjects->setRootIsDecorated(false);
    f_listProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    f_listProjects->setHeaderLabels({"Project name", "Boat name", "Boat type", "Date", "More infos"});
    f_listProjects->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The last column gets its width from ToggleLog when it is shown.
    const int widths[] = {200, 160, 160, 130, 0};
    for (int column = 0; column < 5; ++column)
        f_listProjects->setColumnWidth(column, widths[column]);
    f_listProjects->setColumnHidden(kMobileMoreInfoColumn, true);
    layout->addWidget(f_listProjects, 1);

    // The log panel.
    f_panelLog = new QWidget(this);
    f_panelLog->setObjectName("PanelLog");
    auto* log = new QVBoxLayout(f_panelLog);
    log->setContentsMargins(0, 0, 0, 0);
    auto* logButtons = new QHBoxLayout();
    auto* clear = mobile_button("Clear", "ButtonClearLog", f_panelLog);
    logButtons->addWidget(clear);
    auto* logLogin = mobile_button("Login", "ButtonLogLogin", f_panelLog);
    logButtons->addWidget(logLogin);
    auto* get = mobile_button("Get", "ButtonGet", f_panelLog);
    logButtons->addWidget(get);
    f_comboQuery = new QComboBox(f_panelLog);
    f_comboQuery->setObjectName("ComboQuery");
    // LogGet reads the text of the combo rather than its index, so a path outside this list can be
    // typed.
    f_comboQuery->setEditable(true);
    f_comboQuery->addItems({"users/2/projects", "users", "sailmakers"});
    logButtons->addWidget(f_comboQuery, 1);
    f_editParameter = new QLineEdit(f_panelLog);
    f_editParameter->setObjectName("EditParameter");
    logButtons->addWidget(f_editParameter);
    log->addLayout(logButtons);
    f_memoLog = new QPlainTextEdit(f_panelLog);
    f_memoLog->setObjectName("MemoLog");
    f_memoLog->setReadOnly(true);
    log->addWidget(f_memoLog);
    f_panelLog->hide();
    layout->addWidget(f_panelLog, 1);

    // The closing row.
    auto* bottom = new QHBoxLayout();
    f_checkOnlyPictures = new QCheckBox("Only load pictures and comments", this);
    f_checkOnlyPictures->setObjectName("CheckBoxOnlyLoadPicturesAndComments");
    f_checkOnlyPictures->hide();
    bottom->addWidget(f_checkOnlyPictures);
    bottom->addStretch(1);
    auto* ok = mobile_button("   &OK   ", "ButtonOK", this);
    bottom->addWidget(ok);
    auto* cancel = mobile_button("   &Cancel   ", "ButtonCancel", this);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);

    // Commands that send a request are wrapped in Guarded, because an exception must not leave a
    // slot and pass through Qt's event loop. Logout and ToggleLog send none and are called
    // directly.
    connect(f_buttonLogin, &QPushButton::clicked, this, [this] { Guarded([this] { Login(); }); });
    // Enter logs in only when both fields hold more than blanks; the Login button makes no such
    // test.
    connect(f_editPassword, &QLineEdit::returnPressed, this, [this] {
        if (!trim_text(mobile_std(f_editUser->text())).empty() &&
            !trim_text(mobile_std(f_editPassword->text())).empty())
            Guarded([this] { Login(); });
    });
    connect(f_checkSsl, &QCheckBox::toggled, this, [this](bool p_on) { f_client.SetSecure(p_on); });
    connect(f_buttonLog, &QPushButton::clicked, this, [this] { ToggleLog(); });
    connect(logout, &QPushButton::clicked, this, [this] { Logout(); });
    connect(refresh, &QPushButton::clicked, this, [this] { Guarded([this] { Refresh(); }); });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex calls in
    // LoadUserList and SelectUser do not start another load.
    connect(f_comboUsers, &QComboBox::activated, this,
            [this](int p_index) { Guarded([this, p_index] { SelectUser(p_index); }); });
    // A double click also makes its row the current one, which is the row LoadSelectedProject
    // reads after the dialog closes.
    connect(f_listProjects, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(clear, &QPushButton::clicked, f_memoLog, &QPlainTextEdit::clear);
    connect(logLogin, &QPushButton::clicked, this, [this] { Guarded([this] { LogLogin(); }); });
    connect(get, &QPushButton::clicked, this, [this] { Guarded([this] { LogGet(); }); });
    connect(f_listPresetLogins, &QListWidget::itemClicked, this, [this](QListWidgetItem* p_item) {
        f_editUser->setText(p_item->text());
        f_listPresetLogins->hide();
    });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// A mouse release with Ctrl or Shift held opens the preset names at the pointer, and one without
// either closes them. The event goes on to QDialog in both cases.
bool TFormMorvelAppProjects::eventFilter(QObject* p_watched, QEvent* p_event) {
    if (p_watched == f_editUser && p_event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(p_event);
        if ((mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0) {
            f_listPresetLogins->move(mouse->globalPosition().toPoint());
            f_listPresetLogins->show();
        } else {
            f_listPresetLogins->hide();
        }
    }
    return QDialog::eventFilter(p_watched, p_event);
}

// Passes the state of the SSL box to the client before asking for the address. Login, LogLogin and
// LogGet call it for that effect alone and drop the result.
std::string TFormMorvelAppProjects::GetBaseAddress() {
    f_client.SetSecure(f_checkSsl->isChecked());
    return f_client.GetBaseAddress();
}

// Runs p_request on the exchange's worker while a waiting dialog is enabled, and returns the body
// only if it is of the expected kind. Otherwise it throws EMobileApiError with the problem as
// text, so callers can pass the result straight to the reading functions. A cancel leaves as
// EExchangeCancelled.
std::string TFormMorvelAppProjects::Request(const std::function<std::string()>& p_request,
                                            MobileJsonKind p_expected) {
    f_exchange.SetTexts("Morvel-Mobile projects", "Waiting for the mobile service...");
    f_exchange.SetDialogShown(true);
    std::string body = f_exchange.Run([&](const ExchangeContext& p_context) {
        // The cancel check belongs to this run's context, so it is set anew each time. It sits in
        // the client's options, so p_request has to use f_client for a cancel to reach it.
        f_client.Options().cancelled = p_context.GetCancelCheck();
        return p_request();
    });
    // Logged before the check, so that an answer about to be refused can still be read in the log.
    for (const std::string& line : mobile_json_log_lines(body, p_expected == MobileJsonKind::Other))
        AddLog(line);
    // An answer is read only when it is what was asked for; anything else is told as it is.
    const std::string problem = mobile_answer_error(body, p_expected);
    if (!problem.empty())
        throw EMobileApiError(problem);
    return body;
}

// The cancel handler has to come first, since the handler for std::exception would take a cancel
// too and show a message for something the user asked for.
void TFormMorvelAppProjects::Guarded(const std::function<void()>& p_command) {
    try {
        p_command();
    } catch (const EExchangeCancelled&) {
        HideProgress();
    } catch (const std::exception& error) {
        HideProgress();
        AddLog(error.what());
        MessageDlg(error.what(), mtError, {mbOK});
    }
}

// Lines that arrive while the panel is hidden are dropped, not kept for later. isHidden is used
// because isVisible is also false while the dialog itself is not on screen.
void TFormMorvelAppProjects::AddLog(const std::string& p_text) {
    if (!f_panelLog->isHidden())
        f_memoLog->appendPlainText(mobile_qt(p_text));
}

void TFormMorvelAppProjects::ToggleLog() {
    // The argument is read before the change, so a hidden panel is shown and a shown one hidden;
    // the new state then decides the extra column.
    f_panelLog->setVisible(f_panelLog->isHidden());
    const bool shown = !f_panelLog->isHidden();
    f_listProjects->setColumnHidden(kMobileMoreInfoColumn, !shown);
    if (shown)
        f_listProjects->setColumnWidth(kMobileMoreInfoColumn, kMobileMoreInfoWidth);
}

// A negative f_UserId means logged out. This has to be called after f_User or f_AppUserList
// changes, as nothing else switches between the two panels.
void TFormMorvelAppProjects::UpdatePanels() {
    if (f_User.f_UserId < 0) {
        f_panelLogin->show();
        f_panelUser->hide();
        f_comboUsers->hide();
        // With a name already in place the password is what remains to be typed, so it is emptied
        // and takes the focus.
        if (!f_editUser->text().isEmpty()) {
            f_editPassword->clear();
            f_editPassword->setFocus();
        }
        return;
    }
    f_labelLoginError->hide();
    f_panelLogin->hide();
    f_panelUser->show();
    f_labelWelcome->setText(mobile_qt("Welcome " + f_User.f_firstName + " " + f_User.f_LastName));
    // The user list is filled only by LoadUserList, so a user who is not an admin sees no combo.
    const bool userList = f_AppUserList.GetCount() > 0;
    f_labelProjectsOf->setText(userList ? "Projects of:" : "Your projects:");
    f_comboUsers->setVisible(userList);
}

// The old user, lists and rows go before the request, so a failed log-in leaves none of them
// behind. On success an admin gets the user list, and anyone else gets their own projects at once.
void TFormMorvelAppProjects::Login() {
    f_User.Reset();
    f_AppUserList.vider();
    f_AppProjectList.vider();
    f_listProjects->clear();
    f_comboUsers->clear();
    // The fields are read here and captured by value, because the request runs on the worker,
    // where widgets must not be touched.
    const std::string login = mobile_std(f_editUser->text());
    const std::string digest = mobile_password_digest(mobile_std(f_editPassword->text()));
    // The typed password never reaches the log, and the digest only in part.
    AddLog("Password digest: " + mobile_digest_for_log(digest));
    GetBaseAddress();
    std::string body;
    try {
        body =
            Request([this, login, digest] { return f_client.Login(login, digest); }, MobileJsonKind::Object);
    } catch (const EMobileApiError& error) {
        // Told on the login panel too, where the user looks next.
        f_labelLoginError->setText(mobile_qt(error.what()));
        f_labelLoginError->show();
        // Passed on so that Guarded also logs the error and shows its message. A cancel is not
        // caught here and leaves the label alone.
        throw;
    }
    mobile_read_user(body, f_User);
    // An answer can be a proper object and still hold no user. The id then stays negative, and the
    // log-in ends with this text on the panel and no exception.
    if (f_User.f_UserId >= 0) {
        f_labelLoginError->hide();
    } else {
        f_labelLoginError->setText("The mobile service did not accept the log-in.");
        f_labelLoginError->show();
    }
    UpdatePanels();
    if (f_User.f_UserId < 0)
        return;
    if (mobile_is_admin(f_User)) {
        LoadUserList();
    } else {
        // Without a user list the selected user is the logged-in one; the value is kept because
        // Execute returns it.
        f_selectedUserId = f_User.f_UserId;
        LoadProjects(f_selectedUserId);
    }
}

// Sends nothing to the service: resetting the user is what makes UpdatePanels return to the login
// panel.
void TFormMorvelAppProjects::Logout() {
    f_User.Reset();
    f_AppUserList.vider();
    f_AppProjectList.vider();
    f_listProjects->clear();
    f_comboUsers->clear();
    UpdatePanels();
}

// Fills the combo for an admin. Apart from the case of a single user it loads no projects, so
// Execute calls Refresh itself afterwards.
void TFormMorvelAppProjects::LoadUserList() {
    f_AppUserList.vider();
    f_comboUsers->clear();
    const std::string body = Request([this] { return f_client.Get("users"); }, MobileJsonKind::Array);
    mobile_read_users(body, f_AppUserList);
    // The prompt takes entry 0, which is why Refresh subtracts 1 from the combo's index: entry 3
    // stands for user 2.
    f_comboUsers->addItem("Select a user...");
    int selected = 0;
    for (int32_t i = 0; i < f_AppUserList.GetCount(); ++i) {
        const t_AppUser* user = f_AppUserList.GetUser(i);
        if (user == nullptr)
            continue;
        f_comboUsers->addItem(mobile_qt(mobile_user_entry(*user)));
        if (user->f_UserId == f_selectedUserId)
            selected = i + 1;
    }
    // Called once the list is filled, because the combo is shown only when the list has users.
    UpdatePanels();
    // A single user leaves nothing to choose, so its projects are loaded right away. Execute tests
    // for the same count to avoid loading them twice.
    if (f_AppUserList.GetCount() == 1) {
        f_comboUsers->setCurrentIndex(1);
        Refresh();
        return;
    }
    // Returns to the user selected before, or to the prompt if that user is not in the new list.
    f_comboUsers->setCurrentIndex(selected);
}

// Refresh takes the user from the combo, not from an argument, so the index has to be set there
// first.
void TFormMorvelAppProjects::SelectUser(int p_index) {
    if (p_index >= 0 && p_index < f_comboUsers->count())
        f_comboUsers->setCurrentIndex(p_index);
    Refresh();
}

// Works out whose projects to show from the current state, then loads them: the logged-in user
// without a user list, otherwise the user of the combo's entry.
void TFormMorvelAppProjects::Refresh() {
    if (f_AppUserList.GetCount() == 0) {
        f_selectedUserId = f_User.f_UserId;
    } else {
        const t_AppUser* user = f_AppUserList.GetUser(f_comboUsers->currentIndex() - 1);
        // An entry with no user behind it gives -1, which makes LoadProjects leave the list empty
        // without sending a request.
        f_selectedUserId = user != nullptr ? user->f_UserId : -1;
    }
    LoadProjects(f_selectedUserId);
}

// The list and the rows are emptied before the request, so after a failure both are empty and
// still agree.
void TFormMorvelAppProjects::LoadProjects(int32_t p_userId) {
    f_AppProjectList.vider();
    f_listProjects->clear();
    if (p_userId < 0)
        return;
    const std::string path = "users/" + std::to_string(p_userId) + "/projects";
    const std::string body = Request([this, path] { return f_client.Get(path); }, MobileJsonKind::Array);
    mobile_read_projects(body, f_AppProjectList);
    // Sorting has to come before the rows are made, because LoadSelectedProject uses a row's
    // position as the index into this list.
    f_AppProjectList.SortByDate();
    FillProjectRows();
}

void TFormMorvelAppProjects::FillProjectRows() {
    f_listProjects->clear();
    for (int32_t i = 0; i < f_AppProjectList.GetCount(); ++i) {
        const t_AppProject* project = f_AppProjectList.GetProject(i);
        if (project == nullptr)
            continue;
        // Constructed with the tree as parent, the item appends itself to the tree, which then
        // owns it.
        auto* row = new QTreeWidgetItem(f_listProjects);
        row->setText(0, mobile_qt(project->f_projectName));
        row->setText(1, mobile_qt(project->f_boatName));
        row->setText(2, mobile_qt(project->f_boatType));
        row->setText(3, mobile_qt(mobile_date_text(project->f_updatedDate)));
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Filled even while the column is hidden, so ToggleLog only has to reveal it.
        row->setText(kMobileMoreInfoColumn,
                     mobile_qt("id:" + std::to_string(project->f_projectId) +
                               ", Forms:" + std::to_string(project->f_AppFormList.GetCount()) + ", Ans." +
                               std::to_string(project->f_AppReponseList.GetCount())));
    }
}

// Replaces p_AppProject with the project of the current row, fetched in full. With no current row
// the record is emptied, and Execute still returns true.
void TFormMorvelAppProjects::LoadSelectedProject(t_AppProject& p_AppProject) {
    QTreeWidgetItem* row = f_listProjects->currentItem();
    const t_AppProject* summary =
        row != nullptr ? f_AppProjectList.GetProject(f_listProjects->indexOfTopLevelItem(row)) : nullptr;
    if (summary == nullptr) {
        p_AppProject.Reset();
        return;
    }
    // Fetched before the record is touched: a failed or cancelled request leaves it as it was.
    const std::string path = "projects/" + std::to_string(summary->f_projectId);
    const std::string body = Request([this, path] { return f_client.Get(path); }, MobileJsonKind::Object);
    // The order matters: the record is emptied, takes the listed project's data, and then the full
    // answer is read on top.
    p_AppProject.Reset();
    p_AppProject.TransfererFrom(*summary);
    mobile_read_project(body, p_AppProject);
}

// Sends a log-in just to see its answer in the log. The body is dropped, so f_User, the lists and
// the panels stay as they are.
void TFormMorvelAppProjects::LogLogin() {
    const std::string login = mobile_std(f_editUser->text());
    const std::string digest = mobile_password_digest(mobile_std(f_editPassword->text()));
    AddLog("Password digest: " + mobile_digest_for_log(digest));
    GetBaseAddress();
    Request([this, login, digest] { return f_client.Login(login, digest); }, MobileJsonKind::Object);
}

// The parameter is added as a further path element: "users" with "2" asks for "users/2", and a
// blank parameter adds nothing. The answer serves the log alone, so it is requested as kind Other.
void TFormMorvelAppProjects::LogGet() {
    std::string path = mobile_std(f_comboQuery->currentText());
    const std::string parameter = trim_text(mobile_std(f_editParameter->text()));
    if (!parameter.empty())
        path += "/" + parameter;
    GetBaseAddress();
    Request([this, path] { return f_client.Get(path); }, MobileJsonKind::Other);
}

// The reference parameters carry the stored log-in in and the new state out. If the dialog is not
// accepted, only p_AppLastLoginUsed is written. After OK the chosen project is fetched outside
// Guarded, so a failure or a cancel there reaches the caller as an exception, with the user fields
// already updated.
bool TFormMorvelAppProjects::Execute(int32_t& p_UserId, std::string& p_firstName, std::string& p_lastName,
                                     std::string& p_role, int32_t& p_selectedUserId,
                                     t_AppProject& p_AppProject, std::string& p_AppLastLoginUsed,
                                     bool p_DisplayCheckBoxOnlyLoadPicturesAndComments,
                                     bool& p_OnlyLoadPicturesAndComments) {
    // 1. The controls.
    f_buttonLog->show();
    f_checkSsl->show();
    f_checkOnlyPictures->setChecked(p_OnlyLoadPicturesAndComments);
    f_checkOnlyPictures->setVisible(p_DisplayCheckBoxOnlyLoadPicturesAndComments);
    // Set before UpdatePanels, which looks at this text to decide whether the password takes the
    // focus.
    f_editUser->setText(mobile_qt(p_AppLastLoginUsed));
    f_labelLoginError->hide();
    // 2. The stored log-in state.
    f_User.Reset();
    // The caller's values take the place of a log-in answer: an id of 0 or more opens the user
    // panel, a negative one the login panel.
    f_User.f_UserId = p_UserId;
    f_User.f_firstName = p_firstName;
    f_User.f_LastName = p_lastName;
    f_User.f_role = p_role;
    f_selectedUserId = p_selectedUserId;
    f_AppUserList.vider();
    f_AppProjectList.vider();
    f_listProjects->clear();
    f_comboUsers->clear();
    UpdatePanels();
    // 3. The lists of a stored log-in. A server that cannot be reached must not lock the user out:
    // the dialog opens logged out with the error shown.
    if (f_User.f_UserId >= 0) {
        try {
            if (mobile_is_admin(f_User)) {
                LoadUserList();
                // LoadUserList has already loaded the projects when there is exactly one user.
                if (f_AppUserList.GetCount() != 1)
                    Refresh();
            } else {
                f_selectedUserId = f_User.f_UserId;
                LoadProjects(f_selectedUserId);
            }
        } catch (const std::exception& error) {
            // A cancel opens the dialog logged out too, without a message.
            const bool cancelled = dynamic_cast<const EExchangeCancelled*>(&error) != nullptr;
            // Written straight to the memo, because AddLog would drop the line while the log panel
            // is hidden.
            if (!cancelled)
                f_memoLog->appendPlainText(mobile_qt(error.what()));
            f_labelLoginError->setText(mobile_qt(error.what()));
            // The failure may have come after part of the data arrived, so user, lists and rows
            // are all emptied before the panels are switched to logged out.
            f_User.Reset();
            f_AppUserList.vider();
            f_AppProjectList.vider();
            f_listProjects->clear();
            f_comboUsers->clear();
            UpdatePanels();
            f_labelLoginError->setVisible(!cancelled);
        }
    }
    // 4. The dialog.
    f_sortieOk = f_showModal(*this) == QDialog::Accepted;
    // Read before the result is tested, so the name typed last is remembered after a cancel too.
    p_AppLastLoginUsed = mobile_std(f_editUser->text());
    if (!f_sortieOk)
        return false;
    p_UserId = f_User.f_UserId;
    p_firstName = f_User.f_firstName;
    p_lastName = f_User.f_LastName;
    p_role = f_User.f_role;
    p_selectedUserId = f_selectedUserId;
    p_OnlyLoadPicturesAndComments = f_checkOnlyPictures->isChecked();
    LoadSelectedProject(p_AppProject);
    return true;
}

int32_t TFormMorvelAppProjects::GetMediaCount(const t_AppProject& p_AppProject) {
    return mobile_media_count(p_AppProject);
}

// Pending events are processed at once so that the window can appear before the download starts.
void TFormMorvelAppProjects::ShowProgress() {
    f_FormWorkProgressStatus->show();
    process_command_events();
}

void TFormMorvelAppProjects::HideProgress() {
    f_FormWorkProgressStatus->hide();
}

namespace {

// Fetches one address into memory on the worker, its bytes counted in the progress.
std::string mobile_fetch(const std::string& p_url, HttpOptions p_options, const ExchangeContext& p_context,
                         bool p_countBytes) {
    // p_options is a copy, so the cancel check and the progress function of this run do not stay
    // in the caller's options. Byte counting is off when many files are fetched, as the progress
    // there counts files.
    p_options.cancelled = p_context.GetCancelCheck();
    if (p_countBytes)
        p_options.on_progress = p_context.ByteProgress();
    return mobile_download(p_url, p_options);
}

} // namespace

// Fetches the whole file into memory and writes it only when complete. With p_singleDownload false
// the progress window is left to the caller: it is neither prepared, shown, updated nor hidden
// here.
void TFormMorvelAppProjects::DownloadMedia(const std::string& p_url, const std::string& p_destFilename,
                                           bool p_singleDownload) {
    HttpOptions options = f_downloadOptions;
    // Downloads use the same ca_file as the client's other requests.
    options.ca_file = f_client.Options().ca_file;
    if (p_singleDownload) {
        f_FormWorkProgressStatus->initialize(0, 10000, "File download...");
        f_FormWorkProgressStatus->setTextInfo("0 bytes received.");
        ShowProgress();
    }
    // Request switches the exchange's own dialog on, so it is switched off here, where the
    // progress window is used instead.
    f_exchange.SetDialogShown(false);
    f_exchange.SetProgressWindow(f_FormWorkProgressStatus.get());
    f_exchange.f_onProgress = [this, p_singleDownload](const ExchangeProgress& p_progress) {
        if (!p_singleDownload)
            return;
        // The window counts in int, so sizes are capped at 2147483647: a total of 3000000000 bytes
        // becomes that value. A total of 0 leaves the maximum at 10000.
        const auto size = static_cast<int>(std::min<std::uint64_t>(p_progress.total, INT32_MAX));
        f_FormWorkProgressStatus->setMax(std::max(size, 10000));
        f_FormWorkProgressStatus->setPosition(
            static_cast<int>(std::min<std::uint64_t>(p_progress.done, INT32_MAX)));
        f_FormWorkProgressStatus->setTextInfo(std::to_string(p_progress.done) + " bytes received.");
    };
    f_FormWorkProgressStatus->setCancelHandler([this] { f_exchange.Cancel(); });
    std::string bytes;
    try {
        bytes = f_exchange.Run([&](const ExchangeContext& p_context) {
            return mobile_fetch(p_url, options, p_context, p_singleDownload);
        });
    } catch (...) {
        // A cancel or a failure: the file there stays as it was, and the caller gives a medium its
        // file only on success.
        f_exchange.f_onProgress = nullptr;
        f_FormWorkProgressStatus->setCancelHandler({});
        if (p_singleDownload)
            HideProgress();
        throw;
    }
    // Removed on success as on failure, so that a later run of the shared exchange does not report
    // through this download's handlers.
    f_exchange.f_onProgress = nullptr;
    f_FormWorkProgressStatus->setCancelHandler({});
    write_file_atomically(p_destFilename, bytes.data(), bytes.size());
    if (p_singleDownload) {
        f_FormWorkProgressStatus->setPositionTextAndUpdate(f_FormWorkProgressStatus->max(),
                                                           "Download complete!");
        HideProgress();
    }
}

// Gathers the media, fetches them one after the other on the worker into a staging folder, then
// moves them into the project's folder. A cancel discards what was fetched. A failure keeps the
// files already fetched where their names are free, then throws. Full success replaces files of
// the same name and clears the others out. A medium gets its f_LocalFilename only once its file is
// in place.
void TFormMorvelAppProjects::DownloadAllReponseMedia(const std::string& p_url_LmvAPI,
                                                     const std::string& p_DestFolder,
                                                     t_AppProject& p_AppProject) {
    namespace fs = std::filesystem;
    const std::string folder = mobile_project_media_folder(p_DestFolder, p_AppProject.f_projectId);
    // The files come into a folder of their own beside the project's, which takes them only once
    // the downloads have ended: a cancel leaves the project's folder as it was.
    fs::path staging = fs::path(folder).lexically_normal();
    // A folder that ends in a separator has no file name, and the suffix would land inside it:
    // "/data/12/" would give "/data/12/.download". Taking the parent path first gives
    // "/data/12.download", beside the folder.
    if (!staging.has_filename())
        staging = staging.parent_path();
    staging += ".download";
    std::error_code error;
    // Clears what an earlier run may have left. An error is ignored here, while the creation on
    // the next line throws if it fails.
    fs::remove_all(staging, error);
    fs::create_directories(staging);
    struct RemoveStaging {
        fs::path path;
        // Runs on every way out of the method, exceptions included. The error_code form keeps
        // remove_all from throwing file system errors out of a destructor.
        ~RemoveStaging() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removeStaging{staging};

    // Every medium with its local name, in answer and medium order.
    struct Medium {
        // Belongs to p_AppProject, whose media lists must not change while these pointers are in
        // use.
        t_AppMedia* media;
        std::string url;
        std::string name;
        int32_t answer; // from 1
        int32_t number; // from 1, in its answer
    };
    std::vector<Medium> media;
    const t_AppReponseList& answers = p_AppProject.f_AppReponseList;
    // Empty places are skipped but still counted, so the numbers in the file names follow the
    // position in the lists: the second medium of the third answer is named from 3 and 2.
    for (int32_t a = 0; a < answers.GetCount(); ++a) {
        t_AppReponse* answer = answers.GetReponse(a);
        if (answer == nullptr)
            continue;
        for (int32_t m = 0; m < answer->f_listeMedias.GetCount(); ++m)
            if (t_AppMedia* medium = answer->f_listeMedias.GetMedia(m))
                media.push_back({medium, p_url_LmvAPI + "/" + medium->f_path,
                                 mobile_media_file_name(a + 1, m + 1, medium->f_path), a + 1, m + 1});
    }

    const int32_t total = GetMediaCount(p_AppProject);
    f_FormWorkProgressStatus->initialize(0, total,
                                         std::string("File") + (total > 1 ? "s" : "") + " download...");
    f_FormWorkProgressStatus->setTextInfo("Starting file download.");
    ShowProgress();
    f_exchange.SetDialogShown(false);
    f_exchange.SetProgressWindow(f_FormWorkProgressStatus.get());
    f_exchange.f_onProgress = [this](const ExchangeProgress& p_progress) {
        // Here done is the number of files that the worker passes to Report, not a number of
        // bytes.
        f_FormWorkProgressStatus->setPosition(static_cast<int>(p_progress.done));
        if (!p_progress.text.empty())
            f_FormWorkProgressStatus->setTextInfo(p_progress.text);
    };
    f_FormWorkProgressStatus->setCancelHandler([this] { f_exchange.Cancel(); });
    HttpOptions options = f_downloadOptions;
    options.ca_file = f_client.Options().ca_file;
    // How many files were fetched, set by the worker and read once it has ended.
    size_t fetched = 0;
    // Holds the error text instead of letting the exception out, so that the files already fetched
    // can still be moved into the folder.
    std::optional<std::string> failure;
    try {
        f_exchange.Run([&](const ExchangeContext& p_context) {
            // The count goes up only after a file is written, so the first fetched entries of
            // media are exactly those in the staging folder. If the third of five fails, fetched
            // is 2, entries 0 and 1 are there, and media[fetched] is the one that failed.
            for (const Medium& medium : media) {
                const std::string bytes = mobile_fetch(medium.url, options, p_context, false);
                write_file_atomically((staging / medium.name).string(), bytes.data(), bytes.size());
                ++fetched;
                p_context.Report(fetched, media.size(),
                                 "Download file " + std::to_string(fetched) + "/" + std::to_string(total));
            }
        });
    } catch (const EExchangeCancelled&) {
        // Unlike a failure, a cancel gives up the files fetched so far: they go with the staging
        // folder.
        f_exchange.f_onProgress = nullptr;
        f_FormWorkProgressStatus->setCancelHandler({});
        HideProgress();
        throw;
    } catch (const std::exception& failed) {
        failure = failed.what();
    } catch (...) {
        failure = "an error of no known kind";
    }
    f_exchange.f_onProgress = nullptr;
    f_FormWorkProgressStatus->setCancelHandler({});

    // Takes an index from 0 into media and tells the numbers from 1 kept in the entry.
    const auto which = [&media](size_t p_index) {
        return "medium " + std::to_string(media[p_index].number) + " of answer " +
               std::to_string(media[p_index].answer) + " (\"" + media[p_index].media->f_path + "\")";
    };
    // Does not return: it hides the window and throws, so the code after a call relies on that
    // case being over. fetched is captured by value, which gives the final count because the
    // worker has ended.
    const auto fail = [this, fetched, &media](const std::string& p_told) {
        HideProgress();
        throw EMobileApiError(std::to_string(fetched) + " of " + std::to_string(media.size()) +
                              " files downloaded; " + p_told);
    };
    std::error_code made;
    fs::create_directories(folder, made);
    if (made)
        fail("the folder " + folder + " cannot take them: " + made.message());
    if (failure) {
        // Nothing in the folder goes or changes: the files fetched join it only where no file has
        // their name, and only those media take a local name (the others are fetched one by one
        // when opened).
        for (size_t i = 0; i < fetched; ++i) {
            const std::string file = folder + media[i].name;
            std::error_code exists;
            // symlink_status looks at a link itself and not at its target, so a link to nothing
            // also counts as a name already taken.
            if (fs::exists(fs::symlink_status(file, exists)))
                continue;
            std::error_code moved;
            // The staging folder lies beside the project's folder, so the file can normally be
            // renamed in place without copying its content.
            fs::rename(staging / media[i].name, file, moved);
            if (!moved)
                media[i].media->f_LocalFilename = file;
        }
        // An error can also come after the last file was fetched. fetched then equals media.size()
        // and no medium is named, since the index would be past the end.
        fail((fetched < media.size() ? which(fetched) + " failed: " : std::string()) + *failure);
    }
    // Each file fetched takes its place, replacing the file of its name, and its medium takes the
    // local name; only once all are in place does the folder lose its other files. A file that
    // cannot take its place (a folder of its name in the way, a folder that takes no files) is
    // told, and every file that was there and is not replaced stays.
    std::set<std::string> placed;
    std::optional<size_t> unplaced;
    std::error_code why;
    for (size_t i = 0; i < fetched; ++i) {
        const std::string file = folder + media[i].name;
        std::error_code moved;
        fs::rename(staging / media[i].name, file, moved);
        if (moved) {
            // Only the first obstacle is kept for the message; the loop goes on so that the
            // remaining files still take their places.
            if (!unplaced) {
                unplaced = i;
                why = moved;
            }
            continue;
        }
        media[i].media->f_LocalFilename = file;
        placed.insert(media[i].name);
    }
    if (unplaced) {
        std::string told = which(*unplaced) + " cannot be put in the folder " + folder + " as " +
                           media[*unplaced].name + ": " + why.message();
        // The subtraction cannot go below 0, as at least one file was not placed. With 5 fetched
        // and 3 placed, one is named and 5 - 3 - 1 = 1 more is counted.
        if (const size_t others = fetched - placed.size() - 1; others > 0)
            told += " (and " + std::to_string(others) + " more)";
        fail(told);
    }
    // Reached only when nothing failed, since fail throws. A project without media gets here too,
    // with placed empty.
    mobile_empty_media_folder(p_DestFolder, p_AppProject.f_projectId, placed);
    const auto done = static_cast<int32_t>(fetched);
    f_FormWorkProgressStatus->setPositionTextAndUpdate(done, "Download complete! (" + std::to_string(done) +
                                                                 " file" + (done > 1 ? "s" : "") + ")");
    // Keeps the final text on screen for f_completeDelayMs while events are handled in slices of
    // up to 20 ms, so the window stays responsive. A delay of 0 skips the wait.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < f_completeDelayMs)
        process_command_events(QEventLoop::AllEvents, 20);
    HideProgress();
}

} // namespace tv
