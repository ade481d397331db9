#include "widgets/widget_history_opencode.h"

#include "ui_widget_history_opencode.h"

widget_history_OpenCode::widget_history_OpenCode(const QString& text, quint8 index, QWidget* parent)
    : QWidget(parent), ui(new Ui::widget_history_OpenCode)
{
    ui->setupUi(this);
    const QStringList parts = text.split('_', Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 2) {
        return;
    }
    m_period = parts.at(0).right(3);
    m_numbers = parts.at(1);
    // Alternating tints, the newest row taking the lighter one.
    m_background = index % 2 ? "rgba(255, 247, 234,190)" : "rgba(251, 251, 251,90)";
    ui->frame->setStyleSheet(QString("QFrame{background:%1;border-radius:0px;}").arg(m_background));
    ui->label->setText(m_period);
    if (m_numbers.size() <= 2) {
        return;
    }
    for (const QChar number : qAsConst(m_numbers)) {
        auto* label = new QLabel(number, ui->frame);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            "QLabel{background-color:rgba(0,0,0,0);color:#4ab7a6;font:14px;font-weight:bold;} "
            "QLabel:hover{background-color:#4377e4;color:white;border-radius:4px;}");
        ui->horizontalLayout_2->addWidget(label);
    }
}

widget_history_OpenCode::~widget_history_OpenCode()
{
    delete ui;
}
