/*
 * Keeps the list of file transfers and carries the DCC talk about them. An incoming offer is
 * checked, put to the user as a question and, once accepted, passed to the callback that opens the
 * receiving side. RESUME and ACCEPT messages are matched to a listed transfer by network, nick,
 * port and name. The list holds guarded pointers and does not own the transfers, so each reader
 * skips those already destroyed.
 */
#include "directory/dcc/DccFiles.h"

#include "directory/DirectoryLog.h"
#include "directory/dcc/DccFormat.h"
#include "directory/dcc/DccTransfer.h"

#include "chat/core/ChatCore.h"
#include "chat/irc/IrcConnection.h"
#include "chat/util/ChatHelpers.h"
#include "foundation/Check.h"

#include <QJsonArray>

namespace tavik::directory {

DccFiles::DccFiles(chat::ChatCore& core)
    : m_core(core)
{
}

DccFiles::~DccFiles() = default;

int DccFiles::add(DccTransfer* transfer)
{
    // Entries of destroyed transfers have turned null and are cleared here, so the list does not
    // grow with each finished one.
    m_transfers.removeAll(nullptr);
    // The counter never steps back, so an id from an earlier dump does not come to mean another
    // transfer.
    transfer->id = ++m_lastId;
    m_transfers.append(transfer);
    return transfer->id;
}

// A copy with plain pointers, so a change to the list does not disturb a caller's loop. Use it at
// once and do not store it: these pointers do not turn null.
QList<DccTransfer*> DccFiles::transfers() const
{
    QList<DccTransfer*> out;
    for (const QPointer<DccTransfer>& t : m_transfers)
        if (t)
            out.append(t.data());
    return out;
}

DccTransfer* DccFiles::find(int id) const
{
    for (const QPointer<DccTransfer>& t : m_transfers)
        if (t && t->id == id)
            return t.data();
    return nullptr;
}

// The address the partner is to connect to. The configured external host comes first, as behind a
// router the local address is of no use to others; the fallback is the local end of the IRC
// connection. 0 means neither is known.
quint32 DccFiles::offerAddress(int network) const
{
    const quint32 external = dccAddressNumber(chat::ResolveAddress(m_core.state().ExternalHost, false));
    if (external != 0)
        return external;
    const chat::IrcConnection* connection = m_core.connection(network);
    return connection ? dccAddressNumber(connection->localAddress()) : 0;
}

QJsonObject DccFiles::dump() const
{
    QJsonArray list;
    for (const DccTransfer* t : transfers()) {
        const DccLabels labels = dccLabels(*t);
        list.append(QJsonObject{{QStringLiteral("id"), t->id},
                                {QStringLiteral("mode"), t->mode() == DccTransfer::Mode::Receive ? QStringLiteral("receive")
                                                                                                  : QStringLiteral("send")},
                                {QStringLiteral("nick"), t->nick},
                                {QStringLiteral("name"), t->name},
                                {QStringLiteral("path"), t->path},
                                {QStringLiteral("size"), qint64(t->fileSize())},
                                {QStringLiteral("start"), qint64(t->startByte())},
                                {QStringLiteral("received"), qint64(t->received())},
                                {QStringLiteral("sent"), qint64(t->sent())},
                                {QStringLiteral("status"), labels.status},
                                {QStringLiteral("caption"), labels.caption}});
    }
    return QJsonObject{{QStringLiteral("transfers"), list}};
}

// The offer names the port, so the transfer must have its port before this is called.
void DccFiles::sendOffer(DccTransfer& t)
{
    m_core.SendData(t.network, dccOfferLines(t.nick, t.name, m_core.state().ExternalHost, offerAddress(t.network),
                                             t.port(), t.fileSize()));
}

void DccFiles::sendResume(DccTransfer& t)
{
    // The bytes already received are the position asked for: with 5000 on disk, the partner is
    // asked to go on at 5000.
    m_core.SendData(t.network, dccResumeLine(t.nick, t.name, t.port(), t.received()));
    t.awaitAccept();
}

// Requests and replies are treated alike. Text that does not parse as an offer is dropped without
// an answer, and so are kinds other than file, RESUME and ACCEPT, apart from a log line.
void DccFiles::dcc(int network, const QString& nick, const QString& text, const QString& carrier)
{
    Q_UNUSED(carrier);
    const std::optional<DccOffer> offer = parseDccOffer(text);
    if (!offer)
        return;
    if (offer->isFile())
        offered(network, nick, *offer);
    else if (offer->kind == u"RESUME")
        resumeAsked(network, nick, *offer, dccWords(text));
    else if (offer->kind == u"ACCEPT")
        accepted(network, nick, *offer);
    else
        qCInfo(lcDirectory).noquote()
            << QStringLiteral("network %1: DCC %2 from %3 not handled here").arg(network).arg(offer->kind, nick);
}

void DccFiles::xdcc(int network, const QString& nick, const QString& text, const QString& carrier)
{
    m_xdccLog.xdcc(network, nick, text, carrier);
}

void DccFiles::offered(int network, const QString& nick, const DccOffer& offer)
{
    // An unusable name is refused before the question, so the user is not asked about a file that
    // could not be stored.
    if (safeReceivedName(offer.name).isEmpty()) {
        qCInfo(lcDirectory).noquote()
            << QStringLiteral("network %1: DCC offer from %2 refused: unusable file name").arg(network).arg(nick);
        return;
    }
    // Port 0 marks a passive offer, in which the receiver would have to listen; there is nothing
    // to connect to.
    if (offer.port == 0) {
        qCInfo(lcDirectory).noquote()
            << QStringLiteral("network %1: passive DCC offer from %2 not supported").arg(network).arg(nick);
        return;
    }
    chat::ChatAsk question;
    question.kind = chat::ChatAsk::Kind::YesNo;
    question.title = QStringLiteral("DCC File Send");
    question.text = QStringLiteral("User: ") + nick + QStringLiteral(" Is sending you a file, Accept this file?");
    // The answer may come after this object is gone. The weak pointer expires with it, and the
    // test must come before any member is used.
    std::weak_ptr<const bool> alive = m_alive;
    m_core.state().sink.ask(question, [this, alive, network, nick, offer](bool yes, const QString&) {
        if (!yes || alive.expired())
            return;
        // Asked again because time passes while the question is open: the partner may have left or
        // the connection closed.
        if (!partnerPresent(network, nick)) {
            qCInfo(lcDirectory).noquote()
                << QStringLiteral("network %1: DCC offer from %2 dropped: the partner is gone").arg(network).arg(nick);
            return;
        }
        TAVIK_CHECK(m_openReceive, return);
        m_openReceive(Accepted{network, nick, offer});
    });
}

// Present means listed in a window of that network or being the partner of an open query there. A
// lost connection counts as absent even if its windows still list the nick.
bool DccFiles::partnerPresent(int network, const QString& nick) const
{
    if (!m_core.IsChatConnected(network))
        return false;
    for (const auto& window : m_core.windows().all()) {
        if (window->Index != network)
            continue;
        if (window->hasNick(nick)
            || (window->kind == chat::ChatWindowModel::Kind::Query && window->Channel.compare(nick, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

void DccFiles::resumeAsked(int network, const QString& nick, const DccOffer& offer, const QStringList& words)
{
    // A name may come in quotes, so they are removed before it is compared with the name as
    // offered.
    QString wanted = offer.name;
    wanted.remove(u'"');
    for (DccTransfer* t : transfers()) {
        // Only a sender still waiting for its connection (a finished one may have had the port).
        if (t->mode() != DccTransfer::Mode::Send || t->phase() != DccTransfer::Phase::Listening
            || t->network != network || offeredName(t->name) != wanted || t->port() != offer.port
            || t->nick.compare(nick, Qt::CaseInsensitive) != 0)
            continue;
        // A position the transfer will not take gets no ACCEPT, and the search ends, since the
        // matching transfer was found.
        if (!t->resumeAt(offer.size)) {
            qCInfo(lcDirectory).noquote()
                << QStringLiteral("network %1: DCC RESUME from %2 ignored: position %3 not usable")
                       .arg(network)
                       .arg(nick)
                       .arg(offer.size);
            return;
        }
        // Name, port and position go back in the partner's own words, so its comparison with what
        // it sent succeeds.
        m_core.SendData(network, dccAcceptLine(nick, words.at(2), words.at(3), words.at(4)));
        return;
    }
}

// The partner agreed to resume. A receiving transfer must match in network, port, nick and name
// before it is given the position.
void DccFiles::accepted(int network, const QString& nick, const DccOffer& offer)
{
    QString wanted = offer.name;
    wanted.remove(u'"');
    // Some senders answer a name holding blanks with the placeholder "file.ext"; nick, port and
    // the position asked for must still match.
    for (DccTransfer* t : transfers()) {
        if (t->mode() != DccTransfer::Mode::Receive || t->network != network || t->port() != offer.port
            || t->nick.compare(nick, Qt::CaseInsensitive) != 0
            || (t->name != wanted && offeredName(t->name) != wanted && wanted != u"file.ext"))
            continue;
        // A transfer that does not take the position is passed over and the search goes on; if
        // none takes it, the message has no effect.
        if (t->accept(offer.size))
            return;
    }
}

} // namespace tavik::directory
