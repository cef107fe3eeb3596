/*
 * Turns the text of a card-set file into a header and a list of card records, in two passes over
 * the same lines. The first pass collects set name, release date and count, and fails when the
 * name or the count is missing or a value is out of range. The second reads "key: value" lines,
 * starts a record at each card name and finishes it when the next one begins or the text ends. Ids
 * are built on the set number from the first pass, so the passes cannot be merged or swapped.
 */
#include "foundation/cardsets/CardSetParser.h"

#include "foundation/TextId.h"
#include "foundation/text/TextHelpers.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace tavik::foundation::cardsets {
namespace {

const QChar kRightQuote(0x2019);
const QChar kTradeMark(0x2122);
const QChar kEmDash(0x2014);
const QString kCrLf = QStringLiteral("\r\n");
const QString kPrefixMagic = QStringLiteral("Magic: The Gathering - ");
const QString kPrefixPatch = QStringLiteral("Tavik Offical Patch - ");

int MonthNumber(const QString& word)
{
    static const QHash<QString, int> kMonths{
        {QStringLiteral("JANUARY"), 1},  {QStringLiteral("JAN"), 1},   {QStringLiteral("FEBRUARY"), 2},
        {QStringLiteral("FEB"), 2},      {QStringLiteral("MARCH"), 3}, {QStringLiteral("MAR"), 3},
        {QStringLiteral("APRIL"), 4},    {QStringLiteral("APR"), 4},   {QStringLiteral("MAY"), 5},
        {QStringLiteral("JUNE"), 6},     {QStringLiteral("JUN"), 6},   {QStringLiteral("JULY"), 7},
        {QStringLiteral("JUL"), 7},      {QStringLiteral("AUGUST"), 8}, {QStringLiteral("AUG"), 8},
        {QStringLiteral("SEPTEMBER"), 9}, {QStringLiteral("SEP"), 9},  {QStringLiteral("OCTOBER"), 10},
        {QStringLiteral("OCT"), 10},     {QStringLiteral("NOVEMBER"), 11}, {QStringLiteral("NOV"), 11},
        {QStringLiteral("DECEMBER"), 12}, {QStringLiteral("DEC"), 12}};
    return kMonths.value(word.toUpper(), 0);
}

// The set name a line gives, or empty. The " Spoiler" rule comes before the two prefixes.
QString SetNameOf(const QString& line)
{
    // "Odyssey Spoiler List" gives "Odyssey"; what follows the word is dropped. The match ignores
    // case, unlike that of the prefixes below.
    const qsizetype spoiler = line.indexOf(QStringLiteral(" Spoiler"), 0, Qt::CaseInsensitive);
    if (spoiler >= 0)
        return line.left(spoiler).trimmed();
    for (const QString& prefix : {kPrefixMagic, kPrefixPatch}) {
        if (line.startsWith(prefix)) {
            QString name = line.mid(prefix.size());
            const qsizetype mark = name.indexOf(kTradeMark);
            if (mark >= 0)
                name.truncate(mark);
            return name.trimmed();
        }
    }
    return {};
}

QString CorrectSetName(QString name)
{
    // StraightenApostrophes has run over the whole text by now, so the typographic mark of names
    // such as "Urza's Saga" has to be put back.
    name = FixSetNameApostrophe(name);
    const QString edition = QStringLiteral(" Edition");
    if (name.endsWith(edition) && name.left(name.size() - edition.size()) == QLatin1String("Eight"))
        name = QStringLiteral("8th") + edition;
    return name;
}

QString CleanValue(QString text)
{
    text.replace(u'\t', u' ');
    return text.trimmed();
}

bool IsBasicLand(const QString& title)
{
    // The titles must match exactly, case included: "Forest" counts, "Snow-Covered Forest" does
    // not.
    static const QStringList kBasics{QStringLiteral("Forest"), QStringLiteral("Island"), QStringLiteral("Mountain"),
                                     QStringLiteral("Plains"), QStringLiteral("Swamp")};
    return kBasics.contains(title);
}

// The splitting patterns of a type line without a separator, tried in this order.
struct InfixRule {
    const char* word; // " WORD " inside the upper-cased value
    const char* type;
};
// The blanks on both sides demand a word before and a class after. CREATURE comes first so that
// "Legendary Artifact Creature Golem" splits into "Legendary Artifact Creature" and "Golem" and
// not already at ARTIFACT.
const InfixRule kInfixRules[] = {{" CREATURE ", " Creature"},
                                 {" SUMMON ", " Summon"},
                                 {" INSTANT ", " Instant"},
                                 {" ENCHANTMENT ", " Enchantment"},
                                 {" ARTIFACT ", " Artifact"}};

struct PrefixRule {
    const char* prefix; // the upper-cased value starts with it
    const char* type;
    int classFrom;      // 1-based character of the value where the class starts; 0: "N/A"
};
// Where the class comes from the value, classFrom is the prefix length plus one: "LAND " has 5
// characters, so the class starts at 6. The ARTIFACT CREATUR row must stay above ARTIFACT, or a
// plain "Artifact Creature" would become an Artifact of class "Creature".
const PrefixRule kPrefixRules[] = {{"CREATURE ", "Creature", 10},        {"ARTIFACT CREATUR", "Artifact Creature", 0},
                                   {"ARTIFACT ", "Artifact", 10},        {"ENCHANT ", "Enchant", 9},
                                   {"BASIC LAND ", "Land", 0},           {"LAND ", "Land", 6},
                                   {"SUMMON ", "Summon", 8},             {"SORCERY ", "Sorcery", 9}};

// Reads one card's id key: the id, or 0 when it does not fit 32 bits.
qint64 FitId(qint64 id)
{
    return id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max() ? id : 0;
}

} // namespace

QString CardSetHeader::pictureFolderName() const
{
    return QString::number(setNumber) + QStringLiteral("XXX");
}

QString StraightenApostrophes(const QString& text)
{
    QString out = text;
    out.replace(kRightQuote, u'\'');
    return out;
}

QString FixSetNameApostrophe(const QString& name)
{
    if (name.startsWith(QStringLiteral("Urza'")))
        return QStringLiteral("Urza") + kRightQuote + name.mid(5);
    return name;
}

QString ProperCase(const QString& text)
{
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ').trimmed();
}

qint64 LeadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    // Only ASCII digits count. isDigit alone also accepts the digits of other scripts, for which
    // the subtraction below gives wrong values.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tests value * 10 + digit against the limit without computing it, since signed overflow
        // is undefined.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            break;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

TypeLine SplitTypeLine(const QString& value)
{
    TypeLine out;
    const QString separators[] = {QStringLiteral(" [-") + kEmDash + QStringLiteral("] "), QStringLiteral(" | "),
                                  QStringLiteral(" ") + kEmDash + QStringLiteral(" "), QStringLiteral(" - ")};
    bool split = false;
    for (const QString& separator : separators) {
        if (value.contains(separator)) {
            // Only the first two parts are used: "Creature - Elf - Warrior" gives "Creature" and
            // "Elf".
            const QStringList parts = value.split(separator);
            out.spellType = ProperCase(parts.at(0));
            out.creatureClass = parts.size() > 1 ? parts.at(1).trimmed() : QString();
            split = true;
            break;
        }
    }
    if (!split) {
        const QString upper = value.toUpper();
        bool matched = false;
        for (const InfixRule& rule : kInfixRules) {
            const QString word = QLatin1String(rule.word);
            const qsizetype at = upper.indexOf(word);
            if (at >= 0) {
                out.spellType = ProperCase(upper.left(at) + QLatin1String(rule.type));
                out.creatureClass = ProperCase(upper.mid(at + word.size()));
                matched = true;
                break;
            }
        }
        for (const PrefixRule& rule : kPrefixRules) {
            if (matched)
                break;
            // Reached only when no infix rule matched. "Enchant Creature" lands here because
            // nothing follows CREATURE; it gives "Enchant" and the class "Creature", which keeps
            // the spelling of the file.
            if (upper.startsWith(QLatin1String(rule.prefix))) {
                out.spellType = QLatin1String(rule.type);
                out.creatureClass = rule.classFrom == 0 ? QStringLiteral("N/A") : value.mid(rule.classFrom - 1);
                matched = true;
            }
        }
        // "Instant" on its own matches no rule, because the INSTANT pattern needs text on both
        // sides, and is kept as written.
        if (!matched) {
            out.spellType = value;
            out.creatureClass = QStringLiteral("N/A");
        }
    }
    // A dash can be left over after another separator: "Land | - Forest" gives the class "Forest".
    if (out.creatureClass.startsWith(QStringLiteral("- ")))
        out.creatureClass = out.creatureClass.mid(2);
    return out;
}

ParsedCardSet ParseCardSet(const QString& text)
{
    ParsedCardSet result;
    CardSetHeader& header = result.header;
    auto fail = [&result](int id, QStringList args = {}) {
        result.error = {id, std::move(args)};
        result.cards.clear();
        return result;
    };

    // The lines are views of one straightened copy of the text: a set of tens of thousands of
    // cards makes no string per line.
    const QString straight = StraightenApostrophes(text);
    // The views point into straight, which must outlive them and stay unchanged.
    std::vector<QStringView> lines;
    lines.reserve(size_t(straight.count(u'\n') + 1));
    for (qsizetype from = 0;;) {
        const qsizetype end = straight.indexOf(u'\n', from);
        QStringView line = QStringView(straight).mid(from, (end < 0 ? straight.size() : end) - from);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.push_back(line);
        if (end < 0)
            break;
        from = end + 1;
    }
    if (!lines.empty() && lines.back().isEmpty() && text.endsWith(u'\n'))
        lines.pop_back();
    const auto lineCount = qsizetype(lines.size());

    // The header: the scan ends once the name, a date and a count are known.
    static const QRegularExpression kRelease(QStringLiteral("^\\(Released .* .*, .*\\)$"));
    static const QRegularExpression kCountPrefix(QStringLiteral("^NUMBER:"), QRegularExpression::CaseInsensitiveOption);
    const QDate earliest(1899, 12, 30);
    for (qsizetype i = 0; i < lineCount; ++i) {
        const QString line = lines[size_t(i)].toString();
        if (i < 2 && header.setName.isEmpty())
            header.setName = CorrectSetName(SetNameOf(line));
        // Gives up early instead of scanning a long file to its end. A text of one line does not
        // get this far and is caught after the loop.
        if (i == 1 && header.setName.isEmpty())
            return fail(TextId(8079).value, {kPrefixMagic, kPrefixPatch});

        const QString trimmed = line.trimmed();
        if (trimmed.endsWith(QStringLiteral(" Cards Total"), Qt::CaseInsensitive)) {
            // "Number: 350 Cards Total" loses its prefix and LeadingInteger skips the blank left
            // behind, giving 350. Without a leading number the count is 0 and is refused.
            QString rest = trimmed;
            rest.remove(kCountPrefix);
            header.count = LeadingInteger(rest);
            if (header.count < 1 || header.count > 999999)
                return fail(TextId(8084).value, {QString::number(header.count)});
        }
        if (kRelease.match(line).hasMatch()) {
            QString rest = line;
            NextToken(rest); // "(Released"
            const QString monthWord = NextToken(rest);
            const QString dayWord = NextToken(rest);
            const QString yearWord = NextToken(rest);
            if (monthWord.isEmpty())
                return fail(TextId(8083).value);
            const int month = MonthNumber(monthWord);
            if (month == 0)
                return fail(TextId(8080).value, {monthWord});
            const qint64 day = LeadingInteger(dayWord);
            // The range is checked here, not the length of the month. February 30 passes and
            // leaves released invalid, so the scan goes on, though the set number is set.
            if (day < 1 || day > 31)
                return fail(TextId(8081).value, {dayWord});
            const qint64 year = LeadingInteger(yearWord);
            if (year < 1970 || year > 3000)
                return fail(TextId(8082).value, {yearWord});
            header.year = int(year);
            header.month = month;
            header.day = int(day);
            header.released = QDate(header.year, month, header.day);
            // October 1, 2001 gives 1 * 10000 + 10 * 100 + 1 = 11001. Only the last two digits of
            // the year enter.
            header.setNumber = (year % 100) * 10000 + month * 100 + day;
        }
        // Seen only while the header scan is running: the marker must stand no later than the line
        // that completes name, date and count.
        if (trimmed.compare(QStringLiteral("#NOSAVE"), Qt::CaseInsensitive) == 0)
            header.cacheOnly = true;
        // A release line is not required. Without one the scan runs through the whole file and the
        // set number stays 0, so cards without a number are counted from 1.
        if (!header.setName.isEmpty() && header.released.isValid() && header.released > earliest && header.count >= 1)
            break;
    }
    if (header.setName.isEmpty())
        return fail(TextId(8079).value, {kPrefixMagic, kPrefixPatch});
    if (header.count < 1)
        return fail(TextId(8085).value);

    // The records: the scan starts again at the first line. The list is made once for the count
    // the header gives (no more than the file has lines), so it never moves the records it holds.
    result.cards.reserve(qsizetype(std::min<qint64>(header.count, lineCount)));
    // The ids of a set follow this base: set number 11001 gives 11001000, and a first card without
    // a number gets 11001001. lastId is the highest id given out in sequence, and the next one
    // must lie above it.
    const qint64 firstId = header.setNumber * 1000;
    qint64 lastId = firstId;
    bool inCard = false;
    CardInfo card;
    QString previousTitle;
    QChar previousLetter;
    bool havePrevious = false;

    // Closes the record being read. It runs when a new card name appears and once after the last
    // line; before the first card it does nothing. Values that depend on the whole record are
    // settled here, because the fields may come in a different order from card to card.
    auto finish = [&]() {
        if (!inCard)
            return;
        if (card.OracleText.isEmpty())
            card.OracleText = card.RulesText;
        // The file gave no number, or one that did not fit. lastId moves only together with an id
        // that was really given.
        if (card.CardID == 0) {
            const qint64 next = lastId + 1;
            card.CardID = qint32(FitId(next));
            if (card.CardID != 0)
                lastId = next;
        }
        // CardStore looks both names up in tables, so an empty one gets a name that can be found
        // there. Cache-only cards do not go that way.
        if (!header.cacheOnly) {
            if (card.SpellTypeName.isEmpty())
                card.SpellTypeName = QStringLiteral("N/A");
            if (card.CreatureClassName.isEmpty())
                card.CreatureClassName = QStringLiteral("N/A");
        }
        result.cards.append(std::move(card));
        card = CardInfo();
    };

    static const QString kTwelveBlanks(12, u' ');
    for (qsizetype i = 0; i < lineCount; ++i) {
        const QStringView line = lines[size_t(i)];
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringView keyText = line.left(colon).trimmed();
        const auto is = [&keyText](const char* name) {
            return keyText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        QString value = CleanValue(line.mid(colon + 1).toString());
        while (i + 1 < lineCount) {
            const QStringView next = lines[size_t(i + 1)];
            // Indented lines continue the value even with a colon in them: below "Card Text:
            // Flying" a tabbed "T: Draw a card" is added as a second line. Lines without indent do
            // so only when they hold text and no colon, so an empty line ends the value.
            const bool continues = next.startsWith(u'\t') || next.startsWith(kTwelveBlanks)
                                   || (!next.trimmed().isEmpty() && !next.contains(u':'));
            if (!continues)
                break;
            value += kCrLf + CleanValue(next.toString());
            ++i;
        }
        // From here on "N/A" and a missing value are the same, an empty text.
        if (value.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0)
            value.clear();

        if (is("CARD NAME")) {
            finish();
            card = CardInfo();
            inCard = true;
            card.CardTitle = value;
            card.CardSetName = header.setName;
            QChar letter(u'A');
            // Equal titles in a row count up: three times "Forest" gives A, B and C, while another
            // title in between starts again at A. Only the basic lands store the letter.
            if (havePrevious && value == previousTitle)
                letter = QChar(previousLetter.unicode() + 1);
            previousTitle = value;
            previousLetter = letter;
            havePrevious = true;
            const QString legality = IsBasicLand(value) ? QStringLiteral("1") : QStringLiteral("2");
            card.TournClassic = card.TournBlock = card.TournExtended = card.TournStandard = legality;
            if (IsBasicLand(value))
                card.version = QString(letter);
            continue;
        }
        // Header lines with a colon also pass through this loop and are dropped here.
        if (!inCard)
            continue;
        if (is("CARD SET")) {
            card.CardSetName = FixSetNameApostrophe(value);
        } else if (is("CARD COLOR") || is("COLOR")) {
            // A colour of "N/A" has become empty by now and so gives "L".
            if (value == QLatin1String("Artifact"))
                card.ColorCode = QStringLiteral("A");
            else if (value.isEmpty())
                card.ColorCode = QStringLiteral("L");
            else
                card.ColorCode = value;
        } else if (is("MANA COST") || is("COST")) {
            card.CastingCost = value;
        } else if (is("TYPE & CLASS") || is("TYPE")) {
            const TypeLine type = SplitTypeLine(value);
            card.SpellTypeName = type.spellType;
            card.CreatureClassName = type.creatureClass;
        } else if (is("POW/TOU") || is("POW/TGH")) {
            const qsizetype slash = value.indexOf(u'/');
            if (slash >= 0) {
                card.Power = value.left(slash);
                card.Toughness = value.mid(slash + 1);
            }
        } else if (is("CARD TEXT") || is("RULES TEXT")) {
            card.RulesText = value;
        } else if (is("ORACLE TEXT")) {
            card.OracleText = value;
        } else if (is("FLAVOR TEXT")) {
            card.FlavorText = value;
        } else if (is("ARTIST")) {
            card.Artist = value;
        } else if (is("RARITY")) {
            card.RarityCode = value.left(2);
        } else if (is("SMALLIMAGE")) {
            card.SmallImagePath = value;
        } else if (is("LARGEIMAGE")) {
            card.LargeImagePath = value;
        } else if (is("CARD #") || is("NUMBER")) {
            const qint64 n = LeadingInteger(value);
            std::optional<qint64> id;
            if (n < 1000) {
                id = header.setNumber * 1000 + n;
            } else {
                // The set number followed by the number's digits; beyond 32 bits there is no id.
                const QString digits = QString::number(header.setNumber) + QString::number(n);
                bool ok = false;
                const qint64 joined = digits.toLongLong(&ok);
                // 1200 in set 11001 joins to 110011200. In set 930805 it would be 9308051200,
                // above the limit of 2147483647, so finish() has to number the card.
                if (ok && joined <= std::numeric_limits<qint32>::max())
                    id = joined;
            }
            if (id) {
                // Keeps these ids rising: after 11001005 a second card numbered 5 gets 11001006.
                if (*id <= lastId)
                    id = lastId + 1;
                if (*id <= std::numeric_limits<qint32>::max()) {
                    card.CardID = qint32(*id);
                    lastId = *id;
                }
            }
        } else if (is("CARD ID")) {
            // An absolute id; one beyond 32 bits cannot be set. It does not move the last id.
            const qint64 id = LeadingInteger(value);
            if (id == FitId(id))
                card.CardID = qint32(id);
        }
    }
    // No card name follows the last card, so it is closed here.
    finish();
    return result;
}

} // namespace tavik::foundation::cardsets
