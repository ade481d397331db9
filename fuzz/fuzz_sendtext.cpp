// The send dialog's message, composed from one plan content and the dialog's options.
// Input, one field a line: the rows-per-plan text, the planner text, the newest draw
// ("period_numbers", ticking the draw-number box when not empty), the closing words, then the plan
// content as JSON (an array of rows or a plan content reply).
#include "fuzzsupport.h"
#include "network/drawrecord.h"
#include "widgets/dialog_send.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// One dialog serves every input: making one per input would cost far more than composing.
Dialog_Send* dialog = nullptr;
QLineEdit* periodEdit = nullptr;
QLineEdit* plannerEdit = nullptr;
QCheckBox* drawNumberBox = nullptr;
QTextEdit* closingWordsEdit = nullptr;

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
    FuzzSupport::startApplication(true);
    // The dialog reads its closing words from the working directory.
    const FuzzSupport::InScratchFolder inScratchFolder;
    dialog = new Dialog_Send(QStringLiteral("A"), {}, nullptr);
    periodEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_send_period"));
    plannerEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_plan_name"));
    drawNumberBox = dialog->findChild<QCheckBox*>(QStringLiteral("checkBox_3"));
    closingWordsEdit = dialog->findChild<QTextEdit*>(QStringLiteral("textEdit_end"));
    FuzzSupport::check(periodEdit && plannerEdit && drawNumberBox && closingWordsEdit,
                       "the dialog has its option widgets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QList<QByteArray> fields;
    QByteArray json;
    if (!splitLines(FuzzSupport::bytes(data, size), 4, fields, json))
        return 0;
    periodEdit->setText(QString::fromUtf8(fields.at(0)));
    plannerEdit->setText(QString::fromUtf8(fields.at(1)));
    const QString draw = QString::fromUtf8(fields.at(2));
    drawNumberBox->setChecked(!draw.isEmpty());
    dialog->setLatestDraw(draw);
    closingWordsEdit->setPlainText(QString::fromUtf8(fields.at(3)));
    const QJsonArray rows = FuzzSupport::planRows(json);

    dialog->composeText({rows});
    const QString& text = dialog->composedText();

    // Any count but 0 takes at least the newest row.
    if (!rows.isEmpty() && periodEdit->text().toInt(nullptr, 10) != 0)
        FuzzSupport::checkRowShown(text, rows.at(0).toObject(), plannerEdit->text());
    if (const std::optional<DrawRecord> record = DrawRecord::parse(draw))
        FuzzSupport::check(
            text.contains(QStringLiteral("第【%1】期 开奖号码【%2】").arg(record->period, record->numbers)),
            "the draw is shown");
    FuzzSupport::check(closingWordsEdit->toPlainText().isEmpty() ||
                           text.endsWith(closingWordsEdit->toPlainText() + QStringLiteral("\r\n")),
                       "the closing words end the message");
    return 0;
}
