#ifndef DIALOG_SEND_H
#define DIALOG_SEND_H

#include <QDialog>
#include <QJsonArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class FrameTitleBar;
class QCheckBox;
class QLibrary;
class QVBoxLayout;

namespace Ui {
class Dialog_Send;
}

// Sends the plans of the main window to open QQ/WeChat group chats. The mass-texting library lists
// the open group windows as targets ("title|id", read by TargetEntries); a send composes the
// message, writes it with the ticked target ids as the send job (SendJob) and starts the message
// sender program, which reads the job. While sending, the main window calls setLatestDraw and
// sendPlans again after every new draw.
class Dialog_Send : public QDialog
{
    Q_OBJECT

public:
    // planLetter is the plan group's letter ("A" for the first tab); plans are the contents of the
    // pressed plan buttons in the order they were pressed; parent is the main window, whose
    // rectangle the dialog stays inside when dragged.
    explicit Dialog_Send(const QString& planLetter, const QList<QJsonArray>& plans,
                         QWidget* parent = nullptr);
    ~Dialog_Send() override;

    // Where the plans that "发送" sends come from, asked at the moment it is pressed: the contents
    // shown then, or none while they are still being refreshed after a draw (the send after the draw
    // follows once they have caught up). Without a source it sends the contents given at construction.
    using PlanSource = std::function<std::optional<QList<QJsonArray>>()>;
    void setPlanSource(PlanSource source) { planSource = std::move(source); }

    // Takes the newest draw ("period_numbers"); anything else keeps the previous draw.
    void setLatestDraw(const QString& draw);
    // Composes the message for the given plan contents and hands it to the message sender. A send
    // that cannot go out (no mass-texting component, no group ticked, a job that cannot be written,
    // a sender that cannot start) says why in the dialog, ends the sending and gives false.
    bool sendPlans(const QList<QJsonArray>& contents);
    // Composes the message for the given plan contents from the options (SendText); composedText()
    // holds it.
    void composeText(const QList<QJsonArray>& contents);
    // Writes the send job (ticked target ids, message, format) and starts the message sender.
    // Returns why that failed, empty when the sender was started. A job that could not be written
    // starts no sender, so it cannot deliver an earlier job again.
    QString startSender(const QString& format);
    // Asks the mass-texting library for the open group windows and rebuilds the target boxes.
    void flushContainter();
    // Replaces the target boxes by one unticked box per entry, showing its title, added to layout.
    void createCheckBoxes(QVBoxLayout* layout, const QStringList& entries);
    // Reads the saved closing words into the closing-words box.
    void loadConclusion();

    // The message composed by the last send.
    const QString& composedText() const { return text; }

    // Set between a press of "发送" and the next press (or "关闭").
    bool sending;

public slots:
    // Escape, close() and the window manager's close end the dialog the way "关闭" does, so no
    // hidden dialog goes on sending after each draw.
    void reject() override;

signals:
    void dialogClose();

private slots:
    void on_pushButton_close_clicked();
    void moveEvent(QPoint step);
    void on_pushButton_send_clicked();
    void on_checkBox_send_period_stateChanged(int arg1);
    void on_checkBox_plan_name_stateChanged(int arg1);
    void on_checkBox_3_stateChanged(int arg1);
    void on_pushButton_save_clicked();
    void on_toolButton_flush_clicked();

protected:
    using QDialog::moveEvent;

private:
    void applyStyleSheets();
    void setSending(bool on);
    // Why a send cannot go out now; empty when it can.
    QString sendProblem() const;
    // Leaves the sending state and shows problem, when there is one; true when it did.
    bool stopSending(const QString& problem);
    // The ids of the ticked targets, in list order; a ticked target without an id is left out.
    QStringList targetIds() const;

    std::unique_ptr<Ui::Dialog_Send> ui;
    FrameTitleBar* titleBar;
    QLibrary* library;
    QStringList windows;
    QList<QCheckBox*> checkBoxes;
    QString text;
    QList<QJsonArray> plans;
    PlanSource planSource;
    bool withDrawNumber;
    int periodCount;
    QString plannerName;
    QString drawPeriod;
    QString drawNumbers;
    // The notice line's own text, shown again when a send goes out.
    QString notice;
};

#endif // DIALOG_SEND_H
