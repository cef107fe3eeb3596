#pragma once

#include <QString>

#include <functional>

namespace tavik::session::view {

// The user decisions the table core needs. Every question is answered later through its
// callback; the core never waits for the answer.
class TablePrompts {
public:
    virtual ~TablePrompts() = default;
    using Answer = std::function<void(bool)>;
    using FileAnswer = std::function<void(const QString&)>; // empty: cancelled

    // Give the own seat to the user who asks for it (seat name)?
    virtual void askGiveControl(const QString& seatName, Answer answer) = 0;
    // Join the sealed play proposed by a seat?
    virtual void askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                                 Answer answer) = 0;
    virtual void chooseSaveFile(const QString& title, FileAnswer answer) = 0;
    virtual void chooseLoadFile(const QString& title, FileAnswer answer) = 0;
};

} // namespace tavik::session::view
