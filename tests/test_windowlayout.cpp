// Every window keeps the size it is built with, and every label shows its whole text, with the
// fonts and style of the platform it runs on: scripts/test-windows runs this test with the windows
// platform under Wine, where the fonts are wider and taller than Linux's.
#include "groupsending.h"
#include "mainwindow.h"
#include "scriptedservice.h"
#include "testsupport.h"
#include "widgets/dialog_period.h"
#include "widgets/dialog_send.h"
#include "widgets/loginwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.60");

using WindowFactory = std::function<QWidget*()>;

// Each label that is shown with a text it cannot hold whole, with what it needs and what it has.
QStringList clippedLabels(const QWidget& window)
{
    QStringList clipped;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        QSize needed = label->sizeHint();
        if (label->wordWrap())
            needed.setHeight(label->heightForWidth(label->width()));
        if (needed.width() > label->width() || needed.height() > label->height())
            clipped << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                           .arg(label->objectName(), label->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(label->width())
                           .arg(label->height());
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

} // namespace

Q_DECLARE_METATYPE(WindowFactory)

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keepsItsSizeAndShowsWholeLabels_data();
    void keepsItsSizeAndShowsWholeLabels();

private:
    std::unique_ptr<ScriptedService> m_service;
    std::unique_ptr<TestSupport::WorkingDirectory> m_workingDirectory;
};

void TestWindowLayout::initTestCase()
{
    // The service answers nothing: the windows show their texts as they are built.
    TestSupport::useService(kHost);
    m_service = std::make_unique<ScriptedService>(kHost);
    QVERIFY(m_service->isListening());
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

void TestWindowLayout::keepsItsSizeAndShowsWholeLabels_data()
{
    QTest::addColumn<WindowFactory>("create");
    QTest::addColumn<QSize>("size");

    QTest::newRow("login window") << WindowFactory([] { return new LoginWidget; }) << QSize(1280, 748);
    QTest::newRow("login window, change panel") << WindowFactory([] {
        auto* window = new LoginWidget;
        window->findChild<QToolButton*>(QStringLiteral("toolButton_register"))->click();
        return window;
    }) << QSize(1280, 748);
    QTest::newRow("main window") << WindowFactory([] {
        auto* window = new MainWindow;
        window->setVersionText(QStringLiteral("1.09"));
        return window;
    }) << QSize(1280, 748);
    QTest::newRow("send dialog") << WindowFactory([] {
        return new Dialog_Send(QStringLiteral("A"), {}, nullptr);
    }) << QSize(525, 466);
    QTest::newRow("period dialog") << WindowFactory([] { return new Dialog_Period; }) << QSize(62, 79);
}

void TestWindowLayout::keepsItsSizeAndShowsWholeLabels()
{
    QFETCH(WindowFactory, create);
    QFETCH(QSize, size);
    const std::unique_ptr<QWidget> window(create());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), 20000));

    QCOMPARE(window->size(), size);
    const QStringList clipped = clippedLabels(*window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    const QStringList stretched = stretchedLineEdits(*window);
    QVERIFY2(stretched.isEmpty(), qPrintable(stretched.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
