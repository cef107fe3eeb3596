#pragma once

#include <QString>

namespace tavik::directory {

// Where the dispatcher hands DCC and XDCC messages: the file-transfer and DCC-chat parts. text is
// the CTCP text without markers, carrier the IRC command that carried it ("NOTICE": a reply).
class DccHandoff {
public:
    virtual ~DccHandoff() = default;
    // At least five words.
    virtual void dcc(int network, const QString& nick, const QString& text, const QString& carrier) = 0;
    // At least two words.
    virtual void xdcc(int network, const QString& nick, const QString& text, const QString& carrier) = 0;
};

// A log line for every message: XDCC until it is served, and tests that want no transfers.
class LoggingDccHandoff : public DccHandoff {
public:
    void dcc(int network, const QString& nick, const QString& text, const QString& carrier) override;
    void xdcc(int network, const QString& nick, const QString& text, const QString& carrier) override;
};

} // namespace tavik::directory
