#pragma once

#include "foundation/startup/AppSettings.h"
#include "foundation/text/TextHelpers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavik::foundation {

class SecretMask;

namespace Startup {

// NextToken: the word splitter of command lines (quotes as in the card-set files).
using foundation::NextToken;

// The raw command line of the program's arguments: joined by single spaces; an argument that
// is empty, holds a space, TAB or double quote, or begins with an apostrophe goes in double
// quotes with its inner quotes doubled, so that NextToken gives the arguments back.
QString JoinArguments(const QStringList& arguments);
// The program's command line from its arguments: JoinArguments, except that a single argument
// naming an existing file is the card-set path in double quotes, blank or not (a file manager
// passes it without quotes).
QString ProgramCommandLine(const QStringList& arguments);
// The arguments of a command line, word by word with NextToken (for restarts and extra copies).
QStringList SplitCommandLine(QString line);

// The log's rule for command lines: the value "-SERVE" or "-ADMIN" takes and the third ":" part
// of the "-CONNECT" value become "***".
void AddCommandLineMaskRules(SecretMask& mask);

// What the first pass asks start-up to do besides changing the settings.
struct Pass1Result {
    QList<int> languageLoads;  // "-LANG n", in line order
    bool unknownOption = false; // show text 8071 and end the program
    QString unknownWord;
};
// The first pass (before the database is opened) over the command line as received.
Pass1Result CommandLinePass1(const QString& commandLine, AppSettings& settings);

struct Pass2Result {
    bool sawAdd = false; // "-ADD" was given: the third pass makes no connect request
};
// The second pass (after the stored settings were read) over the command line as received;
// it may shorten settings.KeptCommandLine.
Pass2Result CommandLinePass2(const QString& commandLine, AppSettings& settings);

// One request of the third pass, in line order.
struct Pass3Action {
    enum class Kind { Connect, Import };
    Kind kind = Kind::Import;
    QString host;
    QString port;
    QString password;
    bool spectator = false;
    QString path; // Import
};
// The third pass (once the table window is open) over settings.KeptCommandLine.
QList<Pass3Action> CommandLinePass3(const Pass2Result& pass2, AppSettings& settings);

} // namespace Startup
} // namespace tavik::foundation
