/*
 * Puts the display options in force: they live in the shared ui.display, get their entries in the
 * GAME menu and are copied into the bound session. read() refills the struct from the stored keys
 * and a toggled entry arrives in toggled(); both go through pushToSession(). makeSentences() takes
 * its texts from the same struct, so it has to run after read() to show the stored sentences.
 */
#include "table/TableOptions.h"

#include "table/GameMenu.h"
#include "table/OptionEntries.h"
#include "table/SessionParts.h"
#include "table/TableShared.h"
#include "table/cards/PlayCards.h"
#include "table/core/ChatInput.h"

#include "session/apply/TableCore.h"

#include "foundation/AppContext.h"

#include <QAction>
#include <QMainWindow>

namespace tavik::table {

TableOptions::TableOptions(TableShared& shared, QMainWindow& window, GameMenu& gameMenu, const SessionParts& parts)
    : m_shared(shared)
    , m_window(window)
    , m_parts(parts)
    , m_options(shared.ui.display, shared.context.regKeys)
{
    QAction* before = nullptr;
    // Searched from the end, so the last separator wins: with A, separator, B, separator, Exit the
    // loop stops at index 3. before stays null when the menu has no separator.
    const QList<QAction*> entries = gameMenu.actions();
    // Before the separator above the exit entry.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i]->isSeparator()) {
            before = entries[i];
            break;
        }
    }
    m_entries = new OptionEntries(m_options, shared.context.texts, gameMenu, before,
                                  [this](const core::DisplayOptionRow& row) { toggled(row); });
}

void TableOptions::read()
{
    m_shared.ui.display = core::TableDisplaySettings::read(m_shared.context.regKeys);
    pushToSession();
}

void TableOptions::pushToSession()
{
    // Without a session the values just stay in ui.display; a session bound later gets them with
    // the next call.
    if (!m_shared.session)
        return;
    const core::TableDisplaySettings& d = m_shared.ui.display;
    session::apply::TableCore& core = m_shared.session->core;
    session::apply::CoreSettings& s = core.settings;
    s.ShowFDCardNames = d.ShowFDCardNames;
    s.AvatarsEnabled = d.AvatarsEnabled;
    s.ShowPlayerDeckCount = d.ShowPlayerDeckCount;
    s.ShowPlayerLibraryCount = d.ShowPlayerLibraryCount;
    s.ShowPlayerHandCount = d.ShowPlayerHandCount;
    s.ShowPlayerGraveCount = d.ShowPlayerGraveCount;
    core.handlers.ShowTappedMessage = d.ShowTappedMessage;
}

void TableOptions::makeSentences()
{
    const std::array<std::pair<const char*, QString>, 2> sentences{
        {{"mnuSentence1", m_shared.ui.display.Sentence1}, {"mnuSentence2", m_shared.ui.display.Sentence2}}};
    for (const auto& [name, sentence] : sentences) {
        const QString objectName = QString::fromLatin1(name);
        // A repeated call finds the action by name and renews only its caption; a second
        // connection would say the sentence twice per click.
        QAction* a = m_window.findChild<QAction*>(objectName, Qt::FindDirectChildrenOnly);
        if (!a) {
            a = new QAction(&m_window);
            a->setObjectName(objectName);
            TableShared& shared = m_shared;
            QObject::connect(a, &QAction::triggered, &m_window, [&shared, a] {
                // Services and caption are both looked up at the click, so an entry made before
                // the session was bound still reaches it and says the latest sentence.
                foundation::TableServices& services = shared.services();
                services.execute(core::sentenceMessage(services.localName(), a->property("caption").toString()));
            });
        }
        const QString caption = m_shared.context.texts.text(foundation::TextId(1061), {sentence});
        // The raw caption is what is said; the entry's text doubles "&" so it shows as typed.
        a->setProperty("caption", caption);
        // replace() changes its string in place, hence the copy: "Cut & draw" becomes "Cut &&
        // draw" here while the property keeps the single "&".
        a->setText(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

void TableOptions::toggled(const core::DisplayOptionRow& row)
{
    pushToSession();
    cards::PlayCards* cards = m_parts.playCards();
    if (!cards)
        return;
    // Only these two effects touch cards already on the table; for other rows the push above is
    // all that happens.
    if (row.effect == core::OptionEffect::Borders)
        cards->markAll();
    else if (row.effect == core::OptionEffect::TextLabels)
        cards->refreshTextLabels();
}

} // namespace tavik::table
