#ifndef DISPLAYSCALING_H
#define DISPLAYSCALING_H

#include <QSize>

class QWidget;

// How the windows follow the display scale the user has chosen (125 %, 150 %, ...): Qt draws them
// at that scale, sizes, fonts, pictures and style-sheet borders together, and only as large as the
// screen holds.
namespace DisplayScaling {

// The size of the login and main windows at 100 %, the largest the client shows.
inline constexpr QSize designSize(1280, 748);

// The scale windows of design size are drawn at where the system's scale is systemScale and the
// screen leaves available pixels for windows: the system's own where they fit, otherwise the largest
// of the steps 200 %, 175 %, 150 % and 125 % below it that fits, and never less than 100 %.
qreal fittingScale(qreal systemScale, const QSize& available, const QSize& design);

// Turns on Qt's scaling, with fractional scales unrounded, and scales down by fittingScale where the
// windows would not fit on the primary screen. Before the application object exists.
void prepare();

// The step-down of prepare is the client's own: the programs it starts (the message sender, the
// updater) follow the system's scale. Once the application object exists.
void keepToThisProcess();

// Places a window of the client in the middle of the primary screen's work area, or at its top left
// where it is larger. Qt centres a new window only while it leaves a ninth of the screen free, which
// the 1280 x 748 windows do not at every scale (at 125 % on a 1920 x 1080 screen they would open in
// its top left corner).
void centreOnScreen(QWidget& window);

} // namespace DisplayScaling

#endif // DISPLAYSCALING_H
