/*
 * Reads the language source in one pass and returns its good rows in file order. A bad line adds
 * an error and is left out while reading goes on, so a caller must look at the errors as well as
 * the rows.
 */
#include "Tsv.h"

#include <QFile>
#include <QHash>

namespace datagen {

QList<TextRow> readTexts(const QString& path, QStringList& errors)
{
    QList<TextRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("%1: cannot read").arg(path);
        return rows;
    }
    const QString content = QString::fromUtf8(file.readAll());
    const QStringList lines = content.split(QLatin1Char('\n'));
    QHash<int, int> firstLine;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = static_cast<int>(i) + 1;
        QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        const int id = fields[0].toInt(&ok);
        // Converting the number back admits only its plain spelling: "7" passes, while "007"
        // parses to 7 but is rejected.
        if (!ok || id < 0 || fields[0] != QString::number(id)) {
            errors << QStringLiteral("%1:%2: not a text id: %3").arg(path).arg(lineNo).arg(fields[0]);
            continue;
        }
        // The first row of an id wins.
        if (firstLine.contains(id)) {
            errors << QStringLiteral("%1:%2: duplicate text id %3 (first on line %4)")
                          .arg(path)
                          .arg(lineNo)
                          .arg(id)
                          .arg(firstLine.value(id));
            continue;
        }
        firstLine.insert(id, lineNo);
        fields.removeFirst();
        // Stops at the last filled cell, so an empty cell before it stays and later columns keep
        // their place.
        while (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        rows.append(TextRow{id, fields, lineNo});
    }
    return rows;
}

} // namespace datagen
