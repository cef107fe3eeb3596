#pragma once

#include <QStringList>

#include <cstdio>

namespace tavik::tools {

struct ReplayOptions {
    QString file;
    QString dataDir;
    int seats = 0;
    int spectators = 0;
    int localSeat = 0;
    bool local = false;
    QString cards;
    QString dump; // "-" standard output; empty: none
    QString log;  // likewise
};

// Parses the arguments after "replay"; an error text when they do not fit.
QString parseReplayOptions(const QStringList& args, ReplayOptions& options);

// Dispatches every message of the file (one a line, "# " and blank lines skipped) with origin -1,
// or as local actions; writes the log and the dump. Returns the exit code.
int runReplay(const ReplayOptions& options);

} // namespace tavik::tools
