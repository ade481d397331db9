#ifndef CLOSINGWORDS_H
#define CLOSINGWORDS_H

#include <QString>

// The closing words of the send dialog, kept in a file of their own in the working directory for
// the next dialog.
namespace ClosingWords {

// The saved words; empty when none were saved.
QString load();
void save(const QString& words);

} // namespace ClosingWords

#endif // CLOSINGWORDS_H
