#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"

#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"

namespace tavik::table::core {

using foundation::TextId;

namespace {

constexpr std::array<const char*, kZoneItemCount> kNames = {
    "mnuDealerDeckDraw", "mnuDeckDraw",         "mnuDeckDrawN",      "mnuDeckDrawBottom", "mnuDeckDiscardRandom",
    "mnuDeckMull",       "mnuDeckMoveLast",     "mnuDeckLastTop",    "mnuDeckLastBottom", "mnuDeckSep1",
    "mnuDeckShuffle",    "mnuDeckRandomize",    "mnuDeckSeperateLands", "mnuDeckSplitShuffle", "mnuDeckCutDeck",
    "mnuDeckSep2",       "mnuDeckVisible",      "mnuDeckHidden",     "mnuDeckRevealTo",   "mnuDeckControlTo",
    "mnuDeckShowCard",   "mnuDeckShow",         "mnuDeckSep3",       "mnuDeckfrmGrave",   "mnuDeckFrmLib",
    "mnuDeckFrmHand",    "mnuDeckFrmRem",       "mnuDeckfrmTemp",    "mnuDeckfrmSide",    "mnuDeckReturn",
    "mnuDeckSep4",       "mnuDeckVanish",
};

constexpr std::array<ZoneItem, 6> kMoveFromItems = {ZoneItem::FrmGrave, ZoneItem::FrmLib,  ZoneItem::FrmHand,
                                                    ZoneItem::FrmRem,   ZoneItem::FrmTemp, ZoneItem::FrmSide};
constexpr std::array<ZoneItem, 5> kShuffles = {ZoneItem::Shuffle, ZoneItem::Randomize, ZoneItem::SeperateLands,
                                               ZoneItem::SplitShuffle, ZoneItem::CutDeck};

bool isLocalOrEveryone(qint16 value, qint16 local)
{
    return value == local || value == -1;
}

// The fixed captions and the ones that name the zone.
void caption(ZoneMenuState& st, const session::apply::TableTexts& texts, const QString& zoneName,
             const std::array<QString, 6>& sourceNames)
{
    const auto set = [&](ZoneItem i, int id, const QStringList& args = {}) { st.item(i).caption = texts.text(TextId(id), args); };
    st.item(ZoneItem::DealerDeckDraw).caption = QStringLiteral("Draw");
    set(ZoneItem::Draw, 1097);
    set(ZoneItem::DrawN, 1098);
    set(ZoneItem::DrawBottom, 1102);
    set(ZoneItem::DiscardRandom, 1076);
    set(ZoneItem::Mull, 1094);
    set(ZoneItem::MoveLast, 1099);
    set(ZoneItem::LastTop, 1100);
    set(ZoneItem::LastBottom, 1101);
    set(ZoneItem::Shuffle, 1103);
    set(ZoneItem::Randomize, 1104);
    set(ZoneItem::SeperateLands, 1105);
    set(ZoneItem::SplitShuffle, 1106);
    set(ZoneItem::CutDeck, 1107);
    set(ZoneItem::Visible, 1109, {zoneName});
    set(ZoneItem::Hidden, 1110, {zoneName});
    set(ZoneItem::RevealTo, 1111, {zoneName});
    set(ZoneItem::ControlTo, 1108, {zoneName});
    set(ZoneItem::ShowCard, 1127);
    set(ZoneItem::Show, 1119);
    set(ZoneItem::Return, 1126, {zoneName});
    set(ZoneItem::Vanish, 1122, {zoneName});
    for (size_t f = 0; f < 6; ++f) {
        set(kMoveFromItems[f], 1121, {sourceNames[f]});
        for (int k = 0; k < kMoveFromEntries; ++k) {
            QString& c = st.moveFrom[f][size_t(k)].caption;
            c = k < kMoveFromAsk ? QString::number(k + 1)
                : k == kMoveFromAsk ? QStringLiteral("x")
                                    : texts.text(TextId(1125));
        }
        st.returnTo[f].caption = sourceNames[f];
    }
}

// The move-from entries by the sources' counts; `minimum` is what a source must hold for its
// submenu (1 for a player's zone, 2 for a dealer deck).
void enableMoveFrom(ZoneMenuState& st, const ZoneMenuSnapshot& s, qint32 minimum)
{
    for (size_t f = 0; f < 6; ++f) {
        const qint32 c = s.sourceCounts[f];
        MenuEntry& sub = st.item(kMoveFromItems[f]);
        sub.visible = true;
        sub.enabled = (s.dealer || s.zoneWord != QLatin1String(kZoneMenuWords[f])) && c >= minimum;
        for (int k = 0; k < kMoveFromEntries; ++k) {
            MenuEntry& e = st.moveFrom[f][size_t(k)];
            if (k < kMoveFromAsk)
                e.enabled = c >= k + 1;
            else if (k == kMoveFromAsk)
                e.enabled = c > 10;
        }
    }
}

// Keeps the entries made so far (a seat's entries are made on first use) and gives the list one
// entry per seat plus the everyone entry at the end.
QList<MenuEntry> perSeat(const QList<MenuEntry>& previous, qsizetype seats)
{
    QList<MenuEntry> out;
    MenuEntry fresh;
    fresh.visible = false;
    for (qsizetype i = 0; i < seats; ++i)
        out.append(i < previous.size() - 1 ? previous[i] : fresh);
    out.append(previous.isEmpty() ? MenuEntry{} : previous.last());
    return out;
}

// The per-seat entries; returns the number of present seats.
int fillSeats(ZoneMenuState& st, const ZoneMenuSnapshot& s, const session::apply::TableTexts& texts)
{
    const qsizetype n = s.seats.size();
    st.visibleTo = perSeat(st.visibleTo, n);
    st.revealTo = perSeat(st.revealTo, n);
    st.controlTo = perSeat(st.controlTo, n);
    const bool ownPrivateZone = s.zoneWord == u"SIDEBOARD" || s.zoneWord == u"TEMPSTACK";
    int present = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const SeatFacts& seat = s.seats[i];
        MenuEntry& vis = st.visibleTo[i];
        MenuEntry& rev = st.revealTo[i];
        MenuEntry& ctl = st.controlTo[i];
        if (!seat.exists) {
            vis.visible = rev.visible = ctl.visible = false;
            continue;
        }
        const QString name = seat.controlled ? texts.text(TextId(1086)) : seat.name;
        vis.caption = rev.caption = ctl.caption = name;
        if (seat.present) {
            rev.visible = ctl.visible = true;
            vis.visible = s.feature15 || (i == s.localSeat && (s.dealer || ownPrivateZone));
            ++present;
        }
        vis.checked = s.zone.visible == i;
        rev.checked = s.zone.revealTo == i;
        ctl.checked = s.zone.controlTo == i;
    }
    const QString everyone = texts.text(TextId(1084));
    for (QList<MenuEntry>* list : {&st.visibleTo, &st.revealTo, &st.controlTo}) {
        list->last().visible = true;
        list->last().caption = everyone;
    }
    st.visibleTo.last().checked = s.zone.visible == -1;
    st.revealTo.last().checked = s.zone.revealTo == -1;
    st.controlTo.last().checked = s.zone.controlTo == -1;
    return present;
}

void buildPlayerZone(ZoneMenuState& st, const ZoneMenuSnapshot& s, const session::apply::TableTexts& texts)
{
    const qint32 n = s.zone.count;
    const bool hand = s.zoneWord == u"HAND";
    const bool library = s.zoneWord == u"LIBRARY";
    const bool f15 = s.feature15;
    const auto set = [&](ZoneItem i, bool visible, bool enabled) {
        st.item(i).visible = visible;
        st.item(i).enabled = enabled;
    };
    if (s.controlled) {
        const int present = fillSeats(st, s, texts);
        set(ZoneItem::Mull, hand, n > 0);
        set(ZoneItem::DiscardRandom, hand, n > 0);
        set(ZoneItem::Draw, !hand, n > 0);
        set(ZoneItem::DrawN, !hand, n > 1);
        set(ZoneItem::DrawBottom, !hand, n > 1 && s.feature12);
        set(ZoneItem::Shuffle, library || hand || f15, n > 1);
        for (size_t k = 1; k < kShuffles.size(); ++k)
            set(kShuffles[k], library || f15, n > 1);
        st.item(ZoneItem::MoveLast).visible = s.lastPlayed;
        set(ZoneItem::RevealTo, library || hand || s.zoneWord == u"TEMPSTACK" || f15, present > 1);
        set(ZoneItem::ControlTo, hand || s.feature14, present > 1);
        st.item(ZoneItem::Sep2).visible = library || hand || f15;
        for (ZoneItem sep : {ZoneItem::Sep1, ZoneItem::Sep3, ZoneItem::Sep4})
            st.item(sep).visible = true;
        st.item(ZoneItem::ShowCard).enabled = n > 0 && isLocalOrEveryone(s.zone.visible, s.localSeat);
        st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen;
        st.item(ZoneItem::Visible).visible = !hand;
        st.item(ZoneItem::Hidden).visible = true;
        st.item(ZoneItem::Hidden).checked = s.zone.visible == -2;
        enableMoveFrom(st, s, 1);
        set(ZoneItem::Return, true, n > 0);
        for (size_t t = 0; t < 6; ++t) {
            const bool own = s.zoneWord == QLatin1String(kZoneMenuWords[t]);
            st.returnTo[t].enabled = !own && (f15 || (t == 1 && s.zoneWord == u"GRAVEYARD"));
        }
        set(ZoneItem::Vanish, true, n > 0 && s.seat == s.localSeat);
    } else {
        for (int i = 0; i < kZoneItemCount; ++i) {
            const auto item = ZoneItem(i);
            if (item != ZoneItem::ShowCard && item != ZoneItem::Show && item != ZoneItem::LastTop
                && item != ZoneItem::LastBottom)
                st.items[size_t(i)].visible = false;
        }
        st.item(ZoneItem::ShowCard).enabled = n > 0 && isLocalOrEveryone(s.zone.visible, s.localSeat);
        st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen
            && (isLocalOrEveryone(s.zone.revealTo, s.localSeat)
                || (isLocalOrEveryone(s.zone.controlTo, s.localSeat) && s.feature14));
    }
    st.reg = {QString::number(s.seat), s.zoneWord};
    st.shown = true;
    if (st.item(ZoneItem::Draw).visible)
        st.defaultItem = library ? ZoneItem::Draw : ZoneItem::Show;
    else
        st.defaultItem = hand ? ZoneItem::ShowCard : ZoneItem::Show;
}

void buildDealerDeck(ZoneMenuState& st, const ZoneMenuSnapshot& s, const session::apply::TableTexts& texts)
{
    const qint32 n = s.zone.count;
    const qint16 L = s.localSeat;
    st.defaultItem.reset();
    if (isLocalOrEveryone(s.zone.controlTo, L)) {
        st.item(ZoneItem::DealerDeckDraw).visible = n > 0;
        st.item(ZoneItem::Mull).visible = false;
        st.item(ZoneItem::DiscardRandom).visible = false;
        for (ZoneItem i : {ZoneItem::Draw, ZoneItem::DrawN, ZoneItem::Shuffle, ZoneItem::Randomize,
                           ZoneItem::SeperateLands, ZoneItem::SplitShuffle, ZoneItem::CutDeck, ZoneItem::RevealTo,
                           ZoneItem::Sep1, ZoneItem::Sep2, ZoneItem::Visible, ZoneItem::Hidden, ZoneItem::Sep3,
                           ZoneItem::Vanish, ZoneItem::Return})
            st.item(i).visible = true;
        st.item(ZoneItem::MoveLast).visible = s.lastPlayed;
        const int present = fillSeats(st, s, texts);
        st.revealTo.last().visible = present > 2;
        st.controlTo.last().visible = present > 2;
        st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen;
        st.item(ZoneItem::Draw).enabled = n > 0;
        st.item(ZoneItem::DrawN).enabled = n > 1;
        for (ZoneItem i : kShuffles)
            st.item(i).enabled = n > 1;
        st.item(ZoneItem::RevealTo).enabled = present > 1;
        st.item(ZoneItem::ControlTo).enabled = present > 1;
        st.item(ZoneItem::Return).enabled = n > 0;
        st.item(ZoneItem::Vanish).enabled = s.deck == L;
        st.item(ZoneItem::Hidden).checked = s.zone.visible == -2;
        enableMoveFrom(st, s, 2);
        for (MenuEntry& e : st.returnTo)
            e.enabled = s.feature15;
        st.shown = true;
    } else {
        const bool revealed = isLocalOrEveryone(s.zone.revealTo, L);
        const bool drawer = isLocalOrEveryone(s.zone.drawTo, L);
        if (revealed)
            st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen;
        if (drawer)
            st.item(ZoneItem::DealerDeckDraw).visible = n > 0;
        st.item(ZoneItem::ShowCard).enabled = isLocalOrEveryone(s.zone.visible, L);
        // A deck the user may draw from or look into gets the reduced menu: Draw, Show card and
        // Show only.
        st.shown = revealed || drawer;
        if (st.shown) {
            for (int i = 0; i < kZoneItemCount; ++i) {
                const auto item = ZoneItem(i);
                if (item != ZoneItem::DealerDeckDraw && item != ZoneItem::ShowCard && item != ZoneItem::Show)
                    st.items[size_t(i)].visible = false;
            }
        }
    }
    if (st.shown)
        st.reg = {dealerTag(s.deck), s.zoneWord};
}

} // namespace

QString zoneItemName(ZoneItem item)
{
    return QLatin1String(kNames[size_t(item)]);
}

QString dealerTag(int deck)
{
    return QStringLiteral("DEALER:") + QString::number(deck);
}

std::optional<int> dealerDeckOfTag(const QString& tag)
{
    if (!tag.contains(QLatin1String("DEALER")))
        return std::nullopt;
    bool ok = false;
    const int d = tag.section(QLatin1Char(':'), 1).toInt(&ok);
    return ok ? std::optional<int>(d) : std::optional<int>(-1);
}

ZoneMenuState initialZoneMenu(const session::apply::TableTexts& texts)
{
    ZoneMenuState st;
    std::array<QString, 6> names;
    for (size_t f = 0; f < 6; ++f)
        names[f] = texts.localizeZoneName(QLatin1String(kZoneMenuWords[f]));
    caption(st, texts, QString(), names);
    return st;
}

ZoneMenuState buildZoneMenu(const ZoneMenuSnapshot& s, const ZoneMenuState& previous,
                            const session::apply::TableTexts& texts)
{
    ZoneMenuState st = previous;
    st.shown = false;
    caption(st, texts, s.zoneName, s.sourceNames);
    if (!s.dealer)
        st.item(ZoneItem::DealerDeckDraw).visible = false;
    if (s.localSeat < 0)
        return st;
    if (s.dealer)
        buildDealerDeck(st, s, texts);
    else
        buildPlayerZone(st, s, texts);
    return st;
}

ZoneMenuSnapshot zoneMenuSnapshot(const session::apply::TableCore& core, qint16 seatOrDeck, const QString& zoneWord,
                                  bool viewerOpen)
{
    const session::model::TableState& table = core.table;
    ZoneMenuSnapshot s;
    s.localSeat = table.LocalSeat;
    s.viewerOpen = viewerOpen;
    s.feature12 = core.features.FeatureEnabled(12);
    s.feature14 = core.features.FeatureEnabled(14);
    s.feature15 = core.features.FeatureEnabled(15);
    s.lastPlayed = table.LastPlayedCard != 0;
    s.dealer = zoneWord == u"DEALER";
    std::shared_ptr<const session::model::Zone> zone;
    qint16 sourceSeat = seatOrDeck;
    if (s.dealer) {
        s.deck = seatOrDeck;
        zone = core.dealer.DealerDeck(seatOrDeck);
        s.zoneWord = zone ? zone->GetName() : QString();
        sourceSeat = table.LocalSeat;
    } else {
        s.seat = seatOrDeck;
        s.zoneWord = zoneWord;
        s.controlled = core.HasControl(seatOrDeck);
        if (const auto kind = session::apply::TableCore::exactKindOfWord(zoneWord))
            zone = core.zone(seatOrDeck, *kind);
    }
    s.zoneName = core.texts.localizeZoneName(s.zoneWord);
    if (zone)
        s.zone = {zone->GetCount(), zone->Visible, zone->RevealTo, zone->ControlTo, zone->DrawTo};
    for (size_t f = 0; f < 6; ++f) {
        const QString word = QLatin1String(kZoneMenuWords[f]);
        s.sourceNames[f] = core.texts.localizeZoneName(word);
        const auto source = core.zone(sourceSeat, *session::apply::TableCore::exactKindOfWord(word));
        s.sourceCounts[f] = source ? source->GetCount() : 0;
    }
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        SeatFacts f;
        if (const auto* p = table.Player(i)) {
            f.exists = true;
            f.present = p->tcpClient >= 0 || p->tcpClient == -5;
            f.controlled = core.HasControl(i);
            f.name = p->Name;
        }
        s.seats.append(f);
    }
    return s;
}

} // namespace tavik::table::core
