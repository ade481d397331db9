#include "lottery/drawrecord.h"

#include <QtTest>

// The one reading of a draw's text "period_numbers" that every display and the hub share.
class TestDrawRecord : public QObject
{
    Q_OBJECT

private slots:
    void parse_takesExactlyOneSeparator_data();
    void parse_takesExactlyOneSeparator();
    void skipsDraws_data();
    void skipsDraws();
};

void TestDrawRecord::parse_takesExactlyOneSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("period and five numbers") << "20190101023_12345" << true << "20190101023"
                                             << "12345";
    QTest::newRow("empty numbers") << "20190101023_" << true << "20190101023" << QString();
    QTest::newRow("empty period") << "_12345" << true << QString() << "12345";
    QTest::newRow("no separator") << "20190101023" << false << QString() << QString();
    QTest::newRow("empty text") << QString() << false << QString() << QString();
    QTest::newRow("two separators") << "a_b_c" << false << QString() << QString();
}

void TestDrawRecord::parse_takesExactlyOneSeparator()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QFETCH(QString, period);
    QFETCH(QString, numbers);

    const std::optional<DrawRecord> record = DrawRecord::parse(text);

    QCOMPARE(record.has_value(), wellFormed);
    if (record) {
        QCOMPARE(record->period, period);
        QCOMPARE(record->numbers, numbers);
        QCOMPARE(record->text(), text);
    }
}

void TestDrawRecord::skipsDraws_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("skips");
    QTest::newRow("next number") << "20190101024"
                                 << "20190101023" << false;
    QTest::newRow("one draw missed") << "20190101025"
                                     << "20190101023" << true;
    QTest::newRow("the same draw") << "20190101023"
                                   << "20190101023" << false;
    QTest::newRow("an older draw") << "20190101022"
                                   << "20190101023" << false;
    QTest::newRow("next day's first after the day's last") << "20190102001"
                                                           << "20190101120" << false;
    QTest::newRow("next day's first across a month") << "20190201001"
                                                     << "20190131120" << false;
    QTest::newRow("next day's second") << "20190102002"
                                       << "20190101120" << true;
    QTest::newRow("a day missed") << "20190103001"
                                  << "20190101120" << true;
    QTest::newRow("an older day") << "20181231120"
                                  << "20190101001" << false;
    QTest::newRow("next number past 999") << "201901011000"
                                          << "20190101999" << false;
    QTest::newRow("no date tells nothing") << "abc"
                                           << "20190101023" << false;
    QTest::newRow("no number tells nothing") << "20190101"
                                             << "20190101023" << false;
    QTest::newRow("letters in the number tell nothing") << "20190101x25"
                                                        << "20190101023" << false;
    QTest::newRow("an impossible date tells nothing") << "20191301025"
                                                      << "20190101023" << false;
}

void TestDrawRecord::skipsDraws()
{
    QFETCH(QString, period);
    QFETCH(QString, previous);
    QFETCH(bool, skips);
    QCOMPARE(DrawRecord::skipsDraws(period, previous), skips);
}

QTEST_MAIN(TestDrawRecord)
#include "test_drawrecord.moc"
