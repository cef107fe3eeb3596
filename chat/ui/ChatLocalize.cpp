/*
 * Applies the chat program's own caption and translation rules on top of the shared localizing
 * kit, and switches the language at run time. ChangeChatLanguage() loads the texts, sends each
 * open window through LocalizeChatForm(), and offers to close the program if the language really
 * changed.
 */
#include "chat/ui/ChatLocalize.h"

#include "chat/lang/ChatLanguageTexts.h"
#include "chat/ui/ChatUi.h"
#include "chat/util/BoxButtons.h"
#include "foundation/TextId.h"
#include "lookfeel/KitServices.h"

#include <QApplication>
#include <QWidget>

namespace tavik::chat {

namespace {

constexpr double kChatFloorPt = 8;

} // namespace

double fitChatSize(double widthTwips, double sizePt, qsizetype chars, bool chkOrCmd)
{
    // With 15 twips to a pixel, 80 becomes 1200, while 100 is already taken as twips and stays.
    if (widthTwips < 100)
        widthTwips *= lookfeel::kTwipsPerPixel;
    return lookfeel::fitCaptionSize(widthTwips, sizePt, chars, chkOrCmd, kChatFloorPt);
}

void FitChatCaption(QWidget* control, const QFont& buttonFont)
{
    lookfeel::FitCaption(control, buttonFont, kChatFloorPt, Qt::CaseInsensitive);
}

void LocalizeChatForm(QWidget* window, const lookfeel::TextLookup& lookup, const QFont& buttonFont)
{
    lookfeel::LocalizeRules rules;
    rules.sixteenBitIds = true;
    rules.tipsOfOtherKinds = true;
    // Captures the font by value, so the rule does not depend on the caller's reference.
    rules.fit = [buttonFont](QWidget* control) { FitChatCaption(control, buttonFont); };
    lookfeel::LocalizeForm(window, lookup, rules);
}

void LocalizeChatForm(QWidget* window, const ChatLanguageTexts& texts, const ChatUi& ui)
{
    LocalizeChatForm(window, texts.lookup(), ui.theme.font());
}

void ChangeChatLanguage(const LanguageChange& change, int mode)
{
    // Text 1 serves as the mark of the language: it is read before loading and compared
    // afterwards, and if it is equal no question is asked, though the windows have been translated
    // anyway.
    const QString before = change.texts.GetChatText(foundation::TextId(1));
    // A missing file has been told to the user; the texts in force stay.
    if (!change.texts.LoadChatLanguage(0))
        return;
    const QList<QWidget*> windows = change.openWindows ? change.openWindows() : QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        LocalizeChatForm(window, change.texts, change.ui);
    if (change.texts.GetChatText(foundation::TextId(1)) == before)
        return;
    // Both texts are looked up after loading, so the question appears in the new language.
    const int answer = change.ui.ShowMessageBox(change.texts.GetChatText(foundation::TextId(8038)), 4,
                                                change.texts.GetChatText(foundation::TextId(8039)), mode);
    if (answer == kBoxYes && change.closeMainWindow)
        change.closeMainWindow();
}

} // namespace tavik::chat
