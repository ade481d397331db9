#include "widgets/loginwidget.h"
#include "ui_loginwidget.h"

#include "globalvariable.h"
#include "gui/deferredrelease.h"
#include "gui/messagebox.h"
#include "gui/styles.h"
#include "mainwindow.h"
#include "network/servicerequest.h"
#include "platform/externalprograms.h"
#include "quenfoldversion.h"
#include "startup/displayscaling.h"
#include "startup/logging.h"
#include "workingfolder/rememberedcredentials.h"
#include "workingfolder/updaterconfig.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmapCache>
#include <QProcess>
#include <QTimer>

namespace {

const QString kLoginFailedText = QStringLiteral("网络异常错误，请稍后再试!");
const char* const kPressProperty = "loginPress";
// The automatic login waits this many seconds after the window is built.
const int kAutoLoginSeconds = 3;
// This client's version as a number, as the service's newest version is compared with it.
const double kClientVersion = QStringLiteral(QUENFOLD_VERSION).toDouble();

// The service's message of a refusal; an unreachable service or a reply that is no JSON gives none,
// and the user is told of a network error.
QString refusalText(const QJsonObject& reply)
{
    const QString message = ServiceReply::string(reply, QStringLiteral("msg"));
    return message.isEmpty() ? kLoginFailedText : message;
}

} // namespace

LoginWidget::LoginWidget(QWidget* parent) : QWidget(parent), ui(new Ui::LoginWidget)
{
    ui->setupUi(this);
    m_backgroundStyle = ui->frame_6->styleSheet();
    m_autoLoginTimer = nullptr;
    m_panelPosition = QPoint(390, 217);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    ui->widget_changed->hide();
    ui->widget_login->move(m_panelPosition);
    ui->widget_changed->move(m_panelPosition);

    m_request = ServiceRequest::formRequest();

    connect(ui->lineEdit_passwd, SIGNAL(returnPressed()), this, SLOT(on_pushButton_login_clicked()));
    connect(ui->lineEdit_changed_confirm, SIGNAL(returnPressed()), this,
            SLOT(on_pushButton_finish_clicked()));
    // Typing in or clicking into a login field during the automatic login's wait means the user
    // is changing what it would send.
    for (QLineEdit* field : {ui->lineEdit_account, ui->lineEdit_passwd}) {
        connect(field, SIGNAL(textEdited(QString)), this, SLOT(cancelAutoLogin()));
        field->installEventFilter(this);
    }
    m_autoLoginToolTip = ui->pushButton_login->toolTip();
    ui->pushButton_login->setToolTip(QString());

    m_registerMode = false;
    m_autoLogin = false;
    initStyle();
    DisplayScaling::centreOnScreen(*this);
    loadSettings();
}

LoginWidget::~LoginWidget() = default;

void LoginWidget::initStyle()
{
    ui->widget_login->setStyleSheet(Styles::Login::panel);
    ui->widget_changed->setStyleSheet(Styles::Login::panel);

    for (QWidget* frame : {ui->frame, ui->frame_2, ui->frame_3, ui->frame_4, ui->frame_5, ui->frame_7})
        frame->setStyleSheet(Styles::Login::fieldFrame);
    for (QWidget* edit : {ui->lineEdit_account, ui->lineEdit_passwd, ui->lineEdit_changed_account,
                          ui->lineEdit_change_qq, ui->lineEdit_changed_passwd, ui->lineEdit_changed_confirm})
        edit->setStyleSheet(Styles::Login::lineEdit);
    for (QWidget* caption : {ui->label_3, ui->label_5, ui->label_8, ui->label_10, ui->label_12, ui->label_14})
        caption->setStyleSheet(Styles::Login::caption);

    const QString accountIcon = Styles::Login::fieldIcon(QStringLiteral(":/images/account.png"));
    for (QWidget* icon : {ui->label_2, ui->label_7})
        icon->setStyleSheet(accountIcon);
    const QString passwordIcon = Styles::Login::fieldIcon(QStringLiteral(":/images/passwd.png"));
    for (QWidget* icon : {ui->label_4, ui->label_9, ui->label_11})
        icon->setStyleSheet(passwordIcon);
    ui->label_13->setStyleSheet(Styles::Login::fieldIcon(QStringLiteral(":/images/QQ.png")));

    ui->checkBox_autoLogin->setStyleSheet(Styles::Login::autoLoginBox);

    // Buttons and links reached with Tab show a frame; a click gives them no focus, so the mouse
    // never sees it.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button))
            button->setFocusPolicy(Qt::TabFocus);
    }
    setStyleSheet(Styles::Login::focusFrames);
}

QNetworkAccessManager* LoginWidget::newAccessManager(const char* replySlot)
{
    // Each reply releases its own manager; one whose reply is still due when the window goes is
    // released with the window.
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, SIGNAL(finished(QNetworkReply*)), this, replySlot);
    return m_manager;
}

void LoginWidget::on_pushButton_clicked()
{
    close();
}

void LoginWidget::on_pushButton_login_clicked()
{
    QNetworkAccessManager* manager = newAccessManager(SLOT(on_login(QNetworkReply*)));
    manager->setProperty(kPressProperty, ++m_loginPresses);
    const QString password = ui->lineEdit_passwd->text();
    const QString account = ui->lineEdit_account->text();
    const QUrl url =
        ServiceRequest::serviceUrl(QStringLiteral("/vq/app/user/login?username=%2&appId=%3&pwd=%4"),
                                   {account, GlobalVariable::appId, password});
    ServiceRequest::post(manager, m_request, url);
    cancelAutoLogin();
}

void LoginWidget::on_login(QNetworkReply* r)
{
    const QString body = ServiceReply::readText(r);
    const int press = r->manager()->property(kPressProperty).toInt();
    releaseManager(r);
    qCDebug(lcLogin) << "void LoginWidget::on_login(QNetworkReply *r)" << body;
    // A login pressed again while one was under way is answered twice; the answer that opened the
    // entry stands.
    if (m_entry == Entry::CheckingVersion || m_entry == Entry::Done || press < m_firstHeededPress)
        return;

    const QJsonObject reply = ServiceReply::object(body);
    if (ServiceReply::statusTextIsZero(reply)) {
        enterMainWindow(reply);
        return;
    }
    MessageBox::information(this, QStringLiteral("错误"), refusalText(reply));
}

void LoginWidget::on_toolButton_clicked()
{
    showLoginPanel();
}

void LoginWidget::showLoginPanel()
{
    ui->widget_login->show();
    ui->widget_changed->hide();
    ui->lineEdit_account->setFocus(Qt::OtherFocusReason);
}

void LoginWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && ui->widget_changed->isVisible()) {
        showLoginPanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LoginWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        cancelAutoLogin();
    return QWidget::eventFilter(watched, event);
}

void LoginWidget::releaseManager(QNetworkReply* r)
{
    QNetworkAccessManager* manager = r->manager();
    manager->deleteLater();
    if (manager == m_manager)
        m_manager = nullptr;
}

// The change panel: registration and password reset share its four fields.

void LoginWidget::clearChangeFields()
{
    ui->lineEdit_changed_account->clear();
    ui->lineEdit_changed_confirm->clear();
    ui->lineEdit_changed_passwd->clear();
    ui->lineEdit_change_qq->clear();
}

void LoginWidget::openChangePanel(const QString& title, bool registerMode)
{
    clearChangeFields();
    ui->widget_login->hide();
    ui->widget_changed->show();
    ui->label_title->setText(title);
    m_registerMode = registerMode;
    cancelAutoLogin();
    ui->lineEdit_changed_account->setFocus(Qt::OtherFocusReason);
}

void LoginWidget::on_toolButton_change_clicked()
{
    openChangePanel(QStringLiteral("重置密码"), false);
}

void LoginWidget::on_toolButton_register_clicked()
{
    openChangePanel(QStringLiteral("用户注册"), true);
}

void LoginWidget::on_pushButton_finish_clicked()
{
    const QString password = ui->lineEdit_changed_passwd->text();
    const QString confirmation = ui->lineEdit_changed_confirm->text();
    if (password != confirmation) {
        MessageBox::information(this, QStringLiteral("错误"), QStringLiteral("两次输入的密码不一致"));
        return;
    }
    requestChange(m_registerMode ? QStringLiteral("register") : QStringLiteral("resetPwd"));
}

void LoginWidget::requestChange(const QString& action)
{
    QNetworkAccessManager* manager = newAccessManager(SLOT(on_change(QNetworkReply*)));
    const QUrl url =
        ServiceRequest::serviceUrl(QStringLiteral("/vq/app/user/%2?username=%3&appId=%4&pwd=%5&qq=%6"),
                                   {action, ui->lineEdit_changed_account->text(), GlobalVariable::appId,
                                    ui->lineEdit_changed_passwd->text(), ui->lineEdit_change_qq->text()});
    ServiceRequest::post(manager, m_request, url);
}

void LoginWidget::on_change(QNetworkReply* r)
{
    const QJsonObject reply = ServiceReply::object(ServiceReply::readText(r));
    releaseManager(r);
    if (ServiceReply::statusTextIsZero(reply)) {
        MessageBox::information(this, QStringLiteral("信息"),
                                ServiceReply::string(reply, QStringLiteral("data")));
        showLoginPanel();
        return;
    }
    const QString message = refusalText(reply);
    qCDebug(lcLogin) << message;
    MessageBox::information(this, QStringLiteral("错误"), message);
}

// Entry into the main window and the version check.

void LoginWidget::enterMainWindow(const QJsonObject& loginReply)
{
    const QJsonObject data = loginReply.value(QStringLiteral("data")).toObject();
    // Only a window left hidden by an earlier failed version check is here to replace: it is not
    // kept running.
    if (m_mainWindow)
        m_mainWindow->deleteLater();
    m_entry = Entry::CheckingVersion;
    m_mainWindow = new MainWindow();
    m_mainWindow->setUid(ServiceReply::string(data, QStringLiteral("uid")));
    m_mainWindow->setVersionText(QString::number(kClientVersion, 'g', 6));
    m_mainWindow->hide();
    saveSettings();
    requestVersion();
}

void LoginWidget::requestVersion()
{
    QNetworkAccessManager* manager = newAccessManager(SLOT(onRequestUpdate(QNetworkReply*)));
    ServiceRequest::post(manager, m_request,
                         ServiceRequest::serviceUrl(QStringLiteral("/vq/app/os/version?os=1&appId=%2"),
                                                    {GlobalVariable::appId}));
}

void LoginWidget::onRequestUpdate(QNetworkReply* r)
{
    const QJsonObject reply = ServiceReply::object(ServiceReply::readText(r));
    releaseManager(r);
    if (!ServiceReply::statusTextIsZero(reply)) {
        m_entry = Entry::CheckFailed;
        m_firstHeededPress = m_loginPresses + 1;
        MessageBox::information(this, QStringLiteral("错误"),
                                ServiceReply::string(reply, QStringLiteral("msg")));
        return;
    }
    m_entry = Entry::Done;
    const double latest = ServiceReply::string(reply, QStringLiteral("data")).toDouble();
    if (latest > kClientVersion) {
        MessageBox::information(this, QStringLiteral("信息"),
                                QStringLiteral("请到官网下载最新版本\n\n官网地址：") +
                                    GlobalVariable::officialSiteUrl + QStringLiteral("\n"));
        startUpdater();
        close();
        return;
    }
    m_mainWindow->show();
    close();
    releaseWindowResources();
}

// Once the main window is up the login window stays closed for the rest of the run, yet it lives
// until the program ends: its window buffer and its decoded background (several MiB each) are given
// back, and made anew should it ever be shown again.
void LoginWidget::releaseWindowResources()
{
    ui->frame_6->setStyleSheet(QString());
    // Pictures loaded by file name are also kept in the pixmap cache; the others the cache holds are
    // loaded again when next needed.
    QPixmapCache::clear();
    destroy();
}

void LoginWidget::showEvent(QShowEvent* event)
{
    if (ui->frame_6->styleSheet().isEmpty())
        ui->frame_6->setStyleSheet(m_backgroundStyle);
    QWidget::showEvent(event);
}

void LoginWidget::startUpdater()
{
    UpdaterConfig::writeApplicationName(QCoreApplication::applicationName());
    // Detached, so the updater keeps running after the client has ended.
    QProcess::startDetached(ExternalPrograms::helperProgram(QStringLiteral("download")), {});
}

// Remembered credentials and the automatic login.

void LoginWidget::cancelAutoLogin()
{
    releaseTimer(m_autoLoginTimer);
    ui->label_autoLoginCountdown->clear();
}

void LoginWidget::countDownAutoLogin()
{
    if (--m_autoLoginSeconds > 0) {
        showAutoLoginCountdown();
        return;
    }
    on_pushButton_login_clicked();
}

void LoginWidget::showAutoLoginCountdown()
{
    ui->label_autoLoginCountdown->setText(QStringLiteral("%1秒后自动登录").arg(m_autoLoginSeconds));
}

void LoginWidget::on_checkBox_autoLogin_stateChanged(int arg1)
{
    m_autoLogin = arg1 != 0;
    // The tool tip tells of the automatic login only where it is on.
    ui->pushButton_login->setToolTip(m_autoLogin ? m_autoLoginToolTip : QString());
}

void LoginWidget::on_checkBox_autoLogin_clicked()
{
    cancelAutoLogin();
}

void LoginWidget::saveSettings()
{
    m_account = ui->lineEdit_account->text();
    m_password = ui->lineEdit_passwd->text();
    RememberedCredentials credentials;
    credentials.autoLogin = m_autoLogin;
    credentials.account = m_account;
    credentials.password = m_password;
    credentials.save();
}

void LoginWidget::loadSettings()
{
    const RememberedCredentials credentials = RememberedCredentials::load();
    if (!credentials.autoLogin) {
        ui->lineEdit_account->clear();
        ui->lineEdit_passwd->clear();
        return;
    }
    ui->lineEdit_account->setText(credentials.account);
    ui->lineEdit_passwd->setText(credentials.password);
    ui->checkBox_autoLogin->setChecked(true);
    m_autoLogin = true;
    // A password that cannot be read back is typed by the user: no login goes out without it.
    if (credentials.passwordLost) {
        ui->lineEdit_passwd->setFocus();
        return;
    }

    // Counts the wait down a second at a time, which the window shows; the login slot stops and
    // discards it when it presses the login at the end.
    m_autoLoginSeconds = kAutoLoginSeconds;
    showAutoLoginCountdown();
    m_autoLoginTimer = new QTimer(this);
    connect(m_autoLoginTimer, SIGNAL(timeout()), this, SLOT(countDownAutoLogin()));
    m_autoLoginTimer->start(1000);
}
