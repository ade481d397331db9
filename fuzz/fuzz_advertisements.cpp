// An advertisement list reply, read into links and picture addresses as the advertisement strip
// reads it, through to what leaves the client: whatever the list says, only http and https links
// with a host reach the desktop or the network, and a cached picture stays inside the cache folder.
#include "fuzzsupport.h"
#include "network/weblink.h"
#include "pictures/gifcache.h"
#include "widgets/carouselmap.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Stands in for the desktop's browser.
class Desktop : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

Desktop* desktop = nullptr;

void checkWebAddress(const QUrl& url)
{
    FuzzSupport::check(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"),
                       "only http and https addresses are followed");
    FuzzSupport::check(!url.host().isEmpty(), "a followed address has a host");
    FuzzSupport::check(url.userInfo().isEmpty(), "a followed address carries no user info");
}

void checkLinkOpened(const QString& link)
{
    desktop->opened.clear();
    const QUrl handed = WebLink::open(link);
    if (handed.isEmpty()) {
        FuzzSupport::check(desktop->opened.isEmpty(), "a refused link reaches no browser");
        return;
    }
    checkWebAddress(handed);
    FuzzSupport::check(desktop->opened == QList<QUrl>{handed}, "the browser gets the link checked");
}

// The cache path of a picture names a file directly inside the cache folder, on Windows too.
bool checkCacheName(const QString& image)
{
    const QString path = GifCache::pathFor(image);
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    const QString name = file.fileName();
    FuzzSupport::check(QDir::cleanPath(path) ==
                               QDir::cleanPath(GifCache::folder() + QLatin1Char('/') + name) &&
                           file.path() == GifCache::folder(),
                       "a cache path is the cache folder and one name");
    FuzzSupport::check(!name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':')),
                       "a cache name names no other folder, drive or stream on Windows");
    FuzzSupport::check(!GifCache::isWindowsDeviceName(name), "a cache name is no Windows device");
    return true;
}

// Stores a file under the picture's cache name and looks where it landed.
void checkStoredInsideFolder(const QString& image)
{
    const QString path = GifCache::pathFor(image);
    FuzzSupport::InScratchFolder scratch;
    FuzzSupport::check(GifCache::store(path, QByteArrayLiteral("GIF89a")), "a cache name can be written");
    const QDir folder(GifCache::folder());
    FuzzSupport::check(QFileInfo(path).canonicalPath() == folder.canonicalPath(),
                       "a cached file lies directly in the cache folder");
    FuzzSupport::check(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                           QStringList{QFileInfo(path).fileName()},
                       "the cached file is the folder's only entry");
    FuzzSupport::check(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                           QStringList{QStringLiteral("tmp")},
                       "nothing is written beside the cache folder");
    FuzzSupport::check(QFile::remove(path), "the cached file can be removed");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(true);
    desktop = new Desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), desktop, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), desktop, "openUrl");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList links;
    QStringList images;
    const bool read =
        CarouselMap::readAdvertisements(QString::fromUtf8(FuzzSupport::bytes(data, size)), &links, &images);
    FuzzSupport::check(read || links.isEmpty(), "a failed reply gives no advertisements");
    FuzzSupport::check(links.size() == images.size(), "every advertisement has a link and a picture");
    FuzzSupport::check(links.size() < int(CarouselMap::maxPageCount), "the pages fit the carousel's count");
    for (const QString& link : qAsConst(links))
        checkLinkOpened(link);
    // Writing a file is slow: the first picture with a cache name is written, the others checked.
    bool written = false;
    for (const QString& image : qAsConst(images)) {
        const QUrl fetched = WebLink::fromServiceText(image);
        if (!fetched.isEmpty())
            checkWebAddress(fetched);
        if (checkCacheName(image) && !written) {
            checkStoredInsideFolder(image);
            written = true;
        }
    }
    return 0;
}

#include "fuzz_advertisements.moc"
