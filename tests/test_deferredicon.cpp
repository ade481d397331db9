/*
 * Compares an icon from DeferredIcon::fromFile() with a QIcon made directly from the same path:
 * null state, sizes and rendered pixels must agree.
 */
#include "deferredicon.h"

#include <QtTest>

// The window icon read when first asked for answers as an icon read at once.
class TestDeferredIcon : public QObject
{
    Q_OBJECT

private slots:
    void answersAsTheFileIcon_data();
    void answersAsTheFileIcon();
};

void TestDeferredIcon::answersAsTheFileIcon_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("window icon") << QStringLiteral(":/logo48.ico");
    QTest::newRow("png picture") << QStringLiteral(":/images/QQ.png");
    // Whatever QIcon answers for a file that doesn't exist, the deferred icon must answer too.
    QTest::newRow("missing file") << QStringLiteral(":/images/missing.ico");
}

void TestDeferredIcon::answersAsTheFileIcon()
{
    QFETCH(QString, fileName);
    const QIcon read(fileName);
    const QIcon deferred = DeferredIcon::fromFile(fileName);

    QCOMPARE(deferred.isNull(), read.isNull());
    QCOMPARE(deferred.availableSizes(), read.availableSizes());
    // QIcon scales down but not up, so sizes below, at and above 48 pixels cover both rules.
    for (const QSize size : {QSize(16, 16), QSize(48, 48), QSize(64, 64)}) {
        QCOMPARE(deferred.actualSize(size), read.actualSize(size));
        QCOMPARE(deferred.pixmap(size).toImage(), read.pixmap(size).toImage());
        // The disabled look is derived from the normal picture, so it is compared separately.
        QCOMPARE(deferred.pixmap(size, QIcon::Disabled).toImage(),
                 read.pixmap(size, QIcon::Disabled).toImage());
    }
    // Copies, as QApplication::windowIcon() hands out, read the same file.
    const QIcon copy = deferred;
    QCOMPARE(copy.pixmap(48).toImage(), read.pixmap(48).toImage());
}

QTEST_MAIN(TestDeferredIcon)
#include "test_deferredicon.moc"
