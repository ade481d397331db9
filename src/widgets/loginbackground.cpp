/*
 * A worker thread reads the picture into a QImage, and install() joins that thread before making
 * the pixmap. The pointer current leads the static install() to the newest living object. Moving
 * m_decoder out marks the picture as taken, so a later call returns early.
 */
#include "widgets/loginbackground.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>

const QString LoginBackground::path = QStringLiteral(":/images/background.png");

class LoginBackground::Decoder : public QThread
{
public:
    // Written by run() and read only after wait() returns, so it needs no lock.
    QImage image;

protected:
    void run() override { image = QImageReader(LoginBackground::path).read(); }
};

namespace {

LoginBackground* current = nullptr;

// QPixmap::load writes each number as the hexadecimal digits of its bytes in memory order, the low
// digit of each byte first.
template <typename Number>
QString hexBytes(Number value)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    QString text;
    text.reserve(2 * int(sizeof(Number)));
    for (size_t i = 0; i < sizeof(Number); ++i) {
        // On a little-endian machine the uint 26 (0x1a) becomes "a1000000".
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

} // namespace

LoginBackground::LoginBackground() : m_decoder(std::make_unique<Decoder>())
{
    m_decoder->start();
    current = this;
}

LoginBackground::~LoginBackground()
{
    // A newer object may have taken over current, which then must stay set.
    if (current == this)
        current = nullptr;
    // Destroying a QThread that still runs would abort the program.
    if (m_decoder)
        m_decoder->wait();
}

void LoginBackground::install()
{
    if (!current || !current->m_decoder)
        return;
    const std::unique_ptr<Decoder> decoder = std::move(current->m_decoder);
    decoder->wait();
    if (!decoder->image.isNull())
        QPixmapCache::insert(pixmapCacheKey(path), QPixmap::fromImage(std::move(decoder->image)));
}

QString LoginBackground::pixmapCacheKey(const QString& fileName)
{
    // The pixel type of a pixmap that QPixmap's file constructor loads (QPlatformPixmap::PixmapType).
    const uint pixmapType = 0;
    const QFileInfo info(fileName);
    // The number widths are part of the key: 8, 16 and 8 digits.
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           hexBytes(uint(info.lastModified().toSecsSinceEpoch())) + hexBytes(quint64(info.size())) +
           hexBytes(pixmapType);
}
