#include "startup/clientstartup.h"

#include "workingfolder/deployment.h"

#include <QApplication>
#include <QIcon>

ClientStartup::ClientStartup()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo48.ico")));

    if (m_widgetsTranslator.load(QStringLiteral(":/language/widgets.qm")))
        QApplication::installTranslator(&m_widgetsTranslator);
    // Installed later, so it is searched first.
    if (m_qtTranslator.load(QStringLiteral(":/language/qt_zh_CN.qm")))
        QApplication::installTranslator(&m_qtTranslator);

    Deployment::load();
}
