/*
 * Writes a table's state as text lines and cuts single sections out of such a dump. dumpTable
 * walks the seats, then the cards, and puts each value into one fixed form through num, flag,
 * quoted and zoneLine. The core is optional: without it the dealer's lines, the hand lists and the
 * cached ids are left out, but the three section headers still appear. dumpSection knows a header
 * by its leading bracket, so no other line of a dump may begin with one.
 */
#include "session/dump/TableDump.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "foundation/cards/CardInfoCache.h"
#include "session/model/TableState.h"

namespace tavik::session::dump {

namespace {

QString num(qint64 v)
{
    return QString::number(v);
}

QString flag(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// Cards are listed by number in the order the zone holds them, so two zones with the same cards in
// another order give different lines. An empty zone ends in cards=[].
QString zoneLine(qint16 seat, const char* word, const model::Zone& z)
{
    QStringList cards;
    for (const auto& c : z.Cards())
        cards.append(num(c->GetCardNumber()));
    // All values go into one arg call, which fills the places in a single pass. With chained
    // calls, a zone name containing "%4" would be taken for a place and filled by a later value.
    return QStringLiteral("zone %1 %2 name=%3 visible=%4 reveal=%5 control=%6 draw=%7 cards=[%8]")
        .arg(num(seat), QString::fromLatin1(word), quoted(z.GetName()), num(z.Visible), num(z.RevealTo),
             num(z.ControlTo), num(z.DrawTo), cards.join(QLatin1Char(',')));
}

} // namespace

// The result holds no raw line break or control character below 0x20, so a value cannot split a
// dump line. The backslash is escaped too, which keeps a typed \n (backslash and n) apart from a
// real line break: the first becomes \\n, the second \n.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            // Two hex digits, padded with zero: character 1 becomes \x01 and character 31 becomes
            // \x1f. Characters from 0x20 up are written as they are.
            if (ch.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    return out + QLatin1Char('"');
}

QStringList dumpTable(const model::TableState& t, const apply::TableCore* core)
{
    QStringList out;
    out << QStringLiteral("[shared]");
    // These are highest index plus one, not the number of seats taken: with seats 0 and 2 only,
    // players=3 is followed by two player lines.
    out << QStringLiteral("table players=%1 spectators=%2").arg(num(t.MaxPlayerIndex() + 1), num(t.MaxSpectatorIndex() + 1));
    out << QStringLiteral("turn number=%1 eot=%2 active=%3 phase=%4 combat=%5")
               .arg(num(t.TurnNumber), num(t.EndOfTurnFlags), num(t.ActivePlayer), num(t.PhaseIndex), num(t.CombatIndex));
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        const model::PlayerSeat* p = t.Player(s);
        if (!p)
            continue;
        out << QStringLiteral("player %1 name=%2 male=%3 color=%4 version=%5 id=%6 controller=%7 life=%8 deck=%9")
                   .arg(num(s), quoted(p->Name), flag(p->Male), num(p->Color), quoted(p->CVersion), quoted(p->ID),
                        num(p->Controller), quoted(p->Life), quoted(p->Deckname));
        out << QStringLiteral("area %1 left=%2 top=%3 width=%4 height=%5 shown=%6 saving=%7 targeted=%8")
                   .arg(num(s), num(p->Left), num(p->Top), num(p->AreaWidth), num(p->AreaHeight), flag(p->AreaVisible),
                        flag(p->AllowSaving), flag(p->Targeted));
        // The zones are dereferenced without a test, so a seat in the table must have all six.
        out << zoneLine(s, "LIBRARY", *p->Library) << zoneLine(s, "HAND", *p->Hand)
            << zoneLine(s, "GRAVEYARD", *p->Graveyard) << zoneLine(s, "REMOVED", *p->Removed)
            << zoneLine(s, "TEMPSTACK", *p->TempStack) << zoneLine(s, "SIDEBOARD", *p->Sideboard);
    }
    for (qint16 s = 0; s <= t.MaxSpectatorIndex(); ++s) {
        const model::SpectatorSeat* p = t.Spectator(s);
        if (!p)
            continue;
        out << QStringLiteral("spectator %1 name=%2 male=%3 color=%4 version=%5 id=%6")
                   .arg(num(s), quoted(p->Name), flag(p->Male), num(p->Color), quoted(p->CVersion), quoted(p->ID));
    }
    for (const auto& [number, c] : t.Cards.All()) {
        QString line = QStringLiteral("card %1 id=%2 owner=%3 controller=%4 token=%5 tapped=%6 state=%7 link=%8 counter=%9")
                           .arg(num(number), num(c->GetID()), num(c->GetPlayerIndex()), num(c->Controller),
                                flag(c->IsToken), flag(c->Tapped), num(c->State), num(c->LinkTo), quoted(c->Counter));
        // Added after the places were filled, so a percent sign in the card's text stays as it is.
        line += QStringLiteral(" text=") + quoted(c->Text);
        // A place on the table means something only while the card is in play.
        if (c->InPlay)
            line += QStringLiteral(" inplay=1 left=%1 top=%2").arg(num(c->Left), num(c->Top));
        else
            line += QStringLiteral(" inplay=0");
        out << line;
    }
    // Must come before the [local] header, or dumpSection would count the dealer's shared lines as
    // local.
    if (core)
        out << core->dealer.dumpShared();

    out << QStringLiteral("[local]");
    out << QStringLiteral("local seat=%1 spectator=%2 lastplayed=%3 lastnumber=%4 laststate=%5")
               .arg(num(t.LocalSeat), num(t.LocalSpectatorSeat), num(t.LastPlayedCard), num(t.LastCardNumber),
                    num(t.LastCardState));
    if (core) {
        for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
            if (!t.Player(s))
                continue;
            // The core decides which hand cards show their face here; a list reads like handlist 1
            // [12:face,7:back].
            QStringList items;
            for (const auto& item : core->handList(s))
                items.append(num(item.cardNumber) + (item.faceShown ? QStringLiteral(":face") : QStringLiteral(":back")));
            out << QStringLiteral("handlist %1 [%2]").arg(num(s), items.join(QLatin1Char(',')));
        }
        // The card records this machine holds (none: no line).
        QStringList ids;
        if (core->records)
            for (qint32 id : core->records->cachedIds())
                ids.append(num(id));
        // Both a core without records and an empty cache end up here with no ids.
        if (!ids.isEmpty())
            out << QStringLiteral("cached [%1]").arg(ids.join(QLatin1Char(',')));
        out << core->dealer.dumpLocal();
    }

    out << QStringLiteral("[conn]");
    // The seats are walked a second time so that connection numbers and addresses stay out of the
    // shared section, which should be alike on the machines of a table.
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        if (const model::PlayerSeat* p = t.Player(s))
            out << QStringLiteral("player %1 connection=%2 address=%3").arg(num(s), num(p->tcpClient), quoted(p->IpAddress));
    }
    for (qint16 s = 0; s <= t.MaxSpectatorIndex(); ++s) {
        if (const model::SpectatorSeat* p = t.Spectator(s))
            out << QStringLiteral("spectator %1 connection=%2 address=%3").arg(num(s), num(p->tcpClient), quoted(p->IpAddress));
    }
    return out;
}

// The section is named without brackets, as in "conn". A name that does not occur gives an empty
// list.
QStringList dumpSection(const QStringList& dump, const QString& section)
{
    QStringList out;
    bool inside = false;
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    for (const QString& line : dump) {
        if (line.startsWith(QLatin1Char('['))) {
            // Any header switches the state: the wanted one turns copying on, the next one turns
            // it off.
            inside = line == header;
            continue;
        }
        if (inside)
            out << line;
    }
    return out;
}

} // namespace tavik::session::dump
