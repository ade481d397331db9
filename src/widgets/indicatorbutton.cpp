#include "widgets/indicatorbutton.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

constexpr qreal inchesPerMeter = 0.0254;

} // namespace

IndicatorButton::IndicatorButton(QWidget* parent) : QToolButton(parent) {}

// What may change the look without changing the style option's state or text.
bool IndicatorButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::Resize:
        m_look = QImage();
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

// Drawn as QToolButton draws itself, into a transparent image with the widget's resolution and the
// painter set up as the widget's own would be; painting that over the images gives the pixels drawing
// on them would, give or take a rounding.
void IndicatorButton::paintEvent(QPaintEvent*)
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    if (m_look.isNull() || option.state != m_lookState || option.text != m_lookText ||
        m_look.devicePixelRatioF() != ratio) {
        m_look = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_look.setDevicePixelRatio(ratio);
        m_look.setDotsPerMeterX(qRound(logicalDpiX() / inchesPerMeter));
        m_look.setDotsPerMeterY(qRound(logicalDpiY() / inchesPerMeter));
        m_look.fill(Qt::transparent);
        QPainter painter(&m_look);
        painter.setFont(font());
        painter.setPen(QPen(palette().brush(foregroundRole()), 1));
        painter.setBackground(palette().brush(backgroundRole()));
        style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);
        m_lookState = option.state;
        m_lookText = option.text;
    }
    QPainter(this).drawImage(0, 0, m_look);
}
