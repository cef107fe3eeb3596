/*
 * Builds the text messages of the draft deck editor. The public functions add nothing but the
 * zones and keys of their case; move and lands lay out the fields, so a change to either layout
 * reaches each caller.
 */
#include "dealer/draft/DraftMessages.h"

#include "session/proto/MessageBuilder.h"

namespace tavik::dealer::draft {

using session::proto::MessageBuilder;

namespace {

// The one seat fills SP, P and S alike. The target comes before the source in the parameters, both
// plain strings, so swapped arguments would still compile.
QString move(qint16 seat, const QString& to, const QString& from, qint32 position)
{
    return MessageBuilder(u"DEALER")
        .number(u"SP", seat)
        .word(u"DC", u"M")
        .word(u"T", to)
        .word(u"F", from)
        .number(u"P", seat)
        .number(u"S", seat)
        .number(u"I", position)
        .toString();
}

// The key tells the two destinations apart: L for the library, S for the sideboard. Ids {7,7,9}
// are sent as "7,7,9", keeping order and repeats.
QString lands(qint16 seat, qint32 first, QStringView key, const QStringList& ids)
{
    return MessageBuilder(u"A").number(u"P", seat).number(u"I", first).word(key, ids.join(QLatin1Char(','))).toString();
}

} // namespace

QString pickToDeck(qint16 seat, const QString& library, qint32 position)
{
    // A fresh pick has no named zone to leave, so the seat number in decimal stands as the source:
    // seat 2 gives F "2".
    return move(seat, library, QString::number(seat), position);
}

QString pickToSideboard(qint16 seat, const QString& sideboard, qint32 position)
{
    return move(seat, sideboard, QString::number(seat), position);
}

QString waitAfterPick(qint16 seat)
{
    return MessageBuilder(u"DEALER").number(u"SP", seat).word(u"DC", u"SETSTATE").word(u"STATE", u"WAIT").toString();
}

QString deckToSideboard(qint16 seat, const QString& library, const QString& sideboard, qint32 position)
{
    return move(seat, sideboard, library, position);
}

QString sideboardToDeck(qint16 seat, const QString& library, const QString& sideboard, qint32 position)
{
    return move(seat, library, sideboard, position);
}

QString landToDeck(qint16 seat, qint32 first, const QStringList& ids)
{
    return lands(seat, first, u"L", ids);
}

QString landToSideboard(qint16 seat, qint32 first, const QStringList& ids)
{
    return lands(seat, first, u"S", ids);
}

} // namespace tavik::dealer::draft
