#include "widgets/historyrowframe.h"

#include <QPainter>
#include <QStyleOption>

HistoryRowFrame::HistoryRowFrame(QWidget* parent) : QFrame(parent) {}

void HistoryRowFrame::setBackdrop(const QColor& colour)
{
    if (colour == m_backdrop)
        return;
    m_backdrop = colour;
    setAttribute(Qt::WA_OpaquePaintEvent, m_backdrop.isValid());
    update();
}

// A changed property takes effect when the frame is polished again, at once if it has been polished
// before; its labels' looks do not depend on it.
void HistoryRowFrame::setTint(const QString& tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    setProperty("tint", tint);
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    style()->unpolish(this);
    style()->polish(this);
    update();
}

// Qt paints no background for an opaque widget: the backdrop and the frame's own style-sheet
// background are painted here, as the list beneath and Qt would have painted them.
void HistoryRowFrame::paintEvent(QPaintEvent* event)
{
    if (!m_backdrop.isValid()) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_backdrop);
    if (testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    drawFrame(&painter);
}

QColor solidBackgroundOf(const QWidget* widget)
{
    if (!widget->isWindow() && !widget->testAttribute(Qt::WA_StyledBackground) &&
        !widget->autoFillBackground())
        return QColor();
    const QBrush brush = widget->palette().brush(widget->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
}
