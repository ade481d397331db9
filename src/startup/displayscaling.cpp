#include "startup/displayscaling.h"

#include "platform/primarydisplay.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DisplayScaling {

namespace {

// prepare() set QT_SCALE_FACTOR, which the user had not.
bool scaleFactorSetHere = false;

} // namespace

qreal fittingScale(qreal systemScale, const QSize& available, const QSize& design)
{
    const auto fits = [&](qreal scale) {
        return design.width() * scale <= available.width() && design.height() * scale <= available.height();
    };
    if (systemScale <= 1.0 || fits(systemScale))
        return systemScale;
    for (const qreal step : {2.0, 1.75, 1.5, 1.25}) {
        if (step < systemScale && fits(step))
            return step;
    }
    return 1.0;
}

void prepare()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Qt multiplies the screen's scale by this factor, which it reads when the application starts.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const std::optional<PrimaryDisplay> display = PrimaryDisplay::query();
    if (!display)
        return;
    const qreal scale = fittingScale(display->scale, display->availableSize, designSize);
    if (!qFuzzyCompare(scale, display->scale)) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale / display->scale, 'g', 8));
        scaleFactorSetHere = true;
    }
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect placed(QPoint(0, 0), window.size());
    placed.moveCenter(available.center());
    window.move(qMax(placed.left(), available.left()), qMax(placed.top(), available.top()));
}

void keepToThisProcess()
{
    if (scaleFactorSetHere)
        qunsetenv("QT_SCALE_FACTOR");
}

} // namespace DisplayScaling
