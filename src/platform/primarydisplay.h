#ifndef PRIMARYDISPLAY_H
#define PRIMARYDISPLAY_H

#include <QSize>

#include <optional>

// What the system tells of the primary screen before the application object exists, in the
// screen's own pixels.
struct PrimaryDisplay
{
    // The display scale the user has chosen: 1.0 at 96 dots per inch, 1.5 at 144.
    qreal scale = 1.0;
    // The room windows may take: the screen less the task bar.
    QSize availableSize;

    // Nothing where the system does not tell it without a window system connection of Qt's.
    static std::optional<PrimaryDisplay> query();
};

#endif // PRIMARYDISPLAY_H
