// The client's side of the whole-process benchmarks: starts exactly as the client does, then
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
#include "startup/clientstartup.h"
#include "startup/displayscaling.h"
#include "startup/singleclient.h"
#include "widgets/imagelabel.h"
#include "widgets/loginwidget.h"
#include "widgets/pushbuttonplanid.h"
#include "widgets/widget_history_opencode.h"

#include <QApplication>
#include <QDir>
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

} // namespace

int main(int argc, char* argv[])
{
    DisplayScaling::prepare();
    QApplication a(argc, argv);
    DisplayScaling::keepToThisProcess();
    const SingleClient singleClient(QDir::currentPath());
    if (!singleClient.isFirst())
        return 0;
    ClientStartup startup;

    LoginWidget w;
    w.show();
    ExposureReport::Watcher shown(&w, "shown");

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2)
        return a.exec();

    // Looks every 10 ms: the figure is a load time of several hundred milliseconds.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!isFullyLoaded(w.mainWindow()))
            return;
        poll.stop();
        ExposureReport::writeLine("loaded");
    });
    QTimer::singleShot(0, [&] {
        if (!logIn(&w, arguments.at(1))) {
            ExposureReport::writeLine("no account");
            return;
        }
        poll.start(10);
    });
    return a.exec();
}
