#ifndef UPDATEWINDOW_H
#define UPDATEWINDOW_H

#include <QWidget>

namespace Ui {
class UpdateWindow;
}
class Updater;

// The updater's window: what the update is doing, a progress bar with the bytes received and a
// cancel button, which closes the window once the update has ended. A failure is shown as one
// message with the official site as a link.
class UpdateWindow : public QWidget
{
    Q_OBJECT
public:
    UpdateWindow(Updater* updater, const QString& officialSite, QWidget* parent = nullptr);
    ~UpdateWindow() override;

private slots:
    void on_pushButton_cancel_clicked();
    void on_label_message_linkActivated(const QString& link);
    void showStep(const QString& text);
    void showProgress(qint64 received, qint64 total);
    void showFailure(const QString& message);
    void showSuccess(const QString& message);

private:
    void end(const QString& richText);

    Ui::UpdateWindow* ui;
    Updater* m_updater;
    QString m_officialSite;
    bool m_ended = false;
};

#endif // UPDATEWINDOW_H
