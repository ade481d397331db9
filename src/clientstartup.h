#ifndef CLIENTSTARTUP_H
#define CLIENTSTARTUP_H

#include "platform/heapuse.h"
#include "widgets/loginpictures.h"

#include <QTranslator>

// What every start of the client prepares before its login window opens: the heap's settings, the
// window icon, the translations (the client's own messages and Qt's own catalogue), the deployment
// settings from "deployment.ini" in the working directory and the login window's decoded pictures.
// Lives as long as the application object, after it.
class ClientStartup
{
public:
    ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

private:
    // Before the pictures' decoding thread starts, so that it and the network threads allocate from
    // the one heap.
    struct CompactHeap
    {
        CompactHeap() { HeapUse::keepCompact(); }
    } m_compactHeap;
    // Next, so that the pictures decode while everything else is prepared.
    LoginPictures m_loginPictures;
    QTranslator m_widgetsTranslator;
    QTranslator m_qtTranslator;
};

#endif // CLIENTSTARTUP_H
