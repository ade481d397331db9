// One plan's block of the send dialog's message, composed with the dialog's options.
// Input: the rows-per-plan text, a line break, the planner text, a line break, then the plan content
// as JSON (an array of rows or a plan content reply).
#include "fuzzsupport.h"
#include "widgets/dialog_send.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

// One dialog serves many inputs: making one per input would cost more than composing. It is
// replaced when its message grows large, since each block is appended to the last.
Dialog_Send* dialog = nullptr;
QLineEdit* periodEdit = nullptr;
QLineEdit* plannerEdit = nullptr;

void makeDialog()
{
    delete dialog;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dialog reads its closing words from the working directory.
    const FuzzSupport::InScratchFolder inScratchFolder;
    dialog = new Dialog_Send(QStringLiteral("A"), {}, nullptr);
    periodEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_send_period"));
    plannerEdit = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_plan_name"));
    FuzzSupport::check(periodEdit && plannerEdit, "the dialog has its option line edits");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(true);
    makeDialog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const int countEnd = input.indexOf('\n');
    const int plannerEnd = countEnd < 0 ? -1 : input.indexOf('\n', countEnd + 1);
    if (plannerEnd < 0)
        return 0;
    if (dialog->composedText().size() > (1 << 20))
        makeDialog();
    periodEdit->setText(QString::fromUtf8(input.left(countEnd)));
    plannerEdit->setText(QString::fromUtf8(input.mid(countEnd + 1, plannerEnd - countEnd - 1)));
    const QJsonArray rows = FuzzSupport::planRows(input.mid(plannerEnd + 1));

    const int start = dialog->composedText().size();
    dialog->appendPlanText(rows);
    const QString block = dialog->composedText().mid(start);

    // Any count but 0 takes at least the newest row.
    if (!rows.isEmpty() && periodEdit->text().toInt(nullptr, 10) != 0)
        FuzzSupport::checkRowShown(block, rows.at(0).toObject(), plannerEdit->text());
    return 0;
}
