/*
 * Works out what a click, double click or pointer on a seat's piles and hand list leads to, and
 * leaves carrying it out to the caller. The functions read a const TableCore and return a message
 * text, a menu register or a card id, with empty results meaning that nothing happens. Card
 * positions in a zone count from 1, and position 1 is the top card.
 */
#include "table/core/PileRules.h"

#include "table/core/ZoneMenuModel.h"

#include "session/apply/TableCore.h"
#include "session/links/Dealer.h"
#include "session/model/TableState.h"
#include "session/model/Zone.h"
#include "session/proto/MessageBuilder.h"

namespace tavik::table::core {

using session::proto::MessageBuilder;
using session::view::ZoneKind;

namespace {

QString wordOf(ZoneKind kind)
{
    switch (kind) {
    case ZoneKind::Graveyard: return QStringLiteral("GRAVEYARD");
    case ZoneKind::Library: return QStringLiteral("LIBRARY");
    case ZoneKind::Hand: return QStringLiteral("HAND");
    case ZoneKind::Removed: return QStringLiteral("REMOVED");
    case ZoneKind::TempStack: return QStringLiteral("TEMPSTACK");
    case ZoneKind::Sideboard: return QStringLiteral("SIDEBOARD");
    }
    return {};
}

// A null zone gives no card, so callers can pass on a lookup that found nothing.
std::optional<qint32> topCard(const std::shared_ptr<const session::model::Zone>& zone)
{
    return zone ? zone->GetCard(1) : std::nullopt;
}

} // namespace

PileDoubleClick pileDoubleClick(const session::apply::TableCore& core, qint16 seat, ZoneKind kind)
{
    PileDoubleClick out;
    switch (kind) {
    case ZoneKind::Library: {
        const auto library = core.zone(seat, kind);
        // An empty library produces no message. SP carries the local seat, P and S the seat of the
        // pile; they differ when the user controls another seat.
        if (core.HasControl(seat) && library && library->GetCount() > 0)
            out.message = MessageBuilder(u"M").number(u"SP", core.table.LocalSeat).word(u"F", u"LIBRARY")
                              .word(u"T", u"HAND").number(u"P", seat).number(u"S", seat).toString();
        break;
    }
    case ZoneKind::Graveyard:
        out.reg = MenuRegister{QString::number(seat), wordOf(kind)};
        // The register is set even without control of the seat; only the Show step depends on it.
        out.show = core.HasControl(seat);
        break;
    case ZoneKind::Removed:
    case ZoneKind::TempStack:
    case ZoneKind::Sideboard:
        out.reg = MenuRegister{QString::number(seat), wordOf(kind)};
        out.show = true;
        break;
    case ZoneKind::Hand:
        break;
    }
    return out;
}

std::optional<qint32> handCardShown(const session::apply::TableCore& core, qint16 seat, int row)
{
    const qint16 L = core.table.LocalSeat;
    if (L < 0 || !core.table.Player(L) || row < 0 || core.drawingCards)
        return std::nullopt;
    const auto hand = core.zone(seat, ZoneKind::Hand);
    if (!hand || !(core.HasControl(seat) || hand->IsVisible(L) || hand->IsRevealed(L)))
        return std::nullopt;
    // List rows count from 0 and cards from 1, so row 0 asks for card 1.
    return hand->GetCard(row + 1);
}

std::optional<qint32> pileTopCardShown(const session::apply::TableCore& core, qint16 seat, ZoneKind kind)
{
    // An empty seat has no zones: nothing shows over its piles (the removed cards' among them).
    const auto zone = core.zone(seat, kind);
    if (!zone || !zone->IsVisible(core.table.LocalSeat))
        return std::nullopt;
    return topCard(zone);
}

ShowCardEntry showCardEntry(const session::apply::TableCore& core, const MenuRegister& reg)
{
    // The tag is tried as a dealer deck first; failing that, it is read as a seat number below.
    if (const auto deck = dealerDeckOfTag(reg.tag); deck && *deck >= 0)
        return {std::nullopt, topCard(core.dealer.DealerDeck(*deck))};
    bool ok = false;
    const qint16 seat = qint16(reg.tag.toInt(&ok));
    const auto kind = session::apply::TableCore::kindOfWord(reg.caption);
    // A tag that is no number, or a caption that is no zone word, gives an entry with both fields
    // empty.
    if (!ok || !kind)
        return {};
    if (*kind == ZoneKind::Hand)
        return {seat, std::nullopt};
    return {std::nullopt, topCard(core.zone(seat, *kind))};
}

} // namespace tavik::table::core
