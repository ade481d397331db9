#include "widgets/historytextlabel.h"

QHash<HistoryTextLabel::Look, HistoryTextLabel::Hints> HistoryTextLabel::s_hints;

uint qHash(const HistoryTextLabel::Look& look, uint seed)
{
    return qHash(look.text, seed) ^ look.font ^ uint(look.alignment);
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

const HistoryTextLabel::Hints& HistoryTextLabel::hints() const
{
    ensurePolished();
    const Look look{text(), styleSheet(), qHash(font()), int(alignment())};
    auto found = s_hints.constFind(look);
    if (found == s_hints.constEnd())
        found = s_hints.insert(look, Hints{QLabel::sizeHint(), QLabel::minimumSizeHint()});
    return *found;
}
