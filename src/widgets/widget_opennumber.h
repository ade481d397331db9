#ifndef WIDGET_OPENNUMBER_H
#define WIDGET_OPENNUMBER_H

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class Widget_OpenNumber;
}

// The strip of number balls showing the numbers of the latest draw, one ball per number.
class Widget_OpenNumber : public QWidget
{
    Q_OBJECT

public:
    explicit Widget_OpenNumber(QWidget* parent = nullptr);
    ~Widget_OpenNumber() override;

public slots:
    // str is a draw record: period, "_", one character per number.
    void setData(QString str);

private:
    void hideBalls();
    void applyBallStyle();

    std::unique_ptr<Ui::Widget_OpenNumber> ui;
    QList<QLabel*> m_balls;
};

#endif // WIDGET_OPENNUMBER_H
