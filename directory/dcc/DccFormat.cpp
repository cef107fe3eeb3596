/*
 * Turns the state of a transfer into the texts its window shows, and builds the DCC lines that go
 * to the partner. The functions keep no state: dccLabels reads a transfer through its getters and
 * returns a fresh set of texts, so it can be called again after a change. The line builders return
 * text without sending it. They take names from offeredName or quotedWord, so that a name stays
 * one word when the line is split at blanks. The last function words the question for a target
 * that exists already.
 */
#include "directory/dcc/DccFormat.h"

#include "directory/dcc/DccOffer.h"
#include "directory/dcc/DccTransfer.h"

#include <QHostAddress>

#include <cmath>

namespace tavik::directory {

QString dccDecimals(double x)
{
    // Rounding comes before the zero is cut: 0.5 gives "0.50" and then ".50", -0.5 gives "-.50",
    // while 10.5 keeps its digits because only a zero right at the start is matched.
    QString text = QString::number(x, 'f', 2);
    if (text.startsWith(u"0."))
        text.remove(0, 1);
    else if (text.startsWith(u"-0."))
        text.remove(1, 1);
    return text;
}

qint64 dccRound(double x)
{
    // With that mode 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(x)); // the default rounding mode: halves to even
}

QString dccTime(qint64 seconds)
{
    // A negative count shows as 00:00:00. Hours are not wrapped into days: 3725 gives 01:02:05 and
    // 360000 gives 100:00:00.
    seconds = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

DccLabels dccLabels(const DccTransfer& t, bool minimised)
{
    DccLabels l;
    const bool receive = t.mode() == DccTransfer::Mode::Receive;
    const double size = double(t.fileSize());
    const QString sizeKb = dccDecimals(size / 1024);
    // A sender counts what the partner acknowledged, not what it wrote. Both counts are positions
    // in the file, so a resumed transfer starts with the part that was there before.
    const quint64 done = receive ? t.received() : t.acknowledged();
    // A size of 0 would divide by zero, so it gives 0 percent. 1536 of 3072 bytes gives 50, and
    // the cap holds the result at 100.
    l.progress = size > 0 ? int(qMin<qint64>(dccRound(double(done) / size * 100), 100)) : 0;
    l.button = receive ? QStringLiteral("Get File") : QStringLiteral("Send File");
    if (minimised)
        l.caption = QStringLiteral("%1% %2:%3").arg(l.progress).arg(receive ? u"Get" : u"Send", t.name);
    else if (receive)
        l.caption = QStringLiteral("Get File %1 From User : %2").arg(t.name, t.nick);
    else if (t.name.isEmpty())
        l.caption = QStringLiteral("Send File To User : %1").arg(t.nick);
    else
        l.caption = QStringLiteral("Send File %1 To User : %2").arg(t.name, t.nick);

    // The direction that carries no file data shows the acknowledgement traffic: four bytes for
    // each one a receiver sends, and the raw bytes a sender gets back.
    const double sentKb = double(receive ? t.sent() : done) / 1024;
    l.sentReceived = QStringLiteral("Sent: ") + dccDecimals(sentKb) + QStringLiteral("KB  / Received ")
                     + dccDecimals(double(t.received()) / 1024) + QStringLiteral("KB");
    l.timeRemaining = QStringLiteral("Time Remaining :");
    // A negative value means that no estimate exists yet, and the label then stands without a
    // time.
    if (t.secondsLeft() >= 0)
        l.timeRemaining += dccTime(t.secondsLeft());
    if (t.rate() > 0)
        l.rate = dccDecimals(double(t.rate()) / 1024);

    using Phase = DccTransfer::Phase;
    switch (t.phase()) {
    case Phase::Failed:
        l.status = QStringLiteral("Error: ") + QString::number(t.error().code) + QStringLiteral(" : ") + t.error().text;
        break;
    case Phase::Listening:
        l.status = QStringLiteral("Waiting for connection");
        break;
    case Phase::Idle:
    case Phase::AwaitingAccept:
    case Phase::Connecting:
        // Before data flows the receive status shows what is already on disk, which is above zero
        // for a resumed file.
        if (receive && t.fileSize() == 0)
            l.status = QStringLiteral("Filesize is ZERO!");
        else if (receive)
            l.status = QStringLiteral("Received: %1KB / %2KB").arg(dccDecimals(double(t.received()) / 1024), sizeKb);
        else
            l.status = QStringLiteral("Sent: %1KB / %2KB").arg(t.sent() / 1024).arg(sizeKb);
        break;
    case Phase::Transferring:
    case Phase::Completed:
        if (receive)
            l.status = QStringLiteral("Received: %1% (%2KB / %3KB)")
                           .arg(l.progress)
                           .arg(dccDecimals(double(done) / 1024), sizeKb);
        else
            l.status = QStringLiteral("Sent: %1% ( %2KB / %3KB)")
                           .arg(l.progress)
                           .arg(dccDecimals(double(done) / 1024), sizeKb);
        // Completion adds to the percentage text built just above and replaces any earlier
        // estimate with 00:00:00.
        if (t.phase() == Phase::Completed) {
            l.status += QStringLiteral(": File Completed");
            l.timeRemaining = QStringLiteral("Time Remaining :") + dccTime(0);
            l.done = true;
        }
        break;
    }
    return l;
}

QString dccOfferLines(const QString& nick, const QString& fileName, const QString& hostText, quint32 addressNumber,
                      quint16 port, quint64 size)
{
    // Concatenated, not arg(): a name may hold "%1".
    const QString head = QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :");
    // Both lines share this tail and the name, and differ in the address form: host text in the
    // plain line, the number in the CTCP one. The last line gets no CR LF here.
    const QString tail = u' ' + QString::number(port) + u' ' + QString::number(size);
    // Blanks and control characters become "_", so "my file.txt" goes out as my_file.txt without
    // quotes, and a line break in a name cannot end the message early.
    const QString name = offeredName(fileName);
    return head + QStringLiteral("DCC SEND ") + name + u' ' + hostText + tail + QStringLiteral("\r\n") + head
           + QChar(1) + QStringLiteral("DCC SEND ") + name + u' ' + QString::number(addressNumber) + tail + QChar(1);
}

QString dccResumeLine(const QString& nick, const QString& fileName, quint16 port, quint64 position)
{
    // The name keeps its blanks here and is quoted instead, because the partner has to recognise
    // it: "my file.txt" stays one word between the quotes.
    return QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :") + QChar(1) + QStringLiteral("DCC RESUME ")
           + quotedWord(fileName) + u' ' + QString::number(port) + u' ' + QString::number(position) + QChar(1);
}

QString dccAcceptLine(const QString& nick, const QString& nameWord, const QString& portWord,
                      const QString& positionWord)
{
    // Port and position are taken as words and not as numbers, so they go out exactly as the
    // caller passes them.
    return QStringLiteral("PRIVMSG ") + nick + QStringLiteral(" :") + QChar(1) + QStringLiteral("DCC ACCEPT ")
           + quotedWord(nameWord) + u' ' + portWord + u' ' + positionWord + QChar(1);
}

quint32 dccAddressNumber(const QString& dotted)
{
    QHostAddress address;
    // The protocol check keeps IPv6 text out. The octets 1, 2, 3 and 4 give 16909060, which is 1 *
    // 16777216 + 2 * 65536 + 3 * 256 + 4.
    if (!address.setAddress(dotted) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return 0;
    return address.toIPv4Address();
}

} // namespace tavik::directory

namespace tavik::directory {

DccExistsQuestion dccExistsQuestion(const QString& fileName, quint64 existingSize, quint64 offeredSize)
{
    DccExistsQuestion q;
    const QString crlf = QStringLiteral("\r\n");
    // Equal sizes keep the default Yes/No buttons and leave smaller false, so Yes restarts the
    // download and No closes.
    if (existingSize == offeredSize) {
        q.title = QStringLiteral("File Exists");
        q.text = QStringLiteral("The file :") + fileName + QStringLiteral(" already exists in the downloads directory.")
                 + crlf + QStringLiteral("It seems to be complete. Download again? ");
    } else if (existingSize < offeredSize) {
        // This flag changes what stepFor makes of the answers: with 500 of 2000 bytes present, Yes
        // resumes and No starts again.
        q.smaller = true;
        q.buttons = 3;
        q.title = QStringLiteral("File exists");
        q.text = QStringLiteral("The File :") + fileName + QStringLiteral(" already exists in the downloads directory.")
                 + crlf + QStringLiteral("It seems to be incomplete. Would you like to Continue the Download?") + crlf
                 + QStringLiteral("Yes = Continue, No = Start from begining, Cancel = Cancel download");
    } else {
        q.title = QStringLiteral("File Exists");
        q.text = QStringLiteral("The File :") + fileName + QStringLiteral(" already exists in the downloads directory.")
                 + crlf
                 + QStringLiteral("And it seems to be larger then the file you are downloading. Overwrite your current file?");
    }
    return q;
}

} // namespace tavik::directory
