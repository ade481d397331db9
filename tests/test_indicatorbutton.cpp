#include "gui/styles.h"
#include "testsupport.h"
#include "widgets/indicatorbutton.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

namespace {

// A picture under the button, as the advertisements lie under the indicators.
QPixmap advertisement(const QSize& size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(11, 61, 145));
    gradient.setColorAt(1, QColor(255, 210, 122));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

// The button over the picture, in a window of its own; the panel over it is transparent, as the
// strip's indicator panel is.
struct Scene
{
    explicit Scene(QToolButton* button)
    {
        window.setFixedSize(120, 60);
        auto* picture = new QLabel(&window);
        picture->setPixmap(advertisement(window.size()));
        picture->resize(window.size());
        auto* panel = new QWidget(&window);
        panel->setStyleSheet(Styles::Carousel::indicatorPanel);
        panel->setGeometry(30, 10, 60, 40);
        button->setParent(panel);
        button->setGeometry(5, 5, 30, 30);
        this->button = button;
        window.show();
    }

    QImage shown() { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    QWidget window;
    QToolButton* button;
};

} // namespace

class TestIndicatorButton : public QObject
{
    Q_OBJECT

private slots:
    void looksAsAToolButton_data();
    void looksAsAToolButton();
};

void TestIndicatorButton::looksAsAToolButton_data()
{
    const QString& shown = Styles::Carousel::shownIndicator;
    const QString& other = Styles::Carousel::otherIndicator;
    // The strip's sheets look the same under the pointer; a hover rule makes the state's change show.
    // It goes first: the strip's sheets end in a stray ";" that would swallow a rule after them.
    const QString hoverLook =
        QStringLiteral("QToolButton:hover{background-color: rgba(0, 0, 255, 125);}") + other;
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("laterStyleSheet");
    QTest::addColumn<QString>("laterText");
    QTest::addColumn<bool>("laterHovered");
    QTest::newRow("shown, then another") << shown << "1" << false << other << "1" << false;
    QTest::newRow("another, then shown") << other << "2" << false << shown << "2" << false;
    QTest::newRow("pointer enters") << hoverLook << "3" << false << hoverLook << "3" << true;
    QTest::newRow("pointer leaves") << hoverLook << "4" << true << hoverLook << "4" << false;
    QTest::newRow("text changed") << shown << "9" << false << shown << "12" << false;
}

// The indicator keeps its drawn look; what it shows over a picture must be what a plain tool button
// with the same style sheet and text shows, before and after its style sheet, text or state changes
// once it has been painted. Its translucent background is blended twice instead of once, which may
// round a channel by one.
void TestIndicatorButton::looksAsAToolButton()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);
    QFETCH(bool, hovered);
    QFETCH(QString, laterStyleSheet);
    QFETCH(QString, laterText);
    QFETCH(bool, laterHovered);

    Scene indicator(new IndicatorButton);
    Scene plain(new QToolButton);
    // The offscreen platform has no pointer to move: a button is marked as Qt marks a button the
    // pointer entered or left.
    for (Scene* scene : {&indicator, &plain}) {
        scene->button->setStyleSheet(styleSheet);
        scene->button->setText(text);
        scene->button->setAttribute(Qt::WA_UnderMouse, hovered);
        QVERIFY(QTest::qWaitForWindowExposed(&scene->window));
    }
    const QImage first = plain.shown();
    QVERIFY(TestSupport::largestChannelDifference(indicator.shown(), first) <= 1);

    for (Scene* scene : {&indicator, &plain}) {
        // Setting a sheet, even the same one, polishes the button anew: only a changed one is set.
        if (laterStyleSheet != styleSheet)
            scene->button->setStyleSheet(laterStyleSheet);
        scene->button->setText(laterText);
        scene->button->setAttribute(Qt::WA_UnderMouse, laterHovered);
    }
    const QImage later = plain.shown();
    QVERIFY(later != first);
    QVERIFY(TestSupport::largestChannelDifference(indicator.shown(), later) <= 1);
}

QTEST_MAIN(TestIndicatorButton)
#include "test_indicatorbutton.moc"
