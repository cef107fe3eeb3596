#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavik::deckeditor::tools {

// The card id checker's comparison of the local card database with the installed reference
// lists. Pure: lists in, four result tables out.
namespace CardIdCheck {

struct Card {
    qint32 id = 0;
    qint32 setId = 0;
    QString title;
};

// One side of the comparison: sets by id and cards in their order.
struct Lists {
    QHash<qint32, QString> sets;
    std::vector<Card> cards;
};

// A result table: set groups in the order of their first card, each card id with its kept
// title and, for the invalid lists, the reference value (title or set name) in `real`.
struct Entry {
    qint32 cardId = 0;
    QString title;
    QString real;
};
struct Group {
    qint32 setId = 0;
    QList<Entry> cards;
};
class ResultTable {
public:
    void add(qint32 setId, const Entry& entry);
    const std::vector<Group>& groups() const { return m_groups; }
    int cardCount() const;

private:
    std::vector<Group> m_groups;
    QHash<qint32, int> m_index; // set id -> position in m_groups
};

struct Result {
    ResultTable extra;        // local cards the reference lacks; groups by local set
    ResultTable missing;      // reference cards the local database lacks; by reference set
    ResultTable invalidTitle; // same id, title differs (exactly); by reference set, local title
    ResultTable invalidSet;   // same id and title, set names differ; by local set
};

// The reference lists as the program keeps them: card id -> "SetID<TAB>Title"; cards are taken
// in ascending id order (the order of the installed file).
Lists FromReference(const QHash<qint32, QString>& sets, const QHash<qint32, QString>& cards);

Result Compare(const Lists& reference, const Lists& local);

// The rows of a result grid: set name (from the given set table; empty when it lacks the id)
// and the number of cards, one per group.
std::vector<QStringList> GroupRows(const ResultTable& table, const QHash<qint32, QString>& setNames);
// The rows of the cards grid for one group: id and title, and the reference value when
// withReal is set. Empty for a position beyond the table.
std::vector<QStringList> CardRows(const ResultTable& table, int groupPosition, bool withReal);

// The two files in the reference format: "SetID<TAB>SetName" and "CardID<TAB>SetID<TAB>Title"
// lines ended by CR LF, ascending ids. progress(n, percent) runs after the 1st, 101st, 201st ...
// card line.
QString SetsText(const QHash<qint32, QString>& sets);
QString CardsText(const std::vector<Card>& cards, const std::function<void(int card, int percent)>& progress = {});

} // namespace CardIdCheck

} // namespace tavik::deckeditor::tools
