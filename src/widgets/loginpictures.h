#ifndef LOGINPICTURES_H
#define LOGINPICTURES_H

#include <QString>

#include <memory>

// The pictures the login window's style sheets name, the largest of them its 1280 x 748 backdrop.
// A LoginPictures decodes them on a second thread from its construction, while the GUI thread sets
// up the application and loads the fonts; the login window then hands them to the pixmap cache
// under the keys by which its style sheets' url() look the files up, so the sheets find them
// decoded. Each is read in its known format, which leaves the image plugins for other formats
// unloaded. A picture not decoded ahead is decoded by the style sheet itself, as it always may be.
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
