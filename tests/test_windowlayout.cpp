// Every window is its design size times the display scale, and every label and button shows its
// whole text, with the fonts and style of the platform it runs on: scripts/test runs this test at
// 100 % on Linux, scripts/test-windows with the windows platform under Wine at every scale Windows
// offers (QUENFOLD_DISPLAY_SCALE names the one of the run, in percent; 100 when unset).
#include "advertisementfixture.h"
#include "groupsending.h"
#include "gui/messagebox.h"
#include "mainwindow.h"
#include "quenfoldversion.h"
#include "scriptedservice.h"
#include "startup/displayscaling.h"
#include "testsupport.h"
#include "widgets/dialog_period.h"
#include "widgets/dialog_send.h"
#include "widgets/imagelabel.h"
#include "widgets/loginwidget.h"
#include "workingfolder/deployment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.60");
// A site address of 40 characters, of wide letters, for the status line's link.
const QString kOfficialSite = QStringLiteral("http://www.mwwquenfold-example.com:8888/");

using WindowFactory = std::function<QWidget*()>;

qreal displayScale()
{
    const QByteArray percent = qgetenv("QUENFOLD_DISPLAY_SCALE");
    return percent.isEmpty() ? 1.0 : percent.toDouble() / 100;
}

QString describe(const QWidget& widget, const QString& text, const QSize& needed, const QSize& has)
{
    return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
        .arg(widget.objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(has.width())
        .arg(has.height());
}

bool fitsIn(const QSize& needed, const QSize& has)
{
    return needed.width() <= has.width() && needed.height() <= has.height();
}

// Each shown label whose text needs more room than the label has.
QStringList clippedLabels(const QWidget& window)
{
    QStringList clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        QSize needed = label->sizeHint();
        if (label->wordWrap())
            needed.setHeight(label->heightForWidth(label->width()));
        if (!fitsIn(needed, label->size()))
            clipped << describe(*label, label->text(), needed, label->size());
    }
    return clipped;
}

// The room a button's style leaves its text: inside the box of a push button or beside the indicator
// of a check box; a tool button draws its text inside its frame.
QSize textRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (qobject_cast<const QPushButton*>(&button))
        return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).size();
    if (qobject_cast<const QCheckBox*>(&button))
        return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).size();
    const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    return button.size() - QSize(2 * frame, 2 * frame);
}

// Each shown button whose text needs more room than its style leaves it.
QStringList clippedButtons(const QWidget& window)
{
    QStringList clipped;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty())
            continue;
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        const QSize has = textRoom(*button);
        if (!fitsIn(needed, has))
            clipped << describe(*button, button->text(), needed, has);
    }
    return clipped;
}

// Each one-line edit that the layout has made taller than the text it holds needs.
QStringList stretchedLineEdits(const QWidget& window)
{
    QStringList stretched;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        const int needed = qMax(edit->sizeHint().height(), edit->minimumHeight());
        if (edit->isVisibleTo(&window) && edit->height() > needed)
            stretched << QStringLiteral("%1 is %2 high, needs %3")
                             .arg(edit->objectName())
                             .arg(edit->height())
                             .arg(needed);
    }
    return stretched;
}

void verifyWholeTexts(const QWidget& window)
{
    const QStringList clipped = clippedLabels(window) + clippedButtons(window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    const QStringList stretched = stretchedLineEdits(window);
    QVERIFY2(stretched.isEmpty(), qPrintable(stretched.join(QStringLiteral("; "))));
}

} // namespace

Q_DECLARE_METATYPE(WindowFactory)

class TestWindowLayout : public QObject
{
    Q_OBJECT

public:
    // Before the application object exists, as the client's own start does.
    static void initMain() { DisplayScaling::prepare(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void isScaledAndShowsWholeTexts_data();
    void isScaledAndShowsWholeTexts();
    void statusLineShowsTheWholeSiteLink();
    void messageBoxShowsWholeTexts();
    void advertisementKeepsTheScreensPixels();

private:
    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workingDirectory;
};

void TestWindowLayout::initTestCase()
{
    // The service answers only what a test gives it: the windows show their texts as they are built.
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
    // The main window's status line links to a site address of 40 characters.
    const TestSupport::WorkingDirectory deploymentFolder;
    {
        QSettings ini(QStringLiteral("deployment.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Deployment/serviceHost"), kHost);
        ini.setValue(QStringLiteral("Deployment/officialSiteUrl"), kOfficialSite);
    }
    Deployment::load();
}

void TestWindowLayout::init()
{
    m_workingDirectory = std::make_unique<TestSupport::WorkingDirectory>();
    QVERIFY(TestSupport::writeGroups("彩票交流群|10001\n重庆时时彩计划群|10002\n"));
}

void TestWindowLayout::cleanup()
{
    m_workingDirectory.reset();
}

void TestWindowLayout::isScaledAndShowsWholeTexts_data()
{
    QTest::addColumn<WindowFactory>("create");
    QTest::addColumn<QSize>("size");
    // The login and main windows open in the middle of the screen.
    QTest::addColumn<bool>("centred");

    QTest::newRow("login window") << WindowFactory([] { return new LoginWidget; })
                                  << DisplayScaling::designSize << true;
    QTest::newRow("login window, change panel") << WindowFactory([] {
        auto* window = new LoginWidget;
        window->findChild<QToolButton*>(QStringLiteral("toolButton_register"))->click();
        return window;
    }) << DisplayScaling::designSize << true;
    QTest::newRow("main window") << WindowFactory([] {
        auto* window = new MainWindow;
        window->setVersionText(QStringLiteral(QUENFOLD_VERSION));
        return window;
    }) << DisplayScaling::designSize
                                 << true;
    QTest::newRow("send dialog") << WindowFactory([] {
        return new Dialog_Send(QStringLiteral("A"), {}, nullptr);
    }) << QSize(525, 466) << false;
    QTest::newRow("period dialog") << WindowFactory([] { return new Dialog_Period; }) << QSize(62, 79)
                                   << false;
}

void TestWindowLayout::isScaledAndShowsWholeTexts()
{
    QFETCH(WindowFactory, create);
    QFETCH(QSize, size);
    QFETCH(bool, centred);
    const std::unique_ptr<QWidget> window(create());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), 20000));

    const qreal scale = displayScale();
    QCOMPARE(window->devicePixelRatioF(), scale);
    QCOMPARE(QSizeF(window->size()) * window->devicePixelRatioF(), QSizeF(size) * scale);
    verifyWholeTexts(*window);
    if (centred) {
        // In the middle of the work area, or at its top left where the window is larger.
        const QRect available = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QPoint middle((available.width() - frame.width()) / 2,
                            (available.height() - frame.height()) / 2);
        const QPoint expected = available.topLeft() + QPoint(qMax(0, middle.x()), qMax(0, middle.y()));
        QVERIFY2((frame.topLeft() - expected).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the window lies at %1,%2 in %3,%4 %5x%6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
    }
}

void TestWindowLayout::statusLineShowsTheWholeSiteLink()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));

    const auto* link = window.findChild<QLabel*>(QStringLiteral("label_super_link"));
    QVERIFY(link->text().contains(kOfficialSite));
    const QRect inWindow(link->mapTo(&window, QPoint(0, 0)), link->size());
    QVERIFY2(window.rect().contains(inWindow), qPrintable(QStringLiteral("the link lies at %1,%2 %3x%4")
                                                              .arg(inWindow.x())
                                                              .arg(inWindow.y())
                                                              .arg(inWindow.width())
                                                              .arg(inWindow.height())));
    // On one line: the label is not as high as two.
    QVERIFY(link->height() < 2 * link->fontMetrics().lineSpacing());
    QVERIFY(link->sizeHint().width() <= link->width());
}

void TestWindowLayout::messageBoxShowsWholeTexts()
{
    QStringList found;
    QTimer::singleShot(0, this, [&found] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !QTest::qWaitForWindowExposed(box, 20000)) {
            found << QStringLiteral("no box shown");
        } else {
            found = clippedLabels(*box) + clippedButtons(*box);
            if (!qFuzzyCompare(box->devicePixelRatioF(), displayScale()))
                found << QStringLiteral("the box is drawn at %1").arg(box->devicePixelRatioF());
        }
        if (box)
            box->close();
    });
    MessageBox::information(nullptr, QStringLiteral("错误"), QStringLiteral("用户名或密码错误，请重新输入"));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestWindowLayout::advertisementKeepsTheScreensPixels()
{
    // Twice the label's size: shrunk to the label's own pixels first, it would be stretched again
    // on a scaled screen and blurred.
    const QSize size(628, 160);
    m_service->setReply(QStringLiteral("/img/ad.png"), ImageBytes::png(size * 2, Qt::red, Qt::blue), 200,
                        "image/png");
    ImageLabel label(QStringLiteral("http://%1:8888/img/ad.png").arg(kHost));
    QSignalSpy finished(&label, &ImageLabel::downloadFinished);
    label.setFixedSize(size);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label, 20000));
    QVERIFY(!finished.isEmpty() || finished.wait(10000));

    const QPixmap shown = static_cast<const QLabel&>(label).pixmap(Qt::ReturnByValue);
    QCOMPARE(shown.size(), size * displayScale());
    QCOMPARE(shown.devicePixelRatio(), displayScale());
}

QTEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
