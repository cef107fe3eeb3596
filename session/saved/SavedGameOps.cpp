/*
 * Turns save and load requests into one write path and one load path, and reports progress as
 * messages through the execute hook. Saving composes the text from the table core and the owner's
 * data, then writes it as UTF-16LE. Loading reads the text, starts hosting if needed, checks the
 * digests, clears the seats and then replays the lines through the same hook. Remote names are
 * first reduced to a file in the saved-games folder, while a path from a dialog may lie elsewhere.
 */
#include "session/saved/SavedGameOps.h"

#include "session/apply/TableCore.h"
#include "session/view/TablePrompts.h"

#include "foundation/text/Escape.h"
#include "platform/DataFolder.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace tavik::session::saved {

namespace {
using Encoding = platform::TextFile::Encoding;
// The file dialogs show saved games only.
const QString kFilter = QLatin1Char('*') + QLatin1String(SavedGame::kExtension);
// The extension without its dot: ".sav" gives "sav".
const QString kSuffix = QLatin1String(SavedGame::kExtension).mid(1);
} // namespace

// The core and the folder are held by reference and must outlive this object. The owner function
// is called again for each save and each digest check.
SavedGameOps::SavedGameOps(apply::TableCore& core, const platform::DataFolder& folder, std::function<SaveOwner()> owner,
                           Hooks hooks)
    : core_(core)
    , folder_(folder)
    , owner_(std::move(owner))
    , hooks_(std::move(hooks))
{
}

void SavedGameOps::say(const QString& text)
{
    // Escaping keeps the text inside the T field; without an execute hook the message is dropped.
    if (hooks_.execute)
        hooks_.execute(QStringLiteral("=H;T=") + foundation::EscapeField(text), std::nullopt);
}

QString SavedGameOps::folder() const
{
    return folder_.ensureFolder(platform::Folder::SavedGames);
}

QString SavedGameOps::remotePath(const QString& name) const
{
    const auto bare = SavedGame::bareName(name);
    const QString dir = folder();
    if (!bare || dir.isEmpty())
        return {};
    // Saving and loading share this path, so "a/Game1" means "Game1.sav" in the folder for both.
    return dir + QLatin1Char('/') + *bare + QLatin1String(SavedGame::kExtension);
}

bool SavedGameOps::write(const QString& path, const QString& shownName, bool comment)
{
    say(QStringLiteral("Saving ") + shownName);
    SaveOptions options;
    // A set value, even an empty one, marks a remote or automatic save; a dialog save leaves it
    // unset.
    if (comment)
        options.commentTime = hooks_.now ? hooks_.now() : QString();
    options.maleField = !hooks_.feature1 || hooks_.feature1();
    options.recordIds = SavedGame::recordIdsOf(core_);
    const QString text = SavedGame::compose(core_, owner_(), options);
    // A failed write returns before "Saved" is said, so "Saving" stays the last message.
    if (!platform::TextFile::write(path, text, Encoding::Utf16Le))
        return false;
    say(QStringLiteral("Saved ") + shownName);
    return true;
}

bool SavedGameOps::saveRemote(const QString& name)
{
    const QString path = remotePath(name);
    if (path.isEmpty())
        return false;
    return write(path, name, true);
}

bool SavedGameOps::savePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The other players read the file's name only: a path would show them this user's folders.
    return write(path, QFileInfo(path).fileName(), false);
}

void SavedGameOps::Save(view::TablePrompts& prompts, const QString& title)
{
    const QString dir = folder();
    // The folder is captured by value because the callback can run after this method returns; this
    // object must still exist then.
    prompts.chooseSaveFile({title, dir, kFilter, kSuffix}, [this, dir](const QString& answer) {
        if (!answer.isEmpty())
            savePath(SavedGame::chosenFile(dir, answer));
    });
}

void SavedGameOps::Load(view::TablePrompts& prompts, const QString& title)
{
    prompts.chooseLoadFile({title, folder(), kFilter, kSuffix}, [this](const QString& path) {
        if (!path.isEmpty())
            loadPath(path);
    });
}

bool SavedGameOps::AutoSaveGame(bool autosaveOn, const QString& listenAddress, quint16 port)
{
    // A missing hosting hook counts as not hosting.
    if (!autosaveOn || !hooks_.hosting || !hooks_.hosting())
        return false;
    return saveRemote(SavedGame::autoSaveName(listenAddress, port));
}

bool SavedGameOps::loadRemote(const QString& name)
{
    const QString path = remotePath(name);
    // A refused name and a missing file fail alike, before "Loading" is said.
    if (path.isEmpty() || !QFile::exists(path)) {
        say(QStringLiteral("Failed Loading ") + name);
        return false;
    }
    return load(path, name);
}

bool SavedGameOps::loadPath(const QString& path)
{
    return load(path, path);
}

bool SavedGameOps::load(const QString& path, const QString& shownName)
{
    say(QStringLiteral("Loading ") + shownName);
    const auto text = platform::TextFile::read(path, Encoding::Utf16Le);
    if (!text || text->isEmpty()) {
        say(QStringLiteral("Failed Loading ") + shownName);
        return false;
    }
    if (hooks_.hosting && !hooks_.hosting() && hooks_.startHosting)
        hooks_.startHosting();
    // The seats are cleared only after this check has passed.
    const auto game = SavedGame::check(*text, owner_().digest());
    if (!game) {
        say(QStringLiteral("Failed Loading ") + shownName);
        return false;
    }
    model::TableState& t = core_.table;
    // PLAYCLEAR, not PLAYRESET: the replayed card lines re-create every card with its state.
    for (qint16 s = 0; s <= t.MaxPlayerIndex(); ++s) {
        if (t.Player(s))
            hooks_.execute(QStringLiteral("=PLAYCLEAR;I=") + QString::number(s), std::nullopt);
    }
    // No LOCAL line means the saving user held no player seat, so the local user gives theirs up
    // before the replay.
    if (!game->hasLocal && t.LocalPlayer() && hooks_.switchToSpectator)
        hooks_.switchToSpectator();

    SavedGame::ReplayHooks replay;
    // Asked live during the replay, since switchToPlayerSeat can change the answer midway.
    replay.holdsPlayerSeat = [&t] { return t.LocalPlayer() != nullptr; };
    replay.switchToPlayerSeat = [this] {
        if (hooks_.switchToPlayer)
            hooks_.switchToPlayer();
    };
    replay.setLocalSeat = [&t](qint16 seat) { t.LocalSeat = seat; };
    // An empty seat or another name gives false, so that seat's LOADPLAYER line is executed.
    replay.seatHas = [&t](qint64 seat, const QString& name) {
        const model::PlayerSeat* p = t.Player(seat);
        return p && p->Name == name;
    };
    replay.execute = hooks_.execute;
    // The earlier value is put back afterwards instead of a plain false, so a flag that was
    // already set stays set.
    const bool before = t.replaying;
    t.replaying = true;
    SavedGame::replay(*game, replay);
    t.replaying = before;
    if (hooks_.loaded)
        hooks_.loaded();
    say(QStringLiteral("Loaded ") + shownName);
    return true;
}

} // namespace tavik::session::saved
