/*
 * Folds nicks and channel names so that two spellings a server treats as equal become the same
 * text. Each mapping has a table for the ASCII range, built at compile time, and other characters
 * pass through unchanged. Both ways of folding first look for a character that changes, so text
 * already folded is used as it is.
 */
#include "chat/irc/CaseMapping.h"

#include <array>

namespace tavik::chat {

namespace {

constexpr char16_t foldChar(char16_t c, CaseMapping m)
{
    // Upper and lower case lie 32 apart in ASCII: "A" is 65, "a" is 97.
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    if (m == CaseMapping::Ascii)
        return c;
    switch (c) {
    case u'[':
        return u'{';
    case u']':
        return u'}';
    case u'\\':
        return u'|';
    case u'~':
        return m == CaseMapping::Rfc1459 ? u'^' : c;
    default:
        return c;
    }
}

// Only ASCII characters fold; a table per mapping answers them in one read.
struct FoldTable {
    std::array<char16_t, 128> map{};
    constexpr explicit FoldTable(CaseMapping m)
    {
        for (char16_t c = 0; c < 128; ++c)
            map[c] = foldChar(c, m);
    }
};

// The order must follow the CaseMapping enumerators, because table() uses the enumerator's value
// as the index.
constexpr FoldTable kTables[] = {FoldTable(CaseMapping::Rfc1459), FoldTable(CaseMapping::StrictRfc1459), FoldTable(CaseMapping::Ascii)};

inline char16_t fold(char16_t c, const FoldTable& t)
{
    return c < 128 ? t.map[c] : c;
}

inline const FoldTable& table(CaseMapping m)
{
    return kTables[int(m)];
}

// The position of the first character that folds to another, or n.
qsizetype firstFolding(const char16_t* s, qsizetype n, const FoldTable& t)
{
    qsizetype i = 0;
    while (i < n && fold(s[i], t) == s[i])
        ++i;
    return i;
}

} // namespace

CaseMapping caseMappingNamed(const QString& name)
{
    if (name.compare(QLatin1String("rfc1459"), Qt::CaseInsensitive) == 0)
        return CaseMapping::Rfc1459;
    if (name.compare(QLatin1String("strict-rfc1459"), Qt::CaseInsensitive) == 0)
        return CaseMapping::StrictRfc1459;
    return CaseMapping::Ascii;
}

QString foldCase(const QString& text, CaseMapping mapping)
{
    const FoldTable& t = table(mapping);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = firstFolding(s, n, t);
    if (i == n)
        return text;
    QString out = text;
    // The non-const data() detaches the copy, so the caller's shared text stays unchanged.
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    // Starts at the first character that changes: "ann[1]" begins at 3 and becomes "ann{1}".
    for (; i < n; ++i)
        d[i] = fold(d[i], t);
    return out;
}

FoldedKey::FoldedKey(const QString& text, CaseMapping mapping)
{
    const FoldTable& t = table(mapping);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = firstFolding(s, n, t);
    if (i == n) {
        m_key = QString::fromRawData(text.constData(), n); // text outlives the key
        return;
    }
    m_buffer.resize(n);
    for (qsizetype k = 0; k < i; ++k)
        m_buffer[k] = s[k];
    for (qsizetype k = i; k < n; ++k)
        m_buffer[k] = fold(s[k], t);
    // The key points into this object's own buffer, so a copied object would refer to the buffer
    // of another; that is why copying is deleted.
    m_key = QString::fromRawData(reinterpret_cast<const QChar*>(m_buffer.constData()), n);
}

} // namespace tavik::chat
