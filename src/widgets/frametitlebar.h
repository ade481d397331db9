#ifndef FRAMETITLEBAR_H
#define FRAMETITLEBAR_H

#include <QPoint>
#include <QWidget>

#include <memory>

namespace Ui {
class FrameTitleBar;
}

// The self-drawn title bar of the frameless windows. It never moves or closes a window itself: it
// reports drags as movement steps and the button clicks as signals, and the owner acts on them.
class FrameTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit FrameTitleBar(QWidget* parent = nullptr);
    ~FrameTitleBar() override;

    void setTitle(const QString& title);
    void setIcon(const QString& path);
    void hideWindowButtons();

signals:
    void single_window_close();
    void single_window_min();
    // pos is the cursor's travel since the previous step, not a position.
    void move_event(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void on_pushButton_close_clicked();
    void on_pushButton_min_clicked();

private:
    std::unique_ptr<Ui::FrameTitleBar> ui;
    bool m_pressed = false;
    int m_lastX = 0;
    int m_lastY = 0;
};

#endif // FRAMETITLEBAR_H
