/*
 * Runs a card search, or the full card list, and shows the result in the deck editor's grid. Both
 * commands end in one shared step that fills the grid first and touches the view only if the
 * database accepted the statement. A separate loader fills the form's lists, whose ids a search
 * then binds.
 */
#include "deckeditor/search/CardSearch.h"

#include "deckeditor/db/RowSource.h"
#include "deckeditor/editor/DeckEditorCore.h"
#include "deckeditor/editor/DeckEditorView.h"
#include "foundation/log/Log.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tavik::deckeditor::search {

CardSearch::CardSearch(CardSearchServices services, editor::DeckEditorCore& core, editor::DeckEditorView& view)
    : m_services(std::move(services)), m_core(core), m_view(view)
{
}

foundation::Expected<void> CardSearch::run(const SearchForm& form)
{
    const SearchQuery query = BuildSearch(form);
    if (query.isEmpty())
        return {};
    const QString sql = SearchSql(m_services.allCardsQuery, query);
    // Logged before it runs, so a statement the database refuses is in the log too.
    m_services.log.WriteLog(SearchLogLine(sql, query.binds));
    return show(sql, query.binds);
}

foundation::Expected<void> CardSearch::listAll()
{
    return show(ListAllSql(m_services.allCardsQuery), {});
}

foundation::Expected<void> CardSearch::show(const QString& sql, const QVariantList& binds)
{
    foundation::grids::FlexGrid& cards = m_core.cards();
    const auto read = db::FillGrid(m_services.database(), sql, binds, cards);
    if (!read.ok())
        return foundation::fail(read.error);
    m_view.setControlVisible(QStringLiteral("gridCards"), true);
    m_view.setControlVisible(QStringLiteral("fraDeckInfo"), false);
    m_view.setFocusTo(QStringLiteral("gridCards"));
    // Row 1 exists only when something was found; an empty result leaves the selection alone.
    if (cards.rows() > 1) {
        cards.setRow(1);
        cards.setCol(1);
    }
    m_core.SearchMode = true;
    m_core.showSearchCardInfo();
    m_view.refreshShownValues();
    return {};
}

foundation::Expected<void> LoadSearchLists(QSqlDatabase db, SearchForm& form)
{
    static const struct {
        const char* tag;
        const char* sql;
    } kLists[] = {{"SpellTypes", "SELECT SpellTypeID, SpellTypeName FROM tlkpSpellTypes"},
                  {"CardSets", "SELECT CardSetID, CardSetName FROM tlkpCardSets"},
                  {"CreatureTypes", "SELECT CreatureClassID, CreatureClassName FROM tlkpCreatureClasses"}};
    for (const auto& list : kLists) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QLatin1String(list.sql)))
            return foundation::fail(q.lastError().text());
        ListState rows;
        // The id is column 0 and the name column 1. The list sorts on insertion, so the statements
        // need no ORDER BY.
        while (q.next())
            rows.add(q.value(1).toString(), q.value(0).toLongLong());
        // Each list is replaced once its own query has run, so an error on a later table leaves
        // the earlier lists already renewed.
        form.lists[QLatin1String(list.tag)] = std::move(rows);
    }
    return {};
}

} // namespace tavik::deckeditor::search
