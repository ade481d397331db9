#ifndef FZCONFIG_H
#define FZCONFIG_H

#include <QSettings>

// The INI file in the working directory that the login window and the message sender share, each
// with a group of its own: RememberedCredentials keeps the login there, SendJob the job for the
// sender. Each group's keys are known only to its own class.
class FzConfig : public QSettings
{
public:
    // The file's settings, in group.
    explicit FzConfig(const QString& group);
};

#endif // FZCONFIG_H
