#include "workingfolder/updaterconfig.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace UpdaterConfig {

namespace {

const QString fileName = QStringLiteral(".config");
// More than any plain name takes, so that a large file is not read whole.
constexpr qint64 readLimit = 256;

} // namespace

void writeApplicationName(const QString& name)
{
    QSaveFile config(fileName);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(name.toUtf8());
        config.commit();
    }
}

QString readApplicationName()
{
    QFile config(fileName);
    if (!config.open(QIODevice::ReadOnly))
        return QString();
    const QString written = QString::fromUtf8(config.read(readLimit));
    static const QRegularExpression plainName(QStringLiteral("\\A[A-Za-z0-9_-]{1,64}\\z"));
    return plainName.match(written).hasMatch() ? written : QString();
}

} // namespace UpdaterConfig
