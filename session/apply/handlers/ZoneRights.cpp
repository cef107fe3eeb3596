/*
 * Changes who may see or control a zone of a seat, and logs it with the names of the seats
 * involved. Three separate rights are kept on a zone: Visible, RevealTo and ControlTo, and each
 * handler writes just the ones its message stands for. A handler finds the zone first and leaves
 * without a change when there is none, then stores the right, tells the observer or rebuilds the
 * hand, and last writes the log line. The rights are stored before the names are looked up, so a
 * missing name costs the log line but not the change.
 */
#include "session/apply/TableTexts.h"
#include "session/apply/handlers/HandlerUtil.h"
#include "session/apply/handlers/Handlers.h"
#include "session/links/Dealer.h"

namespace tavik::session::apply {

using namespace util;
using view::ZoneKind;

namespace {

// "all players" for everyone, the name of a seat, or none (nobody, an empty seat).
std::optional<QString> target(const model::TableState& t, qint64 who)
{
    if (who == model::kEveryone)
        return QStringLiteral("all players");
    return playerName(t, who);
}

// Chooses between the paired log texts of the reveal and control lines; an empty seat counts as
// false.
bool isMale(const model::TableState& t, qint64 seat)
{
    const model::PlayerSeat* p = t.Player(seat);
    return p && p->Male;
}

// The caption of a zone by its display name.
QString zoneCaption(const TableCore& core, const QString& name)
{
    if (name == u"Library")
        return core.texts.text(foundation::TextId(1117));
    if (name == u"Graveyard" || name == u"Grave")
        return core.texts.text(foundation::TextId(1120));
    if (name == u"Hand")
        return core.texts.text(foundation::TextId(1075));
    if (name == u"Temp" || name == u"Temp Stack")
        return core.texts.text(foundation::TextId(1129));
    if (name == u"SB" || name == u"Sideboard")
        return core.texts.text(foundation::TextId(1139));
    if (name == u"Rem." || name == u"Removed")
        return core.texts.text(foundation::TextId(1141));
    // The names above are compared with their exact case, and a name that matches none of them
    // gets an empty caption.
    return QString();
}

void rightsChanged(TableCore& core, qint64 seat, ZoneKind kind)
{
    core.observer.zoneChanged({static_cast<qint16>(seat), kind, view::ZoneChange::Rights, 0, false});
}

// The reveal lines: to the seat itself 9028 or 9029, to another seat or everyone 9026 or 9027.
void revealLine(ApplyCall& call, qint64 seat, qint64 who, const QString& zoneText)
{
    const model::TableState& t = call.core.table;
    const auto name = playerName(t, seat);
    if (!name)
        return;
    const bool male = isMale(t, seat);
    if (who == seat) {
        call.core.log(male ? foundation::TextId(9028) : foundation::TextId(9029), {*name, zoneText}, true, call.origin);
        return;
    }
    // When the right goes to nobody or to an empty seat, there is no name to show and no line is
    // written.
    if (const auto to = target(t, who))
        call.core.log(male ? foundation::TextId(9026) : foundation::TextId(9027), {*name, zoneText, *to}, true,
                      call.origin);
}

} // namespace

// Sets the Visible right of a zone, or of a dealer deck when T holds a number. The number is tried
// first, so a numeric T is not looked up as a zone, even when it is out of range.
ApplyResult applyVisible(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint64 seat = number(call.f, "P", -1);
    const QString word = text(call.f, "T");
    const qint16 who = static_cast<qint16>(number(call.f, "F"));
    if (const auto deck = call.f.number(u"T")) {
        // Deck numbers start at 0: with three decks, 0 to 2 are accepted and 3 is logged and
        // ignored.
        if (*deck < 0 || *deck >= call.dealer.DealerDeckCount()) {
            core.logText(QStringLiteral("VISIBLE names no dealer deck: ") + word, false);
            return {};
        }
        call.dealer.SetDealerDeckVisible(*deck, who);
        return {};
    }
    const proto::ZoneName zone = call.f.zone(u"T");
    // An alias is turned away like an unknown word and ends in the same log line.
    const auto kind = zone.alias ? std::nullopt : TableCore::kindOf(zone);
    if (!kind) {
        core.log(foundation::TextId(8054), {word}, false);
        return {};
    }
    const auto z = core.zone(seat, *kind);
    if (!z)
        return {};
    z->SetVisible(who);
    rightsChanged(core, seat, *kind);
    return {};
}

// Sets RevealTo for a zone. Three commands name their zone themselves; with any other command the
// zone is read from D. The command is put in upper case first, so its spelling in the message may
// vary in case.
ApplyResult applySetZoneVisible(ApplyCall& call)
{
    TableCore& core = call.core;
    const QString word = call.f.Command.toUpper();
    const qint64 seat = call.f.I;
    const qint16 who = static_cast<qint16>(call.f.C);
    std::optional<ZoneKind> kind;
    QString zoneText;
    if (word == u"SETHANDVISIBLE") {
        kind = ZoneKind::Hand;
        zoneText = core.texts.text(foundation::TextId(5020));
    } else if (word == u"SETLIBRARYVISIBLE") {
        kind = ZoneKind::Library;
        zoneText = core.texts.text(foundation::TextId(5022));
    } else if (word == u"SETTEMPSTACKVISIBLE") {
        kind = ZoneKind::TempStack;
        zoneText = core.texts.text(foundation::TextId(5021));
    } else {
        const QString d = text(call.f, "D");
        kind = TableCore::kindOfWord(d.toUpper());
        // The word is looked up in upper case, but the text for the log is made from the spelling
        // that was sent.
        zoneText = core.texts.localizeZoneName(d);
    }
    // An unknown word leaves kind empty, and the test keeps it from being dereferenced.
    const auto z = kind ? core.zone(seat, *kind) : nullptr;
    if (!z)
        return {};
    z->RevealTo = who;
    // The hand list follows the new reveal; the rebuild gives the hand's control back to its seat.
    if (word == u"SETHANDVISIBLE")
        core.HandSetContents(seat, z->GetContents());
    else
        rightsChanged(core, seat, *kind);
    revealLine(call, seat, who, zoneText);
    return {};
}

ApplyResult applySetHandControl(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint64 seat = call.f.I;
    const qint16 who = static_cast<qint16>(call.f.C);
    const auto hand = core.zone(seat, ZoneKind::Hand);
    if (!hand)
        return {};
    hand->RevealTo = who;
    core.HandSetContents(seat, hand->GetContents());
    // This must follow HandSetContents, because the rebuild gives control back to the hand's own
    // seat and would undo an earlier assignment.
    hand->ControlTo = who;
    rightsChanged(core, seat, ZoneKind::Hand);

    const model::TableState& t = core.table;
    const auto name = playerName(t, seat);
    if (!name)
        return {};
    const bool male = isMale(t, seat);
    const QString zoneText = core.texts.text(foundation::TextId(5020));
    // Control given back to the owner has its own pair of texts, which needs no receiver's name.
    if (who == seat)
        core.log(male ? foundation::TextId(9130) : foundation::TextId(9131), {*name, zoneText}, true, call.origin);
    else if (const auto to = target(t, who))
        core.log(male ? foundation::TextId(9030) : foundation::TextId(9031), {*name, zoneText, *to}, true, call.origin);
    return {};
}

// Changes ControlTo alone; RevealTo and Visible stay as they were, unlike in applySetHandControl,
// which sets the reveal as well.
ApplyResult applySetControl(ApplyCall& call)
{
    TableCore& core = call.core;
    const qint64 seat = call.f.I;
    const qint16 who = static_cast<qint16>(call.f.C);
    const auto kind = TableCore::kindOfWord(text(call.f, "D").toUpper());
    const auto z = kind ? core.zone(seat, *kind) : nullptr;
    if (!z)
        return {};
    z->ControlTo = who;
    rightsChanged(core, seat, *kind);

    const model::TableState& t = core.table;
    const auto name = playerName(t, seat);
    if (!name)
        return {};
    const bool male = isMale(t, seat);
    // The caption is found from the zone's own name, not from the word in D, so different words
    // for one zone give the same log text.
    const QString caption = zoneCaption(core, z->GetName());
    if (who == seat)
        core.log(male ? foundation::TextId(9028) : foundation::TextId(9029), {*name, caption}, true, call.origin);
    else if (const auto to = target(t, who))
        core.log(male ? foundation::TextId(9030) : foundation::TextId(9031), {*name, caption, *to}, true, call.origin);
    return {};
}

} // namespace tavik::session::apply
