#pragma once

// The dealer's program on a headless machine: MESSAGE and the game texts through the data
// folder's language texts (a machine without --data has none and sends none), card attacks through
// the session's table services (a log line per card, there is no window), SLEEP on the sockets,
// the version the machine announces, the Games folder of --data and the handshake's shared key.

#include "dealer/state/DealerSeams.h"

#include <QString>

namespace tavik::tools {

struct Machine;
struct Options;

class NodeDealer final : public dealer::DealerProgram {
public:
    NodeDealer(Machine& m, const Options& o);

    void sendText(const QString& textId, const QStringList& args) override;
    void cardAttack(qint32 cardNumber, qint32 kind) override;
    void sleep(int rounds) override;
    QString version() const override;
    bool addGameText(const QString& key, const QString& text) override;
    void removeGameText(const QString& key) override;
    QString gamesFolder() const override { return gamesFolder_; }
    QString sharedKey() const override;

private:
    Machine& m_;
    QString gamesFolder_;
};

} // namespace tavik::tools
