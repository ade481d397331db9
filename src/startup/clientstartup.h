#ifndef CLIENTSTARTUP_H
#define CLIENTSTARTUP_H

#include <QTranslator>

// What every start of the client prepares before its login window opens: the window icon, the
// translations and the deployment settings. Lives as long as the application object, after it.
class ClientStartup
{
public:
    ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

private:
    QTranslator m_widgetsTranslator;
    QTranslator m_qtTranslator;
};

#endif // CLIENTSTARTUP_H
