#include "widgets/targetcheckbox.h"

#include <QStyle>
#include <QStyleOptionButton>

TargetCheckBox::TargetCheckBox(const QString& title, QWidget* parent)
    : QCheckBox(title, parent), m_title(title)
{
    // A long title must not widen the list: the box takes the list's width, not its text's.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void TargetCheckBox::resizeEvent(QResizeEvent* event)
{
    QCheckBox::resizeEvent(event);
    fitTitle();
}

void TargetCheckBox::fitTitle()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width();
    const QString shown = fontMetrics().elidedText(m_title, Qt::ElideMiddle, room);
    setText(shown);
    setToolTip(shown == m_title ? QString() : m_title);
}
