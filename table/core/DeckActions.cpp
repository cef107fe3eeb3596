/*
 * Moves decks between the card database and a table seat. A load reads card ids, clears the seat
 * by message, obtains a block of card numbers and only then sends the cards and shuffles. A save
 * runs the other way: it asks for a title, then writes the deck and its cards in one transaction.
 * Unloading can chain through a save and goes on only if that succeeded. The player menu's
 * register is shared state, which a load changes for its duration and puts back.
 */
#include "table/core/DeckActions.h"

#include "foundation/Check.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"
#include "session/net/SessionTicker.h"
#include "session/proto/MessageBuilder.h"

#include "foundation/DeckSelection.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/db/Database.h"
#include "foundation/db/DeckRows.h"
#include "foundation/db/SqlUtil.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;
using foundation::db::ParseStrictInt;
using foundation::db::SqlQuote;
using session::proto::MessageBuilder;

namespace {

constexpr int kNumberedTexts = 4;
constexpr int kUnloadDeck = 11;
// This caption goes both into the register and to the reset hook, so both see the same word during
// a load.
const QString kLoadCaption = QStringLiteral("LOAD");

QString joinIds(const QList<qint32>& ids)
{
    QStringList out;
    out.reserve(ids.size());
    for (qint32 id : ids)
        out.append(QString::number(id));
    return out.join(QLatin1Char(','));
}

// The card ids of a list that are whole numbers in the card id range; empty cells and anything
// else are left out.
QList<qint32> validIds(const QStringList& cells)
{
    QList<qint32> ids;
    for (const QString& cell : cells) {
        qint64 id = 0;
        // The upper bound is tested on the 64-bit value, before the cast, so a larger number is
        // dropped instead of wrapping into another id. The cells "12", "" and "x" yield just 12.
        if (ParseStrictInt(cell.trimmed(), id) && id > 0 && id <= std::numeric_limits<qint32>::max())
            ids.append(qint32(id));
    }
    return ids;
}

} // namespace

// A tag that is not a number counts as seat 0.
qint16 DeckActions::registerSeat() const
{
    bool ok = false;
    const int seat = m_p.playerRegister().tag.toInt(&ok);
    return ok ? static_cast<qint16>(seat) : qint16(0);
}

qint16 DeckActions::localSeat() const
{
    return m_p.core.table.LocalSeat;
}

void DeckActions::sendA(qint16 seat, qint32 first, const QList<qint32>& library, const QList<qint32>& sideboard) const
{
    send(MessageBuilder(u"A").number(u"P", seat).number(u"I", first).word(u"L", joinIds(library))
             .word(u"S", joinIds(sideboard)).toString());
}

// The name is escaped once here and used in both forms. The words are appended as they are, so
// they must bring their own leading space and need no escaping. An absent player gives an empty
// name.
void DeckActions::announceSeat(qint16 seat, TextId id, const QString& words) const
{
    auto& core = m_p.core;
    const auto* p = core.table.Player(seat);
    const QString name = EscapeField(p ? p->Name : QString());
    if (core.features.FeatureEnabled(kNumberedTexts))
        core.texts.sendText(id, seat, {name});
    else
        send(QStringLiteral("=H;T=*") + name + words);
}

// Loading ------------------------------------------------------------------------------------------

void DeckActions::PlayerLoadDeck(qint16 seat)
{
    // The flags are cleared before any early return, so a load that fails leaves no flag from an
    // earlier one.
    if (m_p.ticker) {
        m_p.ticker->connectSucceeded = false;
        m_p.ticker->offlineDeckLoaded = false;
    }
    const qint64 deckId = m_p.selection.SelectedDeckID;
    const QString deckName = m_p.selection.SelectedDeckName;
    auto& core = m_p.core;
    const auto* p = core.table.Player(seat);
    if (deckId == 0 || !p)
        return;
    if (!m_p.database) {
        core.logText(QStringLiteral("No card database: the deck was not loaded."), false);
        return;
    }
    QSqlQuery q(m_p.database->connection());
    q.setForwardOnly(true);
    // The casts make the order numeric even where the columns hold text, so 9 comes before 10.
    // Main deck rows come before sideboard rows.
    q.prepare(QStringLiteral("SELECT CardID, Sideboard FROM trelDecks_Cards WHERE DeckID = ? "
                             "ORDER BY CAST(Sideboard AS INTEGER), CAST(CardID AS INTEGER)"));
    q.addBindValue(deckId);
    if (!q.exec()) {
        core.logText(QStringLiteral("The deck could not be read: ") + q.lastError().text(), false);
        return;
    }
    QList<qint32> library;
    QList<qint32> sideboard;
    qsizetype skipped = 0;
    while (q.next()) {
        qint64 id = 0;
        qint64 sb = 0;
        // A row is also skipped when its sideboard value is not a whole number, since it could not
        // be assigned to either list.
        if (!ParseStrictInt(q.value(0).toString(), id) || id <= 0 || id > std::numeric_limits<qint32>::max()
            || !ParseStrictInt(q.value(1).toString(), sb)) {
            ++skipped;
            continue;
        }
        (sb != 0 ? sideboard : library).append(qint32(id));
    }
    if (skipped > 0)
        core.logText(QStringLiteral("%1 rows of the deck hold no card id and were left out.").arg(skipped), false);

    announceSeat(seat, TextId(9115), QStringLiteral(" loads a deck"));
    // The clearing must precede the message that brings the new cards, or it would take them away
    // again.
    send(MessageBuilder(u"PLAYCLEAR").number(u"I", seat).toString());
    send(MessageBuilder(u"SETDECKNAME").number(u"I", seat).text(u"NAME", deckName).toString());
    TAVIK_CHECK(m_p.clearAllowSaving, );
    if (m_p.clearAllowSaving)
        m_p.clearAllowSaving();
    send(MessageBuilder(u"ALLOWSAVING").number(u"I", localSeat()).number(u"C", 0).toString());

    const qint64 n = library.size() + sideboard.size();
    if (n > 0) {
        const qint16 local = localSeat();
        // The register and the reset use the local seat while the messages use the given seat, so
        // callers must pass the local seat for both to agree.
        MenuRegister& reg = m_p.playerRegister();
        reg.caption = kLoadCaption;
        reg.tag = QString::number(local);
        TAVIK_CHECK(m_p.resetSeat, );
        if (m_p.resetSeat)
            m_p.resetSeat(local, kLoadCaption);
        // One block covers both lists: 60 library and 15 sideboard cards ask for 75 numbers.
        const qint32 first = m_p.newCardNumbers ? m_p.newCardNumbers(n) : 0;
        // Both ways out of the load must run this, or the register would keep the "LOAD" caption.
        // It fetches the register anew instead of holding on to the earlier reference.
        const auto endLoad = [this, local] {
            MenuRegister& r = m_p.playerRegister();
            r.tag = QString::number(local);
            r.caption.clear();
        };
        // By now the seat has been cleared and named, so this exit leaves it without cards.
        if (first == 0) {
            core.logText(QStringLiteral("The deck was not loaded: no block of %1 card numbers.").arg(n), false);
            endLoad();
            return;
        }
        // The cards go out before the shuffle, which needs them in the library.
        sendA(seat, first, library, sideboard);
        shuffleLibrary(seat);
        endLoad();
    }
    // This is reached for an empty deck too, but not after a failed read or a missing number
    // block.
    if (m_p.ticker && m_p.offline)
        m_p.ticker->offlineDeckLoaded = m_p.offline();
}

void DeckActions::deferredDeckLoad()
{
    PlayerLoadDeck(localSeat());
    // The id is reset whether or not the load worked, so a second call finds 0 and does nothing.
    m_p.selection.SelectedDeckID = 0;
    m_p.selection.SelectedDeckName.clear();
}

// The selection is written only after the title was found; on false the previous choice stands.
bool DeckActions::selectDeck(qint64 deckId)
{
    if (!m_p.database || deckId <= 0)
        return false;
    QSqlQuery q(m_p.database->connection());
    q.prepare(QStringLiteral("SELECT DeckTitle FROM tblDecks WHERE DeckID = ?"));
    q.addBindValue(deckId);
    if (!q.exec() || !q.next())
        return false;
    m_p.selection.SelectedDeckID = deckId;
    m_p.selection.SelectedDeckName = q.value(0).toString();
    return true;
}

bool DeckActions::PlayerLoadSealedDeck(qint16 seat, const QStringList& deckIds, const QStringList& poolIds,
                                       int rowCount)
{
    auto& core = m_p.core;
    const auto* p = core.table.Player(seat);
    if (!p)
        return false;
    announceSeat(seat, TextId(9116), QStringLiteral(" loads a sealed deck"));
    send(MessageBuilder(u"PLAYCLEAR").number(u"I", seat).toString());
    send(MessageBuilder(u"SETLIFE").number(u"I", seat).number(u"VALUE", 20).toString());
    // Life is first set to 20 for whichever seat loads. A different default follows as a second
    // message, for the local seat only: with a default of 40, 20 is sent and then 40.
    const int life = m_p.defaultLife ? m_p.defaultLife() : 20;
    if (seat == localSeat() && life != 20)
        send(MessageBuilder(u"SETLIFE").number(u"I", seat).number(u"VALUE", life).toString());
    send(MessageBuilder(u"SETDECKNAME").number(u"I", seat).text(u"NAME", QStringLiteral("Sealed")).toString());

    const QList<qint32> library = validIds(deckIds);
    const QList<qint32> sideboard = validIds(poolIds);
    // Every row counts, empty ones too; never fewer numbers than cards.
    const qint64 n = std::max<qint64>(rowCount, library.size() + sideboard.size());
    // False here or below means that no cards were sent, not that nothing was: the clearing, life
    // and name messages are already out.
    if (n <= 0)
        return false;
    const qint32 first = m_p.newCardNumbers ? m_p.newCardNumbers(n) : 0;
    if (first == 0) {
        core.logText(QStringLiteral("The sealed deck was not loaded: no block of %1 card numbers.").arg(n), false);
        return false;
    }
    sendA(seat, first, library, sideboard);
    shuffleLibrary(seat);
    return true;
}

void DeckActions::shuffleLibrary(qint16 seat)
{
    TAVIK_CHECK(m_p.shuffleLibrary, return);
    m_p.shuffleLibrary(seat);
}

// Saving -------------------------------------------------------------------------------------------

void DeckActions::saveSeat(qint16 seat, std::function<void(bool)> done)
{
    const auto* p = m_p.core.table.Player(seat);
    if (!p || !m_p.database) {
        if (done)
            done(false);
        return;
    }
    // The answer may come after this call has returned. The callback holds this object's pointer,
    // so the object must outlive the open box.
    m_p.prompts.askDeckTitle(m_p.core.texts.text(TextId(10019)), p->Deckname,
                             [this, seat, done](std::optional<QString> title) {
                                 // A cancelled or empty title stops before storeDeck and counts as
                                 // not saved.
                                 const bool saved = title && !title->isEmpty() && storeDeck(seat, *title);
                                 if (done)
                                     done(saved);
                             });
}

// There is no transaction in here. Rows added before a failing card stay until the caller rolls
// back, as storeDeck does.
bool DeckActions::SaveZoneCards(qint64 deckId, const QList<qint32>& cardIds, bool sideboard)
{
    foundation::CardInfoCache* records = m_p.core.records;
    if (!m_p.database || !records)
        return false;
    const QString deck = QString::number(deckId);
    const QString flag = sideboard ? QStringLiteral("1") : QStringLiteral("0");
    for (qint32 id : cardIds) {
        if (!foundation::db::AddCardToDeck(*m_p.database, *records, deck, id, flag))
            return false;
    }
    return true;
}

// Needs a database, which saveSeat has checked. The title is tested first, then the deck row and
// all card rows are written in one transaction, so a failure leaves no half-filled deck.
bool DeckActions::storeDeck(qint16 seat, const QString& title)
{
    auto& core = m_p.core;
    QSqlDatabase db = m_p.database->connection();
    // For use only once the transaction has begun; the earlier failures report and return without
    // a rollback.
    const auto failed = [this, &db] {
        db.rollback();
        m_p.prompts.reportError(m_p.core.texts.text(TextId(8014)));
        return false;
    };
    // Titles that differ only in the case of ASCII letters count as the same, so "Elves" blocks
    // "elves".
    const auto existing = foundation::db::SqlScalar(
        db, QStringLiteral("SELECT DeckID FROM tblDecks WHERE DeckTitle = ? COLLATE NOCASE"), {title});
    if (!existing.ok()) {
        m_p.prompts.reportError(core.texts.text(TextId(8014)));
        return false;
    }
    if (!existing.value.isEmpty()) {
        m_p.prompts.showMessage(core.texts.text(TextId(8050), {SqlQuote(title)}), true);
        return false;
    }
    const QString localName = EscapeField(session::model::GetLocalName(core.table));
    const QString possessive = EscapeField(session::model::NamePossessive(core.table, seat));
    if (core.features.FeatureEnabled(kNumberedTexts))
        core.texts.sendText(TextId(9118), seat, {localName, possessive});
    else
        send(QStringLiteral("=H;T=*") + localName + QStringLiteral(" saving ") + possessive + QStringLiteral(" deck"));

    if (!db.transaction()) {
        m_p.prompts.reportError(core.texts.text(TextId(8014)));
        return false;
    }
    qint64 deckId = 0;
    {
        // The inner block destroys the insert query before the card rows are written and the
        // transaction is committed.
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO tblDecks (DeckTitle, DeckTypeID) VALUES (?, 1)"));
        insert.addBindValue(title);
        bool ok = insert.exec();
        // The conversion overwrites ok, so a driver that returns no usable id fails the save just
        // as a failed insert does.
        if (ok)
            deckId = insert.lastInsertId().toLongLong(&ok);
        if (!ok || deckId <= 0)
            return failed();
    }
    // The seat's cards as they lie now: the zones top to bottom, then its cards in play.
    const auto* p = core.table.Player(seat);
    // The seat is looked up again because the player may have gone while the title box was open.
    // The deck row exists by now, so this exit has to roll back.
    if (!p)
        return failed();
    const auto ids = [](const session::model::Zone& zone) {
        QList<qint32> out;
        for (const auto& c : zone.Cards())
            out.append(c->GetID());
        return out;
    };
    QList<qint32> main;
    for (const auto& zone : {p->Library, p->Hand, p->Graveyard, p->Removed, p->TempStack})
        main += ids(*zone);
    const QList<qint32> side = ids(*p->Sideboard);
    QList<qint32> inPlay;
    // Cards in play are not part of the seat's zones, so the whole table is searched for them.
    // Tokens are left out.
    for (const auto& [number, c] : core.table.Cards.All()) {
        if (c && c->GetPlayerIndex() == seat && c->InPlay && !c->IsToken)
            inPlay.append(c->GetID());
    }
    // The chain stops at the first list that fails. Cards in play are stored as main deck cards,
    // with the sideboard flag off.
    if (!SaveZoneCards(deckId, main, false) || !SaveZoneCards(deckId, side, true)
        || !SaveZoneCards(deckId, inPlay, false))
        return failed();
    if (!db.commit())
        return failed();
    // Success is reported only after the commit, when the deck is really stored.
    m_p.prompts.showMessage(core.texts.text(TextId(8051), {SqlQuote(title)}), false);
    return true;
}

// Unloading and the legality entry ---------------------------------------------------------------

void DeckActions::unloadDeck()
{
    // Without the feature the entry does nothing, not even ask. With it, both the save and the
    // unload take the local seat, not the one in the register's tag.
    if (!m_p.core.features.FeatureEnabled(kUnloadDeck))
        return;
    const QString text = QStringLiteral("Would you like to save your deck.\r\n\r\nCancel: Does not Unload");
    m_p.prompts.askSaveBeforeUnload(text, [this](DeckPrompts::SaveFirst answer) {
        switch (answer) {
        case DeckPrompts::SaveFirst::Cancel:
            return;
        case DeckPrompts::SaveFirst::No:
            unloadLocalSeat();
            return;
        case DeckPrompts::SaveFirst::Yes:
            // Only a save that happened lets the cards go.
            saveSeat(localSeat(), [this](bool saved) {
                if (saved)
                    unloadLocalSeat();
            });
            return;
        }
    });
}

void DeckActions::unloadLocalSeat()
{
    // The seat is read when the answer arrives, not when the question was asked, and may no longer
    // have a player.
    const qint16 seat = localSeat();
    const auto* p = m_p.core.table.Player(seat);
    if (!p)
        return;
    // The name is copied before the unload message runs, so the announcement does not depend on
    // what that message changes in the seat.
    const QString name = EscapeField(p->Name);
    send(MessageBuilder(u"UNLOADDECK").number(u"I", seat).toString());
    send(QStringLiteral("=H;T=") + name + QStringLiteral(" Unloaded a deck"));
}

void DeckActions::checkLegality()
{
    // This entry, unlike unloading, follows the register's tag, so it can check another player's
    // seat.
    if (m_p.checkLegality)
        m_p.checkLegality(registerSeat());
}

} // namespace tavik::table::core
