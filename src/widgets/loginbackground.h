#ifndef LOGINBACKGROUND_H
#define LOGINBACKGROUND_H

#include <QString>

#include <memory>

// The login window's backdrop is the one large picture decoded before the first window shows. A
// LoginBackground decodes it on a second thread from its construction, while the GUI thread sets up
// the application and loads the fonts; the login window then hands the picture to the pixmap cache
// under the key by which its style sheet's url() looks the file up, so the sheet finds it decoded.
// Without a decoding under way the sheet decodes the file itself, as it always may.
class LoginBackground
{
public:
    static const QString path;

    LoginBackground();
    ~LoginBackground();
    LoginBackground(const LoginBackground&) = delete;
    LoginBackground& operator=(const LoginBackground&) = delete;

    // Waits for the picture the living LoginBackground decodes, if any, and puts it in the pixmap
    // cache. GUI thread only; the next call finds nothing left to install.
    static void install();

    // The pixmap cache's key for a picture loaded by file name (as QPixmap::load makes it).
    static QString pixmapCacheKey(const QString& fileName);

private:
    class Decoder;
    std::unique_ptr<Decoder> m_decoder;
};

#endif // LOGINBACKGROUND_H
