#ifndef DIALOG_PERIOD_H
#define DIALOG_PERIOD_H

#include <QDialog>

#include <memory>

namespace Ui {
class Dialog_Period;
}

// The bubble-shaped drop-down that offers one, two or three plan periods. It only reports the
// choice; its owner applies it and ends the dialog.
class Dialog_Period : public QDialog
{
    Q_OBJECT

public:
    // Placed under the period action button of parent, the main window.
    explicit Dialog_Period(QWidget* parent = nullptr);
    ~Dialog_Period() override;

signals:
    // index is "1", "2" or "3"; emitted before dialogClose(), so the choice is applied first.
    void itemSelect(QString index);
    void dialogClose();

private slots:
    void on_pushButton_0_clicked();
    void on_pushButton_1_clicked();
    void on_pushButton_2_clicked();

private:
    void choose(const QString& index);

    std::unique_ptr<Ui::Dialog_Period> ui;
};

#endif // DIALOG_PERIOD_H
