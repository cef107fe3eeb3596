/*
 * Changes one card's state bits, text, counter or tapped flag on this machine, tells the observer,
 * and writes table-log lines for changes that call for one. Text, counter and tap changes are
 * stored first, then shown, then logged if ShowTappedMessage is set. SetCardState works the other
 * way round: flip text and face-down or face-up lines come first and State is stored last. It
 * changes the flip text through ExecuteSetCardText, so a flip can write a text line even when
 * announce is false.
 */
#include "session/apply/CardStates.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/SeatPossessives.h"

namespace tavik::session::apply {

namespace {

const QString& flippedMark()
{
    // Converted from UTF-16 once, on the first call; callers share this one string by reference.
    static const QString mark = QString::fromUtf16(kFlippedMark);
    return mark;
}

// The title of a card's record, whatever its state.
QString recordTitle(const TableCore& core, const model::Card& card)
{
    // Clears State on a copy, so asking for the title leaves the table's card as it is.
    model::Card shown = card;
    shown.State = 0;
    return core.GetCardTitle(shown);
}

// The card segment of a table-log line: the title between the segment marks.
QString cardSegment(const QString& title)
{
    return QStringLiteral("\t#") + title + QStringLiteral("\t.");
}

// "*" + the owner's possessive + the card's title + a caption, the shape of the counter and text lines.
QString cardChangeLine(const TableCore& core, const model::Card& card, const QString& what)
{
    return QStringLiteral("*") + model::NamePossessive(core.table, card.GetPlayerIndex()) + QStringLiteral(" \t#")
        + core.GetCardTitle(card) + QStringLiteral(" \t*") + what;
}

} // namespace

void ExecuteSetCardText(TableCore& core, qint32 cardNumber, const QString& text)
{
    const auto card = core.table.GetCardByNumber(cardNumber);
    if (!card)
        return;
    card->Text = text;
    core.observer.cardRefreshed(cardNumber);
    if (core.handlers.ShowTappedMessage) {
        // Text 5110 is the card window's label "Text:"; the line adds its own colon.
        QString caption = core.texts.text(foundation::TextId(5110));
        // With the caption "Text:" and the new text "abc" the line ends in "Text: abc"; without
        // the chop it would read "Text:: abc".
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        core.logText(cardChangeLine(core, *card, caption + QStringLiteral(": ") + text), false);
    }
}

void ExecuteSetCounter(TableCore& core, qint32 cardNumber, const QString& counter)
{
    const auto card = core.table.GetCardByNumber(cardNumber);
    if (!card)
        return;
    card->Counter = counter;
    core.observer.cardRefreshed(cardNumber);
    if (core.handlers.ShowTappedMessage)
        core.logText(cardChangeLine(core, *card, core.texts.text(foundation::TextId(5095)) + QLatin1Char(' ') + counter),
                     false);
}

void ExecuteTap(TableCore& core, qint32 cardNumber, bool sound)
{
    const auto card = core.table.GetCardByNumber(cardNumber);
    if (!card)
        return;
    card->Tapped = !card->Tapped;
    core.observer.cardRefreshed(cardNumber);
    if (!core.handlers.ShowTappedMessage)
        return;
    // Only the log line needs the controller's seat, for its name and Male; without a seat the
    // card stays toggled and no line is written.
    const model::PlayerSeat* controller = core.table.Player(card->Controller);
    if (!controller)
        return;
    const bool male = controller->Male;
    // Tapped already holds the new value here, so 9039 and 9040 are for a card that has just
    // become tapped.
    const foundation::TextId id = card->Tapped ? (male ? foundation::TextId(9039) : foundation::TextId(9040))
                                               : (male ? foundation::TextId(9041) : foundation::TextId(9042));
    core.log(id, {controller->Name, core.GetCardTitle(*card)}, sound);
}

void SetCardState(TableCore& core, qint32 cardNumber, qint16 newState, bool announce)
{
    if (cardNumber == 0)
        return;
    const auto card = core.table.GetCardByNumber(cardNumber);
    if (!card)
        return;
    const qint16 oldState = card->State;

    // The actor of the lines: the controller's seat, or the dealer.
    QString actor;
    bool hasActor = true;
    if (card->Controller == -1) {
        actor = QStringLiteral("The Dealer");
    } else if (const model::PlayerSeat* p = core.table.Player(card->Controller)) {
        actor = p->Name;
    } else {
        // A controller number without a seat drops the face-down and face-up lines, but the state
        // still changes.
        hasActor = false;
    }
    const bool sound = card->Controller != core.table.LocalSeat;

    // Only a change of the bit counts: old 0 and new 128 is a flip on, while 128 to 128 is neither
    // on nor off.
    const bool flipOn = (newState & kStateFlipped) && !(oldState & kStateFlipped);
    const bool flipOff = (oldState & kStateFlipped) && !(newState & kStateFlipped);
    // Text "abc" becomes "-Flipped-abc"; the contains test keeps a text that already has the mark
    // from getting a second one.
    if (flipOn && !card->Text.contains(flippedMark()))
        ExecuteSetCardText(core, cardNumber, flippedMark() + card->Text);
    if (flipOff) {
        QString text = card->Text;
        text.remove(flippedMark());
        ExecuteSetCardText(core, cardNumber, text);
    }

    if ((newState & kStateFaceDown) && announce && !(oldState & kStateFaceDown) && hasActor)
        core.log(foundation::TextId(9004), {actor, cardSegment(recordTitle(core, *card))}, sound);
    if ((oldState & kStateFaceDown) && !(newState & kStateFaceDown) && announce && hasActor)
        core.log(foundation::TextId(9005), {actor, cardSegment(recordTitle(core, *card))}, sound);

    // Stored after the steps above; the observer is told even when old and new state are equal.
    card->State = newState;
    core.observer.cardStateChanged(cardNumber, oldState, newState);
}

} // namespace tavik::session::apply
