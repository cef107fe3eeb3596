// Deck save figures: bench-decksave --db FILE (a database from bench-carddb, whose decks hold 75
// cards). Prints the median and maximum milliseconds of a forced save of a 75-card deck through
// the deck editor's core (one transaction) over 200 runs, and of the same 75 inserts run one by
// one without a transaction.
#include "deckeditor/db/Columns.h"
#include "deckeditor/db/DeckStatements.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "foundation/DeckSelection.h"
#include "foundation/Texts.h"
#include "foundation/db/QueryTemplates.h"
#include "foundation/db/SqlCompat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavik;
using namespace tavik::deckeditor;

namespace {

constexpr int kRuns = 200;
// Has to equal the deck size bench-carddb writes, since the deck to save is found by this total.
constexpr int kDeckSize = 75;

// Lets the core run without a window: display calls do nothing and both questions are answered
// with yes, so no run waits for a user. Errors still reach stderr.
class SilentView final : public editor::DeckEditorView {
public:
    void setCardText(const QString&) override {}
    void showCardPicture(qint32, const QString&) override {}
    void setDeckSelectionColour(quint32) override {}
    void bringToFront(const QString&) override {}
    void sendToBack(const QString&) override {}
    void setControlVisible(const QString&, bool) override {}
    void setFocusTo(const QString&) override {}
    void applyActiveLayout() override {}
    void showSearchWindow() override {}
    void refreshShownValues() override {}
    bool askOkCancel(const QString&) override { return true; }
    bool askYesNo(const QString&) override { return true; }
    void reportError(const QString& text, const QString& detail) override
    {
        std::fprintf(stderr, "bench-decksave: %s %s\n", qPrintable(text), qPrintable(detail));
    }
    void unload() override {}
};

// Takes the times by value, so sorting leaves the caller's order alone. For 200 runs the median is
// element 100, the upper of the two middle ones. The list must not be empty, which kRuns ensures.
void report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %8.3f ms   max %8.3f ms   (%zu runs)\n", what, ms[ms.size() / 2], ms.back(), ms.size());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--db")));
    // A missing flag gives -1, and a flag in last place has no file after it; both end with exit
    // code 2, while later failures return 1.
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: bench-decksave --db FILE\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(args.at(at + 1));
    if (!db.open()) {
        std::fprintf(stderr, "bench-decksave: cannot open %s\n", qPrintable(args.at(at + 1)));
        return 1;
    }
    foundation::db::RegisterSqlCompat(db);
    foundation::PlainTexts texts;
    foundation::DeckSelection selection;
    SilentView view;
    // The services are given by position, so their order must match the struct. The functions hold
    // references to db and texts, which are declared earlier and so outlive the core.
    editor::DeckEditorCore core(
        editor::DeckEditorServices{
            [&db] { return db; },
            foundation::db::QueryTemplates::Prepare(texts),
            [&texts](foundation::TextId id, const QStringList& a) { return texts.text(id, a); },
            [] { return qint64(1); },
            [](qint64) {},
            selection,
            [](int) {},
            nullptr,
            nullptr,
            {},
        },
        view);
    core.load();

    // The first deck of 75 cards.
    int row = 0;
    // Starts at row 1, which leaves 0 free to mean that no deck was found. The search stops at the
    // first match.
    for (int r = 1; r < core.decks().rows() && !row; ++r) {
        // Both counts are needed: the generated decks have 60 main cards and 15 in the sideboard.
        if (core.decks().textMatrix(r, db::col(db::DeckCol::MainCount)).toInt()
                + core.decks().textMatrix(r, db::col(db::DeckCol::SideboardCount)).toInt()
            == kDeckSize)
            row = r;
    }
    if (!row) {
        std::fprintf(stderr, "bench-decksave: no deck of %d cards (make the database with bench-carddb)\n", kDeckSize);
        return 1;
    }
    // Setting the row is followed by a direct call of the selection handler, as no user clicks
    // here; the cards read further down are those of this deck.
    core.decks().setRow(row);
    core.gridDecksSelChange();
    const qint64 deckId = core.decks().textMatrix(row, 0).toLongLong();

    std::vector<double> saves;
    QElapsedTimer timer;
    for (int i = 0; i < kRuns; ++i) {
        // Marked again before every run, outside the timed part, so that each save starts from a
        // changed deck.
        core.markDeckChanged();
        timer.start();
        if (!core.saveDeck(true))
            return 1;
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("forced save of a 75-card deck (core)", saves);

    // The ids and sideboard flags are copied out of the grid beforehand, so reading and converting
    // its text is not timed with the inserts.
    std::vector<std::pair<qint64, int>> cards;
    for (int r = 1; r < core.deckCards().rows(); ++r)
        cards.emplace_back(core.deckCards().textMatrix(r, 0).toLongLong(),
                           core.deckCards().textMatrix(r, db::col(db::CardCol::Sideboard)).toInt());
    std::vector<double> plain;
    for (int i = 0; i < kRuns; ++i) {
        timer.start();
        // Without the delete each run would add another 75 rows to the deck. It is timed along
        // with the inserts, and after each run the deck again holds the cards copied above.
        db::DeckStatements::DeleteDeckCards(db, deckId);
        for (const auto& [card, sideboard] : cards)
            db::DeckStatements::InsertDeckCard(db, deckId, card, sideboard);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    report("the same 75 inserts without a transaction", plain);
    return 0;
}
