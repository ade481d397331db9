#ifndef WIDGET_HISTORY_OPENCODE_H
#define WIDGET_HISTORY_OPENCODE_H

#include <QColor>
#include <QWidget>

#include <memory>

class HistoryTextLabel;

namespace Ui {
class widget_history_OpenCode;
}

// One row of the draw history: the short period and the drawn numbers, tinted by its row index.
// The history keeps its rows from draw to draw and refills each with the record now at its index.
class widget_history_OpenCode : public QWidget
{
    Q_OBJECT

public:
    // text is a draw record (period, "_", numbers); index counts from 0 at the newest row.
    explicit widget_history_OpenCode(const QString& text, quint8 index, QWidget* parent = nullptr);
    ~widget_history_OpenCode() override;

    // Shows text as a row built with it at this row's index would show it. The row's widgets take
    // their looks from the list's style sheet (Styles::Draws::historyRows): the frame by its tint,
    // the labels by their object names. The row repaints once as a whole.
    void setRecord(const QString& text);

    // The one solid colour the row stands on, or an invalid colour when that is not known. The row
    // is transparent and its frame covers it; knowing the colour beneath, the frame paints it
    // itself, so that a repaint of the row leaves what lies behind it alone.
    void setBackdrop(const QColor& colour);

private:
    void setNumberCount(int count);

    std::unique_ptr<Ui::widget_history_OpenCode> ui;
    QString m_period;
    QString m_numbers;
    quint8 m_index;
    QList<HistoryTextLabel*> m_numberLabels;
};

#endif // WIDGET_HISTORY_OPENCODE_H
