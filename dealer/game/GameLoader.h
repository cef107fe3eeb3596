#pragma once

#include "dealer/game/GameFile.h"
#include "dealer/messages/DealerWords.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tavik::dealer {

class CardSetDecks;
class DealerTable;

// The game loader: LOADGAME read from the games folder (or asked for, fetched from the owner and
// stored), the load's answers to the owner, DEALERLOADED, and the game files sent between the
// machines. One load at a time: a newer load or a reset abandons a pending one. As the host of a
// load it answers the game file's questions about seats, texts and card sets.
class GameLoader final : public GameLoadHost {
public:
    GameLoader(DealerTable& table, CardSetDecks& cardSets)
        : t_(table)
        , cardSets_(cardSets)
    {
    }

    // GAMEFILE for the machine of a seat, with the file of the named game.
    void SendGameFile(const QString& name, qint16 seat);
    // Stores a received game file when it is the one this machine waits for.
    void SaveGameFile(const QString& name, const QString& text);
    // What a game's entries are read into: this dealer's state, the table's seats, the texts.
    GameLoadTarget loadTarget();
    // A reset: the pending load's answers are sent by nobody.
    void abandon();

    // The words.
    void onLoadGame(const DealerMessage& m);
    void onDealerLoaded(const DealerMessage& m);
    void onLoadFailed(const DealerMessage& m);
    void onSendGame(const DealerMessage& m);
    void onGameFile(const DealerMessage& m);

    // The load's host.
    std::optional<QString> playerName(int seat) const override;
    bool addGameText(const QString& key, const QString& text) override;
    void removeGameText(const QString& key) override;
    void countCardSets() override;

private:
    // The game file a load waits for, and the load it belongs to.
    struct Awaited {
        quint64 generation = 0;
        QString name;
        QString fileNotFound; // the answer when it does not come
    };

    void loadGameFile(const QString& name, qint16 seat, const QString& checksum);
    // SENDGAME to the owner, then a wait of at most the download time for the file to arrive.
    void requestGame(quint64 generation, const QString& name, const QString& fileNotFound);
    // The awaited file arrived or the wait ended: loaded when it is there, else the answer.
    void endWait();
    // Checks the bytes of a game file, then reads them: DEALERLOADED, or LOADFAILED with the reason.
    void loadBytes(const QByteArray& bytes, const QString& name);
    // A client answers its host; a host answers the owner's connection.
    void answerOwner(const QString& message);
    QString gamePath(const QString& name) const;
    QString loadFailed(const QString& reason, const QString& name) const;

    DealerTable& t_;
    CardSetDecks& cardSets_;
    quint64 generation_ = 0;
    std::optional<Awaited> awaited_;
    QObject timerContext_;
};

} // namespace tavik::dealer
