#ifndef DEFERREDPOLISH_H
#define DEFERREDPOLISH_H

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a hidden part of a window out of the window's first polish. Qt polishes every child of a
// window as the window is first shown, hidden ones too; a part that may never be opened then costs
// its style sheets' work before the window's first frame. The part's polish events are held back
// and handed over, in the order Qt sent them, when the part is about to be shown.
class DeferredPolish : public QObject
{
    Q_OBJECT

public:
    // Watches part and every widget inside it at this moment.
    explicit DeferredPolish(QWidget* part);

    // Polishes what was held back and stops watching. Call before showing the part; nothing happens
    // the second time.
    void release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_watched;
    QList<QPointer<QWidget>> m_held;
};

#endif // DEFERREDPOLISH_H
