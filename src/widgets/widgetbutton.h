#ifndef WIDGETBUTTON_H
#define WIDGETBUTTON_H

#include <QWidget>

#include <memory>

namespace Ui {
class WidgetButton;
}

// An icon above a caption that acts as a button: the icon shifts while pressed, and any press
// followed by a release, wherever the cursor is then, counts as a click.
class WidgetButton : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetButton(QWidget* parent = nullptr);
    ~WidgetButton() override;

    void setIcon(const QString& path);
    void setIconSize(int width, int height);
    void setText(const QString& text, const QString& styleSheet);

signals:
    void widgetClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<Ui::WidgetButton> ui;
    bool m_pressed = false;
};

#endif // WIDGETBUTTON_H
