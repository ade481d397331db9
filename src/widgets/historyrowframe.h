#ifndef HISTORYROWFRAME_H
#define HISTORYROWFRAME_H

#include <QColor>
#include <QFrame>

// The frame of a history row. It paints the solid colour behind it beneath its translucent tint and
// counts as opaque, so that repainting the rows does not repaint the list and panels behind them.
class HistoryRowFrame : public QFrame
{
    Q_OBJECT

public:
    explicit HistoryRowFrame(QWidget* parent = nullptr);

    // The solid colour behind the frame; an invalid colour when what lies behind is not known.
    void setBackdrop(const QColor& colour);

    // Names the frame's tint, which the list's style sheet gives its colour (the "tint" property).
    void setTint(const QString& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backdrop;
    QString m_tint;
};

// The one colour widget fills its whole background with, or an invalid colour: its style-sheet,
// auto-filled or window background, when that is one opaque colour. Rounded corners of a style
// sheet are the caller's to keep clear of.
QColor solidBackgroundOf(const QWidget* widget);

#endif // HISTORYROWFRAME_H
