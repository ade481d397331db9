/*
 * Sends the title bar mouse events with chosen local and global positions, so the drag tests do
 * not depend on a real cursor. The bar reports each step through move_event, and the test window
 * adds it to its own position, which shifts the bar under the cursor and changes the local
 * positions of later events. Further tests cover the window buttons, the scaling of the icon and
 * the layout after the buttons are hidden.
 */
#include "mouseinput.h"
#include "widgets/frametitlebar.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::sendMouse;

namespace {

// A frameless window as the owners build it: it moves itself by every step of its title bar and
// counts the presses that reach it.
class MovingWindow : public QWidget
{
public:
    MovingWindow()
    {
        // With this origin the local point (50, 10) lies at the global point (250, 110), the pair
        // the tests press at.
        move(200, 100);
        bar = new FrameTitleBar(this);
        // A step is relative, so it is added to the current position and never used as a position
        // itself.
        connect(bar, &FrameTitleBar::move_event, this, [this](QPoint step) { move(pos() + step); });
    }
    FrameTitleBar* bar;
    int presses = 0;

protected:
    // Qt passes a press on to the parent only if the child leaves it unaccepted, so the count
    // shows whether the bar let it through.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Adds up the first argument of each recorded emission; without emissions the result is (0, 0).
QPoint sum(const QSignalSpy& spy)
{
    QPoint total;
    for (const QList<QVariant>& step : spy) {
        total += step.at(0).toPoint();
    }
    return total;
}

} // namespace

class TestFrameTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesOwnerByCursorTravel_data();
    void dragMovesOwnerByCursorTravel();
    void movesWithoutPressEmitNothing();
    void pressOnWindowButtonStartsNoDrag();
    void barWithoutParentEmitsNothing();
    void windowButtonsEmitTheirSignals();
    void setIconStretchesImageToLabelSquare();
    void setIconWithUnreadableImageLeavesLabelEmpty();
    void hideWindowButtonsKeepsTitleAndIconInPlace();
};

void TestFrameTitleBar::dragMovesOwnerByCursorTravel_data()
{
    TestSupport::addButtonRows();
}

// The window moves under the cursor during the drag; the steps must still add up to the cursor's
// travel, and the window must never jump to the cursor.
void TestFrameTitleBar::dragMovesOwnerByCursorTravel()
{
    // The rows come from the shared helper, and the whole drag is repeated for each button it
    // lists.
    QFETCH(Qt::MouseButton, button);
    MovingWindow window;
    QSignalSpy steps(window.bar, &FrameTitleBar::move_event);

    sendMouse(window.bar, QEvent::MouseButtonPress, QPoint(50, 10), QPoint(250, 110), button, button);
    QCOMPARE(window.presses, 1);
    // The cursor travels (4, 2), which moves the window to (204, 102).
    sendMouse(window.bar, QEvent::MouseMove, QPoint(54, 12), QPoint(254, 112), Qt::NoButton, button);
    // The window has moved, so global (260, 115) is now local (56, 13). The step must be (6, 3),
    // as the global positions give it; the two local positions differ by only (2, 1).
    sendMouse(window.bar, QEvent::MouseMove, QPoint(56, 13), QPoint(260, 115), Qt::NoButton, button);
    sendMouse(window.bar, QEvent::MouseButtonRelease, QPoint(56, 13), QPoint(260, 115), button, Qt::NoButton);
    // Comes after the release and must add no third step.
    sendMouse(window.bar, QEvent::MouseMove, QPoint(60, 20), QPoint(270, 125), Qt::NoButton, Qt::NoButton);

    QCOMPARE(steps.count(), 2);
    QCOMPARE(steps.at(0).at(0).toPoint(), QPoint(4, 2));
    QCOMPARE(sum(steps), QPoint(10, 5));
    QCOMPARE(window.pos(), QPoint(210, 105));
}

void TestFrameTitleBar::movesWithoutPressEmitNothing()
{
    MovingWindow window;
    QSignalSpy steps(window.bar, &FrameTitleBar::move_event);

    sendMouse(window.bar, QEvent::MouseMove, QPoint(50, 10), QPoint(250, 110), Qt::NoButton, Qt::NoButton);
    // Two moves are needed: had the first been taken as a starting point, this one would emit (20,
    // 10).
    sendMouse(window.bar, QEvent::MouseMove, QPoint(70, 20), QPoint(270, 120), Qt::NoButton, Qt::NoButton);

    QCOMPARE(steps.count(), 0);
    QCOMPARE(window.pos(), QPoint(200, 100));
}

void TestFrameTitleBar::pressOnWindowButtonStartsNoDrag()
{
    MovingWindow window;
    QSignalSpy steps(window.bar, &FrameTitleBar::move_event);
    auto* minimise = window.bar->findChild<QPushButton*>("pushButton_min");

    // The button accepts the press, so neither the bar nor the window sees it. The moves that
    // follow report the left button as held, which alone must not start a drag.
    QTest::mousePress(minimise, Qt::LeftButton);
    sendMouse(window.bar, QEvent::MouseMove, QPoint(50, 10), QPoint(250, 110), Qt::NoButton, Qt::LeftButton);
    sendMouse(window.bar, QEvent::MouseMove, QPoint(60, 15), QPoint(260, 115), Qt::NoButton, Qt::LeftButton);

    QCOMPARE(steps.count(), 0);
    QCOMPARE(window.presses, 0);
}

void TestFrameTitleBar::barWithoutParentEmitsNothing()
{
    // Without a parent there is no window to move, so the same press and move that would give a
    // step of (10, 5) must stay silent.
    FrameTitleBar bar;
    QSignalSpy steps(&bar, &FrameTitleBar::move_event);

    sendMouse(&bar, QEvent::MouseButtonPress, QPoint(50, 10), QPoint(250, 110), Qt::LeftButton,
              Qt::LeftButton);
    sendMouse(&bar, QEvent::MouseMove, QPoint(60, 15), QPoint(260, 115), Qt::NoButton, Qt::LeftButton);

    QCOMPARE(steps.count(), 0);
}

void TestFrameTitleBar::windowButtonsEmitTheirSignals()
{
    FrameTitleBar bar;
    QSignalSpy closing(&bar, &FrameTitleBar::single_window_close);
    QSignalSpy minimising(&bar, &FrameTitleBar::single_window_min);

    QTest::mouseClick(bar.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
    QCOMPARE(closing.count(), 1);
    QCOMPARE(minimising.count(), 0);

    QTest::mouseClick(bar.findChild<QPushButton*>("pushButton_min"), Qt::LeftButton);
    // The counts are cumulative, so an unchanged 1 shows that minimising did not also close.
    QCOMPARE(closing.count(), 1);
    QCOMPARE(minimising.count(), 1);
}

void TestFrameTitleBar::setIconStretchesImageToLabelSquare()
{
    QTemporaryDir dir;
    // Four times as wide as high, red on the left and blue on the right, so the scaling can be
    // read from the colours.
    QImage wide(40, 10, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < wide.height(); ++y) {
        for (int x = 20; x < wide.width(); ++x) {
            wide.setPixelColor(x, y, Qt::blue);
        }
    }
    const QString path = dir.filePath("wide.png");
    QVERIFY(wide.save(path));

    FrameTitleBar bar;
    bar.setIcon(path);

    const QImage shown = bar.findChild<QLabel*>("label_icon")->pixmap(Qt::ReturnByValue).toImage();
    // Keeping the proportions would give 24 by 6 instead.
    QCOMPARE(shown.size(), QSize(24, 24));
    // Opposite corners are sampled, which shows that the image fills the full height and still has
    // both halves.
    QCOMPARE(shown.pixelColor(0, 23), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(23, 0), QColor(Qt::blue));
}

void TestFrameTitleBar::setIconWithUnreadableImageLeavesLabelEmpty()
{
    FrameTitleBar bar;
    bar.setIcon(QStringLiteral("/nonexistent/icon.png"));

    QVERIFY(bar.findChild<QLabel*>("label_icon")->pixmap(Qt::ReturnByValue).isNull());
}

void TestFrameTitleBar::hideWindowButtonsKeepsTitleAndIconInPlace()
{
    FrameTitleBar bar;
    bar.setTitle(QStringLiteral("发送"));
    bar.resize(614, 35);
    bar.show();
    // Applies the layout immediately, so the positions recorded below are final and not those from
    // before the resize.
    bar.layout()->activate();
    auto* icon = bar.findChild<QLabel*>("label_icon");
    auto* title = bar.findChild<QLabel*>("label_title");
    const QRect iconPlace = icon->geometry();
    const QRect titlePlace = title->geometry();

    bar.hideWindowButtons();
    // The hidden buttons free space in this inner layout. Without activating it, the old geometry
    // could still be in place and the comparison would prove nothing.
    bar.findChild<QLayout*>("horizontalLayout_2")->activate();

    // isHidden() asks about the button's own state, whereas isVisible() would also depend on its
    // parents.
    QVERIFY(bar.findChild<QPushButton*>("pushButton_close")->isHidden());
    QVERIFY(bar.findChild<QPushButton*>("pushButton_min")->isHidden());
    QCOMPARE(icon->geometry(), iconPlace);
    QCOMPARE(title->geometry(), titlePlace);
    QCOMPARE(title->text(), QStringLiteral("发送"));
}

QTEST_MAIN(TestFrameTitleBar)
#include "test_frametitlebar.moc"
