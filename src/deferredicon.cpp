/*
 * Wraps an image file name in an icon engine that puts off building the real icon. Painting,
 * sizes, pixmaps and the hook's questions go through icon(), which builds a QIcon on the first
 * call and keeps it, so fromFile only stores the name.
 */
#include "deferredicon.h"

#include <QIconEngine>

namespace {

class FileIconEngine : public QIconEngine
{
public:
    explicit FileIconEngine(const QString& fileName) : m_fileName(fileName) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QString key() const override { return QStringLiteral("FileIconEngine"); }

    // Copies the read state too: a clone made before the first question builds its own icon, a
    // later one shares the one already built.
    QIconEngine* clone() const override { return new FileIconEngine(*this); }

    // Qt 5 asks for the sizes, the name and whether the icon is empty through this hook.
    void virtual_hook(int id, void* data) override
    {
        switch (id) {
        case AvailableSizesHook: {
            auto* sizes = static_cast<AvailableSizesArgument*>(data);
            sizes->sizes = icon().availableSizes(sizes->mode, sizes->state);
            break;
        }
        case IconNameHook:
            *static_cast<QString*>(data) = icon().name();
            break;
        case IsNullHook:
            *static_cast<bool*>(data) = icon().isNull();
            break;
        default:
            QIconEngine::virtual_hook(id, data);
        }
    }

private:
    const QIcon& icon() const
    {
        // The flag records the attempt, so a file that gives no image is not tried again.
        if (!m_read) {
            m_icon = QIcon(m_fileName);
            m_read = true;
        }
        return m_icon;
    }

    QString m_fileName;
    mutable QIcon m_icon;
    mutable bool m_read = false;
};

} // namespace

namespace DeferredIcon {

QIcon fromFile(const QString& fileName)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new FileIconEngine(fileName));
}

} // namespace DeferredIcon
