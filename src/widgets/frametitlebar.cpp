#include "widgets/frametitlebar.h"

#include "ui_frametitlebar.h"

#include "gui/styles.h"

#include <QMouseEvent>
#include <QPixmap>

FrameTitleBar::FrameTitleBar(QWidget* parent) : QWidget(parent), ui(new Ui::FrameTitleBar)
{
    ui->setupUi(this);
    setAutoFillBackground(true);
    setMouseTracking(true);
    ui->pushButton_close->setStyleSheet(Styles::Controls::titleBarClose);
    ui->pushButton_min->setStyleSheet(Styles::Controls::titleBarMinimise);
    // Buttons for the mouse: a click gives them no focus, whose frame a restored window would show.
    ui->pushButton_close->setFocusPolicy(Qt::NoFocus);
    ui->pushButton_min->setFocusPolicy(Qt::NoFocus);
}

FrameTitleBar::~FrameTitleBar() = default;

void FrameTitleBar::setTitle(const QString& title)
{
    ui->label_title->setText(title);
}

void FrameTitleBar::setIcon(const QString& path)
{
    const int side = ui->label_icon->height();
    QPixmap image(path);
    if (!image.isNull()) {
        image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    ui->label_icon->setPixmap(image);
}

void FrameTitleBar::hideWindowButtons()
{
    ui->pushButton_close->hide();
    ui->pushButton_min->hide();
}

// The press, move and release are left unaccepted so that they also reach the owning window.
void FrameTitleBar::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    const QPoint global = event->screenPos().toPoint();
    m_lastX = global.x();
    m_lastY = global.y();
    event->ignore();
}

// Steps are measured in screen coordinates against the last emitted position, so their sum is the
// cursor's travel however the window moves under it.
void FrameTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if (!m_pressed || !parentWidget()) {
        return;
    }
    const QPoint global = event->screenPos().toPoint();
    const QPoint step(global.x() - m_lastX, global.y() - m_lastY);
    m_lastX = global.x();
    m_lastY = global.y();
    emit move_event(step);
}

void FrameTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    event->ignore();
}

void FrameTitleBar::on_pushButton_close_clicked()
{
    emit single_window_close();
}

void FrameTitleBar::on_pushButton_min_clicked()
{
    emit single_window_min();
}
