#ifndef CLIENTSTARTUP_H
#define CLIENTSTARTUP_H

#include "widgets/loginpictures.h"

#include <QTranslator>

// What every start of the client prepares before its login window opens: the window icon, the
// translations, the deployment settings and the login window's pictures. Lives as long as the
// application object, after it.
class ClientStartup
{
public:
    ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

private:
    // First, so that the pictures decode while everything else is prepared.
    LoginPictures m_loginPictures;
    QTranslator m_widgetsTranslator;
    QTranslator m_qtTranslator;
};

#endif // CLIENTSTARTUP_H
