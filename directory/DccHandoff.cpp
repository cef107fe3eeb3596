/*
 * Writes each DCC or XDCC message to the directory log and does nothing else with it.
 */
#include "directory/DccHandoff.h"

#include "directory/DirectoryLog.h"

namespace tavik::directory {

void LoggingDccHandoff::dcc(int network, const QString& nick, const QString& text, const QString& carrier)
{
    // The last three values go in through one arg() call, so a "%1" inside the peer's text is not
    // taken for a placeholder. The text is cut at 200 characters to keep log lines short.
    qCInfo(lcDirectory).noquote() << QStringLiteral("network %1: %2 DCC from %3 not handled (no transfers yet): %4")
                                         .arg(network)
                                         .arg(carrier, nick, text.left(200));
}

void LoggingDccHandoff::xdcc(int network, const QString& nick, const QString& text, const QString& carrier)
{
    qCInfo(lcDirectory).noquote() << QStringLiteral("network %1: %2 XDCC from %3 not handled (no transfers yet): %4")
                                         .arg(network)
                                         .arg(carrier, nick, text.left(200));
}

} // namespace tavik::directory
