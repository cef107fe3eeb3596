// Build tool: makes the installed card databases and reference files from the text sources.
//
//   carddb-gen db --out FILE --password P --schema schema.sql [--seed seed.sql ...]
//   carddb-gen text --in SRC --out FILE [--stamp]
//
// "db" writes a fresh SQLite file: the schema (with its lookup rows), the seeds in order and the
// password verifier, in WAL mode. "text" turns a UTF-8 source with LF line ends into a
// Windows-1252 file whose every line ends with CR LF; with --stamp (a game file) every
// "$GAMESTAMP" after the file's checked part becomes the stamp of an official game: the digest of
// its checksum and the built-in shared key.
#include "dealer/game/GameChecksum.h"
#include "foundation/crypto/Security.h"
#include "foundation/db/SqlScript.h"
#include "foundation/db/Verifier.h"
#include "platform/Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <cstdio>

namespace {

using namespace tavik;

int Fail(const QString& message)
{
    std::fprintf(stderr, "carddb-gen: %s\n", qPrintable(message));
    return 1;
}

bool ReadUtf8(const QString& path, QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(f.readAll());
    return true;
}

QString Option(const QStringList& args, const QString& name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

QStringList Options(const QStringList& args, const QString& name)
{
    QStringList out;
    for (qsizetype i = 0; i + 1 < args.size(); ++i)
        if (args.at(i) == name)
            out.append(args.at(i + 1));
    return out;
}

int MakeText(const QStringList& args)
{
    const QString in = Option(args, QStringLiteral("--in"));
    const QString out = Option(args, QStringLiteral("--out"));
    QString text;
    if (in.isEmpty() || out.isEmpty() || !ReadUtf8(in, text))
        return Fail(QStringLiteral("cannot read %1").arg(in));
    text.remove(u'\r');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString joined;
    for (const QString& line : lines)
        joined += line + QStringLiteral("\r\n");
    if (args.contains(QStringLiteral("--stamp"))) {
        const QString placeholder = QStringLiteral("$GAMESTAMP");
        const qsizetype word = joined.indexOf(QStringLiteral("messagesection"), 0, Qt::CaseInsensitive);
        const qsizetype at = joined.indexOf(placeholder, word + 1);
        if (word < 0 || at < 0)
            return Fail(QStringLiteral("%1: no %2 after the word messagesection").arg(in, placeholder));
        const QString stamp = tavik::dealer::gameStamp(tavik::dealer::gameChecksum(joined),
                                                       tavik::foundation::Security::defaultSharedKey());
        joined = joined.left(word + 1) + joined.mid(word + 1).replace(placeholder, stamp);
    }
    QSaveFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(platform::Cp1252::encode(joined)) < 0 || !f.commit())
        return Fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

int MakeDb(const QStringList& args)
{
    const QString out = Option(args, QStringLiteral("--out"));
    const QString password = Option(args, QStringLiteral("--password"));
    const QString schemaPath = Option(args, QStringLiteral("--schema"));
    if (out.isEmpty() || schemaPath.isEmpty())
        return Fail(QStringLiteral("db needs --out and --schema"));
    QStringList scripts{schemaPath};
    scripts += Options(args, QStringLiteral("--seed"));

    const QString temp = out + QStringLiteral(".part");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(temp + suffix);

    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(temp);
        if (!db.open()) {
            error = db.lastError().text();
            ok = false;
        }
        for (const QString& path : scripts) {
            if (!ok)
                break;
            QString text;
            if (!ReadUtf8(path, text)) {
                error = QStringLiteral("cannot read %1").arg(path);
                ok = false;
            } else if (const auto ran = tavik::foundation::db::RunSqlScript(db, text); !ran) {
                error = path + QStringLiteral(": ") + ran.error().text;
                ok = false;
            }
        }
        if (ok) {
            if (const auto stored = tavik::foundation::db::Verifier::StorePassword(db, password); !stored) {
                error = stored.error().text;
                ok = false;
            }
        }
        if (ok) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && q.next()
                 && q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
            if (!ok)
                error = QStringLiteral("cannot switch to WAL mode");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        QFile::remove(temp);
        return Fail(error);
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out))
        return Fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QStringLiteral("db"))
        return MakeDb(args);
    if (args.value(0) == QStringLiteral("text"))
        return MakeText(args);
    return Fail(QStringLiteral("usage: carddb-gen db|text ..."));
}
