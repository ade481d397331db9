#include "pictures/gifcache.h"

#include <QtTest>

// The names the GIF cache gives the pictures of the advertisement list: the last part of the address
// where it is a plain file name on every platform, none where Windows would take it for another
// folder, a drive, a stream or a device.
class TestGifCache : public QObject
{
    Q_OBJECT

private slots:
    void cacheNames_data();
    void cacheNames();
};

void TestGifCache::cacheNames_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "http://host/img/ad.gif"
                                << "ad.gif";
    QTest::newRow("device-like but longer") << "http://host/img/CONSOLE.gif"
                                            << "CONSOLE.gif";
    QTest::newRow("port without number") << "http://host/img/com.gif"
                                         << "com.gif";
    QTest::newRow("two-digit port") << "http://host/img/COM10.gif"
                                    << "COM10.gif";
    QTest::newRow("device name inside") << "http://host/img/my-nul.gif"
                                        << "my-nul.gif";
    for (const char* device :
         {"CON", "PRN", "AUX", "NUL", "COM0", "COM1", "COM9", "LPT0", "LPT1", "LPT9", "CONIN$", "CONOUT$"}) {
        const QString name = QString::fromLatin1(device);
        QTest::addRow("%s", device) << QString("http://host/" + name + ".gif") << QString();
        QTest::addRow("%s in small letters", device)
            << QString("http://host/" + name.toLower() + ".gif") << QString();
    }
    QTest::newRow("device with two extensions") << "http://host/aux.tar.gif" << QString();
    QTest::newRow("device before spaces") << "http://host/nul  .gif" << QString();
    QTest::newRow("superscript port") << QStringLiteral("http://host/COM\u00b9.gif") << QString();
    QTest::newRow("superscript printer port") << QStringLiteral("http://host/lpt\u00b3.gif") << QString();
    QTest::newRow("parent folder") << "http://host/img/.." << QString();
    QTest::newRow("back-slash") << "http://host/img/..\\..\\ad.gif" << QString();
    QTest::newRow("alternate data stream") << "http://host/ad.gif:hidden.gif" << QString();
    QTest::newRow("wildcard") << "http://host/a?b.gif" << QString();
    QTest::newRow("control character") << "http://host/a\tb.gif" << QString();
    QTest::newRow("ends in a slash") << "http://host/img/" << QString();
    QTest::newRow("longest name") << QString("http://host/" + QString(124, QLatin1Char('a')) + ".gif")
                                  << QString(QString(124, QLatin1Char('a')) + ".gif");
    QTest::newRow("name one byte too long")
        << QString("http://host/" + QString(125, QLatin1Char('a')) + ".gif") << QString();
    QTest::newRow("name too long in UTF-8")
        << QString("http://host/" + QString(50, QChar(0x5e7f)) + ".gif") << QString();
}

void TestGifCache::cacheNames()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(GifCache::pathFor(address),
             name.isEmpty() ? QString() : GifCache::folder() + QLatin1Char('/') + name);
}

QTEST_APPLESS_MAIN(TestGifCache)
#include "test_gifcache.moc"
