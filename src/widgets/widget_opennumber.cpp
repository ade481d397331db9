#include "widgets/widget_opennumber.h"

#include "ui_widget_opennumber.h"

#include "gui/styles.h"
#include "gui/stylesheetchange.h"
#include "lottery/drawrecord.h"

Widget_OpenNumber::Widget_OpenNumber(QWidget* parent) : QWidget(parent), ui(new Ui::Widget_OpenNumber)
{
    ui->setupUi(this);
    m_balls = {ui->label,   ui->label_2, ui->label_3, ui->label_4, ui->label_5,
               ui->label_6, ui->label_7, ui->label_8, ui->label_9, ui->label_10};
    hideBalls();
    applyBallStyle();
}

Widget_OpenNumber::~Widget_OpenNumber() = default;

// A hidden ball takes no room, so the strip is exactly as long as the number text; numbers beyond
// the last ball are not shown. Only balls whose visibility changes are shown or hidden: each change
// lays the window out again.
void Widget_OpenNumber::setData(QString str)
{
    const std::optional<DrawRecord> record = DrawRecord::parse(str);
    const QString numbers = record ? record->numbers : QString();
    for (int i = 0; i < m_balls.size(); ++i) {
        QLabel* ball = m_balls.at(i);
        if (i < numbers.size())
            ball->setText(numbers.at(i));
        ball->setHidden(i >= numbers.size());
    }
    applyBallStyle();
}

void Widget_OpenNumber::hideBalls()
{
    for (QLabel* ball : qAsConst(m_balls)) {
        ball->hide();
    }
}

void Widget_OpenNumber::applyBallStyle()
{
    for (QLabel* ball : qAsConst(m_balls))
        setStyleSheetIfChanged(ball, Styles::Draws::ball);
}
