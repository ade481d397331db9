#ifndef TARGETENTRIES_H
#define TARGETENTRIES_H

#include <QString>
#include <QStringList>

#include <optional>

// One group-chat window that the mass-texting library lists: the title the user picks it by and the
// id the message sender finds it by.
struct TargetEntry
{
    QString title;
    // None when the library gave the window no id: no message can go to it. An empty id is still an
    // id, and the sender is given it.
    std::optional<QString> id;
};

namespace TargetEntries {

// The entries "title|id" of the library's answer to GetWindowsInfo: a text in the local 8-bit
// encoding (none when the answer is a null pointer) of entries joined by ",". A text of one
// character or none, counted once decoded, lists no window; any longer one lists one entry more
// than it holds ",", empty entries included.
QStringList listed(const char* windowsInfo);

// An entry's title is what comes before its first "|" (all of it without one), its id what follows
// that "|" up to the next one. So neither holds a "," or a "|".
TargetEntry read(const QString& entry);

// The ids of entries, in their order; an entry without one is left out.
QStringList ids(const QStringList& entries);

} // namespace TargetEntries

#endif // TARGETENTRIES_H
