/*
 * Turns a chosen menu entry into the messages, stored settings and session calls that carry it
 * out. Control can enter through trigger(), which matches a control name to a method; the
 * seat-bound methods then read their target from the menu register, so the register must hold the
 * right seat before they run. Actions that ask something first finish in a callback, which looks
 * at the table again because it may have changed meanwhile. A reset chains the announcement,
 * SetDefaults() and the library shuffle. A new local name or colour goes to the shared own record
 * and the settings store before its message is sent.
 */
#include "table/core/PlayerMenuActions.h"

#include "foundation/Check.h"

#include "table/core/PlayerMenuModel.h"

#include "session/apply/LocalZoneDefaults.h"
#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"
#include "session/net/SessionNet.h"
#include "session/proto/MessageBuilder.h"

#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

#include <array>

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;
using session::proto::MessageBuilder;

namespace {

// Feature numbers for FeatureEnabled(). Each has its own behaviour when off: kNumberedTexts falls
// back to a plain text line, kControlMessages to a change on this machine, kZoneMessages to
// sending nothing.
constexpr int kNumberedTexts = 4;
constexpr int kControlMessages = 14;
constexpr int kZoneMessages = 15;

// The zones of the table defaults in the order their messages go, with their code of each row.
struct DefaultZone {
    const char* word;
    // A pointer to member, so one row serves three sets of codes: d.control, d.reveal and
    // d.visible are all read through the same z.code.
    int ZoneCodes::*code;
};
constexpr std::array<DefaultZone, 6> kDefaultZones = {{{"GRAVEYARD", &ZoneCodes::graveyard},
                                                       {"LIBRARY", &ZoneCodes::library},
                                                       {"HAND", &ZoneCodes::hand},
                                                       {"TEMPSTACK", &ZoneCodes::tempStack},
                                                       {"REMOVED", &ZoneCodes::removed},
                                                       {"SIDEBOARD", &ZoneCodes::sideboard}}};

// A code of the defaults for a seat: 0 means the seat itself.
qint64 codeFor(int code, qint16 seat)
{
    // For seat 3, code 0 gives 3, while -1 or 2 pass through unchanged. Code 0 therefore cannot
    // name seat 0 in another seat's defaults.
    return code == 0 ? seat : code;
}

const QString kGiveItem = QStringLiteral("mnuPlayerGiveControlToN");
const QString kAllowItem = QStringLiteral("mnuPlayerAllowControlN");

} // namespace

qint16 PlayerMenuActions::menuSeat() const
{
    // A failed toInt() returns 0, which is a real seat number. The flag turns an empty or
    // non-numeric tag into -1 instead.
    bool ok = false;
    const int seat = m_reg.tag.toInt(&ok);
    return ok ? static_cast<qint16>(seat) : qint16(-1);
}

qint16 PlayerMenuActions::localSeat() const
{
    return m_p.core.table.LocalSeat;
}

void PlayerMenuActions::seatMessage(const QString& command) const
{
    // Shared by the entries whose message carries nothing but the seat. The seat may have emptied
    // since the menu was built, and then nothing is sent.
    const qint16 seat = menuSeat();
    if (!m_p.core.table.Player(seat))
        return;
    send(MessageBuilder(command).number(u"I", seat).toString());
}

// Reset and defaults ------------------------------------------------------------------------------

void PlayerMenuActions::resetSeat(qint16 seat, const QString& caption)
{
    if (!m_p.core.HasControl(seat))
        return;
    // A deck load skips the question; the control test just above still applies to it.
    if (caption == u"LOAD") {
        resetAfterQuestion(seat);
        return;
    }
    const auto& texts = m_p.core.texts;
    const QString text = seat == localSeat()
                             ? texts.text(TextId(8048))
                             : texts.text(TextId(8049), {session::model::NamePossessive(m_p.core.table, seat)});
    // The seat is captured by value, so a later change of the register cannot redirect the reset.
    // Control is tested again on the answer because it may have been lost while the question was
    // open.
    m_p.prompts.askOkCancel(QString(), text, [this, seat](bool ok) {
        if (ok && m_p.core.HasControl(seat))
            resetAfterQuestion(seat);
    });
}

void PlayerMenuActions::resetAfterQuestion(qint16 seat)
{
    auto& core = m_p.core;
    const auto* p = core.table.Player(seat);
    if (!p)
        return;
    // The name is escaped because the fallback below joins it into a raw message string, where a
    // separator inside it would otherwise break the fields.
    const QString name = EscapeField(p->Name);
    if (core.features.FeatureEnabled(kNumberedTexts))
        core.texts.sendText(TextId(9117), localSeat(), {name});
    else
        send(QStringLiteral("=H;T=*") + name + QStringLiteral(" resets"));
    // C carries the seat's own number, the same value codeFor() gives for a code of 0.
    send(MessageBuilder(u"SETHANDVISIBLE").number(u"I", seat).number(u"C", seat).toString());
    SetDefaults(seat);
    send(MessageBuilder(u"PLAYRESET").number(u"I", seat).toString());
    // The failure action is empty here, unlike the return in storeSetting(): without the hook the
    // shuffle is left out, but the turn number is still reset.
    TAVIK_CHECK(m_p.shuffleLibrary, );
    if (m_p.shuffleLibrary)
        m_p.shuffleLibrary(seat);
    core.ResetTurnNumber();
}

void PlayerMenuActions::SetDefaults(qint16 seat)
{
    if (seat == -1)
        seat = menuSeat();
    auto& core = m_p.core;
    if (!core.table.Player(seat))
        return;
    const TableDisplaySettings& d = m_p.defaults;
    // The zone messages go in groups, control first. With both features on, a seat gets 6
    // SETCONTROL, 6 SETDECKVISIBLE, 6 VISIBLE and 1 SETLIFE, 19 in all.
    if (core.features.FeatureEnabled(kControlMessages)) {
        for (const DefaultZone& z : kDefaultZones)
            send(MessageBuilder(u"SETCONTROL").number(u"I", seat).word(u"D", QString::fromLatin1(z.word))
                     .number(u"C", codeFor(d.control.*z.code, seat)).toString());
    } else {
        // No message carries these: this machine alone gives the seat its zones back.
        session::apply::LocalZoneDefaults(core, seat);
    }
    if (core.features.FeatureEnabled(kZoneMessages)) {
        for (const DefaultZone& z : kDefaultZones)
            send(MessageBuilder(u"SETDECKVISIBLE").number(u"I", seat).word(u"D", QString::fromLatin1(z.word))
                     .number(u"C", codeFor(d.reveal.*z.code, seat)).toString());
        for (const DefaultZone& z : kDefaultZones)
            send(MessageBuilder(u"VISIBLE").number(u"P", seat).word(u"T", QString::fromLatin1(z.word))
                     .number(u"F", codeFor(d.visible.*z.code, seat)).toString());
    }
    // Outside both feature tests, so an occupied seat gets its starting life whichever features
    // are on.
    send(MessageBuilder(u"SETLIFE").number(u"I", seat).number(u"VALUE", d.DefaultLife).toString());
}

// Turn, naming, seat messages -----------------------------------------------------------------------

void PlayerMenuActions::setActive()
{
    seatMessage(QStringLiteral("SETACTIVEPLAYER"));
}

// Works on the local seat whatever seat the register holds, in line with the menu model, which
// enables the entry while the local seat is the active player. The turn message goes before the
// one naming the active player.
void PlayerMenuActions::takeAnotherTurn()
{
    send(MessageBuilder(u"EoT").number(u"eot", 2).toString());
    send(MessageBuilder(u"SETACTIVEPLAYER").number(u"I", localSeat()).toString());
}

void PlayerMenuActions::setName()
{
    const qint16 seat = menuSeat();
    const auto* p = m_p.core.table.Player(seat);
    if (!p || !m_p.core.HasControl(seat))
        return;
    const auto& texts = m_p.core.texts;
    m_p.prompts.askText(QString(), texts.text(TextId(10016)), p->Name, [this, seat](std::optional<QString> answer) {
        if (!answer)
            return;
        // Colons go before the test for an empty name, so "A:B" becomes "AB" and ":" alone ends
        // here like an empty answer. The seat is looked up again since it may have emptied during
        // the prompt.
        const QString name = QString(*answer).remove(QLatin1Char(':'));
        if (name.isEmpty() || !m_p.core.table.Player(seat))
            return;
        // Only the local user's own seat renames the local user; a seat controlled for someone
        // else keeps the stored name as it is.
        if (seat == localSeat()) {
            m_p.own.name = name;
            storeSetting(QStringLiteral("PlayerName"), name);
        }
        send(MessageBuilder(u"SETPLAYERNAME").number(u"I", seat).text(u"TEXT", name).toString());
    });
}

void PlayerMenuActions::kick()
{
    const qint16 seat = menuSeat();
    // Does nothing when the hook is unset or the seat has emptied since the menu was built.
    if (m_p.kick && m_p.core.table.Player(seat))
        m_p.kick(seat);
}

void PlayerMenuActions::spectator()
{
    const qint16 seat = menuSeat();
    // The true asks for restricted control, the test that also enables this entry in the menu
    // model. Control over somebody else's seat is not enough to give that seat up.
    if (m_p.becomeSpectator && m_p.core.HasControl(seat, true))
        m_p.becomeSpectator(seat);
}

// Control --------------------------------------------------------------------------------------------

void PlayerMenuActions::giveControlTo(int j)
{
    const qint16 seat = menuSeat();
    if (!m_p.core.table.Player(seat) || !m_p.core.table.Player(j))
        return;
    send(MessageBuilder(u"REQUESTGIVECONTROLTO").number(u"I", seat).number(u"C", j).number(u"B", localSeat())
             .toString());
}

void PlayerMenuActions::allowControl(int j)
{
    const qint16 seat = menuSeat();
    const auto& table = m_p.core.table;
    if (!table.Player(seat))
        return;
    // The item after the last seat stands for everyone.
    qint64 c = j;
    // With seats 0 to 5, MaxPlayerIndex() is 5, so item 6 sends C = -1. This test has to come
    // before the seat lookup, as item 6 has no player record and would be dropped there.
    if (j == table.MaxPlayerIndex() + 1)
        c = -1;
    else if (!table.Player(j))
        return;
    send(MessageBuilder(u"PLAYERALLOWCONTROL").number(u"I", seat).number(u"C", c).number(u"B", localSeat())
             .toString());
}

// Personal options ----------------------------------------------------------------------------------

void PlayerMenuActions::changeName()
{
    const auto& table = m_p.core.table;
    const bool player = localSeat() >= 0;
    QString current;
    if (player)
        current = session::model::GetLocalName(table);
    else if (const auto* s = table.Spectator(table.LocalSpectatorSeat))
        current = s->Name;
    // Only the prompt's starting text depends on the seat held now. The callback reads the seats
    // afresh, so a user who moved from player to spectator meanwhile sends the spectator message.
    m_p.prompts.askText(QString(), m_p.core.texts.text(TextId(10016)), current, [this](std::optional<QString> answer) {
        if (!answer || answer->isEmpty())
            return;
        const QString name = *answer;
        // Stored before any seat is checked: a user with no seat sends nothing, yet the next seat
        // request carries the new name.
        m_p.own.name = name;
        storeSetting(QStringLiteral("PlayerName"), name);
        const auto& t = m_p.core.table;
        if (t.LocalSeat >= 0)
            send(MessageBuilder(u"SETPLAYERNAME").number(u"I", t.LocalSeat).text(u"TEXT", name).toString());
        else if (t.Spectator(t.LocalSpectatorSeat))
            send(MessageBuilder(u"SETSPECTATORNAME").number(u"I", t.LocalSpectatorSeat).text(u"TEXT", name).toString());
    });
}

bool PlayerMenuActions::maleChecked() const
{
    return m_p.own.male;
}

void PlayerMenuActions::storeSetting(const QString& name, const QString& value)
{
    TAVIK_CHECK(m_p.store, return);
    m_p.store(name, value);
}

void PlayerMenuActions::toggleMale()
{
    // Nothing is sent: the flag travels with the next seat request.
    m_p.own.male = !m_p.own.male;
    storeSetting(QStringLiteral("Male"), m_p.own.male ? QStringLiteral("1") : QStringLiteral("0"));
}

void PlayerMenuActions::changeColor()
{
    auto& table = m_p.core.table;
    // The hook, when set, decides even against LocalSeat, and any value but 0 means spectator. The
    // cast below gives both branches of the conditional one common pointer type.
    const bool spectatorMode = m_p.spectatorMode ? m_p.spectatorMode() != 0 : table.LocalSeat < 0;
    const session::model::SeatIdentity* seat = spectatorMode
                                                   ? static_cast<const session::model::SeatIdentity*>(
                                                         table.Spectator(table.LocalSpectatorSeat))
                                                   : table.Player(table.LocalSeat);
    if (!seat || !m_p.pickColor)
        return;
    // The chooser gives the old colour back when cancelled; the message goes all the same.
    const qint32 color = m_p.pickColor(seat->Color);
    m_p.own.color = color;
    storeSetting(QStringLiteral("PlayerColor"), QString::number(color));
    // The two messages write VALUE differently: number() for a spectator, text() for a player.
    // Keep that difference when changing either one.
    if (spectatorMode)
        send(MessageBuilder(u"SETSPECTATORCOLOR").number(u"I", table.LocalSpectatorSeat).number(u"VALUE", color)
                 .toString());
    else
        send(MessageBuilder(u"SETPLAYERCOLOR").number(u"I", table.LocalSeat).text(u"VALUE", QString::number(color))
                 .toString());
}

void PlayerMenuActions::toggleAllowSaving()
{
    // The mark flips before the message is built, so it carries the new state: the first toggle
    // sends C = -1, the second C = 0.
    m_allowSaving = !m_allowSaving;
    send(MessageBuilder(u"ALLOWSAVING").number(u"I", localSeat()).number(u"C", m_allowSaving ? -1 : 0).toString());
}

// By name ------------------------------------------------------------------------------------------

bool PlayerMenuActions::trigger(const QString& name)
{
    bool ok = false;
    // "mnuPlayerGiveControlToN2" leaves "2" after the prefix and runs giveControlTo(2). True means
    // the name was understood, not that a message went: an empty seat 2 still gives true. With no
    // digits after the N the result is false.
    if (name.startsWith(kGiveItem)) {
        const int j = QStringView(name).mid(kGiveItem.size()).toInt(&ok);
        if (ok)
            giveControlTo(j);
        return ok;
    }
    if (name.startsWith(kAllowItem)) {
        const int j = QStringView(name).mid(kAllowItem.size()).toInt(&ok);
        if (ok)
            allowControl(j);
        return ok;
    }
    using Run = void (PlayerMenuActions::*)();
    // The size must equal the number of rows. Too small does not compile; too large adds rows with
    // a null name and a null method, which an empty name could match.
    static const std::array<std::pair<const char*, Run>, 16> kRuns = {{
        {"mnuPlayerReset", &PlayerMenuActions::reset},
        {"mnuPlayerSetActive", &PlayerMenuActions::setActive},
        {"mnuPlayerTakeAnotherTurn", &PlayerMenuActions::takeAnotherTurn},
        {"mnuPlayerSetName", &PlayerMenuActions::setName},
        {"mnuPlayerHideRemoved", &PlayerMenuActions::hideRemoved},
        {"mnuPlayerShowRemoved", &PlayerMenuActions::showRemoved},
        {"mnuPlayerShowTempStack", &PlayerMenuActions::showTempStack},
        {"mnuPlayerShowSideboard", &PlayerMenuActions::showSideboard},
        {"mnuPlayerSlap", &PlayerMenuActions::slap},
        {"mnuPlayerTarget", &PlayerMenuActions::target},
        {"mnuPlayerKick", &PlayerMenuActions::kick},
        {"mnuPlayerSpectator", &PlayerMenuActions::spectator},
        {"mnuChangeName", &PlayerMenuActions::changeName},
        {"mnuOptionsMale", &PlayerMenuActions::toggleMale},
        {"mnuChangeColor", &PlayerMenuActions::changeColor},
        {"mnuOptionsAllowSaving", &PlayerMenuActions::toggleAllowSaving},
    }};
    for (const auto& [entry, run] : kRuns) {
        if (name == QLatin1String(entry)) {
            (this->*run)();
            return true;
        }
    }
    return false;
}

} // namespace tavik::table::core
