/*
 * Runs a list view of one zone's cards, either a seat's zone or a dealer deck, and turns button
 * presses, keys and drops into command strings. showEntry picks the zone, DeckShow checks the
 * viewing rights and asks how many cards to see, and answerCount opens the view and announces it.
 * Cards are not moved here: a move goes out through m_p.execute, then DeckUpdate rebuilds the rows
 * from the zone. All steps share m_s, where DeckCount is -1 for a whole zone and otherwise the
 * number of top cards still in view. close announces the end, may shuffle, and clears the viewed
 * zone last because the announcement reads it.
 */
#include "table/core/ViewerModel.h"

#include "table/core/TableUnits.h"
#include "table/core/ZoneActions.h"
#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/apply/TableTexts.h"
#include "session/links/Dealer.h"
#include "session/model/SeatPossessives.h"
#include "session/model/TableState.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

namespace tavik::table::core {

using foundation::EscapeField;
using foundation::TextId;
using session::view::ZoneKind;

namespace {

// Feature number that switches the open and close announcements from ready-made English sentences
// to numbered texts with arguments.
constexpr int kNumberedTexts = 4;
// The m_s.moveTo value that sends a card to the bottom; values 1 to 4 are sent as a TI position
// instead.
constexpr int kMoveToBottom = 5;

// One button's fixed data. An empty target marks a button that does not move cards to a zone of
// its own, and DeckShow's visibility loop skips it.
struct ButtonInfo {
    const char* name;
    TextId caption;
    char key;
    std::optional<ZoneKind> target; // the move buttons' target zone
};
// Indexed directly by ViewerButton, so the rows must stay in the order of that enum. A row out of
// place would give a button another one's key, caption and target.
constexpr std::array<ButtonInfo, kViewerButtons> kButtons = {{
    {"cmdDraw", TextId(2084), 'D', ZoneKind::Hand},
    {"cmdToGraveyard", TextId(2082), 'G', ZoneKind::Graveyard},
    {"cmdToLibrary", TextId(2083), 'L', ZoneKind::Library},
    {"cmdToBottom", TextId(2081), 'B', std::nullopt},
    {"cmdToRemoved", TextId(2079), 'R', ZoneKind::Removed},
    {"cmdToTempStack", TextId(2080), 'T', ZoneKind::TempStack},
    {"cmdToSideboard", TextId(2078), 'S', ZoneKind::Sideboard},
    {"cmdShowInfo", TextId(2077), 'A', std::nullopt},
    {"cmdCancelButton", TextId(2076), 'C', std::nullopt},
}};

// The zone word a move message carries as its target. The return after the switch covers kinds
// that have no move button.
const char* wordOf(ZoneKind k)
{
    switch (k) {
    case ZoneKind::Hand:
        return "HAND";
    case ZoneKind::Graveyard:
        return "GRAVEYARD";
    case ZoneKind::Library:
        return "LIBRARY";
    case ZoneKind::Removed:
        return "REMOVED";
    case ZoneKind::TempStack:
        return "TEMPSTACK";
    case ZoneKind::Sideboard:
        return "SIDEBOARD";
    }
    return "LIBRARY";
}

// The move button a zone's own kind has, by its display name.
std::optional<ViewerButton> ownKindButton(const QString& displayName)
{
    // Compared in upper case, so the case of the name does not matter; long and short spellings
    // lead to the same button.
    const QString n = displayName.toUpper();
    if (n == u"LIBRARY")
        return ViewerButton::ToLibrary;
    if (n == u"GRAVE" || n == u"GRAVEYARD")
        return ViewerButton::ToGraveyard;
    if (n == u"SIDEBOARD" || n == u"SB")
        return ViewerButton::ToSideboard;
    if (n == u"TEMPSTACK" || n == u"TEMP STACK" || n == u"TEMP")
        return ViewerButton::ToTempStack;
    if (n == u"HAND")
        return ViewerButton::Draw;
    if (n == u"REMOVED" || n == u"REM.")
        return ViewerButton::ToRemoved;
    return std::nullopt;
}

// A control or reveal value of -1 stands for everyone. With local seat 2, the values -1 and 2 pass
// and 3 does not.
bool localOrEveryone(qint16 value, qint16 local)
{
    return value == -1 || value == local;
}

// Drops modifiers such as the keypad flag, which Qt also sets. Without this, comparing with
// exactly Ctrl or with no modifier would fail for keypad keys.
Qt::KeyboardModifiers keyMods(Qt::KeyboardModifiers mods)
{
    return mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QString viewerButtonName(ViewerButton b)
{
    return QLatin1String(kButtons[size_t(b)].name);
}

int viewerButtonCaption(ViewerButton b)
{
    return kButtons[size_t(b)].caption.value;
}

// The capital letters in the table have the same values as Qt's key codes for those letters, so
// the result can be compared with a key event's code directly.
int viewerButtonKey(ViewerButton b)
{
    return kButtons[size_t(b)].key;
}

// Refuses the codes 0 to 30 except 8, backspace. Tab (9) and carriage return (13) are kept out of
// the text while editing still works.
bool findBoxAccepts(QChar c)
{
    return c.unicode() > 30 || c.unicode() == 8;
}

ViewerModel::ViewerModel(ViewerParts parts) : m_p(std::move(parts))
{
    resetButtons();
}

// The starting point for each opening: own captions, move buttons hidden and dragging off.
// DeckShow then switches on what the rights allow, so nothing carries over from the zone viewed
// before.
void ViewerModel::resetButtons()
{
    for (int i = 0; i < kViewerButtons; ++i) {
        const auto b = ViewerButton(i);
        m_s.captions[size_t(i)] = viewerButtonCaption(b);
        m_s.visible[size_t(i)] = b == ViewerButton::Cancel || b == ViewerButton::ToBottom || b == ViewerButton::ShowInfo;
    }
    m_s.dragOn = false;
}

// Looked up afresh on each call rather than kept, so the result follows the table. It is null when
// nothing is viewed or the zone is not found, and callers have to check.
std::shared_ptr<const session::model::Zone> ViewerModel::zone() const
{
    if (!m_s.deck)
        return nullptr;
    if (m_s.deck->dealerDeck)
        return m_p.core.dealer.DealerDeck(*m_s.deck->dealerDeck);
    return m_p.core.zone(m_s.deck->seat, m_s.deck->kind);
}

// What names the viewed zone in a message's F and T fields: a dealer deck's number, or the word
// for a seat zone's name.
QString ViewerModel::zoneWord() const
{
    if (!m_s.deck)
        return QString();
    if (m_s.deck->dealerDeck)
        return QString::number(*m_s.deck->dealerDeck);
    const auto z = zone();
    return z ? viewerZoneWord(z->GetName()) : QString();
}

QString ViewerModel::zoneName() const
{
    const auto z = zone();
    return z ? z->GetName() : QString();
}

bool ViewerModel::controls(qint16 seat) const
{
    return m_p.core.HasControl(seat);
}

// Opening --------------------------------------------------------------------------------------------

void ViewerModel::showEntry(const MenuRegister& reg)
{
    const qint16 L = m_p.core.table.LocalSeat;
    if (const auto d = dealerDeckOfTag(reg.tag)) {
        const auto deck = m_p.core.dealer.DealerDeck(*d);
        // A dealer deck opens for whoever controls it or may look into it; the viewer's seat is
        // the local one, which would otherwise let anyone open any deck.
        if (!deck || !(localOrEveryone(deck->ControlTo, L) || localOrEveryone(deck->RevealTo, L) || deck->Visible == -1))
            return;
        // Ends the current view first, so that its closing is announced while its zone and seat
        // are still in m_s.
        if (m_s.DlgOpen)
            close();
        // Set after close, which clears the tag.
        m_s.tag = reg.tag;
        // The kind is a filler here: a set dealerDeck takes precedence in the zone lookups.
        DeckShow({*d, L, ZoneKind::Library}, L);
        return;
    }
    bool ok = false;
    // For a seat's zone the tag must be a seat number and the caption an exact zone word; anything
    // else is ignored.
    const qint16 seat = static_cast<qint16>(reg.tag.toInt(&ok));
    const auto kind = session::apply::TableCore::exactKindOfWord(reg.caption);
    if (!ok || !kind)
        return;
    if (m_s.DlgOpen)
        close();
    m_s.tag.clear();
    DeckShow({std::nullopt, seat, *kind}, seat);
}

// Prepares an opening without performing it: m_s.deck stays as it was until the question is
// answered, and the zone and seat travel in the callback.
void ViewerModel::DeckShow(const ViewerZone& zone, qint16 seat)
{
    const auto z = zone.dealerDeck ? m_p.core.dealer.DealerDeck(*zone.dealerDeck) : m_p.core.zone(zone.seat, zone.kind);
    if (!z)
        return;
    const qint16 L = m_p.core.table.LocalSeat;
    // Any one of four grounds is enough: revealed to the local seat or everyone, controlled by
    // them, the local seat's own zone, or marked visible with -1. A refusal leaves the buttons
    // untouched.
    if (!(localOrEveryone(z->RevealTo, L) || localOrEveryone(z->ControlTo, L) || seat == L || z->Visible == -1))
        return;
    resetButtons();
    // The button that would move a card into the zone being viewed gets text 1100 in place of its
    // usual caption.
    if (const auto own = ownKindButton(z->GetName()))
        m_s.captions[size_t(*own)] = TextId(1100).value;
    // Control of the seat shows all the move buttons. Without it, each button depends on its
    // target zone: open to everyone, or controlled by a seat that the local player controls.
    const bool seatControlled = controls(seat);
    for (int i = 0; i < kViewerButtons; ++i) {
        const auto& info = kButtons[size_t(i)];
        if (!info.target)
            continue;
        const auto target = m_p.core.zone(seat, *info.target);
        m_s.visible[size_t(i)] = seatControlled || (target && (target->ControlTo == -1 || controls(target->ControlTo)));
    }
    m_s.captions[size_t(ViewerButton::ToBottom)] = TextId(2081).value;
    // The bottom button puts the card back into the viewed zone, so that zone's control counts,
    // not a target's.
    m_s.visible[size_t(ViewerButton::ToBottom)] = seatControlled || z->ControlTo == -1 || controls(z->ControlTo);
    m_s.dragOn = true;
    // A dealer deck someone else controls is only looked at.
    if (zone.dealerDeck && !localOrEveryone(z->ControlTo, L)) {
        for (int i = 0; i < kViewerButtons; ++i)
            if (kButtons[size_t(i)].target || ViewerButton(i) == ViewerButton::ToBottom)
                m_s.visible[size_t(i)] = false;
        m_s.dragOn = false;
    }
    // An empty zone is never opened, and no question is asked.
    const qint32 count = z->GetCount();
    if (count == 0)
        return;
    const QString prompt =
        m_p.core.texts.text(TextId(10018), {m_p.core.texts.localizeZoneName(z->GetName()).toLower(), QString::number(count)});
    // Suggests the full count. An answer out of range runs DeckShow again, which rechecks the
    // rights and takes a new count. With 40 cards, 41 and -1 ask again, while 0 or a cancelled
    // question reaches answerCount as 0 and opens nothing. The callback holds this, so the model
    // must outlive the open question.
    m_p.prompts.askText(QString(), prompt, QString::number(count), [this, zone, seat, count](std::optional<QString> a) {
        const double value = a ? typedValue(*a) : 0.0;
        if (value > count || value < 0) {
            DeckShow(zone, seat);
            return;
        }
        answerCount(zone, seat, static_cast<qint32>(a ? typedCount(*a) : 0));
    });
}

// Opens the view once the number is known. The zone is looked up again because it may have changed
// or gone since the question was put.
void ViewerModel::answerCount(ViewerZone zone, qint16 seat, qint32 n)
{
    const auto z = zone.dealerDeck ? m_p.core.dealer.DealerDeck(*zone.dealerDeck) : m_p.core.zone(zone.seat, zone.kind);
    if (n <= 0 || !z || z->GetCount() == 0)
        return;
    // The zone may have shrunk while the question was open.
    const qint32 count = z->GetCount();
    n = qMin(n, count);
    m_s.deck = zone;
    // Asking for all cards is stored as -1, so the list keeps following the whole zone as it
    // grows. With 40 cards, 7 stays 7 and 40 becomes -1; if the zone has shrunk to 5, an answer of
    // 7 is cut to 5 and also becomes -1.
    m_s.DeckCount = n == count ? -1 : n;
    // Kept apart from DeckCount, which falls as cards leave, so the closing announcement can
    // repeat the number first asked for.
    m_s.answered = n;
    m_s.selected = -1;
    DeckUpdate();
    m_s.caption = m_p.core.texts.localizeZoneName(z->GetName());
    if (isPartialView())
        m_s.caption += QStringLiteral(" (top %1)").arg(n);
    // Must be set before announceOpen, which uses it to name the zone's owner.
    m_s.Index = seat;
    m_s.captions[size_t(ViewerButton::ToLibrary)] = TextId(2083).value;
    announceOpen(n, count);
    m_s.selected = m_s.rows.isEmpty() ? -1 : 0;
    m_s.findText.clear();
    // DlgOpen marks a view in progress, while shown is just the window's visibility. A move that
    // takes the last viewed card hides the window first and ends the view afterwards.
    m_s.DlgOpen = true;
    m_s.shown = true;
    if (m_p.opened)
        m_p.opened();
}

// Tells the table what is being viewed, in one of two forms. Seven cards out of 40 name the top 7;
// all 40 leave the number out.
void ViewerModel::announceOpen(qint32 answer, qint32 count)
{
    const auto& table = m_p.core.table;
    const QString name = session::model::GetLocalName(table);
    const QString possessive = session::model::NamePossessive(table, m_s.Index);
    const QString zoneLower = zoneName().toLower();
    const bool all = answer == count;
    if (m_p.core.features.FeatureEnabled(kNumberedTexts)) {
        if (all)
            m_p.core.texts.sendText(TextId(9138), table.LocalSeat,
                                    {EscapeField(name), EscapeField(possessive), EscapeField(zoneLower)});
        else
            m_p.core.texts.sendText(TextId(9139), table.LocalSeat,
                                    {EscapeField(name), QString::number(answer), EscapeField(possessive), EscapeField(zoneLower)});
        return;
    }
    // The whole sentence is escaped as one field, since semicolons separate the fields of a
    // message.
    const QString top = all ? QString() : QStringLiteral("the top %1 cards in ").arg(answer);
    m_p.execute(QStringLiteral("=H;T=")
                + EscapeField(QLatin1Char('*') + name + QStringLiteral(" viewing ") + top + possessive + QLatin1Char(' ')
                              + zoneLower));
}

// Rows -----------------------------------------------------------------------------------------------

void ViewerModel::DeckUpdate()
{
    // Rebuilds all rows from the zone. Row r must stay card r + 1 of the zone, because moves send
    // that position.
    m_s.rows.clear();
    const auto z = zone();
    if (z) {
        for (qint32 i = 1; i <= z->GetCount(); ++i) {
            // Zone positions start at 1. A missing card becomes id 0 and missing card data gives
            // blank texts; the row is still added so that later rows keep their positions.
            const qint32 id = z->GetCard(i).value_or(0);
            const auto info = m_p.core.records ? m_p.core.records->GetCardInfo(id) : nullptr;
            m_s.rows.append({id, info ? info->CastingCost : QString(), info ? info->CardTitle : QString()});
            // Stops after the viewed top cards; with -1 the loop runs through the whole zone.
            if (m_s.DeckCount > 0 && m_s.rows.size() >= m_s.DeckCount)
                break;
        }
    }
    // A shorter list pulls the selection back to its last row, or to -1 when it is empty.
    if (m_s.selected >= m_s.rows.size())
        m_s.selected = int(m_s.rows.size()) - 1;
}

void ViewerModel::DeckUpdateIfShown(qint16 seat, ZoneKind kind)
{
    // Dealer decks are excluded explicitly: they are stored with the local seat and the Library
    // kind, so a change in that seat's library would otherwise match them.
    if (m_s.DlgOpen && m_s.deck && !m_s.deck->dealerDeck && m_s.deck->seat == seat && m_s.deck->kind == kind)
        DeckUpdate();
}

void ViewerModel::dealerDeckChanged(int deck)
{
    if (m_s.DlgOpen && m_s.deck && m_s.deck->dealerDeck == deck)
        DeckUpdate();
}

void ViewerModel::select(int row)
{
    m_s.selected = row >= 0 && row < m_s.rows.size() ? row : -1;
}

// Hands out a pending scroll request once and clears it, so a later call does not scroll again.
std::optional<int> ViewerModel::takeScroll()
{
    return std::exchange(m_s.scrollTo, std::nullopt);
}

// Keeps the row position after a move, which selects the card that moved up. Of five rows, moving
// row 4 leaves four, and the selection becomes row 3.
void ViewerModel::reselect(int row)
{
    m_s.selected = m_s.rows.isEmpty() ? -1 : qMin(row, int(m_s.rows.size()) - 1);
}

// Buttons and moves ------------------------------------------------------------------------------------

void ViewerModel::rowClicked(int row)
{
    select(row);
    if (m_s.selected >= 0 && m_s.DeckCount != 0 && m_p.showBigCard)
        m_p.showBigCard(m_s.rows[m_s.selected].cardId);
}

void ViewerModel::press(ViewerButton b)
{
    // Key shortcuts come through here too, so a hidden button also blocks its key. This is where
    // the rights worked out in DeckShow take effect.
    if (!m_s.visible[size_t(b)])
        return;
    const QString index = QString::number(m_s.Index);
    switch (b) {
    case ViewerButton::Draw:
    case ViewerButton::ToLibrary:
    case ViewerButton::ToGraveyard:
    case ViewerButton::ToSideboard:
        MoveSelected(QLatin1String(wordOf(*kButtons[size_t(b)].target)));
        break;
    case ViewerButton::ToTempStack:
        // The show message for the seat goes out before the card is moved; removed cards below
        // follow the same order.
        m_p.execute(QStringLiteral("=SHOWTEMPSTACK;I=") + index);
        MoveSelected(QStringLiteral("TEMPSTACK"));
        break;
    case ViewerButton::ToRemoved:
        m_p.execute(QStringLiteral("=SHOWREMOVED;I=") + index);
        MoveSelected(QStringLiteral("REMOVED"));
        break;
    case ViewerButton::ToBottom:
        // Moves the card within the viewed zone, from its row to the bottom.
        MoveSelected(zoneWord(), true);
        break;
    case ViewerButton::ShowInfo:
        if (m_s.selected >= 0 && m_p.showInfo)
            m_p.showInfo(m_s.rows[m_s.selected].cardId);
        break;
    case ViewerButton::Cancel:
        close();
        break;
    }
}

// Sends the selected card to a zone. The new view count is settled before the message is executed,
// and the rows are read again after it.
void ViewerModel::MoveSelected(const QString& target, bool bottom)
{
    if (m_s.selected < 0 || !m_s.deck)
        return;
    const int S = m_s.selected + 1;
    const auto z = zone();
    const qint32 count = z ? z->GetCount() : 0;
    const QString viewed = zoneWord();
    // The same zone by kind: a narrow seat's "TEMP STACK" is the TEMPSTACK the button names.
    const bool sameZone = m_s.deck->dealerDeck ? target == viewed
                                               : session::apply::TableCore::kindOfWord(target) == m_s.deck->kind;
    // The chosen position applies to whatever target the card is sent to, not just to the viewed
    // zone.
    const int entry = m_s.moveTo;
    // In a partial view the count drops when the card leaves the viewed top part: to another zone,
    // to the bottom, or to a position below it. With three cards viewed, position 3 leaves (3 < 4)
    // and the count becomes 2, while position 2 stays. A whole view (-1) needs no counting.
    if (m_s.DeckCount != -1 && m_s.DeckCount < count) {
        const bool leaves = !sameZone || bottom || entry == kMoveToBottom
            || (entry >= 1 && entry <= 4 && m_s.DeckCount < entry + 1);
        if (leaves)
            --m_s.DeckCount;
    }
    // Hides the window before the move is executed; the view itself is closed at the end, once the
    // message is out.
    if (m_s.DeckCount == 0)
        m_s.shown = false;
    QString suffix;
    // The bottom takes precedence over a position, and any other entry value adds no suffix.
    if (bottom || entry == kMoveToBottom)
        suffix = QStringLiteral(";B=1");
    else if (entry >= 1 && entry <= 4)
        suffix = QStringLiteral(";TI=%1").arg(entry);
    const QString L = QString::number(m_p.core.table.LocalSeat);
    const QString index = QString::number(m_s.Index);
    if (m_s.deck->dealerDeck)
        m_p.execute(QStringLiteral("=DEALER;SP=%1;DC=M;F=%2;T=%3;P=%4;S=%4;I=%5").arg(L, viewed, target, index).arg(S) + suffix);
    else
        m_p.execute(QStringLiteral("=M;SP=%1;F=%2;T=%3;P=%4;S=%4;I=%5").arg(L, viewed, target, index).arg(S) + suffix);
    DeckUpdate();
    // S - 1 is the row the moved card had.
    reselect(S - 1);
    if (m_s.DeckCount == 0)
        close();
}

// Keys -------------------------------------------------------------------------------------------------

void ViewerModel::listKeyUp(int key, Qt::KeyboardModifiers mods)
{
    mods = keyMods(mods);
    // Ctrl with a button's letter acts as a press of that button.
    if (mods == Qt::ControlModifier) {
        for (int i = 0; i < kViewerButtons; ++i)
            if (viewerButtonKey(ViewerButton(i)) == key)
                press(ViewerButton(i));
        return;
    }
    // Plain keys and codes outside ASCII do nothing here.
    if (mods == Qt::NoModifier || key <= 0 || key > 0x7f || m_s.rows.isEmpty())
        return;
    // Shift or Alt: the next title that begins with the key's character, exactly.
    const QChar c(key);
    const int n = int(m_s.rows.size());
    // The search starts below the selection and wraps around, ending on the selected row itself.
    // With five rows and row 4 selected it tries 0, 1, 2, 3, 4, so repeating the key steps through
    // the matching titles.
    const int start = m_s.selected + 1;
    for (int i = 0; i < n; ++i) {
        const int r = (start + i) % n;
        if (m_s.rows[r].title.startsWith(c, Qt::CaseSensitive)) {
            m_s.selected = r;
            m_s.scrollTo = r;
            return;
        }
    }
}

// Handles a key released in the find box: an empty box deselects, Ctrl with a letter may press a
// button, and the search then runs again.
void ViewerModel::findKeyUp(int key, Qt::KeyboardModifiers mods)
{
    if (m_s.findText.isEmpty()) {
        m_s.selected = -1;
        return;
    }
    mods = keyMods(mods);
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return;
    if (mods == Qt::ControlModifier) {
        // Cancel is handled ahead of the others because it needs no selected row.
        if (key == 'C') {
            press(ViewerButton::Cancel);
            return;
        }
        if (m_s.selected >= 0) {
            const QString title = m_s.rows[m_s.selected].title;
            const bool begins = title.startsWith(m_s.findText, Qt::CaseInsensitive);
            for (int i = 0; i < kViewerButtons; ++i) {
                const auto b = ViewerButton(i);
                if (viewerButtonKey(b) != key)
                    continue;
                // Apart from showing information, a button acts just when the selected title still
                // begins with the typed text. With "Fo" typed, Ctrl+G can move "Forest" but not
                // "Island".
                if (b == ViewerButton::ShowInfo || begins)
                    press(b);
            }
        }
    }
    // Runs after a press as well, since the row then selected may be a different card that does
    // not match the text.
    searchFind(key, mods);
}

void ViewerModel::searchFind(int key, Qt::KeyboardModifiers mods)
{
    const int n = int(m_s.rows.size());
    // Enter looks for the next match below the selection; other keys search from the top again, so
    // the first match follows the text as it is typed.
    const int start = isEnter(key) && m_s.selected >= 0 ? m_s.selected + 1 : 0;
    // Enter on the last row keeps the selection rather than starting over.
    if (start >= n && n > 0)
        return;
    // Goes once around the list, so Enter from a middle row can also find a match above it, or the
    // same row again if it is the sole match.
    for (int i = 0; i <= n && n > 0; ++i) {
        const int r = (start + i) % n;
        if (m_s.rows[r].title.startsWith(m_s.findText, Qt::CaseInsensitive)) {
            m_s.selected = r;
            // With Ctrl held the match is selected without scrolling the list.
            if (mods == Qt::NoModifier)
                m_s.scrollTo = r;
            return;
        }
    }
    m_s.selected = -1;
}

// Drags and drops --------------------------------------------------------------------------------------

ViewerSnapshot ViewerModel::snapshot() const
{
    ViewerSnapshot v;
    v.seat = m_s.Index;
    v.zoneName = zoneName();
    v.dealerDeck = m_s.deck ? m_s.deck->dealerDeck : std::nullopt;
    v.deckCount = m_s.DeckCount;
    // Counted from 1 as in the messages; 0 means no row is selected.
    v.row = m_s.selected + 1;
    return v;
}

std::optional<DragSession> ViewerModel::dragStart(int row, Qt::KeyboardModifiers mods)
{
    if (m_s.rows.isEmpty() || !m_s.dragOn || row < 0 || row >= m_s.rows.size())
        return std::nullopt;
    // Selected before the snapshot is taken, because the snapshot reads the dragged row from the
    // selection.
    m_s.selected = row;
    DragSession s;
    s.kind = DragKind::Viewer;
    s.index = m_s.Index;
    s.mods = mods & Qt::ControlModifier ? QStringLiteral("2") : QStringLiteral("0");
    s.viewer = snapshot();
    return s;
}

// Works out the messages and view changes for a drop on the list without carrying them out;
// applyDrop does that.
DropOutcome ViewerModel::dropOnList(const DragSession& s, std::optional<int> rowUnder, QPoint pointPx,
                                    const DropTable& t) const
{
    DropOutcome o;
    const auto z = zone();
    if (!z || !m_s.deck)
        return o;
    // Dropping needs control of the viewed zone; being allowed to look into it is not enough.
    if (!(z->ControlTo == -1 || controls(z->ControlTo)))
        return o;
    // The number of rows above the drop point: 0 on the first row, and the full row count when no
    // row is under the pointer.
    const QString ti = QStringLiteral(";TI=%1").arg(rowUnder ? *rowUnder : int(m_s.rows.size()));
    const std::optional<int> dealer = m_s.deck->dealerDeck;
    const QString V = zoneWord();
    const QString sp = QString::number(t.localSeat);
    const QPoint centre = dropCentre(t, QPointF(pointPx) * kTwipsPerPixel);
    const auto xy = [](QPoint c) { return QStringLiteral("X=%1;Y=%2").arg(c.x()).arg(c.y()); };
    switch (s.kind) {
    case DragKind::DealerPanel:
    case DragKind::SeatArea:
        break;
    case DragKind::DealerImage:
        // This form carries the drag's modifier value as B and takes no list position.
        o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;P=%2;F=%3;T=%4;S=1;%5;B=%6")
                              .arg(sp, QString::number(m_s.Index), QString::number(s.index), V, xy(centre), s.mods));
        break;
    case DragKind::Pile:
        // Into a dealer deck the dealer-panel form takes the card.
        if (dealer)
            o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;F=%2;T=%3;P=%1;S=%4").arg(sp, s.zoneWord, V).arg(s.index) + ti);
        else
            o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=%3;T=%4;S=%2;%5").arg(sp).arg(s.index).arg(s.zoneWord, V, xy(centre)) + ti);
        break;
    case DragKind::Hand:
        if (dealer)
            o.messages.append(
                QStringLiteral("=DEALER;SP=%1;DC=M;F=HAND;T=%2;P=%1;S=%3;I=%4").arg(sp, V).arg(s.index).arg(s.handRow + 1) + ti);
        else
            o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=HAND;T=%3;S=%2;I=%4;%5")
                                  .arg(sp)
                                  .arg(s.index)
                                  .arg(V)
                                  .arg(s.handRow + 1)
                                  .arg(xy(centre))
                              + ti);
        break;
    case DragKind::Viewer:
        // A card dragged inside a partial view lowers the viewed count by one. When that gives 0,
        // the window is hidden before the messages and closed after them.
        if (isPartialView()) {
            o.viewerDeckCount = m_s.DeckCount - 1;
            o.hideViewer = *o.viewerDeckCount == 0;
        }
        if (dealer)
            o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;F=%2;T=%2;S=%2;I=%3;%4").arg(sp, V).arg(s.viewer.row).arg(xy(centre)) + ti);
        else
            o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=%3;T=%3;S=%2;I=%4;%5")
                                  .arg(sp, QString::number(m_s.Index), V)
                                  .arg(s.viewer.row)
                                  .arg(xy(centre))
                              + ti);
        o.unloadViewer = o.viewerDeckCount && *o.viewerDeckCount == 0;
        break;
    default: {
        // The remaining kinds count only if they are cards in play; a card no longer in the
        // table's list produces no message.
        const DropCard* dragged = isCardInPlay(s.kind) ? t.card(s.index) : nullptr;
        if (!dragged)
            break;
        const auto move = [&](const DropCard& c) {
            // Keeps each card's offset from the dragged one. With the centre at X 3000, the
            // dragged card at 1500 and another at 1800, the other is sent with X 3300. The dealer
            // form carries no coordinates.
            const QPoint at = centre + QPoint(c.left - dragged->left, c.top - dragged->top);
            if (dealer)
                o.messages.append(QStringLiteral("=DEALER;SP=%1;DC=M;F=PLAY;T=%2;P=%1;S=%3").arg(sp, V).arg(c.number) + ti);
            else
                o.messages.append(QStringLiteral("=M;SP=%1;P=%2;F=PLAY;T=%3;S=%4;L=%4;%5")
                                      .arg(sp)
                                      .arg(dragged->owner)
                                      .arg(V)
                                      .arg(c.number)
                                      .arg(xy(at))
                                  + ti);
        };
        // The other selected cards first; only those of the dragged card's owner go into that
        // owner's zone. Nothing is deselected.
        if (dragged->selected && t.cardsSelected() > 1)
            for (const DropCard& c : t.cards)
                if (c.selected && c.number != dragged->number && c.owner == dragged->owner)
                    move(c);
        move(*dragged);
        break;
    }
    }
    return o;
}

// Runs ahead of the messages so that a row refresh during their execution already uses the lowered
// count.
void ViewerModel::beforeMessages(const DropOutcome& o)
{
    if (o.viewerDeckCount)
        m_s.DeckCount = *o.viewerDeckCount;
    if (o.hideViewer)
        m_s.shown = false;
}

// Closing comes last because it clears the zone and the rows.
void ViewerModel::afterMessages(const DropOutcome& o)
{
    DeckUpdate();
    if (o.unloadViewer)
        close();
}

// The order is fixed: new count, messages in their listed order, then the refresh and a possible
// close.
void ViewerModel::applyDrop(const DropOutcome& o)
{
    beforeMessages(o);
    for (const QString& m : o.messages)
        m_p.execute(m);
    afterMessages(o);
}

// Closing ----------------------------------------------------------------------------------------------

void ViewerModel::close()
{
    m_s.captions[size_t(ViewerButton::ToLibrary)] = TextId(2083).value;
    m_s.captions[size_t(ViewerButton::ToBottom)] = TextId(2085).value;
    m_s.shown = false;
    // Without an open view there is nothing to announce or shuffle, so a repeated call just clears
    // the state again.
    if (m_s.deck && m_s.DlgOpen) {
        const auto z = zone();
        const qint32 count = z ? z->GetCount() : 0;
        // A view also counts as complete when the remaining number equals the zone's current size.
        // After viewing the top 7 of 40 and moving two to the hand, 5 against 38 is partial, and
        // the announcement still says 7.
        const bool all = m_s.DeckCount == -1 || m_s.DeckCount == count;
        const auto& table = m_p.core.table;
        const QString name = session::model::GetLocalName(table);
        const QString possessive = session::model::NamePossessive(table, m_s.Index);
        const QString zoneLower = zoneName().toLower();
        if (m_p.core.features.FeatureEnabled(kNumberedTexts)) {
            if (all)
                m_p.core.texts.sendText(TextId(9100), table.LocalSeat,
                                        {EscapeField(name), EscapeField(possessive), EscapeField(zoneLower)});
            else
                m_p.core.texts.sendText(TextId(9099), table.LocalSeat,
                                        {EscapeField(name), QString::number(m_s.answered), EscapeField(possessive),
                                         EscapeField(zoneLower)});
        } else {
            const QString top = all ? QString() : QStringLiteral("the top %1 cards in ").arg(m_s.answered);
            m_p.execute(QStringLiteral("=H;T=")
                        + EscapeField(QLatin1Char('*') + name + QStringLiteral(" stopped viewing ") + top + possessive
                                      + QLatin1Char(' ') + zoneLower));
        }
        // A fully viewed own library is shuffled: the viewer's own seat, whatever seat a zone
        // menu opened meanwhile names. A dealer deck is never a seat's library.
        if (all && !m_s.deck->dealerDeck && m_s.deck->kind == ZoneKind::Library && m_s.Index == table.LocalSeat
            && m_p.autoShuffle && m_p.autoShuffle()) {
            // Points the deck menu's register at this library before shuffling, replacing what it
            // held. An empty library is not shuffled.
            m_p.deckMenu.tag = QString::number(m_s.Index);
            m_p.deckMenu.caption = QStringLiteral("LIBRARY");
            if (count > 0)
                m_p.zoneActions.shuffle();
        }
    }
    // Cleared after the announcement and the shuffle, which read the viewed zone. Index, DeckCount
    // and answered keep their values until answerCount sets them at the next opening.
    m_s.DlgOpen = false;
    m_s.tag.clear();
    m_s.deck.reset();
    m_s.rows.clear();
    m_s.selected = -1;
}

} // namespace tavik::table::core
