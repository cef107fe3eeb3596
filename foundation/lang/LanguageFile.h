#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavik::platform {
class Prompts;
}

namespace tavik::foundation::lang {

// The language file's content: UTF-16 text whose lines are separated by CR LF (LF alone is taken
// as well). Every piece but the last two is a text line, so the file's last line is never read:
// the generated file ends with a sentinel line and a line break.
QStringList splitPieces(QString content);

// The language names: fields 1 to n of the second piece.
QStringList languageNames(const QString& secondPiece);

// The texts of one language column (from 1) from the text lines of the pieces. An empty cell or
// a line with fewer fields takes column 1; the first line of an id wins; an empty line is skipped.
QHash<QString, QString> readColumn(const QStringList& pieces, int column);

// The language chooser (fixed captions: no language is known yet) over the language names. The
// entry of the loaded language (text 1 of current, minus 1) is preselected, else the first; a
// cancelled chooser keeps the preselection. Returns the chosen column (from 1).
int chooseLanguageColumn(platform::Prompts& prompts, const QStringList& names, const QHash<QString, QString>& current);

} // namespace tavik::foundation::lang
