#include "widgets/widget_carouselfigure.h"
#include "ui_widget_carouselfigure.h"

#include "gui/styles.h"
#include "gui/stylesheetchange.h"
#include "network/weblink.h"
#include "widgets/carouselmap.h"
#include "widgets/indicatorbutton.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

const int firstSlideDelay = 5000;
const int slidePeriod = 6000;
const int slideDuration = 1000;

} // namespace

Widget_CarouselFigure::Widget_CarouselFigure(QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_CarouselFigure)
{
    ui->setupUi(this);
    map = new CarouselMap(this);
    connect(map, SIGNAL(getDatasCount(uint)), this, SLOT(initMapWidget(uint)));
    ui->horizontalLayout_map->addWidget(map);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->scrollArea->setFrameShape(QFrame::NoFrame);
    // The main window's column is wider than a page: a wider view would show the edges of the
    // neighbouring pages beside the one shown, and keep an animated one playing there. The view
    // keeps to the left edge, where the pages start.
    ui->scrollArea->setFixedWidth(CarouselMap::pageWidth);
    ui->horizontalLayout->setAlignment(ui->scrollArea, Qt::AlignLeft);
    timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(onTimeOut()));
    setCursor(Qt::PointingHandCursor);
}

Widget_CarouselFigure::~Widget_CarouselFigure() = default;

void Widget_CarouselFigure::updateIndicators(const quint8& page)
{
    if (!isSliding())
        return;
    for (int i = 0; i < indicatorButtons.size(); ++i)
        setStyleSheetIfChanged(indicatorButtons.at(i), i == page ? Styles::Carousel::shownIndicator
                                                                 : Styles::Carousel::otherIndicator);
}

void Widget_CarouselFigure::scrollTo(int index, int next)
{
    if (!isSliding())
        return;
    targetIndex = next;
    QScrollBar* bar = ui->scrollArea->horizontalScrollBar();
    const int step = bar->maximum() / (pageCount - 1);
    startValue = step * index;
    endValue = step * next;
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(slideDuration);
    animation->setEasingCurve(QEasingCurve::OutInExpo);
    animation->setStartValue(startValue);
    animation->setEndValue(endValue);
    connect(animation, SIGNAL(finished()), this, SLOT(animationFinish()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    timer->start(slidePeriod);
}

void Widget_CarouselFigure::onTimeOut()
{
    if (!isSliding())
        return;
    scrollTo(currentIndex, currentIndex + 1);
    currentIndex = (currentIndex + 1) % pageCount;
}

void Widget_CarouselFigure::setCurrentIndex()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    const int page = button->text().toInt() - 1;
    currentIndex = page;
    // The copy already shows the first advertisement, and the jump back to page 0 follows.
    if (targetIndex == copyPage() && page == 0)
        return;
    scrollTo(targetIndex, page);
}

// Decided by the page slid to: an indicator "1" pressed while sliding onto the copy has already
// moved currentIndex back to 0, and the strip must still jump back.
void Widget_CarouselFigure::animationFinish()
{
    if (targetIndex == copyPage()) {
        ui->scrollArea->horizontalScrollBar()->setValue(0);
        startValue = 0;
        currentIndex = 0;
        targetIndex = 0;
    }
    updateIndicators(targetIndex);
}

void Widget_CarouselFigure::initMapWidget(uint mapCount)
{
    indicatorButtons.clear();
    // A single advertisement stands still, and an empty list has nothing to slide.
    if (mapCount < 2)
        return;
    pageCount = qMin(mapCount, CarouselMap::maxPageCount);
    createIndicators();
    timer->start(firstSlideDelay);
    updateIndicators(0);
}

// One numbered button per advertisement, none for the copy page, floating over the images.
void Widget_CarouselFigure::createIndicators()
{
    delete indicatorPanel;
    indicatorPanel = new QWidget(this);
    auto* layout = new QHBoxLayout(indicatorPanel);
    for (int k = 1; k < pageCount; ++k) {
        auto* button = new IndicatorButton(indicatorPanel);
        button->setText(QString::number(k));
        connect(button, SIGNAL(clicked()), this, SLOT(setCurrentIndex()));
        indicatorButtons.append(button);
        layout->addWidget(button);
    }
    indicatorPanel->resize(33 * (pageCount - 1), 40);
    indicatorPanel->move(30, 20);
    indicatorPanel->setStyleSheet(Styles::Carousel::indicatorPanel);
    indicatorPanel->show();
}

void Widget_CarouselFigure::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    event->accept();
}

// A click during a slide opens the link of the page being slid to; the copy page is the first
// advertisement.
void Widget_CarouselFigure::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!pressed)
        return;
    const quint16 advertisement = isSliding() && targetIndex == copyPage() ? 0 : targetIndex;
    WebLink::open(map->linkAt(advertisement));
}

void Widget_CarouselFigure::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
