/*
 * Answers the dealer's draft windows without a display and, with --draft-auto, makes the picks
 * from a repeating 20 ms timer. Both run from the event loop with context_ as receiver, so nothing
 * fires once the object is gone.
 */
#include "NodeDraft.h"

#include "Node.h"

#include "dealer/draft/DraftMessages.h"

#include "session/model/Seats.h"

namespace tavik::tools {

NodeDraft::NodeDraft(Machine& m, const Options& o)
    : m_(m)
    , chooserAnswers_(o.has("draft-boosters"))
    , boosters_(o.value("draft-boosters"))
{
    if (!o.flag("draft-auto"))
        return;
    picker_.setInterval(20);
    QObject::connect(&picker_, &QTimer::timeout, &context_, [this] { pickWhenDue(); });
    picker_.start();
}

void NodeDraft::openDraftSetChooser(std::function<void(const QString&, const QString&)> propose)
{
    m_.logLine(QStringLiteral("tavik-node: draft set chooser opened"));
    if (!chooserAnswers_)
        return;
    // OK is pressed once the dispatch that opened the chooser is over.
    QTimer::singleShot(0, &context_, [propose, boosters = boosters_] { propose(boosters, QString()); });
}

void NodeDraft::openDraftEditor(qint16 seat)
{
    editorOpen_ = true;
    m_.logLine(QStringLiteral("tavik-node: draft editor opened for seat ") + QString::number(seat));
}

void NodeDraft::pickWhenDue()
{
    const qint16 seat = m_.table.LocalSeat;
    const dealer::DealerState& st = m_.dealer.state();
    const auto deck = st.dealerDeck(seat);
    const session::model::PlayerSeat* player = m_.table.Player(seat);
    if (!deck || !player || deck->GetCount() == 0)
        return;
    // The state number is compared as text: if WAIT is 3, a seat whose state is "3" is skipped. A
    // game without WAIT gives null here, and the seat picks on every tick.
    const qint32* wait = st.GameStates.find(QStringLiteral("WAIT"));
    if (wait && st.PlayerStates.value(seat) == QString::number(*wait))
        return;
    // The pick goes before the wait, whose new state makes later ticks return early.
    m_.stack.execute(dealer::draft::pickToDeck(seat, player->Library->GetName().toUpper(), 1));
    if (wait)
        m_.stack.execute(dealer::draft::waitAfterPick(seat));
}

} // namespace tavik::tools
