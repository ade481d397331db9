#ifndef SENDTEXT_H
#define SENDTEXT_H

#include "lottery/drawrecord.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

// The message that the send dialog hands to the message sender: one block per plan, then the
// newest draw and the closing words when asked for.
//
// Its wording differs from the plan text of the main window (PlanText) on purpose, each in the
// form its readers know: a block closes with "结束计划" (not "计划结束"); every plan name carries
// the planner text; a row not settled reads "未开奖" (not "开奖中" or "未知"); an inline row keeps
// a space on each side of its number field, also of an empty one; the numbers of a "注" row end in
// CR LF (not bare line feeds); and a block holds only the newest rows asked for.
namespace SendText {

struct Options
{
    // The newest rows of each plan to send; a negative count sends every row.
    int rowsPerPlan = 0;
    // Written straight before each row's plan name.
    QString plannerText;
    // The draw line, when wanted: the newest draw, with empty fields while none is known.
    std::optional<DrawRecord> draw;
    // Added as they are, when not empty.
    QString closingWords;
};

// The whole message for the plan contents (each listed newest first), in their order.
QString compose(const QList<QJsonArray>& plans, const Options& options);

} // namespace SendText

#endif // SENDTEXT_H
