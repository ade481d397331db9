#ifndef MESSAGEBOX_H
#define MESSAGEBOX_H

#include <QString>
#include <functional>

class QWidget;

// Every information box of the program goes through here. Texts that come from the service are
// outside input, so the box always shows its text as plain text, never as rich text.
// Tests install a hook that sees each box instead of a modal dialog.
class MessageBox
{
public:
    struct Shown
    {
        QWidget* parent;
        QString title;
        QString text;
    };
    using Hook = std::function<void(const Shown&)>;

    // A modal information box with one OK button; returns when the user has closed it.
    static void information(QWidget* parent, const QString& title, const QString& text);

    // While a hook is set, boxes are handed to it and not shown. An empty hook restores the boxes.
    static void setHook(Hook hook);

private:
    static Hook s_hook;
};

#endif // MESSAGEBOX_H
