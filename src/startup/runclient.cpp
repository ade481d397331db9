#include "startup/runclient.h"

#include "startup/clientstartup.h"
#include "startup/displayscaling.h"
#include "startup/singleclient.h"
#include "widgets/loginwidget.h"

#include <QApplication>
#include <QDir>

int runClient(int& argc, char* argv[], const std::function<void(LoginWidget&)>& whenLoginShown)
{
    DisplayScaling::prepare();
    QApplication application(argc, argv);
    DisplayScaling::keepToThisProcess();
    const SingleClient singleClient(QDir::currentPath());
    if (!singleClient.isFirst())
        return 0;
    ClientStartup startup;

    LoginWidget login;
    login.show();
    if (whenLoginShown)
        whenLoginShown(login);
    return application.exec();
}
