#pragma once

#include "dealer/state/DealerSeams.h"

#include <QString>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::foundation {
class Features;
class LanguageTexts;
class Security;
} // namespace tavik::foundation

namespace tavik::session::assembly {
class SessionAssembly;
}

namespace tavik::dealer {
class DealerEngine;
}

namespace tavik::app {

// Tavik's side of the dealer: the game scripts' MESSAGE and the game texts through the language
// texts, SETCARDSTATE through the session's table services, SLEEP on the session's sockets, the
// version in force, the data folder's Games and the shared key of the official test. It attaches
// itself to the dealer for its lifetime.
class ProgramDealer final : public dealer::DealerProgram {
public:
    struct Parts {
        dealer::DealerEngine& dealer;
        const platform::DataFolder& dataFolder;
        const foundation::Features& features;
        foundation::LanguageTexts& language;
        const foundation::Security& security;
        session::assembly::SessionAssembly& session;
    };

    explicit ProgramDealer(Parts parts);
    ~ProgramDealer() override;
    ProgramDealer(const ProgramDealer&) = delete;
    ProgramDealer& operator=(const ProgramDealer&) = delete;

    void sendText(const QString& textId, const QStringList& args) override;
    void cardAttack(qint32 cardNumber, qint32 kind) override;
    void sleep(int rounds) override;
    QString version() const override;
    bool addGameText(const QString& key, const QString& text) override;
    void removeGameText(const QString& key) override;
    QString gamesFolder() const override { return gamesFolder_; }
    QString sharedKey() const override;

private:
    Parts p_;
    QString gamesFolder_;
};

} // namespace tavik::app
