// The key that sealing keeps in the user's private data folder where the system keeps none (not on
// Windows, where the Data Protection API keeps it).
#include "platform/dataprotection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Lets the permission flags be used as a test data column and fetched with QFETCH.
Q_DECLARE_METATYPE(QFileDevice::Permissions)

namespace {

// Mode 0600. Qt has separate flags for the file's owner and for the current user, and the tests
// compare complete sets, so both are listed.
const QFileDevice::Permissions ownerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
// Mode 0700: a folder needs the execute right to be entered.
const QFileDevice::Permissions ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

// Turns a failed seal into an empty array, so callers can check the result with isEmpty() alone.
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

} // namespace

// The tests share nothing but the key file's path. Each starts without a key, since init() removes
// the folder, and makes one by sealing if it needs it.
class TestSealingKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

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

void TestSealingKey::initTestCase()
{
    // Must come before the path is asked for: QStandardPaths gives its test locations only from
    // here on, and init() deletes the folder that holds the key.
    QStandardPaths::setTestModeEnabled(true);
    m_keyFile = DataProtection::keyFilePath();
    // An empty path means there is no key file to test. Skipping in initTestCase skips every test
    // of the class.
    if (m_keyFile.isEmpty())
        QSKIP("the system keeps the key");
}

void TestSealingKey::init()
{
    // This also succeeds when the folder doesn't exist, as before the first test.
    QVERIFY(QDir(QFileInfo(m_keyFile).path()).removeRecursively());
}

void TestSealingKey::unseal_valueOfAnotherKey_fails()
{
    const QByteArray foreign = sealed("secret password");
    // With the file gone, the next seal has to make a new key, so the first box belongs to a key
    // that no longer exists.
    QVERIFY(QFile::remove(m_keyFile));
    QVERIFY(!sealed("makes a new key").isEmpty());
    // Starts as true so that the check below proves unseal cleared it.
    bool ok = true;
    QCOMPARE(DataProtection::unseal(foreign, &ok), QByteArray());
    QVERIFY(!ok);
}

void TestSealingKey::unseal_withoutKey_failsAndMakesNoKey()
{
    // A box of 45 bytes whose first byte is 1, built by hand because sealing a real one would
    // create the key that must be absent here.
    QByteArray box(1 + 24 + 16 + 4, '\0');
    box[0] = 1;
    bool ok = true;
    QCOMPARE(DataProtection::unseal(box, &ok), QByteArray());
    QVERIFY(!ok);
    // Only sealing may create a key; one made while unsealing could not open an existing box
    // anyway.
    QVERIFY(!QFile::exists(m_keyFile));
}

void TestSealingKey::firstSeal_makesPrivateFolderAndKeyFile()
{
    // init() has removed the folder, so this one call has to create both the folder and the key
    // file.
    QVERIFY(!sealed("secret").isEmpty());
    QCOMPARE(QFileInfo(m_keyFile).size(), 32);
    QCOMPARE(QFile::permissions(m_keyFile), ownerOnlyFile);
    QCOMPARE(QFile::permissions(QFileInfo(m_keyFile).path()), ownerOnlyFolder);
    // The key is not written anywhere else, not even as a leftover temporary file.
    QCOMPARE(
        QDir(QFileInfo(m_keyFile).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QFileInfo(m_keyFile).fileName()});
}

void TestSealingKey::existingFolderOpenToOthers_isClosed()
{
    const QString folder = QFileInfo(m_keyFile).path();
    QVERIFY(QDir().mkpath(folder));
    // The folder starts out as 0755, and sealing must narrow it to 0700. Unlike a key file open to
    // others, an open folder is corrected and not refused.
    QVERIFY(QFile::setPermissions(folder, ownerOnlyFolder | QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QVERIFY(!sealed("secret").isEmpty());
    QCOMPARE(QFile::permissions(folder), ownerOnlyFolder);
}

void TestSealingKey::keyFileOpenToOthers_isRefusedAndLeftAlone_data()
{
    // Each row holds the rights added to 0600; ReadGroup and ReadOther together make 0644.
    QTest::addColumn<QFileDevice::Permissions>("extra");
    QTest::newRow("readable by others (0644)")
        << QFileDevice::Permissions(QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QTest::newRow("readable by group (0640)") << QFileDevice::Permissions(QFileDevice::ReadGroup);
    QTest::newRow("writable by group (0620)") << QFileDevice::Permissions(QFileDevice::WriteGroup);
    QTest::newRow("writable by others (0602)") << QFileDevice::Permissions(QFileDevice::WriteOther);
}

void TestSealingKey::keyFileOpenToOthers_isRefusedAndLeftAlone()
{
    QFETCH(QFileDevice::Permissions, extra);
    // Sealed while the key file is still private, so the later failure to unseal comes from the
    // changed rights and not from a bad box.
    const QByteArray box = sealed("secret");
    QVERIFY(!box.isEmpty());
    const QByteArray key = fileBytes(m_keyFile);
    QVERIFY(QFile::setPermissions(m_keyFile, ownerOnlyFile | extra));

    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
    // Set again because the failed seal has just cleared it.
    ok = true;
    QCOMPARE(DataProtection::unseal(box, &ok), QByteArray());
    QVERIFY(!ok);
    // Refusing must neither repair the rights nor replace the key: a new key would make boxes
    // sealed with the old one unreadable.
    QCOMPARE(QFile::permissions(m_keyFile), ownerOnlyFile | extra);
    QCOMPARE(fileBytes(m_keyFile), key);
}

void TestSealingKey::keyFileOfWrongSize_isRefusedAndLeftAlone()
{
    QVERIFY(!sealed("secret").isEmpty());
    QFile file(m_keyFile);
    // Cuts the 32-byte key to its first half. The size check at the end shows that it was not
    // filled up or replaced.
    QVERIFY(file.resize(16));
    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
    QCOMPARE(QFileInfo(m_keyFile).size(), 16);
}

void TestSealingKey::keyFileThatIsALink_isRefused()
{
    // A private-looking key planted elsewhere and linked into place is not used.
    QVERIFY(!sealed("secret").isEmpty());
    QTemporaryDir elsewhere;
    const QString planted = elsewhere.filePath(QStringLiteral("planted.key"));
    // The planted file is the genuine key made above, with its right size and contents, so the
    // refusal comes from the link in its place.
    QVERIFY(QFile::rename(m_keyFile, planted));
    QVERIFY(QFile::link(planted, m_keyFile));
    bool ok = true;
    QCOMPARE(DataProtection::seal("secret", &ok), QByteArray());
    QVERIFY(!ok);
}

QTEST_MAIN(TestSealingKey)
#include "test_sealingkey.moc"
