/*
 * Text and byte checks shared by the helpers; both public trimming steps run through trimBy, which
 * differs only in its predicate.
 */
#include "foundation/winhelpers/WinText.h"

namespace tavik::foundation::WinTools {

static bool isSpace(QChar c) { return c == QLatin1Char(' '); }
static bool isCrLf(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

template <typename Pred>
static QString trimBy(const QString& text, Pred pred)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && pred(text.at(begin)))
        ++begin;
    while (end > begin && pred(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString TrimCrLf(const QString& text)
{
    // The order matters: spaces outside the line breaks go first, otherwise they would shield the
    // breaks. Spaces inside the breaks remain.
    return trimBy(trimBy(text, isSpace), isCrLf);
}

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool HttpBodyUsable(const QByteArray& body)
{
    if (body.isEmpty() || body.startsWith('<') || body.startsWith("\n<"))
        return false;
    // The whole body is searched, so the phrase counts wherever it stands.
    return !body.toLower().contains("error 404");
}

} // namespace tavik::foundation::WinTools
