#ifndef LOGINPICTURES_H
#define LOGINPICTURES_H

#include <QString>

#include <memory>

// The pictures the login window's style sheets name, decoded on a second thread while start-up goes
// on and put in the pixmap cache where the sheets look them up, rather than by the sheets themselves.
class LoginPictures
{
public:
    LoginPictures();
    ~LoginPictures();
    LoginPictures(const LoginPictures&) = delete;
    LoginPictures& operator=(const LoginPictures&) = delete;

    // Waits for the pictures the living LoginPictures decodes, if any, and puts them in the pixmap
    // cache. GUI thread only; the next call finds nothing left to install.
    static void install();

    // The pixmap cache's key for a picture loaded by file name (as QPixmap::load makes it).
    static QString pixmapCacheKey(const QString& fileName);

private:
    class Decoder;
    std::unique_ptr<Decoder> m_decoder;
};

#endif // LOGINPICTURES_H
