#pragma once

#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"
#include "session/view/TablePrompts.h"

namespace tavik::table::core {

// The view a session is built with before its window exists: every notification, question and
// length goes to the view in force, the headless one until the table window takes over.
class ViewRelay final : public session::view::TableObserver,
                        public session::view::TablePrompts,
                        public session::view::TableMetrics {
public:
    template <class View>
    explicit ViewRelay(View& view)
        : first_{&view, &view, &view}
        , observer_(&view)
        , prompts_(&view)
        , metrics_(&view)
    {
    }
    template <class View>
    void setView(View& view)
    {
        observer_ = &view;
        prompts_ = &view;
        metrics_ = &view;
    }
    // Back to the view it was built with (the window goes).
    void restore()
    {
        observer_ = first_.observer;
        prompts_ = first_.prompts;
        metrics_ = first_.metrics;
    }

    void tableLog(const session::view::TableLogLine& line) override { observer_->tableLog(line); }
    void sound(session::view::Sound sound) override { observer_->sound(sound); }
    void zoneChanged(const session::view::ZoneEvent& event) override { observer_->zoneChanged(event); }
    void cardEntered(qint32 cardNumber) override { observer_->cardEntered(cardNumber); }
    void cardLeft(qint32 cardNumber) override { observer_->cardLeft(cardNumber); }
    void cardMoved(qint32 cardNumber) override { observer_->cardMoved(cardNumber); }
    void cardRefreshed(qint32 cardNumber) override { observer_->cardRefreshed(cardNumber); }
    void seatAreaChanged(qint16 seat) override { observer_->seatAreaChanged(seat); }
    void seatLoaded(qint16 seat) override { observer_->seatLoaded(seat); }
    void seatUnloaded(qint16 seat) override { observer_->seatUnloaded(seat); }
    void seatRenamed(qint16 seat) override { observer_->seatRenamed(seat); }
    void activeSeat(qint16 seat) override { observer_->activeSeat(seat); }
    void phase(qint16 index) override { observer_->phase(index); }
    void combat(qint16 index) override { observer_->combat(index); }
    void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState) override
    {
        observer_->cardStateChanged(cardNumber, oldState, newState);
    }
    void markAll() override { observer_->markAll(); }
    void seatBarChanged(qint16 seat) override { observer_->seatBarChanged(seat); }
    void status(const QString& text) override { observer_->status(text); }
    void lifeShown(qint16 seat, const QString& life) override { observer_->lifeShown(seat, life); }

    void askGiveControl(const QString& seatName, Answer answer) override
    {
        prompts_->askGiveControl(seatName, std::move(answer));
    }
    void askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                         Answer answer) override
    {
        prompts_->askAcceptSealed(requester, starters, boosters, std::move(answer));
    }
    void chooseSaveFile(const QString& title, FileAnswer answer) override
    {
        prompts_->chooseSaveFile(title, std::move(answer));
    }
    void chooseLoadFile(const QString& title, FileAnswer answer) override
    {
        prompts_->chooseLoadFile(title, std::move(answer));
    }
    void askYesNo(const QString& title, const QString& text, Answer answer) override
    {
        prompts_->askYesNo(title, text, std::move(answer));
    }
    void askLeaveMode(std::function<void(LeaveMode)> answer) override { prompts_->askLeaveMode(std::move(answer)); }
    void notify(foundation::TextId textId, const QStringList& args) override { prompts_->notify(textId, args); }

    qint32 cardWidth() const override { return metrics_->cardWidth(); }
    qint32 cardHeight() const override { return metrics_->cardHeight(); }
    session::view::PileEdge pile(qint16 seat, session::view::ZoneKind zone) const override
    {
        return metrics_->pile(seat, zone);
    }
    qint32 playAreaLeft() const override { return metrics_->playAreaLeft(); }
    qint32 playAreaWidth() const override { return metrics_->playAreaWidth(); }
    qint32 playAreaHeight() const override { return metrics_->playAreaHeight(); }
    qint32 windowInnerHeight() const override { return metrics_->windowInnerHeight(); }
    double screenScale() const override { return metrics_->screenScale(); }

private:
    struct Views {
        session::view::TableObserver* observer;
        session::view::TablePrompts* prompts;
        const session::view::TableMetrics* metrics;
    };
    Views first_;
    session::view::TableObserver* observer_;
    session::view::TablePrompts* prompts_;
    const session::view::TableMetrics* metrics_;
};

} // namespace tavik::table::core
