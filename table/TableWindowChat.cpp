// The table window's table log (AddText), chat input, predefined sentences and display options.

#include "table/ChatBox.h"
#include "table/ChatLine.h"
#include "table/GameMenu.h"
#include "table/OptionEntries.h"
#include "table/cards/PlayCards.h"
#include "table/TableWindow.h"
#include "table/core/ChatInput.h"
#include "table/core/LogLine.h"

#include "session/apply/TableCore.h"
#include "session/net/SessionNet.h"
#include "session/model/TableState.h"

#include "foundation/features/FeatureFlags.h"
#include "foundation/startup/AppSettings.h"
#include "lookfeel/theme/SoundSet.h"

#include <QAction>

namespace tavik::table {

namespace {

// The chat box's character size before it is scaled to the screen.
constexpr qreal kChatPointSize = 9;

} // namespace

// Wires the chat box, the chat input, the option entries and the log echo together. The chat
// widgets and the GAME menu must exist by now.
void TableWindow::buildChatAndOptions()
{
    // The size is kept unscaled and converted with virtualToScreen at each insertion, so later
    // lines follow a change of the screen scale.
    m_chatPointSize = kChatPointSize;
    QFont f = m_chat->font();
    f.setPointSizeF(kChatPointSize);
    m_chat->setFont(f);
    // The admin hook is tested when a line is entered, so m_chatHooks may be filled in after this
    // call.
    m_chatInput->setHooks({[this] { return localName(); },
                           [this](const QString& message) { execute(message); },
                           [this](const QString& line) {
                               if (m_chatHooks.adminCommand)
                                   m_chatHooks.adminCommand(line);
                           }});
    // Searching from the end finds the last separator: with entries A, separator, B, separator,
    // Exit it is the one at index 3. If the menu has none, before stays null.
    QAction* before = nullptr;
    const QList<QAction*> entries = m_gameMenu->actions();
    // Before the separator above the exit entry.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i]->isSeparator()) {
            before = entries[i];
            break;
        }
    }
    m_optionEntries = new OptionEntries(m_options, m_context.texts, *m_gameMenu, before,
                                        [this](const core::DisplayOptionRow& row) { optionToggled(row); });
    // Other log lines are echoed here at message level 4; the table's own lines never are.
    m_context.log.setEcho([this](const QString& line) {
        m_chat->insertEcho(line, m_screen.virtualToScreen(m_chatPointSize));
    });
}

bool TableWindow::chatTyping() const
{
    return m_chatInput->typing();
}

// Only one trailing line break is removed, so an empty line that was really added at the end is
// kept.
QString TableWindow::chatText() const
{
    QString text = m_chat->toPlainText();
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Gathers settings, colours and the time into one input, lets core::parseLogLine decide what the
// line means, and then acts on the result: show, play slaps, hand off or write to the log. The
// line also works without a session or settings, using the fallbacks below.
void TableWindow::addText(const QString& text, bool playSound, std::optional<int> sender)
{
    core::LogLineInput in;
    in.line = text;
    in.playSound = playSound;
    in.origin = sender;
    in.feature4 = m_session && m_session->core.features.FeatureEnabled(4);
    // Without application settings the level comes from the log's own settings, so the line is
    // still filtered by a defined level.
    in.messageLevel = m_settings ? m_settings->MessageLevel : m_context.log.settings().messageLevel;
    in.timeStamp = m_settings && m_settings->TimeStampChat;
    // The stamp is built for each line, for example "(14:05:09) " with its closing space. Whether
    // it is wanted is told separately by timeStamp.
    in.stamp = QLatin1Char('(') + m_context.clock.now().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(") ");
    in.colours.ChatShowColors = m_ui.display.ChatShowColors;
    in.colours.CardShowMyColor = m_ui.display.CardShowMyColor;
    in.colours.CardShowOthersColor = m_ui.display.CardShowOthersColor;
    // The speakers' colours and the local player's colour come from the session, so without one
    // both keep their defaults.
    if (m_session) {
        in.colours.others = core::chatSpeakers(m_session->table);
        if (m_session->own)
            in.colours.ownColour = m_session->own->color;
    }
    const core::LogLineResult r = core::parseLogLine(in);

    // Trimming comes before the insertion and also happens for a line that is not shown.
    m_chat->trim();
    // The lower bound of 1 guards against a small screen scale rounding the size down to 0, which
    // is not a valid font size.
    if (r.shown)
        m_chat->insertSegments(r.segments, std::max(1, m_screen.virtualToScreen(m_chatPointSize)));
    // Sounds once for each slap segment, so a line with two of them plays it twice, and it does
    // not depend on the playSound argument here.
    for (const core::LogSegment& s : r.segments) {
        if (s.slap && m_chatHooks.sound)
            m_chatHooks.sound(lookfeel::SoundKind::Slap);
    }
    // A line to be handed off ends here: it is neither written to the log below nor given the chat
    // sound, even if no receiver is set.
    if (r.handOff) {
        if (m_chatHooks.receivedText)
            m_chatHooks.receivedText(*r.handOff, playSound, sender);
        return;
    }
    m_context.log.WriteLog(text, true);
    if (r.chatSound && m_chatHooks.sound)
        m_chatHooks.sound(lookfeel::SoundKind::Chat);
}

// Translates the session's sounds into those of the sound set. A value without a case plays
// nothing, so a new session sound needs its own case here.
void TableWindow::sound(session::view::Sound sound)
{
    if (!m_chatHooks.sound)
        return;
    using session::view::Sound;
    using lookfeel::SoundKind;
    switch (sound) {
    case Sound::HandToGrave: m_chatHooks.sound(SoundKind::HandToGrave); break;
    case Sound::Reset: m_chatHooks.sound(SoundKind::Reset); break;
    case Sound::Shuffle: m_chatHooks.sound(SoundKind::Shuffle); break;
    case Sound::Active: m_chatHooks.sound(SoundKind::Active); break;
    case Sound::Slap: m_chatHooks.sound(SoundKind::Slap); break;
    case Sound::Phase: m_chatHooks.sound(SoundKind::Phase); break;
    case Sound::Combat: m_chatHooks.sound(SoundKind::Combat); break;
    case Sound::Defence: m_chatHooks.sound(SoundKind::Defence); break;
    }
}

// Creates the two sentence actions on the first call and only renews their captions on later ones,
// so it can be called again whenever the sentences change. keyReleased finds the actions by these
// object names.
void TableWindow::makeSentences()
{
    const std::array<std::pair<const char*, QString>, 2> sentences{
        {{"mnuSentence1", m_ui.display.Sentence1}, {"mnuSentence2", m_ui.display.Sentence2}}};
    for (const auto& [name, sentence] : sentences) {
        const QString objectName = QString::fromLatin1(name);
        QAction* a = findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
        if (!a) {
            a = new QAction(this);
            a->setObjectName(objectName);
            // Connected only when the action is created, since connecting on each call would send
            // the sentence several times. The caption is read when triggered, so the latest one is
            // sent.
            QObject::connect(a, &QAction::triggered, this, [this, a] {
                execute(core::sentenceMessage(localName(), a->property("caption").toString()));
            });
        }
        const QString caption = m_context.texts.text(foundation::TextId(1061), {sentence});
        // The raw caption is what is said; the entry's text doubles "&" so it shows as typed.
        a->setProperty("caption", caption);
        // Qt takes a single "&" as the mark of a shortcut letter, so "R&D" is set as "R&&D" and
        // shown as "R&D".
        a->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

// Copies one way, from the display options to the session. The session keeps its own copies, so a
// changed option has no effect there until this runs.
void TableWindow::pushOptionsToSession()
{
    if (!m_session)
        return;
    const core::TableDisplaySettings& d = m_ui.display;
    session::apply::CoreSettings& s = m_session->core.settings;
    s.ShowFDCardNames = d.ShowFDCardNames;
    s.AvatarsEnabled = d.AvatarsEnabled;
    s.ShowPlayerDeckCount = d.ShowPlayerDeckCount;
    s.ShowPlayerLibraryCount = d.ShowPlayerLibraryCount;
    s.ShowPlayerHandCount = d.ShowPlayerHandCount;
    s.ShowPlayerGraveCount = d.ShowPlayerGraveCount;
    m_session->core.handlers.ShowTappedMessage = d.ShowTappedMessage;
}

void TableWindow::optionToggled(const core::DisplayOptionRow& row)
{
    // The session gets the new values before any card is redrawn, or the redraw would use the old
    // ones. Options with other effects end with this step.
    pushOptionsToSession();
    if (!m_cards)
        return;
    if (row.effect == core::OptionEffect::Borders)
        m_cards->markAll();
    else if (row.effect == core::OptionEffect::TextLabels)
        m_cards->refreshTextLabels();
}

} // namespace tavik::table
