#include "gui/tabbarmodel.h"
#include "widgets/tabbar_plans.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Pixels are compared for equality, so these must match the painted colours exactly. The two
// caption shades differ by only 5 per channel, which leaves no room for a tolerance.
const QColor baseColor(74, 213, 192);
const QColor highlightColor(246, 137, 40);
const QColor currentCaption(255, 255, 255);
const QColor otherCaption(250, 250, 250);

// What the bar shows, read from its painted pixels.
class Painted
{
public:
    // The picture is taken once, here: after any change to the bar a new Painted is needed.
    // tabWidth must be the width the tabs have at that moment, or the samples land in the wrong
    // tab.
    Painted(TabBar_Plans& bar, int tabWidth) : m_image(bar.grab().toImage()), m_tabWidth(tabWidth) {}

    // The tab painted in the highlight colour, or -1 if all show their base colour.
    int highlightedTab() const
    {
        int highlighted = -1;
        for (int i = 0; i < 5; ++i) {
            // Samples one point per tab, 20 pixels left of its right edge in row 3; for a width of
            // 190 these are x 170, 360, 550, 740 and 930.
            const QColor fill = m_image.pixelColor(i * m_tabWidth + m_tabWidth - 20, 3);
            if (fill == highlightColor) {
                // A second highlighted tab gives -2, and a third keeps it there, so several
                // highlights never pass for one.
                highlighted = highlighted == -1 ? i : -2;
            } else if (fill != baseColor) {
                // A fill of neither colour gives -3, which no expected value equals.
                return -3;
            }
        }
        return highlighted;
    }

    // The tab whose caption is drawn in pure white, or -1 if none; every other caption must show
    // pixels of its own off-white.
    int whiteCaptionTab() const
    {
        int white = -1;
        for (int i = 0; i < 5; ++i) {
            if (captionHas(i, currentCaption)) {
                // Counts as highlightedTab() does: -2 stands for more than one white caption, -3
                // for a caption with neither shade.
                white = white == -1 ? i : -2;
            } else if (!captionHas(i, otherCaption)) {
                return -3;
            }
        }
        return white;
    }

private:
    bool captionHas(int tab, const QColor& color) const
    {
        for (int y = 0; y < m_image.height(); ++y) {
            // Leaves out the tab's first and last column, so that a separating line is not taken
            // for caption pixels: tab 1 at width 190 is searched from x 191 to 378.
            for (int x = tab * m_tabWidth + 1; x < (tab + 1) * m_tabWidth - 1; ++x) {
                if (m_image.pixelColor(x, y) == color) {
                    return true;
                }
            }
        }
        return false;
    }

    QImage m_image;
    int m_tabWidth;
};

// Press and release are sent separately because they may lie in different tabs.
void click(TabBar_Plans& bar, const QPoint& press, const QPoint& release)
{
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, release);
}

} // namespace

class TestTabBarPlans : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshBarHighlightsNoTab();
    void clickSelectsTabItWasPressedIn_data();
    void clickSelectsTabItWasPressedIn();
    void setCurrentIndexOutsideTabsKeepsCurrentIndex();
    void resizeKeepsSelection();
    void modelHoldsAtMostOneTabPerColor();

private:
    // Shown, so that the size the bar was built with has reached it as a resize event.
    std::unique_ptr<TabBar_Plans> m_bar;
};

void TestTabBarPlans::init()
{
    // Runs before every data row too, so no selection carries over from one row to the next.
    m_bar = std::make_unique<TabBar_Plans>();
    m_bar->show();
}

void TestTabBarPlans::cleanup()
{
    m_bar.reset();
}

void TestTabBarPlans::freshBarHighlightsNoTab()
{
    TabBar_Plans& bar = *m_bar;
    // 954 pixels give five tabs of 190 and leave x 950 to 953 outside all of them; the click rows
    // below rely on this.
    QCOMPARE(bar.size(), QSize(954, 35));

    const Painted painted(bar, 190);
    QCOMPARE(painted.highlightedTab(), -1);
    QCOMPARE(painted.whiteCaptionTab(), 0);
}

// Every row starts from tab 3 being current, so that a click that hits no tab shows it keeps the
// current index.
void TestTabBarPlans::clickSelectsTabItWasPressedIn_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("highlighted");
    QTest::newRow("inside tab 2") << QPoint(400, 17) << QPoint(400, 17) << 2 << 2;
    QTest::newRow("first column of tab 2, top row") << QPoint(381, 0) << QPoint(381, 0) << 2 << 2;
    // A bar 35 high has pixel rows 0 to 34; y 35 is the lower edge of the outline and still counts
    // as a hit.
    QTest::newRow("last column of tab 2, bottom row") << QPoint(569, 35) << QPoint(569, 35) << 2 << 2;
    // x 190 is where tab 0 ends and tab 1 begins, and it belongs to neither.
    QTest::newRow("on the line between tabs 0 and 1") << QPoint(190, 17) << QPoint(190, 17) << 3 << -1;
    QTest::newRow("on the line between tabs 1 and 2") << QPoint(380, 5) << QPoint(380, 5) << 3 << -1;
    QTest::newRow("right of the last tab, x 950") << QPoint(950, 17) << QPoint(950, 17) << 3 << -1;
    QTest::newRow("right of the last tab, x 953") << QPoint(953, 17) << QPoint(953, 17) << 3 << -1;
    QTest::newRow("pressed in tab 1, released in tab 4") << QPoint(200, 10) << QPoint(800, 10) << 1 << 1;
    QTest::newRow("pressed off the tabs, released in tab 0") << QPoint(951, 10) << QPoint(50, 10) << 3 << -1;
}

void TestTabBarPlans::clickSelectsTabItWasPressedIn()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, current);
    QFETCH(int, highlighted);
    TabBar_Plans& bar = *m_bar;
    bar.setCurrentIndex(3);
    QSignalSpy clicks(&bar, &TabBar_Plans::itemClicked);

    click(bar, press, release);

    // The signal comes once even for a click that hits no tab, and then carries the index that was
    // kept.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<quint32>(), quint32(current));
    const Painted painted(bar, 190);
    QCOMPARE(painted.highlightedTab(), highlighted);
    QCOMPARE(painted.whiteCaptionTab(), current);
}

void TestTabBarPlans::setCurrentIndexOutsideTabsKeepsCurrentIndex()
{
    TabBar_Plans& bar = *m_bar;
    bar.setCurrentIndex(2);
    QCOMPARE(Painted(bar, 190).highlightedTab(), 2);
    QSignalSpy clicks(&bar, &TabBar_Plans::itemClicked);

    // 7 is outside 0 to 4: the highlight goes, but the current index stays 2.
    bar.setCurrentIndex(7);

    const Painted painted(bar, 190);
    QCOMPARE(painted.highlightedTab(), -1);
    QCOMPARE(painted.whiteCaptionTab(), 2);
    // A click on a line selects nothing, so the signal reveals the index the bar still holds.
    click(bar, QPoint(190, 17), QPoint(190, 17));
    QCOMPARE(clicks.at(0).at(0).value<quint32>(), quint32(2));
}

void TestTabBarPlans::resizeKeepsSelection()
{
    TabBar_Plans& bar = *m_bar;
    bar.setCurrentIndex(3);

    bar.resize(1000, 40);

    const Painted painted(bar, 200);
    QCOMPARE(painted.highlightedTab(), 3);
    QCOMPARE(painted.whiteCaptionTab(), 3);
    QSignalSpy clicks(&bar, &TabBar_Plans::itemClicked);
    // Row 39 lies below the old height of 35, so this click hits tab 4 only if the outlines grew
    // with the bar.
    click(bar, QPoint(810, 39), QPoint(810, 39));
    QCOMPARE(clicks.at(0).at(0).value<quint32>(), quint32(4));
    QCOMPARE(Painted(bar, 200).highlightedTab(), 4);
}

void TestTabBarPlans::modelHoldsAtMostOneTabPerColor()
{
    TabBarModel model;
    model.build(1200, 35, 12);
    QCOMPARE(model.count(), 10);
    QCOMPARE(model.tabAt(9).fillColor(), QColor(49, 102, 214));
    // The width is shared among the 10 tabs kept, not the 12 asked for: 1200 / 10 = 120, so tab 9
    // starts at 9 * 120 = 1080.
    QCOMPARE(model.tabAt(9).outline().boundingRect(), QRectF(1080, 0, 120, 35));

    model.build(1200, 35, 0);
    QCOMPARE(model.count(), 0);
    model.selectAt(QPointF(10, 10));
    QCOMPARE(model.currentIndex(), 0);
}

QTEST_MAIN(TestTabBarPlans)
#include "test_tabbar_plans.moc"
