#include "gui/messagebox.h"

#include <QMessageBox>

MessageBox::Hook MessageBox::s_hook;

void MessageBox::information(QWidget* parent, const QString& title, const QString& text)
{
    if (s_hook) {
        s_hook(Shown{parent, title, text});
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MessageBox::setHook(Hook hook)
{
    s_hook = std::move(hook);
}
