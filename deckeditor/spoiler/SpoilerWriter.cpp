/*
 * Builds the Windows-1252 bytes of a card-set file from the rows of a card grid. CardsOfGrid
 * copies the rows into plain cards, and the later steps work on those cards without the grid. The
 * header and the records are separate byte strings, so a caller can write them one at a time or
 * have SpoilerFile join them; the header's count is passed in and has to match the records that
 * follow. Two further functions turn a typed name and a stored picture path into names for the
 * disk.
 */
#include "deckeditor/spoiler/SpoilerWriter.h"

#include "deckeditor/db/Columns.h"
#include "foundation/cards/Pictures.h"
#include "foundation/grids/GridView.h"
#include "platform/Cp1252.h"

#include <QFileInfo>

#include <algorithm>

namespace tavik::deckeditor::spoiler {

namespace {

using db::CardCol;
using db::col;

const QString kCrLf = QStringLiteral("\r\n");

// Compares the whole text without trimming, so " N/A" does not match; power and toughness are
// trimmed before they come here.
bool NotApplicable(const QString& text)
{
    return text.compare(QStringLiteral("N/A"), Qt::CaseInsensitive) == 0;
}

QString Line(const char* label, const QString& value)
{
    return QLatin1String(label) + value + kCrLf;
}

} // namespace

QList<SpoilerCard> CardsOfGrid(const foundation::grids::GridView& grid)
{
    QList<SpoilerCard> cards;
    for (int r = 1; r < grid.rows(); ++r) {
        // Cells are addressed by column constant and come back as text, which is why the id is
        // parsed while the other fields are taken over as they are.
        const auto cell = [&grid, r](CardCol c) { return grid.textMatrix(r, col(c)); };
        if (cell(CardCol::CardID).isEmpty())
            continue;
        SpoilerCard card;
        card.id = cell(CardCol::CardID).toLongLong();
        card.title = cell(CardCol::CardTitle);
        card.setName = cell(CardCol::CardSetName);
        card.colorCode = cell(CardCol::ColorCode);
        card.castingCost = cell(CardCol::CastingCost);
        card.power = cell(CardCol::Power);
        card.toughness = cell(CardCol::Toughness);
        card.rulesText = cell(CardCol::RulesText);
        card.flavorText = cell(CardCol::FlavorText);
        card.oracleText = cell(CardCol::OracleText);
        card.smallImagePath = cell(CardCol::SmallImagePath);
        card.largeImagePath = cell(CardCol::LargeImagePath);
        card.rarityCode = cell(CardCol::RarityCode);
        card.spellType = cell(CardCol::SpellTypeName);
        card.creatureClass = cell(CardCol::CreatureClassName);
        cards << card;
    }
    return cards;
}

QString FormatSpoilerText(const QString& text)
{
    QString out = text;
    // Double breaks must be joined before the tabs go in, because tabs between two breaks would
    // hide the pair. "Flying", an empty line and "Haste" become "Flying", CR LF, two tabs and
    // "Haste". The replacement runs once over the text, so three breaks in a row leave two.
    out.replace(kCrLf + kCrLf, kCrLf);
    out.replace(kCrLf, kCrLf + QStringLiteral("\t\t"));
    qsizetype first = 0;
    qsizetype last = out.size();
    // Only the space character is cut. A text that ends in a line break therefore keeps that break
    // and its two tabs, which trimmed() would remove.
    while (first < last && out.at(first) == u' ')
        ++first;
    while (last > first && out.at(last - 1) == u' ')
        --last;
    out = out.mid(first, last - first);
    out.replace(QChar(0x2019), u'\'');
    return out;
}

QString ProposeSpoilerName(const QList<SpoilerCard>& cards)
{
    QStringList sets;
    // Runs parallel to the set names: the count at a position belongs to the name at the same
    // position.
    QList<int> counts;
    for (const SpoilerCard& card : cards) {
        const qsizetype at = sets.indexOf(card.setName);
        if (at >= 0) {
            ++counts[at];
        } else {
            sets << card.setName;
            counts << 1;
        }
    }
    QString name;
    for (qsizetype i = 0; i < sets.size(); ++i)
        name += sets.at(i) + u' ' + QString::number(counts.at(i)) + u' ';
    // Takes off the space after the last count; with no cards the text is empty and stays so.
    name.chop(1);
    return name;
}

// Each replaced character gives one underscore, so different names can share a stem: "A B" and
// "A.B" both give "A_B", and with it the same folder and file.
foundation::Expected<QString> SpoilerStem(const QString& name)
{
    if (name.isEmpty())
        return foundation::fail(QStringLiteral("no name"));
    QString stem = name;
    for (QChar c : {u' ', u'.', u'\\', u'/', u':'})
        stem.replace(c, u'_');
    if (stem == QLatin1String(".") || stem == QLatin1String(".."))
        return foundation::fail(QStringLiteral("the name names no folder of its own"));
    return stem;
}

QString ReleaseLine(const QDate& date)
{
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    // An invalid date has month 0, which would index before the table; clamped to 1, it gives
    // "(Released January 0, 0000)".
    const int month = std::clamp(date.month(), 1, 12);
    return QStringLiteral("(Released ") + QLatin1String(kMonths[month - 1]) + u' ' + QString::number(date.day())
           + QStringLiteral(", ") + QString::number(date.year()).rightJustified(4, u'0') + u')';
}

QByteArray SpoilerHeader(const QString& name, int count, const QDate& date)
{
    const QString text = name + QStringLiteral(" Spoiler") + kCrLf + QStringLiteral("Tavik Generated Card Patch") + kCrLf
                         + ReleaseLine(date) + kCrLf + kCrLf + QString::number(count) + QStringLiteral(" Cards Total")
                         + kCrLf + kCrLf;
    return platform::Cp1252::encode(text);
}

QByteArray SpoilerRecord(const SpoilerCard& card, const QString& artist)
{
    QString type = card.spellType;
    // "Creature" with the class "Elf" gives the two joined by a dash; an empty class or "N/A"
    // leaves the spell type alone.
    if (!card.creatureClass.isEmpty() && !NotApplicable(card.creatureClass))
        type += QStringLiteral(" \u2014 ") + card.creatureClass;
    const QString power = card.power.trimmed();
    const QString toughness = card.toughness.trimmed();
    // Both values are needed: 2 and 3 give "2/3", while 2 and "N/A" leave the line with its label
    // only. The values stay text, so they need not be numbers.
    const bool strength = !power.isEmpty() && !toughness.isEmpty() && !NotApplicable(power) && !NotApplicable(toughness);
    const QString artistText = NotApplicable(artist) ? QString() : FormatSpoilerText(artist);

    // These labels are written even when their value is empty, so they appear in the same order in
    // each record; only the image lines below can be absent.
    QString text = Line("Card Name:\t", card.title) + Line("Card Set:\t", card.setName)
                   + Line("Card Color:\t", card.colorCode) + Line("Mana Cost:\t", card.castingCost)
                   + Line("Type & Class:\t", type) + Line("Pow/Tou:\t", strength ? power + u'/' + toughness : QString())
                   + Line("Card Text:\t", FormatSpoilerText(card.rulesText))
                   + Line("Oracle Text:\t", FormatSpoilerText(card.oracleText))
                   + Line("Flavor Text:\t", FormatSpoilerText(card.flavorText)) + Line("Artist:\t\t", artistText)
                   + Line("Rarity:\t\t", card.rarityCode);
    if (card.largeImagePath.compare(foundation::DefaultPicturePath(card.id, true), Qt::CaseInsensitive) != 0)
        text += Line("LargeImage:\t", card.largeImagePath);
    if (card.smallImagePath.compare(foundation::DefaultPicturePath(card.id, false), Qt::CaseInsensitive) != 0)
        text += Line("SmallImage:\t", card.smallImagePath);
    text += Line("Card ID:\t", QString::number(card.id)) + kCrLf;
    return platform::Cp1252::encode(text);
}

// Gives the same bytes as writing the header and then each record by hand. An empty look-up
// function is allowed and leaves the artist empty.
QByteArray SpoilerFile(const QString& name, const QList<SpoilerCard>& cards,
                       const std::function<QString(qint64 cardId)>& artistOf, const QDate& date)
{
    QByteArray bytes = SpoilerHeader(name, int(cards.size()), date);
    for (const SpoilerCard& card : cards)
        bytes += SpoilerRecord(card, artistOf ? artistOf(card.id) : QString());
    return bytes;
}

QString PictureCopyName(qint64 cardId, const QString& source)
{
    QString file = source;
    // QFileInfo takes a backslash as a separator only on Windows. With slashes, "sets.v2\pic" has
    // no extension and card 7 gets the name "7", instead of taking the text after the folder's
    // dot.
    file.replace(u'\\', u'/');
    const QString suffix = QFileInfo(file).suffix();
    return suffix.isEmpty() ? QString::number(cardId) : QString::number(cardId) + u'.' + suffix;
}

} // namespace tavik::deckeditor::spoiler
