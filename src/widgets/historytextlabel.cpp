#include "widgets/historytextlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

QHash<HistoryTextLabel::Look, HistoryTextLabel::Hints> HistoryTextLabel::s_hints;
QHash<QPair<QString, QFont>, QStaticText> HistoryTextLabel::s_texts;

namespace {

// Periods and digits: a thousand periods and ten digits per font at most; anything beyond that is
// not worth keeping.
constexpr int kMaxSharedTexts = 4096;

} // namespace

uint qHash(const HistoryTextLabel::Look& look, uint seed)
{
    // Few fonts share the cache, so equal texts of different fonts may share a bucket; QFont's own
    // hash leaves the point size out and would not tell them apart anyway.
    return qHash(look.text, seed) ^ uint(look.alignment);
}

HistoryTextLabel::HistoryTextLabel(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_NoSystemBackground, !isWindow());
}

// A label shown as a window gets its window background from Qt as usual.
bool HistoryTextLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        setAttribute(Qt::WA_NoSystemBackground, !isWindow());
    return QLabel::event(event);
}

QSize HistoryTextLabel::sizeHint() const
{
    return hints().size;
}

QSize HistoryTextLabel::minimumSizeHint() const
{
    return hints().minimum;
}

void HistoryTextLabel::setTextUnpainted(const QString& text)
{
    // Under a parent whose updates are paused the label asks for nothing anyway, and its flag is
    // the parent's to restore.
    const bool pause = updatesEnabled();
    if (pause)
        setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    if (pause)
        setAttribute(Qt::WA_UpdatesDisabled, false);
}

const HistoryTextLabel::Hints& HistoryTextLabel::hints() const
{
    ensurePolished();
    const Look look{text(), objectName(), styleSheet(), font(), int(alignment())};
    auto found = s_hints.constFind(look);
    if (found == s_hints.constEnd())
        found = s_hints.insert(look, Hints{QLabel::sizeHint(), QLabel::minimumSizeHint()});
    return *found;
}

// A hovered label takes its hover colours from the style sheet, which only QLabel's own painting
// applies; every other state paints the text in the label's palette, as QLabel would.
void HistoryTextLabel::paintEvent(QPaintEvent* event)
{
    if (underMouse() || !isEnabled() || text().isEmpty()) {
        {
            QPainter painter(this);
            paintBackground(painter);
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    paintBackground(painter);
    drawFrame(&painter);
    const QPair<QString, QFont> key(text(), font());
    auto found = s_texts.constFind(key);
    if (found == s_texts.constEnd()) {
        if (s_texts.size() >= kMaxSharedTexts)
            s_texts.clear();
        QStaticText laidOut(key.first);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), key.second);
        found = s_texts.insert(key, laidOut);
    }
    const QSizeF size = found->size();
    const QRect area = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal x = area.x();
    if (align & Qt::AlignHCenter)
        x += (area.width() - size.width()) / 2;
    else if (align & Qt::AlignRight)
        x += area.width() - size.width();
    qreal y = area.y();
    if (align & Qt::AlignVCenter)
        y += (area.height() - size.height()) / 2;
    else if (align & Qt::AlignBottom)
        y += area.height() - size.height();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawStaticText(QPointF(x, y), *found);
}

// What Qt paints behind a label it gives a background, where it can be seen: a hovered or disabled
// label's style-sheet look, and any background that is not one fully transparent colour.
void HistoryTextLabel::paintBackground(QPainter& painter) const
{
    if (!testAttribute(Qt::WA_NoSystemBackground))
        return;
    const QBrush brush = palette().brush(backgroundRole());
    const bool transparent = brush.style() == Qt::SolidPattern && brush.color().alpha() == 0;
    if (autoFillBackground() && !transparent)
        painter.fillRect(rect(), brush);
    if (testAttribute(Qt::WA_StyledBackground) && (underMouse() || !isEnabled() || !transparent)) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
}
