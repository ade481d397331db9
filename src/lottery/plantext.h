#ifndef PLANTEXT_H
#define PLANTEXT_H

#include <QJsonArray>
#include <QString>

// The text block that the main window shows for a pressed plan and the user copies to the
// clipboard. The send dialog words the same rows in its own way (SendText).
namespace PlanText {

// The block of a plan content (rows newest first), running from the oldest row down to the newest.
QString compose(const QJsonArray& planContent);

} // namespace PlanText

#endif // PLANTEXT_H
