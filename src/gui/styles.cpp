#include "gui/styles.h"

namespace Styles {

const QString checkBoxIndicators =
    QStringLiteral("QCheckBox::indicator:unchecked{border-image:url(:/images/checkbox.png);}"
                   "QCheckBox::indicator:checked{border-image:url(:/images/checkbox_checked.png);}");

namespace Login {

const QString panel = QStringLiteral("QWidget{background:rgba(238, 238, 238, 217);border-radius:10px}");
const QString fieldFrame = QStringLiteral(
    "QFrame{background-color:rgba(255, 255, 255, 0);border: 1px solid #B5B5B5;border-radius:8px;}");
const QString lineEdit = QStringLiteral(
    "QLineEdit{background-color: rgba(255, 255, 255, 0);color: #626262;border: 0px solid #333333;}");
const QString caption = QStringLiteral(
    "QLabel{background-color: rgba(255, 255, 255, 0);color: #626262;border: 0px solid #333333;}");
const QString autoLoginBox = QStringLiteral("QCheckBox {color: rgb(138,138,138);}") + checkBoxIndicators;
const QString focusFrames = QStringLiteral("QPushButton:focus{border:2px solid rgb(67, 119, 228);}"
                                           "QToolButton:focus{border:1px solid rgb(67, 119, 228);}");

QString fieldIcon(const QString& image)
{
    return QStringLiteral("QLabel{border-image: url(%1);background-color: rgba(255, 255, 255, 0);"
                          "color: #626262;border: 0px solid #333333;border-radius:0px;}")
        .arg(image);
}

} // namespace Login

namespace Main {

namespace {

// The lottery name's button looks the same in every state.
const QString lotteryNameState =
    QStringLiteral("{background-color:rgba(99, 149, 244, 255);color:white;border-top-right-radius:10px;"
                   "border-top-left-radius:10px;}");

} // namespace

const QString titleBar = QStringLiteral(
    "QWidget{background-color: rgb(237,243,255);border-top-right-radius:1em;border-top-left-radius:1em;}");
const QString titleStrip = QStringLiteral("QWidget{background-color:rgba(99, 149, 244, 255);"
                                          "border-top-right-radius:1em;border-top-left-radius:1em;}");
const QString panel =
    QStringLiteral("QWidget{background:white;border-bottom-right-radius:1em;border-bottom-left-radius:1em;}");
const QString drawTitle = QStringLiteral("QWidget{background-color:rgba(99, 149, 244, 255);"
                                         "border-top-right-radius:11px;border-top-left-radius:11px;}");
const QString drawPanel = QStringLiteral(
    "QWidget{background:rgb(255,255,255);border-bottom-right-radius:1em;border-bottom-left-radius:1em;}");
const QString historyTitle = QStringLiteral("QWidget{background-color: rgba(99, 149, 244, 255);"
                                            "border-top-right-radius:1em;border-top-left-radius:1em;}");
const QString statusBar = QStringLiteral("QFrame{background-color: rgb(237,243,255);border-radius:10px;}");
const QString lotteryName = QStringLiteral("QPushButton") + lotteryNameState +
                            QStringLiteral("QPushButton:hover") + lotteryNameState +
                            QStringLiteral("QPushButton:pressed") + lotteryNameState + QStringLiteral(";");
const QString scrollBar = QStringLiteral(
    "QScrollBar:vertical{width:10px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:0px;"
    "padding-bottom:0px;}"
    "QScrollBar::handle:vertical{width:10px;background:rgba(0,0,0,25%);border-radius:4px;min-height:20;}"
    "QScrollBar::handle:vertical:hover{width:10px;background:rgb(250,181,171);border-radius:4px;"
    "min-height:20;}"
    "QScrollBar::add-line:vertical{height:9px;width:12px;border-image:url(:/images/a/3.png);"
    "subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical{height:9px;width:10px;border-image:url(:/images/a/1.png);"
    "subcontrol-position:top;}"
    "QScrollBar::add-line:vertical:hover{height:9px;width:10px;border-image:url(:/images/a/4.png);"
    "subcontrol-position:bottom;}"
    "QScrollBar::sub-line:vertical:hover{height:9px;width:10px;border-image:url(:/images/a/2.png);"
    "subcontrol-position:top;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{"
    "background:rgba(0,0,0,10%);border-radius:4px;}");
const QString actionCaption =
    QStringLiteral("color:white;background:rgba(170, 185, 55,0);border-radius:0px;");

QString sectionIcon(const QString& image)
{
    return QStringLiteral("QLabel{border-image: url(%1);background:rgba(170, 185, 55,0);border-radius:0px;}")
        .arg(image);
}

} // namespace Main

namespace Send {

namespace {

QString optionBoxOn(const QString& background)
{
    return QStringLiteral("QCheckBox{background-color: %1;}").arg(background) + checkBoxIndicators +
           QStringLiteral(";");
}

} // namespace

const QString titleBar = QStringLiteral("QWidget{background-color:rgba(99, 149, 244, 255);color:white;"
                                        "border-top-right-radius:1em;border-top-left-radius:1em;}");
const QString marker = QStringLiteral("QLabel{background-color: rgb(85, 10, 210);border-radius:5px;};");
const QString saveButton =
    QStringLiteral("QPushButton{background-color: #00b7ee;color: rgb(255, 255, 255);border-radius:5px;}"
                   "QPushButton:hover{background-color:#028fe8;color: rgb(255, 255, 255);border-radius:7px;}"
                   "QPushButton:pressed{background-color:#4377e4;color: rgb(0, 0, 0);border-radius:9px;};");
const QString bigButton =
    QStringLiteral("QPushButton{background-color:rgb(40,172,237);color:white;border-radius:10px;}"
                   "QPushButton:hover{background-color:rgb(40,172,237);color:black;border-radius:13px;}"
                   "QPushButton:pressed{background-color:rgb(40,172,237);color:black;border-radius:16px;};");
const QString refreshButton =
    QStringLiteral("QToolButton{background-color:rgba(255,255,255,0);border-image: url(:/images/flush.png);}"
                   "QToolButton:pressed{background-color:rgba(255,255,255,0);"
                   "border-image: url(:/images/flushhover.png);};");
// The text of a disabled field stays dark enough to read on its grey.
const QString disabledLineEdit =
    QStringLiteral("QLineEdit{background-color: rgb(180, 180, 180);color: rgb(64, 64, 64);};");
const QString plannerNameEdit = QStringLiteral("QLineEdit{background-color: rgb(255, 255, 255);};");
const QString periodCountEdit =
    QStringLiteral("QLineEdit{background-color: rgb(255, 255, 255);color:rgb(0, 183, 238);};");

const QString optionBox = optionBoxOn(QStringLiteral("rgba(255, 255, 255,0)"));
const QString plannerNameBox = optionBoxOn(QStringLiteral("rgba(180, 180, 180,0)"));

} // namespace Send

namespace Plans {

namespace {

// Under the mouse and held down, a plan button looks the same, pressed or not.
const QString buttonStates = QStringLiteral(
    "QPushButton:hover{background-color:white; border-radius:14px; border:4px solid #f68928;}"
    "QPushButton:pressed{background-color:white; border-radius:14px; border:4px solid #f68928;};");

} // namespace

const QString releasedButton = QStringLiteral("QPushButton{background-color:white; color:#4d4d4d; font:16px; "
                                              "border-radius:14px; border:4px solid #00a0e9;}") +
                               buttonStates;
const QString pressedButton = QStringLiteral("QPushButton{background-color:white; color:#00a0e9; font:16px; "
                                             "border-radius:14px; border:4px solid #f68928;}") +
                              buttonStates;
const QString buttonRow =
    QStringLiteral("QWidget{background-color:white;border-radius:18px;border:0px solid #F37800;}");

} // namespace Plans

namespace Draws {

const QString ball =
    QStringLiteral("QLabel{border-image:url(:/images/num_background.png);color:white;border-radius:0px;}");
// The declarations are those each row's frame and labels would carry as sheets of their own; set
// once on the list, they are parsed once instead of once per widget, and a row's widgets keep only
// their matched rules. Every rule sits below the list, so it outranks the sheets of the panel and the
// scroll area above it as a widget's own sheet would.
const QString historyRows = QStringLiteral(
    "QFrame#frame[tint=\"design\"]{background-color: rgb(170, 85, 255);}"
    "QFrame#frame[tint=\"even\"]{background:rgba(251, 251, 251,90);border-radius:0px;}"
    "QFrame#frame[tint=\"odd\"]{background:rgba(255, 247, 234,190);border-radius:0px;}"
    "HistoryTextLabel#label{color: rgb(163,10,10);\nbackground-color: rgba(255, 255, 255, 0);}"
    "HistoryTextLabel#number{background-color:rgba(0,0,0,0);color:#4ab7a6;font:14px;font-weight:bold;}"
    "HistoryTextLabel#number:hover{background-color:#4377e4;color:white;border-radius:4px;}");

} // namespace Draws

namespace Carousel {

const QString shownIndicator =
    QStringLiteral("QToolButton{background-color: rgba(255, 0, 0, 125);color: white;border-radius:6px;};");
const QString otherIndicator = QStringLiteral(
    "QToolButton{background-color: rgba(245, 245, 245, 125);color: rgb(163,11,10);border-radius:6px;};");
const QString indicatorPanel = QStringLiteral("QWidget{background-color: rgba(255, 0, 0, 0);};");

} // namespace Carousel

namespace Controls {

namespace {

// A title-bar button: image at rest, hoverImage under the mouse and while pressed.
QString titleBarButton(const char* image, const char* hoverImage)
{
    return QStringLiteral("QPushButton{border-image: url(%1);border-radius:0px;}"
                          "QPushButton:hover{border-image: url(%2);border-radius:0px;}"
                          "QPushButton:pressed{border-image: url(%2);border-radius:0px;};")
        .arg(QLatin1String(image), QLatin1String(hoverImage));
}

} // namespace

const QString titleBarClose = titleBarButton(":/images/close_press.png", ":/images/close.png");
const QString titleBarMinimise = titleBarButton(":/images/min_press.png", ":/images/min.png");

QString actionIcon(const QString& image)
{
    return QStringLiteral("QLabel{border-image:url(%1);background:rgba(0, 0, 0,0);border-radius:0px;};")
        .arg(image);
}

} // namespace Controls

} // namespace Styles
