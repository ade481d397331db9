// Sealing secrets for the current user with the key kept in the user's private data folder.
#include "platform/dataprotection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Damage = std::function<QByteArray(QByteArray)>;
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(QFileDevice::Permissions)

namespace {

const QFileDevice::Permissions ownerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
const QFileDevice::Permissions ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

QByteArray sealed(const QByteArray& plain)
{
    bool ok = false;
    const QByteArray box = DataProtection::seal(plain, &ok);
    return ok ? box : QByteArray();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void seal_usesAFreshNonceEachTime();
    void unseal_damagedValue_failsCleanly_data();
    void unseal_damagedValue_failsCleanly();
    void unseal_valueOfAnotherKey_fails();
    void unseal_withoutKey_failsAndMakesNoKey();

    void firstSeal_makesPrivateFolderAndKeyFile();
    void existingFolderOpenToOthers_isClosed();
    void keyFileOpenToOthers_isRefusedAndLeftAlone_data();
    void keyFileOpenToOthers_isRefusedAndLeftAlone();
    void keyFileOfWrongSize_isRefusedAndLeftAlone();
    void keyFileThatIsALink_isRefused();

private:
    QString m_keyFile;
};

void TestDataProtection::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_keyFile = DataProtection::keyFilePath();
    if (m_keyFile.isEmpty())
        QSKIP("the system keeps the key");
}

void TestDataProtection::init()
{
    QVERIFY(QDir(QFileInfo(m_keyFile).path()).removeRecursively());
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

void TestDataProtection::seal_usesAFreshNonceEachTime()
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
    // Layout: one version byte, a 24-byte nonce, a 16-byte tag, then the sealed bytes.
    QTest::newRow("other version") << Damage([](QByteArray b) { return flipped(b, 0); });
    QTest::newRow("nonce changed") << Damage([](QByteArray b) { return flipped(b, 5); });
    QTest::newRow("tag changed") << Damage([](QByteArray b) { return flipped(b, 30); });
    QTest::newRow("sealed bytes changed") << Damage([](QByteArray b) { return flipped(b, b.size() - 1); });
    QTest::newRow("last byte cut") << Damage([](QByteArray b) { return b.left(b.size() - 1); });
    QTest::newRow("bytes added") << Damage([](QByteArray b) { return b.append('x'); });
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

void TestDataProtection::unseal_valueOfAnotherKey_fails()
{
    const QByteArray foreign = sealed("secret password");
    QVERIFY(QFile::remove(m_keyFile));
    QVERIFY(!sealed("makes a new key").isEmpty());
    bool ok = true;
    QCOMPARE(DataProtection::unseal(foreign, &ok), QByteArray());
    QVERIFY(!ok);
}

void TestDataProtection::unseal_withoutKey_failsAndMakesNoKey()
{
    QByteArray box(1 + 24 + 16 + 4, '\0');
    box[0] = 1;
    bool ok = true;
    QCOMPARE(DataProtection::unseal(box, &ok), QByteArray());
    QVERIFY(!ok);
    QVERIFY(!QFile::exists(m_keyFile));
}

void TestDataProtection::firstSeal_makesPrivateFolderAndKeyFile()
{
    QVERIFY(!sealed("secret").isEmpty());
    QCOMPARE(QFileInfo(m_keyFile).size(), 32);
    QCOMPARE(QFile::permissions(m_keyFile), ownerOnlyFile);
    QCOMPARE(QFile::permissions(QFileInfo(m_keyFile).path()), ownerOnlyFolder);
    // The key is not written anywhere else, not even as a leftover temporary file.
    QCOMPARE(
        QDir(QFileInfo(m_keyFile).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QFileInfo(m_keyFile).fileName()});
}

void TestDataProtection::existingFolderOpenToOthers_isClosed()
{
    const QString folder = QFileInfo(m_keyFile).path();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, ownerOnlyFolder | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QVERIFY(!sealed("secret").isEmpty());
    QCOMPARE(QFile::permissions(folder), ownerOnlyFolder);
}

void TestDataProtection::keyFileOpenToOthers_isRefusedAndLeftAlone_data()
{
    QTest::addColumn<QFileDevice::Permissions>("extra");
    QTest::newRow("readable by others (0644)")
        << QFileDevice::Permissions(QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QTest::newRow("readable by group (0640)") << QFileDevice::Permissions(QFileDevice::ReadGroup);
    QTest::newRow("writable by group (0620)") << QFileDevice::Permissions(QFileDevice::WriteGroup);
    QTest::newRow("writable by others (0602)") << QFileDevice::Permissions(QFileDevice::WriteOther);
}

void TestDataProtection::keyFileOpenToOthers_isRefusedAndLeftAlone()
{
    QFETCH(QFileDevice::Permissions, extra);
    const QByteArray box = sealed("secret");
    QVERIFY(!box.isEmpty());
    const QByteArray key = fileBytes(m_keyFile);
    QVERIFY(QFile::setPermissions(m_keyFile, ownerOnlyFile | extra));

    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
    ok = true;
    QCOMPARE(DataProtection::unseal(box, &ok), QByteArray());
    QVERIFY(!ok);
    QCOMPARE(QFile::permissions(m_keyFile), ownerOnlyFile | extra);
    QCOMPARE(fileBytes(m_keyFile), key);
}

void TestDataProtection::keyFileOfWrongSize_isRefusedAndLeftAlone()
{
    QVERIFY(!sealed("secret").isEmpty());
    QFile file(m_keyFile);
    QVERIFY(file.resize(16));
    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
    QCOMPARE(QFileInfo(m_keyFile).size(), 16);
}

void TestDataProtection::keyFileThatIsALink_isRefused()
{
    // A private-looking key planted elsewhere and linked into place is not used.
    QVERIFY(!sealed("secret").isEmpty());
    QTemporaryDir elsewhere;
    const QString planted = elsewhere.filePath(QStringLiteral("planted.key"));
    QVERIFY(QFile::rename(m_keyFile, planted));
    QVERIFY(QFile::link(planted, m_keyFile));
    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
}

QTEST_MAIN(TestDataProtection)
#include "test_dataprotection.moc"
