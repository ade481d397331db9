// Draws every picture the client embeds under :/images/ (and the window icon) into the images folder,
// and the pictures of the Windows installer into the installer's folder, given as the arguments. The
// pictures are plain vector drawings so that they can be redrawn at will.
#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

// These colours are shared by several drawings, so a change here reaches them all: grey, for
// example, colours the account and password icons and the bar of the tiled minimise button.
const QColor white(255, 255, 255);
const QColor orange(255, 170, 0);
const QColor grey(98, 98, 98);

// A new QImage holds uninitialised memory, so the fill is needed before anything is drawn or left
// undrawn. Pixels that no drawing touches stay transparent.
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A picture drawn in the coordinates of its size at 100 %, which can be rendered at any whole scale.
struct Drawing
{
    // The size is both the pixel size at scale 1 and the divisor with which drawLogo fits a
    // drawing into another picture, so it must match the coordinates that draw uses.
    int width;
    int height;
    // It gets a painter whose transformation is already set and must draw in the 100 %
    // coordinates, without resetting that transformation.
    std::function<void(QPainter&)> draw;
};

// Runs the drawing on a smooth painter over a fresh transparent picture scale times its size.
QImage rendered(const Drawing& drawing, int scale)
{
    QImage image = blank(drawing.width * scale, drawing.height * scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter scales the vectors, pen widths included, instead of stretching finished pixels:
    // at scale 2 a 22 x 22 icon fills 44 x 44 pixels and its 2 wide pen draws 4 pixels.
    p.scale(scale, scale);
    drawing.draw(p);
    return image;
}

// This serves the pictures that are needed at one size only, so their coordinates are plain
// pixels.
QImage painted(int width, int height, const std::function<void(QPainter&)>& draw)
{
    return rendered({width, height, draw}, 1);
}

// Round caps reach half the pen's width past each end point: a line from x 6 to 16 with width 2
// covers 5 to 17. Leave that margin to the picture's edge, or the caps are cut off.
QPen roundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A smooth backdrop without alpha, stored as a JPEG (embedded under the name background.png): the
// login window decodes it at every start, and a PNG of this size took half of the start-up.
QImage background()
{
    const QImage image = painted(1280, 748, [](QPainter& p) {
        QLinearGradient sky(0, 0, 1280, 748);
        sky.setColorAt(0.0, QColor(72, 133, 237));
        sky.setColorAt(0.55, QColor(126, 182, 246));
        sky.setColorAt(1.0, QColor(255, 206, 140));
        p.fillRect(0, 0, 1280, 748, sky);
        // Soft light circles give the backdrop some depth behind the login panel.
        const struct
        {
            QPointF centre;
            qreal radius;
            int alpha;
        } glows[] = {{{180, 620}, 260, 60}, {{1100, 140}, 220, 50}, {{640, 374}, 420, 35}};
        // Each gradient has the radius of its circle and falls to alpha 0 there, so the glow ends
        // without a visible rim. The glows are laid over the sky and over each other.
        for (const auto& glow : glows) {
            QRadialGradient light(glow.centre, glow.radius);
            light.setColorAt(0.0, QColor(255, 255, 255, glow.alpha));
            light.setColorAt(1.0, QColor(255, 255, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(light);
            p.drawEllipse(glow.centre, glow.radius, glow.radius);
        }
    });
    // The sky has covered every pixel with opaque colour by now, so dropping the alpha channel
    // changes nothing that is seen.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The period dialog's shape: only the alpha matters, and it is set pixel by pixel so that the
// window mask made from it is exact. A rounded bubble fills rows 8 to 75; above it an arrow points
// up, 7 rows tall, 2 pixels wide at the tip (columns 48 and 49) and 8 at the base (45 to 52).
QImage imageMask()
{
    const int width = 62, height = 76, bubbleTop = 8, radius = 4;
    const int tipLeft = 48, tipRight = 49, arrowHeight = 7;
    QImage image = blank(width, height);
    const QRgb fill = qRgba(88, 88, 88, 255);
    // A pixel counts by its centre, hence the 0.5. At the top left corner, centre (4, 12), pixel
    // (0, 8) has dx = dy = -3.5 and 24.5 > 16, so it is cut; (2, 8) gives 2.25 + 12.25 = 14.5 and
    // stays. Three pixels go there: (0, 8), (1, 8) and (0, 9).
    auto insideCorner = [&](int x, int y, qreal cx, qreal cy) {
        const qreal dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return dx * dx + dy * dy <= radius * radius;
    };
    for (int y = bubbleTop; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < radius, right = x >= width - radius;
            const bool top = y < bubbleTop + radius, bottom = y >= height - radius;
            // The arc centres lie at x 4 or 58 and y 12 or 72. Away from the corner squares the
            // values mean nothing, and the test below doesn't use them, as it asks first whether
            // the pixel is in a corner.
            const qreal cx = left ? radius : width - radius;
            const qreal cy = top ? bubbleTop + radius : height - radius;
            if ((left || right) && (top || bottom) && !insideCorner(x, y, cx, cy))
                continue;
            image.setPixel(x, y, fill);
        }
    }
    // The arrow goes from y 1 to y 7, right above the bubble, and the whole-number division widens
    // it by one column on each side every two rows: row 0 fills 48 to 49, row 2 fills 47 to 50,
    // row 6 fills 45 to 52. Row 0 of the picture stays empty.
    for (int row = 0; row < arrowHeight; ++row) {
        const int y = bubbleTop - arrowHeight + row;
        const int widen = row / 2;
        for (int x = tipLeft - widen; x <= tipRight + widen; ++x)
            image.setPixel(x, y, fill);
    }
    return image;
}

// With resting set the bar stands alone; otherwise a faint dark tile lies under it. The tile must
// come first, since it would tint the bar. main saves the tiled look as min and the plain one as
// min_press.
Drawing minimiseButton(bool resting)
{
    return {22, 22, [resting](QPainter& p) {
                if (!resting) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0, 0, 0, 40));
                    p.drawRoundedRect(QRectF(0, 0, 22, 22), 4, 4);
                }
                p.setPen(roundPen(resting ? QColor(120, 120, 120) : grey, 2));
                p.drawLine(QPointF(6, 15), QPointF(16, 15));
            }};
}

// This pairs with minimiseButton: the same 22 x 22 tile, here red, with the strokes turned white
// to stand out on it. The cross runs from 6.5 to 15.5 both ways, so its middle is 11, the centre
// of the tile.
Drawing closeButton(bool resting)
{
    return {22, 22, [resting](QPainter& p) {
                if (!resting) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(232, 17, 35));
                    p.drawRoundedRect(QRectF(0, 0, 22, 22), 4, 4);
                }
                p.setPen(roundPen(resting ? QColor(120, 120, 120) : white, 2));
                p.drawLine(QPointF(6.5, 6.5), QPointF(15.5, 15.5));
                p.drawLine(QPointF(15.5, 6.5), QPointF(6.5, 15.5));
            }};
}

Drawing numberBall()
{
    return {46, 46, [](QPainter& p) {
                // The gradient starts at (17, 15), up and left of the ball's centre (23, 23),
                // which makes the highlight. The far rim is 10 + 22 = 32 away, past the radius of
                // 30, so the lower right edge reaches the darkest colour.
                QRadialGradient ball(QPointF(17, 15), 30);
                ball.setColorAt(0.0, QColor(255, 120, 110));
                ball.setColorAt(0.6, QColor(218, 30, 30));
                ball.setColorAt(1.0, QColor(150, 10, 10));
                p.setPen(Qt::NoPen);
                p.setBrush(ball);
                p.drawEllipse(QRectF(1, 1, 44, 44));
            }};
}

Drawing checkbox(bool checked)
{
    return {16, 16, [checked](QPainter& p) {
                p.setPen(QPen(checked ? orange : QColor(181, 181, 181), 1));
                p.setBrush(checked ? orange : white);
                // The half pixel offset puts the 1 wide outline on whole pixels, 0 to 1 on one
                // side and 15 to 16 on the other; on whole coordinates it would blur over two
                // pixels.
                p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
                if (checked) {
                    p.setPen(roundPen(white, 2));
                    p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 5)}));
                }
            }};
}

Drawing refresh(bool hover)
{
    return {24, 24, [hover](QPainter& p) {
                const QColor colour = hover ? QColor(99, 149, 244) : QColor(120, 120, 120);
                p.setPen(roundPen(colour, 2.5));
                // QPainter takes angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. The arc starts at 60 degrees and runs 290 to end at 350, which leaves a
                // gap of 70 degrees at the upper right.
                p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                // The arrowhead covers the arc's start, which lies near (16, 5) on the circle of
                // radius 8 around (12, 12), and points right into the gap.
                p.drawPolygon(QPolygonF({QPointF(13, 1), QPointF(19, 5), QPointF(13, 9)}));
            }};
}

Drawing account()
{
    return {18, 22, [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(grey);
                p.drawEllipse(QRectF(5, 2, 8, 8));
                p.drawRoundedRect(QRectF(1, 12, 16, 9), 5, 5);
            }};
}

Drawing password()
{
    return {18, 22, [](QPainter& p) {
                p.setPen(roundPen(grey, 2));
                p.setBrush(Qt::NoBrush);
                // The upper half of a 10 x 12 ellipse ends at height 8 on x 4 and x 14, just where
                // the two straight lines take over down to the body. The body is drawn later and
                // hides their round ends; the white keyhole goes on top of it.
                p.drawArc(QRectF(4, 2, 10, 12), 0, 180 * 16);
                p.drawLine(QPointF(4, 8), QPointF(4, 10));
                p.drawLine(QPointF(14, 8), QPointF(14, 10));
                p.setPen(Qt::NoPen);
                p.setBrush(grey);
                p.drawRoundedRect(QRectF(1, 10, 16, 11), 2, 2);
                p.setBrush(white);
                p.drawEllipse(QRectF(7.5, 13, 3, 3));
                p.drawRect(QRectF(8.5, 15, 1, 3));
            }};
}

Drawing qq()
{
    // The shapes are stacked from back to front: the white belly and eyes on the dark body, then
    // the beak and feet, and last the red band, which crosses both body and belly. Another order
    // would hide some of them.
    return {24, 24, [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 30, 30));
                p.drawEllipse(QRectF(5, 1, 14, 21));
                p.setBrush(white);
                p.drawEllipse(QRectF(8, 9, 8, 11));
                p.drawEllipse(QRectF(8, 4, 3, 4));
                p.drawEllipse(QRectF(13, 4, 3, 4));
                p.setBrush(orange);
                p.drawEllipse(QRectF(10, 7.5, 4, 2.5));
                p.drawEllipse(QRectF(5, 20, 6, 3));
                p.drawEllipse(QRectF(13, 20, 6, 3));
                p.setBrush(QColor(218, 30, 30));
                p.drawRect(QRectF(7, 11, 10, 2));
            }};
}

Drawing period()
{
    return {20, 18, [](QPainter& p) {
                p.setPen(roundPen(white, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(1.5, 3, 17, 14), 2, 2);
                p.drawLine(QPointF(1.5, 7), QPointF(18.5, 7));
                p.drawLine(QPointF(6, 1), QPointF(6, 4));
                p.drawLine(QPointF(14, 1), QPointF(14, 4));
                p.setPen(Qt::NoPen);
                p.setBrush(white);
                // The six day marks start at x 4.5, 8.5 and 12.5 and at y 9.5 and 13. The last one
                // ends at (15, 15), inside the frame that ends at (18.5, 17).
                for (int row = 0; row < 2; ++row)
                    for (int column = 0; column < 3; ++column)
                        p.drawRect(QRectF(4.5 + column * 4, 9.5 + row * 3.5, 2.5, 2));
            }};
}

Drawing send()
{
    return {22, 16, [](QPainter& p) {
                p.setPen(roundPen(white, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawPolygon(QPolygonF({QPointF(1, 7), QPointF(21, 1), QPointF(15, 15)}));
                p.drawLine(QPointF(21, 1), QPointF(9, 10));
                p.drawPolyline(QPolygonF({QPointF(9, 10), QPointF(9, 15), QPointF(12, 12)}));
            }};
}

Drawing copy()
{
    return {22, 16, [](QPainter& p) {
                p.setPen(roundPen(white, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(4, 1, 11, 11), 1.5, 1.5);
                // The front sheet is only partly opaque, so the outline of the sheet behind still
                // shows through it.
                p.setBrush(QColor(255, 255, 255, 90));
                p.drawRoundedRect(QRectF(8, 4, 11, 11), 1.5, 1.5);
            }};
}

Drawing planType()
{
    return {26, 26, [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(white);
                // Tiles of 10 at a step of 12 cover 2 to 12 and 14 to 24, which leaves a gap of 2
                // between them and a margin of 2 around them in the 26 x 26 picture.
                for (int row = 0; row < 2; ++row)
                    for (int column = 0; column < 2; ++column)
                        p.drawRoundedRect(QRectF(2 + column * 12, 2 + row * 12, 10, 10), 2.5, 2.5);
            }};
}

Drawing openCode()
{
    return {24, 24, [](QPainter& p) {
                p.setPen(roundPen(white, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRectF(2, 2, 20, 20));
                p.drawPolyline(QPolygonF({QPointF(12, 6), QPointF(12, 12), QPointF(16, 15)}));
            }};
}

Drawing lotteryLogo()
{
    return {78, 76, [](QPainter& p) {
                QLinearGradient badge(0, 0, 0, 76);
                badge.setColorAt(0.0, QColor(255, 196, 60));
                badge.setColorAt(1.0, QColor(238, 120, 20));
                p.setPen(QPen(white, 3));
                p.setBrush(badge);
                p.drawEllipse(QRectF(3, 2, 72, 72));
                // Five draw balls in an arc, one per drawn number.
                const QColor balls[] = {QColor(218, 30, 30), QColor(40, 120, 220), QColor(40, 170, 80),
                                        QColor(218, 30, 30), QColor(40, 120, 220)};
                // The left edges are 12, 23, 34, 45 and 56 and the tops 34, 30, 26, 30 and 34. The
                // middle ball spans 34 to 44, so the row is centred on 39, half of the width 78; a
                // change to the number of balls or the step needs a new start value.
                for (int i = 0; i < 5; ++i) {
                    const qreal x = 12 + i * 11;
                    const qreal y = 30 + (i == 0 || i == 4 ? 4 : (i == 2 ? -4 : 0));
                    p.setPen(QPen(white, 1.5));
                    p.setBrush(balls[i]);
                    p.drawEllipse(QRectF(x, y, 10, 10));
                }
                p.setPen(roundPen(white, 3));
                p.drawLine(QPointF(22, 56), QPointF(56, 56));
            }};
}

Drawing content()
{
    return {21, 22, [](QPainter& p) {
                p.setPen(roundPen(white, 1.5));
                p.setBrush(Qt::NoBrush);
                // The outline cuts the upper right corner from (14, 1) to (19, 6), like a folded
                // sheet; the text lines follow at heights 9, 13 and 17.
                p.drawPolygon(QPolygonF(
                    {QPointF(2, 1), QPointF(14, 1), QPointF(19, 6), QPointF(19, 21), QPointF(2, 21)}));
                for (int line = 0; line < 3; ++line)
                    p.drawLine(QPointF(6, 9 + line * 4), QPointF(15, 9 + line * 4));
            }};
}

Drawing notice()
{
    return {22, 22, [](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(white);
                p.drawPolygon(QPolygonF({QPointF(2, 8), QPointF(7, 8), QPointF(13, 3), QPointF(13, 19),
                                         QPointF(7, 14), QPointF(2, 14)}));
                p.setPen(roundPen(white, 1.5));
                p.setBrush(Qt::NoBrush);
                // Starting at -60 degrees and running 120, both arcs open evenly around three
                // o'clock. Their boxes are centred on height 11, as the horn is, so the waves
                // leave its mouth straight.
                p.drawArc(QRectF(11, 6, 7, 10), -60 * 16, 120 * 16);
                p.drawArc(QRectF(11, 3, 10, 16), -60 * 16, 120 * 16);
            }};
}

// The client's logo: a blue tile with a draw ball, the window icon and the installer's mark.
Drawing logo()
{
    return {48, 48, [](QPainter& p) {
                QLinearGradient tile(0, 0, 48, 48);
                tile.setColorAt(0.0, QColor(99, 149, 244));
                tile.setColorAt(1.0, QColor(52, 94, 200));
                p.setPen(Qt::NoPen);
                p.setBrush(tile);
                p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
                QRadialGradient ball(QPointF(20, 19), 18);
                ball.setColorAt(0.0, QColor(255, 120, 110));
                ball.setColorAt(1.0, QColor(200, 20, 20));
                p.setBrush(ball);
                p.drawEllipse(QRectF(10, 10, 28, 28));
                p.setBrush(white);
                p.drawEllipse(QRectF(18, 18, 12, 12));
            }};
}

// Draws the logo with its top left corner at topLeft, size pixels a side.
void drawLogo(QPainter& p, const QPointF& topLeft, qreal size)
{
    const Drawing drawing = logo();
    // The logo changes the pen, the brush and the transformation. Without the save and restore the
    // caller's next shapes, such as the line under the wizard's logo, would be moved and scaled
    // too.
    p.save();
    // The move comes before the scaling so that topLeft counts in the caller's units. For size 80
    // the factor is 80 / 48, about 1.67, and would otherwise stretch the offset as well.
    p.translate(topLeft);
    p.scale(size / drawing.width, size / drawing.height);
    drawing.draw(p);
    p.restore();
}

// The installer's pictures are bitmaps without alpha, the form its wizard takes.
QImage opaque(const QImage& image)
{
    // The conversion drops the alpha and doesn't blend with a ground colour, so a caller has to
    // fill its whole picture with an opaque colour first, as both installer pictures do.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The tall picture at the left of the installer's welcome and finish pages: the login window's sky
// with the logo.
QImage installerWizard()
{
    return opaque(painted(164, 314, [](QPainter& p) {
        // The stops repeat those in background(); change both together to keep the two skies
        // alike.
        QLinearGradient sky(0, 0, 164, 314);
        sky.setColorAt(0.0, QColor(72, 133, 237));
        sky.setColorAt(0.55, QColor(126, 182, 246));
        sky.setColorAt(1.0, QColor(255, 206, 140));
        p.fillRect(0, 0, 164, 314, sky);
        QRadialGradient light(QPointF(82, 110), 90);
        light.setColorAt(0.0, QColor(255, 255, 255, 70));
        light.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawEllipse(QPointF(82, 110), 90, 90);
        // The logo spans 42 to 122 of the 164 wide picture, 42 free on each side, and its middle
        // at 70 + 40 = 110 is the centre of the glow. The line below is centred on 82 as well.
        drawLogo(p, QPointF(42, 70), 80);
        p.setPen(roundPen(white, 3));
        p.drawLine(QPointF(52, 182), QPointF(112, 182));
    }));
}

// The picture in the header of the installer's and the uninstaller's inner pages, on their white
// ground: the logo over a light band of the same sky.
QImage installerHeader()
{
    return opaque(painted(150, 57, [](QPainter& p) {
        // The band starts at alpha 0 on the left, so the white must lie under it before the alpha
        // is dropped.
        p.fillRect(0, 0, 150, 57, white);
        QLinearGradient band(0, 0, 150, 0);
        band.setColorAt(0.0, QColor(126, 182, 246, 0));
        band.setColorAt(1.0, QColor(126, 182, 246, 110));
        p.fillRect(0, 0, 150, 57, band);
        // The logo ends at 141, 9 pixels from the right edge, and has 8.5 pixels free above and
        // below: 8.5 + 40 + 8.5 = 57.
        drawLogo(p, QPointF(101, 8.5), 40);
    }));
}

// An ICO file holding one PNG image, the form Windows Vista and later read; used when no ICO writer
// plugin is at hand.
bool writePngIcon(const QImage& image, const QString& path)
{
    // The PNG is encoded in memory first because the icon's directory entry, written ahead of the
    // data, holds its size. An image that can't be encoded thus leaves no file behind.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    // ICO fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    // The 6 byte file header and one 16 byte directory entry come before the picture, so 22 is
    // also the offset at which the PNG starts. A second image would need another entry and larger
    // offsets.
    const quint32 headerSize = 6 + 16;
    out << quint16(0) << quint16(1) << quint16(1);
    // A side is stored in one byte, with 0 standing for 256: 48 stays 48 and 256 becomes 0. A
    // larger image would wrap to a wrong size, so 256 is the limit.
    out << quint8(image.width() % 256) << quint8(image.height() % 256) << quint8(0) << quint8(0) << quint16(1)
        << quint16(32) << quint32(png.size()) << headerSize;
    // The raw write matters: streaming the QByteArray with << would put its length before the PNG
    // and break the offset.
    out.writeRawData(png.constData(), png.size());
    // QFile buffers its output, so a write error such as a full disk may show only at the flush.
    return out.status() == QDataStream::Ok && file.flush();
}

bool writeIcon(const QImage& image, const QString& path)
{
    // Which formats can be written depends on the plugins found at run time. Either way a failure
    // comes back as false, and main prints the message.
    if (QImageWriter::supportedImageFormats().contains("ico"))
        return QImageWriter(path, "ico").write(image);
    return writePngIcon(image, path);
}

} // namespace

// The exit code is 2 for wrong arguments, 1 at the first picture that can't be written and 0 when
// all are done. Files written before a failure stay, and a new run overwrites them. Both folders
// must exist, as saving doesn't create them.
int main(int argc, char* argv[])
{
    // The application takes Qt's own options out of argc and argv, so it has to come before the
    // count is checked: with "-platform offscreen" ahead of the two folders argc is still 3.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: drawimages <images folder> <installer folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QDir installerFolder(QString::fromLocal8Bit(argv[2]));
    // The backdrop, a smooth gradient, looks the same stretched; the mask is a shape, not a picture.
    const std::vector<std::pair<const char*, std::function<QImage()>>> pictures = {
        {"background.jpg", background},
        {"image_mask.png", imageMask},
    };
    // The icons come also at twice their size (name@2x.png), which Qt's style sheets take on screens
    // scaled above 100 %, so that they stay sharp up to 200 %.
    const std::vector<std::pair<const char*, std::function<Drawing()>>> drawings = {
        {"min", [] { return minimiseButton(false); }},
        {"min_press", [] { return minimiseButton(true); }},
        {"close", [] { return closeButton(false); }},
        {"close_press", [] { return closeButton(true); }},
        {"num_background", numberBall},
        {"checkbox", [] { return checkbox(false); }},
        {"checkbox_checked", [] { return checkbox(true); }},
        {"flush", [] { return refresh(false); }},
        {"flushhover", [] { return refresh(true); }},
        {"account", account},
        {"passwd", password},
        {"QQ", qq},
        {"period", period},
        {"send", send},
        {"copy", copy},
        {"type", planType},
        {"open_code", openCode},
        {"logo_type_cqssc", lotteryLogo},
        {"containt", content},
        {"notice", notice},
    };
    // The file's suffix names the format, so a table entry ending in .jpg is stored as JPEG, at
    // quality 95. The other formats get -1, the writer's default.
    const auto save = [](const QString& path, const QImage& image) {
        const QByteArray format = QFileInfo(path).suffix().toLatin1();
        if (image.save(path, format.constData(), format == "jpg" ? 95 : -1))
            return true;
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    };
    const auto write = [&folder, &save](const QString& name, const QImage& image) {
        return save(folder.filePath(name), image);
    };
    for (const auto& [name, draw] : pictures) {
        if (!write(QString::fromLatin1(name), draw()))
            return 1;
    }
    for (const auto& [name, draw] : drawings) {
        // Both files come from one Drawing, so they can't differ in shape: account is saved as 18
        // x 22 and as 36 x 44 pixels. Each size is drawn from the vectors, and the second is
        // skipped when the first fails.
        const Drawing drawing = draw();
        const QString base = QString::fromLatin1(name);
        if (!write(base + QStringLiteral(".png"), rendered(drawing, 1)) ||
            !write(base + QStringLiteral("@2x.png"), rendered(drawing, 2)))
            return 1;
    }
    const QString iconPath = folder.filePath(QStringLiteral("logo48.ico"));
    if (!writeIcon(rendered(logo(), 1), iconPath)) {
        QTextStream(stderr) << "cannot write " << iconPath << '\n';
        return 1;
    }
    // These go through save with a full path, since write puts its files into the images folder.
    if (!save(installerFolder.filePath(QStringLiteral("wizard.bmp")), installerWizard()) ||
        !save(installerFolder.filePath(QStringLiteral("header.bmp")), installerHeader()))
        return 1;
    return 0;
}
