#pragma once

#include "session/apply/handlers/HandlerState.h"
#include "session/model/TableState.h"
#include "session/proto/Origin.h"
#include "session/proto/ZoneWords.h"
#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"

#include "foundation/TextId.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tavik::foundation {
class CardInfoCache;
class FeatureFlags;
} // namespace tavik::foundation

namespace tavik::session::links {
class Dealer;
}
namespace tavik::session::dispatch {
class Dispatcher;
}
namespace tavik::session::testing {
struct ExecuteStandIn;
}

namespace tavik::session::apply {

class TableTexts;

// The dispatcher's entry as the core's appliers reach it (appliers that generate messages). It
// is bound in one place, by the dispatcher's construction, and nobody else sets it; a test that
// stands in for the dispatcher binds it through testing::ExecuteStandIn. Unbound it refuses
// every message.
class CoreExecute {
public:
    bool operator()(const QString& text, proto::Origin origin) const { return entry_ && entry_(text, origin); }
    explicit operator bool() const { return bool(entry_); }

private:
    friend class dispatch::Dispatcher;
    friend struct testing::ExecuteStandIn;
    using Entry = std::function<bool(const QString&, proto::Origin)>;
    void bind(Entry entry) { entry_ = std::move(entry); }

    Entry entry_;
};

// Card state bits.
inline constexpr qint16 kStateAttacking = 1;
inline constexpr qint16 kStateBlocking = 2;
inline constexpr qint16 kStateEffect = 4;
inline constexpr qint16 kStateAim = 8;
inline constexpr qint16 kStateFaceDown = 16;
inline constexpr qint16 kStateDoesNotUntap = 64;

// Table settings the core reads (the table window keeps them in force).
struct CoreSettings {
    bool ShowFDCardNames = true;
    bool AvatarsEnabled = true;
    bool ShowPlayerDeckCount = true;
    bool ShowPlayerLibraryCount = true;
    bool ShowPlayerHandCount = false;
    bool ShowPlayerGraveCount = false;
};

// One item of a seat's hand list: the card and whether its face is shown to the local user.
struct HandItem {
    qint32 cardNumber = 0;
    bool faceShown = false;
    bool operator==(const HandItem&) const = default;
};

// The zone and play-area operations every table command goes through: they change the model,
// keep the hand lists beside the hands and tell the observer. Positions are virtual units.
// Everything here runs identically on every machine for the same message; only the hand lists'
// faces depend on who the local user is.
class TableCore {
public:
    TableCore(model::TableState& table, view::TableObserver& observer, const view::TableMetrics& metrics,
              links::Dealer& dealer, TableTexts& texts, const foundation::FeatureFlags& features,
              foundation::CardInfoCache* records = nullptr);

    model::TableState& table;
    view::TableObserver& observer;
    const view::TableMetrics& metrics;
    links::Dealer& dealer;
    TableTexts& texts;
    const foundation::FeatureFlags& features;
    foundation::CardInfoCache* records;
    CoreSettings settings;
    // State and hooks of the table command handlers.
    HandlerState handlers;

    // Read by the hand display: more cards of the same message follow into the local hand.
    bool drawingCards = false;

    // Hands a message to the dispatcher; returns the dispatcher's answer.
    CoreExecute execute;

    // Table log --------------------------------------------------------------------------------
    // Set while a joining client applies the host's table state: restoring it is no news, and
    // the table log takes no line meanwhile.
    bool logMuted = false;
    void log(foundation::TextId id, const QStringList& args, bool playSound, proto::Origin origin = std::nullopt);
    void logText(const QString& text, bool playSound, proto::Origin origin = std::nullopt);

    // Seats and zones --------------------------------------------------------------------------
    // The local user may act on the seat's zones: the seat is LocalSeat or, unless restricted,
    // its Controller is LocalSeat. The dealer and empty seats never.
    bool HasControl(qint64 seat, bool restricted = false) const;
    std::shared_ptr<model::Zone> zone(qint64 seat, view::ZoneKind kind) const;
    // The zone kind of a protocol zone word (aliases included, exact case); none for others.
    static std::optional<view::ZoneKind> kindOfWord(QStringView word);
    // The zone kind of the six exact zone words HAND, LIBRARY, GRAVEYARD, REMOVED, TEMPSTACK and
    // SIDEBOARD (no aliases); none for others.
    static std::optional<view::ZoneKind> exactKindOfWord(QStringView word);
    // The seat zone of a word the parser resolved; none for PLAY, VOID and others.
    static std::optional<view::ZoneKind> kindOf(proto::ZoneName zone);
    const QList<HandItem>& handList(qint64 seat) const;

    void DeckPush(qint64 seat, view::ZoneKind kind, std::shared_ptr<model::Card> card, bool bottom, qint32 targetIndex);
    std::shared_ptr<model::Card> DeckPop(qint64 seat, view::ZoneKind kind, qint32 position);
    void HandPush(qint64 seat, std::shared_ptr<model::Card> card, bool bottom, qint32 targetIndex);
    std::shared_ptr<model::Card> HandPop(qint64 seat, qint32 position);
    void DeckSetContents(qint64 seat, view::ZoneKind kind, const QString& contents);
    void HandSetContents(qint64 seat, const QString& contents);

    // Count lines of the table log for seat P after a move (words compared exactly).
    void ShowDeckCount(qint64 seat, const QStringList& words);

    // Seat-area width ----------------------------------------------------------------------------
    QString ZoneCommandForWidth(qint32 width) const;
    void HideRemovedZone(qint64 seat);
    void ShowZoneUpTo(qint64 seat, view::ZoneKind lastPile);
    // Keeps a rectangle inside the play area: top, left, bottom, right in this order.
    void KeepInPlayArea(qint32& left, qint32& top, qint32 width, qint32 height) const;

    // Play area --------------------------------------------------------------------------------
    // Centre to top-left and back, through the same half of the card size.
    qint32 leftFromCentre(qint32 x) const { return x - view::halfOf(metrics.cardWidth()); }
    qint32 topFromCentre(qint32 y) const { return y - view::halfOf(metrics.cardHeight()); }
    qint32 centreX(qint32 left) const { return left + view::halfOf(metrics.cardWidth()); }
    qint32 centreY(qint32 top) const { return top + view::halfOf(metrics.cardHeight()); }

    void PlayPush(const std::shared_ptr<model::Card>& card, qint32 x, qint32 y, qint16 state,
                  std::optional<qint16> controller = std::nullopt);
    std::shared_ptr<model::Card> PlayPop(qint32 cardNumber);
    // The O applier: card n to the top-left point; linked cards follow by their own O messages.
    void ExecuteMoveCard(qint32 cardNumber, qint32 linkOrigin, qint32 left, qint32 top);
    // Links card n to card `to` (0: no link) on this machine only; no message goes out. From
    // then on moving `to` on the table moves n by the same offset. False without card n.
    bool LinkCard(qint32 cardNumber, qint32 to);

    // Seat clear and reset ----------------------------------------------------------------------
    void PlayClear(qint64 seat);
    void ExecutePlayReset(qint64 seat);

    // The local user's own marks, which no message carries: the selection of a card in play, the
    // last card put into play under the local user's control (0: none), and the turn count a
    // seat reset from the player menu starts again.
    // SetSelected: false when there is no such card or it was selected so already.
    bool SetSelected(qint32 cardNumber, bool selected);
    void SetLastPlayedCard(qint32 cardNumber) { table.LastPlayedCard = cardNumber; }
    void ResetTurnNumber() { table.SetTurnNumber(0); }
    // The dealer starts anew (the table window's load).
    void ResetDealer();

    // The title a log line shows: text 1163 for a face-down card, else the record's title.
    QString GetCardTitle(const model::Card& card) const;
    QString castingCost(const model::Card& card) const;

    // Forgets the hand list of a seat whose record went (seat unloading).
    void forgetHandList(qint64 seat) { hands_.remove(static_cast<qint16>(seat)); }

private:
    void zoneEvent(qint64 seat, view::ZoneKind kind, view::ZoneChange change, qint32 position);
    HandItem handItem(qint64 seat, const model::Card& card, bool byControl) const;

    QMap<qint16, QList<HandItem>> hands_;
    QSet<qint32>* moveChain_ = nullptr; // cards moved by the O chain being applied
};

} // namespace tavik::session::apply
