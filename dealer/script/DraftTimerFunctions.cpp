// The draft's rounds, the dealer's timer and SLEEP.
#include "dealer/script/FunctionGroups.h"

#include "dealer/state/DealerState.h"
#include "dealer/timer/DealerTimer.h"

#include <algorithm>
#include <limits>

namespace tavik::dealer::script {

std::span<const FunctionGroup::Entry<DraftTimerFunctions>> DraftTimerFunctions::table()
{
    static const Entry<DraftTimerFunctions> kTable[] = {
        {u"SELECTDRAFT", &DraftTimerFunctions::selectDraft},
        {u"ROTATEDECKS", &DraftTimerFunctions::rotateDecks},
        {u"NEXTROUND", &DraftTimerFunctions::nextRound},
        {u"DRAFTEND", &DraftTimerFunctions::draftEnd},
        {u"STARTTIMER", &DraftTimerFunctions::startTimer},
        {u"TIMEREXPIRED", &DraftTimerFunctions::timerExpired},
        {u"SLEEP", &DraftTimerFunctions::sleep},
    };
    return kTable;
}

std::optional<Value> DraftTimerFunctions::call(QStringView name, const QString& arg, int seat)
{
    return callIn<DraftTimerFunctions>(*this, table(), name, arg, seat);
}

QStringList DraftTimerFunctions::names()
{
    return namesIn<DraftTimerFunctions>(table());
}

Value DraftTimerFunctions::selectDraft(const QString&, int)
{
    // The chooser opens just where the local seat is the starting one; elsewhere the call does
    // nothing and still counts as done.
    if (localSeat() == c_.state.StartingIndex)
        c_.services.openDraftChooser();
    return Value::done();
}

Value DraftTimerFunctions::rotateDecks(const QString& arg, int seat)
{
    // Seat -1 is the dealer itself. A call evaluated for a player's seat is empty and passes no
    // decks.
    if (seat != -1)
        return Value();
    c_.services.rotateDraftDecks(arg);
    return Value::done();
}

Value DraftTimerFunctions::nextRound(const QString&, int)
{
    // The counter stops at 32767 instead of overflowing, and the deal is asked for all the same.
    // It is raised first, so the deal runs with the new round already set.
    if (c_.state.DraftRound < std::numeric_limits<qint16>::max())
        ++c_.state.DraftRound;
    c_.services.dealDraftRound();
    return Value::done();
}

Value DraftTimerFunctions::draftEnd(const QString&, int)
{
    // Without draft decks there is no draft that could have ended, so the answer is false and not
    // true for an empty loop.
    if (c_.state.DraftDecks.isEmpty())
        return Value::boolean(false);
    for (const QString& key : c_.state.DraftDecks.keys()) {
        // The round stands between the first R and the next D: "R2D3" gives r = 0, d = 2 and round
        // 2. That deck passes once DraftRound is 3 or more; a key without either letter or with no
        // number between them makes the answer false.
        const qsizetype r = key.indexOf(u'R', 0, Qt::CaseInsensitive);
        const qsizetype d = key.indexOf(u'D', r + 1, Qt::CaseInsensitive);
        bool ok = false;
        const qint64 round = key.mid(r + 1, d - r - 1).toLongLong(&ok);
        if (r < 0 || d < 0 || !ok || round >= c_.state.DraftRound)
            return Value::boolean(false);
    }
    return Value::boolean(true);
}

Value DraftTimerFunctions::startTimer(const QString& arg, int)
{
    // wholeNumber has already limited the value to 32 bits, so the cast below loses nothing. Any
    // other text leaves the timer alone.
    const auto n = wholeNumber(arg);
    if (n)
        c_.timer.StartDealerTimer(static_cast<qint32>(*n),
                                  {c_.state.TimerStart, c_.state.TimerInterval, c_.state.TimerEnabled});
    return Value::done();
}

Value DraftTimerFunctions::timerExpired(const QString&, int)
{
    return Value::boolean(
        c_.timer.TimerExpired({c_.state.TimerStart, c_.state.TimerInterval, c_.state.TimerEnabled}));
}

Value DraftTimerFunctions::sleep(const QString& arg, int)
{
    const auto n = wholeNumber(arg);
    // At most 3600 rounds of 1 ms, and only as long as the evaluation's budget allows: a wait
    // the budget cannot pay for cuts the evaluation instead of holding the table.
    if (n && *n > 0) {
        // The argument is capped before the multiplication: 2 gives 120 rounds, 60 and above give
        // 3600. The whole wait is paid for before it starts.
        const int rounds = static_cast<int>(std::min<qint64>(*n, 60) * 60);
        if (host_.spend(qint64(rounds) * ScriptHost::SleepRoundSteps))
            c_.services.sleep(rounds);
    }
    // Empty, not done: the evaluator turns a done value into true.
    return Value();
}

} // namespace tavik::dealer::script
