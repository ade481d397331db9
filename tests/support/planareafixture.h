#ifndef PLANAREAFIXTURE_H
#define PLANAREAFIXTURE_H

#include "scriptedservice.h"
#include "testsupport.h"

#include <QList>
#include <QString>

#include <memory>

class MainWindow;
class PushButtonPlanId;

namespace TestSupport {

// The plan button of window captioned name, or null.
PushButtonPlanId* planButton(const MainWindow& window, const QString& name);

// Clicks the plan button captioned name, as the user presses or releases a plan.
void pressPlan(const MainWindow& window, const QString& name);

// The plan area as the user meets it: the scripted service on host with a catalogue of the plans
// "P1" to "Pn" (ids "1" to "n") and the plan replies a test scripts, and a main window, made fresh
// for each test in a fresh working directory, that shows one button per plan.
class PlanAreaFixture
{
public:
    PlanAreaFixture(const QString& host, int planCount);
    ~PlanAreaFixture();

    ScriptedService& service() { return m_service; }
    // Answers every plan request with what handler computes from it.
    void setPlanReplies(ScriptedService::Handler handler);
    // The plan requests received since the window was opened.
    QList<RecordedRequest> planRequests() const;

    // Makes the main window for the user uid in a fresh working directory and waits for its plan
    // buttons; a failed wait fails the test.
    void openWindow(const QString& uid = QString());
    void closeWindow();
    MainWindow& window() const { return *m_window; }
    void press(const QString& name) const { pressPlan(*m_window, name); }

    // The countdown runs out: the draw is announced and the hub polls for it.
    void countdownEnds() const;
    // The history shows the draws 20190101023 and 20190101022, then the hub hands on record as the
    // new draw.
    void newDrawArrives(const QString& record) const;

private:
    int m_planCount;
    ScriptedService m_service;
    std::unique_ptr<WorkingDirectory> m_workDir;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace TestSupport

#endif // PLANAREAFIXTURE_H
