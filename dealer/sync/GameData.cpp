// The dealer state for joining machines: GAMEDATA written from this machine's state and applied
// onto another's, SENDDEALER, and the returning drafter a GAMEDATA puts back to work.
#include "dealer/sync/GameDataSync.h"

#include "dealer/game/GameChecksum.h"
#include "dealer/game/GameFileCheck.h"
#include "dealer/game/GameLoader.h"
#include "dealer/messages/DealerDecks.h"
#include "dealer/messages/DealerScripts.h"
#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/model/TableState.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/MessageParser.h"
#include "session/proto/Numbers.h"

#include "foundation/text/Escape.h"

#include <algorithm>

namespace tavik::dealer {

using session::proto::parseInt32;

namespace {

// A section key as the receiver splits it: the word up to the first blank and the name after it.
// Keys are written as they stand; one holding a character that would end the field is escaped,
// so that it cannot break the message (no game file gives such a key).
void addField(QString& message, const QString& key, const QString& value)
{
    // Only the key is looked at here; the value goes in as given, so callers escape any text value
    // first. GameStates WAIT = 3 becomes ";GAMESTATES WAIT=3".
    const bool plain = !key.contains(QLatin1Char(';')) && !key.contains(QLatin1Char('=')) && !key.contains(QChar(0));
    message += QLatin1Char(';') + (plain ? key : foundation::EscapeField(key)) + QLatin1Char('=') + value;
}

QString truthText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// Reads both spellings the writer uses: "True" in any case, or a number other than zero. "-1" is
// true; "0", an empty value and any other word are false.
bool truthOf(const QString& v)
{
    if (v.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = v.trimmed().toDouble(&ok);
    return ok && n != 0;
}

} // namespace

// Field order matters because the receiver applies fields as they come and keeps what it applied
// before a stop. The checksum and the game's own entries therefore lead, and the seats and single
// values follow.
QString GameDataSync::gameDataMessage(qint32 receiver) const
{
    const DealerState& s = t_.state();
    QString m = session::proto::MessageBuilder(u"DEALER")
                    .number(u"SP", t_.ownSeat())
                    .number(u"DI", receiver)
                    .text(u"CHECKSUM", s.Checksum)
                    .word(u"DC", u"GAMEDATA")
                    .toString();
    using foundation::EscapeField;
    for (const QString& key : s.GameInfo.keys())
        addField(m, QStringLiteral("GAMEINFO ") + key, EscapeField(s.GameInfo.value(key)));
    for (const QString& key : s.CardValues.keys())
        addField(m, QStringLiteral("CARDVALUES ") + key, EscapeField(s.CardValues.value(key)));
    for (const QString& key : s.GameStates.keys())
        addField(m, QStringLiteral("GAMESTATES ") + key, QString::number(s.GameStates.value(key)));
    for (const QString& key : s.CardStates.keys())
        addField(m, QStringLiteral("CARDSTATES ") + key, QString::number(s.CardStates.value(key)));
    for (const QString& key : s.DraftDecks.keys()) {
        // A name held with a null deck is still sent, with empty contents, so the receiver gets
        // the same set of draft deck names.
        const auto deck = s.DraftDecks.value(key);
        addField(m, QStringLiteral("DRAFTDECKS ") + key, EscapeField(deck ? deck->GetContents() : QString()));
    }
    // Each seat index is written, present or not, because the receiver fills its per-seat arrays
    // by the number in the key: "DECKCOUNT 2" is seat 2.
    for (int i = 0; i < s.seatCount(); ++i) {
        const QString n = QString::number(i);
        addField(m, QStringLiteral("DEALERDECK ") + n, EscapeField(s.dealerDeck(i)->GetContents()));
        addField(m, QStringLiteral("PLAYERSTATES ") + n, EscapeField(s.PlayerStates.value(i)));
        addField(m, QStringLiteral("PLAYERVALUE ") + n, QString::number(s.PlayerValues.value(i)));
        addField(m, QStringLiteral("DECKCOUNT ") + n, QString::number(s.DeckCounts.value(i)));
        addField(m, QStringLiteral("SETCOUNT ") + n, QString::number(s.SetCounts.value(i)));
    }
    addField(m, QStringLiteral("CHECKCARDS"), truthText(s.CheckCards));
    addField(m, QStringLiteral("DEALERSTATE"), QString::number(s.DealerStateValue));
    addField(m, QStringLiteral("GAMESTATE"), QString::number(s.GameState));
    addField(m, QStringLiteral("INITIALCARDSTATE"), QString::number(s.InitialCardState));
    // Escaped like the other values (the receiver unescapes every value): a set name with a ";"
    // would otherwise end the field.
    addField(m, QStringLiteral("DBOOSTERPACKS"), EscapeField(s.DBoosterPacks));
    addField(m, QStringLiteral("DRAFTROUND"), QString::number(s.DraftRound));
    // Not among the sections a receiver must know (one that does not ignores it): the joiner
    // names the game as every other machine does.
    addField(m, QStringLiteral("GAMENAME"), EscapeField(s.GameName));
    addField(m, QStringLiteral("STARTINGINDEX"), QString::number(s.StartingIndex));
    addField(m, QStringLiteral("TIMERSTART"), QString::number(s.TimerStart));
    addField(m, QStringLiteral("TIMERINTERVAL"), QString::number(s.TimerInterval));
    // The timer flag travels as -1 or 0, unlike the True/False of the other flags; truthOf reads
    // either form.
    addField(m, QStringLiteral("TIMERENABLED"), s.TimerEnabled != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
    addField(m, QStringLiteral("DISABLEAUTOKICK"), truthText(s.DisableAutoKick));
    return m;
}

void GameDataSync::SendGameData(std::optional<int> connection)
{
    session::links::SessionLinks* links = t_.links();
    // Without links there is nobody to send to, and without a bound core the connection's seat
    // could not be looked up below.
    if (!links || !t_.bound())
        return;
    if (!connection) {
        links->clientSend(gameDataMessage(-1));
        return;
    }
    links->serverSend(*connection, gameDataMessage(session::model::playerSeatOf(t_.core().table, *connection)), false);
}

void GameDataSync::onSendDealer(const DealerMessage&)
{
    // The other machines stay silent, so a SENDDEALER is answered from the owner's state alone.
    if (t_.ownsDealer())
        SendGameData(std::nullopt);
}

void GameDataSync::onGameData(const DealerMessage& m)
{
    // A missing or unreadable DI matches no seat and the state is dropped. DI -1 is taken only
    // where ownSeat() is itself -1.
    const auto di = parseInt32(m.f.value(QStringLiteral("DI")));
    if (di && *di == t_.ownSeat())
        ApplyGameData(m.f);
}

// Applying ------------------------------------------------------------------------------------

// One field of a GAMEDATA; false when it cannot be applied, which ends the application.
GameDataSync::GameDataStep GameDataSync::applyGameDataField(const QString& key, const QString& value)
{
    // "GAMESTATES Wait" gives the word GAMESTATES and the name WAIT; "DEALERSTATE" has no blank
    // and an empty name. Names are upper-cased because the maps compare keys exactly and lookups
    // such as WAIT or R0D1 use capitals.
    const qsizetype blank = key.indexOf(QLatin1Char(' '));
    const QString word = (blank < 0 ? key : key.left(blank)).toUpper();
    const QString name = blank < 0 ? QString() : key.mid(blank + 1).toUpper();
    DealerState& s = t_.state();
    // Parsed once for all branches; each branch decides whether a value that is no 32-bit number
    // ends the application.
    const auto number = parseInt32(value.trimmed());
    // The seat a per-seat section names.
    const auto seat = [&]() -> std::optional<int> {
        const auto n = parseInt32(name);
        return n && s.isSeatIndex(*n) ? std::optional<int>(*n) : std::nullopt;
    };

    // The game's entries came from lines of a game file: they keep its bounds, and no NUL.
    if ((word == u"GAMEINFO" || word == u"CARDVALUES")
        && (value.size() > kMaxGameLineBytes || value.contains(QChar(0)) || name.contains(QChar(0))))
        return GameDataStep::Stop;
    if (word == u"CHECKSUM") {
        s.Checksum = value;
    } else if (word == u"GAMEINFO") {
        // The entry goes in through the loader's own target, and a refusal is reported as a bad
        // version rather than as a plain stop.
        GameLoadTarget target = loader_.loadTarget();
        if (!applyReceivedGameInfo(target, name, value))
            return GameDataStep::BadVersion;
    } else if (word == u"CARDVALUES") {
        // A name already held ends the application, whether it is repeated in the message or was
        // in this dealer's state before. CARDSTATES and DRAFTDECKS keep the same rule.
        if (s.CardValues.contains(name))
            return GameDataStep::Stop;
        s.CardValues.insert(name, value);
    } else if (word == u"GAMESTATES") {
        if (!number)
            return GameDataStep::Stop;
        // Here a known name is no error: the value already held stays and the new one is ignored.
        // Only a new state other than zero gets a panel entry, such as "WAIT:3"; a zero is stored
        // without one.
        if (!s.GameStates.contains(name)) {
            s.GameStates.insert(name, *number);
            if (*number != 0)
                s.panel.addStateEntry(name, name + QLatin1Char(':') + QString::number(*number));
        }
    } else if (word == u"CARDSTATES") {
        if (s.CardStates.contains(name) || !number)
            return GameDataStep::Stop;
        s.CardStates.insert(name, *number);
    } else if (word == u"DRAFTDECKS") {
        if (s.DraftDecks.contains(name))
            return GameDataStep::Stop;
        // The deck is filled before it enters the map, so no reader of DraftDecks finds it half
        // built.
        auto deck = std::make_shared<session::model::Zone>();
        deck->Init(name);
        deck->SetContents(value, t_.core().table.Cards);
        s.DraftDecks.insert(name, deck);
    } else if (word == u"DEALERDECK") {
        const auto i = seat();
        if (!i)
            return GameDataStep::Stop;
        s.dealerDeck(*i)->SetContents(value, t_.core().table.Cards);
        t_.refreshPile(*i);
    } else if (word == u"PLAYERSTATES") {
        const auto i = seat();
        // Blank is allowed, other text is not. The number is written back as plain digits because
        // restoreDrafter compares this state as text: " 3" is stored as "3" and then equals a WAIT
        // of 3.
        if (!i || (!number && !value.trimmed().isEmpty()))
            return GameDataStep::Stop;
        // A seat without a state stays without one, as on the machine that sent it.
        s.PlayerStates[*i] = number ? QString::number(*number) : QString();
    } else if (word == u"PLAYERVALUE" || word == u"DECKCOUNT" || word == u"SETCOUNT") {
        const auto i = seat();
        if (!i || !number)
            return GameDataStep::Stop;
        // All three lists share one rule. The index has passed seat(), which matters because
        // operator[] does not grow a QList.
        QList<qint32>& list = word == u"PLAYERVALUE" ? s.PlayerValues : word == u"DECKCOUNT" ? s.DeckCounts : s.SetCounts;
        list[*i] = *number;
    } else if (word == u"CHECKCARDS") {
        s.CheckCards = truthOf(value);
    } else if (word == u"DBOOSTERPACKS") {
        s.DBoosterPacks = value;
    } else if (word == u"GAMENAME") {
        s.GameName = value;
    } else if (word == u"TIMERENABLED") {
        s.TimerEnabled = truthOf(value) ? -1 : 0;
    } else if (word == u"TIMERSTART") {
        // The start time is 64 bits wide, so the 32-bit number parsed above cannot serve:
        // 3000000000 is valid here but does not fit it.
        bool ok = false;
        const qint64 start = value.trimmed().toLongLong(&ok);
        if (!ok)
            return GameDataStep::Stop;
        s.TimerStart = start;
    } else if (word == u"DEALERSTATE" || word == u"GAMESTATE" || word == u"INITIALCARDSTATE"
               || word == u"TIMERINTERVAL") {
        if (!number)
            return GameDataStep::Stop;
        (word == u"DEALERSTATE" ? s.DealerStateValue
         : word == u"GAMESTATE" ? s.GameState
         : word == u"INITIALCARDSTATE" ? s.InitialCardState
                                       : s.TimerInterval) = *number;
    } else if (word == u"DRAFTROUND" || word == u"STARTINGINDEX") {
        // These two are 16-bit values; 40000 ends the application instead of wrapping to a
        // negative round.
        const auto small = session::proto::parseInt16(value.trimmed());
        if (!small)
            return GameDataStep::Stop;
        (word == u"DRAFTROUND" ? s.DraftRound : s.StartingIndex) = *small;
    }
    // A word without a branch, such as SP or DC, also ends up here and counts as applied, so
    // additional sections do not stop the rest.
    return GameDataStep::Applied;
}

// Nothing is rolled back: fields applied before a stop or a bad version stay in the state. What
// marks success, from DealerActive to DEALERLOADED, is reached only when every field was applied.
void GameDataSync::ApplyGameData(const session::proto::MessageFields& f)
{
    DealerState& s = t_.state();
    for (int i = 0; i < s.seatCount(); ++i) {
        if (t_.isPresent(i))
            s.DealerLoaded[i] = true;
    }
    bool complete = true;
    for (const session::proto::RawField& field : session::proto::splitFields(f.Raw)) {
        // Each value is unescaped once, here, so the branches see plain text. That is why the
        // writer must escape every text value.
        const GameDataStep step = applyGameDataField(field.key.toString(), foundation::UnescapeField(field.value.toString()));
        if (step == GameDataStep::Applied)
            continue;
        // A bad version is announced as LOADFAILED and leaves at once, without the panel notices
        // below; a plain stop is only logged and still reaches them.
        if (step == GameDataStep::BadVersion) {
            t_.execute(session::proto::MessageBuilder(u"DEALER")
                           .number(u"SP", t_.ownSeat())
                           .word(u"DC", u"LOADFAILED")
                           .text(u"R", QStringLiteral("Bad Version"))
                           .text(u"GAMENAME", s.GameName)
                           .toString());
            return;
        }
        t_.log(QStringLiteral("GAMEDATA stops at the field ") + field.key.toString());
        complete = false;
        break;
    }
    if (complete) {
        // The game's deck entries reach every dealer deck, the empty seats' too; the machines
        // already seated made those anew on the LOADPLAYER of this join, and so does the joiner.
        decks_.ResetEmptySeats();
    }
    // Told after a stop as well, since the fields before it may already have changed piles and
    // states on display.
    t_.observer().panelChanged();
    t_.observer().stateMenuChanged();
    if (!complete)
        return;
    s.DealerActive = true;
    // A game without a GAMESTAMP is unofficial without any test. The checksum compared is the one
    // this message brought, so the test has to wait until the fields are in. The panel is told
    // again because its colour changes after the first notice.
    if (!s.GameInfo.contains(QStringLiteral("GAMESTAMP"))
        || !isOfficial(s.info(QStringLiteral("GAMESTAMP")), s.Checksum, t_.program().sharedKey())) {
        s.Unofficial = true;
        s.panel.color = DealerPanelModel::kUnofficialColor;
        t_.observer().panelChanged();
    }
    // Needs draft decks and a seat of one's own, and runs before DEALERLOADED so that this is
    // announced with the picks and the pack already back.
    if (!s.DraftDecks.isEmpty() && t_.ownSeat() >= 0)
        restoreDrafter();
    t_.execute(t_.dealerMessage(u"DEALERLOADED"));
}

// A drafter back at the table: picks rebuilt when they were lost, the pack, the editor, the wait.
void GameDataSync::restoreDrafter()
{
    DealerState& s = t_.state();
    const qint16 own = t_.ownSeat();
    const qint16 round = s.DraftRound;
    // Round 2 at seat 1 is "R2D1"; a deck that does not exist gives null, which each use checks.
    const auto draftDeck = [&](int r) { return s.DraftDecks.value(QStringLiteral("R%1D%2").arg(r).arg(own)); };
    QStringList picks;
    session::apply::TableCore& core = t_.core();
    const auto library = core.zone(own, session::view::ZoneKind::Library);
    const auto sideboard = core.zone(own, session::view::ZoneKind::Sideboard);
    // Picks count as lost only when this client did not reconnect and both zones exist and are
    // empty. Otherwise picks stays empty and nothing is rebuilt, so cards still held are not dealt
    // twice.
    if (!core.table.ClientReconnected && library && sideboard && library->GetCount() == 0
        && sideboard->GetCount() == 0) {
        // The packs on the table are as large as the smallest one.
        qint32 packSize = 16384;
        // If no present seat has a pack with cards, packSize keeps its starting value and the loop
        // below takes nothing from a deck of that size or smaller.
        for (int i = 0; i < s.seatCount(); ++i) {
            const qint32 n = s.dealerDeck(i)->GetCount();
            if (t_.isPresent(i) && n > 0)
                packSize = std::min(packSize, n);
        }
        // Rounds before the current one are over, so the whole of each deck goes to the picks.
        for (int r = 0; r < round; ++r) {
            if (const auto deck = draftDeck(r); deck && deck->GetCount() > 0)
                picks << deck->GetContents();
        }
        if (const auto current = draftDeck(round)) {
            // Cards beyond the pack size are the picks of this round: with 15 cards and a smallest
            // pack of 12, positions 15, 14 and 13 are taken and 12 stay. Going down from the end
            // keeps the remaining positions valid. The deck itself shrinks, and what is left is
            // sent as the pack below.
            for (qint32 position = current->GetCount(); position > packSize; --position) {
                if (const auto card = decks_.DealerDeckPop(*current, -1, position))
                    picks << QString::number(card->GetCardNumber());
            }
        }
    }
    t_.windows().openDraftEditor(own);
    if (!t_.hasWindows())
        t_.log(QStringLiteral("Dealer draft editor for seat ") + QString::number(own));
    // The pointer is read only in the next test. The script and the messages may change
    // GameStates, which would invalidate it, so further down it is merely checked for null.
    const qint32* wait = s.GameStates.find(QStringLiteral("WAIT"));
    // A seat whose state equals WAIT, say "3" and 3, had already picked and was waiting, so the
    // game's WAIT script is run for it again.
    if (wait && QString::number(*wait) == s.PlayerStates.value(own))
        scripts_.run(s.info(QStringLiteral("WAIT")), own);
    if (picks.isEmpty())
        return;
    const auto current = draftDeck(round);
    // An entry of picks is either a whole deck's contents or a single number; joined by commas
    // they form one list, so "11,12" and "15" become "11,12,15".
    t_.execute(session::proto::MessageBuilder(u"LIBRARYSHUFFLED")
                   .number(u"I", own)
                   .word(u"CONTENTS", picks.join(QLatin1Char(',')))
                   .number(u"T", -1)
                   .toString());
    // The seat's dealer deck gets what remains of the current draft deck, or empty contents when
    // there is none.
    t_.execute(session::proto::MessageBuilder(u"DEALER")
                   .number(u"SP", own)
                   .word(u"DC", u"DECKSHUFFLED")
                   .number(u"I", own)
                   .word(u"CONTENTS", current ? current->GetContents() : QString())
                   .number(u"T", -1)
                   .toString());
    // With the picks restored the seat is put into the WAIT state, provided the game defines one.
    if (wait)
        t_.execute(session::proto::MessageBuilder(u"DEALER")
                       .number(u"SP", own)
                       .word(u"DC", u"SETSTATE")
                       .word(u"STATE", u"WAIT")
                       .toString());
}

} // namespace tavik::dealer
