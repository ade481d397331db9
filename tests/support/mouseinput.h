#ifndef MOUSEINPUT_H
#define MOUSEINPUT_H

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// Lets tables of cases carry the button to press.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace TestSupport {

// Sends one mouse event with an explicit screen position. QTest's helpers derive the screen
// position from the widget and never hold a button during a move; drags need both.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, const QPoint& globalPos,
                      Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapTo(widget->window(), pos), globalPos, button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The same at the screen position that pos has now.
inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    sendMouse(widget, type, pos, widget->mapToGlobal(pos), button, buttons);
}

// The rows of a case that must hold for the right button as for the left: a column "button".
inline void addButtonRows()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left button") << Qt::LeftButton;
    QTest::newRow("right button") << Qt::RightButton;
}

} // namespace TestSupport

#endif // MOUSEINPUT_H
