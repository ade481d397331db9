#include "widgets/widget_opennumber.h"

#include "ui_widget_opennumber.h"

Widget_OpenNumber::Widget_OpenNumber(QWidget* parent) : QWidget(parent), ui(new Ui::Widget_OpenNumber)
{
    ui->setupUi(this);
    m_balls = {ui->label,   ui->label_2, ui->label_3, ui->label_4, ui->label_5,
               ui->label_6, ui->label_7, ui->label_8, ui->label_9, ui->label_10};
    hideBalls();
    applyBallStyle();
}

Widget_OpenNumber::~Widget_OpenNumber()
{
    delete ui;
}

// A hidden ball takes no room, so the strip is exactly as long as the number text; numbers beyond
// the last ball are not shown.
void Widget_OpenNumber::setData(QString str)
{
    hideBalls();
    const QStringList parts = str.split('_', Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() == 2) {
        const QString& numbers = parts.at(1);
        for (int i = 0; i < numbers.size() && i < m_balls.size(); ++i) {
            m_balls.at(i)->setText(numbers.at(i));
            m_balls.at(i)->show();
        }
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
    for (QLabel* ball : qAsConst(m_balls)) {
        ball->setStyleSheet(
            "QLabel{border-image:url(:/images/num_background.png);color:white;border-radius:0px;}");
    }
}
