#ifndef STYLES_H
#define STYLES_H

#include <QString>

// The style sheets the code gives its widgets, by window or control. A sheet that several places
// use is written once: the check-box indicators of the login window and the send dialog, the
// translucent section icons of the main window.
namespace Styles {

// The check-box indicator images that every check box of the client shows.
extern const QString checkBoxIndicators;

namespace Login {
extern const QString panel;
extern const QString fieldFrame;
extern const QString lineEdit;
extern const QString caption;
extern const QString autoLoginBox;
// The frame of a button or link that has the keyboard focus.
extern const QString focusFrames;
// The icon beside a field, drawn from image.
QString fieldIcon(const QString& image);
} // namespace Login

namespace Main {
extern const QString titleBar;
extern const QString titleStrip;
extern const QString panel;
extern const QString drawTitle;
extern const QString drawPanel;
extern const QString historyTitle;
extern const QString statusBar;
extern const QString lotteryName;
extern const QString scrollBar;
extern const QString actionCaption;
// A section title's icon, drawn from image.
QString sectionIcon(const QString& image);
} // namespace Main

namespace Send {
extern const QString titleBar;
extern const QString marker;
extern const QString saveButton;
extern const QString bigButton;
extern const QString refreshButton;
extern const QString disabledLineEdit;
extern const QString plannerNameEdit;
extern const QString periodCountEdit;
extern const QString optionBox;
extern const QString plannerNameBox;
} // namespace Send

namespace Plans {
extern const QString releasedButton;
extern const QString pressedButton;
extern const QString buttonRow;
} // namespace Plans

namespace Draws {
extern const QString ball;
// The looks of the history rows, set on the list that holds them: a row's frame by its tint ("even",
// "odd", or "design" for a record the row cannot show), its period label (object name "label") and
// its number labels (object name "number").
extern const QString historyRows;
} // namespace Draws

namespace Carousel {
extern const QString shownIndicator;
extern const QString otherIndicator;
extern const QString indicatorPanel;
} // namespace Carousel

namespace Controls {
extern const QString titleBarClose;
extern const QString titleBarMinimise;
// The icon of an action button, drawn from image.
QString actionIcon(const QString& image);
} // namespace Controls

} // namespace Styles

#endif // STYLES_H
