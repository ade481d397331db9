/*
 * Shows an Updater's progress and outcome, driven by its signals. Steps and byte counts update the
 * widgets until a failure or success reaches end, which turns the cancel button into a close
 * button.
 */
#include "updatewindow.h"

#include "network/weblink.h"
#include "ui_updatewindow.h"
#include "updater.h"

#include <QLocale>

UpdateWindow::UpdateWindow(Updater* updater, const QString& officialSite, QWidget* parent)
    : QWidget(parent), ui(new Ui::UpdateWindow), m_updater(updater), m_officialSite(officialSite)
{
    // setupUi also connects the on_..._... slots by widget name, so renaming a widget in the form
    // silently disconnects its slot.
    ui->setupUi(this);
    connect(updater, SIGNAL(stepChanged(QString)), this, SLOT(showStep(QString)));
    connect(updater, SIGNAL(progressChanged(qint64, qint64)), this, SLOT(showProgress(qint64, qint64)));
    connect(updater, SIGNAL(failed(QString)), this, SLOT(showFailure(QString)));
    connect(updater, SIGNAL(succeeded(QString)), this, SLOT(showSuccess(QString)));
}

UpdateWindow::~UpdateWindow()
{
    delete ui;
}

void UpdateWindow::on_pushButton_cancel_clicked()
{
    // Before the end, the button only asks the updater to cancel; the window stays open.
    if (m_ended)
        close();
    else
        m_updater->cancel();
}

void UpdateWindow::on_label_message_linkActivated(const QString& link)
{
    WebLink::open(link);
}

void UpdateWindow::showStep(const QString& text)
{
    ui->label_step->setText(text);
    // An empty range makes the bar show a busy state until showProgress sets a real one.
    ui->progressBar->setRange(0, 0);
    ui->label_bytes->clear();
}

void UpdateWindow::showProgress(qint64 received, qint64 total)
{
    const QLocale locale;
    ui->progressBar->setRange(0, 1000);
    // Thousandths fit the bar's int range whatever the file size: 5000000 of 20000000 bytes gives
    // 250. An unknown total shows 0.
    ui->progressBar->setValue(total > 0 ? static_cast<int>(received * 1000 / total) : 0);
    ui->label_bytes->setText(QStringLiteral("已接收 %1 / %2")
                                 .arg(locale.formattedDataSize(received), locale.formattedDataSize(total)));
}

void UpdateWindow::showFailure(const QString& message)
{
    // The message is escaped before the markup is added, so only the line break and link act as
    // rich text.
    QString text = message.toHtmlEscaped();
    if (!WebLink::fromServiceText(m_officialSite).isEmpty())
        text += QStringLiteral("<br>请到官网下载最新版本：") + WebLink::richTextAnchor(m_officialSite);
    ui->label_step->setText(QStringLiteral("更新未完成"));
    ui->progressBar->setRange(0, 1);
    ui->progressBar->setValue(0);
    end(text);
}

void UpdateWindow::showSuccess(const QString& message)
{
    ui->label_step->setText(QStringLiteral("更新完成"));
    ui->progressBar->setRange(0, 1);
    ui->progressBar->setValue(1);
    end(message.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

void UpdateWindow::end(const QString& richText)
{
    m_ended = true;
    ui->label_message->setText(richText);
    ui->pushButton_cancel->setText(QStringLiteral("关闭"));
}
