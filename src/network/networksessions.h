#ifndef NETWORKSESSIONS_H
#define NETWORKSESSIONS_H

// Qt's network session management starts with the first network access manager and loads every
// bearer plugin it finds, and with them D-Bus and its libraries: about 2 MiB of memory on Linux for
// a service the client never uses (it neither opens network sessions nor asks whether the machine
// is online). Started here instead, while no plugin folder is listed, it finds no plugin; the
// folders are listed again at once for every other kind of plugin. Without a bearer plugin the
// access managers do not judge whether the network is reachable and send every request.
namespace NetworkSessions {

// Called before the first network access manager is made; later calls do nothing.
void startWithoutPlugins();

} // namespace NetworkSessions

#endif // NETWORKSESSIONS_H
