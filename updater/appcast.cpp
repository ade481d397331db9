/*
 * Reads an XML feed into a list of usable items and picks the newest one for a platform. parse()
 * fills one item at a time from its elements and attributes and keeps it only if isUsable()
 * agrees. newestUpdate() relies on that, since compareVersions() expects versions that isVersion()
 * accepts and does not check them. Nothing is kept between calls; results go to the caller's
 * pointers, which must not be null.
 */
#include "appcast.h"

#include "network/transferlimits.h"

#include <QXmlStreamReader>

namespace Appcast {

namespace {

const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
constexpr int signatureBytes = 64;

// The integer part without leading zeros and the fraction without trailing zeros.
void splitVersion(const QString& version, QString* integer, QString* fraction)
{
    const int dot = version.indexOf(QLatin1Char('.'));
    *integer = dot < 0 ? version : version.left(dot);
    *fraction = dot < 0 ? QString() : version.mid(dot + 1);
    // A zero integer part ends up empty, so 0.5 and 00.50 split alike.
    while (integer->startsWith(QLatin1Char('0')))
        integer->remove(0, 1);
    while (fraction->endsWith(QLatin1Char('0')))
        fraction->chop(1);
}

// Accepts ASCII digits only, where QChar::isDigit() would also take those of other scripts.
// Refusing empty text makes "1." and ".5" no versions.
bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool isUsable(const Item& item)
{
    return isVersion(item.version) && !item.os.isEmpty() && item.url.isValid() &&
           item.url.scheme() == QLatin1String("https") && !item.url.host().isEmpty() &&
           item.url.userInfo().isEmpty() && item.length > 0 &&
           item.length <= TransferLimits::limitsOf(TransferLimits::Kind::Installer).maxBodyBytes &&
           item.signature.size() == signatureBytes;
}

void readEnclosure(const QXmlStreamAttributes& attributes, Item* item)
{
    // Strict mode makes a malformed address invalid instead of repairing it, and isUsable() then
    // drops the item.
    item->url = QUrl(attributes.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    const QString length = attributes.value(QLatin1String("length")).toString();
    // Longer numbers would overflow; they are far past the limit anyway.
    item->length = isDigits(length) && length.size() <= 12 ? length.toLongLong() : -1;
    item->os = attributes.value(sparkleNamespace, QLatin1String("os")).toString();
    // A stray character gives an empty signature rather than being skipped, so the size check
    // refuses it.
    item->signature =
        QByteArray::fromBase64(attributes.value(sparkleNamespace, QLatin1String("edSignature")).toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors);
    // Older feeds give the version on the enclosure.
    if (item->version.isEmpty())
        item->version = attributes.value(sparkleNamespace, QLatin1String("version")).toString().trimmed();
}

} // namespace

bool isVersion(const QString& text)
{
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return isDigits(text);
    return isDigits(text.left(dot)) && isDigits(text.mid(dot + 1));
}

int compareVersions(const QString& a, const QString& b)
{
    QString integerA, fractionA, integerB, fractionB;
    splitVersion(a, &integerA, &fractionA);
    splitVersion(b, &integerB, &fractionB);
    // Without leading zeros the longer integer is the larger one, and integers of equal length
    // sort as text just as they do as numbers. No conversion means no overflow.
    if (integerA.size() != integerB.size())
        return integerA.size() < integerB.size() ? -1 : 1;
    if (const int integers = integerA.compare(integerB))
        return integers;
    // Padding makes the fractions comparable as text: 1.5 against 1.45 becomes 50 against 45, so
    // 1.5 is newer.
    const int width = qMax(fractionA.size(), fractionB.size());
    return fractionA.leftJustified(width, QLatin1Char('0'))
        .compare(fractionB.leftJustified(width, QLatin1Char('0')));
}

bool parse(const QByteArray& feed, QVector<Item>* items)
{
    items->clear();
    QXmlStreamReader xml(feed);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("rss"))
        return false;
    Item item;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("item")) {
                // Starts empty, so an item lacking a field cannot inherit it from the one before.
                item = Item();
                inItem = true;
            } else if (inItem && xml.name() == QLatin1String("version") &&
                       xml.namespaceUri() == sparkleNamespace) {
                // Replaces a version taken from the enclosure, so the element wins whichever comes
                // first.
                item.version = xml.readElementText().trimmed();
            } else if (inItem && xml.name() == QLatin1String("enclosure")) {
                readEnclosure(xml.attributes(), &item);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item")) {
            if (isUsable(item))
                items->append(item);
            inItem = false;
        }
    }
    // An error also ends the loop, so it must be told from a normal end here; items read before it
    // are discarded.
    if (xml.hasError()) {
        items->clear();
        return false;
    }
    return true;
}

bool newestUpdate(const QVector<Item>& items, const QString& os, const QString& currentVersion, Item* update)
{
    const Item* newest = nullptr;
    for (const Item& item : items) {
        if (item.os != os || compareVersions(item.version, currentVersion) <= 0)
            continue;
        // Of equal versions the first in the feed stays.
        if (!newest || compareVersions(item.version, newest->version) > 0)
            newest = &item;
    }
    // Without an update the caller's item is left untouched.
    if (newest)
        *update = *newest;
    return newest != nullptr;
}

} // namespace Appcast
