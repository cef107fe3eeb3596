#pragma once

#include "foundation/AppContext.h"
#include "foundation/DeckSelection.h"
#include "foundation/TableServices.h"
#include "foundation/TextId.h"
#include "foundation/grids/GridOps.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace tavik::deckeditor::tools {

// What the deck editor's tools use of the program: its context, the card database connection,
// the table (reached late: the table window may start after them), the feature flags, numbered
// table texts, the shared grid state and the deck chosen for a seat.
struct CardToolsHost {
    foundation::AppContext& context;
    std::function<QSqlDatabase()> database;
    std::function<foundation::TableServices&()> table;
    std::function<bool(int feature)> featureEnabled;
    // SendText as a local action with no seat: "=H;T=·id:<CLI>:args" or the rendered text.
    std::function<void(foundation::TextId, const QStringList& args)> sendText;
    foundation::grids::GridState& grids;
    foundation::DeckSelection& selection;
};

// Feature 4: every client shows numbered table texts in its own language.
inline constexpr int kNumberedTextsFeature = 4;

// Tells the table what the local user does: the numbered text with the escaped local name when
// every client knows numbered texts, else "=H;T=*", the escaped name and the English tail.
void Announce(CardToolsHost& host, foundation::TextId id, const QString& englishTail);

// The viewing-decks announcement of the table's openers: texts 9113 (male) or 9114, else
// " is viewing his/her decks...".
void AnnounceViewingDecks(CardToolsHost& host);

} // namespace tavik::deckeditor::tools
