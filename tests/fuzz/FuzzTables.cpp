#include "FuzzTables.h"

#include "dealer/messages/DealerEngine.h"
#include "dealer/script/Evaluator.h"

#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/exchange/SessionExchange.h"
#include "session/links/Dealer.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/model/TableState.h"
#include "session/proto/Framer.h"
#include "session/proto/Origin.h"
#include "session/proto/Wire.h"
#include "session/testing/FakeSessionLinks.h"
#include "session/view/NullView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "foundation/features/FeatureFlags.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/DataFolder.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tavik::fuzz {

namespace {

constexpr int kSeatedConnection = 1;
constexpr int kSeatlessConnection = 2;

// The program folder of the fuzzed machines (avatars and pictures land here), one per process.
const QString& programFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Draws that go round: every draw is answered, the same way each run.
class CyclingRng final : public session::model::Rng {
public:
    int RandomNumber(int n) override { return n > 0 ? static_cast<int>(next_++ % quint32(n)) : 0; }

private:
    quint32 next_ = 0;
};

// One machine with a table of three seats, a few cards in zones and in play, and a view that
// declines every question.
struct Machine {
    foundation::ScreenScale screen;
    session::model::MemoryCardInfoProvider traits;
    CyclingRng rng;
    session::model::TableState table{screen, traits, rng};
    session::view::NullView view{foundation::LogLine()};
    session::links::FakeSessionLinks links;
    tavik::dealer::DealerEngine dealer;
    foundation::PlainTexts plain;
    session::apply::PlainTableTexts texts{plain};
    foundation::FeatureFlags flags;
    platform::Clock clock;
    foundation::NullTableServices nullServices{foundation::LogLine()};
    foundation::CardInfoCache records{nullServices};
    session::dispatch::TableStack stack{
        {table, view, view, links, dealer, texts, plain, flags, clock, foundation::LogLine(), &records, nullptr}};
    platform::DataFolder folder{programFolder()};
    foundation::MissingPictures missing;
    foundation::Pictures pictures{folder, records, nullServices, missing};
    session::exchange::SessionExchange exchange{
        {table, links, view, records, pictures, missing, folder, foundation::LogLine()}};

    explicit Machine(bool host)
    {
        flags.extendTo(32);
        links.keepSent = false;
        // Card records and numbers are asked and never answered: no waiting.
        exchange.cards.pump = [](int, int) { return false; };
        pictures.setFolders(programFolder() + QStringLiteral("/Pictures"), QString());
        stack.core.handlers.prompts = &view;
        for (int s = 0; s < 3; ++s) {
            if (auto* p = table.LoadPlayer(s))
                p->Name = QStringLiteral("Player %1").arg(s + 1);
        }
        table.LocalSeat = 0;
        dealer.bind(stack.core, links);
        dealer.DealerReset();
        if (host) {
            links.isServing = true;
            links.addConnection(kSeatedConnection);
            links.addConnection(kSeatlessConnection);
            table.Player(1)->tcpClient = kSeatedConnection;
        } else {
            links.isClient = true;
        }
        for (qint32 n = 1; n <= 6; ++n) {
            const qint16 owner = static_cast<qint16>(n % 3);
            auto card = std::make_shared<session::model::Card>(1000 + n, n, owner, &traits);
            card->Controller = owner;
            table.Cards.Add(card);
            if (n <= 3)
                table.Player(owner)->Library->AddCard(card);
            else
                stack.core.PlayPush(card, 3000 * n, 3000, 0);
        }
    }
};

QStringList frames(const std::uint8_t* data, std::size_t size)
{
    session::proto::Framer framer(session::proto::kFrameCapAfterAuth);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A last message without its NUL is complete as well.
    const auto result = framer.feed(bytes + QByteArray(1, '\0'));
    QStringList out;
    for (const QByteArray& frame : result.messages)
        out.append(session::proto::decodeFrame(frame));
    return out;
}

} // namespace

void dispatchInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList messages = frames(data, size);
    if (messages.isEmpty())
        return;
    {
        Machine host(true);
        host.stack.dispatcher.executeBlock(messages, kSeatedConnection);
    }
    {
        Machine host(true);
        host.stack.dispatcher.executeBlock(messages, kSeatlessConnection);
    }
    {
        Machine client(false);
        client.stack.dispatcher.executeBlock(messages, foundation::Origin::FromHost);
    }
}

void evaluateScript(const std::uint8_t* data, std::size_t size)
{
    const QString script = platform::Cp1252::decode(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Machine m(true);
    dealer::DealerState& st = m.dealer.state();
    // A loaded game owned by this machine's seat 0: the input is the script of state A, whose
    // neighbour B enters A again, and every card's value.
    st.GameStates.insert(QStringLiteral("A"), 32);
    st.GameStates.insert(QStringLiteral("B"), 64);
    for (const auto& [key, value] :
         {std::pair{u"A", script}, std::pair{u"B", QStringLiteral("SETPSTATE(A) AND SETSTATE(A)")},
          std::pair{u"DEALERPLAYLOGIC", QStringLiteral("SETSTATE(A)")},
          std::pair{u"GAMEEND", QStringLiteral("DEALERSTATE(B)")}, std::pair{u"WIN", QStringLiteral("SETDSTATE(B)")},
          std::pair{u"DEAL", QStringLiteral("1:2/1,2:1/0,3:1/1/D")}, std::pair{u"DEALTARGET", QStringLiteral("PLAY")},
          std::pair{u"DRAWTARGET", QStringLiteral("HAND")}, std::pair{u"STARTINGSTATE", QStringLiteral("A")},
          std::pair{u"DECKCOUNT", QStringLiteral("1=2")}})
        st.GameInfo.insert(QString::fromUtf16(key), value);
    st.CardValues.insert(QString(), script);
    st.StartingIndex = 0;
    st.DealerActive = true;
    for (qint32 n = 11; n <= 19; ++n) {
        auto card = std::make_shared<session::model::Card>(2000 + n, n, qint16(-1), &m.traits);
        card->Controller = -1;
        m.table.Cards.Add(card);
        st.dealerDeck(n % 3)->AddCard(card);
    }
    // The tick enters the starting state A: the input runs for the dealer. Then the play logic
    // puts the seats into state A: the input runs for the own seat and for the seat whose player
    // has no connection, which the host runs for. Two top-level evaluations, each in its budget.
    m.dealer.DealerExecute(nullptr, std::nullopt);
    const dealer::script::ScriptHost* host = m.dealer.scriptHost();
    if (host->nesting() != 0 || st.PlayerStates.size() != st.seatCount())
        __builtin_trap(); // every evaluation is closed, and the seat tables keep their size
}

} // namespace tavik::fuzz
