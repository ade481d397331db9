#include "widgets/historytextlabel.h"

#include <QPainter>
#include <QStyle>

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

HistoryTextLabel::HistoryTextLabel(QWidget* parent) : QLabel(parent) {}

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
    const Look look{text(), styleSheet(), font(), int(alignment())};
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
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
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
