/*
 * Lets parsing code run against a real TableState while its other questions are answered from
 * plain public fields. A test sets hosting, activeVersion, bannedVersions and alerted first, and
 * the queries answer from them. Seat limits go straight into the table; lowest-version calls and
 * given-up seats are just recorded, to be read after the parse.
 */
#pragma once

// A parse context for tests: a real table with its own services, scripted texts, and a
// recording stand-in for the feature table.

#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/proto/ParseContext.h"

#include "foundation/ScreenScale.h"
#include "foundation/Texts.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::session::testing {

// Texts with known words, so the target texts can be checked letter for letter.
class WordTexts final : public foundation::Texts {
protected:
    QString textOf(int id, const QStringList& args) const override
    {
        // An id without words comes out as its number, so 9999 gives "9999" and an unexpected text
        // names itself in a failure. A missing argument reads as an empty string rather than going
        // out of range.
        switch (id) {
        case 9142: return QStringLiteral("Second from Top of");
        case 9143: return QStringLiteral("Third from Top of");
        case 9144: return QStringLiteral("Position %1 of").arg(args.value(0));
        case 9146: return QStringLiteral("Bottom of");
        case 9156: return QStringLiteral("his");
        case 9157: return QStringLiteral("her");
        default: return QString::number(id);
        }
    }
};

struct VersionCall {
    QString version;
    bool sendNow = false;
    std::optional<int> connection;
    bool operator==(const VersionCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const VersionCall& c)
{
    // An empty connection prints as none, which keeps it apart from connection 0 in a failure
    // message.
    return os << "{" << c.version.toStdString() << ", sendNow=" << c.sendNow << ", connection="
              << (c.connection ? std::to_string(*c.connection) : std::string("none")) << "}";
}

class FakeParseContext final : public proto::ParseContext {
public:
    foundation::ScreenScale screen;
    model::MemoryCardInfoProvider records;
    model::ScriptedRng rng;
    // Built from the three members above, so it has to stay below them: members are initialised in
    // declaration order.
    model::TableState tableState{screen, records, rng};
    WordTexts words;

    bool hosting = false;
    QString activeVersion;
    QSet<QString> bannedVersions;
    bool alerted = false;

    QList<VersionCall> versionCalls;
    int seatGiveUps = 0;

    bool isHosting() const override { return hosting; }
    void setMaxPlayerIndex(qint32 index) override { tableState.SetMaxPlayerIndex(index); }
    void setMaxSpectatorIndex(qint32 index) override { tableState.SetMaxSpectatorIndex(index); }
    const foundation::Texts& texts() const override { return words; }
    void applyLowestVersion(const QString& version, bool sendNow, std::optional<int> connection) override
    {
        // Nothing is applied: activeVersion keeps what the test gave it.
        versionCalls.append({version, sendNow, connection});
    }
    bool isBannedVersion(const QString& version) override { return bannedVersions.contains(version); }
    QString activeVersionName() const override { return activeVersion; }
    bool alertedServer() const override { return alerted; }
    void giveUpSeatForBannedServer() override { ++seatGiveUps; }
};

} // namespace tavik::session::testing
