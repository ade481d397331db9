// The remembered login as the login window loads it: fzconfig.ini in the working directory, read as
// an INI file, its values decoded from Base64 and the password unsealed with the user's key.
#include "fuzzsupport.h"
#include "widgets/rememberedcredentials.h"

#include <QDateTime>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    FuzzSupport::useSeedKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qint64 writes = 0;
    const FuzzSupport::InScratchFolder inScratchFolder;
    {
        QFile file(QStringLiteral("fzconfig.ini"));
        FuzzSupport::check(file.open(QIODevice::WriteOnly | QIODevice::Truncate),
                           "fzconfig.ini can be written");
        FuzzSupport::check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
                           "fzconfig.ini is written");
        FuzzSupport::check(file.flush(), "fzconfig.ini is flushed");
        // QSettings reads a file it has read before again only when its size or time changed.
        FuzzSupport::check(file.setFileTime(QDateTime::fromSecsSinceEpoch(++writes, Qt::UTC),
                                            QFileDevice::FileModificationTime),
                           "fzconfig.ini gets a new time");
    }
    const RememberedCredentials credentials = RememberedCredentials::load();
    FuzzSupport::check(!credentials.account.contains(QChar(0)), "the account stops at the first zero byte");
    FuzzSupport::check(!credentials.password.contains(QChar(0)), "the password stops at the first zero byte");
    return 0;
}
