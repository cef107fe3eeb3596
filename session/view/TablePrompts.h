#pragma once

#include "foundation/TextId.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tavik::session::view {

// The user decisions the table core needs. Every question is answered later through its
// callback; the core never waits for the answer.
class TablePrompts {
public:
    virtual ~TablePrompts() = default;
    using Answer = std::function<void(bool)>;
    using FileAnswer = std::function<void(const QString&)>; // empty: cancelled
    // A file dialog's start: its title, the folder it opens in, the file filter ("*.sav") and
    // the extension a name without one is given ("sav").
    struct FileChoice {
        QString title;
        QString folder;
        QString filter;
        QString suffix;
    };

    // Give the own seat to the user who asks for it (seat name)?
    virtual void askGiveControl(const QString& seatName, Answer answer) = 0;
    virtual void chooseSaveFile(const FileChoice& choice, FileAnswer answer) = 0;
    virtual void chooseLoadFile(const FileChoice& choice, FileAnswer answer) = 0;

    // A Yes/No question with its title; the answer may come later (a window shows it without
    // blocking). Without a window: No.
    virtual void askYesNo(const QString& title, const QString& text, Answer answer)
    {
        (void)title;
        (void)text;
        if (answer)
            answer(false);
    }
    // Leaving the host as a player: give the seat up (Yes), keep it (No) or stay (Cancel)?
    // Without a window the seat is kept.
    enum class LeaveMode { Yes, No, Cancel };
    virtual void askLeaveMode(std::function<void(LeaveMode)> answer)
    {
        if (answer)
            answer(LeaveMode::No);
    }
    // A notice about something the user started (a numbered text with its arguments); never a
    // question. Without a window nothing is shown.
    virtual void notify(foundation::TextId textId, const QStringList& args)
    {
        (void)textId;
        (void)args;
    }
};

} // namespace tavik::session::view
