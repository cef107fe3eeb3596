#include "dealer/script/DealerFunctions.h"

#include "dealer/script/CardValue.h"
#include "dealer/script/Evaluator.h"
#include "dealer/script/ScriptText.h"
#include "dealer/state/DealerState.h"
#include "dealer/timer/DealerTimer.h"

#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik::dealer::script {

using session::proto::MessageBuilder;

namespace {

// The words of a row (PLAYER, ALL, NONE, VISIBLE, ...) compare without regard to case or to
// the blanks a list part keeps.
bool isWord(const QString& text, QStringView word)
{
    return QStringView(text).trimmed().compare(word, Qt::CaseInsensitive) == 0;
}

// A whole number written in an argument (blanks around it allowed); none otherwise.
std::optional<qint64> wholeNumber(const QString& text)
{
    if (!isNumberText(text))
        return std::nullopt;
    const double d = std::nearbyint(leadingNumber(text));
    if (!(d >= double(std::numeric_limits<qint32>::min()) && d <= double(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace

const DealerFunctions::Entry DealerFunctions::kFunctions[] = {
    {u"SETLIFE", &DealerFunctions::setLife},
    {u"SETDLIFE", &DealerFunctions::setDealerLife},
    {u"DEALERLOADDECK", &DealerFunctions::dealerLoadDeck},
    {u"SETPSTATE", &DealerFunctions::setPlayerState},
    {u"SETSTATE", &DealerFunctions::setState},
    {u"SETDSTATE", &DealerFunctions::setDealerState},
    {u"SETGAMESTATE", &DealerFunctions::setGameState},
    {u"GAMESTATE", &DealerFunctions::gameState},
    {u"DEALERSTATE", &DealerFunctions::dealerState},
    {u"PLAYERSTATE", &DealerFunctions::playerState},
    {u"PLAYERSSTATE", &DealerFunctions::playersState},
    {u"DEAL", &DealerFunctions::deal},
    {u"DEALCARD", &DealerFunctions::dealCard},
    {u"CLEARDEALER", &DealerFunctions::clearDealer},
    {u"CLEARPLAY", &DealerFunctions::clearPlay},
    {u"MOVERANDOM", &DealerFunctions::moveRandom},
    {u"UNLOADDECK", &DealerFunctions::unloadDeck},
    {u"SETDECK", &DealerFunctions::setDeck},
    {u"SETPDECKPROPROPERTIES", &DealerFunctions::setPlayerDeckProperties},
    {u"SETDECKPROPERTIES", &DealerFunctions::setDeckProperties},
    {u"SETCARDSTATE", &DealerFunctions::setCardState},
    {u"LOCK", &DealerFunctions::lock},
    {u"UNLOCK", &DealerFunctions::unlock},
    {u"SETDCOLOR", &DealerFunctions::setDealerColor},
    {u"SETPCOLOR", &DealerFunctions::setPlayerColor},
    {u"MESSAGE", &DealerFunctions::message},
    {u"SET", &DealerFunctions::set},
    {u"COUNT", &DealerFunctions::count},
    {u"VALUE", &DealerFunctions::value},
    {u"DEALER", &DealerFunctions::dealer},
    {u"PLAYER", &DealerFunctions::player},
    {u"IF", &DealerFunctions::ifFunction},
    {u"IIF", &DealerFunctions::iifFunction},
    {u"FOREACHPLAYER", &DealerFunctions::forEachPlayer},
    {u"SELECTDRAFT", &DealerFunctions::selectDraft},
    {u"ROTATEDECKS", &DealerFunctions::rotateDecks},
    {u"NEXTROUND", &DealerFunctions::nextRound},
    {u"DRAFTEND", &DealerFunctions::draftEnd},
    {u"STARTTIMER", &DealerFunctions::startTimer},
    {u"TIMEREXPIRED", &DealerFunctions::timerExpired},
    {u"SLEEP", &DealerFunctions::sleep},
};

DealerFunctions::DealerFunctions(FunctionContext context)
    : c_(std::move(context))
{
}

QStringList DealerFunctions::names()
{
    QStringList out;
    for (const Entry& e : kFunctions)
        out << QString::fromUtf16(e.name);
    return out;
}

Value DealerFunctions::call(const QString& name, const QString& argumentText, int seat)
{
    const QString upper = name.toUpper();
    for (const Entry& e : kFunctions) {
        if (QStringView(e.name) == upper)
            return (this->*e.handler)(argumentText, seat);
    }
    return Value();
}

int DealerFunctions::localSeat() const { return c_.table.LocalSeat; }

void DealerFunctions::log(const QString& line)
{
    if (c_.log)
        c_.log(line);
}

// Helpers -------------------------------------------------------------------------------------

bool DealerFunctions::seated(qint64 seat) const { return seat >= 0 && c_.table.Player(seat) != nullptr; }

qint32 DealerFunctions::stateNumber(const QString& name) const { return c_.state.GameStates.value(name.toUpper(), 0); }

QString DealerFunctions::stateText(const QString& name) const { return name.toUpper(); }

QString DealerFunctions::dealerMessage(int sp, QStringView dc, const QList<QPair<QString, QString>>& fields) const
{
    MessageBuilder b(u"DEALER");
    b.number(u"SP", sp).word(u"DC", dc);
    for (const auto& f : fields)
        b.text(f.first, f.second);
    return b.toString();
}

void DealerFunctions::send(const QString& message)
{
    if (c_.execute)
        c_.execute(message);
}

Value DealerFunctions::evaluateFor(const QString& expression, int seat) { return evaluate(expression, seat, *this); }

double DealerFunctions::valueOfTitle(const QString& title, int seat)
{
    const qint64 maxLen = std::clamp<qint64>(wholeNumber(c_.state.info(QStringLiteral("MAXLEN"))).value_or(0), 0, 1000);
    return cardValue(
        title, [this](const QString& key) { return c_.state.CardValues.find(key); }, static_cast<int>(maxLen),
        [this, seat](const QString& script, bool exact) {
            return evaluateFor(script, exact ? localSeat() : seat);
        });
}

qint32 DealerFunctions::sumOfCardValues(qint16 controller, int seat)
{
    // Collect first: a card-value script may act and change the card table.
    QList<qint32> ids;
    for (const auto& [number, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == controller)
            ids.append(card->GetID());
    }
    qint32 sum = 0;
    for (const qint32 id : ids)
        sum = addCardValue(sum, valueOfTitle(c_.cardTitle ? c_.cardTitle(id) : QString(), seat));
    return sum;
}

qint32 DealerFunctions::cardsInPlay(qint16 controller) const
{
    qint32 n = 0;
    for (const auto& [number, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == controller)
            ++n;
    }
    return n;
}

// Life and states -----------------------------------------------------------------------------

Value DealerFunctions::setLife(const QString& arg, int seat)
{
    if (seat < 0)
        return Value();
    const QString value = isNumberText(arg) ? arg : evaluateFor(arg, seat).textForm();
    send(MessageBuilder(u"SETLIFE").number(u"I", seat).text(u"VALUE", value).toString());
    return Value();
}

Value DealerFunctions::setDealerLife(const QString& arg, int)
{
    const QString value = isNumberText(arg) ? arg : evaluateFor(arg, -1).textForm();
    send(dealerMessage(-1, u"TIMER", {{QStringLiteral("R"), QStringLiteral("LIFE") + value}}));
    return Value();
}

Value DealerFunctions::dealerLoadDeck(const QString&, int)
{
    if (c_.dealCardSets)
        c_.dealCardSets();
    else
        log(QStringLiteral("DEALERLOADDECK: card-set dealing is not available"));
    return Value();
}

Value DealerFunctions::setPlayerState(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value();
}

Value DealerFunctions::setState(const QString& arg, int)
{
    const QString number = QString::number(stateNumber(arg));
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s) && c_.state.PlayerStates.value(s) != number)
            send(dealerMessage(s, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    }
    return Value();
}

Value DealerFunctions::setDealerState(const QString& arg, int)
{
    if (stateNumber(arg) != c_.state.DealerStateValue)
        send(dealerMessage(-1, u"SETSTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value::done();
}

Value DealerFunctions::setGameState(const QString& arg, int seat)
{
    if (stateNumber(arg) != c_.state.GameState)
        send(dealerMessage(seat, u"SETGAMESTATE", {{QStringLiteral("STATE"), stateText(arg)}}));
    return Value::done();
}

Value DealerFunctions::gameState(const QString& arg, int)
{
    return Value::boolean(stateNumber(arg) == c_.state.GameState);
}

Value DealerFunctions::dealerState(const QString& arg, int)
{
    return Value::boolean(stateNumber(arg) == c_.state.DealerStateValue);
}

Value DealerFunctions::playerState(const QString& arg, int seat)
{
    if (!seated(seat))
        return Value();
    return Value::boolean(c_.state.PlayerStates.value(seat) == QString::number(stateNumber(arg)));
}

Value DealerFunctions::playersState(const QString& arg, int)
{
    const QString number = QString::number(stateNumber(arg));
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s) && c_.state.PlayerStates.value(s) != number)
            return Value::boolean(false);
    }
    return Value::boolean(true);
}

// Dealing and decks ---------------------------------------------------------------------------

Value DealerFunctions::deal(const QString&, int seat)
{
    send(dealerMessage(seat, u"DEAL", {}));
    return Value();
}

Value DealerFunctions::dealCard(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() < 3)
        return Value();
    const auto deck = wholeNumber(parts[1]);
    if (!deck)
        return Value();
    const QString target = isWord(parts[0], u"PLAYER") ? QString::number(seat) : parts[0];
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

Value DealerFunctions::clearDealer(const QString&, int seat)
{
    send(dealerMessage(seat, u"CLEARPLAY", {{QStringLiteral("P"), QStringLiteral("DEALER")}}));
    send(dealerMessage(seat, u"CLEARDEALER", {}));
    return Value();
}

Value DealerFunctions::clearPlay(const QString& arg, int seat)
{
    if (arg.isEmpty())
        send(dealerMessage(seat, u"CLEARPLAY", {}));
    else
        send(dealerMessage(seat, u"CLEARPLAY", {{QStringLiteral("P"), arg}}));
    return Value();
}

Value DealerFunctions::moveRandom(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() < 2)
        return Value();
    const auto times = wholeNumber(parts[0]);
    if (!times)
        return Value();
    for (qint64 i = 0; i < *times; ++i) {
        const auto deck = c_.state.dealerDeck(seat);
        // Each round takes a card; an empty deck ends the rounds.
        if (!deck || deck->GetCount() == 0)
            break;
        const int r = c_.rng.RandomNumber(deck->GetCount()) + 1;
        send(MessageBuilder(u"DEALER")
                 .number(u"SP", seat)
                 .word(u"DC", u"M")
                 .number(u"F", seat)
                 .text(u"T", parts[1].trimmed().toUpper())
                 .number(u"P", seat)
                 .number(u"S", seat)
                 .number(u"I", r)
                 .number(u"B", 0)
                 .toString());
    }
    return Value::done();
}

Value DealerFunctions::unloadDeck(const QString& arg, int)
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

Value DealerFunctions::setDeck(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg.toUpper());
    if (parts.size() < 3)
        return Value();
    send(dealerMessage(seat, u"SETDECK",
                       {{QStringLiteral("A"), parts[0]}, {QStringLiteral("D"), parts[1]}, {QStringLiteral("R"), parts[2]}}));
    return Value::done();
}

void DealerFunctions::deckProperties(const QStringList& parts, int seat)
{
    const QString zone = parts[0].trimmed().toUpper();
    const QString& property = parts[1];
    QString value = parts[2];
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

Value DealerFunctions::setPlayerDeckProperties(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() >= 3)
        deckProperties(parts, seat);
    return Value::done();
}

Value DealerFunctions::setDeckProperties(const QString& arg, int)
{
    const QStringList parts = argumentParts(arg);
    if (parts.size() >= 3) {
        for (qint16 i = 0; i <= c_.table.MaxPlayerIndex(); ++i)
            deckProperties(parts, i);
    }
    return Value::done();
}

Value DealerFunctions::setCardState(const QString& arg, int seat)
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
    QList<qint32> numbers;
    for (const auto& [n, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && picks(card->Controller))
            numbers.append(n);
    }
    for (const qint32 n : numbers) {
        if (c_.cardAttack)
            c_.cardAttack(n, static_cast<qint32>(*kind));
        else
            log(QStringLiteral("SETCARDSTATE: no table window for card %1").arg(n));
    }
    return Value::done();
}

Value DealerFunctions::lock(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"LOCK", {{QStringLiteral("T"), arg}}));
    return Value::done();
}

Value DealerFunctions::unlock(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"UNLOCK", {{QStringLiteral("T"), arg}}));
    return Value::done();
}

Value DealerFunctions::setDealerColor(const QString& arg, int seat)
{
    if (!c_.state.Unofficial)
        send(dealerMessage(seat, u"SETDCOLOR", {{QStringLiteral("COLOR"), arg}}));
    return Value();
}

Value DealerFunctions::setPlayerColor(const QString& arg, int seat)
{
    send(dealerMessage(seat, u"SETPCOLOR", {{QStringLiteral("COLOR"), arg}}));
    return Value();
}

Value DealerFunctions::message(const QString& arg, int seat)
{
    const QStringList parts = argumentParts(arg);
    QStringList args{QStringLiteral("<CLI>")};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.compare(u"PLAYER", Qt::CaseInsensitive) == 0 && seat >= 0) { // blanks kept: " PLAYER" passes
            const auto* p = c_.table.Player(seat);
            args.append(p ? p->Name : QString());
        } else if (part.contains(u'(')) {
            args.append(evaluateFor(part, localSeat()).textForm());
        } else {
            args.append(part);
        }
    }
    if (c_.sendText)
        c_.sendText(parts.value(0), args);
    return Value();
}

// Looking -------------------------------------------------------------------------------------

Value DealerFunctions::set(const QString& arg, int)
{
    const auto n = wholeNumber(arg);
    if (!n || *n < 1 || *n > c_.state.SetCounts.size())
        return Value();
    return Value::int32(c_.state.SetCounts.at(*n - 1));
}

Value DealerFunctions::count(const QString& arg, int seat)
{
    QList<qint32> ids;
    for (const auto& [n, card] : c_.table.Cards.All()) {
        if (card && card->InPlay && card->Controller == seat)
            ids.append(card->GetID());
    }
    qint32 matches = 0;
    for (const qint32 id : ids) {
        if (matchesTitlePattern(c_.cardTitle ? c_.cardTitle(id) : QString(), arg))
            ++matches;
    }
    return Value::int16(static_cast<qint16>(std::min(matches, 32767)));
}

Value DealerFunctions::value(const QString& arg, int seat) { return Value::int32(addCardValue(0, valueOfTitle(arg, seat))); }

Value DealerFunctions::dealer(const QString& arg, int)
{
    const QString word = arg.toUpper();
    if (word == u"CARD")
        return Value::int32(sumOfCardValues(-1, -1));
    if (word == u"LIFE") {
        bool ok = false;
        const qint16 life = c_.state.panel.timeLife.trimmed().toShort(&ok);
        return ok ? Value::int16(life) : Value();
    }
    if (word == u"PLAYCOUNT")
        return Value::int16(static_cast<qint16>(std::min(cardsInPlay(-1), 32767)));
    static const QStringList decks{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                                   QStringLiteral("9"), QStringLiteral("10")};
    const qsizetype n = decks.indexOf(arg);
    if (n < 0)
        return Value();
    const auto deck = c_.state.dealerDeck(n);
    return deck ? Value::int16(static_cast<qint16>(deck->GetCount())) : Value();
}

Value DealerFunctions::player(const QString& arg, int seat)
{
    if (!seated(seat))
        return Value();
    const auto* p = c_.table.Player(seat);
    const QString word = arg.toUpper();
    if (word == u"DISCONNECTED")
        return Value::boolean(p->tcpClient == session::model::kConnectionLost);
    if (word == u"CARD") {
        if (seat < c_.state.PlayerValues.size())
            c_.state.PlayerValues[seat] = 0;
        const qint32 sum = sumOfCardValues(static_cast<qint16>(seat), seat);
        if (seat < c_.state.PlayerValues.size())
            c_.state.PlayerValues[seat] = sum;
        return Value::int32(sum);
    }
    if (word == u"LIFE") {
        bool ok = false;
        const qint16 life = p->Life.trimmed().toShort(&ok);
        return ok ? Value::int16(life) : Value();
    }
    if (word == u"LIBRARYCOUNT")
        return Value::int32(p->Library->GetCount());
    if (word == u"GRAVECOUNT")
        return Value::int32(p->Graveyard->GetCount());
    if (word == u"HANDCOUNT")
        return Value::int32(p->Hand->GetCount());
    if (word == u"SBCOUNT")
        return Value::int32(p->Sideboard->GetCount());
    if (word == u"REMOVEDCOUNT")
        return Value::int32(p->Removed->GetCount());
    if (word == u"PLAYCOUNT")
        return Value::int16(static_cast<qint16>(std::min(cardsInPlay(static_cast<qint16>(seat)), 32767)));
    if (word == u"TOTALCOUNT") {
        qint32 n = 0;
        for (const auto& [number, card] : c_.table.Cards.All()) {
            if (card && card->Controller == seat)
                ++n;
        }
        return Value::int16(static_cast<qint16>(std::min(n, 32767)));
    }
    return Value();
}

// Control -------------------------------------------------------------------------------------

Value DealerFunctions::ifFunction(const QString& arg, int seat)
{
    const auto parts = conditionalParts(arg);
    evaluateFor(countsAsTrue(evaluateFor(parts[0], seat)) ? parts[1] : parts[2], seat);
    return Value::done();
}

Value DealerFunctions::iifFunction(const QString& arg, int seat)
{
    const auto parts = conditionalParts(arg);
    return evaluateFor(countsAsTrue(evaluateFor(parts[0], seat)) ? parts[1] : parts[2], seat);
}

Value DealerFunctions::forEachPlayer(const QString& arg, int)
{
    for (qint16 s = 0; s <= c_.table.MaxPlayerIndex(); ++s) {
        if (seated(s))
            evaluateFor(arg, s);
    }
    return Value();
}

// Draft ---------------------------------------------------------------------------------------

Value DealerFunctions::selectDraft(const QString&, int)
{
    if (localSeat() == c_.state.StartingIndex && c_.openDraftChooser)
        c_.openDraftChooser();
    return Value::done();
}

Value DealerFunctions::rotateDecks(const QString& arg, int seat)
{
    if (seat != -1)
        return Value();
    if (c_.rotateDraftDecks)
        c_.rotateDraftDecks(arg);
    return Value::done();
}

Value DealerFunctions::nextRound(const QString&, int)
{
    if (c_.state.DraftRound < std::numeric_limits<qint16>::max())
        ++c_.state.DraftRound;
    if (c_.dealDraftRound)
        c_.dealDraftRound();
    return Value::done();
}

Value DealerFunctions::draftEnd(const QString&, int)
{
    if (c_.state.DraftDecks.isEmpty())
        return Value::boolean(false);
    for (const QString& key : c_.state.DraftDecks.keys()) {
        const qsizetype r = key.indexOf(u'R', 0, Qt::CaseInsensitive);
        const qsizetype d = key.indexOf(u'D', r + 1, Qt::CaseInsensitive);
        bool ok = false;
        const qint64 round = key.mid(r + 1, d - r - 1).toLongLong(&ok);
        if (r < 0 || d < 0 || !ok || round >= c_.state.DraftRound)
            return Value::boolean(false);
    }
    return Value::boolean(true);
}

// Timer ---------------------------------------------------------------------------------------

Value DealerFunctions::startTimer(const QString& arg, int)
{
    const auto n = wholeNumber(arg);
    if (n)
        c_.timer.StartDealerTimer(static_cast<qint32>(*n),
                                  {c_.state.TimerStart, c_.state.TimerInterval, c_.state.TimerEnabled});
    return Value::done();
}

Value DealerFunctions::timerExpired(const QString&, int)
{
    return Value::boolean(
        c_.timer.TimerExpired({c_.state.TimerStart, c_.state.TimerInterval, c_.state.TimerEnabled}));
}

Value DealerFunctions::sleep(const QString& arg, int)
{
    const auto n = wholeNumber(arg);
    // At most a minute: a script cannot hold the table longer.
    if (n && *n > 0 && c_.sleep)
        c_.sleep(static_cast<int>(std::min<qint64>(*n, 60) * 60));
    return Value();
}

} // namespace tavik::dealer::script
