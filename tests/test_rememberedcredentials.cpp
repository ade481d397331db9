// The login remembered in group "LoginWidget" of fzconfig.ini.
#include "platform/dataprotection.h"
#include "testsupport.h"
#include "workingfolder/rememberedcredentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

// The keys as QSettings escapes them in the file.
const QByteArray autoLoginLine = "%24%40%26%5E%5E%25%23%5E%23=";
const QByteArray accountLine = "%26%23%40%26%5E%5E%23=";
const QByteArray passwordLine = "%5E%5E%26%24%26%5E%5E%5E%24%23=";
// The same key as in passwordLine, in the unescaped form that QSettings takes, with its group in
// front.
const QString passwordKey = QStringLiteral("LoginWidget/^^&$&^^^$#");

// The relative name puts the file in the current directory, which init sets up anew for each test.
// A failed QVERIFY here leaves only this helper; the test is marked as failed but its next lines
// still run.
void writeFile(const QByteArray& content)
{
    QFile file(QStringLiteral("fzconfig.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray fileContent()
{
    QFile file(QStringLiteral("fzconfig.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of the file's line that starts with keyLine (lines end in "\r\n" on Windows).
QByteArray entry(const QByteArray& content, const QByteArray& keyLine)
{
    // The first matching line wins. Trimming removes the carriage return left by splitting at line
    // feeds, and a missing key gives an empty result.
    for (const QByteArray& line : content.split('\n')) {
        if (line.startsWith(keyLine))
            return line.mid(keyLine.size()).trimmed();
    }
    return {};
}

// A failure to seal comes back as an empty array, which the caller has to check for.
QByteArray sealed(const QByteArray& plain)
{
    bool ok = false;
    const QByteArray box = DataProtection::seal(plain, &ok);
    return ok ? box : QByteArray();
}

RememberedCredentials credentials(bool autoLogin, const QString& account, const QString& password)
{
    RememberedCredentials c;
    c.autoLogin = autoLogin;
    c.account = account;
    c.password = password;
    return c;
}

} // namespace

class TestRememberedCredentials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveThenLoad_givesTheSameLogin_data();
    void saveThenLoad_givesTheSameLogin();
    void save_writesByteArraysAndNoClearPassword();
    void load_plainBase64File_data();
    void load_plainBase64File();
    void load_missingFileOrGroup_isEmpty();
    void load_passwordThatDoesNotUnseal_isForgotten_data();
    void load_passwordThatDoesNotUnseal_isForgotten();
    void save_rewritesPlainPasswordSealed();
    void save_whenSealingIsImpossible_writesNoPasswordAndNoAutoLogin();

private:
    std::unique_ptr<TestSupport::WorkingDirectory> m_workingDirectory;
};

void TestRememberedCredentials::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The cases are those of a Chinese Windows system.
    QVERIFY(TestSupport::useChineseWindowsEncoding());
    qInfo("local 8-bit encoding: %s", QTextCodec::codecForLocale()->name().constData());
}

// Each test and data row starts in a new working directory, without fzconfig.ini and without a key
// file left by an earlier one. The key file path is empty where the system keeps the key, and then
// there is nothing to remove.
void TestRememberedCredentials::init()
{
    m_workingDirectory = std::make_unique<TestSupport::WorkingDirectory>();
    const QString keyFile = DataProtection::keyFilePath();
    if (!keyFile.isEmpty())
        QVERIFY(QDir(QFileInfo(keyFile).path()).removeRecursively());
}

void TestRememberedCredentials::cleanup()
{
    m_workingDirectory.reset();
}

void TestRememberedCredentials::saveThenLoad_givesTheSameLogin_data()
{
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::newRow("auto-login on") << true << QStringLiteral("user01") << QStringLiteral("pass01");
    QTest::newRow("auto-login off") << false << QStringLiteral("user01") << QStringLiteral("pass01");
    QTest::newRow("Chinese account and password")
        << true << QStringLiteral("张三") << QStringLiteral("密码一二三");
    QTest::newRow("Chinese account, ASCII password")
        << true << QStringLiteral("老用户") << QStringLiteral("pw");
    // The equals sign and semicolon have a meaning in INI files, and the password looks like the
    // notation QSettings uses for byte arrays. Both must come back as plain text.
    QTest::newRow("punctuation") << true << QStringLiteral("a=b;c") << QStringLiteral("&#+% \"@ByteArray(x)");
    QTest::newRow("empty") << true << QString() << QString();
}

void TestRememberedCredentials::saveThenLoad_givesTheSameLogin()
{
    QFETCH(bool, autoLogin);
    QFETCH(QString, account);
    QFETCH(QString, password);
    QVERIFY(credentials(autoLogin, account, password).save());
    const RememberedCredentials loaded = RememberedCredentials::load();
    QCOMPARE(loaded.autoLogin, autoLogin);
    QCOMPARE(loaded.account, account);
    QCOMPARE(loaded.password, password);
}

void TestRememberedCredentials::save_writesByteArraysAndNoClearPassword()
{
    const QString password = QStringLiteral("密码secret");
    QVERIFY(credentials(true, QStringLiteral("张三"), password).save());
    const QByteArray content = fileContent();
    QVERIFY(content.startsWith("[LoginWidget]"));
    QCOMPARE(entry(content, autoLoginLine), QByteArray("\"@ByteArray(MQ==)\""));
    // The account is stored as Base64 of its local 8-bit bytes: 张三 is D5 C5 C8 FD in GBK, which
    // gives 1cXI/Q==. With UTF-8 as the local encoding the value would differ, hence the codec set
    // in initTestCase.
    QCOMPARE(entry(content, accountLine), QByteArray("\"@ByteArray(1cXI/Q==)\""));
    // The quotes are optional because QSettings adds them when a value contains an equals sign,
    // and Base64 ends in one only when it needs padding.
    QVERIFY(QRegularExpression(QStringLiteral("^\"?@ByteArray\\([A-Za-z0-9+/=]+\\)\"?$"))
                .match(QString::fromLatin1(entry(content, passwordLine)))
                .hasMatch());
    // Looks for the password in both encodings and in Base64, and for its ASCII part alone, plain
    // and in Base64, so that a partly readable password is found too.
    for (const QByteArray& clear :
         {password.toLocal8Bit(), password.toUtf8(), password.toLocal8Bit().toBase64(), QByteArray("secret"),
          QByteArray("c2VjcmV0")})
        QVERIFY2(!content.contains(clear), clear.constData());
}

void TestRememberedCredentials::load_plainBase64File_data()
{
    QTest::addColumn<QByteArray>("autoLoginValue");
    QTest::addColumn<QByteArray>("accountValue");
    QTest::addColumn<QByteArray>("passwordValue");
    QTest::addColumn<bool>("autoLogin");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::newRow("Chinese, auto-login on")
        << QByteArray("\"@ByteArray(MQ==)\"") << QByteArray("@ByteArray(1cXI/Q==)")
        << QByteArray("@ByteArray(w9zC6w==)") << true << QStringLiteral("张三") << QStringLiteral("密码");
    // Six GBK bytes make eight Base64 characters without padding.
    QTest::newRow("written under code page 936")
        << QByteArray("@ByteArray(MQ==)") << QByteArray("@ByteArray(wM/Tw7un)")
        << QByteArray("@ByteArray(cHc=)") << true << QStringLiteral("老用户") << QStringLiteral("pw");
    QTest::newRow("auto-login off") << QByteArray("@ByteArray(MA==)") << QByteArray("@ByteArray(dXNlcg==)")
                                    << QByteArray("@ByteArray(cHc=)") << false << QStringLiteral("user")
                                    << QStringLiteral("pw");
    // The stored text is "yes", which does not read as a number and so counts as off. The empty
    // account and password values load as empty text.
    QTest::newRow("auto-login not a number")
        << QByteArray("@ByteArray(eWVz)") << QByteArray() << QByteArray() << false << QString() << QString();
    // The stored text is "2": a number other than 1 can switch auto-login on as well.
    QTest::newRow("auto-login 2") << QByteArray("@ByteArray(Mg==)") << QByteArray() << QByteArray() << true
                                  << QString() << QString();
    // With the stray characters dropped, the values are MQ==, dXNlcg== and cHc=, the same as for
    // 1, user and pw.
    QTest::newRow("characters outside Base64 skipped")
        << QByteArray("@ByteArray(M!Q==)") << QByteArray("@ByteArray(dX*Nl cg==)")
        << QByteArray("@ByteArray(c.Hc=)") << true << QStringLiteral("user") << QStringLiteral("pw");
    // The bytes are "ab", a zero byte and "cd"; what follows the zero byte is dropped.
    QTest::newRow("text ends at a zero byte")
        << QByteArray("@ByteArray(MQ==)") << QByteArray("@ByteArray(YWIAY2Q=)")
        << QByteArray("@ByteArray(YWIAY2Q=)") << true << QStringLiteral("ab") << QStringLiteral("ab");
}

void TestRememberedCredentials::load_plainBase64File()
{
    QFETCH(QByteArray, autoLoginValue);
    QFETCH(QByteArray, accountValue);
    QFETCH(QByteArray, passwordValue);
    // Another group stands first, so the values must be found by group and not by their place in
    // the file.
    writeFile("[MsgSender]\nsend=x\n\n[LoginWidget]\n" + autoLoginLine + autoLoginValue + '\n' + accountLine +
              accountValue + '\n' + passwordLine + passwordValue + '\n');
    const RememberedCredentials loaded = RememberedCredentials::load();
    // QTEST compares with the data column of the given name, so the expected values need no
    // QFETCH.
    QTEST(loaded.autoLogin, "autoLogin");
    QTEST(loaded.account, "account");
    QTEST(loaded.password, "password");
    // A password stored unsealed is accepted as it is and does not count as lost.
    QVERIFY(!loaded.passwordLost);
}

void TestRememberedCredentials::load_missingFileOrGroup_isEmpty()
{
    // The empty entry stands for a missing file and must come first, since the second one creates
    // the file. There the auto-login key sits under another group and must not be picked up.
    const QByteArrayList contents = {QByteArray(), "[MsgSender]\n" + autoLoginLine + "@ByteArray(MQ==)\n"};
    for (const QByteArray& content : contents) {
        if (!content.isEmpty())
            writeFile(content);
        const RememberedCredentials loaded = RememberedCredentials::load();
        QVERIFY(!loaded.autoLogin);
        QVERIFY(loaded.account.isEmpty());
        QVERIFY(loaded.password.isEmpty());
    }
}

void TestRememberedCredentials::load_passwordThatDoesNotUnseal_isForgotten_data()
{
    QTest::addColumn<QByteArray>("stored");
    // QtTest calls this function once, before init runs for the first row. Where the key is in a
    // file, the box is therefore sealed before init removes that file's directory.
    const QByteArray box = sealed("secret");
    QVERIFY(!box.isEmpty());
    QByteArray changedAtEnd = box;
    // Flipping one bit guarantees a different byte, whatever the last one was.
    changedAtEnd[changedAtEnd.size() - 1] = char(changedAtEnd.at(changedAtEnd.size() - 1) ^ 0x20);
    QByteArray changedInTheMiddle = box;
    // Eight bytes are overwritten in place, so the length stays the same and cannot give the
    // change away.
    changedInTheMiddle.replace(box.size() / 2, 8, QByteArray(8, 'n'));
    QTest::newRow("truncated") << box.left(30);
    QTest::newRow("last byte changed") << changedAtEnd;
    QTest::newRow("changed in the middle") << changedInTheMiddle;
    // Four bytes must be enough to tell a sealed value from a plain one; otherwise they would be
    // loaded as the password.
    QTest::newRow("its first bytes only") << box.left(4);
}

// Sealed for another user or under a lost key: its bytes are never taken for the password.
void TestRememberedCredentials::load_passwordThatDoesNotUnseal_isForgotten()
{
    QFETCH(QByteArray, stored);
    // Saves a complete login first, then replaces the password alone. The settings object lives in
    // its own block because its destructor writes the file, which has to happen before load reads
    // it.
    QVERIFY(credentials(true, QStringLiteral("user"), QStringLiteral("secret")).save());
    {
        QSettings settings(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
        settings.setValue(passwordKey, stored.toBase64());
    }
    const RememberedCredentials loaded = RememberedCredentials::load();
    // Only the password is given up. Account and auto-login stay as stored, and passwordLost tells
    // this case from a login saved with an empty password.
    QVERIFY(loaded.passwordLost);
    QCOMPARE(loaded.password, QString());
    QVERIFY(loaded.autoLogin);
    QCOMPARE(loaded.account, QStringLiteral("user"));
}

void TestRememberedCredentials::save_rewritesPlainPasswordSealed()
{
    writeFile("[LoginWidget]\n" + passwordLine + "@ByteArray(w9zC6w==)\n");
    RememberedCredentials loaded = RememberedCredentials::load();
    QCOMPARE(loaded.password, QStringLiteral("密码"));
    // Loading alone leaves the file as it was; saving replaces the plain value by a sealed one.
    // The last check loads again to show that the sealed form gives the same password.
    QVERIFY(loaded.save());
    QVERIFY(!fileContent().contains("w9zC6w=="));
    QCOMPARE(RememberedCredentials::load().password, QStringLiteral("密码"));
}

void TestRememberedCredentials::save_whenSealingIsImpossible_writesNoPasswordAndNoAutoLogin()
{
    const QString keyFile = DataProtection::keyFilePath();
    // Without a key file there is nothing whose permissions could be changed to make sealing fail.
    if (keyFile.isEmpty())
        QSKIP("the system keeps the key");
    // A key file that others can read is refused, so nothing can be sealed.
    QVERIFY(QDir().mkpath(QFileInfo(keyFile).path()));
    QFile key(keyFile);
    QVERIFY(key.open(QIODevice::WriteOnly));
    QCOMPARE(key.write(QByteArray(32, 'k')), 32);
    key.close();
    QVERIFY(key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    // A password from an earlier save is already in the file. The failed save must remove it, or
    // the old password would stay beside the new account.
    writeFile("[LoginWidget]\n" + passwordLine + "@ByteArray(b2xkcGFzcw==)\n");

    // save() reports the failure but still writes what it can: the account is stored, the password
    // line is gone and auto-login is off.
    QVERIFY(!credentials(true, QStringLiteral("user"), QStringLiteral("secret")).save());
    const QByteArray content = fileContent();
    QVERIFY(!content.contains(passwordLine));
    QVERIFY(!content.contains("secret"));
    QVERIFY(!content.contains("c2VjcmV0"));
    const RememberedCredentials loaded = RememberedCredentials::load();
    QVERIFY(!loaded.autoLogin);
    QCOMPARE(loaded.account, QStringLiteral("user"));
    QCOMPARE(loaded.password, QString());
    // No password is stored at all, so nothing failed to unseal. The flag stays false, unlike
    // after a damaged box.
    QVERIFY(!loaded.passwordLost);
}

QTEST_MAIN(TestRememberedCredentials)
#include "test_rememberedcredentials.moc"
