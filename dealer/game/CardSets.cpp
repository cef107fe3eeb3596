/*
 * Parses a CARDSET value into deck entries and turns one entry into the card ids it selects.
 * readCardSets does no lookups and reports no errors; an entry it cannot use comes out without
 * sets, which cardSetIds then answers with an error. The query text is assembled from fixed pieces
 * and placeholders, while the names and titles travel separately as bound values.
 */
#include "dealer/game/CardSets.h"

#include "foundation/db/SqlUtil.h"
#include "foundation/text/TextHelpers.h"

#include <QVariantList>

namespace tavik::dealer {

namespace {

// The whole number that starts an entry ("2(" -> 2) as a deck index; none without it.
std::optional<int> deckIndex(const QString& entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    bool ok = false;
    const int n = entry.left(open < 0 ? entry.size() : open).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n - 1) : std::nullopt;
}

// Gives one mark per value to bind, so 3 becomes "?,?,?".
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

QList<CardSetEntry> readCardSets(const QString& value)
{
    QList<CardSetEntry> out;
    // Splitting takes the last ")" of an entry along with the ":". From
    // "1(Base,Exclude(Foo,B%)):2(Core,Exclude(Bar))" the first piece is "1(Base,Exclude(Foo,B%)",
    // which yields deck 0, set Base, title Foo and pattern B%.
    for (QString entry : value.split(QStringLiteral("):"))) {
        CardSetEntry e;
        const std::optional<int> deck = deckIndex(entry);
        // An unnumbered piece still yields an entry, so an empty value gives a list of one with
        // deck -1.
        if (!deck) {
            out << e;
            continue;
        }
        e.deck = *deck;
        entry.remove(entry.left(entry.indexOf(QLatin1Char('(')) + 1), Qt::CaseInsensitive);
        if (entry.endsWith(QStringLiteral("))")))
            entry.chop(1);
        const QStringList parts = entry.split(QLatin1Char(','));
        if (parts.size() >= 2) {
            // Once "Exclude(" has been seen, all remaining parts of the entry are titles; sets can
            // only stand before it.
            bool excluding = false;
            for (QString part : parts) {
                const qsizetype ex = part.indexOf(QStringLiteral("Exclude("), 0, Qt::CaseInsensitive);
                if (!excluding && ex < 0) {
                    e.sets << part;
                    continue;
                }
                if (!excluding) {
                    // 8 is the length of "Exclude(", which is cut off so that the first title is
                    // left.
                    part.remove(ex, 8);
                    excluding = true;
                }
                part.remove(QLatin1Char(')'));
                part = foundation::TrimBlanks(part);
                (part.contains(QLatin1Char('%')) ? e.patterns : e.titles) << part;
            }
        }
        out << e;
    }
    return out;
}

foundation::Expected<QStringList> cardSetIds(QSqlDatabase db, const CardSetEntry& entry)
{
    if (entry.sets.isEmpty())
        return foundation::fail(QStringLiteral("the entry names no card set"));
    // Every value is bound: game files come from other machines.
    QString sql = QStringLiteral("SELECT CardID FROM tblCards WHERE CardSetID IN (SELECT CardSetID FROM tlkpCardSets "
                                 "WHERE CardSetName COLLATE NOCASE IN (%1))")
                      .arg(placeholders(entry.sets.size()));
    // Values are bound by position, so they must be appended in the order their marks appear:
    // sets, then titles, then patterns.
    QVariantList binds;
    for (const QString& s : entry.sets)
        binds << s;
    QStringList excluded;
    if (!entry.titles.isEmpty())
        excluded << QStringLiteral("CardTitle COLLATE NOCASE IN (%1)").arg(placeholders(entry.titles.size()));
    for (const QString& t : entry.titles)
        binds << t;
    for (const QString& p : entry.patterns) {
        excluded << QStringLiteral("CardTitle LIKE ?");
        binds << p;
    }
    // The clause is left out when nothing is excluded, as "NOT ()" is not valid SQL. Title Foo and
    // pattern B% give "AND NOT (CardTitle COLLATE NOCASE IN (?) OR CardTitle LIKE ?)".
    if (!excluded.isEmpty())
        sql += QStringLiteral(" AND NOT (") + excluded.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY CardID");
    auto rows = foundation::db::FillCombo(db, sql, binds);
    if (!rows.ok())
        return foundation::fail(rows.error);
    return rows.value;
}

} // namespace tavik::dealer
