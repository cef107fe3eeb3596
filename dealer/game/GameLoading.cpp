#include "dealer/game/GameFile.h"
#include "dealer/messages/DealerEngine.h"
#include "dealer/timer/DealerClock.h"

#include "session/apply/TableCore.h"
#include "session/links/SessionLinks.h"
#include "session/proto/MessageBuilder.h"
#include "session/proto/Numbers.h"
#include "session/view/TablePrompts.h"

#include "foundation/text/Escape.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace tavik::dealer {

using session::proto::MessageBuilder;

namespace {

QByteArray readWhole(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

QString DealerEngine::gamePath(const QString& name) const
{
    if (context_.gamesFolder.isEmpty() || !isPlainGameName(name))
        return QString();
    const QDir dir(context_.gamesFolder);
    const QString wanted = name + QStringLiteral(".game");
    for (const QString& file : dir.entryList(QDir::Files)) {
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return QString();
}

qint64 DealerEngine::unixTime() const
{
    return timer::GetUnixTime(context_.clock ? *context_.clock : systemClock_);
}

QString DealerEngine::dealerMessage(QStringView dc) const
{
    return MessageBuilder(u"DEALER").number(u"SP", ownSeat()).word(u"DC", dc).toString();
}

// A client answers its host; a host answers the owner's connection.
void DealerEngine::answerOwner(const QString& message)
{
    if (ownSeat() >= 0 && ownSeat() == state_.StartingIndex) {
        if (core_->execute)
            core_->execute(message, foundation::Origin::DealerLocal);
        return;
    }
    if (!links_)
        return;
    if (links_->serving()) {
        const session::model::PlayerSeat* owner = core_->table.Player(state_.StartingIndex);
        if (owner && owner->tcpClient >= 1)
            links_->serverSend(owner->tcpClient, message, false);
        return;
    }
    if (links_->connected())
        links_->clientSend(message);
}

void DealerEngine::onLoadGame(const Message& m)
{
    DealerReset();
    loadGameFile(m.f.value(QStringLiteral("GAMENAME")), static_cast<qint16>(m.sp), m.f.value(QStringLiteral("CHK")));
}

void DealerEngine::loadGameFile(const QString& name, qint16 seat, const QString& checksum)
{
    const quint64 generation = ++loadGeneration_;
    state_.Checksum = checksum;
    state_.GameName = name;
    const session::model::PlayerSeat* loader = core_->table.Player(seat);
    if (!loader)
        return;
    if (!state_.GameInfo.contains(QStringLiteral("GAMESTARTER")))
        state_.GameInfo.insert(QStringLiteral("GAMESTARTER"), QStringLiteral("PLAYER:%1:%2").arg(loader->Name).arg(seat));
    state_.StartingIndex = seat;

    const bool seatlessHost = links_ && links_->serving() && ownSeat() < 0;
    const QString fileNotFound = MessageBuilder(u"DEALER")
                                     .number(u"SP", ownSeat())
                                     .word(u"DC", u"LOADFAILED")
                                     .text(u"R", QStringLiteral("File Not Found"))
                                     .text(u"GAMENAME", name)
                                     .toString();
    if (!isPlainGameName(name)) {
        log(QStringLiteral("LOADGAME names no plain game file: ") + name);
        answerOwner(fileNotFound);
        return;
    }
    const QString path = gamePath(name);
    if (path.isEmpty()) {
        if (seatlessHost) {
            answerOwner(dealerMessage(u"SENDDEALER"));
            return;
        }
        ask(QStringLiteral("Game file missing"),
            QStringLiteral("You do not have the game: ") + name + QStringLiteral("\r\nDownload it?"),
            [this, generation, name, fileNotFound](bool yes) {
                if (generation != loadGeneration_)
                    return;
                if (!yes) {
                    answerOwner(fileNotFound);
                    return;
                }
                requestGame(generation, name, fileNotFound);
            });
        return;
    }
    const QString text = platform::Cp1252::decode(readWhole(path));
    if (gameChecksum(text).compare(checksum, Qt::CaseInsensitive) == 0) {
        loadText(text, name);
        return;
    }
    if (seatlessHost) {
        answerOwner(dealerMessage(u"SENDDEALER"));
        return;
    }
    ask(QStringLiteral("Game file different!"),
        QStringLiteral("The game ") + loader->Name + QStringLiteral(" is loading is different than your version.\r\n")
            + QStringLiteral("Download the new version of ") + name,
        [this, generation, name, path, fileNotFound](bool yes) {
            if (generation != loadGeneration_)
                return;
            if (!yes) {
                answerOwner(MessageBuilder(u"DEALER")
                                .number(u"SP", ownSeat())
                                .word(u"DC", u"LOADFAILED")
                                .text(u"R", QStringLiteral("New Game Not Downloaded"))
                                .text(u"GAMENAME", name)
                                .toString());
                return;
            }
            const QString copy = QDir(context_.gamesFolder)
                                     .filePath(QStringLiteral("%1_%2_old.Game").arg(name).arg(unixTime()));
            QFile::remove(copy);
            if (!QFile::copy(path, copy) || !QFile::remove(path)) {
                log(QStringLiteral("The game file could not be set aside: ") + path);
                answerOwner(fileNotFound);
                return;
            }
            requestGame(generation, name, fileNotFound);
        });
}

void DealerEngine::ask(const QString& title, const QString& text, std::function<void(bool)> answer)
{
    if (!core_->handlers.prompts) {
        answer(false);
        return;
    }
    core_->handlers.prompts->askYesNo(title, text, std::move(answer));
}

// SENDGAME to the owner, then a wait of at most the download time for the file to arrive.
void DealerEngine::requestGame(quint64 generation, const QString& name, const QString& fileNotFound)
{
    answerOwner(MessageBuilder(u"DEALER")
                    .number(u"SP", ownSeat())
                    .word(u"DC", u"SENDGAME")
                    .text(u"GAMENAME", name)
                    .toString());
    awaited_ = name;
    awaitedDone_ = [this, generation, name, fileNotFound] {
        if (generation != loadGeneration_)
            return;
        awaited_.clear();
        const QString path = gamePath(name);
        if (path.isEmpty()) {
            answerOwner(fileNotFound);
            return;
        }
        loadText(platform::Cp1252::decode(readWhole(path)), name);
    };
    QTimer::singleShot(context_.downloadWaitMs, &timerContext_, [this, generation] {
        if (generation == loadGeneration_ && awaitedDone_) {
            auto done = std::move(awaitedDone_);
            awaitedDone_ = nullptr;
            done();
        }
    });
}

GameLoadTarget DealerEngine::loadTarget()
{
    return {state_,
            [this](int seat) -> std::optional<QString> {
                const session::model::PlayerSeat* p = core_->table.Player(seat);
                return p ? std::optional<QString>(p->Name) : std::nullopt;
            },
            context_.addGameText,
            context_.removeGameText,
            context_.version ? context_.version() : QString(),
            core_->metrics.playAreaWidth(),
            core_->metrics.windowInnerHeight(),
            [this] { DealCardSetDecks(-1, true); }};
}

void DealerEngine::loadText(const QString& text, const QString& name)
{
    GameLoadTarget target = loadTarget();
    const GameLoadResult result = readGameFile(text, target);
    if (result.outcome != GameLoadResult::Outcome::Done) {
        const QString reason = result.outcome == GameLoadResult::Outcome::BadVersion
            ? QStringLiteral("Bad Version")
            : QStringLiteral("Error:") + foundation::EscapeField(result.description);
        execute(MessageBuilder(u"DEALER")
                    .number(u"SP", ownSeat())
                    .word(u"DC", u"LOADFAILED")
                    .text(u"R", reason)
                    .text(u"GAMENAME", name)
                    .toString());
        return;
    }
    finishGameLoad(target, gameChecksum(text), context_.sharedKey);
    observer_->panelChanged();
    observer_->stateMenuChanged();
    for (int i = 0; i < state_.seatCount(); ++i)
        refreshPile(i);
    execute(dealerMessage(u"DEALERLOADED"));
}

void DealerEngine::onDealerLoaded(const Message& m)
{
    const qint16 own = ownSeat();
    if (m.sp < 0 || own < 0) {
        if (m.sp == own && links_ && links_->serving())
            state_.DealerActive = true;
        return;
    }
    if (!state_.isSeatIndex(m.sp))
        return;
    state_.DealerLoaded[m.sp] = true;
    state_.DealerActive = true;
    for (int i = 0; i < state_.seatCount(); ++i) {
        if (isPresent(i) && !state_.DealerLoaded[i])
            state_.DealerActive = false;
    }
}

void DealerEngine::onLoadFailed(const Message& m)
{
    if (ownSeat() < 0 || ownSeat() != state_.StartingIndex)
        return;
    core_->logText(m.f.value(QStringLiteral("R")), false);
    execute(dealerMessage(u"UNLOADDEALER"));
}

void DealerEngine::onSendGame(const Message& m)
{
    if (ownSeat() < 0 || ownSeat() != state_.StartingIndex)
        return;
    SendGameFile(m.f.value(QStringLiteral("GAMENAME")), static_cast<qint16>(m.sp));
}

void DealerEngine::onGameFile(const Message& m)
{
    const auto di = session::proto::parseInt32(m.f.value(QStringLiteral("DI")));
    if (!di || *di != ownSeat() || ownSeat() < 0 || m.sp != state_.StartingIndex)
        return;
    SaveGameFile(m.f.value(QStringLiteral("NAME")), m.f.value(QStringLiteral("DATA")));
}

void DealerEngine::SendGameFile(const QString& name, qint16 seat)
{
    const QString path = gamePath(name);
    if (path.isEmpty() || !links_) {
        log(QStringLiteral("SENDGAME names no game file here: ") + name);
        return;
    }
    const QByteArray bytes = readWhole(path);
    const QString message = MessageBuilder(u"DEALER")
                                .number(u"SP", ownSeat())
                                .word(u"DC", u"GAMEFILE")
                                .number(u"DI", seat)
                                .text(u"NAME", name)
                                .text(u"DATA", platform::Cp1252::decode(bytes))
                                .toString();
    if (links_->serving()) {
        const session::model::PlayerSeat* p = core_->table.Player(seat);
        if (p && p->tcpClient >= 1)
            links_->serverSend(p->tcpClient, message, false);
    } else if (links_->connected()) {
        links_->clientSend(message);
    }
}

void DealerEngine::SaveGameFile(const QString& name, const QString& text)
{
    // Only the game this machine waits for is stored, under a plain name of the games folder.
    if (!isPlainGameName(name) || awaited_.isEmpty() || name.compare(awaited_, Qt::CaseInsensitive) != 0
        || context_.gamesFolder.isEmpty()) {
        log(QStringLiteral("GAMEFILE not stored: ") + name);
        return;
    }
    QDir().mkpath(context_.gamesFolder);
    const QDir dir(context_.gamesFolder);
    const QString existing = gamePath(name);
    if (!existing.isEmpty()) {
        const QString copy = dir.filePath(QStringLiteral("%1_%2_Old.Game").arg(name).arg(unixTime()));
        QFile::remove(copy);
        QFile::copy(existing, copy);
    }
    const QString path = existing.isEmpty() ? dir.filePath(name + QStringLiteral(".Game")) : existing;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::Cp1252::encode(text)) < 0 || !file.commit()) {
        log(QStringLiteral("GAMEFILE could not be written: ") + path);
        return;
    }
    if (awaitedDone_) {
        auto done = std::move(awaitedDone_);
        awaitedDone_ = nullptr;
        done();
    }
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
        .number(u"FILESIZE", bytes.size())
        .word(u"CHK", gameChecksum(platform::Cp1252::decode(bytes)))
        .toString();
}

} // namespace tavik::dealer
