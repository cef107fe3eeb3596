/*
 * Joins CONTINUE chunks into one text. A first chunk opens a buffer, later ones append to it, and
 * DONE hands the text back and removes the buffer. Chunks are appended in the order they arrive,
 * with no sequence number to check.
 */
#include "directory/Reassembler.h"

#include "directory/DirectoryLog.h"

namespace tavik::directory {

Reassembler::Result Reassembler::feed(int network, const QString& nick, const QString& ctcpText)
{
    const qsizetype firstSpace = ctcpText.indexOf(QLatin1Char(' '));
    if (firstSpace < 0 || QStringView(ctcpText).left(firstSpace) != u"CONTINUE")
        return {Outcome::Pass, ctcpText};
    const qsizetype secondSpace = ctcpText.indexOf(QLatin1Char(' '), firstSpace + 1);
    // For "CONTINUE 17 DONE" the spaces are at 8 and 11, so the id is the 2 characters from 9,
    // "17", and the rest is "DONE".
    const QString id = ctcpText.mid(firstSpace + 1, secondSpace < 0 ? -1 : secondSpace - firstSpace - 1);
    const QStringView rest = secondSpace < 0 ? QStringView() : QStringView(ctcpText).mid(secondSpace + 1);
    const Key key{network, nick.toLower(), id};

    const QStringView third = rest.left(rest.indexOf(QLatin1Char(' ')));
    if (third == u"DONE") {
        const auto it = m_buffers.constFind(key);
        if (it == m_buffers.cend())
            return {Outcome::Complete, QString()};
        // Copied before the erase, which ends the iterator.
        const QString text = it->overflow ? QString() : it->text;
        m_buffers.erase(it);
        return {Outcome::Complete, text};
    }

    auto it = m_buffers.find(key);
    if (it == m_buffers.end()) {
        // Room is made before the insert: the new buffer cannot be the one dropped, and the erase
        // cannot spoil the iterator returned below.
        makeRoom(network);
        it = m_buffers.insert(key, Buffer{QString(), ++m_serial, false});
    }
    if (it->overflow)
        return {Outcome::Consumed, QString()};
    // Checked before appending: with 65000 characters held, a chunk of 536 still fits and one of
    // 537 does not.
    if (it->text.size() + rest.size() > kMaxMessageChars) {
        qCWarning(lcDirectory).noquote() << QStringLiteral(
                                                "network %1: CONTINUE %2 from %3 passes %4 characters, dropped")
                                                .arg(network)
                                                .arg(id, nick)
                                                .arg(kMaxMessageChars);
        // The emptied buffer stays until its DONE; without it the next chunk would open a new
        // buffer and yield a message lacking its start.
        it->overflow = true;
        it->text.clear();
        return {Outcome::Consumed, QString()};
    }
    it->text += rest;
    return {Outcome::Consumed, QString()};
}

void Reassembler::makeRoom(int network)
{
    int open = 0;
    auto oldest = m_buffers.end();
    for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
        if (it.key().network != network)
            continue;
        ++open;
        // Serials rise with each new buffer, so the smallest is the oldest.
        if (oldest == m_buffers.end() || it->serial < oldest->serial)
            oldest = it;
    }
    if (open >= kMaxOpenPerNetwork) {
        qCWarning(lcDirectory).noquote()
            << QStringLiteral("network %1: too many open CONTINUE messages, the oldest (%2 from %3) dropped")
                   .arg(network)
                   .arg(oldest.key().id, oldest.key().nick);
        m_buffers.erase(oldest);
    }
}

void Reassembler::dropNetwork(int network)
{
    m_buffers.removeIf([network](const auto& entry) { return entry.key().network == network; });
}

int Reassembler::openCount(int network) const
{
    int n = 0;
    for (auto it = m_buffers.cbegin(); it != m_buffers.cend(); ++it)
        n += it.key().network == network ? 1 : 0;
    return n;
}

} // namespace tavik::directory
