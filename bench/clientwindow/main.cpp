// The client's side of the whole-process benchmarks: runs the client's own start-up (runClient) and
// reports the moments the benchmarks time from outside on standard output.
//
//   clientwindow               writes "shown" once the login window is on screen
//   clientwindow ACCOUNT_FILE  also logs in with the first NAME:PASSWORD line of ACCOUNT_FILE and
//                              writes "loaded" once the main window shows everything the service
//                              gives at the start: the draw history, the plan buttons and the
//                              advertisement images
//
// Either way it then runs until it is ended, so that the parent can read its peak memory.
#include "exposurereport.h"
#include "mainwindow.h"
#include "startup/runclient.h"
#include "widgets/imagelabel.h"
#include "widgets/loginwidget.h"
#include "widgets/pushbuttonplanid.h"
#include "widgets/widget_history_opencode.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// The main window asks for the newest 50 draws; the stand-in service lists three advertisements.
const int historyRows = 50;
const int advertisements = 3;

bool showsImage(const QLabel* label)
{
    return label->movie() || !label->pixmap(Qt::ReturnByValue).isNull();
}

bool isFullyLoaded(const MainWindow* window)
{
    if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    if (window->findChildren<widget_history_OpenCode*>().size() != historyRows)
        return false;
    if (window->findChildren<PushButtonPlanId*>().isEmpty())
        return false;
    const QList<ImageLabel*> labels = window->findChildren<ImageLabel*>();
    return labels.size() >= advertisements && std::all_of(labels.begin(), labels.end(), showsImage);
}

// Logs in as a user would, with the account's name and password typed into the login window.
bool logIn(LoginWidget* login, const QString& accountFile)
{
    QFile file(accountFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString entry = QString::fromUtf8(file.readLine()).trimmed();
    const int colon = entry.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    login->findChild<QLineEdit*>(QStringLiteral("lineEdit_account"))->setText(entry.left(colon));
    login->findChild<QLineEdit*>(QStringLiteral("lineEdit_passwd"))->setText(entry.mid(colon + 1));
    login->findChild<QPushButton*>(QStringLiteral("pushButton_login"))->click();
    return true;
}

// Logs in with the account of accountFile, then writes "loaded" once the main window is fully
// loaded.
void reportLoaded(LoginWidget* login, const QString& accountFile)
{
    // Looks every 10 ms: the figure is a load time of several hundred milliseconds.
    auto* poll = new QTimer(login);
    QObject::connect(poll, &QTimer::timeout, login, [login, poll] {
        if (!isFullyLoaded(login->mainWindow()))
            return;
        poll->stop();
        ExposureReport::writeLine("loaded");
    });
    QTimer::singleShot(0, login, [login, poll, accountFile] {
        if (!logIn(login, accountFile)) {
            ExposureReport::writeLine("no account");
            return;
        }
        poll->start(10);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // The reports' watcher and timer are children of the login window, which lasts as long as the run.
    return runClient(argc, argv, [](LoginWidget& login) {
        auto* shown = new ExposureReport::Watcher(&login, "shown");
        shown->setParent(&login);
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() >= 2)
            reportLoaded(&login, arguments.at(1));
    });
}
