#include "widgets/historyrowframe.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QStyleOption>

namespace {

// The frame's look over its backdrop, per style sheet, tint, size, state and backdrop: the history
// shows two tints at one size.
struct BackdropKey
{
    QString styleSheet;
    QString tint;
    QSize size;
    int state;
    QRgb backdrop;
    qreal pixelRatio;
    bool operator==(const BackdropKey& other) const
    {
        return size == other.size && state == other.state && backdrop == other.backdrop &&
               pixelRatio == other.pixelRatio && tint == other.tint && styleSheet == other.styleSheet;
    }
};

uint qHash(const BackdropKey& key, uint seed = 0)
{
    return qHash(key.styleSheet, seed) ^ qHash(key.tint, seed) ^ uint(key.size.width() << 16) ^
           uint(key.size.height()) ^ key.backdrop ^ uint(key.state);
}

// A few looks at most; anything beyond that is not worth keeping.
constexpr int kMaxBackdrops = 16;

QHash<BackdropKey, QPixmap>& tintedBackdrops()
{
    static QHash<BackdropKey, QPixmap> backdrops;
    return backdrops;
}

} // namespace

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

// The style sheets of the frame or of a widget above it may have changed what the frame looks like.
bool HistoryRowFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        tintedBackdrops().clear();
    return QFrame::event(event);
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
    painter.drawPixmap(0, 0, tintedBackdrop());
    drawFrame(&painter);
}

QPixmap HistoryRowFrame::tintedBackdrop() const
{
    QStyleOption option;
    option.initFrom(this);
    const BackdropKey key{styleSheet(),       m_tint, size(), int(option.state), m_backdrop.rgba(),
                          devicePixelRatioF()};
    QHash<BackdropKey, QPixmap>& backdrops = tintedBackdrops();
    const auto found = backdrops.constFind(key);
    if (found != backdrops.constEnd())
        return *found;
    QPixmap backdrop(size() * key.pixelRatio);
    backdrop.setDevicePixelRatio(key.pixelRatio);
    backdrop.fill(m_backdrop);
    if (testAttribute(Qt::WA_StyledBackground)) {
        QPainter painter(&backdrop);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    if (backdrops.size() >= kMaxBackdrops)
        backdrops.clear();
    backdrops.insert(key, backdrop);
    return backdrop;
}

QColor solidBackgroundOf(const QWidget* widget)
{
    if (!widget->isWindow() && !widget->testAttribute(Qt::WA_StyledBackground) &&
        !widget->autoFillBackground())
        return QColor();
    const QBrush brush = widget->palette().brush(widget->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.isOpaque() ? brush.color() : QColor();
}
