// The pictures, window icon and translations embedded in the client.
#include "startup/clientstartup.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegion>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// The entries of a text context menu, without the shortcut that follows a tab.
QStringList menuEntries(QMenu* menu)
{
    // An action text such as "&Copy\tCtrl+C" comes out as "&Copy": section(tab, 0, 0) keeps what
    // stands before the first tab and returns a text without a tab whole. The mnemonic "&" stays,
    // so callers compare with it included.
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return entries;
}

bool opaque(const QImage& image, int x, int y)
{
    // The coordinates must lie inside the image. An image without an alpha channel reads as 255 at
    // each of its pixels.
    return qAlpha(image.pixel(x, y)) == 255;
}

// Columns of row y that are opaque, as [first, last], or (-1, -1) for none; fails on gaps.
QPair<int, int> opaqueSpan(const QImage& image, int y)
{
    // Both start at -1, so a row without an opaque pixel returns (-1, -1) unchanged.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!opaque(image, x, y))
            continue;
        // Every opaque pixel after the first must directly follow the last one. With columns 3, 4
        // and 7 opaque, last is 4 when x is 7, so the result is (-2, -2), which matches no span
        // the tests expect.
        if (first < 0)
            first = x;
        else if (last != x - 1)
            return {-2, -2};
        // This also runs for the first opaque pixel, so a row with a single one gives first equal
        // to last.
        last = x;
    }
    return {first, last};
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void images_loadWithTheirSizes_data();
    void images_loadWithTheirSizes();
    void scrollBarArrows_areNotEmbedded();
    void imageMask_isOpaqueOrClearOnly();
    void imageMask_arrowPointsUpAtColumns48And49();
    void imageMask_bubbleFillsRows8To75WithRoundedCorners();
    void imageMask_alphaMaskCutsCornersAndKeepsArrow();
    void windowIcon_has48PixelImage();
    void translators_load();
    void contextMenus_showChineseCopy();
};

void TestResources::images_loadWithTheirSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hasAlpha");
    // Sizes are in pixels of the plain variant. A new picture needs a row here and, unless it is
    // exempted in images_loadWithTheirSizes, a file of twice the size with "@2x" in its name.
    const struct
    {
        const char* path;
        QSize size;
    } images[] = {
        {":/images/background.png", {1280, 748}},
        {":/images/image_mask.png", {62, 76}},
        {":/images/min.png", {22, 22}},
        {":/images/min_press.png", {22, 22}},
        {":/images/close.png", {22, 22}},
        {":/images/close_press.png", {22, 22}},
        {":/images/num_background.png", {46, 46}},
        {":/images/checkbox.png", {16, 16}},
        {":/images/checkbox_checked.png", {16, 16}},
        {":/images/flush.png", {24, 24}},
        {":/images/flushhover.png", {24, 24}},
        {":/images/account.png", {18, 22}},
        {":/images/passwd.png", {18, 22}},
        {":/images/QQ.png", {24, 24}},
        {":/images/period.png", {20, 18}},
        {":/images/send.png", {22, 16}},
        {":/images/copy.png", {22, 16}},
        {":/images/type.png", {26, 26}},
        {":/images/open_code.png", {24, 24}},
        {":/images/logo_type_cqssc.png", {78, 76}},
        {":/images/containt.png", {21, 22}},
        {":/images/notice.png", {22, 22}},
    };
    // The path doubles as the row name, so a failure names the picture concerned.
    for (const auto& image : images)
        // The login backdrop is opaque and kept without alpha; every other picture has transparency.
        QTest::newRow(image.path) << QString::fromLatin1(image.path) << image.size
                                  << (QLatin1String(image.path) != QLatin1String(":/images/background.png"));
}

void TestResources::images_loadWithTheirSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, hasAlpha);
    const QImage image(path);
    // A picture that is missing or can't be decoded gives a null image; checking this first
    // reports the path instead of a puzzling size mismatch.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.hasAlphaChannel(), hasAlpha);
    // Every icon has a variant of twice its size for scaled screens; the backdrop and the mask have none.
    const QString doubled = QString(path).replace(QLatin1String(".png"), QLatin1String("@2x.png"));
    // These two must not have a doubled file at all, and the early return keeps them from the size
    // check below.
    if (path == QLatin1String(":/images/background.png") ||
        path == QLatin1String(":/images/image_mask.png")) {
        QVERIFY(!QFile::exists(doubled));
        return;
    }
    QCOMPARE(QImage(doubled).size(), size * 2);
}

void TestResources::scrollBarArrows_areNotEmbedded()
{
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!QFile::exists(QStringLiteral(":/images/a/%1.png").arg(i)));
}

void TestResources::imageMask_isOpaqueOrClearOnly()
{
    const QImage mask(QStringLiteral(":/images/image_mask.png"));
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            // Partly transparent pixels would have to be rounded one way or the other when the
            // mask is turned into a one-bit shape; with only 0 and 255 that step loses nothing.
            const int alpha = qAlpha(mask.pixel(x, y));
            QVERIFY2(alpha == 0 || alpha == 255, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestResources::imageMask_arrowPointsUpAtColumns48And49()
{
    const QImage mask(QStringLiteral(":/images/image_mask.png"));
    // Row 0 is empty, the tip in row 1 is two pixels wide, and the base in row 7 is eight pixels
    // wide.
    QCOMPARE(opaqueSpan(mask, 0), qMakePair(-1, -1));
    QCOMPARE(opaqueSpan(mask, 1), qMakePair(48, 49));
    QCOMPARE(opaqueSpan(mask, 7), qMakePair(45, 52));
    // Seven rows tall, widening evenly towards the base and never leaving the base's columns.
    for (int y = 2; y <= 7; ++y) {
        // Each row must cover at least the columns of the row above it. Equal rows are allowed,
        // and needed: six steps from row 1 to row 7 move the left edge only three columns, from 48
        // to 45.
        const QPair<int, int> span = opaqueSpan(mask, y), above = opaqueSpan(mask, y - 1);
        QVERIFY2(span.first >= 45 && span.second <= 52, qPrintable(QString::number(y)));
        QVERIFY(span.first <= above.first && span.second >= above.second);
        // Symmetry about the tip: a span of 46 to 51 gives 2 on both sides.
        QCOMPARE(48 - span.first, span.second - 49);
    }
}

void TestResources::imageMask_bubbleFillsRows8To75WithRoundedCorners()
{
    const QImage mask(QStringLiteral(":/images/image_mask.png"));
    for (int y = 8; y <= 75; ++y) {
        const QPair<int, int> span = opaqueSpan(mask, y);
        // The curve may touch the four rows at either end, 8 to 11 and 72 to 75; rows 12 to 71
        // must span the full width.
        const bool nearCorner = y < 12 || y > 71;
        // Near a corner the left edge may be inset by up to 4 columns and the right edge must
        // mirror it, so a row starting at 3 has to end at 58. Empty rows and rows with gaps fail
        // on the negative first column.
        QVERIFY2(nearCorner ? span.first >= 0 && span.first <= 4 && span.second == 61 - span.first
                            : span == qMakePair(0, 61),
                 qPrintable(QString::number(y)));
    }
    // The outermost rows are cut by the curve, the ones further in less so.
    QVERIFY(opaqueSpan(mask, 8).first > opaqueSpan(mask, 9).first);
    QVERIFY(opaqueSpan(mask, 75).first > opaqueSpan(mask, 74).first);
    for (const QPoint corner : {QPoint(0, 8), QPoint(61, 8), QPoint(0, 75), QPoint(61, 75)})
        QVERIFY(!opaque(mask, corner.x(), corner.y()));
}

void TestResources::imageMask_alphaMaskCutsCornersAndKeepsArrow()
{
    // The image takes the route from alpha mask to bitmap to region, so this checks the shape that
    // results and not just the pixel values. QBitmap needs the application object that QTEST_MAIN
    // creates.
    const QRegion region(
        QBitmap::fromImage(QImage(QStringLiteral(":/images/image_mask.png")).createAlphaMask()));
    // The points (48, 1) and (47, 1) are neighbours on either side of the tip's left edge, so a
    // shape shifted by one column or turned inside out fails. The point (20, 4) lies beside the
    // arrow, above the bubble.
    QVERIFY(region.contains(QPoint(48, 1)));
    QVERIFY(region.contains(QPoint(30, 40)));
    QVERIFY(!region.contains(QPoint(47, 1)));
    QVERIFY(!region.contains(QPoint(20, 4)));
    QVERIFY(!region.contains(QPoint(0, 8)));
    QVERIFY(!region.contains(QPoint(61, 75)));
}

void TestResources::windowIcon_has48PixelImage()
{
    const QIcon icon(QStringLiteral(":/logo48.ico"));
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(48, 48)));
    // QIcon may hand back a smaller pixmap than asked for, so the size is compared as well.
    QCOMPARE(icon.pixmap(48, 48).size(), QSize(48, 48));
}

void TestResources::translators_load()
{
    // These translators are not installed; the lookup below asks one of them directly, by context
    // and source text.
    QTranslator widgets, qt;
    QVERIFY(widgets.load(QStringLiteral(":/language/widgets.qm")));
    QVERIFY(qt.load(QStringLiteral(":/language/qt_zh_CN.qm")));
    QCOMPARE(widgets.translate("QWidgetTextControl", "&Copy"), QStringLiteral("复制(&C)"));
}

void TestResources::contextMenus_showChineseCopy()
{
    // The translators exactly as every start of the client installs them.
    TestSupport::WorkingDirectory workingDirectory;
    // Declared after the working directory, so it is destroyed before it. It has to exist before
    // the menus are created, because their texts are translated at creation.
    ClientStartup startup;

    QLineEdit lineEdit(QStringLiteral("text"));
    lineEdit.selectAll();
    // The caller owns the menu. Being declared after the line edit, the pointer deletes the menu
    // first, so the line edit doesn't delete it a second time as its child.
    const std::unique_ptr<QMenu> lineEditMenu(lineEdit.createStandardContextMenu());
    QVERIFY(menuEntries(lineEditMenu.get()).contains(QStringLiteral("复制(&C)")));

    QTextBrowser browser;
    browser.setPlainText(QStringLiteral("text"));
    browser.selectAll();
    const std::unique_ptr<QMenu> browserMenu(browser.createStandardContextMenu());
    QVERIFY(menuEntries(browserMenu.get()).contains(QStringLiteral("复制(&C)")));
}

QTEST_MAIN(TestResources)
#include "test_resources.moc"
