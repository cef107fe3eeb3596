#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace tavik::chat {
class ChatCore;
}

namespace tavik::directory {

class DccHandoff;
struct DirectoryState;

// Every CTCP message that reaches the chat program: long messages joined again, the ordinary
// requests answered, replies and ACTION texts shown, other copies of the program recognised by
// their VERSION answer, DCC and XDCC handed on, and SERVER messages given to the verb that
// registered for them. Nothing a peer sends opens a box or waits.
class CtcpDispatcher {
public:
    using ServerVerb =
        std::function<void(int network, const QString& nick, const QString& argument, const QString& carrier)>;

    CtcpDispatcher(chat::ChatCore& core, DirectoryState& state, DccHandoff& dcc);

    // message: the text with its \x01 markers; carrier: "NOTICE" for a reply, anything else a
    // request.
    void process(int network, const QString& message, const QString& sourceNick, const QString& carrier);

    // "SERVER <verb> <argument>": the argument is the text after the verb. A verb registered
    // again replaces the handler; unknown verbs are ignored.
    void registerServerVerb(const QString& verb, ServerVerb handler);

    // "VERSION Tavik Chat:1.0.31:WIN32".
    static QString versionAnswer();

private:
    void answerRequest(int network, const QString& command, const QString& text, const QString& nick);
    void showReply(int network, const QString& command, const QString& argument, const QString& nick);
    void versionAnswered(int network, const QString& argument, const QString& nick);
    void action(int network, const QString& argument, const QString& nick);
    void server(int network, const QString& text, const QString& nick, const QString& carrier);
    void reply(int network, const QString& nick, const QString& text);

    chat::ChatCore& m_core;
    DirectoryState& m_state;
    DccHandoff& m_dcc;
    QHash<QString, ServerVerb> m_verbs;
};

} // namespace tavik::directory
