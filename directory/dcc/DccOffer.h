#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavik::directory {

// One DCC request as a peer's CTCP text carries it. SEND and XMIT: name, address, port and size;
// RESUME and ACCEPT: name, port and position (size holds the position, address is empty).
struct DccOffer {
    QString kind; // upper-cased verb
    QString name; // as sent, quotes removed
    QString address;
    quint16 port = 0;
    quint32 size = 0;

    bool isFile() const { return kind == u"SEND" || kind == u"XMIT"; }
    bool isResume() const { return kind == u"RESUME" || kind == u"ACCEPT"; }
};

// The words of a CTCP text, split at blanks; a word opening with a double quote runs to the
// closing one (or the text's end) and loses its quotes.
QStringList dccWords(const QString& text);

// Parses "DCC <verb> ..."; none for fewer than five words or a first word other than DCC. A
// numeric address is a DCC address number; ports outside 1..65535 and sizes outside 32 bits
// count as 0.
std::optional<DccOffer> parseDccOffer(const QString& text);

// The name a received file is saved under: only its last path component, without quotes or
// control characters; empty (refused) when nothing usable is left, or for "." and "..".
QString safeReceivedName(const QString& offered);

// The file name as it goes into an offer: blanks (and control characters) become "_".
QString offeredName(const QString& name);

// The name as a word of our own requests: quoted when it holds a blank.
QString quotedWord(const QString& name);

} // namespace tavik::directory
