/*
 * Writes a table as a text of replayable commands, checks such a text when it is loaded, and
 * replays it. compose puts the owner's digest on the first line and a digest of all that precedes
 * it on the last; check compares both and hands on the lines between them as a LoadedGame. replay
 * steps through those lines, handles the seat markers itself, restores scrambled lists and passes
 * each remaining command to the hooks. The three must agree on line ends, markers and the field
 * order of LOADPLAYER. The name helpers only shape file names and touch no game data.
 */
#include "session/saved/SavedGame.h"

#include "session/apply/TableCore.h"
#include "session/saved/NumberTransform.h"

#include "foundation/cards/CardInfoCache.h"
#include "foundation/crypto/Md5.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/text/Escape.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tavik::session::saved {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString num(qint64 n)
{
    return QString::number(n);
}

// A field value of a saved line: a line break inside it never splits the line.
using foundation::EscapeLineField;

// An administration command: a saved game never holds one, and replayed it would act as the
// host's own user (a file that loads itself, a shutdown).
bool isAdministration(const QString& line)
{
    return line.section(QLatin1Char(';'), 0, 0).compare(QLatin1String("=SRVCOMMAND"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Joins the version without its dots, the data folder and the player name, so "1.2.3" enters as
// "123". Closing slashes are cut so that one folder written with and without them gives the same
// digest; a folder of a single "/" stays. A change to any part makes check refuse files saved
// before it.
QString SaveOwner::digest() const
{
    QString numbers = version;
    numbers.remove(QLatin1Char('.'));
    QString folder = dataFolder;
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return foundation::Digest(numbers + folder + playerName);
}

namespace SavedGame {

// Collects each card id once, in the order of the card table, if a record exists whose ColorCode
// is not "X". Without a record store the list is empty.
QList<qint32> recordIdsOf(const apply::TableCore& core)
{
    QList<qint32> ids;
    if (!core.records)
        return ids;
    QSet<qint32> seen;
    for (const auto& [number, card] : core.table.Cards.All()) {
        if (!card || seen.contains(card->GetID()))
            continue;
        // Marked before the lookup, so further copies of a card cost no second search even when
        // the record is missing or excluded.
        seen.insert(card->GetID());
        const auto info = core.records->find(card->GetID());
        if (info && info->ColorCode != QLatin1String("X"))
            ids.append(card->GetID());
    }
    return ids;
}

// Lines go out in the order replay meets them: seats first, then card records and cards, then the
// zones and play lines that name those cards by number, and last the turn, phase and combat state.
// Empty seats and empty card slots are passed over.
QString compose(const apply::TableCore& core, const SaveOwner& owner, const SaveOptions& options)
{
    const model::TableState& t = core.table;
    QStringList lines;
    lines << owner.digest();
    if (options.commentTime)
        lines << kCommentPrefix + kRemoteComment + *options.commentTime;

    // Seats.
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = t.Player(i);
        if (!p)
            continue;
        // The marker must stand directly before LOADPLAYER, because replay decides from it whether
        // that seat is the user's own.
        lines << (i == t.LocalSeat ? QStringLiteral("LOCAL") : QStringLiteral("REMOTE"));
        QString load = QStringLiteral("=LOADPLAYER;I=") + num(i) + QStringLiteral(";NAME=") + EscapeLineField(p->Name)
            + QStringLiteral(";ID=") + EscapeLineField(p->ID) + QStringLiteral(";COLOR=") + EscapeLineField(num(p->Color))
            + QStringLiteral(";WIDTH=") + num(p->Width) + QStringLiteral(";HEIGHT=") + num(p->Height)
            + QStringLiteral(";PICW=") + num(p->AreaWidth);
        if (options.maleField)
            load += QStringLiteral(";MALE=") + (p->Male ? QStringLiteral("1") : QStringLiteral("0"));
        load += QStringLiteral(";VER=") + EscapeLineField(p->CVersion);
        lines << load;
        lines << QStringLiteral("=MOVEPLAYER;P=") + num(i) + QStringLiteral(";SOURCE=") + num(i) + QStringLiteral(";X=")
                + num(p->Left) + QStringLiteral(";Y=") + num(p->Top);
        lines << QStringLiteral("=SETDECKNAME;I=") + num(i) + QStringLiteral(";NAME=") + EscapeLineField(p->Deckname);
        lines << QStringLiteral("=ALLOWSAVING;I=") + num(i) + QStringLiteral(";C=")
                + (p->AllowSaving ? QStringLiteral("-1") : QStringLiteral("0"));
    }

    // Card records, 60 to a line.
    for (qsizetype i = 0; i < options.recordIds.size(); i += 60)
        lines << QStringLiteral("=L;DATA=") + NumberTransform::kListMark
                + NumberTransform::encodeList(options.recordIds.mid(i, 60));

    // Every card of the game.
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card)
            continue;
        // The second mark closes the scrambled id; without it the decoder would take ";I=" and the
        // rest as part of the number.
        QString c = QStringLiteral("=C;ID=") + NumberTransform::kListMark + NumberTransform::encode(card->GetID())
            + NumberTransform::kMark + QStringLiteral(";I=") + num(card->GetCardNumber()) + QStringLiteral(";P=")
            + num(card->GetPlayerIndex());
        if (card->Tapped)
            c += QStringLiteral(";TAP=1");
        if (!card->Counter.isEmpty())
            c += QStringLiteral(";CNT=") + EscapeLineField(card->Counter);
        if (!card->Text.isEmpty())
            c += QStringLiteral(";TXT=") + EscapeLineField(card->Text);
        if (card->IsToken)
            c += QStringLiteral(";TOK=1");
        lines << c;
    }

    // Zones, life and zone display per seat.
    static const char* const kZones[] = {"HAND", "LIBRARY", "GRAVEYARD", "REMOVED", "TEMPSTACK", "SIDEBOARD"};
    for (qint16 i = 0; i <= t.MaxPlayerIndex(); ++i) {
        const model::PlayerSeat* p = t.Player(i);
        if (!p)
            continue;
        for (const char* word : kZones) {
            const auto zone = p->GetDeck(QString::fromLatin1(word));
            // An empty zone writes no line, since a list mark with nothing after it would not
            // decode on replay.
            if (!zone || zone->GetCount() == 0)
                continue;
            lines << QStringLiteral("=") + QString::fromLatin1(word) + QStringLiteral(";P=") + num(i)
                    + QStringLiteral(";CONTENTS=") + NumberTransform::kListMark + GetContents(*zone, true);
        }
        lines << QStringLiteral("=SETLIFE;I=") + num(i) + QStringLiteral(";VALUE=") + EscapeLineField(p->Life);
        lines << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
        // The display command is derived from the width of the seat's area; a width with no
        // command writes no line.
        const QString command = core.ZoneCommandForWidth(p->AreaWidth);
        if (!command.isEmpty())
            lines << QStringLiteral("=") + command + QStringLiteral(";I=") + num(i);
    }

    // The play area.
    for (const auto& [number, card] : t.Cards.All()) {
        if (!card || !card->InPlay)
            continue;
        // The position passes through centreX and centreY instead of going out as the raw Left and
        // Top, unlike that of a seat.
        lines << QStringLiteral("=PLAY;I=") + num(card->GetCardNumber()) + QStringLiteral(";X=")
                + num(core.centreX(card->Left)) + QStringLiteral(";Y=") + num(core.centreY(card->Top))
                + QStringLiteral(";S=") + num(card->State);
    }

    lines << QStringLiteral("=Turn;NB=") + num(t.TurnNumber);
    lines << QStringLiteral("=SETACTIVEPLAYER;I=") + num(t.ActivePlayer);
    lines << QStringLiteral("=PHASE;I=") + num(t.PhaseIndex);
    lines << QStringLiteral("=COMBAT;I=") + num(t.CombatIndex);

    // The line end after the last command belongs to the digested text. check counts it as well,
    // so both sides must change together.
    QString text = lines.join(kCrLf) + kCrLf;
    text += foundation::Digest(text) + kCrLf;
    return text;
}

// Reduces a name to its last path part: "C:\saves\x" and "C:x" both give "x". None comes back when
// nothing is left, when the name is dots only, such as "..", or when it holds a control character.
std::optional<QString> bareName(const QString& name)
{
    QString bare = name;
    const qsizetype cut = std::max(bare.lastIndexOf(QLatin1Char('/')), bare.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        bare = bare.mid(cut + 1);
    // A drive part without a separator ("C:x").
    if (bare.size() >= 2 && bare.at(1) == QLatin1Char(':') && bare.at(0).isLetter())
        bare = bare.mid(2);
    if (bare.isEmpty())
        return std::nullopt;
    bool onlyDots = true;
    for (QChar c : bare) {
        onlyDots = onlyDots && c == QLatin1Char('.');
        if (c.unicode() < 0x20)
            return std::nullopt;
    }
    if (onlyDots)
        return std::nullopt;
    return bare;
}

// The extension is added only to a name without a suffix: "game" gets it, while "game.txt" stays
// as typed. An absolute answer replaces the folder, as QFileInfo resolves it. An empty answer
// gives an empty path.
QString chosenFile(const QString& folder, const QString& answer)
{
    if (answer.isEmpty())
        return {};
    const QFileInfo info(QDir(folder), answer);
    QString path = info.filePath();
    if (info.suffix().isEmpty())
        path += QLatin1String(kExtension);
    return path;
}

// Dots in the address become hyphens, so they can't be taken for the start of a suffix: "a.b" with
// port 80 gives "AutoSave-a-b-80".
QString autoSaveName(const QString& address, quint16 port)
{
    QString a = address;
    a.replace(QLatin1Char('.'), QLatin1Char('-'));
    return QStringLiteral("AutoSave-") + a + QLatin1Char('-') + QString::number(port);
}

// Accepts a text only when the owner digest and the content digest both match exactly. At least
// two non-empty ends are needed, so a text of one line is refused.
std::optional<LoadedGame> check(const QString& text, const QString& ownerDigest)
{
    if (text.isEmpty())
        return std::nullopt;
    QStringList lines = text.split(kCrLf);
    // The content digest is the last non-empty line; the digested text is all before it.
    qsizetype last = lines.size() - 1;
    // The closing line end leaves an empty piece after the split, and further blank lines at the
    // end are tolerated the same way.
    while (last >= 0 && lines.at(last).isEmpty())
        --last;
    if (last < 1)
        return std::nullopt;
    // Rebuilds the length of everything before the digest line, with one line end per line. For
    // lines of 1 and 2 characters that is 3 + 4 = 7, the point where the digest line starts.
    qsizetype digestedLength = 0;
    for (qsizetype i = 0; i < last; ++i)
        digestedLength += lines.at(i).size() + kCrLf.size();
    if (lines.at(0) != ownerDigest || lines.at(last) != foundation::Digest(text.left(digestedLength)))
        return std::nullopt;
    LoadedGame game;
    // Leaves out both digest lines; with nothing between them the game has no lines and still
    // passes.
    game.lines = lines.mid(1, last - 1);
    game.hasLocal = game.lines.contains(QStringLiteral("LOCAL"));
    return game;
}

// Returns how many lines were passed to execute; markers, skipped lines and lines that fail to
// decode don't count. The tests at the top of the loop build on each other: each may move to the
// next line, and the following tests then look at that one.
int replay(const LoadedGame& game, const ReplayHooks& hooks)
{
    const QStringList& lines = game.lines;
    const qsizetype n = lines.size();
    bool local = false;
    bool skip = false;
    int executed = 0;
    qsizetype i = 0;
    // Each step that moves on leaves the later steps to the next line.
    auto next = [&]() -> bool { return ++i < n; };
    while (i < n) {
        // The user must hold a player seat before the LOADPLAYER that follows can name it as the
        // local one, so the switch comes first.
        if (lines.at(i) == QLatin1String("LOCAL")) {
            if (!hooks.holdsPlayerSeat())
                hooks.switchToPlayerSeat();
            local = true;
            if (!next())
                break;
        }
        if (lines.at(i) == QLatin1String("REMOTE")) {
            local = false;
            if (!next())
                break;
        }
        if (lines.at(i).contains(QLatin1String("LOADPLAYER"))) {
            const QStringList fields = lines.at(i).split(QLatin1Char(';'));
            // Takes everything after the first "=", so a further "=" stays in the text. A missing
            // field gives an empty text, which fails the conversion and leaves the seat alone.
            const QString seatText = fields.size() > 1 ? fields.at(1).section(QLatin1Char('='), 1) : QString();
            bool ok = false;
            const qint64 seat = seatText.toLongLong(&ok);
            if (!local) {
                // The file holds the escaped name.
                const QString name = fields.size() > 2 ? foundation::UnescapeField(fields.at(2).section(QLatin1Char('='), 1))
                                                       : QString();
                // The seat is already held under this name, so its LOADPLAYER is left out while
                // the lines after it still run. The flag remembers this until a DISCONNECTED line
                // turns up.
                if (ok && hooks.seatHas(seat, name)) {
                    skip = true;
                    if (!next())
                        break;
                }
            } else if (ok && seat >= 0 && seat <= 0x7fff) {
                // The range test keeps the conversion to 16 bits from changing the number.
                hooks.setLocalSeat(static_cast<qint16>(seat));
            }
        }
        if (lines.at(i).contains(QLatin1String("DISCONNECTED"))) {
            // Cleared before moving on, so one skipped LOADPLAYER cancels just one DISCONNECTED
            // line; later ones are executed.
            const bool skipThis = skip;
            skip = false;
            if (skipThis && !next())
                break;
        }
        const QString& line = lines.at(i);
        // Advanced before the tests below, because their continue would otherwise meet the same
        // line for ever. The reference stays valid since the list is not changed during the
        // replay.
        ++i;
        if (line.isEmpty() || line.startsWith(kCommentPrefix) || isAdministration(line))
            continue;
        // A line whose list does not decode is dropped alone, and the replay goes on with the
        // next.
        const auto plain = NumberTransform::unscrambleLine(line);
        if (!plain)
            continue;
        hooks.execute(*plain, foundation::Origin::ThisMachine);
        ++executed;
    }
    return executed;
}

} // namespace SavedGame

} // namespace tavik::session::saved
