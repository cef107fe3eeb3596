#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavik::chat {

// Answer codes of the chat program's boxes (those of the standard message box).
enum BoxAnswer { kBoxOk = 1, kBoxCancel = 2, kBoxAbort = 3, kBoxRetry = 4, kBoxIgnore = 5, kBoxYes = 6, kBoxNo = 7 };

// The buttons of the themed message box for a button set: slot 0 is the rightmost of five.
struct BoxButton {
    QString caption;
    int slot = 0;
    int code = 0;
};
struct BoxButtons {
    std::vector<BoxButton> buttons; // left to right
    int enterCode = 0;              // what Enter answers
};

// 0, 16, 48, 64: OK; 1, 32: OK, Cancel; 2: Retry, Ignore (Enter 3); 3: Yes, No, Cancel; 4: Yes,
// No; 5: Retry, Cancel; any other set: no button, Enter 0. Escape always answers 2.
BoxButtons themedBoxButtons(int set);

// An answer given from outside for a box: a button's caption (any case) or an answer code of
// one of its buttons; nothing when it names neither.
std::optional<int> boxAnswerOf(const BoxButtons& buttons, const QString& answer);

// The caption of the button that gives code, else the code as text (for the answers' log).
QString boxAnswerName(const BoxButtons& buttons, int code);

} // namespace tavik::chat
