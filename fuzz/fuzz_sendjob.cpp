// The send job written into the settings file it shares with the remembered login, as the send
// dialog writes it, and read back as the message sender reads it. Input: the target ids separated
// by "," on the first line, the format on the second, then the message up to a zero byte, and after
// it the file as it was before the job was written.
#include "fuzzsupport.h"
#include "workingfolder/rememberedcredentials.h"
#include "workingfolder/sendjob.h"

namespace {

// The bytes of input up to the first end (all of them without one); input keeps what follows it.
QByteArray takeUntil(QByteArray& input, char end)
{
    const int at = input.indexOf(end);
    const QByteArray taken = at < 0 ? input : input.left(at);
    input = at < 0 ? QByteArray() : input.mid(at + 1);
    return taken;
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = FuzzSupport::bytes(data, size);
    const QString ids = QString::fromUtf8(takeUntil(input, '\n'));
    SendJob job;
    // Ids come from the mass-texting library's list, whose entries "," separates.
    job.targetIds = ids.isEmpty() ? QStringList() : ids.split(QLatin1Char(','));
    job.format = QString::fromUtf8(takeUntil(input, '\n'));
    job.message = QString::fromUtf8(takeUntil(input, '\0'));
    const FuzzSupport::InScratchFolder inScratchFolder;
    FuzzSupport::writeSettingsFile(QStringLiteral("fzconfig.ini"), input);
    const RememberedCredentials login = RememberedCredentials::load();

    FuzzSupport::check(job.write(), "the send job is written");

    const SendJob written = SendJob::read();
    FuzzSupport::check(written.targetIds == job.targetIds,
                       "the sender reads the ids written, in their order");
    FuzzSupport::check(written.message == job.message, "the sender reads the message written");
    FuzzSupport::check(written.format == job.format, "the sender reads the format written");
    FuzzSupport::check(sameLogin(RememberedCredentials::load(), login),
                       "the remembered login stays as it was");
    return 0;
}
