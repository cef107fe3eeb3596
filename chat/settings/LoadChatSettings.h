#pragma once

#include <QString>
#include <functional>

namespace tavik::chat {

class ChatContext;

// The start-up duties of other parts that run inside the settings load, in their place. Each is
// optional; a missing one does nothing.
struct ChatLoadHooks {
    std::function<void()> createSharedTables;     // continue buffers, DCC ports in use
    std::function<void()> loadCommandShortcuts;   // load, then save, the command shortcuts
    std::function<void()> loadReferenceCardLists; // only when the command line is empty
    std::function<void()> createCardRequestQueues;
    std::function<void()> createXdccFileList;
    // Opens the card database with the connection text (it holds the database password: it must
    // never reach a log). False when it did not open. Missing: the database counts as unopened.
    std::function<bool(const QString& connection)> openCardDatabase;
};

// The connection-text template of the main program's settings when it has none.
QString defaultMagicProvider();

// Reads every chat option once at start-up, with its default, and loads the ignore list and the
// networks. commandLine is the program's command line (a link given there changes which networks
// connect on start).
void LoadChatSettings(ChatContext& context, const QString& commandLine, const ChatLoadHooks& hooks = {});

// "TavikChatUser" followed by a whole number from 0 to 10000, drawn now.
QString drawAlternateNick();

} // namespace tavik::chat
