#ifndef TABBAR_PLANS_H
#define TABBAR_PLANS_H

#include "gui/tabbarmodel.h"

#include <QPointF>
#include <QWidget>

#include <memory>

namespace Ui {
class TabBar_Plans;
}

// The painted strip of plan group tabs. It keeps which tab is current and reports every click.
class TabBar_Plans : public QWidget
{
    Q_OBJECT

public:
    explicit TabBar_Plans(QWidget* parent = nullptr);
    ~TabBar_Plans() override;

    void setCurrentIndex(quint32 index);

signals:
    // Emitted after every click, with the current index after it.
    void itemClicked(quint32 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::TabBar_Plans> ui;
    bool m_pressed = false;
    QPointF m_pressPoint;
    quint8 m_count = 5;
    TabBarModel m_model;
};

#endif // TABBAR_PLANS_H
