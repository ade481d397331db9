/*
 * Drives a Dialog_Period from outside, as its owner would: a click must report the chosen count
 * and then ask for closing, the window mask must follow the bubble, and the window must open at a
 * fixed offset from its parent. The parent widget is declared before the dialog in each test, so
 * the dialog is destroyed first; a parent destroyed first would delete a child that lives on the
 * stack.
 */
#include "widgets/dialog_period.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestDialogPeriod : public QObject
{
    Q_OBJECT

private slots:
    void choiceIsReportedBeforeClose_data();
    void choiceIsReportedBeforeClose();
    void windowIsShapedLikeTheBubble();
    void dialogSitsUnderTheParentsPeriodButton();
};

void TestDialogPeriod::choiceIsReportedBeforeClose_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("periods");
    QTest::newRow("一期") << "pushButton_0"
                          << "一期"
                          << "1";
    QTest::newRow("二期") << "pushButton_1"
                          << "二期"
                          << "2";
    QTest::newRow("三期") << "pushButton_2"
                          << "三期"
                          << "3";
}

// The owner applies the choice on itemSelect and destroys the dialog on dialogClose, so the order
// matters; the dialog itself stays open.
void TestDialogPeriod::choiceIsReportedBeforeClose()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, periods);
    QWidget mainWindow;
    Dialog_Period dialog(&mainWindow);
    dialog.show();
    // Both signals write into one list, so comparing it checks their order as well as their
    // number. For the first row it must be exactly "1", "close".
    QStringList heard;
    connect(&dialog, &Dialog_Period::itemSelect, this, [&heard](QString index) { heard << index; });
    connect(&dialog, &Dialog_Period::dialogClose, this, [&heard] { heard << QStringLiteral("close"); });
    auto* choice = dialog.findChild<QPushButton*>(button);
    QCOMPARE(choice->text(), text);

    QTest::mouseClick(choice, Qt::LeftButton);

    QCOMPARE(heard, QStringList({periods, QStringLiteral("close")}));
    QVERIFY(dialog.isVisible());
}

void TestDialogPeriod::windowIsShapedLikeTheBubble()
{
    QWidget mainWindow;
    Dialog_Period dialog(&mainWindow);

    QCOMPARE(dialog.size(), QSize(62, 79));
    // The arrow stands on the bubble's top edge (row 8), seven rows tall.
    const QRegion shape = dialog.mask();
    // In row 1 columns 48 and 49 are in and 47 and 50 are out: the tip is two pixels wide. By row
    // 7 the arrow has widened to reach columns 45 and 52.
    QVERIFY(shape.contains(QPoint(48, 1)));
    QVERIFY(shape.contains(QPoint(49, 1)));
    QVERIFY(!shape.contains(QPoint(47, 1)));
    QVERIFY(!shape.contains(QPoint(50, 1)));
    QVERIFY(!shape.contains(QPoint(48, 0)));
    QVERIFY(shape.contains(QPoint(45, 7)));
    QVERIFY(shape.contains(QPoint(52, 7)));
    QVERIFY(shape.contains(QPoint(30, 40)));
    QVERIFY(!shape.contains(QPoint(0, 0)));
    QVERIFY(!shape.contains(QPoint(10, 3)));
    // Column 0 of row 8 and column 61, the last one, of row 75 are cut off by the rounded corners.
    QVERIFY(!shape.contains(QPoint(0, 8)));
    QVERIFY(!shape.contains(QPoint(61, 75)));
    QVERIFY(!shape.contains(QPoint(30, 77)));
}

void TestDialogPeriod::dialogSitsUnderTheParentsPeriodButton()
{
    QWidget mainWindow;
    mainWindow.setGeometry(100, 50, 1280, 748);

    Dialog_Period dialog(&mainWindow);

    QVERIFY(dialog.isWindow());
    // The offset from the parent's corner is (490, 206): 100 + 490 = 590 and 50 + 206 = 256.
    QCOMPARE(dialog.pos(), QPoint(590, 256));
}

QTEST_MAIN(TestDialogPeriod)
#include "test_dialog_period.moc"
