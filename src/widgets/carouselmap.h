#ifndef CAROUSELMAP_H
#define CAROUSELMAP_H

#include <QNetworkRequest>
#include <QStringList>
#include <QWidget>

#include <memory>

class PictureQuota;
class QNetworkAccessManager;
class QNetworkReply;
class RequestRetry;

namespace Ui {
class CarouselMap;
}

// The row of advertisement images the carousel slides through: fetches the advertisement list once,
// lays out one image label per advertisement and, when there are several, a copy of the first at
// the end, so that sliding onto the copy and jumping back looks endless. A list that gets no answer
// (no connection, a deadline, a body that is no JSON object) is asked again after a pause that grows
// with each failure (RequestRetry, the child "advertisementRetry"). Once the list has arrived, the
// animation cache keeps only the files it names. The labels share one PictureQuota.
class CarouselMap : public QWidget
{
    Q_OBJECT
public:
    // The carousel counts pages, the copy included, in 8 bits; longer lists are cut to fit.
    static constexpr uint maxPageCount = 255;
    // Multiples of 4: at 125 % and 175 % as at the whole scales, every page is a whole number of the
    // screen's pixels wide and high, so the pages of the strip meet without a seam or overlap.
    static constexpr int pageWidth = 628;
    static constexpr int pageHeight = 160;

    explicit CarouselMap(QWidget* parent = nullptr);
    ~CarouselMap() override;

    // Appends the links and the picture addresses of an advertising reply to links and images, in
    // reply order and cut to the pages the carousel counts; false when the reply is not a success.
    static bool readAdvertisements(const QString& replyText, QStringList* links, QStringList* images);

    // The link of the advertisement at index; empty when there is none.
    QString linkAt(const quint16& index) const;

signals:
    void getDatasCount(uint count);

public slots:
    void requestFinish(QNetworkReply* reply);

private:
    void requestList();
    void addImageLabels();

    std::unique_ptr<Ui::CarouselMap> ui;
    QNetworkRequest request;
    QNetworkAccessManager* manager;
    RequestRetry* retry;
    std::shared_ptr<PictureQuota> quota;
    QStringList links;
    QStringList images;
    int adCount = 0;
};

#endif // CAROUSELMAP_H
