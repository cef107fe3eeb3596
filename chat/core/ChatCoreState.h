#pragma once

#include "chat/core/ChatCore.h"
#include "chat/irc/IrcConnection.h"
#include "chat/irc/LineFramer.h"

namespace tavik::chat {

// The per-network entries the core keeps beside the network object.
struct ChatCore::NetState {
    std::unique_ptr<IrcConnection> conn;
    LineFramer framer;
    ChatWindowModel* serverWindow = nullptr;
    ChatWindowModel* target = nullptr;
    bool MotdDone = false;
    int NickRetryCount = 0;
    QStringList chanModeGroups; // empty until announced
    MemberPrefixes prefixes;
    CaseMapping caseMapping = CaseMapping::Rfc1459;
    ChatWindowModel* lastRouted = nullptr; // SetChannel's last find
    // No notification while an own join's lines arrive: set by the join, cleared by the end of
    // the names list, and never outlives the received chunk.
    bool notificationBlock = false;
    // The network's channel types as last read (see isChannelName).
    mutable QHash<QString, QString> chanTypesSeen;
    mutable QString chanTypeChars;
    // The context of the line being handled, kept for the next one (see handleLine).
    LineContext spareLine;
    bool lineBusy = false;
};

} // namespace tavik::chat
