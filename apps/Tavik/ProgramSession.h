#pragma once

#include "foundation/RegKeys.h"
#include "foundation/TableServices.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/SettingValue.h"
#include "session/assembly/SessionProgram.h"

#include <QCoreApplication>

namespace tavik::app {

// Tavik's duties for its session until the table window takes them over: settings are stored,
// the autosave option is read, and an administrator's close closes the table window (without
// one it ends the program). What only a window can do (status caption, hover texts, the deck
// editor, pictures on the table) has no window to go to yet.
class ProgramSession final : public session::assembly::SessionProgram {
public:
    ProgramSession(foundation::RegKeys& keys, const foundation::AppSettings& settings, foundation::LogLine log)
        : keys_(keys)
        , settings_(settings)
        , log_(std::move(log))
    {
    }

    void reopenDeckEditor() override {}
    void deferredDeckLoad() override
    {
        if (onDeferredDeckLoad)
            onDeferredDeckLoad();
    }
    void hoverText() override
    {
        if (onHoverText)
            onHoverText();
    }
    void storeSetting(const QString& name, const QString& value) override { keys_.set(name, value); }
    void reloadTokens() override {}
    void showStatus(const QString&) override {}
    QSize playAreaPixels() const override { return {}; }
    void seatReply(int, const QString&) override {}
    void virtualWidthChanged(qint32) override {}
    void pictureStored(qint32, bool) override {}
    // The GAME menu's entry stores the option at once; start-up's value until it is stored.
    bool autosave() const override
    {
        return foundation::Startup::BoolSetting(keys_.get(QStringLiteral("AutoSave")), settings_.AutoSave);
    }
    // DOWN and RESTART: the table window closes (and starts the program again); without one the
    // program ends.
    void closeProgram(bool restart) override
    {
        if (onCloseProgram) {
            onCloseProgram(restart);
            return;
        }
        if (restart && log_)
            log_(QStringLiteral("Restart requested: the program ends"));
        QCoreApplication::quit();
    }

    // The table window's hover duty and deferred deck load, once it exists.
    std::function<void()> onHoverText;
    std::function<void()> onDeferredDeckLoad;
    // The table window's closing, once it exists.
    std::function<void(bool restart)> onCloseProgram;

private:
    foundation::RegKeys& keys_;
    const foundation::AppSettings& settings_;
    foundation::LogLine log_;
};

} // namespace tavik::app
