/*
 * Keeps one current deck editor window for the program and passes its closing on. Each way in
 * stores the origin and the seat, sets the window up, then shows and loads it, in that order,
 * because loading reads the origin. The stored pair lets a reopened window start as the old one
 * did, and a flag keeps that reopening from being reported as a close.
 */
#include "deckeditor/ui/DeckEditorHost.h"

#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/EditorLayout.h"
#include "lookfeel/automation/WindowCommands.h"
#include "platform/Automation.h"

#include <QTimer>

namespace tavik::deckeditor {

DeckEditorHost::~DeckEditorHost()
{
    delete m_window.data();
}

DeckEditorWindow& DeckEditorHost::window()
{
    if (!m_window) {
        m_window = m_factory();
        m_window->setClosedHook([this] {
            if (m_closed && !m_reopening)
                m_closed(!m_fromTable);
        });
        // A new mode or layout file: the editor closes and opens again.
        m_window->editorLayout().setRestartHook([this] { reopenLater(); });
    }
    return *m_window;
}

bool DeckEditorHost::isOpen() const
{
    return m_window && m_window->isVisible();
}

void DeckEditorHost::show()
{
    DeckEditorWindow& w = window();
    if (m_shown)
        m_shown(w);
    w.show();
    w.load();
}

void DeckEditorHost::showAlone()
{
    m_fromTable = false;
    m_seat = -1;
    window().openAlone();
    show();
}

void DeckEditorHost::openFromTable(int localSeat)
{
    m_fromTable = true;
    m_seat = localSeat;
    window().openFromTable(localSeat);
    show();
}

void DeckEditorHost::reopenLater()
{
    if (m_setReopenFlag && m_setReopenFlag())
        return;
    // Queued, so that the layout code that called the hook has returned before its window is
    // closed and replaced.
    QTimer::singleShot(0, [this] { reopen(); });
}

void DeckEditorHost::reopen()
{
    if (!isOpen())
        return;
    // The window closes and goes as at unloading; a new one opens.
    m_reopening = true;
    m_window->close();
    m_reopening = false;
    m_window->deleteLater();
    // Clearing the pointer makes window() build a new one; the old object lives on until the event
    // loop deletes it.
    m_window.clear();
    if (m_fromTable)
        openFromTable(m_seat);
    else
        showAlone();
}

void RegisterDeckEditorAutomation(lookfeel::UiAutomation& ui, DeckEditorHost& host, std::function<int()> localSeat)
{
    const auto open = [&host, localSeat](const QStringList& args) {
        bool ok = true;
        // With no argument the seat comes from localSeat, or is -1 when that is empty; "2" gives
        // seat 2, and "x" returns the usage error without opening.
        const int seat = args.isEmpty() ? (localSeat ? localSeat() : -1) : args.first().toInt(&ok);
        if (!ok)
            return platform::Automation::error(QStringLiteral("open deckeditor [SEAT]"));
        host.openFromTable(seat);
        return QJsonObject{{QStringLiteral("opened"), QStringLiteral("frmDataEnv")}};
    };
    // The editor's card search window, once the search command has opened it.
    ui.registerAlias(QStringLiteral("search"), QStringLiteral("frmSearch"));
    ui.registerOpener(QStringLiteral("deckeditor"), open);
    ui.registerOpener(QStringLiteral("frmDataEnv"), open);
    ui.registerViewState(QStringLiteral("frmDataEnv"), [&host](QWidget*) { return host.window().automationState(); });
}

} // namespace tavik::deckeditor
