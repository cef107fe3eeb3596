#pragma once

#include "directory/DccHandoff.h"
#include "directory/dcc/DccOffer.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace tavik::chat {
class ChatCore;
}

namespace tavik::directory {

class DccTransfer;

// The file transfers of one chat core: the handoff of the CTCP dispatcher for DCC offers,
// RESUME and ACCEPT, the list of running transfers they are matched against, and the messages a
// transfer sends to its partner.
class DccFiles : public DccHandoff {
public:
    // An offer the user accepted: the program opens a receive window for it.
    struct Accepted {
        int network = 0;
        QString nick;
        DccOffer offer;
    };
    using OpenReceive = std::function<void(const Accepted&)>;

    explicit DccFiles(chat::ChatCore& core);
    ~DccFiles() override;

    void setOpenReceive(OpenReceive open) { m_openReceive = std::move(open); }

    // A transfer joins the list (and gets the next id); it leaves when it is destroyed.
    int add(DccTransfer* transfer);
    QList<DccTransfer*> transfers() const;
    DccTransfer* find(int id) const;

    // The offer of a listening send transfer, and the resume request of a receive transfer that
    // holds part of its file (it then waits for the ACCEPT).
    void sendOffer(DccTransfer& transfer);
    void sendResume(DccTransfer& transfer);
    // The address offers carry: the welcome's host when it resolves to IPv4, else the IRC
    // socket's own address.
    quint32 offerAddress(int network) const;

    // "transfers": every transfer with its id, mode, nick, name, path, size, start byte, counts,
    // status and caption.
    QJsonObject dump() const;

    void dcc(int network, const QString& nick, const QString& text, const QString& carrier) override;
    void xdcc(int network, const QString& nick, const QString& text, const QString& carrier) override;

private:
    void offered(int network, const QString& nick, const DccOffer& offer);
    void resumeAsked(int network, const QString& nick, const DccOffer& offer, const QStringList& words);
    void accepted(int network, const QString& nick, const DccOffer& offer);
    bool partnerPresent(int network, const QString& nick) const;

    chat::ChatCore& m_core;
    OpenReceive m_openReceive;
    QList<QPointer<DccTransfer>> m_transfers;
    int m_lastId = 0;
    LoggingDccHandoff m_xdccLog;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace tavik::directory
