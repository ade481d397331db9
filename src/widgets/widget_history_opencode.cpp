#include "widgets/widget_history_opencode.h"

#include "ui_widget_history_opencode.h"

#include "lottery/drawrecord.h"
#include "widgets/historyrowframe.h"
#include "widgets/historytextlabel.h"

#include <optional>

widget_history_OpenCode::widget_history_OpenCode(const QString& text, quint8 index, QWidget* parent)
    : QWidget(parent), ui(new Ui::widget_history_OpenCode), m_index(index)
{
    ui->setupUi(this);
    setRecord(text);
}

widget_history_OpenCode::~widget_history_OpenCode() = default;

void widget_history_OpenCode::setRecord(const QString& text)
{
    // The row shows the period and the numbers of any text with a "_", also one the hub would not
    // take as a draw.
    const std::optional<DrawRecord> record = DrawRecord::readLeniently(text);
    if (!record) {
        // A record without "_" leaves the row in the form's design look.
        m_period.clear();
        m_numbers.clear();
        ui->frame->setTint(QStringLiteral("design"));
        ui->label->setTextUnpainted(QString());
        setNumberCount(0);
        ui->frame->update();
        return;
    }
    m_period = record->period.right(3);
    m_numbers = record->numbers.left(DrawRecord::mostNumbersShown);
    // Alternating tints, the newest row taking the lighter one.
    ui->frame->setTint(m_index % 2 ? QStringLiteral("odd") : QStringLiteral("even"));
    ui->label->setTextUnpainted(m_period);
    setNumberCount(m_numbers.size() > 2 ? m_numbers.size() : 0);
    for (int i = 0; i < m_numberLabels.size(); ++i)
        m_numberLabels.at(i)->setTextUnpainted(m_numbers.at(i));
    ui->frame->update();
}

// Keeps the number labels the row has and adds or removes labels at the end.
void widget_history_OpenCode::setNumberCount(int count)
{
    while (m_numberLabels.size() > count)
        delete m_numberLabels.takeLast();
    while (m_numberLabels.size() < count) {
        auto* label = new HistoryTextLabel(ui->frame);
        label->setObjectName(QStringLiteral("number"));
        label->setAlignment(Qt::AlignCenter);
        ui->horizontalLayout_2->addWidget(label);
        m_numberLabels.append(label);
    }
}

void widget_history_OpenCode::setBackdrop(const QColor& colour)
{
    ui->frame->setBackdrop(colour);
}
