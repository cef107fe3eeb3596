/*
 * Keeps the administration words in one table and converts between word, upper-case text and
 * digest by searching it. A sender goes from typed text to word to digest; a receiver splits the
 * VALUE and looks its digest up to get the word back. Both directions read the same rows, so a new
 * word needs a row here and a larger array size as well as an enumerator.
 */
#include "session/admin/AdminWords.h"

#include "foundation/crypto/Md5.h"

#include <QStringList>

#include <array>
#include <utility>

namespace tavik::session::admin {

namespace {

constexpr std::array<std::pair<Word, const char*>, 14> kWords{{
    {Word::Admin, "ADMIN"},
    {Word::KickAll, "KICKALL"},
    {Word::Kick, "KICK"},
    {Word::BanIp, "BANIP"},
    {Word::Down, "DOWN"},
    {Word::ListUsers, "LISTUSERS"},
    {Word::ShowBanList, "SHOWBANLIST"},
    {Word::UnbanIp, "UNBANIP"},
    {Word::Disconnect, "DISCONNECT"},
    {Word::Restart, "RESTART"},
    {Word::Load, "LOAD"},
    {Word::Save, "SAVE"},
    {Word::SetPassword, "SETPASSWORD"},
    {Word::Connect, "CONNECT"},
}};

} // namespace

QString wordText(Word word)
{
    for (const auto& [w, text] : kWords) {
        if (w == word)
            return QString::fromLatin1(text);
    }
    return {};
}

std::optional<Word> wordOfText(const QString& upper)
{
    for (const auto& [w, text] : kWords) {
        if (upper == QLatin1String(text))
            return w;
    }
    return std::nullopt;
}

QString wordDigest(Word word)
{
    return foundation::Digest(wordText(word));
}

std::optional<Word> wordOfDigest(const QString& digest)
{
    // CONNECT is skipped, so its digest gives no word, just like an unknown one.
    for (const auto& [w, text] : kWords) {
        if (w != Word::Connect && digest == foundation::Digest(QString::fromLatin1(text)))
            return w;
    }
    return std::nullopt;
}

ReceivedCommand parseReceived(const QString& value)
{
    // Reading past the last field gives an empty text: "D" has no argument, and "D:a:b" yields
    // "a", or "a:b" for SAVE and LOAD.
    const QStringList fields = value.split(QLatin1Char(':'));
    ReceivedCommand c;
    c.digest = fields.value(0);
    c.argument = fields.value(1);
    c.word = wordOfDigest(c.digest);
    // A game name keeps its ":" (a drive part): the saved-game path makes the name bare.
    if (c.word == Word::Save || c.word == Word::Load)
        c.argument = value.section(QLatin1Char(':'), 1);
    return c;
}

} // namespace tavik::session::admin
