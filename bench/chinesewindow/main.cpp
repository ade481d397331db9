// The fairer baseline of the whole-process benchmarks: a window of the client's size that shows one
// line of Chinese text in the client's font (the application's default font, as every label of the
// client uses), so that the cost of loading a CJK font is on both sides. It writes "shown" once the
// window is on screen and then runs until it is ended.
#include "exposurereport.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 748);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("重庆时时彩 历史开奖 计划内容 公告"), &window));
    window.show();
    ExposureReport::Watcher watcher(&window, "shown");
    return app.exec();
}
