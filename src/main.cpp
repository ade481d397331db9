#include "clientstartup.h"
#include "singleclient.h"
#include "widgets/loginwidget.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication a(argc, argv);
    const SingleClient singleClient(QDir::currentPath());
    if (!singleClient.isFirst())
        return 0;
    ClientStartup startup;

    LoginWidget w;
    w.show();
    return a.exec();
}
