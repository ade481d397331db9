#ifndef CLIENTSTARTUP_H
#define CLIENTSTARTUP_H

#include <QTranslator>

// What every start of the client prepares before its login window opens: the heap's settings, the
// window icon, the translations (the client's own messages and Qt's own catalogue) and the
// deployment settings from "deployment.ini" in the working directory. Lives as long as the application
// object, after it.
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
