#include "startup/clientstartup.h"
#include "startup/displayscaling.h"
#include "startup/singleclient.h"
#include "widgets/loginwidget.h"

#include <QApplication>
#include <QDir>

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
    return a.exec();
}
