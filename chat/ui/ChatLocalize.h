#pragma once

#include "lookfeel/Localize.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tavik::chat {

class ChatLanguageTexts;
class ChatUi;

// The size TavikChat fits a caption to: a width under 100 is taken as pixels (x 15), k is 3 for
// controls named "chk"/"cmd" (any case), and the result is never below 8 points.
double fitChatSize(double widthTwips, double sizePt, qsizetype chars, bool chkOrCmd);

// Gives a control the chat theme's button font (name and flags, its own size) and shrinks the
// size until the caption fits (fitChatSize).
void FitChatCaption(QWidget* control, const QFont& buttonFont);

// Translates a chat window's numeric captions, tags and tool tips when it loads (the kit's walk
// with the chat program's rules: ids are 16-bit, tool tips of every kind, translated labels,
// plain buttons, check boxes, skinned buttons and tab strips are fitted with the button font).
void LocalizeChatForm(QWidget* window, const lookfeel::TextLookup& lookup, const QFont& buttonFont);
void LocalizeChatForm(QWidget* window, const ChatLanguageTexts& texts, const ChatUi& ui);

// The language button of the setup dialog: runs the chooser, translates the open windows and,
// when the language changed, asks (texts 8038 and 8039, Yes/No, in the given box mode) whether
// to close the program now, so that it starts again in the new language.
struct LanguageChange {
    ChatLanguageTexts& texts;
    ChatUi& ui;
    std::function<QList<QWidget*>()> openWindows; // default: the application's top-level widgets
    std::function<void()> closeMainWindow;
};
void ChangeChatLanguage(const LanguageChange& change, int mode);

} // namespace tavik::chat
