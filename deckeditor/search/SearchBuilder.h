#pragma once

#include "deckeditor/search/SearchForm.h"

#include <QString>
#include <QVariantList>

namespace tavik::deckeditor::search {

// The condition of a search: "WHERE ..." with a "?" for every value, and the values in order.
// SQL text comes only from fixed tables (column names, the seven comparison signs, the colour
// letters); keyword patterns, rarity names and instr texts are bound as text, compared numbers
// and list ids as whole numbers. An empty condition means that nothing was asked for.
struct SearchQuery {
    QString where;
    QVariantList binds;
    bool isEmpty() const { return where.isEmpty(); }
};

// The condition the form asks for. Keywords: words split at single spaces; a lone "+", "-" or
// "/" joins the next word (and is dropped at the end); "-" negates the word and joins its fields
// with AND, "+" joins them with AND, an unmarked word with OR; "/" makes this word's group and
// every later one join the condition with OR instead of AND. Each pattern is "%word%" with
// every "any" (any letter case) turned into "%".
SearchQuery BuildSearch(const SearchForm& form);

// The card grid's statement: the card rows, the condition and the order of titles, sets and
// versions.
QString SearchSql(const QString& allCardsQuery, const SearchQuery& query);
// Every card, in the same order.
QString ListAllSql(const QString& allCardsQuery);

// The log line of a search: the statement, then the bound values.
QString SearchLogLine(const QString& sql, const QVariantList& binds);

} // namespace tavik::deckeditor::search
