/*
 * Opens, themes and closes the program's windows, and joins the table window to the game session.
 * The setters only store or register what they are given, so they have to run before start-up asks
 * for a window. showTableWindow then builds the table window, binds it, adds its menus and shows
 * it, while closeTableWindow undoes the binding before deleting it. One theme is shared by all of
 * this: a load fills it and updates the sounds and the blank card, and a separate step puts it on
 * the windows.
 */
#include "apps/Tavik/ProgramWindows.h"

#include "apps/Tavik/ProgramDealerTable.h"

#include "deckeditor/ui/DeckEditorWindow.h"
#include "deckeditor/ui/DeckEditorHost.h"
#include "foundation/cards/Pictures.h"
#include "foundation/lang/LanguageTexts.h"
#include "foundation/text/Escape.h"
#include "lookfeel/PictureLoader.h"
#include "lookfeel/PlayWave.h"
#include "lookfeel/color/PickColor.h"
#include "lookfeel/theme/ApplyTheme.h"
#include "lookfeel/theme/SoundSet.h"
#include "lookfeel/theme/ThemeFile.h"
#include "lookfeel/windows/SplashWindow.h"
#include "table/CardInfoWindow.h"
#include "table/OptionsDialog.h"
#include "table/ZoneViewer.h"
#include "table/PlayerControls.h"
#include "table/cards/PlayCards.h"
#include "table/TableWindow.h"
#include "table/dialogs/ServerMenu.h"
#include "table/core/ViewRelay.h"

#include "session/assembly/SessionAssembly.h"
#include "session/exchange/CardExchange.h"

#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QScreen>

#include <cmath>

namespace tavik::app {

// The members are built in the order the class declares them: theme, kit, colours, then the theme
// windows, which take the kit and the colours. Keep that order in the header. The callbacks hold
// this object and the context by reference and read them when called, so a player name or theme
// set later is picked up.
ProgramWindows::ProgramWindows(foundation::AppContext& context, foundation::db::Database& database,
                               const foundation::AppSettings& settings)
    : m_context(context)
    , m_database(database)
    , m_settings(settings)
    , m_kit{lookfeel::tavikProduct(),
            [&context](int id) { return context.texts.text(foundation::TextId(id)); },
            m_theme,
            context.dataFolder,
            context.prompts,
            [this](QWidget* w) { applyTheme(w); },
            [&context](QWidget* w) { lookfeel::LocalizeForm(w, [&context](int id) { return context.texts.text(foundation::TextId(id)); }); },
            [&context](const QString& target) { return context.shell.ShellOpen(target, QString(), QString(), false); },
            [this] { return m_playerName.isEmpty() ? m_settings.PlayerName : m_playerName; },
            [](const QString& text) { return foundation::EscapeField(text); }}
    , m_colors{{},
               [&context] { return context.regKeys.get(QStringLiteral("CustomColors")); },
               [&context](const QString& value) { context.regKeys.set(QStringLiteral("CustomColors"), value); }}
    , m_themeWindows(m_kit, lookfeel::ThemeServices{context.regKeys, m_colors,
                                                    [this](const QString& path) { loadTheme(path); },
                                                    [this] { applyThemeToAll(); },
                                                    [&context](const QString& message) {
                                                        QString text = message;
                                                        context.errors.ReportError(text, false);
                                                    }})
    , m_noSession([&context](const QString& line) { context.log.WriteLog(line); })
{
}

ProgramWindows::~ProgramWindows()
{
    // In a normal run main has already closed the table window by now, and the second call returns
    // at once.
    closeSplash();
    // The deck editor's host owns its window.
    closeTableWindow();
}

// The order matters: the dealer's side, the relay and the session are each told while the window
// still exists, and only then is it deleted. Calling it without a window does nothing.
void ProgramWindows::closeTableWindow()
{
    if (!m_table)
        return;
    if (m_dealerTable)
        m_dealerTable->tableClosing();
    // bindTableWindow pointed the relay at this window's own views; it has to let go of them
    // before they are destroyed.
    if (m_relay)
        m_relay->restore();
    if (m_session)
        m_session->tableClosed();
    // Deleted at once rather than later through the event loop, so the window is gone before the
    // session it refers to. Its entry in m_windows is a QPointer and turns null by itself.
    delete m_table;
    m_table = nullptr;
}

QSize ProgramWindows::screenPixels() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QSize ProgramWindows::twipsPerPixel() const
{
    // 1440 twips make an inch.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 96 dpi this gives 1440 / 96 = 15, at 144 dpi 10, and at 110 dpi 13.09 rounds to 13. The
    // floor of 1 keeps very high densities from rounding to 0, and a density of 0 or less counts
    // as 96 dpi.
    auto twips = [](double dpi) { return dpi > 0 ? std::max(1, int(std::lround(1440.0 / dpi))) : 15; };
    if (!screen)
        return QSize(15, 15);
    return QSize(twips(screen->logicalDotsPerInchX()), twips(screen->logicalDotsPerInchY()));
}

// Open windows keep their old look after this; a caller who wants them changed follows it with
// applyThemeToAll.
void ProgramWindows::loadTheme(const QString& themePath)
{
    const lookfeel::ThemeEnv env{m_context.regKeys, m_context.dataFolder, m_context.dataFolder.root(), QLocale(),
                                 m_random, [this](const QString& line) { m_context.log.WriteLog(line); }};
    lookfeel::LoadTheme(m_theme, env, themePath);
    // Set after the load, so the requested path stands whatever the load left in this field.
    m_theme.ThemePath = themePath;
    themeChanged();
}

// Either pointer may be null. The followers are brought up to date at once, since a theme may have
// been loaded before they were registered.
void ProgramWindows::setThemeFollowers(lookfeel::WavePlayer* sounds, foundation::Pictures* pictures)
{
    m_sounds = sounds;
    m_pictures = pictures;
    themeChanged();
}

void ProgramWindows::themeChanged()
{
    if (m_sounds)
        m_sounds->setSoundsEnabled(m_theme.EnableSounds != 0);
    if (m_pictures) {
        // The blank card relative to the program folder, as the picture code stores it.
        const QString root = m_context.dataFolder.root();
        QString back = m_theme.CardBackPath;
        // With the root /data/ the path /data/backs/a.jpg becomes backs/a.jpg. A path outside the
        // root is passed on whole, and the comparison ignores case so that a differently spelled
        // root still matches.
        if (back.startsWith(root, Qt::CaseInsensitive))
            back = back.mid(root.size());
        m_pictures->setBlankCard(back);
    }
}

void ProgramWindows::applyTheme(QWidget* window)
{
    lookfeel::ApplyTheme(window, m_theme, m_context.dataFolder);
}

void ProgramWindows::applyThemeToAll()
{
    // Hidden top-level widgets are in this list too, so a window that is kept and shown again
    // later already has the new theme.
    for (QWidget* window : QApplication::topLevelWidgets())
        applyTheme(window);
}

bool ProgramWindows::loadThemeFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Written before the load, which is handed these same settings. The true returned below means
    // that the file exists, not that its contents could be read.
    m_context.regKeys.set(QStringLiteral("UseThemes"), QStringLiteral("True"));
    loadTheme(path);
    applyThemeToAll();
    return true;
}

QJsonObject ProgramWindows::themeJson() const
{
    QJsonObject roles;
    for (int r = 0; r < lookfeel::kColorRoles; ++r) {
        const lookfeel::RoleColor& c = m_theme.roles[size_t(r)];
        roles.insert(QString::fromLatin1(lookfeel::roleName(lookfeel::ColorRole(r))), QJsonArray{c.red, c.green, c.blue});
    }
    const QLocale locale;
    // A font the theme does not set is reported as an empty string.
    auto font = [&locale](const std::optional<foundation::FontSpec>& f) { return f ? f->text(locale) : QString(); };
    QJsonObject out{{QStringLiteral("ThemeLoaded"), m_theme.ThemeLoaded},
                    {QStringLiteral("UseThemes"), m_theme.UseThemes},
                    {QStringLiteral("CustomText"), m_theme.CustomText},
                    {QStringLiteral("ThemePath"), m_theme.ThemePath},
                    {QStringLiteral("ButtonStyle"), m_theme.ButtonStyle},
                    {QStringLiteral("ButtonRollOver"), m_theme.ButtonRollOver},
                    {QStringLiteral("ButtonFont"), font(m_theme.ButtonFont)},
                    {QStringLiteral("GridFont"), font(m_theme.GridFont)},
                    {QStringLiteral("TextFont"), font(m_theme.TextFont)},
                    {QStringLiteral("BackgroundPath"), m_theme.BackgroundPath},
                    {QStringLiteral("CardBackPath"), m_theme.CardBackPath},
                    {QStringLiteral("EnableSounds"), m_theme.EnableSounds}};
    // insert replaces an existing key, so a colour role named like one of the fixed entries above
    // would overwrite it.
    for (auto it = roles.constBegin(); it != roles.constEnd(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

void ProgramWindows::showSplash(const QString& version, const QString& language, const QString& playerName)
{
    Q_UNUSED(version);
    Q_UNUSED(language);
    closeSplash();
    // Stored before the splash is built, because the kit's player name callback reads it. An empty
    // name makes that callback fall back to the name in the settings.
    m_playerName = playerName;
    auto* splash = new lookfeel::SplashWindow(m_kit);
    m_splash = splash;
    splash->show();
}

void ProgramWindows::closeSplash()
{
    if (m_splash)
        m_splash->close();
}

void ProgramWindows::processEvents()
{
    QApplication::processEvents();
}

// A null host only clears the pointer. Otherwise the host gets three callbacks that hold this
// object, so it must not call them once this object is gone.
void ProgramWindows::setDeckEditor(deckeditor::DeckEditorHost* host)
{
    m_deckEditor = host;
    if (!host)
        return;
    host->setShown([this](deckeditor::DeckEditorWindow& window) {
        // A window shown again keeps its first place in the list, which frontWindow searches from
        // the end.
        if (!m_windows.contains(&window))
            m_windows.append(&window);
        applyTheme(&window);
    });
    host->setClosed([this](bool) {
        // Read when the editor closes, not when the callback is set, so it reflects whether
        // start-up has started the table window by then.
        if (!m_settings.TableWindowStarted)
            QCoreApplication::quit();
    });
    // With the table window its timer reopens the editor (duty 3); alone the reopen is queued.
    host->setReopenFlag([this] {
        if (!m_table || !m_session)
            return false;
        m_session->ticker.reopenDE = true;
        return true;
    });
}

void ProgramWindows::showDeckEditor()
{
    if (!m_deckEditor)
        return;
    m_deckEditor->showAlone();
    if (m_splash)
        m_splash->raise();
}

// Call it before showTableWindow: the binding happens there, once, and a session set afterwards is
// not bound to a window that already exists.
void ProgramWindows::setSession(session::assembly::SessionAssembly* session, table::core::ViewRelay* relay,
                                foundation::ScreenScale* screen)
{
    m_session = session;
    m_relay = relay;
    m_screen = screen;
}

// Builds the window on the first call; later calls only return the services. Binding and menus
// come before showAndFinishStartup, so the window appears with its session and entries in place.
foundation::TableServices& ProgramWindows::showTableWindow()
{
    if (!m_table) {
        m_table = makeTableWindow();
        // The colour chooser belongs to the table window (the personal options' colour).
        m_colors.OwnerWindow = m_table;
        bindTableWindow();
        addOptionsEntry();
        addGameMenuEntries();
        m_windows.append(m_table);
        applyTheme(m_table);
        m_table->showAndFinishStartup();
        // The splash stays in front of the window that opened after it.
        if (m_splash)
            m_splash->raise();
    }
    // The two services have different types, and the cast to their common base lets the
    // conditional yield one reference without a copy.
    return m_session ? static_cast<foundation::TableServices&>(m_session->tableServices) : m_noSession;
}

table::TableWindow* ProgramWindows::makeTableWindow()
{
    Q_ASSERT(m_tableProgram);
    // The screen as start-up measured it ("-X", "-Y"), less the task bar of the real screen.
    QSize screenPx = screenPixels();
    // The measured size counts only when both values are positive; a single one is ignored and the
    // real screen is used.
    if (m_settings.ScreenWidthPx > 0 && m_settings.ScreenHeightPx > 0)
        screenPx = QSize(m_settings.ScreenWidthPx, m_settings.ScreenHeightPx);
    int workHeight = screenPx.height();
    // With a real screen 1080 high of which 1040 is available, 40 is taken off, so a measured
    // height of 768 leaves 728. Without a screen the full height stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        workHeight -= std::max(0, screen->size().height() - screen->availableGeometry().height());
    return new table::TableWindow({m_context, m_screen ? *m_screen : m_ownScreen, *m_tableProgram, screenPx, workHeight,
                                   m_theme.CardBackPath, &m_database, &m_settings});
}

// Without a session the window stays unbound, and the dealer's side is not attached either. The
// callbacks hold the session by reference, so it must outlive the window.
void ProgramWindows::bindTableWindow()
{
    if (!m_session)
        return;
    session::assembly::SessionAssembly& s = *m_session;
    m_table->bindSession({s.table, s.stack.core,
                          [&s](const QString& m, std::optional<int> origin) { return s.execute(m, origin); },
                          s.tableServices, &s.control, &s.net.seatSpace(), &s.net.own,
                          [&s] {
                              // Looked up on each call, because the link may be null at one time
                              // and set at another. Without an exchange the card number is 0.
                              session::exchange::CardExchange* x = s.net.links().cardExchange;
                              return x ? x->GetNewCardNumber() : 0;
                          },
                          [&s](qint64 n) {
                              session::exchange::CardExchange* x = s.net.links().cardExchange;
                              return x ? x->GetNewCardNumbers(n) : 0;
                          },
                          &s.ticker});
    // The relay is switched before the session hears that the table is open, so what the session
    // sends through it from then on reaches this window.
    if (m_relay)
        m_relay->setViews(m_table->observer(), m_table->prompts(), m_table->metrics());
    s.tableOpened(m_table->actions());
    if (m_dealerTable)
        m_dealerTable->tableOpened(*m_table);
}

// The options entry needs both the language texts and the changeable settings; if either was not
// set beforehand, the menu goes without it. A missing session only leaves its two settings
// pointers null.
void ProgramWindows::addOptionsEntry()
{
    if (!m_language || !m_appSettings)
        return;
    table::TableWindow* window = m_table;
    session::assembly::SessionAssembly* s = m_session;
    table::OptionsDialog::Parts parts{{*m_appSettings, window->ui().display, m_database, *m_language,
                                       m_screen ? *m_screen : m_ownScreen, s ? &s->control.settings : nullptr,
                                       s ? &s->ticker.settings : nullptr,
                                       [window](int width) { window->SetRes(QString::number(width)); }}};
    parts.kit = &m_kit;
    parts.theme = [this](QWidget* dialog) { applyTheme(dialog); };
    parts.saved = [window](const table::core::SaveOutcome&) { window->options().makeSentences(); };
    // The restart is requested before the close, so that it is already noted when the closing
    // runs.
    parts.restart = [window] {
        window->closing().requestRestart();
        window->close();
    };
    parts.endProgram = [] { QCoreApplication::exit(foundation::Startup::kExitDatabase); };
    parts.relocalize = [this] {
        if (!m_kit.localize)
            return;
        // The list can hold windows that have since been deleted; their pointers read as null and
        // are skipped.
        for (const QPointer<QWidget>& w : m_windows) {
            if (w)
                m_kit.localize(w);
        }
    };
    table::AddOptionsEntry(*window, m_context, std::move(parts));
}

QWidget* ProgramWindows::frontWindow() const
{
    QWidget* active = QApplication::activeWindow();
    // The active window may be a dialog that is not in m_windows. An active splash is passed over,
    // and the search goes on in the list.
    if (active && active != m_splash && active->isVisible())
        return active;
    // Searched from the newest entry back: if the editor was registered first and the table
    // second, the table is returned while it is visible, and the editor once it is hidden. Null
    // means that none is visible.
    for (auto it = m_windows.crbegin(); it != m_windows.crend(); ++it) {
        if (*it && (*it)->isVisible())
            return *it;
    }
    return nullptr;
}

} // namespace tavik::app
