// Local stand-in for the message sender program. It reads the send job that the client wrote to
// group "MsgSender" of fzconfig.ini in the working directory and, instead of delivering it to chat
// windows, appends it to outbox.log there; an image job is also rendered as a PNG into outbox/.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLockFile>
#include <QPainter>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct SendJob
{
    QString ids;
    QString message;
    QString format;
};

enum ExitCode
{
    Sent = 0,
    NoJob = 1,
    OutboxNotWritable = 2
};

// Each value is Base64 of UTF-8; anything else makes the job unreadable.
bool readValue(const QSettings& settings, const QString& key, QString* value)
{
    if (!settings.contains(key))
        return false;
    const auto decoding = QByteArray::fromBase64Encoding(settings.value(key).toByteArray(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!decoding)
        return false;
    *value = QString::fromUtf8(*decoding);
    return true;
}

bool readJob(SendJob* job)
{
    const QString path = QStringLiteral("fzconfig.ini");
    if (!QFileInfo(path).isFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(QStringLiteral("MsgSender"));
    return readValue(settings, QStringLiteral("IDS"), &job->ids) &&
           readValue(settings, QStringLiteral("MSG"), &job->message) &&
           readValue(settings, QStringLiteral("format"), &job->format);
}

// Draws the message's lines black on white and saves them under outbox/; returns the file's path,
// or an empty text when it could not be written.
QString renderImage(const QString& message)
{
    const QStringList lines = message.split(QStringLiteral("\r\n"));
    QFont font;
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const int margin = 12;
    int width = 1;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    QImage image(width + 2 * margin, int(lines.size()) * metrics.lineSpacing() + 2 * margin,
                 QImage::Format_RGB32);
    if (image.isNull())
        return QString();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(margin, margin + i * metrics.lineSpacing() + metrics.ascent(), lines.at(i));
    painter.end();

    if (!QDir().mkpath(QStringLiteral("outbox")))
        return QString();
    const QString path = QStringLiteral("outbox/%1-%2.png")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz")))
                             .arg(QCoreApplication::applicationPid());
    return image.save(path, "PNG") ? path : QString();
}

// Several senders may run at once, so each appends its whole entry under a lock.
bool appendToOutbox(const SendJob& job, const QString& imagePath)
{
    QString entry;
    QTextStream out(&entry);
    out << "--- job " << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << " ---\n"
        << "ids: " << job.ids << '\n'
        << "format: " << job.format << '\n';
    if (!imagePath.isEmpty())
        out << "image: " << imagePath << '\n';
    out << "message:\n" << job.message << "\n--- end ---\n";
    out.flush();

    QLockFile lock(QStringLiteral("outbox.log.lock"));
    if (!lock.lock())
        return false;
    QFile log(QStringLiteral("outbox.log"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = entry.toUtf8();
    return log.write(bytes) == bytes.size() && log.flush();
}

// Draws the image of a job without a display, whatever platform the environment names.
QString renderImageOffscreen(int argc, char* argv[], const QString& message)
{
    QByteArray platformOption("-platform");
    QByteArray platformName("offscreen");
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(platformOption.data());
    arguments.push_back(platformName.data());
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);
    QGuiApplication app(argumentCount, arguments.data());
    return renderImage(message);
}

} // namespace

int main(int argc, char* argv[])
{
    QTextStream err(stderr);
    SendJob job;
    if (!readJob(&job)) {
        err << "msgSender: no readable send job in group MsgSender of "
            << QDir::current().filePath(QStringLiteral("fzconfig.ini")) << '\n';
        return NoJob;
    }
    QString imagePath;
    if (job.format == QLatin1String("image")) {
        imagePath = renderImageOffscreen(argc, argv, job.message);
        if (imagePath.isEmpty()) {
            err << "msgSender: cannot write the image into "
                << QDir::current().filePath(QStringLiteral("outbox")) << '\n';
            return OutboxNotWritable;
        }
    }
    if (!appendToOutbox(job, imagePath)) {
        err << "msgSender: cannot append to " << QDir::current().filePath(QStringLiteral("outbox.log"))
            << '\n';
        return OutboxNotWritable;
    }
    return Sent;
}
