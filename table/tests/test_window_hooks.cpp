// The hooks the table window's parts leave to each other once a session is bound: none is
// empty, and each one emptied in turn is named and makes its feature report a check instead of
// doing nothing in silence.
#include "WindowMachine.h"

#include "table/SessionParts.h"
#include "table/ZoneMenu.h"
#include "table/cards/CardPointer.h"
#include "table/cards/PlayCards.h"
#include "table/cards/TableDrops.h"
#include "table/core/DropRules.h"

#include "session/model/Card.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace tavik;
using namespace tavik::table;

namespace {

// Takes a started table window, empties its hooks one after another and uses the feature behind
// each. A message handler gathers the text of failed checks in this list, which the loop clears
// before each use and reads after it. Hooks are not put back, so the cases build on one another
// and their order matters.
QStringList g_checks;

// Qt takes a plain function pointer here, which cannot capture, hence the global list. Messages of
// other categories are dropped while this handler is installed.
void collectChecks(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QByteArray(context.category) == "tavik.check")
        g_checks.append(message);
}

} // namespace

TEST(WindowHooks, EachHookEmptiedInTurnIsNamedAndItsFeatureReportsACheck)
{
    tests::ensureApp();
    tests::WindowMachine m(QStringLiteral("Alice"));
    m.window.showAndFinishStartup();
    SessionParts& parts = m.window.parts();
    EXPECT_EQ(parts.unsetHooks(), QStringList());

    ZoneMenu& zones = *parts.zoneMenu();
    zones.setPopupHook([](QMenu*, QPoint) {});
    cards::TableDrops& drops = *parts.tableDrops();
    cards::CardPointer& pointer = parts.playCards()->pointer();
    // Card 5 in play, seat 0's, entering after its hooks went.
    const auto enter = [&m] {
        auto c = std::make_shared<session::model::Card>(1005, 5, 0);
        m.table.Cards.Add(c);
        m.stack.core.PlayPush(c, 3000, 3000, 0);
    };
    // Sets one viewer outcome at a time: true gives a deck count of 2 and no unload, false asks
    // for the unload alone, so each call aims at a single hook.
    const auto apply = [&drops](bool count) {
        core::DropOutcome o;
        if (count)
            o.viewerDeckCount = 2;
        o.unloadViewer = !count;
        drops.apply(o);
    };
    // The second case presses the picture of card 5, which the first case put into play, so these
    // two cannot trade places. The names must also stand in the order in which unsetHooks lists
    // them.
    const struct {
        std::function<void()> forget;
        const char* name;
        std::function<void()> use;
        const char* condition;
    } cases[] = {
        {[&] { pointer.partMade = {}; }, "CardPointer.partMade", enter, "partMade"},
        {[&] { pointer.cardMenu = {}; }, "CardPointer.cardMenu",
         [&] { QTest::mousePress(parts.playCards()->picture(5), Qt::RightButton, Qt::NoModifier, QPoint(3, 3)); },
         "cardMenu"},
        {[&] { drops.viewer.counted = {}; }, "TableDrops.viewer.counted", [&] { apply(true); }, "viewer.counted"},
        {[&] { drops.viewer.unload = {}; }, "TableDrops.viewer.unload", [&] { apply(false); }, "viewer.unload"},
        {[&] { zones.setShowEntry({}); }, "ZoneMenu.showEntry", [&] { zones.runShowEntry(); }, "m_show"},
        {[&] { zones.setShowCardEntry({}); }, "ZoneMenu.showCardEntry",
         [&] { zones.menu()->findChild<QAction*>(QStringLiteral("mnuDeckShowCard"))->trigger(); }, "m_showCard"},
        {[&] { zones.setViewerOpen({}); }, "ZoneMenu.viewerOpen",
         [&] { zones.open(0, QStringLiteral("GRAVEYARD"), QPoint()); }, "m_viewerOpen"},
    };
    const QtMessageHandler previous = qInstallMessageHandler(collectChecks);
    QStringList forgotten;
    for (const auto& c : cases) {
        c.forget();
        // Grows with the cases: one name after the first, two after the second, up to the whole
        // table.
        forgotten << QString::fromLatin1(c.name);
        EXPECT_EQ(parts.unsetHooks(), forgotten);
        g_checks.clear();
        c.use();
        // No message means the feature stayed silent, two mean it reported twice. The assertion
        // stops the test here because first() needs a non-empty list.
        ASSERT_EQ(g_checks.size(), 1) << c.name;
        EXPECT_TRUE(g_checks.first().startsWith(QStringLiteral("check failed: ") + QLatin1String(c.condition)))
            << g_checks.first().toStdString();
    }
    qInstallMessageHandler(previous);
}
