#pragma once

// The table log line: one text of TAB-separated segments whose first characters choose colour,
// sound, log level and whether a segment is a numbered text. parseLogLine turns a line into what
// the chat box inserts, plays and logs; it knows no widgets.

#include <QList>
#include <QString>

#include <optional>

namespace tavik::session::model {
class TableState;
}

namespace tavik::table::core {

// Colours as 0xRRGGBB.
namespace logcolour {
inline constexpr quint32 Yellow = 0xFFFF00;
inline constexpr quint32 Blue = 0x0000FF;
inline constexpr quint32 Cyan = 0x00FFFF;
inline constexpr quint32 LightGreen = 0x80FF80;
inline constexpr quint32 LightRed = 0xFF8080;
inline constexpr quint32 White = 0xFFFFFF;
inline constexpr quint32 Grey = 0xC8C8C8;
} // namespace logcolour

// A seat colour as the seat tables store it (0x00BBGGRR) in 0xRRGGBB.
inline quint32 rgbOfSeatColour(qint32 bgr)
{
    const auto c = static_cast<quint32>(bgr);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The log level of a line: "*" 2; ".", "%", "#" and "§" 3; anything else 1.
int logLevel(const QString& line);

// Who may colour a chat line: the local user's own colour and every other seat by name.
struct ChatColours {
    bool ChatShowColors = false;
    bool CardShowMyColor = false;
    bool CardShowOthersColor = true;
    qint32 ownColour = 0; // 0x00BBGGRR
    struct Speaker {
        QString name;
        qint32 colour = 0; // 0x00BBGGRR
    };
    // Present player seats other than the local seat, then spectators, in index order.
    QList<Speaker> others;
};

// The speakers of a table for ChatColours::others.
QList<ChatColours::Speaker> chatSpeakers(const session::model::TableState& table);

struct LogLineInput {
    QString line;
    bool playSound = false;
    std::optional<int> origin; // the connection the line came from; none: a local line
    bool feature4 = false;     // every client of the table renders numbered texts
    int messageLevel = 3;
    bool timeStamp = false;
    QString stamp;             // "(HH:MM:SS) "
    ChatColours colours;
};

struct LogSegment {
    QString text;
    std::optional<quint32> colour; // none: the colour in force at the end of the box
    bool slap = false;             // plays the slap sound
};

struct LogLineResult {
    int level = 1;
    bool shown = true;
    // What goes into the box, in order (inserted only when shown).
    QList<LogSegment> segments;
    // A middle-dot segment without its dot: the numbered text to render; the line stops there,
    // nothing is logged and no chat sound plays in this call.
    std::optional<QString> handOff;
    bool writeLog = true;
    bool chatSound = false;
};

LogLineResult parseLogLine(const LogLineInput& in);

// The box holds more than this many characters: its first kTrimChars go before the next line.
inline constexpr int kTrimAbove = 15000;
inline constexpr int kTrimChars = 10000;

} // namespace tavik::table::core
