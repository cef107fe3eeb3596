/*
 * Keeps the feature flags in step with the lowest client version at the table. Loading fills the
 * feature list, then the version list, and ends by applying the own version's code. After that a
 * negotiation runs through ApplyLowestVersion, which works out the lowest version, gets its code
 * from GetFeatureCode, lets ApplyFeatureCode set the flags and announces a change. GetFeatureCode
 * may add to the version list even when it only answers a question, so the lookups are not const.
 * The code in force is remembered to tell a change from a repeat.
 */
#include "foundation/features/Features.h"

#include "foundation/TextId.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/text/Escape.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"

namespace tavik::foundation {

using features::Feature;
using features::Version;
using features::VersionNumber;

namespace {

const QString kFeatureFile = QStringLiteral("db\\Feature.dat");
const QString kVersionFile = QStringLiteral("db\\Version.dat");
// The table when the feature file is empty.
const QString kEmptyFeatureFileLine = QStringLiteral("0 True|Banned Client");

// Feature ids, which are also the bit positions codeHasFeature takes, so they must match the ids
// in the feature file.
constexpr int kBannedFeature = 0;
constexpr int kRemoteAdminFeature = 3;
constexpr int kNumberedTextsFeature = 4;
constexpr int kDealerFeature = 11;
constexpr int kMorePlayersFeature = 12;

// A file holding a single NUL character counts as empty too.
bool isEmptyFile(const QString& content)
{
    return content.isEmpty() || content == QString(QChar(0));
}

} // namespace

// The folder, prompts, texts and flags are held by reference and must outlive this object. The
// table services are held by pointer because setTableServices can exchange them.
Features::Features(const platform::DataFolder& folder, platform::Prompts& prompts, LanguageTexts& texts,
                   TableServices& table, FeatureFlags& flags, QString ownVersion, LogLine log)
    : m_folder(folder)
    , m_prompts(prompts)
    , m_texts(texts)
    , m_table(&table)
    , m_flags(flags)
    , m_ownVersionText(std::move(ownVersion))
    , m_log(std::move(log))
{
}

void Features::log(const QString& line) const
{
    if (m_log)
        m_log(line);
}

void Features::showEmptyFileBox(TextId text)
{
    m_prompts.message(m_texts.GetText(text), platform::Prompts::Buttons::Ok, platform::Prompts::Icon::Critical,
                      m_texts.GetText(TextId(8035)));
}

Expected<void> Features::LoadFeatures()
{
    // The features come first because LoadVersionFile pads its codes to their number, and the code
    // is applied last because it needs both lists.
    LoadFeatureFile();
    if (auto versions = LoadVersionFile(); !versions)
        return versions;
    ApplyFeatureCode();
    return {};
}

void Features::LoadFeatureFile()
{
    m_features.clear();
    m_flags.clear();
    const QString path = m_folder.resolve(kFeatureFile);
    std::optional<QString> content =
        path.isEmpty() ? std::nullopt : platform::TextFile::read(path, platform::TextFile::Encoding::Cp1252);
    // Without the file there are no features and no flags, so every feature reads as off; start-up
    // goes on.
    if (!content) {
        log(QStringLiteral("Feature file missing: ") + kFeatureFile);
        return;
    }
    if (isEmptyFile(*content)) {
        showEmptyFileBox(TextId(8034));
        // The replacement line takes the normal path below and gives a table of one feature, id 0.
        content = kEmptyFeatureFileLine;
    }
    const QStringList lines = features::fileLines(*content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const std::optional<Feature> feature = features::parseFeatureLine(lines[i]);
        if (!feature) {
            log(QStringLiteral("Feature file: line ") + QString::number(i + 1) + QStringLiteral(" unreadable: ")
                + lines[i]);
            return;
        }
        m_features.append(*feature);
        // Grows by line position, blank lines included, so the flag table is never shorter than
        // m_features.
        m_flags.extendTo(static_cast<int>(i) + 1);
    }
}

Expected<void> Features::LoadVersionFile()
{
    m_versions.clear();
    const QString path = m_folder.resolve(kVersionFile);
    const std::optional<QString> content =
        path.isEmpty() ? std::nullopt : platform::TextFile::read(path, platform::TextFile::Encoding::Cp1252);
    // Unlike an empty file, a missing one is no error: the list stays empty and GetFeatureCode
    // answers with the empty code.
    if (!content) {
        log(QStringLiteral("Version file missing: ") + kVersionFile);
        return {};
    }
    if (isEmptyFile(*content)) {
        showEmptyFileBox(TextId(8033));
        return fail(QStringLiteral("Version file empty: ") + kVersionFile);
    }
    const QStringList lines = features::fileLines(*content);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        std::optional<Version> version = features::parseVersionLine(lines[i]);
        if (!version) {
            log(QStringLiteral("Version file: line ") + QString::number(i + 1) + QStringLiteral(" unreadable: ")
                + lines[i]);
            break;
        }
        // Bits are counted from the left, so the code must have its full length before it is
        // stored.
        version->FeatureCode = features::padCode(version->FeatureCode, static_cast<int>(m_features.size()));
        m_versions.append(*version);
    }
    return {};
}

void Features::InsertVersion(int major, int minor, int revision, const QString& versionText,
                             const QString& featureCode, int position)
{
    Version version;
    version.Major = major;
    version.Minor = minor;
    version.Revision = revision;
    version.Name = VersionNumber{major, minor, revision}.text();
    version.FeatureCode = featureCode;
    version.Description = versionText;
    // The position is clamped to 0 up to the list size, where insert appends.
    if (position < 0)
        position = 0;
    if (position > m_versions.size())
        position = static_cast<int>(m_versions.size());
    m_versions.insert(position, version);
}

std::optional<QString> Features::GetFeatureCode(const QString& version, bool setActive)
{
    const bool own = version.isEmpty();
    const std::optional<VersionNumber> number = features::parseVersion(own ? m_ownVersionText : version);
    if (!number)
        return std::nullopt;
    // The name is rebuilt from the numbers, so "1.03.5" finds the entry "1.3.5".
    const QString name = number->text();

    // The version this lookup stands for: kept as ActiveVersion (a copy, so that later changes
    // to ActiveVersion never rename an entry of the list).
    auto found = [&](const Version& entry) {
        if (setActive)
            m_activeVersion = entry;
        // An empty version argument that finds its entry also puts the own code in force, the
        // value ApplyLowestVersion compares against.
        if (own) {
            m_ownVersion = entry;
            m_codeInForce = entry.FeatureCode;
            m_versionInForce = entry.Name;
        }
        return entry.FeatureCode;
    };

    for (qsizetype i = 0; i < m_versions.size(); ++i) {
        const Version& entry = m_versions[i];
        if (entry.Name == name)
            return found(entry);
        // "Older" is judged part by part, so 1.2.600 goes before 1.3.533 and takes its code.
        if (entry.Major < number->major || entry.Minor < number->minor || entry.Revision < number->revision) {
            // Copied before the insert, because entry refers into m_versions and an insert can
            // move or shift what it points to.
            const QString code = entry.FeatureCode;
            if (m_versions.size() < kMaxVersions) {
                InsertVersion(number->major, number->minor, number->revision, name, code, static_cast<int>(i));
                // After the insert, index i is the new entry.
                if (setActive)
                    m_activeVersion = m_versions[i];
            } else {
                // At the cap the lookup still answers with the older version's code; it just is
                // not remembered. The flag keeps the log to one line.
                if (!m_versionCapLogged)
                    log(QStringLiteral("Version list full; versions are no longer added"));
                m_versionCapLogged = true;
                if (setActive)
                    m_activeVersion = Version{name, number->major, number->minor, number->revision, code, name};
            }
            return code;
        }
    }
    // No listed version is older, so nothing is inserted. The empty code is padded to all "0" when
    // applied, which turns the features off.
    if (setActive)
        m_activeVersion = Version{name, number->major, number->minor, number->revision, QString(), name};
    return QString();
}

bool Features::FeatureEnabled(int id) const
{
    return m_flags.FeatureEnabled(id);
}

void Features::ApplyFeatureCode(std::optional<QString> code)
{
    // Without a code the own version is looked up, which may also reset the code in force.
    const QString given = code ? *code : GetFeatureCode().value_or(QString());
    const int count = static_cast<int>(m_features.size());
    const QString padded = features::padCode(given, count);
    for (int f = 0; f < count && f / 4 < padded.size(); ++f) {
        const Feature& feature = m_features[f];
        // f is both the place in the list and the bit in the code, so a feature whose id differs
        // from its place is left alone.
        if (feature.ID != f)
            continue;
        const bool on = features::codeHasFeature(padded, f);
        const bool was = m_flags.FeatureEnabled(f);
        m_flags.set(f, on);
        // Only a change from on to off is announced. Loading clears the flags first, so applying
        // the first code is silent.
        if (!was || on || feature.ID == 0)
            continue;
        const QString line = QStringLiteral("Feature ") + QString::number(feature.ID) + QStringLiteral(": ")
            + feature.Description + QStringLiteral(" Disabled");
        // The description comes from the file, so the line is escaped before it becomes a field of
        // a message.
        if (m_table->isHosting())
            m_table->execute(QStringLiteral("=H;T=") + EscapeField(line));
        else
            m_table->addText(line, false);
    }
}

void Features::ApplyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection)
{
    // A peer's version that is not three whole numbers counts as none, so it cannot stop a dispatch.
    QString given = version;
    std::optional<VersionNumber> givenNumber;
    if (!given.isEmpty()) {
        givenNumber = features::parseVersion(given);
        if (givenNumber) {
            given = givenNumber->text();
        } else {
            // The text comes from a peer, so only its first 64 characters reach the log.
            log(QStringLiteral("Client version ignored, not a version: ") + version.left(64));
            given.clear();
        }
    }

    const std::optional<VersionNumber> own = features::parseVersion(m_ownVersionText);
    // Starting from the own version keeps each part at or below it. Own 1.3.533 with seats 1.3.527
    // and 1.2.540 gives 1.2.527, a version nobody at the table need have. If the own text is no
    // version, the start is 0.0.0 and stays so.
    VersionNumber lowest = own.value_or(VersionNumber{});
    for (const QString& seatVersion : m_table->seatVersions()) {
        if (const auto number = features::parseVersion(seatVersion))
            lowest = features::lowestPerComponent(lowest, *number);
    }
    if (givenNumber)
        lowest = features::lowestPerComponent(lowest, *givenNumber);
    const QString lowestText = lowest.text();

    // Only the host's announcement (sendNow) makes the looked-up version the active one.
    QString code = GetFeatureCode(lowestText, sendNow).value_or(QString());
    if (sendNow && m_activeVersion) {
        m_remoteAdminFeature = features::codeHasFeature(
            features::padCode(m_activeVersion->FeatureCode, static_cast<int>(m_features.size())), kRemoteAdminFeature);
        // The active version carries the code of the lowest version but the name the host
        // announced; the name is what a later peer's version is compared with below.
        m_activeVersion->FeatureCode = code;
        if (!given.isEmpty())
            m_activeVersion->Name = given;
    }

    // With no version given, a program that is not hosting keeps the code of its active version
    // instead of the one worked out from the seats.
    if (!sendNow && given.isEmpty() && !m_table->isHosting() && m_activeVersion)
        code = m_activeVersion->FeatureCode;

    const QString activeName = m_activeVersion ? m_activeVersion->Name : QString();
    // The peer is told the lowest version on its own connection, unless its version is already the
    // active one. With no active version the name is empty, so any valid version gets the reply.
    if (connection && *connection >= 0 && !given.isEmpty() && given != activeName && !sendNow)
        m_table->serverSend(*connection, QStringLiteral("=H;T=Setting Client Versions;VER=") + lowestText);

    // A connected client waits for the host's announcement.
    if (m_table->isConnectedClient() && !sendNow)
        return;

    // The flags are set even when the code in force is unchanged; only the announcement below
    // depends on a change.
    ApplyFeatureCode(code);

    // While an admin connect is pending the code in force stays as it was, so a later call still
    // sees the difference and announces it.
    if (code == m_codeInForce || m_table->adminConnectPending())
        return;
    m_codeInForce = code;
    m_versionInForce = lowestText;
    if (m_table->isHosting()) {
        m_table->execute(QStringLiteral("=H;T=Setting Client Versions;VER=") + lowestText);
        // The flags already follow the new code here, so the numbered text is sent only if the
        // lowest version has that feature; otherwise the wording goes out as plain text.
        if (m_flags.FeatureEnabled(kNumberedTextsFeature)) {
            m_texts.SendText(TextId(9096), LanguageTexts::SendMode::Table, std::nullopt,
                             {m_ownVersionText, lowestText});
        } else {
            m_table->execute(QStringLiteral("=H;T=Server ") + m_ownVersionText
                             + QStringLiteral(" running in compatibility mode for Client ") + lowestText);
        }
    } else {
        m_table->addText(m_texts.GetText(TextId(9097), {m_ownVersionText, lowestText}), false);
    }
}

// An empty version asks about the own one. The lookup can add an unlisted version to the list.
bool Features::versionHasFeature(const QString& version, int feature)
{
    const std::optional<QString> code = GetFeatureCode(version);
    if (!code) {
        log(QStringLiteral("Not a version: ") + version.left(64));
        return false;
    }
    return features::codeHasFeature(features::padCode(*code, static_cast<int>(m_features.size())), feature);
}

bool Features::SupportsMorePlayers(const QString& version)
{
    return versionHasFeature(version, kMorePlayersFeature);
}

bool Features::SupportsDealer(const QString& version)
{
    return versionHasFeature(version, kDealerFeature);
}

bool Features::IsBannedVersion(const QString& version)
{
    // GetFeatureCode would take an empty version as the own one and judge that instead of the
    // peer's.
    if (version.isEmpty())
        return false;
    const std::optional<QString> code = GetFeatureCode(version);
    if (!code) {
        log(QStringLiteral("Not a version: ") + version.left(64));
        return false;
    }
    return features::codeHasFeature(features::padCode(*code, static_cast<int>(m_features.size())),
                                    kBannedFeature);
}

} // namespace tavik::foundation
