#include "clientstartup.h"
#include "displayscaling.h"
#include "widgets/loginwidget.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    DisplayScaling::prepare();
    QApplication a(argc, argv);
    ClientStartup startup;

    LoginWidget w;
    w.show();
    return a.exec();
}
