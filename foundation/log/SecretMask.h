#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

namespace tavik::foundation {

// Hides secrets in text bound for a log. Each rule is a pattern and its replacement (with \1
// style back references); every rule runs over the whole text in the order added. The rule
// every log starts with hides the value of a PASSWORD= field (any case) up to the next ";".
class SecretMask {
public:
    SecretMask();

    void addRule(const QString& pattern, const QString& replacement);
    QString apply(const QString& text) const;

private:
    struct Rule {
        QRegularExpression pattern;
        QString replacement;
    };
    QList<Rule> m_rules;
};

} // namespace tavik::foundation
