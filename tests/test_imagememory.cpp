/*
 * Checks that ImageMemory::newImage gives images that match a plain QImage in size, format and row
 * length, and that copy, change and convert to a pixmap the same way.
 */
#include "platform/imagememory.h"

#include <QPixmap>
#include <QtTest>

// Images made on memory of their own behave as ordinary images of their size and format.
class TestImageMemory : public QObject
{
    Q_OBJECT

private slots:
    void behavesAsAnOrdinaryImage_data();
    void behavesAsAnOrdinaryImage();
    void emptySizeGivesNullImage();
};

void TestImageMemory::behavesAsAnOrdinaryImage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("login background") << QSize(1280, 748) << QImage::Format_RGB32;
    // 1001 pixels of 3 bytes are 3003 bytes, which QImage pads to 3004, so a missing row alignment
    // shows here.
    QTest::newRow("large, odd width") << QSize(1001, 1003) << QImage::Format_RGB888;
    QTest::newRow("small") << QSize(18, 22) << QImage::Format_ARGB32;
    QTest::newRow("colour table") << QSize(2000, 2000) << QImage::Format_Indexed8;
}

void TestImageMemory::behavesAsAnOrdinaryImage()
{
    QFETCH(QSize, size);
    QFETCH(QImage::Format, format);
    QImage image = ImageMemory::newImage(size, format);
    const QImage ordinary(size, format);
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.bytesPerLine(), ordinary.bytesPerLine());

    // The table must come before fill(), which looks up black in it.
    if (format == QImage::Format_Indexed8)
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 170, 0)});
    image.fill(Qt::black);
    // The copy shares its pixels with image, so the write below must detach first.
    const QImage before = image;
    const QPoint corner(size.width() - 1, size.height() - 1);
    // An indexed image takes a table index, here 1 for orange, and not a colour.
    if (format == QImage::Format_Indexed8)
        image.setPixel(corner, 1);
    else
        image.setPixelColor(corner, QColor(255, 170, 0));
    // A copy taken before a change keeps what it had.
    QCOMPARE(before.pixelColor(corner), QColor(Qt::black));
    QCOMPARE(image.pixelColor(corner), QColor(255, 170, 0));
    if (format != QImage::Format_Indexed8)
        QCOMPARE(QPixmap::fromImage(image).toImage().convertToFormat(format), image);
}

void TestImageMemory::emptySizeGivesNullImage()
{
    // QSize() is -1 x -1, so it must be refused before memory is reserved.
    QVERIFY(ImageMemory::newImage(QSize(), QImage::Format_RGB32).isNull());
    QVERIFY(ImageMemory::newImage(QSize(100, 100), QImage::Format_Invalid).isNull());
}

QTEST_MAIN(TestImageMemory)
#include "test_imagememory.moc"
