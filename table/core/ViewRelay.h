#pragma once

#include "session/view/TableMetrics.h"
#include "session/view/TableObserver.h"
#include "session/view/TablePrompts.h"

namespace tavik::table::core {

// One seam passed on to the object in force: the one it was built with (the headless view) until
// the table window's object takes over, and that one again once the window goes.
template <class Seam>
class RelayTarget {
public:
    explicit RelayTarget(Seam& first)
        : m_first(&first)
        , m_to(&first)
    {
    }
    void set(Seam& to) { m_to = &to; }
    void restore() { m_to = m_first; }
    Seam* operator->() const { return m_to; }

private:
    Seam* m_first;
    Seam* m_to;
};

// The session's notifications to the observer in force.
class ObserverRelay final : public session::view::TableObserver {
public:
    explicit ObserverRelay(session::view::TableObserver& first)
        : m_to(first)
    {
    }
    RelayTarget<session::view::TableObserver>& target() { return m_to; }

    void tableLog(const session::view::TableLogLine& line) override { m_to->tableLog(line); }
    void sound(session::view::Sound sound) override { m_to->sound(sound); }
    void zoneChanged(const session::view::ZoneEvent& event) override { m_to->zoneChanged(event); }
    void cardEntered(qint32 cardNumber) override { m_to->cardEntered(cardNumber); }
    void cardLeft(qint32 cardNumber) override { m_to->cardLeft(cardNumber); }
    void cardMoved(qint32 cardNumber) override { m_to->cardMoved(cardNumber); }
    void cardRefreshed(qint32 cardNumber) override { m_to->cardRefreshed(cardNumber); }
    void seatAreaChanged(qint16 seat) override { m_to->seatAreaChanged(seat); }
    void seatLoaded(qint16 seat) override { m_to->seatLoaded(seat); }
    void seatUnloaded(qint16 seat) override { m_to->seatUnloaded(seat); }
    void seatRenamed(qint16 seat) override { m_to->seatRenamed(seat); }
    void activeSeat(qint16 seat) override { m_to->activeSeat(seat); }
    void phase(qint16 index) override { m_to->phase(index); }
    void combat(qint16 index) override { m_to->combat(index); }
    void cardStateChanged(qint32 cardNumber, qint16 oldState, qint16 newState) override
    {
        m_to->cardStateChanged(cardNumber, oldState, newState);
    }
    void markAll() override { m_to->markAll(); }
    void seatBarChanged(qint16 seat) override { m_to->seatBarChanged(seat); }
    void status(const QString& text) override { m_to->status(text); }
    void lifeShown(qint16 seat, const QString& life) override { m_to->lifeShown(seat, life); }

private:
    RelayTarget<session::view::TableObserver> m_to;
};

// The session's questions to the prompts in force.
class PromptsRelay final : public session::view::TablePrompts {
public:
    explicit PromptsRelay(session::view::TablePrompts& first)
        : m_to(first)
    {
    }
    RelayTarget<session::view::TablePrompts>& target() { return m_to; }

    void askGiveControl(const QString& seatName, Answer answer) override
    {
        m_to->askGiveControl(seatName, std::move(answer));
    }
    void chooseSaveFile(const FileChoice& choice, FileAnswer answer) override
    {
        m_to->chooseSaveFile(choice, std::move(answer));
    }
    void chooseLoadFile(const FileChoice& choice, FileAnswer answer) override
    {
        m_to->chooseLoadFile(choice, std::move(answer));
    }
    void askYesNo(const QString& title, const QString& text, Answer answer) override
    {
        m_to->askYesNo(title, text, std::move(answer));
    }
    void askLeaveMode(std::function<void(LeaveMode)> answer) override { m_to->askLeaveMode(std::move(answer)); }
    void notify(foundation::TextId textId, const QStringList& args) override { m_to->notify(textId, args); }

private:
    RelayTarget<session::view::TablePrompts> m_to;
};

// The session's lengths from the metrics in force.
class MetricsRelay final : public session::view::TableMetrics {
public:
    explicit MetricsRelay(const session::view::TableMetrics& first)
        : m_to(first)
    {
    }
    RelayTarget<const session::view::TableMetrics>& target() { return m_to; }

    qint32 cardWidth() const override { return m_to->cardWidth(); }
    qint32 cardHeight() const override { return m_to->cardHeight(); }
    session::view::PileEdge pile(qint16 seat, session::view::ZoneKind zone) const override
    {
        return m_to->pile(seat, zone);
    }
    qint32 playAreaLeft() const override { return m_to->playAreaLeft(); }
    qint32 playAreaWidth() const override { return m_to->playAreaWidth(); }
    qint32 playAreaHeight() const override { return m_to->playAreaHeight(); }
    qint32 windowInnerHeight() const override { return m_to->windowInnerHeight(); }
    double screenScale() const override { return m_to->screenScale(); }

private:
    RelayTarget<const session::view::TableMetrics> m_to;
};

// The view a session is built with before its window exists, one relay per seam: every
// notification, question and length goes to the view in force, the headless one until the table
// window's seam objects take over.
struct ViewRelay {
    template <class View>
    explicit ViewRelay(View& view)
        : observer(view)
        , prompts(view)
        , metrics(view)
    {
    }
    // The window's seams take over.
    void setViews(session::view::TableObserver& to, session::view::TablePrompts& asks,
                  const session::view::TableMetrics& lengths)
    {
        observer.target().set(to);
        prompts.target().set(asks);
        metrics.target().set(lengths);
    }
    // Back to the view it was built with (the window goes).
    void restore()
    {
        observer.target().restore();
        prompts.target().restore();
        metrics.target().restore();
    }

    ObserverRelay observer;
    PromptsRelay prompts;
    MetricsRelay metrics;
};

} // namespace tavik::table::core
