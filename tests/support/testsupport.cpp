#include "testsupport.h"

#include "deployment.h"
#include "globalvariable.h"
#include "scriptedservice.h"

#include <QDir>
#include <QStandardPaths>

namespace TestSupport {

void useService(const QString& host)
{
    QStandardPaths::setTestModeEnabled(true);
    GlobalVariable::serviceHost = host;
    Deployment::trustCaCertificates(ScriptedService::caCertificatePath());
}

WorkingDirectory::WorkingDirectory() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

WorkingDirectory::~WorkingDirectory()
{
    QDir::setCurrent(m_previous);
}

MessageBoxRecorder::MessageBoxRecorder()
{
    MessageBox::setHook([this](const MessageBox::Shown& box) { shown.append(box); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    MessageBox::setHook({});
}

} // namespace TestSupport
