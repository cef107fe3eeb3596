#include "dealer/game/GameFileCheck.h"

#include <QByteArrayView>

#include <array>

namespace tavik::dealer {

namespace {

// The keys a game file is made of (the loader's special keys and the entries the dealer reads):
// one of them before the texts makes a file a game.
constexpr std::array<QByteArrayView, 32> kGameKeys = {
    "GAME",          "DEALER",
    "DEALERDECKS",   "DECK",
    "STATE",         "STARTINGSTATE",
    "CARD",          "CARDSET",
    "DECKCOUNT",     "DEAL",
    "DEALTARGET",    "DRAWTARGET",
    "DRAW",          "CAPTION",
    "CONTROLDECK",   "REVEALDECK",
    "DRAWDECK",      "DEALERRETURNDECK",
    "MINVERSION",    "LOCKDEALER",
    "HIDESTATEMENU", "DISABLEAUTOKICK",
    "CHECKCARDS",    "INITIALCARDSTATE",
    "CARDOWNER",     "CARDCONTROLER",
    "TIMERINTERVAL", "DEALERPLAYLOGIC",
    "GAMEEND",       "WIN",
    "LOSE",          "ENDEVENT",
};

QString kib(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" KiB");
}

// The key of a line when it is an entry (TAB characters removed, a ":" at the second character
// or later and no ";" before it), upper-cased; empty otherwise.
QByteArray entryKey(QByteArrayView line)
{
    QByteArray l = line.toByteArray();
    l.replace('\t', QByteArray());
    const qsizetype colon = l.indexOf(':');
    const qsizetype semi = l.indexOf(';');
    if (colon < 1 || (semi >= 0 && semi < colon))
        return {};
    return l.left(colon).toUpper();
}

} // namespace

std::optional<QString> gameFileProblem(const QByteArray& bytes)
{
    if (bytes.size() > kMaxGameFileBytes)
        return QStringLiteral("the game file is larger than ") + kib(kMaxGameFileBytes);
    if (bytes.contains('\0'))
        return QStringLiteral("the game file holds a NUL byte");
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start > kMaxGameLineBytes)
            return QStringLiteral("a line of the game file is longer than ") + kib(kMaxGameLineBytes);
        start = end + 1;
    }
    const qsizetype texts = bytes.toLower().indexOf("messagesection");
    if (texts < 0)
        return QStringLiteral("the file is no game: it has no messagesection");
    bool game = false;
    for (const QByteArray& line : bytes.left(texts).split('\n')) {
        const QByteArray key = entryKey(line);
        for (QByteArrayView known : kGameKeys)
            game = game || key == known;
        if (game)
            break;
    }
    if (!game)
        return QStringLiteral("the file is no game: it has no game entry before its messagesection");
    return std::nullopt;
}

} // namespace tavik::dealer
