/*
 * Loads one column of the language file into a hash keyed by the id in text form and renders texts
 * from it. There are two ways to fill placeholders: textOf(), behind GetChatText() and lookup(),
 * replaces them one number after another under a length limit, while renderChatText(), behind the
 * two Show methods, fills them in a single pass. Both start from plain(), where an id without a
 * text gives an empty string.
 */
#include "chat/lang/ChatLanguageTexts.h"

#include "foundation/RegKeys.h"
#include "foundation/lang/LanguageFile.h"
#include "foundation/text/WholeNumber.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"

namespace tavik::chat {

namespace {


// text with every placeholder replaced by value, the result cut at limit characters.
QString replaceCapped(const QString& text, const QString& placeholder, const QString& value, qsizetype limit, bool& cut)
{
    const qsizetype count = text.count(placeholder);
    if (count == 0)
        return text;
    // The final length is known before anything is built: 10 characters with two "<A1>" and a
    // value of 5 give 10 + 2 * (5 - 4) = 12.
    if (text.size() + count * (value.size() - placeholder.size()) <= limit) {
        QString out = text;
        return out.replace(placeholder, value);
    }
    cut = true;
    QString out;
    out.reserve(limit);
    qsizetype from = 0;
    // Each piece is cut to the room left, so out ends at limit and the full, possibly huge, result
    // is never built.
    while (out.size() < limit) {
        const qsizetype at = text.indexOf(placeholder, from);
        if (at < 0) {
            out += QStringView(text).mid(from, limit - out.size());
            break;
        }
        out += QStringView(text).mid(from, std::min(at - from, limit - out.size()));
        if (out.size() < limit)
            out += QStringView(value).left(limit - out.size());
        from = at + placeholder.size();
    }
    return out;
}

} // namespace

ChatLanguageTexts::ChatLanguageTexts(const platform::DataFolder& folder, foundation::RegKeys& settings,
                                     platform::Prompts& prompts, LogLine log)
    : m_folder(folder)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_log(std::move(log))
{
}

foundation::Expected<void> ChatLanguageTexts::LoadChatLanguage(std::optional<int> languageId)
{
    const std::optional<foundation::lang::LanguageFileContent> file = foundation::lang::readLanguageFile(m_folder, m_log);
    if (!file) {
        // No language is known here, so the text is fixed English.
        const QString text = QStringLiteral("The Language File is MISSING.\r\nPlease re-install Tavik.");
        if (m_messageBox)
            m_messageBox(text, 0, QString());
        else
            m_prompts.message(text, platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Critical, QString());
        // No member has been changed yet, so the texts of an earlier successful load stay in use.
        return foundation::fail(QStringLiteral("Language file missing"));
    }
    const QStringList& pieces = file->pieces;
    const QStringList& names = file->names;
    int id = foundation::lang::requestedLanguageColumn(
        languageId, m_settings.get(foundation::lang::kLanguageIdName, QStringLiteral("0")));
    if (id == 0) {
        // m_texts still holds the previous load here, and is empty on the first one.
        id = foundation::lang::chooseLanguageColumn(m_prompts, names, m_texts);
        m_settings.set(foundation::lang::kLanguageIdName, QString::number(id));
    }
    m_languageId = std::max(id, 1);
    m_names = names;
    m_texts = foundation::lang::readColumn(pieces, m_languageId);
    return {};
}

QString ChatLanguageTexts::plain(int id) const
{
    QString text = m_texts.value(QString::number(id));
    // Done before any argument is put in, so a "<T>" or "<CL>" inside an argument stays as it
    // stands.
    text.replace(QStringLiteral("<T>"), QStringLiteral("\t"));
    text.replace(QStringLiteral("<CL>"), QStringLiteral("\r\n"));
    return text;
}

QString ChatLanguageTexts::GetChatText(foundation::TextId id, const QStringList& args) const
{
    return textOf(id.value, args);
}

QString ChatLanguageTexts::textOf(int id, const QStringList& args) const
{
    QString text = plain(id);
    bool cut = false;
    // args[0] belongs to "<A1>". The order matters: "<A1>" with the arguments "<A2>" and "x" ends
    // as "x", but "<A2>" with "a" and "<A1>" ends as "<A1>", since number 1 has already had its
    // turn.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString placeholder = QStringLiteral("<A") + QString::number(i + 1) + QLatin1Char('>');
        text = replaceCapped(text, placeholder, args[i], kMaxTextLength, cut);
    }
    if (cut && m_log)
        m_log(QStringLiteral("Text ") + QString::number(id) + QStringLiteral(" cut at ")
              + QString::number(kMaxTextLength) + QStringLiteral(" characters"));
    return text;
}

std::function<QString(int)> ChatLanguageTexts::lookup() const
{
    // The function holds this object by pointer: it must not outlive it, and it sees the texts of
    // a later load.
    return [this](int id) { return textOf(id, {}); };
}

QString ChatLanguageTexts::renderChatText(int id, const QStringList& fields) const
{
    const QString text = plain(id);
    // With no field beyond the sender there is nothing to fill in, and the placeholders stay
    // visible.
    if (fields.size() <= 1)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype at = text.indexOf(QLatin1String("<A"), from);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        qsizetype end = at + 2;
        // Takes at most six digits, so the number below cannot overflow an int.
        while (end < text.size() && text[end].isDigit() && end - at < 8)
            ++end;
        bool isNumber = false;
        const int n = QStringView(text).mid(at + 2, end - at - 2).toInt(&isNumber);
        // Sender plus two arguments make three fields, so "<A2>" is filled and "<A3>" is left as
        // written.
        if (isNumber && end < text.size() && text[end] == QLatin1Char('>') && n >= 1 && n < fields.size()) {
            out += fields[n];
            from = end + 1;
        } else {
            // Only the two characters are copied and the search goes on right behind them, so the
            // inner placeholder of "<A<A1>" is still found.
            out += QLatin1String("<A");
            from = at + 2;
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

void ChatLanguageTexts::ShowChatText(const AddText& addText, int id, const QStringList& fields) const
{
    if (addText)
        addText(renderChatText(id, fields), true);
}

void ChatLanguageTexts::ShowReceivedChatText(const AddText& addText, QString& line, const QString& sender) const
{
    line.replace(QStringLiteral("<CLI>"), sender);
    // "12:nick:hello" gives id 12 and the fields "nick" and "hello", so "<A1>" shows "hello". A
    // colon within an argument splits it into two fields. split() returns at least one part, so
    // parts[0] exists even for an empty line.
    const QStringList parts = line.split(QLatin1Char(':'));
    bool isNumber = false;
    const int id = parts[0].trimmed().toInt(&isNumber);
    if (!isNumber) {
        // Not a language-neutral line after all: an empty line, as for an unknown id.
        if (addText)
            addText(QString(), true);
        return;
    }
    ShowChatText(addText, id, parts.mid(1));
}

} // namespace tavik::chat
