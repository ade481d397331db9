#ifndef STYLESHEETCHANGE_H
#define STYLESHEETCHANGE_H

class QString;
class QWidget;

// Setting a style sheet re-polishes the widget even when the text is the same; widgets refilled at
// every draw set theirs only when it changes.
void setStyleSheetIfChanged(QWidget* widget, const QString& styleSheet);

#endif // STYLESHEETCHANGE_H
