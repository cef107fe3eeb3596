#include "chat/render/LineRender.h"

#include "chat/util/ChatHelpers.h"

#include <QUrl>

namespace tavik::chat {

namespace {

const QChar kMark(0x00B7);
constexpr int kTopicType = 9;

struct Segment {
    QChar code; // 0: the text before the first code, or plain text
    QString text;
};

QChar letterOf(QChar c)
{
    switch (c.unicode()) {
    case 2:
        return QLatin1Char('B');
    case 31:
        return QLatin1Char('U');
    case 3:
        return QLatin1Char('C');
    case 22:
        return QLatin1Char('R');
    case 15:
        return QLatin1Char('N');
    default:
        return QChar();
    }
}

// Every code becomes TAB "|" letter "·", then the line splits at TAB "|"; a piece that starts
// with a letter and "·" carries that code, any other piece (after a TAB "|" of the line itself)
// is plain text.
std::vector<Segment> segmentsOf(const QString& line)
{
    QString encoded;
    encoded.reserve(line.size() + 16);
    for (QChar c : line) {
        const QChar letter = letterOf(c);
        if (letter.isNull()) {
            encoded += c;
        } else {
            encoded += QStringLiteral("\t|");
            encoded += letter;
            encoded += kMark;
        }
    }
    const QStringList pieces = encoded.split(QStringLiteral("\t|"));
    std::vector<Segment> out;
    out.reserve(size_t(pieces.size()));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        if (i > 0 && piece.size() >= 2 && piece[1] == kMark && QStringLiteral("BUCRN").contains(piece[0]))
            out.push_back({piece[0], piece.mid(2)});
        else
            out.push_back({QChar(), piece});
    }
    return out;
}

// The colour rule of code 3 on the segment's text; returns the colour number (the type's for
// anything that is not a foreground of 0 to 15) and cuts the code out of the text.
int colourOf(QString& text, int typeColour)
{
    const QString look = text.left(text.contains(QLatin1Char(',')) ? 5 : 3);
    QString code;
    for (QChar c : look) {
        if (c.isDigit() || c == QLatin1Char(','))
            code += c;
    }
    if (code.isEmpty())
        return typeColour;
    // The code text is cut where it first occurs; "4 is, ok" holds no "4," and stays whole.
    if (const qsizetype at = text.indexOf(code); at >= 0)
        text.remove(at, code.size());
    const QString foreground = code.section(QLatin1Char(','), 0, 0);
    if (foreground.isEmpty())
        return typeColour;
    bool ok = false;
    const int n = foreground.toInt(&ok);
    return ok && n <= 15 ? n : typeColour;
}

// The start of the first "http:" or "www." in text from `from`, any case; -1 when none.
qsizetype nextLink(const QString& text, qsizetype from)
{
    const qsizetype http = text.indexOf(QLatin1String("http:"), from, Qt::CaseInsensitive);
    const qsizetype www = text.indexOf(QLatin1String("www."), from, Qt::CaseInsensitive);
    if (http < 0)
        return www;
    if (www < 0)
        return http;
    return std::min(http, www);
}

} // namespace

std::vector<ChatRun> renderIrcLine(const QString& text, int type, const ChatTheme& theme, const IrcColorTable& colors,
                                   const RenderOptions& options)
{
    if (options.topic)
        type = kTopicType;
    if (type < 0 || type >= kChatTextTypes)
        type = 0;
    const foundation::FontSpec& font = theme.typeFont(type);
    const int typeColour = theme.typeColor(type);
    bool bold = false;
    bool underline = false;
    bool italic = false;
    int colour = typeColour;

    std::vector<ChatRun> runs;
    const std::vector<Segment> segments = segmentsOf(text);
    for (size_t s = 0; s < segments.size(); ++s) {
        QString rest = segments[s].text;
        switch (segments[s].code.unicode()) {
        case 'B':
            bold = !bold;
            break;
        case 'U':
            underline = !underline;
            break;
        case 'R':
            italic = !italic;
            break;
        case 'N':
            bold = underline = italic = false;
            colour = typeColour;
            break;
        case 'C':
            colour = colourOf(rest, typeColour);
            break;
        default:
            break;
        }
        if (options.topic)
            colour = typeColour;

        ChatRun format;
        format.font = font;
        format.bold = font.bold || bold;
        format.underline = font.underline || underline;
        format.italic = font.italic || italic;
        format.color = colors[size_t(std::clamp(colour, 0, 15))];

        const bool first = s == 0;
        if (first && !options.topic) {
            if (options.stamp && !options.channelList)
                rest.prepend(QLatin1Char('(') + options.now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(") "));
            format.breakBefore = !options.boxEmpty;
        }
        auto push = [&runs, &format](const QString& part, const QString& href = {}) {
            ChatRun run = format;
            run.text = part;
            if (!href.isNull()) {
                run.underline = true;
                run.href = href;
            }
            runs.push_back(std::move(run));
            format.breakBefore = false;
        };
        if (first) {
            // The first segment's run is made even when empty: it carries the break.
            const qsizetype at = options.channelList ? -1 : nextLink(rest, 0);
            push(at < 0 ? rest : rest.left(at));
            rest = at < 0 ? QString() : rest.mid(at);
        }
        while (!rest.isEmpty()) {
            const qsizetype at = options.channelList ? -1 : nextLink(rest, 0);
            if (at < 0) {
                push(rest);
                break;
            }
            if (at > 0)
                push(rest.left(at));
            qsizetype end = rest.indexOf(QLatin1Char(' '), at);
            if (end < 0)
                end = rest.size();
            const QString link = TrimLinkEnd(rest.mid(at, end - at));
            if (link.isEmpty()) { // nothing left of it: shown as text
                push(rest.mid(at, end - at));
                rest = rest.mid(end);
                continue;
            }
            const qsizetype found = rest.indexOf(link, at);
            const qsizetype linkEnd = found < 0 ? end : found + link.size();
            const QString href = link.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                ? QStringLiteral("http://") + link
                : link;
            push(link, href);
            rest = rest.mid(linkEnd);
        }
    }
    return runs;
}

std::optional<QString> openableLink(const QString& href)
{
    QString text = href.trimmed();
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

} // namespace tavik::chat
