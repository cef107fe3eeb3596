// What the script functions do at the table: dealing, decks, card states, locks, colours and
// the table's messages.
#include "dealer/script/FunctionGroups.h"

#include "dealer/script/Evaluator.h"
#include "dealer/script/ScriptText.h"
#include "dealer/state/DealerState.h"

#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"

#include <functional>

namespace tavik::dealer::script {

using session::proto::MessageBuilder;

// The names are the upper-case spellings scripts use; call and names both work from these entries.
std::span<const FunctionGroup::Entry<TableFunctions>> TableFunctions::table()
{
    static const Entry<TableFunctions> kTable[] = {
        {u"DEALERLOADDECK", &TableFunctions::dealerLoadDeck},
        {u"DEAL", &TableFunctions::deal},
        {u"DEALCARD", &TableFunctions::dealCard},
        {u"CLEARDEALER", &TableFunctions::clearDealer},
        {u"CLEARPLAY", &TableFunctions::clearPlay},
        {u"MOVERANDOM", &TableFunctions::moveRandom},
        {u"UNLOADDECK", &TableFunctions::unloadDeck},
        {u"SETDECK", &TableFunctions::setDeck},
        {u"SETPDECKPROPROPERTIES", &TableFunctions::setPlayerDeckProperties},
        {u"SETDECKPROPERTIES", &TableFunctions::setDeckProperties},
        {u"SETCARDSTATE", &TableFunctions::setCardState},
        {u"LOCK", &TableFunctions::lock},
        {u"UNLOCK", &TableFunctions::unlock},
        {u"SETDCOLOR", &TableFunctions::setDealerColor},
        {u"SETPCOLOR", &TableFunctions::setPlayerColor},
        {u"MESSAGE", &TableFunctions::message},
    };
    return kTable;
}

std::optional<Value> TableFunctions::call(QStringView name, const QString& arg, int seat)
{
    return callIn<TableFunctions>(*this, table(), name, arg, seat);
}

QStringList TableFunctions::names()
{
    return namesIn<TableFunctions>(table());
}

Value TableFunctions::dealerLoadDeck(const QString&, int)
{
    c_.services.dealCardSets();
    return Value();
}

Value TableFunctions::deal(const QString&, int seat)
{
    send(dealerMessage(seat, u"DEAL", {}));
    return Value();
}

// Needs at least three parts: target, deck number and the text sent as C; further ones are
// ignored. The word PLAYER as target becomes the calling seat's number, and any other target is
// sent as written.
Value TableFunctions::dealCard(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() < 3)
        return Value();
    const auto deck = wholeNumber(parts[1]);
    if (!deck)
        return Value();
    const QString target = isWord(parts[0], u"PLAYER") ? QString::number(seat) : parts[0];
    // Deck numbers count from 1 in the script and from 0 in the message, so deck 1 is sent as F 0.
    // The destination is read from DRAWTARGET at each call.
    send(MessageBuilder(u"DEALER")
             .number(u"SP", seat)
             .word(u"DC", u"M")
             .number(u"F", *deck - 1)
             .text(u"T", c_.state.info(QStringLiteral("DRAWTARGET")))
             .text(u"P", target)
             .number(u"S", 1)
             .text(u"C", parts[2])
             .toString());
    return Value::done();
}

// Sends two messages in this order: first the clearing of the play area named DEALER, then
// CLEARDEALER itself.
Value TableFunctions::clearDealer(const QString&, int seat)
{
    send(dealerMessage(seat, u"CLEARPLAY", {{QStringLiteral("P"), QStringLiteral("DEALER")}}));
    send(dealerMessage(seat, u"CLEARDEALER", {}));
    return Value();
}

Value TableFunctions::clearPlay(const QString& arg, int seat)
{
    // Without an argument the P field is left out altogether instead of being sent empty.
    if (arg.isEmpty())
        send(dealerMessage(seat, u"CLEARPLAY", {}));
    else
        send(dealerMessage(seat, u"CLEARPLAY", {{QStringLiteral("P"), arg}}));
    return Value();
}

// Moves up to the given number of cards, drawn at random from the seat's dealer deck, to the zone
// named in the second part. A count of 0 or less sends nothing but still returns the done mark.
Value TableFunctions::moveRandom(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() < 2)
        return Value();
    const auto times = wholeNumber(parts[0]);
    if (!times)
        return Value();
    for (qint64 i = 0; i < *times; ++i) {
        // The deck is fetched anew each round because the previous message may have changed it,
        // and the random draw must use the present count.
        const auto deck = c_.state.dealerDeck(seat);
        // Each round takes a card; an empty deck ends the rounds.
        if (!deck || deck->GetCount() == 0)
            break;
        // The drawn number is raised by one before it is sent as I, so a draw of 0 goes out as
        // position 1.
        const int r = c_.rng.RandomNumber(deck->GetCount()) + 1;
        const bool sent = send(MessageBuilder(u"DEALER")
                                   .number(u"SP", seat)
                                   .word(u"DC", u"M")
                                   .number(u"F", seat)
                                   .text(u"T", parts[1].trimmed().toUpper())
                                   .number(u"P", seat)
                                   .number(u"S", seat)
                                   .number(u"I", r)
                                   .number(u"B", 0)
                                   .toString());
        // A refused send ends the rounds; otherwise a huge count would keep looping with nothing
        // more sent.
        if (!sent)
            break;
    }
    return Value::done();
}

// ALL sends one message for each seated player, with the seat as a number. Any other argument goes
// out once as text, unchecked against the seats.
Value TableFunctions::unloadDeck(const QString& arg, int)
{
    if (isWord(arg, u"ALL")) {
        for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
            if (seated(s))
                send(MessageBuilder(u"UNLOADDECK").number(u"I", s).toString());
        }
    } else {
        send(MessageBuilder(u"UNLOADDECK").text(u"I", arg).toString());
    }
    return Value();
}

// The whole argument is put in upper case before splitting, and the parts are not trimmed, so a
// blank after a comma reaches the message.
Value TableFunctions::setDeck(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg.toUpper());
    if (parts.size() < 3)
        return Value();
    send(dealerMessage(seat, u"SETDECK",
                       {{QStringLiteral("A"), parts[0]}, {QStringLiteral("D"), parts[1]}, {QStringLiteral("R"), parts[2]}}));
    return Value::done();
}

// Callers must pass at least three parts, because they are indexed here without a check. The
// property only selects the message; an unknown one sends nothing.
void TableFunctions::deckProperties(const QStringList& parts, int seat)
{
    const QString zone = parts[0].trimmed().toUpper();
    const QString& property = parts[1];
    QString value = parts[2];
    // The words become numbers: ALL is -1, NONE is -2 and PLAYER is the seat being handled. Any
    // other value passes through as written.
    if (isWord(value, u"ALL"))
        value = QStringLiteral("-1");
    else if (isWord(value, u"NONE"))
        value = QStringLiteral("-2");
    else if (isWord(value, u"PLAYER"))
        value = QString::number(seat);
    if (isWord(property, u"VISIBLE"))
        send(MessageBuilder(u"SETDECKVISIBLE").number(u"I", seat).text(u"D", zone).text(u"C", value).toString());
    else if (isWord(property, u"CONTROL"))
        send(MessageBuilder(u"SETCONTROL").number(u"I", seat).text(u"D", zone).text(u"C", value).toString());
    else if (isWord(property, u"REVEAL"))
        send(MessageBuilder(u"VISIBLE").number(u"P", seat).text(u"T", zone).text(u"F", value).toString());
}

Value TableFunctions::setPlayerDeckProperties(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() >= 3)
        deckProperties(parts, seat);
    return Value::done();
}

Value TableFunctions::setDeckProperties(const QString& arg, int)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() >= 3) {
        // Runs for each seat index, occupied or not. PLAYER is resolved anew each time, so seat 2
        // gets the value 2 and seat 3 the value 3.
        for (qint16 i = 0; i <= c_.table.MaxPlayerIndex(); ++i)
            deckProperties(parts, i);
    }
    return Value::done();
}

// Applies a state number to the cards in play whose controller fits the first part: DEALER means
// controller -1, PLAYER the calling seat, PLAYERS anyone but -1, and a plain number that
// controller. An unknown word or a second part that is no whole number gives the empty value
// before any card is touched.
Value TableFunctions::setCardState(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg.toUpper());
    if (parts.size() < 2)
        return Value();
    const QString who = parts[0].trimmed();
    const auto kind = wholeNumber(parts[1]);
    const auto number = wholeNumber(who);
    std::function<bool(qint16)> picks;
    if (who == u"DEALER")
        picks = [](qint16 c) { return c == -1; };
    else if (who == u"PLAYER")
        picks = [seat](qint16 c) { return c == seat; };
    else if (who == u"PLAYERS")
        picks = [](qint16 c) { return c != -1; };
    else if (who == u"ALL")
        picks = [](qint16) { return true; };
    else if (number)
        picks = [n = *number](qint16 c) { return c == n; };
    else
        return Value();
    if (!kind)
        return Value();
    // The card numbers are gathered first so that cardAttack, which may change the table, does not
    // run while Cards is being walked.
    QList<qint32> numbers;
    for (const auto& [n, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && picks(card->Controller))
            numbers.append(n);
    }
    for (const qint32 n : numbers) {
        // These calls go straight to the services, so each is paid for here. At 64 steps apiece, a
        // budget of 1,200,000 allows at most 18,750 in one evaluation; once it is spent the
        // remaining cards are left as they are.
        if (!host_.spend(ScriptHost::MessageSteps))
            break;
        c_.services.cardAttack(n, static_cast<qint32>(*kind));
    }
    return Value::done();
}

Value TableFunctions::lock(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"LOCK", {{QStringLiteral("T"), arg}}));
    return Value::done();
}

Value TableFunctions::unlock(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"UNLOCK", {{QStringLiteral("T"), arg}}));
    return Value::done();
}

Value TableFunctions::setDealerColor(const QString& arg, int seat)
{
    // With Unofficial set nothing is sent, and the caller gets the same empty value either way.
    // The player colour below has no such condition.
    if (!c_.state.Unofficial)
        send(dealerMessage(seat, u"SETDCOLOR", {{QStringLiteral("COLOR"), arg}}));
    return Value();
}

Value TableFunctions::setPlayerColor(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"SETPCOLOR", {{QStringLiteral("COLOR"), arg}}));
    return Value();
}

// The first part is the message text and the later parts fill its arguments, which start with
// "<CLI>". Called as "Text,PLAYER,5" for a seat whose player is named Ann, it passes "<CLI>",
// "Ann" and "5".
Value TableFunctions::message(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    QStringList args{QStringLiteral("<CLI>")};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.compare(u"PLAYER", Qt::CaseInsensitive) == 0 && seat >= 0) { // blanks kept: " PLAYER" passes
            const auto* p = c_.table.Player(seat);
            // A seat without a player adds an empty argument instead of none, so the arguments
            // after it keep their positions.
            args.append(p ? p->Name : QString());
        } else if (part.contains(u'(')) {
            // A part with "(" is taken as an expression and evaluated for the local seat, not for
            // the seat that PLAYER refers to.
            args.append(evaluateFor(part, localSeat()).textForm());
        } else {
            args.append(part);
        }
    }
    // The cost is charged after the arguments are evaluated, so if their evaluation uses up the
    // budget, no text is sent.
    if (host_.spend(ScriptHost::MessageSteps))
        c_.services.sendText(parts.value(0), args);
    return Value();
}

} // namespace tavik::dealer::script
