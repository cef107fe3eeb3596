#pragma once

#include "foundation/TextId.h"

#include <QString>
#include <QStringList>

namespace tavik::foundation {

// Resolves a numeric text id with its arguments into the user's language. Whoever needs texts
// holds a reference to one; the language file fills in the real implementation.
class Texts {
public:
    virtual ~Texts() = default;
    virtual QString text(int id, const QStringList& args = {}) const = 0;
    // The same, for ids written as TextId(n) so that the text-id check finds them.
    QString text(TextId id, const QStringList& args = {}) const { return text(id.value, args); }
};

// Until the language texts are loaded: the id and the arguments as plain text.
class PlainTexts final : public Texts {
public:
    using Texts::text;
    QString text(int id, const QStringList& args = {}) const override
    {
        QString out = QString::number(id);
        for (const QString& a : args)
            out += QLatin1Char(' ') + a;
        return out;
    }
};

} // namespace tavik::foundation
