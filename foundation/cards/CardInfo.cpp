/*
 * Derives what is shown about a card from its record: the hover decision and text, the effective
 * colour, the colour names and the menu order. The hover results are stored in the mutable member
 * kept, so even const calls change a record, and its users must not call them from several threads
 * at once. ColorText builds on GetColorCode and ColorName, while Compare goes by the raw
 * ColorCode.
 */
#include "foundation/cards/CardInfo.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/winhelpers/WinText.h"

#include <QSet>

namespace tavik::foundation {
namespace {

const QChar kNoBreak(0x00A0);
const QChar kEmDash(0x2014); // byte 151 of Windows-1252
const QString kCrLf = QStringLiteral("\r\n");

struct BasicLand {
    const char16_t* name;
    const char16_t* colour;
};
constexpr BasicLand kBasicLands[] = {
    {u"Forest", u"G"}, {u"Mountain", u"R"}, {u"Island", u"U"}, {u"Swamp", u"B"}, {u"Plains", u"W"},
};

// Outer spaces only.
QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

// Trimmed of spaces and outer line breaks, every space a no-break space.
QString HoverWords(const QString& text)
{
    QString out = WinTools::TrimCrLf(text);
    out.replace(u' ', kNoBreak);
    return out;
}

// The first "(" and the next ")" after it, with everything between, removed; "@" becomes ",".
QString HoverOracle(QString text)
{
    const qsizetype open = text.indexOf(u'(');
    if (open >= 0) {
        // The search starts after the "(", so an earlier ")" is ignored, and an unclosed "("
        // stays. Only the first pair goes: "A (b) c (d)" keeps its "(d)".
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close >= 0)
            text.remove(open, close - open + 1);
    }
    text.replace(u'@', u',');
    return text;
}

} // namespace

bool CardInfo::ShowToolTip(const std::function<bool(qint32)>& isToken) const
{
    // The first answer stays for the life of the record; a later call with a different isToken
    // still gets it.
    if (kept.showToolTip)
        return *kept.showToolTip;
    bool show = true;
    if (ColorCode != QLatin1String("L")) {
        // With an empty isToken no card counts as a token.
        show = !ColorCode.isEmpty() && !(isToken && isToken(CardID));
    } else {
        bool basicName = false;
        // A title such as "Snow-Covered Forest" matches here, although GetColorCode wants the
        // whole title.
        for (const BasicLand& land : kBasicLands)
            basicName = basicName || CardTitle.contains(QString::fromUtf16(land.name), Qt::CaseSensitive);
        const QString unlimited = QStringLiteral("Unlimited");
        const bool anyUnlimited = TournClassic == unlimited || TournStandard == unlimited
                                  || TournExtended == unlimited || TournBlock == unlimited;
        show = !(basicName && anyUnlimited);
    }
    kept.showToolTip = show;
    return show;
}

QString CardInfo::GetToolTipText(CardInfoCache& cache) const
{
    // A composed text begins with a no-break space, so empty can only mean not yet composed.
    if (!kept.toolTipText.isEmpty())
        return kept.toolTipText;
    const CardInfoPtr cached = cache.GetCardInfo(CardID);
    // The shared pointer keeps the cached record alive while c refers to it. The words come from
    // that record, but the result is kept on this one.
    const CardInfo& c = cached ? *cached : *this;

    QString text = kNoBreak + HoverWords(c.CardTitle) + kCrLf + kNoBreak + HoverWords(c.SpellTypeName);
    const QString creatureClass = HoverWords(c.CreatureClassName);
    if (!creatureClass.isEmpty() && creatureClass != QLatin1String("N/A")) {
        // Drops the dash and the blank before it, so "Creature —" with the class "Elf" becomes
        // "Creature-Elf". Without a class the dash stays.
        if (text.endsWith(kEmDash))
            text.chop(2);
        text += u'-' + creatureClass;
    }
    text += kCrLf;
    const QString cost = TrimSpaces(c.CastingCost);
    if (!cost.isEmpty())
        text += kNoBreak + cost;
    const QString power = TrimSpaces(c.Power);
    if (!power.isEmpty() && power != QLatin1String("N/A")) {
        // Each cost character takes two off a run of nine blanks, down to one: "2GG" leaves 9 - 6
        // = 3, four or more characters leave 1.
        const qsizetype run = qMax<qsizetype>(1, 9 - 2 * cost.size());
        text += QString(run, kNoBreak) + power + u'/' + c.Toughness;
    }
    const QString oracle = WinTools::TrimCrLf(c.OracleText);
    if (!oracle.isEmpty())
        text += kCrLf + kCrLf + HoverOracle(oracle) + kCrLf;
    kept.toolTipText = NormalizeNewlines(text);
    return kept.toolTipText;
}

QString CardInfo::GetColorCode() const
{
    if (ColorCode != QLatin1String("L"))
        return ColorCode;
    for (const BasicLand& land : kBasicLands) {
        // Exact match only: "Forest" gives "G", "Snow-Covered Forest" falls through to "A".
        if (CardTitle == QString::fromUtf16(land.name))
            return QString::fromUtf16(land.colour);
    }
    return QStringLiteral("A");
}

QString CardInfo::ColorText() const
{
    const QString code = GetColorCode();
    // A cost of "2GWG" gives "Green/White": the 2 has no name and the second G was already seen.
    if (code == QLatin1String("Z") && !CastingCost.isEmpty()) {
        QString names;
        QSet<QChar> seen;
        for (const QChar ch : CastingCost) {
            if (seen.contains(ch))
                continue;
            seen.insert(ch);
            const QString letter(ch);
            const QString name = ColorName(letter);
            if (name != letter)
                names += name + u'/';
        }
        // Every name added ends in "/", so the last one is cut. A cost without colour letters,
        // such as "3", falls through to "Multicolor".
        if (!names.isEmpty())
            return names.chopped(1);
    }
    return ColorName(code);
}

int CardInfo::Compare(const CardInfo& other) const
{
    const auto place = [](const QString& code) {
        // The empty code needs its own case, because indexOf finds an empty text at 0, the place
        // of "B".
        return code.isEmpty() ? qsizetype(-1) : QStringLiteral("BUGRWZX").indexOf(code);
    };
    // QString::compare promises only the sign of its result, so it is brought to -1, 0 or 1.
    const auto sign = [](auto v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    if (const qsizetype a = place(ColorCode), b = place(other.ColorCode); a != b)
        return a < b ? -1 : 1;
    if (const int c = QString::compare(CardTitle, other.CardTitle, Qt::CaseSensitive); c != 0)
        return sign(c);
    // Zero does not mean the same card: CardID is not compared, and codes outside the list, such
    // as "L" and "A", share the place -1.
    return sign(QString::compare(CardSetName, other.CardSetName, Qt::CaseSensitive));
}

QString ColorName(const QString& code)
{
    static const struct {
        const char* code;
        const char* name;
    } names[] = {
        {"B", "Black"}, {"U", "Blue"},       {"G", "Green"},     {"R", "Red"},
        {"W", "White"}, {"Z", "Multicolor"}, {"X", "Colorless"},
    };
    for (const auto& entry : names) {
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.name);
    }
    // ColorText relies on getting the text back unchanged to recognise characters that name no
    // colour.
    return code;
}

} // namespace tavik::foundation
