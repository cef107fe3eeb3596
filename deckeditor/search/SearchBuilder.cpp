/*
 * Builds the SQL of a card search from the state of the form. Each group of controls has its own
 * step, which reads the form by tag and adds finished parts to one shared condition. Text and
 * values grow together there, so every "?" meets its value by position. Controls left at their
 * first position add nothing, except that mana colours left blank can become tests once another
 * colour is set. Combo box positions carry meaning here, so the item order in the form's control
 * table and the numbers tested below must change together.
 */
#include "deckeditor/search/SearchBuilder.h"

#include "foundation/db/SqlUtil.h"

#include <optional>

namespace tavik::deckeditor::search {

namespace {

// Set and version follow the title so that several printings of one card come in a fixed order.
const QString kOrder = QStringLiteral("ORDER BY tblCards.CardTitle, tblCards.CardSetID, tblCards.CardVersion");

// The condition as it grows: "WHERE " before the first part, the joiner before each later one.
class Condition {
public:
    // The values must be in the order of the "?" marks within the part. The joiner of the first
    // part is ignored, since WHERE takes its place. A part that uses OR inside has to bring its
    // own brackets, because none are added here.
    void add(const QString& part, const QVariantList& values = {}, const QString& joiner = QStringLiteral(" AND "))
    {
        m_query.where += m_query.where.isEmpty() ? QStringLiteral("WHERE ") : joiner;
        m_query.where += part;
        m_query.binds += values;
    }
    // Moves the result out, so it is the last call on a condition.
    SearchQuery take() { return std::move(m_query); }

private:
    SearchQuery m_query;
};

// A whole number written in a combo box item; nullopt for anything else.
std::optional<qint64> WholeNumber(const QString& text)
{
    qint64 n = 0;
    if (!foundation::db::ParseStrictInt(text.trimmed(), n))
        return std::nullopt;
    return n;
}

// A sign and value pair with both at position 1 or more: the sign's SQL and the number.
struct Compared {
    QString sign;
    qint64 value = 0;
};
// Reads the boxes named by the stem plus S and V. With PowerS at position 2 (">") and PowerV at
// position 4 ("3") the result is ">" and 3. A blank box or a text that is no whole number gives
// nullopt, and the caller then treats the pair as not set.
std::optional<Compared> ComparedPair(const SearchForm& form, const QString& stem)
{
    const QString sign = SignSql(form.position(stem + u'S'));
    if (sign.isEmpty() || form.position(stem + u'V') < 1)
        return std::nullopt;
    // The number comes from the item's text, not its position: a 12 typed into a mana box is
    // appended at position 11 but must compare as 12.
    const auto value = WholeNumber(form.comboText(stem + u'V'));
    if (!value)
        return std::nullopt;
    return Compared{sign, *value};
}

// Every word becomes one bracketed group with a test for each ticked field, and the same pattern
// is bound once per test. With Name and Text ticked, "goblin -war" gives (title LIKE ? OR rules
// LIKE ?) AND (title NOT LIKE ? AND rules NOT LIKE ?) with four values.
void AddKeywords(const SearchForm& form, Condition& where)
{
    const QString keywords = form.text(QStringLiteral("Keyword"));
    if (keywords.isEmpty())
        return;
    struct Field {
        const char* tag;
        const char* before; // the column and a blank, or the creature class sub-select
        const char* after;
    };
    // The LIKE test goes between the two texts, so the creature entry opens its sub-select in the
    // first and closes it in the second.
    static const Field kFields[] = {
        {"Name", "tblCards.CardTitle ", ""},
        {"Text", "tblCards.RulesText ", ""},
        {"Flavor", "tblCards.FlavorText ", ""},
        {"Creature", "tblCards.CreatureClassID IN (SELECT CreatureClassID FROM tlkpCreatureClasses WHERE CreatureClassName ", ")"},
        {"Oracle", "tblCards.OracleText ", ""},
    };
    QStringList words = keywords.split(u' ');
    bool orGroups = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words.at(i);
        if (word == QLatin1String("+") || word == QLatin1String("-") || word == QLatin1String("/")) {
            if (i + 1 == words.size())
                break;
            // The mark is glued to the next word and handled on that word's turn, so "- war" acts
            // like "-war".
            words[i + 1] = word + words.at(i + 1);
            continue;
        }
        bool negated = false;
        QString fieldJoiner = QStringLiteral(" OR ");
        if (word.startsWith(u'-')) {
            word.remove(0, 1);
            // To exclude a word, no ticked field may hold it, hence AND between the fields; with
            // OR one field without the word would be enough.
            negated = true;
            fieldJoiner = QStringLiteral(" AND ");
        } else if (word.startsWith(u'+')) {
            word.remove(0, 1);
            fieldJoiner = QStringLiteral(" AND ");
        } else if (word.startsWith(u'/')) {
            word.remove(0, 1);
            // Stays set for the rest of the loop: "a /b c" joins both b and c with OR.
            orGroups = true;
        }
        QString pattern = foundation::db::LikePattern(word);
        // Done on the finished pattern, so the inserted signs act as wildcards: "fireanyball"
        // searches for "%fire%ball%".
        pattern.replace(QStringLiteral("any"), QStringLiteral("%"), Qt::CaseInsensitive);
        const QString like = negated ? QStringLiteral("NOT LIKE ?") : QStringLiteral("LIKE ?");
        QStringList fields;
        QVariantList values;
        for (const Field& f : kFields) {
            if (form.tick(QLatin1String(f.tag)) != 1)
                continue;
            fields << QLatin1String(f.before) + like + QLatin1String(f.after);
            values << pattern;
        }
        // With no field ticked the word is skipped; empty brackets would not be valid SQL.
        if (!fields.isEmpty())
            where.add(u'(' + fields.join(fieldJoiner) + u')', values,
                      orGroups ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
    }
}

// The position in the legality box is itself the bound value: "Legal" is at position 2, so Classic
// with "=" gives TournTypeIID = ? with 2. Reordering those items would change what is searched.
void AddLegality(const SearchForm& form, Condition& where)
{
    static const std::pair<const char*, const char*> kFormats[] = {{"Classic", "TournTypeIID"},
                                                                   {"Block", "TournType1_5ID"},
                                                                   {"Extended", "TournTypeExtendedID"},
                                                                   {"Standard", "TournTypeIIID"}};
    for (const auto& [format, column] : kFormats) {
        const QString stem = QLatin1String(format);
        const QString sign = SignSql(form.position(stem + u'S'));
        const int rule = form.position(stem + u'V');
        if (sign.isEmpty() || rule < 1)
            continue;
        where.add(QStringLiteral("tblCards.") + QLatin1String(column) + u' ' + sign + QStringLiteral(" ?"), {rule});
    }
}

// Ticked colours widen the search, so they are joined with OR inside one bracket. The letters come
// from the table below and are written straight into the SQL; without a wildcard the whole colour
// code has to match.
void AddColours(const SearchForm& form, Condition& where)
{
    static const std::pair<const char*, char> kColours[] = {{"White", 'W'}, {"Blue", 'U'},  {"Green", 'G'},
                                                            {"Land", 'L'},  {"Red", 'R'},   {"Black", 'B'},
                                                            {"Multi", 'Z'}, {"Colorless", 'A'}};
    QStringList down;
    for (const auto& [tag, letter] : kColours)
        if (form.tick(QLatin1String(tag)) == 1)
            down << QStringLiteral("tblCards.ColorCode LIKE '") + QLatin1Char(letter) + u'\'';
    if (!down.isEmpty())
        where.add(u'(' + down.join(QStringLiteral(" OR ")) + u')');
}

void AddMana(const SearchForm& form, Condition& where)
{
    // The converted cost: "X" and any later item as a text the generic cost holds, else a
    // comparison of the total.
    bool totalSet = false;
    const QString converted = QStringLiteral("ConvertedV");
    // Blank and 0 to 9 fill positions 0 to 10, so "X" is at 11 and typed texts follow it. The sign
    // box plays no part here, and the total does not count as set.
    if (form.position(converted) >= 11) {
        where.add(QStringLiteral("instr(tblCards.CastCostGray, ?)"), {form.comboText(converted).trimmed()});
    } else if (const auto total = ComparedPair(form, QStringLiteral("Converted"))) {
        where.add(QStringLiteral("tblCards.CastCostTotal ") + total->sign + QStringLiteral(" ?"), {total->value});
        totalSet = true;
    }

    static const std::pair<const char*, const char*> kColours[] = {{"White", "CastCostWhite"}, {"Blue", "CastCostBlue"},
                                                                   {"Green", "CastCostGreen"}, {"Red", "CastCostRed"},
                                                                   {"Black", "CastCostBlack"}, {"Colorless", nullptr}};
    // All pairs are read before anything is added, because a blank colour becomes a test only if
    // some other colour is set.
    std::optional<Compared> pairs[std::size(kColours)];
    bool anySet = false;
    for (size_t i = 0; i < std::size(kColours); ++i) {
        pairs[i] = ComparedPair(form, QLatin1String(kColours[i].first));
        anySet = anySet || pairs[i].has_value();
    }
    if (!anySet)
        return;
    // With only White "= 2" and no total, the white cost must be 2 while blue, green, red and
    // black must be below 1 and the generic cost below '1'. When a total was compared, the blank
    // colours are left open instead.
    for (size_t i = 0; i < std::size(kColours); ++i) {
        const char* column = kColours[i].second;
        if (pairs[i]) {
            // A null column marks the generic cost, which is text: the ISNUMERIC test keeps
            // entries such as "X" out of the number comparison.
            const QString compared = column ? QStringLiteral("tblCards.") + QLatin1String(column) + u' '
                                            : QStringLiteral("ISNUMERIC(tblCards.CastCostGray) AND VAL(tblCards.CastCostGray) ");
            where.add(compared + pairs[i]->sign + QStringLiteral(" ?"), {pairs[i]->value});
        } else if (!totalSet) {
            // No such symbol; the generic cost is text, compared as text.
            where.add(column ? QStringLiteral("tblCards.") + QLatin1String(column) + QStringLiteral(" < 1")
                             : QStringLiteral("tblCards.CastCostGray < '1'"));
        }
    }
}

// Power and toughness are text columns. Up to position 10 the choice is compared as a number, so
// ">" and "3" give ISNUMERIC(column) AND VAL(column) > 3. From position 11 on, which covers the
// symbols and typed texts, the column only has to contain the text and the sign is not used.
void AddStrength(const SearchForm& form, Condition& where)
{
    for (const char* part : {"Power", "Toughness"}) {
        const QString stem = QLatin1String(part);
        const QString column = QStringLiteral("tblCards.") + stem;
        if (form.position(stem + u'V') >= 11) {
            where.add(QStringLiteral("instr(") + column + QStringLiteral(", ?)"), {form.comboText(stem + u'V').trimmed()});
        } else if (const auto pair = ComparedPair(form, stem)) {
            where.add(QStringLiteral("ISNUMERIC(") + column + QStringLiteral(") AND VAL(") + column + QStringLiteral(") ")
                          + pair->sign + QStringLiteral(" ?"),
                      {pair->value});
        }
    }
}

void AddOwnershipAndRarity(const SearchForm& form, Condition& where)
{
    // Position 0 is "Any" and adds no test.
    const int owned = form.position(QStringLiteral("Ownership"));
    if (owned == 1)
        where.add(QStringLiteral("tblCards.CardID IN (SELECT CardID FROM tblMyCards)"));
    else if (owned == 2)
        where.add(QStringLiteral("tblCards.CardID NOT IN (SELECT CardID FROM tblMyCards)"));
    if (form.position(QStringLiteral("Rarity")) >= 1)
        where.add(QStringLiteral("tblCards.RarityCode IN (SELECT RarityCode FROM tlkpRarities WHERE RarityName LIKE ?)"),
                  {form.comboText(QStringLiteral("Rarity")).trimmed()});
}

// Selected items within one list are alternatives, while different lists narrow each other. Card
// sets 3 and 7 give (CardSetID = ? OR CardSetID = ?) with 3 and 7.
void AddLists(const SearchForm& form, Condition& where)
{
    static const std::pair<const char*, const char*> kLists[] = {
        {"SpellTypes", "tblCards.SpellTypeID = ?"}, {"CardSets", "tblCards.CardSetID = ?"},
        {"CreatureTypes", "tblCards.CreatureClassID = ?"}};
    for (const auto& [tag, test] : kLists) {
        const QList<qint64> ids = form.lists.value(QLatin1String(tag)).selectedIds();
        if (ids.isEmpty())
            continue;
        QStringList tests;
        QVariantList values;
        for (qint64 id : ids) {
            tests << QLatin1String(test);
            values << id;
        }
        where.add(u'(' + tests.join(QStringLiteral(" OR ")) + u')', values);
    }
}

} // namespace

// A form that was just reset gives an empty condition: its Name tick counts only together with a
// keyword.
SearchQuery BuildSearch(const SearchForm& form)
{
    Condition where;
    AddKeywords(form, where);
    AddLegality(form, where);
    AddColours(form, where);
    AddMana(form, where);
    AddStrength(form, where);
    AddOwnershipAndRarity(form, where);
    AddLists(form, where);
    return where.take();
}

QString SearchSql(const QString& allCardsQuery, const SearchQuery& query)
{
    return allCardsQuery + u' ' + query.where + u' ' + kOrder;
}

QString ListAllSql(const QString& allCardsQuery)
{
    return allCardsQuery + u' ' + kOrder;
}

// Texts are quoted and numbers are not, so the line shows how each value was bound, for example
// '%goblin%', 3.
QString SearchLogLine(const QString& sql, const QVariantList& binds)
{
    QStringList values;
    for (const QVariant& v : binds)
        values << (v.typeId() == QMetaType::QString ? foundation::db::SqlQuote(v.toString()) : v.toString());
    return sql + QStringLiteral(" -- values: ") + values.join(QStringLiteral(", "));
}

} // namespace tavik::deckeditor::search
