/*
 * Runs the game's script texts against the dealer's state and table, and gives the script
 * functions their way back into the program. Until bind has built the function set, run and
 * evaluate return an empty value. run keeps the busy mark set so that the tick stays out, while
 * evaluate leaves it alone. ScriptActions passes what a function asks for on to the table, the
 * program, the card sets or the draft.
 */
#include "dealer/messages/DealerScripts.h"

#include "dealer/draft/DealerDraft.h"
#include "dealer/game/CardSetDecks.h"
#include "dealer/script/DealerFunctions.h"
#include "dealer/script/Evaluator.h"
#include "dealer/state/DealerTable.h"

#include "session/apply/TableCore.h"

#include "foundation/cards/CardInfoCache.h"

namespace tavik::dealer {

DealerScripts::DealerScripts(DealerTable& table, script::FunctionServices& services)
    : t_(table)
    , services_(services)
    , timer_(table.clock(), services)
{
}

// Defined here because the unique_ptr needs the complete DealerFunctions type, which the header
// only declares.
DealerScripts::~DealerScripts() = default;

// Call it once the table has its core. A second call destroys the old function set, so a pointer
// from host must not be kept across it.
void DealerScripts::bind()
{
    session::apply::TableCore& core = t_.core();
    functions_ = std::make_unique<script::DealerFunctions>(
        script::FunctionContext{t_.state(), core.table, timer_, core.table.Random(), services_});
}

script::ScriptHost* DealerScripts::host()
{
    return functions_.get();
}

script::Value DealerScripts::run(const QString& script, int seat)
{
    if (!functions_ || script.isEmpty())
        return {};
    // Inside tick the mark is already true, and Hold puts true back, so a nested script does not
    // let the next tick in early.
    Hold hold(*this);
    return script::evaluate(script, seat, *functions_);
}

void DealerScripts::runStateScript(const QString& state, int seat)
{
    // For example, "draw:2" runs the entry DRAW.
    const qsizetype colon = state.indexOf(QLatin1Char(':'));
    run(t_.state().info((colon < 0 ? state : state.left(colon)).toUpper()), seat);
}

script::Value DealerScripts::evaluate(const QString& expression, int seat)
{
    return functions_ ? script::evaluate(expression, seat, *functions_) : script::Value();
}

// The services -------------------------------------------------------------------------------------

void ScriptActions::execute(const QString& message)
{
    t_.execute(message);
}

QString ScriptActions::cardTitle(qint32 cardId)
{
    // The core is asked for only when the table is bound; without records or a matching card the
    // title is empty.
    foundation::CardInfoCache* records = t_.bound() ? t_.core().records : nullptr;
    const auto info = records ? records->GetCardInfo(cardId) : nullptr;
    return info ? info->CardTitle : QString();
}

void ScriptActions::sendText(const QString& textId, const QStringList& args)
{
    t_.program().sendText(textId, args);
}

void ScriptActions::cardAttack(qint32 cardNumber, qint32 kind)
{
    t_.program().cardAttack(cardNumber, kind);
}

void ScriptActions::sleep(int rounds)
{
    t_.program().sleep(rounds);
}

void ScriptActions::log(const QString& line)
{
    t_.log(line);
}

void ScriptActions::dealCardSets()
{
    cardSets_.DealCardSetDecks(-1, false);
}

void ScriptActions::openDraftChooser()
{
    draft_.OpenDraftSetChooser();
}

void ScriptActions::rotateDraftDecks(const QString& direction)
{
    draft_.RotateDraftDecks(direction);
}

void ScriptActions::dealDraftRound()
{
    draft_.DealDraftRound();
}

} // namespace tavik::dealer
