/*
 * Feeds press, move and release events to a WidgetButton and checks when it emits widgetClicked,
 * how its icon shifts and which events reach the widget behind it. The mouse tests put the button
 * in a Host, whose counters tell a press that travels on from a move that stays with the button.
 * The icon's position is read before the first event, as later checks compare with it. The icon
 * and caption tests need no host and find the child labels by object name.
 */
#include "mouseinput.h"
#include "widgets/widgetbutton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::sendMouse;

namespace {

// The main window hosting a button: it counts the mouse events that travel on to it.
class Host : public QWidget
{
public:
    Host()
    {
        resize(200, 100);
        button = new WidgetButton(this);
        button->setGeometry(0, 0, 100, 60);
    }
    WidgetButton* button;
    int presses = 0;
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

QLabel* icon(WidgetButton* button)
{
    return button->findChild<QLabel*>("label_icon");
}

} // namespace

class TestWidgetButton : public QObject
{
    Q_OBJECT

private slots:
    void clickReleasedOffTheButtonEmitsOnce_data();
    void clickReleasedOffTheButtonEmitsOnce();
    void releaseWithoutPressEmitsNothing();
    void setIconSizeCentresIcon();
    void setTextCentresCaption();
};

void TestWidgetButton::clickReleasedOffTheButtonEmitsOnce_data()
{
    TestSupport::addButtonRows();
}

void TestWidgetButton::clickReleasedOffTheButtonEmitsOnce()
{
    QFETCH(Qt::MouseButton, button);
    Host host;
    QSignalSpy clicks(host.button, &WidgetButton::widgetClicked);
    const QPoint resting = icon(host.button)->pos();

    // The press lies inside the 100 x 60 button; while it is held the icon sits 2 pixels right and
    // down.
    sendMouse(host.button, QEvent::MouseButtonPress, QPoint(50, 30), button, button);
    QCOMPARE(icon(host.button)->pos(), resting + QPoint(2, 2));
    QCOMPARE(host.presses, 1);

    // In the button's coordinates (150, 80) is off the button but still on the 200 x 100 host, so
    // a move passed on would be counted there.
    sendMouse(host.button, QEvent::MouseMove, QPoint(150, 80), Qt::NoButton, button);
    QCOMPARE(host.moves, 0);
    QCOMPARE(clicks.count(), 0);

    sendMouse(host.button, QEvent::MouseButtonRelease, QPoint(150, 80), button, Qt::NoButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(icon(host.button)->pos(), resting);
}

void TestWidgetButton::releaseWithoutPressEmitsNothing()
{
    Host host;
    QSignalSpy clicks(host.button, &WidgetButton::widgetClicked);
    const QPoint resting = icon(host.button)->pos();

    sendMouse(host.button, QEvent::MouseButtonRelease, QPoint(50, 30), Qt::LeftButton, Qt::NoButton);
    QTest::mouseClick(host.button, Qt::LeftButton);
    // This repeats the lone release after a full click, so a pressed state left over from the
    // click would show as a second signal.
    sendMouse(host.button, QEvent::MouseButtonRelease, QPoint(50, 30), Qt::LeftButton, Qt::NoButton);

    QCOMPARE(clicks.count(), 1);
    QCOMPARE(icon(host.button)->pos(), resting);
}

void TestWidgetButton::setIconSizeCentresIcon()
{
    WidgetButton button;
    button.resize(100, 60);
    const int y = icon(&button)->y();

    button.setIconSize(22, 16);

    // The icon is centred across the button only: (100 - 22) / 2 = 39, while y keeps its earlier
    // value.
    QCOMPARE(icon(&button)->geometry(), QRect(39, y, 22, 16));
}

void TestWidgetButton::setTextCentresCaption()
{
    WidgetButton button;
    const QString style = QStringLiteral("color:white;background:rgba(170, 185, 55,0);border-radius:0px;");

    button.setText(QStringLiteral("群发"), style);

    auto* caption = button.findChild<QLabel*>("label_name");
    QCOMPARE(caption->text(), QStringLiteral("群发"));
    QCOMPARE(caption->alignment(), Qt::AlignCenter);
    QCOMPARE(caption->styleSheet(), style);
}

QTEST_MAIN(TestWidgetButton)
#include "test_widgetbutton.moc"
