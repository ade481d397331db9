#include "sending/targetentries.h"
#include "testsupport.h"

#include <QtTest>

Q_DECLARE_METATYPE(TargetEntry)

// The mass-texting library's list of group-chat windows as the send dialog reads it, and the ids a
// send takes from it.
class TestTargetEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void read_data();
    void read();
    void ids_leaveOutEntriesWithoutAnId();
};

namespace {

// Each entry as one line, so that a failed comparison shows both lists and an empty id stands
// apart from none.
QStringList shown(const QList<TargetEntry>& entries)
{
    QStringList lines;
    for (const TargetEntry& entry : entries)
        lines.append(entry.id ? QStringLiteral("\"%1\" id \"%2\"").arg(entry.title, *entry.id)
                              : QStringLiteral("\"%1\" without id").arg(entry.title));
    return lines;
}

// The entries the library's answer lists, each read into its title and id.
QList<TargetEntry> readAll(const QByteArray& answer)
{
    QList<TargetEntry> entries;
    for (const QString& entry : TargetEntries::listed(answer.isNull() ? nullptr : answer.constData()))
        entries.append(TargetEntries::read(entry));
    return entries;
}

} // namespace

void TestTargetEntries::initTestCase()
{
    // The library answers in the encoding of the users' systems, those of a Chinese Windows.
    QVERIFY(TestSupport::useChineseWindowsEncoding());
}

void TestTargetEntries::read_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<TargetEntry>>("entries");

    QTest::newRow("null pointer") << QByteArray() << QList<TargetEntry>();
    QTest::newRow("empty") << QByteArray("") << QList<TargetEntry>();
    QTest::newRow("one character") << QByteArray("x") << QList<TargetEntry>();
    QTest::newRow("one comma") << QByteArray(",") << QList<TargetEntry>();
    QTest::newRow("one Chinese character, two bytes")
        << QStringLiteral("群").toLocal8Bit() << QList<TargetEntry>();
    QTest::newRow("two characters") << QByteArray("ab") << QList<TargetEntry>{{"ab", std::nullopt}};
    QTest::newRow("one entry with an id") << QByteArray("fans|11") << QList<TargetEntry>{{"fans", "11"}};
    QTest::newRow("one entry without an id")
        << QByteArray("lonely") << QList<TargetEntry>{{"lonely", std::nullopt}};
    QTest::newRow("empty id") << QByteArray("fans|") << QList<TargetEntry>{{"fans", ""}};
    QTest::newRow("empty title") << QByteArray("|11") << QList<TargetEntry>{{"", "11"}};
    QTest::newRow("several entries") << QByteArray("one|1,lonely,three|3")
                                     << QList<TargetEntry>{
                                            {"one", "1"}, {"lonely", std::nullopt}, {"three", "3"}};
    QTest::newRow("extra parts after the id")
        << QByteArray("fans|11|22|x") << QList<TargetEntry>{{"fans", "11"}};
    QTest::newRow("second | right after the first")
        << QByteArray("fans||11") << QList<TargetEntry>{{"fans", ""}};
    QTest::newRow("Chinese titles") << QStringLiteral("彩票交流群|11,重庆时时彩|22").toLocal8Bit()
                                    << QList<TargetEntry>{{QStringLiteral("彩票交流群"), "11"},
                                                          {QStringLiteral("重庆时时彩"), "22"}};
    // 東 is 0x96 0x7C in GBK.
    QTest::newRow("a character whose second byte is |")
        << QStringLiteral("東方群|5").toLocal8Bit() << QList<TargetEntry>{{QStringLiteral("東方群"), "5"}};
    QTest::newRow("empty entries between commas")
        << QByteArray("one|1,,,two|2")
        << QList<TargetEntry>{{"one", "1"}, {"", std::nullopt}, {"", std::nullopt}, {"two", "2"}};
    QTest::newRow("only commas") << QByteArray(",,")
                                 << QList<TargetEntry>{
                                        {"", std::nullopt}, {"", std::nullopt}, {"", std::nullopt}};
    QTest::newRow("trailing comma") << QByteArray("one|1,two|2,")
                                    << QList<TargetEntry>{{"one", "1"}, {"two", "2"}, {"", std::nullopt}};
}

void TestTargetEntries::read()
{
    QFETCH(QByteArray, answer);
    QFETCH(QList<TargetEntry>, entries);

    QCOMPARE(shown(readAll(answer)), shown(entries));
}

void TestTargetEntries::ids_leaveOutEntriesWithoutAnId()
{
    const QStringList entries{"one|1", "lonely", "fans|", "three|3|x"};

    QCOMPARE(TargetEntries::ids(entries), (QStringList{"1", "", "3"}));
    QCOMPARE(TargetEntries::ids({}), QStringList());
}

QTEST_GUILESS_MAIN(TestTargetEntries)
#include "test_targetentries.moc"
