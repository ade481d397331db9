#ifndef WIDGET_CAROUSELFIGURE_H
#define WIDGET_CAROUSELFIGURE_H

#include <QList>
#include <QWidget>

#include <memory>

class CarouselMap;
class QTimer;
class QToolButton;

namespace Ui {
class Widget_CarouselFigure;
}

// The advertisement strip: slides through the pages of the advertisement list every few seconds,
// offers numbered indicator buttons to jump to an advertisement and opens an advertisement's link
// when clicked. With two or more advertisements the last page repeats the first, and reaching it
// jumps back to page 0 without animation.
class Widget_CarouselFigure : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_CarouselFigure(QWidget* parent = nullptr);
    ~Widget_CarouselFigure() override;

    // Highlights the indicator button of page; the copy page highlights none.
    void updateIndicators(const quint8& page);

public slots:
    void scrollTo(int index, int next);
    void onTimeOut();
    void setCurrentIndex();
    void animationFinish();
    void initMapWidget(uint mapCount);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool isSliding() const { return pageCount > 1; }
    quint8 copyPage() const { return pageCount - 1; }
    void createIndicators();

    std::unique_ptr<Ui::Widget_CarouselFigure> ui;
    CarouselMap* map;
    QTimer* timer;
    quint8 pageCount = 0;
    int startValue = 0;
    int endValue = 0;
    QList<QToolButton*> indicatorButtons;
    quint8 currentIndex = 0;
    quint8 targetIndex = 0;
    QWidget* indicatorPanel = nullptr;
    bool pressed = false;
};

#endif // WIDGET_CAROUSELFIGURE_H
