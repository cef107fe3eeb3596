/*
 * Turns a button set number into a table of buttons, then reads and names answers against that
 * table. No state is shared: the caller passes the result of themedBoxButtons on to the other two
 * functions.
 */
#include "chat/util/BoxButtons.h"

namespace tavik::chat {

BoxButtons themedBoxButtons(int set)
{
    const QString ok = QStringLiteral("OK");
    const QString cancel = QStringLiteral("Cancel");
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    const QString retry = QStringLiteral("Retry");
    switch (set) {
    case 0:
    case 16:
    case 48:
    case 64:
        return {{{ok, 2, kBoxOk}}, kBoxOk};
    case 1:
    case 32:
        return {{{ok, 3, kBoxOk}, {cancel, 1, kBoxCancel}}, kBoxOk};
    case 2:
        return {{{retry, 3, kBoxRetry}, {QStringLiteral("Ignore"), 1, kBoxIgnore}}, kBoxAbort};
    case 3:
        return {{{yes, 4, kBoxYes}, {no, 2, kBoxNo}, {cancel, 0, kBoxCancel}}, kBoxYes};
    case 4:
        return {{{yes, 3, kBoxYes}, {no, 1, kBoxNo}}, kBoxYes};
    case 5:
        return {{{retry, 3, kBoxRetry}, {cancel, 1, kBoxCancel}}, kBoxRetry};
    default:
        return {{}, 0};
    }
}

// For set 4, " yes " and "6" both give 6, while "1" gives nothing because that box has no OK
// button.
std::optional<int> boxAnswerOf(const BoxButtons& buttons, const QString& answer)
{
    const QString text = answer.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    for (const BoxButton& b : buttons.buttons) {
        if ((isNumber && number == b.code) || b.caption.compare(text, Qt::CaseInsensitive) == 0)
            return b.code;
    }
    return std::nullopt;
}

QString boxAnswerName(const BoxButtons& buttons, int code)
{
    for (const BoxButton& b : buttons.buttons) {
        if (b.code == code)
            return b.caption;
    }
    // Reached for set 2's Enter code, for example: no button gives 3, so the name is "3".
    return QString::number(code);
}

} // namespace tavik::chat
