/*
 * Assembles a message by appending to one string, the constructor writing the command and each
 * later call one ";KEY=value" field, so call order is field order.
 */
#include "session/proto/MessageBuilder.h"

#include "foundation/text/Escape.h"

namespace tavik::session::proto {

namespace {

// Rejects the field separators, the NUL that ends a message, and '#' and '%'; an empty value
// passes.
bool isFieldSafe(QStringView value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u'=' || u == u'#' || u == u'%' || u == 0)
            return false;
    }
    return true;
}

} // namespace

MessageBuilder::MessageBuilder(QStringView command, CommandForm form)
{
    if (form == CommandForm::CmdKey)
        message_ = QStringLiteral("CMD");
    message_ += QLatin1Char('=');
    if (isFieldSafe(command))
        message_ += command;
    else
        message_ += foundation::EscapeField(command.toString());
}

void MessageBuilder::addKey(QStringView key)
{
    // Keys are written unescaped, so callers must pass plain ones; the assertion is gone in builds
    // without debug checks.
    Q_ASSERT(!key.isEmpty() && isFieldSafe(key));
    message_ += QLatin1Char(';');
    message_ += key;
    message_ += QLatin1Char('=');
}

MessageBuilder& MessageBuilder::text(QStringView key, const QString& value)
{
    addKey(key);
    message_ += foundation::EscapeField(value);
    return *this;
}

MessageBuilder& MessageBuilder::word(QStringView key, QStringView value)
{
    addKey(key);
    // "LIBRARY" goes out unchanged, while "A;B" is escaped so that B does not start a new field.
    if (isFieldSafe(value))
        message_ += value;
    else
        message_ += foundation::EscapeField(value.toString());
    return *this;
}

MessageBuilder& MessageBuilder::number(QStringView key, qint64 value)
{
    addKey(key);
    message_ += QString::number(value);
    return *this;
}

MessageBuilder& MessageBuilder::flag(QStringView key, bool value)
{
    addKey(key);
    message_ += value ? QLatin1String("-1") : QLatin1String("0");
    return *this;
}

} // namespace tavik::session::proto
