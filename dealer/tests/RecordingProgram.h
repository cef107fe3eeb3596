#pragma once

// The program as the dealer's tests see it: what the dealer asked of it, recorded; the games
// folder, shared key and version as a test sets them.

#include "dealer/state/DealerSeams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavik::dealer::testing {

class RecordingProgram final : public DealerProgram {
public:
    QList<QPair<QString, QStringList>> texts; // MESSAGE: the text id and its arguments
    QList<QPair<qint32, qint32>> attacks;     // SETCARDSTATE: card number and kind
    QList<int> sleeps;
    QString ownVersion;
    QString games;
    QString key;
    // Game texts offered ("KEY=text") and removed; an offered text is added when addsGameTexts.
    QStringList gameTexts;
    QStringList removedTexts;
    bool addsGameTexts = false;

    void sendText(const QString& textId, const QStringList& args) override { texts.append({textId, args}); }
    void cardAttack(qint32 cardNumber, qint32 kind) override { attacks.append({cardNumber, kind}); }
    void sleep(int rounds) override { sleeps.append(rounds); }
    QString version() const override { return ownVersion; }
    bool addGameText(const QString& k, const QString& text) override
    {
        gameTexts << k + u'=' + text;
        return addsGameTexts;
    }
    void removeGameText(const QString& k) override { removedTexts << k; }
    QString gamesFolder() const override { return games; }
    QString sharedKey() const override { return key; }
};

} // namespace tavik::dealer::testing
