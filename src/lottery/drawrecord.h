#ifndef DRAWRECORD_H
#define DRAWRECORD_H

#include <QString>

#include <optional>

// One draw: its period (eight date digits and the draw's number within the day) and its numbers,
// one character per drawn number. Between the hub, the main window and the widgets a draw travels
// as the text "period_numbers", for example 20190101023_12345.
struct DrawRecord
{
    // The most numbers a display shows of one draw, as many as the number strip has balls. The
    // lottery draws fewer; a longer number text comes only from a broken or hostile answer.
    static constexpr int mostNumbersShown = 10;

    QString period;
    QString numbers;

    // "period_numbers".
    QString text() const;

    // Reads "period_numbers". A text that does not hold exactly one "_" is malformed and gives no
    // record; the hub's test for a new draw and the displays follow this rule, but for the history
    // rows, which read leniently.
    static std::optional<DrawRecord> parse(const QString& text);

    // Reads any text with a "_" as a record: the period before the first "_", the numbers up to
    // the next "_" or the end. What follows a second "_" is not part of the record. A text without
    // "_" gives none. The history rows show every record this way.
    static std::optional<DrawRecord> readLeniently(const QString& text);

    // Whether draws lie between previous and period: period comes later than the draw right after
    // previous, which is the next number of the same day or the first of the next day (the day's
    // last number is not known here). A period that is not eight date digits and a number tells
    // nothing.
    static bool skipsDraws(const QString& period, const QString& previous);
};

#endif // DRAWRECORD_H
