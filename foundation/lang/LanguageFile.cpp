#include "foundation/lang/LanguageFile.h"

namespace tavik::foundation::lang {

QStringList splitPieces(QString content)
{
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
        if (text.isEmpty() && fields.size() > 1)
            text = fields[1];
        texts.insert(id, text);
    }
    return texts;
}

} // namespace tavik::foundation::lang
