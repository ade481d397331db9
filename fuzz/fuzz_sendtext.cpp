// The send dialog's message, composed from one plan content and the send options.
// Input, one field a line: the rows-per-plan text (read as the dialog reads its box), the planner
// text, the newest draw ("period_numbers"; a draw line is asked for when the field is not empty, with
// empty fields when it is malformed), the closing words, then the plan content as JSON (an array of
// rows or a plan content reply).
#include "fuzzsupport.h"
#include "lottery/drawrecord.h"
#include "lottery/sendtext.h"

namespace {

// The first count fields of input, each ended by a line break, and the rest; false when the input
// has fewer line breaks.
bool splitLines(const QByteArray& input, int count, QList<QByteArray>& fields, QByteArray& rest)
{
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int end = input.indexOf('\n', start);
        if (end < 0)
            return false;
        fields.append(input.mid(start, end - start));
        start = end + 1;
    }
    rest = input.mid(start);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QList<QByteArray> fields;
    QByteArray json;
    if (!splitLines(FuzzSupport::bytes(data, size), 4, fields, json))
        return 0;
    SendText::Options options;
    options.rowsPerPlan = QString::fromUtf8(fields.at(0)).toInt(nullptr, 10);
    options.plannerText = QString::fromUtf8(fields.at(1));
    const QString draw = QString::fromUtf8(fields.at(2));
    if (!draw.isEmpty())
        options.draw = DrawRecord::parse(draw).value_or(DrawRecord());
    options.closingWords = QString::fromUtf8(fields.at(3));
    const QJsonArray rows = FuzzSupport::planRows(json);

    const QString text = SendText::compose({rows}, options);

    // Any count but 0 takes at least the newest row.
    if (!rows.isEmpty() && options.rowsPerPlan != 0)
        FuzzSupport::checkRowShown(text, rows.at(0).toObject(), options.plannerText);
    if (options.draw)
        FuzzSupport::check(
            text.contains(
                QStringLiteral("第【%1】期 开奖号码【%2】").arg(options.draw->period, options.draw->numbers)),
            "the draw is shown");
    FuzzSupport::check(options.closingWords.isEmpty() ||
                           text.endsWith(options.closingWords + QStringLiteral("\r\n")),
                       "the closing words end the message");
    return 0;
}
