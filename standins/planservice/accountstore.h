#ifndef PLANSERVICE_ACCOUNTSTORE_H
#define PLANSERVICE_ACCOUNTSTORE_H

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <mutex>

namespace PlanService {

// How much work and memory one password hash costs. Tests use the minimum so that they stay fast.
enum class PasswordCost
{
    Interactive,
    Minimum
};

// The service's accounts, kept in one JSON file that is replaced atomically on every change.
// Passwords are kept only as salted libsodium crypto_pwhash strings. Thread-safe.
class AccountStore
{
public:
    enum class Result
    {
        Ok,
        EmptyCredentials,
        InvalidName,
        InvalidPassword,
        InvalidQq,
        UnknownAccount,
        WrongPassword,
        AlreadyExists,
        NoQqOnRecord,
        QqMismatch,
        StorageFailed
    };

    AccountStore(QString filePath, PasswordCost cost);

    // Reads the file; a missing file is an empty store. A file that cannot be read is reported and
    // left untouched, so that a damaged store is never overwritten.
    bool load(QString* error);

    Result login(const QByteArray& name, const QByteArray& password, QString* uid);
    Result registerAccount(const QByteArray& name, const QByteArray& password, const QByteArray& qq);
    Result resetPassword(const QByteArray& name, const QByteArray& password, const QByteArray& qq);
    // Makes the account exist with this password (an account made this way has no QQ number on
    // record).
    Result seed(const QByteArray& name, const QByteArray& password);
    bool hasUid(const QString& uid) const;

private:
    struct Account
    {
        QString qq;
        QString uid;
        QByteArray passwordHash;
    };

    QByteArray hashPassword(const QByteArray& password);
    bool verifyPassword(const QByteArray& hash, const QByteArray& password);
    // Writes accounts with the next uid to the file and, once that succeeded, makes them current.
    bool commit(const QHash<QString, Account>& accounts, qint64 nextUid);

    QString m_filePath;
    PasswordCost m_cost;
    mutable QMutex m_mutex;
    QHash<QString, Account> m_accounts; // by account name
    qint64 m_nextUid = 10001;
    // Hashing takes a lot of memory; one hash at a time keeps parallel requests within bounds.
    std::mutex m_hashing;
};

} // namespace PlanService

#endif // PLANSERVICE_ACCOUNTSTORE_H
