#pragma once

#include "foundation/Expected.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::directory {

// The directory's state as JSON for the automation's "dump <subject>": each part registers the
// subjects it owns (servers, transfers, xdcc).
class DumpSubjects {
public:
    using Dump = std::function<QJsonObject()>;

    // A subject registered again is replaced.
    void add(const QString& subject, Dump dump) { m_dumps.insert(subject, std::move(dump)); }
    QStringList subjects() const { return m_dumps.keys(); }
    foundation::Expected<QJsonObject> dump(const QString& subject) const
    {
        const auto it = m_dumps.constFind(subject);
        if (it == m_dumps.cend())
            return foundation::fail(
                QStringLiteral("no dump subject '%1' (known: %2)").arg(subject, subjects().join(QStringLiteral(", "))));
        return (*it)();
    }

private:
    QMap<QString, Dump> m_dumps;
};

} // namespace tavik::directory
