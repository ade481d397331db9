#include "workingfolder/fzconfig.h"

FzConfig::FzConfig(const QString& group) : QSettings(QStringLiteral("fzconfig.ini"), QSettings::IniFormat)
{
    beginGroup(group);
}
