// The mass-texting library's list of group windows, read as the send dialog reads it, through the
// ids of the ticked windows to the send job, written into the settings file it shares with the
// remembered login and read back as the message sender reads it. Input: a first line choosing the
// ticks (entry i is ticked when byte i of the line, taken round, is odd), the library's answer up to
// a zero byte (without one the library answers with a null pointer, and nothing follows), the format
// up to a line break, the message up to a zero byte, and after it the file as it was before the job
// was written. The answer is in GBK, as on a Chinese Windows.
#include "fuzzsupport.h"
#include "sending/targetentries.h"
#include "workingfolder/rememberedcredentials.h"
#include "workingfolder/sendjob.h"

#include <QTextCodec>

#include <cstring>
#include <memory>

namespace {

// The bytes of input up to the first end (all of them without one); input keeps what follows it.
QByteArray takeUntil(QByteArray& input, char end)
{
    const int at = input.indexOf(end);
    const QByteArray taken = at < 0 ? input : input.left(at);
    input = at < 0 ? QByteArray() : input.mid(at + 1);
    return taken;
}

// The answer as the library hands it over: its bytes and a zero byte, in a block of exactly that
// size, so that a read past the zero byte is caught.
std::unique_ptr<char[]> terminated(const QByteArray& answer)
{
    std::unique_ptr<char[]> text(new char[size_t(answer.size()) + 1]);
    std::memcpy(text.get(), answer.constData(), size_t(answer.size()));
    text[answer.size()] = '\0';
    return text;
}

bool holdsSeparator(const QString& field)
{
    return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('|'));
}

void checkEntries(const QStringList& entries, const QString& text)
{
    FuzzSupport::check(entries.size() == (text.size() > 1 ? text.count(QLatin1Char(',')) + 1 : 0),
                       "a text of more than one character lists one entry more than it holds \",\"");
    FuzzSupport::check(entries.isEmpty() || entries.join(QLatin1Char(',')) == text,
                       "the entries joined again give the text");
    for (const QString& entry : entries) {
        const TargetEntry read = TargetEntries::read(entry);
        FuzzSupport::check(!holdsSeparator(read.title), "a title holds neither \",\" nor \"|\"");
        FuzzSupport::check(!read.id || !holdsSeparator(*read.id), "an id holds neither \",\" nor \"|\"");
        // Reading drops only what follows a second "|" of an entry.
        if (entry.count(QLatin1Char('|')) <= 1)
            FuzzSupport::check((read.id ? read.title + QLatin1Char('|') + *read.id : read.title) == entry,
                               "an entry of at most one \"|\" is its title and id");
    }
}

bool sameLogin(const RememberedCredentials& a, const RememberedCredentials& b)
{
    return a.autoLogin == b.autoLogin && a.account == b.account && a.password == b.password &&
           a.passwordLost == b.passwordLost;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    FuzzSupport::useSeedKey();
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    FuzzSupport::check(gbk != nullptr, "Qt reads GBK");
    QTextCodec::setCodecForLocale(gbk);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = FuzzSupport::bytes(data, size);
    const QByteArray ticks = takeUntil(input, '\n');
    const bool answered = input.contains('\0');
    const QByteArray answer = takeUntil(input, '\0');
    const QStringList entries = TargetEntries::listed(answered ? terminated(answer).get() : nullptr);
    checkEntries(entries, answered ? QString::fromLocal8Bit(answer) : QString());

    QStringList ticked;
    for (int i = 0; i < entries.size(); ++i) {
        if (!ticks.isEmpty() && (ticks.at(i % ticks.size()) & 1))
            ticked.append(entries.at(i));
    }
    SendJob job;
    job.targetIds = TargetEntries::ids(ticked);
    job.format = QString::fromUtf8(takeUntil(input, '\n'));
    job.message = QString::fromUtf8(takeUntil(input, '\0'));
    const FuzzSupport::InScratchFolder inScratchFolder;
    FuzzSupport::writeSettingsFile(QStringLiteral("fzconfig.ini"), input);
    const RememberedCredentials login = RememberedCredentials::load();

    FuzzSupport::check(job.write(), "the send job is written");

    const SendJob written = SendJob::read();
    FuzzSupport::check(written.targetIds == job.targetIds,
                       "the sender reads the ids of the ticked windows, in their order");
    FuzzSupport::check(written.message == job.message, "the sender reads the message written");
    FuzzSupport::check(written.format == job.format, "the sender reads the format written");
    FuzzSupport::check(sameLogin(RememberedCredentials::load(), login),
                       "the remembered login stays as it was");
    return 0;
}
