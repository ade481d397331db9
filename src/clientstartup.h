#ifndef CLIENTSTARTUP_H
#define CLIENTSTARTUP_H

#include "widgets/loginbackground.h"

#include <QTranslator>

// What every start of the client prepares before its login window opens: the heap's settings, the
// window icon, the translations (the client's own messages and Qt's own catalogue), the deployment
// settings from "deployment.ini" in the working directory and the login window's decoded background.
// Lives as long as the application object, after it.
class ClientStartup
{
public:
    ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

private:
    // First, so that the picture decodes while everything else is prepared.
    LoginBackground m_loginBackground;
    QTranslator m_widgetsTranslator;
    QTranslator m_qtTranslator;
};

#endif // CLIENTSTARTUP_H
