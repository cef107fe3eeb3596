#pragma once

#include <QString>

namespace tavik::directory {

class DccTransfer;

// The number forms of the transfer window: two decimals without a leading zero (".50"),
// rounding halves to even, and a time as hh:mm:ss (hours at least two digits).
QString dccDecimals(double x);
qint64 dccRound(double x);
QString dccTime(qint64 seconds);

// The window's texts for a transfer's state.
struct DccLabels {
    QString caption;
    QString button; // "Get File" or "Send File"
    QString status;
    QString sentReceived;
    QString timeRemaining;
    QString rate; // kilobytes per second, empty while unknown
    int progress = 0;
    bool done = false; // Open, Open Folder shown (receive) and Cancel reads "Close"
};

DccLabels dccLabels(const DccTransfer& transfer, bool minimised = false);

// The messages a transfer sends (PRIVMSG lines; character 1 marks CTCP). The offer is the plain
// line, then the CTCP one, joined by CR LF.
QString dccOfferLines(const QString& nick, const QString& fileName, const QString& hostText, quint32 addressNumber,
                      quint16 port, quint64 size);
QString dccResumeLine(const QString& nick, const QString& fileName, quint16 port, quint64 position);
QString dccAcceptLine(const QString& nick, const QString& nameWord, const QString& portWord,
                      const QString& positionWord);

// The dotted IPv4 text as a DCC address number (most significant octet first); 0 when it is not one.
quint32 dccAddressNumber(const QString& dotted);

} // namespace tavik::directory

namespace tavik::directory {

// The question when the target of a download exists already, by its size against the offered
// one, and what an answer (6 Yes, 7 No, 2 Cancel) does.
struct DccExistsQuestion {
    QString text;
    QString title;
    int buttons = 4; // 4 Yes/No, 3 Yes/No/Cancel
    enum class Step { Restart, Resume, Close };
    bool smaller = false;
    Step stepFor(int answer) const
    {
        if (answer == 6)
            return smaller ? Step::Resume : Step::Restart;
        if (answer == 7)
            return smaller ? Step::Restart : Step::Close;
        return Step::Close;
    }
};
DccExistsQuestion dccExistsQuestion(const QString& fileName, quint64 existingSize, quint64 offeredSize);

} // namespace tavik::directory
