/*
 * Works out what the zone menu offers for one right click. zoneMenuSnapshot reads the table into
 * plain facts, and buildZoneMenu turns them, together with the previous ZoneMenuState, into a new
 * state by way of buildDealerDeck or buildPlayerZone. Both builders use fillSeats for the per-seat
 * submenus and enableMoveFrom for the source submenus, and a menu that is shown leaves its target
 * in the register. The state begins at initialZoneMenu and has to be handed from build to build,
 * because each builder writes just the entries it decides on.
 */
#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"

#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"

namespace tavik::table::core {

using foundation::TextId;

namespace {

// The dealer deck's draw entry is captioned "Draw" as written.
constexpr std::array<MenuTableEntry, kZoneItemCount> kItems = {{
    {"mnuDealerDeckDraw", {}},
    {"mnuDeckDraw", TextId(1097)},
    {"mnuDeckDrawN", TextId(1098)},
    {"mnuDeckDrawBottom", TextId(1102)},
    {"mnuDeckDiscardRandom", TextId(1076)},
    {"mnuDeckMull", TextId(1094)},
    {"mnuDeckMoveLast", TextId(1099)},
    {"mnuDeckLastTop", TextId(1100)},
    {"mnuDeckLastBottom", TextId(1101)},
    separatorEntry("mnuDeckSep1"),
    {"mnuDeckShuffle", TextId(1103)},
    {"mnuDeckRandomize", TextId(1104)},
    {"mnuDeckSeperateLands", TextId(1105)},
    {"mnuDeckSplitShuffle", TextId(1106)},
    {"mnuDeckCutDeck", TextId(1107)},
    separatorEntry("mnuDeckSep2"),
    {"mnuDeckVisible", TextId(1109)},
    {"mnuDeckHidden", TextId(1110)},
    {"mnuDeckRevealTo", TextId(1111)},
    {"mnuDeckControlTo", TextId(1108)},
    {"mnuDeckShowCard", TextId(1127)},
    {"mnuDeckShow", TextId(1119)},
    separatorEntry("mnuDeckSep3"),
    {"mnuDeckfrmGrave", TextId(1121)},
    {"mnuDeckFrmLib", TextId(1121)},
    {"mnuDeckFrmHand", TextId(1121)},
    {"mnuDeckFrmRem", TextId(1121)},
    {"mnuDeckfrmTemp", TextId(1121)},
    {"mnuDeckfrmSide", TextId(1121)},
    {"mnuDeckReturn", TextId(1126)},
    separatorEntry("mnuDeckSep4"),
    {"mnuDeckVanish", TextId(1122)},
}};
// The rows must stand in ZoneItem order, since entries are looked up by ZoneItem. Too few rows
// would still compile and leave empty ones at the end, hence a check at compile time.
static_assert(everyEntryNamed(kItems));
constexpr MenuTable<ZoneItem> kTable(kItems);

// Index f means the same zone here, in kZoneMenuWords and in sourceCounts, sourceNames, moveFrom
// and returnTo, so a new order has to be made in all of them.
constexpr std::array<ZoneItem, 6> kMoveFromItems = {ZoneItem::FrmGrave, ZoneItem::FrmLib,  ZoneItem::FrmHand,
                                                    ZoneItem::FrmRem,   ZoneItem::FrmTemp, ZoneItem::FrmSide};
// Shuffle stays first: buildPlayerZone gives it a rule of its own and loops over the others from
// index 1.
constexpr std::array<ZoneItem, 5> kShuffles = {ZoneItem::Shuffle, ZoneItem::Randomize, ZoneItem::SeperateLands,
                                               ZoneItem::SplitShuffle, ZoneItem::CutDeck};

// -1 stands for everyone. The builders run only with a local seat of 0 or more, so -1 can't be
// mistaken for the local seat, and -2 (hidden) matches neither case.
bool isLocalOrEveryone(qint16 value, qint16 local)
{
    return value == local || value == -1;
}

// The arguments of an entry's caption: the zone's name, a move-from source's name, or none.
QStringList captionArgs(ZoneItem item, const QString& zoneName, const std::array<QString, 6>& sourceNames)
{
    // The six source entries share one text id, so this argument is all that tells their captions
    // apart.
    for (size_t f = 0; f < kMoveFromItems.size(); ++f) {
        if (item == kMoveFromItems[f])
            return {sourceNames[f]};
    }
    switch (item) {
    case ZoneItem::Visible:
    case ZoneItem::Hidden:
    case ZoneItem::RevealTo:
    case ZoneItem::ControlTo:
    case ZoneItem::Return:
    case ZoneItem::Vanish:
        return {zoneName};
    default:
        return {};
    }
}

// The fixed captions and the ones that name the zone.
void caption(ZoneMenuState& st, const session::apply::TableTexts& texts, const QString& zoneName,
             const std::array<QString, 6>& sourceNames)
{
    st.item(ZoneItem::DealerDeckDraw).caption = QStringLiteral("Draw");
    // Entries without a text id are passed over, which is why the dealer deck's draw entry gets
    // its caption separately.
    for (int i = 0; i < kZoneItemCount; ++i) {
        const auto item = ZoneItem(i);
        if (const auto id = kTable.text(item))
            st.item(item).caption = texts.text(*id, captionArgs(item, zoneName, sourceNames));
    }
    for (size_t f = 0; f < 6; ++f) {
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
    // Submenu and entries are judged separately: a dealer deck's source with 1 card has its
    // submenu disabled by the minimum of 2, although its entry "1" is enabled.
    for (size_t f = 0; f < 6; ++f) {
        const qint32 c = s.sourceCounts[f];
        MenuEntry& sub = st.item(kMoveFromItems[f]);
        sub.visible = true;
        // A player's zone can't be its own source. A dealer deck skips the comparison because its
        // zoneWord is a display name, which could happen to equal a zone word.
        sub.enabled = (s.dealer || s.zoneWord != QLatin1String(kZoneMenuWords[f])) && c >= minimum;
        for (int k = 0; k < kMoveFromEntries; ++k) {
            MenuEntry& e = st.moveFrom[f][size_t(k)];
            // With 3 cards in the source, k = 0 to 2 are enabled and k = 3 to 9 are not; "x" needs
            // at least 11. The last entry's enabled flag isn't written here.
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
    // The old everyone entry sits last and must not become a seat. Going from 2 seats (3 entries)
    // to 4, indices 0 and 1 are kept, 2 and 3 start hidden, and old index 2 is appended at the
    // end. For an empty list the bound is -1, so each seat starts fresh.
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
        // The position in the list is the seat number, so a seat without a player is hidden rather
        // than removed.
        if (!seat.exists) {
            vis.visible = rev.visible = ctl.visible = false;
            continue;
        }
        const QString name = seat.controlled ? texts.text(TextId(1086)) : seat.name;
        vis.caption = rev.caption = ctl.caption = name;
        // A seat that exists but isn't present keeps the visibility of the previous build and
        // doesn't count towards the result, though its caption and check marks are still
        // refreshed.
        if (seat.present) {
            rev.visible = ctl.visible = true;
            // Without feature 15 the zone can be made visible just to the local seat, and then
            // only for a dealer deck, the sideboard or the temporary stack.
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
    // -1 in the zone's field checks the everyone entry. For -2 neither a seat nor this entry is
    // checked; the Hidden entry shows that state.
    st.visibleTo.last().checked = s.zone.visible == -1;
    st.revealTo.last().checked = s.zone.revealTo == -1;
    st.controlTo.last().checked = s.zone.controlTo == -1;
    return present;
}

// Controlled seats get the full menu, other seats just the looking entries. Either way the menu is
// shown and the register names the seat and zone.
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
    // This branch sets the visibility of each entry that the other branch hides, so a controlled
    // zone opened after a foreign one gets its menu back. An entry added to the menu needs a line
    // here for the same reason.
    if (s.controlled) {
        const int present = fillSeats(st, s, texts);
        set(ZoneItem::Mull, hand, n > 0);
        set(ZoneItem::DiscardRandom, hand, n > 0);
        set(ZoneItem::Draw, !hand, n > 0);
        set(ZoneItem::DrawN, !hand, n > 1);
        set(ZoneItem::DrawBottom, !hand, n > 1 && s.feature12);
        set(ZoneItem::Shuffle, library || hand || f15, n > 1);
        // Unlike Shuffle itself, the single kinds aren't offered for a hand unless feature 15 is
        // on.
        for (size_t k = 1; k < kShuffles.size(); ++k)
            set(kShuffles[k], library || f15, n > 1);
        st.item(ZoneItem::MoveLast).visible = s.lastPlayed;
        set(ZoneItem::RevealTo, library || hand || s.zoneWord == u"TEMPSTACK" || f15, present > 1);
        set(ZoneItem::ControlTo, hand || s.feature14, present > 1);
        st.item(ZoneItem::Sep2).visible = library || hand || f15;
        for (ZoneItem sep : {ZoneItem::Sep1, ZoneItem::Sep3, ZoneItem::Sep4})
            st.item(sep).visible = true;
        // Needs a card in the zone and a zone visible to the local seat or to everyone; a hidden
        // zone (-2) therefore disables it even for its controller.
        st.item(ZoneItem::ShowCard).enabled = n > 0 && isLocalOrEveryone(s.zone.visible, s.localSeat);
        st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen;
        st.item(ZoneItem::Visible).visible = !hand;
        st.item(ZoneItem::Hidden).visible = true;
        st.item(ZoneItem::Hidden).checked = s.zone.visible == -2;
        enableMoveFrom(st, s, 1);
        set(ZoneItem::Return, true, n > 0);
        // Index 1 is LIBRARY. Without feature 15 the one open way is from the graveyard to the
        // library; a zone is never its own target.
        for (size_t t = 0; t < 6; ++t) {
            const bool own = s.zoneWord == QLatin1String(kZoneMenuWords[t]);
            st.returnTo[t].enabled = !own && (f15 || (t == 1 && s.zoneWord == u"GRAVEYARD"));
        }
        set(ZoneItem::Vanish, true, n > 0 && s.seat == s.localSeat);
    } else {
        // Looking is all that remains at a seat the user doesn't control.
        for (int i = 0; i < kZoneItemCount; ++i) {
            const auto item = ZoneItem(i);
            if (item != ZoneItem::ShowCard && item != ZoneItem::Show && item != ZoneItem::LastTop
                && item != ZoneItem::LastBottom)
                st.items[size_t(i)].visible = false;
        }
        st.item(ZoneItem::ShowCard).enabled = n > 0 && isLocalOrEveryone(s.zone.visible, s.localSeat);
        // Looking through a foreign zone takes reveal rights, or control rights together with
        // feature 14. An open viewer disables the entry in any case.
        st.item(ZoneItem::Show).enabled = n > 0 && !s.viewerOpen
            && (isLocalOrEveryone(s.zone.revealTo, s.localSeat)
                || (isLocalOrEveryone(s.zone.controlTo, s.localSeat) && s.feature14));
    }
    st.reg = {QString::number(s.seat), s.zoneWord};
    st.shown = true;
    // Draw is visible here just for a controlled zone other than the hand, so a controlled library
    // defaults to Draw, while a foreign library falls through to Show.
    if (st.item(ZoneItem::Draw).visible)
        st.defaultItem = library ? ZoneItem::Draw : ZoneItem::Show;
    else
        st.defaultItem = hand ? ZoneItem::ShowCard : ZoneItem::Show;
}

// Rights over a dealer deck come from the deck's own fields, not from control of a seat: controlTo
// gives the full menu, revealTo or drawTo a reduced one, and none of them no menu.
void buildDealerDeck(ZoneMenuState& st, const ZoneMenuSnapshot& s, const session::apply::TableTexts& texts)
{
    const qint32 n = s.zone.count;
    const qint16 L = s.localSeat;
    // The previous build may have been a player's zone, whose default entry must not carry over.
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
        // This has to follow fillSeats, which makes the everyone entry visible each time. With 2
        // seats present it is hidden again, with 3 it stays.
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
        // Only the deck whose index equals the local seat can vanish.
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
    // Without a menu the register keeps its previous target.
    if (st.shown)
        st.reg = {dealerTag(s.deck), s.zoneWord};
}

} // namespace

const MenuTable<ZoneItem>& zoneMenuTable()
{
    return kTable;
}

QString dealerTag(int deck)
{
    return QStringLiteral("DEALER:") + QString::number(deck);
}

std::optional<int> dealerDeckOfTag(const QString& tag)
{
    // "DEALER:3" gives 3 and a seat's tag such as "2" gives none. A dealer tag without a readable
    // number, such as "DEALER:", gives -1, so callers can still tell it from a seat.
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
    // No zone has been clicked yet, so captions that name the zone get an empty name until the
    // first build. The per-seat lists stay empty until fillSeats runs.
    caption(st, texts, QString(), names);
    return st;
}

ZoneMenuState buildZoneMenu(const ZoneMenuSnapshot& s, const ZoneMenuState& previous,
                            const session::apply::TableTexts& texts)
{
    ZoneMenuState st = previous;
    // Cleared first, so that each path that doesn't set it again ends without a menu.
    st.shown = false;
    caption(st, texts, s.zoneName, s.sourceNames);
    if (!s.dealer)
        st.item(ZoneItem::DealerDeckDraw).visible = false;
    // Without a local seat there are no rights to judge, so the captions are refreshed but no menu
    // is shown.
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
        // From here on zoneWord holds the deck's name instead of "DEALER", so later code must test
        // the dealer flag. A deck that isn't found gives an empty name.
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
    // Without a zone the facts keep their defaults; the count of 0 disables the entries that need
    // cards.
    if (zone)
        s.zone = {zone->GetCount(), zone->Visible, zone->RevealTo, zone->ControlTo, zone->DrawTo};
    for (size_t f = 0; f < 6; ++f) {
        const QString word = QLatin1String(kZoneMenuWords[f]);
        s.sourceNames[f] = core.texts.localizeZoneName(word);
        // The kind is used without a test, so each word in kZoneMenuWords must be one that
        // exactKindOfWord knows.
        const auto source = core.zone(sourceSeat, *session::apply::TableCore::exactKindOfWord(word));
        s.sourceCounts[f] = source ? source->GetCount() : 0;
    }
    // Empty seats are appended too, because fillSeats takes the list index as the seat number.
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
