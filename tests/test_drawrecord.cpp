#include "network/drawrecord.h"

#include <QtTest>

// The one reading of a draw's text "period_numbers" that every display and the hub share.
class TestDrawRecord : public QObject
{
    Q_OBJECT

private slots:
    void parse_takesExactlyOneSeparator_data();
    void parse_takesExactlyOneSeparator();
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

QTEST_MAIN(TestDrawRecord)
#include "test_drawrecord.moc"
