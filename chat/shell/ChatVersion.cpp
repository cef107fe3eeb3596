/*
 * Builds the chat program's version text and runs the start-up step that compares it with the one
 * stored under the chat settings key. The stored value is read before the new one is written, so
 * an upgrade is noticed at one start and, once stored, not at the next.
 */
#include "chat/shell/ChatVersion.h"

#include "chat/ChatContext.h"

namespace tavik::chat {

QString ChatAppVersion()
{
    return QStringLiteral("%1.%2.%3").arg(kChatVersionMajor).arg(kChatVersionMinor).arg(kChatVersionRevision);
}

QString MainProgramVersion(const foundation::RegKeys& reg)
{
    return reg.get(QStringLiteral("Version"), QStringLiteral("1.3.527"));
}

bool ChatVersionStep(ChatContext& context)
{
    const QString own = ChatAppVersion();
    const QString stored = context.reg.GetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey,
                                                   QStringLiteral("Version"), QString());
    const bool changed = stored != own;
    const QString lobby = QStringLiteral("#Tavik");
    // A lobby already on the list is not added twice. With an unchanged version nothing is added,
    // so a user who removed the lobby keeps it off until the version changes.
    if (changed && !context.globalAutoJoins.contains(lobby)) {
        context.globalAutoJoins.add(lobby);
        SaveGlobalAutoJoins(context.data, context.globalAutoJoins);
    }
    context.reg.SetRegValue(foundation::Hive::CurrentUser, foundation::kChatSettingsKey, QStringLiteral("Version"), own);
    return changed || context.settings.ShowSplash;
}

} // namespace tavik::chat
