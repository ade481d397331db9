/*
 * Gives the fuzz targets their process set-up and the tests of their results. startApplication
 * makes the Qt application object that a target's later calls rely on. InScratchFolder and
 * useSeedKey share one temporary folder, made when either first needs it. Failed set-up steps and
 * broken properties alike end in check, which aborts the process.
 */
#include "fuzzsupport.h"

#include "network/servicerequest.h"
#include "platform/dataprotection.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

void dropDebugLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Warnings and worse still reach stderr. After a fatal message Qt itself aborts once this
    // handler returns.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

const QTemporaryDir& scratchFolder()
{
    // Made on the first call and removed by its destructor at normal exit. An abort runs no
    // destructors, so the folder then stays on disk.
    static QTemporaryDir folder;
    check(folder.isValid(), "a scratch folder can be made");
    return folder;
}

} // namespace

void startApplication(bool widgets)
{
    // Static because Qt keeps references to argc and argv for as long as the application object
    // lives.
    static int argc = 1;
    static char name[] = "quenfold-fuzz";
    static char* argv[] = {name, nullptr};
    qInstallMessageHandler(dropDebugLines);
    // The object lives as long as the process: Qt's own objects may still refer to it at exit.
    if (widgets) {
        // Must precede the QApplication, whose constructor picks the platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
}

InScratchFolder::InScratchFolder() : m_previous(QDir::currentPath())
{
    check(QDir::setCurrent(scratchFolder().path()), "the scratch folder can be entered");
}

InScratchFolder::~InScratchFolder()
{
    QDir::setCurrent(m_previous);
}

void useSeedKey()
{
    const QString data = scratchFolder().filePath(QStringLiteral("data"));
    check(QDir().mkpath(data), "the data folder can be made");
    // Set before the key path is asked for, so that a path built from the data folder lies in the
    // scratch folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));

    const QString keyFile = DataProtection::keyFilePath();
    check(QDir().mkpath(QFileInfo(keyFile).path()), "the key folder can be made");
    QFile file(keyFile);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the key file can be written");
    QByteArray key(32, Qt::Uninitialized);
    for (int i = 0; i < key.size(); ++i)
        key[i] = char(i);
    check(file.write(key) == key.size(), "the key is written");
    check(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner), "the key is private");
}

void writeSettingsFile(const QString& fileName, const QByteArray& content)
{
    static qint64 writes = 0;
    QFile file(fileName);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a settings file can be written");
    check(file.write(content) == content.size(), "a settings file is written");
    check(file.flush(), "a settings file is flushed");
    // Stamps 1 s, 2 s, 3 s and so on after the epoch, so two quick writes of equal size still
    // differ in time. The flush comes first because writing buffered bytes afterwards would set
    // the time back to the present.
    check(
        file.setFileTime(QDateTime::fromSecsSinceEpoch(++writes, Qt::UTC), QFileDevice::FileModificationTime),
        "a settings file gets a new time");
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    // The array only refers to data, so it must not be used after the fuzzer's call returns.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

QJsonArray planRows(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON gives a null document, whose object is empty, so the result is an empty
    // array.
    return document.isArray() ? document.array() : document.object().value(QStringLiteral("data")).toArray();
}

void check(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

void checkRowShown(const QString& text, const QJsonObject& row, const QString& namePrefix)
{
    // Every text contains the empty string, so a field that reads as empty passes.
    check(text.contains(ServiceReply::string(row, QStringLiteral("payPhase"))), "the pay phase is shown");
    check(text.contains(ServiceReply::string(row, QStringLiteral("awardPhase"))), "the award phase is shown");
    check(text.contains(ServiceReply::string(row, QStringLiteral("planNumber"))), "the plan number is shown");
    check(text.contains(namePrefix + ServiceReply::string(row, QStringLiteral("planName"))),
          "the plan name is shown");
}

} // namespace FuzzSupport
