#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QJsonArray>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class Dialog_Period;
class Dialog_Send;
class FrameTitleBar;
class NetWorkRequest;
class PushButtonPlanId;
class QScrollBar;
class QTimer;
class QVBoxLayout;
class WakeWatch;
class widget_history_OpenCode;

namespace Ui {
class MainWindow;
}

// The working window: the current draw with its countdown, the draw history, the plan buttons
// under the tab bar of plan groups, the text of the pressed plans, group sending and the
// advertisement strip.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setUid(const QString& uid);
    void setVersionText(const QString& text);

    // The plan text shown and copied; the draw list, newest first.
    QString planText() const { return m_planText; }
    QStringList drawList() const { return m_drawList; }
    NetWorkRequest* hub() const { return m_hub; }
    Dialog_Send* sendDialog() const { return m_dialogSend; }
    Dialog_Period* periodDialog() const { return m_dialogPeriod; }
    QTimer* refreshTimer() const { return m_refreshTimer; }
    // Ends the status line's notice that the plan text was copied.
    QTimer* copyNoticeTimer() const { return m_copyNoticeTimer; }
    // The letter of the chosen plan group, sent with every plan request.
    QString planLetter() const { return m_planLetter; }
    bool isDrawPending() const { return m_drawPending; }
    WakeWatch* wakeWatch() const { return m_wakeWatch; }

    // "mm:ss" or "hh:mm:ss" for the seconds left; each field shows two digits.
    static QString countdownText(quint32 seconds);
    // The period with "-" after its eighth character (shorter periods padded with blanks).
    static QString displayPeriod(const QString& period);

public slots:
    void requestPressedButtonData();
    void updatePlansMsgLabel();
    void updatePlansMsgLabel(QString str);
    void updateTimeSecond(quint32 u_timeSecond);
    void updateType(quint32 u_type);
    void updatePeriod(QString strPeriod);
    void updateTimeLabel();
    void initPlansWidget(QJsonArray array);
    void moveEvent(QPoint pos);
    void openUrl(QString str);
    void closeDialogPeriod();
    void closeDialogSend();
    void setItems(QStringList list);
    void button_plans_clicked();
    void resizeEvent(QResizeEvent* event) override;
    void widget_send_clicked();
    void widget_copy_clicked();
    void widget_period_clicked();

private slots:
    // The machine slept or its clock was set: the newest draw and the countdown are asked for anew.
    void wokeUp();
    void showServiceAway(bool away);

protected:
    using QMainWindow::moveEvent;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void initStyle();
    void setScrollBarStyle(QScrollBar* scrollBar);
    void initHistoryWidget(QVBoxLayout* layout, const QStringList& records);
    QList<QJsonArray> pressedPlanContents() const;
    QString newestDraw() const;
    void sendPlansAutomatically();
    void stopRefresh();
    // At most one countdown runs: the previous one is stopped and deleted before a new one starts.
    void stopCountdown();

    std::unique_ptr<Ui::MainWindow> ui;
    FrameTitleBar* m_titleBar = nullptr;
    Dialog_Send* m_dialogSend = nullptr;
    Dialog_Period* m_dialogPeriod = nullptr;
    QList<PushButtonPlanId*> m_planButtons;
    QList<PushButtonPlanId*> m_pressedButtons;
    QList<QWidget*> m_buttonRows;
    QList<widget_history_OpenCode*> m_historyRows;
    NetWorkRequest* m_hub = nullptr;
    quint32 m_planCount = 0;
    QStringList m_drawList;
    QString m_planLetter;
    QString m_periodCount;
    QStringList m_letters;
    QString m_uid;
    // The moment of the next draw on the system clock (WallClock): the arrival of the next-draw reply
    // plus the seconds it gave.
    qint64 m_drawMomentMs = 0;
    WakeWatch* m_wakeWatch = nullptr;
    QTimer* m_countdownTimer = nullptr;
    QTimer* m_refreshTimer = nullptr;
    QTimer* m_copyNoticeTimer = nullptr;
    bool m_drawPending = false;
    QString m_planText;
    // The plans, tab or period count were chosen anew since the plan text was last shown.
    bool m_newPlanChoice = true;
    QString m_currentPeriod;
    // Set by the first resize, which comes when the window is first shown.
    bool m_laidOut = false;
};

#endif // MAINWINDOW_H
