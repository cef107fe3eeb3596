#include "chat/irc/CaseMapping.h"

namespace tavik::chat {

namespace {

char16_t fold(char16_t c, CaseMapping m)
{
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
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && fold(s[i], mapping) == s[i])
        ++i;
    if (i == n)
        return text;
    QString out = text;
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (; i < n; ++i)
        d[i] = fold(d[i], mapping);
    return out;
}

FoldedKey::FoldedKey(const QString& text, CaseMapping mapping)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && fold(s[i], mapping) == s[i])
        ++i;
    if (i == n) {
        m_key = text;
        return;
    }
    m_buffer.resize(n);
    for (qsizetype k = 0; k < n; ++k)
        m_buffer[k] = fold(s[k], mapping);
    m_key = QString::fromRawData(reinterpret_cast<const QChar*>(m_buffer.constData()), n);
}

} // namespace tavik::chat
