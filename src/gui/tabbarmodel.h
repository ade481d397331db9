#ifndef TABBARMODEL_H
#define TABBARMODEL_H

#include <QColor>
#include <QList>
#include <QPolygonF>

// One painted tab: its outline and the colours it is painted with.
class TabItem
{
public:
    // The tab spans left..right and 0..height; middle is the half height where its sides bend.
    TabItem(qreal left, qreal right, qreal middle, qreal height, const QColor& baseColor);

    const QPolygonF& outline() const { return m_outline; }
    QColor fillColor() const { return m_fillColor; }
    // The point on the left edge at half height, from which the caption is placed.
    QPointF leftMiddle() const;

    // Strictly between the side edges, top and bottom edges included: a point on the line shared
    // by two tabs hits neither.
    bool hits(const QPointF& point) const;
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_fillColor == m_highlightColor; }

private:
    QPolygonF m_outline;
    QColor m_baseColor;
    QColor m_highlightColor;
    QColor m_fillColor;
};

// The tabs of the plan tab bar laid out for one size of the bar, and which of them is current.
class TabBarModel
{
public:
    // Lays the tabs out anew; the current index becomes 0 with no tab highlighted. The model holds
    // at most one tab per base colour.
    void build(quint32 width, quint32 height, qint32 count);
    // Lays the same tabs out for a new size, keeping the current index and the highlight.
    void resize(quint32 width, quint32 height);
    // Highlights the tab at index; an index that names no tab highlights none and keeps the
    // current index.
    void setCurrent(quint32 index);
    // Highlights the tab the point hits and makes it current; a point that hits no tab highlights
    // none and keeps the current index.
    void selectAt(const QPointF& point);

    qint32 currentIndex() const { return m_currentIndex; }
    qint32 count() const { return m_count; }
    const TabItem& tabAt(qint32 index) const { return m_tabs.at(index); }

private:
    quint32 m_width = 0;
    quint32 m_tabWidth = 0;
    quint32 m_height = 0;
    qint32 m_count = 0;
    qint32 m_currentIndex = 0;
    QList<TabItem> m_tabs;
    QList<QColor> m_colors{{74, 213, 192}, {74, 213, 192}, {74, 213, 192}, {74, 213, 192}, {74, 213, 192},
                           {74, 213, 192}, {74, 213, 192}, {2, 143, 232},  {95, 135, 217}, {49, 102, 214}};
};

#endif // TABBARMODEL_H
