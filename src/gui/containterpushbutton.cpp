#include "gui/containterpushbutton.h"

#include "gui/styles.h"
#include "widgets/pushbuttonplanid.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QWidget>

ContainterPushButton::ContainterPushButton(QObject* parent) : QObject(parent), m_buttonsPerRow(5) {}

QList<QWidget*> ContainterPushButton::buildRows(const QList<PushButtonPlanId*>& buttons)
{
    m_rows.clear();
    const int rowCount = (buttons.size() + m_buttonsPerRow - 1) / m_buttonsPerRow;
    for (int row = 0; row < rowCount; ++row) {
        auto* widget = new QWidget;
        widget->setFixedSize(604, 82);
        widget->setStyleSheet(Styles::Plans::buttonRow);
        auto* layout = new QHBoxLayout;
        for (PushButtonPlanId* button : buttons.mid(row * m_buttonsPerRow, m_buttonsPerRow)) {
            layout->addWidget(button);
        }
        layout->setSpacing(10);
        layout->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
        layout->setContentsMargins(2, 2, 2, 2);
        widget->setLayout(layout);
        m_rows.append(widget);
    }
    return m_rows;
}
