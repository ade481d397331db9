#ifndef CONTAINTERPUSHBUTTON_H
#define CONTAINTERPUSHBUTTON_H

#include <QList>
#include <QObject>

class PushButtonPlanId;
class QWidget;

// Lays the plan buttons out in white rounded rows, five to a row.
class ContainterPushButton : public QObject
{
    Q_OBJECT
public:
    explicit ContainterPushButton(QObject* parent = nullptr);

    // New row widgets (without parent) holding the buttons in order; a short last row keeps its
    // buttons at the left. The caller takes the rows over.
    QList<QWidget*> buildRows(const QList<PushButtonPlanId*>& buttons);

private:
    quint8 m_buttonsPerRow;
    QList<QWidget*> m_rows;
};

#endif // CONTAINTERPUSHBUTTON_H
