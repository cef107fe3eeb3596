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
        : m_first{&view, &view, &view}
        , m_observer(&view)
        , m_prompts(&view)
        , m_metrics(&view)
    {
    }
    // The window's seams take over.
    void setViews(session::view::TableObserver& observer, session::view::TablePrompts& prompts,
                  const session::view::TableMetrics& metrics)
    {
        m_observer = &observer;
        m_prompts = &prompts;
        m_metrics = &metrics;
    }
    // Back to the view it was built with (the window goes).
    void restore()
    {
        m_observer = m_first.observer;
        m_prompts = m_first.prompts;
        m_metrics = m_first.metrics;
    }

    void tableLog(const session::view::TableLogLine& line) override { m_observer->tableLog(line); }
    void sound(session::view::Sound sound) override { m_observer->sound(sound); }
    void zoneChanged(const session::view::ZoneEvent& event) override { m_observer->zoneChanged(event); }
    void cardEntered(qint32 cardNumber) override { m_observer->cardEntered(cardNumber); }
    void cardLeft(qint32 cardNumber) override { m_observer->cardLeft(cardNumber); }
    void cardMoved(qint32 cardNumber) override { m_observer->cardMoved(cardNumber); }
    void cardRefreshed(qint32 cardNumber) override { m_observer->cardRefreshed(cardNumber); }
    void seatAreaChanged(qint16 seat) override { m_observer->seatAreaChanged(seat); }
    void seatLoaded(qint16 seat) override { m_observer->seatLoaded(seat); }
    void seatUnloaded(qint16 seat) override { m_observer->seatUnloaded(seat); }
    void seatRenamed(qint16 seat) override { m_observer->seatRenamed(seat); }
    void activeSeat(qint16 seat) override { m_observer->activeSeat(seat); }
    void phase(qint16 index) override { m_observer->phase(index); }
    void combat(qint16 index) override { m_observer->combat(index); }
    void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState) override
    {
        m_observer->cardStateChanged(cardNumber, oldState, newState);
    }
    void markAll() override { m_observer->markAll(); }
    void seatBarChanged(qint16 seat) override { m_observer->seatBarChanged(seat); }
    void status(const QString& text) override { m_observer->status(text); }
    void lifeShown(qint16 seat, const QString& life) override { m_observer->lifeShown(seat, life); }

    void askGiveControl(const QString& seatName, Answer answer) override
    {
        m_prompts->askGiveControl(seatName, std::move(answer));
    }
    void askAcceptSealed(const QString& requester, const QString& starters, const QString& boosters,
                         Answer answer) override
    {
        m_prompts->askAcceptSealed(requester, starters, boosters, std::move(answer));
    }
    void chooseSaveFile(const QString& title, FileAnswer answer) override
    {
        m_prompts->chooseSaveFile(title, std::move(answer));
    }
    void chooseLoadFile(const QString& title, FileAnswer answer) override
    {
        m_prompts->chooseLoadFile(title, std::move(answer));
    }
    void askYesNo(const QString& title, const QString& text, Answer answer) override
    {
        m_prompts->askYesNo(title, text, std::move(answer));
    }
    void askLeaveMode(std::function<void(LeaveMode)> answer) override { m_prompts->askLeaveMode(std::move(answer)); }
    void notify(foundation::TextId textId, const QStringList& args) override { m_prompts->notify(textId, args); }

    qint32 cardWidth() const override { return m_metrics->cardWidth(); }
    qint32 cardHeight() const override { return m_metrics->cardHeight(); }
    session::view::PileEdge pile(qint16 seat, session::view::ZoneKind zone) const override
    {
        return m_metrics->pile(seat, zone);
    }
    qint32 playAreaLeft() const override { return m_metrics->playAreaLeft(); }
    qint32 playAreaWidth() const override { return m_metrics->playAreaWidth(); }
    qint32 playAreaHeight() const override { return m_metrics->playAreaHeight(); }
    qint32 windowInnerHeight() const override { return m_metrics->windowInnerHeight(); }
    double screenScale() const override { return m_metrics->screenScale(); }

private:
    struct Views {
        session::view::TableObserver* observer;
        session::view::TablePrompts* prompts;
        const session::view::TableMetrics* metrics;
    };
    Views m_first;
    session::view::TableObserver* m_observer;
    session::view::TablePrompts* m_prompts;
    const session::view::TableMetrics* m_metrics;
};

} // namespace tavik::table::core
