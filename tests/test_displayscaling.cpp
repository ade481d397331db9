// The scale the windows are drawn at follows the system's where the 1280 x 748 windows fit on the
// screen, and steps down to the largest scale that fits where they would not.
#include "startup/displayscaling.h"

#include <QtTest>

class TestDisplayScaling : public QObject
{
    Q_OBJECT

private slots:
    void fittingScale_data();
    void fittingScale();
};

void TestDisplayScaling::fittingScale_data()
{
    QTest::addColumn<qreal>("systemScale");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("scale");

    // A 1920 x 1080 screen less a 40-pixel task bar.
    const QSize fullHd(1920, 1040);
    QTest::newRow("100 % on full HD") << 1.0 << fullHd << 1.0;
    QTest::newRow("125 % on full HD fits") << 1.25 << fullHd << 1.25;
    QTest::newRow("150 % on full HD steps down to 125 %") << 1.5 << fullHd << 1.25;
    QTest::newRow("200 % on full HD steps down to 125 %") << 2.0 << fullHd << 1.25;
    QTest::newRow("fraction between steps steps down to the next step") << 1.6 << fullHd << 1.25;
    QTest::newRow("fraction that fits stays") << 1.3 << QSize(2560, 1400) << 1.3;
    QTest::newRow("200 % on 4K fits") << 2.0 << QSize(3840, 2100) << 2.0;
    QTest::newRow("exactly the window's size at 200 %") << 2.0 << QSize(2560, 1496) << 2.0;
    QTest::newRow("one pixel short of 200 %") << 2.0 << QSize(2560, 1495) << 1.75;
    // A 1920 x 1200 screen less a 40-pixel task bar holds the windows at 150 % and not at 175 %.
    const QSize wuxga(1920, 1160);
    QTest::newRow("150 % on 1920 x 1200 fits") << 1.5 << wuxga << 1.5;
    QTest::newRow("175 % on 1920 x 1200 steps down to 150 %") << 1.75 << wuxga << 1.5;
    QTest::newRow("200 % on 1920 x 1200 steps down to 150 %") << 2.0 << wuxga << 1.5;
    QTest::newRow("exactly the window's size at 150 %") << 2.0 << QSize(1920, 1122) << 1.5;
    QTest::newRow("one pixel short of 150 %") << 2.0 << QSize(1919, 1122) << 1.25;
    QTest::newRow("150 % on 1366 x 768 never below 100 %") << 1.5 << QSize(1366, 728) << 1.0;
    QTest::newRow("below 100 % is the system's") << 0.75 << QSize(800, 560) << 0.75;
}

void TestDisplayScaling::fittingScale()
{
    QFETCH(qreal, systemScale);
    QFETCH(QSize, available);
    QFETCH(qreal, scale);
    QCOMPARE(DisplayScaling::fittingScale(systemScale, available, DisplayScaling::designSize), scale);
}

QTEST_APPLESS_MAIN(TestDisplayScaling)
#include "test_displayscaling.moc"
