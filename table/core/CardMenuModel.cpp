#include "table/core/CardMenuModel.h"

#include "table/core/CardAttack.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/model/TableState.h"

#include "foundation/features/FeatureFlags.h"

namespace tavik::table::core {

namespace {

struct ItemInfo {
    const char* name;
    int textId;
    const char* shortcut;
};
constexpr std::array<ItemInfo, kCardItemCount> kItems = {{
    {"MnuCardMultiple", 0, ""},
    {"mnuCardUnsummon", 1144, ""},
    {"mnuCardBury", 1145, ""},
    {"mnuCardAttack", 1146, "F3"},
    {"mnuCardAttackNoTap", 1147, "Shift+F3"},
    {"mnuCardBlock", 1148, "F4"},
    {"mnuCardEffect", 1149, "F5"},
    {"mnuFaceDown", 1150, "F6"},
    {"mnuCardTargeted", 1151, "F7"},
    {"mnuCardFlip", 1165, "F8"},
    {"mnuCardTap", 1152, ""},
    {"mnuCardDoesNotUntap", 1164, ""},
    {"mnuCardSep1", 1153, ""},
    {"mnuCardLink", 1154, ""},
    {"mnuCardLinkBreak", 1155, ""},
    {"mnuCardSep2", 1156, ""},
    {"mnuCardIncCounter", 1249, ""},
    {"mnuCardDecCounter", 1250, ""},
    {"mnuCardSetCounter", 1157, ""},
    {"mnuCardSetText", 1158, ""},
    {"mnuCardSep3", 1159, ""},
    {"mnuCardRemove", 1160, ""},
    {"mnuCardClone", 1161, ""},
    {"mnuCardGiveControlTo", 1162, ""},
    {"mnuCardGiveTo", 1166, ""},
    {"mnuCardSep4", 1169, ""},
    {"mnuCardInfo", 1170, ""},
}};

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

QString cardItemName(CardItem item)
{
    return QLatin1String(kItems[size_t(item)].name);
}

std::optional<CardItem> cardItemOfName(const QString& name)
{
    for (int i = 0; i < kCardItemCount; ++i)
        if (name == QLatin1String(kItems[size_t(i)].name))
            return CardItem(i);
    return std::nullopt;
}

int cardItemTextId(CardItem item)
{
    return kItems[size_t(item)].textId;
}

QString cardItemShortcut(CardItem item)
{
    return QLatin1String(kItems[size_t(item)].shortcut);
}

CardMenuState initialCardMenu(const session::apply::TableTexts& texts)
{
    CardMenuState st;
    for (int i = 0; i < kCardItemCount; ++i)
        if (const int id = kItems[size_t(i)].textId)
            st.items[size_t(i)].caption = texts.text(foundation::TextId(id));
    return st;
}

CardMenuState buildCardMenu(const CardMenuSnapshot& s, const CardMenuState& previous)
{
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
    link.visible = s.lastPlayed != 0 && s.lastPlayed != s.number && s.lastPlayedLinkTo != s.number;
    st.item(CardItem::Sep1).visible = link.visible || linkBreak.visible;
    st.item(CardItem::Flip).checked = (s.state & kFlipped) != 0;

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
        st.item(CardItem::Sep4).visible = link.visible || linkBreak.visible;
        st.item(CardItem::GiveControlTo).visible = false;
        if (s.localSpectatorSeat >= 0)
            st.item(CardItem::Clone).visible = false;
    }

    st.item(CardItem::GiveTo).visible = s.localSeat >= 0 && s.localSeat == s.owner && s.feature16;
    st.item(CardItem::Targeted).visible = s.localSeat >= 0;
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
