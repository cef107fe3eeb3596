/*
 * Converts between settings text and a list of sections with entries. parse() splits lines, undoes
 * the escapes and feeds every pair through setValue(), so text and code obey the same rules for
 * lookup and duplicates; serialise() escapes on the way out. Lookups compare case-folded copies
 * kept beside the original spellings, and paths are normalised before folding. Malformed lines are
 * skipped, so one bad line does not cost the rest of the document.
 */
#include "platform/IniText.h"

#include <cctype>

namespace tavik::platform::IniText {

namespace {

// True for half of a surrogate pair without its partner beside it. UTF-8 cannot hold such a unit,
// so toUtf8() would lose it unless it is escaped first.
bool isLoneSurrogate(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

bool isControl(char16_t u)
{
    return u < 0x20 || u == 0x7F;
}

QString hex(unsigned value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

std::optional<unsigned> parseHex(QStringView text)
{
    bool ok = false;
    const unsigned v = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // toUInt() also takes a sign, outer spaces or a 0x prefix, so each character has to be a hex
    // digit: "+F" is refused here.
    for (QChar c : text)
        if (!isxdigit(c.toLatin1()))
            return std::nullopt;
    return v;
}

QString fold(const QString& text)
{
    return text.toCaseFolded();
}

} // namespace

QString normaliseKeyPath(const QString& keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// Escapes so that parse() can split and trim without harm: " a=b" becomes "%20a%3Db".
QString escapeName(const QString& name)
{
    static const QString special = QStringLiteral("%=[]\\;#");
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const char16_t u = c.unicode();
        // Only the first and last character need this, since parse() trims names; inner spaces
        // stay.
        const bool outerSpace = u == ' ' && (i == 0 || i == name.size() - 1);
        if (isLoneSurrogate(name, i))
            out += QStringLiteral("%u") + hex(u, 4);
        else if (special.contains(c) || isControl(u) || outerSpace)
            out += QLatin1Char('%') + hex(u, 2);
        else
            out += c;
    }
    return out;
}

// A broken escape fails the whole name: "50%" gives nothing, and parse() then skips the line.
std::optional<QString> unescapeName(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('u')) {
            if (i + 6 > text.size())
                return std::nullopt;
            const auto v = parseHex(text.mid(i + 2, 4));
            if (!v)
                return std::nullopt;
            out += QChar(char16_t(*v));
            // Five here and one from the loop step pass the six characters of %uHHHH.
            i += 5;
        } else {
            if (i + 3 > text.size())
                return std::nullopt;
            const auto v = parseHex(text.mid(i + 1, 2));
            if (!v)
                return std::nullopt;
            out += QChar(char16_t(*v));
            i += 2;
        }
    }
    return out;
}

// Leaves spaces and equals signs alone, because parse() takes all that follows the first equals
// sign untrimmed.
QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        const char16_t u = c.unicode();
        if (u == '\\')
            out += QStringLiteral("\\\\");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (isControl(u) || isLoneSurrogate(value, i))
            out += QStringLiteral("\\u") + hex(u, 4);
        else
            out += c;
    }
    return out;
}

// Unlike a name, a value is never refused: an unknown escape keeps its backslash, so "C:\temp"
// reads as written.
std::optional<QString> unescapeValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (i + 1 >= text.size()) {
            out += c; // a lone backslash of a hand-written file stays as it is
            continue;
        }
        const QChar k = text.at(++i);
        if (k == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (k == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (k == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (const auto v = k == QLatin1Char('u') && i + 4 < text.size() ? parseHex(text.mid(i + 1, 4)) : std::nullopt) {
            out += QChar(char16_t(*v));
            // i stands on the u, so this passes the four digits. Too few digits, or one that is
            // not hex, lead to the last branch and stay as text.
            i += 4;
        } else {
            out += c;
            out += k;
        }
    }
    return out;
}

// Expects a path both normalised and folded. The pointer holds only until m_sections changes.
Document::Section* Document::findSection(const QString& folded)
{
    for (Section& s : m_sections)
        if (s.folded == folded)
            return &s;
    return nullptr;
}

const Document::Section* Document::findSection(const QString& folded) const
{
    for (const Section& s : m_sections)
        if (s.folded == folded)
            return &s;
    return nullptr;
}

// An absent section or name gives no value, which differs from a stored empty string.
std::optional<QString> Document::value(const QString& keyPath, const QString& name) const
{
    const Section* s = findSection(fold(normaliseKeyPath(keyPath)));
    if (!s)
        return std::nullopt;
    const QString f = fold(name);
    for (const Entry& e : s->entries)
        if (e.folded == f)
            return e.value;
    return std::nullopt;
}

// Replacing keeps the entry's place and first spelling; only the value changes. New sections and
// names go to the end, so serialise() writes them in the order they were added.
void Document::setValue(const QString& keyPath, const QString& name, const QString& value)
{
    const QString path = normaliseKeyPath(keyPath);
    const QString folded = fold(path);
    Section* s = findSection(folded);
    if (!s) {
        m_sections.append(Section{path, folded, {}});
        s = &m_sections.last();
    }
    const QString f = fold(name);
    for (Entry& e : s->entries) {
        if (e.folded == f) {
            e.value = value;
            return;
        }
    }
    s->entries.append(Entry{name, f, value});
}

// A section left without entries stays in the list, so isEmpty() is still false, but serialise()
// leaves it out.
bool Document::removeValue(const QString& keyPath, const QString& name)
{
    Section* s = findSection(fold(normaliseKeyPath(keyPath)));
    if (!s)
        return false;
    const QString f = fold(name);
    for (qsizetype i = 0; i < s->entries.size(); ++i) {
        if (s->entries.at(i).folded == f) {
            s->entries.removeAt(i);
            return true;
        }
    }
    return false;
}

QByteArray Document::serialise() const
{
    QString text;
    for (const Section& s : m_sections) {
        if (s.entries.isEmpty())
            continue;
        // Escaped part by part, since escapeName() would turn the separators into %5C as well.
        QStringList parts;
        for (const QString& part : s.path.split(QLatin1Char('\\')))
            parts << escapeName(part);
        text += QLatin1Char('[') + parts.join(QLatin1Char('\\')) + QStringLiteral("]\n");
        for (const Entry& e : s.entries)
            text += escapeName(e.name) + QLatin1Char('=') + escapeValue(e.value) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

Document parse(const QByteArray& bytes)
{
    Document doc;
    const QString text = QString::fromUtf8(bytes);
    std::optional<QString> section;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Takes off just the CR of a CR LF; a CR within a value was written as \r by
        // escapeValue().
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Cleared first, so that entries under a broken header are skipped rather than added
            // to the section before it.
            section.reset();
            if (!trimmed.endsWith(QLatin1Char(']')))
                continue;
            QStringList parts;
            bool good = true;
            for (QStringView part : trimmed.mid(1, trimmed.size() - 2).split(QLatin1Char('\\'))) {
                const auto p = unescapeName(part);
                if (!p) {
                    good = false;
                    break;
                }
                parts << *p;
            }
            const QString path = normaliseKeyPath(parts.join(QLatin1Char('\\')));
            if (good && !path.isEmpty())
                section = path;
            continue;
        }
        if (!section)
            continue;
        // Names carry their equals signs escaped, so the first one ends the name: "a=b=c" gives a
        // the value "b=c". At position 0 there is no name.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const auto name = unescapeName(line.left(eq).trimmed());
        const auto value = unescapeValue(line.mid(eq + 1));
        if (!name || name->isEmpty() || !value)
            continue;
        // Repeated sections merge, and a repeated name, whatever its case, takes the last value.
        doc.setValue(*section, *name, *value);
    }
    return doc;
}

} // namespace tavik::platform::IniText
