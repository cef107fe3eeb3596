/*
 * Checks a password against the salted digest kept in an open card database, replaces that digest,
 * and looks for damage in the data. StorePassword and CheckPassword meet in Digest: the stored
 * value is made and compared by the same function, so a change to it makes existing rows refuse
 * their passwords. The functions work on the caller's connection and keep no state between calls.
 */
#include "foundation/db/Verifier.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace tavik::foundation::db::Verifier {

QString Digest(const QString& salt, const QString& password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The salt goes in as the UTF-8 of its hex text, not as the bytes that text encodes.
    hash.addData(salt.toUtf8());
    hash.addData(password.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString NewSalt()
{
    QByteArray bytes(16, '\0');
    // bounded(256) excludes 256, so a byte is 0 to 255; 16 bytes become 32 hex characters.
    for (auto& b : bytes)
        b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

Check CheckPassword(QSqlDatabase& db, const QString& password)
{
    QSqlQuery probe(db);
    // Asking sqlite_master first tells a file without the table (count 0, accepted) from one that
    // cannot be queried (Unreadable).
    if (!probe.exec(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'tblDbVerifier'"))
        || !probe.next())
        return Check::Unreadable;
    if (probe.value(0).toInt() == 0)
        return Check::Accepted;
    QSqlQuery rows(db);
    if (!rows.exec(QStringLiteral("SELECT Salt, Digest FROM tblDbVerifier")))
        return Check::Unreadable;
    // Tells an empty table, which accepts, from one whose rows all failed to match; one matching
    // row is enough.
    bool any = false;
    while (rows.next()) {
        any = true;
        const QString salt = rows.value(0).toString();
        const QString digest = rows.value(1).toString();
        if (Digest(salt, password).compare(digest, Qt::CaseInsensitive) == 0)
            return Check::Accepted;
    }
    return any ? Check::Refused : Check::Accepted;
}

Expected<void> StorePassword(QSqlDatabase& db, const QString& password)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM tblDbVerifier")))
        return fail(q.lastError().text());
    const QString salt = NewSalt();
    q.prepare(QStringLiteral("INSERT INTO tblDbVerifier (Salt, Digest) VALUES (?, ?)"));
    q.addBindValue(salt);
    q.addBindValue(Digest(salt, password));
    if (!q.exec())
        return fail(q.lastError().text());
    return {};
}

QStringList CheckContents(QSqlDatabase& db)
{
    QStringList problems;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
        // The failure itself becomes a finding, since an empty list would mean a sound file.
        problems.append(q.lastError().text());
        return problems;
    }
    while (q.next())
        if (const QString line = q.value(0).toString(); line != QLatin1String("ok"))
            problems.append(line);
    q.finish();
    if (q.exec(QStringLiteral("SELECT CardID, CardSetID FROM tblCards WHERE NOT EXISTS (SELECT 1 FROM tlkpCardSets "
                              "WHERE tlkpCardSets.CardSetID = tblCards.CardSetID)"))) {
        while (q.next())
            problems.append(QStringLiteral("card %1 names set %2, which has no row")
                                .arg(q.value(0).toString(), q.value(1).toString()));
    } else {
        problems.append(q.lastError().text());
    }
    return problems;
}

} // namespace tavik::foundation::db::Verifier
