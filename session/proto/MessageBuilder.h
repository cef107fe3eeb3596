#pragma once

#include <QString>

namespace tavik::session::proto {

// Builds one protocol message: the command field first, then the fields in the order given.
// Text values are escaped here, so no sender ever joins fields by hand.
//   MessageBuilder(u"M").number(u"SP", 0).word(u"F", u"LIBRARY").text(u"NAME", name).toString()
//   gives "=M;SP=0;F=LIBRARY;NAME=..."; with CommandForm::CmdKey it begins "CMD=M".
class MessageBuilder {
public:
    enum class CommandForm { EmptyKey, CmdKey };

    explicit MessageBuilder(QStringView command, CommandForm form = CommandForm::EmptyKey);

    // A text value (names, free texts, card lists, picture data): escaped.
    MessageBuilder& text(QStringView key, const QString& value);
    // A plain word written as it stands (zone words, keywords). A word holding a character that
    // would break the field syntax is escaped instead, so it can never split the message.
    MessageBuilder& word(QStringView key, QStringView value);
    // A whole number in decimal.
    MessageBuilder& number(QStringView key, qint64 value);
    // A Boolean sent as a number: -1 true, 0 false.
    MessageBuilder& flag(QStringView key, bool value);

    const QString& toString() const { return message_; }

private:
    void addKey(QStringView key);
    QString message_;
};

} // namespace tavik::session::proto
