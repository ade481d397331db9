// Sealing secrets for the current user: through the Data Protection API on Windows, elsewhere with
// the key kept in the user's private data folder (its cases are in test_sealingkey).
#include "platform/dataprotection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using Damage = std::function<QByteArray(QByteArray)>;
Q_DECLARE_METATYPE(Damage)

namespace {

QByteArray sealed(const QByteArray& plain)
{
    bool ok = false;
    const QByteArray box = DataProtection::seal(plain, &ok);
    return ok ? box : QByteArray();
}

QByteArray flipped(QByteArray bytes, int index)
{
    bytes[index] = char(bytes.at(index) ^ 0x01);
    return bytes;
}

} // namespace

class TestDataProtection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sealThenUnseal_givesThePlainBytes_data();
    void sealThenUnseal_givesThePlainBytes();
    void seal_givesADifferentValueEachTime();
    void unseal_damagedValue_failsCleanly_data();
    void unseal_damagedValue_failsCleanly();
};

void TestDataProtection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestDataProtection::init()
{
    const QString keyFile = DataProtection::keyFilePath();
    if (!keyFile.isEmpty())
        QVERIFY(QDir(QFileInfo(keyFile).path()).removeRecursively());
}

void TestDataProtection::sealThenUnseal_givesThePlainBytes_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("secret password");
    QTest::newRow("zero bytes inside") << QByteArray("a\0b\0", 4);
    QTest::newRow("local 8-bit Chinese") << QByteArray("\xc3\xdc\xc2\xeb");
    QTest::newRow("long") << QByteArray(5000, 'x');
}

void TestDataProtection::sealThenUnseal_givesThePlainBytes()
{
    QFETCH(QByteArray, plain);
    bool ok = false;
    const QByteArray box = DataProtection::seal(plain, &ok);
    QVERIFY(ok);
    if (!plain.isEmpty())
        QVERIFY(!box.contains(plain));
    ok = false;
    QCOMPARE(DataProtection::unseal(box, &ok), plain);
    QVERIFY(ok);
}

void TestDataProtection::seal_givesADifferentValueEachTime()
{
    const QByteArray first = sealed("same"), second = sealed("same");
    QVERIFY(!first.isEmpty());
    QVERIFY(first != second);
    bool ok = false;
    QCOMPARE(DataProtection::unseal(second, &ok), QByteArray("same"));
    QVERIFY(ok);
}

void TestDataProtection::unseal_damagedValue_failsCleanly_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::newRow("first byte changed") << Damage([](QByteArray b) { return flipped(b, 0); });
    QTest::newRow("byte 5 changed") << Damage([](QByteArray b) { return flipped(b, 5); });
    QTest::newRow("last byte changed") << Damage([](QByteArray b) { return flipped(b, b.size() - 1); });
    QTest::newRow("last byte cut") << Damage([](QByteArray b) { return b.left(b.size() - 1); });
#ifndef Q_OS_WIN
    // The form sealed with the user's own key: one version byte, a 24-byte nonce, a 16-byte tag,
    // then the sealed bytes. (The Data Protection API's blob holds the names of its keys at these
    // places, and its length is its own business.)
    QTest::newRow("tag changed") << Damage([](QByteArray b) { return flipped(b, 30); });
    QTest::newRow("bytes added") << Damage([](QByteArray b) { return b.append('x'); });
#endif
    QTest::newRow("header only") << Damage([](QByteArray b) { return b.left(25); });
    QTest::newRow("empty") << Damage([](QByteArray) { return QByteArray(); });
    QTest::newRow("plain text") << Damage([](QByteArray) { return QByteArray("secret password"); });
}

void TestDataProtection::unseal_damagedValue_failsCleanly()
{
    QFETCH(Damage, damage);
    const QByteArray box = sealed("secret password");
    QVERIFY(!box.isEmpty());
    bool ok = true;
    QCOMPARE(DataProtection::unseal(damage(box), &ok), QByteArray());
    QVERIFY(!ok);
}

QTEST_MAIN(TestDataProtection)
#include "test_dataprotection.moc"
