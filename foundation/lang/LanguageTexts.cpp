/*
 * Keeps the texts of one language column in memory, renders them by id and carries them over the
 * table as ids with arguments, so that a receiver can render them itself. LoadLanguage has to run
 * first: until then render finds only texts added by AddGameText. SendText builds a message and
 * hands it to the table services by mode; ShowReceivedText takes the arriving form apart and
 * ShowText puts the rendered line into the table log. File texts and game texts share one table,
 * and a second one remembers the game texts across a change of language.
 */
#include "foundation/lang/LanguageTexts.h"

#include "foundation/RegKeys.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/lang/LanguageFile.h"
#include "foundation/lang/TextRender.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"

namespace tavik::foundation {

namespace {

// The middle dot that marks a numbered text inside a table-log line.
const QChar kNumberedMark(0x00B7);
// Feature 4: every client of the table shows numbered texts.
constexpr int kNumberedTextsFeature = 4;

} // namespace

LanguageTexts::LanguageTexts(const platform::DataFolder& folder, RegKeys& settings, platform::Prompts& prompts,
                             TableServices& table, const FeatureFlags& features, LogLine log)
    : m_folder(folder)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_table(&table)
    , m_features(features)
    , m_log(std::move(log))
{
}

void LanguageTexts::missingFile()
{
    // No language is known here, so the text is fixed English.
    m_prompts.message(QStringLiteral("The Language File is MISSING.\nPlease re-install Tavik."),
                      platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Critical, QStringLiteral("Tavik"));
}

int LanguageTexts::chooseLanguage(const QString& namesLine, const QStringList& names)
{
    if (m_log) {
        m_log(QStringLiteral("Language ID Not Set - Querying User"));
        m_log(QStringLiteral("Languages:") + namesLine);
        m_log(QStringLiteral("Number Of Languages: ") + QString::number(names.size()));
    }
    // m_texts still holds the language loaded before, if any, and its text 1 gives the chooser its
    // preselection; LoadLanguage therefore clears the table only afterwards.
    const int id = lang::chooseLanguageColumn(m_prompts, names, m_texts);
    m_settings.set(lang::kLanguageIdName, QString::number(id));
    return id;
}

Expected<void> LanguageTexts::LoadLanguage(std::optional<int> languageId)
{
    const std::optional<lang::LanguageFileContent> file = lang::readLanguageFile(m_folder, m_log);
    // Returning here leaves the texts and the language loaded earlier as they were.
    if (!file) {
        missingFile();
        return fail(QStringLiteral("Language file missing"));
    }
    const QStringList& pieces = file->pieces;
    const QStringList& names = file->names;
    int id = lang::requestedLanguageColumn(languageId, m_settings.get(lang::kLanguageIdName, QStringLiteral("0")));
    if (id == 0)
        id = chooseLanguage(file->namesLine, names);

    m_texts.clear();
    // Only a negative id still needs this: 0 went to the chooser, which returns 1 or more.
    if (id < 1)
        id = 1;
    m_languageId = id;
    m_names = names;
    if (m_log)
        m_log(QStringLiteral("Loading Language"));
    m_texts = lang::readColumn(pieces, id);
    // The new table holds file texts alone, so the game texts are put back; where the file has the
    // same id, the file's text wins.
    for (auto it = m_gameTexts.cbegin(); it != m_gameTexts.cend(); ++it)
        if (!m_texts.contains(it.key()))
            m_texts.insert(it.key(), it.value());
    return {};
}

bool LanguageTexts::AddGameText(const QString& key, const QString& text)
{
    // Stored in upper case because render looks ids up exactly, and SendText and ShowText
    // upper-case an id before they call it.
    const QString upper = key.toUpper();
    if (m_texts.contains(upper))
        return false;
    m_texts.insert(upper, text);
    m_gameTexts.insert(upper, text);
    return true;
}

void LanguageTexts::RemoveGameText(const QString& key)
{
    const QString upper = key.toUpper();
    // A key that AddGameText never took is left alone, so naming a file text's id here does not
    // remove that text.
    if (m_gameTexts.remove(upper))
        m_texts.remove(upper);
}

QString LanguageTexts::render(const QString& idText, const QStringList& args) const
{
    const auto it = m_texts.constFind(idText);
    if (it == m_texts.constEnd())
        return QString();
    return lang::substitute(*it, args);
}

QString LanguageTexts::GetText(TextId id, const QStringList& args) const
{
    return render(QString::number(id.value), args);
}

QString LanguageTexts::textOf(int id, const QStringList& args) const
{
    return render(QString::number(id), args);
}

std::function<QString(int)> LanguageTexts::lookup() const
{
    // The function keeps a pointer to this object and must not outlive it. It looks the text up at
    // each call, so it follows a later LoadLanguage.
    return [this](int id) { return render(QString::number(id), {}); };
}

void LanguageTexts::SendText(TextId id, SendMode mode, int target, const QStringList& args)
{
    SendText(id, mode, QString::number(target), args);
}

void LanguageTexts::SendText(TextId id, SendMode mode, std::optional<QString> target, const QStringList& args)
{
    SendText(QString::number(id.value), mode, std::move(target), args);
}

void LanguageTexts::SendText(const QString& id, SendMode mode, std::optional<QString> target, const QStringList& args)
{
    // A target that is not a whole number counts as none. The -1 is only a filler: hasTargetNumber
    // is tested wherever the number is used.
    const std::optional<int> parsedTarget = target ? lang::wholeNumber(*target) : std::nullopt;
    const bool hasTargetNumber = parsedTarget.has_value();
    const int targetNumber = parsedTarget.value_or(-1);
    QString message = QStringLiteral("=H;T=");
    // With the feature on, id 120, target 3 and arguments a and b give "120:3:a:b" behind the dot.
    // Without a target number "<CLI>" takes its place, which ShowReceivedText fills in with the
    // sender. With the feature off the finished text goes out in this machine's language.
    if (m_features.FeatureEnabled(kNumberedTextsFeature)) {
        message += kNumberedMark + id + QLatin1Char(':');
        message += hasTargetNumber ? QString::number(targetNumber) : QStringLiteral("<CLI>");
        for (const QString& arg : args)
            message += QLatin1Char(':') + arg;
    } else {
        message += render(id.toUpper(), args);
    }

    switch (mode) {
    case SendMode::Table:
        m_table->execute(message);
        break;
    case SendMode::Connection:
        // Any connection the session reports live may be answered, administrators included.
        if (hasTargetNumber && m_table->isLiveConnection(targetNumber))
            m_table->serverSend(targetNumber, message);
        else if (m_log)
            m_log(QStringLiteral("Text ") + id + QStringLiteral(" not sent: no live connection ")
                  + (target ? *target : QString()));
        break;
    case SendMode::Host:
        m_table->clientSend(message);
        break;
    case SendMode::LocalAndHost:
        // The host gets its own copy through clientSend; the origin marks the local one as coming
        // from this machine.
        m_table->execute(message, Origin::ThisMachine);
        m_table->clientSend(message);
        break;
    }
}

void LanguageTexts::ShowReceivedText(const QString& text, bool playSound, std::optional<int> sender)
{
    QString filled = text;
    // Filled in before the split, so the number lands in the target field, and in an argument that
    // holds the mark. Without a sender the mark becomes empty.
    filled.replace(QStringLiteral("<CLI>"), sender ? QString::number(*sender) : QString());
    const qsizetype colon = filled.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        ShowText(filled, playSound, {});
        return;
    }
    // "120:3:a:b" gives the id "120" and the parts "3", "a" and "b". An argument containing a
    // colon would be split in two, hence the escaping asked of the sender.
    ShowText(filled.left(colon), playSound, filled.mid(colon + 1).split(QLatin1Char(':')));
}

void LanguageTexts::ShowText(const QString& id, bool playSound, const QStringList& parts)
{
    // Compared as received, before the upper-casing below, so a word id must be listed in the same
    // case.
    if (isSquelched(id))
        return;
    QStringList args;
    // Part 0 is the target or sender and no argument, so parts[1] fills "<A1>". An argument that
    // is exactly a zone word is translated here.
    for (qsizetype i = 1; i < parts.size(); ++i)
        args.append(LocalizeZoneName(parts[i]));
    const QString line = render(id.toUpper(), args);
    std::optional<int> lineSender;
    // Without a part 0 that is a whole number, the line is added with no sender.
    if (!parts.isEmpty())
        lineSender = lang::wholeNumber(parts[0]);
    m_table->addText(line, playSound, lineSender);
}

QString LanguageTexts::LocalizeZoneName(const QString& text) const
{
    struct Zone {
        const char* word;
        TextId id;
    };
    static constexpr Zone zones[] = {
        {"LIBRARY", TextId(5022)},    {"GRAVEYARD", TextId(5023)}, {"GRAVE", TextId(5023)},
        {"REMOVED", TextId(5019)},    {"REM.", TextId(5019)},      {"TEMPSTACK", TextId(5021)},
        {"TEMP STACK", TextId(5021)}, {"TEMP", TextId(5021)},      {"SIDEBOARD", TextId(5018)},
        {"SB", TextId(5018)},         {"HAND", TextId(5020)},      {"PLAY", TextId(5031)},
    };
    const QString upper = text.toUpper();
    for (const Zone& zone : zones) {
        // The whole text must match: "hand" is translated, "my hand" is not.
        if (upper == QLatin1String(zone.word))
            return GetText(zone.id);
    }
    return text;
}

void LanguageTexts::setSquelchList(const QString& commaSeparated)
{
    m_squelched.clear();
    for (const QString& element : commaSeparated.split(QLatin1Char(','))) {
        // Elements are not trimmed, so a blank after a comma becomes part of the id.
        if (!element.isEmpty() && !m_squelched.contains(element))
            m_squelched.append(element);
    }
}

} // namespace tavik::foundation
