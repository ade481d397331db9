#ifndef WIDGET_HISTORY_OPENCODE_H
#define WIDGET_HISTORY_OPENCODE_H

#include <QWidget>

namespace Ui {
class widget_history_OpenCode;
}

// One row of the draw history: the short period and the drawn numbers, tinted by its row index.
// A row is built once and never changes.
class widget_history_OpenCode : public QWidget
{
    Q_OBJECT

public:
    // text is a draw record (period, "_", numbers); index counts from 0 at the newest row.
    explicit widget_history_OpenCode(const QString& text, quint8 index, QWidget* parent = nullptr);
    ~widget_history_OpenCode() override;

private:
    Ui::widget_history_OpenCode* ui;
    QString m_period;
    QString m_numbers;
    QString m_background;
};

#endif // WIDGET_HISTORY_OPENCODE_H
