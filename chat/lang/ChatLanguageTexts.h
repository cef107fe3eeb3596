#pragma once

#include "foundation/Expected.h"
#include "foundation/TextId.h"
#include "foundation/Texts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform

namespace tavik::foundation {
class RegKeys;
}

namespace tavik::chat {

// TavikChat's language texts: the chosen column of db\Language.dat (the language choice is
// Tavik's LanguageID setting), look-ups with arguments, and language-neutral lines from other
// users ("id:sender:arg1:...") shown in the local language.
class ChatLanguageTexts final : public foundation::Texts {
public:
    // A message box of the chat program: text, button set, title; returns the answer code.
    using MessageBox = std::function<int(const QString& text, int buttons, const QString& title)>;
    // The window's AddText: the rendered line and True.
    using AddText = std::function<void(const QString& text, bool flag)>;
    using LogLine = std::function<void(const QString&)>;

    // A looked-up text never grows beyond this many characters through its arguments.
    static constexpr qsizetype kMaxTextLength = 65536;

    ChatLanguageTexts(const platform::DataFolder& folder, foundation::RegKeys& settings, platform::Prompts& prompts,
                      LogLine log);

    // The chat program's boxes (until set: the prompts' message box).
    void setMessageBox(MessageBox box) { m_messageBox = std::move(box); }

    // Loads the column of languageId, else of the stored LanguageID; 0 runs the chooser and
    // stores the choice. An error: the file is missing (the user has been told).
    foundation::Expected<void> LoadChatLanguage(std::optional<int> languageId = std::nullopt);

    // The text of an id: "<T>" and "<CL>" first, then "<A1>", "<A2>", ... in turn, each once over
    // the whole text (a later placeholder brought in by an argument is replaced too). The result
    // stops at kMaxTextLength characters.
    QString GetChatText(foundation::TextId id, const QStringList& args = {}) const;
    std::function<QString(int)> lookup() const;

    // A language-neutral line without its middle dot: "<CLI>" becomes the sender (in the caller's
    // line too), then the line renders as ShowChatText of its first field and the rest.
    void ShowReceivedChatText(const AddText& addText, QString& line, const QString& sender = {}) const;
    // fields[0] is the sender and never an argument; fields[n] fills "<An>". Each placeholder of
    // the looked-up text takes its field as it stands, in one pass.
    void ShowChatText(const AddText& addText, int id, const QStringList& fields) const;
    // The same rendering without a window.
    QString renderChatText(int id, const QStringList& fields) const;

    int LanguageID() const { return m_languageId; }
    const QStringList& languageNames() const { return m_names; }
    const QHash<QString, QString>& texts() const { return m_texts; }

protected:
    QString textOf(int id, const QStringList& args) const override;

private:
    QString plain(int id) const;

    const platform::DataFolder& m_folder;
    foundation::RegKeys& m_settings;
    platform::Prompts& m_prompts;
    LogLine m_log;
    MessageBox m_messageBox;

    QHash<QString, QString> m_texts;
    QStringList m_names;
    int m_languageId = 1;
};

} // namespace tavik::chat
