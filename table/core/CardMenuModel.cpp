/*
 * Decides which entries of the card menu are visible, enabled and checked, and what they say.
 * cardMenuSnapshot copies the facts about the card, the seats and the local user's control out of
 * the table; buildCardMenu then works from that copy and the previous menu state alone.
 * initialCardMenu supplies a first state with its captions, which later builds carry along. Within
 * a build the order matters: a broad set is applied first, and later assignments override single
 * entries.
 */
#include "table/core/CardMenuModel.h"

#include "table/core/CardAttack.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/TableState.h"

#include "foundation/features/FeatureFlags.h"

namespace tavik::table::core {

using foundation::TextId;

namespace {

constexpr std::array<MenuTableEntry, kCardItemCount> kItems = {{
    {"MnuCardMultiple", {}},
    {"mnuCardUnsummon", TextId(1144)},
    {"mnuCardBury", TextId(1145)},
    {"mnuCardAttack", TextId(1146), "F3"},
    {"mnuCardAttackNoTap", TextId(1147), "Shift+F3"},
    {"mnuCardBlock", TextId(1148), "F4"},
    {"mnuCardEffect", TextId(1149), "F5"},
    {"mnuFaceDown", TextId(1150), "F6"},
    {"mnuCardTargeted", TextId(1151), "F7"},
    {"mnuCardFlip", TextId(1165), "F8"},
    {"mnuCardTap", TextId(1152)},
    {"mnuCardDoesNotUntap", TextId(1164)},
    separatorEntry("mnuCardSep1", TextId(1153)),
    {"mnuCardLink", TextId(1154)},
    {"mnuCardLinkBreak", TextId(1155)},
    separatorEntry("mnuCardSep2", TextId(1156)),
    {"mnuCardIncCounter", TextId(1249)},
    {"mnuCardDecCounter", TextId(1250)},
    {"mnuCardSetCounter", TextId(1157)},
    {"mnuCardSetText", TextId(1158)},
    separatorEntry("mnuCardSep3", TextId(1159)),
    {"mnuCardRemove", TextId(1160)},
    {"mnuCardClone", TextId(1161)},
    {"mnuCardGiveControlTo", TextId(1162)},
    {"mnuCardGiveTo", TextId(1166)},
    separatorEntry("mnuCardSep4", TextId(1169)),
    {"mnuCardInfo", TextId(1170)},
}};
// A list shorter than kCardItemCount would still compile, padded with empty entries; the check on
// names stops that at build time.
static_assert(everyEntryNamed(kItems));
constexpr MenuTable<CardItem> kTable(kItems);

// The entry sets chosen by control. `few`: fewer than two cards are selected.
void fullSet(CardMenuState& st, const CardMenuSnapshot& s)
{
    const bool few = s.selected < 2;
    for (CardItem i : {CardItem::Unsummon, CardItem::Bury, CardItem::Remove, CardItem::Tap, CardItem::Attack,
                       CardItem::AttackNoTap, CardItem::Block, CardItem::GiveControlTo, CardItem::Sep3})
        st.item(i).visible = true;
    for (CardItem i : {CardItem::Effect, CardItem::FaceDown, CardItem::IncCounter, CardItem::DecCounter,
                       CardItem::SetCounter, CardItem::SetText, CardItem::Sep2, CardItem::Sep4, CardItem::Info,
                       CardItem::Clone})
        st.item(i).visible = few;
    st.item(CardItem::DoesNotUntap).visible = few && s.feature8;
    st.item(CardItem::Flip).visible = few && s.feature10;
    st.item(CardItem::GiveTo).visible = s.feature16;
}

void limitedSet(CardMenuState& st, const CardMenuSnapshot& s)
{
    const bool few = s.selected < 2;
    // Sep4, Link, LinkBreak and GiveControlTo are left alone here and keep what buildCardMenu or
    // fullSet gave them.
    for (CardItem i : {CardItem::Unsummon, CardItem::Bury, CardItem::Remove, CardItem::Tap, CardItem::Attack,
                       CardItem::AttackNoTap, CardItem::Block, CardItem::Effect, CardItem::FaceDown,
                       CardItem::IncCounter, CardItem::DecCounter, CardItem::SetCounter, CardItem::SetText,
                       CardItem::Sep2, CardItem::DoesNotUntap, CardItem::Flip, CardItem::Sep3, CardItem::Sep1})
        st.item(i).visible = false;
    st.item(CardItem::Info).visible = few;
    st.item(CardItem::Clone).visible = few;
}

void statusLine(CardMenuState& st, const CardMenuSnapshot& s)
{
    MenuEntry& m = st.item(CardItem::Multiple);
    m.visible = s.selected >= 2;
    m.enabled = false;
    m.caption = QString::number(s.selected) + QStringLiteral(" Cards Selected");
}

void fillGive(QList<MenuEntry>& items, const CardMenuSnapshot& s)
{
    // The position in the list is the seat number, so a missing seat keeps a hidden row: with
    // seats 0 and 2 taken, row 1 is hidden and seat 2 stays at row 2. A seat that exists but is
    // not present shows as disabled.
    for (qsizetype i = 0; i < s.seats.size(); ++i) {
        if (items.size() <= i)
            items.append(MenuEntry{});
        MenuEntry& e = items[i];
        const SeatFacts& seat = s.seats[i];
        if (!seat.exists) {
            e.visible = false;
            continue;
        }
        e.caption = seat.name;
        e.visible = true;
        e.enabled = seat.present;
    }
}

} // namespace

const MenuTable<CardItem>& cardMenuTable()
{
    return kTable;
}

CardMenuState initialCardMenu(const session::apply::TableTexts& texts)
{
    CardMenuState st;
    kTable.caption(st.items, texts);
    return st;
}

CardMenuState buildCardMenu(const CardMenuSnapshot& s, const CardMenuState& previous)
{
    // Starting from the previous state keeps the captions and the seat rows, since nothing below
    // sets the fixed captions again.
    CardMenuState st = previous;
    fullSet(st, s);
    statusLine(st, s);
    fillGive(st.giveControlTo, s);
    fillGive(st.giveTo, s);
    st.item(CardItem::GiveControlTo).visible = true;
    st.item(CardItem::GiveTo).visible = true;

    MenuEntry& link = st.item(CardItem::Link);
    MenuEntry& linkBreak = st.item(CardItem::LinkBreak);
    linkBreak.visible = s.linkTo != 0;
    st.item(CardItem::Clone).enabled = !(s.state & kFaceDown);
    // Linking needs another card as the last one played, and one not yet linked to this card. With
    // card 7 under the menu and 12 played last, the entry shows unless 12 already links to 7.
    link.visible = s.lastPlayed != 0 && s.lastPlayed != s.number && s.lastPlayedLinkTo != s.number;
    st.item(CardItem::Sep1).visible = link.visible || linkBreak.visible;
    st.item(CardItem::Flip).checked = (s.state & kFlipped) != 0;

    // Control of the owner's seat is tested first: such a user gets the full set only while the
    // local seat controls the card, and the limited set once another seat does, even if HasControl
    // also holds for that controller.
    if (s.controlsOwner) {
        if (s.controller == s.localSeat)
            fullSet(st, s);
        else
            limitedSet(st, s);
    } else if (s.controlsController) {
        fullSet(st, s);
        st.item(CardItem::Clone).enabled = s.selected < 2;
    } else {
        limitedSet(st, s);
        // limitedSet has hidden Sep1, so Sep4 now shows exactly when a link entry does.
        st.item(CardItem::Sep4).visible = link.visible || linkBreak.visible;
        st.item(CardItem::GiveControlTo).visible = false;
        if (s.localSpectatorSeat >= 0)
            st.item(CardItem::Clone).visible = false;
    }

    // Has to run after the sets, because fullSet shows GiveTo on the feature alone; here the local
    // seat must also own the card.
    st.item(CardItem::GiveTo).visible = s.localSeat >= 0 && s.localSeat == s.owner && s.feature16;
    st.item(CardItem::Targeted).visible = s.localSeat >= 0;
    // The menu's actions take the card number from this register, so it has to name the card this
    // state was built for.
    st.reg.tag = QString::number(s.number);
    return st;
}

std::optional<CardMenuSnapshot> cardMenuSnapshot(const session::apply::TableCore& core, qint32 n)
{
    const session::model::TableState& table = core.table;
    const auto card = table.GetCardByNumber(n);
    if (!card)
        return std::nullopt;
    CardMenuSnapshot s;
    s.number = n;
    s.owner = card->GetPlayerIndex();
    s.controller = card->Controller;
    s.state = card->State;
    s.linkTo = card->LinkTo;
    s.lastPlayed = table.LastPlayedCard;
    if (const auto last = table.GetCardByNumber(table.LastPlayedCard))
        s.lastPlayedLinkTo = last->LinkTo;
    for (const auto& [number, c] : table.Cards.All())
        if (c && c->InPlay && c->Selected)
            ++s.selected;
    s.localSeat = table.LocalSeat;
    s.localSpectatorSeat = table.LocalSpectatorSeat;
    s.controlsOwner = core.HasControl(s.owner);
    s.controlsController = core.HasControl(s.controller);
    s.feature8 = core.features.FeatureEnabled(8);
    s.feature10 = core.features.FeatureEnabled(10);
    s.feature16 = core.features.FeatureEnabled(16);
    // A missing player still appends an empty SeatFacts, which keeps list positions equal to seat
    // numbers for fillGive.
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        SeatFacts f;
        if (const auto* p = table.Player(i)) {
            f.exists = true;
            f.present = p->tcpClient >= 0;
            f.name = p->Name;
        }
        s.seats.append(f);
    }
    return s;
}

} // namespace tavik::table::core
