#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "clock/wakewatch.h"
#include "clock/wallclock.h"
#include "globalvariable.h"
#include "gui/containterpushbutton.h"
#include "gui/deferredrelease.h"
#include "gui/messagebox.h"
#include "gui/styles.h"
#include "lottery/drawrecord.h"
#include "network/networkrequest.h"
#include "network/serviceoutage.h"
#include "network/weblink.h"
#include "startup/displayscaling.h"
#include "widgets/dialog_period.h"
#include "widgets/dialog_send.h"
#include "widgets/frametitlebar.h"
#include "widgets/historyrowframe.h"
#include "widgets/pushbuttonplanid.h"
#include "widgets/widget_history_opencode.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

namespace {

// One countdown field: two digits, a leading "0" below ten, the first two digits above 99.
QString twoDigits(quint32 value)
{
    const QString digits = QString::number(value);
    return digits.size() < 2 ? QStringLiteral("0") + digits : digits.left(2);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    setWindowTitle(QStringLiteral("Quenfold"));
    resize(1280, 748);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);
    DisplayScaling::centreOnScreen(*this);

    m_titleBar = new FrameTitleBar(nullptr);
    connect(m_titleBar, SIGNAL(single_window_close()), this, SLOT(close()));
    connect(m_titleBar, SIGNAL(single_window_min()), this, SLOT(showMinimized()));
    connect(m_titleBar, SIGNAL(move_event(QPoint)), this, SLOT(moveEvent(QPoint)));
    ui->horizontalLayout_titleBar->addWidget(m_titleBar);

    ui->label_super_link->setText(WebLink::richTextAnchor(GlobalVariable::officialSiteUrl));
    connect(ui->label_super_link, SIGNAL(linkActivated(QString)), this, SLOT(openUrl(QString)));

    initStyle();
    setScrollBarStyle(ui->scrollArea_2->verticalScrollBar());
    setScrollBarStyle(ui->scrollArea_3->verticalScrollBar());
    setScrollBarStyle(ui->scrollArea->verticalScrollBar());
    setScrollBarStyle(ui->textBrowser_plansMsg->verticalScrollBar());

    // The hub lives as long as the window; its constructor already asks for the draw history.
    m_hub = new NetWorkRequest(this);
    connect(m_hub, SIGNAL(getData(QStringList)), this, SLOT(setItems(QStringList)));
    connect(m_hub, SIGNAL(getPlansAll(QJsonArray)), this, SLOT(initPlansWidget(QJsonArray)));
    connect(m_hub, SIGNAL(getTimeSecond(quint32)), this, SLOT(updateTimeSecond(quint32)));
    m_hub->requestPlansAll();

    connect(ui->widget_period, SIGNAL(widgetClicked()), this, SLOT(widget_period_clicked()));
    connect(ui->widget_send, SIGNAL(widgetClicked()), this, SLOT(widget_send_clicked()));
    connect(ui->widget_copy, SIGNAL(widgetClicked()), this, SLOT(widget_copy_clicked()));

    for (char letter = 'A'; letter <= 'L'; ++letter)
        m_letters << QString(QLatin1Char(letter));
    m_planLetter = m_letters.first();
    m_periodCount = QStringLiteral("3");

    connect(ui->widget_tabBar_plans, SIGNAL(itemClicked(quint32)), this, SLOT(updateType(quint32)));

    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, SIGNAL(timeout()), this, SLOT(requestPressedButtonData()));

    m_wakeWatch = new WakeWatch(this);
    connect(m_wakeWatch, SIGNAL(woke()), this, SLOT(wokeUp()));
    ui->label_network->hide();
    connect(m_hub->outage(), SIGNAL(awayChanged(bool)), this, SLOT(showServiceAway(bool)));
    // Belongs to the notice it hides.
    m_copyNoticeTimer = new QTimer(ui->label_copyNotice);
    m_copyNoticeTimer->setSingleShot(true);
    m_copyNoticeTimer->setInterval(2000);
    connect(m_copyNoticeTimer, SIGNAL(timeout()), ui->label_copyNotice, SLOT(hide()));
}

MainWindow::~MainWindow() = default;

void MainWindow::setUid(const QString& uid)
{
    m_uid = uid;
}

void MainWindow::setVersionText(const QString& text)
{
    ui->label_version->setText(text);
}

void MainWindow::initStyle()
{
    m_titleBar->setStyleSheet(Styles::Main::titleBar);
    ui->widget_title_plan->setStyleSheet(Styles::Main::titleStrip);
    ui->widget_plan_buttons->setStyleSheet(Styles::Main::panel);
    ui->widget_title_notice->setStyleSheet(Styles::Main::titleStrip);
    ui->widget_Open_Code_title->setStyleSheet(Styles::Main::drawTitle);
    ui->widget_Open_Code->setStyleSheet(Styles::Main::drawPanel);
    ui->widget_History_title->setStyleSheet(Styles::Main::historyTitle);
    ui->widget_plan_contain_title->setStyleSheet(Styles::Main::titleStrip);
    ui->widget_history->setStyleSheet(Styles::Main::panel);
    ui->scrollAreaWidgetContents_2->setStyleSheet(Styles::Draws::historyRows);
    ui->widget_plan_contain->setStyleSheet(Styles::Main::panel);
    ui->frame_StatusBar->setStyleSheet(Styles::Main::statusBar);
    ui->label_icon_plans->setStyleSheet(Styles::Main::sectionIcon(QStringLiteral(":/images/type.png")));
    ui->label_icon_history->setStyleSheet(
        Styles::Main::sectionIcon(QStringLiteral(":/images/open_code.png")));
    ui->label_icon_lottery_type->setStyleSheet(
        Styles::Main::sectionIcon(QStringLiteral(":/images/logo_type_cqssc.png")));
    ui->label_icon_contain->setStyleSheet(Styles::Main::sectionIcon(QStringLiteral(":/images/containt.png")));
    ui->label_icon_notice->setStyleSheet(Styles::Main::sectionIcon(QStringLiteral(":/images/notice.png")));
    ui->pushButton_type->setStyleSheet(Styles::Main::lotteryName);
    // The lottery name only looks like a button: it takes no focus, which would frame it whenever
    // the window opens.
    ui->pushButton_type->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::setScrollBarStyle(QScrollBar* scrollBar)
{
    scrollBar->setStyleSheet(Styles::Main::scrollBar);
}

// The window is laid out when it is first shown (it has no size grip). A later resize, such as the
// window manager laying it out again or a move to a screen of another scale, keeps the chosen tab,
// the pressed plans and their text, which a running group send goes on sending.
void MainWindow::resizeEvent(QResizeEvent*)
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    ui->widget_tabBar_plans->setCurrentIndex(0);
    m_planLetter = m_letters.first();

    const QString& captionStyle = Styles::Main::actionCaption;
    ui->widget_period->setIconSize(20, 18);
    ui->widget_period->setIcon(QStringLiteral(":/images/period.png"));
    ui->widget_period->setText(QStringLiteral("调整计划期数"), captionStyle);
    ui->widget_send->setIconSize(22, 16);
    ui->widget_send->setIcon(QStringLiteral(":/images/send.png"));
    ui->widget_send->setText(QStringLiteral("群发"), captionStyle);
    ui->widget_copy->setIconSize(22, 16);
    ui->widget_copy->setIcon(QStringLiteral(":/images/copy.png"));
    ui->widget_copy->setText(QStringLiteral("一键复制"), captionStyle);

    if (m_planButtons.size() == static_cast<int>(m_planCount) && m_planCount != 0) {
        for (PushButtonPlanId* button : qAsConst(m_planButtons))
            button->resetButton();
        // Reset buttons are released: keep the pressed list and the text in step with them.
        if (!m_pressedButtons.isEmpty()) {
            m_pressedButtons.clear();
            updatePlansMsgLabel();
        }
    }
}

void MainWindow::moveEvent(QPoint pos)
{
    move(this->pos() + pos);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    closeDialogPeriod();
    QMainWindow::mousePressEvent(event);
}

void MainWindow::openUrl(QString str)
{
    WebLink::open(str);
}

// The draw display: current period, newest numbers, countdown and history.

void MainWindow::setItems(QStringList list)
{
    if (list.isEmpty())
        return;
    if (list.size() > 1) {
        m_drawList = list;
    } else {
        if (m_drawList.size() >= 2) {
            if (m_drawList.first() == list.first())
                return;
            m_drawList.removeLast();
        }
        m_drawList.prepend(list.first());
    }

    const std::optional<DrawRecord> newest = DrawRecord::parse(m_drawList.first());
    if (!newest)
        return;
    m_currentPeriod = displayPeriod(newest->period);
    ui->label_currentPeriod->setText(m_currentPeriod);
    ui->widget_code->setData(m_drawList.first());
    initHistoryWidget(ui->verticalLayout_10, m_drawList);
    m_hub->requestTimeSecond(GlobalVariable::lotteryName);
    // A new draw, found by polling, always waits for its plans to catch up: when the countdown to it
    // ended before the plans had caught up with the draw before, that catch-up has cleared the flag
    // in between. A first history of one record is no new draw.
    if (m_hub->isPolling())
        m_drawPending = true;
    if (m_drawPending)
        m_refreshTimer->start(2000);
}

QString MainWindow::displayPeriod(const QString& period)
{
    QString shown = period.leftJustified(8, QLatin1Char(' '));
    shown.insert(8, QLatin1Char('-'));
    return shown;
}

// The rows stay from draw to draw and are refilled in place: rebuilding them would parse their style
// sheets again at every draw. Rows beyond the records go with deferred deletion; new rows are built
// hidden and shown together at the end, so the list does not flicker while it grows.
void MainWindow::initHistoryWidget(QVBoxLayout* layout, const QStringList& records)
{
    while (m_historyRows.size() > records.size())
        m_historyRows.takeLast()->deleteLater();
    for (int i = 0; i < m_historyRows.size(); ++i)
        m_historyRows.at(i)->setRecord(records.at(i));
    const int kept = m_historyRows.size();
    for (int i = kept; i < records.size(); ++i) {
        auto* row = new widget_history_OpenCode(records.at(i), static_cast<quint8>(i % 256), nullptr);
        m_historyRows.append(row);
        row->hide();
        layout->addWidget(row);
    }
    for (int i = kept; i < m_historyRows.size(); ++i)
        m_historyRows.at(i)->show();
    // The list is one colour but for its rounded bottom corners, which only the last row can
    // cover (when the rows fill the list); every other row stands on that colour.
    QWidget* list = ui->scrollAreaWidgetContents_2;
    list->ensurePolished();
    const QColor listColour = solidBackgroundOf(list);
    for (int i = 0; i < m_historyRows.size(); ++i)
        m_historyRows.at(i)->setBackdrop(i + 1 < m_historyRows.size() ? listColour : QColor());
}

// The countdown keeps to the moment of the draw rather than counting its ticks, so a tick that comes
// late is made good by the next, and the count stays with the service's time.
void MainWindow::updateTimeSecond(quint32 u_timeSecond)
{
    m_hub->stopPeriodTimer();
    m_drawMomentMs = WallClock::nowMs() + qint64(u_timeSecond) * 1000;
    stopCountdown();
    m_countdownTimer = new QTimer(this);
    connect(m_countdownTimer, SIGNAL(timeout()), this, SLOT(updateTimeLabel()));
    m_countdownTimer->start(1000);
}

// Each tick shows the whole seconds left, to the nearest, so that ticks a little early or late show
// the same second: 04:59 one second after a reply of 300, 00:00 at the moment itself. A second
// after the moment the draw is announced; the draw becomes pending when its record arrives.
void MainWindow::updateTimeLabel()
{
    const qint64 leftMs = m_drawMomentMs - WallClock::nowMs();
    const qint64 seconds = leftMs >= -500 ? (leftMs + 500) / 1000 : -1;
    if (seconds < 0) {
        stopCountdown();
        m_hub->startPeriodTimer();
        ui->label_timeSecond->setText(QStringLiteral("正在开奖中..."));
        return;
    }
    ui->label_timeSecond->setText(countdownText(quint32(qMin<qint64>(seconds, 0xffffffffLL))));
}

void MainWindow::wokeUp()
{
    // A countdown whose moment passed during the sleep announces its draw now.
    if (m_countdownTimer)
        updateTimeLabel();
    m_hub->newPeriod();
    m_hub->requestTimeSecond(GlobalVariable::lotteryName);
}

void MainWindow::showServiceAway(bool away)
{
    ui->label_network->setVisible(away);
}

void MainWindow::stopCountdown()
{
    releaseTimer(m_countdownTimer);
}

QString MainWindow::countdownText(quint32 seconds)
{
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(twoDigits(seconds / 3600), twoDigits((seconds / 60) % 60), twoDigits(seconds % 60));
    return QStringLiteral("%1:%2").arg(twoDigits(seconds / 60), twoDigits(seconds % 60));
}

// The plan area: plan buttons, the text of the pressed plans, tabs, period count and copy.

void MainWindow::initPlansWidget(QJsonArray array)
{
    // The catalogue is asked for once; should it come again, it replaces the earlier buttons.
    for (QWidget* row : qAsConst(m_buttonRows))
        row->deleteLater();
    m_planButtons.clear();
    m_pressedButtons.clear();
    m_buttonRows.clear();
    m_planCount = static_cast<quint32>(array.size());

    for (const QJsonValue& entry : qAsConst(array)) {
        const QJsonObject plan = entry.toObject();
        auto* button = new PushButtonPlanId(plan.value(QStringLiteral("planName")).toString(),
                                            plan.value(QStringLiteral("planId")).toString(), nullptr);
        connect(button, SIGNAL(clicked()), this, SLOT(button_plans_clicked()));
        connect(button, SIGNAL(requestNewData()), this, SLOT(updatePlansMsgLabel()));
        connect(button, SIGNAL(requestMsg(QString)), this, SLOT(updatePlansMsgLabel(QString)));
        m_planButtons.append(button);
    }

    ContainterPushButton container(nullptr);
    m_buttonRows = container.buildRows(m_planButtons);
    for (QWidget* row : qAsConst(m_buttonRows)) {
        ui->verticalLayout_plans->addWidget(row);
        row->hide();
    }
    for (QWidget* row : qAsConst(m_buttonRows))
        row->show();
}

void MainWindow::button_plans_clicked()
{
    auto* button = qobject_cast<PushButtonPlanId*>(sender());
    if (!button)
        return;
    m_newPlanChoice = true;
    button->setRequestParams(m_uid, m_planLetter, m_periodCount);
    button->buttonPressed();
    if (button->isPressed()) {
        m_pressedButtons.append(button);
        return;
    }
    m_pressedButtons.removeAll(button);
    updatePlansMsgLabel();
}

void MainWindow::requestPressedButtonData()
{
    for (PushButtonPlanId* button : qAsConst(m_pressedButtons)) {
        button->setRequestParams(m_uid, m_planLetter, m_periodCount);
        button->requestPlanMsg();
    }
}

void MainWindow::updateType(quint32 u_type)
{
    if (u_type >= static_cast<quint32>(m_letters.size()))
        return;
    m_planLetter = m_letters.at(static_cast<int>(u_type));
    m_newPlanChoice = true;
    requestPressedButtonData();
}

void MainWindow::updatePeriod(QString strPeriod)
{
    m_periodCount = strPeriod;
    m_newPlanChoice = true;
    requestPressedButtonData();
}

void MainWindow::updatePlansMsgLabel()
{
    if (m_drawPending) {
        for (PushButtonPlanId* button : qAsConst(m_pressedButtons)) {
            // This plan's newest row still waits for the period just drawn.
            if (m_currentPeriod.endsWith(button->latestAwardPhase))
                return;
        }
        sendPlansAutomatically();
        stopRefresh();
    }

    QTextBrowser* shown = ui->textBrowser_plansMsg;
    const int place = shown->verticalScrollBar()->value();
    shown->clear();
    m_planText.clear();
    for (PushButtonPlanId* button : qAsConst(m_pressedButtons))
        m_planText += button->planText();
    shown->setPlainText(m_planText);
    // The newest rows of a plan close its block: a refresh of the same plans (after a draw) keeps
    // the reader where they were, a new choice starts at the top. The text is laid out whole first,
    // so that the scroll bar reaches that far.
    if (!m_newPlanChoice) {
        shown->document()->documentLayout()->documentSize();
        shown->verticalScrollBar()->setValue(place);
    }
    m_newPlanChoice = false;
}

void MainWindow::updatePlansMsgLabel(QString str)
{
    if (m_drawPending)
        stopRefresh();
    ui->textBrowser_plansMsg->setPlainText(str);
}

void MainWindow::stopRefresh()
{
    m_refreshTimer->stop();
    m_drawPending = false;
}

void MainWindow::widget_copy_clicked()
{
    if (m_planText.isEmpty())
        return;
    QApplication::clipboard()->setText(m_planText, QClipboard::Clipboard);
    ui->label_copyNotice->show();
    m_copyNoticeTimer->start();
}

void MainWindow::widget_period_clicked()
{
    closeDialogPeriod();
    m_dialogPeriod = new Dialog_Period(this);
    connect(m_dialogPeriod, SIGNAL(itemSelect(QString)), this, SLOT(updatePeriod(QString)));
    connect(m_dialogPeriod, SIGNAL(dialogClose()), this, SLOT(closeDialogPeriod()));
    m_dialogPeriod->show();
}

void MainWindow::closeDialogPeriod()
{
    releaseLater(m_dialogPeriod);
}

// The send action.

QList<QJsonArray> MainWindow::pressedPlanContents() const
{
    QList<QJsonArray> contents;
    for (PushButtonPlanId* button : m_pressedButtons)
        contents.append(button->planContent());
    return contents;
}

QString MainWindow::newestDraw() const
{
    return m_drawList.isEmpty() ? QString() : m_drawList.first();
}

void MainWindow::widget_send_clicked()
{
    if (m_pressedButtons.isEmpty()) {
        MessageBox::information(this, tr("消息对话框"),
                                tr("没有找到发送的计划.\n请选择需要发送的计划后重试！"));
        return;
    }
    m_dialogSend = new Dialog_Send(m_planLetter, pressedPlanContents(), this);
    m_dialogSend->setLatestDraw(newestDraw());
    // "发送" sends the plans as they are when it is pressed, with the draw then shown; while they are
    // refreshed after a draw it waits for them, as the automatic send does.
    m_dialogSend->setPlanSource([this]() -> std::optional<QList<QJsonArray>> {
        if (m_drawPending)
            return std::nullopt;
        m_dialogSend->setLatestDraw(newestDraw());
        return pressedPlanContents();
    });
    connect(m_dialogSend, SIGNAL(dialogClose()), this, SLOT(closeDialogSend()));
    m_dialogSend->exec();
}

void MainWindow::closeDialogSend()
{
    releaseLater(m_dialogSend);
}

void MainWindow::sendPlansAutomatically()
{
    if (!m_dialogSend || !m_dialogSend->sending)
        return;
    m_dialogSend->setLatestDraw(newestDraw());
    m_dialogSend->sendPlans(pressedPlanContents());
}
