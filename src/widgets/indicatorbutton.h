#ifndef INDICATORBUTTON_H
#define INDICATORBUTTON_H

#include <QImage>
#include <QStyle>
#include <QToolButton>

// A numbered indicator of the advertisement strip. It floats over the sliding images, so every
// movie frame and every step of a slide repaints it; its style-sheet look changes only when a slide
// ends or the pointer moves over it, so it is drawn once per look and copied over the images.
class IndicatorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit IndicatorButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_look;
    QStyle::State m_lookState;
    QString m_lookText;
};

#endif // INDICATORBUTTON_H
