#pragma once

#include "foundation/Expected.h"
#include "foundation/TableServices.h"
#include "foundation/TextId.h"
#include "foundation/features/FeatureCode.h"
#include "foundation/features/FeatureFiles.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform

namespace tavik::foundation {

class FeatureFlags;
class LanguageTexts;

// The feature table and the client versions: which numbered features each known version has,
// and the flags the table runs with, those of the lowest version present. The host works the
// lowest version out whenever a seat joins or leaves and announces it. One object in the
// program context; it sets the FeatureFlags that everyone else reads.
class Features {
public:
    // The version list grows by the versions that are looked up; it stops growing here.
    static constexpr int kMaxVersions = 1000;

    Features(const platform::DataFolder& folder, platform::Prompts& prompts, LanguageTexts& texts,
             TableServices& table, FeatureFlags& flags, QString ownVersion, LogLine log);

    void setTableServices(TableServices& table) { m_table = &table; }

    // Loads db\Feature.dat and db\Version.dat, then applies the own version's code. An error:
    // the version file is empty (the user has been told); start-up ends the program.
    Expected<void> LoadFeatures();
    // Each stops at the first line it cannot read; what was read stays.
    void LoadFeatureFile();
    Expected<void> LoadVersionFile();

    // The feature code of a version ("1.3.527"); an empty version means the own one. A version
    // that is not listed is inserted before the first listed version older in some part, with
    // that version's code; none older gives the empty code. nullopt: not a version text.
    std::optional<QString> GetFeatureCode(const QString& version = QString(), bool setActive = false);
    void InsertVersion(int major, int minor, int revision, const QString& versionText, const QString& featureCode,
                       int position);
    static bool TestHexBit(QChar digit, int n) { return features::TestHexBit(digit, n); }

    // Sets the flags from a code (the own version's when none is given); a feature that goes off
    // is announced, except feature 0.
    void ApplyFeatureCode(std::optional<QString> code = std::nullopt);
    // The negotiation: version is a peer's client version ("VER"), empty after a seat was
    // unloaded; sendNow: the host's announcement reached this client; connection: the peer's.
    void ApplyLowestVersion(const QString& version, bool sendNow = false,
                            std::optional<int> connection = std::nullopt);

    bool SupportsMorePlayers(const QString& version);
    // Whether a version can join a table where the dealer runs a game.
    bool SupportsDealer(const QString& version);
    // Whether a version is refused a seat; an empty or malformed version is not.
    bool IsBannedVersion(const QString& version);

    bool FeatureEnabled(int id) const;
    const QList<features::Feature>& FeatureList() const { return m_features; }
    const QList<features::Version>& VersionList() const { return m_versions; }
    const std::optional<features::Version>& OwnVersion() const { return m_ownVersion; }
    // The version in force while connected as a client; ClearActiveVersion when that ends.
    const std::optional<features::Version>& ActiveVersion() const { return m_activeVersion; }
    void ClearActiveVersion() { m_activeVersion.reset(); }
    bool RemoteAdminFeature() const { return m_remoteAdminFeature; }
    const QString& FeatureCodeInForce() const { return m_codeInForce; }
    const QString& VersionNameInForce() const { return m_versionInForce; }
    const QString& ownVersionText() const { return m_ownVersionText; }

private:
    void log(const QString& line) const;
    // Whether a version's feature code holds a feature; not for a text that is no version.
    bool versionHasFeature(const QString& version, int feature);
    void showEmptyFileBox(TextId text);

    const platform::DataFolder& m_folder;
    platform::Prompts& m_prompts;
    LanguageTexts& m_texts;
    TableServices* m_table;
    FeatureFlags& m_flags;
    QString m_ownVersionText;
    LogLine m_log;

    QList<features::Feature> m_features;
    QList<features::Version> m_versions;
    std::optional<features::Version> m_ownVersion;
    std::optional<features::Version> m_activeVersion;
    bool m_remoteAdminFeature = false;
    QString m_codeInForce;
    QString m_versionInForce;
    bool m_versionCapLogged = false;
};

} // namespace tavik::foundation
