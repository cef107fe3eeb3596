#pragma once

#include "foundation/TableServices.h"

#include <QSize>
#include <QString>

namespace tavik::session::assembly {

// The duties a session hands to the program and its table window. Every one is pure, so a
// program that builds a session cannot leave one out: a headless program answers each one
// explicitly (HeadlessProgram).
class SessionProgram {
public:
    virtual ~SessionProgram() = default;

    // The table timer's duties.
    virtual void reopenDeckEditor() = 0;
    // Loads the deck chosen before joining into the local seat.
    virtual void deferredDeckLoad() = 0;
    // Opens the hover text of the card under the pointer when its time has come.
    virtual void hoverText() = 0;

    // The session control's duties: a setting value to store ("IP", "PORT", "Password",
    // "SpectatorMode", "LocalIP", "LocalPort"), the token cards reloaded, the status text and
    // caption, and the play area in pixels for the status text.
    virtual void storeSetting(const QString& name, const QString& value) = 0;
    virtual void reloadTokens() = 0;
    virtual void showStatus(const QString& text) = 0;
    virtual QSize playAreaPixels() const = 0;

    // The connection's news: a seat reply arrived (the seat, or -1 and the reason); the session's
    // virtual width changed (the view adopts it).
    virtual void seatReply(int seat, const QString& reason) = 0;
    virtual void virtualWidthChanged(qint32 width) = 0;
    // A card picture was stored (the big card view redraws when it shows this id).
    virtual void pictureStored(qint32 cardId, bool large) = 0;

    // The administration's: whether the autosave option is checked; the program ends (or starts
    // again) at an administrator's command.
    virtual bool autosave() const = 0;
    virtual void closeProgram(bool restart) = 0;
};

// The program duties of a session without windows: nothing is shown, stored or reopened, no
// deck waits, the autosave option is off, and a command to close the program is logged.
class HeadlessProgram final : public SessionProgram {
public:
    explicit HeadlessProgram(foundation::LogLine log) : log_(std::move(log)) {}

    void reopenDeckEditor() override {}
    void deferredDeckLoad() override {}
    void hoverText() override {}
    void storeSetting(const QString&, const QString&) override {}
    void reloadTokens() override {}
    void showStatus(const QString&) override {}
    QSize playAreaPixels() const override { return {}; }
    void seatReply(int, const QString&) override {}
    void virtualWidthChanged(qint32) override {}
    void pictureStored(qint32, bool) override {}
    bool autosave() const override { return false; }
    void closeProgram(bool restart) override
    {
        if (log_)
            log_(restart ? QStringLiteral("Restart requested") : QStringLiteral("Close requested"));
    }

private:
    foundation::LogLine log_;
};

} // namespace tavik::session::assembly
