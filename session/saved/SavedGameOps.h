#pragma once

#include "session/proto/Origin.h"
#include "session/saved/SavedGame.h"

#include <QString>

#include <functional>

namespace tavik::platform {
class DataFolder;
}

namespace tavik::session::apply {
class TableCore;
}
namespace tavik::session::view {
class TablePrompts;
}

namespace tavik::session::saved {

// Saving and loading whole games through the dispatcher. The file dialogs of the table window
// call savePath/loadPath; remote and automatic saves name a file in "Saved Games".
class SavedGameOps {
public:
    struct Hooks {
        // The dispatcher: a local action (none) or origin -5.
        std::function<void(const QString&, proto::Origin)> execute;
        std::function<bool()> hosting;
        // Starts hosting with the stored port, without questions.
        std::function<void()> startHosting;
        // The player menu's switches of the local user.
        std::function<void()> switchToSpectator;
        std::function<void()> switchToPlayer;
        // The present date and time as the comment line shows it.
        std::function<QString()> now;
        // MALE in the seat lines (feature 1).
        std::function<bool()> feature1;
        // After a load on the host; the clients followed the replay line by line.
        std::function<void()> loaded;
    };

    SavedGameOps(apply::TableCore& core, const platform::DataFolder& folder, std::function<SaveOwner()> owner, Hooks hooks);

    // "Saved Games" in the data folder, created when missing; empty when it cannot be.
    QString folder() const;
    // The file of a remote name ("Saved Games/<bare name>.sav"); empty when the name is refused.
    QString remotePath(const QString& name) const;

    // A remote or automatic save: the comment line is written. False when nothing was written.
    bool saveRemote(const QString& name);
    bool loadRemote(const QString& name);
    // A file chosen in the dialog.
    bool savePath(const QString& path);
    bool loadPath(const QString& path);
    // The menu entries: the file is chosen through the prompts (the window's dialog starts in
    // folder(), filters "*.sav" and asks before overwriting); a cancelled choice does nothing.
    void Save(view::TablePrompts& prompts, const QString& title);
    void Load(view::TablePrompts& prompts, const QString& title);
    // The SETACTIVEPLAYER hook: with the option on and hosting, saves "AutoSave-<address>-<port>".
    bool AutoSaveGame(bool autosaveOn, const QString& listenAddress, quint16 port);

private:
    bool write(const QString& path, const QString& shownName, bool comment);
    bool load(const QString& path, const QString& shownName);
    void say(const QString& text);

    apply::TableCore& core_;
    const platform::DataFolder& folder_;
    std::function<SaveOwner()> owner_;
    Hooks hooks_;
};

} // namespace tavik::session::saved
