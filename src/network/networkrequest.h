#ifndef NETWORKREQUEST_H
#define NETWORKREQUEST_H

#include <QHash>
#include <QJsonArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QStringList>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class RequestRetry;
class ServiceOutage;

// The main window's source of lottery data: the draw history, the plan catalogue and the time to
// the next draw. While the main window waits for a draw, it polls the newest history record once
// a second and hands it on only when its numbers differ from the newest ones handed on before.
// A history, catalogue or next-draw request that gets no answer (no reply, or a body that is no
// JSON object) is sent again later (see RequestRetry: "historyRetry", "catalogueRetry" and
// "nextDrawRetry" among its children); an answer is not, even one with nothing in it or a refusal.
// The one-record polls are not sent again either, as the next tick polls again anyway. Every request
// ends within the time limits of TransferLimits, so a request the service holds open or trickles
// fails like any other. A polled draw whose period lies beyond the next after the one shown before
// means that draws were missed (the service was away, the machine slept): the whole history is asked
// for again and handed on as the draw. ServiceOutage ("serviceOutage") tells when nothing has been
// answered for a while.
class NetWorkRequest : public QObject
{
    Q_OBJECT
public:
    // A catalogue holds a few dozen plans, and every entry handed on becomes a plan button with its
    // own access manager: the plans past this many are neither shown nor ever asked for.
    static constexpr int maxCatalogueEntries = 200;

    // Sends the first history request (the newest 50 draws) at once.
    explicit NetWorkRequest(QObject* parent = nullptr);

    void requestData(int pageSize, const QString& tableName);
    void requestPlansAll();
    void requestTimeSecond(const QString& lotteryName);
    void startPeriodTimer();
    void stopPeriodTimer();
    // True from the countdown's end until the next countdown value, and while a draw found by a poll
    // (or the history asked for again after missed draws) is handed on: a record handed on meanwhile
    // is a new draw.
    bool isPolling() const;
    ServiceOutage* outage() const { return m_outage; }

    // Reads the first maxRecords draw records of a history reply into the latest list (a reply may
    // hold more than were asked for); false when it held none.
    bool parseData(const QString& text, int maxRecords);

    // The first maxCatalogueEntries entries of a catalogue that name a plan id; an entry without one
    // could ask for no plan.
    static QJsonArray boundedCatalogue(const QJsonArray& plans);

public slots:
    void replyFinished(QNetworkReply* r);
    void replyFinishedPlans(QNetworkReply* r);
    void replyFinishedTimeSecond(QNetworkReply* r);
    void newPeriod();

signals:
    void getData(QStringList strList);
    void getPlansAll(QJsonArray jsonArray);
    void getTimeSecond(quint32 u_second);

private:
    // What a history request asked for, kept with its reply until the reply is handled.
    struct HistoryRequest
    {
        // The most records the reply may contribute.
        int pageSize = 0;
        QString table;
        // A one-record poll, which is not asked again when it gets no answer: the next tick polls.
        bool poll = false;
        // Requests are numbered as they are sent; a reply to a request older than one whose records
        // were already read is stale and dropped.
        quint64 sequence = 0;
    };

    // Reads the records of a history reply's object into the latest list; false when it held none.
    bool readRecords(const QJsonObject& reply, int maxRecords);
    void postHistory(HistoryRequest request);
    // The service answered (answer) or not.
    void noteReply(bool answer);

    QNetworkAccessManager* m_historyManager;
    QNetworkAccessManager* m_catalogueManager;
    QNetworkAccessManager* m_nextDrawManager;
    QNetworkRequest m_request;
    QStringList m_latestList;
    QStringList m_previousList;
    QTimer* m_periodTimer;
    // A one-record poll has been sent and its reply has not been handled yet.
    bool m_pollUnderWay = false;
    // Draws were missed and the whole history is asked for again; polls wait for it.
    bool m_catchingUp = false;
    // A draw is being handed on.
    bool m_handingOnDraw = false;
    // The sequence of the last history request sent, and of the last one whose records were read.
    quint64 m_historySent = 0;
    quint64 m_historyRead = 0;
    // The history requests under way, by their replies.
    QHash<QNetworkReply*, HistoryRequest> m_historyRequests;
    // What the retries ask for again: the last history request (not a poll) and the lottery of the
    // last next-draw request sent.
    HistoryRequest m_historyToRetry;
    QString m_nextDrawLottery;
    RequestRetry* m_historyRetry;
    RequestRetry* m_catalogueRetry;
    RequestRetry* m_nextDrawRetry;
    ServiceOutage* m_outage;
};

#endif // NETWORKREQUEST_H
