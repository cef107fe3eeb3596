/*
 * Turns the language file's text into an id-to-text table for one language column and settles
 * which column that is. readLanguageFile gives the pieces and names; the column comes from
 * requestedLanguageColumn or, when that gives 0, from chooseLanguageColumn, and goes with the
 * pieces to readColumn. Nothing is kept between calls.
 */
#include "foundation/lang/LanguageFile.h"

#include "foundation/text/WholeNumber.h"
#include "platform/DataFolder.h"
#include "platform/Prompts.h"
#include "platform/TextFile.h"

namespace tavik::foundation::lang {

QStringList splitPieces(QString content)
{
    // A byte order mark left in place would become part of the first line's id.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    QStringList pieces = content.split(QLatin1Char('\n'));
    for (QString& piece : pieces) {
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
    }
    return pieces;
}

QStringList languageNames(const QString& secondPiece)
{
    QStringList fields = secondPiece.split(QLatin1Char('\t'));
    // Field 0 goes, so names[0] belongs to column 1; chooseLanguageColumn adds that 1 back to its
    // result.
    fields.removeFirst();
    return fields;
}

QHash<QString, QString> readColumn(const QStringList& pieces, int column)
{
    QHash<QString, QString> texts;
    if (column < 1)
        column = 1;
    for (qsizetype i = 0; i + 2 < pieces.size(); ++i) {
        const QString& line = pieces[i];
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString& id = fields[0];
        if (texts.contains(id))
            continue;
        QString text;
        if (column < fields.size())
            text = fields[column];
        // A line holding only an id is stored with an empty text and still blocks later lines of
        // that id.
        if (text.isEmpty() && fields.size() > 1)
            text = fields[1];
        texts.insert(id, text);
    }
    return texts;
}

int chooseLanguageColumn(platform::Prompts& prompts, const QStringList& names, const QHash<QString, QString>& current)
{
    int preselected = 0;
    if (const auto it = current.constFind(QStringLiteral("1")); it != current.constEnd()) {
        // Text 1 holds the column's own number, counted from 1, while the list counts from 0: "3"
        // preselects entry 2.
        if (const auto loaded = wholeNumber(*it))
            preselected = *loaded - 1;
    }
    if (preselected < 0 || preselected >= names.size())
        preselected = 0;
    int chosen = prompts.chooseItem(QStringLiteral("Choose Language:"), names, preselected, QStringLiteral("Languages:"));
    // The preselection is in range here unless names is empty, and then the result is column 1.
    if (chosen < 0 || chosen >= names.size())
        chosen = preselected;
    return chosen + 1;
}

std::optional<LanguageFileContent> readLanguageFile(const platform::DataFolder& folder,
                                                    const std::function<void(const QString&)>& log)
{
    const QString path = folder.resolve(kLanguageFile);
    const std::optional<QString> content =
        path.isEmpty() ? std::nullopt : platform::TextFile::read(path, platform::TextFile::Encoding::Utf16Le);
    if (!content) {
        if (log)
            log(QStringLiteral("Language file missing: ") + kLanguageFile);
        return std::nullopt;
    }
    LanguageFileContent file;
    file.pieces = splitPieces(*content);
    // The size is tested first because content without a line break gives a single piece.
    if (file.pieces.size() < 2 || file.pieces[1].isEmpty()) {
        if (log)
            log(QStringLiteral("Language file has no language list: ") + kLanguageFile);
        return std::nullopt;
    }
    file.namesLine = file.pieces[1];
    file.names = languageNames(file.namesLine);
    return file;
}

int requestedLanguageColumn(std::optional<int> languageId, const QString& storedLanguageId)
{
    if (languageId)
        return *languageId;
    if (const auto stored = wholeNumber(storedLanguageId))
        return *stored;
    return 0;
}

} // namespace tavik::foundation::lang
