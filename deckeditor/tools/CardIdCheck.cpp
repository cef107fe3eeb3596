#include "deckeditor/tools/CardIdCheck.h"

#include <algorithm>

namespace tavik::deckeditor::tools::CardIdCheck {

void ResultTable::add(qint32 setId, const Entry& entry)
{
    auto it = m_index.constFind(setId);
    if (it == m_index.constEnd()) {
        it = m_index.insert(setId, int(m_groups.size()));
        m_groups.push_back({setId, {}});
    }
    m_groups[size_t(*it)].cards.append(entry);
}

int ResultTable::cardCount() const
{
    int n = 0;
    for (const Group& g : m_groups)
        n += int(g.cards.size());
    return n;
}

Lists FromReference(const QHash<qint32, QString>& sets, const QHash<qint32, QString>& cards)
{
    Lists out;
    out.sets = sets;
    out.cards.reserve(size_t(cards.size()));
    for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
        const qsizetype tab = it.value().indexOf(QLatin1Char('\t'));
        Card c;
        c.id = it.key();
        c.setId = it.value().left(tab).toInt();
        c.title = tab < 0 ? QString() : it.value().mid(tab + 1);
        out.cards.push_back(std::move(c));
    }
    std::sort(out.cards.begin(), out.cards.end(), [](const Card& a, const Card& b) { return a.id < b.id; });
    return out;
}

Result Compare(const Lists& reference, const Lists& local)
{
    // Each side's first line of an id counts.
    auto index = [](const std::vector<Card>& cards) {
        QHash<qint32, const Card*> byId;
        byId.reserve(qsizetype(cards.size()));
        for (const Card& c : cards)
            if (!byId.contains(c.id))
                byId.insert(c.id, &c);
        return byId;
    };
    const QHash<qint32, const Card*> localById = index(local.cards);
    const QHash<qint32, const Card*> referenceById = index(reference.cards);
    Result r;
    for (const Card& ref : reference.cards) {
        if (referenceById.value(ref.id) != &ref)
            continue;
        const Card* mine = localById.value(ref.id);
        if (!mine) {
            r.missing.add(ref.setId, {ref.id, ref.title, {}});
        } else if (mine->title != ref.title) {
            r.invalidTitle.add(ref.setId, {ref.id, mine->title, ref.title});
        } else {
            const QString referenceSet = reference.sets.value(ref.setId);
            if (local.sets.value(mine->setId) != referenceSet)
                r.invalidSet.add(mine->setId, {ref.id, mine->title, referenceSet});
        }
    }
    for (const Card& mine : local.cards) {
        if (localById.value(mine.id) == &mine && !referenceById.contains(mine.id))
            r.extra.add(mine.setId, {mine.id, mine.title, {}});
    }
    return r;
}

std::vector<QStringList> GroupRows(const ResultTable& table, const QHash<qint32, QString>& setNames)
{
    std::vector<QStringList> rows;
    for (const Group& g : table.groups())
        rows.push_back({setNames.value(g.setId), QString::number(g.cards.size())});
    return rows;
}

std::vector<QStringList> CardRows(const ResultTable& table, int groupPosition, bool withReal)
{
    std::vector<QStringList> rows;
    if (groupPosition < 0 || size_t(groupPosition) >= table.groups().size())
        return rows;
    for (const Entry& e : table.groups()[size_t(groupPosition)].cards) {
        QStringList row{QString::number(e.cardId), e.title};
        if (withReal)
            row << e.real;
        rows.push_back(row);
    }
    return rows;
}

QString SetsText(const QHash<qint32, QString>& sets)
{
    QList<qint32> ids = sets.keys();
    std::sort(ids.begin(), ids.end());
    QString out;
    for (qint32 id : ids)
        out += QString::number(id) + QLatin1Char('\t') + sets.value(id) + QStringLiteral("\r\n");
    return out;
}

QString CardsText(const std::vector<Card>& cards, const std::function<void(int, int)>& progress)
{
    std::vector<const Card*> sorted;
    sorted.reserve(cards.size());
    for (const Card& c : cards)
        sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Card* a, const Card* b) { return a->id < b->id; });
    QString out;
    const int total = int(sorted.size());
    for (int i = 0; i < total; ++i) {
        const Card& c = *sorted[size_t(i)];
        out += QString::number(c.id) + QLatin1Char('\t') + QString::number(c.setId) + QLatin1Char('\t') + c.title
             + QStringLiteral("\r\n");
        if (progress && i % 100 == 0)
            progress(i + 1, int(qint64(i + 1) * 100 / total));
    }
    return out;
}

} // namespace tavik::deckeditor::tools::CardIdCheck
