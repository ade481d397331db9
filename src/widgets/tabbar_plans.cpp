#include "widgets/tabbar_plans.h"

#include "ui_tabbar_plans.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

const QStringList planNames{"Torvi", "Melka", "Rudan", "Sovin", "Paxel"};

QString caption(int index)
{
    return QString("%1计划").arg(planNames.value(index));
}

} // namespace

TabBar_Plans::TabBar_Plans(QWidget* parent) : QWidget(parent), ui(new Ui::TabBar_Plans)
{
    ui->setupUi(this);
    m_model.build(width(), height(), m_count);
}

TabBar_Plans::~TabBar_Plans() = default;

void TabBar_Plans::setCurrentIndex(quint32 index)
{
    m_model.setCurrent(index);
    repaint();
}

void TabBar_Plans::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont("Arial", 14, QFont::Bold, false));
    QPen pen(QColor(74, 213, 192), 0);
    for (int i = 0; i < m_model.count(); ++i) {
        const TabItem& tab = m_model.tabAt(i);
        pen.setColor(QColor(74, 213, 192));
        painter.setPen(pen);
        painter.setBrush(tab.fillColor());
        painter.drawPolygon(tab.outline(), Qt::OddEvenFill);
        pen.setColor(i == m_model.currentIndex() ? QColor(255, 255, 255) : QColor(250, 250, 250));
        painter.setPen(pen);
        painter.drawText(tab.leftMiddle() + QPointF(14, 8), caption(i));
    }
}

void TabBar_Plans::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_pressPoint = event->pos();
}

// The click selects the tab it was pressed in, wherever the button is released.
void TabBar_Plans::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressed) {
        m_model.selectAt(m_pressPoint);
        repaint();
        emit itemClicked(quint32(m_model.currentIndex()));
    }
    QWidget::mouseReleaseEvent(event);
}

// The layout gives the bar its size after the window has chosen the first tab: the tabs follow the
// new size and the chosen tab stays chosen.
void TabBar_Plans::resizeEvent(QResizeEvent* event)
{
    m_model.resize(event->size().width(), event->size().height());
}
