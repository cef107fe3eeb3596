#pragma once

// The pop-up menus the automation opens by kind ("card", "deck", "player", "form"), each added by
// the part of the table that owns the menu.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::table {

class MenuKinds {
public:
    using Opener = std::function<QJsonObject(const QStringList& args)>;

    void add(const QString& kind, Opener open) { m_kinds.insert(kind, std::move(open)); }
    // An error for a kind nobody added.
    QJsonObject open(const QString& kind, const QStringList& args) const
    {
        const auto it = m_kinds.constFind(kind);
        if (it == m_kinds.cend())
            return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no menu kind ") + kind}};
        return it.value()(args);
    }

private:
    QMap<QString, Opener> m_kinds;
};

} // namespace tavik::table
