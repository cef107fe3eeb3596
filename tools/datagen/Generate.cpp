/*
 * Builds two kinds of data file: a UTF-16LE text table from a TSV source and a Windows-1252 list
 * from a UTF-8 source. Both functions form the whole output in memory and pass it to writeBytes
 * only after their checks have passed, so rejected input leaves an existing output file alone.
 * Failures are appended to the caller's errors list and the function returns false.
 */
#include "Generate.h"

#include "Tsv.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace datagen {

namespace {

// QSaveFile writes to a temporary file and replaces outPath only on commit, so a failed or short
// write keeps the old file whole.
bool writeBytes(const QString& outPath, const QByteArray& bytes, QStringList& errors)
{
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    QSaveFile out(outPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        errors << QStringLiteral("%1: cannot write").arg(outPath);
        return false;
    }
    return true;
}

// Works on UTF-16 code units, low byte first: U+20AC becomes AC 20. A character beyond U+FFFF is
// already a surrogate pair in the QString and keeps its order.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

bool writeLanguageFile(const QString& tsvPath, const QString& outPath, QStringList& errors)
{
    QList<TextRow> rows = readTexts(tsvPath, errors);
    // The list must arrive empty, since an entry from an earlier call would also stop this one.
    if (!errors.isEmpty())
        return false;
    auto rank = [](const TextRow& row) { return row.id == 1 ? 0 : row.id == 2 ? 1 : 2; };
    std::stable_sort(rows.begin(), rows.end(), [&](const TextRow& a, const TextRow& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return a.id < b.id;
    });
    // The sort put ids 1 and 2 in front, so two comparisons suffice. Ids 1, 1, 2 fail here as
    // well, because the second row is then not 2.
    if (rows.size() < 2 || rows[0].id != 1 || rows[1].id != 2) {
        errors << QStringLiteral("%1: texts 1 (column numbers) and 2 (language names) are required").arg(tsvPath);
        return false;
    }
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    for (const TextRow& row : rows) {
        text += QString::number(row.id);
        for (const QString& cell : row.texts)
            text += QLatin1Char('\t') + cell;
        text += crlf;
    }
    text += QStringLiteral("END") + crlf;
    return writeBytes(outPath, QByteArray("\xFF\xFE", 2) + utf16le(text), errors);
}

bool writeCp1252List(const QString& inPath, const QString& outPath, QStringList& errors)
{
    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly)) {
        errors << QStringLiteral("%1: cannot read").arg(inPath);
        return false;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The loop counts skipped lines too, so the number in an error is the line of the source
        // file.
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        for (QChar c : line) {
            unsigned char byte = 0;
            if (!tavik::platform::Cp1252::fromChar(c, byte)) {
                errors << QStringLiteral("%1:%2: character U+%3 is not in Windows-1252")
                              .arg(inPath)
                              .arg(i + 1)
                              .arg(c.unicode(), 4, 16, QLatin1Char('0'));
                return false;
            }
        }
        bytes += tavik::platform::Cp1252::encode(line) + QByteArray("\r\n");
    }
    return writeBytes(outPath, bytes, errors);
}

} // namespace datagen
