// The baseline of the whole-process benchmarks: an empty Qt Widgets window of the client's window
// size, built with the same toolkit and shown through the same platform plugin. It writes "shown"
// once the window is on screen and then runs until it is ended.
#include "exposurereport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 748);
    window.show();
    ExposureReport::Watcher watcher(&window, "shown");
    return app.exec();
}
