#include "widgets/dialog_period.h"

#include "ui_dialog_period.h"

#include <QBitmap>
#include <QPixmap>

Dialog_Period::Dialog_Period(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_Period)
{
    ui->setupUi(this);
    // Only the bubble and its arrow are drawn and take the mouse; the form's size bounds still
    // apply to the window itself.
    const QPixmap shape(":/images/image_mask.png");
    resize(shape.size());
    setMask(shape.mask());
    if (parent) {
        move(parent->geometry().topLeft() + QPoint(490, 206));
    }
}

Dialog_Period::~Dialog_Period() = default;

void Dialog_Period::on_pushButton_0_clicked()
{
    choose("1");
}

void Dialog_Period::on_pushButton_1_clicked()
{
    choose("2");
}

void Dialog_Period::on_pushButton_2_clicked()
{
    choose("3");
}

void Dialog_Period::choose(const QString& index)
{
    emit itemSelect(index);
    emit dialogClose();
}
