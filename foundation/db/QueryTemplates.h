#pragma once

#include <QList>
#include <QString>

namespace tavik::foundation {
class Texts;
}

namespace tavik::foundation::db {

// The six prepared grid queries. Card rows have 23 columns aliased R12001..R12023 (21 in
// CardsByIdQuery, which lacks R12005 and R12023), deck rows 11 columns R13001..R13011; start-up
// replaces each alias by the language text of its id, so grids show localised headers while code
// addresses columns by position.
struct QueryTemplates {
    QString DeckListQuery;
    QString DeckCardsQuery;    // ends after its FROM list
    QString BlankDeckRowQuery; // holds "<DeckID>"
    QString CardsByIdQuery;    // holds "<CardIDs>"
    QString AllCardsQuery;
    QString OwnedCardsQuery;

    // The templates with their aliases unlocalised.
    static QueryTemplates Raw();
    // The templates localised with the given texts (start-up keeps the result).
    static QueryTemplates Prepare(const Texts& texts);

    // The filled forms. Ids are whole numbers, so nothing from outside reaches the SQL text.
    QString DeckCardsSql(qint64 deckId) const;
    QString BlankDeckRowSql(qint64 deckId) const;
    QString CardsByIdSql(const QList<qint64>& cardIds) const;
};

// Replaces each alias R12001..R12023 and R13001..R13011 (as written, case-sensitive) by the
// language text of its id: "[text]", or, for a text holding "]", the text as a double-quoted
// identifier with inner '"' doubled. One pass over the template: inserted texts are never
// expanded again, and ids outside the two ranges are left alone.
QString LocalizeSqlAliases(const QString& templ, const Texts& texts);

// The alias form of one header text.
QString SqlAlias(const QString& text);

} // namespace tavik::foundation::db
