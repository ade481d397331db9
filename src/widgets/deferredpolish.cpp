#include "widgets/deferredpolish.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

DeferredPolish::DeferredPolish(QWidget* part) : QObject(part)
{
    m_watched << part;
    for (QWidget* child : part->findChildren<QWidget*>())
        m_watched << child;
    for (QWidget* widget : qAsConst(m_watched))
        widget->installEventFilter(this);
}

void DeferredPolish::release()
{
    for (QWidget* widget : qAsConst(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    // Qt has marked these widgets polished and will not polish them again by itself: the held
    // events do what it would have done, parents before their children.
    const QList<QPointer<QWidget>> held = std::exchange(m_held, {});
    for (QWidget* widget : held) {
        if (!widget)
            continue;
        QEvent polish(QEvent::Polish);
        QCoreApplication::sendEvent(widget, &polish);
    }
}

bool DeferredPolish::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Polish)
        return false;
    m_held << static_cast<QWidget*>(watched);
    return true;
}
