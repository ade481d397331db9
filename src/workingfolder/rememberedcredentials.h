#ifndef REMEMBEREDCREDENTIALS_H
#define REMEMBEREDCREDENTIALS_H

#include <QString>

// The login remembered in group "LoginWidget" of the settings file it shares with the send job
// (FzConfig): the state of the auto-login box, the account and the password, which is kept sealed
// for the current user.
struct RememberedCredentials
{
    bool autoLogin = false;
    QString account;
    QString password;
    // The stored password was sealed for another user or under a key that is lost: it is forgotten
    // (password is empty), and the user types it again.
    bool passwordLost = false;

    // A missing file, group or entry reads as empty (auto-login off). A password that was never
    // sealed is taken as stored in the plain form.
    static RememberedCredentials load();

    // Writes the auto-login, account and password entries. When the password cannot be sealed it is
    // not written at all, an earlier password entry is removed, the auto-login entry is written off,
    // and false is returned.
    bool save() const;
};

#endif // REMEMBEREDCREDENTIALS_H
