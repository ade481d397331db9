#include "deployment.h"
#include "widgets/loginwidget.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication a(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo48.ico")));

    QTranslator widgetsTranslator;
    if (widgetsTranslator.load(QStringLiteral(":/language/widgets.qm")))
        QApplication::installTranslator(&widgetsTranslator);
    // Installed later, so it is searched first.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral(":/language/qt_zh_CN.qm")))
        QApplication::installTranslator(&qtTranslator);

    Deployment::load(QStringLiteral("deployment.ini"));

    LoginWidget w;
    w.show();
    return a.exec();
}
