/*
 * Keeps entries in a vector for their order and a hash from key to position for lookups; nothing
 * is removed, so positions stay right.
 */
#include "deckeditor/layout/LayoutTable.h"

namespace tavik::deckeditor::layout {

bool LayoutTable::add(const QString& key, LayoutValue value)
{
    if (m_index.contains(key))
        return false;
    // The size before the append is the new entry's position.
    m_index.insert(key, int(m_entries.size()));
    m_entries.emplace_back(key, std::move(value));
    return true;
}

void LayoutTable::set(const QString& key, LayoutValue value)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.cend()) {
        add(key, std::move(value));
        return;
    }
    m_entries[size_t(*it)].second = std::move(value);
}

const LayoutValue* LayoutTable::find(const QString& key) const
{
    const auto it = m_index.constFind(key);
    // The pointer lasts until a new key is added, which may move the entries.
    return it == m_index.cend() ? nullptr : &m_entries[size_t(*it)].second;
}

QString LayoutKey(int editorState, const QString& reference)
{
    return QString::number(editorState) + QLatin1Char('.') + reference;
}

} // namespace tavik::deckeditor::layout
