#pragma once

#include <QString>
#include <QStringList>

namespace tavik::chat {

// One line of a script file: its actions in order, each text exactly as written (keyword
// included), and the keyword of the first action. Actions are addressed by 16-bit indexes.
class clsScriptLine {
public:
    // The most actions a line holds; more would not be reachable by a 16-bit index.
    static constexpr qsizetype MaxActions = 32767;

    QString LineKeyword;           // first action's keyword, without "<" and ">"
    QStringList ActionList;

    // Appends one action text; further actions beyond MaxActions are dropped.
    void Add(const QString& ActionItem);
    qint16 actLbound() const;      // 0
    qint16 actUbound() const;      // index of the last action, -1 when there is none
    // The action at the index; empty text outside the list.
    QString Actions(qint16 index) const;
};

} // namespace tavik::chat
