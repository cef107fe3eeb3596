#pragma once

#include "directory/ContinueCodec.h"
#include "directory/CtcpDispatcher.h"
#include "directory/DccHandoff.h"
#include "directory/DirectoryState.h"
#include "directory/DumpSubjects.h"
#include "directory/dcc/DccFiles.h"

#include <QString>

namespace tavik::chat {
class ChatCore;
}

namespace tavik::directory {

// The game-server directory of one chat core: its state, the CTCP dispatcher on the core's
// ctcpProcess hook, the sending of long replies, and the directory's steps of the core's
// one-second ticks. One per ChatCore; the state is made before the core (the settings load
// fills its tables) and outlives this.
class DirectoryCore {
public:
    // dcc: another handoff for DCC messages (tests); none: the file transfers of its own.
    DirectoryCore(chat::ChatCore& core, DirectoryState& state, DccHandoff* dcc = nullptr);
    ~DirectoryCore();
    DirectoryCore(const DirectoryCore&) = delete;
    DirectoryCore& operator=(const DirectoryCore&) = delete;

    DirectoryState& state() { return m_state; }
    CtcpDispatcher& dispatcher() { return m_dispatcher; }
    DumpSubjects& dumps() { return m_dumps; }
    DccFiles& files() { return m_files; }

    // Sends payload (a reply without markers) to nick as one NOTICE, or as CONTINUE chunks with
    // a new id when it is longer than the network's message length allows; directory data
    // leaves as Windows-1252. False (and a log line) when it could not be split.
    bool sendLong(int network, const QString& nick, const QString& payload);

    // The steps of the network tick and of a channel window's tick this part carries.
    void networkTick(int step, int network);
    bool channelTick(int step, int network, const QString& channel);

private:
    void registerDuties();

    chat::ChatCore& m_core;
    DirectoryState& m_state;
    DccFiles m_files;
    CtcpDispatcher m_dispatcher;
    DumpSubjects m_dumps;
};

} // namespace tavik::directory
