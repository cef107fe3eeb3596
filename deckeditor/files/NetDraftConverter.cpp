/*
 * Turns a plain text card list into the text of an XML deck file. ConvertNetDraft goes over the
 * same lines twice: first for the header, which ends at the first line not starting with "//",
 * then for the cards. A card line is reduced to count and title, the title is corrected, and the
 * CardPrintings lookup supplies the printings to choose from. Titles without a printing are
 * collected and the conversion goes on, so a caller has to look at notFound as well as at the
 * text.
 */
#include "deckeditor/files/NetDraftConverter.h"

#include "deckeditor/files/XmlDeckFile.h"

#include <QRegularExpression>

#include <cmath>

namespace tavik::deckeditor::files {

namespace {

struct Correction {
    const char* read;
    const char* used;
};

// The left side is compared with the whole title, ignoring case, and the first match is used. Its
// replacement is not looked up again, so an entry must lead straight to the final spelling.
constexpr Correction kCorrections[] = {
    {"Archmage Vedalken", "Vedalken Archmage"},
    {"Veldalken Archmage", "Vedalken Archmage"},
    {"Avenger en-Vec", "Avenger en-Dal"},
    {"Brutal Supression", "Brutal Suppression"},
    {"Cateral Overlord", "Cateran Overlord"},
    {"CopperLeaf Angel", "Copper-Leaf Angel"},
    {"Inviobility", "Inviolability"},
    {"Mageta, the Lion", "Mageta the Lion"},
    {"Nafs Asp", "Naf's Asp"},
    {"Sabertooth Tiger", "Sabretooth Tiger"},
    {"Seat of Synod", "Seat of the Synod"},
    {"Soulcatcher's Aerie", "Soulcatchers' Aerie"},
    {"Spinecrusher", "Spincrusher"},
    {"Assault/Battery", "Assault/Battery (Assault)"},
    {"Fire/Ice", "Fire/Ice (Fire)"},
    {"Illusion/Reality", "Illusion/Reality (Illusion)"},
    {"Life/Death", "Life/Death (Life)"},
    {"Night/Day", "Day/Night (Day)"},
    {"Order/Chaos", "Order/Chaos (Order)"},
    {"Pain/Suffering", "Pain/Suffering (Pain)"},
    {"Spite/Malice", "Spite/Malice (Spite)"},
    {"Stand/Deliver", "Stand/Deliver (Stand)"},
    {"Wax/Wane", "Wax/Wane (Wax)"},
};

// Sets whose printings are passed over when another printing exists.
constexpr const char* kSpecialSets[] = {
    "Magic Miscellaneous", "Chronicles",      "MTG Oversize Cards", "Portal Second Age",
    "MTG Starter 1999 Edition", "Portal- Three Kingdoms", "Portal", "Unglued",
    "Vanguard",            "Astral Set",      "Monty Python Set",
};

bool IsSpecialSet(const QString& name)
{
    for (const char* special : kSpecialSets) {
        if (name.compare(QLatin1String(special), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int CountOf(const QString& word)
{
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return 0;
    // A list never holds more copies than a deck can; the cap keeps a hostile count harmless.
    return int(std::min(std::trunc(value), 10000.0));
}

} // namespace

QString CollapseSpaces(const QString& text)
{
    static const QRegularExpression kSpaces(QStringLiteral(" {2,}"));
    QString out = text;
    out.replace(kSpaces, QStringLiteral(" "));
    return out;
}

QString CorrectedTitle(const QString& title)
{
    for (const Correction& c : kCorrections) {
        if (title.compare(QLatin1String(c.read), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c.used);
    }
    return title;
}

QStringList SplitLines(const QString& text)
{
    // CR LF has to be the first alternative, or each such line end would count as two breaks and
    // add an empty line. Text that ends in a break still yields a last empty line, which the
    // callers must tolerate.
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(kBreak);
}

NetDraftResult ConvertNetDraft(const QString& text, const QString& fileName, const CardPrintings& cards)
{
    const QStringList lines = SplitLines(text);
    XmlDeck deck;
    // "deck.txt" gives "deck". For a name shorter than four characters the length is held at 0,
    // because left() with a negative length returns the whole name.
    const QString fileTitle = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
    deck.title = fileTitle;
    const auto withoutLeadingSpaces = [](QString text) {
        while (text.startsWith(u' '))
            text.remove(0, 1);
        return text;
    };
    QStringList description;
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("//")))
            break;
        if (line.startsWith(QLatin1String("//NAME:"), Qt::CaseInsensitive)) {
            const QString name = withoutLeadingSpaces(line.mid(7));
            // With several name lines the last one counts, and an empty one brings back the file
            // name.
            deck.title = name.isEmpty() ? fileTitle : name;
        } else {
            description << withoutLeadingSpaces(line.mid(2));
        }
    }
    deck.description = description.join(QStringLiteral("\r\n"));

    NetDraftResult result;
    for (const QString& line : lines) {
        // The marker counts anywhere in the line, so a card line with a remark behind it is
        // dropped too.
        if (line.contains(QLatin1String("//")))
            continue;
        const QString collapsed = CollapseSpaces(line).trimmed();
        if (collapsed.isEmpty())
            continue;
        QStringList words = collapsed.split(u' ');
        const bool sideboard = words.first().compare(QLatin1String("SB:"), Qt::CaseInsensitive) == 0;
        if (sideboard)
            words.removeFirst();
        // A line holding just "SB:" has no words left, and takeFirst needs a list that is not
        // empty.
        if (words.isEmpty())
            continue;
        const int count = CountOf(words.takeFirst());
        const QString title = CorrectedTitle(words.join(u' '));
        const QList<CardPrinting> printings = cards.printings(title);
        if (printings.isEmpty()) {
            // The lookup comes before the count is tested, so an unknown title is reported even
            // when its count is 0.
            result.notFound << title;
            continue;
        }
        if (count <= 0)
            continue;
        // Starts from the highest set as the fallback and walks down to the first one that is not
        // special. With sets A, B and Chronicles in rising order, Chronicles is passed over and B
        // is chosen.
        const CardPrinting* chosen = &printings.last();
        for (qsizetype i = printings.size() - 1; i >= 0; --i) {
            if (!IsSpecialSet(printings[i].setName)) {
                chosen = &printings[i];
                break;
            }
        }
        QList<DeckFileCard>& into = sideboard ? deck.sideboard : deck.main;
        // One element per copy: a count of 4 appends four equal entries, titled as the database
        // spells the card.
        for (int i = 0; i < count; ++i)
            into.append({chosen->cardId, chosen->title, true});
    }
    result.xml = XmlDeckText(deck, QString());
    return result;
}

} // namespace tavik::deckeditor::files
