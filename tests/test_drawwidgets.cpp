#include "gui/styles.h"
#include "widgets/historytextlabel.h"
#include "widgets/widget_history_opencode.h"
#include "widgets/widget_opennumber.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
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

const QString periodStyle =
    QStringLiteral("color: rgb(163,10,10);\nbackground-color: rgba(255, 255, 255, 0);");

// The texts of a history row's number labels in layout order.
QString rowNumbers(const widget_history_OpenCode& row)
{
    QString numbers;
    auto* layout = row.findChild<QHBoxLayout*>("horizontalLayout_2");
    for (int i = 0; i < layout->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
        if (!label || label->alignment() != Qt::AlignCenter) {
            return QStringLiteral("<broken row>");
        }
        numbers += label->text();
    }
    return numbers;
}

// A history row as its form describes it, each widget wearing its own literal style sheet: the frame
// its tint (or the form's design colour for a record without "_"), the labels theirs.
QWidget* literalRow(const QString& record, int index)
{
    auto* row = new QWidget;
    row->setMinimumHeight(36);
    row->setMaximumHeight(60);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    rowLayout->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(10);
    frameLayout->setContentsMargins(2, 10, 2, 10);
    auto* period = new QLabel;
    period->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    period->setMaximumWidth(46);
    QFont font = period->font();
    font.setPointSize(12);
    period->setFont(font);
    period->setStyleSheet(periodStyle);
    period->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(period);
    auto* numbersLayout = new QHBoxLayout;
    numbersLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    numbersLayout->setSpacing(0);
    frameLayout->addLayout(numbersLayout);
    const QStringList parts = record.split(QLatin1Char('_'));
    if (parts.size() < 2) {
        frame->setStyleSheet(QStringLiteral("background-color: rgb(170, 85, 255);"));
        return row;
    }
    const QString tint =
        index % 2 ? QStringLiteral("rgba(255, 247, 234,190)") : QStringLiteral("rgba(251, 251, 251,90)");
    frame->setStyleSheet(QStringLiteral("QFrame{background:%1;border-radius:0px;}").arg(tint));
    period->setText(parts.at(0).right(3));
    if (parts.at(1).size() <= 2)
        return row;
    for (const QChar number : parts.at(1)) {
        auto* label = new QLabel(QString(number));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(numberStyle);
        numbersLayout->addWidget(label);
    }
    return row;
}

// What a row shows inside the history as the main window holds it: on the rounded white panel, in
// the white scroll area, on the list that holds the rows. The list wears the rows' style sheet when
// listSheet is set. With hoveredNumber set, the number label of that index is under the mouse.
QImage shownInHistory(QWidget* row, bool listSheet, int hoveredNumber)
{
    QWidget panel;
    panel.setStyleSheet(Styles::Main::panel);
    panel.setFixedSize(240, 60);
    auto* panelLayout = new QVBoxLayout(&panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QWidget;
    area->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    panelLayout->addWidget(area);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QWidget;
    if (listSheet)
        list->setStyleSheet(Styles::Draws::historyRows);
    areaLayout->addWidget(list);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(row);
    panel.show();
    [&] { QVERIFY(QTest::qWaitForWindowExposed(&panel)); }();
    if (hoveredNumber >= 0) {
        auto* layout = row->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_2"));
        QWidget* hovered = layout->itemAt(hoveredNumber)->widget();
        hovered->setAttribute(Qt::WA_UnderMouse, true);
        hovered->update();
    }
    return panel.grab().toImage();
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
    void historyRowLooksAsItsLiteralStyleSheetsDraw_data();
    void historyRowLooksAsItsLiteralStyleSheetsDraw();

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
    const QString even = QStringLiteral("even");
    const QString odd = QStringLiteral("odd");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("tint");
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
    // One record of a hostile reply must not make thousands of labels: the row shows what the strip
    // shows.
    QTest::newRow("more numbers than balls") << "20190101023_123456789012" << 0 << "023"
                                             << "1234567890" << even;
    QTest::newRow("a hundred thousand numbers")
        << QStringLiteral("20190101023_") + QString(100000, QLatin1Char('7')) << 1 << "023"
        << QString(10, QLatin1Char('7')) << odd;
    const QString designLook = QStringLiteral("design");
    QTest::newRow("no separator") << "20190101023" << 1 << QString() << QString() << designLook;
    QTest::newRow("parts after the numbers") << "20190101023_12345_9" << 0 << "023"
                                             << "12345" << even;
    QTest::newRow("second separator among the numbers")
        << "20261216120_12_345" << 1 << "120" << QString() << odd;
}

void TestDrawWidgets::historyRowShowsPeriodNumbersAndTint()
{
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(QString, period);
    QFETCH(QString, numbers);
    QFETCH(QString, tint);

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
        QCOMPARE(row->findChild<QFrame*>("frame")->property("tint").toString(), tint);
    }
}

void TestDrawWidgets::historyRowLooksAsItsLiteralStyleSheetsDraw_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("hoveredNumber");
    QTest::newRow("newest row") << "20190101023_12345" << 0 << -1;
    QTest::newRow("second row") << "20190101023_12345" << 1 << -1;
    QTest::newRow("hovered number") << "20190101023_12345" << 0 << 2;
    QTest::newRow("hovered number, second row") << "20190101023_90817" << 1 << 4;
    QTest::newRow("two numbers") << "20190101023_12" << 1 << -1;
    QTest::newRow("no separator") << "20190101023" << 0 << -1;
    QTest::newRow("parts after the numbers") << "20190101023_12345_9" << 1 << -1;
}

// The rows take their looks from one style sheet on the list instead of one sheet per widget: a row
// must look exactly as one whose widgets wear the literal sheets, also with a number under the mouse.
void TestDrawWidgets::historyRowLooksAsItsLiteralStyleSheetsDraw()
{
    QFETCH(QString, record);
    QFETCH(int, index);
    QFETCH(int, hoveredNumber);
    const QImage shown =
        shownInHistory(new widget_history_OpenCode(record, quint8(index)), true, hoveredNumber);
    const QImage literal = shownInHistory(literalRow(record, index), false, hoveredNumber);
    QCOMPARE(shown, literal);
    if (hoveredNumber >= 0)
        QVERIFY(shown != shownInHistory(literalRow(record, index), false, -1));
}

QTEST_MAIN(TestDrawWidgets)
#include "test_drawwidgets.moc"
