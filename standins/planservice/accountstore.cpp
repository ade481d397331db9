/*
 * Keeps accounts in a map that mirrors a JSON file. The calls that take a password first pass
 * checkCredentials, then read the map under m_mutex, hash or verify with that lock released, and
 * take it again for a change. Changes go through commit, which gets an edited copy of the map and
 * makes it current only once the file is written. The two locks are never held together, so a slow
 * hash does not stall hasUid and other lookups. load belongs before the first change, since commit
 * writes the whole map over the file.
 */
#include "accountstore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

#include <sodium.h>

#include <algorithm>

namespace PlanService {

namespace {

constexpr int maxNameLength = 32;
constexpr int maxPasswordBytes = 128;

// Valid UTF-8 without control characters, so that an account name reads the same everywhere.
bool isPrintableUtf8(const QByteArray& bytes, QString* text)
{
    *text = QString::fromUtf8(bytes);
    // Malformed bytes decode to U+FFFD and so come back as other bytes: a lone 0xFF returns as EF
    // BF BD and is refused.
    if (text->toUtf8() != bytes)
        return false;
    for (const QChar c : *text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

// Accepts 5 to 11 ASCII digits without a leading zero: 10000 passes, 01234 and 1234 do not.
bool isQqNumber(const QByteArray& qq)
{
    if (qq.size() < 5 || qq.size() > 11 || qq.startsWith('0'))
        return false;
    return std::all_of(qq.begin(), qq.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks name and password; on success name holds the account name as text.
AccountStore::Result checkCredentials(const QByteArray& name, const QByteArray& password, QString* text)
{
    if (name.isEmpty() || password.isEmpty())
        return AccountStore::Result::EmptyCredentials;
    // The limit counts UTF-16 units, so 32 Chinese characters fit but only 16 emoji outside the
    // basic plane.
    if (!isPrintableUtf8(name, text) || text->size() > maxNameLength)
        return AccountStore::Result::InvalidName;
    if (password.size() > maxPasswordBytes)
        return AccountStore::Result::InvalidPassword;
    return AccountStore::Result::Ok;
}

} // namespace

AccountStore::AccountStore(QString filePath, PasswordCost cost)
    : m_filePath(std::move(filePath)), m_cost(cost)
{
    if (sodium_init() < 0)
        qFatal("libsodium cannot be initialised");
}

bool AccountStore::load(QString* error)
{
    QFile file(m_filePath);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(m_filePath, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is not an account file: %2").arg(m_filePath, parseError.errorString());
        return false;
    }
    // Collected aside, so that an incomplete entry further down leaves the current accounts as
    // they were.
    QHash<QString, Account> accounts;
    const QJsonObject root = document.object();
    for (const QJsonValue& value : root.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(QStringLiteral("name")).toString();
        Account account{entry.value(QStringLiteral("qq")).toString(),
                        entry.value(QStringLiteral("uid")).toString(),
                        entry.value(QStringLiteral("passwordHash")).toString().toLatin1()};
        // An entry that is not an object turns into an empty one and fails here too. A missing qq
        // is accepted, since seeded accounts have none.
        if (name.isEmpty() || account.uid.isEmpty() || account.passwordHash.isEmpty()) {
            *error = QStringLiteral("%1 holds an incomplete account").arg(m_filePath);
            return false;
        }
        accounts.insert(name, account);
    }
    QMutexLocker locker(&m_mutex);
    m_accounts = accounts;
    // A missing nextUid reads as 0 and becomes 10001.
    m_nextUid = qMax<qint64>(10001, root.value(QStringLiteral("nextUid")).toVariant().toLongLong());
    return true;
}

AccountStore::Result AccountStore::login(const QByteArray& name, const QByteArray& password, QString* uid)
{
    QString accountName;
    const Result checked = checkCredentials(name, password, &accountName);
    // Registration, reset and seeding refuse an overlong password, so at login it can only be a
    // wrong one.
    if (checked != Result::Ok)
        return checked == Result::InvalidPassword ? Result::WrongPassword : checked;
    Account account;
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_accounts.constFind(accountName);
        if (found == m_accounts.constEnd())
            return Result::UnknownAccount;
        account = *found;
    }
    if (!verifyPassword(account.passwordHash, password))
        return Result::WrongPassword;
    *uid = account.uid;
    return Result::Ok;
}

AccountStore::Result AccountStore::registerAccount(const QByteArray& name, const QByteArray& password,
                                                   const QByteArray& qq)
{
    QString accountName;
    const Result checked = checkCredentials(name, password, &accountName);
    if (checked != Result::Ok)
        return checked;
    // Without a QQ number on record the password could never be reset.
    if (!isQqNumber(qq))
        return Result::InvalidQq;
    {
        // Spares the costly hash when the name is already taken; the check that decides comes
        // after it.
        QMutexLocker locker(&m_mutex);
        if (m_accounts.contains(accountName))
            return Result::AlreadyExists;
    }
    const QByteArray hash = hashPassword(password);
    if (hash.isEmpty())
        return Result::StorageFailed;
    QMutexLocker locker(&m_mutex);
    // The lock was free during the hash, so another thread may have taken the name meanwhile;
    // without this check its account would be overwritten.
    if (m_accounts.contains(accountName))
        return Result::AlreadyExists;
    QHash<QString, Account> accounts = m_accounts;
    accounts.insert(accountName, Account{QString::fromLatin1(qq), QString::number(m_nextUid), hash});
    return commit(accounts, m_nextUid + 1) ? Result::Ok : Result::StorageFailed;
}

AccountStore::Result AccountStore::resetPassword(const QByteArray& name, const QByteArray& password,
                                                 const QByteArray& qq)
{
    QString accountName;
    const Result checked = checkCredentials(name, password, &accountName);
    if (checked != Result::Ok)
        return checked;
    {
        QMutexLocker locker(&m_mutex);
        const auto found = m_accounts.constFind(accountName);
        if (found == m_accounts.constEnd())
            return Result::UnknownAccount;
        // Stops here before the comparison, so that an empty qq cannot match an empty record.
        // Otherwise the bytes must equal the stored digits exactly.
        if (found->qq.isEmpty())
            return Result::NoQqOnRecord;
        if (found->qq.toLatin1() != qq)
            return Result::QqMismatch;
    }
    const QByteArray hash = hashPassword(password);
    if (hash.isEmpty())
        return Result::StorageFailed;
    QMutexLocker locker(&m_mutex);
    // The operator[] below would create a blank account without a uid if the name had gone since
    // the first check.
    if (!m_accounts.contains(accountName))
        return Result::UnknownAccount;
    QHash<QString, Account> accounts = m_accounts;
    accounts[accountName].passwordHash = hash;
    return commit(accounts, m_nextUid) ? Result::Ok : Result::StorageFailed;
}

AccountStore::Result AccountStore::seed(const QByteArray& name, const QByteArray& password)
{
    QString accountName;
    const Result checked = checkCredentials(name, password, &accountName);
    if (checked != Result::Ok)
        return checked;
    Account existing;
    {
        QMutexLocker locker(&m_mutex);
        existing = m_accounts.value(accountName);
    }
    // Each hash has its own salt, so only verifying can tell that the password is unchanged.
    // Seeding the same account again then writes nothing.
    if (!existing.uid.isEmpty() && verifyPassword(existing.passwordHash, password))
        return Result::Ok;
    const QByteArray hash = hashPassword(password);
    if (hash.isEmpty())
        return Result::StorageFailed;
    QMutexLocker locker(&m_mutex);
    QHash<QString, Account> accounts = m_accounts;
    qint64 nextUid = m_nextUid;
    // Creates a blank entry for a new name; the empty uid marks it as new and makes it draw a
    // number. An existing account keeps its uid and qq and gets just the new hash.
    Account& account = accounts[accountName];
    if (account.uid.isEmpty())
        account.uid = QString::number(nextUid++);
    account.passwordHash = hash;
    return commit(accounts, nextUid) ? Result::Ok : Result::StorageFailed;
}

bool AccountStore::hasUid(const QString& uid) const
{
    QMutexLocker locker(&m_mutex);
    for (const Account& account : m_accounts) {
        if (account.uid == uid)
            return true;
    }
    return false;
}

// Returns salt, cost settings and hash in one string, which is why verifyPassword needs no cost.
// Empty means failure, typically that libsodium could not get the memory.
QByteArray AccountStore::hashPassword(const QByteArray& password)
{
    const bool minimum = m_cost == PasswordCost::Minimum;
    char hash[crypto_pwhash_STRBYTES];
    std::lock_guard<std::mutex> hashing(m_hashing);
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QByteArray();
    return QByteArray(hash);
}

bool AccountStore::verifyPassword(const QByteArray& hash, const QByteArray& password)
{
    std::lock_guard<std::mutex> hashing(m_hashing);
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

// The caller holds m_mutex, because the members are replaced here without locking.
bool AccountStore::commit(const QHash<QString, Account>& accounts, qint64 nextUid)
{
    QJsonArray entries;
    for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it) {
        entries.append(QJsonObject{{QStringLiteral("name"), it.key()},
                                   {QStringLiteral("qq"), it->qq},
                                   {QStringLiteral("uid"), it->uid},
                                   {QStringLiteral("passwordHash"), QString::fromLatin1(it->passwordHash)}});
    }
    const QJsonObject root{{QStringLiteral("nextUid"), nextUid}, {QStringLiteral("accounts"), entries}};
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restricts the temporary file before the hashes go in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson());
    // A failed write above also shows up here: the commit then returns false and the former file
    // stays in place.
    if (!file.commit())
        return false;
    m_accounts = accounts;
    m_nextUid = nextUid;
    return true;
}

} // namespace PlanService
