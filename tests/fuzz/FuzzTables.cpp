#include "FuzzTables.h"

#include "dealer/messages/DealerEngine.h"

#include "session/apply/TableTexts.h"
#include "session/dispatch/TableStack.h"
#include "session/exchange/SessionExchange.h"
#include "session/links/Dealer.h"
#include "session/testing/FakeSessionLinks.h"
#include "session/model/CardInfoProvider.h"
#include "session/model/Rng.h"
#include "session/testing/ScriptedRng.h"
#include "session/model/TableState.h"
#include "session/proto/Framer.h"
#include "session/proto/Origin.h"
#include "session/proto/Wire.h"
#include "session/view/NullView.h"

#include "foundation/ScreenScale.h"
#include "foundation/TableServices.h"
#include "foundation/Texts.h"
#include "foundation/cards/CardInfoCache.h"
#include "foundation/cards/Missing.h"
#include "foundation/cards/Pictures.h"
#include "foundation/features/FeatureFlags.h"
#include "platform/Clock.h"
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

// One machine with a table of three seats, a few cards in zones and in play, and a view that
// declines every question.
struct Machine {
    foundation::ScreenScale screen;
    session::model::MemoryCardInfoProvider traits;
    session::model::ScriptedRng rng;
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

} // namespace tavik::fuzz
