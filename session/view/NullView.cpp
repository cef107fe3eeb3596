/*
 * Answers the table core's questions and layout queries where no window exists. The answer
 * callbacks run before the asking call returns, so a caller must have its state ready before it
 * asks.
 */
#include "session/view/NullView.h"

#include "platform/Prompts.h"

namespace tavik::session::view {

PileEdge DesignMetrics::pile(qint16 seat, ZoneKind zone) const
{
    Q_UNUSED(seat);
    switch (zone) {
    case ZoneKind::Graveyard:
        return {0, kCardWidth};
    case ZoneKind::Library:
        return {1125, kCardWidth};
    case ZoneKind::Hand:
        // The right edge is 2250 + 2115 = 4365, 15 units past the left edge of the removed pile,
        // so neighbouring edges cannot be assumed to meet.
        return {2250, 2115};
    case ZoneKind::Removed:
        return {4350, kCardWidth};
    case ZoneKind::TempStack:
        return {5460, kCardWidth};
    case ZoneKind::Sideboard:
        return {6585, kCardWidth};
    }
    return {};
}

void NullView::tableLog(const TableLogLine& line)
{
    if (!log_)
        return;
    QString text = QStringLiteral("Table: ");
    // A line with text id 9140 starts "Table: [9140] "; id 0 leaves the brackets out.
    if (line.textId != 0)
        text += QLatin1Char('[') + QString::number(line.textId) + QStringLiteral("] ");
    text += line.text;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    log_(text);
}

void NullView::askGiveControl(const QString&, Answer answer)
{
    if (answer)
        answer(false);
}

void NullView::askYesNo(const QString& title, const QString& text, Answer answer)
{
    // Without prompts, or with any reply but Yes, the answer is No.
    const bool yes = questions
        && questions->message(text, platform::Prompts::Buttons::YesNo, platform::Prompts::Icon::Question, title)
            == platform::Prompts::Answer::Yes;
    if (answer)
        answer(yes);
}

void NullView::chooseSaveFile(const FileChoice&, FileAnswer answer)
{
    if (answer)
        answer(QString());
}

void NullView::chooseLoadFile(const FileChoice&, FileAnswer answer)
{
    if (answer)
        answer(QString());
}

} // namespace tavik::session::view
