#include "widgets/indicatorbutton.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

const QString shownStyle =
    QStringLiteral("QToolButton{background-color: rgba(255, 0, 0, 125);color: white;border-radius:6px;};");
const QString otherStyle = QStringLiteral(
    "QToolButton{background-color: rgba(245, 245, 245, 125);color: rgb(163,11,10);border-radius:6px;};");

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
        panel->setStyleSheet(QStringLiteral("QWidget{background-color: rgba(255, 0, 0, 0);};"));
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

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max(
                {largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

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
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("laterStyleSheet");
    QTest::addColumn<QString>("laterText");
    QTest::newRow("shown, then another") << shownStyle << "1" << false << otherStyle << "1";
    QTest::newRow("another, then shown") << otherStyle << "2" << false << shownStyle << "2";
    QTest::newRow("hovered") << otherStyle << "3" << true << otherStyle << "3";
    QTest::newRow("text changed") << shownStyle << "9" << false << shownStyle << "12";
}

// The indicator keeps its drawn look; what it shows over a picture must be what a plain tool button
// with the same style sheet and text shows, before and after its style sheet or text changes. Its
// translucent background is blended twice instead of once, which may round a channel by one.
void TestIndicatorButton::looksAsAToolButton()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, text);
    QFETCH(bool, hovered);
    QFETCH(QString, laterStyleSheet);
    QFETCH(QString, laterText);

    Scene indicator(new IndicatorButton);
    Scene plain(new QToolButton);
    for (Scene* scene : {&indicator, &plain}) {
        scene->button->setStyleSheet(styleSheet);
        scene->button->setText(text);
        // The offscreen platform has no pointer to move: the button is marked as Qt marks a button
        // the pointer entered.
        scene->button->setAttribute(Qt::WA_UnderMouse, hovered);
        QVERIFY(QTest::qWaitForWindowExposed(&scene->window));
    }
    QVERIFY(largestDifference(indicator.shown(), plain.shown()) <= 1);

    for (Scene* scene : {&indicator, &plain}) {
        scene->button->setStyleSheet(laterStyleSheet);
        scene->button->setText(laterText);
    }
    QVERIFY(largestDifference(indicator.shown(), plain.shown()) <= 1);
}

QTEST_MAIN(TestIndicatorButton)
#include "test_indicatorbutton.moc"
