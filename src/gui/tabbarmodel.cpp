#include "gui/tabbarmodel.h"

TabItem::TabItem(qreal left, qreal right, qreal middle, qreal height, const QColor& baseColor)
    : m_baseColor(baseColor), m_highlightColor(246, 137, 40), m_fillColor(baseColor)
{
    m_outline << QPointF(left, 0) << QPointF(right, 0) << QPointF(right, middle) << QPointF(right, height)
              << QPointF(left, height) << QPointF(left, middle) << QPointF(left, 0);
}

QPointF TabItem::leftMiddle() const
{
    return m_outline.at(5);
}

bool TabItem::hits(const QPointF& point) const
{
    const qreal left = m_outline.at(0).x();
    const qreal right = m_outline.at(1).x();
    const qreal height = m_outline.at(3).y();
    return left < point.x() && point.x() < right && 0 <= point.y() && point.y() <= height;
}

void TabItem::setHighlighted(bool highlighted)
{
    m_fillColor = highlighted ? m_highlightColor : m_baseColor;
}

void TabBarModel::build(quint32 width, quint32 height, qint32 count)
{
    m_width = width;
    m_count = qBound(0, count, int(m_colors.size()));
    m_tabWidth = m_count ? width / quint32(m_count) : 0;
    m_height = height;
    m_currentIndex = 0;
    m_tabs.clear();
    for (qint32 i = 0; i < m_count; ++i) {
        const quint32 left = quint32(i) * m_tabWidth;
        m_tabs.append(TabItem(left, left + m_tabWidth, m_height / 2, m_height, m_colors.at(i)));
    }
}

void TabBarModel::resize(quint32 width, quint32 height)
{
    const qint32 current = m_currentIndex;
    QList<bool> highlighted;
    for (const TabItem& tab : qAsConst(m_tabs))
        highlighted.append(tab.isHighlighted());
    build(width, height, m_count);
    m_currentIndex = current;
    for (qint32 i = 0; i < m_count && i < highlighted.size(); ++i)
        m_tabs[i].setHighlighted(highlighted.at(i));
}

void TabBarModel::setCurrent(quint32 index)
{
    for (qint32 i = 0; i < m_count; ++i) {
        m_tabs[i].setHighlighted(quint32(i) == index);
    }
    if (index < quint32(m_count)) {
        m_currentIndex = qint32(index);
    }
}

void TabBarModel::selectAt(const QPointF& point)
{
    for (qint32 i = 0; i < m_count; ++i) {
        const bool hit = m_tabs.at(i).hits(point);
        m_tabs[i].setHighlighted(hit);
        if (hit) {
            m_currentIndex = i;
        }
    }
}
