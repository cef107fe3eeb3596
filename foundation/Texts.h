#pragma once

#include "foundation/TextId.h"

#include <QString>
#include <QStringList>

namespace tavik::foundation {

// Resolves a numeric text id with its arguments into the user's language. Whoever needs texts
// holds a reference to one; the language file fills in the real implementation.
// Every id goes through TextId (written TextId(n) in code), so the build's text-id check sees it.
class Texts {
public:
    virtual ~Texts() = default;
    QString text(TextId id, const QStringList& args = {}) const { return textOf(id.value, args); }

protected:
    // The look-up itself, for the implementations.
    virtual QString textOf(int id, const QStringList& args) const = 0;
};

// Until the language texts are loaded: the id and the arguments as plain text.
class PlainTexts final : public Texts {
protected:
    QString textOf(int id, const QStringList& args) const override
    {
        QString out = QString::number(id);
        for (const QString& a : args)
            out += QLatin1Char(' ') + a;
        return out;
    }
};

} // namespace tavik::foundation
