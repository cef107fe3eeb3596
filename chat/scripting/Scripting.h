#pragma once

#include "chat/scripting/ScriptLine.h"

#include <QList>
#include <QString>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::chat {

using ScriptTable = QList<clsScriptLine>;

// Script files of the program folder's Scripts folder: pop-up menu items, small forms and
// commands for the user list, the channel windows and the start of the program. The files are
// read into tables of script lines and can be walked; no keyword acts yet.
//
// File format (UTF-16, CR LF or LF line ends):
//   - a line starting with "'" or "REM" (any case) is a comment;
//   - a line ending with "<_>" continues on the next line (the marker is removed);
//   - a line is a list of actions separated by "|", each "<KEYWORD>text"; from the first
//     "|<TAG>" on, the rest of the line is one last action "<TAG>...".
//
// An instance owns the three tables; whoever needs them holds the instance.
class modScripting {
public:
    explicit modScripting(const platform::DataFolder& data);

    ScriptTable StartupScript;
    ScriptTable ChannelPopupScript;
    ScriptTable UserListPopupScript;

    // Loads the three tables from Scripts\ and walks each one whose file exists.
    void LoadScripts();

    // The lines of a script file; empty when the file does not exist or cannot be read.
    static ScriptTable LoadScriptFile(const QString& path);
    static clsScriptLine ParseScriptLine(const QString& text);
    static void RunScript(const ScriptTable& script);
    // Parses and walks one line; an empty text does nothing.
    static void RunScriptLine(const QString& text);

    // The keyword of an action: the text before its first ">" without its first character;
    // empty when there is no ">".
    static QString ActionKeyword(const QString& action);
    static bool IsKnownKeyword(const QString& keyword);
    // A line whose first action has the form "<KEYWORD>..." with a keyword of at least one character.
    static bool HasKeyword(const clsScriptLine& line);

private:
    const platform::DataFolder& m_data;
};

} // namespace tavik::chat
