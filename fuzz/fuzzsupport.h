#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the one Qt application object of the process, a private scratch
// folder, and the checks that turn a broken property into a crash that libFuzzer records.
namespace FuzzSupport {

// Makes the process's application object: a QApplication on the offscreen platform when widgets
// are needed, else a QCoreApplication. Qt gets an argument list of its own, since libFuzzer's flags
// are not Qt's. Debug lines are dropped, so the fuzzer's own output stays readable.
void startApplication(bool widgets);

// The scratch folder is a fresh temporary folder of the process, removed when it ends normally.

// Makes the scratch folder the user's data folder, so that a target never touches the real one, and
// gives that user the key that the committed seeds were sealed with (bytes 0, 1, ..., 31), so that
// their sealed passwords open.
void useSeedKey();

// Makes the scratch folder the working directory while it lives. Only for the call under test:
// libFuzzer names its own files relative to the folder it was started in.
class InScratchFolder
{
public:
    InScratchFolder();
    ~InScratchFolder();
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

private:
    QString m_previous;
};

// Writes content to the file fileName of the working directory. Each write gives the file a new
// time, since QSettings reads a file it has read before again only when its size or time changed.
void writeSettingsFile(const QString& fileName, const QByteArray& content);

// The input as bytes, without a copy, so that a read past its end is caught.
QByteArray bytes(const uint8_t* data, size_t size);

// The plan rows of an input: a JSON array of rows, or a plan content reply holding them in "data".
QJsonArray planRows(const QByteArray& json);

// Aborts with the property's description when it does not hold.
void check(bool holds, const char* property);

// A composed text must show the row's fields as the service sent them: the pay and award phases,
// the plan number and namePrefix followed by the plan name.
void checkRowShown(const QString& text, const QJsonObject& row, const QString& namePrefix);

} // namespace FuzzSupport

#endif // FUZZSUPPORT_H
