#pragma once

#include "chat/theme/ChatTheme.h"
#include "foundation/text/FontSpec.h"

#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace tavik::chat {

// One formatted run of a chat line: plain text with its format; a link run carries the address
// it opens. breakBefore starts a new line before the run.
struct ChatRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    ChatRgb color;
    foundation::FontSpec font;
    QString href;
    bool breakBefore = false;
};

struct RenderOptions {
    bool stamp = false;       // "(HH:MM:SS) " before the line (message box only)
    QTime now;                // the time of the stamp
    bool topic = false;       // the line goes to a topic box: type 9's colour throughout, no stamp or break
    bool channelList = false; // the channel list: no stamps, no links
    bool boxEmpty = true;     // the first line of an empty box starts without a break
};

// Turns one chat line with IRC codes (2 bold, 31 underline, 22 italic, 3 colour, 15 reset) into
// runs, in the type's font and colour from the theme. A literal TAB followed by "|" splits the
// line like a code. Links ("http:" or "www.", whichever comes first, any case, up to the next
// blank, cut by TrimLinkEnd) become underlined runs of their own. Other control characters stay.
std::vector<ChatRun> renderIrcLine(const QString& text, int type, const ChatTheme& theme, const IrcColorTable& colors,
                                   const RenderOptions& options);

// The address a shown link opens: "www." links get "http://" in front; only http and https
// addresses with a host are opened. Nothing for anything else.
std::optional<QString> openableLink(const QString& href);

} // namespace tavik::chat
