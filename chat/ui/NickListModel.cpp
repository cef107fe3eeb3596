/*
 * Serves a stored copy of the nick entries to a view as rows of text and rank, replaced as a whole
 * by setEntries().
 */
#include "chat/ui/NickListModel.h"

namespace tavik::chat {

void NickListModel::setEntries(const QList<ChatWindowModel::NickEntry>& entries)
{
    // The reset makes views drop their old indexes and selection, and the entries may change only
    // between its two calls.
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int NickListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant NickListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ChatWindowModel::NickEntry& e = m_entries.at(index.row());
    if (role == Qt::DisplayRole)
        return e.text();
    if (role == kRankRole)
        return e.rank;
    return {};
}

QVariant NickListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("User Name");
    return QAbstractListModel::headerData(section, orientation, role);
}

} // namespace tavik::chat
