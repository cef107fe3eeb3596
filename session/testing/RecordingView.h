/*
 * Stands in for the table's observer and prompts, so a test can compare what the session reported
 * with what it expected. Notifications are appended to a list for their kind, which keeps the
 * order within one kind but not between kinds. Questions are answered inside the call from
 * answerYes, except that control questions can be held back for the test to answer later. File
 * choices are answered as cancelled.
 */
#pragma once

#include "session/view/NullView.h"

#include <QList>

namespace tavik::session::view {

// A view for tests: records every notification and answers questions as told.
class RecordingView final : public TableObserver, public TablePrompts, public DesignMetrics {
public:
    QList<TableLogLine> lines;
    QList<Sound> sounds;
    QList<ZoneEvent> zoneEvents;
    // Card numbers, one entry for each notification, so a card that moves twice is listed twice.
    QList<qint32> entered, left, moved, refreshed;
    QList<qint16> areas;
    QList<QPair<qint16, QString>> lives;
    bool answerYes = false;
    QStringList questions;
    QStringList questionTexts; // the text of each yes/no question
    // Questions are held until answered by hand when set.
    bool holdAnswers = false;
    // In the order asked; the test calls an entry itself to let the waiting action go on.
    QList<Answer> heldAnswers;
    // Card 7 going from state 0 to 2 is kept as {7, 0, 2}.
    QList<QList<qint32>> states; // cardStateChanged: number, old, new
    int markAlls = 0;
    QList<qint16> phases, combats, activeSeats, bars;

    void cardStateChanged(qint32 n, qint16 oldState, qint16 newState) override { states.append({n, oldState, newState}); }
    void markAll() override { ++markAlls; }
    void phase(qint16 index) override { phases.append(index); }
    void combat(qint16 index) override { combats.append(index); }
    void activeSeat(qint16 seat) override { activeSeats.append(seat); }
    void seatBarChanged(qint16 seat) override { bars.append(seat); }

    void tableLog(const TableLogLine& line) override { lines.append(line); }
    void sound(Sound s) override { sounds.append(s); }
    void zoneChanged(const ZoneEvent& e) override { zoneEvents.append(e); }
    void cardEntered(qint32 n) override { entered.append(n); }
    void cardLeft(qint32 n) override { left.append(n); }
    void cardMoved(qint32 n) override { moved.append(n); }
    void cardRefreshed(qint32 n) override { refreshed.append(n); }
    void seatAreaChanged(qint16 seat) override { areas.append(seat); }
    void lifeShown(qint16 seat, const QString& life) override { lives.append({seat, life}); }

    void askGiveControl(const QString& seatName, Answer answer) override
    {
        // The prefix tells control questions from yes/no questions in the shared list; it is
        // recorded even when the answer is held.
        questions.append(QStringLiteral("control:") + seatName);
        if (holdAnswers) {
            heldAnswers.append(answer);
            return;
        }
        if (answer)
            answer(answerYes);
    }
    // Answered at once even while holdAnswers is set, so the caller's follow-up runs before this
    // returns.
    void askYesNo(const QString& title, const QString& text, Answer answer) override
    {
        questions.append(QStringLiteral("yesno:") + title);
        questionTexts.append(text);
        if (answer)
            answer(answerYes);
    }
    // The empty answer means a cancelled dialog: SavedGameOps::Save then writes nothing. The
    // request itself is not recorded.
    void chooseSaveFile(const FileChoice&, FileAnswer answer) override
    {
        if (answer)
            answer(QString());
    }
    void chooseLoadFile(const FileChoice&, FileAnswer answer) override
    {
        if (answer)
            answer(QString());
    }

    // The text ids of the logged lines, in order (0 for lines that came as text).
    QList<int> textIds() const
    {
        QList<int> ids;
        for (const TableLogLine& l : lines)
            ids.append(l.textId);
        return ids;
    }
    // Lets one test check several steps separately. The settings answerYes and holdAnswers keep
    // their values, and held answers are discarded without being called.
    void clear()
    {
        lines.clear();
        sounds.clear();
        zoneEvents.clear();
        entered.clear();
        left.clear();
        moved.clear();
        refreshed.clear();
        areas.clear();
        lives.clear();
        questions.clear();
        heldAnswers.clear();
        states.clear();
        markAlls = 0;
        phases.clear();
        combats.clear();
        activeSeats.clear();
        bars.clear();
    }
};

} // namespace tavik::session::view
