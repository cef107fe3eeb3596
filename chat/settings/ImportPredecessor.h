#pragma once

#include <QString>

namespace tavik::chat {

class ChatContext;

// Where the predecessor chat program kept its per-user settings, and where its installation
// folder is recorded machine-wide.
inline const QString kPredecessorChatKey =
    QStringLiteral("Software\\VB and VBA Program Settings\\Corvath\\Chat\\Settings\\");
inline const QString kPredecessorInstallKey = QStringLiteral("Software\\Corvath");

enum class ImportResult {
    NotImported, // declined, nothing found, or decided so before
    Imported,    // ran now or before
    MustExit,    // the main program has never run: the user was told, the program ends now
};

// Runs once per user (its outcome stays in Chat_Upgrade): when the predecessor's installation
// exists and the user agrees, its chat settings are written under their current names and its
// list files and themes are copied into the program folder. Call before anything else reads
// settings.
ImportResult ImportPredecessorSettings(ChatContext& context);

} // namespace tavik::chat
