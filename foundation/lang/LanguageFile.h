#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavik::platform {
class DataFolder;
class Prompts;
} // namespace tavik::platform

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

// Both programs' language file in the program folder, and the setting naming its column.
inline const QString kLanguageFile = QStringLiteral("db\\Language.dat");
inline const QString kLanguageIdName = QStringLiteral("LanguageID");

// The language file as read: its pieces, the language list's line and the names on it.
struct LanguageFileContent {
    QStringList pieces;
    QString namesLine;
    QStringList names;
};
// Reads kLanguageFile; none when it is missing or has no language list (the reason is logged):
// either way the program cannot show a text and ends.
std::optional<LanguageFileContent> readLanguageFile(const platform::DataFolder& folder,
                                                    const std::function<void(const QString&)>& log);

// The column to load: the one asked for, else the stored LanguageID when it is a whole number;
// 0 when none is chosen yet (the chooser runs).
int requestedLanguageColumn(std::optional<int> languageId, const QString& storedLanguageId);

} // namespace tavik::foundation::lang
