/*
 * Checks how the updater chooses a feed item, verifies a file and limits a download. The feed
 * tests build XML in memory and pass it through Appcast::parse(), whose items then go to
 * newestUpdate(). The signature tests sign bytes with a fresh key pair, alter at most one thing
 * and verify the written file. The download tests register a reply on the one shared service,
 * start a new DownloadFixture and wait for its finished signal. Qt Test runs initTestCase() first,
 * and the other tests rely on the sodium library and the service it sets up.
 */
#include "appcast.h"
#include "installerdownload.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "updatesignature.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sodium.h>

namespace {

const QString kHost = QStringLiteral("127.0.0.131");

// A feed of items, each given as version, os, url, length and signature (base64).
QByteArray feedOf(const QList<QStringList>& items)
{
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\" "
                      "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>";
    for (const QStringList& item : items) {
        // The placeholders carry the position of the field in the item, so %3, the url, stands
        // before %2, the os. One arg() call with five strings replaces them in a single pass, so a
        // percent sign in a value is not expanded again. Values are not escaped: one with a quote
        // or an ampersand would break the XML.
        feed += QStringLiteral(
                    "<item><sparkle:version>%1</sparkle:version><enclosure url=\"%3\" length=\"%4\" "
                    "type=\"application/octet-stream\" sparkle:os=\"%2\" sparkle:edSignature=\"%5\"/></item>")
                    .arg(item.value(0), item.value(1), item.value(2), item.value(3), item.value(4))
                    .toUtf8();
    }
    return feed + "</channel></rss>";
}

// Has the right size, 64 bytes once decoded, but signs nothing: choosing an item checks only the
// size of its signature.
const QString kSignature = QString::fromLatin1(QByteArray(64, 'x').toBase64());

// The defaults give an item that passes every check of the parser, so a row spells out just the
// field it is about.
QStringList item(const QString& version, const QString& os = QStringLiteral("windows-x64"),
                 const QString& url = QStringLiteral("https://example.org/setup.exe"),
                 const QString& length = QStringLiteral("1000"), const QString& signature = kSignature)
{
    return {version, os, url, length, signature};
}

// A new Ed25519 pair for each object, so two objects give the unrelated keys that the wrong key
// row needs. The initialisers give both arrays their full size before the constructor lets sodium
// write into them.
struct KeyPair
{
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The null pointer declines the length output: a detached signature has the fixed size
        // that the buffer already has.
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

// The name is fixed, so a second call with the same folder replaces the first file. The QFile
// closes on return, which puts all bytes on disk before the caller opens the path.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("installer.exe"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// One download from the scripted service into a fresh folder, its signals recorded.
struct DownloadFixture
{
    // The order of the members matters: the path needs the folder, the download needs the network
    // manager and the spies need the download. Destruction runs backwards, so the folder is
    // removed last.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("download.exe"));
    QNetworkAccessManager network;
    InstallerDownload download{&network};
    QSignalSpy finished{&download, &InstallerDownload::finished};
    QSignalSpy progress{&download, &InstallerDownload::progress};

    void start(const QString& servicePath, qint64 declaredLength)
    {
        download.start(QUrl(QStringLiteral("https://%1:8443%2").arg(kHost, servicePath)), declaredLength,
                       path);
    }
};

} // namespace

// The updater's checks: which item of a feed it takes, whose signature it accepts and how much of a
// download it keeps.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void compareVersions_data();
    void compareVersions();
    void newestUpdate_data();
    void newestUpdate();
    void malformedFeeds_areRefused_data();
    void malformedFeeds_areRefused();

    void signature_data();
    void signature();

    void download_keepsExactlyTheDeclaredLength_data();
    void download_keepsExactlyTheDeclaredLength();
    void download_ofABodyWithoutEnd_isAbortedPastTheDeclaredLength();
    void download_ofATrickle_isAbortedAtTheDeadlineOfItsLength();

private:
    std::unique_ptr<ScriptedService> m_service;
};

void TestUpdater::initTestCase()
{
    // sodium_init() returns 1 when the library is already initialised and -1 on failure, so both 0
    // and 1 are good.
    QVERIFY(sodium_init() >= 0);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
    TestSupport::useService(kHost);
}

void TestUpdater::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    // The fraction counts as a decimal: "10" loses its trailing zero, is padded again to the width
    // of "09", and "10" is greater than "09".
    QTest::newRow("1.10 is 1.1, newer than 1.09") << "1.10"
                                                  << "1.09" << 1;
    QTest::newRow("trailing zeros") << "1.090"
                                    << "1.09" << 0;
    QTest::newRow("whole number") << "2"
                                  << "1.99" << 1;
    // Two integer digits beat one before any text is compared; as plain text "10" would sort
    // before "9".
    QTest::newRow("more integer digits") << "10.0"
                                         << "9.99" << 1;
    QTest::newRow("leading zeros") << "01.5"
                                   << "1.50" << 0;
    QTest::newRow("older") << "1.08"
                           << "1.09" << -1;
}

void TestUpdater::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // Only the sign of the result has a meaning, since a text comparison may return any number;
    // qBound() reduces it to -1, 0 or 1.
    QCOMPARE(qBound(-1, Appcast::compareVersions(a, b), 1), expected);
    // Swapping the arguments must turn the sign around, or the newest item would depend on the
    // order of the feed.
    QCOMPARE(qBound(-1, Appcast::compareVersions(b, a), 1), -expected);
}

void TestUpdater::newestUpdate_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("expected"); // empty: no update

    QTest::newRow("newest of several") << feedOf({item("1.10"), item("1.20"), item("1.15")}) << "1.20";
    // 1.2 wins because its fraction is padded to 20 against 10. Reading the parts as separate
    // whole numbers would choose 1.10 instead.
    QTest::newRow("numbers, not text") << feedOf({item("1.2"), item("1.10")}) << "1.2";
    QTest::newRow("foreign platform skipped")
        << feedOf({item("2.0", "linux-x64"), item("1.10"), item("3.0", "macos")}) << "1.10";
    // The installed version is 1.09 in every row, so 1.090 is equal to it and no update.
    QTest::newRow("older and equal skipped") << feedOf({item("1.08"), item("1.090"), item("0.99")}) << "";
    QTest::newRow("empty channel") << feedOf({}) << "";
    QTest::newRow("plain http skipped")
        << feedOf({item("1.30", "windows-x64", "http://example.org/setup.exe"), item("1.10")}) << "1.10";
    // One byte over the limit of 256 * 1024 * 1024 = 268435456. The item is dropped while parsing,
    // so the older 1.10 is offered although 1.30 is newer.
    QTest::newRow("length past 256 MiB skipped")
        << feedOf({item("1.30", "windows-x64", "https://example.org/a.exe", "268435457"), item("1.10")})
        << "1.10";
    QTest::newRow("length 256 MiB taken")
        << feedOf({item("1.30", "windows-x64", "https://example.org/a.exe", "268435456")}) << "1.30";
    // An empty text and a minus sign are not plain digits and become -1; 0 is a number but fails
    // the test for a positive length.
    QTest::newRow("no or odd length skipped")
        << feedOf({item("1.30", "windows-x64", "https://example.org/a.exe", ""),
                   item("1.40", "windows-x64", "https://example.org/a.exe", "-5"),
                   item("1.50", "windows-x64", "https://example.org/a.exe", "0")})
        << "";
    // Four base64 characters hold at most three bytes, far from the 64 required.
    QTest::newRow("signature not of 64 bytes skipped")
        << feedOf({item("1.30", "windows-x64", "https://example.org/a.exe", "10", QStringLiteral("c2ln")),
                   item("1.40", "windows-x64", "https://example.org/a.exe", "10", QString())})
        << "";
    QTest::newRow("version not a number skipped") << feedOf({item("1.10-beta"), item("v2"), item("")}) << "";
    QTest::newRow("version on the enclosure")
        << QByteArray(
               "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
               "<enclosure url=\"https://example.org/a.exe\" length=\"5\" sparkle:version=\"1.11\" "
               "sparkle:os=\"windows-x64\" sparkle:edSignature=\"") +
               kSignature.toLatin1() + "\"/></item></channel></rss>"
        << "1.11";
    // Without the namespace the version element and the os and edSignature attributes are not
    // seen, so the item stays incomplete. The feed is still well-formed, and parse() must succeed.
    QTest::newRow("attributes outside the sparkle namespace ignored")
        << QByteArray(
               "<rss><channel><item><version>1.50</version><enclosure url=\"https://example.org/a.exe\" "
               "length=\"5\" os=\"windows-x64\" edSignature=\"") +
               kSignature.toLatin1() + "\"/></item></channel></rss>"
        << "";
}

void TestUpdater::newestUpdate()
{
    QFETCH(QByteArray, feed);
    QFETCH(QString, expected);
    QVector<Appcast::Item> items;
    // Dropped items are no failure: parse() returns true even where a row leaves no usable item.
    QVERIFY(Appcast::parse(feed, &items));
    Appcast::Item update;
    QCOMPARE(Appcast::newestUpdate(items, QStringLiteral("windows-x64"), QStringLiteral("1.09"), &update),
             !expected.isEmpty());
    if (!expected.isEmpty()) {
        QCOMPARE(update.version, expected);
        QCOMPARE(update.signature, QByteArray(64, 'x'));
    }
}

void TestUpdater::malformedFeeds_areRefused_data()
{
    QTest::addColumn<QByteArray>("feed");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("JSON") << QByteArray("{\"status\":\"0\"}");
    QTest::newRow("HTML") << QByteArray("<html><body>1.10</body></html>");
    // The closing channel and rss tags take 16 characters, so cutting 20 also breaks the closing
    // item tag.
    QTest::newRow("cut short") << feedOf({item("1.10")}).chopped(20);
    // The first root is complete and its item already collected when the second one raises the
    // error, so this row shows that parse() empties the list again.
    QTest::newRow("two roots") << feedOf({item("1.10")}) + "<rss/>";
    QTest::newRow("unknown entity") << QByteArray("<rss><channel><item>&evil;</item></channel></rss>");
}

void TestUpdater::malformedFeeds_areRefused()
{
    QFETCH(QByteArray, feed);
    QVector<Appcast::Item> items;
    QVERIFY(!Appcast::parse(feed, &items));
    QVERIFY(items.isEmpty());
}

void TestUpdater::signature_data()
{
    // Names the branch that signature() takes; a word that matches none leaves file, key and
    // signature as they were signed.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::newRow("good") << "" << true;
    QTest::newRow("one byte changed") << "byte" << false;
    QTest::newRow("wrong key") << "key" << false;
    QTest::newRow("truncated") << "truncated" << false;
    QTest::newRow("one byte added") << "added" << false;
    QTest::newRow("signature cut") << "short signature" << false;
}

void TestUpdater::signature()
{
    QFETCH(QString, change);
    QFETCH(bool, valid);
    const KeyPair keys;
    QByteArray installer(100000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats.
    for (int i = 0; i < installer.size(); ++i)
        installer[i] = static_cast<char>(i * 7);
    // Signing comes before the changes below, so each of them must break the match between file,
    // key and signature.
    QByteArray signature = keys.sign(installer);
    QByteArray publicKey = keys.publicKey;
    if (change == QLatin1String("byte"))
        installer[5000] = static_cast<char>(installer[5000] ^ 1);
    else if (change == QLatin1String("key"))
        publicKey = KeyPair().publicKey;
    else if (change == QLatin1String("truncated"))
        installer.chop(1);
    else if (change == QLatin1String("added"))
        installer.append('\0');
    else if (change == QLatin1String("short signature"))
        signature.chop(1);
    // Must outlive the check, because the folder and the installer in it are deleted with this
    // object.
    QTemporaryDir dir;
    QCOMPARE(UpdateSignature::verifyFile(writeFile(dir, installer), signature, publicKey), valid);
}

void TestUpdater::download_keepsExactlyTheDeclaredLength_data()
{
    QTest::addColumn<int>("served");
    QTest::addColumn<int>("declared");
    QTest::addColumn<int>("httpStatus");
    QTest::newRow("as declared") << 300000 << 300000 << 200;
    // This row and the next miss the declared length by a single byte on either side.
    QTest::newRow("shorter than declared") << 299999 << 300000 << 200;
    QTest::newRow("longer than declared") << 300001 << 300000 << 200;
    // The length is right here, so only the status can make the download fail.
    QTest::newRow("HTTP error with a body of the length") << 1000 << 1000 << 404;
}

void TestUpdater::download_keepsExactlyTheDeclaredLength()
{
    QFETCH(int, served);
    QFETCH(int, declared);
    QFETCH(int, httpStatus);
    const QByteArray body(served, 'i');
    m_service->setReply(QStringLiteral("/installer.exe"), body, httpStatus, "application/octet-stream");
    DownloadFixture fixture;
    fixture.start(QStringLiteral("/installer.exe"), declared);
    // wait() runs the event loop in which the transfer takes place; it returns false if no signal
    // comes within ten seconds.
    QVERIFY(fixture.finished.wait(10000));
    const bool complete = served == declared && httpStatus == 200;
    QCOMPARE(fixture.finished.count(), 1);
    QCOMPARE(fixture.finished.first().first().toBool(), complete);
    // A failed download must leave no file behind that could be taken for a whole installer.
    QCOMPARE(QFile::exists(fixture.path), complete);
    if (complete) {
        QFile file(fixture.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        QCOMPARE(fixture.progress.last().at(0).toLongLong(), qint64(declared));
    }
}

void TestUpdater::download_ofABodyWithoutEnd_isAbortedPastTheDeclaredLength()
{
    m_service->setEndlessReply(QStringLiteral("/endless.exe"));
    DownloadFixture fixture;
    fixture.start(QStringLiteral("/endless.exe"), 200000);
    QVERIFY(fixture.finished.wait(10000));
    QCOMPARE(fixture.finished.first().first().toBool(), false);
    QVERIFY(!QFile::exists(fixture.path));
    // Bytes past the declared length must not be reported either, even though the service keeps
    // sending.
    for (const QList<QVariant>& step : fixture.progress)
        QVERIFY(step.first().toLongLong() <= 200000);
}

// A byte every quarter of a second never trips the stall limit of one second, and the 64 bytes
// would take 16 s: the short deadline of about three seconds for their length cuts them off.
void TestUpdater::download_ofATrickle_isAbortedAtTheDeadlineOfItsLength()
{
    const TestSupport::ShortTransferLimits limits;
    const QByteArray body(64, 'i');
    m_service->setTrickledReply(QStringLiteral("/trickled.exe"), body, 250);
    DownloadFixture fixture;
    fixture.start(QStringLiteral("/trickled.exe"), body.size());
    // Ten seconds are less than the 16 the whole body takes, so a missing deadline fails here
    // instead of passing as a slow success.
    QVERIFY(fixture.finished.wait(10000));
    QCOMPARE(fixture.finished.count(), 1);
    QCOMPARE(fixture.finished.first().first().toBool(), false);
    QVERIFY(!QFile::exists(fixture.path));
    // Some bytes must have arrived, which tells a transfer cut off midway from one that never
    // began.
    QVERIFY(!fixture.progress.isEmpty());
    QVERIFY(fixture.progress.last().first().toLongLong() < body.size());
}

// Starts a QCoreApplication, which has the event loop the downloads need but requires no display.
QTEST_GUILESS_MAIN(TestUpdater)
#include "test_updater.moc"
