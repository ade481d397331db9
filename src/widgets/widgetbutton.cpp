#include "widgets/widgetbutton.h"

#include "ui_widgetbutton.h"

#include "gui/styles.h"

#include <QMouseEvent>

namespace {
// How far the icon sinks while the button is held down.
const QPoint pressShift(2, 2);
} // namespace

WidgetButton::WidgetButton(QWidget* parent) : QWidget(parent), ui(new Ui::WidgetButton)
{
    ui->setupUi(this);
}

WidgetButton::~WidgetButton() = default;

void WidgetButton::setIcon(const QString& path)
{
    ui->label_icon->setStyleSheet(Styles::Controls::actionIcon(path));
}

void WidgetButton::setIconSize(int width, int height)
{
    ui->label_icon->setFixedSize(width, height);
    // Centres by the widget's width at the moment of the call: a 40 wide icon in a 100 wide widget
    // lands at x = 30.
    ui->label_icon->move((this->width() - width) / 2, ui->label_icon->y());
}

void WidgetButton::setText(const QString& text, const QString& styleSheet)
{
    ui->label_name->setText(text);
    ui->label_name->setAlignment(Qt::AlignCenter);
    ui->label_name->setStyleSheet(styleSheet);
}

// Press and release stay unaccepted so that the owning window sees them too.
void WidgetButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    ui->label_icon->move(ui->label_icon->pos() + pressShift);
    event->ignore();
}

void WidgetButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    // A release with no recorded press must neither shift the icon back nor count as a click.
    if (!m_pressed) {
        return;
    }
    // State and icon are restored before the signal, so a slot already finds the button at rest.
    m_pressed = false;
    ui->label_icon->move(ui->label_icon->pos() - pressShift);
    emit widgetClicked();
}

void WidgetButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
