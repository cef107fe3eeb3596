/*
 * Splits a line at its tabs and turns each part into a segment whose colour or slap flag is
 * decided by its first character. The loop goes left to right and stops early at a middle dot;
 * otherwise the last segment gets the line break. Level and visibility are settled beforehand from
 * the whole line and do not stop the segments from being built.
 */
#include "table/core/LogLine.h"

#include "session/model/Seats.h"
#include "session/model/TableState.h"

namespace tavik::table::core {

namespace {

const QChar kMiddleDot(0x00B7);
const QChar kSection(0x00A7);
const QChar kTab(QLatin1Char('\t'));

std::optional<quint32> markerColour(QChar c)
{
    switch (c.unicode()) {
    case '*':
    case '`':
        return logcolour::Yellow;
    case '%':
        return logcolour::Blue;
    case '.':
        return logcolour::Cyan;
    case '#':
        return logcolour::LightGreen;
    case '!':
        return logcolour::LightRed;
    default:
        return std::nullopt;
    }
}

quint32 chatColour(const QString& rest, const LogLineInput& in, quint32 fallback)
{
    const ChatColours& c = in.colours;
    if (!in.origin && c.CardShowMyColor)
        return rgbOfSeatColour(c.ownColour);
    quint32 colour = fallback;
    if (in.origin && c.CardShowOthersColor) {
        // The text up to the first colon is the name: "Ann: hi" gives "Ann", and text without a
        // colon is compared whole.
        const QString speaker = rest.section(QLatin1Char(':'), 0, 0);
        for (const ChatColours::Speaker& s : c.others) {
            // There is no break here: if two seats share a name, the later one in the list sets
            // the colour.
            if (s.name == speaker)
                colour = rgbOfSeatColour(s.colour);
        }
    }
    return colour;
}

} // namespace

int logLevel(const QString& line)
{
    if (line.isEmpty())
        return 1;
    const QChar c = line.front();
    if (c == QLatin1Char('*'))
        return 2;
    if (c == QLatin1Char('.') || c == QLatin1Char('%') || c == QLatin1Char('#') || c == kSection)
        return 3;
    return 1;
}

QList<ChatColours::Speaker> chatSpeakers(const session::model::TableState& table)
{
    QList<ChatColours::Speaker> out;
    for (qint16 i = 0; i <= table.MaxPlayerIndex(); ++i) {
        if (i == table.LocalSeat)
            continue;
        if (const session::model::PlayerSeat* p = table.Player(i))
            out.append({p->Name, p->Color});
    }
    for (qint16 i = 0; i <= table.MaxSpectatorIndex(); ++i) {
        if (const session::model::SpectatorSeat* s = table.Spectator(i))
            out.append({s->Name, s->Color});
    }
    return out;
}

LogLineResult parseLogLine(const LogLineInput& in)
{
    LogLineResult r;
    r.level = logLevel(in.line);
    // With feature4 on and messageLevel 2, a level 2 line is shown and a level 3 line is not.
    r.shown = !in.feature4 || in.messageLevel >= r.level;
    const quint32 fallback = in.playSound ? logcolour::White : logcolour::Grey;
    // An empty line still splits into one empty part, so it gives a segment holding only the line
    // break, after the stamp if one is wanted.
    const QStringList parts = in.line.split(kTab);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QChar marker = part.isEmpty() ? QChar() : part.front();
        if (marker == kMiddleDot) {
            // Segments before the dot stay in the result, without a line break.
            r.handOff = part.mid(1);
            r.writeLog = false;
            return r;
        }
        LogSegment s;
        if (const auto colour = markerColour(marker)) {
            s.text = part.mid(1);
            s.colour = colour;
        } else if (marker == kSection) {
            s.text = part;
            s.slap = true;
        } else if (marker == QLatin1Char(',')) {
            s.text = part.mid(1);
            s.colour = fallback;
        } else if (marker == QLatin1Char('@')) {
            s.text = part.mid(1);
            s.colour = in.colours.ChatShowColors ? chatColour(s.text, in, fallback) : fallback;
        } else {
            s.text = part;
            s.colour = fallback;
        }
        // The stamp goes on after the marker was read, so it can't hide it.
        if (i == 0 && in.timeStamp)
            s.text.prepend(in.stamp);
        if (i == parts.size() - 1)
            s.text.append(QLatin1Char('\n'));
        r.segments.append(s);
    }
    r.chatSound = in.playSound;
    return r;
}

} // namespace tavik::table::core
