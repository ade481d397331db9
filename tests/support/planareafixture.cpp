/*
 * Drives a real main window against a scripted plan service, so that tests control the catalogue,
 * the plan replies and the draw cycle. The constructor points the client at the service and
 * scripts the catalogue; openWindow then builds the window and waits for one button per plan. The
 * countdown and draw steps call the window's slots directly and need it open.
 */
#include "planareafixture.h"

#include "mainwindow.h"
#include "replyjson.h"
#include "widgets/pushbuttonplanid.h"

#include <QtTest>

namespace TestSupport {

namespace {

const QString kCataloguePath = QStringLiteral("/vq/app/plan_info/all");
const QString kPlanPath = QStringLiteral("/vq/app/plan/select");

} // namespace

PushButtonPlanId* planButton(const MainWindow& window, const QString& name)
{
    for (PushButtonPlanId* button : window.findChildren<PushButtonPlanId*>()) {
        if (button->text() == name)
            return button;
    }
    return nullptr;
}

void pressPlan(const MainWindow& window, const QString& name)
{
    PushButtonPlanId* button = planButton(window, name);
    // A failed check returns from this function only; the caller runs on unless it tests for the
    // failure.
    QVERIFY2(button, qPrintable(QStringLiteral("no plan button %1").arg(name)));
    QTest::mouseClick(button, Qt::LeftButton);
}

PlanAreaFixture::PlanAreaFixture(const QString& host, int planCount) : m_planCount(planCount), m_service(host)
{
    useService(host);
    QJsonArray catalogue;
    // A planCount of 2 gives P1 with id "1" and P2 with id "2".
    for (int i = 1; i <= planCount; ++i)
        catalogue.append(QJsonObject{{QStringLiteral("planName"), QStringLiteral("P%1").arg(i)},
                                     {QStringLiteral("planId"), QString::number(i)}});
    m_service.setReply(kCataloguePath, ReplyJson::envelope(0, catalogue));
}

PlanAreaFixture::~PlanAreaFixture() = default;

void PlanAreaFixture::setPlanReplies(ScriptedService::Handler handler)
{
    m_service.setHandler(kPlanPath, std::move(handler));
}

QList<RecordedRequest> PlanAreaFixture::planRequests() const
{
    return m_service.requests(kPlanPath);
}

void PlanAreaFixture::openWindow(const QString& uid)
{
    m_workDir = std::make_unique<WorkingDirectory>();
    // Cleared before the window exists, so planRequests leaves out what an earlier window asked.
    m_service.clearRequests();
    m_window = std::make_unique<MainWindow>();
    m_window->setUid(uid);
    m_window->show();
    QTRY_COMPARE(m_window->findChildren<PushButtonPlanId*>().size(), m_planCount);
}

void PlanAreaFixture::closeWindow()
{
    // The window goes first, so it never outlives its working directory.
    m_window.reset();
    m_workDir.reset();
}

void PlanAreaFixture::countdownEnds() const
{
    MovableClock clock;
    // Zero seconds remain, and the clock then moves one second past that moment without any real
    // waiting.
    m_window->updateTimeSecond(0);
    clock.advance(1000);
    m_window->updateTimeLabel();
}

void PlanAreaFixture::newDrawArrives(const QString& record) const
{
    m_window->setItems({QStringLiteral("20190101023_54321"), QStringLiteral("20190101022_11111")});
    m_window->setItems({record});
}

} // namespace TestSupport
