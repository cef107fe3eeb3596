#pragma once
// Builds Magic Online deck files for tests: 8 bytes, the main-deck count, 16 bytes per main-deck
// copy (its card number first), the sideboard count, 16 bytes per sideboard copy, 8 bytes, the
// title with one character per 4 bytes, 8 bytes; numbers little-endian.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

namespace tavik::testlib {

inline QByteArray MtgoDeckBytes(const QList<qint32>& main, const QList<qint32>& sideboard, const QString& title)
{
    QByteArray bytes(8, '\0');
    const auto number = [&bytes](quint32 value) {
        char le[4];
        qToLittleEndian<quint32>(value, le);
        bytes.append(le, 4);
    };
    const auto entry = [&](qint32 card) {
        number(quint32(card));
        bytes.append(12, '\0');
    };
    number(quint32(main.size()));
    for (qint32 card : main)
        entry(card);
    number(quint32(sideboard.size()));
    for (qint32 card : sideboard)
        entry(card);
    bytes.append(8, '\0');
    for (QChar ch : title) {
        bytes.append(char(ch.toLatin1()));
        bytes.append(3, '\0');
    }
    bytes.append(8, '\0');
    return bytes;
}

} // namespace tavik::testlib
