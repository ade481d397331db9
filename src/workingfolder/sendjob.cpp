#include "workingfolder/sendjob.h"

#include "workingfolder/fzconfig.h"
#include "workingfolder/settingsencoding.h"

namespace {

const QString group = QStringLiteral("MsgSender");
const QString idsKey = QStringLiteral("IDS");
const QString messageKey = QStringLiteral("MSG");
const QString formatKey = QStringLiteral("format");
const QChar idEnd = QLatin1Char(',');

} // namespace

bool SendJob::write() const
{
    QString ids;
    for (const QString& id : targetIds)
        ids += id + idEnd;
    FzConfig settings(group);
    SettingsEncoding::writeUtf8(settings, idsKey, ids);
    SettingsEncoding::writeUtf8(settings, messageKey, message);
    SettingsEncoding::writeUtf8(settings, formatKey, format);
    settings.endGroup();
    settings.sync();
    // A line of the earlier file that QSettings cannot read gives a format error, yet the file is
    // written whole all the same, without that line; only a file it cannot write fails the job.
    return settings.status() != QSettings::AccessError;
}

SendJob SendJob::read()
{
    const FzConfig settings(group);
    SendJob job;
    // What follows the last "," is no id: the writer ends every id with one.
    job.targetIds = SettingsEncoding::readUtf8(settings, idsKey).split(idEnd);
    job.targetIds.removeLast();
    job.message = SettingsEncoding::readUtf8(settings, messageKey);
    job.format = SettingsEncoding::readUtf8(settings, formatKey);
    return job;
}
