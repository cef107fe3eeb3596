/*
 * Reads the text side of script arguments: it splits argument lists, decides whether a value
 * counts as true, and matches card titles against wildcard patterns. The splitters only cut text
 * and evaluate nothing. Title matching first turns the pattern into a list of items, then runs the
 * title through them while tracking which title positions can be reached. The functions keep no
 * state between calls.
 */
#include "dealer/script/ScriptText.h"

#include <vector>

namespace tavik::dealer::script {

// Empty parts are kept, so "A,,B" gives three and an empty argument gives one empty part.
// Parentheses do not protect a comma here.
QStringList argumentParts(const QString& argumentText) { return argumentText.split(u','); }

std::array<QString, 3> conditionalParts(const QString& argumentText)
{
    std::array<QString, 3> parts;
    std::size_t part = 0;
    qsizetype depth = 0;
    qsizetype start = 0;
    // The loop runs one position past the end, where a made-up comma closes the last part, even
    // inside an unclosed "(". So "F(1,2),X" gives "F(1,2)", "X" and an empty third part, while
    // "F(1,2" stays one part.
    for (qsizetype i = 0; i <= argumentText.size() && part < parts.size(); ++i) {
        const QChar c = i < argumentText.size() ? argumentText.at(i) : QChar(u',');
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // A stray ")" leaves the depth at 0; a negative depth would keep later commas from
            // splitting.
            if (depth > 0)
                --depth;
        } else if (c == u',' && (depth == 0 || i == argumentText.size())) {
            parts[part++] = argumentText.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return parts;
}

bool countsAsTrue(const Value& value)
{
    switch (value.kind()) {
    case ValueKind::Empty:
        return false;
    case ValueKind::Bool:
        return value.boolValue();
    case ValueKind::Int16:
    case ValueKind::Int32:
        return value.wholeValue() != 0;
    case ValueKind::Double:
        return value.numberValue() != 0;
    case ValueKind::Text:
        break;
    }
    const QString t = value.textValue().trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    if (isNumberText(t))
        return leadingNumber(t) != 0;
    return true;
}

namespace {

// One element of a title pattern.
struct PatternItem {
    enum Kind { AnyRun, AnyOne, Digit, Set, Literal } kind;
    QChar ch;          // Literal (folded)
    QString set;       // Set: single characters, folded
    QList<QPair<QChar, QChar>> ranges;
    bool negated = false;

    // Expects a character that is already folded, as literals and set members are. AnyRun is
    // handled by the caller, since it may cover no character or many.
    bool matches(QChar c) const
    {
        switch (kind) {
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Literal:
            return c == ch;
        case Set: {
            bool in = set.contains(c);
            for (const auto& r : ranges)
                in = in || (c >= r.first && c <= r.second);
            // With negated set the answer flips, so "[]" matches no character and "[!]" matches
            // any single one.
            return in != negated;
        }
        case AnyRun:
            break;
        }
        return false;
    }
};

QChar fold(QChar c) { return c.toCaseFolded(); }

std::vector<PatternItem> parsePattern(const QString& pattern)
{
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        PatternItem item{PatternItem::Literal, fold(c), {}, {}, false};
        if (c == u'%' || c == u'*') {
            item.kind = PatternItem::AnyRun;
        } else if (c == u'?') {
            item.kind = PatternItem::AnyOne;
        } else if (c == u'#') {
            item.kind = PatternItem::Digit;
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close >= 0) {
                item.kind = PatternItem::Set;
                qsizetype j = i + 1;
                if (j < close && pattern.at(j) == u'!')
                    item.negated = true, ++j;
                for (; j < close; ++j) {
                    // A range needs a character on both sides of "-" before the bracket, so in
                    // "[a-]" the "-" is an ordinary member. Ends in reverse order are swapped:
                    // "[f-a]" equals "[a-f]".
                    if (j + 2 < close && pattern.at(j + 1) == u'-') {
                        QChar a = fold(pattern.at(j)), b = fold(pattern.at(j + 2));
                        if (a > b)
                            std::swap(a, b);
                        item.ranges.append({a, b});
                        j += 2;
                    } else {
                        item.set.append(fold(pattern.at(j)));
                    }
                }
                i = close;
            } // an unclosed "[" is an ordinary character
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

bool matchesTitlePattern(const QString& title, const QString& pattern)
{
    const std::vector<PatternItem> items = parsePattern(pattern);
    // reach[j]: the first j characters of the title are matched by the items read so far.
    std::vector<char> reach(static_cast<std::size_t>(title.size()) + 1, 0);
    reach[0] = 1;
    for (const PatternItem& item : items) {
        // For title "abc" and pattern "a*c", reach goes from 1000 to 0100 after "a", 0111 after
        // "*" and 0001 after "c". Each item costs one pass over the title, so several "*" need no
        // backtracking.
        std::vector<char> next(reach.size(), 0);
        if (item.kind == PatternItem::AnyRun) {
            char any = 0;
            for (std::size_t j = 0; j < reach.size(); ++j)
                next[j] = any = char(any || reach[j]);
        } else {
            for (std::size_t j = 0; j + 1 < reach.size(); ++j) {
                if (reach[j] && item.matches(fold(title.at(qsizetype(j)))))
                    next[j + 1] = 1;
            }
        }
        reach.swap(next);
    }
    // Only the last position counts: the pattern must cover the whole title, and an empty pattern
    // matches only an empty title.
    return reach.back() != 0;
}

} // namespace tavik::dealer::script
