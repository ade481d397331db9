#include "gui/deferredrelease.h"

#include <QTimer>

void releaseTimer(QTimer*& timer)
{
    if (timer)
        timer->stop();
    releaseLater(timer);
}
