#include "widgets/dialog_send.h"
#include "ui_dialog_send.h"

#include "gui/styles.h"
#include "lottery/drawrecord.h"
#include "lottery/sendtext.h"
#include "platform/externalprograms.h"
#include "sending/targetentries.h"
#include "startup/logging.h"
#include "widgets/frametitlebar.h"
#include "widgets/targetcheckbox.h"
#include "workingfolder/closingwords.h"
#include "workingfolder/sendjob.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Why a send did not go out, shown in the dialog's notice line.
const QString kNoComponentText = QStringLiteral("未找到群发组件");
const QString kNoGroupText = QStringLiteral("请先勾选要发送的群");
const QString kJobNotWrittenText = QStringLiteral("群发内容无法保存，请检查程序目录");
const QString kSenderNotStartedText = QStringLiteral("群发组件无法启动");

// The message sender exists where the client will start it from.
bool messageSenderFound()
{
    const QString sender = ExternalPrograms::messageSender();
    return QFileInfo(sender).isAbsolute() ? QFileInfo(sender).isExecutable()
                                          : !QStandardPaths::findExecutable(sender).isEmpty();
}

// An option's line edit is grey and disabled while its box is unticked; ticking the box enables it
// with its own look and puts the cursor there.
void switchOptionLineEdit(QLineEdit* edit, bool enabled, const QString& enabledStyle)
{
    edit->setEnabled(enabled);
    if (enabled) {
        edit->setStyleSheet(enabledStyle);
        edit->setFocus(Qt::OtherFocusReason);
    } else {
        edit->setStyleSheet(Styles::Send::disabledLineEdit);
    }
}

} // namespace

Dialog_Send::Dialog_Send(const QString& planLetter, const QList<QJsonArray>& plans, QWidget* parent)
    : QDialog(parent), sending(false), ui(new Ui::Dialog_Send), titleBar(nullptr), library(nullptr),
      plans(plans), withDrawNumber(false), periodCount(50)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    titleBar = new FrameTitleBar;
    titleBar->hideWindowButtons();
    titleBar->setStyleSheet(Styles::Send::titleBar);
    titleBar->setTitle(QStringLiteral("重庆时时彩-QQ群发"));
    titleBar->setIcon(QStringLiteral("F:/qq_icon.png"));
    ui->horizontalLayout->addWidget(titleBar);
    connect(titleBar, SIGNAL(move_event(QPoint)), this, SLOT(moveEvent(QPoint)));

    applyStyleSheets();
    notice = ui->label_2->text();

    library = new QLibrary(ExternalPrograms::massTextingLibrary(), this);
    if (library->load()) {
        qCDebug(lcSending) << "++++++++load success+++++++++";
        flushContainter();
    } else {
        qCDebug(lcSending).noquote() << library->errorString();
        ui->label_noComponent->show();
    }

    plannerName = QStringLiteral("%1计划").arg(planLetter);
    ui->lineEdit_send_period->setText(QString::number(periodCount));
    ui->lineEdit_plan_name->setText(plannerName);
    ui->lineEdit_send_period->setEnabled(false);
    ui->lineEdit_plan_name->setEnabled(false);

    loadConclusion();
}

void Dialog_Send::applyStyleSheets()
{
    ui->checkBox_plan_name->setStyleSheet(Styles::Send::plannerNameBox);
    ui->checkBox_3->setStyleSheet(Styles::Send::optionBox);
    ui->checkBox_isImage->setStyleSheet(Styles::Send::optionBox);
    ui->checkBox_send_period->setStyleSheet(Styles::Send::optionBox);
    ui->label_3->setStyleSheet(Styles::Send::marker);
    ui->label_4->setStyleSheet(Styles::Send::marker);
    ui->pushButton_save->setStyleSheet(Styles::Send::saveButton);
    ui->pushButton_close->setStyleSheet(Styles::Send::bigButton);
    ui->pushButton_send->setStyleSheet(Styles::Send::bigButton);
    ui->toolButton_flush->setStyleSheet(Styles::Send::refreshButton);
    ui->lineEdit_send_period->setStyleSheet(Styles::Send::disabledLineEdit);
    ui->lineEdit_plan_name->setStyleSheet(Styles::Send::disabledLineEdit);
}

Dialog_Send::~Dialog_Send() = default;

void Dialog_Send::setLatestDraw(const QString& draw)
{
    const std::optional<DrawRecord> record = DrawRecord::parse(draw);
    if (!record)
        return;
    drawPeriod = record->period;
    drawNumbers = record->numbers;
}

bool Dialog_Send::sendPlans(const QList<QJsonArray>& contents)
{
    composeText(contents);
    QString problem = sendProblem();
    if (problem.isEmpty())
        problem = startSender(ui->checkBox_isImage->checkState() == Qt::Checked ? QStringLiteral("image")
                                                                                : QStringLiteral("text"));
    return !stopSending(problem);
}

bool Dialog_Send::stopSending(const QString& problem)
{
    if (problem.isEmpty())
        return false;
    // A send that did not go out ends the sending: the user sees why and may press "发送" again.
    setSending(false);
    ui->label_2->setText(problem);
    return true;
}

QString Dialog_Send::sendProblem() const
{
    // A library without the window query is no mass-texting component either.
    if (!library->isLoaded() || !library->resolve("GetWindowsInfo") || !messageSenderFound())
        return kNoComponentText;
    if (targetIds().isEmpty())
        return kNoGroupText;
    return QString();
}

void Dialog_Send::composeText(const QList<QJsonArray>& contents)
{
    periodCount = ui->lineEdit_send_period->text().toInt(nullptr, 10);
    SendText::Options options;
    options.rowsPerPlan = periodCount;
    options.plannerText = ui->lineEdit_plan_name->text();
    if (withDrawNumber)
        options.draw = DrawRecord{drawPeriod, drawNumbers};
    options.closingWords = ui->textEdit_end->toPlainText();
    text = SendText::compose(contents, options);
}

QString Dialog_Send::startSender(const QString& format)
{
    // The sender reads the job when it starts, so the file must hold it first.
    if (!SendJob{targetIds(), text, format}.write())
        return kJobNotWrittenText;
    if (!QProcess::startDetached(ExternalPrograms::messageSender(), QStringList()))
        return kSenderNotStartedText;
    return QString();
}

QStringList Dialog_Send::targetIds() const
{
    QStringList ticked;
    for (int i = 0; i < windows.size() && i < checkBoxes.size(); ++i) {
        if (checkBoxes.at(i)->isChecked())
            ticked.append(windows.at(i));
    }
    return TargetEntries::ids(ticked);
}

void Dialog_Send::flushContainter()
{
    // QLibrary does not try a library again once loading it failed; naming it anew does, so a
    // library installed since is found by the refresh button.
    if (!library->isLoaded())
        library->setFileName(ExternalPrograms::massTextingLibrary());
    using GetWindowsInfo = const char* (*)();
    const auto getWindowsInfo = reinterpret_cast<GetWindowsInfo>(library->resolve("GetWindowsInfo"));
    ui->label_noComponent->setVisible(!getWindowsInfo);
    if (!getWindowsInfo)
        return;

    windows = TargetEntries::listed(getWindowsInfo());
    if (!windows.isEmpty())
        qCDebug(lcSending) << "msg count:" << windows.size();
    createCheckBoxes(ui->verticalLayout_items, windows);
}

void Dialog_Send::createCheckBoxes(QVBoxLayout* layout, const QStringList& entries)
{
    for (QCheckBox* box : qAsConst(checkBoxes))
        box->deleteLater();
    checkBoxes.clear();
    for (const QString& entry : entries) {
        auto* box = new TargetCheckBox(TargetEntries::read(entry).title);
        box->setStyleSheet(Styles::checkBoxIndicators);
        checkBoxes.append(box);
        layout->addWidget(box);
    }
}

void Dialog_Send::loadConclusion()
{
    ui->textEdit_end->setPlainText(ClosingWords::load());
}

void Dialog_Send::on_pushButton_close_clicked()
{
    sending = false;
    emit dialogClose();
}

void Dialog_Send::reject()
{
    on_pushButton_close_clicked();
    QDialog::reject();
}

void Dialog_Send::moveEvent(QPoint step)
{
    const QPoint target = pos() + step;
    if (const QWidget* mainWindow = parentWidget()) {
        const bool inside = target.x() >= mainWindow->x() && target.y() >= mainWindow->y() &&
                            target.x() <= mainWindow->x() + mainWindow->width() - width() &&
                            target.y() <= mainWindow->y() + mainWindow->height() - height();
        if (!inside)
            return;
    }
    move(target);
}

void Dialog_Send::on_pushButton_send_clicked()
{
    setSending(!sending);
    if (!sending)
        return;
    // While the plan area refreshes after a draw, the fresh plans go out with the draw's own send;
    // what would keep them from going out is told now.
    const std::optional<QList<QJsonArray>> contents = planSource ? planSource() : plans;
    if (contents)
        sendPlans(*contents);
    else
        stopSending(sendProblem());
}

void Dialog_Send::setSending(bool on)
{
    sending = on;
    if (sending) {
        ui->pushButton_send->setText(QStringLiteral("停止发送"));
        ui->frame_main->setEnabled(false);
        ui->label_2->setText(notice);
    } else {
        // Stopping ends the sends after each draw; a sender already started finishes its job.
        ui->pushButton_send->setText(QStringLiteral("发送"));
        ui->frame_main->setEnabled(true);
    }
}

void Dialog_Send::on_checkBox_send_period_stateChanged(int arg1)
{
    qCDebug(lcSending) << "void Dialog_Send::on_checkBox_send_period_stateChanged(int arg1)" << arg1;
    switchOptionLineEdit(ui->lineEdit_send_period, arg1 != 0, Styles::Send::periodCountEdit);
}

void Dialog_Send::on_checkBox_plan_name_stateChanged(int arg1)
{
    switchOptionLineEdit(ui->lineEdit_plan_name, arg1 != 0, Styles::Send::plannerNameEdit);
}

void Dialog_Send::on_checkBox_3_stateChanged(int arg1)
{
    withDrawNumber = arg1 != 0;
}

void Dialog_Send::on_pushButton_save_clicked()
{
    ClosingWords::save(ui->textEdit_end->toPlainText());
}

void Dialog_Send::on_toolButton_flush_clicked()
{
    flushContainter();
}
