#include "dealer/game/GameLoader.h"

#include "dealer/game/CardSetDecks.h"
#include "dealer/game/GameFileCheck.h"
#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"

#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace tavik::dealer {

using session::proto::MessageBuilder;

namespace {

// The bytes of a game file, at most one byte past the bound (which the check then refuses): a
// file of any size is never read whole.
QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(kMaxGameFileBytes + 1);
}

} // namespace

QString GameLoader::gamePath(const QString& name) const
{
    const QString folder = t_.program().gamesFolder();
    if (folder.isEmpty() || !isPlainGameName(name))
        return QString();
    const QDir dir(folder);
    const QString wanted = name + QStringLiteral(".game");
    for (const QString& file : dir.entryList(QDir::Files)) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return QString();
}

QString GameLoader::loadFailed(const QString& reason, const QString& name) const
{
    return MessageBuilder(u"DEALER")
        .number(u"SP", t_.ownSeat())
        .word(u"DC", u"LOADFAILED")
        .text(u"R", reason)
        .text(u"GAMENAME", name)
        .toString();
}

void GameLoader::answerOwner(const QString& message)
{
    if (t_.ownsDealer()) {
        t_.executeAsDealer(message);
        return;
    }
    t_.sendToMachineOf(t_.state().StartingIndex, message);
}

void GameLoader::abandon()
{
    ++generation_;
    awaited_.reset();
}

// Loading ---------------------------------------------------------------------------------------------

void GameLoader::onLoadGame(const DealerMessage& m)
{
    loadGameFile(m.f.value(QStringLiteral("GAMENAME")), static_cast<qint16>(m.sp), m.f.value(QStringLiteral("CHK")));
}

void GameLoader::loadGameFile(const QString& name, qint16 seat, const QString& checksum)
{
    const quint64 generation = ++generation_;
    DealerState& state = t_.state();
    state.Checksum = checksum;
    state.GameName = name;
    const session::model::PlayerSeat* loader = t_.core().table.Player(seat);
    if (!loader)
        return;
    if (!state.GameInfo.contains(QStringLiteral("GAMESTARTER")))
        state.GameInfo.insert(QStringLiteral("GAMESTARTER"),
                              QStringLiteral("PLAYER:%1:%2").arg(loader->Name).arg(seat));
    state.StartingIndex = seat;

    const bool seatlessHost = t_.serving() && t_.ownSeat() < 0;
    const QString fileNotFound = loadFailed(QStringLiteral("File Not Found"), name);
    if (!isPlainGameName(name)) {
        t_.log(QStringLiteral("LOADGAME names no plain game file: ") + name);
        answerOwner(fileNotFound);
        return;
    }
    const QString path = gamePath(name);
    if (path.isEmpty()) {
        if (seatlessHost) {
            answerOwner(t_.dealerMessage(u"SENDDEALER"));
            return;
        }
        t_.ask(QStringLiteral("Game file missing"),
               QStringLiteral("You do not have the game: ") + name + QStringLiteral("\r\nDownload it?"),
               [this, generation, name, fileNotFound](bool yes) {
                   if (generation != generation_)
                       return;
                   if (!yes) {
                       answerOwner(fileNotFound);
                       return;
                   }
                   requestGame(generation, name, fileNotFound);
               });
        return;
    }
    const QByteArray bytes = readWhole(path);
    if (gameChecksum(platform::Cp1252::decode(bytes)).compare(checksum, Qt::CaseInsensitive) == 0) {
        loadBytes(bytes, name);
        return;
    }
    if (seatlessHost) {
        answerOwner(t_.dealerMessage(u"SENDDEALER"));
        return;
    }
    t_.ask(QStringLiteral("Game file different!"),
           QStringLiteral("The game ") + loader->Name
               + QStringLiteral(" is loading is different than your version.\r\n")
               + QStringLiteral("Download the new version of ") + name,
           [this, generation, name, path, fileNotFound](bool yes) {
               if (generation != generation_)
                   return;
               if (!yes) {
                   answerOwner(loadFailed(QStringLiteral("New Game Not Downloaded"), name));
                   return;
               }
               const QString copy = QDir(t_.program().gamesFolder())
                                        .filePath(QStringLiteral("%1_%2_old.Game").arg(name).arg(t_.unixTime()));
               QFile::remove(copy);
               if (!QFile::copy(path, copy) || !QFile::remove(path)) {
                   t_.log(QStringLiteral("The game file could not be set aside: ") + path);
                   answerOwner(fileNotFound);
                   return;
               }
               requestGame(generation, name, fileNotFound);
           });
}

void GameLoader::requestGame(quint64 generation, const QString& name, const QString& fileNotFound)
{
    answerOwner(MessageBuilder(u"DEALER")
                    .number(u"SP", t_.ownSeat())
                    .word(u"DC", u"SENDGAME")
                    .text(u"GAMENAME", name)
                    .toString());
    awaited_ = Awaited{generation, name, fileNotFound};
    QTimer::singleShot(t_.context().downloadWaitMs, &timerContext_, [this, generation] {
        if (awaited_ && awaited_->generation == generation)
            endWait();
    });
}

void GameLoader::endWait()
{
    const Awaited awaited = *awaited_;
    awaited_.reset();
    if (awaited.generation != generation_)
        return;
    const QString path = gamePath(awaited.name);
    if (path.isEmpty()) {
        answerOwner(awaited.fileNotFound);
        return;
    }
    loadBytes(readWhole(path), awaited.name);
}

GameLoadTarget GameLoader::loadTarget()
{
    const session::view::TableMetrics& metrics = t_.core().metrics;
    return {t_.state(), *this, t_.program().version(), metrics.playAreaWidth(), metrics.windowInnerHeight()};
}

void GameLoader::loadBytes(const QByteArray& bytes, const QString& name)
{
    // Checked on every machine that loads it: the dealer may pass to another player's machine.
    if (const std::optional<QString> problem = gameFileProblem(bytes)) {
        t_.execute(loadFailed(QStringLiteral("Error:") + *problem, name));
        return;
    }
    const QString text = platform::Cp1252::decode(bytes);
    GameLoadTarget target = loadTarget();
    const foundation::Expected<void> read = readGameFile(text, target);
    if (!read) {
        // The message escapes its fields itself: the log shows the description as written.
        const QString reason = read.error().code == kGameBadVersion ? QStringLiteral("Bad Version")
                                                                    : QStringLiteral("Error:") + read.error().text;
        t_.execute(loadFailed(reason, name));
        return;
    }
    DealerState& state = t_.state();
    finishGameLoad(target, gameChecksum(text), t_.program().sharedKey());
    t_.observer().panelChanged();
    t_.observer().stateMenuChanged();
    for (int i = 0; i < state.seatCount(); ++i)
        t_.refreshPile(i);
    t_.execute(t_.dealerMessage(u"DEALERLOADED"));
}

// The load's host ---------------------------------------------------------------------------------------

std::optional<QString> GameLoader::playerName(int seat) const
{
    const session::model::PlayerSeat* p = t_.core().table.Player(seat);
    return p ? std::optional<QString>(p->Name) : std::nullopt;
}

bool GameLoader::addGameText(const QString& key, const QString& text)
{
    return t_.program().addGameText(key, text);
}

void GameLoader::removeGameText(const QString& key)
{
    t_.program().removeGameText(key);
}

void GameLoader::countCardSets()
{
    cardSets_.DealCardSetDecks(-1, true);
}

// The other words -----------------------------------------------------------------------------------------

void GameLoader::onDealerLoaded(const DealerMessage& m)
{
    // Every machine, players and spectators alike, keeps the same marks: a report without a game
    // changes nothing, a seat's report marks the seat, and only a seatless host's own report
    // stands for no seat.
    DealerState& state = t_.state();
    if (state.StartingIndex < 0)
        return;
    if (m.sp >= 0) {
        if (!state.isSeatIndex(m.sp))
            return;
        state.DealerLoaded[m.sp] = true;
    } else if (m.sp != t_.ownSeat() || !t_.serving()) {
        return;
    }
    state.DealerActive = true;
    for (int i = 0; i < state.seatCount(); ++i) {
        if (t_.isPresent(i) && !state.DealerLoaded[i])
            state.DealerActive = false;
    }
}

void GameLoader::onLoadFailed(const DealerMessage& m)
{
    if (!t_.ownsDealer())
        return;
    t_.core().logText(m.f.value(QStringLiteral("R")), false);
    t_.execute(t_.dealerMessage(u"UNLOADDEALER"));
}

void GameLoader::onSendGame(const DealerMessage& m)
{
    if (!t_.ownsDealer())
        return;
    SendGameFile(m.f.value(QStringLiteral("GAMENAME")), static_cast<qint16>(m.sp));
}

void GameLoader::onGameFile(const DealerMessage& m)
{
    const auto di = session::proto::parseInt32(m.f.value(QStringLiteral("DI")));
    const qint16 own = t_.ownSeat();
    if (!di || *di != own || own < 0 || m.sp != t_.state().StartingIndex)
        return;
    SaveGameFile(m.f.value(QStringLiteral("NAME")), m.f.value(QStringLiteral("DATA")));
}

// Game files between the machines ---------------------------------------------------------------------------

void GameLoader::SendGameFile(const QString& name, qint16 seat)
{
    const QString path = gamePath(name);
    if (path.isEmpty() || !t_.links()) {
        t_.log(QStringLiteral("SENDGAME names no game file here: ") + name);
        return;
    }
    const QByteArray bytes = readWhole(path);
    if (const std::optional<QString> problem = gameFileProblem(bytes)) {
        t_.log(QStringLiteral("SENDGAME: not sent, ") + *problem + QStringLiteral(": ") + name);
        return;
    }
    t_.sendToMachineOf(seat,
                       MessageBuilder(u"DEALER")
                           .number(u"SP", t_.ownSeat())
                           .word(u"DC", u"GAMEFILE")
                           .number(u"DI", seat)
                           .text(u"NAME", name)
                           .text(u"DATA", platform::Cp1252::decode(bytes))
                           .toString());
}

void GameLoader::SaveGameFile(const QString& name, const QString& text)
{
    // Only the game this machine waits for is stored, under a plain name of the games folder.
    const QString folder = t_.program().gamesFolder();
    if (!isPlainGameName(name) || !awaited_ || name.compare(awaited_->name, Qt::CaseInsensitive) != 0
        || folder.isEmpty()) {
        t_.log(QStringLiteral("GAMEFILE not stored: ") + name);
        return;
    }
    // A file that is no game is not stored; the load that waits for it fails with the reason.
    const QByteArray bytes = platform::Cp1252::encode(text);
    if (const std::optional<QString> problem = gameFileProblem(bytes)) {
        t_.log(QStringLiteral("GAMEFILE not stored, ") + *problem + QStringLiteral(": ") + name);
        awaited_.reset();
        answerOwner(loadFailed(QStringLiteral("Error:") + *problem, name));
        return;
    }
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QString existing = gamePath(name);
    if (!existing.isEmpty()) {
        const QString copy = dir.filePath(QStringLiteral("%1_%2_Old.Game").arg(name).arg(t_.unixTime()));
        QFile::remove(copy);
        QFile::copy(existing, copy);
    }
    const QString path = existing.isEmpty() ? dir.filePath(name + QStringLiteral(".Game")) : existing;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        t_.log(QStringLiteral("GAMEFILE could not be written: ") + path);
        return;
    }
    endWait();
}

QString loadGameMessage(const QString& path, qint16 localSeat)
{
    const QByteArray bytes = readWhole(path);
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QStringLiteral(".game"), Qt::CaseInsensitive))
        name.chop(5);
    return MessageBuilder(u"DEALER")
        .number(u"SP", localSeat)
        .word(u"DC", u"LOADGAME")
        .text(u"GAMENAME", name)
        .number(u"FILESIZE", QFileInfo(path).size())
        .word(u"CHK", gameChecksum(platform::Cp1252::decode(bytes)))
        .toString();
}

} // namespace tavik::dealer
