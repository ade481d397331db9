#ifndef GROUPSENDING_H
#define GROUPSENDING_H

#include "widgets/dialog_send.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QVBoxLayout>

namespace TestSupport {

// Scripts the group windows that the mass-texting stand-in reports: groups.txt in the working
// directory, one "title|id" entry per line. Returns false when the file cannot be written.
inline bool writeGroups(const QByteArray& utf8)
{
    QFile file(QStringLiteral("groups.txt"));
    return file.open(QIODevice::WriteOnly) && file.write(utf8) == utf8.size();
}

// The send dialog's target boxes in list order, once boxes replaced earlier are gone.
inline QList<QCheckBox*> targetBoxes(Dialog_Send& dialog)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* layout = dialog.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout_items"));
    QList<QCheckBox*> boxes;
    for (int i = 0; i < layout->count(); ++i)
        boxes.append(qobject_cast<QCheckBox*>(layout->itemAt(i)->widget()));
    return boxes;
}

// Ticks every target box, as a user does before sending.
inline void tickAllTargets(Dialog_Send& dialog)
{
    for (QCheckBox* box : targetBoxes(dialog))
        box->setChecked(true);
}

} // namespace TestSupport

#endif // GROUPSENDING_H
