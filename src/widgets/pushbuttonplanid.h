#ifndef PUSHBUTTONPLANID_H
#define PUSHBUTTONPLANID_H

#include <QJsonArray>
#include <QNetworkRequest>
#include <QPushButton>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One plan of the catalogue: the button the user presses to choose the plan, and the holder of the
// plan's rows. Pressing it fetches the plan content; each reply with rows becomes the plan's text.
class PushButtonPlanId : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButtonPlanId(const QString& planName, const QString& planId, QWidget* parent = nullptr);

    void setRequestParams(const QString& userId, const QString& planLetter, const QString& periodCount);
    void requestPlanMsg();
    void resetButton();

    // Stores the plan rows, composes the plan text from them, records the newest row's award phase
    // and announces the new text.
    void composePlanText(const QJsonArray& planContent);

    // The plan text of a plan content (rows newest first), as PlanText composes it.
    static QString composeText(const QJsonArray& planContent);

    bool isPressed() const { return m_pressed; }
    QString planText() const { return m_planText; }
    QJsonArray planContent() const { return m_planContent; }

    // The "awardPhase" of the newest row of the last composed content: the period that row waits
    // for or was settled in.
    QString latestAwardPhase;

signals:
    void requestNewData();
    void requestMsg(QString str);

public slots:
    void replyFinishedPlanMsg(QNetworkReply* r);
    void buttonPressed();

private:
    QString m_planName;
    bool m_pressed = false;
    QString m_planText;
    QJsonArray m_planContent;
    QNetworkAccessManager* m_manager;
    QNetworkRequest m_request;
    QString m_userId;
    QString m_planId;
    QString m_planLetter;
    QString m_periodCount;
};

#endif // PUSHBUTTONPLANID_H
