/*
 * Runs the functions of DrawRecord over tables of texts and compares what comes back with the
 * expected values. Qt Test finds the private slots by name, calls a slot ending in _data first and
 * then its partner once per row, so the two names must change together. Rows share no state, and a
 * new case needs only a new row with its values in the order of the columns.
 */
#include "lottery/drawrecord.h"

#include <QtTest>

// The readings of a draw's text "period_numbers": the strict one of the hub and the displays, and the
// lenient one of the history rows.
class TestDrawRecord : public QObject
{
    Q_OBJECT

private slots:
    void readings_data();
    void readings();
    void skipsDraws_data();
    void skipsDraws();
};

void TestDrawRecord::readings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<bool>("readLeniently");
    // The period and numbers expected of whichever reading accepts the text. Where only the
    // lenient one does, they are what it alone must return.
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("period and five numbers") << "20190101023_12345" << true << true << "20190101023"
                                             << "12345";
    // A null QString compares equal to an empty one, so these rows accept either for an empty
    // part.
    QTest::newRow("empty numbers") << "20190101023_" << true << true << "20190101023" << QString();
    QTest::newRow("empty period") << "_12345" << true << true << QString() << "12345";
    QTest::newRow("no separator") << "20190101023" << false << false << QString() << QString();
    QTest::newRow("empty text") << QString() << false << false << QString() << QString();
    QTest::newRow("two separators") << "a_b_c" << false << true << "a"
                                    << "b";
    QTest::newRow("parts after the numbers") << "20190101023_12345_9" << false << true << "20190101023"
                                             << "12345";
    // The lenient numbers end at the second "_": "12" is kept, and "345" is dropped rather than
    // joined to it.
    QTest::newRow("second separator among the numbers")
        << "20261216120_12_345" << false << true << "20261216120"
        << "12";
    QTest::newRow("second separator right after the first")
        << "20190101023__12345" << false << true << "20190101023" << QString();
}

// The strict reading takes a text with exactly one "_"; the lenient one any text with a "_", up to a
// second one. Where both read a record, it is the same.
void TestDrawRecord::readings()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QFETCH(bool, readLeniently);
    QFETCH(QString, period);
    QFETCH(QString, numbers);

    const std::optional<DrawRecord> record = DrawRecord::parse(text);
    QCOMPARE(record.has_value(), wellFormed);
    if (record) {
        QCOMPARE(record->period, period);
        QCOMPARE(record->numbers, numbers);
        // Only the strict reading must give its text back unchanged. The lenient one loses what
        // follows a second "_": "a_b_c" is read as "a" and "b".
        QCOMPARE(record->text(), text);
    }

    const std::optional<DrawRecord> lenient = DrawRecord::readLeniently(text);
    QCOMPARE(lenient.has_value(), readLeniently);
    if (lenient) {
        QCOMPARE(lenient->period, period);
        QCOMPARE(lenient->numbers, numbers);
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
    // The number falls from 120 to 1, yet nothing is missed: number 1 of the following day
    // directly follows the previous day's draw.
    QTest::newRow("next day's first after the day's last") << "20190102001"
                                                           << "20190101120" << false;
    // The days are counted by the calendar: 20190131 and 20190201 are one day apart, though 70
    // apart as plain numbers.
    QTest::newRow("next day's first across a month") << "20190201001"
                                                     << "20190131120" << false;
    QTest::newRow("next day's second") << "20190102002"
                                       << "20190101120" << true;
    // The number 001 alone does not clear a draw, since all of 2 January lies between the two.
    QTest::newRow("a day missed") << "20190103001"
                                  << "20190101120" << true;
    QTest::newRow("an older day") << "20181231120"
                                  << "20190101001" << false;
    // Everything after the eight digits of the date is the number, so 1000 follows 999 although it
    // is a digit longer.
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
    // The newer period comes first; swapped, a real gap would look like an older draw and give
    // false.
    QCOMPARE(DrawRecord::skipsDraws(period, previous), skips);
}

QTEST_MAIN(TestDrawRecord)
#include "test_drawrecord.moc"
