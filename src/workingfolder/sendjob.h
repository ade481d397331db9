#ifndef SENDJOB_H
#define SENDJOB_H

#include <QString>
#include <QStringList>

// The job that the message sender reads when it starts: group "MsgSender" of the settings file it
// shares with the login window (FzConfig), each value the Base64 of its UTF-8 text.
struct SendJob
{
    // The group chats to send to. The mass-texting library separates its entries with ",", so no id
    // holds one: the file keeps each id followed by ",".
    QStringList targetIds;
    QString message;
    // "text", or "image" for a picture of the message.
    QString format;

    // Writes the job over the one before; the file's other groups stay as they are, and lines of the
    // file that QSettings cannot read are left out. False when the file cannot be written.
    bool write() const;

    // The job the file holds; a missing file, group or value reads as empty.
    static SendJob read();
};

#endif // SENDJOB_H
