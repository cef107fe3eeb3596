#pragma once

#include <QString>

#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::session::net {

// The line a host writes into Server<port>.svi (once, when hosting starts) and Server<port>.rsi
// (the periodic refresh) of the program folder, for the chat program and other readers. The
// passwords stand in clear because the reader logs in with them; the file is made readable by
// the user alone before anything is written.
struct ServerInfo {
    QString address;        // the public address when known, else the listening address
    quint16 port = 0;
    QString gamePassword;
    QString adminPassword;  // ServerPass
    int players = 0;        // taken player seats, the host's own included
    int spectators = 0;     // taken spectator seats, the host's own included
    QString version;        // "major.minor.revision"
    int virtualWidth = 0;
    int maxPlayerIndex = 0;
    int maxSpectatorIndex = 0;
};

namespace ServerInfoFile {

// Ten TAB-separated fields and CR LF. A TAB, CR, LF or NUL inside a text field would shift the
// reader's fields; such characters become spaces.
QString line(const ServerInfo& info);

// <folder>/Server<port>.svi, or .rsi for the refresh.
QString path(const QString& folder, quint16 port, bool refresh);

// The taken seats and seat-table bounds of a table.
void countSeats(const model::TableState& table, ServerInfo& info);

// WriteServerInfoFile: deletes the file of that port and kind, then, when info is given (the
// listening socket listens), creates it anew with mode 0600 and writes the line as Windows-1252.
// Returns false when the file could not be written; the table goes on either way.
bool write(const QString& folder, quint16 port, bool refresh, const std::optional<ServerInfo>& info);

} // namespace ServerInfoFile
} // namespace tavik::session::net
