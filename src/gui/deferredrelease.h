#ifndef DEFERREDRELEASE_H
#define DEFERREDRELEASE_H

class QTimer;

// Objects made for one use (a dialog, a countdown, the automatic login) are deleted once the
// current event has been handled, since one of their own signals may be running, and forgotten at
// once. A null pointer is left alone.
template <typename T> void releaseLater(T*& object)
{
    if (!object)
        return;
    object->deleteLater();
    object = nullptr;
}

// A timer is stopped first, so that it cannot fire before it is gone.
void releaseTimer(QTimer*& timer);

#endif // DEFERREDRELEASE_H
