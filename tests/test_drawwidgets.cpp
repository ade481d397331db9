#include "widgets/historytextlabel.h"
#include "widgets/widget_history_opencode.h"
#include "widgets/widget_opennumber.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

namespace {

const QString ballStyle =
    QStringLiteral("QLabel{border-image:url(:/images/num_background.png);color:white;border-radius:0px;}");

// The texts of the visible balls, left to right; checks on the way that the balls after the first
// hidden one stay hidden and that every ball wears the ball style.
QString shownBalls(const Widget_OpenNumber& strip)
{
    QString shown;
    bool ended = false;
    for (const char* name : {"label", "label_2", "label_3", "label_4", "label_5", "label_6", "label_7",
                             "label_8", "label_9", "label_10"}) {
        auto* ball = strip.findChild<QLabel*>(name);
        if (ball->styleSheet() != ballStyle || (ended && !ball->isHidden())) {
            return QStringLiteral("<broken strip>");
        }
        ended = ended || ball->isHidden();
        if (!ended) {
            shown += ball->text();
        }
    }
    return shown;
}

const QString numberStyle =
    QStringLiteral("QLabel{background-color:rgba(0,0,0,0);color:#4ab7a6;font:14px;font-weight:bold;} "
                   "QLabel:hover{background-color:#4377e4;color:white;border-radius:4px;}");

// The texts of a history row's number labels in layout order.
QString rowNumbers(const widget_history_OpenCode& row)
{
    QString numbers;
    auto* layout = row.findChild<QHBoxLayout*>("horizontalLayout_2");
    for (int i = 0; i < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (!label || label->styleSheet() != numberStyle || label->alignment() != Qt::AlignCenter) {
            return QStringLiteral("<broken row>");
        }
        numbers += label->text();
    }
    return numbers;
}

} // namespace

class TestDrawWidgets : public QObject
{
    Q_OBJECT

public:
    enum Placement
    {
        OnItsOwn,
        InAWindow,
        Hovered
    };

private slots:
    void freshStripShowsNothing();
    void stripShowsOneBallPerNumber_data();
    void stripShowsOneBallPerNumber();
    void historyLabelLooksAsALabel_data();
    void historyLabelLooksAsALabel();
    void historyRowShowsPeriodNumbersAndTint_data();
    void historyRowShowsPeriodNumbersAndTint();

private:
    static QImage shownLabel(QLabel& label, Placement placement);
};

Q_DECLARE_METATYPE(TestDrawWidgets::Placement)

void TestDrawWidgets::freshStripShowsNothing()
{
    Widget_OpenNumber strip;
    QCOMPARE(shownBalls(strip), QString());
}

void TestDrawWidgets::stripShowsOneBallPerNumber_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("balls");
    QTest::newRow("five numbers") << "20190101023_12345"
                                  << "12345";
    QTest::newRow("no separator") << "20190101023" << QString();
    QTest::newRow("three parts") << "a_b_c" << QString();
    QTest::newRow("empty number text") << "20190101023_" << QString();
    QTest::newRow("shorter record") << "p_123"
                                    << "123";
    QTest::newRow("more numbers than balls") << "p_123456789012"
                                             << "1234567890";
}

// Each record is shown on a fresh strip and on one that showed a record of ten numbers before, so
// that no ball of the earlier record survives.
void TestDrawWidgets::stripShowsOneBallPerNumber()
{
    QFETCH(QString, record);
    QFETCH(QString, balls);
    Widget_OpenNumber fresh;
    Widget_OpenNumber reused;
    reused.setData(QStringLiteral("20190101022_9876543210"));
    QCOMPARE(shownBalls(reused), QStringLiteral("9876543210"));

    fresh.setData(record);
    reused.setData(record);

    QCOMPARE(shownBalls(fresh), balls);
    QCOMPARE(shownBalls(reused), balls);
}

void TestDrawWidgets::historyLabelLooksAsALabel_data()
{
    const QString periodStyle =
        QStringLiteral("color: rgb(163,10,10);\nbackground-color: rgba(255, 255, 255, 0);");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Placement>("placement");
    QTest::newRow("digit") << numberStyle << 0 << "7" << QSize(21, 40) << OnItsOwn;
    QTest::newRow("digit, odd size") << numberStyle << 0 << "0" << QSize(20, 39) << OnItsOwn;
    QTest::newRow("period") << periodStyle << 12 << "023" << QSize(46, 40) << OnItsOwn;
    QTest::newRow("period, odd size") << periodStyle << 12 << "951" << QSize(45, 37) << OnItsOwn;
    QTest::newRow("wider than the label") << periodStyle << 12 << "20190101" << QSize(30, 40) << OnItsOwn;
    QTest::newRow("digit in a window") << numberStyle << 0 << "7" << QSize(21, 40) << InAWindow;
    QTest::newRow("period in a window") << periodStyle << 12 << "023" << QSize(46, 40) << InAWindow;
    QTest::newRow("hovered digit in a window") << numberStyle << 0 << "7" << QSize(21, 40) << Hovered;
    QTest::newRow("empty digit in a window") << numberStyle << 0 << "" << QSize(21, 40) << InAWindow;
}

// What a label shows on its own, or inside a tinted window, under the mouse or not.
QImage TestDrawWidgets::shownLabel(QLabel& label, Placement placement)
{
    if (placement == OnItsOwn)
        return label.grab().toImage();
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget{background:rgb(237,243,255);}"));
    window.setFixedSize(label.size() + QSize(8, 8));
    label.setParent(&window);
    label.move(4, 4);
    window.show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    // The offscreen platform has no pointer to move: the label is marked as Qt marks a label the
    // pointer entered.
    label.setAttribute(Qt::WA_UnderMouse, placement == Hovered);
    const QImage shown = window.grab().toImage();
    label.setAttribute(Qt::WA_UnderMouse, false);
    label.setParent(nullptr);
    return shown;
}

// History labels paint their texts and backgrounds themselves; a history label must look exactly as
// a plain label with the same style sheet, font and text.
void TestDrawWidgets::historyLabelLooksAsALabel()
{
    QFETCH(QString, styleSheet);
    QFETCH(int, pointSize);
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(Placement, placement);

    HistoryTextLabel history;
    QLabel plain;
    for (QLabel* label : {static_cast<QLabel*>(&history), &plain}) {
        if (pointSize > 0) {
            QFont font = label->font();
            font.setPointSize(pointSize);
            label->setFont(font);
        }
        label->setStyleSheet(styleSheet);
        label->setAlignment(Qt::AlignCenter);
        label->setText(text);
        label->setFixedSize(size);
    }
    const QImage historyShown = shownLabel(history, placement);
    QCOMPARE(historyShown, shownLabel(plain, placement));
    QCOMPARE(history.sizeHint(), plain.sizeHint());

    // A font set later still counts for the size hints, where the style sheet leaves the font alone.
    if (pointSize == 0)
        return;
    for (QLabel* label : {static_cast<QLabel*>(&history), &plain}) {
        QFont font = label->font();
        font.setPointSize(30);
        label->setFont(font);
    }
    QCOMPARE(history.sizeHint(), plain.sizeHint());
}

void TestDrawWidgets::historyRowShowsPeriodNumbersAndTint_data()
{
    const QString even = QStringLiteral("QFrame{background:rgba(251, 251, 251,90);border-radius:0px;}");
    const QString odd = QStringLiteral("QFrame{background:rgba(255, 247, 234,190);border-radius:0px;}");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("frameStyle");
    QTest::newRow("newest row") << "20190101023_12345" << 0 << "023"
                                << "12345" << even;
    QTest::newRow("second row") << "20190101023_12345" << 1 << "023"
                                << "12345" << odd;
    QTest::newRow("third row") << "20190101023_12345" << 2 << "023"
                               << "12345" << even;
    QTest::newRow("two numbers") << "20190101023_12" << 0 << "023" << QString() << even;
    QTest::newRow("three numbers") << "20190101023_123" << 0 << "023"
                                   << "123" << even;
    QTest::newRow("short period") << "12_345" << 3 << "12"
                                  << "345" << odd;
    const QString designLook = QStringLiteral("background-color: rgb(170, 85, 255);");
    QTest::newRow("no separator") << "20190101023" << 1 << QString() << QString() << designLook;
    QTest::newRow("two separators") << "20190101023_12345_9" << 0 << QString() << QString() << designLook;
}

void TestDrawWidgets::historyRowShowsPeriodNumbersAndTint()
{
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(QString, period);
    QFETCH(QString, numbers);
    QFETCH(QString, frameStyle);

    // The history refills its rows in place: a row that showed a longer record or a record without
    // numbers before must end up exactly as a fresh one.
    widget_history_OpenCode fresh(record, quint8(index));
    widget_history_OpenCode afterLonger(QStringLiteral("20190101022_9876543210"), quint8(index));
    widget_history_OpenCode afterBroken(QStringLiteral("broken"), quint8(index));
    afterLonger.setRecord(record);
    afterBroken.setRecord(record);

    for (const widget_history_OpenCode* row : {&fresh, &afterLonger, &afterBroken}) {
        QCOMPARE(row->findChild<QLabel*>("label")->text(), period);
        QCOMPARE(rowNumbers(*row), numbers);
        QCOMPARE(row->findChild<QFrame*>("frame")->styleSheet(), frameStyle);
    }
}

QTEST_MAIN(TestDrawWidgets)
#include "test_drawwidgets.moc"
