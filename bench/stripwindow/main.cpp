// The reference of the idle benchmark: what the client must keep doing while it waits between
// draws, done as plainly as Qt does it and nothing else. A window of the client's size shows a
// countdown label ticking every second and the advertisement strip: the stand-in's three pictures
// side by side with a copy of the first, 628 x 160 each, the animated one played by a QMovie at that
// size while it is on screen; a slide every 6 s (the first after 5 s), each a 1 s OutInExpo
// animation of the scroll bar, jumping back from the copy; three numbered, translucent indicator
// buttons floating over the pictures, the shown page's highlighted when a slide ends.
//
//   stripwindow ORIGIN   downloads ORIGIN/img/ad1.gif, ad2.png and ad3.png, then writes "loaded"
//                        once the window is on screen, and runs until it is ended
#include "exposurereport.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

const QSize pageSize(628, 160);
const QString shownStyle =
    QStringLiteral("QToolButton{background-color: rgba(255, 0, 0, 125);color: white;border-radius:6px;};");
const QString otherStyle = QStringLiteral(
    "QToolButton{background-color: rgba(245, 245, 245, 125);color: rgb(163,11,10);border-radius:6px;};");

// A label that plays its movie only while some of it is on screen: it pauses at a frame that falls
// off screen, and the paint event that comes when it is on screen again resumes it.
class MoviePage : public QLabel
{
public:
    explicit MoviePage(const QString& path) : m_movie(new QMovie(path, QByteArray(), this))
    {
        m_movie->setScaledSize(pageSize);
        setMovie(m_movie);
        connect(m_movie, &QMovie::frameChanged, this, [this] {
            if (!m_paused && visibleRegion().isEmpty()) {
                m_paused = true;
                m_movie->setPaused(true);
            }
        });
        m_movie->start();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_paused) {
            m_paused = false;
            m_movie->setPaused(false);
        }
        QLabel::paintEvent(event);
    }

private:
    QMovie* m_movie;
    bool m_paused = false;
};

class Strip : public QWidget
{
public:
    explicit Strip(const QString& folder)
    {
        setFixedSize(pageSize);
        auto* area = new QScrollArea(this);
        area->setGeometry(rect());
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        auto* pages = new QWidget;
        auto* row = new QHBoxLayout(pages);
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        for (const char* name : {"ad1.gif", "ad2.png", "ad3.png", "ad1.gif"}) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(name);
            QLabel* page = path.endsWith(QLatin1String(".gif")) ? new MoviePage(path) : new QLabel;
            if (!page->movie())
                page->setPixmap(QPixmap(path).scaled(pageSize));
            page->setFixedSize(pageSize);
            row->addWidget(page);
        }
        pages->setFixedSize(pageSize.width() * m_pageCount, pageSize.height());
        area->setWidget(pages);
        m_bar = area->horizontalScrollBar();

        auto* panel = new QWidget(this);
        auto* buttons = new QHBoxLayout(panel);
        for (int k = 1; k < m_pageCount; ++k) {
            auto* button = new QToolButton;
            button->setText(QString::number(k));
            buttons->addWidget(button);
            m_indicators.append(button);
        }
        panel->resize(33 * (m_pageCount - 1), 40);
        panel->move(30, 20);
        panel->setStyleSheet(QStringLiteral("QWidget{background-color: rgba(255, 0, 0, 0);};"));
        highlight(0);

        connect(&m_timer, &QTimer::timeout, this, &Strip::slide);
        m_timer.start(5000);
    }

private:
    void slide()
    {
        const int step = m_bar->maximum() / (m_pageCount - 1);
        auto* animation = new QPropertyAnimation(m_bar, "value", this);
        animation->setDuration(1000);
        animation->setEasingCurve(QEasingCurve::OutInExpo);
        animation->setStartValue(step * m_page);
        animation->setEndValue(step * (m_page + 1));
        m_page = (m_page + 1) % m_pageCount;
        connect(animation, &QPropertyAnimation::finished, this, [this] {
            if (m_page == m_pageCount - 1) {
                m_bar->setValue(0);
                m_page = 0;
            }
            highlight(m_page);
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        m_timer.start(6000);
    }

    void highlight(int page)
    {
        for (int i = 0; i < m_indicators.size(); ++i)
            m_indicators.at(i)->setStyleSheet(i == page ? shownStyle : otherStyle);
    }

    const int m_pageCount = 4;
    QScrollBar* m_bar = nullptr;
    QList<QToolButton*> m_indicators;
    QTimer m_timer;
    int m_page = 0;
};

class Window : public QWidget
{
public:
    explicit Window(const QString& folder) : m_countdown(new QLabel(QStringLiteral("0:0:0")))
    {
        resize(1280, 748);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_countdown);
        layout->addWidget(new Strip(folder));
        connect(&m_tick, &QTimer::timeout, this, [this] {
            --m_seconds;
            m_countdown->setText(QStringLiteral("%1:%2:%3")
                                     .arg(m_seconds / 3600)
                                     .arg(m_seconds / 60 % 60)
                                     .arg(m_seconds % 60));
        });
        m_tick.start(1000);
    }

private:
    QLabel* m_countdown;
    QTimer m_tick;
    int m_seconds = 86400;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: stripwindow ORIGIN\n", stderr);
        return 2;
    }
    const QString origin = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir folder;
    QNetworkAccessManager network;
    std::unique_ptr<Window> window;
    std::unique_ptr<ExposureReport::Watcher> watcher;
    int missing = 3;
    for (const char* name : {"ad1.gif", "ad2.png", "ad3.png"}) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(origin + QLatin1String("/img/") + name)));
        QObject::connect(reply, &QNetworkReply::finished, [&, reply, name] {
            reply->deleteLater();
            QFile file(folder.filePath(QLatin1String(name)));
            if (reply->error() != QNetworkReply::NoError || !file.open(QIODevice::WriteOnly) ||
                file.write(reply->readAll()) < 0) {
                std::fprintf(stderr, "stripwindow: could not fetch %s\n", name);
                QCoreApplication::exit(1);
                return;
            }
            file.close();
            if (--missing > 0)
                return;
            window = std::make_unique<Window>(folder.path());
            window->show();
            watcher = std::make_unique<ExposureReport::Watcher>(window.get(), "loaded");
        });
    }
    return app.exec();
}
