#pragma once

#include "foundation/Expected.h"
#include "foundation/TableServices.h"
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

class FeatureFlags;
class RegKeys;

// The language texts of the program: the chosen column of db\Language.dat, rendering of text ids
// with arguments, and table messages sent as numbered texts that every receiver shows in its own
// language. One object in the program context.
class LanguageTexts final : public Texts {
public:
    // How SendText delivers its message.
    enum class SendMode {
        Table = 1,        // through the dispatcher as a local action: shown here, routed to the table
        Connection = 2,   // to one server connection only (the host's answer to one administrator)
        Host = 3,         // to the host only
        LocalAndHost = 4, // through the dispatcher with origin -5, then to the host
    };

    // The file is read from db\Language.dat of the data folder; LanguageID lives in the settings.
    LanguageTexts(const platform::DataFolder& folder, RegKeys& settings, platform::Prompts& prompts,
                  TableServices& table, const FeatureFlags& features, LogLine log);

    void setTableServices(TableServices& table) { m_table = &table; }

    // Loads the column of languageId, else of the stored LanguageID; 0 asks the user with the
    // language chooser and stores the answer. An error: the file is missing or has no language
    // list (the user has been told); start-up ends the program.
    Expected<void> LoadLanguage(std::optional<int> languageId = std::nullopt);

    // The column in force (from 1) and the names of the file's languages.
    int LanguageID() const { return m_languageId; }
    const QStringList& languageNames() const { return m_names; }

    // The text of an id with "<An>" replaced by the arguments; an unknown id gives the empty text.
    QString GetText(TextId id, const QStringList& args = {}) const;
    // Look-up for windows that translate their numeric captions (lookfeel's LocalizeForm).
    std::function<QString(int)> lookup() const;

    // Sends a table message by text id. target: the seat or connection, or none; args: the
    // text's arguments 1 to n, already escaped by the caller (the whole text is one field).
    void SendText(TextId id, SendMode mode, std::optional<QString> target, const QStringList& args = {});
    void SendText(TextId id, SendMode mode, int target, const QStringList& args = {});
    // The same for a text named by a word (a game file's message section) or by digits.
    void SendText(const QString& id, SendMode mode, std::optional<QString> target, const QStringList& args = {});

    // A table-log segment that began with the middle dot, without the dot: "id:target:arg1:...".
    void ShowReceivedText(const QString& text, bool playSound, std::optional<int> sender = std::nullopt);
    // Renders id (parts[0]: the target or sender, parts[1..]: the arguments) into the table log.
    void ShowText(const QString& id, bool playSound, const QStringList& parts);

    // The zone's name in the current language ("hand", "GRAVE", "REM." ...), else text unchanged.
    QString LocalizeZoneName(const QString& text) const;

    // SquelchedTexts: ids whose received texts are not shown. setSquelchList takes the setting's
    // comma-separated form; empty elements are skipped, each id is kept once.
    void setSquelchList(const QString& commaSeparated);
    const QStringList& SquelchedTexts() const { return m_squelched; }
    bool isSquelched(const QString& id) const { return m_squelched.contains(id); }

    // The loaded table (id text -> text); tests and the dealer read it.
    const QHash<QString, QString>& texts() const { return m_texts; }

    // Texts of a game file's message section, under their upper-case keys: added unless a text
    // of that key is there (true when added), never replacing one, kept for the rest of the run
    // (also when another language is loaded); removed again only by the loader that added it.
    bool AddGameText(const QString& key, const QString& text);
    void RemoveGameText(const QString& key);

protected:
    QString textOf(int id, const QStringList& args) const override;

private:
    void missingFile();
    int chooseLanguage(const QString& namesLine, const QStringList& names);
    QString render(const QString& idText, const QStringList& args) const;

    const platform::DataFolder& m_folder;
    RegKeys& m_settings;
    platform::Prompts& m_prompts;
    TableServices* m_table;
    const FeatureFlags& m_features;
    LogLine m_log;

    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_gameTexts;
    QStringList m_names;
    QStringList m_squelched;
    int m_languageId = 1;
};

} // namespace tavik::foundation
