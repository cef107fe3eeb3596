/*
 * Turns a table message into coloured segments for the chat box, plays the sounds it calls for and
 * passes it to the program or the log. The constructor also ties the chat input to the services
 * and the program, and makes the context's log echo into the box; the destructor undoes the echo.
 * Colours, settings and session are read afresh for every line, so lines can be added before a
 * session is bound.
 */
#include "table/TableChat.h"

#include "table/ChatBox.h"
#include "table/ChatLine.h"
#include "table/LeftPanel.h"
#include "table/TableProgram.h"
#include "table/TableShared.h"
#include "table/core/LogLine.h"

#include "session/apply/TableCore.h"
#include "session/net/SessionNet.h"

#include "foundation/AppContext.h"
#include "foundation/ScreenScale.h"
#include "foundation/features/FeatureFlags.h"
#include "foundation/startup/AppSettings.h"
#include "lookfeel/theme/SoundSet.h"

namespace tavik::table {

namespace {

// The chat box's character size before it is scaled to the screen.
constexpr qreal kChatPointSize = 9;

} // namespace

TableChat::TableChat(TableShared& shared, LeftPanel& panel) : m_shared(shared), m_panel(panel)
{
    ChatBox* chat = panel.chat();
    QFont f = chat->font();
    f.setPointSizeF(kChatPointSize);
    chat->setFont(f);
    panel.chatInput()->setHooks({[&shared] { return shared.services().localName(); },
                                 [&shared](const QString& message) { shared.services().execute(message); },
                                 [&shared](const QString& line) { shared.program.adminCommand(line); }});
    // Other log lines are echoed here at message level 4; the table's own lines never are.
    const foundation::ScreenScale& screen = shared.screen;
    // The echo keeps a bare pointer to the chat box, so it must not outlive this object; the scale
    // is read per line and follows later changes.
    shared.context.log.setEcho([chat, &screen](const QString& line) {
        chat->insertEcho(line, screen.virtualToScreen(kChatPointSize));
    });
}

TableChat::~TableChat()
{
    // A line logged after this point would otherwise still be sent to the captured chat box.
    m_shared.context.log.setEcho(nullptr);
}

bool TableChat::typing() const
{
    return m_panel.chatInput()->typing();
}

QString TableChat::text() const
{
    QString text = m_panel.chat()->toPlainText();
    // Just one break goes: "a\n\n" gives "a\n".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void TableChat::addText(const QString& text, bool playSound, std::optional<int> sender)
{
    TableShared& s = m_shared;
    const foundation::AppContext& context = s.context;
    core::LogLineInput in;
    in.line = text;
    in.playSound = playSound;
    in.origin = sender;
    in.feature4 = s.session && s.session->core.features.FeatureEnabled(4);
    // Until settings exist, the log's own level stands in and lines get no time stamp.
    in.messageLevel = s.settings ? s.settings->MessageLevel : context.log.settings().messageLevel;
    in.timeStamp = s.settings && s.settings->TimeStampChat;
    in.stamp = QLatin1Char('(') + context.clock.now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(") ");
    in.colours.ChatShowColors = s.ui.display.ChatShowColors;
    in.colours.CardShowMyColor = s.ui.display.CardShowMyColor;
    in.colours.CardShowOthersColor = s.ui.display.CardShowOthersColor;
    // With no session the speakers and the own colour keep the defaults of LogLineInput.
    if (s.session) {
        in.colours.others = core::chatSpeakers(s.session->table);
        if (s.session->own)
            in.colours.ownColour = s.session->own->color;
    }
    const core::LogLineResult r = core::parseLogLine(in);

    ChatBox* chat = m_panel.chat();
    chat->trim();
    // A very small screen scale could round the size to 0, which is no valid font size, so 1 is
    // the least.
    if (r.shown)
        chat->insertSegments(r.segments, std::max(1, s.screen.virtualToScreen(kChatPointSize)));
    // Slaps sound even when the line is not shown or playSound is false, once per slap segment.
    for (const core::LogSegment& segment : r.segments) {
        if (segment.slap)
            s.program.playSound(lookfeel::SoundKind::Slap);
    }
    // A handed-off text stops here: it is neither written to the log below nor given the chat
    // sound.
    if (r.handOff) {
        s.program.showReceivedText(*r.handOff, playSound, sender);
        return;
    }
    s.context.log.WriteLog(text, true);
    if (r.chatSound)
        s.program.playSound(lookfeel::SoundKind::Chat);
}

void TableChat::sound(session::view::Sound sound)
{
    using lookfeel::SoundKind;
    using session::view::Sound;
    TableProgram& program = m_shared.program;
    switch (sound) {
    case Sound::HandToGrave: program.playSound(SoundKind::HandToGrave); break;
    case Sound::Reset: program.playSound(SoundKind::Reset); break;
    case Sound::Shuffle: program.playSound(SoundKind::Shuffle); break;
    case Sound::Active: program.playSound(SoundKind::Active); break;
    case Sound::Slap: program.playSound(SoundKind::Slap); break;
    case Sound::Phase: program.playSound(SoundKind::Phase); break;
    case Sound::Combat: program.playSound(SoundKind::Combat); break;
    case Sound::Defence: program.playSound(SoundKind::Defence); break;
    }
}

} // namespace tavik::table
