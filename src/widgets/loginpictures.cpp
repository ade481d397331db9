#include "widgets/loginpictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>
#include <QVector>

#include <utility>

namespace {

struct Picture
{
    const char* path;
    const char* format;
};

// The backdrop is stored as JPEG data under its fixed name; the window's close button and the login
// panel's icons and check box are PNG pictures. The change panel's QQ icon is polished hidden.
const Picture kPictures[] = {
    {":/images/background.png", "jpeg"},
    {":/images/close_press.png", "png"},
    {":/images/account.png", "png"},
    {":/images/passwd.png", "png"},
    {":/images/QQ.png", "png"},
    {":/images/checkbox.png", "png"},
    {":/images/checkbox_checked.png", "png"},
};

// QPixmap::load writes each number as the hexadecimal digits of its bytes in memory order, the low
// digit of each byte first.
template <typename Number> QString hexBytes(Number value)
{
    static const char digits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    QString text;
    text.reserve(2 * int(sizeof(Number)));
    for (size_t i = 0; i < sizeof(Number); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

} // namespace

class LoginPictures::Decoder : public QThread
{
public:
    QVector<std::pair<QString, QImage>> images;

protected:
    void run() override
    {
        for (const Picture& picture : kPictures) {
            QImageReader reader(QString::fromLatin1(picture.path), picture.format);
            // Only the reader of the named format: asking every plugin would load them all.
            reader.setAutoDetectImageFormat(false);
            QImage image = reader.read();
            if (!image.isNull())
                images.append({reader.fileName(), std::move(image)});
        }
    }
};

namespace {

LoginPictures* current = nullptr;

} // namespace

LoginPictures::LoginPictures() : m_decoder(std::make_unique<Decoder>())
{
    m_decoder->start();
    current = this;
}

LoginPictures::~LoginPictures()
{
    if (current == this)
        current = nullptr;
    if (m_decoder)
        m_decoder->wait();
}

void LoginPictures::install()
{
    if (!current || !current->m_decoder)
        return;
    const std::unique_ptr<Decoder> decoder = std::move(current->m_decoder);
    decoder->wait();
    for (auto& [path, image] : decoder->images)
        QPixmapCache::insert(pixmapCacheKey(path), QPixmap::fromImage(std::move(image)));
}

QString LoginPictures::pixmapCacheKey(const QString& fileName)
{
    // The pixel type of a pixmap that QPixmap's file constructor loads (QPlatformPixmap::PixmapType).
    const uint pixmapType = 0;
    const QFileInfo info(fileName);
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           hexBytes(uint(info.lastModified().toSecsSinceEpoch())) + hexBytes(quint64(info.size())) +
           hexBytes(pixmapType);
}
