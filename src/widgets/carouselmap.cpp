#include "widgets/carouselmap.h"
#include "ui_carouselmap.h"

#include "globalvariable.h"
#include "network/requestretry.h"
#include "network/serviceaddress.h"
#include "network/servicerequest.h"
#include "pictures/gifcache.h"
#include "pictures/picturequota.h"
#include "startup/logging.h"
#include "widgets/imagelabel.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

CarouselMap::CarouselMap(QWidget* parent)
    : QWidget(parent), ui(new Ui::CarouselMap), request(ServiceRequest::formRequest()),
      manager(new QNetworkAccessManager(this)), retry(new RequestRetry(this)),
      quota(std::make_shared<PictureQuota>())
{
    ui->setupUi(this);
    retry->setObjectName(QStringLiteral("advertisementRetry"));
    connect(manager, &QNetworkAccessManager::finished, this, &CarouselMap::requestFinish);
    connect(retry, &RequestRetry::retryDue, this, &CarouselMap::requestList);
    requestList();
}

void CarouselMap::requestList()
{
    // The advertisement service has no "/vq" path segment.
    const QUrl url = ServiceRequest::addressUrl(ServiceAddress::advertising(),
                                                QStringLiteral("/app/common/advertising?appId=%1&os=1"),
                                                {GlobalVariable::appId});
    ServiceRequest::post(manager, request, url);
}

// The labels go after this, each ending its download: none of those waiting may start meanwhile.
CarouselMap::~CarouselMap()
{
    quota->cancelQueued();
}

QString CarouselMap::linkAt(const quint16& index) const
{
    // value() gives an empty string past the end. With three advertisements the copy page has
    // index 3, so a caller must map it to 0 to get its link.
    return links.value(index);
}

bool CarouselMap::readAdvertisements(const QString& replyText, QStringList* links, QStringList* images)
{
    const QJsonObject object = ServiceReply::object(replyText);
    if (!ServiceReply::statusTextIsZero(object))
        return false;
    const QJsonArray data = object.value(QStringLiteral("data")).toArray();
    // One page is kept free for the copy: at most 254 advertisements plus the copy make 255.
    const int count = qMin(data.size(), int(maxPageCount) - 1);
    for (int i = 0; i < count; ++i) {
        const QJsonObject advertisement = data.at(i).toObject();
        links->append(ServiceReply::string(advertisement, QStringLiteral("url")));
        images->append(ServiceReply::string(advertisement, QStringLiteral("img")));
    }
    return true;
}

void CarouselMap::requestFinish(QNetworkReply* reply)
{
    // Cleared before the reply is judged, so after a failure linkAt() finds no link.
    links.clear();
    images.clear();
    const QString text = ServiceReply::readText(reply);
    qCDebug(lcAds) << "void CarouselMap::requestFinish(QNetworkReply *r)" << text;
    if (!RequestRetry::answerOf(text)) {
        retry->failed();
        return;
    }
    retry->succeeded();
    // An answer whose status is not a success leaves the cache and the layout untouched and sends
    // no page count.
    if (!readAdvertisements(text, &links, &images))
        return;
    GifCache::prune(images);
    adCount = links.size();
    // The count includes the copy page: 0 gives 0, 1 gives 1 and 3 gives 4.
    emit getDatasCount(adCount > 1 ? adCount + 1 : adCount);
    addImageLabels();
}

void CarouselMap::addImageLabels()
{
    for (const QString& image : qAsConst(images)) {
        auto* label = new ImageLabel(image, quota);
        label->setFixedSize(pageWidth, pageHeight);
        ui->horizontalLayout->addWidget(label);
    }
    if (adCount > 1) {
        // The copy page takes the slot the layout leaves for it.
        ui->horizontalLayout->addWidget(new ImageLabel(images.first(), quota));
        // Three advertisements make a strip of 4 * 628 = 2512 pixels.
        setFixedSize((adCount + 1) * pageWidth, pageHeight);
    } else {
        setFixedSize(pageWidth, pageHeight);
    }
}
