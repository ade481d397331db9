#ifndef PLANSERVICE_ADVERTISEMENTSITE_H
#define PLANSERVICE_ADVERTISEMENTSITE_H

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>

namespace PlanService {

// The service's small web site on the advertisement port: the official-site page "/", one page
// per advertisement ("/ad/1", ...) and the advertisement images ("/img/ad1.gif" animated,
// "/img/ad2.png", "/img/ad3.png"), all made in memory at start.
class AdvertisementSite
{
public:
    // siteUrl is the site's own address without a trailing "/", "http://127.0.0.1:8888".
    AdvertisementSite(const QString& siteUrl, const QString& latestVersion);

    // [{"url": page, "img": image}, ...] in carousel order.
    QJsonArray advertisements() const { return m_advertisements; }
    // The page or image at path; false when the site has none.
    bool find(const QString& path, QByteArray* body, QByteArray* contentType) const;

private:
    struct Resource
    {
        QByteArray body;
        QByteArray contentType;
    };

    QHash<QString, Resource> m_resources;
    QJsonArray m_advertisements;
};

} // namespace PlanService

#endif // PLANSERVICE_ADVERTISEMENTSITE_H
