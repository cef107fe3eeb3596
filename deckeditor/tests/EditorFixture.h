/*
 * Runs the deck editor's core in tests without a real window. EditorOn builds the database, the
 * fake view, the services and the core as members of one object and loads the core. A test queues
 * answers, acts through the helpers or the core, and then reads the grids, counters and recorded
 * texts. The service callbacks hold a pointer to the EditorOn object, so it must stay where it was
 * built.
 */
#pragma once
// The deck editor's core on a fixture database with a fake window that records prompts and
// answers them from a script.

#include "deckeditor/db/RowSource.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "deckeditor/tests/DeckDbFixture.h"
#include "foundation/TableServices.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/grids/FlexGrid.h"
#include "foundation/grids/GridOps.h"

#include <deque>

namespace tavik::deckeditor::testing {

using editor::DeckEditorCore;
using editor::DeckEditorServices;
using editor::DeckEditorView;
using foundation::DeckSelection;
using foundation::TextId;
using foundation::grids::FlexGrid;

class FakeView final : public DeckEditorView {
public:
    void setCardText(const QString& text) override { cardText = text; }
    void showCardPicture(qint32 id, const QString& tip) override
    {
        pictureId = id;
        pictureTip = tip;
    }
    void setDeckSelectionColour(quint32 argb) override { selectionColour = argb; }
    // This call and the other empty ones leave no trace, so a test cannot check them through this
    // view.
    void bringToFront(const QString&) override {}
    void sendToBack(const QString&) override {}
    void setControlVisible(const QString&, bool) override {}
    void setFocusTo(const QString&) override {}
    void applyActiveLayout() override { ++layouts; }
    void showSearchWindow() override { ++searches; }
    void refreshShownValues() override {}
    bool askOkCancel(const QString& text) override { return answer(text); }
    bool askYesNo(const QString& text) override { return answer(text); }
    void reportError(const QString& text, const QString&) override { errors << text; }
    void unload() override { ++unloads; }

    // Both kinds of question draw on one queue in the order they are asked, and an empty queue
    // means yes. With only false queued, the first question is declined and the second accepted.
    bool answer(const QString& text)
    {
        questions << text;
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    QString cardText;
    qint32 pictureId = 0;
    QString pictureTip;
    quint32 selectionColour = 0;
    int layouts = 0;
    int searches = 0;
    int unloads = 0;
    QStringList questions;
    QStringList errors;
    std::deque<bool> answers;
};

struct EditorOn {
    explicit EditorOn(const QString& extraSql)
        : f(extraSql)
        , core(DeckEditorServices{
                   [this] { return f.db(); },
                   tavik::foundation::db::QueryTemplates::Raw(),
                   [](TextId id, const QStringList& args) {
                       // Gives the id and the arguments instead of wording, so tests can compare
                       // without a text table: id 12 with "a" and "b" gives "12:a,b".
                       return QString::number(id.value) + (args.isEmpty() ? QString() : u':' + args.join(u','));
                   },
                   [this] { return ownedSetting; },
                   [this](qint64 id) { ownedSetting = id; },
                   selection,
                   [this](int seat) { loadedSeats << seat; },
                   &cards,
                   &grids,
                   [this](const QString& title, const QString& text) { messages << title + u'|' + text; },
               },
               view)
    {
        core.load();
    }
    int row(const QString& title) { return tavik::foundation::grids::GridOps::FindGridRow(core.decks(), 1, title); }
    void select(const QString& title) { tavik::foundation::grids::GridOps::SelectGridRow(core.decks(), row(title)); }

    // The card grid shows the cards of the ids, in id order; the cursor on the first.
    void listCards(const QString& ids)
    {
        // The ids go into the SQL as written, for example "3,7", so the text must be a valid list
        // for IN.
        tavik::deckeditor::db::FillGrid(f.db(),
                                        tavik::foundation::db::QueryTemplates::Raw().AllCardsQuery
                                            + QStringLiteral(" WHERE tblCards.CardID IN (") + ids
                                            + QStringLiteral(") ORDER BY tblCards.CardID"),
                                        {}, core.cards());
        // Row 0 is the header, so the first card is in row 1.
        core.cards().setRow(1);
    }
    // The grid the user last worked in, as a key or click there makes it.
    void focus(FlexGrid& grid) { tavik::foundation::grids::GridOps::RememberGrid(grids, grid, &grid); }
    // The texts of one column of the deck's card grid from top to bottom, header left out; a grid
    // with only its header gives an empty list.
    QStringList column(int c)
    {
        QStringList cells;
        for (int r = 1; r < core.deckCards().rows(); ++r)
            cells << core.deckCards().textMatrix(r, c);
        return cells;
    }

    DeckDb f;
    FakeView view;
    DeckSelection selection;
    // Read and written by the two setting callbacks. The constructor loads the core with the value
    // 1, so a test that assigns another does so after that load.
    qint64 ownedSetting = 1;
    QList<int> loadedSeats;
    tavik::foundation::NullTableServices noTable{[](const QString&) {}};
    tavik::foundation::CardInfoCache cards{noTable};
    tavik::foundation::grids::GridState grids;
    QStringList messages;
    // Declared last, because members are built in this order and destroyed in reverse: the
    // database, view, selection, card cache and grid state handed to the core exist before it and
    // outlive it.
    DeckEditorCore core;
};

} // namespace tavik::deckeditor::testing
