#ifndef LOGINWIDGET_H
#define LOGINWIDGET_H

#include <QNetworkRequest>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class MainWindow;
class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Ui {
class LoginWidget;
}

// The first window: logs in, registers accounts, resets passwords and, after a successful login,
// opens the main window once the service has confirmed that this client is still current.
class LoginWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LoginWidget(QWidget* parent = nullptr);
    ~LoginWidget() override;

    // The main window made after a successful login; null before.
    MainWindow* mainWindow() const { return m_mainWindow; }
    // The countdown of the pending automatic login, one step a second; null when none is pending.
    QTimer* autoLoginTimer() const { return m_autoLoginTimer; }

private slots:
    void onRequestUpdate(QNetworkReply* r);
    void on_login(QNetworkReply* r);
    void on_change(QNetworkReply* r);
    void on_pushButton_clicked();
    void on_pushButton_login_clicked();
    void on_pushButton_finish_clicked();
    void on_toolButton_change_clicked();
    void on_toolButton_register_clicked();
    void on_checkBox_autoLogin_stateChanged(int arg1);
    void on_toolButton_clicked();
    void on_checkBox_autoLogin_clicked();
    // One second of the automatic login's wait has passed; at the last the login is pressed.
    void countDownAutoLogin();
    // Ends a pending automatic login: the user has taken over.
    void cancelAutoLogin();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initStyle();
    void loadSettings();
    void saveSettings();
    void clearChangeFields();
    void openChangePanel(const QString& title, bool registerMode);
    void showLoginPanel();
    void requestChange(const QString& action);
    void enterMainWindow(const QJsonObject& loginReply);
    void requestVersion();
    void startUpdater();
    void showAutoLoginCountdown();
    void releaseManager(QNetworkReply* r);
    QNetworkAccessManager* newAccessManager(const char* replySlot);
    void releaseWindowResources();

    // How far the entry into the main window has come. A login reply counts before the entry and after
    // a failed version check; one that comes while the version is asked, or after the main window was
    // opened or the updater started, is a second answer to a login that is already being completed.
    enum class Entry
    {
        NotEntered,
        CheckingVersion,
        CheckFailed,
        Done
    };

    std::unique_ptr<Ui::LoginWidget> ui;
    QPoint m_panelPosition;
    MainWindow* m_mainWindow = nullptr;
    Entry m_entry = Entry::NotEntered;
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkRequest m_request;
    bool m_registerMode = false;
    bool m_autoLogin = false;
    QString m_account;
    QString m_password;
    QTimer* m_autoLoginTimer = nullptr;
    int m_autoLoginSeconds = 0;
    QString m_autoLoginToolTip;
    // Login presses so far; a login reply answers the press its manager was made for.
    int m_loginPresses = 0;
    // Replies to presses before this one are not heeded: they were made before a version check
    // failed, and the user logs in again by pressing once more.
    int m_firstHeededPress = 1;
    QString m_backgroundStyle;
};

#endif // LOGINWIDGET_H
