#pragma once

#include <QString>
#include <QVarLengthArray>

namespace tavik::chat {

// How a server compares nicks and channel names (the CASEMAPPING of its 005 reply). rfc1459, the
// default, folds A-Z and "[", "]", "\", "~" to a-z and "{", "}", "|", "^"; strict-rfc1459 leaves
// "~" alone; ascii folds A-Z only. An unknown name counts as ascii.
enum class CaseMapping { Rfc1459, StrictRfc1459, Ascii };

CaseMapping caseMappingNamed(const QString& name);
// The folded form; the same shared text when nothing changes.
QString foldCase(const QString& text, CaseMapping mapping);

// The folded form for a look-up, without allocating: key() is valid while this object and the
// text it was made from live.
class FoldedKey {
public:
    FoldedKey(const QString& text, CaseMapping mapping);
    FoldedKey(QString&&, CaseMapping) = delete;
    FoldedKey(const FoldedKey&) = delete;
    FoldedKey& operator=(const FoldedKey&) = delete;
    const QString& key() const { return m_key; }

private:
    QVarLengthArray<char16_t, 48> m_buffer;
    QString m_key;
};

} // namespace tavik::chat
