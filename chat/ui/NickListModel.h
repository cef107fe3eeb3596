#pragma once

#include "chat/core/ChatWindowModel.h"

#include <QAbstractListModel>

namespace tavik::chat {

// The rows of a channel's nick list: the core's list as it stands, one column "User Name". A new
// list replaces the rows in one reset without work per row, so a channel of a hundred thousand
// users redraws as cheaply as a small one.
class NickListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // A row's rank (0 highest) under this role.
    static constexpr int kRankRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setEntries(const QList<ChatWindowModel::NickEntry>& entries);
    const QList<ChatWindowModel::NickEntry>& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ChatWindowModel::NickEntry> m_entries;
};

} // namespace tavik::chat
