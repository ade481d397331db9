// The mass-texting library's list of group windows through the send dialog's target boxes to the
// send job's "IDS" in fzconfig.ini. Input: a first line choosing the ticks (box i is ticked when byte
// i of the line, taken round, is odd), then the library's answer as raw bytes; without a line
// break the library answers with a null pointer.
#include "fuzzsupport.h"
#include "platform/externalprograms.h"
#include "widgets/dialog_send.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLibrary>
#include <QSettings>
#include <QVBoxLayout>

namespace {

using SetWindowsInfo = void (*)(const char*, size_t);

// One dialog serves every input, as the user's refresh button does.
Dialog_Send* dialog = nullptr;
QVBoxLayout* targetLayout = nullptr;
SetWindowsInfo setWindowsInfo = nullptr;

QList<QCheckBox*> targetBoxes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QCheckBox*> boxes;
    for (int i = 0; i < targetLayout->count(); ++i)
        boxes.append(qobject_cast<QCheckBox*>(targetLayout->itemAt(i)->widget()));
    return boxes;
}

QByteArray sendJobValue(const QString& key)
{
    QSettings settings(QStringLiteral("fzconfig.ini"), QSettings::IniFormat);
    return QByteArray::fromBase64(settings.value(QStringLiteral("MsgSender/") + key).toByteArray());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(true);
    static QLibrary library(QStringLiteral(WINDOWS_INFO_LIBRARY));
    setWindowsInfo = reinterpret_cast<SetWindowsInfo>(library.resolve("setWindowsInfo"));
    FuzzSupport::check(setWindowsInfo != nullptr, "the group-window library loads");
    ExternalPrograms::setMassTextingLibrary(library.fileName());
    const FuzzSupport::InScratchFolder inScratchFolder;
    dialog = new Dialog_Send(QStringLiteral("A"), {}, nullptr);
    targetLayout = dialog->findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_items"));
    FuzzSupport::check(targetLayout != nullptr, "the dialog has its target list");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const int lineEnd = input.indexOf('\n');
    const QByteArray ticks = lineEnd < 0 ? input : input.left(lineEnd);
    if (lineEnd < 0)
        setWindowsInfo(nullptr, 0);
    else
        setWindowsInfo(input.constData() + lineEnd + 1, size_t(input.size() - lineEnd - 1));
    const FuzzSupport::InScratchFolder inScratchFolder;

    dialog->flushContainter();
    const QList<QCheckBox*> boxes = targetBoxes();
    QStringList expectedIds;
    // The library's answer ends at its first zero byte.
    QByteArray answer = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    if (answer.contains('\0'))
        answer.truncate(answer.indexOf('\0'));
    const QString text = QString::fromLocal8Bit(answer);
    const QStringList entries = text.size() > 1 ? text.split(QLatin1Char(',')) : QStringList();
    FuzzSupport::check(boxes.size() == entries.size(), "one target box per listed window");
    for (int i = 0; i < boxes.size(); ++i) {
        const QStringList fields = entries.at(i).split(QLatin1Char('|'));
        FuzzSupport::check(boxes.at(i) && boxes.at(i)->text() == fields.first(),
                           "a box shows its window's title");
        const bool ticked = !ticks.isEmpty() && (ticks.at(i % ticks.size()) & 1);
        boxes.at(i)->setChecked(ticked);
        if (ticked && fields.size() > 1)
            expectedIds.append(fields.at(1));
    }

    FuzzSupport::check(dialog->writeSendJob(QStringLiteral("text")), "the send job is written");

    // Ids cannot hold "," (the library's separator), so the written list splits back into them.
    QString ids = QString::fromUtf8(sendJobValue(QStringLiteral("IDS")));
    QStringList written;
    if (!ids.isEmpty()) {
        FuzzSupport::check(ids.endsWith(QLatin1Char(',')), "every id is followed by \",\"");
        ids.chop(1);
        written = ids.split(QLatin1Char(','));
    }
    FuzzSupport::check(written == expectedIds,
                       "only the ticked windows' ids, each once, in the dialog's order");
    FuzzSupport::check(sendJobValue(QStringLiteral("format")) == "text", "the format is written");
    return 0;
}
